/*
 * Computes and checks an HMAC-SHA-256 over a state text together with the page class and design it
 * belongs to. Sign and Verify both go through Code, which feeds class, design and text to OpenSSL
 * in that fixed order, so the two agree only under the same key and origin. The key is settled in
 * the constructor and stays unchanged until the destructor wipes it; Code is const and makes its
 * own OpenSSL context on each call. OpenSSL failures surface as EOSError, a text that does not
 * verify as EcxWebStateException.
 */
#include "framework/pages/StateSignature.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "framework/pages/Messages.h"
#include "framework/pages/StateText.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr size_t kRandomKeyBytes = 32;
constexpr const char* kKeySetting = "QUILLSTEAD_STATE_KEY";

std::vector<uint8_t> KeyOfSetting(std::string_view hex) {
  auto invalid = [] {
    return EConvertError(Format(msg::pages::kStateKeyInvalid,
                                {static_cast<int>(2 * TcxStateSignature::kMinKeyBytes)}));
  };
  // With a minimum of 16 bytes, 33 digits fail as odd and 30 as too few, while 32 digits give a
  // 16-byte key.
  if (hex.size() % 2 != 0 || hex.size() < 2 * TcxStateSignature::kMinKeyBytes) throw invalid();
  std::vector<uint8_t> key(hex.size() / 2);
  for (size_t i = 0; i < key.size(); ++i) {
    int high = HexDigitValue(hex[2 * i]);
    int low = HexDigitValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) {
      // Freeing a vector does not clear its memory, so the bytes decoded so far are wiped before
      // the throw.
      OPENSSL_cleanse(key.data(), key.size());
      throw invalid();
    }
    key[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return key;
}

std::vector<uint8_t> RandomKey() {
  std::vector<uint8_t> key(kRandomKeyBytes);
  // RAND_bytes signals failure with 0 or -1, so the test is against 1 and not for non-zero.
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
    throw EOSError(msg::pages::kStateKeyRandomFailed);
  return key;
}

struct MacDeleter {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
  void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

void Require(bool ok) {
  if (!ok) throw EOSError(msg::pages::kStateCodeFailed);
}

// Each part goes in with its length first, so no two different origins give the same input.
// The HMAC algorithm, fetched once: each fetch searches the provider store under its lock, and
// every page written or posted back computes a code. The algorithm may be shared by threads.
EVP_MAC* Hmac() {
  static const std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
  return mac.get();
}

void AddPart(EVP_MAC_CTX* context, std::string_view part) {
  std::array<unsigned char, 8> length;
  // The length is written as eight bytes, lowest first: 300 becomes 2C 01 and six zeros. Without
  // it, the parts "ab", "c" and "a", "bc" would feed the same bytes.
  for (size_t i = 0; i < length.size(); ++i)
    length[i] = static_cast<unsigned char>(static_cast<uint64_t>(part.size()) >> (8 * i));
  Require(EVP_MAC_update(context, length.data(), length.size()) == 1);
  Require(EVP_MAC_update(context, reinterpret_cast<const unsigned char*>(part.data()),
                         part.size()) == 1);
}

}  // namespace

TcxStateSignature::TcxStateSignature(std::string_view hexKey)
    : key_(hexKey.empty() ? RandomKey() : KeyOfSetting(hexKey)) {}

TcxStateSignature::~TcxStateSignature() {
  OPENSSL_cleanse(key_.data(), key_.size());
}

const TcxStateSignature& TcxStateSignature::Process() {
  // If the constructor throws, the static stays unmade and the next call tries again. An unset
  // variable and an empty one both lead to a random key.
  static const TcxStateSignature signature([] {
    const char* setting = std::getenv(kKeySetting);
    return std::string_view(setting != nullptr ? setting : "");
  }());
  return signature;
}

std::string TcxStateSignature::Code(std::string_view text, const TcxStateOrigin& origin) const {
  EVP_MAC* mac = Hmac();
  Require(mac != nullptr);
  std::unique_ptr<EVP_MAC_CTX, MacDeleter> context(EVP_MAC_CTX_new(mac));
  Require(context != nullptr);
  // The parameter needs a writable char array, and size 0 makes OpenSSL take the string's own
  // length.
  char digest[] = "SHA256";
  OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                         OSSL_PARAM_construct_end()};
  Require(EVP_MAC_init(context.get(), key_.data(), key_.size(), params) == 1);
  AddPart(context.get(), origin.ModuleClass);
  AddPart(context.get(), origin.Design);
  AddPart(context.get(), text);
  std::array<unsigned char, EVP_MAX_MD_SIZE> code;
  size_t length = 0;
  Require(EVP_MAC_final(context.get(), code.data(), &length, code.size()) == 1);
  // SHA-256 leaves 32 bytes, which encode to 11 groups of four, 44 characters, with no line break.
  TPointerStream bytes(code.data(), length);
  return EncodeStateText(bytes);
}

std::string TcxStateSignature::Sign(std::string_view text, const TcxStateOrigin& origin) const {
  std::string sealed(text);
  sealed += kSeparator;
  sealed += Code(text, origin);
  return sealed;
}

std::string TcxStateSignature::Verify(std::string_view sealed, const TcxStateOrigin& origin) const {
  // The code's alphabet has no ".", so the last one is the separator even if the text itself
  // contains dots.
  size_t separator = sealed.rfind(kSeparator);
  if (separator == std::string_view::npos) throw EcxWebStateException(msg::pages::kStateRefused);
  std::string_view text = sealed.substr(0, separator);
  std::string_view given = sealed.substr(separator + 1);
  std::string expected = Code(text, origin);
  // The lengths must match first, because CRYPTO_memcmp reads expected.size() bytes from both
  // sides.
  if (given.size() != expected.size() ||
      CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0)
    throw EcxWebStateException(msg::pages::kStateRefused);
  return std::string(text);
}

}  // namespace qs
