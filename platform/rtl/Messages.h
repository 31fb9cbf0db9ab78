// The class library's message texts, in one place.
#pragma once

namespace qs::msg {

// "%d" accepts only an integer argument; an index passed as text would raise the kInvalidFormat
// error in place of this one.
inline constexpr const char* kListIndexError = "List index out of bounds (%d)";
inline constexpr const char* kInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* kInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* kInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* kInvalidBoolean = "'%s' is not a valid boolean value";
inline constexpr const char* kInvalidDate = "'%s' is not a valid date";
inline constexpr const char* kInvalidDateTime = "'%s' is not a valid date and time";
inline constexpr const char* kDateEncodeError = "Invalid argument to date encode";
inline constexpr const char* kTimeEncodeError = "Invalid argument to time encode";
// The type converted from comes first, the type converted to second; both are passed as text.
inline constexpr const char* kVarRangeCheck =
    "Range check error while converting variant of type (%s) into type (%s)";
inline constexpr const char* kClassNotFound = "Class %s not found";
inline constexpr const char* kResNotFound = "Resource %s not found";
// Quotes mean nothing to Format, so both apostrophes on each side appear in the message as they
// stand here.
inline constexpr const char* kInvalidName = "''%s'' is not a valid component name";
inline constexpr const char* kDuplicateName = "A component named %s already exists";
inline constexpr const char* kFOpenError = "Cannot open file %s";
inline constexpr const char* kFCreateError = "Cannot create file %s";
inline constexpr const char* kCreateDirError = "Unable to create directory %s (%s)";
inline constexpr const char* kDirNotWritable = "Directory %s is not writable (%s)";
inline constexpr const char* kDurabilityInvalid =
    "QUILLSTEAD_DURABILITY must be full or none, not %s";
// THandleStream raises this as EReadError for a failed or short read and as EStreamError for a
// seek before the beginning, so handlers must tell the two apart by exception class, not by text.
inline constexpr const char* kReadError = "Stream read error";
// THandleStream raises this for every write, even one of zero bytes.
inline constexpr const char* kWriteError = "Stream write error";
inline constexpr const char* kInvalidImage = "Invalid stream format";
// The second placeholder is the separator, so it can be passed empty when there is nothing to
// separate. "Label1", ".", "Caption" and a reason give "Error reading Label1.Caption: " and then
// the reason.
inline constexpr const char* kPropertyException = "Error reading %s%s%s: %s";
inline constexpr const char* kUnknownProperty = "Property %s does not exist";
// Has no placeholders, so RaiseInvalidPropertyValue throws it as it stands, without Format.
inline constexpr const char* kInvalidPropertyValue = "Invalid property value";
inline constexpr const char* kInvalidPropertyElement = "Invalid property element: %s";
inline constexpr const char* kPropertyReadOnly = "Property is read-only";
inline constexpr const char* kFieldWithoutComponent =
    "Field %s.%s has no component of that name in the design";
// Takes four texts in order: the two parts of the field's name, the class of the field, then the
// class of the component in the design. Swapping the last two still formats but reverses the
// meaning.
inline constexpr const char* kFieldClassMismatch =
    "Field %s.%s is a %s, but the design's component of that name is a %s";
inline constexpr const char* kShortStringTooLong = "Name too long for the stream: %s";
// Source class first, destination class second; TPersistent passes "nil" as the source name when
// there is no source object.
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
// A name, then the reason in parentheses. With kNetworkNameRefused as the second argument it ends
// in "(network names are not supported)".
inline constexpr const char* kFileNameRefused = "%s (%s)";
// The colon after "%s" is literal, since an index colon stands before the kind letter. The drive
// letter must be passed as text: a plain char would convert to a float argument, which "%s"
// refuses.
inline constexpr const char* kDriveNotMapped = "drive %s: is not mapped to a directory";
inline constexpr const char* kNameAboveDriveRoot = "the name leads above the root of drive %s:";
inline constexpr const char* kNetworkNameRefused = "network names are not supported";
inline constexpr const char* kNameWithNul = "the name contains a NUL character";
inline constexpr const char* kPathWithBackslash =
    "The path %s contains a backslash, which no platform file name can stand for";
inline constexpr const char* kInvalidDriveLetter = "'%s' is not a drive letter";
// A line of the operator's log about an exception of a request (OperatorLog.h).
inline constexpr const char* kRequestFailureLine = "%s: %s %s";
// Starts with a space so that it can be joined straight onto preceding text, and leaving it out
// leaves no gap.
inline constexpr const char* kRequestFailureRequest = " request %s";
inline constexpr const char* kRequestFailureFile = " file %s";

}  // namespace qs::msg
