#include <gtest/gtest.h>

#include "IntegerFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "UIChangeIconMolecules.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIOneTouchChangeIconControl.h"

namespace {

using papertest::NumOptions;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;

int CiInteger(PaperHost& ro, const char16_t* psz) {
  int i = -1;
  ro.Model().GetIntegerFeature(Path(psz)).GetValue(i, DataModelIds::E_UNSUPPORTED_OK);
  return i;
}

_UIWindowsMessage CiMessage(HWND hwnd, UINT u, WPARAM w) {
  _UIWindowsMessage o;
  o.hwnd = hwnd;
  o.message = u;
  o.wParam = w;
  o.lParam = 0;
  return o;
}

TEST(UIChangeIconMoleculesTest, APressedIconBecomesThePresetsIconAndShowsItsPicture) {
  PaperHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Supported(ro, u"", {u"kvnd-priv-ui-select_saveas_onetouch_change_icon",
                        u"kvnd-priv-ui-select_saveas_onetouch_change_icon_image"});
  });
  oHost.Model().GetIntegerFeature(Path(u"kvnd-priv-ui-select_saveas_onetouch_change_icon")).SetValue(12137);
  // The save dialog's picture of the preset's icon.
  UIImageRecord oImage{102, 0, nullptr, 0, 0, nullptr, 0, 40, 40};
  const UIControlRecord koImageControl{33, 1, &oImage};
  const UIMoleculeRecord koPicture{108, 6, 0, 1, 0, 0, 0, &koImageControl, 1, nullptr, 0, nullptr};
  auto* pPicture = dynamic_cast<UISaveAsOneTouchChangeIconImageMolecule*>(oHost.Make(koPicture));
  ASSERT_NE(pPicture, nullptr);
  EXPECT_EQ(pPicture->getSize().cx, 40);
  EXPECT_EQ(pPicture->getShownPicture(), 12206) << "the default icon's picture";
  ASSERT_NE(pPicture->getImageControl(), nullptr);
  EXPECT_TRUE(pPicture->getImageControl()->hasPicture());
  // The chooser: thirty icons, built once.
  const UIMoleculeRecord koChooser{107, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  auto* pChooser = dynamic_cast<UIChangeIconListMolecule*>(oHost.Make(koChooser, false));
  ASSERT_NE(pChooser, nullptr);
  ASSERT_EQ(pChooser->getEntries().size(), 30u);
  EXPECT_EQ(pChooser->getEntries().front().ullBitmap, 12139u);
  EXPECT_EQ(pChooser->getEntries().back().ullBitmap, 12168u);
  pChooser->initialize(oHost.Window(), nullptr, nullptr, nullptr);
  EXPECT_EQ(pChooser->getEntries().size(), 30u) << "a second initialize adds nothing";
  ASSERT_NE(pChooser->getControl(), nullptr);
  EXPECT_EQ(pChooser->getControl()->getButtons().size(), 30u);
  // Focus 12150, press it.
  EXPECT_FALSE(pChooser->handleMessage(CiMessage(oHost.Window(), 0x0402, 12150)));
  EXPECT_EQ(CiInteger(oHost, u"kvnd-priv-ui-select_saveas_onetouch_change_icon_image"), 12150);
  EXPECT_EQ(CiInteger(oHost, u"kvnd-priv-ui-select_saveas_onetouch_change_icon"), 12137);
  EXPECT_FALSE(pChooser->handleMessage(CiMessage(oHost.Window(), 0x0403, 12150)));
  EXPECT_EQ(CiInteger(oHost, u"kvnd-priv-ui-select_saveas_onetouch_change_icon"), 12150);
  EXPECT_EQ(pPicture->getShownPicture(), 12180);
  // An icon without a picture leaves the picture as it was.
  EXPECT_EQ(UISaveAsOneTouchChangeIconImageMolecule::pictureOfIcon(12136), 0);
  oHost.Model().GetIntegerFeature(Path(u"kvnd-priv-ui-select_saveas_onetouch_change_icon")).SetValue(12136);
  pPicture->showCurrentPicture();
  EXPECT_EQ(pPicture->getShownPicture(), 12180);
  pPicture->deactivate();
}

}  // namespace
