// The exception hierarchy of the class library. Every failure of the system is one of these;
// the class name is what error pages show.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace qs {

// Root of all exceptions: a message and the class name of the concrete exception.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  // The message text, exactly as given.
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // The class name of the exception, e.g. "EReadError".
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

#define QS_DECLARE_EXCEPTION(Name, Base)                              \
  class Name : public Base {                                          \
   public:                                                            \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

QS_DECLARE_EXCEPTION(EConvertError, Exception);
QS_DECLARE_EXCEPTION(EListError, Exception);
QS_DECLARE_EXCEPTION(EInvalidOperation, Exception);
QS_DECLARE_EXCEPTION(EInvalidCast, Exception);
QS_DECLARE_EXCEPTION(EAssertionFailed, Exception);
QS_DECLARE_EXCEPTION(EComponentError, Exception);
QS_DECLARE_EXCEPTION(EVariantError, Exception);
QS_DECLARE_EXCEPTION(EResNotFound, Exception);
QS_DECLARE_EXCEPTION(EOSError, Exception);
QS_DECLARE_EXCEPTION(EStreamError, Exception);

// A file that cannot be created or opened. The message names the file as the caller named it
// ("c:\a.txt"); HostPath is that file's path on this system, for the operator's log (empty
// when the name stands for no file).
class EFileStreamError : public EStreamError {
 public:
  explicit EFileStreamError(std::string message, std::string hostPath = {})
      : EStreamError(std::move(message)), hostPath_(std::move(hostPath)) {}
  const std::string& HostPath() const noexcept { return hostPath_; }
  const char* ClassName() const noexcept override { return "EFileStreamError"; }

 private:
  std::string hostPath_;
};
QS_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
QS_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);

QS_DECLARE_EXCEPTION(EFilerError, EStreamError);
QS_DECLARE_EXCEPTION(EReadError, EFilerError);
QS_DECLARE_EXCEPTION(EWriteError, EFilerError);
QS_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
QS_DECLARE_EXCEPTION(EParserError, Exception);

// The path on this system of the file an exception is about; empty for any other exception.
inline std::string HostPathOf(const std::exception& error) {
  const auto* file = dynamic_cast<const EFileStreamError*>(&error);
  return file != nullptr ? file->HostPath() : std::string();
}

// Raises EAssertionFailed with the text when the condition is false. For programming errors
// that ordinary input cannot reach.
inline void Assert(bool condition, const char* text) {
  if (!condition) throw EAssertionFailed(text);
}

}  // namespace qs
