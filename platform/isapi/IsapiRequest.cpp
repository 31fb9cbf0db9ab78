/*
 * Presents an ISAPI control block as the request the web layer reads. The constructor settles
 * whether the pre-read bytes are the whole body; if not, the first Content call gathers the rest.
 * Multipart parts are asked of the server first, and the base class steps in when it has none.
 * Body state changes inside const methods without a lock, so calls on one request must not
 * overlap.
 */
#include "platform/isapi/IsapiRequest.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

// Most variables fit at the first call; longer ones take a second with the size asked for.
constexpr size_t kFirstVariableBuffer = 256;
// ReadClient is asked for at most this much at a time.
constexpr DWORD kReadChunk = 64 * 1024;

// The server variable of each request variable that the block's fields do not carry.
constexpr std::pair<int, const char*> kServerVariables[] = {
    {rvProtocolVersion, "SERVER_PROTOCOL"},
    {rvURL, "URL"},
    {rvCacheControl, "HTTP_CACHE_CONTROL"},
    {rvDate, "HTTP_DATE"},
    {rvAccept, "HTTP_ACCEPT"},
    {rvFrom, "HTTP_FROM"},
    {rvHost, "HTTP_HOST"},
    {rvIfModifiedSince, "HTTP_IF_MODIFIED_SINCE"},
    {rvReferer, "HTTP_REFERER"},
    {rvUserAgent, "HTTP_USER_AGENT"},
    {rvContentEncoding, "HTTP_CONTENT_ENCODING"},
    {rvContentVersion, "HTTP_CONTENT_VERSION"},
    {rvDerivedFrom, "HTTP_DERIVED_FROM"},
    {rvExpires, "HTTP_EXPIRES"},
    {rvTitle, "HTTP_TITLE"},
    {rvRemoteAddr, "REMOTE_ADDR"},
    {rvRemoteHost, "REMOTE_HOST"},
    {rvScriptName, "SCRIPT_NAME"},
    {rvServerPort, "SERVER_PORT"},
    {rvConnection, "HTTP_CONNECTION"},
    {rvCookie, "HTTP_COOKIE"},
    {rvAuthorization, "HTTP_AUTHORIZATION"},
};

// A null field becomes "", since building a std::string from a null pointer is undefined.
std::string Text(const char* field) {
  return field != nullptr ? std::string(field) : std::string();
}

}  // namespace

TISAPIRequest::TISAPIRequest(EXTENSION_CONTROL_BLOCK& ecb) : ecb_(ecb) {
  const char* preRead = reinterpret_cast<const char*>(ecb.lpbData);
  // A null lpbData counts as nothing pre-read, whatever cbAvailable says. With cbTotalBytes 0 the
  // sizes then match, so an empty body is complete here and Content does not call ReadClient for
  // it.
  size_t available = preRead != nullptr ? ecb.cbAvailable : 0;
  if (available != ecb.cbTotalBytes) return;  // read when asked for
  // Must be set before the zero-length probe below, because ReleasePreRead measures its offset
  // from the start of content_.
  content_ = std::string_view(preRead, available);
  contentRead_ = true;
  // Readers give memory back in whole steps, which a smaller body does not have.
  if (available >= kReleaseStep && ReleasePreRead(content_.substr(0, 0)))
    releasable_.emplace(content_, [this](std::string_view range) { ReleasePreRead(range); });
}

std::string_view TISAPIRequest::Content() const {
  if (!contentRead_) {
    const char* preRead = reinterpret_cast<const char*>(ecb_.lpbData);
    body_.assign(preRead, preRead != nullptr ? ecb_.cbAvailable : 0);
    ReadRemainder();
    // Taken only after the last read, because changing body_ could move its bytes and leave the
    // view dangling.
    content_ = body_;
    contentRead_ = true;
  }
  return content_;
}

const TMultipartForm* TISAPIRequest::MultipartForm() {
  if (!formAsked_) {
    // Set before asking, so that a refusal is remembered too and later calls go straight to the
    // base class.
    formAsked_ = true;
    serverForm_ = ServerForm();
  }
  return serverForm_ ? &*serverForm_ : TWebRequest::MultipartForm();
}

std::optional<TMultipartForm> TISAPIRequest::ServerForm() const {
  HSE_MULTIPART_FORM table{};
  DWORD size = sizeof table;
  if (!ecb_.ServerSupportFunction(ecb_.ConnID, HSE_REQ_GET_MULTIPART_FORM, &table, &size, nullptr))
    return std::nullopt;
  TMultipartForm form;
  form.complete = table.fComplete != FALSE;
  form.parts.reserve(table.cParts);
  for (DWORD i = 0; i < table.cParts; ++i) {
    const HSE_MULTIPART_PART& entry = table.pParts[i];
    TMultipartPart& part = form.parts.emplace_back();
    part.name.assign(entry.pszName, entry.cchName);
    // The optional keeps a part without a filename parameter apart from one whose filename is
    // empty.
    if (entry.pszFileName != nullptr) part.fileName.emplace(entry.pszFileName, entry.cchFileName);
    part.contentType.assign(entry.pszContentType, entry.cchContentType);
    part.fd = entry.hFile;
    part.size = entry.cbData;
    if (entry.pbData != nullptr)
      part.data = std::string_view(reinterpret_cast<const char*>(entry.pbData), entry.cbData);
  }
  return form;
}

void TISAPIRequest::ReadRemainder() const {
  size_t total = ecb_.cbTotalBytes;
  body_.reserve(total);
  // With 150000 bytes in total and 20000 pre-read, this asks for 65536 and then 64464 bytes if
  // each read is filled. A short read costs another round; a count of zero raises, so the loop
  // cannot spin.
  while (body_.size() < total) {
    size_t start = body_.size();
    DWORD asked = static_cast<DWORD>(std::min<size_t>(total - start, kReadChunk));
    body_.resize(start + asked);
    DWORD got = asked;
    if (!ecb_.ReadClient(ecb_.ConnID, body_.data() + start, &got) || got == 0)
      throw EReadError(msg::kReadError);
    // Cuts off what a short read left unfilled; a reported count above the one asked for cannot
    // lengthen body_.
    body_.resize(start + std::min(got, asked));
  }
}

bool TISAPIRequest::ReleasePreRead(std::string_view range) const {
  HSE_PRE_READ_RANGE argument{static_cast<uint64_t>(range.data() - content_.data()), range.size()};
  DWORD size = sizeof argument;
  return ecb_.ServerSupportFunction(ecb_.ConnID, HSE_REQ_RELEASE_PRE_READ, &argument, &size,
                                    nullptr) != FALSE;
}

std::string IsapiServerVariable(EXTENSION_CONTROL_BLOCK& ecb, std::string_view name) {
  std::string variable(name);  // the server takes a terminated name
  std::string value(kFirstVariableBuffer, '\0');
  // A value that needs 300 bytes fails at 256, sets size to 300 and fits on the second pass. A
  // retry needs a strictly larger size, so a server repeating the same one ends the loop with "".
  for (;;) {
    DWORD size = static_cast<DWORD>(value.size());
    if (ecb.GetServerVariable(ecb.ConnID, variable.data(), value.data(), &size)) {
      // On success size counts the terminating zero: "abc" reports 4 and is cut to 3.
      value.resize(::strnlen(value.data(), std::min<size_t>(size, value.size())));
      return value;
    }
    // Only a larger buffer can help, and only one larger than the last.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= value.size()) return {};
    value.resize(size);
  }
}

std::string TISAPIRequest::GetServerVariable(std::string_view name) const {
  return IsapiServerVariable(ecb_, name);
}

std::string TISAPIRequest::GetFieldByName(std::string_view name) const {
  return GetServerVariable(HeaderVariableName(name));
}

std::string TISAPIRequest::GetVariable(int index) const {
  switch (index) {
    case rvMethod:
      return Text(ecb_.lpszMethod);
    case rvQuery:
      return Text(ecb_.lpszQueryString);
    case rvPathInfo:
      return Text(ecb_.lpszPathInfo);
    case rvPathTranslated:
      return Text(ecb_.lpszPathTranslated);
    case rvContentType:
      return Text(ecb_.lpszContentType);
    case rvContentLength:
      return std::to_string(ecb_.cbTotalBytes);
    default:
      // An index found neither above nor in the table yields "", just as a variable the server
      // refuses does.
      for (const auto& [variable, serverName] : kServerVariables)
        if (variable == index) return GetServerVariable(serverName);
      return {};
  }
}

}  // namespace qs
