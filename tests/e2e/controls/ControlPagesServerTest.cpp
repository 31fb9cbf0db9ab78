// The control page served by the real isapi-httpd with the test extension
// QuillsteadControlPages.so over HTTP on loopback: a post-back with a value for every control
// is read back into the controls and shows in the next answer, and the edit that the template's
// tag creates lives on in the page state, for its visitor only; a button takes its glyph from
// the design's image list.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/web/HTTPEncoding.h"
#include "tests/e2e/PageServerTest.h"
#include "tests/platform/httpd/TestClient.h"

namespace qs::test {
namespace {

constexpr std::string_view kPage = "/quillstead/Controls";

// The attributes of the element that begins with `start` (up to its ">").
std::string Element(const std::string& page, std::string_view start) {
  return Between(page, start, ">");
}

// The value of the page's hidden state field.
std::string FormState(const std::string& page) {
  return Between(page, "<input name=\"__FORMSTATE\" type=\"hidden\" value=\"", "\"");
}

bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

class ControlPagesServerTest : public PageServerTest {
 protected:
  static TestResponse Get() { return Fetch(port_, GetRequest(kPage)); }

  // Posts the page back with its state and the fields (name=value pairs, encoded here).
  static TestResponse PostBack(const std::string& state,
                               std::initializer_list<std::pair<std::string, std::string>> fields) {
    std::string body = "__FORMNAME=Controls&__FORMSTATE=" + HTTPEncode(state);
    for (const auto& [name, value] : fields) body += "&" + name + "=" + HTTPEncode(value);
    return Fetch(port_, "POST " + std::string(kPage) +
                            " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\n"
                            "Content-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body);
  }
};

TEST_F(ControlPagesServerTest, TheFirstAnswerShowsTheDesignOnAGridAndTheTagsEdit) {
  TestResponse page = Get();
  ASSERT_EQ(page.status, 200) << page.body;
  EXPECT_TRUE(Contains(page.body, "<table id=\"ControlsTable\"")) << page.body;
  EXPECT_TRUE(Contains(Element(page.body, "<input name=\"Edit1\""), "value=\"Edit me\""));
  EXPECT_TRUE(Contains(Element(page.body, "<input name=\"Password1\""), "type=\"password\""));
  EXPECT_TRUE(Contains(page.body, ">first line\r\nsecond line</textarea>")) << page.body;
  EXPECT_TRUE(Contains(Element(page.body, "<input name=\"CheckBox1\""), " checked"));
  EXPECT_TRUE(Contains(Element(page.body, "<input id=\"RadioGroup1_Small\""), " checked"));
  EXPECT_TRUE(Contains(page.body, "<b>Custom</b> HTML")) << page.body;
  EXPECT_TRUE(Contains(page.body, "src=\"/Loomwork%20Framework/Images/1x1.gif\"")) << page.body;
  const std::string tagEdit = Element(page.body, "<input name=\"TagEdit\"");
  EXPECT_TRUE(Contains(tagEdit, "value=\"made by a tag\"")) << page.body;
  EXPECT_TRUE(Contains(tagEdit, "size=\"30\"")) << tagEdit;
  EXPECT_TRUE(Contains(tagEdit, "autocomplete=\"off\"")) << tagEdit;
}

TEST_F(ControlPagesServerTest, AButtonShowsItsGlyphFromTheImageListOfTheDesign) {
  // The first answer, then one to a post-back with its state.
  TestResponse first = Get();
  ASSERT_EQ(first.status, 200) << first.body;
  for (const TestResponse& page : {first, PostBack(FormState(first.body), {})}) {
    ASSERT_EQ(page.status, 200) << page.body;
    const std::string button = Between(page.body, "<button name=\"Button2\"", "</button>");
    EXPECT_TRUE(Contains(button,
                         ">\r\n<img src=\"/Loomwork%20Framework/Images/1x1.gif\" alt=\"Go\" "
                         "title=\"Go\" border=\"0\" hspace=\"0\" vspace=\"0\" width=\"16\" "
                         "height=\"16\" align=\"absmiddle\" />"))
        << page.body;
    EXPECT_TRUE(Contains(button, "&nbsp;Go&nbsp;")) << button;
  }
}

TEST_F(ControlPagesServerTest, PostedValuesAreReadBackAndTheTagsEditSurvivesTwoPostBacks) {
  TestResponse first = Get();
  ASSERT_EQ(first.status, 200) << first.body;
  TestResponse posted = PostBack(FormState(first.body), {{"Edit1", "typed <here>"},
                                                         {"Password1", "Tr0ub4dor&3"},
                                                         {"Memo1", "one\r\ntwo"},
                                                         {"ListBox1", "1"},
                                                         {"ListBox1", "3"},
                                                         {"ComboBox1", "b"},
                                                         {"CheckBox2", "true"},
                                                         {"RadioGroup1", "large"},
                                                         {"TagEdit", "changed"}});
  ASSERT_EQ(posted.status, 200) << posted.body;
  const std::string& page = posted.body;
  EXPECT_TRUE(Contains(Element(page, "<input name=\"Edit1\""), "value=\"typed &lt;here&gt;\""))
      << page;
  // A password is the request's own: neither the page nor its state carries it back.
  EXPECT_TRUE(Contains(Element(page, "<input name=\"Password1\""), "value=\"\"")) << page;
  EXPECT_FALSE(Contains(page, "Tr0ub4dor")) << page;
  EXPECT_TRUE(Contains(page, ">one\r\ntwo</textarea>")) << page;
  EXPECT_TRUE(Contains(page, "<option selected value=\"1\">One</option>")) << page;
  EXPECT_TRUE(Contains(page, "<option value=\"2\">Two</option>")) << page;
  EXPECT_TRUE(Contains(page, "<option selected value=\"3\">Three</option>")) << page;
  EXPECT_TRUE(Contains(page, "<option selected value=\"b\">Blue</option>")) << page;
  EXPECT_TRUE(Contains(page, "<option value=\"r\">Red</option>")) << page;
  EXPECT_FALSE(Contains(Element(page, "<input name=\"CheckBox1\""), " checked")) << page;
  EXPECT_TRUE(Contains(Element(page, "<input name=\"CheckBox2\""), " checked")) << page;
  EXPECT_TRUE(Contains(Element(page, "<input id=\"RadioGroup1_Large\""), " checked")) << page;
  EXPECT_FALSE(Contains(Element(page, "<input id=\"RadioGroup1_Small\""), " checked")) << page;
  EXPECT_TRUE(Contains(Element(page, "<input name=\"TagEdit\""), "value=\"changed\"")) << page;

  // Without fields of their own, the edits keep what the state carries; the tag made nothing
  // anew and assigned nothing again.
  TestResponse again = PostBack(FormState(page), {});
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_TRUE(
      Contains(Element(again.body, "<input name=\"Edit1\""), "value=\"typed &lt;here&gt;\""))
      << again.body;
  const std::string tagEdit = Element(again.body, "<input name=\"TagEdit\"");
  EXPECT_TRUE(Contains(tagEdit, "value=\"changed\"")) << again.body;
  EXPECT_TRUE(Contains(tagEdit, "autocomplete=\"off\"")) << tagEdit;

  // A new visitor gets the design and the tag's values, not the first visitor's.
  TestResponse other = Get();
  ASSERT_EQ(other.status, 200) << other.body;
  EXPECT_TRUE(Contains(Element(other.body, "<input name=\"Edit1\""), "value=\"Edit me\""));
  EXPECT_TRUE(Contains(Element(other.body, "<input name=\"TagEdit\""), "value=\"made by a tag\""));
  EXPECT_TRUE(Contains(other.body, "<option value=\"3\">Three</option>")) << other.body;
}

}  // namespace
}  // namespace qs::test
