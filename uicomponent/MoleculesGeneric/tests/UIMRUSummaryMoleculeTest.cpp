#include <gtest/gtest.h>

#include <string>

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

constexpr int32_t kMruKind = 30;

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
    aControls[0] = Control(10, iTarget, &oSummary);
    aControls[1] = Control(26, 1, &oMru);
    oRecord = Molecule(kMruKind, aControls, 2);
  }
};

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
  for (int32_t iTarget : {DM::FEAT_JOB_NAME, DM::FEAT_COPIES}) {
    SCOPED_TRACE(iTarget);
    EntryHost oHost(MruModel);
    MruDefinition oDefinition(iTarget);
    auto* p = dynamic_cast<UIMRUSummaryMolecule*>(oHost.Make(oDefinition.oRecord));
    ASSERT_NE(p, nullptr);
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

}  // namespace
