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

// A second top-level parse on the same parser.
inline constexpr const char* kParserReused = "Script parser already used";

// The program lines the parser generates: the response object's name, then the item's index,
// respectively the expression.
inline constexpr const char* kResponseObject = "Response";
inline constexpr const char* kWriteItemLine = "%s.WriteItem(%d)";
inline constexpr const char* kWriteLine = "%s.Write(%s)";
// The include types and what an include directive starts with.
inline constexpr const char* kIncludeDirective = "include";
inline constexpr const char* kIncludePage = "page";
inline constexpr const char* kIncludeFile = "file";
inline constexpr const char* kIncludeVirtual = "virtual";
// What the syntax errors expect.
inline constexpr const char* kCommentEnd = "--%>";
inline constexpr const char* kBlockEnd = "%>";
inline constexpr const char* kDirectiveEnd = "-->";
inline constexpr const char* kIncludeType = "page or file";
inline constexpr const char* kEquals = "=";
inline constexpr const char* kQuote = "\"";
inline constexpr const char* kTagEnd = ">";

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
