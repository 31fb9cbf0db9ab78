// Format: the class library's formatting routine.
//
//   Format("Error reading %s%s%s: %s", {"Label1", ".", "Caption", "Invalid property value"});
//   Format("%0:s=%1:u (%1:x)", {"size", 255u});   // "size=255 (FF)"
//
// A placeholder is "%" [index ":"] ["-"] [width] ["." precision] kind; index, width and
// precision may be "*" (taken from the next argument). Kinds: d (signed decimal, precision =
// minimum digits), u (unsigned decimal), x (upper-case hexadecimal, no prefix), s (text,
// precision = maximum characters), f, e, g, n (floats), "%%" gives "%". A placeholder without
// index takes the argument after the previous one. A placeholder that does not fit its argument
// raises EConvertError "Format '%s' invalid or incompatible with argument".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace qs {

// One argument of Format: an integer, a float or a text.
class FormatArg {
 public:
  enum class Kind { Integer, Float, Text };

  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
      FormatArg(T value)  // NOLINT: implicit by design
      : kind_(Kind::Integer), int_(static_cast<int64_t>(value)), wide_(sizeof(T) > 4) {}
  FormatArg(double value) : kind_(Kind::Float), float_(value) {}          // NOLINT
  FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}    // NOLINT
  FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}  // NOLINT
  FormatArg(const char* text) : kind_(Kind::Text), text_(text) {}         // NOLINT

  Kind kind() const { return kind_; }
  int64_t integer() const { return int_; }
  // True for 64-bit integers; "%u" and "%x" treat narrower ones as 32-bit unsigned.
  bool wide() const { return wide_; }
  double floating() const { return float_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_;
  int64_t int_ = 0;
  bool wide_ = false;
  double float_ = 0;
  std::string_view text_;
};

// Formats the text with the arguments by the rules above.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args = {});

}  // namespace qs
