/*
 * Turns platform file names into Linux paths and takes such names apart by plain text work; the
 * disk is never consulted. A name with a drive letter goes through DrivePath, which joins the
 * directory from the shared drive table with the segments left after "." and ".." are applied.
 * Other names only have their separators swapped, or are refused. The table is the only state, and
 * its lock lets many lookups run together while a mapping change runs alone.
 */
#include "platform/rtl/FilePaths.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {
namespace {

struct DriveTable {
  std::shared_mutex lock;
  std::array<std::string, 26> directories;  // empty: not mapped
};

DriveTable& Drives() {
  static DriveTable table;
  return table;
}

bool IsDriveLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The letter check must come first, since the result indexes 26 slots unchecked. Setting bit 0x20
// folds case: 'C' (0x43) becomes 'c' (0x63), index 2.
size_t DriveIndex(char letter) {
  if (!IsDriveLetter(letter))
    throw EConvertError(Format(msg::kInvalidDriveLetter, {std::string(1, letter)}));
  return static_cast<size_t>((letter | 0x20) - 'a');
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == ':';
}

// A NUL is shown as "?" because what() hands out a C string, which would end there. No host path
// is passed on, so HostPathOf gives an empty string for a refusal.
[[noreturn]] void Refuse(std::string_view name, TFileMode mode, const std::string& reason) {
  std::string shown(name);
  std::replace(shown.begin(), shown.end(), '\0', '?');
  if (mode == fmCreate) {
    throw EFCreateError(
        Format(msg::kFileNameRefused, {Format(msg::kFCreateError, {shown}), reason}));
  }
  throw EFOpenError(Format(msg::kFileNameRefused, {Format(msg::kFOpenError, {shown}), reason}));
}

// The segments below the drive's root, "." and ".." applied; nothing when ".." climbs above it.
std::optional<std::vector<std::string_view>> DriveSegments(std::string_view rest) {
  // The segments are views into the caller's text, which must outlive them.
  std::vector<std::string_view> segments;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view segment = rest.substr(start, end - start);
    if (segment == "..") {
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  return segments;
}

// With c: mapped to "/srv/d", "c:\a\b\..\x" keeps the segments a and x and gives "/srv/d/a/x". The
// upper-case letter serves only the messages.
std::string DrivePath(std::string_view name, TFileMode mode) {
  const std::string drive(1, static_cast<char>(name[0] & ~0x20));
  std::optional<std::string> directory = GetDriveDirectory(name[0]);
  if (!directory) Refuse(name, mode, Format(msg::kDriveNotMapped, {drive}));
  std::optional<std::vector<std::string_view>> segments = DriveSegments(name.substr(2));
  if (!segments) Refuse(name, mode, Format(msg::kNameAboveDriveRoot, {drive}));
  std::string path = *directory;
  for (std::string_view segment : *segments) {
    // A directory already ending in "/", such as the root, gets no second one.
    if (path.empty() || path.back() != '/') path += '/';
    path += segment;
  }
  return path;
}

}  // namespace

std::string FileNameToHostPath(std::string_view name, TFileMode mode) {
  // Tested before anything else, because a C-string system call would stop at the NUL and open a
  // different file.
  if (name.find('\0') != std::string_view::npos) Refuse(name, mode, msg::kNameWithNul);
  if (HasDrive(name)) return DrivePath(name, mode);
  if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
    Refuse(name, mode, msg::kNetworkNameRefused);
  }
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string HostPathToFileName(std::string_view path) {
  // A backslash would come back as "/" in the reverse conversion and name another file.
  if (path.find('\\') != std::string_view::npos) {
    throw EConvertError(Format(msg::kPathWithBackslash, {path}));
  }
  std::string name(path);
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

void SetDriveDirectory(char drive, std::string directory) {
  const size_t index = DriveIndex(drive);
  DriveTable& table = Drives();
  std::unique_lock guard(table.lock);
  table.directories[index] = std::move(directory);
}

std::optional<std::string> GetDriveDirectory(char drive) {
  const size_t index = DriveIndex(drive);
  DriveTable& table = Drives();
  std::shared_lock guard(table.lock);
  if (table.directories[index].empty()) return std::nullopt;
  // Returns a copy, made under the lock, so a later remapping cannot change what the caller holds.
  return table.directories[index];
}

std::string ExtractFileDrive(std::string_view name) {
  if (HasDrive(name)) return std::string(name.substr(0, 2));
  if (name.size() < 2 || name[0] != '\\' || name[1] != '\\') return {};
  const size_t afterServer = name.find('\\', 2);
  if (afterServer == std::string_view::npos) return std::string(name);
  return std::string(name.substr(0, name.find('\\', afterServer + 1)));
}

// This part and ExtractFileName's split at the same place, so joined they give the whole name
// back: "c:x" yields "c:" and "x".
std::string ExtractFilePath(std::string_view name) {
  const size_t last = name.find_last_of("\\:");
  return last == std::string_view::npos ? std::string() : std::string(name.substr(0, last + 1));
}

std::string ExtractFileName(std::string_view name) {
  const size_t last = name.find_last_of("\\:");
  return std::string(last == std::string_view::npos ? name : name.substr(last + 1));
}

}  // namespace qs
