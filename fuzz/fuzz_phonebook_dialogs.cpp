// The phone book's entry and group dialogs typed into by the window
// system's robot, over a fresh book in the root's temporary folder. The
// first byte picks the dialog (a new person or a new group) and how the
// warnings are answered; the rest are steps, each a byte and its text
// (typing or pasting into a field, leaving it, selecting its text, OK,
// Cancel, Escape). Whatever is typed:
//  - a field never holds more than its limit, nor a typed character its
//    kind refuses, nor after it is left a pasted one;
//  - the entry's OK is enabled exactly when the name and the fax number are
//    given (neither blank nor the placeholder);
//  - a dialog closed with OK has added exactly what its fields held (a
//    person of that name and fax number, or a group of that name, never
//    the placeholder's; pressing OK leaves the field being typed into,
//    which drops what its kind refuses), one closed otherwise has added
//    nothing, and the book opens again.
#include <cstdint>
#include <filesystem>
#include <string>

#include "CPhonebook.h"
#include "CXString.h"
#include "DialogRobot.h"
#include "FuzzSupport.h"
#include "MessageBoxPresenter.h"
#include "PhoneBookDlg.h"
#include "PhonebookDB.h"
#include "PhonebookEntryDlg.h"
#include "PhonebookGroupDlg.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "TextResourceLoader.h"
#include "OrdanUtilities.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiModeless.h"
#include "UiWindows.h"

namespace {

constexpr UINT kuEntryDialog = 186, kuGroupDialog = 190, kuMessageDialog = 243;
// The entry's fields: name, fax, organization, phone, e-mail, mailbox.
constexpr int kaiEntryFields[] = {1226, 1227, 1228, 1229, 1230, 1231};
constexpr int kaiEntryLimits[] = {31, 46, 59, 46, 59, 3};
constexpr int kidGroupName = 1259, kcchGroupName = 29;

constexpr char16_t kachUnits[] = {u'0', u'1', u'5', u'9', u'+', u'(', u')', u' ', u'-', u'a', u'Z', u'@', u'.',
                                  u'|', u'[', u']', u'#', u'*', u',', 0x00E9, 0x20AC, 0xD83D, 0xDE00, u'\t'};

std::u16string TextOf(fuzzsupport::Input& rIn) {
  std::u16string str;
  for (size_t n = rIn.Byte() % 72; n > 0; --n) str.push_back(kachUnits[rIn.Byte() % std::size(kachUnits)]);
  return str;
}

std::u16string U(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr()); }

struct Setting {
  CXString csBook;
  std::u16string strPlaceholder, strFaxChars, strMailboxChars;
  int iAnswer = IDYES;
};
Setting* g_poSetting = nullptr;

// Whether the field's kind takes the character.
bool Takes(int iField, char16_t c, const Setting& kr) {
  switch (iField) {
    case 0:
      return c != u'|' && c != u'[' && c != u']';
    case 1:
      return c < 256 && kr.strFaxChars.find(c) != std::u16string::npos;
    case 3:
      return c < 256 && c != u'|' && kr.strFaxChars.find(c) != std::u16string::npos;
    case 5:
      return c < 256 && kr.strMailboxChars.find(c) != std::u16string::npos;
    default:
      return c != u'|';
  }
}

// A field's text as the field keeps it once it is left (OK takes the focus).
std::u16string Kept(int iField, const std::u16string& krstr, const Setting& kr) {
  std::u16string str;
  for (char16_t c : krstr)
    if (Takes(iField, c, kr)) str.push_back(c);
  return str;
}

// A text without the high surrogates at its end, which the book drops as
// halves of a character a cut parted.
std::u16string Whole(std::u16string str) {
  while (!str.empty() && str.back() >= 0xD800 && str.back() <= 0xDBFF) str.pop_back();
  return str;
}

// The characters of a set text as the fields read it: "\" quotes the next,
// "a-z" is a range.
std::u16string Expanded(const std::u16string& krstrSet) {
  std::u16string str;
  for (size_t i = 0; i < krstrSet.size(); ++i) {
    char16_t c = krstrSet[i];
    if (c == u'\\' && i + 1 < krstrSet.size()) {
      str.push_back(krstrSet[++i]);
    } else if (i + 2 < krstrSet.size() && krstrSet[i + 1] == u'-') {
      for (char16_t d = c; d <= krstrSet[i + 2] && d < 256; ++d) str.push_back(d);
      i += 2;
    } else {
      str.push_back(c);
    }
  }
  return str;
}

FaxRecipientList Entries(const CXString& krcsBook) {
  PhonebookDB o;
  o.SetLibraryFolder(OrdanUtilities::getModulePath(nullptr));
  o.Initialize(nullptr, CXString(), false);
  FaxRecipientList v;
  CHECK(o.OpenPhonebook(krcsBook, true));
  o.SetPhonebookFilter(CXString());
  o.LoadPhonebook(v, true);
  o.ClosePhonebook();
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("phonebook-dialogs", false);
  CHECK(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  Faxdesk().hInstance = GetModuleHandleW(nullptr);
  // The common controls the dialogs hold, as the program's start sets them up.
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  plat::EnsureListViewClass();
  g_poSetting = new Setting;
  g_poSetting->csBook = CXString(plat::ToWindowsPath(fuzzsupport::RootTempFolder() + "/fuzz.qbk2").c_str());
  g_poSetting->strPlaceholder = U(TextResourceLoader::LoadStringW(1785));
  {
    CPhonebook oBook(nullptr);
    g_poSetting->strFaxChars = Expanded(U(oBook.GetAllowedFaxChars()));
    g_poSetting->strMailboxChars = Expanded(U(oBook.GetAllowedMailboxChars()));
  }
  plat::SetMessageBoxPresenter([](const plat::MessageBoxRequest& kro) {
    return (kro.uType & 0xF) == MB_YESNO ? g_poSetting->iAnswer : IDOK;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 2048) return 0;
  Setting& rSetting = *g_poSetting;
  fuzzsupport::Input in{data, size};
  const uint8_t kbKind = in.Byte();
  const bool kfGroup = (kbKind & 1) != 0;
  rSetting.iAnswer = (kbKind & 2) != 0 ? IDNO : IDYES;
  const fuzzsupport::Input kSteps = in;
  {
    PhonebookDB o;
    o.SetLibraryFolder(OrdanUtilities::getModulePath(nullptr));
    o.Initialize(nullptr, CXString(), false);
    CHECK(o.CreatePhonebook(rSetting.csBook, true));
    o.ClosePhonebook();
  }
  CPhonebook oBook(nullptr);
  CHECK(oBook.Database().OpenPhonebook(rSetting.csBook, false));

  std::u16string astrAtOk[6];
  const int* const kpaiFields = kfGroup ? &kidGroupName : kaiEntryFields;
  const int kcFields = kfGroup ? 1 : 6;
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hDlg, UINT uId) {
    if (uId == kuMessageDialog) {
      oRobot.Click(hDlg, 2);
      return;
    }
    if (uId != kuEntryDialog && uId != kuGroupDialog) return;
    fuzzsupport::Input steps = kSteps;
    bool afPasted[6] = {};
    while (!steps.Empty() && IsWindow(hDlg) && IsWindowVisible(hDlg)) {
      const uint8_t kbStep = steps.Byte();
      const int kiField = (kbStep >> 3) % kcFields;
      const int kid = kpaiFields[kiField];
      switch (kbStep & 7) {
        case 0:
          oRobot.Type(hDlg, kid, TextOf(steps));
          break;
        case 1:
          oRobot.Paste(hDlg, kid, TextOf(steps));
          afPasted[kiField] = true;
          break;
        case 2:
          plat::LeaveField(GetDlgItem(hDlg, kid));
          afPasted[kiField] = false;
          break;
        case 3:
          oRobot.SetSelection(hDlg, kid, 0, -1);
          break;
        case 4:
        case 5:
          for (int i = 0; i < kcFields; ++i) astrAtOk[i] = oRobot.Text(hDlg, kpaiFields[i]);
          oRobot.Click(hDlg, IDOK);
          break;
        case 6:
          oRobot.Click(hDlg, IDCANCEL);
          break;
        default:
          oRobot.PressKey(hDlg, VK_ESCAPE);
          break;
      }
      if (!IsWindow(hDlg) || !IsWindowVisible(hDlg)) break;
      for (int i = 0; i < kcFields; ++i) {
        const std::u16string kstr = oRobot.Text(hDlg, kpaiFields[i]);
        if (kstr == rSetting.strPlaceholder) continue;
        CHECK(int(kstr.size()) <= (kfGroup ? kcchGroupName : kaiEntryLimits[i]));
        if (afPasted[i]) continue;
        // A group's name takes what a person's name takes.
        for (char16_t c : kstr) CHECK(Takes(i, c, rSetting));
      }
      if (kfGroup) continue;
      const std::u16string kstrName = oRobot.Text(hDlg, kaiEntryFields[0]), kstrFax = oRobot.Text(hDlg, kaiEntryFields[1]);
      const auto kfnGiven = [&](const std::u16string& krstr) {
        return !CXString(krstr.c_str()).IsBlank() && CXString(krstr.c_str()).CompareNoCase(rSetting.strPlaceholder.c_str()) != 0;
      };
      CHECK(oRobot.IsEnabled(hDlg, IDOK) == (kfnGiven(kstrName) && kfnGiven(kstrFax) && kstrFax != u"()"));
    }
    if (IsWindow(hDlg) && IsWindowVisible(hDlg)) oRobot.Click(hDlg, IDCANCEL);
  });

  INT_PTR iResult = 0;
  if (kfGroup) {
    CPhonebookGroupDlg oGroup(0);
    if (oGroup.Initialize(&oBook, true))
      iResult = DialogBoxParamW(Faxdesk().hInstance, MAKEINTRESOURCEW(kuGroupDialog), nullptr,
                                &CPhonebookGroupDlg::DialogProc, reinterpret_cast<LPARAM>(&oGroup));
  } else {
    CPhonebookEntryDlg oEntry;
    oEntry.m_fNewEntry = true;
    oEntry.m_pPhonebook = &oBook;
    iResult = DialogBoxParamW(Faxdesk().hInstance, MAKEINTRESOURCEW(kuEntryDialog), nullptr,
                              &CPhonebookEntryDlg::DialogProc, reinterpret_cast<LPARAM>(&oEntry));
  }
  oBook.Close();
  const FaxRecipientList kvEntries = Entries(rSetting.csBook);
  if (iResult != IDOK) {
    CHECK(kvEntries.empty());
    return 0;
  }
  CHECK(kvEntries.size() == 1);
  const FAX_RECIPIENT& kr = *kvEntries.front();
  if (kfGroup) {
    CHECK(astrAtOk[0] != rSetting.strPlaceholder);
    // The book lists a group as "[name]".
    const std::u16string kstrListed(kr.szName);
    CHECK(kstrListed.size() >= 2 && kstrListed.front() == u'[' && kstrListed.back() == u']');
    CHECK(Whole(kstrListed.substr(1, kstrListed.size() - 2)) == Whole(Kept(0, astrAtOk[0], rSetting)));
    return 0;
  }
  CHECK(Whole(kr.szName) == Whole(Kept(0, astrAtOk[0], rSetting)));
  CHECK(std::u16string(kr.szFaxNumber) == Kept(1, astrAtOk[1], rSetting));
  return 0;
}
