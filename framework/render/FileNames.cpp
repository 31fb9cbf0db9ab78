/*
 * Turns a file name into a full one by working on its text. The constructor splits the name into a
 * root (its own drive, or else the module's directory) and the rest; Resolve then walks the rest
 * and joins the two. GetFullFileName asks a qualifying file manager first and falls back to this
 * resolution when there is none.
 */
#include "framework/render/FileNames.h"

#include "framework/render/QualifyingFileManager.h"
#include "platform/web/LocateFile.h"

#include "platform/rtl/FilePaths.h"
#include "platform/rtl/ModuleFile.h"

namespace qs {
namespace {

bool EndsWithBackslash(std::string_view text) {
  return !text.empty() && text.back() == '\\';
}

// One level up: the directory part without its trailing backslash.
std::string ParentOf(std::string_view name) {
  std::string parent = ExtractFilePath(name);
  if (EndsWithBackslash(parent)) parent.pop_back();
  return parent;
}

}  // namespace

std::string GetModulePath() {
  return HostPathToFileName(ModuleFileName());
}

TcxWebFullFileName::TcxWebFullFileName(std::string name)
    : TcxWebFullFileName(std::move(name), GetModulePath()) {}

// name_ is declared before root_, so the drive is read after the move has filled name_.
TcxWebFullFileName::TcxWebFullFileName(std::string name, std::string_view modulePath)
    : name_(std::move(name)), root_(ExtractFileDrive(name_)) {
  if (!root_.empty()) {
    rest_ = name_.substr(root_.size());
  } else {
    root_ = ExtractFilePath(modulePath);
    if (!name_.empty()) rest_ = "\\" + name_;
  }
}

std::string TcxWebFullFileName::Resolve() const {
  const std::string& d = rest_;
  if (d.empty()) return name_;
  const size_t n = d.size();
  std::string f;
  size_t start = 0;       // the pending segment, from its leading backslash
  bool afterSep = false;  // the character before was a separator
  for (size_t i = 0; i < n; ++i) {
    if (d[i] == '\\') {
      if (i > start) {
        // For a doubled backslash the pending segment is a lone "\", which is dropped here.
        if (d[i - 1] != '\\') f.append(d, start, i - start);
        start = i;
        afterSep = true;
      }
    } else if (d[i] == '.' && afterSep) {
      if (i == n - 1) {
        if (EndsWithBackslash(f)) f.pop_back();
        start = i + 1;
      } else if (d[i + 1] == '.' && (i + 2 == n || d[i + 2] != '.')) {
        // In "\templates\..\page.html" f shrinks from "\templates" to empty here, the second dot
        // adds "\" and the tail gives "\page.html".
        if (f.size() > 1) f = ParentOf(f);
        start = i;  // the second dot then takes the "." path below
      } else if (d[i + 1] == '\\') {
        if (!EndsWithBackslash(f)) f += '\\';
        ++i;
        start = i + 1;
      } else {
        afterSep = false;
      }
    } else {
      afterSep = false;
    }
  }
  // Leaves out a pending segment that is just the trailing backslash.
  if (n - start >= 2 || d.back() != '\\') f.append(d, start, std::string::npos);
  // A module directory already ends with a backslash, so the one leading f would double it.
  if (EndsWithBackslash(root_) && !f.empty() && f.front() == '\\') f.erase(0, 1);
  return root_ + f;
}

std::string GetFullFileName(std::string_view name) {
  if (auto manager = QualifyingFileManager()) return manager->QualifyFileName(std::string(name));
  return TcxWebFullFileName(std::string(name)).Resolve();
}

}  // namespace qs
