#pragma once
// The exported entry object of panelkit: one per user interface shown for a
// printer (document or printer property sheet, print-time fax dialog or
// sheet). It owns the interface's data sources (handed to the model before
// it is built), the UI definition data, the services, the message router,
// the pop-up launcher, the event processor and the tab manager, and hands
// the pages to the core driver's common property-sheet UI.
#include <memory>
#include <vector>

#include "Application.h"
#include "PanelkitExport.h"
#include "UIData.h"
#include "UITabManager.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class DataSource;
class ProductData;
class ProductStringLoader;
class UIDataDrivenStringGenerator;
class UIDataSource;
class UIEventProcessor;
class UIMessageManager;
class UIPopupLauncher;
class UIServices;

class PANELKIT_API UIManager {
 public:
  // The off-tab mask bits: top, bottom, left, right.
  static constexpr DWORD kOffTabTop = 1, kOffTabBottom = 2, kOffTabLeft = 4, kOffTabRight = 8;
  static constexpr size_t kDataSourceCount = 25;

  UIManager(ProductData& roProductData, HANDLE hPrinter, UIMode eMode, DWORD dwOffTabMask, Workflow eWorkflow,
            Application::ExplorerContext eExplorerContext);
  virtual ~UIManager();
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  // Appends the 25 data sources in integration order: UIDataSource first,
  // UIALHandler last.
  // Virtual, as releaseInterface: a module that loads panelkit with its
  // first sheet (NewUIManager) calls them through the manager alone.
  virtual void addDataSources(std::vector<DataSource*>& rvpoSources) const;
  virtual void initializeForCPSUI(HANDLE hComPropSheet, UICpsuiCallback pfnCallback, DataModelFeatureServices& roFeatureServices,
                          ProductStringLoader& roStringLoader, HANDLE hActCtx, bool fTvFlag);
  void initialize(HWND hwndSheet, DataModelFeatureServices& roFeatureServices, ProductStringLoader& roStringLoader,
                  HANDLE hActCtx);
  // The print-time forms: a modal sheet of its own (mode 4) or the fax
  // confirmation dialog (mode 3); true when the user closed it with OK.
  bool runAsPropertySheet(DataModelFeatureServices& roFeatureServices, ProductStringLoader& roStringLoader,
                          HANDLE hActCtx);
  bool runAsDialog(DataModelFeatureServices& roFeatureServices, ProductStringLoader& roStringLoader, HANDLE hActCtx);
  UIPopupLauncher* getPopupLauncher() const { return m_apoPopupLauncher.get(); }
  // Posts the OK press to the running sheet.
  void TriggerMainUIOK();
  void ShowOffTabs();
  // The shown interface goes (tabs, off-tabs, pop-ups: the model's
  // observers) while the data sources stay: the owner calls it before the
  // model its sources fed goes, then destroys the manager after the model.
  virtual void releaseInterface();
  virtual void dump() const;
  // Appends what a job's settings take of the interface, in integration
  // order: the finishing handler (the finisher's choices and what they
  // exclude) and the adaptive-learning handler. The sheets' own features
  // and the other handlers' stay out. Last of the virtual calls, so that a
  // module built before it finds the others where they were.
  virtual void addJobSettingsDataSources(std::vector<DataSource*>& rvpoSources) const;

  UIMode getMode() const { return m_eMode; }
  HANDLE getPrinter() const { return m_hPrinter; }
  UITabManager* getTabManager() const { return m_apoTabManager.get(); }
  UIEventProcessor* getEventProcessor() const { return m_apoEventProcessor.get(); }
  UIData* getData() const { return m_apoData.get(); }
  UIMessageManager* getMessageManager() const { return m_apoMessageManager.get(); }

 private:
  void initializePartI(DataModelFeatureServices& roFeatureServices, ProductStringLoader& roStringLoader,
                       HANDLE hActCtx, bool fWithTabManager);
  void initializePartII(DataModelFeatureServices& roFeatureServices);

  // The data sources, made in the constructor (construction order).
  std::unique_ptr<UIDataSource> m_apoUIDataSource;
  std::vector<std::unique_ptr<DataSource>> m_vapoHandlers;  // the 24 handlers, construction order
  std::vector<DataSource*> m_vpoIntegrationOrder;
  std::unique_ptr<UIData> m_apoData;
  std::unique_ptr<UIServices> m_apoServices;
  std::unique_ptr<UIMessageManager> m_apoMessageManager;
  std::unique_ptr<UIDataDrivenStringGenerator> m_apoStringGenerator;
  std::unique_ptr<UIPopupLauncher> m_apoPopupLauncher;
  std::unique_ptr<UIEventProcessor> m_apoEventProcessor;
  std::unique_ptr<UITabManager> m_apoTabManager;
  HINSTANCE m_hInstance = nullptr;
  UIMode m_eMode;
  Workflow m_eWorkflow;
  Application::ExplorerContext m_eExplorerContext;
  DWORD m_dwOffTabMask;
  ProductData* m_pProductData;
  HANDLE m_hPrinter;
};

// A new manager, for a module that loads panelkit by name with its first
// sheet rather than at its own load: a print job shows no sheet.
extern "C" PANELKIT_API UIManager* NewUIManager(ProductData& roProductData, HANDLE hPrinter, UIMode eMode,
                                                DWORD dwOffTabMask, Workflow eWorkflow,
                                                Application::ExplorerContext eExplorerContext);
using NewUIManagerExport = decltype(&NewUIManager);
inline constexpr char kszNewUIManagerExport[] = "NewUIManager";
