// An application's DocumentPropertiesW on a printer of the maker's driver:
// the spooler hands it to the core UI driver, which loads dlgplug from the
// driver's files by full path and lets it size, default and merge the
// private part. A driver the core driver does not serve keeps the spooler's
// own answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CodeModules.h"
#include "CoreDriverDocumentProperties.h"
#include "CoreDriverModules.h"
#include "CoreDriverHelper.h"
#include "FreshPlatformRoot.h"
#include "PlatformVersion.h"
#include "PrintDriver.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestProcess.h"
#include "TestText.h"
#include "UiPluginTestSetup.h"
#include "XDevmode.h"

namespace {

class OrdanUiDocumentPropertiesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("uidocprops", u"app-user", true));
    uiplugintest::CopyPluginTo(m_oRoot.Root() + "/drive_c/drivers/ordan");
    // No manager thread keeps the module past the calls.
    ASSERT_TRUE(uiplugintest::DisableOwnerThread());
  }
  void TearDown() override {
    plat::ResetLocaleInfoForTesting();
    for (HANDLE h : m_vhPrinters) ClosePrinter(h);
    m_oRoot.Leave();
  }
  // A queue of a driver with that configuration file and dlgplug among its
  // files.
  HANDLE AddPrinter(const std::u16string& krstrPrinter, const std::u16string& krstrConfig) {
    const std::u16string kstrDriver = u"Driver of " + krstrPrinter,
                         kstrFiles = u"C:\\drivers\\ordan\\unidrv.dll" + std::u16string(1, u'\0') +
                                     u"C:\\drivers\\ordan\\DLGPLUG.DLL" + std::u16string(2, u'\0');
    EXPECT_TRUE(ordantest::AddTestPrinterDriver(kstrDriver, u"C:\\drivers\\ordan\\unidrv.dll", kstrFiles,
                                                u"C:\\drivers\\ordan\\" + krstrConfig,
                                                std::u16string(u"C:\\drivers\\ordan\\") + uiplugintest::kszDriverDataFile));
    HANDLE h = ordantest::AddTestPrinter(krstrPrinter.c_str(), u"LPT1:", kstrDriver.c_str());
    EXPECT_NE(h, nullptr);
    if (h != nullptr) {
      m_vhPrinters.push_back(h);
      PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
    }
    return h;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::vector<HANDLE> m_vhPrinters;
};

constexpr LONG klServedSize = LONG(sizeof(DEVMODEW) + kcbCoreDriverCorePart + XDevmode::kdwOemDevmodeSize);

}  // namespace

TEST_F(OrdanUiDocumentPropertiesTest, CoreDriverSizesAndDefaultsThroughThePlugin) {
  for (const char16_t* pszConfig : {u"unidrvui.dll", u"PS5UI.DLL"}) {
    std::u16string strName = std::u16string(u"App ") + pszConfig;
    const HANDLE h = AddPrinter(strName, pszConfig);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), nullptr, nullptr, 0), klServedSize);
    std::vector<BYTE> vOut(size_t(klServedSize), 0xCC);
    auto* pOut = reinterpret_cast<DEVMODEW*>(vOut.data());
    EXPECT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), pOut, nullptr, DM_OUT_BUFFER), 1);
    EXPECT_EQ(pOut->dmSize, sizeof(DEVMODEW));
    EXPECT_EQ(pOut->dmDriverExtra, kcbCoreDriverCorePart + XDevmode::kdwOemDevmodeSize);
    EXPECT_EQ(std::u16string(pOut->dmDeviceName), strName.substr(0, CCHDEVICENAME - 1));
    EXPECT_NE(XDevmode::GetOemDevmodeFromDevmode(pOut), nullptr) << "the plug-in's part with its header";
    EXPECT_EQ(pOut->dmCopies, 1);
    // Prompting needs a user interface the core driver does not show here.
    EXPECT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), pOut, nullptr, DM_OUT_BUFFER | DM_IN_PROMPT), -1);
    EXPECT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), nullptr, nullptr, DM_OUT_BUFFER), -1);
  }
}

// A printer without a default DEVMODE gets the paper of the user's country
// from the plug-in's default: Letter for the codes 0-2, 50-59 and 500-599,
// A4 elsewhere.
TEST_F(OrdanUiDocumentPropertiesTest, TheDefaultDevmodeHasThePaperOfTheUsersCountry) {
  std::u16string strName = u"Locale Queue";
  const HANDLE h = AddPrinter(strName, u"unidrvui.dll");
  ASSERT_NE(h, nullptr);
  struct Case {
    const char16_t* pszCountry;
    SHORT sPaper, sLength, sWidth;
    const char16_t* pszForm;
  } const kCases[] = {{u"1", 1, 2794, 2159, u"Letter"},
                      {u"52", 1, 2794, 2159, u"Letter"},
                      {u"507", 1, 2794, 2159, u"Letter"},
                      {u"44", 9, 2970, 2100, u"A4"},
                      {u"49", 9, 2970, 2100, u"A4"}};
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(std::string(krCase.pszCountry, krCase.pszCountry + std::char_traits<char16_t>::length(krCase.pszCountry)));
    plat::SetLocaleInfoForTesting(LOCALE_ICOUNTRY, krCase.pszCountry);
    std::vector<BYTE> vOut(size_t(klServedSize), 0);
    auto* pOut = reinterpret_cast<DEVMODEW*>(vOut.data());
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), pOut, nullptr, DM_OUT_BUFFER), 1);
    EXPECT_EQ(pOut->dmPaperSize, krCase.sPaper);
    EXPECT_EQ(pOut->dmPaperLength, krCase.sLength);
    EXPECT_EQ(pOut->dmPaperWidth, krCase.sWidth);
    EXPECT_EQ(std::u16string(pOut->dmFormName), krCase.pszForm);
    EXPECT_NE(pOut->dmFields & DM_PAPERSIZE, 0u);
  }
}

TEST_F(OrdanUiDocumentPropertiesTest, ApplicationsSettingsAreMergedOverTheDefaults) {
  std::u16string strName = u"Merge Queue";
  const HANDLE h = AddPrinter(strName, u"unidrvui.dll");
  ASSERT_NE(h, nullptr);
  std::vector<BYTE> vDevmode(size_t(klServedSize), 0);
  auto* pDm = reinterpret_cast<DEVMODEW*>(vDevmode.data());
  ASSERT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), pDm, nullptr, DM_OUT_BUFFER), 1);
  struct Case {
    SHORT sCopies, sOrientation;
    bool fSameBuffer;
  } const kCases[] = {{3, 2, true}, {2, 1, false}};
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.sCopies);
    pDm->dmCopies = krCase.sCopies;
    pDm->dmOrientation = krCase.sOrientation;
    std::vector<BYTE> vOut(vDevmode.size(), 0);
    DEVMODEW* pOut = krCase.fSameBuffer ? pDm : reinterpret_cast<DEVMODEW*>(vOut.data());
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), pOut, pDm, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
    EXPECT_EQ(pOut->dmCopies, krCase.sCopies);
    EXPECT_EQ(pOut->dmOrientation, krCase.sOrientation);
    EXPECT_EQ(pOut->dmDriverExtra, kcbCoreDriverCorePart + XDevmode::kdwOemDevmodeSize);
    EXPECT_NE(XDevmode::GetOemDevmodeFromDevmode(pOut), nullptr);
  }
}

// A job's roads to the plug-in (the DEVMODE's size and merge, the device's
// capabilities) share one load of its module; a plug-in installed anew
// since is the one the next call loads.
TEST_F(OrdanUiDocumentPropertiesTest, TheRoadsOfAJobLoadThePluginOnceAndANewFileAnew) {
  std::u16string strName = u"Loads Queue";
  const HANDLE h = AddPrinter(strName, u"unidrvui.dll");
  ASSERT_NE(h, nullptr);
  const unsigned kcBefore = CoreDriverKeptPluginModuleLoadsForTesting();
  DeviceCapabilitiesW(strName.c_str(), nullptr, DC_COPIES, nullptr, nullptr);
  EXPECT_EQ(CoreDriverKeptPluginModuleLoadsForTesting(), kcBefore + 1) << "the capabilities' load kept";
  std::vector<BYTE> vDevmode(size_t(klServedSize), 0);
  auto* pDm = reinterpret_cast<DEVMODEW*>(vDevmode.data());
  EXPECT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), nullptr, nullptr, 0), klServedSize);
  ASSERT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), pDm, nullptr, DM_OUT_BUFFER), 1);
  ASSERT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), pDm, pDm, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
  EXPECT_EQ(CoreDriverKeptPluginModuleLoadsForTesting(), kcBefore + 1);
  const std::string kstrInstalled = m_oRoot.Root() + "/drive_c/drivers/ordan/dlgplug.dll";
  ASSERT_TRUE(plat::CopyModuleIntoPlace(ordantest::TestProgramFolder() + "/dlgplug.dll", kstrInstalled));
  ASSERT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), pDm, pDm, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
  EXPECT_EQ(CoreDriverKeptPluginModuleLoadsForTesting(), kcBefore + 2) << "the file put in place";
  EXPECT_NE(XDevmode::GetOemDevmodeFromDevmode(pDm), nullptr);
  // Every object of the calls went with its call: the module leaves with
  // the process's reference.
  CoreDriverReleaseKeptPluginModules();
  EXPECT_EQ(GetModuleHandleW(u"C:\\drivers\\ordan\\dlgplug.dll"), nullptr);
  EXPECT_FALSE(ordantest::IsFileMapped(kstrInstalled));
}

TEST_F(OrdanUiDocumentPropertiesTest, DriverTheCoreDriverDoesNotServeKeepsTheSpoolersAnswer) {
  std::u16string strName = u"Other Queue";
  const HANDLE h = AddPrinter(strName, u"otherui.dll");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), nullptr, nullptr, 0), LONG(sizeof(DEVMODEW)));
  BOOL fServed = TRUE;
  EXPECT_EQ(CoreDriverDocumentProperties(h, strName.data(), nullptr, nullptr, 0, &fServed), -1);
  EXPECT_FALSE(fServed);
}

namespace {

// What the core helper held when a sheet was about to run.
struct SheetsHelperSeen {
  int cSeen = 0;
  bool fDocument = false;
  std::string strOrientation;  // GetOption without a DEVMODE: the sheet's
  std::string strPagesPerSheet;
};
SheetsHelperSeen g_oSheetsHelperSeen;

void SeeSheetsHelper(CoreDriverHelper& roHelper, bool fDocument) {
  SheetsHelperSeen& ro = g_oSheetsHelperSeen;
  ++ro.cSeen;
  ro.fDocument = fDocument;
  for (const char* pszFeature : {"Orientation", "%Orientation"}) {
    PCSTR pszOption = nullptr;
    if (SUCCEEDED(roHelper.GetOption(nullptr, 0, pszFeature, &pszOption)) && pszOption != nullptr)
      ro.strOrientation = pszOption;
  }
  ro.strPagesPerSheet = roHelper.SelectedOption("%PagePerSheet");
}

}  // namespace

// The core helper the plug-in holds while its sheets run offers the core
// driver's features (the GPD or the PostScript list) for the printing
// preferences and for the printer properties alike, and a call without a
// DEVMODE reads the sheet's: the printer properties' is the printer's
// current default (here landscape).
TEST_F(OrdanUiDocumentPropertiesTest, TheSheetsCoreHelperOffersTheDriversFeaturesOverTheSheetsDevmode) {
  struct Case {
    const char16_t* pszConfig;
    bool fDocument;
    const char* pszOrientation;
  } const kCases[] = {{u"unidrvui.dll", true, "PORTRAIT"},
                      {u"unidrvui.dll", false, "LANDSCAPE_CC90"},
                      {u"PS5UI.DLL", true, "Portrait"},
                      {u"PS5UI.DLL", false, "Landscape"}};
  CoreDriverSetSheetsHelperObserverForTesting(SeeSheetsHelper);
  int i = 0;
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::Message() << ordantest::Narrow(k.pszConfig) << (k.fDocument ? " document" : " printer"));
    std::u16string strName = u"Helper Queue " + std::u16string(1, char16_t(u'A' + i++));
    const HANDLE h = AddPrinter(strName, k.pszConfig);
    ASSERT_NE(h, nullptr);
    // The user's default: landscape.
    std::vector<BYTE> vDefault(size_t(klServedSize), 0);
    auto* pDefault = reinterpret_cast<DEVMODEW*>(vDefault.data());
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, strName.data(), pDefault, nullptr, DM_OUT_BUFFER), 1);
    g_oSheetsHelperSeen = SheetsHelperSeen{};
    if (k.fDocument) {
      DocumentPropertiesW(nullptr, h, strName.data(), pDefault, nullptr, DM_OUT_BUFFER | DM_IN_PROMPT);
    } else {
      pDefault->dmOrientation = DMORIENT_LANDSCAPE;
      pDefault->dmFields |= DM_ORIENTATION;
      PRINTER_INFO_9W oInfo{pDefault};
      ASSERT_TRUE(SetPrinterW(h, 9, reinterpret_cast<LPBYTE>(&oInfo), 0));
      PrinterPropertiesW(nullptr, h);
    }
    EXPECT_EQ(g_oSheetsHelperSeen.cSeen, 1);
    EXPECT_EQ(g_oSheetsHelperSeen.fDocument, k.fDocument);
    EXPECT_EQ(g_oSheetsHelperSeen.strOrientation, k.pszOrientation);
    EXPECT_EQ(g_oSheetsHelperSeen.strPagesPerSheet, "1");
  }
  CoreDriverSetSheetsHelperObserverForTesting(nullptr);
}
