/*
 * Defines modules whose designs are written here as form text, and a fixture that runs single
 * requests through the web request handler with rendering and controls started. The texts become
 * binary resources once per process; their event lines reach C++ methods through the names
 * published in StaticClass. Page events and the recorder component append to one log, and several
 * events then call a hook, so a test can check the order of steps and step in between them. Hooks
 * and log are unlocked statics, so requests must run one at a time.
 */
#include "tests/framework/pages/ProductionFixtures.h"
#include "framework/controls/ControlsUnit.h"

#include <list>
#include <mutex>

#include "framework/controls/WebButton.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebLabel.h"
#include "framework/render/RenderUnit.h"
#include "framework/services/ServicesUnit.h"
#include "framework/services/WebModuleFactories.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/TextForm.h"
#include "platform/web/WebInit.h"
#include "platform/web/WebRequestHandler.h"

namespace qs::test {
namespace {

// Event names on the right must match the strings published in TProdPage::StaticClass, and OK1 is
// looked up by name in OKClick. Field = 'test' makes Recorder1 register its value as "test"
// instead of under its own name.
constexpr const char* kProdPageForm = R"(object ProdPage: TProdPage
  PositioningType = cxptFlow
  Values.Strings = (
    'test=x')
  OnActivate = PageActivate
  OnAfterGenerateContent = PageAfterGenerateContent
  OnAfterRender = PageAfterRender
  OnAfterGetValues = PageAfterGetValues
  OnAfterProcessAction = PageAfterProcessAction
  OnBeforeGenerateContent = PageBeforeGenerateContent
  OnBeforeRender = PageBeforeRender
  OnBeforeGetValues = PageBeforeGetValues
  OnBeforeProcessAction = PageBeforeProcessAction
  object OK1: TcxWebButton
    Caption = 'OK'
    OnClick = OKClick
  end
  object Label1: TcxWebLabel
    Width = 262
    Caption = 'Label1'
  end
  object Recorder1: TRecorder
    Field = 'test'
  end
end
)";

// The methods named here are published by the parent class TProdPage; TProdEmpty publishes none
// itself.
constexpr const char* kProdEmptyForm = R"(object ProdEmpty: TProdEmpty
  OnAfterGenerateContent = PageAfterGenerateContent
  OnAfterRender = PageAfterRender
  OnBeforeGenerateContent = PageBeforeGenerateContent
  OnBeforeRender = PageBeforeRender
end
)";

// Edit1 sets no Field, so its value is registered under the component name, Edit1.
constexpr const char* kProdDataForm = R"(object ProdData: TProdData
  object Edit1: TRecorder
  end
end
)";

constexpr const char* kProdHomeForm = R"(object ProdHome: TProdHome
  OnGetFileStream = HomeGetFileStream
end
)";

void Log(std::string entry) {
  ProductionLog().push_back(std::move(entry));
}

}  // namespace

ProductionHooks& Production() {
  static ProductionHooks hooks;
  return hooks;
}

std::vector<std::string>& ProductionLog() {
  static std::vector<std::string> log;
  return log;
}

const TClassInfo& TRecorder::StaticClass() {
  static const TClass<TRecorder> info("TRecorder", "ProdPages", &TcxWebComponent::StaticClass(),
                                      [](TPropertyTable<TRecorder>& p) {
                                        p.String("Field", &TRecorder::Field, &TRecorder::SetField);
                                        p.String("Value", &TRecorder::Value, &TRecorder::SetValue);
                                      });
  return info;
}

void TRecorder::RegisterValues() {
  // Registers a single value with the current one as its start; ApplyValues relies on this when it
  // reads index 0.
  GetValuesHelper().AddValue(field_.empty() ? Name() : field_, value_);
}

void TRecorder::ApplyValues() {
  value_ = ValueList().ValueFromIndex(0);
  // Logs the whole line, name and value, whereas value_ keeps only the value part.
  Log("values " + Name() + ": " + ValueList().Strings(0));
}

void TRecorder::ValuesChanged() {
  Log("changed " + Name());
}

void TRecorder::RegisterActions() {
  // The handler captures the name as a pointer, which stays valid because it points to a string
  // literal. It also captures this, so it must not run after the recorder is destroyed. For
  // Recorder1, CLICK with parameter "5" and shift state 0 logs "action Recorder1: CLICK:5:0"; the
  // empty action logs "action Recorder1: :5:0".
  for (const char* name : {"", "CLICK", "A"}) {
    GetActionsHelper().RegisterAction(name, [this, name](const TcxActionParameters& params) {
      Log("action " + Name() + ": " + name + ":" + params.ActionParam + ":" +
          std::to_string(params.ShiftState));
    });
  }
}

void TRecorder::AfterActions() {
  // Records whether wcsCreating is still in the web state when the actions are over, so a test can
  // tell the two cases apart by the log.
  Log("after " + Name() + " creating=" + (GetWebState().Contains(wcsCreating) ? "1" : "0"));
}

const TClassInfo& TProdPage::StaticClass() {
  using P = TProdPage;
  // These strings are what the form text refers to. An event method added to the class needs an
  // entry here before a design can name it.
  static const TClass<P> info(
      "TProdPage", "ProdPages", &TcxWebPageModule::StaticClass(), [](TPropertyTable<P>& p) {
        p.Method("PageActivate", &P::PageActivate);
        p.Method("PageBeforeGetValues", &P::PageBeforeGetValues);
        p.Method("PageAfterGetValues", &P::PageAfterGetValues);
        p.Method("PageBeforeProcessAction", &P::PageBeforeProcessAction);
        p.Method("PageAfterProcessAction", &P::PageAfterProcessAction);
        p.Method("PageBeforeGenerateContent", &P::PageBeforeGenerateContent);
        p.Method("PageAfterGenerateContent", &P::PageAfterGenerateContent);
        p.Method("PageBeforeRender", &P::PageBeforeRender);
        p.Method("PageAfterRender", &P::PageAfterRender);
        p.Method("OKClick", &P::OKClick);
      });
  return info;
}

// Gives four events without hooks the same body. An event raised by another object logs, for
// example, "before action from elsewhere", which breaks an exact comparison of the log.
#define QS_LOG_EVENT(Method, Text)                                      \
  void TProdPage::Method(TObject* sender) {                             \
    Log(std::string(Text) + (sender == this ? "" : " from elsewhere")); \
  }
QS_LOG_EVENT(PageBeforeGetValues, "before get values")
QS_LOG_EVENT(PageAfterGetValues, "after get values")
QS_LOG_EVENT(PageBeforeProcessAction, "before action")
QS_LOG_EVENT(PageAfterProcessAction, "after action")
#undef QS_LOG_EVENT

void TProdPage::PageActivate(TObject*) {
  Log("activate");
  if (Production().activate) Production().activate(*this);
}

void TProdPage::PageBeforeGenerateContent(TObject*, const std::string& pageName, bool& handled) {
  Log("before generate " + pageName);
  // The hook can set handled through the reference; without a hook it keeps the caller's value.
  // The page name goes to the log only.
  if (Production().beforeGenerateContent) Production().beforeGenerateContent(*this, handled);
}

void TProdPage::PageAfterGenerateContent(TObject*, const std::string& pageName) {
  Log("after generate " + pageName);
}

void TProdPage::Loaded() {
  // The inherited step comes first, so the hook sees the page after the base class has finished
  // loading it. Unlike the events, this leaves no log entry.
  TcxWebPageModule::Loaded();
  if (Production().loaded) Production().loaded(*this);
}

void TProdPage::PageBeforeRender(TObject*) {
  Log("before render");
  if (Production().beforeRender) Production().beforeRender(*this);
}

void TProdPage::PageAfterRender(TObject*) {
  Log("after render");
  if (Production().afterRender) Production().afterRender(*this);
}

void TProdPage::OKClick(TObject* sender) {
  // The expected sender is the button, not the page, so it is found by its design name.
  Log(sender == FindComponent("OK1") ? "click" : "click from elsewhere");
  if (Production().click) Production().click(*this);
}

const TClassInfo& TProdEmpty::StaticClass() {
  static const TClass<TProdEmpty> info("TProdEmpty", "ProdPages", &TProdPage::StaticClass());
  return info;
}

const TClassInfo& TProdData::StaticClass() {
  static const TClass<TProdData> info("TProdData", "ProdPages", &TcxWebDataModule::StaticClass());
  return info;
}

const TClassInfo& TProdHome::StaticClass() {
  static const TClass<TProdHome> info(
      "TProdHome", "ProdPages", &TcxWebHomeDataModule::StaticClass(),
      [](TPropertyTable<TProdHome>& p) {
        p.Method("HomeGetFileStream", &TProdHome::HomeGetFileStream);
      });
  return info;
}

void TProdHome::HomeGetFileStream(TObject*, const std::string& fileName, THandedStream& stream) {
  // The key is the exact file name asked for. When the test has set no such template, stream is
  // left untouched.
  auto found = Production().templates.find(fileName);
  if (found != Production().templates.end())
    stream = THandedStream::Owned(std::make_unique<TStringStream>(found->second));
}

void RegisterProductionForms() {
  static std::once_flag once;
  // The fixture calls this for each test, but the resources stay registered for the whole process.
  std::call_once(once, [] {
    static std::list<std::string> designs;  // registered resources must stay where they are
    for (auto [name, text] :
         {std::pair{"TProdPage", kProdPageForm}, std::pair{"TProdEmpty", kProdEmptyForm},
          std::pair{"TProdData", kProdDataForm}, std::pair{"TProdHome", kProdHomeForm}}) {
      // RegisterResource is given a pointer into the string. A list does not move its elements
      // when it grows, as a vector could, and being static it outlives the tests.
      const std::string& design = designs.emplace_back(ObjectTextToBinary(text));
      RegisterResource(name, design.data(), design.size());
    }
  });
}

ProductionTest::ProductionTest() {
  RegisterProductionForms();
  // Reset before the web layer starts, so no hook or log entry of an earlier test shows up in this
  // one.
  Production() = {};
  ProductionLog().clear();
  InitWeb();
  InitializeServices();
  InitializeRender();
  InitializeControls();
  // The designs name TRecorder as text, so the class must be registered before a module holding
  // one is loaded.
  RegisterClass(TRecorder::StaticClass());
  TWebRequestHandler& handler = *WebRequestHandler();
  handler.AddWebModuleFactory(
      std::make_unique<TcxWebHomeDataModuleFactory>(TProdHome::StaticClass(), wcaCache));
  auto page = [&](const TClassInfo& cls, const char* file) {
    // With wcaDestroy a page is not kept for the next request, so state cannot carry over in the
    // module object itself.
    handler.AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
        cls, std::make_unique<TcxWebPageInfo>(file, "", "", "", true, false, ""), wcaDestroy));
  };
  // The star stands for the unit name, ProdPages, so a test supplies this page's template under
  // "ProdPages.html".
  page(TProdPage::StaticClass(), "*.html");
  // The empty file name makes this the page without a template.
  page(TProdEmpty::StaticClass(), "");
  handler.AddWebModuleFactory(
      std::make_unique<TcxWebDataModuleFactory>(TProdData::StaticClass(), wcmOnDemand, wcaDestroy));
}

ProductionTest::~ProductionTest() {
  FinalizeWeb();
  FinalizeServices();
}

ProdAnswer ProductionTest::Request(const std::string& pathInfo, const std::string& body,
                                   const std::string& userAgent) {
  TTestWebRequest request;
  request.SetScriptName("/app");
  request.SetPathInfo(pathInfo);
  request.SetHeader("User-Agent", userAgent);
  // An empty body leaves the request's default method, so a POST without content cannot be made
  // this way. The body is passed on as given and must already be url-encoded.
  if (!body.empty()) {
    request.SetMethod("POST");
    request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
    request.SetBody(body);
  }
  TTestWebResponse response(request);
  ProdAnswer answer;
  // The answer is read from what the response has sent, so this call must come before the lines
  // that fill it.
  answer.handled = WebRequestHandler()->HandleRequest(request, response);
  answer.sentCount = response.SentCount();
  answer.status = response.SentStatus();
  answer.content = response.SentContent();
  answer.location = response.SentHeader("Location");
  return answer;
}

std::string HiddenValue(const std::string& page, const std::string& name) {
  // Matches the attributes in just this order and spacing; a change in how the page writes hidden
  // fields must be followed here.
  const std::string field = "name=\"" + name + "\" type=\"hidden\" value=\"";
  size_t start = page.find(field);
  // A missing field returns a readable text instead of an empty string, so it is not mistaken for
  // an empty value.
  if (start == std::string::npos) return "(no field " + name + ")";
  start += field.size();
  // Start is now just behind the opening quote, so value="7" gives 7. The text is returned as it
  // stands in the page, with no HTML decoding.
  return page.substr(start, page.find('"', start) - start);
}

bool Contains(const std::string& text, const std::string& part) {
  // An empty part is found at position 0, so it counts as contained in any text.
  return text.find(part) != std::string::npos;
}

}  // namespace qs::test
