#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CommonConfigurationDataManager.h"
#include "ConfigurationManagerTestSupport.h"
#include "DataCache.h"
#include "Hash32.h"
#include "HKeyRegistry.h"
#include "MessageBoxPresenter.h"
#include "Registry.h"
#include "XMLConfigFileManager.h"
#include "XMLConfigFileParser.h"
#include "PeerProgram.h"

using namespace configtest;

namespace {

// Exposes the protected steps.
class ManagerProbe : public XMLConfigFileManager {
 public:
  using XMLConfigFileManager::ParseConfigurationFile;
  using XMLConfigFileManager::XMLConfigFileManager;
};

// Records the message boxes shown while it lives.
class BoxRecorder {
 public:
  BoxRecorder() {
    m_previous = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& r) {
      m_boxes.push_back(r);
      return IDOK;
    });
  }
  ~BoxRecorder() { plat::SetMessageBoxPresenter(m_previous); }
  std::vector<plat::MessageBoxRequest> m_boxes;

 private:
  plat::MessageBoxPresenter m_previous;
};

// The user's cache entry, as the manager keeps it.
DataCache UserCache() { return DataCache(Hkey_Current_User, CXString(u"XMLConfiguration"), 0xFFFFFFFF, true); }

const char kRepository[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<ConfigurationPolicy>\n"
    "  <Feature Name=\"Duplex\">\n"
    "    <Model Name=\"*\" UID=\"m-any\"><Setting Name=\"None\"/></Model>\n"
    "    <Model Name=\"Ordan C*\" UID=\"m-pat\"><Setting Name=\"ShortEdge\"/></Model>\n"
    "    <Queue Name=\"*\" UID=\"q-any\"><Setting Name=\"LongEdge\"/></Queue>\n"
    "    <Queue Name=\"Floor2-Color\" UID=\"q-own\"><Setting Name=\"Booklet\" Behavior=\"EnforcedSetting\"/></Queue>\n"
    "  </Feature>\n"
    "  <Feature Name=\"Color\">\n"
    "    <Queue Name=\"*\"><Setting Name=\"Color\"/></Queue>\n"
    "    <Queue Name=\"floor2-*\"><Setting Name=\"Auto\"/></Queue>\n"
    "    <Model Name=\"Ordan C500\"><Setting Name=\"Gray\"/></Model>\n"
    "  </Feature>\n"
    "  <Feature Name=\"Staple\">\n"
    "    <Model Name=\"ordan c500\"><Setting Name=\"TopLeft\"/></Model>\n"
    "    <Queue Name=\"*\"><Setting Name=\"Off\"/></Queue>\n"
    "  </Feature>\n"
    "  <Feature Name=\"Punch\">\n"
    "    <Queue Name=\"Other*\"><Setting Name=\"2Holes\"/></Queue>\n"
    "    <Model Name=\"*\"><Setting Name=\"Off\"/></Model>\n"
    "    <Model Name=\"ORDAN C500\"><Setting Name=\"3Holes\"/></Model>\n"
    "  </Feature>\n"
    "  <Feature Name=\"Fold\">\n"
    "    <Model Name=\"*\"><Setting Name=\"None\"/></Model>\n"
    "    <Model Name=\"*C5*\"><Setting Name=\"Half\"/></Model>\n"
    "  </Feature>\n"
    "  <Feature Name=\"Bind\">\n"
    "    <Model Name=\"*\"><Setting Name=\"Left\"/></Model>\n"
    "  </Feature>\n"
    "</ConfigurationPolicy>\n";

// Queue, queue pattern, queue wildcard, model, model pattern, model wildcard.
const char kForC500[] =
    "Duplex=Booklet/EnforcedSetting;Color=Auto/Default;Staple=Off/Default;Punch=3Holes/Default;Fold=Half/Default;"
    "Bind=Left/Default;";
const char kForX9[] =
    "Duplex=Booklet/EnforcedSetting;Color=Auto/Default;Staple=Off/Default;Punch=Off/Default;Fold=None/Default;"
    "Bind=Left/Default;";

using XMLConfigFileManagerTest = ConfigurationManagerTest;

std::vector<ConfigDataStruct> Common(const char* model, bool fForceCheck, bool* pfResult = nullptr) {
  CommonConfigurationDataManager oManager;
  std::vector<ConfigDataStruct> v;
  const bool fResult = oManager.GetCommonConfigurationSettings1(v, CXString(model), CXString("Floor2-Color"), fForceCheck);
  if (pfResult) *pfResult = fResult;
  for (const ConfigDataStruct& r : v) EXPECT_TRUE(r.isCommonConfiguration);
  return v;
}

}  // namespace

TEST_F(XMLConfigFileManagerTest, ASchemaValidRepositoryGivesTheSettingsInPrecedenceOrderFromTheCache) {
  if (!HaveXmllint()) ORDAN_PEER_MISSING("xmllint (libxml2-utils)");
  WriteConfiguration(kRepository);
  ASSERT_EQ(0, Xmllint(kRepository, true));

  bool fResult = false;
  EXPECT_EQ(kForC500, DescribeRecords(Common(kModel, false, &fResult)));
  EXPECT_TRUE(fResult);

  // The cache document is well-formed XML, and its hash is in force.
  XMLConfigFileManager oManager{CXString(kQueue)};
  ByteBuffer bufDocument;
  ASSERT_TRUE(oManager.GetCommonConfigurationData(bufDocument, CXString(kModel), CXString(kQueue), false));
  EXPECT_EQ(0, Xmllint(Bytes(bufDocument), false));
  EXPECT_EQ(Hash32::GetHash32(bufDocument), XMLConfigFileManager::GetHashValueFromRegistery());
  EXPECT_NE(0u, XMLConfigFileManager::GetHashValueFromRegistery());

  // The second request is served from the user's cache entry without
  // evaluating the file: what was planted there comes back, and a hash
  // deleted by hand is written again.
  const std::string planted =
      "<?xml version=\"1.0\"?><ConfigurationPolicy><Feature Name=\"Planted\">"
      "<Setting Name=\"FromCache\" Behavior=\"Default\"/></Feature></ConfigurationPolicy>";
  ASSERT_TRUE(UserCache().SetCachedValue(u"Data", Buf(planted), false));
  ASSERT_TRUE(oManager.DeleteHashValueFromRegistery());
  EXPECT_EQ(0u, XMLConfigFileManager::GetHashValueFromRegistery());
  EXPECT_EQ("Planted=FromCache/Default;", DescribeRecords(Common(kModel, false)));
  EXPECT_EQ(Hash32::GetHash32(Buf(planted)), XMLConfigFileManager::GetHashValueFromRegistery());

  // A damaged entry is computed again, not read as no configuration.
  const std::vector<BYTE> vGarbage(40, 0x5A);
  HKEY hKey = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Ordan\\PrinterDriver\\V5.0\\XMLConfiguration", 0,
                                         KEY_ALL_ACCESS, &hKey));
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, u"Data", 0, REG_BINARY, vGarbage.data(), DWORD(vGarbage.size())));
  RegCloseKey(hKey);
  EXPECT_EQ(kForC500, DescribeRecords(Common(kModel, false)));

  // Another model is evaluated again and takes the entry over; back to the
  // first, the file is evaluated once more.
  EXPECT_EQ(kForX9, DescribeRecords(Common("Ordan X9", false)));
  EXPECT_EQ(kForC500, DescribeRecords(Common(kModel, false)));

  // Within the time-out the user's copy of the file still answers when the
  // folder has lost it.
  std::filesystem::remove(ConfigurationPath());
  EXPECT_EQ(kForC500, DescribeRecords(Common(kModel, false)));

  // A new file, looked at because the time-out is 0, is evaluated.
  const std::string replaced =
      "<ConfigurationPolicy><Feature Name=\"Duplex\"><Queue Name=\"FLOOR2-*\">"
      "<Setting Name=\"None\"/></Queue></Feature></ConfigurationPolicy>";
  ASSERT_EQ(0, Xmllint(replaced, true));
  WriteConfiguration(replaced);
  ShiftConfigurationTime(30);
  SetCacheExpiration(0);
  EXPECT_EQ("Duplex=None/Default;", DescribeRecords(Common(kModel, true)));

  // The file gone at a check: no data, and the entry and the hash are gone.
  std::filesystem::remove(ConfigurationPath());
  EXPECT_TRUE(Common(kModel, true, &fResult).empty());
  EXPECT_TRUE(fResult);
  EXPECT_EQ(0u, XMLConfigFileManager::GetHashValueFromRegistery());
  EXPECT_FALSE(UserCache().DoesCacheExist(u"Data", false));
}

TEST_F(XMLConfigFileManagerTest, NoFolderOrNoApplicableRuleMeansNoDataNoEntryAndNoHash) {
  // No configuration file: true and nothing.
  bool fResult = false;
  EXPECT_TRUE(Common(kModel, true, &fResult).empty());
  EXPECT_TRUE(fResult);

  WriteConfiguration(
      "<ConfigurationPolicy><Feature Name=\"Duplex\"><Queue Name=\"Other\"><Setting Name=\"None\"/></Queue>"
      "</Feature><Feature Name=\"Empty\"/></ConfigurationPolicy>");
  XMLConfigFileManager oManager{CXString(kQueue)};
  ByteBuffer bufDocument;
  EXPECT_FALSE(oManager.GetCommonConfigurationData(bufDocument, CXString(kModel), CXString(kQueue), true));
  EXPECT_TRUE(bufDocument.empty());
  EXPECT_FALSE(UserCache().DoesCacheExist(u"Data", false));
  EXPECT_EQ(0u, XMLConfigFileManager::GetHashValueFromRegistery());
}

TEST_F(XMLConfigFileManagerTest, ParseErrorsAreShownOnlyWhenSwitchedOnAndOutsideDtdsAreRefused) {
  struct Case {
    const char* xml;
    const char* box;  // null: parses
    bool utf16;       // handed over as UTF-16LE with a byte-order mark
  };
  const Case kCases[] = {
      {"<C><Feature Name='A'><Queue Name='*'><Setting Name='x'/></Queue></Feature></C>", nullptr, false},
      {"<C><Feature Name='A'><Queue Name='*'><Setting Name='x'/></Queue></Feature></C>", nullptr, true},
      {"<C><Feature Name='A'><Queue Name='*'/></Feature></C>",
       "Error parsing configuration file:  Missing <Setting> element.", false},
      {"<C><Feature Name='A'><Queue Name='*'><Setting Name='x'/>", "Unknown error parsing Configuration File", false},
      // An entity that would read a local file, and one that would grow without end.
      {"<!DOCTYPE C [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
       "<C><Feature Name='A'><Queue Name='*'><Setting Name='&x;'/></Queue></Feature></C>",
       "Error parsing configuration file:  A document type declaration is not allowed.", false},
      {"<?xml version='1.0' encoding='UTF-16'?>\n<!DOCTYPE C [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;'>]>"
       "<C><Feature Name='&b;'/></C>",
       "Error parsing configuration file:  A document type declaration is not allowed.", true},
  };
  ManagerProbe oProbe{CXString(kQueue)};
  for (bool fShow : {false, true}) {
    SetShowParseErrors(fShow);
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.xml) + (fShow ? " (shown)" : " (silent)"));
      BoxRecorder oBoxes;
      ByteBuffer bufOut;
      std::string bytes = c.xml;
      if (c.utf16) {
        bytes = "\xFF\xFE";
        for (const char* p = c.xml; *p; ++p) bytes += std::string(1, *p) + '\0';
      }
      const bool fParsed = oProbe.ParseConfigurationFile(Buf(bytes), bufOut, CXString(kModel), CXString(kQueue));
      EXPECT_EQ(c.box == nullptr, fParsed);
      if (c.box == nullptr) {
        EXPECT_FALSE(bufOut.empty());
        EXPECT_TRUE(oBoxes.m_boxes.empty());
        continue;
      }
      EXPECT_TRUE(bufOut.empty());
      if (!fShow) {
        EXPECT_TRUE(oBoxes.m_boxes.empty());
        continue;
      }
      ASSERT_EQ(1u, oBoxes.m_boxes.size());
      const plat::MessageBoxRequest& r = oBoxes.m_boxes[0];
      EXPECT_EQ(nullptr, r.hwndOwner);
      EXPECT_EQ(UINT(MB_OK), r.uType);
      EXPECT_EQ(u"Configuration File Parse Error", r.strCaption);
      EXPECT_EQ(std::string(c.box), Narrow(CXString(r.strText.c_str())));
    }
  }
}

TEST_F(XMLConfigFileManagerTest, RvlDataIsKeptByTheFileTime) {
  WriteConfiguration(
      "<ConfigurationPolicy><Feature Name=\"Duplex\"><Model Name=\"Ordan Roamline*\">"
      "<Setting Name=\"LongEdge\" Behavior=\"EnforcedSetting\"/></Model></Feature></ConfigurationPolicy>");
  XMLConfigFileManager oManager{CXString(kQueue)};
  ByteBuffer bufFirst, bufSecond, bufThird, bufEmpty;
  EXPECT_EQ(DefaultsConfigurationManager::NewCommonDefaults, oManager.GetRvlConfigData(bufFirst, CXString(kQueue)));
  ParsedXml doc = ParseXml(Bytes(bufFirst));
  std::vector<ConfigDataStruct> v;
  XMLConfigFileParser::ParseCachedData(*doc.root, v, true);
  EXPECT_EQ("Duplex=LongEdge/EnforcedSetting;", DescribeRecords(v));

  // The same file time: the stored document.
  EXPECT_EQ(DefaultsConfigurationManager::CachedCommonDefaults,
            oManager.GetRvlConfigData(bufSecond, CXString(kQueue)));
  EXPECT_EQ(bufFirst, bufSecond);

  // A newer file that evaluates the same: still the stored one.
  ShiftConfigurationTime(30);
  EXPECT_EQ(DefaultsConfigurationManager::CachedCommonDefaults,
            oManager.GetRvlConfigData(bufThird, CXString(kQueue)));
  EXPECT_EQ(bufFirst, bufThird);

  // A newer file without Rvl settings: nothing, and nothing stored.
  WriteConfiguration("<ConfigurationPolicy><Feature Name=\"Duplex\"><Model Name=\"Ordan C*\">"
                     "<Setting Name=\"None\"/></Model></Feature></ConfigurationPolicy>");
  ShiftConfigurationTime(60);
  SetCacheExpiration(0);
  EXPECT_EQ(DefaultsConfigurationManager::NoCommonDefaults, oManager.GetRvlConfigData(bufEmpty, CXString(kQueue)));
  EXPECT_TRUE(bufEmpty.empty());
  ByteBuffer bufAfter;
  EXPECT_EQ(DefaultsConfigurationManager::NoCommonDefaults, oManager.GetRvlConfigData(bufAfter, CXString(kQueue)));
}

TEST_F(XMLConfigFileManagerTest, CopiesTakeOverThePrinterAndTheCache) {
  XMLConfigFileManager oFirst{CXString(kQueue)};
  ASSERT_TRUE(oFirst.HasDataCache());
  XMLConfigFileManager oSecond(oFirst);
  EXPECT_FALSE(oFirst.HasDataCache());
  EXPECT_TRUE(oSecond.HasDataCache());
  EXPECT_EQ(oFirst.GetPrinterHandle(), oSecond.GetPrinterHandle());
  XMLConfigFileManager oThird(m_hPrinter);
  EXPECT_EQ(std::string(kQueue), Narrow(oThird.GetQueueName()));
  oThird = oSecond;
  EXPECT_FALSE(oSecond.HasDataCache());
  EXPECT_TRUE(oThird.HasDataCache());
  EXPECT_EQ(std::string(kQueue), Narrow(oThird.GetQueueName()));
}
