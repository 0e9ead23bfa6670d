#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "DialogRobot.h"
#include "PickOneTestPage.h"
#include "TextResourceLoader.h"
#include "UIButtonControl.h"
#include "UIButtonControlData.h"
#include "UIBitmapButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIBitmapButtonMolecule.h"
#include "UIButtonMolecule.h"
#include "UIOptionBitmapButtonMolecule.h"
#include "UIOptionButtonMolecule.h"
#include "UIDescriptors.h"
#include "UIServices.h"

namespace {

using namespace pickonetest;

// A push-button molecule: optional label (placement, height) and the button.
struct ButtonDefinition {
  ButtonDefinition(int32_t iAction, uint64_t parameter, int32_t iFeature = 0, int32_t iWidth = 60,
                   const char16_t* kszName = u"Defaults", int iLabelPlacement = -1, int32_t iLabelHeight = 8,
                   uint8_t bExistence = 0) {
    oButton = UIButtonRecord{reinterpret_cast<UITextField>(kszName), iAction, iWidth, parameter, 0};
    int c = 0;
    if (iLabelPlacement >= 0) {
      oLabel = UITextRecord{0, iLabelPlacement, iLabelHeight, 0, reinterpret_cast<UITextField>(u"Settings"), 0, 0};
      aControls[c++] = UIControlRecord{12, 0, &oLabel};
    }
    aControls[c++] = UIControlRecord{14, static_cast<UIFeatureReference>(iFeature), &oButton};
    oMolecule = UIMoleculeRecord{19, 0, 0, bExistence, 0, 0, 0, aControls, c, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  UIButtonRecord oButton{};
  UITextRecord oLabel{};
  UIControlRecord aControls[2]{};
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

// Records the commands a click sends to its window, and the unknown-action box.
class RecordingPage : public UIMessageHandler {
 public:
  bool handleMessage(const _UIWindowsMessage& kr) override {
    if (kr.message != WM_COMMAND) return false;
    const int kiId = LOWORD(kr.wParam);
    if (kiId != IDOK && kiId != IDCANCEL && kiId != 1000) return false;
    vCommands.push_back(kiId);
    return true;
  }
  std::vector<int> vCommands;
};

class RecordingButton : public UIButtonMolecule {
 public:
  using UIButtonMolecule::UIButtonMolecule;
  int cUnknown = 0;

 protected:
  void showUnknownAction(HWND) override { ++cUnknown; }
};

TEST(UIButtonMoleculeTest, EachClickActionSendsItsCommandToTheWindowOrNothing) {
  struct Case {
    int32_t iAction;
    std::vector<int> vCommands;
    int cUnknown;
  };
  const Case kaCases[] = {{8, {IDOK}, 0}, {9, {IDOK}, 0}, {10, {IDCANCEL}, 0}, {11, {1000}, 0},
                          {56, {}, 0},     {99, {}, 1},    {80, {IDOK}, 0}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iAction);
    PickOneFixture oFixture;
    ButtonDefinition oDef(k.iAction, 0);
    RecordingButton oButton(oFixture.init(*oDef.apoData));
    RecordingPage oRecorder;
    oFixture.page().add(&oRecorder);
    oFixture.show(oButton);
    plat::DialogRobot oRobot;
    ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oButton.getButton()->getId()));
    EXPECT_EQ(oRecorder.vCommands, k.vCommands);
    EXPECT_EQ(oButton.cUnknown, k.cUnknown);
    oButton.deactivate();
    oFixture.page().clear();
  }
}

// The context flags decide where a molecule works: clear, on the model's
// root; set, in its container's context; with the cover-context flag too,
// on the back cover's pad under that context (pad-printing, cover-back-pad).
TEST(UIButtonMoleculeTest, TheCoverContextFlagWorksUnderTheBackCoversPad) {
  struct Case {
    uint8_t bContext;
    uint8_t bCoverContext;
    std::vector<int32_t> viPath;  // the features below the root
  };
  const Case kaCases[] = {{0, 0, {}}, {0, 1, {}}, {1, 0, {}}, {1, 1, {739, 743}}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(testing::Message() << int(k.bContext) << " " << int(k.bCoverContext));
    PickOneFixture oFixture;
    ButtonDefinition oDef(8, 0);
    oDef.oMolecule.bContext = k.bContext;
    oDef.oMolecule.bCoverContext = k.bCoverContext;
    oDef.apoData = std::make_unique<UIMoleculeData>(&oDef.oMolecule);
    UIButtonMolecule oButton(oFixture.init(*oDef.apoData));
    SettingIdentifier oExpected = oFixture.model().GetFeatures().GetFeatureIdWithContextRef();
    for (int32_t i : k.viPath) oExpected.PushFeature(static_cast<DataModelIds::tagFeatureEnum>(i));
    EXPECT_TRUE(oButton.getContext().GetFeatureIdWithContextRef() == oExpected);
  }
}

TEST(UIButtonMoleculeTest, ExistenceFollowsTheFlagTheFeatureAndTheHelpFile) {
  PickOneFixture oProbe;
  const ButtonDefinition koProbe(8, 0);
  const bool kfHelp = UIServices::GetHelpFile(oProbe.model(), *oProbe.init(*koProbe.apoData).pProductData).GetLength() != 0;
  struct Case {
    int32_t iAction;
    int32_t iFeature;
    uint8_t bExistence;
    int iExpected;
  };
  const Case kaCases[] = {{8, 0, 0, 2},
                          {8, DM::FEAT_SIDES, 0, 2},
                          {8, DM::FEAT_DOCUMENT_FORMAT, 0, 0},
                          {8, DM::FEAT_DOCUMENT_FORMAT, 1, 1},
                          {25, 0, 0, kfHelp ? 2 : 0},
                          {26, 0, 1, 1}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.iAction << " " << k.iFeature << " " << int(k.bExistence));
    PickOneFixture oFixture;
    ButtonDefinition oDef(k.iAction, 0, k.iFeature, 60, u"Help", -1, 8, k.bExistence);
    UIButtonMolecule oButton(oFixture.init(*oDef.apoData));
    EXPECT_EQ(oButton.needsToExist(), k.iExpected);
  }
}

TEST(UIButtonMoleculeTest, LabelAboveOrBelowSizesTheMoleculeAndPlacesTheButton) {
  struct Case {
    int iPlacement;
    int32_t iLabelHeight;
    LONG lHeight;
    LONG lButtonDown;
  };
  const Case kaCases[] = {{-1, 8, 13, 0}, {0, 8, 22, 9}, {1, 12, 26, 0}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iPlacement);
    PickOneFixture oFixture;
    ButtonDefinition oDef(8, 0, 0, -1, u"OK", k.iPlacement, k.iLabelHeight);
    UIButtonMolecule oButton(oFixture.init(*oDef.apoData));
    EXPECT_EQ(oButton.getSize().cy, k.lHeight);
    oFixture.show(oButton, 120);
    RECT rcButton{}, rcPage{};
    GetWindowRect(oButton.getButton()->getHwnd(), &rcButton);
    GetWindowRect(oFixture.page().hwnd(), &rcPage);
    RECT rcExpected{10, 10 + k.lButtonDown, 130, 23 + k.lButtonDown};
    MapDialogRect(oFixture.page().hwnd(), &rcExpected);
    EXPECT_EQ(rcButton.top - rcPage.top, rcExpected.top);
    EXPECT_EQ(rcButton.right - rcButton.left, rcExpected.right - rcExpected.left) << "the granted width";
    oButton.deactivate();
  }
}

TEST(UIButtonMoleculeTest, ACaptionTooWideIsCutWithTheEllipsisAndOneThatFitsStays) {
  struct Case {
    const char16_t* ksz;
    int32_t iWidth;
    bool fCut;
  };
  const Case kaCases[] = {{u"OK", 60, false}, {u"Restore all the printing defaults of this printer", 40, true}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iWidth);
    PickOneFixture oFixture;
    const CXString kcsEllipsis = TextResourceLoader::LoadStringW(2575);
    ASSERT_FALSE(kcsEllipsis.IsEmpty());
    ButtonDefinition oDef(2, 0, 0, k.iWidth, k.ksz);
    UIButtonMolecule oButton(oFixture.init(*oDef.apoData));
    oFixture.show(oButton);
    const std::u16string kstrShown(static_cast<LPCWSTR>(oButton.getButton()->getButtonDisplayName()));
    const std::u16string kstrFull(k.ksz), kstrEllipsis(static_cast<LPCWSTR>(kcsEllipsis));
    if (!k.fCut) {
      EXPECT_EQ(kstrShown, kstrFull);
    } else {
      ASSERT_GT(kstrShown.size(), kstrEllipsis.size());
      EXPECT_LT(kstrShown.size(), kstrFull.size());
      EXPECT_EQ(kstrShown.substr(kstrShown.size() - kstrEllipsis.size()), kstrEllipsis);
      EXPECT_EQ(kstrFull.substr(0, kstrShown.size() - kstrEllipsis.size()),
                kstrShown.substr(0, kstrShown.size() - kstrEllipsis.size()));
    }
    oButton.deactivate();
  }
}

TEST(UIButtonMoleculeTest, ABoundButtonIsHiddenAndDisabledWithItsFeatureAndAnUnboundOneFollowsShow) {
  PickOneFixture oFixture;
  ButtonDefinition oDef(27, 5, DM::FEAT_PAGE_LAYOUT);
  UIButtonMolecule oButton(oFixture.init(*oDef.apoData));
  oFixture.show(oButton);
  HWND h = oButton.getButton()->getHwnd();
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_TRUE(IsWindowEnabled(h));
  oFixture.booklet(true);
  EXPECT_FALSE(IsWindowVisible(h)) << "booklet hides page layout";
  EXPECT_FALSE(IsWindowEnabled(h));
  oFixture.booklet(false);
  EXPECT_TRUE(IsWindowVisible(h));
  oButton.setShow(false);
  EXPECT_FALSE(IsWindowVisible(h)) << "the wish wins over the state";
  oButton.deactivate();

  ButtonDefinition oUnbound(8, 0);
  UIButtonMolecule oFree(oFixture.init(*oUnbound.apoData));
  oFixture.show(oFree);
  oFree.setShow(false);
  EXPECT_FALSE(IsWindowVisible(oFree.getButton()->getHwnd()));
  oFree.setShow(true);
  EXPECT_TRUE(IsWindowVisible(oFree.getButton()->getHwnd()));
  oFree.deactivate();
}

TEST(UIButtonMoleculeTest, DialogAndSheetActionsAreReachableTargets) {
  struct Case {
    int32_t iAction;
    std::set<int> setDialogs, setSheets;
  };
  // 29 shows its dialog only until the user turns it off; it is reachable
  // all the same, or Defaults would leave what it sets.
  const Case kaCases[] = {{27, {5}, {}}, {28, {5}, {}}, {37, {}, {5}}, {29, {5}, {}}, {75, {}, {}}};
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.iAction);
    PickOneFixture oFixture;
    ButtonDefinition oDef(k.iAction, 5);
    UIButtonMolecule oButton(oFixture.init(*oDef.apoData));
    std::set<int> setDialogs, setSheets;
    oButton.collectReachableTargets(setDialogs, setSheets);
    EXPECT_EQ(setDialogs, k.setDialogs);
    EXPECT_EQ(setSheets, k.setSheets);
  }
}

}  // namespace

namespace {

// An option button over sides: two of its three values have texts.
struct OptionButtonDefinition {
  OptionButtonDefinition() {
    aOptions[0] = UIOptionRecord{DM::VAL_SIDES_ONE_SIDED, reinterpret_cast<UITextField>(u"One-sided")};
    aOptions[1] = UIOptionRecord{DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, reinterpret_cast<UITextField>(u"Long edge")};
    oButton = UIOptionButtonRecord{27, 80, 5, aOptions, 2};
    aControls[0] = UIControlRecord{17, static_cast<UIFeatureReference>(DM::FEAT_SIDES), &oButton};
    oMolecule = UIMoleculeRecord{22, 0, 0, 0, 0, 0, 0, aControls, 1, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oMolecule);
  }
  UIOptionRecord aOptions[2]{};
  UIOptionButtonRecord oButton{};
  UIControlRecord aControls[1]{};
  UIMoleculeRecord oMolecule{};
  std::unique_ptr<UIMoleculeData> apoData;
};

TEST(UIButtonMoleculeTest, AnOptionButtonShowsTheCurrentValuesTextAndKeepsItForAValueWithoutOne) {
  PickOneFixture oFixture;
  OptionButtonDefinition oDef;
  UIOptionButtonMolecule oButton(oFixture.init(*oDef.apoData));
  EXPECT_EQ(oButton.getSize().cy, 13);
  oFixture.show(oButton);
  const auto Caption = [&oButton] { return std::u16string(static_cast<LPCWSTR>(oButton.getButton()->getButtonDisplayName())); };
  EXPECT_EQ(Caption(), u"One-sided");
  struct Step {
    int32_t iValue;
    const char16_t* kszCaption;
  };
  for (const Step& k :
       {Step{DM::VAL_SIDES_TWO_SIDED_LONG_EDGE, u"Long edge"}, Step{DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE, u"Long edge"},
        Step{DM::VAL_SIDES_ONE_SIDED, u"One-sided"}}) {
    SCOPED_TRACE(k.iValue);
    oFixture.set(DM::FEAT_SIDES, k.iValue);
    EXPECT_EQ(Caption(), k.kszCaption);
  }
  oButton.deactivate();
  oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  EXPECT_EQ(Caption(), u"One-sided") << "no longer observing";
}

TEST(UIButtonMoleculeTest, ABitmapButtonIsSizedByItsImagesAndItsLabel) {
  struct Case {
    int iPlacement;
    LONG lHeight;
    int iButtonHeight;
  };
  for (const Case& k : {Case{-1, 20, 20}, Case{0, 29, 20}, Case{1, 31, 20}}) {
    SCOPED_TRACE(k.iPlacement);
    PickOneFixture oFixture;
    UIBitmapButtonRecord oImages{0, 0, 16, 16};
    oImages.iAction = 27;
    oImages.parameter = 325;
    UITextRecord oLabel{0, k.iPlacement, 10, 0, reinterpret_cast<UITextField>(u"Save"), 0, 0};
    UIControlRecord aControls[2]{};
    int c = 0;
    if (k.iPlacement >= 0) aControls[c++] = UIControlRecord{12, 0, &oLabel};
    aControls[c++] = UIControlRecord{15, 0, &oImages};
    const UIMoleculeRecord koMolecule{20, 0, 0, 0, 0, 0, 0, aControls, c, nullptr, 0, nullptr};
    const UIMoleculeData koData(&koMolecule);
    UIBitmapButtonMolecule oButton(oFixture.init(koData));
    EXPECT_EQ(oButton.getSize().cx, 20);
    EXPECT_EQ(oButton.getSize().cy, k.lHeight);
    EXPECT_EQ(oButton.getButtonHeight(), k.iButtonHeight);
    EXPECT_EQ(oButton.needsToExist(), 2) << "saved settings unreadable: the dialog stays reachable";
    std::set<int> setDialogs, setSheets;
    oButton.collectReachableTargets(setDialogs, setSheets);
    EXPECT_EQ(setDialogs, std::set<int>{325});
  }
}

// The button that opens "save these settings" (325) is not made while the
// device's saved settings may not be configured; other buttons do not ask.
TEST(UIButtonMoleculeTest, TheSaveSettingsButtonExistsOnlyWhileTheDeviceAllowsConfiguringThem) {
  struct Case {
    const char* pszName;
    int64_t parameter;
    bool fAllowed;
    int iExpected;
  } const kaCases[] = {
      {"325, not allowed", 325, false, 0},
      {"325, allowed", 325, true, 2},
      {"another dialog, not allowed", 90, false, 2},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    PickOneFixture oFixture({DM::FEAT_DEVICE_CONFIGURE_SAVED_SETTINGS}, nullptr);
    oFixture.model()
        .GetBooleanFeature(SettingIdentifier(DM::FEAT_DEVICE_CONFIGURE_SAVED_SETTINGS))
        .SetValue(k.fAllowed);
    UIBitmapButtonRecord oImages{0, 0, 16, 16};
    oImages.iAction = 27;
    oImages.parameter = k.parameter;
    UIControlRecord aControls[1] = {UIControlRecord{15, 0, &oImages}};
    const UIMoleculeRecord koMolecule{20, 0, 0, 0, 0, 0, 0, aControls, 1, nullptr, 0, nullptr};
    const UIMoleculeData koData(&koMolecule);
    UIBitmapButtonMolecule oButton(oFixture.init(koData));
    EXPECT_EQ(oButton.needsToExist(), k.iExpected);
  }
}

}  // namespace

#include <fstream>
#include <sstream>

#include "PlatformFiles.h"
#include "UiFileDialogs.h"

namespace {

TEST(UIButtonMoleculeTest, ExportWritesTheTicketTheUserNamesClosesWithOkAndLeavesTheSettings) {
  struct Case {
    const char16_t* kszTyped;  // null: Cancel
    bool fWritten;
  };
  for (const Case& k : {Case{nullptr, false}, Case{u"C:\\Tickets\\saved.jtk", true}}) {
    SCOPED_TRACE(k.fWritten);
    PickOneFixture oFixture;
    CreateDirectoryW(u"C:\\Tickets", nullptr);
    oFixture.set(DM::FEAT_SIDES, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    ButtonDefinition oDef(7, 0);
    UIButtonMolecule oButton(oFixture.init(*oDef.apoData));
    RecordingPage oRecorder;
    oFixture.page().add(&oRecorder);
    oFixture.show(oButton);
    plat::DialogRobot oRobot;
    std::u16string strCaption;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      strCaption = oRobot.Text(hDlg);
      if (k.kszTyped == nullptr) {
        oRobot.Click(hDlg, IDCANCEL);
        return;
      }
      oRobot.Type(hDlg, IDC_FILEDLG_NAME, k.kszTyped);
      oRobot.Click(hDlg, IDOK);
    });
    ASSERT_TRUE(oRobot.Click(oFixture.page().hwnd(), oButton.getButton()->getId()));
    EXPECT_EQ(strCaption, std::u16string(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(332))));
    EXPECT_EQ(oRecorder.vCommands, k.fWritten ? std::vector<int>{IDOK} : std::vector<int>{});
    const std::string kstrHost = plat::ResolveHostPath(u"C:\\Tickets\\saved.jtk");
    std::ifstream oFile(kstrHost);
    EXPECT_EQ(oFile.good(), k.fWritten);
    if (k.fWritten) {
      std::stringstream ss;
      ss << oFile.rdbuf();
      EXPECT_NE(ss.str().find("<?xml"), std::string::npos) << ss.str().substr(0, 200);
    }
    EXPECT_EQ(oFixture.value(DM::FEAT_SIDES), DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
    oButton.deactivate();
    oFixture.page().clear();
  }
}

}  // namespace

namespace {

class UserIdEditSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(DM::FEAT_DEV_JOB_ACCOUNTING_USER_ID_EDIT),
        {ValueId(DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_ALLOW_EDIT), ValueId(DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_DISALLOW_EDIT)}, true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

TEST(UIButtonMoleculeTest, AnOptionBitmapButtonFlipsAllowAndDisallowEditWithEachClick) {
  paneltest::UiModelFixture oModel(DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
                                   {DM::FEAT_DEV_JOB_ACCOUNTING_USER_ID_EDIT});
  UserIdEditSource oSource;
  oModel.Build({&oSource});
  UIControlIdGenerator oIds;
  UIServices oServices;
  UIEventProcessor oEvents{nullptr, &oModel.Model(), &oModel.Product(), nullptr};
  CountingUpdater oUpdater{&oModel.Model()};
  TestPage oPage;
  UIOptionRecord aBitmaps[2]{{DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_ALLOW_EDIT, 0}, {DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_DISALLOW_EDIT, 0}};
  UIBitmapButtonRecord oImages{0, 0, 16, 16};
  oImages.pValueBitmaps = aBitmaps;
  oImages.iValueBitmapCount = 2;
  UIControlRecord aControls[1]{UIControlRecord{
      15, static_cast<UIFeatureReference>(DM::FEAT_DEV_JOB_ACCOUNTING_USER_ID_EDIT), &oImages}};
  const UIMoleculeRecord koMolecule{21, 0, 0, 0, 0, 0, 0, aControls, 1, nullptr, 0, nullptr};
  const UIMoleculeData koData(&koMolecule);
  UIOptionBitmapButtonMolecule oButton(_UIMoleculeInitStruct{&koData, &oIds, &oEvents, &oServices, &oUpdater, &oModel.Model(),
                                                             nullptr, &oModel.Product(), oModel.Model().GetFeatures(), nullptr});
  oButton.setLocationAndWidth(POINT{10, 10}, 100);
  oButton.initialize(oPage.hwnd(), oPage.font(), oPage.font(), nullptr);
  oPage.add(&oButton);
  oButton.activate();
  const SettingIdentifier koEdit(DM::FEAT_DEV_JOB_ACCOUNTING_USER_ID_EDIT);
  const auto Value = [&] {
    ValueId o(DM::VAL_UNSPECIFIED);
    oModel.Model().GetOptionFeature(koEdit).GetValue(o, DataModelIds::E_UNSUPPORTED_OK);
    return o.GetValueEnum();
  };
  plat::DialogRobot oRobot;
  oModel.Model().GetOptionFeature(koEdit).SetValue(ValueId(DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_ALLOW_EDIT), true, false);
  for (const int32_t kiExpected :
       {DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_DISALLOW_EDIT, DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_ALLOW_EDIT, DM::VAL_DEV_JOB_ACCOUNTING_USER_ID_EDIT_DISALLOW_EDIT}) {
    ASSERT_TRUE(oRobot.Click(oPage.hwnd(), oButton.getBitmapButton()->getId()));
    EXPECT_EQ(Value(), kiExpected);
  }
  oButton.deactivate();
  oPage.clear();
}

}  // namespace

#include "MessageBoxPresenter.h"
#include "StringFeatureRef.h"

namespace DM = DataModelIds;

namespace {

// The document format with a value set, and both login-name flags on.
class ExportFormatSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(DM::FEAT_DOCUMENT_FORMAT),
        {ValueId(DM::VAL_DOCUMENT_FORMAT_APPLICATION_POSTSCRIPT), ValueId(DM::VAL_DOCUMENT_FORMAT_APPLICATION_PDF)}, true);
    ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
    oDefaults.GetOptionFeature(FeatureId(DM::FEAT_DOCUMENT_FORMAT))
        .SetValue(ValueId(DM::VAL_DOCUMENT_FORMAT_APPLICATION_PDF), true, false);
    oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_LOGIN_NAME_AS_SENDER_NAME)).SetValue(true);
    oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_LOGIN_NAME_AS_RECIPIENT_NAME)).SetValue(true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// Whether the export writes or fails, the document format stays specified
// with its value and the login names stay out of the settings.
TEST(UIButtonMoleculeTest, ExportLeavesTheDocumentFormatAndTheUserNamesAsTheyWereAlsoOnFailure) {
  struct Case {
    const char* pszName;
    const char16_t* kszTyped;
    bool fWritten;
    int iBoxes;  // the failure report
  } const kCases[] = {
      {"written", u"C:\\Tickets\\format.jtk", true, 0},
      {"a folder stands where the file would go", u"C:\\Tickets\\blocked.jtk", false, 1},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    paneltest::UiModelFixture oModel(
        DM::VAL_SETTINGS_MODE_APP_DEFAULTS_CONTEXT,
        {DM::FEAT_DOCUMENT_FORMAT, DM::FEAT_REQUESTING_USER_NAME, DM::FEAT_JOB_RECIPIENT_NAME,
         DM::FEAT_LOGIN_NAME_AS_SENDER_NAME, DM::FEAT_LOGIN_NAME_AS_RECIPIENT_NAME});
    ExportFormatSource oSource;
    DataModelManager& roModel = oModel.Build({&oSource});
    CreateDirectoryW(u"C:\\Tickets", nullptr);
    CreateDirectoryW(u"C:\\Tickets\\blocked.jtk", nullptr);
    UIControlIdGenerator oIds;
    UIServices oServices;
    UIEventProcessor oEvents{nullptr, &roModel, &oModel.Product(), nullptr};
    CountingUpdater oUpdater{&roModel};
    TestPage oPage;
    ButtonDefinition oDef(7, 0);
    UIButtonMolecule oButton(_UIMoleculeInitStruct{oDef.apoData.get(), &oIds, &oEvents, &oServices, &oUpdater, &roModel,
                                                   nullptr, &oModel.Product(), roModel.GetFeatures(), nullptr});
    oButton.setLocationAndWidth(POINT{10, 10}, 100);
    oButton.initialize(oPage.hwnd(), oPage.font(), oPage.font(), nullptr);
    RecordingPage oRecorder;
    oPage.add(&oButton);
    oPage.add(&oRecorder);
    oButton.activate();
    int iBoxes = 0;
    plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest&) {
      ++iBoxes;
      return IDOK;
    });
    auto Names = [&] {
      std::vector<std::u16string> v;
      for (int32_t iName : {DM::FEAT_REQUESTING_USER_NAME, DM::FEAT_JOB_RECIPIENT_NAME}) {
        CXString cs;
        roModel.GetStringFeature(SettingIdentifier(F(iName))).GetValue(cs, DM::E_UNSUPPORTED_OK);
        v.emplace_back(cs.GetLpcwstr());
      }
      return v;
    };
    const std::vector<std::u16string> kvNamesBefore = Names();
    std::vector<std::u16string> vNamesDuring;
    plat::DialogRobot oRobot;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      oRobot.Type(hDlg, IDC_FILEDLG_NAME, k.kszTyped);
      oRobot.Click(hDlg, IDOK);
      // A name the dialog refuses keeps it open: the test would wait.
      if (IsWindowVisible(hDlg)) oRobot.Click(hDlg, IDCANCEL);
    });
    ASSERT_TRUE(oRobot.Click(oPage.hwnd(), oButton.getButton()->getId()));
    plat::SetMessageBoxPresenter(fnOld);
    EXPECT_EQ(iBoxes, k.iBoxes);
    EXPECT_EQ(oRecorder.vCommands, std::vector<int>{IDOK});
    EXPECT_EQ(std::filesystem::is_regular_file(plat::ResolveHostPath(k.kszTyped)), k.fWritten);
    OdqUniquePtr<FeatureRef> apoFormat = roModel.GetFeature(SettingIdentifier(DM::FEAT_DOCUMENT_FORMAT));
    ASSERT_TRUE(apoFormat);
    EXPECT_TRUE(apoFormat->IsSpecified());
    ValueId oFormat;
    roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_DOCUMENT_FORMAT))
        .GetValue(oFormat, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(static_cast<int32_t>(oFormat.GetValueEnum()), DM::VAL_DOCUMENT_FORMAT_APPLICATION_PDF);
    EXPECT_EQ(Names(), kvNamesBefore);
    oButton.deactivate();
    oPage.clear();
  }
}

}  // namespace
