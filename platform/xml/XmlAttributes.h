#pragma once
// Attributes as the platform shows them: ordinary attributes and the
// element's namespace declarations, both addressed by qualified name.
#include <libxml/tree.h>

#include <string>

#include "XmlDomTypes.h"
#include "XmlObject.h"

class IXMLDOMDocument;
class IXMLDOMNode;
class XmlDocState;

namespace platxml {

// "xmlns" (prefix empty, true) or "xmlns:p" (prefix p, true).
bool IsDeclName(const std::string& qname, std::string& prefix);
xmlNsPtr FindDecl(xmlNodePtr element, const std::string& qname);
xmlAttrPtr FindAttr(xmlNodePtr element, const std::string& qname);
int DeclCount(xmlNodePtr element);
int AttrCount(xmlNodePtr element);

HRESULT SetAttr(XmlDocState* state, xmlNodePtr element, const std::string& qname, const std::string& value);
// Removed item in `removed` (may be null); S_FALSE when there was none.
HRESULT RemoveAttr(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element, const std::string& qname,
                   XmlRef<IXMLDOMNode>* removed);
HRESULT SetAttrNode(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element, IXMLDOMNode* attribute,
                    XmlRef<IXMLDOMNode>* replaced);
// The item at an index of the platform's order (declarations first).
XmlRef<IXMLDOMNode> AttrItem(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element, LONG index);

}  // namespace platxml
