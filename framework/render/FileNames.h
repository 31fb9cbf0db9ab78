// File names of the framework: the running module's name and the resolution of names relative
// to its directory. Names are the platform's, "\"-separated (platform/rtl/FilePaths.h turns them
// into Linux paths when a file is opened).
//
//   TcxWebFullFileName("templates\\..\\page.html", "C:\\inetpub\\scripts\\x.dll").Resolve();
//       // "C:\inetpub\scripts\page.html"
//   GetFullFileName("UploadPage.html");  // beside the running module
#pragma once

#include <string>
#include <string_view>

namespace qs {

// The platform name of the running module (the extension library or the executable that holds
// the framework), e.g. "\usr\lib\quillstead\QuillsteadExtension.so"; empty when the loader
// knows none. Raises EConvertError when the module's Linux path contains a "\".
std::string GetModulePath();

// One resolution of a file name: the name keeps its drive (a drive letter or a network share);
// a name without one is taken relative to the module's directory. Resolution is textual: "."
// segments go, ".." removes the segment before it, doubled and trailing "\" collapse; a
// relative name that begins with ".." keeps that segment.
class TcxWebFullFileName {
 public:
  // The name relative to the directory of the running module.
  explicit TcxWebFullFileName(std::string name);
  // The name relative to the directory of the given module file name.
  TcxWebFullFileName(std::string name, std::string_view modulePath);

  // The resolved name; an empty name stays empty.
  std::string Resolve() const;

 private:
  std::string name_;
  std::string root_;
  std::string rest_;
};

// The full name of a file named in a template (an include file): what a qualifying development
// file manager says (QualifyingFileManager.h), otherwise the name resolved against the module's
// directory.
std::string GetFullFileName(std::string_view name);

}  // namespace qs
