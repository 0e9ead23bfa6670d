#pragma once
// A list of nodes: live (the children of a node, always as they are now) or
// fixed (the result of a selection or a look-up by name).
#include <vector>

#include "IXMLDOMNode.h"

class PLATXML_API IXMLDOMNodeList : public XmlObject {
 public:
  explicit IXMLDOMNodeList(IXMLDOMNode* parent);                     // live children
  explicit IXMLDOMNodeList(std::vector<XmlRef<IXMLDOMNode>> nodes);  // fixed

  HRESULT get_length(LONG& length);
  // Out of range: S_FALSE and an empty reference.
  HRESULT get_item(LONG index, XmlRef<IXMLDOMNode>& node);
  // The walk of the platform's lists: S_FALSE after the last node.
  HRESULT nextNode(XmlRef<IXMLDOMNode>& node);
  HRESULT reset();

 protected:
  ~IXMLDOMNodeList() override;

 private:
  XmlRef<IXMLDOMNode> m_parent;
  std::vector<XmlRef<IXMLDOMNode>> m_nodes;
  LONG m_cursor = 0;
};
