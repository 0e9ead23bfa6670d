/*
 * Checks how a summary molecule backed by a most-recently-used option list reacts to model events
 * and to a chosen entry. Each test builds an in-memory definition around one target feature, has
 * an EntryHost make the molecule from it over a small model, then drives it with numbered events
 * or an option write. Results are read back from the model's features and from the host's count of
 * events. The target's type is what varies: string, integer or option.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntryMoleculeHost.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "OptionFeatureRef.h"
#include "UIEntryControlData.h"
#include "UIMRUSummaryMolecule.h"

namespace {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Molecule;
namespace DM = DataModelIds;

// Make has to answer this kind with a UIMRUSummaryMolecule; the tests check that with a
// dynamic_cast and stop on null.
constexpr int32_t kMruKind = 30;

// The records point at one another inside this object: oRecord to aControls, those to oSummary and
// oMru, and oSummary to aItems. A copy would still point into the object it was copied from, so
// build one in place for each molecule.
struct MruDefinition {
  UISummaryItemRecord aItems[1];
  UISummaryRecord oSummary;
  UIMRURecord oMru;
  UIControlRecord aControls[2];
  UIMoleculeRecord oRecord;
  explicit MruDefinition(int32_t iTarget)
      : aItems{{static_cast<UIFeatureReference>(iTarget), 0}},
        oSummary{20, 10, 0, nullptr, 0, aItems, 1},
        oMru{DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS, static_cast<UIFeatureReference>(iTarget),
             UIFeatureReference{1}} {
    // The target is named three times, in the summary's item, as the MRU record's second feature
    // and on this control, so all three come from the one iTarget.
    aControls[0] = Control(10, iTarget, &oSummary);
    aControls[1] = Control(26, 1, &oMru);
    oRecord = Molecule(kMruKind, aControls, 2);
  }
};

// The defaults give the targets known starting values: an integer that stays 2 was not written,
// and a string that is no longer "Old" was.
void MruModel(SourceDataIntegratorInterfaces& ro) {
  entrytest::Support(ro, {DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS, DM::FEAT_JOB_NAME, DM::FEAT_COPIES});
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(
      SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS),
      {ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES)}, true);
  ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_COPIES)).SetValue(2);
  ro.GetDefaultSettings().GetStringFeature(FeatureId(DM::FEAT_JOB_NAME)).SetValue(CXString(u"Old"));
}

TEST(UIMRUSummaryMoleculeTest, OkApplyAndSheetOkEachAskOnceForTheUpdateAlsoWhileInactive) {
  EntryHost oHost(MruModel);
  MruDefinition oDefinition(DM::FEAT_JOB_NAME);
  auto* p = dynamic_cast<UIMRUSummaryMolecule*>(oHost.Make(oDefinition.oRecord, POINT{10, 20}, 150, false));
  ASSERT_NE(p, nullptr);
  // Taken after Make, so that requests raised while the molecule is built do not count. From a
  // start of n the loop expects n+1, n+2 and n+3, which catches both a missing request and a
  // doubled one.
  int iExpected = oHost.Events().Count(21069);
  for (int32_t iEvent : {21002, 21004, 21118}) {
    SCOPED_TRACE(iEvent);
    oHost.Model().ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(iEvent))));
    EXPECT_EQ(oHost.Events().Count(21069), ++iExpected);
  }
  // The summary's own events reach the class without effect.
  oHost.Model().ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21190))));
  EXPECT_EQ(oHost.Events().Count(21069), iExpected);
}

TEST(UIMRUSummaryMoleculeTest, AChosenEntryIsWrittenIntoAStringTargetButNeverAnIntegerOne) {
  // A fresh host for each target keeps values and event counts from carrying over.
  for (int32_t iTarget : {DM::FEAT_JOB_NAME, DM::FEAT_COPIES}) {
    SCOPED_TRACE(iTarget);
    EntryHost oHost(MruModel);
    MruDefinition oDefinition(iTarget);
    auto* p = dynamic_cast<UIMRUSummaryMolecule*>(oHost.Make(oDefinition.oRecord));
    ASSERT_NE(p, nullptr);
    // Counted before the choice, so the checks below measure only what the choice causes: two
    // changes when the target is written too, one when it is not.
    const int kiChanges = oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL);
    // The choice arrives as a menu writes it: through the container's updater.
    oHost.Container().updateOptionValue(oHost.S(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS),
                                        DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
    if (iTarget == DM::FEAT_JOB_NAME) {
      CXString cs;
      EXPECT_TRUE(oHost.String(DM::FEAT_JOB_NAME, cs));
      EXPECT_EQ(cs.Compare(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES).GetDisplayString().GetLpcwstr()), 0);
      EXPECT_EQ(oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL), kiChanges + 2) << "the choice and the target";
    } else {
      int i = 0;
      EXPECT_TRUE(oHost.Integer(DM::FEAT_COPIES, i));
      EXPECT_EQ(i, 2);
      EXPECT_EQ(oHost.Events().Count(DM::EVENT_USER_CHANGED_DATA_MODEL), kiChanges + 1) << "the choice alone";
    }
    // Unspecifying the target clears it and the MRU feature.
    oHost.Model().ProcessEvent(
        EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(21071)), oHost.S(iTarget), nullptr));
    // Both halves are checked: the target through its specified state, the MRU feature through its
    // value.
    OdqUniquePtr<FeatureRef> apo = oHost.Model().GetFeature(oHost.S(iTarget));
    EXPECT_FALSE(apo->IsSpecified());
    ValueId o;
    oHost.Model()
        .GetOptionFeature(oHost.S(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
        .GetValue(o, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(o.GetValueEnum(), DM::VAL_UNSPECIFIED);
    p->deactivate();
  }
}

// An option target takes its option whose display text is the chosen
// entry's, whatever that option's keyword; a text no option of the target
// shows leaves it as it was.
TEST(UIMRUSummaryMoleculeTest, AChosenEntryPicksTheOptionTargetsOptionOfItsDisplayText) {
  // The original texts are read before the change below, because afterwards GetDisplayString would
  // give the new ones.
  const ValueId koInches(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), koMillimetres(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
  const CXString kcsInches = koInches.GetDisplayString(), kcsMillimetres = koMillimetres.GetDisplayString();
  koInches.ChangeAssociatedDisplayString(CXString(u"Inches (in)"));
  koMillimetres.ChangeAssociatedDisplayString(CXString(u"Millimetres (mm)"));
  // Both cases choose inches. The target moves from millimetres to inches where it offers them,
  // and otherwise keeps its default.
  const struct {
    const char* pszName;
    bool fTargetOffersInches;
    DM::tagValueEnum eExpected;
  } kaCases[] = {{"offered", true, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES}, {"not offered", false, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    EntryHost oHost([&k](SourceDataIntegratorInterfaces& ro) {
      MruModel(ro);
      entrytest::Support(ro, {DM::FEAT_IMAGE_SHIFT_UNITS});
      std::vector<ValueId> vOptions{ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS)};
      // Only the target's options shrink. The MRU feature still offers both units from MruModel,
      // so the choice itself is valid in either case.
      if (k.fTargetOffersInches) vOptions.push_back(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES));
      ro.GetCapabilitiesIntegrator().AddOptionsCapability(SettingIdentifier(DM::FEAT_IMAGE_SHIFT_UNITS), vOptions,
                                                          true);
      ro.GetDefaultSettings()
          .GetOptionFeature(FeatureId(DM::FEAT_IMAGE_SHIFT_UNITS))
          .SetValue(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), true, false);
    });
    MruDefinition oDefinition(DM::FEAT_IMAGE_SHIFT_UNITS);
    auto* p = dynamic_cast<UIMRUSummaryMolecule*>(oHost.Make(oDefinition.oRecord));
    ASSERT_NE(p, nullptr);
    oHost.Container().updateOptionValue(oHost.S(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS), DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
    ValueId o;
    oHost.Model().GetOptionFeature(oHost.S(DM::FEAT_IMAGE_SHIFT_UNITS)).GetValue(o, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(o.GetValueEnum(), k.eExpected);
    p->deactivate();
  }
  koInches.ChangeAssociatedDisplayString(kcsInches);
  koMillimetres.ChangeAssociatedDisplayString(kcsMillimetres);
}

}  // namespace
