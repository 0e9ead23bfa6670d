#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "AdministratorConfiguration.h"
#include "CommonFeatureConfigMgr.h"
#include "FeatureId.h"
#include "FreshPlatformRoot.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "NarrowText.h"
#include "ValueId.h"

namespace {

const char16_t kszPrinter[] = u"Floor3-Config";
const char kszModel[] = "Ordan C500";

struct Item {
  const char* pszName;
  const char* pszValue;
  const char* pszBehavior;
  const char* pszModel = kszModel;  // "Ordan Roamline*": the Rvl configuration data
};

class CommonFeatureConfigMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_root.Enter("ordan-commonconfig", u"config-user", true));
    m_hPrinter = ordantest::AddTestPrinter(kszPrinter);
    ASSERT_NE(nullptr, m_hPrinter);
    m_folder = m_root.Root() + "/repository";
    ASSERT_TRUE(ordantest::MakeAdministratorConfigurationFolder(m_folder));
  }
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_root.Leave();
  }
  void Write(const std::vector<Item>& kv) {
    std::string xml = "<ConfigurationPolicy>";
    for (const Item& k : kv)
      xml += std::string("<Feature Name=\"") + k.pszName + "\"><Model Name=\"" + k.pszModel + "\"><Setting Name=\"" +
             k.pszValue + "\" Behavior=\"" + k.pszBehavior + "\"/></Model></Feature>";
    std::ofstream(m_folder + "/CommonConfiguration.xml") << xml << "</ConfigurationPolicy>";
  }
  std::vector<ConfigSettingEntry> Entries(const std::vector<Item>& kv, int iWorkflowType = 1, bool* pfAny = nullptr) {
    Write(kv);
    CommonFeatureConfigMgr oMgr;
    oMgr.Initialize(m_hPrinter, CXString(kszModel), CXString(kszPrinter), iWorkflowType);
    std::vector<ConfigSettingEntry> v;
    const bool f = oMgr.GetConfiguredSettings(v);
    if (pfAny != nullptr) *pfAny = f;
    return v;
  }
  static std::string Describe(const ConfigSettingEntry& e) {
    std::string s = e.m_eFeature == DataModelIds::FEAT_ANY ? std::string("-")
                                                             : ordantest::Narrow(FeatureId(e.m_eFeature).GetUniqueName().GetLpcwstr());
    if (!e.m_csPath.IsEmpty()) s += " path=" + ordantest::Narrow(e.m_csPath.GetLpcwstr());
    s += " src=" + std::to_string(e.m_bySource) + " scope=" + std::to_string(e.m_iScope) +
         " enf=" + std::to_string(e.m_iEnforcement) + " ";
    switch (e.m_iValueKind) {
      case 2:
      case 11:
        s += "value=" + (e.m_eValue == DataModelIds::VAL_UNSPECIFIED ? std::string("unspecified")
                                                                     : ordantest::Narrow(ValueId(e.m_eValue).GetValueName().GetLpcwstr()));
        break;
      case 3: s += "int=" + std::to_string(e.m_iIntegerValue); break;
      case 5: s += "text='" + ordantest::Narrow(e.m_csStringValue.GetLpcwstr()) + "'"; break;
      case 6: s += std::string("bool=") + (e.m_fBooleanValue ? "true" : "false"); break;
      default: s += "kind=" + std::to_string(e.m_iValueKind);
    }
    return s;
  }
  static std::vector<std::string> Describe(const std::vector<ConfigSettingEntry>& kv) {
    std::vector<std::string> v;
    for (const ConfigSettingEntry& e : kv) v.push_back(Describe(e));
    return v;
  }

  ordantest::FreshPlatformRoot m_root;
  HANDLE m_hPrinter = nullptr;
  std::string m_folder;
};

using Lines = std::vector<std::string>;

TEST_F(CommonFeatureConfigMgrTest, ItemsBecomeEntries) {
  const std::string k40(40, 'c');
  struct Case {
    const char* pszTrace;
    std::vector<Item> vItems;
    Lines vExpected;
  } cases[] = {
      {"community names are cut to 32",
       {{"ReadCommunityName", k40.c_str(), "Default"}},
       {"kvnd-device-bidi-snmp-read-community-name src=1 scope=2 enf=0 text='" + std::string(32, 'c') + "'"}},
      {"job identification unknown",
       {{"JobIdentification", "Unknown", "EnforcedDefault"}},
       {"job-sheets src=1 scope=1 enf=1 value=none", "kvnd-job-identification src=1 scope=1 enf=1 value=unspecified"}},
      {"cloud printing disabled",
       {{"CloudPrinting", "Disabled", "Default"}, {"CommonLoginServicesURL", "https://login.example", "Default"}},
       {"kvnd-device-cloud-printing src=1 scope=2 enf=0 bool=false",
        "kvnd-device-cloud-printing-url src=1 scope=2 enf=0 text=''",
        "kvnd-device-cloud-printing-company-id src=1 scope=2 enf=0 text=''",
        "kvnd-device-cloud-printing-timeout src=1 scope=2 enf=0 int=30"}},
      {"only the cloud time-out",
       {{"CloudTimeout", "44.6", "Default"}},
       {"kvnd-device-cloud-printing-timeout src=1 scope=2 enf=0 int=45",
        "kvnd-device-cloud-printing-url src=1 scope=2 enf=0 text=''",
        "kvnd-device-cloud-printing-company-id src=1 scope=2 enf=0 text=''"}},
      {"unknown keywords, bad numbers and a pull-print keyword add nothing but their own entry",
       {{"NoSuchKeyword", "x", "Default"}, {"PullPrintBooklet", "Installed", "Default"},
        {"CloudTimeout", "soon", "Default"}, {"CustomMediaTypesSource", "C:\\missing\\types.txt", "Default"}},
       {"kvnd-device-cloud-printing-timeout src=1 scope=2 enf=0 int=0",
        "kvnd-device-cloud-printing-url src=1 scope=2 enf=0 text=''",
        "kvnd-device-cloud-printing-company-id src=1 scope=2 enf=0 text=''"}},
      {"device communication",
       {{"DeviceCommunication", "EnableNotification", "EnforcedSetting"}},
       {"kvnd-device-bidi-communication src=1 scope=2 enf=2 value=bidi-communication-auto",
        "kvnd-job-notification src=1 scope=2 enf=2 value=kvnd-notification-on"}},
      {"job types and the list once",
       {{"SecurePrintJobType", "Enabled", "Default"}, {"HoldJobType", "Disabled", "Default"}},
       {"kvnd-device-configure-job-type-secure-print src=1 scope=2 enf=0 bool=true",
        "kvnd-device-configure-job-type-list src=1 scope=2 enf=0 bool=true",
        "kvnd-device-configure-job-type-hold src=1 scope=2 enf=0 bool=false"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszTrace);
    EXPECT_EQ(c.vExpected, Describe(Entries(c.vItems)));
  }
}

TEST_F(CommonFeatureConfigMgrTest, OnlyThePrimaryHostGivesEveryLdapDefault) {
  const Lines v = Describe(Entries({{"LDAPPrimaryHost", "ldap.corp.example", "Default"}}));
  // The configured host's entry keeps its place and takes the empty default.
  const Lines vExpected = {
      "- path=kvnd-ldap-print-col/ldap-primary-host src=1 scope=2 enf=0 text=''",
      "kvnd-device-ldap-print src=1 scope=2 enf=0 bool=false",
      "kvnd-device-ldap-print-authentication src=1 scope=2 enf=0 value=ldap-print-authentication-none",
      "kvnd-device-ldap-print-password-prompt src=1 scope=2 enf=0 value=ldap-print-prompt-on-expiration",
      "kvnd-device-ldap-print-password-expiration src=1 scope=2 enf=0 value=ldap-print-expire-never",
      // No directory answers: the last port the probe tried; nothing stored.
      "- path=kvnd-ldap-print-col/ldap-primary-port src=1 scope=2 enf=0 int=3269",
      "- path=kvnd-ldap-print-col/ldap-backup-host src=1 scope=2 enf=0 text=''",
      "- path=kvnd-ldap-print-col/ldap-backup-port src=1 scope=2 enf=0 int=0",
      "- path=kvnd-ldap-print-col/ldap-search-root src=1 scope=2 enf=0 text=''",
      "- path=kvnd-ldap-print-col/ldap-login-name src=1 scope=2 enf=0 text=''",
      "- path=kvnd-ldap-print-col/ldap-email-address src=1 scope=2 enf=0 text=''",
  };
  EXPECT_EQ(vExpected, v);
}

TEST_F(CommonFeatureConfigMgrTest, RvlAndCommonItemsMergeByPolicy) {
  struct Case {
    const char* pszCommonPolicy;
    Lines vExpected;
  } cases[] = {
      {"EnforcedSetting", {"kvnd-device-secure-print-only src=1 scope=2 enf=2 value=secure-print-only-disabled"}},
      {"Default", {"kvnd-device-secure-print-only src=0 scope=2 enf=1 value=secure-print-only-enabled"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszCommonPolicy);
    const std::vector<Item> v = {{"SecurePrintOnly", "Enabled", "EnforcedDefault", "Ordan Roamline*"},
                                 {"SecurePrintOnly", "Disabled", c.pszCommonPolicy}};
    EXPECT_EQ(c.vExpected, Describe(Entries(v, 2)));
  }
}

TEST_F(CommonFeatureConfigMgrTest, NoItemsAnswerFalseAndFindReadsTheResult) {
  bool fAny = true;
  EXPECT_TRUE(Entries({}, 1, &fAny).empty());
  EXPECT_FALSE(fAny);

  Write({{"Staple", "OneStaple", "EnforcedSetting"}, {"Staple", "None", "Default"}});
  CommonFeatureConfigMgr oMgr;
  oMgr.Initialize(m_hPrinter, CXString(kszModel), CXString(kszPrinter), 1);
  ConfigSettingEntry e;
  EXPECT_FALSE(oMgr.FindConfiguredSetting(FeatureId(CXString(u"finishings")).GetFeatureEnum(), e));
  std::vector<ConfigSettingEntry> v;
  ASSERT_TRUE(oMgr.GetConfiguredSettings(v));
  ASSERT_EQ(1u, v.size());
  EXPECT_TRUE(oMgr.FindConfiguredSetting(FeatureId(CXString(u"finishings")).GetFeatureEnum(), e));
  EXPECT_EQ(11, e.m_iValueKind);
}

// Every row names a feature of the dictionary, and every value is a value of
// the dictionary; keywords and their entries are unique.
TEST(CommonFeatureConfigTables, RowsNameTheDictionarysFeaturesAndValues) {
  std::set<std::pair<std::u16string, int>> setEntries;
  int iRows = 0;
#define ORDAN_CONFIG_KEYWORD_ROW(keyword, entry, scope, feature, parent, path, kind, rule, other)            \
  ++iRows;                                                                                                 \
  EXPECT_TRUE(setEntries.insert({keyword, entry}).second) << ordantest::Narrow(keyword);                   \
  EXPECT_FALSE(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)).GetUniqueName().IsEmpty()) \
      << feature;                                                                                          \
  EXPECT_TRUE(scope == 1 || scope == 2);                                                                   \
  EXPECT_FALSE(ValueId(static_cast<DataModelIds::tagValueEnum>(other)).GetValueName().IsEmpty()) << other;
#include "CommonFeatureConfigKeywords.inc"
#undef ORDAN_CONFIG_KEYWORD_ROW
  EXPECT_EQ(78, iRows);
  int iValues = 0;
#define ORDAN_CONFIG_VALUE_ROW(keyword, entry, text, value)                                              \
  ++iValues;                                                                                             \
  EXPECT_EQ(1u, setEntries.count({keyword, entry})) << ordantest::Narrow(keyword);                       \
  /* 5423, two-sided on either edge, has no dictionary keyword */                                       \
  if (value != 5423) {                                                                                    \
    EXPECT_FALSE(ValueId(static_cast<DataModelIds::tagValueEnum>(value)).GetValueName().IsEmpty()) << value; \
  }
#include "CommonFeatureConfigValues.inc"
#undef ORDAN_CONFIG_VALUE_ROW
  EXPECT_EQ(254, iValues);
}

}  // namespace
