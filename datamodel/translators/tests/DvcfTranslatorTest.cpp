// The capabilities document: its skeleton, which categories each contents
// type writes and reads, stock lists, completion of imported capabilities,
// and the device's Kmsf replies tailored by their operation; xmllint judges
// every document written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "AttributeFilterCreator.h"
#include "ByteBuffer.h"
#include "CapabilityId.h"
#include "DataModelVocabulary.h"
#include "DvcfDomDocument.h"
#include "DvcfTranslator.h"
#include "IntegerValue.h"
#include "JtkfParseException.h"
#include "MicrosoftXmlParser.h"
#include "RangeOfIntegerValue.h"
#include "RecordedReports.h"
#include "SettingCapability.h"
#include "SpecialPagesServices.h"
#include "StringValue.h"
#include "TestIds.h"
#include "TextResourceLoader.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"
#include "XmlExportTestSupport.h"

namespace DM = DataModelIds;

namespace dvcftranslatortest {

using namespace capabilitiestests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::Cap;
using ordantest::F;
using xmlexporttests::Attr;
using xmlexporttests::Bytes;
using xmlexporttests::Collection;
using xmlexporttests::Element;
using xmlexporttests::Items;
using xmlexporttests::Text;

namespace {

typedef DvcfTranslator DT;
typedef AttributeTranslator AT;

// Output is compared with this byte for byte, so the single space between the dvcf tags and the
// xml:lang attribute both count. It also serves as parser input, with sizeof minus 1 as its length
// to leave out the terminating zero.
const char kSkeleton[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><dvcf qtsy-version=\"2.07\" version=\"3.0\" xml:lang=\"en-US\"> </dvcf>";

// Does no escaping, so the content must already be well-formed XML. Empty content still gives an
// element that is present, which matters to the test of missing categories.
std::string Category(const std::string& ksName, const std::string& ksContent) {
  return "<" + ksName + ">" + ksContent + "</" + ksName + ">";
}
// Input for the import tests; unlike kSkeleton it carries no xml:lang.
std::string Doc(const std::string& ksBody) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><dvcf qtsy-version=\"2.07\" version=\"3.0\">" + ksBody + "</dvcf>";
}
// Tests give each category its own number here, so a value read back tells where it came from.
std::string Copies(int i) { return Element("copies", "integer", std::to_string(i)); }
// Makes one keyword value per name inside a single 1setOf: copies and copies-supported give two
// value elements in one requested-attributes.
std::string Requested(std::initializer_list<const char*> kNames) {
  std::string s;
  for (const char* psz : kNames) s += Element("value", "keyword", psz);
  return Element("requested-attributes", "1setOf", s);
}

// Holds one model whose settings stores are both the source of exports and the target of imports.
// Translator binds a translator to those stores, Export and Import run it against text, and Put
// and Value write and read a store directly, so a test can check one direction without going
// through the other.
class DvcfTranslatorTest : public RecordingTest {
 protected:
  // The base is set up first. A failed ASSERT in SetUp keeps the test body from running, so no
  // test goes on without its English texts.
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }

  // The supplemental defaults sit inside the model's default settings, so they are fetched by kind
  // and are not a member of their own like m_oStandard or m_oPrinter.
  Settings& Supplemental() { return m_oModel.m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL); }
  // The default arguments make a translator that names no attributes, states no operation and
  // leaves imported capabilities as they come. The operation arrives as a plain number and is cast
  // in the body for the ValueId.
  std::unique_ptr<DT> Translator(DT::DvcfContentsOfInterestEnum eType,
                                 DT::DvcfFullyPopulateOnImportEnum ePolicy = DT::EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT,
                                 std::vector<CXString> vNames = {},
                                 int32_t iOperation = DM::VAL_UNSPECIFIED) {
    // The last four arguments are all Settings: factory, supplemental, printer, current. Swapping
    // two of them would still compile and send categories to the wrong store, so keep this order
    // here and where a test constructs a translator itself.
    return std::make_unique<DT>(eType, vNames, ValueId(static_cast<DM::tagValueEnum>(iOperation)), ePolicy,
                                m_oModel.m_oUpgradeServices, &m_oSpecialPages, m_oCreator, m_oModel.m_oCapabilities,
                                m_oModel.Capabilities(), m_oModel.m_oStandard, Supplemental(), m_oModel.m_oPrinter,
                                m_oModel.m_oCurrent);
  }
  // The document, which xmllint must accept.
  std::string Export(DT& ro, bool fLegible = false) {
    // A new buffer for each call, since an export appends to what the buffer already holds.
    ByteBuffer oBuffer;
    ro.ExportToBuffer(oBuffer, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, fLegible);
    const std::string s = Text(oBuffer);
    xmlexporttests::ExpectXmllintAccepts(s);
    return s;
  }
  void Import(DT& ro, const std::string& ks, AT::ImportListOfValuesActionEnum eAction = AT::E_ACTION_REPLACE) {
    ro.ImportFromBuffer(Bytes(ks), AT::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, eAction);
  }
  // The stored value as the documents write it; "<none>" when unset.
  static std::u16string Value(const Settings& kro, const SettingIdentifier& krsid) {
    // GetValue demands this variable; the answer below is taken from the pointer and IsSpecified,
    // not from the state.
    Settings::SettingsStateEnum eState;
    OdqUniquePtr<AttributeValue> apo = kro.GetValue(krsid, eState);
    // A value that is present but not specified reads as unset too, so callers cannot tell the two
    // cases apart.
    if (!apo || !kro.IsSpecified(krsid)) return u"<none>";
    // A range comes out as lower bound, x, upper bound: 1 to 9 reads 1x9.
    return Str(apo->GetAsQtsyString());
  }
  // Goes straight to the root list, so the setting sits at the top level whatever feature it is.
  // To file one inside a collection, use SetValue with a full path, as the round-trip test does
  // for media-info.
  static void Put(Settings& ro, int32_t iFeature, AttributeValue* poValue) {
    ro.GetRootList().AddAttribute(Attr(iFeature, poValue));
  }

  // Must stay declared before the creator and the special pages, whose initializers use it:
  // members are initialized in declaration order and destroyed in reverse.
  CapabilitiesTestModel m_oModel;
  AttributeFilterCreator m_oCreator{m_oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  SpecialPagesServices m_oSpecialPages{m_oModel.GetFeatureRefComponents(), m_oModel.m_oCurrent};
};

// When no category has anything to write, the template must come out unchanged, in compact and
// legible form alike.
TEST_F(DvcfTranslatorTest, AnExportThatWritesNoCategoryIsTheSkeletonByteForByte) {
  auto apo = Translator(DT::EDVCF_DRIVER);
  ByteBuffer oTemplate;
  apo->GetXmlTemplate(oTemplate);
  EXPECT_EQ(oTemplate.size(), 103u);
  EXPECT_EQ(Text(oTemplate), kSkeleton);
  EXPECT_EQ(apo->GetKindOfDriverData(), DriverVersionAttributes::KODD_DVCF_KMSF);

  // EDVCF_KMSF has a test of its own below, because exporting it leaves a report.
  const std::vector<DT::DvcfContentsOfInterestEnum> kvAll = {DT::EDVCF_DRIVER, DT::EDVCF_PRINTER,
                                                             DT::EDVCF_PRINTER_STOCKS, DT::EDVCF_USER_STOCKS};
  struct Case {
    const char* pszWhat;
    std::vector<DT::DvcfContentsOfInterestEnum> vTypes;
    // Runs after the four stores have been emptied, so it states their whole content for its row.
    std::function<void()> fnFill;
  };
  const Case cases[] = {
      {"nothing specified", kvAll, [] {}},
      {"an unspecified setting is never written", kvAll,
       [&] {
         // A new value counts as specified until told otherwise, so the flag is cleared before the
         // value goes into the store.
         auto* po = new IntegerValue(4);
         po->SetIsSpecified(false);
         Put(m_oModel.m_oStandard, DM::FEAT_COPIES, po);
       }},
      {"a printer document never holds factory or supplemental defaults",
       {DT::EDVCF_PRINTER},
       [&] {
         Put(m_oModel.m_oStandard, DM::FEAT_COPIES, new IntegerValue(3));
         Put(Supplemental(), DM::FEAT_COPIES, new IntegerValue(4));
       }},
      {"a driver document never holds printer defaults or current settings",
       {DT::EDVCF_DRIVER},
       [&] {
         Put(m_oModel.m_oPrinter, DM::FEAT_COPIES, new IntegerValue(5));
         Put(m_oModel.m_oCurrent, DM::FEAT_COPIES, new IntegerValue(6));
       }},
      {"a stock list holds only its stock features",
       {DT::EDVCF_PRINTER_STOCKS, DT::EDVCF_USER_STOCKS},
       [&] { Put(m_oModel.m_oCurrent, DM::FEAT_COPIES, new IntegerValue(6)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    // The rows share the fixture's model. Without this, copies put in by an earlier row would be
    // written by a later one. No row adds capabilities, so that store needs no clearing.
    for (Settings* po : {&m_oModel.m_oStandard, &Supplemental(), &m_oModel.m_oPrinter, &m_oModel.m_oCurrent})
      po->GetRootList().DeleteAllAttributes();
    c.fnFill();
    for (DT::DvcfContentsOfInterestEnum e : c.vTypes) {
      SCOPED_TRACE(Narrow(Str(DT::GetDebugDisplayString(e))));
      // The legible form must match as well: no line break or indent may appear when there is
      // nothing to lay out.
      for (bool fLegible : {false, true}) EXPECT_EQ(Export(*Translator(e), fLegible), kSkeleton);
      // As a PJL comment line, and after what the buffer held.
      ByteBuffer oBuffer = Bytes("@PJL\r\n");
      // Appends to the six bytes already there and closes the skeleton, which is a single line,
      // with CR LF.
      Translator(e)->ExportToBuffer(oBuffer, AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_VTKQ_PJL_COMMENT,
                                    true);
      EXPECT_EQ(Text(oBuffer), std::string("@PJL\r\n") + kSkeleton + "\r\n");
    }
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// All stores have something to write at once, so a category missing from the output was left out
// by the contents type and not for want of data.
TEST_F(DvcfTranslatorTest, EachContentsTypeWritesItsCategoriesOnly) {
  // Gives capabilities-attributes something to hold. With nothing specified the category would not
  // be written, and the driver and printer rows would miss it.
  Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_INFO});
  Put(m_oModel.m_oStandard, DM::FEAT_COPIES, new IntegerValue(3));
  Put(Supplemental(), DM::FEAT_COPIES, new IntegerValue(4));
  Put(m_oModel.m_oPrinter, DM::FEAT_COPIES, new IntegerValue(5));
  Put(m_oModel.m_oCurrent, DM::FEAT_COPIES, new IntegerValue(6));
  Put(m_oModel.m_oCurrent, DM::FEAT_MEDIA_INFO, new StringValue(CXString(u"plain")));
  Put(m_oModel.m_oCurrent, DM::FEAT_MEDIA_INFO_PRIV, new StringValue(CXString(u"")));
  struct Case {
    DT::DvcfContentsOfInterestEnum eType;
    // Each name is followed by a blank, the last one included, because the loop below builds its
    // list of found names that way.
    const char* pszCategories;  // in document order
    const char* pszCurrent;     // what current-settings holds, if written
  };
  const Case cases[] = {
      {DT::EDVCF_DRIVER, "capabilities-attributes default-settings-attributes supplemental-defaults ", ""},
      {DT::EDVCF_PRINTER, "capabilities-attributes printer-defaults ", ""},
      // Stock lists: only their features; an empty string of a specified one is written.
      {DT::EDVCF_PRINTER_STOCKS, "current-settings ",
       "<current-settings><media-info syntax=\"text\" xml:space=\"preserve\">plain</media-info>"
       "<media-info-priv syntax=\"text\" xml:space=\"preserve\"></media-info-priv></current-settings>"},
      {DT::EDVCF_USER_STOCKS, "current-settings ",
       "<current-settings><media-info syntax=\"text\" xml:space=\"preserve\">plain</media-info>"
       "<media-info-priv syntax=\"text\" xml:space=\"preserve\"></media-info-priv></current-settings>"},
  };
  const char* const kapszAll[] = {"capabilities-attributes", "default-settings-attributes", "supplemental-defaults",
                                  "printer-defaults", "current-settings"};
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(Str(DT::GetDebugDisplayString(c.eType))));
    for (bool fLegible : {false, true}) {
      const std::string s = Export(*Translator(c.eType), fLegible);
      std::string sFound;
      // Starting at 0 works because the XML declaration comes first, so even the first category is
      // found beyond it. Each hit must then lie behind the one before, which checks the order
      // along with the presence.
      size_t uiLast = 0;
      for (const char* psz : kapszAll) {
        // The closing bracket is part of the search, so the start tag must carry no attributes,
        // and an end tag cannot match because of its slash.
        const size_t ui = s.find(std::string("<") + psz + ">");
        if (ui == std::string::npos) continue;
        EXPECT_GT(ui, uiLast) << psz;
        uiLast = ui;
        sFound += std::string(psz) + " ";
      }
      EXPECT_EQ(sFound, c.pszCategories) << s;
      // The expected text below has no layout between its elements, so it is compared with the
      // compact form.
      if (fLegible) continue;
      if (*c.pszCurrent) {
        EXPECT_NE(s.find(c.pszCurrent), std::string::npos) << s;
        // The current settings hold copies 6 as well, but copies is no stock feature and must not
        // show up in a stock list.
        EXPECT_EQ(s.find("<copies"), std::string::npos) << s;
      }
    }
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// An export of this type still gives a complete document; the one report naming the type comes
// with it. The 6 can come from the current settings alone, as no other store holds copies here.
TEST_F(DvcfTranslatorTest, AKmsfExportIsReportedAndWritesCapabilitiesAndCurrentSettings) {
  Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES});
  Put(m_oModel.m_oCurrent, DM::FEAT_COPIES, new IntegerValue(6));
  const std::string s = Export(*Translator(DT::EDVCF_KMSF));
  EXPECT_EQ(CountReports(u"The DVCF Contents type is EDVCF_KMSF."), 1u);
  EXPECT_NE(s.find("<capabilities-attributes>"), std::string::npos) << s;
  EXPECT_NE(s.find("<current-settings><copies syntax=\"integer\">6</copies></current-settings>"), std::string::npos)
      << s;
}

TEST_F(DvcfTranslatorTest, AnUnknownCategoryIsStoredAfterAReportAndItsAttributesHaveNoPlace) {
  // The category is kept by the writer alone; no document is needed.
  DvcfDomDocument oWriter(nullptr, false);
  // A new writer starts on the capabilities category before any is set.
  EXPECT_EQ(oWriter.GetActiveSpecialCategory(), DvcfDomDocument::DCC_CAPABILITIES_ATTRIBUTES);
  // The setter reports the bad number but neither throws nor falls back to a known category. The
  // trouble surfaces later, when a top-level attribute asks for its parent, as the next test shows
  // with the number 1.
  oWriter.SetActiveSpecialCategory(static_cast<DvcfDomDocument::DvcfCategoryEnum>(7));
  EXPECT_EQ(CountReports(u"Illegal/unrecognized enum passed to this method 7 (0x7). You may have to update "
                         u"SetActiveSpecialCategory() with new enum values."),
            1u);
  EXPECT_EQ(static_cast<int32_t>(oWriter.GetActiveSpecialCategory()), 7);
  // 2 to 6 are the accepted numbers. Clearing inside the loop drops the report made for 7, which
  // would match the same search text.
  for (int32_t i = 2; i <= 6; ++i) {
    ClearReports();
    oWriter.SetActiveSpecialCategory(static_cast<DvcfDomDocument::DvcfCategoryEnum>(i));
    EXPECT_EQ(CountReports(u"Illegal/unrecognized"), 0u);
  }
}

// Calls GetParentNode directly, with a writer built on the parsed skeleton. The flag after the
// root node says whether the attribute is top-level: if so, its parent is the element of the
// active category; if not, the node passed in comes back.
TEST_F(DvcfTranslatorTest, ATopLevelAttributeWithoutCategoryThrowsCode26NestedOnesStayInPlace) {
  MicrosoftXmlParser oParser(CXString(), false);
  oParser.parse(reinterpret_cast<const BYTE*>(kSkeleton), sizeof(kSkeleton) - 1);
  std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
  // Has to be taken before apoDocument is moved into the writer, which leaves that pointer null.
  std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
  auto apo = Translator(DT::EDVCF_DRIVER);
  std::unique_ptr<OrdanDomDocument> apoWriter = apo->CreateOrdanDomDocument(std::move(apoDocument), false);
  // A reference cast, so a writer of another type throws std::bad_cast here and the test does not
  // go on with a null pointer.
  auto& roWriter = dynamic_cast<DvcfDomDocument&>(*apoWriter);
  const FeatureId oCopies(DM::FEAT_COPIES);
  roWriter.SetActiveSpecialCategory(DvcfDomDocument::DCC_PRINTER_DEFAULTS_SETTINGS_ATTRIBUTES);
  // The skeleton has no printer-defaults element, so the node returned had to be created along the
  // way.
  EXPECT_EQ(Str(apo->GetParentNode(roWriter, *apoRoot, true, oCopies).getNode()->getNodeName()), u"printer-defaults");
  // Compared by address: the very node passed in comes back, not an equal one.
  EXPECT_EQ(&apo->GetParentNode(roWriter, *apoRoot, false, oCopies), apoRoot.get());
  roWriter.SetActiveSpecialCategory(static_cast<DvcfDomDocument::DvcfCategoryEnum>(1));
  // Asked again with a category number that has no place: a nested attribute does not need the
  // category, so the answer is unchanged.
  EXPECT_EQ(&apo->GetParentNode(roWriter, *apoRoot, false, oCopies), apoRoot.get());
  // Stays 0 when nothing is thrown, and the comparison after the catch then fails.
  int32_t iCode = 0;
  try {
    apo->GetParentNode(roWriter, *apoRoot, true, oCopies);
  } catch (const JtkfParseException& e) {
    iCode = e.GetCode();
    EXPECT_NE(Str(e.GetExceptionMesage()).find(u"No DVCF category for "), std::u16string::npos);
  }
  EXPECT_EQ(iCode, JtkfParseException::NO_CATEGORY_FOR_DVCF_ATTRIBUTE);
}

// Numbers outside the enums give a fallback text from the two name functions, and the constructor
// reports them without throwing.
TEST_F(DvcfTranslatorTest, DebugNamesAndInvalidNumbers) {
  EXPECT_EQ(Str(DT::GetDebugDisplayString(DT::EDVCF_KMSF)), u"EDVCF_KMSF");
  EXPECT_EQ(Str(DT::GetDebugDisplayStringForFullyPopulatePolicy(DT::EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT)),
            u"EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT");
  EXPECT_EQ(Str(DT::GetDebugDisplayString(static_cast<DT::DvcfContentsOfInterestEnum>(6))), u"UNKNOWN!");
  EXPECT_EQ(CountReports(u"Unrecognized DvcfContentsOfInterestEnumType value of 6 (0x6)."), 1u);
  EXPECT_EQ(Str(DT::GetDebugDisplayStringForFullyPopulatePolicy(static_cast<DT::DvcfFullyPopulateOnImportEnum>(22))),
            u"UNKNOWN!");
  ClearReports();
  // The constructor is what counts, so the translator is a temporary that is gone at the end of
  // the statement. Both arguments are wrong at once and each must get its own report: 0 for the
  // contents type, 19 (0x13) for the policy.
  Translator(static_cast<DT::DvcfContentsOfInterestEnum>(0), static_cast<DT::DvcfFullyPopulateOnImportEnum>(19));
  EXPECT_EQ(CountReports(u"Invalid DvcfContentsOfInterestEnumType enum value supplied on constructor: 0 (0x0)"), 1u);
  EXPECT_EQ(CountReports(u"Invalid DvcfFullyPopulateOnImportEnumType enum value supplied on constructor: 19 (0x13)"),
            1u);
}

// Each row reads the same document with another contents type into a new model, so whatever lands
// there shows what that type reads.
TEST_F(DvcfTranslatorTest, EachContentsTypeReadsItsCategoriesOnly) {
  // copies is 3, 4, 5 and 6 in the four settings categories and has the range 1 to 9 in the
  // capabilities, so each expected value below points to one category.
  const std::string sAll =
      Doc(Category("capabilities-attributes", Element("copies-supported", "rangeOfInteger",
                                                      Element("lower-bound", "integer", "1") +
                                                          Element("upper-bound", "integer", "9"))) +
          Category("default-settings-attributes", Copies(3)) + Category("supplemental-defaults", Copies(4)) +
          Category("printer-defaults", Copies(5)) + Category("current-settings", Copies(6)));
  const SettingIdentifier oCopies(DM::FEAT_COPIES);
  const SettingIdentifier oRange(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE);
  struct Case {
    DT::DvcfContentsOfInterestEnum eType;
    const char16_t* kpszCaps;
    const char16_t* kpszFactory;
    const char16_t* kpszSupplemental;
    const char16_t* kpszPrinter;
    const char16_t* kpszCurrent;
  };
  // The driver type takes 1x9, 3 and 4 and passes over 5 and 6; the printer type takes 1x9 and 5.
  // The stocks type does read current-settings, as its export suggests, but keeps stock features
  // alone, so the 6 is dropped.
  const Case cases[] = {
      {DT::EDVCF_DRIVER, u"1x9", u"3", u"4", u"<none>", u"<none>"},
      {DT::EDVCF_PRINTER, u"1x9", u"<none>", u"<none>", u"5", u"<none>"},
      {DT::EDVCF_PRINTER_STOCKS, u"<none>", u"<none>", u"<none>", u"<none>", u"<none>"},  // copies is no stock
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(Str(DT::GetDebugDisplayString(c.eType))));
    // A model per row keeps values of one contents type from passing as those of the next. The
    // translator works on these locals, so it is constructed after them and destroyed before them.
    CapabilitiesTestModel oModel;
    AttributeFilterCreator oCreator(oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE);
    SpecialPagesServices oSpecialPages(oModel.GetFeatureRefComponents(), oModel.m_oCurrent);
    Settings& roSupplemental = oModel.m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL);
    // Constructed by hand because the Translator helper binds to the fixture's model.
    DT oTranslator(c.eType, {}, ValueId(DM::VAL_UNSPECIFIED), DT::EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT,
                   oModel.m_oUpgradeServices, &oSpecialPages, oCreator, oModel.m_oCapabilities, oModel.Capabilities(),
                   oModel.m_oStandard, roSupplemental, oModel.m_oPrinter, oModel.m_oCurrent);
    ClearReports();
    Import(oTranslator, sAll);
    EXPECT_EQ(Value(oModel.Capabilities(), oRange), c.kpszCaps);
    EXPECT_EQ(Value(oModel.m_oStandard, oCopies), c.kpszFactory);
    EXPECT_EQ(Value(roSupplemental, oCopies), c.kpszSupplemental);
    EXPECT_EQ(Value(oModel.m_oPrinter, oCopies), c.kpszPrinter);
    EXPECT_EQ(Value(oModel.m_oCurrent, oCopies), c.kpszCurrent);
    // All five categories are in the document, so no row may complain of a missing one, not even
    // for those its type does not read.
    EXPECT_EQ(CountReports(u"special category node"), 0u);
  }
}

// A driver document must have its capabilities, while the supplemental defaults may be absent. A
// missing required category costs a report, not the import of the rest.
TEST_F(DvcfTranslatorTest, MissingCategoriesAreReportedWhenRequiredAndTheOthersStillImport) {
  struct Case {
    const char* pszWhat;
    std::string sDocument;
    size_t uiReports;
  };
  // An empty capabilities-attributes counts as present. The second row lacks the supplemental
  // defaults as well, and its single report shows that they are not demanded.
  const Case cases[] = {
      {"no supplemental defaults", Doc(Category("capabilities-attributes", "") + Category("default-settings-attributes", Copies(3))), 0},
      {"no capabilities", Doc(Category("default-settings-attributes", Copies(3))), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    ClearReports();
    Import(*Translator(DT::EDVCF_DRIVER), c.sDocument);
    EXPECT_EQ(CountReports(u"Not expecting to import an DVCF document of type EDVCF_DRIVER that doesn't include a "
                           u"capabilities-attributes special category node."),
              c.uiReports);
    // This shorter text would also catch reports on other categories; getting the same number as
    // above means there are none.
    EXPECT_EQ(CountReports(u"special category node"), c.uiReports);
    EXPECT_EQ(Value(m_oModel.m_oStandard, SettingIdentifier(DM::FEAT_COPIES)), u"3");
  }
}

// Exports from the fixture's model, imports into a second model and exports from that one. The
// values found in the second model can then be traced to the document, and equal texts show that
// nothing was lost or moved on the way.
TEST_F(DvcfTranslatorTest, ExportThenImportGivesEqualSettings) {
  Settings& roCaps = m_oModel.Capabilities();
  Support(roCaps, SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_INFO});
  roCaps.GetRootList().AddAttribute(
      Attr(CapabilityId(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE), new RangeOfIntegerValue(1, 999)));
  Put(m_oModel.m_oStandard, DM::FEAT_COPIES, new IntegerValue(3));
  // media-info is filed where the model names it, in media-col.
  const SettingIdentifier koMediaInfo(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_INFO);
  // The full path matters: the import files media-info in media-col, and the check on the second
  // model reads the same path.
  m_oModel.m_oStandard.SetValue(koMediaInfo, OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"bond"))));
  Put(Supplemental(), DM::FEAT_COPIES, new IntegerValue(4));
  // The legible form is used, so its layout must disturb neither the import nor the comparison
  // with the second export.
  const std::string s = Export(*Translator(DT::EDVCF_DRIVER), true);

  CapabilitiesTestModel oModel;
  AttributeFilterCreator oCreator(oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE);
  SpecialPagesServices oSpecialPages(oModel.GetFeatureRefComponents(), oModel.m_oCurrent);
  Settings& roSupplemental = oModel.m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL);
  DT oTranslator(DT::EDVCF_DRIVER, {}, ValueId(DM::VAL_UNSPECIFIED), DT::EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT,
                 oModel.m_oUpgradeServices, &oSpecialPages, oCreator, oModel.m_oCapabilities, oModel.Capabilities(),
                 oModel.m_oStandard, roSupplemental, oModel.m_oPrinter, oModel.m_oCurrent);
  ClearReports();
  Import(oTranslator, s);
  EXPECT_EQ(CountReports(u"Failure!"), 0u) << s;
  const SettingIdentifier oRange(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE);
  const SettingIdentifier oSupported(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES);
  // Compared across the two models and not with literals, so the check does not depend on how a
  // range or a list of supported features is spelled.
  EXPECT_EQ(Value(oModel.Capabilities(), oRange), Value(roCaps, oRange));
  EXPECT_EQ(Value(oModel.Capabilities(), oSupported), Value(roCaps, oSupported));
  EXPECT_EQ(Value(oModel.m_oStandard, SettingIdentifier(DM::FEAT_COPIES)), u"3");
  EXPECT_EQ(Value(oModel.m_oStandard, koMediaInfo), u"bond");
  EXPECT_EQ(Value(roSupplemental, SettingIdentifier(DM::FEAT_COPIES)), u"4");
  // The second export is the first.
  EXPECT_EQ(Export(oTranslator, true), s);
}

}  // namespace

namespace {

// Adds a builder for the device's replies to the fixture. The tests import them with EDVCF_KMSF,
// where the operation number and the requested names decide what is kept.
class KmsfReplyTest : public DvcfTranslatorTest {
 protected:
  // A reply to the operation (its IPP number), with the names it requested.
  static std::string Reply(const char* pszOperation, std::initializer_list<const char*> kNames,
                           const std::string& ksBody) {
    // A null operation or an empty name list leaves its element out altogether, which is how a
    // reply without an operation is made. Both elements come ahead of the body.
    std::string sHead;
    if (pszOperation) sHead += Element("operation-id", "integer", pszOperation);
    if (kNames.size() > 0) sHead += Requested(kNames);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><kmsf>" + sHead + ksBody + "</kmsf>";
  }
};

// The reply holds a capability and a setting of copies each time; which of them lands depends on
// the names asked for, not on what the reply contains.
TEST_F(KmsfReplyTest, GetPrinterAttributesGoesWhereTheRequestedNamesBelong) {
  const std::string sBody = Element("copies-supported", "rangeOfInteger",
                                    Element("lower-bound", "integer", "1") + Element("upper-bound", "integer", "9")) +
                            Copies(7);
  const SettingIdentifier oRange(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE);
  const SettingIdentifier oCopies(DM::FEAT_COPIES);
  struct Case {
    const char* pszWhat;
    std::vector<CXString> vTranslatorNames;
    std::initializer_list<const char*> documentNames;
    const char16_t* kpszCaps;
    const char16_t* kpszCurrent;
  };
  // For copies-supported the range lands in the capabilities as 1x9 and the 7 is dropped; for
  // copies it is the other way round. In the last row the translator was given copies and the
  // document says copies-supported, and just the 7 lands: the document's list is passed over when
  // the translator has its own.
  const Case cases[] = {
      {"capability names only", {}, {"copies-supported"}, u"1x9", u"<none>"},
      {"feature names only", {}, {"copies"}, u"<none>", u"7"},
      {"both", {}, {"copies", "copies-supported"}, u"1x9", u"7"},
      {"the translator's names win", {CXString(u"copies")}, {"copies-supported"}, u"<none>", u"7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    // Both targets are emptied for each row, since a value left from the row before would hide
    // that nothing landed.
    m_oModel.Capabilities().GetRootList().DeleteAllAttributes();
    m_oModel.m_oCurrent.GetRootList().DeleteAllAttributes();
    auto apo = Translator(DT::EDVCF_KMSF, DT::EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT, c.vTranslatorNames);
    ClearReports();
    Import(*apo, Reply("11", c.documentNames, sBody));
    EXPECT_EQ(Value(m_oModel.Capabilities(), oRange), c.kpszCaps);
    EXPECT_EQ(Value(m_oModel.m_oCurrent, oCopies), c.kpszCurrent);
    EXPECT_EQ(Value(m_oModel.m_oStandard, oCopies), u"<none>");
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

// copies turns up twice in this reply, as 5 at the top and as 2 inside the job. It was not
// requested, so both must stay out, while the requested job-name lands inside its job.
TEST_F(KmsfReplyTest, GetJobsLandsOnlyThePrinterUriAndTheRequestedMembersOfEachJob) {
  const std::string sJob = Element("value", "collection",
                                   Element("job-name", "name", "report") + Copies(2));
  const std::string sBody = Element("printer-uri", "uri", "ipp://printer/") + Copies(5) +
                            Element("job-object-attributes", "1setOf", sJob);
  // The translator has no names of its own, so the list in the reply applies. 10 is the IPP number
  // of Get-Jobs.
  Import(*Translator(DT::EDVCF_KMSF), Reply("10", {"job-name"}, sBody));
  // printer-uri passes the filter; its value is then refused, since the
  // feature takes no values made up by outside data.
  EXPECT_GT(CountReports(u"is not a value of the feature printer-uri, which takes no user-defined or run-time values"),
            0u);
  // The top-level copies is dropped without a word, unlike printer-uri, whose value gets far
  // enough to be refused with a report.
  EXPECT_EQ(CountReports(u"the feature copies"), 0u);
  EXPECT_EQ(Value(m_oModel.m_oCurrent, SettingIdentifier(DM::FEAT_PRINTER_URI)), u"<none>");
  EXPECT_EQ(Value(m_oModel.m_oCurrent, SettingIdentifier(DM::FEAT_COPIES)), u"<none>");
  // The first value of the 1setOf becomes item 0 of the list, hence the 0u in the path.
  EXPECT_EQ(
      Value(m_oModel.m_oCurrent, SettingIdentifier(DM::FEAT_JOB_OBJECT_ATTRIBUTES, 0u, DM::FEAT_JOB_NAME)),
      u"report");
  EXPECT_EQ(
      Value(m_oModel.m_oCurrent, SettingIdentifier(DM::FEAT_JOB_OBJECT_ATTRIBUTES, 0u, DM::FEAT_COPIES)),
      u"<none>");
  EXPECT_EQ(Value(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE)),
            u"<none>");
  EXPECT_EQ(CountReports(u"Only expecting to process this kind of operation"), 0u);
}

TEST_F(KmsfReplyTest, OperationsThatAreNotTailoredAreReported) {
  struct Case {
    const char* pszOperation;
    const char16_t* kpszReport;
  };
  // A missing operation has its own wording, while a number the vocabulary knows is reported by
  // name: 8 appears as VAL_OPERATION_CANCEL_JOB.
  const Case cases[] = {
      {nullptr, u"THere's no operation specified for this KMSF document."},
      {"8", u"The operation is VAL_OPERATION_CANCEL_JOB."},
      {"16422", u"The operation is VAL_OPERATION_GET_CBRS."},
  };
  for (const Case& c : cases) {
    // The first row has a null operation, so the trace needs another text for it.
    SCOPED_TRACE(c.pszOperation ? c.pszOperation : "none");
    m_oModel.m_oCurrent.GetRootList().DeleteAllAttributes();
    ClearReports();
    Import(*Translator(DT::EDVCF_KMSF), Reply(c.pszOperation, {}, Copies(4)));
    EXPECT_EQ(CountReports(c.kpszReport), 1u);
    // Nothing tailored: such a reply cannot say what it answers, and lands nowhere.
    EXPECT_EQ(Value(m_oModel.m_oCurrent, SettingIdentifier(DM::FEAT_COPIES)), u"<none>");
  }
  // A driver document naming an operation is reported, and read as usual.
  ClearReports();
  // 11 is an operation that a Kmsf reply is tailored by. In a driver document it brings the report
  // and no tailoring.
  Import(*Translator(DT::EDVCF_DRIVER), Doc(Element("operation-id", "integer", "11") +
                                              Category("default-settings-attributes", Copies(3))));
  EXPECT_EQ(CountReports(u"Only expecting to process this kind of operation for KMSF documents. However, the "
                         u"document type is EDVCF_DRIVER."),
            1u);
}

// Exports sparse capabilities once and imports the same text under both policies, so a difference
// between the two results comes from the policy.
TEST_F(DvcfTranslatorTest, FullyPopulatingCompletesTheImportedCapabilities) {
  // media-col supported inside cover-front, which has no list of its own.
  Settings& roCaps = m_oModel.Capabilities();
  // The root supports cover-front and copies, cover-front supports media-col and copies, and
  // media-type is listed for the top-level media-col. The range 1 to 99 is given for the job's
  // copies alone. That leaves cover-front two gaps to fill: an entry for its media-col and a range
  // for its copies.
  Support(roCaps, SettingIdentifier(), {DM::FEAT_COVER_FRONT, DM::FEAT_COPIES});
  Support(roCaps, SettingIdentifier(DM::FEAT_COVER_FRONT), {DM::FEAT_MEDIA_COL, DM::FEAT_COPIES});
  Support(roCaps, SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_MEDIA_TYPE});
  roCaps.SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE), 1, 99);
  Put(m_oModel.m_oStandard, DM::FEAT_COPIES, new IntegerValue(3));
  const std::string s = Export(*Translator(DT::EDVCF_DRIVER));
  const SettingIdentifier oNested(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL);
  const SettingIdentifier oFrontCopies(
      Cap(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE));
  for (DT::DvcfFullyPopulateOnImportEnum e :
       {DT::EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT, DT::EDVCF_FULLY_POPULATE_ON_IMPORT}) {
    SCOPED_TRACE(Narrow(Str(DT::GetDebugDisplayStringForFullyPopulatePolicy(e))));
    const bool kfPopulate = e == DT::EDVCF_FULLY_POPULATE_ON_IMPORT;
    CapabilitiesTestModel oModel;
    AttributeFilterCreator oCreator(oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE);
    SpecialPagesServices oSpecialPages(oModel.GetFeatureRefComponents(), oModel.m_oCurrent);
    DT oTranslator(DT::EDVCF_DRIVER, {}, ValueId(DM::VAL_UNSPECIFIED), e, oModel.m_oUpgradeServices, &oSpecialPages,
                   oCreator, oModel.m_oCapabilities, oModel.Capabilities(), oModel.m_oStandard,
                   oModel.m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL), oModel.m_oPrinter,
                   oModel.m_oCurrent);
    ClearReports();
    Import(oTranslator, s);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
    // GetAttributeValuePtr demands this output; the test goes by the returned pointer alone.
    bool fInUnspecified = false;
    const AttributeValue* kpoNested =
        oModel.Capabilities().GetAttributeValuePtr(&oModel.Capabilities().GetRootList(), oNested, fInUnspecified);
    // Whether the entry exists at all is the question, so the pointer is checked and not a text.
    // Populating creates it; without populating, the capabilities hold no such entry.
    EXPECT_EQ(kpoNested != nullptr, kfPopulate);
    // The job level's range is copied into cover-front.
    EXPECT_EQ(Value(oModel.Capabilities(), oFrontCopies), kfPopulate ? u"1x99" : u"<none>");
    // Completion concerns the capabilities; the factory default arrives the same way under both
    // policies.
    EXPECT_EQ(Value(oModel.m_oStandard, SettingIdentifier(DM::FEAT_COPIES)), u"3");
  }
}

}  // namespace

}  // namespace dvcftranslatortest
