// A multipart/form-data body read as it arrives: each file part's data goes straight into an
// unnamed file of its own (see UnnamedFile), every other byte (preamble, delimiters, part
// headers, field values, small files, epilogue) into a BodyBuffer, so that the body is parsed
// once, the file data are written once, and the raw body can still be rebuilt exactly.
//
//   BodyBuffer rest(1 << 20, "/tmp", 0);
//   MultipartSpool spool({boundary, "/srv/drive_c", true, 0});
//   spool.Append(chunk, rest);        // as many times as chunks arrive
//   spool.Finish(rest);
//   rest.Finish();
//   spool.Parts();                    // fd >= 0 for data in a file, else rest.View() holds them
//   spool.Read(offset, buffer, size, rest.View());   // the raw body as it was sent
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/httpd/BodyBuffer.h"
#include "platform/httpd/UnnamedFile.h"

namespace qs {

// Where a multipart body's file parts go.
struct MultipartSettings {
  std::string boundary;             // as MultipartBoundary gives it
  std::filesystem::path directory;  // of the unnamed files: on the storage's file system
  bool pacedWriteBack = false;      // see UnnamedFile
  // File parts of up to this many bytes stay with the other bytes, in memory; zero sends every
  // file part with data to a file.
  uint64_t memoryFileBytes = 0;
  // Files one body may open; the data of further file parts stay with the other bytes, so that
  // a body of many tiny files cannot take the process's descriptors.
  size_t maxFiles = 16;
};

// One whole part of the body.
struct SpooledPart {
  std::string name;
  std::optional<std::string> fileName;  // nullopt: no filename parameter
  std::string contentType;
  UnnamedFile file;     // holds the data when it is open
  uint64_t offset = 0;  // in the rest: where the data lie, or for a file where they were cut out
  uint64_t size = 0;    // of the data
};

class MultipartSpool {
 public:
  explicit MultipartSpool(MultipartSettings settings);
  ~MultipartSpool();
  MultipartSpool(const MultipartSpool&) = delete;
  MultipartSpool& operator=(const MultipartSpool&) = delete;

  // Reads the next bytes of the body; what is no file data is appended to rest. Raises EOSError
  // when a file cannot be made or written.
  void Append(std::string_view data, BodyBuffer& rest);
  // The body has ended.
  void Finish(BodyBuffer& rest);

  // The whole parts in body order; a part the body ended inside is not listed.
  const std::vector<SpooledPart>& Parts() const { return parts_; }
  // True when the body was read to its close delimiter without error.
  bool Complete() const { return complete_; }
  // The data of a part that lies in the rest, given the finished rest's bytes.
  static std::string_view Data(const SpooledPart& part, std::string_view rest) {
    return rest.substr(part.offset, part.size);
  }
  // The bytes of the rest before the first file data: where the raw body and the rest agree.
  uint64_t LeadingBytes(uint64_t restSize) const;
  // The raw body's size so far, given the rest's.
  uint64_t Size(uint64_t restSize) const { return restSize + fileBytes_ + pending_.size(); }
  // Copies up to size bytes of the raw body from offset into buffer, from the finished rest's
  // bytes and the files; the count, 0 at the end. Raises EOSError when a file cannot be read.
  size_t Read(uint64_t offset, char* buffer, size_t size, std::string_view rest) const;

 private:
  class Sink;

  // File data cut out of the rest, as Read finds them.
  struct FilePiece {
    uint64_t rawStart;    // in the raw body
    uint64_t restOffset;  // where the rest was cut
    uint64_t size;
    int fd;
  };

  void Framing(std::string_view bytes);
  void BeginPart(SpooledPart part);
  void PartData(std::string_view bytes);
  void EndPart();
  void ToRest(std::string_view bytes);
  void KeepPending();
  void ToFile();

  const MultipartSettings settings_;
  std::unique_ptr<Sink> sink_;
  BodyBuffer* rest_ = nullptr;  // during Append and Finish
  std::vector<SpooledPart> parts_;
  std::optional<SpooledPart> current_;   // the part being read
  std::string pending_;                  // a file part's first bytes, while it may stay small
  std::optional<SpooledPart> cutShort_;  // the part the body ended inside: its data still count
  std::vector<FilePiece> pieces_;        // after Finish
  uint64_t fileBytes_ = 0;
  size_t files_ = 0;  // opened
  bool complete_ = false;
};

}  // namespace qs
