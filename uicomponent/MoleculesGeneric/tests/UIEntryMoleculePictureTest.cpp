// The pictures beside the edit, editable list and summary molecules: their
// place and what a click on them does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GdiSurface.h"

#include "EntryMoleculeHost.h"
#include "PicturePixels.h"
#include "UIControl.h"
#include "UIEditControl.h"
#include "UIEditMolecule.h"
#include "UIEntryControlData.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UISummaryMolecule.h"
#include "UiPainting.h"

namespace DM = DataModelIds;

namespace entrypicturetest {

using namespace entrytest;

constexpr int32_t kEditKind = 41;
// Raised in two ways below: the edit's picture names it as the parameter of action 32, while the
// summary's picture must raise it through action 13 with parameter 0.
constexpr int32_t kPictureEvent = 21130;

// Builds a picture record of 30 by 40 dialog units. The record stores a pointer to the picture
// list, so the list is static; a local array would be gone by the time the caller uses the
// returned record.
UIImageRecord ClickablePicture(int32_t iAction, int64_t llParameter) {
  static const int64_t s_aiPictures[] = {10005};
  UIImageRecord o{103, 0, nullptr, 0, 0, s_aiPictures, 1};
  o.iWidth = 30;
  o.iHeight = 40;
  o.iCursor = 1;
  o.iAction = iAction;
  o.llActionParameter = llParameter;
  return o;
}

// A checksum of the pixels a picture shows on its page, from a PNG of the page.
long long Painted(HWND hwnd) { return picturetest::PicturePixels(GetParent(hwnd), hwnd); }

// The edit's own picture. The protected members are read through member
// pointers named in a derived class, never by casting the molecule to a
// class it is not.
class PicturedEdit : public UIEditMolecule {
 public:
  // Naming the protected member through the derived class satisfies the access rule, yet the
  // resulting member pointer belongs to the base class that declares it, so it applies to a plain
  // UIEditMolecule. The static_cast checks nothing: p must be null, which gives null, or really be
  // an edit molecule.
  static UIImageControl* Of(UIMolecule* p) {
    constexpr auto kpm = &PicturedEdit::m_pImageControl;
    return p != nullptr ? (static_cast<UIEditMolecule*>(p)->*kpm).get() : nullptr;
  }
};

// A click runs whatever action the definition gives the picture: two clicks with action 32 raise
// the event twice, and with action 0 the same clicks raise nothing.
TEST(UIEntryMoleculePictureTest, AnEditPictureSitsLeftAndItsClickActionRuns) {
  struct Case {
    int32_t iAction;
    int iEvents;  // after two clicks
  };
  for (const Case& k : {Case{32, 2}, Case{0, 0}}) {
    SCOPED_TRACE(k.iAction);
    EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
      Support(ro, {DM::FEAT_COPIES});
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 1, 999);
    });
    const UIEditRecord koEdit{100, 11, 40, 0, UIEditMolecule::EDIT_OPT_NUMERIC, UITextField{0}, nullptr, UITextField{0}, 0};
    const UIImageRecord koImage = ClickablePicture(k.iAction, kPictureEvent);
    const UIControlRecord kaControls[] = {Control(9, DM::FEAT_COPIES, &koEdit),
                                          Control(18, DM::FEAT_COPIES, &koImage)};
    UIMolecule* p = oHost.Make(Molecule(kEditKind, kaControls, 2), POINT{60, 20}, 150);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getSize().cy, 40) << "the picture is taller than the edit";
    UIImageControl* pPicture = PicturedEdit::Of(p);
    ASSERT_NE(pPicture, nullptr);
    auto* pEdit = static_cast<UIEditMolecule*>(p);
    EXPECT_EQ(pPicture->getId(), pEdit->getEditControl()->getId() + 2);
    // The picture is 30 wide and is followed by a gap of 4, so it starts 34 to the left of the
    // edit molecule's 60, at 26.
    EXPECT_EQ(pPicture->getLocationInDialogUnits().x, 60 - 34);
    EXPECT_EQ(pPicture->getLocationInDialogUnits().y, 20);
    EXPECT_TRUE(pPicture->hasPicture());
    const int kiBefore = oHost.Events().Count(kPictureEvent);
    ASSERT_TRUE(plat::ClickWindow(pPicture->getHwnd()));
    // The second click shows that the action is still in place after it has run once.
    ASSERT_TRUE(plat::ClickWindow(pPicture->getHwnd()));
    EXPECT_EQ(oHost.Events().Count(kPictureEvent) - kiBefore, k.iEvents);
  }
}

// The summary's pictures open to the test.
class PicturedSummary : public UISummaryMolecule {
 public:
  // Returns the molecule's own list and not a copy, so the reference and the controls in it are
  // good only while the molecule exists.
  static const std::vector<std::unique_ptr<UIImageControl>>& Of(UISummaryMolecule* p) {
    constexpr auto kpm = &PicturedSummary::m_vImageControls;
    return p->*kpm;
  }
  // Same access as above, for the feature that the summary's button would act on.
  static const SettingIdentifier& ButtonTarget(UISummaryMolecule* p) {
    constexpr auto kpm = &PicturedSummary::m_buttonFeatureId;
    return p->*kpm;
  }
};

// The summary's picture follows the value of the item it belongs to. The test goes from
// millimetres to inches and back, comparing checksums of the painted pixels, and clicks the
// picture at the end.
TEST(UIEntryMoleculePictureTest, ASummaryPictureFollowsItsItemsValueAndItsClickRaisesTheEvent) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Support(ro, {DM::FEAT_JOB_NAME, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS});
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS),
        {ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES)}, true);
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
        .SetValue(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), true, false);
  });
  // Maps each value of the item to its picture: millimetres to 10005, inches to 10006. The item
  // record below points at this table.
  static const UISummaryValueImageRecord s_aImages[] = {{DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, 10005},
                                                        {DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES, 10006}};
  UISummaryItemRecord aItems[1]{};
  aItems[0].feature = static_cast<UIFeatureReference>(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS);
  aItems[0].pValueImages = s_aImages;
  aItems[0].iValueImageCount = 2;
  const UISummaryRecord koSummary{40, 1, 0, nullptr, 0, aItems, 1};
  // Parameter 0 names no event here, so the event counted at the end must follow from action 13
  // itself. The size is changed as well, which moves the picture's expected place.
  UIImageRecord oImage = ClickablePicture(13, 0);
  oImage.iWidth = 61;
  oImage.iHeight = 42;
  const UIImageRecord& koImage = oImage;
  const UIControlRecord kaControls[] = {Control(10, DM::FEAT_JOB_NAME, &koSummary),
                                        Control(18, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS, &koImage)};
  auto* p = dynamic_cast<UISummaryMolecule*>(oHost.Make(Molecule(15, kaControls, 2), POINT{100, 20}, 150));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(PicturedSummary::Of(p).size(), 1u);
  UIImageControl* pPicture = PicturedSummary::Of(p)[0].get();
  // The summary's first picture has the edit's id plus 4, whereas the edit molecule's picture has
  // the edit's id plus 2.
  EXPECT_EQ(pPicture->getId(), p->getEditControl()->getId() + 4);
  // Without a button the button's target names no feature.
  EXPECT_EQ(PicturedSummary::ButtonTarget(p).GetCapabilityTypeEnum(), DataModelIds::CAPTYPE_NO_MORE_ENUMS);
  // Again the width plus a gap of 4: 61 + 4 = 65, so the picture starts at 35.
  EXPECT_EQ(pPicture->getLocationInDialogUnits().x, 100 - 65);
  EXPECT_TRUE(pPicture->hasPicture());
  // The reference for the two comparisons further down; it has to be taken while the value is
  // still millimetres.
  const long long kllMillimetres = Painted(pPicture->getHwnd());
  ASSERT_EQ(p->getSummaryFeatures().size(), 1u);
  EXPECT_EQ(p->getSummaryFeatures()[0].GetLeafFeatureEnum(), DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS);
  EXPECT_NE(kllMillimetres, Painted(p->getEditControl()->getHwnd())) << "a picture is painted";
  oHost.Model()
      .GetOptionFeature(oHost.S(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
      .SetValue(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), true, false);

  EXPECT_TRUE(pPicture->hasPicture());
  EXPECT_NE(Painted(pPicture->getHwnd()), kllMillimetres) << "the inch value's picture";
  oHost.Model()
      .GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
      .SetValue(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), true, false);
  // Going back must give exactly the first checksum. That shows the difference seen for inches
  // came from the value and not from painting that varies between two runs.
  EXPECT_EQ(Painted(pPicture->getHwnd()), kllMillimetres);
  const int kiBefore = oHost.Events().Count(kPictureEvent);
  ASSERT_TRUE(plat::ClickWindow(pPicture->getHwnd()));
  EXPECT_EQ(oHost.Events().Count(kPictureEvent) - kiBefore, 1);
  p->deactivate();
}

}  // namespace entrypicturetest

namespace entrypicturetest {

// Collects the dialogs and sheets that a click on a picture can open. For the summary, actions 27
// and 28 make the parameter 615 a dialog, 37 makes it a sheet, and 32 makes it neither.
TEST(UIEntryMoleculePictureTest, APictureThatOpensADialogOrSheetCountsAmongTheEntryMoleculesReachableTargets) {
  struct Case {
    int32_t iAction;
    std::set<int> siDialogs, siSheets;
  };
  const Case kaCases[] = {{27, {615}, {}}, {28, {615}, {}}, {37, {}, {615}}, {32, {}, {}}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iAction);
    EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
      Support(ro, {DM::FEAT_COPIES, DM::FEAT_JOB_NAME, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS});
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 1, 999);
      ro.GetCapabilitiesIntegrator().AddOptionsCapability(
          SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS),
          {ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES)}, true);
    });
    const UIEditRecord koEdit{100, 11, 40, 0, UIEditMolecule::EDIT_OPT_NUMERIC, UITextField{0}, nullptr, UITextField{0}, 0};
    // The same record, with the same parameter 615, serves both molecules, so any difference
    // between their targets comes from the molecule and not from the definition.
    const UIImageRecord koImage = ClickablePicture(k.iAction, 615);
    const UIControlRecord kaEdit[] = {Control(9, DM::FEAT_COPIES, &koEdit),
                                      Control(18, DM::FEAT_COPIES, &koImage)};
    UISummaryItemRecord aItems[1]{};
    aItems[0].feature = static_cast<UIFeatureReference>(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS);
    const UISummaryRecord koSummary{40, 1, 0, nullptr, 0, aItems, 1};
    const UIControlRecord kaSummary[] = {Control(10, DM::FEAT_JOB_NAME, &koSummary),
                                         Control(18, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS, &koImage)};
    UIMolecule* pEdit = oHost.Make(Molecule(kEditKind, kaEdit, 2), POINT{60, 20}, 150);
    // Placed at y 80, clear of the edit's picture, which reaches from 20 to 60.
    auto* pSummary = dynamic_cast<UISummaryMolecule*>(oHost.Make(Molecule(15, kaSummary, 2), POINT{100, 80}, 150));
    ASSERT_NE(pEdit, nullptr);
    ASSERT_NE(pSummary, nullptr);
    {
      // The edit counts its picture's parameter as a dialog whatever the action.
      std::set<int> siDialogs, siSheets;
      // For action 37, for example, the edit still reports dialog 615, while the summary below
      // reports sheet 615 and no dialog.
      pEdit->collectPictureTargets(siDialogs, siSheets);
      EXPECT_EQ(siDialogs, std::set<int>{615});
      EXPECT_TRUE(siSheets.empty());
    }
    {
      // Each query starts with empty sets, so targets found by an earlier one cannot make a later
      // comparison pass.
      std::set<int> siDialogs, siSheets;
      pSummary->collectPictureTargets(siDialogs, siSheets);
      EXPECT_EQ(siDialogs, k.siDialogs);
      EXPECT_EQ(siSheets, k.siSheets);
    }
    // A summary without a button: its targets are its picture's alone.
    std::set<int> siDialogs, siSheets;
    pSummary->collectReachableTargets(siDialogs, siSheets);
    EXPECT_EQ(siDialogs, k.siDialogs);
    EXPECT_EQ(siSheets, k.siSheets);
  }
}

}  // namespace entrypicturetest
