// Test helper: the message of the exception of class E that a call raises.
#pragma once

#include <string>

namespace qs::test {

// Runs the call; returns the message of the E it raises, or "no <what>" when it raises none.
template <class E, class F>
std::string ErrorMessageOf(F&& call, const char* what = "error") {
  try {
    call();
  } catch (const E& e) {
    return e.Message();
  }
  return std::string("no ") + what;
}

}  // namespace qs::test
