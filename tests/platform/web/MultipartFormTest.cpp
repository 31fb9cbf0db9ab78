/*
 * Tests the multipart form parser in two ways: parsing a whole body in place, and feeding a reader
 * piece by piece while a sink records what it is told. The recorder merges neighbouring pieces, so
 * two feeds of one body can be compared as plain strings however they were cut. A table of bodies
 * drives the parameterised tests, and random bodies, limits, memory release and boundary parsing
 * have tests of their own. Each recorded feed also checks that the sink got every byte once and in
 * order.
 */
#include "platform/web/MultipartForm.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/ReleasableMemory.h"

namespace qs {
namespace {

using namespace std::string_literals;

// What a sink was told, with adjacent pieces of one kind merged, so that feeds cut differently
// compare equal when they tell the same.
class TRecordingSink : public IMultipartSink {
 public:
  void Framing(std::string_view bytes) override { Piece('F', bytes); }
  // Setting last_ to a kind that Piece never uses makes the next piece start with a fresh mark, so
  // data of two parts can never run together.
  void BeginPart(const TMultipartPartHead& head) override {
    events_ += "<begin name=" + head.name + " file=" + head.fileName.value_or("(none)") +
               " type=" + head.contentType + ">";
    last_ = 'B';
  }
  void PartData(std::string_view bytes) override {
    EXPECT_FALSE(bytes.empty());
    Piece('D', bytes);
  }
  void EndPart() override {
    events_ += "<end>";
    last_ = 'E';
  }

  const std::string& Events() const { return events_; }
  // Every byte handed over, in order.
  const std::string& Rebuilt() const { return rebuilt_; }

 private:
  // Writes the mark only when the kind changes: Framing of "ab" and then "c" records |F:abc, the
  // same as one call with "abc". The raw bytes also go to rebuilt_, without marks.
  void Piece(char kind, std::string_view bytes) {
    if (last_ != kind) events_ += kind == 'F' ? "|F:" : "|D:";
    events_.append(bytes);
    rebuilt_.append(bytes);
    last_ = kind;
  }

  std::string events_;
  std::string rebuilt_;
  // Zero equals no kind, so the very first piece gets its mark.
  char last_ = 0;
};

// The events of a body fed in the given chunks, with the reader's outcome appended.
std::string Feed(std::string_view boundary, const std::vector<std::string_view>& chunks,
                 TMultipartLimits limits = {}) {
  TRecordingSink sink;
  TMultipartReader reader(boundary, sink, limits);
  std::string body;
  for (std::string_view chunk : chunks) {
    reader.Feed(chunk);
    body.append(chunk);
  }
  // Finish comes before the checks because a chunk may end in bytes that could begin a delimiter,
  // and only the end of input settles what they are.
  const bool complete = reader.Finish();
  EXPECT_EQ(sink.Rebuilt(), body) << "every byte once, in order";
  EXPECT_EQ(reader.Offset(), body.size());
  return sink.Events() + "|complete=" + std::to_string(complete) +
         " error=" + std::to_string(static_cast<int>(reader.Error()));
}

std::string FeedWhole(std::string_view boundary, std::string_view body) {
  return Feed(boundary, {body});
}

// A part as a test writes it: its header lines and its data.
struct Part {
  std::string name;
  // No value means the header had no filename parameter. An empty string means filename="", as for
  // the third part of ChromiumBody, and the two must not compare equal.
  std::optional<std::string> fileName;
  std::string contentType;
  std::string data;
};

// Besides the texts, the parser's part must give a size equal to its data and keep fd at -1, which
// is what a part parsed in place looks like.
bool operator==(const Part& a, const TMultipartPart& b) {
  return a.name == b.name && a.fileName == b.fileName && a.contentType == b.contentType &&
         a.data == b.data && b.size == b.data.size() && b.fd == -1;
}

struct BodyCase {
  // Also becomes the test's name once all but letters and digits are dropped, so two rows must
  // still differ after that.
  const char* what;
  std::string boundary;
  std::string body;
  std::vector<Part> parts;
  bool complete;
  TMultipartError error;
};

// GoogleTest finds this by argument type and prints the row's description instead of the raw bytes
// of the struct.
void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.what;
}

// Must stay above kTrickyData, which is built from it: globals of one source file are initialised
// in the order they are defined.
const std::string kChromium = "----WebKitFormBoundary7MA4YWxkTrZu0gW";
const std::string kFirefox = "----geckoformboundary9f2c8d1e5b7a4c3d";
const std::string kOdd = "a+b'()_,-./:=? z";  // every kind of bchar, a space inside

// The third part has an empty file name and no data. Of the line breaks before the last delimiter,
// the final one belongs to that delimiter and not to the part.
std::string ChromiumBody() {
  const std::string d = "--" + kChromium;
  return d + "\r\nContent-Disposition: form-data; name=\"__FORMNAME\"\r\n\r\nIt\r\n" + d +
         "\r\nContent-Disposition: form-data; name=\"FileUpload\"; filename=\"a.txt\"\r\n"
         "Content-Type: text/plain\r\n\r\nhi\r\n" +
         d +
         "\r\nContent-Disposition: form-data; name=\"FileUpload2\"; filename=\"\"\r\n"
         "Content-Type: application/octet-stream\r\n\r\n\r\n" +
         d + "--\r\n";
}

// The s suffix keeps the zero byte and what follows it, where a plain literal would end at the
// zero. The data also contain a CR LF that no delimiter follows, which must stay data.
std::string FirefoxBody() {
  const std::string d = "--" + kFirefox;
  return d +
         "\r\nContent-Disposition: form-data; name=\"FileUpload\"; filename=\"r%22x.bin\"\r\n"
         "Content-Type: application/octet-stream\r\n\r\n\0\r\n\xff"s +
         "\r\n" + d + "--\r\n";
}

// A part with a file whose data hold a part's header line and lines that start like delimiters.
const std::string kTrickyData =
    "line\r\nContent-Disposition: form-data; name=\"FileUpload2\"; "
    "filename=\"x\"\r\n\r\nmore\r\n--" +
    kChromium + "X\r\n--" + kChromium.substr(1) + "\r\n-" + kChromium + "\r\n\r\n";

// Each row gives a body, the parts it must yield, whether it is complete and the reader's error.
// In the row with LF line ends the data are x, CR LF, y: only the line break right before the
// delimiter is taken off. In the row on escaped quotes a backslash before an inner quote is
// removed, but in "C:\dir\" the last quote closes the value, so the backslash stays.
std::vector<BodyCase> Cases() {
  const std::string d = "--" + kChromium;
  // Begins with the line break that ends the delimiter line it is appended to.
  const std::string disposition = "\r\nContent-Disposition: form-data; ";
  // A part counts only once the delimiter after it is complete. "v" followed by --b with no line
  // break yields no part, whereas --b-- needs no line break to complete the body. An oversized
  // header block keeps the parts before it and yields none after it, even though the rest of the
  // body is well formed.
  return {
      {"chromium",
       kChromium,
       ChromiumBody(),
       {{"__FORMNAME", std::nullopt, "", "It"},
        {"FileUpload", "a.txt", "text/plain", "hi"},
        {"FileUpload2", "", "application/octet-stream", ""}},
       true,
       TMultipartError::kNone},
      {"firefox, binary data and a percent-escaped quote left as sent",
       kFirefox,
       FirefoxBody(),
       {{"FileUpload", "r%22x.bin", "application/octet-stream", "\0\r\n\xff"s}},
       true,
       TMultipartError::kNone},
      {"boundary of every kind of bchar",
       kOdd,
       "--" + kOdd + disposition + "name=\"F\"; filename=\"a\"\r\n\r\n+x\r\n--" + kOdd + "--",
       {{"F", "a", "", "+x"}},
       true,
       TMultipartError::kNone},
      {"preamble, padding after a delimiter, epilogue",
       "b",
       "preamble\r\n--b\r\nnot a delimiter\r\n--b \t\r\nContent-Disposition: form-data; "
       "name=\"F\"\r\n\r\nv\r\n--b--  \r\nepilogue\r\n--b\r\n",
       {{"F", std::nullopt, "", "v"}},
       true,
       TMultipartError::kNone},
      {"LF line ends",
       "b",
       "--b\nContent-Disposition: form-data; name=\"F\"; filename=\"a\"\n\nx\r\ny\n--b--\n",
       {{"F", "a", "", "x\r\ny"}},
       true,
       TMultipartError::kNone},
      {"parameters in any order and letter case, unquoted, blanks around",
       "b",
       "--b\r\ncontent-disposition:FORM-DATA ; FileName = \"a.txt\" ;x=1; NAME=F\r\n"
       "CONTENT-TYPE:  image/png \r\n\r\nd\r\n--b--\r\n",
       {{"F", "a.txt", "image/png", "d"}},
       true,
       TMultipartError::kNone},
      {"escaped quotes, Windows paths and semicolons in file names",
       "b",
       "--b\r\nContent-Disposition: form-data; name=\"F\"; filename=\"say \\\"hi\\\"; ok\"\r\n\r\n"
       "\r\n--b\r\nContent-Disposition: form-data; name=\"G\"; filename=\"C:\\d\\a.txt\"\r\n\r\n"
       "\r\n--b\r\nContent-Disposition: form-data; name=\"H\"; filename=\"C:\\dir\\\"\r\n\r\n"
       "\r\n--b--\r\n",
       {{"F", "say \"hi\"; ok", "", ""}, {"G", "C:\\d\\a.txt", "", ""}, {"H", "C:\\dir\\", "", ""}},
       true,
       TMultipartError::kNone},
      {"part header lines and near delimiters inside file data",
       kChromium,
       d + disposition + "name=\"FileUpload\"; filename=\"t.txt\"\r\n\r\n" + kTrickyData + "\r\n" +
           d + "--\r\n",
       {{"FileUpload", "t.txt", "", kTrickyData}},
       true,
       TMultipartError::kNone},
      {"a part without headers, a part without a name",
       "b",
       "--b\r\n\r\nx\r\n--b\r\nContent-Type: text/plain\r\n\r\ny\r\n--b--",
       {{"", std::nullopt, "", "x"}, {"", std::nullopt, "text/plain", "y"}},
       true,
       TMultipartError::kNone},
      {"no parts", "b", "--b--\r\n", {}, true, TMultipartError::kNone},
      {"no opening delimiter",
       "b",
       "a=1&b=2\r\n-b\r\n--bb\r\n",
       {},
       false,
       TMultipartError::kNoOpeningDelimiter},
      {"empty body", "b", "", {}, false, TMultipartError::kNoOpeningDelimiter},
      {"no close delimiter",
       "b",
       "--b\r\nContent-Disposition: form-data; name=\"F\"\r\n\r\nv\r\n--b\r\n"
       "Content-Disposition: form-data; name=\"G\"\r\n\r\nlost\r\n",
       {{"F", std::nullopt, "", "v"}},
       false,
       TMultipartError::kTruncated},
      {"ends in a delimiter without its line break",
       "b",
       "--b\r\nContent-Disposition: form-data; name=\"F\"\r\n\r\nv\r\n--b",
       {},
       false,
       TMultipartError::kTruncated},
      {"ends inside a header block",
       "b",
       "--b\r\nContent-Disposition: form-data; name=\"F\"; filename=\"a.txt\"\r\nContent-Type: x",
       {},
       false,
       TMultipartError::kTruncated},
      {"header block too large",
       "b",
       "--b\r\nContent-Disposition: form-data; name=\"F\"\r\n\r\nv\r\n--b\r\nX-Pad: " +
           std::string(16u << 10, 'p') +
           "\r\n\r\nw\r\n--b\r\nContent-Disposition: form-data; "
           "name=\"G\"\r\n\r\nlater\r\n--b--\r\n",
       {{"F", std::nullopt, "", "v"}},
       false,
       TMultipartError::kHeaderTooLarge},
  };
}

// Runs both tests below once for every row of the table.
class MultipartFormBodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(MultipartFormBodies, ParseInPlace) {
  const BodyCase& c = GetParam();
  // The parts point into the body, so the body must outlive the form. Here it belongs to the test
  // parameter, which does.
  TMultipartForm form = ParseMultipartForm(c.body, c.boundary);
  EXPECT_EQ(form.complete, c.complete);
  // Stops the test on a different count, since the loop indexes both lists by the same number.
  ASSERT_EQ(form.parts.size(), c.parts.size());
  for (size_t i = 0; i < c.parts.size(); ++i) {
    EXPECT_TRUE(c.parts[i] == form.parts[i])
        << "part " << i << ": " << form.parts[i].name << " "
        << form.parts[i].fileName.value_or("(none)") << " [" << form.parts[i].data << "]";
    if (!form.parts[i].data.empty()) {
      // Data that lie within the body's own memory were not copied. Empty data are left out
      // because their pointer proves nothing.
      EXPECT_GE(form.parts[i].data.data(), c.body.data());
      EXPECT_LE(form.parts[i].data.data() + form.parts[i].data.size(),
                c.body.data() + c.body.size());
    }
  }
  TRecordingSink sink;
  TMultipartReader reader(c.boundary, sink);
  reader.Feed(c.body);
  // Finish must come before Error is read: a truncated body shows only when no more input follows.
  EXPECT_EQ(reader.Finish(), c.complete);
  EXPECT_EQ(reader.Error(), c.error);
}

// Cut in two at every place, and in three at every pair of places for the shorter bodies:
// whatever the chunks split (a delimiter, its CR LF, a header line), the reader tells the same.
TEST_P(MultipartFormBodies, EveryCutTellsTheSame) {
  const BodyCase& c = GetParam();
  const std::string_view body = c.body;
  const std::string whole = FeedWhole(c.boundary, body);
  // Running from 0 to the full size includes the cuts that leave the first or the last chunk
  // empty.
  for (size_t i = 0; i <= body.size(); ++i) {
    ASSERT_EQ(Feed(c.boundary, {body.substr(0, i), body.substr(i)}), whole) << "cut at " << i;
  }
  // The pairs grow with the square of the length: 400 bytes already mean 401 * 402 / 2 = 80601
  // feeds.
  if (body.size() > 400) return;
  for (size_t i = 0; i <= body.size(); ++i) {
    // Starting at i lets the middle chunk be empty too.
    for (size_t j = i; j <= body.size(); ++j) {
      ASSERT_EQ(Feed(c.boundary, {body.substr(0, i), body.substr(i, j - i), body.substr(j)}), whole)
          << "cuts at " << i << " and " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MultipartFormBodies, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BodyCase>& testCase) {
                           std::string name;
                           // Test names may not hold blanks or punctuation, so "no parts" becomes
                           // noparts. The cast is needed because isalnum is undefined for negative
                           // char values.
                           for (const char* p = testCase.param.what; *p != '\0'; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// The data end in a line break of their own, so "v\r\n" is data and only the second CR LF belongs
// to the delimiter. The end of the part is told after the closing delimiter, which is why the
// epilogue starts a new framing mark.
TEST(MultipartReader, TellsTheSinkWhatIsDataAndWhatIsFraming) {
  EXPECT_EQ(
      FeedWhole("b",
                "pre\r\n--b\r\nContent-Disposition: form-data; name=\"F\"\r\n\r\n"
                "v\r\n\r\n--b--\r\nepi"),
      "|F:pre\r\n--b\r\nContent-Disposition: form-data; name=\"F\"\r\n\r\n"
      "<begin name=F file=(none) type=>|D:v\r\n|F:\r\n--b--<end>|F:\r\nepi|complete=1 error=0");
}

// With five parts and a limit of three, the first three are kept and the form is incomplete. Feed
// itself checks that the bytes after the error still reach the sink.
TEST(MultipartReader, BoundsItsPartsAndKeepsEveryByteAfterAnError) {
  std::string body;
  for (int i = 0; i < 5; ++i)
    body += "--b\r\nContent-Disposition: form-data; name=\"F\"\r\n\r\nv\r\n";
  body += "--b--\r\n";
  TMultipartLimits limits;
  limits.maxParts = 3;
  TMultipartForm form = ParseMultipartForm(body, "b", limits);
  EXPECT_FALSE(form.complete);
  EXPECT_EQ(form.parts.size(), 3u);
  const std::string events = Feed("b", {body}, limits);
  EXPECT_TRUE(events.ends_with("|complete=0 error=" +
                               std::to_string(static_cast<int>(TMultipartError::kTooManyParts))))
      << events;
}

// Random bodies of parts whose data are made of delimiter fragments, line breaks and dashes,
// fed in random chunks, tell what one whole feed tells.
TEST(MultipartReader, RandomChunksTellWhatOneFeedTells) {
  // A fixed seed, used through plain remainders instead of a library distribution, gives the same
  // bodies on each run.
  std::mt19937 random(20261226);
  // The boundary itself begins with dashes, so dashes in the data can look like the start of a
  // delimiter.
  const std::string boundary = "--Qx+7";
  // Some pieces are whole delimiters, so the data may really end a part early. The expected result
  // is therefore what one whole feed tells, not the parts the loop meant to write.
  const std::vector<std::string> pieces = {
      "\r",  "\n",     "\r\n", "-",       "--", "a", "--" + boundary, "\r\n--" + boundary,
      "\0"s, boundary, " ",    "\r\n\r\n"};
  for (int round = 0; round < 300; ++round) {
    std::string body = round % 3 == 0 ? "" : "pre\r\n";
    const int parts = static_cast<int>(random() % 4);
    for (int p = 0; p < parts; ++p) {
      body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"f" + std::to_string(p) +
              "\"; filename=\"n\"\r\n\r\n";
      const int length = static_cast<int>(random() % 60);
      for (int i = 0; i < length; ++i) body += pieces[random() % pieces.size()];
      body += "\r\n";
    }
    // Every fifth round leaves out the closing delimiter, so bodies that break off are compared as
    // well.
    if (round % 5 != 0) body += "--" + boundary + "--\r\n";
    const std::string whole = FeedWhole(boundary, body);
    for (int cut = 0; cut < 5; ++cut) {
      std::vector<std::string_view> chunks;
      for (size_t pos = 0; pos < body.size();) {
        // Between 1 and 40 bytes and never more than what is left, so no chunk is empty and the
        // loop always moves on.
        const size_t size = std::min(body.size() - pos, size_t{1} + random() % 40);
        chunks.push_back(std::string_view(body).substr(pos, size));
        pos += size;
      }
      ASSERT_EQ(Feed(boundary, chunks), whole) << "round " << round;
    }
  }
}

TEST(MultipartForm, GivesBackAReleasableBodyAsItPassesIt) {
  // Three release steps of data make the body slightly longer than three steps with its headers
  // and delimiters. The release is expected in whole steps, so the small rest is not given back.
  const std::string data(3 * kReleaseStep, 'd');
  const std::string body =
      "--b\r\nContent-Disposition: form-data; name=\"F\"; filename=\"f\"\r\n"
      "\r\n" +
      data + "\r\n--b--\r\n";
  size_t released = 0;
  // The callback only counts and frees nothing, so the data can still be compared afterwards. The
  // registration has to exist before parsing starts.
  TReleasableMemory registration(body, [&](std::string_view range) { released += range.size(); });
  TMultipartForm form = ParseMultipartForm(body, "b");
  ASSERT_EQ(form.parts.size(), 1u);
  EXPECT_EQ(form.parts[0].data.size(), data.size());
  // Compared as a plain condition so that a failure does not print the whole data.
  EXPECT_TRUE(form.parts[0].data == data);
  EXPECT_EQ(released, 3 * kReleaseStep);
}

// Covers the limits on both sides: 70 characters pass and 71 do not, a space may stand inside a
// quoted boundary but not at its end, and * is refused while + / = : ? are accepted. A boundary on
// any type but multipart/form-data gives no value.
TEST(MultipartBoundary, OfContentTypes) {
  const struct {
    std::string contentType;
    std::optional<std::string> boundary;
  } cases[] = {
      {"multipart/form-data; boundary=----WebKitFormBoundaryA1", "----WebKitFormBoundaryA1"},
      {"Multipart/Form-Data;BOUNDARY=x", "x"},
      {"multipart/form-data; charset=utf-8; boundary=\"a+b c\"", "a+b c"},
      {"multipart/form-data; boundary=a+b/=:?", "a+b/=:?"},
      {"multipart/form-data; boundary=" + std::string(70, 'b'), std::string(70, 'b')},
      {"multipart/form-data; boundary=" + std::string(71, 'b'), std::nullopt},
      {"multipart/form-data; boundary=\"ends in space \"", std::nullopt},
      {"multipart/form-data; boundary=\"\"", std::nullopt},
      {"multipart/form-data; boundary=a*b", std::nullopt},
      {"multipart/form-data; boundary=\"a\rb\"", std::nullopt},
      {"multipart/form-data; boundary=\"a\0b\""s, std::nullopt},
      {"multipart/form-data", std::nullopt},
      {"multipart/mixed; boundary=x", std::nullopt},
      {"application/x-www-form-urlencoded; boundary=x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MultipartBoundary(c.contentType), c.boundary) << c.contentType;
}

}  // namespace
}  // namespace qs
