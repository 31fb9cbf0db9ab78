// The VBScript run-time errors: their numbers and the language's own descriptions.
#pragma once

namespace qs::msg::vbscript {

// Holds plain constant data: error numbers, a table that pairs each number with its English text,
// a fallback text, and the English day and month names. A number is looked up in the table by
// value, and the fallback stands in when no row matches. The numbers belong to the language, since
// scripts compare them with Err.Number, so changing one changes what running scripts see.
inline constexpr int kInvalidCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kArrayLocked = 10;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kOutOfStackSpace = 28;
inline constexpr int kProcedureNotDefined = 35;
inline constexpr int kInternalError = 51;
inline constexpr int kFileNotFound = 53;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kObjectNotSet = 91;
inline constexpr int kForLoopNotInitialized = 92;
inline constexpr int kInvalidUseOfNull = 94;
// The value is not an object at all, whereas kObjectNotSet is for an object variable that holds
// Nothing.
inline constexpr int kObjectRequired = 424;
inline constexpr int kCannotCreateObject = 429;
inline constexpr int kNoSuchMember = 438;
inline constexpr int kActionNotSupported = 445;
inline constexpr int kWrongArgumentCount = 450;
inline constexpr int kNotACollection = 451;
inline constexpr int kVariableUndefined = 500;
inline constexpr int kIllegalAssignment = 501;
inline constexpr int kInvalidReference = 505;
inline constexpr int kClassNotDefined = 506;
inline constexpr int kExceptionOccurred = 507;

// The description of each number above.
struct RuntimeErrorText {
  // The key of the row. The numbers have gaps (7 is followed by 9, 94 by 424), so a row has to be
  // searched for and cannot be indexed by its number.
  int Number;
  const char* Description;
};
// Has one row for each constant above, in the same ascending order. A new constant needs its own
// row here, or a lookup finds no text for it.
inline constexpr RuntimeErrorText kRuntimeErrors[] = {
    {kInvalidCall, "Invalid procedure call or argument"},
    {kOverflow, "Overflow"},
    {kOutOfMemory, "Out of memory"},
    {kSubscriptOutOfRange, "Subscript out of range"},
    {kArrayLocked, "This array is fixed or temporarily locked"},
    {kDivisionByZero, "Division by zero"},
    {kTypeMismatch, "Type mismatch"},
    {kOutOfStringSpace, "Out of string space"},
    {kOutOfStackSpace, "Out of stack space"},
    {kProcedureNotDefined, "Sub or Function not defined"},
    {kInternalError, "Internal error"},
    {kFileNotFound, "File not found"},
    {kPermissionDenied, "Permission denied"},
    {kObjectNotSet, "Object variable not set"},
    {kForLoopNotInitialized, "For loop not initialized"},
    {kInvalidUseOfNull, "Invalid use of Null"},
    {kObjectRequired, "Object required"},
    {kCannotCreateObject, "ActiveX component can't create object"},
    {kNoSuchMember, "Object doesn't support this property or method"},
    {kActionNotSupported, "Object doesn't support this action"},
    {kWrongArgumentCount, "Wrong number of arguments or invalid property assignment"},
    {kNotACollection, "Object not a collection"},
    {kVariableUndefined, "Variable is undefined"},
    {kIllegalAssignment, "Illegal assignment"},
    {kInvalidReference, "Invalid or unqualified reference"},
    {kClassNotDefined, "Class not defined"},
    {kExceptionOccurred, "An exception occurred"},
};
// A number without a description of its own.
inline constexpr const char* kUnknownRuntimeError = "Unknown runtime error";

// The day and month names of the fixed English formats.
inline constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
// Counts from 0 in calendar order, so month 3 is at index 2, "March". The day names also count
// from 0, starting with Sunday.
inline constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};

}  // namespace qs::msg::vbscript
