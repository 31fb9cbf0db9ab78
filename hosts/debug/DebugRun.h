// The development build's start-up help: when a source debugger is attached, the development
// web server is started and switched on, and the application's page opened in the browser.
//
//   DebugRun("Quillstead");   // at start-up, before serving
//
// "A source debugger is attached" means /proc/self/status shows a tracer, or the environment
// has QUILLSTEAD_DEBUG_RUN=1 (for starting the development build by hand).
#pragma once

#include <cstdint>
#include <string>

namespace qs {

// Starts the development web server and opens GetDebuggerURL(className), only when a source
// debugger is attached.
void DebugRun(const std::string& className);
// Starts the development web server (webappdbg, on PATH, in the background with its output in
// RuntimeDirectory()/webappdbg.log) unless its control socket answers; unless it switches
// itself on at startup, waits for it and switches it on when it is off. Each wait ends after
// the settings' StartTimeout, with a line on the log.
void StartWebAppDebugger();
// "http://127.0.0.1:<port>/<title>.<className>/".
std::string GetDebuggerURL(const std::string& className);
uint16_t GetDebuggerPort();
bool IsDebuggerActiveAtStartup();
bool IsSourceDebuggerAttached();
// The program's file name without its extension: "QuillsteadDebug".
std::string ApplicationTitle();

}  // namespace qs
