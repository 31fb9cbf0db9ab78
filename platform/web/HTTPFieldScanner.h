// THTTPFieldScanner: walks the fields of a request text one by one, as ExtractHTTPFields cuts
// them, without copying anything.
//
//   THTTPFieldScanner scanner("a=1&&b=2", "&", "");
//   for (size_t pos = 0; auto field = scanner.Next(pos);) Use(*field);   // "a=1", "b=2"
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace qs {

class THTTPFieldScanner {
 public:
  // A text is cut at every byte of separators and at CR, LF and the double quote; bytes of
  // leadingBlanks, CR and LF before a field are skipped and empty fields are dropped.
  THTTPFieldScanner(std::string_view text, std::string_view separators,
                    std::string_view leadingBlanks);

  // The first non-empty field at or after pos, which moves past the field and its separator;
  // nothing (pos at the end) when the text holds no further field.
  std::optional<std::string_view> Next(size_t& pos) const;
  // The text scanned.
  std::string_view Text() const { return text_; }

 private:
  std::string_view text_;
  std::array<bool, 256> separator_{};
  std::array<bool, 256> leading_{};
};

}  // namespace qs
