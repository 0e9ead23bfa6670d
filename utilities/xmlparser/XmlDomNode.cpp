/*
 * Builds the look-up, counting and value helpers on the virtual node operations that an
 * implementation supplies. The helpers walk the children from getFirstChild, step with
 * StepToNextSibling and stop at the first node that is not valid. Names go through MatchesName, so
 * finding and counting agree on what a match is. Look-ups that find nothing return an empty node,
 * and the typed value helpers go through the first text child.
 */
#include "XmlDomNode.h"

#include <algorithm>

#include "CXString.h"
#include "WideString.h"
#include "XmlDomNamedNodeMap.h"

namespace {

// The one name rule of the helpers: an element whose name, trimmed of white
// space at both ends, equals the given name unit for unit.
bool MatchesName(XmlDomNode& roNode, LPCWSTR pszName, size_t cchName) {
  // The kind is tested first, so a text node or comment costs no name look-up.
  if (!roNode.isElementNode()) return false;
  const CXString csNodeName = roNode.getNodeName();
  LPCWSTR p = csNodeName.GetLpcwstr();
  int iFirst = 0;
  int iEnd = csNodeName.GetLength();
  while (iFirst < iEnd && plat::iswspace(p[iFirst])) ++iFirst;
  while (iEnd > iFirst && plat::iswspace(p[iEnd - 1])) --iEnd;
  // Lengths are compared before units, so std::equal never reads past the given name. A node name
  // of " job " trims to 3 units and matches "job", but not "jobs".
  return static_cast<size_t>(iEnd - iFirst) == cchName && std::equal(p + iFirst, p + iEnd, pszName);
}

bool MatchesName(XmlDomNode& roNode, const CXString& krcsName) {
  return MatchesName(roNode, krcsName.GetLpcwstr(), static_cast<size_t>(krcsName.GetLength()));
}

}  // namespace

XmlDomNode::XmlDomNode() = default;

XmlDomNode::~XmlDomNode() = default;

bool XmlDomNode::hasChildNodes() { return getNumChildNodes() != 0; }

bool XmlDomNode::moveToNextSibling() { return false; }

void XmlDomNode::StepToNextSibling(std::unique_ptr<XmlDomNode>& rapoNode) {
  // The next sibling is fetched from the old object before the assignment destroys that object.
  if (!rapoNode->moveToNextSibling()) rapoNode = rapoNode->getNextSibling();
}

void XmlDomNode::insertNodeBetweenThisAndItsChildren(XmlDomNode& roNewParent) {
  // The first child is asked for again each round because removing it makes its successor the
  // first. Children a, b, c thus arrive under the new parent as a, b, c.
  for (std::unique_ptr<XmlDomNode> poChild = getFirstChild(); poChild->isValid(); poChild = getFirstChild()) {
    std::unique_ptr<XmlDomNode> poRemoved = removeChild(*poChild);
    roNewParent.appendChild(*poRemoved);
  }
  // Attached after the loop has emptied this node; attached earlier, the new parent would itself
  // be met as a child.
  appendChild(roNewParent);
}

std::unique_ptr<XmlDomNode> XmlDomNode::FindNamedChildElementNode(const CXString& krcsName) {
  for (std::unique_ptr<XmlDomNode> poChild = getFirstChild(); poChild->isValid();
       StepToNextSibling(poChild)) {
    if (MatchesName(*poChild, krcsName)) return poChild;
  }
  return createEmptyNode();
}

std::unique_ptr<XmlDomNode> XmlDomNode::findFirstNamedDescendantElement(const CXString&) { return nullptr; }

std::unique_ptr<XmlDomNode> XmlDomNode::FindNamedChildElementNodeRecursive(const CXString& krcsName, LONG lSkip) {
  // The first match is the first in document order, nested or not.
  if (lSkip == 0) {
    // A null result means no match or no such search, and the walk below settles which.
    if (std::unique_ptr<XmlDomNode> poFound = findFirstNamedDescendantElement(krcsName)) return poFound;
  }
  LONG lCounter = lSkip;
  return FindNamedChildElementNodeRecursivePrivate(krcsName, lCounter);
}

// The skip count is passed by reference, so matches passed over in one subtree count for the later
// ones. With a skip of 1 and the name b, the children <b><b/></b><c><b/></c> give the b inside c.
std::unique_ptr<XmlDomNode> XmlDomNode::FindNamedChildElementNodeRecursivePrivate(const CXString& krcsName,
                                                                                  LONG& rlSkip) {
  for (std::unique_ptr<XmlDomNode> poChild = getFirstChild(); poChild->isValid();
       StepToNextSibling(poChild)) {
    if (!poChild->isElementNode()) continue;
    if (MatchesName(*poChild, krcsName)) {
      if (rlSkip == 0) return poChild;
      --rlSkip;  // a match's own subtree is not searched
    } else if (poChild->hasChildNodes()) {
      std::unique_ptr<XmlDomNode> poFound = poChild->FindNamedChildElementNodeRecursivePrivate(krcsName, rlSkip);
      // Validity comes first, since a failed search returns an empty node, on which isElementNode
      // would fail.
      if (poFound->isValid() && poFound->isElementNode()) return poFound;
    }
  }
  return createEmptyNode();
}

CXString XmlDomNode::GetTextValue() {
  for (std::unique_ptr<XmlDomNode> poChild = getFirstChild(); poChild->isValid();
       StepToNextSibling(poChild)) {
    // For a<b>bold</b>c this gives "a"; later text children are not joined on.
    if (poChild->isTextNode()) return poChild->getNodeValue();
  }
  return CXString();
}

bool XmlDomNode::SetTextValue(const CXString& krcsValue) {
  for (std::unique_ptr<XmlDomNode> poChild = getFirstChild(); poChild->isValid();
       StepToNextSibling(poChild)) {
    if (poChild->isTextNode()) {
      poChild->setNodeValue(krcsValue);
      return true;
    }
  }
  return false;
}

LONG XmlDomNode::GetLongValue() {
  const CXString csText = GetTextValue();
  return plat::_wtol(csText.GetLpcwstr());
}

bool XmlDomNode::SetLongValue(const LONG& krlValue) {
  CXString csText;
  csText.Format(u"%ld", krlValue);
  // Creates no text child, so on an element such as <count/> it returns false.
  return SetTextValue(csText);
}

std::unique_ptr<XmlDomNode> XmlDomNode::getNamedAttribute(const CXString& krcsName) {
  return getAttributes()->getNamedItem(krcsName);
}

bool XmlDomNode::GetAttribute(const CXString& krcsName, CXString& rcsValue) {
  std::unique_ptr<XmlDomNode> poAttribute = getNamedAttribute(krcsName);
  // An empty node would fail on getNodeValue, hence the test before reading.
  if (!poAttribute->isValid()) return false;
  rcsValue = poAttribute->getNodeValue();
  return true;
}

LONG XmlDomNode::GetNumberOfElementNodes(LPCWSTR pszName) {
  const size_t cchName = pszName != nullptr ? plat::u16len(pszName) : 0;
  LONG lCount = 0;
  for (std::unique_ptr<XmlDomNode> poChild = getFirstChild(); poChild->isValid();
       StepToNextSibling(poChild)) {
    // A null name counts every child element, and its length of 0 is then never used.
    if (pszName == nullptr ? poChild->isElementNode() : MatchesName(*poChild, pszName, cchName)) ++lCount;
  }
  return lCount;
}

LONG XmlDomNode::GetNumberOfElementNodesRecursive(LPCWSTR pszName) {
  const size_t cchName = pszName != nullptr ? plat::u16len(pszName) : 0;
  LONG lCount = 0;
  for (std::unique_ptr<XmlDomNode> poChild = getFirstChild(); poChild->isValid();
       StepToNextSibling(poChild)) {
    if (!poChild->isElementNode()) continue;
    if (pszName == nullptr || MatchesName(*poChild, pszName, cchName)) ++lCount;
    // Descends into matching elements too, unlike the recursive look-up: <b><b/></b> below this
    // node counts 2 for b.
    if (poChild->hasChildNodes()) lCount += poChild->GetNumberOfElementNodesRecursive(pszName);
  }
  return lCount;
}
