// Unit UploadPage: the application's page, TIt (design UploadPage.form, template
// UploadPage.html), with a submit button and two file fields; every file posted with the page
// is stored under drive c and its name shown in the label beside its field.
//
//   InitWeb();
//   InitializeUploadPage();   // the unit's initialisation: design, classes, page factory
#pragma once

#include <string>

#include "framework/pages/WebPageModule.h"

namespace qs {

class TcxWebButton;
class TcxWebFileUpload;
class TcxWebLabel;

class TIt : public TcxWebPageModule {
  QS_CLASS(TIt)
 public:
  using TcxWebPageModule::TcxWebPageModule;

  // The designed components: published fields, bound by name whenever the design is read.
  TcxWebButton* UploadButton = nullptr;
  TcxWebFileUpload* FileUpload = nullptr;
  TcxWebLabel* cxWebLabel1 = nullptr;
  TcxWebFileUpload* FileUpload2 = nullptr;
  TcxWebLabel* cxWebLabel2 = nullptr;

  // OnActivate: stores the file of each field as "c:\" + its bare name and shows that name in
  // the field's label; a field without a (storable) file hides its label. A save that fails
  // goes to the application's exception handler, and the label says "<name> was not stored";
  // the other field's file is still stored.
  void cxWebPageModuleActivate(TObject* sender);

 private:
  void StoreUpload(TcxWebFileUpload& upload, TcxWebLabel& label);
};

// The name a posted file is stored under: FileName after its last "/"; "" when that cannot
// name a file of its own (empty, "." or "..", or holding a control character).
std::string StoredUploadName(const std::string& fileName);

// Registers the design (once per process) and, when the platform's
// request handler exists, a page-module factory for TIt ("*.html", published, wcaCache).
void InitializeUploadPage();

}  // namespace qs
