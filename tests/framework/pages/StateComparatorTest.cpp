// The difference between the design and the current module: the records it makes, the design
// it rebuilds, and what it does with damaged streams.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/pages/Comparator.h"
#include "framework/pages/WebFiler.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "tests/framework/pages/StateTestModule.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// The kind byte that opens a patch record. A delete carries no data and only a replace carries a
// design position, so an expected delete ends in 0 and "" and an expected insert has 0 before its
// data.
constexpr int kInsert = 0;
constexpr int kDelete = 1;
constexpr int kReplace = 2;

// Holds the unchanged design beside a page that the tests edit, so the expected record positions
// can be worked out from the design bytes instead of being written down as fixed numbers.
class StateComparatorTest : public StateTest {
 protected:
  // The base constructor has already registered the forms and classes when these members are
  // initialised; without that order DesignOf would find no form.
  StateComparatorTest() : design_(DesignOf("TStatePage")), page_(TStatePage::Fresh()) {}

  // The records that SaveState writes for the page as it is now.
  std::vector<PatchRecord> Records() {
    // An empty state means no difference and carries no code, so it must not reach PatchOf, whose
    // Verify refuses empty text.
    std::string state = TcxWebFiler::StaticClass().SaveState(*page_);
    return state.empty() ? std::vector<PatchRecord>{} : ParsePatch(PatchOf(state, *page_));
  }

  // A module built from the design with the page's state: it must write what the page writes.
  TComponentPtr<TStatePage> Reloaded() {
    return TStatePage::FromState(TcxWebFiler::StaticClass().SaveState(*page_));
  }

  // The design position of a property's name length byte inside a component.
  size_t DesignPropertyPos(const std::string& component, const std::string& property) const {
    // Names are stored behind a length byte, so searching for "\x06Label1" avoids a hit inside a
    // longer name.
    size_t owner = design_.find(static_cast<char>(component.size()) + component);
    EXPECT_NE(owner, std::string::npos) << component;
    // Starts at the component, because several components have a property of the same name. The
    // first hit after the component's name is taken.
    size_t pos = design_.find(static_cast<char>(property.size()) + property, owner);
    EXPECT_NE(pos, std::string::npos) << property;
    return pos;
  }

  std::string design_;
  TComponentPtr<TStatePage> page_;
};

// The other tests depend on this one: they take offsets from design_ and use them for what the
// page writes, which works only while an unchanged page writes exactly its design.
TEST_F(StateComparatorTest, AFreshModuleWritesItsDesignAndSavesEmptyText) {
  EXPECT_EQ(StreamOf(*page_), design_);
  EXPECT_EQ(TcxWebFiler::StaticClass().SaveState(*page_), "");
  EXPECT_EQ(page_->Label("Label1")->Caption(), "First File Uploaded");
  EXPECT_EQ(page_->Box()->Buddy, page_->Label("Label1"));
}

// Both captions have 19 characters, so the type and length bytes stay and the characters alone are
// replaced. The record holds all 19 although the tail " File Uploaded" is equal: strings are not
// compared character by character.
TEST_F(StateComparatorTest, ACaptionOfTheSameLengthIsOneReplace) {
  page_->Label("Label1")->SetCaption("Other File Uploaded");
  // This is the position of the name's length byte. Adding 8 passes that byte and the seven
  // letters of "Caption".
  size_t caption = DesignPropertyPos("Label1", "Caption");
  // The value: type byte, length byte, then the characters.
  int32_t characters = static_cast<int32_t>(caption + 8 + 2);
  EXPECT_EQ(
      Records(),
      (std::vector<PatchRecord>{{kReplace, characters, 19, characters, "Other File Uploaded"}}));
  EXPECT_EQ(Reloaded()->Label("Label1")->Caption(), "Other File Uploaded");
}

// A new length changes the length byte too, so length and characters go together: 1 + 19 = 20
// bytes are deleted and 1 + 31 = 32 inserted, where \x1F is 31. The type byte before them is the
// same for both strings and stays.
TEST_F(StateComparatorTest, ALongerCaptionIsOneDeleteAndOneInsert) {
  page_->Label("Label1")->SetCaption("First File Uploaded: report.pdf");
  // Eight bytes for the name and one for the type byte lead to the length byte, where both records
  // start.
  int32_t length = static_cast<int32_t>(DesignPropertyPos("Label1", "Caption") + 8 + 1);
  EXPECT_EQ(Records(),
            (std::vector<PatchRecord>{{kDelete, length, 20, 0, ""},
                                      {kInsert, length, 32, 0,
                                       '\x1F' + std::string("First File Uploaded: report.pdf")}}));
  EXPECT_EQ(Reloaded()->Label("Label1")->Caption(), "First File Uploaded: report.pdf");
}

// Visible has the default true, and a default value is not written. Showing the label therefore
// removes the whole property: one length byte, seven letters and the type byte \x08, which is the
// value false itself.
TEST_F(StateComparatorTest, ShowingAHiddenLabelDeletesItsNineVisibleBytes) {
  page_->Label("Label1")->SetVisible(true);
  int32_t visible = static_cast<int32_t>(DesignPropertyPos("Label1", "Visible"));
  // Checks that the design really stores the label as hidden; otherwise the expected delete would
  // describe other bytes.
  ASSERT_EQ(design_.substr(static_cast<size_t>(visible), 9), "\x07Visible\x08");
  EXPECT_EQ(Records(), (std::vector<PatchRecord>{{kDelete, visible, 9, 0, ""}}));
  auto reloaded = Reloaded();
  EXPECT_TRUE(reloaded->Label("Label1")->Visible());
  // Label2 is hidden by the design as well, so this shows that the delete hit the property of the
  // right label.
  EXPECT_FALSE(reloaded->Label("Label2")->Visible());
}

TEST_F(StateComparatorTest, TrueAndFalseReplaceEachOtherInPlace) {
  // OldCreateOrder has no default, so both values are stored.
  page_->SetOldCreateOrder(true);
  // The name takes 1 + 14 bytes. What follows is a single type byte that is also the value, \x08
  // for false and \x09 for true, so one byte is replaced.
  int32_t type = static_cast<int32_t>(DesignPropertyPos("StatePage", "OldCreateOrder") + 15);
  ASSERT_EQ(design_[static_cast<size_t>(type)], '\x08');
  EXPECT_EQ(Records(), (std::vector<PatchRecord>{{kReplace, type, 1, type, "\x09"}}));
  EXPECT_TRUE(Reloaded()->OldCreateOrder());
}

TEST_F(StateComparatorTest, ACreatedComponentIsOneInsertAndADestroyedOneOneDelete) {
  TStateLabel* created = page_->Create<TStateLabel>("Label3");
  created->SetCaption("Made at run time");
  std::string whole = StreamOf(*page_);
  // A component starts with its class name and its own name, each behind a length byte: 11 for
  // TStateLabel and 6 for Label3.
  size_t start = whole.find("\x0BTStateLabel\x06Label3");
  ASSERT_NE(start, std::string::npos);
  std::vector<PatchRecord> records = Records();
  // Must stop the test on a mismatch, since records[0] is read next.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, kInsert);
  EXPECT_EQ(records[0].position, static_cast<int32_t>(start));
  // The whole component, through the end marker of its child list; the module's own end
  // marker follows.
  EXPECT_EQ(records[0].data, whole.substr(start, whole.size() - start - 1));

  auto reloaded = Reloaded();
  ASSERT_NE(reloaded->Label("Label3"), nullptr);
  EXPECT_EQ(reloaded->Label("Label3")->Caption(), "Made at run time");
  EXPECT_EQ(StreamOf(*reloaded), whole);

  // Label3 was never in the design, so creating and freeing it leaves no record. What remains is
  // the removal of Label2.
  created->Free();
  page_->Label("Label2")->Free();
  records = Records();
  size_t label2 = design_.find("\x0BTStateLabel\x06Label2");
  // The length byte 4 is joined as a separate character because "\x04Box1" would read the B as
  // another hexadecimal digit of the escape.
  size_t box = design_.find(std::string("\x09TStateBox") + '\x04' + "Box1");
  // Label2 stands directly before Box1 in the design, so the distance between their starts is the
  // size of the whole deleted component.
  EXPECT_EQ(records, (std::vector<PatchRecord>{{kDelete, static_cast<int32_t>(label2),
                                                static_cast<int>(box - label2), 0, ""}}));
  reloaded = Reloaded();
  EXPECT_EQ(reloaded->Label("Label2"), nullptr);
  EXPECT_EQ(StreamOf(*reloaded), StreamOf(*page_));
}

// Every kind of value changed in every way: the rebuilt module writes what the page writes.
TEST_F(StateComparatorTest, EveryKindOfChangeRebuildsTheCurrentModule) {
  struct Case {
    const char* what;
    std::function<void(TStatePage&)> change;
  };
  // Values move between storage sizes (1000 no longer fits 8 bits, 6000000000 no longer fits 32),
  // to and from defaults that are not written, and between empty and filled lists, so that
  // properties change in place, appear and disappear.
  const Case cases[] = {
      {"8-bit integer", [](TStatePage& p) { p.Box()->Width = 101; }},
      {"8 to 16 bits", [](TStatePage& p) { p.Box()->Width = 1000; }},
      {"integer to default", [](TStatePage& p) { p.Box()->Width = 0; }},
      {"64-bit integer", [](TStatePage& p) { p.Box()->Big = 6000000000; }},
      {"64 to 8 bits", [](TStatePage& p) { p.Box()->Big = 7; }},
      {"extended", [](TStatePage& p) { p.Box()->Ratio = 2.75; }},
      {"single", [](TStatePage& p) { p.Box()->Scale = 0.5f; }},
      {"false to true", [](TStatePage& p) { p.Box()->Checked = true; }},
      {"set grows",
       [](TStatePage& p) {
         p.Box()->Options = {soBold, soItalic, soUnderline};
       }},
      {"set shrinks", [](TStatePage& p) { p.Box()->Options = {soUnderline}; }},
      {"set swaps",
       [](TStatePage& p) {
         p.Box()->Options = {soItalic, soStrike};
       }},
      {"set empties", [](TStatePage& p) { p.Box()->Options = {}; }},
      {"wide string", [](TStatePage& p) { p.Box()->Note = "wide \xC3\xBCnic\xC3\xB6 text"; }},
      {"short to long string", [](TStatePage& p) { p.Box()->Text = std::string(300, 'x'); }},
      {"string to empty", [](TStatePage& p) { p.Box()->Text.clear(); }},
      {"reference", [](TStatePage& p) { p.Box()->Buddy = p.Label("Label2"); }},
      {"reference to nil", [](TStatePage& p) { p.Box()->Buddy = nullptr; }},
      {"list grows", [](TStatePage& p) { p.Box()->Lines.Add("three"); }},
      {"list shrinks", [](TStatePage& p) { p.Box()->Lines.Delete(0); }},
      {"list element", [](TStatePage& p) { p.Box()->Lines.Put(1, "zwei"); }},
      {"list empties", [](TStatePage& p) { p.Box()->Lines.Clear(); }},
      {"collection grows",
       [](TStatePage& p) { static_cast<TStateColumn*>(p.Box()->Columns.Add())->Title = "Size"; }},
      {"collection item",
       [](TStatePage& p) { static_cast<TStateColumn*>(p.Box()->Columns.Items(0))->Width = 81; }},
      {"collection empties", [](TStatePage& p) { p.Box()->Columns.Clear(); }},
      {"module values", [](TStatePage& p) { p.Values().SetText("test=y\r\nmore=1\r\n"); }},
      {"module setting", [](TStatePage& p) { p.ComponentPersistent().SetDefaultMode(pmReset); }},
      {"components reordered", [](TStatePage& p) { p.Label("Label2")->SetComponentIndex(0); }},
      {"component renamed", [](TStatePage& p) { p.Label("Label2")->SetName("Renamed"); }},
      {"unnamed component", [](TStatePage& p) { p.Create<TStateLabel>()->SetCaption("no name"); }},
      {"everything at once",
       [](TStatePage& p) {
         // Combines a changed property, a removed component, a new one and a longer list. Several
         // records then change the length of the stream, and the later ones must still land in the
         // right place.
         p.Label("Label1")->SetVisible(true);
         p.Label("Label1")->SetCaption("a.txt");
         p.Label("Label2")->Free();
         p.Create<TStateLabel>("Label3")->SetCaption("new");
         p.Box()->Options = {soStrike};
         p.Box()->Lines.Add("more");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts again from the design so that the cases don't add up. It has to be page_ itself,
    // because Reloaded saves that page.
    page_ = TStatePage::Fresh();
    c.change(*page_);
    std::string current = StreamOf(*page_);
    // Without this check a change that alters nothing would pass, since reloading the bare design
    // gives the same stream.
    ASSERT_NE(current, design_);
    EXPECT_EQ(StreamOf(*Reloaded()), current);
  }
}

// The length field of a record has two bytes, so 65535 is the most that one record can cover. The
// old short value goes in one delete, and the new value of 70005 bytes needs inserts of 65535 and
// 4470.
TEST_F(StateComparatorTest, ADifferenceLongerThanARecordIsSplit) {
  std::string caption(70000, 'c');
  page_->Label("Label1")->SetCaption(caption);
  std::vector<PatchRecord> records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].kind, kDelete);
  EXPECT_EQ(records[1].kind, kInsert);
  EXPECT_EQ(records[1].length, 65535);
  EXPECT_EQ(records[2].kind, kInsert);
  // The second insert continues where the first one ended, so the position moves on by the bytes
  // already inserted.
  EXPECT_EQ(records[2].position, records[1].position + 65535);
  EXPECT_EQ(records[2].length, 70005 - 65535);  // type byte, 32-bit count, characters
  EXPECT_EQ(Reloaded()->Label("Label1")->Caption(), caption);

  // A replace of the same length, compared stream against stream.
  std::string design = StreamOf(*page_);
  // Here the page with the first long caption serves as the design. Type byte and count are equal
  // in both streams, which leaves 70000 differing characters: one replace of 65535 and one of
  // 4465.
  page_->Label("Label1")->SetCaption(std::string(70000, 'd'));
  TStringStream current(StreamOf(*page_));
  TStringStream designStream(design);
  TMemoryStream patch;
  TcxComparator(*page_).Compare(current, designStream, patch);
  records = ParsePatch(patch.View());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kind, kReplace);
  EXPECT_EQ(records[0].length, 65535);
  EXPECT_EQ(records[1].kind, kReplace);
  EXPECT_EQ(records[1].position, records[0].position + 65535);
  // A replace uses up the same number of bytes in both streams, so both positions move on
  // together.
  EXPECT_EQ(records[1].designPosition, records[0].designPosition + 65535);
  EXPECT_EQ(records[1].length, 70000 - 65535);
  TMemoryStream rebuilt;
  // Compare left the patch at its end and the design where reading stopped; both must be rewound
  // before Apply reads them.
  patch.SetPosition(0);
  designStream.SetPosition(0);
  TcxComparator(*page_).Apply(patch, designStream, rebuilt);
  EXPECT_EQ(rebuilt.View(), current.DataString());
}

// With no records, the whole design counts as unchanged and is copied through to its end.
TEST_F(StateComparatorTest, AnEmptyPatchCopiesTheDesign) {
  TStringStream patch;
  TStringStream design(design_);
  TMemoryStream rebuilt;
  TcxComparator(*page_).Apply(patch, design, rebuilt);
  EXPECT_EQ(rebuilt.View(), design_);
}

TEST_F(StateComparatorTest, DamagedPatchesFailWithReadErrors) {
  auto applied = [this](const std::string& patchBytes) {
    return ErrorMessageOf<EReadError>([&] {
      TStringStream patch(patchBytes);
      TStringStream design(design_);
      TMemoryStream rebuilt;
      TcxComparator(*page_).Apply(patch, design, rebuilt);
    });
  };
  // An insert at position 4 of 5 bytes, low bytes first. The size 7 is given because the literal
  // contains zero bytes, at which a plain string would end.
  const std::string header = std::string("\x00\x04\x00\x00\x00\x05\x00", 7);
  EXPECT_EQ(applied(header + "abc"), "Stream read error") << "data cut short";
  EXPECT_EQ(applied(header.substr(0, 5)), "Stream read error") << "header cut short";
  // A replace header whose second position has two of its four bytes.
  EXPECT_EQ(applied(std::string("\x02\x04\x00\x00\x00\x01\x00\x04\x00", 9)), "Stream read error");
  // Kind 3 does not exist. The record is complete, so the error is about the format and not about
  // reading.
  EXPECT_EQ(applied(std::string("\x03\x04\x00\x00\x00\x01\x00", 7) + "x"), "Invalid stream format");
  // Position bytes 00 00 01 00 mean 65536, far behind the last byte of the design.
  EXPECT_EQ(applied(std::string("\x01\x00\x00\x01\x00\x01\x00", 7)), "Stream read error")
      << "a delete beyond the design";
  EXPECT_EQ(applied(std::string("\x00\xFF\xFF\x00\x00\x01\x00", 7) + "x"), "Stream read error")
      << "an insert beyond the design";
  // Starts inside the design, at 0, but asks for 65535 bytes, so the end has to be checked as well
  // as the start.
  EXPECT_EQ(applied(std::string("\x01\x00\x00\x00\x00\xFF\xFF", 7)), "Stream read error")
      << "a delete longer than the design";
}

TEST_F(StateComparatorTest, DamagedStreamsFailWithReadErrors) {
  std::string current = StreamOf(*page_);
  auto compared = [this](const std::string& currentBytes, const std::string& designBytes) {
    return ErrorMessageOf<EReadError>([&] {
      TStringStream currentStream(currentBytes);
      TStringStream designStream(designBytes);
      TMemoryStream patch;
      TcxComparator(*page_).Compare(currentStream, designStream, patch);
    });
  };
  // The first four bytes are the signature of a component stream; another digit at its end is a
  // format error.
  EXPECT_EQ(compared("TPF1" + current.substr(4), design_), "Invalid stream format");
  // Three bytes can't hold the signature, and this too is reported as a format error, unlike cuts
  // further on.
  EXPECT_EQ(compared(current, "TPF"), "Invalid stream format");
  // Starts behind the signature, so that reading gets as far as the contents. Steps of 7 let the
  // cuts fall at varying places in names, values and markers.
  for (size_t cut = 4; cut < current.size(); cut += 7) {
    EXPECT_EQ(compared(current.substr(0, cut), design_), "Stream read error") << cut;
    EXPECT_EQ(compared(current, design_.substr(0, cut)), "Stream read error") << cut;
  }
  std::string badType = current;
  // The position comes from the design but fits the current stream too, because the page is fresh
  // and both are equal.
  badType[DesignPropertyPos("Label1", "Caption") + 8] = '\x7F';
  // The same damaged bytes are given on both sides: equal streams are still parsed, so the unknown
  // type is noticed.
  EXPECT_EQ(compared(badType, badType), "Invalid stream format");
  // Lists nested deeper than any design are refused, not recursed into.
  std::string deep =
      current.substr(0, DesignPropertyPos("Label1", "Caption") + 8) + std::string(5000, '\x01');
  // The stream also ends inside these lists. Getting the format error instead of a read error
  // shows that the depth stops the parser before it reaches that end.
  EXPECT_EQ(compared(deep, design_), "Invalid stream format");
  EXPECT_EQ(compared(current, deep), "Invalid stream format");
}

// A key may occur more than once: Find returns the first item with it, and keys match as a whole
// and by case. Items keep the order in which they were added.
TEST(StateCompItemsTest, KeepsItemsInOrderAndFindsExactKeys) {
  TcxCompItems items;
  EXPECT_EQ(items.First(), nullptr);
  EXPECT_EQ(ErrorMessageOf<EListError>([&] { items.Delete(0); }), "List index out of bounds (0)");
  TcxCompItem* label = items.Add("Label1:TStateLabel", 10);
  TcxCompItem* box = items.Add("Box1:TStateBox", 40);
  items.Add("Label1:TStateLabel", 70);
  EXPECT_EQ(items.Count(), 3);
  EXPECT_EQ(items.First(), label);
  EXPECT_EQ(items.Find("Label1:TStateLabel"), label);
  EXPECT_EQ(items.Find("label1:TStateLabel"), nullptr);
  EXPECT_EQ(items.IndexOfKey("Box1:TStateBox"), 1);
  EXPECT_EQ(items.IndexOfKey("Box1"), -1);

  // The child list does not exist until the first AddChild, so callers must expect null here.
  EXPECT_EQ(label->Children(), nullptr);
  TcxCompItem* caption = label->AddChild("Caption", 30);
  ASSERT_NE(label->Children(), nullptr);
  EXPECT_EQ(&caption->List(), label->Children());
  // A freed item takes itself out of its list. The emptied child list stays, so Children is no
  // longer null.
  caption->Free();
  EXPECT_EQ(label->Children()->Count(), 0);

  // The remaining items move up: Box1 is now at 0 and the second Label1, with position 70, at 1,
  // which makes index 2 the first one out of range.
  label->Free();
  EXPECT_EQ(items.First(), box);
  EXPECT_EQ(items.Items(1)->Position(), 70);
  EXPECT_EQ(ErrorMessageOf<EListError>([&] { items.Items(2); }), "List index out of bounds (2)");
  items.Delete(1);
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
}

}  // namespace
}  // namespace qs::test
