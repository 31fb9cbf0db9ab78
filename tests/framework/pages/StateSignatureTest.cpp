// The code that seals a state text: keys from the setting, signing and verifying.
#include <gtest/gtest.h>

#include <string>

#include "framework/pages/Messages.h"
#include "framework/pages/StateSignature.h"
#include "framework/pages/StateText.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// 64 digits, with letters in both cases, since either case must be accepted.
constexpr const char* kKey = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
constexpr const char* kOtherKey = "ffeeddccbbaa99887766554433221100";
// The code covers the page class and the design as well as the text, so Verify must get the same
// two values that Sign got.
const TcxStateOrigin kOrigin{"TStatePage", "TPF0 design"};

std::string RefusalOf(const TcxStateSignature& signature, const std::string& sealed,
                      const TcxStateOrigin& origin = kOrigin) {
  return ErrorMessageOf<EcxWebStateException>([&] { signature.Verify(sealed, origin); }, "refusal");
}

TEST(StateSignatureTest, SealsTheTextWithASeparatedCodeInTheStateAlphabet) {
  TcxStateSignature signature(kKey);
  std::string sealed = signature.Sign("BwSAAAQCAA==", kOrigin);
  // Twelve characters of text and the separating dot.
  ASSERT_EQ(sealed.substr(0, 13), "BwSAAAQCAA==.");
  std::string code = sealed.substr(13);
  // Four characters stand for three bytes, so 32 bytes need eleven groups, the last one padded: 11
  // * 4 = 44.
  EXPECT_EQ(code.size(), 44u);  // 32 bytes
  EXPECT_EQ(code.find_first_not_of(std::string(kStateTextAlphabet) + "="), std::string::npos);
  EXPECT_EQ(signature.Verify(sealed, kOrigin), "BwSAAAQCAA==");
  EXPECT_EQ(TcxStateSignature(kKey).Sign("BwSAAAQCAA==", kOrigin), sealed) << "same key, same code";
}

// The line break is part of the signed text and must come back unchanged; dropping it on either
// side would make the codes differ.
TEST(StateSignatureTest, KeepsLineBreaksOfLongStates) {
  TcxStateSignature signature(kKey);
  std::string text = std::string(1024, 'A') + "\r\n" + "hB==";
  EXPECT_EQ(signature.Verify(signature.Sign(text, kOrigin), kOrigin), text);
}

TEST(StateSignatureTest, RefusesEveryChangeOfTextCodeKeyOrOrigin) {
  TcxStateSignature signature(kKey);
  std::string text = "hJ2YhJG=";
  std::string sealed = signature.Sign(text, kOrigin);
  // One message for all causes, so a refusal does not tell which part was wrong.
  const std::string refused = msg::pages::kStateRefused;

  EXPECT_EQ(RefusalOf(signature, text), refused) << "no code";
  EXPECT_EQ(RefusalOf(signature, ""), refused);
  EXPECT_EQ(RefusalOf(signature, sealed.substr(0, sealed.size() - 1)), refused) << "cut code";
  EXPECT_EQ(RefusalOf(signature, sealed.substr(1)), refused) << "cut text";
  EXPECT_EQ(RefusalOf(signature, sealed + "A"), refused);
  // Covers the text, the dot, the code and its padding. An 'A' becomes 'B' and anything else
  // becomes 'A', so the character differs at each position.
  for (size_t i = 0; i < sealed.size(); ++i) {
    std::string changed = sealed;
    changed[i] = changed[i] == 'A' ? 'B' : 'A';
    EXPECT_EQ(RefusalOf(signature, changed), refused) << "changed at " << i;
  }
  EXPECT_EQ(RefusalOf(TcxStateSignature(kOtherKey), sealed), refused) << "another server";
  EXPECT_EQ(RefusalOf(TcxStateSignature(""), sealed), refused) << "a random key";
  EXPECT_EQ(RefusalOf(signature, sealed, {"TOtherPage", kOrigin.Design}), refused);
  EXPECT_EQ(RefusalOf(signature, sealed, {kOrigin.ModuleClass, "TPF0 changed"}), refused);
  // The parts are length-prefixed: moving bytes from one to the other is a change too.
  EXPECT_EQ(RefusalOf(signature, sealed, {"TStatePageT", "PF0 design"}), refused);
}

// An empty setting makes each object choose its own key, so a state signed by one is refused by
// the other.
TEST(StateSignatureTest, RandomKeysDifferPerSignature) {
  TcxStateSignature one("");
  TcxStateSignature two("");
  EXPECT_NE(one.Sign("hB==", kOrigin), two.Sign("hB==", kOrigin));
}

TEST(StateSignatureTest, RefusesSettingsThatAreNoKey) {
  // The message gives the rule but not the rejected value, so a mistyped key does not show up in
  // an error text.
  const std::string expected =
      "QUILLSTEAD_STATE_KEY must be an even number of hexadecimal digits, at least 32 of them";
  // The first is too long by nothing but has an odd digit count, the second is even but too short,
  // and the others contain characters that are not hexadecimal digits.
  for (std::string setting :
       {"00112233445566778899aabbccddeef",   // 31 digits
        "00112233445566778899aabbccddee",    // 15 bytes
        "00112233445566778899aabbccddeefg",  // no digit
        "00112233445566778899aabbccddee f", "secret text that is long enough to pass the length"}) {
    EXPECT_EQ(ErrorMessageOf<EConvertError>([&] { TcxStateSignature signature(setting); }),
              expected)
        << setting;
  }
  // 32 digits, or 16 bytes, is the shortest key accepted.
  EXPECT_NO_THROW(TcxStateSignature("00112233445566778899AABBCCDDEEFF"));
}

}  // namespace
}  // namespace qs::test
