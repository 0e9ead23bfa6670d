/*
 * Supplies the rules and reactions that keep the multi staple, punch and z-fold options in step
 * with the single finishing features. The two constraint methods hand the engine trigger and
 * target pairs: one makes both sets of features follow each other, the other rules out
 * combinations. At run time ProcessNotification raises the multi flag when a multi selection
 * opens, and on closing keeps it if countChosenKinds finds at least two kinds. The flag, a private
 * marker and m_bMultiFinishingSelectionOpen carry that state. getPreferredAlternateValue picks a
 * staple, punch or fold value that suits the partner already chosen.
 */
#include "UIMultiFinishingHelper.h"

#include "BooleanFeatureRef.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "FeatureId.h"
#include "IConstraintsIntegratorMkII.h"
#include "OptionFeatureRef.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "UIAdvancedFinishingIds.h"
#include "UIFinishingCapabilityManager.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace AID = UIAdvancedFinishingIds;

namespace {

DM::tagValueEnum MulV(DM::tagFeatureEnum e, const char16_t* psz) { return AID::Value(e, psz); }

// A rule says that when the trigger holds, the target must hold too. Conditions joined with | have
// to hold together: read as alternatives, the flag alone would make
// addMultiFinishingKindConstraints demand a value and its opposite.
void MulAdd(IConstraintsIntegratorMkII& ro, const Condition& kroTrigger, const Condition& kroTarget,
            const ConstraintMkIIOptions& kroOptions) {
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroTrigger, kroTarget, kroOptions)));
}

Condition MulIs(DM::tagFeatureEnum e, DM::tagValueEnum eValue, const ConditionOptions& kro = ConditionOptions()) {
  return Condition(ConstrainableFeature(e), DM::EQUAL_TO, eValue, kro);
}
Condition MulIsNot(DM::tagFeatureEnum e, DM::tagValueEnum eValue) {
  return Condition(ConstrainableFeature(e), DM::NOT_EQUAL_TO, eValue);
}
Condition MulIn(DM::tagFeatureEnum e, const ValSet& kro, const ConditionOptions& kroOptions = ConditionOptions()) {
  return Condition(ConstrainableFeature(e), DM::EQUAL_TO, kro, kroOptions);
}
Condition MulNotIn(DM::tagFeatureEnum e, const ValSet& kro, const ConditionOptions& kroOptions = ConditionOptions()) {
  return Condition(ConstrainableFeature(e), DM::NOT_EQUAL_TO, kro, kroOptions);
}
Condition MulFlag(bool f) {
  return Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_FLAG), DM::EQUAL_TO, f);
}
// Tests for not true, rather than for equal to false as MulFlag(false) does; the rules that empty
// the multi options use this form.
Condition MulNotFlag() {
  return Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_MULTI_FLAG), DM::NOT_EQUAL_TO, true);
}

// The parameter of the multi finishing event is read as a pointer to one byte: null or zero means
// that the selection closes, another value that it opens.
bool MulHasFlag(void* pv) { return pv != nullptr && *static_cast<const unsigned char*>(pv) != 0; }

// Packs a value for getPreferredAlternateValue. VAL_UNSPECIFIED is packed like the others, so
// having no preference is still an object and not a null pointer.
OdqSharedPtr<const AttributeValue> MulValue(DM::tagValueEnum e) {
  return OdqSharedPtr<const AttributeValue>(new OptionValue(ValueId(e)));
}

}  // namespace

// m_shpToken is a shared cell that holds this helper's address. The condition options are given
// the pointer to that cell and not the address itself, so those that outlive the helper can see
// that the destructor has set it to null.
UIMultiFinishingHelper::UIMultiFinishingHelper(SourceDataIntegratorInterfaces* pInterfaces,
                                               UIFinishingCapabilityManager* pCapabilityManager)
    : UIAdvancedFinishingHelper(pInterfaces, pCapabilityManager),
      m_shpToken(std::make_shared<UIMultiFinishingHelper*>(this)) {}

UIMultiFinishingHelper::~UIMultiFinishingHelper() {
  // The engine's copies of the rules' options may be asked later.
  *m_shpToken = nullptr;
}

// Subscribes to the two sources that ProcessNotification tells apart: the four finishing events,
// and changes of the three multi options in the current settings. The services are kept by
// address, not copied, for the later reads and writes.
void UIMultiFinishingHelper::setFeatureServices(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  for (DM::EventEnum e : {AID::kEventFinishingNone, AID::kEventFinishingDefault, AID::kEventSingleFinishing,
                          AID::kEventMultiFinishing})
    roFeatureServices.RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  for (DM::tagFeatureEnum e : {DM::FEAT_UI_FINSHING_MULTI_STAPLE, DM::FEAT_UI_FINSHING_MULTI_PUNCH,
                               DM::FEAT_UI_FINSHING_MULTI_Z_FOLD})
    roFeatureServices.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(e),
                                       DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

// Adds, after the base rules, the rules that tie the multi options to the single features: first
// kind by kind, then the z-fold against the fold feature, then the edges on which staple and punch
// should meet. Without the integrator interfaces it stops after the base rules.
void UIMultiFinishingHelper::addSynchronizationConstraints() {
  UIAdvancedFinishingHelper::addSynchronizationConstraints();
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  IConstraintsIntegratorMkII& ro = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  const struct {
    // A row says that the single feature eSingle corresponds to the value pszValue of the multi
    // feature eMulti, so a new staple or punch kind needs its row here.
    DM::tagFeatureEnum eSingle;
    DM::tagFeatureEnum eMulti;
    const char16_t* pszValue;
  } kaKinds[] = {
      {DM::FEAT_UI_FINSHING_1_STAPLE_FREE_STAPLE, DM::FEAT_UI_FINSHING_MULTI_STAPLE,
       u"kvnd-multi-staple-free-staple-1"},
      {DM::FEAT_UI_FINSHING_2_STAPLE_FREE_STAPLES, DM::FEAT_UI_FINSHING_MULTI_STAPLE,
       u"kvnd-multi-staple-free-staple-2"},
      {DM::FEAT_UI_FINSHING_1_STAPLE, DM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-1"},
      {DM::FEAT_UI_FINSHING_2_STAPLES, DM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-2"},
      {DM::FEAT_UI_FINSHING_4_STAPLES, DM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-4"},
      {DM::FEAT_UI_FINSHING_CENTER_STAPLE, DM::FEAT_UI_FINSHING_MULTI_STAPLE,
       u"kvnd-multi-staple-center"},
      {DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, DM::FEAT_UI_FINSHING_MULTI_PUNCH, u"kvnd-multi-punch-2"},
      {DM::FEAT_UI_FINSHING_3_HOLE_PUNCH, DM::FEAT_UI_FINSHING_MULTI_PUNCH, u"kvnd-multi-punch-3"},
      {DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, DM::FEAT_UI_FINSHING_MULTI_PUNCH, u"kvnd-multi-punch-4"},
  };
  for (const auto& kro : kaKinds) addMultiFinishingKindConstraints(kro.eSingle, kro.eMulti, MulV(kro.eMulti, kro.pszValue));

  const ValSet koZFolds(MulV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008"),
                        MulV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011"));
  // With the flag on, a fold other than the two z-folds asks for the multi z-fold to be off. The
  // rule after it is the reverse and accepts either z-fold value: it does not pair equal ones.
  // Copying the chosen value into the fold feature happens in ProcessNotification when the
  // selection closes.
  MulAdd(ro,
         MulFlag(true) | MulNotIn(DM::FEAT_UI_FINSHING_FOLD, koZFolds,
                                  FinishingConditionOptions(m_shpToken, DM::FEAT_UI_FINSHING_FOLD)),
         MulIs(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD,
               MulV(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-multi-z-fold-off")),
         ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
  MulAdd(ro, MulFlag(true) | MulIn(DM::FEAT_UI_FINSHING_FOLD, koZFolds),
         MulIn(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD,
               ValSet(MulV(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-1008"),
                      MulV(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-1011"))),
         ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));

  const struct {
    DM::tagFeatureEnum eStaple;
    const char16_t* pszMulti;
    // The four positions stand in the order of kapszPunchEdges below, and the index joins them:
    // kvnd-30 is second, so it goes with kvnd-95. Reordering one list without the others would
    // pair the wrong edges.
    const char16_t* apszStaple[4];
  } kaStapleKinds[] = {
      {DM::FEAT_UI_FINSHING_2_STAPLES,
       u"kvnd-multi-staple-2",
       {u"kvnd-28", u"kvnd-30", u"kvnd-29", u"kvnd-31"}},
      {DM::FEAT_UI_FINSHING_4_STAPLES,
       u"kvnd-multi-staple-4",
       {u"kvnd-40", u"kvnd-42", u"kvnd-41", u"kvnd-43"}},
      {DM::FEAT_UI_FINSHING_CENTER_STAPLE,
       u"kvnd-multi-staple-center",
       {u"kvnd-32", u"kvnd-34", u"kvnd-33", u"kvnd-35"}},
  };
  const char16_t* const kapszPunchEdges[] = {u"kvnd-93", u"kvnd-95", u"kvnd-94", u"kvnd-96"};
  const struct {
    DM::tagFeatureEnum ePunch;
    const char16_t* pszMulti;
  } kaPunchKinds[] = {{DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, u"kvnd-multi-punch-2"},
                      {DM::FEAT_UI_FINSHING_3_HOLE_PUNCH, u"kvnd-multi-punch-3"},
                      {DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, u"kvnd-multi-punch-4"}};
  // Adds the four position pairs for staple and punch kinds that are both supported, at most 3 x 3
  // x 4 = 36 pairs with two rules apiece. The single staple has no row: in addExclusionConstraints
  // its positions go with two edges instead of one.
  for (const auto& kroS : kaStapleKinds) {
    if (!m_pCapabilityManager->isFeatureSupported(kroS.eStaple)) continue;
    for (const auto& kroP : kaPunchKinds) {
      if (!m_pCapabilityManager->isFeatureSupported(kroP.ePunch)) continue;
      for (size_t i = 0; i < 4; ++i)
        addPositionPreferenceConstraints(ro, MulV(DM::FEAT_UI_FINSHING_MULTI_STAPLE, kroS.pszMulti),
                                         MulV(DM::FEAT_UI_FINSHING_MULTI_PUNCH, kroP.pszMulti),
                                         kroS.eStaple, MulV(kroS.eStaple, kroS.apszStaple[i]), kroP.ePunch,
                                         MulV(kroP.ePunch, kapszPunchEdges[i]));
    }
  }
  // Once the multi option says two staples, a centre staple left in its own feature should give
  // way.
  MulAdd(ro,
         MulIs(DM::FEAT_UI_FINSHING_MULTI_STAPLE,
               MulV(DM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-2")),
         MulIs(DM::FEAT_UI_FINSHING_CENTER_STAPLE, DM::VAL_UNSPECIFIED),
         ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE));
}

// Ties one single feature to one multi value in both directions while the flag is on. In the one
// staple row, a set staple feature requires kvnd-multi-staple-1, and an unspecified one forbids
// that value but leaves the other multi staples open. An unsupported single feature gets no rules,
// so the capability manager must know its features before the rules are built.
void UIMultiFinishingHelper::addMultiFinishingKindConstraints(DM::tagFeatureEnum eSingle, DM::tagFeatureEnum eMulti,
                                                              DM::tagValueEnum eValue) {
  if (!m_pCapabilityManager->isFeatureSupported(eSingle) || m_pSourceDataIntegratorInterfaces == nullptr) return;
  IConstraintsIntegratorMkII& ro = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  MulAdd(ro, MulFlag(true) | MulIsNot(eSingle, DM::VAL_UNSPECIFIED), MulIs(eMulti, eValue),
         ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
  MulAdd(ro, MulFlag(true) | MulIs(eSingle, DM::VAL_UNSPECIFIED, FinishingConditionOptions(m_shpToken, eSingle)),
         MulIsNot(eMulti, eValue), ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING));
}

// Makes staple and punch meet on the same edge once both kinds are chosen in the multi options.
// For two staples and two holes at the first position, staple kvnd-28 with a punch not at kvnd-93
// prefers kvnd-93, and punch kvnd-93 with a staple not at kvnd-28 prefers kvnd-28. The not-equal
// condition keeps a rule idle when the pair already matches.
void UIMultiFinishingHelper::addPositionPreferenceConstraints(IConstraintsIntegratorMkII& ro, DM::tagValueEnum eMultiStaple,
                                                              DM::tagValueEnum eMultiPunch, DM::tagFeatureEnum eStaple,
                                                              DM::tagValueEnum eStapleValue, DM::tagFeatureEnum ePunch,
                                                              DM::tagValueEnum ePunchValue) {
  const Condition koKinds = MulIs(DM::FEAT_UI_FINSHING_MULTI_STAPLE, eMultiStaple) |
                            MulIs(DM::FEAT_UI_FINSHING_MULTI_PUNCH, eMultiPunch);
  const ConstraintMkIIOptions koPreference(DM::CT_INTERATTRIBUTE_PREFERENCE);
  MulAdd(ro, koKinds | MulIs(eStaple, eStapleValue) | MulIsNot(ePunch, ePunchValue), MulIs(ePunch, ePunchValue),
         koPreference);
  MulAdd(ro, koKinds | MulIs(ePunch, ePunchValue) | MulIsNot(eStaple, eStapleValue), MulIs(eStaple, eStapleValue),
         koPreference);
}

// The groups below differ in scope: A applies whether the flag is on or off, B splits by the flag
// when the multi z-fold is supported, and C settles what the flag excludes and what excludes the
// flag. The capability manager must be set, as its answers select the rules in A and B.
void UIMultiFinishingHelper::addExclusionConstraints() {
  UIAdvancedFinishingHelper::addExclusionConstraints();
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  IConstraintsIntegratorMkII& ro = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  UIFinishingCapabilityManager& roManager = *m_pCapabilityManager;
  const ConstraintMkIIOptions koNothing(DM::DBE_DISABLE_NOTHING);
  const ConstraintMkIIOptions koDefault;
  const DM::tagFeatureEnum kaePunches[] = {DM::FEAT_UI_FINSHING_2_HOLE_PUNCH,
                                           DM::FEAT_UI_FINSHING_3_HOLE_PUNCH,
                                           DM::FEAT_UI_FINSHING_4_HOLE_PUNCH};
  const auto P = [](const char16_t* psz) { return MulV(DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, psz); };
  // The edge values are looked up under the two hole feature and used for the three and four hole
  // features too, so the code counts on a name giving the same value under those features.
  const DM::tagValueEnum ke93 = P(u"kvnd-93"), ke94 = P(u"kvnd-94"), ke95 = P(u"kvnd-95"), ke96 = P(u"kvnd-96");

  // A: the punch edge follows the staple edge.
  const struct {
    DM::tagFeatureEnum eStaple;
    const char16_t* apszStaple[4];
    // aoExcluded[i] belongs to apszStaple[i] and holds the edges barred at that position. Two
    // staples at kvnd-30 bar 93, 94 and 96 and leave 95; a single staple at kvnd-23 bars 93 and 94
    // and leaves 95 and 96. The sets name edges alone, so having no punch does not break the rule.
    ValSet aoExcluded[4];
  } kaSectionA[] = {
      {DM::FEAT_UI_FINSHING_1_STAPLE,
       {u"kvnd-20", u"kvnd-23", u"kvnd-22", u"kvnd-21"},
       {ValSet(ke95, ke96), ValSet(ke93, ke94), ValSet(ke93, ke96), ValSet(ke94, ke95)}},
      {DM::FEAT_UI_FINSHING_2_STAPLES,
       {u"kvnd-28", u"kvnd-30", u"kvnd-29", u"kvnd-31"},
       {ValSet(ke94, ke95, ke96), ValSet(ke93, ke94, ke96), ValSet(ke93, ke95, ke96),
        ValSet(ke93, ke94, ke95)}},
      {DM::FEAT_UI_FINSHING_4_STAPLES,
       {u"kvnd-40", u"kvnd-42", u"kvnd-41", u"kvnd-43"},
       {ValSet(ke94, ke95, ke96), ValSet(ke93, ke94, ke96), ValSet(ke93, ke95, ke96),
        ValSet(ke93, ke94, ke95)}},
      {DM::FEAT_UI_FINSHING_CENTER_STAPLE,
       {u"kvnd-32", u"kvnd-34", u"kvnd-33", u"kvnd-35"},
       {ValSet(ke94, ke95, ke96), ValSet(ke93, ke94, ke96), ValSet(ke93, ke95, ke96),
        ValSet(ke93, ke94, ke95)}},
  };
  for (const auto& kroS : kaSectionA) {
    if (!roManager.isFeatureSupported(kroS.eStaple)) continue;
    for (DM::tagFeatureEnum eP : kaePunches) {
      if (!roManager.isFeatureSupported(eP)) continue;
      for (size_t i = 0; i < 4; ++i)
        MulAdd(ro, MulIs(kroS.eStaple, MulV(kroS.eStaple, kroS.apszStaple[i])), MulNotIn(eP, kroS.aoExcluded[i]),
               koNothing);
    }
  }

  // B: the multi z-fold against edges and media.
  const auto M = [](const char16_t* psz) { return MulV(DM::FEAT_MEDIA_SIZE_OPTION, psz); };
  // The media sizes on which staples or holes on the 93 and 95 side either need a z-fold or are
  // ruled out, depending on the flag and on whether the multi z-fold is supported.
  const ValSet koLarge(M(u"ledger"), M(u"iso-a3"), M(u"jis-b4"), M(u"prc-8k-270x390"), M(u"taiwan-815"));
  // Covers more than the job's own media, which koJobMedia is limited to. The rules for the flag
  // on test this wider one; those for the flag off, and those without a multi z-fold, test the
  // job's media.
  const ConstrainableFeature koAnyMedia(FeatureId(DM::FEAT_MEDIA_SIZE_OPTION),
                                        ContextSet::AnyJobSpecialPagePadPrintingEffectiveMediaCol(),
                                        DM::IN_SET);
  const ConstrainableFeature koJobMedia(FeatureId(DM::FEAT_MEDIA_SIZE_OPTION),
                                        ContextSet::JobEffectiveMediaCol(), DM::IN_SET);
  const Condition koJobLarge(koJobMedia, DM::EQUAL_TO, koLarge);
  const auto S = [](DM::tagFeatureEnum e, const char16_t* psz) { return MulV(e, psz); };
  // With the multi z-fold supported, the rules steer between off, kvnd-1008 and kvnd-1011; the
  // else branch has no such fold to ask for and bars the edges outright.
  if (roManager.isFeatureSupported(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD)) {
    const Condition koOn = MulFlag(true);
    const Condition koAnyLarge(koAnyMedia, DM::EQUAL_TO, koLarge);
    const Condition koZOff = MulIs(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD,
                                   S(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-multi-z-fold-off"));
    const Condition koZNotOff = MulIsNot(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD,
                                         S(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-multi-z-fold-off"));
    const Condition koZNot1011 = MulIsNot(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD,
                                          S(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-1011"));
    const Condition koZNot1008 = MulIsNot(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD,
                                          S(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-1008"));
    // A z-fold needs a staple or a punch as partner; with both unspecified it goes back to off.
    MulAdd(ro,
           koOn | MulIs(DM::FEAT_UI_FINSHING_MULTI_STAPLE, DM::VAL_UNSPECIFIED) |
               MulIs(DM::FEAT_UI_FINSHING_MULTI_PUNCH, DM::VAL_UNSPECIFIED),
           koZOff, koDefault);
    // Unspecified is in the list so that a missing media size does not count as an unlisted one.
    // The rule needs both an unlisted size and a fold that is not a z-fold before it asks for off.
    const ValSet koKnownSizes(M(u"taiwan-815"), M(u"prc-8k-270x390"), M(u"taiwan-16K-194x267"), M(u"prc-16k-195x270"),
                              M(u"jis-b4"), M(u"jis-b5"), M(u"iso-a3"), M(u"iso-a4"), M(u"ledger"), M(u"na-letter"),
                              M(u"Mixed_Sizes"), DM::VAL_UNSPECIFIED);
    MulAdd(
        ro,
        koOn | Condition(koAnyMedia, DM::NOT_EQUAL_TO, koKnownSizes) |
            MulNotIn(DM::FEAT_UI_FINSHING_FOLD, ValSet(S(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008"),
                                                            S(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011"))),
        koZOff, koDefault);
    // In this rule, the next one and the punch loop, the positions that go with edges 94 and 96
    // require the z-fold to be off.
    MulAdd(ro,
           koOn | MulIn(DM::FEAT_UI_FINSHING_2_STAPLES,
                        ValSet(S(DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-29"),
                               S(DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-31"))),
           koZOff, koDefault);
    MulAdd(ro,
           koOn | MulIn(DM::FEAT_UI_FINSHING_CENTER_STAPLE,
                        ValSet(S(DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-33"),
                               S(DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-35"))),
           koZOff, koDefault);
    for (DM::tagFeatureEnum eP : kaePunches) MulAdd(ro, koOn | MulIn(eP, ValSet(ke94, ke96)), koZOff, koDefault);
    // The counterpart for the 93 and 95 side, where large media require a z-fold. With two staples
    // chosen in the multi option and placed at kvnd-28 on ledger, off is barred here and kvnd-1011
    // further down, which leaves kvnd-1008.
    MulAdd(ro,
           koOn | koAnyLarge |
               MulIs(DM::FEAT_UI_FINSHING_MULTI_STAPLE,
                     S(DM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-2")) |
               MulIn(DM::FEAT_UI_FINSHING_2_STAPLES,
                     ValSet(S(DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-28"),
                            S(DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-30"))),
           koZNotOff, koDefault);
    MulAdd(ro,
           koOn | koAnyLarge |
               MulIs(DM::FEAT_UI_FINSHING_MULTI_STAPLE,
                     S(DM::FEAT_UI_FINSHING_MULTI_STAPLE, u"kvnd-multi-staple-center")) |
               MulIn(DM::FEAT_UI_FINSHING_CENTER_STAPLE,
                     ValSet(S(DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-32"),
                            S(DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-34"))),
           koZNotOff, koDefault);
    // Shares its index with kaePunches, so the order two, three, four holes must be the same in
    // both for the multi value and the edge to belong to one punch.
    const char16_t* const kapszMultiPunch[] = {u"kvnd-multi-punch-2", u"kvnd-multi-punch-3", u"kvnd-multi-punch-4"};
    for (size_t i = 0; i < 3; ++i)
      MulAdd(ro,
             koOn | koAnyLarge |
                 MulIs(DM::FEAT_UI_FINSHING_MULTI_PUNCH,
                       S(DM::FEAT_UI_FINSHING_MULTI_PUNCH, kapszMultiPunch[i])) |
                 MulIn(kaePunches[i], ValSet(ke93, ke95)),
             koZNotOff, koDefault);
    // While the flag is false, group C keeps the multi z-fold unspecified, so large job media
    // close the 93 and 95 side to two staples, centre staples and punches instead of asking for a
    // fold.
    const Condition koOff = MulFlag(false);
    MulAdd(ro, koOff | koJobLarge,
           MulNotIn(DM::FEAT_UI_FINSHING_2_STAPLES,
                    ValSet(S(DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-28"),
                           S(DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-30"))),
           koDefault);
    MulAdd(ro, koOff | koJobLarge,
           MulNotIn(DM::FEAT_UI_FINSHING_CENTER_STAPLE,
                    ValSet(S(DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-32"),
                           S(DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-34"))),
           koDefault);
    MulAdd(ro, koOff | koJobLarge, MulNotIn(DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, ValSet(ke93, ke95)),
           koDefault);
    MulAdd(ro, koOff | koJobLarge, MulNotIn(DM::FEAT_UI_FINSHING_3_HOLE_PUNCH, ValSet(ke93, ke95)),
           koDefault);
    // The four hole punch has a shorter list of sizes: jis-b4 and prc-8k-270x390 do not close
    // these edges for it.
    MulAdd(ro,
           koOff | Condition(koJobMedia, DM::EQUAL_TO, ValSet(M(u"ledger"), M(u"iso-a3"), M(u"taiwan-815"))),
           MulNotIn(DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, ValSet(ke93, ke95)), koDefault);
    // From here on the position decides the z-fold variant: staples and holes that go with 93 bar
    // kvnd-1011, those that go with 95 bar kvnd-1008. The single staple is split in the same way,
    // with 20 and 21 on one side and 22 and 23 on the other. Off remains possible unless a
    // large-media rule above bars it.
    MulAdd(ro,
           koOn | MulIn(DM::FEAT_UI_FINSHING_1_STAPLE,
                        ValSet(S(DM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-21"),
                               S(DM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-20"))),
           koZNot1011, koDefault);
    MulAdd(ro,
           koOn | MulIn(DM::FEAT_UI_FINSHING_1_STAPLE,
                        ValSet(S(DM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-22"),
                               S(DM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-23"))),
           koZNot1008, koDefault);
    MulAdd(
        ro,
        koOn | MulIs(DM::FEAT_UI_FINSHING_2_STAPLES, S(DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-28")),
        koZNot1011, koDefault);
    MulAdd(
        ro,
        koOn | MulIs(DM::FEAT_UI_FINSHING_2_STAPLES, S(DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-30")),
        koZNot1008, koDefault);
    MulAdd(ro,
           koOn | MulIs(DM::FEAT_UI_FINSHING_CENTER_STAPLE,
                        S(DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-34")),
           koZNot1008, koDefault);
    MulAdd(ro,
           koOn | MulIs(DM::FEAT_UI_FINSHING_CENTER_STAPLE,
                        S(DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-32")),
           koZNot1011, koDefault);
    for (DM::tagFeatureEnum eP : kaePunches) {
      MulAdd(ro, koOn | MulIs(eP, ke93), koZNot1011, koDefault);
      MulAdd(ro, koOn | MulIs(eP, ke95), koZNot1008, koDefault);
    }
  } else {
    // There is no flag condition here: these edges are closed on large job media whether or not
    // the flag is on, and the four hole punch uses the full size list.
    MulAdd(ro, koJobLarge,
           MulNotIn(DM::FEAT_UI_FINSHING_2_STAPLES,
                    ValSet(S(DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-28"),
                           S(DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-30"))),
           koDefault);
    MulAdd(ro, koJobLarge,
           MulNotIn(DM::FEAT_UI_FINSHING_CENTER_STAPLE,
                    ValSet(S(DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-32"),
                           S(DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-34"))),
           koDefault);
    for (DM::tagFeatureEnum eP : kaePunches) MulAdd(ro, koJobLarge, MulNotIn(eP, ValSet(ke93, ke95)), koDefault);
  }

  // C: multiple finishing against the single-finisher features.
  MulAdd(ro, MulNotFlag(), MulIs(DM::FEAT_UI_FINSHING_MULTI_STAPLE, DM::VAL_UNSPECIFIED), koNothing);
  MulAdd(ro, MulNotFlag(), MulIs(DM::FEAT_UI_FINSHING_MULTI_PUNCH, DM::VAL_UNSPECIFIED), koNothing);
  MulAdd(ro, MulNotFlag(), MulIs(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, DM::VAL_UNSPECIFIED), koNothing);
  // Booklets win over multiple finishing: in these two rules the booklet is the trigger and the
  // flag gives way, while in the rules from bind onward the flag is the trigger and the other
  // feature gives way.
  MulAdd(ro, Condition(ConstrainableFeature(DM::FEAT_BOOKLET), DM::EQUAL_TO, true), MulFlag(false),
         koNothing);
  MulAdd(ro, MulIsNot(DM::FEAT_UI_FINSHING_BOOKLET, DM::VAL_UNSPECIFIED), MulFlag(false), koNothing);
  MulAdd(ro, MulFlag(true), MulIs(DM::FEAT_UI_FINSHING_BIND, DM::VAL_UNSPECIFIED), koNothing);
  MulAdd(ro, MulFlag(true), MulIs(DM::FEAT_UI_FINSHING_BOOKLET_MAKER, DM::VAL_UNSPECIFIED), koNothing);
  MulAdd(
      ro, MulFlag(true),
      Condition(ConstrainableFeature(SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE)),
                DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
      koNothing);
  MulAdd(ro, MulFlag(true), MulIs(DM::FEAT_UI_COIL_PUNCH, DM::VAL_UNSPECIFIED), koNothing);
  MulAdd(ro, MulFlag(true), MulIs(DM::FEAT_UI_FINSHING_NONE, DM::VAL_UNSPECIFIED), koNothing);
  MulAdd(ro, MulFlag(true),
         Condition(ConstrainableFeature(DM::FEAT_UI_FINSHING_PRINTER_DEF), DM::EQUAL_TO, false),
         koNothing);
  // kvnd-1008 and kvnd-1011 are not in this set, since the z-fold rules need them to stand beside
  // the flag; the folds listed here are cleared when the flag is on.
  const ValSet koPlainFolds(
      S(DM::FEAT_UI_FINSHING_FOLD, u"1000"), S(DM::FEAT_UI_FINSHING_FOLD, u"1001"),
      S(DM::FEAT_UI_FINSHING_FOLD, u"1003"), S(DM::FEAT_UI_FINSHING_FOLD, u"1004"),
      S(DM::FEAT_UI_FINSHING_FOLD, u"1005"), S(DM::FEAT_UI_FINSHING_FOLD, u"1012"),
      S(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple"),
      S(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-113"));
  MulAdd(ro, MulFlag(true) | MulIn(DM::FEAT_UI_FINSHING_FOLD, koPlainFolds),
         MulIs(DM::FEAT_UI_FINSHING_FOLD, DM::VAL_UNSPECIFIED), koNothing);
}

// Counts staple, punch and z-fold, giving 0 to 3; two is the threshold for multiple finishing. Two
// staples with the z-fold at off count 1, because off is a set value but no finishing. The caller
// must have made sure that the feature services exist.
int UIMultiFinishingHelper::countChosenKinds() {
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const DM::tagValueEnum keS = ro.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_STAPLE))
                                   .GetValue()
                                   .GetValueEnum();
  const DM::tagValueEnum keP =
      ro.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_PUNCH)).GetValue().GetValueEnum();
  const DM::tagValueEnum keZ = ro.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD))
                                   .GetValue()
                                   .GetValueEnum();
  const bool kfZ = keZ != DM::VAL_UNSPECIFIED &&
                   keZ != MulV(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-multi-z-fold-off");
  return (keS != DM::VAL_UNSPECIFIED ? 1 : 0) + (keP != DM::VAL_UNSPECIFIED ? 1 : 0) + (kfZ ? 1 : 0);
}

// Raises the flag together with the marker. The flag drives the rules, while the marker is what
// makes ProcessNotification recount when a multi option changes later.
void UIMultiFinishingHelper::setMultiple() {
  AID::Services(m_pFeatureServices)
      ->GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG))
      .SetValue(true);
  AID::Services(m_pFeatureServices)
      ->GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_IS_MULTIPLE_FINISHING))
      .SetValue(true);
  announceChange();
}

// The marker is set to false and then made unspecified, so it does not stay behind as a specified
// setting. The multi options are not touched here; the rules of group C ask for them to be
// unspecified once the flag is down.
void UIMultiFinishingHelper::clearMultiple() {
  AID::Services(m_pFeatureServices)
      ->GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG))
      .SetValue(false);
  BooleanFeatureRef oMultiple =
      AID::Services(m_pFeatureServices)
          ->GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_IS_MULTIPLE_FINISHING));
  oMultiple.SetValue(false);
  oMultiple.SetIsSpecified(false, false);
  announceChange();
}

// Sorts a notification into three cases: the multi selection event, another event, or a feature
// change. The base gets it afterwards in all three, so it works with the flag already updated;
// without feature services the notification is dropped before that.
void UIMultiFinishingHelper::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  if (AID::Services(m_pFeatureServices) == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const auto* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  // The empty event value is a filler for feature changes; the tests below look at kpoEvent first,
  // so it is not compared.
  const DM::EventEnum keEvent = kpoEvent != nullptr ? kpoEvent->GetEventId().GetEventEnum() : DM::EventEnum{};
  if (kpoEvent != nullptr && keEvent == AID::kEventMultiFinishing) {
    if (MulHasFlag(kpoEvent->GetParam())) {
      // Opening raises the flag at once, so that the flag's rules apply during the selection, but
      // leaves the marker alone. The open state holds back the recount below, since the first kind
      // chosen would count 1 and could end the selection.
      m_bMultiFinishingSelectionOpen = true;
      ro.GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG)).SetValue(true);
      announceChange();
    } else {
      if (countChosenKinds() >= 2) {
        const DM::tagValueEnum keZ =
            ro.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD))
                .GetValue()
                .GetValueEnum();
        // Copies the z-fold into the fold feature. With the flag on, a fold feature that holds
        // something else would ask for the multi z-fold to be off and so undo the choice.
        if (keZ != DM::VAL_UNSPECIFIED &&
            keZ != MulV(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-multi-z-fold-off"))
          ro.GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_FOLD))
              .SetValue(ValueId(getFoldValueForMultiZFold()), true, false);
        setMultiple();
      } else {
        clearMultiple();
      }
      // Reset last, so that changes arriving during the writes above still meet an open selection
      // and start no recount.
      m_bMultiFinishingSelectionOpen = false;
    }
  } else if (kpoEvent != nullptr) {
    // Choosing a single finishing, none or the default ends multiple finishing; of the two state
    // features, the flag alone is lowered here.
    if (ro.IsFeatureSupported(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG), true) &&
        (keEvent == AID::kEventSingleFinishing || keEvent == AID::kEventFinishingNone ||
         keEvent == AID::kEventFinishingDefault))
      ro.GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG)).SetValue(false);
  } else {
    // A feature change outside an open selection. With staple and punch chosen, removing the punch
    // leaves a count of 1 and multiple finishing is cleared; with a z-fold as third kind the count
    // is 2 and it stays.
    bool fMultiple = false;
    ro.GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_IS_MULTIPLE_FINISHING))
        .GetValue(fMultiple, DM::E_ASSERT_IF_UNSUPPORTED);
    if (!m_bMultiFinishingSelectionOpen && fMultiple) {
      if (countChosenKinds() >= 2)
        setMultiple();
      else
        clearMultiple();
    }
  }
  UIAdvancedFinishingHelper::ProcessNotification(kroNotification, uiPriority);
}

// Finds the fold feature's value for the chosen multi z-fold. kvnd-1008 becomes the value of the
// same name under the fold feature, and a value other than unspecified, off or kvnd-1008 is taken
// as kvnd-1011. Without services the answer is unspecified.
DM::tagValueEnum UIMultiFinishingHelper::getFoldValueForMultiZFold() {
  if (AID::Services(m_pFeatureServices) == nullptr) return DM::VAL_UNSPECIFIED;
  const DM::tagValueEnum keZ =
      AID::Services(m_pFeatureServices)
          ->GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD))
          .GetValue()
          .GetValueEnum();
  if (keZ == DM::VAL_UNSPECIFIED) return DM::VAL_UNSPECIFIED;
  if (keZ == MulV(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-multi-z-fold-off")) return keZ;
  if (keZ == MulV(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD, u"kvnd-1008"))
    return MulV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008");
  return MulV(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011");
}

// Proposes a value for a finishing feature from its partner in the multi choice: a staple position
// from the punch edge, a punch edge from the staple position, a fold from the multi z-fold. For
// staples and punches it reads the partner's multi option to learn which single feature to ask,
// then that feature's position. Callers must keep to the features handled below; another one runs
// into X_UNREACHABLE.
OdqSharedPtr<const AttributeValue> UIMultiFinishingHelper::getPreferredAlternateValue(DM::tagFeatureEnum eFeature) {
  // Before the current settings exist there is nothing to prefer.
  if (AID::Services(m_pFeatureServices) == nullptr) return MulValue(DM::VAL_UNSPECIFIED);
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const auto kfnRead = [&ro](DM::tagFeatureEnum e) {
    return ro.GetOptionFeature(SettingIdentifier(e)).GetValue().GetValueEnum();
  };
  const struct {
    DM::tagFeatureEnum eFeature;
    const char16_t* apsz[5];  // punch unspecified, then edges 93, 94, 96, 95
  } kaStaples[] = {
      {DM::FEAT_UI_FINSHING_1_STAPLE, {u"kvnd-20", u"kvnd-20", u"kvnd-20", u"kvnd-21", u"kvnd-22"}},
      {DM::FEAT_UI_FINSHING_CENTER_STAPLE, {u"kvnd-32", u"kvnd-32", u"kvnd-33", u"kvnd-35", u"kvnd-34"}},
      {DM::FEAT_UI_FINSHING_2_STAPLES, {u"kvnd-28", u"kvnd-28", u"kvnd-29", u"kvnd-31", u"kvnd-30"}},
      {DM::FEAT_UI_FINSHING_4_STAPLES, {u"kvnd-40", u"kvnd-40", u"kvnd-41", u"kvnd-43", u"kvnd-42"}},
  };
  for (const auto& kroS : kaStaples) {
    if (kroS.eFeature != eFeature) continue;
    const DM::tagValueEnum keP = kfnRead(DM::FEAT_UI_FINSHING_MULTI_PUNCH);
    if (keP == DM::VAL_UNSPECIFIED) return MulValue(MulV(eFeature, kroS.apsz[0]));
    // The multi punch value tells which punch feature holds the edge; a value other than two or
    // three holes counts as four.
    const DM::tagFeatureEnum kePunch =
        keP == MulV(DM::FEAT_UI_FINSHING_MULTI_PUNCH, u"kvnd-multi-punch-2")
            ? DM::FEAT_UI_FINSHING_2_HOLE_PUNCH
        : keP == MulV(DM::FEAT_UI_FINSHING_MULTI_PUNCH, u"kvnd-multi-punch-3")
            ? DM::FEAT_UI_FINSHING_3_HOLE_PUNCH
            : DM::FEAT_UI_FINSHING_4_HOLE_PUNCH;
    const DM::tagValueEnum keEdge = kfnRead(kePunch);
    const char16_t* const kapszEdges[] = {u"kvnd-93", u"kvnd-94", u"kvnd-96", u"kvnd-95"};
    // kapszEdges follows the second to fifth entries of apsz, hence i + 1. A centre staple with
    // three holes at kvnd-96 matches at i = 2 and gets apsz[3], kvnd-35. A punch at none of these
    // edges gives unspecified.
    for (size_t i = 0; i < 4; ++i)
      if (keEdge == MulV(DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, kapszEdges[i]))
        return MulValue(MulV(eFeature, kroS.apsz[i + 1]));
    return MulValue(DM::VAL_UNSPECIFIED);
  }
  if (eFeature == DM::FEAT_UI_FINSHING_2_HOLE_PUNCH ||
      eFeature == DM::FEAT_UI_FINSHING_3_HOLE_PUNCH ||
      eFeature == DM::FEAT_UI_FINSHING_4_HOLE_PUNCH) {
    const DM::tagValueEnum keS = kfnRead(DM::FEAT_UI_FINSHING_MULTI_STAPLE);
    // With no staple to follow, the punch takes kvnd-93, the edge that also goes with the staple
    // positions proposed when there is no punch.
    if (keS == DM::VAL_UNSPECIFIED) return MulValue(MulV(eFeature, u"kvnd-93"));
    const struct {
      const char16_t* pszMulti;
      DM::tagFeatureEnum eStaple;
    } kaKinds[] = {{u"kvnd-multi-staple-1", DM::FEAT_UI_FINSHING_1_STAPLE},
                   {u"kvnd-multi-staple-2", DM::FEAT_UI_FINSHING_2_STAPLES},
                   {u"kvnd-multi-staple-4", DM::FEAT_UI_FINSHING_4_STAPLES},
                   {u"kvnd-multi-staple-free-staple-1", DM::FEAT_UI_FINSHING_1_STAPLE_FREE_STAPLE},
                   {u"kvnd-multi-staple-free-staple-2", DM::FEAT_UI_FINSHING_2_STAPLE_FREE_STAPLES}};
    // The centre staple is the fallback, which is why kaKinds has no row for it.
    DM::tagFeatureEnum eStaple = DM::FEAT_UI_FINSHING_CENTER_STAPLE;
    for (const auto& kro : kaKinds)
      if (keS == MulV(DM::FEAT_UI_FINSHING_MULTI_STAPLE, kro.pszMulti)) eStaple = kro.eStaple;
    const DM::tagValueEnum keV = kfnRead(eStaple);
    const struct {
      // Read from staple position to punch edge: a single staple at kvnd-23 gives kvnd-95.
      // Positions 20 and 21 both give 93, so a single staple does not lead to 96. Free staples
      // have no rows and end in unspecified, as does a staple feature without a position.
      DM::tagFeatureEnum eStaple;
      const char16_t* psz;
      const char16_t* pszEdge;
    } kaPositions[] = {
        {DM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-20", u"kvnd-93"},
        {DM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-21", u"kvnd-93"},
        {DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-28", u"kvnd-93"},
        {DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-32", u"kvnd-93"},
        {DM::FEAT_UI_FINSHING_4_STAPLES, u"kvnd-40", u"kvnd-93"},
        {DM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-22", u"kvnd-94"},
        {DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-29", u"kvnd-94"},
        {DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-33", u"kvnd-94"},
        {DM::FEAT_UI_FINSHING_4_STAPLES, u"kvnd-41", u"kvnd-94"},
        {DM::FEAT_UI_FINSHING_1_STAPLE, u"kvnd-23", u"kvnd-95"},
        {DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-30", u"kvnd-95"},
        {DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-34", u"kvnd-95"},
        {DM::FEAT_UI_FINSHING_4_STAPLES, u"kvnd-42", u"kvnd-95"},
        {DM::FEAT_UI_FINSHING_2_STAPLES, u"kvnd-31", u"kvnd-96"},
        {DM::FEAT_UI_FINSHING_CENTER_STAPLE, u"kvnd-35", u"kvnd-96"},
        {DM::FEAT_UI_FINSHING_4_STAPLES, u"kvnd-43", u"kvnd-96"},
    };
    for (const auto& kro : kaPositions)
      if (keV != DM::VAL_UNSPECIFIED && keV == MulV(kro.eStaple, kro.psz)) return MulValue(MulV(eFeature, kro.pszEdge));
    return MulValue(DM::VAL_UNSPECIFIED);
  }
  if (eFeature == DM::FEAT_UI_FINSHING_FOLD) return MulValue(getFoldValueForMultiZFold());
  X_UNREACHABLE();
  return MulValue(DM::VAL_UNSPECIFIED);
}
