// The watermark's shortcut rows: presets, arrows stepping with the
// rotation's wrap and the scale's floor, the preset shown for the current
// value, the position's edge presets asking the preview, and a held arrow
// stepping faster and faster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "Gdi.h"
#include "StringFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "IObserver.h"
#include "IntegerFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIEntryDefinitionRecords.h"
#include "UIShortcutXYIntegerMolecule.h"
#include "UIWatermarkMolecule.h"
#include "UiProgress.h"

namespace {

using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
namespace DM = DataModelIds;

// A definition as the dialogs give it: label, presets, X spin, right and
// left arrows, and for the position the Y spin, down and up arrows.
struct SxDefinition {
  // viTips: the buttons' tooltip text ids, presets then the arrows in
  // definition order (none: no tooltips).
  SxDefinition(const char16_t* pszBehaviour, int iPresets, int iFirstBitmap, int32_t iX, int32_t iY,
               std::vector<int> viTips = {}) {
    // The label's text is the behaviour name, which the molecule hands back from getBehaviour: the
    // rotation test expects "Rotation" there.
    oLabel = UITextRecord{0, 0, 8, 0, papertest::Literal(pszBehaviour), 0, 0};
    vControls.push_back(UIControlRecord{12, 1, &oLabel});
    // The controls keep pointers to elements of vButtons, so it must not reallocate while it
    // grows. The largest definition used here has 9 presets and 2 arrows, well inside the 16.
    vButtons.reserve(16);
    for (int i = 0; i < iPresets; ++i) {
      vButtons.push_back(UIBitmapButtonRecord{});
      vButtons.back().enabledBitmap = static_cast<uint64_t>(iFirstBitmap + i);
      // The disabled picture's id lies 50 above the enabled one's: the third rotation preset has
      // 2002 and 2052.
      vButtons.back().disabledBitmap = static_cast<uint64_t>(iFirstBitmap + i + 50);
      vButtons.back().iBitmapWidth = 11;
      vButtons.back().iBitmapHeight = 10;
      vControls.push_back(UIControlRecord{15, 1, &vButtons.back()});
    }
    const auto fnArrow = [this](int iBitmap) {
      vButtons.push_back(UIBitmapButtonRecord{});
      vButtons.back().enabledBitmap = static_cast<uint64_t>(iBitmap);
      vButtons.back().disabledBitmap = static_cast<uint64_t>(iBitmap + 50);
      vButtons.back().iBitmapWidth = 6;
      vButtons.back().iBitmapHeight = 10;
      vControls.push_back(UIControlRecord{15, 1, &vButtons.back()});
    };
    // Both spins point at the same oSpin record, since only their features differ.
    vControls.push_back(UIControlRecord{7, static_cast<UIFeatureReference>(iX), &oSpin});
    fnArrow(2047);
    fnArrow(2046);
    // Zero stands for a definition with one axis. Rotation and scale pass it, and the molecule
    // then has no up or down arrow.
    if (iY != 0) {
      vControls.push_back(UIControlRecord{7, static_cast<UIFeatureReference>(iY), &oSpin});
      fnArrow(2048);
      fnArrow(2049);
    }
    // Tips go to the buttons by position, presets first. Extra tips are ignored, and buttons left
    // without one keep the zero they were created with.
    for (size_t n = 0; n < viTips.size() && n < vButtons.size(); ++n)
      vButtons[n].toolTipText = static_cast<uint64_t>(viTips[n]);
    // Taken after the last push_back, because growing vControls could move its storage and leave
    // data() pointing at the old place. The record also refers to this object's own members, so a
    // copy would still point at the original.
    oRecord = UIMoleculeRecord{31, 0, 0, 0, 0, 0, 0, vControls.data(), static_cast<int32_t>(vControls.size()), nullptr, 0,
                               nullptr};
  }
  UITextRecord oLabel{};
  UISpinRecord oSpin{0, 1000, 0, 0};
  std::vector<UIBitmapButtonRecord> vButtons;
  std::vector<UIControlRecord> vControls;
  UIMoleculeRecord oRecord{};
};

// The watermark preview's part: the asked edge's value is 77.
class SxPreview final : public IObserver {
 public:
  // Answers in place: the asker passes its record as the event's parameter and finds the value
  // there once the event has been processed.
  void ProcessNotification(const INotification& kro, unsigned int) override {
    const auto* kp = dynamic_cast<const EventNotification*>(&kro);
    if (kp == nullptr) return;
    ++m_cAsked;
    // The record: left, right, top, bottom, and the edge asked for.
    auto* pi = static_cast<int32_t*>(kp->GetParam());
    m_viIndexes.push_back(pi[4]);
    // Turns the edge number into the record's slot, since the two run in different orders: 1 is
    // top and goes to slot 2, 2 is bottom and goes to 3, 3 is left and goes to 0, 4 is right and
    // goes to 1. Index 0 has no slot and is kept out by the range check.
    static constexpr int kaiSlot[] = {-1, 2, 3, 0, 1};
    if (pi[4] >= 1 && pi[4] <= 4) pi[kaiSlot[pi[4]]] = 77;
  }
  int m_cAsked = 0;
  std::vector<int> m_viIndexes;
};

class SxPage {
 public:
  SxPage()
      : m_oHost([](SourceDataIntegratorInterfaces& r) {
          Supported(r, u"", {u"kvnd-priv-ui-wm", u"kvnd-priv-ui-watermark-angle", u"kvnd-priv-ui-watermark-scale",
                             u"kvnd-priv-ui-watermark-horizontal-milli", u"kvnd-priv-ui-watermark-vertical-milli"});
        }) {
    Model().GetBooleanFeature(Path(u"kvnd-priv-ui-wm")).SetValue(true);
    // 21185 is the event by which the molecule asks for an edge. The destructor has to name the
    // same observer, event and priority to take it off again.
    Model().RegisterObserver(m_oPreview, EventId(static_cast<DM::EventEnum>(21185)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
  ~SxPage() {
    Model().UnregisterObserver(m_oPreview, EventId(static_cast<DM::EventEnum>(21185)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
  SxPage(const SxPage&) = delete;
  SxPage& operator=(const SxPage&) = delete;
  DataModelManager& Model() { return m_oHost.Model(); }
  PaperHost& Host() { return m_oHost; }
  int Get(const char16_t* psz) {
    // Starts at -99 rather than -1, because -1 is a genuine position in one of the tests.
    int i = -99;
    Model().GetIntegerFeature(Path(psz)).GetValue(i, DM::E_UNSUPPORTED_OK);
    return i;
  }
  void Set(const char16_t* psz, int i) { Model().GetIntegerFeature(Path(psz)).SetValue(i); }
  UIShortcutXYIntegerMolecule* Make(const SxDefinition& kr) {
    return dynamic_cast<UIShortcutXYIntegerMolecule*>(m_oHost.Make(kr.oRecord));
  }
  // Sends what a button sends its parent on a click: id and BN_CLICKED in wParam, window handle in
  // lParam. It returns void because ASSERT_NE needs that.
  static void Click(UIShortcutXYIntegerMolecule& ro, UIBitmapButtonControl* p) {
    ASSERT_NE(p, nullptr);
    _UIWindowsMessage o{};
    o.message = WM_COMMAND;
    o.wParam = MAKEWPARAM(p->getId(), BN_CLICKED);
    o.lParam = reinterpret_cast<LPARAM>(p->getHwnd());
    ro.handleMessage(o);
  }
  // A held button sends no message of its own for being down, so the molecule has to learn it from
  // the owner-draw request: ODS_SELECTED set means pressed, cleared means released.
  static void Press(UIShortcutXYIntegerMolecule& ro, UIBitmapButtonControl* p, bool fDown) {
    DRAWITEMSTRUCT oItem{};
    oItem.CtlType = ODT_BUTTON;
    oItem.CtlID = static_cast<UINT>(p->getId());
    oItem.itemState = fDown ? ODS_SELECTED : 0u;
    oItem.hwndItem = p->getHwnd();
    _UIWindowsMessage o{};
    o.message = WM_DRAWITEM;
    o.wParam = static_cast<WPARAM>(p->getId());
    o.lParam = reinterpret_cast<LPARAM>(&oItem);
    ro.handleMessage(o);
  }
  // Stands for one expiry of the repeat timer. The interval the molecule would have waited is read
  // separately through getRepeatInterval.
  static void Tick(UIShortcutXYIntegerMolecule& ro) {
    _UIWindowsMessage o{};
    o.message = WM_TIMER;
    o.wParam = UIShortcutXYIntegerMolecule::kuTimer;
    ro.handleMessage(o);
  }
  // Declared ahead of m_oHost, so it is destroyed after the model it was registered with.
  SxPreview m_oPreview;

 private:
  PaperHost m_oHost;
};

constexpr const char16_t* kpszSxAngle = u"kvnd-priv-ui-watermark-angle";
constexpr const char16_t* kpszSxScale = u"kvnd-priv-ui-watermark-scale";
constexpr const char16_t* kpszSxX = u"kvnd-priv-ui-watermark-horizontal-milli";
constexpr const char16_t* kpszSxY = u"kvnd-priv-ui-watermark-vertical-milli";

TEST(UIShortcutXYIntegerMolecule, RotationArrowsWrapAndPresetsShowTheAngle) {
  SxPage o;
  const SxDefinition kDefinition(u"Rotation", 9, 2000, 2305, 0);
  o.Set(kpszSxAngle, 360);
  UIShortcutXYIntegerMolecule* p = o.Make(kDefinition);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::u16string(p->getBehaviour().GetLpcwstr()), u"Rotation");
  // One row of controls gives a height of 20; the position, with its second axis, gives 28.
  EXPECT_EQ(p->getSize().cy, 20);
  EXPECT_EQ(p->getSelectedPreset(), 4);  // 360 is the 0 preset
  EXPECT_EQ(p->getArrow(UIShortcutXYIntegerMolecule::kUp), nullptr);
  o.Set(kpszSxAngle, 0);
  // For the rotation the right arrow counts down, so 0 wraps to 359. The left arrow counts up, and
  // 359 comes back to 0 rather than 360.
  SxPage::Click(*p, p->getArrow(UIShortcutXYIntegerMolecule::kRight));
  EXPECT_EQ(o.Get(kpszSxAngle), 359);
  // No preset stands for 359, which is reported as -1.
  EXPECT_EQ(p->getSelectedPreset(), -1);
  SxPage::Click(*p, p->getArrow(UIShortcutXYIntegerMolecule::kLeft));
  EXPECT_EQ(o.Get(kpszSxAngle), 0);
  SxPage::Click(*p, p->getPreset(2));
  EXPECT_EQ(o.Get(kpszSxAngle), 45);
  EXPECT_EQ(p->getSelectedPreset(), 2);
  // The selected preset draws its selected pair; the others their own.
  EXPECT_NE(p->getPreset(2)->getEnabledBitmap(), nullptr);
}

TEST(UIShortcutXYIntegerMolecule, ScaleAtOneDoesNotStepDownClickedOrHeld) {
  SxPage o;
  const SxDefinition kDefinition(u"Scale", 9, 2018, 2306, 0);
  o.Set(kpszSxScale, 1);
  UIShortcutXYIntegerMolecule* p = o.Make(kDefinition);
  ASSERT_NE(p, nullptr);
  // Here left counts down, the reverse of the rotation, and 1 is the floor.
  SxPage::Click(*p, p->getArrow(UIShortcutXYIntegerMolecule::kLeft));
  EXPECT_EQ(o.Get(kpszSxScale), 1);
  SxPage::Press(*p, p->getArrow(UIShortcutXYIntegerMolecule::kLeft), true);
  // The first tick of a hold makes no step, so five ticks give four attempts to go below 1.
  for (int i = 0; i < 5; ++i) SxPage::Tick(*p);
  EXPECT_EQ(o.Get(kpszSxScale), 1);
  // The arrow is released before the other one is used, which ends the hold.
  SxPage::Press(*p, p->getArrow(UIShortcutXYIntegerMolecule::kLeft), false);
  SxPage::Click(*p, p->getArrow(UIShortcutXYIntegerMolecule::kRight));
  EXPECT_EQ(o.Get(kpszSxScale), 2);
  SxPage::Click(*p, p->getPreset(8));
  EXPECT_EQ(o.Get(kpszSxScale), 500);
  EXPECT_EQ(p->getSelectedPreset(), 8);
}

TEST(UIShortcutXYIntegerMolecule, AHeldArrowStepsAfterAFirstTickAt700Then400Then100) {
  SxPage o;
  const SxDefinition kDefinition(u"Rotation", 9, 2000, 2305, 0);
  o.Set(kpszSxAngle, 1);
  UIShortcutXYIntegerMolecule* p = o.Make(kDefinition);
  ASSERT_NE(p, nullptr);
  UIBitmapButtonControl* pRight = p->getArrow(UIShortcutXYIntegerMolecule::kRight);
  SxPage::Tick(*p);  // nothing held: nothing happens
  // The interval at rest. Each of the first three ticks of a hold takes 300 off it.
  EXPECT_EQ(p->getRepeatInterval(), 1000);
  SxPage::Press(*p, pRight, true);
  // The value and interval after each tick, from an angle of 1. The first tick only shortens the
  // wait to 700; the second steps to 0 at 400; the third wraps to 359 at 100; the fourth steps to
  // 358 and the interval stays at 100.
  const struct {
    int iAngle, iInterval;
  } kaTicks[] = {{1, 700}, {0, 400}, {359, 100}, {358, 100}};
  for (const auto& k : kaTicks) {
    SxPage::Tick(*p);
    EXPECT_EQ(o.Get(kpszSxAngle), k.iAngle);
    EXPECT_EQ(p->getRepeatInterval(), k.iInterval);
  }
  // Release ends the repeat, so the tick that follows must leave 358 alone.
  SxPage::Press(*p, pRight, false);
  SxPage::Tick(*p);
  EXPECT_EQ(o.Get(kpszSxAngle), 358);
  SxPage::Click(*p, pRight);  // the click on release: one more step
  EXPECT_EQ(o.Get(kpszSxAngle), 357);
}

TEST(UIShortcutXYIntegerMolecule, PositionPresetsFollowTheEdgesThePreviewComputes) {
  SxPage o;
  const SxDefinition kDefinition(u"Position", 5, 2036, 2308, 2309);
  o.Set(kpszSxX, 0);
  o.Set(kpszSxY, 50);
  UIShortcutXYIntegerMolecule* p = o.Make(kDefinition);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getSize().cy, 28);
  ASSERT_NE(p->getArrow(UIShortcutXYIntegerMolecule::kUp), nullptr);
  EXPECT_EQ(p->getJustificationValue(UIShortcutXYIntegerMolecule::kJustifyTop), 50);
  EXPECT_EQ(p->getSelectedPreset(), 1);
  o.Set(kpszSxY, 52);  // within 2 of the top
  EXPECT_EQ(p->getSelectedPreset(), 1);
  // With X and Y both 0 the centre preset matches; moving X to 5 then fits neither the centre nor
  // an edge.
  o.Set(kpszSxY, 0);
  EXPECT_EQ(p->getSelectedPreset(), 0);  // centre
  o.Set(kpszSxX, 5);
  EXPECT_EQ(p->getSelectedPreset(), -1);
  // The top preset asks the preview for the top, then writes what it stored.
  o.m_oPreview.m_viIndexes.clear();
  // The list of asked edges was emptied just before, so its front is the first edge this click
  // asks for.
  SxPage::Click(*p, p->getPreset(1));
  ASSERT_FALSE(o.m_oPreview.m_viIndexes.empty());
  EXPECT_EQ(o.m_oPreview.m_viIndexes.front(), UIShortcutXYIntegerMolecule::kJustifyTop);
  EXPECT_EQ(o.Get(kpszSxX), 0);
  EXPECT_EQ(o.Get(kpszSxY), 77);
  // The molecule keeps the answer as its new top, so Y at 77 matches preset 1, where 50 did
  // before.
  EXPECT_EQ(p->getSelectedPreset(), 1);
  // A side preset works the other way round: X takes the edge's value and Y goes back to 0.
  SxPage::Click(*p, p->getPreset(4));  // right
  EXPECT_EQ(o.Get(kpszSxY), 0);
  EXPECT_EQ(o.Get(kpszSxX), 77);
  EXPECT_EQ(p->getSelectedPreset(), 4);
  SxPage::Click(*p, p->getArrow(UIShortcutXYIntegerMolecule::kUp));
  EXPECT_EQ(o.Get(kpszSxY), 1);
  SxPage::Click(*p, p->getArrow(UIShortcutXYIntegerMolecule::kDown));
  // From 1, two steps down end at -1: the position has no floor at zero, unlike the scale.
  SxPage::Click(*p, p->getArrow(UIShortcutXYIntegerMolecule::kDown));
  EXPECT_EQ(o.Get(kpszSxY), -1);
}

// Every preset and arrow carries its tooltip text: the rotation's, the
// scale's and the position's presets and arrows, each a text of its own.
TEST(UIShortcutXYIntegerMolecule, PresetsAndArrowsCarryTheirTooltipTexts) {
  const struct {
    const char16_t* pszBehaviour;
    int iPresets, iFirstBitmap;
    int32_t iX, iY;
    std::vector<int> viTips;  // presets, then right, left, down, up
  } kaCases[] = {
      {u"Rotation", 9, 2000, 2305, 0, {4392, 4393, 4394, 4395, 4396, 4397, 4398, 4399, 4400, 4402, 4401}},
      {u"Scale", 9, 2018, 2306, 0, {4412, 4413, 4414, 4473, 4408, 4415, 4416, 4417, 4418, 4420, 4419}},
      {u"Position", 5, 2036, 2308, 2309, {3401, 2506, 2958, 3068, 3369, 4405, 4403, 4406, 4404}},
  };
  for (const auto& k : kaCases) {
    // The behaviour name is plain ASCII, so copying it character by character into a narrow string
    // loses nothing.
    SCOPED_TRACE(std::string(k.pszBehaviour, k.pszBehaviour + std::char_traits<char16_t>::length(k.pszBehaviour)));
    const SxDefinition kDefinition(k.pszBehaviour, k.iPresets, k.iFirstBitmap, k.iX, k.iY, k.viTips);
    SxPage o;
    UIShortcutXYIntegerMolecule* p = o.Make(kDefinition);
    ASSERT_NE(p, nullptr);
    // Gathered in the order in which viTips lists them, right, left, down, up after the presets,
    // since the two are compared index by index.
    std::vector<UIBitmapButtonControl*> vButtons;
    for (int i = 0; i < k.iPresets; ++i) vButtons.push_back(p->getPreset(i));
    vButtons.push_back(p->getArrow(UIShortcutXYIntegerMolecule::kRight));
    vButtons.push_back(p->getArrow(UIShortcutXYIntegerMolecule::kLeft));
    if (k.iY != 0) {
      vButtons.push_back(p->getArrow(UIShortcutXYIntegerMolecule::kDown));
      vButtons.push_back(p->getArrow(UIShortcutXYIntegerMolecule::kUp));
    }
    // 9 presets and 2 arrows make 11, 5 presets and 4 arrows make 9. The loop below indexes viTips
    // by button, so a difference has to stop the test here.
    ASSERT_EQ(vButtons.size(), k.viTips.size());
    std::vector<std::u16string> vTexts;
    for (size_t n = 0; n < vButtons.size(); ++n) {
      ASSERT_NE(vButtons[n], nullptr) << n;
      WCHAR sz[128] = {};
      // The tooltip text is expected as the button's window text.
      GetWindowTextW(vButtons[n]->getHwnd(), sz, 128);
      const std::u16string kstrText(TextResourceLoader::LoadStringW(static_cast<UINT>(k.viTips[n])).GetLpcwstr());
      // Without this check a text that failed to load would equal the empty caption of a button
      // that has none.
      EXPECT_FALSE(kstrText.empty()) << k.viTips[n];
      EXPECT_EQ(std::u16string(sz), kstrText) << k.viTips[n];
      vTexts.push_back(kstrText);
    }
    // std::unique only drops equal neighbours, so the texts are sorted first. If nothing is
    // dropped, no two buttons share a text.
    std::sort(vTexts.begin(), vTexts.end());
    EXPECT_EQ(std::unique(vTexts.begin(), vTexts.end()), vTexts.end());
  }
}

// With the real preview on the same model: an edge preset asks the
// watermark molecule for that edge's position of the current watermark,
// and the position written is the one the preview measured; before the
// preview can measure, the edge keeps what the molecule held.
TEST(UIShortcutXYIntegerMolecule, TheWatermarkPreviewAnswersTheEdgePresetsWithItsMeasuredEdges) {
  SxPage o;
  // The fake preview answers first; the watermark's answer must still land.
  o.Model().UnregisterObserver(o.m_oPreview, EventId(static_cast<DM::EventEnum>(21185)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  UIMoleculeRecord oMarkRecord{};
  UIMoleculeData oMarkData(&oMarkRecord);
  // Built on the same host as the shortcut row, so both work on one model and the edge question
  // reaches this molecule as an event.
  UIWatermarkMolecule oMark(o.Host().Init(oMarkData));
  oMark.initialize(nullptr, nullptr, nullptr, nullptr);
  oMark.activate();
  oMark.values().csText = CXString(u"CONFIDENTIAL");
  const SxDefinition kDefinition(u"Position", 5, 2036, 2308, 2309);
  // 3 and 4 are neither 0 nor an expected edge, so the presets clicked below have to change them.
  o.Set(kpszSxX, 3);
  o.Set(kpszSxY, 4);
  UIShortcutXYIntegerMolecule* p = o.Make(kDefinition);
  ASSERT_NE(p, nullptr);
  // Not measurable yet: the top preset writes the top the molecule held.
  const int kiHeldTop = p->getJustificationValue(UIShortcutXYIntegerMolecule::kJustifyTop);
  // No preview context has been set yet, so the watermark has nothing to measure its text with.
  SxPage::Click(*p, p->getPreset(1));
  EXPECT_EQ(o.Get(kpszSxY), kiHeldTop);
  HDC hdc = CreateCompatibleDC(nullptr);
  // A memory device context is enough to measure text; from here on the edges can be computed.
  oMark.setPreviewContext(hdc);
  UIWatermarkMolecule::JustificationRecord rAll{0, 0, 0, 0, 0};
  // Asked for directly, with 0 as the edge, the call fills in the four edges. They serve as the
  // expected values for the presets.
  oMark.fillJustification(rAll);
  // An edge of 0 could not be told apart from the 0 that a preset writes to the other axis.
  ASSERT_NE(rAll.iTop, 0);
  ASSERT_NE(rAll.iLeft, 0);
  // Top and bottom write Y and clear X, left and right write X and clear Y. Each click starts from
  // the position left by the one before, so the axis used last has to be cleared whenever the
  // direction changes.
  const struct {
    int iPreset;
    const char16_t* pszWritten;
    const char16_t* pszZero;
    int iExpected;
  } kaCases[] = {{1, kpszSxY, kpszSxX, rAll.iTop},
                 {2, kpszSxY, kpszSxX, rAll.iBottom},
                 {3, kpszSxX, kpszSxY, rAll.iLeft},
                 {4, kpszSxX, kpszSxY, rAll.iRight}};
  for (const auto& k : kaCases) {
    SxPage::Click(*p, p->getPreset(k.iPreset));
    EXPECT_EQ(o.Get(k.pszWritten), k.iExpected) << k.iPreset;
    EXPECT_EQ(o.Get(k.pszZero), 0) << k.iPreset;
    EXPECT_EQ(p->getSelectedPreset(), k.iPreset) << k.iPreset;
  }
  // The preview's layout changes (a longer text): its 21186 makes the
  // molecule ask for all four edges again, and the top it sits at is no
  // longer the top.
  SxPage::Click(*p, p->getPreset(1));
  ASSERT_EQ(p->getSelectedPreset(), 1);
  // Changing the text does not by itself tell the shortcut row anything; its edges stay as they
  // were until the event is sent below.
  oMark.values().csText = CXString(u"CONFIDENTIAL AND VERY MUCH LONGER STILL");
  UIWatermarkMolecule::JustificationRecord rLonger{0, 0, 0, 0, 0};
  oMark.fillJustification(rLonger);
  // With equal tops, the check after the event would pass even if the molecule had kept its old
  // value.
  ASSERT_NE(rLonger.iTop, rAll.iTop);
  o.Model().ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21186)), nullptr));
  EXPECT_EQ(p->getJustificationValue(UIShortcutXYIntegerMolecule::kJustifyTop), rLonger.iTop);
  EXPECT_EQ(p->getJustificationValue(UIShortcutXYIntegerMolecule::kJustifyLeft), rLonger.iLeft);
  // Y still holds the old top. A new top within 2 of it keeps preset 1 selected, a larger move
  // leaves none.
  EXPECT_EQ(p->getSelectedPreset(), std::abs(rLonger.iTop - rAll.iTop) <= 2 ? 1 : -1);
  // The watermark lets go of the context before it is deleted, so it is not left holding a dead
  // handle.
  oMark.setPreviewContext(nullptr);
  DeleteDC(hdc);
  oMark.deactivate();
  // Registered again because the page's destructor takes it off, which keeps the two calls in
  // pairs.
  o.Model().RegisterObserver(o.m_oPreview, EventId(static_cast<DM::EventEnum>(21185)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

}  // namespace
