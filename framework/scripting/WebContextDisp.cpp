#include "framework/scripting/WebContextDisp.h"

#include <string>

#include "platform/web/WebContext.h"
#include "platform/web/WebModuleFactory.h"
#include "platform/web/WebModuleList.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebSession.h"

namespace qs {

namespace {

int IndexArg(TcxScriptArgs args) {
  return static_cast<int>(std::get<int64_t>(args[0]));
}

TPropValue Flag(bool value) {
  return int64_t{value ? 1 : 0};
}

}  // namespace

const TcxScriptDispMeta& TcxWebPageDispImp::StaticClass() {
  using W = TcxWebPageDispImp;
  static const TcxScriptDispClass<W> info(
      "TcxWebPageDispImp", &TcxScriptDispImpl::StaticClass(), nullptr,
      [](TcxScriptMemberTable<W>& m) {
        const TcxScriptType text = TcxScriptType::String();
        m.Read("Name", text, [](W& w) -> TPropValue { return w.Name(); });
        m.Read("HREF", text, [](W& w) -> TPropValue {
          TAbstractWebPageInfo* page = w.PageInfo();
          return page != nullptr ? page->GetPageHREF() : std::string();
        });
        m.Read("Title", text, [](W& w) -> TPropValue {
          TAbstractWebPageInfo* page = w.PageInfo();
          std::string title = page != nullptr ? page->GetPageTitle() : std::string();
          return title.empty() ? w.Name() : title;
        });
        m.Read("Description", text, [](W& w) -> TPropValue {
          TAbstractWebPageInfo* page = w.PageInfo();
          return page != nullptr ? page->GetPageDescription() : std::string();
        });
        m.Read("IsPublished", TcxScriptType::Boolean(), [](W& w) {
          TAbstractWebPageInfo* page = w.PageInfo();
          return Flag(page != nullptr && page->GetIsPublished());
        });
        m.Read("LoginRequired", TcxScriptType::Boolean(), [](W&) { return Flag(false); });
        m.Read("HasViewAccess", TcxScriptType::Boolean(), [](W&) { return Flag(true); });
      });
  return info;
}

void TcxWebPageDispImp::Detach() {
  TcxScriptDispImpl::Detach();
  context_ = nullptr;
  pageInfo_ = nullptr;
}

TAbstractWebPageInfo* TcxWebPageDispImp::PageInfo() const {
  LiveWrapped();
  return pageInfo_;
}

std::string TcxWebPageDispImp::Name() const {
  TAbstractWebPageInfo* page = PageInfo();
  return page != nullptr ? page->GetPageName() : context_->DispatchedPageName();
}

const TcxScriptDispMeta& TcxWebContextDispImp::StaticClass() {
  using W = TcxWebContextDispImp;
  static const TcxScriptDispClass<W> info(
      "TcxWebContextDispImp", &TcxScriptDispImpl::StaticClass(), &TWebContext::StaticClass(),
      [](TcxScriptMemberTable<W>& m) {
        const TcxScriptType integer = TcxScriptType::Integer();
        const TcxScriptParam index{"Index", integer};
        const TcxScriptType page = TcxScriptType::Object(&TcxWebPageDispImp::StaticClass());
        m.Read("Page", page, [](W& w) {
          TWebContext& context = w.Object<TWebContext>();
          return w.Page(context.FindPageInfo(context.DispatchedPageName(), false, false));
        });
        m.Read("PageCount", integer,
               [](W& w) -> TPropValue { return int64_t{w.Object<TWebContext>().PageCount()}; });
        m.Indexed("Pages", {index}, page, [](W& w, TcxScriptArgs args) {
          return w.Page(w.Object<TWebContext>().Pages(IndexArg(args)));
        });
        m.Read("Request", TcxScriptType::Object(&TWebRequest::StaticClass()),
               [](W& w) -> TPropValue { return &w.Object<TWebContext>().Request(); });
        m.Read("Session", TcxScriptType::Object(&TAbstractWebSession::StaticClass()),
               [](W& w) -> TPropValue { return w.Object<TWebContext>().Session(); });
        m.Read("WebModuleCount", integer, [](W& w) -> TPropValue {
          return int64_t{w.Object<TWebContext>().ModuleList().ItemCount()};
        });
        m.Indexed("WebModules", {index}, TcxScriptType::Object(&TComponent::StaticClass()),
                  [](W& w, TcxScriptArgs args) -> TPropValue {
                    return w.Object<TWebContext>().ModuleList().Items(IndexArg(args));
                  });
      });
  return info;
}

OleVariant TcxWebContextDispImp::Page(TAbstractWebPageInfo* pageInfo) {
  TComPtr<TcxWebPageDispImp>& page = pages_[pageInfo];
  if (!page) page = MakeDispatch<TcxWebPageDispImp>(Object<TWebContext>(), pageInfo);
  return WrapResult(page.Get());
}

void TcxWebContextDispImp::Detach() {
  TcxScriptDispImpl::Detach();
  for (auto& [info, page] : pages_) page->Detach();
  pages_.clear();
}

}  // namespace qs
