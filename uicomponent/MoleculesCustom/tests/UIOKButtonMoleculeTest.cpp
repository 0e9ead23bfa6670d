#include <gtest/gtest.h>

#include "EventId.h"
#include "PaperMoleculeHost.h"
#include "UIButtonControl.h"
#include "UIButtonControlData.h"
#include "UIEventIds.h"
#include "UIOKButtonMolecule.h"

namespace {

using papertest::NumOptions;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
namespace DM = DataModelIds;

// The dialog's record of a validation update.
struct OkValidationUpdate {
  int32_t iInvalidCount;
  HWND hwnd;
};

TEST(UIOKButtonMoleculeTest, OnlyTheValidationOfItsOwnDialogEnablesOrDisablesTheButton) {
  PaperHost oHost([](SourceDataIntegratorInterfaces&) {});
  UIButtonRecord oButton{papertest::Literal(u"OK"), 1, 50, 0, 0};
  const UIControlRecord koControl{14, 0, &oButton};
  const UIMoleculeRecord koRecord{39, 0, 0, 0, 0, 0, 0, &koControl, 1, nullptr, 0, nullptr};
  auto* p = dynamic_cast<UIOKButtonMolecule*>(oHost.Make(koRecord));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->getButton(), nullptr);
  EXPECT_TRUE(p->isDefaultButton());
  const HWND khButton = p->getButton()->getHwnd();
  EXPECT_TRUE(IsWindowEnabled(khButton));
  struct Step {
    int iCount;
    bool fOwnDialog;
    bool fEnabled;
  };
  const HWND khOther = CreateWindowExW(0, u"PaperMoleculeHost", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (const Step& k : {Step{1, true, false}, Step{0, false, false}, Step{0, true, true}, Step{2, false, true}}) {
    OkValidationUpdate o{k.iCount, k.fOwnDialog ? oHost.Window() : khOther};
    oHost.Events().notifyDataModel(DM::EVENT_DRIVER_UI_VALIDATION_UPDATE, &o);
    EXPECT_EQ(IsWindowEnabled(khButton) != FALSE, k.fEnabled) << k.iCount << (k.fOwnDialog ? " own" : " other");
  }
  DestroyWindow(khOther);
  p->deactivate();
}

}  // namespace
