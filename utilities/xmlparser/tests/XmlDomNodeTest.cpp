// The DOM interfaces and their look-up helpers over the platform DOM.
#include <gtest/gtest.h>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"

#include <functional>

#include "DebugMessageManager.h"
#include "XmlDomNamedNodeMap.h"
#include "XmlDomText.h"
#include "XmlParserTestSupport.h"
#include "_com_error.h"

using namespace xmlwraptest;

namespace {

// The example of the look-up rules: a holds b (holding b) and c (holding b).
const char kszNested[] = "<a><b id='1'><b id='2'/></b><c><b id='3'/></c></a>";

std::u16string IdOf(XmlDomNode& roNode) {
  CXString csId;
  return roNode.GetAttribute(u"id", csId) ? Str(csId) : u"<none>";
}

// Turns a thrown _com_error into its HRESULT so a failure can be compared as a value. S_OK means
// that nothing was thrown; an exception of another type passes through and fails the test.
HRESULT ComErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const _com_error& e) {
    return e.Error();
  }
  return S_OK;
}

// A node of another implementation, for the class checks.
class ForeignNode : public XmlDomNode {
 public:
  // Each override answers without touching a document, so a wrapper handed this object has nothing
  // of the platform DOM to work on. The class check must stop it before any real call.
  LONG getNumChildNodes() override { return 0; }
  CXString getNodeName() override { return CXString(); }
  CXString getNodeValue() override { return CXString(); }
  void setNodeValue(const CXString&) override {}
  // Navigation gives an invalid node, not null, as the wrapper's own nodes do, so a loop that
  // tests isValid ends here.
  std::unique_ptr<XmlDomNode> getFirstChild() override { return std::make_unique<ForeignNode>(); }
  std::unique_ptr<XmlDomNode> getNextSibling() override { return std::make_unique<ForeignNode>(); }
  std::unique_ptr<XmlDomNamedNodeMap> getAttributes() override { return nullptr; }
  bool isElementNode() override { return false; }
  bool isValid() override { return false; }
  CXString getReservedText() override { return CXString(); }
  bool isTextNode() override { return false; }
  std::unique_ptr<XmlDomNode> appendChild(XmlDomNode&) override { return nullptr; }
  std::unique_ptr<XmlDomNode> removeChild(XmlDomNode&) override { return nullptr; }
  std::unique_ptr<XmlDomNode> cloneNode(bool) override { return nullptr; }
  std::unique_ptr<XmlDomNode> createEmptyNode() override { return std::make_unique<ForeignNode>(); }
};

// Adds no behaviour; its different dynamic type is all that the class check needs.
class ForeignText : public XmlDomText {};

// Both the element and the node it hands out report themselves invalid, so neither can pass for
// part of a document.
class ForeignElement : public XmlDomElement {
 public:
  bool isValid() override { return false; }
  std::unique_ptr<XmlDomNode> getNode() override { return std::make_unique<ForeignNode>(); }
  void setAttribute(const CXString&, const CXString&) override {}
  void appendChild(XmlDomText&) override {}
  std::unique_ptr<XmlDomElement> appendChild(XmlDomElement&) override { return nullptr; }
};

size_t CountLinesContaining(const std::u16string& text) { return dbgtest::CountRecordedLines(text); }

}  // namespace

// Traced on kszNested: skip 0 finds b 1, and skip 1 goes on to b 3 because b 2 lies inside a match
// and is not visited. Skip 2 has nothing left and gives an empty node.
TEST(XmlDomNodeTest, RecursiveFindSkipsMatchesAndNeverSearchesInsideOne) {
  auto poParser = Parse(kszNested);
  auto poA = Root(*poParser);
  const struct {
    LONG lSkip;
    std::u16string id;
  } cases[] = {{0, u"1"}, {1, u"3"}, {2, u"<empty>"}, {5, u"<empty>"}};
  for (const auto& c : cases) {
    auto poFound = poA->FindNamedChildElementNodeRecursive(u"b", c.lSkip);
    ASSERT_NE(nullptr, poFound);
    // The isValid test must come first, since reading the id of an empty node throws.
    EXPECT_EQ(poFound->isValid() ? IdOf(*poFound) : u"<empty>", c.id) << c.lSkip;
  }
  // Counting does descend into matches: b 1, b 2 and b 3 make three, while the find above reaches
  // just two of them. The count is therefore no upper bound for lSkip.
  EXPECT_EQ(3, poA->GetNumberOfElementNodesRecursive(u"b"));
  // Looks at direct children alone, so b 1 counts and those nested in it or in c do not.
  EXPECT_EQ(1, poA->GetNumberOfElementNodes(u"b"));
  // The first match is the first in document order, however deep; "*" is a
  // name like any other, and a prefixed name is matched whole.
  auto poDeep = Parse("<a xmlns:p='urn:p'><c><d><b id='deep'/></d></c><b id='shallow'/><p:b id='pb'/></a>");
  const struct {
    const char16_t* name;
    // Searching for "a" from the root a finds nothing, because the start node is not a candidate
    // itself. The plain name "b" does not stop at p:b, and "b:p" shows that the two parts are not
    // matched separately.
    std::u16string id;
  } firsts[] = {{u"b", u"deep"}, {u"*", u"<empty>"}, {u"p:b", u"pb"}, {u"b:p", u"<empty>"}, {u"a", u"<empty>"}};
  for (size_t i = 0; i < std::size(firsts); ++i) {
    SCOPED_TRACE(i);
    const auto& c = firsts[i];
    auto poFound = Root(*poDeep)->FindNamedChildElementNodeRecursive(c.name, 0);
    ASSERT_NE(nullptr, poFound);
    EXPECT_EQ(poFound->isValid() ? IdOf(*poFound) : u"<empty>", c.id);
  }
  // A null name counts every element: b 1 and c as direct children, then b 1, b 2, c and b 3 in
  // the recursive form.
  EXPECT_EQ(2, poA->GetNumberOfElementNodes(nullptr));
  EXPECT_EQ(4, poA->GetNumberOfElementNodesRecursive(nullptr));

  auto poC = poA->FindNamedChildElementNode(u"c");
  ASSERT_TRUE(poC->isValid());
  EXPECT_EQ(u"c", Str(poC->getNodeName()));
  EXPECT_FALSE(poA->FindNamedChildElementNode(u"x")->isValid());
}

TEST(XmlDomNodeTest, SteppingInPlaceVisitsEverySiblingThenGivesAnEmptyNode) {
  auto poParser = Parse("<a>x<b/><!--c--><d/></a>");
  std::vector<std::u16string> names;
  std::unique_ptr<XmlDomNode> poChild = Root(*poParser)->getFirstChild();
  // The step replaces the node held by poChild, so the loop has no second pointer to keep. It ends
  // on an invalid node, not on null, and text and comments are visited like elements.
  for (; poChild->isValid(); XmlDomNode::StepToNextSibling(poChild)) names.push_back(Str(poChild->getNodeName()));
  EXPECT_EQ((std::vector<std::u16string>{u"#text", u"b", u"#comment", u"d"}), names);
  // Past the end, as getNextSibling on an empty node: the invalid-pointer failure.
  EXPECT_EQ(E_POINTER, ComErrorOf([&] { XmlDomNode::StepToNextSibling(poChild); }));
}

TEST(XmlDomNodeTest, NamesMatchExactlyAfterTrimmingOnlyTheCandidate) {
  auto poParser = Parse("<a><Item/><item>t</item></a>");
  auto poA = Root(*poParser);
  // Item and item differ in case alone, so a match that ignored case would find ITEM and count two
  // for the others. The searched name is used as given: a blank before or after it makes it miss.
  // An empty name matches nothing, unlike a null one.
  const struct {
    const char16_t* name;
    bool found;
  } cases[] = {{u"item", true}, {u"Item", true}, {u"ITEM", false}, {u" item", false},
               {u"item ", false}, {u"", false},   {u"ite", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.found, poA->FindNamedChildElementNode(c.name)->isValid()) << Cx(c.name).GetLength();
    // The direct and the recursive search must agree here, since both candidates are direct
    // children of a.
    EXPECT_EQ(c.found, poA->FindNamedChildElementNodeRecursive(c.name, 0)->isValid());
    EXPECT_EQ(c.found ? 1 : 0, poA->GetNumberOfElementNodes(c.name));
  }
  // Text nodes never match, even by name.
  EXPECT_EQ(0, poA->GetNumberOfElementNodesRecursive(u"#text"));
  // A childless node gives an empty node, never null.
  auto poItem = poA->FindNamedChildElementNode(u"Item");
  auto poNone = poItem->FindNamedChildElementNode(u"x");
  ASSERT_NE(nullptr, poNone);
  EXPECT_FALSE(poNone->isValid());
}

TEST(XmlDomNodeTest, TextAndNumberValues) {
  auto poParser = Parse("<r><a>12<e/>34</a><b/><c> -7xy</c><d>abc</d><f>99999999999</f><g>1</g></r>");
  auto poR = Root(*poParser);
  // Gives the text before e, not the joined "1234": the value comes from one text node, not from
  // the whole content.
  EXPECT_EQ(u"12", Str(poR->FindNamedChildElementNode(u"a")->GetTextValue()));
  EXPECT_EQ(u"", Str(poR->FindNamedChildElementNode(u"b")->GetTextValue()));
  // The number is read from the front: the blank is skipped, and reading stops at x, which leaves
  // -7.
  EXPECT_EQ(-7, poR->FindNamedChildElementNode(u"c")->GetLongValue());
  // Text without digits gives 0, so a caller cannot tell it from a real zero.
  EXPECT_EQ(0, poR->FindNamedChildElementNode(u"d")->GetLongValue());
  // A number too large for LONG is held at the maximum and does not wrap.
  EXPECT_EQ(2147483647, poR->FindNamedChildElementNode(u"f")->GetLongValue());

  auto poB = poR->FindNamedChildElementNode(u"b");
  // Setting text needs an existing text node. b has none, so the call returns false and the child
  // count stays 0; g below starts with "1" and can be changed.
  EXPECT_FALSE(poB->SetTextValue(u"new"));
  EXPECT_EQ(0, poB->getNumChildNodes());
  auto poG = poR->FindNamedChildElementNode(u"g");
  EXPECT_TRUE(poG->SetTextValue(u"2"));
  EXPECT_EQ(u"2", Str(poG->GetTextValue()));
  const LONG lMinus5 = -5;
  EXPECT_TRUE(poG->SetLongValue(lMinus5));
  EXPECT_EQ(u"-5", Str(poG->GetTextValue()));
  // Serialising the parser's document shows that the new value reached the shared tree and not
  // just the wrapper that was used.
  EXPECT_NE(std::string::npos, Convert(*poParser, false).find("<g>-5</g>"));
}

TEST(XmlDomNodeTest, AttributesAndTheirMap) {
  auto poParser = Parse("<r xmlns:p='urn:p' a='1' p:b='two'>t</r>");
  auto poR = Root(*poParser);
  CXString csValue(u"kept");
  // A missing attribute returns false and leaves the out string as it was, so a caller may preset
  // a default. The map's getItem behaves differently: it clears both strings on failure.
  EXPECT_FALSE(poR->GetAttribute(u"missing", csValue));
  EXPECT_EQ(u"kept", Str(csValue));
  EXPECT_TRUE(poR->GetAttribute(u"p:b", csValue));
  EXPECT_EQ(u"two", Str(csValue));

  auto poMap = poR->getAttributes();
  // The namespace declaration counts as an attribute, so the items are xmlns:p, a and p:b at 0, 1
  // and 2. The indexes -1 and 3 below are the first ones outside that range at each end.
  ASSERT_EQ(3, poMap->getLength());
  EXPECT_TRUE(poMap->hasItems());
  EXPECT_EQ(u"xmlns:p", Str(poMap->getItemName(0)));
  EXPECT_EQ(u"urn:p", Str(poMap->getItemValue(0)));
  EXPECT_EQ(u"1", Str(poMap->getNamedItemValue(u"a")));
  EXPECT_EQ(u"", Str(poMap->getItemName(-1)));
  EXPECT_EQ(u"", Str(poMap->getItemName(3)));
  // A name that is blank or empty gives an empty value and raises no failure.
  EXPECT_EQ(u"", Str(poMap->getNamedItemValue(u"   ")));
  EXPECT_EQ(u"", Str(poMap->getNamedItemValue(u"")));
  CXString csName(u"x");
  csValue = u"y";
  EXPECT_FALSE(poMap->getItem(7, csName, csValue));
  EXPECT_TRUE(csName.IsEmpty() && csValue.IsEmpty());
  EXPECT_TRUE(poMap->getItem(2, csName, csValue));
  EXPECT_EQ(u"p:b", Str(csName));
  EXPECT_EQ(u"two", Str(csValue));

  // A text node has an empty map: it answers, but getNamedItem fails.
  auto poText = poR->getFirstChild();
  ASSERT_TRUE(poText->isTextNode());
  auto poEmptyMap = poText->getAttributes();
  EXPECT_EQ(0, poEmptyMap->getLength());
  EXPECT_FALSE(poEmptyMap->hasItems());
  EXPECT_EQ(u"", Str(poEmptyMap->getItemValue(0)));
  // The empty map can be asked for its length or an item by index, but a look-up by name throws.
  EXPECT_EQ(E_POINTER, ComErrorOf([&] { poEmptyMap->getNamedItem(u"a"); }));
  // Asking a text node for an attribute throws as well and does not return false, so code that
  // walks mixed children must pick out the elements first.
  EXPECT_EQ(E_POINTER, ComErrorOf([&] { poText->GetAttribute(u"a", csValue); }));
}

TEST(XmlDomNodeTest, EmptyObjectsAnswerOnlyWhatIsSafe) {
  auto poParser = Parse("<r/>");
  auto poEmpty = Root(*poParser)->createEmptyNode();
  EXPECT_FALSE(poEmpty->isValid());
  EXPECT_EQ(u"", Str(poEmpty->getReservedText()));
  EXPECT_FALSE(poEmpty->createEmptyNode()->isValid());
  // Even isElementNode throws on an empty node, so isValid has to be the first question. The
  // lambdas hold poEmpty by reference and run while it is still alive.
  const std::function<void()> failing[] = {
      [&] { poEmpty->getNodeName(); },           [&] { poEmpty->getFirstChild(); },
      [&] { poEmpty->isElementNode(); },         [&] { poEmpty->getNumChildNodes(); },
      [&] { poEmpty->FindNamedChildElementNode(u"x"); }, [&] { CXString v; poEmpty->GetAttribute(u"a", v); },
      [&] { poEmpty->GetNumberOfElementNodes(nullptr); },
  };
  for (const auto& fn : failing) EXPECT_EQ(E_POINTER, ComErrorOf(fn));

  std::unique_ptr<XmlDomDocument> poDocument = poParser->getDocument();
  auto poNewElement = poDocument->createElement(u"n");
  // An empty text gives a document without a root, and the root is then an invalid element, not
  // null. The parser and document are temporaries that end with this statement, yet the element
  // can still be used.
  auto poNoRoot = Parse("")->getDocument()->getDocumentElement();
  EXPECT_FALSE(poNoRoot->isValid());
  EXPECT_FALSE(poNoRoot->getNode()->isValid());
  EXPECT_EQ(E_POINTER, ComErrorOf([&] { poNoRoot->setAttribute(u"a", u"b"); }));
  EXPECT_EQ(E_POINTER, ComErrorOf([&] { poNoRoot->appendChild(*poNewElement); }));
  // Element values are empty; a bad name is the platform's failure.
  EXPECT_EQ(u"", Str(Root(*poParser)->getNodeValue()));
  // An XML name may not begin with a digit. The check accepts any failing HRESULT, since the code
  // is the platform's and not the wrapper's E_POINTER.
  EXPECT_TRUE(FAILED(ComErrorOf([&] { poDocument->createElement(u"1bad"); })));
}

TEST(XmlDomNodeTest, BuildingAndMovingNodes) {
  auto poParser = Parse("<a><x/><y>t</y></a>");
  std::unique_ptr<XmlDomDocument> poDocument = poParser->getDocument();
  auto poA = Root(*poParser);
  // A created element belongs to the document but has no place in the tree until it is inserted.
  auto poW = poDocument->createElement(u"w");
  poW->setAttribute(u"k", u"v&<\"");
  auto poWNode = poW->getNode();
  // The children x and y move below w in their old order, and w becomes the one child of a.
  poA->insertNodeBetweenThisAndItsChildren(*poWNode);
  EXPECT_NE(std::string::npos, Convert(*poParser, false).find("<a><w k=\"v&amp;&lt;&quot;\"><x/><y>t</y></w></a>"));

  // Without children the new parent is simply appended.
  auto poX = poA->FindNamedChildElementNodeRecursive(u"x", 0);
  auto poV = poDocument->createElement(u"v")->getNode();
  poX->insertNodeBetweenThisAndItsChildren(*poV);
  EXPECT_EQ(1, poX->GetNumberOfElementNodes(u"v"));

  // Elements and text built through the element interface.
  auto poE = poDocument->createElement(u"e");
  auto poText = poDocument->createTextNode(u"hello");
  poE->appendChild(*poText);
  auto poRootElement = poDocument->getDocumentElement();
  // The result wraps the element at its new place; reading "hello" through it shows that text
  // added before the append came along.
  auto poAppended = poRootElement->appendChild(*poE);
  ASSERT_TRUE(poAppended->isValid());
  EXPECT_EQ(u"hello", Str(poAppended->getNode()->GetTextValue()));

  // Clones: deep keeps the subtree, shallow only the element and attributes.
  auto poWFound = poA->FindNamedChildElementNode(u"w");
  auto poShallow = poWFound->cloneNode(false);
  auto poDeep = poWFound->cloneNode(true);
  EXPECT_EQ(0, poShallow->getNumChildNodes());
  CXString csValue;
  EXPECT_TRUE(poShallow->GetAttribute(u"k", csValue));
  // Compares the dumps of w and its deep clone, which covers the moved x with its new child v and
  // y with its text.
  EXPECT_EQ(Dump(*poWFound), Dump(*poDeep));

  // Removing detaches; the node can be attached elsewhere.
  auto poY = poWFound->FindNamedChildElementNode(u"y");
  // The returned node keeps y usable after it has left w. Appending it to a then makes it a direct
  // child, where the non-recursive count finds it.
  auto poRemoved = poWFound->removeChild(*poY);
  EXPECT_EQ(0, poWFound->GetNumberOfElementNodes(u"y"));
  poA->appendChild(*poRemoved);
  EXPECT_EQ(1, poA->GetNumberOfElementNodes(u"y"));

  // Two document wrappers share one document.
  auto poSecond = poParser->getDocument();
  // The attribute is set through the second wrapper and read through poA, which came from the
  // parser earlier.
  poSecond->getDocumentElement()->setAttribute(u"seen", u"yes");
  EXPECT_TRUE(poA->GetAttribute(u"seen", csValue));
}

TEST(XmlDomNodeTest, ArgumentsOfAnotherClassAreReportedAndChangeNothing) {
  auto poParser = Parse("<a><b/></a>");
  auto poA = Root(*poParser);
  const std::u16string before = Dump(*poA);
  ForeignNode oForeign;
  ForeignText oForeignText;
  // Clears the lines recorded so far, because the exact counts below must come from this test's
  // calls alone.
  GetDebugMessageManager().ClearRecordedLines();

  auto poResult = poA->appendChild(oForeign);
  ASSERT_NE(nullptr, poResult);
  EXPECT_FALSE(poResult->isValid());
  EXPECT_FALSE(poA->removeChild(oForeign)->isValid());
  // appendChild and removeChild each record one line of both kinds, so there are two of each and
  // at least four that name the class.
  EXPECT_EQ(2u, CountLinesContaining(u"Parameter is not the expected derived class. It is '"));
  EXPECT_EQ(2u, CountLinesContaining(u"Returning default object. Wrong derived class passed in. It is '"));
  EXPECT_GE(CountLinesContaining(u"ForeignNode'"), 4u);

  auto poRootElement = poParser->getDocument()->getDocumentElement();
  ForeignElement oForeignElement;
  // The element form has a return value, so it gives an invalid element; the text form returns
  // nothing and can just record its line.
  auto poNoElement = poRootElement->appendChild(oForeignElement);
  ASSERT_NE(nullptr, poNoElement);
  EXPECT_FALSE(poNoElement->isValid());
  EXPECT_EQ(1u, CountLinesContaining(u"MicrosoftDomElement::appendChild(XmlDomElement): Returning default object."));
  poRootElement->appendChild(oForeignText);
  EXPECT_EQ(1u, CountLinesContaining(u"MicrosoftDomElement::appendChild(XmlDomText): Doing nothing."));
  // Compared after all four calls, so a change made by any one of them would show.
  EXPECT_EQ(before, Dump(*poA));
}
