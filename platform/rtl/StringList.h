// TStrings, the abstract list of strings with an object per line, and TStringList, the list
// that stores them.
//
//   TStringList values;
//   values.SetText("Name=Upload\r\nTimeout=20\r\n");
//   values.Values("name");            // "Upload": names match case-insensitively
//   values.SetValue("Timeout", "");   // an empty value deletes the line
//   values.CommaText();               // "Name=Upload"
//
// Lines of the form name "=" value hold named values: the name is the text before the first
// "=", the value the text after it; a line without "=" has no name. Indices run from 0; an
// index out of range raises EListError "List index out of bounds (%d)". Objects are not owned.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Object.h"

namespace qs {

class TReader;
class TWriter;

class TStrings : public TPersistent {
  QS_CLASS(TStrings)
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  // The number of lines.
  virtual int Count() const = 0;
  // The line at the index; the reference lasts until the list changes.
  virtual const std::string& Strings(int index) const = 0;
  // Replaces the line at the index, keeping its object.
  virtual void Put(int index, std::string s) = 0;
  // The object of the line at the index (nullptr when none was given).
  virtual TObject* Objects(int index) const = 0;
  // Replaces the object of the line at the index.
  virtual void PutObject(int index, TObject* object) = 0;
  // Appends the line (or places it in order); returns its index.
  int Add(std::string s) { return AddObject(std::move(s), nullptr); }
  // Appends the line with its object; returns its index.
  virtual int AddObject(std::string s, TObject* object) = 0;
  // Inserts the line before the index; index Count() appends.
  void Insert(int index, std::string s) { InsertObject(index, std::move(s), nullptr); }
  // Inserts the line with its object before the index.
  virtual void InsertObject(int index, std::string s, TObject* object) = 0;
  // Removes the line at the index.
  virtual void Delete(int index) = 0;
  // Removes every line.
  virtual void Clear() = 0;
  // Moves the line at curIndex so that it ends up at newIndex.
  virtual void Move(int curIndex, int newIndex) = 0;
  // Swaps two lines with their objects.
  virtual void Exchange(int index1, int index2) = 0;

  // The index of the first line equal to s (by CompareStrings), or -1.
  virtual int IndexOf(std::string_view s) const;
  // The index of the first line whose name matches (by CompareStrings), or -1.
  virtual int IndexOfName(std::string_view name) const;
  // The name of the line at the index; "" when it has no "=".
  std::string Names(int index) const;
  // The text after the first "=" of the line at the index; "" when it has no "=".
  std::string ValueFromIndex(int index) const;
  // The value of the first line with that name; "" when there is none.
  std::string Values(std::string_view name) const;
  // Sets the value of the first line with that name to `name=value` (through Put, which a
  // sorted list refuses), appending a line for a new name; an empty value deletes the line.
  void SetValue(std::string_view name, std::string_view value);

  // Every line followed by CR LF.
  std::string Text() const;
  // Replaces the lines by the text split at CR LF, CR or LF; a final break adds no empty line.
  void SetText(std::string_view text);
  // The lines joined with ",", quoted with '"' where needed.
  std::string CommaText() const;
  // Replaces the lines by the items of a comma-separated text.
  void SetCommaText(std::string_view text);
  // The lines joined with Delimiter(); a line with a blank, a control character, the delimiter
  // or the quote character is put in QuoteChar() with inner quote characters doubled. A
  // single empty line gives two quote characters.
  std::string DelimitedText() const;
  // Replaces the lines by the items of the text: quoted items, or runs of characters up to a
  // blank or the delimiter; blanks between items are skipped, a final delimiter adds "".
  void SetDelimitedText(std::string_view text);
  char Delimiter() const { return delimiter_; }
  void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
  char QuoteChar() const { return quoteChar_; }
  void SetQuoteChar(char quoteChar) { quoteChar_ = quoteChar; }

  // Appends every line of the source with its object.
  void AddStrings(const TStrings& source);
  // From a TStrings: replaces the lines and objects, delimiter and quote character by the
  // source's; otherwise as TPersistent.
  void Assign(const TPersistent* source) override;
  // True when both have the same lines in the same order (exact bytes; objects ignored).
  bool Equals(const TStrings& other) const;

  // Groups changes: change notifications are held back until the matching EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  // Streams the lines as the defined property "Strings", written only when there are lines.
  void DefineProperties(TFiler& filer) override;

 protected:
  // Orders two lines for searching and sorting; case-insensitive here.
  virtual int CompareStrings(std::string_view a, std::string_view b) const;
  // Called when the first BeginUpdate starts a group (true) and the last EndUpdate ends it.
  virtual void SetUpdateState(bool updating);
  int UpdateCount() const { return updateCount_; }

 private:
  std::string JoinDelimited(char delimiter, char quoteChar) const;
  void SplitDelimited(std::string_view text, char delimiter, char quoteChar);
  void ReadData(TReader& reader);
  void WriteData(TWriter& writer) const;

  int updateCount_ = 0;
  char delimiter_ = ',';
  char quoteChar_ = '"';
};

// What a sorted string list does when a line equal to an existing one is added.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// Called with the list before (OnChanging) and after (OnChange) each change.
using TStringsNotify = std::function<void(TStrings&)>;

class TStringList : public TStrings {
  QS_CLASS(TStringList)
 public:
  TStringList() = default;

  int Count() const override { return static_cast<int>(items_.size()); }
  const std::string& Strings(int index) const override;
  // Raises EListError "Operation not allowed on sorted list" on a sorted list.
  void Put(int index, std::string s) override;
  TObject* Objects(int index) const override;
  void PutObject(int index, TObject* object) override;
  // On a sorted list: inserts in order, or by Duplicates() returns the index of the equal line
  // (dupIgnore) or raises EListError "String list does not allow duplicates" (dupError).
  int AddObject(std::string s, TObject* object) override;
  // Raises EListError "Operation not allowed on sorted list" on a sorted list.
  void InsertObject(int index, std::string s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  // Raises EListError "Operation not allowed on sorted list" on a sorted list.
  void Move(int curIndex, int newIndex) override;
  void Exchange(int index1, int index2) override;
  // On a sorted list a binary search.
  int IndexOf(std::string_view s) const override;

  // Binary search of a sorted list: true when s is there; index is its first position, or the
  // position where it would be inserted.
  bool Find(std::string_view s, int& index) const;
  // Sorts the lines by CompareStrings (equal lines keep their order).
  void Sort();
  bool Sorted() const { return sorted_; }
  // Turning it on sorts the lines; from then on lines are kept in order.
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  // False (the default): IndexOf, names, Find and Sort ignore ASCII case.
  bool CaseSensitive() const { return caseSensitive_; }
  // Changing it re-sorts a sorted list.
  void SetCaseSensitive(bool caseSensitive);

  const TStringsNotify& OnChange() const { return onChange_; }
  void SetOnChange(TStringsNotify handler) { onChange_ = std::move(handler); }
  const TStringsNotify& OnChanging() const { return onChanging_; }
  void SetOnChanging(TStringsNotify handler) { onChanging_ = std::move(handler); }

 protected:
  int CompareStrings(std::string_view a, std::string_view b) const override;
  void SetUpdateState(bool updating) override;

 private:
  struct Item {
    std::string text;
    TObject* object = nullptr;
  };

  void CheckIndex(int index) const;
  void CheckNotSorted() const;
  void InsertItem(int index, std::string s, TObject* object);
  void Changing();
  void Changed();

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
  TStringsNotify onChange_;
  TStringsNotify onChanging_;
};

}  // namespace qs
