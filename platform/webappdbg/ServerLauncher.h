// Starts a registered application server when its socket does not answer: the executable with
// "--embedding", detached from this process (its own session, stdin from /dev/null, output
// appended to a log file), then waits a bounded time for its socket.
//
//   LaunchDetached(server.executable, runtime / "Quillstead.log");  // raises EDebuggerError
//   if (!WaitForSocket(socket, settings.startTimeout)) ...;
#pragma once

#include <chrono>
#include <filesystem>

namespace qs {

// Starts the executable with "--embedding"; raises EDebuggerError with the reason when it
// cannot be executed. The started process is not this one's child, so nothing waits for it.
void LaunchDetached(const std::filesystem::path& executable, const std::filesystem::path& log);
// Whether the socket answers within the time-out, trying every few milliseconds.
bool WaitForSocket(const std::filesystem::path& socket, std::chrono::milliseconds timeout);

}  // namespace qs
