#pragma once
// A node of a DOM document, and the look-up helpers every caller uses.
//
// Absence is an empty node (isValid false), never a null pointer: the first
// child of a childless node, the sibling after the last, a failed look-up.
// On an empty node only isValid, createEmptyNode and getReservedText are
// safe; every other operation fails (the implementation's invalid-pointer
// failure), so callers test isValid before using a node from a look-up.
//
// Names are matched one way throughout the helpers: the candidate must be an
// element; its name, trimmed of leading and trailing white space, must equal
// the given name exactly (case-sensitive). The given name is not trimmed.
#include <memory>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CXString;
class XmlDomNamedNodeMap;

class TOOLBASE_API XmlDomNode {
 public:
  XmlDomNode();
  virtual ~XmlDomNode();

  // Child nodes of every kind.
  virtual LONG getNumChildNodes() = 0;
  // Whether there is any child node (implementations answer without counting).
  virtual bool hasChildNodes();
  virtual CXString getNodeName() = 0;
  // The text of a text node, the value of an attribute; empty for kinds
  // without a value.
  virtual CXString getNodeValue() = 0;
  virtual void setNodeValue(const CXString& krcsValue) = 0;
  virtual std::unique_ptr<XmlDomNode> getFirstChild() = 0;
  virtual std::unique_ptr<XmlDomNode> getNextSibling() = 0;
  // Makes this object stand for its next sibling (empty after the last);
  // false, and nothing changed, where the implementation cannot.
  virtual bool moveToNextSibling();
  // Steps a node to its next sibling, in place where it can be.
  static void StepToNextSibling(std::unique_ptr<XmlDomNode>& rapoNode);
  // An empty map for kinds without attributes.
  virtual std::unique_ptr<XmlDomNamedNodeMap> getAttributes() = 0;
  // The attribute node of that name, as getAttributes()->getNamedItem gives
  // it (empty when there is none); implementations may skip the map.
  virtual std::unique_ptr<XmlDomNode> getNamedAttribute(const CXString& krcsName);
  virtual bool isElementNode() = 0;
  virtual bool isValid() = 0;
  // Always the empty text.
  virtual CXString getReservedText() = 0;
  virtual bool isTextNode() = 0;
  // Appends (moving a node attached elsewhere); the appended child.
  virtual std::unique_ptr<XmlDomNode> appendChild(XmlDomNode& roChild) = 0;
  // Detaches the child; the removed node, which can be attached elsewhere.
  virtual std::unique_ptr<XmlDomNode> removeChild(XmlDomNode& roChild) = 0;
  // A detached copy, with its subtree when deep (an element keeps its
  // attributes either way).
  virtual std::unique_ptr<XmlDomNode> cloneNode(bool fDeep) = 0;
  // A new empty node of the same implementation.
  virtual std::unique_ptr<XmlDomNode> createEmptyNode() = 0;

  // Moves every child of this node under the new parent (keeping their
  // order, after its own children) and makes the new parent this node's
  // last child.
  void insertNodeBetweenThisAndItsChildren(XmlDomNode& roNewParent);
  // The first direct child element of that name; empty when there is none.
  std::unique_ptr<XmlDomNode> FindNamedChildElementNode(const CXString& krcsName);
  // Depth first in document order, passing over `lSkip` matches; the
  // subtree of a matching element is never searched.
  std::unique_ptr<XmlDomNode> FindNamedChildElementNodeRecursive(const CXString& krcsName, LONG lSkip);
  // The value of the first text child; empty when there is none.
  CXString GetTextValue();
  // Sets the first text child; false (and no change) when there is none.
  bool SetTextValue(const CXString& krcsValue);
  // GetTextValue as a number: leading white space, a sign, digits; 0 when
  // there are no digits; saturated to the 32-bit range.
  LONG GetLongValue();
  bool SetLongValue(const LONG& krlValue);
  // True and the value when the attribute exists; otherwise false and the
  // output is left as it was.
  bool GetAttribute(const CXString& krcsName, CXString& rcsValue);
  // Direct child elements of that name; all of them for a null name.
  LONG GetNumberOfElementNodes(LPCWSTR pszName);
  // Matching elements at every depth below this node.
  LONG GetNumberOfElementNodesRecursive(LPCWSTR pszName);

  XmlDomNode(const XmlDomNode&) = delete;
  XmlDomNode& operator=(const XmlDomNode&) = delete;

 protected:
  // The first element below this one, in document order, whose name is
  // krcsName, found without visiting node by node; null when the
  // implementation has no such search (the helpers then walk).
  virtual std::unique_ptr<XmlDomNode> findFirstNamedDescendantElement(const CXString& krcsName);

 private:
  std::unique_ptr<XmlDomNode> FindNamedChildElementNodeRecursivePrivate(const CXString& krcsName, LONG& rlSkip);
};
