// The universal workflow's writes of its model: into the job's DEVMODEs,
// into the printer's registry data, and the state it stores; and the
// administrator's document defaults it reads in.
#include <cstring>
#include <utility>
#include <vector>

#include "AllFeaturesAttributeFilter.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "DataSourceProvider.h"
#include "DeviceSettingsManager.h"
#include "Devmode.h"
#include "IntegerFeatureRef.h"
#include "MsFeatureManager.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "PersistentAttributes.h"
#include "Printer.h"
#include "RestrictedValues.h"
#include "SettingIdentifier.h"
#include "SettingsSecrets.h"
#include "UniversalWorkflow.h"
#include "ValueId.h"
#include "XDevmode.h"

namespace DM = DataModelIds;

namespace {

constexpr LPCWSTR kszAdminDocDefaults = u"AdminDocDefaults";

// The name spaces of a model state that hold settings (the capabilities and
// the active-kind number hold none).
bool IsSettingsNameSpace(LONG lNameSpace) {
  return lNameSpace != DM::SETTINGS_CAPABILITIES && lNameSpace != IDefaultSettings::DEFAULT_SETTINGS_ACTIVE;
}

// The current settings of every feature, secrets left out: what item 1 of
// the private DEVMODE carries.
AttributeBytesRawList ExportCurrentSettingsWithoutSecrets(DataModelManager& roModel) {
  // Any filter of the model carries its feature policies.
  const OdqUniquePtr<AttributeFilter> kapoPolicies =
      roModel.CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  OdqUniquePtr<AttributeFilter> apoFilter(
      new AllFeaturesAttributeFilter(kapoPolicies->GetFeaturePolicies(), DM::IOECONTEXT_INCLUSIVE, false, true));
  const OdqUniquePtr<AttributeBytesListTranslator> kapoTranslator =
      roModel.GetAttributeBytesListTranslator(std::move(apoFilter));
  AttributeBytesRawList oExported = kapoTranslator ? kapoTranslator->ExportSettings() : AttributeBytesRawList();
  // The filter has kept the secrets out; the copy makes sure of the nested
  // lists and the accounting passcode texts too.
  AttributeBytesRawList oClean;
  if (!settingssecrets::CopyWithoutSecrets(oExported, oClean)) return AttributeBytesRawList();
  return oClean;
}

// The model into the manager's DEVMODE: the public and private fields (mode
// 0, unspecified values from their defaults), item 1, then the manager is
// pointed again at the DEVMODE its XDevmode holds.
bool WriteModelIntoDevmode(DataModelManager& roModel, MsFeatureManager& roManager) {
  // The caller's DEVMODE as it was, public part and all behind it: a
  // private part that cannot take the settings, or none of ours, leaves
  // every byte unchanged.
  DEVMODEW* const pCaller = roManager.GetXDevmode().GetPPublicDevmode();
  std::vector<BYTE> vBefore;
  if (pCaller != nullptr)
    vBefore.assign(reinterpret_cast<const BYTE*>(pCaller),
                   reinterpret_cast<const BYTE*>(pCaller) + pCaller->dmSize + pCaller->dmDriverExtra);
  roManager.GetCurrentSettingsAndWriteToMsDevmode(roModel, MsDevmodeValueMapper::MODE_ALL, true);
  XDevmode& roXDevmode = roManager.GetXDevmode();
  bool fItemWritten = false;
  if (roXDevmode.GetPOemDm() != nullptr) {
    // Items that do not fit stay in the XDevmode's map, unwritten: only a
    // private part that took them counts, and one that did not is read
    // again as it stands, so nothing reads the unwritten settings back. A
    // setting the format cannot hold at all (a text over a counted string's
    // length) does not fit either.
    try {
      AttributeBytesIndexedList oList;
      oList.ImportFromRawList(ExportCurrentSettingsWithoutSecrets(roModel));
      fItemWritten =
          roXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    } catch (const OrdanException& e) {
      X_DEBUG_MSG(DebugMessageCategories::wfunivdll, u"WriteModelIntoDevmode(): the settings cannot be written (%s).",
                  e.GetExceptionMesage().GetLpcwstr());
      fItemWritten = false;
    }
  }
  if (!fItemWritten && pCaller != nullptr) {
    std::memcpy(pCaller, vBefore.data(), vBefore.size());
    roXDevmode.Initialize(pCaller);
  }
  X_ASSERT(fItemWritten, u"UpdatePublicAndPrivateDevmodeWithDataModelData(): the DEVMODE has no private part to "
                         u"hold the DataModel settings, or they did not fit.");
  roManager.Reinitialize(roXDevmode.GetPPublicDevmode());
  return fItemWritten;
}

// The settings item 1 of the DEVMODE carries (secrets dropped), into a model
// that did not start from them (a model from the printer's stored state, or
// from sources that never read item 1): otherwise the job's own choices (its
// watermark, its user name, texts of the job...) would read back, and be
// written back, as the model's defaults. False when there is nothing to
// load or the settings do not decode (reported; nothing applied).
bool LoadDevmodeItemSettingsIntoModel(DataModelManager& roModel, XDevmode& roXDevmode) {
  if (roXDevmode.GetPOemDm() == nullptr) return false;
  roXDevmode.InitializeMapOnFirstUse();
  if (!roXDevmode.HasItem(DEVMODE_KEY_DATAMODEL_DATA)) return false;
  try {
    AttributeBytesRawList oSettings;
    oSettings.ImportFromIndexedList(
        roXDevmode.GetAttributeBytesIndexedListRef(PersistentAttributes::GetDataModelDocPropNameSpaceId()));
    AttributeBytesRawList oClean;
    if (!settingssecrets::CopyWithoutSecrets(oSettings, oClean)) {
      X_ASSERT(0, u"LoadSettingsInitializeDataModelAndWriteDevmode(): the DEVMODE's settings nest too deeply; not "
                  u"loaded.");
      return false;
    }
    if (oClean.IsEmpty()) return false;
    const OdqUniquePtr<AttributeBytesListTranslator> kapoTranslator = roModel.GetAttributeBytesListTranslator(
        DM::FPE_DEVMODE_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    if (!kapoTranslator) return false;
    roModel.BeginMassSet();
    try {
      kapoTranslator->ImportSettings(oClean, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                     AttributeTranslator::E_ACTION_REPLACE);
      roModel.ExecuteCapabilitiesValidationOnCurrentSettings(
          FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
    } catch (...) {
      roModel.EndMassSet();
      throw;
    }
    roModel.EndMassSet();
    return true;
  } catch (const OrdanException& e) {
    X_ASSERT(0, u"LoadSettingsInitializeDataModelAndWriteDevmode(): the DEVMODE's settings could not be read (%s); "
                u"not applied.",
             e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

// The finishing panel's own choices for a finisher that staples and punches
// one job (its mode and the kind of each) take no part in a DEVMODE's load:
// the model derives them from the job's finishings, which cannot tell one
// staple or one punch picked in the panel, so a sheet opened again showed
// none. The sheets take them back from the settings item 1 carries, whose
// finishings the model has just taken: each one the model offers, set as
// the panel sets it (the mode first), so that the finishing handlers see
// the pick.
void LoadFinishingPanelChoicesIntoModel(DataModelManager& roModel, XDevmode& roXDevmode) {
  if (roXDevmode.GetPOemDm() == nullptr || !roXDevmode.HasItem(DEVMODE_KEY_DATAMODEL_DATA)) return;
  try {
    const AttributeBytesIndexedList& kroItem =
        roXDevmode.GetAttributeBytesIndexedListRef(PersistentAttributes::GetDataModelDocPropNameSpaceId());
    auto& roServices = static_cast<DataModelFeatureServices&>(roModel.GetFeatureServices());
    const SettingIdentifier koMode(DM::FEAT_UI_FINSHING_MULTI_FLAG);
    bool fFound = false;
    const bool kfMode =
        kroItem.GetBooleanValue(AttributeBytesFeatureId(DM::FEAT_UI_FINSHING_MULTI_FLAG), &fFound);
    if (!fFound || !kfMode || !roModel.IsFeatureSupported(koMode, true)) return;
    roServices.GetBooleanFeature(koMode).SetValue(true);
    for (DM::tagFeatureEnum e : {DM::FEAT_UI_FINSHING_MULTI_STAPLE, DM::FEAT_UI_FINSHING_MULTI_PUNCH,
                                 DM::FEAT_UI_FINSHING_MULTI_Z_FOLD}) {
      const SettingIdentifier koKind(e);
      const LONG klValue = kroItem.GetOptionValue(AttributeBytesFeatureId(e), &fFound);
      if (!fFound || klValue == DM::VAL_UNSPECIFIED || !roModel.IsFeatureSupported(koKind, true)) continue;
      OptionFeatureRef oKind = roModel.GetOptionFeature(koKind);
      const ValueId koValue(static_cast<DM::tagValueEnum>(klValue));
      const OdqUniquePtr<const OptionCapability> kapoOffered = oKind.GetOptionCapabilities();
      if (!kapoOffered || !kapoOffered->ValueIsSupported(koValue) || oKind.GetValue() == koValue) continue;
      oKind.SetValue(koValue, true, false);
    }
  } catch (const OrdanException& e) {
    X_ASSERT(0, u"ShowSheetsDevmode(): the finishing panel's choices could not be taken (%s).",
             e.GetExceptionMesage().GetLpcwstr());
  }
}

// The sheets' copies ("copies", what the pages and the tree show) and the
// application's (dmCopies, "kvnd-ms-copies") are one count while the job
// takes the application's copies, as it does unless the copies selection
// overrides them: the count goes from one feature to the other.
void CopiesFollow(DataModelManager& roModel, DM::tagFeatureEnum eFrom, DM::tagFeatureEnum eTo) {
  const SettingIdentifier koSelection(DM::FEAT_COPIES_SELECTION);
  if (roModel.IsFeatureSupported(koSelection, true)) {
    const DM::tagValueEnum keSelection = roModel.GetOptionFeature(koSelection).GetValue().GetValueEnum();
    if (keSelection != DM::VAL_UNSPECIFIED && keSelection != DM::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES) return;
  }
  const SettingIdentifier koFrom(eFrom), koTo(eTo);
  if (!roModel.IsFeatureSupported(koFrom, true) || !roModel.IsFeatureSupported(koTo, true)) return;
  int iCopies = 0;
  if (!roModel.GetIntegerFeature(koFrom).GetValue(iCopies, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK)) return;
  IntegerFeatureRef oTo = roModel.GetIntegerFeature(koTo);
  int iNow = 0;
  if (oTo.GetValue(iNow, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK) && iNow == iCopies) return;
  oTo.SetValueWithinCapabilities(iCopies, 1);
}

}  // namespace

void UniversalWorkflow::ShowSheetsDevmode(DataModelManager& roModel) {
  MsFeatureManager* poManager = m_pMsFeatureManager;
  if (poManager == nullptr) return;
  // The model may come from the printer's stored state or from an earlier
  // sheet: the document's own choices go over it, its item 1 first, then
  // its public and private fields, as a job's model takes them.
  try {
    if (LoadDevmodeItemSettingsIntoModel(roModel, poManager->GetXDevmode()))
      LoadFinishingPanelChoicesIntoModel(roModel, poManager->GetXDevmode());
    poManager->SetCurrentMsPublicAndPrivateDmSettingsInDataModel(
        static_cast<DataModelFeatureServices&>(roModel.GetFeatureServices()), MsDevmodeValueMapper::MODE_ALL);
    CopiesFollow(roModel, DM::FEAT_MS_COPIES, DM::FEAT_COPIES);
    // A value the device's restrictions take from this user gives way on
    // the sheets as it does at printing: they show the value her job
    // prints, and hand it back.
    restrictedvalues::GiveRestrictedValuesWay(roModel);
  } catch (const std::exception& kroException) {
    // The sheets still open, on what the model took of it.
    X_ASSERT(false, u"The document's DEVMODE could not be shown on the sheets: %s",
             OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
  }
}

void UniversalWorkflow::ExportDataModelStateWithoutSecrets(ByteBuffer& rbufState) {
  rbufState.clear();
  DataModelManager* poModel = GetDataModelManager();
  if (poModel == nullptr) return;
  AttributeBytesNameSpaces oNameSpaces;
  poModel->ExportDataModelNameSpaces(oNameSpaces, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                     DM::IOEFE_INCLUSIVE);
  AttributeBytesNameSpaces oClean;
  for (LONG lNameSpace : {LONG(DM::SETTINGS_CAPABILITIES), LONG(DM::SETTINGS_CURRENT),
                          LONG(IDefaultSettings::DEFAULT_SETTINGS_STANDARD),
                          LONG(IDefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN),
                          LONG(IDefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL),
                          LONG(IDefaultSettings::DEFAULT_SETTINGS_PRINTER),
                          LONG(IDefaultSettings::DEFAULT_SETTINGS_ACTIVE)}) {
    const AttributeBytesNameSpacesId koId(lNameSpace);
    if (!oNameSpaces.Exists(koId)) continue;
    AttributeBytesRawList oList;
    oNameSpaces.GetNameSpaceAttributes(koId, oList);
    if (IsSettingsNameSpace(lNameSpace)) {
      AttributeBytesRawList oWithout;
      if (!settingssecrets::CopyWithoutSecrets(oList, oWithout)) {
        X_ASSERT(0, u"ExportDataModelStateWithoutSecrets(): settings nested too deeply; no state is stored.");
        return;
      }
      oList = std::move(oWithout);
    }
    oClean.SetNameSpaceAttributes(koId, std::move(oList));
  }
  oClean.GetAttributeBytesNameSpacesState(rbufState);
}

bool UniversalWorkflow::UpdatePublicAndPrivateDevmodeWithDataModelData() {
  DataModelManager* poModel = GetDataModelManager();
  X_ASSERT((poModel != nullptr), u"UpdatePublicAndPrivateDevmodeWithDataModelData(): there is no DataModel to "
                                 u"write into the DEVMODE.");
  if (poModel == nullptr) return false;
  return WriteSheetsModelIntoDevmode(*poModel);
}

bool UniversalWorkflow::WriteSheetsModelIntoDevmode(DataModelManager& roModel) {
  MsFeatureManager* poManager = m_pMsFeatureManager != nullptr ? m_pMsFeatureManager : m_apoMsFeatureManager.get();
  X_ASSERT((poManager != nullptr), u"UpdatePublicAndPrivateDevmodeWithDataModelData(): there is no "
                                   u"MsFeatureManager whose DEVMODE could be written.");
  if (poManager == nullptr) return false;
  return WriteModelIntoDevmode(roModel, *poManager);
}

void UniversalWorkflow::TakeSheetsCopiesAsApplications(DataModelManager& roModel) {
  CopiesFollow(roModel, DM::FEAT_COPIES, DM::FEAT_MS_COPIES);
}

bool UniversalWorkflow::UpdateRegistryWithDataModelData(bool fFirstFlag, bool fSecondFlag) {
  if (m_fNoPermission) {
    X_DEBUG_MSG(DebugMessageCategories::wfunivdll,
                u"UpdateRegistryWithDataModelData(): no permission to write the printer's data; nothing written.");
    return false;
  }
  DataModelManager* poModel = GetDataModelManager();
  X_ASSERT((poModel != nullptr), u"UpdateRegistryWithDataModelData(): there is no DataModel to write.");
  if (poModel == nullptr || m_hPrinter == nullptr) return false;
  bool fWritten = false;
  // The device settings first: the stored state belongs to the
  // configuration they make.
  if (fSecondFlag) {
    const AttributeBytesRawList koDevice = poModel->ExportAttributeBytesRawList(
        DM::SETTINGS_CURRENT, IDefaultSettings::DEFAULT_SETTINGS_ACTIVE, DM::FPE_DEVICE_FEATURES,
        DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
    AttributeBytesRawList oClean;
    if (settingssecrets::CopyWithoutSecrets(koDevice, oClean) && !oClean.IsEmpty()) {
      Printer oPrinter(m_hPrinter);
      DeviceSettingsManager oDeviceSettings(oPrinter);
      // A write the printer's data refused is no learning: said by the caller.
      if (!(m_fLearnsFromDevice ? oDeviceSettings.SaveLearnedDeviceSettings(oClean)
                                : oDeviceSettings.SaveUpdatedDeviceSettingsFromDataModel(oClean)))
        return false;
      fWritten = true;
    }
  }
  if (fFirstFlag && m_pDataSourceProvider != nullptr) {
    ByteBuffer bufState;
    ExportDataModelStateWithoutSecrets(bufState);
    if (!bufState.empty()) {
      m_pDataSourceProvider->SetDataModelStateCache(m_hPrinter, bufState);
      // The data cache answers nothing: a state it did not keep (no port
      // monitor to write through, a value it refused) reads back otherwise,
      // and is no success.
      ByteBuffer bufStored;
      m_pDataSourceProvider->GetDataModelStateCache(m_hPrinter, bufStored);
      if (bufStored != bufState) {
        X_DEBUG_MSG(DebugMessageCategories::wfunivdll,
                    u"UpdateRegistryWithDataModelData(): the data cache did not store the model's state.");
        return false;
      }
      fWritten = true;
    }
  }
  return fWritten;
}

bool UniversalWorkflow::LoadSettingsInitializeDataModelAndWriteDevmode(MsFeatureManager* pMsFeatureManager,
                                                                       WorkflowDatamodelType eWorkflowDatamodelType,
                                                                       DM::DataModelModeEnum eDataModelMode,
                                                                       bool fApplyAdminDocDefaults,
                                                                       bool fWriteDevmode, ExistingModel eExisting) {
  const bool kfNewModel = !m_apoDataModelManager;
  if (!InstantiateDatamodel(eDataModelMode, eWorkflowDatamodelType)) return false;
  DataModelManager* poModel = GetDataModelManager();
  if (poModel == nullptr) return false;
  MsFeatureManager* poManager = pMsFeatureManager != nullptr ? pMsFeatureManager : m_pMsFeatureManager;
  if (poManager == nullptr) poManager = m_apoMsFeatureManager.get();
  // A new model knows the device but not the job: the DEVMODE's choices are
  // loaded into it before anything is written back, else they would fall
  // back to the model's defaults. Its item 1 first, then its public and
  // private fields (copies, two-sided printing, paper...) over it, always:
  // an application may have changed them since item 1 was written, and an
  // item 1 that did not load (or the other sources) may have changed what
  // the feature manager gave the model. A model that already existed keeps
  // its own, or takes the fields when the caller's DEVMODE holds the job.
  if (poManager != nullptr && (kfNewModel || eExisting == ExistingModel::TakesTheFields)) {
    if (kfNewModel) LoadDevmodeItemSettingsIntoModel(*poModel, poManager->GetXDevmode());
    poManager->SetCurrentMsPublicAndPrivateDmSettingsInDataModel(
        static_cast<DataModelFeatureServices&>(poModel->GetFeatureServices()), MsDevmodeValueMapper::MODE_ALL);
  }

  if (fApplyAdminDocDefaults && m_hPrinter != nullptr) {
    ByteBuffer bufDefaults;
    Printer oPrinter(m_hPrinter);
    if (oPrinter.GetPrinterData(kszAdminDocDefaults, bufDefaults) && !bufDefaults.empty()) {
      // Outside data: decoded whole before anything is taken, its secrets
      // dropped, then imported; what fails to decode changes nothing.
      try {
        const PersistentAttributes koDefaults(bufDefaults, false, nullptr);
        AttributeBytesRawList oDocument;
        koDefaults.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                                     oDocument);
        AttributeBytesRawList oClean;
        if (!settingssecrets::CopyWithoutSecrets(oDocument, oClean)) {
          X_ASSERT(0, u"LoadSettingsInitializeDataModelAndWriteDevmode(): \"AdminDocDefaults\" nests too deeply; "
                      u"not applied.");
        } else if (!oClean.IsEmpty()) {
          const OdqUniquePtr<AttributeBytesListTranslator> kapoTranslator = poModel->GetAttributeBytesListTranslator(
              DM::FPE_DEFAULT_SETTINGS_DOCUMENT_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
          if (kapoTranslator) {
            poModel->BeginMassSet();
            try {
              kapoTranslator->ImportSettings(oClean, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                             AttributeTranslator::E_ACTION_REPLACE);
              poModel->ExecuteCapabilitiesValidationOnCurrentSettings(
                  FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
            } catch (...) {
              poModel->EndMassSet();
              throw;
            }
            poModel->EndMassSet();
          }
        }
      } catch (const OrdanException& e) {
        X_ASSERT(0, u"LoadSettingsInitializeDataModelAndWriteDevmode(): \"AdminDocDefaults\" could not be read "
                    u"(%s); not applied.",
                 e.GetExceptionMesage().GetLpcwstr());
      }
    }
  }

  // Whatever the DEVMODE asks, an enforced setting is the administrator's.
  // A settings session's model holds what the DEVMODE asks, so that what
  // the policy refuses of it can be told; the session refuses it when set.
  if (!m_fModelsServeJobSettings) ApplyEnforcedCommonFeatureSettings();
  if (!fWriteDevmode) return true;
  X_ASSERT((poManager != nullptr), u"LoadSettingsInitializeDataModelAndWriteDevmode(): there is no MsFeatureManager "
                                   u"whose DEVMODE could be written.");
  return poManager != nullptr && WriteModelIntoDevmode(*poModel, *poManager);
}
