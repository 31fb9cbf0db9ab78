// Page states that carry a valid code, as if the key had leaked, posted back to the upload page:
// the state text decoded, the patch applied to the page's design and the result read by the
// component reader as the page is built. Input: one byte that says what follows (even: the patch
// bytes, encoded here; odd: the state text itself), then those bytes.
//
// Besides memory errors it checks that damaged states are refused with the platform's errors
// only, that the state text's encoding gives back any patch, and that the states of restored
// pages restore pages that save the same states again.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "framework/pages/StateSignature.h"
#include "framework/pages/StateText.h"
#include "framework/pages/WebPageModule.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "platform/web/HTTPEncoding.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/UploadPageUnits.h"

namespace qs::fuzz {
namespace {

constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";

std::string EncodedPatch(std::string_view patch) {
  TStringStream bytes{std::string(patch)};
  std::string text = EncodeStateText(bytes);
  TMemoryStream decoded;
  DecodeStateText(text, decoded);
  Expect(decoded.View() == patch, "the state text does not give the patch back");
  return text;
}

// The state that the upload page saves when it is built from the sealed state posted back.
std::string Restored(const std::string& sealed) {
  const UploadPageRequest request(kUserAgent, "__FORMNAME=It&__FORMSTATE=" + HTTPEncode(sealed));
  TComponentPtr<TComponent> module = request.NewPage();
  return dynamic_cast<TcxCustomWebPageModule&>(*module).GetFormState();
}

}  // namespace
}  // namespace qs::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("QUILLSTEAD_STATE_KEY", qs::fuzz::kTestStateKey, 1);
  qs::fuzz::StartUploadPageUnits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  using namespace qs::fuzz;
  FuzzInput input(data, size);
  const bool isText = (input.Byte() & 1) != 0;
  const std::string text = isText ? std::string(input.Rest()) : EncodedPatch(input.Rest());
  if (text.empty()) return 0;  // the design alone
  const std::optional<std::string_view> design = FindFormResource("TIt");
  Expect(design.has_value(), "no design of TIt");
  const TcxStateOrigin origin{"TIt", *design};
  const TcxStateSignature& seal = TcxStateSignature::Process();

  std::optional<std::string> saved;
  IgnoringRefusals([&] { saved = Restored(seal.Sign(text, origin)); });
  if (!saved || saved->empty()) return 0;
  // One restore may lose a value that the stored defaults cannot carry: a label's AutoSize is
  // stored unless true, while a new label starts with false, so a label set to true comes back
  // with false. From the state of the restored page on, states must restore to themselves.
  const std::string restored = WithoutRefusal("a saved state", [&] { return Restored(*saved); });
  const std::string again = WithoutRefusal("a saved state", [&] { return Restored(restored); });
  Expect(again == restored,
         "a restored page saves another state than the one it was restored from");
  return 0;
}
