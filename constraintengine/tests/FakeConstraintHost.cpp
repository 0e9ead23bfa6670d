/*
 * Stands in for the data model behind the constraint engine: it keeps settings and capabilities in
 * maps and sets, answers the engine's questions from them and records what the engine writes,
 * reports and schedules. Tests prepare state with the setters, which notify nobody, and then start
 * a pass with RunPass or ChangeByUser. Writes by the engine change the same state and also queue a
 * change, which is delivered when the outermost mass set ends. ClearRecords empties the logs but
 * leaves the settings as they are.
 */
#include "FakeConstraintHost.h"

#include <cmath>

#include <algorithm>

#include "AttributeValue.h"
#include "BooleanValue.h"
#include "ConstraintEngineMkII.h"
#include "DeferSettingsNotifications.h"
#include "Dimension.h"
#include "RangeOfDimension.h"
#include "FeatureChangeId.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "ListOfValues.h"
#include "ListOfValuesSettingsReference.h"
#include "OptionValue.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {

// Names the features that may head a setting path as a page-level container.
// GetLinkedPageLevelFeatureInfo drops such a head to find the matching job-level setting.
bool IsSpecialPage(DM::tagFeatureEnum eFeature) {
  switch (eFeature) {
    case DM::FEAT_COVER_FRONT:
    case DM::FEAT_COVER_BACK:
    case DM::FEAT_PAGE_EXCEPTION:
    case DM::FEAT_PAGE_INSERT:
    case DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL:
    case DM::FEAT_UI_PAGE_INSERT_TEMP_COL: return true;
    default:
      return false;
  }
}

}  // namespace

FakeConstraintHost::FakeConstraintHost()
    : m_uiDefaultQuestions(0), m_uiMassSetDepth(0), m_uiMassSets(0), m_uiDeferrals(0) {}
FakeConstraintHost::~FakeConstraintHost() = default;

// Presence is stored as a true BooleanValue, which replaces any value the setting had; absence
// removes the entry. No change is queued, so the engine learns of it only through a pass.
void FakeConstraintHost::SetPresent(const SettingIdentifier& kroSetting, bool fPresent) {
  if (fPresent)
    m_mapValues[kroSetting] = OdqSharedPtr<AttributeValue>(new BooleanValue(true));
  else
    m_mapValues.erase(kroSetting);
}

// The tests' way to place a value. It stores the caller's pointer itself and leaves no write
// record or pending change, unlike the overload with a constraint number. A cached value in a
// feature information stays until it is cleared.
void FakeConstraintHost::SetValue(const SettingIdentifier& kroSetting, OdqSharedPtr<AttributeValue> shpoValue) {
  m_mapValues[kroSetting] = std::move(shpoValue);
}

// Only the exceptions are stored: a setting nobody mentioned is supported. Applicability works the
// same way, while required, immutable and state-only are false until set.
void FakeConstraintHost::SetSupported(const SettingIdentifier& kroSetting, bool fSupported) {
  if (fSupported) m_setUnsupported.erase(kroSetting); else m_setUnsupported.insert(kroSetting);
}

void FakeConstraintHost::SetRequired(const SettingIdentifier& kroSetting, bool fRequired) {
  if (fRequired) m_setRequired.insert(kroSetting); else m_setRequired.erase(kroSetting);
}

void FakeConstraintHost::SetImmutable(const SettingIdentifier& kroSetting, bool fImmutable) {
  if (fImmutable) m_setImmutable.insert(kroSetting); else m_setImmutable.erase(kroSetting);
}

void FakeConstraintHost::SetApplicable(const SettingIdentifier& kroSetting, bool fApplicable) {
  if (fApplicable) m_setNotApplicable.erase(kroSetting); else m_setNotApplicable.insert(kroSetting);
}

void FakeConstraintHost::SetStateOnly(const SettingIdentifier& kroSetting, bool fStateOnly) {
  if (fStateOnly) m_setStateOnly.insert(kroSetting); else m_setStateOnly.erase(kroSetting);
}

void FakeConstraintHost::SetSupportedValues(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues) {
  m_mapSupportedValues[kroSetting] = krvValues;
}

// Returns a copy, and an empty vector for a setting whose values were never given, so callers
// cannot tell that case from an explicitly empty list.
std::vector<ValueId> FakeConstraintHost::GetSupportedValues(const SettingIdentifier& kroSetting) const {
  const auto it = m_mapSupportedValues.find(kroSetting);
  return it != m_mapSupportedValues.end() ? it->second : std::vector<ValueId>();
}

void FakeConstraintHost::SetIntegerRanges(const SettingIdentifier& kroSetting, const VecIntegerRangeType& krvRanges) {
  m_mapIntegerRanges[kroSetting] = krvRanges;
}

void FakeConstraintHost::SetUserDefinedValuesSupported(const SettingIdentifier& kroSetting, bool fSupported) {
  if (fSupported) m_setUserDefinedValues.insert(kroSetting); else m_setUserDefinedValues.erase(kroSetting);
}

void FakeConstraintHost::SetDefaultValue(const SettingIdentifier& kroSetting, OdqSharedPtr<AttributeValue> shpoValue) {
  m_mapDefaults[kroSetting] = std::move(shpoValue);
}

void FakeConstraintHost::SetSpecificDefaultValue(const SettingIdentifier& kroSetting, OdqSharedPtr<AttributeValue> shpoValue) {
  m_mapSpecificDefaults[kroSetting] = std::move(shpoValue);
}

void FakeConstraintHost::SetStatusFeature(DM::tagFeatureEnum eFeature) { m_setStatusFeatures.insert(eFeature); }

void FakeConstraintHost::SetNumberOfChildren(const SettingIdentifier& kroList, unsigned int uiChildren) {
  m_mapChildren[kroList] = uiChildren;
}

void FakeConstraintHost::SetContextsForFeature(DM::tagFeatureEnum eFeature, const std::vector<SettingIdentifier>& krvContexts) {
  m_mapContexts[eFeature] = krvContexts;
}

// The job itself always counts as present. Any other setting needs an entry with a non-null,
// specified value, so an entry holding a null pointer reads as absent.
bool FakeConstraintHost::IsPresent(const SettingIdentifier& kroSetting) const {
  if (kroSetting.IsFeatJob()) return true;
  const auto it = m_mapValues.find(kroSetting);
  return it != m_mapValues.end() && it->second && it->second->IsSpecified();
}

// Plays one whole pass: deliver the changes, run every priority that is due, then reset the run
// counters. Runs may schedule further priorities, so the loop tests the set afresh each time
// instead of walking it once.
void FakeConstraintHost::RunPass(const std::vector<SettingIdentifier>& krvChanged) {
  std::vector<const SettingIdentifier*> vpoChanged;
  for (const SettingIdentifier& kro : krvChanged) vpoChanged.push_back(&kro);
  // The pointers refer into krvChanged, which the caller keeps alive for the duration of this
  // call.
  ProcessChangesInCurrentSettings(vpoChanged);
  while (!m_setDue.empty()) {
    const DM::ObserverPriorityEnum ePriority = *m_setDue.begin();
    // Removed before the run, so that a run which schedules its own priority again puts it back
    // for another round. Erasing afterwards would lose that request.
    m_setDue.erase(m_setDue.begin());
    RunConstraintsAtPriority(ePriority);
  }
  if (GetConstraintEngine()) GetConstraintEngine()->ResetConstraintRunCounters();
}

void FakeConstraintHost::ChangeByUser(const SettingIdentifier& kroSetting, bool fPresent) {
  // The value must be in place before the pass starts, because the engine reads current values
  // from this host while it handles the change.
  SetPresent(kroSetting, fPresent);
  RunPass({kroSetting});
}

// Clears the logs and counters only. Values, capabilities, due priorities, queued changes and the
// mass set depth survive, so a test can call this after its setup and count just what follows.
void FakeConstraintHost::ClearRecords() {
  m_vWrites.clear();
  m_vReports.clear();
  m_voRegistered.clear();
  m_vScheduled.clear();
  m_vCapabilityChanges.clear();
  m_uiDefaultQuestions = 0;
  m_uiMassSets = 0;
  m_uiDeferrals = 0;
}

size_t FakeConstraintHost::CountReports(const SettingIdentifier& kroSetting, DM::FeatureChangeEnum eChange) const {
  return static_cast<size_t>(std::count_if(m_vReports.begin(), m_vReports.end(), [&](const Report& kro) {
    return kro.eChange == eChange && kro.oSetting == kroSetting;
  }));
}

bool FakeConstraintHost::IsApplicable(const SettingIdentifier& kroSetting) { return m_setNotApplicable.count(kroSetting) == 0; }
bool FakeConstraintHost::IsNotStatusFeature(const FeatureId& kroFeature) {
  return m_setStatusFeatures.count(kroFeature.GetFeatureEnum()) == 0;
}
bool FakeConstraintHost::IsSupported(const SettingIdentifier& kroSetting) { return m_setUnsupported.count(kroSetting) == 0; }
bool FakeConstraintHost::IsRequired(const SettingIdentifier& kroSetting) { return m_setRequired.count(kroSetting) != 0; }
bool FakeConstraintHost::AreUserDefinedValuesSupported(const SettingIdentifier& kroSetting) {
  return m_setUserDefinedValues.count(kroSetting) != 0;
}
bool FakeConstraintHost::IsReadOnly(const SettingIdentifier&) { return false; }
bool FakeConstraintHost::IsFeatureStateOnly(const SettingIdentifier& kroSetting) { return m_setStateOnly.count(kroSetting) != 0; }
bool FakeConstraintHost::IsImmutable(const SettingIdentifier& kroSetting) { return m_setImmutable.count(kroSetting) != 0; }
bool FakeConstraintHost::IsSpecified(const SettingIdentifier& kroSetting) { return IsPresent(kroSetting); }

// A list whose size was never set has 0 children.
unsigned int FakeConstraintHost::GetNumberOfChildren(const SettingIdentifier& kroSetting) {
  const auto it = m_mapChildren.find(kroSetting);
  return it != m_mapChildren.end() ? it->second : 0;
}

// The job gives a fresh true value on each call. For other settings the stored object itself is
// returned, not a copy, and a null pointer when there is no entry.
OdqSharedPtr<AttributeValue> FakeConstraintHost::GetCurrentValue(const SettingIdentifier& kroSetting) {
  if (kroSetting.IsFeatJob()) return OdqSharedPtr<AttributeValue>(new BooleanValue(true));
  const auto it = m_mapValues.find(kroSetting);
  return it != m_mapValues.end() ? it->second : OdqSharedPtr<AttributeValue>();
}

OdqSharedPtr<AttributeValue> FakeConstraintHost::GetDefaultValue(const SettingIdentifier& kroSetting) {
  // Counts the question even when there is no default to return. The specific default shares this
  // counter, so one call to each gives 2.
  ++m_uiDefaultQuestions;
  const auto it = m_mapDefaults.find(kroSetting);
  return it != m_mapDefaults.end() ? it->second : OdqSharedPtr<AttributeValue>();
}

OdqSharedPtr<AttributeValue> FakeConstraintHost::GetSpecificDefaultValue(const SettingIdentifier& kroSetting) {
  ++m_uiDefaultQuestions;
  const auto it = m_mapSpecificDefaults.find(kroSetting);
  return it != m_mapSpecificDefaults.end() ? it->second : OdqSharedPtr<AttributeValue>();
}

void FakeConstraintHost::GetAllContextsForFeature(const FeatureId& kroFeature, std::vector<SettingIdentifier>& rvoContexts) {
  const auto it = m_mapContexts.find(kroFeature.GetFeatureEnum());
  // Appends, so contexts already in the caller's vector are kept.
  if (it != m_mapContexts.end()) rvoContexts.insert(rvoContexts.end(), it->second.begin(), it->second.end());
}

// The same natural priority for every setting, so a difference in rank has to come from somewhere
// else, such as the global collection.
FeaturePriority FakeConstraintHost::GetNaturalFeaturePriority(const SettingIdentifier&) { return FeaturePriority{1, 3, 5}; }

void FakeConstraintHost::GetIntegerRanges(const SettingIdentifier& kroSetting, VecIntegerRangeType& rvoRanges) {
  const auto it = m_mapIntegerRanges.find(kroSetting);
  // A setting without an entry accepts the full 32-bit range. An entry with an empty vector is
  // different: it adds no range at all.
  if (it == m_mapIntegerRanges.end())
    rvoRanges.emplace_back(INT32_MIN, INT32_MAX);
  else
    rvoRanges.insert(rvoRanges.end(), it->second.begin(), it->second.end());
}

ListOfValuesSettingsReference FakeConstraintHost::GetSupportedValuesReference(const SettingIdentifier& kroSetting) {
  // A new list is built on each call, so changes to the result do not reach the stored values.
  OdqSharedPtr<ListOfValues> shpoList(new ListOfValues());
  for (const ValueId& ko : GetSupportedValues(kroSetting))
    shpoList->AddAttributeValue(OdqUniquePtr<AttributeValue>(new OptionValue(ko)));
  return ListOfValuesSettingsReference(shpoList, false);
}

void FakeConstraintHost::SetDimensionRange(const SettingIdentifier& kroSetting, double dLowMm, double dHighMm) {
  m_mapDimensionRanges[kroSetting] = {dLowMm, dHighMm};
}

void FakeConstraintHost::GetDimensionRange(const SettingIdentifier& kroSetting, Dimension& roMinimum, Dimension& roMaximum) {
  const auto it = m_mapDimensionRanges.find(kroSetting);
  // Without an entry the range is -1000 mm to 1000 mm. Bounds are kept in millimetres throughout.
  roMinimum = Dimension(it == m_mapDimensionRanges.end() ? -1000.0 : it->second.first, Dimension::UNITS_MMS);
  roMaximum = Dimension(it == m_mapDimensionRanges.end() ? 1000.0 : it->second.second, Dimension::UNITS_MMS);
}

OdqUniquePtr<DeferSettingsNotifications> FakeConstraintHost::DeferCurrentSettingsNotifications() {
  ++m_uiDeferrals;
  return OdqUniquePtr<DeferSettingsNotifications>(new DeferSettingsNotifications());
}

// Only queues the setting. The engine hears of it in FlushPendingChanges, which EndMassSet calls
// once the depth is back to 0.
void FakeConstraintHost::NoteChange(const SettingIdentifier& kroSetting) {
  m_voPendingChanges.push_back(kroSetting);
}

void FakeConstraintHost::SetValue(const SettingIdentifier& kroSetting, const AttributeValue& kroValue,
                                  uint32_t uiConstraintNumber) {
  // The record gets its own clone, separate from the one stored below, so it still shows the value
  // as written if the stored object changes later.
  OdqSharedPtr<AttributeValue> shpoCopy(kroValue.Clone().release());
  // The option wildcard leaves the setting without a value, as in the model.
  if (FeatureInfo::IsUnspecifiedOptionValue(&kroValue))
    m_mapValues.erase(kroSetting);
  else
    m_mapValues[kroSetting] = OdqSharedPtr<AttributeValue>(kroValue.Clone().release());
  m_vWrites.push_back({WRITE_VALUE, kroSetting, uiConstraintNumber, shpoCopy, {}});
  NoteChange(kroSetting);
}

// Records the write as one of two kinds according to fSpecified, and with no value attached.
// SetPresent does the storing, so a specified setting ends up as true whatever it held before.
void FakeConstraintHost::SetSpecified(const SettingIdentifier& kroSetting, bool fSpecified, uint32_t uiConstraintNumber,
                                      bool) {
  SetPresent(kroSetting, fSpecified);
  m_vWrites.push_back({fSpecified ? WRITE_SPECIFIED : WRITE_UNSPECIFIED, kroSetting, uiConstraintNumber, {}, {}});
  NoteChange(kroSetting);
}

void FakeConstraintHost::SetValueList(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues, bool,
                                      uint32_t uiConstraintNumber) {
  OdqSharedPtr<ListOfValues> shpoList(new ListOfValues());
  for (const ValueId& ko : krvValues) shpoList->AddAttributeValue(OdqUniquePtr<AttributeValue>(new OptionValue(ko)));
  // The list is stored as the current value, while the record below keeps the plain value ids,
  // which are easier for a test to compare.
  m_mapValues[kroSetting] = OdqSharedPtr<AttributeValue>::StaticCastFrom(shpoList);
  m_vWrites.push_back({WRITE_VALUE_LIST, kroSetting, uiConstraintNumber, {}, krvValues});
  NoteChange(kroSetting);
}

// Finds the job-level counterpart of a page-level setting by cutting the container off the front
// of its path. For example, a page exception followed by a media collection becomes the media
// collection alone. The result is empty when there is no counterpart.
OdqSharedPtr<FeatureInfo> FakeConstraintHost::GetLinkedPageLevelFeatureInfo(const SettingIdentifier& kroSetting) {
  const auto& krvPairs = kroSetting.GetFeatIndexPairs();
  // A single pair is either already at job level or only a container; cutting it would leave an
  // empty path.
  if (krvPairs.size() < 2) return OdqSharedPtr<FeatureInfo>();
  size_t uiDrop = 0;
  if (IsSpecialPage(krvPairs.front().first))
    uiDrop = 1;
  else if (static_cast<int32_t>(krvPairs.front().first) == 739)
    uiDrop = krvPairs.size() >= 3 ? 2 : 1;
  if (uiDrop == 0) return OdqSharedPtr<FeatureInfo>();
  SettingIdentifier oJobLevel;
  // The index goes through uint16_t first, so a negative one does not widen by sign: -1 becomes
  // 65535, not 4294967295.
  for (size_t i = uiDrop; i < krvPairs.size(); ++i) oJobLevel.PushFeature(krvPairs[i].first, static_cast<unsigned int>(
                                                                                                 static_cast<uint16_t>(krvPairs[i].second)));
  // Checked before the lookup, since passing true below would create an information for a setting
  // the host does not support.
  if (!IsSupported(oJobLevel)) return OdqSharedPtr<FeatureInfo>();
  return GetFeatureInfo(oJobLevel, true);
}

void FakeConstraintHost::RegisterFeatureInfo(const FeatureInfo& kroFeatureInfo) {
  // Keeps a copy of the identifier, not a pointer, so the log stays readable after the feature
  // information is gone.
  m_voRegistered.push_back(kroFeatureInfo.GetSettingIdentifier());
}

void FakeConstraintHost::ScheduleRunAtPriority(DM::ObserverPriorityEnum ePriority, bool fFirstTime) {
  // The request goes to two places: m_vScheduled is the log for tests, m_setDue is the work
  // RunPass takes up. ClearRecords empties only the first, so clearing the log does not cancel a
  // run.
  m_vScheduled.emplace_back(ePriority, fFirstTime);
  m_setDue.insert(ePriority);
}

void FakeConstraintHost::ReportFeatureChange(SettingIdentifier&& rroSetting, const FeatureChangeId& kroChange) {
  m_vReports.push_back({std::move(rroSetting), kroChange.GetFeatureChangeEnum()});
}

void FakeConstraintHost::ReportFeatureChange(const SettingIdentifier& kroSetting, const FeatureChangeId& kroChange) {
  m_vReports.push_back({kroSetting, kroChange.GetFeatureChangeEnum()});
}

void FakeConstraintHost::RemoveListOfRangesCapability(const SettingIdentifier& kroSetting, const VecIntegerRangeType&) {
  // Only the request is recorded; the stored ranges stay as they were.
  m_vCapabilityChanges.push_back({CAP_REMOVE_RANGES, kroSetting, {}, 0, 0});
}

void FakeConstraintHost::RemoveOptionsCapability(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues) {
  m_vCapabilityChanges.push_back({CAP_REMOVE_OPTIONS, kroSetting, krvValues, 0, 0});
  // The index operator creates an empty entry for a setting without a list, which
  // GetSupportedValues answers just as before. Each id is removed wherever it occurs: removing B
  // from A, B, C leaves A, C.
  std::vector<ValueId>& rvSupported = m_mapSupportedValues[kroSetting];
  for (const ValueId& ko : krvValues) rvSupported.erase(std::remove(rvSupported.begin(), rvSupported.end(), ko), rvSupported.end());
}

void FakeConstraintHost::RemoveFeature(const SettingIdentifier& kroSetting) {
  m_vCapabilityChanges.push_back({CAP_MAKE_UNSUPPORTED, kroSetting, {}, 0, 0});
  // A present setting is unset first, through the engine's write path, so it leaves a
  // WRITE_UNSPECIFIED record with constraint number 0 and a queued change. An absent one gives
  // only the capability record.
  if (IsPresent(kroSetting)) SetSpecified(kroSetting, false, 0, true);
  m_setUnsupported.insert(kroSetting);
}

void FakeConstraintHost::MakeFeatureRequiredInParent(const SettingIdentifier& kroSetting) {
  m_vCapabilityChanges.push_back({CAP_MAKE_REQUIRED, kroSetting, {}, 0, 0});
  m_setRequired.insert(kroSetting);
}

void FakeConstraintHost::SetSupportedIntegerRange(const SettingIdentifier& kroSetting, int32_t iLow, int32_t iHigh) {
  m_vCapabilityChanges.push_back({CAP_SET_INTEGER_RANGE, kroSetting, {}, iLow, iHigh});
  // Replaces all earlier ranges by this single one; it does not intersect with them.
  m_mapIntegerRanges[kroSetting] = VecIntegerRangeType{{iLow, iHigh}};
}
void FakeConstraintHost::AddDimensionRangeCapability(const SettingIdentifier& kroSetting, const RangeOfDimension& kroRange) {
  const double dLow = kroRange.GetLowerBound().GetDoubleValue(Dimension::UNITS_MMS);
  const double dHigh = kroRange.GetUpperBound().GetDoubleValue(Dimension::UNITS_MMS);
  // The record has integer bounds, so millimetres are logged as rounded thousandths: 12.5 mm
  // becomes 12500. Rounding keeps a bound that is slightly below its exact value from being cut to
  // the next lower number. The map keeps the unrounded doubles.
  m_vCapabilityChanges.push_back({CAP_SET_DIMENSION_RANGE, kroSetting, {}, static_cast<int32_t>(std::lround(dLow * 1000)),
                                  static_cast<int32_t>(std::lround(dHigh * 1000))});
  m_mapDimensionRanges[kroSetting] = {dLow, dHigh};
}
void FakeConstraintHost::AddIntegerRangeCapability(const SettingIdentifier&, const RangeOfInteger&) {}

void FakeConstraintHost::AddGlobalFeaturePriorities(ConstraintEngineMkII& roEngine) {
  // Passes on the collection as it is now; a later change to the host's collection needs another
  // call.
  roEngine.AddGlobalFeaturePriorityCollection(m_oGlobalCollection);
}

// From here to CreateSettingInOtherContext the interface has to be implemented although the engine
// is not expected to call it. Each method asserts and then returns a neutral answer, so that an
// unexpected call shows up as a report.
SettingIdentifier FakeConstraintHost::ResolveRelatedSetting(const SettingIdentifier& kroSetting, const SettingIdentifier&,
                                                            bool& rfResolved) {
  X_ASSERT(false, u"ResolveRelatedSetting is not used by the constraint engine.");
  rfResolved = false;
  return kroSetting;
}

bool FakeConstraintHost::IsRequiredUsingFlag(const SettingIdentifier&, bool) {
  X_ASSERT(false, u"IsRequiredUsingFlag is not used by the constraint engine.");
  return false;
}

bool FakeConstraintHost::IsReadOnlyUsingFlag(const SettingIdentifier&, bool) {
  X_ASSERT(false, u"IsReadOnlyUsingFlag is not used by the constraint engine.");
  return false;
}

bool FakeConstraintHost::IsImmutableSetting(const SettingIdentifier&) {
  X_ASSERT(false, u"IsImmutableSetting is not used by the constraint engine.");
  return false;
}

DM::tagFeatureEnum FakeConstraintHost::GetContextFeatureEnum(const SettingIdentifier&, int& riFlag) {
  X_ASSERT(false, u"GetContextFeatureEnum is not used by the constraint engine.");
  riFlag = 0;
  return DM::FEAT_JOB;
}

SettingIdentifier FakeConstraintHost::CreateSettingInOtherContext(const SettingIdentifier& kroSetting,
                                                                  const SettingIdentifier&) {
  X_ASSERT(false, u"CreateSettingInOtherContext is not used by the constraint engine.");
  return kroSetting;
}

// Mass sets may nest. The depth decides when changes are delivered, while m_uiMassSets counts
// every begin, nested ones included: two nested pairs give a count of 2 but one delivery.
void FakeConstraintHost::BeginMassSet() {
  ++m_uiMassSetDepth;
  ++m_uiMassSets;
}

void FakeConstraintHost::EndMassSet() {
  // The guard keeps the unsigned depth from wrapping below 0. An end without a begin leaves it at
  // 0 and still flushes.
  if (m_uiMassSetDepth > 0) --m_uiMassSetDepth;
  if (m_uiMassSetDepth == 0) FlushPendingChanges();
}

void FakeConstraintHost::FlushPendingChanges() {
  // What a run changed reaches the host as the model's delivery would bring it.
  while (!m_voPendingChanges.empty()) {
    std::vector<SettingIdentifier> voChanged;
    // The batch is moved to a local vector because handling it may queue new changes. Growing the
    // vector the pointers refer to could leave them dangling; this way new entries land in the
    // emptied queue and form the next round. The loop ends once a round queues nothing.
    voChanged.swap(m_voPendingChanges);
    std::vector<const SettingIdentifier*> vpoChanged;
    for (const SettingIdentifier& kro : voChanged) vpoChanged.push_back(&kro);
    ProcessChangesInCurrentSettings(vpoChanged);
  }
}
