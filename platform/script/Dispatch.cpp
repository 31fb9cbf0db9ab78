/*
 * Turns a result code into text through one switch: a listed code gives its fixed message, and
 * whatever else comes in is formatted with its own digits. It keeps no state, so calls need no
 * order.
 */
#include "platform/script/Dispatch.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/script/Messages.h"

namespace qs {

std::string ResultText(HResult result) {
  switch (result) {
    case DISP_E_UNKNOWNNAME:
      return msg::script::kUnknownName;
    case DISP_E_UNKNOWNINTERFACE:
      return msg::script::kUnknownInterface;
    case DISP_E_MEMBERNOTFOUND:
      return msg::script::kMemberNotFound;
    case DISP_E_PARAMNOTFOUND:
      return msg::script::kParamNotFound;
    case DISP_E_TYPEMISMATCH:
      return msg::script::kTypeMismatch;
    case DISP_E_EXCEPTION:
      return msg::script::kException;
    case DISP_E_OVERFLOW:
      return msg::script::kOverflow;
    case DISP_E_BADINDEX:
      return msg::script::kBadIndex;
    case DISP_E_BADPARAMCOUNT:
      return msg::script::kBadParamCount;
    case TYPE_E_ELEMENTNOTFOUND:
      return msg::script::kElementNotFound;
    case E_NOTIMPL:
      return msg::script::kNotImplemented;
    case E_POINTER:
      return msg::script::kInvalidPointer;
    case E_ABORT:
      return msg::script::kAborted;
    case E_FAIL:
      return msg::script::kUnspecified;
    case E_OUTOFMEMORY:
      return msg::script::kOutOfMemory;
    case E_INVALIDARG:
      return msg::script::kInvalidArgument;
    case CO_E_CLASSSTRING:
      return msg::script::kInvalidClassString;
    // Success codes land here too, since no case names S_OK or S_FALSE. A code such as 0x80004002
    // gives "Unexpected failure 0x80004002"; the width 8 keeps leading zeros, so S_FALSE reads
    // 0x00000001.
    default:
      return Format(msg::script::kUnexpectedFailure, {IntToHex(result, 8)});
  }
}

}  // namespace qs
