// The include stack and the expansion of include directives.
#include <sys/stat.h>

#include "framework/intf/WebPageContent.h"
#include "framework/render/FileNames.h"
#include "framework/scripting/Messages.h"
#include "framework/scripting/WebScriptParser.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/LocateFile.h"
#include "platform/web/WebContext.h"

namespace qs {

namespace {

EcxWebScriptParserException IncludeError(const char* message, std::string_view argument,
                                         TcxWebScriptParserErrorKind kind) {
  return EcxWebScriptParserException(Format(message, {argument}), kind);
}

// The Linux path of the platform file name when it names an existing file; empty otherwise
// (a name the file layer refuses names no file either).
std::string ExistingFilePath(const std::string& fileName) {
  std::string path;
  try {
    path = FileNameToHostPath(fileName, fmOpenRead);
  } catch (const EFileStreamError&) {
    return {};
  }
  struct stat info {};
  // Directories and other things that are not regular files count as missing, so the caller
  // reports them as not found.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return path;
}

}  // namespace

void TcxIncludeFiles::Push(std::string name, TStream& stream) {
  // The text is read from the start, wherever the stream stood. It is kept under a shared pointer,
  // so whoever copies that pointer can use the text after Pop.
  stream.SetPosition(0);
  files_.push_back({std::move(name), std::make_shared<const std::string>(ReadRemaining(stream))});
}

void TcxIncludeFiles::Pop() {
  // The stack must not be empty here, nor in TopName and TopContent: each Pop belongs to one
  // earlier Push.
  files_.pop_back();
}

const std::string& TcxIncludeFiles::TopName() const {
  return files_.back().Name;
}

const std::shared_ptr<const std::string>& TcxIncludeFiles::TopContent() const {
  return files_.back().Content;
}

int TcxIncludeFiles::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < files_.size(); ++i)
    if (SameText(files_[i].Name, name)) return static_cast<int>(i);
  return -1;
}

void TcxWebScriptParser::Include(const std::string& type, const std::string& name) {
  // Only includes still open are on the stack. A file may therefore be included twice in a row,
  // but a file that includes itself, directly or through another, is stopped here. Names are
  // compared as written, letter case ignored, whatever the include type.
  if (includeFiles_.IndexOf(name) >= 0)
    throw EcxWebScriptParserException(Format(msg::scripting::kRecursiveInclude, {type, name}),
                                      spekRecursiveInclude);
  THandedStream stream;
  if (SameText(type, msg::scripting::kIncludePage))
    stream = IncludedPage(name);
  else if (SameText(type, msg::scripting::kIncludeFile) ||
           SameText(type, msg::scripting::kIncludeVirtual))
    stream = IncludedFile(name);
  else
    throw IncludeError(msg::scripting::kUnsupportedIncludeType, type, spekUnsupportedInclude);
  includeFiles_.Push(name, *stream);
  stream = {};  // its content is read: an owned stream goes now
  try {
    ParseTop();
  } catch (...) {
    // The entry is taken off on failure too, so the stack is again as it was before this include
    // when the exception reaches the caller.
    includeFiles_.Pop();
    throw;
  }
  includeFiles_.Pop();
}

THandedStream TcxWebScriptParser::IncludedPage(const std::string& name) const {
  TWebContext* context = WebContext();
  // Without a current web context no page can be looked up, and the include fails just as for an
  // unknown page.
  TComponent* page = context != nullptr ? context->FindPage(name, false, false) : nullptr;
  if (page == nullptr)
    throw IncludeError(msg::scripting::kIncludedPageNotFound, name, spekPageNotFound);
  auto* content = As<IcxWebPageContent>(page);
  THandedStream stream = content != nullptr ? content->GetContentStream(name) : THandedStream();
  // Reached both by pages that do not offer IcxWebPageContent and by those that return no stream.
  if (!stream) throw IncludeError(msg::scripting::kPageNotIncludable, name, spekPageWithoutContent);
  return stream;
}

THandedStream TcxWebScriptParser::IncludedFile(const std::string& name) const {
  // The sources are asked in a fixed order and the first stream wins: the web file manager, then
  // the onGetInclude_ handler, then the disk. The first two get the name as written in the
  // directive; only the disk lookup uses the full file name, which is also the one the error
  // message shows.
  if (std::shared_ptr<IWebFileManager> files = WebFileManager())
    if (std::unique_ptr<TStream> stream = files->GetFileStream(name))
      return THandedStream::Owned(std::move(stream));
  if (onGetInclude_)
    if (THandedStream stream = onGetInclude_(name)) return stream;
  const std::string fileName = GetFullFileName(name);
  const std::string path = ExistingFilePath(fileName);
  if (path.empty())
    throw IncludeError(msg::scripting::kIncludedFileNotFound, fileName, spekFileNotFound);
  return THandedStream::Owned(std::make_unique<TFileStream>(path, fmOpenRead));
}

}  // namespace qs
