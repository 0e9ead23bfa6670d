#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "PrintDriver.h"
#include "OrdanUtilities.h"
#include "PlatformVersion.h"
#include "PrintExecutionData.h"
#include "Printer.h"
#include "Registry.h"
#include "SpoolerSeamTest.h"

namespace {

using spooltest::Lines;
using spooltest::Str;

// The capability cache lives for the process: every printer here gets a
// driver name of its own.
int g_iDriver = 0;

class PrintDriverCapabilityTest : public spooltest::SpoolerSeamTest {
 protected:
  HANDLE Add(const std::u16string& driverPath, const std::u16string& configFile = u"C:\\D\\unidrvui.dll",
             const std::u16string& namePart = u"", const std::u16string& dependent = u"") {
    m_driver = u"Capability Driver " + std::u16string(1, char16_t(u'A' + g_iDriver % 26)) +
               std::u16string(1, char16_t(u'A' + g_iDriver / 26)) + namePart;
    ++g_iDriver;
    std::u16string driver = m_driver, path = driverPath, config = configFile, data = u"C:\\D\\PABCD1234.gpd";
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = driver.data();
    info.pDriverPath = path.data();
    info.pConfigFile = config.data();
    info.pDataFile = data.data();
    std::u16string files = dependent;
    if (!files.empty()) info.pDependentFiles = files.data();
    EXPECT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    PRINTER_INFO_2W printer{};
    std::u16string n = u"Printer of " + m_driver, p = u"LPT1:";
    printer.pPrinterName = n.data();
    printer.pDriverName = driver.data();
    printer.pPortName = p.data();
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
    EXPECT_NE(h, nullptr);
    m_handles.push_back(h);
    return h;
  }
  static void SetText(HANDLE h, const char16_t* value, const std::u16string& text) {
    const std::u16string units = text + u'\0';
    ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", value, REG_SZ, (LPBYTE)units.data(), DWORD(units.size() * 2)),
              0u);
  }
  bool Cached(ULONGLONG& rullWord) const {
    return PrintDriver::m_CapabilityCaches.CheckCacheEntry(CXString(m_driver.c_str()), rullWord);
  }
  std::u16string m_driver;
};

}  // namespace

TEST_F(PrintDriverCapabilityTest, BaseDriverFromStoredCapsOrDriverFiles) {
  const struct {
    const char16_t* driverPath;
    const char16_t* configFile;
    const char16_t* namePart;
    ULONGLONG stored;
    ULONGLONG base;   // request 15
    ULONGLONG whole;  // the detector's full result
  } cases[] = {
      {u"C:\\D\\unidrv.dll", u"C:\\D\\unidrvui.dll", u"", 0, 0x1, 0x1},
      {u"C:\\D\\PSCRIPT5.DLL", u"C:\\D\\ps5ui.dll", u"", 0, 0x2, 0x202},
      {u"C:\\D\\mxdwdrv.dll", u"C:\\D\\ps5ui.dll", u" pdf", 0, 0x4, 0x80024},
      {u"C:\\D\\mxdwdrv.dll", u"C:\\D\\unidrvui.dll", u"", 0, 0x8, 0x428},
      {u"C:\\D\\other.dll", u"C:\\D\\unidrvui.dll", u"", 0, 0, 0},
      // A stored word is used as it is, whatever the files say.
      {u"C:\\D\\pscript5.dll", u"C:\\D\\ps5ui.dll", u"", 0x40000009ull, 0x9, 0x40000009ull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    HANDLE h = Add(c.driverPath, c.configFile, c.namePart);
    if (c.stored != 0) {
      BYTE abStored[8];
      for (int i = 0; i < 8; ++i) abStored[i] = BYTE(c.stored >> (8 * i));
      ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abStored, 8), 0u);
    }
    PrintDriver oDriver;
    EXPECT_EQ(oDriver.GetDriverCapability(h, DRVCAP_BASE_DRIVER_MASK), c.base);
    EXPECT_EQ(oDriver.GetCapabilityWord(), c.whole);
    ULONGLONG ullCached = 0;
    EXPECT_TRUE(Cached(ullCached));
    EXPECT_EQ(ullCached, c.whole);
  }
  // An XPS driver with another user interface cannot be told.
  HANDLE h = Add(u"C:\\D\\mxdwdrv.dll", u"C:\\D\\custom.dll");
  EXPECT_THROW(PrintDriver().GetDriverCapability(h, DRVCAP_BASE_DRIVER_MASK), ExceptionPrintDriverFailure);
}

TEST_F(PrintDriverCapabilityTest, PersonalityColourInboxAndPrintProcessor) {
  const struct {
    const char16_t* pdl;       // null: not set
    const char16_t* published; // "DsDriver" "printLanguage", null: none
    ULONGLONG expected;
  } cases[] = {
      {u"pclxl postscript", nullptr, 0x200}, {u"HPGL2", nullptr, 0x80}, {u"xraster", nullptr, 0x100},
      {u"XPS", nullptr, 0x400},              {u"pdf", nullptr, 0x80000}, {u"pcl5e", nullptr, 0},
      {nullptr, u"PCLXL", 0x40},             {nullptr, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    GetDebugMessageManager().ClearRecordedLines();
    HANDLE h = Add(u"C:\\D\\unidrv.dll");
    if (c.pdl != nullptr) SetText(h, u"xPDL", c.pdl);
    if (c.published != nullptr) {
      const std::u16string list = std::u16string(c.published) + u'\0' + u'\0';
      SpoolerSeamPublishPrintLanguages(m_driver.c_str(), list.data(), DWORD(list.size()));
    }
    PrintDriver oDriver;
    EXPECT_EQ(oDriver.GetDriverCapability(h, DRVCAP_PDL_MASK), c.expected);
    EXPECT_EQ(Lines(u"Failed to identify PDL!"), c.expected == 0 ? 1u : 0u);
  }

  HANDLE h = Add(u"C:\\D\\unidrv.dll");
  SetText(h, u"xColor", u"Color");
  SetText(h, u"xPrintProc", u"Yes");
  {
    PrintDriver oDriver;
    // A colour request alone stores nothing.
    EXPECT_EQ(oDriver.GetDriverCapability(h, DRVCAP_COLOR_MODE_MASK), DRVCAP_COLOR);
    ULONGLONG ullCached = 0;
    EXPECT_FALSE(Cached(ullCached));
    // The next stored request carries the colour bit along; an empty inbox
    // text means not inbox.
    EXPECT_EQ(oDriver.GetDriverCapability(h, DRVCAP_INBOX_MODE_MASK), DRVCAP_NOT_INBOX);
    EXPECT_EQ(Lines(u"failed reading inbox flag from PrinterDriverData"), 1u);
    ASSERT_TRUE(Cached(ullCached));
    EXPECT_EQ(ullCached, DRVCAP_COLOR | DRVCAP_NOT_INBOX);
    EXPECT_EQ(oDriver.GetPrintProcessorInstalledFromHandle(h), DRVCAP_PRINT_PROCESSOR);
  }
  // A second object answers from the cache without reading printer data.
  {
    SpoolerSeamReset();
    PrintDriver oDriver;
    EXPECT_EQ(oDriver.GetDriverCapability(h, DRVCAP_COLOR_MODE_MASK), DRVCAP_COLOR);
    EXPECT_EQ(SpoolerSeamCallCount("GetPrinterDataExW"), 0u);
    // After a hit the word is the cached one: the print-processor bit is gone.
    EXPECT_EQ(oDriver.GetCapabilityWord() & DRVCAP_PRINT_PROCESSOR_MASK, 0u);
  }
}

TEST_F(PrintDriverCapabilityTest, AGivenDriverNameKeysTheCacheWithoutAnotherDriverRead) {
  HANDLE h = Add(u"C:\\D\\unidrv.dll");
  SetText(h, u"xColor", u"Color");
  ASSERT_EQ(PrintDriver().GetDriverCapability(h, DRVCAP_BASE_DRIVER_MASK), DRVCAP_BASE_UNIDRV);
  SpoolerSeamReset();
  CXString csGiven(m_driver.c_str());
  EXPECT_EQ(PrintDriver().GetDriverCapability(h, DRVCAP_BASE_DRIVER_MASK, csGiven), DRVCAP_BASE_UNIDRV);
  EXPECT_EQ(SpoolerSeamCallCount("GetPrinterDriverW"), 0u);
  // No name given: it is read once and handed back for the next request,
  // which the cached word does not answer.
  PrintDriver oDriver;
  CXString csRead;
  EXPECT_EQ(oDriver.GetDriverCapability(h, DRVCAP_BASE_DRIVER_MASK, csRead), DRVCAP_BASE_UNIDRV);
  EXPECT_EQ(Str(csRead), m_driver);
  EXPECT_EQ(SpoolerSeamCallCount("GetPrinterDriverW"), 1u);
  EXPECT_EQ(oDriver.GetDriverCapability(h, DRVCAP_COLOR_MODE_MASK, csRead), DRVCAP_COLOR);
  EXPECT_EQ(SpoolerSeamCallCount("GetPrinterDriverW"), 1u);
  // A name does not stand for a valid handle.
  EXPECT_THROW(PrintDriver().GetDriverCapability(INVALID_HANDLE_VALUE, DRVCAP_BASE_DRIVER_MASK, csGiven),
               ExceptionPrintDriverFailure);
}

// A handle's colour text is read once while nothing changes it: a colour
// written past the spooler and another account each show at the next ask.
TEST_F(PrintDriverCapabilityTest, KeptColourFollowsTheDataAndTheAccount) {
  HANDLE h = Add(u"C:\\D\\unidrv.dll");
  SetText(h, u"xColor", u"Color");
  ASSERT_EQ(PrintDriver().GetDriverCapability(h, DRVCAP_COLOR_MODE_MASK), DRVCAP_COLOR);
  SpoolerSeamReset();
  EXPECT_EQ(PrintDriver().GetDriverCapability(h, DRVCAP_COLOR_MODE_MASK), DRVCAP_COLOR);
  EXPECT_EQ(SpoolerSeamCallCount("GetPrinterDataExW"), 0u);

  // Another account reads for itself.
  const plat::Identity kSelf = plat::Identity::Current();
  {
    plat::Identity::ThreadScope oOther(plat::Identity(kSelf.UserName(), kSelf.Sid(), !kSelf.IsAdministrator()));
    EXPECT_EQ(PrintDriver().GetDriverCapability(h, DRVCAP_COLOR_MODE_MASK), DRVCAP_COLOR);
    EXPECT_EQ(SpoolerSeamCallCount("GetPrinterDataExW"), 1u);
  }

  // The colour written past the spooler, then through it.
  const std::u16string printer = u"Printer of " + m_driver;
  const std::u16string data =
      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + printer + u"\\PrinterDriverData";
  HKEY hKey = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, data.c_str(), 0, KEY_SET_VALUE, &hKey), 0);
  const std::u16string mono = u"Monochrome";
  ASSERT_EQ(RegSetValueExW(hKey, u"xColor", 0, REG_SZ, reinterpret_cast<const BYTE*>(mono.c_str()),
                           DWORD((mono.size() + 1) * 2)),
            0);
  RegCloseKey(hKey);
  EXPECT_EQ(PrintDriver().GetDriverCapability(h, DRVCAP_COLOR_MODE_MASK), DRVCAP_MONOCHROME);
  SetText(h, u"xColor", u"Color");
  EXPECT_EQ(PrintDriver().GetDriverCapability(h, DRVCAP_COLOR_MODE_MASK), DRVCAP_COLOR);
  // A printer of its own has its own colour.
  HANDLE hSecond = Add(u"C:\\D\\unidrv.dll");
  SetText(hSecond, u"xColor", u"Monochrome");
  EXPECT_EQ(PrintDriver().GetDriverCapability(hSecond, DRVCAP_COLOR_MODE_MASK), DRVCAP_MONOCHROME);
}

TEST_F(PrintDriverCapabilityTest, InvalidHandlesFailEvenWhenTheBitsAreKnown) {
  HANDLE h = Add(u"C:\\D\\unidrv.dll");
  PrintDriver oDriver;
  ASSERT_EQ(oDriver.GetDriverCapability(h, DRVCAP_BASE_DRIVER_MASK), DRVCAP_BASE_UNIDRV);
  for (HANDLE hBad : {INVALID_HANDLE_VALUE, HANDLE(nullptr)}) {
    try {
      oDriver.GetDriverCapability(hBad, DRVCAP_BASE_DRIVER_MASK);
      ADD_FAILURE() << "no exception";
    } catch (const ExceptionPrintDriverFailure& e) {
      EXPECT_EQ(Str(e.GetExceptionMesage()),
                u"PrintDriver::GetDriverInfo(HANDLE hPrinter, PrintDriverInfoType eType): Invalid Printer Handle");
    }
  }
}

TEST_F(PrintDriverCapabilityTest, InstallationStatesAreWrittenAndRead) {
  HANDLE h = Add(u"C:\\D\\unidrv.dll");
  const struct {
    const char16_t* text;
    unsigned short state;
  } reads[] = {{u"Phase2ADone", 8}, {u"not yet", 1}, {u"No", 1},          {u"phase2cdone", 32},
               {u"YES", 32},        {u"", 1},        {u"whatever", 1},    {u"Phase1Started", 2}};
  for (const auto& c : reads) {
    SCOPED_TRACE(Str(CXString(c.text)).size());
    SetText(h, u"xInstallCompleted", c.text);
    EXPECT_EQ(PrintDriver().GetInstallationStateFromHandle(h), c.state);
  }
  const struct {
    unsigned short state;
    const char16_t* written;
    size_t reports;
  } writes[] = {{1, u"No", 0}, {4, u"Phase1Done", 0}, {16, u"Phase2BDone", 0}, {32, u"yes", 0}, {3, u"No", 1}};
  for (const auto& c : writes) {
    SCOPED_TRACE(c.state);
    GetDebugMessageManager().ClearRecordedLines();
    PrintDriver::SetInstallationState(h, c.state);
    EXPECT_EQ(Str(PrintDriver::GetDeviceFeatureValueString(h, u"xInstallCompleted")), c.written);
    EXPECT_EQ(Lines(u"PrintDriver::SetInstallationState(): Illegal state argument: 3"), c.reports);
  }
}

// The state is read once per handle while nothing changes it; a write to the
// printer's data past the spooler, or the printer's deletion, shows at once.
TEST_F(PrintDriverCapabilityTest, InstallationStateFollowsEveryChangeOfThePrinter) {
  HANDLE h = Add(u"C:\\D\\unidrv.dll");
  SetText(h, u"xInstallCompleted", u"Phase1Done");
  ASSERT_EQ(PrintDriver().GetInstallationStateFromHandle(h), INSTALLSTATE_PHASE1_DONE);
  std::u16string name = u"Printer of " + m_driver;
  const std::u16string data = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + name + u"\\PrinterDriverData";
  HKEY hKey = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, data.c_str(), 0, KEY_SET_VALUE, &hKey), 0);
  const std::u16string text = u"yes";
  ASSERT_EQ(RegSetValueExW(hKey, u"xInstallCompleted", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           DWORD((text.size() + 1) * 2)),
            0);
  RegCloseKey(hKey);
  EXPECT_EQ(PrintDriver().GetInstallationStateFromHandle(h), INSTALLSTATE_COMPLETED);
  HANDLE hOther = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &hOther, nullptr));
  EXPECT_EQ(PrintDriver().GetInstallationStateFromHandle(hOther), INSTALLSTATE_COMPLETED);
  ASSERT_TRUE(DeletePrinter(h));
  EXPECT_EQ(PrintDriver().GetInstallationStateFromHandle(hOther), INSTALLSTATE_NONE);
  ClosePrinter(hOther);
}

// A Point and Print connection's state is kept on this computer, in the
// machine hive (an application's user object is reported, and the text still
// goes there), and is not what the state is read from.
TEST_F(PrintDriverCapabilityTest, ConnectionStatesAreKeptInTheMachineHive) {
  ASSERT_TRUE(AddPrinterConnectionW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2")));
  Printer oConnection(u"\\\\print-1\\Floor 2", false);
  ASSERT_TRUE(oConnection.IsValidHandle());
  const HANDLE h = oConnection.GetPrinterHandle(false);
  const CXString csKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(u"\\\\print-1\\Floor 2"), h);
  const std::u16string path = u"Software\\Ordan\\PrinterDriver\\V5.0\\" + Str(csKey);
  const struct {
    int context;
    unsigned short state;
    const char16_t* text;
    size_t reports;
  } cases[] = {{PRINT_EXECUTION_CONTEXT_SPOOLER_SERVICE, INSTALLSTATE_PHASE2A_DONE, u"Phase2ADone", 0},
               {PRINT_EXECUTION_CONTEXT_APPLICATION, INSTALLSTATE_PHASE1_DONE, u"Phase1Done", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.context);
    GetDebugMessageManager().ClearRecordedLines();
    plat::SetPrintExecutionDataForTesting(c.context, 0);
    PrintDriver::SetInstallationState(h, c.state);
    plat::ResetPrintExecutionDataForTesting();
    EXPECT_EQ(Lines(u"called for Ordan HKLM."), 1u);
    EXPECT_EQ(Lines(u"The user object was not created using a key that points to HKLM"), c.reports);
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &hKey), 0);
    WCHAR szText[32] = {};
    DWORD cb = sizeof(szText);
    EXPECT_EQ(RegQueryValueExW(hKey, u"xInstallCompleted", nullptr, nullptr, reinterpret_cast<LPBYTE>(szText), &cb), 0);
    RegCloseKey(hKey);
    EXPECT_EQ(std::u16string(szText), c.text);
  }
  // Read back, a connection asks whether the product CAB was extracted.
  EXPECT_EQ(PrintDriver().GetInstallationStateFromHandle(h), INSTALLSTATE_NONE);
}

TEST_F(PrintDriverCapabilityTest, WcsNeedsAColourDriverWithTheWcsModuleAmongItsFiles) {
  const struct {
    const char16_t* colour;
    std::u16string dependent;
    DWORD major;
    bool supported;
  } cases[] = {
      {u"color", spooltest::Multi({u"C:\\D\\a.dll", u"C:\\D\\TINDALE01.DLL"}), 6, true},
      {u"color", spooltest::Multi({u"tindale01.dll"}), 6, false},
      {u"monochrome", spooltest::Multi({u"C:\\D\\tindale01.dll"}), 6, false},
      {u"color", spooltest::Multi({u"C:\\D\\tindale01.dll"}), 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    HANDLE h = Add(u"C:\\D\\unidrv.dll", u"C:\\D\\unidrvui.dll", u"", c.dependent);
    SetText(h, u"xColor", c.colour);
    SetText(h, u"xPDL", u"pclxl");
    plat::PlatformVersion oVersion;
    oVersion.dwCompatMajor = c.major;
    oVersion.dwCompatMinor = c.major == 6 ? 2 : 1;
    plat::SetPlatformVersionForTesting(oVersion);
    EXPECT_EQ(PrintDriver().IsWcsSupported(h), c.supported);
    plat::ResetPlatformVersionForTesting();
  }
}
