// The finisher database over a small finisher document of the tests' own,
// read as a product's finisher file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FeatureId.h"
#include "FinisherDatabase.h"
#include "FinisherDatabaseTestAccess.h"
#include "FreshPlatformRoot.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "SourceTree.h"
#include "ValueId.h"
#include "XmllintJudge.h"

namespace {

namespace DM = DataModelIds;
using recordedreports::CountReports;

// Each refused document makes one report with this text, so the tests count it: none after a good
// read, one after each bad one.
const char16_t kszParseFailure[] = u"Exception thrown when creating an MSXML Parser!";

// Finishings are looked up by keyword, the same text a document puts in a value element: u"20"
// here matches 20 there. It is not the enum's own number.
DM::tagValueEnum Finishing(const char16_t* pszKeyword) {
  return ValueId(FeatureId(DM::FEAT_FINISHINGS), CXString(pszKeyword)).GetValueEnum();
}
// The feature decides which list a unit keyword is looked up in. "not-installed" is a keyword of
// both unit features, so an output unit has to come through here and a punch unit through
// PunchUnit.
DM::tagValueEnum OutputUnit(const char16_t* pszKeyword) {
  return ValueId(FeatureId(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL), CXString(pszKeyword))
      .GetValueEnum();
}
DM::tagValueEnum PunchUnit(const char16_t* pszKeyword) {
  return ValueId(FeatureId(DM::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL), CXString(pszKeyword)).GetValueEnum();
}
// Order and repeats are kept as given, since the tests compare whole vectors and so check the
// order of the stored values too.
std::vector<DM::tagValueEnum> Finishings(std::initializer_list<const char16_t*> keywords) {
  std::vector<DM::tagValueEnum> v;
  for (const char16_t* psz : keywords) v.push_back(Finishing(psz));
  return v;
}

// Units in an order that puts the skipped and ignored elements between them;
// "punch-unknown" is listed twice with different values.
const char kFinisherDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<finisher-capabilities>
  <installable-output-delivery-unit-actual>
    <name>not-installed</name>
    <finishings><value>3</value></finishings>
  </installable-output-delivery-unit-actual>
  <installable-output-delivery-unit-actual>
    <finishings><value>20</value></finishings>
  </installable-output-delivery-unit-actual>
  <unrelated><name>installed</name></unrelated>
  <installable-output-delivery-unit-actual>
    <name>booklet-finisher</name>
    <finishings>
      <value>3</value><value>20</value><value>28</value><value>110</value><value>111</value>
      <value>1003</value><value>1004</value><value>1008</value><value>1011</value>
    </finishings>
  </installable-output-delivery-unit-actual>
  <installable-output-delivery-unit-actual>
    <name>installed</name>
    <finishings><value>2000</value></finishings>
  </installable-output-delivery-unit-actual>
  <installable-output-delivery-unit-actual>
    <name>offset-catch-tray</name>
    <finishing-template/>
  </installable-output-delivery-unit-actual>
  <installable-hole-punch-unit-actual>
    <name>not-installed</name>
    <finishings/>
  </installable-hole-punch-unit-actual>
  <installable-hole-punch-unit-actual>
    <name>punch-2-and-3-hole-stack</name>
    <finishings><value>90</value><value>91</value></finishings>
  </installable-hole-punch-unit-actual>
  <installable-hole-punch-unit-actual>
    <name>punch-unknown</name>
    <finishings><value>5</value><value>91</value></finishings>
  </installable-hole-punch-unit-actual>
  <installable-hole-punch-unit-actual>
    <name>punch-unknown</name>
    <finishings><value>92</value></finishings>
  </installable-hole-punch-unit-actual>
</finisher-capabilities>
)";

// A model without a printer whose map data names its finisher file; the
// file lies in the product-data folder of a fresh platform root.
class FinisherDatabaseTest : public recordedreports::RecordingTest {
 protected:
  // The base class goes first so that reports are recorded from the start, and the root is entered
  // before any product path is used. A failed assertion here skips the test body, but TearDown
  // still runs.
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-finisher-db", u"finisher-user", true));
    // The product maps are static and shared by the whole process, so entries left by another test
    // are cleared before this one adds its own.
    ResetProductData();
    ProductData::m_sTransientPath = CXString(u"C:\\FinisherProduct");
    // The FDB entry is a path relative to the product's version folder. Together with the
    // transient path above it leads to the file that WriteFinisherFile writes, so the three must
    // be changed together.
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Finisher Test"),
                                                                          CXString(u"FDB=TST\\finisher.xml;"));
    // The product is built only after the static maps are filled. Its validation is checked at
    // once, so a bad setup stops here and does not show up later as a wrong finisher entry.
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Finisher Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
  }
  // The product goes first, while the maps and the root it was built on are still there. After a
  // failed SetUp the pointer may be null, and resetting it then does nothing.
  void TearDown() override {
    m_apoProduct.reset();
    ResetProductData();
    m_oRoot.Leave();
  }
  // Two maps with nearly the same name exist, and both are cleared along with the path. SetUp and
  // TearDown both call this, so nothing passes from one test to the next in either direction.
  static void ResetProductData() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  // An earlier document at the same path is replaced whole. Binary mode keeps the bytes and the
  // size exactly as given, which the test of a changed file of equal size relies on.
  static void WriteFinisherFile(const std::string& krstrBytes) {
    // The host path is worked out on each call, because the folder behind C: belongs to the root
    // entered for the current test.
    const std::filesystem::path oPath(plat::ToHostPath(u"C:\\FinisherProduct\\V5.0\\TST\\finisher.xml"));
    std::filesystem::create_directories(oPath.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is therefore complete before initialize opens it.
    std::ofstream(oPath, std::ios::binary | std::ios::trunc) << krstrBytes;
  }
  // Every call writes the same file, so one test can give several documents in turn, either to a
  // new database or to one that already holds entries. The result is that of initialize, false for
  // a document that cannot be read.
  bool Initialize(FinisherDatabase& roDatabase, const std::string& krstrDocument) {
    WriteFinisherFile(krstrDocument);
    return roDatabase.initialize(*m_apoProduct);
  }

  ordantest::FreshPlatformRoot m_oRoot;
  // Declared after the root, so it is destroyed before it even if TearDown did not release it.
  std::unique_ptr<ProductData> m_apoProduct;
};

TEST_F(FinisherDatabaseTest, FindsTheOutputUnitsOfTheDocument) {
  FinisherDatabase oDatabase;
  ASSERT_TRUE(Initialize(oDatabase, kFinisherDocument));
  // The return value alone would not show a failure that was reported on the way to a good result,
  // so the reports are checked as well.
  EXPECT_EQ(CountReports(kszParseFailure), 0u);

  // The stapling and bind-fold lists are the stored values filtered, in stored order. For
  // "booklet-finisher" 110 counts as stapling, while 1004 and 1008 are in neither list.
  // "offset-catch-tray" has no finishings element and still gets an entry: an empty list, with
  // custom finishing switched on by its finishing template.
  const struct {
    const char16_t* pszUnit;
    std::vector<DM::tagValueEnum> vValues;  // as stored
    std::vector<DM::tagValueEnum> vStapling;
    std::vector<DM::tagValueEnum> vBindFold;
    bool fCustom;
  } kaCases[] = {
      {u"not-installed", Finishings({u"3"}), {}, {}, false},
      {u"booklet-finisher", Finishings({u"3", u"20", u"28", u"110", u"111", u"1003", u"1004", u"1008", u"1011"}),
       Finishings({u"20", u"28", u"110"}), Finishings({u"1003", u"1011"}), false},
      {u"installed", Finishings({u"2000"}), Finishings({u"2000"}), {}, false},
      {u"offset-catch-tray", {}, {}, {}, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszUnit));
    const FinisherDBEntry* kpoEntry = oDatabase.getFinisher(OutputUnit(c.pszUnit));
    // A missing entry ends the test here, before the pointer is used below.
    ASSERT_NE(kpoEntry, nullptr);
    EXPECT_EQ(kpoEntry->getFinishingValues(), c.vValues);
    // The lists are appended to, never replaced.
    std::vector<DM::tagValueEnum> vStapling{DM::VAL_UNSPECIFIED}, vBindFold{DM::VAL_UNSPECIFIED};
    kpoEntry->getSupportedStaplingValues(vStapling);
    kpoEntry->getSupportedBindFoldValues(vBindFold);
    // The value put in beforehand must still be first, and what follows it is the answer. For
    // "booklet-finisher" the stapling list is the unspecified value, then 20, 28 and 110.
    EXPECT_EQ(vStapling.front(), DM::VAL_UNSPECIFIED);
    EXPECT_EQ(std::vector<DM::tagValueEnum>(vStapling.begin() + 1, vStapling.end()), c.vStapling);
    EXPECT_EQ(std::vector<DM::tagValueEnum>(vBindFold.begin() + 1, vBindFold.end()), c.vBindFold);
    EXPECT_EQ(kpoEntry->doesSupportCustomFinishing(), c.fCustom);
  }
  // The unit without a name and the unrelated element added nothing.
  EXPECT_EQ(FinisherDatabaseTestAccess::FinisherCount(oDatabase), 4u);
}

TEST_F(FinisherDatabaseTest, FindsTheHolePunchUnitsOfTheDocumentTheFirstListingWinning) {
  FinisherDatabase oDatabase;
  ASSERT_TRUE(Initialize(oDatabase, kFinisherDocument));
  // The four hole positions follow a hole count in this fixed order, with 96 before 95. The
  // document lists none of them: the punch entry adds them when asked for its hole punch values.
  const std::vector<DM::tagValueEnum> kvPositions = Finishings({u"93", u"94", u"96", u"95"});
  // Builds what one hole count turns into: u"90" gives 90, 93, 94, 96, 95.
  auto WithPositions = [&](const char16_t* pszHoles) {
    std::vector<DM::tagValueEnum> v{Finishing(pszHoles)};
    v.insert(v.end(), kvPositions.begin(), kvPositions.end());
    return v;
  };
  // With 90 and 91 stored, each count brings its own run of positions: 90, 93, 94, 96, 95, 91, 93,
  // 94, 96, 95. The repeated positions are expected and must not be merged.
  std::vector<DM::tagValueEnum> vTwoAndThree = WithPositions(u"90");
  const std::vector<DM::tagValueEnum> kvThree = WithPositions(u"91");
  vTwoAndThree.insert(vTwoAndThree.end(), kvThree.begin(), kvThree.end());
  // 5 stands alone, without positions, so 5 and 91 give six values: 5, 91, 93, 94, 96, 95.
  std::vector<DM::tagValueEnum> vUnknown{Finishing(u"5")};
  vUnknown.insert(vUnknown.end(), kvThree.begin(), kvThree.end());

  // Punch is supported as soon as a hole value is stored. Punch-on is expected just for the unit
  // that lists 5. An empty finishings element, as in "not-installed", gives an entry with nothing
  // set.
  const struct {
    const char16_t* pszUnit;
    std::vector<DM::tagValueEnum> vHolePunch;
    bool fPunch;
    bool fPunchOn;
  } kaCases[] = {
      {u"not-installed", {}, false, false},
      {u"punch-2-and-3-hole-stack", vTwoAndThree, true, false},
      {u"punch-unknown", vUnknown, true, true},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszUnit));
    const FinisherDBPunchEntry* kpoEntry = oDatabase.getPuncher(PunchUnit(c.pszUnit));
    ASSERT_NE(kpoEntry, nullptr);
    std::vector<DM::tagValueEnum> vHolePunch;
    kpoEntry->getSupportedHolePunchValues(vHolePunch);
    EXPECT_EQ(vHolePunch, c.vHolePunch);
    EXPECT_EQ(kpoEntry->doesSupportPunch(), c.fPunch);
    EXPECT_EQ(kpoEntry->doesSupportPunchOn(), c.fPunchOn);
  }
  // 92 stands only in the second listing of "punch-unknown", so finding it would mean that the
  // listings were merged or that the later one had won.
  EXPECT_FALSE(oDatabase.getPuncher(PunchUnit(u"punch-unknown"))->doesSupportValue(Finishing(u"92")));
  // Four punch units are listed, and the repeated name leaves three entries.
  EXPECT_EQ(FinisherDatabaseTestAccess::PuncherCount(oDatabase), 3u);
}

TEST_F(FinisherDatabaseTest, AUnitWithoutAnEntryIsNullAndReportedUnlessUnspecified) {
  FinisherDatabase oDatabase;
  ASSERT_TRUE(Initialize(oDatabase, kFinisherDocument));
  // A null report text marks the quiet case: asking for the unspecified unit also gives null, but
  // is not treated as a gap in the database. The two named units are valid keywords that the
  // document does not list.
  const struct {
    bool fPuncher;
    DM::tagValueEnum eUnit;
    const char16_t* pszReport;
  } kaCases[] = {
      {false, OutputUnit(u"oct-mailbox"), u"No Finisher Database entry for oct-mailbox"},
      {false, DM::VAL_UNSPECIFIED, nullptr},
      {true, PunchUnit(u"punch-4-hole-stack"), u"No Punch Database entry for punch-4-hole-stack"},
      {true, DM::VAL_UNSPECIFIED, nullptr},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(static_cast<int>(c.eUnit));
    // Reports pile up over the loop, so they are cleared for each case. Otherwise the counts of
    // one and zero below would include those of the case before.
    recordedreports::ClearReports();
    if (c.fPuncher) {
      EXPECT_EQ(oDatabase.getPuncher(c.eUnit), nullptr);
    } else {
      EXPECT_EQ(oDatabase.getFinisher(c.eUnit), nullptr);
    }
    if (c.pszReport != nullptr) {
      EXPECT_EQ(CountReports(c.pszReport), 1u);
      // Besides the readable message, the failed condition is reported with the parameter's name
      // in it, which shows which of the two lookups made the report.
      EXPECT_EQ(CountReports(c.fPuncher ? u"(ePuncher == VAL_UNSPECIFIED)" : u"(eFinisher == VAL_UNSPECIFIED)"), 1u);
    } else {
      // This text is common to the messages of both lookups, so one check covers finishers and
      // punchers.
      EXPECT_EQ(CountReports(u"Database entry for"), 0u);
    }
  }
}

TEST_F(FinisherDatabaseTest, ADocumentThatCannotBeReadIsReportedAndAddsNothing) {
  // Each bad document names "installed" before it fails.
  const std::string kstrInstalled =
      "<installable-output-delivery-unit-actual><name>installed</name>"
      "<finishings><value>2000</value></finishings></installable-output-delivery-unit-actual>";
  // One bad unit refuses the whole document, however good the units before it are. An empty name
  // element is such an error, while a unit with no name element at all, as in the tests' main
  // document, is merely skipped.
  const struct {
    const char* pszName;
    std::string strDocument;
  } kaCases[] = {
      {"not XML", "<finisher-capabilities>" + kstrInstalled + "<installable-output"},
      {"unknown finishing", "<f>" + kstrInstalled +
                                "<installable-output-delivery-unit-actual><name>oct-mailbox</name>"
                                "<finishings><value>99999</value></finishings></installable-output-delivery-unit-actual></f>"},
      {"unknown unit", "<f>" + kstrInstalled +
                           "<installable-hole-punch-unit-actual><name>punch-9-hole</name>"
                           "</installable-hole-punch-unit-actual></f>"},
      {"empty name", "<f>" + kstrInstalled +
                         "<installable-output-delivery-unit-actual><name/></installable-output-delivery-unit-actual></f>"},
      {"no document element", ""},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    FinisherDatabase oDatabase;
    ASSERT_TRUE(Initialize(oDatabase, kFinisherDocument));
    // Cleared after the good read, so that the single reports counted below belong to the bad
    // document.
    recordedreports::ClearReports();
    EXPECT_FALSE(Initialize(oDatabase, c.strDocument));
    // These counts have to be taken before the second read into oEmpty further down, which reports
    // the same failure again.
    EXPECT_EQ(CountReports(kszParseFailure), 1u);
    EXPECT_EQ(CountReports(u"Failed Condition:\t(0)"), 1u);
    EXPECT_EQ(CountReports(u"The finisher document was not read: "), 1u);
    // What the good document gave is still there; nothing of the bad one is.
    EXPECT_EQ(FinisherDatabaseTestAccess::FinisherCount(oDatabase), 4u);
    EXPECT_EQ(FinisherDatabaseTestAccess::PuncherCount(oDatabase), 3u);
    EXPECT_EQ(oDatabase.getFinisher(OutputUnit(u"installed"))->getFinishingValues(), Finishings({u"2000"}));
    // The first database already knew "installed", so its count could not show a unit added before
    // the failure. An empty database can: one entry left over from the bad document would make
    // this 1.
    FinisherDatabase oEmpty;
    EXPECT_FALSE(Initialize(oEmpty, c.strDocument));
    EXPECT_EQ(FinisherDatabaseTestAccess::FinisherCount(oEmpty), 0u);
  }
}

// What a database holds, unit by unit: its finishings and, for an output
// unit, whether it takes a finishing template.
using FinisherDbContents = std::map<std::pair<bool, DM::tagValueEnum>, std::pair<std::vector<DM::tagValueEnum>, bool>>;
// The flag in the key is true for output units and false for punch units, which keeps the two
// kinds apart even where their unit values are equal. Entry pointers are left out on purpose,
// because every database has its own and equal databases would then never compare equal.
FinisherDbContents Contents(const FinisherDatabase& kroDatabase) {
  FinisherDbContents m;
  for (const auto& krEntry : FinisherDatabaseTestAccess::Finishers(kroDatabase))
    m[{true, krEntry.first}] = {krEntry.second->getFinishingValues(), krEntry.second->doesSupportCustomFinishing()};
  // Punch entries are not asked about a finishing template, so the second part is a constant false
  // that compares equal on both sides.
  for (const auto& krEntry : FinisherDatabaseTestAccess::Punchers(kroDatabase))
    m[{false, krEntry.first}] = {krEntry.second->getFinishingValues(), false};
  return m;
}

std::string ReadWhole(const std::string& krstrPath) {
  // A file that cannot be opened gives an empty string. The case using it would then fail, since
  // an empty document is not streamed. Binary mode leaves line ends as they are in the file.
  std::ifstream in(krstrPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The streaming read takes a plain document as the tree's walk does, and
// leaves to the tree every document the two could read differently.
TEST_F(FinisherDatabaseTest, AStreamedDocumentGivesTheUnitsTheTreeGivesOrIsLeftToTheTree) {
  const std::string kstrUnit = "<installable-output-delivery-unit-actual>";
  const std::string kstrEnd = "</installable-output-delivery-unit-actual>";
  // The table fixes only which reader takes a document. The units themselves are not spelled out,
  // because the tree's reading is the measure. In the case with the cut text, for example, both
  // must take the same part of the value, and taking the joined "203" in just one of them would
  // show as a difference.
  const struct {
    const char* pszName;
    std::string strDocument;
    // False means that the streaming read declines, not that the document is bad. The tree then
    // decides, and it may accept or refuse.
    bool fStreamed;
  } kaCases[] = {
      {"the built-in document", ReadWhole(ordantest::SourceDir() + "/deviceinterface/FinisherCapabilities.xml"), true},
      {"the tests' document", kFinisherDocument, true},
      {"spaces and comments between values",
       "<f>" + kstrUnit + "\n  <!-- a unit -->\n  <name>installed</name>\n  <finishings>\n    <value>3</value>\n"
                          "    <!-- stapling --><value>20</value>\n  </finishings>\n" + kstrEnd + "\n</f>\n", true},
      {"a text cut by a comment: its first part",
       "<f>" + kstrUnit + "<name>installed</name><finishings><value>20<!-- x -->3</value></finishings>" + kstrEnd + "</f>",
       true},
      {"a declaration in single quotes, standalone", "<?xml version='1.0' encoding='utf-8' standalone='yes'?>\r\n<f>" +
                                                         kstrUnit + "<name>installed</name>" + kstrEnd + "</f>\r\n",
       true},
      {"the first name and the first finishings count",
       "<f>" + kstrUnit + "<name>installed</name><finishings><value>20</value></finishings><name>main-tray</name>"
                          "<finishings><value>28</value></finishings>" + kstrEnd + "</f>", true},
      {"units and values nested deeper are not the document's",
       "<f><group>" + kstrUnit + "<name>main-tray</name>" + kstrEnd + "</group>" + kstrUnit +
           "<name>installed</name><finishings><group><value>20</value></group><value>28</value></finishings>"
           "<x><finishing-template/></x>" + kstrEnd + "</f>", true},
      {"a finishing template with content",
       "<f>" + kstrUnit + "<name>installed</name><finishing-template>any</finishing-template>" + kstrEnd + "</f>", true},
      {"a name only in a child element", "<f>" + kstrUnit + "<name><b>installed</b></name>" + kstrEnd + "</f>", false},
      {"a name with spaces around it", "<f>" + kstrUnit + "<name> installed </name>" + kstrEnd + "</f>", false},
      {"a value of white space", "<f>" + kstrUnit + "<name>installed</name><finishings><value> </value></finishings>" +
                                     kstrEnd + "</f>", false},
      {"CDATA", "<f>" + kstrUnit + "<name>installed</name><finishings><value><![CDATA[20]]></value></finishings>" +
                    kstrEnd + "</f>", false},
      {"a document type", "<!DOCTYPE f []><f>" + kstrUnit + "<name>installed</name>" + kstrEnd + "</f>", false},
      {"a prefixed name", "<f xmlns:p=\"urn:p\"><p:installable-output-delivery-unit-actual><name>installed</name>"
                          "</p:installable-output-delivery-unit-actual></f>", false},
      {"an unknown unit", "<f>" + kstrUnit + "<name>no-such-unit</name>" + kstrEnd + "</f>", false},
      {"a character reference", "<f>" + kstrUnit + "<name>install&#101;d</name>" + kstrEnd + "</f>", false},
      {"an attribute", "<f version=\"2\">" + kstrUnit + "<name>installed</name>" + kstrEnd + "</f>", false},
      {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><f>" + kstrUnit + "<name>installed</name>" +
                               kstrEnd + "</f>", false},
      {"a second document element", "<f>" + kstrUnit + "<name>installed</name>" + kstrEnd + "</f><g/>", false},
      {"end tags out of order", "<f>" + kstrUnit + "<name>installed" + kstrEnd + "</name></f>", false},
      {"not XML", "<f>" + kstrUnit + "<name>installed</name>", false},
      {"no document element", "", false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // The length is passed along, so the bytes need no end mark and the empty document is simply a
    // buffer of length 0.
    const ByteBuffer kbuf(reinterpret_cast<const BYTE*>(c.strDocument.data()), DWORD(c.strDocument.size()));
    // Each reader fills a database of its own. In a shared one the units already known would stay,
    // and a different second reading would go unnoticed.
    FinisherDatabase oTree;
    const bool kfTree = FinisherDatabaseTestAccess::ReadDocumentTree(oTree, kbuf);
    FinisherDatabase oStream;
    const bool kfStreamed = FinisherDatabaseTestAccess::ReadPlainDocument(oStream, kbuf);
    EXPECT_EQ(kfStreamed, c.fStreamed);
    // The streaming read may not take a document that the tree refuses. When it declines, the
    // contents of oStream do not matter and are not looked at.
    if (kfStreamed) {
      EXPECT_TRUE(kfTree);
      EXPECT_EQ(Contents(oStream), Contents(oTree));
    }
    // Either way the database reads it as the tree does.
    FinisherDatabase oRead;
    // This is the entry point that chooses between the two readers, so its result must follow the
    // tree for every row, streamed or not.
    EXPECT_EQ(FinisherDatabaseTestAccess::ParseandBuildFinisherDBEntries(oRead, kbuf), kfTree);
    // After a refusal the database must be empty, even where valid units came before the fault, as
    // in the case with a second document element.
    EXPECT_EQ(Contents(oRead), kfTree ? Contents(oTree) : FinisherDbContents());
  }
}

TEST_F(FinisherDatabaseTest, ASecondDocumentAddsOnlyUnitsNotYetKnown) {
  FinisherDatabase oDatabase;
  ASSERT_TRUE(Initialize(oDatabase, kFinisherDocument));
  // This overwrites the file that the first call read, so the result also depends on the new text
  // being noticed at the same path.
  ASSERT_TRUE(Initialize(oDatabase, R"(<finisher-capabilities>
      <installable-output-delivery-unit-actual><name>not-installed</name>
        <finishings><value>20</value></finishings></installable-output-delivery-unit-actual>
      <installable-output-delivery-unit-actual><name>oct-mailbox</name>
        <finishings><value>28</value></finishings></installable-output-delivery-unit-actual>
    </finisher-capabilities>)"));
  // The first listing wins across documents just as it does within one: 20 is neither added to the
  // known 3 nor put in its place, while the new "oct-mailbox" is taken over with its 28.
  EXPECT_EQ(oDatabase.getFinisher(OutputUnit(u"not-installed"))->getFinishingValues(), Finishings({u"3"}));
  EXPECT_EQ(oDatabase.getFinisher(OutputUnit(u"oct-mailbox"))->getFinishingValues(), Finishings({u"28"}));
}

// A document read before is not parsed again for the next model, yet every
// database gets its own entries; a file rewritten with other units (here of
// the same size) is read again.
TEST_F(FinisherDatabaseTest, TheSameFileIsKeptOnceAndAChangedFileIsReadAgain) {
  const std::string kstrFirst =
      "<f><installable-output-delivery-unit-actual><name>hvf</name><finishings><value>20</value></finishings>"
      "</installable-output-delivery-unit-actual></f>";
  std::string strChanged = kstrFirst;
  // Four characters replace four, so path and size stay the same and only the content differs. The
  // angle brackets tie the search to the text of the value element.
  strChanged.replace(strChanged.find(">20<"), 4, ">28<");
  FinisherDatabase oFirst;
  ASSERT_TRUE(Initialize(oFirst, kstrFirst));
  // The kept documents belong to the class, not to one database, and earlier tests in the process
  // may have added some. The count is therefore compared with itself and not with a fixed number.
  const size_t kcKept = FinisherDatabase::KeptDocumentCount();
  EXPECT_GE(kcKept, 1u);
  FinisherDatabase oSecond;
  // The file is written anew with the same bytes, and that must not add a second kept copy.
  ASSERT_TRUE(Initialize(oSecond, kstrFirst));
  EXPECT_EQ(FinisherDatabase::KeptDocumentCount(), kcKept) << "the same document is kept once";
  const DM::tagValueEnum keHvf = OutputUnit(u"hvf");
  ASSERT_NE(oSecond.getFinisher(keHvf), nullptr);
  // Shared entries would tie the databases together, so the pointers must differ even though both
  // databases come from the same kept document.
  EXPECT_NE(oFirst.getFinisher(keHvf), oSecond.getFinisher(keHvf)) << "each database owns its entries";
  EXPECT_EQ(oSecond.getFinisher(keHvf)->getFinishingValues(), Finishings({u"20"}));

  FinisherDatabase oThird;
  ASSERT_TRUE(Initialize(oThird, strChanged));
  // 28 shows that the rewritten file was read. A kept copy chosen by path and size alone would
  // still give 20. The two-staple flag below follows from the same value.
  EXPECT_EQ(oThird.getFinisher(keHvf)->getFinishingValues(), Finishings({u"28"}));
  EXPECT_TRUE(oThird.getFinisher(keHvf)->doesSupport2Staple());
  // A document that cannot be read is not kept: it is reported every time.
  for (int i = 0; i < 2; ++i) {
    FinisherDatabase oBad;
    EXPECT_FALSE(Initialize(oBad, "<f><installable-output-delivery-unit-actual><name>no-such-unit-keyword</name>"
                                  "</installable-output-delivery-unit-actual></f>"));
    EXPECT_EQ(FinisherDatabaseTestAccess::FinisherCount(oBad), 0u);
  }
  // Two tries give two reports. Had the refused document been kept after the first try, the second
  // would have passed in silence.
  EXPECT_EQ(CountReports(kszParseFailure), 2u);
  // Many other documents push the oldest out; the kept number stays bounded.
  for (int i = 0; i < 20; ++i) {
    FinisherDatabase oOther;
    // The added spaces, from 1 to 20, follow the root element, where XML allows white space. This
    // gives twenty different documents with the same units, well over the limit of 8 checked
    // below.
    ASSERT_TRUE(Initialize(oOther, kstrFirst + std::string(static_cast<size_t>(i) + 1, ' ')));
  }
  EXPECT_LE(FinisherDatabase::KeptDocumentCount(), 8u);
  FinisherDatabase oAgain;
  // The first document comes back after twenty others, and it must give the same units whether it
  // is still kept or has to be parsed again.
  ASSERT_TRUE(Initialize(oAgain, kstrFirst));
  EXPECT_EQ(oAgain.getFinisher(keHvf)->getFinishingValues(), Finishings({u"20"}));
}

TEST_F(FinisherDatabaseTest, AProductWithoutAFinisherFileReadsTheBuiltInDocument) {
  // The shipped document is well-formed for an outside judge too.
  ordantest::ExpectXmllintAcceptsWherePresent(ordantest::SourceDir() + "/deviceinterface/FinisherCapabilities.xml");
  // A default-built product has no model and so names no finisher file, which makes initialize
  // fall back to the built-in document. The fixture's own product is not used here.
  ProductData oNoModel;
  FinisherDatabase oDatabase;
  ASSERT_TRUE(oDatabase.initialize(oNoModel));
  EXPECT_EQ(CountReports(kszParseFailure), 0u);
  // 107 output units, one of them empty; 14 punch units, one listed twice.
  EXPECT_EQ(FinisherDatabaseTestAccess::FinisherCount(oDatabase), 106u);
  // Of the 14 punch units the repeated one counts once, which leaves 13.
  EXPECT_EQ(FinisherDatabaseTestAccess::PuncherCount(oDatabase), 13u);
  size_t cCustom = 0;
  for (const auto& krEntry : FinisherDatabaseTestAccess::Finishers(oDatabase))
    cCustom += krEntry.second->doesSupportCustomFinishing() ? 1 : 0;
  EXPECT_EQ(cCustom, 35u);

  // Some rows differ from the tests' own document on purpose or not, but they tell the two apart:
  // here "offset-catch-tray" has 3 and no template and "installed" has 3, 20 and 28, where the
  // tests' document gives a template without values and 2000.
  const struct {
    const char16_t* pszUnit;
    std::vector<DM::tagValueEnum> vValues;
    bool fCustom;
  } kaRows[] = {
      {u"not-installed", Finishings({u"3"}), false},
      {u"main-tray", Finishings({u"3"}), false},
      {u"simple-catch-tray", Finishings({u"3"}), false},
      {u"offset-catch-tray", Finishings({u"3"}), false},
      {u"installed", Finishings({u"3", u"20", u"28"}), false},
      {u"office-finisher", Finishings({u"3", u"20", u"28"}), false},
      {u"standard-finisher", Finishings({u"3", u"20", u"28", u"1008", u"1011"}), false},
      {u"booklet-finisher", Finishings({u"3", u"20", u"28", u"110", u"111", u"1003", u"1004", u"1008", u"1011"}), false},
      {u"dfa-compliant", Finishings({u"3"}), true},
  };
  for (const auto& c : kaRows) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszUnit));
    const FinisherDBEntry* kpoEntry = oDatabase.getFinisher(OutputUnit(c.pszUnit));
    ASSERT_NE(kpoEntry, nullptr);
    EXPECT_EQ(kpoEntry->getFinishingValues(), c.vValues);
    EXPECT_EQ(kpoEntry->doesSupportCustomFinishing(), c.fCustom);
  }
  // The loop above has already stopped the test if this unit or "booklet-finisher" is missing, so
  // both can be used by reference here. The one value of this unit, 3, sets no flag.
  const FinisherDBEntry& kroNone = *oDatabase.getFinisher(OutputUnit(u"not-installed"));
  EXPECT_FALSE(kroNone.doesSupportStaple() || kroNone.doesSupportPunch() || kroNone.doesSupportFold() ||
               kroNone.doesSupportBooklet() || kroNone.doesSupportBind() || kroNone.doesSupportZFold());
  const FinisherDBEntry& kroBooklet = *oDatabase.getFinisher(OutputUnit(u"booklet-finisher"));
  // Each flag comes from a stored value: 20 gives one staple, 28 two staples, 110 and 111 booklet,
  // 1003 and 1004 fold, 1008 and 1011 Z-fold.
  EXPECT_TRUE(kroBooklet.doesSupportStaple() && kroBooklet.doesSupport1Staple() && kroBooklet.doesSupport2Staple() &&
              kroBooklet.doesSupportBooklet() && kroBooklet.doesSupportFold() && kroBooklet.doesSupportZFold());
  // Booklet and booklet maker are separate flags. The second comes from 13, which this unit does
  // not list.
  EXPECT_FALSE(kroBooklet.doesSupportPunch() || kroBooklet.doesSupportBookletMaker());
  std::vector<DM::tagValueEnum> vStapling;
  kroBooklet.getSupportedStaplingValues(vStapling);
  EXPECT_EQ(vStapling, Finishings({u"20", u"28", u"110"}));

  const struct {
    const char16_t* pszUnit;
    std::vector<DM::tagValueEnum> vValues;
  } kaPunches[] = {
      {u"not-installed", {}},
      {u"punch-2-and-3-hole-stack", Finishings({u"90", u"91"})},
      {u"punch-unknown", Finishings({u"5", u"91"})},
      {u"punch-4-hole-sheet", Finishings({u"92"})},  // its first listing
  };
  for (const auto& c : kaPunches) {
    SCOPED_TRACE(recordedreports::Narrow(c.pszUnit));
    const FinisherDBPunchEntry* kpoEntry = oDatabase.getPuncher(PunchUnit(c.pszUnit));
    ASSERT_NE(kpoEntry, nullptr);
    EXPECT_EQ(kpoEntry->getFinishingValues(), c.vValues);
  }
  std::vector<DM::tagValueEnum> vHoles;
  oDatabase.getPuncher(PunchUnit(u"punch-2-and-3-hole-stack"))->getSupportedHolePunchValues(vHoles);
  // The entry stores only 90 and 91, as the loop above checks. The positions are added to this
  // list when it is asked for.
  EXPECT_EQ(vHoles, Finishings({u"90", u"93", u"94", u"96", u"95", u"91", u"93", u"94", u"96", u"95"}));
  EXPECT_TRUE(oDatabase.getPuncher(PunchUnit(u"punch-unknown"))->doesSupportPunchOn());
}

// Which flags each "finishings" value sets, one value per entry.
TEST(FinisherDBEntryTest, EachFinishingSetsItsFlags) {
  // Bit i stands for element i of afFlags further down, so this enum and that array must keep the
  // same order. A new flag needs a place in both.
  enum : unsigned {
    S = 1u << 0,     // staple
    S1 = 1u << 1,    // one staple
    S2 = 1u << 2,    // two staples
    SF1 = 1u << 3,   // one staple-free staple
    SF2 = 1u << 4,   // two staple-free staples
    S4 = 1u << 5,    // four staples
    C = 1u << 6,     // centre staple
    P = 1u << 7,     // punch
    CP = 1u << 8,    // coil punch
    F = 1u << 9,     // fold
    Z = 1u << 10,    // Z-fold
    B = 1u << 11,    // booklet
    BM = 1u << 12,   // booklet maker
    BI = 1u << 13,   // bind
  };
  // The keywords of a row are tried one at a time, and each must give the whole row by itself. The
  // flags do not follow from the three list columns: 265 is a stapling value that sets no flag,
  // 1004 sets fold without being a bind-fold value, and 254 sets coil punch without being a hole
  // punch value.
  const struct {
    std::vector<const char16_t*> vKeywords;
    unsigned uFlags;
    bool fStapling;
    bool fBindFold;
    bool fHolePunch;
  } kaCases[] = {
      {{u"13"}, BM, false, false, false},
      {{u"20", u"21", u"22", u"23"}, S | S1, true, false, false},
      {{u"28", u"29", u"30", u"31"}, S | S2, true, false, false},
      {{u"32", u"33", u"34", u"35"}, C, true, false, false},
      {{u"40", u"41", u"42", u"43"}, S | S4, true, false, false},
      {{u"44", u"45", u"46", u"47"}, S, true, false, false},
      {{u"2000"}, S, true, false, false},
      {{u"259", u"260", u"261", u"262"}, S | SF1, true, false, false},
      {{u"263", u"264", u"266"}, S | SF2, true, false, false},
      {{u"265"}, 0, true, false, false},
      {{u"90", u"91", u"92", u"5"}, P, false, false, true},
      {{u"93", u"94", u"95", u"96"}, 0, false, false, true},
      {{u"254", u"255", u"256", u"257"}, CP, false, false, false},
      {{u"1000", u"1001", u"1003"}, F, false, true, false},
      {{u"1004", u"1005", u"1012"}, F, false, false, false},
      {{u"1011"}, Z, false, true, false},
      {{u"1008"}, Z, false, false, false},
      {{u"50", u"52"}, BI, false, false, false},
      {{u"110"}, B, true, false, false},
      {{u"111"}, B, false, false, false},
      {{u"3", u"7", u"14", u"113"}, 0, false, false, false},
  };
  for (const auto& c : kaCases) {
    for (const char16_t* pszKeyword : c.vKeywords) {
      SCOPED_TRACE(recordedreports::Narrow(pszKeyword));
      // A new entry for every keyword, because flags add up within an entry and those of the
      // keyword before would show in the result.
      FinisherDBEntry oEntry(DM::VAL_UNSPECIFIED);
      oEntry.addFinishingValue(Finishing(pszKeyword));
      const bool afFlags[] = {oEntry.doesSupportStaple(),
                              oEntry.doesSupport1Staple(),
                              oEntry.doesSupport2Staple(),
                              oEntry.doesSupport1StapleFreeStaple(),
                              oEntry.doesSupport2StapleFreeStaple(),
                              oEntry.doesSupport4Staple(),
                              oEntry.doesSupportCenterStaple(),
                              oEntry.doesSupportPunch(),
                              oEntry.doesSupportCoilPunch(),
                              oEntry.doesSupportFold(),
                              oEntry.doesSupportZFold(),
                              oEntry.doesSupportBooklet(),
                              oEntry.doesSupportBookletMaker(),
                              oEntry.doesSupportBind()};
      unsigned uFlags = 0;
      // For 20 the first two answers are true, so the sum is 1 | 2 = 3, which is S | S1. Comparing
      // the whole mask also catches a flag that is set without being expected.
      for (size_t i = 0; i < std::size(afFlags); ++i) uFlags |= afFlags[i] ? 1u << i : 0u;
      EXPECT_EQ(uFlags, c.uFlags);
      // None of these values switches on custom finishing. In a document that comes from the
      // finishing-template element.
      EXPECT_FALSE(oEntry.doesSupportCustomFinishing());
      // The value itself is stored even when it sets no flag, as with 3 or 93.
      EXPECT_TRUE(oEntry.doesSupportValue(Finishing(pszKeyword)));
      EXPECT_EQ(FinisherDBEntry::isStaplingValue(Finishing(pszKeyword)), c.fStapling);
      EXPECT_EQ(FinisherDBEntry::isBindFoldValue(Finishing(pszKeyword)), c.fBindFold);
      EXPECT_EQ(FinisherDBPunchEntry::isHolePunchValue(Finishing(pszKeyword)), c.fHolePunch);
    }
  }
}

}  // namespace

namespace {

// The built-in document is read once per process; every database gets its
// own copies of the entries, and what a database already knows stays.
TEST(FinisherDatabaseBuiltInTest, EveryDatabaseGetsItsOwnCopyOfTheBuiltInEntries) {
  // There is no fixture in this test, so it enters and leaves a platform root of its own.
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("hubmodel", u"tester", false));
  {
    // The inner block ends before the root is left, so the product and both databases are gone by
    // then.
    ProductData oNoModel;
    FinisherDatabase oFirst;
    FinisherDatabase oSecond;
    const char kszOwn[] =
        "<f><installable-output-delivery-unit-actual><name>hvf</name><finishings><value>20</value></finishings>"
        "</installable-output-delivery-unit-actual></f>";
    // The bytes go straight to the parser, without a file. The size leaves out the string's
    // closing null, which is not part of the document. Afterwards oSecond knows "hvf" with 20
    // alone, before the built-in units arrive.
    ASSERT_TRUE(FinisherDatabaseTestAccess::ParseandBuildFinisherDBEntries(
        oSecond, ByteBuffer(reinterpret_cast<const BYTE*>(kszOwn), DWORD(sizeof kszOwn - 1))));
    ASSERT_TRUE(oFirst.initialize(oNoModel));
    ASSERT_TRUE(oSecond.initialize(oNoModel));
    // Equal counts show that "hvf", which the built-in document lists as well, did not become a
    // second entry in oSecond and did not keep the other built-in units out.
    EXPECT_EQ(FinisherDatabaseTestAccess::FinisherCount(oFirst), FinisherDatabaseTestAccess::FinisherCount(oSecond));
    EXPECT_EQ(FinisherDatabaseTestAccess::PuncherCount(oFirst), FinisherDatabaseTestAccess::PuncherCount(oSecond));
    const DataModelIds::tagValueEnum keHvf =
        ValueId(FeatureId(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL), CXString(u"hvf")).GetValueEnum();
    ASSERT_NE(oFirst.getFinisher(keHvf), nullptr);
    // Both entries exist, yet they are different objects, one per database.
    EXPECT_NE(oFirst.getFinisher(keHvf), oSecond.getFinisher(keHvf));
    // A value that oSecond's own listing does not have: finding it would mean that the built-in
    // "hvf" had been merged in or had replaced the entry.
    EXPECT_FALSE(oSecond.getFinisher(keHvf)->doesSupportValue(DataModelIds::VAL_FIN_2_STAPLE_L)) << "its own listing stays";
  }
  oRoot.Leave();
}

}  // namespace
