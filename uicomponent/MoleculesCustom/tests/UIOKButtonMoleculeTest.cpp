/*
 * Checks two button molecules by their effect on real windows. The OK button is driven by
 * validation events sent through the model and judged by the enabled state of its window. The save
 * button is driven by a click message and judged by three traces: a model event, the text of a
 * message box, and an OK command arriving at the owner window. Each trace has its own recorder,
 * which has to be in place before the click.
 */
#include <gtest/gtest.h>

#include "BooleanFeatureRef.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "IObserver.h"
#include "MessageBoxPresenter.h"
#include "PaperMoleculeHost.h"
#include "UIBitmapButtonTextControl.h"
#include "UIBitmapButtonTextMolecule.h"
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
  // The event carries only the address of this record, so the order and types of the fields have
  // to match what the receiver reads.
  int32_t iInvalidCount;
  HWND hwnd;
};

// An update counts only if its window is the button's own dialog; then zero invalid fields enable
// the button and a higher count disables it.
TEST(UIOKButtonMoleculeTest, OnlyTheValidationOfItsOwnDialogEnablesOrDisablesTheButton) {
  PaperHost oHost([](SourceDataIntegratorInterfaces&) {});
  UIButtonRecord oButton{papertest::Literal(u"OK"), 1, 50, 0, 0};
  const UIControlRecord koControl{14, 0, &oButton};
  const UIMoleculeRecord koRecord{39, 0, 0, 0, 0, 0, 0, &koControl, 1, nullptr, 0, nullptr};
  // The host creates the molecule from the record, so the cast also proves that kind 39 yields
  // this class.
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
  // The steps build on each other. One invalid field in the own dialog disables; zero from the
  // other dialog leaves it disabled; zero from the own one enables; two from the other leave it
  // enabled.
  for (const Step& k : {Step{1, true, false}, Step{0, false, false}, Step{0, true, true}, Step{2, false, true}}) {
    OkValidationUpdate o{k.iCount, k.fOwnDialog ? oHost.Window() : khOther};
    oHost.Events().notifyDataModel(DM::EVENT_DRIVER_UI_VALIDATION_UPDATE, &o);
    EXPECT_EQ(IsWindowEnabled(khButton) != FALSE, k.fEnabled) << k.iCount << (k.fOwnDialog ? " own" : " other");
  }
  DestroyWindow(khOther);
  p->deactivate();
}

}  // namespace


namespace {

// A window procedure is a plain function without access to the test's locals, so the count lives
// in a static that the test resets itself.
int& BbtOks() {
  static int s_i = 0;
  return s_i;
}

LRESULT BbtOwnerProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The low word of wParam is the command id. The message is still passed on afterwards.
  if (uMsg == WM_COMMAND && LOWORD(wParam) == IDOK) ++BbtOks();
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

class BbtEvents : public IObserver {
 public:
  void ProcessNotification(const INotification&, unsigned int) override { ++c; }
  int c = 0;
};

TEST(UIBitmapButtonTextMoleculeTest, SavingAsApplicationDefaultsSendsTheEventTellsTheUserAndClosesWithOK) {
  // With the configure flag off the molecule must not exist, although it still reports its size.
  // Only the pass with the flag on goes on to click.
  for (bool fConfigure : {true, false}) {
    SCOPED_TRACE(fConfigure);
    PaperHost oHost([fConfigure](SourceDataIntegratorInterfaces& ro) {
      Supported(ro, u"", {u"kvnd-saved-settings", u"kvnd-device-configure-saved-settings"});
      NumOptions(ro, u"kvnd-saved-settings",
                 {DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS, DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS},
                 DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS);
      ro.GetDefaultSettings().GetBooleanFeatureFromContext(Path(u"kvnd-device-configure-saved-settings")).SetValue(fConfigure);
    });
    const UIBitmapButtonTextRecord koButton{0, 328, 12139, papertest::Literal(u"Save"), papertest::Literal(u"As defaults"), 40, 200, 1};
    const UIControlRecord koControl{16, 220, &koButton};
    const UIMoleculeRecord koRecord{104, 6, 0, 1, 0, 0, 0, &koControl, 1, nullptr, 0, nullptr};
    UIMoleculeData oData(&koRecord);
    UIBitmapButtonTextMolecule oMolecule(oHost.Init(oData));
    EXPECT_EQ(oMolecule.needsToExist(), fConfigure ? 1 : 0) << "bound to the saved settings";
    EXPECT_EQ(oMolecule.getSize().cx, 200);
    EXPECT_EQ(oMolecule.getSize().cy, 30);
    if (!fConfigure) continue;
    // Registers the class once per process; a second registration under the same name would fail.
    static const bool s_fClass = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = BbtOwnerProc;
      wc.lpszClassName = u"BbtOwner";
      return RegisterClassExW(&wc) != 0;
    }();
    (void)s_fClass;
    HWND hOwner = CreateWindowExW(0, u"BbtOwner", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    oMolecule.initialize(hOwner, nullptr, nullptr, nullptr);
    ASSERT_NE(oMolecule.getControl(), nullptr);
    BbtEvents oEvents;
    oHost.Model().RegisterObserver(oEvents, EventId(static_cast<DataModelIds::EventEnum>(21021)),
                                   DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
    std::u16string strShown;
    // Takes the place of the message box, which would otherwise wait for a user. It writes into a
    // local string, so the previous presenter is put back right after the click.
    const plat::MessageBoxPresenter kfnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      strShown = kr.strText;
      return IDOK;
    });
    BbtOks() = 0;
    _UIWindowsMessage o;
    o.hwnd = hOwner;
    o.message = WM_COMMAND;
    // A click reaches the parent as WM_COMMAND with the control id in the low word and BN_CLICKED
    // in the high word.
    o.wParam = MAKEWPARAM(oMolecule.getControl()->getId(), BN_CLICKED);
    o.lParam = 0;
    EXPECT_TRUE(oMolecule.handleMessage(o));
    plat::SetMessageBoxPresenter(kfnPrevious);
    EXPECT_EQ(oEvents.c, 1);
    EXPECT_NE(strShown.find(u"Settings of"), std::u16string::npos);
    EXPECT_EQ(BbtOks(), 1);
    // The observer is a local object, so it is removed with the same event and priority before it
    // goes out of scope.
    oHost.Model().UnregisterObserver(oEvents, EventId(static_cast<DataModelIds::EventEnum>(21021)),
                                     DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
    DestroyWindow(hOwner);
  }
}

}  // namespace
