#pragma once
// A fresh platform root with one printer and a configuration folder set
// machine-wide, for the tests of the configuration managers.
#include <string>
#include <vector>

#include "ConfigDataStruct.h"
#include "ConfigurationTestSupport.h"

namespace configtest {

class ConfigurationManagerTest : public FreshPlatformRoot {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes CommonConfiguration.xml into the folder.
  void WriteConfiguration(const std::string& xml);
  std::string ConfigurationPath() const { return m_folder + "/CommonConfiguration.xml"; }
  // Moves the file's last-write time by the seconds.
  void ShiftConfigurationTime(int iSeconds);
  static void SetCacheExpiration(DWORD dwMinutes);
  static void SetShowParseErrors(bool fShow);

  // True when xmllint is there to judge documents.
  static bool HaveXmllint();
  // xmllint's exit status for the text (written to a file of the root),
  // checked against the configuration file's schema when fSchema.
  int Xmllint(const std::string& text, bool fSchema);

  static const char kQueue[];
  static const char kModel[];
  std::string m_folder;
  HANDLE m_hPrinter = nullptr;
};

std::string DescribeRecords(const std::vector<ConfigDataStruct>& kvRecords);

}  // namespace configtest
