// Random multipart/form-data bodies for the tests, seeded so that a failure repeats: what a
// browser sends (file parts and fields, CR LF line breaks), with data that hold near-delimiters
// and part-header lines, and malformed variants of them.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace qs::test {

struct RandomPart {
  std::string name;
  std::optional<std::string> fileName;
  std::string contentType;
  std::string data;
};

struct RandomBody {
  std::string boundary;
  std::string contentType;  // "multipart/form-data; boundary=..."
  std::string body;
  std::vector<RandomPart> parts;  // what a sound reader finds in the body
};

// A well-formed body of a few parts whose data sizes reach up to maxDataBytes.
RandomBody MakeRandomBody(std::mt19937_64& random, size_t maxDataBytes);

// How a body is spoiled.
enum class Spoil { kCut, kNoOpeningDelimiter, kHugeHeader, kJunk };

// The body spoiled that way; its parts then say nothing.
std::string SpoilBody(std::mt19937_64& random, const RandomBody& body, Spoil spoil);

}  // namespace qs::test
