/*
 * Exercises the DOM through its COM-style interfaces: parse errors, white space, name spaces,
 * editing, saving, input limits, XPath selection, threads and file rights. Many tests build a
 * small document from a literal, change or query it, and compare its mark-up or a Dump of its
 * tree, so a failure shows the whole difference. Saving is mainly checked by loading the bytes
 * again and comparing dumps. Tests that run out of memory do so in forked children, since they
 * alter the process's allocator or address space limit. The file tests switch the platform root
 * and the thread's identity for their own length.
 */
#include <gtest/gtest.h>
#include <libxml/xmlmemory.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "IXMLDOMAttribute.h"
#include "IXMLDOMCharacterData.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNamedNodeMap.h"
#include "IXMLDOMNodeList.h"
#include "IXMLDOMParseError.h"
#include "IXMLDOMProcessingInstruction.h"
#include "ISAXXMLReader.h"
#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "SanitizedBuild.h"
#include "XmlTestSupport.h"
#include "ScratchFolder.h"
#include "SwappingLinks.h"

using xmltest::Dump;
using xmltest::Load;
using xmltest::Narrow;

namespace {

// The mark-up of a node, by which the tests compare trees. A document's ends in CR LF after the
// root element and an element's does not, so expectations for the two differ by that line end.
std::u16string Xml(IXMLDOMNode* n) {
  std::u16string s;
  EXPECT_EQ(S_OK, n->get_xml(s));
  return s;
}

// Fails the test when the document has no root: get_documentElement then answers S_FALSE, as the
// parse error test shows for a failed load.
XmlRef<IXMLDOMElement> Root(IXMLDOMDocument* doc) {
  XmlRef<IXMLDOMElement> root;
  EXPECT_EQ(S_OK, doc->get_documentElement(root));
  return root;
}

// Expects a match: a query that finds nothing answers S_FALSE and fails the test here, so queries
// meant to find nothing call selectSingleNode or selectNodes themselves. The narrowed query goes
// into the message.
XmlRef<IXMLDOMNode> Select(IXMLDOMNode* n, const std::u16string& q) {
  XmlRef<IXMLDOMNode> found;
  EXPECT_EQ(S_OK, n->selectSingleNode(q, found)) << Narrow(q);
  return found;
}

// Line and column count from 1 and name the place where the parser stopped, which for a mismatch
// is behind the faulty tag: in the first case the closing tag takes columns 6 to 9 of its line,
// and the error stands at 10.
TEST(XmlDomParseError, ReportsCodeReasonLineColumnPositionAndSourceLine) {
  struct Case {
    const char* bytes;
    LONG line;
    LONG linepos;
    const char16_t* srcText;
  } cases[] = {
      // Mismatched end tag on the second line.
      {"<a>\n  <b></c>\n</a>", 2, 10, u"  <b></c>"},
      // Attribute without a value; CR LF line ends count as one.
      {"<?xml version=\"1.0\"?>\r\n<root>\r\n<x y></x></root>", 3, 5, u"<x y></x></root>"},
      // Text after the root element.
      {"<r/>junk", 1, 5, u"<r/>junk"},
      // Undeclared prefix: well-formed XML, but not in name spaces.
      {"<r>\n<p:x/></r>", 2, 5, u"<p:x/></r>"},
      // A non-ASCII character before the error counts as one unit.
      {"<r a=\"\xC3\xA9\" b=1/>", 1, 12, u"<r a=\"\u00e9\" b=1/>"},
  };
  for (const auto& c : cases) {
    XmlRef<IXMLDOMDocument2> doc;
    ASSERT_EQ(S_OK, CreateDOMDocument(doc));
    // Starts as true so that the load has to write VARIANT_FALSE itself.
    VARIANT_BOOL ok = VARIANT_TRUE;
    EXPECT_EQ(S_FALSE, doc->loadBytes(c.bytes, strlen(c.bytes), ok)) << c.bytes;
    EXPECT_EQ(VARIANT_FALSE, ok);
    XmlRef<IXMLDOMElement> root;
    EXPECT_EQ(S_FALSE, doc->get_documentElement(root)) << "a failed load leaves the document empty";
    XmlRef<IXMLDOMParseError> err;
    ASSERT_EQ(S_OK, doc->get_parseError(err));
    LONG code = 0, line = 0, linepos = 0, filepos = 0;
    std::u16string reason, src;
    err->get_errorCode(code);
    err->get_line(line);
    err->get_linepos(linepos);
    err->get_filepos(filepos);
    err->get_reason(reason);
    err->get_srcText(src);
    EXPECT_NE(0, code) << c.bytes;
    // The code has to lie in the parser's range: its upper 16 bits are those of XML_E_PARSE_BASE,
    // while the lower ones are not compared.
    EXPECT_EQ(static_cast<uint32_t>(XML_E_PARSE_BASE), static_cast<uint32_t>(code) & 0xFFFF0000u) << c.bytes;
    EXPECT_FALSE(reason.empty()) << c.bytes;
    EXPECT_EQ(c.line, line) << c.bytes << " " << Narrow(reason);
    EXPECT_EQ(c.linepos, linepos) << c.bytes << " " << Narrow(reason);
    EXPECT_EQ(std::u16string(c.srcText), src) << c.bytes;
    // filepos counts the UTF-16 units in front of the error position.
    const std::string bytes(c.bytes);
    size_t lineStart = 0;
    // Finds the start of the error's line by stepping over one line feed per earlier line. In the
    // CR LF case the two lines before take 23 and 8 units, so the line starts at 31 and column 5
    // gives filepos 31 + 5 - 1 = 35: a CR counts as a unit, though the pair is one line end.
    for (LONG l = 1; l < c.line; ++l) lineStart = bytes.find('\n', lineStart) + 1;
    EXPECT_EQ(static_cast<LONG>(lineStart + linepos - 1), filepos) << c.bytes;  // the lines before are ASCII
  }
  // A load that works clears the error again.
  XmlRef<IXMLDOMDocument2> doc = Load(u"<ok/>");
  XmlRef<IXMLDOMParseError> err;
  doc->get_parseError(err);
  // Starts at -1 so that the zero expected below is known to have been written.
  LONG code = -1;
  err->get_errorCode(code);
  EXPECT_EQ(0, code);
}

// The XML library's allocations, of which the one of a number fails.
std::atomic<long> g_cAllocationsLeft{0};
// fetch_sub gives the value before the decrement, so the call that finds 0 fails, and the ones
// after it find negative numbers and succeed. With 2 to start, the first two calls pass, the third
// fails and the fourth passes.
bool AllocationLeft() { return g_cAllocationsLeft.fetch_sub(1) != 0; }
void* FailingMalloc(size_t cb) { return AllocationLeft() ? malloc(cb) : nullptr; }
// A refusal leaves pv untouched, which is what realloc does on failure: the caller still owns the
// old block.
void* FailingRealloc(void* pv, size_t cb) { return AllocationLeft() ? realloc(pv, cb) : nullptr; }
char* FailingStrdup(const char* psz) { return AllocationLeft() ? strdup(psz) : nullptr; }

// A well-formed document whose load the XML library ran out of memory for
// answers E_OUTOFMEMORY, never a parse error of the document: each of the
// library's allocations of the load fails in turn (in a child, whose
// library alone is changed).
TEST(XmlDomParseError, MemoryTheLibraryRanOutOfIsNoParseError) {
  std::string strXml = "<?xml version=\"1.0\"?>\n<jobs>";
  // Attributes, nested elements, text and a reference are all here so that the failing allocation
  // falls in different parts of the parse.
  for (int i = 0; i < 40; ++i) strXml += "<job id=\"" + std::to_string(i) + "\">its <b>text</b> &amp; more</job>\n";
  strXml += "</jobs>";
  // Loads the document with allocation number cBefore, counted from 0, failing, and answers an
  // outcome that fits an exit status: 0 loaded, 1 out of memory, 2 reported as a parse error, 3
  // anything else.
  const auto kLoad = [&strXml](long cBefore) {
    XmlRef<IXMLDOMDocument2> doc;
    EXPECT_EQ(S_OK, CreateDOMDocument(doc));
    xmlFreeFunc pfnFree = nullptr;
    xmlMallocFunc pfnMalloc = nullptr;
    xmlReallocFunc pfnRealloc = nullptr;
    xmlStrdupFunc pfnStrdup = nullptr;
    // The functions in force are kept and put back after the load, so the swap covers loadBytes
    // alone. The document is made before the swap and destroyed after it, with the earlier
    // functions in place.
    xmlMemGet(&pfnFree, &pfnMalloc, &pfnRealloc, &pfnStrdup);
    g_cAllocationsLeft = cBefore;
    // free itself stands as the release function, because what the failing functions hand out
    // comes from malloc, realloc and strdup.
    xmlMemSetup(free, FailingMalloc, FailingRealloc, FailingStrdup);
    VARIANT_BOOL ok = VARIANT_FALSE;
    const HRESULT kHr = doc->loadBytes(strXml.data(), strXml.size(), ok);
    xmlMemSetup(pfnFree, pfnMalloc, pfnRealloc, pfnStrdup);
    return kHr == S_OK && ok == VARIANT_TRUE ? 0 : kHr == E_OUTOFMEMORY ? 1 : kHr == S_FALSE ? 2 : 3;
  };
  // The allocations of a load that has all it asks for.
  ASSERT_EQ(0, kLoad(LONG_MAX));
  // Each allocation took one off the counter, so the difference is the number the whole load
  // makes, and the loop below lets each of them fail once.
  const long kcAllocations = LONG_MAX - g_cAllocationsLeft;
  ASSERT_GT(kcAllocations, 0);
  unsigned acOutcomes[4] = {};
  for (long iFailing = 0; iFailing < kcAllocations; ++iFailing) {
    // One child for each failing allocation: the replaced functions, a half-finished parse or a
    // crash stay in it, and the next child starts from the parent's unchanged state.
    const pid_t kChild = fork();
    ASSERT_NE(kChild, -1);
    // _exit ends the child at once, without running the runner's exit handlers or writing its
    // buffered output a second time.
    if (kChild == 0) _exit(kLoad(iFailing));
    int iStatus = 0;
    ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
    // A crash on a refused allocation shows as a signal here, with the number of the allocation
    // that led to it.
    ASSERT_TRUE(WIFEXITED(iStatus)) << "signal " << WTERMSIG(iStatus) << " at allocation " << iFailing;
    const int kiOutcome = WEXITSTATUS(iStatus);
    ASSERT_LT(kiOutcome, 4);
    ++acOutcomes[kiOutcome];
    // Loaded is as good an answer as out of memory, since the library may do without a block it
    // was refused; a parse error or another result is wrong.
    EXPECT_TRUE(kiOutcome == 0 || kiOutcome == 1) << kiOutcome << " at allocation " << iFailing << " of " << kcAllocations;
  }
  // Without a single reported failure the loop would have proved nothing about how one is
  // reported.
  EXPECT_GT(acOutcomes[1], 0u);
}

TEST(XmlDomParseError, FileLoadNamesTheFileAndRefusesNetworkPaths) {
  XmlRef<IXMLDOMDocument2> doc;
  CreateDOMDocument(doc);
  const ordantest::ScratchFolder oScratchFolder("platxml");
  const std::string& folder = oScratchFolder.Path();
  xmltest::WriteFile(folder + "/bad.xml", "<a>\n<b>\n</a>");
  // Widening unit by unit holds for an ASCII path, which the scratch folder's has to be here.
  std::u16string path(folder.begin(), folder.end());
  path += u"/bad.xml";
  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(S_FALSE, doc->load(path, ok));
  XmlRef<IXMLDOMParseError> err;
  doc->get_parseError(err);
  std::u16string url, src;
  LONG line = 0;
  err->get_url(url);
  err->get_line(line);
  err->get_srcText(src);
  EXPECT_EQ(path, url);
  EXPECT_EQ(3, line);
  EXPECT_EQ(u"</a>", src);
  // A network path fails by way of the parse error too: the load answers S_FALSE, and the code
  // tells that the file was the trouble and not its content.
  EXPECT_EQ(S_FALSE, doc->load(u"http://127.0.0.1:9/x.xml", ok));
  LONG code = 0;
  doc->get_parseError(err);
  err->get_errorCode(code);
  EXPECT_EQ(XML_E_FILE, code);
}

TEST(XmlDomWhiteSpace, BlankTextDroppedUnlessPreserved) {
  const std::u16string text =
      u"<r>\n  <a> </a>\n  <b xml:space=\"preserve\">  <c/> </b>\n  <d>x <e/> y</d>\n</r>";
  // Dropped are the line ends between elements and the single blank in a. Kept are the blanks
  // under xml:space preserve in b, and the texts of d, which hold letters and so are not blank.
  XmlRef<IXMLDOMDocument2> doc = Load(text);
  EXPECT_EQ(u"<r><a/><b xml:space=\"preserve\">  <c/> </b><d>x <e/> y</d></r>\r\n", Xml(doc.get()));
  // The second argument turns preservation on: the text comes back unit for unit, with just the CR
  // LF added that ends a top-level node.
  XmlRef<IXMLDOMDocument2> kept = Load(text, true);
  EXPECT_EQ(text + u"\r\n", Xml(kept.get()));
  // xml:space="default" below a preserving element drops blanks again.
  XmlRef<IXMLDOMDocument2> nested =
      Load(u"<r xml:space=\"preserve\"> <a xml:space=\"default\"> <b/> </a> </r>");
  EXPECT_EQ(u"<r xml:space=\"preserve\"> <a xml:space=\"default\"><b/></a> </r>\r\n", Xml(nested.get()));
}

TEST(XmlDomWhiteSpace, LayoutLineEndsAreSavedAsTheyStandAndOtherCarriageReturnsAsReferences) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<r><a/><p xml:space=\"preserve\"/><v/></r>");
  XmlRef<IXMLDOMElement> root = Root(doc.get());
  // Appends a text node that holds a CR, which line ends in plain mark-up could not bring in: a
  // parser turns CR LF into a line feed before the tree sees it.
  const auto Add = [&](IXMLDOMNode* parent, const std::u16string& text) {
    XmlRef<IXMLDOMText> t;
    ASSERT_EQ(S_OK, doc->createTextNode(text, t));
    XmlRef<IXMLDOMNode> added;
    ASSERT_EQ(S_OK, parent->appendChild(t.get(), &added));
  };
  Add(root.get(), u"\r\n\t");
  Add(Select(root.get(), u"p").get(), u"\r\n");
  Add(Select(root.get(), u"v").get(), u"x\r\n");
  // Under r the blank text is layout, so its CR LF goes out raw and would be read back as a line
  // feed. Under p, which preserves space, and in v, where a letter stands beside it, the CR is
  // content, and it takes a reference to bring it back on the next load.
  EXPECT_EQ(u"<r><a/><p xml:space=\"preserve\">&#13;\n</p><v>x&#13;\n</v>\r\n\t</r>\r\n", Xml(doc.get()));
}

TEST(XmlDomWhiteSpace, TheNearestSpaceRuleDecidesForNestedElementsAndElementsSavedAlone) {
  XmlRef<IXMLDOMDocument2> doc =
      Load(u"<r xml:space=\"preserve\"><d xml:space=\"default\"><e/></d><k/></r>");
  // The rule comes from the nearest xml:space at or above the element: d says default, which e
  // inherits, while k has none of its own and takes preserve from r.
  XmlRef<IXMLDOMElement> root = Root(doc.get());
  for (const char16_t* path : {u"d", u"d/e", u"k"}) {
    XmlRef<IXMLDOMText> t;
    ASSERT_EQ(S_OK, doc->createTextNode(u"\r\n", t));
    ASSERT_EQ(S_OK, Select(root.get(), path)->appendChild(t.get()));
  }
  EXPECT_EQ(u"<r xml:space=\"preserve\"><d xml:space=\"default\"><e>\r\n</e>\r\n</d><k>&#13;\n</k></r>\r\n",
            Xml(doc.get()));
  // Saved alone, an element keeps the rule of the elements above it.
  EXPECT_EQ(u"<k>&#13;\n</k>", Xml(Select(root.get(), u"k").get()));
  // The rule found above e is that of d, not that of r further up, so its CR LF stays raw here as
  // well.
  EXPECT_EQ(u"<e>\r\n</e>", Xml(Select(root.get(), u"d/e").get()));
}

TEST(XmlDomNodes, TextsOfEveryLengthAndWidthComeBackAsTheyWent) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<r/>");
  // Sixteen units of e acute are 32 bytes in UTF-8 and sixteen euro signs 48, so these cases tell
  // a limit counted in units from one counted in bytes; 16 and 17 ASCII units lie next to each
  // other for the same reason.
  const std::u16string e16(16, u'\u00E9');
  // A surrogate without its partner comes back as U+FFFD. Of eight high surrogates and one low,
  // the eighth pairs with the low one, giving seven replacement characters and then U+1F600.
  const struct {
    std::u16string in;
    std::u16string out;
  } cases[] = {{u"", u""},
               {u"a", u"a"},
               {std::u16string(16, u'x'), std::u16string(16, u'x')},
               {std::u16string(17, u'x'), std::u16string(17, u'x')},
               {e16, e16},
               {std::u16string(16, u'\u20AC'), std::u16string(16, u'\u20AC')},
               {u"ab\U0001F600cd", u"ab\U0001F600cd"},
               {std::u16string(8, u'\xD83D') + u"\xDE00", std::u16string(7, u'\xFFFD') + u"\U0001F600"},
               {u"\xDE00z\xD83D", u"\xFFFDz\xFFFD"}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    XmlRef<IXMLDOMText> t;
    ASSERT_EQ(S_OK, doc->createTextNode(cases[i].in, t));
    // The optional keeps an empty text apart from no value at all: the first case must come back
    // present and empty.
    std::optional<std::u16string> value;
    ASSERT_EQ(S_OK, t->get_nodeValue(value));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(cases[i].out, *value);
  }
}

TEST(XmlDomNodes, NamesTypesAndValuesOfEveryKind) {
  // Dump gives one line per node, indented by depth: type number, name, name space in braces and,
  // where there is one, the value behind an equals sign.
  XmlRef<IXMLDOMDocument2> doc = Load(
      u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- top --><?app go?>"
      u"<r a=\"1\">t<![CDATA[<c>]]><!--in--><?pi data?></r>");
  EXPECT_EQ(
      u"9 #document {}\n"
      u"  7 xml {} =version=\"1.0\" encoding=\"UTF-8\"\n"
      u"  8 #comment {} = top \n"
      u"  7 app {} =go\n"
      u"  1 r {}\n"
      u"    2 a {} =1\n"
      u"    3 #text {} =t\n"
      u"    4 #cdata-section {} =<c>\n"
      u"    8 #comment {} =in\n"
      u"    7 pi {} =data\n",
      Dump(doc.get()));
  // The declaration is the document's first child, as its mark-up shows.
  XmlRef<IXMLDOMNode> first;
  doc->get_firstChild(first);
  EXPECT_EQ(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", Xml(first.get()));
  XmlRef<IXMLDOMElement> r = Root(doc.get());
  std::optional<std::u16string> v;
  // An element has no value of its own: reading answers S_FALSE with nothing set, and writing is
  // refused with XML_E_NODE_TYPE.
  EXPECT_EQ(S_FALSE, r->get_nodeValue(v));
  EXPECT_FALSE(v.has_value());
  std::u16string text;
  r->get_text(text);
  // The element's text joins its text and CDATA children and passes over the comment and the
  // instruction.
  EXPECT_EQ(u"t<c>", text);
  EXPECT_EQ(XML_E_NODE_TYPE, r->put_nodeValue(u"x"));
  XmlRef<IXMLDOMNamedNodeMap> none;
  XmlRef<IXMLDOMNode> textNode;
  r->get_firstChild(textNode);
  // A text node has no map at all, as against an empty one: S_FALSE and a null reference.
  EXPECT_EQ(S_FALSE, textNode->get_attributes(none));
  EXPECT_FALSE(none);
}

TEST(XmlDomNamespaces, DeclarationsAreAttributesOfTheMap) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<r xmlns=\"urn:d\" xmlns:p=\"urn:p\" a=\"1\" p:b=\"2\"><p:c/></r>");
  XmlRef<IXMLDOMElement> r = Root(doc.get());
  XmlRef<IXMLDOMNamedNodeMap> map;
  ASSERT_EQ(S_OK, r->get_attributes(map));
  LONG n = 0;
  map->get_length(n);
  // Two declarations and two attributes: the map lists the declarations first, and the arrays
  // below follow that order.
  ASSERT_EQ(4, n);
  const char16_t* names[] = {u"xmlns", u"xmlns:p", u"a", u"p:b"};
  const char16_t* values[] = {u"urn:d", u"urn:p", u"1", u"2"};
  // Declarations belong to the name space of xmlns itself, with or without a prefix. The
  // unprefixed a has none, because a default name space does not reach attributes.
  const char16_t* uris[] = {u"http://www.w3.org/2000/xmlns/", u"http://www.w3.org/2000/xmlns/", u"",
                            u"urn:p"};
  for (LONG i = 0; i < n; ++i) {
    XmlRef<IXMLDOMNode> item;
    ASSERT_EQ(S_OK, map->get_item(i, item));
    std::u16string name, uri;
    std::optional<std::u16string> value;
    DOMNodeType type = NODE_INVALID;
    item->get_nodeName(name);
    item->get_nodeValue(value);
    item->get_namespaceURI(uri);
    item->get_nodeType(type);
    EXPECT_EQ(names[i], name);
    EXPECT_EQ(std::u16string(values[i]), value.value_or(u"?"));
    EXPECT_EQ(uris[i], uri);
    EXPECT_EQ(NODE_ATTRIBUTE, type);
  }
  XmlRef<IXMLDOMNode> item;
  // An index outside 0 to 3 gives S_FALSE and no error, so a caller can walk the map until it
  // stops.
  EXPECT_EQ(S_FALSE, map->get_item(4, item));
  EXPECT_EQ(S_FALSE, map->get_item(-1, item));
  EXPECT_EQ(S_OK, map->getNamedItem(u"xmlns:p", item));
  std::optional<std::u16string> value;
  r->getAttribute(u"xmlns", value);
  EXPECT_EQ(u"urn:d", value.value_or(u""));
  // Removing a declaration that names still use keeps the output well-formed.
  EXPECT_EQ(S_OK, map->removeNamedItem(u"xmlns:p"));
  // The prefix p is still used by p:b and p:c, so the save has to declare it again; loading the
  // result shows that c is still in urn:p.
  XmlRef<IXMLDOMDocument2> again = Load(Xml(doc.get()));
  XmlRef<IXMLDOMNode> c = Select(again.get(), u"/*/*");
  std::u16string uri;
  c->get_namespaceURI(uri);
  EXPECT_EQ(u"urn:p", uri);
  // Setting a declaration by name declares the prefix.
  EXPECT_EQ(S_OK, r->setAttribute(u"xmlns:vq", u"urn:vq"));
  EXPECT_EQ(S_OK, r->getAttribute(u"xmlns:vq", value));
  EXPECT_EQ(u"urn:vq", value.value_or(u""));
}

TEST(XmlDomNamespaces, CreatedNodesDeclareOnlyWhatScopeLacks) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<psf:T xmlns:psf=\"urn:f\" xmlns:xsi=\"urn:i\"/>");
  XmlRef<IXMLDOMElement> root = Root(doc.get());
  XmlRef<IXMLDOMNode> made;
  // A created element is detached. No ancestor declares psf for it yet, so alone it has to carry
  // the declaration, and it loses it once the root above supplies the same binding.
  ASSERT_EQ(S_OK, doc->createNode(NODE_ELEMENT, u"psf:Feature", u"urn:f", made));
  XmlRef<IXMLDOMNode> attr;
  ASSERT_EQ(S_OK, doc->createNode(NODE_ATTRIBUTE, u"xsi:type", u"urn:i", attr));
  attr->put_nodeValue(u"xs:string");
  XmlRef<IXMLDOMElement> feature;
  ASSERT_EQ(S_OK, made->QueryInterface(feature));
  XmlRef<IXMLDOMAttribute> attribute;
  ASSERT_EQ(S_OK, attr->QueryInterface(attribute));
  EXPECT_EQ(S_OK, feature->setAttributeNode(attribute.get()));
  feature->setAttribute(u"name", u"psk:X");
  // Detached, the element carries its own declarations.
  EXPECT_EQ(u"<psf:Feature xmlns:psf=\"urn:f\" xmlns:xsi=\"urn:i\" xsi:type=\"xs:string\" name=\"psk:X\"/>",
            Xml(made.get()));
  EXPECT_EQ(S_OK, root->appendChild(made.get()));
  EXPECT_EQ(
      u"<psf:T xmlns:psf=\"urn:f\" xmlns:xsi=\"urn:i\"><psf:Feature xsi:type=\"xs:string\" "
      u"name=\"psk:X\"/></psf:T>",
      Xml(root.get()));
  // Under a parent that does not declare it, a name space is declared again.
  XmlRef<IXMLDOMNode> other;
  doc->createNode(NODE_ELEMENT, u"q:x", u"urn:q", other);
  made->appendChild(other.get());
  EXPECT_EQ(u"<q:x xmlns:q=\"urn:q\"/>", Xml(other.get()));
  // A detached subtree keeps what it used from above.
  XmlRef<IXMLDOMNode> removed;
  ASSERT_EQ(S_OK, root->removeChild(made.get(), &removed));
  XmlRef<IXMLDOMDocument2> alone = Load(Xml(removed.get()));
  // local-name() does without a prefix, since this new document has no selection name spaces
  // bound.
  XmlRef<IXMLDOMNode> typeAttr = Select(alone.get(), u"/*/@*[local-name()='type']");
  std::u16string uri;
  typeAttr->get_namespaceURI(uri);
  EXPECT_EQ(u"urn:i", uri);
}

// A document that starts without any name space skips the repair on each
// insertion; every way of bringing one in makes the repair run again.
TEST(XmlDomNamespaces, ADocumentWithoutNameSpacesRepairsOnceOneComesIn) {
  struct Case {
    const char* name;
    // Gives the element under which a plain element is then appended.
    XmlRef<IXMLDOMNode> (*make)(IXMLDOMDocument2* doc, IXMLDOMElement* root);
    const char16_t* expected;  // the root's mark-up afterwards
  } cases[] = {
      {"a default declaration set as an attribute",
       [](IXMLDOMDocument2*, IXMLDOMElement* root) {
         // The appended b is in no name space, so below the new default it has to say so with an
         // empty xmlns; without the repair a reload would put it into urn:d.
         EXPECT_EQ(S_OK, root->setAttribute(u"xmlns", u"urn:d"));
         return XmlRef<IXMLDOMNode>(root);
       },
       u"<r xmlns=\"urn:d\"><a/><b xmlns=\"\"/></r>"},
      {"an element created in a name space",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         // Gives back the new element, so b goes under q and not under the root, and its empty
         // xmlns undoes the default that q declares.
         XmlRef<IXMLDOMNode> made;
         EXPECT_EQ(S_OK, doc->createNode(NODE_ELEMENT, u"q", u"urn:q", made));
         EXPECT_EQ(S_OK, root->appendChild(made.get()));
         return made;
       },
       u"<r><a/><q xmlns=\"urn:q\"><b xmlns=\"\"/></q></r>"},
      {"an attribute created in a name space",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         // A prefixed declaration does not touch unprefixed names, so b needs nothing in this
         // case, while the root gains the declaration for p that its new attribute uses.
         XmlRef<IXMLDOMNode> attr;
         EXPECT_EQ(S_OK, doc->createNode(NODE_ATTRIBUTE, u"p:k", u"urn:p", attr));
         XmlRef<IXMLDOMAttribute> attribute;
         EXPECT_EQ(S_OK, attr->QueryInterface(attribute));
         EXPECT_EQ(S_OK, root->setAttributeNode(attribute.get()));
         return XmlRef<IXMLDOMNode>(root);
       },
       u"<r xmlns:p=\"urn:p\" p:k=\"\"><a/><b/></r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlRef<IXMLDOMDocument2> doc = Load(u"<r><a/></r>");
    XmlRef<IXMLDOMElement> root = Root(doc.get());
    // The document was loaded without a name space and this step brings in the first one. The
    // plain element is appended after it, so its insertion is the one that depends on the repair.
    XmlRef<IXMLDOMNode> parent = c.make(doc.get(), root.get());
    XmlRef<IXMLDOMElement> plain;
    ASSERT_EQ(S_OK, doc->createElement(u"b", plain));
    ASSERT_EQ(S_OK, parent->appendChild(plain.get()));
    EXPECT_EQ(c.expected, Xml(root.get()));
  }
}

// Names are checked on every element and attribute made, repeated or not,
// valid ones remembered in between.
TEST(XmlDomNodes, ElementAndAttributeNamesAreCheckedEachTime) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<r/>");
  XmlRef<IXMLDOMElement> root = Root(doc.get());
  // Wrong names stand between right ones and some of both come up again: a name refused once must
  // not pass later because it was seen before. A colon may divide a name in two but not begin or
  // end it.
  const struct {
    const char16_t* name;
    bool valid;
  } names[] = {
      {u"a", true},      {u"1bad", false}, {u"a", true},       {u"p:q", true}, {u"b c", false},
      {u"x-y.z", true},  {u"v", true},     {u"w", true},       {u":a", false}, {u"a:", false},
      {u"", false},      {u"1bad", false}, {u"a b", false},    {u"a", true},   {u"p:q", true},
  };
  for (const auto& n : names) {
    SCOPED_TRACE(Narrow(n.name));
    XmlRef<IXMLDOMElement> e;
    EXPECT_EQ(n.valid ? S_OK : XML_E_BAD_NAME, doc->createElement(n.name, e));
    EXPECT_EQ(n.valid ? S_OK : XML_E_BAD_NAME, root->setAttribute(n.name, u"v"));
  }
}

TEST(XmlDomEditing, InsertRemoveReplaceAndTheirRefusals) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<r><a/><b/></r>");
  XmlRef<IXMLDOMElement> r = Root(doc.get());
  // Held across the edits below: a and b must go on standing for the same nodes after those have
  // moved.
  XmlRef<IXMLDOMNode> a = Select(doc.get(), u"/r/a");
  XmlRef<IXMLDOMNode> b = Select(doc.get(), u"/r/b");
  XmlRef<IXMLDOMElement> c;
  ASSERT_EQ(S_OK, doc->createElement(u"c", c));
  EXPECT_EQ(S_OK, r->insertBefore(c.get(), b.get()));
  EXPECT_EQ(u"<r><a/><c/><b/></r>", Xml(r.get()));
  // Appending an attached node moves it.
  EXPECT_EQ(S_OK, r->appendChild(a.get()));
  EXPECT_EQ(u"<r><c/><b/><a/></r>", Xml(r.get()));
  // Text nodes stay apart, as on the platform.
  XmlRef<IXMLDOMText> t1, t2;
  doc->createTextNode(u"x", t1);
  doc->createTextNode(u"y", t2);
  b->appendChild(t1.get());
  b->appendChild(t2.get());
  LONG count = 0;
  XmlRef<IXMLDOMNodeList> kids;
  b->get_childNodes(kids);
  kids->get_length(count);
  EXPECT_EQ(2, count);
  XmlRef<IXMLDOMNode> old;
  // The new node comes first, the one it replaces second. Since a is already a child of r, it
  // leaves its place at the end and takes that of c, which comes back in old.
  EXPECT_EQ(S_OK, r->replaceChild(a.get(), c.get(), &old));
  EXPECT_TRUE(old->IsSameNode(c.get()));
  EXPECT_EQ(u"<r><a/><b>xy</b></r>", Xml(r.get()));
  // Refusals change nothing.
  EXPECT_EQ(XML_E_HIERARCHY, b->appendChild(r.get()));  // a node into its own subtree
  XmlRef<IXMLDOMElement> second;
  doc->createElement(u"s", second);
  EXPECT_EQ(XML_E_HIERARCHY, doc->appendChild(second.get()));  // a second root
  EXPECT_EQ(XML_E_HIERARCHY, doc->appendChild(t1.get()));      // text at the top
  // t1 is a child of b and so a grandchild of r; removeChild takes direct children alone.
  EXPECT_EQ(XML_E_NOT_CHILD, r->removeChild(t1.get()));
  XmlRef<IXMLDOMDocument2> other = Load(u"<o/>");
  // A root that sits in another document is refused; it is neither moved nor copied without being
  // asked for.
  EXPECT_EQ(XML_E_WRONG_DOCUMENT, r->appendChild(Root(other.get()).get()));
  EXPECT_EQ(XML_E_BAD_NAME, doc->createElement(u"1bad", second));
  EXPECT_EQ(u"<r><a/><b>xy</b></r>", Xml(r.get()));
  // putref_documentElement replaces the root.
  XmlRef<IXMLDOMElement> fresh;
  doc->createElement(u"fresh", fresh);
  EXPECT_EQ(S_OK, doc->putref_documentElement(fresh.get()));
  EXPECT_EQ(u"<fresh/>\r\n", Xml(doc.get()));
}

TEST(XmlDomEditing, ClonesAndDetachedNodesLiveWithTheirDocument) {
  // Both outlive the document object of the block below: one ends up as an orphan of the old
  // content, the other is a detached copy taken from it.
  XmlRef<IXMLDOMNode> kept;
  XmlRef<IXMLDOMNode> shallow;
  {
    XmlRef<IXMLDOMDocument2> doc = Load(u"<r><a k=\"v\"><b>t</b></a></r>");
    XmlRef<IXMLDOMNode> a = Select(doc.get(), u"/r/a");
    XmlRef<IXMLDOMNode> deep;
    ASSERT_EQ(S_OK, a->cloneNode(VARIANT_TRUE, deep));
    // A shallow copy takes the attributes along but not the children.
    ASSERT_EQ(S_OK, a->cloneNode(VARIANT_FALSE, shallow));
    EXPECT_EQ(u"<a k=\"v\"><b>t</b></a>", Xml(deep.get()));
    EXPECT_EQ(u"<a k=\"v\"/>", Xml(shallow.get()));
    XmlRef<IXMLDOMNode> parent;
    // A copy has no parent until it is inserted, wherever its source stands.
    EXPECT_EQ(S_FALSE, deep->get_parentNode(parent));
    XmlRef<IXMLDOMNode> removed;
    XmlRef<IXMLDOMElement> r = Root(doc.get());
    r->removeChild(a.get(), &removed);
    // b is reached through the removed a and is then orphaned itself by put_text. Two steps away
    // from the document, it still has to keep its own text.
    kept = Select(removed.get(), u"b");
    // Replacing the content orphans the old children; objects for them stay valid.
    EXPECT_EQ(S_OK, removed->put_text(u"new"));
    EXPECT_EQ(u"<a k=\"v\">new</a>", Xml(removed.get()));
    VARIANT_BOOL ok;
    doc->loadXML(u"<other/>", ok);  // a new content: the old nodes live on
  }
  // The document object is gone; its nodes keep their content alive.
  EXPECT_EQ(u"<b>t</b>", Xml(kept.get()));
  // Nodes of the content before a load do not mix with nodes of the new one.
  XmlRef<IXMLDOMDocument> owner;
  EXPECT_EQ(S_OK, shallow->get_ownerDocument(owner));
  XmlRef<IXMLDOMElement> e;
  owner->createElement(u"e", e);
  // The owner now stands for the content loaded last, so e belongs to that one, while shallow
  // belongs to the content before it.
  EXPECT_EQ(XML_E_WRONG_DOCUMENT, shallow->appendChild(e.get()));
  XmlRef<IXMLDOMNode> copy;
  kept->cloneNode(VARIANT_TRUE, copy);
  // The copy of kept is made within the old content, to which shallow belongs as well, so this one
  // may join.
  EXPECT_EQ(S_OK, shallow->appendChild(copy.get()));
  EXPECT_EQ(u"<a k=\"v\"><b>t</b></a>", Xml(shallow.get()));
}

TEST(XmlDomEditing, DetachedNodesAttachAndDetachInAnyOrder) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<r/>");
  XmlRef<IXMLDOMElement> r = Root(doc.get());
  std::vector<XmlRef<IXMLDOMElement>> made(6);
  // Names the elements e0 to e5; adding i to the digit 0 gives a digit for up to ten of them.
  for (size_t i = 0; i < made.size(); ++i)
    ASSERT_EQ(S_OK, doc->createElement(u"e" + std::u16string(1, static_cast<char16_t>(u'0' + i)), made[i]));
  // A copy of a detached node is detached on its own.
  XmlRef<IXMLDOMNode> twin;
  ASSERT_EQ(S_OK, made[2]->cloneNode(VARIANT_TRUE, twin));
  // Attached neither in the order they were made nor in its reverse, and the copy before its
  // source. The mark-up then shows two e2 elements, so the copy and its source are separate nodes.
  for (IXMLDOMNode* n : {static_cast<IXMLDOMNode*>(made[5].get()), static_cast<IXMLDOMNode*>(made[0].get()), twin.get(),
                         static_cast<IXMLDOMNode*>(made[2].get())})
    ASSERT_EQ(S_OK, r->appendChild(n));
  EXPECT_EQ(u"<r><e5/><e0/><e2/><e2/></r>", Xml(r.get()));
  ASSERT_EQ(S_OK, r->removeChild(made[0].get()));
  // e0 goes under e1 while e1 is itself detached, and comes back into the tree when e1 is appended
  // on the next line.
  ASSERT_EQ(S_OK, made[1]->appendChild(made[0].get()));
  ASSERT_EQ(S_OK, r->appendChild(made[1].get()));
  XmlRef<IXMLDOMAttribute> k;
  ASSERT_EQ(S_OK, doc->createAttribute(u"k", k));
  ASSERT_EQ(S_OK, k->put_nodeValue(u"v"));
  ASSERT_EQ(S_OK, made[5]->setAttributeNode(k.get()));
  // removeAttribute detaches the node k without destroying it: it keeps its value v and can then
  // be set on e3, whereas setting it there while e5 still held it is not what is tried here.
  ASSERT_EQ(S_OK, made[5]->removeAttribute(u"k"));
  ASSERT_EQ(S_OK, made[3]->setAttributeNode(k.get()));
  EXPECT_EQ(u"<r><e5/><e2/><e2/><e1><e0/></e1></r>", Xml(r.get()));
  EXPECT_EQ(u"<e3 k=\"v\"/>", Xml(made[3].get()));
  // e3 and e4 stay detached: they go with the document.
}

TEST(XmlDomEditing, TheDeclarationStaysFirstAndCanBeReplaced) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<?xml version=\"1.0\"?><!--c--><r/>");
  XmlRef<IXMLDOMProcessingInstruction> pi;
  // The data begins with a blank, which the save keeps behind the one it writes after the target:
  // two blanks stand in the bytes below, and none in the value once they are loaded again.
  ASSERT_EQ(S_OK, doc->createProcessingInstruction(u"xml", u" version='1.0' encoding='UTF-8'", pi));
  XmlRef<IXMLDOMNode> first;
  doc->get_firstChild(first);
  std::u16string firstXml = Xml(first.get());
  ASSERT_NE(std::u16string::npos, firstXml.find(u"<?xml "));
  XmlRef<IXMLDOMElement> r = Root(doc.get());
  EXPECT_EQ(XML_E_HIERARCHY, doc->insertBefore(pi.get(), r.get()));      // not first
  EXPECT_EQ(XML_E_HIERARCHY, r->appendChild(pi.get()));                  // not at the top
  EXPECT_EQ(XML_E_HIERARCHY, doc->insertBefore(pi.get(), first.get()));  // a second one
  XmlRef<IXMLDOMComment> c;
  doc->createComment(u"x", c);
  EXPECT_EQ(XML_E_HIERARCHY, doc->insertBefore(c.get(), first.get()));  // nothing in front of it
  // Replacing passes where inserting failed, because the old declaration goes in the same step:
  // there is still one, and it is still first.
  EXPECT_EQ(S_OK, doc->replaceChild(pi.get(), first.get()));
  std::string bytes;
  ASSERT_EQ(S_OK, doc->saveToBytes(bytes));
  EXPECT_EQ("<?xml  version='1.0' encoding='UTF-8'?>\r\n<!--c-->\r\n<r/>\r\n", bytes);
  XmlRef<IXMLDOMDocument2> back = xmltest::LoadBytes(bytes);
  EXPECT_EQ(u"9 #document {}\n  7 xml {} =version='1.0' encoding='UTF-8'\n  8 #comment {} =c\n  1 r {}\n",
            Dump(back.get()));
}

// The declaration is read back whatever its length, up to the first 1024
// units of the document, and whatever comes before its end.
TEST(XmlDomEditing, TheDeclarationIsKeptAtEveryLengthOfItsHead) {
  for (size_t pad : {size_t(0), size_t(89), size_t(90), size_t(91), size_t(92), size_t(500), size_t(986),
                     size_t(987), size_t(1020)}) {
    SCOPED_TRACE(pad);
    // The two parts take 13 and 17 units and the opening and closing marks 8 more, so the head is
    // 38 units plus the padding. A padding of 986 gives exactly 1024, which is still read; 987
    // gives 1025, which is not. Paddings 89 to 92 give heads of 127 to 130.
    const std::string decl = "version=\"1.0\"" + std::string(pad, ' ') + " encoding=\"UTF-8\"";
    XmlRef<IXMLDOMDocument2> doc = xmltest::LoadBytes("<?xml " + decl + "?><r>\xC3\xA9</r>");
    XmlRef<IXMLDOMNode> first;
    ASSERT_EQ(S_OK, doc->get_firstChild(first));
    DOMNodeType type = NODE_INVALID;
    first->get_nodeType(type);
    // Past the first 1024 units the declaration is not looked for.
    if (decl.size() + 8 > 1024) {
      // The document loads all the same; its first child is then the root element.
      EXPECT_EQ(NODE_ELEMENT, type);
      continue;
    }
    ASSERT_EQ(NODE_PROCESSING_INSTRUCTION, type);
    std::u16string value;
    // The text of an instruction is its data, here with the padding intact, so a head cut short at
    // any of these lengths would show.
    first->get_text(value);
    EXPECT_EQ(std::u16string(decl.begin(), decl.end()), value);
  }
}

TEST(XmlDomEditing, DocumentFragmentGivesUpItsChildren) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<r/>");
  XmlRef<IXMLDOMNode> frag;
  ASSERT_EQ(S_OK, doc->createDocumentFragment(frag));
  XmlRef<IXMLDOMElement> x, y;
  doc->createElement(u"x", x);
  doc->createElement(u"y", y);
  frag->appendChild(x.get());
  frag->appendChild(y.get());
  XmlRef<IXMLDOMElement> r = Root(doc.get());
  // The fragment itself does not enter the tree: its children move over in their order, which
  // leaves it empty.
  EXPECT_EQ(S_OK, r->appendChild(frag.get()));
  EXPECT_EQ(u"<r><x/><y/></r>", Xml(r.get()));
  VARIANT_BOOL has = VARIANT_TRUE;
  frag->hasChildNodes(has);
  EXPECT_EQ(VARIANT_FALSE, has);
}

TEST(XmlDomSave, PlainSaveEndsEveryTopLevelNodeWithCrLf) {
  XmlRef<IXMLDOMDocument2> doc =
      Load(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><!--c--><r a=\"&amp;&quot;\">&lt;\u00e9</r>");
  std::string bytes;
  ASSERT_EQ(S_OK, doc->saveToBytes(bytes));
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!--c-->\r\n<r a=\"&amp;&quot;\">&lt;\xC3\xA9</r>\r\n",
      bytes);
  // The declaration names the encoding of the saved bytes.
  XmlRef<IXMLDOMDocument2> wide = Load(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\u00e9</r>");
  // The declared UTF-16 decides the bytes, although the document came from a string: a byte order
  // mark FF FE, then units with the low byte first.
  ASSERT_EQ(S_OK, wide->saveToBytes(bytes));
  ASSERT_GE(bytes.size(), 4u);
  // The length 4 is given because the last of these bytes is zero, at which a plain literal would
  // end.
  EXPECT_EQ(std::string("\xFF\xFE<\0", 4), bytes.substr(0, 4));
  XmlRef<IXMLDOMDocument2> back = xmltest::LoadBytes(bytes);
  EXPECT_EQ(Dump(wide.get()), Dump(back.get()));
  XmlRef<IXMLDOMDocument2> latin =
      Load(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\u00e9\">\u00e9\u20ac</r>");
  ASSERT_EQ(S_OK, latin->saveToBytes(bytes));
  // E acute is the one byte E9 in this encoding. The euro sign has none and goes out as the
  // reference 8364, which is 20AC in hexadecimal.
  EXPECT_NE(std::string::npos, bytes.find("<r a=\"\xE9\">\xE9&#8364;</r>")) << bytes;
  back = xmltest::LoadBytes(bytes);
  EXPECT_EQ(Dump(latin.get()), Dump(back.get()));
  // An encoding whose bytes could not be read back is refused.
  for (const char16_t* name : {u"UTF-7", u"ISO-2022-JP", u"EBCDIC-US", u"UCS-4", u"no-such-encoding"}) {
    XmlRef<IXMLDOMDocument2> odd =
        Load(u"<?xml version=\"1.0\" encoding=\"" + std::u16string(name) + u"\"?><r/>");
    // The load from a string takes the encoding's name as it stands; it is the save that has to
    // produce bytes in that encoding, so the refusal comes here.
    EXPECT_EQ(E_FAIL, odd->saveToBytes(bytes)) << Narrow(name);
  }
  // An encoder that stops at a character it cannot write would cut the
  // document short: the save fails instead of reporting the loss as success.
  XmlRef<IXMLDOMDocument2> cut =
      xmltest::LoadBytes(std::string("<?xml version=\"1.0\" encoding=\"ISO-88591\"?><r a=\"\x9e\">\xae&#8364;</r>"));
  // Which converter this name reaches is left open: either the save fails, or what it wrote has to
  // read back as the same tree. Success with a shortened document is what fails the test.
  if (cut->saveToBytes(bytes) == S_OK) {
    back = xmltest::LoadBytes(bytes);
    EXPECT_EQ(Dump(cut.get()), Dump(back.get())) << bytes;
  }
}

// Characters an encoding lacks are written as references in text and
// attribute values, wherever they fall in a long document and whichever
// converter the encoding's name reaches; in names, comments, instructions
// and CDATA they cannot be, and the save fails.
TEST(XmlDomSave, CharactersTheEncodingLacksReadBackAsThemselves) {
  // Three hundred characters that the encoding does have, one byte each, put around the references
  // so that these fall far inside the text and not just at its start.
  const std::string pad(300, '\xD5');
  struct Case {
    const char* encoding;
    std::string body;  // bytes in that encoding
    bool saves;
  };
  // The euro references load as characters, which the save must turn back into references. Byte 80
  // is the euro sign in windows-1252, so there it may stand in a comment or CDATA. Inside a
  // comment a reference is plain ASCII text and passes as it is. The last case fills the internal
  // subset with quotes and brackets that close nothing, so its end cannot be found by counting
  // them.
  const Case cases[] = {
      {"ISO--8859-1", "<r a=\"\xE9\">\xE9&#8364;" + pad + "</r>", true},
      {"ISO-88591", "<r a=\"&#8364;\xE9&#x1F600;\">" + pad + "&#8364;" + pad + "&#8364;</r>", true},
      {"ISO-8859-1", "<r>" + pad + "&#8364;&#x4E2D;" + pad + "</r>", true},
      {"windows-1252", "<r a=\"\x80&#x4E2D;\"><!--\x80--><?p \x80?><![CDATA[\x80]]>&#x4E2D;</r>", true},
      {"ISO--8859-1", "<r><!--&#8364;--></r>", true},
      {"ISO--8859-1", "<r>&amp;&lt;\xE9&#8364;&gt;</r>", true},
      {"ISO-8859-1", "<r><a\xE9/></r>", true},
      {"ISO--8859-1", "<!DOCTYPE r [<!-- ' [ --><!ELEMENT r ANY><!ATTLIST r a CDATA #IMPLIED><!ENTITY e \"]\xE9>\"><?p '?>]><r a=\"&e;&#8364;\">&e;&#8364;</r>", true},
  };
  for (const Case& c : cases) {
    const std::string bytes = std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?>" + c.body;
    XmlRef<IXMLDOMDocument2> doc = xmltest::LoadBytes(bytes);
    ASSERT_TRUE(doc) << bytes;
    std::string saved;
    ASSERT_EQ(S_OK, doc->saveToBytes(saved)) << bytes;
    XmlRef<IXMLDOMDocument2> back = xmltest::LoadBytes(saved);
    ASSERT_TRUE(back) << saved;
    EXPECT_EQ(Dump(doc.get()), Dump(back.get())) << saved;
  }
  // Where no reference may stand, the character cannot be written.
  const char16_t* refused[] = {
      u"<r><!--\u20ac--></r>", u"<r><?p \u20ac?></r>", u"<r><![CDATA[\u20ac]]></r>", u"<r\u4e2d/>",
      u"<r a\u4e2d=\"1\"/>",
  };
  for (const char16_t* body : refused) {
    XmlRef<IXMLDOMDocument2> doc = Load(u"<?xml version=\"1.0\" encoding=\"ISO--8859-1\"?>" + std::u16string(body));
    ASSERT_TRUE(doc) << Narrow(body);
    // Filled beforehand, so that the empty string expected below shows that a failed save clears
    // its output and leaves no part of a document there.
    std::string saved = "left";
    EXPECT_EQ(E_FAIL, doc->saveToBytes(saved)) << Narrow(body);
    EXPECT_EQ("", saved) << Narrow(body);
  }
}

TEST(XmlDomSave, ParseSaveParseGivesAnEqualTree) {
  // The reference 13 in an attribute has to be saved as a reference again: a raw CR would come
  // back as a blank. The last document brings an entity that holds an element and is used twice,
  // so its declaration must survive along with its uses.
  const char16_t* docs[] = {
      (u"<?xml version=\"1.0\"?><r xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:a p:k=\"1\" k=\"&lt;&gt;&amp;&#13;\">"
       u"text<![CDATA[x]]>y</p:a><b xmlns=\"\"/><!--c--><?pi d?></r>"),
      u"<a>\u00e9\U0001F600<b c='\"'/></a>",
      u"<!DOCTYPE r [<!ELEMENT r (#PCDATA|x)*><!ELEMENT x EMPTY><!ENTITY e \"ent<x/>\">]><r>&e;&e;</r>",
  };
  for (const char16_t* text : docs) {
    // Load and reload use the same setting, or blank text dropped on one side would look like a
    // loss in the save.
    for (bool preserve : {false, true}) {
      XmlRef<IXMLDOMDocument2> doc = Load(text, preserve);
      std::string bytes;
      ASSERT_EQ(S_OK, doc->saveToBytes(bytes));
      XmlRef<IXMLDOMDocument2> again = xmltest::LoadBytes(bytes, preserve);
      EXPECT_EQ(Dump(doc.get()), Dump(again.get())) << bytes;
    }
  }
}

TEST(XmlDomLimits, SizeDepthAndEntityExpansionAreBounded) {
  XmlRef<IXMLDOMDocument2> doc;
  CreateDOMDocument(doc);
  VARIANT_BOOL ok;
  // Asks for the parse error anew at each call, so the code is that of the last load.
  auto codeOf = [&] {
    XmlRef<IXMLDOMParseError> err;
    doc->get_parseError(err);
    LONG code = 0;
    err->get_errorCode(code);
    return code;
  };
  std::string deep;
  // Three hundred levels, each closed again: the text is well-formed, and the depth alone is
  // refused.
  for (int i = 0; i < 300; ++i) deep += "<a>";
  for (int i = 0; i < 300; ++i) deep += "</a>";
  EXPECT_EQ(S_FALSE, doc->loadBytes(deep.data(), deep.size(), ok));
  EXPECT_EQ(XML_E_TOO_DEEP, codeOf());
  // One byte over the limit and nothing but blanks. The code expected below shows that the size is
  // judged ahead of the content, which would be a parse error of its own.
  std::string big(platxml::kMaxInputBytes + 1, ' ');
  EXPECT_EQ(S_FALSE, doc->loadBytes(big.data(), big.size(), ok));
  EXPECT_EQ(XML_E_INPUT_TOO_LARGE, codeOf());
  // Each entity after the first holds ten of the one before it, so g stands for a million copies
  // of a and the ten in the element for ten million, out of a text of less than a kilobyte.
  const char* laughs =
      "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
      "<l>&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;</l>";
  EXPECT_EQ(S_FALSE, doc->loadBytes(laughs, strlen(laughs), ok));
  // Which guard stops the expansion is left open; what counts is that the load fails and that the
  // error has a code.
  EXPECT_NE(0, codeOf());
  // Many references to one large entity inside one attribute: refused as
  // the value grows, not after it has been built. (A validating parse meets
  // the parser library's own guard first.)
  EXPECT_EQ(S_OK, doc->put_validateOnParse(VARIANT_FALSE));
  // Width in place of nesting: 64 KiB times 4000 references would make a value of 250 MiB out of
  // an input of about 78,000 bytes.
  std::string wide = "<!DOCTYPE r [<!ENTITY e \"" + std::string(64 * 1024, 'x') + "\">]><r a=\"";
  for (int i = 0; i < 4000; ++i) wide += "&e;";
  wide += "\"/>";
  EXPECT_EQ(S_FALSE, doc->loadBytes(wide.data(), wide.size(), ok));
  EXPECT_EQ(XML_E_ENTITY_EXPANSION, codeOf());
  // Within the limit, nested references in an attribute expand in order.
  const char* nested =
      "<!DOCTYPE r [<!ENTITY a \"A\"><!ENTITY b \"[&a;&#x42;&a;]\">]><r v=\"x&b;y&a;&amp;\"/>";
  ASSERT_EQ(S_OK, doc->loadBytes(nested, strlen(nested), ok));
  XmlRef<IXMLDOMElement> root;
  ASSERT_EQ(S_OK, doc->get_documentElement(root));
  std::optional<std::u16string> value;
  root->getAttribute(u"v", value);
  // The entity b gives a bracket, A, the character 42 hexadecimal, which is B, another A and the
  // closing bracket. Then come y, the A of the direct reference and the ampersand.
  EXPECT_EQ(u"x[ABA]yA&", value.value_or(u"?"));
  // Validation goes back on, so the refusal below does not depend on its being off.
  EXPECT_EQ(S_OK, doc->put_validateOnParse(VARIANT_TRUE));
  // A DTD can be prohibited outright.
  EXPECT_EQ(S_OK, doc->setProperty(u"ProhibitDTD", u"true"));
  const char* withDtd = "<!DOCTYPE r><r/>";
  // This DTD declares nothing, and the document is well-formed: its mere presence is what gets
  // refused.
  EXPECT_EQ(S_FALSE, doc->loadBytes(withDtd, strlen(withDtd), ok));
  EXPECT_EQ(XML_E_DTD_PROHIBITED, codeOf());
}

TEST(XmlDomXPath, SelectionNamespacesBindPrefixes) {
  XmlRef<IXMLDOMDocument2> doc = Load(
      u"<psf:PrintTicket xmlns:psf=\"urn:psf\" xmlns:psk=\"urn:psk\">"
      u"<psf:Feature name=\"psk:A\"><psf:Option name=\"psk:X\"/></psf:Feature>"
      u"<psf:Feature name=\"psk:B\"/><other name=\"n\"/></psf:PrintTicket>");
  EXPECT_EQ(S_OK, doc->setProperty(u"SelectionLanguage", u"XPath"));
  XmlRef<IXMLDOMNodeList> list;
  EXPECT_EQ(XML_E_XPATH, doc->selectNodes(u"//p:Feature", list));  // unbound prefix
  // A query's prefixes are bound here and not by the document: p stands for the URI that the
  // document calls psf. Single and double quotes are both taken.
  EXPECT_EQ(S_OK, doc->setProperty(u"SelectionNamespaces", u"xmlns:p='urn:psf' xmlns:k=\"urn:psk\""));
  ASSERT_EQ(S_OK, doc->selectNodes(u"//p:Feature", list));
  LONG n = 0;
  list->get_length(n);
  EXPECT_EQ(2, n);
  XmlRef<IXMLDOMNode> option = Select(doc.get(), u"//p:Feature[@name='psk:A']/p:Option");
  std::optional<std::u16string> name;
  XmlRef<IXMLDOMElement> e;
  option->QueryInterface(e);
  e->getAttribute(u"name", name);
  EXPECT_EQ(u"psk:X", name.value_or(u""));
  // Relative to a node; attributes come back as attribute nodes.
  XmlRef<IXMLDOMNode> feature = Select(doc.get(), u"/p:PrintTicket/p:Feature[2]");
  XmlRef<IXMLDOMNode> attr = Select(feature.get(), u"@name");
  DOMNodeType type;
  attr->get_nodeType(type);
  EXPECT_EQ(NODE_ATTRIBUTE, type);
  ASSERT_EQ(S_OK, doc->selectNodes(u"//*[@name]", list));
  list->get_length(n);
  // The two Features, the Option and other: the wildcard takes elements whatever their name space,
  // and the unprefixed attribute name matches on each of them.
  EXPECT_EQ(4, n);
  XmlRef<IXMLDOMNode> none;
  // Nothing found is an answer, S_FALSE. The two selections after it are errors: a query that does
  // not parse, and one whose result is a number and not a set of nodes.
  EXPECT_EQ(S_FALSE, doc->selectSingleNode(u"//p:Missing", none));
  EXPECT_EQ(XML_E_XPATH, doc->selectNodes(u"//p:[", list));
  EXPECT_EQ(XML_E_XPATH, doc->selectNodes(u"count(//*)", list));
  // The value is read as declarations when it is set, so a missing quote fails here and not at the
  // next selection.
  EXPECT_EQ(E_FAIL, doc->setProperty(u"SelectionNamespaces", u"xmlns:p=urn:unquoted"));
  EXPECT_EQ(E_INVALIDARG, doc->setProperty(u"NoSuchProperty", u"x"));
}

// "//" is "/descendant-or-self::node()/": every abbreviated query selects the
// nodes its spelled-out form selects, in the same order, positions included.
TEST(XmlDomXPath, AbbreviatedDescendantStepsSelectAsSpelledOut) {
  // The two Features named psk:A lie one inside the other, so a position counted per parent
  // differs from one counted over the whole result. The value a//b puts the abbreviation inside a
  // literal, where it must be left alone.
  XmlRef<IXMLDOMDocument2> doc = Load(
      u"<psf:PrintTicket xmlns:psf=\"urn:psf\" xmlns:psk=\"urn:psk\">"
      u"<psf:Feature name=\"psk:A\"><psf:Option name=\"psk:X\"><psf:ScoredProperty name=\"psk:S\">"
      u"<psf:Value>1</psf:Value></psf:ScoredProperty></psf:Option>"
      u"<psf:Feature name=\"psk:A\"><psf:Option name=\"psk:Y\"/></psf:Feature></psf:Feature>"
      u"<psf:Feature name=\"psk:B\"><psf:Option name=\"psk:Z\" constrained=\"psk:None\"/></psf:Feature>"
      u"<psf:Property name=\"a//b\"/></psf:PrintTicket>");
  ASSERT_EQ(S_OK, doc->setProperty(u"SelectionNamespaces", u"xmlns:p='urn:psf'"));
  // Joins the mark-up of the nodes in list order, each closed by a bar, so that comparing two
  // strings compares order and content at once.
  const auto Selected = [&](IXMLDOMNode* context, const std::u16string& query, LONG& count) {
    XmlRef<IXMLDOMNodeList> list;
    EXPECT_EQ(S_OK, context->selectNodes(query, list));
    std::u16string all;
    count = 0;
    // No list means that the selection failed, which the expectation above has reported; the empty
    // text goes on to the comparison.
    if (!list) return all;
    list->get_length(count);
    XmlRef<IXMLDOMNode> n;
    while (list->nextNode(n) == S_OK) all += Xml(n.get()) + u"|";
    return all;
  };
  // With [1] both nested Features count, each being the first of its parent; in round brackets the
  // result is one list, of which [2] leaves one node. The 5 for //@name are the names of the outer
  // Feature, its Option, its ScoredProperty, the inner Feature and its Option; the last two are
  // reached from both Features and still counted once.
  const struct {
    const char16_t* pszQuery;
    const char16_t* pszSpelledOut;
    LONG cExpected;
  } kCases[] = {
      {u"//p:Feature[@name = \"psk:A\"]", u"/descendant-or-self::node()/p:Feature[@name = \"psk:A\"]", 2},
      {u"//p:Feature[@name = \"psk:A\"]/p:Option", u"/descendant-or-self::node()/p:Feature[@name = \"psk:A\"]/p:Option",
       2},
      {u"//p:Feature[@name = 'psk:A']//p:Option[@name = \"psk:Y\"]",
       u"/descendant-or-self::node()/p:Feature[@name = 'psk:A']/descendant-or-self::node()/p:Option[@name = \"psk:Y\"]",
       1},
      // A position counts among the children of each parent.
      {u"//p:Feature[@name = \"psk:A\"][1]", u"/descendant-or-self::node()/p:Feature[@name = \"psk:A\"][1]", 2},
      {u"//p:Feature[1][@name = \"psk:A\"]", u"/descendant-or-self::node()/p:Feature[1][@name = \"psk:A\"]", 2},
      {u"(//p:Feature[@name = \"psk:A\"])[2]", u"(/descendant-or-self::node()/p:Feature[@name = \"psk:A\"])[2]", 1},
      {u"//p:Option[@name = \"psk:Z\"][@constrained = \"psk:None\"]",
       u"/descendant-or-self::node()/p:Option[@name = \"psk:Z\"][@constrained = \"psk:None\"]", 1},
      {u"//*[@name = \"a//b\"]", u"/descendant-or-self::node()/*[@name = \"a//b\"]", 1},
      {u"//p:*[@name = \"psk:B\"]", u"/descendant-or-self::node()/p:*[@name = \"psk:B\"]", 1},
      {u"//p:Feature [@name = \"psk:B\"]", u"/descendant-or-self::node()/p:Feature [@name = \"psk:B\"]", 1},
      {u"p:PrintTicket//p:Option[@name = \"psk:X\"]//p:Value",
       u"p:PrintTicket/descendant-or-self::node()/p:Option[@name = \"psk:X\"]/descendant-or-self::node()/p:Value", 1},
      {u"//p:Feature[@name = \"psk:A\"]//@name", u"/descendant-or-self::node()/p:Feature[@name = \"psk:A\"]"
                                                 u"/descendant-or-self::node()/@name", 5},
      {u"//node()[@name = \"psk:B\"]", u"/descendant-or-self::node()/node()[@name = \"psk:B\"]", 1},
      {u"//p:Feature[@name = \"psk:A\"] | //p:Option[@name = \"psk:Z\"]",
       u"/descendant-or-self::node()/p:Feature[@name = \"psk:A\"] | /descendant-or-self::node()/p:Option[@name = "
       u"\"psk:Z\"]",
       3},
  };
  for (const auto& kroCase : kCases) {
    SCOPED_TRACE(Narrow(kroCase.pszQuery));
    LONG cAbbreviated = 0, cSpelledOut = 0;
    // The spelled-out form is the yardstick, and the counts below keep two equally wrong answers
    // from passing.
    EXPECT_EQ(Selected(doc.get(), kroCase.pszSpelledOut, cSpelledOut), Selected(doc.get(), kroCase.pszQuery, cAbbreviated));
    EXPECT_EQ(kroCase.cExpected, cAbbreviated);
    EXPECT_EQ(kroCase.cExpected, cSpelledOut);
  }
  // From a node: the feature's own descendants only.
  XmlRef<IXMLDOMNode> feature = Select(doc.get(), u"/p:PrintTicket/p:Feature[2]");
  LONG cFromNode = 0;
  EXPECT_EQ(Xml(Select(doc.get(), u"//p:Option[@name = \"psk:Z\"]").get()) + u"|",
            Selected(feature.get(), u".//p:Option[@name = \"psk:Z\"]", cFromNode));
  Selected(feature.get(), u".//p:Option[@name = \"psk:X\"]", cFromNode);
  EXPECT_EQ(0, cFromNode);
}

// Child steps from the document, then at most one descendant step, with
// attribute comparisons: such paths select what the library selects for
// their spelled-out forms, in the same order, and a single selection is the
// first of them in document order.
TEST(XmlDomXPath, SimplePathsSelectAsTheLibrary) {
  // The same local names stand in different name spaces, to tell a match by name space from one by
  // prefix or bare name: other beside k:other, d under a default declaration, and name beside
  // k:name.
  XmlRef<IXMLDOMDocument2> doc = Load(
      u"<psf:PrintTicket xmlns:psf=\"urn:psf\" xmlns:psk=\"urn:psk\" xmlns:k=\"urn:k\">"
      u"<psf:Feature name=\"psk:A\"><psf:Option name=\"psk:X\"/>"
      u"<psf:Feature name=\"psk:A\"><psf:Option name=\"psk:Y\" k:name=\"psk:Z\"/></psf:Feature></psf:Feature>"
      u"<psf:Feature name=\"psk:B\"><psf:Option k:name=\"psk:X\" v=\"a&amp;b\" e=\"\"/>text</psf:Feature>"
      u"<other name=\"n\"><d xmlns=\"urn:d\" name=\"n\"/></other><k:other name=\"n\"/></psf:PrintTicket>");
  // The prefix p is bound twice to one URI, which has to be accepted; q stands for the name space
  // that the document writes as k.
  ASSERT_EQ(S_OK, doc->setProperty(u"SelectionNamespaces", u"xmlns:p='urn:psf' xmlns:q='urn:k' xmlns:p='urn:psf'"));
  const auto Selected = [&](const std::u16string& query, LONG& count) {
    XmlRef<IXMLDOMNodeList> list;
    EXPECT_EQ(S_OK, doc->selectNodes(query, list));
    std::u16string all;
    count = 0;
    if (!list) return all;
    list->get_length(count);
    XmlRef<IXMLDOMNode> n;
    while (list->nextNode(n) == S_OK) all += Xml(n.get()) + u"|";
    return all;
  };
  // Eight elements carry an unprefixed name: both psk:A Features, the Options X and Y, Feature
  // psk:B, other, d and k:other. The third Option has k:name alone, which q:name finds and name
  // does not. A missing attribute does not equal the empty string, while e, present and empty,
  // does.
  const struct {
    const char16_t* pszQuery;
    const char16_t* pszSpelledOut;
    LONG cExpected;
  } kCases[] = {
      {u"/p:PrintTicket//p:Option[@name = \"psk:Y\"]", u"/child::p:PrintTicket/descendant::p:Option[@name = \"psk:Y\"]",
       1},
      {u"/p:PrintTicket/p:Feature[@name='psk:B']", u"/child::p:PrintTicket/child::p:Feature[@name='psk:B']", 1},
      {u"/p:PrintTicket/p:Feature/p:Option", u"/child::p:PrintTicket/child::p:Feature/child::p:Option", 2},
      {u"//p:Feature", u"/descendant::p:Feature", 3},
      {u"//p:Option", u"/descendant::p:Option", 3},
      {u"/*", u"/child::*", 1},
      {u"/p:PrintTicket/*", u"/child::p:PrintTicket/child::*", 4},
      {u"//q:*", u"/descendant::q:*", 1},
      // Names in no name space: not those of a default one.
      {u"//other[@name='n']", u"/descendant::other[@name='n']", 1},
      {u"//d", u"/descendant::d", 0},
      {u"//*[@name = \"n\"]", u"/descendant::*[@name = \"n\"]", 3},
      // An attribute of another name space is not the unprefixed one.
      {u"//p:Option[@name = \"psk:Z\"]", u"/descendant::p:Option[@name = \"psk:Z\"]", 0},
      {u"//p:Option[@q:name = \"psk:X\"]", u"/descendant::p:Option[@q:name = \"psk:X\"]", 1},
      {u"//p:Option[@v = 'a&b'][@e = '']", u"/descendant::p:Option[@v = 'a&b'][@e = '']", 1},
      {u"//p:Option[@missing = '']", u"/descendant::p:Option[@missing = '']", 0},
      {u"//p:Feature[@name = \"psk:A\"][@name = \"psk:B\"]", u"/descendant::p:Feature[@name = \"psk:A\"][@name = \"psk:B\"]",
       0},
      // The attribute is there, in no name space.
      {u"//*[@name]", u"/descendant::*[@name]", 8},
      {u"//*[ @name ]", u"/descendant::*[@name]", 8},
      {u"/p:PrintTicket/*[@name]", u"/child::p:PrintTicket/child::*[@name]", 4},
      {u"//p:Option[@q:name]", u"/descendant::p:Option[@q:name]", 2},
      {u"//p:Option[@v][@e = '']", u"/descendant::p:Option[@v][@e = '']", 1},
      {u"//p:Option[@e][@name]", u"/descendant::p:Option[@e][@name]", 0},
      {u"//*[@missing]", u"/descendant::*[@missing]", 0},
  };
  for (const auto& kroCase : kCases) {
    SCOPED_TRACE(Narrow(kroCase.pszQuery));
    LONG cSimple = 0, cSpelledOut = 0;
    EXPECT_EQ(Selected(kroCase.pszSpelledOut, cSpelledOut), Selected(kroCase.pszQuery, cSimple));
    EXPECT_EQ(kroCase.cExpected, cSimple);
    EXPECT_EQ(kroCase.cExpected, cSpelledOut);
    XmlRef<IXMLDOMNode> first, firstSpelledOut;
    // The results of the calls are compared as well as the nodes, so for a path without a match
    // both forms have to answer alike.
    EXPECT_EQ(doc->selectSingleNode(kroCase.pszSpelledOut, firstSpelledOut), doc->selectSingleNode(kroCase.pszQuery, first));
    EXPECT_EQ(firstSpelledOut ? Xml(firstSpelledOut.get()) : u"", first ? Xml(first.get()) : u"");
  }
  // A prefix the bindings lack is the library's error, as before.
  XmlRef<IXMLDOMNodeList> list;
  EXPECT_EQ(XML_E_XPATH, doc->selectNodes(u"//z:Feature[@name = \"psk:A\"]", list));
  XmlRef<IXMLDOMNode> none;
  EXPECT_EQ(XML_E_XPATH, doc->selectSingleNode(u"/z:PrintTicket", none));
  // From any node an absolute path starts at the document.
  XmlRef<IXMLDOMNode> option = Select(doc.get(), u"//p:Option[@name = \"psk:Y\"]");
  LONG cFromNode = 0;
  XmlRef<IXMLDOMNodeList> fromNode;
  ASSERT_EQ(S_OK, option->selectNodes(u"//p:Feature", fromNode));
  fromNode->get_length(cFromNode);
  // All three Features, although the Option lies inside two of them: the context node's place does
  // not narrow an absolute path.
  EXPECT_EQ(3, cFromNode);
  // Nodes added after a selection are found by the next one.
  XmlRef<IXMLDOMElement> added;
  ASSERT_EQ(S_OK, doc->createElement(u"other", added));
  added->setAttribute(u"name", u"late");
  XmlRef<IXMLDOMElement> inner;
  option->QueryInterface(inner);
  // inner is the Option psk:Y under another interface. The new element goes deep into a tree that
  // earlier selections have walked, so nothing kept from those may hide it from the next one.
  ASSERT_EQ(S_OK, inner->appendChild(added.get()));
  EXPECT_TRUE(Select(doc.get(), u"/p:PrintTicket//other[@name = 'late']"));
}

// A thread whose first selection comes when memory has run out fails that
// selection, ends, and the process goes on: the paths each thread keeps were
// a thread-local object with a destructor, and the C library ended the
// process when it found no memory to record it. A child process limits its
// address space to what it holds, and the thread takes every byte left
// before it selects (a path short enough to need no memory of its own).
TEST(XmlDomXPath, AThreadsFirstSelectionWithoutMemoryFailsAndTheProcessGoesOn) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "the sanitizer's heap ends the process when it has no memory";
  // An ordinary process cannot raise a hard limit again once it is lowered, and the drained heap
  // is lost to it, so both happen in a child that exits right after.
  const pid_t kPid = fork();
  ASSERT_GE(kPid, 0);
  if (kPid == 0) {
    XmlRef<IXMLDOMDocument2> doc = Load(u"<a><b/></a>");
    if (!doc) _exit(3);
    // Holds the thread at its start until the limit is in place. The thread has to exist before
    // that, since its stack may take more address space than the limit leaves.
    std::atomic<int> iStep{0};
    int iOutcome = 4;  // 0: found, 1: out of memory, 2: another answer
    std::thread oSelecting([&] {
      while (iStep.load() == 0) sched_yield();
      // Takes blocks from 1 MiB down to 8 bytes, each size until malloc refuses it; a single size
      // would leave gaps in which a smaller request still succeeds. The blocks stay taken until
      // the child ends.
      for (size_t cb = size_t(1) << 20; cb >= 8; cb /= 2)
        while (malloc(cb) != nullptr) {
        }
      try {
        XmlRef<IXMLDOMNode> found;
        const HRESULT kHr = doc->selectSingleNode(u"a/b", found);
        iOutcome = kHr == S_OK ? 0 : kHr == E_OUTOFMEMORY ? 1 : 2;
      } catch (const std::bad_alloc&) {
        // An exception counts as the same outcome as E_OUTOFMEMORY here, since the test asks
        // whether the process lives on.
        iOutcome = 1;
      }
    });
    long cPages = 0;
    // The first number in statm is the size of the address space in pages. If it cannot be read,
    // cPages stays 0, and the child ends with 3 below.
    if (std::FILE* pStatm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(pStatm, "%ld", &cPages) != 1) cPages = 0;
      std::fclose(pStatm);
    }
    // One MiB above what is mapped now, so the thread's loop soon runs out and does not use up the
    // machine's memory.
    const rlim_t kcbLimit = rlim_t(cPages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 20);
    const rlimit kLimit{kcbLimit, kcbLimit};
    if (cPages == 0 || setrlimit(RLIMIT_AS, &kLimit) != 0) _exit(3);
    iStep = 1;
    oSelecting.join();
    // Found and out of memory both become 0; another outcome keeps its number for the parent.
    // iOutcome needs no atomic, because join orders the thread's write before this read.
    _exit(iOutcome < 2 ? 0 : iOutcome);
  }
  int iStatus = 0;
  ASSERT_EQ(kPid, waitpid(kPid, &iStatus, 0));
  // A process ended by the C library shows as a signal here, which is the outcome the test guards
  // against.
  ASSERT_TRUE(WIFEXITED(iStatus)) << "ended by signal " << (WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0);
  EXPECT_EQ(0, WEXITSTATUS(iStatus)) << "3: no document or limit, 2: neither found nor out of memory";
}

// Steps after a descendant step, unions and paths from the context node are
// walked too: with nested elements their nodes still come in document order,
// each once, as the library's spelled-out forms select them.
TEST(XmlDomXPath, NestedUnionAndRelativePathsSelectAsTheLibrary) {
  // In the outer Feature the inner one comes before the Option psk:Outer. Collecting children
  // Feature by Feature would give Outer first and Inner second, while document order is the
  // reverse. Inner also lies below both Features, so two descendant steps reach it twice and must
  // list it once.
  XmlRef<IXMLDOMDocument2> doc = Load(
      u"<psf:PrintTicket xmlns:psf=\"urn:psf\" xmlns:psk=\"urn:psk\">"
      u"<psf:Feature name=\"psk:A\"><psf:Feature name=\"psk:A\"><psf:Option name=\"psk:Inner\"/></psf:Feature>"
      u"<psf:Option name=\"psk:Outer\"/>"
      u"<psf:ScoredProperty name=\"psk:OptionName\"><psf:Value>v</psf:Value></psf:ScoredProperty></psf:Feature>"
      u"<psf:Feature name=\"psk:B\"><psf:ScoredProperty name=\"psk:OptionName\"><psf:Value>w</psf:Value>"
      u"</psf:ScoredProperty></psf:Feature></psf:PrintTicket>");
  ASSERT_EQ(S_OK, doc->setProperty(u"SelectionNamespaces", u"xmlns:p='urn:psf'"));
  XmlRef<IXMLDOMNode> outer = Select(doc.get(), u"/p:PrintTicket/p:Feature[1]");
  ASSERT_TRUE(outer);
  const auto Selected = [](IXMLDOMNode* context, const std::u16string& query, LONG& count) {
    XmlRef<IXMLDOMNodeList> list;
    EXPECT_EQ(S_OK, context->selectNodes(query, list));
    std::u16string all;
    count = 0;
    if (!list) return all;
    list->get_length(count);
    XmlRef<IXMLDOMNode> n;
    while (list->nextNode(n) == S_OK) all += Xml(n.get()) + u"|";
    return all;
  };
  // The bar inside the literal a|b must not split the union, and the same path named twice gives
  // its nodes once: 2, not 4. Feature psk:B has no Option, so the first union gets its one node
  // from its second half.
  const struct {
    bool fFromOuter;
    const char16_t* pszQuery;
    const char16_t* pszSpelledOut;
    LONG cExpected;
  } kCases[] = {
      {false, u"//p:Feature[@name = \"psk:A\"]/p:Option", u"/descendant::p:Feature[@name = \"psk:A\"]/child::p:Option", 2},
      {false, u"//p:Feature[@name = \"psk:A\"]//p:Option",
       u"/descendant::p:Feature[@name = \"psk:A\"]/descendant::p:Option", 2},
      {false, u"//p:Feature//p:Feature/p:Option", u"/descendant::p:Feature/descendant::p:Feature/child::p:Option", 1},
      {false,
       u"//p:Feature[@name = \"psk:B\"]/p:Option | //p:Feature[@name = \"psk:B\"]/p:ScoredProperty[@name = "
       u"\"psk:OptionName\"]/p:Value",
       u"/descendant::p:Feature[@name = \"psk:B\"]/child::p:Option | /descendant::p:Feature[@name = \"psk:B\"]"
       u"/child::p:ScoredProperty[@name = \"psk:OptionName\"]/child::p:Value",
       1},
      {false,
       u"//p:Feature[@name = \"psk:A\"]/p:Option | //p:Feature[@name = \"psk:A\"]/p:ScoredProperty[@name = "
       u"\"psk:OptionName\"]/p:Value",
       u"/descendant::p:Feature[@name = \"psk:A\"]/child::p:Option | /descendant::p:Feature[@name = \"psk:A\"]"
       u"/child::p:ScoredProperty[@name = \"psk:OptionName\"]/child::p:Value",
       3},
      {false, u"//p:Value | //p:Option", u"/descendant::p:Value | /descendant::p:Option", 4},
      {false, u"//p:Option|//p:Option", u"/descendant::p:Option", 2},
      {false, u"//p:Feature[@name = \"a|b\"] | //p:Option[@name = 'psk:Outer']",
       u"/descendant::p:Feature[@name = \"a|b\"] | /descendant::p:Option[@name = 'psk:Outer']", 1},
      {true, u"p:Option", u"child::p:Option", 1},
      {true, u"./p:Option", u"self::node()/child::p:Option", 1},
      {true, u".//p:Option", u"descendant::p:Option", 2},
      {true, u"p:ScoredProperty[@name = \"psk:OptionName\"]/p:Value",
       u"child::p:ScoredProperty[@name = \"psk:OptionName\"]/child::p:Value", 1},
      {true, u"p:Feature/p:Option | p:Option", u"child::p:Feature/child::p:Option | child::p:Option", 2},
      {true, u"p:Missing", u"child::p:Missing", 0},
  };
  for (const auto& kroCase : kCases) {
    SCOPED_TRACE(Narrow(kroCase.pszQuery));
    // The flag picks the context: relative paths start at the outer Feature, the absolute ones at
    // the document.
    IXMLDOMNode* poContext = kroCase.fFromOuter ? outer.get() : static_cast<IXMLDOMNode*>(doc.get());
    LONG cSimple = 0, cSpelledOut = 0;
    EXPECT_EQ(Selected(poContext, kroCase.pszSpelledOut, cSpelledOut), Selected(poContext, kroCase.pszQuery, cSimple));
    EXPECT_EQ(kroCase.cExpected, cSimple);
    EXPECT_EQ(kroCase.cExpected, cSpelledOut);
    XmlRef<IXMLDOMNode> first, firstSpelledOut;
    EXPECT_EQ(poContext->selectSingleNode(kroCase.pszSpelledOut, firstSpelledOut),
              poContext->selectSingleNode(kroCase.pszQuery, first));
    EXPECT_EQ(firstSpelledOut ? Xml(firstSpelledOut.get()) : u"", first ? Xml(first.get()) : u"");
  }
  // A relative path from an attribute is the library's: the attribute has no children.
  XmlRef<IXMLDOMNode> attribute = Select(outer.get(), u"@name");
  ASSERT_TRUE(attribute);
  LONG cFromAttribute = 0;
  // The selection works and its list is empty, which is not the same as an error: Selected expects
  // S_OK.
  Selected(attribute.get(), u"p:Option", cFromAttribute);
  EXPECT_EQ(0, cFromAttribute);
}

TEST(XmlDomLists, ChildListIsLiveAndElementsByTagNameInOrder) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<r><x i=\"1\"><x i=\"2\"/></x><y><x i=\"3\"/></y></r>");
  XmlRef<IXMLDOMNodeList> xs;
  ASSERT_EQ(S_OK, doc->getElementsByTagName(u"x", xs));
  std::u16string seen;
  XmlRef<IXMLDOMNode> n;
  // The x nested in the first x comes before the one under y: the list follows the document from
  // start to end and not level by level.
  while (xs->nextNode(n) == S_OK) {
    XmlRef<IXMLDOMElement> e;
    n->QueryInterface(e);
    std::optional<std::u16string> v;
    e->getAttribute(u"i", v);
    seen += *v;
  }
  EXPECT_EQ(u"123", seen);
  XmlRef<IXMLDOMElement> r = Root(doc.get());
  XmlRef<IXMLDOMNodeList> kids;
  r->get_childNodes(kids);
  LONG len = 0;
  kids->get_length(len);
  EXPECT_EQ(2, len);
  XmlRef<IXMLDOMElement> z;
  doc->createElement(u"z", z);
  r->appendChild(z.get());
  // The list was fetched before z was added and is not fetched again, yet it must count the new
  // child.
  kids->get_length(len);
  EXPECT_EQ(3, len);
  XmlRef<IXMLDOMNode> item;
  // Index 3 is one past the last of the three children and gives S_FALSE, as the attribute map
  // does.
  EXPECT_EQ(S_FALSE, kids->get_item(3, item));
}

}  // namespace

namespace {

TEST(XmlDomThreads, EachThreadGetsItsOwnErrors) {
  std::vector<std::thread> threads;
  // The threads just count their mismatches, and the main thread judges the sum once they have all
  // been joined.
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      std::string bad;
      // Thread t opens t + 1 elements, a line each, so its wrong end tag stands on line t + 2:
      // thread 0 expects 2 and thread 3 expects 5. An error shared between threads would show the
      // line of another.
      for (int l = 0; l < t + 1; ++l) bad += "<a>\n";
      bad += "</b>";
      for (int i = 0; i < 200; ++i) {
        XmlRef<IXMLDOMDocument2> doc;
        CreateDOMDocument(doc);
        VARIANT_BOOL ok;
        doc->loadBytes(bad.data(), bad.size(), ok);
        XmlRef<IXMLDOMParseError> err;
        doc->get_parseError(err);
        LONG line = 0;
        err->get_line(line);
        if (line != t + 2) ++wrong;
        // A load and a selection that work run between the failing loads, so error state carried
        // over from one to the other would show as well.
        XmlRef<IXMLDOMDocument2> good = Load(u"<r><x/></r>");
        XmlRef<IXMLDOMNodeList> list;
        if (good->selectNodes(u"//x", list) != S_OK) ++wrong;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(0, wrong.load());
}

}  // namespace

// Texts reach the tree as UTF-8 whatever their length and content: short
// ASCII ones take a quicker way than the rest, with the same outcome.
TEST(XmlDomDocumentText, AttributeValuesAndTextReadBackAsTheyWereSet) {
  // The lengths lie on both sides of 64 units. The case of 63 letters and an e acute has 64 units
  // but 65 bytes in UTF-8, so a byte length taken from the units would be one short.
  const std::u16string k64(64, u'a');
  struct Case {
    const char* what;
    std::u16string value;
    std::u16string readBack;
    const char* utf8;  // in the saved bytes; null: not checked
  } kCases[] = {
      {"empty", u"", u"", nullptr},
      {"a name", u"name", u"name", "\"name\""},
      {"64 ASCII units", k64, k64, nullptr},
      {"65 ASCII units", k64 + u"b", k64 + u"b", nullptr},
      {"63 ASCII units, then e acute", std::u16string(63, u'a') + u"\u00e9",
       std::u16string(63, u'a') + u"\u00e9", "a\xC3\xA9\""},
      {"e acute first", u"\u00e9t\u00e9", u"\u00e9t\u00e9", "\"\xC3\xA9t\xC3\xA9\""},
      {"a surrogate pair", u"x\U0001F600", u"x\U0001F600", "\"x\xF0\x9F\x98\x80\""},
      {"a lone surrogate", std::u16string(u"y") + char16_t(0xD800), u"y\uFFFD", "\"y\xEF\xBF\xBD\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    XmlRef<IXMLDOMDocument2> doc = xmltest::Load(u"<r><e/></r>");
    XmlRef<IXMLDOMNode> node;
    ASSERT_EQ(S_OK, doc->selectSingleNode(u"//e", node));
    XmlRef<IXMLDOMElement> e;
    ASSERT_EQ(S_OK, node->QueryInterface(e));
    // Attribute and text get the same value, so the two ways into the tree are held to the same
    // result.
    ASSERT_EQ(S_OK, e->setAttribute(u"v", c.value));
    ASSERT_EQ(S_OK, e->put_text(c.value));
    std::optional<std::u16string> value;
    ASSERT_EQ(S_OK, e->getAttribute(u"v", value));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(Narrow(c.readBack), Narrow(*value));
    std::u16string text;
    ASSERT_EQ(S_OK, e->get_text(text));
    EXPECT_EQ(Narrow(c.readBack), Narrow(text));
    std::string bytes;
    ASSERT_EQ(S_OK, doc->saveToBytes(bytes));
    if (c.utf8 != nullptr) {
      // The strings searched for end in a closing quote, so what is found is the attribute and not
      // the same text inside the element.
      EXPECT_NE(std::string::npos, bytes.find(c.utf8)) << bytes;
    }
  }
}

namespace {

// A fresh platform root for the test, the previous one back after.
class XmlFileRightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept before the new root is set, since Set replaces what Get answers from then on.
    m_previous = plat::PlatformRoot::Get();
    m_root = xmltest::MakeTempFolder();
    plat::PlatformRoot::Set(m_root);
  }
  void TearDown() override {
    // The earlier root is back before the folder goes, so the platform does not point at a folder
    // that no longer exists.
    plat::PlatformRoot::Set(m_previous);
    xmltest::RemoveTree(m_root);
  }
  std::string m_previous, m_root;
};

}  // namespace

// A document file is opened with the caller's rights, as the file stand-in
// opens it: a refused save answers E_ACCESSDENIED and keeps the file, a
// refused load is a parse error that says so, for the DOM and SAX alike.
TEST_F(XmlFileRightsTest, FilesAreSavedAndLoadedWithTheCallersRights) {
  const plat::Identity kAdministrator = plat::Identity::Account(u"xml-admin", true);
  const plat::Identity kAlice = plat::Identity::Account(u"xml-alice", false);
  XmlRef<IXMLDOMDocument2> doc;
  ASSERT_EQ(S_OK, CreateDOMDocument(doc));
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(S_OK, doc->loadXML(u"<kept/>", ok));
  {
    // The identity holds for this thread until the block ends, so each block below runs as one
    // user.
    plat::Identity::ThreadScope asAdministrator(kAdministrator);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Windows", nullptr));
    ASSERT_EQ(S_OK, doc->save(u"C:\\Windows\\kept.xml"));
  }
  // Other content for the second save: had the refused one written anything, the load below would
  // find new in place of kept.
  ASSERT_EQ(S_OK, doc->loadXML(u"<new/>", ok));
  {
    plat::Identity::ThreadScope asAlice(kAlice);
    EXPECT_EQ(E_ACCESSDENIED, doc->save(u"C:\\Windows\\kept.xml"));
    EXPECT_EQ(E_ACCESSDENIED, doc->save(u"C:\\Windows\\new.xml"));
    // The refusal must come before the file is created, or an empty new.xml would stay behind.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(u"C:\\Windows\\new.xml"));
    // Where no descriptor reaches, a user saves; what the Users may read, it loads.
    EXPECT_EQ(S_OK, doc->save(u"C:\\mine.xml"));
    EXPECT_EQ(S_OK, doc->load(u"C:\\Windows\\kept.xml", ok));
    EXPECT_EQ(u"<kept/>", Xml(Root(doc.get()).get()));
  }
  {
    plat::Identity::ThreadScope asAdministrator(kAdministrator);
    // The same save that was refused to Alice works here, so it was her rights and not the path
    // that decided.
    EXPECT_EQ(S_OK, doc->save(u"C:\\Windows\\new.xml"));
  }
  plat::ObjectSecurity closed;
  // This list of one entry takes the place of what let Alice read the file a moment ago.
  closed.dacl = {{0, 0, 0x1F01FF, u"S-1-5-32-544"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\Windows\\kept.xml"), closed));
  plat::Identity::ThreadScope asAlice(kAlice);
  // For the DOM a refused read is a load that failed: S_FALSE, with the cause in the parse error.
  // The SAX reader below gives the same code as the result of its call.
  EXPECT_EQ(S_FALSE, doc->load(u"C:\\Windows\\kept.xml", ok));
  EXPECT_EQ(VARIANT_FALSE, ok);
  XmlRef<IXMLDOMParseError> err;
  doc->get_parseError(err);
  LONG code = 0;
  std::u16string reason;
  err->get_errorCode(code);
  err->get_reason(reason);
  EXPECT_EQ(E_ACCESSDENIED, code);
  EXPECT_NE(std::u16string::npos, reason.find(u"denied")) << Narrow(reason);
  XmlRef<ISAXXMLReader> reader;
  ASSERT_EQ(S_OK, CreateSAXXMLReader(reader));
  EXPECT_EQ(E_ACCESSDENIED, reader->parseURL(u"C:\\Windows\\kept.xml"));
}

// A save and a load act on the file their check judged: a user's way to
// her folder swapped in a loop with a link into C:\Windows (or a folder she
// may not read) plants no document there and reads none from it.
class XmlFileRaceTest : public XmlFileRightsTest {
 protected:
  void SetUp() override {
    // The base comes first, because it sets the fresh root in which the folders below are made.
    XmlFileRightsTest::SetUp();
    ASSERT_EQ(S_OK, CreateDOMDocument(m_doc));
    VARIANT_BOOL ok = VARIANT_FALSE;
    {
      plat::Identity::ThreadScope asAdministrator(kAdministrator);
      for (const char16_t* folder : {u"C:\\Windows", u"C:\\Secret", u"C:\\Temp", u"C:\\Temp\\way"})
        ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
      ASSERT_EQ(S_OK, m_doc->loadXML(u"<secret/>", ok));
      // Written while the folder is still open to this save; the descriptor that shuts the user
      // out follows.
      ASSERT_EQ(S_OK, m_doc->save(u"C:\\Secret\\kept.xml"));
    }
    plat::ObjectSecurity closed;
    closed.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}};
    ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\Secret"), closed));
    // The same file name as in C:\Secret but other content, so what a load returns tells which of
    // the two folders it was read from.
    ASSERT_EQ(S_OK, m_doc->loadXML(u"<hers/>", ok));
    ASSERT_EQ(S_OK, m_doc->save(u"C:\\Temp\\way\\kept.xml"));
  }
  // The user's folder C:\Temp\way and a link into `into` trade names while
  // the call runs as the user, which still does its work in her folder.
  void Race(const char* into, const std::function<bool()>& call) {
    const std::string c = m_root + "/drive_c";
    // The swapping goes on while this object lives, which is for the whole loop and the check
    // after it.
    const ordantest::SwappingLinks swapping(c + "/Temp/way", c + "/Temp/other", c + into);
    plat::Identity::ThreadScope asAlice(kAlice);
    int done = 0;
    // Many rounds, since a swap has to fall in the short time between the check and the opening to
    // matter. The first failure ends the loop, so it is not reported thousands of times.
    for (int i = 0; i < 10000 && !HasFailure(); ++i) {
      if (call()) ++done;
      // Looked at after each call, a refused one included, because a save could report failure and
      // still have left a file.
      EXPECT_FALSE(std::filesystem::exists(c + "/Windows/planted.xml"));
    }
    // If no call had got through, the loop would have proved nothing: the user's own folder has to
    // be reached at least once.
    EXPECT_GT(done, 0);
  }
  const plat::Identity kAdministrator = plat::Identity::Account(u"xml-admin", true);
  const plat::Identity kAlice = plat::Identity::Account(u"xml-alice", false);
  XmlRef<IXMLDOMDocument2> m_doc;
};

TEST_F(XmlFileRaceTest, ASaveWritesOnlyTheFileJudged) {
  // A save refused because the link stands in the way is no failure; it answers false and is just
  // not counted.
  Race("/Windows", [&] { return m_doc->save(u"C:\\Temp\\way\\planted.xml") == S_OK; });
}

TEST_F(XmlFileRaceTest, ALoadReadsOnlyTheFileJudged) {
  XmlRef<IXMLDOMDocument2> read;
  ASSERT_EQ(S_OK, CreateDOMDocument(read));
  VARIANT_BOOL ok = VARIANT_FALSE;
  Race("/Secret", [&] {
    // A load that meets the link may be refused. What must not happen is one that succeeds and
    // brings the secret document, which the comparison below would show.
    if (read->load(u"C:\\Temp\\way\\kept.xml", ok) != S_OK) return false;
    EXPECT_EQ(u"<hers/>", Xml(Root(read.get()).get()));
    return true;
  });
}
