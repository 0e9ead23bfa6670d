// The directory information of the fax preferences: the dialog shows the
// printer's directory settings read-only, and the preferences' Directory
// button opens it only while the directory answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "DialogRobot.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshProcessStatuses.h"
#include "Identity.h"
#include "IntegerFeatureRef.h"
#include "LDAPPhonebook.h"
#include "LanFaxDirectory.h"
#include "MessageBoxPresenter.h"
#include "PaperMoleculeHost.h"
#include "PeerProgram.h"
#include "StringFeatureRef.h"
#include "TestPrinter.h"
#include "TextResourceLoader.h"

namespace DM = DataModelIds;

namespace {

using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;

constexpr const char16_t* kpszDirPrinter = u"Ordan Directory Fax";
constexpr const char16_t* kpszDirPort = u"IP_10.0.0.7";

// The preferences' settings, the printer's name and its directory settings.
class DirPage {
 public:
  // The callback declares what the model supports while the host is being built. The constructor's
  // body then writes the five directory values, which needs the finished model.
  DirPage()
      : m_oHost([](SourceDataIntegratorInterfaces& r) {
          Supported(r, u"", {u"kvnd-priv-ui-zevoze-personal-phonebook", u"kvnd-priv-ui-zevoze-shared-phonebook",
                             u"kvnd-help-path", u"kvnd-printer-name", u"kvnd-priv-ui-zevoze-ldap-status",
                             u"kvnd-ldap-print-col"});
          Supported(r, u"kvnd-ldap-print-col",
                    {u"ldap-primary-host", u"ldap-primary-port", u"ldap-backup-host", u"ldap-backup-port",
                     u"ldap-search-root"});
          handlertest::NumOptions(r, u"kvnd-priv-ui-zevoze-ldap-status",
                                  {DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_DISABLED,
                                   DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED},
                                  DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_DISABLED);
          // The printer's name is an option whose values are numbers, so a free text needs a
          // number first. The feature is listed as taking user-defined values, GetOrDefineValue
          // turns the name into a number, and that number becomes both the only option and the
          // default.
          FeatureIdList oUserDefined;
          oUserDefined.AddFeature(FeatureId(DM::FEAT_KVND_PRINTER_NAME));
          r.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(
              SettingIdentifier(DataModelIds::FEAT_JOB), oUserDefined, true);
          const CXString kcsName(kpszDirPrinter);
          const int kiPrinter =
              static_cast<int>(r.GetCapabilitiesIntegrator()
                                   .GetOrDefineValue(FeatureId(DM::FEAT_KVND_PRINTER_NAME), kcsName, &kcsName)
                                   .GetValueEnum());
          handlertest::NumOptions(r, u"kvnd-printer-name", {kiPrinter}, kiPrinter);
        }) {
    // The two hosts and the two ports differ, so a dialog that swapped primary and backup would
    // show up in the comparison with kvDirShown.
    Text(u"ldap-primary-host", u"dir.corp.example");
    Number(u"ldap-primary-port", 389);
    Text(u"ldap-backup-host", u"dir2.corp.example");
    Number(u"ldap-backup-port", 3389);
    Text(u"ldap-search-root", u"dc=corp,dc=example");
  }
  DataModelManager& Model() { return m_oHost.Model(); }
  PaperHost& Host() { return m_oHost; }

 private:
  void Text(const char16_t* pszLeaf, const char16_t* pszValue) {
    Model().GetStringFeature(Path(std::u16string(u"kvnd-ldap-print-col/") + pszLeaf)).SetValue(CXString(pszValue));
  }
  void Number(const char16_t* pszLeaf, int i) {
    Model().GetIntegerFeature(Path(std::u16string(u"kvnd-ldap-print-col/") + pszLeaf)).SetValue(i);
  }
  PaperHost m_oHost;
};

// The texts of the dialog's edit boxes, each with whether the user may change it.
struct DirEdits {
  std::vector<std::u16string> vTexts;
  bool fAnyWritable = false;
};

// Walks the dialog's direct children in their window order and collects the edit boxes. The order
// of the texts counts, since the tests compare the whole list with kvDirShown. Boxes nested in a
// child window are not visited.
DirEdits ReadEdits(HWND hDlg, plat::DialogRobot& roRobot) {
  DirEdits o;
  for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    // Room for 15 characters: a longer class name is cut, but what is left cannot equal "Edit".
    WCHAR sz[16] = {};
    GetClassNameW(h, sz, 16);
    if (std::u16string(sz) != u"Edit") continue;
    o.vTexts.push_back(roRobot.ShownText(hDlg, GetDlgCtrlID(h)));
    // A box counts as writable only when it is enabled and lacks the read-only style, so either a
    // disabled or a read-only box is enough to keep the user out. One writable box sets the flag
    // for the whole dialog.
    if (IsWindowEnabled(h) && (static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & ES_READONLY) == 0) o.fAnyWritable = true;
  }
  return o;
}

const std::vector<std::u16string> kvDirShown{u"dir.corp.example", u"389", u"dir2.corp.example", u"3389",
                                             u"dc=corp,dc=example"};

TEST(UIDirectoryInformationDialog, TheDialogShowsTheDirectorySettingsReadOnlyAndCloses) {
  DirPage o;
  handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
  DirEdits oShown;
  bool fLabels = false, fClicked = false;
  // This runs while displayDialog is showing the dialog, whose windows may be gone afterwards.
  // What the checks need is therefore copied into locals here.
  oDialogs.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
    oShown = ReadEdits(hDlg, roRobot);
    fLabels = handlertest::DialogLauncher::FindControl(hDlg, u"Directory server:") != 0 &&
              handlertest::DialogLauncher::FindControl(hDlg, u"Search root:") != 0;
    fClicked = roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(
                                       hDlg, std::u16string(TextResourceLoader::LoadStringW(3705).GetLpcwstr())));
    return true;
  });
  EXPECT_TRUE(oDialogs.Events()->displayDialog(102, o.Model().GetFeatures(), o.Host().Window()));
  EXPECT_EQ(oDialogs.m_strCaption, std::u16string(TextResourceLoader::LoadStringW(3528).GetLpcwstr()));
  // Without this check, a title text that failed to load and an empty caption would count as equal
  // above.
  EXPECT_FALSE(oDialogs.m_strCaption.empty());
  EXPECT_EQ(oShown.vTexts, kvDirShown);
  EXPECT_FALSE(oShown.fAnyWritable);
  EXPECT_TRUE(fLabels);
  EXPECT_TRUE(fClicked);
}

// The printer of the directory and its port's settings, installed by an
// administrator (the storage decides afresh whether it may write), gone
// with the object; the test's own account comes back.
class DirPrinter {
 public:
  // The current identity is saved in the initializer, before Administrator replaces it; both the
  // constructor and the destructor return to it.
  DirPrinter() : m_oPrevious(plat::Identity::Process()) {
    Administrator(true);
    // One an earlier run left behind goes first.
    std::u16string strName = kpszDirPrinter;
    // Deleting a printer needs a handle opened with full access, so the defaults ask for it. When
    // no such printer exists the open fails and the block is skipped.
    PRINTER_DEFAULTSW oAll{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (HANDLE hOld = nullptr; OpenPrinterW(strName.data(), &hOld, &oAll) && hOld != nullptr) {
      DeletePrinter(hOld);
      ClosePrinter(hOld);
    }
    m_h = ordantest::AddTestPrinter(kpszDirPrinter, kpszDirPort);
    // True only if the printer was added and its settings were stored; without a printer nothing
    // is written. A constructor cannot use the ASSERT macros, so the test asks Ready instead.
    m_fStored = m_h != nullptr &&
                ordantest::StoreDirectorySettings(
                    m_h, kpszDirPrinter, kpszDirPort,
                    {{u"XLDAPPriIP", u"127.0.0.1"}, {u"XLDAPBackIP", u"127.0.0.1"}, {u"XLDAPDirRoot", u"dc=corp,dc=example"},
                     {u"XLDAPAttribLoginName", u"uid"}, {u"XLDAPAttribName", u"cn"}},
                    {{u"XLDAPPriPort", 389}, {u"XLDAPBackPort", 389}});
    plat::Identity::SetProcess(m_oPrevious);
    ordantest::ForgetLowRightsStatuses();
  }
  // The routing is undone whether or not a printer was made. Deleting needs the administrator
  // again, because the constructor has already given that identity back.
  ~DirPrinter() {
    ordantest::UnrouteDirectory();
    if (m_h != nullptr) {
      Administrator(true);
      DeletePrinter(m_h);
      ClosePrinter(m_h);
    }
    plat::Identity::SetProcess(m_oPrevious);
    ordantest::ForgetLowRightsStatuses();
  }
  // A copy would hold the same handle and delete and close the printer a second time.
  DirPrinter(const DirPrinter&) = delete;
  DirPrinter& operator=(const DirPrinter&) = delete;
  bool Ready() const { return m_fStored; }

 private:
  static void Administrator(bool f) {
    ordantest::ForgetLowRightsStatuses();
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", f));
  }
  plat::Identity m_oPrevious;
  HANDLE m_h = nullptr;
  bool m_fStored = false;
};

// The preferences dialog's Directory button: with the directory's check
// answered "reachable" and the directory answering, the information dialog
// opens; with the directory not answering, message 4466 instead.
TEST(UIDirectoryInformationDialog, ThePreferencesOpenItOnlyWhileTheDirectoryAnswers) {
  ordantest::SlapdServer oServer;
  if (!oServer.Start(false)) ORDAN_PEER_MISSING("slapd with ldap-utils");
  ASSERT_TRUE(oServer.Add(ordantest::DirectoryBase()));
  // Each round builds its own page, printer and dialogs, so the second one starts without anything
  // the first has read from the directory into them.
  for (const bool kfAnswers : {true, false}) {
    SCOPED_TRACE(kfAnswers ? "the directory answers" : "no directory");
    // The page's model first: it sets up the platform state the printer joins.
    DirPage o;
    DirPrinter oPrinter;
    ASSERT_TRUE(oPrinter.Ready());
    if (kfAnswers)
      ordantest::RouteDirectory(oServer);
    else
      for (ULONG ul : {389u, 636u, 3268u, 3269u}) plat::MapLdapPortForTesting(ul, 1);
    handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
    std::vector<std::u16string> vBoxes;
    // Message boxes are recorded and answered with OK, so none waits for a user. The lambda refers
    // to vBoxes of this round, so the previous presenter has to be back before the round ends.
    plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      vBoxes.push_back(kr.strText);
      return IDOK;
    });
    const std::u16string kstrInformation = TextResourceLoader::LoadStringW(3528).GetLpcwstr();
    DirEdits oShown;
    int cInformation = 0;
    bool fClicked = false;
    // One answer serves both dialogs and tells them apart by their caption. The information dialog
    // is counted and read; any other is taken for the preferences, where the button is pressed.
    oDialogs.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
      if (roRobot.Text(hDlg) == kstrInformation) {
        ++cInformation;
        oShown = ReadEdits(hDlg, roRobot);
        return true;
      }
      // The preferences: the directory check answers as the directory does
      // (its worker's message, delivered here), then the button.
      SendMessageW(hDlg, kfAnswers ? LDAPPhonebook::kuMessageConnected : LDAPPhonebook::kuMessageNotConnected, 0, 0);
      // SendMessageW returns only after the dialog has handled the check's result, so the click
      // meets the button in the state that result has produced.
      fClicked = roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Directory..."));
      return false;
    });
    oDialogs.Events()->displayDialog(100, o.Model().GetFeatures(), o.Host().Window());
    plat::SetMessageBoxPresenter(fnPrevious);
    // Without this, the round with no directory could pass the count of 0 just because the button
    // was never found.
    EXPECT_TRUE(fClicked);
    EXPECT_EQ(cInformation, kfAnswers ? 1 : 0);
    if (kfAnswers) {
      EXPECT_TRUE(vBoxes.empty());
      EXPECT_EQ(oShown.vTexts, kvDirShown);
    } else {
      // The size is asserted before the first element is read, and it also shows that the message
      // came once only.
      ASSERT_EQ(vBoxes.size(), 1u);
      EXPECT_EQ(vBoxes[0], std::u16string(TextResourceLoader::LoadStringW(4466).GetLpcwstr()));
    }
  }
}

}  // namespace
