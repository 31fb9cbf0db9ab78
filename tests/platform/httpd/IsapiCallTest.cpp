// The server side of a control block, called as an extension calls it, without HTTP.
#include "platform/httpd/IsapiCall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>

namespace qs {
namespace {

// An exchange that keeps what it was answered.
class RecordingExchange final : public HttpExchange {
 public:
  // Takes the request by value and moves it in, so the exchange owns the body bytes that the
  // control block later points at.
  explicit RecordingExchange(HttpRequest request) : request_(std::move(request)) {}
  const HttpRequest& Request() const override { return request_; }
  // Counts each call but keeps the first response, so a second answer shows in the count without
  // replacing what a test inspects.
  void Respond(HttpResponse response) override {
    ++answers;
    if (!answer) answer = std::move(response);
  }
  std::optional<HttpResponse> answer;
  int answers = 0;

 private:
  HttpRequest request_;
};

// Wires one finished POST request to a recording exchange and an IsapiCall, then drives the call
// through the function pointers of its control block. The tests hold the exchange as well, so the
// answer stays readable after the call is gone.
class IsapiCallTest : public ::testing::Test {
 protected:
  IsapiCallTest() {
    HttpRequest request;
    request.method = "POST";
    request.version = "HTTP/1.1";
    request.path = "/quillstead/It";
    request.scriptName = "/quillstead";
    request.pathInfo = "/It";
    request.query = "a=1";
    // The two Accept fields let a test see how repeated headers are joined, and the port in Host
    // lets it see that SERVER_NAME leaves the port out.
    request.headers = {{"Host", "example.test:8080"},
                       {"Accept", "text/html"},
                       {"Accept", "*/*"},
                       {"Content-Type", "text/plain"}};
    request.keepAlive = true;
    // Four bytes lie under the 1024 byte memory limit. The body is filled and finished before the
    // request is moved into the exchange, because the control block describes a complete body.
    request.body = RequestBody(1024, "/tmp", 4);
    request.body.Append("data");
    request.body.Finish();
    exchange_ = std::make_shared<RecordingExchange>(std::move(request));
    call_ = std::make_shared<IsapiCall>(exchange_, site_);
    ecb_ = call_->ControlBlock();
  }

  // Passes no size pointer, so requests that need one call the function directly. The last
  // argument is declared as a DWORD pointer, but HSE_REQ_SEND_RESPONSE_HEADER reads header text
  // from it, hence the casts.
  BOOL Support(DWORD request, const void* buffer, const void* dataType = nullptr) {
    return ecb_->ServerSupportFunction(ecb_->ConnID, request, const_cast<void*>(buffer), nullptr,
                                       static_cast<LPDWORD>(const_cast<void*>(dataType)));
  }
  // The size goes by pointer because WriteClient may report through it. That value is dropped
  // here, and callers see just success or failure.
  BOOL Write(std::string_view text) {
    DWORD size = static_cast<DWORD>(text.size());
    return ecb_->WriteClient(ecb_->ConnID, const_cast<char*>(text.data()), &size, HSE_IO_SYNC);
  }

  IsapiSite site_{"/srv/www", "test/1"};
  std::shared_ptr<RecordingExchange> exchange_;
  std::shared_ptr<IsapiCall> call_;
  // Belongs to the call, so it may be used just as long as the call lives, even after call_ itself
  // has been reset.
  EXTENSION_CONTROL_BLOCK* ecb_ = nullptr;
};

TEST_F(IsapiCallTest, ControlBlockDescribesTheRequest) {
  EXPECT_EQ(ecb_->cbSize, sizeof(EXTENSION_CONTROL_BLOCK));
  // The major version 2 sits in the high word and the minor version 0 in the low word.
  EXPECT_EQ(ecb_->dwVersion, (2u << 16) | 0u);
  EXPECT_EQ(ecb_->dwHttpStatusCode, 200u);
  EXPECT_STREQ(ecb_->lpszMethod, "POST");
  EXPECT_STREQ(ecb_->lpszQueryString, "a=1");
  EXPECT_STREQ(ecb_->lpszPathInfo, "/It");
  // The site's root directory followed by the path info: "/srv/www" and "/It".
  EXPECT_STREQ(ecb_->lpszPathTranslated, "/srv/www/It");
  EXPECT_STREQ(ecb_->lpszContentType, "text/plain");
  EXPECT_EQ(ecb_->cbTotalBytes, 4u);
  EXPECT_EQ(ecb_->cbAvailable, 4u);
  EXPECT_EQ(std::string_view(reinterpret_cast<char*>(ecb_->lpbData), 4), "data");
  // The pre-read data is the request's own bytes, not a copy.
  EXPECT_EQ(reinterpret_cast<const char*>(ecb_->lpbData), exchange_->Request().body.View().data());
  // All four bytes were pre-read, so a further read succeeds with a size of 0, which means the end
  // of the body and not an error.
  char buffer[16];
  DWORD size = sizeof buffer;
  EXPECT_TRUE(ecb_->ReadClient(ecb_->ConnID, buffer, &size));
  EXPECT_EQ(size, 0u);
}

TEST_F(IsapiCallTest, ServerVariablesFollowTheBufferProtocol) {
  char buffer[64];
  DWORD size = 11;  // "/quillstead" needs 12 with its zero
  char name[] = "SCRIPT_NAME";
  // The failed call stores the needed size, 11 characters and the closing zero, in the same
  // variable. The second call passes it on unchanged, which proves that the reported 12 is enough.
  EXPECT_FALSE(ecb_->GetServerVariable(ecb_->ConnID, name, buffer, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, 12u);
  EXPECT_TRUE(ecb_->GetServerVariable(ecb_->ConnID, name, buffer, &size));
  EXPECT_STREQ(buffer, "/quillstead");
  EXPECT_EQ(size, 12u);

  // A null buffer of size 0 is a plain question for the length and gets the same error and size as
  // a short buffer.
  size = 0;
  EXPECT_FALSE(ecb_->GetServerVariable(ecb_->ConnID, name, nullptr, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, 12u);

  struct Case {
    const char* name;
    const char* value;  // nullptr: ERROR_INVALID_INDEX
  };
  // Repeated Accept fields are joined with a comma and a space, names match in either case, and
  // SERVER_NAME loses ":8080". A header the request lacks fails just like an unknown variable.
  for (const Case& c :
       {Case{"HTTP_ACCEPT", "text/html, */*"}, Case{"http_host", "example.test:8080"},
        Case{"SERVER_NAME", "example.test"}, Case{"CONTENT_LENGTH", "4"},
        Case{"PATH_TRANSLATED", "/srv/www/It"}, Case{"SERVER_SOFTWARE", "test/1"},
        Case{"HTTP_COOKIE", nullptr}, Case{"NO_SUCH_VARIABLE", nullptr}}) {
    // Each call overwrites the size, so the capacity has to be restored before the next one.
    size = sizeof buffer;
    BOOL found = ecb_->GetServerVariable(ecb_->ConnID, const_cast<char*>(c.name), buffer, &size);
    if (c.value) {
      EXPECT_TRUE(found) << c.name;
      EXPECT_STREQ(buffer, c.value) << c.name;
    } else {
      EXPECT_FALSE(found) << c.name;
      EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX) << c.name;
    }
  }
}

TEST_F(IsapiCallTest, ResponseHeaderSetsStatusAndHeaders) {
  const char* header =
      "Content-Type: text/html\r\nContent-Length: 999\r\nSet-Cookie: a=1\r\n"
      "Set-Cookie: b=2\r\nConnection: close\r\n\r\nstart,";
  // The text after the blank line starts the body. "start," and "rest" make 10 bytes, so the
  // extension's Content-Length of 999 must not go out. Connection turns into the close flag
  // instead of staying a header, and both Set-Cookie fields survive in order.
  EXPECT_TRUE(Support(HSE_REQ_SEND_RESPONSE_HEADER, "404 Nowhere", header));
  EXPECT_EQ(ecb_->dwHttpStatusCode, 404u);
  EXPECT_FALSE(Support(HSE_REQ_SEND_RESPONSE_HEADER, "200 OK", ""));  // once only
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(Write("rest"));
  // False means that the call is over and has been answered. True is kept for sessions that stay
  // pending.
  EXPECT_FALSE(call_->Returned(HSE_STATUS_SUCCESS));
  ASSERT_TRUE(exchange_->answer);
  const HttpResponse& answer = *exchange_->answer;
  EXPECT_EQ(answer.status, 404u);
  EXPECT_EQ(answer.headers,
            (std::vector<HttpHeader>{
                {"Content-Type", "text/html"}, {"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}}));
  EXPECT_EQ(answer.body, "start,rest");
  EXPECT_TRUE(answer.closeConnection);
  EXPECT_EQ(answer.logNote, "hse=1");
  EXPECT_FALSE(Write("late"));  // the control block has ended
}

TEST_F(IsapiCallTest, StatusTextMustStartWithAStatus) {
  // The refused status text must not count as a sent header, or the next request would be turned
  // down as a second one.
  EXPECT_FALSE(Support(HSE_REQ_SEND_RESPONSE_HEADER, "OK", ""));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(Support(HSE_REQ_SEND_RESPONSE_HEADER, nullptr, nullptr));  // "200 OK"
  call_->Returned(HSE_STATUS_SUCCESS);
  EXPECT_EQ(exchange_->answer->status, 200u);
}

// With no header, no body and the block's status untouched, an error return becomes a 500 and
// closes the connection. The 4 in the note is HSE_STATUS_ERROR.
TEST_F(IsapiCallTest, ErrorStatusAnswers500OnlyWhenNothingWasSent) {
  EXPECT_FALSE(call_->Returned(HSE_STATUS_ERROR));
  EXPECT_EQ(exchange_->answer->status, 500u);
  EXPECT_TRUE(exchange_->answer->closeConnection);
  EXPECT_EQ(exchange_->answer->logNote, "hse=4");
}

// The body counts as something sent, so the error return no longer forces a 500 and the status the
// extension put in the block is used. The connection is closed all the same. The log text is
// percent-encoded, which keeps the note free of spaces inside a value.
TEST_F(IsapiCallTest, WithoutHeaderTheControlBlockStatusGoesOut) {
  ecb_->dwHttpStatusCode = 503;
  std::strcpy(ecb_->lpszLogData, "busy now");
  Write("later");
  call_->Returned(HSE_STATUS_ERROR);
  EXPECT_EQ(exchange_->answer->status, 503u);
  EXPECT_EQ(exchange_->answer->body, "later");
  EXPECT_TRUE(exchange_->answer->closeConnection);
  EXPECT_EQ(exchange_->answer->logNote, "hse=4 log=busy%20now");
}

TEST_F(IsapiCallTest, RedirectsRefuseHeaderInjection) {
  // A line break in the URL would end the Location header and start another one. Both refusals
  // leave the call unanswered, so the valid redirect after them is still accepted.
  EXPECT_FALSE(Support(HSE_REQ_SEND_URL_REDIRECT_RESP, "/x\r\nSet-Cookie: evil=1"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(Support(HSE_REQ_SEND_URL, "http://elsewhere.test/"));  // local URLs only
  EXPECT_TRUE(Support(HSE_REQ_SEND_URL, "/quillstead/It"));
  call_->Returned(HSE_STATUS_SUCCESS);
  EXPECT_EQ(exchange_->answer->status, 302u);
  bool located = false;
  // Looks through all headers, so their order and any extra ones don't matter.
  for (const HttpHeader& header : exchange_->answer->headers) {
    located |= header == HttpHeader{"Location", "/quillstead/It"};
  }
  EXPECT_TRUE(located);
}

TEST_F(IsapiCallTest, OtherSupportRequests) {
  BOOL keep = FALSE;
  EXPECT_TRUE(Support(HSE_REQ_IS_KEEP_CONN, &keep));
  EXPECT_TRUE(keep);
  // The two lengths count characters without the closing zero: 8 for "201 Made", 10 for the header
  // line with its blank line.
  HSE_SEND_HEADER_EX_INFO info{"201 Made", "X-A: 1\r\n\r\n", 8, 10, FALSE};
  EXPECT_TRUE(Support(HSE_REQ_SEND_RESPONSE_HEADER_EX, &info));
  // Asked again because fKeepConn was FALSE above, which changes the answer for the same request
  // from yes to no.
  EXPECT_TRUE(Support(HSE_REQ_IS_KEEP_CONN, &keep));
  EXPECT_FALSE(keep);

  // The buffer carries the URL in and the path out. "/srv/www/js/a.js" needs 17 bytes with its
  // zero, more than the URL took, so the size given is the whole array and not the text length.
  char path[32] = "/js/a.js";
  DWORD size = sizeof path;
  EXPECT_TRUE(
      ecb_->ServerSupportFunction(ecb_->ConnID, HSE_REQ_MAP_URL_TO_PATH, path, &size, nullptr));
  EXPECT_STREQ(path, "/srv/www/js/a.js");
  // A URL that climbs above the root is refused instead of being mapped.
  char up[32] = "/../etc/passwd";
  size = sizeof up;
  EXPECT_FALSE(
      ecb_->ServerSupportFunction(ecb_->ConnID, HSE_REQ_MAP_URL_TO_PATH, up, &size, nullptr));
  EXPECT_FALSE(Support(9999, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  call_->Returned(HSE_STATUS_SUCCESS);
  EXPECT_EQ(exchange_->answer->status, 201u);
  EXPECT_TRUE(exchange_->answer->closeConnection);
}

// After a pending return the call holds a reference to itself. HSE_REQ_DONE_WITH_SESSION answers
// and lets go of it, so the weak pointer expires without any help from the test.
TEST_F(IsapiCallTest, PendingSessionAnswersWhenDone) {
  std::weak_ptr<IsapiCall> weak = call_;
  EXPECT_TRUE(call_->Returned(HSE_STATUS_PENDING));
  call_.reset();  // the call keeps itself while pending
  ASSERT_FALSE(weak.expired());
  EXPECT_FALSE(exchange_->answer);
  // The session is finished from another thread, as an extension's own worker would do. Joining
  // first makes the answer complete and visible before it is checked.
  std::thread([this] {
    Write("late answer");
    DWORD status = HSE_STATUS_SUCCESS_AND_KEEP_CONN;
    EXPECT_TRUE(Support(HSE_REQ_DONE_WITH_SESSION, &status));
  }).join();
  EXPECT_TRUE(weak.expired());
  ASSERT_TRUE(exchange_->answer);
  EXPECT_EQ(exchange_->answer->body, "late answer");
  EXPECT_EQ(exchange_->answer->logNote, "hse=2");
  EXPECT_FALSE(exchange_->answer->closeConnection);
}

// The pre-read data can be given back only when it is a mapped file, and only inside it.
TEST(IsapiCallRelease, OnlyAMappedBodyIsReleased) {
  IsapiSite site{"/srv/www", "test/1"};
  // A memory limit of 0 sends the body to a file, while 1 MiB keeps its 100000 bytes in memory.
  for (uint64_t memoryBytes : {uint64_t{0}, uint64_t{1} << 20}) {
    HttpRequest request;
    request.method = "POST";
    request.body = RequestBody(memoryBytes, "/tmp", 0);
    request.body.Append(std::string(100000, 'q'));
    request.body.Finish();
    auto call =
        std::make_shared<IsapiCall>(std::make_shared<RecordingExchange>(std::move(request)), site);
    EXTENSION_CONTROL_BLOCK* ecb = call->ControlBlock();
    auto release = [&](uint64_t offset, uint64_t length) {
      HSE_PRE_READ_RANGE range{offset, length};
      DWORD size = sizeof range;
      return ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_RELEASE_PRE_READ, &range, &size,
                                        nullptr);
    };
    if (memoryBytes == 0) {
      // An empty range is fine, and 4096 + 50000 = 54096 lies within the 100000 bytes. 50000 +
      // 60000 = 110000 runs past the end and is refused.
      EXPECT_TRUE(release(0, 0));
      EXPECT_TRUE(release(4096, 50000));
      EXPECT_FALSE(release(50000, 60000));
      EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
      // Released pages are read again from the file when touched, so the data must look unchanged.
      EXPECT_EQ(std::string_view(reinterpret_cast<char*>(ecb->lpbData), ecb->cbAvailable),
                std::string(100000, 'q'));
    } else {
      // A body in memory has no file to read back from, so even an empty range is not supported.
      EXPECT_FALSE(release(0, 0));
      EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    }
    call->Returned(HSE_STATUS_SUCCESS);
  }
}

// The extension reports the session as done before its procedure has returned. The answer is held
// until Returned, which then gives false despite HSE_STATUS_PENDING because nothing is left to
// wait for. The null status counts as success, noted as hse=1.
TEST(IsapiCallPending, DoneBeforeReturnAnswersOnReturn) {
  HttpRequest request;
  auto exchange = std::make_shared<RecordingExchange>(std::move(request));
  RecordingExchange* recorded = exchange.get();
  IsapiSite site{"/", "test"};
  auto call = std::make_shared<IsapiCall>(exchange, site);
  EXTENSION_CONTROL_BLOCK* ecb = call->ControlBlock();
  EXPECT_TRUE(ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_DONE_WITH_SESSION, nullptr, nullptr,
                                         nullptr));
  EXPECT_FALSE(recorded->answer);
  EXPECT_FALSE(call->Returned(HSE_STATUS_PENDING));
  ASSERT_TRUE(recorded->answer);
  EXPECT_EQ(recorded->answer->status, 200u);
  EXPECT_EQ(recorded->answer->logNote, "hse=1");
}

// Abandon answers for an extension that never finished, exactly once, and drops the call's
// reference to itself.
TEST(IsapiCallPending, AbandonedSessionIsAnswered503) {
  auto exchange = std::make_shared<RecordingExchange>(HttpRequest());
  RecordingExchange* recorded = exchange.get();
  IsapiSite site{"/", "test"};
  auto call = std::make_shared<IsapiCall>(exchange, site);
  std::weak_ptr<IsapiCall> weak = call;
  EXPECT_TRUE(call->Returned(HSE_STATUS_PENDING));
  call.reset();
  // The temporary shared pointer keeps the call alive while Abandon runs and is gone at the end of
  // the statement, so the call has expired by the next line.
  weak.lock()->Abandon();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(recorded->answer->status, 503u);
  EXPECT_EQ(recorded->answers, 1);
}

}  // namespace
}  // namespace qs
