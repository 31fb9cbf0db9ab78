// The texts of the page modules and the page production: messages and the text they write.
#pragma once

namespace qs::msg::pages {

// The pre-parse of server-script directives.
inline constexpr const char* kExpectedEquals = "Expected =";
inline constexpr const char* kExpectedScriptEngine = "Expected script engine name";
inline constexpr const char* kExpectedPercent = "Expected %";
inline constexpr const char* kExpectedGreater = "Expected >";
// The source of a script error made from a pre-parsing error.
inline constexpr const char* kPreParsingErrorSource = "Server-side script pre-parsing error";

// The "loom" tag language.
inline constexpr const char* kLoomTagNotOnPage = "The Loom tag cannot be placed on this module.";
inline constexpr const char* kExpectedChar = "Expected '%s'";
inline constexpr const char* kExpectedClassName = "Expected classname";
inline constexpr const char* kInvalidPropertyName = "Invalid property name";
inline constexpr const char* kExpectedPropertyValue = "Expected property value";
inline constexpr const char* kUnexpectedClosingTag = "Unexpected closing tag for %s";
inline constexpr const char* kExpectedClosingTag = "Expected closing tag for %s";
inline constexpr const char* kTooManyForms = "Too many forms";
// The component producer's refusal of a class text.
inline constexpr const char* kInvalidWebClassName =
    "The web classname in the tag: loom:%s is invalid";
// A tag for an existing component of another class (the tag's id and class text).
inline constexpr const char* kComponentClassMismatch =
    "The class name of the component: %s is not: %s";
// An attribute that a component without custom attributes cannot take (path, component name).
inline constexpr const char* kCannotAssignProperty =
    "Cannot assign the property %s of the %s component.";
// A component reference naming no component of the page (value, property name).
inline constexpr const char* kInvalidPropertyValue =
    "The property value %s of the %s property is invalid";

// The version script written before the client script includes (major, minor).
inline constexpr const char* kVersionScript = "var LoomVersion = \"%s.%s\";";
inline constexpr const char* kVersionMajor = "1";
inline constexpr const char* kVersionMinor = "0.7";

// The page sent in place of a redirect when the response carries cookies (%0:s: the URL).
inline constexpr const char* kDocumentMovedPage =
    "<html>\r\n"
    "  <head>\r\n"
    "    <title>Document Moved 301</title>\r\n"
    "    <meta http-equiv=\"Refresh\" content=\"0; url=%0:s\">\r\n"
    "    <script language=\"Javascript\" type=\"text/javascript\">\r\n"
    "      location.href=\"%0:s\"\r\n"
    "    </script>\r\n"
    "  </head>\r\n"
    "  <body>\r\n"
    "    <h1>Object Moved</h1><hr>\r\n"
    "    This Object may be found <a href=\"%0:s\">here.</a>\r\n"
    "  </body>\r\n"
    "</html>\r\n";
// The redirect target: script name and page name, then the query parameters.
inline constexpr const char* kRedirectPage = "%s/%s";
inline constexpr const char* kRedirectParams = "%s?%s";

// State persistence: the refused state text and the state key.
inline constexpr const char* kStateRefused =
    "The page state has been changed or belongs to another server or version of the application";
inline constexpr const char* kStateKeyInvalid =
    "QUILLSTEAD_STATE_KEY must be an even number of hexadecimal digits, at least %d of them";
inline constexpr const char* kStateKeyRandomFailed =
    "The random source for the page state key failed";
inline constexpr const char* kStateCodeFailed = "The page state code could not be computed";

}  // namespace qs::msg::pages
