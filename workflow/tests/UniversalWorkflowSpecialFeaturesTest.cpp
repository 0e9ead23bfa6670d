// The workflow module hands the property sheet's special features the
// reader of the administrator's configuration while it is loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AdministratorConfiguration.h"
#include "CXString.h"
#include "ConfiguredSettings.h"
#include "FeatureId.h"
#include "NarrowText.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "WorkflowTestSupport.h"

namespace {

using workflowtest::WorkflowBindingTest;

// Loads the workflow module into a test process and calls the reader it installs, checking what
// comes back for one configuration file after another. SetUp puts the module under the test root's
// C: drive, creates the configuration folder and adds a printer, all of which the test needs
// before it loads the module. Each round then rewrites the configuration file and calls the same
// reader pointer, so a change on disk has to show without reloading the module. The pointer is
// good only until FreeLibrary, so every call through it comes before that.
class UniversalWorkflowSpecialFeaturesTest : public WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_strModule = m_oRoot.Root() + "/drive_c/flow/flowplug.dll";
    std::filesystem::create_directories(m_oRoot.Root() + "/drive_c/flow");
    std::filesystem::copy_file(TestProgramFolder() + "/flowplug.dll", m_strModule,
                               std::filesystem::copy_options::overwrite_existing);
    m_strFolder = m_oRoot.Root() + "/repository";
    ASSERT_TRUE(ordantest::MakeAdministratorConfigurationFolder(m_strFolder));
    m_hPrinter = ordantest::AddTestPrinter(u"Floor3-Special");
    ASSERT_NE(m_hPrinter, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when an assertion ends SetUp early, and the handle is then still null.
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    WorkflowBindingTest::TearDown();
  }
  // No feature: an empty configuration.
  void Configure(const char* pszFeature, const char* pszValue) {
    if (pszFeature == nullptr) {
      std::ofstream(m_strFolder + "/CommonConfiguration.xml") << "<ConfigurationPolicy/>";
      return;
    }
    // The temporary stream truncates the old file and closes at the end of the statement, so the
    // reader finds a complete file. Both texts go in unescaped and must be valid inside an XML
    // attribute. The model name has to match the one passed to the reader.
    std::ofstream(m_strFolder + "/CommonConfiguration.xml")
        << "<ConfigurationPolicy><Feature Name=\"" << pszFeature << "\"><Model Name=\"Ordan C500\"><Setting Name=\""
        << pszValue << "\" Behavior=\"Default\"/></Model></Feature></ConfigurationPolicy>";
  }
  // The reader installed now (left in place).
  static ConfiguredSettings::Reader Installed() {
    // setReader hands back the previous reader, so looking means swapping in null and putting the
    // old one back; for that moment none is installed.
    const ConfiguredSettings::Reader kpfn = ConfiguredSettings::setReader(nullptr);
    ConfiguredSettings::setReader(kpfn);
    return kpfn;
  }

  std::string m_strModule;
  std::string m_strFolder;
  HANDLE m_hPrinter = nullptr;
};

TEST_F(UniversalWorkflowSpecialFeaturesTest, TheLoadedModuleReadsTheConfiguredFeaturesAndWithdrawsTheReaderAtUnload) {
  ASSERT_EQ(Installed(), nullptr) << "no reader before the module is loaded";
  HMODULE hModule = LoadLibraryExW(u"C:\\flow\\flowplug.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(hModule, nullptr) << GetLastError();
  const ConfiguredSettings::Reader kpfn = Installed();
  ASSERT_NE(kpfn, nullptr);

  // fAny tells whether the file configures anything, not whether it was understood: NoSuchKeyword
  // answers true with an empty list, and only the empty policy answers false.
  struct Case {
    const char* pszFeature;
    const char* pszValue;
    bool fAny;
    std::vector<std::string> vFeatures;  // with their kinds
  } const kaCases[] = {
      {"SecurePrintJobType", "Enabled", true,
       {"kvnd-device-configure-job-type-secure-print 2", "kvnd-device-configure-job-type-list 2"}},
      {"JobIdentification", "Unknown", true, {"job-sheets 1", "kvnd-job-identification 1"}},
      {"NoSuchKeyword", "x", true, {}},
      {nullptr, nullptr, false, {}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszFeature != nullptr ? k.pszFeature : "empty");
    Configure(k.pszFeature, k.pszValue);
    std::vector<UIConfiguredSetting> v;
    EXPECT_EQ(kpfn(CXString(u"Ordan C500"), CXString(u"Floor3-Special"), 1, CXString(), m_hPrinter, v), k.fAny);
    std::vector<std::string> vFeatures;
    // Name and kind become one text, such as "job-sheets 1", so the comparison covers both, and
    // the order too.
    for (const UIConfiguredSetting& kr : v)
      vFeatures.push_back(ordantest::Narrow(FeatureId(kr.eFeature).GetUniqueName().GetLpcwstr()) + " " +
                          std::to_string(kr.iKind));
    EXPECT_EQ(vFeatures, k.vFeatures);
  }
  // A configured code reaches the property sheet with its text.
  Configure("AccountingCodesUserID", "alice");
  std::vector<UIConfiguredSetting> vCode;
  ASSERT_TRUE(kpfn(CXString(u"Ordan C500"), CXString(u"Floor3-Special"), 3, CXString(), m_hPrinter, vCode));
  // Stops here on any other count, since the lines below index the first element.
  ASSERT_EQ(vCode.size(), 1u);
  EXPECT_EQ(vCode[0].iKind, 2);
  EXPECT_EQ(static_cast<int>(vCode[0].eFeature), 244);
  EXPECT_EQ(vCode[0].iValueKind, 5);
  EXPECT_EQ(std::u16string(vCode[0].csStringValue.GetLpcwstr()), u"alice");

  ASSERT_TRUE(FreeLibrary(hModule));
  EXPECT_EQ(Installed(), nullptr) << "the unloaded module's reader is withdrawn";
}

}  // namespace
