/*
 * Runs a program in a script engine and supplies the objects it can name. Execute creates the
 * engine, gives it a Site and registers the names from GetNamedItems; the engine comes back
 * through the Site, which resolves a name with FindNamedItem and stores errors in errors_. The web
 * scripter fills its list of objects in its constructor and overrides both name hooks, so the base
 * class needs no knowledge of pages. The list holds bare pointers, so the objects must outlive the
 * run.
 */
#include "framework/scripting/WebScripter.h"

#include "framework/scripting/Messages.h"
#include "framework/scripting/ScriptDispFactory.h"
#include "framework/scripting/WebScriptProducer.h"
#include "framework/services/WebSessions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebSession.h"

namespace qs {

// What the engine asks of the scripter: the objects of named items, wrapped for scripts, and
// the errors of the run.
class TcxCustomScripter::Site : public IScriptSite {
 public:
  explicit Site(TcxCustomScripter& scripter) : scripter_(scripter) {}

  HResult GetItemInfo(std::string_view name, DispatchPtr& item) override {
    // Cleared first, so that each failing return below leaves the caller with no object.
    item = nullptr;
    if (name.empty()) return E_POINTER;
    TObject* object = scripter_.FindNamedItem(name);
    if (object == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    item = ScriptDispFactory().Wrap(object);
    return item ? S_OK : TYPE_E_ELEMENTNOTFOUND;
  }

  void OnScriptError(const TScriptErrorInfo& report) override {
    // The values follow the field order of TcxScriptError; reordering its fields means reordering
    // them here.
    TcxScriptError error{report.CharPosition, report.Code,   report.Description,
                         report.Line,         report.Source, report.LineText};
    // Adjusts the copy in place before it is stored, so Errors holds what an override made of the
    // position.
    scripter_.TranslateErrorPosition(error.Line, error.CharPosition, error.LineText);
    scripter_.errors_.push_back(std::move(error));
  }

 private:
  TcxCustomScripter& scripter_;
};

const TClassInfo& TcxCustomScripter::StaticClass() {
  static const TClass<TcxCustomScripter> info(
      "TcxCustomScripter", "cxScripter", &TComponent::StaticClass(),
      [](TPropertyTable<TcxCustomScripter>& p) {
        p.String("ScriptEngine", &TcxCustomScripter::ScriptEngine,
                 &TcxCustomScripter::SetScriptEngine);
      });
  return info;
}

TcxCustomScripter::TcxCustomScripter(TComponent* owner) : TComponent(owner) {}

// The wrappers the run made on this thread go with the scripter that made them.
TcxCustomScripter::~TcxCustomScripter() {
  ReleaseScriptDispThread();
}

void TcxCustomScripter::Execute(std::string_view script) {
  // Cleared before the engine is created, so a failed creation does not leave the previous run's
  // errors behind.
  errors_.clear();
  HResult failure = S_OK;
  std::unique_ptr<IScriptEngine> engine = CreateScriptEngine(scriptEngine_, failure);
  if (engine == nullptr)
    throw Exception(Format(msg::scripting::kCannotCreateEngine, {scriptEngine_, failure}));
  // The engine gets a bare pointer to this local, and Close is called while it still exists.
  Site site(*this);
  engine->SetScriptSite(&site);
  names_.Clear();
  GetNamedItems(names_);
  // Only names are registered here, and before the program runs; the objects are looked up when
  // the engine asks the Site for them.
  for (int i = 0; i < names_.Count(); ++i) engine->AddNamedItem(names_.Strings(i));
  engine->Run(script);
  engine->Close();
}

void TcxCustomScripter::GetNamedItems(TStrings&) {}

TObject* TcxCustomScripter::FindNamedItem(std::string_view) {
  return nullptr;
}

void TcxCustomScripter::TranslateErrorPosition(int&, int&, const std::string&) {}

const TClassInfo& TcxWebScripter::StaticClass() {
  static const TClass<TcxWebScripter> info("TcxWebScripter", "cxScripter",
                                           &TcxCustomScripter::StaticClass());
  return info;
}

TcxWebScripter::TcxWebScripter(TcxWebScriptProducer& producer)
    : TcxCustomScripter(nullptr), producer_(producer) {
  // Added first, so a component that is also named "Response" cannot take its place in the lookup.
  AddNamedObject("Response", &producer_);
  if (TWebContext* context = WebContext()) {
    AddNamedObject("Request", &context->Request());
    AddNamedObject("Session", context->Session());
    AddNamedObject("Sessions", &WebSessions());
    AddNamedObject("Context", context);
  }
  if (TComponent* form = producer_.GetComponent()) {
    AddNamedObject("Form", form);
    // The module answers to "Form" and to its own name. Unnamed objects are skipped, since
    // GetItemInfo refuses an empty name.
    if (!form->Name().empty()) AddNamedObject(form->Name(), form);
    for (int i = 0; i < form->ComponentCount(); ++i) {
      TComponent* component = form->Components(i);
      if (!component->Name().empty()) AddNamedObject(component->Name(), component);
    }
  }
}

void TcxWebScripter::AddNamedObject(std::string name, TObject* object) {
  objects_.emplace_back(std::move(name), object);
}

void TcxWebScripter::GetNamedItems(TStrings& names) {
  for (const auto& [name, object] : objects_) names.Add(name);
}

TObject* TcxWebScripter::FindNamedItem(std::string_view name) {
  // Letter case is ignored, so "request" finds "Request". A null object stored under a matching
  // name ends the search too, and the Site reports it as not found.
  for (const auto& [itemName, object] : objects_)
    if (SameText(itemName, name)) return object;
  return nullptr;
}

}  // namespace qs
