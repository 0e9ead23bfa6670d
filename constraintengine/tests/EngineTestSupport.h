/*
 * Builds conditions and setting collections in short form and runs a constraint engine on a fake
 * host. A test adds definitions to an Engine, calls Start once to hand over the global priorities
 * and create the constraints, and then reads feature informations and constraints back. Engine and
 * host work on the same state, so what a test sets on the host is what the engine finds when it
 * asks.
 */
#pragma once
// An engine over the fake host, and short names for the settings and
// conditions the engine tests build: collections at job level compared with
// the unspecified marker (present: NOT_EQUAL_TO, absent: EQUAL_TO).
#include <memory>
#include <vector>

#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "FakeConstraintHost.h"
#include "FeatureInfo.h"
#include "SettingIdentifier.h"

namespace enginetest {

namespace DM = DataModelIds;

// Collections at job level, and the special pages.
constexpr DM::tagFeatureEnum kCoverFront = DM::FEAT_COVER_FRONT;
constexpr DM::tagFeatureEnum kCoverBack = DM::FEAT_COVER_BACK;
constexpr DM::tagFeatureEnum kPageOverrides = DM::FEAT_PAGE_EXCEPTION;  // a list of collections
constexpr DM::tagFeatureEnum kMediaCol = DM::FEAT_MEDIA_COL;
constexpr DM::tagFeatureEnum kFinishingsCol = DM::FEAT_FINISHINGS_COL;
constexpr DM::tagFeatureEnum kTrc = DM::FEAT_TRC;
constexpr DM::tagFeatureEnum kSeparatorSheets = DM::FEAT_SEPARATOR_SHEETS;
constexpr DM::tagFeatureEnum kJobSheetsCol = DM::FEAT_JOB_SHEETS_COL;

inline SettingIdentifier At(DM::tagFeatureEnum eFeature) { return SettingIdentifier(eFeature); }

inline Condition Present(DM::tagFeatureEnum eFeature, const ConditionOptions& kroOptions = ConditionOptions()) {
  return Condition(ConstrainableFeature(eFeature), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED, kroOptions);
}
inline Condition Absent(DM::tagFeatureEnum eFeature, const ConditionOptions& kroOptions = ConditionOptions()) {
  return Condition(ConstrainableFeature(eFeature), DM::EQUAL_TO, DM::VAL_UNSPECIFIED, kroOptions);
}
// The overloads taking a ConstrainableFeature serve features that need more than an enum to name
// them; they use the default condition options.
inline Condition Absent(const ConstrainableFeature& kroFeature) {
  return Condition(kroFeature, DM::EQUAL_TO, DM::VAL_UNSPECIFIED);
}
inline Condition Present(const ConstrainableFeature& kroFeature) {
  return Condition(kroFeature, DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED);
}

inline ContextSet Collection(const std::vector<SettingIdentifier>& krvSettings) {
  ContextSet oSet;
  for (const SettingIdentifier& kro : krvSettings) oSet.Add(SettingIdentifier(kro));
  return oSet;
}

// An engine that owns its fake host.
class Engine {
 public:
  // The shared pointer given to the engine owns the host. m_poHost is a plain second pointer to
  // the same object, so it must not be deleted here and is valid only while the engine keeps the
  // host.
  Engine() : m_poHost(new FakeConstraintHost()) {
    m_apoEngine = std::make_unique<ConstraintEngineMkII>(OdqSharedPtr<IConstraintEngineMkIIHost>(m_poHost));
  }
  FakeConstraintHost& Host() { return *m_poHost; }
  ConstraintEngineMkII& Get() { return *m_apoEngine; }

  // Call this before Start, because the constraints are made from the definitions the engine holds
  // at that moment. The returned pointer lets a test refer to its definition later.
  OdqSharedPtr<ConstraintMkIIDefinition> Add(const Condition& kroTrigger, const Condition& kroTarget,
                                             const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    OdqSharedPtr<ConstraintMkIIDefinition> shpo(new ConstraintMkIIDefinition(kroTrigger, kroTarget, kroOptions));
    m_apoEngine->AddConstraintMkIIDefinition(shpo);
    return shpo;
  }
  // What the data-model manager does at start: the global collection, then
  // the definitions' constraints.
  void Start(const std::vector<SettingIdentifier>& krvGlobal = {}) {
    // The collection has to be stored first: AddGlobalFeaturePriorities passes on whatever the
    // host holds at the time of the call.
    m_poHost->SetGlobalCollection(Collection(krvGlobal));
    m_poHost->AddGlobalFeaturePriorities(*m_apoEngine);
    m_apoEngine->InitializeConstraints();
  }
  // Looks up without creating, so the result is empty for a setting that has no information yet;
  // check it before use.
  OdqSharedPtr<FeatureInfo> Info(const SettingIdentifier& kroSetting) { return m_poHost->GetFeatureInfo(kroSetting, false); }
  std::vector<ConstraintMkII*> Constraints() const {
    // The pointers are borrowed from the engine's own list and must not outlive the engine or be
    // deleted.
    std::vector<ConstraintMkII*> vpo;
    for (const auto& kshpo : m_apoEngine->GetConstraints()) vpo.push_back(kshpo.get());
    return vpo;
  }

 private:
  FakeConstraintHost* m_poHost;
  std::unique_ptr<ConstraintEngineMkII> m_apoEngine;
};

}  // namespace enginetest
