// The picture molecule: when it exists, where its label and pictures stand,
// and what a click on a picture does.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "MessageBoxPresenter.h"
#include "PickOneTestPage.h"
#include "ITextControl.h"
#include "UIControl.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIImageMolecule.h"
#include "UIServices.h"

namespace DM = DataModelIds;

namespace {

using pickonetest::CountingUpdater;
using pickonetest::TestPage;

// A picture definition (and an optional label) as the UI definition holds it.
struct ImageDefinition {
  // The parts are linked by address: oMolecule to aControls, these to oLabel and oImage, and
  // oImage to m_vFeatures and aImages. Moving the object afterwards would leave those pointers on
  // the old one, so the tests keep it as a local that outlives its molecule.
  ImageDefinition(std::vector<UIFeatureReference> vFeatures, UIFeatureReference own = 0, int32_t iAction = 0,
                  int64_t target = 0, int iLabelPlacement = -1) {
    // Comes first because oImage points at the elements of the member; the parameter itself is
    // gone when the constructor returns.
    m_vFeatures = std::move(vFeatures);
    oImage.iImageType = 103;
    oImage.pFeatures = m_vFeatures.empty() ? nullptr : m_vFeatures.data();
    oImage.iFeatureCount = static_cast<int32_t>(m_vFeatures.size());
    oImage.pImages = aImages;
    oImage.iImageCount = 1;
    oImage.iWidth = 60;
    oImage.iHeight = 40;
    oImage.iAction = iAction;
    oImage.llActionParameter = target;
    oImage.iCursor = 1;
    int c = 0;
    // A placement of 0 puts the label above the picture and 1 below it; -1 leaves it out. The
    // label takes the first slot, so c ends at 2 with a label and at 1 without, and the molecule
    // record sees only the filled slots.
    if (iLabelPlacement >= 0) {
      oLabel = UITextRecord{0, iLabelPlacement, 10, 0, reinterpret_cast<UITextField>(u"Printer"), 0, 0};
      aControls[c++] = UIControlRecord{12, 0, &oLabel};
    }
    aControls[c++] = UIControlRecord{18, own, &oImage};
    oMolecule = UIMoleculeRecord{18, 0, 0, 0, 0, 0, 0, aControls, c, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  std::vector<UIFeatureReference> m_vFeatures;
  int64_t aImages[1] = {10005};
  UIImageRecord oImage{};
  UITextRecord oLabel{};
  UIControlRecord aControls[2]{};
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

// Supplies what a picture molecule needs around it. m_oModel is declared first because the event
// processor and the updater take the address of its model in their initialisers, and members are
// initialised in order of declaration.
class ImageMoleculeHost {
 public:
  ImageMoleculeHost() : m_oModel(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT) { m_oModel.Build(); }
  // The molecule is given pointers to this host's members and to the definition's data, so both
  // have to outlive it. doConstruction runs before the molecule is handed out, because the tests
  // query its size and existence without showing it.
  std::unique_ptr<UIImageMolecule> make(const ImageDefinition& kro) {
    auto apo = std::make_unique<UIImageMolecule>(_UIMoleculeInitStruct{
        kro.apoData.get(), &m_oIds, &m_oEvents, &m_oServices, &m_oUpdater, &m_oModel.Model(), nullptr,
        &m_oModel.Product(), m_oModel.Model().GetFeatures(), nullptr});
    apo->doConstruction();
    return apo;
  }
  // Position and width are set before the windows are created, and the molecule joins the page
  // before it is activated. The page is given the molecule's address, so callers clear the page
  // before the molecule is destroyed.
  void show(UIImageMolecule& ro) {
    ro.setLocationAndWidth(POINT{10, 10}, 100);
    ro.initialize(m_oPage.hwnd(), m_oPage.font(), m_oPage.font(), nullptr);
    m_oPage.add(&ro);
    ro.activate();
  }
  TestPage& page() { return m_oPage; }
  paneltest::UiModelFixture& model() { return m_oModel; }

 private:
  paneltest::UiModelFixture m_oModel;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  UIEventProcessor m_oEvents{nullptr, &m_oModel.Model(), &m_oModel.Product(), nullptr};
  CountingUpdater m_oUpdater{&m_oModel.Model()};
  TestPage m_oPage;
};

// With no feature at all the picture exists. An unsupported feature of its own rules it out even
// if a listed one is supported; otherwise one supported feature anywhere in the list is enough, as
// in {kOff, kJob, kOff}.
TEST(UIImageMoleculeTest, PicturesExistByTheirFeaturesButNeverMakeThePageNeeded) {
  const UIFeatureReference kJob = DM::FEAT_JOB_NAME, kOff = DM::FEAT_WATERMARK;
  struct Case {
    const char* pszName;
    std::vector<UIFeatureReference> vFeatures;
    UIFeatureReference own;
    int iExpected;
  } const kCases[] = {
      {"no features", {}, 0, 2},
      {"its own feature supported", {}, kJob, 2},
      {"its own feature unsupported", {}, kOff, 0},
      {"the second of three supported", {kOff, kJob, kOff}, 0, 2},
      {"none supported", {kOff, kOff}, 0, 0},
      {"its own unsupported over supported ones", {kJob}, kOff, 0},
  };
  ImageMoleculeHost oHost;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    ImageDefinition oDef(k.vFeatures, k.own);
    std::unique_ptr<UIImageMolecule> apo = oHost.make(oDef);
    EXPECT_EQ(apo->needsToExist(), k.iExpected);
    // The ids are not filtered: {kOff, kJob, kOff} must give three, with the unsupported and the
    // repeated feature included.
    EXPECT_EQ(apo->getImageFeatureIds().size(), k.vFeatures.size());
  }
}

// A label below is centred on the picture: the middle is 10 + 30 = 40 and half the width of 100 is
// 50, so the label starts at -40, left of the window's edge. A label above takes 8 plus a gap of
// 1, which moves the picture from 10 to 19.
TEST(UIImageMoleculeTest, TheLabelIsCentredBelowOrThePictureMovesDownUnderIt) {
  struct Case {
    int iPlacement;  // -1: no label
    SIZE size;
    POINT ptPicture;
    POINT ptLabel;
  } const kCases[] = {
      {-1, SIZE{60, 40}, POINT{10, 10}, POINT{0, 0}},
      {1, SIZE{60, 40 + 10 + 1}, POINT{10, 10}, POINT{10 + 30 - 50, 10 + 40 + 1}},
      {0, SIZE{60, 40 + 8 + 1}, POINT{10, 19}, POINT{10, 10}},
  };
  ImageMoleculeHost oHost;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.iPlacement);
    ImageDefinition oDef({}, 0, 0, 0, k.iPlacement);
    std::unique_ptr<UIImageMolecule> apo = oHost.make(oDef);
    EXPECT_EQ(apo->getSize().cx, k.size.cx);
    EXPECT_EQ(apo->getSize().cy, k.size.cy);
    oHost.show(*apo);
    ASSERT_EQ(apo->getImageControls().size(), 1u);
    const POINT kpt = apo->getImageControls()[0]->getLocationInDialogUnits();
    EXPECT_EQ(kpt.x, k.ptPicture.x);
    EXPECT_EQ(kpt.y, k.ptPicture.y);
    ASSERT_EQ(apo->getLabel() != nullptr, k.iPlacement >= 0);
    if (apo->getLabel() != nullptr) {
      const POINT kptLabel = apo->getLabel()->getControlPtr()->getLocationInDialogUnits();
      EXPECT_EQ(kptLabel.x, k.ptLabel.x);
      EXPECT_EQ(kptLabel.y, k.ptLabel.y);
      EXPECT_EQ(std::u16string(apo->getLabel()->getText()), u"Printer");
    }
    // Moving the molecule moves its controls.
    const POINT kptBefore = apo->getImageControls()[0]->getLocationInPixels();
    apo->setLocation(POINT{20, 30});
    const POINT kptMoved = apo->getImageControls()[0]->getLocationInPixels();
    EXPECT_GT(kptMoved.x, kptBefore.x);
    EXPECT_GT(kptMoved.y, kptBefore.y);
    EXPECT_EQ(apo->getLocation().x, 20);
    apo->deactivate();
    // The molecule is destroyed at the end of this round, so the page has to let go of its address
    // first; otherwise the next round would run with a dangling one.
    oHost.page().clear();
  }
}

// The action decides what the parameter means. With 32 it is the event itself, 21019; with 16 it
// is a feature, and the event is 21007; with 28 the click shows the message box instead.
TEST(UIImageMoleculeTest, AClickRunsThePicturesActionAndOtherActionsSayAnImageWasClicked) {
  ImageMoleculeHost oHost;
  struct Case {
    const char* pszName;
    int32_t iAction;
    int64_t target;
    int iBoxes;
    int32_t iEvent;  // sent to the model (0: none)
  } const kCases[] = {
      {"an action of its own (28)", 28, 77, 1, 0},
      {"an event to the model (32)", 32, 21019, 0, 21019},
      {"an event with a feature (16)", 16, DM::FEAT_JOB_NAME, 0, 21007},
      {"no action", 0, 0, 0, 0},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    ImageDefinition oDef({}, 0, k.iAction, k.target);
    std::unique_ptr<UIImageMolecule> apo = oHost.make(oDef);
    oHost.show(*apo);
    int iBoxes = 0;
    std::u16string strText, strCaption;
    // Answers the message box in code, so that the test does not wait for a user, and records what
    // would have been shown.
    plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      ++iBoxes;
      strText = kr.strText;
      strCaption = kr.strCaption;
      return IDOK;
    });
    // Event 0 stands for none, so there is nothing to count in those cases.
    const int iBefore = k.iEvent != 0 ? oHost.model().Events().Count(k.iEvent) : 0;
    const int kiId = apo->getImageControls()[0]->getId();
    // Sends what a parent window receives when a control is clicked: the control's id in the low
    // word, notification code 0 in the high word and the control's window in lParam.
    const LRESULT klHandled = SendMessageW(oHost.page().hwnd(), WM_COMMAND, MAKEWPARAM(kiId, 0),
                                           reinterpret_cast<LPARAM>(apo->getImageControls()[0]->getHwnd()));
    (void)klHandled;
    // Put back before anything is checked: the lambda refers to locals of this round, and a later
    // message box must not reach it.
    plat::SetMessageBoxPresenter(fnOld);
    EXPECT_EQ(iBoxes, k.iBoxes);
    if (k.iBoxes > 0) {
      EXPECT_EQ(strText, u"User clicked an image!");
      EXPECT_EQ(strCaption, u"Marrow Driver UI");
    }
    if (k.iEvent != 0) {
      EXPECT_EQ(oHost.model().Events().Count(k.iEvent), iBefore + 1);
    }
    std::set<int> setDialogs, setSheets;
    apo->collectReachableTargets(setDialogs, setSheets);
    // 77 is the parameter of the case with action 28, and it must be reported as a dialog there.
    // The other cases have different parameters and must not show it.
    EXPECT_EQ(setDialogs.count(77), k.iAction == 28 ? 1u : 0u);
    EXPECT_TRUE(setSheets.empty());
    apo->deactivate();
    oHost.page().clear();
  }
}

}  // namespace

#include "DialogRobot.h"
#include "TextResourceLoader.h"
#include "UIToolTips.h"
#include "UiCursors.h"

namespace {

using DM::FEAT_IMPOSITION_TEMPLATE;
using DM::FEAT_PAGE_LAYOUT;
using DM::FEAT_SIDES;
constexpr uint32_t kTipText = 1785;  // a text of the text library

// The device connection feature, offered with the value the case starts from.
class ConnectionSource : public DataSource {
 public:
  explicit ConnectionSource(int32_t iValue) : m_iValue(iValue) {}
  // Offers all three connection states in every case and varies only the default, so m_iValue has
  // to be one of the three. The test does not pass this source on when the value is 0.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(DM::FEAT_DEVICE_CONNECTION),
        {ValueId(DM::VAL_DEVICE_CONNECTION_NONE), ValueId(DM::VAL_DEVICE_CONNECTION_CONNECTED),
         ValueId(DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA)},
        true);
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_DEVICE_CONNECTION))
        .SetValue(ValueId(paneltest::V(m_iValue)), true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  int32_t m_iValue;
};

// Whether the picture window answers WM_SETCURSOR with the hand.
bool ShowsHand(HWND hwnd) {
  // Clears the cursor first, so that a hand left over from an earlier case does not count.
  SetCursor(nullptr);
  const LRESULT kl = SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(1, 0x0200));
  // The null check matters because LoadCursorW returns null on failure, and two nulls would
  // otherwise compare as equal.
  return kl == TRUE && GetCursor() != nullptr && GetCursor() == LoadCursorW(nullptr, IDC_HAND);
}

// The last supported feature in the list decides the state. In {watermark, imposition, watermark}
// the watermark does not count, so imposition disables the picture; in {imposition, watermark,
// sides} sides comes last and the picture stays enabled.
TEST(UIImageMoleculeTest, PicturesAndLabelFollowTheStateOfTheLastSupportedFeature) {
  // Booklet disables imposition (left visible) and disables and hides page layout.
  struct Case {
    const char* pszName;
    std::vector<UIFeatureReference> vFeatures;
    bool fEnabledWithBooklet;
    bool fVisibleWithBooklet;
  } const kCases[] = {
      {"a disabled feature", {DM::FEAT_IMPOSITION_TEMPLATE}, false, true},
      {"a hidden feature", {DM::FEAT_PAGE_LAYOUT}, false, false},
      {"the second of three supported",
       {DM::FEAT_WATERMARK, DM::FEAT_IMPOSITION_TEMPLATE, DM::FEAT_WATERMARK},
       false,
       true},
      {"the last supported wins",
       {DM::FEAT_IMPOSITION_TEMPLATE, DM::FEAT_WATERMARK, DM::FEAT_SIDES},
       true,
       true},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    pickonetest::PickOneFixture oFixture;
    // The picture's own feature is sides in each case, so a disabled picture can only be the work
    // of the listed features. Placement 1 adds a label, whose state has to follow in the same way.
    ImageDefinition oDef(k.vFeatures, DM::FEAT_SIDES, 0, 0, 1);
    UIImageMolecule oMolecule(oFixture.init(*oDef.apoData));
    oMolecule.doConstruction();
    oFixture.show(oMolecule, 100);
    ASSERT_EQ(oMolecule.getImageControls().size(), 1u);
    ASSERT_NE(oMolecule.getLabel(), nullptr);
    HWND hPicture = oMolecule.getImageControls()[0]->getHwnd();
    HWND hLabel = oMolecule.getLabel()->getControlPtr()->getHwnd();
    // The starting point before booklet is switched on: without it, a picture that was never
    // enabled would pass the cases expecting a disabled one.
    EXPECT_TRUE(IsWindowEnabled(hPicture));
    EXPECT_TRUE(IsWindowVisible(hPicture));
    oFixture.booklet(true);
    EXPECT_EQ(IsWindowEnabled(hPicture) != FALSE, k.fEnabledWithBooklet);
    EXPECT_EQ(IsWindowEnabled(hLabel) != FALSE, k.fEnabledWithBooklet);
    EXPECT_EQ(IsWindowVisible(hPicture) != FALSE, k.fVisibleWithBooklet);
    EXPECT_EQ(IsWindowVisible(hLabel) != FALSE, k.fVisibleWithBooklet);
    oFixture.booklet(false);
    EXPECT_TRUE(IsWindowEnabled(hPicture));
    EXPECT_TRUE(IsWindowVisible(hPicture));
    oMolecule.deactivate();
    // Deactivation must end the observation. In the first three cases booklet would disable the
    // picture again if the molecule still followed the model.
    oFixture.booklet(true);
    EXPECT_TRUE(IsWindowEnabled(hPicture)) << "no longer observed";
  }
}

// Action 35 shows the hand only in the two connected states. Action 27 shows it whatever the
// connection is, and action 0 never does, although ImageDefinition sets iCursor to 1 for all of
// them.
TEST(UIImageMoleculeTest, TheMonitorPictureShowsItsCursorOnlyWhileConnectedAndThePictureGetsItsTip) {
  struct Case {
    const char* pszName;
    int32_t iAction;
    int32_t iConnection;  // 0: the feature is not in the model
    uint32_t uTip;
    bool fHand;
  } const kCases[] = {
      {"monitor, connected", 35, DM::VAL_DEVICE_CONNECTION_CONNECTED, kTipText, true},
      {"monitor, connected with data", 35, DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA, 0, true},
      {"monitor, not connected", 35, DM::VAL_DEVICE_CONNECTION_NONE, kTipText, false},
      {"monitor, no connection feature", 35, 0, 0, false},
      {"a dialog, not connected", 27, DM::VAL_DEVICE_CONNECTION_NONE, 0, true},
      {"no action", 0, DM::VAL_DEVICE_CONNECTION_CONNECTED, kTipText, false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    // Declared before the fixture, which receives its address, so it is also destroyed after it.
    // With value 0 the fixture gets neither the feature nor this source.
    ConnectionSource oConnection(k.iConnection);
    pickonetest::PickOneFixture oFixture(
        k.iConnection != 0 ? std::vector<int32_t>{DM::FEAT_DEVICE_CONNECTION} : std::vector<int32_t>{},
        k.iConnection != 0 ? &oConnection : nullptr);
    ImageDefinition oDef({}, 0, k.iAction, 5);
    // The constructor of ImageDefinition has no parameter for the tip, so it is set here, before
    // the molecule is made from the definition.
    oDef.oImage.uToolTipText = k.uTip;
    UIImageMolecule oMolecule(oFixture.init(*oDef.apoData));
    oMolecule.doConstruction();
    // Has to exist before initialize, which takes its address and is where the picture's tip gets
    // registered.
    UIToolTips oTips(oFixture.page().hwnd());
    oMolecule.setLocationAndWidth(POINT{10, 10}, 100);
    oMolecule.initialize(oFixture.page().hwnd(), oFixture.page().font(), oFixture.page().font(), &oTips);
    ASSERT_EQ(oMolecule.getImageControls().size(), 1u);
    HWND hPicture = oMolecule.getImageControls()[0]->getHwnd();
    EXPECT_EQ(ShowsHand(hPicture), k.fHand);
    plat::DialogRobot oRobot;
    // The expected text is loaded by its id, so the test does not depend on the wording; with id 0
    // the tool must have no text.
    EXPECT_EQ(oRobot.ToolText(oTips.getWindow(), hPicture),
              k.uTip != 0 ? std::u16string(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(k.uTip))) : std::u16string());
  }
}

}  // namespace
