// Client scripts: the library of client-side functions a page carries (post-backs, hover styles,
// modifier keys, focus in tab order, scroll and focus restore on load).
//
// A script is a class used as a value, never an instance: a TcxWebScriptClass points at the
// metaclass of one of the script classes, whose class-level operations write the script's
// hidden fields into the page's form and its text into the page's script element. Components
// name the classes they need; the thread's script factory (ClientScriptFactory.h) writes each
// registered class once per page.
//
//   TcxWebScriptClass script = &TcxWebPostBackScript::StaticClass();
//   script->WriteHiddenFields(builder, pageModule);   // __TARGETNAME, __ACTIONNAME
//   script->WriteScript(builder, pageModule);         // AllowPostBack and __doPostBack
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/Object.h"

namespace qs {

class IcxWebPageModule;
class TcxHTMLTextBuilder;

// The page module being produced, as the script operations receive it.
using TcxWebScriptRenderArgument = IcxWebPageModule&;

// The metaclass of the script classes: their class-level operations.
class TcxWebScriptMeta : public TClassInfo {
 public:
  using TClassInfo::TClassInfo;

  // Writes the indented line <input type="hidden" name="N" id="N" value="V" />.
  virtual void WriteHiddenField(TcxHTMLTextBuilder& builder, std::string_view name,
                                std::string_view value) const;
  // Writes the hidden fields the script fills; nothing here.
  virtual void WriteHiddenFields(TcxHTMLTextBuilder& builder,
                                 TcxWebScriptRenderArgument module) const;
  // Writes the script text; nothing here.
  virtual void WriteScript(TcxHTMLTextBuilder& builder, TcxWebScriptRenderArgument module) const;

 protected:
  // The component behind the page module; its Name is the name of the page's form.
  static TComponent& ModuleComponent(TcxWebScriptRenderArgument module);
};

// A script class reference; null stands for none.
using TcxWebScriptClass = const TcxWebScriptMeta*;

// The root of the script classes; it writes nothing. No script class is ever instantiated.
class TcxWebScript : public TPersistent {
  QS_CLASS_META(TcxWebScript, TcxWebScriptMeta)
 public:
  TcxWebScript() = delete;
};

// AllowPostBack and __doPostBack(eventTarget, eventArgument), which posts the page once;
// fields __TARGETNAME and __ACTIONNAME.
class TcxWebPostBackScript : public TcxWebScript {
  QS_CLASS_META(TcxWebPostBackScript, TcxWebScriptMeta)
};

// __ChangeStyle(e, srcElement, StyleName), which switches an element to its hover style and
// back; no fields.
class TcxWebChangeStyleScript : public TcxWebScript {
  QS_CLASS_META(TcxWebChangeStyleScript, TcxWebScriptMeta)
};

// __Modifiers(e) and __doAdvancedPostBack(e, eventTarget, eventArgument), a post-back that also
// sends the modifier keys; field __SHIFTSTATE. Needs TcxWebPostBackScript on the page too.
class TcxWebAdvancedPostBackScript : public TcxWebScript {
  QS_CLASS_META(TcxWebAdvancedPostBackScript, TcxWebScriptMeta)
};

// TabItem, TabArray (one entry per tab control of the page) and the focus functions that
// form controls bind (__onElementFocus, __onElementBlur); no fields.
class TcxWebFocusedScript : public TcxWebScript {
  QS_CLASS_META(TcxWebFocusedScript, TcxWebScriptMeta)
};

// WebModuleName and __moduleLoad, which restores the posted scroll position and focus on load;
// fields __ACTIVECONTROLNAME, __LEFTPOS and __TOPPOS.
class TcxWebInitScript : public TcxWebScript {
  QS_CLASS_META(TcxWebInitScript, TcxWebScriptMeta)
};

// Registers the five script classes with the class registry, so they can be found by name.
void RegisterScriptClasses();
// Takes them out of the class registry again.
void UnregisterScriptClasses();

}  // namespace qs
