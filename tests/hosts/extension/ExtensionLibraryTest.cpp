// The built extension libraries, loaded with dlopen and driven through their entry points as a
// server drives them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/isapi/Isapi.h"
#include "tests/platform/isapi/FakeIsapiServer.h"

namespace qs::test {
namespace {

// One load of a library, unloaded with the object. Requests run on a thread of their own, as
// on a server's worker threads: a thread that ran a request holds the library until it ends
// (its thread-local objects are destroyed by the library's code).
class LoadedExtension {
 public:
  // RTLD_NOW resolves every function while loading, so a missing one fails here and not in the
  // middle of a request. RTLD_LOCAL keeps the library's names from being used for libraries loaded
  // later.
  explicit LoadedExtension(const char* path) : handle_(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw std::runtime_error(::dlerror());
    // A name that is not found leaves a null pointer; HasEntryPoints() tells, and the calls below
    // do not check again.
    getVersion_ =
        reinterpret_cast<PFN_GETEXTENSIONVERSION>(::dlsym(handle_, "GetExtensionVersion"));
    proc_ = reinterpret_cast<PFN_HTTPEXTENSIONPROC>(::dlsym(handle_, "HttpExtensionProc"));
    terminate_ = reinterpret_cast<PFN_TERMINATEEXTENSION>(::dlsym(handle_, "TerminateExtension"));
  }
  ~LoadedExtension() { ::dlclose(handle_); }
  // A copy would close the same handle a second time.
  LoadedExtension(const LoadedExtension&) = delete;
  LoadedExtension& operator=(const LoadedExtension&) = delete;

  bool HasEntryPoints() const { return getVersion_ && proc_ && terminate_; }
  BOOL GetExtensionVersion(HSE_VERSION_INFO* info) const { return getVersion_(info); }
  DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* ecb) const {
    DWORD status = 0;
    // The join returns after the thread's thread-local objects have been destroyed, so nothing of
    // the request is left to hold the library when the handle is closed.
    std::thread([&] { status = proc_(ecb); }).join();
    return status;
  }
  BOOL TerminateExtension(DWORD flags) const { return terminate_(flags); }

 private:
  void* handle_;
  PFN_GETEXTENSIONVERSION getVersion_ = nullptr;
  PFN_HTTPEXTENSIONPROC proc_ = nullptr;
  PFN_TERMINATEEXTENSION terminate_ = nullptr;
};

// Both texts go into the page as given, so a caller has to pass them already escaped.
std::string InternalErrorPage(const std::string& message, const std::string& pathInfo) {
  return "<h1>Internal Application Error</h1>\r\n<p>" + message + "\r\n<p><hr width=\"100%\"><i>" +
         pathInfo + "</i>";
}

// GoogleTest makes a new fixture object for each test, so each one opens and closes the library
// for itself.
class ExtensionLibraryTest : public ::testing::Test {
 protected:
  LoadedExtension extension{QS_EXTENSION};
};

TEST_F(ExtensionLibraryTest, ReportsVersionTwoZeroWithAnEmptyDescription) {
  ASSERT_TRUE(extension.HasEntryPoints());
  HSE_VERSION_INFO info;
  // Filled with 'x' beforehand, so the empty description can only come from the library writing
  // it.
  std::memset(&info, 'x', sizeof info);
  EXPECT_EQ(extension.GetExtensionVersion(&info), TRUE);
  // The high word holds the major version, the low word the minor one: 2 and 0.
  EXPECT_EQ(info.dwExtensionVersion, 0x00020000u);
  EXPECT_EQ(info.lpszExtensionDesc[0], '\0');
  EXPECT_EQ(extension.GetExtensionVersion(nullptr), FALSE);
}

TEST_F(ExtensionLibraryTest, MayAlwaysBeUnloaded) {
  // No flag, each defined flag, both together and all bits set: the answer must not depend on the
  // value.
  for (DWORD flags : {0u, HSE_TERM_ADVISORY_UNLOAD, HSE_TERM_MUST_UNLOAD, 3u, 0xFFFFFFFFu})
    EXPECT_EQ(extension.TerminateExtension(flags), TRUE) << flags;
}

// Without its page the application answers every page request with the internal-error page,
// which counts as not handled.
TEST_F(ExtensionLibraryTest, AMissingPageGetsTheInternalErrorPageAndStatusFour) {
  // The page name is the last part of the path without its closing slash: "/a/<b>&c/" asks for
  // "<b>&c". In the answer '<' and '&' are escaped while '>' stays as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"/Missing", InternalErrorPage("Web Page not found: Missing", "/Missing")},
      {"/a/<b>&c/", InternalErrorPage("Web Page not found: &lt;b>&amp;c", "/a/&lt;b>&amp;c/")},
  };
  for (const auto& [pathInfo, page] : cases) {
    FakeIsapiServer server;
    server.SetPathInfo(pathInfo);
    EXPECT_EQ(extension.HttpExtensionProc(&server.Block()), HSE_STATUS_ERROR) << pathInfo;
    // The status returned to the server says error, yet the client gets an ordinary 200 answer
    // with the error page as its body.
    EXPECT_EQ(server.Block().dwHttpStatusCode, 200u);
    EXPECT_EQ(server.HeaderCount(), 1);
    EXPECT_EQ(server.Status(), "200 OK");
    // The header is checked from both ends because the session ID in the middle differs from run
    // to run.
    EXPECT_TRUE(
        server.Header().starts_with("Content-Type: text/html\r\nSet-Cookie: VellSessionID=%7b"))
        << server.Header();
    EXPECT_TRUE(
        server.Header().ends_with("; path=/quillstead; HttpOnly; SameSite=Lax\r\nContent-Length: " +
                                  std::to_string(page.size()) + "\r\n\r\n"))
        << server.Header();
    EXPECT_EQ(server.Written(), page);
  }
}

TEST_F(ExtensionLibraryTest, ThePageAnswersWithStatusOne) {
  // The empty path leads to the same page as its name, and neither letter case nor a closing slash
  // makes a difference.
  for (std::string pathInfo : {"/", "/It", "/it/"}) {
    FakeIsapiServer server;
    server.SetPathInfo(pathInfo);
    EXPECT_EQ(extension.HttpExtensionProc(&server.Block()), HSE_STATUS_SUCCESS) << pathInfo;
    EXPECT_EQ(server.Status(), "200 OK");
    EXPECT_NE(server.Written().find("<form name=\"It\""), std::string::npos) << server.Written();
  }
}

// "VellSessionID=<id>" from the response's Set-Cookie header.
std::string SessionCookie(const std::string& header) {
  size_t start = header.find("VellSessionID=");
  if (start == std::string::npos) return {};
  // From "VellSessionID=%7bX%7d; path=/" this takes "VellSessionID=%7bX%7d". Without a ';' the
  // length is larger than the rest of the string, and substr returns everything up to the end.
  return header.substr(start, header.find(';', start) - start);
}

TEST_F(ExtensionLibraryTest, ABrowserKeepsItsSessionAndANewOneGetsAnother) {
  FakeIsapiServer first;
  first.SetPathInfo("/Missing");
  extension.HttpExtensionProc(&first.Block());
  std::string cookie = SessionCookie(first.Header());
  // %7b and %7d are the escaped braces; between them stand 36 characters, the length of a GUID
  // written with its hyphens.
  ASSERT_EQ(cookie.size(), std::string("VellSessionID=%7b%7d").size() + 36) << first.Header();

  FakeIsapiServer again;
  again.SetPathInfo("/Missing");
  // This server variable carries the Cookie header of the request, so the second request looks
  // like the same browser coming back.
  again.SetVariable("HTTP_COOKIE", cookie);
  EXPECT_EQ(extension.HttpExtensionProc(&again.Block()), HSE_STATUS_ERROR);
  EXPECT_EQ(SessionCookie(again.Header()), cookie);

  FakeIsapiServer other;
  other.SetPathInfo("/Missing");
  // Without a cookie the request counts as a new browser and must get a session of its own.
  extension.HttpExtensionProc(&other.Block());
  EXPECT_NE(SessionCookie(other.Header()), cookie);
}

TEST_F(ExtensionLibraryTest, NoControlBlockIsAnError) {
  EXPECT_EQ(extension.HttpExtensionProc(nullptr), HSE_STATUS_ERROR);
}

TEST(ExtensionLibraryUnloadTest, UnloadingLetsTheLibraryGoAndALaterLoadStartsAfresh) {
  // The second round loads the library again after a real unload and expects exactly the same
  // answer.
  for (int load = 0; load < 2; ++load) {
    {
      LoadedExtension extension(QS_EXTENSION);
      FakeIsapiServer server;
      server.SetPathInfo("/Missing");
      EXPECT_EQ(extension.HttpExtensionProc(&server.Block()), HSE_STATUS_ERROR);
      EXPECT_EQ(server.Written(), InternalErrorPage("Web Page not found: Missing", "/Missing"));
    }
    // RTLD_NOLOAD loads nothing and yields a handle only if the library is still in the process.
    // Such a handle counts as a further reference, so it is closed again to keep a failure here
    // from affecting later tests.
    void* stillLoaded = ::dlopen(QS_EXTENSION, RTLD_NOW | RTLD_NOLOAD);
    if (stillLoaded != nullptr) ::dlclose(stillLoaded);
    EXPECT_EQ(stillLoaded, nullptr);
  }
}

// A worker thread of a server that keeps its threads: it runs one call at a time and outlives
// every load of the library.
class PooledThread {
 public:
  // The thread starts using the mutex, condition and flag at once, so thread_ has to stay the last
  // member, constructed after them.
  PooledThread() : thread_([this] { Work(); }) {}
  ~PooledThread() {
    // The empty call makes Work return; without it the join would wait for ever.
    Run({});
    thread_.join();
  }
  PooledThread(const PooledThread&) = delete;
  PooledThread& operator=(const PooledThread&) = delete;

  // Runs the call on the thread and waits for it; an empty call ends the thread.
  void Run(std::function<void()> call) {
    std::unique_lock lock(mutex_);
    call_ = std::move(call);
    pending_ = true;
    // Both sides wait on the one condition variable, each for its own value of pending_: true
    // means a call is handed over, false that it is done.
    changed_.notify_all();
    changed_.wait(lock, [this] { return !pending_; });
  }

 private:
  void Work() {
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return pending_; });
      // The call runs with the mutex held, so it must not use Run on the same object. The local
      // copy is destroyed before the lock is released, and therefore before Run can return.
      std::function<void()> call = std::move(call_);
      if (call) call();
      pending_ = false;
      changed_.notify_all();
      // Tested only after pending_ is cleared, so the Run that delivered the empty call is
      // released before the thread ends.
      if (!call) return;
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> call_;
  bool pending_ = false;
  std::thread thread_;
};

// A server that pools its threads unloads the library while the thread that served its
// requests lives on; the library must really go, and a new load must not know the sessions of
// the old one.
TEST(ExtensionLibraryUnloadTest, APooledThreadKeepsNeitherTheLibraryNorItsSessions) {
  // Declared outside the loop, so the same thread serves both loads and is still alive at each
  // unload.
  PooledThread worker;
  std::string cookie;
  for (int load = 0; load < 2; ++load) {
    // Opened directly because LoadedExtension would run the request on a short-lived thread, whose
    // end would hide what is tested here.
    void* library = ::dlopen(QS_EXTENSION, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto getVersion =
        reinterpret_cast<PFN_GETEXTENSIONVERSION>(::dlsym(library, "GetExtensionVersion"));
    auto proc = reinterpret_cast<PFN_HTTPEXTENSIONPROC>(::dlsym(library, "HttpExtensionProc"));
    FakeIsapiServer server;
    server.SetPathInfo("/It");
    if (!cookie.empty()) server.SetVariable("HTTP_COOKIE", cookie);
    HSE_VERSION_INFO info;
    BOOL started = FALSE;
    DWORD status = 0;
    // The call may refer to these locals because Run returns only when it has finished.
    worker.Run([&] {
      started = getVersion(&info);
      status = proc(&server.Block());
    });
    EXPECT_EQ(started, TRUE);
    EXPECT_EQ(status, HSE_STATUS_SUCCESS) << server.Written();
    std::string issued = SessionCookie(server.Header());
    EXPECT_FALSE(issued.empty()) << server.Header();
    // In the first round the cookie is still empty, so any session differs from it. In the second
    // the first load's cookie has been sent along, and getting it back would mean that the session
    // outlived the library.
    EXPECT_NE(issued, cookie) << "load " << load << " knew the session of the load before";
    cookie = issued;

    ::dlclose(library);
    // The pooled thread has not ended, so thread-local objects waiting for its end would keep the
    // library loaded and show up here.
    void* stillLoaded = ::dlopen(QS_EXTENSION, RTLD_NOW | RTLD_NOLOAD);
    if (stillLoaded != nullptr) ::dlclose(stillLoaded);
    EXPECT_EQ(stillLoaded, nullptr) << "load " << load;
  }
}

// A process may end with the library still loaded, here held by the thread that ran a request:
// its exit must not trip over the library's own static objects (a sanitized build aborts).
TEST(ExtensionLibraryExitTest, AProcessMayExitWithTheLibraryLoaded) {
  // The statement runs in a child process, so its exit does not end the test program. It leaves
  // with 0 only if the request gave the expected status and with 3 otherwise; an abort during exit
  // is no normal exit and fails as well.
  EXPECT_EXIT(
      {
        void* library = ::dlopen(QS_EXTENSION, RTLD_NOW | RTLD_LOCAL);
        auto proc = reinterpret_cast<PFN_HTTPEXTENSIONPROC>(::dlsym(library, "HttpExtensionProc"));
        FakeIsapiServer server;
        server.SetPathInfo("/Missing");
        std::exit(proc(&server.Block()) == HSE_STATUS_ERROR ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

// A setting the library cannot work with refuses its load, and the operator's log says which
// and why; no request ever gets to show the setting's name.
TEST(ExtensionLibraryStartTest, ABadSettingRefusesTheLoadWithItsName) {
  // The library's own file serves as a path that exists but is no directory, so nothing can be
  // created below it.
  const std::string plainFile = QS_EXTENSION;
  // The logged text is a part to look for, not the whole line. The first key has 33 digits, an odd
  // number; the second is long enough but 'g' is no hexadecimal digit.
  const struct Case {
    const char* variable;
    std::string value;
    std::string logged;
  } cases[] = {
      {"QUILLSTEAD_STATE_KEY", "00112233445566778899aabbccddeeff0",
       "EConvertError: QUILLSTEAD_STATE_KEY must be an even number of hexadecimal digits, at "
       "least 32 of them\n"},
      {"QUILLSTEAD_STATE_KEY", std::string(64, 'g'), "QUILLSTEAD_STATE_KEY must be"},
      {"QUILLSTEAD_STORAGE", plainFile + "/drive_c",
       "EFCreateError: The storage directory (QUILLSTEAD_STORAGE) cannot be used: Unable to "
       "create directory " +
           plainFile + "/drive_c (Not a directory)\n"},
      {"QUILLSTEAD_PROBATION_SESSIONS", "many",
       "EConvertError: QUILLSTEAD_PROBATION_SESSIONS must be -1 or a whole number from 1 up, "
       "not many\n"},
      {"QUILLSTEAD_PROBATION_SESSIONS", "-2", "QUILLSTEAD_PROBATION_SESSIONS must be"},
      {"QUILLSTEAD_DURABILITY", "fsync",
       "EConvertError: QUILLSTEAD_DURABILITY must be full or none, not fsync\n"},
      {"QUILLSTEAD_STORAGE", "/sys",
       "The storage directory (QUILLSTEAD_STORAGE) cannot be used: Directory /sys is not "
       "writable ("},
  };
  for (const Case& c : cases) {
    ::setenv(c.variable, c.value.c_str(), 1);
    testing::internal::CaptureStderr();
    {
      LoadedExtension extension(QS_EXTENSION);
      HSE_VERSION_INFO info;
      // The refusal comes from this call and not from dlopen, whose failure would have thrown in
      // the constructor.
      EXPECT_EQ(extension.GetExtensionVersion(&info), FALSE) << c.variable << "=" << c.value;
    }
    // Read after the block above has closed the library, so output from unloading is captured too.
    const std::string logged = testing::internal::GetCapturedStderr();
    ::unsetenv(c.variable);
    EXPECT_TRUE(logged.starts_with("The extension library could not start: ")) << logged;
    EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
  }
}

TEST(ExtensionLibraryNoFactoriesTest, EveryRequestGetsThe500Answer) {
  LoadedExtension extension(QS_EXTENSION_NO_FACTORIES);
  // The exception's class and message appear in the body, so the length expected in the header
  // below is computed from this text.
  const std::string body =
      "<html><title>Internal Server Error 500</title>\r\n"
      "<h1>Internal Server Error 500</h1><hr>\r\n"
      "Exception: EWebBrokerException<br>\r\n"
      "Message: No data modules registered<br></html>\r\n";
  for (const std::string pathInfo : {"/", "/It"}) {
    FakeIsapiServer server;
    server.SetPathInfo(pathInfo);
    testing::internal::CaptureStderr();
    EXPECT_EQ(extension.HttpExtensionProc(&server.Block()), HSE_STATUS_ERROR);
    // The log line has to match in full, and its request path consists of the script name followed
    // by the path of the request.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Internal server error 500: EWebBrokerException \"No data modules registered\" "
              "request \"/quillstead" +
                  pathInfo + "\"\n");
    EXPECT_EQ(server.Block().dwHttpStatusCode, 500u);
    EXPECT_EQ(server.HeaderCount(), 1);
    // The reason phrase is the exception's message, not the usual "Internal Server Error".
    EXPECT_EQ(server.Status(), "500 No data modules registered");
    EXPECT_EQ(server.Header(), "Content-Type: text/html\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\nContent:\r\n\r\n");
    EXPECT_EQ(server.Written(), body);
  }
}

// The names `nm -D --defined-only` lists for the library.
std::set<std::string> ExportedNames(const char* path) {
  std::string command = std::string("nm -D --defined-only '") + path + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  // An empty set differs from the expected names, so a failed start of the command fails the test.
  if (pipe == nullptr) return {};
  std::string output;
  char chunk[4096];
  while (size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, got);
  // pclose returns the command's exit status, so a missing nm or an unreadable library is reported
  // with the command line.
  EXPECT_EQ(::pclose(pipe), 0) << command;
  std::set<std::string> names;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string address, type, name;
    // A line such as "0000000000001139 T GetExtensionVersion" gives the third word; lines with
    // fewer than three words are skipped.
    if (words >> address >> type >> name) names.insert(name);
  }
  return names;
}

TEST(ExtensionLibraryExportsTest, ExactlyTheThreeEntryPointsAreExported) {
  const std::set<std::string> entryPoints = {"GetExtensionVersion", "HttpExtensionProc",
                                             "TerminateExtension"};
  // The sets are compared for equality, so an additional visible symbol fails the test just as a
  // missing entry point does.
  EXPECT_EQ(ExportedNames(QS_EXTENSION), entryPoints);
  EXPECT_EQ(ExportedNames(QS_EXTENSION_NO_FACTORIES), entryPoints);
}

}  // namespace
}  // namespace qs::test
