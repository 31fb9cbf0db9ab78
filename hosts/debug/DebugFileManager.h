// The development file manager: the templates the development environment hands over in a
// temporary file, served in place of the files on disk while the program runs under a source
// debugger. The temporary file is read once, at creation, and deleted.
//
//   InstallDebugFileManager();      // at start-up, only under a source debugger
//   OpenPageTemplate(...)           // now finds the handed-over templates first
//   RemoveDebugFileManager();       // at shutdown
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/intf/DebugFileManager.h"
#include "platform/rtl/Streams.h"
#include "platform/web/LocateFile.h"

namespace qs {

// The name of the temporary file in the temporary directory.
inline constexpr const char* kDebuggerSourceFileName = "htmlsource.loom";

// One handed-over file.
struct TcxWebDebuggerFileItem {
  std::string FileName;
  std::string Content;
};

// The temporary file's path: $TMPDIR (or /tmp when it is unset or empty) followed by
// kDebuggerSourceFileName.
std::string DebuggerSourceFilePath();

// Reads pairs of string values (file name, then content) up to the end of the stream and
// appends one item for each pair, in stream order. A damaged value raises EReadError; the
// items of the pairs before it stay appended.
void ReadDebuggerFileItems(TStream& stream, std::vector<TcxWebDebuggerFileItem>& items);

class TcxWebDebuggerFileManager : public IWebFileManager, public IcxWebDebugFileManager {
 public:
  // Reads the temporary file at DebuggerSourceFilePath().
  TcxWebDebuggerFileManager();
  // Reads the temporary file at the path and deletes it, also when it is damaged. A file that
  // is missing, no regular file or not owned by this process's user gives no items; any other
  // is left alone.
  explicit TcxWebDebuggerFileManager(const std::string& sourcePath);

  // The name resolved by the framework's own file-name resolution, as if no file manager were
  // installed.
  std::string QualifyFileName(const std::string& fileName) override;
  // A new text stream with the content of the first item whose name equals the qualified name
  // (ignoring letter case), or nullptr.
  std::unique_ptr<TStream> GetFileStream(const std::string& fileName) override;

  const std::vector<TcxWebDebuggerFileItem>& Items() const { return items_; }
  // Why reading the temporary file stopped early; empty when it was read whole or absent.
  const std::string& ReadError() const { return readError_; }

 private:
  std::vector<TcxWebDebuggerFileItem> items_;
  std::string readError_;
};

// Creates the file manager from the temporary file and installs it as the process-wide
// development file manager; a reading error is reported on stderr. The caller decides whether
// to call it (only under a source debugger).
void InstallDebugFileManager();
// Clears the process-wide development file manager.
void RemoveDebugFileManager();

}  // namespace qs
