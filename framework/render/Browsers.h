// Browsers: the kinds of browser the framework writes different HTML for, told apart by the
// User-Agent text of a request, and the registry that picks one.
//
// A browser is a class used as a value, never an instance: a TcxWebBrowserClass points at the
// metaclass of one of the browser classes, whose class-level operations name the browser, test
// a User-Agent and adjust the page positioning. Compare browser classes by identity.
//
//   TcxWebBrowserClass browser = BrowserFactory().GetBrowserClass(userAgent);
//   browser == &TcxWebBrowserNS4::StaticClass();    // a browser test, in renderers only
//   browser->AdjustPositioningType(cxptAbsolute);   // cxptGrid for Netscape 4
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

// How a page places its controls: on a grid laid out as a table, at absolute coordinates, or
// in document flow.
QS_ENUM(TcxWebPositioningType, cxptGrid, cxptAbsolute, cxptFlow);

// The metaclass of the browser classes: their class-level operations.
class TcxWebBrowserMeta : public TClassInfo {
 public:
  using TClassInfo::TClassInfo;

  // The display name, e.g. "Netscape 4".
  virtual std::string GetBrowserName() const = 0;
  // True when the User-Agent text belongs to this browser (case-sensitive substring tests).
  virtual bool CheckUserAgent(std::string_view userAgent) const = 0;
  // The positioning this browser can render when a page asks for `value`; unchanged here.
  virtual TcxWebPositioningType AdjustPositioningType(TcxWebPositioningType value) const {
    return value;
  }
};

// A browser class reference; null stands for no browser.
using TcxWebBrowserClass = const TcxWebBrowserMeta*;

// The root of the browser classes. It has no browser operations of its own, so it cannot be
// used as a browser; no browser class is ever instantiated.
class TcxWebBrowser : public TObject {
  QS_CLASS(TcxWebBrowser)
 public:
  TcxWebBrowser() = delete;
};

// Internet Explorer 3 and 4: "MSIE 4" or "MSIE 3".
class TcxWebBrowserIE4 : public TcxWebBrowser {
  QS_CLASS_META(TcxWebBrowserIE4, TcxWebBrowserMeta)
};

// Internet Explorer 5 and later: "MSIE".
class TcxWebBrowserIE : public TcxWebBrowser {
  QS_CLASS_META(TcxWebBrowserIE, TcxWebBrowserMeta)
};

// Netscape 4, and any other "Mozilla"; lays out absolute pages on a grid.
class TcxWebBrowserNS4 : public TcxWebBrowser {
  QS_CLASS_META(TcxWebBrowserNS4, TcxWebBrowserMeta)
};

// Netscape 6 and every Gecko-like browser: "Gecko".
class TcxWebBrowserNS6 : public TcxWebBrowser {
  QS_CLASS_META(TcxWebBrowserNS6, TcxWebBrowserMeta)
};

// Opera, also when it imitates Internet Explorer: "Opera".
class TcxWebBrowserOpera : public TcxWebBrowser {
  QS_CLASS_META(TcxWebBrowserOpera, TcxWebBrowserMeta)
};

// The registered browser classes and the one taken when none matches. Filled at start-up,
// then only read, from any thread, without a lock.
class TcxWebBrowserFactory {
 public:
  // Appends the browser class unless it is registered already.
  void RegisterBrowser(const TcxWebBrowserMeta& browser);
  // The registered browser classes in registration order.
  const std::vector<TcxWebBrowserClass>& Browsers() const { return browsers_; }
  // The class returned when no registered class matches; may be null.
  TcxWebBrowserClass DefaultBrowser() const { return defaultBrowser_; }
  void SetDefaultBrowser(TcxWebBrowserClass browser) { defaultBrowser_ = browser; }
  // The last registered class whose User-Agent test accepts the text; otherwise the default
  // browser, else the first registered class, else null.
  TcxWebBrowserClass GetBrowserClass(std::string_view userAgent) const;
  // Forgets every class and the default.
  void Clear();

 private:
  std::vector<TcxWebBrowserClass> browsers_;
  TcxWebBrowserClass defaultBrowser_ = nullptr;
};

// The process-wide browser registry (InitializeRender fills it).
TcxWebBrowserFactory& BrowserFactory();

}  // namespace qs
