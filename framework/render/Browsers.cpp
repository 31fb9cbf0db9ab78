/*
 * Picks a browser class for a request's User-Agent by asking the registered classes in turn, the
 * latest registration first. Each concrete browser class is represented by one metaclass object,
 * built by its StaticClass on first use, whose overrides hold the name, the User-Agent test and,
 * for Netscape 4, the positioning rule. The tests overlap, so the order of the RegisterBrowser
 * calls decides which class wins.
 */
#include "framework/render/Browsers.h"

#include <algorithm>

#include "platform/rtl/PropertyTable.h"

namespace qs {
namespace {

constexpr const char* kUnit = "cxWebRender";

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

class IE4Meta : public TcxWebBrowserMeta {
 public:
  using TcxWebBrowserMeta::TcxWebBrowserMeta;
  std::string GetBrowserName() const override { return "Internet Explorer Ver 4"; }
  bool CheckUserAgent(std::string_view userAgent) const override {
    return Contains(userAgent, "MSIE 4") || Contains(userAgent, "MSIE 3");
  }
};

class IEMeta : public TcxWebBrowserMeta {
 public:
  using TcxWebBrowserMeta::TcxWebBrowserMeta;
  std::string GetBrowserName() const override { return "Internet Explorer Ver 5 or higher"; }
  bool CheckUserAgent(std::string_view userAgent) const override {
    // Also accepts what IE4Meta accepts, so TcxWebBrowserIE has to be registered before
    // TcxWebBrowserIE4 for version 4 to be told apart.
    return Contains(userAgent, "MSIE");
  }
};

class NS4Meta : public TcxWebBrowserMeta {
 public:
  using TcxWebBrowserMeta::TcxWebBrowserMeta;
  std::string GetBrowserName() const override { return "Netscape 4"; }
  bool CheckUserAgent(std::string_view userAgent) const override {
    // Nearly every browser sends "Mozilla", so this class matches almost any request and has to be
    // registered before the other ones.
    return Contains(userAgent, "Mozilla");
  }
  // Netscape 4 has no absolute positioning that the framework can rely on.
  TcxWebPositioningType AdjustPositioningType(TcxWebPositioningType value) const override {
    return value == cxptAbsolute ? cxptGrid : value;
  }
};

class NS6Meta : public TcxWebBrowserMeta {
 public:
  using TcxWebBrowserMeta::TcxWebBrowserMeta;
  std::string GetBrowserName() const override { return "Netscape"; }
  bool CheckUserAgent(std::string_view userAgent) const override {
    // Also accepts browsers that only say "like Gecko", such as those built on WebKit.
    return Contains(userAgent, "Gecko");
  }
};

class OperaMeta : public TcxWebBrowserMeta {
 public:
  using TcxWebBrowserMeta::TcxWebBrowserMeta;
  std::string GetBrowserName() const override { return "Opera"; }
  bool CheckUserAgent(std::string_view userAgent) const override {
    return Contains(userAgent, "Opera");
  }
};

}  // namespace

const TClassInfo& TcxWebBrowser::StaticClass() {
  static const TClass<TcxWebBrowser> info("TcxWebBrowser", kUnit, &TObject::StaticClass());
  return info;
}

const TcxWebBrowserMeta& TcxWebBrowserIE4::StaticClass() {
  // The static gives the class one metaclass object with a fixed address for the life of the
  // process; registration and browser tests compare that address.
  static const TClass<TcxWebBrowserIE4, IE4Meta> info("TcxWebBrowserIE4", kUnit,
                                                      &TcxWebBrowser::StaticClass());
  return info;
}

const TcxWebBrowserMeta& TcxWebBrowserIE::StaticClass() {
  static const TClass<TcxWebBrowserIE, IEMeta> info("TcxWebBrowserIE", kUnit,
                                                    &TcxWebBrowser::StaticClass());
  return info;
}

const TcxWebBrowserMeta& TcxWebBrowserNS4::StaticClass() {
  static const TClass<TcxWebBrowserNS4, NS4Meta> info("TcxWebBrowserNS4", kUnit,
                                                      &TcxWebBrowser::StaticClass());
  return info;
}

const TcxWebBrowserMeta& TcxWebBrowserNS6::StaticClass() {
  static const TClass<TcxWebBrowserNS6, NS6Meta> info("TcxWebBrowserNS6", kUnit,
                                                      &TcxWebBrowser::StaticClass());
  return info;
}

const TcxWebBrowserMeta& TcxWebBrowserOpera::StaticClass() {
  static const TClass<TcxWebBrowserOpera, OperaMeta> info("TcxWebBrowserOpera", kUnit,
                                                          &TcxWebBrowser::StaticClass());
  return info;
}

void TcxWebBrowserFactory::RegisterBrowser(const TcxWebBrowserMeta& browser) {
  // A repeated registration keeps the class's first place, so it cannot be used to raise its
  // precedence.
  if (std::find(browsers_.begin(), browsers_.end(), &browser) == browsers_.end()) {
    browsers_.push_back(&browser);
  }
}

TcxWebBrowserClass TcxWebBrowserFactory::GetBrowserClass(std::string_view userAgent) const {
  TcxWebBrowserClass fallback = defaultBrowser_;
  if (fallback == nullptr && !browsers_.empty()) fallback = browsers_.front();
  // Later registrations win: the general tests ("Mozilla", "MSIE") are registered before the
  // specific ones that must take precedence over them.
  for (auto it = browsers_.rbegin(); it != browsers_.rend(); ++it) {
    // With NS4, IE and Opera registered in that order, "Mozilla/4.0 (compatible; MSIE 6.0) Opera
    // 7" passes all three tests and yields Opera, the first one met from the back.
    if ((*it)->CheckUserAgent(userAgent)) return *it;
  }
  return fallback;
}

void TcxWebBrowserFactory::Clear() {
  browsers_.clear();
  // Reset too, or GetBrowserClass would go on returning the old default from an empty registry.
  defaultBrowser_ = nullptr;
}

TcxWebBrowserFactory& BrowserFactory() {
  static TcxWebBrowserFactory factory;
  return factory;
}

}  // namespace qs
