/*
 * Checks how a User-Agent text is resolved to a browser class and what those classes report about
 * themselves. BrowserFactory() is a registry shared by the whole process, so the fixture fills it
 * before each test and empties it afterwards. A lookup asks the registered classes from the latest
 * to the earliest whether they claim the text, then falls back to the default class, then to the
 * first one registered. The test classes plug into this with a meta class that overrides the
 * check. The last test asks the class objects directly and needs no registry.
 */
#include "framework/render/Browsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/render/RenderUnit.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {
namespace {

// The registry as the host leaves it after start-up, emptied again after each test.
class BrowsersTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeRender(); }
  void TearDown() override { FinalizeRender(); }

  // Turns the class found into its name, so the tables can hold plain strings and a failure prints
  // something readable. "none" appears only when the registry has neither a match nor a fallback.
  static std::string BrowserOf(std::string_view userAgent) {
    TcxWebBrowserClass browser = BrowserFactory().GetBrowserClass(userAgent);
    return browser == nullptr ? "none" : browser->ClassName();
  }
};

// A browser of the tests' own that claims every User-Agent naming "Mozilla".
class TestMozillaMeta : public TcxWebBrowserMeta {
 public:
  using TcxWebBrowserMeta::TcxWebBrowserMeta;
  std::string GetBrowserName() const override { return "Test"; }
  bool CheckUserAgent(std::string_view userAgent) const override {
    return userAgent.find("Mozilla") != std::string_view::npos;
  }
};

// Lookups work on class objects and create no browser, so the behaviour to test sits in the meta
// class and this class only carries it.
class TestMozillaBrowser : public TcxWebBrowser {
  QS_CLASS_META(TestMozillaBrowser, TcxWebBrowserMeta)
};

const TcxWebBrowserMeta& TestMozillaBrowser::StaticClass() {
  // A local static gives the class one object with a fixed address for the rest of the program.
  // The registry keeps pointers to such objects and the tests compare them by address, so a new
  // object per call would break both.
  static const TClass<TestMozillaBrowser, TestMozillaMeta> info("TestMozillaBrowser", "Tests",
                                                                &TcxWebBrowser::StaticClass());
  return info;
}

TEST_F(BrowsersTest, UserAgentsOfTheFrameworksBrowsers) {
  struct Case {
    const char* userAgent;
    const char* browser;
  };
  // Several texts could fit more than one class, and the order of asking settles them. The Opera
  // 8.50 text also contains "MSIE 6.0", but Opera is asked before Internet Explorer. Netscape 4 is
  // asked last and picks up what only looks like an old Mozilla, such as the text with "msie" in
  // lower case. Lynx is claimed by no class and gets the default.
  const Case cases[] = {
      {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", "TcxWebBrowserIE"},
      {"Mozilla/4.0 (compatible; MSIE 5.5; Windows 98)", "TcxWebBrowserIE"},
      {"Mozilla/4.0 (compatible; MSIE 4.01; Windows 98)", "TcxWebBrowserIE4"},
      {"Mozilla/2.0 (compatible; MSIE 3.02; Windows 95)", "TcxWebBrowserIE4"},
      {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en) Opera 8.50", "TcxWebBrowserOpera"},
      {"Opera/9.80 (Windows NT 6.1; U; en) Presto/2.12.388 Version/12.16", "TcxWebBrowserOpera"},
      {"Mozilla/5.0 (Windows; U; Windows NT 5.0; en-US; rv:0.9.4) Gecko/20011128 Netscape6/6.2.1",
       "TcxWebBrowserNS6"},
      {"Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.0.0) Gecko/20020530",
       "TcxWebBrowserNS6"},
      {"Mozilla/4.7 [en] (WinNT; I)", "TcxWebBrowserNS4"},
      {"Mozilla/4.0 (compatible; msie 6.0; Windows NT 5.1)", "TcxWebBrowserNS4"},  // lower case
      {"Lynx/2.8.9rel.1 libwww-FM/2.14 SSL-MM/1.4.1 OpenSSL/1.1.1d", "TcxWebBrowserIE"},
      {"msie 6.0", "TcxWebBrowserIE"},  // not recognised; the default
      {"", "TcxWebBrowserIE"},
  };
  for (const Case& c : cases) EXPECT_EQ(BrowserOf(c.userAgent), c.browser) << c.userAgent;
}

TEST_F(BrowsersTest, CurrentDesktopBrowsersAllLookLikeNetscape6) {
  // Every current engine says "like Gecko" or "Gecko/"; none says "MSIE" or "Opera".
  const char* const userAgents[] = {
      // Chrome 143, Windows
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/143.0.0.0 Safari/537.36",
      // Firefox 146, Windows and Linux
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:146.0) Gecko/20100101 Firefox/146.0",
      "Mozilla/5.0 (X11; Linux x86_64; rv:146.0) Gecko/20100101 Firefox/146.0",
      // Edge 143, Windows
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/143.0.0.0 Safari/537.36 Edg/143.0.0.0",
      // Safari 26, macOS
      "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
      "Version/26.0 Safari/605.1.15",
      // Opera 124 (Chromium based; no "Opera" left in it)
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/139.0.0.0 Safari/537.36 OPR/124.0.0.0",
      // Internet Explorer 11 dropped "MSIE"
      "Mozilla/5.0 (Windows NT 10.0; WOW64; Trident/7.0; rv:11.0) like Gecko",
  };
  // The default is Internet Explorer, so this result also shows that each text was really
  // recognised and did not just fall through.
  for (const char* userAgent : userAgents) {
    EXPECT_EQ(BrowserOf(userAgent), "TcxWebBrowserNS6") << userAgent;
  }
}

TEST_F(BrowsersTest, StartUpRegistrationOrderAndDefault) {
  // The order is part of the behaviour, because later entries are asked first: Opera at the end
  // gets the first look and Netscape 4 at the front the last.
  const std::vector<TcxWebBrowserClass> expected = {
      &TcxWebBrowserNS4::StaticClass(), &TcxWebBrowserNS6::StaticClass(),
      &TcxWebBrowserIE::StaticClass(), &TcxWebBrowserIE4::StaticClass(),
      &TcxWebBrowserOpera::StaticClass()};
  EXPECT_EQ(BrowserFactory().Browsers(), expected);
  EXPECT_EQ(BrowserFactory().DefaultBrowser(), &TcxWebBrowserIE::StaticClass());
  InitializeRender();  // a second start-up registers nothing twice
  EXPECT_EQ(BrowserFactory().Browsers(), expected);
  // Registering a known class again neither adds it nor moves it. Moved to the end, Netscape 6
  // would be asked before Opera and Internet Explorer.
  BrowserFactory().RegisterBrowser(TcxWebBrowserNS6::StaticClass());
  EXPECT_EQ(BrowserFactory().Browsers(), expected);
}

TEST_F(BrowsersTest, LaterRegistrationsWinAndTheFallbackOrder) {
  BrowserFactory().RegisterBrowser(TestMozillaBrowser::StaticClass());
  // The text would otherwise go to Internet Explorer; the test class wins because it was
  // registered after the start-up classes.
  EXPECT_EQ(BrowserOf("Mozilla/4.0 (compatible; MSIE 6.0)"), "TestMozillaBrowser");
  // This text does not contain "Mozilla", so the test class declines and the search goes on to the
  // older entries.
  EXPECT_EQ(BrowserOf("Opera/9.80"), "TcxWebBrowserOpera");

  // Without a default the first registered class is the fallback; without classes, none.
  TcxWebBrowserFactory factory;
  // A factory of its own starts empty and is independent of the registry the fixture has filled.
  EXPECT_EQ(factory.GetBrowserClass("Mozilla/4.7"), nullptr);
  factory.RegisterBrowser(TcxWebBrowserOpera::StaticClass());
  factory.RegisterBrowser(TcxWebBrowserIE4::StaticClass());
  // Neither registered class claims this text, so the fallback is Opera, the first one registered,
  // and not the most recent.
  EXPECT_EQ(factory.GetBrowserClass("Mozilla/4.7"), &TcxWebBrowserOpera::StaticClass());
  // The default need not be registered: Netscape 6 is missing from this factory's list and is
  // returned all the same.
  factory.SetDefaultBrowser(&TcxWebBrowserNS6::StaticClass());
  EXPECT_EQ(factory.GetBrowserClass("Mozilla/4.7"), &TcxWebBrowserNS6::StaticClass());
  // The default only steps in when nothing matches; a text that IE4 claims still goes to IE4.
  EXPECT_EQ(factory.GetBrowserClass("MSIE 4.0"), &TcxWebBrowserIE4::StaticClass());
}

TEST_F(BrowsersTest, FinalizeEmptiesTheRegistry) {
  // The fixture finalises once more after the test, so finalising an empty registry has to do no
  // harm.
  FinalizeRender();
  EXPECT_TRUE(BrowserFactory().Browsers().empty());
  EXPECT_EQ(BrowserFactory().DefaultBrowser(), nullptr);
  EXPECT_EQ(BrowserOf("Mozilla/4.7"), "none");
}

TEST(BrowserClasses, NamesAndPositioning) {
  struct Case {
    TcxWebBrowserClass browser;
    const char* className;
    const char* browserName;
    // The results expected when grid, absolute and flow positioning are requested, in that order.
    // Netscape 4 is the only class that changes one: absolute becomes grid.
    TcxWebPositioningType grid, absolute, flow;
  };
  const Case cases[] = {
      {&TcxWebBrowserIE4::StaticClass(), "TcxWebBrowserIE4", "Internet Explorer Ver 4", cxptGrid,
       cxptAbsolute, cxptFlow},
      {&TcxWebBrowserIE::StaticClass(), "TcxWebBrowserIE", "Internet Explorer Ver 5 or higher",
       cxptGrid, cxptAbsolute, cxptFlow},
      {&TcxWebBrowserNS4::StaticClass(), "TcxWebBrowserNS4", "Netscape 4", cxptGrid, cxptGrid,
       cxptFlow},
      {&TcxWebBrowserNS6::StaticClass(), "TcxWebBrowserNS6", "Netscape", cxptGrid, cxptAbsolute,
       cxptFlow},
      {&TcxWebBrowserOpera::StaticClass(), "TcxWebBrowserOpera", "Opera", cxptGrid, cxptAbsolute,
       cxptFlow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.browser->ClassName(), c.className);
    EXPECT_EQ(c.browser->UnitName(), "cxWebRender");
    // All five derive directly from the common base. IE4 is a sibling of IE, not a descendant, so
    // a change to one does not reach the other.
    EXPECT_EQ(c.browser->ClassParent(), &TcxWebBrowser::StaticClass());
    EXPECT_TRUE(c.browser->InheritsFrom(&TObject::StaticClass()));
    EXPECT_EQ(c.browser->GetBrowserName(), c.browserName);
    EXPECT_EQ(c.browser->AdjustPositioningType(cxptGrid), c.grid) << c.className;
    EXPECT_EQ(c.browser->AdjustPositioningType(cxptAbsolute), c.absolute) << c.className;
    EXPECT_EQ(c.browser->AdjustPositioningType(cxptFlow), c.flow) << c.className;
  }
  // The names have to follow the order of the enumeration values, because a name is found by its
  // position in this list.
  EXPECT_EQ(EnumTypeInfo(cxptFlow).Names,
            (std::vector<std::string>{"cxptGrid", "cxptAbsolute", "cxptFlow"}));
}

}  // namespace
}  // namespace qs
