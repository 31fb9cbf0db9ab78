// TcxWebRequestDispImp: the wrapper of the request ("Request" in scripts). ContentFields,
// CookieFields and QueryFields are string lists; the request variables are members of their
// names (Method, URL, UserAgent, ...): texts, except Date, IfModifiedSince and Expires (dates,
// -1 when the request carries none) and ContentLength and ServerPort (integers, -1 when
// absent); InternalPathInfo and InternalScriptName are the paths as the host resolved them.
#pragma once

#include "framework/scripting/ScriptDispImpl.h"

namespace qs {

class TcxWebRequestDispImp : public TcxScriptDispImpl {
  QS_CLASS_META(TcxWebRequestDispImp, TcxScriptDispMeta)
 public:
  using TcxScriptDispImpl::TcxScriptDispImpl;
};

}  // namespace qs
