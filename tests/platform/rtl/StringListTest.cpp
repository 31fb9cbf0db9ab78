/*
 * Checks a list of strings through its public interface: name=value lines, splitting and joining
 * of text, search, sorting, index errors, attached objects, change events, copying and streaming.
 * A test usually builds a list with Fill, makes one call and compares the whole result through
 * Lines, so order and count are checked along with content. The notification tests share a fixture
 * whose two handlers log the count at the time of each event. The streaming tests send a list
 * through TWriter and TReader as a property of a small component defined near the end.
 */
#include "platform/rtl/StringList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Reads by index up to Count, so the result shows the list's own order, and an unexpected extra or
// missing line fails the comparison as well.
std::vector<std::string> Lines(const TStrings& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  return lines;
}

// Appends without clearing. On a sorted list each Add picks its own position, so the lines need
// not end up in the order given here.
void Fill(TStrings& list, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) list.Add(line);
}

TEST(StringListNames, NamesAndValuesOfLines) {
  TStringList list;
  // A line splits at its first "=": "Key=Value=More" gives the name "Key" and the value
  // "Value=More". "Plain" has no "=" at all, while "=NoName" has one with an empty name before it.
  Fill(list, {"Plain", "Key=Value=More", "=NoName", "key=Second", "Empty="});
  EXPECT_EQ(list.Names(0), "");
  EXPECT_EQ(list.ValueFromIndex(0), "");
  EXPECT_EQ(list.Names(1), "Key");
  EXPECT_EQ(list.ValueFromIndex(1), "Value=More");
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.ValueFromIndex(2), "NoName");

  EXPECT_EQ(list.Values("Key"), "Value=More");
  EXPECT_EQ(list.Values("KEY"), "Value=More");  // first match, any case
  // An empty value and a missing name both give "" here. IndexOfName tells them apart, with 4 for
  // "Empty" and -1 for a name that is not there.
  EXPECT_EQ(list.Values("Empty"), "");
  EXPECT_EQ(list.Values("Missing"), "");
  // The empty name matches "=NoName" at index 2 and passes over "Plain" at index 0, although Names
  // returns "" for both.
  EXPECT_EQ(list.Values(""), "NoName");
  EXPECT_EQ(list.IndexOfName("kEy"), 1);
  EXPECT_EQ(list.IndexOfName("Empty"), 4);
  EXPECT_EQ(list.IndexOfName("Plain"), -1);  // a line without "=" has no name
}

TEST(StringListNames, SetValueReplacesAppendsAndDeletes) {
  TStringList list;
  Fill(list, {"a=1", "Timeout=20", "b=2", "timeout=30"});
  // The first line whose name matches in any case is rewritten in place, taking the spelling of
  // the call: "Timeout=20" becomes "TIMEOUT=40" at index 1. The later "timeout=30" is left as it
  // was.
  list.SetValue("TIMEOUT", "40");
  EXPECT_THAT(Lines(list), ElementsAre("a=1", "TIMEOUT=40", "b=2", "timeout=30"));
  list.SetValue("c", "x=y");
  EXPECT_THAT(Lines(list), ElementsAre("a=1", "TIMEOUT=40", "b=2", "timeout=30", "c=x=y"));
  // An empty value deletes the first match instead of storing "Timeout=". One line goes per call,
  // so "timeout=30" survives.
  list.SetValue("Timeout", "");
  EXPECT_THAT(Lines(list), ElementsAre("a=1", "b=2", "timeout=30", "c=x=y"));
  // With no line to delete, an empty value changes nothing. In particular it does not append
  // "missing=".
  list.SetValue("missing", "");
  EXPECT_EQ(list.Count(), 4);
}

TEST(StringListText, JoinsEveryLineWithCrLf) {
  TStringList list;
  EXPECT_EQ(list.Text(), "");
  Fill(list, {"one", "", "three"});
  // The last line gets a break too. That keeps an empty list, "", distinct from a list holding one
  // empty line, "\r\n".
  EXPECT_EQ(list.Text(), "one\r\n\r\nthree\r\n");
}

TEST(StringListText, SplitsAtEveryKindOfBreak) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A break ends a line rather than starting one, so "a\r\n" holds one line and "a\r\n\r\n" holds
  // two. CR LF counts as one break: in "a\r\r\nb" the first CR ends "a" and the CR LF after it
  // ends an empty line.
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
      {"a\r\r\nb", {"a", "", "b"}},
      {"\n\na", {"", "", "a"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    // The old line must disappear in every case, including the empty text, which has to leave an
    // empty list.
    list.Add("old");
    list.SetText(c.text);
    EXPECT_THAT(Lines(list), ElementsAreArray(c.lines)) << "text: " << c.text;
  }
}

TEST(StringListDelimited, CommaTextQuotesWhereNeeded) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  // Blanks, tabs, commas and quotes force quoting, because the parser would otherwise split or
  // misread the line. A lone empty line is written as a pair of quotes, since bare it would look
  // like an empty list; between other lines it can stay bare, as in "a,,b".
  const std::vector<Case> cases = {
      {{}, ""},
      {{"a", "b"}, "a,b"},
      {{"two words", "x"}, "\"two words\",x"},
      {{"a,b"}, "\"a,b\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"tab\there"}, "\"tab\there\""},
      {{""}, "\"\""},
      {{"a", "", "b"}, "a,,b"},
      {{"x=1", "y"}, "x=1,y"},
  };
  for (const Case& c : cases) {
    TStringList list;
    Fill(list, c.lines);
    EXPECT_EQ(list.CommaText(), c.text);
    // Parsing into a fresh list proves that the quoting loses nothing: the same lines come back
    // from the text just checked.
    TStringList back;
    back.SetCommaText(c.text);
    EXPECT_THAT(Lines(back), ElementsAreArray(c.lines)) << "text: " << c.text;
  }
}

TEST(StringListDelimited, SetCommaTextSplitsAtBlanksAndDelimiters) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A blank separates lines as a comma does, but blanks around a comma add no empty line. A comma
  // at either end does add one: "a," gives "a" and "". A closing quote ends its line even with no
  // separator after it, so the text "q" in quotes followed by r gives two lines.
  const std::vector<Case> cases = {
      {"  a ,  b  ", {"a", "b"}},
      {"a b", {"a", "b"}},
      {"a,", {"a", ""}},
      {",a", {"", "a"}},
      {"\"x\"\"y\" , \"z", {"x\"y", "z"}},  // an unclosed quote runs to the end
      {"\"q\"r", {"q", "r"}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_THAT(Lines(list), ElementsAreArray(c.lines)) << "text: " << c.text;
  }
}

TEST(StringListDelimited, OwnDelimiterAndQuote) {
  TStringList list;
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  Fill(list, {"a,b", "it's", "c"});
  // Quoting follows the current settings: "a,b" stays bare because the comma no longer separates,
  // while "it's" contains the quote character and is quoted with it doubled.
  EXPECT_EQ(list.DelimitedText(), "a,b;'it''s';c");
  // CommaText keeps to the comma and the double quote whatever the settings, and leaves them in
  // force: the next call still splits at ";".
  EXPECT_EQ(list.CommaText(), "\"a,b\",it's,c");
  list.SetDelimitedText("x;'y;z'");
  EXPECT_THAT(Lines(list), ElementsAre("x", "y;z"));
}

TEST(StringListSearch, IndexOfIgnoresCaseUnlessCaseSensitive) {
  TStringList list;
  Fill(list, {"Alpha", "beta", "BETA"});
  EXPECT_EQ(list.IndexOf("ALPHA"), 0);
  EXPECT_EQ(list.IndexOf("Beta"), 1);
  EXPECT_EQ(list.IndexOf("gamma"), -1);
  // With case ignored, "beta" at index 1 would be the first match for "BETA". An exact search
  // passes over it and finds index 2.
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("ALPHA"), -1);
  EXPECT_EQ(list.IndexOf("BETA"), 2);
  EXPECT_EQ(list.Values("alpha"), "");
}

TEST(StringListSorted, KeepsOrderAndHandlesDuplicates) {
  TStringList list;
  Fill(list, {"pear", "Apple", "fig"});
  // Turning sorting on reorders the lines already present. From then on Add returns the sorted
  // position: "banana" falls between "Apple" and "fig", at index 1.
  list.SetSorted(true);
  EXPECT_THAT(Lines(list), ElementsAre("Apple", "fig", "pear"));
  EXPECT_EQ(list.Add("banana"), 1);
  EXPECT_EQ(list.IndexOf("PEAR"), 3);
  EXPECT_EQ(list.IndexOf("cherry"), -1);

  EXPECT_EQ(list.Duplicates(), dupIgnore);
  // Under dupIgnore, Add returns the index of the equal line already there, and the count stays 4.
  // Equality ignores case here, as in IndexOf.
  EXPECT_EQ(list.Add("FIG"), 2);
  EXPECT_EQ(list.Count(), 4);

  list.SetDuplicates(dupError);
  EXPECT_EQ(test::ErrorMessageOf<EListError>([&] { list.Add("apple"); }),
            "String list does not allow duplicates");
  EXPECT_EQ(list.Count(), 4);

  list.SetDuplicates(dupAccept);
  // An accepted duplicate goes in front of its equals, so "Fig" lands before "fig".
  list.Add("Fig");
  EXPECT_THAT(Lines(list), ElementsAre("Apple", "banana", "Fig", "fig", "pear"));

  int index = -1;
  // On a miss, index receives the place where the line would be inserted: 2 for "cherry", after
  // "Apple" and "banana". On a hit it receives the first of the equal lines.
  EXPECT_FALSE(list.Find("cherry", index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(list.Find("FIG", index));
  EXPECT_EQ(index, 2);
}

TEST(StringListSorted, RefusesPositionalChanges) {
  TStringList list;
  list.SetSorted(true);
  Fill(list, {"b", "a"});
  const std::string kSorted = "Operation not allowed on sorted list";
  // Insert, Put and Move would let the caller break the order, so all three are refused and leave
  // the lines untouched.
  EXPECT_EQ(test::ErrorMessageOf<EListError>([&] { list.Insert(0, "c"); }), kSorted);
  EXPECT_EQ(test::ErrorMessageOf<EListError>([&] { list.Put(0, "c"); }), kSorted);
  EXPECT_EQ(test::ErrorMessageOf<EListError>([&] { list.Move(0, 1); }), kSorted);
  EXPECT_THAT(Lines(list), ElementsAre("a", "b"));
  list.SetValue("k", "v");  // a new name is an Add, which sorts
  EXPECT_THAT(Lines(list), ElementsAre("a", "b", "k=v"));
}

TEST(StringListSorted, CaseSensitivityChangeResorts) {
  TStringList list;
  Fill(list, {"b", "B", "a", "A"});
  list.SetSorted(true);
  EXPECT_THAT(Lines(list), ElementsAre("a", "A", "b", "B"));  // equal lines keep their order
  list.SetCaseSensitive(true);
  // The order now follows byte values, where capitals (from 0x41) precede small letters (from
  // 0x61). The switch must sort again at once, or a search relying on the order could miss lines.
  EXPECT_THAT(Lines(list), ElementsAre("A", "B", "a", "b"));
  EXPECT_EQ(list.IndexOf("a"), 2);
}

TEST(StringListIndex, OutOfRangeRaisesListIndexError) {
  TStringList list;
  TObject object;
  Fill(list, {"a", "b"});
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string message;
  };
  // The message carries the index that was out of range, so Exchange and Move report their second
  // argument, 2, and not the valid 0.
  const std::vector<Case> cases = {
      {"Strings", [&] { list.Strings(2); }, "List index out of bounds (2)"},
      {"Strings negative", [&] { list.Strings(-1); }, "List index out of bounds (-1)"},
      {"Put", [&] { list.Put(2, "x"); }, "List index out of bounds (2)"},
      {"Objects", [&] { list.Objects(5); }, "List index out of bounds (5)"},
      {"PutObject", [&] { list.PutObject(-2, &object); }, "List index out of bounds (-2)"},
      {"Insert", [&] { list.Insert(3, "x"); }, "List index out of bounds (3)"},
      {"Delete", [&] { list.Delete(2); }, "List index out of bounds (2)"},
      {"Exchange", [&] { list.Exchange(0, 2); }, "List index out of bounds (2)"},
      {"Move", [&] { list.Move(0, 2); }, "List index out of bounds (2)"},
      {"Names", [&] { list.Names(7); }, "List index out of bounds (7)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test::ErrorMessageOf<EListError>(c.call), c.message) << c.what;
  EXPECT_THAT(Lines(list), ElementsAre("a", "b"));
  list.Insert(2, "c");  // Count itself is a valid insertion point
  EXPECT_THAT(Lines(list), ElementsAre("a", "b", "c"));
}

TEST(StringListEdit, MoveExchangeAndPutCarryObjects) {
  // Declared before the list, so they are destroyed after it and its pointers stay valid for its
  // whole life.
  TObject a, b, c;
  TStringList list;
  list.AddObject("a", &a);
  list.AddObject("b", &b);
  list.AddObject("c", &c);
  // The target is the index in the resulting list: "a" is taken out and ends up at 2, giving b, c,
  // a. Its object travels with it.
  list.Move(0, 2);
  EXPECT_THAT(Lines(list), ElementsAre("b", "c", "a"));
  EXPECT_EQ(list.Objects(2), &a);
  list.Move(2, 0);
  EXPECT_THAT(Lines(list), ElementsAre("a", "b", "c"));
  EXPECT_EQ(list.Objects(0), &a);
  list.Exchange(0, 2);
  EXPECT_THAT(Lines(list), ElementsAre("c", "b", "a"));
  EXPECT_EQ(list.Objects(0), &c);
  EXPECT_EQ(list.Objects(2), &a);
  // Put replaces the text alone; the object at that index stays attached.
  list.Put(1, "B");
  EXPECT_EQ(list.Objects(1), &b);
  list.Delete(0);
  EXPECT_EQ(list.Objects(0), &b);
  EXPECT_EQ(list.Add("d"), 2);
  EXPECT_EQ(list.Objects(2), nullptr);
}

// Records every notification of a list.
class StringListNotifications : public ::testing::Test {
 protected:
  // The count in each entry shows the timing: "changing" is logged with the count before the
  // change, "change" with the count after it.
  void SetUp() override {
    list_.SetOnChanging(
        [this](TStrings& s) { events_.push_back("changing " + std::to_string(s.Count())); });
    list_.SetOnChange(
        [this](TStrings& s) { events_.push_back("change " + std::to_string(s.Count())); });
  }

  TStringList list_;
  std::vector<std::string> events_;
};

// Put leaves the count at 1 on both sides, so its pair reads "changing 1", "change 1".
TEST_F(StringListNotifications, EachChangeNotifiesBeforeAndAfter) {
  list_.Add("a");
  list_.Put(0, "b");
  list_.Delete(0);
  list_.Clear();  // already empty: no change
  EXPECT_THAT(events_, ElementsAre("changing 0", "change 1", "changing 1", "change 1", "changing 1",
                                   "change 0"));
}

// Groups nest. The inner EndUpdate stays silent, and the outermost one reports the three additions
// as a single change.
TEST_F(StringListNotifications, UpdateGroupNotifiesOnce) {
  list_.BeginUpdate();
  list_.Add("a");
  list_.BeginUpdate();
  list_.Add("b");
  list_.EndUpdate();
  list_.Add("c");
  EXPECT_THAT(events_, ElementsAre("changing 0"));
  list_.EndUpdate();
  EXPECT_THAT(events_, ElementsAre("changing 0", "change 3"));

  events_.clear();
  // These calls touch several lines but notify as one group each. The counts run 3 to 4, 4 to 2,
  // then 2 to 5 when AddStrings appends.
  list_.SetText("x\ny\nz\nw");
  list_.SetCommaText("p,q");
  TStringList other;
  Fill(other, {"1", "2", "3"});
  list_.AddStrings(other);
  EXPECT_THAT(events_, ElementsAre("changing 3", "change 4", "changing 4", "change 2", "changing 2",
                                   "change 5"));
}

TEST_F(StringListNotifications, ThrowingHandlerStopsTheChange) {
  list_.SetOnChanging([](TStrings&) { throw EInvalidOperation("refused"); });
  // The handler runs before the line is stored, so its exception acts as a veto and the list stays
  // empty.
  EXPECT_THROW(list_.Add("a"), EInvalidOperation);
  EXPECT_EQ(list_.Count(), 0);
  list_.SetOnChanging({});
  list_.SetOnChange([](TStrings&) { throw EInvalidOperation("late"); });
  EXPECT_THROW(list_.SetText("a\nb"), EInvalidOperation);  // raised by the closing EndUpdate
  list_.SetOnChange({});
  list_.Add("c");  // the group was closed despite the exception
  EXPECT_THAT(Lines(list_), ElementsAre("a", "b", "c"));
}

TEST(StringListCopy, AssignAddStringsAndEquals) {
  TObject marker;
  TStringList source;
  source.AddObject("one", &marker);
  source.Add("two");
  source.SetDelimiter(';');

  TStringList copy;
  Fill(copy, {"old"});
  copy.Assign(&source);
  EXPECT_THAT(Lines(copy), ElementsAre("one", "two"));
  EXPECT_EQ(copy.Objects(0), &marker);
  EXPECT_EQ(copy.Delimiter(), ';');
  EXPECT_TRUE(copy.Equals(source));

  copy.PutObject(0, nullptr);
  EXPECT_TRUE(copy.Equals(source));  // objects do not count
  copy.Put(0, "ONE");
  EXPECT_FALSE(copy.Equals(source));  // exact bytes

  // The source grows while it is being read, so the copy must stop at the original count of 2. A
  // loop that tested the current count would never end.
  copy.AddStrings(copy);
  EXPECT_THAT(Lines(copy), ElementsAre("ONE", "two", "ONE", "two"));
  EXPECT_FALSE(copy.Equals(source));

  TPersistent plain;
  try {
    // The message names both classes, the source first and the target second.
    copy.Assign(&plain);
    FAIL() << "assigning a TPersistent should fail";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TStringList");
  }
}

TEST(StringListClass, MetaclassNamesTheUnitAndParent) {
  TStringList list;
  EXPECT_EQ(list.ClassName(), "TStringList");
  EXPECT_EQ(TStringList::StaticClass().UnitName(), "Classes");
  EXPECT_EQ(TStringList::StaticClass().ClassParent(), &TStrings::StaticClass());
  EXPECT_EQ(TStrings::StaticClass().ClassParent(), &TPersistent::StaticClass());
  EXPECT_TRUE(list.InheritsFrom(TPersistent::StaticClass()));
}

// A component that publishes a string list, for streaming it as a sub-object.
class TLinesHolder : public TComponent {
  QS_CLASS(TLinesHolder)
 public:
  using TComponent::TComponent;
  // The holder keeps ownership. Its list exists from construction, so streaming can fill it in
  // place.
  TStringList* Lines() const { return lines_.get(); }

 private:
  std::unique_ptr<TStringList> lines_ = std::make_unique<TStringList>();
};

// The class information is built on the first call and then shared. The property is published
// through its getter alone, and its name becomes the prefix in "Lines.Strings".
const TClassInfo& TLinesHolder::StaticClass() {
  static const TClass<TLinesHolder> info(
      "TLinesHolder", "StringListTest", &TComponent::StaticClass(),
      [](TPropertyTable<TLinesHolder>& p) { p.Object("Lines", &TLinesHolder::Lines); });
  return info;
}

// Returns a copy of the bytes, because the stream ends with this function.
std::string Write(TLinesHolder& holder) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteRootComponent(&holder);
  return std::string(stream.View());
}

TEST(StringListStreaming, StringsRoundTripThroughTheComponentFormat) {
  auto source = MakeOwnerless<TLinesHolder>();
  // At 300 characters the line exceeds what a one-byte length can hold (255), so the format's
  // longer string form is covered too.
  std::string longLine(300, 'x');
  Fill(*source->Lines(), {"first", "", "a=b", longLine});
  std::string bytes = Write(*source);
  EXPECT_NE(bytes.find("Lines.Strings"), std::string::npos);

  auto target = MakeOwnerless<TLinesHolder>();
  // Reading must replace these lines, not append to them.
  Fill(*target->Lines(), {"stale", "lines"});
  TStringStream stream(bytes);
  TReader reader(stream);
  reader.ReadRootComponent(target.get());
  EXPECT_THAT(Lines(*target->Lines()), ElementsAre("first", "", "a=b", longLine));
}

TEST(StringListStreaming, EmptyListWritesNoStrings) {
  auto holder = MakeOwnerless<TLinesHolder>();
  // The search is for "Strings" because "Lines" also occurs in the class name TLinesHolder.
  EXPECT_EQ(Write(*holder).find("Strings"), std::string::npos);
}

}  // namespace
}  // namespace qs
