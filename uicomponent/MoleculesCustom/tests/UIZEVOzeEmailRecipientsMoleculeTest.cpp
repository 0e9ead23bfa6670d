// The confirmation sheet's e-mail addresses: the character check, the
// prompt, enabling, validation and addresses added from the phone book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogRobot.h"
#include "ListOfValuesRef.h"
#include "MessageBoxPresenter.h"
#include "PaperMoleculeHost.h"
#include "StringFeatureRef.h"
#include "UIEditControl.h"
#include "UIEntryDefinitionRecords.h"
#include "UiRangeControls.h"
#include "UIZEVOzeEmailRecipientsMolecule.h"

namespace {

using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;

// Drives the e-mail recipients molecule on a paper page and checks what it shows, stores and asks.
// A page seeds the address feature and the confirmation choice, makes the molecule and then plays
// the user by sending it edit notifications. Results come back by four ways: the edit's text, the
// stored feature, the recorded beeps and the message boxes. The last two are recorded outside the
// page, so a test empties them before the step it counts.
const UIEditRecord kErtEdit{-1, 11, 255, 0, 0, 0, nullptr, 0, 0};
const UIControlRecord kaErtControls[] = {{9, 1052, &kErtEdit}};
const UIMoleculeRecord kErtMolecule{102, 0, 0, 0, 0, 0, 0, kaErtControls, 1, nullptr, 0, nullptr};

class ErtPage {
 public:
  explicit ErtPage(const char16_t* pszAddresses, bool fByEmail = true)
      : m_oHost([fByEmail](SourceDataIntegratorInterfaces& r) {
          Supported(r, u"", {u"fax-out-col", u"kvnd-priv-zevoze-email-confirmation-email-col"});
          Supported(r, u"fax-out-col", {u"confirmation-sheet-email", u"kvnd-ui-zevoze-confirmation-sheet"});
          papertest::NumOptions(
              r, u"fax-out-col/kvnd-ui-zevoze-confirmation-sheet",
              {DataModelIds::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_NEVER, DataModelIds::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_EMAIL},
              fByEmail ? DataModelIds::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_EMAIL
                       : DataModelIds::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_NEVER);
        }) {
    // Set before the molecule is made, so the molecule meets the addresses as it is created.
    m_oHost.Model().GetStringFeature(Path(u"fax-out-col/confirmation-sheet-email")).SetValue(CXString(pszAddresses));
    // The cast gives null when the host made nothing or another type. Tests therefore assert on
    // M() first, since Edit() and Command() use the pointer unchecked.
    m_p = dynamic_cast<UIZEVOzeEmailRecipientsMolecule*>(m_oHost.Make(kErtMolecule));
  }
  UIZEVOzeEmailRecipientsMolecule* M() { return m_p; }
  HWND Edit() { return m_p->getEdit()->getHwnd(); }
  // Packs the message as Windows does for a control: id in the low word, notification code in the
  // high word, edit window in lParam. It goes straight to the molecule, and the answer stays in
  // m_fLastResult.
  void Command(WORD wCode) {
    _UIWindowsMessage o;
    o.message = WM_COMMAND;
    o.wParam = MAKEWPARAM(static_cast<WORD>(m_p->getEdit()->getId()), wCode);
    o.lParam = reinterpret_cast<LPARAM>(Edit());
    m_fLastResult = m_p->handleMessage(o);
  }
  // The text as typed, its change then handed to the molecule once (the
  // page does not pass the edit's own notification on meanwhile).
  void Type(const char16_t* psz) {
    UIMessageHandler* p = papertest::PaperHostHandler();
    papertest::PaperHostHandler() = nullptr;
    SetWindowTextW(Edit(), psz);
    papertest::PaperHostHandler() = p;
    Command(EN_CHANGE);
  }
  std::u16string EditText() {
    WCHAR sz[512] = {};
    GetWindowTextW(Edit(), sz, 512);
    return sz;
  }
  std::u16string Stored() {
    CXString cs;
    m_oHost.Model().GetStringFeature(Path(u"fax-out-col/confirmation-sheet-email")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
    return cs.GetLpcwstr();
  }
  PaperHost& Host() { return m_oHost; }
  bool m_fLastResult = false;

 private:
  papertest::PaperHost m_oHost;
  UIZEVOzeEmailRecipientsMolecule* m_p = nullptr;
};

TEST(UIZEVOzeEmailRecipientsMolecule, ACharacterOutsidePrintableAsciiRestoresTheTextAndBeeps) {
  ErtPage o(u"a@b.com");
  ASSERT_NE(o.M(), nullptr);
  o.Command(EN_SETFOCUS);
  plat::TakeRecordedBeeps();
  o.Type(u"a@b.com; C@D.org");  // upper case passes and stays as typed
  EXPECT_FALSE(o.m_fLastResult);
  EXPECT_EQ(std::u16string(o.M()->getAddressText().GetLpcwstr()), u"a@b.com; C@D.org");
  const struct {
    const char16_t* psz;
  } kaRejected[] = {{u"a@b.com; C@D.org\u00e9"}, {u"a@b.com; C@D.org\t"}, {u"\u007f"}};
  for (const auto& k : kaRejected) {
    o.Type(k.psz);
    EXPECT_TRUE(o.m_fLastResult);
    // The text accepted last comes back, so the next rejected case starts from the same state.
    EXPECT_EQ(o.EditText(), u"a@b.com; C@D.org");
    const std::vector<plat::RecordedBeep> kv = plat::TakeRecordedBeeps();
    ASSERT_EQ(kv.size(), 1u);
    EXPECT_EQ(kv[0].dwFrequency, 1000u);
    EXPECT_EQ(kv[0].dwDuration, 200u);
  }
}

TEST(UIZEVOzeEmailRecipientsMolecule, ThePromptIsNeverWrittenAndEnablingFollowsTheConfirmationChoice) {
  ErtPage o(u"");
  ASSERT_NE(o.M(), nullptr);
  EXPECT_FALSE(o.M()->isTextPresent());
  // The edit shows text while isTextPresent() says there is none; the commit below must follow the
  // latter and store nothing.
  EXPECT_FALSE(o.EditText().empty());  // the prompt
  o.M()->commitData();
  EXPECT_EQ(o.Stored(), u"");
  EXPECT_TRUE(IsWindowEnabled(o.Edit()));
  o.Host().M().SetOptionNum(u"fax-out-col/kvnd-ui-zevoze-confirmation-sheet",
                            DataModelIds::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_NEVER);
  EXPECT_FALSE(IsWindowEnabled(o.Edit()));
  EXPECT_TRUE(o.M()->validateData());  // not by e-mail: anything goes
}

TEST(UIZEVOzeEmailRecipientsMolecule, ValidationAsksForEachBadAddressAndRefusesAnEmptyList) {
  std::vector<plat::MessageBoxRequest> vBoxes;
  int iAnswer = IDYES;
  // Holds iAnswer and vBoxes by reference, so a case changes the answer by assigning iAnswer, with
  // no new presenter.
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr);
    return iAnswer;
  });
  const struct {
    const char16_t* pszAddresses;
    int iAnswer;
    bool fValid;
    size_t uiBoxes;
  } kaCases[] = {
      {u";a@b.com, c@d.org;;", IDYES, true, 0},
      {u"a@b.com nobody", IDYES, true, 1},
      {u"bad1 bad2", IDYES, true, 2},
      {u"bad1 bad2", IDNO, false, 1},
      {u"   ", IDYES, false, 1},
  };
  for (const auto& k : kaCases) {
    ErtPage o(k.pszAddresses);
    ASSERT_NE(o.M(), nullptr);
    // Emptied after the page is made, so the count covers validateData() alone.
    vBoxes.clear();
    iAnswer = k.iAnswer;
    EXPECT_EQ(o.M()->validateData(), k.fValid) << std::string(k.pszAddresses, k.pszAddresses + 3);
    EXPECT_EQ(vBoxes.size(), k.uiBoxes);
  }
  plat::SetMessageBoxPresenter(fnPrevious);
}

}  // namespace
