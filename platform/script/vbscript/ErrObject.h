// VBScript's Err object: the last run-time error that On Error Resume Next passed over.
// Members Number (the default), Description, Source, Clear and Raise(number[, source[,
// description]]).
#pragma once

#include <cstdint>
#include <string>

#include "platform/script/Dispatch.h"
#include "platform/script/OleVariant.h"
#include "platform/script/vbscript/VBValues.h"

namespace qs::vbscript {

// The error Err.Raise raises: with the source the script named.
class ERaisedError : public EVBRuntimeError {
 public:
  ERaisedError(int number, std::string description, std::string source)
      : EVBRuntimeError(number, std::move(description)), source_(std::move(source)) {}
  const std::string& Source() const { return source_; }

 private:
  std::string source_;
};

class ErrObject final : public IDispatch {
 public:
  void Set(int32_t number, std::string source, std::string description) {
    number_ = number;
    source_ = std::move(source);
    description_ = std::move(description);
  }
  void Clear() { Set(0, "", ""); }

  HResult GetIDsOfNames(std::string_view name, DISPID& id) override;
  TMemberKind GetMemberKind(DISPID id) override;
  HResult Invoke(DISPID id, uint16_t flags, std::span<OleVariant> args, OleVariant* result,
                 TExcepInfo* error) override;

 private:
  int32_t number_ = 0;
  std::string source_;
  std::string description_;
};

}  // namespace qs::vbscript
