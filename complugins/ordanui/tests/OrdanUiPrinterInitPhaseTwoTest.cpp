// Phase 2 of printer initialisation with the real workflow plug-in bound
// for a printer of the sample product: the queue's default DEVMODE is built
// through the model (regenerated through DocumentPropertiesW, which the
// core driver answers through dlgplug), marked as built by the install,
// published as the global default, and the installation ends at "yes".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DataModelIds.h"
#include "UiPluginTestSetup.h"
#include "AdministratorConfiguration.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "PersistentAttributes.h"
#include "RegistryKey.h"
#include "ByteBuffer.h"
#include "OrdanPtProviderTestSupport.h"
#include "MSDeviceCapabilities.h"
#include "OrdanUI.h"
#include "OrdanUiExports.h"
#include "RecordedReports.h"
#include "SavedSettingsMgr.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "PlatformComputerName.h"
#include "PlatformPath.h"
#include "PlatformSystemInfo.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "Registry.h"
#include "RegistryMonitor.h"
#include "SampleProductData.h"
#include "SourceTree.h"
#include "SpoolerFaultSeam.h"
#include "Spooler.h"
#include "TestText.h"
#include "XDevmode.h"

namespace {

class OrdanUiPrinterInitPhaseTwoTest : public ptprovidertest::OrdanPtProviderTest {
 protected:
  // The queues' driver names the UI plug-in in the plug-in file beside this.
  const std::u16string kstrDataFile = std::u16string(u"C:\\D\\") + uiplugintest::kszDriverDataFile;
  void SetUp() override {
    OrdanPtProviderTest::SetUp();
    std::filesystem::copy_file(TestProgramFolder() + "/flowplug.dll", m_oRoot.Root() + "/drive_c/flow/flowplug.dll",
                               std::filesystem::copy_options::overwrite_existing);
    uiplugintest::CopyPluginTo(m_oRoot.Root() + "/drive_c/D");
  }
  // The sample "xps" queue served by the plug-in, with the product package
  // installed, in the given installation state and, when asked, the sample
  // DEVMODE as its global default; null when a step fails.
  HANDLE AddSampleQueue(DWORD dwInstallationState, bool fDefaultDevmode) {
    const HANDLE h = AddProviderPrinter(u"xps", true, {u"C:\\D\\dlgplug.dll"}, kstrDataFile);
    if (h == nullptr || !sampleproduct::SetIdentity(h, u"xps") ||
        !sampleproduct::InstallPackage(h, ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture")) {
      ADD_FAILURE() << "the sample queue could not be made";
      return nullptr;
    }
    PrintDriver::SetInstallationState(h, dwInstallationState);
    if (fDefaultDevmode) {
      CoreDriverDevmode oDefault = ptprovidertest::DevmodeWithPrivatePart();
      PRINTER_INFO_8W oInfo8{oDefault.Get()};
      if (!SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&oInfo8), 0)) {
        ADD_FAILURE() << "the sample queue took no default DEVMODE";
        return nullptr;
      }
    }
    return h;
  }
  static std::u16string ClassesDefault(const char16_t* pszKey) {
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, pszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return u"<none>";
    char16_t sz[256] = {};
    DWORD cb = sizeof sz, dwType = 0;
    const LONG klStatus = RegQueryValueExW(hKey, nullptr, nullptr, &dwType, reinterpret_cast<BYTE*>(sz), &cb);
    RegCloseKey(hKey);
    return klStatus == ERROR_SUCCESS ? std::u16string(sz) : u"<no value>";
  }
  static std::u16string State(HANDLE h) {
    DWORD dwType = 0, cbNeeded = 0;
    std::vector<BYTE> v(256, 0);
    if (GetPrinterDataExW(h, u"PrinterDriverData", u"xInstallCompleted", &dwType, v.data(), DWORD(v.size()),
                          &cbNeeded) != ERROR_SUCCESS)
      return u"<none>";
    std::u16string str;
    for (size_t i = 0; i + 1 < cbNeeded; i += 2) str.push_back(char16_t(v[i] | (v[i + 1] << 8)));
    while (!str.empty() && str.back() == 0) str.pop_back();
    return str;
  }
};

}  // namespace

TEST_F(OrdanUiPrinterInitPhaseTwoTest, InitializeAndUpgradeEndAtYesWithTheInstallsDevmodePublished) {
  // The keep-loader library is in the system folder only.
  WCHAR szSystem[MAX_PATH] = {}, szDrivers[MAX_PATH] = {};
  ASSERT_NE(GetSystemDirectoryW(szSystem, MAX_PATH), 0u);
  DWORD cbNeeded = 0;
  ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(szDrivers), sizeof(szDrivers),
                                         &cbNeeded));
  const std::u16string kstrSystemCopy = std::u16string(szSystem) + u"\\keeploader.dll";
  const std::u16string kstrDriverCopy = std::u16string(szDrivers) + u"\\keeploader.dll";
  const std::filesystem::path kSystemCopy(plat::ToHostPath(kstrSystemCopy.c_str()));
  std::filesystem::create_directories(kSystemCopy.parent_path());
  std::ofstream(kSystemCopy) << "loader";
  const std::filesystem::path kDriverCopy(plat::ToHostPath(kstrDriverCopy.c_str()));
  for (const INT kiEvent : {10500, 3}) {
    SCOPED_TRACE(kiEvent);
    const HANDLE h = AddProviderPrinter(u"xps", true, {u"C:\\D\\dlgplug.dll"}, kstrDataFile);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(sampleproduct::SetIdentity(h, u"xps"));
    ASSERT_TRUE(
        sampleproduct::InstallPackage(h, ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture"));
    PrintDriver::SetInstallationState(h, INSTALLSTATE_PHASE1_DONE);
    Printer oPrinter(h);
    const CXString kcsName = oPrinter.GetPrinterName();
    OrdanUI* poUi = new OrdanUI();
    poUi->m_oWorkflowWrapper.m_iLockCount = 1;
    poUi->PrinterEvent_Phase2Initialization(kcsName, oPrinter, kiEvent);
    poUi->m_oWorkflowWrapper.m_iLockCount = 0;
    EXPECT_EQ(poUi->Release(), 0u);

    EXPECT_EQ(State(h), u"yes");
    ByteBuffer bufDefault = Printer::GetRawSystemDefaultDevmode(h);
    ASSERT_GE(bufDefault.size(), sizeof(DEVMODEW));
    auto* pDefault = reinterpret_cast<DEVMODEW*>(bufDefault.data());
    ASSERT_NE(XDevmode::GetOemDevmodeFromDevmode(pDefault), nullptr) << "the default carries the private part";
    XDevmode oXDm;
    oXDm.Initialize(pDefault);
    LONG lBuiltByInstall = 0;
    EXPECT_TRUE(oXDm.GetLongItem(25, lBuiltByInstall));
    EXPECT_EQ(lBuiltByInstall, 1);
    LONG lIcm = 0;
    EXPECT_EQ(oXDm.GetLongItem(19, lIcm), kiEvent == 3) << "an initialise keeps the ICM method";
    EXPECT_EQ(std::filesystem::exists(kDriverCopy), kiEvent == 3) << "an initialise copies the keep-loader";
    // The LAN fax feature's printer-event work ran: an initialise associates
    // the phone book's files, an upgrade does not.
    EXPECT_EQ(ClassesDefault(u".qbk2"), kiEvent == 3 ? u"OrdanPhoneBookV2.Document" : u"<none>");
  }
}

namespace {

// The installation states written, in order, as a registry monitor sees them.
void CollectInstallationStates(void* pvContext, const platreg::RegistryWriteRecord& krRecord) {
  if (krRecord.valueName != u"xInstallCompleted" || krRecord.status != ERROR_SUCCESS) return;
  std::u16string str;
  for (size_t i = 0; i + 1 < krRecord.data.size(); i += 2)
    str.push_back(char16_t(krRecord.data[i] | (krRecord.data[i + 1] << 8)));
  while (!str.empty() && str.back() == 0) str.pop_back();
  static_cast<std::vector<std::u16string>*>(pvContext)->push_back(str);
}

}  // namespace

TEST_F(OrdanUiPrinterInitPhaseTwoTest, InitializeEventRunsBothPhasesToYes) {
  const HANDLE h = AddProviderPrinter(
      u"xps", true, {u"C:\\D\\dlgplug.dll", u"C:\\D\\libtoolbase.so", u"C:\\D\\sample.ini"}, kstrDataFile);
  ASSERT_NE(h, nullptr);
  // The driver's INI file maps the driver's name to the sample model, so
  // that phase 1 runs to its end.
  CXString csDriver;
  ASSERT_TRUE(Printer(h).GetPrintDriverName(csDriver));
  std::ofstream(m_oRoot.Root() + "/drive_c/D/sample.ini")
      << "[Defs]\r\n[ModelNames]\r\nxModelName1=" << ordantest::Narrow(ordantest::Str(csDriver))
      << "\r\n[ModelIds]\r\nxModelId1=" << ordantest::Narrow(sampleproduct::kszModel) << "\r\n";
  ASSERT_TRUE(sampleproduct::SetIdentity(h, u"xps"));
  ASSERT_TRUE(sampleproduct::InstallPackage(h, ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture"));
  PrintDriver::SetInstallationState(h, INSTALLSTATE_NONE);
  std::u16string strName = ordantest::Str(Printer(h).GetPrinterName());
  std::vector<std::u16string> vStates;
  platreg::SetRegistryWriteWatcher(&CollectInstallationStates, &vStates);
  OrdanUI* poUi = new OrdanUI();
  EXPECT_EQ(poUi->PrinterEvent(strName.data(), 3, 0, 0), S_OK);
  platreg::SetRegistryWriteWatcher(nullptr, nullptr);
  EXPECT_EQ(poUi->m_oWorkflowWrapper.m_iLockCount.load(), 0);
  EXPECT_EQ(poUi->Release(), 0u);
  EXPECT_EQ(State(h), u"yes");
  // Every state on the way, in order.
  const std::vector<std::u16string> kvExpected = {u"Phase1Started", u"Phase1Done", u"Phase2ADone", u"Phase2BDone",
                                                  u"yes"};
  EXPECT_EQ(vStates, kvExpected);
  ByteBuffer bufDefault = Printer::GetRawSystemDefaultDevmode(h);
  ASSERT_GE(bufDefault.size(), sizeof(DEVMODEW));
  XDevmode oXDm;
  oXDm.Initialize(reinterpret_cast<DEVMODEW*>(bufDefault.data()));
  LONG lBuiltByInstall = 0;
  EXPECT_TRUE(oXDm.GetLongItem(25, lBuiltByInstall));
}

namespace {

// A driver whose DEVMODE claims far more private bytes than it hands over.
LONG AnswerWithOverlongDevmode(void*, HANDLE, LPWSTR, DEVMODEW* pOut, DEVMODEW*, DWORD fMode) {
  if (fMode == 0) return LONG(sizeof(DEVMODEW));
  DEVMODEW oDm{};
  oDm.dmSize = sizeof(DEVMODEW);
  oDm.dmDriverExtra = 60000;
  std::memcpy(pOut, &oDm, sizeof(oDm));
  return 1;
}

}  // namespace

TEST_F(OrdanUiPrinterInitPhaseTwoTest, RegeneratedDevmodeClaimingMoreThanItHoldsIsNotUsed) {
  const HANDLE h = AddProviderPrinter(u"xps", true, {u"C:\\D\\dlgplug.dll"}, kstrDataFile);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(sampleproduct::SetIdentity(h, u"xps"));
  ASSERT_TRUE(sampleproduct::InstallPackage(h, ordantest::SourceDir() + "/environment/tests/data/ProductDataFixture"));
  PrintDriver::SetInstallationState(h, INSTALLSTATE_PHASE1_DONE);
  Printer oPrinter(h);
  const CXString kcsName = oPrinter.GetPrinterName();
  SpoolerSeamSetDriverDocumentPropertiesAnswer(kcsName.GetLpcwstr(), AnswerWithOverlongDevmode, nullptr);
  OrdanUI* poUi = new OrdanUI();
  poUi->m_oWorkflowWrapper.m_iLockCount = 1;
  poUi->PrinterEvent_Phase2Initialization(kcsName, oPrinter, 3);
  poUi->m_oWorkflowWrapper.m_iLockCount = 0;
  EXPECT_EQ(poUi->Release(), 0u);
  SpoolerSeamSetDriverDocumentPropertiesAnswer(kcsName.GetLpcwstr(), nullptr, nullptr);
  EXPECT_EQ(State(h), u"Phase1Done") << "no default DEVMODE, no later phase";
}

// A connection builds its model through the data-source preparation with
// the saved settings applied; the print-time export builds one whose saved
// settings apply neither the application nor the XML defaults again.
TEST_F(OrdanUiPrinterInitPhaseTwoTest, AConnectionPreparesItsModelWithSavedSettingsAndThePrintTimeExportBypassesThem) {
  const HANDLE h = AddSampleQueue(INSTALLSTATE_COMPLETED, true);
  ASSERT_NE(h, nullptr);
  Printer oPrinter(h);
  const CXString kcsName = oPrinter.GetPrinterName();
  struct Road {
    const char* pszName;
    bool fBypassed;
  } const kRoads[] = {{"connection", false}, {"print-time export", true}};
  for (const Road& krRoad : kRoads) {
    SCOPED_TRACE(krRoad.pszName);
    recordedreports::ClearReports();
    OrdanUI* poUi = nullptr;
    std::unique_ptr<WorkflowObjectWithReusableDataModel> apoExported;
    WorkflowObjectWithReusableDataModel* poWorkflow = nullptr;
    if (!krRoad.fBypassed) {
      poUi = new OrdanUI();
      poUi->m_oWorkflowWrapper.m_iLockCount = 1;
      poUi->PrinterEvent_Phase2Initialization(kcsName, oPrinter, 1);
      poWorkflow = &poUi->m_oWorkflowWrapper;
    } else {
      CoreDriverDevmode oJob = ptprovidertest::DevmodeWithPrivatePart();
      apoExported.reset(OrdanUiInstantiateDataModelAndValidatePrintTimeDevmode(h, oJob.Get(), nullptr));
      poWorkflow = apoExported.get();
    }
    ASSERT_NE(poWorkflow, nullptr);
    EXPECT_EQ(recordedreports::CountReports(u"We returned from PrepDataSourcesInstantiateDataModelAndUpdateDevmode."),
              1u);
    EXPECT_NE(poWorkflow->GetDataModelManager(), nullptr);
    SavedSettingsMgr* poSaved = poWorkflow->GetSavedSettingsMgr();
    ASSERT_NE(poSaved, nullptr);
    EXPECT_EQ(poSaved->IsXmlPreConfigApplied(), krRoad.fBypassed);
    apoExported.reset();
    if (poUi != nullptr) {
      poUi->m_oWorkflowWrapper.m_iLockCount = 0;
      EXPECT_EQ(poUi->Release(), 0u);
    }
  }
}

// A connection's administrator defaults (the queue's own file in the
// configuration folder) are laid into its model, its devmode is published,
// and its default-settings features are kept as the user's "UserDefaults";
// without defaults (and no XML pre-configuration) nothing is published.
TEST_F(OrdanUiPrinterInitPhaseTwoTest, AConnectionWithAdministratorDefaultsKeepsThemAsTheUsersDefaults) {
  const HANDLE h = AddSampleQueue(INSTALLSTATE_COMPLETED, true);
  ASSERT_NE(h, nullptr);
  Printer oPrinter(h);
  const CXString kcsName = oPrinter.GetPrinterName();
  CXString csKey;
  ASSERT_TRUE(oPrinter.GetPrinterNameInStandardFormForUseAsRegKey(csKey));
  const std::string kstrFolder = m_oRoot.Root() + "/admincfg";
  ASSERT_TRUE(ordantest::MakeAdministratorConfigurationFolder(kstrFolder));
  const auto UserDefaults = [&]() {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    std::unique_ptr<RegistryKey> apoKey;
    LONG lStatus = 0;
    if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, csKey, KEY_READ, lStatus)) return ByteBuffer();
    return apoKey->GetBytesValue(CXString(u"UserDefaults"), ByteBuffer());
  };
  for (const bool kfDefaults : {false, true}) {
    SCOPED_TRACE(kfDefaults ? "with the queue's defaults" : "without defaults");
    if (kfDefaults) {
      // Name space 1 with one setting the model does not hold: imported and reported, nothing thrown.
      AttributeBytesRawList oList;
      oList.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_RESOLUTION), AttributeBytesStringValue(CXString(u"x")));
      AttributeBytesNameSpaces oSpaces;
      oSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
      const ByteBuffer kbufState = PersistentAttributes(oSpaces).GetPersistentAttributesState();
      std::ofstream oFile(kstrFolder + "/" + recordedreports::Narrow(kcsName) + ".que", std::ios::binary);
      oFile.write(reinterpret_cast<const char*>(kbufState.data()), std::streamsize(kbufState.size()));
    }
    recordedreports::ClearReports();
    OrdanUI* poUi = new OrdanUI();
    poUi->m_oWorkflowWrapper.m_iLockCount = 1;
    poUi->PrinterEvent_Phase2Initialization(kcsName, oPrinter, 1);
    poUi->m_oWorkflowWrapper.m_iLockCount = 0;
    EXPECT_EQ(poUi->Release(), 0u);
    const ByteBuffer kbufUser = UserDefaults();
    EXPECT_EQ(kbufUser.empty(), !kfDefaults);
    if (!kbufUser.empty()) {
      const PersistentAttributes koUser(kbufUser, true, nullptr);
      AttributeBytesRawList oDevice;
      koUser.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDevicePropNameSpaceId(), oDevice);
      EXPECT_TRUE(oDevice.IsEmpty()) << "name space 1 alone";
      EXPECT_EQ(recordedreports::CountReports(u"Saving the the UserDefaults settings as"), 1u);
    }
  }
}

// Both branches that build the queue's model (a connection and an
// initialise) refresh the media ready once and store the capability caches
// the model's build left changed (the sample model has no tray list, so
// the media ready itself stays empty).
TEST_F(OrdanUiPrinterInitPhaseTwoTest, ModelBuildingBranchesRefreshTheMediaReadyOnce) {
  struct Branch {
    const char* pszName;
    INT iEvent;
  } const kBranches[] = {{"connection", 1}, {"initialise", 3}};
  for (const Branch& krBranch : kBranches) {
    SCOPED_TRACE(krBranch.pszName);
    const HANDLE h =
        AddSampleQueue(krBranch.iEvent == 1 ? INSTALLSTATE_COMPLETED : INSTALLSTATE_PHASE1_DONE, true);
    ASSERT_NE(h, nullptr);
    Printer oPrinter(h);
    const CXString kcsName = oPrinter.GetPrinterName();
    recordedreports::ClearReports();
    OrdanUI* poUi = new OrdanUI();
    poUi->m_oWorkflowWrapper.m_iLockCount = 1;
    poUi->PrinterEvent_Phase2Initialization(kcsName, oPrinter, krBranch.iEvent);
    MSDeviceCapabilities* poCaps = poUi->m_oWorkflowWrapper.GetMSDeviceCapabilities();
    ASSERT_NE(poCaps, nullptr);
    EXPECT_TRUE(poCaps->IsMediaReadyRefreshed());
    EXPECT_EQ(poCaps->GetChangedGroups(), 0u) << "what changed is stored";
    EXPECT_FALSE(OrdanUI::RefreshMediaReadyAndCapabilityCaches(*poCaps)) << "once per object";
    poUi->m_oWorkflowWrapper.m_iLockCount = 0;
    EXPECT_EQ(poUi->Release(), 0u);
  }
}

// A connection to a queue of this machine's spooler, made with
// AddPrinterConnectionW, reaches the plug-in through the core driver, and
// its branch gets the queue's global default DEVMODE, which the connection
// answers as the server's; a queue without one gives the connection none,
// and the branch stops at it. With the default, the workflow binds through
// the queue's printer data the connection reads, and the administrator's
// defaults for the product are kept as the user's "UserDefaults".
TEST_F(OrdanUiPrinterInitPhaseTwoTest, AConnectionToThisMachinesQueueGetsTheQueuesDefaultDevmode) {
  char16_t szMachine[64] = {};
  DWORD dwSize = 64;
  ASSERT_TRUE(GetComputerNameW(szMachine, &dwSize));
  // The plug-in the core driver loads binds its workflow from its own folder.
  std::filesystem::copy_file(TestProgramFolder() + "/flowplug.dll", m_oRoot.Root() + "/drive_c/D/flowplug.dll",
                             std::filesystem::copy_options::overwrite_existing);
  // The product's family defaults (product id and print language).
  const std::string kstrFolder = m_oRoot.Root() + "/admincfg";
  ASSERT_TRUE(ordantest::MakeAdministratorConfigurationFolder(kstrFolder));
  {
    AttributeBytesRawList oList;
    oList.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_RESOLUTION), AttributeBytesStringValue(CXString(u"x")));
    AttributeBytesNameSpaces oSpaces;
    oSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    const ByteBuffer kbufState = PersistentAttributes(oSpaces).GetPersistentAttributesState();
    std::ofstream oFile(kstrFolder + "/S5K XPS.fam", std::ios::binary);
    oFile.write(reinterpret_cast<const char*>(kbufState.data()), std::streamsize(kbufState.size()));
  }
  const auto UserDefaults = [](const std::u16string& krstrConnection) {
    CXString csKey;
    Printer oConnection(krstrConnection.c_str(), false);
    if (!oConnection.GetPrinterNameInStandardFormForUseAsRegKey(csKey)) return ByteBuffer();
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    std::unique_ptr<RegistryKey> apoKey;
    LONG lStatus = 0;
    if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, csKey, KEY_READ, lStatus)) return ByteBuffer();
    return apoKey->GetBytesValue(CXString(u"UserDefaults"), ByteBuffer());
  };
  for (const bool kfDefault : {true, false}) {
    SCOPED_TRACE(kfDefault ? "the queue has a default DEVMODE" : "the queue has none");
    const HANDLE h = AddSampleQueue(INSTALLSTATE_COMPLETED, kfDefault);
    ASSERT_NE(h, nullptr);
    const CXString kcsQueue = Printer(h).GetPrinterName();
    std::u16string strConnection = u"\\\\" + std::u16string(szMachine) + u"\\" + kcsQueue.GetLpcwstr();
    SpoolerTakeDeliveredPrinterEvents();
    recordedreports::ClearReports();
    ASSERT_TRUE(AddPrinterConnectionW(strConnection.data()));
    EXPECT_EQ(SpoolerTakeDeliveredPrinterEvents(), std::vector<std::u16string>{u"1:" + strConnection});
    // The connection branch ran in the plug-in, and got the queue's default.
    // A branch that builds the model reports more than the recorder keeps:
    // its saved defaults tell that it ran.
    const ByteBuffer kbufUser = UserDefaults(strConnection);
    if (kfDefault) {
      EXPECT_EQ(recordedreports::CountReports(u"Saving the the UserDefaults settings as"), 1u);
      ASSERT_FALSE(kbufUser.empty());
      const PersistentAttributes koUser(kbufUser, true, nullptr);
      AttributeBytesRawList oDevice;
      koUser.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDevicePropNameSpaceId(), oDevice);
      EXPECT_TRUE(oDevice.IsEmpty()) << "name space 1 alone";
    } else {
      EXPECT_EQ(recordedreports::CountReports(u"New Context: INSTANTIATE_DM_TO_SPEED_FIRST_ACCESS_AFTER_INSTALL"),
                1u);
      EXPECT_TRUE(kbufUser.empty());
    }
    EXPECT_EQ(recordedreports::CountReports(u"PRINTER_EVENT_ADD_CONNECTION: Failed to get system default devmode"),
              kfDefault ? 0u : 1u);
    EXPECT_EQ(recordedreports::CountReports(u"System default devmode's dmDriverExtra==0"), 0u);
    EXPECT_TRUE(DeletePrinterConnectionW(strConnection.data()));
    ClosePrinter(h);
  }
}

