/*
 * Fills the process-wide browser and script class registries at start-up and empties them, along
 * with the renderer registry, at shutdown.
 */
#include "framework/render/RenderUnit.h"

#include "framework/render/Browsers.h"
#include "framework/render/ClientScriptFactory.h"
#include "framework/render/ClientScripts.h"
#include "framework/render/Renderers.h"

namespace qs {

void InitializeRender() {
  TcxWebBrowserFactory& browsers = BrowserFactory();
  browsers.RegisterBrowser(TcxWebBrowserNS4::StaticClass());
  browsers.RegisterBrowser(TcxWebBrowserNS6::StaticClass());
  browsers.RegisterBrowser(TcxWebBrowserIE::StaticClass());
  browsers.RegisterBrowser(TcxWebBrowserIE4::StaticClass());
  browsers.RegisterBrowser(TcxWebBrowserOpera::StaticClass());
  browsers.SetDefaultBrowser(&TcxWebBrowserIE::StaticClass());
  RegisterScriptClasses();
}

void FinalizeRender() {
  // Runs against the start-up order: the script factories go while the script classes are still
  // registered, and the browsers, registered first, are cleared last.
  FreeScriptFactories();
  UnregisterScriptClasses();
  RendererFactory().Clear();
  BrowserFactory().Clear();
}

}  // namespace qs
