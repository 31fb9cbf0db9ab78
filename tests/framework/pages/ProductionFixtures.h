// The modules of the page-module and production tests: a designed page (a push button with
// OnClick, a label, a recorder of values and actions), a page without template, a data module
// with a recorder, and a home module that serves the templates the test sets. Each module's
// events log to ProductionLog() and call the hooks a test sets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/controls/WebComponent.h"
#include "framework/pages/WebHomeDataModule.h"
#include "framework/pages/WebPageModule.h"
#include "tests/support/TestWeb.h"

namespace qs::test {

class TProdPage;

// Set by a test before its first request; reset for every test.
struct ProductionHooks {
  // Templates by file name (ProdPage's is "ProdPages.html").
  std::map<std::string, std::string> templates;
  std::function<void(TProdPage&)> loaded;
  std::function<void(TProdPage&)> activate;
  std::function<void(TProdPage&)> beforeRender;
  std::function<void(TProdPage&)> afterRender;
  std::function<void(TProdPage&, bool&)> beforeGenerateContent;
  std::function<void(TProdPage&)> click;
};
ProductionHooks& Production();
// What the modules did, in order.
std::vector<std::string>& ProductionLog();

// Reads the posted value of Field (its own name when empty) and answers the actions "", "CLICK"
// and "A"; logs "values <name>: <line>", "changed <name>", "action <name>: <action>:<param>:
// <shift>" and "after <name> creating=<0|1>".
class TRecorder : public TcxWebComponent {
  QS_CLASS(TRecorder)
 public:
  using TcxWebComponent::TcxWebComponent;
  const std::string& Field() const { return field_; }
  void SetField(std::string field) { field_ = std::move(field); }
  const std::string& Value() const { return value_; }
  void SetValue(std::string value) { value_ = std::move(value); }

  void RegisterValues() override;
  void ApplyValues() override;
  void ValuesChanged() override;
  void RegisterActions() override;
  void AfterActions() override;

 private:
  std::string field_;
  std::string value_;
};

// Unit ProdPages; design: flow positioning, Values test=x, OK1 (push button, OnClick), Label1,
// Recorder1 (Field test), every page event.
class TProdPage : public TcxWebPageModule {
  QS_CLASS(TProdPage)
 public:
  using TcxWebPageModule::TcxWebPageModule;
  void PageActivate(TObject* sender);
  void PageBeforeGetValues(TObject* sender);
  void PageAfterGetValues(TObject* sender);
  void PageBeforeProcessAction(TObject* sender);
  void PageAfterProcessAction(TObject* sender);
  void PageBeforeGenerateContent(TObject* sender, const std::string& pageName, bool& handled);
  void PageAfterGenerateContent(TObject* sender, const std::string& pageName);
  void PageBeforeRender(TObject* sender);
  void PageAfterRender(TObject* sender);
  void OKClick(TObject* sender);
  void Loaded() override;
};

// Registered without template file; design: no components, the page events.
class TProdEmpty : public TProdPage {
  QS_CLASS(TProdEmpty)
 public:
  using TProdPage::TProdPage;
};

// Design: Edit1, a recorder.
class TProdData : public TcxWebDataModule {
  QS_CLASS(TProdData)
 public:
  using TcxWebDataModule::TcxWebDataModule;
};

// Design: OnGetFileStream serves Production().templates.
class TProdHome : public TcxWebHomeDataModule {
  QS_CLASS(TProdHome)
 public:
  using TcxWebHomeDataModule::TcxWebHomeDataModule;
  void HomeGetFileStream(TObject* sender, const std::string& fileName, THandedStream& stream);
};

// What one request gave.
struct ProdAnswer {
  bool handled = false;
  int sentCount = 0;
  int status = 0;
  std::string content;
  std::string location;
};

// The web layer, services and rendering started, the test classes registered; the home
// module, ProdPage (made for every request), ProdEmpty and ProdData registered.
class ProductionTest : public ::testing::Test {
 protected:
  ProductionTest();
  ~ProductionTest() override;

  // A request under the script name "/app" from Internet Explorer 6; a body makes it a POST of
  // a url-encoded form.
  ProdAnswer Request(const std::string& pathInfo, const std::string& body = {},
                     const std::string& userAgent = kInternetExplorer);

  static constexpr const char* kInternetExplorer =
      "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
};

// Registers the designs of the test modules (once).
void RegisterProductionForms();

// The value attribute of the page's hidden field with that name.
std::string HiddenValue(const std::string& page, const std::string& name);
bool Contains(const std::string& text, const std::string& part);

}  // namespace qs::test
