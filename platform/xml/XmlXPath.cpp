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

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
void SkipBlanks(const std::string& s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
}

// An NCName, or a QName when `qualified`; false (i unchanged) when none.
bool TakeName(const std::string& s, size_t& i, bool qualified) {
  size_t j = i;
  if (j >= s.size() || !IsNameStart(s[j])) return false;
  while (j < s.size() && IsNameChar(s[j])) ++j;
  if (qualified && j + 1 < s.size() && s[j] == ':' && IsNameStart(s[j + 1])) {
    ++j;
    while (j < s.size() && IsNameChar(s[j])) ++j;
  }
  i = j;
  return true;
}

// One predicate of the form [@name = "literal"] (or 'literal'): a string
// comparison, never a position.
bool TakeAttributeEqualsPredicate(const std::string& s, size_t& i) {
  size_t j = i;
  if (j >= s.size() || s[j] != '[') return false;
  ++j;
  SkipBlanks(s, j);
  if (j >= s.size() || s[j] != '@') return false;
  ++j;
  if (!TakeName(s, j, true)) return false;
  SkipBlanks(s, j);
  if (j >= s.size() || s[j] != '=') return false;
  ++j;
  SkipBlanks(s, j);
  if (j >= s.size() || (s[j] != '"' && s[j] != '\'')) return false;
  const size_t close = s.find(s[j], j + 1);
  if (close == std::string::npos) return false;
  j = close + 1;
  SkipBlanks(s, j);
  if (j >= s.size() || s[j] != ']') return false;
  i = j + 1;
  return true;
}

// libxml2 runs "//name[predicate]" as descendant-or-self::node() followed
// by a child step from every node of the tree, and merges the sets; it
// shortens "//" to one descendant step only for a step without predicates.
// A step whose predicates are all string comparisons of an attribute selects
// the same nodes, in the same order, as a descendant step, so such steps are
// written as one: "//psf:Feature[@name = "x"]" becomes
// "/descendant::psf:Feature[@name = "x"]". Anything else stays as written.
std::string WithDescendantSteps(const std::string& expr) {
  std::string out;
  size_t i = 0;
  size_t copied = 0;
  while (i < expr.size()) {
    const char c = expr[i];
    if (c == '"' || c == '\'') {
      const size_t close = expr.find(c, i + 1);
      if (close == std::string::npos) return expr;
      i = close + 1;
      continue;
    }
    if (c != '/' || i + 1 >= expr.size() || expr[i + 1] != '/') {
      ++i;
      continue;
    }
    size_t j = i + 2;
    const size_t nameStart = j;
    bool named = false;
    if (j < expr.size() && expr[j] == '*') {
      ++j;
      named = true;
    } else {
      named = TakeName(expr, j, false);
      // prefix:* or prefix:local; never an axis ("::") or a node test "(".
      if (named && j < expr.size() && expr[j] == ':') {
        if (j + 1 < expr.size() && expr[j + 1] == '*') {
          j += 2;
        } else if (!TakeName(expr, ++j, false)) {
          named = false;
        }
      }
    }
    size_t k = j;
    SkipBlanks(expr, k);
    bool rewrite = named && k < expr.size() && expr[k] == '[';
    if (rewrite) {
      size_t p = k;
      int cPredicates = 0;
      while (p < expr.size() && expr[p] == '[') {
        if (!TakeAttributeEqualsPredicate(expr, p)) {
          rewrite = false;
          break;
        }
        ++cPredicates;
        SkipBlanks(expr, p);
      }
      rewrite = rewrite && cPredicates > 0;
      if (rewrite) {
        out.append(expr, copied, i - copied);
        out += "/descendant::";
        out.append(expr, nameStart, p - nameStart);
        copied = p;
        i = p;
        continue;
      }
    }
    i += 2;
  }
  if (copied == 0) return expr;
  out.append(expr, copied, std::string::npos);
  return out;
}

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
    xmlXPathCompExprPtr comp = xmlXPathCtxtCompile(ctx, BAD_CAST WithDescendantSteps(expr).c_str());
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
