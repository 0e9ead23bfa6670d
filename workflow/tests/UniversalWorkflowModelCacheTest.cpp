// The universal workflow over a printer's real model caches: the state and
// the info nuggets it stores with a printer's first model, a later
// workflow's start from that state, the nugget readers, the passcode rules
// against a real model, and the plug-ins' workflow object that keeps one
// model for many requests. The printer has a port and a current model, and
// its low-rights storage is written through the port-monitor broker, as an
// application process does.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DataSourceProvider.h"
#include "DeviceCapabilitiesStandInPrinter.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "IObserver.h"
#include "Identity.h"
#include "ListOfFeaturesRef.h"
#include "LowRightsStorage.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanPortMonitor.h"
#include "PlatformProcess.h"
#include "PortMonitorBroker.h"
#include "Printer.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "SpoolerMonitors.h"
#include "TestIds.h"
#include "ValueId.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "WorkflowTestSupport.h"

namespace universalworkflowmodelcachetest {

namespace DM = DataModelIds;
using ordantest::F;
using ordantest::V;

const SettingIdentifier kMediaType(DataModelIds::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
const SettingIdentifier kMediaColor(DataModelIds::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_COLOR);
// Devices offer their trays in the media collection.
const SettingIdentifier kInputTray(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY);
const SettingIdentifier kAccounting(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DataModelIds::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION);
const SettingIdentifier kSaveName(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO, DataModelIds::FEAT_SAVE_NAME);
const SettingIdentifier kMailboxNumber(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO, DataModelIds::FEAT_SAVE_LOCATION_MAILBOX_NUMBER);
const SettingIdentifier kJobPassword(DataModelIds::FEAT_JOB_PASSWORD);
const SettingIdentifier kSavePassword(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_INFO, DataModelIds::FEAT_SAVE_PASSWORD);

// Each level of a path supported in its parent.
void SupportPath(ICapabilitiesIntegrator& ro, const SettingIdentifier& kroPath) {
  SettingIdentifier oContext;
  for (const auto& krPair : kroPath.GetFeatIndexPairs()) {
    ro.AddSupportedFeatureCapability(oContext, FeatureId(krPair.first), true);
    oContext.PushFeature(krPair.first, krPair.second);
  }
}

// The printer's device capabilities: the media, tray and accounting options
// with their defaults, the save-info limits and the passcode rules. It counts
// its integrations.
class ModelSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ++m_iIntegrations;
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    const std::pair<const SettingIdentifier*, std::vector<DM::tagValueEnum>> kaOptions[] = {
        {&kInputTray, {DataModelIds::VAL_MEDIA_1, DataModelIds::VAL_MEDIA_2}},
        {&kMediaType, {DataModelIds::VAL_MEDIA_TYPE_STATIONERY, DataModelIds::VAL_MEDIA_TYPE_LABELS}},
        {&kMediaColor, {DataModelIds::VAL_MEDIA_COLOR_WHITE, DataModelIds::VAL_MEDIA_COLOR_BLUE}},
        {&kAccounting, {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE, DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK}}};
    for (const auto& [kpoSetting, kveValues] : kaOptions) {
      SupportPath(roCaps, *kpoSetting);
      roCaps.AddOptionsCapability(*kpoSetting, {ValueId(kveValues[0]), ValueId(kveValues[1])}, true);
      ro.GetDefaultSettings().GetOptionFeatureFromContext(*kpoSetting).SetValue(ValueId(kveValues[1]), true, false);
    }
    const struct {
      const SettingIdentifier* kpoSetting;
      int iMin, iMax;
      const char16_t* kpszCharacters;
    } kaLimits[] = {{&kSaveName, 2, 30, nullptr},
                    {&kMailboxNumber, 1, 200, nullptr},
                    {&kJobPassword, 4, 8, u"0123456789"},
                    {&kSavePassword, 5, 16, u"0123456789abc"}};
    for (const auto& krLimit : kaLimits) {
      SupportPath(roCaps, *krLimit.kpoSetting);
      roCaps.AddIntegerRangeCapability(*krLimit.kpoSetting, krLimit.iMin, krLimit.iMax);
      if (krLimit.kpszCharacters != nullptr)
        roCaps.AddSupportedCharactersCapability(*krLimit.kpoSetting, CXString(krLimit.kpszCharacters));
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
  int m_iIntegrations = 0;
};

// The source as the device capabilities, over the printer's real caches.
class CacheProvider : public DataSourceProvider {
 public:
  explicit CacheProvider(ModelSource& roSource) : m_roSource(roSource) {}
  void ProvideDataSources(DataSourceVector& rv) override { rv.emplace_back(DSK_DEVICE_CAPABILITIES, &m_roSource); }

 private:
  ModelSource& m_roSource;
};

ByteBuffer Bytes(const std::string& krText) {
  return ByteBuffer(reinterpret_cast<const BYTE*>(krText.data()), DWORD(krText.size()));
}

class UniversalWorkflowModelCacheTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    // Outside the spooler the printer's low-rights storage (where the data
    // cache lives) is written through the port monitor.
    plat::SetProcessKind(plat::ProcessKind::Application);
    ResetPortMonitor();
    plat::PortMonitorBroker::Install();
    std::filesystem::copy_file(TestProgramFolder() + "/flowplug.dll", m_oRoot.Root() + "/drive_c/flow/flowplug.dll",
                               std::filesystem::copy_options::overwrite_existing);
    m_hPrinter = AddFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
    devcapstest::SetCurrentModel(m_hPrinter, u"Model A");
    PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_COMPLETED);
    // An installed driver names its page-description language.
    static const char16_t kszPdl[] = u"postscript";
    ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)kszPdl, sizeof(kszPdl)),
              DWORD(ERROR_SUCCESS));
    WriteDeviceSettings("config A");
  }
  void TearDown() override {
    Release();
    plat::PortMonitorBroker::ForgetCaller(plat::Identity::Current());
    plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
    ResetPortMonitor();
    WorkflowBindingTest::TearDown();
  }
  static void ResetPortMonitor() {
    OrdanPortMonitor::CleanUp();
    OrdanPortMonitor::m_goOrdanPortMonitorStatus.Set(OrdanPortMonitor::PortMonitor_NoStatus);
    OrdanPortMonitor::goVirtualizedRegistry.Reset();
    // The storage remembers for the process what it found; each test starts afresh.
    LowRightsStorage::m_eRegistryStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
    LowRightsStorage::m_eDiskStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
    LowRightsStorage::m_fPhase1Competed.Reset();
  }
  void WriteDeviceSettings(const std::string& krText) {
    ByteBuffer buf = Bytes(krText);
    ASSERT_EQ(Printer::SetPrinterDataExMandatoryWrapper(m_hPrinter, u"PrinterDriverData", u"OdqDeviceSettings",
                                                        REG_BINARY, buf.getLpbyte(), buf.getDword()),
              0u);
  }
  // A new workflow with a provider of its own (a fresh cache object) over a
  // fresh source, its full model instantiated.
  WorkflowBase& Instantiate() {
    Release();
    m_apoSource = std::make_unique<ModelSource>();
    m_apoProvider = std::make_unique<CacheProvider>(*m_apoSource);
    GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
    EXPECT_NE(m_pWorkflow, nullptr);
    m_pWorkflow->m_pDataSourceProvider = m_apoProvider.get();
    EXPECT_TRUE(m_pWorkflow->InstantiateDatamodel(DM::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN));
    EXPECT_NE(m_pWorkflow->GetDataModelManager(), nullptr);
    return *m_pWorkflow;
  }
  void Release() {
    if (m_pWorkflow != nullptr) ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    m_pWorkflow = nullptr;
    m_apoProvider.reset();
    m_apoSource.reset();
  }
  ByteBuffer StoredState() {
    ByteBuffer buf;
    CacheProvider(*m_apoSource).GetDataModelStateCache(m_hPrinter, buf);
    return buf;
  }
  DM::tagValueEnum DefaultMediaType() {
    ValueId oValue;
    m_pWorkflow->GetDataModelManager()->GetOptionFeature(kMediaType).GetDefaultValue(
        oValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    return oValue.GetValueEnum();
  }

  HANDLE m_hPrinter = nullptr;
  HMODULE m_hModule = nullptr;
  WorkflowBase* m_pWorkflow = nullptr;
  std::unique_ptr<ModelSource> m_apoSource;
  std::unique_ptr<CacheProvider> m_apoProvider;
};

// Each case prepares the printer's caches (on a fresh root), then a workflow
// instantiates the full model: whether its source integrated, whether the
// cached state was refused, and that the printer's stored state is current
// and serves the next workflow without a source.
TEST_F(UniversalWorkflowModelCacheTest, TheCachedStateServesTheNextModelWhileItBelongsToTheConfiguration) {
  struct Case {
    const char* pszName;
    std::function<void()> fnPrepare;
    LONG lValidBefore;
    bool fIntegrates;
    size_t cRefusals;
  };
  const Case kaCases[] = {
      {"first model of the printer", nullptr, -1, true, 0},
      {"second workflow", [this] { Instantiate(); }, 1, false, 0},
      {"device settings changed",
       [this] {
         Instantiate();
         WriteDeviceSettings("config B");
       },
       0, true, 0},
      {"damaged state under the current configuration",
       [this] {
         Instantiate();
         CacheProvider(*m_apoSource).SetDataModelStateCache(m_hPrinter, Bytes("not a model state at all"));
       },
       1, true, 1},
  };
  bool fFirst = true;
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    if (!fFirst) {
      TearDown();
      SetUp();
    }
    fFirst = false;
    if (krCase.fnPrepare) krCase.fnPrepare();
    Release();
    {
      ModelSource oSource;
      EXPECT_EQ(CacheProvider(oSource).IsValidDataModelStateCache(m_hPrinter), krCase.lValidBefore);
    }
    recordedreports::ClearReports();
    Instantiate();
    EXPECT_EQ(m_apoSource->m_iIntegrations, krCase.fIntegrates ? 1 : 0);
    EXPECT_EQ(recordedreports::CountReports(u"does not import"), krCase.cRefusals);
    // The model holds the source's defaults either way.
    EXPECT_EQ(DefaultMediaType(), DataModelIds::VAL_MEDIA_TYPE_LABELS);
    EXPECT_EQ(m_apoProvider->IsValidDataModelStateCache(m_hPrinter), 1);
    EXPECT_FALSE(StoredState().empty());
    EXPECT_NE(StoredState(), Bytes("not a model state at all"));
    ByteBuffer bufNuggets;
    m_apoProvider->GetDataModelInfoNuggetsCache(m_hPrinter, bufNuggets);
    EXPECT_FALSE(bufNuggets.empty());
    Instantiate();
    EXPECT_EQ(m_apoSource->m_iIntegrations, 0) << "the next workflow starts from the state";
    EXPECT_EQ(DefaultMediaType(), DataModelIds::VAL_MEDIA_TYPE_LABELS);
  }
}

// Every whole model of the printer knows the printer by its name, the one
// kvnd-printer-name offers and holds, whether it is built from the sources
// or from the stored state: the about box, the per-printer stores and the
// status monitor's launch read it there.
TEST_F(UniversalWorkflowModelCacheTest, EveryModelOfThePrinterNamesThePrinter) {
  const SettingIdentifier koName(DM::FEAT_KVND_PRINTER_NAME);
  for (const char* pszFrom : {"the sources", "the stored state"}) {
    SCOPED_TRACE(pszFrom);
    Instantiate();
    DataModelManager& roModel = *m_pWorkflow->GetDataModelManager();
    ASSERT_TRUE(roModel.IsFeatureSupported(koName, true));
    EXPECT_EQ(recordedreports::Str(roModel.GetOptionFeature(koName).GetValue().GetDisplayString()), u"Printer A");
    OdqUniquePtr<const OptionCapability> apoOffered = roModel.GetOptionFeature(koName).GetOptionCapabilities();
    ASSERT_NE(apoOffered.get(), nullptr);
    EXPECT_EQ(apoOffered->GetNumberOfValues(), 1);
  }
  EXPECT_EQ(m_apoSource->m_iIntegrations, 0) << "the second model came from the state";
}

// The items stored with the first model, read back through the three
// readers by a workflow without a model.
TEST_F(UniversalWorkflowModelCacheTest, InfoNuggetsAnswerTheModelsDefaultsAndLimits) {
  Instantiate();
  Release();
  ModelSource oSource;
  CacheProvider oProvider(oSource);
  GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
  ASSERT_NE(m_pWorkflow, nullptr);
  m_pWorkflow->m_pDataSourceProvider = &oProvider;
  struct Case {
    LONG lItem;
    const char16_t* pszOption;  // null: no option item
    bool fInteger;
    LONG lInteger;
  };
  const Case kaCases[] = {
      {8, u"labels", false, 0},   {9, u"blue", false, 0},     {10, u"2", false, 0},
      {11, u"network", false, 0}, {13, nullptr, true, 2},     {14, nullptr, true, 30},
      {17, nullptr, true, 1},     {18, nullptr, true, 200},
      // Not stored: a save location is chosen among options, without limits.
      {15, nullptr, false, 0},    {16, nullptr, false, 0},    {12, nullptr, false, 0},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.lItem);
    CXString csOption;
    bool fFound = krCase.pszOption == nullptr;
    m_pWorkflow->GetOptionFromCachedDataModelInfoNuggets(m_hPrinter, krCase.lItem, csOption, fFound);
    EXPECT_EQ(fFound, krCase.pszOption != nullptr);
    EXPECT_EQ(csOption.Compare(krCase.pszOption != nullptr ? krCase.pszOption : u"unspecified"), 0);
    fFound = !krCase.fInteger;
    EXPECT_EQ(m_pWorkflow->GetIntegerFromCachedDataModelInfoNuggets(m_hPrinter, krCase.lItem, fFound),
              krCase.lInteger);
    EXPECT_EQ(fFound, krCase.fInteger);
    fFound = true;
    EXPECT_FALSE(m_pWorkflow->GetBooleanFromCachedDataModelInfoNuggets(m_hPrinter, krCase.lItem, fFound));
    EXPECT_FALSE(fFound) << "no item is a Boolean";
  }
  ReleaseWorkflowObject(m_hModule, m_pWorkflow);
  m_pWorkflow = nullptr;
}

// Kinds 2-4 read the job password's string capability, 5-7 the save
// password's: minimum, maximum, valid characters.
TEST_F(UniversalWorkflowModelCacheTest, PasscodeRulesReadThePasswordsStringCapabilities) {
  WorkflowBase& roWorkflow = Instantiate();
  struct Case {
    LONG lKind;
    bool fFound;
    LONG lLength;
    const char16_t* pszCharacters;
  };
  const Case kaCases[] = {
      {2, true, 4, u""}, {3, true, 8, u""}, {4, true, -1, u"0123456789"},
      {5, true, 5, u""}, {6, true, 16, u""}, {7, true, -1, u"0123456789abc"},
      {1, false, -1, u""}, {8, false, -1, u""},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.lKind);
    LONG lLength = -1;
    CXString csCharacters;
    EXPECT_EQ(roWorkflow.GetPasscodeRule(m_hPrinter, krCase.lKind, lLength, csCharacters), krCase.fFound);
    EXPECT_EQ(lLength, krCase.lLength);
    EXPECT_EQ(csCharacters.Compare(krCase.pszCharacters), 0);
  }
}

// A job's start makes no model: its prompts read the rules from the
// printer's stored model state (the length as the device declares it, a
// number range) and leave the workflow without a model, as they found it.
// An account with no stored state yet (its first job) has the same rules,
// from one model of the printer's sources for all of them.
TEST_F(UniversalWorkflowModelCacheTest, PasscodeRulesWithoutAModelAreTheStoredStates) {
  Instantiate();
  for (bool fStored : {true, false}) {
    SCOPED_TRACE(fStored ? "the state stored" : "no state");
    if (!fStored) CacheProvider(*m_apoSource).DeleteDataModelStateCache(m_hPrinter);
    Release();
    m_apoSource = std::make_unique<ModelSource>();
    m_apoProvider = std::make_unique<CacheProvider>(*m_apoSource);
    GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
    ASSERT_NE(m_pWorkflow, nullptr);
    m_pWorkflow->m_pDataSourceProvider = m_apoProvider.get();
    ASSERT_EQ(m_pWorkflow->GetDataModelManager(), nullptr);
    const struct {
      LONG lKind, lLength;
      const char16_t* pszCharacters;
    } kaCases[] = {{2, 4, u""}, {3, 8, u""}, {4, -1, u"0123456789"}, {5, 5, u""}, {6, 16, u""}, {7, -1, u"0123456789abc"}};
    for (const auto& krCase : kaCases) {
      SCOPED_TRACE(krCase.lKind);
      LONG lLength = -1;
      CXString csCharacters;
      EXPECT_TRUE(m_pWorkflow->GetPasscodeRule(m_hPrinter, krCase.lKind, lLength, csCharacters));
      EXPECT_EQ(lLength, krCase.lLength);
      EXPECT_EQ(csCharacters.Compare(krCase.pszCharacters), 0);
    }
    EXPECT_EQ(m_pWorkflow->GetDataModelManager(), nullptr) << "the workflow's own model stays unmade";
    EXPECT_EQ(m_apoSource->m_iIntegrations, fStored ? 0 : 1) << "read from the state, else from the sources once";
  }
}

// The model's device settings go into the printer's device-settings cache,
// in place of what it held; empty bytes clear that cache. The model's own
// caches (state and info nuggets) stay as they are either way.
TEST_F(UniversalWorkflowModelCacheTest, DeviceSettingsBytesAreCachedForThePrinterAndEmptyBytesClearTheCache) {
  WorkflowBase& roWorkflow = Instantiate();
  ASSERT_TRUE(Printer(m_hPrinter).SetCachedDeviceSettingsInRegistry(true, Bytes("7 bytes")));
  const ByteBuffer kbufState = StoredState();
  ByteBuffer bufNuggets;
  m_apoProvider->GetDataModelInfoNuggetsCache(m_hPrinter, bufNuggets);
  ASSERT_FALSE(kbufState.empty());
  ASSERT_FALSE(bufNuggets.empty());
  auto fnCached = [this](ByteBuffer& rbuf) { return Printer(m_hPrinter).GetCachedDeviceSettingsFromRegistry(rbuf); };
  auto fnModelCachesKept = [&] {
    EXPECT_EQ(StoredState(), kbufState);
    ByteBuffer buf;
    m_apoProvider->GetDataModelInfoNuggetsCache(m_hPrinter, buf);
    EXPECT_EQ(buf, bufNuggets);
  };

  const ByteBuffer kbufSettings = Bytes("device settings of 28 bytes.");
  ASSERT_EQ(kbufSettings.size(), 28u);
  EXPECT_TRUE(roWorkflow.CacheDeviceSettingWithDatamodelData(kbufSettings));
  ByteBuffer bufCached;
  EXPECT_TRUE(fnCached(bufCached));
  EXPECT_EQ(bufCached, kbufSettings);
  fnModelCachesKept();

  EXPECT_TRUE(roWorkflow.CacheDeviceSettingWithDatamodelData(ByteBuffer()));
  EXPECT_FALSE(fnCached(bufCached)) << "the cache is cleared";
  fnModelCachesKept();
}

// The plug-ins' long-lived workflow object over this module, its sources the
// printer's device capabilities above; it counts the model's questions to it.
class ReusableWorkflowObject : public WorkflowObjectWithReusableDataModel {
 public:
  // The model goes before the source it was built from.
  ~ReusableWorkflowObject() override { ReleaseWorkflow(); }
  void ProvideDataSources(DataSourceVector& rv) override {
    ++m_iSourceRequests;
    rv.emplace_back(DSK_DEVICE_CAPABILITIES, &m_oSource);
  }
  LONG IsValidDataModelStateCache(HANDLE hPrinter) override {
    ++m_iStateQueries;
    return WorkflowObjectWithReusableDataModel::IsValidDataModelStateCache(hPrinter);
  }
  ModelSource m_oSource;
  int m_iSourceRequests = 0;
  int m_iStateQueries = 0;
};

// Counts whatever notification reaches it.
class CountingObserver : public IObserver {
 public:
  void ProcessNotification(const INotification&, unsigned int) override { ++m_iNotifications; }
  int m_iNotifications = 0;
};

// Requests as the plug-ins make them: claim, bind if need be, the full model
// (made by the first request), the manager, give the claim back. Every
// request gets the first request's model, built once from the sources; once
// the object's notifications are disabled a change of the model's settings
// reaches no observer, for later requests too.
TEST_F(UniversalWorkflowModelCacheTest, AReusableWorkflowObjectServesItsRequestsWithOneModel) {
  // Outlives the model it observes.
  CountingObserver oObserver;
  // A setting of the device's own that none of the model's built-in sources
  // derives (the effective media collection is the media handler's).
  const SettingIdentifier& kChanged = kAccounting;
  ReusableWorkflowObject oObject;
  DataModelManager* pModel = nullptr;
  auto fnRequest = [&]() -> DataModelManager* {
    oObject.m_iLockCount = 1;
    EXPECT_TRUE(oObject.InitializeWorkflowIfNotAlreadyInitialized(m_hPrinter));
    WorkflowBase* pWorkflow = oObject.GetWorkflowPtr();
    EXPECT_NE(pWorkflow, nullptr);
    if (pWorkflow == nullptr) return nullptr;
    EXPECT_EQ(pWorkflow->m_pDataSourceProvider, static_cast<DataSourceProvider*>(&oObject));
    EXPECT_EQ(pWorkflow->GetWorkFlowType(), 3u) << "this module's workflow";
    EXPECT_TRUE(pWorkflow->InstantiateDatamodel(DM::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN));
    DataModelManager* pManager = oObject.GetDataModelManager();
    oObject.m_iLockCount = 0;
    return pManager;
  };
  struct Case {
    const char* pszName;
    bool fDisable;                // PermanentlyDisableSettingsNotifications before the change
    DM::tagValueEnum eValue;      // the change of the current settings
    bool fNotified;
  };
  const Case kaCases[] = {
      {"first request", false, DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE, true},
      {"second request", false, DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK, true},
      {"notifications disabled", true, DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE, false},
      {"the request after", false, DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK, false},
  };
  bool fRegistered = false;
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    recordedreports::ClearReports();
    DataModelManager* pManager = fnRequest();
    ASSERT_NE(pManager, nullptr);
    if (pModel == nullptr) pModel = pManager;
    EXPECT_EQ(pManager, pModel) << "one model for every request";
    EXPECT_EQ(oObject.m_oSource.m_iIntegrations, 1);
    EXPECT_EQ(oObject.m_iSourceRequests, 1);
    EXPECT_EQ(oObject.m_iStateQueries, 1) << "the state is looked at only for the first model";
    EXPECT_EQ(recordedreports::CountReports(u"without locking it properly"), 0u);
    // The first request's binding reports what this root lacks (text
    // resources, the printer's first workflow-library value); later
    // requests report nothing.
    if (fRegistered) {
      EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
    } else {
      pModel->RegisterObserver(oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), kChanged,
                               DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING);
      fRegistered = true;
    }
    oObject.m_iLockCount = 1;
    if (krCase.fDisable) oObject.PermanentlyDisableSettingsNotifications();
    oObserver.m_iNotifications = 0;
    pModel->GetOptionFeature(kChanged).SetValue(ValueId(krCase.eValue), true, false);
    pModel->NotifyObservers();
    oObject.m_iLockCount = 0;
    EXPECT_EQ(pModel->GetOptionFeature(kChanged).GetValue().GetValueEnum(), krCase.eValue)
        << "the change itself is made";
    EXPECT_EQ(oObserver.m_iNotifications > 0, krCase.fNotified);
  }
  pModel->UnregisterObserver(oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), kChanged,
                             DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING);
  // The first model of the printer was stored as such models are.
  EXPECT_EQ(oObject.IsValidDataModelStateCache(m_hPrinter), 1);
}

}  // namespace universalworkflowmodelcachetest
