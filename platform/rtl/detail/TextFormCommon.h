// What the two directions of the text form converter must agree on.
#pragma once

namespace qs::detail {

// Far deeper than any design nests; keeps hostile input from exhausting the stack. One limit for
// both directions, so that every text that converts can be printed back.
inline constexpr int kTextFormMaxNesting = 128;

}  // namespace qs::detail
