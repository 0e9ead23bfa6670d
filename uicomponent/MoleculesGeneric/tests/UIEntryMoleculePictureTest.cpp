// The pictures beside the edit, editable list and summary molecules: their
// place and what a click on them does.
#include <gtest/gtest.h>

#include <vector>

#include "EntryMoleculeHost.h"
#include "UIControl.h"
#include "UIEditControl.h"
#include "UIEditMolecule.h"
#include "UIEntryControlData.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UiPainting.h"

namespace entrypicturetest {

using namespace entrytest;
using namespace entrytest::features;

constexpr int32_t kEditKind = 41;
constexpr int32_t kPictureEvent = 21130;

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

// The edit's own picture.
class PicturedEdit : public UIEditMolecule {
 public:
  static UIImageControl* Of(UIMolecule* p) {
    return p != nullptr ? static_cast<PicturedEdit*>(static_cast<UIEditMolecule*>(p))->m_pImageControl.get() : nullptr;
  }
};

TEST(UIEntryMoleculePictureTest, AnEditPictureSitsLeftAndItsClickActionRuns) {
  struct Case {
    int32_t iAction;
    int iEvents;  // after two clicks
  };
  for (const Case& k : {Case{32, 2}, Case{0, 0}}) {
    SCOPED_TRACE(k.iAction);
    EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
      Support(ro, {kCopies});
      ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(SettingIdentifier(F(kCopies)), 1, 999);
    });
    const UIEditRecord koEdit{100, 11, 40, 0, UIEditMolecule::EDIT_OPT_NUMERIC, UITextField{0}, nullptr, UITextField{0}};
    const UIImageRecord koImage = ClickablePicture(k.iAction, kPictureEvent);
    const UIControlRecord kaControls[] = {Control(9, kCopies, &koEdit), Control(18, kCopies, &koImage)};
    UIMolecule* p = oHost.Make(Molecule(kEditKind, kaControls, 2), POINT{60, 20}, 150);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getSize().cy, 40) << "the picture is taller than the edit";
    UIImageControl* pPicture = PicturedEdit::Of(p);
    ASSERT_NE(pPicture, nullptr);
    auto* pEdit = static_cast<UIEditMolecule*>(p);
    EXPECT_EQ(pPicture->getId(), pEdit->getEditControl()->getId() + 2);
    EXPECT_EQ(pPicture->getLocationInDialogUnits().x, 60 - 34);
    EXPECT_EQ(pPicture->getLocationInDialogUnits().y, 20);
    EXPECT_TRUE(pPicture->hasPicture());
    const int kiBefore = oHost.Events().Count(kPictureEvent);
    ASSERT_TRUE(plat::ClickWindow(pPicture->getHwnd()));
    ASSERT_TRUE(plat::ClickWindow(pPicture->getHwnd()));
    EXPECT_EQ(oHost.Events().Count(kPictureEvent) - kiBefore, k.iEvents);
  }
}

}  // namespace entrypicturetest
