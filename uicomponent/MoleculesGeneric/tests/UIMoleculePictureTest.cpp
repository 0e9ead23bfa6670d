// The pictures beside the pick-one and entry molecules: where they go, which
// picture follows which value, and what a click on them does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "DialogRobot.h"
#include "GdiSurface.h"
#include "IComboListControl.h"
#include "PickOneTestPage.h"
#include "PicturePixels.h"
#include "UICheckBoxControl.h"
#include "UICheckBoxMolecule.h"
#include "UIComboBoxMolecule.h"
#include "UIRadioBaseMolecule.h"
#include "UIRadioButtonControl.h"
#include "UIControl.h"
#include "UIDescriptors.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UiPainting.h"
#include "UiPictures.h"

namespace DM = DataModelIds;

namespace moleculepicturetest {

using namespace pickonetest;

// The tests compare drawn pixels, not ids, so the three pictures have to look different from one
// another once they are drawn.
constexpr int64_t kOneSidedPicture = 10005, kLongEdgePicture = 10006, kShortEdgePicture = 10007;

// Every field but the value, the flags and the picture is zero, so an option has no text of its
// own; PictureRadio fills that in afterwards.
UIOptionDataRecord PictureOption(int32_t iValue, uint64_t image, int32_t iFlags = 0) {
  return UIOptionDataRecord{iValue, 0, 0, 0, iFlags, image, 0};
}

// The source decides where the picture comes from: with 0 it follows the option of the current
// value, with 3 it shows the ids passed in kpImages, and with 27 it follows the separator's media
// colour. The record takes kpImages as a pointer with a count, so callers pass an array that
// outlasts the molecule.
UIImageRecord Picture(int32_t iSource, bool fCycle, const int64_t* kpImages = nullptr, int32_t iCount = 0) {
  UIImageRecord o{103, 0, nullptr, 0, iSource, kpImages, iCount};
  // The expected positions in the tests are built on this width: a picture's left edge is the
  // molecule's x less 30 for the picture and 4 for the gap. Changing it means changing those sums.
  o.iWidth = 30;
  o.iHeight = 21;
  o.bCycle = fCycle ? 1 : 0;
  o.iCursor = fCycle ? 1 : 0;
  return o;
}

// A combo over sides with one picture per value and a picture definition.
struct PictureCombo {
  // The records are chained by address: the combo record points into vOptions, the controls at the
  // combo and image records, the molecule at the controls. The object must therefore stay where it
  // was built; a move would leave the chain pointing into the old one.
  explicit PictureCombo(UIImageRecord oPicture, int32_t iFeature = DM::FEAT_SIDES)
      : vOptions{PictureOption(DM::VAL_SIDES_ONE_SIDED, kOneSidedPicture),
                 PictureOption(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, kLongEdgePicture),
                 PictureOption(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, kShortEdgePicture)},
        oImage(oPicture) {
    oCombo = UIComboRecord{vOptions.data(), static_cast<int32_t>(vOptions.size()), 0, 0, 0, 0};
    aControls[0] = UIControlRecord{1, static_cast<UIFeatureReference>(iFeature), &oCombo};
    aControls[1] = UIControlRecord{18, UIFeatureReference{1}, &oImage};
    oMolecule = UIMoleculeRecord{5, 6, 0, 1, 1, 0, 0, aControls, 2, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  std::vector<UIOptionDataRecord> vOptions;
  UIImageRecord oImage;
  UIComboRecord oCombo{};
  UIControlRecord aControls[2]{};
  UIMoleculeRecord oMolecule{};
  // Declared last so that it is destroyed first, while the records it was built over still exist.
  std::unique_ptr<UIMoleculeData> apoData;
};

// The combo with its pictures open to the test.
class ComboWithPictures : public UIComboBoxMolecule {
 public:
  using UIComboBoxMolecule::UIComboBoxMolecule;
  // Gives null for an index without a picture. Tests assert on that before they use the pointer,
  // since going on with null would bring down the whole run.
  UIImageControl* picture(size_t i = 0) const { return i < m_vImageControls.size() ? m_vImageControls[i] : nullptr; }
  int listId() const { return listControlId(); }
};

using picturetest::PicturePixels;

// Places the molecule by hand at x 60, so the picture's left edge is 60 - 30 - 4 = 26 and lies on
// the page. The fixture's show uses x 10, which would put it at -24.
TEST(UIMoleculePictureTest, AComboPictureSitsLeftOfTheMoleculeAndFollowsTheValue) {
  PickOneFixture oFixture;
  PictureCombo oDef(Picture(0, false));
  ComboWithPictures oCombo(oFixture.init(*oDef.apoData));
  EXPECT_TRUE(oCombo.hasImage());
  oCombo.setLocationAndWidth(POINT{60, 10}, 200);
  oCombo.initialize(oFixture.page().hwnd(), oFixture.page().font(), oFixture.page().font(), nullptr);
  oFixture.page().add(&oCombo);
  oCombo.activate();
  UIImageControl* p = oCombo.picture();
  ASSERT_NE(p, nullptr);
  // The picture's id is tied to the list's, two above it, so a change in how the combo numbers its
  // controls shows here.
  EXPECT_EQ(p->getId(), oCombo.listId() + 2);
  EXPECT_EQ(p->getLocationInDialogUnits().x, 60 - 30 - 4);
  EXPECT_EQ(p->getLocationInDialogUnits().y, 10);
  EXPECT_TRUE(p->hasPicture());
  // Each value shows its own picture; the same value the same one again.
  std::vector<long long> vllSeen;
  // One-sided stands at both ends of the list: the last round comes back to it from another value,
  // so entry 3 must match entry 0 after the picture has really changed in between.
  for (int32_t iValue : {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE,
                         DM::VAL_SIDES_ONE_SIDED}) {
    oFixture.set(DM::FEAT_SIDES, iValue);
    EXPECT_TRUE(p->hasPicture()) << iValue;
    // The pixels are taken straight after the value is set, so the picture has to follow the
    // change at once, without a further call to the molecule.
    vllSeen.push_back(PicturePixels(oFixture.page().hwnd(), p->getHwnd()));
  }
  EXPECT_NE(vllSeen[0], vllSeen[1]);
  EXPECT_NE(vllSeen[1], vllSeen[2]);
  EXPECT_EQ(vllSeen[0], vllSeen[3]);
  // Moving the molecule moves its picture.
  RECT rcBefore{}, rcAfter{};
  GetWindowRect(p->getHwnd(), &rcBefore);
  // The move is 10 units right and 4 down on a molecule that is already active. The checks ask for
  // a larger left and top only, because the windows are measured in pixels and the move is given
  // in dialog units.
  oCombo.setLocation(POINT{70, 14});
  GetWindowRect(p->getHwnd(), &rcAfter);
  EXPECT_GT(rcAfter.left, rcBefore.left);
  EXPECT_GT(rcAfter.top, rcBefore.top);
  // The molecule is declared after the fixture and so is destroyed before it; it is deactivated
  // here while the page it was added to still stands.
  oCombo.deactivate();
}

// Starts from one-sided and clicks the picture repeatedly. Steps follow the order of the options
// and wrap at the end. With the short edge disabled, the second click skips from long edge to
// one-sided and the third gives long edge again. Without the cycle flag the value must not move.
TEST(UIMoleculePictureTest, ClicksOnACyclingComboPictureStepToTheNextEnabledEntry) {
  struct Case {
    bool fCycle;
    bool fBooklet;  // short edge disabled
    // Holds the value expected after each click, so its length also sets how many clicks are made.
    std::vector<int32_t> viAfterClicks;
  };
  for (const Case& k :
       {Case{
            true, false, {DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, DM::VAL_SIDES_ONE_SIDED}},
        Case{true, true, {DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}},
        Case{false, false, {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_ONE_SIDED}}}) {
    SCOPED_TRACE(testing::Message() << k.fCycle << k.fBooklet);
    PickOneFixture oFixture;
    // Set before the molecule is built and shown, so the short edge is already disabled at the
    // first click.
    oFixture.booklet(k.fBooklet);
    PictureCombo oDef(Picture(0, k.fCycle));
    ComboWithPictures oCombo(oFixture.init(*oDef.apoData));
    oFixture.show(oCombo, 200);
    ASSERT_NE(oCombo.picture(), nullptr);
    std::vector<int32_t> vi;
    for (size_t i = 0; i < k.viAfterClicks.size(); ++i) {
      // The click has to be delivered even in the case that does not cycle; otherwise an unchanged
      // value there would prove nothing.
      ASSERT_TRUE(plat::ClickWindow(oCombo.picture()->getHwnd()));
      // Reads the value from the model after each click rather than once at the end, so a skipped
      // or doubled step shows up in its place in the list.
      vi.push_back(oFixture.value(DM::FEAT_SIDES));
    }
    EXPECT_EQ(vi, k.viAfterClicks);
    oCombo.deactivate();
  }
}

TEST(UIMoleculePictureTest, FixedComboPicturesGoFurtherLeftAndKeepTheirPicture) {
  PickOneFixture oFixture;
  // The fixed picture belongs to the short edge, a value this test does not set. A picture that
  // wrongly followed the value would show the one-sided or long edge picture and change between
  // the two readings.
  static const int64_t s_aiFixed[] = {kShortEdgePicture};
  UIImageRecord oPicture = Picture(3, false, s_aiFixed, 1);
  oPicture.iExtraOffset = 6;
  PictureCombo oDef(oPicture);
  ComboWithPictures oCombo(oFixture.init(*oDef.apoData));
  oFixture.show(oCombo, 200);
  UIImageControl* p = oCombo.picture();
  ASSERT_NE(p, nullptr);
  // The fixture's show puts the molecule at x 10, and the extra offset of 6 is taken off on top of
  // width and gap: 10 - 30 - 4 - 6 = -20.
  EXPECT_EQ(p->getLocationInDialogUnits().x, 10 - 30 - 4 - 6);
  const long long kllFirst = PicturePixels(oFixture.page().hwnd(), p->getHwnd());
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  EXPECT_TRUE(p->hasPicture());
  EXPECT_EQ(PicturePixels(oFixture.page().hwnd(), p->getHwnd()), kllFirst);
  oCombo.deactivate();
}

// A check box over sides (one-sided unchecked, long edge checked) with a
// picture per option.
struct PictureCheck {
  // Builds the same kind of address chain as PictureCombo, with the same rule that the object
  // stays in place. The order of the options matters: the first is the unchecked value, the second
  // the checked one.
  explicit PictureCheck(UIImageRecord oPicture)
      : vOptions{PictureOption(DM::VAL_SIDES_ONE_SIDED, kOneSidedPicture),
                 PictureOption(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, kLongEdgePicture)},
        oImage(oPicture) {
    // The text is a string literal, which lives as long as the program, so the cast pointer in the
    // record stays valid.
    oCheck = UICheckRecord{vOptions.data(), 2, reinterpret_cast<UITextField>(u"Duplex"), 0, 0, 1, 0, 0, 0, 0};
    aControls[0] = UIControlRecord{6, static_cast<UIFeatureReference>(DM::FEAT_SIDES), &oCheck};
    aControls[1] = UIControlRecord{18, UIFeatureReference{1}, &oImage};
    oMolecule = UIMoleculeRecord{201, 6, 0, 1, 0, 0, 0, aControls, 2, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  std::vector<UIOptionDataRecord> vOptions;
  UIImageRecord oImage;
  UICheckRecord oCheck{};
  UIControlRecord aControls[2]{};
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

class CheckWithPicture : public UICheckBoxMolecule {
 public:
  using UICheckBoxMolecule::UICheckBoxMolecule;
  // This molecule has one picture at most, held in a single pointer, where the combo keeps a list.
  UIImageControl* picture() const { return m_pImageControl; }
};

// Checks the picture in both directions through the model first, then by clicks. A clickable
// picture turns the box on and off again, one-sided to long edge and back; a plain one leaves it
// unchecked.
TEST(UIMoleculePictureTest, ACheckBoxPictureFollowsTheValueAndAClickableOneTogglesTheBox) {
  struct Case {
    bool fCycle;
    std::vector<int32_t> viAfterClicks;
  };
  for (const Case& k : {Case{true, {DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_ONE_SIDED}},
                        Case{false, {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_ONE_SIDED}}}) {
    SCOPED_TRACE(k.fCycle);
    PickOneFixture oFixture;
    UIImageRecord oPicture = Picture(0, k.fCycle);
    // Raised from 21 so that the picture, not the box, decides the molecule's height.
    oPicture.iHeight = 40;
    PictureCheck oDef(oPicture);
    CheckWithPicture oCheck(oFixture.init(*oDef.apoData));
    EXPECT_TRUE(oCheck.hasImage());
    // Asked before initialize has been given a page, so the height has to come from the definition
    // alone.
    EXPECT_EQ(oCheck.getSize().cy, 40) << "the picture is taller than the box";
    oCheck.setLocationAndWidth(POINT{60, 10}, 200);
    oCheck.initialize(oFixture.page().hwnd(), oFixture.page().font(), oFixture.page().font(), nullptr);
    oFixture.page().add(&oCheck);
    oCheck.activate();
    UIImageControl* p = oCheck.picture();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getId(), oCheck.getCheckBox()->getId() + 2);
    // The 34 is the picture's width of 30 plus the gap of 4, the same sum as for the combo.
    EXPECT_EQ(p->getLocationInDialogUnits().x, 60 - 34);
    EXPECT_TRUE(p->hasPicture());
    const long long kllUnchecked = PicturePixels(oFixture.page().hwnd(), p->getHwnd());
    oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    const long long kllChecked = PicturePixels(oFixture.page().hwnd(), p->getHwnd());
    EXPECT_NE(kllUnchecked, kllChecked);
    // Besides proving that the first picture returns, this puts the value back to one-sided, the
    // state from which the expected clicks are counted.
    oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_ONE_SIDED);
    EXPECT_EQ(PicturePixels(oFixture.page().hwnd(), p->getHwnd()), kllUnchecked);
    std::vector<int32_t> vi;
    for (size_t i = 0; i < k.viAfterClicks.size(); ++i) {
      ASSERT_TRUE(plat::ClickWindow(p->getHwnd()));
      vi.push_back(oFixture.value(DM::FEAT_SIDES));
    }
    EXPECT_EQ(vi, k.viAfterClicks);
    oCheck.deactivate();
  }
}

// A radio group over sides (button kind 202, image kind 203) with a picture
// per option and the given picture definitions.
struct PictureRadio {
  // Takes any number of picture definitions and makes one control for each after the radio
  // control, so the control list is a vector here and not an array of two.
  PictureRadio(int iMolecule, std::vector<UIImageRecord> vPictures)
      : vOptions{PictureOption(DM::VAL_SIDES_ONE_SIDED, kOneSidedPicture),
                 PictureOption(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, kLongEdgePicture),
                 PictureOption(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, kShortEdgePicture)},
        vImages(std::move(vPictures)) {
    // Gives all the buttons the same text; the tests tell them apart by value, id and position.
    for (UIOptionDataRecord& ro : vOptions) ro.text = reinterpret_cast<UITextField>(u"Choice");
    oRadio = UIRadioRecord{vOptions.data(), static_cast<int32_t>(vOptions.size()), 10, 2, 0, 0, 0, 0};
    // The control kind has to fit the molecule kind: 5 goes with the image kind 203, 3 with the
    // button kind 202.
    vControls.push_back(
        UIControlRecord{iMolecule == 203 ? 5 : 3, static_cast<UIFeatureReference>(DM::FEAT_SIDES), &oRadio});
    // The loop must run by reference, because the control keeps the address of the record in
    // vImages; a copy would be gone after each round. vImages must not grow afterwards for the
    // same reason.
    for (const UIImageRecord& kr : vImages) vControls.push_back(UIControlRecord{18, UIFeatureReference{1}, &kr});
    // The molecule takes the address of the control list, so this has to come after the last
    // push_back, which may move the vector's storage.
    oMolecule = UIMoleculeRecord{iMolecule, 6, 0, 1, 0, 0, 0, vControls.data(), static_cast<int32_t>(vControls.size()),
                                 nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  std::vector<UIOptionDataRecord> vOptions;
  std::vector<UIImageRecord> vImages;
  UIRadioRecord oRadio{};
  std::vector<UIControlRecord> vControls;
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

class RadioWithPicture : public UIRadioButtonMolecule {
 public:
  using UIRadioButtonMolecule::UIRadioButtonMolecule;
  UIImageControl* picture() const { return m_pImageControl; }
};

class RadioWithPictures : public UIRadioImageMolecule {
 public:
  using UIRadioImageMolecule::UIRadioImageMolecule;
  const std::vector<UIImageControl*>& pictures() const { return m_vImageControls; }
  // The highest control id the molecule has taken, which must cover its pictures as well as its
  // buttons.
  int lastId() const { return m_lastControlId; }
};

// Goes through the same steps as the first combo test, with x at 60, so a picture without extra
// offset lands at 26. The caller deactivates the molecule before it goes out of scope.
void Place(PickOneFixture& ro, UIMolecule& roMolecule) {
  roMolecule.setLocationAndWidth(POINT{60, 10}, 200);
  roMolecule.initialize(ro.page().hwnd(), ro.page().font(), ro.page().font(), nullptr);
  ro.page().add(&roMolecule);
  roMolecule.activate();
}

// Same walk as for the combo, this time through the radio buttons: with the short edge disabled,
// the second click goes from long edge straight back to one-sided.
TEST(UIMoleculePictureTest, ARadioGroupPictureFollowsTheCheckedButtonAndAClickableOneStepsOn) {
  struct Case {
    bool fCycle;
    bool fBooklet;  // short edge disabled
    std::vector<int32_t> viAfterClicks;
  };
  for (const Case& k :
       {Case{
            true, false, {DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, DM::VAL_SIDES_ONE_SIDED}},
        Case{true, true, {DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, DM::VAL_SIDES_ONE_SIDED}},
        Case{false, false, {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_ONE_SIDED}}}) {
    SCOPED_TRACE(testing::Message() << k.fCycle << k.fBooklet);
    PickOneFixture oFixture;
    oFixture.booklet(k.fBooklet);
    PictureRadio oDef(202, {Picture(0, k.fCycle)});
    RadioWithPicture oRadio(oFixture.init(*oDef.apoData));
    EXPECT_TRUE(oRadio.hasImage());
    Place(oFixture, oRadio);
    UIImageControl* p = oRadio.picture();
    ASSERT_NE(p, nullptr);
    // The next check calls front(), which is undefined on an empty list, so the test has to stop
    // here if there are no buttons.
    ASSERT_FALSE(oRadio.getButtons().empty());
    // Here the picture is numbered just before the first button, unlike the combo and check box
    // pictures, which come two after their control.
    EXPECT_EQ(p->getId(), oRadio.getButtons().front()->getId() - 1);
    EXPECT_EQ(p->getLocationInDialogUnits().x, 60 - 34);
    EXPECT_TRUE(p->hasPicture());
    const long long kllOneSided = PicturePixels(oFixture.page().hwnd(), p->getHwnd());
    std::vector<int32_t> vi;
    for (size_t i = 0; i < k.viAfterClicks.size(); ++i) {
      ASSERT_TRUE(plat::ClickWindow(p->getHwnd()));
      vi.push_back(oFixture.value(DM::FEAT_SIDES));
    }
    EXPECT_EQ(vi, k.viAfterClicks);
    // Each case's clicks end on one-sided, so this is a real change of value, and the pixels must
    // differ from those taken at the start.
    oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    EXPECT_NE(PicturePixels(oFixture.page().hwnd(), p->getHwnd()), kllOneSided);
    oRadio.deactivate();
  }
}

// Two definitions over three options give six pictures, listed row by row: picture i belongs to
// row i / 2 and definition i % 2. Picture 3, for example, is the fixed one of the second row, at x
// 60 - 34 - 40 = -14.
TEST(UIMoleculePictureTest, TheImageKindGivesEachRowItsPicturesAfterTheEntriesIdsAndSwallowsTheirClicks) {
  PickOneFixture oFixture;
  static const int64_t s_aiFixed[] = {kShortEdgePicture};
  UIImageRecord oFixed = Picture(3, false, s_aiFixed, 1);
  // Moves the fixed picture 40 units further left, more than the width of 30, so the two pictures
  // of a row do not overlap.
  oFixed.iExtraOffset = 40;
  PictureRadio oDef(203, {Picture(0, false), oFixed});
  RadioWithPictures oRadio(oFixture.init(*oDef.apoData));
  EXPECT_TRUE(oRadio.hasImage());
  Place(oFixture, oRadio);
  ASSERT_EQ(oRadio.getButtons().size(), 3u);
  ASSERT_EQ(oRadio.pictures().size(), 6u) << "two per row";
  // The pictures take the ids that follow the last button, without gaps, which makes the last of
  // the six this id plus 5.
  const int kiFirstPicture = oRadio.getButtons().back()->getId() + 1;
  for (size_t i = 0; i < oRadio.pictures().size(); ++i) {
    SCOPED_TRACE(i);
    const UIImageControl* kp = oRadio.pictures()[i];
    EXPECT_EQ(kp->getId(), kiFirstPicture + static_cast<int>(i));
    EXPECT_TRUE(kp->hasPicture());
    EXPECT_EQ(kp->getLocationInDialogUnits().x, i % 2 == 0 ? 60 - 34 : 60 - 34 - 40);
    EXPECT_EQ(kp->getLocationInDialogUnits().y, oRadio.getButtons()[i / 2]->getLocationInDialogUnits().y);
  }
  EXPECT_EQ(oRadio.lastId(), kiFirstPicture + 5);
  // Per-option pictures differ by row; the fixed ones are alike.
  HWND hwndPage = oFixture.page().hwnd();
  // Pictures 0 and 2 are the per-option ones of the first two rows; 1 and 3 are the fixed ones
  // beside them.
  EXPECT_NE(PicturePixels(hwndPage, oRadio.pictures()[0]->getHwnd()), PicturePixels(hwndPage, oRadio.pictures()[2]->getHwnd()));
  EXPECT_EQ(PicturePixels(hwndPage, oRadio.pictures()[1]->getHwnd()), PicturePixels(hwndPage, oRadio.pictures()[3]->getHwnd()));
  // A click on a picture chooses nothing.
  ASSERT_TRUE(plat::ClickWindow(oRadio.pictures()[2]->getHwnd()));
  // The clicked picture stands in the long edge row, so a click passed on to its button would have
  // changed the value from one-sided.
  EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_ONE_SIDED);
  oRadio.deactivate();
}

}  // namespace moleculepicturetest

namespace moleculepicturetest {

// The separator sheets: a type under the separator collection and a media
// colour two levels further down, the path the media-colour picture follows.

SettingIdentifier Path(std::initializer_list<int32_t> il) {
  // The ids are pushed in the order given, so callers list them from the outermost feature
  // inwards.
  SettingIdentifier o;
  for (int32_t i : il) o.PushFeature(F(i));
  return o;
}

// Offers a small tree of settings to the model: the collection holds the separator type and the
// media, and the media holds the colour. The two leaves each have two options, enough to switch
// between in the test.
class SeparatorSource : public DataSource {
 public:
  // Each level is announced under the full path of its parent, and the options under the full path
  // of their feature; the test sets values through these same paths.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oSeparator;
    oSeparator.AddFeature(F(DM::FEAT_TRANSPARENCY_SEPARATOR));
    oSeparator.AddFeature(F(DM::FEAT_MEDIA_COL));
    roCaps.AddListOfFeaturesSupportedCapability(Path({DM::FEAT_SEPARATOR_COL}), oSeparator, true);
    FeatureIdList oMedia;
    oMedia.AddFeature(F(DM::FEAT_MEDIA_COLOR));
    roCaps.AddListOfFeaturesSupportedCapability(Path({DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL}),
                                                oMedia, true);
    roCaps.AddOptionsCapability(Path({DM::FEAT_SEPARATOR_COL, DM::FEAT_TRANSPARENCY_SEPARATOR}),
                                {ValueId(V(DM::VAL_TRANSPARENCY_SEPARATOR_BLANK)),
                                 ValueId(V(DM::VAL_TRANSPARENCY_SEPARATOR_PRINTED))},
                                true);
    roCaps.AddOptionsCapability(Path({DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}),
                                {ValueId(V(DM::VAL_MEDIA_COLOR_BLUE)), ValueId(V(DM::VAL_MEDIA_COLOR_BUFF))}, true);
  }
  // Sets nothing, so the test gives both leaves a starting value itself before it builds the
  // molecule.
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The combo itself still stands over sides, so what changes the picture is the separator path and
// not the combo's own value. The test then destroys the molecule and changes the colour once more.
TEST(UIMoleculePictureTest, AMediaColourPictureFollowsOnlyTheSeparatorColourAndStopsListeningWhenDestroyed) {
  // Declared before the fixture, which receives its address, so that it is destroyed after it.
  SeparatorSource oSeparators;
  PickOneFixture oFixture({DM::FEAT_SEPARATOR_COL}, &oSeparators);
  auto set = [&](std::initializer_list<int32_t> il, int32_t iValue) {
    oFixture.model().GetOptionFeature(Path(il)).SetValue(ValueId(V(iValue)), true, false);
  };
  set({DM::FEAT_SEPARATOR_COL, DM::FEAT_TRANSPARENCY_SEPARATOR},
      DM::VAL_TRANSPARENCY_SEPARATOR_BLANK);
  set({DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}, DM::VAL_MEDIA_COLOR_BLUE);
  // Room for the whole picture: its id shows at its foot.
  UIImageRecord oPicture = Picture(27, false);
  oPicture.iWidth = 50;
  oPicture.iHeight = 40;
  PictureCombo oDef(oPicture);
  // Own storage: once the molecule is gone it is wiped, so a notification
  // still sent to it would crash rather than pass unseen.
  alignas(ComboWithPictures) unsigned char ab[sizeof(ComboWithPictures)];
  // Built in the array above, so it needs an explicit destructor call and no delete, and the bytes
  // can still be inspected after its life has ended.
  auto* p = new (ab) ComboWithPictures(oFixture.init(*oDef.apoData));
  p->setLocationAndWidth(POINT{70, 10}, 200);
  p->initialize(oFixture.page().hwnd(), oFixture.page().font(), oFixture.page().font(), nullptr);
  oFixture.page().add(p);
  p->activate();
  UIImageControl* pPicture = p->picture();
  ASSERT_NE(pPicture, nullptr);
  EXPECT_TRUE(pPicture->hasPicture());
  const HWND khwndPage = oFixture.page().hwnd();
  // The picture for the starting pair of type and colour; the last check of the steps is made
  // against it.
  const long long kllBlankWhite = PicturePixels(khwndPage, pPicture->getHwnd());
  struct Step {
    const char* szName;
    std::initializer_list<int32_t> ilPath;
    int32_t iValue;
    bool fRefreshed;  // the picture now differs from the one before the step
  };
  // The type is read only when the colour changes: its own change leaves the
  // picture as it was, the next colour change shows both.
  const Step kaSteps[] = {
      {"colour to pink",
       {DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR},
       DM::VAL_MEDIA_COLOR_BUFF,
       true},
      {"colour back to white",
       {DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR},
       DM::VAL_MEDIA_COLOR_BLUE,
       true},
      {"separator type elsewhere on the path",
       {DM::FEAT_SEPARATOR_COL, DM::FEAT_TRANSPARENCY_SEPARATOR},
       DM::VAL_TRANSPARENCY_SEPARATOR_PRINTED,
       false},
      {"colour to pink with the printed type",
       {DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR},
       DM::VAL_MEDIA_COLOR_BUFF,
       true},
  };
  long long llBefore = kllBlankWhite;
  // Each step is compared with the one before, so their order matters. The second returns to the
  // first colour, the third changes only the type, and the fourth can then be a colour change that
  // also brings in the new type.
  for (const Step& kr : kaSteps) {
    set(kr.ilPath, kr.iValue);
    const long long kllAfter = PicturePixels(khwndPage, pPicture->getHwnd());
    EXPECT_EQ(kllAfter != llBefore, kr.fRefreshed) << kr.szName;
    llBefore = kllAfter;
  }
  // By now both type and colour differ from the start.
  EXPECT_NE(llBefore, kllBlankWhite);
  // The page was handed the molecule by pointer, so it is emptied before the object is destroyed.
  oFixture.page().clear();
  p->~ComboWithPictures();
  // The last step left the colour at buff, so setting it to blue after this is a real change and
  // would reach a listener still registered.
  std::fill(std::begin(ab), std::end(ab), static_cast<unsigned char>(0));
  set({DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}, DM::VAL_MEDIA_COLOR_BLUE);
  // Catches what a crash would not: a late notification that wrote into the dead object's storage
  // would leave a byte that is not zero.
  EXPECT_EQ(std::count(std::begin(ab), std::end(ab), 0), static_cast<long>(sizeof(ab)));
}

}  // namespace moleculepicturetest

namespace moleculepicturetest {

// Neither cycles nor has a fixed picture, so the action and its target are the only things that
// set it apart from a plain one.
UIImageRecord ClickablePicture(int32_t iAction, int64_t llTarget) {
  UIImageRecord o = Picture(0, false);
  o.iAction = iAction;
  o.llActionParameter = llTarget;
  return o;
}

// The molecules are built but not placed or activated, so the targets have to come from their
// definitions.
TEST(UIMoleculePictureTest, APictureThatOpensADialogOrSheetCountsAmongThePickOneMoleculesReachableTargets) {
  struct Case {
    int32_t iAction;
    std::set<int> siDialogs, siSheets;
  };
  // The target 612 is passed in every case. Actions 27 and 28 report it as a dialog and 37 as a
  // sheet, while 13 and 0 must report nothing although a target is present. These are action
  // numbers; the 27 used as a picture source elsewhere is unrelated.
  const Case kaCases[] = {
      {27, {612}, {}}, {28, {612}, {}}, {37, {}, {612}}, {13, {}, {}}, {0, {}, {}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iAction);
    PickOneFixture oFixture;
    PictureCombo oComboDef(ClickablePicture(k.iAction, 612));
    PictureRadio oRadioDef(202, {ClickablePicture(k.iAction, 612)});
    PictureCheck oCheckDef(ClickablePicture(k.iAction, 612));
    ComboWithPictures oCombo(oFixture.init(*oComboDef.apoData));
    RadioWithPicture oRadio(oFixture.init(*oRadioDef.apoData));
    CheckWithPicture oCheck(oFixture.init(*oCheckDef.apoData));
    for (UIMolecule* p : std::initializer_list<UIMolecule*>{&oCombo, &oRadio, &oCheck}) {
      // Fresh sets for each molecule, so that a target found by one cannot hide that another
      // missed it.
      std::set<int> siDialogs, siSheets;
      p->collectPictureTargets(siDialogs, siSheets);
      EXPECT_EQ(siDialogs, k.siDialogs);
      EXPECT_EQ(siSheets, k.siSheets);
    }
    // The pick-one molecules' full collection holds the pictures' targets
    // beside the feature (their options open nothing here).
    for (UIPickOneMolecule* p : std::initializer_list<UIPickOneMolecule*>{&oCombo, &oRadio}) {
      // The check box is left out of this loop, which goes through the pick-one base class.
      SetOfSettingIds oFeatures;
      std::set<int> siDialogs, siSheets;
      p->collectReachableTargets(oFeatures, siDialogs, siSheets);
      EXPECT_TRUE(oFeatures.Contains(SettingIdentifier(DM::FEAT_SIDES)));
      EXPECT_EQ(siDialogs, k.siDialogs);
      EXPECT_EQ(siSheets, k.siSheets);
    }
  }
}

}  // namespace moleculepicturetest
