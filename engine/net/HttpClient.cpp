/*
 * Runs HTTP transfers through libcurl, either directly with Perform or queued by Send for worker
 * threads that call Perform. A request first passes the URL check, then gets its own curl handle
 * and a Transfer, which the header, body and progress callbacks use while curl runs. One mutex
 * guards the queue and the stopping flag; the cancel flag is atomic because running transfers poll
 * it without that mutex. Shutdown sets both flags, answers the queued jobs itself and then joins
 * the workers.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Log.h"

namespace engine::net {

namespace {

constexpr size_t kMaxBodyBytes = 8u << 20;    // bodies larger than this are not kept
constexpr size_t kMaxHeaderBytes = 64u << 10;  // header text kept of one answer

// Perform can run without an HttpClient, so both call this; call_once keeps concurrent first
// callers from initialising libcurl twice.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Judges the text alone, with no DNS lookup: a name other than localhost counts as remote even if
// it resolves to a loopback address.
bool IsLoopbackHost(const std::string& rawHost) {
  std::string host = Lower(rawHost);
  if (host == "localhost") return true;
  // A URL carries an IPv6 host in brackets, which inet_pton rejects, so "[::1]" becomes "::1"
  // first.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
    return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

struct UrlParts {
  std::string scheme;
  std::string host;
  std::string error;
};

UrlParts SplitUrl(const std::string& url) {
  UrlParts parts;
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
  // With flags 0 the parser does not guess a missing scheme, so "host/path" is malformed here.
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    parts.error = "malformed URL";
    return parts;
  }
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) parts.scheme = Lower(scheme);
  if (curl_url_get(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host) parts.host = host;
  // curl_url_get hands over allocated strings; curl_free accepts the null left by a failed lookup.
  curl_free(scheme);
  curl_free(host);
  if (parts.host.empty()) parts.error = "URL has no host";
  return parts;
}

// One transfer's state, reached by the curl callbacks through their user pointer. headerBytes
// counts every header line since the last status line, kept or not.
struct Transfer {
  std::string body;
  bool tooLarge = false;
  std::vector<std::pair<std::string, std::string>> headers;
  size_t headerBytes = 0;
  const std::atomic<bool>* cancel = nullptr;
};

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// One header line; a status line (a new answer after an interim one) starts the list afresh.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    t->headers.clear();
    t->headerBytes = 0;
    return n;
  }
  // Counted before the test, so once the sum passes 65536 the remaining headers of this answer are
  // dropped. Returning n regardless keeps the transfer going, as any other count would abort it.
  t->headerBytes += n;
  size_t colon = line.find(':');
  if (colon != std::string::npos && t->headerBytes <= kMaxHeaderBytes)
    t->headers.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
  return n;
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Tested before appending, so the kept body never exceeds the cap; one of exactly 8388608 bytes
  // still fits.
  if (t->body.size() + n > kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

// A nonzero result makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK, which Perform
// reports as "cancelled".
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return (t->cancel && t->cancel->load()) ? 1 : 0;
}

HttpResponse Failure(std::string error) {
  HttpResponse r;
  r.error = std::move(error);
  return r;
}

}  // namespace

std::optional<int64_t> RetryAfterSeconds(const std::string& raw, int64_t nowUnixSeconds) {
  const std::string value = Trimmed(raw);
  if (value.empty()) return std::nullopt;
  if (std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
    // Twelve digits always fit in int64_t, so the stoll below cannot throw for range.
    if (value.size() > 12) return std::nullopt;  // not a wait anyone means
    return std::stoll(value);
  }
  time_t when = curl_getdate(value.c_str(), nullptr);
  if (when == -1) return std::nullopt;
  // A date 90 seconds ahead gives 90; one 30 seconds past gives -30, raised to 0.
  return std::max<int64_t>(0, static_cast<int64_t>(when) - nowUnixSeconds);
}

std::string CheckUrlAllowed(const std::string& url) {
  UrlParts parts = SplitUrl(url);
  if (!parts.error.empty()) return parts.error;
  if (parts.scheme == "https") return "";
  if (parts.scheme == "http") {
    if (IsLoopbackHost(parts.host)) return "";
    return "plain http is allowed only to a loopback address; use https for " + parts.host;
  }
  return "unsupported URL scheme '" + parts.scheme + "'";
}

HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
  GlobalInitOnce();
  if (std::string why = CheckUrlAllowed(request.url); !why.empty()) return Failure("refused: " + why);
  if (cancel && cancel->load()) return Failure("cancelled");

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return Failure("cannot create a transfer");
  CURL* h = curl.get();
  Transfer transfer;
  transfer.cancel = cancel;
  char errorText[CURL_ERROR_SIZE] = {0};

  // Zero would mean no limit to CURLOPT_TIMEOUT_MS, so a zero or negative timeout becomes 1 ms.
  long timeoutMs = std::max<long>(1, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // CheckUrlAllowed has seen only the requested URL; following a redirect would fetch one it never
  // checked. A 3xx therefore comes back as the answer.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which do not mix with several worker threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  // Progress calls are off by default; without this line OnProgress would never run and cancel
  // would go unnoticed mid-transfer.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
  if (IsLoopbackHost(SplitUrl(request.url).host)) curl_easy_setopt(h, CURLOPT_PROXY, "");

  if (request.method == HttpMethod::Post) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // The explicit size lets a body contain zero bytes. curl does not copy POSTFIELDS data, so
    // request.body must stay unchanged until the transfer ends.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
  } else {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  }

  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

  CURLcode rc = curl_easy_perform(h);
  // curl only borrows the list, so it can be freed no earlier than this.
  curl_slist_free_all(headers);

  // Read even after a failure, because OnData's abort for an oversized body comes after the status
  // has arrived.
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (rc != CURLE_OK) {
    // An answer whose body is over the cap is still an answer: its status and headers count.
    if (transfer.tooLarge && status != 0) {
      HttpResponse response;
      response.status = static_cast<int>(status);
      response.bodyTooLarge = true;
      response.headers = std::move(transfer.headers);
      response.error = "answer body larger than " + std::to_string(kMaxBodyBytes) + " bytes; not kept";
      return response;
    }
    if (transfer.tooLarge) return Failure("answer larger than " + std::to_string(kMaxBodyBytes) + " bytes");
    if (rc == CURLE_ABORTED_BY_CALLBACK) return Failure("cancelled");
    // Other failures, such as a timeout halfway through the body, discard the status and the
    // partial body. The error buffer may be empty, hence the generic text as fallback.
    std::string detail = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(rc));
    return Failure(detail);
  }
  HttpResponse response;
  response.status = static_cast<int>(status);
  response.body = std::move(transfer.body);
  response.headers = std::move(transfer.headers);
  if (status == 0) response.error = "no HTTP status in the answer";
  return response;
}

std::string HttpResponse::Header(const std::string& name) const {
  const std::string wanted = Lower(name);
  for (const auto& [key, value] : headers)
    if (Lower(key) == wanted) return value;
  return "";
}

HttpClient::HttpClient(int workers) {
  GlobalInitOnce();
  // At least one worker, or queued requests would wait until Shutdown.
  int n = std::max(1, workers);
  workers_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

HttpClient::~HttpClient() { Shutdown(); }

void HttpClient::Send(HttpRequest request, HttpCallback done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(Job{std::move(request), std::move(done)});
      wake_.notify_one();
      return;
    }
  }
  // Runs after the lock is released, so the callback may call Send again without deadlock. `done`
  // is still intact, since it is moved only on the path that returns.
  if (done) done(Failure("HTTP client is shut down"));
}

// Swapping both containers out under the lock leaves a repeated call nothing to answer or join.
// Must not be called from a callback on a worker, as a thread cannot join itself.
void HttpClient::Shutdown() {
  std::deque<Job> unstarted;
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    cancel_ = true;
    unstarted.swap(jobs_);
    workers.swap(workers_);
    wake_.notify_all();
  }
  for (auto& job : unstarted)
    if (job.done) job.done(Failure("HTTP client is shut down"));
  for (auto& t : workers) t.join();
}

void HttpClient::WorkerLoop() {
  while (true) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // The wait ends with an empty queue only when stopping. Shutdown empties the queue under the
      // same lock that sets the flag, so no worker starts a job afterwards.
      if (jobs_.empty()) return;  // stopping
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, so Send and the other workers are not held up by a slow transfer.
    HttpResponse response = Perform(job.request, &cancel_);
    if (job.done) {
      // An exception leaving the thread function would terminate the process; caught here, it
      // costs only a log line and the worker takes the next job.
      try {
        job.done(std::move(response));
      } catch (const std::exception& e) {
        log::Error("http: completion callback threw: {}", e.what());
      } catch (...) {
        log::Error("http: completion callback threw");
      }
    }
  }
}

}  // namespace engine::net
