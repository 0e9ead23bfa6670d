#include "XmlXPath.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <new>

#include "IXMLDOMDocument.h"
#include "XmlDocState.h"
#include "XmlParseSupport.h"
#include "XmlText.h"
#include "XmlTreeOps.h"

namespace platxml {

namespace {

void OnXPathError(void* userData, xmlErrorPtr e) { static_cast<ErrorSink*>(userData)->Take(e); }

}  // namespace

// Making an XPath context registers every XPath function, and compiling an
// expression costs more than running it on a small tree: a document keeps
// one context and its last expressions. A selection takes the session for
// its run; one running at the same time on another thread makes its own.
struct XPathSession {
  xmlXPathContextPtr ctx = nullptr;
  std::vector<std::pair<std::string, std::string>> bound;
  struct Compiled {
    std::string expr;
    xmlXPathCompExprPtr comp = nullptr;
  };
  Compiled compiled[8];
  unsigned next = 0;

  ~XPathSession() {
    for (Compiled& c : compiled)
      if (c.comp) xmlXPathFreeCompExpr(c.comp);
    if (ctx) xmlXPathFreeContext(ctx);
  }
  // The compiled form of `expr`, null when it does not compile (the
  // errors go to the context's handler).
  xmlXPathCompExprPtr Compile(const std::string& expr) {
    for (Compiled& c : compiled)
      if (c.comp != nullptr && c.expr == expr) return c.comp;
    xmlXPathCompExprPtr comp = xmlXPathCtxtCompile(ctx, BAD_CAST expr.c_str());
    if (comp == nullptr) return nullptr;
    Compiled& slot = compiled[next++ % (sizeof(compiled) / sizeof(compiled[0]))];
    if (slot.comp) xmlXPathFreeCompExpr(slot.comp);
    slot.comp = nullptr;
    try {
      slot.expr = expr;
    } catch (...) {
      xmlXPathFreeCompExpr(comp);
      throw;
    }
    slot.comp = comp;
    return comp;
  }
};

void FreeXPathSession(XPathSession* session) { delete session; }

namespace {

// Gives the session back to the document (or frees it when the document
// has one again) whatever way the run ends.
class SessionLease {
 public:
  SessionLease(XmlDocState* state, XPathSession* session) : m_state(state), m_session(session) {}
  ~SessionLease() { m_state->GiveBackXPath(m_session); }
  SessionLease(const SessionLease&) = delete;
  SessionLease& operator=(const SessionLease&) = delete;

 private:
  XmlDocState* m_state;
  XPathSession* m_session;
};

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
  XPathSession* session = state->TakeXPath();
  if (session == nullptr) {
    session = new (std::nothrow) XPathSession;
    if (session == nullptr) return E_OUTOFMEMORY;
    session->ctx = xmlXPathNewContext(state->Doc());
    if (session->ctx == nullptr) {
      delete session;
      return E_OUTOFMEMORY;
    }
  }
  SessionLease lease(state, session);
  xmlXPathContextPtr ctx = session->ctx;
  // A run starts as on a new context, with this document's bindings.
  static const std::vector<std::pair<std::string, std::string>> kNone;
  const auto& wanted = owner != nullptr ? owner->SelectionNamespaceList() : kNone;
  if (session->bound != wanted) {
    xmlXPathRegisteredNsCleanup(ctx);
    session->bound.clear();
    for (const auto& [prefix, uri] : wanted)
      xmlXPathRegisterNs(ctx, BAD_CAST prefix.c_str(), BAD_CAST uri.c_str());
    session->bound = wanted;
  }
  ctx->node = node;
  ctx->contextSize = -1;
  ctx->proximityPosition = -1;
  ctx->depth = 0;
  xmlResetError(&ctx->lastError);
  ctx->error = OnXPathError;
  ctx->userData = &sink;
  const std::string expr = Utf16ToUtf8(query);
  xmlXPathCompExprPtr comp = session->Compile(expr);
  xmlXPathObjectPtr result = comp != nullptr ? xmlXPathCompiledEval(comp, ctx) : nullptr;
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
  ctx->error = nullptr;
  ctx->userData = nullptr;
  return hr;
}

}  // namespace platxml
