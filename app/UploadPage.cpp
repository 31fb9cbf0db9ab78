#include "app/UploadPage.h"

#include <algorithm>
#include <memory>

#include "framework/controls/WebButton.h"
#include "framework/controls/WebFileUpload.h"
#include "framework/controls/WebLabel.h"
#include "framework/services/WebModuleFactories.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Unicode.h"
#include "platform/web/HTTPEncoding.h"
#include "platform/web/WebRequestHandler.h"

namespace qs {

// Generated from UploadPage.form.
void RegisterUploadPageForm();

namespace {

// The caption of a label whose file could not be stored.
constexpr const char* kNotStoredCaption = "%s was not stored";

}  // namespace

const TClassInfo& TIt::StaticClass() {
  static const TClass<TIt> info(
      "TIt", "UploadPage", &TcxWebPageModule::StaticClass(), [](TPropertyTable<TIt>& p) {
        p.Field("UploadButton", &TIt::UploadButton);
        p.Field("FileUpload", &TIt::FileUpload);
        p.Field("cxWebLabel1", &TIt::cxWebLabel1);
        p.Field("FileUpload2", &TIt::FileUpload2);
        p.Field("cxWebLabel2", &TIt::cxWebLabel2);
        p.Method("cxWebPageModuleActivate", &TIt::cxWebPageModuleActivate);
      });
  return info;
}

void TIt::cxWebPageModuleActivate(TObject*) {
  StoreUpload(*FileUpload, *cxWebLabel1);
  StoreUpload(*FileUpload2, *cxWebLabel2);
}

void TIt::StoreUpload(TcxWebFileUpload& upload, TcxWebLabel& label) {
  label.SetVisible(false);
  std::string name = upload.HasFile() ? StoredUploadName(upload.GetUploadedFile()->FileName()) : "";
  if (name.empty()) return;
  // The label names the file as it was uploaded, forward slashes and all; the page is UTF-8, so
  // bytes of the name that are no UTF-8 show as U+FFFD there, while the stored name keeps them.
  const std::string shown = HTMLEncode(ReplaceInvalidUtf8(upload.GetUploadedFile()->FileName()));
  try {
    SaveStreamToFile("c:\\" + name, *upload.GetUploadedFile()->Stream());
    label.SetCaption(shown);
  } catch (const Exception&) {
    // The operator learns why from the application's handler; the user must not take the
    // page for one that stored the file, and the other field's file is still tried.
    ApplicationHandleException(this, std::current_exception());
    label.SetCaption(Format(kNotStoredCaption, {shown}));
  }
  label.SetVisible(true);
}

std::string StoredUploadName(const std::string& fileName) {
  std::string name = fileName.substr(fileName.rfind('/') + 1);
  // Control characters could split lines or hide parts of the name in listings and logs.
  bool control = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (name.empty() || name == "." || name == ".." || control) return "";
  return name;
}

void InitializeUploadPage() {
  // Resources live as long as the process: the design is registered only once.
  static const bool designRegistered = (RegisterUploadPageForm(), true);
  (void)designRegistered;
  if (TWebRequestHandler* handler = WebRequestHandler())
    handler->AddWebModuleFactory(std::make_unique<TcxWebPageModuleFactory>(
        TIt::StaticClass(), std::make_unique<TcxWebPageInfo>("*.html", "", "", "", true, false, ""),
        wcaCache));
}

}  // namespace qs
