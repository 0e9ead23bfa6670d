#include "XmlXPath.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "IXMLDOMDocument.h"
#include "ThreadOwned.h"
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

// One predicate of the form [@name]: the attribute is there.
bool TakeAttributeExistsPredicate(const std::string& s, size_t& i) {
  size_t j = i;
  if (j >= s.size() || s[j] != '[') return false;
  ++j;
  SkipBlanks(s, j);
  if (j >= s.size() || s[j] != '@') return false;
  ++j;
  if (!TakeName(s, j, true)) return false;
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

// Paths the Print Schema documents select with most: steps from the
// document (or, for a path that does not start with '/', from the context
// element: "psf:Value", "./psf:Option", ".//psf:Option"), each a child or a
// descendant step with a name test and predicates that compare an attribute
// in no name space with a literal or ask that it be there ("//*[@name]")
// ("/psf:PrintCapabilities//psf:Feature[@name = "psk:X"]/psf:Option"). They
// are walked here, in document order, stopping at the first match when one
// is wanted; everything else goes to the library.
class SimplePath {
 public:
  // False when the expression is not of that form or names a prefix the
  // bindings lack (the library then reports it).
  bool Parse(const std::string& expr, const std::vector<std::pair<std::string, std::string>>& bound) {
    size_t i = 0;
    if (expr.compare(0, 2, "./") == 0) {
      m_relative = true;
      i = 1;
    } else if (!expr.empty() && expr[0] != '/') {
      m_relative = true;
      Step step;
      if (!TakeStep(expr, i, bound, step)) return false;
      m_steps.push_back(std::move(step));
    }
    while (i < expr.size()) {
      if (expr[i] != '/') return false;
      Step step;
      step.descendant = i + 1 < expr.size() && expr[i + 1] == '/';
      i += step.descendant ? 2 : 1;
      // Steps after a descendant step may come from nested elements: their
      // nodes are put into document order at the end.
      if (!m_steps.empty() && m_steps.back().descendant) m_mayNest = true;
      if (!TakeStep(expr, i, bound, step)) return false;
      m_steps.push_back(std::move(step));
    }
    return !m_steps.empty();
  }

  // Whether the walk starts at the context node rather than the document.
  bool Relative() const { return m_relative; }

  // From `start` (the document, or the context element of a relative path).
  // False when the tree holds what the walk does not follow (entity
  // references); `found` is then to be ignored.
  bool Run(xmlNodePtr start, bool firstOnly, std::vector<xmlNodePtr>& found) const {
    found.clear();
    // Nested contexts can put a later match first: then the whole set is made.
    const bool stopEarly = firstOnly && !m_mayNest;
    std::vector<xmlNodePtr> contexts{start};
    std::vector<xmlNodePtr> next;
    for (size_t k = 0; k < m_steps.size(); ++k) {
      const Step& step = m_steps[k];
      const bool last = k + 1 == m_steps.size();
      next.clear();
      for (xmlNodePtr context : contexts) {
        if (!step.descendant) {
          for (xmlNodePtr c = context->children; c != nullptr; c = c->next) {
            if (c->type == XML_ENTITY_REF_NODE) return false;
            if (Matches(step, c)) {
              next.push_back(c);
              if (last && stopEarly) break;
            }
          }
        } else if (!WalkBelow(step, context, last && stopEarly, next)) {
          return false;
        }
        if (last && stopEarly && !next.empty()) break;
      }
      contexts.swap(next);
      if (contexts.empty()) break;
    }
    found.swap(contexts);
    if (m_mayNest) PutInDocumentOrder(found);
    if (firstOnly && found.size() > 1) found.resize(1);
    return true;
  }

  // Sorts elements into document order and drops repeats; a set already in
  // order costs one comparison per node.
  static void PutInDocumentOrder(std::vector<xmlNodePtr>& nodes) {
    const auto before = [](xmlNodePtr a, xmlNodePtr b) { return a != b && xmlXPathCmpNodes(a, b) == 1; };
    bool ordered = true;
    for (size_t i = 1; i < nodes.size() && ordered; ++i) ordered = before(nodes[i - 1], nodes[i]);
    if (ordered) return;
    std::stable_sort(nodes.begin(), nodes.end(), before);
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  }

 private:
  struct Predicate {
    std::string name;
    std::string literal;
    bool exists = false;  // [@name]: any value
  };
  struct Step {
    bool descendant = false;
    bool anyName = false;
    std::string local;
    bool anyNamespace = false;
    std::string uri;  // empty: no name space
    std::vector<Predicate> predicates;
  };

  static bool TakeNameTest(const std::string& s, size_t& i,
                           const std::vector<std::pair<std::string, std::string>>& bound, Step& step) {
    if (i < s.size() && s[i] == '*') {
      ++i;
      step.anyName = true;
      step.anyNamespace = true;
      return true;
    }
    const size_t from = i;
    if (!TakeName(s, i, false)) return false;
    std::string first = s.substr(from, i - from);
    if (i < s.size() && s[i] == ':') {
      ++i;
      const std::string* uri = nullptr;
      for (const auto& [prefix, href] : bound)
        if (prefix == first) uri = &href;
      if (uri == nullptr || uri->empty()) return false;
      step.uri = *uri;
      if (i < s.size() && s[i] == '*') {
        ++i;
        step.anyName = true;
        return true;
      }
      const size_t localFrom = i;
      if (!TakeName(s, i, false)) return false;
      step.local = s.substr(localFrom, i - localFrom);
    } else {
      step.local = std::move(first);
    }
    // "node(", "text(" and axes are no name tests.
    return i >= s.size() || s[i] == '/' || s[i] == '[';
  }

  // `text` is one "[@name = 'literal']" as TakeAttributeEqualsPredicate took
  // it, or with `exists` one "[@name]" as TakeAttributeExistsPredicate did.
  static bool TakePredicate(const std::string& text, bool exists, Step& step) {
    size_t i = 1;
    SkipBlanks(text, i);
    ++i;  // '@'
    const size_t from = i;
    if (!TakeName(text, i, false)) return false;
    // A prefixed attribute name goes to the library.
    if (i < text.size() && text[i] == ':') return false;
    Predicate predicate;
    predicate.name = text.substr(from, i - from);
    if (exists) {
      predicate.exists = true;
      step.predicates.push_back(std::move(predicate));
      return true;
    }
    SkipBlanks(text, i);
    ++i;  // '='
    SkipBlanks(text, i);
    const char quote = text[i];
    const size_t close = text.find(quote, i + 1);
    predicate.literal = text.substr(i + 1, close - i - 1);
    step.predicates.push_back(std::move(predicate));
    return true;
  }

  static bool HasValue(const xmlNode* e, const Predicate& predicate) {
    for (const xmlAttr* a = e->properties; a != nullptr; a = a->next) {
      if (a->ns != nullptr || std::strcmp(reinterpret_cast<const char*>(a->name), predicate.name.c_str()) != 0)
        continue;
      if (predicate.exists) return true;
      const xmlNode* only = a->children;
      if (only == nullptr) return predicate.literal.empty();
      if (only->next == nullptr && only->type == XML_TEXT_NODE)
        return only->content != nullptr ? predicate.literal == reinterpret_cast<const char*>(only->content)
                                         : predicate.literal.empty();
      // A value of several parts is compared as the library reads it.
      xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
      const bool same = value != nullptr ? predicate.literal == reinterpret_cast<const char*>(value)
                                         : predicate.literal.empty();
      xmlFree(value);
      return same;
    }
    return false;
  }

  static bool Matches(const Step& step, const xmlNode* n) {
    if (n->type != XML_ELEMENT_NODE) return false;
    if (!step.anyName && (n->name[0] != static_cast<xmlChar>(step.local[0]) ||
                          std::strcmp(reinterpret_cast<const char*>(n->name), step.local.c_str()) != 0))
      return false;
    if (!step.anyNamespace) {
      if (step.uri.empty() ? n->ns != nullptr && n->ns->href != nullptr && n->ns->href[0] != 0
                           : n->ns == nullptr || n->ns->href == nullptr ||
                                 std::strcmp(reinterpret_cast<const char*>(n->ns->href), step.uri.c_str()) != 0)
        return false;
    }
    for (const Predicate& predicate : step.predicates)
      if (!HasValue(n, predicate)) return false;
    return true;
  }

  // The elements below `context` in document order; false at an entity
  // reference.
  static bool WalkBelow(const Step& step, xmlNodePtr context, bool firstOnly, std::vector<xmlNodePtr>& out) {
    xmlNodePtr n = context->children;
    while (n != nullptr) {
      if (n->type == XML_ENTITY_REF_NODE) return false;
      if (n->type == XML_ELEMENT_NODE) {
        if (Matches(step, n)) {
          out.push_back(n);
          if (firstOnly) return true;
        }
        if (n->children != nullptr) {
          n = n->children;
          continue;
        }
      }
      while (n != nullptr && n->next == nullptr) {
        n = n->parent;
        if (n == context) return true;
      }
      if (n != nullptr) n = n->next;
    }
    return true;
  }

  static bool TakeStep(const std::string& s, size_t& i,
                       const std::vector<std::pair<std::string, std::string>>& bound, Step& step) {
    if (!TakeNameTest(s, i, bound, step)) return false;
    while (i < s.size() && s[i] == '[') {
      const size_t from = i;
      const bool exists = !TakeAttributeEqualsPredicate(s, i);
      if (exists && !TakeAttributeExistsPredicate(s, i)) return false;
      if (!TakePredicate(s.substr(from, i - from), exists, step)) return false;
    }
    return true;
  }

  std::vector<Step> m_steps;
  bool m_relative = false;
  bool m_mayNest = false;
};

// Such paths joined by '|': each branch is walked and the sets are merged in
// document order.
class SimpleUnion {
 public:
  bool Parse(const std::string& expr, const std::vector<std::pair<std::string, std::string>>& bound) {
    size_t from = 0;
    for (size_t i = 0; i <= expr.size(); ++i) {
      if (i < expr.size() && (expr[i] == '"' || expr[i] == '\'')) {
        const size_t close = expr.find(expr[i], i + 1);
        if (close == std::string::npos) return false;
        i = close;
        continue;
      }
      if (i < expr.size() && expr[i] != '|') continue;
      size_t b = from, e = i;
      SkipBlanks(expr, b);
      while (e > b && (expr[e - 1] == ' ' || expr[e - 1] == '\t' || expr[e - 1] == '\r' || expr[e - 1] == '\n')) --e;
      m_branches.emplace_back();
      if (!m_branches.back().Parse(expr.substr(b, e - b), bound)) return false;
      from = i + 1;
    }
    return !m_branches.empty();
  }

  // `context` is the node the selection is made on; a relative branch needs
  // an element or the document there.
  bool Run(xmlDocPtr doc, xmlNodePtr context, bool firstOnly, std::vector<xmlNodePtr>& found) const {
    found.clear();
    std::vector<xmlNodePtr> branch;
    for (const SimplePath& path : m_branches) {
      xmlNodePtr start = reinterpret_cast<xmlNodePtr>(doc);
      if (path.Relative()) {
        if (context == nullptr || (context->type != XML_ELEMENT_NODE && context->type != XML_DOCUMENT_NODE))
          return false;
        start = context;
      }
      if (!path.Run(start, firstOnly, branch)) return false;
      found.insert(found.end(), branch.begin(), branch.end());
    }
    if (m_branches.size() > 1) SimplePath::PutInDocumentOrder(found);
    if (firstOnly && found.size() > 1) found.resize(1);
    return true;
  }

 private:
  std::vector<SimplePath> m_branches;
};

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

namespace {

// Adds what a selection may hand out: nothing inside attribute values,
// entity declarations or the DTD.
void HandOut(IXMLDOMDocument* owner, XmlDocState* state, xmlNodePtr const* found, size_t count, bool firstOnly,
             std::vector<XmlRef<IXMLDOMNode>>& nodes) {
  for (size_t i = 0; i < count; ++i) {
    xmlNodePtr n = found[i];
    if (n == nullptr || n->type == XML_NAMESPACE_DECL) continue;
    bool hidden = false;
    for (xmlNodePtr up = n->parent; up != nullptr && !hidden; up = up->parent)
      hidden = up->type == XML_ATTRIBUTE_NODE || up->type == XML_DTD_NODE || up->type == XML_ENTITY_DECL;
    if (hidden) continue;
    if (n->type != XML_ATTRIBUTE_NODE && n->type != XML_DOCUMENT_NODE && !IsVisibleChild(n)) continue;
    nodes.push_back(WrapNode(owner, state, n));
    if (firstOnly) break;
  }
}

}  // namespace

namespace {

// Callers ask the same few questions again and again: each thread keeps the
// forms it parsed last, with the bindings they were parsed under. Null when
// the expression is not a simple one.
const SimpleUnion* ParsedSimplePath(const std::string& expr,
                                    const std::vector<std::pair<std::string, std::string>>& bound) {
  struct Parsed {
    std::string expr;
    std::vector<std::pair<std::string, std::string>> bound;
    bool simple = false;
    SimpleUnion path;
  };
  constexpr size_t kcKept = 16;
  struct Kept {
    Parsed a[kcKept];
  };
  thread_local plat::ThreadOwned<Kept> t_oKept;
  thread_local size_t t_uNext = 0;
  thread_local size_t t_cUsed = 0;
  Parsed* const kpaKept = t_oKept->a;
  for (size_t i = 0; i < t_cUsed; ++i) {
    const Parsed& kept = kpaKept[i];
    if (kept.expr == expr && kept.bound == bound) return kept.simple ? &kept.path : nullptr;
  }
  Parsed& slot = kpaKept[t_uNext];
  t_uNext = (t_uNext + 1) % kcKept;
  if (t_cUsed < kcKept) ++t_cUsed;
  // Unusable until it is whole.
  slot.simple = false;
  slot.expr.clear();
  slot.path = SimpleUnion();
  slot.simple = slot.path.Parse(expr, bound);
  slot.bound = bound;
  slot.expr = expr;
  return slot.simple ? &slot.path : nullptr;
}

}  // namespace

HRESULT SelectNodes(IXMLDOMNode* context, const std::u16string& query, bool firstOnly,
                    std::vector<XmlRef<IXMLDOMNode>>& nodes) {
  nodes.clear();
  if (query.empty()) return E_INVALIDARG;
  XmlDocState* state = context->State();
  xmlNodePtr node = context->RawNode();
  if (state == nullptr || node == nullptr) return E_POINTER;
  IXMLDOMDocument* owner = context->Owner() ? context->Owner() : dynamic_cast<IXMLDOMDocument*>(context);
  static const std::vector<std::pair<std::string, std::string>> kNone;
  const auto& wanted = owner != nullptr ? owner->SelectionNamespaceList() : kNone;
  const std::string expr = Utf16ToUtf8(query);
  {
    const SimpleUnion* path = ParsedSimplePath(expr, wanted);
    std::vector<xmlNodePtr> found;
    if (path != nullptr && path->Run(state->Doc(), node, firstOnly, found)) {
      HandOut(owner, state, found.data(), found.size(), firstOnly, nodes);
      return S_OK;
    }
  }
  if (!EnsureLibxmlReady()) return E_OUTOFMEMORY;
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
  xmlXPathCompExprPtr comp = session->Compile(expr);
  xmlXPathObjectPtr result = comp != nullptr ? xmlXPathCompiledEval(comp, ctx) : nullptr;
  HRESULT hr = S_OK;
  if (result == nullptr || sink.has || result->type != XPATH_NODESET) {
    hr = XML_E_XPATH;
  } else if (result->nodesetval != nullptr) {
    HandOut(owner, state, result->nodesetval->nodeTab, static_cast<size_t>(result->nodesetval->nodeNr), firstOnly,
            nodes);
  }
  if (result) xmlXPathFreeObject(result);
  ctx->error = nullptr;
  ctx->userData = nullptr;
  return hr;
}

}  // namespace platxml
