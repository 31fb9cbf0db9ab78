/*
 * Checks how an installed web file manager changes the names of files and client URLs: an ordinary
 * manager qualifies them itself, while a debug manager or none leaves the framework's own names.
 */
#include "framework/render/QualifyingFileManager.h"

#include <gtest/gtest.h>

#include "framework/intf/DebugFileManager.h"
#include "framework/render/ClientFileURLs.h"
#include "framework/render/FileNames.h"
#include "platform/web/LocateFile.h"

namespace qs {
namespace {

class TPrefixManager : public IWebFileManager {
 public:
  std::string QualifyFileName(const std::string& fileName) override { return "dev:" + fileName; }
  std::unique_ptr<TStream> GetFileStream(const std::string&) override { return nullptr; }
};

// Adds nothing but the interface, by which the debug manager is told apart.
class TDebugManager : public TPrefixManager, public IcxWebDebugFileManager {};

class QualifyingFileManagerTest : public ::testing::Test {
 protected:
  // The installed manager is global and would otherwise reach the tests that follow.
  void TearDown() override { SetWebFileManager(nullptr); }
};

TEST_F(QualifyingFileManagerTest, AnInstalledManagerNamesFilesAndClientURLs) {
  SetWebFileManager(std::make_shared<TPrefixManager>());
  EXPECT_EQ(GetFullFileName("inc.html"), "dev:inc.html");
  EXPECT_EQ(GetScriptFileURL("common.js"), "dev:common.js");
  EXPECT_EQ(GetImageURL("1x1.gif"), "dev:1x1.gif");
}

TEST_F(QualifyingFileManagerTest, TheDebugServersManagerAndNoManagerLeaveTheFrameworksNames) {
  for (bool debug : {false, true}) {
    SetWebFileManager(debug ? std::make_shared<TDebugManager>() : nullptr);
    // The debug manager has the same "dev:" prefix, so the names below also show that it is not
    // asked.
    EXPECT_EQ(QualifyingFileManager(), nullptr);
    EXPECT_EQ(GetScriptFileURL("common.js"), "/Loomwork%20Framework/js/common.js");
    EXPECT_EQ(GetImageURL("1x1.gif"), "/Loomwork%20Framework/Images/1x1.gif");
    EXPECT_EQ(GetFullFileName("inc.html"), TcxWebFullFileName("inc.html").Resolve());
  }
}

}  // namespace
}  // namespace qs
