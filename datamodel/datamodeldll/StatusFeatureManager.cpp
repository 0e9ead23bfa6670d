/*
 * Derives support, integer ranges and value lists of status features from the settings that
 * GetStatusSettings picks, reading them afresh on each call. The range and list queries both start
 * from the unique values over all instances of a setting. In the other direction, changed settings
 * are grouped by parent list and reported to the list notifier and to the capabilities' settings
 * context. The flag m_fUseCurrentSettings ties the parts together: it decides where values are
 * read and which settings count as a source of support.
 */
#include "StatusFeatureManager.h"

#include <algorithm>

#include "AttributeValue.h"
#include "BytesValue.h"
#include "FeatureChangeId.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "IListOfFeaturesNotifier.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "ListOfValuesSettingsReference.h"
#include "OrdanAssert.h"
#include "PlatformTypes.h"
#include "RangeOfIntegerValue.h"
#include "SetOfFeatureIdsInSettingsCache.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "StatusFeatureNotifier.h"

namespace DM = DataModelIds;

// Keeps references only and copies no settings, so later answers follow changes made to them. The
// flag starts false, which selects the active defaults.
StatusFeatureManager::StatusFeatureManager(const FeaturePolicies& kroFeaturePolicies,
                                           IListOfFeaturesNotifier& roListOfFeaturesNotifier,
                                           Settings& roCapabilitiesSettings, DefaultSettings& roDefaultSettings,
                                           Settings& roCurrentSettings)
    : m_fUseCurrentSettings(false),
      m_kroFeaturePolicies(kroFeaturePolicies),
      m_roListOfFeaturesNotifier(roListOfFeaturesNotifier),
      m_roCapabilitiesSettings(roCapabilitiesSettings),
      m_roDefaultSettings(roDefaultSettings),
      m_roCurrentSettings(roCurrentSettings) {}

const Settings& StatusFeatureManager::GetStatusSettings() const {
  if (m_fUseCurrentSettings) return m_roCurrentSettings;
  return m_roDefaultSettings.GetSettings(DefaultSettings::DEFAULT_SETTINGS_ACTIVE);
}

// A status feature counts as supported simply when the status settings specify a value for it.
bool StatusFeatureManager::IsSupported(const SettingIdentifier& kroFeatureIdWithContext) const {
  X_ASSERT((m_kroFeaturePolicies.IsStatusFeatureIdWithContext(kroFeatureIdWithContext)),
           u"Only expecting this method to be called for Status features: %s",
           kroFeatureIdWithContext.GetDumpDisplayString().GetLpcwstr());
  return GetStatusSettings().IsSpecified(kroFeatureIdWithContext);
}

bool StatusFeatureManager::GetIntegerRange(const SettingIdentifier& kroSettingIdWithContext, int& riMinimum,
                                           int& riMaximum) const {
  Settings::UniqueValuesSet setValues;
  GetStatusSettings().GetUniqueValuesForAllInstancesOfSetting(kroSettingIdWithContext, setValues);
  // Returning here keeps the starting limits below from reaching the caller as a range.
  if (setValues.empty()) return false;
  // The limits start reversed, so the first value folded in replaces both. An integer 5 and a
  // range 10 to 20 then give 5 to 20.
  int iMinimum = 2147483647;
  // Written as a subtraction because 2147483648 does not fit in a 32-bit int before the minus sign
  // applies.
  int iMaximum = -2147483647 - 1;
  for (const OdqSharedPtr<AttributeValue>& krshpoValue : setValues)
    FoldValueIntoIntegerRange(*krshpoValue, kroSettingIdWithContext, iMinimum, iMaximum);
  riMinimum = iMinimum;
  riMaximum = iMaximum;
  return true;
}

void StatusFeatureManager::GetSupportedValues(ListOfValuesSettingsReference& roResult,
                                              const SettingIdentifier& kroSettingIdWithContext, bool* pfFound) const {
  Settings::UniqueValuesSet setValues;
  GetStatusSettings().GetUniqueValuesForAllInstancesOfSetting(kroSettingIdWithContext, setValues);
  if (setValues.empty()) {
    if (pfFound != nullptr) *pfFound = false;
    // Clears whatever reference the caller passed in, so that no earlier result survives a miss.
    roResult = ListOfValuesSettingsReference();
    return;
  }
  OdqSharedPtr<ListOfValues> shpoList(new ListOfValues());
  for (const OdqSharedPtr<AttributeValue>& krshpoValue : setValues) shpoList->AddValue(*krshpoValue);
  if (pfFound != nullptr) *pfFound = true;
  roResult = ListOfValuesSettingsReference(shpoList, false);
}

// Exactly one side of the flag can answer true. Before the switch, with the standard defaults
// being the current ones, ACTIVE and STANDARD give true and OVERRIDDEN gives false; after it, only
// SETTINGS_CURRENT gives true.
bool StatusFeatureManager::StatusFeaturesAreSupportedIfSpecifiedInTheseSettings(
    DM::SettingsEnum eSettings, DefaultSettings::DefaultSettingsType eDefaultSettingsType) const {
  switch (eSettings) {
    case DM::SETTINGS_CURRENT:
      return m_fUseCurrentSettings;
    case DM::SETTINGS_DEFAULT:
      switch (eDefaultSettingsType) {
        case DefaultSettings::DEFAULT_SETTINGS_ACTIVE:
          return !m_fUseCurrentSettings;
        case DefaultSettings::DEFAULT_SETTINGS_STANDARD:
        case DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN:
          // These two kinds count only while they are the one that GetCurrentDefaultSettings
          // names.
          return !m_fUseCurrentSettings && eDefaultSettingsType == m_roDefaultSettings.GetCurrentDefaultSettings();
        case DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL:
        case DefaultSettings::DEFAULT_SETTINGS_PRINTER:
          return false;
      }
      // Reached only by a value outside the enumerators above, since each of those cases returns.
      X_UNREACHABLE(u"Unrecognized DefaultSettingsType value of %ld (0x%lx). You may need to update "
                    u"StatusFeaturesAreSupportedIfSpecifiedInTheseSettings() with a recently added enum value.",
                    static_cast<LONG>(eDefaultSettingsType), static_cast<DWORD>(eDefaultSettingsType));
      return false;
    case DM::SETTINGS_CAPABILITIES:
    case DM::SETTINGS_SUPPLEMENTAL_DEFAULT:
    case DM::SETTINGS_PRINTER_DEFAULT:
    case DM::SETTINGS_CBRS:
    case DM::SETTINGS_TEMP:
      return false;
    default:
      break;
  }
  X_UNREACHABLE(u"Unrecognized SettingsEnum value of %ld (0x%lx). You may need to update "
                u"StatusFeaturesAreSupportedIfSpecifiedInTheseSettings() with a recently added enum value.",
                static_cast<LONG>(eSettings), static_cast<DWORD>(eSettings));
  return false;
}

// Works in two passes: the notifier object first collects the features under their parent lists,
// then each list is reported once with all its features. Two changed features of one list thus
// cause one list notification and two setting changes.
void StatusFeatureManager::ReportCapabilitiesChangesForAnyStatusFeatureValueChanges(
    const SetOfSettingIds& kroChangedSettings) {
  SetOfFeatureIdsInSettingsCache oStatusFeaturesByParentList(CXString(u"SupportedFeaturesByParentList"));
  kroChangedSettings.ForEach(StatusFeatureNotifier(m_kroFeaturePolicies, oStatusFeaturesByParentList));
  const SharedFeatureIdSet::FeatureIdSet koNoFeatures;
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  for (auto& roEntry : oStatusFeaturesByParentList.GetMap()) {
    const OdqSharedPtr<SettingIdentifier>& krshpoParentList = roEntry.first;
    X_VERIFY(krshpoParentList->IsFeatureIdentifier());
    // Repeats the check as a condition, so that an entry whose key is no feature identifier is
    // skipped even if the verification above returns.
    if (!krshpoParentList->IsFeatureIdentifier()) continue;
    const SharedFeatureIdSet::FeatureIdSet& kroFeatures = roEntry.second.first.GetSetRef();
    m_roListOfFeaturesNotifier.NotifyAndReportListOfFeaturesChanges(
        SettingIdentifier(*krshpoParentList, DM::CAPTYPE_SUPPORTED_FEATURES), kroFeatures, koNoFeatures, true);
    // Each reported identifier joins the parent list's path with the feature, so the change names
    // the feature within that list.
    for (const OdqSharedPtr<const FeatureId>& krshpoFeature : kroFeatures)
      m_roCapabilitiesSettings.GetSettingsContext().ReportSettingChange(SettingIdentifier(*krshpoParentList, *krshpoFeature),
                                                              koValueChanged);
  }
}

// Widens the caller's range and never narrows it, so the order in which values are folded does not
// matter.
void StatusFeatureManager::FoldValueIntoIntegerRange(const AttributeValue& kroValue,
                                                     const SettingIdentifier& kroSettingIdWithContext, int& riMinimum,
                                                     int& riMaximum) {
  int iLow = 0;
  int iHigh = 0;
  switch (kroValue.GetAttributeValueType()) {
    case AttributeValue::AVTE_INTEGER:
      iLow = iHigh = static_cast<const IntegerValue&>(kroValue).GetValue();
      break;
    case AttributeValue::AVTE_RANGEOFINTEGER:
      iLow = static_cast<const RangeOfIntegerValue&>(kroValue).GetLowerBound();
      iHigh = static_cast<const RangeOfIntegerValue&>(kroValue).GetUpperBound();
      break;
    case AttributeValue::AVTE_STRING:
    case AttributeValue::AVTE_OPTION:
      // Only the upper end is set; iLow stays 0. A text of 12 characters folded into 5 to 10 gives
      // 0 to 12.
      iHigh = static_cast<int>(kroValue.GetAsQtsyString().GetLength());
      break;
    case AttributeValue::AVTE_BYTES:
      iHigh = static_cast<int>(static_cast<const BytesValue&>(kroValue).GetValue().size());
      break;
    case AttributeValue::AVTE_BOOLEAN:
    case AttributeValue::AVTE_PAGESIZE:
    case AttributeValue::AVTE_RESOLUTION:
    case AttributeValue::AVTE_LISTOFVALUES:
    case AttributeValue::AVTE_LISTOFATTRIBUTES:
    case AttributeValue::AVTE_DATETIME:
      X_UNREACHABLE(u"Not expecting to encounter this syntax (%s) in this method for this feature! %s",
                    kroValue.GetDumpDisplayString(true).GetLpcwstr(),
                    kroSettingIdWithContext.GetDumpDisplayString().GetLpcwstr());
      // Leaves before the final fold. Going on with both ends still 0 would turn a range of 5 to
      // 20 into 0 to 20.
      return;
    default:
      X_UNREACHABLE(u"The type of AttributeValue (%s) is not currently handled by this method for this feature! %s",
                    AttributeValue::GetDebugDisplayString(kroValue.GetAttributeValueType()).GetLpcwstr(),
                    kroSettingIdWithContext.GetDumpDisplayString().GetLpcwstr());
      return;
  }
  riMinimum = std::min(riMinimum, iLow);
  riMaximum = std::max(riMaximum, iHigh);
}
