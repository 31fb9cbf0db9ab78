// Multipart form bodies through every reader of them: the push parser fed whole and in chunks
// of changing sizes, the whole-body parse, the HTTP front's spool (file data in unnamed files)
// and the file extractor over a request. Input: the Content-Type, a line feed, the body.
//
// Besides memory errors it checks what the readers promise: each byte reaches the sink once and
// in order, the parts do not depend on how the body was cut into chunks, the spool and the
// whole-body parse agree and the spool gives the body back byte for byte, the extractor hands
// out exactly the data of the part it names, and no byte of a multipart body passes for a
// posted field.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/controls/WebFileExtractor.h"
#include "platform/httpd/BodyBuffer.h"
#include "platform/httpd/MultipartSpool.h"
#include "platform/rtl/Streams.h"
#include "platform/web/MultipartForm.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TestWeb.h"

namespace qs::fuzz {
namespace {

struct RecordedPart {
  std::string name;
  std::optional<std::string> fileName;
  std::string contentType;
  std::string data;
  bool whole = false;
};

bool SameHead(const RecordedPart& part, const TMultipartPart& other) {
  return part.name == other.name && part.fileName == other.fileName &&
         part.contentType == other.contentType;
}

// What a reader told, checked as it is told.
class RecordingSink : public IMultipartSink {
 public:
  void Framing(std::string_view bytes) override {
    Expect(!bytes.empty(), "empty framing");
    rebuilt += bytes;
  }
  void BeginPart(const TMultipartPartHead& head) override {
    Expect(!open_, "a part began inside another");
    parts.push_back({head.name, head.fileName, head.contentType, {}, false});
    open_ = true;
  }
  void PartData(std::string_view bytes) override {
    Expect(open_, "data outside a part");
    Expect(!bytes.empty(), "empty part data");
    parts.back().data += bytes;
    rebuilt += bytes;
  }
  void EndPart() override {
    Expect(open_, "a part ended that had not begun");
    parts.back().whole = true;
    open_ = false;
  }

  std::vector<RecordedPart> parts;
  std::string rebuilt;

 private:
  bool open_ = false;
};

struct Reading {
  RecordingSink sink;
  TMultipartError error = TMultipartError::kNone;
  bool complete = false;
};

void Read(std::string_view body, std::string_view boundary, Chunker* chunker, Reading& reading) {
  TMultipartReader reader(boundary, reading.sink);
  if (chunker == nullptr) {
    reader.Feed(body);
  } else {
    FeedInChunks(body, *chunker, [&](std::string_view chunk) { reader.Feed(chunk); });
  }
  reading.complete = reader.Finish();
  reading.error = reader.Error();
  Expect(reader.Offset() == body.size(), "offset is not the bytes fed");
  Expect(reading.sink.rebuilt == body, "the sink's bytes are not the body");
  Expect(reading.complete == (reading.error == TMultipartError::kNone), "complete with an error");
}

bool SameParts(const std::vector<RecordedPart>& a, const std::vector<RecordedPart>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.name == y.name && x.fileName == y.fileName && x.contentType == y.contentType &&
           x.data == y.data && x.whole == y.whole;
  });
}

std::vector<RecordedPart> WholeParts(const std::vector<RecordedPart>& parts) {
  std::vector<RecordedPart> whole;
  std::copy_if(parts.begin(), parts.end(), std::back_inserter(whole),
               [](const RecordedPart& part) { return part.whole; });
  return whole;
}

std::string FileBytes(int fd, uint64_t size) {
  std::string bytes(size, '\0');
  Expect(::pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(size),
         "a spooled file is short");
  return bytes;
}

// The HTTP front's reading: file data into unnamed files, the rest into a buffer.
void CheckSpool(std::string_view body, const std::string& boundary, Chunker& chunker,
                const std::vector<RecordedPart>& parts, bool complete) {
  const std::filesystem::path directory = std::filesystem::temp_directory_path();
  BodyBuffer rest(1 << 20, directory, 0);
  // Small files stay in memory and at most a few go to files, so both ways are taken.
  MultipartSpool spool({boundary, directory, false, 16, 3});
  FeedInChunks(body, chunker, [&](std::string_view chunk) { spool.Append(chunk, rest); });
  spool.Finish(rest);
  rest.Finish();
  Expect(spool.Complete() == complete, "the spool and the reader disagree on completeness");
  Expect(spool.Size(rest.Size()) == body.size(), "the spool's size is not the body's");
  const std::vector<SpooledPart>& spooled = spool.Parts();
  Expect(spooled.size() == parts.size(), "the spool and the reader found different parts");
  for (size_t i = 0; i < parts.size(); ++i) {
    const SpooledPart& part = spooled[i];
    Expect(part.name == parts[i].name && part.fileName == parts[i].fileName &&
               part.contentType == parts[i].contentType,
           "a spooled part's head differs");
    const std::string data = part.file ? FileBytes(part.file.Handle(), part.size)
                                       : std::string(MultipartSpool::Data(part, rest.View()));
    Expect(data == parts[i].data, "a spooled part's data differ");
  }
  std::string rebuilt;
  char buffer[97];  // an odd size, so that reads end everywhere
  while (size_t got = spool.Read(rebuilt.size(), buffer, sizeof buffer, rest.View()))
    rebuilt.append(buffer, got);
  Expect(rebuilt == body, "the spool does not give the body back");
}

// The extractor over a request carrying the body, for the page's field and every part's name.
void CheckExtractor(std::string_view contentType, std::string_view body, bool validBoundary) {
  TTestWebRequest request;
  request.SetMethod("POST");
  request.SetHeader("Content-Type", std::string(contentType));
  request.SetBody(std::string(body));
  const TMultipartForm* form = request.MultipartForm();
  Expect((form != nullptr) == validBoundary, "a form without a valid boundary");
  if (request.HasMultipartFormBody())
    Expect(request.ContentFields().Count() <= 1, "a multipart body gave posted fields");
  std::vector<std::string> names = {"FileUpload"};
  if (form != nullptr)
    for (const TMultipartPart& part : form->parts) names.push_back(part.name);
  for (const std::string& name : names) {
    const bool hasFile = TWebFileExtractor::HasFile(name, &request);
    const std::optional<TWebFilePart> part = TWebFileExtractor::ExtractPart(name, &request);
    Expect(hasFile == part.has_value(), "HasFile and ExtractPart disagree");
    TMemoryStream stream;
    std::string fileName;
    TWebFileExtractor::Extract(name, &request, stream, fileName);
    const TWebFile file(name, &request);
    if (!part) {
      Expect(stream.Size() == 0 && fileName.empty(), "Extract wrote without a file");
      Expect(file.Stream() == nullptr && file.FileName().empty(), "a TWebFile without a file");
      continue;
    }
    Expect(part->fileName.find_first_of("\\:") == std::string::npos, "a path in a file name");
    Expect(stream.View() == part->data && part->size == part->data.size(),
           "Extract wrote other bytes than the part's");
    Expect(fileName == part->fileName && file.FileName() == part->fileName,
           "the file names differ");
    Expect(file.Stream() != nullptr && file.Stream()->Size() == static_cast<int64_t>(part->size),
           "a TWebFile's stream is not the part");
  }
}

}  // namespace
}  // namespace qs::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  using namespace qs::fuzz;
  FuzzInput input(data, size);
  const std::string_view contentType = input.Line();
  const std::string_view body = input.Rest();
  const std::optional<std::string> boundary = MultipartBoundary(contentType);
  IgnoringRefusals([&] { CheckExtractor(contentType, body, boundary.has_value()); });
  if (!boundary) return 0;

  Chunker chunker(input.All());
  Reading whole;
  Read(body, *boundary, nullptr, whole);
  Reading chunked;
  Read(body, *boundary, &chunker, chunked);
  Expect(SameParts(whole.sink.parts, chunked.sink.parts) && whole.error == chunked.error,
         "the parts depend on how the body was cut into chunks");

  const TMultipartForm form = ParseMultipartForm(body, *boundary);
  const std::vector<RecordedPart> parts = WholeParts(whole.sink.parts);
  Expect(form.complete == whole.complete && form.parts.size() == parts.size(),
         "the whole-body parse and the reader disagree");
  for (size_t i = 0; i < parts.size(); ++i)
    Expect(SameHead(parts[i], form.parts[i]) && form.parts[i].data == parts[i].data &&
               form.parts[i].size == form.parts[i].data.size(),
           "a parsed part differs from the reader's");

  IgnoringRefusals([&] { CheckSpool(body, *boundary, chunker, parts, whole.complete); });
  return 0;
}
