// The scripting layer's message texts, in one place.
#pragma once

namespace qs::msg::scripting {

// Template parser errors (kind 1 to 6).
inline constexpr const char* kUnsupportedIncludeType = "Unsupported include type '%s'";
// The include type word ("file", "page", "virtual") and the name.
inline constexpr const char* kRecursiveInclude = "The %s %s recursively includes itself";
inline constexpr const char* kIncludedPageNotFound = "Cannot find included page: %s";
// The resolved file name.
inline constexpr const char* kIncludedFileNotFound = "Cannot find included file: %s";
inline constexpr const char* kPageNotIncludable = "Page %s does not support inclusion";
// One of "--%>", "%>", "-->", "page or file", "=", a double quote, ">".
inline constexpr const char* kExpected = "Expected '%s'";

// The title of template parse errors on the error page.
inline constexpr const char* kParserErrorTitle = "Server-side script parser error";
// The engine's name and the failure code in upper-case hexadecimal.
inline constexpr const char* kCannotCreateEngine =
    "Cannot create script engine: %s.\r\nError code: %x";

}  // namespace qs::msg::scripting

namespace qs::msg::scripting {

// A script used an object whose script run ended or whose component was removed.
inline constexpr const char* kScriptObjectReleased =
    "The script object is no longer valid: the object it stood for was released";
// A script member whose operation the object does not have (the member's name, and "write"
// or "call").
inline constexpr const char* kMemberUnsupported =
    "The object cannot %1:s %0:s: it has no such operation";
// An exception that carried no message of its own.
inline constexpr const char* kUnknownException = "Unknown exception in a script object";

}  // namespace qs::msg::scripting
