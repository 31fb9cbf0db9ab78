// TcxWebFileUpload: a browser file-selection field. After the page is posted as multipart form
// data it hands the application the file the browser sent for it, read from the request's body
// on demand (TWebFileExtractor); it takes no part in the page's reading of posted values.
//
//   auto* upload = page->Create<TcxWebFileUpload>("FileUpload");
//   upload->SetParent(page);
//   upload->SetBounds(97, 174, 22, 306);
//   // <input name="FileUpload" type="file" tabindex="1" ... style="height:22; width:306; " />
//   if (upload->HasFile()) {                       // while a request is handled
//     TWebFile* file = upload->GetUploadedFile();  // file->FileName(), *file->Stream()
//   }
#pragma once

#include <memory>
#include <string>

#include "framework/controls/FormControl.h"
#include "framework/controls/WebFileExtractor.h"
#include "framework/intf/WebComponents.h"

namespace qs {

class TcxWebFileUpload : public TcxWebFormControl, public IcxWebRequestData {
  QS_CLASS(TcxWebFileUpload)
 public:
  // A field of 0 by 0 pixels until sized.
  explicit TcxWebFileUpload(TComponent* owner);
  // Frees the file of the last GetUploadedFile.
  ~TcxWebFileUpload() override;

  // Stored with the page only; neither is written into the HTML.
  const std::string& Device() const { return device_; }
  void SetDevice(std::string value) { device_ = std::move(value); }
  const std::string& Accept() const { return accept_; }
  void SetAccept(std::string value) { accept_ = std::move(value); }

  // True when the current request's body holds a file for the field (the component name).
  // Raises EAssertionFailed "Null WebContext" outside a request.
  bool HasFile() const;
  // Frees the file of the previous call; then the file of the current request, or nullptr
  // when it holds none. The file belongs to the control and reads the request's body in
  // place: it is valid until the next call, the control's destruction or the request's end,
  // whichever comes first.
  TWebFile* GetUploadedFile();

  // TcxWebFileUploadRenderer, for every browser.
  void RegisterRenderers() override;
  // Frees the file of the last GetUploadedFile: its stream reads the ending request's body.
  void ReleaseRequestData() override { file_.reset(); }

 private:
  std::string device_;
  std::string accept_;
  std::unique_ptr<TWebFile> file_;
};

// The input element of type file, the same for every browser; no value is written, since a
// browser never pre-fills a file field.
class TcxWebFileUploadRenderer : public TcxWebFormControlRenderer {
  QS_CLASS_META(TcxWebFileUploadRenderer, TcxWebComponentRendererMeta)
 public:
  using TcxWebFormControlRenderer::TcxWebFormControlRenderer;

  void WriteHTML() override;
  // type = "file".
  void WriteType() override;
};

}  // namespace qs
