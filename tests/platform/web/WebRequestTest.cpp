/*
 * Exercises how a request's raw query, cookies, headers and body turn into typed values and
 * name=value lists. The tests fill a TTestWebRequest through its setters and then read it through
 * the accessors under test. The query and content lists are built at first use and then kept, so
 * the setters have to run before the first read. A multipart body takes a path of its own:
 * MultipartForm gives its parts as views into the body, while ContentFields lists just the
 * delimiter line.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/web/HTTPEncoding.h"
#include "tests/support/TestWeb.h"

namespace qs {
namespace {

TEST(WebRequestFields, QueryFieldsAreDecodedAndSplitAtAmpersands) {
  TTestWebRequest request;
  // %C3%BC decodes to the two UTF-8 bytes of one letter, and the plus to a space.
  request.SetQuery("a=1&name=J%C3%BCrgen+X&flag&empty=");
  TStrings& fields = request.QueryFields();
  ASSERT_EQ(fields.Count(), 4);
  EXPECT_EQ(fields.Values("A"), "1");  // names match case-insensitively
  EXPECT_EQ(fields.Values("name"), "J\xC3\xBCrgen X");
  // A piece without an equals sign stays in the list as it is and keeps its place.
  EXPECT_EQ(fields.Strings(2), "flag");
  // IndexOfName tells an empty value from a missing name; Values gives an empty string for both.
  EXPECT_EQ(fields.IndexOfName("empty"), 3);
  EXPECT_EQ(&request.QueryFields(), &fields);  // built once
}

TEST(WebRequestFields, CookieFieldsAreSplitAtSemicolonsAndDecoded) {
  TTestWebRequest request;
  request.SetCookie("VellSessionID", HTTPEncode("{6E39CB2C-D67E-47D4-8829-BBC45982CB91}"));
  request.SetCookie("theme", "dark+blue");
  EXPECT_EQ(request.Cookie(),
            "VellSessionID=%7b6E39CB2C-D67E-47D4-8829-BBC45982CB91%7d; "
            "theme=dark+blue");
  // The space after the semicolon must not become part of the next name, or the lookup of theme
  // below would find nothing.
  TStrings& cookies = request.CookieFields();
  ASSERT_EQ(cookies.Count(), 2);
  EXPECT_EQ(cookies.Values("VellSessionID"), "{6E39CB2C-D67E-47D4-8829-BBC45982CB91}");
  EXPECT_EQ(cookies.Values("theme"), "dark blue");
}

TEST(WebRequestFields, CookieFieldsOfARequestWithoutCookiesAreEmpty) {
  TTestWebRequest request;
  EXPECT_EQ(request.CookieFields().Count(), 0);
  EXPECT_EQ(request.CookieFields().Values("VellSessionID"), "");
}

TEST(WebRequestFields, ContentFieldsOfAFormPost) {
  TTestWebRequest request;
  request.SetMethod("POST");
  request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
  // Decoding follows the split at ampersands, so a+b%26c stays one field with the value a b&c.
  request.SetBody("__FORMNAME=It&__FORMSTATE=&test=%22x%22&Edit1=a+b%26c");
  TStrings& fields = request.ContentFields();
  EXPECT_EQ(fields.Values("__FORMNAME"), "It");
  EXPECT_EQ(fields.IndexOfName("__FORMSTATE"), 1);
  EXPECT_EQ(fields.Values("test"), "\"x\"");  // quotes arrive encoded, so they do not split
  EXPECT_EQ(fields.Values("Edit1"), "a b&c");
  // Consumers delete what they read; the request keeps the changed list.
  fields.Delete(0);
  // A list rebuilt from the body would bring It back here.
  EXPECT_EQ(request.ContentFields().Values("__FORMNAME"), "");
}

// What a part carries, a file's bytes or a file name, must never pass for a posted field: of a
// multipart form only the delimiter line is listed, taken from the boundary (the body's first
// piece without a valid one). Other bodies are split whole, as url-encoded.
TEST(WebRequestFields, AMultipartFormListsOnlyItsDelimiterLine) {
  const std::string body =
      "------B7\r\n"
      "Content-Disposition: form-data; name=\"__FORMNAME\"\r\n"
      "\r\n"
      "It\r\n"
      "------B7\r\n"
      "Content-Disposition: form-data; name=\"FileUpload\"; filename=\"a&x=1.txt\"\r\n"
      "\r\n"
      "&__FORMNAME=It&test=pwned&100% more\r\n"
      "------B7--\r\n";
  // The expected line is two hyphens plus the boundary, so ----B7 gives ------B7. The boundary x
  // does not occur in the body and still gives --x, because the header decides. A missing
  // boundary, or one with an asterisk, which boundaries may not contain, falls back to the body's
  // first line.
  const struct {
    const char* type;
    const char* delimiter;
  } types[] = {{"multipart/form-data; boundary=----B7", "------B7"},
               {"Multipart/Form-Data;boundary=x", "--x"},
               {" multipart/form-data", "------B7"},
               {"multipart/form-data; boundary=a*b", "------B7"}};
  for (const auto& [type, delimiter] : types) {
    TTestWebRequest request;
    request.SetMethod("POST");
    request.SetHeader("Content-Type", type);
    request.SetBody(body);
    TStrings& fields = request.ContentFields();
    // The uploaded bytes hold &__FORMNAME=It&test=pwned&, which a split at ampersands would list
    // as fields of the form.
    ASSERT_EQ(fields.Count(), 1) << type;
    EXPECT_EQ(fields.Strings(0), delimiter) << type;  // without a line break
    EXPECT_TRUE(request.HasMultipartFormBody()) << type;
  }
  // The same bytes sent as url-encoded are split at line breaks and double quotes too, so the
  // second piece ends at the quote before __FORMNAME.
  TTestWebRequest request;
  request.SetMethod("POST");
  request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
  request.SetBody(body);
  TStrings& fields = request.ContentFields();
  EXPECT_FALSE(request.HasMultipartFormBody());
  EXPECT_EQ(fields.Strings(0), "------B7");
  EXPECT_EQ(fields.Strings(1), "Content-Disposition: form-data; name=");
  EXPECT_EQ(fields.Values("test"), "pwned");   // a url-encoded body is the sender's own fields
  EXPECT_NE(fields.IndexOf("100% more"), -1);  // malformed escapes stay
}

TEST(WebRequestFields, TheMultipartFormIsReadOnceInPlace) {
  TTestWebRequest request;
  request.SetMethod("POST");
  // The quotes belong to the header's syntax, not to the boundary: the body's delimiter is --b+1.
  request.SetHeader("Content-Type", "multipart/form-data; boundary=\"b+1\"");
  request.SetBody(
      "--b+1\r\nContent-Disposition: form-data; name=\"F\"; filename=\"a\"\r\n\r\nhi\r\n"
      "--b+1--\r\n");
  const TMultipartForm* form = request.MultipartForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(request.MultipartForm(), form);
  EXPECT_TRUE(form->complete);
  ASSERT_EQ(form->parts.size(), 1u);
  EXPECT_EQ(form->parts[0].data, "hi");
  EXPECT_EQ(form->parts[0].data.data(), request.Content().data() + 65);

  for (const char* type : {"multipart/form-data", "multipart/form-data; boundary=a*b",
                           "application/x-www-form-urlencoded; boundary=b+1", ""}) {
    TTestWebRequest other;
    other.SetMethod("POST");
    // The empty type stands for a request without the header.
    if (*type != '\0') other.SetHeader("Content-Type", type);
    // The body is the same as above, so the Content-Type alone decides that there is no form.
    other.SetBody(std::string(request.Content()));
    EXPECT_EQ(other.MultipartForm(), nullptr) << type;
  }
}

TEST(WebRequestFields, AnEmptyBodyHasNoContentFields) {
  TTestWebRequest request;
  // -1 means that no body was set, 0 that one was set and is empty.
  EXPECT_EQ(request.ContentLength(), -1);
  EXPECT_EQ(request.ContentFields().Count(), 0);
  request.SetBody("");
  EXPECT_EQ(request.ContentLength(), 0);
}

TEST(WebRequestVariables, StringDateAndIntegerVariables) {
  TTestWebRequest request;
  request.SetHeader("User-Agent", "Mozilla/4.0 (compatible; MSIE 6.0)");
  request.SetHeader("If-Modified-Since", "Sun, 06 Nov 1994 08:49:37 GMT");
  request.SetHeader("Date", "not a date");
  request.SetVariable(rvServerPort, "8080");
  request.SetBody("x=1");
  EXPECT_EQ(request.GetStringVariable(rvUserAgent), "Mozilla/4.0 (compatible; MSIE 6.0)");
  EXPECT_EQ(request.UserAgent(), request.GetFieldByName("user-agent"));
  // Dates count in days, so the tolerance of 1e-9 is about 86 microseconds and absorbs rounding.
  EXPECT_NEAR(request.IfModifiedSince(), EncodeDateTime(1994, 11, 6, 8, 49, 37, 0), 1e-9);
  EXPECT_EQ(request.Date(), -1);     // unreadable
  EXPECT_EQ(request.Expires(), -1);  // absent
  EXPECT_EQ(request.ServerPort(), 8080);
  EXPECT_EQ(request.ContentLength(), 3);
  EXPECT_EQ(request.GetStringVariable(rvContent), "x=1");
  EXPECT_EQ(request.GetFieldByName("X-Missing"), "");
  // Valid indexes run from 0 to kWebRequestVariableCount - 1; the nearest ones outside both ends
  // throw.
  EXPECT_THROW(request.GetStringVariable(kWebRequestVariableCount), EListError);
  EXPECT_THROW(request.GetStringVariable(-1), EListError);
}

TEST(WebRequestVariables, ContentIsAViewOfTheHostsBytes) {
  TTestWebRequest request;
  request.SetBody(std::string(1 << 20, 'z'));
  std::string_view first = request.Content();
  EXPECT_EQ(first.size(), 1u << 20);
  // Equal addresses show that the second call did not copy the megabyte.
  EXPECT_EQ(request.Content().data(), first.data());
}

// Method names match without regard to case, as post shows; DELETE and an empty name fall to
// mtAny.
TEST(WebRequestVariables, MethodTypes) {
  const std::pair<const char*, TMethodType> cases[] = {{"GET", mtGet},    {"post", mtPost},
                                                       {"PUT", mtPut},    {"HEAD", mtHead},
                                                       {"DELETE", mtAny}, {"", mtAny}};
  for (const auto& [method, type] : cases) {
    TTestWebRequest request;
    request.SetMethod(method);
    EXPECT_EQ(request.MethodType(), type) << method;
  }
}

}  // namespace
}  // namespace qs
