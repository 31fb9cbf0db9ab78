/*
 * Supplies the client-side JavaScript for post-backs, hover styles, modifier keys, tab order and
 * restoring scroll and focus, with the hidden form fields these functions fill. Each StaticClass()
 * ties a script class to a metaclass object, and the local Meta classes override its operations to
 * write fields and text. Texts that address the form are templates, completed on each call with
 * the name of the module's component. The scripts also meet in the browser: __doPostBack and
 * __onElementFocus store into fields that InitMeta writes, and __moduleLoad applies the position
 * and focus the module reports.
 */
#include "framework/render/ClientScripts.h"

#include "framework/render/Renderers.h"

#include <array>
#include <initializer_list>

#include "framework/intf/PostBackFields.h"
#include "framework/intf/WebControls.h"
#include "framework/intf/WebPageModule.h"
#include "framework/render/HTMLTextBuilder.h"
#include "framework/render/Messages.h"
#include "framework/render/TextHelpers.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {
namespace {

constexpr const char* kUnit = "cxWebScriptFactory";

// Script texts keep CR LF between their lines, as the rest of the page does.
std::string Lines(std::initializer_list<std::string_view> lines) {
  // The break goes in before a line, and only once there is text, so {"a", "b"} gives a and b with
  // one CR LF between them. An empty last entry therefore ends the text with CR LF, as in
  // FocusedMeta, while an empty first entry would add nothing.
  std::string text;
  for (std::string_view line : lines) {
    if (!text.empty()) text.append("\r\n");
    text.append(line);
  }
  return text;
}

// A script line that names a post-back field: the field's name between the two parts.
std::string FieldLine(std::string_view before, const char* field, std::string_view after) {
  // Plain concatenation leaves a placeholder such as %0:s in either part untouched, for the later
  // Format call to fill. For the target field the result is "    theForm.__TARGETNAME.value =
  // eventTarget;".
  std::string line(before);
  line.append(field).append(after);
  return line;
}

// Every script text goes in indented at the script element's depth, one line break after it.
void WriteScriptText(TcxHTMLTextBuilder& builder, std::string_view text) {
  builder.WriteText(text, true, true);
}

// __doPostBack also stores the scroll offsets in the two position fields, which InitMeta writes,
// not this class. Without them on the form the assignment fails in the browser before
// theForm.submit() is reached, so TcxWebInitScript has to be on the page as well.
class PostBackMeta : public TcxWebScriptMeta {
 public:
  using TcxWebScriptMeta::TcxWebScriptMeta;

  // Both fields start empty; __doPostBack fills them from its arguments just before it submits the
  // form.
  void WriteHiddenFields(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument) const override {
    WriteHiddenField(builder, kTargetNameField, "");
    WriteHiddenField(builder, kActionNameField, "");
  }

  void WriteScript(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument module) const override {
    // Built on the first call and shared by all threads after that, so it must stay free of page
    // data; the form name remains the placeholder %0:s. The function tests AllowPostBack first and
    // clears it after submitting, which makes a second click on the same page return without
    // posting.
    static const std::string function = Lines({
        "function __doPostBack(eventTarget, eventArgument) {",
        "    if (AllowPostBack == false) return;",
        "    var theForm = document.%0:s;",
        FieldLine("    theForm.", kTargetNameField, ".value = eventTarget;"),
        FieldLine("    theForm.", kActionNameField, ".value = eventArgument;"),
        "    if (navigator.appName.indexOf(\"Netscape\") != -1) {",
        FieldLine("        theForm.", kLeftPosField, ".value = window.pageXOffset;"),
        FieldLine("        theForm.", kTopPosField, ".value = window.pageYOffset;"),
        "    } else {",
        FieldLine("        theForm.", kLeftPosField, ".value = document.body.scrollLeft;"),
        FieldLine("        theForm.", kTopPosField, ".value = document.body.scrollTop;"),
        "    }",
        "    theForm.submit();",
        "    AllowPostBack = false;",
        "}",
    });
    WriteScriptText(builder, "var AllowPostBack = true;");
    // For a module component named Main, the placeholder line becomes "var theForm =
    // document.Main;".
    WriteScriptText(builder, Format(function, {ModuleComponent(module).Name()}));
  }
};

// One savedStyle variable serves the whole page. A call with a StyleName saves the element's class
// and replaces it, and a call without one puts the saved class back, so the two calls have to come
// in pairs for one element before another element's turn.
class ChangeStyleMeta : public TcxWebScriptMeta {
 public:
  using TcxWebScriptMeta::TcxWebScriptMeta;

  void WriteScript(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument) const override {
    static const std::string text = Lines({
        "var savedStyle;",
        "function __ChangeStyle(e, srcElement, StyleName) {",
        "    if (srcElement) {",
        "        if (StyleName) {",
        "            savedStyle = srcElement.className;",
        "            srcElement.className = StyleName;",
        "        } else {",
        "            srcElement.className = savedStyle;",
        "        }",
        "    }",
        "}",
    });
    // Written as it stands, without Format, because the text names no form and has no
    // placeholders.
    WriteScriptText(builder, text);
  }
};

class AdvancedPostBackMeta : public TcxWebScriptMeta {
 public:
  using TcxWebScriptMeta::TcxWebScriptMeta;

  void WriteHiddenFields(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument) const override {
    // Zero is also what __Modifiers stores when no key is held, so a plain __doPostBack posts the
    // same value as an advanced one without modifiers.
    WriteHiddenField(builder, kShiftStateField, "0");
  }

  // The keys are summed as numbers: adding them to the field's text would give "012" for
  // Alt+Ctrl, where Netscape 4's modifiers give 3.
  void WriteScript(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument module) const override {
    // __doAdvancedPostBack calls __Modifiers first because __doPostBack submits the form; a value
    // stored later would miss the post. Alt+Shift, for example, is stored as 1 + 4 = 5.
    static const std::string text = Lines({
        "function __Modifiers(e) {",
        FieldLine("    var shiftState = document.%0:s.", kShiftStateField, ";"),
        "    if (typeof(e.modifiers) != \"undefined\") {",
        "        shiftState.value = e.modifiers;",
        "    } else {",
        "        var keys = 0;",
        "        if (e.altKey) keys += 1;",
        "        if (e.ctrlKey) keys += 2;",
        "        if (e.shiftKey) keys += 4;",
        "        shiftState.value = keys;",
        "    }",
        "}",
        "function __doAdvancedPostBack(e, eventTarget, eventArgument) {",
        "    __Modifiers(e);",
        "    __doPostBack(eventTarget, eventArgument);",
        "}",
    });
    WriteScriptText(builder, Format(text, {ModuleComponent(module).Name()}));
  }
};

// On focus, __onElementFocus moves on from an element whose TabArray entry is missing or has no
// tab stop. It first checks that some entry has a stop, since otherwise each move could trigger
// another without end. With tab indexes 1 to 3, moving forward from 3 finds no 4 and wraps to 1;
// moving back from 1 skips the search for 0 and takes the highest index, 3.
class FocusedMeta : public TcxWebScriptMeta {
 public:
  using TcxWebScriptMeta::TcxWebScriptMeta;

  // Output order matters: the TabItem constructor and the empty TabArray come first, because the
  // entry lines after them run while the page loads. The functions come last and read the array
  // only when called.
  void WriteScript(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument module) const override {
    static const std::string tabItem = Lines({
        "function TabItem(AName, ATabIndex, ATabStop) {",
        "  this.Name = AName;",
        "  this.TabIndex = ATabIndex;",
        "  this.TabStop = ATabStop;",
        "}",
        "var TabArray = new Array();",
    });
    // Netscape browsers return before reading the event's source element, which they lack.
    static const std::string functions = Lines({
        "function getTabStop(name) {",
        "    for (var i = 0; i < TabArray.length; i++) {",
        "        if (TabArray[i].Name == name) return TabArray[i].TabStop;",
        "    }",
        "    return false;",
        "}",
        "function getTabIndex(name) {",
        "    for (var i = 0; i < TabArray.length; i++) {",
        "        if (TabArray[i].Name == name) return TabArray[i].TabIndex;",
        "    }",
        "    return 0;",
        "}",
        "function isReverseFocusing(e) {",
        "    if (typeof(e.modifiers) != \"undefined\") return;",
        "    return e.shiftKey;",
        "}",
        "function __onElementBlur(e) {",
        "    return false;",
        "}",
        "function __onElementFocus(e) {",
        "    var hasTabStop = false;",
        "    for (var i = 0; i < TabArray.length; i++) {",
        "        if (TabArray[i].TabStop) hasTabStop = true;",
        "    }",
        "    if (!hasTabStop) return true;",
        "    if (navigator.appName.indexOf(\"Netscape\") != -1) return false;",
        "    var srcElement = event.srcElement;",
        FieldLine("    document.%0:s.", kActiveControlNameField, ".value = srcElement.name;"),
        "    if (getTabStop(srcElement.name) != true) {",
        "        if (isReverseFocusing(e)) {",
        "            focusPrevElement(e);",
        "        } else {",
        "            focusNextElement(e);",
        "        }",
        "    }",
        "}",
        "function focusNextElement(e) {",
        "    if (navigator.appName.indexOf(\"Netscape\") != -1) return false;",
        "    var n = e.srcElement.tabIndex;",
        "    var elements = document.%0:s.elements;",
        "    var first = null;",
        "    for (var i = 0; i < elements.length; i++) {",
        "        if (elements[i].tabIndex == n + 1) {",
        "            elements[i].focus();",
        "            return;",
        "        }",
        "        if (elements[i].tabIndex == 1) first = elements[i];",
        "    }",
        "    if (first != null) first.focus();",
        "}",
        "function focusPrevElement(e) {",
        "    if (navigator.appName.indexOf(\"Netscape\") != -1) return false;",
        "    var n = e.srcElement.tabIndex;",
        "    var elements = document.%0:s.elements;",
        "    var last = elements[n];",
        "    for (var i = 0; i < elements.length; i++) {",
        "        if (n - 1 > 0 && elements[i].tabIndex == n - 1) {",
        "            elements[i].focus();",
        "            return;",
        "        }",
        "        if (last == null || elements[i].tabIndex > last.tabIndex) last = elements[i];",
        "    }",
        "    if (last != null) last.focus();",
        "}",
        "",
    });
    TComponent& component = ModuleComponent(module);
    WriteScriptText(builder, tabItem);
    for (int i = 0; i < component.ComponentCount(); ++i) {
      TComponent* child = component.Components(i);
      auto* control = As<IcxWebControl>(child);
      // A component gets an entry only if it supports both interfaces; others are skipped, and
      // getTabStop then answers false for their names.
      if (control == nullptr || As<IcxWebTabControl>(child) == nullptr) continue;
      // Tab order 0 is written as index 1, the value focusNextElement looks for when it wraps
      // round. Assigning at TabArray.length appends, so entries follow component order, not tab
      // order. The tab stop goes in unquoted and must read as a JavaScript boolean.
      WriteScriptText(builder, Format("TabArray[TabArray.length] = new TabItem(\"%s\", %d, %s);",
                                      {child->Name(), control->GetTabOrder() + 1,
                                       BoolToText(control->GetTabStop())}));
    }
    // The one argument fills every %0:s in the text, since each names argument 0. A literal
    // percent sign added to these functions would have to be doubled.
    WriteScriptText(builder, Format(functions, {component.Name()}));
  }
};

class InitMeta : public TcxWebScriptMeta {
 public:
  using TcxWebScriptMeta::TcxWebScriptMeta;

  // This class only creates the fields. __onElementFocus fills the active control's name, and
  // __doPostBack fills the two scroll offsets.
  void WriteHiddenFields(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument) const override {
    WriteHiddenField(builder, kActiveControlNameField, "");
    WriteHiddenField(builder, kLeftPosField, "");
    WriteHiddenField(builder, kTopPosField, "");
  }

  // Only component names and integers go into the text, never posted text itself.
  void WriteScript(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument module) const override {
    // An onload handler set earlier is kept in __WindowOnLoad and called at the end of
    // __moduleLoad, so installing this one does not lose it. The placeholders are numbered because
    // the form name and both offsets occur more than once.
    static const std::string text = Lines({
        "var WebModuleName = \"%0:s\";",
        "var __WindowOnLoad = (window.onload != null) ? window.onload : function() {};",
        "window.onload = __moduleLoad;",
        "function __moduleLoad() {",
        "    if (!window.event) {",
        "        window.scrollTo(%2:d, %3:d);",
        "    } else {",
        "        document.body.scrollLeft = %2:d;",
        "        document.body.scrollTop = %3:d;",
        "    }",
        "    var theForm = document.%0:s;",
        "    for (var i = 0; i < theForm.elements.length; i++) {",
        "        if (theForm.elements[i].name == \"%1:s\") {",
        "            theForm.elements[i].focus();",
        "            break;",
        "        }",
        "    }",
        "    __WindowOnLoad();",
        "}",
    });
    // These defaults stay when the module does not support IcxWebClientData, and the page then
    // scrolls to 0, 0.
    std::string activeControl;
    int left = 0;
    int top = 0;
    if (auto* client = As<IcxWebClientData>(&module)) {
      // An active control that is not a component has no name to look for, so activeControl stays
      // empty.
      if (auto* active = As<TComponent>(client->GetActiveControl())) activeControl = active->Name();
      left = client->GetClientLeftPos();
      top = client->GetClientTopPos();
    }
    // The argument order is fixed by the placeholder numbers: 0 form name, 1 active control, 2
    // left, 3 top. Swapping the last two would still format, but would exchange the scroll axes.
    WriteScriptText(builder,
                    Format(text, {ModuleComponent(module).Name(), activeControl, left, top}));
  }
};

}  // namespace

// The script classes here write their fields through this virtual method, so an override in a
// metaclass changes the markup of all the fields it writes.
void TcxWebScriptMeta::WriteHiddenField(TcxHTMLTextBuilder& builder, std::string_view name,
                                        std::string_view value) const {
  WriteHiddenInput(builder, name, value);
}

void TcxWebScriptMeta::WriteHiddenFields(TcxHTMLTextBuilder&, TcxWebScriptRenderArgument) const {}

void TcxWebScriptMeta::WriteScript(TcxHTMLTextBuilder&, TcxWebScriptRenderArgument) const {}

// Queries the interface for the component behind it, and checks the result before it is
// dereferenced. The scripts use the component's Name in "document.Name", so it has to match the
// form's name and be a valid JavaScript identifier.
TComponent& TcxWebScriptMeta::ModuleComponent(TcxWebScriptRenderArgument module) {
  auto* component = As<TComponent>(&module);
  Assert(component != nullptr, msg::render::kScriptModuleNotComponent);
  return *component;
}

// The local static is made on the first call, even when several threads arrive together, and keeps
// one address, which is what lets script classes be compared by pointer. Asking for the parent's
// StaticClass() in the initializer ensures the parent's metaclass exists first.
const TcxWebScriptMeta& TcxWebScript::StaticClass() {
  static const TClass<TcxWebScript, TcxWebScriptMeta> info("TcxWebScript", kUnit,
                                                           &TPersistent::StaticClass());
  return info;
}

// PostBackMeta supplies the behaviour, but callers see only the TcxWebScriptMeta base, so the
// local metaclass can change without touching the header.
const TcxWebScriptMeta& TcxWebPostBackScript::StaticClass() {
  static const TClass<TcxWebPostBackScript, PostBackMeta> info("TcxWebPostBackScript", kUnit,
                                                               &TcxWebScript::StaticClass());
  return info;
}

const TcxWebScriptMeta& TcxWebChangeStyleScript::StaticClass() {
  static const TClass<TcxWebChangeStyleScript, ChangeStyleMeta> info(
      "TcxWebChangeStyleScript", kUnit, &TcxWebScript::StaticClass());
  return info;
}

// The parent is the root script class, not TcxWebPostBackScript, so registering this class with
// the script factory does not bring in __doPostBack; that class must be registered too.
const TcxWebScriptMeta& TcxWebAdvancedPostBackScript::StaticClass() {
  static const TClass<TcxWebAdvancedPostBackScript, AdvancedPostBackMeta> info(
      "TcxWebAdvancedPostBackScript", kUnit, &TcxWebScript::StaticClass());
  return info;
}

const TcxWebScriptMeta& TcxWebFocusedScript::StaticClass() {
  static const TClass<TcxWebFocusedScript, FocusedMeta> info("TcxWebFocusedScript", kUnit,
                                                             &TcxWebScript::StaticClass());
  return info;
}

const TcxWebScriptMeta& TcxWebInitScript::StaticClass() {
  static const TClass<TcxWebInitScript, InitMeta> info("TcxWebInitScript", kUnit,
                                                       &TcxWebScript::StaticClass());
  return info;
}

namespace {

// The list that registration and unregistration share; the root TcxWebScript is left out. A new
// script class needs an entry here and a larger size in both array types. A size larger than the
// number of entries would leave null pointers, which the loops below dereference.
const std::array<TcxWebScriptClass, 5>& ScriptClasses() {
  static const std::array<TcxWebScriptClass, 5> classes = {
      &TcxWebPostBackScript::StaticClass(), &TcxWebChangeStyleScript::StaticClass(),
      &TcxWebAdvancedPostBackScript::StaticClass(), &TcxWebFocusedScript::StaticClass(),
      &TcxWebInitScript::StaticClass()};
  return classes;
}

}  // namespace

// This only makes the classes known by name. Whether a page carries a script is decided
// separately, by the thread's script factory.
void RegisterScriptClasses() {
  for (TcxWebScriptClass cls : ScriptClasses()) RegisterClass(*cls);
}

// Walks the same list as RegisterScriptClasses, so what was registered is exactly what is taken
// out.
void UnregisterScriptClasses() {
  for (TcxWebScriptClass cls : ScriptClasses()) UnregisterClass(*cls);
}

}  // namespace qs
