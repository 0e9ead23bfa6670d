// The print ticket's ParameterInit elements: their mark-up, the pair with a
// ParameterRef, look-ups, deletion and the removal of orphans.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "FiltkitTestSupport.h"
#include "FiltkitThrows.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNodeList.h"
#include "PrintTicketXmlDocument.h"

// The class stands outside the anonymous namespace so that its name has external linkage. Inside
// it, every translation unit would get a different type, and a declaration of the same name
// elsewhere would not refer to this one.
class PrintTicketXmlDocumentTestPeer {
 public:
  // Both forwarders hand back the document's HRESULT unchanged and let its exceptions pass, so a
  // test can compare the returned code or wrap the call in ThrownHr.
  static HRESULT DeleteParamInitOrphans(PrintTicketXmlDocument& doc, IXMLDOMNodeList* pRefs, IXMLDOMNodeList* pInits) {
    return doc.DeleteParamInitOrphans(pRefs, pInits);
  }
  static HRESULT DeleteNodeList(PrintTicketXmlDocument& doc, IXMLDOMNodeList* pList) { return doc.DeleteNodeList(pList); }
};

namespace {

using filtkittest::Load;
using filtkittest::ThrownHr;
using filtkittest::Ticket;
using filtkittest::Utf8;
using filtkittest::Xml;
using Peer = PrintTicketXmlDocumentTestPeer;

// The node's mark-up without the declarations a detached node carries of
// its own.
std::string Markup(IXMLDOMNode* p) {
  std::u16string str;
  EXPECT_EQ(S_OK, p->get_xml(str));
  // Only declarations with a lower-case prefix and double quotes are cut, together with the space
  // before them. The expected strings in the tests can then be written without name-space
  // addresses, whether the node is attached or not.
  return std::regex_replace(Utf8(str), std::regex(" xmlns:[a-z]+=\"[^\"]*\""), "");
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa". The tests use it to tell one initialiser of a name from two.
size_t Count(const std::string& krHaystack, const std::string& krNeedle) {
  size_t n = 0;
  for (size_t at = krHaystack.find(krNeedle); at != std::string::npos; at = krHaystack.find(krNeedle, at + 1)) ++n;
  return n;
}

// A query without a match must still give S_OK, since the tests select psf:Nothing to get an empty
// list. A failing query is recorded here, but the test carries on with whatever the list then
// holds.
XmlRef<IXMLDOMNodeList> Select(IXMLDOMDocument2* dom, const char16_t* query) {
  XmlRef<IXMLDOMNodeList> list;
  EXPECT_EQ(S_OK, dom->selectNodes(query, list));
  return list;
}

// Each of the five table elements is compared while detached and then appended to the root, so the
// schema check at the end sees them together. The elements of the pairs are never appended; for
// them the mark-up comparison is the only check.
TEST(PrintTicketParameterInitTest, InitialisersAreTypedAndNumbersWrittenAsThePartsSay) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket("", "vq"));
  PrintTicketXmlDocument doc(dom.get());
  const CComBSTR bstrPsk(u"psk:"), bstrVq(u"vq:");
  // CreateIntegerParameterInit writes its 32-bit value as unsigned: -1 has all bits set and
  // becomes 4294967295, which is 2^32 - 1. The pair further down writes the same -1 as "-1", so
  // the two forms cannot be swapped for negative values.
  struct Case {
    const char* name;
    std::function<void(IXMLDOMElement**)> make;
    const char* markup;
  } kCases[] = {
      {"integer -1", [&](IXMLDOMElement** pp) { doc.CreateIntegerParameterInit(bstrPsk, CComBSTR(u"Width"), -1, pp); },
       "<psf:ParameterInit name=\"psk:Width\"><psf:Value xsi:type=\"xsd:integer\">4294967295</psf:Value></psf:ParameterInit>"},
      {"integer 215900",
       [&](IXMLDOMElement** pp) { doc.CreateIntegerParameterInit(bstrPsk, CComBSTR(u"PageMediaSizeMediaSizeWidth"), 215900, pp); },
       "<psf:ParameterInit name=\"psk:PageMediaSizeMediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">215900</psf:Value>"
       "</psf:ParameterInit>"},
      {"integer 0", [&](IXMLDOMElement** pp) { doc.CreateIntegerParameterInit(bstrPsk, CComBSTR(u"Zero"), 0, pp); },
       "<psf:ParameterInit name=\"psk:Zero\"><psf:Value xsi:type=\"xsd:integer\">0</psf:Value></psf:ParameterInit>"},
      {"string", [&](IXMLDOMElement** pp) { doc.CreateStringParameterInit(bstrVq, CComBSTR(u"MyParameter"), CComBSTR(u"a<b"), pp); },
       "<psf:ParameterInit name=\"vq:MyParameter\"><psf:Value xsi:type=\"xsd:string\">a&lt;b</psf:Value></psf:ParameterInit>"},
      {"untyped", [&](IXMLDOMElement** pp) { doc.CreateUntypedParameterInitFromString(bstrVq, CComBSTR(u"Raw"), CComBSTR(u"x"), pp); },
       "<psf:ParameterInit name=\"vq:Raw\"><psf:Value>x</psf:Value></psf:ParameterInit>"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, the pointer starts null for each case. An element left from the
    // case before can neither leak through the address-of nor satisfy the next assertion.
    CComPtr<IXMLDOMElement> pInit;
    c.make(&pInit);
    // This one is an assertion and not an expectation because Markup dereferences the pointer on
    // the next line.
    ASSERT_TRUE(pInit);
    EXPECT_EQ(c.markup, Markup(pInit));
    EXPECT_EQ(S_OK, doc.AppendToElement(CComBSTR(u"PrintTicket"), pInit));
  }
  // The pair: both named with psk:, the integer form signed.
  struct PairCase {
    INT value;
    const char* text;
  } kPairs[] = {{-1, "-1"}, {215900, "215900"}};
  for (const PairCase& c : kPairs) {
    SCOPED_TRACE(c.value);
    CComPtr<IXMLDOMElement> pRef, pInit;
    EXPECT_EQ(S_OK, doc.CreateParamRefInitPair(CComBSTR(u"PageMediaSizeMediaSizeWidth"), c.value, &pRef, &pInit));
    EXPECT_EQ("<psf:ParameterRef name=\"psk:PageMediaSizeMediaSizeWidth\"/>", Markup(pRef));
    EXPECT_EQ(std::string("<psf:ParameterInit name=\"psk:PageMediaSizeMediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">") +
                  c.text + "</psf:Value></psf:ParameterInit>",
              Markup(pInit));
  }
  CComPtr<IXMLDOMElement> pRef, pInit;
  // This overload takes the type as a bare word: "string" comes out as xsd:string, so a caller
  // must not pass the xsd: prefix along.
  EXPECT_EQ(S_OK, doc.CreateParamRefInitPair(CComBSTR(u"Label"), CComBSTR(u"string"), CComBSTR(u"Text"), &pRef, &pInit));
  EXPECT_EQ("<psf:ParameterInit name=\"psk:Label\"><psf:Value xsi:type=\"xsd:string\">Text</psf:Value></psf:ParameterInit>",
            Markup(pInit));
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

// Two kinds of refusal are told apart: a missing prefix, name, type or value gives E_INVALIDARG,
// and a null out pointer or list gives E_POINTER.
TEST(PrintTicketParameterInitTest, BadArgumentsAreThrownAndLeaveTheOutParametersNull) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket("", "vq"));
  PrintTicketXmlDocument doc(dom.get());
  const CComBSTR bstrPsk(u"psk:"), bstrName(u"N"), bstrEmpty(u""), bstrValue(u"v");
  // All cases share these two pointers. That works only because every call throws before storing
  // anything; an element stored by one case would make the checks of that case and the later ones
  // fail.
  CComPtr<IXMLDOMElement> pInit, pRef;
  // A null BSTR counts as empty just as u"" does: the prefix and the appended value are passed as
  // nullptr, the name, type and value of other cases as bstrEmpty, and each of them gives
  // E_INVALIDARG.
  struct Case {
    const char* name;
    HRESULT hr;
    std::function<void()> call;
  } kCases[] = {
      {"string, empty value", E_INVALIDARG, [&] { doc.CreateStringParameterInit(bstrPsk, bstrName, bstrEmpty, &pInit); }},
      {"string, null out", E_POINTER, [&] { doc.CreateStringParameterInit(bstrPsk, bstrName, bstrValue, nullptr); }},
      {"integer, empty prefix", E_INVALIDARG, [&] { doc.CreateIntegerParameterInit(nullptr, bstrName, 1, &pInit); }},
      {"untyped, empty name", E_INVALIDARG, [&] { doc.CreateUntypedParameterInitFromString(bstrPsk, bstrEmpty, bstrValue, &pInit); }},
      {"append, empty value", E_INVALIDARG, [&] { doc.AppendStringParameterInit(bstrPsk, bstrName, nullptr); }},
      {"pair, empty type", E_INVALIDARG, [&] { doc.CreateParamRefInitPair(bstrName, bstrEmpty, bstrValue, &pRef, &pInit); }},
      {"pair, null out", E_POINTER, [&] { doc.CreateParamRefInitPair(bstrName, 3, &pRef, nullptr); }},
      {"pair, empty name", E_INVALIDARG, [&] { doc.CreateParamRefInitPair(bstrEmpty, 3, &pRef, &pInit); }},
      {"look-up, null out", E_POINTER, [&] { doc.GetParameterInitNodeIfExists(bstrPsk, bstrName, nullptr); }},
      {"orphans, null list", E_POINTER, [&] { Peer::DeleteParamInitOrphans(doc, nullptr, nullptr); }},
      {"node list, null", E_POINTER, [&] { Peer::DeleteNodeList(doc, nullptr); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The lambdas return void and so drop any HRESULT the method returns. Only a thrown code can
    // match here.
    EXPECT_EQ(c.hr, ThrownHr(c.call));
    EXPECT_FALSE(pInit);
    EXPECT_FALSE(pRef);
  }
}

TEST(PrintTicketParameterInitTest, AppendedInitialisersAreFoundAndDeletedFirstFirst) {
  XmlRef<IXMLDOMDocument2> dom =
      Load(Ticket("<psf:ParameterInit name=\"vq:NoValue\"><psf:Value>z</psf:Value></psf:ParameterInit>", "vq"));
  PrintTicketXmlDocument doc(dom.get());
  const CComBSTR bstrVq(u"vq:"), bstrPsk(u"psk:"), bstrName(u"Secure");
  // Appending does not look for an existing initialiser of the same name, so vq:Secure is in the
  // ticket twice after these two calls. The count below confirms it.
  doc.AppendStringParameterInit(bstrVq, bstrName, CComBSTR(u"first"));
  doc.AppendStringParameterInit(bstrVq, bstrName, CComBSTR(u"second"));
  doc.AppendIntegerParameterInit(bstrPsk, CComBSTR(u"Count"), 12);
  EXPECT_EQ(2u, Count(Xml(dom.get()), "name=\"vq:Secure\""));
  XmlRef<IXMLDOMNode> pLast;
  // The append made last must be the last child of the root, which shows that initialisers go to
  // the end and not beside others of their prefix.
  doc.GetRootNode()->get_lastChild(pLast);
  EXPECT_EQ("<psf:ParameterInit name=\"psk:Count\"><psf:Value xsi:type=\"xsd:integer\">12</psf:Value></psf:ParameterInit>",
            Markup(pLast.get()));
  EXPECT_VALID_PRINT_SCHEMA(dom.get());

  CComPtr<IXMLDOMNode> pValue;
  // With duplicates the look-up takes the first in document order, here "first". Deletion picks
  // the same node, so "second" becomes visible only after one delete.
  EXPECT_EQ(S_OK, doc.GetParameterInitValueNodeIfExists(bstrVq, bstrName, &pValue));
  EXPECT_EQ("<psf:Value xsi:type=\"xsd:string\">first</psf:Value>", Markup(pValue));
  CComPtr<IXMLDOMNode> pWrongPrefix;
  // The prefix is part of the key: psk:Secure does not exist although vq:Secure does. The miss is
  // reported as S_FALSE, which is a success code, so a caller that tests only for failure would go
  // on with a null node.
  EXPECT_EQ(S_FALSE, doc.GetParameterInitNodeIfExists(bstrPsk, bstrName, &pWrongPrefix));
  EXPECT_FALSE(pWrongPrefix);
  EXPECT_EQ(S_OK, doc.DeleteParameterInitNodeIfExists(bstrVq, bstrName));
  // The pointer still holds the Value of the initialiser just deleted. It has to be let go before
  // its address is passed again, or that reference would be overwritten.
  pValue.Release();
  EXPECT_EQ(S_OK, doc.GetParameterInitValueNodeIfExists(bstrVq, bstrName, &pValue));
  EXPECT_EQ("<psf:Value xsi:type=\"xsd:string\">second</psf:Value>", Markup(pValue));
  EXPECT_EQ(S_OK, doc.DeleteParameterInitNodeIfExists(bstrVq, bstrName));
  // Each call removes one initialiser, so two calls empty the name and the third finds nothing and
  // gives S_FALSE.
  EXPECT_EQ(S_FALSE, doc.DeleteParameterInitNodeIfExists(bstrVq, bstrName));
  EXPECT_EQ(0u, Count(Xml(dom.get()), "vq:Secure"));
  EXPECT_VALID_PRINT_SCHEMA(dom.get());

  // An initialiser without a Value child has no value node.
  XmlRef<IXMLDOMDocument2> bare = Load(Ticket("<psf:ParameterInit name=\"vq:Empty\"/>", "vq"));
  PrintTicketXmlDocument oBare(bare.get());
  CComPtr<IXMLDOMNode> pNone;
  // The initialiser itself is there, yet the result is the same S_FALSE as for a missing one. The
  // caller cannot tell the two apart from this call.
  EXPECT_EQ(S_FALSE, oBare.GetParameterInitValueNodeIfExists(bstrVq, CComBSTR(u"Empty"), &pNone));
  EXPECT_FALSE(pNone);
}

// The names are chosen for the matching: psk:A has a reference and an initialiser, psk:B only a
// reference, psk:C only an initialiser, and psk:b equals psk:B in all but case.
const char kOrphans[] =
    "<psf:Feature name=\"psk:F\"><psf:Option>"
    "<psf:ScoredProperty name=\"psk:X\"><psf:ParameterRef name=\"psk:A\"/></psf:ScoredProperty>"
    "<psf:ScoredProperty name=\"psk:Y\"><psf:ParameterRef name=\"psk:B\"/></psf:ScoredProperty>"
    "</psf:Option></psf:Feature>"
    "<psf:ParameterInit name=\"psk:A\"><psf:Value>1</psf:Value></psf:ParameterInit>"
    "<psf:ParameterInit name=\"psk:C\"><psf:Value>2</psf:Value></psf:ParameterInit>"
    "<psf:ParameterInit name=\"psk:b\"><psf:Value>3</psf:Value></psf:ParameterInit>";

TEST(PrintTicketParameterInitTest, OrphanInitialisersGoAndReferencedOnesStay) {
  // The refs and inits fields are XPath queries for the two lists. In the last case the only
  // "reference" is the initialiser psk:b itself, so psk:b stays while psk:A and psk:C go, and the
  // unnamed Option that is also in the second list is passed over.
  struct Case {
    const char* name;
    const char16_t* refs;
    const char16_t* inits;
    std::vector<const char*> kept;
    std::vector<const char*> gone;
  } kCases[] = {
      {"by case-sensitive name", u"//psf:ParameterRef", u"//psf:ParameterInit", {"psk:A"}, {"psk:C", "psk:b"}},
      {"no references", u"//psf:Nothing", u"//psf:ParameterInit", {}, {"psk:A", "psk:C", "psk:b"}},
      // Any kind of node carries the names, nameless initialisers stay.
      {"nodes of any kind", u"//psf:ParameterInit[@name = 'psk:b']", u"//psf:ParameterInit | //psf:Option", {"psk:b"},
       {"psk:A", "psk:C"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Deletion changes the tree, so each case needs a ticket of its own.
    XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kOrphans, "vq"));
    PrintTicketXmlDocument doc(dom.get());
    XmlRef<IXMLDOMNodeList> refs = Select(dom.get(), c.refs);
    XmlRef<IXMLDOMNodeList> inits = Select(dom.get(), c.inits);
    EXPECT_EQ(S_OK, Peer::DeleteParamInitOrphans(doc, refs.get(), inits.get()));
    const std::string strXml = Xml(dom.get());
    // The element name is part of the search text because the ParameterRef to psk:A stays in the
    // ticket; a search for psk:A alone would find that reference even with the initialiser gone.
    for (const char* kept : c.kept) EXPECT_NE(std::string::npos, strXml.find(std::string("ParameterInit name=\"") + kept + "\"")) << kept;
    for (const char* gone : c.gone) EXPECT_EQ(std::string::npos, strXml.find(std::string("ParameterInit name=\"") + gone + "\"")) << gone;
    EXPECT_NE(std::string::npos, strXml.find("<psf:Option>"));
    EXPECT_VALID_PRINT_SCHEMA(dom.get());
  }
}

// A live list (a node's children) shifts as its nodes go; every node of it
// is still reached.
TEST(PrintTicketParameterInitTest, LiveListsAreWalkedWhole) {
  // Three siblings are needed to show the shift. A walk by rising index would delete One at 0,
  // find Three at 1 because Two has moved to 0, and leave Two behind.
  const char kSiblings[] =
      "<psf:Feature name=\"psk:Holder\"><psf:Option name=\"psk:One\"/><psf:Option name=\"psk:Two\"/>"
      "<psf:Option name=\"psk:Three\"/></psf:Feature>";
  struct Case {
    const char* name;
    const char16_t* refs;  // null: the node list alone
  } kCases[] = {{"node list", nullptr},
                {"orphans without references", u"//psf:Nothing"},
                {"orphans", u"//psf:Feature"}};  // names none of the options
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kSiblings, "vq"));
    PrintTicketXmlDocument doc(dom.get());
    CComPtr<IXMLDOMNode> pHolder;
    ASSERT_EQ(S_OK, doc.FeaturePresent(CComBSTR(u"Holder"), &pHolder));
    XmlRef<IXMLDOMNodeList> children;
    // The children come from the node itself and not from a query, which is what makes the list
    // live.
    ASSERT_EQ(S_OK, pHolder->get_childNodes(children));
    if (c.refs == nullptr) {
      EXPECT_EQ(S_OK, Peer::DeleteNodeList(doc, children.get()));
    } else {
      XmlRef<IXMLDOMNodeList> refs = Select(dom.get(), c.refs);
      EXPECT_EQ(S_OK, Peer::DeleteParamInitOrphans(doc, refs.get(), children.get()));
    }
    // The feature must end up without children but remain in place itself.
    EXPECT_EQ("<psf:Feature name=\"psk:Holder\"/>", Markup(pHolder));
    EXPECT_VALID_PRINT_SCHEMA(dom.get());
  }
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kSiblings, "vq"));
  PrintTicketXmlDocument doc(dom.get());
  const std::string strBefore = Xml(dom.get());
  // An empty list is a success and leaves the document as it was. The temporary returned by Select
  // lives until the end of the full expression, so the raw pointer is valid for the whole call.
  EXPECT_EQ(S_OK, Peer::DeleteNodeList(doc, Select(dom.get(), u"//psf:Nothing").get()));
  EXPECT_EQ(strBefore, Xml(dom.get()));
}

}  // namespace
