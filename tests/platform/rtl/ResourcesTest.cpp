/*
 * Tests the registry of named byte blocks, the stream that reads one of them, and the form designs
 * that generated code adds to it. The registry is shared by all tests in the process and refuses
 * duplicate names, so names come from a helper with a counter, and checks on the full list compare
 * relative positions only. The registered arrays are static because lookups return views of the
 * original bytes.
 */
#include "platform/rtl/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextForm.h"

// Generated from forms/Sample.form by quillstead_add_forms.
void RegisterRtlTestForms();

namespace qs {
namespace {

using namespace std::string_literals;

// The registry lives for the process, so every test registers names of its own.
std::string UniqueName(std::string_view stem) {
  // Atomic because the threaded test asks for names from four threads at once; two equal names
  // would make a registration raise.
  static std::atomic<int> counter;
  return Format("ResourcesTest.%s.%d", {stem, ++counter});
}

TEST(Resources, FindsRegisteredBytesInAnyCaseWithoutCopying) {
  static const char kBytes[] = "abc\0def";
  std::string name = UniqueName("Bytes");
  // Seven bytes count the inner NUL but not the terminator of the literal.
  RegisterResource(name, kBytes, 7);
  std::optional<std::string_view> found = FindResource(UpperCase(name));
  ASSERT_TRUE(found);
  // Comparing the pointers, not just the contents, shows that nothing was copied.
  EXPECT_EQ(found->data(), kBytes);
  EXPECT_EQ(*found, "abc\0def"s);
  EXPECT_FALSE(FindResource(name + "x"));
}

TEST(Resources, RefusesANameTakenInAnyCase) {
  static const char kBytes[] = "1";
  std::string name = UniqueName("dup");
  RegisterResource(name, kBytes, 1);
  std::string other = UpperCase(name);
  try {
    RegisterResource(other, "2", 1);
    ADD_FAILURE() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "A resource named " + other + " already exists");
  }
  // The refused registration must leave the first one in place, still with its own bytes.
  EXPECT_EQ(FindResource(name)->data(), kBytes);
}

TEST(Resources, EnumeratesNamesInRegistrationOrder) {
  // Z, A, M is in neither rising nor falling order, so a sorted list would fail the checks below.
  std::vector<std::string> mine = {UniqueName("Z"), UniqueName("A"), UniqueName("M")};
  for (const std::string& name : mine) RegisterResource(name, "", 0);
  std::vector<std::string> all = EnumerateResources();
  std::vector<size_t> positions;
  for (const std::string& name : mine)
    positions.push_back(std::find(all.begin(), all.end(), name) - all.begin());
  EXPECT_LT(positions[0], positions[1]);
  EXPECT_LT(positions[1], positions[2]);
  // A name that is not found gets the position all.size(). With the two comparisons above, this
  // last one proves that all three names were found.
  EXPECT_LT(positions[2], all.size());
}

TEST(Resources, StreamReadsTheResourceAndRaisesWhenAbsent) {
  static const char kBytes[] = "stream me";
  std::string name = UniqueName("Stream");
  RegisterResource(name, kBytes, 9);
  TResourceStream stream(name);
  EXPECT_EQ(stream.Size(), 9);
  char buffer[9];
  stream.ReadBuffer(buffer, 9);
  EXPECT_EQ(std::string_view(buffer, 9), "stream me");
  // The nine bytes are used up, so even one more must raise.
  EXPECT_THROW(stream.ReadBuffer(buffer, 1), EReadError);
  try {
    TResourceStream missing("ResourcesTest.Missing");
    ADD_FAILURE() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource ResourcesTest.Missing not found");
  }
}

TEST(Resources, LookupsRunAlongsideRegistrations) {
  static const char kBytes[] = "x";
  std::vector<std::thread> threads;
  std::atomic<int> found{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        std::string name = UniqueName("Thread");
        RegisterResource(name, kBytes, 1);
        std::optional<std::string_view> bytes = FindResource(LowerCase(name));
        // Each thread must see its own registration at once, while others are adding theirs. Four
        // threads with 200 rounds each give the 800 expected below.
        if (bytes && bytes->data() == kBytes && !EnumerateResources().empty()) ++found;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(found, 800);
}

TEST(FormResources, GeneratedDesignsAreFoundByRootClassName) {
  static std::once_flag registered;
  // Registering the same names twice would raise, for instance when the test is repeated within
  // one process.
  std::call_once(registered, RegisterRtlTestForms);
  std::optional<std::string_view> form = FindFormResource("tsampleform");
  ASSERT_TRUE(form);
  // Builds a short string as the binary form stores it: one length byte, then the characters, so
  // "Width" becomes a byte 5 and five letters.
  auto str = [](std::string_view text) {
    return static_cast<char>(text.size()) + std::string(text);
  };
  // Numbers are stored low byte first: 2C 01 is 0x012C, the 300 that the text form below shows for
  // Width. The s suffix is needed on pieces with zero bytes, which a plain literal would lose when
  // appended.
  std::string expected = "TPF0" + str("TSampleForm") + str("SampleForm") + str("Caption") + "\x06" +
                         str("Sample") + str("Width") + "\x03\x2C\x01"s + str("Visible") +
                         "\x09\x00"s + str("TButton") + str("OkButton") + str("Left") +
                         "\x02\x08\x00\x00\x00"s;
  EXPECT_EQ(*form, expected);
  EXPECT_EQ(ObjectBinaryToText(*form),
            "object SampleForm: TSampleForm\n  Caption = 'Sample'\n  Width = 300\n"
            "  Visible = True\n  object OkButton: TButton\n    Left = 8\n  end\nend\n");
}

}  // namespace
}  // namespace qs
