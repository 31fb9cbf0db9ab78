// Edits and memos: their HTML for each browser, their sizes in characters and lines of their
// font, and the text they exchange with the page's values.
#include "framework/controls/WebEdit.h"

#include <gtest/gtest.h>

#include <string>

#include "ControlsTestPage.h"
#include "framework/controls/Style.h"
#include "framework/controls/StyleBorders.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/WebMemo.h"
#include "framework/render/Fonts.h"
#include "framework/render/TextMeasurement.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"

namespace qs::test {
namespace {

std::string Num(int value) {
  return std::to_string(value);
}

// The fixture's page is named "It", which is why a style item called "Blue" shows up later as
// class="ItBlue". Flow positioning keeps top, left, position and z-index out of the HTML; a test
// that wants them switches to cxptAbsolute.
class WebEditTest : public ::testing::Test {
 protected:
  WebEditTest() {
    page->SetName("It");
    page->positioning = cxptFlow;
  }
  // A style item whose top border takes the given width, the bottom one none.
  TcxWebStyleItem* TopBorder(int width) {
    // The height of an edit is its top border, its bottom border and one line of its font. With
    // the bottom border at 0, the width passed here is what the edit gains over the bare line, so
    // a test can aim at an exact height.
    auto* item = page->Create<TcxWebStyleItem>();
    item->Style()->Borders()->Top()->SetWidth(width);
    item->Style()->Borders()->Bottom()->SetWidth(0);
    return item;
  }
  TComponentPtr<TTestPage> page = MakeOwnerless<TTestPage>();
  // Expected sizes are computed with the same measuring functions and the default font, so they
  // hold whatever font metrics the machine has.
  const int charWidth = GetAverageCharWidth(DefaultWebFont());
  const int lineHeight = GetFontLineHeight(DefaultWebFont());
};

TEST_F(WebEditTest, AnEditIsAnInputOfTwentyCharactersWhoseHeightIsTheFonts) {
  auto* edit = page->Add<TcxWebEdit>("Edit1");
  edit->SetText("abc");
  EXPECT_EQ(edit->Size(), 20);
  EXPECT_EQ(edit->Width(), 4 + 20 * charWidth);
  EXPECT_EQ(edit->Height(), 4 + lineHeight);
  // IE gets the exact pixel size in the style attribute, next to the size in characters.
  EXPECT_EQ(RenderHTML(*edit, IE()),
            "<input name=\"Edit1\" type=\"text\" value=\"abc\" onblur=\"__onElementBlur(event)\" "
            "onfocus=\"__onElementFocus(event)\" tabindex=\"1\" size=\"20\" style=\"height:" +
                Num(edit->Height()) + "; width:" + Num(edit->Width()) + "; \" />\r\n");
  // NS4 gets no computed style, so the size attribute alone carries the width there.
  EXPECT_EQ(RenderHTML(*edit, NS4()),
            "<input name=\"Edit1\" type=\"text\" value=\"abc\" onblur=\"__onElementBlur(event)\" "
            "onfocus=\"__onElementFocus(event)\" tabindex=\"1\" size=\"20\" />\r\n");
}

TEST_F(WebEditTest, EveryAttributeOfAnEditInItsOrder) {
  page->positioning = cxptAbsolute;
  auto* edit = page->Add<TcxWebEdit>("Edit1");
  auto* item = page->Create<TcxWebStyleItem>("Blue");
  // The default style is written as a class made of the page's name and the item's name, for IE
  // but not for NS4.
  edit->Styles()->SetDefault(item);
  edit->SetPassword(true);
  edit->SetReadOnly(true);
  // Zero is a real limit and is written as maxlength="0"; the value for no limit is negative.
  edit->SetMaxLength(0);
  edit->SetEnabled(false);
  edit->SetText("secret");
  edit->SetShowHint(true);
  edit->SetHint("never shown");
  edit->AddAttribute("onkeyup", "x()");
  edit->AddStyleAttribute("color", "red");
  // The arguments are left, top, height and width, as the style below shows: left:3, top:4,
  // width:200. The height of 0 is replaced by the one the font gives, and Size() is worked out
  // again from the width of 200.
  edit->SetBounds(3, 4, 0, 200);
  EXPECT_EQ(RenderHTML(*edit, IE()),
            "<input name=\"Edit1\" type=\"password\" disabled value=\"\" class=\"ItBlue\" "
            "readonly maxlength=\"0\" onblur=\"__onElementBlur(event)\" "
            "onfocus=\"__onElementFocus(event)\" tabindex=\"1\" size=\"" +
                Num(edit->Size()) +
                "\" onkeyup=\"x()\" style=\"color: red; height:" + Num(edit->Height()) +
                "; width:200; top:4; left:3; position:absolute; z-index:0; \" />\r\n")
      << "a password field never writes its text; an edit writes no title";
  // For NS4 the class and the computed position and size disappear, but a style attribute added by
  // hand is still written.
  EXPECT_EQ(RenderHTML(*edit, NS4()),
            "<input name=\"Edit1\" type=\"password\" disabled value=\"\" readonly "
            "maxlength=\"0\" onblur=\"__onElementBlur(event)\" "
            "onfocus=\"__onElementFocus(event)\" tabindex=\"1\" size=\"" +
                Num(edit->Size()) + "\" onkeyup=\"x()\" style=\"color: red; \" />\r\n");
}

TEST_F(WebEditTest, MaxLengthBelowZeroIsNoLimitAndWritesNothing) {
  auto* edit = page->Add<TcxWebEdit>("Edit1");
  EXPECT_EQ(edit->MaxLength(), -1);
  EXPECT_FALSE(Has(RenderHTML(*edit, IE()), "maxlength"));
  // A negative limit is stored as -1, so -7 reads back as -1 and not as the number that was set.
  edit->SetMaxLength(-7);
  EXPECT_EQ(edit->MaxLength(), -1);
  EXPECT_FALSE(Has(RenderHTML(*edit, IE()), "maxlength"));
  edit->SetMaxLength(12);
  EXPECT_TRUE(Has(RenderHTML(*edit, NS4()), " maxlength=\"12\" "));
}

TEST_F(WebEditTest, TextThatCouldEndTheAttributeIsWrittenAsCharacterReferences) {
  auto* edit = page->Add<TcxWebEdit>("Edit1");
  // Quotes, angle brackets and ampersands are replaced. The apostrophes stay as they are, because
  // they cannot end a value that stands in double quotes.
  edit->SetText("a\"><script>x('&')</script>");
  EXPECT_TRUE(Has(RenderHTML(*edit, IE()),
                  " value=\"a&quot;&gt;&lt;script&gt;x('&amp;')&lt;/script&gt;\" "));
}

TEST_F(WebEditTest, TheTextFollowsTheNameUntilItIsSetApart) {
  auto* edit = page->Add<TcxWebEdit>("Edit1");
  EXPECT_EQ(edit->Text(), "Edit1");
  // While the text still equals the name, renaming the edit carries the text along: Edit1 becomes
  // Name.
  edit->SetName("Name");
  EXPECT_EQ(edit->Text(), "Name");
  // A text that differs from the name cuts the link, so the rename to Other leaves it alone.
  // Caption and Text read the same value.
  edit->SetText("typed");
  edit->SetName("Other");
  EXPECT_EQ(edit->Text(), "typed");
  EXPECT_EQ(edit->Caption(), "typed");
}

TEST_F(WebEditTest, TheHeightIsFixedAndTheWidthAtLeastOnePointThirtyFiveTimesIt) {
  auto* edit = page->Add<TcxWebEdit>("Edit1");
  // Both requests are overruled: the height of 500 falls back to one line plus borders, and the
  // width of 1 is raised to the minimum.
  edit->SetBounds(0, 0, 500, 1);
  EXPECT_EQ(edit->Height(), 4 + lineHeight);
  EXPECT_EQ(edit->Width(), edit->GetMinWidth());
  // Three characters may be narrower than the minimum width, depending on the font, so the larger
  // of the two is expected.
  edit->SetSize(3);
  EXPECT_EQ(edit->Width(), std::max(4 + 3 * charWidth, edit->GetMinWidth()));

  struct Case {
    int height;
    int minWidth;
  };
  // The halves show the rounding: 50 x 1.35 = 67.5 gives 68 and 70 x 1.35 = 94.5 gives 94, both
  // the even neighbour. 30 gives 40.5 and so 40, while 31 gives 41.85 and so 42, and 40 gives
  // exactly 54.
  for (Case c : {Case{50, 68}, Case{70, 94}, Case{30, 40}, Case{31, 42}, Case{40, 54}}) {
    // The border makes up the difference between the line and the wanted height. Nothing sets the
    // bounds inside the loop, so the new height can come only from the style change.
    edit->Styles()->SetDefault(TopBorder(c.height - edit->LineHeight()));
    ASSERT_EQ(edit->GetMaxHeight(), c.height);
    EXPECT_EQ(edit->GetMinWidth(), c.minWidth) << c.height << " x 1.35, halves to even";
    EXPECT_EQ(edit->Height(), c.height) << "the style change re-applied the bounds";
  }
}

TEST_F(WebEditTest, AStyleChangeMeasuresTheNewFont) {
  auto* edit = page->Add<TcxWebEdit>("Edit1");
  auto* item = page->Create<TcxWebStyleItem>("Big");
  // A font size well above the default makes the line visibly taller, so a measurement kept from
  // the old font would fail the checks below.
  item->Style()->Font()->Size()->SetValue(40);
  edit->Styles()->SetDefault(item);
  EXPECT_EQ(edit->CharWidth(), GetAverageCharWidth(*item->Style()->Font()));
  EXPECT_EQ(edit->LineHeight(), GetFontLineHeight(*item->Style()->Font()));
  EXPECT_GT(edit->LineHeight(), lineHeight);
  EXPECT_EQ(edit->Height(), 4 + edit->LineHeight());
  // The width follows the new character width too; ten characters are expected to be wider than
  // the minimum, so no maximum is taken here.
  edit->SetSize(10);
  EXPECT_EQ(edit->Width(), 4 + 10 * edit->CharWidth());
}

TEST_F(WebEditTest, AMemoIsATextareaOfItsLinesJoinedByCRLF) {
  auto* memo = page->Add<TcxWebMemo>("Memo1");
  memo->Lines()->Add("first");
  memo->Lines()->Add("second");
  // The break stands between lines and not after the last one.
  EXPECT_EQ(memo->Text(), "first\r\nsecond");
  EXPECT_EQ(memo->Cols(), 20);
  EXPECT_EQ(memo->Rows(), 3);
  EXPECT_EQ(memo->Height(), 4 + 3 * lineHeight);
  // IE gets the size as style and no cols or rows; NS4 below gets cols and rows and no style. Word
  // wrap picks wrap="soft" or wrap="off".
  EXPECT_EQ(RenderHTML(*memo, IE()),
            "<textarea name=\"Memo1\" tabindex=\"1\" wrap=\"soft\" "
            "onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\" "
            "style=\"height:" +
                Num(memo->Height()) + "; width:" + Num(memo->Width()) +
                "; \">first\r\nsecond</textarea>\r\n");
  memo->SetWordWrap(false);
  memo->SetReadOnly(true);
  EXPECT_EQ(RenderHTML(*memo, NS4()),
            "<textarea name=\"Memo1\" readonly tabindex=\"1\" wrap=\"off\" cols=\"20\" rows=\"3\" "
            "onblur=\"__onElementBlur(event)\" onfocus=\"__onElementFocus(event)\">"
            "first\r\nsecond</textarea>\r\n");

  // Setting the text splits it into lines at the CRLF. The closing tag inside the text is escaped,
  // so it cannot end the textarea early.
  memo->SetText("</textarea>&\r\nb");
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_TRUE(Has(RenderHTML(*memo, IE()), ">&lt;/textarea&gt;&amp;\r\nb</textarea>"));
}

// A browser drops the line break right after <textarea>: a text that starts with an empty line
// would lose it on every post unless another break is written in front of it.
TEST_F(WebEditTest, AMemoTextStartingWithAnEmptyLineKeepsItInTheBrowser) {
  auto* memo = page->Add<TcxWebMemo>("Memo1");
  struct Case {
    std::string text;
    std::string written;
  };
  // The lone LF of the second case comes out as CRLF, because the text is split into lines and
  // joined again. The empty text has no leading line to protect, so it gets no extra break.
  for (const Case& c :
       {Case{"\r\nsecond", "\">\r\n\r\nsecond</textarea>"},
        Case{"\nsecond", "\">\r\n\r\nsecond</textarea>"}, Case{"", "\"></textarea>"}}) {
    memo->SetText(c.text);
    EXPECT_TRUE(Has(RenderHTML(*memo, IE()), c.written)) << RenderHTML(*memo, IE());
    EXPECT_TRUE(Has(RenderHTML(*memo, NS4()), c.written)) << RenderHTML(*memo, NS4());
  }
}

TEST_F(WebEditTest, AMemoIsSizedInColumnsAndRowsWithoutMaximum) {
  auto* memo = page->Add<TcxWebMemo>("Memo1");
  EXPECT_EQ(memo->Text(), "") << "the lines do not follow the name";
  memo->SetRows(10);
  memo->SetCols(40);
  EXPECT_EQ(memo->Height(), 4 + 10 * lineHeight);
  EXPECT_EQ(memo->Width(), 4 + 40 * charWidth);
  EXPECT_EQ(memo->Rows(), 10);
  EXPECT_EQ(memo->Cols(), 40);
  // One column and one row are the least a memo shrinks to, whatever smaller bounds are asked for.
  memo->SetBounds(0, 0, 1, 1);
  EXPECT_EQ(memo->Height(), 4 + lineHeight);
  EXPECT_EQ(memo->Width(), 4 + charWidth);
}

TEST_F(WebEditTest, EditsAndMemosReadTheirTextFromTheirValueLine) {
  auto* edit = page->Add<TcxWebEdit>("Edit1");
  auto* memo = page->Add<TcxWebMemo>("Memo1");
  memo->SetText("old");
  // The casts give both pointers one type, so that the same steps run through the common base
  // class.
  for (TcxCustomWebEdit* control :
       {static_cast<TcxCustomWebEdit*>(edit), static_cast<TcxCustomWebEdit*>(memo)}) {
    // Clearing first makes the control's own line the one at index 0 after RegisterValues, which
    // the Put below relies on.
    TStrings& values = control->ValueList();
    values.Clear();
    control->RegisterValues();
    ASSERT_EQ(values.Count(), 1);
    EXPECT_EQ(values.Strings(0), control->Name() + "=" + control->Text());
    // The posted value holds a line break inside one entry. The edit keeps it as a single text,
    // while the memo splits it into two lines.
    values.Put(0, control->Name() + "=one\r\ntwo");
    control->ApplyValues();
  }
  EXPECT_EQ(edit->Text(), "one\r\ntwo");
  ASSERT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Strings(1), "two");
}

// A password is the posted one for its request only: the page's stream (and so the page state)
// leaves it out, while the edit's other properties stay.
TEST_F(WebEditTest, APasswordIsNeitherStreamedNorWritten) {
  auto* edit = page->Add<TcxWebEdit>("Edit1");
  edit->SetPassword(true);
  edit->ValueList().Clear();
  edit->RegisterValues();
  // Replacing the registered line and then applying it imitates a post. RegisterValues has to come
  // first, since Put needs an existing line.
  edit->ValueList().Put(0, "Edit1=Tr0ub4dor&3");
  edit->ApplyValues();
  EXPECT_EQ(edit->Text(), "Tr0ub4dor&3") << "the request that posted it reads it";
  // The search leaves out the end of the password: its ampersand would be escaped in HTML, and a
  // search for the full text would then miss a leak.
  EXPECT_EQ(RenderHTML(*edit, IE()).find("Tr0ub4dor"), std::string::npos);
  TMemoryStream written;
  TWriter writer(written);
  writer.WriteRootComponent(page.get());
  const std::string stream(written.View());
  EXPECT_EQ(stream.find("Tr0ub4dor"), std::string::npos);
  // Finding the property name shows that the edit itself was streamed, so the missing text is not
  // just a missing control.
  EXPECT_NE(stream.find("Password"), std::string::npos);
  // With the flag off the same text is streamed, which proves that the flag, and nothing else,
  // kept it out before.
  edit->SetPassword(false);
  TMemoryStream plain;
  TWriter plainWriter(plain);
  plainWriter.WriteRootComponent(page.get());
  EXPECT_NE(std::string(plain.View()).find("Tr0ub4dor"), std::string::npos);
}

}  // namespace
}  // namespace qs::test
