#include "XmlXPath.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "IXMLDOMDocument.h"
#include "XmlDocState.h"
#include "XmlParseSupport.h"
#include "XmlText.h"
#include "XmlTreeOps.h"

namespace platxml {

namespace {

void OnXPathError(void* userData, xmlErrorPtr e) { static_cast<ErrorSink*>(userData)->Take(e); }

}  // namespace

HRESULT SelectNodes(IXMLDOMNode* context, const std::u16string& query, bool firstOnly,
                    std::vector<XmlRef<IXMLDOMNode>>& nodes) {
  nodes.clear();
  if (query.empty()) return E_INVALIDARG;
  XmlDocState* state = context->State();
  xmlNodePtr node = context->RawNode();
  if (state == nullptr || node == nullptr) return E_POINTER;
  IXMLDOMDocument* owner = context->Owner() ? context->Owner() : dynamic_cast<IXMLDOMDocument*>(context);
  ErrorSink sink;
  ErrorSinkScope scope(sink);
  xmlXPathContextPtr ctx = xmlXPathNewContext(state->Doc());
  if (ctx == nullptr) return E_OUTOFMEMORY;
  ctx->node = node;
  ctx->error = OnXPathError;
  ctx->userData = &sink;
  if (owner != nullptr) {
    for (const auto& [prefix, uri] : owner->SelectionNamespaceList())
      xmlXPathRegisterNs(ctx, BAD_CAST prefix.c_str(), BAD_CAST uri.c_str());
  }
  const std::string expr = Utf16ToUtf8(query);
  xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST expr.c_str(), ctx);
  HRESULT hr = S_OK;
  if (result == nullptr || sink.has || result->type != XPATH_NODESET) {
    hr = XML_E_XPATH;
  } else if (result->nodesetval != nullptr) {
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      xmlNodePtr n = result->nodesetval->nodeTab[i];
      if (n == nullptr || n->type == XML_NAMESPACE_DECL) continue;
      // Nothing inside attribute values, entity declarations or the DTD is
      // handed out as a node.
      bool hidden = false;
      for (xmlNodePtr up = n->parent; up != nullptr && !hidden; up = up->parent)
        hidden = up->type == XML_ATTRIBUTE_NODE || up->type == XML_DTD_NODE || up->type == XML_ENTITY_DECL;
      if (hidden) continue;
      if (n->type != XML_ATTRIBUTE_NODE && n->type != XML_DOCUMENT_NODE && !IsVisibleChild(n)) continue;
      nodes.push_back(WrapNode(owner, state, n));
      if (firstOnly) break;
    }
  }
  if (result) xmlXPathFreeObject(result);
  xmlXPathFreeContext(ctx);
  return hr;
}

}  // namespace platxml
