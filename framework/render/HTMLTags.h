// HTML tag classes: the kinds of element the text builder writes.
//
// A tag is a value, never an instance of its own: the builder keeps `const TcxHTMLTag*` and
// compares by identity, so each element has exactly one constant below.
//
//   builder.WriteBeginTag(TcxHTMLTagDiv, true, true);
//   TcxHTMLTagDiv.TagName();  // "div"
#pragma once

#include <string_view>

namespace qs {

// One kind of HTML element; a new element is one more constant like those below.
class TcxHTMLTag {
 public:
  // Defines the element with its lower-case name.
  explicit constexpr TcxHTMLTag(std::string_view tagName) : tagName_(tagName) {}
  // Copies would be distinct tags with the same name; identity is the tag.
  TcxHTMLTag(const TcxHTMLTag&) = delete;
  TcxHTMLTag& operator=(const TcxHTMLTag&) = delete;

  // The element name in lower case, e.g. "div".
  constexpr std::string_view TagName() const { return tagName_; }

 private:
  std::string_view tagName_;
};

inline constexpr TcxHTMLTag TcxHTMLTagA{"a"};                // <a>
inline constexpr TcxHTMLTag TcxHTMLTagBr{"br"};              // <br>
inline constexpr TcxHTMLTag TcxHTMLTagButton{"button"};      // <button>
inline constexpr TcxHTMLTag TcxHTMLTagDiv{"div"};            // <div>
inline constexpr TcxHTMLTag TcxHTMLTagFont{"font"};          // <font>
inline constexpr TcxHTMLTag TcxHTMLTagForm{"form"};          // <form>
inline constexpr TcxHTMLTag TcxHTMLTagImg{"img"};            // <img>
inline constexpr TcxHTMLTag TcxHTMLTagInput{"input"};        // <input>
inline constexpr TcxHTMLTag TcxHTMLTagLayer{"layer"};        // <layer> (Netscape 4)
inline constexpr TcxHTMLTag TcxHTMLTagNobr{"nobr"};          // <nobr>
inline constexpr TcxHTMLTag TcxHTMLTagOption{"option"};      // <option>
inline constexpr TcxHTMLTag TcxHTMLTagScript{"script"};      // <script>
inline constexpr TcxHTMLTag TcxHTMLTagSelect{"select"};      // <select>
inline constexpr TcxHTMLTag TcxHTMLTagSpan{"span"};          // <span>
inline constexpr TcxHTMLTag TcxHTMLTagStyle{"style"};        // <style>
inline constexpr TcxHTMLTag TcxHTMLTagTable{"table"};        // <table>
inline constexpr TcxHTMLTag TcxHTMLTagTd{"td"};              // <td>
inline constexpr TcxHTMLTag TcxHTMLTagTextarea{"textarea"};  // <textarea>
inline constexpr TcxHTMLTag TcxHTMLTagTr{"tr"};              // <tr>

}  // namespace qs
