// THTTPFieldList: the fields of a text, as ExtractHTTPFields would list them, kept as places in
// the text and decoded only when a line is read, so a large body costs no second copy.
//
//   THTTPFieldList fields(request.Content(), "&", "");   // the text must outlive the list
//   fields.Values("__FORMNAME");   // scans the fields, decoding one at a time
//   fields.Delete(0);              // changes are kept beside the text, which stays as it is
//
// Memory is a few bytes per 256 fields, the lines changed or added, a handful of decoded lines
// and, for a large text, a bit per 8 of its bytes (at most 8 MiB). The reference Strings() gives
// for a line of the text lasts until the list changes or kRecentLines other lines of the text have
// been read; lines put or added last as in any list.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/StringList.h"
#include "platform/web/FieldNameFilter.h"
#include "platform/web/HTTPFieldScanner.h"

namespace qs {

class THTTPFieldList : public TStrings {
  QS_CLASS(THTTPFieldList)
 public:
  // How many decoded lines of the text are kept at once.
  static constexpr size_t kRecentLines = 8;
  // From this size of the text on, the names of its fields are noted.
  static constexpr size_t kFilteredText = size_t{1} << 20;

  // The fields of the text cut as by ExtractHTTPFields (URL-decoded when decode is set); finds
  // them once, in time linear in the text.
  THTTPFieldList(std::string_view text, std::string_view separators, std::string_view leadingBlanks,
                 bool decode = true);

  int Count() const override { return count_; }
  // As for any list, but decodes no more of a field of the text than the length of the name, so
  // that looking up a name in a large body costs no copy of it; names compare as CompareText.
  // In a text of kFilteredText bytes or more the names of the fields are noted as they are
  // first cut, so that lookups scan only for names that may be there.
  int IndexOfName(std::string_view name) const override;
  const std::string& Strings(int index) const override;
  void Put(int index, std::string s) override;
  TObject* Objects(int index) const override;
  void PutObject(int index, TObject* object) override;
  int AddObject(std::string s, TObject* object) override;
  void InsertObject(int index, std::string s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  void Move(int curIndex, int newIndex) override;
  void Exchange(int index1, int index2) override;

 private:
  // A run of consecutive fields of the text (by their number in it), or one line of its own.
  struct Segment {
    size_t firstField = 0;
    size_t fieldCount = 0;  // 0 for a line of its own
    std::string text;
    TObject* object = nullptr;
    size_t Lines() const { return fieldCount == 0 ? 1 : fieldCount; }
  };
  // A decoded field of the text.
  struct Recent {
    size_t field = static_cast<size_t>(-1);
    std::string text;
  };
  // Where a line lies: its segment and its offset in it.
  struct Place {
    size_t segment;
    size_t offset;
  };

  Place Locate(int index) const;
  // Splits the segments so that the line at the index starts one (index Count() is the end);
  // returns that segment's position.
  size_t SplitAt(int index);
  // The field of the text by its number, found from the nearest mark or the last one found.
  std::string_view Field(size_t field) const;
  // Whether the field, as a line, has that name.
  bool FieldHasName(std::string_view field, std::string_view name) const;
  // Replaces the line by a line of its own with that text and object.
  void Own(int index, std::string s, TObject* object);
  // Forgets the segment Locate found last, after the segments changed.
  void Changed();

  THTTPFieldScanner scanner_;
  bool decode_;
  std::vector<size_t> marks_;  // the scan position of every 256th field
  std::vector<Segment> segments_;
  int count_ = 0;
  mutable size_t lastSegment_ = 0;           // the segment Locate found last
  mutable size_t lastStart_ = 0;             // and the index of its first line
  mutable size_t cursorField_ = 0;           // the next field Field() would reach by scanning on
  mutable size_t cursorPos_ = 0;             // and the scan position it lies at
  std::unique_ptr<TFieldNameFilter> names_;  // of a large text
  mutable std::array<Recent, kRecentLines> recent_;
  mutable size_t nextRecent_ = 0;
};

}  // namespace qs
