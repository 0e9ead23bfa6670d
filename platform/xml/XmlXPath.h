#pragma once
// XPath selection for the DOM objects: the expression is evaluated with the
// node as context and the document's selection name spaces bound.
#include <string>
#include <vector>

#include "XmlDomTypes.h"
#include "XmlObject.h"

class IXMLDOMNode;

namespace platxml {

// Nodes in document order (at most one with `firstOnly`). An expression
// that is malformed, uses an unbound prefix or gives no node set fails with
// XML_E_XPATH; an empty expression with E_INVALIDARG.
HRESULT SelectNodes(IXMLDOMNode* context, const std::u16string& query, bool firstOnly,
                    std::vector<XmlRef<IXMLDOMNode>>& nodes);

// What a document's selections keep between runs (the XPath context with
// the selection name spaces bound, the expressions last compiled); freed
// with the document.
struct XPathSession;
void FreeXPathSession(XPathSession* session);

}  // namespace platxml
