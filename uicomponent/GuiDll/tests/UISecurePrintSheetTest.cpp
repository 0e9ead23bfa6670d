// Secure print chosen on the document sheet as a user chooses it: the Layout
// page's job type picked, the passcode typed twice in the dialog that opens
// (the focus moved on after each), the dialog's OK, then the sheet's OK.
// The printer declares its passcode rule as the learned printers' models do:
// a range of lengths, four to eight, and the digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BytesFeatureRef.h"
#include "CommonPropertySheetUi.h"
#include "DialogRobot.h"
#include "MessageBoxPresenter.h"
#include "PanelkitTestModel.h"
#include "PropertySheets.h"
#include "SheetRobot.h"
#include "TestText.h"
#include "UIManager.h"
#include "OrdanUtilities.h"
#include "TextResourceLoader.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiRangeControls.h"
#include "UiWindows.h"

namespace secureprintsheettest {

namespace DM = DataModelIds;

class SecurePrintPrinter : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList o;
    for (int32_t i : {DM::FEAT_JOB_TYPE, DM::FEAT_JOB_PASSWORD, DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE})
      o.AddFeature(paneltest::F(i));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), o, true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_JOB_TYPE),
                                {ValueId(DM::VAL_JOB_TYPE_NORMAL_PRINT), ValueId(DM::VAL_JOB_TYPE_SECURE_PRINT)}, true);
    roCaps.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_JOB_PASSWORD), 4, 8);
    roCaps.AddSupportedCharactersCapability(SettingIdentifier(DM::FEAT_JOB_PASSWORD), CXString(u"0123456789"));
    ro.GetDefaultSettings().GetOptionFeature(FeatureId(DM::FEAT_JOB_TYPE)).SetValue(ValueId(DM::VAL_JOB_TYPE_NORMAL_PRINT), true, false);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

std::u16string Text(UINT u) { return ordantest::Str(TextResourceLoader::LoadStringW(u)); }

// The dialog's edits: the passcode and its confirmation (ten times their
// features' numbers), and its OK button.
constexpr int kiPasscodeEdit = 10 * DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE, kiConfirmEdit = 10 * DM::FEAT_JOB_PASSWORD,
              kiJobTypeList = 10 * DM::FEAT_JOB_TYPE;

// What a user types in the dialog before its OK, and what the dialog does.
struct Typing {
  const char16_t* pszPasscode;
  const char16_t* pszConfirmation;
  bool fConfirmationEnabled;  // once the passcode is typed
  bool fTaken;                // the dialog closes
  std::u16string strSaid;     // the message box's text, empty for none
};

// Each typing as seen: the confirmation's state, the dialog open after
// OK, the boxes shown.
struct Seen {
  bool fConfirmationEnabledBefore = true, fConfirmationEnabled = false, fOpen = true;
  std::u16string strConfirmationShown;
  std::vector<plat::MessageBoxRequest> vBoxes;
};

class SecurePrintSheetTest : public testing::Test {
 protected:
  void SetUp() override { ordantest::SheetHost() = &m_oHost; }
  void TearDown() override {
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    plat::SetUILanguagesForTesting(0, 0);
    ordantest::SheetHost() = nullptr;
    m_apoManager.reset();
    m_apoFixture.reset();
    plat::ResetDesktopForTesting();
  }
  // A fresh root, model and sheet for each case, in German when asked.
  void Open(bool fGerman = false) {
    m_apoManager.reset();
    m_apoFixture.reset();
    plat::ResetDesktopForTesting();
    m_apoFixture = std::make_unique<paneltest::UiModelFixture>();
    ASSERT_TRUE(m_apoFixture->Entered());
    if (fGerman) {
      plat::SetUILanguagesForTesting(0x0407, 0x0407);
      CXString cs;
      cs.Format(u"%sOrdan\\Language Data\\V5.0\\de\\textpack.dll", OrdanUtilities::getModulePath().GetLpcwstr());
      ASSERT_TRUE(TextResourceLoader::Initialize(cs, true));
    }
    m_apoManager = std::make_unique<UIManager>(m_apoFixture->Product(), nullptr, UIMODE_DOCUMENT_PROPERTIES, 3,
                                               WORKFLOW_DEFAULT, Application::APP_DEFAULTS_CONTEXT);
    std::vector<DataSource*> v;
    m_apoManager->addDataSources(v);
    v.push_back(&m_oPrinter);
    m_apoFixture->Build(v);
    m_apoManager->initializeForCPSUI(reinterpret_cast<HANDLE>(0x10002), ordantest::CallSheetHost, m_apoFixture->Model(), m_apoFixture->Loader(),
                                     nullptr, false);
  }
  // The Layout page's job type set to secure print, then the sheet's OK:
  // the dialog it opens gets each typing in turn, each passcode and
  // confirmation typed and the focus moved on, then its OK (its Cancel
  // after the last when none was taken). The sheet is cancelled if it
  // stays open; the answer is whether it closed with OK.
  bool Run(const std::vector<Typing>& krvTypings, std::vector<Seen>& rvSeen, UINT& ruLimit) {
    plat::DialogRobot robot;
    HWND hSheet = nullptr;
    bool fClosedByOk = false;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      if (hSheet == nullptr) {
        hSheet = hDlg;
        if (const HWND khPage = ordantest::ShowSheetPage(hDlg, Text(5101))) {
          // The printer's job types in its order: normal, then secure print.
          ASSERT_EQ(robot.Items(khPage, kiJobTypeList).size(), 2u);
          robot.Pick(khPage, kiJobTypeList, 1);
        }
        robot.Click(hDlg, IDOK);
        fClosedByOk = !IsWindowVisible(hDlg);
        if (!fClosedByOk) robot.Click(hDlg, IDCANCEL);
        return;
      }
      if (plat::DialogRobot::TabItems(hDlg).size() > 0 || robot.Text(hDlg) != Text(5193)) {
        ADD_FAILURE() << "another dialog: " << ordantest::Narrow(robot.Text(hDlg));
        EndDialog(hDlg, IDCANCEL);
        return;
      }
      ruLimit = robot.Limit(hDlg, kiPasscodeEdit);
      m_fEditsMasked = true;
      for (const int kiEdit : {kiPasscodeEdit, kiConfirmEdit})
        m_fEditsMasked = m_fEditsMasked && (GetWindowLongW(GetDlgItem(hDlg, kiEdit), GWL_STYLE) & ES_PASSWORD) != 0;
      if (const char* kpszFolder = std::getenv("ORDAN_TEST_PNG_DIR"))
        robot.SaveAsPng(hDlg, std::string(kpszFolder) + "/secure-print-sheet-dialog-" + std::to_string(m_iPictures++) + ".png");
      const auto type = [&](int id, const char16_t* psz) {
        plat::MoveFocus(GetDlgItem(hDlg, id));
        robot.SetSelection(hDlg, id, 0, -1);
        robot.Type(hDlg, id, *psz == 0 ? u"\b" : psz);
        plat::MoveFocus(GetDlgItem(hDlg, kiPasscodeEdit + kiConfirmEdit - id));
      };
      for (const Typing& kr : krvTypings) {
        Seen o;
        type(kiPasscodeEdit, u"");
        o.fConfirmationEnabledBefore = robot.IsEnabled(hDlg, kiConfirmEdit);
        type(kiPasscodeEdit, kr.pszPasscode);
        o.fConfirmationEnabled = robot.IsEnabled(hDlg, kiConfirmEdit);
        if (o.fConfirmationEnabled) type(kiConfirmEdit, kr.pszConfirmation);
        o.strConfirmationShown = robot.Text(hDlg, kiConfirmEdit);
        plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&o](const plat::MessageBoxRequest& krBox) {
          o.vBoxes.push_back(krBox);
          return IDOK;
        });
        for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
          if (robot.Text(hDlg, GetDlgCtrlID(h)) == Text(3705)) {
            robot.Click(hDlg, GetDlgCtrlID(h));
            break;
          }
        plat::SetMessageBoxPresenter(fnOld);
        o.fOpen = IsWindowVisible(hDlg) != FALSE;
        rvSeen.push_back(o);
        if (!o.fOpen) return;
      }
      EndDialog(hDlg, IDCANCEL);
    });
    m_oHost.Show(u"Printing Preferences");
    return fClosedByOk;
  }
  std::string Passcode() {
    ByteBuffer buf;
    m_apoFixture->Model().GetBytesFeature(SettingIdentifier(DM::FEAT_JOB_PASSWORD)).GetValue(buf, DM::E_UNSUPPORTED_OK);
    return std::string(buf.begin(), buf.end());
  }
  int32_t JobType() {
    ValueId o;
    m_apoFixture->Model().GetOptionFeature(SettingIdentifier(DM::FEAT_JOB_TYPE)).GetValue(o, DM::E_UNSUPPORTED_OK);
    return static_cast<int32_t>(o.GetValueEnum());
  }

  std::unique_ptr<paneltest::UiModelFixture> m_apoFixture;
  SecurePrintPrinter m_oPrinter;
  int m_iPictures = 0;
  bool m_fEditsMasked = false;  // both edits of the last dialog shown
  plat::CommonPropertySheetUi m_oHost;
  std::unique_ptr<UIManager> m_apoManager;
};

// The dialog refuses OK, in words, until both typings agree and obey the
// rule: too short, a letter, two that differ; the confirmation is greyed
// until the passcode has the rule's four digits and a ninth digit is not
// taken. A passcode of four or eight digits is taken and the sheet's OK,
// which opened the dialog, then closes the sheet with the job a secure
// print of that passcode.
TEST_F(SecurePrintSheetTest, TheDialogTakesOnlyAPasscodeOfTheRuleAndTheSheetThenCloses) {
  const std::u16string kstrRule = u"The passcode must have from 4 to 8 digits (Secure Print Settings).";
  const std::u16string kstrDiffer = u"The two passcodes differ. Type the same passcode in both boxes.";
  struct Case {
    const char* pszName;
    std::vector<Typing> vTypings;
    const char* pszPasscode;  // the job's after the sheet closed; null: the sheet stayed open
  } const kaCases[] = {
      {"too short, then four digits",
       {{u"258", u"258", false, false, kstrRule}, {u"2580", u"2580", true, true, u""}},
       "2580"},
      {"a letter, then eight digits",
       {{u"25a0", u"25a0", true, false, kstrRule}, {u"25801234", u"25801234", true, true, u""}},
       "25801234"},
      {"a passcode never confirmed, then two that differ, then a ninth digit not taken",
       {{u"2580", u"", true, false, kstrDiffer},
        {u"2580", u"2581", true, false, kstrDiffer},
        {u"258012345", u"258012345", true, true, u""}},
       "25801234"},
      {"nothing taken", {{u"258", u"258", false, false, kstrRule}}, nullptr},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    Open();
    std::vector<Seen> vSeen;
    UINT uLimit = 0;
    const bool kfClosed = Run(krCase.vTypings, vSeen, uLimit);
    EXPECT_EQ(uLimit, 8u) << "the passcode's edit takes the rule's longest";
    EXPECT_TRUE(m_fEditsMasked) << "a passcode shows masked while it is typed";
    ASSERT_EQ(vSeen.size(), krCase.vTypings.size());
    for (size_t i = 0; i < vSeen.size(); ++i) {
      SCOPED_TRACE(ordantest::Narrow(krCase.vTypings[i].pszPasscode));
      const Typing& krTyping = krCase.vTypings[i];
      const Seen& kro = vSeen[i];
      EXPECT_FALSE(kro.fConfirmationEnabledBefore) << "greyed with no passcode typed";
      EXPECT_EQ(kro.fConfirmationEnabled, krTyping.fConfirmationEnabled);
      EXPECT_EQ(kro.fOpen, !krTyping.fTaken);
      if (krTyping.strSaid.empty()) {
        EXPECT_TRUE(kro.vBoxes.empty());
      } else {
        ASSERT_EQ(kro.vBoxes.size(), 1u);
        EXPECT_EQ(kro.vBoxes[0].strText, krTyping.strSaid);
        EXPECT_EQ(kro.vBoxes[0].strCaption, Text(2412));
      }
    }
    EXPECT_EQ(kfClosed, krCase.pszPasscode != nullptr) << "the sheet's OK closes it once the dialog took a passcode";
    if (krCase.pszPasscode != nullptr) {
      EXPECT_EQ(Passcode(), krCase.pszPasscode);
      EXPECT_EQ(JobType(), DM::VAL_JOB_TYPE_SECURE_PRINT);
    }
  }
}

// The same dialog as a German user opens it: its refusals say the rule and
// the typings that differ in German, its texts whole.
TEST_F(SecurePrintSheetTest, TheDialogsRefusalsReadInGerman) {
  Open(true);
  std::vector<Seen> vSeen;
  UINT uLimit = 0;
  const std::vector<Typing> kvTypings{{u"258", u"258", false, false, u""},
                                      {u"2580", u"2581", true, false, u""},
                                      {u"2580", u"2580", true, true, u""}};
  EXPECT_TRUE(Run(kvTypings, vSeen, uLimit));
  ASSERT_EQ(vSeen.size(), 3u);
  const std::vector<std::u16string> kvSaid{u"Der Kenncode muss 4 bis 8 Ziffern haben (Einstellungen f\u00fcr gesch\u00fctzten Druck).",
                                           u"Die beiden Kenncodes sind verschieden. Geben Sie in beide Felder denselben Kenncode ein."};
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(vSeen[i].vBoxes.size(), 1u);
    EXPECT_EQ(vSeen[i].vBoxes[0].strText, kvSaid[i]);
    EXPECT_EQ(vSeen[i].vBoxes[0].strCaption, u"Kenncode");
  }
  EXPECT_TRUE(vSeen[2].vBoxes.empty());
  EXPECT_EQ(Passcode(), "2580");
}

}  // namespace secureprintsheettest
