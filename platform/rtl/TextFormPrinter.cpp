/*
 * Turns a binary component stream into its text form. One reader and one growing string are shared
 * by the whole walk, so each value has to be consumed in stream order at the moment its text is
 * appended. After the signature check, components recurse through their properties and then their
 * children, and property values branch by stored type into lists, collections, sets, strings and
 * binary blocks. Damage ends the walk with an exception.
 */
#include "platform/rtl/TextForm.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FilerTypes.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/detail/TextFormCommon.h"

namespace qs {
namespace {

// Characters of a string constant per line before the printer continues it with "+".
constexpr size_t kStringLineLength = 64;
// Bytes of a binary value per printed line.
constexpr size_t kBinaryLineLength = 32;

[[noreturn]] void InvalidImage() {
  throw EReadError(msg::kInvalidImage);
}

// The shortest text that reads back as the same value, always with "." or an exponent so that
// it reads back as a float.
template <class Float>
std::string FloatText(Float value) {
  if (!std::isfinite(value)) InvalidImage();  // the text form has no spelling for these
  char buffer[64];
  // Called without a precision, to_chars picks the shortest round-trip form. It writes no
  // terminating zero, so the string must end at result.ptr.
  std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // 5 comes out as "5" and becomes "5.0", while "1e+20" already has its exponent and stays.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string CurrencyText(int64_t scaled) {
  // Negating as unsigned also works for the smallest int64, whose magnitude 2^63 has no signed
  // counterpart.
  uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : scaled;
  // Adding 10000 keeps the leading zeros of the fraction: 10050 leaves 50, then "10050", then
  // "0050", and the result is "1.005". Trimming stops at one digit, so 20000 gives "2.0".
  std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
  while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
  return (scaled < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

// Lays out what TReader reads. Where TReader would name damage differently (a child position that
// is no integer, a collection item that is no list), the printer checks first and keeps to
// "Invalid stream format".
class TextFormPrinter {
 public:
  explicit TextFormPrinter(TStream& input) : in_(input) {}

  std::string Convert() {
    // Read as bytes rather than through ReadSignature, so that a stream too short for the
    // signature is a read error, as everywhere else.
    char signature[kFilerSignature.size()];
    in_.ReadBuffer(signature, sizeof signature);
    if (std::string_view(signature, sizeof signature) != kFilerSignature) InvalidImage();
    PrintComponent(0);
    out_ += '\n';
    // Moving the text out leaves the printer spent, so Convert is good for one call per object.
    return std::move(out_);
  }

 private:
  // Components and values count towards the same limit. Every recursive path passes through here,
  // so a deeply nested stream is rejected before it can exhaust the stack. An exception skips
  // Leave, which does not matter because the conversion is abandoned then.
  void Enter() {
    if (++depth_ > detail::kTextFormMaxNesting) InvalidImage();
  }
  void Leave() { --depth_; }
  // Breaks the line before new text rather than after it, so the output starts without an empty
  // line and closing brackets can stay on the line of the last element.
  void NewLine(int indent) {
    if (!out_.empty()) out_ += '\n';
    out_.append(indent, ' ');
  }
  void PrintComponent(int indent);
  void PrintProperties(int indent);
  void PrintValue(int indent);
  void PrintList(int indent);
  void PrintCollection(int indent);
  void PrintSet();
  void PrintBinary(std::string_view bytes, int indent);
  void PrintCodes(const std::vector<char32_t>& codes, bool wide, int indent);
  void PrintBytes(std::string_view bytes, int indent);
  void PrintWide(std::string_view utf16le, int indent);

  TReader in_;
  std::string out_;
  int depth_ = 0;
};

// The stream holds flags, optional position, class and name in that order, but the text puts the
// name first, as in "object Button1: TButton [2]". Both strings are therefore read before anything
// is written. Properties end at an empty name, children at an end-of-list mark.
void TextFormPrinter::PrintComponent(int indent) {
  Enter();
  uint8_t flags = in_.ReadPrefixFlags();
  int64_t childPos = 0;
  if (flags & ffChildPos) {
    if (!in_.NextIsInteger()) InvalidImage();
    childPos = in_.ReadInteger();
  }
  std::string className = in_.ReadStr();
  std::string name = in_.ReadStr();
  NewLine(indent);
  // Inline wins when both flags are set.
  out_ += (flags & ffInline) ? "inline " : (flags & ffInherited) ? "inherited " : "object ";
  if (!name.empty()) out_ += name + ": ";
  out_ += className;
  if (flags & ffChildPos) out_ += " [" + std::to_string(childPos) + "]";
  PrintProperties(indent + 2);
  while (!in_.EndOfList()) PrintComponent(indent + 2);
  in_.ReadListEnd();
  NewLine(indent);
  out_ += "end";
  Leave();
}

// Serves components and collection items alike. The empty name that ends the properties is
// consumed here, so the caller continues directly with what follows.
void TextFormPrinter::PrintProperties(int indent) {
  for (std::string name = in_.ReadStr(); !name.empty(); name = in_.ReadStr()) {
    NewLine(indent);
    out_ += name + " = ";
    PrintValue(indent);
  }
}

void TextFormPrinter::PrintValue(int indent) {
  TValueType type = in_.NextValue();  // before Enter: at the end of the input a read error wins
  Enter();
  switch (type) {
    case TValueType::vaNull:
    case TValueType::vaIdent:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
      out_ += in_.ReadIdent();
      break;
    case TValueType::vaList:
      in_.ReadListBegin();
      PrintList(indent);
      break;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
      out_ += std::to_string(in_.ReadInteger());
      break;
    case TValueType::vaExtended:
      out_ += FloatText(in_.ReadFloat());
      break;
    case TValueType::vaSingle:
      // The suffix keeps the stored type visible: 1.5 prints as "1.5" for an extended, "1.5s" for
      // a single, "1.5c" for a Currency and "1.5d" for a date.
      out_ += FloatText(in_.ReadSingle()) + "s";
      break;
    case TValueType::vaCurrency:
      out_ += CurrencyText(in_.ReadCurrency()) + "c";
      break;
    case TValueType::vaDate:
      out_ += FloatText(in_.ReadDate()) + "d";
      break;
    case TValueType::vaString:
      PrintBytes(in_.ReadString(), indent);
      break;
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
      // Both long string types print exactly like a short one, so the text does not show which of
      // the three was stored.
      PrintBytes(in_.ReadRawBytes(), indent);
      break;
    case TValueType::vaWString:
      PrintWide(in_.ReadRawBytes(), indent);
      break;
    case TValueType::vaBinary:
      PrintBinary(in_.ReadRawBytes(), indent);
      break;
    case TValueType::vaSet:
      PrintSet();
      break;
    case TValueType::vaCollection:
      // Takes only the type mark and leaves the items for PrintCollection.
      in_.ReadValue();
      PrintCollection(indent);
      break;
  }
  Leave();
}

void TextFormPrinter::PrintList(int indent) {
  out_ += "(";
  while (!in_.EndOfList()) {
    NewLine(indent + 2);
    PrintValue(indent + 2);
  }
  in_.ReadListEnd();
  out_ += ")";
}

// An item is an optional integer index, a list mark and properties up to an empty name. The index
// must be tested for before the mark is read. An empty collection prints as "<>".
void TextFormPrinter::PrintCollection(int indent) {
  out_ += "<";
  while (!in_.EndOfList()) {
    NewLine(indent + 2);
    out_ += "item";
    if (in_.NextIsInteger()) out_ += " [" + std::to_string(in_.ReadInteger()) + "]";
    if (in_.ReadValue() != TValueType::vaList) InvalidImage();
    PrintProperties(indent + 4);
    NewLine(indent + 2);
    out_ += "end";
  }
  in_.ReadListEnd();
  out_ += ">";
}

void TextFormPrinter::PrintSet() {
  out_ += "[";
  const char* separator = "";
  for (const std::string& name : in_.ReadSet()) {
    out_ += separator + name;
    separator = ", ";
  }
  out_ += "]";
}

void TextFormPrinter::PrintBinary(std::string_view bytes, int indent) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out_ += "{";
  for (size_t i = 0; i < bytes.size(); ++i) {
    // True at byte 0 as well, so the digits start below the brace: 70 bytes give lines of 32, 32
    // and 6. An empty value stays "{}".
    if (i % kBinaryLineLength == 0) NewLine(indent + 2);
    auto byte = static_cast<uint8_t>(bytes[i]);
    out_ += kHex[byte >> 4];
    out_ += kHex[byte & 0x0F];
  }
  out_ += "}";
}

// Printable characters go between quotes, the others as #codes. Long strings continue on the
// next line after "+", never inside a UTF-8 sequence of a byte string.
void TextFormPrinter::PrintCodes(const std::vector<char32_t>& codes, bool wide, int indent) {
  // Without this an empty string would leave nothing after the equals sign.
  if (codes.empty()) out_ += "''";
  bool quoted = false;
  size_t onLine = 0;
  for (char32_t code : codes) {
    // Bytes of the form 10xxxxxx belong to the character before them, so the break waits for the
    // next lead byte and a line may run slightly past the limit. Wide strings arrive as whole code
    // points and need no such delay.
    bool continuation = !wide && (code & 0xC0) == 0x80;
    if (onLine >= kStringLineLength && !continuation) {
      // The quote has to close before "+", and clearing the flag makes the next line open its own.
      if (quoted) out_ += '\'';
      quoted = false;
      out_ += " +";
      NewLine(indent + 2);
      onLine = 0;
    }
    // Byte strings pass bytes from 128 up unchanged, which keeps UTF-8 text readable. Wide strings
    // are limited to ASCII here, because the cast to char below would cut off larger codes.
    bool printable = code >= 32 && (!wide || code < 127);
    // A quote is written at each change between the two forms: A, line feed, B becomes 'A'#10'B'.
    if (printable != quoted) out_ += '\'';
    quoted = printable;
    if (!printable) {
      out_ += '#' + std::to_string(static_cast<uint32_t>(code));
    } else if (code == '\'') {
      out_ += "''";
    } else {
      out_ += static_cast<char>(code);
    }
    // Counts codes, not written characters, so #8364 adds one.
    ++onLine;
  }
  if (quoted) out_ += '\'';
}

void TextFormPrinter::PrintBytes(std::string_view bytes, int indent) {
  std::vector<char32_t> codes(bytes.begin(), bytes.end());
  // Where char is signed, byte 0xE9 widens to 0xFFFFFFE9. The mask brings it back to 0xE9.
  for (char32_t& code : codes) code &= 0xFF;
  PrintCodes(codes, false, indent);
}

void TextFormPrinter::PrintWide(std::string_view utf16le, int indent) {
  std::vector<char32_t> codes;
  auto unit = [&](size_t i) {
    return char32_t{static_cast<uint8_t>(utf16le[2 * i])} |
           char32_t{static_cast<uint8_t>(utf16le[2 * i + 1])} << 8;
  };
  size_t units = utf16le.size() / 2;
  for (size_t i = 0; i < units; ++i) {
    char32_t code = unit(i);
    bool pair = code >= 0xD800 && code <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
                unit(i + 1) <= 0xDFFF;
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, printed as #128512. The increment skips
    // the low half. A surrogate without its partner keeps its own number.
    if (pair) code = 0x10000 + ((code - 0xD800) << 10) + (unit(++i) - 0xDC00);
    codes.push_back(code);
  }
  PrintCodes(codes, true, indent);
}

}  // namespace

void ObjectBinaryToText(TStream& input, TStream& output) {
  // The text is complete before the first write, so damaged input leaves the output untouched.
  std::string text = TextFormPrinter(input).Convert();
  output.WriteBuffer(text);
}

std::string ObjectBinaryToText(std::string_view binary) {
  TPointerStream input(binary.data(), binary.size());
  return TextFormPrinter(input).Convert();
}

}  // namespace qs
