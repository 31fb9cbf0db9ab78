// TISAPIRequest: the request of an ISAPI extension control block. The method, query, path
// info, path translated and content type come from the block's fields; every other variable
// and each header from the server's GetServerVariable, by its buffer-size protocol.
//
//   TISAPIRequest request(*ecb);
//   request.PathInfo();                   // ecb->lpszPathInfo
//   request.UserAgent();                  // the server variable HTTP_USER_AGENT
//   request.GetFieldByName("X-Test");     // HTTP_X_TEST
//   request.MultipartForm();              // the server's parts (HSE_REQ_GET_MULTIPART_FORM)
//   request.Content();                    // a view of ecb->lpbData when it holds the whole body
//
// When the server pre-read the whole body (cbAvailable == cbTotalBytes) the content is a view
// of lpbData, never a copy; otherwise the pre-read bytes and the rest, read through ReadClient
// on the first call of Content (not before: a server that parsed a multipart form hands its
// parts over without it), are kept in one buffer of the request. A pre-read body that the
// server keeps in a mapped file is registered as releasable memory, so that readers of it give
// back the pages they have passed (HSE_REQ_RELEASE_PRE_READ).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/isapi/Isapi.h"
#include "platform/rtl/ReleasableMemory.h"
#include "platform/web/MultipartForm.h"
#include "platform/web/WebRequest.h"

namespace qs {

class TISAPIRequest : public TWebRequest {
 public:
  // The request of the block, which must outlive it.
  explicit TISAPIRequest(EXTENSION_CONTROL_BLOCK& ecb);

  // The control block the request was built from.
  EXTENSION_CONTROL_BLOCK& ControlBlock() const { return ecb_; }
  // The value of a server variable; "" when the server does not know it or has no value.
  std::string GetServerVariable(std::string_view name) const;
  // The server variable HTTP_<NAME> of the header (upper case, "-" as "_").
  std::string GetFieldByName(std::string_view name) const override;
  // The whole body. The part the server did not pre-read is read on the first call; raises
  // EReadError "Stream read error" when ReadClient fails or the body ends before cbTotalBytes.
  std::string_view Content() const override;
  // The parts as the server parsed them while the body arrived, when it answers
  // HSE_REQ_GET_MULTIPART_FORM: data in memory as views, data in unnamed files as their
  // descriptors, valid while the request lives; otherwise the body is read and parsed once.
  const TMultipartForm* MultipartForm() override;

 protected:
  // Block fields for method, query, path info, path translated and content type; the body's
  // length for the content length; server variables for the rest.
  std::string GetVariable(int index) const override;

 private:
  void ReadRemainder() const;
  // Asks the server to drop the pages of that part of the pre-read data; true when it can.
  bool ReleasePreRead(std::string_view range) const;
  // The server's table of parts; nullopt when it has none.
  std::optional<TMultipartForm> ServerForm() const;

  EXTENSION_CONTROL_BLOCK& ecb_;
  mutable bool contentRead_ = false;
  mutable std::string body_;  // only when the server did not pre-read the whole body
  mutable std::string_view content_;
  bool formAsked_ = false;
  std::optional<TMultipartForm> serverForm_;
  std::optional<TReleasableMemory> releasable_;  // a mapped pre-read body
};

// The value of the block's server variable; "" when the server does not know it or has no
// value.
std::string IsapiServerVariable(EXTENSION_CONTROL_BLOCK& ecb, std::string_view name);

}  // namespace qs
