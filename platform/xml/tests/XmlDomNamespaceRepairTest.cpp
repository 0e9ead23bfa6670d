// Name spaces of elements and attributes built, moved, copied and removed
// through the DOM: what each node reports must be what its mark-up says, and
// declarations appear only where scope lacks them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "IXMLDOMAttribute.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNamedNodeMap.h"
#include "IXMLDOMNodeList.h"
#include "XmlTestSupport.h"

using xmltest::Load;
using xmltest::Narrow;

namespace {

// Many cases spell these two URIs out inside their literal mark-up as urn:f and urn:i, so a change
// here has to be made in those strings as well.
constexpr char16_t kF[] = u"urn:f";
constexpr char16_t kI[] = u"urn:i";

// A failed call is recorded with EXPECT, since gtest's ASSERT macros can't be used in a function
// that returns a value. The same holds for the other helpers here that return something.
std::u16string RepairXml(IXMLDOMNode* n) {
  std::u16string s;
  EXPECT_EQ(S_OK, n->get_xml(s));
  return s;
}

// As a failure here doesn't stop the caller, ExpectMarkupAgrees tests the reference it gets before
// going on.
XmlRef<IXMLDOMElement> RepairRoot(IXMLDOMDocument* doc) {
  XmlRef<IXMLDOMElement> root;
  EXPECT_EQ(S_OK, doc->get_documentElement(root));
  return root;
}

// The element belongs to the document but has no parent yet, so nothing above it can supply its
// prefix. Saved alone it carries its own declaration: psf:C in urn:f reads <psf:C
// xmlns:psf="urn:f"/>. Whether that declaration stays is settled when a caller appends the
// element.
XmlRef<IXMLDOMElement> MadeElement(IXMLDOMDocument* doc, const std::u16string& name, const std::u16string& uri) {
  XmlRef<IXMLDOMNode> node;
  EXPECT_EQ(S_OK, doc->createNode(NODE_ELEMENT, name, uri, node));
  XmlRef<IXMLDOMElement> element;
  EXPECT_EQ(S_OK, node->QueryInterface(element));
  return element;
}

// An empty uri makes an attribute in no name space, as for the name attribute of a property. The
// value is put in before the attribute reaches an element, so attaching it is the last step.
XmlRef<IXMLDOMAttribute> MadeAttribute(IXMLDOMDocument* doc, const std::u16string& name, const std::u16string& uri,
                                       const std::u16string& value) {
  XmlRef<IXMLDOMNode> node;
  EXPECT_EQ(S_OK, doc->createNode(NODE_ATTRIBUTE, name, uri, node));
  XmlRef<IXMLDOMAttribute> attribute;
  EXPECT_EQ(S_OK, node->QueryInterface(attribute));
  EXPECT_EQ(S_OK, attribute->put_value(value));
  return attribute;
}

// A Print Schema property as the schema documents build one: the element,
// then its Value with a typed attribute and text, attached bottom-up.
XmlRef<IXMLDOMElement> MadeProperty(IXMLDOMDocument* doc, const std::u16string& name, const std::u16string& text) {
  // Both elements are still detached while they are filled, so each name is bound without help
  // from a root. The caller's append is what brings psf and xsi into the scope of the document.
  XmlRef<IXMLDOMElement> property = MadeElement(doc, u"psf:ScoredProperty", kF);
  // The psk: in values such as psk:W is plain text to the DOM, not a name. No declaration for psk
  // is therefore expected in the results.
  EXPECT_EQ(S_OK, property->setAttributeNode(MadeAttribute(doc, u"name", u"", name).get()));
  XmlRef<IXMLDOMElement> value = MadeElement(doc, u"psf:Value", kF);
  EXPECT_EQ(S_OK, value->setAttributeNode(MadeAttribute(doc, u"xsi:type", kI, u"xsd:integer").get()));
  EXPECT_EQ(S_OK, value->put_text(text));
  // By now the Value has its attribute and text, so this append has to reconcile a finished
  // element with its parent, not an empty one.
  EXPECT_EQ(S_OK, property->appendChild(value.get()));
  return property;
}

// Every element and attribute with the URI the DOM reports for it, in
// document order.
std::vector<std::pair<std::u16string, std::u16string>> NamesOf(IXMLDOMNode* context) {
  std::vector<std::pair<std::u16string, std::u16string>> names;
  XmlRef<IXMLDOMNodeList> nodes;
  // The attribute axis of XPath leaves out xmlns declarations, so a redundant declaration doesn't
  // change this list, while a wrong URI does. For <p:r xmlns:p="urn:p"><a k="1"/></p:r> it holds
  // p:r with urn:p, then a and k with no URI. The wildcards also avoid any need for
  // SelectionNamespaces.
  EXPECT_EQ(S_OK, context->selectNodes(u"descendant-or-self::*|descendant-or-self::*/@*", nodes));
  LONG n = 0;
  nodes->get_length(n);
  for (LONG i = 0; i < n; ++i) {
    XmlRef<IXMLDOMNode> node;
    nodes->get_item(i, node);
    std::u16string name, uri;
    node->get_nodeName(name);
    node->get_namespaceURI(uri);
    names.emplace_back(name, uri);
  }
  return names;
}

// The element's mark-up, read back alone, names everything as the DOM did.
void ExpectMarkupAgrees(IXMLDOMElement* element) {
  // The second parse knows name spaces from the declarations in the text alone. A name the DOM
  // puts in urn:p under a prefix the text binds to urn:q thus gives two different lists.
  const std::u16string xml = RepairXml(element);
  XmlRef<IXMLDOMDocument2> again = Load(xml);
  // An ASSERT here leaves this helper and not the test that called it, so the remaining cases
  // still run.
  ASSERT_TRUE(again) << Narrow(xml);
  XmlRef<IXMLDOMElement> copy = RepairRoot(again.get());
  ASSERT_TRUE(copy) << Narrow(xml);
  EXPECT_EQ(NamesOf(element), NamesOf(copy.get())) << Narrow(xml);
}

// One row of the table: mark-up to load, an edit to run on it, and the text that should result.
// The edit returns the element to check, which lets a case pick something other than the root it
// is given.
struct RepairCase {
  const char* name;
  const char16_t* document;
  // Edits the document; gives the element whose mark-up is checked.
  std::function<XmlRef<IXMLDOMElement>(IXMLDOMDocument2*, IXMLDOMElement*)> edit;
  // Null skips the comparison with exact text and leaves just the check that the mark-up reads
  // back with the same names.
  const char16_t* expected;
};

// Each case is checked in two ways. The exact text catches a declaration that is surplus or sits
// on the wrong element; reading the text back catches names that the DOM and the mark-up place in
// different name spaces.
TEST(XmlDomNamespaceRepair, BuildingMovingAndCopyingKeepEveryNameInItsNameSpace) {
  const RepairCase cases[] = {
      {"a property tree built bottom-up lands under a root declaring both",
       u"<psf:T xmlns:psf=\"urn:f\" xmlns:xsi=\"urn:i\"/>",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         // Everything below the root is joined first, option to feature last, so that a single
         // append at the end carries five elements and their attributes into the document.
         XmlRef<IXMLDOMElement> option = MadeElement(doc, u"psf:Option", kF);
         option->setAttributeNode(MadeAttribute(doc, u"name", u"", u"psk:A4").get());
         option->appendChild(MadeProperty(doc, u"psk:MediaSizeWidth", u"210000").get());
         option->appendChild(MadeProperty(doc, u"psk:MediaSizeHeight", u"297000").get());
         XmlRef<IXMLDOMElement> feature = MadeElement(doc, u"psf:Feature", kF);
         feature->appendChild(option.get());
         // Here psf and xsi first come into scope from the root with the same URIs, so the
         // expected text has no declaration below psf:T, however deep the names are.
         root->appendChild(feature.get());
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<psf:T xmlns:psf=\"urn:f\" xmlns:xsi=\"urn:i\"><psf:Feature><psf:Option name=\"psk:A4\">"
       u"<psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">210000</psf:Value>"
       u"</psf:ScoredProperty><psf:ScoredProperty name=\"psk:MediaSizeHeight\"><psf:Value xsi:type=\"xsd:integer\">"
       u"297000</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature></psf:T>"},
      {"a root without the instance name space leaves its declaration on each value",
       u"<psf:T xmlns:psf=\"urn:f\"/>",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         // The root binds psf but not xsi. Each of the two psf:Value elements keeps xmlns:xsi, and
         // it isn't lifted to psf:Option, which is above both.
         XmlRef<IXMLDOMElement> option = MadeElement(doc, u"psf:Option", kF);
         option->appendChild(MadeProperty(doc, u"psk:W", u"1").get());
         option->appendChild(MadeProperty(doc, u"psk:H", u"2").get());
         root->appendChild(option.get());
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<psf:T xmlns:psf=\"urn:f\"><psf:Option><psf:ScoredProperty name=\"psk:W\"><psf:Value xmlns:xsi=\"urn:i\" "
       u"xsi:type=\"xsd:integer\">1</psf:Value></psf:ScoredProperty><psf:ScoredProperty name=\"psk:H\"><psf:Value "
       u"xmlns:xsi=\"urn:i\" xsi:type=\"xsd:integer\">2</psf:Value></psf:ScoredProperty></psf:Option></psf:T>"},
      {"the same prefix bound elsewhere keeps the subtree's own declaration",
       u"<psf:T xmlns:psf=\"urn:other\" xmlns:xsi=\"urn:i\"/>",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         // The root's psf means urn:other, so psf:Option must say urn:f itself. The property and
         // Value below find that binding in scope and need none, while xsi still comes from the
         // root.
         XmlRef<IXMLDOMElement> option = MadeElement(doc, u"psf:Option", kF);
         option->appendChild(MadeProperty(doc, u"psk:W", u"1").get());
         root->appendChild(option.get());
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<psf:T xmlns:psf=\"urn:other\" xmlns:xsi=\"urn:i\"><psf:Option xmlns:psf=\"urn:f\"><psf:ScoredProperty "
       u"name=\"psk:W\"><psf:Value xsi:type=\"xsd:integer\">1</psf:Value></psf:ScoredProperty></psf:Option></psf:T>"},
      {"a subtree moved out from under its declaration declares it again",
       u"<r><a xmlns:p=\"urn:p\"><p:x><p:y p:k=\"v\"/></p:x></a><b/></r>",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         XmlRef<IXMLDOMNode> x;
         root->selectSingleNode(u"a/*", x);
         XmlRef<IXMLDOMNode> b;
         root->selectSingleNode(u"b", b);
         // Appending a node that already has a parent moves it. The element a stays behind with
         // its declaration, now unused, and p:x needs one of its own because neither b nor r binds
         // p.
         b->appendChild(x.get());
         // Back under a new element of the same name space it needs none.
         XmlRef<IXMLDOMElement> holder = MadeElement(doc, u"p:h", u"urn:p");
         // As r doesn't bind p, the holder keeps its own declaration, and that is the one p:y and
         // its attribute p:k rely on after the next move.
         root->appendChild(holder.get());
         XmlRef<IXMLDOMNode> y;
         x->selectSingleNode(u"*", y);
         holder->appendChild(y.get());
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<r><a xmlns:p=\"urn:p\"/><b><p:x xmlns:p=\"urn:p\"/></b><p:h xmlns:p=\"urn:p\"><p:y p:k=\"v\"/></p:h></r>"},
      {"a declaration added above names using its prefix from the root, and a new name below",
       u"<p:r xmlns:p=\"urn:p\"><p:a><p:b/></p:a></p:r>",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         XmlRef<IXMLDOMNode> a;
         root->selectSingleNode(u"*", a);
         XmlRef<IXMLDOMElement> element;
         a->QueryInterface(element);
         // This changes what existing names mean: p:a and p:b were in urn:p through the root and
         // are in urn:q afterwards. The DOM has to report the new URI for them, or reading the
         // text back would disagree.
         element->setAttribute(u"xmlns:p", u"urn:q");
         // A new element of the root's name space goes under the shadowing one.
         XmlRef<IXMLDOMElement> c = MadeElement(doc, u"p:c", u"urn:p");
         XmlRef<IXMLDOMNode> b;
         a->selectSingleNode(u"*", b);
         // The nearest p is now urn:q on p:a, although the root still binds p to urn:p. The new
         // p:c therefore has to repeat xmlns:p="urn:p", even though an ancestor further up says
         // the same.
         b->appendChild(c.get());
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<p:r xmlns:p=\"urn:p\"><p:a xmlns:p=\"urn:q\"><p:b><p:c xmlns:p=\"urn:p\"/></p:b></p:a></p:r>"},
      {"an attribute whose prefix means another URI on an element above names of that prefix",
       u"<p:r xmlns:p=\"urn:p\"><p:a><p:b/></p:a></p:r>",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         XmlRef<IXMLDOMNode> a;
         root->selectSingleNode(u"*", a);
         XmlRef<IXMLDOMElement> element;
         a->QueryInterface(element);
         // No declaration is set by hand here. Attaching p:k in urn:q makes p:a declare p as
         // urn:q, and since an element can bind a prefix just once, p:a itself and p:b below it
         // follow into urn:q.
         element->setAttributeNode(MadeAttribute(doc, u"p:k", u"urn:q", u"v").get());
         XmlRef<IXMLDOMElement> d = MadeElement(doc, u"p:d", u"urn:p");
         XmlRef<IXMLDOMNode> b;
         a->selectSingleNode(u"*", b);
         // p:d was made in urn:p and must stay there, so it arrives with its own declaration under
         // the p that now means urn:q.
         b->appendChild(d.get());
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<p:r xmlns:p=\"urn:p\"><p:a xmlns:p=\"urn:q\" p:k=\"v\"><p:b><p:d xmlns:p=\"urn:p\"/></p:b></p:a></p:r>"},
      {"a declaration node added above names of its prefix stops where another declares it",
       u"<p:r xmlns:p=\"urn:p\"><p:a><p:b p:k=\"1\"/><p:c xmlns:p=\"urn:z\"><p:d p:k=\"2\"/></p:c></p:a></p:r>",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         XmlRef<IXMLDOMNode> a;
         root->selectSingleNode(u"*", a);
         XmlRef<IXMLDOMElement> element;
         a->QueryInterface(element);
         XmlRef<IXMLDOMAttribute> declaration;
         doc->createAttribute(u"xmlns:p", declaration);
         declaration->put_value(u"urn:q");
         // The new binding reaches p:a, p:b and the attribute p:k="1". It ends at p:c, which binds
         // p to urn:z itself, so p:c, p:d and p:k="2" stay in urn:z.
         element->setAttributeNode(declaration.get());
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<p:r xmlns:p=\"urn:p\"><p:a xmlns:p=\"urn:q\"><p:b p:k=\"1\"/><p:c xmlns:p=\"urn:z\"><p:d p:k=\"2\"/>"
       u"</p:c></p:a></p:r>"},
      {"a default declaration added above unprefixed names, of one from higher up and of none",
       u"<r xmlns=\"urn:d\"><a><b k=\"1\"/><c xmlns=\"urn:e\"><d/></c><n xmlns=\"\"><m/></n></a></r>",
       [](IXMLDOMDocument2*, IXMLDOMElement* root) {
         XmlRef<IXMLDOMNode> a;
         root->selectSingleNode(u"*", a);
         XmlRef<IXMLDOMElement> element;
         a->QueryInterface(element);
         // The elements a and b go from urn:d to urn:x. The attribute k has no prefix, and a
         // default declaration doesn't apply to attributes, so it stays in no name space. Both c
         // with d, under urn:e, and n with m, under xmlns="", are shielded by their own
         // declarations.
         element->setAttribute(u"xmlns", u"urn:x");
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<r xmlns=\"urn:d\"><a xmlns=\"urn:x\"><b k=\"1\"/><c xmlns=\"urn:e\"><d/></c><n xmlns=\"\"><m/></n></a></r>"},
      {"a default declaration added above names in no name space",
       u"<r><a><b k=\"1\"/></a></r>",
       [](IXMLDOMDocument2*, IXMLDOMElement* root) {
         XmlRef<IXMLDOMNode> a;
         root->selectSingleNode(u"a", a);
         XmlRef<IXMLDOMElement> element;
         a->QueryInterface(element);
         // Without any earlier declaration to replace, a and b still go from no name space to
         // urn:x, while r, which is above the change, stays as it was.
         element->setAttribute(u"xmlns", u"urn:x");
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<r><a xmlns=\"urn:x\"><b k=\"1\"/></a></r>"},
      {"a removed subtree taken back elsewhere, and a copy of it",
       u"<psf:T xmlns:psf=\"urn:f\" xmlns:xsi=\"urn:i\"><psf:A/><psf:B/></psf:T>",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         XmlRef<IXMLDOMNode> a;
         // The positions pick psf:A and psf:B without naming their prefix, which a query could use
         // only if it were bound for selections.
         root->selectSingleNode(u"*[1]", a);
         XmlRef<IXMLDOMElement> option = MadeElement(doc, u"psf:Option", kF);
         option->appendChild(MadeProperty(doc, u"psk:W", u"1").get());
         a->appendChild(option.get());
         XmlRef<IXMLDOMNode> removed;
         // The subtree has already been under a root that binds psf and xsi. Taken out, it has to
         // keep its name spaces without that root until it is appended again.
         a->removeChild(option.get(), &removed);
         XmlRef<IXMLDOMNode> b;
         root->selectSingleNode(u"*[2]", b);
         b->appendChild(removed.get());
         XmlRef<IXMLDOMNode> copy;
         // The deep copy is taken while the original sits under psf:B and relies on the root for
         // its prefixes. The copy starts detached, so it has to bring the name spaces along, and
         // still shows no declaration once it is under psf:A.
         removed->cloneNode(VARIANT_TRUE, copy);
         a->appendChild(copy.get());
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<psf:T xmlns:psf=\"urn:f\" xmlns:xsi=\"urn:i\"><psf:A><psf:Option><psf:ScoredProperty name=\"psk:W\">"
       u"<psf:Value xsi:type=\"xsd:integer\">1</psf:Value></psf:ScoredProperty></psf:Option></psf:A><psf:B>"
       u"<psf:Option><psf:ScoredProperty name=\"psk:W\"><psf:Value xsi:type=\"xsd:integer\">1</psf:Value>"
       u"</psf:ScoredProperty></psf:Option></psf:B></psf:T>"},
      {"elements in no name space under a default one, inside a subtree that comes in",
       u"<r xmlns=\"urn:d\"/>",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         XmlRef<IXMLDOMElement> q = MadeElement(doc, u"q:x", u"urn:q");
         XmlRef<IXMLDOMElement> plain;
         doc->createElement(u"plain", plain);
         // Inside q:x nothing conflicts yet: q:x declares q and no default, so plain is in no name
         // space without saying so.
         q->appendChild(plain.get());
         // Now the root's default urn:d would take in plain. The xmlns="" that prevents it belongs
         // on plain and not on q:x, whose prefixed name a default doesn't touch.
         root->appendChild(q.get());
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<r xmlns=\"urn:d\"><q:x xmlns:q=\"urn:q\"><plain xmlns=\"\"/></q:x></r>"},
      {"attributes of one name space made apart land on different elements",
       u"<r xmlns:xsi=\"urn:i\"/>",
       [](IXMLDOMDocument2* doc, IXMLDOMElement* root) {
         // Three elements get an attribute of the same name, xsi:type, in urn:i, urn:j and urn:i
         // again. The first and third use the root's binding; the one between must declare urn:j
         // without affecting its neighbours.
         for (const char16_t* uri : {kI, u"urn:j", kI}) {
           XmlRef<IXMLDOMElement> plain;
           doc->createElement(u"e", plain);
           plain->setAttributeNode(MadeAttribute(doc, u"xsi:type", uri, u"t").get());
           root->appendChild(plain.get());
         }
         return XmlRef<IXMLDOMElement>(root);
       },
       u"<r xmlns:xsi=\"urn:i\"><e xsi:type=\"t\"/><e xmlns:xsi=\"urn:j\" xsi:type=\"t\"/><e xsi:type=\"t\"/></r>"},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.name);
    XmlRef<IXMLDOMDocument2> doc = Load(c.document);
    ASSERT_TRUE(doc);
    // The temporary reference from RepairRoot lasts until the end of this full expression, so the
    // raw root pointer is valid for as long as the edit runs.
    XmlRef<IXMLDOMElement> checked = c.edit(doc.get(), RepairRoot(doc.get()).get());
    ASSERT_TRUE(checked);
    if (c.expected != nullptr) {
      EXPECT_EQ(c.expected, RepairXml(checked.get()));
    }
    // This runs even if the text comparison above has failed, so one run shows both kinds of
    // mismatch.
    ExpectMarkupAgrees(checked.get());
  }
}

// The declaration a new element is made with may serve a later element once
// it has gone; never while a node object or a removed attribute still has it.
TEST(XmlDomNamespaceRepair, ADeclarationStillSeenIsNotReused) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<psf:T xmlns:psf=\"urn:f\"/>");
  XmlRef<IXMLDOMElement> root = RepairRoot(doc.get());
  // The element's declaration, held as an attribute object.
  XmlRef<IXMLDOMElement> first = MadeElement(doc.get(), u"psf:A", kF);
  XmlRef<IXMLDOMAttribute> declaration;
  // The held object outlives the place it came from: first is appended later, where its
  // declaration is no longer needed, but this reference goes on seeing it.
  ASSERT_EQ(S_OK, first->getAttributeNode(u"xmlns:psf", declaration));
  // A removed attribute of the prefix from another new element.
  XmlRef<IXMLDOMElement> second = MadeElement(doc.get(), u"psf:B", kF);
  // The prefix in the name is resolved through the declaration that second was made with, so psf:k
  // is in urn:f, as the check after its removal confirms.
  ASSERT_EQ(S_OK, second->setAttribute(u"psf:k", u"v"));
  XmlRef<IXMLDOMAttribute> removed;
  ASSERT_EQ(S_OK, second->getAttributeNode(u"psf:k", removed));
  ASSERT_EQ(S_OK, second->removeAttributeNode(removed.get()));
  // Both elements land where the declaration is redundant, and new ones come.
  ASSERT_EQ(S_OK, root->appendChild(first.get()));
  // With psf bound to urn:f on the root, neither element needs its own declaration any more, which
  // is the point at which one could be given to another element.
  ASSERT_EQ(S_OK, root->appendChild(second.get()));
  std::vector<XmlRef<IXMLDOMElement>> later;
  // Four new elements follow two that have just given up a declaration, so there is ample chance
  // for either to turn up again.
  for (int i = 0; i < 4; ++i) later.push_back(MadeElement(doc.get(), u"psf:C", kF));
  // Changing what the held declaration says changes none of them.
  EXPECT_EQ(S_OK, declaration->put_value(u"urn:changed"));
  for (const auto& element : later) {
    std::u16string uri;
    element->get_namespaceURI(uri);
    EXPECT_EQ(kF, uri);
    EXPECT_EQ(u"<psf:C xmlns:psf=\"urn:f\"/>", RepairXml(element.get()));
  }
  // The removed attribute keeps its name space and takes it along.
  std::u16string uri;
  removed->get_namespaceURI(uri);
  EXPECT_EQ(kF, uri);
  XmlRef<IXMLDOMElement> plain;
  ASSERT_EQ(S_OK, doc->createElement(u"e", plain));
  // A plain element has no binding for psf, so the attribute has to bring one: both xmlns:psf and
  // psf:k appear on e.
  ASSERT_EQ(S_OK, plain->setAttributeNode(removed.get()));
  EXPECT_EQ(u"<e xmlns:psf=\"urn:f\" psf:k=\"v\"/>", RepairXml(plain.get()));
  // Neither the change to the held declaration nor the removed attribute shows in the tree: psf:A,
  // from which the declaration came, is still in urn:f through the root.
  EXPECT_EQ(u"<psf:T xmlns:psf=\"urn:f\"><psf:A/><psf:B/></psf:T>", RepairXml(root.get()));
}

// Attribute values set again and again, short and long, in place or through
// the element; an attribute made without a value reads and saves empty.
TEST(XmlDomNamespaceRepair, AttributeValuesReadAsLastSet) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<r/>");
  XmlRef<IXMLDOMElement> root = RepairRoot(doc.get());
  XmlRef<IXMLDOMNode> node;
  ASSERT_EQ(S_OK, doc->createNode(NODE_ATTRIBUTE, u"k", u"", node));
  XmlRef<IXMLDOMAttribute> attribute;
  ASSERT_EQ(S_OK, node->QueryInterface(attribute));
  // A value that isn't empty to begin with proves that get_value writes an empty result and
  // doesn't merely leave the string alone.
  std::u16string value = u"unset";
  EXPECT_EQ(S_OK, attribute->get_value(value));
  EXPECT_EQ(u"", value);
  EXPECT_EQ(u"k=\"\"", RepairXml(attribute.get()));
  ASSERT_EQ(S_OK, root->setAttributeNode(attribute.get()));
  EXPECT_EQ(u"<r k=\"\"/>", RepairXml(root.get()));
  XmlRef<IXMLDOMNode> empty;
  // In XPath @k='' is true for an attribute that is there with an empty value and false for one
  // that is missing, so this tells the two apart.
  EXPECT_EQ(S_OK, root->selectSingleNode(u"self::*[@k='']", empty));
  // The lengths go up, down to nothing and up again, so no remainder of an earlier value may show.
  // The fourth text has characters that mark-up must escape, and get_value has to give them back
  // unescaped.
  for (const char16_t* text : {u"short", u"a value longer than the shared texts are", u"", u"x&<\"y", u"back"}) {
    EXPECT_EQ(S_OK, attribute->put_value(text));
    EXPECT_EQ(S_OK, attribute->get_value(value));
    EXPECT_EQ(text, value);
  }
  // The attribute object is still the one on the element, so a value set by name through the
  // element must be read through the object too.
  EXPECT_EQ(S_OK, root->setAttribute(u"k", u"through the element, long enough"));
  EXPECT_EQ(S_OK, attribute->get_value(value));
  EXPECT_EQ(u"through the element, long enough", value);
  EXPECT_EQ(u"<r k=\"through the element, long enough\"/>", RepairXml(root.get()));
}

// Selections keep their compiled expressions and context between runs: the
// bindings and the document as they are at each run are what count.
TEST(XmlDomNamespaceRepair, SelectionsSeeTheCurrentBindingsAndContent) {
  XmlRef<IXMLDOMDocument2> doc = Load(u"<a:r xmlns:a=\"urn:a\" xmlns:b=\"urn:b\"><a:x/><b:x/></a:r>");
  XmlRef<IXMLDOMElement> root = RepairRoot(doc.get());
  // Gives the number of matches, or -1 when the expression is refused. That keeps a refused query
  // apart from a valid one that finds nothing, which gives 0.
  auto count = [&](const std::u16string& query) {
    XmlRef<IXMLDOMNodeList> nodes;
    const HRESULT hr = doc->selectNodes(query, nodes);
    LONG n = -1;
    if (SUCCEEDED(hr)) nodes->get_length(n);
    return n;
  };
  ASSERT_EQ(S_OK, doc->setProperty(u"SelectionNamespaces", u"xmlns:p='urn:a'"));
  EXPECT_EQ(1, count(u"//p:x"));
  // The text of the query stays the same while p now means urn:b. A compiled form kept from the
  // previous run must not go on selecting a:x.
  ASSERT_EQ(S_OK, doc->setProperty(u"SelectionNamespaces", u"xmlns:p='urn:b'"));
  EXPECT_EQ(1, count(u"//p:x"));
  XmlRef<IXMLDOMNode> b;
  // Both bindings give a count of 1, so the count can't show which element was found. The URI of
  // the node can.
  ASSERT_EQ(S_OK, root->selectSingleNode(u"p:x", b));
  std::u16string uri;
  b->get_namespaceURI(uri);
  EXPECT_EQ(u"urn:b", uri);
  // A second b:x in urn:b raises the count to 2 with neither the query nor the bindings changed,
  // so results can't be carried over from the last run.
  root->appendChild(MadeElement(doc.get(), u"b:x", u"urn:b").get());
  EXPECT_EQ(2, count(u"//p:x"));
  // A refused expression leaves the next runs as they were.
  EXPECT_EQ(-1, count(u"//p:x["));
  EXPECT_EQ(-1, count(u"//q:x"));
  EXPECT_EQ(2, count(u"//p:x"));
  // With the bindings emptied, p has no meaning, so a query that has just worked is now refused.
  ASSERT_EQ(S_OK, doc->setProperty(u"SelectionNamespaces", u""));
  EXPECT_EQ(-1, count(u"//p:x"));
  // The three are a:x, the first b:x and the one appended above.
  EXPECT_EQ(3, count(u"/*/*"));
  // More expressions in turn than are kept, each still right when it comes again.
  for (int round = 0; round < 3; ++round) {
    for (int i = 1; i <= 12; ++i) {
      std::u16string position;
      // Decimal digits are plain ASCII, so widening them one character at a time gives the right
      // UTF-16 text.
      for (char ch : std::to_string(i)) position.push_back(static_cast<char16_t>(ch));
      EXPECT_EQ(i <= 3 ? 1 : 0, count(u"/*/*[" + position + u"]")) << i;
    }
  }
}

}  // namespace

namespace {

// The element's document after an attribute was set one way or the other:
// its mark-up, what the DOM reports for every name, and how many attributes
// the element shows (declarations included).
struct SetAttributeOutcome {
  HRESULT hr;
  std::u16string xml;
  std::vector<std::pair<std::u16string, std::u16string>> names;
  // Differs from what names holds, as that leaves declarations out. For <t xmlns:i="urn:i"
  // i:type="x"/> this is 2, though names has just i:type for the element.
  LONG shown;
  bool operator==(const SetAttributeOutcome& o) const {
    return hr == o.hr && xml == o.xml && names == o.names && shown == o.shown;
  }
};

// Sets one attribute on the element t of a freshly loaded document. With direct it is a single
// call; otherwise the attribute is created, given its value and attached. Both routes report in
// the same form so that they can be compared.
SetAttributeOutcome SetOnTarget(const std::u16string& markup, const std::u16string& name, const std::u16string& uri,
                                const std::u16string& value, bool direct) {
  XmlRef<IXMLDOMDocument2> doc = Load(markup);
  XmlRef<IXMLDOMNode> node;
  EXPECT_EQ(S_OK, doc->selectSingleNode(u"//*[local-name()='t']", node));
  XmlRef<IXMLDOMElement> target;
  EXPECT_EQ(S_OK, node->QueryInterface(target));
  SetAttributeOutcome out{};
  if (direct) {
    out.hr = target->setAttributeWithNamespace(name, uri, value);
  } else {
    XmlRef<IXMLDOMNode> made;
    out.hr = doc->createNode(NODE_ATTRIBUTE, name, uri, made);
    // A bad name is refused at creation, so there is nothing to attach. The outcome is still
    // filled in below and shows that the document was left as loaded.
    if (SUCCEEDED(out.hr)) {
      XmlRef<IXMLDOMAttribute> attribute;
      EXPECT_EQ(S_OK, made->QueryInterface(attribute));
      EXPECT_EQ(S_OK, attribute->put_value(value));
      out.hr = target->setAttributeNode(attribute.get());
    }
  }
  // The whole document is recorded, not just the target, so a change that strays to a parent or
  // sibling shows up as well.
  out.xml = RepairXml(doc.get());
  out.names = NamesOf(doc.get());
  XmlRef<IXMLDOMNamedNodeMap> attributes;
  EXPECT_EQ(S_OK, target->get_attributes(attributes));
  attributes->get_length(out.shown);
  return out;
}

}  // namespace

// The step-by-step route is the reference for the single call. Some results are less obvious: a
// replaced attribute moves to the end, after n="1"; a name without a prefix but with a URI gets
// the prefix ns0, since an unprefixed attribute can't be in a name space; and xmlns:q with an
// empty URI is taken as a declaration.
TEST(XmlDomNamespaceRepair, AnAttributeSetWithItsNameSpaceIsWhatTheCreatedOneMakes) {
  struct Case {
    const char* what;
    const char16_t* markup;
    const char16_t* name;
    const char16_t* uri;
    const char16_t* fragment;  // in the mark-up; null: the set fails
  } kCases[] = {
      {"prefix declared above", u"<r xmlns:i='urn:i'><t/></r>", u"i:type", kI,
       u"<t i:type=\"xsd:integer\"/>"},
      {"prefix not declared", u"<r><t/></r>", u"i:type", kI,
       u"<t xmlns:i=\"urn:i\" i:type=\"xsd:integer\"/>"},
      {"prefix bound to another name space above", u"<r xmlns:i='urn:x'><t><u i:a='1'/></t></r>", u"i:type",
       kI, u"<t xmlns:i=\"urn:i\" i:type=\"xsd:integer\"><u i:a=\"1\"/></t>"},
      {"the same name replaced", u"<r xmlns:i='urn:i'><t i:type='old' n='1'/></r>", u"i:type", kI,
       u"<t n=\"1\" i:type=\"xsd:integer\"/>"},
      {"no prefix, a name space", u"<r><t/></r>", u"type", kI,
       u"<t xmlns:ns0=\"urn:i\" ns0:type=\"xsd:integer\"/>"},
      {"no name space", u"<r><t/></r>", u"plain", u"", u"<t plain=\"xsd:integer\"/>"},
      {"a declaration", u"<r><t/></r>", u"xmlns:q", u"", u"<t xmlns:q=\"xsd:integer\"/>"},
      {"not a name", u"<r><t/></r>", u"1bad", kI, nullptr},
      {"a deep element", u"<r xmlns:i='urn:i'><a><b><t/></b></a></r>", u"i:type", kI,
       u"<t i:type=\"xsd:integer\"/>"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const SetAttributeOutcome kCreated = SetOnTarget(c.markup, c.name, c.uri, u"xsd:integer", false);
    const SetAttributeOutcome kDirect = SetOnTarget(c.markup, c.name, c.uri, u"xsd:integer", true);
    EXPECT_EQ(kCreated.hr, kDirect.hr);
    // Result code and mark-up are compared separately first so that a failure prints both texts;
    // the comparison of the whole outcome then adds the names and the attribute count.
    EXPECT_EQ(Narrow(kCreated.xml), Narrow(kDirect.xml));
    EXPECT_TRUE(kCreated == kDirect);
    // Since both codes have been compared above, checking the direct one against XML_E_BAD_NAME
    // settles the created one too.
    if (c.fragment == nullptr)
      EXPECT_EQ(XML_E_BAD_NAME, kDirect.hr);
    else
      EXPECT_NE(std::u16string::npos, kDirect.xml.find(c.fragment)) << Narrow(kDirect.xml);
  }
}

namespace {

struct AppendOutcome {
  HRESULT hr;
  std::u16string xml;
  std::vector<std::pair<std::u16string, std::u16string>> names;
  // Whether the caller got an element back, which should be so exactly when the call succeeded.
  bool handedOut;
};

// `parentQuery` selects the parent in the document ("": the document
// itself, "detached": a created element not attached).
AppendOutcome AppendTo(const std::u16string& markup, const std::u16string& parentQuery,
                       const std::u16string& name, const std::u16string& uri, bool direct) {
  XmlRef<IXMLDOMDocument2> doc = Load(markup);
  XmlRef<IXMLDOMNode> parent;
  if (parentQuery.empty())
    parent = XmlRef<IXMLDOMNode>(doc.get());
  else if (parentQuery == u"detached")
    parent = XmlRef<IXMLDOMNode>(MadeElement(doc.get(), u"f:d", kF).get());
  else
    EXPECT_EQ(S_OK, doc->selectSingleNode(parentQuery, parent));
  AppendOutcome out{};
  XmlRef<IXMLDOMElement> element;
  if (direct) {
    out.hr = parent->appendNewElement(name, uri, element);
  } else {
    XmlRef<IXMLDOMNode> made;
    out.hr = doc->createNode(NODE_ELEMENT, name, uri, made);
    if (SUCCEEDED(out.hr)) out.hr = parent->appendChild(made.get());
    // The element is taken only after the append has worked. One that was created but refused by
    // its parent counts as not handed out, to match the single call.
    if (SUCCEEDED(out.hr)) made->QueryInterface(element);
  }
  out.handedOut = element.get() != nullptr;
  // What a builder does next: a child of the same name space.
  if (element) {
    // The child shows which bindings the new element offers. Under f:e in urn:f it needs no
    // declaration; under e, which is in urn:f by default, the prefix f is still unbound and f:c
    // must declare it.
    EXPECT_EQ(S_OK, element->appendChild(MadeElement(doc.get(), u"f:c", kF).get()));
  }
  // Read from the parent and not from the document, because a detached parent isn't part of the
  // document's tree.
  out.xml = RepairXml(parent.get());
  out.names = NamesOf(parent.get());
  return out;
}

}  // namespace

TEST(XmlDomNamespaceRepair, AnElementAppendedInOneCallIsWhatCreatingAndAppendingMakes) {
  struct Case {
    const char* what;
    const char16_t* markup;
    const char16_t* parent;
    const char16_t* name;
    const char16_t* uri;
    // The document already has r as its one element, so a second is refused with XML_E_HIERARCHY,
    // whereas a bad name gives XML_E_BAD_NAME whatever the parent.
    HRESULT hr;
  } kCases[] = {
      {"its name space in scope", u"<f:r xmlns:f='urn:f'><f:p/></f:r>", u"//*[local-name()='p']", u"f:e", kF,
       S_OK},
      {"its name space not in scope", u"<r><p/></r>", u"//p", u"f:e", kF, S_OK},
      {"its prefix bound to another name space", u"<f:r xmlns:f='urn:x'><f:p/></f:r>",
       u"//*[local-name()='p']", u"f:e", kF, S_OK},
      {"a default name space", u"<r xmlns='urn:f'><p/></r>", u"//*[local-name()='p']", u"e", kF, S_OK},
      {"no name space under a default one", u"<r xmlns='urn:f'><p/></r>", u"//*[local-name()='p']", u"e", u"",
       S_OK},
      {"under a detached element", u"<r/>", u"detached", u"f:e", kF, S_OK},
      {"no name space anywhere", u"<r><p/></r>", u"//p", u"e", u"", S_OK},
      {"the document, without an element", u"<?xml version='1.0'?><!--c--><r/>", u"", u"f:e", kF,
       XML_E_HIERARCHY},
      {"not a name", u"<r><p/></r>", u"//p", u"1e", kF, XML_E_BAD_NAME},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const AppendOutcome kCreated = AppendTo(c.markup, c.parent, c.name, c.uri, false);
    const AppendOutcome kDirect = AppendTo(c.markup, c.parent, c.name, c.uri, true);
    EXPECT_EQ(c.hr, kDirect.hr);
    EXPECT_EQ(kCreated.hr, kDirect.hr);
    EXPECT_EQ(Narrow(kCreated.xml), Narrow(kDirect.xml));
    EXPECT_TRUE(kCreated.names == kDirect.names);
    // Ties the returned element to the result: one on success, none on failure.
    EXPECT_EQ(SUCCEEDED(c.hr), kDirect.handedOut);
  }
}

namespace {

// The parts of a call that vary between cases. The URI of both elements, the name f:Width and the
// type value xsd:integer are fixed in AppendNamedValue.
struct NamedValueInput {
  const char16_t* markup;
  const char16_t* parent;  // as AppendTo's
  const char16_t* name;
  const char16_t* valueName;
  const char16_t* typeName;
  const char16_t* typeUri;
  const char16_t* text;
};

// The named element with its Value through the one call, or through the
// calls it stands for (the named element taken out again when one fails).
AppendOutcome AppendNamedValue(const NamedValueInput& k, bool direct) {
  XmlRef<IXMLDOMDocument2> doc = Load(k.markup);
  XmlRef<IXMLDOMNode> parent;
  // The parent is a raw character pointer here, so it is wrapped in a view to compare the text and
  // not the address.
  if (std::u16string_view(k.parent).empty())
    parent = XmlRef<IXMLDOMNode>(doc.get());
  else if (std::u16string_view(k.parent) == u"detached")
    parent = XmlRef<IXMLDOMNode>(MadeElement(doc.get(), u"f:d", kF).get());
  else
    EXPECT_EQ(S_OK, doc->selectSingleNode(k.parent, parent));
  AppendOutcome out{};
  XmlRef<IXMLDOMElement> element;
  if (direct) {
    out.hr = parent->appendNamedValueElement(k.name, kF, u"f:Width", k.valueName, k.typeName, k.typeUri,
                                             u"xsd:integer", k.text, &element);
  } else {
    out.hr = parent->appendNewElement(k.name, kF, element);
    XmlRef<IXMLDOMElement> value;
    // Each step runs only if the one before succeeded, so out.hr ends up with the first failure.
    if (SUCCEEDED(out.hr)) out.hr = element->setAttribute(u"name", u"f:Width");
    if (SUCCEEDED(out.hr)) out.hr = element->appendNewElement(k.valueName, kF, value);
    if (SUCCEEDED(out.hr)) out.hr = value->setAttributeWithNamespace(k.typeName, k.typeUri, u"xsd:integer");
    if (SUCCEEDED(out.hr)) out.hr = value->put_text(k.text);
    // With the Value name 1Value, f:e has already been appended and named when the next step
    // fails, so it is taken out and its reference dropped. With the name 1e nothing was appended
    // and there is nothing to undo.
    if (FAILED(out.hr) && element) {
      EXPECT_EQ(S_OK, parent->removeChild(element.get()));
      element.reset();
    }
  }
  out.handedOut = element.get() != nullptr;
  out.xml = RepairXml(parent.get());
  out.names = NamesOf(parent.get());
  return out;
}

}  // namespace

// The cases vary where each of the two prefixes is bound: above, nowhere, to another URI, or again
// on the parent itself. The bad names fail at three different stages, on the element, its Value
// and the type attribute.
TEST(XmlDomNamespaceRepair, ANamedValueAppendedInOneCallIsWhatItsCallsMake) {
  struct Case {
    const char* what;
    NamedValueInput in;
    HRESULT hr;
  } kCases[] = {
      {"its name spaces in scope",
       {u"<f:r xmlns:f='urn:f' xmlns:i='urn:i'><f:p/></f:r>", u"//*[local-name()='p']", u"f:e", u"f:Value",
        u"i:type", kI, u"2159"},
       S_OK},
      {"its name spaces not in scope", {u"<r><p/></r>", u"//p", u"f:e", u"f:Value", u"i:type", kI, u"2159"}, S_OK},
      {"its prefix bound to another name space",
       {u"<f:r xmlns:f='urn:x'><f:p/></f:r>", u"//*[local-name()='p']", u"f:e", u"f:Value", u"i:type", kI, u"1"},
       S_OK},
      {"the type's prefix bound to another name space",
       {u"<f:r xmlns:f='urn:f' xmlns:i='urn:x'><f:p/></f:r>", u"//*[local-name()='p']", u"f:e", u"f:Value",
        u"i:type", kI, u"1"},
       S_OK},
      {"its prefix bound again on the parent",
       {u"<f:r xmlns:f='urn:f' xmlns:i='urn:i'><f:p xmlns:f='urn:x'/></f:r>", u"//*[local-name()='p']", u"f:e",
        u"f:Value", u"i:type", kI, u"1"},
       S_OK},
      {"its Value in another name space's prefix",
       {u"<f:r xmlns:f='urn:f' xmlns:g='urn:f' xmlns:i='urn:i'><f:p/></f:r>", u"//*[local-name()='p']", u"f:e",
        u"g:Value", u"i:type", kI, u"1"},
       S_OK},
      {"an empty text", {u"<r xmlns:f='urn:f'><p/></r>", u"//p", u"f:e", u"f:Value", u"i:type", kI, u""}, S_OK},
      {"under a detached element", {u"<r/>", u"detached", u"f:e", u"f:Value", u"i:type", kI, u"x"}, S_OK},
      {"a bad name", {u"<r><p/></r>", u"//p", u"1e", u"f:Value", u"i:type", kI, u"x"}, XML_E_BAD_NAME},
      {"a bad Value name", {u"<r><p/></r>", u"//p", u"f:e", u"1Value", u"i:type", kI, u"x"}, XML_E_BAD_NAME},
      {"a bad type name", {u"<r><p/></r>", u"//p", u"f:e", u"f:Value", u"i:1type", kI, u"x"}, XML_E_BAD_NAME},
      {"the document, without an element",
       {u"<?xml version='1.0'?><!--c--><r/>", u"", u"f:e", u"f:Value", u"i:type", kI, u"x"}, XML_E_HIERARCHY},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const AppendOutcome kCalls = AppendNamedValue(c.in, false);
    const AppendOutcome kDirect = AppendNamedValue(c.in, true);
    EXPECT_EQ(c.hr, kDirect.hr);
    EXPECT_EQ(kCalls.hr, kDirect.hr);
    // For the failing cases this also shows that the single call leaves no half-built element
    // behind, as the reference route has removed its own.
    EXPECT_EQ(Narrow(kCalls.xml), Narrow(kDirect.xml));
    EXPECT_TRUE(kCalls.names == kDirect.names);
    EXPECT_EQ(SUCCEEDED(c.hr), kDirect.handedOut);
  }
}
