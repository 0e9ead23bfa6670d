#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "SourceTree.h"

// Obfuscated low-rights blobs are reversible by anyone who can read them, so
// they may hold configuration but never a secret (passwords, passcodes,
// credentials belong to the user-bound protection of DataEncrypter). Every
// caller that stores such a blob is listed here with what it stores; a new
// caller fails this test until it has been looked at and added.
namespace {

namespace fs = std::filesystem;

// Source file -> number of obfuscated-blob writes in it, with what they hold.
const std::map<std::string, int> kReviewedCallers = {
    {"utilities/utilitiesdll/OrdanUtilitiesPreConfiguration.cpp", 1},  // common configuration file
    {"utilities/configuration/XMLConfigFileManager.cpp", 1},           // configuration file cache
    {"utilities/configuration/DefaultsConfigurationManager.cpp", 1},   // common configuration file
    {"utilities/configuration/CommonConfigurationDataManager.cpp", 1}, // configuration defaults file
    {"utilities/configuration/AccountIDSourceManager.cpp", 1},         // list of account IDs, no passcodes
    {"utilities/configuration/CustomMediaTypesSourceManager.cpp", 1},  // custom media type names
};

const char* const kWriters[] = {"SetEncryptedLowRightsDataValues(", "SetEncryptedLowRightsDataValuesToFile("};

int CountWrites(const std::string& text) {
  int count = 0;
  for (const char* pszWriter : kWriters) {
    for (size_t pos = text.find(pszWriter); pos != std::string::npos; pos = text.find(pszWriter, pos + 1)) {
      // Declarations and definitions name the class or a return type first.
      const size_t lineStart = text.rfind('\n', pos) + 1;
      const std::string before = text.substr(lineStart, pos - lineStart);
      if (before.find("LowRightsStorage::") != std::string::npos || before.find("bool ") != std::string::npos) continue;
      ++count;
    }
  }
  return count;
}

TEST(ObfuscatedBlobCallers, OnlyReviewedCallersStoreObfuscatedBlobs) {
  const fs::path root(ordantest::SourceDir());
  std::map<std::string, int> found;
  for (const char* pszFolder : {"utilities", "environment", "datamodel", "constraintengine", "platform"}) {
    if (!fs::exists(root / pszFolder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / pszFolder)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || path.extension() != ".cpp") continue;
      if (path.string().find("/tests/") != std::string::npos) continue;
      std::ifstream in(path, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const int writes = CountWrites(text);
      if (writes > 0) found[fs::relative(path, root).generic_string()] = writes;
    }
  }
  // The storage itself forwards between its own forms.
  found.erase("utilities/storage/LowRightsStorage.cpp");
  EXPECT_EQ(found, kReviewedCallers);
}

}  // namespace
