/*
 * Turns finishing choices in the interface into entries of the job's "finishings" list and booklet
 * members, and keeps choices that cannot go together apart. Most of the work is declarative:
 * addSynchronizationConstraints and addExclusionConstraints register trigger and target rules
 * once, and the constraint engine applies them later. The capability manager decides which rule
 * blocks are registered, while the feature services passed to setFeatureServices are what the
 * event handling reads and writes. getUIValueForFinishingValue is the lookup from a list entry
 * back to an interface value, so its pairs must stay in step with those in the synchronization
 * rules.
 */
#include "UIAdvancedFinishingHelper.h"

#include <string>

#include "BooleanFeatureRef.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "IConstraintsIntegratorMkII.h"
#include "OdqSharedPtr.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "UIAdvancedFinishingIds.h"
#include "UIFinishingCapabilityManager.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace AID = UIAdvancedFinishingIds;

namespace {

// List entries are found by name within "finishings", so the strings passed here, such as u"20",
// are value names and not enum numbers.
DM::tagValueEnum AdvFin(const char16_t* psz) { return AID::Value(DM::FEAT_FINISHINGS, psz); }

// Shared by nearly all synchronization rules. It combines the setting that disables nothing with
// the privileged observer priority, so a rule changes values without greying out choices.
ConstraintMkIIOptions AdvStd() {
  return ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING) |
         ConstraintMkIIOptions(DM::OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED);
}
// Adds the preference type to the standard options; used only for the rules that derive a punch
// choice from the list.
ConstraintMkIIOptions AdvPref() { return AdvStd() | ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE); }
ConstraintMkIIOptions AdvNothing() { return ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING); }

// Built once and shared by reference. With this option a condition on the list also asks that the
// list is not unspecified.
const ConditionOptions& AdvN() {
  static const ConditionOptions ko(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED);
  return ko;
}
// Makes a condition count as true when its feature is not supported. The "none of these is
// selected" rules need it: without it, one missing feature would keep the whole rule from firing.
const ConditionOptions& AdvU() {
  static const ConditionOptions ko(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED);
  return ko;
}

// The conditions on "finishings": always a set, also of one value.
Condition AdvContains(DM::tagValueEnum eFinishing) {
  return Condition(ConstrainableFeature(DM::FEAT_FINISHINGS), DM::CONTAINS, ValSet(eFinishing), AdvN());
}
// Asks for two entries in the same list, which the punch rules need because a position entry alone
// does not tell the number of holes.
Condition AdvContains(DM::tagValueEnum e1, DM::tagValueEnum e2) {
  return Condition(ConstrainableFeature(DM::FEAT_FINISHINGS), DM::CONTAINS, ValSet(e1, e2), AdvN());
}
// The default options leave out the "not unspecified" demand; callers that want it pass AdvN()
// themselves.
Condition AdvLacks(DM::tagValueEnum eFinishing, const ConditionOptions& kroOptions = ConditionOptions()) {
  return Condition(ConstrainableFeature(DM::FEAT_FINISHINGS), DM::DOES_NOT_CONTAIN, ValSet(eFinishing),
                   kroOptions);
}
Condition AdvIs(DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue, const ConditionOptions& kro = ConditionOptions()) {
  return Condition(ConstrainableFeature(eFeature), DM::EQUAL_TO, eValue, kro);
}
Condition AdvIsNot(DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue, const ConditionOptions& kro = ConditionOptions()) {
  return Condition(ConstrainableFeature(eFeature), DM::NOT_EQUAL_TO, eValue, kro);
}
Condition AdvIn(DM::tagFeatureEnum eFeature, const ValSet& kroSet) {
  return Condition(ConstrainableFeature(eFeature), DM::EQUAL_TO, kroSet);
}
// With a set, the comparison is meant as "none of these values". The z-fold removal rules and the
// booklet member resets depend on that reading.
Condition AdvNotIn(DM::tagFeatureEnum eFeature, const ValSet& kroSet) {
  return Condition(ConstrainableFeature(eFeature), DM::NOT_EQUAL_TO, kroSet);
}
Condition AdvOn(DM::tagFeatureEnum eFeature) { return Condition(ConstrainableFeature(eFeature), DM::EQUAL_TO, true); }
// Compares with true instead of asking for false, so the rule does not depend on the switch
// holding an explicit false.
Condition AdvNotOn(DM::tagFeatureEnum eFeature) {
  return Condition(ConstrainableFeature(eFeature), DM::NOT_EQUAL_TO, true);
}

// When the trigger holds, the engine is to make the target hold. The order of the two arguments
// matters, as both have the same type and a swap would still compile.
void AdvAdd(IConstraintsIntegratorMkII& ro, const Condition& kroTrigger, const Condition& kroTarget,
            const ConstraintMkIIOptions& kroOptions) {
  // The new definition goes straight into a shared pointer, so nothing here has to delete it.
  ro.AddConstraintMkIIDefinition(
      OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroTrigger, kroTarget, kroOptions)));
}

// Reads the untyped event parameter as one byte: null and zero mean false, any other value true. A
// sender must therefore pass a pointer to a readable byte, not the flag itself cast to a pointer.
bool AdvHasFlag(void* pv) { return pv != nullptr && *static_cast<const unsigned char*>(pv) != 0; }

}  // namespace

UIAdvancedFinishingHelper::UIAdvancedFinishingHelper(SourceDataIntegratorInterfaces* pInterfaces,
                                                     UIFinishingCapabilityManager* pCapabilityManager)
    : UIFinishingHelper(pInterfaces, pCapabilityManager) {}

UIAdvancedFinishingHelper::~UIAdvancedFinishingHelper() = default;

// Keeps the address of the services, not a copy, so they must stay alive as long as this helper
// uses them. It also subscribes to the three events that ProcessNotification tells apart; a new
// event needs both an entry here and a branch there.
void UIAdvancedFinishingHelper::setFeatureServices(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  for (DM::EventEnum e : {AID::kEventFinishingNone, AID::kEventFinishingDefault, AID::kEventSingleFinishing})
    roFeatureServices.RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

// Support is asked once, while the rules are registered, so the capability manager must already
// know its features when this runs. A later change of support adds or removes no rule. The base
// rules go in first, even when there are no interfaces to add to here.
void UIAdvancedFinishingHelper::addSynchronizationConstraints() {
  UIFinishingHelper::addSynchronizationConstraints();
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  IConstraintsIntegratorMkII& ro = m_pSourceDataIntegratorInterfaces->GetConstraintsIntegrator();
  UIFinishingCapabilityManager& roManager = *m_pCapabilityManager;
  const auto kfnValue = [](DM::tagFeatureEnum e, const char16_t* psz) { return AID::Value(e, psz); };
  // The list entry 111 stands behind two interface choices, this bi-fold and the booklet value
  // below, which is why 111 gets hand-written rules and not the simple pairing used for other
  // entries.
  const DM::tagValueEnum keBifold = kfnValue(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple");
  const DM::tagValueEnum keBooklet111 = kfnValue(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111");
  const DM::tagValueEnum keBooklet110 = kfnValue(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110");
  const DM::tagValueEnum ke111 = AdvFin(u"111");

  // Block A: without booklet trimming or square folding, booklet and bi-fold
  // selections go straight into the list.
  const bool kfTrimOrSquareFold = roManager.isFeatureSupported(DM::FEAT_BOOKLET_TRIM_WIDTH) ||
                                  roManager.isFeatureSupported(DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE);
  // Exactly one of blocks A and F is registered. Both write 110 and 111, and block F does so under
  // conditions that A's unconditional rules would contradict.
  if (!kfTrimOrSquareFold) {
    addFinishingSyncConstraints(DM::FEAT_UI_FINSHING_BOOKLET, keBooklet110, AdvFin(u"110"));
    addFinishingSyncConstraints(DM::FEAT_UI_FINSHING_FOLD,
                                kfnValue(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-113"), AdvFin(u"113"));
    AdvAdd(ro, AdvIs(DM::FEAT_UI_FINSHING_FOLD, keBifold), AdvContains(ke111), AdvStd());
    AdvAdd(ro, AdvIs(DM::FEAT_UI_FINSHING_BOOKLET, keBooklet111), AdvContains(ke111), AdvStd());
    // 111 may go only when neither owner selects it, so both conditions are joined in one rule.
    // With two separate rules, booklet kvnd-111 and no bi-fold would add 111 and remove it again.
    // AdvU() lets the rule work on a device that has only one of the two features.
    AdvAdd(ro,
           AdvIsNot(DM::FEAT_UI_FINSHING_FOLD, keBifold, AdvU()) |
               AdvIsNot(DM::FEAT_UI_FINSHING_BOOKLET, keBooklet111, AdvU()),
           AdvLacks(ke111), AdvStd());
  }

  // Block B: staples, none, coil punch, punching and the z-fold variants.
  const struct {
    DM::tagFeatureEnum eFeature;
    // Names as used in the list; the interface value is the same name with "kvnd-" in front, for
    // example "20" and "kvnd-20".
    const char16_t* apsz[4];
  } kaStaples[] = {
      {DM::FEAT_UI_FINSHING_1_STAPLE, {u"20", u"21", u"22", u"23"}},
      {DM::FEAT_UI_FINSHING_CENTER_STAPLE, {u"32", u"33", u"35", u"34"}},
      {DM::FEAT_UI_FINSHING_2_STAPLES, {u"28", u"29", u"31", u"30"}},
      {DM::FEAT_UI_FINSHING_4_STAPLES, {u"40", u"41", u"43", u"42"}},
      {DM::FEAT_UI_COIL_PUNCH, {u"255", u"257", u"254", u"256"}},
  };
  // Takes one table row and pairs its four interface values with their list entries.
  const auto kfnPairs = [&](const auto& kro) {
    for (const char16_t* psz : kro.apsz) {
      const std::u16string ksUI = std::u16string(u"kvnd-") + psz;
      addFinishingSyncConstraints(kro.eFeature, kfnValue(kro.eFeature, ksUI.c_str()), AdvFin(psz));
    }
  };
  // Only the four staple rows; the coil punch row is picked by its index 4 further down. A row
  // added to the table shifts that index, so both places must change together.
  for (size_t i = 0; i < 4; ++i) kfnPairs(kaStaples[i]);
  const DM::tagValueEnum ke3 = AdvFin(u"3");
  AdvAdd(ro, AdvOn(DM::FEAT_UI_FINSHING_NONE), AdvContains(ke3), AdvStd());
  // Unlike the punch removals below, this target also asks that the list is not unspecified.
  AdvAdd(ro, AdvNotOn(DM::FEAT_UI_FINSHING_NONE), AdvLacks(ke3, AdvN()), AdvStd());
  kfnPairs(kaStaples[4]);

  const struct {
    DM::tagFeatureEnum eFeature;
    const char16_t* pszKind;
  } kaPunches[] = {{DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, u"90"},
                   {DM::FEAT_UI_FINSHING_3_HOLE_PUNCH, u"91"},
                   {DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, u"92"}};
  // A punch is stored as two list entries: the kind here (90, 91 or 92 for two, three or four
  // holes) and the position further down. Any specified position is enough to add the kind, and an
  // unspecified choice removes it.
  for (const auto& kro : kaPunches) {
    AdvAdd(ro, AdvIsNot(kro.eFeature, DM::VAL_UNSPECIFIED), AdvContains(AdvFin(kro.pszKind)), AdvStd());
    AdvAdd(ro, AdvIs(kro.eFeature, DM::VAL_UNSPECIFIED), AdvLacks(AdvFin(kro.pszKind)), AdvStd());
  }
  const char16_t* const kapszPositions[] = {u"93", u"94", u"96", u"95"};
  for (const char16_t* psz : kapszPositions) {
    const std::u16string ksUI = std::u16string(u"kvnd-") + psz;
    // The position value is looked up under the two-hole feature but compared with all three punch
    // features, so they must share these values.
    const DM::tagValueEnum keUI = kfnValue(DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, ksUI.c_str());
    const DM::tagValueEnum keFin = AdvFin(psz);
    for (const auto& kro : kaPunches) AdvAdd(ro, AdvIs(kro.eFeature, keUI), AdvContains(keFin), AdvStd());
    // A position is shared by the three punches and may be removed only when none of them uses it.
    // With three holes at kvnd-94, the two- and four-hole features differ from kvnd-94 but the
    // three-hole one does not, so 94 stays. Unsupported punches count as not using it.
    AdvAdd(ro,
           AdvIsNot(DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, keUI, AdvU()) |
               AdvIsNot(DM::FEAT_UI_FINSHING_3_HOLE_PUNCH, keUI, AdvU()) |
               AdvIsNot(DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, keUI, AdvU()),
           AdvLacks(keFin), AdvStd());
  }
  for (const char16_t* psz : kapszPositions) {
    const std::u16string ksUI = std::u16string(u"kvnd-") + psz;
    const DM::tagValueEnum keUI = kfnValue(DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, ksUI.c_str());
    // The way back from list to interface needs both entries: 93 together with 91 selects kvnd-93
    // on the three-hole feature, while 93 alone could belong to any of the three.
    for (const auto& kro : kaPunches)
      AdvAdd(ro, AdvContains(AdvFin(psz), AdvFin(kro.pszKind)), AdvIs(kro.eFeature, keUI), AdvPref());
  }
  const DM::tagValueEnum keFold1008 = kfnValue(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008");
  const DM::tagValueEnum keFold1011 = kfnValue(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011");
  const DM::tagValueEnum keZFoldOn = kfnValue(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-z-fold-on");
  // The two z-fold names are crossed on purpose of the mapping: kvnd-1008 goes with list entry
  // 1011 and kvnd-1011 with 1008. getUIValueForFinishingValue crosses them the same way, so a
  // change on one side must be made on the other too.
  AdvAdd(ro, AdvIs(DM::FEAT_UI_FINSHING_FOLD, keFold1008), AdvContains(AdvFin(u"1011")), AdvStd());
  AdvAdd(ro, AdvIs(DM::FEAT_UI_FINSHING_FOLD, keFold1011), AdvContains(AdvFin(u"1008")), AdvStd());
  // Selecting kvnd-1008 keeps 1011 and, through the next rule, removes 1008. The general value
  // kvnd-z-fold-on is exempt from both removals, so it leaves whichever entry is present in the
  // list.
  AdvAdd(ro, AdvNotIn(DM::FEAT_UI_FINSHING_FOLD, ValSet(keFold1008, keZFoldOn)),
         AdvLacks(AdvFin(u"1011")), AdvStd());
  AdvAdd(ro, AdvNotIn(DM::FEAT_UI_FINSHING_FOLD, ValSet(keFold1011, keZFoldOn)),
         AdvLacks(AdvFin(u"1008")), AdvStd());

  // Block C: binding.
  if (roManager.isFeatureSupported(DM::FEAT_UI_FINSHING_BIND)) {
    const DM::tagValueEnum ke50 = kfnValue(DM::FEAT_UI_FINSHING_BIND, u"kvnd-50");
    const DM::tagValueEnum ke52 = kfnValue(DM::FEAT_UI_FINSHING_BIND, u"kvnd-52");
    AdvAdd(ro, AdvIs(DM::FEAT_UI_FINSHING_BIND, ke50), AdvContains(AdvFin(u"50")), AdvStd());
    AdvAdd(ro, AdvIs(DM::FEAT_UI_FINSHING_BIND, ke52), AdvContains(AdvFin(u"52")), AdvStd());
    // Separate removal rules are enough here, because each binding entry belongs to a single
    // interface value, unlike 111.
    AdvAdd(ro, AdvIsNot(DM::FEAT_UI_FINSHING_BIND, ke50), AdvLacks(AdvFin(u"50")), AdvStd());
    AdvAdd(ro, AdvIsNot(DM::FEAT_UI_FINSHING_BIND, ke52), AdvLacks(AdvFin(u"52")), AdvStd());
  }

  // Block D: the slip-sheet switch drives the separator sheets.
  if (roManager.isFeatureSupported(DM::FEAT_UI_FINSHING_SLIPSHEET)) {
    // The collection and its type member are driven by separate rules in both directions: on means
    // specified with type "slip-sheets", off means unspecified with type "none".
    const ConstrainableFeature koSheets{SettingIdentifier(DM::FEAT_SEPARATOR_SHEETS)};
    const ConstrainableFeature koType{
        SettingIdentifier(DM::FEAT_SEPARATOR_SHEETS, DM::FEAT_SEPARATOR_SHEETS_TYPE)};
    AdvAdd(ro, AdvOn(DM::FEAT_UI_FINSHING_SLIPSHEET),
           Condition(koSheets, DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED), AdvStd());
    AdvAdd(ro, AdvOn(DM::FEAT_UI_FINSHING_SLIPSHEET),
           Condition(koType, DM::EQUAL_TO, kfnValue(DM::FEAT_SEPARATOR_SHEETS_TYPE, u"slip-sheets")),
           AdvStd());
    AdvAdd(ro, AdvNotOn(DM::FEAT_UI_FINSHING_SLIPSHEET),
           Condition(koSheets, DM::EQUAL_TO, DM::VAL_UNSPECIFIED), AdvStd());
    AdvAdd(ro, AdvNotOn(DM::FEAT_UI_FINSHING_SLIPSHEET),
           Condition(koType, DM::EQUAL_TO, kfnValue(DM::FEAT_SEPARATOR_SHEETS_TYPE, u"none")), AdvStd());
  }

  // Block E: the booklet maker.
  if (roManager.isFeatureSupported(DM::FEAT_UI_FINSHING_BOOKLET_MAKER)) {
    AdvAdd(ro, AdvOn(DM::FEAT_UI_FINSHING_BOOKLET_MAKER), AdvContains(AdvFin(u"13")), AdvStd());
    AdvAdd(ro, AdvNotOn(DM::FEAT_UI_FINSHING_BOOKLET_MAKER), AdvLacks(AdvFin(u"13"), AdvN()), AdvStd());
  }

  // Block F: with a square-fold trimmer installed the booklet members carry
  // the booklet and fold selections; without one they go into the list.
  if (kfTrimOrSquareFold) {
    const ConstrainableFeature koTrimmer{SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                                           DM::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL)};
    const Condition koInstalled(koTrimmer, DM::EQUAL_TO,
                                kfnValue(DM::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL, u"installed"));
    // A device that does not have this installable option at all counts as not installed, so its
    // booklet choices still reach the list.
    const Condition koNotInstalled(
        koTrimmer, DM::EQUAL_TO, kfnValue(DM::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL, u"not-installed"),
        AdvU());
    const ConstrainableFeature koFoldType{
        SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_FOLD_TYPE)};
    const ConstrainableFeature koStapleType{
        SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_STAPLE_TYPE)};
    // These two fold values carry no "kvnd-" prefix, matching the unprefixed names that
    // getUIValueForFinishingValue returns for 1003 and 1004.
    const DM::tagValueEnum keFold1004 = kfnValue(DM::FEAT_UI_FINSHING_FOLD, u"1004");
    const DM::tagValueEnum keFold1003 = kfnValue(DM::FEAT_UI_FINSHING_FOLD, u"1003");
    const DM::tagValueEnum keNSheet = kfnValue(DM::FEAT_BOOKLET_FOLD_TYPE, u"short-edge-n-sheet-convex");
    const Condition koFoldTypeNSheet(koFoldType, DM::EQUAL_TO, keNSheet);
    const Condition koStapleUnspecified(koStapleType, DM::EQUAL_TO, DM::VAL_UNSPECIFIED);
    const ValSet koBooklets(keBooklet111, keBooklet110);
    // The | between conditions is used as "both must hold" throughout this function. With the
    // trimmer installed and a booklet selected, the list is emptied to unspecified, since the
    // booklet members then describe the job.
    AdvAdd(ro, koInstalled | AdvIsNot(DM::FEAT_UI_FINSHING_BOOKLET, DM::VAL_UNSPECIFIED),
           Condition(ConstrainableFeature(DM::FEAT_FINISHINGS), DM::EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED)),
           AdvStd());
    AdvAdd(ro, AdvIs(DM::FEAT_UI_FINSHING_FOLD, keBifold), AdvContains(ke111), AdvStd());
    // The counterpart without a trimmer: the booklet choice is written to the list as in block A.
    AdvAdd(ro, koNotInstalled | AdvIs(DM::FEAT_UI_FINSHING_BOOKLET, keBooklet111), AdvContains(ke111),
           AdvStd());
    AdvAdd(ro,
           AdvIsNot(DM::FEAT_UI_FINSHING_FOLD, keBifold, AdvU()) |
               AdvIsNot(DM::FEAT_UI_FINSHING_BOOKLET, keBooklet111, AdvU()),
           AdvLacks(ke111), AdvStd());
    AdvAdd(ro, koNotInstalled | AdvIs(DM::FEAT_UI_FINSHING_BOOKLET, keBooklet110),
           AdvContains(AdvFin(u"110")), AdvStd());
    AdvAdd(ro, AdvIsNot(DM::FEAT_UI_FINSHING_BOOKLET, keBooklet110), AdvLacks(AdvFin(u"110")), AdvStd());
    AdvAdd(ro, AdvIs(DM::FEAT_UI_FINSHING_FOLD, keFold1004), AdvContains(AdvFin(u"1004")), AdvStd());
    AdvAdd(ro, AdvIsNot(DM::FEAT_UI_FINSHING_FOLD, keFold1004), AdvLacks(AdvFin(u"1004")), AdvStd());
    AdvAdd(ro, AdvIs(DM::FEAT_UI_FINSHING_FOLD, keFold1003), AdvContains(AdvFin(u"1003")), AdvStd());
    AdvAdd(ro, AdvIsNot(DM::FEAT_UI_FINSHING_FOLD, keFold1003), AdvLacks(AdvFin(u"1003")), AdvStd());
    // Both booklet kinds use the same fold type, so the staple type is what tells them apart:
    // "none" for 111 and "standard" for 110.
    AdvAdd(ro, koInstalled | AdvIn(DM::FEAT_UI_FINSHING_BOOKLET, koBooklets), koFoldTypeNSheet,
           AdvStd());
    AdvAdd(ro, koInstalled | AdvIs(DM::FEAT_UI_FINSHING_BOOKLET, keBooklet111),
           Condition(koStapleType, DM::EQUAL_TO, kfnValue(DM::FEAT_BOOKLET_STAPLE_TYPE, u"none")), AdvStd());
    AdvAdd(ro, koInstalled | AdvIs(DM::FEAT_UI_FINSHING_BOOKLET, keBooklet110),
           Condition(koStapleType, DM::EQUAL_TO, kfnValue(DM::FEAT_BOOKLET_STAPLE_TYPE, u"standard")),
           AdvStd());
    AdvAdd(ro, koInstalled | AdvIs(DM::FEAT_UI_FINSHING_FOLD, keFold1004),
           Condition(koFoldType, DM::EQUAL_TO,
                     kfnValue(DM::FEAT_BOOKLET_FOLD_TYPE, u"short-edge-single-sheet-convex")),
           AdvStd());
    AdvAdd(ro, koInstalled | AdvIs(DM::FEAT_UI_FINSHING_FOLD, keFold1003),
           Condition(koFoldType, DM::EQUAL_TO,
                     kfnValue(DM::FEAT_BOOKLET_FOLD_TYPE, u"short-edge-single-sheet-concave")),
           AdvStd());
    AdvAdd(ro, koInstalled | AdvIs(DM::FEAT_UI_FINSHING_FOLD, keBifold), koFoldTypeNSheet, AdvStd());
    // The two single-sheet folds are not stapled, so a staple type left by an earlier booklet has
    // to be cleared.
    AdvAdd(ro, koInstalled | AdvIn(DM::FEAT_UI_FINSHING_FOLD, ValSet(keFold1004, keFold1003)),
           koStapleUnspecified, AdvStd());
    const ValSet koFolds(keFold1004, keFold1003, keBifold);
    // The fold type is reset only when no booklet and none of the three folds needs it. With fold
    // 1003 and no booklet, the last condition fails and the concave type set above survives. A new
    // fold that sets this member must be added to koFolds, or this rule would undo it.
    AdvAdd(ro,
           koInstalled | AdvNotIn(DM::FEAT_UI_FINSHING_BOOKLET, koBooklets) |
               AdvNotIn(DM::FEAT_UI_FINSHING_FOLD, koFolds),
           Condition(koFoldType, DM::EQUAL_TO, DM::VAL_UNSPECIFIED), AdvNothing());
    AdvAdd(ro,
           koInstalled | AdvNotIn(DM::FEAT_UI_FINSHING_BOOKLET, koBooklets) |
               AdvNotIn(DM::FEAT_UI_FINSHING_FOLD, koFolds),
           koStapleUnspecified, AdvStd());
  }
}

// Registers the pairs of features that may not be selected together, group by group. Each group
// covers only partners not yet handled by an earlier one, so a new kind of finishing has to be
// added to every group it conflicts with.
void UIAdvancedFinishingHelper::addExclusionConstraints() {
  UIFinishingHelper::addExclusionConstraints();
  const DM::tagFeatureEnum kaeStaples[] = {
      DM::FEAT_UI_FINSHING_1_STAPLE, DM::FEAT_UI_FINSHING_CENTER_STAPLE,
      DM::FEAT_UI_FINSHING_2_STAPLES, DM::FEAT_UI_FINSHING_4_STAPLES};
  const DM::tagFeatureEnum kaePunches[] = {DM::FEAT_UI_FINSHING_2_HOLE_PUNCH,
                                           DM::FEAT_UI_FINSHING_3_HOLE_PUNCH,
                                           DM::FEAT_UI_FINSHING_4_HOLE_PUNCH};
  const SettingIdentifier koTemplate(DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE);
  const SettingIdentifier koTrim(DM::FEAT_JOB, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM);
  const auto S = [](DM::tagFeatureEnum e) { return SettingIdentifier(e); };
  // The common tail of most groups: none, template, coil punch, reference edge.
  const auto kfnTail = [&](DM::tagFeatureEnum eA, bool fRefEdge) {
    addExclusionConstraint(S(eA), S(DM::FEAT_UI_FINSHING_NONE));
    addExclusionConstraint(S(eA), koTemplate);
    addExclusionConstraint(S(eA), S(DM::FEAT_UI_COIL_PUNCH));
    if (fRefEdge) addExclusionConstraint(S(eA), S(DM::FEAT_PRIV_UI_PB_REF_EDGE));
  };

  // 1. A booklet clears the other kinds.
  for (DM::tagFeatureEnum e : kaeStaples) addBookletExclusionConstraint(e);
  // The booklet helper is used for these pairs, in addition to the direct pairs in group 2.
  for (DM::tagFeatureEnum e : kaePunches) addBookletExclusionConstraint(e);
  addBookletExclusionConstraint(DM::FEAT_UI_FINSHING_BIND);
  addBookletExclusionConstraint(DM::FEAT_UI_FINSHING_BOOKLET_MAKER);
  addBookletExclusionConstraint(DM::FEAT_PRIV_UI_PB_REF_EDGE);
  addBookletPrinterDefaultExclusionConstraint();
  addBookletExclusionConstraint(DM::FEAT_UI_FINSHING_NONE);
  addBookletExclusionConstraint(koTemplate);
  addBookletExclusionConstraint(DM::FEAT_UI_COIL_PUNCH);
  addBookletExclusionConstraint(DM::FEAT_UI_FINSHING_FOLD);
  addBookletExclusionConstraint(koTrim);
  // 2. The same, gated on the booklet feature itself.
  for (DM::tagFeatureEnum e : kaeStaples) addExclusionConstraint(DM::FEAT_UI_FINSHING_BOOKLET, e);
  // Folding is absent from this group: its conflict with a booklet is registered only through the
  // booklet helper in group 1.
  for (DM::tagFeatureEnum e : kaePunches) addExclusionConstraint(DM::FEAT_UI_FINSHING_BOOKLET, e);
  addExclusionConstraint(DM::FEAT_UI_FINSHING_BOOKLET, DM::FEAT_UI_FINSHING_BIND);
  addExclusionConstraint(DM::FEAT_UI_FINSHING_BOOKLET, DM::FEAT_UI_FINSHING_BOOKLET_MAKER);
  addPrinterDefaultExclusionConstraint(DM::FEAT_UI_FINSHING_BOOKLET);
  addExclusionConstraint(S(DM::FEAT_UI_FINSHING_BOOKLET), S(DM::FEAT_UI_FINSHING_NONE));
  addExclusionConstraint(S(DM::FEAT_UI_FINSHING_BOOKLET), koTemplate);
  addExclusionConstraint(S(DM::FEAT_UI_FINSHING_BOOKLET), S(DM::FEAT_UI_COIL_PUNCH));
  addExclusionConstraint(S(DM::FEAT_UI_FINSHING_BOOKLET), S(DM::FEAT_PRIV_UI_PB_REF_EDGE));
  addExclusionConstraint(S(DM::FEAT_UI_FINSHING_BOOKLET), koTrim);
  // 3. Folding.
  addExclusionConstraint(DM::FEAT_UI_FINSHING_FOLD, DM::FEAT_UI_FINSHING_BIND);
  addExclusionConstraint(DM::FEAT_UI_FINSHING_FOLD, DM::FEAT_UI_FINSHING_BOOKLET_MAKER);
  addPrinterDefaultExclusionConstraint(DM::FEAT_UI_FINSHING_FOLD);
  kfnTail(DM::FEAT_UI_FINSHING_FOLD, true);
  // 4. Staples; punching and folding only while multiple finishing is off.
  for (size_t i = 0; i < 4; ++i) {
    const DM::tagFeatureEnum keS = kaeStaples[i];
    // Starting at i + 1 registers each pair once and never pairs a feature with itself; four
    // staple kinds give 3 + 2 + 1 = 6 pairs.
    for (size_t j = i + 1; j < 4; ++j) addExclusionConstraint(keS, kaeStaples[j]);
    for (DM::tagFeatureEnum e : kaePunches) addSingleFinishingExclusionConstraint(keS, e);
    addSingleFinishingExclusionConstraint(keS, DM::FEAT_UI_FINSHING_FOLD);
    // Binding and the booklet maker use the plain form, so they exclude staples even while
    // multiple finishing is on.
    addExclusionConstraint(keS, DM::FEAT_UI_FINSHING_BIND);
    addExclusionConstraint(keS, DM::FEAT_UI_FINSHING_BOOKLET_MAKER);
    addPrinterDefaultExclusionConstraint(keS);
    kfnTail(keS, true);
  }
  // 5. Punches.
  for (size_t i = 0; i < 3; ++i) {
    const DM::tagFeatureEnum keP = kaePunches[i];
    for (size_t j = i + 1; j < 3; ++j) addExclusionConstraint(keP, kaePunches[j]);
    // Staples against punches were paired in group 4, so only the fold is left to be tied to the
    // multiple finishing mode here.
    addSingleFinishingExclusionConstraint(keP, DM::FEAT_UI_FINSHING_FOLD);
    addExclusionConstraint(keP, DM::FEAT_UI_FINSHING_BIND);
    addExclusionConstraint(keP, DM::FEAT_UI_FINSHING_BOOKLET_MAKER);
    addPrinterDefaultExclusionConstraint(keP);
    kfnTail(keP, true);
  }
  // 6. Binding.
  addExclusionConstraint(DM::FEAT_UI_FINSHING_BIND, DM::FEAT_UI_FINSHING_BOOKLET_MAKER);
  addPrinterDefaultExclusionConstraint(DM::FEAT_UI_FINSHING_BIND);
  kfnTail(DM::FEAT_UI_FINSHING_BIND, true);
  // 7. The booklet maker.
  addPrinterDefaultExclusionConstraint(DM::FEAT_UI_FINSHING_BOOKLET_MAKER);
  // The flag form is used where the first feature is an on/off switch, as here, for the slip
  // sheet, the printer default and "none". Features that hold a choice use the plain form.
  addFlagExclusionConstraint(S(DM::FEAT_UI_FINSHING_BOOKLET_MAKER), S(DM::FEAT_UI_FINSHING_NONE));
  addFlagExclusionConstraint(S(DM::FEAT_UI_FINSHING_BOOKLET_MAKER), koTemplate);
  addFlagExclusionConstraint(S(DM::FEAT_UI_FINSHING_BOOKLET_MAKER), S(DM::FEAT_UI_COIL_PUNCH));
  addFlagExclusionConstraint(S(DM::FEAT_UI_FINSHING_BOOKLET_MAKER),
                             S(DM::FEAT_PRIV_UI_PB_REF_EDGE));
  // 8. to 11.
  addFlagExclusionConstraint(DM::FEAT_UI_FINSHING_SLIPSHEET, DM::FEAT_PRIV_UI_PB_REF_EDGE);
  // Only the partners that have not called addPrinterDefaultExclusionConstraint for themselves are
  // listed here.
  addFlagExclusionConstraint(S(DM::FEAT_UI_FINSHING_PRINTER_DEF), S(DM::FEAT_UI_FINSHING_NONE));
  addFlagExclusionConstraint(S(DM::FEAT_UI_FINSHING_PRINTER_DEF), koTemplate);
  addFlagExclusionConstraint(S(DM::FEAT_UI_FINSHING_PRINTER_DEF), S(DM::FEAT_UI_COIL_PUNCH));
  addExclusionConstraint(S(DM::FEAT_UI_COIL_PUNCH), S(DM::FEAT_UI_FINSHING_NONE));
  addExclusionConstraint(S(DM::FEAT_UI_COIL_PUNCH), koTemplate);
  addExclusionConstraint(DM::FEAT_PRIV_UI_PB_REF_EDGE, DM::FEAT_UI_COIL_PUNCH);
  addFlagExclusionConstraint(S(DM::FEAT_UI_FINSHING_NONE), koTemplate);
  addPrinterDefaultExclusionConstraint(DM::FEAT_PRIV_UI_PB_REF_EDGE);
  addExclusionConstraint(DM::FEAT_PRIV_UI_PB_REF_EDGE, DM::FEAT_UI_FINSHING_NONE);
}

// Matches the list entry by its name, for example "21" gives kvnd-21 of the single staple feature.
// eUIFeature matters only for 111, the one entry with two possible owners. Unknown names and
// values that do not belong to "finishings" give VAL_UNSPECIFIED.
DM::tagValueEnum UIAdvancedFinishingHelper::getUIValueForFinishingValue(ValueId oFinishing, DM::tagFeatureEnum eUIFeature) {
  // The name is fetched only for a specified value that exists; otherwise it stays empty and the
  // next check returns.
  const CXString kcs = oFinishing.GetValueEnum() == DM::VAL_UNSPECIFIED || !ValueId::DoesValueIdExist(oFinishing.GetValueEnum())
                           ? CXString()
                           : oFinishing.GetValueName();
  if (kcs.IsEmpty() || !oFinishing.IsAssociatedWithThisFeature(FeatureId(DM::FEAT_FINISHINGS)))
    return DM::VAL_UNSPECIFIED;
  const std::u16string ks(kcs.GetLpcwstr());
  const std::u16string ksKvnd = u"kvnd-" + ks;
  const auto kfnIn = [&ks](std::initializer_list<const char16_t*> il) {
    for (const char16_t* p : il)
      if (ks == p) return true;
    return false;
  };
  if (kfnIn({u"20", u"21", u"22", u"23"}))
    return AID::Value(DM::FEAT_UI_FINSHING_1_STAPLE, ksKvnd.c_str());
  if (kfnIn({u"28", u"29", u"30", u"31"}))
    return AID::Value(DM::FEAT_UI_FINSHING_2_STAPLES, ksKvnd.c_str());
  if (kfnIn({u"32", u"33", u"34", u"35"}))
    return AID::Value(DM::FEAT_UI_FINSHING_CENTER_STAPLE, ksKvnd.c_str());
  if (kfnIn({u"40", u"41", u"42", u"43"}))
    return AID::Value(DM::FEAT_UI_FINSHING_4_STAPLES, ksKvnd.c_str());
  // The position does not reveal the number of holes, so it is looked up under the two-hole
  // feature, just as the synchronization rules do for all three punches.
  if (kfnIn({u"93", u"94", u"95", u"96"}))
    return AID::Value(DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, ksKvnd.c_str());
  // The kind entries map to the general hole punch feature, not to the two-, three- or four-hole
  // ones.
  if (kfnIn({u"90", u"91", u"92"})) return AID::Value(DM::FEAT_UI_FINSHING_HOLE_PUNCH, ksKvnd.c_str());
  if (ks == u"5") return AID::Value(DM::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on");
  if (ks == u"2000") return AID::Value(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2000");
  if (ks == u"44") return AID::Value(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2001");
  // Crossed in the same way as the z-fold rules in addSynchronizationConstraints.
  if (ks == u"1011") return AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1008");
  if (ks == u"1008") return AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-1011");
  // These names are passed without the "kvnd-" prefix, unlike nearly all others here.
  if (kfnIn({u"1000", u"1001", u"1003", u"1004", u"1005", u"1012"}))
    return AID::Value(DM::FEAT_UI_FINSHING_FOLD, ks.c_str());
  if (ks == u"113") return AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-113");
  if (kfnIn({u"50", u"52"})) return AID::Value(DM::FEAT_UI_FINSHING_BIND, ksKvnd.c_str());
  if (kfnIn({u"254", u"255", u"256", u"257"})) return AID::Value(DM::FEAT_UI_COIL_PUNCH, ksKvnd.c_str());
  if (ks == u"110") return AID::Value(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110");
  if (ks == u"111") {
    const DM::tagValueEnum keBifold = AID::Value(DM::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple");
    const DM::tagValueEnum ke111 = AID::Value(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111");
    // A caller that names the fold or the booklet feature gets that feature's own value. For any
    // other feature the current booklet choice decides: kvnd-booklet-layout gives the booklet
    // value, anything else the bi-fold. Without services the choice cannot be read, and the
    // booklet value is returned.
    if (eUIFeature == DM::FEAT_UI_FINSHING_FOLD) return keBifold;
    if (eUIFeature == DM::FEAT_UI_FINSHING_BOOKLET) return ke111;
    if (AID::Services(m_pFeatureServices) == nullptr) return ke111;
    const DM::tagValueEnum keLayout = AID::Value(DM::FEAT_UI_FINSHING_BOOKLET, u"kvnd-booklet-layout");
    return AID::Services(m_pFeatureServices)
                       ->GetOptionFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_BOOKLET))
                       .GetValue()
                       .GetValueEnum() == keLayout
               ? ke111
               : keBifold;
  }
  return DM::VAL_UNSPECIFIED;
}

// Reports a user change of the data model. Call it after the last value is set, so that listeners
// see the finished state.
void UIAdvancedFinishingHelper::announceChange() {
  if (m_pFeatureServices != nullptr)
    AID::Services(m_pFeatureServices)->ProcessEvent(EventNotification(EventId(DM::EVENT_USER_CHANGED_DATA_MODEL)));
}

// Handles the three events registered in setFeatureServices and ignores notifications that carry
// no feature, as well as everything arriving while there are no services. The priority argument is
// not used.
void UIAdvancedFinishingHelper::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  if (kpoEvent == nullptr || AID::Services(m_pFeatureServices) == nullptr) return;
  DataModelFeatureServices& ro = *AID::Services(m_pFeatureServices);
  const SettingIdentifier koMultiple(DM::FEAT_PRIV_UI_IS_MULTIPLE_FINISHING);
  const DM::EventEnum keEvent = kpoEvent->GetEventId().GetEventEnum();
  if (keEvent == AID::kEventFinishingNone || keEvent == AID::kEventFinishingDefault) {
    // Only the chosen switch is set. Clearing staples, punches and the rest is left to the rules
    // from addExclusionConstraints, which pair them with both switches.
    ro.GetBooleanFeature(SettingIdentifier(keEvent == AID::kEventFinishingNone
                                               ? DM::FEAT_UI_FINSHING_NONE
                                               : DM::FEAT_UI_FINSHING_PRINTER_DEF))
        .SetValue(true);
    // Leaves multiple finishing by making the feature unspecified, not by setting it to false,
    // because the check further down tests IsSpecified().
    ro.GetBooleanFeature(koMultiple).SetIsSpecified(false, false);
    announceChange();
    return;
  }
  if (keEvent != AID::kEventSingleFinishing) return;
  // A set flag is of interest only for the finishing template: its display name is copied to the
  // new name field. This path announces no change and leaves the multiple finishing state alone.
  if (AdvHasFlag(kpoEvent->GetParam())) {
    if (kpoEvent->GetFeatureEnum() != DM::FEAT_FINISHING_TEMPLATE) return;
    const ValueId koTemplate =
        ro.GetOptionFeature(SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE))
            .GetValue();
    // An unspecified template gives an empty name, which overwrites the one from an earlier
    // template.
    const CXString kcsName = koTemplate.GetValueEnum() == DM::VAL_UNSPECIFIED ? CXString() : koTemplate.GetDisplayString();
    ro.GetStringFeature(SettingIdentifier(DM::FEAT_PRIV_UI_NEW_NAME)).SetValue(kcsName);
    return;
  }
  // Reached with a clear or absent flag. If multiple finishing is unsupported or already
  // unspecified there is nothing to leave, so a repeated event announces no second change.
  if (!ro.IsFeatureSupported(koMultiple, true) || !ro.GetBooleanFeature(koMultiple).IsSpecified()) return;
  ro.GetBooleanFeature(SettingIdentifier(DM::FEAT_UI_FINSHING_MULTI_FLAG)).SetValue(false);
  ro.GetBooleanFeature(koMultiple).SetIsSpecified(false, false);
  announceChange();
}
