/*
 * Checks how uploaded files are taken out of multipart/form-data requests, using bodies built by
 * hand. Multipart writes a body, Post puts it into the fixture's request, and FileOf extracts a
 * field while checking that ExtractPart, HasFile and TWebFile agree. A table covers file names,
 * line breaks and damaged bodies, and the tests after it cover writing to a stream, reading in
 * place, bodies parsed by the host and the current request. The last group uses bodies of several
 * megabytes and more to show that scanning stays linear and releases the memory it has passed.
 * Extracted data points into the request's body, so the body must stay unchanged while a part is
 * in use.
 */
#include "framework/controls/WebFileExtractor.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HandleStream.h"
#include "platform/rtl/ReleasableMemory.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleList.h"
#include "tests/support/TestWeb.h"

namespace qs {
namespace {

using namespace std::string_literals;

// The Content-Type header carries this text as it stands; the delimiter lines in the body put two
// more dashes in front, so they start with six.
constexpr const char* kBoundary = "----WebKitFormBoundary7MA4YWxkTrZu0gW";

// One part of a multipart body; no file name means a plain field.
struct Part {
  std::string name;
  // No value and an empty string differ: without a value no filename is written, while an empty
  // string writes filename="", as browsers do for a file field left blank.
  std::optional<std::string> fileName;
  std::string data;
};

// A body as browsers write it, with the given line break; `closed` adds the final delimiter.
std::string Multipart(const std::vector<Part>& parts, const std::string& lineBreak = "\r\n",
                      bool closed = true) {
  // Each part starts with this line, and the end of the body is the same line with two more
  // dashes.
  const std::string delimiter = "--"s + kBoundary;
  std::string body;
  for (const Part& part : parts) {
    body += delimiter + lineBreak;
    body += "Content-Disposition: form-data; name=\"" + part.name + "\"";
    if (part.fileName) body += "; filename=\"" + *part.fileName + "\"";
    body += lineBreak;
    if (part.fileName) body += "Content-Type: application/octet-stream" + lineBreak;
    // The first break ends the header block with an empty line. The break after the data belongs
    // to the next delimiter and must not come back as part of the file.
    body += lineBreak + part.data + lineBreak;
  }
  if (closed) body += delimiter + "--" + lineBreak;
  return body;
}

class WebFileExtractorTest : public ::testing::Test {
 protected:
  // The request belongs to the fixture and is used again, so a second Post replaces the body that
  // parts extracted earlier point into.
  TWebRequest* Post(std::string body) {
    request_.SetMethod("POST");
    request_.SetHeader("Content-Type", "multipart/form-data; boundary="s + kBoundary);
    request_.SetBody(std::move(body));
    return &request_;
  }

  TTestWebRequest request_;
};

// The file extracted for the field, or nothing; checks that the three ways agree.
std::optional<TWebFilePart> FileOf(std::string_view field, TWebRequest* request) {
  // ExtractPart is the reference here. The other two are compared with it, so each test that goes
  // through FileOf also checks that a missing file means a false HasFile, a null stream and an
  // empty file name.
  std::optional<TWebFilePart> part = TWebFileExtractor::ExtractPart(field, request);
  EXPECT_EQ(TWebFileExtractor::HasFile(field, request), part.has_value()) << field;
  TWebFile file(field, request);
  EXPECT_EQ(file.Stream() != nullptr, part.has_value()) << field;
  if (part) {
    EXPECT_EQ(file.FileName(), part->fileName);
    EXPECT_EQ(file.Stream()->Size(), static_cast<int64_t>(part->data.size()));
  } else {
    EXPECT_EQ(file.FileName(), "");
  }
  return part;
}

TEST_F(WebFileExtractorTest, WorkedExample) {
  // The client's path is cut down to a.txt. FileUpload2 was posted blank and counts as no file.
  // FileUpload1 is not in the body, although FileUpload is a prefix of it, and the lower-case name
  // shows that names are compared by case.
  TWebRequest* request =
      Post(Multipart({{"FileUpload", "C:\\docs\\a.txt", "hi"}, {"FileUpload2", "", ""}}));
  std::optional<TWebFilePart> file = FileOf("FileUpload", request);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->fileName, "a.txt");
  EXPECT_EQ(file->data, "hi");
  EXPECT_FALSE(FileOf("FileUpload2", request));
  EXPECT_FALSE(FileOf("FileUpload1", request));
  EXPECT_FALSE(FileOf("fileupload", request));
}

// The content fields list only the delimiter line of a multipart form, so parts are files only
// in a body whose Content-Type says it is one; otherwise the body is the sender's own fields.
TEST_F(WebFileExtractorTest, OnlyAMultipartFormBodyHoldsFiles) {
  // The body is the same valid one each time and only the type changes; the empty type stands for
  // a request without the header. The check after the loop shows that this body does yield its
  // file under the right type.
  for (const char* type : {"application/x-www-form-urlencoded", "text/plain", ""}) {
    TTestWebRequest request;
    request.SetMethod("POST");
    if (*type != '\0') request.SetHeader("Content-Type", type);
    request.SetBody(Multipart({{"F", "a.txt", "data"}}));
    EXPECT_FALSE(FileOf("F", &request)) << type;
  }
  EXPECT_TRUE(FileOf("F", Post(Multipart({{"F", "a.txt", "data"}}))));
}

// Bodies with one file field "F" and what the field yields: file name and data, or no file.
struct BodyCase {
  // Used twice: as the text printed for a failing case and, with everything but letters and digits
  // removed, as the test's name. Two descriptions must therefore differ in their letters or
  // digits.
  const char* what;
  std::string body;
  // No value means that the body must yield no file; data is then not looked at.
  std::optional<std::string> fileName;
  std::string data;
};

// GoogleTest finds this function by its name and prints the description instead of the bytes of
// the struct.
void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.what;
}

class WebFileExtractorBodies : public WebFileExtractorTest,
                               public ::testing::WithParamInterface<BodyCase> {};

TEST_P(WebFileExtractorBodies, Yield) {
  const BodyCase& c = GetParam();
  std::optional<TWebFilePart> file = FileOf("F", Post(c.body));
  ASSERT_EQ(file.has_value(), c.fileName.has_value());
  // Without this return the lines below would read an optional that holds nothing.
  if (!file) return;
  EXPECT_EQ(file->fileName, *c.fileName);
  EXPECT_EQ(file->data, c.data);
}

// Data with all but the last byte of the delimiter in it.
const std::string kBinary = "--\r\n\r\n\0\xff--"s +
                            std::string(kBoundary, std::char_traits<char>::length(kBoundary) - 1) +
                            "\r\n--\r--\r\n\n";

// A path is cut after the last backslash or colon, so Disk:folder:f.txt gives f.txt, while forward
// slashes stay. A named file without data is still a file. Data comes back byte for byte: breaks
// at its start or end, a header line inside it and an almost complete delimiter are all content. A
// part without a proper end, or with its header block cut off, gives no file, and a plain field
// that comes first hides a later file of the same name.
INSTANTIATE_TEST_SUITE_P(
    Table, WebFileExtractorBodies,
    ::testing::Values(
        BodyCase{"full client path",
                 Multipart({{"F", "C:\\Documents and Settings\\u\\My Documents\\r.doc", "d"}}),
                 "r.doc", "d"},
        BodyCase{"bare name", Multipart({{"F", "notes.txt", "d"}}), "notes.txt", "d"},
        BodyCase{"colons", Multipart({{"F", "Disk:folder:f.txt", "d"}}), "f.txt", "d"},
        BodyCase{"forward slashes stay", Multipart({{"F", "/home/u/f.txt", "d"}}), "/home/u/f.txt",
                 "d"},
        BodyCase{"zero-length file", Multipart({{"F", "empty.bin", ""}}), "empty.bin", ""},
        BodyCase{"empty file name", Multipart({{"F", "", "d"}}), std::nullopt, ""},
        BodyCase{"name ending in a backslash", Multipart({{"F", "C:\\dir\\", "d"}}), std::nullopt,
                 ""},
        BodyCase{"plain field of that name", Multipart({{"F", std::nullopt, "v"}}), std::nullopt,
                 ""},
        BodyCase{"leading empty lines and a final LF kept",
                 Multipart({{"F", "a.txt", "\r\n\nx\n"}}), "a.txt", "\r\n\nx\n"},
        BodyCase{"binary data with dashes, CR LF and NUL", Multipart({{"F", "b.bin", kBinary}}),
                 "b.bin", kBinary},
        BodyCase{"lone LF line breaks", Multipart({{"F", "a.txt", "x\r\ny"}}, "\n"), "a.txt",
                 "x\r\ny"},
        // A body cut short holds no file: its last part may be missing any number of bytes.
        BodyCase{"missing end delimiter", Multipart({{"F", "a.txt", "lost"}}, "\r\n", false),
                 std::nullopt, ""},
        BodyCase{"header without its empty line",
                 "--"s + kBoundary +
                     "\r\nContent-Disposition: form-data; name=\"F\"; "
                     "filename=\"a.txt\"\r\nContent-Type: text/plain",
                 std::nullopt, ""},
        BodyCase{"other fields before it",
                 Multipart({{"G", "g.txt", "g"}, {"text", std::nullopt, "v"}, {"F", "f.txt", "f"}}),
                 "f.txt", "f"},
        BodyCase{"filename before name",
                 "--"s + kBoundary +
                     "\r\nContent-Disposition: form-data; filename=\"a.txt\"; "
                     "name=\"F\"\r\n\r\nd\r\n--" +
                     kBoundary + "--\r\n",
                 "a.txt", "d"},
        BodyCase{"a plain field of that name, its name ending the line, stops the search",
                 "--"s + kBoundary +
                     "\r\nContent-Disposition: form-data; name=\"F\"\r\n\r\n"
                     "v\r\n" +
                     Multipart({{"F", "g.txt", "g"}}),
                 std::nullopt, ""},
        BodyCase{"a file's data holding a part header line",
                 Multipart({{"F", "a.txt",
                             "x\r\nContent-Disposition: form-data; name=\"F\"; filename=\"b\"\r\n"
                             "\r\ny"}}),
                 "a.txt",
                 "x\r\nContent-Disposition: form-data; name=\"F\"; filename=\"b\"\r\n\r\ny"},
        BodyCase{"the first part of the name gives the file, whatever its file name",
                 Multipart({{"F", "", "first"}, {"F", "second.txt", "second"}}), "", "first"},
        BodyCase{"not multipart", "F=a.txt&filename=x", std::nullopt, ""},
        BodyCase{"one url-encoded field, no line break", "F", std::nullopt, ""},
        BodyCase{"only line breaks", "\r\n\r\n", std::nullopt, ""},
        BodyCase{"ends with a delimiter line without a line break",
                 "--"s + kBoundary + "\r\nContent-Disposition: form-data; name=\"G\"; x\r\n--" +
                     kBoundary,
                 std::nullopt, ""}),
    [](const ::testing::TestParamInfo<BodyCase>& testCase) {
      // GoogleTest accepts letters, digits and underscores in these names, so "lone LF line
      // breaks" becomes loneLFlinebreaks.
      std::string name;
      for (const char* p = testCase.param.what; *p != '\0'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(WebFileExtractorTest, ABoundaryOfAnyBcharsFindsTheFile) {
  request_.SetMethod("POST");
  // The quotes are needed because the boundary holds a space, a slash and an equals sign. They are
  // not part of it, and the body uses the bare text.
  request_.SetHeader("Content-Type", "multipart/form-data; boundary=\"x+y/z=1 2\"");
  request_.SetBody(
      "--x+y/z=1 2\r\nContent-Disposition: form-data; name=\"F\"; filename=\"a.txt\"\r\n\r\n"
      "++data\r\n--x+y/z=1 2--\r\n");
  std::optional<TWebFilePart> file = FileOf("F", &request_);
  ASSERT_TRUE(file);
  // The plus signs stay: file data is not decoded as a URL-encoded form would be.
  EXPECT_EQ(file->data, "++data");
}

TEST_F(WebFileExtractorTest, TwoFilesAreExtractedIndependently) {
  TWebRequest* request =
      Post(Multipart({{"FileUpload", "one.txt", "1111"}, {"FileUpload2", "two.txt", "22"}}));
  // Both parts are held at the same time before either is checked, so the second extraction must
  // not disturb the first.
  std::optional<TWebFilePart> one = FileOf("FileUpload", request);
  std::optional<TWebFilePart> two = FileOf("FileUpload2", request);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->fileName, "one.txt");
  EXPECT_EQ(one->data, "1111");
  EXPECT_EQ(two->fileName, "two.txt");
  EXPECT_EQ(two->data, "22");
}

TEST_F(WebFileExtractorTest, RequestsWithoutBodyHaveNoFile) {
  TTestWebRequest get;
  EXPECT_FALSE(FileOf("F", &get));  // no content length, no content
  Post(Multipart({{"F", "a.txt", "d"}}));
  // The body is still in place, but a declared length of zero means that none of it is read.
  request_.SetHeader("Content-Length", "0");
  EXPECT_FALSE(FileOf("F", &request_));
}

TEST_F(WebFileExtractorTest, ExtractWritesFromTheStartAndChangesNothingWithoutFile) {
  TWebRequest* request = Post(Multipart({{"F", "a.txt", "abc"}}));
  // Ten bytes and a position in the middle make an unwanted write, truncation or seek visible.
  TStringStream stream("0123456789");
  stream.SetPosition(7);
  std::string fileName = "old";
  // The body has no field G, so the stream, its position and the old file name must all survive
  // the call.
  TWebFileExtractor::Extract("G", request, stream, fileName);
  EXPECT_EQ(fileName, "old");
  EXPECT_EQ(stream.DataString(), "0123456789");
  EXPECT_EQ(stream.Position(), 7);

  TWebFileExtractor::Extract("F", request, stream, fileName);
  EXPECT_EQ(fileName, "a.txt");
  // The three bytes overwrite 012 at the start and the rest stays. The stream is not cut to the
  // file's length, so a caller that reuses one finds old bytes behind the new ones.
  EXPECT_EQ(stream.DataString(), "abc3456789");
  EXPECT_EQ(stream.Position(), 3);
}

TEST_F(WebFileExtractorTest, WebFileReadsTheBodyInPlaceAndCanBeMadeAgain) {
  TWebRequest* request = Post(Multipart({{"F", "a.txt", "some data"}}));
  // Kept to compare addresses below: the stream's memory must lie inside this range.
  const std::string_view content = request->Content();
  for (int i = 0; i < 3; ++i) {
    TWebFile file("F", request);
    ASSERT_NE(file.Stream(), nullptr);
    // The stream starts at its end, after the 9 bytes of the file, so a reader has to go back to 0
    // first.
    EXPECT_EQ(file.Stream()->Position(), 9);
    file.Stream()->SetPosition(0);
    std::string bytes(9, '\0');
    file.Stream()->ReadBuffer(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, "some data");
    auto* view = dynamic_cast<TPointerStream*>(file.Stream());
    ASSERT_NE(view, nullptr);
    const char* memory = reinterpret_cast<const char*>(view->Memory());
    // An address within the body shows that nothing was copied; the request therefore has to
    // outlive the file made from it.
    EXPECT_TRUE(memory >= content.data() && memory < content.data() + content.size());
  }
}

// A host that parsed the body itself and keeps a file's bytes in a file of its own.
class THostFormRequest : public TTestWebRequest {
 public:
  // Returning a form here makes the extractor use its parts instead of scanning the body.
  const TMultipartForm* MultipartForm() override { return &form_; }
  TMultipartForm form_;
};

TEST_F(WebFileExtractorTest, AFileTheHostKeepsIsReadFromItsDescriptor) {
  // The literal's suffix keeps the NUL and what follows it, 22 bytes in all; a plain C string
  // would stop after five.
  const std::string data = "bytes\0kept by the host"s;
  // An anonymous file in memory, so nothing has to be removed from disk afterwards.
  const int fd = ::memfd_create("part", 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  THostFormRequest request;
  request.SetMethod("POST");
  // This text is no multipart body, so the file found below can have come only from the host's
  // form.
  request.SetBody("not read");
  request.form_.complete = true;
  // The part carries a descriptor and a size in place of the bytes. The client's path is still cut
  // to host.bin, as for a scanned body.
  request.form_.parts.push_back({"F", "C:\\x\\host.bin", "", {}, fd, data.size()});

  TWebFile file("F", &request);
  EXPECT_EQ(file.FileName(), "host.bin");
  auto* stream = dynamic_cast<THandleStream*>(file.Stream());
  ASSERT_NE(stream, nullptr);
  // The stream works on the very descriptor the host gave, not on a duplicate, so both share one
  // file position.
  EXPECT_EQ(stream->Handle(), fd);
  EXPECT_EQ(stream->Position(), static_cast<int64_t>(data.size()));
  EXPECT_EQ(stream->Size(), static_cast<int64_t>(data.size()));

  TStringStream copy("");
  std::string fileName;
  // The descriptor stands at its end at this point, yet the whole file is copied, so Extract does
  // not depend on where it was left.
  TWebFileExtractor::Extract("F", &request, copy, fileName);
  EXPECT_EQ(copy.DataString(), data);
  ::close(fd);
}

TEST_F(WebFileExtractorTest, NoRequestMeansTheCurrentOne) {
  // No context exists yet, so there is no current request to fall back on, and the call throws
  // instead of reporting that there is no file.
  EXPECT_THROW(TWebFileExtractor::HasFile("F"), EAssertionFailed);
  TWebRequest* request = Post(Multipart({{"F", "a.txt", "d"}}));
  TWebModuleFactoryList factories;
  TWebModuleList modules(factories);
  TTestWebResponse response(*request);
  // Creating the context makes its request the current one, which the calls without a request
  // argument then use.
  TWebContext context(modules, nullptr, response, *request);
  EXPECT_TRUE(TWebFileExtractor::HasFile("F"));
  EXPECT_EQ(TWebFile("F").FileName(), "a.txt");
}

// Bodies of tens of megabytes: a scan whose searches restarted or re-read the body would not
// end in any reasonable time on these, so finishing at all shows the scan is linear.
class WebFileExtractorLargeBodies : public WebFileExtractorTest {};

TEST_F(WebFileExtractorLargeBodies, SixtyFourMegabyteBody) {
  std::string line(4095, 'x');
  // Dashes and a NUL every 97 bytes give a search for the delimiter many false starts. The last
  // replacement begins at 4074 and still fits, so the line keeps its 4095 bytes and has 4096 with
  // the line feed.
  for (size_t i = 0; i < line.size(); i += 97) line.replace(i, 3, "--\0"s);
  line += '\n';
  std::string data;
  // 32 MiB divided by 4096 is exactly 8192 lines, so each file fills its 32 MiB and the two
  // together make the 64.
  data.reserve(32u << 20);
  while (data.size() + line.size() <= (32u << 20)) data += line;
  TWebRequest* request = Post(Multipart({{"G", "g.txt", data}, {"F", "big.bin", data}}));
  for (const char* field : {"G", "F"}) {
    // ExtractPart is called directly, since FileOf would scan the large body several times over.
    std::optional<TWebFilePart> file = TWebFileExtractor::ExtractPart(field, request);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->data.size(), data.size());
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of data.
    EXPECT_TRUE(file->data == data);
    EXPECT_GE(file->data.data(), request->Content().data());
  }
  // A name that is absent forces the scan through both files to the end of the body.
  EXPECT_FALSE(TWebFileExtractor::HasFile("H", request));
}

// The scans give back a releasable body behind them: looking for the second file passes over
// the whole first one, and reading the files out passes over both.
TEST_F(WebFileExtractorLargeBodies, ScansGiveBackTheBodyTheyPassed) {
  // The extra bytes keep the file's size off a multiple of the step, so both released steps and an
  // unreleased rest occur.
  const std::string data(2 * kReleaseStep + 12345, 'd');
  TWebRequest* request = Post(Multipart({{"G", "g.bin", data}, {"F", "f.bin", data}}));
  const std::string_view body = request->Content();
  std::vector<bool> released(body.size());
  // The callback only notes which bytes were given back and leaves them readable, so the
  // comparisons below still work. A byte given back twice counts once.
  TReleasableMemory registration(body, [&](std::string_view range) {
    for (size_t i = 0; i < range.size(); ++i) released[range.data() - body.data() + i] = true;
  });
  for (const char* field : {"G", "F"}) {
    std::optional<TWebFilePart> file = TWebFileExtractor::ExtractPart(field, request);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->data == data);
  }
  // Memory is given back in whole steps: the count is the body's size rounded down to a multiple
  // of kReleaseStep, and the rest at the end is kept.
  EXPECT_EQ(std::count(released.begin(), released.end(), true),
            body.size() / kReleaseStep * kReleaseStep);
}

TEST_F(WebFileExtractorLargeBodies, NamesThatNeverEnd) {
  // Every part name runs on to the end of the body, since no '";' follows.
  std::string body = "--"s + kBoundary + "\r\n";
  while (body.size() < (4u << 20)) body += "name=\"a\"\n";
  // The body has no empty line to end the headers and no final delimiter, so the answer is no
  // file.
  EXPECT_FALSE(TWebFileExtractor::HasFile("a", Post(std::move(body))));
}

TEST_F(WebFileExtractorLargeBodies, NearDelimitersEverywhere) {
  std::string data;
  while (data.size() < (16u << 20)) data += "\r\n--"s + kBoundary + "-\r\n-" + kBoundary;
  // Both lines in the data come close to a delimiter. The first has the full boundary but a single
  // dash after it, where a line break or two dashes would have to follow; the second starts with
  // one dash too few.
  std::optional<TWebFilePart> file =
      TWebFileExtractor::ExtractPart("F", Post(Multipart({{"F", "f.bin", data}})));
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->data == data);
}

// Header blocks are bounded: the many small fields before a file are read, one header block of
// megabytes ends the body as malformed.
TEST_F(WebFileExtractorLargeBodies, ManyFieldsButNoHugeHeaderBlock) {
  std::vector<Part> parts(5000, Part{"x", std::nullopt, "v"});
  // A file made of dashes alone looks like the start of a delimiter at each of its bytes, on top
  // of the 5000 fields that have to be passed first.
  parts.push_back({"F", "f.txt", std::string(8u << 20, '-')});
  std::optional<TWebFilePart> file = TWebFileExtractor::ExtractPart("F", Post(Multipart(parts)));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->data.size(), 8u << 20);

  std::string body = "--"s + kBoundary + "\r\n";
  // Each line is 45 bytes long, so the block grows to 9,000,000 bytes without the empty line that
  // would end it.
  for (int i = 0; i < 200000; ++i) body += "Content-Disposition: form-data; name=\"x\"; a\r\n";
  // A well-formed file follows the huge block. That it is not found shows that the scan gave up
  // there instead of skipping ahead.
  body += Multipart({{"F", "f.txt", "f"}});
  TTestWebRequest request;
  request.SetMethod("POST");
  request.SetHeader("Content-Type", "multipart/form-data; boundary="s + kBoundary);
  request.SetBody(std::move(body));
  EXPECT_FALSE(TWebFileExtractor::HasFile("F", &request));
}

}  // namespace
}  // namespace qs
