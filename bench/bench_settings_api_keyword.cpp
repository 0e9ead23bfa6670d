// Reading one setting through the driver settings interface against reading
// it from the model directly. The sample product's printer is configured
// with the sample device and a device that offers media types in the
// effective media collection; both reads work on a model started from that
// stored state. Goal: the interface at most 10x the direct read (about
// 1.2 us against 0.13 on two cores). It was 2x; the interface takes a name,
// where the direct read starts from an identifier made once, and every call
// resolves it: the alias table, the path's text made a setting identifier,
// the check that no member of the path is one never read back. A job sets a
// handful of settings (the README's call three): a few microseconds of a job
// of 70 ms.
//
//   SettingsApi/GetStringOrKeywordValue   "media-type.alias" of an open
//                                         DEVMODE session (model built)
//   SettingsApi/OptionFeatureRefGetValue  OptionFeatureRef::GetValue of
//                                         "kvnd-effective-col/media-col/
//                                         media-type" and its keyword
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AttributeStringConverter.h"
#include "BenchMain.h"
#include "BenchFlowPrinter.h"
#include "BenchPlatformRoot.h"
#include "CXString.h"
#include "ClassFactory.h"
#include "CoreDriverDevmode.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IOrdanDriverSettingsHelper.h"
#include "OptionFeatureRef.h"
#include "OrdanPrintDriverApiHandler.h"
#include "OrdanSourcePaths.h"
#include "OrdanUiClassFactory.h"
#include "PlatformProcess.h"
#include "PortMonitorBroker.h"
#include "PrintDriver.h"
#include "PrintOemUI.h"
#include "PrivatePartDevmode.h"
#include "Registry.h"
#include "SamplePrinterConfiguration.h"
#include "SampleProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "Spooler.h"
#include "ValueId.h"
#include "WorkflowBase.h"
#include "WorkflowDllTestSeam.h"
#include "WorkflowObjectWithReusableDataModel.h"

namespace {

namespace DM = DataModelIds;
constexpr LONG klBenchKey = 0x6e77;
constexpr const char16_t* kszMediaTypePath = u"kvnd-effective-col/media-col/media-type";

SettingIdentifier Path(const char16_t* kpszPath) {
  SettingIdentifier oSetting;
  AttributeStringConverter().CreateFeatureIdWithContextFromAttributeString(CXString(kpszPath), oSetting);
  return oSetting;
}

// Plain and transparency media in the media collection the page is printed on.
class MediaTypeDevice : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegrator) override {
    ICapabilitiesIntegrator& roCaps = roIntegrator.GetCapabilitiesIntegrator();
    const SettingIdentifier koMediaType = Path(kszMediaTypePath);
    roCaps.AddSupportedFeatureCapability(Path(u"kvnd-effective-col/media-col"),
                                         koMediaType.GetFeatureIdByRef(), true);
    roCaps.AddOptionsCapability(koMediaType,
                                {ValueId(koMediaType.GetFeatureIdByRef(), CXString(u"stationery")),
                                 ValueId(koMediaType.GetFeatureIdByRef(), CXString(u"transparency"))},
                                true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

struct Rig {
  bench::PlatformRootForRun oRoot{"settings-api-keyword"};
  std::u16string strPrinter = u"Settings Bench Printer";
  HANDLE hPrinter = nullptr;
  MediaTypeDevice oDevice;
  CoreDriverDevmode oDevmode = ticketprinter::DevmodeWithPrivatePart();
  IOrdanDriverSettingsHelper* poHelper = nullptr;
  WorkflowObjectWithReusableDataModel oDirect;
  DataModelFeatureServices* poDirect = nullptr;
  std::string strError;

  Rig() {
    hPrinter = bench::AddFlowPluginPrinter(oRoot.Folder(), strPrinter, u"Settings Bench Driver");
    if (hPrinter == nullptr) {
      Fail("no printer");
      return;
    }
    if (!sampleproduct::SetIdentity(hPrinter, u"xps") ||
        !sampleproduct::InstallPackage(hPrinter, ORDAN_BENCH_PRODUCT_DATA)) {
      Fail("no product data");
      return;
    }
    PRINTER_INFO_8W oInfo8{oDevmode.Get()};
    SetPrinterW(hPrinter, 8, reinterpret_cast<LPBYTE>(&oInfo8), 0);
    PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_COMPLETED);
    if (!sampleproduct::ConfigurePrinterModel(hPrinter, &oDevice)) {
      Fail("the printer's model was not stored");
      return;
    }
    HKEY hKey = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, OrdanPrintDriverApiHandler::kszAccessKeysKey, 0, nullptr, 0,
                    KEY_WRITE, nullptr, &hKey, nullptr);
    const DWORD kdwKey = DWORD(klBenchKey);
    RegSetValueExW(hKey, OrdanPrintDriverApiHandler::kszFullAccessKey1, 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&kdwKey), sizeof(kdwKey));
    RegCloseKey(hKey);

    void* pvFactory = nullptr;
    if (OrdanUiGetClassObject(CLSID_OEMUI, IID_IClassFactory, &pvFactory) != S_OK) {
      Fail("no class factory");
      return;
    }
    auto* poFactory = static_cast<IClassFactory*>(pvFactory);
    void* pv = nullptr;
    poFactory->CreateInstance(nullptr, IID_IOrdanDriverSettingsHelper, &pv);
    poFactory->Release();
    poHelper = static_cast<IOrdanDriverSettingsHelper*>(pv);
    if (poHelper == nullptr ||
        poHelper->CreateDevmodeSessionObject(klBenchKey, strPrinter.c_str(), oDevmode.Get()) != S_OK) {
      Fail("no session");
      return;
    }
    LPCWSTR psz = nullptr;
    BOOLEAN fSpecified = 0;
    if (poHelper->GetStringOrKeywordValue(u"media-type.alias", &psz, &fSpecified) != S_OK) {
      Fail("the session does not read media-type.alias");
      return;
    }

    // The direct reader's model, from the same stored state.
    oDirect.m_iLockCount = 1;
    WorkflowBase* poFlow =
        oDirect.InitializeWorkflowIfNotAlreadyInitialized(hPrinter) ? oDirect.GetWorkflowPtr() : nullptr;
    if (poFlow == nullptr || !poFlow->InstantiateDatamodel(DM::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN) ||
        oDirect.GetDataModelManager() == nullptr) {
      Fail("no direct model");
      return;
    }
    poDirect = static_cast<DataModelFeatureServices*>(&oDirect.GetDataModelManager()->GetFeatureServices());
  }
  ~Rig() {
    if (poHelper != nullptr) poHelper->Release();
    oDirect.ReleaseWorkflow();
    oDirect.m_iLockCount = 0;
    if (hPrinter != nullptr) ClosePrinter(hPrinter);
  }
  void Fail(const char* pszWhy) { strError = pszWhy; }
};

Rig& TheRig() {
  static Rig s_oRig;
  return s_oRig;
}

void BM_GetStringOrKeywordValue(benchmark::State& state) {
  Rig& roRig = TheRig();
  if (!roRig.strError.empty()) {
    state.SkipWithError(roRig.strError.c_str());
    return;
  }
  for (auto _ : state) {
    LPCWSTR psz = nullptr;
    BOOLEAN fSpecified = 0;
    const HRESULT khr = roRig.poHelper->GetStringOrKeywordValue(u"media-type.alias", &psz, &fSpecified);
    benchmark::DoNotOptimize(khr);
    benchmark::DoNotOptimize(psz);
  }
}

void BM_OptionFeatureRefGetValue(benchmark::State& state) {
  Rig& roRig = TheRig();
  if (!roRig.strError.empty()) {
    state.SkipWithError(roRig.strError.c_str());
    return;
  }
  const SettingIdentifier koSetting = Path(kszMediaTypePath);
  for (auto _ : state) {
    ValueId oValue;
    const bool kfSpecified =
        roRig.poDirect->GetOptionFeature(koSetting).GetValue(oValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
    CXString csKeyword = oValue.GetAsQtsyString();
    benchmark::DoNotOptimize(kfSpecified);
    benchmark::DoNotOptimize(csKeyword);
  }
}

BENCHMARK(BM_GetStringOrKeywordValue)->Name("SettingsApi/GetStringOrKeywordValue");
BENCHMARK(BM_OptionFeatureRefGetValue)->Name("SettingsApi/OptionFeatureRefGetValue");

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
