#include <strings.h>

#include "platform/rtl/Unicode.h"
#include "platform/script/vbscript/Messages.h"
#include "platform/script/vbscript/VBBuiltinArgs.h"

namespace qs::vbscript {

const VBBuiltin* FindBuiltin(std::string_view name) {
  for (auto table :
       {StringBuiltins(), ConversionBuiltins(), MathBuiltins(), DateBuiltins(), FormatBuiltins()}) {
    for (const VBBuiltin& builtin : table) {
      if (builtin.Name.size() == name.size() &&
          strncasecmp(builtin.Name.data(), name.data(), name.size()) == 0)
        return &builtin;
    }
  }
  return nullptr;
}

bool IsMissing(std::span<OleVariant> args, size_t index) {
  return index >= args.size() ||
         (args[index].Type() == vtError && args[index].IntegerPart() == DISP_E_PARAMNOTFOUND);
}

int32_t OptionalLong(std::span<OleVariant> args, size_t index, int32_t fallback) {
  return IsMissing(args, index) ? fallback : ToVBLong(args[index]);
}

bool AnyNull(std::span<OleVariant> args, size_t count) {
  for (size_t i = 0; i < count && i < args.size(); ++i) {
    args[i] = DefaultValue(args[i]);
    if (args[i].IsNull()) return true;
  }
  return false;
}

std::u16string WideText(const OleVariant& value) {
  return Utf8ToUtf16(ToVBString(value));
}

OleVariant FromWide(std::u16string_view text) {
  return OleVariant(Utf16ToUtf8(text));
}

bool IsTextCompare(std::span<OleVariant> args, size_t index) {
  int32_t compare = OptionalLong(args, index, 0);
  if (compare != 0 && compare != 1) RaiseRuntime(msg::vbscript::kInvalidCall);
  return compare == 1;
}

char16_t FoldCase(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

char16_t UpperCase(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  return c;
}

std::u16string Folded(std::u16string text) {
  for (char16_t& c : text) c = FoldCase(c);
  return text;
}

}  // namespace qs::vbscript
