// XML documents read into settings: the element forms of every syntax, the
// tolerant skips, the shapes rewritten before they are read, the run-time
// value rule for outside data, and failures that keep what landed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../datamodeldll/tests/SettingsTestSupport.h"
#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "AttributeFilterCreator.h"
#include "AttributeTranslatorForXml.h"
#include "ByteBuffer.h"
#include "ByteText.h"
#include "CapabilityId.h"
#include "DataModelVocabulary.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "IntegerValue.h"
#include "JtkfParseException.h"
#include "ListValue.h"
#include "OrdanAssert.h"
#include "QtsySyntax.h"
#include "RangeOfIntegerValue.h"
#include "SimpleFile.h"
#include "SingleSettingsImportState.h"
#include "TestIds.h"
#include "TranslatorUpgradeServices.h"
#include "ValueId.h"
#include "XmlDomNode.h"
#include "XmlExportTestSupport.h"

namespace DM = DataModelIds;

namespace xmlimporttest {

using namespace settingstests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::F;
using xmlexporttests::BareDocumentTranslator;
using xmlexporttests::Bytes;
using xmlexporttests::Element;

namespace {

// Feeds small XML documents to a bare document translator and checks the settings they leave, the
// reports made on the way and the exceptions that come out. The fixture holds the policies, filter
// creator and upgrade services that the translators share, while the settings belong to each test.
// Tables of cases build new settings for each row, so a value left by one row cannot satisfy the
// next. Where a test counts reports exactly in a loop, it clears them first, since the recorder
// outlives a pass. Cases that depend on values not yet existing run on a thread of their own.
typedef AttributeTranslator AT;

// Refuses to answer for job-name, as a failing store or dictionary would.
class ThrowingFilter : public AttributeFilter {
 public:
  explicit ThrowingFilter(const FeaturePolicies& kro)
      : AttributeFilter(kro, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE, E_ALLOW_ONLY_SPECIFIED) {}
  bool MayParticipateInExport(const SettingIdentifier&, bool) const override { return true; }
  // Judges by the leaf of the path, so a job name inside a collection throws as well as one at the
  // top. Every other setting is admitted, which lets elements before the job name land first.
  bool MayParticipateInImport(const SettingIdentifier& kro, bool) const override {
    if (kro.GetLeafFeatureEnum() == DM::FEAT_JOB_NAME)
      X_THROW(ExceptionIndexOutOfBounds, u"no job names today");
    return true;
  }
  // The copy is again a ThrowingFilter over the same policies, so code that works on a clone meets
  // the same failure.
  OdqUniquePtr<AttributeFilter> Clone() const override {
    return OdqUniquePtr<AttributeFilter>(new ThrowingFilter(GetFeaturePolicies()));
  }
  void Dump() const override {}
};

// The body goes in unescaped: cases can carry comments, loose text and entities, and the caller
// answers for its being well formed.
std::string Doc(const std::string& ksBody) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ticket>" + ksBody + "</ticket>"; }

class XmlImportTest : public SettingsTest {
 protected:
  // Builds a new filter on each call, because the pointer is handed over to the translator and
  // cannot serve a second one.
  OdqUniquePtr<AttributeFilter> Filter() {
    return OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, false));
  }
  // Reads with the replace action into settings that the caller owns and inspects afterwards. The
  // defaults stand for the model's own current data with features looked up before capabilities;
  // tests of outside data or of ambiguous names pass the other values. Exceptions are not caught
  // here, so tests of failure can see them.
  void Import(Settings& ro, const std::string& ksXml,
              AT::SourceOfTranslatorDataEnum eSource = AT::E_INTERNAL_DATA_CURRENT_VERSION, bool fFeaturesFirst = true) {
    BareDocumentTranslator oTranslator(ro, m_oPolicies, m_oCreator, m_oUpgrade, nullptr, Filter(), fFeaturesFirst);
    oTranslator.ImportFromBuffer(Bytes(ksXml), eSource, AT::E_ACTION_REPLACE);
  }
  // The stored value as the documents write it; "<none>" when unset.
  static std::u16string Text(const Settings& kro, const SettingIdentifier& krsid) {
    // A null value and a value that is not specified both count as unset. Without the second test,
    // a value returned for a setting that no document wrote could pass for an imported one. The
    // state filled in by GetValue is not looked at.
    Settings::SettingsStateEnum eState;
    OdqUniquePtr<AttributeValue> apo = kro.GetValue(krsid, eState);
    if (!apo || !kro.IsSpecified(krsid)) return u"<none>";
    return Str(apo->GetAsQtsyString());
  }

  // Must stay ahead of the filter creator, which is built from it: members are initialised in the
  // order of their declaration.
  TestFeaturePolicies m_oPolicies;
  AttributeFilterCreator m_oCreator{m_oPolicies, DM::DM_MODE_DOC_AND_DEVICE};
  TranslatorUpgradeServices m_oUpgrade{m_oEvents};
};

// Each row imports one element and compares the stored text, so it shows the reading rule together
// with the form the value takes afterwards, such as hex digits turned to upper case.
TEST_F(XmlImportTest, EachSyntaxBecomesItsValue) {
  struct Case {
    int32_t iFeature;
    const char* pszElement;
    const char16_t* kpszExpected;
  };
  // Booleans know exact spellings only: true, TRUE, 1 and yes are true, and the other spellings
  // tried become false rather than being skipped. Integers are rounded with halves going away from
  // zero, so 2.6 gives 3 and -2.5 gives -3. Blanks around a syntax name are ignored, but
  // "Preserve" is not "preserve", so that name is trimmed. A range from 5 to 5 on sides collapses
  // into the single value 5.
  const Case cases[] = {
      {DM::FEAT_MY_JOBS, "<my-jobs syntax=\"boolean\">true</my-jobs>", u"true"},
      {DM::FEAT_MY_JOBS, "<my-jobs syntax=\"boolean\">TRUE</my-jobs>", u"true"},
      {DM::FEAT_MY_JOBS, "<my-jobs syntax=\"boolean\">1</my-jobs>", u"true"},
      {DM::FEAT_MY_JOBS, "<my-jobs syntax=\"boolean\">yes</my-jobs>", u"true"},
      {DM::FEAT_MY_JOBS, "<my-jobs syntax=\"boolean\">True</my-jobs>", u"false"},
      {DM::FEAT_MY_JOBS, "<my-jobs syntax=\"boolean\">Yes</my-jobs>", u"false"},
      {DM::FEAT_MY_JOBS, "<my-jobs syntax=\"boolean\">on</my-jobs>", u"false"},
      {DM::FEAT_COPIES, "<copies syntax=\"integer\">2.6</copies>", u"3"},
      {DM::FEAT_COPIES, "<copies syntax=\"integer\"> 7 </copies>", u"7"},
      {DM::FEAT_COPIES, "<copies syntax=\"integer\">-2.5</copies>", u"-3"},
      {DM::FEAT_SIDES, "<sides syntax=\"keyword\">two-sided-long-edge</sides>", u"two-sided-long-edge"},
      {DM::FEAT_SIDES, "<sides syntax=\" keyword \">one-sided</sides>", u"one-sided"},
      {DM::FEAT_JOB_NAME, "<job-name syntax=\"name\">  spaced  </job-name>", u"spaced"},
      {DM::FEAT_JOB_NAME, "<job-name syntax=\"name\" xml:space=\"preserve\">  spaced  </job-name>",
       u"  spaced  "},
      {DM::FEAT_JOB_NAME, "<job-name syntax=\"name\" xml:space=\"Preserve\">  spaced  </job-name>",
       u"spaced"},
      {DM::FEAT_JOB_NAME, "<job-name syntax=\"name\" xml:space=\"preserve\">a&amp;b&lt;c</job-name>",
       u"a&b<c"},
      {DM::FEAT_CHARGE_NUMBER, "<charge-number syntax=\"octetString\">0A1bFF</charge-number>", u"0A1BFF"},
      {DM::FEAT_DATE_TIME_AT_CREATION,
       "<date-time-at-creation syntax=\"dateTime\">2024-03-15T10:30:45Z</date-time-at-creation>",
       u"2024-03-15T10:30:45Z"},
      {DM::FEAT_SIDES,
       "<sides syntax=\"rangeOfInteger\"><lower-bound syntax=\"integer\">5</lower-bound>"
       "<upper-bound syntax=\"integer\">5</upper-bound></sides>",
       u"5"},
      {DM::FEAT_PRINTER_RESOLUTION,
       "<printer-resolution syntax=\"resolution\"><cross-feed syntax=\"integer\">600</cross-feed>"
       "<feed-direction syntax=\"integer\">1200</feed-direction><units syntax=\"integer\">4</units>"
       "</printer-resolution>",
       u"600x1200x4"},
      {DM::FEAT_COLORANT_PRINT_PASS_RANGE,
       "<colorant-print-pass-range syntax=\"rangeOfInteger\"><lower-bound syntax=\"integer\">9</lower-bound>"
       "<upper-bound syntax=\"integer\">3</upper-bound></colorant-print-pass-range>",
       u"3-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszElement);
    ClearReports();
    Settings oSettings(Context());
    Import(oSettings, Doc(c.pszElement));
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
    const std::u16string sGot = Text(oSettings, SettingIdentifier(F(c.iFeature)));
    // The range is judged by its bounds and not by the text in its row: 9 and 3 arrive in the
    // wrong order and are stored as 3 and 9.
    if (c.iFeature == DM::FEAT_COLORANT_PRINT_PASS_RANGE) {
      Settings::SettingsStateEnum eState;
      OdqUniquePtr<AttributeValue> apo =
          oSettings.GetValue(SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE), eState);
      // Has to stop the test on a mismatch, because the static_cast below checks nothing and would
      // read another kind of value as a range.
      ASSERT_TRUE(apo && apo->GetAttributeValueType() == AttributeValue::AVTE_RANGEOFINTEGER);
      const auto& kroRange = static_cast<const RangeOfIntegerValue&>(*apo);
      EXPECT_EQ(kroRange.GetLowerBound(), 3);
      EXPECT_EQ(kroRange.GetUpperBound(), 9);
    } else {
      EXPECT_EQ(sGot, c.kpszExpected);
    }
  }
}

TEST_F(XmlImportTest, WhatDoesNotFitIsSkippedWithItsSiblingsImported) {
  struct Case {
    const char* pszWhat;
    std::string sElement;
    const char16_t* kpszReport;  // null: skipped without a report
    size_t cReports;             // the version walk meets names and syntaxes too
    size_t cFailures;            // with the reports around it
  };
  // Counts differ by where the misfit is noticed. An unknown name or syntax is met by the version
  // walk and again by the import, hence 2 reports; a value that fits nowhere shows up once. The
  // failure count also takes in the reports that surround the expected one, so "Keyword" gives 2
  // reports but 4 failures. A missing syntax attribute is passed over in silence.
  const Case cases[] = {
      {"an unknown name", Element("no-such-feature", "keyword", "x"), u"is not recognized as a valid feature", 2, 2},
      {"no syntax attribute", "<sides>one-sided</sides>", nullptr, 0, 0},
      {"a syntax in another case", Element("sides", "Keyword", "one-sided"), u"No syntax type conversion for Keyword",
       2, 4},
      {"a value outside a list of values", Element("media-col", "collection", Element("value", "keyword", "x")),
       u"The parent list is NOT ListOfValues", 1, 1},
      {"a range bound beyond the int range",
       Element("colorant-print-pass-range", "rangeOfInteger",
               Element("lower-bound", "integer", "1") + Element("upper-bound", "integer", "99999999999")),
       u"lies outside the integer range", 1, 1},
      {"a syntax the setting cannot hold", Element("color-supported", "integer", "5"), u"does not fit the syntax", 1, 3},
      {"a list the setting cannot hold", Element("sides", "collection", Element("copies", "integer", "2")),
       u"does not fit the syntax", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    ClearReports();
    Settings oSettings(Context());
    // Starts copies at 1, so that the 5 read later proves a replacement and not just a value found
    // there.
    oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(1)));
    // The misfit comes first, between a comment and loose text. Were it to end the walk, copies
    // would stay at 1 and the job name would be unset.
    Import(oSettings, Doc("<!-- a note -->" + c.sElement + " text " + Element("copies", "integer", "5") +
                          Element("job-name", "name", "after")));
    if (c.kpszReport != nullptr) {
      EXPECT_EQ(CountReports(c.kpszReport), c.cReports);
    }
    EXPECT_EQ(CountReports(u"Failure!"), c.cFailures);
    EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_COPIES)), u"5");
    EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_JOB_NAME)), u"after");
    // These three are checked in every row, so a skipped element must leave no part of itself
    // behind: the range with one good bound, 1, must not be stored as half a range.
    EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_SIDES)), u"<none>");
    EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_COLOR_SUPPORTED)), u"<none>");
    EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE)), u"<none>");
  }
}

// Nothing may be stored before the whole text has parsed. The unclosed document shows it: its
// copies element with 5 is complete, yet copies must keep the 4 set beforehand.
TEST_F(XmlImportTest, ADocumentWithoutRootOrThatDoesNotParseLeavesTheDestinationAlone) {
  struct Case {
    const char* pszWhat;
    std::string sXml;
    JtkfParseException::ExceptionCode eCode;
  };
  // An empty buffer has a code of its own, for a document without a root element. A declaration
  // with nothing after it already counts as a parse error.
  const Case cases[] = {
      {"empty", "", JtkfParseException::PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT},
      {"declaration only", "<?xml version=\"1.0\"?>", JtkfParseException::ERROR_REPORTED_DURING_PARSE},
      {"not closed", "<ticket><copies syntax=\"integer\">5</copies>", JtkfParseException::ERROR_REPORTED_DURING_PARSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    Settings oSettings(Context());
    oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(4)));
    // Takes away the change recorded for the SetValue above, so that the check at the end speaks
    // of the import alone.
    Seen();
    try {
      Import(oSettings, c.sXml);
      // The checks on the code sit in the handler, so an import that returned normally would
      // otherwise skip them unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const JtkfParseException& e) {
      EXPECT_EQ(e.GetCode(), c.eCode);
      // The wording is compared for the empty document alone; the two parse errors are held to
      // their code.
      if (c.eCode == JtkfParseException::PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT) {
        EXPECT_EQ(Str(e.GetExceptionMesage()), u"Resulting DOM document has no root element. Was the XML file empty?");
      }
    }
    EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_COPIES)), u"4");
    EXPECT_TRUE(Seen().empty());
  }
}

// The order of the three elements carries the test: copies lands, job-name makes the filter throw,
// and sides is never reached.
TEST_F(XmlImportTest, AFailureMidwayReportsWhatLandedAndThenPassesOn) {
  Settings oSettings(Context());
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(1)));
  Seen();
  // Builds its own translator, since the Import helper always uses the filter that admits all
  // features.
  BareDocumentTranslator oTranslator(oSettings, m_oPolicies, m_oCreator, m_oUpgrade, nullptr,
                                     OdqUniquePtr<AttributeFilter>(new ThrowingFilter(m_oPolicies)));
  try {
    oTranslator.ImportFromBuffer(
        Bytes(Doc(Element("copies", "integer", "6") + Element("job-name", "name", "x") + Element("sides", "keyword",
                                                                                                 "one-sided"))),
        AT::E_INTERNAL_DATA_CURRENT_VERSION, AT::E_ACTION_REPLACE);
    ADD_FAILURE() << "no exception";
  } catch (const JtkfParseException& e) {
    // The index exception from the filter does not come out as itself: it arrives as a parse
    // exception with the code for node conversion, and its words are carried along inside the
    // message.
    EXPECT_EQ(e.GetCode(), JtkfParseException::DOMEXCEPTION_DURING_NODE_CONVERSION);
    EXPECT_NE(Str(e.GetExceptionMesage()).find(u"no job names today"), std::u16string::npos);
  }
  EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_COPIES)), u"6");  // kept, no rollback
  EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_SIDES)), u"<none>");
  // Copies went from 1 to 6 before the throw and stays there, so the change must be announced even
  // though the import failed; otherwise those who follow changes would still believe in 1. The
  // loop looks for copies among whatever else was recorded.
  bool fCopiesReported = false;
  for (const SeenChange& kr : Seen()) fCopiesReported |= kr.first == SettingIdentifier(DM::FEAT_COPIES);
  EXPECT_TRUE(fCopiesReported);
}

// The model has no value "three-sided" for sides. Internal data makes it at run time, while
// outside data loses the element with one report; copies, whose value is a plain number, lands
// from both sources.
TEST_F(XmlImportTest, OutsideDataMakesValuesOnlyForFeaturesThatTakeThem) {
  for (auto eSource : {AT::E_INTERNAL_DATA_CURRENT_VERSION, AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION}) {
    SCOPED_TRACE(static_cast<int>(eSource));
    // The first pass makes "three-sided" and the second expects it not to exist, which works only
    // because a value made on one thread is not seen from the next. On a shared thread the second
    // pass would find the value of the first.
    OnNewThread([&] {
      ClearReports();
      Settings oSettings(Context());
      Import(oSettings, Doc(Element("sides", "keyword", "three-sided") + Element("copies", "integer", "2")), eSource);
      const bool fInternal = eSource == AT::E_INTERNAL_DATA_CURRENT_VERSION;
      EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_SIDES)), fInternal ? u"three-sided" : u"<none>");
      // Asks the value list as well as the settings: a refused word must not stay behind as a
      // value that nobody holds.
      EXPECT_EQ(ValueId::DoesValueIdExist(FeatureId(DM::FEAT_SIDES), CXString(u"three-sided")), fInternal);
      EXPECT_EQ(CountReports(u"which takes no user-defined or run-time values"), fInternal ? 0u : 1u);
      EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_COPIES)), u"2");
    });
  }
}

// Outside text longer than a counted string holds is refused where it
// enters, in words; what lands can always be written again as attribute
// bytes, as the DEVMODE, the caches and the saved settings write it.
TEST_F(XmlImportTest, TextLongerThanACountedStringHoldsIsRefusedAndTheSettingsStillExport) {
  // The rows stand on both sides of the limit: a text of exactly this length lands whole, and one
  // character more is refused whole, not cut down to fit.
  const int kiMax = ByteBuffer::kMaxCountedStringLength;
  struct Case {
    const char* kpszElement;
    const char* kpszSyntax;
    DM::tagFeatureEnum eFeature;
    int iLength;
    bool fLands;
  } kaCases[] = {
      {"job-name", "name", DM::FEAT_JOB_NAME, kiMax, true},
      {"job-name", "name", DM::FEAT_JOB_NAME, kiMax + 1, false},
      {"job-name", "name", DM::FEAT_JOB_NAME, 40000, false},
      // A keyword the model does not know becomes a value made at run time,
      // whose keyword the attribute bytes carry.
      {"sides", "keyword", DM::FEAT_SIDES, kiMax + 1, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(std::string(c.kpszElement) + " " + std::to_string(c.iLength));
    OnNewThread([&] {
      ClearReports();
      Settings oSettings(Context());
      // Plain ASCII, so that the length in bytes of the document's text equals its length in
      // characters once read, and the limit is tested exactly.
      const std::string ksText(size_t(c.iLength), 'x');
      Import(oSettings,
             Doc(Element(c.kpszElement, c.kpszSyntax, ksText) + Element("copies", "integer", "2")));
      const std::u16string kstrRead = Text(oSettings, SettingIdentifier(c.eFeature));
      if (c.fLands)
        EXPECT_EQ(kstrRead.size(), size_t(c.iLength));
      else
        EXPECT_EQ(kstrRead, u"<none>");
      // A refused text is reported once and costs only its own element: copies, which follows it,
      // still gets its 2.
      EXPECT_EQ(CountReports(u"more than the 32767 that a setting can keep"), c.fLands ? 0u : 1u);
      EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_COPIES)), u"2");
      // The export is run after the refused rows too, where copies is still there to be written.
      // The test asks only that no exception comes; the bytes are not compared.
      AttributeBytesListTranslator oBytes(OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(
                                              m_oPolicies, DM::IOECONTEXT_INCLUSIVE, false)),
                                          oSettings);
      EXPECT_NO_THROW(oBytes.ExportSettings().GetAttributeBytesRawListState());
    });
  }
}

// The cap made small, so that the test spends few of the process's numbers.
class CappedTranslator : public BareDocumentTranslator {
 public:
  using BareDocumentTranslator::BareDocumentTranslator;
  uint32_t GetMaxRunTimeValuesPerImport() const override { return 2; }
};

TEST_F(XmlImportTest, OneImportOfOutsideDataMakesABoundedNumberOfRunTimeValues) {
  // Pins the cap that real imports use as a number only, because the imports below run under the
  // cap of 2 from the class above.
  EXPECT_EQ(AttributeTranslatorForXml::kuiMaxRunTimeValuesPerImport, 1000u);
  OnNewThread([&] {
    std::vector<FeatureId> vWords;
    std::string sBody;
    for (int i = 0; i < 3; ++i) {
      const CXString csName = CXString::FormatString(u"rt-import-word-%d", i);
      // Unlike sides in the test of outside data, these features do take run-time values from
      // outside, so the cap is the only thing that can hold a word back.
      vWords.push_back(FeatureId::CreateNewFeature(
          csName, AttributeValue::AVTE_OPTION, DM::DM_MODE_DOCUMENT, DM::E_CAPSOURCE_OTHER, DM::E_IS_QTSY_DEFINED,
          DM::E_REQUIRED_MAYBE, DM::E_IMMUTABLE_NEVER, DM::E_NOT_STATUS, DM::E_Jtkf_NO_PARTICIPATION,
          DM::E_NOT_CODE_DRIVEN, DM::E_DEVMODE_NO_PARTICIPATION, DM::E_SAVED_SETTINGS_NO_PARTICIPATION,
          DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION, DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION,
          DM::E_STOCK_LIST_NO_PARTICIPATION, DM::E_CAPABILITIES_FULLY_VALIDATED, DM::E_NOT_STATE_ONLY,
          DM::E_NOT_A_PARENT, DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(), QtsySyntax(QtsySyntax::EQTSY_KEYWORD)));
    }
    // Gives all three features the same word. A value belongs to its feature, so one document asks
    // for three new values, one more than the small cap allows.
    auto Document = [](const char* kpszWord) {
      std::string s;
      for (int i = 0; i < 3; ++i) s += Element("rt-import-word-" + std::to_string(i), "keyword", kpszWord);
      return Doc(s);
    };
    struct Case {
      const char* kpszWord;
      AT::SourceOfTranslatorDataEnum eSource;
      int iMade;
    } kaCases[] = {
        {"a", AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, 2},
        // Per import: the next document makes its own.
        {"b", AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, 2},
        // The model's own data is not outside data.
        {"c", AT::E_INTERNAL_DATA_CURRENT_VERSION, 3},
    };
    // Each row has a word of its own. Reusing "a" would find the values made by the first row,
    // which still exist on this thread, and the count below would no longer tell what this import
    // made.
    for (const Case& c : kaCases) {
      SCOPED_TRACE(c.kpszWord);
      ClearReports();
      Settings oSettings(Context());
      CappedTranslator oTranslator(oSettings, m_oPolicies, m_oCreator, m_oUpgrade, nullptr, Filter(), true);
      oTranslator.ImportFromBuffer(Bytes(Document(c.kpszWord)), c.eSource, AT::E_ACTION_REPLACE);
      int iMade = 0;
      for (const FeatureId& kroWord : vWords)
        iMade += ValueId::DoesValueIdExist(kroWord, CXString::FormatString(u"%S", c.kpszWord)) ? 1 : 0;
      EXPECT_EQ(iMade, c.iMade);
      // Each word held back is reported once: with the cap of 2, outside data gives 3 - 2 = 1
      // report, and internal data, which makes all three, gives 3 - 3 = 0.
      EXPECT_EQ(CountReports(u"run-time values in one import"), static_cast<size_t>(3 - c.iMade));
      // The third word is the one left out.
      EXPECT_EQ(Text(oSettings, SettingIdentifier(vWords[2].GetFeatureEnum())),
                c.iMade == 3 ? std::u16string(u"c") : std::u16string(u"<none>"));
    }
  });
}

TEST_F(XmlImportTest, RewrittenShapesTraysCollectionsAndContexts) {
  Settings oSettings(Context());
  const std::string sTray =
      Element("tray-feed-supported", "1setOf", Element("value", "keyword", "auto") + Element("value", "keyword", "manual"));
  // One collection given for the list of trays becomes its only item, and
  // the tray feature inside it reads under its own name.
  Import(oSettings, Doc(Element("input-trays-col", "collection", sTray)));
  // The path goes through item 0 of the tray list to the feature inside it. It finds a value only
  // if the single collection was turned into a list with one item.
  const SettingIdentifier oFeed(DM::FEAT_INPUT_TRAYS_COL, 0u, DM::FEAT_TRAY_FEED_ALLOWABLE);
  Settings::SettingsStateEnum eState;
  OdqUniquePtr<AttributeValue> apo = oSettings.GetValue(oFeed, eState);
  // Both conditions must hold before the list is read below, so a missing or single value stops
  // the test here.
  ASSERT_TRUE(apo && apo->IsList());
  EXPECT_EQ(apo->GetListValue().GetSize(), 2u);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // The members of a media-col-database item land in its media-col, whether
  // the document wrote them there or directly in the item.
  for (bool fWrapped : {false, true}) {
    SCOPED_TRACE(fWrapped ? "inside media-col" : "directly in the item");
    // New settings for each form: with shared ones, the stationery stored by the wrapped form
    // would hide a failure of the direct one.
    Settings oDatabase(Context());
    const std::string sMembers = Element("media-type", "keyword", "stationery");
    Import(oDatabase, Doc(Element("media-col-database", "1setOf",
                                  Element("value", "collection",
                                          fWrapped ? Element("media-col", "collection", sMembers) : sMembers))));
    // One path serves both forms, because the direct form must gain the media-col level that its
    // document left out.
    EXPECT_EQ(Text(oDatabase, SettingIdentifier(DM::FEAT_MEDIA_COL_DATABASE, 0u, DM::FEAT_MEDIA_COL,
                                                DM::FEAT_MEDIA_TYPE)),
              u"stationery");
    // The reports are not cleared between the imports of this test, so a failure in an earlier one
    // would show here as well.
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

TEST_F(XmlImportTest, AMediaColMemberOutsideAMediaColLandsInTheMediaColOfItsList) {
  const std::string ksType = Element("media-type", "keyword", "transparency");
  const std::string ksColorInMediaCol = Element("media-col", "collection", Element("media-color", "keyword", "pink"));
  const SettingIdentifier koTopType(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  const SettingIdentifier koTopColor(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR);
  // Inside cover-front the missing level is added within that collection, so the loose media-type
  // must not wander to the media-col at the top.
  const SettingIdentifier koCoverType(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  struct Case {
    const char* kpszWhat;
    std::string sBody;
    // Points at one of the identifiers declared above, which have to outlive the table.
    const SettingIdentifier* kpoType;  // where media-type lands
    const char16_t* kpszType;
    const char16_t* kpszColor;  // media-color of the top-level media-col
  };
  // The order of the elements decides what survives. A loose member joins a media-col that is
  // already there, so pink first and transparency second keeps both. In the opposite order the
  // full element replaces the collection that the loose member had started, and only pink is left.
  const Case kCases[] = {
      {"at the top, no media-col yet", ksType, &koTopType, u"transparency", u"<none>"},
      {"at the top, after a media-col", ksColorInMediaCol + ksType, &koTopType, u"transparency", u"pink"},
      // A media-col that follows restates the collection, as a second
      // media-col element does.
      {"at the top, before a media-col", ksType + ksColorInMediaCol, &koTopType, u"<none>", u"pink"},
      {"in a media-col before another", Element("media-col", "collection", ksType) + ksColorInMediaCol, &koTopType,
       u"<none>", u"pink"},
      {"inside media-col already", Element("media-col", "collection", ksType), &koTopType, u"transparency", u"<none>"},
      {"inside another collection", Element("cover-front", "collection", ksType), &koCoverType, u"transparency",
       u"<none>"},
  };
  for (const Case& kro : kCases) {
    SCOPED_TRACE(kro.kpszWhat);
    ClearReports();
    Settings oSettings(Context());
    Import(oSettings, Doc(kro.sBody));
    EXPECT_EQ(Text(oSettings, *kro.kpoType), kro.kpszType);
    EXPECT_EQ(Text(oSettings, koTopColor), kro.kpszColor);
    // No stray record where the model never looks, and one media-col only.
    Settings::SettingsStateEnum eState;
    // Three wrong places are ruled out: media-type bare at the top, media-type directly under
    // cover-front, and a media-col nested in another one, which would come from adding the level
    // where it already exists.
    EXPECT_FALSE(oSettings.GetValue(SettingIdentifier(DM::FEAT_MEDIA_TYPE), eState));
    EXPECT_FALSE(oSettings.GetValue(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE), eState));
    EXPECT_FALSE(oSettings.GetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COL), eState));
    // One entry at the top remains in each row: cover-front in the last and media-col in the
    // others.
    EXPECT_EQ(oSettings.GetNumberOfChildren(SettingIdentifier()), 1u);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

TEST_F(XmlImportTest, ANameThatIsBothCapabilityAndFeatureFollowsTheFeaturesFirstFlag) {
  OnNewThread([&] {
    // A run-time feature named like the capability of adjust-contrast (121).
    const FeatureId oTwin = FeatureId::CreateNewFeature(
        CXString(u"adjust-contrast-supported"), AttributeValue::AVTE_RANGEOFINTEGER, DM::DM_MODE_DOCUMENT,
        DM::E_CAPSOURCE_OTHER, DM::E_IS_QTSY_DEFINED, DM::E_REQUIRED_MAYBE, DM::E_IMMUTABLE_NEVER, DM::E_NOT_STATUS,
        DM::E_Jtkf_NO_PARTICIPATION, DM::E_NOT_CODE_DRIVEN, DM::E_DEVMODE_NO_PARTICIPATION,
        DM::E_SAVED_SETTINGS_NO_PARTICIPATION, DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION,
        DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION, DM::E_STOCK_LIST_NO_PARTICIPATION, DM::E_CAPABILITIES_FULLY_VALIDATED,
        DM::E_NOT_STATE_ONLY, DM::E_NOT_A_PARENT, DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(),
        QtsySyntax(QtsySyntax::EQTSY_RANGE));
    const std::string sXml = Doc(Element("adjust-contrast-supported", "rangeOfInteger",
                                         Element("lower-bound", "integer", "1") + Element("upper-bound", "integer", "5")));
    // The number of the feature is given out when it is created, so this path can only be built
    // afterwards. The capability path next to it is the other meaning of the same element name.
    const SettingIdentifier oAsFeature(oTwin.GetFeatureEnum());
    const SettingIdentifier oAsCapability(DataModelIds::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE);
    // The same document is read under both settings of the flag, and each pass checks both places,
    // so the range must land in exactly one of them and not in both.
    for (bool fFeaturesFirst : {true, false}) {
      SCOPED_TRACE(fFeaturesFirst);
      Settings oSettings(Context());
      Import(oSettings, sXml, AT::E_INTERNAL_DATA_CURRENT_VERSION, fFeaturesFirst);
      EXPECT_EQ(Text(oSettings, oAsFeature), fFeaturesFirst ? u"1x5" : u"<none>");
      EXPECT_EQ(Text(oSettings, oAsCapability), fFeaturesFirst ? u"<none>" : u"1x5");
    }
  });
}

TEST_F(XmlImportTest, UnsupportedRequestedAttributesReachTheVersionInformation) {
  // The context is put together by hand so that the settings and the translator share m_oUpgrade,
  // where the names are looked for after the import.
  Settings oSettings(SettingsContext(SettingsInstanceId(DM::SETTINGS_CURRENT), m_oFeatureChanges, m_oEvents, &m_oUpgrade,
                                     false, false, nullptr, nullptr, nullptr, nullptr, true, DM::IOECONTEXT_EXCLUSIVE,
                                     IDefaultSettings::DEFAULT_SETTINGS_ACTIVE));
  // The words copies and sides inside the group are names to be kept as text, not settings to be
  // read. The real copies element after the group shows that the import goes on past it.
  Import(oSettings,
         Doc(Element("unsupported-attributes", "collection",
                     Element("requested-attributes", "1setOf",
                             Element("value", "keyword", "copies") + Element("value", "keyword", "sides"))) +
             Element("copies", "integer", "3")));
  const std::vector<CXString>& krv =
      m_oUpgrade.GetDriverVersionAttributes(DriverVersionAttributes::KODD_DVCF_KMSF)
          .GetUnsupportedRequestedAttributesAsStrings();
  // The group itself is no feature: reported once by each walk, nothing else.
  EXPECT_EQ(CountReports(u"Failure!"), 2u);
  // Stops the test before the two entries are indexed; they are expected in document order.
  ASSERT_EQ(krv.size(), 2u);
  EXPECT_EQ(Str(krv[0]), u"copies");
  EXPECT_EQ(Str(krv[1]), u"sides");
  EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_COPIES)), u"3");
}

TEST_F(XmlImportTest, FilesAreReadWholeUpToTheDocumentSizeTheParserTakes) {
  ordantest::FreshPlatformRoot oRoot;
  ASSERT_TRUE(oRoot.Enter("xmlimport", u"user", false));
  const CXString csPath(u"C:\\ticket.xml");
  const std::string sDocument = Doc(Element("copies", "integer", "5"));
  ByteBuffer oBytes = Bytes(sDocument);
  SimpleFile(csPath, SimpleFile::CEM_AS_STORED).WriteTheFile(oBytes, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  {
    Settings oSettings(Context());
    BareDocumentTranslator(oSettings, m_oPolicies, m_oCreator, m_oUpgrade, nullptr, Filter())
        .ImportFile(csPath, AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AT::E_ACTION_REPLACE);
    EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_COPIES)), u"5");
  }
  struct Case {
    const char* pszWhat;
    const char16_t* kpszPath;
    // Doubles as a switch: a row with 0 writes no file at all, which is how the missing file stays
    // missing.
    DWORD dwPaddingTo;  // 0: the file as it is
  };
  const Case cases[] = {
      {"a missing file", u"C:\\missing.xml", 0},
      {"a file one byte beyond the cap", u"C:\\huge.xml",
       AttributeTranslatorForXml::GetMaximumDocumentSize() + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    if (c.dwPaddingTo != 0) {
      // The document, then a hole up to the size (no 64 MiB written).
      SimpleFile oFile(CXString(c.kpszPath), SimpleFile::CEM_AS_STORED);
      oFile.WriteTheFile(oBytes, SimpleFile::FAA_LEAVE_ATTRIBUTES);
      const BYTE b = ' ';
      // One byte written at offset size - 1 sets the length. With a cap of N the size asked for is
      // N + 1, so the blank lands at offset N and the file is a single byte too long.
      oFile.WriteToTheFile(0, c.dwPaddingTo - 1, 1, &b, SimpleFile::FAA_LEAVE_ATTRIBUTES);
    }
    Settings oSettings(Context());
    oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(1)));
    // Both rows end in a file exception and not in a parse exception: the file is turned down as a
    // file, before its content matters.
    EXPECT_THROW(BareDocumentTranslator(oSettings, m_oPolicies, m_oCreator, m_oUpgrade, nullptr, Filter())
                     .ImportFile(CXString(c.kpszPath), AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AT::E_ACTION_REPLACE),
                 ExceptionFile);
    // The oversized file begins with a complete document that sets copies to 5, so the 1 left here
    // shows that no part of it was imported.
    EXPECT_EQ(Text(oSettings, SettingIdentifier(DM::FEAT_COPIES)), u"1");
  }
  oRoot.Leave();
}

}  // namespace

}  // namespace xmlimporttest
