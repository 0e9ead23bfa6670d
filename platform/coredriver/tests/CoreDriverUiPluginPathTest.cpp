// The sheets' path loads the UI plug-in the print path loads: the one the
// driver's plug-in file names, whatever modules lie among its files.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CoreDriverDocumentProperties.h"
#include "CoreDriverGdiPrinter.h"

namespace {

using namespace std::string_literals;

struct UiPluginCase {
  const char* pszName;
  const char* pszIni;  // null: the driver has no plug-in file
  std::u16string strExpected;
  bool fManyFiles = false;  // a file list longer than most drivers' answers
};

void PrintTo(const UiPluginCase& krCase, std::ostream* pOut) { *pOut << krCase.pszName; }

class CoreDriverUiPluginPathTest : public coredrivergdi::PrinterFixture,
                                   public ::testing::WithParamInterface<UiPluginCase> {};

TEST_P(CoreDriverUiPluginPathTest, IsTheOneThePluginFileNames) {
  // The driver carries the maker's UI plug-in among its files either way.
  std::u16string strFiles = u"C:\\drv\\dlgplug.dll\0C:\\drv\\inkpath.dll\0"s;
  for (int i = 0; GetParam().fManyFiles && i < 80; ++i) {
    const std::string kstrNumber = std::to_string(i);
    strFiles += u"C:\\drv\\support\\a-support-file-with-a-long-name-" +
                std::u16string(kstrNumber.begin(), kstrNumber.end()) + u".dat" + std::u16string(1, u'\0');
  }
  AddPrinter(GetParam().pszIni, u"FILE:", strFiles);
  EXPECT_EQ(CoreDriverUiPluginPath(m_hPrinter), GetParam().strExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, CoreDriverUiPluginPathTest,
    ::testing::Values(
        UiPluginCase{"beside_the_file", "[OEMFiles]\r\nOEMConfigFile1=dlgplug.dll\r\n",
                     u"C:\\drv\\dlgplug.dll"},
        UiPluginCase{"another_name",
                     "[OEMFiles]\r\nOEMConfigFile1=otherui.dll\r\nOEMDriverFile1=inkpath.dll\r\n",
                     u"C:\\drv\\otherui.dll"},
        UiPluginCase{"full_path", "[OEMFiles]\r\nOEMConfigFile1=C:\\ui\\dlgplug.dll\r\n",
                     u"C:\\ui\\dlgplug.dll"},
        UiPluginCase{"rendering_plugin_only", "[OEMFiles]\r\nOEMDriverFile1=inkpath.dll\r\n", u""},
        UiPluginCase{"no_plugin_file", nullptr, u""},
        UiPluginCase{"many_files", "[OEMFiles]\r\nOEMConfigFile1=dlgplug.dll\r\n", u"C:\\drv\\dlgplug.dll",
                     true}),
    [](const ::testing::TestParamInfo<UiPluginCase>& krInfo) { return std::string(krInfo.param.pszName); });

}  // namespace
