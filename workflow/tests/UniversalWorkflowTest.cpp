// The universal workflow as the plug-ins meet it: bound through the
// workflow-library binding from the real flowplug module, copied into the
// platform root in place of the tests' stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CoreDriverDevmode.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DataSourceProvider.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "MsFeatureManager.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "TestText.h"
#include "UniversalWorkflow.h"
#include "ValueId.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"

namespace {

using workflowtest::WorkflowBindingTest;

// A source that notes, in the list it shares, its kind when integrated.
class NotingSource : public DataSource {
 public:
  // Only a reference to the list is kept, so the list must outlive the source. ListProvider meets
  // this by declaring m_vlIntegrated before the sources, which are therefore destroyed first.
  NotingSource(LONG lKind, std::vector<LONG>& rvlIntegrated) : m_lKind(lKind), m_rvlIntegrated(rvlIntegrated) {}
  // One entry per integration, so the list shows which sources ran, in what order, and whether one
  // ran twice.
  void IntegrateSourceData(SourceDataIntegratorInterfaces&) override { m_rvlIntegrated.push_back(m_lKind); }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  LONG m_lKind;
  std::vector<LONG>& m_rvlIntegrated;
};

// Hands out its sources in the order given.
class ListProvider : public DataSourceProvider {
 public:
  // The sources are made once, here, and share the provider's list; ProvideDataSources later pairs
  // source i with kind i, so both vectors keep the same order and length.
  explicit ListProvider(const std::vector<LONG>& kvlKinds) {
    for (LONG lKind : kvlKinds) m_vapoSources.push_back(std::make_unique<NotingSource>(lKind, m_vlIntegrated));
    m_vlKinds = kvlKinds;
  }
  void ProvideDataSources(DataSourceVector& rvDataSources) override {
    // The workflow gets raw pointers and the provider keeps ownership, hence a provider must live
    // until the workflow that uses it is released.
    for (size_t i = 0; i < m_vapoSources.size(); ++i) rvDataSources.emplace_back(m_vlKinds[i], m_vapoSources[i].get());
  }
  std::vector<LONG> m_vlIntegrated;

 private:
  std::vector<LONG> m_vlKinds;
  std::vector<std::unique_ptr<NotingSource>> m_vapoSources;
};

// Binds one workflow per test from the real module. Tests that release it themselves set
// m_pWorkflow to null, so that TearDown does not release the same object a second time.
class UniversalWorkflowTest : public WorkflowBindingTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: the copy below needs the platform root that m_oRoot names.
    WorkflowBindingTest::SetUp();
    // The real module where the stand-in lay.
    const std::string strTarget = m_oRoot.Root() + "/drive_c/flow/flowplug.dll";
    // Overwriting must be asked for, because copy_file otherwise fails on an existing target, and
    // the base set-up has put a module there.
    std::filesystem::copy_file(TestProgramFolder() + "/flowplug.dll", strTarget,
                               std::filesystem::copy_options::overwrite_existing);
    m_hPrinter = AddFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
  }
  void TearDown() override {
    // The workflow goes before the base class takes down the surroundings it was bound in.
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    WorkflowBindingTest::TearDown();
  }
  // Stores the module handle and the object in the fixture, where TearDown finds them, and returns
  // the object for short use in the tests. A null return means the binding failed.
  WorkflowBase* Bind() {
    GetWorkflowObject(m_hPrinter, m_hModule, m_pWorkflow, 0);
    return m_pWorkflow;
  }

  HANDLE m_hPrinter = nullptr;
  HMODULE m_hModule = nullptr;
  WorkflowBase* m_pWorkflow = nullptr;
};

// The product data and the string loader are asked for twice and must come back at the same
// address, which shows that they are kept and not made anew. No data model exists at this point,
// since binding alone instantiates none.
TEST_F(UniversalWorkflowTest, BindsAsTypeThreeWithItsProductDataMadeOnce) {
  WorkflowBase* pWorkflow = Bind();
  ASSERT_NE(pWorkflow, nullptr);
  EXPECT_EQ(pWorkflow->GetWorkFlowType(), 3u);
  ProductData* pProductData = pWorkflow->GetProductDataObj();
  ASSERT_NE(pProductData, nullptr);
  EXPECT_EQ(pWorkflow->GetProductDataObj(), pProductData);
  ProductStringLoader* pLoader = pWorkflow->GetProductStringLoader();
  EXPECT_NE(pLoader, nullptr);
  EXPECT_EQ(pWorkflow->GetProductStringLoader(), pLoader);
  EXPECT_EQ(pWorkflow->GetDataModelManager(), nullptr);
  // The module's own release ignores a null object.
  using ReleaseExport = void (*)(WorkflowBase*);
  // Fetched from the module itself, so the call below reaches the export directly and not through
  // the binding's function of the same name.
  const auto pfnRelease = workflowtest::TestExport<ReleaseExport>(m_hModule, "ReleaseWorkflowObject");
  ASSERT_NE(pfnRelease, nullptr);
  pfnRelease(nullptr);
}

// E_NOTIMPL is the answer that leaves a hook to the caller. The null arguments show that the hooks
// answer without looking at them.
TEST_F(UniversalWorkflowTest, RenderingHooksAreLeftToThePlugIn) {
  WorkflowBase* pWorkflow = Bind();
  ASSERT_NE(pWorkflow, nullptr);
  ByteBuffer bufDevmode;
  EXPECT_EQ(pWorkflow->GetDevmodeForPdev(nullptr, bufDevmode), E_NOTIMPL);
  EXPECT_EQ(pWorkflow->HandleEnablePDEV(nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
                                        nullptr),
            E_NOTIMPL);
  // A value other than zero, so that a hook that cleared or set the result would be noticed below.
  DWORD dwResult = 7;
  EXPECT_EQ(pWorkflow->HandlePsCommand(nullptr, 1, nullptr, 0, nullptr, nullptr, &dwResult), E_NOTIMPL);
  EXPECT_EQ(dwResult, 7u);
}

// The provider pointer is null after binding, and even the full model type must then fail with
// exactly one report and leave the model pointer null.
TEST_F(UniversalWorkflowTest, WithoutAProviderNoModelIsMade) {
  WorkflowBase* pWorkflow = Bind();
  ASSERT_NE(pWorkflow, nullptr);
  // Reports made while binding must not count towards the one expected below.
  recordedreports::ClearReports();
  EXPECT_FALSE(pWorkflow->InstantiateDatamodel(DataModelIds::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN));
  EXPECT_EQ(recordedreports::CountReports(
                u"Coding error: A SetDataSourceProviderPtr() must be called before instantiating a DataModel!"),
            1u);
  EXPECT_EQ(pWorkflow->GetDataModelManager(), nullptr);
}

// The provider offers four sources each time, and the model type decides which of them integrate:
// none, the device capabilities alone, or the four in the order offered.
TEST_F(UniversalWorkflowTest, TheTypeChoosesTheSourcesAndASecondCallReusesTheModel) {
  const std::vector<LONG> kvlKinds = {DataSourceProvider::DSK_MS_FEATURE_MANAGER,
                                      DataSourceProvider::DSK_DEVICE_CAPABILITIES, DataSourceProvider::DSK_LAYOUT,
                                      DataSourceProvider::DSK_WATERMARK};
  struct Case {
    WorkflowDatamodelType eType;
    bool fModel;
    std::vector<LONG> vlIntegrated;
  };
  // For WF_DM_NONE the call returns false and no source runs; for WF_DM_DEVICECAPABILITIESONLY
  // just the second of the four kinds is noted.
  const Case kaCases[] = {
      {WF_DM_NONE, false, {}},
      {WF_DM_DEVICECAPABILITIESONLY, true, {DataSourceProvider::DSK_DEVICE_CAPABILITIES}},
      {WF_DM_FULLBLOWN, true, kvlKinds},
      {WF_DM_FULLBLOWN_WITH_UI, true, kvlKinds},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(static_cast<int>(krCase.eType));
    // A new provider per case starts with an empty list. It is declared before the workflow is
    // bound and is still alive when the workflow is released below.
    ListProvider oProvider(kvlKinds);
    WorkflowBase* pWorkflow = Bind();
    ASSERT_NE(pWorkflow, nullptr);
    // Must be set before InstantiateDatamodel, which refuses to work without a provider.
    pWorkflow->m_pDataSourceProvider = &oProvider;
    EXPECT_EQ(pWorkflow->InstantiateDatamodel(DataModelIds::DM_MODE_DOCUMENT, krCase.eType), krCase.fModel);
    EXPECT_EQ(oProvider.m_vlIntegrated, krCase.vlIntegrated);
    DataModelManager* pModel = pWorkflow->GetDataModelManager();
    EXPECT_EQ(pModel != nullptr, krCase.fModel);
    if (krCase.fModel) {
      // The second call reports success but keeps the model: same address, and a list of, say,
      // four entries stays at four where a rebuild would make it eight.
      EXPECT_TRUE(pWorkflow->InstantiateDatamodel(DataModelIds::DM_MODE_DOCUMENT, krCase.eType));
      EXPECT_EQ(pWorkflow->GetDataModelManager(), pModel);
      EXPECT_EQ(oProvider.m_vlIntegrated.size(), krCase.vlIntegrated.size()) << "no source integrates again";
    }
    // The workflow and its model go first, while the sources they were given still exist; the
    // provider's cache is released after them.
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    // Keeps TearDown from releasing the object again if this was the last case.
    m_pWorkflow = nullptr;
    oProvider.ReleaseDataCache();
  }
}

TEST_F(UniversalWorkflowTest, ThePropertySheetTypeIsKept) {
  WorkflowBase* pWorkflow = Bind();
  ASSERT_NE(pWorkflow, nullptr);
  // The cast is unchecked and relies on the module under test handing out a UniversalWorkflow. It
  // is needed because WorkflowBase declares no getter for the sheet type.
  auto& roUniversal = static_cast<UniversalWorkflow&>(*pWorkflow);
  EXPECT_EQ(roUniversal.GetPropertySheetType(), DWORD(WorkflowBase::PST_NONE));
  // Two different values in turn show that the later one replaces the earlier one.
  for (DWORD dwType : {DWORD(WorkflowBase::PST_DOCUMENT), DWORD(WorkflowBase::PST_DEVICE)}) {
    SCOPED_TRACE(dwType);
    pWorkflow->SetPropertySheetType(dwType);
    EXPECT_EQ(roUniversal.GetPropertySheetType(), dwType);
  }
}

// The user-interface plug-in found beside the workflow module: none, one
// without the export (a workflow library's copy), the tests' own.
TEST_F(UniversalWorkflowTest, TheFeatureManagerComesFromTheUserInterfacePlugInBesideTheModule) {
  // Each case puts one plug-in, or none, beside the module and binds a new workflow, so that the
  // search for the plug-in starts afresh.
  struct Case {
    const char* pszName;
    const char* pszModule;  // copied as C:\flow\dlgplug.dll; null: none
    bool fManagers;
  };
  const Case kaCases[] = {
      {"no plug-in", nullptr, false},
      {"plug-in without the export", "ticketsvc-modules/noexports/flowplug.dll", false},
      {"the tests' plug-in", "flowplug-modules/dlgplug.dll", true},
  };
  const std::string strTarget = m_oRoot.Root() + "/drive_c/flow/dlgplug.dll";
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    // Takes away the plug-in of the previous case; a missing file is no error here. Without this
    // the plain copy_file below would fail on the existing target.
    std::filesystem::remove(strTarget);
    if (krCase.pszModule != nullptr)
      std::filesystem::copy_file(TestProgramFolder() + "/" + krCase.pszModule, strTarget);
    WorkflowBase* pWorkflow = Bind();
    ASSERT_NE(pWorkflow, nullptr);
    CoreDriverDevmode oDm(CoreDriverKind::PostScript, 724, 0);
    std::unique_ptr<XDevmode> apoXDevmode = std::make_unique<XDevmode>();
    apoXDevmode->Initialize(oDm.Get());
    // The workflow gets the address of the owning pointer, not the devmode itself, so apoXDevmode
    // has to stay in place while managers are requested.
    pWorkflow->m_papXDevmodeForMsFeatMgr = &apoXDevmode;
    // Only the reports of the next request are of interest.
    recordedreports::ClearReports();
    MsFeatureManager* pFirst = pWorkflow->GetMsFeatureManagerPtr();
    EXPECT_EQ(pFirst != nullptr, krCase.fManagers);
    // With no plug-in and with one that lacks the export the outcome is the same: a null manager
    // and one report naming the missing function pointer.
    EXPECT_EQ(recordedreports::CountReports(u"m_pGetMsFeatureManagerPtr != 0"), krCase.fManagers ? 0u : 1u);
    if (krCase.fManagers) {
      using CountsExport = void (*)(int*, int*, LONG*);
      // GetModuleHandleW adds no reference. A handle here therefore proves that the workflow
      // loaded the plug-in, and the later check that it is unloaded is not disturbed.
      HMODULE hPlugIn = GetModuleHandleW(u"C:\\flow\\dlgplug.dll");
      ASSERT_NE(hPlugIn, nullptr) << "loaded by its absolute path";
      const auto pfnCounts = workflowtest::TestExport<CountsExport>(hPlugIn, "TestDlgplugCounts");
      ASSERT_NE(pfnCounts, nullptr);
      // The counters live in the plug-in. Its context starts at -1, so reading 5 shows that the
      // workflow passed that value to the export.
      int iCalls = 0, iLive = 0;
      LONG lContext = 0;
      pfnCounts(&iCalls, &iLive, &lContext);
      EXPECT_EQ(iCalls, 1);
      EXPECT_EQ(iLive, 1);
      EXPECT_EQ(lContext, 5);
      // Each request makes a new manager and drops the one before: two calls by now, but 1 + 1 - 1
      // = 1 alive. A pointer from an earlier request, such as pFirst, must not be used after this.
      EXPECT_NE(pWorkflow->GetMsFeatureManagerPtr(), nullptr);
      pfnCounts(&iCalls, &iLive, &lContext);
      EXPECT_EQ(iCalls, 2);
      EXPECT_EQ(iLive, 1) << "the previous manager is deleted";
      EXPECT_EQ(lContext, 5);
      // A reference of the test's own keeps the counts readable.
      HMODULE hHeld = LoadLibraryExW(u"C:\\flow\\dlgplug.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
      ASSERT_EQ(hHeld, hPlugIn) << GetLastError();
      ReleaseWorkflowObject(m_hModule, m_pWorkflow);
      m_pWorkflow = nullptr;
      pfnCounts(&iCalls, &iLive, &lContext);
      EXPECT_EQ(iLive, 0) << "the workflow deletes its last manager";
      // Gives the test's reference back, since the check at the end of the case expects the
      // plug-in to be gone.
      FreeLibrary(hHeld);
    }
    // In the case with managers the object is already released and the pointer is null; the other
    // two cases release theirs here.
    ReleaseWorkflowObject(m_hModule, m_pWorkflow);
    m_pWorkflow = nullptr;
    EXPECT_EQ(GetModuleHandleW(u"C:\\flow\\dlgplug.dll"), nullptr) << "the workflow frees its load reference";
  }
}

// No provider is set and no model made, so the eight rule kinds must each be refused.
TEST_F(UniversalWorkflowTest, PasscodeRulesNeedAModel) {
  WorkflowBase* pWorkflow = Bind();
  ASSERT_NE(pWorkflow, nullptr);
  for (LONG lKind : {1, 2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(lKind);
    // A start value that is no length, so an untouched output can be told from one set to zero.
    LONG lLength = -1;
    CXString csCharacters;
    EXPECT_FALSE(pWorkflow->GetPasscodeRule(m_hPrinter, lKind, lLength, csCharacters));
    EXPECT_EQ(lLength, -1);
  }
}

}  // namespace

// After new device packs the model list offers every installed model of the
// driver's language: the families by their dictionary values, the other
// models by values of their names. The chosen model changes only on request.
TEST_F(UniversalWorkflowTest, TheModelListOffersTheInstalledModelsOfTheDriversLanguage) {
  // The registry text must include its terminating null: 10 characters and the null make 11 units,
  // so 22 bytes are stored.
  const std::u16string kstrPdl = std::u16string(u"PostScript") + u'\0';
  ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)kstrPdl.data(),
                              DWORD(kstrPdl.size() * sizeof(char16_t))),
            0u);
  // One source is enough, as the model type requested below integrates just the device
  // capabilities.
  ListProvider oProvider({DataSourceProvider::DSK_DEVICE_CAPABILITIES});
  WorkflowBase* pWorkflow = Bind();
  ASSERT_NE(pWorkflow, nullptr);
  pWorkflow->m_pDataSourceProvider = &oProvider;
  ASSERT_TRUE(pWorkflow->InstantiateDatamodel(DataModelIds::DM_MODE_DEVICE, WF_DM_DEVICECAPABILITIESONLY));
  DataModelManager* pModel = pWorkflow->GetDataModelManager();
  ASSERT_NE(pModel, nullptr);
  ProductData* pProduct = pWorkflow->GetProductDataObj();
  ASSERT_NE(pProduct, nullptr);
  // The mappings are a static member shared by the whole process, so the test empties its entry
  // before use and again at the end.
  auto& rvMappings = ProductData::m_oProductMappings[CXString(u"Printer A")];
  rvMappings.clear();
  // Two models carry the driver's language and one carries another. The third must be missing from
  // the offered list.
  rvMappings.emplace_back(CXString(u"Ordan Newpack 7"), CXString(u"PRINTERLANG=PScript;"));
  rvMappings.emplace_back(CXString(u"kvnd-hyl-family_m"), CXString(u"PRINTERLANG=PScript;"));
  rvMappings.emplace_back(CXString(u"Ordan Pcl Only"), CXString(u"PRINTERLANG=PCL6;"));

  const FeatureId koFeature(CXString(u"kvnd-universal-driver-models"));
  const SettingIdentifier koSetting(koFeature);
  // The device's source supports the feature.
  pModel->GetCapabilitiesIntegrator().AddSupportedFeatureCapability(SettingIdentifier(), koFeature, true);
  pWorkflow->UpdateUniversalDriverModels(nullptr, true);  // no model: nothing to do
  // False leaves the chosen value alone, which the check for VAL_UNSPECIFIED below confirms.
  pWorkflow->UpdateUniversalDriverModels(pModel, false);
  OdqUniquePtr<const OptionCapability> apoOffered = pModel->GetOptionFeature(koSetting).GetOptionCapabilities();
  ASSERT_TRUE(apoOffered);
  std::vector<std::u16string> vOffered;
  for (int i = 0; i < apoOffered->GetNumberOfValues(); ++i)
    vOffered.push_back(ordantest::Str(apoOffered->GetOptionWithState(i).GetValueId().GetValueName()));
  // The family comes first although it was added second, so the order of the list is not that of
  // the mappings.
  EXPECT_EQ(vOffered, (std::vector<std::u16string>{u"kvnd-hyl-family_m", u"Ordan Newpack 7"}));
  EXPECT_EQ(pModel->GetOptionFeature(koSetting).GetValue().GetValueEnum(), DataModelIds::VAL_UNSPECIFIED);
  ValueId oModel;
  // The model's name has become a value of the feature, found by that name and displayed as it.
  ASSERT_TRUE(ValueId::FindValueId(koFeature, CXString(u"Ordan Newpack 7"), oModel));
  EXPECT_EQ(ordantest::Str(oModel.GetDisplayString()), u"Ordan Newpack 7");

  // Asked to, the product data's model becomes the choice (a product read
  // from unpacked data, which needs no installed product).
  ProductData::m_oProductMappings[CXString(u"Transient")] = rvMappings;
  *pProduct = ProductData(nullptr, CXString(u"Ordan Newpack 7"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  ASSERT_TRUE(pProduct->IsValidated());
  // Same list, but now the choice is moved to the model of the product data assigned above.
  pWorkflow->UpdateUniversalDriverModels(pModel, true);
  EXPECT_TRUE(pModel->GetOptionFeature(koSetting).GetValue() == oModel);
  // Both entries of the shared map are emptied, so that tests run later in this process do not see
  // these models.
  ProductData::m_oProductMappings[CXString(u"Transient")].clear();
  rvMappings.clear();
  // Workflow before provider cache, as the model still refers to the provider's source until it is
  // released.
  ReleaseWorkflowObject(m_hModule, m_pWorkflow);
  m_pWorkflow = nullptr;
  oProvider.ReleaseDataCache();
}
