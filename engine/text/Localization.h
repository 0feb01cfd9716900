#pragma once
// Localised texts: one table of terms per language, loaded from assets/terms/<code>.json:
//
//   { "language": "English", "code": "en", "terms": { "landing_great01": "Perfect!", ... } }
//
// A language is known by its name ("English") or its code ("en"). Translate() looks a term up
// in the current language, then in the fallback language (English unless changed); a term
// found in neither shows its key and is logged once per key and language.
//
// Named parameters: a text names a parameter in braces, "Level {VALUE}", "{X} of {Y}". Names
// are upper-case letters, digits and underscores. Translate(term, params) puts each given value
// in place of its {NAME}; a value is inserted as it is (braces inside it are not replaced
// again), and a {NAME} with no value given stays in the text unchanged.
// Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using TermParams = std::vector<std::pair<std::string, std::string>>;

class Localization {
 public:
  // Loads every .json file in `folder`; returns the number of languages loaded. A malformed
  // file is logged with its name and skipped.
  int LoadFolder(const std::string& folder);
  // Loads one file; false (logged, naming the file) when it cannot be used.
  bool LoadFile(const std::string& path);
  // Adds or extends a language from memory (terms of an existing language are replaced).
  void AddLanguage(const std::string& name, const std::string& code,
                   const std::map<std::string, std::string, std::less<>>& terms);

  std::vector<std::string> Languages() const;  ///< names, in load order
  bool HasLanguage(std::string_view language) const;
  // Makes a known language current and returns true; an unknown one is ignored (false).
  bool SetCurrentLanguage(std::string_view language);
  // The name of the current language. Until one is picked it is the fallback language when
  // loaded, else the first loaded; empty before any.
  const std::string& CurrentLanguage() const { return current_; }
  const std::string& CurrentLanguageCode() const;
  // Whether SetCurrentLanguage picked the current language (else it is the default one).
  bool LanguageChosen() const { return chosen_; }
  // The name of the system's language (the locale of LC_ALL, LC_MESSAGES or LANG, the first
  // set) when it is loaded, else of the fallback language.
  std::string SystemLanguage() const;
  // The language code of a locale name: "de" of "de_DE.UTF-8"; empty for "C", "POSIX" and "".
  static std::string LanguageCodeOfLocale(std::string_view locale);
  // The language used for terms the current one lacks; "en" by default.
  void SetFallbackLanguage(std::string_view language) { fallback_ = std::string(language); }
  // Grows by one each time the current language changes, so texts know to translate again.
  uint64_t Revision() const { return revision_; }

  bool HasTerm(std::string_view term) const;  ///< in the current or the fallback language
  std::string Translate(std::string_view term) const;
  std::string Translate(std::string_view term, const TermParams& params) const;

  // Puts the values in place of their {NAME} in `text` (the rule above).
  static std::string ApplyParams(std::string_view text, const TermParams& params);

  // The game's texts (set up by the app; tests make their own).
  static Localization& Global();

 private:
  struct Language {
    std::string name, code;
    std::map<std::string, std::string, std::less<>> terms;
  };
  const Language* Find(std::string_view nameOrCode) const;
  const std::string* Lookup(std::string_view term) const;

  std::vector<Language> languages_;
  std::string current_;
  std::string fallback_ = "en";
  uint64_t revision_ = 0;
  bool chosen_ = false;  ///< the current language was picked by SetCurrentLanguage
  mutable std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
