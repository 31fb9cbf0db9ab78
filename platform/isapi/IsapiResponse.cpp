/*
 * Sends a response in one pass: the complete header block in a single call, then the body, from
 * memory or piece by piece from a stream. Both steps go through the free functions below, which
 * throw at the first refusal, so no body follows a refused header.
 */
#include "platform/isapi/IsapiResponse.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Streams.h"

namespace qs {
namespace {

// A content stream goes out in pieces of this size.
constexpr size_t kStreamChunk = 64 * 1024;

}  // namespace

TISAPIResponse::TISAPIResponse(TISAPIRequest& request)
    : TWebResponse(request), ecb_(request.ControlBlock()) {}

void TISAPIResponse::DoSendResponse() {
  std::string reason = ReasonString();
  // Without a reason the status is the bare code, with no trailing space.
  std::string status =
      reason.empty() ? Format("%d", {StatusCode()}) : Format("%d %s", {StatusCode(), reason});
  std::string header;
  for (const THeaderField& field : HeaderFields())
    header += field.Name + ": " + field.Value + "\r\n";
  // Comes last because its second CR LF is the empty line that ends the header block.
  header += Format("Content-Length: %d\r\n\r\n", {ContentLength()});
  ecb_.dwHttpStatusCode = static_cast<DWORD>(StatusCode());
  IsapiSendResponseHeader(ecb_, status, header);

  TStream* stream = ContentStream();
  if (stream == nullptr) {
    IsapiWriteClient(ecb_, Content());
    return;
  }
  stream->SetPosition(0);
  std::vector<char> chunk(kStreamChunk);
  // A read of zero bytes ends the body. With full reads, 150000 bytes go out as 65536, 65536 and
  // 18928.
  while (size_t got = stream->Read(chunk.data(), chunk.size()))
    IsapiWriteClient(ecb_, std::string_view(chunk.data(), got));
}

void IsapiSendResponseHeader(EXTENSION_CONTROL_BLOCK& ecb, const std::string& status,
                             const std::string& header) {
  // The server only reads both texts; the ABI's types are not const.
  auto* statusText = const_cast<char*>(status.c_str());
  // The text travels in a parameter typed as a DWORD pointer, and no length goes with it, so it
  // has to be zero-terminated.
  auto* headerText = reinterpret_cast<LPDWORD>(const_cast<char*>(header.c_str()));
  if (!ecb.ServerSupportFunction(ecb.ConnID, HSE_REQ_SEND_RESPONSE_HEADER, statusText, nullptr,
                                 headerText))
    throw EWriteError(msg::kWriteError);
}

void IsapiWriteClient(EXTENSION_CONTROL_BLOCK& ecb, std::string_view bytes) {
  while (!bytes.empty()) {
    // The count is a 32-bit DWORD; anything longer is left for the next pass.
    DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size(), 0xFFFFFFFFu));
    if (!ecb.WriteClient(ecb.ConnID, const_cast<char*>(bytes.data()), &size, HSE_IO_SYNC) ||
        size == 0)
      throw EWriteError(msg::kWriteError);
    // Drops what the server reports as written, so a partial write resumes at the first unsent
    // byte.
    bytes.remove_prefix(std::min<size_t>(size, bytes.size()));
  }
}

}  // namespace qs
