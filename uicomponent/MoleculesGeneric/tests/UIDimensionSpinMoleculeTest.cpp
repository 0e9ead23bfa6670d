/*
 * Drives a dimension spin molecule in a host window and checks that a length kept in the data
 * model appears as the right spin position, range, edit text and units label. Each test sets up a
 * host with capabilities and defaults, builds a DimensionDefinition, has the host make the
 * molecule and then reads the Windows controls. The model counts thousandths of a millimetre, or
 * holds a Dimension, while the controls count in the display unit, so the expected numbers are
 * mostly conversions between the two.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogRobot.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EntryMoleculeHost.h"
#include "OptionFeatureRef.h"
#include "UIDimensionSpinMolecule.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UISpinControl.h"
#include "UITextControl.h"

namespace {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Literal;
using entrytest::Molecule;
namespace DM = DataModelIds;

constexpr int32_t kDimensionSpinKind = 24;

// One complete molecule definition: label, spin, edit and units label, in that order. aControls
// points at the members beside it and oRecord at aControls, so the object must stay where it is
// while its records are in use; a copy would point back into the original.
struct DimensionDefinition {
  UIDimensionSpinRecord oSpin;
  UIEditRecord oEdit{40, 11, 8, 0, 0x1, UITextField{0}, nullptr, UITextField{0}, 0};
  UITextRecord oLabel{0, 0, 8, 0, Literal(u"Width"), 0, 0};
  UITextRecord oUnitsLabel{0, 0, 8, 0, Literal(u"%s"), entrytest::kUnitsInText, 0};
  UIControlRecord aControls[4];
  UIMoleculeRecord oRecord;
  // The metric unit comes before the inch unit in the parameters, but the initializer of oSpin
  // takes inch first, so the two are passed on in reverse. An iUnitsFeature of 1 stands for no
  // units feature.
  DimensionDefinition(int32_t iFeature, int32_t iUnitsFeature, int iMetric = 7, int iInch = 2, uint32_t uEdit = 0x1)
      : oSpin{UISpinRecord{0, 1000000, 0, 1}, static_cast<UIFeatureReference>(iUnitsFeature), iInch, iMetric} {
    oEdit.uOptions = uEdit;
    aControls[0] = Control(12, 1, &oLabel);
    aControls[1] = Control(21, iFeature, &oSpin);
    aControls[2] = Control(9, 1, &oEdit);
    aControls[3] = Control(12, 1, &oUnitsLabel);
    oRecord = Molecule(kDimensionSpinKind, aControls, 4);
  }
};

void Units(SourceDataIntegratorInterfaces& ro, int32_t iValue) {
  entrytest::Support(ro, {DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS});
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(
      SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS),
      {ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES)}, true);
  ro.GetDefaultSettings()
      .GetOptionFeature(FeatureId(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
      .SetValue(ValueId(entrytest::V(iValue)), true, false);
}

// Asks the window itself, with the 32-bit message: a position such as 215900 does not fit in the
// 16 bits that UDM_GETPOS returns.
int Position(UIDimensionSpinMolecule& ro) {
  return static_cast<int>(SendMessageW(ro.getSpinControl()->getHwnd(), UDM_GETPOS32, 0, 0));
}

TEST(UIDimensionSpinMoleculeTest, ALengthShowsInTheUnitOfTheUnitsFeatureWithItsDecimalsAndLabel) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Units(ro, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
    entrytest::Support(ro, {DM::FEAT_ADJUST_CONTRAST});
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST),
                                                             76200, 431800);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_ADJUST_CONTRAST)).SetValue(215900);
  });
  DimensionDefinition oDefinition(DM::FEAT_ADJUST_CONTRAST, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS);
  auto* p = dynamic_cast<UIDimensionSpinMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  plat::DialogRobot oRobot;
  struct Case {
    int32_t iUnits;
    const char16_t* pszShown;
    int iPosition, iLow, iHigh;
    const char16_t* pszLabel;
  };
  for (const Case& k : {Case{DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, u"215.90", 21590, 7620, 43180, u"mm"},
                        Case{DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES, u"8.50", 850, 300, 1700, u"in"},
                        Case{DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, u"215.90", 21590, 7620, 43180, u"mm"}}) {
    SCOPED_TRACE(k.iUnits);
    oHost.Model()
        .GetOptionFeature(oHost.S(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
        .SetValue(ValueId(entrytest::V(k.iUnits)), true, false);
    // The units feature was set in the model directly, so the molecule is told to read again
    // before the controls are compared.
    p->updateFromDataModel();
    EXPECT_EQ(oRobot.Text(oHost.Window(), p->getEditControl()->getId()), k.pszShown);
    EXPECT_EQ(Position(*p), k.iPosition);
    int iLow = 0, iHigh = 0;
    SendMessageW(p->getSpinControl()->getHwnd(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&iLow),
                 reinterpret_cast<LPARAM>(&iHigh));
    EXPECT_EQ(iLow, k.iLow);
    EXPECT_EQ(iHigh, k.iHigh);
    EXPECT_EQ(p->getEditControl()->getMinimum(), k.iLow);
    EXPECT_EQ(p->getEditControl()->getMaximum(), k.iHigh);
    EXPECT_EQ(oRobot.Text(oHost.Window(), p->getUnitsLabel()->getId()), k.pszLabel);
  }
  // An arrow click writes the length back in thousandths of a millimetre.
  ASSERT_TRUE(plat::ClickUpDownArrow(p->getSpinControl()->getHwnd(), true));
  // The last case left millimetres on display, where one step is 0.01 mm: position 21591 is 215910
  // in the model.
  int iValue = 0;
  EXPECT_TRUE(oHost.Integer(DM::FEAT_ADJUST_CONTRAST, iValue));
  EXPECT_EQ(iValue, 215910);
  p->deactivate();
}

// The bounds are given as Dimension values here. 76.2 and 431.8 mm are 3 and 17 inches, so the
// hundredths run from 300 to 1700 in both spin and edit.
TEST(UIDimensionSpinMoleculeTest, ADimensionRangeInInchUnitsAndOneMillimetreRoundedToPositionFour) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Units(ro, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
    entrytest::Support(ro, {DM::FEAT_BOOKLET_TRIM_WIDTH});
    ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(SettingIdentifier(DM::FEAT_BOOKLET_TRIM_WIDTH),
                                                               Dimension(76.2, Dimension::UNITS_MMS),
                                                               Dimension(431.8, Dimension::UNITS_MMS));
    ro.GetDefaultSettings()
        .GetDimensionFeature(FeatureId(DM::FEAT_BOOKLET_TRIM_WIDTH))
        .SetValue(Dimension(1.0, Dimension::UNITS_MMS));
  });
  DimensionDefinition oDefinition(DM::FEAT_BOOKLET_TRIM_WIDTH, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS);
  auto* p = dynamic_cast<UIDimensionSpinMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  int iLow = 0, iHigh = 0;
  SendMessageW(p->getSpinControl()->getHwnd(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&iLow),
               reinterpret_cast<LPARAM>(&iHigh));
  EXPECT_EQ(iLow, 300);
  EXPECT_EQ(iHigh, 1700);
  EXPECT_EQ(p->getEditControl()->getMinimum(), 300);
  EXPECT_EQ(p->getEditControl()->getMaximum(), 1700);
  p->deactivate();
  // 1 mm is 3.937 hundredths of an inch: position 4, shown as 0.04.
  EntryHost oPlain([](SourceDataIntegratorInterfaces& ro) {
    Units(ro, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
    entrytest::Support(ro, {DM::FEAT_BOOKLET_TRIM_WIDTH});
    ro.GetCapabilitiesIntegrator().AddDimensionRangeCapability(SettingIdentifier(DM::FEAT_BOOKLET_TRIM_WIDTH),
                                                               Dimension(0.0, Dimension::UNITS_MMS),
                                                               Dimension(1000.0, Dimension::UNITS_MMS));
    ro.GetDefaultSettings()
        .GetDimensionFeature(FeatureId(DM::FEAT_BOOKLET_TRIM_WIDTH))
        .SetValue(Dimension(1.0, Dimension::UNITS_MMS));
  });
  DimensionDefinition oPlainDefinition(DM::FEAT_BOOKLET_TRIM_WIDTH, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS);
  auto* pPlain = dynamic_cast<UIDimensionSpinMolecule*>(oPlain.Make(oPlainDefinition.oRecord));
  ASSERT_NE(pPlain, nullptr);
  EXPECT_EQ(Position(*pPlain), 4);
  plat::DialogRobot oRobot;
  EXPECT_EQ(oRobot.Text(oPlain.Window(), pPlain->getEditControl()->getId()), u"0.04");
  pPlain->deactivate();
  // A hundredth of an inch is 254 thousandths of a millimetre, so 1000 / 254 = 3.94 rounds to 4.
  // Unit 7 is a hundredth of a millimetre and divides by 10: 215900 becomes 21590.
  EXPECT_EQ(UIDimensionSpinMolecule::toUnits(1000, 2), 4);
  EXPECT_EQ(UIDimensionSpinMolecule::toUnits(1270, 2), 5) << "one half rounds away from zero";
  EXPECT_EQ(UIDimensionSpinMolecule::toUnits(-1270, 2), -5);
  EXPECT_EQ(UIDimensionSpinMolecule::toUnits(215900, 7), 21590);
}

// With 1 as the units feature neither the metric 7 nor the inch 2 applies, and the display unit is
// 8, in which positions equal the model's integers. The text still has a decimal point: 215900 is
// shown in millimetres with three decimals.
TEST(UIDimensionSpinMoleculeTest, WithoutAUnitsFeatureEverythingCountsThousandthsOfAMillimetre) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    entrytest::Support(ro, {DM::FEAT_ADJUST_CONTRAST});
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST),
                                                             76200, 431800);
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_ADJUST_CONTRAST)).SetValue(215900);
  });
  DimensionDefinition oDefinition(DM::FEAT_ADJUST_CONTRAST, 1, 7, 2, 0x1 | 0x20);
  auto* p = dynamic_cast<UIDimensionSpinMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getDisplayUnits(), 8);
  EXPECT_EQ(Position(*p), 215900);
  int iLow = 0, iHigh = 0;
  SendMessageW(p->getSpinControl()->getHwnd(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&iLow),
               reinterpret_cast<LPARAM>(&iHigh));
  EXPECT_EQ(iLow, 76200);
  EXPECT_EQ(iHigh, 431800);
  plat::DialogRobot oRobot;
  EXPECT_EQ(oRobot.Text(oHost.Window(), p->getEditControl()->getId()), u"215.900") << "the definition's decimals";
  p->deactivate();
}

}  // namespace
