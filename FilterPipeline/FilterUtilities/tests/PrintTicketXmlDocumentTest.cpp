// The print ticket's reads and writes: feature options, scored-property
// values, feature/option pairs, and the appends to the root element.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "ByteBuffer.h"
#include "FiltkitTestSupport.h"
#include "FiltkitThrows.h"
#include "IXMLDOMElement.h"
#include "PrintTicketXmlDocument.h"
#include "RecordedReports.h"

namespace {

using filtkittest::kNoThrow;
using filtkittest::Load;
using filtkittest::ThrownHr;
using filtkittest::Ticket;
using filtkittest::Utf8;
using filtkittest::Xml;
using recordedreports::CountReports;

// This is 0x80070490, a failure code, unlike the S_FALSE that DeleteProperty returns when nothing
// matches. Both are returned and not thrown.
constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

// Null and empty must stay distinct, because several look-ups return S_OK with an empty string
// where others leave the output null.
std::string Str(BSTR bstr) { return bstr == nullptr ? std::string("<null>") : Utf8(bstr); }

std::u16string TicketMarkup(IXMLDOMNode* p) {
  std::u16string str;
  EXPECT_EQ(S_OK, p->get_xml(str));
  const std::string strNarrow = std::regex_replace(Utf8(str), std::regex(" xmlns:[a-z]+=\"[^\"]*\""), "");
  // Each byte is widened to one char16_t, which is right only for ASCII, so the mark-up compared
  // through this helper must stay within it.
  return std::u16string(strNarrow.begin(), strNarrow.end());
}

// One ticket serves the whole fixture. The vq: features test that look-ups go by prefix, Copies
// has no Value but refers to the initialiser psk:JobCopies, and the two JobName properties differ
// only in their prefix. PageResolution carries integer, decimal and empty values for the
// conversions.
const char kOptions[] =
    "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\"><psf:Option name=\"psk:TwoSidedLongEdge\"/></psf:Feature>"
    "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"vq:MyOption\"/></psf:Feature>"
    "<psf:Feature name=\"psk:Colons\"><psf:Option name=\"psk:A:B\"/></psf:Feature>"
    "<psf:Feature name=\"psk:Unnamed\"><psf:Option/></psf:Feature>"
    "<psf:Feature name=\"vq:Private\"><psf:Option name=\"vq:Hidden\"/></psf:Feature>"
    "<psf:Feature name=\"psk:DocumentBinding\"><psf:Option name=\"psk:BindLeft\">"
    "<psf:Feature name=\"psk:Sub\"><psf:Option name=\"vq:SubPrivate\"/></psf:Feature>"
    "<psf:Feature name=\"psk:SubPublic\"><psf:Option name=\"psk:Inner\"/></psf:Feature>"
    "</psf:Option></psf:Feature>"
    "<psf:Feature name=\"psk:PageResolution\"><psf:Option>"
    "<psf:ScoredProperty name=\"psk:ResolutionX\"><psf:Value xsi:type=\"xsd:integer\">600</psf:Value></psf:ScoredProperty>"
    "<psf:ScoredProperty name=\"psk:Scale\"><psf:Value xsi:type=\"xsd:decimal\">0.5</psf:Value></psf:ScoredProperty>"
    "<psf:ScoredProperty name=\"psk:Blank\"><psf:Value xsi:type=\"xsd:string\"></psf:Value></psf:ScoredProperty>"
    "<psf:ScoredProperty name=\"psk:Copies\"><psf:ParameterRef name=\"psk:JobCopies\"/></psf:ScoredProperty>"
    "</psf:Option></psf:Feature>"
    "<psf:Feature name=\"vq:Tray\"><psf:Option><psf:ScoredProperty name=\"psk:Level\">"
    "<psf:Value xsi:type=\"xsd:integer\">1</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>"
    "<psf:ParameterInit name=\"psk:JobCopies\"><psf:Value xsi:type=\"xsd:integer\">3</psf:Value></psf:ParameterInit>"
    "<psf:Property name=\"psf:JobName\"><psf:Value xsi:type=\"xsd:string\">Report</psf:Value></psf:Property>"
    "<psf:Property name=\"psk:JobName\"><psf:Value xsi:type=\"xsd:string\">Other</psf:Value></psf:Property>";

class PrintTicketXmlDocumentTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // The ticket is loaded again for each test, as several of them write to it or delete from it.
    m_dom = Load(Ticket(kOptions, "vq"));
  }
  XmlRef<IXMLDOMDocument2> m_dom;
};

TEST_F(PrintTicketXmlDocumentTest, FeatureOptionsSplitAtTheirFirstColon) {
  PrintTicketXmlDocument doc(m_dom.get());
  // The prefix keeps its colon and the rest is returned whole: psk:A:B gives "psk:" and "A:B". An
  // Option without a name is still found and gives S_OK with two empty strings, while a missing
  // feature leaves both outputs null.
  struct Case {
    const char16_t* feature;
    HRESULT hr;
    const char* option;
    const char* prefix;
  } kCases[] = {
      {u"JobDuplexAllDocumentsContiguously", S_OK, "TwoSidedLongEdge", "psk:"},
      {u"PageOrientation", S_OK, "MyOption", "vq:"},
      {u"Colons", S_OK, "A:B", "psk:"},
      {u"Unnamed", S_OK, "", ""},
      {u"Private", kNotFound, "<null>", "<null>"},  // looked up under psk: only
      {u"Missing", kNotFound, "<null>", "<null>"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf8(std::u16string(c.feature)));
    CComBSTR bstrOption, bstrPrefix;
    EXPECT_EQ(c.hr, doc.GetFeatureOption(CComBSTR(c.feature), &bstrOption, &bstrPrefix));
    EXPECT_EQ(c.option, Str(bstrOption));
    EXPECT_EQ(c.prefix, Str(bstrPrefix));
    if (c.hr == S_OK) {
      EXPECT_NE(nullptr, bstrOption.m_str);  // empty, not null
    }
    // The overload without a prefix output must agree in result and option name. A caller of it
    // cannot tell psk: from vq: options.
    CComBSTR bstrAlone;
    EXPECT_EQ(c.hr, doc.GetFeatureOption(CComBSTR(c.feature), &bstrAlone));
    EXPECT_EQ(c.option, Str(bstrAlone));
  }
}

TEST_F(PrintTicketXmlDocumentTest, AnOptionWithoutPrefixIsAFailedCheckAndEFail) {
  XmlRef<IXMLDOMDocument2> dom =
      Load(Ticket("<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\"><psf:Option name=\"OneSided\"/></psf:Feature>"
                  "<psf:Feature name=\"psk:ByValue\"><psf:ScoredProperty name=\"psk:OptionName\">"
                  "<psf:Value xsi:type=\"xsd:string\">Chosen</psf:Value></psf:ScoredProperty></psf:Feature>"));
  PrintTicketXmlDocument doc(dom.get());
  // The option-name scored property's Value carries no name: two empty strings.
  CComBSTR bstrByValue, bstrByValuePrefix;
  // The Value is reached through the option-name scored property, but it is its name attribute
  // that is read and not its text, so "Chosen" does not come back.
  EXPECT_EQ(S_OK, doc.GetFeatureOption(CComBSTR(u"ByValue"), &bstrByValue, &bstrByValuePrefix));
  EXPECT_EQ("", Str(bstrByValue));
  EXPECT_EQ("", Str(bstrByValuePrefix));
  CComBSTR bstrOption, bstrPrefix;
  // The name OneSided has no colon, so the position is -1 and there is nothing to split. The call
  // reports the failed check and the message, then throws, unlike a missing feature, which is a
  // returned code.
  EXPECT_EQ(E_FAIL, ThrownHr([&] { doc.GetFeatureOption(CComBSTR(u"JobDuplexAllDocumentsContiguously"), &bstrOption, &bstrPrefix); }));
  // The two texts are the checked expression and the message as the document reports them.
  // Renaming the variable or rewording the message there makes these counts fail.
  EXPECT_EQ(1u, CountReports(u"iColonPos != -1"));
  EXPECT_EQ(1u, CountReports(
                    u"PrintTicketXmlDocument::GetFeatureOption(): Value's name attribute, OneSided, is invalid...missing namespace prefix."));
  // Neither output may be half filled: even the option name, which could have been returned whole,
  // stays null.
  EXPECT_EQ(nullptr, bstrOption.m_str);
  EXPECT_EQ(nullptr, bstrPrefix.m_str);
}

TEST_F(PrintTicketXmlDocumentTest, QueriesGiveNamesWithoutTheKeywordsPrefix) {
  PrintTicketXmlDocument doc(m_dom.get());
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(
      "<psf:Feature name=\"psk:F\"><psf:Option name=\"psk:Letter\"/><psf:Option name=\"vq:Letter\"/>"
      "<psf:Option name=\"vq:psk:Foo\"/><psf:Option/></psf:Feature>",
      "vq"));
  PrintTicketXmlDocument oQueries(dom.get());
  // The index in these queries counts among the children of one parent. All four options share a
  // single feature, so each query selects exactly one of them.
  struct Case {
    const char16_t* query;
    HRESULT hr;
    const char* name;
  } kCases[] = {
      {u"//psf:Option[1]", S_OK, "Letter"},
      {u"//psf:Option[2]", S_OK, "vq:Letter"},
      {u"//psf:Option[3]", S_OK, "vq:Foo"},  // the first psk: wherever it stands
      {u"//psf:Option[4]", kNotFound, "<null>"},
      {u"//psf:Nothing", kNotFound, "<null>"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf8(std::u16string(c.query)));
    CComBSTR bstrName;
    // An Option without a name is kNotFound here, whereas GetFeatureOption returns S_OK and empty
    // strings for it. A caller moving from one method to the other has to allow for that.
    EXPECT_EQ(c.hr, oQueries.QueryNodeOption(CComBSTR(c.query), &bstrName));
    EXPECT_EQ(c.name, Str(bstrName));
  }
  // Both sub-features are looked up under psk:, but their options may carry another prefix. Only
  // psk: is removed, so vq:SubPrivate comes back whole and psk:Inner as "Inner".
  struct SubCase {
    const char16_t* sub;
    HRESULT hr;
    const char* name;
  } kSubCases[] = {{u"Sub", S_OK, "vq:SubPrivate"}, {u"SubPublic", S_OK, "Inner"}, {u"Nope", kNotFound, "<null>"}};
  for (const SubCase& c : kSubCases) {
    SCOPED_TRACE(Utf8(std::u16string(c.sub)));
    CComBSTR bstrName;
    EXPECT_EQ(c.hr, doc.GetSubFeatureOption(CComBSTR(u"DocumentBinding"), CComBSTR(c.sub), &bstrName));
    EXPECT_EQ(c.name, Str(bstrName));
  }
}

TEST_F(PrintTicketXmlDocumentTest, ScoredPropertyValuesAsTextIntegerAndFloat) {
  PrintTicketXmlDocument doc(m_dom.get());
  const CComBSTR bstrFeature(u"PageResolution");
  // The value 0.5 read as an integer gives 0 with S_OK, so the loss of the fraction is not
  // reported. Copies gives 3 because its ParameterRef is followed to the initialiser of the same
  // name.
  struct Case {
    const char16_t* property;
    HRESULT hr;
    const char* text;
    INT integer;  // after starting from 77
    FLOAT real;   // after starting from 7.5
  } kCases[] = {
      {u"ResolutionX", S_OK, "600", 600, 600.0f},
      {u"Scale", S_OK, "0.5", 0, 0.5f},
      {u"Copies", S_OK, "3", 3, 3.0f},     // through the ParameterInit
      {u"Blank", S_OK, "<null>", 77, 7.5f},  // an empty Value leaves the numbers
      {u"Absent", kNotFound, "<null>", 77, 7.5f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf8(std::u16string(c.property)));
    CComBSTR bstrValue;
    EXPECT_EQ(c.hr, doc.GetScoredPropertyValue(bstrFeature, CComBSTR(c.property), &bstrValue));
    EXPECT_EQ(c.text, Str(bstrValue));
    // The odd starting values show whether the output was written. For Blank the result is S_OK
    // and yet 77 and 7.5 remain, so a caller must set its variable before the call and cannot rely
    // on the result alone.
    INT iValue = 77;
    EXPECT_EQ(c.hr, doc.GetScoredPropertyValue(bstrFeature, CComBSTR(c.property), &iValue));
    EXPECT_EQ(c.integer, iValue);
    FLOAT fValue = 7.5f;
    EXPECT_EQ(c.hr, doc.GetScoredPropertyValue(bstrFeature, CComBSTR(c.property), &fValue));
    EXPECT_FLOAT_EQ(c.real, fValue);
  }
}

TEST_F(PrintTicketXmlDocumentTest, ScoredPropertiesAreWrittenUnsigned) {
  PrintTicketXmlDocument doc(m_dom.get());
  // The cases run in order on one ticket and each reads back its own write. The order matters for
  // ResolutionX: -1 is its last value, and the search for 4294967295 after the loop depends on it.
  struct Case {
    const char16_t* feature;
    bool fPublic;
    const char16_t* property;
    INT value;
    HRESULT hr;
    const char* read;  // read back under psk:
  } kCases[] = {
      {u"PageResolution", true, u"ResolutionX", 7, S_OK, "7"},
      {u"PageResolution", true, u"ResolutionX", 0, S_OK, "0"},
      {u"PageResolution", true, u"ResolutionX", -1, S_OK, "4294967295"},
      {u"PageResolution", true, u"Copies", 5, S_OK, "5"},  // into the ParameterInit
      {u"PageResolution", true, u"Absent", 5, kNotFound, "<null>"},
      {u"Tray", true, u"Level", 9, kNotFound, "<null>"},  // the feature is private
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.hr, doc.SetScoredPropertyValue(CComBSTR(c.feature), c.fPublic, CComBSTR(c.property), c.value));
    CComBSTR bstrValue;
    // The result is left unchecked because in the failing cases the read fails as well. The output
    // then stays null and matches the "<null>" in the table.
    doc.GetScoredPropertyValue(CComBSTR(c.feature), CComBSTR(c.property), &bstrValue);
    EXPECT_EQ(c.read, Str(bstrValue));
  }
  // The private feature under vq:, its scored property still under psk:.
  EXPECT_EQ(S_OK, doc.SetScoredPropertyValue(CComBSTR(u"Tray"), false, CComBSTR(u"Level"), 4));
  // The search runs on the mark-up because GetScoredPropertyValue looks for features under psk:
  // and cannot reach this one. Level started as 1, so a 4 can only come from the write above.
  EXPECT_NE(std::string::npos, Xml(m_dom.get()).find("<psf:Value xsi:type=\"xsd:integer\">4</psf:Value>"));
  EXPECT_NE(std::string::npos, Xml(m_dom.get()).find("<psf:Value xsi:type=\"xsd:integer\">4294967295</psf:Value>"));
  EXPECT_VALID_PRINT_SCHEMA_ANY_NAMES(m_dom.get());
}

TEST_F(PrintTicketXmlDocumentTest, FeaturesArePresentAndPropertiesDeletedUnderTheFrameworkPrefix) {
  PrintTicketXmlDocument doc(m_dom.get());
  // SubPublic sits inside an Option of DocumentBinding, so a feature counts as present at any
  // depth and not only directly below the root.
  EXPECT_EQ(S_OK, doc.FeaturePresent(CComBSTR(u"SubPublic")));  // nested
  EXPECT_EQ(kNotFound, doc.FeaturePresent(CComBSTR(u"Private")));
  CComPtr<IXMLDOMNode> pFeature;
  EXPECT_EQ(S_OK, doc.FeaturePresent(CComBSTR(u"PageResolution"), &pFeature));
  EXPECT_TRUE(pFeature);
  // psf:JobName goes; psk:JobName is not what DeleteProperty looks for.
  EXPECT_EQ(S_OK, doc.DeleteProperty(CComBSTR(u"JobName")));
  // The ticket held one psf:JobName, so the second call finds nothing. That is S_FALSE and no
  // error, which lets a caller delete without asking first.
  EXPECT_EQ(S_FALSE, doc.DeleteProperty(CComBSTR(u"JobName")));
  const std::string strXml = Xml(m_dom.get());
  EXPECT_EQ(std::string::npos, strXml.find("psf:JobName"));
  EXPECT_NE(std::string::npos, strXml.find("psk:JobName"));
  EXPECT_VALID_PRINT_SCHEMA_ANY_NAMES(m_dom.get());
}

TEST_F(PrintTicketXmlDocumentTest, FeatureOptionPairsAreBuiltDetachedAndAppendedToTheRoot) {
  PrintTicketXmlDocument doc(m_dom.get());
  const std::string strBefore = Xml(m_dom.get());
  CComPtr<IXMLDOMElement> pFeature, pOption;
  // Each flag picks the prefix of the name after it: true gives psk: and false gives vq:. Feature
  // and option have separate flags, so a standard feature can be paired with a private option.
  EXPECT_EQ(S_OK, doc.CreateFeatureOptionPair(true, CComBSTR(u"PageMediaSize"), true, CComBSTR(u"ISOA4"), &pFeature, &pOption));
  CComPtr<IXMLDOMElement> pPrivateFeature, pPrivateOption;
  EXPECT_EQ(S_OK, doc.CreateFeatureOptionPair(false, CComBSTR(u"Stapling"), false, CComBSTR(u"MyStaple"), &pPrivateFeature,
                                              &pPrivateOption));
  CComPtr<IXMLDOMElement> pBareFeature, pBareOption;
  // Without an option name the Option is still created, but with no name attribute.
  EXPECT_EQ(S_OK, doc.CreateFeatureOptionPair(true, CComBSTR(u"Collate"), &pBareFeature, &pBareOption));
  // Creating a pair does not change the ticket. A caller that forgets to append the feature loses
  // it without any error.
  EXPECT_EQ(strBefore, Xml(m_dom.get()));  // nothing attached yet
  EXPECT_EQ(u"<psf:Feature name=\"psk:Collate\"><psf:Option/></psf:Feature>", TicketMarkup(pBareFeature));
  EXPECT_EQ(u"<psf:Feature name=\"vq:Stapling\"><psf:Option name=\"vq:MyStaple\"/></psf:Feature>", TicketMarkup(pPrivateFeature));

  // Only the feature is appended, as its option is already its child. The private feature goes
  // second because the check of the last child below expects it there.
  for (IXMLDOMElement* p : {pFeature.p, pPrivateFeature.p})
    EXPECT_EQ(S_OK, doc.AppendToElement(CComBSTR(u"PrintTicket"), p));
  // The ticket has many Feature elements, yet the name is not found. The target is therefore not
  // searched for through the whole tree, and an element cannot be appended to a feature this way.
  EXPECT_EQ(kNotFound, doc.AppendToElement(CComBSTR(u"Feature"), pBareFeature));
  CComBSTR bstrOption;
  // The pair is read back through the ordinary look-up, which proves that psk:PageMediaSize was
  // attached where look-ups reach it.
  EXPECT_EQ(S_OK, doc.GetFeatureOption(CComBSTR(u"PageMediaSize"), &bstrOption));
  EXPECT_EQ("ISOA4", Str(bstrOption));
  XmlRef<IXMLDOMNode> pLast;
  doc.GetRootNode()->get_lastChild(pLast);
  EXPECT_EQ(u"<psf:Feature name=\"vq:Stapling\"><psf:Option name=\"vq:MyStaple\"/></psf:Feature>", TicketMarkup(pLast.get()));
  EXPECT_VALID_PRINT_SCHEMA_ANY_NAMES(m_dom.get());
}

TEST_F(PrintTicketXmlDocumentTest, BadArgumentsAreThrown) {
  PrintTicketXmlDocument doc(m_dom.get());
  const CComBSTR bstrEmpty(u"");
  const CComBSTR bstrName(u"PageResolution");
  CComBSTR bstrOut;
  INT iOut = 0;
  FLOAT fOut = 0;
  CComPtr<IXMLDOMElement> pFeature, pOption;
  // As elsewhere, a null input string counts as empty and gives E_INVALIDARG, and a null output
  // gives E_POINTER. The casts on some null outputs are needed to choose between the text, integer
  // and float overloads, which a bare nullptr would leave ambiguous.
  struct Case {
    const char* name;
    HRESULT hr;
    std::function<void()> call;
  } kCases[] = {
      {"DeleteProperty empty", E_INVALIDARG, [&] { doc.DeleteProperty(nullptr); }},
      {"QueryNodeOption null out", E_POINTER, [&] { doc.QueryNodeOption(bstrName, nullptr); }},
      {"QueryNodeOption empty query", E_INVALIDARG, [&] { doc.QueryNodeOption(bstrEmpty, &bstrOut); }},
      {"FeaturePresent empty", E_INVALIDARG, [&] { doc.FeaturePresent(bstrEmpty); }},
      {"GetFeatureOption null out", E_POINTER, [&] { doc.GetFeatureOption(bstrName, nullptr); }},
      {"GetFeatureOption empty", E_INVALIDARG, [&] { doc.GetFeatureOption(bstrEmpty, &bstrOut); }},
      {"GetSubFeatureOption empty sub", E_INVALIDARG, [&] { doc.GetSubFeatureOption(bstrName, nullptr, &bstrOut); }},
      {"GetScoredPropertyValue null text", E_POINTER, [&] { doc.GetScoredPropertyValue(bstrName, bstrName, static_cast<BSTR*>(nullptr)); }},
      {"GetScoredPropertyValue null int", E_POINTER, [&] { doc.GetScoredPropertyValue(bstrName, bstrName, static_cast<INT*>(nullptr)); }},
      {"GetScoredPropertyValue empty int", E_INVALIDARG, [&] { doc.GetScoredPropertyValue(bstrEmpty, bstrName, &iOut); }},
      {"GetScoredPropertyValue empty float", E_INVALIDARG, [&] { doc.GetScoredPropertyValue(bstrName, bstrEmpty, &fOut); }},
      {"CreateFeatureOptionPair null", E_POINTER, [&] { doc.CreateFeatureOptionPair(true, bstrName, nullptr, &pOption); }},
      {"CreateFeatureOptionPair empty", E_INVALIDARG, [&] { doc.CreateFeatureOptionPair(true, bstrEmpty, &pFeature, &pOption); }},
      {"CreateFeatureOptionPair empty option", E_INVALIDARG,
       [&] { doc.CreateFeatureOptionPair(true, bstrName, true, bstrEmpty, &pFeature, &pOption); }},
      {"AppendToElement null child", E_POINTER, [&] { doc.AppendToElement(bstrName, nullptr); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.hr, ThrownHr(c.call));
  }
  // A ticket whose root declares no keywords prefix cannot strip one.
  XmlRef<IXMLDOMDocument2> dom = Load(
      "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\">"
      "<psf:Feature name=\"x:F\"><psf:Option name=\"x:O\"/></psf:Feature></psf:PrintTicket>");
  // The root binds psf: alone, so there is no prefix for the standard keywords. The feature itself
  // is well placed, and only the stripping of its option name can fail.
  PrintTicketXmlDocument oBare(dom.get());
  // The missing prefix matters only once an option is found. The query for psf:Nothing stops
  // earlier and returns its ordinary kNotFound without throwing.
  EXPECT_EQ(E_INVALIDARG, ThrownHr([&] { oBare.QueryNodeOption(CComBSTR(u"//psf:Option"), &bstrOut); }));
  EXPECT_EQ(kNoThrow, ThrownHr([&] { EXPECT_EQ(kNotFound, oBare.QueryNodeOption(CComBSTR(u"//psf:Nothing"), &bstrOut)); }));
}

// A ticket object made without a DOM document answers every look-up with
// E_PENDING; the snapshot read turns it into its result and an empty buffer.
TEST_F(PrintTicketXmlDocumentTest, LookUpsOnAnUnboundTicketAreEPending) {
  // Every argument below is valid, so neither E_INVALIDARG nor E_POINTER can come first and hide
  // the missing document.
  PrintTicketXmlDocument doc(nullptr);
  CComBSTR bstrName(u"PageOrientation");
  CComBSTR bstrPrefix(u"psk:");
  CComBSTR bstrQuery(u"//psf:Feature");
  CComBSTR bstrOut;
  // The starting value shows after the loop that no failed look-up wrote to its output, not even a
  // zero.
  INT iOut = 7;
  FLOAT fOut = 7.0f;
  // A raw pointer is enough because no call may fill it, so there is no reference to release.
  IXMLDOMNode* pNode = nullptr;
  const struct Case {
    const char* name;
    std::function<void()> call;
  } kCases[] = {
      {"QueryNode", [&] { doc.QueryNode(bstrQuery); }},
      {"QueryNodeValue text", [&] { doc.QueryNodeValue(bstrQuery, &bstrOut); }},
      {"QueryNodeValue int", [&] { doc.QueryNodeValue(bstrQuery, &iOut); }},
      {"QueryNodeValue float", [&] { doc.QueryNodeValue(bstrQuery, &fOut); }},
      {"QueryNodeOption", [&] { doc.QueryNodeOption(bstrQuery, &bstrOut); }},
      {"FeaturePresent", [&] { doc.FeaturePresent(bstrName); }},
      {"GetFeatureOption", [&] { doc.GetFeatureOption(bstrName, &bstrOut); }},
      {"GetSubFeatureOption", [&] { doc.GetSubFeatureOption(bstrName, bstrName, &bstrOut); }},
      {"GetScoredPropertyValue int", [&] { doc.GetScoredPropertyValue(bstrName, bstrName, &iOut); }},
      {"GetParameterInitNodeIfExists", [&] { doc.GetParameterInitNodeIfExists(bstrPrefix, bstrName, &pNode); }},
      {"DeleteParameterInitNodeIfExists", [&] { doc.DeleteParameterInitNodeIfExists(bstrPrefix, bstrName); }},
      {"DeleteFeatureNodeIfExists", [&] { doc.DeleteFeatureNodeIfExists(u"psk:", u"PageOrientation"); }},
      {"DeleteProperty", [&] { doc.DeleteProperty(bstrName); }},
      {"SetScoredPropertyValue", [&] { doc.SetScoredPropertyValue(bstrName, true, bstrName, 1); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(E_PENDING, ThrownHr(c.call));
  }
  EXPECT_EQ(7, iOut);
  EXPECT_EQ(nullptr, pNode);
  ByteBuffer buf;
  // The buffer starts with four bytes so that its being empty afterwards can only be the work of
  // the call.
  buf.resize(4);
  // Starting from S_OK ensures that the E_PENDING checked below was returned by the method. If the
  // call threw instead, hr would keep S_OK and both checks would fail.
  HRESULT hr = S_OK;
  EXPECT_EQ(kNoThrow, ThrownHr([&] { hr = doc.GetDevmodeFromPrintTicket(buf); }));
  EXPECT_EQ(E_PENDING, hr);
  EXPECT_TRUE(buf.empty());
}

}  // namespace
