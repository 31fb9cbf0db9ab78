// File names of the platform and the Linux paths behind them.
//
// The framework works on the platform's names: "\" separates directories, "c:" names a drive and
// "\\server\share" a network share. Only this layer turns such a name into a Linux path, by one
// rule:
//  - A name with a drive letter ("c:\upload.bin", "C:x") lies in the directory mapped to that
//    drive (SetDriveDirectory); the drive's root is that directory, so "c:x" is "c:\x". Both "\"
//    and "/" separate; empty and "." segments are dropped and ".." removes the segment before
//    it. A name that leads above the drive's root, or a drive without mapping, is refused.
//  - A network name ("\\server\share\x", also written with "/") is refused: nothing maps shares.
//  - Any other name has every "\" turned into "/" and nothing else: "\srv\app\page.html" is the
//    absolute path "/srv/app/page.html" and "templates\page.html" a path relative to the working
//    directory. ".." segments stay and the system resolves them; names of this kind come from
//    the application (module directory, templates, includes), never from a request.
//  - A name that contains a NUL byte is refused.
// A refusal raises EFCreateError (mode fmCreate) or EFOpenError (any other mode), as TFileStream
// does: "Cannot open file <name> (<reason>)".
//
//   SetDriveDirectory('c', "/srv/quillstead/drive_c");
//   FileNameToHostPath("c:\\report.txt", fmCreate);      // "/srv/quillstead/drive_c/report.txt"
//   FileNameToHostPath("\\srv\\app\\page.html", fmOpenRead);  // "/srv/app/page.html"
//   HostPathToFileName("/srv/app/x.so");                 // "\srv\app\x.so"
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/FileStream.h"

namespace qs {

// The Linux path of the platform file name, by the rule above; `mode` is the mode the file will
// be opened with and selects the error class of a refusal.
std::string FileNameToHostPath(std::string_view name, TFileMode mode);
// The platform name of a Linux path: every "/" becomes "\". Raises EConvertError for a path
// that contains "\", which no platform name can stand for.
std::string HostPathToFileName(std::string_view path);

// Maps the drive letter (either case) to a Linux directory; an empty directory removes the
// mapping. Raises EConvertError for a character that is no letter. Set at start-up.
void SetDriveDirectory(char drive, std::string directory);
// The directory mapped to the drive letter, or nothing.
std::optional<std::string> GetDriveDirectory(char drive);

// The drive part of a platform name: "c:" of "c:\x", "\\server\share" of "\\server\share\x";
// empty for a name without one.
std::string ExtractFileDrive(std::string_view name);
// The directory part of a platform name, up to and including its last "\" or ":"; empty for a
// bare file name.
std::string ExtractFilePath(std::string_view name);
// The file-name part of a platform name: the text after its last "\" or ":"; the whole name
// when it has neither.
std::string ExtractFileName(std::string_view name);

}  // namespace qs
