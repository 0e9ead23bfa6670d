// The job-ticket generation pass of a default job (GenerateJtkf: the colour
// rules, the print-event fields, every rule group, then the export) against
// the export of the same model alone (AttributeTranslatorForXml::ExportToBuffer
// through the model's Jtkf translator, plain XML as for an XPS job). Goal: the
// pass costs at most 3x the export. The model is a document model of an XPS
// printer with the manager's built-in sources and a device that offers
// copies, collation and two-sided printing, behind a rendering workflow
// object bound to the tests' workflow library.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "BenchPlatformRoot.h"
#include "ByteBuffer.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "Identity.h"
#include "IntegerFeatureRef.h"
#include "JtkfTranslator.h"
#include "MsFeatureManager.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanSourcePaths.h"
#include "OrdanUtilities.h"
#include "PersistentAttributes.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RenBase.h"
#include "SettingIdentifier.h"
#include "Spooler.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "TicketProviderPrinter.h"
#include "ValueId.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"
#include "XOemPdev.h"

namespace {

namespace DM = DataModelIds;

constexpr ULONGLONG kullXpsPdl = 0x400;

// copies 1..999, sheet-collate, sides; a default job: one copy, uncollated,
// one-sided.
class BenchDevice : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (DM::tagFeatureEnum e : {DM::FEAT_COPIES, DM::FEAT_SHEET_COLLATE, DM::FEAT_SIDES}) oJob.AddFeature(e);
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    roCaps.AddIntegerRangeCapability(SettingIdentifier(DataModelIds::FEAT_COPIES), 1, 999);
    roCaps.AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_SHEET_COLLATE), {ValueId(DataModelIds::VAL_MS_COLLATION_COLLATED), ValueId(DataModelIds::VAL_MS_COLLATION_UNCOLLATED)}, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DataModelIds::FEAT_SIDES),
                                {ValueId(DataModelIds::VAL_SIDES_ONE_SIDED), ValueId(DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE), ValueId(DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE)}, true);
    ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
    oDefaults.GetIntegerFeature(FeatureId(DataModelIds::FEAT_COPIES)).SetValue(1);
    oDefaults.GetOptionFeature(FeatureId(DataModelIds::FEAT_SHEET_COLLATE)).SetValue(ValueId(DataModelIds::VAL_MS_COLLATION_UNCOLLATED), true, false);
    oDefaults.GetOptionFeature(FeatureId(DataModelIds::FEAT_SIDES)).SetValue(ValueId(DataModelIds::VAL_SIDES_ONE_SIDED), true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The rendering workflow object as dlgplug's export hands it over, with the
// bench's model.
class BenchRenderingWorkflow : public WorkflowObjectWithReusableDataModel {
 public:
  DataModelManager* GetDataModelManager() override { return m_poModel; }
  DataModelManager* m_poModel = nullptr;
};

class BenchRenBase : public RenBase {
 public:
  BenchRenBase() : RenBase(nullptr) {}
  void ProvideDataSources(DataSourceVector&) override {}
  HRESULT ProcessVerticalFeaturesRequiringJobRedirection() override { return S_OK; }
};

class DefaultJob {
 public:
  DefaultJob() : m_oRoot("generate-jtkf") {
    plat::Identity::SetProcess(plat::Identity::Account(u"bench", true));
    plat::SetProcessKind(plat::ProcessKind::Spooler);
    m_oSetup.pszDriverColor = u"color";
    m_hPrinter = ticketprinter::AddPrinter(m_oRoot.Folder(), ORDAN_BENCH_WORKFLOW_MODULE, m_oSetup);
    if (m_hPrinter == nullptr) return;
    // The text library as installing the printer leaves it: the driver's
    // language package in its folder, named by the driver data, unpacked;
    // the rendering thread reads its texts as the plug-in's does.
    std::filesystem::create_directories(m_oRoot.Folder() + "/drive_c/D");
    std::filesystem::copy_file(plat::ToHostPath(OrdanUtilities::getModulePath().GetLpcwstr()) + "/textpack.cab",
                               m_oRoot.Folder() + "/drive_c/D/textpack.cab");
    const std::u16string strResDll(u"O");
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xResDll", REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(strResDll.c_str())),
                      DWORD((strResDll.size() + 1) * sizeof(char16_t)));
    TextResourceLoader::UnpackLanguagesCabFile(m_hPrinter);
    TextResourceLoader::Initialize(m_hPrinter, false);
    // A validated product of a known, ordinary controller family ("H"), as
    // an installed printer's is.
    ProductData::m_oProductMappings[CXString(u"Transient")].clear();
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Ticket Printer"),
                                                                          CXString(u"CONTROLLERFAMILY=H;"));
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Ticket Printer"), ProductData::MT_MODEL_NAME_ONLY,
                                                 CXString());
    if (!m_apoProduct->IsValidated()) return;
    m_apoLoader = std::make_unique<ProductStringLoader>(*m_apoProduct);
    m_apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), *m_apoLoader,
                                                    nullptr, false, false);
    std::vector<DataSource*> vpoSources{&m_oDevice};
    m_apoModel->PopulateFromSourceData(vpoSources, true);
    auto apoWorkflow = std::make_unique<BenchRenderingWorkflow>();
    apoWorkflow->m_iLockCount = 1;
    if (!apoWorkflow->InitializeWorkflowIfNotAlreadyInitialized(m_hPrinter)) return;
    apoWorkflow->m_poModel = m_apoModel.get();
    // The driver's empty private part; the job asks for its ticket, and the
    // user interface stored the user's name in it.
    XDevmode::ClearOemDevmode(reinterpret_cast<OEMDEV*>(m_oPublic.CorePart() + kcbCorePart));
    m_apoPrivate = std::make_unique<XDevmode>(m_oPublic.Get());
    AttributeBytesIndexedList oSettings;
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRINT_Jtkf), AttributeBytesBooleanValue(true));
    m_apoPrivate->SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
    m_apoPrivate->StoreItem(kwDevmodeUserItem, ByteBuffer(CXString(u"bench")));
    // The rendering object has its platform feature manager, as the
    // plug-in's export makes it before a job renders.
    static_cast<XDevmode*>(apoWorkflow->GetXDevmode())->Initialize(m_oPublic.Get());
    ApplicationFeatureServices* poServices = apoWorkflow->GetApplicationFeatureServices(
        m_hPrinter, m_oPublic.Get(), apoWorkflow->GetMSDeviceCapabilities());
    apoWorkflow->CreateMsFeatureManagerFromDevmode(m_hPrinter, m_oPublic.Get(),
                                                   MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr,
                                                   poServices, true, false);
    m_oRen.m_apWorkflowWrapperWithRenderingDataModel = std::move(apoWorkflow);
    // One pass first: it completes the job's model, so that the export alone
    // measures the model the pass exports, whichever benchmark runs first.
    ByteBuffer buf;
    m_fReady = Generate(buf);
  }
  ~DefaultJob() {
    m_oRen.m_apWorkflowWrapperWithRenderingDataModel.reset();
    m_apoModel.reset();
  }
  bool Ready() const { return m_fReady; }
  bool Generate(ByteBuffer& rbuf) {
    rbuf.clear();
    XOemPdev oJobData;
    return m_oRen.GenerateJtkf(m_hPrinter, m_oPublic.Get(), oJobData, *m_apoPrivate, rbuf, kullXpsPdl, 0,
                               m_apoProduct.get(), nullptr, nullptr);
  }
  void Export(ByteBuffer& rbuf) {
    rbuf.clear();
    OdqUniquePtr<JtkfTranslator> apoTranslator = m_apoModel->GetJtkfTranslator(DM::FPE_JTKF_PRINT_FEATURES);
    apoTranslator->ExportToBuffer(rbuf, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
  }

 private:
  bench::PlatformRootForRun m_oRoot;
  ticketprinter::PrinterSetup m_oSetup;
  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<ProductData> m_apoProduct;
  std::unique_ptr<ProductStringLoader> m_apoLoader;
  BenchDevice m_oDevice;
  std::unique_ptr<DataModelManager> m_apoModel;
  static constexpr WORD kcbCorePart = 572;
  static constexpr WORD kwDevmodeUserItem = 4;
  CoreDriverDevmode m_oPublic{CoreDriverKind::Gpd, kcbCorePart, WORD(XDevmode::kdwOemDevmodeSize)};
  std::unique_ptr<XDevmode> m_apoPrivate;
  BenchRenBase m_oRen;
  bool m_fReady = false;
};

DefaultJob& Job() {
  static DefaultJob s_oJob;
  return s_oJob;
}

void BM_GenerateJtkfDefaultJob(benchmark::State& state) {
  DefaultJob& roJob = Job();
  ByteBuffer buf;
  if (!roJob.Ready() || !roJob.Generate(buf)) {
    state.SkipWithError("the default job gets no ticket");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(roJob.Generate(buf));
  }
  state.counters["bytes"] = double(buf.size());
}
BENCHMARK(BM_GenerateJtkfDefaultJob)->Unit(benchmark::kMicrosecond);

void BM_ExportToBufferSameModel(benchmark::State& state) {
  DefaultJob& roJob = Job();
  ByteBuffer buf;
  if (!roJob.Ready()) {
    state.SkipWithError("no model");
    return;
  }
  for (auto _ : state) {
    roJob.Export(buf);
    benchmark::DoNotOptimize(buf.data());
  }
  state.counters["bytes"] = double(buf.size());
}
BENCHMARK(BM_ExportToBufferSameModel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
