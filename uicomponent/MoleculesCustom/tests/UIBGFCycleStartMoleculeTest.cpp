// The background form's cycle start follows how the form is applied.
#include <gtest/gtest.h>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "UIBGFCycleStartMolecule.h"

namespace cyclestarttest {

using entrytest::EntryHost;
using entrytest::Molecule;
namespace DM = DataModelIds;

// The feature the molecule depends on: the host at the end of the test supports nothing, and no
// molecule is made there.
constexpr int32_t kFormSave = 204;

// Declares the features the molecule works with and makes iMode the default way to apply the form.
// The cycle start is a member of the forms collection, so it exists per form in the list and not
// at the top level.
void CycleFacts(SourceDataIntegratorInterfaces& ro, int32_t iMode) {
  entrytest::Support(ro, {kFormSave, DM::FEAT_FORMS_COL, DM::FEAT_PRIV_UI_FORM_CYCLE_START,
                          DM::FEAT_APPLY_FORM_PAGES});
  FeatureIdList o;
  o.AddFeature(entrytest::F(DM::FEAT_FORM_CYCLE_START));
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(
      SettingIdentifier(entrytest::F(DM::FEAT_FORMS_COL)), o, true);
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(
      SettingIdentifier(entrytest::F(DM::FEAT_APPLY_FORM_PAGES)),
      {ValueId(DataModelIds::VAL_APPLY_FORM_PAGES_THROUGOUT_JOB), ValueId(DataModelIds::VAL_APPLY_FORM_PAGES_ONCE),
       ValueId(DataModelIds::VAL_APPLY_FORM_PAGES_ONCE_THEN_REPEAT)},
      true);
  ro.GetDefaultSettings()
      .GetOptionFeature(FeatureId(entrytest::F(DM::FEAT_APPLY_FORM_PAGES)))
      .SetValue(ValueId(entrytest::V(iMode)), true, false);
}

// Starts from -1, a value none of the checks expects, so a read that leaves it untouched shows up
// as a failed comparison.
int IntegerAt(EntryHost& ro, const SettingIdentifier& kro) {
  int i = -1;
  ro.Model().GetIntegerFeature(kro).GetValue(i, DM::E_UNSUPPORTED_OK);
  return i;
}

}  // namespace cyclestarttest

using namespace cyclestarttest;

// In each case the form's start is 1 before the molecule exists, and initialization alone keeps it
// or sets it to 0.
TEST(UIBGFCycleStartMoleculeTest, TheCycleStartFollowsHowTheFormIsApplied) {
  struct {
    int32_t iMode;
    int iStartAfterInitialize;
  } kaCases[] = {{8150, 1}, {8151, 0}, {8152, 1}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iMode);
    EntryHost oHost([&c](SourceDataIntegratorInterfaces& ro) { CycleFacts(ro, c.iMode); });
    // The list needs an entry before koStart, which addresses the form at index 0, can lead to a
    // value.
    oHost.Model()
        .GetListOfValues(SettingIdentifier(entrytest::F(DM::FEAT_FORMS_COL)))
        .CreateListOfFeatures()
        .GetIntegerFeature(FeatureId(entrytest::F(DM::FEAT_FORM_CYCLE_START)))
        .SetValue(1);
    const SettingIdentifier koStart(entrytest::F(DM::FEAT_FORMS_COL), 0u,
                                    entrytest::F(DM::FEAT_FORM_CYCLE_START));
    // Guards the set-up: later differences from 1 are then the molecule's work.
    ASSERT_EQ(IntegerAt(oHost, koStart), 1);
    UIMolecule* p = oHost.Make(Molecule(50, nullptr, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(IntegerAt(oHost, koStart), c.iStartAfterInitialize);
    if (c.iMode == 8152) {
      EXPECT_EQ(IntegerAt(oHost, oHost.S(DM::FEAT_PRIV_UI_FORM_CYCLE_START)),
                1);  // copied without the bound
      // A change of the mode raises the start to 2 and shows it; a typed start is taken.
      oHost.Model()
          .GetOptionFeature(oHost.S(DM::FEAT_APPLY_FORM_PAGES))
          .SetValue(ValueId(DataModelIds::VAL_APPLY_FORM_PAGES_ONCE), true, false);
      // The start goes from 1 to 0 here and to 2 on the way back, although the same mode left it
      // at 1 on initialization. The lower bound of 2 is thus applied when the mode changes, not
      // when the molecule is created.
      EXPECT_EQ(IntegerAt(oHost, koStart), 0);
      oHost.Model()
          .GetOptionFeature(oHost.S(DM::FEAT_APPLY_FORM_PAGES))
          .SetValue(ValueId(DataModelIds::VAL_APPLY_FORM_PAGES_ONCE_THEN_REPEAT), true, false);
      EXPECT_EQ(IntegerAt(oHost, koStart), 2);
      EXPECT_EQ(IntegerAt(oHost, oHost.S(DM::FEAT_PRIV_UI_FORM_CYCLE_START)), 2);
      // Stands for typing: the private UI feature is written, and the molecule copies the 5 into
      // the form's entry.
      oHost.Model().GetIntegerFeature(oHost.S(DM::FEAT_PRIV_UI_FORM_CYCLE_START)).SetValue(5);
      EXPECT_EQ(IntegerAt(oHost, koStart), 5);
    }
    p->deactivate();
  }
  // Without form-save there is no molecule.
  EntryHost oHost([](SourceDataIntegratorInterfaces&) {});
  EXPECT_EQ(oHost.Make(Molecule(50, nullptr, 0)), nullptr);
}
