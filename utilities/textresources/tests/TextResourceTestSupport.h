#pragma once
// A temporary folder with text libraries, language packages and the check
// reports of a test.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CXString.h"
#include "TestText.h"

namespace texttest {

using ordantest::Str;
using ordantest::Narrow;

// The table file text of (id, text) rows.
std::string Table(const std::vector<std::pair<uint32_t, std::string>>& rows, const std::string& extra = "");

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  std::string Host(const std::string& relative = "") const;
  CXString Path(const std::string& relative = "") const;  // Windows form
  void Write(const std::string& relative, const std::string& bytes) const;
  bool Exists(const std::string& relative) const;

 private:
  std::string m_folder;
};

// A cabinet of (stored name, content) written with the platform's writer.
bool WriteCabinet(const std::string& hostPath, const std::vector<std::pair<std::string, std::string>>& files);

class CheckReports {
 public:
  CheckReports();
  std::u16string Text() const;
  bool Has(const std::u16string& condition) const;
  bool Contains(const std::u16string& text) const;
  int Count() const;  // failed-check reports
};

// The folder of the built libraries (toolbase's folder), host form.
std::string BuiltBinFolder();

}  // namespace texttest
