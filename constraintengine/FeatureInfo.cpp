/*
 * Keeps what the constraint engine knows about one setting: answers and values fetched from the
 * host on first use, its priorities, and the constraints that act on it. CreateFeatureInfo picks
 * the derived class from the setting's syntax, and the shared logic here serves them all. A
 * changed value enters through OnCurrentValueChanged, which clears the cached value and makes
 * dependent constraints judge their targets again. Constraints file themselves in sets, each real
 * change is reported to the host, and the state methods turn those sets into flags and texts for
 * the user interface. Without an engine or host, questions are answered no and writes and reports
 * do nothing.
 */
#include "FeatureInfo.h"

#include <algorithm>

#include "AttributeValue.h"
#include "BooleanFeatureInfo.h"
#include "BytesFeatureInfo.h"
#include "ConditionOptions.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "ContextFeatureInfo.h"
#include "DateTimeFeatureInfo.h"
#include "DimensionFeatureInfo.h"
#include "FeatureChangeId.h"
#include "FeatureId.h"
#include "IConditionMkII.h"
#include "IConstraintEngineMkIIHost.h"
#include "IConstraintMsgGenerator.h"
#include "IConstraintMsgRequest.h"
#include "IntegerFeatureInfo.h"
#include "InterpretedState.h"
#include "ListOfValuesItemId.h"
#include "ListValue.h"
#include "MultiOptionFeatureInfo.h"
#include "OptionFeatureInfo.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "StringFeatureInfo.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Default restrictions do not count here, although the two state methods treat both types alike.
bool IsRestrictionType(const ConstraintMkIIOptions& kroOptions) {
  return kroOptions.GetConstraintType() == DM::CT_INTERATTRIBUTE_RESTRICTION;
}

}  // namespace

// The marker comes in two forms: an option value that is not specified, and one that holds the
// value id VAL_UNSPECIFIED. The id type is tested before the static cast, which would otherwise
// read another kind of id as a value id.
bool FeatureInfo::IsUnspecifiedOptionValue(const AttributeValue* kpoValue) {
  if (kpoValue == nullptr || kpoValue->GetAttributeValueType() != AttributeValue::AVTE_OPTION) return false;
  const auto* kpoOption = static_cast<const OptionValue*>(kpoValue);
  if (!kpoOption->IsSpecified()) return true;
  return kpoOption->GetValue().GetAttributeIdType() == AttributeId::AIDTE_VALUE &&
         kpoOption->GetValueIdValueStaticCast().GetValueEnum() == DM::VAL_UNSPECIFIED;
}

// The caller owns the result and must expect null, which is returned after a report for a syntax
// no class handles.
OdqSharedPtr<FeatureInfo> FeatureInfo::CreateFeatureInfo(const SettingIdentifier& kroSetting,
                                                         IConstraintsIntegratorMkII* poEngine) {
  AttributeValue::AttributeValueEnum eSyntax = kroSetting.GetLeafSettingUniqueSyntax();
  // A list is represented by the class of its elements: a list of integers gets an
  // IntegerFeatureInfo, the same as a single integer. Options are the exception, because a list of
  // them has a class of its own.
  if (eSyntax == AttributeValue::AVTE_LISTOFVALUES) {
    const AttributeValue::AttributeValueEnum eElement = kroSetting.GetFeatureIdByRef().GetSyntax();
    switch (eElement) {
      case AttributeValue::AVTE_LISTOFVALUES:
        X_ASSERT(false,
                 u"An AVTE_LISTOFVALUES has been encountered inside another AVTE_LISTOFVALUES type and "
                 u"FeatureInfo::CreateFeatureInfo() doesn't know how to deal with it. Please contact Dorrin.");
        return OdqSharedPtr<FeatureInfo>();
      case AttributeValue::AVTE_OPTION:
        return OdqSharedPtr<FeatureInfo>(new MultiOptionFeatureInfo(kroSetting, poEngine));
      case AttributeValue::AVTE_INTEGER:
      case AttributeValue::AVTE_RANGEOFINTEGER:
      case AttributeValue::AVTE_DIMENSION:
      case AttributeValue::AVTE_RANGEOFDIMENSION:
      case AttributeValue::AVTE_STRING:
      case AttributeValue::AVTE_BOOLEAN:
      case AttributeValue::AVTE_LISTOFATTRIBUTES:
      case AttributeValue::AVTE_BYTES:
      case AttributeValue::AVTE_DATETIME:
        // From here on the setting is treated as one of its elements, and the second switch picks
        // the class.
        eSyntax = eElement;
        break;
      default:
        X_ASSERT(false,
                 u"An unknown AttributeValue has been encountered inside another AVTE_LISTOFVALUES type and "
                 u"FeatureInfo::CreateFeatureInfo() doesn't know how to deal with it. Please contact Dorrin. - %u",
                 static_cast<DWORD>(eElement));
        return OdqSharedPtr<FeatureInfo>();
    }
  }
  switch (eSyntax) {
    case AttributeValue::AVTE_LISTOFATTRIBUTES:
      return OdqSharedPtr<FeatureInfo>(new ContextFeatureInfo(kroSetting, poEngine));
    case AttributeValue::AVTE_OPTION:
      return OdqSharedPtr<FeatureInfo>(new OptionFeatureInfo(kroSetting, poEngine));
    // A range shares the class of its plain kind, here and for dimensions below.
    case AttributeValue::AVTE_INTEGER:
    case AttributeValue::AVTE_RANGEOFINTEGER:
      return OdqSharedPtr<FeatureInfo>(new IntegerFeatureInfo(kroSetting, poEngine));
    case AttributeValue::AVTE_STRING:
      return OdqSharedPtr<FeatureInfo>(new StringFeatureInfo(kroSetting, poEngine));
    case AttributeValue::AVTE_BOOLEAN:
      return OdqSharedPtr<FeatureInfo>(new BooleanFeatureInfo(kroSetting, poEngine));
    case AttributeValue::AVTE_BYTES:
      return OdqSharedPtr<FeatureInfo>(new BytesFeatureInfo(kroSetting, poEngine));
    case AttributeValue::AVTE_DATETIME:
      return OdqSharedPtr<FeatureInfo>(new DateTimeFeatureInfo(kroSetting, poEngine));
    case AttributeValue::AVTE_DIMENSION:
    case AttributeValue::AVTE_RANGEOFDIMENSION:
      return OdqSharedPtr<FeatureInfo>(new DimensionFeatureInfo(kroSetting, poEngine));
    default:
      X_ASSERT(false,
               u"An AttributeValue type has been encountered that FeatureInfo::CreateFeatureInfo() didn't know how to "
               u"deal with. Please contact Dorrin.- %u",
               static_cast<DWORD>(eSyntax));
      return OdqSharedPtr<FeatureInfo>();
  }
}

// Each tri-state starts as not asked, so creating an object costs no capability questions; the
// host answers them when they are first needed.
FeatureInfo::FeatureInfo(DerivedClassEnum eDerivedClass, const SettingIdentifier& kroSetting,
                         IConstraintsIntegratorMkII* poEngine)
    : m_eDerivedClass(eDerivedClass),
      m_oSetting(kroSetting),
      m_poEngine(poEngine),
      m_eApplicable(TRI_STATE_NOT_ASKED),
      m_eSupported(TRI_STATE_NOT_ASKED),
      m_eRequired(TRI_STATE_NOT_ASKED),
      m_eUserDefinedValues(TRI_STATE_NOT_ASKED),
      m_eImmutable(TRI_STATE_NOT_ASKED),
      m_eStateOnly(TRI_STATE_NOT_ASKED),
      m_eCurrentValueState(TRI_STATE_NOT_ASKED),
      m_eSpecificItem(TRI_STATE_NOT_ASKED),
      m_fValueChanged(false),
      m_eZeroedItemsState(TRI_STATE_NOT_ASKED),
      m_fRunning(false) {
  // The linked information is fetched at once, not on demand. It stays null without a host or a
  // link, and conditions are then judged on this setting's own value.
  if (IConstraintEngineMkIIHost* poHost = GetHost()) m_shpoJobLevelFeatureInfo = poHost->GetLinkedPageLevelFeatureInfo(m_oSetting);
}

FeatureInfo::~FeatureInfo() = default;

// The interface pointer must really point to a ConstraintEngineMkII, as the cast is unchecked;
// null stays null.
ConstraintEngineMkII* FeatureInfo::GetEngine() const { return static_cast<ConstraintEngineMkII*>(m_poEngine); }

// Null while there is no engine or the engine has no host, so callers test the result before use.
IConstraintEngineMkIIHost* FeatureInfo::GetHost() const {
  ConstraintEngineMkII* poEngine = GetEngine();
  return poEngine != nullptr ? poEngine->GetMkIIHost() : nullptr;
}

void FeatureInfo::ReportChange(DM::FeatureChangeEnum eChange) {
  if (IConstraintEngineMkIIHost* poHost = GetHost()) poHost->ReportFeatureChange(m_oSetting, FeatureChangeId(eChange));
}

// The answer of this object, else of the item-0 object, else asked of the
// host about the item-0 object's setting and stored there.
template <class Ask>
bool FeatureInfo::AskCached(TriStateEnum FeatureInfo::*peState, Ask fnAsk) {
  // An item object that was answered by its item-0 object keeps its own state at not asked.
  // Resetting the item-0 object is therefore what makes its items ask the host again.
  if (this->*peState != TRI_STATE_NOT_ASKED) return this->*peState == TRI_STATE_YES;
  FeatureInfo* poAnswering = GetZeroedItemsFeatureInfo();
  if (poAnswering->*peState != TRI_STATE_NOT_ASKED) return poAnswering->*peState == TRI_STATE_YES;
  // The question gets the answering object, not this one, so the host is asked about the setting
  // with zeroed item indices and one answer serves all items of the list.
  const bool fAnswer = fnAsk(*poAnswering);
  poAnswering->*peState = fAnswer ? TRI_STATE_YES : TRI_STATE_NO;
  return fAnswer;
}

namespace {

// One question of the host about the answering object's setting.
template <bool (IConstraintEngineMkIIHost::*pfnQuestion)(const SettingIdentifier&)>
bool AskHost(IConstraintEngineMkIIHost* poHost, const SettingIdentifier& kroSetting) {
  // A missing host answers no to each question.
  return poHost != nullptr && (poHost->*pfnQuestion)(kroSetting);
}

}  // namespace

// Both answers must be yes and are stored as one; availability is asked only of an applicable
// setting.
bool FeatureInfo::IsFeatureApplicable() {
  return AskCached(&FeatureInfo::m_eApplicable, [](FeatureInfo& ro) {
    return AskHost<&IConstraintEngineMkIIHost::IsApplicable>(ro.GetHost(), ro.m_oSetting) &&
           AskHost<&IConstraintEngineMkIIHost::IsSettingAvailable>(ro.GetHost(), ro.m_oSetting);
  });
}

bool FeatureInfo::IsFeatureSupported() {
  return AskCached(&FeatureInfo::m_eSupported, [](FeatureInfo& ro) {
    return AskHost<&IConstraintEngineMkIIHost::IsSupported>(ro.GetHost(), ro.m_oSetting);
  });
}

bool FeatureInfo::IsFeatureRequired() {
  return AskCached(&FeatureInfo::m_eRequired, [](FeatureInfo& ro) {
    return AskHost<&IConstraintEngineMkIIHost::IsRequired>(ro.GetHost(), ro.m_oSetting);
  });
}

bool FeatureInfo::AreUserDefinedValuesSupported() {
  return AskCached(&FeatureInfo::m_eUserDefinedValues, [](FeatureInfo& ro) {
    return AskHost<&IConstraintEngineMkIIHost::AreUserDefinedValuesSupported>(ro.GetHost(), ro.m_oSetting);
  });
}

bool FeatureInfo::IsFeatureImmutable() {
  // A state-only feature holds no value, so the engine never sees it fixed.
  return AskCached(&FeatureInfo::m_eImmutable, [](FeatureInfo& ro) {
    // The state-only question is put only for settings the host calls immutable, and it is cached
    // separately.
    if (!AskHost<&IConstraintEngineMkIIHost::IsImmutable>(ro.GetHost(), ro.m_oSetting)) return false;
    return !ro.AskCached(&FeatureInfo::m_eStateOnly, [](FeatureInfo& roInner) {
      return AskHost<&IConstraintEngineMkIIHost::IsFeatureStateOnly>(roInner.GetHost(), roInner.m_oSetting);
    });
  });
}

// The value is asked for this very setting, never for the item-0 object, since list items hold
// different values. A missing value is remembered too, so the host is asked once until the cache
// is cleared.
void FeatureInfo::FetchCurrentValue() {
  if (m_eCurrentValueState != TRI_STATE_NOT_ASKED) return;
  IConstraintEngineMkIIHost* poHost = GetHost();
  m_shpoCurrentValue = poHost != nullptr ? poHost->GetCurrentValue(m_oSetting) : OdqSharedPtr<AttributeValue>();
  const AttributeValue* kpoValue = m_shpoCurrentValue.get();
  bool fHasValue = kpoValue != nullptr && kpoValue->IsSpecified();
  // A specified list without entries counts as no value.
  if (fHasValue && kpoValue->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES && kpoValue->IsList())
    fHasValue = !kpoValue->GetListValue().IsEmpty();
  // The pointer is kept even when the state is no, so GetCurrentValue may return an unspecified
  // value or an empty list. Callers that need a real value ask HasCurrentValue.
  m_eCurrentValueState = fHasValue ? TRI_STATE_YES : TRI_STATE_NO;
}

bool FeatureInfo::HasCurrentValue() {
  FetchCurrentValue();
  return m_eCurrentValueState == TRI_STATE_YES;
}

// May return null, when the host has no value object or there is no host.
OdqSharedPtr<AttributeValue> FeatureInfo::GetCurrentValue() {
  FetchCurrentValue();
  return m_shpoCurrentValue;
}

// The cache is emptied before the constraints are told, so whatever they ask meanwhile reads the
// new value.
void FeatureInfo::ClearCurrentValueCache() {
  m_eCurrentValueState = TRI_STATE_NOT_ASKED;
  m_shpoCurrentValue = OdqSharedPtr<AttributeValue>();
  // Constraints triggered by this setting must judge their targets afresh.
  const std::vector<ConstraintMkII*> vpoConstraints(m_vpoConstraints);
  // The loop runs over a copy, because clearing states calls into other objects and the member
  // vector could change underneath it.
  for (ConstraintMkII* poConstraint : vpoConstraints)
    if (poConstraint->GetTriggerCondition()->DoesFeatureParticipate(m_oSetting))
      poConstraint->GetTargetCondition()->ClearCachedFeatureAndValueStates(poConstraint, true);
}

// Records the value a rollback can return to. Nothing is recorded while the host suspends
// recording or synchronizes.
void FeatureInfo::SetPreviousValue(const OdqSharedPtr<AttributeValue>& kshpoValue) {
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr || poHost->IsPreviousValueRecordingSuspended() || poHost->IsSynchronizationPhase()) return;
  // A missing value never replaces a recorded one, and an equal value leaves the stored object in
  // place.
  if (m_shpoPreviousValue && (!kshpoValue || kshpoValue->IsEqual(*m_shpoPreviousValue))) return;
  m_shpoPreviousValue = kshpoValue;
}

// Fetched on first use and kept. A null answer is not remembered, so the host is asked again next
// time.
const OdqSharedPtr<AttributeValue>& FeatureInfo::GetDefaultValue() {
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (!m_shpoDefaultValue && poHost != nullptr) m_shpoDefaultValue = poHost->GetDefaultValue(m_oSetting);
  return m_shpoDefaultValue;
}

const OdqSharedPtr<AttributeValue>& FeatureInfo::GetSpecificDefaultValue() {
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (!m_shpoSpecifiedDefaultValue && poHost != nullptr)
    m_shpoSpecifiedDefaultValue = poHost->GetSpecificDefaultValue(m_oSetting);
  return m_shpoSpecifiedDefaultValue;
}

void FeatureInfo::ClearPreviousValue() { m_shpoPreviousValue = OdqSharedPtr<AttributeValue>(); }

// True for a list item and for a child of the managed context parent. The answer is derived from
// the setting once and then kept.
bool FeatureInfo::RefersToSpecificItem() {
  if (m_eSpecificItem == TRI_STATE_NOT_ASKED) {
    const bool fSpecific = m_oSetting.GetFeatureIdByRef().GetParentTypeEnum() == DM::E_MANAGED_CONTEXT_PARENT ||
                           m_oSetting.IsLeafAListOfValuesItemId();
    m_eSpecificItem = fSpecific ? TRI_STATE_YES : TRI_STATE_NO;
  }
  return m_eSpecificItem == TRI_STATE_YES;
}

// Finds the object that answers capability questions for a list item: the one for the same path
// with its item indices set to zero. A setting without a non-zero index, or one whose counterpart
// cannot be had, answers for itself.
FeatureInfo* FeatureInfo::GetZeroedItemsFeatureInfo() {
  if (m_eZeroedItemsState == TRI_STATE_NOT_ASKED) {
    // The state is set before the host is called, so a nested call for this object gets this
    // object back instead of recursing.
    m_eZeroedItemsState = TRI_STATE_NO;
    if (m_oSetting.ContainsNonZeroListOfValuesItemId()) {
      IConstraintEngineMkIIHost* poHost = GetHost();
      if (poHost != nullptr)
        m_shpoZeroedItemsFeatureInfo = poHost->GetFeatureInfo(m_oSetting.GetCopyWithZeroedListOfValueItemIds(), true);
      if (m_shpoZeroedItemsFeatureInfo) m_eZeroedItemsState = TRI_STATE_YES;
    }
  }
  return m_eZeroedItemsState == TRI_STATE_YES ? m_shpoZeroedItemsFeatureInfo.get() : this;
}

// The empty setting is the top and has no parent. A lookup that yields null is not remembered and
// is repeated at the next call.
const OdqSharedPtr<FeatureInfo>& FeatureInfo::GetParentFeatureInfo() {
  if (m_shpoParentFeatureInfo || m_oSetting == SettingIdentifier()) return m_shpoParentFeatureInfo;
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return m_shpoParentFeatureInfo;
  // An item's parent is its list, reached by dropping the item index; any other setting's parent
  // is its context.
  if (m_oSetting.IsLeafAListOfValuesItemId()) {
    OdqUniquePtr<ListOfValuesItemId> apoItem;
    m_shpoParentFeatureInfo = poHost->GetFeatureInfo(m_oSetting.GetWithoutLeafListOfValuesItemId(apoItem), true);
  } else {
    m_shpoParentFeatureInfo = poHost->GetFeatureInfo(m_oSetting.GetContextCopy(), true);
  }
  return m_shpoParentFeatureInfo;
}

bool FeatureInfo::IsParentSpecified() {
  // Each level keeps its parent, so the chain stays alive while walked; a
  // rule asks this on every run, so nothing is counted up and down.
  FeatureInfo* poParent = GetParentFeatureInfo().get();
  // Plain contexts are passed over. The walk stops at the first ancestor that is a specific item,
  // the job, or a setting without components, and only that one is asked for a value.
  while (poParent && poParent->m_oSetting.GetNumberOfComponents() > 0 &&
         poParent->m_oSetting.GetLeafFeatureEnum() != DM::FEAT_JOB && !poParent->RefersToSpecificItem())
    poParent = poParent->GetParentFeatureInfo().get();
  // The job level has no parent: it is always there.
  return poParent ? poParent->HasCurrentValue() : true;
}

// Keeps a copy of the setting and not the pointer, so this object does not keep the linked one
// alive; OnCurrentValueChanged looks it up again. A setting already listed is not added twice.
void FeatureInfo::AddLinkedPageLevelFeatureInfo(const OdqSharedPtr<FeatureInfo>& rshpoLinkedFeatureInfo) {
  if (0 == rshpoLinkedFeatureInfo.get()) {
    X_VERIFY(0 != rshpoLinkedFeatureInfo.get());
    return;
  }
  const SettingIdentifier& kroLinked = rshpoLinkedFeatureInfo->m_oSetting;
  for (const OdqSharedPtr<SettingIdentifier>& kshpoSetting : m_vshpoLinkedPageLevelSettings)
    if (*kshpoSetting == kroLinked) return;
  m_vshpoLinkedPageLevelSettings.push_back(OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(kroLinked)));
}

// To be called after the host holds the new value, because the cleared cache may be refilled
// before this method returns.
void FeatureInfo::OnCurrentValueChanged() {
  m_fValueChanged = true;
  ClearCurrentValueCache();
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return;
  // While recording is suspended the older value is no longer a valid rollback target, so it is
  // dropped.
  if (poHost->IsPreviousValueRecordingSuspended()) ClearPreviousValue();
  // Page-level settings without a value of their own follow this one.
  const std::vector<OdqSharedPtr<SettingIdentifier>> vshpoLinked(m_vshpoLinkedPageLevelSettings);
  for (const OdqSharedPtr<SettingIdentifier>& kshpoSetting : vshpoLinked) {
    OdqSharedPtr<FeatureInfo> shpoPageLevel = poHost->GetFeatureInfo(*kshpoSetting, true);
    // A page-level setting with its own value is not affected, and one whose parent is absent does
    // not exist yet; both are skipped.
    if (shpoPageLevel && shpoPageLevel->IsParentSpecified() && !shpoPageLevel->HasCurrentValue())
      poHost->RegisterFeatureInfoObservers(shpoPageLevel);
  }
}

// Also drops the current priority, and with it any change priority, so the next question starts
// from the natural one. The immutable and state-only answers are kept.
void FeatureInfo::ResetStates() {
  m_eApplicable = m_eSupported = m_eRequired = m_eUserDefinedValues = TRI_STATE_NOT_ASKED;
  m_oCurrentPriority = FeaturePriority();
}

// Unlike ResetStates this keeps the current priority, so a change in capabilities does not alter
// the ranking of a changed setting.
void FeatureInfo::ClearCapabilityStates() {
  m_eApplicable = m_eSupported = m_eRequired = m_eUserDefinedValues = TRI_STATE_NOT_ASKED;
}

// Built once and then kept; the reference is to the member itself.
FeaturePriority& FeatureInfo::GetNaturalFeaturePriority() {
  if (!m_oNaturalPriority.IsInitialized()) BuildNaturalFeaturePriority();
  return m_oNaturalPriority;
}

// Ranks the path in pieces, each piece being the longest leading part that has a global position.
// Take the path FEAT_JOB, A, B where only FEAT_JOB, A is ranked, at 7. The whole path has no
// position, so its context gives 7; the rest, B, is new and gets, say, 12. The positions 7 and 12
// are then reversed, and the priority of a mutable feature is 1, 3, 5, 12, 7.
void FeatureInfo::BuildNaturalFeaturePriority() {
  ConstraintEngineMkII* poEngine = GetEngine();
  std::vector<DWORD> vPositions;
  if (poEngine != nullptr) {
    // Item indices are removed, so all items of a list get the same positions.
    const SettingIdentifier oStripped = m_oSetting.GetCopyWithoutListOfValueItemIds();
    const DM::tagFeatureEnum eLeaf = oStripped.GetLeafFeatureEnum();
    SettingIdentifier oRemaining(oStripped);
    SettingIdentifier oCurrent(oStripped);
    for (;;) {
      DWORD uiPosition = poEngine->GetGlobalFeaturePriority(oCurrent);
      while (uiPosition == 0) {
        const auto& krvPairs = oCurrent.GetFeatIndexPairs();
        // A path with nothing above it, or just the job, cannot be shortened further and is given
        // a new position. That also ends the search for a ranked part.
        if (krvPairs.size() <= 1 || krvPairs[krvPairs.size() - 2].first == DM::FEAT_JOB) {
          uiPosition = poEngine->AddGlobalFeaturePriority(oCurrent);
        } else {
          oCurrent = oCurrent.GetContextCopy();
          uiPosition = poEngine->GetGlobalFeaturePriority(oCurrent);
        }
      }
      vPositions.push_back(uiPosition);
      // Reaching the setting's own leaf means the whole path has been ranked.
      if (oCurrent.GetLeafFeatureEnum() == eLeaf) break;
      // Go on with the part of the path below the collection just ranked.
      const DM::tagFeatureEnum eFound = oCurrent.GetLeafFeatureEnum();
      bool fFound = false;
      // Drops leading components up to and including the one just ranked, which leaves the part
      // that still needs a position.
      while (oRemaining.GetNumberOfComponents() > 0) {
        const bool fBegins = oRemaining.GetFeatIndexPairs().front().first == eFound &&
                             (oRemaining.GetNumberOfComponents() > 1 || oRemaining.IsFeatureIdentifier());
        OdqUniquePtr<SettingIdentifier> apoRest = oRemaining.GetCopyWithoutFirstParentSettingId();
        oRemaining = apoRest ? *apoRest : SettingIdentifier();
        if (fBegins) {
          fFound = true;
          break;
        }
      }
      const bool upoRemainingFeaturesToFind = fFound && oRemaining.GetNumberOfComponents() > 0;
      X_VERIFY(upoRemainingFeaturesToFind);
      // Ends the loop when the ranked component was not found or nothing lies below it; going on
      // would rank an empty setting. The positions found so far are used.
      if (!upoRemainingFeaturesToFind) break;
      oCurrent = oRemaining;
    }
  }
  // Positions were gathered from the outermost part inwards, and the priority lists the innermost
  // first.
  std::reverse(vPositions.begin(), vPositions.end());
  // The leading element separates immutable features, 0, from changeable ones, 1. Without an
  // engine these three elements are the whole priority.
  std::vector<DWORD> vPriority{IsFeatureImmutable() ? 0u : 1u, 3u, 5u};
  vPriority.insert(vPriority.end(), vPositions.begin(), vPositions.end());
  m_oNaturalPriority = FeaturePriority(std::move(vPriority));
}

// Starts as a copy, so later changes to the current priority leave the natural one as it was
// built.
FeaturePriority& FeatureInfo::GetCurrentFeaturePriority() {
  if (!m_oCurrentPriority.IsInitialized()) m_oCurrentPriority = GetNaturalFeaturePriority();
  return m_oCurrentPriority;
}

// Goes through the getter so that the copy exists before it is changed; writing to an empty
// priority would lose the natural positions.
void FeatureInfo::SetFeatureChangePriority(DWORD uiChangePriority) {
  GetCurrentFeaturePriority().SetFeatureChangePriority(uiChangePriority);
}

// Only the setting is exchanged; filed constraints and cached values stay with the object.
void FeatureInfo::ReplaceSetting(SettingIdentifier&& rroSetting) { m_oSetting = std::move(rroSetting); }

// Moves this object along when an item of the list gets a new index. With an entry from 2 to 5,
// the setting list[2] becomes list[5], and list[2] followed by C becomes list[5] followed by C.
// The old index is not compared here, so the caller must choose the objects that belong to it.
void FeatureInfo::RemapListOfValuesItemId(const SettingIdentifier& kroList,
                                          const std::pair<ListOfValuesItemId, ListOfValuesItemId>& kroReorderEntry) {
  const unsigned int uiLevels = kroList.GetNumberOfListOfValuesOfListOfAttributes();
  // The same depth as the list together with an item leaf means this is the item itself, handled
  // at the end. Anything else lies below an item and needs its path split.
  if (m_oSetting.GetNumberOfListOfValuesOfListOfAttributes() != uiLevels || !m_oSetting.IsLeafAListOfValuesItemId()) {
    X_VERIFY(uiLevels > 0);
    // The level is unsigned, so at zero the subtraction below would wrap to a huge index.
    if (uiLevels == 0) return;
    SettingIdentifier oPrefix, oRest;
    OdqUniquePtr<ListOfValuesItemId> apoItem;
    // Only the part behind the item is reused; the list passed in takes the place of the prefix.
    m_oSetting.SplitAtListOfValuesOfListOfAttributes(uiLevels - 1, oPrefix, oRest, apoItem);
    SettingIdentifier oNew(kroList);
    if (apoItem) oNew.PushListOfValuesItemId(kroReorderEntry.second.GetItemIndex());
    oNew.PushFullContext(oRest);
    ReplaceSetting(std::move(oNew));
    return;
  }
  SettingIdentifier oNew(kroList);
  oNew.PushListOfValuesItemId(kroReorderEntry.second.GetItemIndex());
  ReplaceSetting(std::move(oNew));
}

// Works like RemapListOfValuesItemId but derives the new index from the old one: item 4 with a
// delta of -1 becomes item 3. The sum must not be negative, since it is turned back into an
// unsigned index.
void FeatureInfo::ShiftListOfValuesItemId(const SettingIdentifier& kroList, int32_t iDelta) {
  const unsigned int uiLevels = kroList.GetNumberOfListOfValuesOfListOfAttributes();
  if (m_oSetting.GetNumberOfListOfValuesOfListOfAttributes() != uiLevels || !m_oSetting.IsLeafAListOfValuesItemId()) {
    X_VERIFY(uiLevels > 0);
    if (uiLevels == 0) return;
    SettingIdentifier oPrefix, oRest;
    OdqUniquePtr<ListOfValuesItemId> apoItem;
    m_oSetting.SplitAtListOfValuesOfListOfAttributes(uiLevels - 1, oPrefix, oRest, apoItem);
    SettingIdentifier oNew(kroList);
    // Signed arithmetic lets a negative delta lower the index.
    if (apoItem) oNew.PushListOfValuesItemId(static_cast<unsigned int>(static_cast<int32_t>(apoItem->GetItemIndex()) + iDelta));
    oNew.PushFullContext(oRest);
    ReplaceSetting(std::move(oNew));
    return;
  }
  SettingIdentifier oNew(kroList);
  oNew.PushListOfValuesItemId(static_cast<unsigned int>(static_cast<int32_t>(m_oSetting.GetLeafListOfValuesItemIdIndex()) + iDelta));
  ReplaceSetting(std::move(oNew));
}

// ---- Constraint bookkeeping ----

void FeatureInfo::AddConstraint(ConstraintMkII* poConstraint) {
  // The constraint is not owned and must outlive its entry here. The set beside the vector gathers
  // the distinct run priorities.
  m_vpoConstraints.push_back(poConstraint);
  m_setRunPriorities.insert(poConstraint->GetRunPriority());
}

// The return value tells only whether an entry was erased, so it is false for each insertion; the
// out flag tells whether the host should hear of it. Removing an absent constraint changes nothing
// and is not reported.
bool FeatureInfo::FileConstraintInSet(ConstraintSet& rsetConstraints, const ConstraintMkII* kpoConstraint, bool fInsert,
                                      bool& rfReportDue) {
  if (fInsert) {
    const bool fPresent = rsetConstraints.count(kpoConstraint) != 0;
    // A message request may have changed its text, so a refiling reports.
    rfReportDue = !fPresent || static_cast<bool>(kpoConstraint->GetConstraintOptions().GetConstraintMsgRequest());
    rsetConstraints.insert(kpoConstraint);
    return false;
  }
  const bool fErased = rsetConstraints.erase(kpoConstraint) != 0;
  rfReportDue = fErased;
  return fErased;
}

// The set is updated before the report, so a host that asks for the state in response sees the new
// one.
void FeatureInfo::FileAndReport(ConstraintSet& rsetConstraints, const ConstraintMkII* kpoConstraint, bool fInsert,
                                DM::FeatureChangeEnum eChange) {
  bool fReportDue = false;
  FileConstraintInSet(rsetConstraints, kpoConstraint, fInsert, fReportDue);
  if (fReportDue) ReportChange(eChange);
}

// Looks at the three sets kept by this base class, whichever of them holds the constraint.
bool FeatureInfo::HoldsBaseEffectsOf(const ConstraintMkII* kpoConstraint) const {
  return m_setDisablingConstraints.count(kpoConstraint) != 0 || m_setHardUnspecifiedRestrictions.count(kpoConstraint) != 0 ||
         m_setLightUnspecifiedRestrictions.count(kpoConstraint) != 0;
}

// Evaluates the trigger afresh. An undetermined trigger counts as lapsed, because it can no longer
// justify an effect.
bool FeatureInfo::HasTriggerLapsed(const ConstraintMkII* kpoConstraint) {
  const DM::ConditionStateEnum eState = kpoConstraint->GetTriggerCondition()->EvaluateCondition();
  return eState == DM::CONDITION_NOT_SATISFIED || eState == DM::CONDITION_NOT_SATISFIED_ALWAYS ||
         eState == DM::CONDITION_UNDETERMINED;
}

// Rolling back needs a host, a parent that has a value, a constraint that permits it, and a
// recorded previous value. A setting whose value has changed itself is left alone, so a rollback
// does not undo that change.
bool FeatureInfo::MayRollBack(const ConstraintMkII* kpoConstraint) {
  const OdqSharedPtr<FeatureInfo> shpoParent = GetParentFeatureInfo();
  return GetHost() != nullptr && (!shpoParent || shpoParent->HasCurrentValue()) &&
         kpoConstraint->GetConstraintOptions().GetAllowOrPreventRollbackEnum() == DM::RB_ALLOW_ROLLBACK &&
         HasPreviousValue() && !IsValueChanged();
}

// Passes the constraint's number along with the value and then forgets the cached one, which the
// write made stale. For a write from a relation, the constraint's effects are removed later, by
// FlushDeferredConstraintRemovals.
void FeatureInfo::WriteValue(const AttributeValue& kroValue, const ConstraintMkII* kpoConstraint, bool fFromRelation) {
  IConstraintEngineMkIIHost* poHost = GetHost();
  if (poHost == nullptr) return;
  poHost->SetValue(m_oSetting, kroValue, kpoConstraint->GetConstraintNumber());
  ClearCurrentValueCache();
  if (fFromRelation) DeferConstraintRemoval(kpoConstraint);
}

bool FeatureInfo::WriteValueKeepingPrevious(const AttributeValue& kroValue, const ConstraintMkII* kpoConstraint,
                                            bool fFromRelation, const OdqSharedPtr<AttributeValue>& kshpoPreviousOnEntry) {
  const OdqSharedPtr<AttributeValue> shpoCurrent = GetCurrentValue();
  // A clone is taken because the current value is shared and might be altered by the write.
  const OdqSharedPtr<AttributeValue> shpoBefore =
      shpoCurrent ? OdqSharedPtr<AttributeValue>(shpoCurrent->Clone().release()) : OdqSharedPtr<AttributeValue>();
  WriteValue(kroValue, kpoConstraint, fFromRelation);
  // Notifications of the write must not replace the value from before.
  if (kshpoPreviousOnEntry)
    SetPreviousValue(kshpoPreviousOnEntry);
  else if (shpoBefore)
    SetPreviousValue(shpoBefore);
  // True means there was no earlier value at all, so none could be recorded.
  return !kshpoPreviousOnEntry && !shpoBefore;
}

// Filing again is harmless: the set holds a constraint once, and a repeat is reported only if it
// carries a message request.
void FeatureInfo::AddDisablingConstraint(const ConstraintMkII* kpoConstraint) {
  FileAndReport(m_setDisablingConstraints, kpoConstraint, true, DM::FEAT_CHANGE_STATE_CHANGED);
}

void FeatureInfo::RemoveDisablingConstraint(const ConstraintMkII* kpoConstraint) {
  FileAndReport(m_setDisablingConstraints, kpoConstraint, false, DM::FEAT_CHANGE_STATE_CHANGED);
}

// The unspecified restrictions report a change id of their own, distinct from the one for
// disabling, so the host can tell the two apart.
void FeatureInfo::RemoveHardUnspecifiedRestriction(const ConstraintMkII* kpoConstraint) {
  FileAndReport(m_setHardUnspecifiedRestrictions, kpoConstraint, false, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
}

void FeatureInfo::AddLightUnspecifiedRestriction(const ConstraintMkII* kpoConstraint) {
  FileAndReport(m_setLightUnspecifiedRestrictions, kpoConstraint, true, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
}

void FeatureInfo::RemoveLightUnspecifiedRestriction(const ConstraintMkII* kpoConstraint) {
  FileAndReport(m_setLightUnspecifiedRestrictions, kpoConstraint, false, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED);
}

// Collected in a set, so a constraint deferred several times is removed once.
void FeatureInfo::DeferConstraintRemoval(const ConstraintMkII* kpoConstraint) { m_setDeferredRemovals.insert(kpoConstraint); }

// The set is swapped out before the loop. A removal deferred while the loop runs lands in the
// emptied member and waits for the next flush, without disturbing the iteration.
void FeatureInfo::FlushDeferredConstraintRemovals() {
  ConstraintSet setRemovals;
  setRemovals.swap(m_setDeferredRemovals);
  for (const ConstraintMkII* kpoConstraint : setRemovals) RemoveConstraintEffects(kpoConstraint, false);
}

// Files or removes a disabling constraint by its trigger state. A feature that takes part in the
// trigger is skipped, or the constraint would disable the setting the user needs to lift it.
void FeatureInfo::UpdateDisablingConstraint(DM::ConditionStateEnum eTriggerState, const ConstraintMkII* kpoConstraint) {
  if (!IsRestrictionType(kpoConstraint->GetConstraintOptions())) return;
  if (kpoConstraint->GetTriggerCondition()->DoesFeatureParticipate(m_oSetting)) return;
  if (!kpoConstraint->GetTargetCondition()->DoesFeatureParticipate(m_oSetting)) return;
  // The three satisfied states disable; any other state, undetermined included, lifts the effect.
  if (eTriggerState == DM::CONDITION_SATISFIED || eTriggerState == DM::CONDITION_SATISFIED_ALWAYS ||
      eTriggerState == DM::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE)
    AddDisablingConstraint(kpoConstraint);
  else
    RemoveDisablingConstraint(kpoConstraint);
}

// Each removal reports only if the constraint was really held. The registration made by
// AddConstraint is not touched, so the constraint can act again.
void FeatureInfo::RemoveConstraintEffects(const ConstraintMkII* kpoConstraint, bool) {
  RemoveDisablingConstraint(kpoConstraint);
  RemoveHardUnspecifiedRestriction(kpoConstraint);
  RemoveLightUnspecifiedRestriction(kpoConstraint);
}

// Ranks each constraint by the lowest current priority in its trigger and returns the highest of
// these. An empty set gives an uninitialized priority, which callers must test for.
FeaturePriority FeatureInfo::GetHighestPriorityOfConstraints(const ConstraintSet& krsetConstraints) {
  FeaturePriority oHighest;
  for (const ConstraintMkII* kpoConstraint : krsetConstraints) {
    const FeaturePriority oPriority = kpoConstraint->GetTriggerCondition()->GetLowestPriority();
    if (!oHighest.IsInitialized() || oHighest < oPriority) oHighest = oPriority;
  }
  return oHighest;
}

// Uses the trigger's natural priority, which recent changes do not raise. A tie does not outrank,
// and neither does a comparison with an uninitialized priority.
bool FeatureInfo::OutranksTrigger(const FeaturePriority& kroPriority, const ConstraintMkII* kpoConstraint) {
  const FeaturePriority oTrigger = kpoConstraint->GetTriggerCondition()->GetLowestNaturalPriority();
  return kroPriority.IsInitialized() && oTrigger.IsInitialized() && kroPriority > oTrigger;
}

// Settles the conditions that the mere presence of a value decides. CONDITION_DEPENDS_ON_VALUE
// means it could not, and the caller has to compare the values themselves.
FeatureInfo::ConditionSatisfiedEnum FeatureInfo::IsConditionSatisfiedBasedOnSpecifiedValues(
    DM::tagComparisonEnum eComparison, const VecValueType& krvValues, const ConditionOptions& kroOptions) {
  // An empty list stands for a missing value.
  const AttributeValue* kpoFirst = krvValues.empty() ? nullptr : krvValues.front().get();
  const OdqSharedPtr<ConditionOptions::TreatmentOfUnspecifiedEnum> shpeTreatment = kroOptions.GetTreatmentOfUnspecified();
  const OdqSharedPtr<ConditionOptions::TreatmentOfUnspecifiedInSpecialPagesEnum> shpeSpecialPages =
      kroOptions.GetTreatmentOfUnspecifiedInSpecialPages();
  const bool fOrUnspecified = shpeTreatment && *shpeTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
  // An absent option means that the job-level value is used.
  const bool fUseJobLevel = !shpeSpecialPages || *shpeSpecialPages == ConditionOptions::USE_JOB_LEVEL_VALUE;
  FeatureInfo* poJobLevel = m_shpoJobLevelFeatureInfo.get();

  // The condition asks whether the setting is unspecified, so the content of a value is
  // irrelevant. The answers with ALWAYS are given for immutable features, where the outcome cannot
  // change.
  if (IsUnspecifiedOptionValue(kpoFirst)) {
    switch (eComparison) {
      case DM::EQUAL_TO:
        if (HasCurrentValue()) return IsFeatureImmutable() ? CONDITION_NOT_SATISFIED_ALWAYS : CONDITION_NOT_SATISFIED;
        // The setting has no value of its own and follows the linked one: if that has a value the
        // setting is not really unspecified, otherwise the condition holds by the job level.
        if (poJobLevel != nullptr && fUseJobLevel)
          return poJobLevel->HasCurrentValue() ? CONDITION_NOT_SATISFIED : CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
        return IsFeatureImmutable() ? CONDITION_SATISFIED_ALWAYS : CONDITION_SATISFIED;
      case DM::NOT_EQUAL_TO:
        if (HasCurrentValue()) return IsFeatureImmutable() ? CONDITION_SATISFIED_ALWAYS : CONDITION_SATISFIED;
        // Here the linked value is consulted only under OR_VALUE_IS_UNSPECIFIED.
        if (poJobLevel != nullptr && fOrUnspecified && poJobLevel->HasCurrentValue())
          return CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE;
        return IsFeatureImmutable() ? CONDITION_NOT_SATISFIED_ALWAYS : CONDITION_NOT_SATISFIED;
      default:
        X_UNREACHABLE();
        return CONDITION_SATISFIED;
    }
  }
  // Option conditions are passed on even without a current value, so the option classes decide
  // about missing values themselves.
  if (kpoFirst != nullptr && kpoFirst->GetAttributeValueType() == AttributeValue::AVTE_OPTION)
    return CONDITION_DEPENDS_ON_VALUE;
  if (HasCurrentValue()) return CONDITION_DEPENDS_ON_VALUE;
  // Without a value of its own, the setting can still be compared by the linked one.
  if (poJobLevel != nullptr && fUseJobLevel && poJobLevel->HasCurrentValue()) return CONDITION_DEPENDS_ON_VALUE;
  // No value exists anywhere that counts. The condition "equal to 5" then holds under
  // OR_VALUE_IS_UNSPECIFIED and fails under any other treatment.
  return fOrUnspecified ? CONDITION_SATISFIED : CONDITION_NOT_SATISFIED;
}

// The answer for kinds whose disabled values cannot take part in a condition; it reports the
// constraint and lets it pass as satisfied.
bool FeatureInfo::IsConditionSatisfiedBasedOnRestrictedValues(DM::tagComparisonEnum, const VecValueType&,
                                                              const ConditionOptions&) {
  X_ASSERT((false), u"Malformed constraint: only option and multi-option features can have disabled values participate in "
                    u"constraints.");
  return true;
}

// Gives the logical opposite, not the operator for swapped operands: "less than 5" fails exactly
// when "greater than or equal to 5" holds. Flipping twice gives the first operator back.
DM::tagComparisonEnum FeatureInfo::FlipComparisonOperator(DM::tagComparisonEnum eComparison) {
  switch (eComparison) {
    case DM::EQUAL_TO: return DM::NOT_EQUAL_TO;
    case DM::NOT_EQUAL_TO: return DM::EQUAL_TO;
    case DM::LESS_THAN: return DM::GREATER_THAN_OR_EQUAL_TO;
    case DM::GREATER_THAN: return DM::LESS_THAN_OR_EQUAL_TO;
    case DM::LESS_THAN_OR_EQUAL_TO: return DM::GREATER_THAN;
    case DM::GREATER_THAN_OR_EQUAL_TO: return DM::LESS_THAN;
    case DM::EQUAL_TO_INVERSE_OF: return DM::NOT_EQUAL_TO_INVERSE_OF;
    case DM::NOT_EQUAL_TO_INVERSE_OF: return DM::EQUAL_TO_INVERSE_OF;
    case DM::CONTAINS: return DM::DOES_NOT_CONTAIN;
    case DM::DOES_NOT_CONTAIN: return DM::CONTAINS;
  }
  X_UNREACHABLE();
  return eComparison;
}

// Belongs with FlipComparisonOperator when a whole condition is negated: the opposite of "equal or
// unspecified" is "not equal and not unspecified". Any other treatment is reported and returned
// unchanged.
int32_t FeatureInfo::FlipTreatmentOfUnspecifiedConditionOption(int32_t eTreatment) {
  if (eTreatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED) return ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED;
  if (eTreatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED) return ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
  X_UNREACHABLE();
  return eTreatment;
}

// ---- User-interface state ----

bool FeatureInfo::ConstraintOrderLess::operator()(const ConstraintMkII* kpoLeft, const ConstraintMkII* kpoRight) const {
  // Ordering by number and not by address keeps the order of collected texts the same from run to
  // run. Two constraints with the same number count as one in a set.
  return kpoLeft->GetConstraintNumber() < kpoRight->GetConstraintNumber();
}

// Adds one constraint's contribution to the texts. Message requests are only gathered, since
// requests of one type are later worded together; a fixed information text is appended at once.
void FeatureInfo::CollectStateOf(const ConstraintMkII* kpoConstraint, MsgRequestMap& rmmapRequests,
                                 CXString& rcsInfoText, CXString& rcsSeparator) {
  const ConstraintMkIIOptions& kroOptions = kpoConstraint->GetConstraintOptions();
  const ConstraintMkIIOptions::MsgRequestPtr shpoRequest = kroOptions.GetConstraintMsgRequest();
  if (shpoRequest)
    rmmapRequests.emplace(shpoRequest->GetConstraintMsgTypeEnum(), shpoRequest);
  const unsigned int uiMessageId = kroOptions.GetInfoBtnMsgId();
  if (uiMessageId == 0) return;
  const CXString csText = TextResourceLoader::LoadStringW(uiMessageId);
  // A text that already occurs is skipped, so several constraints with the same message show it
  // once. The search is for a substring, so a text contained in a longer one is skipped too.
  if (csText.IsEmpty() || rcsInfoText.Find(csText.GetLpcwstr()) >= 0) return;
  rcsInfoText += rcsSeparator;
  rcsInfoText += csText;
  // Empty until the first text has been added, so no blank line leads the result.
  rcsSeparator = CXString(u"\n\n");
}

// Combines all disabling constraints into one state. The flags only add up: if one constraint
// hides and another clears, the result is disabled, hidden and cleared.
OdqSharedPtr<InterpretedState> FeatureInfo::GetFeatureState() {
  if (!IsFeatureSupported())
    return OdqSharedPtr<InterpretedState>(new InterpretedState(true, true, true, CXString(), CXString(), 0));
  bool fDisabled = false, fCleared = false, fHidden = false;
  CXString csInfoText, csSeparator;
  MsgRequestMap mmapRequests;
  for (const ConstraintMkII* kpoConstraint : m_setDisablingConstraints) {
    const ConstraintMkIIOptions& kroOptions = kpoConstraint->GetConstraintOptions();
    // An explicit behavior takes precedence; the constraint type is consulted only when none is
    // given.
    if (kroOptions.IsDisableBehaviorSpecified()) {
      switch (kroOptions.GetDisableBehaviorEnum()) {
        case DM::DBE_DISABLE_VALUES_ONLY:
        case DM::DBE_DISABLE_CONTROLS:
          fDisabled = true;
          break;
        case DM::DBE_DISABLE_CONTROLS_AND_HIDE:
          fDisabled = fHidden = true;
          break;
        case DM::DBE_DISABLE_CONTROLS_AND_CLEAR:
          fDisabled = fCleared = true;
          break;
        // No flag is set, but the constraint still contributes its texts below.
        case DM::DBE_DISABLE_NOTHING:
          break;
        default:
          X_ASSERT(false, u"An unknown DisableBehaviorEnum was encountered in FeatureInfo::GetFeatureState()");
      }
    } else {
      const DM::ConstraintType eType = kroOptions.GetConstraintType();
      if (eType == DM::CT_INTERATTRIBUTE_RESTRICTION || eType == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION)
        fDisabled = true;
    }
    CollectStateOf(kpoConstraint, mmapRequests, csInfoText, csSeparator);
  }
  // Runs after the loop because a message may need the requests of several constraints.
  CXString csCbrText, csGenerated;
  GetStringsForConstraintMsgRequests(mmapRequests, csCbrText, csGenerated);
  csInfoText += csGenerated;
  return OdqSharedPtr<InterpretedState>(new InterpretedState(fDisabled, fCleared, fHidden, csInfoText, csCbrText, 0));
}

// The state of the unspecified choice alone, drawn from the hard and light restrictions. It can be
// disabled but is never cleared or hidden.
OdqSharedPtr<InterpretedState> FeatureInfo::GetUnspecifiedInterpretedState() {
  bool fDisabled = false;
  CXString csInfoText, csSeparator;
  MsgRequestMap mmapRequests;
  for (const ConstraintSet* kpsetConstraints : {&m_setHardUnspecifiedRestrictions, &m_setLightUnspecifiedRestrictions}) {
    for (const ConstraintMkII* kpoConstraint : *kpsetConstraints) {
      const ConstraintMkIIOptions& kroOptions = kpoConstraint->GetConstraintOptions();
      if (kroOptions.IsDisableBehaviorSpecified()) {
        // Unlike in GetFeatureState, a constraint that disables nothing is left out completely,
        // texts included.
        if (kroOptions.GetDisableBehaviorEnum() == DM::DBE_DISABLE_NOTHING) continue;
      } else {
        const DM::ConstraintType eType = kroOptions.GetConstraintType();
        if (eType != DM::CT_INTERATTRIBUTE_RESTRICTION && eType != DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION) continue;
      }
      fDisabled = true;
      CollectStateOf(kpoConstraint, mmapRequests, csInfoText, csSeparator);
    }
  }
  CXString csCbrText, csGenerated;
  GetStringsForConstraintMsgRequests(mmapRequests, csCbrText, csGenerated);
  csInfoText += csGenerated;
  return OdqSharedPtr<InterpretedState>(new InterpretedState(fDisabled, false, false, csInfoText, csCbrText, 0));
}

// Words one message per request type. Restriction messages go to the first text and the others to
// the second: restriction types giving A and B and another type giving C yield A, a blank line and
// B in the first and C in the second.
void FeatureInfo::GetStringsForConstraintMsgRequests(MsgRequestMap mmapRequests, CXString& rcsCbrText,
                                                     CXString& rcsInfoText) {
  ConstraintEngineMkII* poEngine = GetEngine();
  CXString csCbrSeparator, csInfoSeparator;
  IConstraintMsgGenerator::VecRequestType vRun;
  for (auto it = mmapRequests.begin(); it != mmapRequests.end();) {
    const int32_t eType = it->first;
    // The map is ordered by type, so equal types are neighbors and the inner loop takes a whole
    // run. It also advances the outer iterator, which has no step of its own.
    for (; it != mmapRequests.end() && it->first == eType; ++it) vRun.push_back(it->second);
    OdqSharedPtr<IConstraintMsgGenerator> shpoGenerator =
        poEngine != nullptr ? poEngine->GetConstraintMsgGenerator(static_cast<IConstraintMsgGenerator::ConstraintMsgTypeEnum>(eType))
                            : OdqSharedPtr<IConstraintMsgGenerator>();
    X_VERIFY(shpoGenerator.get());
    if (shpoGenerator) {
      const CXString csText = shpoGenerator->GenerateMessage(vRun);
      const bool kfRestriction = IConstraintMsgGenerator::IsRestrictionMessage(eType);
      // Each output has its own separator, so the first message in one is not preceded by a blank
      // line because of the other.
      CXString& rcsText = kfRestriction ? rcsCbrText : rcsInfoText;
      CXString& rcsSeparator = kfRestriction ? csCbrSeparator : csInfoSeparator;
      rcsText += rcsSeparator;
      rcsText += csText;
      if (rcsSeparator.IsEmpty()) rcsSeparator = CXString(u"\n\n");
    }
    // Cleared even when no generator was found; otherwise these requests would be worded with the
    // next type.
    vRun.clear();
  }
}
