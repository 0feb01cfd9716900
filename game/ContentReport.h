#pragma once
// What `zandrift --check-content` prints: counts, warnings and one "error: " line per fault.
#include <ostream>
#include <string>

class ContentReport {
 public:
  explicit ContentReport(std::ostream& out) : out_(out) {}
  void Problem(const std::string& line) {
    ++problems_;
    out_ << "error: " << line << "\n";
  }
  void Warning(const std::string& line) { out_ << "warning: " << line << "\n"; }
  void Line(const std::string& line) { out_ << line << "\n"; }
  int problems() const { return problems_; }

 private:
  std::ostream& out_;
  int problems_ = 0;
};
