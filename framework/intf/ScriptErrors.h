// The errors of a server-side script run and the exception that carries them to the error
// page of the application services.
//
//   std::vector<TcxWebScriptError> errors;
//   errors.emplace_back(0, 5, 0x1391, "'foo' is undefined", "", 3, "JScript runtime error",
//                       "foo();");
//   throw EcxScriptError(std::move(errors), output);   // message: the first description
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace qs {

// One script error in template terms: lines and positions count from 1.
class TcxWebScriptError {
 public:
  TcxWebScriptError(int sourceOffset, int position, uint16_t code, std::string description,
                    std::string sourceName, int line, std::string title, std::string lineText)
      : sourceOffset_(sourceOffset),
        position_(position),
        code_(code),
        description_(std::move(description)),
        sourceName_(std::move(sourceName)),
        line_(line),
        title_(std::move(title)),
        lineText_(std::move(lineText)) {}

  // The offset of the error in the source text.
  int GetSourceOffset() const { return sourceOffset_; }
  // The text of the source line; empty when the error has none.
  const std::string& GetLineText() const { return lineText_; }
  // The character position in the line, from 1 (0: unknown).
  int GetPosition() const { return position_; }
  // The line number, from 1 (0: unknown).
  int GetLine() const { return line_; }
  const std::string& GetDescription() const { return description_; }
  void SetDescription(std::string description) { description_ = std::move(description); }
  // The file the error is in; empty for the top-level template.
  const std::string& GetSourceName() const { return sourceName_; }
  uint16_t GetCode() const { return code_; }
  // The kind of error, e.g. the engine's name for it.
  const std::string& GetTitle() const { return title_; }

 private:
  int sourceOffset_;
  int position_;
  uint16_t code_;
  std::string description_;
  std::string sourceName_;
  int line_;
  std::string title_;
  std::string lineText_;
};

// A script run failed; the error page shows one table per error.
class EcxScriptError : public Exception {
 public:
  // The message is the first error's description. `output` is what the script wrote so far.
  EcxScriptError(std::vector<TcxWebScriptError> errors, std::string output)
      : Exception(errors.empty() ? std::string() : errors.front().GetDescription()),
        errors_(std::move(errors)),
        output_(std::move(output)) {}
  const char* ClassName() const noexcept override { return "EcxScriptError"; }

  const std::vector<TcxWebScriptError>& Errors() const { return errors_; }
  const std::string& Output() const { return output_; }

 private:
  std::vector<TcxWebScriptError> errors_;
  std::string output_;
};

}  // namespace qs
