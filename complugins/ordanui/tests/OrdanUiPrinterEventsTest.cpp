// The UI plug-in's printer events, driver upgrades and default DEVMODE
// publishing: what each event code does to the queue, the cache refresh of
// a queue without driver data handled as an initialise once, the removal
// keys by event, a forced install through the handler, and which default
// (global or per user) a published DEVMODE becomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CoreDriverDevmode.h"
#include "FreshPlatformRoot.h"
#include "HKeyRegistry.h"
#include "Identity.h"
#include "OrdanUI.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "Registry.h"
#include "RegistryKey.h"
#include "RegistryKeyMarkers.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestText.h"
#include "User.h"
#include "XDevmode.h"

using ordantest::Str;

namespace {

using registrymarks::CreateKey;
using registrymarks::KeyExists;

class OrdanUiPrinterEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("uiprinterevents", u"tester", true));
    m_poUi = new OrdanUI();
  }
  void TearDown() override {
    EXPECT_EQ(m_poUi->Release(), 0u);
    for (HANDLE h : m_vhPrinters) ClosePrinter(h);
    m_oRoot.Leave();
  }

  // A queue of a driver whose files are an INI file naming the driver as a
  // model and the utilities library (which the handle test looks for).
  HANDLE AddPrinter(const std::u16string& krstrPrinter) {
    const std::u16string kstrDriver = u"Ordan Events";
    std::filesystem::create_directories(m_oRoot.Root() + "/drive_c/D");
    std::ofstream(m_oRoot.Root() + "/drive_c/D/events.ini")
        << "[Defs]\r\nxffDef=one\r\n[ModelNames]\r\nxModelName1=Ordan Events\r\n[ModelIds]\r\nxModelId1=EV\r\n"
           "xModelVersion1=2\r\n";
    const std::u16string kstrFiles = u"C:\\D\\events.ini" + std::u16string(1, u'\0') + u"C:\\D\\libtoolbase.so" +
                                     std::u16string(2, u'\0');
    EXPECT_TRUE(ordantest::AddTestPrinterDriver(kstrDriver, u"C:\\D\\core.dll", kstrFiles));
    HANDLE h = ordantest::AddTestPrinter(krstrPrinter.c_str(), u"LPT1:", kstrDriver.c_str());
    EXPECT_NE(h, nullptr);
    if (h != nullptr) m_vhPrinters.push_back(h);
    return h;
  }
  static std::u16string ReadText(HANDLE h, const char16_t* pszName) {
    DWORD dwType = 0, cbNeeded = 0;
    if (GetPrinterDataExW(h, u"PrinterDriverData", pszName, &dwType, nullptr, 0, &cbNeeded) == ERROR_FILE_NOT_FOUND)
      return u"<none>";
    std::vector<BYTE> v(cbNeeded, 0);
    GetPrinterDataExW(h, u"PrinterDriverData", pszName, &dwType, v.data(), cbNeeded, &cbNeeded);
    std::u16string str;
    for (size_t i = 0; i + 1 < v.size(); i += 2) str.push_back(char16_t(v[i] | (v[i + 1] << 8)));
    while (!str.empty() && str.back() == 0) str.pop_back();
    return str;
  }
  static std::u16string ReadMirrored(HANDLE h, const char16_t* pszName) {
    DWORD dwType = 0, cbNeeded = 0;
    std::vector<BYTE> v(512, 0);
    if (Printer::GetPrinterDataExMandatoryWrapper(h, u"PrinterDriverData", pszName, &dwType, v.data(),
                                                  DWORD(v.size()), &cbNeeded) != ERROR_SUCCESS)
      return u"<none>";
    std::u16string str;
    for (size_t i = 0; i + 1 < cbNeeded; i += 2) str.push_back(char16_t(v[i] | (v[i + 1] << 8)));
    while (!str.empty() && str.back() == 0) str.pop_back();
    return str;
  }
  static ByteBuffer DefaultDevmode(HANDLE h) {
    try {
      return Printer::GetRawSystemDefaultDevmode(h);
    } catch (const std::exception&) {
      return ByteBuffer();
    }
  }
  static void RunAsUser() { plat::Identity::SetProcess(plat::Identity::Account(u"tester", false)); }
  static void RunAsAdmin() { plat::Identity::SetProcess(plat::Identity::Account(u"tester", true)); }

  ordantest::FreshPlatformRoot m_oRoot;
  std::vector<HANDLE> m_vhPrinters;
  OrdanUI* m_poUi = nullptr;
};

}  // namespace

TEST_F(OrdanUiPrinterEventsTest, UpgradeOfAnUnknownLevelOrWithoutRecordFailsAndTouchesNothing) {
  const HANDLE h = AddPrinter(u"Upgrade Queue");
  ASSERT_NE(h, nullptr);
  std::u16string strName = u"Upgrade Queue";
  DRIVER_UPGRADE_INFO_1W oInfo{};
  oInfo.pPrinterName = strName.data();
  struct Case {
    DWORD dwLevel;
    BYTE* pInfo;
  } const kCases[] = {{3, reinterpret_cast<BYTE*>(&oInfo)}, {1, nullptr}, {2, nullptr}};
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.dwLevel);
    EXPECT_EQ(m_poUi->UpgradePrinter(krCase.dwLevel, krCase.pInfo), E_FAIL);
    EXPECT_EQ(ReadText(h, u"xInstallCompleted"), u"<none>");
  }
}

TEST_F(OrdanUiPrinterEventsTest, UnhandledCodesOnlyLogAndAnswerSuccess) {
  const HANDLE h = AddPrinter(u"Quiet Queue");
  ASSERT_NE(h, nullptr);
  std::u16string strName = u"Quiet Queue";
  for (const INT kiEvent : {0, 7, 8, 10502, 10503}) {
    SCOPED_TRACE(kiEvent);
    EXPECT_EQ(m_poUi->PrinterEvent(strName.data(), kiEvent, 0, 0), S_OK);
    EXPECT_EQ(ReadText(h, u"xInstallCompleted"), u"<none>");
    EXPECT_EQ(ReadText(h, u"xModelId"), u"<none>");
  }
  EXPECT_EQ(m_poUi->PrinterEvent(nullptr, 3, 0, 0), S_OK) << "a missing name is reported, not failed";
  EXPECT_EQ(m_poUi->m_oWorkflowWrapper.m_iLockCount.load(), 0) << "the claim went with every call";
}

TEST_F(OrdanUiPrinterEventsTest, InitializeAndUpgradeCopyTheIniDataAndForcedInstallBuildsNoDevmode) {
  struct Case {
    INT iEvent;
    const char16_t* pszModelId;
  } const kCases[] = {{3, u"EV"}, {10500, u"EV"}, {10501, u"<none>"}};
  int iQueue = 0;
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.iEvent);
    std::u16string strName = u"Install Queue " + std::u16string(1, char16_t(u'A' + iQueue++));
    const HANDLE h = AddPrinter(strName);
    ASSERT_NE(h, nullptr);
    const ByteBuffer kbufBefore = DefaultDevmode(h);
    if (krCase.iEvent == 10500) {
      DRIVER_UPGRADE_INFO_2W oInfo{};
      oInfo.pPrinterName = strName.data();
      EXPECT_EQ(m_poUi->UpgradePrinter(2, reinterpret_cast<BYTE*>(&oInfo)), S_OK);
    } else if (krCase.iEvent == 10501) {
      m_poUi->PrinterEventInitalizeDeleteAndPrinterUpgradeHandler(strName.c_str(), krCase.iEvent);
    } else {
      EXPECT_EQ(m_poUi->PrinterEvent(strName.data(), krCase.iEvent, 0, 0), S_OK);
    }
    RunAsAdmin();
    // Without a workflow plug-in the queue stays at the end of phase 1.
    EXPECT_EQ(ReadText(h, u"xInstallCompleted"), u"Phase1Done");
    EXPECT_EQ(ReadText(h, u"xModelId"), krCase.pszModelId);
    EXPECT_TRUE(DefaultDevmode(h) == kbufBefore);
  }
}

TEST_F(OrdanUiPrinterEventsTest, CacheRefreshWithoutServerDriverDataIsAnInitializeOnce) {
  const HANDLE h = AddPrinter(u"Samba Queue");
  ASSERT_NE(h, nullptr);
  std::u16string strName = u"Samba Queue";
  EXPECT_EQ(m_poUi->PrinterEvent(strName.data(), 5, 0, 0), S_OK);
  // Handled as an initialise, whose writes go to the mirror from now on.
  ASSERT_TRUE(Printer::IsPrinterDataMirrored(Printer::GetRegPathForMirroredPrinterData(h)));
  EXPECT_EQ(ReadMirrored(h, u"xInstallCompleted"), u"Phase1Done");
  EXPECT_EQ(ReadMirrored(h, u"xModelId"), u"EV");
  // The next refresh of the mirrored queue is skipped.
  PrintDriver::SetInstallationState(h, INSTALLSTATE_PHASE1_STARTED);
  EXPECT_EQ(m_poUi->PrinterEvent(strName.data(), 5, 0, 0), S_OK);
  EXPECT_EQ(ReadMirrored(h, u"xInstallCompleted"), u"Phase1Started");
  EXPECT_EQ(m_poUi->m_oWorkflowWrapper.m_iLockCount.load(), 0);
}

TEST_F(OrdanUiPrinterEventsTest, CacheRefreshWithServerDriverDataIsNoInitialize) {
  const HANDLE h = AddPrinter(u"Served Queue");
  ASSERT_NE(h, nullptr);
  DWORD dwSize = 4;
  ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"FeatureKeywordSize", REG_DWORD,
                              reinterpret_cast<LPBYTE>(&dwSize), sizeof(dwSize)),
            DWORD(ERROR_SUCCESS));
  std::u16string strName = u"Served Queue";
  RunAsUser();
  EXPECT_EQ(m_poUi->PrinterEvent(strName.data(), 5, 0, 0), S_OK);
  RunAsAdmin();
  EXPECT_EQ(ReadText(h, u"xInstallCompleted"), u"<none>") << "a refresh records no install phase";
  EXPECT_EQ(ReadText(h, u"xModelId"), u"<none>");
}

TEST_F(OrdanUiPrinterEventsTest, RemovingAConnectionKeepsTheMachineKeyRemovingAQueueDropsBoth) {
  const CXString csKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(u"Gone Printer"), nullptr);
  struct Case {
    INT iEvent;
    bool fMachineKeyGone;
  } const kCases[] = {{2, false}, {10, false}, {4, true}, {6, true}};
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.iEvent);
    for (_HKEYREGISTRY_ eRoot : {Hkey_Current_User_Printer_Driver_V5, Hkey_Local_Machine_Printer_Driver_V5})
      CreateKey(eRoot, csKey + u"\\Settings");
    std::u16string strName = u"Gone Printer";
    EXPECT_EQ(m_poUi->PrinterEvent(strName.data(), krCase.iEvent, 0, 0), S_OK);
    EXPECT_FALSE(KeyExists(Hkey_Current_User_Printer_Driver_V5, csKey));
    EXPECT_EQ(KeyExists(Hkey_Local_Machine_Printer_Driver_V5, csKey), !krCase.fMachineKeyGone);
  }
}

TEST_F(OrdanUiPrinterEventsTest, DriverEventAnswersSuccess) {
  for (const DWORD kdwEvent : {1u, 2u, 3u}) EXPECT_EQ(m_poUi->DriverEvent(kdwEvent, 1, nullptr, 0), S_OK);
}

TEST_F(OrdanUiPrinterEventsTest, PublishedDevmodeBecomesTheGlobalOrThePerUserDefaultByEvent) {
  const HANDLE h = AddPrinter(u"Publish Queue");
  ASSERT_NE(h, nullptr);
  const CXString kcsName(u"Publish Queue");
  struct Case {
    INT iEvent;
    bool fGlobal, fPerUser, fIcmItem;
  } const kCases[] = {
      {3, true, false, true}, {10500, true, false, false}, {1, false, true, false},
      {9, false, true, false}, {5, false, false, false},   {10501, false, false, false},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.iEvent);
    const ByteBuffer kbufGlobalBefore = DefaultDevmode(h);
    CoreDriverDevmode oDevmode(CoreDriverKind::Gpd, 572, WORD(XDevmode::kdwOemDevmodeSize));
    XDevmode::ClearOemDevmode(reinterpret_cast<OEMDEV*>(oDevmode.CorePart() + 572));
    oDevmode.Get()->dmICMMethod = 3;
    oDevmode.Get()->dmCopies = SHORT(10 + krCase.iEvent % 50);
    m_poUi->PublishDevmode(kcsName, oDevmode.Get(), krCase.iEvent);

    const ByteBuffer kbufGlobal = DefaultDevmode(h);
    if (krCase.fGlobal) {
      ASSERT_GE(kbufGlobal.size(), sizeof(DEVMODEW));
      auto* pGlobal = reinterpret_cast<DEVMODEW*>(const_cast<BYTE*>(kbufGlobal.data()));
      EXPECT_EQ(pGlobal->dmCopies, oDevmode.Get()->dmCopies);
      XDevmode oXDm;
      oXDm.Initialize(pGlobal);
      LONG lIcm = 0;
      EXPECT_EQ(oXDm.GetLongItem(19, lIcm), krCase.fIcmItem);
      if (krCase.fIcmItem) {
        EXPECT_EQ(lIcm, 3);
      }
    } else {
      EXPECT_TRUE(kbufGlobal == kbufGlobalBefore);
    }
    DWORD cbNeeded = 0;
    GetPrinterW(h, 9, nullptr, 0, &cbNeeded);
    std::vector<uint64_t> vInfo((cbNeeded + 7) / 8 + 1);
    const DEVMODEW* kpUser = nullptr;
    if (cbNeeded != 0 && GetPrinterW(h, 9, reinterpret_cast<LPBYTE>(vInfo.data()), cbNeeded, &cbNeeded))
      kpUser = reinterpret_cast<const PRINTER_INFO_9W*>(vInfo.data())->pDevMode;
    if (krCase.fPerUser) {
      ASSERT_NE(kpUser, nullptr);
      EXPECT_EQ(kpUser->dmCopies, oDevmode.Get()->dmCopies);
    } else if (kpUser != nullptr) {
      EXPECT_NE(kpUser->dmCopies, oDevmode.Get()->dmCopies);
    }
  }
  m_poUi->PublishDevmode(kcsName, nullptr, 3);  // nothing to publish
}

TEST_F(OrdanUiPrinterEventsTest, ConnectionWhoseDefaultHasNoPrivatePartGetsNoPerUserDefault) {
  struct Case {
    const char16_t* pszPrinter;
    bool fDefault;
  } const kCases[] = {{u"Bare Connection", true}, {u"Empty Connection", false}};
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(ordantest::Narrow(std::u16string(krCase.pszPrinter)));
    const HANDLE h = AddPrinter(krCase.pszPrinter);
    ASSERT_NE(h, nullptr);
    if (krCase.fDefault) {
      DEVMODEW oBare{};
      oBare.dmSize = sizeof(DEVMODEW);
      oBare.dmCopies = 5;
      PRINTER_INFO_8W oInfo{&oBare};
      ASSERT_TRUE(SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&oInfo), 0));
    }
    std::u16string strName = krCase.pszPrinter;
    for (const INT kiEvent : {1, 9}) EXPECT_EQ(m_poUi->PrinterEvent(strName.data(), kiEvent, 0, 0), S_OK);
    DWORD cbNeeded = 0;
    GetPrinterW(h, 9, nullptr, 0, &cbNeeded);
    std::vector<uint64_t> vInfo((cbNeeded + 7) / 8 + 1);
    ASSERT_TRUE(GetPrinterW(h, 9, reinterpret_cast<LPBYTE>(vInfo.data()), cbNeeded, &cbNeeded));
    EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_9W*>(vInfo.data())->pDevMode, nullptr);
    EXPECT_EQ(ReadText(h, u"xInstallCompleted"), u"<none>") << "a connection records no install phase";
  }
}

TEST_F(OrdanUiPrinterEventsTest, InitializeSelectsTheDriversOwnPrintProcessorWhenInstalled) {
  struct Case {
    const char16_t* pszPrinter;
    const char16_t* pszPrintProc;  // "xPrintProc"; none when null
    bool fInstalled;
    const char16_t* pszAfter;
  } const kCases[] = {
      // The machine's processors only grow: the one missing comes first.
      {u"Processor Missing", u"yes", false, u"winprint"},
      {u"Own Processor", u"yes", true, u"OrdanV5Print"},
      {u"No Own Processor", nullptr, true, u"winprint"},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(ordantest::Narrow(std::u16string(krCase.pszPrinter)));
    if (krCase.fInstalled) {
      std::u16string strProcessor = u"OrdanV5Print", strPath = u"C:\\Windows\\ordanv5print.dll";
      ASSERT_TRUE(AddPrintProcessorW(nullptr, nullptr, strPath.data(), strProcessor.data()));
    }
    const HANDLE h = AddPrinter(krCase.pszPrinter);
    ASSERT_NE(h, nullptr);
    if (krCase.pszPrintProc != nullptr) {
      std::u16string str = std::u16string(krCase.pszPrintProc) + u'\0';
      SetPrinterDataExW(h, u"PrinterDriverData", u"xPrintProc", REG_SZ, reinterpret_cast<LPBYTE>(str.data()),
                        DWORD(str.size() * 2));
    }
    std::u16string strName = krCase.pszPrinter;
    EXPECT_EQ(m_poUi->PrinterEvent(strName.data(), 3, 0, 0), S_OK);
    CXString csProcessor;
    ASSERT_TRUE(Printer(h).GetPrintProcessorName(h, csProcessor));
    EXPECT_EQ(Str(csProcessor), krCase.pszAfter);
  }
}
