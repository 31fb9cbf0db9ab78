/*
 * Checks the translation between backslash file names with drive letters and paths of the host
 * system, and the splitting of names into drive, path and file. A drive name is resolved inside
 * the directory mapped to its letter and may not climb out of it, while a name without a drive
 * only has its separators changed. Refused names raise an error whose class depends on the open
 * mode. The mappings are shared by the whole process, so the fixture sets up drive C before each
 * test and clears every letter after it.
 */
#include "platform/rtl/FilePaths.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Exceptions.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

using test::ErrorMessageOf;

// Drive C mapped to a storage directory; every mapping is removed afterwards.
class FilePathsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDriveDirectory('c', "/srv/drive_c"); }
  void TearDown() override {
    // Covers all 26 letters because tests map others too, such as D, and a mapping left behind
    // would change the result of a later test.
    for (char drive = 'a'; drive <= 'z'; ++drive) SetDriveDirectory(drive, "");
  }
};

TEST_F(FilePathsTest, NamesWithoutDriveOnlyChangeTheirSeparators) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"\\srv\\app\\page.html", "/srv/app/page.html"},  // absolute stays absolute
      {"templates\\page.html", "templates/page.html"},  // relative stays relative
      {"..\\x\\.\\y", "../x/./y"},                      // dots are left to the system
      {"/usr/lib/x.so", "/usr/lib/x.so"},
      {"", ""},
  };
  // No mapping plays a part here, so leading ".." steps pass through instead of being refused as
  // they are for drive names.
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameToHostPath(c.name, fmOpenRead), c.path) << c.name;
  }
}

TEST_F(FilePathsTest, DriveNamesLieInTheMappedDirectory) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"c:\\report.txt", "/srv/drive_c/report.txt"},
      {"C:\\Sub\\File.bin", "/srv/drive_c/Sub/File.bin"},  // the letter in either case
      {"c:x", "/srv/drive_c/x"},                           // no current directory: the root
      {"c:", "/srv/drive_c"},
      {"c:\\", "/srv/drive_c"},
      {"c:\\a\\..\\b", "/srv/drive_c/b"},
      {"c:\\a\\.\\b\\\\c\\", "/srv/drive_c/a/b/c"},
      {"c:/a/b", "/srv/drive_c/a/b"},
      {"c:\\a\\...\\b", "/srv/drive_c/a/.../b"},  // only "." and ".." are special
  };
  // Dots are resolved on the name alone: in c:\a\..\b the ".." cancels a and leaves b. Doubled and
  // trailing separators disappear.
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameToHostPath(c.name, fmCreate), c.path) << c.name;
  }
  // The mapped directory may be relative and may end in a slash, which must not lead to a doubled
  // slash in the result.
  SetDriveDirectory('D', "relative/d/");
  EXPECT_EQ(FileNameToHostPath("d:\\x", fmOpenRead), "relative/d/x");
}

TEST_F(FilePathsTest, RefusedNamesRaiseTheErrorOfTheOpenMode) {
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"c:\\..\\etc\\passwd", "the name leads above the root of drive C:"},
      {"c:\\../etc", "the name leads above the root of drive C:"},
      {"C:\\a\\..\\..\\x", "the name leads above the root of drive C:"},
      {"c:..", "the name leads above the root of drive C:"},
      {"e:\\x", "drive E: is not mapped to a directory"},
      {"\\\\server\\share\\x", "network names are not supported"},
      {"//server/share/x", "network names are not supported"},
  };
  // Every name is tried in both modes: the reason stays the same, while the error class and the
  // opening words follow the mode. In C:\a\..\..\x the first ".." cancels a and only the second
  // leads above the root.
  for (const Case& c : cases) {
    const std::string name = c.name;
    EXPECT_EQ(ErrorMessageOf<EFOpenError>([&] { FileNameToHostPath(name, fmOpenRead); }),
              "Cannot open file " + name + " (" + c.reason + ")");
    EXPECT_EQ(ErrorMessageOf<EFCreateError>([&] { FileNameToHostPath(name, fmCreate); }),
              "Cannot create file " + name + " (" + c.reason + ")");
  }
}

TEST_F(FilePathsTest, NamesWithNulAreRefused) {
  // The explicit length of 9 keeps the part after the NUL, since building the string from the bare
  // literal would stop there. The message shows the NUL as a question mark.
  const std::string withNul("c:\\a\0.txt", 9);
  EXPECT_EQ(ErrorMessageOf<EFCreateError>([&] { FileNameToHostPath(withNul, fmCreate); }),
            "Cannot create file c:\\a?.txt (the name contains a NUL character)");
  // The 17 characters are 9 for page.html, one NUL and 7 for the rest. The name has no drive, so
  // the check must also cover names that otherwise only change their separators.
  const std::string relative("page.html\0..\\..\\x", 17);
  EXPECT_EQ(ErrorMessageOf<EFOpenError>([&] { FileNameToHostPath(relative, fmOpenWrite); }),
            "Cannot open file page.html?..\\..\\x (the name contains a NUL character)");
}

TEST_F(FilePathsTest, DriveMappingsAreSetReadAndRemoved) {
  EXPECT_EQ(GetDriveDirectory('C'), "/srv/drive_c");
  EXPECT_EQ(GetDriveDirectory('z'), std::nullopt);
  // Removing the mapping puts the letter back in the state of one never mapped: the query returns
  // no value and the conversion fails.
  SetDriveDirectory('c', "");
  EXPECT_EQ(GetDriveDirectory('c'), std::nullopt);
  EXPECT_EQ(ErrorMessageOf<EFOpenError>([] { FileNameToHostPath("c:\\x", fmOpenRead); }),
            "Cannot open file c:\\x (drive C: is not mapped to a directory)");
  // An invalid letter is a conversion error in both the setter and the getter, whereas asking for
  // a valid but unmapped letter is no error.
  EXPECT_EQ(ErrorMessageOf<EConvertError>([] { SetDriveDirectory('1', "/x"); }),
            "'1' is not a drive letter");
  EXPECT_EQ(ErrorMessageOf<EConvertError>([] { GetDriveDirectory(':'); }),
            "':' is not a drive letter");
}

TEST(FilePathsHostPaths, HostPathsBecomeBackslashNames) {
  EXPECT_EQ(HostPathToFileName("/srv/app/x.so"), "\\srv\\app\\x.so");
  EXPECT_EQ(HostPathToFileName(""), "");
  EXPECT_EQ(FileNameToHostPath(HostPathToFileName("/srv/app/x.so"), fmOpenRead), "/srv/app/x.so");
  // A backslash in a host path would come back as a separator, so such a path could not survive
  // the round trip checked above and is refused.
  EXPECT_EQ(ErrorMessageOf<EConvertError>([] { HostPathToFileName("/srv/a\\b"); }),
            "The path /srv/a\\b contains a backslash, which no platform file name can stand for");
}

TEST(FilePathsParts, ExtractFileDrivePathAndName) {
  struct Case {
    const char* name;
    const char* drive;
    const char* path;
    const char* file;
  };
  // In each row path and file joined give back the whole name. The drive is found separately and
  // may overlap the file: for \\server\share the drive is the entire name, while the file is
  // share.
  const Case cases[] = {
      {"c:\\dir\\file.txt", "c:", "c:\\dir\\", "file.txt"},
      {"C:file.txt", "C:", "C:", "file.txt"},
      {"\\\\server\\share\\dir\\file", "\\\\server\\share", "\\\\server\\share\\dir\\", "file"},
      {"\\\\server\\share", "\\\\server\\share", "\\\\server\\", "share"},
      {"\\\\server", "\\\\server", "\\\\", "server"},
      {"\\usr\\lib\\x.so", "", "\\usr\\lib\\", "x.so"},
      {"file.txt", "", "", "file.txt"},
      {"1:\\x", "", "1:\\", "x"},  // no letter, no drive
      {"c:\\dir\\", "c:", "c:\\dir\\", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFileDrive(c.name), c.drive) << c.name;
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
  }
}

}  // namespace
}  // namespace qs
