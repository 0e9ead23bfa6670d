#pragma once
// The attributes of one element. An empty map (the attributes of a node
// that has none, such as a text node) answers 0, the empty text or false to
// every query but getNamedItem, which fails on it.
#include <memory>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CXString;
class XmlDomNode;

class TOOLBASE_API XmlDomNamedNodeMap {
 public:
  XmlDomNamedNodeMap();
  virtual ~XmlDomNamedNodeMap();

  // The attribute node of that name; empty when there is none.
  virtual std::unique_ptr<XmlDomNode> getNamedItem(const CXString& krcsName) = 0;
  virtual LONG getLength() = 0;
  // The name at a zero-based index; the empty text when there is none (the
  // index is compared unsigned, so a negative one gives the empty text).
  virtual CXString getItemName(LONG lIndex) = 0;
  // The value of the named attribute; the empty text when there is none or
  // when the name holds nothing but spaces.
  virtual CXString getNamedItemValue(const CXString& krcsName) = 0;
  virtual CXString getItemValue(LONG lIndex) = 0;
  // Name and value at the index; true when the name holds a character
  // other than a space.
  virtual bool getItem(LONG lIndex, CXString& rcsName, CXString& rcsValue) = 0;
  virtual bool hasItems() = 0;

  XmlDomNamedNodeMap(const XmlDomNamedNodeMap&) = delete;
  XmlDomNamedNodeMap& operator=(const XmlDomNamedNodeMap&) = delete;
};
