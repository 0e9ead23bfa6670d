#include "UIALHandler.h"

#include <set>

#include "AttributeBytesFeatureId.h"
#include "AttributeValue.h"
#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "DebugMessageManager.h"
#include "DeviceSettingsManager.h"
#include "OrdanDebugMsg.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "Printer.h"
#include "TelemetryUtil4Driver.h"
#include "TextResourceLoader.h"
#include "UIEventIds.h"
#include "UIEventProcessor.h"
#include "UiDesktop.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "Number.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "ValueId.h"
#include "PrintDriver.h"
#include "ProductData.h"

namespace DM = DataModelIds;

namespace {
constexpr int kaiAlTracked[] = {36,  52,  139, 115, 673, 120, 121, 122, 140, 142, 141, 728, 95,  97,  96,  98,  215, 216,
                                198, 197, 272, 200, 199, 1091, 155, 931, 974, 975, 1172, 5,  44,  415, 6,   46,  144};
constexpr unsigned short kusAlInstallationComplete = 32;
constexpr int kiAlSuggestionDialog = 338, kiAlManageDocDialog = 339, kiAlManageDevDialog = 340,
              kiAlSaveOptionsDialog = 341;
// The nested watched settings, outermost list first.
const std::vector<std::vector<int>>& AlNestedPaths() {
  static const std::vector<std::vector<int>> s_v = {{477, 210, 168}, {477, 210, 175}, {210, 193},
                                                    {209, 769, 758}, {209, 146},      {739, 740}};
  return s_v;
}
SettingIdentifier AlPath(const std::vector<int>& kvi) {
  SettingIdentifier o;
  for (int i : kvi) o.PushFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  return o;
}
// The setting a notified leaf is read at: its nested path, or the leaf alone.
SettingIdentifier AlReadAt(int iLeaf) {
  for (const std::vector<int>& kv : AlNestedPaths())
    if (kv.back() == iLeaf) return AlPath(kv);
  return SettingIdentifier(static_cast<DM::tagFeatureEnum>(iLeaf));
}
CXString AlNumber(int i) {
  CXString cs;
  cs.Format(u"%d", i);
  return cs;
}
CXString AlOptionText(const ValueId& kro, int iLeaf) {
  if (!kro.IsDynamicallyGeneratedAttributeId()) return AlNumber(static_cast<int>(kro.GetValueEnum()));
  CXString cs = kro.GetDisplayString();
  if (iLeaf == DM::FEAT_MEDIA_SIZE_OPTION) {
    const int kn = cs.Find(u"\\|");
    if (kn >= 0) cs = cs.Left(kn);
  }
  return cs;
}
int AlTenthsOfMm(const Dimension& kro) { return kro.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999); }
}  // namespace

UIALHandler::UIALHandler(ProductData& roProductData, HANDLE hPrinter)
    : m_oAdaptiveLearningKey(Hkey_None), m_hPrinter(hPrinter), m_pProductData(&roProductData) {
  for (int i : kaiAlTracked) m_veTrackedFeatures.push_back(static_cast<DM::tagFeatureEnum>(i));
  CXString csModel;
  roProductData.GetInfo(ProductData::PD_PRODUCT_UNIQUE_ID, csModel);
  m_fWriteAllowed = OperatingSystem::IsOkToWriteToHkcu();
  if (PrintDriver().GetInstallationStateFromHandle(hPrinter) == kusAlInstallationComplete) {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    const DWORD kdwAccess = m_fWriteAllowed ? kdwReadWrite : kdwReadOnly;
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> apoKey =
        RegistryKey::CreateRegistryKey(oRoot, CXString(u"AdaptiveLearning\\") + csModel, kdwAccess, lStatus, false);
    if (apoKey) {
      m_oAdaptiveLearningKey = std::move(*apoKey);
      m_dwKeyAccess = kdwAccess;
    }
  }
  m_oAdaptiveLearningFile.m_csProductId = csModel;
  m_oAdaptiveLearningFile.StartLoading();
}

UIALHandler::~UIALHandler() = default;

AdaptiveLearningFileUtil& UIALHandler::getAdaptiveLearningFile() {
  m_oAdaptiveLearningFile.JoinLoader();
  return m_oAdaptiveLearningFile;
}

void UIALHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) {
  m_pSourceDataIntegratorInterfaces = &ro;
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  FeatureIdList oList;
  for (int i : {DM::FEAT_PRIV_UI_AL_JOB_TYPE, DM::FEAT_PRIV_UI_AL_MANAGE_USER_DATA_TRACKING,
                DM::FEAT_PRIV_UI_AL_SAVE_THESE_SETTINGS, DM::FEAT_PRIV_UI_AL_SAVE_OPTIONS,
                DM::FEAT_PRIV_UI_AL_DECLINE_SETTINGS, DM::FEAT_PRIV_UI_AL_REPEAT_JOB_DOC,
                DM::FEAT_PRIV_UI_AL_COMPLEX_JOB_DOC, DM::FEAT_PRIV_UI_AL_REPEAT_JOB_DEV,
                DM::FEAT_PRIV_UI_AL_COMPLEX_JOB_DEV})
    oList.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), oList, true);
  roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DM::FEAT_JOB), oList, true);
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_PRIV_UI_AL_JOB_TYPE),
                              {ValueId(DM::VAL_PRIV_UI_AL_JOB_TYPE_COMPLEX_JOB),
                               ValueId(DM::VAL_PRIV_UI_AL_JOB_TYPE_REPEATED_JOB)},
                              false);
  const ListOfFeaturesRef koDefaults = ro.GetDefaultSettings();
  koDefaults.GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_PRIV_UI_AL_JOB_TYPE))
      .SetValue(ValueId(DM::VAL_PRIV_UI_AL_JOB_TYPE_REPEATED_JOB), true, false);
  for (int i :
       {DM::FEAT_PRIV_UI_AL_MANAGE_USER_DATA_TRACKING, DM::FEAT_PRIV_UI_AL_SAVE_THESE_SETTINGS,
        DM::FEAT_PRIV_UI_AL_SAVE_OPTIONS, DM::FEAT_PRIV_UI_AL_DECLINE_SETTINGS})
    koDefaults.GetBooleanFeatureFromContext(SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)))
        .SetValue(false);
  for (int i : {DM::FEAT_PRIV_UI_AL_REPEAT_JOB_DOC, DM::FEAT_PRIV_UI_AL_COMPLEX_JOB_DOC,
                DM::FEAT_PRIV_UI_AL_REPEAT_JOB_DEV, DM::FEAT_PRIV_UI_AL_COMPLEX_JOB_DEV})
    koDefaults.GetBooleanFeatureFromContext(SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)))
        .SetValue(true);
}

void UIALHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

void UIALHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) { m_poDataModelObserverInterfaces = &ro; }

void UIALHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  for (DM::EventEnum e : {DM::EVENT_PROCESS_AL_LOAD_DIALOG, DM::EVENT_PROCESS_AL_SKIP_AND_CONTINUE, DM::EVENT_PROCESS_AL_SETTINGS_SAVED,
                          DM::EVENT_PROCESS_AL_MANAGE_SUGGESTIONS, DM::EVENT_PROCESS_AL_SAVE_OPTIONS})
    ro.RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT), koDefault(DM::SETTINGS_DEFAULT);
  const FeatureChangeId koChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  for (DM::tagFeatureEnum e : m_veTrackedFeatures)
    for (const SettingsInstanceId& kro : {koCurrent, koDefault})
      ro.RegisterObserver(*this, kro, SettingIdentifier(e), koChanged, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (const std::vector<int>& kv : AlNestedPaths())
    for (const SettingsInstanceId& kro : {koCurrent, koDefault})
      ro.RegisterObserver(*this, kro, AlPath(kv), koChanged, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIALHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    m_oAdaptiveLearningFile.JoinLoader();
    switch (static_cast<int>(kpoEvent->GetEventId().GetEventEnum())) {
      case DM::EVENT_PROCESS_AL_LOAD_DIALOG: processLoadDialog(); break;
      case DM::EVENT_PROCESS_AL_SKIP_AND_CONTINUE: processSkipAndContinue(); break;
      case DM::EVENT_PROCESS_AL_SETTINGS_SAVED: processSettingsSaved(); break;
      case DM::EVENT_PROCESS_AL_MANAGE_SUGGESTIONS: {
        const auto* kpcs = static_cast<const CXString*>(kpoEvent->GetParam());
        processManageSuggestions(kpcs != nullptr ? *kpcs : CXString());
        break;
      }
      case DM::EVENT_PROCESS_AL_SAVE_OPTIONS: processSaveOptions(); break;
      default: break;
    }
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum ke = kpo->GetSettingsInstanceId().GetSettingsEnum();
    if (ke == DM::SETTINGS_CURRENT) ProcessCurrentSettingNotifications(kpo->GetSettingIdWithContext());
    else if (ke == DM::SETTINGS_DEFAULT) ProcessDefaultSettingNotifications(kpo->GetSettingIdWithContext());
  }
}

void UIALHandler::ProcessCurrentSettingNotifications(const SettingIdentifier& kroSetting) { processChange(kroSetting, false); }

void UIALHandler::ProcessDefaultSettingNotifications(const SettingIdentifier& kroSetting) { processChange(kroSetting, true); }

void UIALHandler::processChange(const SettingIdentifier& kroSetting, bool fDefaultRoutine) {
  X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (m_pSourceDataIntegratorInterfaces == nullptr || p == nullptr) return;
  const int kiLeaf = static_cast<int>(kroSetting.GetLeafFeatureEnum());
  const SettingIdentifier koAt = AlReadAt(kiLeaf);
  const ListOfFeaturesRef koDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  const auto keAssert = DM::E_ASSERT_IF_UNSUPPORTED;
  bool fDiffers = false;
  CXString csText;
  auto fnRecord = [&](int iKey) {
    if (fDiffers) m_mapChangedSettings[iKey] = csText;
    else m_mapChangedSettings.erase(iKey);
  };
  if (kiLeaf == DM::FEAT_FINISHINGS) {
    std::set<int> setCurrent, setDefault;
    if (p->IsFeatureSupported(koAt, true)) {
      const ListOfValuesRef koCurrent = p->GetListOfValues(koAt);
      for (unsigned int i = 0; i < koCurrent.GetNumItems(); ++i) setCurrent.insert(static_cast<int>(koCurrent.GetOptionFeature(i).GetValue().GetValueEnum()));
      const ListOfValuesRef koDefault = koDefaults.GetListOfValuesFromContext(koAt);
      for (unsigned int i = 0; i < koDefault.GetNumItems(); ++i) {
        ValueId o;
        if (koDefault.GetOptionFeature(i).GetDefaultValue(o, DM::E_UNSUPPORTED_OK)) setDefault.insert(static_cast<int>(o.GetValueEnum()));
      }
    }
    CXString csDefault;
    for (int i : setCurrent) csText += AlNumber(i);
    for (int i : setDefault) csDefault += AlNumber(i);
    const bool kfEqual = csText.Compare(csDefault) == 0, kfWild = csText.Compare(CXString(u"5001")) == 0;
    fDiffers = fDefaultRoutine ? !((kfEqual && !csText.IsEmpty()) || kfWild) : (!kfEqual && !csText.IsEmpty() && !kfWild);
    fnRecord(kiLeaf);
    return;
  }
  switch (FeatureId(static_cast<DM::tagFeatureEnum>(kiLeaf)).GetSyntax()) {
    case AttributeValue::AVTE_OPTION: {
      ValueId oCurrent, oDefault;
      p->GetOptionFeature(koAt).GetValue(oCurrent, keAssert);
      koDefaults.GetOptionFeatureFromContext(koAt).GetDefaultValue(oDefault, keAssert);
      const int v = static_cast<int>(oCurrent.GetValueEnum());
      int w = static_cast<int>(oDefault.GetValueEnum());
      csText = AlOptionText(oCurrent, kiLeaf);
      if (kiLeaf == DM::FEAT_JOB_IDENTIFICATION) {
        ValueId oSheets;
        koDefaults.GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_JOB_SHEETS))
            .GetDefaultValue(oSheets, DM::E_UNSUPPORTED_OK);
        const int j = static_cast<int>(oSheets.GetValueEnum());
        fDiffers = !((v == DM::VAL_JOB_IDENTIFICATION_PRINT_ID_BANNER_SHEET && j == DM::VAL_JOB_SHEETS_START_SHEET) ||
                     (v == DM::VAL_UNSPECIFIED && (j == DM::VAL_JOB_SHEETS_NONE || j == DM::VAL_UNSPECIFIED)));
      } else if (kiLeaf == DM::FEAT_UI_SAVED_WATERMARK_SETTING && !fDefaultRoutine) {
        // The saved watermark counts as the watermark "Draft".
        if (v != w)
          m_mapChangedSettings[DM::FEAT_WATERMARK] = CXString(u"Draft");
        else
          m_mapChangedSettings.erase(DM::FEAT_UI_SAVED_WATERMARK_SETTING);
        return;
      } else if (kiLeaf == DM::FEAT_PAGE_LAYOUT && fDefaultRoutine && v == DM::VAL_UNSPECIFIED) {
        fDiffers = w == DM::VAL_UNSPECIFIED;
      } else if (fDefaultRoutine) {
        fDiffers = v != w || v == DM::VAL_UNSPECIFIED;
      } else {
        fDiffers = v != w && v != DM::VAL_UNSPECIFIED;
      }
      break;
    }
    case AttributeValue::AVTE_INTEGER: {
      int iCurrent = 0, iDefault = 0;
      p->GetIntegerFeature(koAt).GetValue(iCurrent, keAssert);
      koDefaults.GetIntegerFeatureFromContext(koAt).GetDefaultValue(iDefault, keAssert);
      csText = AlNumber(iCurrent);
      fDiffers = iCurrent != iDefault;
      break;
    }
    case AttributeValue::AVTE_DIMENSION: {
      Dimension oCurrent, oDefault;
      p->GetDimensionFeature(koAt).GetValue(oCurrent, keAssert);
      koDefaults.GetDimensionFeatureFromContext(koAt).GetDefaultValue(oDefault, keAssert);
      const int kiCurrent = AlTenthsOfMm(oCurrent);
      csText = AlNumber(kiCurrent);
      fDiffers = kiCurrent != AlTenthsOfMm(oDefault);
      break;
    }
    case AttributeValue::AVTE_STRING: {
      CXString csDefault;
      p->GetStringFeature(koAt).GetValue(csText, keAssert);
      koDefaults.GetStringFeatureFromContext(koAt).GetDefaultValue(csDefault, keAssert);
      fDiffers = csText.Compare(csDefault) != 0;
      break;
    }
    case AttributeValue::AVTE_BOOLEAN: {
      bool fCurrent = false, fDefault = false;
      p->GetBooleanFeature(koAt).GetValue(fCurrent, keAssert);
      koDefaults.GetBooleanFeatureFromContext(koAt).GetDefaultValue(fDefault, keAssert);
      csText = CXString(fCurrent ? u"true" : u"false");
      fDiffers = fCurrent != fDefault;
      break;
    }
    case AttributeValue::AVTE_LISTOFATTRIBUTES: {
      const OdqUniquePtr<FeatureRef> kapoCurrent = p->GetFeature(koAt);
      const bool kfCurrent = kapoCurrent && kapoCurrent->IsSpecified();
      const bool kfDefault = koDefaults.GetListOfFeaturesFromContext(koAt).IsSpecified();
      csText = CXString(kfCurrent ? u"Specified" : u"UnSpecified");
      fDiffers = kfCurrent != kfDefault;
      break;
    }
    default:
      fDiffers = fDefaultRoutine;
      break;
  }
  fnRecord(kiLeaf);
}

bool UIALHandler::readBoolean(DM::tagFeatureEnum eFeature) const {
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  bool f = false;
  if (p != nullptr)
    p->GetBooleanFeature(SettingIdentifier(eFeature))
        .GetValue(f, DM::E_ASSERT_IF_UNSUPPORTED);
  return f;
}

void UIALHandler::setBoolean(DM::tagFeatureEnum eFeature, bool fValue) {
  if (auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices))
    p->GetBooleanFeature(SettingIdentifier(eFeature)).SetValue(fValue);
}

void UIALHandler::setJobType(DM::tagValueEnum eValue) {
  if (auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices))
    p->GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_UI_AL_JOB_TYPE))
        .SetValue(ValueId(eValue), true, false);
}

bool UIALHandler::showDialog(int32_t iDialog) {
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (m_pEventProcessor == nullptr || p == nullptr) return false;
  return m_pEventProcessor->displayDialog(iDialog, p->GetFeatures(), GetForegroundWindow());
}

bool UIALHandler::ProcessAlLoadDialogEventForRepeatedJob(const std::map<int, CXString>& kroMap) {
  const CXString kcsText = AdaptiveLearningFileUtil::joinEntries(kroMap);
  for (const auto& kr : m_oAdaptiveLearningFile.m_mapDriverIndex) {
    if (kr.first.CompareNoCase(kcsText.GetLpcwstr()) != 0 || kr.second.size() < 3) continue;
    X_ASSERT((m_pEventProcessor));
    if (m_pEventProcessor == nullptr) return false;
    m_mapSuggestedSettings = kroMap;
    setJobType(DM::VAL_PRIV_UI_AL_JOB_TYPE_REPEATED_JOB);
    showDialog(kiAlSuggestionDialog);
    return true;
  }
  return false;
}

void UIALHandler::processLoadDialog() {
  AdaptiveLearningFileUtil& ro = m_oAdaptiveLearningFile;
  const bool kfKnown = ro.IsSettingKnown(m_mapChangedSettings);
  if (m_mapChangedSettings.empty() || kfKnown) {
    if (ro.m_mapDriver.size() != ro.m_nDriverCount || ro.m_mapCDeclined.size() + ro.m_mapRDeclined.size() != ro.m_nDeclinedCount)
      ro.WriteIntoPersistentFile();
    return;
  }
  const bool kfComplex = readBoolean(DM::FEAT_PRIV_UI_AL_COMPLEX_JOB_DOC),
             kfRepeat = readBoolean(DM::FEAT_PRIV_UI_AL_REPEAT_JOB_DOC);
  if (kfRepeat && ProcessAlLoadDialogEventForRepeatedJob(m_mapChangedSettings)) return;
  if (kfComplex && m_mapChangedSettings.size() > 5) {
    X_ASSERT((m_pEventProcessor));
    if (m_pEventProcessor != nullptr) {
      m_mapSuggestedSettings = m_mapChangedSettings;
      setJobType(DM::VAL_PRIV_UI_AL_JOB_TYPE_COMPLEX_JOB);
      if (showDialog(kiAlSuggestionDialog)) return;
    }
  }
  if (!kfRepeat) return;
  ro.m_mapPendingDriver.emplace(AdaptiveLearningFileUtil::kiActionAdd,
                                std::make_pair(AdaptiveLearningFileUtil::MakeKey(), AdaptiveLearningFileUtil::joinEntries(m_mapChangedSettings)));
  ro.WriteIntoPersistentFile();
}

void UIALHandler::processSkipAndContinue() {
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (!m_mapSuggestedSettings.empty() && p != nullptr) {
    const int kiType = static_cast<int>(
        p->GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_UI_AL_JOB_TYPE)).GetValue().GetValueEnum());
    AdaptiveLearningFileUtil& ro = m_oAdaptiveLearningFile;
    ro.QueueDriverRemoval(m_mapSuggestedSettings);
    ro.m_mapPendingDeclined.emplace(AdaptiveLearningFileUtil::kiActionAdd,
                                    std::make_pair(AdaptiveLearningFileUtil::MakeKey(), AdaptiveLearningFileUtil::joinEntries(m_mapSuggestedSettings)));
    ro.m_csDeclinedList =
        CXString(kiType == DM::VAL_PRIV_UI_AL_JOB_TYPE_COMPLEX_JOB ? u"CDeclined" : u"RDeclined");
    ro.WriteIntoPersistentFile();
  }
  SendUsageEvent(CXString(u"SKIP_AND_CONTINUE"));
}

void UIALHandler::processSettingsSaved() {
  if (m_mapChangedSettings.empty()) return;
  AdaptiveLearningFileUtil& ro = m_oAdaptiveLearningFile;
  const CXString kcsText = AdaptiveLearningFileUtil::joinEntries(m_mapChangedSettings);
  bool fFound = false;
  for (const auto& kr : ro.m_mapSaved) fFound = fFound || kr.second.CompareNoCase(kcsText.GetLpcwstr()) == 0;
  if (!fFound) ro.m_mapPendingSaved.emplace(AdaptiveLearningFileUtil::kiActionAdd, std::make_pair(AdaptiveLearningFileUtil::MakeKey(), kcsText));
  ro.QueueDriverRemoval(m_mapChangedSettings);
  if (!fFound) ro.WriteIntoPersistentFile();
}

void UIALHandler::processManageSuggestions(const CXString& krcsParam) {
  try {
    const bool kfDevice = krcsParam.Compare(CXString(u"DEVICE")) == 0;
    const DM::tagFeatureEnum keRepeat = kfDevice ? DM::FEAT_PRIV_UI_AL_REPEAT_JOB_DEV
                                                 : DM::FEAT_PRIV_UI_AL_REPEAT_JOB_DOC,
                             keComplex = kfDevice ? DM::FEAT_PRIV_UI_AL_COMPLEX_JOB_DEV
                                                  : DM::FEAT_PRIV_UI_AL_COMPLEX_JOB_DOC;
    const bool kfRepeatBefore = readBoolean(keRepeat), kfComplexBefore = readBoolean(keComplex);
    setBoolean(DM::FEAT_PRIV_UI_AL_SAVE_THESE_SETTINGS, false);
    if (!kfDevice) SendUsageEvent(CXString(u"MANAGE_SUGGESTION"));
    if (!showDialog(kfDevice ? kiAlManageDevDialog : kiAlManageDocDialog)) return;
    const bool kfRepeat = readBoolean(keRepeat), kfComplex = readBoolean(keComplex);
    const char16_t* pszCode = kfRepeat ? (kfComplex ? u"1" : u"3") : (kfComplex ? u"2" : u"4");
    const char16_t* pszWord = kfRepeat ? (kfComplex ? u"BOTH_ENABLED" : u"ONLY_REPETITIVE_JOB_ENABLED")
                                       : (kfComplex ? u"ONLY_COMPLEX_JOB_ENABLED" : u"BOTH_DISABLED");
    if (!kfDevice) {
      CXString cs;
      cs.Format(u"MS_DIALOG_WITH_%s", pszWord);
      SendUsageEvent(cs);
    }
    if (kfRepeat == kfRepeatBefore && kfComplex == kfComplexBefore) return;
    if (m_fWriteAllowed && m_oAdaptiveLearningKey.IsKeyValid()) {
      m_oAdaptiveLearningKey.SetStringValue(CXString(u"TrackUserData"), CXString(pszCode));
      if (!kfRepeat) {
        m_oAdaptiveLearningFile.m_mapDriver.clear();
        m_oAdaptiveLearningFile.m_mapDriverIndex.clear();
        m_oAdaptiveLearningFile.WriteIntoPersistentFile();
      }
    } else {
      X_DEBUG_MSG(DebugMessageCategories::guidll,
                  u"Skipping EVENT_PROCESS_AL_MANAGE_SUGGESTIONS Event notification because the thread does not have permission to write to HKCU!");
    }
  } catch (const std::exception&) {
    X_ASSERT(false, u"Caught an exception while processing EVENT_PROCESS_AL_MANAGE_SUGGESTIONS Event notification");
  }
}

void UIALHandler::processSaveOptions() {
  SendUsageEvent(CXString(u"SAVE_OPTIONS_DIALOG"));
  setBoolean(DM::FEAT_PRIV_UI_AL_SAVE_THESE_SETTINGS, false);
  setBoolean(DM::FEAT_PRIV_UI_AL_SAVE_OPTIONS, true);
  showDialog(kiAlSaveOptionsDialog);
}

void UIALHandler::SendUsageEvent(CXString csAction) {
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  Printer oPrinter(m_hPrinter);
  const DeviceSettingsManager koDevice(oPrinter);
  bool fFound = false;
  bool fShare =
      koDevice.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_SHARE_DIAGNOSTIC_DATA),
                                                &fFound) == DM::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED &&
      fFound;
  if (!fShare && p != nullptr &&
      p->IsFeatureSupported(SettingIdentifier(DM::FEAT_SHARE_DIAGNOSTIC_DATA), true))
    fShare = static_cast<int>(p->GetOptionFeature(SettingIdentifier(DM::FEAT_SHARE_DIAGNOSTIC_DATA))
                                  .GetValue()
                                  .GetValueEnum()) == DM::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED;
  if (!fShare) return;
  TelemetryUtil4Driver::TextProperties mapText;
  auto fnSet = [&mapText](const char16_t* pszKey, const char16_t* pszValue) { mapText[CXString(pszKey)] = CXString(pszValue); };
  const std::u16string kstrAction = csAction.GetLpcwstr() != nullptr ? std::u16string(csAction.GetLpcwstr()) : std::u16string();
  if (kstrAction == u"SAVE_OPTIONS_DIALOG") {
    fnSet(u"ScreenNameId", u"38");
    fnSet(u"UserActionId", u"");
    const bool kfComplex =
        p != nullptr &&
        static_cast<int>(p->GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_UI_AL_JOB_TYPE))
                             .GetValue()
                             .GetValueEnum()) == DM::VAL_PRIV_UI_AL_JOB_TYPE_COMPLEX_JOB;
    fnSet(u"SuggestionThreshold", kfComplex ? u"{\"1\":\"Complex\"}" : u"{\"2\":\"Repetitive\"}");
  } else if (kstrAction == u"MANAGE_SUGGESTION") {
    fnSet(u"ScreenNameId", u"38");
    fnSet(u"UserActionId", u"122");
  } else if (kstrAction == u"SKIP_AND_CONTINUE") {
    fnSet(u"ScreenNameId", u"38");
    fnSet(u"UserActionId", u"123");
  } else if (kstrAction == u"MS_DIALOG_WITH_ONLY_COMPLEX_JOB_ENABLED") {
    fnSet(u"ScreenNameId", u"39");
    fnSet(u"UserActionAttr", u"{\"2\":\"Complex enabled\"}");
  } else if (kstrAction == u"MS_DIALOG_WITH_ONLY_REPETITIVE_JOB_ENABLED") {
    fnSet(u"ScreenNameId", u"39");
    fnSet(u"UserActionAttr", u"{\"3\":\"Repetitive enabled\"}");
  } else if (kstrAction == u"MS_DIALOG_WITH_BOTH_DISABLED") {
    fnSet(u"ScreenNameId", u"39");
    fnSet(u"UserActionAttr", u"{\"4\":\"None enabled\"}");
  } else if (kstrAction == u"MS_DIALOG_WITH_BOTH_ENABLED") {
    fnSet(u"ScreenNameId", u"39");
    fnSet(u"UserActionAttr", u"{\"1\":\"Both enabled\"}");
  }
  const LONG klLanguage =
      koDevice.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_LANGUAGE), &fFound);
  mapText[CXString(u"ClientAppLang")] =
      TextResourceLoader::GetTelemetryStringForLanguage(fFound ? ValueId(static_cast<DM::tagValueEnum>(klLanguage)).GetAsQtsyString() : CXString());
  TelemetryUtil4Driver::LaunchTelemetryHelperExe(m_hPrinter, CXString(u"PageView|RunEventType:V3"), mapText,
                                                 TelemetryUtil4Driver::NumberProperties());
}
