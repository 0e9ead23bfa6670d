// The advanced network search dialog driven by the dialog robot; printers
// are snmpd agents reached through devlink's address seam.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "../../../testsupport/PeerProgram.h"
#include "../../../testsupport/ShellOpenCheck.h"
#include "../../../testsupport/SnmpdPeer.h"
#include "AdvancedSearchDialog.h"
#include "DevlinkPeers.h"
#include "DialogRobot.h"
#include "RegistryKey.h"
#include "SubnetList.h"
#include "UIServices.h"
#include "UiShell.h"
#include "UiWindows.h"

namespace {

std::vector<std::u16string> SearchTexts(const std::vector<CXString>& krv) {
  std::vector<std::u16string> v;
  for (const CXString& krcs : krv) v.emplace_back(krcs.GetLpcwstr());
  return v;
}

// Gives each test an empty search list in a fresh registry root. Store and Stored go through
// SubnetList, the format the dialog itself uses, and Run shows the dialog with a robot acting as
// the user. A result of 1 means the search was accepted and 2 that the dialog was cancelled.
class AdvancedSearchDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("advsearch", u"tester", false));
    // The key is created inside the root entered above, so Enter has to come first.
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    LONG lStatus = 0;
    m_apoKey = RegistryKey::CreateRegistryKey(oRoot, CXString(u"Discovery\\SearchData"), KEY_ALL_ACCESS, lStatus, false);
    ASSERT_NE(nullptr, m_apoKey);
  }
  void TearDown() override {
    // The key is closed before the root it lives in is left. The address mappings are static state
    // and would otherwise reach the next test.
    m_apoKey.reset();
    DevlinkPeers::ClearMappings();
    m_oRoot.Leave();
  }
  void Store(const std::vector<CXString>& krv) { m_apoKey->SetBytesValue(CXString(u"SearchData"), SubnetList::FormatEntries(krv)); }
  // A value that was never written reads as an empty buffer and so as an empty list.
  std::vector<std::u16string> Stored() {
    return SearchTexts(SubnetList::ParseEntries(m_apoKey->GetBytesValue(CXString(u"SearchData"), ByteBuffer())));
  }
  // Runs the dialog; the robot acts once it is shown.
  INT_PTR Run(AdvancedSearchDialog& ro, const std::function<void(plat::DialogRobot&, HWND)>& krfnAct) {
    plat::DialogRobot oRobot;
    oRobot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
      // The robot hears of every dialog shown, but the action applies only to the main template,
      // not to the variant with help.
      if (uTemplate == AdvancedSearchDialog::kiTemplateId) krfnAct(oRobot, hDlg);
    });
    return ro.LaunchDialog(nullptr, nullptr, nullptr);
  }
  // Covers the tests that need no help path; those that pass one build the dialog themselves.
  AdvancedSearchDialog Dialog(bool fReadOnly = false, const CXString& krcsCriteria = CXString()) {
    return AdvancedSearchDialog(&m_oServices, *m_apoKey, krcsCriteria, CXString(), m_csCommunity,
                                CXString(u"By a printer"), false, fReadOnly);
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::unique_ptr<RegistryKey> m_apoKey;
  UIServices m_oServices;
  CXString m_csCommunity = CXString(u"public");
};

void TypeSubnet(plat::DialogRobot& roRobot, HWND hDlg, const char16_t* pszGateway, const char16_t* pszMask) {
  roRobot.Type(hDlg, AdvancedSearchDialog::kiGatewayEdit, pszGateway);
  roRobot.Type(hDlg, AdvancedSearchDialog::kiMaskEdit, pszMask);
}

TEST_F(AdvancedSearchDialogTest, OneSearchTwiceIsOneEntryInFrontInTheStoredForm) {
  // An older entry is there first, so the test can see that a new search goes in front of it.
  Store({CXString(u"10.9.9.1 / 255.0.0.0")});
  // The second round enters the same search again; it must not add a second copy.
  for (int i = 0; i < 2; ++i) {
    AdvancedSearchDialog o(&m_oServices, *m_apoKey, CXString(), CXString(), m_csCommunity, CXString(u"By a printer"),
                           false, false);
    // Both flags start with the value that would fail, so an action that never ran cannot pass
    // unnoticed.
    bool fOkEnabledBefore = true, fOkEnabledAfter = false;
    EXPECT_EQ(1, Run(o, [&](plat::DialogRobot& roRobot, HWND hDlg) {
                fOkEnabledBefore = roRobot.IsEnabled(hDlg, IDOK);
                TypeSubnet(roRobot, hDlg, u"10.1.2.1", u"255.255.255.0");
                fOkEnabledAfter = roRobot.IsEnabled(hDlg, IDOK);
                roRobot.Click(hDlg, IDOK);
              }));
    EXPECT_FALSE(fOkEnabledBefore);
    EXPECT_TRUE(fOkEnabledAfter);
    EXPECT_EQ(u"10.1.2.1", std::u16string(o.GetGatewayString().GetLpcwstr()));
    EXPECT_EQ(u"255.255.255.0", std::u16string(o.GetSubnetMaskString().GetLpcwstr()));
  }
  EXPECT_EQ((std::vector<std::u16string>{u"10.1.2.1 / 255.255.255.0", u"10.9.9.1 / 255.0.0.0"}), Stored());
  // The exact bytes: count 2, then each entry's byte length and its units.
  std::string strExpected("\x02\x00\x00\x00\x30\x00", 6);
  // Each character becomes two bytes, low byte first. The text has 24 characters, which gives the
  // length 48, or 0x30, written above; no terminating zero is stored.
  for (char c : std::string("10.1.2.1 / 255.255.255.0")) strExpected += std::string{c, '\0'};
  // The second entry has 20 characters, so 40 bytes or 0x28. The explicit size of 2 is needed
  // because the literal contains a zero byte that would otherwise end it.
  strExpected += std::string("\x28\x00", 2);
  for (char c : std::string("10.9.9.1 / 255.0.0.0")) strExpected += std::string{c, '\0'};
  const ByteBuffer kbuf = m_apoKey->GetBytesValue(CXString(u"SearchData"), ByteBuffer());
  EXPECT_EQ(strExpected, std::string(kbuf.begin(), kbuf.end()));
}

TEST_F(AdvancedSearchDialogTest, APrinterThatReportsNoMaskGivesAClassCNetwork) {
  // The answers come from a real snmpd program, so the test depends on it being installed.
  if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
  ordantest::SnmpdPeer oAgent;
  // The agent is given a single object, its object id, so a query for the subnet mask finds
  // nothing.
  ASSERT_TRUE(oAgent.Start(".1.3.6.1.2.1.1.2.0 objectid .1.3.6.1.4.1.253.8.62\n"));
  // The typed address is never contacted: requests for it go to the agent's port on this machine.
  // The second address is sent to a port where no agent of this test answers.
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.50", oAgent.Port());
  DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.51", 9);
  const struct {
    const char16_t* pszAddress;
    INT_PTR iResult;
  } kaCases[] = {{u"192.0.2.50", 1}, {u"192.0.2.51", 2}};
  for (const auto& c : kaCases) {
    AdvancedSearchDialog o = Dialog();
    EXPECT_EQ(c.iResult, Run(o, [&](plat::DialogRobot& roRobot, HWND hDlg) {
                roRobot.Click(hDlg, AdvancedSearchDialog::kiPrinterRadio);
                roRobot.Type(hDlg, AdvancedSearchDialog::kiPrinterEdit, c.pszAddress);
                roRobot.Click(hDlg, IDOK);
                // A silent printer keeps the dialog open.
                if (IsWindow(hDlg)) roRobot.Click(hDlg, IDCANCEL);
              }));
    // After a cancel there is no search to compare, so the fields are checked only for the printer
    // that answered.
    if (c.iResult == 1) {
      EXPECT_EQ(std::u16string(c.pszAddress), std::u16string(o.GetGatewayString().GetLpcwstr()));
      EXPECT_EQ(u"255.255.255.0", std::u16string(o.GetSubnetMaskString().GetLpcwstr()));
    }
  }
  // Only the answering printer is stored, with the assumed mask; the silent one leaves no entry.
  EXPECT_EQ((std::vector<std::u16string>{u"192.0.2.50 / 255.255.255.0"}), Stored());
}

TEST_F(AdvancedSearchDialogTest, CancelWritesTheListOnlyAfterADeletion) {
  const struct {
    const char* pszName;
    bool fDelete;
    std::vector<std::u16string> vStored;
  } kaCases[] = {{"a deletion", true, {u"10.2.0.1 / 255.255.0.0"}}, {"no deletion", false, {u"10.0.0.1 / 255.0.0.0", u"10.2.0.1 / 255.255.0.0"}}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Store({CXString(u"10.0.0.1 / 255.0.0.0"), CXString(u"10.2.0.1 / 255.255.0.0")});
    AdvancedSearchDialog o = Dialog();
    bool fDeleteEnabled = false;
    std::u16string strGateway;
    EXPECT_EQ(2, Run(o, [&](plat::DialogRobot& roRobot, HWND hDlg) {
                roRobot.Click(hDlg, AdvancedSearchDialog::kiSavedRadio);
                // Picking the first saved search fills the gateway field from it and makes
                // deletion possible. Both are read before the delete click changes the list.
                roRobot.Pick(hDlg, AdvancedSearchDialog::kiSavedCombo, 0);
                fDeleteEnabled = roRobot.IsEnabled(hDlg, AdvancedSearchDialog::kiDeleteButton);
                strGateway = roRobot.Text(hDlg, AdvancedSearchDialog::kiGatewayEdit);
                if (c.fDelete) roRobot.Click(hDlg, AdvancedSearchDialog::kiDeleteButton);
                // Something else is stored meanwhile: only a deletion writes.
                m_apoKey->SetBytesValue(CXString(u"SearchData"),
                                        SubnetList::FormatEntries({CXString(u"10.0.0.1 / 255.0.0.0"), CXString(u"10.2.0.1 / 255.255.0.0")}));
                roRobot.Click(hDlg, IDCANCEL);
              }));
    EXPECT_TRUE(fDeleteEnabled);
    EXPECT_EQ(u"10.0.0.1", strGateway);
    EXPECT_EQ(c.vStored, Stored());
  }
}

TEST_F(AdvancedSearchDialogTest, ReadOnlyAcceptsTheSearchAndWritesNothing) {
  // The criteria text has the same form as a stored entry and fills the fields, so OK can be
  // clicked without typing.
  AdvancedSearchDialog o = Dialog(true, CXString(u"10.1.0.1 / 255.255.0.0"));
  EXPECT_EQ(1, Run(o, [&](plat::DialogRobot& roRobot, HWND hDlg) { roRobot.Click(hDlg, IDOK); }));
  EXPECT_EQ(u"10.1.0.1", std::u16string(o.GetGatewayString().GetLpcwstr()));
  // The list was empty from SetUp on and must still be, although the search was accepted.
  EXPECT_TRUE(Stored().empty());
}

TEST_F(AdvancedSearchDialogTest, HelpFillsThePathsOneSlotAsTextAndOpensOnlyWebAddressesAndFiles) {
  // Only the first %s is replaced. The second path becomes C:\Help\db_adv_network%n%s.htm, which
  // does not exist, and the ftp address is refused for its scheme, so both expect nothing to be
  // opened.
  const struct {
    const char16_t* pszHelpPath;
    std::u16string strOpened;
  } kaCases[] = {
      {u"https://help.example/%s.htm", u"https://help.example/db_adv_network.htm"},
      // Never a format: the further conversions stay as they are, and a
      // file that does not exist is not opened.
      {u"C:\\Help\\%s%n%s.htm", u""},
      {u"ftp://help.example/%s", u""},
  };
  for (const auto& c : kaCases) {
    // Empties the record of opened items, so that the check at the end sees this case only.
    plat::TakeShellExecutions();
    AdvancedSearchDialog o(&m_oServices, *m_apoKey, CXString(), CXString(c.pszHelpPath), m_csCommunity,
                           CXString(u"By a printer"), false, false);
    plat::DialogRobot oRobot;
    bool fShown = false;
    oRobot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
      // A dialog given a help path uses a template of its own, which is why this test registers
      // its own handler instead of calling Run.
      if (uTemplate != AdvancedSearchDialog::kiHelpTemplateId) return;
      fShown = true;
      EXPECT_NE(0u, static_cast<DWORD>(GetWindowLongW(hDlg, GWL_EXSTYLE)) & 0x400u);
      SendMessageW(hDlg, 0x0053, 0, 0);  // WM_HELP
      oRobot.Click(hDlg, IDCANCEL);
    });
    EXPECT_EQ(2, o.LaunchDialog(nullptr, nullptr, nullptr));
    EXPECT_TRUE(fShown);
    // A fatal failure inside the helper returns only from the helper; this wrapper makes it end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(ordantest::ExpectShellOpenedOnly(c.strOpened));
  }
}

}  // namespace
