/*
 * Sends real requests through HttpClient to a scripted server on the loopback address and checks
 * what the callback receives. Most tests wait for one answer at a time, while the shutdown and
 * concurrency tests count callbacks with atomics. A request that gets no HTTP answer, whether
 * refused, timed out or cancelled, must still reach its callback, with status 0 and an error text.
 * The URL policy and the Retry-After parser are checked directly, without a server.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include "engine/net/LoopbackHttpServer.h"

using engine::net::CheckUrlAllowed;
using engine::net::HttpClient;
using engine::net::HttpMethod;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
using namespace std::chrono_literals;

namespace {

// A port on 127.0.0.1 that nobody listens on (bound, then closed).
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then tells which one it was.
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// Turns the callback into a blocking call. The callback holds the promise by reference, and get()
// keeps this frame waiting until the answer is set. A request whose callback never ran would hang
// the test here.
HttpResponse SendAndWait(HttpClient& client, HttpRequest request) {
  std::promise<HttpResponse> promise;
  auto future = promise.get_future();
  client.Send(std::move(request), [&](HttpResponse r) { promise.set_value(std::move(r)); });
  return future.get();
}

}  // namespace

TEST(UrlPolicy, PlainHttpOnlyToLoopback) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://analytics.example.org/v1/events", true},
      {"http://127.0.0.1:8089/v1/events", true},
      {"http://127.45.3.2/x", true},
      {"http://localhost:80/", true},
      {"http://LOCALHOST/", true},
      {"http://[::1]:9000/", true},
      {"http://analytics.example.org/v1/events", false},
      {"http://10.0.0.1/", false},
      {"http://128.0.0.1/", false},
      {"http://localhost.example.org/", false},
      {"http://[::2]/", false},
      {"ftp://127.0.0.1/file", false},
      {"file:///etc/passwd", false},
      {"not a url", false},
  };
  for (const auto& c : cases) {
    // An empty string means allowed; otherwise it is the reason for the refusal.
    std::string why = CheckUrlAllowed(c.url);
    EXPECT_EQ(why.empty(), c.allowed) << c.url << ": " << why;
  }
  EXPECT_NE(CheckUrlAllowed("http://analytics.example.org/").find("loopback"), std::string::npos);
}

TEST(HttpClient, RefusesPlainHttpToOtherHostsWithoutConnecting) {
  HttpClient client(1);
  HttpRequest req;
  req.url = "http://192.0.2.1/never";  // would hang on connect if it were tried
  // Ten times the 2 s allowed below, so a quick return cannot be the time limit at work.
  req.timeout = 20000ms;
  auto start = std::chrono::steady_clock::now();
  HttpResponse r = SendAndWait(client, req);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("plain http is allowed only to a loopback address"), std::string::npos) << r.error;
}

TEST(HttpClient, PostCarriesMethodPathHeadersAndBody) {
  zdtest::LoopbackHttpServer server;
  server.SetScript([](const zdtest::RecordedRequest&, size_t) { return zdtest::ScriptedReply{201, "{\"ok\":true}"}; });
  HttpClient client(2);
  HttpRequest req;
  req.method = HttpMethod::Post;
  req.url = server.Url("/v1/events");
  req.headers = {{"Accept", "application/json"}, {"apikey", "k-1"}};
  // Ten bytes of JSON, one zero byte and "tail" make 15 bytes. Anything that took the body for a C
  // string would drop the last five, and the comparison with the recorded request would fail.
  req.body = std::string("{\"a\":\"\xc3\xa9\"}") + std::string(1, '\0') + "tail";  // bytes, not a C string
  HttpResponse r = SendAndWait(client, req);
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(r.body, "{\"ok\":true}");
  EXPECT_TRUE(r.error.empty());
  auto got = server.Requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].path, "/v1/events");
  EXPECT_EQ(got[0].Header("Accept"), "application/json");
  EXPECT_EQ(got[0].Header("apikey"), "k-1");
  EXPECT_EQ(got[0].body, req.body);
}

TEST(HttpClient, GetAndErrorStatusesKeepTheirBody) {
  zdtest::LoopbackHttpServer server;
  server.SetScript([](const zdtest::RecordedRequest& rq, size_t) {
    return rq.path == "/missing" ? zdtest::ScriptedReply{404, "nope"} : zdtest::ScriptedReply{200, "hi"};
  });
  HttpClient client;
  HttpRequest req;
  req.url = server.Url("/missing");
  HttpResponse r = SendAndWait(client, req);
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.body, "nope");
  // Send gets its own copy of the request through SendAndWait, so req can be changed and used
  // again.
  req.url = server.Url("/here");
  r = SendAndWait(client, req);
  EXPECT_EQ(r.status, 200);
  // No method was set, so this also pins GET as the default.
  EXPECT_EQ(server.Requests().at(1).method, "GET");
}

TEST(HttpClient, RefusedConnectionHasNoStatus) {
  HttpClient client(1);
  HttpRequest req;
  // The loopback address passes the URL policy, so the error has to come from the connection
  // attempt itself.
  req.url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  HttpResponse r = SendAndWait(client, req);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
}

TEST(HttpClient, SlowAnswerEndsAtTheTimeLimitWithNoStatus) {
  zdtest::LoopbackHttpServer server;
  // The answer is held for 1500 ms, the request gives up after 200 ms, and the 1200 ms bound below
  // lies between them. Passing therefore shows that the client did not wait for the server.
  server.SetScript([](const zdtest::RecordedRequest&, size_t) { return zdtest::ScriptedReply{200, "late", 1500ms}; });
  HttpClient client(1);
  HttpRequest req;
  req.url = server.Url("/slow");
  req.timeout = 200ms;
  auto start = std::chrono::steady_clock::now();
  HttpResponse r = SendAndWait(client, req);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.body.empty());
  EXPECT_FALSE(r.error.empty());
  EXPECT_LT(took, 1200ms);
}

TEST(HttpClient, ShutdownCancelsAndAnswersEveryRequest) {
  zdtest::LoopbackHttpServer server;
  // The 3 s hold and the 10 s request limit both exceed the 2.5 s bound at the end, so only
  // cancelling can finish the test in time.
  server.SetScript([](const zdtest::RecordedRequest&, size_t) { return zdtest::ScriptedReply{200, "x", 3000ms}; });
  // Declared outside the client's block because the callbacks hold references to both counters
  // until the client is done with them.
  std::atomic<int> answered{0};
  std::atomic<int> withStatus{0};
  auto start = std::chrono::steady_clock::now();
  {
    HttpClient client(2);
    for (int i = 0; i < 6; ++i) {
      HttpRequest req;
      req.url = server.Url("/hold");
      req.timeout = 10000ms;
      client.Send(req, [&](HttpResponse r) {
        if (r.status != 0) ++withStatus;
        ++answered;
      });
    }
    // Gives requests time to reach the server, so that Shutdown meets some already in flight.
    std::this_thread::sleep_for(100ms);
    client.Shutdown();
    // Read without waiting: all six callbacks must have run by the time Shutdown returns.
    EXPECT_EQ(answered.load(), 6);
    HttpRequest late;
    late.url = server.Url("/late");
    // A plain bool will do only because a client that is shut down answers inside Send, before the
    // next line reads it.
    bool lateAnswered = false;
    client.Send(late, [&](HttpResponse r) { lateAnswered = r.status == 0 && !r.error.empty(); });
    EXPECT_TRUE(lateAnswered);
  }
  // No cancelled request may be reported as if the server had answered it.
  EXPECT_EQ(withStatus.load(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
}

TEST(HttpClient, ManyConcurrentRequestsAllComplete) {
  zdtest::LoopbackHttpServer server;
  server.SetScript([](const zdtest::RecordedRequest& rq, size_t) { return zdtest::ScriptedReply{200, rq.body}; });
  HttpClient client(4);
  constexpr int kCount = 40;
  std::atomic<int> matched{0};
  std::atomic<int> done{0};
  for (int i = 0; i < kCount; ++i) {
    HttpRequest req;
    req.method = HttpMethod::Post;
    req.url = server.Url("/echo");
    req.body = "n" + std::to_string(i);
    // Each callback keeps its own copy of the body it sent, since req is gone after this turn of
    // the loop. An answer handed to the wrong request then fails to match.
    client.Send(req, [&, body = req.body](HttpResponse r) {
      if (r.status == 200 && r.body == body) ++matched;
      // Counted last, so once done reaches 40 the value of matched is final.
      ++done;
    });
  }
  ASSERT_TRUE(zdtest::WaitFor([&] { return done.load() == kCount; }, 10s));
  EXPECT_EQ(matched.load(), kCount);
}

TEST(RetryAfter, SecondsOrADateElseNothing) {
  const int64_t now = 1445412450;  // Wed, 21 Oct 2015 07:27:30 GMT
  struct Case {
    const char* value;
    std::optional<int64_t> seconds;
  };
  // 07:28:00 is 30 s after now, and a date already past gives 0, not a negative wait. Spaces
  // around the number are accepted. A negative number, or twenty nines, which do not fit in 64
  // bits, gives no value.
  const Case cases[] = {
      {"120", 120},
      {" 0 ", 0},
      {"Wed, 21 Oct 2015 07:28:00 GMT", 30},
      {"Wed, 21 Oct 2015 07:00:00 GMT", 0},  // already past
      {"soon", std::nullopt},
      {"-5", std::nullopt},
      {"", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& tc : cases) EXPECT_EQ(engine::net::RetryAfterSeconds(tc.value, now), tc.seconds) << tc.value;
}

TEST(HttpClient, AnswerOverTheBodyCapKeepsItsStatusAndHeaders) {
  zdtest::LoopbackHttpServer server;
  server.SetScript([](const zdtest::RecordedRequest&, size_t) {
    // 9 << 20 is 9437184 bytes, which must stay above the client's body cap for this test to mean
    // anything.
    return zdtest::ScriptedReply{200, std::string(9u << 20, 'x'), 0ms, {{"Retry-After", "3"}}};
  });
  HttpClient client(1);
  HttpRequest request;
  request.url = server.Url("/big");
  HttpResponse r = SendAndWait(client, request);
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(r.bodyTooLarge);
  // An oversized body is dropped whole, not cut off at the cap.
  EXPECT_TRUE(r.body.empty());
  // Sent as "Retry-After" and asked for in lower case, so the lookup has to ignore case.
  EXPECT_EQ(r.Header("retry-after"), "3");
  EXPECT_NE(r.error.find("larger than"), std::string::npos);
}
