/*
 * Keeps a table of terms per language and translates terms into the current one. LoadFolder feeds
 * LoadFile, which checks the JSON and hands its terms to AddLanguage, where tables for the same
 * language merge. Translate goes through Lookup, which tries the current language and then the
 * fallback, and returns the term itself when both miss. Until SetCurrentLanguage succeeds, the
 * current language follows what gets loaded.
 */
#include "engine/text/Localization.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

// Parameter names are upper case, digits and underscore, so ApplyParams leaves text such as
// "{name}" as it stands.
bool IsParamChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

int Localization::LoadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  if (ec) log::Error("Terms: cannot list {} ({})", folder, ec.message());
  // Order matters: when two files define the same term of one language, the later one wins.
  // "en.json" sorts before "en_extra.json", so the extra file can override it.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& f : files) loaded += LoadFile(f.string()) ? 1 : 0;
  return loaded;
}

// A false return leaves the loaded languages untouched, since AddLanguage is reached only after
// the checks on the file as a whole. A term that is not a string costs just that term.
bool Localization::LoadFile(const std::string& path) {
  std::string why;
  std::optional<std::string> text = ReadTextFile(path, kContentLimits, &why);
  if (!text) {
    log::Error("Terms: {}: cannot read", path);
    return false;
  }
  std::optional<nlohmann::json> parsed = ParseJson(*text, kContentLimits, &why);
  if (!parsed) {
    log::Error("Terms: {}: not valid JSON ({})", path, why);
    return false;
  }
  const nlohmann::json& root = *parsed;
  if (!root.is_object() || !root.contains("language") || !root["language"].is_string() ||
      !root.contains("terms") || !root["terms"].is_object()) {
    log::Error("Terms: {}: needs a \"language\" name and a \"terms\" object", path);
    return false;
  }
  std::string name = root["language"].get<std::string>();
  // Without a "code" the file name supplies it: "fr.json" gives "fr".
  std::string code = root.contains("code") && root["code"].is_string()
                         ? root["code"].get<std::string>()
                         : std::filesystem::path(path).stem().string();
  std::map<std::string, std::string, std::less<>> terms;
  for (const auto& [key, value] : root["terms"].items()) {
    if (!value.is_string()) {
      log::Error("Terms: {}: term \"{}\" is not a string, skipped", path, key);
      continue;
    }
    terms[key] = value.get<std::string>();
  }
  AddLanguage(name, code, terms);
  log::Debug("Terms: {} ({}) with {} terms from {}", name, code, terms.size(), path);
  return true;
}

void Localization::AddLanguage(const std::string& name, const std::string& code,
                               const std::map<std::string, std::string, std::less<>>& terms) {
  // A match on either name or code merges into the existing language, which keeps the name and
  // code it was first added with.
  auto it = std::find_if(languages_.begin(), languages_.end(),
                         [&](const Language& l) { return l.name == name || l.code == code; });
  if (it == languages_.end()) {
    languages_.push_back(Language{name, code, {}});
    // push_back may have moved the storage, so the iterator is taken afresh.
    it = languages_.end() - 1;
  }
  for (const auto& [k, v] : terms) it->terms[k] = v;
  bool isFallback = it->name == fallback_ || it->code == fallback_;
  // The first language loaded becomes current, and the fallback takes over when it arrives. With
  // English as fallback, loading German, English, French in turn makes the current one German,
  // then English, and it stays English.
  if (!chosen_ && (current_.empty() || isFallback)) current_ = it->name;
}

std::vector<std::string> Localization::Languages() const {
  std::vector<std::string> names;
  for (const auto& l : languages_) names.push_back(l.name);
  return names;
}

// The first match in load order wins. The pointer is good only until AddLanguage grows the vector.
const Localization::Language* Localization::Find(std::string_view nameOrCode) const {
  for (const auto& l : languages_) {
    if (l.name == nameOrCode || l.code == nameOrCode) return &l;
  }
  return nullptr;
}

bool Localization::HasLanguage(std::string_view language) const { return Find(language) != nullptr; }

bool Localization::SetCurrentLanguage(std::string_view language) {
  const Language* l = Find(language);
  if (!l) return false;
  // Set even when the language is already current, so that loading the fallback later does not
  // replace the choice. revision_ moves only on a real change.
  chosen_ = true;
  if (current_ != l->name) {
    current_ = l->name;
    ++revision_;
  }
  return true;
}

// Cuts at the first '_', '.' or '@' and lowers the rest: "pt_BR.UTF-8" gives "pt". The "C" and
// "POSIX" locales give an empty result, as does a code with a non-letter, such as "en-US".
std::string Localization::LanguageCodeOfLocale(std::string_view locale) {
  std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  if (code.empty() || code == "C" || code == "POSIX") return {};
  std::string out;
  for (char c : code) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string Localization::SystemLanguage() const {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    if (const Language* l = Find(LanguageCodeOfLocale(value))) return l->name;
    // The first variable that is set decides, even if its language is not loaded: with
    // LC_ALL=de_DE, LANG=fr_FR and no German, the result is the fallback, not French.
    break;
  }
  const Language* fallback = Find(fallback_);
  return fallback ? fallback->name : fallback_;
}

const std::string& Localization::CurrentLanguageCode() const {
  static const std::string none;
  const Language* l = Find(current_);
  return l ? l->code : none;
}

const std::string* Localization::Lookup(std::string_view term) const {
  // An empty translation still counts as found and does not fall through to the fallback.
  for (const Language* l : {Find(current_), Find(fallback_)}) {
    if (!l) continue;
    auto it = l->terms.find(term);
    if (it != l->terms.end()) return &it->second;
  }
  return nullptr;
}

bool Localization::HasTerm(std::string_view term) const { return Lookup(term) != nullptr; }

std::string Localization::Translate(std::string_view term) const {
  if (const std::string* text = Lookup(term)) return *text;
  std::string key = current_ + "/" + std::string(term);
  // insert reports true just the first time, so a term is warned about once per current language,
  // however often it is drawn.
  if (reportedMissing_.insert(key).second) {
    log::Warn("Terms: missing term \"{}\" in {}", term, current_.empty() ? "no language" : current_);
  }
  return std::string(term);
}

std::string Localization::Translate(std::string_view term, const TermParams& params) const {
  return ApplyParams(Translate(term), params);
}

// For "Hi {NAME}!" with NAME set to "Bo", the brace is at 3 and the scan stops at 8; the name is
// the 4 characters from 4, and reading resumes at 9, giving "Hi Bo!". Inserted values are not
// scanned again, so braces inside them stay as text.
std::string Localization::ApplyParams(std::string_view text, const TermParams& params) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      size_t end = i + 1;
      while (end < text.size() && IsParamChar(text[end])) ++end;
      if (end < text.size() && text[end] == '}' && end > i + 1) {
        std::string_view name = text.substr(i + 1, end - i - 1);
        auto p = std::find_if(params.begin(), params.end(),
                              [&](const auto& kv) { return kv.first == name; });
        if (p != params.end()) {
          out += p->second;
          i = end + 1;
          continue;
        }
      }
    }
    // Also reached for "{}", an unclosed brace or an unknown name. Only the brace itself is copied
    // before scanning goes on, so with the same NAME "{{NAME}" gives "{Bo".
    out += text[i++];
  }
  return out;
}

Localization& Localization::Global() {
  static Localization instance;
  return instance;
}

}  // namespace engine
