// The ISAPI extension interface, as a server and an extension library exchange it: the
// extension control block, the version structure, the status and support-function codes, the
// server variables and the three entry points an extension exports.
//
// Types keep their ISAPI names with fixed widths: DWORD = uint32_t, BOOL = int32_t (TRUE 1,
// FALSE 0), LPSTR = char*, LPBYTE = uint8_t*, HCONN = void*. Functions use the platform's
// default C calling convention. A server function that returns FALSE leaves the reason in
// errno as one of the ERROR_ codes below (the Windows numbers, not errno values); read it
// right after the call with GetLastError().
//
//   // in an extension library
//   extern "C" BOOL GetExtensionVersion(HSE_VERSION_INFO* info) {
//     info->dwExtensionVersion = HSE_VERSION;
//     info->lpszExtensionDesc[0] = '\0';
//     return TRUE;
//   }
//   extern "C" DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* ecb) {
//     const char* header = "Content-Type: text/plain\r\n\r\n";
//     ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_SEND_RESPONSE_HEADER, (LPVOID) "200 OK",
//                                nullptr, (LPDWORD)header);
//     DWORD size = 2;
//     ecb->WriteClient(ecb->ConnID, (LPVOID) "hi", &size, HSE_IO_SYNC);
//     return HSE_STATUS_SUCCESS;
//   }
//
// Server variables (GetServerVariable): REQUEST_METHOD, SERVER_PROTOCOL ("HTTP/1.1"), URL (the
// decoded path: script name and path info), UNENCODED_URL (the request target as sent),
// QUERY_STRING (without "?"), PATH_INFO, PATH_TRANSLATED, SCRIPT_NAME, SERVER_NAME, SERVER_PORT,
// SERVER_PORT_SECURE, SERVER_SOFTWARE, GATEWAY_INTERFACE, HTTPS, REMOTE_ADDR, REMOTE_HOST (the
// address: no name look-up), REMOTE_PORT, CONTENT_TYPE, CONTENT_LENGTH (of the body as
// received), HTTP_<NAME> for each request header (upper case, "-" as "_"; repeated headers
// joined by ", "), ALL_HTTP (every header as "HTTP_<NAME>:value\n") and ALL_RAW (every header
// as "Name: value\r\n"). A name the server does not know, or an absent header, fails with
// ERROR_INVALID_INDEX; a known variable without value is "". When the buffer is smaller than
// the value and its terminating zero, the call sets *lpdwSize to the size needed and fails with
// ERROR_INSUFFICIENT_BUFFER; on success *lpdwSize is the number of bytes written, zero included.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/SysUtils.h"

namespace qs {

using DWORD = uint32_t;
using BOOL = int32_t;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPBYTE = uint8_t*;
using LPVOID = void*;
using LPDWORD = DWORD*;
using HCONN = void*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// The interface version this declaration describes: major 2, minor 0.
inline constexpr DWORD HSE_VERSION_MAJOR = 2;
inline constexpr DWORD HSE_VERSION_MINOR = 0;
// Major version in the high word, minor in the low word, as dwExtensionVersion holds it.
inline constexpr DWORD HSE_VERSION = (HSE_VERSION_MAJOR << 16) | HSE_VERSION_MINOR;

// Length of the extension description, its terminating zero included.
inline constexpr DWORD HSE_MAX_EXT_DLL_NAME_LEN = 256;
// Length of the log data of a control block, its terminating zero included.
inline constexpr DWORD HSE_LOG_BUFFER_LEN = 80;

// What HttpExtensionProc returns.
inline constexpr DWORD HSE_STATUS_SUCCESS = 1;
// As HSE_STATUS_SUCCESS; the connection may stay open for the next request.
inline constexpr DWORD HSE_STATUS_SUCCESS_AND_KEEP_CONN = 2;
// The extension goes on after returning and ends with HSE_REQ_DONE_WITH_SESSION.
inline constexpr DWORD HSE_STATUS_PENDING = 3;
// The request failed; the server closes the connection after what was sent.
inline constexpr DWORD HSE_STATUS_ERROR = 4;

// Request codes of ServerSupportFunction.
// lpvBuffer: the URL to redirect the client to (302 with Location).
inline constexpr DWORD HSE_REQ_SEND_URL_REDIRECT_RESP = 1;
// lpvBuffer: a local URL ("/..."); the client is sent to it.
inline constexpr DWORD HSE_REQ_SEND_URL = 2;
// lpvBuffer: the status text ("200 OK"; nullptr for "200 OK"); lpdwDataType: the header lines,
// each ending with "\r\n", and optionally an empty line and the start of the body.
inline constexpr DWORD HSE_REQ_SEND_RESPONSE_HEADER = 3;
// Ends a request for which HttpExtensionProc returned HSE_STATUS_PENDING; lpvBuffer may point
// to the final HSE_STATUS_ code.
inline constexpr DWORD HSE_REQ_DONE_WITH_SESSION = 4;
// lpvBuffer: a URL on input, its file system path on output; *lpdwSize: the buffer's size.
inline constexpr DWORD HSE_REQ_MAP_URL_TO_PATH = 1001;
// lpvBuffer: a BOOL that receives whether the connection stays open after the response.
inline constexpr DWORD HSE_REQ_IS_KEEP_CONN = 1008;
// lpvBuffer: an HSE_SEND_HEADER_EX_INFO.
inline constexpr DWORD HSE_REQ_SEND_RESPONSE_HEADER_EX = 1016;

// Our server's own code, far from the reserved ones: lpvBuffer points to an HSE_PRE_READ_RANGE
// of the pre-read data whose memory the extension does not need for now. The server drops the
// whole pages within it when the data is a mapped file; touched again they read back as the
// client sent them (bytes the extension wrote there are lost). Answers FALSE with
// ERROR_NOT_SUPPORTED when the data is not mapped, so a zero-length range asks whether it is.
inline constexpr DWORD HSE_REQ_RELEASE_PRE_READ = 0x51530001;

// The argument of HSE_REQ_RELEASE_PRE_READ, in bytes from lpbData.
struct HSE_PRE_READ_RANGE {
  uint64_t offset;
  uint64_t length;
};

// Our server's own code: lpvBuffer points to an HSE_MULTIPART_FORM that receives the parts of
// a multipart/form-data body, which the server parsed as it arrived; the table stays valid until
// the request ends. Answers FALSE with ERROR_NOT_SUPPORTED for any other body (or a server that
// did not parse it): the extension then reads the raw body itself, which the server still
// hands over byte for byte (lpbData, then ReadClient) either way.
inline constexpr DWORD HSE_REQ_GET_MULTIPART_FORM = 0x51530002;

// One part of a multipart body, as HSE_REQ_GET_MULTIPART_FORM describes it. The texts are not
// zero-terminated.
struct HSE_MULTIPART_PART {
  LPCSTR pszName;  // the Content-Disposition's name parameter
  DWORD cchName;
  LPCSTR pszFileName;  // its filename parameter; nullptr when the part has none
  DWORD cchFileName;
  LPCSTR pszContentType;  // the part's Content-Type, trimmed; "" when it has none
  DWORD cchContentType;
  const uint8_t* pbData;  // the part's bytes in memory; nullptr when they lie in hFile
  int32_t hFile;          // else a descriptor of an unnamed file holding exactly them, or -1;
                          // the server's: read it with pread, link it, never close it
  uint64_t cbData;        // the number of the part's bytes
};

// The argument of HSE_REQ_GET_MULTIPART_FORM.
struct HSE_MULTIPART_FORM {
  const HSE_MULTIPART_PART* pParts;  // the whole parts in body order
  DWORD cParts;
  BOOL fComplete;  // TRUE when the body ended with its close delimiter and nothing was malformed
};

// The argument of HSE_REQ_SEND_RESPONSE_HEADER_EX.
struct HSE_SEND_HEADER_EX_INFO {
  LPCSTR pszStatus;  // status text, "200 OK"
  LPCSTR pszHeader;  // header lines as for HSE_REQ_SEND_RESPONSE_HEADER
  DWORD cchStatus;   // length of pszStatus, without terminating zero
  DWORD cchHeader;   // length of pszHeader, without terminating zero
  BOOL fKeepConn;    // FALSE closes the connection after the response
};

// Flags of WriteClient; this server writes synchronously only.
inline constexpr DWORD HSE_IO_SYNC = 0x1;
inline constexpr DWORD HSE_IO_ASYNC = 0x2;

// Flags of TerminateExtension.
// The server asks whether the extension may be unloaded; it may answer FALSE.
inline constexpr DWORD HSE_TERM_ADVISORY_UNLOAD = 0x1;
// The server unloads the extension whatever it answers.
inline constexpr DWORD HSE_TERM_MUST_UNLOAD = 0x2;

// The reasons a server function fails with (see GetLastError).
inline constexpr DWORD ERROR_READ_FAULT = 30;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;

extern "C" {

// Server callbacks of the control block; hConn is always the block's ConnID.
// Copies the variable's value and a terminating zero into lpvBuffer (see the top comment).
using PFN_GETSERVERVARIABLE = BOOL (*)(HCONN hConn, LPSTR lpszVariableName, LPVOID lpvBuffer,
                                       LPDWORD lpdwSize);
// Sends *lpdwBytes bytes of Buffer as part of the response body; dwReserved: HSE_IO_ flags.
using PFN_WRITECLIENT = BOOL (*)(HCONN ConnID, LPVOID Buffer, LPDWORD lpdwBytes, DWORD dwReserved);
// Reads up to *lpdwSize more body bytes beyond the pre-read data; *lpdwSize receives the count,
// zero at the end of the body.
using PFN_READCLIENT = BOOL (*)(HCONN ConnID, LPVOID lpvBuffer, LPDWORD lpdwSize);
// Performs the request dwHSERequest (an HSE_REQ_ code) with its arguments.
using PFN_SERVERSUPPORTFUNCTION = BOOL (*)(HCONN hConn, DWORD dwHSERequest, LPVOID lpvBuffer,
                                           LPDWORD lpdwSize, LPDWORD lpdwDataType);

// The extension control block: one request, valid during HttpExtensionProc (and, after
// HSE_STATUS_PENDING, until HSE_REQ_DONE_WITH_SESSION).
struct EXTENSION_CONTROL_BLOCK {
  DWORD cbSize;                          // sizeof(EXTENSION_CONTROL_BLOCK)
  DWORD dwVersion;                       // the server's HSE_VERSION
  HCONN ConnID;                          // the request's handle for the callbacks
  DWORD dwHttpStatusCode;                // the status the server logs; 200 until changed
  CHAR lpszLogData[HSE_LOG_BUFFER_LEN];  // text the extension adds to the server's log line
  LPSTR lpszMethod;                      // "GET", "POST", ...
  LPSTR lpszQueryString;                 // the query without "?", as sent
  LPSTR lpszPathInfo;                    // the decoded path after the script name
  LPSTR lpszPathTranslated;              // PATH_INFO mapped into the server's document root
  DWORD cbTotalBytes;                    // the body's length
  DWORD cbAvailable;                     // bytes of it at lpbData; ReadClient gives the rest
  LPBYTE lpbData;                        // the pre-read start of the body
  LPSTR lpszContentType;                 // the Content-Type header, "" when absent
  PFN_GETSERVERVARIABLE GetServerVariable;
  PFN_WRITECLIENT WriteClient;
  PFN_READCLIENT ReadClient;
  PFN_SERVERSUPPORTFUNCTION ServerSupportFunction;
};

// The version structure GetExtensionVersion fills.
struct HSE_VERSION_INFO {
  DWORD dwExtensionVersion;                          // HSE_VERSION the extension was built for
  CHAR lpszExtensionDesc[HSE_MAX_EXT_DLL_NAME_LEN];  // description, zero-terminated
};

// Entry points an extension library exports under these names.
// Called once after loading; FALSE refuses the load.
BOOL GetExtensionVersion(HSE_VERSION_INFO* pVer);
// Called once per request, on several server threads at once.
DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* pECB);
// Called once before unloading with HSE_TERM_ flags; optional.
BOOL TerminateExtension(DWORD dwFlags);

// The entry points' types, for a server that looks them up by name.
using PFN_GETEXTENSIONVERSION = BOOL (*)(HSE_VERSION_INFO* pVer);
using PFN_HTTPEXTENSIONPROC = DWORD (*)(EXTENSION_CONTROL_BLOCK* pECB);
using PFN_TERMINATEEXTENSION = BOOL (*)(DWORD dwFlags);

}  // extern "C"

// The reason the last server function of this thread failed with (an ERROR_ code).
inline DWORD GetLastError() {
  return static_cast<DWORD>(errno);
}
// Sets the reason a server function fails with.
inline void SetLastError(DWORD error) {
  errno = static_cast<int>(error);
}

// The server variable that holds a request header: "HTTP_" and its name in upper case, with
// "_" for "-" ("X-Test" is HTTP_X_TEST).
inline std::string HeaderVariableName(std::string_view header) {
  std::string name = "HTTP_";
  for (char c : header) name += c == '-' ? '_' : UpCase(c);
  return name;
}

}  // namespace qs
