#include "UniversalWorkflow.h"
#include "UniversalWorkflowSheetsObserver.h"
#include "UniversalWorkflowStateSource.h"
#include "UniversalWorkflowPolicySource.h"
#include "UniversalWorkflowPrinterNameSource.h"

#include <new>
#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "AttributeTranslator.h"
#include "AttributeValue.h"
#include "BytesFeatureRef.h"
#include "ByteBuffer.h"
#include "CodeModules.h"
#include "ContextBasedRestrictions.h"
#include "PlatformVersion.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DataSourceProvider.h"
#include "DataSourceProviderWithDataSources.h"
#include "DeviceInterface.h"
#include "DeviceSettingsManager.h"
#include "DriverLoadedContext.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaHandler.h"
#include "MsFeatureManager.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PluginModuleInstance.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "StringCapability.h"
#include "StringFeatureRef.h"
#include "UIManager.h"
#include "WatermarkVerticalFeature.h"

namespace DM = DataModelIds;

namespace {

// The user-interface plug-in, beside this module.
constexpr const char16_t* kszUserInterfaceModule = u"dlgplug.dll";
constexpr const char* kszCreateMsFeatureManagerExport = "CreateMsFeatureManagerFromDevmodeForWorkflowObject";

// A feature of the saved-job disposition's save-info collection.
SettingIdentifier SaveInfoFeature(DM::tagFeatureEnum eFeature) {
  return SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO, eFeature);
}

// The string capability of a string or byte-buffer feature the model
// supports (passwords are byte buffers); null for any other.
OdqUniquePtr<CapabilitiesNode> StringCapabilityOf(DataModelManager& roModel, const SettingIdentifier& kroFeature) {
  OdqUniquePtr<CapabilitiesNode> apoNode;
  try {
    if (!roModel.IsFeatureSupported(kroFeature, false)) return apoNode;
    const AttributeValue::AttributeValueEnum keSyntax = kroFeature.GetFeatureIdByRef().GetSyntax();
    if (keSyntax == AttributeValue::AVTE_STRING)
      apoNode = roModel.GetStringFeature(kroFeature).GetCapabilities();
    else if (keSyntax == AttributeValue::AVTE_BYTES)
      apoNode = roModel.GetBytesFeature(kroFeature).GetCapabilities();
  } catch (const std::exception&) {
    return OdqUniquePtr<CapabilitiesNode>();
  }
  if (apoNode && apoNode->GetCapabilityType() != CAPABILITY_STRING) apoNode.reset();
  return apoNode;
}

// The default option of a feature the model supports, as an item.
void AddDefaultOption(DataModelManager& roModel, LONG lItem, const SettingIdentifier& kroFeature,
                      AttributeBytesRawList& roNuggets) {
  ValueId oValue;
  try {
    if (!roModel.GetOptionFeature(kroFeature).GetDefaultValue(oValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK)) return;
  } catch (const std::exception&) {
    return;
  }
  roNuggets.AddAttributeBytes(AttributeBytesFeatureId(lItem),
                              AttributeBytesOptionValue(AttributeBytesValueId(static_cast<LONG>(oValue.GetValueEnum()))));
}

// The limits of a supported feature, as two items: the character limits of
// a string capability, else the feature's integer range (the mailbox number
// is an integer); none without either.
void AddLimits(DataModelManager& roModel, LONG lMinItem, LONG lMaxItem, const SettingIdentifier& kroFeature,
               AttributeBytesRawList& roNuggets) {
  int iMin = 0;
  int iMax = 0;
  if (const OdqUniquePtr<CapabilitiesNode> kapoNode = StringCapabilityOf(roModel, kroFeature)) {
    const auto& kroCapability = static_cast<const StringCapability&>(*kapoNode);
    iMin = kroCapability.GetMinCharacters();
    iMax = kroCapability.GetMaxCharacters();
  } else {
    try {
      if (!roModel.IsFeatureSupported(kroFeature, false) ||
          !roModel.GetCapabilitiesIntegrator().GetIntegerRange(kroFeature, iMin, iMax))
        return;
    } catch (const std::exception&) {
      return;
    }
  }
  roNuggets.AddAttributeBytes(AttributeBytesFeatureId(lMinItem), AttributeBytesIntegerValue(iMin));
  roNuggets.AddAttributeBytes(AttributeBytesFeatureId(lMaxItem), AttributeBytesIntegerValue(iMax));
}

// The device's download objects registered with a model that is about to
// go keep posting to it from their threads (the device interface outlives
// the workflow's models): they are stopped and let go of it first.
void ShutDownDownloadThreads(DataModelManager& roModel) {
  try {
    roModel.ProcessEvent(EventNotification(EventId(DM::EVENT_SHUT_DOWN_THREADS)));
  } catch (const std::exception& kroException) {
    X_ASSERT(false, u"The model's download objects could not be stopped: %s",
             OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
  }
}

}  // namespace

UniversalWorkflow::UniversalWorkflow() = default;

UniversalWorkflow::~UniversalWorkflow() {
  if (m_apoDataModelManager) ShutDownDownloadThreads(*m_apoDataModelManager);
  for (RetiredDataModel& rRetired : m_vRetiredDataModels)
    if (rRetired.apoModel) ShutDownDownloadThreads(*rRetired.apoModel);
  // The pages observe the model and the model holds the UI's data sources:
  // the pages go first, the sources after the model.
  if (m_spUIManager) m_spUIManager->releaseInterface();
  for (const std::shared_ptr<UIManager>& krsp : m_vspRetiredUIManagers) krsp->releaseInterface();
  if (m_apoSheetsObserver) m_apoSheetsObserver->Release();
  m_pDataModelManager = nullptr;
  m_apoDataModelManager.reset();
  m_apoStateSource.reset();
  for (RetiredDataModel& rRetired : m_vRetiredDataModels) {
    rRetired.apoModel.reset();
    rRetired.apoStateSource.reset();
  }
  m_apoMsFeatureManager.reset();
  m_apoProductStringLoader.reset();
  m_apoProductData.reset();
  if (m_hUserInterfaceModule != nullptr) FreeLibrary(m_hUserInterfaceModule);
}

void UniversalWorkflow::SetPrinterHandle(HANDLE hPrinter) {
  m_hPrinter = hPrinter;
  m_csPrinterName = CXString();
  if (hPrinter != nullptr) {
    Printer oPrinter(hPrinter);
    m_csPrinterName = oPrinter.GetPrinterName();
  }
}

DWORD UniversalWorkflow::GetWorkFlowType() { return kdwWorkflowType; }

void UniversalWorkflow::SetPropertySheetType(DWORD dwPropertySheetType) {
  X_ASSERT(dwPropertySheetType == PST_DOCUMENT || dwPropertySheetType == PST_DEVICE);
  m_dwPropertySheetType = dwPropertySheetType;
}

ProductData* UniversalWorkflow::GetProductDataObj() {
  if (!m_apoProductData) {
    m_apoProductData = std::make_unique<ProductData>();
    m_apoProductData->Initialize(m_hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString());
  }
  return m_apoProductData.get();
}

ProductStringLoader* UniversalWorkflow::GetProductStringLoader() {
  if (!m_apoProductStringLoader) m_apoProductStringLoader = std::make_unique<ProductStringLoader>(*GetProductDataObj());
  return m_apoProductStringLoader.get();
}

namespace {

// The device's last answer for the user, as cached: a cache that cannot be
// read restricts nothing the model could know of (memory is said as memory).
ContextBasedRestrictions::CachedAnswer CachedAnswerOf(HANDLE hPrinter) {
  try {
    return ContextBasedRestrictions::CachedForPrinter(hPrinter);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return ContextBasedRestrictions::CachedAnswer::kNone;
  }
}

}  // namespace

bool UniversalWorkflow::InstantiateDatamodel(DM::DataModelModeEnum eDataModelMode,
                                             WorkflowDatamodelType eWorkflowDatamodelType) {
  if (m_apoDataModelManager) return true;
  if (eWorkflowDatamodelType == WF_DM_NONE) return false;
  if (m_pDataSourceProvider == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "(0 != m_pDataSourceProvider)", true,
                      u"Coding error: A SetDataSourceProviderPtr() must be called before instantiating a DataModel!");
    return false;
  }
  // The property sheets' model carries the interface's own data sources
  // (the sheets make the UI manager before the model); a model without them
  // starts from the state alone, as it always did.
  const bool kfWithUserInterface = eWorkflowDatamodelType == WF_DM_FULLBLOWN_WITH_UI && m_spUIManager;
  // Only a whole model is stored, so only a whole model starts from one.
  const bool kfWholeModel = eWorkflowDatamodelType != WF_DM_DEVICECAPABILITIESONLY;
  const bool kfFromState = kfWholeModel && m_pDataSourceProvider->IsValidDataModelStateCache(m_hPrinter) == 1;
  const bool kfWithRestrictions =
      kfFromState && eWorkflowDatamodelType == WF_DM_FULLBLOWN_WITH_UI && TakeUsersRestrictions();
  if (kfFromState && (kfWithUserInterface || kfWithRestrictions ? InstantiateDatamodelFromStateWithUserInterface(eDataModelMode)
                                                                 : InstantiateDatamodelFromState(eDataModelMode))) {
    try {
      GiveModelFromStateTheUsersWatermarks();
    } catch (...) {
      // A model without the user's watermarks would refuse her choice of
      // one: it goes, and the next call builds the model anew.
      if (m_apoDataModelManager) ShutDownDownloadThreads(*m_apoDataModelManager);
      m_pDataModelManager = nullptr;
      m_apoDataModelManager.reset();
      m_apoStateSource.reset();
      m_fModelFromState = false;
      throw;
    }
    return true;
  }
  // The device capabilities alone know none of the trays, papers or media a
  // learned printer's device gave: their caches come from the state that
  // holds them, where there is one.
  if (!kfWholeModel && m_pDataSourceProvider->IsValidDataModelStateCache(m_hPrinter) == 1 &&
      InstantiateCapabilitiesDatamodelFromState(eDataModelMode))
    return true;
  InstantiateDatamodelFromSources(eDataModelMode, eWorkflowDatamodelType);
  if (kfWholeModel) StoreStateAndInfoNuggets();
  return true;
}

bool UniversalWorkflow::TakeUsersRestrictions() {
  auto* const kpoProvider = dynamic_cast<DataSourceProviderWithDataSources*>(m_pDataSourceProvider);
  if (kpoProvider == nullptr) return false;
  // A model of a user whom the device's last answer, cached for her,
  // restricts something, the job's and the sheets' alike, takes those
  // restrictions in through the device's interface asking the device
  // nothing: what a DEVMODE asks of it, and what the sheets offer her,
  // meet them there. The document sheets of a user the device never
  // answered for ask it first, as her job would: the sheets are often her
  // first act on the printer, and the DEVMODE they take meets the answer.
  // Any other model from the state starts from it alone.
  using Cached = ContextBasedRestrictions::CachedAnswer;
  switch (CachedAnswerOf(m_hPrinter)) {
    case Cached::kRestricts:
      return kpoProvider->CreateDeviceDataSource(m_hPrinter, 0, true, true) != nullptr;
    case Cached::kUnknown: {
      if (!m_fSheetsAskUnknownRestrictions || kpoProvider->PeekDeviceDataSource() != nullptr) return false;
      auto* const kpoDevice =
          dynamic_cast<DeviceInterface*>(kpoProvider->CreateDeviceDataSourceForUsersSettings(m_hPrinter, true));
      // The device joins only a model it restricts, as from its cached
      // answer; one that did not answer tells nothing of her, and the
      // sheets start from the state alone, as they would without asking
      // (the device without its answers would take the colour choice away).
      if (kpoDevice != nullptr && kpoDevice->IsValid() && kpoDevice->m_oContextBasedRestrictions.AnswerRestricts())
        return true;
      kpoProvider->ForgetDeviceDataSource();
      return false;
    }
    case Cached::kNone:
      break;
  }
  return false;
}

void UniversalWorkflow::GiveModelFromStateTheUsersWatermarks() {
  if (DriverLoadedContext().IsSpoolerContext() || !m_apoDataModelManager) return;
  auto* poProvider = dynamic_cast<DataSourceProviderWithDataSources*>(m_pDataSourceProvider);
  if (poProvider == nullptr) return;
  poProvider->CreateWatermarkVerticalFeatureIfNone()->RefreshWatermarkValuesOf(*m_apoDataModelManager);
}

bool UniversalWorkflow::InstantiateDatamodelFromState(DM::DataModelModeEnum eDataModelMode) {
  ByteBuffer bufState;
  m_pDataSourceProvider->GetDataModelStateCache(m_hPrinter, bufState);
  try {
    OdqUniquePtr<DataModelManager> apoModel = DataModelManager::CreateReadOnlyDataModelFromStateData(
        bufState, eDataModelMode, DataFilesRootPath(), *GetProductStringLoader(), m_pApplicationFeatureServices,
        AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION, DM::FPE_ALL_FEATURES,
        DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    m_apoDataModelManager.reset(apoModel.release());
    m_pDataModelManager = m_apoDataModelManager.get();
    m_fModelFromState = true;
    return true;
  } catch (const std::exception& kroException) {
    // Memory that ran out is no damaged state: the state stays, for the
    // next job, and the job says memory.
    if (OrdanException::IsWantOfMemory(&kroException)) throw;
    // A valid-looking blob that does not import is of no further use.
    X_ASSERT(false, u"The cached model state of \"%s\" does not import (%s); it is deleted.",
             m_csPrinterName.GetLpcwstr(), OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
    m_pDataSourceProvider->DeleteDataModelStateCache(m_hPrinter);
    return false;
  }
}

bool UniversalWorkflow::InstantiateDatamodelFromStateWithUserInterface(DM::DataModelModeEnum eDataModelMode) {
  // The state holds the device's data, which the provider's sources of this
  // process may not know; the interface's sources join it as they join a
  // model from the sources. The provider's sources and the built-in ones
  // stay out, as for any model from the state: the state holds what they
  // gave, and the built-in ones run again over it would change it (they
  // take the paper's media type away). The media handler joins, ahead of the
  // state so that the state's capabilities and defaults stand over its own:
  // it keeps the page's media type (the effective one) and the job's (its
  // media collection, which the ticket reads) in step while the interface
  // changes either. The resolution handler joins after the state for the
  // same reason: a job's resolution chosen by its option reaches the
  // resolution the ticket reads. The document sheets take their DEVMODE
  // into the model after it is made (ShowSheetsDevmode).
  return InstantiateDatamodelFromStateWith(eDataModelMode, true, [this](DataModelManager& roModel,
                                                                        DataSource& roState) {
    std::vector<DataSource*> vpoSources{&roModel.GetMediaHandler(), &roState, &roModel.GetResolutionHandler()};
    AddUserInterfaceDataSources(vpoSources, true);
    AddDeviceDataSource(vpoSources, &roModel);
    AddPrinterNameSource(vpoSources);
    return vpoSources;
  });
}

bool UniversalWorkflow::InstantiateCapabilitiesDatamodelFromState(DM::DataModelModeEnum eDataModelMode) {
  DataSourceProvider::DataSourceVector vEntries;
  m_pDataSourceProvider->ProvideDataSources(vEntries);
  DataSource* poCapabilities = nullptr;
  for (const DataSourceProvider::DataSourceEntry& krEntry : vEntries)
    if (krEntry.first == DataSourceProvider::DSK_DEVICE_CAPABILITIES && krEntry.second != nullptr)
      poCapabilities = krEntry.second;
  return InstantiateDatamodelFromStateWith(eDataModelMode, false, [poCapabilities](DataModelManager&,
                                                                                   DataSource& roState) {
    std::vector<DataSource*> vpoSources{&roState};
    if (poCapabilities != nullptr) vpoSources.push_back(poCapabilities);
    return vpoSources;
  });
}

bool UniversalWorkflow::InstantiateDatamodelFromStateWith(DM::DataModelModeEnum eDataModelMode,
                                                          bool fUserInterfaceSources,
                                                          const StateModelSources& krSources) {
  ByteBuffer bufState;
  m_pDataSourceProvider->GetDataModelStateCache(m_hPrinter, bufState);
  bool fSourcesHandedOut = false;
  // Outside the attempt, so that a model that failed is stopped before it goes.
  std::unique_ptr<DataModelManager> apoModel;
  try {
    // A block that is no model state is refused before the other sources
    // meet a model.
    { const AttributeBytesNameSpaces koCheck(bufState, nullptr); }
    apoModel = std::make_unique<DataModelManager>(eDataModelMode, DataFilesRootPath(), *GetProductStringLoader(),
                                                  m_pApplicationFeatureServices, false, false);
    auto apoStateSource = std::make_unique<UniversalWorkflowStateSource>(bufState, *apoModel);
    std::vector<DataSource*> vpoSources = krSources(*apoModel, *apoStateSource);
    fSourcesHandedOut = true;
    apoModel->PopulateFromSourceData(vpoSources, false);
    m_apoDataModelManager = std::move(apoModel);
    m_pDataModelManager = m_apoDataModelManager.get();
    m_apoStateSource = std::move(apoStateSource);
    m_fModelFromState = true;
    return true;
  } catch (const std::exception& kroException) {
    if (apoModel) {
      ShutDownDownloadThreads(*apoModel);
      apoModel.reset();
    }
    if (OrdanException::IsWantOfMemory(&kroException)) {
      if (fSourcesHandedOut && fUserInterfaceSources) RenewUIManagerAfterFailedModel();
      throw;  // as above: the state stays
    }
    X_ASSERT(false, u"The cached model state of \"%s\" does not import (%s); it is deleted.",
             m_csPrinterName.GetLpcwstr(), OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
    m_pDataSourceProvider->DeleteDataModelStateCache(m_hPrinter);
    // A state that read but failed while the model took it in had the
    // interface's sources registered with that model, now gone: the model
    // from the sources gets a manager whose sources met no other model.
    if (fSourcesHandedOut && fUserInterfaceSources) RenewUIManagerAfterFailedModel();
    return false;
  }
}

void UniversalWorkflow::RenewUIManagerAfterFailedModel() {
  if (!m_spUIManager) return;
  CreateUIManager(m_spUIManager->getMode() == UIMODE_DOCUMENT_PROPERTIES);
}

std::unique_ptr<DataModelManager> UniversalWorkflow::ModelOfTheSources(DM::DataModelModeEnum eDataModelMode) {
  // The printer's device brings in the product's capabilities and what was
  // learned, as it does for the job's own model of an account without a
  // state (the provider keeps it for that model).
  if (auto* poProvider = dynamic_cast<DataSourceProviderWithDataSources*>(m_pDataSourceProvider))
    poProvider->CreateDeviceDataSource(m_hPrinter);
  DataSourceProvider::DataSourceVector vEntries;
  m_pDataSourceProvider->ProvideDataSources(vEntries);
  std::vector<DataSource*> vpoSources;
  for (const DataSourceProvider::DataSourceEntry& krEntry : vEntries)
    if (krEntry.second != nullptr) vpoSources.push_back(krEntry.second);
  AddDeviceDataSource(vpoSources, nullptr);
  AddPrinterNameSource(vpoSources);
  auto apoModel = std::make_unique<DataModelManager>(eDataModelMode, DataFilesRootPath(), *GetProductStringLoader(),
                                                     m_pApplicationFeatureServices, false, false);
  try {
    apoModel->PopulateFromSourceData(vpoSources, true);
  } catch (...) {
    // Half built: it goes, as a failed workflow model does.
    ShutDownDownloadThreads(*apoModel);
    return nullptr;
  }
  return apoModel;
}

void UniversalWorkflow::InstantiateDatamodelFromSources(DM::DataModelModeEnum eDataModelMode,
                                                        WorkflowDatamodelType eWorkflowDatamodelType) {
  DataSourceProvider::DataSourceVector vEntries;
  m_pDataSourceProvider->ProvideDataSources(vEntries);
  std::vector<DataSource*> vpoSources;
  for (const DataSourceProvider::DataSourceEntry& krEntry : vEntries) {
    if (krEntry.second == nullptr) continue;
    if (eWorkflowDatamodelType == WF_DM_DEVICECAPABILITIESONLY &&
        krEntry.first != DataSourceProvider::DSK_DEVICE_CAPABILITIES)
      continue;
    vpoSources.push_back(krEntry.second);
  }
  if (eWorkflowDatamodelType == WF_DM_FULLBLOWN_WITH_UI) {
    AddUserInterfaceDataSources(vpoSources, false);
    AddDeviceDataSource(vpoSources, nullptr);
  }
  if (eWorkflowDatamodelType != WF_DM_DEVICECAPABILITIESONLY) AddPrinterNameSource(vpoSources);
  auto apoModel = std::make_unique<DataModelManager>(eDataModelMode, DataFilesRootPath(), *GetProductStringLoader(),
                                                     m_pApplicationFeatureServices, false, false);
  // A model that throws while it populates is half built: it goes, and so
  // does the interface's manager whose sources it held. The manager's own
  // data sources (job-ticket support among them) join the provider's, as in
  // every client of the manager.
  try {
    apoModel->PopulateFromSourceData(vpoSources, true);
  } catch (...) {
    ShutDownDownloadThreads(*apoModel);
    apoModel.reset();
    if (eWorkflowDatamodelType == WF_DM_FULLBLOWN_WITH_UI) RenewUIManagerAfterFailedModel();
    throw;
  }
  m_apoDataModelManager = std::move(apoModel);
  m_pDataModelManager = m_apoDataModelManager.get();
  m_fModelFromState = false;
}

void UniversalWorkflow::AddPrinterNameSource(std::vector<DataSource*>& rvpoSources) {
  if (!m_apoPrinterNameSource) m_apoPrinterNameSource = std::make_unique<UniversalWorkflowPrinterNameSource>(m_csPrinterName);
  rvpoSources.push_back(m_apoPrinterNameSource.get());
  if (m_fModelsServeJobSettings) return;
  if (!m_apoPolicySource) m_apoPolicySource = std::make_unique<UniversalWorkflowPolicySource>(*this);
  rvpoSources.push_back(m_apoPolicySource.get());
}

CXString UniversalWorkflow::DataFilesRootPath() {
  if (m_hPrinter == nullptr) return CXString();
  PrintDriver oDriver;
  return OrdanUtilities::getPathFromFileName(oDriver.GetDriverPathFromHandle(m_hPrinter));
}

void UniversalWorkflow::StoreStateAndInfoNuggets() {
  try {
    ByteBuffer bufState;
    ExportDataModelStateWithoutSecrets(bufState);
    m_pDataSourceProvider->SetDataModelStateCache(m_hPrinter, bufState);
    ByteBuffer bufInfoNuggets;
    BuildInfoNuggets(bufInfoNuggets);
    m_pDataSourceProvider->SetDataModelInfoNuggetsCache(m_hPrinter, bufInfoNuggets);
  } catch (const std::exception& kroException) {
    // The model stands; the next workflow builds from the sources again.
    X_ASSERT(false, u"The model of \"%s\" could not be cached: %s", m_csPrinterName.GetLpcwstr(),
             OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
  }
}

void UniversalWorkflow::BuildInfoNuggets(ByteBuffer& rbufInfoNuggets) {
  AttributeBytesRawList oNuggets;
  DataModelManager& roModel = *m_apoDataModelManager;
  const SettingIdentifier koEffectiveMedia(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
  AddDefaultOption(roModel, DMIN_DEFAULT_MEDIA_TYPE, SettingIdentifier(koEffectiveMedia, DM::FEAT_MEDIA_TYPE), oNuggets);
  AddDefaultOption(roModel, DMIN_DEFAULT_MEDIA_COLOR,
                   SettingIdentifier(koEffectiveMedia, DM::FEAT_MEDIA_COLOR), oNuggets);
  // The tray lives in the media collection, where the device capabilities
  // offer it; the top-level input-tray is not where they put it.
  AddDefaultOption(roModel, DMIN_DEFAULT_INPUT_TRAY, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY),
                   oNuggets);
  AddDefaultOption(roModel, DMIN_DEFAULT_ACCOUNTING_SELECTION,
                   SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                     DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION),
                   oNuggets);
  AddLimits(roModel, DMIN_SAVE_NAME_MIN_CHARACTERS, DMIN_SAVE_NAME_MAX_CHARACTERS,
            SaveInfoFeature(DM::FEAT_SAVE_NAME), oNuggets);
  AddLimits(roModel, DMIN_SAVE_LOCATION_MIN_CHARACTERS, DMIN_SAVE_LOCATION_MAX_CHARACTERS,
            SaveInfoFeature(DM::FEAT_SAVE_LOCATION), oNuggets);
  AddLimits(roModel, DMIN_SAVE_MAILBOX_NUMBER_MIN_CHARACTERS, DMIN_SAVE_MAILBOX_NUMBER_MAX_CHARACTERS,
            SaveInfoFeature(DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER), oNuggets);
  rbufInfoNuggets = std::move(oNuggets).GetAttributeBytesRawListState();
}

bool UniversalWorkflow::FindCachedInfoNugget(HANDLE hPrinter, LONG lItem, std::unique_ptr<AttributeBytes>& rapoRecord) {
  rapoRecord.reset();
  const DataSourceProvider* kpoDataSourceProvider = m_pDataSourceProvider;
  if (kpoDataSourceProvider == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "(0 != kpoDataSourceProvider)", true, u"Not expecting a NULL DataSourceProvider pointer!");
    return false;
  }
  ByteBuffer bufInfoNuggets;
  m_pDataSourceProvider->GetDataModelInfoNuggetsCache(hPrinter, bufInfoNuggets);
  if (bufInfoNuggets.empty()) return false;
  try {
    // Outside data: every record is read through the walking reader, which
    // refuses one that does not lie whole in the bytes.
    const AttributeBytesRawList koNuggets(std::move(bufInfoNuggets));
    AttributeBytesRawListIterator oIterator = koNuggets.GetRawListIterator();
    while (koNuggets.IsValidRawListIterator(oIterator)) {
      OdqSharedPtr<AttributeBytes> spoRecord = koNuggets.GetNextAttributeBytesFromRawListIterator(oIterator);
      const AttributeBytesId& kroId = spoRecord->GetAttributeBytesId();
      if (kroId.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_FEATURE &&
          static_cast<const AttributeBytesFeatureId&>(kroId).GetFeatureId() == lItem) {
        rapoRecord = std::make_unique<AttributeBytes>(*spoRecord);
        return true;
      }
    }
  } catch (const std::exception&) {
    // A damaged cache holds nothing that can be trusted.
    rapoRecord.reset();
  }
  return false;
}

bool UniversalWorkflow::CacheDeviceSettingWithDatamodelData(const ByteBuffer& krbufDeviceSettings) {
  if (m_hPrinter == nullptr) return false;
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oDeviceSettings(oPrinter);
  if (krbufDeviceSettings.empty()) {
    // No settings to keep: the printer data serves again; the model's own
    // caches are not the device settings' and stay.
    oDeviceSettings.ClearDeviceSettingsCacheIfExists();
    return true;
  }
  ByteBuffer bufSettings = krbufDeviceSettings;
  oDeviceSettings.CacheUpdatedDeviceSettingsFromDataModel(bufSettings);
  return true;
}

namespace {

// Rule lKind (WorkflowBase::GetPasscodeRule's numbering) as the model
// declares it; false when it declares none.
bool PasscodeRuleOf(DataModelManager& roModel, LONG lKind, LONG& rlLength, CXString& rcsValidCharacters) {
  const SettingIdentifier koFeature =
      lKind <= 4 ? SettingIdentifier(DM::FEAT_JOB_PASSWORD) : SaveInfoFeature(DM::FEAT_SAVE_PASSWORD);
  const int kiRule = (lKind - 2) % 3;
  if (const OdqUniquePtr<CapabilitiesNode> kapoNode = StringCapabilityOf(roModel, koFeature)) {
    const auto& kroCapability = static_cast<const StringCapability&>(*kapoNode);
    if (kiRule == 2)
      rcsValidCharacters = kroCapability.GetSupportedCharacters();
    else
      rlLength = kiRule == 0 ? kroCapability.GetMinCharacters() : kroCapability.GetMaxCharacters();
    return true;
  }
  // A length declared as the feature's number range, as AddLimits reads it.
  if (kiRule == 2) return false;
  int iMin = 0, iMax = 0;
  try {
    if (!roModel.IsFeatureSupported(koFeature, false) ||
        !roModel.GetCapabilitiesIntegrator().GetIntegerRange(koFeature, iMin, iMax))
      return false;
  } catch (const std::exception&) {
    return false;
  }
  rlLength = kiRule == 0 ? iMin : iMax;
  return true;
}

}  // namespace

bool UniversalWorkflow::GetPasscodeRule(HANDLE /*hPrinter*/, LONG lKind, LONG& rlLength, CXString& rcsValidCharacters) {
  if (lKind < 2 || lKind > 7) return false;
  if (DataModelManager* poOwn = m_apoDataModelManager.get())
    return PasscodeRuleOf(*poOwn, lKind, rlLength, rcsValidCharacters);
  // A job's start (the print-time prompts) has made no model: the rule is
  // read from the printer's stored model state, in a model that goes with
  // the call, so that the workflow's own stays unmade.
  if (m_pDataSourceProvider == nullptr) return false;
  if (m_pDataSourceProvider->IsValidDataModelStateCache(m_hPrinter) == 1) {
    ByteBuffer bufState;
    m_pDataSourceProvider->GetDataModelStateCache(m_hPrinter, bufState);
    OdqUniquePtr<DataModelManager> apoFromState;
    try {
      apoFromState = DataModelManager::CreateReadOnlyDataModelFromStateData(
          bufState, DM::DM_MODE_DOCUMENT, DataFilesRootPath(), *GetProductStringLoader(), m_pApplicationFeatureServices,
          AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
          DM::IOEFE_INCLUSIVE);
    } catch (const std::exception&) {
      return false;
    }
    if (!apoFromState) return false;
    const bool kfFound = PasscodeRuleOf(*apoFromState, lKind, rlLength, rcsValidCharacters);
    ShutDownDownloadThreads(*apoFromState);
    return kfFound;
  }
  // An account's first job: no state of theirs yet. The rules are those of
  // a model of the printer's sources, as the job's own model will be; read
  // once, for every rule the prompts ask.
  if (!m_oRulesOfTheSources) {
    m_oRulesOfTheSources = std::array<PasscodeRuleAnswer, 6>{};
    if (std::unique_ptr<DataModelManager> apoModel = ModelOfTheSources(DM::DM_MODE_DOCUMENT)) {
      for (LONG lRule = 2; lRule <= 7; ++lRule) {
        PasscodeRuleAnswer& rAnswer = (*m_oRulesOfTheSources)[size_t(lRule - 2)];
        rAnswer.fFound = PasscodeRuleOf(*apoModel, lRule, rAnswer.lLength, rAnswer.csCharacters);
      }
      ShutDownDownloadThreads(*apoModel);
    }
  }
  const PasscodeRuleAnswer& krAnswer = (*m_oRulesOfTheSources)[size_t(lKind - 2)];
  if (!krAnswer.fFound) return false;
  if ((lKind - 2) % 3 == 2)
    rcsValidCharacters = krAnswer.csCharacters;
  else
    rlLength = krAnswer.lLength;
  return true;
}

MsFeatureManager* UniversalWorkflow::GetMsFeatureManagerPtr() {
  if (m_pGetMsFeatureManagerPtr == nullptr) {
    if (m_hUserInterfaceModule == nullptr) {
      // Never by bare name: only the plug-in installed beside this module.
      const CXString kcsPath = OrdanUtilities::getPathFromFileName(OrdanUtilities::getModulePath(ghInstance)) +
                               CXString(kszUserInterfaceModule);
      m_hUserInterfaceModule = LoadLibraryExW(kcsPath.GetLpcwstr(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (m_hUserInterfaceModule != nullptr)
      m_pGetMsFeatureManagerPtr = reinterpret_cast<CreateMsFeatureManagerExport>(
          reinterpret_cast<void (*)()>(GetProcAddress(m_hUserInterfaceModule, kszCreateMsFeatureManagerExport)));
  }
  if (m_pGetMsFeatureManagerPtr == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "m_pGetMsFeatureManagerPtr != 0", true);
    return nullptr;
  }
  XDevmode* poDevmode = m_papXDevmodeForMsFeatMgr != nullptr ? m_papXDevmodeForMsFeatMgr->get() : nullptr;
  if (poDevmode == nullptr) {
    ORDAN_CHECK_FAIL_(Assert, "m_papXDevmodeForMsFeatMgr && *m_papXDevmodeForMsFeatMgr", true);
    return nullptr;
  }
  m_apoMsFeatureManager.reset();
  m_apoMsFeatureManager.reset(m_pGetMsFeatureManagerPtr(m_hPrinter, *poDevmode,
                                                        MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr,
                                                        nullptr, false));
  return m_apoMsFeatureManager.get();
}

HRESULT UniversalWorkflow::GetDevmodeForPdev(void* /*pPdev*/, ByteBuffer& /*rbufDevmode*/) { return E_NOTIMPL; }

HRESULT UniversalWorkflow::HandleEnablePDEV(void* /*pDevObj*/, XDevmode* /*poXDevmode*/, void* /*pPdev*/,
                                            LPCWSTR /*pszPrinterName*/, ULONG /*cPatterns*/,
                                            void* /*phsurfPatterns*/, ULONG /*cjGdiInfo*/, void* /*pGdiInfo*/,
                                            ULONG /*cjDevInfo*/, void* /*pDevInfo*/, void* /*pDrvEnableData*/) {
  return E_NOTIMPL;
}

HRESULT UniversalWorkflow::HandlePsCommand(void* /*pDevObj*/, DWORD /*dwIndex*/, void* /*pData*/, DWORD /*cbSize*/,
                                           void* /*pPdev*/, void* /*pOemDriverPS*/, DWORD* /*pdwResult*/) {
  return E_NOTIMPL;
}
