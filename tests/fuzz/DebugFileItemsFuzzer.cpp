// Temporary files of the development environment through the development file manager's
// reader. Input: the file's bytes.
//
// Besides memory errors (and allocations of a stated length before its bytes) it checks that
// damaged files are refused with the platform's errors only, and that the pairs read come back
// the same when written again as UTF-8 values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/debug/DebugFileManager.h"
#include "platform/rtl/Streams.h"
#include "tests/fuzz/FuzzInput.h"

namespace qs::fuzz {
namespace {

std::string Utf8Value(const std::string& text) {
  std::string value = "\x14";
  for (int i = 0; i < 4; ++i) value += static_cast<char>((text.size() >> (8 * i)) & 0xFF);
  return value + text;
}

bool SameItems(const std::vector<TcxWebDebuggerFileItem>& a,
               const std::vector<TcxWebDebuggerFileItem>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].FileName != b[i].FileName || a[i].Content != b[i].Content) return false;
  return true;
}

}  // namespace
}  // namespace qs::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  using namespace qs::fuzz;
  TPointerStream stream(data, size);
  std::vector<TcxWebDebuggerFileItem> items;
  IgnoringRefusals([&] { ReadDebuggerFileItems(stream, items); });
  std::string written;
  for (const TcxWebDebuggerFileItem& item : items)
    written += Utf8Value(item.FileName) + Utf8Value(item.Content);
  TStringStream again(written);
  std::vector<TcxWebDebuggerFileItem> readBack;
  WithoutRefusal("written items", [&] { ReadDebuggerFileItems(again, readBack); });
  Expect(SameItems(items, readBack), "items written again read back as other items");
  return 0;
}
