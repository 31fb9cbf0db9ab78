// Writes the pages of the client-script browser test: the form of a page module named Form1
// carrying all five client scripts with their hidden fields, as the page production lays them
// out, and controls that call into them.
//
//   client_scripts_page DIR   writes DIR/first.html (nothing posted) and DIR/posted.html
//                             (posted: active control Edit1, scroll position 40, 300)
#include <fstream>
#include <iostream>
#include <string>

#include "framework/render/ClientScriptFactory.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "tests/framework/render/ClientScriptTestModule.h"

namespace qs {
namespace {

using test::TClientScriptTestModule;

// The classes in the order the page's components would register them: a label with a hover
// style, a button with an OnClick handler, and the application's advanced post-back.
void RegisterPageScripts() {
  TcxWebScriptFactory& scripts = ScriptFactory();
  scripts.RegisterScript(TcxWebChangeStyleScript::StaticClass());
  scripts.RegisterScript(TcxWebInitScript::StaticClass());
  scripts.RegisterScript(TcxWebFocusedScript::StaticClass());
  scripts.RegisterScript(TcxWebPostBackScript::StaticClass());
  scripts.RegisterScript(TcxWebAdvancedPostBackScript::StaticClass());
}

void WriteButton(TcxHTMLTextBuilder& b, const char* name, int tabIndex, const char* onClick) {
  b.WriteSingleTag(TcxHTMLTagInput, true, true);
  b.WriteAttribute(aType, "button");
  b.WriteAttribute(aName, name);
  b.WriteAttribute(aId, name);
  b.WriteAttribute(aValue, name);
  b.WriteAttribute(aTabindex, tabIndex);
  b.WriteEventAttribute(eOnClick, onClick);
  b.WriteEventAttribute(eOnFocus, "__onElementFocus(event)");
  b.WriteEventAttribute(eOnBlur, "__onElementBlur(event)");
}

void WriteSpace(TcxHTMLTextBuilder& b, const char* width, const char* height) {
  b.WriteBeginTag(TcxHTMLTagDiv, true, false);
  b.WriteStyleAttribute(saWidth, width);
  b.WriteStyleAttribute(saHeight, height);
  b.WriteEndTag(TcxHTMLTagDiv, false, true);
}

// The controls stand 600 pixels down, so that they stay in view at the posted scroll position
// (focusing an element out of view would scroll back to it).
void WriteControls(TcxHTMLTextBuilder& b) {
  WriteSpace(b, "10px", "600px");
  WriteButton(b, "Button1", 1, "__doPostBack('Button1', 'CLICK')");
  WriteButton(b, "Button2", 2, "__doAdvancedPostBack(event, 'Button2', 'CLICK')");
  b.WriteSingleTag(TcxHTMLTagInput, true, true);
  b.WriteAttribute(aType, "text");
  b.WriteAttribute(aName, "Edit1");
  b.WriteAttribute(aId, "Edit1");
  b.WriteAttribute(aTabindex, 3);
  b.WriteEventAttribute(eOnFocus, "__onElementFocus(event)");
  b.WriteEventAttribute(eOnBlur, "__onElementBlur(event)");
  b.WriteBeginTag(TcxHTMLTagSpan, true, false);
  b.WriteAttribute(aId, "Label1");
  b.WriteAttribute(aClass, "LabelDefault");
  b.WriteEventAttribute(eOnMouseOver, "__ChangeStyle(event, this, 'LabelHover');");
  b.WriteEventAttribute(eOnMouseOut, "__ChangeStyle(event, this);");
  b.WriteText("Hover", false, false);
  b.WriteEndTag(TcxHTMLTagSpan, false, true);
  WriteSpace(b, "3000px", "3000px");  // room to scroll in both directions
}

std::string Page(TClientScriptTestModule& module) {
  TcxWebScriptFactory& scripts = ScriptFactory();
  scripts.ClearScripts();
  RegisterPageScripts();
  TcxHTMLTextBuilder b(nullptr);
  // The body's own onload handler must survive the init script's.
  b.WriteText(
      "<html>\r\n<head>\r\n<title>Client scripts</title>\r\n<link rel=\"icon\" href=\"data:,\">\r\n"
      "</head>\r\n<body onload=\"window.bodyLoaded = true;\">",
      false, true);
  b.WriteBeginTag(TcxHTMLTagForm, false, true);
  b.WriteAttribute(aName, module.Name());
  b.WriteAttribute(aAction, "/echo");
  b.WriteAttribute(aMethod, "post");
  b.WriteAttribute(aEnctype, "application/x-www-form-urlencoded");
  b.WriteSingleTag(TcxHTMLTagInput, true, true);
  b.WriteAttribute(aName, "__FORMNAME");
  b.WriteAttribute(aType, "hidden");
  b.WriteAttribute(aValue, module.Name());
  scripts.WriteAllHiddenFields(b, module);
  b.WriteBeginTag(TcxHTMLTagScript, true, true);
  b.WriteAttribute(aLanguage, "JavaScript1.2");
  b.WriteAttribute(aType, "text/javascript");
  b.WriteText("<!--", true, true);
  scripts.WriteAllScripts(b, module);
  b.WriteText("// -->", true, true);
  b.WriteEndTag(TcxHTMLTagScript, true, true);
  WriteControls(b);
  b.WriteEndTag(TcxHTMLTagForm, false, true);
  b.WriteText("</body>\r\n</html>", false, true);
  b.Finish();
  scripts.ClearScripts();
  return b.Text();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw EStreamError("Cannot write " + path);
}

void WritePages(const std::string& dir) {
  auto module = TClientScriptTestModule::Make("Form1");
  module->AddTabControl("Button1", 0, true);
  module->AddTabControl("Button2", 1, true);
  auto* edit = module->AddTabControl("Edit1", 2, true);
  module->Create<test::TClientScriptTestControl>("Label1");
  WriteFile(dir + "/first.html", Page(*module));
  module->Post(edit, 40, 300);
  WriteFile(dir + "/posted.html", Page(*module));
}

}  // namespace
}  // namespace qs

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: client_scripts_page DIR\n";
    return 2;
  }
  try {
    qs::WritePages(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "client_scripts_page: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
