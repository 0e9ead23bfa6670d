/*
 * Checks how PrintSchemaXmlDocument attaches to a DOM and what it does to it: learning the
 * prefixes declared on the root, renaming a private prefix, declaring one on demand and rewriting
 * the XML declaration. Much of this happens in the constructor, so several tests just build a Doc
 * and then inspect the DOM or the exception. Copies of a wrapper work on the same DOM, so a change
 * made through one is visible through another. Results are mostly compared as serialised XML,
 * backed by XPath queries and schema validation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CXString.h"
#include "FiltkitTestSupport.h"
#include "FiltkitThrows.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNodeList.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaXmlDocument.h"
#include "PrintTicketXmlDocument.h"
#include "RecordedReports.h"

namespace {

using filtkittest::Capabilities;
using filtkittest::Declarations;
using filtkittest::kNoThrow;
using filtkittest::Load;
using filtkittest::ThrownHr;
using filtkittest::ThrownMessage;
using filtkittest::Ticket;
using filtkittest::Utf8;
using filtkittest::Xml;

// The document with its protected members open to the tests.
class Doc : public PrintSchemaXmlDocument {
 public:
  // The root name can be chosen, and a null document is accepted and gives an empty object.
  Doc(IXMLDOMDocument2* document, LPCWSTR root = u"PrintTicket") : PrintSchemaXmlDocument(root, document) {}
  using PrintSchemaXmlDocument::AppendXMLAttribute;
  using PrintSchemaXmlDocument::CreateXMLElement;
  using PrintSchemaXmlDocument::GetAttributeValue;
  using PrintSchemaXmlDocument::GetNode;
  using PrintSchemaXmlDocument::GetNodes;
  using PrintSchemaXmlDocument::GetNodeValue;
  using PrintSchemaXmlDocument::SetNodeValue;
};

// Turns a null prefix into the text <null>, so that the table of expected prefixes can also say
// that none was found.
std::string Prefix(const CComBSTR& bstr) { return bstr.m_str == nullptr ? "<null>" : Utf8(bstr.m_str); }

// Adds nothing to RecordingTest. Two of the tests count reported messages through CountReports.
class PrintSchemaXmlDocumentTest : public recordedreports::RecordingTest {};

// Prefixes are kept with their colon. A missing keywords declaration gives a null prefix, while a
// missing private one falls back to ns0000:.
TEST_F(PrintSchemaXmlDocumentTest, LearnsTheRootsPrefixesAndBindsTheFrameworkPrefix) {
  struct Case {
    std::string xml;
    const char* framework;
    const char* keywords;
    const char* user;
    const char* xsi;
    const char* xsd;
  } cases[] = {
      {Ticket(""), "psf:", "psk:", "ns0000:", "xsi:", "xsd:"},
      {Ticket("", "vq"), "psf:", "psk:", "vq:", "xsi:", "xsd:"},
      {std::string("<ns1:PrintTicket xmlns:ns1=\"") + filtkittest::kFrameworkUri + "\"/>", "ns1:", "<null>", "ns0000:",
       "<null>", "<null>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    XmlRef<IXMLDOMDocument2> dom = Load(c.xml);
    Doc doc(dom.get());
    EXPECT_TRUE(doc.HasDomDocument());
    // The wrapper works on the DOM it was given, not on a clone of it.
    EXPECT_EQ(dom.get(), doc.GetDomDocPtr());
    EXPECT_EQ(c.framework, Prefix(doc.GetFrameworkNsPrefix()));
    EXPECT_EQ(c.keywords, Prefix(doc.GetKeywordsNsPrefix()));
    EXPECT_EQ(c.user, Prefix(doc.GetUserKeywordsNsPrefix()));
    // The selector-based lookup has to agree with the three named getters.
    EXPECT_EQ(c.framework, Prefix(doc.GetNsPrefix(PrintSchema::MSPT_NS_FRAMEWORK)));
    EXPECT_EQ(c.keywords, Prefix(doc.GetNsPrefix(PrintSchema::MSPT_NS_KEYWORDS)));
    EXPECT_EQ(c.user, Prefix(doc.GetNsPrefix(PrintSchema::MSPT_NS_USER_KEYWORDS)));
    // The document's own framework prefix is bound for the queries.
    std::u16string namespaces;
    ASSERT_EQ(S_OK, dom->getProperty(u"SelectionNamespaces", namespaces));
    std::string framework = c.framework;
    // A namespace declaration takes the prefix without its colon, so psf: is cut down to psf
    // before the expected xmlns:psf text is put together.
    framework.pop_back();
    EXPECT_EQ("xmlns:" + framework + "='" + filtkittest::kFrameworkUri + "'", filtkittest::Utf8(namespaces));
    // Goes beyond the property text: the query resolves the document's own prefix, such as ns1 in
    // the last row.
    EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(filtkittest::Utf16("/" + framework + ":PrintTicket").c_str())));
    EXPECT_VALID_PRINT_SCHEMA(dom.get());
  }
  // The loaded document is a temporary that lives until the end of the full expression, so it
  // outlasts the Doc built on it.
  EXPECT_EQ(E_INVALIDARG,
            ThrownHr([&] { Doc(Load(Ticket("")).get()).GetNsPrefix(static_cast<PrintSchema::MsPrintTicketNamespacesEnum>(3)); }));
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(""));
  Doc doc(dom.get());
  // The message is compared word for word, including the rejected number at its end, so a change
  // to its wording has to be made here as well.
  EXPECT_EQ(u"PrintSchemaXmlDocument::GetNsPrefix() does not have a case in the namspace switch statment for 3.",
            ThrownMessage([&] { doc.GetNsPrefix(static_cast<PrintSchema::MsPrintTicketNamespacesEnum>(3)); }));
}

// The root binds the private namespace to p. Constructing the wrapper is enough to change that
// declaration and the names that use it to vq.
TEST_F(PrintSchemaXmlDocumentTest, RewritesThePrivatePrefixToVq) {
  // Replacement depends on how the name value begins. p:Ap:B starts with the prefix, and each p:
  // in it is replaced, which gives vq:Avq:B. q:p:X starts with another prefix and stays whole.
  const std::string body =
      "<p:Feature name=\"p:Ap:B\"><p:Option name=\"psk:X\"><p:ScoredProperty name=\"p:S\">"
      "<p:Value xsi:type=\"xsd:QName\">p:Keep</p:Value></p:ScoredProperty></p:Option></p:Feature>"
      "<p:Feature name=\"q:p:X\"/>";
  // Framework prefix ns1 spelled p in the body: make it ns1 throughout.
  std::string xml = std::string("<ns1:PrintTicket version=\"1\" xmlns:ns1=\"") + filtkittest::kFrameworkUri +
                    "\" xmlns:psk=\"" + filtkittest::kKeywordsUri + "\" xmlns:q=\"urn:q\" xmlns:xsi=\"" +
                    filtkittest::kXsiUri + "\" xmlns:xsd=\"" + filtkittest::kXsdUri +
                    "\" xmlns:p=\"http://schemas.ordan.example/enterprise/print/driver/native/"
                    "printSchemaPrivateKeywords/2006/11\">" +
                    body + "</ns1:PrintTicket>";
  // Each pass finds one tag still spelled with p and changes its prefix to ns1, until no pattern
  // matches. The patterns begin with an angle bracket, so the p: in attribute values and text
  // survives for the wrapper to deal with.
  for (size_t i; (i = xml.find("<p:F")) != std::string::npos || (i = xml.find("</p:")) != std::string::npos ||
                 (i = xml.find("<p:O")) != std::string::npos || (i = xml.find("<p:S")) != std::string::npos ||
                 (i = xml.find("<p:V")) != std::string::npos;) {
    const size_t colon = xml.find("p:", i);
    xml.replace(colon, 2, "ns1:");
  }
  XmlRef<IXMLDOMDocument2> dom = Load(xml);
  Doc doc(dom.get());
  EXPECT_EQ("ns1:", Prefix(doc.GetFrameworkNsPrefix()));
  EXPECT_EQ("vq:", Prefix(doc.GetUserKeywordsNsPrefix()));
  const std::string out = Xml(dom.get());
  EXPECT_NE(std::string::npos, out.find("name=\"vq:Avq:B\"")) << out;
  EXPECT_NE(std::string::npos, out.find("name=\"q:p:X\"")) << out;
  EXPECT_NE(std::string::npos, out.find("name=\"vq:S\"")) << out;
  EXPECT_NE(std::string::npos, out.find(">p:Keep<")) << out;  // text is not touched
  EXPECT_NE(std::string::npos, out.find("xmlns:vq=\"http://schemas.ordan.example/")) << out;
  EXPECT_EQ(std::string::npos, out.find("xmlns:p=")) << out;
  // The query uses the framework prefix ns1, which the constructor bound, together with the new
  // name.
  EXPECT_EQ(S_OK, doc.QueryNode(CComBSTR(u"//ns1:Feature[@name = \"vq:Avq:B\"]")));

  // A document that uses vq already is left as it was.
  XmlRef<IXMLDOMDocument2> same = Load(Ticket("<psf:Feature name=\"vq:A\"/>", "vq"));
  // Taken before the wrapper exists, because construction is the step that could rewrite
  // something.
  const std::string before = Xml(same.get());
  Doc unchanged(same.get());
  EXPECT_EQ(before, Xml(same.get()));
}

// The constructor reports an unsuitable document by throwing, so no half-initialised object is
// left behind.
TEST_F(PrintSchemaXmlDocumentTest, RefusesDocumentsItCannotWrap) {
  // The first row has the wrong root element; its exception carries S_FALSE, which is not a
  // failure code, so a FAILED test on it would miss it. In the others a known URI appears without
  // a usable prefix: as the default namespace, or as the value of an ordinary attribute. A null
  // message means the text is not checked.
  struct Case {
    std::string xml;
    LPCWSTR root;
    HRESULT hr;
    const char16_t* message;
  } cases[] = {
      {Capabilities(""), u"PrintTicket", S_FALSE, u"Failed to get root node in PrintSchemaXmlDocument constructor!"},
      {std::string("<PrintTicket xmlns=\"") + filtkittest::kFrameworkUri + "\"/>", u"PrintTicket", E_FAIL, nullptr},
      // The private name space as the default one, and a URI in a plain attribute.
      {std::string("<psf:PrintTicket xmlns:psf=\"") + filtkittest::kFrameworkUri +
           "\" xmlns=\"http://schemas.ordan.example/enterprise/print/driver/native/printSchemaPrivateKeywords/2006/11\"/>",
       u"PrintTicket", E_FAIL, nullptr},
      {std::string("<psf:PrintTicket xmlns:psf=\"") + filtkittest::kFrameworkUri + "\" a=\"" +
           filtkittest::kKeywordsUri + "\"/>",
       u"PrintTicket", E_FAIL, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    XmlRef<IXMLDOMDocument2> dom = Load(c.xml);
    EXPECT_EQ(c.hr, ThrownHr([&] { Doc doc(dom.get(), c.root); }));
    if (c.message != nullptr) {
      // The constructor runs a second time because ThrownHr passes on only the code.
      EXPECT_EQ(c.message, ThrownMessage([&] { Doc doc(dom.get(), c.root); }));
    }
  }
}

// Failure takes three forms on an empty object: simple getters return null, get_xml and the
// encoding call return a code, and the node operations throw E_PENDING.
TEST_F(PrintSchemaXmlDocumentTest, WithoutDocumentTheObjectIsEmpty) {
  Doc doc(nullptr);
  EXPECT_FALSE(doc.HasDomDocument());
  EXPECT_EQ(nullptr, doc.GetRootNode());
  EXPECT_EQ(nullptr, doc.GetFrameworkNsPrefix().m_str);
  BSTR xml = nullptr;
  EXPECT_EQ(E_FAIL, doc.get_xml(&xml));
  EXPECT_EQ(S_FALSE, doc.SetProcessingInstructionsEncodingUtf8());
  CComBSTR query(u"//psf:Feature");
  IXMLDOMNode* node = nullptr;
  EXPECT_EQ(E_PENDING, ThrownHr([&] { doc.GetNode(query, &node); }));
  // Counted straight after the first failing lookup, before further calls have a chance to add
  // reports.
  EXPECT_EQ(1u, recordedreports::CountReports(u"NULL PS detected whilst retrieving node."));
  EXPECT_EQ(E_PENDING, ThrownHr([&] { doc.GetFeatureNodeIfExists(query, u"A", &node); }));
  EXPECT_EQ(E_PENDING, ThrownHr([&] { doc.DeletePrivateFeatures(PRIVATE_KEYWORDS_NS_URI); }));
}

// Covers the copy constructor as well as assignment to an object that was empty before.
TEST_F(PrintSchemaXmlDocumentTest, CopiesShareTheDom) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(""));
  Doc first(dom.get());
  Doc second(first);
  Doc third(nullptr);
  third = second;
  EXPECT_EQ(first.GetRootNode(), third.GetRootNode());
  EXPECT_EQ("psk:", Prefix(third.GetKeywordsNsPrefix()));
  CComPtr<IXMLDOMElement> property;
  third.CreateProperty(PrintSchema::MSPT_NS_KEYWORDS, u"Shared", &property);
  third.AppendChildToRootNode(property);
  // Written through third and found through first, so both must refer to one tree.
  EXPECT_EQ(S_OK, first.QueryNode(CComBSTR(u"/psf:PrintTicket/psf:Property[@name = \"psk:Shared\"]")));
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

TEST_F(PrintSchemaXmlDocumentTest, PrimitivesMakeElementsAndAttributes) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(""));
  Doc doc(dom.get());
  const std::string before = Xml(dom.get());
  // The out-parameter is optional here: the call still succeeds, and the document stays unchanged
  // because a created element is not attached.
  EXPECT_EQ(S_OK, doc.CreateXMLElement(u"psf:Feature", PrintSchema::FRAMEWORK_NS_URI, nullptr));
  EXPECT_EQ(before, Xml(dom.get()));
  EXPECT_EQ(E_INVALIDARG, ThrownHr([&] { doc.CreateXMLElement(nullptr, PrintSchema::FRAMEWORK_NS_URI, nullptr); }));
  CComPtr<IXMLDOMElement> feature;
  doc.CreateXMLElement(u"psf:Feature", PrintSchema::FRAMEWORK_NS_URI, &feature);
  // A null value is refused, whereas a null namespace URI is accepted and makes a plain attribute,
  // as the next call shows.
  EXPECT_EQ(E_INVALIDARG, ThrownHr([&] { doc.AppendXMLAttribute(feature, u"name", nullptr, nullptr); }));
  doc.AppendXMLAttribute(feature, u"name", nullptr, u"psk:First");
  doc.AppendXMLAttribute(feature, u"name", nullptr, u"psk:Second");  // replaces
  doc.AppendChildToRootNode(feature);
  CComPtr<IXMLDOMNode> found;
  // The lookup works only after the feature is attached, and finding psk:Second confirms that the
  // later value won.
  EXPECT_EQ(S_OK, doc.GetFeatureNodeIfExists(CComBSTR(u"psk:"), u"Second", &found));
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

// Every way of naming an attribute ends as the same mark-up: a new plain
// name is added last, one the element has already is replaced and goes last,
// a name-spaced one is bound to the root's declaration once attached.
TEST_F(PrintSchemaXmlDocumentTest, AttributesOfEveryKindEndAsTheirMarkup) {
  // The first attribute is written with pszUri and the value 1, the second without a URI and with
  // the value 2. The digits in the expected mark-up thus show which call each attribute came from.
  const struct {
    const char16_t* pszFirst;
    const char16_t* pszSecond;
    const char16_t* pszUri;
    const char* pszExpected;
  } kCases[] = {
      {u"name", u"constrained", nullptr, "<psf:Option name=\"1\" constrained=\"2\"/>"},
      {u"name", u"name", nullptr, "<psf:Option name=\"2\"/>"},
      {u"name", u"name", u"", "<psf:Option name=\"2\"/>"},
      {u"constrained", u"name", nullptr, "<psf:Option constrained=\"1\" name=\"2\"/>"},
      {u"xsi:type", u"name", PrintSchema::XSI_NS_URI, "<psf:Option xsi:type=\"1\" name=\"2\"/>"},
  };
  for (const auto& kroCase : kCases) {
    SCOPED_TRACE(kroCase.pszExpected);
    XmlRef<IXMLDOMDocument2> dom = Load(Ticket(""));
    Doc doc(dom.get());
    CComPtr<IXMLDOMElement> option;
    doc.CreateXMLElement(u"psf:Option", PrintSchema::FRAMEWORK_NS_URI, &option);
    doc.AppendXMLAttribute(option, kroCase.pszFirst, kroCase.pszUri, u"1");
    doc.AppendXMLAttribute(option, kroCase.pszSecond, nullptr, u"2");
    doc.AppendChildToRootNode(option);
    const std::string kstrXml = Xml(dom.get());
    EXPECT_NE(std::string::npos, kstrXml.find(kroCase.pszExpected)) << kstrXml;
    // One declaration of each name space, on the root.
    EXPECT_EQ(kstrXml.find("xmlns:xsi"), kstrXml.rfind("xmlns:xsi")) << kstrXml;
  }
  // Names the element cannot take are refused, whichever way they come.
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(""));
  Doc doc(dom.get());
  CComPtr<IXMLDOMElement> option;
  doc.CreateXMLElement(u"psf:Option", PrintSchema::FRAMEWORK_NS_URI, &option);
  // None of these is a valid XML name: one has no characters, one begins with a digit and one
  // contains a space.
  for (const char16_t* pszBad : {u"", u"1name", u"a b"}) {
    EXPECT_EQ(XML_E_BAD_NAME, ThrownHr([&] { doc.AppendXMLAttribute(option, pszBad, nullptr, u"v"); }));
  }
  // An element of another document is refused and left as it was.
  XmlRef<IXMLDOMDocument2> otherDom = Load(Ticket(""));
  Doc other(otherDom.get());
  // option was created by the first document, so the wrapper of the second one must not change it.
  EXPECT_EQ(XML_E_WRONG_DOCUMENT, ThrownHr([&] { other.AppendXMLAttribute(option, u"name", nullptr, u"v"); }));
  doc.AppendChildToRootNode(option);
  // The empty element shows that none of the refused attributes was left on it.
  EXPECT_NE(std::string::npos, Xml(dom.get()).find("<psf:Option/>"));
}

// Names written under the undeclared private prefix make the root declare it
// (once, whoever of the sharing objects writes first); documents that declare
// it, or write no private name, gain nothing.
TEST_F(PrintSchemaXmlDocumentTest, AnUndeclaredPrivatePrefixIsDeclaredWhenANameUsesIt) {
  using Write = std::function<void(IXMLDOMDocument2*)>;
  // Writes private names in two features, so a declaration made again for each use would show up
  // as a duplicate.
  const Write kPrivateOptions = [](IXMLDOMDocument2* dom) {
    PrintCapabilitiesXmlDocument doc(dom);
    const CComBSTR kbstrPrivate = doc.GetUserKeywordsNsPrefix();
    for (const char16_t* feature : {u"PageMediaSize", u"JobOrdanFinishing"}) {
      CComPtr<IXMLDOMElement> pFeature;
      doc.CreatePickOneFeature(CComBSTR(feature), CComBSTR(u"Shown"), &pFeature);
      doc.CreateAndAppendOption(CComBSTR(u"UserForm_520_1000x1500"), kbstrPrivate, CComBSTR(u"A"), CComBSTR(u"None"),
                                pFeature);
      doc.AppendChildToRootNode(pFeature);
    }
  };
  // The counterpart uses the public keywords prefix for its option, so nothing calls for a private
  // declaration.
  const Write kPublicOnly = [](IXMLDOMDocument2* dom) {
    PrintCapabilitiesXmlDocument doc(dom);
    CComPtr<IXMLDOMElement> pFeature;
    doc.CreatePickOneFeature(CComBSTR(u"PageMediaSize"), nullptr, &pFeature);
    doc.CreateAndAppendOption(CComBSTR(u"ISOA4"), doc.GetKeywordsNsPrefix(), nullptr, nullptr, pFeature);
    doc.AppendChildToRootNode(pFeature);
  };
  const Write kTicketPairAndInit = [](IXMLDOMDocument2* dom) {
    PrintTicketXmlDocument doc(dom);
    // The copy writes the first private name and the original adds another later. The declaration
    // belongs to the shared root, so the second writer must notice that it is there already.
    PrintTicketXmlDocument copy(doc);
    CComPtr<IXMLDOMElement> pFeature, pOption;
    copy.CreateFeatureOptionPair(false, CComBSTR(u"JobOrdanStapling"), false, CComBSTR(u"Off"), &pFeature, &pOption);
    doc.AppendChildToRootNode(pFeature);
    doc.AppendStringParameterInit(doc.GetUserKeywordsNsPrefix(), CComBSTR(u"JobOrdanJtkfJobTicket"), CComBSTR(u"AA=="));
  };
  // A null declaration means that ns0000 must not appear at all. That holds for the row declared
  // as p too, since its prefix is in use and no fallback is needed.
  struct Case {
    const char* label;
    std::string xml;
    Write write;
    const char* declaration;  // of ns0000 in the result, or null for none
  };
  const std::string kPrivateUri = "http://schemas.ordan.example/enterprise/print/driver/native/printSchemaPrivateKeywords/2006/11";
  const Case kCases[] = {
      {"capabilities, undeclared", Capabilities(""), kPrivateOptions, kPrivateUri.c_str()},
      {"capabilities, public names only", Capabilities(""), kPublicOnly, nullptr},
      {"capabilities, declared as p", Capabilities("", "p"), kPrivateOptions, nullptr},
      {"ticket, undeclared, a copy writes first", Ticket(""), kTicketPairAndInit, kPrivateUri.c_str()},
      {"ticket, declared as vq", Ticket("", "vq"), kTicketPairAndInit, nullptr},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.label);
    XmlRef<IXMLDOMDocument2> dom = Load(krCase.xml);
    krCase.write(dom.get());
    const std::string kXml = Xml(dom.get());
    // The leading space and the trailing quote keep the search on a real declaration and away from
    // names that merely start with the prefix.
    const size_t kiAt = kXml.find(" xmlns:ns0000=\"");
    if (krCase.declaration == nullptr) {
      EXPECT_EQ(std::string::npos, kiAt) << kXml;
    } else {
      ASSERT_NE(std::string::npos, kiAt) << kXml;
      // The shortened tag name matches both PrintTicket and PrintCapabilities. A position before
      // the closing bracket of that tag places the declaration on the root.
      EXPECT_LT(kiAt, kXml.find('>', kXml.find("<psf:Print"))) << "declared on the root: " << kXml;
      EXPECT_EQ(std::string::npos, kXml.find(" xmlns:ns0000=\"", kiAt + 1)) << kXml;
      // The search text is 15 characters long, from the space to the opening quote, so the URI
      // begins at kiAt + 15.
      EXPECT_EQ(krCase.declaration, kXml.substr(kiAt + 15, kPrivateUri.size()));
      EXPECT_NE(std::string::npos, kXml.find("name=\"ns0000:")) << kXml;
    }
    EXPECT_VALID_PRINT_SCHEMA(dom.get());
  }
}

// Ticket supplies a document with an XML declaration, which is rewritten in place at the very
// start, ahead of the root.
TEST_F(PrintSchemaXmlDocumentTest, DeclarationIsRewrittenToUtf8) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(""));
  Doc doc(dom.get());
  EXPECT_EQ(S_OK, doc.SetProcessingInstructionsEncodingUtf8());
  const std::string out = Xml(dom.get());
  EXPECT_EQ(0u, out.find("<?xml ")) << out;
  EXPECT_LT(out.find("version='1.0' encoding='UTF-8'?>"), out.find("<psf:PrintTicket")) << out;
  EXPECT_VALID_PRINT_SCHEMA(dom.get());

  // Without an XML declaration there is nothing to rewrite. The call returns E_FAIL, reports the
  // problem once and does not insert a declaration itself.
  XmlRef<IXMLDOMDocument2> bare = Load(std::string("<psf:PrintTicket") + Declarations() + "/>");
  Doc bareDoc(bare.get());
  const std::string before = Xml(bare.get());
  EXPECT_EQ(E_FAIL, bareDoc.SetProcessingInstructionsEncodingUtf8());
  EXPECT_EQ(before, Xml(bare.get()));
  EXPECT_EQ(1u, recordedreports::CountReports(u"Failed to find '<?xml ...' node.  This should never occur."));
}

}  // namespace
