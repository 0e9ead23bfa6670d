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
// SetAttrNode's work after its checks, on a detached attribute of the
// document's keeping.
HRESULT LinkAttrNode(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element, xmlAttrPtr attribute,
                     XmlRef<IXMLDOMNode>* replaced);
// A detached attribute as createNode makes it (without text, not yet in the
// document's keeping) from the parts of a valid qualified name (`local` is
// the name itself when it has no prefix) and a UTF-8 URI; null when out of
// memory.
xmlAttrPtr NewDetachedAttr(XmlDocState* state, const std::string& qname, const std::string& prefix,
                           const char* local, const std::string& uri);
// The item at an index of the platform's order (declarations first).
XmlRef<IXMLDOMNode> AttrItem(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr element, LONG index);

}  // namespace platxml
