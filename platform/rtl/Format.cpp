/*
 * Turns a format text and its arguments into one string in a single pass from left to right. Run
 * copies literal text up to each percent sign, then Placeholder parses index, width and precision,
 * takes the argument and pads its text onto out_. Two cursors carry the state between the methods:
 * pos_ only moves forward through the format text, while next_ picks the argument and may jump
 * either way. A mismatch ends in Fail, whose exception discards the output built so far.
 */
#include "platform/rtl/Format.h"

#include <cstdio>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"

namespace qs {
namespace {

class Formatter {
 public:
  // Holds views of the caller's text and argument array, not copies, so a Formatter must not
  // outlive the call to Format that creates it.
  Formatter(std::string_view format, std::initializer_list<FormatArg> args)
      : format_(format), args_(args) {}

  std::string Run() {
    // Literal text is copied in runs, and texts straight from their arguments: long script
    // texts with a placeholder or two are formatted on every page.
    size_t expected = format_.size();
    for (const FormatArg& arg : args_)
      expected += arg.kind() == FormatArg::Kind::Text ? arg.text().size() : 8;
    out_.reserve(expected);
    while (pos_ < format_.size()) {
      const size_t percent = format_.find('%', pos_);
      if (percent == std::string_view::npos) {
        out_.append(format_.substr(pos_));
        break;
      }
      out_.append(format_.substr(pos_, percent - pos_));
      pos_ = percent + 1;
      // Only a second percent sign directly after the first is literal. A lone one at the end of
      // the text goes on to Placeholder, which fails for want of a kind letter.
      if (pos_ < format_.size() && format_[pos_] == '%') {
        out_ += '%';
        ++pos_;
        continue;
      }
      Placeholder();
    }
    // out_ is a member, so without the move it would be copied; afterwards the Formatter is spent.
    return std::move(out_);
  }

 private:
  [[noreturn]] void Fail() const { throw EConvertError(Format(msg::kInvalidFormat, {format_})); }

  bool AtDigit() const {
    return pos_ < format_.size() && format_[pos_] >= '0' && format_[pos_] <= '9';
  }

  // A number or "*" (the next argument, which must be an integer); -1 when neither stands here.
  int64_t Number() {
    if (pos_ < format_.size() && format_[pos_] == '*') {
      ++pos_;
      const FormatArg& arg = NextArg();
      if (arg.kind() != FormatArg::Kind::Integer) Fail();
      return arg.integer();
    }
    if (!AtDigit()) return -1;
    int64_t n = 0;
    while (AtDigit()) {
      n = n * 10 + (format_[pos_++] - '0');
      // Checked after each digit, so n stays far below the int64_t limit however many digits the
      // text holds.
      if (n > 1'000'000) Fail();
    }
    return n;
  }

  const FormatArg& NextArg() {
    if (next_ >= args_.size()) Fail();
    return args_.begin()[next_++];
  }

  void Placeholder() {
    bool left = false;
    int64_t width = -1;
    int64_t precision = -1;
    int64_t first = Number();
    if (pos_ < format_.size() && format_[pos_] == ':') {
      ++pos_;
      if (first < 0) Fail();
      // An index moves the cursor for good: after "%0:s" a plain "%s" takes argument 1. Any "*"
      // after the colon is served first, so "%0:*d" reads its width from argument 0 and its value
      // from argument 1.
      next_ = static_cast<size_t>(first);
      first = -1;
    }
    if (first >= 0) {
      width = first;
    } else {
      if (pos_ < format_.size() && format_[pos_] == '-') {
        left = true;
        ++pos_;
      }
      width = Number();
    }
    if (pos_ < format_.size() && format_[pos_] == '.') {
      ++pos_;
      precision = Number();
      if (precision < 0) Fail();
    }
    if (pos_ >= format_.size()) Fail();
    char kind = format_[pos_++];
    if (kind >= 'A' && kind <= 'Z') kind = static_cast<char>(kind - 'A' + 'a');
    const FormatArg& arg = NextArg();
    if (kind == 's') {
      if (arg.kind() != FormatArg::Kind::Text) Fail();
      std::string_view t = arg.text();
      // The sign test must come first: the -1 of an absent precision would turn into a huge size_t
      // in the cast.
      if (precision >= 0 && static_cast<size_t>(precision) < t.size()) t = t.substr(0, precision);
      Pad(t, width, left);
      return;
    }
    Pad(Convert(kind, arg, precision), width, left);
  }

  std::string Convert(char kind, const FormatArg& arg, int64_t precision) const {
    switch (kind) {
      case 'd': {
        if (arg.kind() != FormatArg::Kind::Integer) Fail();
        int64_t v = arg.integer();
        // Negating as unsigned also works for the smallest int64_t, whose magnitude no int64_t can
        // hold. The sign is added after the zeros, so -5 with precision 3 gives "-005".
        uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        std::string digits = std::to_string(magnitude);
        if (precision > static_cast<int64_t>(digits.size()))
          digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return v < 0 ? "-" + digits : digits;
      }
      case 'u':
      case 'x': {
        if (arg.kind() != FormatArg::Kind::Integer) Fail();
        uint64_t v = static_cast<uint64_t>(arg.integer());
        // The argument was sign-extended to 64 bits when stored. The mask undoes that for narrow
        // types: an int of -1 prints as FFFFFFFF under x, an int64_t of -1 as sixteen Fs.
        if (!arg.wide()) v &= 0xFFFFFFFFu;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, kind == 'u' ? "%llu" : "%llX",
                      static_cast<unsigned long long>(v));
        std::string digits = buffer;
        if (precision > static_cast<int64_t>(digits.size()))
          digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return digits;
      }
      case 'f':
      case 'e':
      case 'g':
      case 'n':
        if (arg.kind() != FormatArg::Kind::Float) Fail();
        return FloatText(kind, arg.floating(), precision);
      default:
        Fail();
    }
  }

  static std::string FloatText(char kind, double v, int64_t precision) {
    char buffer[400];
    switch (kind) {
      case 'f':
      case 'n': {
        std::snprintf(buffer, sizeof buffer, "%.*f",
                      static_cast<int>(precision < 0 ? 2 : precision), v);
        std::string text = buffer;
        if (kind == 'n') {
          size_t start = text[0] == '-' ? 1 : 0;
          size_t point = text.find('.');
          if (point == std::string::npos) point = text.size();
          // Works leftwards from the decimal point so that earlier positions stay valid after each
          // insert. For "1234567.00" commas go in at 4 and then 1, giving "1,234,567.00"; start
          // keeps a comma from following a minus sign.
          for (size_t i = point; i > start + 3; i -= 3) text.insert(i - 3, ",");
        }
        return text;
      }
      case 'e': {
        // Mantissa with the given number of digits, exponent with sign and at least three digits.
        int digits = static_cast<int>(
            precision < 0 || precision > 18 ? 15 : (precision == 0 ? 1 : precision));
        std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, v);
        std::string text = buffer;
        size_t e = text.find('E');
        std::string exponent = text.substr(e + 2);
        while (exponent.size() < 3) exponent.insert(0, "0");
        return text.substr(0, e + 2) + exponent;
      }
      // Convert passes only f, n, e and g, so this is g. Its precision counts significant digits,
      // not decimals, and 0 is raised to 1.
      default: {
        int digits = static_cast<int>(
            precision < 0 || precision > 18 ? 15 : (precision == 0 ? 1 : precision));
        std::snprintf(buffer, sizeof buffer, "%.*G", digits, v);
        return buffer;
      }
    }
  }

  void Pad(std::string_view text, int64_t width, bool left) {
    // Compared as signed numbers, so an absent width of -1 gives no fill. Text longer than the
    // width is kept whole.
    size_t fill =
        width > static_cast<int64_t>(text.size()) ? static_cast<size_t>(width) - text.size() : 0;
    if (!left) out_.append(fill, ' ');
    out_ += text;
    if (left) out_.append(fill, ' ');
  }

  std::string_view format_;
  std::initializer_list<FormatArg> args_;
  size_t pos_ = 0;
  size_t next_ = 0;
  std::string out_;
};

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return Formatter(format, args).Run();
}

}  // namespace qs
