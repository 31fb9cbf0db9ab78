// The page-module factory of a test page: published, its module kept (wcaCache), its template
// the page's name (the class name without its "T") with ".html".
//
//   AddTestPageFactory<TTable>(*WebRequestHandler());   // /quillstead/Table, Table.html
#pragma once

#include <memory>
#include <string>

#include "framework/services/WebModuleFactories.h"
#include "platform/web/WebRequestHandler.h"

namespace qs {

template <class Page>
void AddTestPageFactory(TWebRequestHandler& handler) {
  const std::string pageName = Page::StaticClass().ClassName().substr(1);
  handler.AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
      Page::StaticClass(),
      std::make_unique<TcxWebPageInfo>(pageName + ".html", "", "", "", true, false, ""), wcaCache));
}

}  // namespace qs
