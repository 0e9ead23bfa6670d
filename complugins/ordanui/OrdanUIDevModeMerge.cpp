// The application-context merge: what an application's DEVMODE becomes
// when the printer's DEVMODE cache could not answer.
#include <cstring>
#include <memory>

#include "Application.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesRawListReader.h"
#include "CommonConfigurationDataManager.h"
#include "CommonFeatureConfigMgr.h"
#include "DeviceSettingsManager.h"
#include "DriverCallScope.h"
#include "MsDevmodeValueMapper.h"
#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "PersistentAttributes.h"
#include "RegistryKey.h"
#include "SavedSettingsMgr.h"
#include "Spooler.h"
#include "WorkflowBase.h"
#include "XMLConfigFileManager.h"
#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanTiming.h"
#include "OrdanUI.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "User.h"
#include "XDevmode.h"

namespace {

constexpr WORD kwMergeItemSettings = 1;
constexpr WORD kwMergeItemApplication = 2;
constexpr WORD kwMergeItemUserName = 4;
constexpr WORD kwMergeItemModelName = 16;
constexpr WORD kwMergeItemApplicationVersion = 20;
constexpr DWORD kdwMergeUniversalWorkflow = 3;
constexpr LONG kMergeManagerKind = 5;
constexpr ULONGLONG kullMergeDriverCollationPdl = 0x40;  // under the PDL mask 0x807C0
constexpr WORD kwMergeFormSource = 15;   // automatic selection
constexpr SHORT kwMergeCollateTrue = 1;
constexpr WORD kwMergeItemAppDefaultsHash = 12;
constexpr WORD kwMergeItemXmlHash = 24;
constexpr WORD kwMergeItemDefaultsContext = 26;
constexpr SHORT kMergeDmColorColor = 2;  // DMCOLOR_COLOR

// The papers that are taller than wide; one stored the other way is
// turned upright.
bool IsStandardPortraitPaper(const DEVMODEW* kpDm) {
  if ((kpDm->dmFields & DM_PAPERSIZE) == 0) return false;
  switch (kpDm->dmPaperSize) {
    case 1: case 5: case 6: case 7: case 8: case 9: case 11: case 12: case 13: case 14: case 17:
    case 44: case 60: case 70: case 73: case 74: case 88:
      return true;
    default:
      return false;
  }
}

// Copies the printer's system default over the DEVMODE when the two are of
// one size and re-reads the private part; a size mismatch, or a printer
// without a system default, is reported and changes nothing.
// Whether item 1 is there and reads whole, nested records and all, as the
// ticket provider and the workflow read it.
bool HasReadableSettingsItem(XDevmode& roXDm) {
  const ByteBuffer* kpbufItem = roXDm.FindItem(kwMergeItemSettings);
  if (kpbufItem == nullptr) return false;
  try {
    const PersistentAttributes koState(*kpbufItem, true, nullptr);
    AttributeBytesRawList oRaw;
    koState.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oRaw);
    AttributeBytesRawListReader::ReadWhole(oRaw);
    AttributeBytesIndexedList oList;
    oList.ImportFromRawList(oRaw);
    return true;
  } catch (const OrdanException&) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"DevmodeMergeForNormalContext(): item 1 of the devmode cannot be read; it is treated as missing.");
    return false;
  }
}

void ReplaceBySystemDefault(HANDLE hPrinter, DEVMODEW* pDm, XDevmode& roXDm) {
  ByteBuffer bufDefault;
  try {
    bufDefault = Printer::GetRawSystemDefaultDevmode(hPrinter);
  } catch (const OrdanException&) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"DevmodeMergeForNormalContext(): no system default devmode; the devmode is kept.");
    return;
  }
  if (bufDefault.size() != XDevmode::GetDevmodeSize(pDm)) {
    ORDAN_CHECK_FAIL_(Assert, "bbSystemDefaultDevmode.size() == XDevmode::GetDevmodeSize(oXDm.GetPPublicDevmode())",
                      true, u"Size mismatch between Devmode in and system default devmode.  This should never occur.");
    return;
  }
  // Only the private part is replaced: the public fields are the
  // application's choices (copies, colour, paper...) and stay.
  const DWORD kcbPublic = pDm->dmSize;
  const auto* kpDefault = reinterpret_cast<const DEVMODEW*>(bufDefault.data());
  if (kpDefault->dmSize == kcbPublic && kcbPublic <= bufDefault.size())
    std::memcpy(reinterpret_cast<BYTE*>(pDm) + kcbPublic, bufDefault.data() + kcbPublic, bufDefault.size() - kcbPublic);
  else
    std::memcpy(pDm, bufDefault.data(), bufDefault.size());
  roXDm.Initialize(pDm);
}


// The product identifier the per-user stores are kept under.
CXString MergeProductIdentifier(ProductData& roProduct) {
  if (roProduct.IsValidated()) {
    CXString csId;
    if (roProduct.GetInfo(ProductData::PD_PRODUCT_UNIQUE_ID, csId) && !csId.IsEmpty()) return csId;
  }
  return roProduct.GetPrinterProductUniqueId();
}

ByteBuffer MergeDwordBytes(DWORD dwValue) {
  return ByteBuffer(reinterpret_cast<const BYTE*>(&dwValue), DWORD(sizeof(dwValue)));
}

// A 32-bit item, 0 when absent or of another size.
DWORD MergeDwordItem(XDevmode& roXDm, WORD wId) {
  const ByteBuffer* kpoItem = roXDm.FindItem(wId);
  if (kpoItem == nullptr || kpoItem->size() != sizeof(DWORD)) return 0;
  DWORD dw = 0;
  std::memcpy(&dw, kpoItem->data(), sizeof(dw));
  return dw;
}

// Under the universal workflow the user's default DEVMODE of another model
// gives way to the printer's system default.
void ResetUserDefaultOfAnotherModel(Printer& roPrinter, HANDLE hPrinter, XDevmode& roXDm, const CXString& krcsModel) {
  const auto* kpInfo = static_cast<const PRINTER_INFO_9W*>(roPrinter.GetPrinterInfo(hPrinter, 9));
  if (kpInfo == nullptr || kpInfo->pDevMode == nullptr) return;
  CXString csDmModel;
  roXDm.GetStringItem(kwMergeItemModelName, csDmModel);
  if (csDmModel.Compare(krcsModel.GetLpcwstr()) == 0) return;
  ByteBuffer bufDefault;
  try {
    bufDefault = Printer::GetRawSystemDefaultDevmode(hPrinter);
  } catch (const OrdanException&) {
    return;
  }
  PRINTER_INFO_9W oInfo{};
  oInfo.pDevMode = reinterpret_cast<DEVMODEW*>(bufDefault.data());
  roPrinter.SetPrinterInfo(hPrinter, 9, reinterpret_cast<BYTE*>(&oInfo), 0);
}

// The administrator's tracking switch for adaptive learning, and the custom
// media source the configuration names.
void RecordConfiguredTracking(HANDLE hPrinter, const CXString& krcsModel, const CXString& krcsPrinterName,
                              DWORD dwWorkflowType, const CXString& krcsProductId) {
  CommonFeatureConfigMgr oSettings;
  oSettings.Initialize(hPrinter, krcsModel, krcsPrinterName, int(dwWorkflowType));
  ConfigSettingEntry oEntry;
  const CXString kcsSource =
      oSettings.FindConfiguredSetting(DataModelIds::FEAT_CUSTOM_MEDIA_TYPES_SOURCE, oEntry)
          ? oEntry.m_csStringValue
          : CXString();
  CommonConfigurationDataManager().SetCustomMediaTypeSourceAvailableFlag(krcsPrinterName, kcsSource);
  const auto kfOff = [&oSettings](DataModelIds::tagFeatureEnum eFeature) {
    ConfigSettingEntry oFound;
    return oSettings.FindConfiguredSetting(eFeature, oFound) && oFound.m_iValueKind == 6 && oFound.m_fBooleanValue == 0;
  };
  const bool kfDisableTracking = kfOff(DataModelIds::FEAT_PRIV_UI_DEV_ADAPTIVE_LEARNING) ||
                                 kfOff(DataModelIds::FEAT_DEVICE_CONFIGURE_SAVED_SETTINGS);
  if (!OperatingSystem::IsOkToWriteToHkcu()) return;
  try {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    const CXString kcsKey = CXString(u"AdaptiveLearning\\") + krcsProductId;
    const CXString kcsValue(u"XMLDisableTrackUserData");
    LONG lStatus = 0;
    // Every job merges its DEVMODE and the switch rarely changes: a stored
    // switch that is already this one (as SetBooleanValue stores it) is left
    // alone, and the user's hive is not written.
    std::unique_ptr<RegistryKey> apoStored;
    ByteBuffer bufStored;
    DWORD dwType = 0;
    if (RegistryKey::OpenRegistryKey(apoStored, oRoot, kcsKey, KEY_READ, lStatus) && apoStored != nullptr &&
        apoStored->GetValue(kcsValue, bufStored, &dwType) && dwType == REG_BINARY && bufStored.size() == 1 &&
        bufStored.data()[0] == (kfDisableTracking ? 1 : 0))
      return;
    const std::unique_ptr<RegistryKey> kapoKey =
        RegistryKey::CreateRegistryKey(oRoot, kcsKey, KEY_READ | KEY_WRITE, lStatus, false);
    if (kapoKey != nullptr) kapoKey->SetBooleanValue(kcsValue, kfDisableTracking);
  } catch (const OrdanException&) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"DevmodeMergeForNormalContext(): XMLDisableTrackUserData not written.");
  }
}

void LoadCommonConfigurationData(const CXString& krcsPrinterName, const CXString& krcsModel) {
  XMLConfigFileManager oManager(krcsPrinterName);
  ByteBuffer bufData;
  oManager.GetCommonConfigurationData(bufData, krcsModel, krcsPrinterName, false);
}

// The printer's device settings select the application defaults to follow
// the XML pre-configuration.
bool DeviceSettingsSelectAppDefaultsAfterPreConfig(HANDLE hPrinter) {
  try {
    Printer oPrinter(hPrinter);
    DeviceSettingsManager oSettings(oPrinter);
    bool fFound = false;
    const LONG klValue = oSettings.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_APP_DEFAULTS_THEN_XML_PRE_CONFIG), &fFound);
    return fFound && klValue == DataModelIds::VAL_APP_DEFAULTS_THEN_XML_PRE_CONFIG_APPLY_APP_DEFAULTS_AFTER_PRE_CONFIG;
  } catch (const OrdanException&) {
    // Device settings that cannot be read select nothing.
    return false;
  }
}

void ShowMergeException(const std::exception* kpoException, int iLine) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(u"Exception thrown while trying to instantiate MsFeatureManager."),
                                          nullptr, nullptr, CXString(), CXString());
}

}  // namespace

MsFeatureManager* OrdanUI::GetOrCreateMsFeatureManagerForDevmodeMerge(HANDLE hPrinter, DEVMODEW* pDevmode) {
  if (MsFeatureManager* poExisting = m_oWorkflowWrapper.PeekMsFeatureManager()) return poExisting;
  try {
    MSDeviceCapabilities* poCapabilities = m_oWorkflowWrapper.GetMSDeviceCapabilities();
    ApplicationFeatureServices* poServices =
        m_oWorkflowWrapper.GetApplicationFeatureServices(hPrinter, pDevmode, poCapabilities);
    m_oWorkflowWrapper.CreateMsFeatureManagerFromDevmode(hPrinter, pDevmode, kMergeManagerKind, m_pCoreHelper,
                                                         poServices, false, true);
    return m_oWorkflowWrapper.PeekMsFeatureManager();
  } catch (const OrdanException& e) {
    ShowMergeException(&e, __LINE__);
    return nullptr;
  }
}

LONG OrdanUI::DevModeMergeForNormalContext(POEMDMPARAM pOemDMParam, const CXString& krcsPrinterName,
                                           bool fIntervalExpired) {
  XTIMING();
  const HANDLE khPrinter = pOemDMParam->hPrinter;
  Printer oPrinter(khPrinter);
  DEVMODEW* pOut = pOemDMParam->pPublicDMOut;
  // The working copy is the workflow object's XDevmode itself: the feature
  // manager made below reads and writes through it.
  XDevmode& roXDm = *static_cast<XDevmode*>(m_oWorkflowWrapper.GetXDevmode());
  if (pOut == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    return 0;
  }
  roXDm.Initialize(pOut);

  m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(khPrinter);
  const DWORD kdwWorkflowType = m_oWorkflowWrapper.IsWorkflowInitialized() ? m_oWorkflowWrapper.GetWorkFlowType() : 0;
  CXString csDriverName;
  oPrinter.GetPrintDriverName(khPrinter, csDriverName);
  // The product of the printer's model, for the collation rule below.
  ProductData oProduct(khPrinter, csDriverName, ProductData::MT_MODEL_NAME, CXString());
  CXString csModelName = csDriverName;
  if (kdwWorkflowType == kdwMergeUniversalWorkflow) {
    csModelName = oProduct.IsValidated() ? oProduct.GetModelName()
                                         : oPrinter.GetPrinterDataString(u"PrinterDriverData", u"xHylCurrentModel");
    CXString csDmModel;
    if (!roXDm.GetStringItem(kwMergeItemModelName, csDmModel) || csDmModel.IsEmpty()) {
      roXDm.StoreItem(kwMergeItemModelName, ByteBuffer(csModelName));
    } else if (csDmModel.Compare(csModelName.GetLpcwstr()) != 0) {
      ReplaceBySystemDefault(khPrinter, pOut, roXDm);
    }
  }
  // An item 1 nobody can read is no settings at all: it is treated as a
  // missing one, and never handed on.
  if (!HasReadableSettingsItem(roXDm)) {
    ReplaceBySystemDefault(khPrinter, pOut, roXDm);
    if (roXDm.HasItem(kwMergeItemSettings) && !HasReadableSettingsItem(roXDm)) roXDm.RemoveItem(kwMergeItemSettings);
  }

  MsFeatureManager* poManager = GetOrCreateMsFeatureManagerForDevmodeMerge(khPrinter, pOut);

  const bool kfStandardPaper = IsStandardPortraitPaper(pOut);
  if (kfStandardPaper && pOut->dmPaperWidth > pOut->dmPaperLength) {
    const SHORT ksWidth = pOut->dmPaperWidth;
    pOut->dmPaperWidth = pOut->dmPaperLength;
    pOut->dmPaperLength = ksWidth;
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"++++DevmodeMergeForNormalContext(): Width was > Length.  Swapped to fix.");
  }
  if ((pOut->dmDefaultSource != kwMergeFormSource || !kfStandardPaper) && poManager != nullptr) {
    if (pOut->dmDefaultSource != kwMergeFormSource) poManager->NormalizeAndMakeDevmodeInputBinValid();
    if (!kfStandardPaper)
      roXDm.NormalizeAndMakeDevmodePaperSizeSettingsValid(khPrinter, pOut, poManager->GetApplicationFeatureServices());
  }

  CXString csApplicationName;
  StoreApplicationFilenameInDevmode(roXDm, csApplicationName);
  roXDm.StoreItem(kwMergeItemUserName, ByteBuffer(User::GetUserNameW()));

  // Application defaults and the administrator's pre-configuration; their
  // hashes travel in items 12 and 24 so each is applied once.
  const CXString kcsProductId = MergeProductIdentifier(oProduct);
  DWORD dwXmlHash = 0;
  DWORD dwAppDefaultsHash = 0;
  ByteBuffer bufAppDefaults;
  bool fAppDefaultsRead = false;
  if (fIntervalExpired) {
    if (kdwWorkflowType == kdwMergeUniversalWorkflow) ResetUserDefaultOfAnotherModel(oPrinter, khPrinter, roXDm, csModelName);
    CommonConfigurationDataManager oConfiguration;
    const bool kfNewConfiguration = oConfiguration.IsNewCommonConfigurationDataAvailable(krcsPrinterName);
    RecordConfiguredTracking(khPrinter, csModelName, krcsPrinterName, kdwWorkflowType, kcsProductId);
    if (kfNewConfiguration) {
      oPrinter.InvalidateAllPrintTicketProviderCaches();
      oConfiguration.SetCommonConfigurationDataAvailableFlag(krcsPrinterName, true);
      oConfiguration.ResetCommonConfigurationDataAvailableFlag(krcsPrinterName);
      LoadCommonConfigurationData(krcsPrinterName, csModelName);
    }
    dwXmlHash = XMLConfigFileManager::GetHashValueFromRegistery();
    dwAppDefaultsHash = SavedSettingsMgr::RefreshAppSavedSettingsPersistedHash(csApplicationName, kcsProductId,
                                                                               bufAppDefaults);
    fAppDefaultsRead = true;
  } else {
    dwXmlHash = XMLConfigFileManager::GetHashValueFromRegistery();
    dwAppDefaultsHash = SavedSettingsMgr::ReadAppSavedSettingsPersistedHash(csApplicationName, kcsProductId);
  }

  const LONG klExpectedColor = pOut->dmColor == kMergeDmColorColor
                                   ? DataModelIds::VAL_MS_COLOR_MODE_COLOR
                                   : DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE;
  bool fColorChanged = false;
  bool fChanged = false;
  if (dwAppDefaultsHash != 0 && dwAppDefaultsHash != MergeDwordItem(roXDm, kwMergeItemAppDefaultsHash)) {
    const Application::ExplorerContext keContext = Application::GetDriverDefaultsContext(true);
    roXDm.StoreItem(kwMergeItemDefaultsContext, MergeDwordBytes(DWORD(keContext)));
    if (csApplicationName.Compare(u"dllhost.exe") != 0 && DWORD(keContext) >= 2) {
      if (!fAppDefaultsRead) bufAppDefaults = SavedSettingsMgr::ReadApplicationDefaults(csApplicationName, kcsProductId);
      // Defaults that are gone by now leave the settings as they are.
      if (bufAppDefaults.getDword() != 0) {
        roXDm.StoreItem(kwMergeItemSettings, bufAppDefaults);
        roXDm.StoreItem(kwMergeItemAppDefaultsHash, MergeDwordBytes(dwAppDefaultsHash));
        roXDm.StoreItem(kwMergeItemXmlHash, MergeDwordBytes(0));
        if (poManager != nullptr) {
          poManager->GetCurrentSettingsFromSavedSettingsAttributeBytesAndWriteToMsDevmode(roXDm,
                                                                                          MsDevmodeValueMapper::MODE_ALL);
          fColorChanged = poManager->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_COLOR_MODE) != klExpectedColor;
        }
      }
    }
  }

  if (oPrinter.IsRemotePrinterConnection(khPrinter) && dwXmlHash == 0 &&
      MergeDwordItem(roXDm, kwMergeItemXmlHash) == 0) {
    OrdanUtilities::SetPreConfigDataForClientQueue(khPrinter);
    LoadCommonConfigurationData(krcsPrinterName, csModelName);
    dwXmlHash = XMLConfigFileManager::GetHashValueFromRegistery();
  }

  // The settings list the pre-configuration fills starts as the DEVMODE's
  // own: storing a list holding only the configured settings would drop
  // every other setting of the document.
  std::unique_ptr<AttributeBytesIndexedList> apoList;
  if (dwXmlHash != 0) {
    if (dwXmlHash == MergeDwordItem(roXDm, kwMergeItemXmlHash)) {
      fColorChanged = SavedSettingsMgr::DoesColorEffectsEnforcedSettingsInXML(khPrinter, csModelName, krcsPrinterName,
                                                                               int(kdwWorkflowType));
    } else if (poManager != nullptr) {
      const bool kfHadSettings = roXDm.HasItem(kwMergeItemSettings);
      apoList = std::make_unique<AttributeBytesIndexedList>(
          roXDm.GetAttributeBytesIndexedListRef(PersistentAttributes::GetDataModelDocPropNameSpaceId()));
      // Over the application's defaults only the enforced settings go.
      const bool kfOnlyEnforced =
          dwAppDefaultsHash != 0 && DeviceSettingsSelectAppDefaultsAfterPreConfig(khPrinter);
      AttributeBytesIndexedList* pList = apoList.get();
      fChanged = SavedSettingsMgr::ApplyCommonFeatureSettingsToDevmode(
          roXDm, pList, *poManager, khPrinter, csModelName, krcsPrinterName, kfOnlyEnforced, int(kdwWorkflowType),
          fColorChanged, oProduct.IsColorCapable());
      // Stored at once, before anything else of the merge changes the
      // DEVMODE. A DEVMODE without settings takes the model's defaults,
      // and a list of the configured ones alone would make every other
      // setting unset: the model, loaded from it, imposes the enforced
      // ones itself.
      if (fChanged && kfHadSettings)
        roXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), *apoList);
      roXDm.StoreItem(kwMergeItemXmlHash, MergeDwordBytes(dwXmlHash));
    }
  }

  if (poManager != nullptr && m_oWorkflowWrapper.IsWorkflowInitialized())
    fChanged |= m_oWorkflowWrapper.GetWorkflowPtr()->DevmodeMergePostOperation(poManager, roXDm, fColorChanged,
                                                                              klExpectedColor);

  if (poManager != nullptr && oProduct.IsDriverCollationSupported() &&
      (CallDriverCapability(khPrinter, DRVCAP_PDL_MASK) & kullMergeDriverCollationPdl) != 0 &&
      pOut->dmCopies > 1 && pOut->dmCollate == kwMergeCollateTrue)
    poManager->SetMsOptionFeatureValue(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES,
                                       static_cast<LONG>(DataModelIds::VAL_MS_ADV_PRINTING_FEAT_ON));

  if (roXDm.GetPOemDm() != nullptr) roXDm.GenerateBinary(roXDm.GetPOemDm());
  return 0;
}

bool OrdanUI::StoreApplicationFilenameInDevmode(XDevmode& roXDm, CXString& rcsApplicationName) {
  rcsApplicationName = CXString();
  try {
    CXString csStored;
    if (roXDm.GetStringItem(kwMergeItemApplication, csStored) && !csStored.IsEmpty() &&
        csStored.Compare(u"explorer.exe") != 0 && csStored.Compare(u"printui.exe") != 0 &&
        csStored.Compare(u"mmc.exe") != 0) {
      rcsApplicationName = csStored;
      return false;
    }
    CXString csVersion;
    if (!Application::GetApplicationNameAndVersionForJtkf(rcsApplicationName, csVersion))
      X_DEBUG_MSG(DebugMessageCategories::devmode,
                  u"OrdanUI::StoreApplicationFilenameInDevmode() failed getting app name or version. An unexpected "
                  u"exception was caught.");
    roXDm.StoreItem(kwMergeItemApplication, ByteBuffer(rcsApplicationName));
    roXDm.StoreItem(kwMergeItemApplicationVersion, ByteBuffer(csVersion));
    return true;
  } catch (const OrdanException&) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"OrdanUI:DevMode(): An exception occurred while attempting to get the application name and version!");
    return false;
  }
}
