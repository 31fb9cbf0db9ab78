// Binary component streams through the component reader, which creates the classes a stream
// names (the framework's and the upload page's are registered), and through the converter to
// the text form and back. Input: the stream, signature first.
//
// Besides memory errors it checks that damaged streams are refused with the platform's errors
// only, that what was read once writes, reads and writes again to the same bytes, and that the
// text form it converts to gives the same text again by way of the binary form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/UploadPageUnits.h"

namespace qs::fuzz {
namespace {

// The stream written from the component that the bytes make.
std::string ReadAndWrite(std::string_view bytes) {
  TPointerStream stream(bytes.data(), bytes.size());
  TComponentPtr<TComponent> root = TReader(stream).ReadNewRootComponent();
  TMemoryStream written;
  TWriter(written).WriteRootComponent(root.get());
  return std::string(written.View());
}

}  // namespace
}  // namespace qs::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qs::fuzz::StartUploadPageUnits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  using namespace qs::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<std::string> written;
  IgnoringRefusals([&] { written = ReadAndWrite(bytes); });
  if (written) {
    const std::string again =
        WithoutRefusal("a written component", [&] { return ReadAndWrite(*written); });
    Expect(again == *written, "a component read back writes other bytes");
  }
  // The text form has no way to write some of what a damaged stream holds (a property name
  // that is no identifier), so the text need not convert back; but what converts back must give
  // the same text again.
  std::optional<std::string> text;
  IgnoringRefusals([&] { text = ObjectBinaryToText(bytes); });
  std::optional<std::string> binary;
  if (text) IgnoringRefusals([&] { binary = ObjectTextToBinary(*text); });
  if (binary) {
    const std::string again =
        WithoutRefusal("a converted text form", [&] { return ObjectBinaryToText(*binary); });
    Expect(again == *text, "the text form converts back to other text");
  }
  return 0;
}
