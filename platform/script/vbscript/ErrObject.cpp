/*
 * Answers for the members of Err by name and number. Number, Description and Source read or write
 * the stored error and Clear empties it. Raise stores nothing: it throws an ERaisedError, which
 * the interpreter records through Set when On Error Resume Next is in force and otherwise passes
 * on. A caller gets a member's number from GetIDsOfNames and hands it to Invoke.
 */
#include "platform/script/vbscript/ErrObject.h"

#include "platform/rtl/SysUtils.h"
#include "platform/script/vbscript/CompileMessages.h"

namespace qs::vbscript {
namespace {

enum : DISPID { kNumber = 1, kDescription, kSource, kClear, kRaise };
// In the order of the identifiers above, because GetIDsOfNames takes a name's position plus one as
// its number.
constexpr const char* kNames[] = {"Number", "Description", "Source", "Clear", "Raise"};

}  // namespace

HResult ErrObject::GetIDsOfNames(std::string_view name, DISPID& id) {
  for (DISPID i = 0; i < 5; ++i) {
    if (SameText(name, kNames[i])) {
      id = i + 1;
      return S_OK;
    }
  }
  id = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

TMemberKind ErrObject::GetMemberKind(DISPID id) {
  return id == kClear || id == kRaise ? TMemberKind::mkMethod : TMemberKind::mkProperty;
}

HResult ErrObject::Invoke(DISPID id, uint16_t flags, std::span<OleVariant> args, OleVariant* result,
                          TExcepInfo*) {
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  OleVariant ignored;
  // A caller that discards the value may pass no result; reads then write to a local variant.
  OleVariant& out = result != nullptr ? *result : ignored;
  switch (id == DISPID_VALUE ? kNumber : id) {
    case kNumber:
      if (put) {
        if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
        number_ = ToVBLong(args[0]);
      } else {
        out = OleVariant(number_);
      }
      return S_OK;
    case kDescription:
    case kSource: {
      std::string& text = id == kSource ? source_ : description_;
      if (put) {
        if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
        text = ToVBString(args[0]);
      } else {
        out = OleVariant(text);
      }
      return S_OK;
    }
    case kClear:
      Clear();
      return S_OK;
    case kRaise: {
      if (args.empty() || args.size() > 5) return DISP_E_BADPARAMCOUNT;
      const int32_t number = ToVBLong(args[0]);
      // Empty counts as left out, so a script can give a description without a source.
      std::string source = args.size() > 1 && !args[1].IsEmpty() ? ToVBString(args[1])
                                                                 : msg::vbscript::kRuntimeError;
      std::string description = args.size() > 2 && !args[2].IsEmpty()
                                    ? ToVBString(args[2])
                                    : RuntimeErrorDescription(number);
      throw ERaisedError(number, std::move(description), std::move(source));
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace qs::vbscript
