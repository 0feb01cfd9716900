#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for tests: records every request and answers
// from a script the test sets. Header-only so the engine and SDK tests can share it.
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Debian ships cpp-httplib as a prebuilt library, so a thread sanitizer cannot see its own
// synchronisation (the guard of its function-local statics, for one) and reports races between
// its connection threads. Reports with a frame inside that library are suppressed; nothing else.
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() {
  return "race:libcpp-httplib.so\n";
}

namespace zdtest {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> headers;  // names as sent
  std::string body;

  std::string Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
      if (k.size() == name.size() &&
          std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          }))
        return v;
    return "";
  }
};

struct ScriptedReply {
  int status = 200;
  std::string body = "{}";
  std::chrono::milliseconds delay{0};  // wait before answering
  std::vector<std::pair<std::string, std::string>> headers = {};  // sent with the answer
};

// Runs each connection on a thread of its own, started from code built with the tests, so a
// thread sanitizer sees the hand-over from the accepting thread.
class ThreadPerTask : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override {
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.emplace_back(std::move(fn));
  }
  void shutdown() override {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

class LoopbackHttpServer {
 public:
  using Script = std::function<ScriptedReply(const RecordedRequest&, size_t index)>;

  LoopbackHttpServer() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    server_.new_task_queue = [] { return new ThreadPerTask; };
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the accept loop runs would be lost, and the destructor would wait forever.
    while (port_ > 0 && !server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackHttpServer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    server_.stop();
    thread_.join();
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  void SetScript(Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(script);
  }
  std::vector<RecordedRequest> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // The replies given, in the order of Requests().
  std::vector<ScriptedReply> Replies() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return replies_;
  }
  size_t RequestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
  }

 private:
  void Handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest rec;
    rec.method = req.method;
    rec.path = req.path;
    for (const auto& [k, v] : req.headers) rec.headers.emplace(k, v);
    rec.body = req.body;
    ScriptedReply reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      size_t index = requests_.size();
      if (script_) reply = script_(rec, index);
      requests_.push_back(rec);
      replies_.push_back(reply);
    }
    if (reply.delay.count() > 0) {  // a held answer ends early when the server stops
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait_for(lock, reply.delay, [this] { return stopping_; });
    }
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    res.set_content(reply.body, "application/json");
  }

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  Script script_;
  std::vector<RecordedRequest> requests_;
  std::vector<ScriptedReply> replies_;
};

// Waits until `done()` holds or `limit` passed; returns whether it holds.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit,
                    const std::function<void()>& eachTurn = {}) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (eachTurn) eachTurn();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (eachTurn) eachTurn();
  return done();
}

}  // namespace zdtest
