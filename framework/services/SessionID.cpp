#include "framework/services/SessionID.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "framework/services/Messages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

namespace {

constexpr std::string_view kLayout = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";

// Random bytes fetched from OpenSSL a batch at a time: every RAND_bytes call takes a
// process-wide lock of OpenSSL's, which a new session per request would queue on. Handed-out
// bytes are wiped, and a forked child fetches its own. Trivially destructible, as thread-local
// state must be.
struct RandomBatch {
  std::array<unsigned char, 512> bytes;
  size_t used = sizeof(bytes);
  pid_t owner = 0;
};
thread_local RandomBatch randomBatch;

void TakeRandomBytes(unsigned char* out, size_t count) {
  RandomBatch& batch = randomBatch;
  const pid_t process = getpid();
  if (batch.owner != process || batch.bytes.size() - batch.used < count) {
    if (RAND_bytes(batch.bytes.data(), static_cast<int>(batch.bytes.size())) != 1)
      throw EOSError(msg::services::kRandomSourceFailed);
    batch.used = 0;
    batch.owner = process;
  }
  unsigned char* taken = batch.bytes.data() + batch.used;
  std::memcpy(out, taken, count);
  OPENSSL_cleanse(taken, count);
  batch.used += count;
}

}  // namespace

bool IsSessionIDString(std::string_view text) {
  if (text.size() != kLayout.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // An X stands for a hexadecimal digit; braces and dashes must match exactly.
    bool fits = kLayout[i] == 'X' ? HexDigitValue(text[i]) >= 0 : text[i] == kLayout[i];
    if (!fits) return false;
  }
  return true;
}

std::string SessionIDOfPathInfo(std::string_view pathInfo) {
  // One leading slash is dropped; without a further slash, find gives npos and the whole rest is
  // the segment.
  if (!pathInfo.empty() && pathInfo.front() == '/') pathInfo.remove_prefix(1);
  std::string_view segment = pathInfo.substr(0, pathInfo.find('/'));
  return IsSessionIDString(segment) ? std::string(segment) : std::string();
}

std::string NewSessionID() {
  std::array<unsigned char, 16> bytes;
  TakeRandomBytes(bytes.data(), bytes.size());
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string id(kLayout);
  size_t next = 0;
  for (char& c : id) {
    if (c != 'X') continue;
    // Two layout digits per byte: the high nibble first.
    const unsigned char byte = bytes[next / 2];
    c = kDigits[next % 2 == 0 ? byte >> 4 : byte & 0x0F];
    ++next;
  }
  return id;
}

}  // namespace qs
