// The class library's message texts, in one place.
#pragma once

namespace qs::msg {

inline constexpr const char* kListIndexError = "List index out of bounds (%d)";
inline constexpr const char* kInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* kInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* kInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* kInvalidBoolean = "'%s' is not a valid boolean value";
inline constexpr const char* kInvalidDate = "'%s' is not a valid date";
inline constexpr const char* kInvalidDateTime = "'%s' is not a valid date and time";
inline constexpr const char* kDateEncodeError = "Invalid argument to date encode";
inline constexpr const char* kTimeEncodeError = "Invalid argument to time encode";
inline constexpr const char* kVarRangeCheck =
    "Range check error while converting variant of type (%s) into type (%s)";
inline constexpr const char* kClassNotFound = "Class %s not found";
inline constexpr const char* kResNotFound = "Resource %s not found";
inline constexpr const char* kInvalidName = "''%s'' is not a valid component name";
inline constexpr const char* kDuplicateName = "A component named %s already exists";
inline constexpr const char* kFOpenError = "Cannot open file %s";
inline constexpr const char* kFCreateError = "Cannot create file %s";
inline constexpr const char* kCreateDirError = "Unable to create directory %s (%s)";
inline constexpr const char* kDirNotWritable = "Directory %s is not writable (%s)";
inline constexpr const char* kDurabilityInvalid =
    "QUILLSTEAD_DURABILITY must be full or none, not %s";
inline constexpr const char* kReadError = "Stream read error";
inline constexpr const char* kWriteError = "Stream write error";
inline constexpr const char* kInvalidImage = "Invalid stream format";
inline constexpr const char* kPropertyException = "Error reading %s%s%s: %s";
inline constexpr const char* kUnknownProperty = "Property %s does not exist";
inline constexpr const char* kInvalidPropertyValue = "Invalid property value";
inline constexpr const char* kInvalidPropertyElement = "Invalid property element: %s";
inline constexpr const char* kPropertyReadOnly = "Property is read-only";
inline constexpr const char* kFieldWithoutComponent =
    "Field %s.%s has no component of that name in the design";
inline constexpr const char* kFieldClassMismatch =
    "Field %s.%s is a %s, but the design's component of that name is a %s";
inline constexpr const char* kShortStringTooLong = "Name too long for the stream: %s";
inline constexpr const char* kAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* kInvalidCast = "Invalid class typecast";
inline constexpr const char* kVarTypeCouldNotConvert =
    "Could not convert variant of type (%s) into type (%s)";
inline constexpr const char* kInvalidPropertyType = "Invalid property type: %s";
inline constexpr const char* kInvalidStringValue = "Invalid string constant";
inline constexpr const char* kParseError = "%s on line %d";
inline constexpr const char* kIdentifierExpected = "Identifier expected";
inline constexpr const char* kStringExpected = "String expected";
inline constexpr const char* kNumberExpected = "Number expected";
inline constexpr const char* kCharExpected = "''%s'' expected";
inline constexpr const char* kInvalidBinary = "Invalid binary value";
inline constexpr const char* kUnterminatedString = "Unterminated string";
inline constexpr const char* kIdentifierTooLong = "Identifier too long";
inline constexpr const char* kNestingTooDeep = "Nesting too deep";
inline constexpr const char* kEndOfFileExpected = "End of file expected";
inline constexpr const char* kDuplicateResource = "A resource named %s already exists";
inline constexpr const char* kDuplicateClass = "A class named %s already exists";
inline constexpr const char* kSeekNotImplemented = "Seek not implemented";
inline constexpr const char* kMemoryStreamError = "Out of memory while expanding memory stream";
inline constexpr const char* kSortedListError = "Operation not allowed on sorted list";
inline constexpr const char* kDuplicateString = "String list does not allow duplicates";
inline constexpr const char* kLockNotHeld = "The lock is not held by this thread";
inline constexpr const char* kReadLockUpgrade = "A read lock cannot be upgraded to a write lock";
inline constexpr const char* kTooManyReadLocks =
    "A thread holds read locks of too many locks at once";
inline constexpr const char* kFileNameRefused = "%s (%s)";
inline constexpr const char* kDriveNotMapped = "drive %s: is not mapped to a directory";
inline constexpr const char* kNameAboveDriveRoot = "the name leads above the root of drive %s:";
inline constexpr const char* kNetworkNameRefused = "network names are not supported";
inline constexpr const char* kNameWithNul = "the name contains a NUL character";
inline constexpr const char* kPathWithBackslash =
    "The path %s contains a backslash, which no platform file name can stand for";
inline constexpr const char* kInvalidDriveLetter = "'%s' is not a drive letter";
inline constexpr const char* kFixedFontMetrics =
    "No font could be loaded: text is measured with fixed metrics";
inline constexpr const char* kScreenDeviceInUse = "The screen device is already in use";
// A line of the operator's log about an exception of a request (OperatorLog.h).
inline constexpr const char* kRequestFailureLine = "%s: %s %s";
inline constexpr const char* kRequestFailureRequest = " request %s";
inline constexpr const char* kRequestFailureFile = " file %s";

// The web request layer (platform/web).
inline constexpr const char* kWebModuleFactoryRegistered = "Web Module Factory already registered";
inline constexpr const char* kWebAppModuleFactoryRegistered =
    "Web App Module Factory already registered.";
inline constexpr const char* kMaxConnections =
    "Maximum number of concurrent connections exceeded.  Please try again later";
inline constexpr const char* kNoDataModulesRegistered = "No data modules registered";
inline constexpr const char* kNoWebModulesActivated = "No automatically activated data modules";
// What the operator's log calls a module freed because it could not tell whether it may serve
// another request.
inline constexpr const char* kModuleNotKept = "Module not kept";

// The HTTP front and the ISAPI server program (platform/httpd).
inline constexpr const char* kHttpUnknownOption = "Unknown option %s (see --help)";
inline constexpr const char* kHttpOptionNeedsValue = "Option %s needs a value";
inline constexpr const char* kHttpInvalidValue = "Invalid value '%s' for %s: %s";
inline constexpr const char* kHttpExpectedNumber = "a whole number is expected";
inline constexpr const char* kHttpExpectedPort = "a port number from 0 to 65535 is expected";
inline constexpr const char* kHttpExpectedSize =
    "a size in bytes is expected, such as 1048576, 64K, 1M or 1G";
inline constexpr const char* kHttpExpectedDuration =
    "a duration is expected, such as 30 (seconds), 30s or 500ms";
inline constexpr const char* kHttpExpectedSwitch = "yes or no is expected";
inline constexpr const char* kHttpExpectedDurability = "full or none is expected";
inline constexpr const char* kHttpBadScriptName =
    "The script name must start with \"/\" and not end with it: '%s'";
inline constexpr const char* kHttpBadClientFilesURL =
    "The client files URL must start and end with \"/\": '%s'";
inline constexpr const char* kHttpNoWorkers = "At least one worker thread is needed";
inline constexpr const char* kHttpNoBodyRateWindow =
    "A minimum body rate (--min-body-rate) needs a body rate window (--body-rate-window) longer "
    "than zero";
inline constexpr const char* kHttpFewerConnections =
    "The open-file limit of %d (hard limit; raise it with ulimit -Hn or systemd's LimitNOFILE) "
    "does not fit the %d connections of --max-connections: serving at most %d";
inline constexpr const char* kHttpBadHost = "Cannot listen on '%s': not an IPv4 or IPv6 address";
inline constexpr const char* kHttpCannotListen = "Cannot listen on %s port %d: %s";
inline constexpr const char* kHttpCannotStart = "The HTTP server could not be started on %s";
inline constexpr const char* kHttpSpoolFailed = "Cannot spool a request body in %s: %s";
inline constexpr const char* kHttpBodyReadFailed = "Cannot read a spooled request body: %s";
inline constexpr const char* kHttpSpoolUnusable =
    "The spool directory (--spool-dir, QUILLSTEAD_SPOOL_DIR) cannot be used: %s";
inline constexpr const char* kHttpStorageUnusable =
    "The storage directory (--storage, QUILLSTEAD_STORAGE) cannot be used: %s";
inline constexpr const char* kHttpNoClientFiles =
    "Client files directory %s not found: no client files are served";
inline constexpr const char* kHttpHandlerFailed = "The request handler failed: %s";
inline constexpr const char* kHttpBadStatus =
    "httpd: status %d is no final HTTP status; answering 500";
inline constexpr const char* kHttpHeaderDropped = "httpd: response header refused: %s";
inline constexpr const char* kHttpLibraryMessage = "httpd: %s";
inline constexpr const char* kHttpListening = "Listening on %s";
inline constexpr const char* kHttpStopping = "Stopping on signal %s";
inline constexpr const char* kHttpStopped = "Stopped";
inline constexpr const char* kHttpCutAtStop =
    "Cut at the stop, not complete within the shutdown grace: %s %s";
inline constexpr const char* kHttpLeftoverRemoved =
    "Removed %s, a temporary file left by a run that did not end";
inline constexpr const char* kIsapiUsage = "usage: %s [options] EXTENSION.so";
inline constexpr const char* kIsapiNoExtension = "No extension library given (see --help)";
inline constexpr const char* kIsapiOneExtension = "Only one extension library can be given: %s";
inline constexpr const char* kIsapiCannotLoad = "Cannot load the extension %s: %s";
inline constexpr const char* kIsapiNoEntryPoint = "The extension %s does not export %s";
inline constexpr const char* kIsapiVersionRefused =
    "The extension %s refused to start: GetExtensionVersion returned FALSE";
inline constexpr const char* kIsapiBodyLimitTooLarge =
    "A body limit of %s bytes is more than an ISAPI extension can take (at most %s)";
inline constexpr const char* kIsapiCallRaised = "HttpExtensionProc raised: %s";
inline constexpr const char* kIsapiLoaded = "Loaded %s (version %d.%d) \"%s\"";

// The ISAPI application of an extension library (platform/isapi).
inline constexpr const char* kIsapiWithoutWebLayer =
    "The ISAPI application needs the web request layer: InitWeb has not run";
inline constexpr const char* kIsapiApplicationException = "Application exception";

}  // namespace qs::msg
