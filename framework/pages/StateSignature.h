// The code that seals a page state text. The state comes back from the browser and rebuilds
// components, so the server appends an HMAC-SHA-256 to every state text it writes and reads only
// texts whose code verifies.
//
// The key is the process setting QUILLSTEAD_STATE_KEY: an even number of hexadecimal digits, at
// least 32 (16 bytes; 64 digits recommended), read once, on first use. Without the setting each
// process makes a random key, so a page written by one process is refused by another: servers
// behind one balancer need the same key.
//
// A sealed text is the state text, ".", and the code in the state-text alphabet (44
// characters). "." never occurs in a state text, so a sealed text cannot pass for a plain one.
//
//   const TcxStateSignature& seal = TcxStateSignature::Process();
//   std::string field = seal.Sign(text, {module.ClassName(), design});
//   std::string back = seal.Verify(field, {module.ClassName(), design});   // == text
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace qs {

// A state text that does not carry a valid code.
QS_DECLARE_EXCEPTION(EcxWebStateException, Exception);

// What a code binds besides the text: the page module's class and its design, so that a state
// is refused by another page and by another version of the same page.
struct TcxStateOrigin {
  std::string_view ModuleClass;
  std::string_view Design;
};

class TcxStateSignature {
 public:
  // The fewest key bytes a setting may give.
  static constexpr size_t kMinKeyBytes = 16;
  // The character between a state text and its code.
  static constexpr char kSeparator = '.';

  // The key of a setting text (hexadecimal digits); empty text makes a random key. Raises
  // EConvertError for a setting that is no key, EOSError when the random source fails.
  explicit TcxStateSignature(std::string_view hexKey);
  // Wipes the key.
  ~TcxStateSignature();
  TcxStateSignature(const TcxStateSignature&) = delete;
  TcxStateSignature& operator=(const TcxStateSignature&) = delete;

  // The process's signature, keyed by QUILLSTEAD_STATE_KEY; made on the first call (a host
  // calls it at start-up so that a bad setting fails there).
  static const TcxStateSignature& Process();

  // The text, the separator and the text's code.
  std::string Sign(std::string_view text, const TcxStateOrigin& origin) const;
  // The text without its code. Raises EcxWebStateException when there is no code or it does
  // not verify (compared in constant time).
  std::string Verify(std::string_view sealed, const TcxStateOrigin& origin) const;

 private:
  std::string Code(std::string_view text, const TcxStateOrigin& origin) const;

  std::vector<uint8_t> key_;
};

}  // namespace qs
