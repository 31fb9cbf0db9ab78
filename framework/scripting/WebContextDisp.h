// The wrappers of the web context ("Context" in scripts) and of its pages.
//
// TcxWebContextDispImp: Page (the page the request was dispatched to), PageCount,
// Pages(Index) (the pages of the registered page factories, in factory order), Request,
// Session, WebModuleCount, WebModules(Index) (the request's modules). The context wrapper
// makes one page wrapper per page and keeps it.
// TcxWebPageDispImp: Name, HREF, Title (Name when the page has no title), Description,
// IsPublished, LoginRequired (always false) and HasViewAccess (always true).
#pragma once

#include <map>

#include "framework/scripting/ScriptDispImpl.h"

namespace qs {

class TAbstractWebPageInfo;
class TWebContext;

class TcxWebPageDispImp : public TcxScriptDispImpl {
  QS_CLASS_META(TcxWebPageDispImp, TcxScriptDispMeta)
 public:
  // The page of that page info in the context; without page info, the page the context
  // dispatched to, known by name only.
  TcxWebPageDispImp(TWebContext& context, TAbstractWebPageInfo* pageInfo)
      : TcxScriptDispImpl(nullptr), context_(&context), pageInfo_(pageInfo) {}

  void Detach() override;
  std::string Name() const;
  // The page info, or nullptr; raises when the wrapper was detached.
  TAbstractWebPageInfo* PageInfo() const;

 private:
  TWebContext* context_;
  TAbstractWebPageInfo* pageInfo_;
};

class TcxWebContextDispImp : public TcxScriptDispImpl {
  QS_CLASS_META(TcxWebContextDispImp, TcxScriptDispMeta)
 public:
  using TcxScriptDispImpl::TcxScriptDispImpl;

  // The wrapper of the page of that page info (nullptr: the dispatched page without one).
  OleVariant Page(TAbstractWebPageInfo* pageInfo);
  void Detach() override;

 private:
  std::map<TAbstractWebPageInfo*, TComPtr<TcxWebPageDispImp>> pages_;
};

}  // namespace qs
