/*
 * Converts a hold-until time to and from its editable form, hour text, minute text and half of the
 * day, for the job and for the outgoing fax collection, where a send-now or send-at choice joins
 * in. Support changes lead to establishJob and establishFax, which add the interface fields and
 * their defaults; value changes reach ProcessNotification, which picks the direction of
 * conversion. Job and fax share both conversions. The interfaces passed to IntegrateSourceData and
 * UpdateCurrentSettings are kept as plain pointers, so they must outlive their use here, and work
 * that needs one not yet stored is skipped.
 */
#include "UIDelayHandler.h"

#include <ctime>

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "DateTimeFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformVersion.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "UtcTime.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

SettingIdentifier DlAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }
// Addresses a feature inside the outgoing fax collection, while DlAt addresses one with no
// context. The same enum value therefore names two separate settings, and mixing the helpers up
// would tie the job's time to the fax's.
SettingIdentifier DlFax(int i) {
  return SettingIdentifier(DM::FEAT_FAX_OUT_COL, static_cast<DM::tagFeatureEnum>(i));
}
FeatureIdList DlList(std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il) o.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  return o;
}
// The user's clock: LOCALE_ITIME "1" is 24-hour, anything else 12-hour.
bool DlTwentyFourHours() {
  // Three characters hold the digit, its terminator and one spare, and the second test makes sure
  // that the digit stands alone. A failed call returns 0 and so counts as a 12-hour clock. Nothing
  // is cached, so each conversion asks for the setting anew.
  WCHAR sz[3] = {};
  return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, sz, 3) > 0 && sz[0] == u'1' && sz[1] == 0;
}
// A whole number of one or two digits (surrounding blanks allowed); false
// for anything else, which then counts as a missing value.
bool DlReadNumber(const CXString& krcs, LONG& rl) {
  // Trimming edits the string in place, hence the copy of the caller's text.
  CXString cs(krcs);
  cs.TrimLeft();
  cs.TrimRight();
  const int kn = cs.GetLength();
  // The length is tested after trimming: " 7 " and "07" both pass and give 7, while "007" and an
  // all-blank text fail. The range check is left to the caller, since 99 passes here.
  if (kn < 1 || kn > 2) return false;
  for (int i = 0; i < kn; ++i)
    if (cs.GetAt(i) < u'0' || cs.GetAt(i) > u'9') return false;
  // Reached only with one or two digits, so no sign, decimal point or letter gets to the
  // conversion. On the failing paths rl keeps the value that the caller gave it.
  rl = Number(cs, false).GetLongValue(0.499999);
  return true;
}
// GetFeature hands over an owned object that may be null; a feature that can't be had counts as
// not specified.
bool DlSpecified(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
  const OdqUniquePtr<FeatureRef> kapo = ro.GetFeature(kro);
  return kapo && kapo->IsSpecified();
}

}  // namespace

UIDelayHandler::UIDelayHandler() = default;

UIDelayHandler::~UIDelayHandler() = default;

// Asks for support changes of both hold times. These notifications are what makes
// ProcessNotification call establishJob or establishFax, so without them the interface fields
// would never be added.
void UIDelayHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) {
  for (const SettingIdentifier& kro :
       {DlAt(DM::FEAT_JOB_HOLD_UNTIL_TIME), DlFax(DM::FEAT_JOB_HOLD_UNTIL_TIME)})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), kro, FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIDelayHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

// Moves from the support phase to the value phase. The unregister arguments repeat those of
// RegisterForIntegrateSourceDataChanges exactly, setting, change and priority alike, so a change
// to one of the two places has to be made in the other as well.
void UIDelayHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  for (const SettingIdentifier& kro :
       {DlAt(DM::FEAT_JOB_HOLD_UNTIL_TIME), DlFax(DM::FEAT_JOB_HOLD_UNTIL_TIME)}) {
    ro.UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), kro, FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  for (const SettingIdentifier& kro :
       {DlAt(DM::FEAT_JOB_HOLD_UNTIL_TIME), DlFax(DM::FEAT_JOB_HOLD_UNTIL_TIME)})
    ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), kro, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIDelayHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

// Settles what stays watched, separately for job and fax. Where the interface fields were
// established, they are now observed too and the hold-time observer is kept, so edits on either
// side reach ProcessNotification. Where they were not, there is nothing to keep in step and the
// hold-time observer is dropped.
void UIDelayHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValue(DM::FEAT_CHANGE_VALUE_CHANGED);
  if (m_fJobDelayFeaturesEstablished) {
    for (int i : {DM::FEAT_PRIV_UI_DELAY_HOUR, DM::FEAT_PRIV_UI_DELAY_MINUTE,
                  DM::FEAT_PRIV_UI_DELAY_AM_PM})
      ro.RegisterObserver(*this, koCurrent, DlAt(i), koValue, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  } else {
    ro.UnregisterObserver(*this, koCurrent, DlAt(DM::FEAT_JOB_HOLD_UNTIL_TIME), koValue,
                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  if (m_fFaxDelayFeaturesEstablished) {
    for (int i : {DM::FEAT_PRIV_UI_DELAY_HOUR, DM::FEAT_PRIV_UI_DELAY_MINUTE,
                  DM::FEAT_PRIV_UI_DELAY_AM_PM, DM::FEAT_PRIV_UI_FAX_SEND})
      ro.RegisterObserver(*this, koCurrent, DlFax(i), koValue, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  } else {
    ro.UnregisterObserver(*this, koCurrent, DlFax(DM::FEAT_JOB_HOLD_UNTIL_TIME), koValue,
                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
}

// Adds nothing to either list; the interface fields have no exported form here.
bool UIDelayHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

// Works in two passes. The loop acts on support changes at once but only marks value changes; the
// conversions run after it, so an hour, a minute and a half of the day changed in one bundle lead
// to one conversion, made from the final values.
void UIDelayHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  bool fTime = false, fPrivate = false, fFaxTime = false, fFaxPrivate = false, fFaxSend = false;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const SettingIdentifier& kroSetting = kpo->GetSettingIdWithContext();
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    const int kiLeaf = static_cast<int>(kroSetting.GetLeafFeatureEnum());
    // The leaf alone can't tell the job's hour from the fax's. Exactly two components with the fax
    // collection as context means the fax; every other shape is taken as the job's.
    const bool kfInFax =
        kroSetting.GetNumberOfComponents() == 2 && kroSetting.GetContextCopy() == DlAt(DM::FEAT_FAX_OUT_COL);
    // Support changes end here whichever setting they name, so they never set a mark for the
    // conversions below.
    if (keInstance == DM::SETTINGS_CAPABILITIES &&
        kpo->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      if (kroSetting == DlAt(DM::FEAT_JOB_HOLD_UNTIL_TIME))
        establishJob();
      else if (kroSetting == DlFax(DM::FEAT_JOB_HOLD_UNTIL_TIME))
        establishFax();
      continue;
    }
    if (keInstance != DM::SETTINGS_CURRENT) continue;
    if (kiLeaf == DM::FEAT_JOB_HOLD_UNTIL_TIME)
      (kfInFax ? fFaxTime : fTime) = true;
    else if (kiLeaf == DM::FEAT_PRIV_UI_DELAY_HOUR || kiLeaf == DM::FEAT_PRIV_UI_DELAY_MINUTE ||
             kiLeaf == DM::FEAT_PRIV_UI_DELAY_AM_PM)
      (kfInFax ? fFaxPrivate : fPrivate) = true;
    else if (kiLeaf == DM::FEAT_PRIV_UI_FAX_SEND)
      fFaxSend = true;
  }
  // The cast gives null for a null pointer as well as for an object of another type, so this one
  // test also covers value changes that arrive before UpdateCurrentSettings.
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  // The hold time wins when both sides changed in one bundle: the fields are rewritten from it and
  // their own change is not converted back.
  if (fTime) {
    StringFeatureRef oHour = po->GetStringFeature(DlAt(DM::FEAT_PRIV_UI_DELAY_HOUR)),
                     oMinute = po->GetStringFeature(DlAt(DM::FEAT_PRIV_UI_DELAY_MINUTE));
    OptionFeatureRef oAmPm = po->GetOptionFeature(DlAt(DM::FEAT_PRIV_UI_DELAY_AM_PM));
    setDriverPrivateTimeValues(po->GetDateTimeFeature(DlAt(DM::FEAT_JOB_HOLD_UNTIL_TIME)), oHour, oMinute,
                               oAmPm);
  } else if (fPrivate) {
    // Whether the conversion stores a time, clears it or puts the old fields back, its writes fall
    // into one mass set. Its early returns come back to this method, so EndMassSet is still
    // reached; a return added between the two calls would leave the set open.
    po->BeginMassSet();
    DateTimeFeatureRef oTime = po->GetDateTimeFeature(DlAt(DM::FEAT_JOB_HOLD_UNTIL_TIME));
    setQtysValueFromDriverPrivateTimeValues(po->GetStringFeature(DlAt(DM::FEAT_PRIV_UI_DELAY_HOUR)),
                                            po->GetStringFeature(DlAt(DM::FEAT_PRIV_UI_DELAY_MINUTE)),
                                            po->GetOptionFeature(DlAt(DM::FEAT_PRIV_UI_DELAY_AM_PM)),
                                            oTime);
    po->EndMassSet();
  }
  // The fax follows the same precedence and is handled apart from the job, so one bundle can
  // update both. A change of the send choice counts like a change of a field.
  if (fFaxTime) faxTimeToPrivate();
  else if (fFaxSend || fFaxPrivate) faxPrivateToTime();
}

// Fills the three fields from the hold time in the user's time zone and clock. The result tells
// whether the time had a value, and faxTimeToPrivate derives the send choice from it; the other
// callers ignore it.
bool UIDelayHandler::setDriverPrivateTimeValues(const DateTimeFeatureRef& kroTime, StringFeatureRef& roHour,
                                                StringFeatureRef& roMinute, OptionFeatureRef& roAmPm) {
  UtcTime oTime;
  const bool kfValue = kroTime.GetValue(oTime, DM::E_UNSUPPORTED_OK);
  const bool kf24 = DlTwentyFourHours();
  if (kfValue) {
    const struct tm ktmLocal = oTime.GetTimeInCurrentTimeZone();
    // The 12-hour clock has no hour 0: 0 and 12 both show as 12, 13 as 1 and 23 as 11. The
    // formatting below then pads to two digits, so 13:05 becomes "01" and "05".
    const int kiHour = kf24 ? ktmLocal.tm_hour : (ktmLocal.tm_hour % 12 == 0 ? 12 : ktmLocal.tm_hour % 12);
    const CXString kcsHour = CXString::FormatString(u"%02d", kiHour);
    const CXString kcsMinute = CXString::FormatString(u"%02d", ktmLocal.tm_min);
    // Noon, hour 12, is already PM and midnight is AM. The half is written on a 24-hour clock too,
    // because setQtysValueFromDriverPrivateTimeValues treats an unset half as a missing field and
    // would clear the hold.
    const bool kfPm = ktmLocal.tm_hour > 11;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting driver private hold time features to %s:%s %s %s from %s",
                static_cast<LPCWSTR>(kcsHour), static_cast<LPCWSTR>(kcsMinute), kfPm ? u"PM" : u"AM", u"<Specified>",
                static_cast<LPCWSTR>(oTime.GetDumpDisplayString(false)));
    roHour.SetValue(kcsHour);
    roMinute.SetValue(kcsMinute);
    roAmPm.SetValue(
        ValueId(static_cast<DM::tagValueEnum>(kfPm ? DM::VAL_PRIV_UI_DELAY_AM_PM_PM : DM::VAL_PRIV_UI_DELAY_AM_PM_AM)),
        true, false);
    return true;
  }
  // The midnight reset belongs to the fax form: on the job's own time it
  // would turn a cleared time into midnight of the next day.
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  // The identity of the time tells fax from job. With the fax collection specified, a cleared fax
  // time puts the fields at midnight, "00" or "12" AM by the clock; in the other cases the fields
  // keep what they show.
  if (po != nullptr && kroTime.GetFeatureIdWithContextRef() == DlFax(DM::FEAT_JOB_HOLD_UNTIL_TIME) &&
      DlSpecified(*po, DlAt(DM::FEAT_FAX_OUT_COL))) {
    roHour.SetValue(CXString(kf24 ? u"00" : u"12"));
    roMinute.SetValue(CXString(u"00"));
    roAmPm.SetValue(ValueId(DM::VAL_PRIV_UI_DELAY_AM_PM_AM), true, false);
  }
  return false;
}

// Builds the hold time from the three fields, with three outcomes: a missing field clears the
// hold, an impossible time leaves it and restores the fields, and a valid time is stored with a
// date taken from now.
void UIDelayHandler::setQtysValueFromDriverPrivateTimeValues(const StringFeatureRef& kroHour, const StringFeatureRef& kroMinute,
                                                             const OptionFeatureRef& kroAmPm, DateTimeFeatureRef& roTime) {
  CXString csHour, csMinute;
  ValueId oAmPm;
  const bool kfHour = kroHour.GetValue(csHour, DM::E_UNSUPPORTED_OK);
  const bool kfMinute = kroMinute.GetValue(csMinute, DM::E_UNSUPPORTED_OK);
  const bool kfAmPm = kroAmPm.GetValue(oAmPm, DM::E_UNSUPPORTED_OK) && oAmPm.GetValueEnum() != DM::VAL_UNSPECIFIED;
  // A field cleared (or never set) clears the hold.
  CXString csHourText(csHour), csMinuteText(csMinute);
  csHourText.TrimLeft();
  csHourText.TrimRight();
  csMinuteText.TrimLeft();
  csMinuteText.TrimRight();
  // Tested before the numbers are read, as blank and wrong input are handled differently: an hour
  // of "  " clears the hold, while "25" leaves it in force.
  if (!kfHour || !kfMinute || !kfAmPm || csHourText.IsEmpty() || csMinuteText.IsEmpty()) {
    roTime.SetIsSpecified(false, false);
    return;
  }
  LONG lHour = 0, lMinute = 0;
  // A time out of the day's range (24:00, 12:60, -1:30, ab:cd) would roll
  // into another day: the hold in force stays, and the fields show it again.
  bool fValid = DlReadNumber(csHour, lHour) && DlReadNumber(csMinute, lMinute) && lHour >= 0 && lHour <= 23 &&
                lMinute >= 0 && lMinute <= 59;
  // Turns a 12-hour entry into 0 to 23: 1 PM gives 13, 12 PM stays 12 and 12 AM gives 0. An hour
  // above 12 is accepted as well, so 15 with PM stays 15 and 15 with AM becomes 3. On a 24-hour
  // clock the half is ignored.
  if (fValid && !DlTwentyFourHours()) {
    const int kiAmPm = static_cast<int>(oAmPm.GetValueEnum());
    if (kiAmPm == DM::VAL_PRIV_UI_DELAY_AM_PM_PM && lHour < 12) lHour += 12;
    if (kiAmPm == DM::VAL_PRIV_UI_DELAY_AM_PM_AM && lHour >= 12) lHour -= 12;
  }
  if (!fValid) {
    X_UNREACHABLE(u"The delay time %s:%s is no time of the day; the hold time stays as it was.",
                  static_cast<LPCWSTR>(csHour), static_cast<LPCWSTR>(csMinute));
    // The other conversion takes the fields by non-const reference, so the const parameters need
    // local copies.
    StringFeatureRef oHour = kroHour;
    StringFeatureRef oMinute = kroMinute;
    OptionFeatureRef oAmPm = kroAmPm;
    setDriverPrivateTimeValues(roTime, oHour, oMinute, oAmPm);
    return;
  }
  UtcTime oNow;
  struct tm tmLocal = oNow.GetTimeInCurrentTimeZone();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Set the job-hold-until-time value (%s) with %ld hours and %ld minutes",
              static_cast<LPCWSTR>(oNow.GetDumpDisplayString(false)), lHour, lMinute);
  // Only the time of day is replaced and the date stays today's, so 08:00 entered at 17:00 would
  // lie in the past. That is why the time goes through the one-day adjustment before it is stored.
  tmLocal.tm_hour = static_cast<int>(lHour);
  tmLocal.tm_min = static_cast<int>(lMinute);
  tmLocal.tm_sec = 0;
  UtcTime oTime;
  oTime.SetWithTmStructInCurrentTimeZone(tmLocal);
  oTime.EnsureTimeIsWithinOneDayAfterCurrentTime();
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              u"Setting QTSY job-hold-until-time feature to %s %s from %s:%s %s",
              static_cast<LPCWSTR>(oTime.GetDumpDisplayString(false)), u"<Specified>",
              static_cast<LPCWSTR>(csHour), static_cast<LPCWSTR>(csMinute),
              static_cast<int>(oAmPm.GetValueEnum()) == DM::VAL_PRIV_UI_DELAY_AM_PM_PM ? u"PM" : u"AM");
  roTime.SetValue(oTime);
}

void UIDelayHandler::establishJob() {
  // Before the integration interfaces are stored nothing is added.
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  const FeatureIdList koList = DlList({DM::FEAT_PRIV_UI_DELAY_HOUR, DM::FEAT_PRIV_UI_DELAY_MINUTE,
                                       DM::FEAT_PRIV_UI_DELAY_AM_PM});
  // The fields are made both supported and required on the job; establishFax asks for support
  // alone.
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), koList, true);
  roCaps.AddListOfFeaturesRequiredCapability(SettingIdentifier(DM::FEAT_JOB), koList, true);
  roCaps.AddOptionsCapability(DlAt(DM::FEAT_PRIV_UI_DELAY_AM_PM),
                              {ValueId(DM::VAL_PRIV_UI_DELAY_AM_PM_AM), ValueId(DM::VAL_PRIV_UI_DELAY_AM_PM_PM)}, false);
  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  // The default reads 12:00 AM, which is midnight on the 12-hour clock.
  oDefaults.GetStringFeature(FeatureId(DM::FEAT_PRIV_UI_DELAY_HOUR)).SetValue(CXString(u"12"));
  oDefaults.GetStringFeature(FeatureId(DM::FEAT_PRIV_UI_DELAY_MINUTE)).SetValue(CXString(u"00"));
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PRIV_UI_DELAY_AM_PM))
      .SetValue(ValueId(DM::VAL_PRIV_UI_DELAY_AM_PM_AM), true, false);
  // Set last and never cleared. UnregisterForCurrentSettingsChanges reads it to decide whether the
  // fields are to be observed.
  m_fJobDelayFeaturesEstablished = true;
}

// The fax counterpart of establishJob, with the send choice as a fourth field. Options and
// defaults are addressed through the collection, since the same feature without that context is
// the job's own.
void UIDelayHandler::establishFax() {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  roCaps.AddListOfFeaturesSupportedCapability(
      DlAt(DM::FEAT_FAX_OUT_COL),
      DlList({DM::FEAT_PRIV_UI_DELAY_HOUR, DM::FEAT_PRIV_UI_DELAY_MINUTE,
              DM::FEAT_PRIV_UI_DELAY_AM_PM, DM::FEAT_PRIV_UI_FAX_SEND}),
      true);
  roCaps.AddOptionsCapability(DlFax(DM::FEAT_PRIV_UI_DELAY_AM_PM),
                              {ValueId(DM::VAL_PRIV_UI_DELAY_AM_PM_AM), ValueId(DM::VAL_PRIV_UI_DELAY_AM_PM_PM)}, false);
  roCaps.AddOptionsCapability(
      DlFax(DM::FEAT_PRIV_UI_FAX_SEND),
      {ValueId(DM::VAL_PRIV_UI_FAX_SEND_NOW), ValueId(DM::VAL_PRIV_UI_FAX_SEND_AT)}, false);
  ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  // Sending now is the default and matches a fax without a hold time, the pairing that
  // faxTimeToPrivate and faxPrivateToTime keep up.
  oDefaults.GetOptionFeatureFromContext(DlFax(DM::FEAT_PRIV_UI_FAX_SEND))
      .SetValue(ValueId(DM::VAL_PRIV_UI_FAX_SEND_NOW), true, false);
  oDefaults.GetStringFeatureFromContext(DlFax(DM::FEAT_PRIV_UI_DELAY_HOUR)).SetValue(CXString(u"12"));
  oDefaults.GetStringFeatureFromContext(DlFax(DM::FEAT_PRIV_UI_DELAY_MINUTE)).SetValue(CXString(u"00"));
  oDefaults.GetOptionFeatureFromContext(DlFax(DM::FEAT_PRIV_UI_DELAY_AM_PM))
      .SetValue(ValueId(DM::VAL_PRIV_UI_DELAY_AM_PM_AM), true, false);
  m_fFaxDelayFeaturesEstablished = true;
}

void UIDelayHandler::faxTimeToPrivate() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  StringFeatureRef oHour = po->GetStringFeature(DlFax(DM::FEAT_PRIV_UI_DELAY_HOUR)),
                   oMinute = po->GetStringFeature(DlFax(DM::FEAT_PRIV_UI_DELAY_MINUTE));
  OptionFeatureRef oAmPm = po->GetOptionFeature(DlFax(DM::FEAT_PRIV_UI_DELAY_AM_PM));
  OptionFeatureRef oSend = po->GetOptionFeature(DlFax(DM::FEAT_PRIV_UI_FAX_SEND));
  // A hold time with a value means send-at. Without one the choice becomes send-now, and the call
  // has already reset the fields if the fax collection is specified.
  if (setDriverPrivateTimeValues(po->GetDateTimeFeature(DlFax(DM::FEAT_JOB_HOLD_UNTIL_TIME)), oHour, oMinute,
                                 oAmPm)) {
    oSend.SetValue(ValueId(DM::VAL_PRIV_UI_FAX_SEND_AT), true, false);
  } else if (DlSpecified(*po, DlAt(DM::FEAT_FAX_OUT_COL))) {
    oSend.SetValue(ValueId(DM::VAL_PRIV_UI_FAX_SEND_NOW), true, false);
  } else {
    // The collection was unspecified and has to end that way. Its mark is therefore cleared after
    // the choice is written, whatever that write did to it, and the mass set joins the two steps.
    po->BeginMassSet();
    oSend.SetValue(ValueId(DM::VAL_PRIV_UI_FAX_SEND_NOW), true, false);
    po->GetListOfFeatures(DlAt(DM::FEAT_FAX_OUT_COL)).SetIsSpecified(false, false);
    po->EndMassSet();
  }
}

// The send choice decides: only send-at turns the fields into a hold time. With any other choice
// the hold is cleared, so an hour edited while send-now is chosen doesn't start a delay.
void UIDelayHandler::faxPrivateToTime() {
  auto* po = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (po == nullptr) return;
  po->BeginMassSet();
  DateTimeFeatureRef oTime = po->GetDateTimeFeature(DlFax(DM::FEAT_JOB_HOLD_UNTIL_TIME));
  if (static_cast<int>(
          po->GetOptionFeature(DlFax(DM::FEAT_PRIV_UI_FAX_SEND)).GetValue().GetValueEnum()) ==
      DM::VAL_PRIV_UI_FAX_SEND_AT)
    setQtysValueFromDriverPrivateTimeValues(po->GetStringFeature(DlFax(DM::FEAT_PRIV_UI_DELAY_HOUR)),
                                            po->GetStringFeature(DlFax(DM::FEAT_PRIV_UI_DELAY_MINUTE)),
                                            po->GetOptionFeature(DlFax(DM::FEAT_PRIV_UI_DELAY_AM_PM)),
                                            oTime);
  else
    oTime.SetIsSpecified(false, false);
  po->EndMassSet();
}
