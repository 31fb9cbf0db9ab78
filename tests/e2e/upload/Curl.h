// curl as the e2e tests' HTTP client (run with its arguments, no shell in between) and the
// file helpers the upload tests share.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qs::test {

// What curl wrote to stdout; a failing curl fails the test.
std::string Curl(const std::vector<std::string>& args, const std::string& maxSeconds = "30");

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& data);

}  // namespace qs::test
