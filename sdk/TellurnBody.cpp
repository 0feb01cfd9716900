// Tellurn: packages taken from the queue, the request body and its checksum.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>

#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"
#include "sdk/Tellurn.h"

namespace sdk {

namespace {

// True when the text after position `from` starts (past white space) with a closing brace.
bool ClosesAt(const std::string& text, size_t from) {
  // The scan starts at `from` itself, so callers pass the position just after an opening brace.
  for (size_t i = from; i < text.size(); ++i) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) continue;
    return text[i] == '}';
  }
  // Text that ends without a closing brace counts as not closed, so BuildBody then appends the
  // rest as it stands.
  return false;
}

std::string Millis(int64_t ticks) { return std::to_string(ticks / Tellurn::TicksPerMillisecond); }

}  // namespace

// The caller holds mutex_. Takes the longest run at the head of the queue that shares global
// parameters and apiKey, because BuildBody writes one global block and SendPackage one key per
// package. With parameters A, A, B and maxEvents 10 it returns the two A events and leaves B at
// the head.
std::vector<Tellurn::Event> Tellurn::TakeRunLocked(int maxEvents) {
  std::vector<Event> package;
  if (events_.empty()) return package;
  // Zero or a negative maxEvents still takes one event; clamping before the cast keeps a negative
  // number from becoming a huge size.
  size_t m = std::min(events_.size(), static_cast<size_t>(std::max(1, maxEvents)));
  size_t n = 1;
  while (n < m && events_[n].globalParametersJson == events_[n - 1].globalParametersJson &&
         events_[n].apiKey == events_[n - 1].apiKey)
    ++n;
  package.assign(std::make_move_iterator(events_.begin()),
                 std::make_move_iterator(events_.begin() + static_cast<std::ptrdiff_t>(n)));
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(n));
  return package;
}

// The caller holds mutex_. The events keep their order among themselves and go ahead of newer
// ones.
void Tellurn::RequeueAtHeadLocked(std::vector<Event> events) {
  events_.insert(events_.begin(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

// Locks mutex_ itself, so it must not be called with the lock held. The events leave the queue
// without being entered in inFlight_.
std::optional<std::vector<Tellurn::Event>> Tellurn::ExtractPackageFromEvents(int maxEvents) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto package = TakeRunLocked(maxEvents);
  if (package.empty()) return std::nullopt;
  return package;
}

// Splices the stored JSON texts together instead of parsing each event. The result has the shape
// {"global_parameters":{...},"events":{"match":[{...}],"session":[{...}]}}. Throws when a user id
// must be put in and the global parameters do not parse.
std::string Tellurn::BuildBody(const std::vector<Event>& package,
                               const std::optional<std::string>& overriddenUserId) const {
  if (package.empty()) {
    engine::log::Warn("Package was empty, empty body was returned.");
    return "{}";
  }
  std::string globals = package.front().globalParametersJson;
  if (overriddenUserId) {
    std::string why;
    std::optional<nlohmann::json> parsed = engine::ParseJson(globals, engine::kQueueLimits, &why);
    if (!parsed) throw std::runtime_error("the global parameters: " + why);
    nlohmann::json& g = *parsed;
    g["user_id"] = *overriddenUserId;
    globals = g.dump();
  }

  std::vector<const Event*> sorted;
  sorted.reserve(package.size());
  for (const auto& e : package) sorted.push_back(&e);
  // Each type becomes one key with one array, so equal types must be adjacent or a key would
  // repeat. The stable sort keeps queue order within a type.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) { return a->type < b->type; });

  // One clock reading serves the whole body, so every event_age refers to the same moment as the
  // global timestamp.
  const int64_t now = NowTicks();
  std::string out;
  out.reserve(256 + package.size() * 128);
  out += "{\"global_parameters\":{\"timestamp\":";
  out += Millis(now);
  // The global parameters' own members follow the timestamp; an empty object adds none.
  if (ClosesAt(globals, 1)) {
    out += '}';
  } else {
    out += ',';
    // Copying from position 1 leaves out the stored opening brace, already written above; this
    // needs text that begins with that brace.
    out.append(globals, 1, std::string::npos);
  }
  out += ",\"events\":{";
  const std::string* previousType = nullptr;
  for (const Event* e : sorted) {
    if (!previousType || *previousType != e->type) {
      if (previousType) out += "],";
      out += nlohmann::json(e->type).dump();  // the type, quoted
      out += ":[";
      previousType = &e->type;
    } else {
      out += ',';
    }
    out += "{\"timestamp\":";
    out += Millis(e->timeCreated);
    out += ",\"event_age\":";
    out += Millis(now - e->timeCreated);
    // `brace` is the index of the object's opening brace. With {"duration":5} and brace 0, the
    // entry becomes {"timestamp":T,"event_age":A,"duration":5}.
    size_t afterBrace = static_cast<size_t>(e->brace) + 1;
    if (ClosesAt(e->json, afterBrace)) {
      out += '}';
    } else {
      out += ',';
      out.append(e->json, afterBrace, std::string::npos);
    }
  }
  out += "]}}";
  return out;
}

// Base64 of the HMAC-SHA1 over the exact bytes of the body, so the body must not change
// afterwards.
std::string Tellurn::Checksum(const std::string& body, const std::string& hmacKey) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  HMAC(EVP_sha1(), hmacKey.data(), static_cast<int>(hmacKey.size()),
       reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &digestLength);
  // Base64 turns each started group of 3 bytes into 4 characters: the 20-byte digest gives 4 * (22
  // / 3) = 28. EVP_EncodeBlock also writes a closing NUL, which lands on the string's own
  // terminator.
  std::string text(4 * ((digestLength + 2) / 3), '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), digest, static_cast<int>(digestLength));
  text.resize(static_cast<size_t>(std::max(0, written)));
  return text;
}

}  // namespace sdk
