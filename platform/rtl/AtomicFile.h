// Files written whole or not at all, and the storage directory behind drive c.
//
//   ConfigureStorageDirectory(StorageDirectorySetting());  // at start-up: "c:\" is ./drive_c
//   SaveStreamToFile("c:\\a.txt", upload);                  // readers see the old file or all
//                                                           // of the new one, never a part
//
// A save writes a temporary file beside the target, syncs it to disk and renames it over the
// target. A link at the target is replaced, never followed, and a failed save leaves the old
// file as it was and no temporary file behind.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/Streams.h"

namespace qs {

// The storage directory the hosts map drive c to: $QUILLSTEAD_STORAGE, or "./drive_c" when
// that is unset or empty.
std::string StorageDirectorySetting();

// Makes the directory ready (PrepareWritableDirectory: created unless it exists, and able to
// take new files) and maps drive c to its absolute path; raises the EFCreateError of that.
void ConfigureStorageDirectory(const std::string& directory);

// Writes the whole stream, from its beginning, to the file with that platform name (see
// FilePaths.h), creating it or replacing it as one step; the new file gets mode 0644 less the
// umask. On failure raises EFCreateError "Cannot create file %s" with the name and the file's
// path on this system as its HostPath (a name the file layer refuses gives its own
// EFCreateError); an error of the stream itself is passed on as it is. Either way the old file
// is kept.
void SaveStreamToFile(std::string_view fileName, TStream& stream);

}  // namespace qs
