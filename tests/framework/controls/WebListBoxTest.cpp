// List boxes and combo boxes: their HTML for each browser, their rows, the selection through
// items and ItemIndex, the change event and action, the posted values they take, and their
// items in designs.
#include "framework/controls/WebListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlsTestPage.h"
#include "framework/controls/ControlsUnit.h"
#include "framework/controls/WebComboBox.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebEdit.h"
#include "framework/controls/WebMemo.h"
#include "framework/render/ClientScriptFactory.h"
#include "framework/render/Fonts.h"
#include "framework/render/TextMeasurement.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"

namespace qs::test {
namespace {

// Exercises list boxes and combo boxes through the items they share, since the selection can be
// changed by item, by ItemIndex or by posted values, and all three must agree. The fixture builds
// lists with the items A, B and C and imitates a post: the control registers its lines, they are
// filled in, and the control applies them. List boxes and combo boxes differ in their height, in
// what counts as no selection and in how they take an unknown value. A final test carries the
// controls through a design and back.
std::vector<bool> Selection(const TcxCustomWebListBox& list) {
  std::vector<bool> selected;
  for (int i = 0; i < list.Items()->Count(); ++i)
    selected.push_back(list.Items()->Items(i)->Selected());
  return selected;
}

// Counts the changes a design environment would hear.
struct CountingNotify : IcxWebDesignerControlNotify {
  int changed = 0;
  void BoundsChanged() override {}
  void ParentChanged() override {}
  void Changed() override { ++changed; }
};

class WebListBoxTest : public ::testing::Test {
 protected:
  WebListBoxTest() {
    page->SetName("It");
    page->positioning = cxptFlow;
  }
  // A list of the items A, B and C (values 0, 1, 2), ready to change as after a page's post.
  template <class L>
  L* List(const char* name) {
    auto* list = page->Add<L>(name);
    for (const char* text : {"A", "B", "C"}) list->Items()->Add()->SetText(text);
    // Clears the state flags. While wcsCreating is set a change of selection does not run
    // OnChange, which would make the event counts wrong.
    list->SetWebState({});
    return list;
  }
  // Reads the posted fields as the page does: the lines the list registers take the posted
  // values of their name, each posted field once.
  static void Post(TcxCustomWebListBox& list, std::vector<std::string> posted) {
    TStrings& values = list.ValueList();
    values.Clear();
    // Registering comes after clearing, so the lines belong to this post alone.
    list.RegisterValues();
    // Stops when either side runs out. Registered lines beyond the posted values keep no value,
    // and posted values beyond the registered lines are dropped.
    for (int i = 0; i < values.Count() && !posted.empty(); ++i) {
      values.Put(i, values.Names(i) + "=" + posted.front());
      posted.erase(posted.begin());
    }
    list.ApplyValues();
  }
  TComponentPtr<TTestPage> page = MakeOwnerless<TTestPage>();
  // Heights are worked out from the measured font plus one pixel per row, so the tests hold
  // whatever the font measures.
  const int rowHeight = GetTextHeight("Wg", DefaultWebFont()) + 1;
};

TEST_F(WebListBoxTest, AListBoxIsASelectWithAnOptionPerItem) {
  auto* list = List<TcxWebListBox>("ListBox1");
  list->Items()->Items(1)->SetSelected(true);
  // Replaces the default value, which is the item's index, so the third option is written with "c"
  // instead of "2".
  list->Items()->Items(2)->SetValue("c");
  EXPECT_EQ(list->Size(), 5);
  EXPECT_EQ(list->Width(), 100);
  // Five rows plus 6 pixels for the frame, matching the default size.
  EXPECT_EQ(list->Height(), 6 + 5 * rowHeight);
  EXPECT_EQ(RenderHTML(*list, IE()),
            "<select name=\"ListBox1\" size=\"5\" onblur=\"__onElementBlur(event)\" "
            "onfocus=\"__onElementFocus(event)\" tabindex=\"1\" style=\"width:100; \">\r\n"
            "  <option value=\"0\">A</option>\r\n"
            "  <option selected value=\"1\">B</option>\r\n"
            "  <option value=\"c\">C</option>\r\n"
            "</select>\r\n");
  list->SetMultiSelect(true);
  list->SetOnChange([](TObject*) {});
  // Netscape 4 gets no style attribute. Multiple selection adds "multiple" before the size, and
  // the handler adds an onchange that posts back with the action CHANGE.
  EXPECT_EQ(RenderHTML(*list, NS4()),
            "<select name=\"ListBox1\" multiple size=\"5\" onblur=\"__onElementBlur(event)\" "
            "onchange=\"__doPostBack('ListBox1', 'CHANGE')\" "
            "onfocus=\"__onElementFocus(event)\" tabindex=\"1\">\r\n"
            "  <option value=\"0\">A</option>\r\n"
            "  <option selected value=\"1\">B</option>\r\n"
            "  <option value=\"c\">C</option>\r\n"
            "</select>\r\n");
}

TEST_F(WebListBoxTest, AComboBoxIsASelectOfOneRowInEveryBrowser) {
  auto* combo = List<TcxWebComboBox>("ComboBox1");
  // A combo box row is one pixel higher than a list box row, and its frame takes 4 pixels instead
  // of 6.
  const int comboRow = rowHeight + 1;
  EXPECT_EQ(combo->ItemHeight(), comboRow);
  EXPECT_EQ(combo->Height(), 4 + comboRow);
  combo->SetItemIndex(2);
  const std::string options =
      "  <option value=\"0\">A</option>\r\n"
      "  <option value=\"1\">B</option>\r\n"
      "  <option selected value=\"2\">C</option>\r\n"
      "</select>\r\n";
  EXPECT_EQ(RenderHTML(*combo, IE()),
            "<select name=\"ComboBox1\" size=\"1\" onblur=\"__onElementBlur(event)\" "
            "onfocus=\"__onElementFocus(event)\" tabindex=\"1\" style=\"width:100; \">\r\n" +
                options);
  EXPECT_EQ(RenderHTML(*combo, NS4()),
            "<select name=\"ComboBox1\" size=\"1\" onblur=\"__onElementBlur(event)\" "
            "onfocus=\"__onElementFocus(event)\" tabindex=\"1\">\r\n" +
                options);
  // Neither a larger size nor a larger height sticks.
  combo->SetSize(4);
  combo->SetHeight(200);
  EXPECT_EQ(combo->Height(), 4 + comboRow) << "always one row";
}

TEST_F(WebListBoxTest, TheHeightIsWholeRowsAndAtLeastTwo) {
  auto* list = page->Add<TcxWebListBox>("ListBox1");
  list->SetSize(1);
  EXPECT_EQ(list->Size(), 2);
  EXPECT_EQ(list->Height(), 6 + 2 * rowHeight);
  // One pixel above two rows gives three, and one pixel below three rows gives two. The rounding
  // follows the direction of the change, so a small drag in either direction has an effect.
  list->SetHeight(6 + 2 * rowHeight + 1);
  EXPECT_EQ(list->Height(), 6 + 3 * rowHeight) << "growing rounds up to the next row";
  list->SetHeight(6 + 3 * rowHeight - 1);
  EXPECT_EQ(list->Height(), 6 + 2 * rowHeight) << "shrinking rounds down";
  list->SetHeight(0);
  EXPECT_EQ(list->Height(), 6 + 2 * rowHeight);
  // A billion rows of three or more pixels exceed a 32-bit int, so the height has to be limited
  // before it overflows to a negative number.
  list->SetSize(1000000000);
  EXPECT_GT(list->Height(), 0) << "a huge size stays a valid height";
}

TEST_F(WebListBoxTest, ItemIndexSelectsOneItemAndRunsChange) {
  auto* list = List<TcxWebListBox>("ListBox1");
  std::vector<TObject*> changes;
  list->SetOnChange([&](TObject* sender) { changes.push_back(sender); });
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(1);
  // Selecting C takes the selection from B, so single selection holds when the index moves.
  list->SetItemIndex(2);
  EXPECT_EQ(Selection(*list), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(changes.size(), 2u);
  list->SetItemIndex(2);
  EXPECT_EQ(changes.size(), 2u) << "the current index changes nothing";
  list->SetItemIndex(7);
  EXPECT_EQ(list->ItemIndex(), 2) << "clamped to the last item";
  list->SetItemIndex(-5);
  EXPECT_EQ(Selection(*list), (std::vector<bool>{false, false, false}));
  // Indexes 1 and 2 ran the event once each, and 7 and -5 bring the total to four. Each time the
  // list itself is the sender.
  EXPECT_EQ(changes, (std::vector<TObject*>(4, list)));

  list->Items()->Items(0)->SetSelected(true);
  // The item selected before the switch stays selected, and a second one can now join it.
  list->SetMultiSelect(true);
  list->Items()->Items(2)->SetSelected(true);
  EXPECT_EQ(Selection(*list), (std::vector<bool>{true, false, true}));
  // With multiple selection there is no single index to report, so ItemIndex is -1 even though two
  // items are selected.
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(1);
  EXPECT_EQ(Selection(*list), (std::vector<bool>{true, false, true})) << "ignored";

  // Puts the list back into the state it has while the page is being created. The index still
  // changes, but the event count stays at four.
  list->SetWebState({wcsCreating});
  list->SetMultiSelect(false);
  list->SetItemIndex(1);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(changes.size(), 4u) << "no OnChange while the page reads its post";
}

TEST_F(WebListBoxTest, AComboBoxAlwaysShowsAnItemWhenItHasAny) {
  auto* combo = List<TcxWebComboBox>("ComboBox1");
  EXPECT_EQ(combo->ItemIndex(), 0) << "nothing selected: the browser shows the first";
  combo->SetItemIndex(2);
  // Clearing the selection moves it to the first item, as -1 is not a state a combo box with items
  // can show.
  combo->SetItemIndex(-1);
  EXPECT_EQ(Selection(*combo), (std::vector<bool>{true, false, false}));
  // Without items there is nothing to fall back on, so -1 is reported and setting index 3 has no
  // effect.
  combo->Items()->Clear();
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetItemIndex(3);
  EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(WebListBoxTest, ItemsHaveTheirIndexAsValueAndTellTheListBoxOfChanges) {
  auto* list = List<TcxWebListBox>("ListBox1");
  CountingNotify notify;
  list->SetDesignerNotify(&notify);
  TcxWebListItems& items = *list->Items();
  EXPECT_EQ(items.Items(2)->Value(), "2");
  // Deleting A leaves B and C with their values "1" and "2", since values are not renumbered. The
  // new item is created at index 2 and also gets "2".
  items.Delete(0);
  EXPECT_EQ(items.Add()->Value(), "2") << "the index at creation, not a count of all items";
  items.Items(0)->SetValue("b");
  EXPECT_EQ(items.IndexOfValue("b"), 0);
  EXPECT_EQ(items.IndexOfValue("B"), -1) << "values compare exactly";
  // C and the new item share this value, and the first match is returned.
  EXPECT_EQ(items.IndexOfValue("2"), 1);
  // The display name comes from the text, not from the value just set to "b". An item without text
  // shows its class name.
  EXPECT_EQ(items.Items(0)->DisplayName(), "B");
  EXPECT_EQ(items.Items(2)->DisplayName(), "TcxWebListItem");
  // Deleting, adding and setting a value notified once each, and the lookups not at all.
  EXPECT_EQ(notify.changed, 3);
  // The notify object is a local and goes before the page, so the list must let go of it first.
  list->SetDesignerNotify(nullptr);
}

TEST_F(WebListBoxTest, TheChangeActionsAndTheChangeScript) {
  auto* list = List<TcxWebListBox>("ListBox1");
  // Reports whether the list asks for the post-back script. The factory is shared, so it is
  // cleared before, to see this list's scripts alone, and after, to leave nothing for other tests.
  auto postBack = [&] {
    ScriptFactory().ClearScripts();
    list->RegisterScripts();
    std::vector<TcxWebScriptClass> registered = ScriptFactory().Scripts();
    ScriptFactory().ClearScripts();
    return std::find(registered.begin(), registered.end(), &TcxWebPostBackScript::StaticClass()) !=
           registered.end();
  };
  EXPECT_FALSE(postBack());
  EXPECT_FALSE(Has(RenderHTML(*list, IE()), "onchange"));
  int changes = 0;
  // Assigning a handler is what makes the list need the post-back script.
  list->SetOnChange([&](TObject*) { ++changes; });
  EXPECT_TRUE(postBack());
  list->RegisterActions();
  // The named action and the empty one both run OnChange, hence the count of two.
  list->DoAction("CHANGE", {});
  list->DoAction("", {});
  list->ClearActions();
  EXPECT_EQ(changes, 2);
}

TEST_F(WebListBoxTest, PostedValuesSelectExactlyTheirItems) {
  auto* list = List<TcxWebListBox>("ListBox1");
  list->SetMultiSelect(true);
  list->Items()->Items(1)->SetSelected(true);
  // The order of the posted values does not matter, and B, selected before but not posted, loses
  // its selection.
  Post(*list, {"2", "0"});
  EXPECT_EQ(Selection(*list), (std::vector<bool>{true, false, true}));
  // A browser sends nothing for a select without a selection, so an empty post has to clear the
  // list.
  Post(*list, {});
  EXPECT_EQ(Selection(*list), (std::vector<bool>{false, false, false}));
  list->SetMultiSelect(false);
  Post(*list, {"0", "1"});
  EXPECT_EQ(Selection(*list), (std::vector<bool>{false, true, false})) << "the last one wins";

  try {
    // The value "x" belongs to no item, so its lookup gives -1, and using that as an index raises
    // the error.
    Post(*list, {"1", "x"});
    ADD_FAILURE() << "a value no item has";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
  }
}

TEST_F(WebListBoxTest, AComboBoxTakesThePostedValueOrItsFirstItem) {
  auto* combo = List<TcxWebComboBox>("ComboBox1");
  // A list box raises an error for an unknown value, but a combo box falls back to its first item.
  Post(*combo, {"nothing"});
  EXPECT_EQ(Selection(*combo), (std::vector<bool>{true, false, false}))
      << "also when no item was selected before";
  Post(*combo, {"1"});
  EXPECT_EQ(combo->ItemIndex(), 1);
  Post(*combo, {"nothing"});
  EXPECT_EQ(Selection(*combo), (std::vector<bool>{true, false, false}));
  // Registers again on an empty list to show the bare line, which has the control's name and no
  // value yet.
  combo->ValueList().Clear();
  combo->RegisterValues();
  EXPECT_EQ(combo->ValueList().Text(), "ComboBox1=\r\n") << "one line for the one value";
}

// The text form of a page with the four controls, as a designer saves it.
constexpr const char* kDesign = R"(object It: TTestPage
  object Edit1: TcxWebEdit
    Left = 8
    Text = 'typed'
    MaxLength = 10
  end
  object Memo1: TcxWebMemo
    Lines.Strings = (
      'one'
      'two')
    WordWrap = False
  end
  object ListBox1: TcxWebListBox
    Items = <
      item
        Selected = True
        Text = 'A'
        Value = 'a'
      end
      item
        Text = 'B'
      end
      item
        Selected = True
        Text = 'C'
      end>
    MultiSelect = True
  end
  object ComboBox1: TcxWebComboBox
    ItemIndex = 1
    Items = <
      item
        Text = 'X'
      end
      item
        Selected = True
        Text = 'Y'
      end>
  end
end
)";

TEST_F(WebListBoxTest, DesignsCarryTheControlsTextsLinesAndItems) {
  // The reader finds control classes by name, so they are registered before the design is read.
  InitializeControls();
  auto read = [](const std::string& binary) {
    auto copy = MakeOwnerless<TTestPage>();
    TStringStream stream(binary);
    TReader reader(stream);
    reader.ReadRootComponent(copy.get());
    return copy;
  };
  // Serves both the page read from the text and the one read back after writing, so the two must
  // be equal in everything checked here.
  auto check = [](TTestPage& design) {
    auto* edit = As<TcxWebEdit>(design.FindComponent("Edit1"));
    auto* memo = As<TcxWebMemo>(design.FindComponent("Memo1"));
    auto* list = As<TcxWebListBox>(design.FindComponent("ListBox1"));
    auto* combo = As<TcxWebComboBox>(design.FindComponent("ComboBox1"));
    ASSERT_TRUE(edit && memo && list && combo);
    EXPECT_EQ(edit->Text(), "typed");
    EXPECT_EQ(edit->MaxLength(), 10);
    // The two stored lines are joined by a line break, with none after the last.
    EXPECT_EQ(memo->Text(), "one\r\ntwo");
    EXPECT_FALSE(memo->WordWrap());
    EXPECT_EQ(Selection(*list), (std::vector<bool>{true, false, true}))
        << "MultiSelect comes after the items, yet both selections stay";
    EXPECT_EQ(list->Items()->Items(0)->Value(), "a");
    // The design gives this item no value, so it takes its index on being read.
    EXPECT_EQ(list->Items()->Items(2)->Value(), "2");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Items()->Items(1)->Text(), "Y");
  };
  auto design = read(ObjectTextToBinary(kDesign));
  check(*design);

  TMemoryStream written;
  TWriter writer(written);
  // Writing and reading again shows that the saved form holds all that the check looks at.
  writer.WriteRootComponent(design.get());
  const std::string text = ObjectBinaryToText(std::string(written.View()));
  // The item's properties are written in a fixed order, with the selection ahead of the text and
  // the value.
  EXPECT_TRUE(Has(text,
                  "    Items = <\n      item\n        Selected = True\n        Text = 'A'\n"
                  "        Value = 'a'\n      end\n"))
      << text;
  EXPECT_FALSE(Has(text, "Size =")) << "sizes follow from the bounds";
  EXPECT_FALSE(Has(text, "Rows ="));
  check(*read(std::string(written.View())));
  FinalizeControls();
}

}  // namespace
}  // namespace qs::test
