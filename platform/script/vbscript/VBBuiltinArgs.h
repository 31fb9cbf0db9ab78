// What the built-in functions share: their tables, argument reading and the texts they work on
// (UTF-16 units, as the language counts string positions).
#pragma once

#include <span>
#include <string>

#include "platform/script/vbscript/VBValues.h"

namespace qs::vbscript {

std::span<const VBBuiltin> StringBuiltins();
std::span<const VBBuiltin> ConversionBuiltins();
std::span<const VBBuiltin> MathBuiltins();
std::span<const VBBuiltin> DateBuiltins();
std::span<const VBBuiltin> FormatBuiltins();

// Whether the optional argument at `index` was left out (beyond the arguments given, or the
// error value of a missing argument).
bool IsMissing(std::span<OleVariant> args, size_t index);
// The optional argument as a Long, `fallback` when it was left out.
int32_t OptionalLong(std::span<OleVariant> args, size_t index, int32_t fallback);
// Whether any of the first `count` arguments is Null, after reading objects' default values.
bool AnyNull(std::span<OleVariant> args, size_t count);

// A value's text in UTF-16 units, and back.
std::u16string WideText(const OleVariant& value);
OleVariant FromWide(std::u16string_view text);

// The compare argument: 0 binary, 1 text; anything else raises 5.
bool IsTextCompare(std::span<OleVariant> args, size_t index);
// Letter case folded as text comparison folds it (ASCII and Latin-1 letters).
char16_t FoldCase(char16_t c);
char16_t UpperCase(char16_t c);
std::u16string Folded(std::u16string text);

}  // namespace qs::vbscript
