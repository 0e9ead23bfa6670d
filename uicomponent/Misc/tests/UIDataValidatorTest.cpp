// The apply check of the property sheets: which job types refuse to apply
// with their data missing or breaking the passcode rules, the message in
// its feature and the dialogs opened in order, and the page's result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "DebugMessageManager.h"
#include "PropertySheets.h"
#include "StringFeatureRef.h"
#include "TestWindowClass.h"
#include "TextResourceLoader.h"
#include "UIDataValidator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIMessageHandler.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "UiDialogs.h"
#include "UiModeless.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

namespace datavalidatortest {

using namespace handlertest;

struct Rules {
  bool fNameRequired = true;
  bool fContextSupported = true;
  int iMinimum = -1;  // -1: no passcode rules at all
  int iMaximum = 8;
  const char16_t* pszCharacters = u"0123456789";
};

void ValidatorFacts(SourceDataIntegratorInterfaces& ro, const Rules& krRules) {
  Supported(ro, u"", {u"kvnd-job-type", u"job-save-disposition", u"kvnd-ui-save-location", u"kvnd-secure-saved-job",
                      u"job-password", u"installable-options-actual-col", u"kvnd-device-advanced-secure-print",
                      u"form-save", u"kvnd-priv-ui-passcode-required-msg"});
  Supported(ro, u"job-save-disposition", {u"save-info"});
  if (krRules.fContextSupported)
    Supported(ro, u"job-save-disposition/save-info", {u"save-name", u"save-context", u"save-password"});
  else
    Supported(ro, u"job-save-disposition/save-info", {u"save-name", u"save-password"});
  Supported(ro, u"installable-options-actual-col", {u"installable-hold-for-authentication-actual"});
  Supported(ro, u"form-save", {u"form-save-info"});
  Supported(ro, u"form-save/form-save-info", {u"form-save-name"});
  NumOptions(ro, u"kvnd-job-type",
             {DM::VAL_JOB_TYPE_NORMAL_PRINT, DM::VAL_JOB_TYPE_SECURE_PRINT, DM::VAL_JOB_TYPE_SAVE, DM::VAL_JOB_TYPE_PRINT_AND_SAVE,
              DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT, DM::VAL_JOB_TYPE_SAVED_PRINT, DM::VAL_JOB_TYPE_CREATE_BACKGROUND_FORM},
             DM::VAL_JOB_TYPE_NORMAL_PRINT);
  NumOptions(ro, u"job-save-disposition/save-info/save-context", {DM::VAL_SAVE_CONTEXT_PUBLIC, DM::VAL_SAVE_CONTEXT_PRIVATE},
             0);
  NumOptions(ro, u"kvnd-ui-save-location", {DM::VAL_UI_SAVE_LOCATION_PUBLIC_FOLDER}, 0);
  NumOptions(ro, u"installable-options-actual-col/installable-hold-for-authentication-actual",
             {DM::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_PIN, DM::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID}, 0);
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  if (krRules.fNameRequired) {
    roCaps.AddRequiredFeatureCapability(Path(u"job-save-disposition/save-info"), Feat(u"save-name"), true);
    roCaps.AddRequiredFeatureCapability(Path(u"form-save/form-save-info"), Feat(u"form-save-name"), true);
  }
  if (krRules.iMinimum >= 0) {
    for (const char16_t* p : {u"job-save-disposition/save-info/save-password", u"job-password"}) {
      roCaps.AddIntegerRangeCapability(Path(p), krRules.iMinimum, krRules.iMaximum);
      roCaps.AddSupportedCharactersCapability(Path(p), CXString(krRules.pszCharacters));
    }
  }
}

void SetBytes(DataModelManager& ro, const char16_t* pszPath, const char* pszText) {
  ByteBuffer o;
  for (const char* p = pszText; *p != 0; ++p) o.push_back(static_cast<BYTE>(*p));
  ro.GetBytesFeature(Path(pszPath)).SetValue(o);
}

// The dialogs opened since the record was cleared, in order.
std::vector<int> Dialogs() {
  std::vector<int> v;
  const std::u16string kstrMark = u"User launching dialog with Id = ";
  for (const auto& kr : GetDebugMessageManager().GetRecordedLines()) {
    const std::u16string kstr = ordantest::Str(kr.csLine);
    const size_t kn = kstr.find(kstrMark);
    if (kn != std::u16string::npos) v.push_back(std::stoi(std::string(kstr.begin() + static_cast<long>(kn + kstrMark.size()), kstr.end())));
  }
  return v;
}

INT_PTR PageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A sheet page: panelkit's page template as a modeless dialog.
HWND Page() {
  const HMODULE khModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&UIDecodeTextField));
  return CreateDialogParamW(reinterpret_cast<HINSTANCE>(khModule), MAKEINTRESOURCEW(101), nullptr, PageProc, 0);
}

}  // namespace datavalidatortest

using namespace datavalidatortest;

class UIDataValidatorTest : public recordedreports::RecordingTest {};

TEST_F(UIDataValidatorTest, OnlyTheApplyNotificationIsExamined) {
  HandlerModel o;
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { ValidatorFacts(r, Rules()); });
  o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_SAVED_PRINT);  // a saved print with no name: it would fail
  UIDataValidator oValidator(&ro, nullptr);
  NMHDR oOther{nullptr, 0, static_cast<UINT>(PSN_APPLY + 1)};
  _UIWindowsMessage oMessage;
  oMessage.message = WM_NOTIFY;
  oMessage.lParam = reinterpret_cast<LPARAM>(&oOther);
  EXPECT_TRUE(oValidator.validateOnApply(oMessage));
  NMHDR oApply{nullptr, 0, static_cast<UINT>(PSN_APPLY)};
  oMessage.message = WM_COMMAND;
  oMessage.lParam = reinterpret_cast<LPARAM>(&oApply);
  EXPECT_TRUE(oValidator.validateOnApply(oMessage));
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(UIDataValidatorTest, EachJobTypeChecksItsDataAndOpensItsDialogs) {
  const struct {
    const char* pszWhat;
    Rules oRules;
    std::function<void(HandlerModel&)> fnSet;
    bool fValid;
    std::vector<int> viDialogs;
    int iMessage;  // the text in the message feature, 0: none written
  } kaCases[] = {
      {"normal print",
       Rules(),
       [](HandlerModel& o) { o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_NORMAL_PRINT); },
       true,
       {},
       0},
      {"print and save",
       Rules(),
       [](HandlerModel& o) { o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_PRINT_AND_SAVE); },
       true,
       {},
       0},
      {"saved print with a required empty name: the passcode is not read",
       Rules{true, true, 4, 8},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_SAVED_PRINT);
         o.SetOptionNum(u"job-save-disposition/save-info/save-context", DM::VAL_SAVE_CONTEXT_PRIVATE);
       },
       false,
       {247, 72},
       911},
      {"saved print, private, a passcode too short",
       Rules{false, true, 4, 8},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_SAVED_PRINT);
         o.SetOptionNum(u"job-save-disposition/save-info/save-context", DM::VAL_SAVE_CONTEXT_PRIVATE);
         SetBytes(o.Model(), u"job-save-disposition/save-info/save-password", "12");
       },
       false,
       {247, 72},
       2899},
      {"saved print without save-context: valid whatever the passcode",
       Rules{false, false, 4, 8},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_SAVED_PRINT);
         SetBytes(o.Model(), u"job-save-disposition/save-info/save-password", "12");
       },
       true,
       {},
       0},
      {"saved print, private, letters not allowed: the general text",
       Rules{false, true, 4, 8, u"abc"},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_SAVED_PRINT);
         o.SetOptionNum(u"job-save-disposition/save-info/save-context", DM::VAL_SAVE_CONTEXT_PRIVATE);
         SetBytes(o.Model(), u"job-save-disposition/save-info/save-password", "abcz");
       },
       false,
       {247, 72},
       4003},
      {"save without a location, a passcode set",
       Rules{false, true, 4, 8},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_SAVE);
         SetBytes(o.Model(), u"job-save-disposition/save-info/save-password", "1234");
       },
       false,
       {247, 83},
       268},
      {"save, secure, passcode too long",
       Rules{false, true, 4, 8},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_SAVE);
         o.SetOptionNum(u"kvnd-ui-save-location", DM::VAL_UI_SAVE_LOCATION_PUBLIC_FOLDER);
         o.Model().GetBooleanFeature(Path(u"kvnd-secure-saved-job")).SetValue(true);
         SetBytes(o.Model(), u"job-save-disposition/save-info/save-password", "123456789");
       },
       false,
       {247, 83},
       2899},
      {"personal saved print, digits only: 2983",
       Rules{false, true, 4, 8},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT);
         o.SetOptionNum(u"job-save-disposition/save-info/save-context", DM::VAL_SAVE_CONTEXT_PRIVATE);
       },
       false,
       {247, 72},
       2983},
      {"no passcode rules: the empty passcode passes",
       Rules{false, true, -1},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT);
         o.SetOptionNum(u"job-save-disposition/save-info/save-context", DM::VAL_SAVE_CONTEXT_PRIVATE);
       },
       true,
       {},
       0},
      {"secure print held by user id: valid without a passcode",
       Rules{false, true, 4, 8},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_SECURE_PRINT);
         o.SetOptionNum(u"installable-options-actual-col/installable-hold-for-authentication-actual",
                        DM::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID);
       },
       true,
       {},
       0},
      {"secure print with a short passcode: the secure-print dialog alone",
       Rules{false, true, 4, 8},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_SECURE_PRINT);
         SetBytes(o.Model(), u"job-password", "1");
       },
       false,
       {66},
       0},
      {"secure print, advanced secure print on",
       Rules{false, true, 4, 8},
       [](HandlerModel& o) {
         o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_SECURE_PRINT);
         o.Model().GetBooleanFeature(Path(u"kvnd-device-advanced-secure-print")).SetValue(true);
       },
       true,
       {},
       0},
      {"background form without its required name",
       Rules(),
       [](HandlerModel& o) { o.SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_CREATE_BACKGROUND_FORM); },
       false,
       {247, 86},
       2188},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    HandlerModel o;
    const Rules koRules = k.oRules;
    DataModelManager& ro = o.Build([koRules](SourceDataIntegratorInterfaces& r) { ValidatorFacts(r, koRules); });
    k.fnSet(o);
    UIEventProcessor oEvents(nullptr, &ro, &o.Product(), nullptr);
    UIDataValidator oValidator(&ro, &oEvents);
    HWND hwndPage = Page();
    SetWindowLongPtrW(hwndPage, DWLP_MSGRESULT, PSNRET_NOERROR);
    NMHDR oApply{hwndPage, 0, static_cast<UINT>(PSN_APPLY)};
    _UIWindowsMessage oMessage;
    oMessage.hwnd = hwndPage;
    oMessage.message = WM_NOTIFY;
    oMessage.lParam = reinterpret_cast<LPARAM>(&oApply);
    recordedreports::ClearReports();
    EXPECT_EQ(oValidator.validateOnApply(oMessage), k.fValid);
    EXPECT_EQ(Dialogs(), k.viDialogs);
    EXPECT_EQ(GetWindowLongPtrW(hwndPage, DWLP_MSGRESULT), k.fValid ? PSNRET_NOERROR : PSNRET_INVALID);
    CXString csMessage;
    ro.GetStringFeature(Path(u"kvnd-priv-ui-passcode-required-msg")).GetValue(csMessage, DM::E_UNSUPPORTED_OK);
    if (k.iMessage == 0) {
      EXPECT_TRUE(csMessage.IsEmpty()) << ordantest::Narrow(csMessage);
    } else {
      // The rule texts are formats: their opening words are in the message.
      const std::u16string kstrFormat = ordantest::Str(TextResourceLoader::LoadStringW(static_cast<UINT>(k.iMessage)));
      const std::u16string kstrStart = kstrFormat.substr(0, kstrFormat.find(u'%'));
      EXPECT_FALSE(kstrStart.empty());
      EXPECT_EQ(ordantest::Str(csMessage).rfind(kstrStart, 0), 0u) << ordantest::Narrow(csMessage);
    }
    DestroyWindow(hwndPage);
  }
}

namespace datavalidatortest {

// The edit boxes of a dialog, in creation order.
std::vector<int> Edits(HWND hDlg) {
  std::vector<int> v;
  EnumChildWindows(
      hDlg,
      [](HWND h, LPARAM l) -> BOOL {
        WCHAR sz[32] = {};
        GetClassNameW(h, sz, 32);
        std::u16string str(sz);
        for (char16_t& c : str) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
        if (str == u"EDIT") reinterpret_cast<std::vector<int>*>(l)->push_back(GetDlgCtrlID(h));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&v));
  return v;
}

std::u16string Text(DataModelManager& ro, const char16_t* psz) {
  CXString cs;
  ro.GetStringFeature(Path(psz)).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return ordantest::Str(cs);
}

}  // namespace datavalidatortest

// The dialogs the checks open let the user give what was missing: the
// saved job's name and passcode (72), with the save location and the
// passcode switch for a stored job (83), the form's name (86). OK keeps the
// name typed, Cancel does not.
TEST_F(UIDataValidatorTest, TheDialogsOfTheChecksHoldTheMissingSettings) {
  const struct {
    int iDialog;
    int iJobType;
    std::vector<std::u16string> vCaptions;
    size_t cEdits;
    const char16_t* pszName;
  } kaCases[] = {
      {72, 7900, {u"Job name:", u"Passcode:", u"Confirm passcode:"}, 3u, u"job-save-disposition/save-info/save-name"},
      {83, 7895, {u"Job name:", u"Save location:", u"Secure this job with a passcode", u"Passcode:", u"Confirm passcode:"}, 3u,
       u"job-save-disposition/save-info/save-name"},
      {86, 7903, {u"Form name:"}, 1u, u"form-save/form-save-info/form-save-name"}};
  for (const auto& k : kaCases) {
    for (const bool kfOk : {true, false}) {
      SCOPED_TRACE(testing::Message() << k.iDialog << " " << kfOk);
      HandlerModel o;
      DataModelManager& ro = o.Build(
          [](SourceDataIntegratorInterfaces& r) {
            ValidatorFacts(r, Rules{});
            Supported(r, u"", {u"kvnd-priv-ui-save-passcode"});
          },
          {});
      o.SetOptionNum(u"kvnd-job-type", k.iJobType);
      o.SetOptionNum(u"job-save-disposition/save-info/save-context", DM::VAL_SAVE_CONTEXT_PRIVATE);
      DialogLauncher oLauncher(ro, o.Product());
      std::vector<std::u16string> vMissing;
      size_t cEdits = 0;
      const char* kpszDir = std::getenv("ORDAN_TEST_PNG_DIR");
      oLauncher.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
        // A private saved job without a passcode is offered one on OK: taken.
        if (oLauncher.m_cShown != 1) return true;
        for (const std::u16string& krs : k.vCaptions) {
          const int kiId = DialogLauncher::FindControl(hDlg, krs);
          if (kiId == 0 || !IsWindowVisible(GetDlgItem(hDlg, kiId))) vMissing.push_back(krs);
        }
        const std::vector<int> kv = Edits(hDlg);
        cEdits = kv.size();
        if (!kv.empty()) roRobot.Type(hDlg, kv[0], u"Quarterly");
        if (kpszDir != nullptr && kfOk)
          roRobot.SaveAsPng(hDlg, std::string(kpszDir) + "/saved_job_" + std::to_string(k.iDialog) + ".png");
        return kfOk;
      });
      EXPECT_EQ(oLauncher.Events()->getPopupLauncher()->doLaunchDialog(
                    k.iDialog, ro.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB)), nullptr, nullptr),
                kfOk);
      EXPECT_TRUE(vMissing.empty()) << ordantest::Narrow(vMissing.empty() ? std::u16string() : vMissing[0]);
      EXPECT_EQ(cEdits, k.cEdits);
      EXPECT_EQ(Text(ro, k.pszName), kfOk ? std::u16string(u"Quarterly") : std::u16string());
    }
  }
}
