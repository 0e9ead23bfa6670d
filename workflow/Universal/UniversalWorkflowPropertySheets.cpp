// The universal workflow's property sheets: panelkit's UI manager builds the
// pages from the UI definition and hands them to the core driver's common
// property-sheet UI.
#include <dlfcn.h>

#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "CodeModules.h"
#include "CoreDriverPropSheets.h"
#include "DataModelManager.h"
#include "DataSourceProvider.h"
#include "DeviceInterface.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "ProductData.h"
#include "UIManager.h"
#include "UniversalWorkflow.h"
#include "UniversalWorkflowSheetsObserver.h"
#include "UniversalWorkflowStateSource.h"

namespace {

// Document sheets: the top and bottom off-tabs; printer sheets: all four.
constexpr DWORD kDocumentOffTabMask = UIManager::kOffTabTop | UIManager::kOffTabBottom;
constexpr DWORD kDeviceOffTabMask =
    UIManager::kOffTabTop | UIManager::kOffTabBottom | UIManager::kOffTabLeft | UIManager::kOffTabRight;

// panelkit comes with the first manager, not with this module: a print job
// never maps it. dlopen from here searches as this module's own link did
// (its folder first) and finds the library the process may already have.
// It stays loaded: a manager handed out may outlive the workflow. Its calls
// into other libraries are bound as they are first made, as the plug-ins'
// are: a job's settings call few of the thousand the sheets do.
NewUIManagerExport NewUIManagerFunction() {
  struct Maker {
    NewUIManagerExport pfn = nullptr;
    std::string strError;  // why there is none, for every later call too
    bool fNoMemory = false;
  };
  static const Maker kroMaker = [] {
    Maker o;
    void* pLibrary = dlopen("libpanelkit.so", RTLD_LAZY | RTLD_NODELETE);
    if (pLibrary != nullptr) o.pfn = reinterpret_cast<NewUIManagerExport>(dlsym(pLibrary, kszNewUIManagerExport));
    if (o.pfn == nullptr) {
      const char* kpszError = dlerror();
      o.strError = kpszError != nullptr ? kpszError : "no reason given";
      o.fNoMemory = plat::LoaderRanOutOfMemory(o.strError);
    }
    return o;
  }();
  // Memory is said as memory, wherever the caller says it.
  if (kroMaker.fNoMemory) throw std::bad_alloc();
  if (kroMaker.pfn == nullptr) throw std::runtime_error("panelkit could not be loaded: " + kroMaker.strError);
  return kroMaker.pfn;
}

}  // namespace

void UniversalWorkflow::CreateUIManager(bool fDocumentPropertySheets) {
  // The earlier manager goes first, unless a model that may hold its data
  // sources still lives (the plug-ins hold that model): it then stays until
  // the workflow goes.
  if (m_spUIManager && (m_apoDataModelManager || !m_vRetiredDataModels.empty()))
    m_vspRetiredUIManagers.push_back(m_spUIManager);
  m_spUIManager.reset();
  m_fUIManagerInitialized = false;
  m_spUIManager.reset(NewUIManagerFunction()(
      *GetProductDataObj(), m_hPrinter, fDocumentPropertySheets ? UIMODE_DOCUMENT_PROPERTIES : UIMODE_PRINTER_PROPERTIES,
      fDocumentPropertySheets ? kDocumentOffTabMask : kDeviceOffTabMask, WORKFLOW_DEFAULT,
      Application::APP_DEFAULTS_CONTEXT));
}

void UniversalWorkflow::AddUserInterfaceDataSources(std::vector<DataSource*>& rvpoSources, bool fOverState) {
  if (!m_spUIManager) return;
  // A job's settings over the stored state need of the interface what the
  // state cannot hold: the finisher's choices and constraints, and the
  // adaptive learning; the sheets' own features would only cost the job.
  // A model from the sources is stored, so it takes every source.
  if (fOverState && m_fModelsServeJobSettings)
    m_spUIManager->addJobSettingsDataSources(rvpoSources);
  else
    m_spUIManager->addDataSources(rvpoSources);
}

void UniversalWorkflow::AddDeviceDataSource(std::vector<DataSource*>& rvpoSources, DataModelManager* poStateModel) {
  if (m_pDataSourceProvider == nullptr) return;
  if (DataSource* poDevice = m_pDataSourceProvider->PeekDeviceDataSource()) {
    if (auto* poInterface = dynamic_cast<DeviceInterface*>(poDevice)) poInterface->SetJoinsLearnedState(poStateModel != nullptr);
    // First: its capabilities replace the lists of the sources before it, as
    // the learned printer's device came first when its state was made (the
    // state, and the plug-ins' sources, then add their own again).
    rvpoSources.insert(rvpoSources.begin(), poDevice);
    // The state holds none of the features the device's restrictions build
    // on: the model's own source of them joins last, as it does a model
    // from the sources.
    if (poStateModel != nullptr) rvpoSources.push_back(&poStateModel->GetCbrDataSource());
  } else if (DataSource* poConstraints = m_pDataSourceProvider->GetProductConstraintsSource(m_hPrinter)) {
    // Without the device, the rules of the printer's model come alone.
    rvpoSources.push_back(poConstraints);
  }
  // After them: the printer's installed options as stored with it stand
  // over what the state or the device's auto-configuration gave.
  if (DataSource* poStored = m_pDataSourceProvider->GetStoredInstalledOptionsSource(m_hPrinter))
    rvpoSources.push_back(poStored);
}

HRESULT UniversalWorkflow::HandlePropertySheets(PROPSHEETUI_INFO* pPSUIInfo, bool fDocument) {
  if (pPSUIInfo == nullptr || pPSUIInfo->pfnComPropSheet == nullptr) return E_INVALIDARG;
  try {
    const DataModelIds::DataModelModeEnum keMode = fDocument ? DataModelIds::DM_MODE_DOCUMENT : DataModelIds::DM_MODE_DEVICE;
    const UIMode keUIMode = fDocument ? UIMODE_DOCUMENT_PROPERTIES : UIMODE_PRINTER_PROPERTIES;
    // A model of the other kind (the other sheets', or one built for them)
    // cannot serve these pages; the earlier sheet may still show it, so it
    // is put aside, and these sheets get a model of their own kind.
    // The model put aside for this kind before (its sheet may still show
    // it) serves again, so the models stay one per kind.
    if (m_apoDataModelManager && m_apoDataModelManager->GetDataModelMode() != keMode) {
      RetireDataModel();
      RestoreDataModel(keMode);
    }
    // Each sheet has a manager of its own kind (a manager makes its pages
    // once). One made ahead for this kind (its sources may be in the model)
    // serves; otherwise a new one, made before any model so that its
    // sources join the one built here.
    if (!m_spUIManager || m_fUIManagerInitialized || m_spUIManager->getMode() != keUIMode) CreateUIManager(fDocument);
    if (!m_apoDataModelManager) {
      m_fSheetsAskUnknownRestrictions = fDocument;
      struct Reset {
        bool& rf;
        ~Reset() { rf = false; }
      } oReset{m_fSheetsAskUnknownRestrictions};
      if (!InstantiateDatamodel(keMode, WF_DM_FULLBLOWN_WITH_UI)) return E_FAIL;
    }
    // The document sheets show the DEVMODE they are opened on; their
    // choices reach it on OK and Apply.
    if (fDocument) {
      ShowSheetsDevmode(*m_apoDataModelManager);
      if (!m_apoSheetsObserver) m_apoSheetsObserver = std::make_unique<UniversalWorkflowSheetsObserver>(*this);
      m_apoSheetsObserver->Watch(*m_apoDataModelManager);
    }
    m_fUIManagerInitialized = true;
    // A user who may not change the printer sees its pages read-only.
    m_spUIManager->initializeForCPSUI(pPSUIInfo->hComPropSheet, pPSUIInfo->pfnComPropSheet, *m_apoDataModelManager,
                                      *GetProductStringLoader(), nullptr, !fDocument && m_fNoPermission);
    return S_OK;
  } catch (const std::exception& kroException) {
    X_DEBUG_MSG(DebugMessageCategories::errors, u"The property sheets could not be made: %s",
                OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
    return E_FAIL;
  }
}

void UniversalWorkflow::RetireDataModel() {
  if (!m_apoDataModelManager) return;
  RetiredDataModel oRetired;
  oRetired.apoModel = std::move(m_apoDataModelManager);
  oRetired.apoStateSource = std::move(m_apoStateSource);
  oRetired.fFromState = m_fModelFromState;
  m_vRetiredDataModels.push_back(std::move(oRetired));
  m_pDataModelManager = nullptr;
  m_fModelFromState = false;
}

bool UniversalWorkflow::RestoreDataModel(DataModelIds::DataModelModeEnum eMode) {
  if (m_apoDataModelManager) return false;
  for (auto it = m_vRetiredDataModels.begin(); it != m_vRetiredDataModels.end(); ++it) {
    if (!it->apoModel || it->apoModel->GetDataModelMode() != eMode) continue;
    m_apoDataModelManager = std::move(it->apoModel);
    m_apoStateSource = std::move(it->apoStateSource);
    m_fModelFromState = it->fFromState;
    m_pDataModelManager = m_apoDataModelManager.get();
    m_vRetiredDataModels.erase(it);
    return true;
  }
  return false;
}

HRESULT UniversalWorkflow::HandleDocumentPropertySheets(PROPSHEETUI_INFO* pPSUIInfo, LPARAM) {
  return HandlePropertySheets(pPSUIInfo, true);
}

HRESULT UniversalWorkflow::HandleDevicePropertySheets(PROPSHEETUI_INFO* pPSUIInfo, LPARAM) {
  return HandlePropertySheets(pPSUIInfo, false);
}
