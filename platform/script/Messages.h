// The script layer's message texts, in one place.
#pragma once

namespace qs::msg::script {

// The texts of automation results (ResultText).
inline constexpr const char* kUnknownName = "Unknown name";
inline constexpr const char* kUnknownInterface = "Unknown interface";
inline constexpr const char* kMemberNotFound = "Member not found";
inline constexpr const char* kParamNotFound = "Parameter not found";
inline constexpr const char* kTypeMismatch = "Type mismatch";
inline constexpr const char* kException = "Exception occurred";
inline constexpr const char* kOverflow = "Out of present range";
inline constexpr const char* kBadIndex = "Invalid index";
inline constexpr const char* kBadParamCount = "Invalid number of parameters";
inline constexpr const char* kElementNotFound = "Element not found";
inline constexpr const char* kNotImplemented = "Not implemented";
inline constexpr const char* kInvalidPointer = "Invalid pointer";
inline constexpr const char* kAborted = "Operation aborted";
inline constexpr const char* kUnspecified = "Unspecified error";
inline constexpr const char* kOutOfMemory =
    "Not enough storage is available to complete this operation";
inline constexpr const char* kInvalidArgument = "The parameter is incorrect";
inline constexpr const char* kInvalidClassString = "Invalid class string";
// A code without text of its own (the code in eight hexadecimal digits).
inline constexpr const char* kUnexpectedFailure = "Unexpected failure 0x%s";

// A malformed script time-out setting (the setting's text).
inline constexpr const char* kScriptTimeoutInvalid =
    "QUILLSTEAD_SCRIPT_TIMEOUT must be a duration such as 5s or 500ms, not %s";

// The JavaScript engine's names for the kinds of error it reports.
inline constexpr const char* kJScriptCompilationError = "JScript compilation error";
inline constexpr const char* kJScriptRuntimeError = "JScript runtime error";
// A run stopped at the script time-out (the time-out in milliseconds).
inline constexpr const char* kScriptTimedOut =
    "The script ran longer than the time-out of %d ms and was stopped";
// An Enumerator made of a value that has no enumerator.
inline constexpr const char* kNotACollection = "Object not a collection";

}  // namespace qs::msg::script
