// Wraps a platform DOM node, forwards each operation to it and turns failed results into
// _com_error. Navigation, cloning and child changes wrap the reference the platform returns in a
// new MicrosoftDomNode, even when that reference is empty, so callers test isValid() and not the
// pointer to learn whether there is a node. Most calls pass through Node(), which raises E_POINTER
// for an empty object. Only moveToNextSibling replaces the reference held by an existing object.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::xmlparse
#include "MicrosoftDomNode.h"

#include <utility>

#include <optional>
#include <typeinfo>

#include "IXMLDOMAttribute.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNamedNodeMap.h"
#include "IXMLDOMNode.h"
#include "IXMLDOMNodeList.h"
#include "MicrosoftDomNamedNodeMap.h"
#include "MicrosoftDomValue.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "_com_error.h"
#include "ThreadOwned.h"

MicrosoftDomNode::MicrosoftDomNode() = default;

MicrosoftDomNode::MicrosoftDomNode(const XmlRef<IXMLDOMNode>& kroNode) : m_pNode(kroNode) {}

MicrosoftDomNode::MicrosoftDomNode(XmlRef<IXMLDOMNode>&& roNode) : m_pNode(std::move(roNode)) {}

MicrosoftDomNode::~MicrosoftDomNode() = default;

// The pointer is borrowed from m_pNode and must not be kept beyond a change of that reference,
// such as moveToNextSibling makes.
IXMLDOMNode* MicrosoftDomNode::Node() const {
  if (!m_pNode) throw _com_error(E_POINTER);
  return m_pNode.get();
}

LONG MicrosoftDomNode::getNumChildNodes() {
  XmlRef<IXMLDOMNodeList> pChildren;
  ThrowComErrorIfFailed(Node()->get_childNodes(pChildren));
  // A missing child list counts as no children.
  if (!pChildren) return 0;
  LONG lLength = 0;
  ThrowComErrorIfFailed(pChildren->get_length(lLength));
  return lLength;
}

bool MicrosoftDomNode::hasChildNodes() {
  VARIANT_BOOL fHas = VARIANT_FALSE;
  ThrowComErrorIfFailed(Node()->hasChildNodes(fHas));
  // VARIANT_TRUE is -1, not 1, so the test is made against VARIANT_FALSE.
  return fHas != VARIANT_FALSE;
}

// Null and an empty node mean different things here. Null says that no platform search was made,
// because the object is empty, is not an element or was asked for "*". An empty node says that the
// search ran and found nothing.
std::unique_ptr<XmlDomNode> MicrosoftDomNode::findFirstNamedDescendantElement(const CXString& krcsName) {
  XmlRef<IXMLDOMElement> pElement;
  // "*" names every element there.
  if (!m_pNode || m_pNode->QueryInterface(pElement) != S_OK || krcsName.Compare(u"*") == 0) return nullptr;
  XmlRef<IXMLDOMNodeList> pMatches;
  ThrowComErrorIfFailed(pElement->getElementsByTagName(MicrosoftDomValue::View(krcsName), pMatches));
  XmlRef<IXMLDOMNode> pFirst;
  // Without a list pFirst stays empty, which gives the same result as a list without matches.
  if (pMatches) ThrowComErrorIfFailed(pMatches->get_item(0, pFirst));
  return std::make_unique<MicrosoftDomNode>(std::move(pFirst));
}

// Names and values pass through one string per thread, which keeps its room:
// the CXString made from it is the only copy.
CXString MicrosoftDomNode::getNodeName() {
  thread_local plat::ThreadOwned<std::u16string> t_sName;
  ThrowComErrorIfFailed(Node()->get_nodeName(*t_sName));
  return MicrosoftDomValue::FromPlatform(*t_sName);
}

CXString MicrosoftDomNode::getNodeValue() {
  thread_local plat::ThreadOwned<std::optional<std::u16string>> t_oValue;
  ThrowComErrorIfFailed(Node()->get_nodeValue(*t_oValue));
  // A node without a value and a node with an empty value both give an empty string. The text also
  // ends at its first NUL, by way of FromPlatform.
  return *t_oValue ? MicrosoftDomValue::FromPlatform(**t_oValue) : CXString();
}

void MicrosoftDomNode::setNodeValue(const CXString& krcsValue) {
  IXMLDOMNode* pNode = Node();
  // The view borrows the text of krcsValue, which has to stay unchanged until the call returns.
  ThrowComErrorIfFailed(pNode->put_nodeValue(MicrosoftDomValue::View(krcsValue)));
}

std::unique_ptr<XmlDomNode> MicrosoftDomNode::getFirstChild() {
  XmlRef<IXMLDOMNode> pChild;
  ThrowComErrorIfFailed(Node()->get_firstChild(pChild));
  return std::make_unique<MicrosoftDomNode>(std::move(pChild));
}

std::unique_ptr<XmlDomNode> MicrosoftDomNode::getNextSibling() {
  XmlRef<IXMLDOMNode> pSibling;
  ThrowComErrorIfFailed(Node()->get_nextSibling(pSibling));
  return std::make_unique<MicrosoftDomNode>(std::move(pSibling));
}

// Steps this object itself forward, with no new wrapper. The result is true even after the last
// sibling, where the object becomes empty, so a loop has to end on isValid(). One more call on the
// empty object raises E_POINTER.
bool MicrosoftDomNode::moveToNextSibling() {
  XmlRef<IXMLDOMNode> pSibling;
  ThrowComErrorIfFailed(Node()->get_nextSibling(pSibling));
  // Assigned only after the platform call has succeeded, so a failure leaves the object on its
  // current node.
  m_pNode = std::move(pSibling);
  return true;
}

std::unique_ptr<XmlDomNamedNodeMap> MicrosoftDomNode::getAttributes() {
  XmlRef<IXMLDOMNamedNodeMap> pAttributes;
  ThrowComErrorIfFailed(Node()->get_attributes(pAttributes));
  return std::make_unique<MicrosoftDomNamedNodeMap>(std::move(pAttributes));
}

std::unique_ptr<XmlDomNode> MicrosoftDomNode::getNamedAttribute(const CXString& krcsName) {
  // This object's reference keeps the element alive for the call.
  IXMLDOMElement* pElement = dynamic_cast<IXMLDOMElement*>(m_pNode.get());
  // The cast also gives null for an empty object, so both that case and a node that is no element
  // go to the base class.
  if (pElement == nullptr) return XmlDomNode::getNamedAttribute(krcsName);
  XmlRef<IXMLDOMAttribute> pAttribute;
  ThrowComErrorIfFailed(pElement->getAttributeNode(MicrosoftDomValue::View(krcsName), pAttribute));
  // Detach and Attach pass the one counted reference from the attribute type to the node type
  // without touching the count. A missing attribute becomes an empty node.
  return std::make_unique<MicrosoftDomNode>(XmlRef<IXMLDOMNode>::Attach(pAttribute.Detach()));
}

bool MicrosoftDomNode::isElementNode() {
  DOMNodeType eType = NODE_INVALID;
  ThrowComErrorIfFailed(Node()->get_nodeType(eType));
  return eType == NODE_ELEMENT;
}

bool MicrosoftDomNode::isValid() { return static_cast<bool>(m_pNode); }

CXString MicrosoftDomNode::getReservedText() { return CXString(); }

bool MicrosoftDomNode::isTextNode() {
  DOMNodeType eType = NODE_INVALID;
  ThrowComErrorIfFailed(Node()->get_nodeType(eType));
  // The match is exact: a CDATA section has its own node type and gives false.
  return eType == NODE_TEXT;
}

// The class check of appendChild and removeChild: the argument must be of
// this object's own class. Written out in each method so that the failed
// check names it.
#define MICROSOFTDOMNODE_CHECK_ARGUMENT_CLASS_(roArgument)                                                     \
  do {                                                                                                        \
    const bool fCorrectDerivedClass = typeid(roArgument) == typeid(*this);                                    \
    if (!fCorrectDerivedClass) {                                                                              \
      const std::string sClass = MicrosoftDomValue::ClassName(typeid(roArgument));                            \
      X_ASSERT(fCorrectDerivedClass, u"Parameter is not the expected derived class. It is '%S'.", sClass.c_str()); \
      X_DEBUG_MSG(DebugMessageCategories(),                                                                   \
                  u"Returning default object. Wrong derived class passed in. It is '%S'.", sClass.c_str());   \
      return std::make_unique<MicrosoftDomNode>();                                                            \
    }                                                                                                         \
  } while (0)

std::unique_ptr<XmlDomNode> MicrosoftDomNode::appendChild(XmlDomNode& roChild) {
  // Has to come before the static_cast below, which checks nothing itself. The types must be
  // identical, so even a class derived from this object's class is refused.
  MICROSOFTDOMNODE_CHECK_ARGUMENT_CLASS_(roChild);
  IXMLDOMNode* pNode = Node();
  XmlRef<IXMLDOMNode> pAppended;
  // roChild keeps its own reference, and the returned object holds a separate one to the node the
  // platform reports.
  ThrowComErrorIfFailed(pNode->appendChild(static_cast<MicrosoftDomNode&>(roChild).m_pNode.get(), &pAppended));
  return std::make_unique<MicrosoftDomNode>(std::move(pAppended));
}

std::unique_ptr<XmlDomNode> MicrosoftDomNode::removeChild(XmlDomNode& roChild) {
  MICROSOFTDOMNODE_CHECK_ARGUMENT_CLASS_(roChild);
  IXMLDOMNode* pNode = Node();
  XmlRef<IXMLDOMNode> pRemoved;
  ThrowComErrorIfFailed(pNode->removeChild(static_cast<MicrosoftDomNode&>(roChild).m_pNode.get(), &pRemoved));
  // The removed node stays alive through this reference and the one still held by roChild.
  return std::make_unique<MicrosoftDomNode>(std::move(pRemoved));
}

std::unique_ptr<XmlDomNode> MicrosoftDomNode::cloneNode(bool fDeep) {
  XmlRef<IXMLDOMNode> pClone;
  // The flag is translated because a VARIANT_BOOL holds -1 for true, where a converted bool would
  // give 1.
  ThrowComErrorIfFailed(Node()->cloneNode(fDeep ? VARIANT_TRUE : VARIANT_FALSE, pClone));
  return std::make_unique<MicrosoftDomNode>(std::move(pClone));
}

std::unique_ptr<XmlDomNode> MicrosoftDomNode::createEmptyNode() { return std::make_unique<MicrosoftDomNode>(); }

#undef ORDAN_FILE_CATEGORIES
