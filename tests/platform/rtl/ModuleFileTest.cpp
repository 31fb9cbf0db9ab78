/*
 * Checks how a code or data address is traced back to the executable or shared library that
 * contains it, and how that file's time is read. The expected values come from the operating
 * system itself.
 */
#include "platform/rtl/ModuleFile.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

namespace qs {
namespace {

TEST(ModuleFile, TheExecutableHoldingTheCodeIsFoundByItsRealPath) {
  const std::string name = ModuleFileName();
  // The kernel keeps this link pointing at the running executable, into which the test is linked,
  // so both names must agree.
  EXPECT_EQ(name, std::filesystem::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(std::filesystem::path(name).filename(), "rtl_tests");
  EXPECT_TRUE(std::filesystem::path(name).is_absolute());
}

TEST(ModuleFile, AnAddressInASharedLibraryNamesThatLibrary) {
  // Asked of libc itself: sanitizers put their own strlen first in the global scope.
  void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(libc, nullptr);
  const void* strlenAddress = dlsym(libc, "strlen");
  // Gives back only the reference that dlopen added. The process still uses libc, so the address
  // stays valid for the lookup below.
  dlclose(libc);
  ASSERT_NE(strlenAddress, nullptr);
  const std::filesystem::path library = ModuleFileNameOf(strlenAddress);
  EXPECT_TRUE(library.is_absolute()) << library;
  EXPECT_NE(library.filename().string().find("libc.so"), std::string::npos) << library;
  EXPECT_TRUE(std::filesystem::exists(library)) << library;
}

TEST(ModuleFile, AddressesOutsideEveryModuleHaveNoName) {
  int onTheStack = 0;
  auto onTheHeap = std::make_unique<int>(0);
  EXPECT_EQ(ModuleFileNameOf(&onTheStack), "");
  EXPECT_EQ(ModuleFileNameOf(onTheHeap.get()), "");
  EXPECT_EQ(ModuleFileNameOf(nullptr), "");
}

TEST(ModuleFile, FileTimeIsTheModificationTimeInWholeSeconds) {
  struct stat status {};
  ASSERT_EQ(stat(ModuleFileName().c_str(), &status), 0);
  // Only tv_sec is converted; the fraction in tv_nsec is left out of the comparison.
  EXPECT_EQ(ModuleFileTime(), UnixToDateTime(status.st_mtim.tv_sec));
}

}  // namespace
}  // namespace qs
