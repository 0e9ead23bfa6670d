// The SNMP device status's alert lists against snmpd with MIB data of the
// tests' own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BidiTestSupport.h"
#include "CSNMPTransaction.h"
#include "DeviceStatusSnmp.h"
#include "PeerProgram.h"
#include "SnmpWalk.h"
#include "SnmpdPeer.h"
#include "ThreadedBidi.h"

namespace {

namespace DM = DataModelIds;
// StartAgent maps this address to the agent's loopback port; objects reach the agent by having it
// in m_sPort.
const char16_t kszSnmpStatusDevice[] = u"192.0.2.73";

// The alert operations on their own: the updates of the other records are
// not this test's business.
class AlertStatus : public DeviceStatusSNMP {
 public:
  // The port is set here, so the alert tests need no Initialize. The info text is a recognisable
  // value: it must come back as the alert's text when the status table reports value 5.
  AlertStatus() : DeviceStatusSNMP(nullptr, CXString(u"1.3.6.1.4.1.253.8.99"), CXString(u"public"), 2) {
    m_sPort = CXString(kszSnmpStatusDevice);
    m_sInfoStatusText = CXString(u"Ready to print");
  }
  // Narrows the virtual Update to the alert step, so a caller that goes through the base class
  // reads no trays, toner or other records.
  bool Update() override { return UpdateStatusString(); }
  using DeviceStatusSNMP::ConvertSNMPColorToTrayColor;
  using DeviceStatusSNMP::UpdateSavedJobAbilities;
  using DeviceStatusSNMP::ConvertSNMPTrayIdToTrayId;
  using DeviceStatusSNMP::ConvertSNMPTypeToTrayType;
  // For use after Initialize, which these tests call with an empty port; without it the object
  // would not address the agent.
  void ResetPort() { m_sPort = CXString(kszSnmpStatusDevice); }
  void SetLanguage(const char16_t* psz) { m_sResourceLanguage = CXString(psz); }
  void SetFamily(DM::tagValueEnum e) { m_eControllerFamily = e; }
  int Family() const { return m_eControllerFamily; }
  int LanguageRow() const { return m_iAlertLanguageRow; }
  bool Changed() const { return m_fStatusChanged; }
  void ClearChanged() { m_fStatusChanged = false; }
};

std::string AlertText(const std::vector<DeviceStatus::_AlertInfo>& krv) {
  std::string str;
  for (const DeviceStatus::_AlertInfo& kro : krv) {
    str += "[";
    str += std::string(kro.eSeverity == 9940 ? "critical" : kro.eSeverity == 9941 ? "warning" : kro.eSeverity == 9942 ? "info" : "?");
    for (const CXString* kp : {&kro.sDetailedText, &kro.sUri}) {
      str += "|";
      for (const WCHAR* p = kp->GetLpcwstr(); *p; ++p) {
        if (*p < 0x80) {
          str.push_back(static_cast<char>(*p));
        } else {
          char ach[12];
          snprintf(ach, sizeof ach, "\\u%04x", static_cast<unsigned>(*p));
          str += ach;
        }
      }
    }
    str += "]";
  }
  return str;
}

// The last arc is the language's row number: DE is 1, EN is 2 and PT is 3. The same number ends
// the identifier of a status text, so it selects the translation to read.
const char kszLanguageRows[] =
    ".1.3.6.1.4.1.253.8.51.4.1.1.5.1.1 string DE\n"
    ".1.3.6.1.4.1.253.8.51.4.1.1.5.1.2 string EN\n"
    ".1.3.6.1.4.1.253.8.51.4.1.1.5.1.3 string PT\n";

class DeviceStatusSnmpTest : public biditest::BidiTest {
 protected:
  // One agent for the suite, started by the first case that needs it; each
  // case gives it its own MIB (and no sets).
  static void TearDownTestSuite() { s_agent.Stop(); }
  // Gives the agent this MIB, loading it into the running agent or starting one. The assertions
  // return from the function without a value, so it has to stay void, and they end this helper
  // only, not the calling test.
  void StartAgent(const std::string& krstrMib) {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd");
    if (s_agent.Running()) {
      ASSERT_TRUE(s_agent.Load(krstrMib));
    } else {
      ASSERT_TRUE(s_agent.Start(krstrMib));
    }
    // Done after the start, since only then is the agent's port known.
    DevlinkPeers::MapAddressToLoopbackPort(kszSnmpStatusDevice, s_agent.Port());
  }
  // Static because the framework builds a new fixture object for each test; a plain member would
  // mean a new agent each time.
  static inline ordantest::SnmpdPeer s_agent;
};

TEST_F(DeviceStatusSnmpTest, TarvosStatusRowsGiveAlertsInTheDeviceLanguage) {
  // Row 4 of the status table: its text instance 1.3.6.1.4.1.253.8.53.17.2.1.10.1.4 (15 arcs).
  const std::string kstrText = ".1.3.6.1.4.1.253.8.51.16.2.1.3.15.1.3.6.1.4.1.253.8.53.17.2.1.10.1.4.";
  // The three texts differ only in their last arc, the language row. The Portuguese one is given
  // as bytes because it ends in e2 9c 93, the UTF-8 form of U+2713, so the test also shows that
  // the text is decoded as UTF-8.
  const std::string kstrRows = std::string(kszLanguageRows) + kstrText + "1 string Papierstau\n" + kstrText +
                               "2 string Paper jam\n" + kstrText + "3 octet 45 6e 63 72 61 76 61 6d 65 6e 74 6f 20 e2 9c 93\n" +
                               ".1.3.6.1.4.1.253.8.53.17.2.1.11.1.4 string http://dev/jam\n";
  // Status value 8 gives a critical alert and 2 a warning. Value 5 gives an info alert that takes
  // the object's own info text and drops the address, though the MIB has both a text and an
  // address for the row. Languages without a row of their own, such as Korean, use EN; when the
  // language table is missing, row 1 is used.
  const struct {
    const char* pszName;
    std::string strMib;
    const char16_t* pszLanguage;
    int iRow;
    std::string strAlerts;
  } kaCases[] = {
      {"an empty status table", kszLanguageRows, u"ENU", 2, "[info||blank]"},
      {"value 8 in Portuguese, row 3", kstrRows + ".1.3.6.1.4.1.253.8.53.17.2.1.3.1.4 integer 8\n", u"ptb", 3,
       "[critical|Encravamento \\u2713|http://dev/jam]"},
      {"value 2 in Korean resources asks for EN", kstrRows + ".1.3.6.1.4.1.253.8.53.17.2.1.3.1.4 integer 2\n", u"KOR", 2,
       "[warning|Paper jam|http://dev/jam]"},
      {"value 5 is the info text", kstrRows + ".1.3.6.1.4.1.253.8.53.17.2.1.3.1.4 integer 5\n", u"DEU", 1,
       "[info|Ready to print|]"},
      {"no language row: row 1", ".1.3.6.1.4.1.253.8.53.17.2.1.3.1.4 integer 8\n" + kstrText + "1 string Jam\n", u"ENU", 1,
       "[critical|Jam|]"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    StartAgent(c.strMib);
    AlertStatus o;
    // The family decides which tables are read, so it must be set before the update. This one
    // reads the enterprise status table.
    o.SetFamily(DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS);
    o.SetLanguage(c.pszLanguage);
    ASSERT_TRUE(o.UpdateStatusString());
    EXPECT_EQ(c.iRow, o.LanguageRow());
    EXPECT_EQ(c.strAlerts, AlertText(o.GetAlerts()));
  }
}

TEST_F(DeviceStatusSnmpTest, OtherFamiliesReadTheAlertTableAndThenTheHostResources) {
  const std::string kstrAlert = ".1.3.6.1.2.1.43.18.1.1.8.1.7 string Toner low\n";
  // The octets are the printer's detected error bits, counted from the top bit of the first byte:
  // 06 00 sets bits 5 and 6, jammed and offline. With the device down, that makes three critical
  // alerts. 18 88 sets four bits, which with the running state gives five alerts. The host
  // resources add entries without text, and they come after those of the alert table.
  const struct {
    const char* pszName;
    std::string strMib;
    std::string strAlerts;
  } kaCases[] = {
      {"a severity-4 row alone", ".1.3.6.1.2.1.43.18.1.1.2.1.7 integer 4\n" + kstrAlert, "[warning|Toner low|]"},
      {"a severity-1 row, then the device state",
       ".1.3.6.1.2.1.43.18.1.1.2.1.7 integer 1\n" + kstrAlert +
           ".1.3.6.1.2.1.25.3.2.1.5.1 integer 2\n.1.3.6.1.2.1.25.3.5.1.1.1 integer 3\n",
       "[info|Toner low|][info||]"},
      {"down, offline and jammed",
       ".1.3.6.1.2.1.25.3.2.1.5.1 integer 5\n.1.3.6.1.2.1.25.3.5.1.1.1 integer 1\n"
       ".1.3.6.1.2.1.25.3.5.1.2.1 octet 06 00\n",
       "[critical||][critical||][critical||]"},
      {"unknown with a printer status 6", ".1.3.6.1.2.1.25.3.2.1.5.1 integer 1\n.1.3.6.1.2.1.25.3.5.1.1.1 integer 6\n",
       "[critical||]"},
      {"warning while warming up, no paper and an input tray empty",
       ".1.3.6.1.2.1.25.3.2.1.5.1 integer 3\n.1.3.6.1.2.1.25.3.5.1.1.1 integer 5\n"
       ".1.3.6.1.2.1.25.3.5.1.2.1 octet 40 04\n",
       "[warning||][warning||]"},
      {"door open, no toner, input tray missing and output full",
       ".1.3.6.1.2.1.25.3.2.1.5.1 integer 2\n.1.3.6.1.2.1.25.3.5.1.2.1 octet 18 88\n",
       "[info||][warning||][critical||][warning||][critical||]"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    StartAgent(c.strMib);
    AlertStatus o;
    o.SetFamily(DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR);
    ASSERT_TRUE(o.UpdateStatusString());
    EXPECT_EQ(c.strAlerts, AlertText(o.GetAlerts()));
  }
}

// The agent's data stay the same, so the second update builds an equal list. The change flag must
// then stay clear while the alert remains readable.
TEST_F(DeviceStatusSnmpTest, TheAlertListIsSwappedInOnlyWhenItDiffers) {
  StartAgent(".1.3.6.1.2.1.43.18.1.1.2.1.7 integer 4\n.1.3.6.1.2.1.43.18.1.1.8.1.7 string Toner low\n");
  AlertStatus o;
  o.SetFamily(DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR);
  ASSERT_TRUE(o.UpdateStatusString());
  EXPECT_TRUE(o.Changed());
  // Without this the flag set by the first update would still be there, and the second check would
  // prove nothing.
  o.ClearChanged();
  ASSERT_TRUE(o.UpdateStatusString());
  EXPECT_FALSE(o.Changed());
  EXPECT_EQ("[warning|Toner low|]", AlertText(o.GetAlerts()));
}

TEST_F(DeviceStatusSnmpTest, FamiliesFollowTheProductData) {
  // The letter in the product data selects the family code. With no CONTROLLERFAMILY entry the
  // code is 5001 and one report is written; known letters are silent.
  const struct {
    const char16_t* pszFamily;
    int iExpected;
    size_t cReports;
  } kaCases[] = {{u"F", 8431, 0}, {u"T", 8430, 0}, {u"D", 11322, 0}, {u"H", 8434, 0}, {u"W", 11159, 0}, {nullptr, 5001, 1}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iExpected);
    // Cleared for each row, so that the count below covers this row alone.
    recordedreports::ClearReports();
    MakeProduct(u"TST1", c.pszFamily == nullptr ? std::u16string() : std::u16string(u"CONTROLLERFAMILY=") + c.pszFamily + u";");
    AlertStatus o;
    // Only hands over the product here: the port is empty and no agent is needed, as
    // DeriveControllerFamily works from the product data.
    o.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(), m_apoProduct.get(), false);
    o.DeriveControllerFamily();
    EXPECT_EQ(c.iExpected, o.Family());
    EXPECT_EQ(c.cReports, recordedreports::CountReports(u"Need to handle new products family"));
  }
}

// Turns a value into its keyword, so that expectations read as text. A keyword need not be
// descriptive: the one for the envelope feeder is "6".
std::u16string KeywordOf(DM::tagValueEnum e) { return ValueId(e).GetValueName().GetLpcwstr(); }

TEST_F(DeviceStatusSnmpTest, TrayNamesFollowTheirRulesInOrder) {
  // The order of the rules shows where a text fits several. "TRAY5 (BYPASS)" is the bypass tray,
  // not tray 5, and "Feeder 3 Tray4" is one combined name, not feeder 3. Only one digit is taken,
  // so "tray 10" gives tray-1. A pair without a combined name is reported: "Feeder 3 Tray7" ends
  // as unspecified, "Finisher A Tray 2" as tray-2. A text that fits no rule, such as "Drawer", is
  // unspecified without a report.
  const struct {
    const char16_t* pszText;
    std::u16string strKeyword;
    size_t cReports;
  } kaCases[] = {
      {u"Tray 2", u"tray-2", 0},
      {u"TRAY5 (BYPASS)", u"bypass-tray", 0},
      {u"MP Tray", u"bypass-tray", 0},
      {u"Tray 1 (Bypass)", u"bypass-tray", 0},
      {u"Feeder 3", u"feeder-3", 0},
      {u"Feeder 3 Tray4", u"kvnd-tray4-feed3", 0},
      {u"Feeder 3 Tray7", u"unspecified", 1},
      {u"Feeder 1 Tray 2", u"unspecified", 1},
      {u"Finisher A", u"kvnd-tray1-finisher-a", 0},
      {u"Finisher A Tray 2", u"tray-2", 1},
      {u"Inserter A", u"kvnd-inserter-a", 0},
      {u"Inserter B Tray3", u"kvnd-tray3-insert-b", 0},
      {u"Envelope Feeder", u"6", 0},
      {u"tray 10", u"tray-1", 0},
      {u"Feeder7", u"feeder-7", 0},
      {u"A1-2", u"kvnd-tray-a1-2", 0},
      {u"Unit T1", u"kvnd-tray-t1", 0},
      {u"Manual Paper", u"manual", 0},
      {u"   ", u"unspecified", 0},
      {u"Drawer", u"unspecified", 0},
  };
  // One object serves all rows, with neither a product nor an agent: the conversion depends on the
  // text alone.
  AlertStatus o;
  for (const auto& c : kaCases) {
    // Copies each 16-bit unit into a char, which suits the plain ASCII texts of this table.
    SCOPED_TRACE(std::string(c.pszText, c.pszText + std::char_traits<char16_t>::length(c.pszText)));
    recordedreports::ClearReports();
    EXPECT_EQ(c.strKeyword, KeywordOf(o.ConvertSNMPTrayIdToTrayId(CXString(c.pszText))));
    EXPECT_EQ(c.cReports, recordedreports::CountReports(u"Unhandled return for Tray ID from SNMP of"));
  }
}

TEST_F(DeviceStatusSnmpTest, MediaTypesAndColoursCompareWholeTexts) {
  // Case is ignored but the whole text must match, so "Plain Paper " with its trailing space is
  // unspecified. Several spellings lead to custom5. The same text can differ by family or product:
  // "coated" is lightweight for family F and not for P. The product name itself is compared with
  // case, so a2m0 does not get the special meaning that A2M0 has for "coated2".
  const struct {
    const char16_t *pszProduct, *pszFamily, *pszText;
    std::u16string strKeyword;
  } kaTypes[] = {
      {u"TST1", u"P", u"plain paper", u"stationery"},
      {u"TST1", u"P", u"PLAIN PAPER", u"stationery"},
      {u"TST1", u"P", u"Plain Paper ", u"unspecified"},
      {u"TST1", u"P", u"Custom 5", u"custom5"},
      {u"TST1", u"P", u"Custom5", u"custom5"},
      {u"TST1", u"P", u"Custom Type 5", u"custom5"},
      {u"TST1", u"P", u"customPaper5()", u"custom5"},
      {u"TST1", u"F", u"coated", u"cardstock-lightweight-glossy"},
      {u"TST1", u"P", u"coated", u"cardstock-glossy"},
      {u"A2M0", u"P", u"coated2", u"cardstock-lightweight-glossy"},
      {u"a2m0", u"P", u"coated2", u"cardstock-glossy"},
      {u"TST1", u"T", u"Heavyweight", u"stationery-heavyweight"},
      {u"TST1", u"P", u"Heavyweight", u"cardstock-lightweight"},
      {u"D1M0", u"P", u"Tabs", u"tab-stock"},
      {u"TST1", u"P", u"Tabs", u"pre-cut-tabs"},
      {u"TST1", u"P", u"tabHeavyWeight4", u"cardstock-extra-heavyweight-pre-cut-tabs"},
      {u"TST1", u"P", u"", u"unspecified"},
  };
  for (const auto& c : kaTypes) {
    SCOPED_TRACE(std::string(c.pszText, c.pszText + std::char_traits<char16_t>::length(c.pszText)));
    // Each row needs its own product, because the family and the product name take part in the
    // conversion.
    MakeProduct(c.pszProduct, std::u16string(u"CONTROLLERFAMILY=") + c.pszFamily + u";");
    AlertStatus o;
    o.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(), m_apoProduct.get(), false);
    EXPECT_EQ(c.strKeyword, KeywordOf(o.ConvertSNMPTypeToTrayType(CXString(c.pszText))));
  }
  // Colours need no product. Unknown and empty texts both give unspecified, and "Custom7" keeps
  // its number.
  const struct {
    const char16_t* pszText;
    std::u16string strKeyword;
  } kaColours[] = {{u"Clear", u"no-color"}, {u"TRANSPARENT", u"no-color"}, {u"system-default", u"system-default"},
                   {u"Custom7", u"custom7"}, {u"Silver", u"unspecified"}, {u"", u"unspecified"}};
  AlertStatus o;
  for (const auto& c : kaColours) {
    SCOPED_TRACE(std::string(c.pszText, c.pszText + std::char_traits<char16_t>::length(c.pszText)));
    EXPECT_EQ(c.strKeyword, KeywordOf(o.ConvertSNMPColorToTrayColor(CXString(c.pszText))));
  }
}

TEST_F(DeviceStatusSnmpTest, LdapServerDataComeFromTheEnterpriseObjects) {
  const std::string kstrBase = ".1.3.6.1.4.1.253.8.74.6.2.1.9.7.155.";
  std::string strMib = kstrBase + "114.11 string 192.0.2.7.636\n" + kstrBase + "114.21 string 0.0.0.0.0.0.0.0.3268\n" +
                       kstrBase + "113.11 string dir.example\n" + kstrBase + "118.1 string dc=example\n" + kstrBase +
                       "382.11 string Exchange\n" +
                       ".1.3.6.1.2.1.25.3.2.1.2.1 objectid .1.3.6.1.4.1.253.8.52.2.1\n"
                       ".1.3.6.1.2.1.25.3.2.1.2.3 objectid .1.3.6.1.4.1.253.8.52.2.120\n"
                       ".1.3.6.1.4.1.253.8.53.13.2.1.6.3.170.1 integer 42\n";
  // Every attribute object of the Exchange base names itself; 384.80 is empty.
  for (int n = 81; n <= 91; ++n) strMib += kstrBase + "384." + std::to_string(n) + " string attr" + std::to_string(n) + "\n";
  StartAgent(strMib);
  AlertStatus o;
  o.SetFamily(DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR);
  ASSERT_TRUE(o.GetLDAPServerData());
  const DeviceStatus::_LDAPServerData& kr = o.GetLDAPData();
  EXPECT_TRUE(o.IsLDAPServerDataValid());
  EXPECT_EQ(std::u16string(u"192.0.2.7"), kr.sPrimaryIP.GetLpcwstr());
  EXPECT_EQ(636, kr.iPrimaryPort);
  EXPECT_EQ(std::u16string(u"0.0.0.0.0.0.0.0"), kr.sBackupIP.GetLpcwstr());
  EXPECT_EQ(3268, kr.iBackupPort);
  // An exact comparison: these two bits are set and no others.
  EXPECT_EQ(1 | 4, kr.iServerFlag);
  EXPECT_EQ(4, kr.iServerType);
  // Read through the fax unit: device row 3 has the fax type, and the object holding 42 carries
  // the same index 3.
  EXPECT_EQ(42, kr.iZEVOzeMem);
  EXPECT_EQ(std::u16string(u"cn"), kr.sAttribName.GetLpcwstr());  // 384.80 empty: the default
  EXPECT_EQ(std::u16string(u"attr81"), kr.sAttribEmail.GetLpcwstr());
  EXPECT_EQ(std::u16string(u"attr83"), kr.sAttribPhone.GetLpcwstr());
  EXPECT_EQ(std::u16string(u"attr89"), kr.sAttribCountry.GetLpcwstr());
  EXPECT_EQ(std::u16string(u"attr90"), kr.sAttribLoginName.GetLpcwstr());
  EXPECT_EQ(std::u16string(u"attr91"), kr.sAttribFax.GetLpcwstr());
  EXPECT_EQ(std::u16string(u"dc=example"), kr.sDirRoot.GetLpcwstr());

  // The agent still serves the full data and the address is set, so the refusal comes from the
  // family alone. The record keeps its defaults: port 389 twice and server type 5.
  for (int iFamily : {8430, 8432}) {
    SCOPED_TRACE(iFamily);
    AlertStatus oOther;
    oOther.SetFamily(static_cast<DM::tagValueEnum>(iFamily));
    EXPECT_FALSE(oOther.GetLDAPServerData());
    EXPECT_EQ(389, oOther.GetLDAPData().iPrimaryPort);
    EXPECT_EQ(389, oOther.GetLDAPData().iBackupPort);
    EXPECT_EQ(5, oOther.GetLDAPData().iServerType);
  }

  // The fax unit is found by its device type, an identifier: a text that
  // reads like one names no fax unit.
  const std::string kstrFaxType = ".1.3.6.1.2.1.25.3.2.1.2.3 objectid .1.3.6.1.4.1.253.8.52.2.120";
  // Swaps only the syntax of the type row, from objectid to string. The search text must match the
  // MIB line built above exactly; otherwise find returns npos and replace throws.
  strMib.replace(strMib.find(kstrFaxType), kstrFaxType.size(),
                 ".1.3.6.1.2.1.25.3.2.1.2.3 string 1.3.6.1.4.1.253.8.52.2.120");
  StartAgent(strMib);
  AlertStatus oTextType;
  oTextType.SetFamily(DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR);
  ASSERT_TRUE(oTextType.GetLDAPServerData());
  // The rest of the LDAP data is still read, so the call succeeds and only this value falls from
  // 42 to 0.
  EXPECT_EQ(0, oTextType.GetLDAPData().iZEVOzeMem);
}

TEST_F(DeviceStatusSnmpTest, SavedJobDiskFollowsTheStorageLevel) {
  // For family P, levels 0 and 1 are too low, 3 is a warning, and 4 and -1 are ample. Family T is
  // ample even at level 0, while F and Q stay unspecified at level 4.
  const struct {
    const char16_t* pszFamily;
    int iLevel;
    std::u16string strKeyword;
  } kaCases[] = {{u"P", 1, u"disk-space-too-low"},  {u"P", 3, u"disk-space-warning"}, {u"P", 4, u"disk-space-ample"},
                 {u"P", -1, u"disk-space-ample"},   {u"T", 0, u"disk-space-ample"},    {u"F", 4, u"unspecified"},
                 {u"Q", 4, u"unspecified"},         {u"P", 0, u"disk-space-too-low"}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iLevel);
    StartAgent(".1.3.6.1.4.1.253.8.74.6.2.1.7.22.600.348.1 integer " + std::to_string(c.iLevel) + "\n");
    MakeProduct(u"TST1", std::u16string(u"CONTROLLERFAMILY=") + c.pszFamily + u";");
    AlertStatus o;
    o.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(), m_apoProduct.get(), false);
    // The order matters: Initialize brings the product and an empty port, then the address is put
    // back, and the family is derived before the step that depends on it.
    o.ResetPort();
    o.DeriveControllerFamily();
    o.UpdateSavedJobAbilities();
    EXPECT_EQ(c.strKeyword, KeywordOf(o.GetSavedJobDiskAvailability()));
  }
}

// The real update, with the records open for the checks.
class FullStatus : public DeviceStatusSNMP {
 public:
  FullStatus() : DeviceStatusSNMP(nullptr, CXString(u"1.3.6.1.4.1.253.8.99"), CXString(u"public"), 2) {}
  void ResetPort() { m_sPort = CXString(kszSnmpStatusDevice); }
  bool Changed() const { return m_fStatusChanged; }
  void ClearChanged() { m_fStatusChanged = false; }
  // For tests that call a single update step directly and so need the family beforehand. Those
  // that call Update itself use ResetPort alone.
  void Prepare() {
    ResetPort();
    DeriveControllerFamily();
  }
};

// Writes one supply row per pair, numbered from 1: the first number is the capacity, the second
// the level. {100, 40} in first place gives capacity 100 and level 40 for supply 1.
std::string Supplies(std::initializer_list<std::pair<int, int>> il) {
  std::string str;
  int n = 0;
  for (const auto& kr : il) {
    ++n;
    str += ".1.3.6.1.2.1.43.11.1.1.8.1." + std::to_string(n) + " integer " + std::to_string(kr.first) + "\n";
    str += ".1.3.6.1.2.1.43.11.1.1.9.1." + std::to_string(n) + " integer " + std::to_string(kr.second) + "\n";
  }
  return str;
}

TEST_F(DeviceStatusSnmpTest, TonerLevelsFollowTheTonerOrder) {
  // Levels become percentages of the capacity. In the first row the two blacks, 40 and 20, average
  // 30; cyan is 50 of 200, so 25; level -2 gives 0; and a capacity of 0 gives -1. The on/off order
  // passes -3 and 0 through and turns 7 into 5001. Level -3 stays -3 in the KCMY order but is 0
  // for single black. NoMoreStatus fails even though a supply row exists.
  const struct {
    const char16_t* pszOrder;
    std::string strMib;
    int iBlack, iCyan, iMagenta, iYellow;
    bool fResult;
  } kaCases[] = {
      {u"ColorKKCMY_Order", Supplies({{100, 40}, {100, 20}, {200, 50}, {100, -2}, {0, 30}}), 30, 25, 0, -1, true},
      {u"ColorOnOff", Supplies({{0, -3}, {0, 0}, {0, 7}, {0, -3}}), -3, 0, 5001, -3, true},
      {u"ColorKCMY_Order", Supplies({{100, 50}, {100, -3}, {100, -1}, {100, 100}}), 50, -3, -1, 100, true},
      {u"MonoSingleBlack", Supplies({{100, -3}}), 0, -1, -1, -1, true},
      {u"StatusButNoToner", "", -1, -1, -1, -1, true},
      {u"NoMoreStatus", Supplies({{100, 50}}), -1, -1, -1, -1, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszOrder, c.pszOrder + std::char_traits<char16_t>::length(c.pszOrder)));
    StartAgent(c.strMib);
    MakeProduct(u"TST1", std::u16string(u"CONTROLLERFAMILY=P;TONERTYPE=") + c.pszOrder + u";");
    FullStatus o;
    o.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(), m_apoProduct.get(), false);
    o.Prepare();
    EXPECT_EQ(c.fResult, o.UpdateTonerLevels());
    EXPECT_EQ(c.iBlack, o.GetBlackTonerLevel());
    EXPECT_EQ(c.iCyan, o.GetCyanTonerLevel());
    EXPECT_EQ(c.iMagenta, o.GetMagentaTonerLevel());
    EXPECT_EQ(c.iYellow, o.GetYellowTonerLevel());
  }
}

// Builds the columns of input tray k. The default size, 85000 by 110000 in ten-thousandths of an
// inch, is 8.5 by 11 inches; cases pass -2 or 0 to make the size unknown.
std::string TrayRow(int k, int iStatus, int iLevel, int iCapacity, const std::string& krstrName, int iWidth = 85000,
                    int iLength = 110000) {
  const std::string kstr = ".1.3.6.1.2.1.43.8.2.1.";
  const std::string kstrK = ".1." + std::to_string(k);
  return kstr + "11" + kstrK + " integer " + std::to_string(iStatus) + "\n" + kstr + "10" + kstrK + " integer " +
         std::to_string(iLevel) + "\n" + kstr + "9" + kstrK + " integer " + std::to_string(iCapacity) + "\n" + kstr +
         "13" + kstrK + " string " + krstrName + "\n" + kstr + "21" + kstrK + " string Plain\n" + kstr + "3" + kstrK +
         " integer 3\n" + kstr + "7" + kstrK + " integer " + std::to_string(iWidth) + "\n" + kstr + "6" + kstrK +
         " integer " + std::to_string(iLength) + "\n";
}

// A device whose table rows are long runs a walk out of bytes before its
// row limit: the walk ends, as at the table's end, once the rows' identifiers
// and values pass the bound.
TEST_F(DeviceStatusSnmpTest, AWalkEndsPastItsByteBound) {
  // Thirty arcs of the largest 32-bit number add 330 characters to each identifier, so that few
  // rows are needed to reach the byte bound.
  std::string strArcs;
  for (int i = 0; i < 30; ++i) strArcs += ".4294967295";
  const std::string kstrBase = ".1.3.6.1.4.1.253.8.99.7" + strArcs;
  const std::string kstrValue(255, 'v');
  constexpr int kcRows = 3600;
  std::string strMib;
  for (int k = 1; k <= kcRows; ++k) strMib += kstrBase + "." + std::to_string(k) + " string " + kstrValue + "\n";
  // The identifier loses its leading dot and gains a dot and up to four digits, hence the 4. With
  // a base of 353 characters and a value of 255, the longest row is 2 * 612 = 1224 bytes.
  StartAgent(strMib);
  // Each row: its identifier without the leading dot and its value, two bytes a unit.
  const size_t kcbLongestRow = 2 * (kstrBase.size() + 4 + kstrValue.size());
  // Makes sure the byte bound is reached before the table ends. If the bound is raised, kcRows may
  // have to grow with it.
  ASSERT_LT(ThreadedBidi::kcbMaxWalkBytes / kcbLongestRow, size_t(kcRows));
  CSNMPTransaction oSnmp;
  int cRows = 0;
  const CXString kcsBase(kstrBase.substr(1).c_str());
  // Ending at the bound counts as success. The callback returns true for every one of the 3600
  // rows, so it is not what stops the walk.
  EXPECT_TRUE(SnmpWalk::Walk(oSnmp, CXString(kszSnmpStatusDevice), kcsBase, [&](const SimpleOID& kro) {
    EXPECT_EQ(kstrValue.size(), std::u16string(kro.szValue).size());
    return ++cRows <= kcRows;
  }));
  // The two checks enclose the row count. At least as many rows arrive as would fit at full
  // length; the upper check takes 8 bytes off the row, as a one-digit row number is three
  // characters, or 6 bytes, shorter than a four-digit one.
  EXPECT_GE(size_t(cRows), ThreadedBidi::kcbMaxWalkBytes / kcbLongestRow);
  EXPECT_LE(size_t(cRows) * (kcbLongestRow - 8), ThreadedBidi::kcbMaxWalkBytes);
}

TEST_F(DeviceStatusSnmpTest, TrayWalksReadNineTraysAtMost) {
  std::string strTen;
  for (int k = 1; k <= 9; ++k) strTen += TrayRow(k, 0, 80, 100, "Tray " + std::to_string(k));
  strTen += ".1.3.6.1.2.1.43.8.2.1.11.1.10 integer 0\n";
  // For Tarvos the level becomes a code: 50 of 100 gives -5 and low, 30 gives -3 and ready, and
  // status 20 means not ready with level 0. For family P it is a percentage: 10 is low and 15 is
  // ready, while a capacity of 0 gives -3. "Drawer" matches no tray name, so its row is dropped
  // and the first entry is Tray 2.
  const struct {
    const char* pszName;
    const char16_t* pszFamily;
    std::string strMib;
    std::u16string strStatus;
    int iLevel;
    bool fSizeKnown;
    size_t cTrays;
  } kaCases[] = {
      {"Tarvos level 50", u"T", TrayRow(1, 0, 50, 100, "Tray 1"), u"low", -5, true, 1},
      {"Tarvos status 20", u"T", TrayRow(1, 20, 50, 100, "Tray 1"), u"not-ready", 0, true, 1},
      {"Tarvos dimensions -2", u"T", TrayRow(1, 0, 30, 100, "Tray 1", -2, -2), u"ready", -3, false, 1},
      {"10 of 100", u"P", TrayRow(1, 0, 10, 100, "Tray 2"), u"low", 10, true, 1},
      {"15 of 100", u"P", TrayRow(1, 0, 15, 100, "Tray 2"), u"ready", 15, true, 1},
      {"no capacity", u"P", TrayRow(1, 0, 15, 0, "Tray 2"), u"ready", -3, true, 1},
      {"dimensions -2", u"P", TrayRow(1, 0, 15, 100, "Tray 2", -2, -2), u"ready", 15, false, 1},
      {"a width of 0", u"P", TrayRow(1, 0, 15, 100, "Tray 2", 0, 110000), u"ready", 15, false, 1},
      {"an unnamed tray is dropped", u"P", TrayRow(1, 0, 15, 100, "Drawer") + TrayRow(2, 0, 15, 100, "Tray 2"), u"ready",
       15, true, 1},
      {"ten trays", u"P", strTen, u"ready", 80, true, 9},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    StartAgent(c.strMib);
    MakeProduct(u"TST1", std::u16string(u"CONTROLLERFAMILY=") + c.pszFamily + u";");
    FullStatus o;
    o.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(), m_apoProduct.get(), false);
    o.Prepare();
    ASSERT_TRUE(o.UpdateTrayStatus());
    // Asserted before front() is used, which is undefined on an empty list.
    ASSERT_EQ(c.cTrays, o.GetTrays().size());
    const DeviceStatus::_TrayState& kr = o.GetTrays().front();
    EXPECT_EQ(c.strStatus, KeywordOf(kr.eTrayStatus));
    EXPECT_EQ(c.iLevel, kr.iLevel);
    EXPECT_EQ(c.fSizeKnown, kr.eMediaSize != DM::VAL_UNSPECIFIED);
    // The rows give unit 3 and the record holds 1, so the unit is translated, not copied.
    EXPECT_EQ(1, kr.iDimensionUnit);
    EXPECT_EQ(u"stationery", KeywordOf(kr.eMediaType));
  }
}

TEST_F(DeviceStatusSnmpTest, AnUpdateAsksByFlagsAndProduct) {
  // The MIB has data for every record that is checked, so a value left at its default shows that
  // the object did not ask for it or did not take it.
  const std::string kstrMib = ".1.3.6.1.2.1.43.18.1.1.2.1.7 integer 4\n.1.3.6.1.2.1.43.18.1.1.8.1.7 string Toner low\n" +
                              Supplies({{100, 60}}) + TrayRow(1, 0, 15, 100, "Tray 2") +
                              ".1.3.6.1.2.1.1.6.0 string Lab\n.1.3.6.1.4.1.253.8.74.6.2.1.7.22.600.348.1 integer 4\n";
  const struct {
    const char* pszName;
    const char16_t* pszProduct;
    unsigned long long ullFlags;
    bool fResult;
    size_t cAlerts;
    int iBlack;
    std::u16string strDisk;
  } kaCases[] = {
      {"everything", u"TST1", 2, true, 1, 60, u"disk-space-ample"},
      {"without flag 2 only the disk", u"TST1", 0, true, 0, -1, u"disk-space-ample"},
      {"a silent product", u"S2L0", 2, false, 0, -1, u"unspecified"},
  };
  // Started once, before the loop, since the cases differ in product and flags but not in the
  // agent's data.
  StartAgent(kstrMib);
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    MakeProduct(c.pszProduct, u"CONTROLLERFAMILY=P;TONERTYPE=MonoSingleBlack;");
    DeviceStatusSNMP* po = nullptr;
    FullStatus oFull;
    po = &oFull;
    oFull.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(), m_apoProduct.get(), false);
    oFull.ResetPort();
    if (c.ullFlags == 0) {
      // The same object without flag 2.
      struct NoFlags : FullStatus {
        // The base constructor is given flag 2, so the flags can be cleared only after it has run,
        // which is the case in this body.
        NoFlags() { m_ullFlags = 0; }
      };
      NoFlags oNo;
      oNo.Initialize(ThreadedBidi::UPDATE_NEVER, CXString(), m_apoProduct.get(), false);
      oNo.ResetPort();
      // Without the flag Update still succeeds, but it reads the disk state alone: no alerts, and
      // black toner stays at -1.
      EXPECT_EQ(c.fResult, oNo.Update());
      EXPECT_EQ(c.cAlerts, oNo.GetAlerts().size());
      EXPECT_EQ(c.iBlack, oNo.GetBlackTonerLevel());
      EXPECT_EQ(c.strDisk, KeywordOf(oNo.GetSavedJobDiskAvailability()));
      continue;
    }
    EXPECT_EQ(c.fResult, po->Update());
    EXPECT_EQ(c.fResult, po->GetBidiSuccessStatus());
    EXPECT_EQ(c.cAlerts, po->GetAlerts().size());
    EXPECT_EQ(c.iBlack, po->GetBlackTonerLevel());
    EXPECT_EQ(c.strDisk, KeywordOf(po->GetSavedJobDiskAvailability()));
    // The product S2L0 makes Update fail with nothing read, so the location and the tray are
    // checked only for a successful run.
    if (c.fResult) {
      EXPECT_EQ(std::u16string(u"Lab"), po->GetDeviceLocation().GetLpcwstr());
      EXPECT_EQ(1u, po->GetTrays().size());
    }
  }
}

}  // namespace
