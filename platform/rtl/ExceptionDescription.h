// What a caught exception says of itself, whatever its type: for the log lines of the places
// that catch everything.
//
//   } catch (...) {
//     TExceptionDescription d = DescribeException(std::current_exception());
//     WriteLogLine(d.ClassName + ": " + d.Message);
//   }
#pragma once

#include <exception>
#include <string>

namespace qs {

// The class name and message of an exception object, and the file on this system it is about.
struct TExceptionDescription {
  std::string ClassName;
  std::string Message;
  std::string FilePath;  // empty when it is about no file
};

// For a qs::Exception its class name, message and HostPathOf; for any other exception object
// its type name, with what() as message for a std::exception and an empty message otherwise.
// The pointer must hold an exception.
TExceptionDescription DescribeException(const std::exception_ptr& error);

}  // namespace qs
