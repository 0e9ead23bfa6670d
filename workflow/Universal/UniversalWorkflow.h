#pragma once
// The universal workflow object of "flowplug": builds the printer's model
// from the provider's data sources (or from the provider's cached model
// state while it still belongs to the printer's configuration), keeps it for
// later requests, writes it into the job's DEVMODEs and the registry, and
// answers the plug-ins' workflow questions, some from the cached info
// nuggets without a model. Everything it makes it owns; the provider, the
// feature managers and services the plug-ins set stay theirs. Failed checks
// report and answer the failure value; a failed build leaves no model.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "CXString.h"
#include "WorkflowBase.h"

struct ConfigSettingEntry;

class ApplicationFeatureServicesBase;
class AttributeBytes;
class IPrintCoreHelper;
class MsFeatureManager;
class ProductData;
class ProductStringLoader;
class DataSource;
class UIManager;
class UniversalWorkflowPolicySource;
class UniversalWorkflowPrinterNameSource;
class UniversalWorkflowSheetsObserver;
class UniversalWorkflowStateSource;

class UniversalWorkflow : public WorkflowBase {
 public:
  // The items of the info nuggets, the attribute list stored beside the
  // state with the first model of a printer configuration. Other items are
  // never stored.
  enum InfoNuggetItemEnum : LONG {
    DMIN_DEFAULT_MEDIA_TYPE = 8,                 // option: "media-type" of the effective media
    DMIN_DEFAULT_MEDIA_COLOR = 9,                // option: "media-color" of the effective media
    DMIN_DEFAULT_INPUT_TRAY = 10,                // option: "input-tray" of "media-col"
    DMIN_DEFAULT_ACCOUNTING_SELECTION = 11,      // option: the accounting system of the installed options
    DMIN_SAVE_NAME_MIN_CHARACTERS = 13,          // integers: character limits (mailbox number: its range)
    DMIN_SAVE_NAME_MAX_CHARACTERS = 14,
    DMIN_SAVE_LOCATION_MIN_CHARACTERS = 15,
    DMIN_SAVE_LOCATION_MAX_CHARACTERS = 16,
    DMIN_SAVE_MAILBOX_NUMBER_MIN_CHARACTERS = 17,
    DMIN_SAVE_MAILBOX_NUMBER_MAX_CHARACTERS = 18
  };
  static constexpr DWORD kdwWorkflowType = 3;

  UniversalWorkflow();
  // The model goes before the managers and loaders it holds references to.
  ~UniversalWorkflow() override;

  // ---- binding and product data ----
  void SetPrinterHandle(HANDLE hPrinter) override;
  DWORD GetWorkFlowType() override;
  void SetPropertySheetType(DWORD dwPropertySheetType) override;
  void SetModelsServeJobSettings(bool fJobSettings) override { m_fModelsServeJobSettings = fJobSettings; }
  // Initialised on the first request with the printer handle, empty texts
  // and model type 4; the one product-data slot of the workflow.
  ProductData* GetProductDataObj() override;
  // Made on the first request over the product data.
  ProductStringLoader* GetProductStringLoader() override;

  // ---- the model ----
  // A model present is reused. Otherwise WF_DM_NONE builds none;
  // WF_DM_DEVICECAPABILITIESONLY integrates the device capabilities source
  // alone; WF_DM_FULLBLOWN and WF_DM_FULLBLOWN_WITH_UI every source the
  // provider gives, in its order, starting from the cached state when the
  // provider calls it valid. WF_DM_FULLBLOWN_WITH_UI adds the UI manager's
  // data sources when there is a manager: after the state (brought in as a
  // data source, the media handler ahead of it, the other built-in sources
  // left out but the restrictions'; of a job's settings, only the handlers
  // they need) or after the provider's. Without a manager it is built as
  // WF_DM_FULLBLOWN. A state that fails to import is deleted and the model is
  // built from the sources. A model built from the sources stores its state
  // (without secrets) and the info nuggets.
  bool InstantiateDatamodel(DataModelIds::DataModelModeEnum eDataModelMode,
                            WorkflowDatamodelType eWorkflowDatamodelType) override;
  bool LoadSettingsInitializeDataModelAndWriteDevmode(MsFeatureManager* pMsFeatureManager,
                                                      WorkflowDatamodelType eWorkflowDatamodelType,
                                                      DataModelIds::DataModelModeEnum eDataModelMode,
                                                      bool fApplyAdminDocDefaults, bool fWriteDevmode,
                                                      ExistingModel eExisting = ExistingModel::KeepsItsOwn) override;
  bool LoadCommonlyUsedFeaturesFromXmlConfigFile(LONG lFeature) override;
  bool ApplyCommonFeatureConfiguration(LONG lFeature) override;
  bool ApplyEnforcedCommonFeatureSettings();
  LONG EnforcedCommonFeatureValue(LONG lFeature) override;
  // The options the configuration enforces (its "EnforcedSetting" entries
  // of one feature and one value), feature and value, the last entry of a
  // feature holding; empty when none can be read.
  std::vector<std::pair<LONG, LONG>> EnforcedCommonFeatureValues();

  // ---- the operations the plug-ins' WorkflowObject forwards ----
  bool UpdatePublicAndPrivateDevmodeWithDataModelData() override;
  // The document sheets' model (the current one, or one an open sheet still
  // shows after the other sheets got their own) into the sheet's DEVMODE.
  bool WriteSheetsModelIntoDevmode(DataModelManager& roModel);
  // On the document sheets' OK and Apply: the copies count the pages show
  // becomes the application's (dmCopies'), while the job takes those.
  void TakeSheetsCopiesAsApplications(DataModelManager& roModel);
  // The document sheets' DEVMODE (its settings item, then its public and
  // private fields) into the model they show, whatever the model started
  // from; its dmCopies becomes the count the pages show. Nothing without a
  // DEVMODE; one that does not read is reported and shown as far as it read.
  void ShowSheetsDevmode(DataModelManager& roModel);
  bool CacheDeviceSettingWithDatamodelData(const ByteBuffer& krbufDeviceSettings) override;
  // Writes nothing while m_fNoPermission is set.
  bool UpdateRegistryWithDataModelData(bool fFirstFlag, bool fSecondFlag) override;

  // ---- cached model information, without a model ----
  void GetOptionFromCachedDataModelInfoNuggets(HANDLE hPrinter, LONG lItem, CXString& rcsOption,
                                               bool& rfFound) override;
  bool GetBooleanFromCachedDataModelInfoNuggets(HANDLE hPrinter, LONG lItem, bool& rfFound) override;
  LONG GetIntegerFromCachedDataModelInfoNuggets(HANDLE hPrinter, LONG lItem, bool& rfFound) override;
  bool GetPasscodeRule(HANDLE hPrinter, LONG lKind, LONG& rlLength, CXString& rcsValidCharacters) override;

  // ---- platform feature manager and rendering hooks ----
  // Loads the user-interface plug-in by absolute path from this module's
  // folder and resolves "CreateMsFeatureManagerFromDevmodeForWorkflowObject"
  // once; each call makes a new manager over the provider's XDevmode
  // (context 5) and deletes the previous one.
  MsFeatureManager* GetMsFeatureManagerPtr() override;
  // E_NOTIMPL: the universal workflow leaves these to the plug-in.
  HRESULT GetDevmodeForPdev(void* pPdev, ByteBuffer& rbufDevmode) override;
  HRESULT HandleEnablePDEV(void* pDevObj, XDevmode* poXDevmode, void* pPdev, LPCWSTR pszPrinterName,
                           ULONG cPatterns, void* phsurfPatterns, ULONG cjGdiInfo, void* pGdiInfo,
                           ULONG cjDevInfo, void* pDevInfo, void* pDrvEnableData) override;
  HRESULT HandlePsCommand(void* pDevObj, DWORD dwIndex, void* pData, DWORD cbSize, void* pPdev,
                          void* pOemDriverPS, DWORD* pdwResult) override;

  // ---- property sheets (UniversalWorkflowPropertySheets.cpp) ----
  // The document sheets (mode 1, off-tabs top and bottom) and the printer
  // sheets (mode 2, every off-tab) of panelkit's UI manager, its pages given
  // to the core driver's sheet; negative when no page could be made.
  HRESULT HandleDocumentPropertySheets(struct _PROPSHEETUI_INFO* pPSUIInfo, LPARAM lParam) override;
  HRESULT HandleDevicePropertySheets(struct _PROPSHEETUI_INFO* pPSUIInfo, LPARAM lParam) override;
  void CreateUIManager(bool fDocumentPropertySheets) override;
  // The installed models of the driver's language, families first as the
  // product data lists them; models without a dictionary value get values
  // of their own names.
  void UpdateUniversalDriverModels(SourceDataIntegratorInterfaces* poIntegrator, bool fSetCurrentValue) override;
  UIManager* GetUIManager() const { return m_spUIManager.get(); }
  // The manager as shared: a holder keeps it alive past its replacement.
  std::shared_ptr<UIManager> GetSharedUIManager() const { return m_spUIManager; }

  HANDLE GetPrinterHandle() const { return m_hPrinter; }
  const CXString& GetPrinterName() const { return m_csPrinterName; }
  DWORD GetPropertySheetType() const { return m_dwPropertySheetType; }

  // ---- shared by the members above ----
  // The info nuggets are the state of an attribute-bytes raw list: one
  // record per item, its identifier a feature identifier of the item number,
  // its value an option (a value number), an integer or a boolean.
  // The record of one item of the printer's cached info nuggets, read
  // through the bounded import; false when the provider is missing
  // (reported), the cache is empty or damaged, or the item is absent.
  bool FindCachedInfoNugget(HANDLE hPrinter, LONG lItem, std::unique_ptr<AttributeBytes>& rapoRecord);
  // The model's state as stored: secrets left out. Empty without a model.
  void ExportDataModelStateWithoutSecrets(ByteBuffer& rbufState);

  // The signature of the user-interface plug-in's export.
  typedef MsFeatureManager* (*CreateMsFeatureManagerExport)(HANDLE hPrinter, XDevmode& roDevmode, LONG lContext,
                                                           IPrintCoreHelper* pCoreHelper,
                                                           ApplicationFeatureServicesBase* pApplicationFeatureServices,
                                                           bool fFlag);

 private:
  bool ApplyConfiguredSettings(LONG lFeature, bool fOnlyEnforced);
  // The configuration's entries for the model's printer; false when none
  // can be read.
  bool ConfiguredSettings(std::vector<ConfigSettingEntry>& rvEntries);
  // The model from the state, or false (and the state deleted) when it
  // fails to import.
  bool InstantiateDatamodelFromState(DataModelIds::DataModelModeEnum eDataModelMode);
  // The property sheets' model from the state with the interface's own data
  // sources; false (and the state deleted) when it fails to import.
  bool InstantiateDatamodelFromStateWithUserInterface(DataModelIds::DataModelModeEnum eDataModelMode);
  // The device capabilities' model of a printer with a stored state: the
  // state's capabilities with the device-capabilities source over them, so
  // that its caches are computed from what the printer was learned to have;
  // false (and the state deleted) when the state fails to import.
  bool InstantiateCapabilitiesDatamodelFromState(DataModelIds::DataModelModeEnum eDataModelMode);
  // The sources of a model from the state, the state's own among them.
  using StateModelSources = std::function<std::vector<DataSource*>(DataModelManager&, DataSource&)>;
  // The model from the state with the sources listed; false (and the state
  // deleted) when it fails to import, the interface's manager renewed when
  // its sources had met the failed model.
  bool InstantiateDatamodelFromStateWith(DataModelIds::DataModelModeEnum eDataModelMode, bool fUserInterfaceSources,
                                         const StateModelSources& krSources);
  // A model from the state lists the watermarks of the account that stored
  // the state; this user's own take their place (not in the spooler, which
  // has none of a user's).
  void GiveModelFromStateTheUsersWatermarks();
  // Whether a model from the state, the job's or the sheets', takes the
  // device's restrictions for the user, the device's interface made for them.
  bool TakeUsersRestrictions();
  // After a model that held the interface's sources failed and went: a new
  // manager of the same kind, so that no source stays tied to that model.
  void RenewUIManagerAfterFailedModel();
  void InstantiateDatamodelFromSources(DataModelIds::DataModelModeEnum eDataModelMode,
                                       WorkflowDatamodelType eWorkflowDatamodelType);
  // A model of the provider's sources, the device's and the printer's name,
  // apart from the workflow's own (which stays as it is); null when it
  // fails to populate.
  std::unique_ptr<DataModelManager> ModelOfTheSources(DataModelIds::DataModelModeEnum eDataModelMode);
  // The state and the info nuggets of the model just built.
  void StoreStateAndInfoNuggets();
  void BuildInfoNuggets(ByteBuffer& rbufInfoNuggets);
  // The folder of the printer's driver files.
  CXString DataFilesRootPath();

  // Appends the UI manager's data sources when there is one.
  // All the interface's sources, or for a job's settings over the stored
  // state only those the state does not make up for.
  void AddUserInterfaceDataSources(std::vector<DataSource*>& rvpoSources, bool fOverState);
  // Puts the provider's device interface first when it made one (a live
  // session's), with the restrictions source of a model from the state last;
  // without one, the rules of the printer's product constraint file join.
  // The printer's stored installed options join after them all.
  void AddDeviceDataSource(std::vector<DataSource*>& rvpoSources, DataModelManager* poStateModel);
  // Appends the source of the printer's name, and (but to the models of a
  // job's settings, which hold what the DEVMODE asks so that what the policy
  // refuses of it can be told) the administrator's enforced settings.
  void AddPrinterNameSource(std::vector<DataSource*>& rvpoSources);
  HRESULT HandlePropertySheets(struct _PROPSHEETUI_INFO* pPSUIInfo, bool fDocument);
  // Puts the model (with its state source) aside for the pages of an
  // earlier sheet that may still show it; it goes with the workflow.
  void RetireDataModel();
  // Takes back the model put aside for sheets of that kind; false for none.
  bool RestoreDataModel(DataModelIds::DataModelModeEnum eMode);

  // Outlives the model, which holds its data sources; a manager replaced
  // while a model built with its sources lives is kept until the workflow
  // goes.
  std::shared_ptr<UIManager> m_spUIManager;
  bool m_fModelsServeJobSettings = false;
  std::vector<std::shared_ptr<UIManager>> m_vspRetiredUIManagers;
  HANDLE m_hPrinter = nullptr;
  CXString m_csPrinterName;
  // Gives every whole model the printer's name; made with the first one.
  std::unique_ptr<UniversalWorkflowPrinterNameSource> m_apoPrinterNameSource;
  std::unique_ptr<UniversalWorkflowPolicySource> m_apoPolicySource;
  DWORD m_dwPropertySheetType = PST_NONE;
  std::unique_ptr<ProductData> m_apoProductData;
  std::unique_ptr<ProductStringLoader> m_apoProductStringLoader;
  // The stored state as the sheets' model's first source; it outlives the
  // model (declared before it).
  std::unique_ptr<UniversalWorkflowStateSource> m_apoStateSource;
  std::unique_ptr<DataModelManager> m_apoDataModelManager;
  // The model of the sheets of the other kind, put aside while these
  // sheets have theirs (at most one per kind: a sheet of that kind takes it
  // back); it goes after the current model, before its state source.
  struct RetiredDataModel {
    std::unique_ptr<DataModelManager> apoModel;
    std::unique_ptr<UniversalWorkflowStateSource> apoStateSource;
    bool fFromState = false;
  };
  std::vector<RetiredDataModel> m_vRetiredDataModels;
  // The current manager has made its pages (a manager does so once).
  bool m_fUIManagerInitialized = false;
  // Writes the model into the sheet's DEVMODE on the document sheets' OK and
  // Apply; it stops watching before the model goes.
  std::unique_ptr<UniversalWorkflowSheetsObserver> m_apoSheetsObserver;
  // The model came from the printer's stored state: it holds none of the
  // sources' current settings (the DEVMODE's among them).
  bool m_fModelFromState = false;
  // While the document sheets build their model: a user's restrictions the
  // device's cache does not know are asked of the device.
  bool m_fSheetsAskUnknownRestrictions = false;
  // The passcode rules (GetPasscodeRule's kinds 2 to 7) of a model of the
  // printer's sources, read once where the account has no stored state.
  struct PasscodeRuleAnswer {
    bool fFound = false;
    LONG lLength = 0;
    CXString csCharacters;
  };
  std::optional<std::array<PasscodeRuleAnswer, 6>> m_oRulesOfTheSources;
  // The manager GetMsFeatureManagerPtr made last, and the module it came
  // from (a load reference of ours, freed at destruction).
  std::unique_ptr<MsFeatureManager> m_apoMsFeatureManager;
  HMODULE m_hUserInterfaceModule = nullptr;
  CreateMsFeatureManagerExport m_pGetMsFeatureManagerPtr = nullptr;
};
