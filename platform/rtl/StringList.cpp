/*
 * Implements a list of strings in two layers. The base class builds searching, name=value access,
 * splitting and joining of text, copying and streaming on a few virtual operations, and the
 * derived class supplies these over a vector of text and object pairs. Operations that replace or
 * append many lines run inside a counted update group, so listeners hear of one change and not one
 * per line. Comparisons go through the virtual CompareStrings, so a single override settles case
 * handling for lookup, names and sorting. A sorted list relies on its vector staying ordered,
 * since it is searched by halving.
 */
#include "platform/rtl/StringList.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"

namespace qs {
namespace {

// Runs the work as one update group. Not a destructor-based guard: EndUpdate raises the change
// notification, and a handler that throws must reach the caller.
template <class Work>
void AsOneUpdate(TStrings& list, Work work) {
  list.BeginUpdate();
  try {
    work();
  } catch (...) {
    // The group is closed on failure too; otherwise the count would stay above zero and the list
    // would never notify again. Lines changed before the exception stay changed.
    list.EndUpdate();
    throw;
  }
  list.EndUpdate();
}

// Reads a quoted item starting at the opening quote at pos, leaving pos after the closing
// quote; an unclosed item runs to the end of the text.
std::string ExtractQuoted(std::string_view text, size_t& pos, char quoteChar) {
  std::string item;
  ++pos;
  while (pos < text.size()) {
    if (text[pos] != quoteChar) {
      // A doubled quote stands for one quote character and a lone one closes the item: "a""b" in
      // double quotes yields a"b.
      item += text[pos++];
    } else if (pos + 1 < text.size() && text[pos + 1] == quoteChar) {
      item += quoteChar;
      pos += 2;
    } else {
      ++pos;
      break;
    }
  }
  return item;
}

}  // namespace

const TClassInfo& TStrings::StaticClass() {
  static const TClass<TStrings> info("TStrings", "Classes", &TPersistent::StaticClass());
  return info;
}

int TStrings::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Strings(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    std::string_view line = Strings(i);
    size_t separator = line.find('=');
    // A line without "=" is passed over even when its whole text equals the name.
    if (separator != std::string_view::npos && CompareStrings(line.substr(0, separator), name) == 0)
      return i;
  }
  return -1;
}

std::string TStrings::Names(int index) const {
  const std::string& line = Strings(index);
  size_t separator = line.find('=');
  return separator == std::string::npos ? std::string() : line.substr(0, separator);
}

std::string TStrings::ValueFromIndex(int index) const {
  const std::string& line = Strings(index);
  size_t separator = line.find('=');
  return separator == std::string::npos ? std::string() : line.substr(separator + 1);
}

std::string TStrings::Values(std::string_view name) const {
  int index = IndexOfName(name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValue(std::string_view name, std::string_view value) {
  int index = IndexOfName(name);
  if (value.empty()) {
    // Clearing a name that isn't there changes nothing.
    if (index >= 0) Delete(index);
    return;
  }
  std::string line = std::string(name) + "=" + std::string(value);
  if (index < 0) {
    Add(std::move(line));
  } else {
    // The line is rebuilt with the name as the caller spelled it: setting "name" to 5 on "Name=3"
    // gives "name=5" when case is ignored.
    Put(index, std::move(line));
  }
}

std::string TStrings::Text() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    text += Strings(i);
    text += "\r\n";
  }
  return text;
}

void TStrings::SetText(std::string_view text) {
  AsOneUpdate(*this, [&] {
    Clear();
    size_t start = 0;
    while (start < text.size()) {
      // A plain scan: find_first_of looks each character up in the set with a call.
      size_t end = start;
      while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
      // The last line has no break after it. A text that ends in a break never gets here, because
      // start then equals the size and the loop stops, so "a\n" gives one line.
      if (end == text.size()) {
        Add(std::string(text.substr(start)));
        break;
      }
      Add(std::string(text.substr(start, end - start)));
      // CR LF counts as one break, while a lone CR or LF is a break of its own: "a\r\n\nb" gives
      // "a", "" and "b".
      bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
      start = end + (crlf ? 2 : 1);
    }
  });
}

std::string TStrings::CommaText() const {
  return JoinDelimited(',', '"');
}

void TStrings::SetCommaText(std::string_view text) {
  SplitDelimited(text, ',', '"');
}

std::string TStrings::DelimitedText() const {
  return JoinDelimited(delimiter_, quoteChar_);
}

void TStrings::SetDelimitedText(std::string_view text) {
  SplitDelimited(text, delimiter_, quoteChar_);
}

std::string TStrings::JoinDelimited(char delimiter, char quoteChar) const {
  // Without the quotes a single empty line would read back as no line at all.
  if (Count() == 1 && Strings(0).empty()) return std::string(2, quoteChar);
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    const std::string& line = Strings(i);
    if (i > 0) text += delimiter;
    bool needsQuotes = std::any_of(line.begin(), line.end(), [&](char c) {
      return IsBlank(c) || c == delimiter || c == quoteChar;
    });
    text += needsQuotes ? QuotedStr(line, quoteChar) : line;
  }
  return text;
}

void TStrings::SplitDelimited(std::string_view text, char delimiter, char quoteChar) {
  AsOneUpdate(*this, [&] {
    Clear();
    size_t pos = 0;
    auto skipBlanks = [&] {
      while (pos < text.size() && IsBlank(text[pos])) ++pos;
    };
    skipBlanks();
    while (pos < text.size()) {
      if (text[pos] == quoteChar) {
        Add(ExtractQuoted(text, pos, quoteChar));
      } else {
        size_t start = pos;
        while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != delimiter) ++pos;
        // The run may be empty when two delimiters meet: "a,,b" gives "a", "" and "b".
        Add(std::string(text.substr(start, pos - start)));
      }
      skipBlanks();
      if (pos < text.size() && text[pos] == delimiter) {
        // The loop ends once the text is used up, so the empty item after a final delimiter has to
        // be added here: "a, b," gives "a", "b" and "".
        if (pos + 1 == text.size()) Add(std::string());
        ++pos;
        skipBlanks();
      }
    }
  });
}

void TStrings::AddStrings(const TStrings& source) {
  AsOneUpdate(*this, [&] {
    int count = source.Count();  // fixed first, so adding a list to itself ends
    // AddObject takes its string by value, so the line is copied before the insertion can move the
    // storage the reference points into, which matters when the source is this list.
    for (int i = 0; i < count; ++i) AddObject(source.Strings(i), source.Objects(i));
  });
}

void TStrings::Assign(const TPersistent* source) {
  const auto* strings = dynamic_cast<const TStrings*>(source);
  if (strings == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Without this test the Clear below would empty the source as well.
  if (strings == this) return;
  AsOneUpdate(*this, [&] {
    Clear();
    delimiter_ = strings->delimiter_;
    quoteChar_ = strings->quoteChar_;
    // Opens a nested group, which stays silent because the outer one is still open. Each line goes
    // through AddObject, so a sorted target places lines in its own order and applies its own
    // duplicate rule.
    AddStrings(*strings);
  });
}

bool TStrings::Equals(const TStrings& other) const {
  if (Count() != other.Count()) return false;
  // Compares bytes and not by CompareStrings, so "A" and "a" differ here even in a list that
  // ignores case.
  for (int i = 0; i < Count(); ++i)
    if (Strings(i) != other.Strings(i)) return false;
  return true;
}

void TStrings::BeginUpdate() {
  // The hook runs while the count is still zero; TStringList's Changing stays silent at any other
  // count.
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

void TStrings::EndUpdate() {
  Assert(updateCount_ > 0, "EndUpdate without BeginUpdate");
  // The count drops before the hook runs, so that Changed sees zero and notifies.
  if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::DefineProperties(TFiler& filer) {
  filer.DefineProperty(
      "Strings", [this](TReader& reader) { ReadData(reader); },
      [this](TWriter& writer) { WriteData(writer); }, Count() > 0);
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const {
  return CompareText(a, b);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::ReadData(TReader& reader) {
  reader.ReadListBegin();
  // The group closes before the list end is read, so a change handler runs while the reader still
  // stands at the end marker. Objects are not streamed.
  AsOneUpdate(*this, [&] {
    Clear();
    while (!reader.EndOfList()) Add(reader.ReadString());
  });
  reader.ReadListEnd();
}

void TStrings::WriteData(TWriter& writer) const {
  writer.WriteListBegin();
  for (int i = 0; i < Count(); ++i) writer.WriteString(Strings(i));
  writer.WriteListEnd();
}

const TClassInfo& TStringList::StaticClass() {
  static const TClass<TStringList> info("TStringList", "Classes", &TStrings::StaticClass());
  return info;
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_[index].text;
}

void TStringList::Put(int index, std::string s) {
  // Both checks come before Changing, so a refused call sends no notification.
  CheckNotSorted();
  CheckIndex(index);
  Changing();
  items_[index].text = std::move(s);
  Changed();
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[index].object;
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  Changing();
  items_[index].object = object;
  Changed();
}

int TStringList::AddObject(std::string s, TObject* object) {
  int index = Count();
  // Find sets index to the insertion point even when it returns false; an unsorted list skips it
  // and keeps Count(), which appends.
  if (sorted_ && Find(s, index)) {
    switch (duplicates_) {
      case dupIgnore:
        // The existing line keeps its own object; the one passed in is dropped and no notification
        // is sent.
        return index;
      case dupError:
        throw EListError(msg::kDuplicateString);
      case dupAccept:
        // Index is the first equal line, so the new one goes in before its equals.
        break;
    }
  }
  InsertItem(index, std::move(s), object);
  return index;
}

void TStringList::InsertObject(int index, std::string s, TObject* object) {
  CheckNotSorted();
  if (index < 0 || index > Count()) ListIndexError(index);
  InsertItem(index, std::move(s), object);
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  // Moving a line onto itself returns before the sorted check, so it is accepted on a sorted list
  // too.
  if (curIndex == newIndex) return;
  CheckNotSorted();
  Changing();
  auto at = [this](int i) { return items_.begin() + i; };
  if (curIndex < newIndex) {
    // Shifts the lines between one place down: moving 0 to 2 in a, b, c, d gives b, c, a, d.
    std::rotate(at(curIndex), at(curIndex + 1), at(newIndex + 1));
  } else {
    // The mirror case shifts them up: moving 3 to 1 in a, b, c, d gives a, d, b, c.
    std::rotate(at(newIndex), at(curIndex), at(curIndex + 1));
  }
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(items_[index1], items_[index2]);
  Changed();
}

int TStringList::IndexOf(std::string_view s) const {
  if (!sorted_) return TStrings::IndexOf(s);
  int index = -1;
  return Find(s, index) ? index : -1;
}

bool TStringList::Find(std::string_view s, int& index) const {
  int low = 0;
  int high = Count();
  // Lines before low are less than s and lines from high on are not, so the search closes in on
  // the first line not less than s. In a, b, b, d, "b" gives 1 and true, while "c" gives 3 and
  // false.
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (CompareStrings(items_[middle].text, s) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  index = low;
  return low < Count() && CompareStrings(items_[low].text, s) == 0;
}

void TStringList::Sort() {
  if (Count() < 2) return;
  Changing();
  std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
    return CompareStrings(a.text, b.text) < 0;
  });
  Changed();
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  // Sorts before the flag is set, so the order Find relies on holds from the start. Turning the
  // flag off leaves the lines as they are.
  if (sorted) Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_) return;
  caseSensitive_ = caseSensitive;
  // The old order may not suit the new comparison: by bytes "B" comes before "a", ignoring case
  // after it.
  if (sorted_) Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? a.compare(b) : CompareText(a, b);
}

// A group notifies at both ends even when nothing in it changed a line.
void TStringList::SetUpdateState(bool updating) {
  if (updating) {
    Changing();
  } else {
    Changed();
  }
}

void TStringList::CheckIndex(int index) const {
  CheckListIndex(index, Count());
}

void TStringList::CheckNotSorted() const {
  if (sorted_) throw EListError(msg::kSortedListError);
}

// Checks neither the index nor the order; callers must have settled both.
void TStringList::InsertItem(int index, std::string s, TObject* object) {
  Changing();
  items_.insert(items_.begin() + index, Item{std::move(s), object});
  Changed();
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && onChanging_) onChanging_(*this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && onChange_) onChange_(*this);
}

}  // namespace qs
