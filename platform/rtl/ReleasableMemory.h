// Memory that can be given back to the system a range at a time and reads back unchanged when
// touched again, such as a read-only mapping of a file. Readers of long texts give back what
// they have passed, so that a scan over a mapped gigabyte keeps only a few megabytes resident.
//
//   TReleasableMemory registered(body, [](std::string_view pages) { DropPages(pages); });
//   ...
//   ReleasePassed(text, before, pos);   // in a reader that moved from before to pos
//
// Giving back is advice: memory that was never registered is left alone, and any reader may
// give back what another still reads, which then only costs that reader a page fault.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace qs {

// The step, counted from the start of a text, in which readers give its memory back.
inline constexpr size_t kReleaseStep = size_t{4} << 20;

// Registers memory as releasable for as long as it lives; `release` is called with ranges
// inside the memory (not aligned to pages) from any thread, never after the destructor ran.
class TReleasableMemory {
 public:
  using TRelease = std::function<void(std::string_view)>;

  TReleasableMemory(std::string_view memory, TRelease release);
  ~TReleasableMemory();
  TReleasableMemory(const TReleasableMemory&) = delete;
  TReleasableMemory& operator=(const TReleasableMemory&) = delete;

  std::string_view Memory() const { return memory_; }
  void Release(std::string_view range) const { release_(range); }

 private:
  std::string_view memory_;
  TRelease release_;
};

// Gives back the part of the bytes that lies in registered memory; does nothing otherwise.
void ReleaseMemory(std::string_view bytes);

// For a reader of text that moved from offset `from` to `to`: gives back the steps of
// kReleaseStep that lie wholly before `to` and were not yet passed at `from`.
inline void ReleasePassed(std::string_view text, size_t from, size_t to) {
  if (to / kReleaseStep > from / kReleaseStep) {
    const size_t begin = from / kReleaseStep * kReleaseStep;
    ReleaseMemory(text.substr(begin, to / kReleaseStep * kReleaseStep - begin));
  }
}

// The end of the step that holds the offset: where a reader at it next gives memory back.
inline size_t ReleaseStepEnd(size_t offset) {
  return (offset / kReleaseStep + 1) * kReleaseStep;
}

}  // namespace qs
