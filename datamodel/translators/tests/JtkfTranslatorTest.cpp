// The job ticket: its skeleton, the groups of its attributes, client
// defaults, the PJL comment form, secrets, special pages and files, with
// xmllint judging every ticket written.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeFilterCreator.h"
#include "BooleanValue.h"
#include "BytesValue.h"
#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "FreshPlatformRoot.h"
#include "IntegerValue.h"
#include "JtkfAttributeFilter.h"
#include "JtkfParseException.h"
#include "JtkfTranslator.h"
#include "PeerProgram.h"
#include "RangeOfIntegerValue.h"
#include "RecordedReports.h"
#include "SimpleFile.h"
#include "SpecialPagesServices.h"
#include "StringValue.h"
#include "TestIds.h"
#include "TextResourceLoader.h"
#include "XmlExportTestSupport.h"
#include "_com_error.h"

namespace DM = DataModelIds;

namespace jtkftranslatortest {

using namespace capabilitiestests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::F;
using xmlexporttests::Attr;
using xmlexporttests::Collection;
using xmlexporttests::Items;
using xmlexporttests::Option;
using xmlexporttests::Text;

namespace {

// Every setting takes part in tickets, files and prints alike.
class TicketPolicies : public TestFeaturePolicies {
 public:
  // With the policies agreeing to everything, whatever a JtkfAttributeFilter still holds back is
  // held back by its own rules. The test of secrets depends on that.
  bool IsSavedInJtkf(const SettingIdentifier&) const override { return true; }
  bool IsPrintedInJtkf(const SettingIdentifier&) const override { return true; }
};

class JtkfTranslatorTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // The tests compare English message text, so the resources must be loaded first. A fatal
    // failure here makes gtest skip the test body.
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }

  // This is the list a translator exports from, and it is read at export time: attributes added
  // after the translator was made still appear in, or break, its next export.
  ListValue& Root() { return m_oModel.m_oCurrent.GetRootList(); }
  // An empty pointer selects the filter that lets all features through, so a test passes a filter
  // only when filtering is its subject. The translator takes ownership of the one given.
  std::unique_ptr<JtkfTranslator> Translator(
      OdqUniquePtr<AttributeFilter> apoFilter = OdqUniquePtr<AttributeFilter>()) {
    if (!apoFilter)
      apoFilter.reset(
          new AllFeaturesAttributeFilter(m_oModel.m_oCapabilities, DM::IOECONTEXT_INCLUSIVE, true));
    return std::make_unique<JtkfTranslator>(m_oModel.m_oCapabilities, m_oCreator, m_oModel.m_oCapabilities,
                                            m_oModel.m_oUpgradeServices, &m_oSpecialPages,
                                            CXString(u"C:\\Data"), std::move(apoFilter), m_oModel.m_oCurrent);
  }
  // Only the purpose varies between callers, file or print, so differences between two tickets
  // made this way come from the purpose alone.
  OdqUniquePtr<AttributeFilter> JtkfFilter(DM::FeaturesParticipatingInFormatEnum ePurpose) {
    return OdqUniquePtr<AttributeFilter>(
        new JtkfAttributeFilter(m_oTicketPolicies, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE, ePurpose));
  }
  // The ticket, which xmllint must accept.
  std::string Export(
      JtkfTranslator& roTranslator, bool fLegible,
      AttributeTranslatorForXml::XmlEncodingEnum eEncoding = AttributeTranslatorForXml::E_RAW_XML_OUTPUT) {
    ByteBuffer oBuffer;
    roTranslator.ExportToBuffer(oBuffer, eEncoding, fLegible);
    const std::string s = Text(oBuffer);
    // The PJL form puts a prefix before each line and so is no XML document; only the raw form can
    // go to xmllint.
    if (eEncoding == AttributeTranslatorForXml::E_RAW_XML_OUTPUT) ExpectXmllintAccepts(s);
    return s;
  }
  void ExpectXmllintAccepts(const std::string& krs) { xmlexporttests::ExpectXmllintAccepts(krs); }

  // The model must stay declared before the creator and the special pages services. Members are
  // initialised in declaration order, and the initialisers of those two read the model.
  CapabilitiesTestModel m_oModel;
  TicketPolicies m_oTicketPolicies;
  TestFeaturePolicies m_oNoTicketPolicies;
  AttributeFilterCreator m_oCreator{m_oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  SpecialPagesServices m_oSpecialPages{m_oModel.GetFeatureRefComponents(), m_oModel.m_oCurrent};
};

// The lines end in CR LF even in the form that isn't legible. The expected tickets below all start
// with this text.
const char kSkeletonHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE jtkf SYSTEM \"jtkf-v02082.dtd\">\r\n";

TEST_F(JtkfTranslatorTest, TheSkeletonAndAFilterThatPassesNothing) {
  auto apo = Translator();
  ByteBuffer oTemplate;
  apo->GetXmlTemplate(oTemplate);
  // The head is 40 bytes for the XML line and 42 for the DOCTYPE line, each with its CR LF. The
  // empty root adds 57 for the start tag and 7 for the end tag: 82 + 64 = 146, with no line end or
  // zero byte after it.
  EXPECT_EQ(oTemplate.size(), 146u);
  EXPECT_EQ(Text(oTemplate), std::string(kSkeletonHead) +
                                 "<jtkf version=\"1.0\" qtsy-version=\"2.07\" xml:lang=\"en-US\"></jtkf>");
  EXPECT_EQ(apo->GetKindOfDriverData(), DriverVersionAttributes::KODD_JTKF);
  // Starts as true so that the expected false proves the call wrote it.
  bool fValidate = true;
  CXString csDtd;
  apo->GetXmlValidationDetails(fValidate, csDtd);
  EXPECT_FALSE(fValidate);
  // The path is the data folder given to the constructor, then DTDs, then the same file name that
  // the DOCTYPE line carries.
  EXPECT_EQ(Str(csDtd), u"C:\\Data\\DTDs\\jtkf-v02082.dtd");
  // Policies that save nothing in a ticket: the bare root.
  Root().AddAttribute(Attr(DM::FEAT_COPIES, new IntegerValue(2)));
  // Built by hand because JtkfFilter uses the policies that allow everything. Copies is set in the
  // settings, so an empty ticket shows that the filter removed it.
  auto apoNothing = std::make_unique<JtkfTranslator>(
      m_oModel.m_oCapabilities, m_oCreator, m_oModel.m_oCapabilities, m_oModel.m_oUpgradeServices,
      &m_oSpecialPages, CXString(u"C:\\Data"),
      OdqUniquePtr<AttributeFilter>(new JtkfAttributeFilter(m_oNoTicketPolicies, DM::IOECONTEXT_EXCLUSIVE,
                                                            DM::IOEFE_INCLUSIVE, DM::FPE_JTKF_FILE_FEATURES)),
      m_oModel.m_oCurrent);
  // An exported root without content collapses to a single empty tag, unlike the template, which
  // has separate start and end tags.
  EXPECT_EQ(Export(*apoNothing, false),
            std::string(kSkeletonHead) + "<jtkf version=\"1.0\" qtsy-version=\"2.07\" xml:lang=\"en-US\"/>");
  // The end of the document always closes the root on a line of its own.
  EXPECT_EQ(Export(*apoNothing, true),
            std::string(kSkeletonHead) +
                "<jtkf version=\"1.0\" qtsy-version=\"2.07\" xml:lang=\"en-US\">\r\n</jtkf>");
}

TEST_F(JtkfTranslatorTest, EachAttributeStandsInItsGroup) {
  // Job-name is added first but its group is written last, so the order of the ticket does not
  // follow the order of adding.
  Root().AddAttribute(Attr(DM::FEAT_JOB_NAME, new StringValue(CXString(u"Report"))));  // job-name: operation
  Root().AddAttribute(Attr(DM::FEAT_COPIES, new IntegerValue(2)));                     // copies: job template
  Root().AddAttribute(Attr(DM::FEAT_SIDES, Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)));      // sides: job template
  auto apo = Translator();
  EXPECT_EQ(Export(*apo, false),
            std::string(kSkeletonHead) +
                "<jtkf version=\"1.0\" qtsy-version=\"2.07\" xml:lang=\"en-US\"><job-template-attributes>"
                "<copies syntax=\"integer\">2</copies><sides syntax=\"keyword\">two-sided-long-edge</sides>"
                "</job-template-attributes><jtkf-operation-attributes><job-name syntax=\"name\" "
                "xml:space=\"preserve\">Report</job-name></jtkf-operation-attributes></jtkf>");
  // The same elements in the same order as the compact form. Legible output only adds a CR LF
  // between elements and one tab for each level of depth; the text inside an element is not
  // touched.
  EXPECT_EQ(Export(*apo, true),
            std::string(kSkeletonHead) +
                "<jtkf version=\"1.0\" qtsy-version=\"2.07\" xml:lang=\"en-US\">\r\n"
                "\t<job-template-attributes>\r\n"
                "\t\t<copies syntax=\"integer\">2</copies>\r\n"
                "\t\t<sides syntax=\"keyword\">two-sided-long-edge</sides>\r\n"
                "\t</job-template-attributes>\r\n"
                "\t<jtkf-operation-attributes>\r\n"
                "\t\t<job-name syntax=\"name\" xml:space=\"preserve\">Report</job-name>\r\n"
                "\t</jtkf-operation-attributes>\r\n"
                "</jtkf>");
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
}

TEST_F(JtkfTranslatorTest, ClientDefaultsSitInTheirCollectionOneLevelDeeper) {
  // The first call extends what the root supports with the collection, the second says what is
  // supported inside it. Both are needed before a setting can move into the collection.
  Support(m_oModel.Capabilities(), SettingIdentifier(), {43, 46, DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL});
  Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_CLIENT_DEFAULT_ATTRIBUTES_COL), {43});
  Root().AddAttribute(Attr(DM::FEAT_COPIES, new IntegerValue(2)));
  Root().AddAttribute(Attr(DM::FEAT_SIDES, Option(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)));
  auto apo = Translator();
  // The expected ticket below has no meaning if this is false, so the test stops here instead of
  // failing on the text.
  ASSERT_TRUE(apo->AreClientDefaultsSupported());
  // Only copies moves into the collection, at three tabs. Sides stays directly in the job template
  // group at two, beside the collection and not within it.
  EXPECT_EQ(Export(*apo, true), std::string(kSkeletonHead) +
                                    "<jtkf version=\"1.0\" qtsy-version=\"2.07\" xml:lang=\"en-US\">\r\n"
                                    "\t<job-template-attributes>\r\n"
                                    "\t\t<client-default-attributes-col syntax=\"collection\">\r\n"
                                    "\t\t\t<copies syntax=\"integer\">2</copies>\r\n"
                                    "\t\t</client-default-attributes-col>\r\n"
                                    "\t\t<sides syntax=\"keyword\">two-sided-long-edge</sides>\r\n"
                                    "\t</job-template-attributes>\r\n"
                                    "</jtkf>");
  // Without a client default in the settings there is no collection element.
  Root().DeleteAttributeInstance(Root().FindAttribute(FeatureId(DataModelIds::FEAT_COPIES)));
  // Sides is still set, so the job template group is still written. What must vanish is the
  // collection itself, not just its content.
  EXPECT_EQ(Export(*Translator(), false).find("client-default"), std::string::npos);
}

TEST_F(JtkfTranslatorTest, AnAttributeWithoutAGroupThrowsCode7AndLeavesNoTicket) {
  auto apo = Translator();
  // The lookup is exact: a capital letter, a space before or after a known name, an unknown name
  // and an empty one all give no category and no exception. The exception comes only when such an
  // attribute is exported.
  for (const char16_t* kpsz : {u"Job-Name", u" job-name", u"job-name ", u"kvnd-job", u""}) {
    SCOPED_TRACE(Narrow(kpsz));
    EXPECT_EQ(apo->GetJTKFCategory(CXString(kpsz)), JtkfTranslator::E_JTKF_CATEGORY_NONE);
  }
  EXPECT_EQ(apo->GetJTKFCategory(CXString(u"output-white")), JtkfTranslator::E_JTKF_CATEGORY_JOB_TEMPLATE);
  // The table's names are distinct: 29 operation and 236 job template attributes.
  EXPECT_EQ(JtkfTranslator::GetNumberOfNamesInCategory(JtkfTranslator::E_JTKF_CATEGORY_OPERATION), 29u);
  EXPECT_EQ(JtkfTranslator::GetNumberOfNamesInCategory(JtkfTranslator::E_JTKF_CATEGORY_JOB_TEMPLATE), 236u);
  EXPECT_EQ(apo->GetJTKFCategory(CXString(u"encrypted-passphrase")),
            JtkfTranslator::E_JTKF_CATEGORY_OPERATION);
  // A feature the table does not know ("my-jobs", 862) at the top level.
  Root().AddAttribute(Attr(DM::FEAT_COPIES, new IntegerValue(2)));
  // Copies has a group and my-jobs has none, so the export has something valid to write besides
  // the attribute that makes it fail.
  Root().AddAttribute(Attr(DM::FEAT_MY_JOBS, new BooleanValue(true)));
  // The buffer starts with six bytes of the caller's own, four for @PJL and two for the line end,
  // so the test can see whether a failed export touches them.
  ByteBuffer oBuffer(reinterpret_cast<const BYTE*>("@PJL\r\n"), 6);
  try {
    apo->ExportToBuffer(oBuffer, AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_VTKQ_PJL_COMMENT, true);
    FAIL() << "no exception";
  } catch (const JtkfParseException& kro) {
    EXPECT_EQ(kro.GetCode(), JtkfParseException::NO_CATEGORY_FOR_JTKF_ATTRIBUTE);
    // Finding the text at position 0 when searching from 0 is a test for the beginning of the
    // message. What follows the sentence is left open.
    EXPECT_EQ(
        Str(kro.GetExceptionMesage()).rfind(u"There's no JTKF category for the 'my-jobs' attribute! ", 0),
        0u);
  }
  // A failed export neither appends part of a ticket nor clears what the buffer held.
  EXPECT_EQ(Text(oBuffer), "@PJL\r\n");
}

// A translator's step says what failed in it as a ticket it could not read
// or make, but memory that ran out leaves as memory: the user then hears
// that memory ran out, not that the job ticket is damaged.
TEST_F(JtkfTranslatorTest, MemoryThatRanOutInAStepIsNoDamagedTicket) {
  // The using declaration makes the base's function callable from the test. No Steps object is
  // made, as the function is called without one.
  struct Steps : JtkfTranslator {
    using AttributeTranslatorForXml::ConvertingFailures;
  };
  const auto kfnAlloc = [] { throw std::bad_alloc(); };
  // The code passed in is the one an ordinary failure would be given. For memory it must be
  // ignored, whatever form the shortage arrives in.
  EXPECT_THROW(Steps::ConvertingFailures(JtkfParseException::ERROR_REPORTED_DURING_PARSE, kfnAlloc), std::bad_alloc);
  const auto kfnOrdan = [] { throw GetExceptionOutOfMemory(u"", u"", 0, u"", nullptr); };
  // EXPECT_THROW also accepts a type derived from std::bad_alloc, so the original exception may
  // pass through unchanged.
  EXPECT_THROW(Steps::ConvertingFailures(JtkfParseException::ERROR_REPORTED_DURING_PARSE, kfnOrdan), std::bad_alloc);
  // The XML stand-in's own words for it.
  const auto kfnCom = [] { throw _com_error(E_OUTOFMEMORY); };
  // Here the step has to look at the error's HRESULT: the same exception type with another value
  // does not mean that memory ran out.
  EXPECT_THROW(Steps::ConvertingFailures(JtkfParseException::ERROR_REPORTED_DURING_PARSE, kfnCom), std::bad_alloc);
  // The counterpart to the three cases above: an exception that isn't about memory must come out
  // as a JtkfParseException with the code that was passed in.
  const auto kfnOther = [] { throw std::runtime_error("not memory"); };
  try {
    Steps::ConvertingFailures(JtkfParseException::ERROR_REPORTED_DURING_PARSE, kfnOther);
    FAIL() << "no exception";
  } catch (const JtkfParseException& kro) {
    EXPECT_EQ(kro.GetCode(), JtkfParseException::ERROR_REPORTED_DURING_PARSE);
  }
}

TEST_F(JtkfTranslatorTest, APjlCommentTicketLeavesNoByteOutsideItsLinesAndIsTheRawFormPrefixed) {
  // The name holds a lone CR, a lone LF, a CR LF and an escape character before a PJL command.
  // Written as they are, the line ends would let the rest of the name start a line without the
  // comment prefix.
  Root().AddAttribute(
      Attr(DM::FEAT_JOB_NAME, new StringValue(CXString(u"a\rb\nc\x1B%-12345X@PJL ENTER LANGUAGE\r\nd"))));
  Root().AddAttribute(Attr(DM::FEAT_COPIES, new IntegerValue(3)));
  auto apo = Translator();
  for (bool fLegible : {false, true}) {
    SCOPED_TRACE(fLegible);
    const std::string raw = Export(*apo, fLegible);
    // The same translator and settings as for the raw text, so the two may differ only in the
    // prefixes and the last line end.
    const std::string pjl =
        Export(*apo, fLegible, AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_VTKQ_PJL_COMMENT);
    EXPECT_EQ(raw.find('\x1B'), std::string::npos);
    // Every line a comment; without the prefixes, the raw form and a final line end.
    std::string unprefixed;
    size_t pos = 0;
    // Takes the text apart line by line. The assertions stop the test at the first line without
    // its prefix or its line end, as the positions computed after that would be meaningless.
    while (pos < pjl.size()) {
      // The prefix is 10 bytes long, counting both spaces, which is the 10 used in the cut below.
      ASSERT_EQ(pjl.compare(pos, 10, "@PJL VTKQ "), 0) << pjl.substr(pos);
      const size_t end = pjl.find('\n', pos);
      ASSERT_NE(end, std::string::npos);
      // Drops the prefix but keeps the line end. With a line from 0 whose LF is at 30, the length
      // is 30 + 1 - 0 - 10 = 21, which covers bytes 10 to 30.
      const std::string line = pjl.substr(pos + 10, end + 1 - pos - 10);
      // The last two bytes are left out because they are the CR LF of the line. A CR anywhere
      // earlier is below 0x20 and fails; a tab is allowed, since legible output indents with it.
      for (size_t i = 0; i + 2 < line.size(); ++i) EXPECT_TRUE(line[i] >= 0x20 || line[i] == '\t') << line;
      unprefixed += line;
      pos = end + 1;
    }
    // The raw form ends right after the closing tag of the root, while the last comment line must
    // be ended too, hence the one extra CR LF.
    EXPECT_EQ(unprefixed, raw + "\r\n");
  }
  // Each export drops the one escape character and reports it: two encodings for each of two
  // legibility settings make 4. The line ends in the name are allowed in XML 1.0 and aren't
  // counted.
  EXPECT_EQ(CountReports(u"Dropped 1 character(s) that XML 1.0 does not allow"), 4u);
}

TEST_F(JtkfTranslatorTest, TicketFilesKeepSecretsOutAndPrintedTicketsKeepThemWithTheirCompanions) {
  // The second byte has its high bit set and letters in its hex form, so the expected 12AB also
  // checks that bytes are written unsigned and in capitals.
  const BYTE kab[] = {0x12, 0xAB};
  Root().AddAttribute(Attr(DM::FEAT_JOB_PASSWORD, new BytesValue(ByteBuffer(kab, 2))));
  Root().AddAttribute(Attr(DM::FEAT_JOB_PASSWORD_ENCRYPTION, Option(DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_MD2)));
  Root().AddAttribute(Attr(DM::FEAT_COPIES, new IntegerValue(1)));
  const std::string file = Export(*Translator(JtkfFilter(DM::FPE_JTKF_FILE_FEATURES)), false);
  // The space after the name matters: without it the search would also find
  // job-password-encryption, about which the file ticket makes no claim here.
  EXPECT_EQ(file.find("<job-password "), std::string::npos) << file;
  // Guards against passing for the wrong reason, since an empty ticket would hold no password
  // either.
  EXPECT_NE(file.find("<copies"), std::string::npos) << file;
  const std::string printed = Export(*Translator(JtkfFilter(DM::FPE_JTKF_PRINT_FEATURES)), false);
  // One string for both elements checks that the encryption method directly follows the password
  // it belongs to.
  EXPECT_NE(printed.find("<job-password syntax=\"octetString\">12AB</job-password><job-password-encryption "
                         "syntax=\"keyword\">md2</job-password-encryption>"),
            std::string::npos)
      << printed;
}

TEST_F(JtkfTranslatorTest, InsertsAndExceptionPagesFollowTheSummaryAndTheSettingsKeepTheirNumbers) {
  // Two inserts in the older form, held after page 9 then after page 2; an
  // exception page range held as 7 to 3.
  Root().AddAttribute(
      Attr(DM::FEAT_PAGE_INSERT,
           Items({Collection({Attr(DM::FEAT_INSERT_AFTER_PAGE_NUMBER, new IntegerValue(9)).release(),
                              Attr(DM::FEAT_INSERT_COUNT, new IntegerValue(1)).release()}),
                  Collection({Attr(DM::FEAT_INSERT_AFTER_PAGE_NUMBER, new IntegerValue(2)).release(),
                              Attr(DM::FEAT_INSERT_COUNT, new IntegerValue(4)).release()})})));
  // The range is given with its bounds reversed, 7 before 3, to see what the ticket makes of it.
  Root().AddAttribute(
      Attr(DM::FEAT_PAGE_EXCEPTION,
           Items({Collection({Attr(DM::FEAT_PAGES, Items({new RangeOfIntegerValue(7, 3)})).release()})})));
  const std::string s = Export(*Translator(), false);
  // The inserts are sorted by page and move as whole items: page 2 keeps its count of 4 and page 9
  // its count of 1. Sorting the page numbers alone would swap the counts.
  EXPECT_NE(
      s.find(
          "<insert-sheet syntax=\"1setOf\"><value syntax=\"collection\"><insert-after-page-number "
          "syntax=\"integer\">2</insert-after-page-number><insert-count syntax=\"integer\">4</insert-count>"
          "</value><value syntax=\"collection\"><insert-after-page-number syntax=\"integer\">9"
          "</insert-after-page-number><insert-count "
          "syntax=\"integer\">1</insert-count></value></insert-sheet>"),
      std::string::npos)
      << s;
  // The bounds 7 and 3 are written as lower 3 and upper 7.
  EXPECT_NE(
      s.find("<pages syntax=\"1setOf\"><value syntax=\"rangeOfInteger\"><lower-bound syntax=\"integer\">3"
             "</lower-bound><upper-bound syntax=\"integer\">7</upper-bound></value></pages>"),
      std::string::npos)
      << s;
  // The settings are as they were.
  const ListValue& kroInserts = Root().FindAttribute(FeatureId(DataModelIds::FEAT_PAGE_INSERT))->GetAttributeValue().GetListValue();
  // The first item must still be the insert after page 9, although the ticket wrote the one after
  // page 2 first, so the sorting may not reorder the settings themselves. The cast is unchecked
  // and holds because the test stored an IntegerValue there.
  EXPECT_EQ(static_cast<const IntegerValue&>(kroInserts.GetAttributeByIndex(0)
                                                 .GetAttributeValue()
                                                 .GetListValue()
                                                 .FindAttribute(FeatureId(DM::FEAT_INSERT_AFTER_PAGE_NUMBER))
                                                 ->GetAttributeValue())
                .GetValue(),
            9);
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
}

TEST_F(JtkfTranslatorTest, AFileHoldsTheTicketAndAFailedExportWritesNone) {
  ordantest::FreshPlatformRoot oRoot;
  // The files below are written and read between Enter and Leave, so a new file access in this
  // test belongs between them too.
  ASSERT_TRUE(oRoot.Enter("jtkf-file", u"user", false));
  Root().AddAttribute(Attr(DM::FEAT_COPIES, new IntegerValue(2)));
  auto apo = Translator();
  apo->ExportFile(CXString(u"C:\\ticket.xml"), AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
  ByteBuffer oRead;
  SimpleFile(CXString(u"C:\\ticket.xml"), SimpleFile::CEM_AS_STORED).ReadTheFile(oRead, 1 << 20);
  // The file must match the buffer export byte for byte, so both ways of exporting have to write
  // the same ticket. The call to Export also has xmllint check that text.
  EXPECT_EQ(Text(oRead), Export(*apo, true));
  // The same translator now meets an attribute without a group. The first file was written from
  // the settings as they were before this line.
  Root().AddAttribute(Attr(DM::FEAT_MY_JOBS, new BooleanValue(true)));
  EXPECT_THROW(apo->ExportFile(CXString(u"C:\\other.xml"), AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true),
               JtkfParseException);
  ByteBuffer oNone;
  // Reading has to fail, because a file left behind with part of a ticket would open and be read
  // without an exception.
  EXPECT_ANY_THROW(
      SimpleFile(CXString(u"C:\\other.xml"), SimpleFile::CEM_AS_STORED).ReadTheFile(oNone, 1 << 20));
  oRoot.Leave();
}

}  // namespace

}  // namespace jtkftranslatortest
