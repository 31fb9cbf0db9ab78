// Binary component streams through the component reader, which creates the classes a stream
// names (the framework's and the upload page's are registered), and through the converter to
// the text form and back. Input: the stream, signature first.
//
// Besides memory errors it checks that damaged streams are refused with the platform's errors
// only, that what is read back from what the writer wrote writes the same bytes again, and that
// what the writer writes converts to a text form that converts back to it.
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
  // The converter prints whatever a damaged stream holds, also what no text form can say (a
  // name that is no identifier), so only the writer's streams must convert there and back.
  IgnoringRefusals([&] { ObjectBinaryToText(bytes); });
  if (!written) return 0;
  // One read may lose a value that the stored defaults cannot carry (a label's AutoSize set to
  // true: a new label starts with false); from the first stream read back on, the bytes hold.
  const std::string readBack =
      WithoutRefusal("a written component", [&] { return ReadAndWrite(*written); });
  const std::string again =
      WithoutRefusal("a written component", [&] { return ReadAndWrite(readBack); });
  Expect(again == readBack, "a component read back writes other bytes");
  const std::string converted = WithoutRefusal("a written component's text form", [&] {
    return ObjectTextToBinary(ObjectBinaryToText(*written));
  });
  Expect(converted == *written, "a written component converts to a text form of other bytes");
  return 0;
}
