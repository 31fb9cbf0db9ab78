// Releasable memory: registered ranges hear of the parts readers give back, in whole steps as
// the readers pass them, and nothing else is touched.
#include "platform/rtl/ReleasableMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Streams.h"

namespace qs {
namespace {

// Memory that records what it is asked to give back, as offsets into itself.
class RecordedMemory {
 public:
  explicit RecordedMemory(size_t size)
      : bytes_(size, 'm'), registration_(bytes_, [this](std::string_view range) {
          released_.emplace_back(range.data() - bytes_.data(), range.size());
        }) {}
  std::string_view Bytes() const { return bytes_; }
  const std::vector<std::pair<ptrdiff_t, size_t>>& Released() const { return released_; }
  // The bytes given back at least once.
  size_t Covered() const {
    std::vector<bool> covered(bytes_.size());
    for (auto [offset, size] : released_)
      for (size_t i = 0; i < size; ++i) covered[static_cast<size_t>(offset) + i] = true;
    return static_cast<size_t>(std::count(covered.begin(), covered.end(), true));
  }

 private:
  std::string bytes_;
  std::vector<std::pair<ptrdiff_t, size_t>> released_;
  TReleasableMemory registration_;
};

TEST(ReleasableMemory, OnlyRegisteredPartsAreGivenBack) {
  RecordedMemory memory(1000);
  const std::string other(1000, 'o');
  ReleaseMemory(other);
  ReleaseMemory(memory.Bytes().substr(10, 0));
  EXPECT_TRUE(memory.Released().empty());
  ReleaseMemory(memory.Bytes().substr(100, 200));
  // A range that reaches past the memory is cut to it.
  ReleaseMemory(std::string_view(memory.Bytes().data() + 900, 500));
  EXPECT_EQ(memory.Released(), (std::vector<std::pair<ptrdiff_t, size_t>>{{100, 200}, {900, 100}}));

  std::string_view gone;
  {
    RecordedMemory shortLived(100);
    gone = shortLived.Bytes();
  }
  ReleaseMemory(gone);  // no registration is left to call
}

TEST(ReleasableMemory, ReadersGiveBackTheStepsTheyPassed) {
  RecordedMemory memory(3 * kReleaseStep + 10);
  const std::string_view text = memory.Bytes();
  ReleasePassed(text, 0, kReleaseStep - 1);
  EXPECT_TRUE(memory.Released().empty());
  ReleasePassed(text, kReleaseStep - 1, kReleaseStep);
  ReleasePassed(text, kReleaseStep + 5, text.size());
  EXPECT_EQ(memory.Released(), (std::vector<std::pair<ptrdiff_t, size_t>>{
                                   {0, kReleaseStep}, {kReleaseStep, 2 * kReleaseStep}}));
  EXPECT_EQ(ReleaseStepEnd(0), kReleaseStep);
  EXPECT_EQ(ReleaseStepEnd(kReleaseStep), 2 * kReleaseStep);
}

TEST(ReleasableMemory, APointerStreamGivesBackWhatWasReadThrough) {
  RecordedMemory memory(2 * kReleaseStep + 5000);
  TPointerStream stream(memory.Bytes().data(), memory.Bytes().size());
  std::string copy;
  char buffer[64 * 1024];
  for (size_t n; (n = stream.Read(buffer, sizeof buffer)) > 0;) copy.append(buffer, n);
  EXPECT_EQ(copy, memory.Bytes());
  EXPECT_EQ(memory.Covered(), 2 * kReleaseStep);
}

}  // namespace
}  // namespace qs
