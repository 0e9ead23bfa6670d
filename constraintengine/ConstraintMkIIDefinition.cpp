/*
 * Turns one written constraint into the runnable constraints the engine works with, one for each
 * combination of contexts. Initialize must come first, because it stores the engine and prepares
 * the conditions and options; AddConstraints then pairs up the contexts and hands a ConstraintMkII
 * to the engine for each pairing. AddMissingListOfCollectionsConstraints repeats this when a list
 * has grown and adds only what touches the new items. Both go through AddConstraintOfCombination,
 * which remembers the combinations already made, so none is added twice by the same definition.
 */
#include "ConstraintMkIIDefinition.h"

#include <algorithm>
#include <string>

#include "Condition.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintMetaData.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIOptions.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

// Separate from the numbers of runnable constraints: one definition has a single id but may
// produce many constraints.
std::atomic<uint32_t> ConstraintMkIIDefinition::s_uiNextConstraintDefinitionId{1};

namespace {

// The three placeholders take the origin location, the origin macro and the XML text, in that
// order. GetCombinations must pass them so.
const char16_t kszDisproportionMessage[] =
    u"A constraint definition has been encountered that involves constrainable features with a disproportionate number "
    u"of contexts and\nthe                       constraint engine doesn't know how to split it into individual context "
    u"specific constraints.\n\nThe constraint engine can                       deal with 1:1 relationships, such as a "
    u"job level feature constraining another job level feature.\nIt can also deal with n:n                       "
    u"relationships as long as 'n' represents the same number of contexts, such as a feature in front\ncover and back "
    u"cover                       constraining another feature in front cover and back cover, for which 2 constraints "
    u"would be\ngenerated internally,                       one representing front cover, the other representing back "
    u"cover.\nFinally, the constraint engine can handle 1:n (or any                       combination of 1 and n - e.g. "
    u"1:n:n, 1:1:n, n:1:1, n:1:n, etc...) relationships,\nsuch as one or more job level features                       "
    u"constraining one or more features in a number of other contexts as long as the number\n of other contexts are "
    u"the same                       throughout.\n\nThe problem here is that this constraint involves an n:x "
    u"relationship, where x is not 1 or n, and the                       constraint engine doesn't know\nhow to "
    u"generate context specific constraints for it.\n\nOffending constraint:\n%s\n%s\n%s, ";

}  // namespace

// Leaves conditions and options empty. Initialize, AddConstraints and Equals check for that, but
// the feature queries use the conditions directly and must not be called on such an object.
ConstraintMkIIDefinition::ConstraintMkIIDefinition()
    : m_poEngine(nullptr),
      m_shpoTriggerCondition(),
      m_shpoTargetCondition(),
      m_shpoOptions(),
      m_shpoMetaData(),
      m_fIsXmlConstraint(false),
      m_uiConstraintDefinitionId(s_uiNextConstraintDefinitionId.fetch_add(1)) {}

// The options are copied, so later changes made through this definition do not reach the caller's
// object. The meta data starts out empty but not null.
ConstraintMkIIDefinition::ConstraintMkIIDefinition(const Condition& kroTrigger, const Condition& kroTarget,
                                                   const ConstraintMkIIOptions& kroOptions)
    : m_poEngine(nullptr),
      m_shpoTriggerCondition(kroTrigger.GetICondition()),
      m_shpoTargetCondition(kroTarget.GetICondition()),
      m_shpoOptions(new ConstraintMkIIOptions(kroOptions)),
      m_shpoMetaData(new ConstraintMetaData()),
      m_fIsXmlConstraint(false),
      m_uiConstraintDefinitionId(s_uiNextConstraintDefinitionId.fetch_add(1)) {}

// Conditions, options and meta data are shared with the source, not cloned, so a change to the
// options through one definition shows in the other. The copy draws an id of its own and does not
// take over the list of combinations already specialized.
ConstraintMkIIDefinition::ConstraintMkIIDefinition(const ConstraintMkIIDefinition& kroOther)
    : m_poEngine(kroOther.m_poEngine),
      m_shpoTriggerCondition(kroOther.m_shpoTriggerCondition),
      m_shpoTargetCondition(kroOther.m_shpoTargetCondition),
      m_shpoOptions(kroOther.m_shpoOptions),
      m_shpoMetaData(kroOther.m_shpoMetaData),
      m_csDebugOriginLocation(kroOther.m_csDebugOriginLocation),
      m_csDebugOriginMacro(kroOther.m_csDebugOriginMacro),
      m_fIsXmlConstraint(kroOther.m_fIsXmlConstraint),
      m_uiConstraintDefinitionId(s_uiNextConstraintDefinitionId.fetch_add(1)) {}

// The id is left alone: it belongs to the object and not to its content.
ConstraintMkIIDefinition& ConstraintMkIIDefinition::operator=(const ConstraintMkIIDefinition& kroOther) {
  if (this == &kroOther) return *this;
  m_poEngine = kroOther.m_poEngine;
  m_shpoTriggerCondition = kroOther.m_shpoTriggerCondition;
  m_shpoTargetCondition = kroOther.m_shpoTargetCondition;
  m_shpoOptions = kroOther.m_shpoOptions;
  m_shpoMetaData = kroOther.m_shpoMetaData;
  m_csDebugOriginLocation = kroOther.m_csDebugOriginLocation;
  m_csDebugOriginMacro = kroOther.m_csDebugOriginMacro;
  return *this;
}

ConstraintMkIIDefinition::~ConstraintMkIIDefinition() = default;

void ConstraintMkIIDefinition::SetConstraintMetaData(const OdqSharedPtr<ConstraintMetaData>& kshpoMetaData) {
  m_shpoMetaData = kshpoMetaData;
}

// A definition without options still has a priority to report, the general one for constraints.
DM::ObserverPriorityEnum ConstraintMkIIDefinition::GetPriority() const {
  return m_shpoOptions ? m_shpoOptions->GetPriority() : DM::OBSERVER_PRIORITY_CONSTRAINTS;
}

// Builds the origin texts in one of three forms. Without a GUID they name the source file and
// line; with one, the GUID is added to the macro text; and if the second argument contains
// "*shpTriggerCondition", the constraint is described by its GUID alone and the XML text is kept.
// The GUID must therefore be set before this is called.
void ConstraintMkIIDefinition::SetDebugOriginStrings(const WCHAR* kpszFile, unsigned int uiLine,
                                                     const WCHAR* kpszFirstArgument, const WCHAR* kpszSecondArgument,
                                                     const CXString& krcsXml) {
  // A null argument becomes empty text, because a string cannot be constructed from a null
  // pointer.
  const std::u16string ksSecond(kpszSecondArgument != nullptr ? kpszSecondArgument : u"");
  if (m_csXmlGuid.IsEmpty()) {
    m_csDebugOriginLocation = CXString::FormatString(u"Added in %s - Line: %ld", kpszFile, static_cast<LONG>(uiLine));
    m_csDebugOriginMacro = CXString::FormatString(u"ADD_CONSTRAINT( %s, %s );", kpszFirstArgument, kpszSecondArgument);
  } else if (ksSecond.find(u"*shpTriggerCondition") == std::u16string::npos) {
    m_csDebugOriginLocation = CXString::FormatString(u"Added in %s - Line: %ld", kpszFile, static_cast<LONG>(uiLine));
    m_csDebugOriginMacro = CXString::FormatString(u"ADD_CONSTRAINT( %s, %s, L\"%s\" );", kpszFirstArgument,
                                                  kpszSecondArgument, m_csXmlGuid.GetLpcwstr());
  } else {
    m_csDebugOriginLocation = CXString::FormatString(u"Added in Master.kzj file - GUID: %s", m_csXmlGuid.GetLpcwstr());
    m_csDebugOriginMacro = CXString();
    m_csXmlDebugOutput = krcsXml;
  }
}

// Compares what the constraint says: trigger, target and options. Ids, engine and origin texts
// play no part, so the same rule added in two places is equal. An incomplete definition equals
// only itself.
bool ConstraintMkIIDefinition::Equals(const ConstraintMkIIDefinition& kroOther) const {
  if (this == &kroOther) return true;
  if (!m_shpoTriggerCondition || !m_shpoTargetCondition || !m_shpoOptions || !kroOther.m_shpoTriggerCondition ||
      !kroOther.m_shpoTargetCondition || !kroOther.m_shpoOptions)
    return false;
  return m_shpoTriggerCondition->IsEqual(*kroOther.m_shpoTriggerCondition) &&
         m_shpoTargetCondition->IsEqual(*kroOther.m_shpoTargetCondition) && *m_shpoOptions == *kroOther.m_shpoOptions;
}

void ConstraintMkIIDefinition::Initialize(ConstraintEngineMkII* poEngine) {
  m_poEngine = poEngine;
  if (!m_shpoTriggerCondition || !m_shpoTargetCondition || !m_shpoOptions) {
    // Reached only when a part is missing, so the check fails and reports it. The engine pointer
    // is already stored by then, which is why AddConstraints tests the parts again.
    X_VERIFY(m_shpoTriggerCondition && m_shpoTargetCondition && m_shpoOptions);
    return;
  }
  m_shpoTriggerCondition->Initialize(poEngine, GetPriority());
  m_shpoTargetCondition->Initialize(poEngine, GetPriority());
  // Has to happen before AddConstraints, since each runnable constraint clones the options as they
  // are at that time.
  NormalizeConstraintDefinition();
}

// A disable condition with no stated behaviour gets DBE_DISABLE_CONTROLS. A behaviour that was set
// explicitly is kept.
void ConstraintMkIIDefinition::NormalizeConstraintDefinition() {
  if (m_shpoTargetCondition->GetDerivedClassEnum() == IConditionMkII::DISABLE_CONDITION &&
      !m_shpoOptions->IsDisableBehaviorSpecified())
    m_shpoOptions->SetDisableBehaviorEnum(DM::DBE_DISABLE_CONTROLS);
}

// Trigger entries come before target entries. The combinations keep this order, and ConstraintMkII
// relies on it when it gives the features to its two conditions, so it must not change.
void ConstraintMkIIDefinition::GetRepresentedFeatures(IConditionMkII::VecRepresentedFeaturesType& rvoEntries) const {
  m_shpoTriggerCondition->GetRepresentedFeatures(rvoEntries);
  m_shpoTargetCondition->GetRepresentedFeatures(rvoEntries);
}

void ConstraintMkIIDefinition::GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const {
  m_shpoTriggerCondition->GetParticipatingFeatureIds(rvoFeatures);
  m_shpoTargetCondition->GetParticipatingFeatureIds(rvoFeatures);
}

DM::FeatureParticipationInConstraintEnum ConstraintMkIIDefinition::DoesFeatureParticipate(
    const SettingIdentifier& kroSetting) const {
  // The trigger takes precedence, so a setting found on both sides is reported as being in the
  // trigger.
  if (m_shpoTriggerCondition->DoesFeatureParticipate(kroSetting)) return DM::FEATURE_IN_TRIGGER_CONDITION;
  if (m_shpoTargetCondition->DoesFeatureParticipate(kroSetting)) return DM::FEATURE_IN_TARGET_CONDITION;
  return DM::FEATURE_NOT_IN_CONSTRAINT;
}

// Each entry must have either one context or as many as the largest entry. Sizes 1, 2 and 2 give
// two combinations; sizes 2 and 3 cannot be paired, so the result is false and rvoCombinations is
// left untouched. An entry without any context fails too, as the largest count is at least 1.
bool ConstraintMkIIDefinition::GetCombinations(CombinationsType& rvoCombinations, bool fReport) const {
  IConditionMkII::VecRepresentedFeaturesType voEntries;
  GetRepresentedFeatures(voEntries);
  size_t uiCombinations = 1;
  for (const auto& kshpoEntry : voEntries) uiCombinations = std::max(uiCombinations, kshpoEntry->first.size());
  for (const auto& kshpoEntry : voEntries) {
    const size_t uiTotalContexts = kshpoEntry->first.size();
    if (uiTotalContexts == 1 || uiTotalContexts == uiCombinations) continue;
    // The caller chooses whether a mismatch is reported; the later pass for grown lists stays
    // quiet about it.
    if (fReport) {
      const size_t uiMaxNumberOfContexts = uiCombinations;
      X_VERIFY((uiTotalContexts == 1 || uiMaxNumberOfContexts == 1), kszDisproportionMessage,
               m_csDebugOriginLocation.GetLpcwstr(), m_csDebugOriginMacro.GetLpcwstr(), m_csXmlDebugOutput.GetLpcwstr());
    }
    return false;
  }
  // An entry with one context is repeated in every combination, the others are taken by position.
  // With {j} and {a, b} the result is {j, a} and {j, b}. Contexts are paired by index alone, so
  // the entries must list them in the same order.
  rvoCombinations.assign(uiCombinations, IConditionMkII::VecShpFeatInfoType());
  for (size_t k = 0; k < uiCombinations; ++k)
    for (const auto& kshpoEntry : voEntries)
      rvoCombinations[k].push_back(kshpoEntry->first.size() == 1 ? kshpoEntry->first.front() : kshpoEntry->first[k]);
  return true;
}

// The one place where runnable constraints are created. A combination with a gap is reported and
// skipped, and the remaining combinations are still handled by the callers.
void ConstraintMkIIDefinition::AddConstraintOfCombination(const IConditionMkII::VecShpFeatInfoType& kvoCombination) {
  // A setting the engine keeps no information for cannot be constrained.
  const bool fComplete = std::none_of(kvoCombination.begin(), kvoCombination.end(),
                                      [](const OdqSharedPtr<FeatureInfo>& kshpo) { return !kshpo; });
  if (!fComplete) {
    X_VERIFY(fComplete, u"A constraint names a setting that has no feature information; no runnable constraint is "
                        u"added for it.\n\n%s\n%s",
             m_csDebugOriginLocation.GetLpcwstr(), m_csDebugOriginMacro.GetLpcwstr());
    return;
  }
  // The key is the sequence of feature information addresses, so two combinations are the same
  // only if they hold the same objects in the same order.
  std::vector<const FeatureInfo*> vpoKey;
  for (const OdqSharedPtr<FeatureInfo>& kshpo : kvoCombination) vpoKey.push_back(kshpo.get());
  // A failed insert means that this combination already has its constraint. This is what allows
  // both adding methods to be called repeatedly.
  if (!m_setSpecializedCombinations.insert(std::move(vpoKey)).second) return;
  // The constructor clones the conditions and options, so the same definition can serve all its
  // combinations.
  m_poEngine->AddConstraintMkII(OdqSharedPtr<ConstraintMkII>(
      new ConstraintMkII(m_poEngine, *m_shpoTriggerCondition, *m_shpoTargetCondition, *m_shpoOptions,
                         m_csDebugOriginLocation, m_csDebugOriginMacro, m_csXmlDebugOutput, kvoCombination)));
}

void ConstraintMkIIDefinition::AddConstraints() {
  // Without an engine there is nowhere to add constraints, so nothing happens until Initialize has
  // been called.
  if (m_poEngine == nullptr || !m_shpoTriggerCondition || !m_shpoTargetCondition || !m_shpoOptions) return;
  CombinationsType voCombinations;
  if (!GetCombinations(voCombinations, true)) return;
  for (const auto& kvoCombination : voCombinations) AddConstraintOfCombination(kvoCombination);
}

// Pairs up all contexts afresh, since the lists have grown, and then picks out the combinations
// with at least one setting in the new part of the list.
void ConstraintMkIIDefinition::AddMissingListOfCollectionsConstraints(const OdqSharedPtr<FeatureInfo>& kshpoContext,
                                                                      uint32_t uiFirstNewItem) {
  if (m_poEngine == nullptr || !kshpoContext || !m_shpoTriggerCondition || !m_shpoTargetCondition) return;
  const SettingIdentifier& kroContext = kshpoContext->GetSettingIdentifier();
  // The boundary is the list's own identifier with the first new item's id appended. For a first
  // new item 3 it is the context followed by 3.
  SettingIdentifier oFirstNew(kroContext);
  oFirstNew.PushListOfValuesItemId(uiFirstNewItem);
  CombinationsType voCombinations;
  if (!GetCombinations(voCombinations, false)) return;
  for (const auto& kvoCombination : voCombinations) {
    // Both tests are needed: the first keeps to settings below this list, the second to those
    // sorting after the boundary. One such setting is enough, even if the others in the
    // combination are old. Empty entries are passed over here and do not make a combination new.
    const bool fNew = std::any_of(kvoCombination.begin(), kvoCombination.end(), [&](const OdqSharedPtr<FeatureInfo>& kshpo) {
      return kshpo && kshpo->GetSettingIdentifier().StartsWith(kroContext) && oFirstNew < kshpo->GetSettingIdentifier();
    });
    if (fNew) AddConstraintOfCombination(kvoCombination);
  }
}

// The answer is kept for each context, negative ones included, and is not worked out again, so the
// conditions must not change which contexts they use after the first call. The context passed in
// must not be null.
bool ConstraintMkIIDefinition::IsListOfCollectionsFeatureInvolved(const OdqSharedPtr<FeatureInfo>& kshpoContext) {
  const SettingIdentifier& kroContext = kshpoContext->GetSettingIdentifier();
  const auto it = m_mapInvolvementCache.find(kroContext);
  if (it != m_mapInvolvementCache.end()) return it->second;
  const bool fInvolved =
      m_shpoTriggerCondition->DoesContextParticipate(kroContext) || m_shpoTargetCondition->DoesContextParticipate(kroContext);
  m_mapInvolvementCache.emplace(kroContext, fInvolved);
  return fInvolved;
}

// Splits at "\n" and keeps empty lines, as well as any "\r" before the break. "a\n\nb\n" gives
// "a", "" and "b": a final line break adds no further line, and empty text gives no lines at all.
std::vector<CXString> ConstraintMkIIDefinition::OutputXmlDebugString() const {
  std::vector<CXString> vLines;
  const std::u16string ksText(m_csXmlDebugOutput.GetLpcwstr(), m_csXmlDebugOutput.GetLength());
  size_t uiStart = 0;
  while (uiStart < ksText.size()) {
    size_t uiEnd = ksText.find(u'\n', uiStart);
    if (uiEnd == std::u16string::npos) uiEnd = ksText.size();
    vLines.emplace_back(ksText.c_str() + uiStart, static_cast<int>(uiEnd - uiStart));
    uiStart = uiEnd + 1;
  }
  return vLines;
}
