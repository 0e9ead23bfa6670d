// The fax preferences: the phone book program's line, the choice of the
// personal and shared books, the directory information and the stored path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "DialogRobot.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "MessageBoxPresenter.h"
#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "PaperMoleculeHost.h"
#include "PhonebookDB.h"
#include "ZevozeBookCheck.h"
#include "PlatformFiles.h"
#include "PlatformShell.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UiFileDialogs.h"
#include "UIZEVOzeUserPreferencesMolecule.h"
#include "User.h"

namespace DM = DataModelIds;

namespace {

using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
using Up = UIZEVOzeUserPreferencesMolecule;

std::u16string UpStr(const CXString& kcs) { return std::u16string(kcs.GetLpcwstr()); }

// The arguments are program, book, title, shared flag, personal book, printer name and help path.
// Without the shared flag the personal book is passed in but does not appear in the line. Quotes
// inside a value are removed, since they would end the quoted argument early: Ordan "LAN" Fax
// becomes "Ordan LAN Fax".
TEST(UIZEVOzeUserPreferencesMolecule, TheProgramsLineQuotesEveryValueAndDropsTheirQuotes) {
  EXPECT_EQ(UpStr(Up::buildCommandLine(CXString(u"C:\\Program Files\\Ordan\\faxdesk.exe"), CXString(u"C:\\b\\mine.qbk2"),
                                       CXString(u"Phone Book"), false, CXString(u"C:\\b\\mine.qbk2"),
                                       CXString(u"Ordan \"LAN\" Fax"), CXString(u"C:\\help"))),
            u"\"C:\\Program Files\\Ordan\\faxdesk.exe\" -f \"C:\\b\\mine.qbk2\" -t \"Phone Book\" -n \"Ordan LAN Fax\" -h "
            u"\"C:\\help\"");
  // With the flag set, -^ "shared" and -p with the personal book come between the title and the
  // printer name. An empty help path still yields -h "", so the switch keeps its value.
  EXPECT_EQ(UpStr(Up::buildCommandLine(CXString(u"C:\\o\\faxdesk.exe"), CXString(u"\\\\s\\shared.qbk2"), CXString(u"T"),
                                       true, CXString(u"C:\\b\\mine.qbk2"), CXString(u"P"), CXString(u""))),
            u"\"C:\\o\\faxdesk.exe\" -f \"\\\\s\\shared.qbk2\" -t \"T\" -^ \"shared\" -p \"C:\\b\\mine.qbk2\" -n \"P\" -h \"\"");
}

TEST(UIZEVOzeUserPreferencesMolecule, WithoutTheDriversFilesTheProgramIsTakenFromTheInstallFolder) {
  const std::u16string ks = UpStr(Up::programPath(CXString(u"No Such Printer")));
  // The tail is 12 characters long. Asserting a longer path first keeps size() - 12 from wrapping
  // below zero and also shows that some folder stands before the program's name.
  ASSERT_GT(ks.size(), std::u16string(u"\\faxdesk.exe").size());
  EXPECT_EQ(ks.substr(ks.size() - 12), u"\\faxdesk.exe");
  // The path must not begin with a backslash, as it would if the install folder came back empty
  // and only the file name were appended.
  EXPECT_NE(ks.find(u'\\'), 0u);
}

// No controls at all: the tests reach this molecule through data model events and window messages.
const UIMoleculeRecord kUptMolecule{61, 0, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};

class UptPage {
 public:
  // With a printer name (which the spooler does not know) or without one.
  // fNameFeature false: the model has no printer name at all (the phone
  // book library is then the one beside the program).
  explicit UptPage(bool fPrinter = true, bool fNameFeature = true)
      : m_oHost([fPrinter, fNameFeature](SourceDataIntegratorInterfaces& r) {
          Supported(r, u"", {u"kvnd-priv-ui-zevoze-personal-phonebook", u"kvnd-priv-ui-zevoze-shared-phonebook",
                             u"kvnd-help-path"});
          if (fNameFeature) Supported(r, u"", {u"kvnd-printer-name"});
          // Without a printer the name feature may still be declared, but it gets no value. The
          // two flags thus give three situations: a named printer, a feature without a name, and
          // no feature.
          if (!fPrinter) return;
          // The printer's name is free text, so the feature is first registered as one that
          // accepts user defined values. The name is then turned into an enum value, which becomes
          // the single option of kvnd-printer-name.
          FeatureIdList oUserDefined;
          oUserDefined.AddFeature(FeatureId(DM::FEAT_KVND_PRINTER_NAME));
          r.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(
              SettingIdentifier(DataModelIds::FEAT_JOB), oUserDefined, true);
          // The test of the stored path builds its registry key from this same name, so the two
          // have to change together.
          const CXString kcsName(u"Ordan LAN Fax");
          const int kiPrinter =
              static_cast<int>(r.GetCapabilitiesIntegrator()
                                   .GetOrDefineValue(FeatureId(DM::FEAT_KVND_PRINTER_NAME), kcsName, &kcsName)
                                   .GetValueEnum());
          handlertest::NumOptions(r, u"kvnd-printer-name", {kiPrinter}, kiPrinter);
        }) {
    // The tests create their phone books in this folder, so it has to exist before they start. The
    // result is not looked at.
    OperatingSystem::CreateDirectoryW(User(CXString(u"PrinterDriver")).GetPersonalFolder());
  }
  Up* Make() { return dynamic_cast<Up*>(m_oHost.Make(kUptMolecule)); }
  DataModelManager& Model() { return m_oHost.Model(); }
  // A setting without a value reads as the empty string, which is how the tests recognise that no
  // book was stored.
  std::u16string Setting(const char16_t* psz) {
    CXString cs;
    Model().GetStringFeature(Path(psz)).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
    return UpStr(cs);
  }
  PaperHost& Host() { return m_oHost; }

 private:
  PaperHost m_oHost;
};

TEST(UIZEVOzeUserPreferencesMolecule, TheDirectoryInformationNeedsAReachableDirectory) {
  UptPage o;
  Up* p = o.Make();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->isDirectoryReachable());
  std::vector<std::u16string> vTexts;
  // Collects the texts instead of showing boxes, and answers each with OK. The lambda refers to
  // locals of the test, so the previous presenter is put back before they go, and before the first
  // ASSERT that could leave the test early.
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vTexts.push_back(kr.strText);
    return IDOK;
  });
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21106), nullptr);
  plat::SetMessageBoxPresenter(fnPrevious);
  ASSERT_EQ(vTexts.size(), 1u);
  EXPECT_EQ(vTexts[0], UpStr(TextResourceLoader::LoadStringW(4466)));
  // The check's answer switches the state.
  _UIWindowsMessage oMessage{};
  // The answers are handed straight to handleMessage(), so no directory server is needed. Sending
  // both in turn shows that the state can also go back to unreachable.
  oMessage.message = LDAPPhonebook::kuMessageConnected;
  p->handleMessage(oMessage);
  EXPECT_TRUE(p->isDirectoryReachable());
  oMessage.message = LDAPPhonebook::kuMessageNotConnected;
  p->handleMessage(oMessage);
  EXPECT_FALSE(p->isDirectoryReachable());
}

TEST(UIZEVOzeUserPreferencesMolecule, ThePersonalBookRefusesAReadOnlyFileTheSharedOneTakesIt) {
  UptPage o(false);
  const CXString kcsFolder = User(CXString(u"PrinterDriver")).GetPersonalFolder();
  const CXString kcsBook = kcsFolder + CXString(u"\\locked.qbk2");
  {
    // The book is created and closed inside this block, before the file is made read-only;
    // creating it needs write access.
    PhonebookDB oBook;
    oBook.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(oBook.CreatePhonebook(kcsBook, true));
    oBook.ClosePhonebook();
  }
  ASSERT_TRUE(SetFileAttributesW(kcsBook.GetLpcwstr(), FILE_ATTRIBUTE_READONLY));
  Up* p = o.Make();
  ASSERT_NE(p, nullptr);
  plat::DialogRobot oRobot;
  int cShown = 0;
  oRobot.OnDialogShown([&](HWND hDlg, UINT) {
    // The first dialog gets the locked book, and any later one is cancelled. Since a refusal
    // brings the dialog back, naming the same file each time would go round without end.
    if (++cShown == 1) {
      oRobot.Type(hDlg, IDC_FILEDLG_NAME, UpStr(kcsBook));
      oRobot.Click(hDlg, IDOK);
    } else {
      oRobot.Click(hDlg, IDCANCEL);
    }
  });
  std::vector<std::u16string> vTexts, vCaptions;
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vTexts.push_back(kr.strText);
    vCaptions.push_back(kr.strCaption);
    return IDOK;
  });
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21098), nullptr);
  EXPECT_EQ(cShown, 2);  // refused, shown again, cancelled
  ASSERT_EQ(vTexts.size(), 1u);
  // Text 2140 with the file's name (after the last backslash), caption 2198.
  EXPECT_EQ(vTexts[0], std::u16string(CXString::FormatString(TextResourceLoader::LoadStringW(2140).GetLpcwstr(),
                                                             u"locked.qbk2").GetLpcwstr()));
  EXPECT_EQ(vCaptions[0], std::u16string(TextResourceLoader::LoadStringW(2198).GetLpcwstr()));
  // The refused path must not have reached the model, although the user confirmed it in the
  // dialog.
  EXPECT_EQ(o.Setting(u"kvnd-priv-ui-zevoze-personal-phonebook"), u"");
  // The shared book asks no read-only question.
  cShown = 0;
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21100), nullptr);
  plat::SetMessageBoxPresenter(fnPrevious);
  EXPECT_GE(cShown, 1);
  // Starts at 1 because entry 0 is the refusal of the personal book; only messages added by the
  // shared choice are examined.
  for (size_t i = 1; i < vTexts.size(); ++i) EXPECT_EQ(vTexts[i].find(u"read-only"), std::u16string::npos);
  // The file lies in the user's folder and outlives the test. Left read-only, it could not be
  // replaced or deleted by a later run.
  SetFileAttributesW(kcsBook.GetLpcwstr(), 0);
}

TEST(UIZEVOzeUserPreferencesMolecule, OkStoresThePersonalBookForTheUserAndAnEmptyBookStartsNothing) {
  UptPage o;
  Up* p = o.Make();
  ASSERT_NE(p, nullptr);
  // No personal book is set yet, so this event has nothing to open, and the command line stays
  // empty.
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21099), nullptr);
  EXPECT_TRUE(p->getLastCommandLine().IsEmpty());
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString(u"C:\\b\\mine.qbk2"));
  // The path set in the model is stored when this event arrives. It is checked twice, in the
  // molecule and in the user's registry data.
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21154), nullptr);
  EXPECT_EQ(UpStr(p->getPersonalPath()), u"C:\\b\\mine.qbk2");
  // The key is made of the converted printer name, a backslash and the preferences key. The value
  // is read back through User and not through the molecule, and the default is empty, so a missing
  // entry fails the comparison.
  const CXString kcsKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(u"Ordan LAN Fax"), nullptr) + CXString(u"\\") +
                          OrdanUtilities::GetZevOzePreferencesKey();
  EXPECT_EQ(UpStr(User(CXString(u"PrinterDriver"))
                      .GetUserDataStringFromRegistry(kcsKey, CXString(u"XFaxPersonalPhonebook2"), CXString(), false)),
            u"C:\\b\\mine.qbk2");
}

// Choosing a book: a personal book of the current format is taken as it
// is; the shared one may be read-only; a book of an older format is offered
// for conversion (dialog 107): declined, the file dialog comes back and
// nothing changes; confirmed, the converted book is taken.
TEST(UIZEVOzeUserPreferencesMolecule, ABookIsTakenAsItIsOrConvertedWhenTheUserAgrees) {
  UptPage o(false, false);
  const CXString kcsFolder = User(CXString(u"PrinterDriver")).GetPersonalFolder();
  const CXString kcsCurrent = kcsFolder + CXString(u"\\mine.qbk2"), kcsLocked = kcsFolder + CXString(u"\\shared.qbk2"),
                 kcsOld = kcsFolder + CXString(u"\\old.pb");
  {
    // The second argument decides the format: true creates the current one, false the older one
    // that has to be converted.
    PhonebookDB oBook;
    oBook.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(oBook.CreatePhonebook(kcsCurrent, true));
    ASSERT_TRUE(oBook.CreatePhonebook(kcsLocked, true));
    ASSERT_TRUE(oBook.CreatePhonebook(kcsOld, false));
    // Goes into old.pb, the book created last, so that the conversion has an entry to carry over.
    EXPECT_TRUE(oBook.AddEntry(u"Ann Smith", u"+49 1", u"", u"", u"", u"", false));
    oBook.ClosePhonebook();
  }
  ASSERT_TRUE(SetFileAttributesW(kcsLocked.GetLpcwstr(), FILE_ATTRIBUTE_READONLY));
  // The molecule is built by hand here and not through Make(), because its event processor has to
  // be the launcher's for the conversion dialog to open. The launcher and koData are declared
  // before the molecule and so are destroyed after it. The test still sends its events through the
  // host.
  handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
  const UIMoleculeData koData(&kUptMolecule);
  _UIMoleculeInitStruct oInit = o.Host().Init(koData);
  oInit.pEventProcessor = oDialogs.Events();
  Up oMolecule(oInit);
  oMolecule.initialize(o.Host().Window(), nullptr, nullptr, nullptr);
  oMolecule.activate();
  // The file dialogs are given the files in turn (then cancelled); the
  // conversion dialog is answered as asked.
  std::vector<CXString> vFiles;
  // The robot's lambda refers to this flag and to vFiles, so each step below sets its answers just
  // before it sends the event.
  bool fConvert = false;
  std::vector<std::u16string> vCaptions;
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hDlg, UINT) {
    vCaptions.push_back(oRobot.Text(hDlg));
    // The conversion dialog is recognised by its caption; every other dialog is treated as a file
    // dialog. Returning here keeps the conversion from using up an entry of vFiles.
    if (vCaptions.back() == std::u16string(TextResourceLoader::LoadStringW(3808).GetLpcwstr())) {
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(fConvert ? IDOK : IDCANCEL, BN_CLICKED), 0);
      return;
    }
    // An empty list means cancel, which ends the round when the file dialog comes back after a
    // declined conversion.
    if (vFiles.empty()) {
      oRobot.Click(hDlg, IDCANCEL);
      return;
    }
    oRobot.Type(hDlg, IDC_FILEDLG_NAME, UpStr(vFiles.front()));
    // Removed before OK is clicked, so a dialog that opens as a result of the click already finds
    // the next entry, or none.
    vFiles.erase(vFiles.begin());
    oRobot.Click(hDlg, IDOK);
  });
  std::vector<std::u16string> vTexts;
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vTexts.push_back(kr.strText);
    return IDOK;
  });
  const std::u16string kstrConvert(TextResourceLoader::LoadStringW(3808).GetLpcwstr());
  const auto fnShown = [&](const std::u16string& krs) { return std::count(vCaptions.begin(), vCaptions.end(), krs); };
  vFiles = {kcsCurrent};
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21098), nullptr);
  EXPECT_EQ(o.Setting(u"kvnd-priv-ui-zevoze-personal-phonebook"), UpStr(kcsCurrent));
  // A single dialog: a book of the current format leads neither to the conversion question nor to
  // a second file dialog.
  EXPECT_EQ(vCaptions.size(), 1u);
  vCaptions.clear();
  vFiles = {kcsLocked};
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21100), nullptr);
  EXPECT_EQ(o.Setting(u"kvnd-priv-ui-zevoze-shared-phonebook"), UpStr(kcsLocked));
  vCaptions.clear();
  // Declined: shown again, cancelled, nothing changed.
  vFiles = {kcsOld};
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21098), nullptr);
  EXPECT_EQ(fnShown(kstrConvert), 1);
  // The first file dialog takes old.pb, the conversion dialog is cancelled, and the second file
  // dialog finds vFiles empty and is cancelled too.
  EXPECT_EQ(vCaptions.size(), 3u);  // file, conversion, file
  EXPECT_EQ(o.Setting(u"kvnd-priv-ui-zevoze-personal-phonebook"), UpStr(kcsCurrent));
  vCaptions.clear();
  // Confirmed: the converted book beside the old one, with its entry.
  fConvert = true;
  vFiles = {kcsOld};
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21098), nullptr);
  plat::SetMessageBoxPresenter(fnPrevious);
  EXPECT_EQ(fnShown(kstrConvert), 1);
  // The converted book keeps the folder and the name and changes the extension: old.pb becomes
  // old.qbk2. The setting must name this new file, not the one that was chosen.
  const CXString kcsConverted = kcsFolder + CXString(u"\\old.qbk2");
  EXPECT_EQ(o.Setting(u"kvnd-priv-ui-zevoze-personal-phonebook"), UpStr(kcsConverted));
  zevozebooktest::ExpectConvertedBook(kcsConverted, false);
  // Matches the activate() above, while the host, the launcher and the init data still exist.
  oMolecule.deactivate();
  SetFileAttributesW(kcsLocked.GetLpcwstr(), 0);
}

// The fax preferences dialog of the definition tables: the two books' paths
// with their buttons; its directory button reaches the molecule, which says
// that the directory cannot be reached.
TEST(UIZEVOzeUserPreferencesMolecule, ThePreferencesDialogShowsTheBooksAndServesItsButtons) {
  UptPage o(false, false);
  // Both paths are set before the dialog opens, since the edit fields are read as soon as it is
  // shown.
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString(u"C:\\b\\mine.qbk2"));
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-shared-phonebook")).SetValue(CXString(u"\\\\srv\\books\\all.qbk2"));
  handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
  std::vector<std::u16string> vTexts;
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vTexts.push_back(kr.strText);
    return IDOK;
  });
  std::vector<std::u16string> vShown;
  int cButtons = 0;
  oDialogs.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        // Walks the dialog's direct children in their window order, so vShown also fixes the order
        // of the fields: the personal book first, then the shared one.
        for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
          WCHAR sz[64] = {};
          GetClassNameW(h, sz, 64);
          if (std::u16string(sz) == u"Edit") vShown.push_back(roRobot.ShownText(hDlg, GetDlgCtrlID(h)));
        }
        // FindControl() looks a button up by its text and gives 0 if there is none, so cButtons
        // reaches 5 only when each of these captions is present.
        for (const char16_t* kpsz : {u"Browse...", u"Open...", u"Browse Shared...", u"Open Shared...", u"Other Phone Book..."})
          if (handlertest::DialogLauncher::FindControl(hDlg, kpsz) != 0) ++cButtons;
        // Clicked while the dialog is open, so the request has to travel from the button to the
        // molecule inside it. The resulting message goes to the presenter above and does not wait
        // for a user.
        EXPECT_TRUE(roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Directory...")));
      },
      false);
  // Returns once the dialog has been answered, so the texts, fields and buttons gathered in the
  // callback can be checked right below.
  oDialogs.Events()->displayDialog(100, o.Model().GetFeatures(), o.Host().Window());
  plat::SetMessageBoxPresenter(fnPrevious);
  EXPECT_EQ(oDialogs.m_strCaption, std::u16string(TextResourceLoader::LoadStringW(1).GetLpcwstr()));
  EXPECT_EQ(vShown, (std::vector<std::u16string>{u"C:\\b\\mine.qbk2", u"\\\\srv\\books\\all.qbk2"}));
  EXPECT_EQ(cButtons, 5);
  ASSERT_EQ(vTexts.size(), 1u);
  EXPECT_EQ(vTexts[0], std::u16string(TextResourceLoader::LoadStringW(4466).GetLpcwstr()));
}

}  // namespace
