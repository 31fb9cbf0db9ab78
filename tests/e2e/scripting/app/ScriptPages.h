// The script pages of the scripting tests and bench/script_page.sh: page modules whose JScript
// templates (<Page>.html beside the extension library) do the work, each with its design
// (<Page>.form).
//
//   Table        a row per query field (name and value), then rows=N rows of the row number
//                and the query field "text", all HTML-escaped
//   Counter      counts the visits of one session in Session values
//   Caption      sets the caption of its label Label1 when the query says set=yes
//   Loop         a script that never ends
//   ScriptError  calls a function nobody defined
//
//   InitWeb();
//   InitializeScriptPages();   // designs, classes, a page-module factory per page
#pragma once

#include "framework/pages/WebPageModule.h"

namespace qs {

class TcxWebLabel;

class TTable : public TcxWebPageModule {
  QS_CLASS(TTable)
 public:
  using TcxWebPageModule::TcxWebPageModule;
};

// The Table page written in VBScript.
class TVBTable : public TcxWebPageModule {
  QS_CLASS(TVBTable)
 public:
  using TcxWebPageModule::TcxWebPageModule;
};

// Pages whose VBScript fails to compile and fails while it runs.
class TVBSyntaxError : public TcxWebPageModule {
  QS_CLASS(TVBSyntaxError)
 public:
  using TcxWebPageModule::TcxWebPageModule;
};

class TVBRuntimeError : public TcxWebPageModule {
  QS_CLASS(TVBRuntimeError)
 public:
  using TcxWebPageModule::TcxWebPageModule;
};

class TCounter : public TcxWebPageModule {
  QS_CLASS(TCounter)
 public:
  using TcxWebPageModule::TcxWebPageModule;
};

class TCaption : public TcxWebPageModule {
  QS_CLASS(TCaption)
 public:
  using TcxWebPageModule::TcxWebPageModule;

  // The designed label whose caption the script sets.
  TcxWebLabel* Label1 = nullptr;
};

class TLoop : public TcxWebPageModule {
  QS_CLASS(TLoop)
 public:
  using TcxWebPageModule::TcxWebPageModule;
};

class TScriptError : public TcxWebPageModule {
  QS_CLASS(TScriptError)
 public:
  using TcxWebPageModule::TcxWebPageModule;
};

// Registers the designs (once per process) and, when the platform's
// request handler exists, a page-module factory for each page (published, wcaCache), whose
// template is the page's name with ".html".
void InitializeScriptPages();

}  // namespace qs
