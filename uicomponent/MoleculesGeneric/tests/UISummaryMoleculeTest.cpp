/*
 * Builds summary molecules from hand-made records, lets EntryHost place them in a window, and
 * checks the text, styles, flags and events that result. SummaryDefinition holds the linked
 * records of one molecule, and Make turns them into the molecule, which is fetched with a
 * dynamic_cast and asserted before use. Initial settings are given in the lambda passed to
 * EntryHost, and later changes go through oHost.Model(). The tests call deactivate while the host
 * is still alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "BooleanFeatureRef.h"
#include "Clipboard.h"
#include "DialogRobot.h"
#include "EntryMoleculeHost.h"
#include "EventNotification.h"
#include "OrdanUtilities.h"
#include "PlatformGlobalMemory.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UISummaryGenerator.h"
#include "UISummaryMolecule.h"

namespace {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Molecule;
namespace DM = DataModelIds;

// The molecule kind handed to Molecule(). Control kinds are numbered separately: the 15 in the
// button test below is a bitmap button.
constexpr int32_t kSummaryKind = 15;

// The records hold one another's addresses: oSummary points at aItems, aControls[0] is given
// oSummary, and oRecord is given aControls. A copied or moved definition would still point into
// the old one, so keep it in one place for as long as its molecule is in use.
struct SummaryDefinition {
  UISummaryItemRecord aItems[3];
  UISummaryRecord oSummary;
  UIControlRecord aControls[1];
  UIMoleculeRecord oRecord;
  // Takes at most three items, the size of aItems. aItems is declared before oSummary, so it is
  // already initialised when its address is stored.
  SummaryDefinition(int32_t iHeader, int iGenerator, std::initializer_list<UISummaryItemRecord> il = {})
      : aItems{}, oSummary{40, iGenerator, 0, nullptr, 0, aItems, 0} {
    // iItemCount starts at zero and serves as the write index too, so after two items it is 2 and
    // entries 0 and 1 are filled.
    for (const UISummaryItemRecord& kr : il) aItems[oSummary.iItemCount++] = kr;
    aControls[0] = Control(10, iHeader, &oSummary);
    oRecord = Molecule(kSummaryKind, aControls, 1);
  }
};

UISummaryItemRecord Item(int32_t iFeature, int32_t iRequest = 0) {
  return UISummaryItemRecord{static_cast<UIFeatureReference>(iFeature), iRequest};
}

// Returns an empty string when the clipboard cannot be opened and also when it holds no Unicode
// text, so a caller that expects some text fails in both cases. The text is copied before the
// unlock and the close, because the handle belongs to the clipboard and must not be freed or kept
// here.
std::u16string ClipboardText() {
  std::u16string str;
  if (!OpenClipboard(nullptr)) return str;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const char16_t*>(GlobalLock(h))) str = p;
    GlobalUnlock(h);
  }
  CloseClipboard();
  return str;
}

// Runs kinds 0 to 31 through one host. Kinds 1, 2, 23 and 29 to 31 all yield a generator that
// reports kind 1, while the others report their own: 28 gives 28, 29 gives 1.
TEST(UISummaryMoleculeTest, TheGeneratorKindPicksTheGeneratorItsSettingsAndALineOrABox) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { entrytest::Support(ro, {DM::FEAT_JOB_NAME}); });
  int y = 0;
  for (int iKind = 0; iKind <= 31; ++iKind) {
    SCOPED_TRACE(iKind);
    // Static, so the definitions outlive oHost and the molecules made from them. The vector holds
    // pointers because its growth then moves the pointers and not the records, whose addresses
    // must stay the same.
    static std::vector<std::unique_ptr<SummaryDefinition>> s_v;
    s_v.push_back(std::make_unique<SummaryDefinition>(
        DM::FEAT_JOB_NAME, iKind, std::initializer_list<UISummaryItemRecord>{Item(DM::FEAT_JOB_NAME)}));
    // Each molecule sits 5 units below the one before, from 5 for kind 0 down to 160 for kind 31.
    auto* p = dynamic_cast<UISummaryMolecule*>(oHost.Make(s_v.back()->oRecord, POINT{10, y += 5}));
    ASSERT_NE(p, nullptr);
    const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(p->getEditControl()->getHwnd(), GWL_STYLE));
    // Kinds 10 and 12 get a single line, the rest a multi-line box.
    EXPECT_EQ((kdwStyle & ES_MULTILINE) != 0, iKind != 10 && iKind != 12);
    // Compared with the whole mask, since a test for non-zero would pass with just one of the four
    // bits set.
    EXPECT_EQ(kdwStyle & 0x40801800u, 0x40801800u);
    const UISummaryGenerator& kr = *p->getGenerator();
    const bool kfBase = iKind == 1 || iKind == 2 || iKind == 23 || iKind > 28;
    EXPECT_EQ(kr.getKind(), kfBase ? 1 : iKind);
    const bool kfHidesUnspecified = iKind == 3 || iKind == 6 || iKind == 7 || iKind == 16 || iKind == 17 ||
                                    iKind == 21 || iKind == 27;
    EXPECT_EQ(kr.getShowUnspecified(), !kfHidesUnspecified);
    EXPECT_EQ(kr.getOnlyJobTicketSettings(), iKind == 4);
    EXPECT_EQ(kr.getQuantity(), iKind == 4 || iKind == 5 ? 1 : 0);
    // Kinds 18 to 20 pass their own number on as the variant: 19 gives 19, while 17 and 21 give 0.
    EXPECT_EQ(kr.getVariant(), iKind >= 18 && iKind <= 20 ? iKind : 0);
    EXPECT_EQ(kr.getProductData() != nullptr, iKind == 0 || iKind == 3 || iKind == 22);
    EXPECT_EQ(kr.getSummaryFeature().GetLeafFeatureEnum(), iKind == 3 ? 168 : DM::FEAT_ANY);
    p->deactivate();
  }
}

// Three items go in and two come out, in their original order. Of the two copies items one is
// dropped, as requests 1 and 2 are answered in opposite ways. The third asks nothing and stays,
// although its feature is not among those passed to Support.
TEST(UISummaryMoleculeTest, ARequestItemIsKeptOnlyWhenTheProcessorAgreedAtConstruction) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    entrytest::Support(ro, {DM::FEAT_JOB_NAME, DM::FEAT_COPIES});
  });
  // Requests 1 and 2 ask whether the device offers "offset-subset" (this one
  // does not); 0 asks nothing.
  SummaryDefinition oDefinition(DM::FEAT_JOB_NAME, 1,
                                {Item(DM::FEAT_COPIES, 2), Item(DM::FEAT_COPIES, 1),
                                 Item(DM::FEAT_PERFECT_BIND_BOTTOM_SQUARE_ADJUST, 0)});
  auto* p = dynamic_cast<UISummaryMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  // Asserted rather than expected, because the two index reads below need both entries.
  ASSERT_EQ(p->getSummaryFeatures().size(), 2u);
  EXPECT_EQ(p->getSummaryFeatures()[0].GetLeafFeatureEnum(), DM::FEAT_COPIES);
  EXPECT_EQ(p->getSummaryFeatures()[1].GetLeafFeatureEnum(), DM::FEAT_PERFECT_BIND_BOTTOM_SQUARE_ADJUST);
  p->deactivate();
}

// The header feature is separate from the two listed features, so the test can clear the header
// while the listed values stay set. An empty box at the end therefore comes from the header and
// not from missing values.
TEST(UISummaryMoleculeTest, TheTextFollowsTheFeaturesAndACleardHeaderEmptiesTheBox) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    entrytest::Support(ro, {DM::FEAT_JOB_NAME, DM::FEAT_COPIES, DM::FEAT_JOB_RECIPIENT_NAME});
    ro.GetDefaultSettings().GetStringFeature(FeatureId(DM::FEAT_JOB_NAME)).SetValue(CXString(u"Report"));
    ro.GetDefaultSettings().GetIntegerFeature(FeatureId(DM::FEAT_COPIES)).SetValue(3);
    entrytest::Constrain(ro, DM::FEAT_JOB_RECIPIENT_NAME, DM::DBE_DISABLE_CONTROLS_AND_CLEAR);
  });
  plat::DialogRobot oRobot;
  SummaryDefinition oDefinition(DM::FEAT_JOB_RECIPIENT_NAME, 1,
                                {Item(DM::FEAT_JOB_NAME), Item(DM::FEAT_COPIES)});
  auto* p = dynamic_cast<UISummaryMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  const int kiBox = p->getEditControl()->getId();
  // The string alone, the integer under its keyword (the items carry no label).
  EXPECT_EQ(oRobot.Text(oHost.Window(), kiBox), u"Report\r\ncopies: 3\r\n");
  // No update call follows: the box has to pick up the new value through the change itself.
  oHost.Model().GetIntegerFeature(oHost.S(DM::FEAT_COPIES)).SetValue(5);
  EXPECT_EQ(oRobot.Text(oHost.Window(), kiBox), u"Report\r\ncopies: 5\r\n") << "a value change makes the text again";
  oHost.SetSettingsMode(DM::VAL_SETTINGS_MODE_EXPLORER_APP_DEFAULTS_CONTEXT);  // clears the header feature
  p->updateSummary();
  EXPECT_EQ(oRobot.Text(oHost.Window(), kiBox), u"");
  // A state update must not bring the text back, and the box is expected to be disabled after it.
  p->updateState();
  EXPECT_EQ(oRobot.Text(oHost.Window(), kiBox), u"");
  EXPECT_FALSE(oRobot.IsEnabled(oHost.Window(), kiBox));
  p->deactivate();
}

// Both rounds use generator kind 6 and the same item, so the header is the one thing that can make
// the results differ.
TEST(UISummaryMoleculeTest, TheTrimAndPadFlagsAreClearedUnlessTheHeaderIsTheFinishingSummary) {
  for (int32_t iHeader : {DM::FEAT_JOB_NAME, DM::FEAT_PRIV_UI_FINISHING_SUMMERY}) {
    SCOPED_TRACE(iHeader);
    EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
      entrytest::Support(
          ro, {DM::FEAT_JOB_NAME, DM::FEAT_PRIV_UI_FINISHING_SUMMERY,
               DM::FEAT_PRIV_UI_TRIMMING_SUMMARY_UPDATE, DM::FEAT_PRIV_UI_PAD_SUMMARY_UPDATE,
               DM::FEAT_FINISHING_TRIMMING_DIALOG});
      // The flags start as true, so a false read later shows that making the molecule cleared
      // them.
      for (int32_t i : {DM::FEAT_PRIV_UI_TRIMMING_SUMMARY_UPDATE,
                        DM::FEAT_PRIV_UI_PAD_SUMMARY_UPDATE, DM::FEAT_FINISHING_TRIMMING_DIALOG})
        ro.GetDefaultSettings().GetBooleanFeature(FeatureId(entrytest::F(i))).SetValue(true);
    });
    SummaryDefinition oDefinition(iHeader, 6, {Item(DM::FEAT_JOB_NAME)});
    auto* p = dynamic_cast<UISummaryMolecule*>(oHost.Make(oDefinition.oRecord));
    ASSERT_NE(p, nullptr);
    // Preset to true so that a read which left fPad untouched would fail the check below instead
    // of passing as cleared.
    bool fTrim = true, fPad = true;
    oHost.Model()
        .GetBooleanFeature(oHost.S(DM::FEAT_PRIV_UI_TRIMMING_SUMMARY_UPDATE))
        .GetValue(fTrim, DM::E_UNSUPPORTED_OK);
    oHost.Model()
        .GetBooleanFeature(oHost.S(DM::FEAT_PRIV_UI_PAD_SUMMARY_UPDATE))
        .GetValue(fPad, DM::E_UNSUPPORTED_OK);
    // The finishing summary keeps the trim flag while its trimming dialog is
    // set; no pad dialog and no pad printing clear the pad flag.
    EXPECT_EQ(fTrim, iHeader == DM::FEAT_PRIV_UI_FINISHING_SUMMERY);
    EXPECT_FALSE(fPad);
    p->deactivate();
  }
}

TEST(UISummaryMoleculeTest, TheCopyRequestPutsTheTextOnTheClipboardButNeverABlankText) {
  EntryHost oHost([](SourceDataIntegratorInterfaces& ro) {
    // No job name yet: the summary is empty.
    entrytest::Support(ro, {DM::FEAT_JOB_NAME});
  });
  SummaryDefinition oDefinition(DM::FEAT_JOB_NAME, 1,
                                {Item(DM::FEAT_JOB_NAME)});  // the generic summary writes a string as it is
  auto* p = dynamic_cast<UISummaryMolecule*>(oHost.Make(oDefinition.oRecord));
  ASSERT_NE(p, nullptr);
  // A known text goes in first; finding it again after the first event proves that nothing was
  // written over it.
  ASSERT_EQ(OrdanUtilities::PutStringOnClipboard(u"before", nullptr), 1);
  oHost.Model().ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21028))));
  EXPECT_EQ(ClipboardText(), u"before") << "a blank summary is not copied";
  // Once the name has a value the same event copies. The copied text carries the line break that
  // ends the summary line.
  oHost.Model().GetStringFeature(oHost.S(DM::FEAT_JOB_NAME)).SetValue(CXString(u"Quarterly"));
  oHost.Model().ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21028))));
  EXPECT_EQ(ClipboardText(), u"Quarterly\r\n");
  p->deactivate();
}

}  // namespace

#include <set>

#include "IButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIButtonControlData.h"

namespace {

// Case one is a push button with action 27: it takes 30 units from the box and shows one dialog.
// Case two is a bitmap button with action 12: it takes 15 units, shows no dialog and raises one
// menu event.
TEST(UISummaryMoleculeTest, ItsButtonNarrowsTheBoxOpensTheDialogOrPassesTheMenuEvent) {
  struct Case {
    int iKind;  // 14 push button, 15 bitmap button
    int iAction;
    int iNarrower;  // dialog units
    int iDialogs, iMenuEvents;
  };
  for (const Case& k : {Case{14, 27, 30, 1, 0}, Case{15, 12, 15, 0, 1}}) {
    SCOPED_TRACE(k.iKind);
    EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { entrytest::Support(ro, {DM::FEAT_JOB_NAME}); },
                    nullptr, true);
    oHost.Dialogs().Answer({}, true);
    SummaryDefinition oDefinition(DM::FEAT_JOB_NAME, 10, {Item(DM::FEAT_JOB_NAME)});
    UIButtonRecord oPush{entrytest::Literal(u"Settings..."), k.iAction, 30, 231, 0};
    UIBitmapButtonRecord oBitmap{0, 0, 11, 11};
    oBitmap.iAction = k.iAction;
    oBitmap.parameter = static_cast<uint64_t>(DM::FEAT_JOB_NAME);
    // The definition's own oRecord covers one control only, so a second array joins its summary
    // control with the button. The button records are locals of the loop body and last until the
    // round ends.
    const UIControlRecord kaControls[2]{oDefinition.aControls[0],
                                        k.iKind == 14 ? Control(14, 1, &oPush) : Control(15, 1, &oBitmap)};
    auto* p = dynamic_cast<UISummaryMolecule*>(oHost.Make(Molecule(kSummaryKind, kaControls, 2), POINT{10, 20}, 150));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getButton(), nullptr);
    // Left edge 10 plus width 150 gives the right edge 160. The real edges are mapped, not just
    // the width, because MapDialogRect scales and rounds each edge by itself.
    RECT rcBox{}, rcWhole{10, 20, 160, 20}, rcButton{};
    GetWindowRect(p->getEditControl()->getHwnd(), &rcBox);
    GetWindowRect(p->getButton()->getHwnd(), &rcButton);
    MapDialogRect(oHost.Window(), &rcWhole);
    RECT rcNarrower{0, 0, k.iNarrower, 0};
    MapDialogRect(oHost.Window(), &rcNarrower);
    // Only widths are compared here, as rcBox is in screen coordinates and rcWhole in the
    // dialog's.
    EXPECT_EQ(rcBox.right - rcBox.left, rcWhole.right - rcWhole.left - rcNarrower.right);
    EXPECT_EQ(rcButton.left, rcBox.right) << "the button at the box's right end";
    std::set<int> siDialogs, siSheets;
    p->collectReachableTargets(siDialogs, siSheets);
    EXPECT_EQ(siDialogs, k.iAction == 27 ? std::set<int>{231} : std::set<int>{});
    // Counted before the click so that events raised while the molecule was made do not enter the
    // difference.
    const int kiMenu = oHost.Events().Count(21026);  // the menu launch event
    plat::DialogRobot oRobot;
    ASSERT_TRUE(oRobot.Click(oHost.Window(), p->getButton()->getId()));
    EXPECT_EQ(oHost.Dialogs().m_cShown, k.iDialogs);
    EXPECT_EQ(oHost.Events().Count(21026) - kiMenu, k.iMenuEvents);
    p->deactivate();
  }
}

}  // namespace
