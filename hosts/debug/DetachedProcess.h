// Starting a program that outlives this one, and opening a URL in the user's browser.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qs {

// Starts the program (looked up on PATH) with the arguments in a session of its own, its
// output appended to the log file (discarded when empty), and does not wait for it. Empty when
// it started, else the reason it could not be run.
std::string StartDetached(const std::vector<std::string>& command,
                          const std::filesystem::path& log = {});
// $BROWSER with the URL, else xdg-open when it is on PATH; else writes the URL to the log.
void OpenURL(const std::string& url);

}  // namespace qs
