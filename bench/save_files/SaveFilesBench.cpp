// Files saved per second by SaveStreamToFile when many threads store small files into one
// directory at once, as concurrent uploads do; every save creates a file of a new name.
//
//   save_files_bench DIRECTORY [THREADS=32] [KIB=10] [SECONDS=5]
//
// The durability is QUILLSTEAD_DURABILITY's (full or none).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/Streams.h"

namespace {

int Argument(int argc, char** argv, int index, int fallback) {
  return argc > index ? std::atoi(argv[index]) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY [THREADS] [KIB] [SECONDS]\n", argv[0]);
    return 2;
  }
  const int threads = Argument(argc, argv, 2, 32);
  const int kib = Argument(argc, argv, 3, 10);
  const int seconds = Argument(argc, argv, 4, 5);
  qs::ConfigureStorageDirectory(argv[1]);
  qs::ConfigureDurability(qs::DurabilitySetting());

  const std::string data(static_cast<size_t>(kib) * 1024, 'x');
  std::atomic<bool> stop{false};
  std::atomic<long> saved{0};
  std::vector<std::thread> savers;
  for (int t = 0; t < threads; ++t) {
    savers.emplace_back([&, t] {
      for (long i = 0; !stop.load(std::memory_order_relaxed); ++i) {
        qs::TPointerStream stream(data.data(), data.size());
        qs::SaveStreamToFile("c:\\t" + std::to_string(t) + "-" + std::to_string(i) + ".bin",
                             stream);
        saved.fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  stop = true;
  for (std::thread& saver : savers) saver.join();
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d threads, %d KiB: %ld files in %.2f s = %.0f files/s\n", threads, kib,
              saved.load(), elapsed, static_cast<double>(saved.load()) / elapsed);
  return 0;
}
