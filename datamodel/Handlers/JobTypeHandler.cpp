/*
 * Offers the job types that the device's supported features allow, and keeps the job and fax hold
 * times consistent with the delay fields the user types. Registration and the Save and Integrate
 * calls supply borrowed interfaces; ProcessNotification then sorts a bundle's changes by settings
 * instance and runs the matching actions. Those actions either pull a hold time into the next day
 * or build it from hour, minute and AM/PM, and they take the handler's own value observers off
 * while they write. A default job type of "none" is replaced by the first enabled other type.
 */
#include "JobTypeHandler.h"

#include <ctime>
#include <functional>
#include <vector>

#include "BooleanFeatureRef.h"
#include "CXString.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "DateTimeFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "Number.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "PlatformVersion.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "UtcTime.h"
#include "ValueId.h"
#include "WideString.h"

namespace DM = DataModelIds;

namespace {

// A plain search; an empty list gives false.
bool ContainsJobTypeValue(const std::vector<ValueId>& krvValues, DM::tagValueEnum eValue) {
  for (const ValueId& kroValue : krvValues)
    if (kroValue.GetValueEnum() == eValue) return true;
  return false;
}

// The products for which saving with neither a mailbox nor a location
// offers no personal saved print: exactly one of the list's codes.
bool WithholdsPersonalSavedPrint(const CXString& kcsProductCode) {
  return ConfiguredProductCodes::IsListed(ConfiguredProductCodes::NO_PERSONAL_SAVED_PRINT, kcsProductCode);
}

// Built on first use and shared from then on, so the returned reference stays valid. JobHoldTime
// and FaxHoldTime end in the same feature and differ only in the fax collection around it, which
// is why they must be compared as whole identifiers.
const SettingIdentifier& JobHoldTime() {
  static const SettingIdentifier koSetting(DM::FEAT_JOB_HOLD_UNTIL_TIME);
  return koSetting;
}

const SettingIdentifier& FaxHoldTime() {
  static const SettingIdentifier koSetting(DM::FEAT_FAX_OUT_COL, DM::FEAT_JOB_HOLD_UNTIL_TIME);
  return koSetting;
}

// Returns a reference so that the caller can both test and change the flag. Any instance other
// than the current one maps to the default flag.
bool& JobTypeRegisteredFlag(bool& rfCurrent, bool& rfDefault, DM::SettingsEnum eInstance) {
  return eInstance == DM::SETTINGS_CURRENT ? rfCurrent : rfDefault;
}

// Reads of one instance: the defaults are read as defaults.
bool ReadInstanceOption(const OptionFeatureRef& kroRef, DM::SettingsEnum eInstance, ValueId& roValue) {
  // The result tells whether the read worked. Callers that ignore it rely on the value they put
  // into roValue beforehand.
  return eInstance == DM::SETTINGS_DEFAULT ? kroRef.GetDefaultValue(roValue, DM::E_UNSUPPORTED_OK)
                                           : kroRef.GetValue(roValue, DM::E_UNSUPPORTED_OK);
}

bool ReadInstanceString(const StringFeatureRef& kroRef, DM::SettingsEnum eInstance, CXString& rcsValue) {
  return eInstance == DM::SETTINGS_DEFAULT ? kroRef.GetDefaultValue(rcsValue, DM::E_UNSUPPORTED_OK)
                                           : kroRef.GetValue(rcsValue, DM::E_UNSUPPORTED_OK);
}

bool ReadInstanceTime(const DateTimeFeatureRef& kroRef, DM::SettingsEnum eInstance, UtcTime& roValue) {
  return eInstance == DM::SETTINGS_DEFAULT ? kroRef.GetDefaultValue(roValue, DM::E_UNSUPPORTED_OK)
                                           : kroRef.GetValue(roValue, DM::E_UNSUPPORTED_OK);
}

// The user's clock: anything but "1" is a 12-hour clock.
bool UsesTwelveHourClock() {
  // Zero-filled, so if the locale call fails the text is empty, converts to 0 and counts as a
  // 12-hour clock.
  WCHAR szTimeFormat[3] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, szTimeFormat, 3);
  return plat::_wtoi(szTimeFormat) != 1;
}

// The next occurrence, within a day, of the typed hour and minute.
UtcTime TimeFromFields(const CXString& kcsHour, const CXString& kcsMinute, const ValueId& kroAmPm) {
  LONG lHour = Number(kcsHour, false).GetLongValue(0.499999);
  const LONG klMinute = Number(kcsMinute, false).GetLongValue(0.499999);
  if (UsesTwelveHourClock()) {
    // With a 12-hour clock, 3 PM becomes 15, while 12 PM stays 12 because only hours below 12 are
    // raised. With a 24-hour clock the AM/PM value is ignored.
    if (kroAmPm.GetValueEnum() == DM::VAL_DELAY_PRINT_AM_PM_PM && lHour < 12) lHour += 12;
    if (lHour >= 24) lHour = 0;
  }
  UtcTime oTime;
  // Only hour, minute and second are replaced; the date is the one of the newly made oTime. The
  // fields are in local time, so they have to go back through the time zone call as well.
  struct tm tmLocal = oTime.GetTimeInCurrentTimeZone();
  tmLocal.tm_sec = 0;
  tmLocal.tm_min = klMinute;
  tmLocal.tm_hour = lHour;
  oTime.SetWithTmStructInCurrentTimeZone(tmLocal);
  // The typed fields carry no date. If it is 16:30 and the user enters 15:15, that time has
  // already passed today, so this step has to bring it into the day that lies ahead.
  oTime.EnsureTimeIsWithinOneDayAfterCurrentTime();
  return oTime;
}

}  // namespace

JobTypeHandler::JobTypeHandler() = default;

JobTypeHandler::~JobTypeHandler() = default;

void JobTypeHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  // Must be stored before the two registrations, which give up without it. The default settings
  // are watched from here on, the current ones only from RegisterForCurrentSettingsChanges.
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  RegisterForUpgradeChanges(DM::SETTINGS_DEFAULT);
  RegisterForValueChanges(DM::SETTINGS_DEFAULT);
}

// Sets the same pointer as IntegrateSourceData but adds no capabilities, so the default settings
// can be reached when changes arrive without that step.
void JobTypeHandler::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void JobTypeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  // Stored first because both calls below reach the default settings through this member, not
  // through a parameter.
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  ICapabilitiesIntegrator& roCapabilities = roIntegratorInterfaces.GetCapabilitiesIntegrator();
  AddJobTypeCapabilities(roCapabilities);
  AddCompanionFeatures(roCapabilities);
}

// Builds the list of job types from what is already supported, so the capabilities asked about
// here have to be in place before this runs. Normal print and "none" are offered unconditionally;
// the rest depend on a feature each, and saving and holding each add one type at most.
void JobTypeHandler::AddJobTypeCapabilities(ICapabilitiesIntegrator& roCapabilities) {
  auto Supported = [&roCapabilities](const SettingIdentifier& kroSetting) {
    return roCapabilities.IsSupported(kroSetting, true, true);
  };
  roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_JOB_TYPE), true);
  std::vector<ValueId> vTypes{ValueId(DM::VAL_JOB_TYPE_NORMAL_PRINT), ValueId(DM::VAL_JOB_TYPE_NONE)};
  if (Supported(SettingIdentifier(DM::FEAT_JOB_PASSWORD))) vTypes.emplace_back(DM::VAL_JOB_TYPE_SECURE_PRINT);
  if (Supported(SettingIdentifier(DM::FEAT_PROOF_PRINT))) vTypes.emplace_back(DM::VAL_JOB_TYPE_PROOF_PRINT);
  if (Supported(SettingIdentifier(DM::FEAT_JOB_HOLD_UNTIL_TIME))) vTypes.emplace_back(DM::VAL_JOB_TYPE_DELAYED_PRINT);
  if (Supported(SettingIdentifier(DM::FEAT_FAX_OUT_COL))) vTypes.emplace_back(DM::VAL_JOB_TYPE_FAX);
  if (Supported(SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION))) {
    // The first match decides. A device with both a mailbox number and a save location gets "save"
    // and not "saved print"; the product code is looked at only when it has neither.
    if (Supported(SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                                    DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER))) {
      vTypes.emplace_back(DM::VAL_JOB_TYPE_SAVE);
    } else if (Supported(SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                                           DM::FEAT_SAVE_LOCATION))) {
      vTypes.emplace_back(DM::VAL_JOB_TYPE_SAVED_PRINT);
    } else {
      CXString csProductCode;
      m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
          .GetStringFeature(FeatureId(DM::FEAT_PRINTER_PRODUCT_UID))
          .GetDefaultValue(csProductCode, DM::E_UNSUPPORTED_OK);
      if (!WithholdsPersonalSavedPrint(csProductCode)) vTypes.emplace_back(DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT);
    }
  }
  if (Supported(SettingIdentifier(DM::FEAT_JOB_HOLD_UNTIL))) {
    std::vector<ValueId> vHolds;
    roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_JOB_HOLD_UNTIL), vHolds);
    // Personal release takes precedence: a device that supports both it and an indefinite hold is
    // offered personal print but not hold job.
    if (ContainsJobTypeValue(vHolds, DM::VAL_JOB_HOLD_UNTIL_PERSONAL_RELEASE))
      vTypes.emplace_back(DM::VAL_JOB_TYPE_PERSONAL_PRINT);
    else if (ContainsJobTypeValue(vHolds, DM::VAL_JOB_HOLD_UNTIL_INDEFINITE))
      vTypes.emplace_back(DM::VAL_JOB_TYPE_HOLD_JOB);
  }
  if (Supported(SettingIdentifier(DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS)))
    vTypes.emplace_back(DM::VAL_JOB_TYPE_PRINT_WITH);
  if (Supported(SettingIdentifier(DM::FEAT_FORM_SAVE))) vTypes.emplace_back(DM::VAL_JOB_TYPE_CREATE_BACKGROUND_FORM);
  roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_JOB_TYPE), vTypes, false);
  // The default is set only after the list holding the value has been added.
  // ReplaceNoneDefaultJobType deals with a later change of this default to "none".
  m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
      .GetOptionFeature(FeatureId(DM::FEAT_JOB_TYPE))
      .SetValue(ValueId(DM::VAL_JOB_TYPE_NORMAL_PRINT), true, false);
}

// Adds the helper features that go with saving to a mailbox and with a job password. They are
// collected first so that they are added in one call.
void JobTypeHandler::AddCompanionFeatures(ICapabilitiesIntegrator& roCapabilities) {
  FeatureIdList oCompanions;
  const bool fSecureSavedJob =
      roCapabilities.IsSupported(SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                                                   DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER),
                                 true, true);
  if (fSecureSavedJob) oCompanions.AddFeature(DM::FEAT_SECURE_SAVED_JOB);
  if (roCapabilities.IsSupported(SettingIdentifier(DM::FEAT_JOB_PASSWORD), true, true)) {
    oCompanions.AddFeature(DM::FEAT_JOB_PASSWORD_OVERRIDE);
    oCompanions.AddFeature(DM::FEAT_JOB_PASSWORD_BACKUP);
  }
  // A device with neither feature gets no empty list added.
  if (oCompanions.GetNumberOfFeatures() == 0) return;
  roCapabilities.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oCompanions, true);
  // The feature has been added by now, so its default can be set; it starts switched on.
  if (fSecureSavedJob)
    m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
        .GetBooleanFeature(FeatureId(DM::FEAT_SECURE_SAVED_JOB))
        .SetValue(true);
}

void JobTypeHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  // Replaces the pointer stored for the default settings; from now on both instances register and
  // unregister through this object.
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  RegisterForUpgradeChanges(DM::SETTINGS_CURRENT);
  RegisterForValueChanges(DM::SETTINGS_CURRENT);
  // A changed job hold time is checked once more, late, after the other
  // observers of the change have had their say.
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), JobHoldTime(),
                                        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void JobTypeHandler::SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices) {
  // The only place that sets this member. Until it is called, the actions on the current settings
  // are skipped and a default of "none" is left alone.
  m_pFeatureServices = &roFeatureServices;
}

// Loads nothing and does not keep the reference; the handler works on the services passed to
// SaveFeatureServicesReferenceForUpgradeHandling.
void JobTypeHandler::UpdateCurrentSettings(FeatureServices&) {}

// Reports a call that comes too early and also returns false, so that callers can leave before
// they use the null pointer.
bool JobTypeHandler::HasObserverInterfaces() const {
  X_ASSERT((0 != m_poDataModelObserverInterfaces),
           u"Not expecting to receive requests to register/unregister before we have access to "
           u"DataModelObserverInterfaces!");
  return m_poDataModelObserverInterfaces != nullptr;
}

// Watches the typed delay fields and the fax send mode for upgrades. There is no counterpart that
// removes these observers, so it is to be called once per instance; the flag serves the assertions
// and does not stop a second registration.
void JobTypeHandler::RegisterForUpgradeChanges(DM::SettingsEnum eInstance) {
  if (!HasObserverInterfaces()) return;
  bool& rfRegistered = JobTypeRegisteredFlag(m_fRegisteredForCurrentSettingUpgradeChanges,
                                             m_fRegisteredForDefaultSettingUpgradeChanges, eInstance);
  if (eInstance == DM::SETTINGS_CURRENT)
    X_ASSERT(
        (!rfRegistered),
        u"Asked to register for current settings upgrade changes, but already registered. Is this right?");
  else
    X_ASSERT(
        (!rfRegistered),
        u"Asked to register for default settings upgrade changes, but already registered. Is this right?");
  const SettingsInstanceId koInstance(eInstance);
  // Each of these needs its case in the switch of ProcessNotification; a field added only here
  // would end up in the default branch there.
  const SettingIdentifier kaFields[] = {
      SettingIdentifier(DM::FEAT_DELAY_PRINT_HOUR),
      SettingIdentifier(DM::FEAT_DELAY_PRINT_MINUTE),
      SettingIdentifier(DM::FEAT_DELAY_PRINT_AM_PM),
      SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_SEND),
      SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_DELAY_HOUR),
      SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_DELAY_MINUTE),
      SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_DELAY_AM_PM)};
  for (const SettingIdentifier& kroField : kaFields)
    m_poDataModelObserverInterfaces->RegisterUpgradeObserver(*this, koInstance, kroField,
                                                             DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  rfRegistered = true;
}

namespace {

// The value-change registrations of one instance, in their order.
void JobTypeValueRegistrations(DataModelObserverInterfaces& roInterfaces, IObserver& roObserver,
                               DM::SettingsEnum eInstance, bool fRegister) {
  const SettingsInstanceId koInstance(eInstance);
  const FeatureChangeId koChange(DM::FEAT_CHANGE_VALUE_CHANGED);
  // One list serves both directions, so what is unregistered matches what was registered in
  // setting, change type and priority. The late registration of the job hold time is left out on
  // purpose of this pairing.
  const SettingIdentifier kaSettings[] = {JobHoldTime(), FaxHoldTime(),
                                          SettingIdentifier(DM::FEAT_JOB_TYPE)};
  for (const SettingIdentifier& kroSetting : kaSettings) {
    if (fRegister)
      roInterfaces.RegisterObserver(roObserver, koInstance, kroSetting, koChange,
                                    DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    else
      roInterfaces.UnregisterObserver(roObserver, koInstance, kroSetting, koChange,
                                      DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
}

}  // namespace

// Called at setup and again after each write of a hold time, so every call but the first has to
// follow an UnregisterForValueChanges for the same instance.
void JobTypeHandler::RegisterForValueChanges(DM::SettingsEnum eInstance) {
  if (!HasObserverInterfaces()) return;
  bool& rfRegistered = JobTypeRegisteredFlag(m_fRegisteredForCurrentSettingValueChanges,
                                             m_fRegisteredForDefaultSettingValueChanges, eInstance);
  if (eInstance == DM::SETTINGS_CURRENT)
    X_ASSERT((!rfRegistered),
             u"Asked to register for current settings value changes, but already registered. Is this right?");
  else
    X_ASSERT((!rfRegistered),
             u"Asked to register for default settings value changes, but already registered. Is this right?");
  JobTypeValueRegistrations(*m_poDataModelObserverInterfaces, *this, eInstance, true);
  rfRegistered = true;
}

// Opens the section in which the handler may write a hold time without being notified through
// these observers. Each use must be closed by RegisterForValueChanges for the same instance, or
// later changes go unnoticed.
void JobTypeHandler::UnregisterForValueChanges(DM::SettingsEnum eInstance) {
  if (!HasObserverInterfaces()) return;
  bool& rfRegistered = JobTypeRegisteredFlag(m_fRegisteredForCurrentSettingValueChanges,
                                             m_fRegisteredForDefaultSettingValueChanges, eInstance);
  if (eInstance == DM::SETTINGS_CURRENT)
    X_ASSERT(
        (rfRegistered),
        u"Asked to unregister for current settings value changes, but already unregistered. Is this right?");
  else
    X_ASSERT(
        (rfRegistered),
        u"Asked to unregister for default settings value changes, but already unregistered. Is this right?");
  JobTypeValueRegistrations(*m_poDataModelObserverInterfaces, *this, eInstance, false);
  rfRegistered = false;
}

// Works in two passes: it first notes what the whole bundle changed and only then acts. Several
// changed fields thus cause a single recalculation, and a hold time can take precedence over its
// fields wherever it stands in the bundle. The priority is ignored, so the late check of the job
// hold time takes the same path.
void JobTypeHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // What the bundle changed, per instance (current, default).
  enum ChangeEnum { JOB_TIME, FAX_TIME, JOB_FIELDS, FAX_FIELDS, CHANGE_COUNT };
  bool afCurrent[CHANGE_COUNT] = {}, afDefault[CHANGE_COUNT] = {};
  bool fJobTypeDefaultChanged = false;
  // Kept across the whole bundle, not per change, so that a mix of imported and changed values in
  // one bundle is noticed.
  bool fImported = false, fValueChanged = false;
  auto Classify = [&](const FeatureChangeNotification& kroChange) {
    X_ASSERT((0 != m_pSourceDataIntegratorInterfaces));
    const DM::FeatureChangeEnum keChange = kroChange.GetFeatureChangeId().GetFeatureChangeEnum();
    if (keChange == DM::FEAT_CHANGE_FEATURE_IMPORTED) fImported = true;
    if (keChange == DM::FEAT_CHANGE_VALUE_CHANGED) fValueChanged = true;
    X_ASSERT(
        (fImported || fValueChanged),
        u"This handler is currently only expecting to receive change type notifications of either "
        u"FEAT_CHANGE_FEATURE_IMPORTED or FEAT_CHANGE_VALUE_CHANGED, but the incoming notification is for %s",
        FeatureChangeId::GetDebugDisplayString(keChange).GetLpcwstr());
    X_ASSERT((!(fImported && fValueChanged)),
             u"This handler is currently only expecting to receive change type notifications of either "
             u"FEAT_CHANGE_FEATURE_IMPORTED or FEAT_CHANGE_VALUE_CHANGED, but not both at once. However, "
             u"both were received in this notification bundle. May need to rework the logic in this handler. "
             u"Tell Selvo if you see this.");
    const DM::SettingsEnum keInstance = kroChange.GetSettingsInstanceId().GetSettingsEnum();
    const bool kfCurrent = keInstance == DM::SETTINGS_CURRENT;
    X_ASSERT((kfCurrent || keInstance == DM::SETTINGS_DEFAULT),
             u"This handler is currently only expecting to receive notifications for SETTINGS_CURRENT or "
             u"SETTINGS_DEFAULT, but the incoming notification is for %s",
             SettingsInstanceId::GetDebugDisplayString(keInstance).GetLpcwstr());
    // Selects the row to mark; the same feature may change in both instances within one bundle,
    // and each is then handled separately.
    bool* pafChanges = kfCurrent ? afCurrent : afDefault;
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    const DM::tagFeatureEnum keLast = kroSetting.IsFeatJob() ? DM::FEAT_JOB : kroSetting.GetLeafFeatureEnum();
    switch (static_cast<int32_t>(keLast)) {
      case DM::FEAT_JOB_HOLD_UNTIL_TIME:
        // The job and the fax hold time share their last feature, so the full identifier has to
        // tell them apart.
        if (kroSetting == JobHoldTime()) {
          pafChanges[JOB_TIME] = true;
        } else {
          X_ASSERT(
              (kroSetting == FaxHoldTime()),
              u"If job-hold-until-time change notification is received it is expected to be in either "
              u"job-level or fax-out-col, but this notification is for %s. Assuming fax-out-col for now, "
              u"but this needs to be addressed.",
              kroSetting.GetDumpDisplayString().GetLpcwstr());
          pafChanges[FAX_TIME] = true;
        }
        break;
      case DM::FEAT_DELAY_PRINT_HOUR:
      case DM::FEAT_DELAY_PRINT_MINUTE:
      case DM::FEAT_DELAY_PRINT_AM_PM:
        pafChanges[JOB_FIELDS] = true;
        break;
      // The send mode counts as a fax field because it decides whether the fax time applies at
      // all.
      case DM::FEAT_ZEVOZE_SEND:
      case DM::FEAT_ZEVOZE_DELAY_HOUR:
      case DM::FEAT_ZEVOZE_DELAY_MINUTE:
      case DM::FEAT_ZEVOZE_DELAY_AM_PM:
        pafChanges[FAX_FIELDS] = true;
        break;
      case DM::FEAT_JOB_TYPE:
        // Only the default needs an action; a changed current job type is accepted here and leads
        // to nothing further.
        if (keInstance == DM::SETTINGS_DEFAULT) fJobTypeDefaultChanged = true;
        break;
      default:
        X_UNREACHABLE(u"No case to handle this feature. Need to extend the switch statement, probably. %s",
                      kroSetting.GetDumpDisplayString().GetLpcwstr());
        break;
    }
    return true;
  };
  FeatureChangeNotification::ForEachInBundle(kroNotification, Classify);

  // The actions, in their fixed order: each of the current settings inside
  // a mass set of its own, each of the defaults on the default settings.
  DataModelFeatureServices* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  // Begin and end of the mass set must stay paired, so the null test comes before both.
  auto OnCurrent = [&](bool fWanted, const std::function<void(const ListOfFeaturesRef&)>& kfnAction) {
    if (!fWanted) return;
    X_ASSERT(
        (0 != m_pFeatureServices),
        u"Not expecting to receive changes for Current Settings before we have access to FeatureServices!");
    if (poServices == nullptr) return;
    poServices->BeginMassSet();
    kfnAction(poServices->GetFeatures());
    poServices->EndMassSet();
  };
  auto OnDefaults = [&](bool fWanted, const std::function<void(const ListOfFeaturesRef&)>& kfnAction) {
    if (!fWanted) return;
    X_ASSERT((0 != m_pSourceDataIntegratorInterfaces),
             u"Not expecting to receive changes for Default Settings before we have access to "
             u"SourceDataIntegratorInterfaces!");
    if (m_pSourceDataIntegratorInterfaces != nullptr)
      kfnAction(m_pSourceDataIntegratorInterfaces->GetDefaultSettings());
  };
  const DM::SettingsEnum keCurrent = DM::SETTINGS_CURRENT, keDefault = DM::SETTINGS_DEFAULT;
  // Hold times are handled before the fields, and "current" before "default" in each group. If a
  // bundle holds a new current job hold time and a new hour, only the hold time's check runs and
  // the hour is not used.
  OnCurrent(afCurrent[JOB_TIME],
            [&](const ListOfFeaturesRef& kro) { KeepHoldTimeWithinNextDay(kro, keCurrent, JobHoldTime()); });
  OnCurrent(afCurrent[FAX_TIME],
            [&](const ListOfFeaturesRef& kro) { KeepHoldTimeWithinNextDay(kro, keCurrent, FaxHoldTime()); });
  OnDefaults(afDefault[JOB_TIME],
             [&](const ListOfFeaturesRef& kro) { KeepHoldTimeWithinNextDay(kro, keDefault, JobHoldTime()); });
  OnDefaults(afDefault[FAX_TIME],
             [&](const ListOfFeaturesRef& kro) { KeepHoldTimeWithinNextDay(kro, keDefault, FaxHoldTime()); });
  // A hold time changed in the same bundle wins over its fields.
  OnCurrent(afCurrent[JOB_FIELDS] && !afCurrent[JOB_TIME],
            [&](const ListOfFeaturesRef& kro) { SetHoldTimeFromDelayFields(kro, keCurrent, false); });
  OnCurrent(afCurrent[FAX_FIELDS] && !afCurrent[FAX_TIME],
            [&](const ListOfFeaturesRef& kro) { SetHoldTimeFromDelayFields(kro, keCurrent, true); });
  OnDefaults(afDefault[JOB_FIELDS] && !afDefault[JOB_TIME],
             [&](const ListOfFeaturesRef& kro) { SetHoldTimeFromDelayFields(kro, keDefault, false); });
  OnDefaults(afDefault[FAX_FIELDS] && !afDefault[FAX_TIME],
             [&](const ListOfFeaturesRef& kro) { SetHoldTimeFromDelayFields(kro, keDefault, true); });
  // Comes last and ignores the list it is handed, as it needs the current services as well as the
  // defaults.
  OnDefaults(fJobTypeDefaultChanged, [&](const ListOfFeaturesRef&) { ReplaceNoneDefaultJobType(); });
}

// Corrects a hold time that has left the coming day. If the value cannot be read, or the check
// reports false, nothing is written, but the observers are put back either way.
void JobTypeHandler::KeepHoldTimeWithinNextDay(const ListOfFeaturesRef& kroRoot, DM::SettingsEnum eInstance,
                                               const SettingIdentifier& kroTime) {
  // Without this the write below would notify the handler of its own change.
  UnregisterForValueChanges(eInstance);
  DateTimeFeatureRef oTime = kroRoot.GetDateTimeFeatureFromContext(kroTime);
  UtcTime oValue;
  if (ReadInstanceTime(oTime, eInstance, oValue) && oValue.EnsureTimeIsWithinOneDayAfterCurrentTime())
    oTime.SetValue(oValue);
  RegisterForValueChanges(eInstance);
}

// Computes the hold time from the typed fields and then decides whether it may stay. The job and
// the fax variant differ only in the settings they read and in the rule for keeping the time.
void JobTypeHandler::SetHoldTimeFromDelayFields(const ListOfFeaturesRef& kroRoot, DM::SettingsEnum eInstance,
                                                bool fFax) {
  // Covers both writes below, the new time and its possible clearing; the observers return only at
  // the end.
  UnregisterForValueChanges(eInstance);
  const SettingIdentifier koHour =
      fFax ? SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_DELAY_HOUR)
           : SettingIdentifier(DM::FEAT_DELAY_PRINT_HOUR);
  const SettingIdentifier koMinute =
      fFax ? SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_DELAY_MINUTE)
           : SettingIdentifier(DM::FEAT_DELAY_PRINT_MINUTE);
  const SettingIdentifier koAmPm =
      fFax ? SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_DELAY_AM_PM)
           : SettingIdentifier(DM::FEAT_DELAY_PRINT_AM_PM);
  // The reads are not checked: an unreadable field counts as empty.
  CXString csHour, csMinute;
  // Stays in place if the read fails, and is then not taken for PM.
  ValueId oAmPm(DM::VAL_UNSPECIFIED);
  ReadInstanceString(kroRoot.GetStringFeatureFromContext(koHour), eInstance, csHour);
  ReadInstanceString(kroRoot.GetStringFeatureFromContext(koMinute), eInstance, csMinute);
  ReadInstanceOption(kroRoot.GetOptionFeatureFromContext(koAmPm), eInstance, oAmPm);
  DateTimeFeatureRef oTime = kroRoot.GetDateTimeFeatureFromContext(fFax ? FaxHoldTime() : JobHoldTime());
  // Written before it is known whether the time applies. With a secure print job, for example, the
  // time is set here and marked as not specified a few lines further down.
  oTime.SetValue(TimeFromFields(csHour, csMinute, oAmPm));

  // The time applies only to a delayed job, or to a fax sent later; an
  // unreadable send mode clears the fax time too.
  ValueId oMode(DM::VAL_UNSPECIFIED);
  bool fApplies = false;
  if (fFax) {
    fApplies = ReadInstanceOption(kroRoot.GetOptionFeatureFromContext(
                                      SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_SEND)),
                                  eInstance, oMode) &&
               oMode.GetValueEnum() == DM::VAL_ZEVOZE_SEND_AT;
  } else {
    // The two rules differ for an unreadable mode: a job keeps its time when the job type cannot
    // be read, whereas a fax loses it.
    fApplies =
        !ReadInstanceOption(kroRoot.GetOptionFeature(FeatureId(DM::FEAT_JOB_TYPE)), eInstance, oMode) ||
        oMode.GetValueEnum() == DM::VAL_JOB_TYPE_DELAYED_PRINT;
  }
  // A time that is already unspecified is left untouched, which avoids a needless change.
  if (!fApplies && oTime.IsSpecified()) oTime.SetIsSpecified(false, false);
  RegisterForValueChanges(eInstance);
}

// Takes the first type in the capability's order that is neither "none" nor disabled. With normal
// print disabled, then "none", then an enabled secure print, it picks secure print. If no type
// qualifies, the default stays "none".
void JobTypeHandler::ReplaceNoneDefaultJobType() {
  DataModelFeatureServices* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr || m_pSourceDataIntegratorInterfaces == nullptr) return;
  const OptionFeatureRef koJobType = poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_JOB_TYPE));
  // Also stops any repetition: the write below changes a setting this handler watches, but the new
  // default is no longer "none" when the notification arrives.
  if (koJobType.GetDefaultValue().GetValueEnum() != DM::VAL_JOB_TYPE_NONE) return;
  // Owns the capability for the length of the loop; kroType refers into it and must not be used
  // after it is gone.
  const OdqUniquePtr<const OptionCapability> kapoTypes = koJobType.GetOptionCapabilities();
  for (int i = 0; i < kapoTypes->GetNumberOfValues(); ++i) {
    const OptionWithState& kroType = kapoTypes->GetOptionWithState(static_cast<unsigned int>(i));
    if (kroType.GetValueId().GetValueEnum() == DM::VAL_JOB_TYPE_NONE ||
        kroType.GetInterpretedState().IsDisabled())
      continue;
    // The default is read through the feature services but written through the integrator's
    // default settings, so both interfaces have to be present.
    m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_JOB_TYPE))
        .SetValue(kroType.GetValueId(), true, false);
    // Stops at the first match; going on would overwrite it with a later type.
    return;
  }
}
