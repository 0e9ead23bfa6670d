/*
 * Checks how PrintSchemaXmlDocument reads, writes and builds nodes, using small print tickets held
 * in memory. Each test loads its own DOM, wraps it in Nodes, makes its calls, and then judges the
 * result by return code, by the HRESULT of a thrown exception, or by XPath queries on the changed
 * tree. Lookups and SetNodeValue share one ticket body, kValues, whose scored properties are
 * addressed through ScoredQuery. Calls that must fail are held in tables as closures and run one
 * by one, and serialised XML from before and after shows that failed writes and rejected builders
 * left the document alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FiltkitTestSupport.h"
#include "FiltkitThrows.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNodeList.h"
#include "PrintSchemaXmlDocument.h"
#include "RecordedReports.h"

namespace {

using filtkittest::kNoThrow;
using filtkittest::Load;
using filtkittest::ThrownHr;
using filtkittest::Ticket;
using filtkittest::Utf8;
using filtkittest::Xml;

// The using-declarations make these base members callable from the tests. The class adds no state
// and overrides nothing, so what runs is the base class code itself.
class Nodes : public PrintSchemaXmlDocument {
 public:
  // The root name is fixed here, so a document handed to this class needs a PrintTicket root.
  explicit Nodes(IXMLDOMDocument2* document) : PrintSchemaXmlDocument(u"PrintTicket", document) {}
  using PrintSchemaXmlDocument::CreateIntegerScoredProperty;
  using PrintSchemaXmlDocument::CreateProperty;
  using PrintSchemaXmlDocument::CreateRealScoredProperty;
  using PrintSchemaXmlDocument::CreateScoredProperty;
  using PrintSchemaXmlDocument::CreateStringScoredProperty;
  using PrintSchemaXmlDocument::GetAttributeValue;
  using PrintSchemaXmlDocument::GetNode;
  using PrintSchemaXmlDocument::GetNodes;
  using PrintSchemaXmlDocument::GetNodeValue;
  using PrintSchemaXmlDocument::SetNodeValue;
};

// Each scored property has a different shape: a direct integer, a reference to an initialiser, a
// reference without one, a decimal with a fraction, a whole decimal and an empty string. psk:Other
// stands before psk:Height on purpose: a lookup that took the first initialiser would read 9 where
// 2 is expected. psk:Nested sits inside an option of psk:Outer, so finding it needs a search at
// depth. Two tests depend on these exact values.
const char kValues[] =
    "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\">"
    "<psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">600</psf:Value>"
    "</psf:ScoredProperty>"
    "<psf:ScoredProperty name=\"psk:MediaSizeHeight\"><psf:ParameterRef name=\"psk:Height\"/></psf:ScoredProperty>"
    "<psf:ScoredProperty name=\"psk:Orphan\"><psf:ParameterRef name=\"psk:Missing\"/></psf:ScoredProperty>"
    "<psf:ScoredProperty name=\"psk:Scale\"><psf:Value xsi:type=\"xsd:decimal\">8.5</psf:Value></psf:ScoredProperty>"
    "<psf:ScoredProperty name=\"psk:Twelve\"><psf:Value xsi:type=\"xsd:decimal\">12</psf:Value></psf:ScoredProperty>"
    "<psf:ScoredProperty name=\"psk:Empty\"><psf:Value xsi:type=\"xsd:string\"></psf:Value></psf:ScoredProperty>"
    "</psf:Option></psf:Feature>"
    "<psf:ParameterInit name=\"psk:Other\"><psf:Value xsi:type=\"xsd:integer\">9</psf:Value></psf:ParameterInit>"
    "<psf:ParameterInit name=\"psk:Height\"><psf:Value xsi:type=\"xsd:integer\">2</psf:Value></psf:ParameterInit>"
    "<psf:Feature name=\"psk:Outer\"><psf:Option><psf:Feature name=\"psk:Nested\"/></psf:Option></psf:Feature>";

// Builds a query that matches at any depth: Scale becomes //psf:ScoredProperty[@name =
// "psk:Scale"]. The name goes in unescaped, so it must not contain a double quote.
std::u16string ScoredQuery(const char16_t* name) {
  return std::u16string(u"//psf:ScoredProperty[@name = \"psk:") + name + u"\"]";
}

// Adds nothing to RecordingTest; it exists so that the tests form a suite of their own, each with
// a fresh fixture.
class PrintSchemaNodesTest : public recordedreports::RecordingTest {};

// Each name is read through both GetNodeValue and QueryNodeValue, because the two report a missing
// value differently: the first returns S_FALSE, the second the HRESULT for ERROR_NOT_FOUND.
TEST_F(PrintSchemaNodesTest, ValuesAreReadDirectlyOrThroughTheirParameter) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kValues));
  Nodes doc(dom.get());
  // Three outcomes are told apart: a string, S_OK with a null string for a Value element that is
  // present but empty, and S_FALSE with a null string. Orphan gives S_FALSE although its property
  // exists, because its reference leads to no initialiser.
  struct Case {
    const char16_t* name;
    HRESULT hr;
    const char* text;  // null: no string
  } cases[] = {
      {u"MediaSizeWidth", S_OK, "600"}, {u"MediaSizeHeight", S_OK, "2"}, {u"Orphan", S_FALSE, nullptr},
      {u"Scale", S_OK, "8.5"},          {u"Empty", S_OK, nullptr},       {u"Absent", S_FALSE, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(std::u16string(c.name)));
    CComBSTR query(ScoredQuery(c.name).c_str());
    // Starts out non-null, so the null check below proves that the call itself cleared the string
    // for Orphan, Empty and Absent.
    CComBSTR value(u"old");
    EXPECT_EQ(c.hr, doc.GetNodeValue(query, &value));
    // Compares null-ness on both sides, so a string where none is expected fails as well. The text
    // is compared only when one is expected, since a null pointer cannot be compared with a
    // std::string.
    EXPECT_EQ(c.text == nullptr, value.m_str == nullptr);
    if (c.text != nullptr) {
      EXPECT_EQ(c.text, Utf8(value.m_str));
    }
    CComBSTR queried;
    // Empty counts as found here too: it keeps S_OK, while Orphan and Absent turn into the
    // not-found code.
    EXPECT_EQ(c.hr == S_OK ? S_OK : HRESULT_FROM_WIN32(ERROR_NOT_FOUND), doc.QueryNodeValue(query, &queried));
  }

  // Numbers: an empty value leaves the number unchanged.
  struct Number {
    // i and f are the values expected after the call. Both variables start at -1, so a row with -1
    // says that nothing was written. Scale shows the conversion: 8.5 is read as 8 through int and
    // as 8.5 through float, while Twelve, also typed as decimal, gives 12 for both.
    const char16_t* name;
    HRESULT hr;
    int i;
    float f;
  } numbers[] = {
      {u"MediaSizeWidth", S_OK, 600, 600.0f}, {u"Scale", S_OK, 8, 8.5f},  {u"Twelve", S_OK, 12, 12.0f},
      {u"Empty", S_OK, -1, -1.0f},           {u"Absent", HRESULT_FROM_WIN32(ERROR_NOT_FOUND), -1, -1.0f},
  };
  for (const Number& n : numbers) {
    SCOPED_TRACE(Utf8(std::u16string(n.name)));
    CComBSTR query(ScoredQuery(n.name).c_str());
    // Declared inside the loop so that a number read for one row cannot pass for an untouched
    // value in the next.
    int i = -1;
    float f = -1.0f;
    // The type of the out pointer picks the overload, so these two lines run different conversions
    // on the same node.
    EXPECT_EQ(n.hr, doc.QueryNodeValue(query, &i));
    EXPECT_EQ(n.hr, doc.QueryNodeValue(query, &f));
    EXPECT_EQ(n.i, i);
    EXPECT_FLOAT_EQ(n.f, f);
  }
}

// Separates two kinds of failure: something that is not there comes back as a return code, while
// an unusable argument or query is thrown. GetFeatureNode is the exception, as it throws E_FAIL
// for an absent feature.
TEST_F(PrintSchemaNodesTest, LookUpsReturnAbsenceAndThrowBadArguments) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kValues));
  Nodes doc(dom.get());
  CComBSTR none(u"//psf:Feature[@name = \"psk:Nothing\"]");
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_NOT_FOUND), doc.QueryNode(none));
  // Pins the numeric value: ERROR_NOT_FOUND is 1168, or 0x490, and the Win32 facility adds
  // 0x80070000. HRESULT is signed, hence the cast before comparing it with an unsigned literal.
  EXPECT_EQ(0x80070490, static_cast<uint32_t>(doc.QueryNode(none)));
  // A non-null dummy address, so the check for null below shows that GetNode writes the
  // out-parameter even when nothing matches. It must not be dereferenced or released.
  IXMLDOMNode* node = reinterpret_cast<IXMLDOMNode*>(0x1);
  EXPECT_EQ(S_FALSE, doc.GetNode(none, &node));
  EXPECT_EQ(nullptr, node);

  CComBSTR empty(u"");
  CComBSTR psk(u"psk:");
  CComBSTR name(u"name");
  CComBSTR feature(u"//psf:Feature");
  // Targets for the calls in the table. The closures capture them by reference and run in the loop
  // below, so these locals have to stay in the same scope.
  BSTR out = nullptr;
  int i = 0;
  float f = 0;
  IXMLDOMNodeList* list = nullptr;
  // The calls are wrapped in std::function so that they throw inside ThrownHr and not while the
  // table is being built. An empty query gives E_INVALIDARG from GetNode, QueryNode,
  // QueryNodeValue and GetNodeValue, but E_FAIL from GetNodes. The casts on nullptr choose between
  // the QueryNodeValue overloads, which a bare nullptr would leave ambiguous.
  struct Case {
    const char* what;
    std::function<void()> call;
    HRESULT thrown;
  } cases[] = {
      {"GetNode empty", [&] { doc.GetNode(empty, &node); }, E_INVALIDARG},
      {"GetNode null out", [&] { doc.GetNode(feature, nullptr); }, E_POINTER},
      {"QueryNode empty", [&] { doc.QueryNode(empty); }, E_INVALIDARG},
      {"QueryNodeValue null", [&] { doc.QueryNodeValue(feature, static_cast<BSTR*>(nullptr)); }, E_POINTER},
      {"QueryNodeValue int empty", [&] { doc.QueryNodeValue(empty, &i); }, E_INVALIDARG},
      {"QueryNodeValue float null", [&] { doc.QueryNodeValue(feature, static_cast<float*>(nullptr)); }, E_POINTER},
      {"GetNodes empty", [&] { doc.GetNodes(empty, &list); }, E_FAIL},
      {"GetNodes null", [&] { doc.GetNodes(name, nullptr); }, E_POINTER},
      {"GetNodeValue empty", [&] { doc.GetNodeValue(empty, &out); }, E_INVALIDARG},
      {"GetAttributeValue null node", [&] { doc.GetAttributeValue(nullptr, name, &out); }, E_POINTER},
      {"GetAttributeValue empty name", [&] { doc.GetAttributeValue(doc.GetRootNode(), empty, &out); }, E_INVALIDARG},
      {"GetFeatureNode absent", [&] { doc.GetFeatureNode(psk, u"Nothing", &node); }, E_FAIL},
      {"bad XPath", [&] { doc.QueryNode(CComBSTR(u"//psf:[")); }, XML_E_XPATH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.thrown, ThrownHr(c.call));
  }
  (void)f;

  // A missing attribute leaves the out-parameter alone.
  CComBSTR kept(u"kept");
  // kept already holds a string, so a call that cleared or replaced it for a missing attribute
  // would show up. The version attribute then does replace it, which proves that the same variable
  // can be written.
  EXPECT_EQ(S_FALSE, doc.GetAttributeValue(doc.GetRootNode(), CComBSTR(u"absent"), &kept));
  EXPECT_EQ("kept", Utf8(kept.m_str));
  EXPECT_EQ(S_OK, doc.GetAttributeValue(doc.GetRootNode(), CComBSTR(u"version"), &kept));
  EXPECT_EQ("1", Utf8(kept.m_str));

  // A nested feature is found; GetFeatureNode hands out the node.
  CComPtr<IXMLDOMNode> nested;
  // The prefix and the local name are passed separately. The feature lies below an option, not
  // directly under the root, so a search of the root's children alone would miss it.
  EXPECT_EQ(S_OK, doc.GetFeatureNodeIfExists(psk, u"Nested", &nested));
  CComPtr<IXMLDOMNode> outer;
  doc.GetFeatureNode(psk, u"Outer", &outer);
  EXPECT_TRUE(outer.p != nullptr);
  CComPtr<IXMLDOMNodeList> inits;
  // GetNodes is given a bare element name here, without prefix or path, unlike the XPath that
  // GetNode takes. The two matches are the initialisers psk:Other and psk:Height.
  EXPECT_EQ(S_OK, doc.GetNodes(CComBSTR(u"ParameterInit"), &inits));
  LONG c = 0;
  inits->get_length(c);
  EXPECT_EQ(2, c);
}

// Covers both routes of a write: width changes its own Value from 600 to 700, while height holds a
// reference, so the new 3 goes to the ParameterInit it names.
TEST_F(PrintSchemaNodesTest, SetNodeValueWritesTheValueOrTheReferencedInitialiser) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kValues));
  Nodes doc(dom.get());
  CComBSTR width(ScoredQuery(u"MediaSizeWidth").c_str());
  CComBSTR height(ScoredQuery(u"MediaSizeHeight").c_str());
  CComBSTR orphan(ScoredQuery(u"Orphan").c_str());
  EXPECT_EQ(S_OK, doc.SetNodeValue(width, u"700"));
  EXPECT_EQ(S_OK, doc.SetNodeValue(height, u"3"));
  // Taken after the two successful writes, so that the comparison below covers just the two calls
  // that must change nothing.
  const std::string before = Xml(dom.get());
  // The property is there but its initialiser is not. The call reports S_FALSE and does not create
  // the missing initialiser.
  EXPECT_EQ(S_FALSE, doc.SetNodeValue(orphan, u"4"));
  EXPECT_EQ(S_FALSE, doc.SetNodeValue(CComBSTR(ScoredQuery(u"Absent").c_str()), u"4"));
  EXPECT_EQ(before, Xml(dom.get()));
  CComBSTR value;
  doc.GetNodeValue(width, &value);
  EXPECT_EQ("700", Utf8(value.m_str));
  // This read follows the same reference as the write, so it cannot tell where the 3 is stored.
  // The query further down settles that by looking inside the initialiser.
  doc.GetNodeValue(height, &value);
  EXPECT_EQ("3", Utf8(value.m_str));
  // The initialiser keeps its typed Value element.
  EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(
                      u"//psf:ParameterInit[@name = \"psk:Height\"]/psf:Value[@*[local-name() = \"type\"] = \"xsd:integer\"][. = \"3\"]")));
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

// Builds properties by both routes, the one-step AppendChild helpers and a Create call followed by
// AppendChild, then looks for the resulting mark-up with XPath.
TEST_F(PrintSchemaNodesTest, BuildsTypedPropertiesAndScoredProperties) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket("<psf:Feature name=\"psk:F\"><psf:Option name=\"psk:O\"/></psf:Feature>"));
  Nodes doc(dom.get());
  CComPtr<IXMLDOMNode> optionNode;
  ASSERT_EQ(S_OK, doc.GetNode(CComBSTR(u"//psf:Option"), &optionNode));
  CComPtr<IXMLDOMElement> option;
  {
    // GetNode yields a plain node, but the builders take an element, so the interface is queried.
    // e gives up its reference at the end of the block; option holds one of its own by then.
    XmlRef<IXMLDOMElement> e;
    ASSERT_EQ(S_OK, optionNode->QueryInterface(e));
    option = e.get();
  }
  // Names are passed bare and come out with the keywords prefix, as in psk:PagesPerSheet. The four
  // integers cover an ordinary value, a negative one, zero and the largest 32-bit int.
  doc.AppendChildIntegerScoredProperty(option, u"PagesPerSheet", 4);
  doc.AppendChildIntegerScoredProperty(option, u"Minus", -7);
  doc.AppendChildIntegerScoredProperty(option, u"Zero", 0);
  doc.AppendChildIntegerScoredProperty(option, u"Max", 2147483647);
  doc.AppendChildStringScoredProperty(option, u"Text", u"Hello");
  // For a QName the value is prefixed as well as the name: AutoSelect is stored as psk:AutoSelect.
  // The string Hello above stays as given.
  doc.AppendChildQNameScoredProperty(option, u"FeedType", u"AutoSelect");
  CComBSTR vq = doc.GetUserKeywordsNsPrefix();
  // Here the caller supplies both prefixes, colon included, and the property holds a ParameterRef
  // instead of a Value.
  doc.AppendChildParameterRefScoredProperty(option, u"psk:", u"PSWidth", u"psk:", u"PageMediaSizePSWidth");
  // Reals are written with two decimals: 2.5 becomes 2.50 and 0.333 becomes 0.33. The first entry
  // spells out the pair type so that the second can be given as a plain braced list.
  for (const auto& real : {std::pair<float, const char16_t*>{2.5f, u"Half"}, {0.333f, u"Third"}}) {
    CComPtr<IXMLDOMElement> scored;
    doc.CreateRealScoredProperty(real.second, real.first, &scored);
    doc.AppendChild(option, scored);
  }
  CComPtr<IXMLDOMElement> property;
  // The property is filled while still detached and joins the tree with AppendChildToRootNode;
  // until then no query on the document can find it.
  doc.CreateProperty(PrintSchema::MSPT_NS_KEYWORDS, u"PageImageableSize", &property);
  doc.AppendChildIntegerProperty(property, PrintSchema::MSPT_NS_KEYWORDS, u"ImageableSizeWidth", 8500);
  // The selector decides the prefix of the name: MSPT_NS_FRAMEWORK gives psf:IdentityOption,
  // MSPT_NS_KEYWORDS gives psk names.
  doc.AppendChildStringProperty(property, PrintSchema::MSPT_NS_FRAMEWORK, u"IdentityOption", u"True");
  // A plain string property accepts an empty text and keeps an empty Value. The scored counterpart
  // rejects it with E_INVALIDARG, as the next test shows.
  doc.AppendChildStringProperty(property, PrintSchema::MSPT_NS_KEYWORDS, u"EmptyText", u"");
  doc.AppendChildToRootNode(property);

  // The predicate count(*) = 1 demands a single child element. The type attribute is matched by
  // local-name(), so the queries need no binding for the xsi prefix. The last two rows check
  // order: the first and last calls on the option must give its first and last child.
  struct Case {
    const char16_t* query;
  } cases[] = {
      {u"//psf:ScoredProperty[@name = \"psk:PagesPerSheet\"][count(*) = 1]/psf:Value[@*[local-name() = \"type\"] = \"xsd:integer\"][. = "
       u"\"4\"]"},
      {u"//psf:ScoredProperty[@name = \"psk:Minus\"]/psf:Value[. = \"-7\"]"},
      {u"//psf:ScoredProperty[@name = \"psk:Zero\"]/psf:Value[. = \"0\"]"},
      {u"//psf:ScoredProperty[@name = \"psk:Max\"]/psf:Value[. = \"2147483647\"]"},
      {u"//psf:ScoredProperty[@name = \"psk:Text\"]/psf:Value[@*[local-name() = \"type\"] = \"xsd:string\"][. = \"Hello\"]"},
      {u"//psf:ScoredProperty[@name = \"psk:FeedType\"]/psf:Value[@*[local-name() = \"type\"] = \"xsd:QName\"][. = \"psk:AutoSelect\"]"},
      {u"//psf:ScoredProperty[@name = \"psk:PSWidth\"][count(*) = 1]/psf:ParameterRef[@name = "
       u"\"psk:PageMediaSizePSWidth\"]"},
      {u"//psf:ScoredProperty[@name = \"psk:Half\"]/psf:Value[@*[local-name() = \"type\"] = \"xsd:decimal\"][. = \"2.50\"]"},
      {u"//psf:ScoredProperty[@name = \"psk:Third\"]/psf:Value[. = \"0.33\"]"},
      {u"/psf:PrintTicket/psf:Property[@name = \"psk:PageImageableSize\"]/psf:Property[1][@name = "
       u"\"psk:ImageableSizeWidth\"]/psf:Value[. = \"8500\"]"},
      {u"//psf:Property[@name = \"psf:IdentityOption\"]/psf:Value[@*[local-name() = \"type\"] = \"xsd:string\"][. = \"True\"]"},
      {u"//psf:Property[@name = \"psk:EmptyText\"]/psf:Value[. = \"\"]"},
      // Children in the order of the calls.
      {u"//psf:Option/psf:ScoredProperty[1][@name = \"psk:PagesPerSheet\"]"},
      {u"//psf:Option/psf:ScoredProperty[last()][@name = \"psk:Third\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(std::u16string(c.query)));
    EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(c.query)));
  }
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

// An empty name, text or prefix gives E_INVALIDARG and a null out pointer gives E_POINTER. A null
// parent depends on the helper: E_POINTER from AppendChildParameterRefScoredProperty, E_INVALIDARG
// from the others listed.
TEST_F(PrintSchemaNodesTest, BuildersRejectTheirBadArguments) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(""));
  Nodes doc(dom.get());
  const std::string before = Xml(dom.get());
  CComPtr<IXMLDOMElement> parent;
  // Never attached to the root, so it serves as a valid parent without showing up in the
  // serialised document.
  doc.CreateProperty(PrintSchema::MSPT_NS_KEYWORDS, u"Parent", &parent);
  IXMLDOMElement* out = nullptr;
  // A number for which the namespace lookup has no case.
  const auto bad = static_cast<PrintSchema::MsPrintTicketNamespacesEnum>(3);
  struct Case {
    const char* what;
    std::function<void()> call;
    HRESULT thrown;
  } cases[] = {
      {"string scored empty text", [&] { doc.AppendChildStringScoredProperty(parent, u"A", u""); }, E_INVALIDARG},
      {"CreateStringScoredProperty empty", [&] { doc.CreateStringScoredProperty(u"A", u"", &out); }, E_INVALIDARG},
      {"CreateScoredProperty typed empty", [&] { doc.CreateScoredProperty(u"A", u"string", u"", &out); },
       E_INVALIDARG},
      {"CreateProperty null out", [&] { doc.CreateProperty(PrintSchema::MSPT_NS_KEYWORDS, u"A", nullptr); },
       E_POINTER},
      {"CreateProperty empty name", [&] { doc.CreateProperty(PrintSchema::MSPT_NS_KEYWORDS, u"", &out); },
       E_INVALIDARG},
      {"CreateProperty bad selector", [&] { doc.CreateProperty(bad, u"A", &out); }, E_INVALIDARG},
      {"CreateScoredProperty null child", [&] { doc.CreateScoredProperty(u"A", static_cast<IXMLDOMNode*>(nullptr), &out); },
       E_POINTER},
      {"CreateIntegerScoredProperty null out", [&] { doc.CreateIntegerScoredProperty(u"A", 1, nullptr); }, E_POINTER},
      {"CreateRealScoredProperty empty name", [&] { doc.CreateRealScoredProperty(u"", 1.0f, &out); }, E_INVALIDARG},
      {"CreateParameterRef null out", [&] { doc.CreateParameterRef(u"psk:", u"A", nullptr); }, E_POINTER},
      {"CreateParameterRef empty prefix", [&] { doc.CreateParameterRef(u"", u"A", &out); }, E_INVALIDARG},
      {"CreateParameterRefScoredProperty null out",
       [&] { doc.CreateParameterRefScoredProperty(u"psk:", u"A", u"psk:", u"B", nullptr); }, E_POINTER},
      {"AppendChildToRootNode null", [&] { doc.AppendChildToRootNode(nullptr); }, E_POINTER},
      {"AppendChild null child", [&] { doc.AppendChild(parent, nullptr); }, E_POINTER},
      {"AppendChildIntegerProperty null parent",
       [&] { doc.AppendChildIntegerProperty(nullptr, PrintSchema::MSPT_NS_KEYWORDS, u"A", 1); }, E_INVALIDARG},
      {"AppendChildStringProperty null parent",
       [&] { doc.AppendChildStringProperty(nullptr, PrintSchema::MSPT_NS_KEYWORDS, u"A", u"x"); }, E_INVALIDARG},
      {"AppendChildIntegerScoredProperty null parent", [&] { doc.AppendChildIntegerScoredProperty(nullptr, u"A", 1); },
       E_INVALIDARG},
      {"AppendChildQNameScoredProperty null parent", [&] { doc.AppendChildQNameScoredProperty(nullptr, u"A", u"B"); },
       E_INVALIDARG},
      {"AppendChildParameterRefScoredProperty null parent",
       [&] { doc.AppendChildParameterRefScoredProperty(nullptr, u"psk:", u"A", u"psk:", u"B"); }, E_POINTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.thrown, ThrownHr(c.call));
    // If a call hands out an element in spite of the expected failure, it is released here, so
    // that it neither leaks nor carries over into the next row.
    if (out != nullptr) {
      out->Release();
      out = nullptr;
    }
  }
  EXPECT_EQ(before, Xml(dom.get()));
}

// The root is written by hand because it must declare psf, psk and xsi but no prefix for the XML
// Schema namespace. The type is then written as plain integer instead of xsd:integer.
TEST_F(PrintSchemaNodesTest, WithoutSchemaPrefixTheTypeNameStandsAlone) {
  XmlRef<IXMLDOMDocument2> dom = Load(std::string("<psf:PrintTicket xmlns:psf=\"") + filtkittest::kFrameworkUri +
                                      "\" xmlns:psk=\"" + filtkittest::kKeywordsUri + "\" xmlns:xsi=\"" +
                                      filtkittest::kXsiUri + "\"/>");
  Nodes doc(dom.get());
  CComPtr<IXMLDOMElement> property;
  doc.CreateProperty(PrintSchema::MSPT_NS_KEYWORDS, u"P", &property);
  doc.AppendChildIntegerProperty(property, PrintSchema::MSPT_NS_KEYWORDS, u"N", 5);
  doc.AppendChildToRootNode(property);
  EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(u"//psf:Property[@name = \"psk:N\"]/psf:Value[@*[local-name() = \"type\"] = \"integer\"]")));
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

}  // namespace
