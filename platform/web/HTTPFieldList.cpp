/*
 * Presents the fields of a text as an editable string list without copying the text. The
 * constructor walks the text once and notes a scan position every 256 fields; the list itself is a
 * sequence of segments, each a run of text fields or one line of its own. Reads go from Locate to
 * the segment and, for a text field, on to Field and a small ring of decoded lines. Edits split
 * runs with SplitAt and put their own lines between them, so field numbers and marks stay valid
 * throughout. Const reads move the cached positions too, so threads sharing a list need a lock
 * even for reading.
 */
#include "platform/web/HTTPFieldList.h"

#include <optional>
#include <utility>

#include "platform/rtl/ListIndex.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/HTTPEncoding.h"

namespace qs {
namespace {

constexpr size_t kFieldsPerMark = 256;
// A decoded line's buffer above this is given back rather than kept for the next line.
constexpr size_t kKeptCapacity = size_t{64} << 10;

}  // namespace

const TClassInfo& THTTPFieldList::StaticClass() {
  static const TClass<THTTPFieldList> info("THTTPFieldList", "HTTPApp", &TStrings::StaticClass());
  return info;
}

THTTPFieldList::THTTPFieldList(std::string_view text, std::string_view separators,
                               std::string_view leadingBlanks, bool decode)
    : scanner_(text, separators, leadingBlanks), decode_(decode) {
  if (text.size() >= kFilteredText)
    names_ = std::make_unique<TFieldNameFilter>(text.size(), decode);
  size_t fields = 0;
  for (size_t pos = 0;;) {
    // A mark must be the position before the scan, from which Next yields this very field again;
    // afterwards pos already lies past it.
    const size_t before = pos;
    const std::optional<std::string_view> field = scanner_.Next(pos);
    if (!field) break;
    if (fields % kFieldsPerMark == 0) marks_.push_back(before);
    if (names_) names_->Add(*field);
    ++fields;
  }
  if (fields > 0) segments_.push_back(Segment{0, fields, {}, nullptr});
  count_ = static_cast<int>(fields);
}

THTTPFieldList::Place THTTPFieldList::Locate(int index) const {
  CheckListIndex(index, count_);
  const size_t line = static_cast<size_t>(index);
  // Reading in ascending order goes on from the segment found last; only an index before it starts
  // over at the front.
  if (line < lastStart_ || lastSegment_ >= segments_.size()) {
    lastSegment_ = 0;
    lastStart_ = 0;
  }
  // With segments of 10, 1 and 5 lines, index 12 moves the start to 10 and then 11, which gives
  // segment 2, offset 1.
  while (line - lastStart_ >= segments_[lastSegment_].Lines())
    lastStart_ += segments_[lastSegment_++].Lines();
  return {lastSegment_, line - lastStart_};
}

// Needed after every change to the segments: Locate trusts the cached start and would otherwise
// return a wrong line.
void THTTPFieldList::Changed() {
  lastSegment_ = 0;
  lastStart_ = 0;
}

size_t THTTPFieldList::SplitAt(int index) {
  if (index == count_) return segments_.size();
  const Place place = Locate(index);
  if (place.offset == 0) return place.segment;
  // Only a run gets this far, since a line of its own has offset 0. Splitting fields 0 to 9 at
  // offset 4 leaves 0 to 3 here and puts 4 to 9 in rest. The run is shortened before the insert,
  // which may move the segments and leave the reference dangling.
  Segment& run = segments_[place.segment];
  Segment rest{run.firstField + place.offset, run.fieldCount - place.offset, {}, nullptr};
  run.fieldCount = place.offset;
  segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(place.segment) + 1,
                   std::move(rest));
  Changed();
  return place.segment + 1;
}

std::string_view THTTPFieldList::Field(size_t field) const {
  // Goes back to a mark when the field lies behind the cursor or at least 256 ahead. With the
  // cursor at 300, field 310 takes 11 scans on from there, while field 299 restarts at mark 256
  // and takes 44.
  if (field < cursorField_ || field - cursorField_ >= kFieldsPerMark) {
    cursorField_ = field - field % kFieldsPerMark;
    cursorPos_ = marks_[field / kFieldsPerMark];
  }
  std::optional<std::string_view> found;
  while (cursorField_ <= field) {
    found = scanner_.Next(cursorPos_);
    ++cursorField_;
  }
  return *found;
}

bool THTTPFieldList::FieldHasName(std::string_view field, std::string_view name) const {
  size_t pos = 0;
  for (size_t matched = 0; pos < field.size(); ++matched) {
    const char c = decode_ ? HTTPDecodeNext(field, pos) : field[pos++];
    // The first "=" after decoding ends the name, even one written "%3D", because the line read
    // through Strings would be split there too. A field without "=" has no name and never matches.
    if (c == '=') return matched == name.size();
    if (matched == name.size() || UpCase(c) != UpCase(name[matched])) return false;
  }
  return false;
}

int THTTPFieldList::IndexOfName(std::string_view name) const {
  // Lines of their own are few and always looked at; deleted fields only cost a scan.
  const bool inText = !names_ || names_->MayHold(name);
  int line = 0;
  for (const Segment& segment : segments_) {
    if (segment.fieldCount == 0) {
      const size_t separator = segment.text.find('=');
      if (separator != std::string::npos &&
          CompareStrings(std::string_view(segment.text).substr(0, separator), name) == 0)
        return line;
    } else if (inText) {
      size_t pos = marks_[segment.firstField / kFieldsPerMark];
      // A run can start between marks: field 300 is reached from the mark of field 256 by skipping
      // 44 fields.
      for (size_t skip = segment.firstField % kFieldsPerMark; skip > 0; --skip) scanner_.Next(pos);
      for (size_t i = 0; i < segment.fieldCount; ++i) {
        if (FieldHasName(*scanner_.Next(pos), name)) return line + static_cast<int>(i);
      }
    }
    line += static_cast<int>(segment.Lines());
  }
  return -1;
}

const std::string& THTTPFieldList::Strings(int index) const {
  const Place place = Locate(index);
  const Segment& segment = segments_[place.segment];
  if (segment.fieldCount == 0) return segment.text;
  const size_t field = segment.firstField + place.offset;
  // Entries go by field number rather than list index, so inserting or deleting lines doesn't make
  // them stale.
  for (const Recent& recent : recent_)
    if (recent.field == field) return recent.text;
  // The slots are overwritten in turn, which is what limits the life of a returned reference.
  Recent& recent = recent_[nextRecent_];
  nextRecent_ = (nextRecent_ + 1) % kRecentLines;
  if (recent.text.capacity() > kKeptCapacity) std::string().swap(recent.text);
  recent.field = field;
  const std::string_view text = Field(field);
  if (decode_) {
    HTTPDecodeInto(text, recent.text);
  } else {
    recent.text.assign(text);
  }
  return recent.text;
}

void THTTPFieldList::Own(int index, std::string s, TObject* object) {
  const size_t segment = SplitAt(index);
  // This second split only adds a segment behind the first, so the position in segment holds, and
  // that segment is now exactly one line.
  SplitAt(index + 1);
  segments_[segment] = Segment{0, 0, std::move(s), object};
  Changed();
}

void THTTPFieldList::Put(int index, std::string s) {
  Own(index, std::move(s), Objects(index));
}

TObject* THTTPFieldList::Objects(int index) const {
  return segments_[Locate(index).segment].object;
}

void THTTPFieldList::PutObject(int index, TObject* object) {
  const Place place = Locate(index);
  if (segments_[place.segment].fieldCount == 0) {
    segments_[place.segment].object = object;
  } else {
    // A run has no room for an object per field, so the line is copied out of the text first.
    Own(index, Strings(index), object);
  }
}

int THTTPFieldList::AddObject(std::string s, TObject* object) {
  InsertObject(count_, std::move(s), object);
  return count_ - 1;
}

void THTTPFieldList::InsertObject(int index, std::string s, TObject* object) {
  if (index < 0 || index > count_) ListIndexError(index);
  const size_t segment = SplitAt(index);
  segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(segment),
                   Segment{0, 0, std::move(s), object});
  ++count_;
  Changed();
}

void THTTPFieldList::Delete(int index) {
  const size_t segment = SplitAt(index);
  SplitAt(index + 1);
  // Only the segment goes; the field stays in the text and keeps its number, so the marks still
  // fit.
  segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(segment));
  --count_;
  Changed();
}

void THTTPFieldList::Clear() {
  segments_.clear();
  count_ = 0;
  Changed();
}

void THTTPFieldList::Move(int curIndex, int newIndex) {
  // Both indexes are checked before anything changes, as the line would already be deleted when
  // the insert refused newIndex. That index counts after the removal: moving 0 to 2 in a, b, c
  // gives b, c, a.
  Locate(curIndex);
  Locate(newIndex);
  if (curIndex == newIndex) return;
  std::string s = Strings(curIndex);
  TObject* object = Objects(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, std::move(s), object);
}

void THTTPFieldList::Exchange(int index1, int index2) {
  // Both lines are copied before the first Own replaces one of them. Own keeps the number of
  // lines, so index2 still names the same line afterwards.
  std::string s1 = Strings(index1);
  TObject* object1 = Objects(index1);
  std::string s2 = Strings(index2);
  TObject* object2 = Objects(index2);
  Own(index1, std::move(s2), object2);
  Own(index2, std::move(s1), object1);
}

}  // namespace qs
