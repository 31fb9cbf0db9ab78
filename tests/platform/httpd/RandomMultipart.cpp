#include "tests/platform/httpd/RandomMultipart.h"

#include <string_view>

namespace qs::test {
namespace {

size_t Below(std::mt19937_64& random, size_t bound) {
  return bound == 0 ? 0 : static_cast<size_t>(random() % bound);
}

std::string RandomBoundary(std::mt19937_64& random) {
  // RFC 2046's bchars, "+" and the other unusual ones included; not ending in a space.
  static const std::string kChars =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'()+_,-./:=?";
  std::string boundary;
  const size_t length = 1 + Below(random, 70);
  for (size_t i = 0; i < length; ++i) boundary += kChars[Below(random, kChars.size())];
  return boundary;
}

// Data that hold what a careless reader would take for framing.
std::string RandomData(std::mt19937_64& random, size_t size, const std::string& boundary) {
  std::string data;
  while (data.size() < size) {
    switch (Below(random, 8)) {
      case 0:
        data += "\r\n--" + boundary.substr(0, Below(random, boundary.size()));
        break;
      case 1:
        data += "\r\nContent-Disposition: form-data; name=\"FileUpload2\"; filename=\"x\"\r\n\r\n";
        break;
      case 2:
        data += "\r\n--" + boundary + "x";  // a line that merely starts with the delimiter
        break;
      default:
        for (size_t i = Below(random, 4096); i > 0; --i) data += static_cast<char>(random());
    }
  }
  data.resize(size);
  // Nothing may be a real delimiter: a line that starts with it and goes on with another
  // character than blanks, a line break or "--" is data.
  const std::string near = "\n--" + boundary;
  for (size_t at = 0; (at = data.find(near, at)) != std::string::npos;) {
    const size_t next = at + near.size();
    if (next >= data.size() || std::string_view(" \t\r\n-").find(data[next]) != std::string::npos)
      data[at] = 'x';
    at = next;
  }
  // The data start a line.
  if (data.starts_with(near.substr(1))) data[0] = 'x';
  return data;
}

}  // namespace

RandomBody MakeRandomBody(std::mt19937_64& random, size_t maxDataBytes) {
  RandomBody result;
  result.boundary = RandomBoundary(random);
  result.contentType = "multipart/form-data; boundary=\"" + result.boundary + "\"";
  const std::string delimiter = "--" + result.boundary;
  if (Below(random, 3) == 0) result.body += "a preamble\r\n";
  const size_t count = 1 + Below(random, 5);
  for (size_t i = 0; i < count; ++i) {
    RandomPart part;
    part.name = i % 2 ? "FileUpload" + std::to_string(i) : "field" + std::to_string(i);
    // Sizes spread over orders of magnitude: empty, tiny, small and large.
    const size_t scale = size_t{1} << Below(random, 24);
    const size_t size = std::min(maxDataBytes, Below(random, scale + 1));
    if (Below(random, 3) != 0) {
      part.fileName =
          Below(random, 6) == 0 ? "" : "file " + std::to_string(random() % 1000) + ".bin";
      part.contentType = "application/octet-stream";
    }
    part.data = RandomData(random, size, result.boundary);
    result.body += delimiter + "\r\nContent-Disposition: form-data; name=\"" + part.name + "\"";
    if (part.fileName) result.body += "; filename=\"" + *part.fileName + "\"";
    result.body += "\r\n";
    if (!part.contentType.empty()) result.body += "Content-Type: " + part.contentType + "\r\n";
    result.body += "\r\n" + part.data + "\r\n";
    result.parts.push_back(std::move(part));
  }
  result.body += delimiter + "--\r\n";
  if (Below(random, 3) == 0) result.body += "an epilogue\r\n";
  return result;
}

std::string SpoilBody(std::mt19937_64& random, const RandomBody& body, Spoil spoil) {
  switch (spoil) {
    case Spoil::kCut:
      return body.body.substr(0, Below(random, body.body.size()));
    case Spoil::kNoOpeningDelimiter:
      return "no delimiter at all\r\n" + std::string(Below(random, 100000), 'x');
    case Spoil::kHugeHeader: {
      std::string spoilt = body.body;
      const size_t at = spoilt.find("\r\n\r\n");
      spoilt.insert(at + 2, "X-Long: " + std::string(20000, 'h') + "\r\n");
      return spoilt;
    }
    case Spoil::kJunk:
      break;
  }
  std::string junk(Below(random, 200000), '\0');
  for (char& c : junk) c = static_cast<char>(random());
  return "--" + body.boundary + "\r\n" + junk;
}

}  // namespace qs::test
