// Pages per sheet and the booklet on the layout tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "BooleanFeatureRef.h"
#include "UIButtonControl.h"
#include "UIButtonControlData.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "DialogRobot.h"
#include "PlatformProcess.h"
#include "UIData.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDialogProcedure.h"
#include "UIEventProcessor.h"
#include "UIMessageManager.h"
#include "UIPopupLauncher.h"
#include "UIImageControl.h"
#include "UIPageLayoutV2Molecule.h"
#include "UIRadioButtonControl.h"
#include "UIServices.h"
#include "TextResourceLoader.h"

namespace {

using namespace handlertest;

// The first two fields are the value a radio writes and its caption's text id. The values 7240 to
// 7245 run from 1-up to 16-up in the order of the layout radios, so radio n writes 7240 + n; the
// two booklet options both carry 1.
const UIOptionDataRecord kaPlOptions[] = {{7240, 4279, 0, 0, 0, 0, 0}, {7241, 731, 0, 0, 0, 0, 0},  {7242, 3231, 0, 0, 0, 0, 0},
                                          {7243, 3468, 0, 0, 0, 0, 0}, {7244, 840, 0, 0, 0, 0, 0},  {7245, 2540, 0, 0, 0, 0, 0},
                                          {1, 3632, 0, 0, 0, 0, 0},    {1, 4166, 0, 0, 0, 0, 0}};
// One record for each option, each with an option count of 1: every choice is a radio control of
// its own, not one group control with eight options, so the molecule itself has to keep a single
// one checked.
const UIRadioRecord kaPlRadios[] = {{&kaPlOptions[0], 1, 10, 0, 0, 0, -1, 0}, {&kaPlOptions[1], 1, 10, 0, 0, 0, -1, 0},
                                    {&kaPlOptions[2], 1, 10, 0, 0, 0, -1, 0}, {&kaPlOptions[3], 1, 10, 0, 0, 0, -1, 0},
                                    {&kaPlOptions[4], 1, 10, 0, 0, 0, -1, 0}, {&kaPlOptions[5], 1, 10, 0, 0, 0, -1, 0},
                                    {&kaPlOptions[6], 1, 10, 0, 0, 0, -1, 0}, {&kaPlOptions[7], 1, 10, 0, 0, 0, -1, 0}};
// The first field is the caption's text id. The definition test holds only the first button to it;
// the second is judged by its decoded text.
const UIButtonRecord kaPlButtons[] = {{4460, 0, -1, 0, 0}, {1590, 0, -1, 0, 0}};
// Position gives a control its part: 0 to 5 are the layouts, 6 the booklet, 7 the booklet
// creation, 8 and 9 their option buttons. The kind, 3 or 14, tells whether the pointer leads to a
// radio or a button record, so kind and pointer must change together.
const UIControlRecord kaPlControls[] = {
    {3, 215, &kaPlRadios[0]}, {3, 215, &kaPlRadios[1]}, {3, 215, &kaPlRadios[2]},   {3, 215, &kaPlRadios[3]},
    {3, 215, &kaPlRadios[4]}, {3, 215, &kaPlRadios[5]}, {3, 216, &kaPlRadios[6]},   {3, 410, &kaPlRadios[7]},
    {14, 2091, &kaPlButtons[0]}, {14, 2091, &kaPlButtons[1]}};

// The defaults describe a printer with a finisher, pages per sheet and nothing that restricts
// them. A test changes only the flags it is about.
struct PlCase {
  bool fFinisher = true;
  bool fInserts = false;
  bool fOneSidedDisabled = false;
  bool fEnforced = false;
  bool fLayout = true;
  bool fDialogs = false;  // the definition's dialogs open through a launcher
};

// Builds the model, the services and the molecule on a test window, and stands in for the tab that
// would own them. Each part gets raw pointers to earlier ones, so the page must outlive everything
// taken from M() or Model().
class PlPage {
 public:
  // The descriptor is the test's own unless a definition record is given.
  explicit PlPage(const PlCase& k, const UIMoleculeRecord* kpRecord = nullptr) {
    // Support is what the flags vary; the option lists below are filled in whether or not their
    // setting is supported.
    m_oModel.Build([&k](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"kvnd-booklet", u"kvnd-priv-ui-select-booklet-layout", u"kvnd-priv-ui-page-layout-enforced-setting",
                         u"kvnd-one-or-more-inserts", u"kvnd-one-or-more-exceptions",
                         u"kvnd-priv-ui-duplex-one-sided-and-disabled", u"kvnd-ui-finshing-none"});
      if (k.fLayout) Supported(r, u"", {u"kvnd-page-layout"});
      if (k.fFinisher) Supported(r, u"", {u"kvnd-ui-finshing-booklet", u"kvnd-ui-finshing-simple"});
      NumOptions(r, u"kvnd-page-layout",
                 {DataModelIds::VAL_PAGE_LAYOUT_1_UP, DataModelIds::VAL_PAGE_LAYOUT_2_UP, DataModelIds::VAL_PAGE_LAYOUT_4_UP,
                  DataModelIds::VAL_PAGE_LAYOUT_6_UP, DataModelIds::VAL_PAGE_LAYOUT_9_UP, DataModelIds::VAL_PAGE_LAYOUT_16_UP},
                 DataModelIds::VAL_PAGE_LAYOUT_1_UP);
      NumOptions(r, u"kvnd-ui-finshing-booklet",
                 {DataModelIds::VAL_UI_FINSHING_BOOKLET_LAYOUT, DataModelIds::VAL_UI_FINSHING_BOOKLET_111}, 0);
      NumOptions(r, u"kvnd-ui-finshing-simple",
                 {DataModelIds::VAL_UI_FINSHING_SIMPLE_20, DataModelIds::VAL_UI_FINSHING_SIMPLE_28}, 0);
      // The setting starts on the application's value, so a test that later finds the driver's
      // value 10646 has seen a real write by the click.
      NumOptions(r, u"kvnd-priv-ui-select-booklet-layout",
                 {DataModelIds::VAL_PRIV_UI_SELECT_BOOKLET_LAYOUT_IMPOSED_BY_DRIVER,
                  DataModelIds::VAL_PRIV_UI_SELECT_BOOKLET_LAYOUT_PRE_IMPOSED_BY_APP},
                 DataModelIds::VAL_PRIV_UI_SELECT_BOOKLET_LAYOUT_PRE_IMPOSED_BY_APP);
    });
    DataModelManager& ro = m_oModel.Model();
    // These settings get a definite value before the molecule is built, so its first check and
    // enable states depend on the case alone.
    ro.GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(false);
    ro.GetBooleanFeature(Path(u"kvnd-priv-ui-page-layout-enforced-setting")).SetValue(k.fEnforced);
    ro.GetBooleanFeature(Path(u"kvnd-one-or-more-inserts")).SetValue(k.fInserts);
    ro.GetBooleanFeature(Path(u"kvnd-one-or-more-exceptions")).SetValue(false);
    ro.GetBooleanFeature(Path(u"kvnd-priv-ui-duplex-one-sided-and-disabled")).SetValue(k.fOneSidedDisabled);
    m_apoUpdater = std::make_unique<pickonetest::CountingUpdater>(&ro);
    // Without fDialogs the launcher and the string generator stay null, and the event processor
    // below is built with null for both. Tests that open no dialog need none of this.
    if (k.fDialogs) {
      m_apoUiData = std::make_unique<UIData>(UIMODE_DOCUMENT_PROPERTIES, 8434, WORKFLOW_DEFAULT, CXString(),
                                             Application::APP_DEFAULTS_CONTEXT);
      m_apoStrings = std::make_unique<UIDataDrivenStringGenerator>(&ro, &m_oModel.Loader(), &m_oModel.Product());
      // The instance handed over is the module that contains DialogProcedure, found from the
      // function's address, so it is right whether that code is linked into the test or sits in a
      // library.
      m_apoLauncher = std::make_unique<UIPopupLauncher>(
          &m_oMessages, reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure))),
          &ro, m_apoStrings.get(), &m_oModel.Product(), m_apoUiData.get(), nullptr, &m_oServices, nullptr,
          UIMODE_DOCUMENT_PROPERTIES);
    }
    m_apoEvents = std::make_unique<UIEventProcessor>(m_apoLauncher.get(), &ro, &m_oModel.Product(), m_apoStrings.get());
    // Launcher and event processor need each other. The processor takes the launcher when it is
    // made, so the launcher can only learn of the processor afterwards.
    if (m_apoLauncher) m_apoLauncher->setEventProcessor(m_apoEvents.get());
    // Kind 34 with ten controls, as in the shipped definition. It is a member because the molecule
    // data receives its address, which must stay good after the constructor returns.
    m_oRecord = UIMoleculeRecord{34, 0, 0, 1, 0, 0, 0, kaPlControls, 10, nullptr, 0, nullptr};
    m_apoData = std::make_unique<UIMoleculeData>(kpRecord != nullptr ? kpRecord : &m_oRecord);
    m_apo = std::make_unique<UIPageLayoutV2Molecule>(_UIMoleculeInitStruct{
        m_apoData.get(), &m_oIds, m_apoEvents.get(), &m_oServices, m_apoUpdater.get(), &ro, nullptr, &m_oModel.Product(),
        ro.GetFeatures(), nullptr});
    // With no pages per sheet the molecule is built but never placed, initialized or activated.
    // The object still exists, so needsToExist can be asked.
    if (m_apo->needsToExist() == 0) return;
    // Place and width are in dialog units and are set before the controls are made. The layout
    // test counts from them: the first radio stands at x 33 = 30 + 3 and y 15 = 10 + 5.
    m_apo->setLocationAndWidth(POINT{30, 10}, 150);
    m_apo->initialize(m_oPage.hwnd(), m_oPage.font(), m_oPage.font(), nullptr);
    m_apo->activate();
  }
  ~PlPage() {
    // Mirrors the constructor's early return: only a molecule that was activated is deactivated.
    // It is then destroyed while the window and the services it points to are still alive.
    if (m_apo->needsToExist() != 0) m_apo->deactivate();
    m_apo.reset();
  }
  UIPageLayoutV2Molecule& M() { return *m_apo; }
  HandlerModel& Model() { return m_oModel; }
  // Hands the molecule the WM_COMMAND a button's parent would get, with the control's id in the
  // low word and BN_CLICKED in the high one. No button window is pressed here, so a check mark
  // seen afterwards is the molecule's work. The result tells whether it took the message.
  bool Click(UIControl* p) {
    _UIWindowsMessage o{};
    o.hwnd = m_oPage.hwnd();
    o.message = WM_COMMAND;
    o.wParam = MAKEWPARAM(p->getId(), BN_CLICKED);
    return m_apo->handleMessage(o);
  }
  bool Booklet() {
    // Starts as false, so a booklet setting that yields no value counts as off.
    bool f = false;
    m_oModel.Model().GetBooleanFeature(Path(u"kvnd-booklet")).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
    return f;
  }

 private:
  // Members are destroyed in reverse order, so the model, which nearly everything below refers to,
  // is declared first and goes last. A new member belongs after whatever it points to.
  HandlerModel m_oModel;
  pickonetest::TestPage m_oPage;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  std::unique_ptr<pickonetest::CountingUpdater> m_apoUpdater;
  UIMessageManager m_oMessages;
  std::unique_ptr<UIData> m_apoUiData;
  std::unique_ptr<UIDataDrivenStringGenerator> m_apoStrings;
  std::unique_ptr<UIPopupLauncher> m_apoLauncher;
  std::unique_ptr<UIEventProcessor> m_apoEvents;
  UIMoleculeRecord m_oRecord{};
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UIPageLayoutV2Molecule> m_apo;
};

}  // namespace

TEST(UIPageLayoutV2MoleculeTest, WithoutPagesPerSheetThereIsNoMolecule) {
  PlCase k;
  k.fLayout = false;
  PlPage o(k);
  EXPECT_EQ(o.M().needsToExist(), 0);
  PlPage oWith(PlCase{});
  EXPECT_EQ(oWith.M().needsToExist(), 1);
  EXPECT_EQ(oWith.M().getSize().cy, 160);
  EXPECT_TRUE(oWith.M().layoutRadio(0)->isChecked());
}

TEST(UIPageLayoutV2MoleculeTest, ALayoutClickWritesItsValueAndClearsTheBooklet) {
  // Several pages per sheet bring the booklet layout value 10646, while 1-up brings 10647. Radio
  // 2, for example, writes 7242 and 10646.
  const struct {
    int n;
    int iLayout;
    int iBookletLayout;
  } kaCases[] = {{2, 7242, 10646}, {5, 7245, 10646}, {0, 7240, 10647}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.n);
    PlPage o(PlCase{});
    // The four settings start as the opposite of what the click must leave: both finishings
    // chosen, "none" off and the booklet on. Each expectation below therefore fails if the click
    // skips its write.
    o.Model().SetOptionNum(u"kvnd-ui-finshing-booklet", DataModelIds::VAL_UI_FINSHING_BOOKLET_LAYOUT);
    o.Model().SetOptionNum(u"kvnd-ui-finshing-simple", DataModelIds::VAL_UI_FINSHING_SIMPLE_20);
    o.Model().Model().GetBooleanFeature(Path(u"kvnd-ui-finshing-none")).SetValue(false);
    o.Model().Model().GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(true);
    // The model starts at 1-up, so this radio is already checked. Unchecking it makes the check
    // found at the end come from the click.
    if (k.n == 0) o.M().layoutRadio(0)->setChecked(false);
    EXPECT_TRUE(o.Click(o.M().layoutRadio(k.n)));
    EXPECT_EQ(o.Model().Option(u"kvnd-page-layout"), k.iLayout);
    EXPECT_EQ(o.Model().Option(u"kvnd-priv-ui-select-booklet-layout"), k.iBookletLayout);
    // A cleared setting reads 5001, here and for the simple finishing and the page layout further
    // down.
    EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-booklet"), 5001);
    // The cleared booklet finishing leaves no finishing at all.
    bool fNone = false;
    o.Model().Model().GetBooleanFeature(Path(u"kvnd-ui-finshing-none")).GetValue(fNone, DataModelIds::E_UNSUPPORTED_OK);
    EXPECT_TRUE(fNone);
    EXPECT_EQ(o.Model().Option(u"kvnd-ui-finshing-simple"), 5001);
    EXPECT_FALSE(o.Booklet());
    // Exactly the clicked radio may be checked; the loop would catch an old one left on.
    for (int n = 0; n < UIPageLayoutV2Molecule::kiLayouts; ++n) EXPECT_EQ(o.M().layoutRadio(n)->isChecked(), n == k.n);
  }
}

TEST(UIPageLayoutV2MoleculeTest, AnEnforcedLayoutIgnoresLayoutClicks) {
  PlCase k;
  k.fEnforced = true;
  PlPage o(k);
  // The click still counts as handled although it changes nothing: the layout keeps its starting
  // value 7240 and radio 3 stays unchecked.
  EXPECT_TRUE(o.Click(o.M().layoutRadio(3)));
  EXPECT_EQ(o.Model().Option(u"kvnd-page-layout"), 7240);
  EXPECT_FALSE(o.M().layoutRadio(3)->isChecked());
}

TEST(UIPageLayoutV2MoleculeTest, InsertsAndOneSidedDisableWhatTheyMust) {
  const struct {
    bool fInserts, fOneSided;
    bool fOneUp, fOthers, fBooklets;
  } kaCases[] = {{false, false, true, true, true}, {true, false, true, false, false}, {false, true, true, true, false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.fInserts << c.fOneSided);
    PlCase k;
    k.fInserts = c.fInserts;
    k.fOneSidedDisabled = c.fOneSided;
    PlPage o(k);
    EXPECT_EQ(IsWindowEnabled(o.M().layoutRadio(0)->getHwnd()) != 0, c.fOneUp);
    for (int n = 1; n < UIPageLayoutV2Molecule::kiLayouts; ++n)
      EXPECT_EQ(IsWindowEnabled(o.M().layoutRadio(n)->getHwnd()) != 0, c.fOthers) << n;
    // Both booklet radios have a window on any printer and are enabled or disabled alike; which of
    // them is visible is a separate matter, settled by the finisher.
    EXPECT_EQ(IsWindowEnabled(o.M().bookletRadio()->getHwnd()) != 0, c.fBooklets);
    EXPECT_EQ(IsWindowEnabled(o.M().bookletCreationRadio()->getHwnd()) != 0, c.fBooklets);
  }
}

TEST(UIPageLayoutV2MoleculeTest, ThePrinterShowsOneBookletPairAndACancelledCreationChecksNothing) {
  for (bool fFinisher : {true, false}) {
    SCOPED_TRACE(fFinisher);
    PlCase k;
    k.fFinisher = fFinisher;
    PlPage o(k);
    // IsWindowVisible is true only when the parents are visible too, so the positive expectations
    // also rely on the test page being shown.
    EXPECT_EQ(IsWindowVisible(o.M().bookletCreationRadio()->getHwnd()) != 0, fFinisher);
    EXPECT_EQ(IsWindowVisible(o.M().bookletRadio()->getHwnd()) != 0, !fFinisher);
    // Picture 6 belongs to the booklet radio and picture 7 to the creation radio, so this is the
    // picture of the hidden one: 6 with a finisher, 7 without.
    EXPECT_EQ(IsWindowVisible(o.M().picture(fFinisher ? 6 : 7)->getHwnd()) != 0, false);
  }
  PlPage o(PlCase{});
  // With no layout chosen there is nothing to restore after the cancelled creation. The value goes
  // straight into the model, so updateCheckStates has to bring the radios into line before the
  // click.
  o.Model().SetOptionNum(u"kvnd-page-layout", DataModelIds::VAL_UNSPECIFIED);
  o.M().updateCheckStates();
  // No dialog 302 in this page's definitions: the creation is cancelled.
  EXPECT_TRUE(o.Click(o.M().bookletCreationRadio()));
  for (int n = 0; n < UIPageLayoutV2Molecule::kiLayouts; ++n) EXPECT_FALSE(o.M().layoutRadio(n)->isChecked());
  EXPECT_FALSE(o.M().bookletCreationRadio()->isChecked());
  // A booklet creation value checks its radio and no layout.
  o.Model().SetOptionNum(u"kvnd-ui-finshing-booklet", DataModelIds::VAL_UI_FINSHING_BOOKLET_LAYOUT);
  o.M().updateCheckStates();
  EXPECT_TRUE(o.M().bookletCreationRadio()->isChecked());
  EXPECT_FALSE(o.M().layoutRadio(0)->isChecked());
}

TEST(UIPageLayoutV2MoleculeTest, TheBookletRadioSetsTheBookletAndClearsTheLayout) {
  PlCase k;
  // Without the finisher the plain booklet radio is the visible one. This page has no launcher, so
  // the click sets the booklet without an options dialog.
  k.fFinisher = false;
  PlPage o(k);
  EXPECT_TRUE(o.Click(o.M().bookletRadio()));
  EXPECT_TRUE(o.Booklet());
  EXPECT_EQ(o.Model().Option(u"kvnd-page-layout"), 5001);
  EXPECT_TRUE(o.M().bookletRadio()->isChecked());
  // A new place moves every control by the same distance.
  const LONG kx0 = o.M().layoutRadio(0)->getLocationInPixels().x, kx1 = o.M().picture(3)->getLocationInPixels().x;
  o.M().setLocation(POINT{40, 10});
  EXPECT_GT(o.M().layoutRadio(0)->getLocationInPixels().x, kx0);
  // The move is ten dialog units, but its size in pixels depends on the font. A radio and a
  // picture are therefore compared with each other and not with a fixed number.
  EXPECT_EQ(o.M().layoutRadio(0)->getLocationInPixels().x - kx0, o.M().picture(3)->getLocationInPixels().x - kx1);
}

// The definition's page-layout block holds the ten records the behaviour
// above is tested with, in their order; built from it, a 4-up click writes
// 4-up and the driver's booklet layout.
TEST(UIPageLayoutV2MoleculeTest, TheDefinitionHoldsTheTenRecordsInTheirOrder) {
  TextResourceLoader::ForgetThreadsForTesting();  // the names are library texts, read in English
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  const UIMoleculeRecord* kp = FindUIMoleculeRecord("mol_page_layout");
  ASSERT_NE(kp, nullptr);
  EXPECT_EQ(kp->iKind, 34);
  ASSERT_EQ(kp->iControlCount, 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kp->pControls[i].iKind, kaPlControls[i].iKind);
    EXPECT_EQ(kp->pControls[i].feature, kaPlControls[i].feature);
    // Positions 0 to 7 hold radio records and the last two button records. The cast must follow
    // that split, since the pointer itself carries no type.
    if (i < 8) {
      const auto& kr = *static_cast<const UIRadioRecord*>(kp->pControls[i].pKindRecord);
      const auto& krWanted = *static_cast<const UIRadioRecord*>(kaPlControls[i].pKindRecord);
      ASSERT_EQ(kr.iOptionCount, 1);
      EXPECT_EQ(kr.pOptions[0].iValue, krWanted.pOptions[0].iValue);
      EXPECT_EQ(kr.pOptions[0].text, krWanted.pOptions[0].text);
    } else if (i == 8) {
      const auto& kr = *static_cast<const UIButtonRecord*>(kp->pControls[i].pKindRecord);
      EXPECT_EQ(kr.name, kaPlButtons[0].name);
    } else {
      // Text 1590 is the cloud sign-in's "Sign In...": the booklet creation
      // options button carries its own caption.
      const auto& kr = *static_cast<const UIButtonRecord*>(kp->pControls[i].pKindRecord);
      EXPECT_EQ(UIDecodeTextField(kr.name).Compare(u"Settings..."), 0);
    }
  }
  // The same page, now built from the shipped record, so the captions and the click below exercise
  // the definition and not the table above.
  PlPage o(PlCase{}, kp);
  ASSERT_EQ(o.M().needsToExist(), 1);
  const struct {
    UIButtonControl* p;
    const char16_t* psz;
  } kaButtons[] = {{o.M().bookletOptionsButton(), u"Booklet Options..."}, {o.M().bookletCreationOptionsButton(), u"Settings..."}};
  for (const auto& k : kaButtons) {
    ASSERT_NE(k.p, nullptr);
    // GetWindowTextW copies at most 63 characters and a terminating zero here, well above the 18
    // of the longest caption expected.
    WCHAR sz[64] = {};
    GetWindowTextW(k.p->getHwnd(), sz, 64);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(sz)), k.psz);
  }
  EXPECT_TRUE(o.Click(o.M().layoutRadio(2)));
  EXPECT_EQ(o.Model().Option(u"kvnd-page-layout"), 7242);
  EXPECT_EQ(o.Model().Option(u"kvnd-priv-ui-select-booklet-layout"), 10646);
}

// The definition's booklet dialogs open from the block: 302 (booklet
// finishing) from its radio, its OK (a finishing chosen) checking the radio
// and clearing the layout, its Cancel putting back a layout of the list and checking nothing
// otherwise; 303 (booklet options) from the booklet radio, which it leaves
// checked with the booklet on.
TEST(UIPageLayoutV2MoleculeTest, TheBookletDialogsOfTheDefinitionOpenAndTheirAnswerDecides) {
  // Row two, for example: a finisher printer at 4-up, dialog cancelled, gets radio 2 checked again
  // and keeps 7242. Row three has no layout to go back to, so nothing is checked and 5001 stays.
  const struct {
    bool fFinisher;
    int iLayout;
    bool fOk;
    int iChecked;  // the layout radio checked after, -1 none
    bool fBookletChecked;
    int iLayoutAfter;
  } kaCases[] = {{true, 7242, true, -1, true, 5001},
                 {true, 7242, false, 2, false, 7242},
                 {true, 5001, false, -1, false, 5001},
                 {false, 7243, true, -1, true, 5001}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.fFinisher << " " << k.iLayout << " " << k.fOk);
    PlCase c;
    c.fFinisher = k.fFinisher;
    c.fDialogs = true;
    PlPage o(c);
    o.Model().SetOptionNum(u"kvnd-page-layout", k.iLayout);
    o.M().updateCheckStates();
    plat::DialogRobot robot;
    std::vector<std::u16string> vShown;
    // Must be set before the click: the dialog opens and is answered while the click is still
    // being handled, so this callback is the only chance to act on it.
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      vShown.push_back(robot.Text(hDlg));
      // The finishing dialog's choice, as its page would make it.
      if (k.fFinisher && k.fOk)
        o.Model().SetOptionNum(u"kvnd-ui-finshing-booklet", DataModelIds::VAL_UI_FINSHING_BOOKLET_LAYOUT);
      // Sent last, because the answer ends the dialog and the molecule then looks at the finishing
      // chosen. A choice written after OK would come too late.
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(k.fOk ? IDOK : IDCANCEL, BN_CLICKED), 0);
    });
    UIRadioButtonControl* pBooklet = k.fFinisher ? o.M().bookletCreationRadio() : o.M().bookletRadio();
    EXPECT_TRUE(o.Click(pBooklet));
    // Comparing the whole list also proves that one click opens one dialog, not two in a row.
    EXPECT_EQ(vShown, std::vector<std::u16string>{k.fFinisher ? u"Booklet Finishing" : u"Booklet Options"});
    // An iChecked of -1 equals no n, so those rows demand that every layout radio is off.
    for (int n = 0; n < UIPageLayoutV2Molecule::kiLayouts; ++n) EXPECT_EQ(o.M().layoutRadio(n)->isChecked(), n == k.iChecked) << n;
    EXPECT_EQ(pBooklet->isChecked(), k.fBookletChecked);
    EXPECT_EQ(o.Model().Option(u"kvnd-page-layout"), k.iLayoutAfter);
    if (!k.fFinisher) {
      EXPECT_TRUE(o.Booklet());
    }
  }
}

// The block's controls stand where their order puts them: radios 22 units
// apart from 5 below the top, the two booklet radios on one line, each
// picture 19 units left of its radio, both option buttons under the booklet
// radios; ids from the base: radios, then pictures 8 on, buttons 16 and 17.
TEST(UIPageLayoutV2MoleculeTest, TheControlsStandWhereTheirOrderPutsThem) {
  PlPage o(PlCase{});  // at (30, 10)
  // Ids come from a generator, so only their distance from the first radio's id is fixed.
  const int kiBase = o.M().layoutRadio(0)->getId();
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    UIRadioButtonControl* p = n < UIPageLayoutV2Molecule::kiLayouts ? o.M().layoutRadio(n)
                              : n == 6                              ? o.M().bookletRadio()
                                                                    : o.M().bookletCreationRadio();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getId(), kiBase + n);
    EXPECT_EQ(p->getLocationInDialogUnits().x, 33);
    // The cap at 6 puts radio 7 on the line of radio 6: n = 2 gives 15 + 44 = 59, while 6 and 7
    // both give 147.
    EXPECT_EQ(p->getLocationInDialogUnits().y, 15 + 22 * std::min(n, 6));
    ASSERT_NE(o.M().picture(n), nullptr);
    // Eight radios come first, so picture n has id base + 8 + n, and the buttons follow the last
    // picture at 16 and 17.
    EXPECT_EQ(o.M().picture(n)->getId(), kiBase + 8 + n);
    EXPECT_EQ(o.M().picture(n)->getLocationInDialogUnits().x, 33 - 19);
    EXPECT_EQ(o.M().picture(n)->getLocationInDialogUnits().y, p->getLocationInDialogUnits().y);
    EXPECT_EQ(o.M().picture(n)->getDimensionInDialogUnits().cx, 16);
  }
  const struct {
    UIButtonControl* p;
    int iId, iWidth;
  } kaButtons[] = {{o.M().bookletOptionsButton(), kiBase + 16, 88}, {o.M().bookletCreationOptionsButton(), kiBase + 17, 59}};
  for (const auto& k : kaButtons) {
    ASSERT_NE(k.p, nullptr);
    EXPECT_EQ(k.p->getId(), k.iId);
    EXPECT_EQ(k.p->getLocationInDialogUnits().x, 33);
    // Both buttons start at 160, 13 below the booklet line at 147, and share the same x. They
    // differ only in id and width.
    EXPECT_EQ(k.p->getLocationInDialogUnits().y, 15 + 22 * 6 + 13);
    EXPECT_EQ(k.p->getDimensionInDialogUnits().cx, k.iWidth);
  }
}
