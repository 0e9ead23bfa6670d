// The print capabilities document: parameter definitions, features and
// options built in the document's prefixes, display names replaced, options
// and scored properties read, definitions found and deleted.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "CXString.h"
#include "FiltkitTestSupport.h"
#include "FiltkitThrows.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNodeList.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "RecordedReports.h"

namespace {

using filtkittest::Capabilities;
using filtkittest::kNoThrow;
using filtkittest::Load;
using filtkittest::ThrownHr;
using filtkittest::Utf8;
using recordedreports::CountReports;

// A failure code, returned rather than thrown, for a node with no display name directly below it.
// The option variant answers S_FALSE for an absent option instead, so callers of the two methods
// must test differently.
constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

std::string Text(IXMLDOMNode* node, const char16_t* query) {
  XmlRef<IXMLDOMNode> found;
  if (node->selectSingleNode(query, found) != S_OK) return "<none>";
  std::u16string text;
  found->get_text(text);
  return Utf8(text);
}

// Each direct Property child as "name type text", in document order.
std::vector<std::string> PropertyRows(IXMLDOMNode* element) {
  // Matching on local-name() needs no prefix bound for the query, so it also works on an element
  // that is not attached yet. The single child step leaves out ScoredProperty elements and
  // properties nested deeper.
  XmlRef<IXMLDOMNodeList> list;
  EXPECT_EQ(S_OK, element->selectNodes(u"*[local-name()='Property']", list));
  LONG n = 0;
  list->get_length(n);
  std::vector<std::string> rows;
  for (LONG i = 0; i < n; ++i) {
    XmlRef<IXMLDOMNode> property;
    list->get_item(i, property);
    rows.push_back(Text(property.get(), u"@name") + " " + Text(property.get(), u"*[local-name()='Value']/@*[local-name()='type']") +
                   " " + Text(property.get(), u"*[local-name()='Value']"));
  }
  return rows;
}

// The element's start tag without the name-space declarations a detached
// element carries.
std::string StartTag(IXMLDOMNode* element) {
  std::u16string xml;
  element->get_xml(xml);
  // The pattern takes prefixes of lower-case letters alone; a declaration such as xmlns:ns0 would
  // stay in the result.
  const std::string s = std::regex_replace(Utf8(xml), std::regex(" xmlns:[a-z]+=\"[^\"]*\""), "");
  // An element without children keeps its "/>" ending, which the tests use to tell empty elements
  // from filled ones. If there is no '>', npos + 1 wraps to 0 and the result is an empty string.
  return s.substr(0, s.find('>') + 1);
}

// Gives each test a freshly loaded document, so deletions and replacements in one test cannot
// affect another. Tests wrap m_dom in a PrintCapabilitiesXmlDocument, change it through that
// object and check the result with queries on the same DOM.
class PrintCapabilitiesXmlDocumentTest : public recordedreports::RecordingTest {
 protected:
  // The override replaces the base set-up, so it has to call it explicitly; without the call the
  // recording that CountReports relies on would not be prepared.
  void SetUp() override {
    RecordingTest::SetUp();
    // The irregular parts are deliberate inputs. TwoSidedLongEdge has no display name, its Rank
    // has a leading space and trailing letters, and Blank is empty. PageOrientation has a display
    // name inside its option but none of its own. The two ParameterDefs share one name and differ
    // in their unit text, "first" and "second", which shows which of them a call reached.
    m_dom = Load(Capabilities(
        "<psf:Feature name=\"psk:JobDuplexAllDocumentsContiguously\">"
        "<psf:Property name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">Duplex</psf:Value></psf:Property>"
        "<psf:Option name=\"psk:OneSided\">"
        "<psf:Property name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">Off</psf:Value></psf:Property>"
        "<psf:ScoredProperty name=\"psk:Rank\"><psf:Value xsi:type=\"xsd:integer\">600</psf:Value></psf:ScoredProperty>"
        "</psf:Option>"
        "<psf:Option name=\"psk:TwoSidedLongEdge\">"
        "<psf:ScoredProperty name=\"psk:Rank\"><psf:Value xsi:type=\"xsd:integer\"> 42abc</psf:Value></psf:ScoredProperty>"
        "<psf:ScoredProperty name=\"psk:Word\"><psf:Value xsi:type=\"xsd:string\">abc</psf:Value></psf:ScoredProperty>"
        "<psf:ScoredProperty name=\"psk:Blank\"><psf:Value xsi:type=\"xsd:string\"></psf:Value></psf:ScoredProperty>"
        "</psf:Option>"
        "<psf:Option name=\"vq:Private\"/>"
        "</psf:Feature>"
        "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\">"
        "<psf:Property name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">Deep</psf:Value></psf:Property>"
        "</psf:Option></psf:Feature>"
        "<psf:ParameterDef name=\"psk:JobCopiesAllDocuments\"><psf:Property name=\"psf:UnitType\">"
        "<psf:Value xsi:type=\"xsd:string\">first</psf:Value></psf:Property></psf:ParameterDef>"
        "<psf:ParameterDef name=\"psk:JobCopiesAllDocuments\"><psf:Property name=\"psf:UnitType\">"
        "<psf:Value xsi:type=\"xsd:string\">second</psf:Value></psf:Property></psf:ParameterDef>",
        "vq"));
  }

  // A query that fails is recorded with its text in the message, but the test goes on, since
  // EXPECT does not return. Queries should therefore name nodes the fixture is known to hold.
  XmlRef<IXMLDOMNode> Node(const char16_t* query) {
    XmlRef<IXMLDOMNode> node;
    EXPECT_EQ(S_OK, m_dom->selectSingleNode(query, node)) << Utf8(std::u16string(query));
    return node;
  }

  // Appends what a builder made and lets xmllint judge the document.
  void AppendAndJudge(PrintCapabilitiesXmlDocument& doc, IXMLDOMElement* element) {
    // The builders return detached elements, so the element must be appended before the document
    // is judged. The judgement covers the whole document, including what earlier cases of the same
    // test appended.
    doc.AppendChildToRootNode(element);
    EXPECT_VALID_PRINT_SCHEMA(m_dom.get());
  }

  // Holds a reference to the DOM for the length of the test. The document objects are built on the
  // same pointer, so a change made through them is visible to Node at once.
  XmlRef<IXMLDOMDocument2> m_dom;
};

// Compares the full list of properties for each builder call, so a wrong type, a changed order and
// an extra or absent property all fail. Integer and real definitions share one order; string
// definitions have length limits and put the default value last.
TEST_F(PrintCapabilitiesXmlDocumentTest, ParameterDefinitionsHoldTheirPropertiesInOrder) {
  PrintCapabilitiesXmlDocument doc(m_dom.get());
  // The lambdas below capture these strings by reference, so they have to stay alive until the
  // loop has run.
  const CComBSTR psk(u"psk:"), vq(u"vq:"), copies(u"copies"), unconditional(u"Unconditional"), shown(u"Copies");
  const CComBSTR empty(u"");
  // One builder call with its expected qualified name and property rows. The out pointer is passed
  // in by the loop, which lets the three builders with their different arguments share one table.
  struct Case {
    const char* what;
    std::function<void(IXMLDOMElement**)> build;
    const char* name;
    std::vector<std::string> rows;
  } kCases[] = {
      {"the copies parameter",
       [&](IXMLDOMElement** pp) {
         // The four numbers are default, minimum, maximum and multiple. The output has another
         // order: MaxValue 999 comes before MinValue 1, and Multiple follows UnitType.
         doc.CreateIntegerParameterDef(psk, CComBSTR(u"JobCopiesAllDocuments"), unconditional, shown, 1, 1, 999, 1,
                                       copies, pp);
       },
       "psk:JobCopiesAllDocuments",
       {"psf:DataType xsd:QName xsd:integer", "psf:DefaultValue xsd:integer 1", "psf:MaxValue xsd:integer 999",
        "psf:MinValue xsd:integer 1", "psf:Mandatory xsd:QName psk:Unconditional", "psf:UnitType xsd:string copies",
        "psf:Multiple xsd:integer 1", "psk:DisplayName xsd:string Copies"}},
      {"integer, multiple 0, no display name, empty unit and keyword",
       [&](IXMLDOMElement** pp) {
         // Distinct numbers show where each argument lands: -5 is the default, 10 the minimum and
         // -20 the maximum, written as given with no ordering imposed. Multiple 0 and an empty
         // display name leave their properties out, whereas an empty keyword still gives "psk:"
         // and an empty unit an empty UnitType. The vq: prefix applies to the definition's name;
         // the keyword keeps psk:.
         doc.CreateIntegerParameterDef(vq, CComBSTR(u"Offset"), empty, empty, -5, 10, -20, 0, empty, pp);
       },
       "vq:Offset",
       {"psf:DataType xsd:QName xsd:integer", "psf:DefaultValue xsd:integer -5", "psf:MaxValue xsd:integer -20",
        "psf:MinValue xsd:integer 10", "psf:Mandatory xsd:QName psk:", "psf:UnitType xsd:string "}},
      {"integer, negative multiple",
       [&](IXMLDOMElement** pp) {
         // A multiple of -3 is left out just as 0 is, and a null display name has the same effect
         // as the empty one above.
         doc.CreateIntegerParameterDef(psk, CComBSTR(u"N"), unconditional, nullptr, 0, 0, 9, -3, copies, pp);
       },
       "psk:N",
       {"psf:DataType xsd:QName xsd:integer", "psf:DefaultValue xsd:integer 0", "psf:MaxValue xsd:integer 9",
        "psf:MinValue xsd:integer 0", "psf:Mandatory xsd:QName psk:Unconditional", "psf:UnitType xsd:string copies"}},
      {"real",
       [&](IXMLDOMElement** pp) {
         // Real numbers are written with two decimals, so 2.5 becomes 2.50 and 0.5 becomes 0.50.
         // The default value is typed xsd:string, while the limits and the multiple are
         // xsd:decimal.
         doc.CreateRealParameterDef(psk, CComBSTR(u"Scale"), CComBSTR(u"Optional"), shown, 2.5f, 0.0f, 10.0f, 0.5f,
                                    CComBSTR(u"percent"), pp);
       },
       "psk:Scale",
       {"psf:DataType xsd:QName xsd:decimal", "psf:DefaultValue xsd:string 2.50", "psf:MaxValue xsd:decimal 10.00",
        "psf:MinValue xsd:decimal 0.00", "psf:Mandatory xsd:QName psk:Optional", "psf:UnitType xsd:string percent",
        "psf:Multiple xsd:decimal 0.50", "psk:DisplayName xsd:string Copies"}},
      {"real, NaN multiple, thirds",
       [&](IXMLDOMElement** pp) {
         // A NaN multiple drops the Multiple property instead of writing a text that is no
         // decimal. The default 0.333 comes out as 0.33.
         doc.CreateRealParameterDef(psk, CComBSTR(u"Third"), CComBSTR(u"Optional"), nullptr, 0.333f, -1.0f, 1.0f,
                                    std::numeric_limits<float>::quiet_NaN(), empty, pp);
       },
       "psk:Third",
       {"psf:DataType xsd:QName xsd:decimal", "psf:DefaultValue xsd:string 0.33", "psf:MaxValue xsd:decimal 1.00",
        "psf:MinValue xsd:decimal -1.00", "psf:Mandatory xsd:QName psk:Optional", "psf:UnitType xsd:string "}},
      {"string",
       [&](IXMLDOMElement** pp) {
         // The default text precedes the two lengths in the call, 0 as minimum and 4096 as
         // maximum, but is written as the last property, after the display name.
         doc.CreateStringParameterDef(vq, CComBSTR(u"JobTicket"), CComBSTR(u"Optional"), shown, CComBSTR(u"none"), 0,
                                      4096, CComBSTR(u"base64"), pp);
       },
       "vq:JobTicket",
       {"psf:DataType xsd:QName xsd:string", "psf:MaxLength xsd:integer 4096", "psf:MinLength xsd:integer 0",
        "psf:Mandatory xsd:QName psk:Optional", "psf:UnitType xsd:string base64", "psk:DisplayName xsd:string Copies",
        "psf:DefaultValue xsd:string none"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CComPtr<IXMLDOMElement> pDef;
    c.build(&pDef);
    // ASSERT leaves the test here, because the following lines dereference the element.
    ASSERT_TRUE(pDef);
    EXPECT_EQ(std::string("<psf:ParameterDef name=\"") + c.name + "\">", StartTag(pDef));
    EXPECT_EQ(c.rows, PropertyRows(pDef));
    // This has to be looked at before AppendAndJudge, which gives the element a parent.
    XmlRef<IXMLDOMNode> parent;
    pDef->get_parentNode(parent);
    EXPECT_FALSE(parent);  // not attached by the builder
    AppendAndJudge(doc, pDef);
  }
  // The condition holds for the string case, whose default is "none", so the check must not have
  // reported anything. A failed check is recorded under the text of its expression.
  EXPECT_EQ(0u, CountReports(u"SysStringLen(bstrDefaultValue) > 0 || minLength == 0"));
}

// Shows that the length check reports without changing the output. With an empty default the
// condition is true for minimum length 0 and false for 1, giving no report and one report, while
// both elements are written in full.
TEST_F(PrintCapabilitiesXmlDocumentTest, AnEmptyStringDefaultIsWrittenAndCheckedAgainstTheMinimumLength) {
  PrintCapabilitiesXmlDocument doc(m_dom.get());
  std::vector<std::vector<std::string>> results;
  for (INT minLength : {0, 1}) {
    SCOPED_TRACE(minLength);
    // Clearing on each pass ties the count below to this minimum length alone.
    recordedreports::ClearReports();
    CComPtr<IXMLDOMElement> pDef;
    doc.CreateStringParameterDef(CComBSTR(u"psk:"), CComBSTR(u"Name"), CComBSTR(u"Optional"), nullptr, CComBSTR(u""),
                                 minLength, 8, CComBSTR(u"chars"), &pDef);
    std::vector<std::string> rows = PropertyRows(pDef);
    // The six are DataType, MaxLength, MinLength, Mandatory, UnitType and DefaultValue; the null
    // display name adds none. The assertion also protects back() and the erase of index 2, which
    // is MinLength.
    ASSERT_EQ(6u, rows.size());
    EXPECT_EQ("psf:DefaultValue xsd:string ", rows.back());
    rows.erase(rows.begin() + 2);  // MinLength differs
    results.push_back(rows);
    EXPECT_EQ(minLength == 0 ? 0u : 1u, CountReports(u"SysStringLen(bstrDefaultValue) > 0 || minLength == 0"));
    AppendAndJudge(doc, pDef);
  }
  // Both entries exist here, because a failed ASSERT inside the loop would already have left the
  // test.
  EXPECT_EQ(results[0], results[1]);
}

// Follows a feature from creation to a valid document, with options added in both ways: created
// and appended separately, or in one call. The null arguments show which parts are optional.
TEST_F(PrintCapabilitiesXmlDocumentTest, FeaturesAndOptionsTakeTheDocumentsPrefixes) {
  PrintCapabilitiesXmlDocument doc(m_dom.get());
  const CComBSTR psk(u"psk:"), none(u"None");
  {
    CComPtr<IXMLDOMElement> pFeature;
    // There is no prefix argument: the name gets psk: by itself. SelectionType psk:PickOne is what
    // sets this apart from CreateFeature.
    doc.CreatePickOneFeature(CComBSTR(u"JobStapleAllDocuments"), CComBSTR(u"Staple"), &pFeature);
    EXPECT_EQ("<psf:Feature name=\"psk:JobStapleAllDocuments\">", StartTag(pFeature));
    EXPECT_EQ((std::vector<std::string>{"psk:DisplayName xsd:string Staple", "psf:SelectionType xsd:QName psk:PickOne"}),
              PropertyRows(pFeature));
    CComPtr<IXMLDOMElement> pOption;
    // The name comes before the prefix here, whereas the parameter builders take the prefix first.
    // Both are strings, so swapping them would still compile. The constraint None is written with
    // psk: in front.
    doc.CreateOption(CComBSTR(u"OneSided"), psk, CComBSTR(u"Off"), none, &pOption);
    EXPECT_EQ("<psf:Option name=\"psk:OneSided\" constrained=\"psk:None\">", StartTag(pOption));
    EXPECT_EQ((std::vector<std::string>{"psk:DisplayName xsd:string Off"}), PropertyRows(pOption));
    doc.AppendChild(pFeature, pOption);
    // A null display name and a null constraint write neither property nor attribute, leaving a
    // bare element.
    doc.CreateAndAppendOption(CComBSTR(u"Private"), CComBSTR(u"vq:"), nullptr, nullptr, pFeature);
    // With a null name the whole name attribute is left out and the given prefix goes unused;
    // constraint and display name are still written.
    doc.CreateAndAppendOption(nullptr, psk, CComBSTR(u"Unnamed"), none, pFeature);
    const CComPtr<IXMLDOMNodeList> kpOptions = doc.GetChildOptionNodes(pFeature);
    LONG n = 0;
    kpOptions->get_length(n);
    // One option was appended by hand and two by CreateAndAppendOption. The items read next, 1 and
    // 2 counted from zero, exist only if all three are there.
    ASSERT_EQ(3, n);
    XmlRef<IXMLDOMNode> second, third;
    kpOptions->get_item(1, second);
    kpOptions->get_item(2, third);
    EXPECT_EQ("<psf:Option name=\"vq:Private\"/>", StartTag(second.get()));
    EXPECT_EQ("<psf:Option constrained=\"psk:None\">", StartTag(third.get()));
    AppendAndJudge(doc, pFeature);
  }
  {
    CComPtr<IXMLDOMElement> pFeature;
    doc.CreatePickOneFeature(CComBSTR(u"PageColor"), nullptr, &pFeature);
    EXPECT_EQ((std::vector<std::string>{"psf:SelectionType xsd:QName psk:PickOne"}), PropertyRows(pFeature));
    CComPtr<IXMLDOMElement> pPlain;
    // Without a display name CreateFeature adds nothing at all, so the start tag closes itself.
    doc.CreateFeature(CComBSTR(u"PagePlain"), nullptr, &pPlain);
    EXPECT_EQ("<psf:Feature name=\"psk:PagePlain\"/>", StartTag(pPlain));
    AppendAndJudge(doc, pFeature);
    AppendAndJudge(doc, pPlain);
  }
}

// Runs each call with one argument spoiled, or two where the order of the checks matters, and
// compares the HRESULT it throws. The remaining arguments are valid, so the expected code can be
// traced to the spoiled one.
TEST_F(PrintCapabilitiesXmlDocumentTest, BadArgumentsAreThrown) {
  PrintCapabilitiesXmlDocument doc(m_dom.get());
  XmlRef<IXMLDOMNode> feature = Node(u"/*/*[@name='psk:JobDuplexAllDocumentsContiguously']");
  const CComBSTR psk(u"psk:"), name(u"N"), text(u"T");
  CComPtr<IXMLDOMElement> pElement;
  CComPtr<IXMLDOMNode> pNode;
  struct Case {
    const char* what;
    std::function<void()> call;
    // Null nodes and null out pointers mostly give E_POINTER and null strings E_INVALIDARG, but
    // ReplaceDisplayNamePropertyValue answers a null node with E_INVALIDARG. The "texts before
    // node" row passes both a null node and a null option name: E_INVALIDARG shows that the
    // strings are checked first. Scored properties that are absent, or empty when read as an
    // integer, give E_FAIL.
    HRESULT hr;
  } kCases[] = {
      {"option without prefix", [&] { doc.CreateOption(name, nullptr, text, nullptr, &pElement); }, E_INVALIDARG},
      {"option into no feature", [&] { doc.CreateAndAppendOption(name, psk, text, nullptr, nullptr); }, E_POINTER},
      {"option out null", [&] { doc.CreateOption(name, psk, text, nullptr, nullptr); }, E_POINTER},
      {"feature out null", [&] { doc.CreateFeature(name, text, nullptr); }, E_POINTER},
      {"pick-one out null", [&] { doc.CreatePickOneFeature(name, text, nullptr); }, E_POINTER},
      {"integer out null",
       [&] { doc.CreateIntegerParameterDef(psk, name, name, text, 1, 1, 1, 1, text, nullptr); }, E_POINTER},
      {"string out null",
       [&] { doc.CreateStringParameterDef(psk, name, name, text, text, 1, 1, text, nullptr); }, E_POINTER},
      {"real out null", [&] { doc.CreateRealParameterDef(psk, name, name, text, 1, 1, 1, 1, text, nullptr); },
       E_POINTER},
      {"display name of no node", [&] { doc.ReplaceDisplayNamePropertyValue(nullptr, text); }, E_INVALIDARG},
      {"option display, no option name",
       [&] { doc.ReplaceOptionDisplayNamePropertyValue(feature.get(), psk, nullptr, text); }, E_INVALIDARG},
      {"option display, no prefix",
       [&] { doc.ReplaceOptionDisplayNamePropertyValue(feature.get(), nullptr, name, text); }, E_INVALIDARG},
      {"option display, no text",
       [&] { doc.ReplaceOptionDisplayNamePropertyValue(feature.get(), psk, name, nullptr); }, E_INVALIDARG},
      {"option display, texts before node",
       [&] { doc.ReplaceOptionDisplayNamePropertyValue(nullptr, psk, nullptr, text); }, E_INVALIDARG},
      {"option display, no feature", [&] { doc.ReplaceOptionDisplayNamePropertyValue(nullptr, psk, name, text); },
       E_POINTER},
      {"options of no feature", [&] { doc.GetChildOptionNodes(nullptr); }, E_POINTER},
      {"option of no feature", [&] { doc.GetChildOptionNodeIfExists(nullptr, psk, name, &pNode); }, E_POINTER},
      {"scored property of no node", [&] { doc.GetChildScoredPropertyValueAsString(nullptr, name); }, E_POINTER},
      {"missing scored property", [&] { doc.GetChildScoredPropertyValueAsString(feature.get(), name); }, E_FAIL},
      {"empty scored property",
       [&] { doc.GetChildScoredPropertyValueAsInteger(feature.get(), CComBSTR(u"Blank")); }, E_FAIL},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // ATL's CComPtr expects to be empty when its address is taken, so anything an earlier case
    // stored is let go first.
    pElement.Release();
    EXPECT_EQ(c.hr, ThrownHr(c.call));
  }
  // Construction on a null DOM succeeds and the error comes with the first call that needs the
  // document. The arguments are valid ones, so E_PENDING can only stem from the absent DOM.
  PrintCapabilitiesXmlDocument unbound(nullptr);
  EXPECT_EQ(E_PENDING, ThrownHr([&] { unbound.ReplaceDisplayNamePropertyValue(feature.get(), text); }));
  EXPECT_EQ(E_PENDING, ThrownHr([&] { unbound.GetChildOptionNodes(feature.get()); }));
  EXPECT_EQ(E_PENDING, ThrownHr([&] { unbound.GetParameterDefNodeIfExists(psk, name, &pNode); }));
}

// Contrasts replacing a node's own display name, where absence is the failure kNotFound, with
// replacing an option's, where a found option without a display name still counts as success.
TEST_F(PrintCapabilitiesXmlDocumentTest, DisplayNamesAreReplacedOnlyWhereTheNodeHoldsThem) {
  PrintCapabilitiesXmlDocument doc(m_dom.get());
  XmlRef<IXMLDOMNode> duplex = Node(u"/*/*[@name='psk:JobDuplexAllDocumentsContiguously']");
  XmlRef<IXMLDOMNode> orientation = Node(u"/*/*[@name='psk:PageOrientation']");
  const CComBSTR psk(u"psk:");
  EXPECT_EQ(S_OK, doc.ReplaceDisplayNamePropertyValue(duplex.get(), CComBSTR(u"Both sides")));
  EXPECT_EQ("Both sides", Text(duplex.get(), u"*[@name='psk:DisplayName']/*"));
  // Taken after the successful replacement, so the comparison below isolates the failing call and
  // shows that it leaves the document untouched.
  const std::string before = filtkittest::Xml(m_dom.get());
  EXPECT_EQ(kNotFound, doc.ReplaceDisplayNamePropertyValue(orientation.get(), CComBSTR(u"X")));  // only deeper
  EXPECT_EQ(before, filtkittest::Xml(m_dom.get()));

  // The prefix is part of the match: Private is found under vq: but not under psk:, although the
  // local name is the same.
  struct Case {
    const char16_t* prefix;
    const char16_t* option;
    HRESULT hr;
    // Expected count for both the failed check and the readable message; it is 1 exactly in the
    // rows that return S_FALSE.
    size_t cMissingReports;
  } kCases[] = {
      {u"psk:", u"OneSided", S_OK, 0},
      {u"psk:", u"TwoSidedLongEdge", S_OK, 0},  // no display name: unchanged, still S_OK
      {u"vq:", u"Private", S_OK, 0},
      {u"psk:", u"Private", S_FALSE, 1},
      {u"psk:", u"Missing", S_FALSE, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf8(std::u16string(c.option)));
    recordedreports::ClearReports();
    EXPECT_EQ(c.hr, doc.ReplaceOptionDisplayNamePropertyValue(duplex.get(), CComBSTR(c.prefix), CComBSTR(c.option),
                                                              CComBSTR(u"New")));
    // S_FALSE has the value 1, which is how it appears in the recorded expression.
    EXPECT_EQ(c.cMissingReports, CountReports(u"hr != ((HRESULT)1L)"));
    // The message names the option with its prefix, for example "Option, psk:Missing, is missing
    // from ...", so the text has to be put together for each row.
    const std::u16string kMessage = u"Option, " + std::u16string(c.prefix) + c.option +
                                    u", is missing from PrintCapabilities XML from the base driver.";
    EXPECT_EQ(c.cMissingReports, CountReports(kMessage.c_str()));
  }
  EXPECT_EQ("New", Text(duplex.get(), u"*[@name='psk:OneSided']/*[@name='psk:DisplayName']/*"));
  // S_OK for this option did not mean that a display name was created.
  EXPECT_EQ("<none>", Text(duplex.get(), u"*[@name='psk:TwoSidedLongEdge']/*[@name='psk:DisplayName']"));
  EXPECT_VALID_PRINT_SCHEMA(m_dom.get());
}

// Covers how far each lookup reaches: scored properties are searched at any depth below the node,
// options only among its direct children.
TEST_F(PrintCapabilitiesXmlDocumentTest, OptionsAndScoredPropertiesAreRead) {
  PrintCapabilitiesXmlDocument doc(m_dom.get());
  XmlRef<IXMLDOMNode> duplex = Node(u"/*/*[@name='psk:JobDuplexAllDocumentsContiguously']");
  XmlRef<IXMLDOMNode> twoSided = Node(u"//*[@name='psk:TwoSidedLongEdge']");
  // From the feature, Rank finds 600 because OneSided comes first in document order; from
  // TwoSidedLongEdge it finds that option's own. The text is returned untrimmed, while the integer
  // skips the leading space and stops at the first letter, so " 42abc" gives 42. Text without
  // digits gives 0 and no error, unlike an empty value, which throws.
  struct Case {
    IXMLDOMNode* node;
    const char16_t* name;
    const char* text;
    INT value;
  } kCases[] = {
      {duplex.get(), u"Rank", "600", 600},  // the first below the feature, in any option
      {twoSided.get(), u"Rank", " 42abc", 42},
      {twoSided.get(), u"Word", "abc", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf8(std::u16string(c.name)));
    // The cast and the copy into a u16string share one full expression, so a returned temporary is
    // still alive while its characters are read.
    EXPECT_EQ(c.text, Utf8(std::u16string(static_cast<LPCWSTR>(doc.GetChildScoredPropertyValueAsString(
                          c.node, CComBSTR(c.name))))));
    EXPECT_EQ(c.value, doc.GetChildScoredPropertyValueAsInteger(c.node, CComBSTR(c.name)));
  }
  LONG n = 0;
  doc.GetChildOptionNodes(duplex.get())->get_length(n);
  EXPECT_EQ(3, n);
  XmlRef<IXMLDOMNode> orientation = Node(u"/*/*[@name='psk:PageOrientation']");
  doc.GetChildOptionNodes(orientation.get())->get_length(n);
  EXPECT_EQ(1, n);
  // An option has no options of its own. The result is then an empty list that can still be asked
  // for its length, not a null pointer.
  doc.GetChildOptionNodes(twoSided.get())->get_length(n);
  EXPECT_EQ(0, n);

  CComPtr<IXMLDOMNode> pOption;
  EXPECT_EQ(S_OK, doc.GetChildOptionNodeIfExists(duplex.get(), CComBSTR(u"vq:"), CComBSTR(u"Private"), &pOption));
  EXPECT_EQ("vq:Private", Text(pOption, u"@name"));
  // Without this release the pointer would still hold the vq: option, and the check that S_FALSE
  // leaves it empty would prove nothing.
  pOption.Release();
  EXPECT_EQ(S_FALSE, doc.GetChildOptionNodeIfExists(duplex.get(), CComBSTR(u"psk:"), CComBSTR(u"Private"), &pOption));
  EXPECT_FALSE(pOption);
  // Direct children only.
  EXPECT_EQ(S_FALSE, doc.GetChildOptionNodeIfExists(m_dom.get(), CComBSTR(u"psk:"), CComBSTR(u"OneSided"), &pOption));
}

// With two definitions of one name, finding and deleting both act on the first in document order,
// and each delete removes one. Clearing out duplicates therefore takes repeated calls until
// S_FALSE.
TEST_F(PrintCapabilitiesXmlDocumentTest, ParameterDefinitionsAreFoundAndTheFirstDeleted) {
  PrintCapabilitiesXmlDocument doc(m_dom.get());
  const CComBSTR psk(u"psk:"), copies(u"JobCopiesAllDocuments");
  CComPtr<IXMLDOMNode> pDef;
  EXPECT_EQ(S_OK, doc.GetParameterDefNodeIfExists(psk, copies, &pDef));
  EXPECT_EQ("first", Text(pDef, u"*/*"));
  pDef.Release();
  EXPECT_EQ(S_FALSE, doc.GetParameterDefNodeIfExists(CComBSTR(u"vq:"), copies, &pDef));
  EXPECT_FALSE(pDef);
  const std::string before = filtkittest::Xml(m_dom.get());
  // A name that matches nothing is an ordinary outcome: S_FALSE, no exception and an unchanged
  // document.
  EXPECT_EQ(S_FALSE, doc.DeleteParameterDefNodeIfExists(psk, CComBSTR(u"Missing")));
  EXPECT_EQ(before, filtkittest::Xml(m_dom.get()));
  EXPECT_EQ(S_OK, doc.DeleteParameterDefNodeIfExists(psk, copies));
  // The definition that was second is now the first match, which shows that the delete above took
  // just one.
  EXPECT_EQ(S_OK, doc.GetParameterDefNodeIfExists(psk, copies, &pDef));
  EXPECT_EQ("second", Text(pDef, u"*/*"));
  EXPECT_EQ(S_OK, doc.DeleteParameterDefNodeIfExists(psk, copies));
  EXPECT_EQ(S_FALSE, doc.DeleteParameterDefNodeIfExists(psk, copies));
  EXPECT_VALID_PRINT_SCHEMA(m_dom.get());
}

// Copying and assigning pass on the DOM pointer, not the tree, so a change through one object is
// seen by the others.
TEST_F(PrintCapabilitiesXmlDocumentTest, CopiesShareTheDomDocument) {
  PrintCapabilitiesXmlDocument doc(m_dom.get());
  PrintCapabilitiesXmlDocument copy(doc);
  // Starts without a DOM on purpose: assignment has to bind it, or the delete below would throw.
  PrintCapabilitiesXmlDocument assigned(nullptr);
  assigned = doc;
  EXPECT_EQ(doc.GetDomDocPtr(), copy.GetDomDocPtr());
  EXPECT_EQ(doc.GetDomDocPtr(), assigned.GetDomDocPtr());
  EXPECT_EQ(S_OK, assigned.DeleteParameterDefNodeIfExists(CComBSTR(u"psk:"), CComBSTR(u"JobCopiesAllDocuments")));
  CComPtr<IXMLDOMNode> pDef;
  EXPECT_EQ(S_OK, copy.GetParameterDefNodeIfExists(CComBSTR(u"psk:"), CComBSTR(u"JobCopiesAllDocuments"), &pDef));
  EXPECT_EQ("second", Text(pDef, u"*/*"));
  // Checks just that the call does not throw; no file is looked for.
  EXPECT_EQ(kNoThrow, ThrownHr([&] { doc.DebugDumpXmlToFileInTempDirectory(CXString(u"unused.xml")); }));
}

}  // namespace

namespace {

// A feature of three options (each with its display name, scored properties
// of every kind and a property) and a parameter definition, built either
// with every element detached until its subtree is done or in place: the
// feature appended first and each option appended by CreateAndAppendOption.
std::string BuiltCapabilities(const std::string& root, bool inPlace) {
  // Each call parses its own DOM from the root text, so the detached and the in-place result
  // cannot influence each other.
  XmlRef<IXMLDOMDocument2> dom = Load(root);
  PrintCapabilitiesXmlDocument doc(dom.get());
  const CComBSTR psk(u"psk:"), none(u"None");
  CComPtr<IXMLDOMElement> pFeature;
  doc.CreatePickOneFeature(CComBSTR(u"PageMediaSize"), CComBSTR(u"Paper Size"), &pFeature);
  // In this mode the feature is attached before its options exist, so the root's name-space
  // declarations are already in scope while the subtree is built.
  if (inPlace) doc.AppendChildToRootNode(pFeature);
  for (int i = 0; i < 3; ++i) {
    // Adding i to '0' gives a single digit, which holds for i up to 9; here the names run from
    // UserForm_0 to UserForm_2.
    const std::u16string kName = u"UserForm_" + std::u16string(1, char16_t(u'0' + i));
    CComPtr<IXMLDOMElement> pOption;
    if (inPlace)
      doc.CreateAndAppendOption(CComBSTR(kName.c_str()), psk, CComBSTR(u"Paper"), none, pFeature, &pOption);
    else
      doc.CreateOption(CComBSTR(kName.c_str()), psk, CComBSTR(u"Paper"), none, &pOption);
    // The widths are 100000, 100001 and 100002, different for each option, so a lost or swapped
    // option shows in the text.
    doc.AppendChildIntegerScoredProperty(pOption, u"MediaSizeWidth", 100000 + i);
    doc.AppendChildStringScoredProperty(pOption, u"MediaSizeName", u"Paper");
    doc.AppendChildQNameScoredProperty(pOption, u"MediaType", u"Plain");
    doc.AppendChildIntegerProperty(pOption, PrintSchema::MSPT_NS_KEYWORDS, u"Rank", i);
    doc.AppendChildStringProperty(pOption, PrintSchema::MSPT_NS_FRAMEWORK, u"Note", u"");
    // The option is complete before it joins the feature. Appending it earlier would turn this
    // into a variant of the in-place mode.
    if (!inPlace) doc.AppendChild(pFeature, pOption);
  }
  if (!inPlace) doc.AppendChildToRootNode(pFeature);
  CComPtr<IXMLDOMElement> pDefinition;
  // Built detached in both modes and appended last, so it cannot cause a difference between them.
  doc.CreateIntegerParameterDef(psk, CComBSTR(u"PageMediaSizePSWidth"), CComBSTR(u"Unconditional"), nullptr, 1, 1,
                                9, 1, CComBSTR(u"microns"), &pDefinition);
  doc.AppendChildToRootNode(pDefinition);
  return filtkittest::Xml(dom.get());
}

}  // namespace

// Whether an element is attached while it is built must not show in the output. The risk lies in
// the declarations: the type attribute of a Value needs the schema-instance name space, and the
// prefix available for it depends on what the root declares.
TEST(PrintCapabilitiesInPlaceTest, BuildingInPlaceWritesWhatBuildingDetachedWrites) {
  const std::string kPsf = " xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\"";
  const std::string kPsk = " xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\"";
  const std::string kXsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
  const std::string kXsd = " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
  struct Case {
    const char* what;
    std::string root;
    // If the root binds xsi to the right name space, Value uses it directly. If xsi is unbound, or
    // bound to urn:other, Value declares ns0 for itself.
    const char* valueTag;  // how each Value's start tag reads
  } kCases[] = {
      {"every declaration on the root", "<psf:PrintCapabilities version=\"1\"" + kPsf + kPsk + kXsi + kXsd + "/>",
       "<psf:Value xsi:type="},
      {"no xsi on the root: each Value declares the name space",
       "<psf:PrintCapabilities version=\"1\"" + kPsf + kPsk + kXsd + "/>",
       "<psf:Value xmlns:ns0=\"http://www.w3.org/2001/XMLSchema-instance\" ns0:type="},
      {"xsi names another name space on the root",
       "<psf:PrintCapabilities version=\"1\"" + kPsf + kPsk + kXsd + " xmlns:xsi=\"urn:other\"/>",
       "<psf:Value xmlns:ns0=\"http://www.w3.org/2001/XMLSchema-instance\" ns0:type="},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string kDetached = BuiltCapabilities(c.root, false);
    const std::string kInPlace = BuiltCapabilities(c.root, true);
    // Equal output alone could also mean that both are wrong in the same way, hence the separate
    // checks of the Value tag and of the last option's width, 100000 + 2.
    EXPECT_EQ(kDetached, kInPlace);
    EXPECT_NE(std::string::npos, kInPlace.find(c.valueTag)) << kInPlace;
    EXPECT_NE(std::string::npos, kInPlace.find(">100002<")) << kInPlace;
    // The written text is parsed again, so xmllint's judgement, empty when it has no complaint, is
    // on what a reader of the output would get rather than on the tree in memory.
    XmlRef<IXMLDOMDocument2> written = Load(kInPlace);
    EXPECT_EQ("", filtkittest::JudgeWithXmllint(written.get())) << kInPlace;
  }
}
