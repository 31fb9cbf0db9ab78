// Values between automation and JavaScript.
//
//   PushVariant(ctx, OleVariant(12));    // a number
//   OleVariant v = VariantAt(ctx, 0);    // an argument as the member will get it
//
// Both ways: Empty/undefined, Null/null, Boolean, numbers (a JavaScript number that is a whole
// number in the Integer range goes back as Integer, any other as Double), String, Date (local
// date-times, as JavaScript's Date shows them), dispatch objects/their proxies. An array becomes
// a JavaScript array copy, one with more dimensions flattened in row-major order (the last
// index varies fastest); an error value becomes undefined. Other JavaScript values go to
// automation as their string value.
#pragma once

#include "duktape.h"
#include "platform/script/OleVariant.h"

namespace qs::jscript {

void PushVariant(duk_context* ctx, const OleVariant& value);
OleVariant VariantAt(duk_context* ctx, duk_idx_t idx);

// The run's own Date constructor, kept before the program can replace the global one.
void KeepDateConstructor(duk_context* ctx);

}  // namespace qs::jscript
