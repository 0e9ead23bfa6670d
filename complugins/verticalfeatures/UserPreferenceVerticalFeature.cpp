#include "UserPreferenceVerticalFeature.h"

#include <exception>
#include <utility>

#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "IntegerFeatureRef.h"
#include "OptionFeatureRef.h"
#include "PasscodeManager.h"
#include "SettingIdentifier.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr char16_t kszUpvDriverStorage[] = u"PrinterDriver";
constexpr char16_t kszUpvKey[] = u"UserPreferenceVerticalFeature";
constexpr bool kfUpvVersionedPath = true;

using Prefs = UserPreferenceVerticalFeature::Preferences;

// The option preferences: value name, the feature of the model that carries
// it, and its member.
struct OptionPreference {
  const char16_t* pszValueName;
  DM::tagFeatureEnum eFeature;
  DM::tagValueEnum Prefs::*pMember;
};
const OptionPreference kaUpvOptions[] = {
    {u"Unit", DM::FEAT_UNITS, &Prefs::eUnit},                            // kvnd-units
    {u"PaperUnit", DM::FEAT_MEDIA_SIZE_UNITS, &Prefs::ePaperUnit},                  // kvnd-media-size-units
    {u"PSPassThrough", DM::FEAT_PS_PASS_THROUGH, &Prefs::ePSPassThrough},           // kvnd-ps-pass-through
    {u"PCLPassThrough", DM::FEAT_PCL_PASS_THROUGH, &Prefs::ePCLPassThrough},       // kvnd-pcl-pass-through
    {u"NamedPaperList", DM::FEAT_NAMED_PAPER_LIST_PREFERENCE, &Prefs::eNamedPaperList},        // kvnd-named-paper-list-preference
};

// The numbers; a feature of 0 has no counterpart in the model.
struct NumberPreference {
  const char16_t* pszValueName;
  DM::tagFeatureEnum eFeature;
  LONG Prefs::*pMember;
};
const NumberPreference kaUpvNumbers[] = {
    {u"RefreshRate", DM::FEAT_DEVICE_BIDI_REFRESH_RATE,
     &Prefs::lRefreshRate},  // kvnd-device-bidi-refresh-rate
    {u"NamedPaperColumns", static_cast<DM::tagFeatureEnum>(0), &Prefs::lNamedPaperColumns},
    {u"NamedPaperOptions", static_cast<DM::tagFeatureEnum>(0), &Prefs::lNamedPaperOptions},
};

struct TextPreference {
  const char16_t* pszValueName;
  CXString Prefs::*pMember;
};
const TextPreference kaUpvJobNotesTexts[] = {
    {u"JobNotesJobName", &Prefs::csJobNotesJobName},
    {u"JobNotesSenderName", &Prefs::csJobNotesSenderName},
    {u"JobNotesRecipientName", &Prefs::csJobNotesRecipientName},
};

struct FlagPreference {
  const char16_t* pszValueName;
  bool Prefs::*pMember;
};
const FlagPreference kaUpvJobNotesFlags[] = {
    {u"JobNotesUseJobName", &Prefs::fJobNotesUseJobName},
    {u"JobNotesUseSenderName", &Prefs::fJobNotesUseSenderName},
    {u"JobNotesUseRecipientName", &Prefs::fJobNotesUseRecipientName},
};

const DM::EventEnum kaUpvWriteBackEvents[] = {DM::EVENT_DRIVER_UI_MAIN_OK, DM::EVENT_DRIVER_UI_MAIN_APPLY};

}  // namespace

UserPreferenceVerticalFeature::Preferences UserPreferenceVerticalFeature::GetDefaultPreferences() {
  Preferences oDefaults;
  oDefaults.eUnit = DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT;  // drv-units-system-default
  oDefaults.ePaperUnit = DM::VAL_FORM_IMAGE_SHIFT_UNITS_SYSTEM_DEFAULT;
  oDefaults.ePSPassThrough = DM::VAL_PS_PASS_THROUGH_ENABLED;
  oDefaults.ePCLPassThrough = DM::VAL_PCL_PASS_THROUGH_ENABLED;
  oDefaults.lRefreshRate = 5;
  oDefaults.lNamedPaperColumns = 0;
  oDefaults.lNamedPaperOptions = 4;
  oDefaults.eNamedPaperList = DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER;  // named-paper-printer
  oDefaults.fJobNotesUseJobName = false;
  oDefaults.fJobNotesUseSenderName = false;
  oDefaults.fJobNotesUseRecipientName = false;
  return oDefaults;
}

UserPreferenceVerticalFeature::UserPreferenceVerticalFeature(LONG lCreationValue)
    : m_lCreationValue(lCreationValue),
      m_fIsQuillon(lCreationValue == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON),
      m_oPreferences(GetDefaultPreferences()),
      m_csUserName(User::GetUserNameW()),
      m_poFeatureServices(nullptr) {
  LoadUserPreferences();
}

UserPreferenceVerticalFeature::~UserPreferenceVerticalFeature() = default;

// Each value falls back to its default on its own: the store's readers answer
// the default for a missing key or value and for a registry failure.
void UserPreferenceVerticalFeature::LoadUserPreferences() {
  User oUser{CXString(kszUpvDriverStorage)};
  const CXString kcsKey(kszUpvKey);
  for (const OptionPreference& kro : kaUpvOptions)
    m_oPreferences.*kro.pMember = static_cast<DM::tagValueEnum>(oUser.GetUserDataLongFromRegistry(
        kcsKey, CXString(kro.pszValueName), m_oPreferences.*kro.pMember, kfUpvVersionedPath));
  for (const NumberPreference& kro : kaUpvNumbers)
    m_oPreferences.*kro.pMember = oUser.GetUserDataLongFromRegistry(kcsKey, CXString(kro.pszValueName),
                                                                    m_oPreferences.*kro.pMember, kfUpvVersionedPath);
  if (!IsJobNotesEnabled()) return;
  for (const TextPreference& kro : kaUpvJobNotesTexts)
    m_oPreferences.*kro.pMember = oUser.GetUserDataStringFromRegistry(kcsKey, CXString(kro.pszValueName),
                                                                      m_oPreferences.*kro.pMember, kfUpvVersionedPath);
  for (const FlagPreference& kro : kaUpvJobNotesFlags)
    m_oPreferences.*kro.pMember = oUser.GetUserDataBooleanFromRegistry(
        kcsKey, CXString(kro.pszValueName), m_oPreferences.*kro.pMember, kfUpvVersionedPath);
}

void UserPreferenceVerticalFeature::StoreUserPreferences() {
  User oUser{CXString(kszUpvDriverStorage)};
  const CXString kcsKey(kszUpvKey);
  for (const OptionPreference& kro : kaUpvOptions)
    oUser.StoreUserDataLongInRegistry(kcsKey, CXString(kro.pszValueName), false,
                                      static_cast<LONG>(m_oPreferences.*kro.pMember), kfUpvVersionedPath);
  for (const NumberPreference& kro : kaUpvNumbers)
    oUser.StoreUserDataLongInRegistry(kcsKey, CXString(kro.pszValueName), false, m_oPreferences.*kro.pMember,
                                      kfUpvVersionedPath);
  if (!IsJobNotesEnabled()) return;
  for (const TextPreference& kro : kaUpvJobNotesTexts)
    oUser.StoreUserDataStringInRegistry(kcsKey, CXString(kro.pszValueName), false, m_oPreferences.*kro.pMember,
                                        kfUpvVersionedPath);
  for (const FlagPreference& kro : kaUpvJobNotesFlags)
    oUser.StoreUserDataBooleanInRegistry(kcsKey, CXString(kro.pszValueName), false, m_oPreferences.*kro.pMember,
                                         kfUpvVersionedPath);
}

void UserPreferenceVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UserPreferenceVerticalFeature::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  for (DM::EventEnum eEvent : kaUpvWriteBackEvents)
    roObserverInterfaces.RegisterObserver(*this, EventId(eEvent), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UserPreferenceVerticalFeature::UnregisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  for (DM::EventEnum eEvent : kaUpvWriteBackEvents)
    roObserverInterfaces.UnregisterObserver(*this, EventId(eEvent), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

// The preferences the model carries become its current values; a feature the
// model does not support is left alone.
void UserPreferenceVerticalFeature::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_poFeatureServices = &roFeatureServices;
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(&roFeatureServices);
  if (poServices == nullptr) return;
  for (const OptionPreference& kro : kaUpvOptions) {
    try {
      const SettingIdentifier koSetting(kro.eFeature);
      if (poServices->IsFeatureSupported(koSetting, false))
        poServices->GetOptionFeature(koSetting).SetValue(ValueId(m_oPreferences.*kro.pMember), true, false);
    } catch (const std::exception&) {
      // A stored value the model refuses leaves the model's own.
    }
  }
  for (const NumberPreference& kro : kaUpvNumbers) {
    if (kro.eFeature == 0) continue;
    try {
      const SettingIdentifier koSetting(kro.eFeature);
      if (poServices->IsFeatureSupported(koSetting, false))
        poServices->GetIntegerFeature(koSetting).SetValue(static_cast<int>(m_oPreferences.*kro.pMember));
    } catch (const std::exception&) {
    }
  }
}

void UserPreferenceVerticalFeature::TakePreferencesFromModel() {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
  if (poServices == nullptr) return;
  for (const OptionPreference& kro : kaUpvOptions) {
    try {
      const SettingIdentifier koSetting(kro.eFeature);
      ValueId oValue;
      if (poServices->IsFeatureSupported(koSetting, false) &&
          poServices->GetOptionFeature(koSetting).GetValue(oValue, DM::E_UNSUPPORTED_OK))
        m_oPreferences.*kro.pMember = oValue.GetValueEnum();
    } catch (const std::exception&) {
    }
  }
  for (const NumberPreference& kro : kaUpvNumbers) {
    if (kro.eFeature == 0) continue;
    try {
      const SettingIdentifier koSetting(kro.eFeature);
      int iValue = 0;
      if (poServices->IsFeatureSupported(koSetting, false) &&
          poServices->GetIntegerFeature(koSetting).GetValue(iValue, DM::E_UNSUPPORTED_OK))
        m_oPreferences.*kro.pMember = iValue;
    } catch (const std::exception&) {
    }
  }
}

void UserPreferenceVerticalFeature::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr) return;
  const DM::EventEnum keEvent = kpoEvent->GetEventId().GetEventEnum();
  if (keEvent != DM::EVENT_DRIVER_UI_MAIN_OK && keEvent != DM::EVENT_DRIVER_UI_MAIN_APPLY) return;
  TakePreferencesFromModel();
  StoreUserPreferences();
}

PasscodeManager* UserPreferenceVerticalFeature::GetPasscodeManager() {
  if (!m_apoPasscodeManager)
    m_apoPasscodeManager = std::make_unique<PasscodeManager>(
        dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices), nullptr, nullptr);
  return m_apoPasscodeManager.get();
}

void UserPreferenceVerticalFeature::SetPasscodeManager(std::unique_ptr<PasscodeManager> apoManager) {
  m_apoPasscodeManager = std::move(apoManager);
}

void UserPreferenceVerticalFeature::ReadStoredPasscodes() {
  PasscodeManager* poManager = GetPasscodeManager();
  const auto keFamily = static_cast<DM::tagValueEnum>(m_lCreationValue);
  poManager->GetPasscode(m_csJobPasscode, DM::FEAT_JOB_PASSWORD, keFamily);
  poManager->GetPasscode(m_csSavePasscode, DM::FEAT_SAVE_PASSWORD, keFamily);
}
