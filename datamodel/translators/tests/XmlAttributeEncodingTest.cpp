// The XML form of one attribute and the order of siblings, through a bare
// document: element names, the syntax and xml:space attributes, value
// texts, ranges, resolutions, lists, and the characters XML cannot hold.
#include <gtest/gtest.h>

#include "AttributeFilterCreator.h"
#include "BooleanValue.h"
#include "BytesValue.h"
#include "CapabilityId.h"
#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "IntegerValue.h"
#include "JtkfParseException.h"
#include "PageSizeValue.h"
#include "RangeOfIntegerValue.h"
#include "ResolutionValue.h"
#include "SortedXmlOutputAttributeComparator.h"
#include "StringValue.h"
#include "TestIds.h"
#include "TranslatorUpgradeServices.h"
#include "XmlExportTestSupport.h"

namespace DM = DataModelIds;

namespace xmlattributeencodingtest {

using namespace settingstests;
using namespace recordedreports;
using namespace xmlexporttests;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::F;

namespace {

// Fixture that gives each test its own Settings, while translators are made on demand. A
// translator holds only references to the members here, so it sees whatever the settings contain
// at the moment of the export and must not outlive the test.
class XmlAttributeEncodingTest : public SettingsTest {
 protected:
  // The base goes first because Context() comes from it. The text resources must be loaded before
  // any export, since integers are formatted through them. If that load fails, the settings stay
  // null and GoogleTest skips the test body.
  void SetUp() override {
    SettingsTest::SetUp();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());  // the integer format
    m_apoSettings = std::make_unique<Settings>(Context());
  }
  // Takes things down in the reverse order of SetUp: the settings go while the base they were
  // built on still stands. The reset does nothing when SetUp stopped early.
  void TearDown() override {
    m_apoSettings.reset();
    TextResourceLoader::ForgetThreadsForTesting();
    SettingsTest::TearDown();
  }
  ListValue& Root() { return m_apoSettings->GetRootList(); }
  std::string Export() { return Translator().Compact(); }
  // Leaves the last arguments at their defaults, so everything passes the filter and no special
  // pages are expanded. Each call starts with context conversion switched off.
  BareDocumentTranslator Translator() {
    return BareDocumentTranslator(*m_apoSettings, m_oPolicies, m_oCreator, m_oUpgrade);
  }
  // The document of one top-level attribute, without "<doc>" and "</doc>".
  std::string One(OdqUniquePtr<Attribute> apo) {
    // The cases of a table share one settings instance, so what the previous case added has to go
    // first.
    Root().DeleteAllAttributes();
    Root().AddAttribute(std::move(apo));
    // Cuts from the end of the first "<doc>" to the last "</doc>". An export that wrote nothing
    // under the root may have neither tag, as with "<doc/>"; the result is then "?" plus the whole
    // text, which matches no expected value and shows in the failure message what was written.
    const std::string s = Export();
    const std::string kOpen = "<doc>", kClose = "</doc>";
    const size_t b = s.find(kOpen), e = s.rfind(kClose);
    if (b == std::string::npos || e == std::string::npos) return "?" + s;
    return s.substr(b + kOpen.size(), e - b - kOpen.size());
  }

  TestFeaturePolicies m_oPolicies;
  // Is built from m_oPolicies, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  AttributeFilterCreator m_oCreator{m_oPolicies, DM::DM_MODE_DOC_AND_DEVICE};
  TranslatorUpgradeServices m_oUpgrade{m_oEvents};
  std::unique_ptr<Settings> m_apoSettings;
};

// Each case is compared with its complete element text, so a change in the order of the XML
// attributes, in escaping or in nesting shows up here.
TEST_F(XmlAttributeEncodingTest, EachKindOfValueHasItsElement) {
  struct Case {
    const char* what;
    // A factory and not a finished attribute: One() takes ownership, and an owning pointer could
    // not be moved out of the const table.
    std::function<OdqUniquePtr<Attribute>()> make;
    std::string expected;
  };
  // The first byte is below 0x10 to show that each byte gives two digits: 0x0A becomes "0A", not
  // "A". The lambda that uses the array captures it by reference, so it must live until the loop
  // ends.
  const BYTE kabBytes[] = {0x0A, 0xBC, 0xFF};
  const Case cases[] = {
      {"integer", [] { return Attr(DM::FEAT_COPIES, new IntegerValue(2)); },
       "<copies syntax=\"integer\">2</copies>"},
      {"boolean", [] { return Attr(DM::FEAT_MY_JOBS, new BooleanValue(true)); },
       "<my-jobs syntax=\"boolean\">true</my-jobs>"},
      {"keyword", [] { return Attr(DM::FEAT_SIDES, Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)); },
       "<sides syntax=\"keyword\">two-sided-long-edge</sides>"},
      {"name keeps its blanks", [] { return Attr(DM::FEAT_JOB_NAME, new StringValue(CXString(u" a b "))); },
       "<job-name syntax=\"name\" xml:space=\"preserve\"> a b </job-name>"},
      {"text", [] { return Attr(DM::FEAT_JOB_MESSAGE_TO_OPERATOR, new StringValue(CXString(u"hi <&>"))); },
       "<job-message-to-operator syntax=\"text\" xml:space=\"preserve\">hi "
       "&lt;&amp;&gt;</job-message-to-operator>"},
      {"bytes as upper-case hex",
       [&] { return Attr(DM::FEAT_JOB_PASSWORD, new BytesValue(ByteBuffer(kabBytes, 3))); },
       "<job-password syntax=\"octetString\">0ABCFF</job-password>"},
      {"resolution", [] { return Attr(DM::FEAT_PRINTER_RESOLUTION, new ResolutionValue(600, 1200, 3)); },
       "<printer-resolution syntax=\"resolution\"><cross-feed syntax=\"integer\">600</cross-feed>"
       "<feed-direction syntax=\"integer\">1200</feed-direction><units syntax=\"integer\">3</units>"
       "</printer-resolution>"},
      {"1setOf of ranges", [] { return Attr(DM::FEAT_PAGE_RANGES, Items({new RangeOfIntegerValue(1, 5)})); },
       "<page-ranges syntax=\"1setOf\"><value syntax=\"rangeOfInteger\"><lower-bound syntax=\"integer\">1"
       "</lower-bound><upper-bound syntax=\"integer\">5</upper-bound></value></page-ranges>"},
      {"tray-feed-allowable is written tray-feed-supported",
       [] { return Attr(DM::FEAT_TRAY_FEED_ALLOWABLE, Items({new StringValue(CXString(u"x"))})); },
       "<tray-feed-supported syntax=\"1setOf\"><value syntax=\"keyword\">x</value></tray-feed-supported>"},
      {"collection",
       [] {
         // Collection takes raw pointers, because the elements of an initializer_list are const
         // and cannot be moved from. release() hands the member over and the collection owns it
         // from then on.
         return Attr(DM::FEAT_MEDIA_COL, Collection({Attr(DM::FEAT_COPIES, new IntegerValue(1)).release()}));
       },
       "<media-col syntax=\"collection\"><copies syntax=\"integer\">1</copies></media-col>"},
      {"keyword-or-name option of the dictionary is a keyword",
       [] { return Attr(DM::FEAT_OUTPUT_BIN, Option(DM::VAL_UNSPECIFIED)); },
       "<output-bin syntax=\"keyword\"></output-bin>"},
  };
  for (const Case& c : cases) {
    // All cases fail at the same line, so the trace is what tells them apart.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(One(c.make()), c.expected);
  }
  // Counted once after the loop, so a failure report raised by one of the cases breaks the test
  // even if its text came out as expected.
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
}

// Covers two levels of order: the items within one list, through the table, and then different
// attributes side by side under the root.
TEST_F(XmlAttributeEncodingTest, SiblingsAreWrittenInTheirOrderAndEqualItemsOnce) {
  struct Case {
    const char* what;
    std::function<OdqUniquePtr<Attribute>()> make;
    std::string expected;
  };
  const Case cases[] = {
      {"a 1setOf integer list holding 7 twice writes one value",
       [] {
         // The items go in as 7, 3, 7 and come out as 3, 7: integers are sorted by value, and the
         // second 7 is left out although it is an item of its own in the list.
         return Attr(DM::FEAT_PAGES_PER_SUBSET,
                     Items({new IntegerValue(7), new IntegerValue(3), new IntegerValue(7)}));
       },
       "<pages-per-subset syntax=\"1setOf\"><value syntax=\"integer\">3</value>"
       "<value syntax=\"integer\">7</value></pages-per-subset>"},
      {"enum keywords order as numbers: 7 before 13, 30 before 31",
       [] {
         // As text "13" would come before "7", so the expected 7, 13, 30, 31 can only come from a
         // comparison by number. The options are deliberately not given in that order.
         return Attr(DM::FEAT_FINISHINGS, Items({Option(DM::VAL_FIN_BOOKLET_MAKER), Option(DM::VAL_FIN_2_STAPLE_B),
                                                 Option(DM::VAL_FINISHINGS_7), Option(DM::VAL_FIN_2_STAPLE_R)}));
       },
       "<finishings syntax=\"1setOf\"><value syntax=\"enum\">7</value><value syntax=\"enum\">13</value>"
       "<value syntax=\"enum\">30</value><value syntax=\"enum\">31</value></finishings>"},
      {"strings keep the list's order",
       [] {
         // "b" is item 0 and "a" is item 1. A sort by text would swap them, so this case shows
         // that the sorting of numbers does not extend to strings.
         return Attr(DM::FEAT_RECIPIENT_EMAIL_ADDRESS,
                     Items({new StringValue(CXString(u"b")), new StringValue(CXString(u"a"))}));
       },
       "<recipient-email-address syntax=\"1setOf\"><value syntax=\"text\" xml:space=\"preserve\">b</value>"
       "<value syntax=\"text\" xml:space=\"preserve\">a</value></recipient-email-address>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(One(c.make()), c.expected);
  }
  // At one level: "kvnd-job" first, then by name, a capability before its feature.
  Root().DeleteAllAttributes();
  // The four attributes are added in exactly the reverse of the expected order, so an export that
  // merely followed the order of adding would fail.
  Root().AddAttribute(Attr(DM::FEAT_SIDES, Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)));
  Root().AddAttribute(Attr(DM::FEAT_COPIES, new IntegerValue(2)));
  Root().AddAttribute(
      Attr(CapabilityId(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE), new RangeOfIntegerValue(1, 9)));
  Root().AddAttribute(Attr(DM::FEAT_JOB, Collection({})));
  const std::string s = Export();
  // "<copies" alone would also match "<copies-supported", so the feature itself is searched for
  // together with the start of its syntax attribute.
  const size_t job = s.find("<kvnd-job"), cap = s.find("<copies-supported"),
               copies = s.find("<copies syntax"), sides = s.find("<sides");
  EXPECT_NE(job, std::string::npos) << s;
  EXPECT_LT(job, cap) << s;
  EXPECT_LT(cap, copies) << s;
  EXPECT_LT(copies, sides) << s;
}

// A sort keeps each attribute's feature name from its first comparison that
// needs it: every pair orders as the attributes themselves do, whichever
// comparisons came first, and the export writes a level in that order.
TEST_F(XmlAttributeEncodingTest, AKeptFeatureNameOrdersEveryPairAsTheAttributesDo) {
  using Keyed = SortedXmlOutputAttributeComparator::Keyed;
  // The positions matter: the checks further down name the attributes by index, from 0 for sides
  // to 7 for kvnd-job.
  std::vector<OdqUniquePtr<Attribute>> vapo;
  vapo.push_back(Attr(DM::FEAT_SIDES, Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)));
  vapo.push_back(Attr(DM::FEAT_COPIES, new IntegerValue(2)));
  vapo.push_back(Attr(CapabilityId(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE), new RangeOfIntegerValue(1, 9)));
  vapo.push_back(Attr(CapabilityId(DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_FEATURES), Items({})));
  vapo.push_back(Attr(DM::FEAT_MEDIA_COL, Collection({})));
  vapo.push_back(Attr(DM::FEAT_JOB_NAME, new StringValue(CXString(u"n"))));
  vapo.push_back(Attr(DM::FEAT_OUTPUT_BIN, Option(DM::VAL_UNSPECIFIED)));
  vapo.push_back(Attr(DM::FEAT_JOB, Collection({})));
  // Keys compared first with the same feature (no name read), then across.
  std::vector<Keyed> vKeyed;
  // One key per attribute, built once and used for all the comparisons below, so that later ones
  // work with whatever earlier ones left in the keys. Fresh keys for each pair would not test
  // that.
  for (const auto& kapo : vapo) vKeyed.emplace_back(*kapo);
  // Runs through all 8 x 8 ordered pairs, including each attribute against itself. The comparison
  // of the bare attributes keeps nothing between calls in this test's keys and serves as the
  // reference.
  for (size_t i = 0; i < vapo.size(); ++i)
    for (size_t j = 0; j < vapo.size(); ++j) {
      SCOPED_TRACE(testing::Message() << i << " against " << j);
      EXPECT_EQ(SortedXmlOutputAttributeComparator::LessThan(vKeyed[i], vKeyed[j]),
                SortedXmlOutputAttributeComparator::LessThan(*vapo[i], *vapo[j]));
      EXPECT_EQ(SortedXmlOutputAttributeComparator::LessThan(vKeyed[j], vKeyed[i]),
                SortedXmlOutputAttributeComparator::LessThan(*vapo[j], *vapo[i]));
    }
  // The names themselves: job first, then by name, a capability before its feature.
  const auto Less = [&](size_t i, size_t j) { return SortedXmlOutputAttributeComparator::LessThan(vKeyed[i], vKeyed[j]); };
  EXPECT_TRUE(Less(7, 1));   // kvnd-job before copies
  EXPECT_TRUE(Less(2, 1));   // copies-supported before copies
  EXPECT_TRUE(Less(1, 5));   // copies before job-name
  EXPECT_TRUE(Less(5, 3));   // job-name before media-col's capability
  EXPECT_TRUE(Less(3, 4));   // media-col's capability before media-col
  EXPECT_TRUE(Less(4, 6));   // media-col before output-bin
  EXPECT_TRUE(Less(6, 0));   // output-bin before sides
  // Nothing may be less than itself; a sort relies on this strict ordering.
  EXPECT_FALSE(Less(1, 1));
  // The export writes the level in that order, a repeated attribute once.
  Root().DeleteAllAttributes();
  // The settings take over the attributes only after the last use of the keys, which were made
  // from them.
  for (auto& rapo : vapo) Root().AddAttribute(std::move(rapo));
  const std::string s = Export();
  const char* const kapszOrder[] = {"<kvnd-job", "<copies-supported", "<copies syntax", "<job-name",
                                    "<media-col-supported", "<media-col syntax", "<output-bin", "<sides"};
  size_t uiLast = 0;
  for (const char* psz : kapszOrder) {
    const size_t ui = s.find(psz);
    // Has to stop the test: npos is the largest size_t, so a missing element would otherwise pass
    // the order check that follows.
    ASSERT_NE(ui, std::string::npos) << psz << " in " << s;
    EXPECT_GE(ui, uiLast) << psz << " in " << s;
    uiLast = ui;
  }
}

TEST_F(XmlAttributeEncodingTest, CharactersXmlForbidsAreDroppedWithAReport) {
  // The literal is split because a \x escape takes in all hex digits that follow, and b and c are
  // such digits. U+0001, U+001B and U+FFFE are dropped. The carriage return is kept as &#13;,
  // since an XML parser would turn a raw CR LF into a single LF; line feed and tab stay as they
  // are.
  EXPECT_EQ(One(Attr(DM::FEAT_JOB_NAME, new StringValue(CXString(u"a\x01"
                                                                 "b\x1B"
                                                                 "c\r\nd\tz\xFFFE")))),
            "<job-name syntax=\"name\" xml:space=\"preserve\">abc&#13;\nd\tz</job-name>");
  // One report covers the whole value and carries the number of characters, rather than one report
  // for each character.
  EXPECT_EQ(CountReports(u"Dropped 3 character(s) that XML 1.0 does not allow"), 1u);
  // A lone surrogate goes, a pair stays.
  const char16_t kPair[] = {u'x', 0xD83D, 0xDE00, 0xDC00, 0};
  // D83D DE00 is a valid surrogate pair and stays. The DC00 after it has no high surrogate before
  // it, so it goes, and four code units in become three out.
  EXPECT_EQ(Str(AttributeTranslatorForXml::RemoveCharactersForbiddenInXml(CXString(kPair))),
            std::u16string(u"x\xD83D\xDE00"));
}

TEST_F(XmlAttributeEncodingTest, ValuesWithoutAFormEndTheExportAsCode6AndLeaveTheBuffer) {
  // The value that has no XML form sits inside a collection, so the export fails below the top
  // level, while the parent is being written.
  Root().AddAttribute(
      Attr(DM::FEAT_MEDIA_COL, Collection({Attr(DM::FEAT_COPIES, new PageSizeValue()).release()})));
  // Filled beforehand so that the last check can tell a buffer left alone from one that was
  // emptied.
  ByteBuffer oBuffer(reinterpret_cast<const BYTE*>("x"), 1);
  try {
    Translator().ExportToBuffer(oBuffer, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    FAIL() << "no exception";
  } catch (const JtkfParseException& kro) {
    EXPECT_EQ(kro.GetCode(), JtkfParseException::DOMEXCEPTION_DURING_NODE_CREATION);
    // The message is matched in two pieces, which leaves the type name between them open.
    EXPECT_NE(Str(kro.GetExceptionMesage()).find(u"OrdanException caught. Derived type: '"),
              std::u16string::npos);
    EXPECT_NE(Str(kro.GetExceptionMesage()).find(u"is not currently handled by this method."),
              std::u16string::npos);
  }
  EXPECT_EQ(Text(oBuffer), "x");
}

TEST_F(XmlAttributeEncodingTest, AnUnknownEncodingIsReportedAndWrittenPlain) {
  Root().AddAttribute(Attr(DM::FEAT_COPIES, new IntegerValue(2)));
  ByteBuffer oBuffer;
  // The last argument is false as in Compact(), so the two texts can be compared directly and
  // differ only if the encoding has an effect.
  Translator().ExportToBuffer(oBuffer, static_cast<AttributeTranslatorForXml::XmlEncodingEnum>(7), false);
  EXPECT_EQ(Text(oBuffer), Export());
  // The count stays at one although Export() ran as well: raw output is a known encoding and
  // raises no such report.
  EXPECT_EQ(CountReports(u"Unhandled type of XmlEncodingEnumType (7, 0x7) supplied."), 1u);
  EXPECT_EQ(
      Str(AttributeTranslatorForXml::GetDebugDisplayString(AttributeTranslatorForXml::E_RAW_XML_OUTPUT)),
      u"E_RAW_XML_OUTPUT");
}

}  // namespace

}  // namespace xmlattributeencodingtest
