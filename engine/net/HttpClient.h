#pragma once
// HTTP client over libcurl. Requests run on a small pool of worker threads and report through a
// callback on the worker that ran them. HTTPS always verifies the peer; plain http is allowed
// only to a loopback address (127.0.0.0/8, ::1, localhost). Redirects are not followed.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::net {

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;                                ///< sent as is with POST
  std::chrono::milliseconds timeout{10000};        ///< whole exchange, connect included
};

struct HttpResponse {
  int status = 0;       ///< HTTP status; 0 when no answer arrived (refused, reset, timeout)
  std::string body;     ///< answer body (empty when status is 0 or the body was over the cap)
  std::string error;    ///< why there is no answer, or why its body was cut; empty otherwise
  bool bodyTooLarge = false;  ///< the status arrived but the body was over the cap and is not kept
  std::vector<std::pair<std::string, std::string>> headers;  ///< answer headers, names as sent
  bool HasStatus() const { return status != 0; }
  // The value of the first header named `name` (any case); empty when absent.
  std::string Header(const std::string& name) const;
};

using HttpCallback = std::function<void(HttpResponse)>;

// The wait a Retry-After value asks for, in seconds: delay seconds, or an HTTP date taken
// against `nowUnixSeconds` (a date already past is 0); none when the value is neither.
std::optional<int64_t> RetryAfterSeconds(const std::string& value, int64_t nowUnixSeconds);

// Returns an empty string when the client may fetch `url`, else why not.
std::string CheckUrlAllowed(const std::string& url);

// Runs one request on the calling thread; a set `cancel` aborts it (status 0).
HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

class HttpClient {
 public:
  explicit HttpClient(int workers = 4);
  ~HttpClient();  // Shutdown()
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues a request; `done` runs on a worker thread with the result. After Shutdown the
  // callback runs at once on the calling thread with an error.
  void Send(HttpRequest request, HttpCallback done);

  // Cancels transfers in progress, answers requests not yet started with an error (status 0)
  // and joins the workers. Every callback has run when it returns. Idempotent.
  void Shutdown();

 private:
  struct Job {
    HttpRequest request;
    HttpCallback done;
  };
  void WorkerLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::atomic<bool> cancel_{false};
  std::vector<std::thread> workers_;
};

}  // namespace engine::net
