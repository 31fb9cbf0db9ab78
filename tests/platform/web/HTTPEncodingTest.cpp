/*
 * Pins the text conversions of the web layer with pairs of literal input and expected output. It
 * covers form encoding and decoding, HTML escaping, the splitting of a text into fields, and the
 * reading and writing of HTTP dates. The split results are flattened to one comma text, so a whole
 * list is compared as a single string.
 */
#include <gtest/gtest.h>

#include "platform/rtl/StringList.h"
#include "platform/web/HTTPDates.h"
#include "platform/web/HTTPEncoding.h"

namespace qs {
namespace {

using namespace std::string_literals;

TEST(HTTPEncode, KeepsTheSafeSetAndEncodesTheRestInLowerCaseHex) {
  EXPECT_EQ(HTTPEncode("AZaz09!$'()*-.@_"), "AZaz09!$'()*-.@_");
  EXPECT_EQ(HTTPEncode("a b"), "a+b");
  EXPECT_EQ(HTTPEncode("{6E39CB2C-D67E}"), "%7b6E39CB2C-D67E%7d");
  EXPECT_EQ(HTTPEncode("=&;%+/\"~"), "%3d%26%3b%25%2b%2f%22%7e");
  // The s suffix keeps both bytes. As a plain literal the text would end at the zero byte and
  // arrive empty.
  EXPECT_EQ(HTTPEncode("\x00\xff"s), "%00%ff");
}

TEST(HTTPDecode, DecodesPlusAndEscapesOfEitherCase) {
  EXPECT_EQ(HTTPDecode("a+b%3D%3d%7B%7b"), "a b=={{");
  EXPECT_EQ(HTTPDecode("%00%FF"), "\x00\xff"s);
  // Travels as "any+%01+byte+%fe" and must come back byte for byte.
  EXPECT_EQ(HTTPDecode(HTTPEncode("any \x01 byte \xfe")), "any \x01 byte \xfe");
}

TEST(HTTPDecode, LeavesMalformedEscapesAsTheyAre) {
  // Bodies of any content type are split and decoded; binary data must not make that fail.
  EXPECT_EQ(HTTPDecode("100%"), "100%");
  // "zz" is not hexadecimal and "%4" is one digit short, so both stay.
  EXPECT_EQ(HTTPDecode("%zz%4"), "%zz%4");
  // The first percent sign is followed by "%4", which is no escape, so it stays alone and decoding
  // resumes at the very next character, where "%41" gives "A".
  EXPECT_EQ(HTTPDecode("%%41"), "%A");
}

// CommaText puts quotes around an item that contains a blank, so a field decoded to "a=x y&z"
// shows up quoted and is still one field.
std::string Fields(std::string_view text, std::string_view separators,
                   std::string_view leading = "") {
  TStringList fields;
  ExtractHTTPFields(text, separators, leading, fields);
  return fields.CommaText();
}

TEST(HTMLEncode, ReferencesTheFourMarkupCharactersOnly) {
  // The ampersand of an existing "&amp;" is escaped again, so text must be encoded exactly once.
  EXPECT_EQ(HTMLEncode("a <b> & \"c\" 'd' &amp;"), "a &lt;b&gt; &amp; &quot;c&quot; 'd' &amp;amp;");
  EXPECT_EQ(HTMLEncode(""), "");
  EXPECT_EQ(HTMLEncode("caf\xc3\xa9 report.doc"), "caf\xc3\xa9 report.doc");
}

TEST(ExtractHTTPFields, SplitsAtSeparatorsLineBreaksAndQuotes) {
  EXPECT_EQ(Fields("a=1&b=2", "&"), "a=1,b=2");
  EXPECT_EQ(Fields("a=1&&b=2&", "&"), "a=1,b=2");            // empty fields are dropped
  EXPECT_EQ(Fields("a=1\r\nb=2\nc=3", "&"), "a=1,b=2,c=3");  // CR and LF always split
  // The cuts leave "test=", "x", an empty piece between the closing quote and the ampersand, and
  // "y=1"; the empty piece is dropped.
  EXPECT_EQ(Fields("test=\"x\"&y=1", "&"), "test=,x,y=1");   // so does the double quote
  EXPECT_EQ(Fields("a=x+y%26z", "&"), "\"a=x y&z\"");        // decoded after splitting
  // The leading set removes the blank after a semicolon, which would otherwise become part of the
  // name " b".
  EXPECT_EQ(Fields("a=1; b=2;c=3", ";", " "), "a=1,b=2,c=3");
  EXPECT_EQ(Fields("", "&"), "");
}

TEST(HTTPDates, ReadsTheThreeHTTPForms) {
  TDateTime expected = EncodeDateTime(1994, 11, 6, 8, 49, 37, 0);
  // The fourth text is the first form with lower case names, a one-digit day and blanks around it.
  for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994", "  sun, 6 nov 1994 08:49:37 gmt "}) {
    std::optional<TDateTime> parsed = ParseHTTPDate(text);
    ASSERT_TRUE(parsed) << text;
    // A TDateTime counts days, so 1e-9 allows for rounding of about 86 microseconds.
    EXPECT_NEAR(*parsed, expected, 1e-9) << text;
  }
  // The two-digit year 09 means 2009 while 94 above means 1994, so the century is chosen by the
  // year.
  EXPECT_NEAR(*ParseHTTPDate("Thursday, 01-Jan-09 00:00:00 GMT"), EncodeDate(2009, 1, 1), 1e-9);
}

TEST(HTTPDates, RefusesWhatIsNoHTTPDate) {
  // 31 February and hour 25 have the right shape, so the values are checked as well. CET is
  // refused because reading it as GMT would give a wrong time.
  for (const char* text :
       {"", "yesterday", "Sun, 31 Feb 1994 08:49:37 GMT", "Sun, 06 Nov 1994 25:49:37 GMT",
        "Sun, 06 Nov 1994 08:49:37 CET", "Sun, 06 Nov 1994 08:49:37 GMT trailing",
        "Sun, 06 Foo 1994 08:49:37 GMT"})
    EXPECT_FALSE(ParseHTTPDate(text)) << text;
}

TEST(HTTPDates, WritesHeaderAndCookieForms) {
  TDateTime t = EncodeDateTime(2024, 2, 29, 7, 5, 9, 0);
  EXPECT_EQ(HTTPDateText(t), "Thu, 29 Feb 2024 07:05:09 GMT");
  // Differs from the header form only in the hyphens of the date.
  EXPECT_EQ(CookieExpiresText(t), "Thu, 29-Feb-2024 07:05:09 GMT");
  EXPECT_NEAR(*ParseHTTPDate(HTTPDateText(t)), t, 1e-9);
}

}  // namespace
}  // namespace qs
