#include "UIManager.h"

#include "DataModelFeatureServices.h"
#include "UIEventIds.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "ProductData.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "UIALHandler.h"
#include "UIAdditionalSpotColorantHandler.h"
#include "UIBookletTrimWidthCapabilitiesHandler.h"
#include "UIBookletTwoSidedTrimCapabilitiesHandler.h"
#include "UIClearDryInkSubHandler.h"
#include "UIColorAccessPinHandler.h"
#include "UIColorEffectsHandler.h"
#include "UIColorHandler.h"
#include "UIDFAFinisherProfileHandler.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDialogProcedure.h"
#include "UIDataSource.h"
#include "UIDelayHandler.h"
#include "UIEventProcessor.h"
#include "UIExceptionsAndInsertsDataSource.h"
#include "UIFinishingHandler.h"
#include "UIGreenFeaturesHandler.h"
#include "UIJobAccountingPromptHandler.h"
#include "UILineWeightAdjustmentHandler.h"
#include "UIMRUHandler.h"
#include "UIMessageManager.h"
#include "UINaturalLanguageColorHandler.h"
#include "UIOffsetHandler.h"
#include "UIPadPrintingHandler.h"
#include "UIPopupLauncher.h"
#include "UIServices.h"
#include "UISpecialFeatureHandler.h"
#include "UITrayHandler.h"
#include "UITrayMappingHandler.h"
#include "UIUsedBGFSettingsHandler.h"
#include "UIWhiteCoatHandler.h"
#include "UIZEVOzeConfirmationSheetHandler.h"
#include "ValueId.h"

UIManager::UIManager(ProductData& roProductData, HANDLE hPrinter, UIMode eMode, DWORD dwOffTabMask,
                     Workflow eWorkflow, Application::ExplorerContext eExplorerContext)
    : m_eMode(eMode),
      m_eWorkflow(eWorkflow),
      m_eExplorerContext(eExplorerContext),
      m_dwOffTabMask(dwOffTabMask),
      m_pProductData(&roProductData),
      m_hPrinter(hPrinter) {
  m_apoUIDataSource = std::make_unique<UIDataSource>(roProductData, hPrinter);
  // Construction order, each with its place in the integration order.
  struct Made {
    std::unique_ptr<DataSource> ap;
    int iOrder;
  };
  std::vector<Made> v;
  v.push_back({std::make_unique<UIFinishingHandler>(roProductData), 2});
  v.push_back({std::make_unique<UIColorAccessPinHandler>(), 11});
  v.push_back({std::make_unique<UIExceptionsAndInsertsDataSource>(roProductData), 12});
  v.push_back({std::make_unique<UIColorHandler>(roProductData), 17});
  v.push_back({std::make_unique<UIDelayHandler>(), 18});
  v.push_back({std::make_unique<UIMRUHandler>(), 19});
  {
    auto apoSpecialFeatures = std::make_unique<UISpecialFeatureHandler>(roProductData, hPrinter, static_cast<int32_t>(eWorkflow));
    apoSpecialFeatures->GetSpecialFeaturesFromXMLPreconfig();
    v.push_back({std::move(apoSpecialFeatures), 20});
  }
  v.push_back({std::make_unique<UIUsedBGFSettingsHandler>(), 21});
  v.push_back({std::make_unique<UINaturalLanguageColorHandler>(roProductData), 22});
  v.push_back({std::make_unique<UIGreenFeaturesHandler>(), 23});
  v.push_back({std::make_unique<UIOffsetHandler>(), 3});
  v.push_back({std::make_unique<UILineWeightAdjustmentHandler>(), 4});
  v.push_back({std::make_unique<UIZEVOzeConfirmationSheetHandler>(), 5});
  v.push_back({std::make_unique<UIAdditionalSpotColorantHandler>(roProductData), 6});
  v.push_back({std::make_unique<UIColorEffectsHandler>(roProductData), 7});
  v.push_back({std::make_unique<UIClearDryInkSubHandler>(), 8});
  v.push_back({std::make_unique<UIDFAFinisherProfileHandler>(), 13});
  v.push_back({std::make_unique<UIBookletTrimWidthCapabilitiesHandler>(), 14});
  v.push_back({std::make_unique<UIBookletTwoSidedTrimCapabilitiesHandler>(), 15});
  v.push_back({std::make_unique<UIPadPrintingHandler>(), 16});
  v.push_back({std::make_unique<UIJobAccountingPromptHandler>(), 10});
  v.push_back({std::make_unique<UITrayMappingHandler>(hPrinter), 24});
  v.push_back({std::make_unique<UIWhiteCoatHandler>(), 9});
  v.push_back({std::make_unique<UIALHandler>(roProductData, hPrinter), 25});
  m_vpoIntegrationOrder.assign(kDataSourceCount, nullptr);
  m_vpoIntegrationOrder[0] = m_apoUIDataSource.get();
  for (Made& r : v) {
    m_vpoIntegrationOrder[static_cast<size_t>(r.iOrder - 1)] = r.ap.get();
    m_vapoHandlers.push_back(std::move(r.ap));
  }
}

UIManager* NewUIManager(ProductData& roProductData, HANDLE hPrinter, UIMode eMode, DWORD dwOffTabMask,
                        Workflow eWorkflow, Application::ExplorerContext eExplorerContext) {
  return new UIManager(roProductData, hPrinter, eMode, dwOffTabMask, eWorkflow, eExplorerContext);
}

void UIManager::releaseInterface() {
  m_apoTabManager.reset();
  m_apoPopupLauncher.reset();
  m_apoEventProcessor.reset();
  m_apoMessageManager.reset();
}

UIManager::~UIManager() {
  // The data sources first (the handlers that stand last in the destruction
  // order are the last three of the construction order), then the tab
  // manager before the message manager it unregisters from.
  m_apoUIDataSource.reset();
  for (size_t i = 0; i + 3 < m_vapoHandlers.size(); ++i) m_vapoHandlers[i].reset();
  m_apoTabManager.reset();
  m_apoPopupLauncher.reset();
  m_apoEventProcessor.reset();
  m_apoMessageManager.reset();
  m_apoData.reset();
  m_apoStringGenerator.reset();
  m_apoServices.reset();
  m_vapoHandlers.clear();
}

void UIManager::addDataSources(std::vector<DataSource*>& rvpoSources) const {
  rvpoSources.insert(rvpoSources.end(), m_vpoIntegrationOrder.begin(), m_vpoIntegrationOrder.end());
}

void UIManager::addJobSettingsDataSources(std::vector<DataSource*>& rvpoSources) const {
  for (DataSource* po : m_vpoIntegrationOrder)
    if (dynamic_cast<UIFinishingHandler*>(po) != nullptr || dynamic_cast<UIALHandler*>(po) != nullptr)
      rvpoSources.push_back(po);
}

void UIManager::initializePartI(DataModelFeatureServices& roFeatureServices, ProductStringLoader& roStringLoader,
                                HANDLE hActCtx, bool fWithTabManager) {
  m_hInstance = reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&CPSUIDialogProcedure)));
  int32_t iFamily = 0;
  const SettingIdentifier oFamily(FeatureId(CXString(u"kvnd-printer-controller-family")));
  ValueId oValue;
  if (roFeatureServices.IsFeatureSupported(oFamily, true) &&
      roFeatureServices.GetOptionFeature(oFamily).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK))
    iFamily = oValue.GetValueEnum();
  // A model whose device data does not carry the family yet: the product
  // data's, from which the device data takes it.
  else if (m_pProductData != nullptr)
    iFamily = static_cast<int32_t>(m_pProductData->GetControllerFamily(false));
  m_apoData = std::make_unique<UIData>(m_eMode, iFamily, m_eWorkflow, m_pProductData->GetPrinterProductUniqueId(),
                                       m_eExplorerContext);
  m_apoServices = std::make_unique<UIServices>();
  m_apoMessageManager = std::make_unique<UIMessageManager>();
  m_apoStringGenerator = std::make_unique<UIDataDrivenStringGenerator>(&roFeatureServices, &roStringLoader, m_pProductData);
  m_apoUIDataSource->getTrayHandler().setStringGenerator(m_apoStringGenerator.get());
  m_apoPopupLauncher = std::make_unique<UIPopupLauncher>(m_apoMessageManager.get(), m_hInstance, &roFeatureServices,
                                                         m_apoStringGenerator.get(), m_pProductData, m_apoData.get(),
                                                         nullptr, m_apoServices.get(), hActCtx, m_eMode);
  m_apoEventProcessor = std::make_unique<UIEventProcessor>(m_apoPopupLauncher.get(), &roFeatureServices, m_pProductData,
                                                           m_apoStringGenerator.get());
  UIEventProcessor* pEvents = m_apoEventProcessor.get();
  m_apoPopupLauncher->setEventProcessor(pEvents);
  m_apoUIDataSource->setEventProcessor(pEvents);
  m_apoUIDataSource->getTrayHandler().setEventProcessor(pEvents);
  for (const auto& krap : m_vapoHandlers) {
    if (auto* p = dynamic_cast<UISpecialFeatureHandler*>(krap.get())) p->setEventProcessor(pEvents);
    if (auto* p = dynamic_cast<UIDFAFinisherProfileHandler*>(krap.get())) p->setEventProcessor(pEvents);
    if (auto* p = dynamic_cast<UITrayMappingHandler*>(krap.get())) p->setEventProcessor(pEvents);
    if (auto* p = dynamic_cast<UIUsedBGFSettingsHandler*>(krap.get())) p->setEventProcessor(pEvents);
    if (auto* p = dynamic_cast<UIALHandler*>(krap.get())) p->setEventProcessor(pEvents);
  }
  if (fWithTabManager)
    m_apoTabManager = std::make_unique<UITabManager>(m_apoServices.get(), m_apoMessageManager.get(), m_hInstance,
                                                     &roFeatureServices, m_apoStringGenerator.get(), m_pProductData,
                                                     pEvents, m_eMode, m_dwOffTabMask);
}

void UIManager::initializePartII(DataModelFeatureServices& roFeatureServices) {
  m_apoMessageManager->addPrimaryHandler(m_apoTabManager.get());
  m_apoTabManager->m_fPrimaryRegistered = true;
  roFeatureServices.RecordTransactions();
  std::vector<const UIContainerData*> vOffTabs;
  for (const auto& krap : m_apoData->getOffTabs()) vOffTabs.push_back(krap.get());
  m_apoTabManager->createOfftabs(vOffTabs);
  dump();
}

void UIManager::initializeForCPSUI(HANDLE hComPropSheet, UICpsuiCallback pfnCallback,
                                   DataModelFeatureServices& roFeatureServices, ProductStringLoader& roStringLoader,
                                   HANDLE hActCtx, bool fTvFlag) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIManager::initializeForCPSUI ActivationContext=0x%lx",
              static_cast<long long>(reinterpret_cast<intptr_t>(hActCtx)));
  initializePartI(roFeatureServices, roStringLoader, hActCtx, true);
  m_apoTabManager->addPagesForCPSUI(hComPropSheet, pfnCallback, *m_apoData, hActCtx, fTvFlag);
  initializePartII(roFeatureServices);
}

void UIManager::initialize(HWND hwndSheet, DataModelFeatureServices& roFeatureServices,
                           ProductStringLoader& roStringLoader, HANDLE hActCtx) {
  initializePartI(roFeatureServices, roStringLoader, hActCtx, true);
  m_apoTabManager->addPagesToPropertySheet(hwndSheet, *m_apoData, hActCtx);
  initializePartII(roFeatureServices);
}

bool UIManager::runAsPropertySheet(DataModelFeatureServices& roFeatureServices, ProductStringLoader& roStringLoader,
                                   HANDLE hActCtx) {
  initializePartI(roFeatureServices, roStringLoader, hActCtx, true);
  const ListOfFeaturesRef oJob = roFeatureServices.GetFeatures(FeatureId(CXString(u"kvnd-job")));
  if (m_eMode == UIMODE_PRINT_TIME_SHEET && !m_apoPopupLauncher->runFaxPreCheck(nullptr)) return false;
  std::vector<const UIContainerData*> vTabs;
  for (const auto& krap : m_apoData->getTabs()) vTabs.push_back(krap.get());
  std::vector<HPROPSHEETPAGE> vPages(vTabs.size() + 1, nullptr);
  PROPSHEETHEADERW oHeader{};
  oHeader.dwSize = PROPSHEETHEADERW_V2_SIZE;
  oHeader.dwFlags = PSH_NOAPPLYNOW;
  oHeader.hInstance = m_hInstance;
  oHeader.pszCaption = m_apoData->getTitle().GetLpcwstr();
  oHeader.nStartPage = 0;
  oHeader.phpage = vPages.data();
  oHeader.nPages = static_cast<UINT>(m_apoTabManager->createPropertySheetPages(vPages.data(), vTabs, oJob, hActCtx));
  initializePartII(roFeatureServices);
  return PropertySheetW(&oHeader) > 0;
}

bool UIManager::runAsDialog(DataModelFeatureServices& roFeatureServices, ProductStringLoader& roStringLoader,
                            HANDLE hActCtx) {
  initializePartI(roFeatureServices, roStringLoader, hActCtx, false);
  roFeatureServices.RecordTransactions();
  if (m_eMode != UIMODE_PRINT_TIME_DIALOG) return false;
  if (!m_apoPopupLauncher->runFaxPreCheck(nullptr)) {
    m_apoEventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_RUN_AS_DIALOG_CANCEL, nullptr);
    return false;
  }
  m_apoPopupLauncher->setRunAsDialog(true);
  const bool fOk = m_apoPopupLauncher->doLaunchDialog(104, roFeatureServices.GetFeatures(), nullptr, nullptr);
  m_apoEventProcessor->notifyDataModel(
      fOk ? DataModelIds::EVENT_DRIVER_UI_RUN_AS_DIALOG_OK : DataModelIds::EVENT_DRIVER_UI_RUN_AS_DIALOG_CANCEL, nullptr);
  return fOk;
}

void UIManager::TriggerMainUIOK() {
  if (!m_apoTabManager || m_apoTabManager->getPropertySheetWindow() == nullptr) return;
  PostMessageW(m_apoTabManager->getPropertySheetWindow(), WM_COMMAND, IDOK,
               reinterpret_cast<LPARAM>(m_apoTabManager->getOkButton()));
}

void UIManager::ShowOffTabs() {
  if (m_apoTabManager) m_apoTabManager->showOfftabs();
}

void UIManager::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIManager dump:");
  if (m_apoTabManager) m_apoTabManager->dump();
}
