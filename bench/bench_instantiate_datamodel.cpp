// The universal workflow's model of a printer, as the flowplug module makes
// it for a new workflow object: from the printer's valid cached state
// ("XDataModelState") against from the data sources. The printer has a port,
// a current model and device settings; its data cache is written through the
// port-monitor broker, as in an application process. The source supports
// every top-level integer feature of the vocabulary (a range and a default
// each) besides media-type in media-col with two options. Goal: from the
// state at most half the time from the sources.
//
//   InstantiateDatamodel/FromState     GetWorkflowObject + InstantiateDatamodel
//                                      (full) over a valid state + release
//   InstantiateDatamodel/FromSources   the same with the state deleted first
//                                      (the store of the new state included,
//                                      as the first workflow pays it)
#include <benchmark/benchmark.h>
#include <limits.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "AttributeValue.h"
#include "BenchMain.h"
#include "BenchPlatformRoot.h"
#include "ByteBuffer.h"
#include "CodeModules.h"
#include "PlatformVersion.h"
#include "Registry.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DataSourceProvider.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "PlatformProcess.h"
#include "PortMonitorBroker.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "Spooler.h"
#include "ValueId.h"
#include "WorkflowBase.h"

namespace {

namespace DM = DataModelIds;

class PrinterSource : public DataSource {
 public:
  PrinterSource() {
    for (int32_t n = 2; n < 1300; ++n) {
      const auto eFeature = static_cast<DM::tagFeatureEnum>(n);
      try {
        if (FeatureId(eFeature).GetSyntax() == AttributeValue::AVTE_INTEGER) m_veIntegers.push_back(eFeature);
      } catch (const std::exception&) {
        // a number the vocabulary leaves out
      }
    }
  }
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ++m_iIntegrations;
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    // A feature the model refuses at the top level is left out from then on
    // (the first model, before any measurement, finds them).
    std::vector<DM::tagFeatureEnum> veKept;
    for (DM::tagFeatureEnum eFeature : m_veIntegers) {
      try {
        roCaps.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(eFeature), true);
        roCaps.AddIntegerRangeCapability(SettingIdentifier(eFeature), 1, 999);
        ro.GetDefaultSettings().GetIntegerFeature(FeatureId(eFeature)).SetValue(7);
        veKept.push_back(eFeature);
      } catch (const std::exception&) {
        roCaps.RemoveFeatureCapability(SettingIdentifier(eFeature));
      }
    }
    m_veIntegers = std::move(veKept);
    const SettingIdentifier koMediaType(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_MEDIA_COL), true);
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_TYPE), true);
    roCaps.AddOptionsCapability(koMediaType, {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), ValueId(DM::VAL_MEDIA_TYPE_LABELS)},
                                true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
  size_t Features() const { return m_veIntegers.size(); }
  int m_iIntegrations = 0;

 private:
  std::vector<DM::tagFeatureEnum> m_veIntegers;
};

class Provider : public DataSourceProvider {
 public:
  void ProvideDataSources(DataSourceVector& rv) override { rv.emplace_back(DSK_DEVICE_CAPABILITIES, &m_oSource); }
  PrinterSource m_oSource;
};

typedef WorkflowBase* (*GetWorkflowObjectExport)(void*);
typedef void (*ReleaseWorkflowObjectExport)(WorkflowBase*);

std::string ProgramFolder() {
  char buffer[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  return n > 0 ? std::filesystem::path(std::string(buffer, size_t(n))).parent_path().string() : std::string();
}

// The root, the printer and the module, once per program.
struct Rig {
  bench::PlatformRootForRun oRoot{"instantiate-datamodel"};
  HANDLE hPrinter = nullptr;
  HMODULE hModule = nullptr;
  GetWorkflowObjectExport pfnGet = nullptr;
  ReleaseWorkflowObjectExport pfnRelease = nullptr;
  Provider oProvider;

  Rig() {
    plat::SetProcessKind(plat::ProcessKind::Application);
    plat::PortMonitorBroker::Install();
    const std::filesystem::path oFlow = oRoot.Folder() + "/drive_c/flow";
    std::filesystem::create_directories(oFlow);
    std::filesystem::copy_file(ProgramFolder() + "/flowplug.dll", oFlow / "flowplug.dll");
    hModule = LoadLibraryExW(u"C:\\flow\\flowplug.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (hModule == nullptr) return;
    pfnGet = reinterpret_cast<GetWorkflowObjectExport>(
        reinterpret_cast<void (*)()>(GetProcAddress(hModule, "GetWorkflowObject")));
    pfnRelease = reinterpret_cast<ReleaseWorkflowObjectExport>(
        reinterpret_cast<void (*)()>(GetProcAddress(hModule, "ReleaseWorkflowObject")));
    std::u16string strDriver = u"Bench Driver", strPath = u"C:\\flow\\core.dll";
    DRIVER_INFO_3W oDriver{};
    oDriver.cVersion = 3;
    oDriver.pName = strDriver.data();
    oDriver.pDriverPath = strPath.data();
    AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&oDriver));
    std::u16string strName = u"Bench Printer", strPort = u"LPT1:";
    PRINTER_INFO_2W oInfo{};
    oInfo.pPrinterName = strName.data();
    oInfo.pPortName = strPort.data();
    oInfo.pDriverName = strDriver.data();
    hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
    if (hPrinter == nullptr) return;
    const std::u16string strModel = u"Bench Model";
    SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xHylCurrentModel", REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(strModel.c_str())),
                      DWORD((strModel.size() + 1) * sizeof(char16_t)));
    PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_COMPLETED);
    BYTE abSettings[] = "bench configuration";
    Printer::SetPrinterDataExMandatoryWrapper(hPrinter, u"PrinterDriverData", u"OdqDeviceSettings", REG_BINARY,
                                              abSettings, sizeof(abSettings));
  }
  ~Rig() {
    if (hPrinter != nullptr) ClosePrinter(hPrinter);
    if (hModule != nullptr) FreeLibrary(hModule);
  }
  bool Ready() const { return pfnGet != nullptr && pfnRelease != nullptr && hPrinter != nullptr; }
  // One workflow's model; false when it made none.
  bool Instantiate() {
    WorkflowBase* pWorkflow = pfnGet(nullptr);
    pWorkflow->SetPrinterHandle(hPrinter);
    pWorkflow->m_pDataSourceProvider = &oProvider;
    const bool kfModel = pWorkflow->InstantiateDatamodel(DM::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN) &&
                         pWorkflow->GetDataModelManager() != nullptr;
    pfnRelease(pWorkflow);
    return kfModel;
  }
};

Rig& TheRig() {
  static Rig oRig;
  return oRig;
}

void Run(benchmark::State& state, bool fFromState) {
  Rig& roRig = TheRig();
  if (!roRig.Ready()) {
    state.SkipWithError("the printer or the flowplug module is missing");
    return;
  }
  roRig.Instantiate();  // stores a valid state
  if (fFromState && roRig.oProvider.IsValidDataModelStateCache(roRig.hPrinter) != 1) {
    state.SkipWithError("the state cache is not valid");
    return;
  }
  const int kiIntegrations = roRig.oProvider.m_oSource.m_iIntegrations;
  for (auto _ : state) {
    if (!fFromState) {
      state.PauseTiming();
      roRig.oProvider.DeleteDataModelStateCache(roRig.hPrinter);
      state.ResumeTiming();
    }
    if (!roRig.Instantiate()) {
      state.SkipWithError("no model");
      return;
    }
  }
  if (fFromState && roRig.oProvider.m_oSource.m_iIntegrations != kiIntegrations)
    state.SkipWithError("a model from the state integrated the source");
  state.counters["features"] = double(roRig.oProvider.m_oSource.Features());
}

void BM_InstantiateFromState(benchmark::State& state) { Run(state, true); }
void BM_InstantiateFromSources(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_InstantiateFromState)->Name("InstantiateDatamodel/FromState")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantiateFromSources)->Name("InstantiateDatamodel/FromSources")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
