// The print-time preparation of a complete model of the sample product's
// printer against building the same printer's model with DataModelManager
// over the data sources directly. Each iteration starts alike: a claimed
// workflow object bound to the printer, its XDevmode over a fresh copy of
// the job's DEVMODE, the application feature services and the platform
// feature manager. The printer's learned model is stored, so the
// preparation starts from it: its reference is the model made directly
// from the same stored state. Goal: the preparation at most 1.5x that.
//
//   PrepDataSources/InstantiateDataModelAndUpdateDevmode
//       DataSourceProviderWithDataSources::
//       PrepDataSourcesInstantiateDataModelAndUpdateDevmode (bypass on, as
//       the print-time export calls it)
//   PrepDataSources/DataModelManagerFromStateDirect
//       the generic data sources, then DataModelManager's read-only model
//       of the printer's stored state: the same input, nothing around it
//   PrepDataSources/DataModelManagerDirect
//       the generic data sources, then a DataModelManager populated from
//       the provider's data sources and the manager's built-in ones: what a
//       printer with no stored model pays
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "BenchMain.h"
#include "BenchFlowPrinter.h"
#include "BenchPlatformRoot.h"
#include "CXString.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "MsFeatureManager.h"
#include "OrdanSourcePaths.h"
#include "PlatformProcess.h"
#include "PortMonitorBroker.h"
#include "Registry.h"
#include "PrintDriver.h"
#include "PrivatePartDevmode.h"
#include "SamplePrinterConfiguration.h"
#include "SampleProductData.h"
#include "Spooler.h"
#include "WorkflowBase.h"
#include "WorkflowDllTestSeam.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

namespace {

namespace DM = DataModelIds;

struct PrepRig {
  bench::PlatformRootForRun oRoot{"prep-data-sources"};
  std::u16string strPrinter = u"Prep Bench Printer";
  HANDLE hPrinter = nullptr;
  CoreDriverDevmode oJob = ticketprinter::DevmodeWithPrivatePart();
  std::string strError;

  PrepRig() {
    hPrinter = bench::AddFlowPluginPrinter(oRoot.Folder(), strPrinter, u"Prep Bench Driver");
    if (hPrinter == nullptr) {
      strError = "no printer";
      return;
    }
    if (!sampleproduct::SetIdentity(hPrinter, u"xps") ||
        !sampleproduct::InstallPackage(hPrinter, ORDAN_BENCH_PRODUCT_DATA)) {
      strError = "no product data";
      return;
    }
    PRINTER_INFO_8W oInfo8{oJob.Get()};
    SetPrinterW(hPrinter, 8, reinterpret_cast<LPBYTE>(&oInfo8), 0);
    PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_COMPLETED);
    if (!sampleproduct::ConfigurePrinterModel(hPrinter)) strError = "the printer's model was not stored";
  }
  ~PrepRig() {
    if (hPrinter != nullptr) ClosePrinter(hPrinter);
  }
};

PrepRig& ThePrepRig() {
  static PrepRig s_oRig;
  return s_oRig;
}

// The start both measurements share; null services when the workflow is
// not bound.
ApplicationFeatureServices* StartWorkflow(WorkflowObjectWithReusableDataModel& roWorkflow, PrepRig& roRig,
                                          CoreDriverDevmode& roJob) {
  roWorkflow.m_iLockCount = 1;
  if (!roWorkflow.InitializeWorkflowIfNotAlreadyInitialized(roRig.hPrinter)) return nullptr;
  ApplicationFeatureServices* poServices = roWorkflow.GetApplicationFeatureServices(
      roRig.hPrinter, roJob.Get(), roWorkflow.GetMSDeviceCapabilities());
  roWorkflow.CreateMsFeatureManagerFromDevmode(roRig.hPrinter, roJob.Get(), 3, nullptr, poServices, false, true);
  return poServices;
}

void BM_PrepDataSourcesInstantiateDataModelAndUpdateDevmode(benchmark::State& state) {
  PrepRig& roRig = ThePrepRig();
  if (!roRig.strError.empty()) {
    state.SkipWithError(roRig.strError.c_str());
    return;
  }
  for (auto _ : state) {
    CoreDriverDevmode oJob = roRig.oJob;
    WorkflowObjectWithReusableDataModel oWorkflow;
    ApplicationFeatureServices* poServices = StartWorkflow(oWorkflow, roRig, oJob);
    const bool kfDone =
        oWorkflow.PrepDataSourcesInstantiateDataModelAndUpdateDevmode(oWorkflow, roRig.hPrinter, 2, poServices, true);
    if (!kfDone || oWorkflow.GetDataModelManager() == nullptr) {
      state.SkipWithError("no model was built");
      break;
    }
    oWorkflow.ReleaseReusableObjects();
    oWorkflow.m_iLockCount = 0;
  }
}

// A direct build: the start the preparation has, the generic data sources,
// then fnBuild (false: the case cannot run, with why).
template <typename Build>
void RunDirectCase(benchmark::State& state, Build fnBuild) {
  PrepRig& roRig = ThePrepRig();
  if (!roRig.strError.empty()) {
    state.SkipWithError(roRig.strError.c_str());
    return;
  }
  for (auto _ : state) {
    CoreDriverDevmode oJob = roRig.oJob;
    WorkflowObjectWithReusableDataModel oWorkflow;
    ApplicationFeatureServices* poServices = StartWorkflow(oWorkflow, roRig, oJob);
    if (poServices == nullptr) {
      state.SkipWithError("no workflow");
      break;
    }
    oWorkflow.InitializeGenericDataSources(roRig.hPrinter, poServices, false, false);
    const char* kpszWhy = fnBuild(oWorkflow, poServices);
    oWorkflow.ReleaseReusableObjects();
    oWorkflow.m_iLockCount = 0;
    if (kpszWhy != nullptr) {
      state.SkipWithError(kpszWhy);
      break;
    }
  }
}

void BM_DataModelManagerDirect(benchmark::State& state) {
  RunDirectCase(state, [](WorkflowObjectWithReusableDataModel& roWorkflow,
                          ApplicationFeatureServices* poServices) -> const char* {
    DataSourceProvider::DataSourceVector vEntries;
    roWorkflow.ProvideDataSources(vEntries);
    std::vector<DataSource*> vpoSources;
    for (const DataSourceProvider::DataSourceEntry& krEntry : vEntries)
      if (krEntry.second != nullptr) vpoSources.push_back(krEntry.second);
    DataModelManager oModel(DM::DM_MODE_DOCUMENT, CXString(), *roWorkflow.GetWorkflowPtr()->GetProductStringLoader(),
                            poServices, false, false);
    oModel.PopulateFromSourceData(vpoSources, true);
    benchmark::DoNotOptimize(&oModel);
    return nullptr;
  });
}

void BM_DataModelManagerFromStateDirect(benchmark::State& state) {
  RunDirectCase(state, [](WorkflowObjectWithReusableDataModel& roWorkflow,
                          ApplicationFeatureServices* poServices) -> const char* {
    ByteBuffer bufState;
    roWorkflow.GetDataModelStateCache(ThePrepRig().hPrinter, bufState);
    if (bufState.empty()) return "the printer has no stored model";
    OdqUniquePtr<DataModelManager> apoModel = DataModelManager::CreateReadOnlyDataModelFromStateData(
        bufState, DM::DM_MODE_DOCUMENT, CXString(), *roWorkflow.GetWorkflowPtr()->GetProductStringLoader(), poServices,
        AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
        DM::IOEFE_INCLUSIVE);
    benchmark::DoNotOptimize(apoModel.get());
    return nullptr;
  });
}

}  // namespace

BENCHMARK(BM_PrepDataSourcesInstantiateDataModelAndUpdateDevmode)
    ->Name("PrepDataSources/InstantiateDataModelAndUpdateDevmode")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataModelManagerFromStateDirect)
    ->Name("PrepDataSources/DataModelManagerFromStateDirect")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataModelManagerDirect)->Name("PrepDataSources/DataModelManagerDirect")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {true, true}); }
