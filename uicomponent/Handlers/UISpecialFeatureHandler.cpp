#include "UISpecialFeatureHandler.h"

#include <exception>
#include <memory>

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "DefaultsConfigurationManager.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "ExecutionContextStack.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "ProductData.h"
#include "Registry.h"
#include "SettingsInstanceId.h"
#include "SimpleFile.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIEventIds.h"
#include "UIEventProcessor.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

struct SpecialFeatureEntry {
  int32_t eFeature;
  const char16_t* pszCode;
  uint32_t uiNameId;
  int32_t iDialog;
};

// Searched in this order; the first match wins. Codes compare exactly.
constexpr SpecialFeatureEntry kaSfTable[UISpecialFeatureHandler::kiSpecialFeatureCount] = {
    {DM::FEAT_DEVICE_ADVANCED_OFFICE_PATCH, u"qelm1", 1515, 0},
    {DM::FEAT_DEVICE_ADVANCED_SECURE_PRINT, u"qelm2", 1897, 167},
    {DM::FEAT_DEVICE_REMOVE_DELAY_PRINT, u"qelm3", 1971, 0},
    {DM::FEAT_DEVICE_CHECK_DOC_NAME_FOR_COLOR_CODE, u"qelm4", 3961, 0},
    {DM::FEAT_DEVICE_EXCEL_FORMID_FALLBACK, u"qelm5", 2623, 0},
    {DM::FEAT_DEVICE_SUSPEND_ACCOUNTING_PROMPT_ENABLE, u"qelm6", 2231, 171},
    {DM::FEAT_DEVICE_REMOVE_SAVED_JOB, u"qelm7", 3737, 0},
    {DM::FEAT_DEVICE_CONFIGURE_JOB_TYPE_LIST, u"qelm8", 1918, 173},
    {DM::FEAT_DEVICE_SUSPEND_ACCOUNTING_CUSTOM_PROMPT, u"qelm9", 4050, 162},
    {DM::FEAT_DEVICE_HIDE_JOB_NAME, u"qelm10", 120, 0},
    {DM::FEAT_DEVICE_HIDDEN_BLACK_AND_WHITE_ONLY, u"qelm11", 3258, 0},
    {DM::FEAT_DEVICE_DOCUMENT_TRAY_REMAPPING, u"qelm12", 168, 0},
    {DM::FEAT_DEVICE_SECURE_PRINT, u"qelm13", 372, 0},
    {DM::FEAT_DEVICE_LDAP_PRINT, u"qelm14", 4538, 309},
    {DM::FEAT_DEVICE_USE_UPN_NAME, u"qelm15", 4829, 0},
};
constexpr int kiSfRowConfigureJobTypes = 7, kiSfRowBlackAndWhite = 10;

constexpr int kiSfDialogConfigured = 311, kiSfDialogConfirmRemoval = 164;
constexpr uint32_t kuiSfInvalidCodeText = 1370, kuiSfCaptionText = 4292;

SettingIdentifier SfAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }
SettingIdentifier SfAny(int i) { return SettingIdentifier(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(i)); }
SettingIdentifier SfIn(int iContext, int i) {
  return SettingIdentifier(SettingIdentifier(static_cast<DM::tagFeatureEnum>(iContext)),
                           FeatureId(static_cast<DM::tagFeatureEnum>(i)));
}
FeatureIdList SfList(std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il) o.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  return o;
}
bool SfContains(const std::vector<ValueId>& krv, int iValue) {
  for (const ValueId& kro : krv)
    if (static_cast<int>(kro.GetValueEnum()) == iValue) return true;
  return false;
}
CXString SfStoredName() { return CXString(u"CommonConfiguration.xml"); }

}  // namespace

UISpecialFeatureHandler::UISpecialFeatureHandler(ProductData& roProductData, HANDLE hPrinter, int32_t iWorkflow)
    : m_hPrinter(hPrinter), m_eWorkflow(iWorkflow), m_pProductData(&roProductData) {}

UISpecialFeatureHandler::~UISpecialFeatureHandler() = default;

DataModelFeatureServices* UISpecialFeatureHandler::services() const {
  return dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
}

ICapabilitiesIntegrator* UISpecialFeatureHandler::capabilities() const {
  return m_pSourceDataIntegratorInterfaces != nullptr ? &m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator()
                                                      : nullptr;
}

CXString UISpecialFeatureHandler::rowName(int iRow) const {
  return TextResourceLoader::LoadStringW(iRow == kiSfRowBlackAndWhite ? m_uiBlackAndWhiteNameId : kaSfTable[iRow].uiNameId);
}

int UISpecialFeatureHandler::findRowByName(const CXString& krcsName) const {
  for (int i = 0; i < m_nSpecialFeatureCount; ++i)
    if (rowName(i).Compare(krcsName) == 0) return i;
  return -1;
}

bool UISpecialFeatureHandler::isPreconfigured(DM::tagFeatureEnum eFeature) const {
  for (const SettingIdentifier& kro : m_voPreconfiguredSpecialFeatures)
    if (kro.GetLeafFeatureEnum() == eFeature) return true;
  return false;
}

bool UISpecialFeatureHandler::currentSpecialFeature(ValueId& roValue) const {
  DataModelFeatureServices* p = services();
  if (p == nullptr) return false;
  roValue = p->GetOptionFeature(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURES)).GetValue();
  return roValue.GetValueEnum() != DM::VAL_UNSPECIFIED;
}

void UISpecialFeatureHandler::setCode(const CXString& krcsCode) {
  if (DataModelFeatureServices* p = services())
    p->GetStringFeature(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURE_CODE)).SetValue(krcsCode);
}

void UISpecialFeatureHandler::setBoolean(int iFeature, bool fValue) {
  if (DataModelFeatureServices* p = services()) p->GetBooleanFeature(SfAt(iFeature)).SetValue(fValue);
}

void UISpecialFeatureHandler::showDialog(int32_t iDialog, HWND hwnd) {
  DataModelFeatureServices* p = services();
  if (m_pEventProcessor != nullptr && p != nullptr) m_pEventProcessor->displayDialog(iDialog, p->GetFeatures(), hwnd);
}

void UISpecialFeatureHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  const SettingIdentifier koJob(DM::FEAT_JOB);
  roCaps.AddListOfFeaturesSupportedCapability(koJob, SfList({DM::FEAT_DEVICE_SPECIAL_FEATURES}), true);
  roCaps.AddListOfFeaturesSupportedCapability(koJob, SfList({DM::FEAT_DEVICE_SPECIAL_FEATURE_CODE}),
                                              true);
  roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(
      koJob, SfList({DM::FEAT_DEVICE_SPECIAL_FEATURES}), true);
  roCaps.AddListOfFeaturesSupportedCapability(koJob, SfList({DM::FEAT_PRIV_UI_USES_POPUP_DIALOG}), true);
  roCaps.AddListOfFeaturesSupportedCapability(
      koJob,
      SfList({DM::FEAT_PRIV_UI_SPECIAL_FEATURES_SET, DM::FEAT_PRIV_UI_SPECIAL_FEATURES_SET_UP,
              DM::FEAT_PRIV_UI_DISABLE_BUTTON, DM::FEAT_DEVICE_IS_SPECIAL_FEATURE_CODE8_SET}),
      true);
  const ListOfFeaturesRef koDefaults = ro.GetDefaultSettings();
  koDefaults.GetStringFeatureFromContext(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURE_CODE))
      .SetValue(CXString());
  koDefaults.GetBooleanFeatureFromContext(SfAt(DM::FEAT_PRIV_UI_USES_POPUP_DIALOG)).SetValue(false);
  koDefaults.GetBooleanFeatureFromContext(SfAt(DM::FEAT_DEVICE_IS_SPECIAL_FEATURE_CODE8_SET))
      .SetValue(false);
}

void UISpecialFeatureHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  for (DM::EventEnum e : {DM::EVENT_SPECIAL_FEATURE_SET_CODE, DM::EVENT_SPECIAL_FEATURE_SETUP, DM::EVENT_SPECIAL_FEATURE_DISABLE})
    ro.RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  for (int i : {DM::FEAT_DEVICE_HIDDEN_BLACK_AND_WHITE_ONLY,
                DM::FEAT_DEVICE_DOCUMENT_TRAY_REMAPPING, DM::FEAT_DEVICE_SECURE_PRINT})
    ro.RegisterObserver(*this, koCurrent, SfAt(i), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (int i : {DM::FEAT_DEVICE_SPECIAL_FEATURES, DM::FEAT_KVND_PRINTER_NAME})
    ro.RegisterObserver(*this, koCurrent, SfAny(i), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UISpecialFeatureHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

bool UISpecialFeatureHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void UISpecialFeatureHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    const HWND hwnd = static_cast<HWND>(kpoEvent->GetParam());
    switch (static_cast<int>(kpoEvent->GetEventId().GetEventEnum())) {
      case DM::EVENT_SPECIAL_FEATURE_SET_CODE: processSetCode(hwnd); break;
      case DM::EVENT_SPECIAL_FEATURE_SETUP: processSetup(hwnd); break;
      case DM::EVENT_SPECIAL_FEATURE_DISABLE: processDisable(hwnd); break;
      default: break;
    }
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr || kpo->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf == DM::FEAT_KVND_PRINTER_NAME) {
      rebuildSpecialFeatureList();
    } else if (kiLeaf == DM::FEAT_DEVICE_SPECIAL_FEATURES) {
      ValueId oValue;
      if (!currentSpecialFeature(oValue)) continue;
      const int kiRow = findRowByName(oValue.GetDisplayString());
      if (kiRow >= 0) setBoolean(DM::FEAT_PRIV_UI_USES_POPUP_DIALOG, kaSfTable[kiRow].iDialog != 0);
    } else if ((kiLeaf == DM::FEAT_DEVICE_HIDDEN_BLACK_AND_WHITE_ONLY ||
                kiLeaf == DM::FEAT_DEVICE_DOCUMENT_TRAY_REMAPPING) &&
               m_pFeatureServices != nullptr) {
      m_pFeatureServices->ProcessEvent(
          EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_REFRESH_TREE_VIEW), SettingIdentifier(DM::FEAT_JOB), nullptr));
    }
  }
}

void UISpecialFeatureHandler::rebuildSpecialFeatureList() {
  DataModelFeatureServices* p = services();
  ICapabilitiesIntegrator* pCaps = capabilities();
  if (p == nullptr || pCaps == nullptr) return;
  CXString csProduct;
  if (p->GetStringFeature(SfAt(DM::FEAT_PRINTER_PRODUCT_UID))
          .GetValue(csProduct, DM::E_UNSUPPORTED_OK) &&
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SPECIAL_FEATURE_BLACK_AND_WHITE_NAME,
                                       csProduct))
    m_uiBlackAndWhiteNameId = 4844;
  else
    m_uiBlackAndWhiteNameId = kaSfTable[kiSfRowBlackAndWhite].uiNameId;
  std::vector<ValueId> vValues;
  for (int i = 0; i < m_nSpecialFeatureCount; ++i) {
    const int kiFeature = kaSfTable[i].eFeature;
    if (isSpecialFeatureAllowed(static_cast<DM::tagFeatureEnum>(kiFeature), CXString(kaSfTable[i].pszCode),
                                nullptr)) {
      bool fOn = false;
      if (p->GetBooleanFeature(SfAt(kiFeature)).GetValue(fOn, DM::E_UNSUPPORTED_OK) && fOn)
        vValues.push_back(
            pCaps->GetValueIdForStringValue(FeatureId(DM::FEAT_DEVICE_SPECIAL_FEATURES), rowName(i)));
    } else {
      setBoolean(kiFeature, false);
    }
  }
  pCaps->AddOptionsCapability(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURES), vValues, false);
  p->GetOptionFeature(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURES))
      .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
}

void UISpecialFeatureHandler::processSetCode(HWND hwnd) {
  DataModelFeatureServices* p = services();
  ICapabilitiesIntegrator* pCaps = capabilities();
  if (p == nullptr || pCaps == nullptr) return;
  CXString csCode;
  p->GetStringFeature(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURE_CODE)).GetValue(csCode, DM::E_UNSUPPORTED_OK);
  if (csCode.Compare(CXString(kaSfTable[kiSfRowConfigureJobTypes].pszCode)) == 0 &&
      p->IsFeatureSupported(SfAt(DM::FEAT_DEVICE_IS_SPECIAL_FEATURE_CODE8_SET), true))
    setBoolean(DM::FEAT_DEVICE_IS_SPECIAL_FEATURE_CODE8_SET, true);
  int iRow = -1;
  for (int i = 0; i < m_nSpecialFeatureCount && iRow < 0; ++i)
    if (csCode.Compare(CXString(kaSfTable[i].pszCode)) == 0) iRow = i;
  if (iRow < 0) {
    reportInvalidCode(hwnd, csCode, false);
    return;
  }
  const CXString csName = rowName(iRow);
  const DM::tagFeatureEnum keFeature = static_cast<DM::tagFeatureEnum>(kaSfTable[iRow].eFeature);
  bool fListed = false;
  const OdqUniquePtr<const OptionCapability> kapoCaps =
      p->GetOptionFeature(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURES)).GetOptionCapabilities();
  for (int i = 0; kapoCaps && i < kapoCaps->GetNumberOfValues() && !fListed; ++i)
    fListed = kapoCaps->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetDisplayString().Compare(csName) == 0;
  if (!fListed) {
    if (isPreconfigured(keFeature)) {
      showDialog(kiSfDialogConfigured, hwnd);
    } else if (isSpecialFeatureAllowed(keFeature, csCode, hwnd)) {
      const ValueId koValue =
          pCaps->GetValueIdForStringValue(FeatureId(DM::FEAT_DEVICE_SPECIAL_FEATURES), csName);
      pCaps->AddOptionsCapability(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURES), {koValue}, true);
      p->GetOptionFeature(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURES)).SetValue(koValue, true, false);
      setBoolean(keFeature, true);
    }
  }
  setCode(CXString());
}

void UISpecialFeatureHandler::processSetup(HWND hwnd) {
  ValueId oValue;
  if (!currentSpecialFeature(oValue)) return;
  const int kiRow = findRowByName(oValue.GetDisplayString());
  X_ASSERT((m_pEventProcessor));
  if (m_pEventProcessor == nullptr) return;
  if (kiRow >= 0) showDialog(kaSfTable[kiRow].iDialog, hwnd);
}

void UISpecialFeatureHandler::processDisable(HWND hwnd) {
  ValueId oValue;
  if (!currentSpecialFeature(oValue)) return;
  DataModelFeatureServices* p = services();
  const CXString csName = oValue.GetDisplayString();
  const int kiRow = findRowByName(csName);
  // By row 8's loaded name, so that the check holds in every language.
  if (csName.Compare(rowName(kiSfRowConfigureJobTypes)) == 0 &&
      p->IsFeatureSupported(SfAt(DM::FEAT_DEVICE_IS_SPECIAL_FEATURE_CODE8_SET), true))
    setBoolean(DM::FEAT_DEVICE_IS_SPECIAL_FEATURE_CODE8_SET, false);
  if (kiRow < 0) return;
  const DM::tagFeatureEnum keFeature = static_cast<DM::tagFeatureEnum>(kaSfTable[kiRow].eFeature);
  if (isPreconfigured(keFeature)) {
    showDialog(kiSfDialogConfigured, hwnd);
    return;
  }
  if (m_pEventProcessor == nullptr || !m_pEventProcessor->displayDialog(kiSfDialogConfirmRemoval, p->GetFeatures(), hwnd))
    return;
  if (ICapabilitiesIntegrator* pCaps = capabilities())
    pCaps->RemoveOptionsCapability(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURES), {oValue});
  setBoolean(keFeature, false);
  p->GetOptionFeature(SfAt(DM::FEAT_DEVICE_SPECIAL_FEATURES))
      .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
}

void UISpecialFeatureHandler::reportInvalidCode(HWND hwnd, const CXString& krcsCode, bool fEmptyCode) {
  if (hwnd != nullptr) {
    CXString csText;
    csText.Format(TextResourceLoader::LoadStringW(kuiSfInvalidCodeText).GetLpcwstr(), krcsCode.GetLpcwstr());
    UINT uStyle = MB_ICONEXCLAMATION;
    if (TextResourceLoader::IsRightToLeftLanguage()) uStyle |= MB_RTLREADING;
    MessageBoxW(hwnd, csText.GetLpcwstr(), TextResourceLoader::LoadStringW(kuiSfCaptionText).GetLpcwstr(), uStyle);
  }
  if (fEmptyCode) setCode(CXString());
}

bool UISpecialFeatureHandler::isAccountingPromptAllowed() {
  ICapabilitiesIntegrator* pCaps = capabilities();
  DataModelFeatureServices* p = services();
  if (pCaps == nullptr || p == nullptr) return false;
  return pCaps->IsSupported(
             SfIn(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION),
             true, true) &&
         static_cast<int>(
             p->GetOptionFeature(SfAt(DM::FEAT_PRINTER_CONTROLLER_FAMILY)).GetValue().GetValueEnum()) !=
             DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS;
}

bool UISpecialFeatureHandler::isSuspendCustomPromptAllowed() {
  ICapabilitiesIntegrator* pCaps = capabilities();
  DataModelFeatureServices* p = services();
  if (pCaps == nullptr || p == nullptr) return false;
  if (pCaps->IsSupported(SfAt(DM::FEAT_ACCT_CUSTOM_PROMPT_NOT_SUPPORTED), true, true)) return false;
  std::vector<ValueId> vSystems;
  pCaps->GetSupportedValues(
      SfIn(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION),
      vSystems);
  if (!SfContains(vSystems, DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD)) return false;
  const bool kfMono =
      static_cast<int>(p->GetOptionFeature(SfAt(DM::FEAT_COLORCAPABILITY)).GetValue().GetValueEnum()) ==
      DM::VAL_COLORCAPABILITY_COLORCAP_MONO;
  const SettingIdentifier koFax =
      SfIn(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_FAX_OUT_ACTUAL);
  if (pCaps->IsSupported(koFax, true, true)) {
    if (kfMono && static_cast<int>(p->GetOptionFeature(koFax).GetValue().GetValueEnum()) == DataModelIds::VAL_INSTALLABLE_FAX_OUT_ACTUAL_NOT_INSTALLED) return false;
  } else if (kfMono) {
    return false;
  }
  return isAccountingPromptAllowed();
}

bool UISpecialFeatureHandler::isSpecialFeatureAllowed(DM::tagFeatureEnum eFeature, const CXString& krcsCode, HWND hwnd) {
  ICapabilitiesIntegrator* pCaps = capabilities();
  DataModelFeatureServices* p = services();
  if (pCaps == nullptr || p == nullptr) return false;
  auto fnRefuse = [&]() {
    reportInvalidCode(hwnd, krcsCode, true);
    return false;
  };
  auto fnRefuseQuietly = [&]() {
    reportInvalidCode(hwnd, krcsCode, false);
    return false;
  };
  auto fnOption = [&](int iFeature) { return static_cast<int>(p->GetOptionFeature(SfAt(iFeature)).GetValue().GetValueEnum()); };
  std::vector<ValueId> vJobTypes;
  pCaps->GetSupportedValues(SfAt(DM::FEAT_JOB_TYPE), vJobTypes);
  const bool kfQuillon = fnOption(DM::FEAT_PRINTER_CONTROLLER_FAMILY) == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON;
  switch (static_cast<int>(eFeature)) {
    case DM::FEAT_DEVICE_ADVANCED_SECURE_PRINT:
      return SfContains(vJobTypes, DM::VAL_JOB_TYPE_SECURE_PRINT) || fnRefuse();
    case DM::FEAT_DEVICE_ADVANCED_OFFICE_PATCH:
      return !pCaps->IsSupported(SfAt(DM::FEAT_MPD_PRINTER_DISPLAY), true, true) || fnRefuseQuietly();
    case DM::FEAT_DEVICE_REMOVE_DELAY_PRINT:
      return SfContains(vJobTypes, DM::VAL_JOB_TYPE_DELAYED_PRINT) || fnRefuse();
    case DM::FEAT_DEVICE_CHECK_DOC_NAME_FOR_COLOR_CODE:
      return (fnOption(DM::FEAT_DRIVER_PDL) == DM::VAL_DRIVER_PDL_PS &&
              fnOption(DM::FEAT_COLORCAPABILITY) == DM::VAL_COLORCAPABILITY_COLORCAP_COLOR && !kfQuillon) ||
             fnRefuse();
    case DM::FEAT_DEVICE_REMOVE_SAVED_JOB:
      return SfContains(vJobTypes, DM::VAL_JOB_TYPE_SAVE) || SfContains(vJobTypes, DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT) ||
             SfContains(vJobTypes, DM::VAL_JOB_TYPE_SAVED_PRINT) || fnRefuse();
    case DM::FEAT_DEVICE_SUSPEND_ACCOUNTING_PROMPT_ENABLE:
      return isAccountingPromptAllowed() || fnRefuse();
    case DM::FEAT_DEVICE_SUSPEND_ACCOUNTING_CUSTOM_PROMPT:
      return isSuspendCustomPromptAllowed() || fnRefuse();
    case DM::FEAT_DEVICE_DOCUMENT_TRAY_REMAPPING:
      return (!pCaps->IsSupported(SfAt(DM::FEAT_MPD_PRINTER_DISPLAY), true, true) && !kfQuillon) ||
             fnRefuse();
    case DM::FEAT_DEVICE_SECURE_PRINT: {
      CXString csProduct;
      if (!p->GetStringFeature(SfAt(DM::FEAT_PRINTER_PRODUCT_UID))
               .GetValue(csProduct, DM::E_UNSUPPORTED_OK))
        return false;
      return ConfiguredProductCodes::IsListed(ConfiguredProductCodes::SPECIAL_FEATURE_SECURE_PRINT, csProduct) ||
             fnRefuseQuietly();
    }
    case DM::FEAT_DEVICE_LDAP_PRINT:
    case DM::FEAT_DEVICE_USE_UPN_NAME:
      return !kfQuillon || fnRefuse();
    default: return p->IsFeatureSupported(SfAt(eFeature), true) || fnRefuseQuietly();
  }
}

void UISpecialFeatureHandler::GetSpecialFeaturesFromXMLPreconfig() {
  Printer oPrinter(m_hPrinter);
  const bool kfClientCopy =
      oPrinter.IsRemotePrinterConnection(m_hPrinter) ||
      Printer::Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
          m_hPrinter, CXString(u"CitrixPrinterData"), CXString(u"CreatedHow")) != nullptr;
  if (!kfClientCopy) {
    const CXString csFolder = DefaultsConfigurationManager().GetConfigurationFilePathFromRegistry();
    ByteBuffer bufPublish(CXString(u"XmlConfigFileNotFound"));
    bufPublish.appendNullChar();
    if (!csFolder.IsEmpty()) {
      const CXString csPath = csFolder + CXString(u"\\") + SfStoredName();
      if (SimpleFile::DoesFileExist(csPath)) {
        try {
          SimpleFile(csPath, SimpleFile::CEM_AS_STORED).ReadTheFile(bufPublish, 0);
        } catch (const std::exception& e) {
          CXString csMessage;
          csMessage.Format(u"std::exception thrown during call to read Pre-config file, %s", SfStoredName().GetLpcwstr());
          ExecutionContextStack oStack;
          OrdanException::DisplayExceptionMessage(false, false, &e, CXString(u"uicomponent\\Handlers\\UISpecialFeatureHandler"),
                                                  __LINE__, CXString(u"UISpecialFeatureHandler::GetSpecialFeaturesFromXMLPreconfig"),
                                                  &oStack, nullptr, CXString(), csMessage);
        }
      }
    }
    if (!bufPublish.empty()) {
      ByteBuffer bufCompressed;
      CabCompressedBuffer::CompressBuffer(bufPublish.getLpbyte(), bufPublish.getDword(), bufCompressed, -1);
      oPrinter.SetPrinterData(m_hPrinter, u"XmlConfigFileData", REG_BINARY, bufCompressed.getLpbyte(), bufCompressed.getDword());
    }
  } else {
    // The client's cache: a published copy that does not decompress leaves it as it was.
    OrdanUtilities::SetPreConfigDataForClientQueue(m_hPrinter);
  }

  CXString csPrinterName, csDriverName;
  oPrinter.GetPrinterName(m_hPrinter, csPrinterName);
  oPrinter.GetPrintDriverName(m_hPrinter, csDriverName);
  const CXString csProduct = oPrinter.GetPrinterProductUniqueIdFromIniFile();
  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::ALL_MODELS_DRIVER, csProduct) && m_pProductData != nullptr)
    csDriverName = m_pProductData->GetModelName();
  std::vector<UIConfiguredSetting> vSettings;
  if (!ConfiguredSettings::read(csDriverName, csPrinterName, m_eWorkflow, csProduct, m_hPrinter, vSettings)) return;
  for (const UIConfiguredSetting& kro : vSettings) {
    if (kro.iKind != 2 && kro.iKind != 3) continue;
    SettingIdentifier oSetting;
    if (!kro.resolveSetting(oSetting)) continue;
    for (const SpecialFeatureEntry& kroRow : kaSfTable)
      if (static_cast<int>(oSetting.GetLeafFeatureEnum()) == kroRow.eFeature) {
        m_voPreconfiguredSpecialFeatures.push_back(oSetting);
        break;
      }
  }
}
