/*
 * Gives the constraint engine its view of the data model: it answers questions from the
 * capabilities and current settings, writes values and capability changes back, and drives the
 * engine's runs from notifications. Runs go in cycles. The first value change turns off the watch
 * on value changes and rings a private notifier feature, which reaches the host at the priorities
 * it registered for. The priority of a ring picks the step: completing the user's changes, running
 * constraints, or ending the cycle, which turns the watch on again. Changes to watched settings
 * also refresh the cached feature informations and ring the notifier.
 */
#include "ConstraintEngineMkIIHost.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <set>

#include "AttributeValue.h"
#include "BasicExecutionContext.h"
#include "BuildGlobalFeaturePriorityList.h"
#include "CapabilitiesManager.h"
#include "CapabilityId.h"
#include "ConstraintEngineMkII.h"
#include "ContextSet.h"
#include "DataModelFeatureServices.h"
#include "DefaultSettings.h"
#include "DeferSettingsNotifications.h"
#include "Dimension.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "FeatureRef.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesSettingsReference.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "RangeOfDimension.h"
#include "RangeOfInteger.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Cover front, cover back, page overrides, insert sheet.
bool IsPageLevelContext(DM::tagFeatureEnum eFeature) {
  // Relies on the enumeration keeping the page-level contexts in one unbroken run from
  // FEAT_COVER_FRONT to FEAT_PAGE_INSERT; a new enumerator placed between them would count as a
  // context at once.
  return eFeature >= DM::FEAT_COVER_FRONT && eFeature <= DM::FEAT_PAGE_INSERT;
}

// The job, a page-level context or the named-paper editing context.
bool IsContextFeature(DM::tagFeatureEnum eFeature) {
  // The wider of the two tests: ancestors are judged by this one, while
  // CreateSettingInOtherContext cuts a path by the page-level test alone.
  return eFeature == DM::FEAT_JOB || IsPageLevelContext(eFeature) ||
         eFeature == DM::FEAT_NEW_EDIT_NAMED_PAPER_COL;
}

// An ancestor at the job level or ending in a context feature. A
// capability's ancestors are capabilities too, and never contexts.
bool QualifiesAsContext(const SettingIdentifier& kroSetting, const SettingIdentifier& kroAncestor) {
  // The first test makes the answer false for a capability whatever the ancestor is, so a walk
  // over its ancestors ends without a match.
  return kroSetting.IsFeatureIdentifier() &&
         (kroAncestor.IsFeatJob() || IsContextFeature(kroAncestor.GetLeafFeatureEnum()));
}

// The ancestors of a setting, nearest first, down to the job level.
std::vector<SettingIdentifier> AncestorsOf(const SettingIdentifier& kroSetting) {
  std::vector<SettingIdentifier> vAncestors;
  SettingIdentifier oCurrent(kroSetting);
  // The setting itself is not in the list, and the job level is its last entry. A setting already
  // at the job level gives an empty list, which GetContextFeature has to handle before it walks.
  while (!oCurrent.IsFeatJob()) {
    oCurrent = oCurrent.GetContextCopy();
    vAncestors.push_back(oCurrent);
  }
  return vAncestors;
}

// The trailing path elements of the setting below the last element that
// fStop accepts (all of them when none does), outermost first.
SettingIdentifier::FeatIndexPairVector LevelsBelow(const SettingIdentifier& kroSetting,
                                                   bool (*fnStop)(DM::tagFeatureEnum)) {
  const SettingIdentifier::FeatIndexPairVector& krvPairs = kroSetting.GetFeatIndexPairs();
  // cFirst moves back from the end and stops just behind the last accepted element. For cover
  // front, media, tray and the page-level test it goes 3, 2, 1, and the result is media, tray.
  // When nothing is accepted it reaches 0 and the whole path is returned; when the last element is
  // accepted the result is empty.
  size_t cFirst = krvPairs.size();
  while (cFirst > 0 && !fnStop(krvPairs[cFirst - 1].first)) --cFirst;
  return SettingIdentifier::FeatIndexPairVector(krvPairs.begin() + static_cast<std::ptrdiff_t>(cFirst), krvPairs.end());
}

SettingIdentifier WithLevels(const SettingIdentifier& kroContext, const SettingIdentifier::FeatIndexPairVector& krvLevels) {
  SettingIdentifier oResult(kroContext);
  for (const SettingIdentifier::FeatIndexPair& kroLevel : krvLevels) {
    // kNoItemIndex marks a level that names no list item. It is tested before the cast, because as
    // an unsigned int the marker would pass for an ordinary item index.
    if (kroLevel.second == SettingIdentifier::kNoItemIndex)
      oResult.PushFeature(kroLevel.first);
    else
      oResult.PushFeature(kroLevel.first, static_cast<unsigned int>(kroLevel.second));
  }
  return oResult;
}

bool IsUnspecifiedOption(const AttributeValue& kroValue) {
  // Both type tags, that of the value and that of the identifier it holds, are checked ahead of
  // the static casts. Without them a list or an integer would be read as an option.
  if (kroValue.GetAttributeValueType() != AttributeValue::AVTE_OPTION) return false;
  const auto& kroOption = static_cast<const OptionValue&>(kroValue);
  return kroOption.GetValue().GetAttributeIdType() == AttributeId::AIDTE_VALUE &&
         kroOption.GetValueIdValueStaticCast().GetValueEnum() == DM::VAL_UNSPECIFIED;
}

bool IsListOfValues(const AttributeValue& kroValue) {
  return kroValue.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES;
}

}  // namespace

// The capabilities are fetched from the feature services once, here, so all later capability
// questions and changes go to that one object.
ConstraintEngineMkIIHost::ConstraintEngineMkIIHost(DataModelFeatureServices& roFeatureServices,
                                                   FeatureChangeObserverManager& roFeatureChangeObserverManager)
    : m_roFeatureServices(roFeatureServices),
      m_roCapabilities(roFeatureServices.GetCapabilitiesRef()),
      m_roFeatureChangeObserverManager(roFeatureChangeObserverManager) {}

ConstraintEngineMkIIHost::~ConstraintEngineMkIIHost() = default;

bool ConstraintEngineMkIIHost::IsApplicable(const SettingIdentifier& kroSetting) {
  return m_roFeatureServices.AreConstraintsInvolvingFeatureAllowed(kroSetting);
}

bool ConstraintEngineMkIIHost::IsNotStatusFeature(const FeatureId& kroFeature) {
  return !m_roCapabilities.IsStatusFeature(kroFeature);
}

// Counts every setting as available without a look-up; whether it is supported is a separate
// question for IsSupported.
bool ConstraintEngineMkIIHost::IsSettingAvailable(const SettingIdentifier&) { return true; }

bool ConstraintEngineMkIIHost::IsSupported(const SettingIdentifier& kroSetting) {
  return m_roCapabilities.IsSupported(kroSetting, true, true);
}

// Fixes the flag at true, whereas IsReadOnly fixes it at false. IsRequiredUsingFlag and
// IsReadOnlyUsingFlag ask the same questions with the caller's choice of flag.
bool ConstraintEngineMkIIHost::IsRequired(const SettingIdentifier& kroSetting) {
  return m_roCapabilities.IsRequired(kroSetting, true);
}

bool ConstraintEngineMkIIHost::AreUserDefinedValuesSupported(const SettingIdentifier& kroSetting) {
  return m_roCapabilities.AreUserDefinedValuesSupported(kroSetting, true);
}

bool ConstraintEngineMkIIHost::IsReadOnly(const SettingIdentifier& kroSetting) {
  return m_roCapabilities.IsReadOnly(kroSetting, false);
}

bool ConstraintEngineMkIIHost::IsFeatureStateOnly(const SettingIdentifier& kroSetting) {
  return m_roFeatureServices.IsFeatureStateOnly(kroSetting);
}

bool ConstraintEngineMkIIHost::IsImmutable(const SettingIdentifier& kroSetting) {
  // The qualified name calls the FeaturePolicies version directly, even where a derived class
  // overrides it.
  return m_roCapabilities.FeaturePolicies::IsImmutable(kroSetting);
}

bool ConstraintEngineMkIIHost::IsSpecified(const SettingIdentifier& kroSetting) {
  return m_roFeatureServices.GetCurrentSettingsRef().IsSpecified(kroSetting);
}

unsigned int ConstraintEngineMkIIHost::GetNumberOfChildren(const SettingIdentifier& kroSetting) {
  return m_roFeatureServices.GetCurrentSettingsRef().GetNumberOfChildren(kroSetting);
}

OdqSharedPtr<AttributeValue> ConstraintEngineMkIIHost::GetCurrentValue(const SettingIdentifier& kroSetting) {
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  OdqSharedPtr<AttributeValue> shpoValue(
      m_roFeatureServices.GetCurrentSettingsRef().GetValue(kroSetting, eState).release());
  // The look-up reports the unspecified state beside the value, so it is copied onto the value: a
  // reader of the result then needs IsSpecified alone. The pointer is tested first because there
  // may be no value to mark.
  if (shpoValue && eState == Settings::SSET_UNSPECIFIED) shpoValue->SetIsSpecified(false);
  return shpoValue;
}

OdqSharedPtr<AttributeValue> ConstraintEngineMkIIHost::GetDefaultValue(const SettingIdentifier& kroSetting) {
  const OdqUniquePtr<FeatureRef> kapoRef = m_roFeatureServices.GetFeature(kroSetting);
  // Without a feature reference there is no default to ask for. Callers must expect the empty
  // pointer, as GetSpecificDefaultValue does.
  if (!kapoRef) return OdqSharedPtr<AttributeValue>();
  return OdqSharedPtr<AttributeValue>(kapoRef->GetDefaultAttributeValue(DM::E_ASSERT_IF_UNSUPPORTED).release());
}

OdqSharedPtr<AttributeValue> ConstraintEngineMkIIHost::GetSpecificDefaultValue(const SettingIdentifier& kroSetting) {
  const OdqSharedPtr<AttributeValue> kshpoDefault = GetDefaultValue(kroSetting);
  // Goes on only for a default that is marked not specified and yet carries a concrete value. A
  // default that is already specified gives an empty pointer, as does the unspecified option,
  // which has no concrete value to offer.
  if (!kshpoDefault || kshpoDefault->IsSpecified() || IsUnspecifiedOption(*kshpoDefault))
    return OdqSharedPtr<AttributeValue>();
  // The flag is changed on a clone, so the value that GetDefaultValue handed out keeps its own
  // state.
  OdqSharedPtr<AttributeValue> shpoCopy(kshpoDefault->Clone().release());
  shpoCopy->SetIsSpecified(true);  // ignored by a value that cannot be specified
  return shpoCopy;
}

void ConstraintEngineMkIIHost::GetAllContextsForFeature(const FeatureId& kroFeature,
                                                        std::vector<SettingIdentifier>& rvoContexts) {
  m_roFeatureServices.GetAllContextsForFeature(kroFeature, rvoContexts);
}

FeaturePriority ConstraintEngineMkIIHost::GetNaturalFeaturePriority(const SettingIdentifier& kroSetting) {
  // A setting without feature information gets a default-constructed priority, so callers need no
  // separate test for it.
  const OdqSharedPtr<FeatureInfo> kshpoFeatureInfo = GetFeatureInfo(kroSetting, false);
  if (!kshpoFeatureInfo) return FeaturePriority();
  return kshpoFeatureInfo->GetNaturalFeaturePriority();
}

// Appends to rvoRanges without clearing it. The first of the two range types in the feature's list
// of capability types decides, and the loop ends there, so a feature listing both has only one of
// them read.
void ConstraintEngineMkIIHost::GetIntegerRanges(const SettingIdentifier& kroSetting, VecIntegerRangeType& rvoRanges) {
  for (DM::CapabilityTypeEnum eType : CapabilityId::GetCapabilityTypes(kroSetting.GetLeafFeatureEnum())) {
    if (eType == DM::CAPTYPE_INT_RANGE) {
      int iLower = 0;
      int iUpper = 0;
      // The ends may come in either order: a lower end of 10 with an upper end of 1 is appended as
      // 1..10.
      m_roCapabilities.GetIntegerRange(kroSetting, iLower, iUpper);
      // 0..0 is what an absent range reads as.
      if (iLower != 0 || iUpper != 0) rvoRanges.emplace_back(std::min(iLower, iUpper), std::max(iLower, iUpper));
      break;
    }
    if (eType == DM::CAPTYPE_LIST_OF_RANGES) {
      std::vector<RangeOfInteger> vRanges;
      m_roCapabilities.GetListOfRanges(kroSetting, vRanges, true);
      for (const RangeOfInteger& kroRange : vRanges)
        rvoRanges.emplace_back(kroRange.GetLowerBound(), kroRange.GetUpperBound());
      break;
    }
  }
  // A feature with no range, or with 0..0 alone, is thus left unrestricted instead of having no
  // permitted value. The test looks at the whole vector, so entries put in before the call also
  // keep this fallback away.
  if (rvoRanges.empty()) rvoRanges.emplace_back(INT32_MIN, INT32_MAX);
}

ListOfValuesSettingsReference ConstraintEngineMkIIHost::GetSupportedValuesReference(
    const SettingIdentifier& kroSetting) {
  return m_roCapabilities.GetSupportedValuesReference(kroSetting, nullptr);
}

void ConstraintEngineMkIIHost::GetDimensionRange(const SettingIdentifier& kroSetting, Dimension& roMinimum,
                                                 Dimension& roMaximum) {
  m_roCapabilities.GetDimensionRange(kroSetting, roMinimum, roMaximum, false);
  const Dimension koZero(0.0, Dimension::UNITS_MMS);
  // Both ends have to match zero before the range is replaced by -1000 to 1000 mm; a range with
  // just one end at zero stays as it was read. Callers therefore do not receive a range that is
  // empty around zero.
  if (Dimension::IsEquivalent(roMinimum, koZero, Dimension::UNITS_MMS, 0, 0.499999) &&
      Dimension::IsEquivalent(roMaximum, koZero, Dimension::UNITS_MMS, 0, 0.499999)) {
    roMinimum = Dimension(-1000.0, Dimension::UNITS_MMS);
    roMaximum = Dimension(1000.0, Dimension::UNITS_MMS);
  }
}

OdqUniquePtr<DeferSettingsNotifications> ConstraintEngineMkIIHost::DeferCurrentSettingsNotifications() {
  return m_roFeatureServices.GetDeferSettingsNotificationsAutoPtr(DM::SETTINGS_CURRENT);
}

void ConstraintEngineMkIIHost::NotifyObservers() { m_roFeatureServices.NotifyObservers(); }

// Hands over an empty value pointer together with the flag, so the flag is all that is being set.
// No notification is sent from here: SetValue, SetSpecified and SetValueList each decide when
// observers hear of it.
void ConstraintEngineMkIIHost::WriteSpecified(const SettingIdentifier& kroSetting, bool fSpecified) {
  m_roFeatureServices.GetCurrentSettingsRef().SetValueHelper(kroSetting, OdqUniquePtr<AttributeValue>(), &fSpecified,
                                                             false, false, nullptr);
}

void ConstraintEngineMkIIHost::SetValue(const SettingIdentifier& kroSetting, const AttributeValue& kroValue,
                                        uint32_t) {
  Settings& roCurrent = m_roFeatureServices.GetCurrentSettingsRef();
  const bool kfUnspecifiedOption = IsUnspecifiedOption(kroValue);
  // An unspecified option cannot be the value of a setting with another syntax, say an integer, so
  // it is turned into clearing the specified flag. For an option setting the later branches
  // decide: marked as specified, it is stored like any other option.
  if (kfUnspecifiedOption && kroSetting.GetSyntax() != AttributeValue::AVTE_OPTION) {
    WriteSpecified(kroSetting, false);
  } else if (!kroValue.IsSpecified()) {
    // A list becomes unspecified by having its values deleted, anything else by having its flag
    // cleared.
    if (IsListOfValues(kroValue))
      roCurrent.DeleteAllValues(kroSetting);
    else
      WriteSpecified(kroSetting, false);
    // The unspecified state reports in two steps.
    NotifyObservers();
  } else if (IsListOfValues(kroValue) && static_cast<const ListOfValues&>(kroValue).GetSize() == 0) {
    // A specified list without items ends up on the same path as an unspecified one: the values
    // are deleted and no empty list is stored.
    roCurrent.DeleteAllValues(kroSetting);
  } else {
    roCurrent.SetValue(kroSetting, kroValue.Clone());
  }
  NotifyObservers();
}

void ConstraintEngineMkIIHost::SetSpecified(const SettingIdentifier& kroSetting, bool fSpecified, uint32_t,
                                            bool fNotify) {
  WriteSpecified(kroSetting, fSpecified);
  // Passing false lets a caller such as RemoveFeature carry on with further changes before
  // observers are told.
  if (fNotify) NotifyObservers();
}

void ConstraintEngineMkIIHost::SetValueList(const SettingIdentifier& kroSetting, const std::vector<ValueId>& krvValues,
                                            bool fReplace, uint32_t) {
  // Just a replacing call with this single value clears the flag. The same value in a merge, or
  // beside a second value, is passed on as an ordinary option. The size is tested first, so
  // front() is not read on an empty vector.
  if (fReplace && krvValues.size() == 1 && krvValues.front().GetValueEnum() == DM::VAL_UNSPECIFIED) {
    WriteSpecified(kroSetting, false);
  } else {
    std::vector<OdqUniquePtr<AttributeValue>> vapoValues;
    vapoValues.reserve(krvValues.size());
    for (const ValueId& kroValue : krvValues) vapoValues.emplace_back(new OptionValue(kroValue));
    const bool kfSpecified = true;
    // The merge argument is the reverse of fReplace: replacing the list passes false, adding to it
    // passes true. The flag marks the list as specified within the same call.
    m_roFeatureServices.GetCurrentSettingsRef().SetOrMergeListOfValuesHelper(kroSetting, vapoValues, !fReplace,
                                                                           &kfSpecified);
  }
  NotifyObservers();
}

OdqSharedPtr<FeatureInfo> ConstraintEngineMkIIHost::GetLinkedPageLevelFeatureInfo(const SettingIdentifier& kroSetting) {
  const size_t kcComponents = kroSetting.GetNumberOfComponents();
  // The job-level counterpart is found by cutting parents off the front of the path, and a path of
  // one component has no parent to cut.
  if (kcComponents < 2) return OdqSharedPtr<FeatureInfo>();
  const DM::tagFeatureEnum keFirst = kroSetting.GetFeatIndexPairs().front().first;
  // One parent goes for a page-level context or a temporary UI collection. Under FEAT_PAD_PRINTING
  // two go, unless the path has just two components: four components leave two, three leave one,
  // and two also leave one, so the leaf survives. Any other first feature has no linked setting
  // and gives an empty pointer.
  size_t cParentsToRemove = 0;
  if (IsPageLevelContext(keFirst) || keFirst == DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL ||
      keFirst == DM::FEAT_UI_PAGE_INSERT_TEMP_COL)
    cParentsToRemove = 1;
  else if (keFirst == DM::FEAT_PAD_PRINTING)
    cParentsToRemove = kcComponents <= 2 ? 1 : 2;
  else
    return OdqSharedPtr<FeatureInfo>();
  SettingIdentifier oJobLevel(kroSetting);
  for (size_t i = 0; i < cParentsToRemove; ++i) {
    OdqUniquePtr<SettingIdentifier> apoShorter = oJobLevel.GetCopyWithoutFirstParentSettingId();
    // The test comes before the move, since a path that cannot be shortened further yields no copy
    // to move from.
    if (!apoShorter) return OdqSharedPtr<FeatureInfo>();
    oJobLevel = std::move(*apoShorter);
  }
  // The shortened path may name something the job level does not support; that gives an empty
  // pointer, so callers must test the result.
  if (!IsSupported(oJobLevel)) return OdqSharedPtr<FeatureInfo>();
  return GetFeatureInfo(oJobLevel, true);
}

void ConstraintEngineMkIIHost::ReportFeatureChange(SettingIdentifier&& rroSetting, const FeatureChangeId& kroChange) {
  // A changed value is announced on the current settings, every other kind of change on the
  // capabilities. An observer of, say, a supported change has to register for the capabilities
  // instance to hear it.
  const DM::SettingsEnum keInstance = kroChange.GetFeatureChangeEnum() == DM::FEAT_CHANGE_VALUE_CHANGED
                                          ? DM::SETTINGS_CURRENT
                                          : DM::SETTINGS_CAPABILITIES;
  m_roFeatureChangeObserverManager.AddNotification(SettingsInstanceId(keInstance), std::move(rroSetting), kroChange);
}

void ConstraintEngineMkIIHost::ReportFeatureChange(const SettingIdentifier& kroSetting,
                                                   const FeatureChangeId& kroChange) {
  // The explicit copy selects the overload that takes an rvalue. Passing kroSetting itself would
  // call this same overload again without end.
  ReportFeatureChange(SettingIdentifier(kroSetting), kroChange);
}

void ConstraintEngineMkIIHost::RemoveListOfRangesCapability(const SettingIdentifier& kroSetting,
                                                            const VecIntegerRangeType& krvRanges) {
  std::vector<RangeOfInteger> vRanges;
  vRanges.reserve(krvRanges.size());
  for (const auto& kroRange : krvRanges) vRanges.emplace_back(kroRange.first, kroRange.second);
  m_roCapabilities.RemoveListOfRangesCapability(kroSetting, vRanges);
}

void ConstraintEngineMkIIHost::RemoveOptionsCapability(const SettingIdentifier& kroSetting,
                                                       const std::vector<ValueId>& krvValues) {
  m_roCapabilities.RemoveOptionsCapability(kroSetting, krvValues);
}

void ConstraintEngineMkIIHost::RemoveFeature(const SettingIdentifier& kroSetting) {
  // The flag is cleared while the feature still has its capability, so no specified value stays
  // behind for a removed feature. The last argument holds the notification back, and this method
  // sends none of its own.
  if (IsSpecified(kroSetting)) SetSpecified(kroSetting, false, 0, false);
  m_roCapabilities.RemoveFeatureCapability(kroSetting);
}

void ConstraintEngineMkIIHost::MakeFeatureRequiredInParent(const SettingIdentifier& kroSetting) {
  // The job has no parent that could require it.
  if (kroSetting.IsFeatJob()) return;
  // The requirement is recorded on the parent and names the leaf feature alone: for media under
  // cover front, cover front is what receives the required feature media.
  m_roCapabilities.AddRequiredFeatureCapability(kroSetting.GetContextCopy(), FeatureId(kroSetting.GetLeafFeatureEnum()),
                                                true);
  NotifyObservers();
}

void ConstraintEngineMkIIHost::AddDimensionRangeCapability(const SettingIdentifier& kroSetting,
                                                           const RangeOfDimension& kroRange) {
  m_roCapabilities.AddDimensionRangeCapability(kroSetting, kroRange.GetLowerBound(), kroRange.GetUpperBound());
}

void ConstraintEngineMkIIHost::AddIntegerRangeCapability(const SettingIdentifier& kroSetting,
                                                         const RangeOfInteger& kroRange) {
  m_roCapabilities.AddIntegerRangeCapability(kroSetting, kroRange.GetLowerBound(), kroRange.GetUpperBound());
}

void ConstraintEngineMkIIHost::SetSupportedIntegerRange(const SettingIdentifier& kroSetting, int32_t iLow,
                                                        int32_t iHigh) {
  // Ends in the same capability call as AddIntegerRangeCapability, with the bounds passed on in
  // the order given.
  m_roCapabilities.AddIntegerRangeCapability(kroSetting, iLow, iHigh);
}

void ConstraintEngineMkIIHost::AddGlobalFeaturePriorities(ConstraintEngineMkII& roEngine) {
  std::vector<SettingIdentifier> vList;
  BuildGlobalFeaturePriorityList(vList);
  ContextSet oCollection;
  // The entries are moved out, so after the loop the collection alone holds usable identifiers and
  // vList must not be read again.
  for (SettingIdentifier& roEntry : vList) oCollection.Add(std::move(roEntry));
  roEngine.AddGlobalFeaturePriorityCollection(oCollection);
}

SettingIdentifier ConstraintEngineMkIIHost::ResolveRelatedSetting(const SettingIdentifier& kroSetting,
                                                                  const SettingIdentifier& kroRelated, bool& rfMoved) {
  rfMoved = false;
  // The levels behind the last FEAT_ANY are the relative part that is to be placed under a
  // context. FEAT_ANY followed by media gives media, and a path without FEAT_ANY gives all of
  // itself. A path ending in FEAT_ANY gives nothing, and the candidate below is then the context
  // itself.
  const SettingIdentifier::FeatIndexPairVector kvLevels =
      LevelsBelow(kroRelated, [](DM::tagFeatureEnum e) { return e == DM::FEAT_ANY; });
  if (!kvLevels.empty() && kvLevels.front().first == DM::FEAT_JOB) {
    // An absolute setting stays as it is.
    int iRelatedType = -1;
    // GetContextFeatureEnum leaves its flag alone for a context of neither kind, so -1 stands for
    // unknown. The setting counts as moved just when the related one is at job level, 0, and the
    // starting one is page-level, 1.
    int iSettingType = -1;
    GetContextFeatureEnum(kroRelated, iRelatedType);
    GetContextFeatureEnum(kroSetting, iSettingType);
    rfMoved = iRelatedType == 0 && iSettingType == 1;
    return kroRelated;
  }
  // The nearest context is tried first. For duplex under cover front and a relative media, media
  // under cover front is the first candidate; if that is unsupported, rfMoved turns true and media
  // at job level is tried next. The first supported candidate is the answer.
  for (const SettingIdentifier& koAncestor : AncestorsOf(kroSetting)) {
    if (!QualifiesAsContext(kroSetting, koAncestor)) continue;
    SettingIdentifier oCandidate = WithLevels(koAncestor, kvLevels);
    if (!IsSupported(oCandidate)) {
      rfMoved = true;
      continue;
    }
    return oCandidate;
  }
  // No context supports the setting, and the answer is a default identifier. rfMoved may be true
  // by now, so it does not show that something was found.
  return SettingIdentifier();
}

bool ConstraintEngineMkIIHost::IsRequiredUsingFlag(const SettingIdentifier& kroSetting, bool fFlag) {
  return m_roCapabilities.IsRequired(kroSetting, fFlag);
}

bool ConstraintEngineMkIIHost::IsReadOnlyUsingFlag(const SettingIdentifier& kroSetting, bool fFlag) {
  return m_roCapabilities.IsReadOnly(kroSetting, fFlag);
}

bool ConstraintEngineMkIIHost::IsImmutableSetting(const SettingIdentifier& kroSetting) {
  return IsImmutable(kroSetting);
}

OdqUniquePtr<SettingIdentifier> ConstraintEngineMkIIHost::GetContextFeature(const SettingIdentifier& kroSetting) const {
  // The job is its own context. Without this test the empty ancestor list of the job level would
  // lead straight to the unreachable report below.
  if (kroSetting.IsFeatJob() || kroSetting.GetLeafFeatureEnum() == DM::FEAT_JOB)
    return OdqUniquePtr<SettingIdentifier>(new SettingIdentifier(kroSetting));
  for (SettingIdentifier& roAncestor : AncestorsOf(kroSetting)) {
    // The list runs from the nearest ancestor to the job, so a page-level context wins over the
    // job level behind it. Moving the entry out is allowed because the list is a temporary of this
    // loop.
    if (QualifiesAsContext(kroSetting, roAncestor))
      return OdqUniquePtr<SettingIdentifier>(new SettingIdentifier(std::move(roAncestor)));
  }
  // For a feature identifier the job level at the end of the walk qualifies, so only an identifier
  // that is not one gets this far. It receives a default identifier, not an empty pointer, because
  // GetContextFeatureEnum dereferences the result untested.
  X_UNREACHABLE(u"GetContextFeature is given a FeatureIdWithContext that has no valid Page/Job context.");
  return OdqUniquePtr<SettingIdentifier>(new SettingIdentifier());
}

DM::tagFeatureEnum ConstraintEngineMkIIHost::GetContextFeatureEnum(const SettingIdentifier& kroSetting, int& riFlag) {
  const OdqUniquePtr<SettingIdentifier> kapoContext = GetContextFeature(kroSetting);
  const DM::tagFeatureEnum keContext = kapoContext->GetLeafFeatureEnum();
  // riFlag becomes 0 for the job or named-paper editing and 1 for a page-level context. In other
  // cases it keeps its old value, so the caller has to set it before the call.
  if (keContext == DM::FEAT_JOB || keContext == DM::FEAT_NEW_EDIT_NAMED_PAPER_COL)
    riFlag = 0;
  else if (IsPageLevelContext(keContext))
    riFlag = 1;
  return keContext;
}

SettingIdentifier ConstraintEngineMkIIHost::CreateSettingInOtherContext(const SettingIdentifier& kroContext,
                                                                        const SettingIdentifier& kroFeature) {
  // Everything up to the last page-level context is dropped and the rest is put under kroContext:
  // media under cover front, asked for under a page insert, becomes media under that page insert.
  // A path without a page-level context is appended whole.
  return WithLevels(kroContext, LevelsBelow(kroFeature, IsPageLevelContext));
}

void ConstraintEngineMkIIHost::BeginMassSet() { m_roFeatureServices.BeginMassSet(); }

void ConstraintEngineMkIIHost::EndMassSet() { m_roFeatureServices.EndMassSet(); }

namespace {

// The notifications of this private feature serve as a doorbell: the host registers for it at a
// priority in order to be called back at that priority.
SettingIdentifier NotifierSetting() { return SettingIdentifier(DM::FEAT_PRIV_MKII_NOTIFIER); }

// The context each branch of the notification processing runs in.
std::unique_ptr<ExecutionContextBase> ProcessingContext(DWORD dwLine, const CXString& krcsMessage) {
  // The line number comes from the caller, because __LINE__ written here would be the same for
  // every branch. The method name is fixed, also for the helpers that ProcessNotification calls.
  return std::make_unique<BasicExecutionContext>(ECIE_PROCESS_CONSTRAINTS, CXString(__FILE__),
                                                 CXString(u"ConstraintEngineMkIIHost::ProcessNotification"), dwLine,
                                                 false, krcsMessage);
}

// The cast makes the count match the %ld of the messages; variable arguments are not converted to
// fit the format.
LONG CountOf(const NotificationBundle& kroBundle) { return static_cast<LONG>(kroBundle.GetNumberOfNotifications()); }
SettingIdentifier AnyFeatureSetting() { return SettingIdentifier(DM::FEAT_ANY); }

}  // namespace

void ConstraintEngineMkIIHost::RegisterNotifier(unsigned int uiPriority, bool fRegister) {
  // Registration and removal have to name the same instance, feature, change and priority, which
  // is why both are built from the same values here.
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koStateChanged(DM::FEAT_CHANGE_STATE_CHANGED);
  if (fRegister)
    m_roFeatureServices.RegisterObserver(*this, koCurrent, NotifierSetting(), koStateChanged, uiPriority);
  else
    m_roFeatureServices.UnregisterObserver(*this, koCurrent, NotifierSetting(), koStateChanged, uiPriority);
}

// This watch marks the start of a cycle. ProcessNotification turns it off at the first value
// change, and EndCycle turns it on again.
void ConstraintEngineMkIIHost::WatchValueChanges(bool fRegister) {
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  if (fRegister)
    m_roFeatureServices.RegisterObserver(*this, koCurrent, AnyFeatureSetting(), koValueChanged,
                                         DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  else
    m_roFeatureServices.UnregisterObserver(*this, koCurrent, AnyFeatureSetting(), koValueChanged,
                                           DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
}

void ConstraintEngineMkIIHost::RingDoorbell() {
  // Announces a state change although no setting has changed. Callers that want to be reached at a
  // further priority call RegisterNotifier before they ring.
  m_roFeatureChangeObserverManager.AddNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), NotifierSetting(),
                                                   FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED));
}

void ConstraintEngineMkIIHost::SetConstraintEngine(const OdqSharedPtr<ConstraintEngineMkII>& kshpoEngine) {
  // The base class receives the engine before anything is registered, so a notification finds it
  // in place. The read-only priority is the notifier's standing registration and leads to
  // EndCycle; the other priorities are added as they are needed.
  IConstraintEngineMkIIHost::SetConstraintEngine(kshpoEngine);
  RegisterNotifier(DM::OBSERVER_PRIORITY_FEATURE_READ_ONLY, true);
  WatchValueChanges(true);
  for (DM::EventEnum eEvent : {DM::EVENT_SETTINGS_LIST_ITEMS_DELETED, DM::EVENT_SETTINGS_LIST_ITEMS_REORDERED})
    m_roFeatureServices.RegisterObserver(*this, EventId(eEvent), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // Loading the user interface and defaulting everything are heard at both the privileged and the
  // delayed priority, so the cached previous values are cleared at each. An import is covered by
  // its pre event at the first and its post event at the second.
  for (DM::EventEnum eEvent : {DM::EVENT_DRIVER_UI_LOAD, DM::EVENT_DRIVER_UI_DEFAULT_ALL, DM::EVENT_PRE_IMPORT_Jtkf})
    m_roFeatureServices.RegisterObserver(*this, EventId(eEvent), DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
  for (DM::EventEnum eEvent : {DM::EVENT_DRIVER_UI_LOAD, DM::EVENT_DRIVER_UI_DEFAULT_ALL, DM::EVENT_POST_IMPORT_Jtkf})
    m_roFeatureServices.RegisterObserver(*this, EventId(eEvent), DM::OBSERVER_PRIORITY_EVENT_DELAYED);
}

void ConstraintEngineMkIIHost::RegisterFeatureInfo(const FeatureInfo& kroFeatureInfo) {
  const SettingIdentifier& kroSetting = kroFeatureInfo.GetSettingIdentifier();
  // Items after the first follow the first item's feature information.
  for (const SettingIdentifier::FeatIndexPair& kroLevel : kroSetting.GetFeatIndexPairs())
    if (kroLevel.second > 0) return;
  const unsigned int kuiPriority = DM::OBSERVER_PRIORITY_MKII_FEATUREINFO_CACHE_DIRTY;
  if (kroSetting.ContainsListOfValuesOfListOfAttributes()) {
    // One registration for every item of every enclosing list, in any instance.
    OdqUniquePtr<ListOfValuesItemId> apoLeafItem;
    // The leaf's item identifier is taken off before the wildcards are set and put back
    // afterwards, so the enclosing lists match any item while the leaf keeps its own. The parents
    // are given item identifiers first, so that each has one to turn into a wildcard.
    SettingIdentifier oWatched = kroSetting.GetWithoutLeafListOfValuesItemId(apoLeafItem);
    oWatched.EnsureParentListOfValuesHaveItemIds();
    oWatched = oWatched.GetCopyWithWildcardedListOfValueItemIds();
    if (apoLeafItem) oWatched.PushListOfValuesItemId(*apoLeafItem);
    // This registration hears each instance and each kind of change; ProcessFeatureInfoChanges
    // drops those that do not concern the cache.
    m_roFeatureServices.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), std::move(oWatched),
                                         FeatureChangeId(DM::FEAT_CHANGE_ANY), kuiPriority);
    return;
  }
  // Outside such lists the wanted changes are named one by one: one registration for the current
  // value and seven for the capabilities, eight in all. The cached capability states are not
  // cleared for a kind of change that is left out.
  m_roFeatureServices.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), kroSetting,
                                       FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), kuiPriority);
  const SettingsInstanceId koCapabilities(DM::SETTINGS_CAPABILITIES);
  for (DM::FeatureChangeEnum eChange :
       {DM::FEAT_CHANGE_VALUE_CHANGED, DM::FEAT_CHANGE_SUPPORTED_CHANGED, DM::FEAT_CHANGE_REQUIRED_CHANGED,
        DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED,
        DM::FEAT_CHANGE_REQUIRED_FEATURES_CHANGED, DM::FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED})
    m_roFeatureServices.RegisterObserver(*this, koCapabilities, kroSetting, FeatureChangeId(eChange), kuiPriority);
}

void ConstraintEngineMkIIHost::ScheduleRunAtPriority(DM::ObserverPriorityEnum ePriority, bool fFirstTime) {
  // fFirstTime is the caller's word that this priority has no registration yet. Registering comes
  // before ringing, so that the ring finds the host at the new priority.
  if (fFirstTime) RegisterNotifier(ePriority, true);
  RingDoorbell();
}

void ConstraintEngineMkIIHost::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  // The priority tells which registration fired, and with it the kind of object to expect: events
  // for the event priorities, bundles for the rest. This branch does not look at the notification
  // at all.
  if (uiPriority == DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION) {
    const ExecutionContextLifetime koContext(
        ProcessingContext(__LINE__, CXString(u"OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION")));
    // The first value change of a cycle: the rest arrive per feature.
    WatchValueChanges(false);
    // Meant for a single ring, as the branch for this priority removes the registration again. It
    // has to be in place before the doorbell, or the step that completes the user's changes would
    // not be reached.
    RegisterNotifier(DM::OBSERVER_PRIORITY_CONSTRAINTS_USER_INTENDED_CHANGES_COMPLETE, true);
    RingDoorbell();
    return;
  }
  // Relies on the event priorities forming one range from privileged to delayed, with the default
  // one used for list events inside it. An event priority outside the range would fall through to
  // the bundle cast.
  if (uiPriority >= DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED && uiPriority <= DM::OBSERVER_PRIORITY_EVENT_DELAYED) {
    const auto* poEventNotification = dynamic_cast<const EventNotification*>(&kroNotification);
    X_VERIFY(poEventNotification);
    if (poEventNotification == nullptr) return;
    const DM::EventEnum keEvent = poEventNotification->GetEventId().GetEventEnum();
    if (keEvent == DM::EVENT_SETTINGS_LIST_ITEMS_DELETED || keEvent == DM::EVENT_SETTINGS_LIST_ITEMS_REORDERED) {
      const auto* poEventWithFeatureNotification = dynamic_cast<const EventWithFeatureNotification*>(poEventNotification);
      X_VERIFY(poEventWithFeatureNotification);
      if (poEventWithFeatureNotification != nullptr) ProcessListEvent(*poEventWithFeatureNotification);
      return;
    }
    if (keEvent != DM::EVENT_DRIVER_UI_DEFAULT_ALL && keEvent != DM::EVENT_DRIVER_UI_LOAD &&
        keEvent != DM::EVENT_PRE_IMPORT_Jtkf && keEvent != DM::EVENT_POST_IMPORT_Jtkf) {
      X_UNREACHABLE(u"");
      return;
    }
    const ExecutionContextLifetime koContext(ProcessingContext(__LINE__, CXString(u"ClearAllCachedPreviousValues")));
    ClearAllCachedPreviousValues();
    return;
  }
  const auto* pNotificationBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  X_VERIFY(pNotificationBundle);
  if (pNotificationBundle == nullptr) return;
  if (uiPriority == DM::OBSERVER_PRIORITY_MKII_FEATUREINFO_CACHE_DIRTY) {
    ProcessFeatureInfoChanges(*pNotificationBundle);
  } else if (uiPriority == DM::OBSERVER_PRIORITY_CONSTRAINTS_USER_INTENDED_CHANGES_COMPLETE) {
    const ExecutionContextLifetime koContext(ProcessingContext(
        __LINE__, CXString::FormatString(
                      u"OBSERVER_PRIORITY_CONSTRAINTS_USER_INTENDED_CHANGES_COMPLETE: %ld notifications to process",
                      CountOf(*pNotificationBundle))));
    // Removing the registration keeps this step to once per cycle; the first value change of the
    // next cycle adds it again. Previous values are recorded from here on, until EndCycle suspends
    // the recording.
    RegisterNotifier(DM::OBSERVER_PRIORITY_CONSTRAINTS_USER_INTENDED_CHANGES_COMPLETE, false);
    SetPreviousValueRecordingSuspended(false);
  } else {
    // What remains is the read-only priority or one that ScheduleRunAtPriority registered.
    ProcessNotifierRings(*pNotificationBundle, uiPriority);
  }
}

void ConstraintEngineMkIIHost::ProcessFeatureInfoChanges(const NotificationBundle& kroBundle) {
  const ExecutionContextLifetime koContext(ProcessingContext(
      __LINE__, CXString::FormatString(u"OBSERVER_PRIORITY_MKII_FEATUREINFO_CACHE_DIRTY: %ld notifications to process",
                                       CountOf(kroBundle))));
  // The set folds repeats, so a setting with five changed capabilities has its feature information
  // cleared once. Changes in the current settings keep their order and their repeats.
  std::set<SettingIdentifier> setCapabilityChanges;
  std::vector<SettingIdentifier> vCurrentChanges;
  NotificationBundleIterator it = kroBundle.GetIterator();
  while (it.MoreNotifications()) {
    const auto* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpoChange == nullptr) continue;
    const DM::SettingsEnum keInstance = kpoChange->GetSettingsInstanceId().GetSettingsEnum();
    const DM::FeatureChangeEnum keChange = kpoChange->GetFeatureChangeId().GetFeatureChangeEnum();
    // Needed because the registrations for lists hear any instance and any change: what matches
    // neither test is dropped. The range test relies on the enumerators from the supported change
    // to the user-definable features change forming one run.
    if (keInstance == DM::SETTINGS_CURRENT) {
      vCurrentChanges.push_back(kpoChange->GetSettingIdWithContext());
    } else if (keInstance == DM::SETTINGS_CAPABILITIES &&
               (keChange == DM::FEAT_CHANGE_VALUE_CHANGED ||
                (keChange >= DM::FEAT_CHANGE_SUPPORTED_CHANGED &&
                 keChange <= DM::FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED))) {
      setCapabilityChanges.insert(kpoChange->GetSettingIdWithContext());
    }
  }
  for (const SettingIdentifier& kroSetting : setCapabilityChanges) {
    // A setting without feature information has no cache to clear. The capability states are
    // cleared ahead of the pass over the current settings, so that pass does not start from
    // outdated ones.
    const OdqSharedPtr<FeatureInfo> kshpoFeatureInfo = GetFeatureInfo(kroSetting, false);
    if (!kshpoFeatureInfo) continue;
    kshpoFeatureInfo->ClearCapabilityStates();
    RegisterFeatureInfoObservers(kshpoFeatureInfo);
  }
  if (!vCurrentChanges.empty()) {
    // The pointers are taken only now that vCurrentChanges has stopped growing, since a further
    // push_back could move its elements and leave them dangling.
    std::vector<const SettingIdentifier*> vpoChanges;
    vpoChanges.reserve(vCurrentChanges.size());
    for (const SettingIdentifier& kroSetting : vCurrentChanges) vpoChanges.push_back(&kroSetting);
    const ExecutionContextLifetime koInner(ProcessingContext(
        __LINE__, CXString(u"OBSERVER_PRIORITY_MKII_FEATUREINFO_CACHE_DIRTY - ProcessChangesInCurrentSettings")));
    ProcessChangesInCurrentSettings(vpoChanges);
  }
  // Rings even when no change was kept, so the priorities that are registered for the notifier get
  // their turn after the refresh.
  RingDoorbell();
}

void ConstraintEngineMkIIHost::ProcessListEvent(const EventWithFeatureNotification& kroEvent) {
  // The settings store always sends the items along.
  if (kroEvent.GetParam() == nullptr) return;
  // Every instance announces its reorders; the engine's feature
  // informations follow the current settings alone.
  if (kroEvent.GetSettingsEnum() != DM::SETTINGS_CURRENT) return;
  // ProcessNotification lets just the two list events in, so whatever is not a deletion is taken
  // as a reordering. The event is also the sole key to the untyped parameter: item identifiers for
  // a deletion, reorder entries otherwise. A third event would need its own case here.
  const bool kfDeleted = kroEvent.GetEventId().GetEventEnum() == DM::EVENT_SETTINGS_LIST_ITEMS_DELETED;
  const SettingIdentifier& kroList = kroEvent.GetFeatureIdWithContext();
  const ExecutionContextLifetime koContext(ProcessingContext(
      __LINE__, CXString::FormatString(kfDeleted ? u"EVENT_SETTINGS_LIST_ITEMS_DELETED: %s"
                                                 : u"EVENT_SETTINGS_LIST_ITEMS_REORDERED: %s",
                                       kroList.GetDumpDisplayString().GetLpcwstr())));
  if (kfDeleted)
    ItemsDeletedFromList(kroList, *static_cast<const std::vector<ListOfValuesItemId>*>(kroEvent.GetParam()));
  else
    ItemsReorderedInList(kroList, *static_cast<const std::vector<ReorderEntry>*>(kroEvent.GetParam()));
}

void ConstraintEngineMkIIHost::ProcessNotifierRings(const NotificationBundle& kroBundle, unsigned int uiPriority) {
  const ExecutionContextLifetime koContext(ProcessingContext(
      __LINE__, CXString::FormatString(u"default: %ld notifications to process", CountOf(kroBundle))));
  NotificationBundleIterator it = kroBundle.GetIterator();
  while (it.MoreNotifications()) {
    const auto* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    // Anything that is not a ring of the notifier is passed over. Each ring left in the bundle
    // starts its own run, so two rings mean two.
    if (kpoChange == nullptr || kpoChange->GetSettingIdWithContext().IsFeatJob() ||
        kpoChange->GetSettingIdWithContext().GetLeafFeatureEnum() != DM::FEAT_PRIV_MKII_NOTIFIER)
      continue;
    // The cast restores the type the priority had when ScheduleRunAtPriority registered it.
    if (uiPriority == DM::OBSERVER_PRIORITY_FEATURE_READ_ONLY)
      EndCycle();
    else
      RunConstraintsAtPriority(static_cast<DM::ObserverPriorityEnum>(uiPriority));
  }
}

void ConstraintEngineMkIIHost::EndCycle() {
  // Without an engine only the counters are skipped; the rest of the clean-up still takes place.
  if (const OdqSharedPtr<ConstraintEngineMkII>& kshpoEngine = GetConstraintEngine()) kshpoEngine->ResetConstraintRunCounters();
  // Wipes the marks of the finished cycle, so that the next one does not take an old change for a
  // new one.
  for (const auto& kroEntry : GetFeatureInfoMap()) {
    FeatureInfo& roFeatureInfo = *kroEntry.second;
    roFeatureInfo.ClearValueChanged();
    roFeatureInfo.SetFeatureChangePriority(3);
  }
  // Ends the recording that began when the user's changes were complete, so the user's next
  // changes are not recorded.
  SetPreviousValueRecordingSuspended(true);
  // Comes last, after the resets: from here on a value change opens a new cycle. Without it the
  // host would not notice the next one, because the watch was turned off when this cycle began.
  WatchValueChanges(true);
}
