// Files written whole or not at all, and the storage directory behind drive c.
//
//   ConfigureStorageDirectory(StorageDirectorySetting());  // at start-up: "c:\" is ./drive_c
//   SaveStreamToFile("c:\\a.txt", upload);                  // readers see the old file or all
//                                                           // of the new one, never a part
//
// A save writes an unnamed file in the target's directory (a file under a temporary name where
// the file system has no unnamed ones, see TemporaryFiles.h) and links it into place, over the
// target by a rename from a temporary name when the target exists, so no name ever shows part of a
// file, even when the process is killed. A link at the target is replaced, never followed, and a
// failed save leaves the old file as it was and no file behind. With durability full (the default)
// the save returns once the file and its name are on disk; concurrent saves share the
// directory's syncs.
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

// How a save makes its file last: dmFull, the file and its name are on disk before the save
// returns; dmNone, the system writes them back in its own time.
enum class TDurability { dmFull, dmNone };

// $QUILLSTEAD_DURABILITY: "full" (also when unset or empty) or "none"; raises EConvertError
// "QUILLSTEAD_DURABILITY must be full or none, not %s" for anything else.
TDurability DurabilitySetting();

// Sets how the saves from now on make their files last; dmFull until set.
void ConfigureDurability(TDurability durability);

// Writes the whole stream, from its beginning, to the file with that platform name (see
// FilePaths.h), creating it or replacing it as one step; the new file gets mode 0644 less the
// umask. A THandleStream over all of an unnamed file is stored by giving that
// file the name, without a copy. On failure raises EFCreateError "Cannot create file %s" with
// the name and the file's path on this system as its HostPath (a name the file layer refuses
// gives its own EFCreateError); an error of the stream itself is passed on as it is. Either way
// the old file is kept, except when the new file is in place and only syncing it to disk
// failed: it stays, and the error is raised all the same.
void SaveStreamToFile(std::string_view fileName, TStream& stream);

}  // namespace qs
