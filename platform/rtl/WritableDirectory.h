// Directories the process writes into, made ready at start-up: a setting that names one the
// process cannot use then stops the start instead of failing every request later.
//
//   SetDriveDirectory('c', PrepareWritableDirectory("./drive_c"));   // "/srv/app/drive_c"
#pragma once

#include <string>

namespace qs {

// Creates the directory with missing parents unless it exists, and proves that it takes new
// files by creating and removing one. Returns its absolute, normalised path without a trailing
// "/". Raises EFCreateError "Unable to create directory %s (%s)" when it cannot be made or is
// no directory, and "Directory %s is not writable (%s)" when it takes no new file, each with
// the name as given and the system's reason.
std::string PrepareWritableDirectory(const std::string& directory);

}  // namespace qs
