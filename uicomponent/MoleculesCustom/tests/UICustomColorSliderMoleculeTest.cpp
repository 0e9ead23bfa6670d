/*
 * Drives UICustomColorSliderMolecule against a data model holding a contrast range and a switch
 * for more adjustments. One test walks through a sequence of switch and contrast writes, reading
 * the contrast back from the model to see whether the molecule overrode it. The others check the
 * arithmetic of the marker's position and the marker control that initialize creates beside the
 * slider. Model, record data, services and page are passed by pointer, so they are declared ahead
 * of the molecule and outlive it.
 */
#include <gtest/gtest.h>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "IntegerFeatureRef.h"
#include "UIControlIdGenerator.h"
#include "UICustomColorSliderMolecule.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIEntryDefinitionRecords.h"
#include "UIServices.h"

TEST(UICustomColorSliderMoleculeTest, MoreAdjustmentsOffPinsTheInitialValueAndOnBringsTheMovedOneBack) {
  using namespace handlertest;
  HandlerModel oModel;
  DataModelManager& ro = oModel.Build([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"adjust-contrast", u"kvnd-priv-more-color-adjustments"});
    r.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"adjust-contrast"), 0, 100);
    // The default of 40 becomes the molecule's initial value, the one forced back while the switch
    // is off.
    r.GetDefaultSettings().GetIntegerFeature(Feat(u"adjust-contrast")).SetValue(40);
    // The switch starts at 0, not at its one listed option, so the molecule begins in the pinned
    // state.
    NumOptions(r, u"kvnd-priv-more-color-adjustments", {DataModelIds::VAL_PRIV_MORE_COLOR_ADJUSTMENTS_USE_MORE_ADJUSTMENTS}, 0);
  });
  // The slider's 0 to 100 matches the capability range added to the model above.
  UISliderRecord oSlider{0, 100, 10, 10, 0, 0, 0};
  UIControlRecord oControl{8, 121, &oSlider};
  UIMoleculeRecord oRecord{81, 6, 0, 1, 0, 0, 0, &oControl, 1, nullptr, 0, nullptr};
  UIMoleculeData oData(&oRecord);
  UIControlIdGenerator oIds;
  UIServices oServices;
  pickonetest::TestPage oPage;
  UICustomColorSliderMolecule o(_UIMoleculeInitStruct{&oData, &oIds, nullptr, &oServices, nullptr, &ro, nullptr,
                                                      &oModel.Product(), ro.GetFeatures(), nullptr});
  o.setLocationAndWidth(POINT{5, 5}, 150);
  o.initialize(oPage.hwnd(), oPage.font(), oPage.font(), nullptr);
  o.activate();
  auto contrast = [&ro]() {
    // Starts outside 0 to 100, so a read that leaves it untouched cannot pass for an expected
    // contrast.
    int i = -1;
    ro.GetIntegerFeature(Path(u"adjust-contrast")).GetValue(i, DataModelIds::E_UNSUPPORTED_OK);
    return i;
  };
  auto setContrast = [&ro](int i) { ro.GetIntegerFeature(Path(u"adjust-contrast")).SetValue(i); };
  EXPECT_EQ(o.getInitialValue(), 40);
  // The steps build on each other and cannot be reordered. The 55 written while off is replaced by
  // 40 and not remembered, so switching on yields 40; the 70 written while on is remembered, so
  // off gives 40 and on again gives 70.
  struct Step {
    int iMore;      // 0: leave, 10571 on, 5001 off
    int iContrast;  // 0: leave
    int iExpected;
  } steps[] = {
      {0, 55, 40},      // off: pinned
      {10571, 0, 40},   // on: the saved value (still the initial one)
      {0, 70, 70},      // on: the user's value
      {5001, 0, 40},    // off: the initial value in force
      {10571, 0, 70},   // on again: the moved value back
  };
  for (const Step& k : steps) {
    SCOPED_TRACE(testing::Message() << k.iMore << " " << k.iContrast);
    // The switch is written before the contrast, and the read follows both, so it sees whatever
    // the molecule wrote back in response.
    if (k.iMore != 0) oModel.SetOptionNum(u"kvnd-priv-more-color-adjustments", k.iMore);
    if (k.iContrast != 0) setContrast(k.iContrast);
    EXPECT_EQ(contrast(), k.iExpected);
  }
  // The last read came from the model; this one confirms that the molecule's own saved value is
  // also the 70 moved while on, not the rejected 55.
  EXPECT_EQ(o.getSavedValue(), 70);
  o.deactivate();
}

#include "UIImageControl.h"
#include "UISliderControl.h"

TEST(UICustomColorSliderMoleculeTest, TheMarkerStandsWhereTheInitialValueLiesUnderTheTrack) {
  // The expected values are spelt out as sums to show their parts. With -100 on a range of -100 to
  // 100 and a track of 201 from x 0, the mark goes 100 left of the centre at 100, less one, giving
  // -1. A width of 0 or below leaves just the track's start less one: 7 - 1 = 6.
  struct Case {
    int iInitial, iMinimum, iMaximum, iTrackX, iTrackWidth, iExpected;
  } kaCases[] = {
      {0, -100, 100, 10, 100, 10 + 50 - 1},  // the middle of a symmetric range: the centre minus one
      {40, 0, 100, 5, 101, 5 + 40 + 50 - 1},
      {-100, -100, 100, 0, 201, -100 + 100 - 1},
      {30, 0, 100, 7, 0, 6},  // a track of no width: no division, the mark at its start
      {30, 0, 100, 7, -4, 6},
  };
  for (const Case& k : kaCases)
    EXPECT_EQ(UICustomColorSliderMolecule::markerX(k.iInitial, k.iMinimum, k.iMaximum, k.iTrackX, k.iTrackWidth),
              k.iExpected)
        << k.iInitial << " " << k.iTrackWidth;
}

TEST(UICustomColorSliderMoleculeTest, TheMarkerIsTheMarkPictureBesideTheTrackWithTheInitialValueAsItsTip) {
  using namespace handlertest;
  HandlerModel oModel;
  DataModelManager& ro = oModel.Build([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"adjust-contrast"});
    r.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"adjust-contrast"), -100, 100);
    // Zero is the middle of -100 to 100, so the marker is expected at the centre of the track.
    r.GetDefaultSettings().GetIntegerFeature(Feat(u"adjust-contrast")).SetValue(0);
  });
  UISliderRecord oSlider{-100, 100, 10, 10, 0, 0, 0};
  UIControlRecord oControl{8, 121, &oSlider};
  UIMoleculeRecord oRecord{81, 6, 0, 1, 0, 0, 0, &oControl, 1, nullptr, 0, nullptr};
  UIMoleculeData oData(&oRecord);
  UIControlIdGenerator oIds;
  UIServices oServices;
  pickonetest::TestPage oPage;
  UICustomColorSliderMolecule o(_UIMoleculeInitStruct{&oData, &oIds, nullptr, &oServices, nullptr, &ro, nullptr,
                                                      &oModel.Product(), ro.GetFeatures(), nullptr});
  o.setLocationAndWidth(POINT{5, 5}, 150);
  // The marker does not exist until initialize has run; placing the molecule is not enough. This
  // test never activates it, so activation is not needed for the marker either.
  EXPECT_EQ(o.getMarker(), nullptr);
  o.initialize(oPage.hwnd(), oPage.font(), oPage.font(), nullptr);
  ASSERT_NE(o.getSliderControl(), nullptr);
  ASSERT_NE(o.getMarker(), nullptr);
  // Position and size are read from the slider itself, so the marker checks do not depend on how
  // the molecule lays out its 150 units.
  const POINT kptTrack = o.getSliderControl()->getLocationInDialogUnits();
  const SIZE kTrack = o.getSliderControl()->getDimensionInDialogUnits();
  EXPECT_EQ(o.getMarker()->getId(), o.getSliderControl()->getId() + 8);
  // The mark is two units wide, so taking one from the centre puts its middle on the centre of the
  // track.
  EXPECT_EQ(o.getMarker()->getLocationInDialogUnits().x, kptTrack.x + kTrack.cx / 2 - 1);
  EXPECT_EQ(o.getMarker()->getLocationInDialogUnits().y, kptTrack.y);
  EXPECT_EQ(o.getMarker()->getDimensionInDialogUnits().cx, 2);
  EXPECT_EQ(o.getMarker()->getDimensionInDialogUnits().cy, 7);
  EXPECT_TRUE(o.getMarker()->hasPicture()) << "the mark picture 10700 is among panelkit's resources";
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(CXString::FormatString(TextResourceLoader::LoadStringW(3295), 0))),
            u"Setting when the page opened: 0");
}
