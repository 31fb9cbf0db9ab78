#include "platform/script/vbscript/Messages.h"
#include "platform/script/vbscript/VBValues.h"

namespace qs::vbscript {

EVBRuntimeError::EVBRuntimeError(int number, std::string description)
    : Exception(std::move(description)), number_(number) {}

int EVBRuntimeError::Number() const {
  return number_;
}

const char* RuntimeErrorDescription(int number) {
  for (const auto& error : msg::vbscript::kRuntimeErrors) {
    if (error.Number == number) return error.Description;
  }
  return msg::vbscript::kUnknownRuntimeError;
}

void RaiseRuntime(int number) {
  throw EVBRuntimeError(number, RuntimeErrorDescription(number));
}

}  // namespace qs::vbscript
