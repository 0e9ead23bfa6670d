#include "XpsPackage.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Bstr.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "LastError.h"
#include "PlatformSecurity.h"
#include "XmlParseSupport.h"
#include "XpsPipelineObjects.h"

namespace {

// A package file is written with the caller's rights on it, as the file
// stand-in opens files for writing, into the folder the check judged (held
// in rJudged until the package is closed); null (*phr E_ACCESSDENIED) when
// refused, nothing touched. *pfNew: the file did not exist (it takes what
// its folder passes on once written).
zip_t* OpenPackageForWriting(const std::string& krPath, plat::JudgedFile& rJudged, HRESULT* phr,
                             bool* pfNew) {
  *phr = E_ACCESSDENIED;
  if (!plat::PlatformSecurity::CheckFileOpen(krPath, GENERIC_WRITE, true, rJudged)) return nullptr;
  struct stat st;
  *pfNew = !rJudged.Stat(st);
  int iError = 0;
  return zip_open(rJudged.ThroughFolder().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &iError);
}

// Writes the package; S_OK once it is whole on disk.
HRESULT ClosePackage(zip_t* pZip, const plat::JudgedFile& krJudged, bool fNew) {
  if (zip_close(pZip) != 0) {
    zip_discard(pZip);
    return E_FAIL;
  }
  if (fNew) plat::PlatformSecurity::FileCreated(krJudged, false);
  return S_OK;
}

std::atomic<uint64_t> g_cbMaxEntry{XpsPackageLimits().cbMaxEntry};
std::atomic<uint64_t> g_cbMaxPackage{XpsPackageLimits().cbMaxPackage};

const char kszFixedRepresentation[] = "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation";
const char kszPrintTicket[] = "http://schemas.microsoft.com/xps/2005/06/printticket";
const char kszRelationshipsNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kszPrintTicketContentType[] = "application/vnd.ms-printing.printticket+xml";
const char kszRequiredResource[] = "http://schemas.microsoft.com/xps/2005/06/required-resource";

// The content type a resource part gets when the package has none for it.
const char* ResourceContentType(const std::string& krName) {
  static const struct {
    const char* pszExt;
    const char* pszType;
  } kTypes[] = {{"ttf", "application/vnd.ms-opentype"},
                {"otf", "application/vnd.ms-opentype"},
                {"odttf", "application/vnd.ms-package.obfuscated-opentype"},
                {"png", "image/png"},
                {"jpg", "image/jpeg"},
                {"jpeg", "image/jpeg"},
                {"tif", "image/tiff"},
                {"tiff", "image/tiff"},
                {"wdp", "image/vnd.ms-photo"},
                {"icc", "application/vnd.ms-color.iccprofile"},
                {"dict", "application/vnd.ms-package.xps-resourcedictionary+xml"}};
  const size_t dot = krName.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : krName.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const auto& t : kTypes) {
    if (ext == t.pszExt) return t.pszType;
  }
  return "application/octet-stream";
}

// The package's entries in their order, read whole.
struct PackageData {
  std::string path;  // where it was read: unchanged entries are copied from there as stored
  std::vector<std::string> names;
  std::map<std::string, std::string> bytes;
};

std::string Folder(const std::string& krName) {
  const size_t slash = krName.rfind('/');
  return slash == std::string::npos ? std::string() : krName.substr(0, slash + 1);
}

// A relationship target or mark-up source taken relative to the part that
// names it, as an entry name (no leading slash, ".." resolved).
std::string Resolve(const std::string& krFrom, const std::string& krTarget) {
  std::string path = !krTarget.empty() && krTarget[0] == '/' ? krTarget.substr(1) : Folder(krFrom) + krTarget;
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string seg = path.substr(start, end - start);
    if (seg == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segments.push_back(seg);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& s : segments) out += (out.empty() ? "" : "/") + s;
  return out;
}

std::string RelsName(const std::string& krName) {
  const size_t slash = krName.rfind('/');
  const std::string file = slash == std::string::npos ? krName : krName.substr(slash + 1);
  return Folder(krName) + "_rels/" + file + ".rels";
}

void IgnoreError(void*, xmlErrorPtr) {}
void IgnoreGenericError(void*, const char*, ...) {}

// The mark-up parsed, never fetching anything, its errors kept from the
// process's output (a damaged part is answered, not printed); null when it
// is not well-formed.
xmlDocPtr ReadXml(const std::string& krXml) {
  if (krXml.size() > INT32_MAX) return nullptr;
  if (!platxml::EnsureLibxmlReady()) return nullptr;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (ctxt == nullptr) return nullptr;
  ctxt->sax->serror = IgnoreError;
  // Errors without the parser's context (a text encoding that cannot be
  // converted) go to the thread's generic handler: set aside meanwhile.
  const xmlGenericErrorFunc kpfnGeneric = xmlGenericError;
  void* const kpvGeneric = xmlGenericErrorContext;
  xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, krXml.data(), static_cast<int>(krXml.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlSetGenericErrorFunc(kpvGeneric, kpfnGeneric);
  xmlFreeParserCtxt(ctxt);
  return doc;
}

// The document's text (UTF-8); the document is freed.
std::string TakeText(xmlDocPtr doc) {
  xmlChar* out = nullptr;
  int cb = 0;
  xmlDocDumpMemoryEnc(doc, &out, &cb, "UTF-8");
  std::string text(reinterpret_cast<const char*>(out), static_cast<size_t>(cb));
  xmlFree(out);
  xmlFreeDoc(doc);
  return text;
}

// Calls f(element) for every element of the mark-up with that local name.
template <class F>
void ForEachElement(const std::string& krXml, const char* pszLocal, F f) {
  xmlDocPtr doc = ReadXml(krXml);
  if (doc == nullptr) return;
  std::vector<xmlNodePtr> stack{xmlDocGetRootElement(doc)};
  while (!stack.empty()) {
    xmlNodePtr node = stack.back();
    stack.pop_back();
    for (; node != nullptr; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      if (xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(pszLocal))) f(node);
      if (node->children != nullptr) stack.push_back(node->children);
    }
  }
  xmlFreeDoc(doc);
}

std::string Attribute(xmlNodePtr node, const char* pszName) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(pszName));
  std::string s = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return s;
}

// The most relationships of one type a part may name: past them a small
// package would name its large parts over and over.
constexpr size_t kMaxTargets = 4096;

// The targets of a part's relationships of one type, each once, in their
// order; at most kMaxTargets of them.
std::vector<std::string> Targets(const PackageData& krPkg, const std::string& krPart, const char* pszType) {
  std::vector<std::string> targets;
  auto it = krPkg.bytes.find(krPart.empty() ? "_rels/.rels" : RelsName(krPart));
  if (it == krPkg.bytes.end()) return targets;
  std::set<std::string> seen;
  ForEachElement(it->second, "Relationship", [&](xmlNodePtr n) {
    if (targets.size() >= kMaxTargets || Attribute(n, "Type") != pszType) return;
    std::string target = Resolve(krPart, Attribute(n, "Target"));
    if (seen.insert(target).second) targets.push_back(std::move(target));
  });
  return targets;
}

// A part's bytes as the package holds them: shared with it, never copied.
std::shared_ptr<const std::string> SharedEntry(const std::shared_ptr<const PackageData>& kpPkg,
                                               const std::string& krName) {
  auto it = kpPkg->bytes.find(krName);
  if (it == kpPkg->bytes.end()) return nullptr;
  return std::shared_ptr<const std::string>(kpPkg, &it->second);
}

// A part that the package holds or that a filter made (GetNewEmptyPart).
class PackagePart : public ComObject<IPartPrintTicket> {
 public:
  PackagePart(std::string name, std::shared_ptr<const std::string> bytes)
      : ComObject(IID_IPartPrintTicket), m_name(std::move(name)), m_bytes(std::move(bytes)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv != nullptr && IsEqualGUID(riid, IID_IPartBase)) {
      AddRef();
      *ppv = static_cast<IPartBase*>(this);
      return S_OK;
    }
    return ComObject::QueryInterface(riid, ppv);
  }
  HRESULT GetUri(BSTR* pUri) override {
    if (pUri == nullptr) return E_POINTER;
    const std::string uri = "/" + m_name;
    std::u16string w(uri.begin(), uri.end());
    *pUri = SysAllocString(w.c_str());
    return *pUri != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetStream(IPrintReadStream** ppStream) override {
    if (ppStream == nullptr) return E_POINTER;
    *ppStream = new MemoryPrintReadStream(m_bytes);
    return S_OK;
  }
  const std::string& Name() const { return m_name; }
  const std::string& Bytes() const { return *m_bytes; }

 private:
  std::string m_name;
  std::shared_ptr<const std::string> m_bytes;
};

// Writes into the bytes of a new part.
class PartWriteStream : public ComObject<IPrintWriteStream> {
 public:
  explicit PartWriteStream(std::shared_ptr<std::string> bytes)
      : ComObject(IID_IPrintWriteStream), m_bytes(std::move(bytes)) {}
  HRESULT WriteBytes(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten == nullptr || (pv == nullptr && cb != 0)) return E_POINTER;
    if (m_bClosed) return E_FAIL;
    m_bytes->append(static_cast<const char*>(pv), cb);
    *pcbWritten = cb;
    return S_OK;
  }
  void Close() override { m_bClosed = true; }

 private:
  std::shared_ptr<std::string> m_bytes;
  bool m_bClosed = false;
};

// The parts of a page as they were when the iterator was made (a page
// copying its parts onto itself does not walk forever).
class PartIterator : public ComObject<IXpsPartIterator> {
 public:
  explicit PartIterator(std::vector<CComPtr<PackagePart>> parts)
      : ComObject(IID_IXpsPartIterator), m_parts(std::move(parts)) {}
  void Reset() override { m_next = 0; }
  HRESULT Current(BSTR* pUri, IUnknown** ppXpsPart) override {
    if (pUri == nullptr || ppXpsPart == nullptr) return E_POINTER;
    *pUri = nullptr;
    *ppXpsPart = nullptr;
    if (m_next >= m_parts.size()) return E_UNEXPECTED;
    const HRESULT hr = m_parts[m_next]->GetUri(pUri);
    if (hr < 0) return hr;
    *ppXpsPart = static_cast<IPartBase*>(m_parts[m_next].p);
    (*ppXpsPart)->AddRef();
    return S_OK;
  }
  BOOL IsDone() override { return m_next >= m_parts.size() ? TRUE : FALSE; }
  void Next() override {
    if (m_next < m_parts.size()) ++m_next;
  }

 private:
  std::vector<CComPtr<PackagePart>> m_parts;
  size_t m_next = 0;
};

enum class PartKind { Document, Sequence, FixedDocument, Page };

// A structural part in document order, with the part it belongs to (a
// page's document, a document's sequence).
struct OrderEntry {
  PartKind eKind;
  std::string name;
  std::string parent;
};

// The structural parts the package names, in document order, the XPS
// document first.
std::vector<OrderEntry> PackageOrder(const PackageData& krPkg) {
  std::vector<OrderEntry> order{{PartKind::Document, std::string(), std::string()}};
  auto entry = [&](const std::string& krName) -> const std::string& {
    static const std::string kEmpty;
    auto it = krPkg.bytes.find(krName);
    return it != krPkg.bytes.end() ? it->second : kEmpty;
  };
  for (const auto& seq : Targets(krPkg, std::string(), kszFixedRepresentation)) {
    order.push_back({PartKind::Sequence, seq, std::string()});
    ForEachElement(entry(seq), "DocumentReference", [&](xmlNodePtr n) {
      const std::string doc = Resolve(seq, Attribute(n, "Source"));
      order.push_back({PartKind::FixedDocument, doc, seq});
      ForEachElement(entry(doc), "PageContent", [&](xmlNodePtr p) {
        order.push_back({PartKind::Page, Resolve(doc, Attribute(p, "Source")), doc});
      });
    });
  }
  return order;
}

const char* RootElementOf(PartKind eKind) {
  switch (eKind) {
    case PartKind::Sequence: return "FixedDocumentSequence";
    case PartKind::FixedDocument: return "FixedDocument";
    default: return "FixedPage";
  }
}

// Whether mark-up of that kind can be read: S_OK, else the failure, with
// what is wrong in *pstrWhy.
HRESULT CheckMarkup(const std::string& krBytes, PartKind eKind, std::string* pstrWhy) {
  if (krBytes.empty()) {
    *pstrWhy = "empty";
    return E_XPS_PART_DAMAGED;
  }
  xmlDocPtr doc = ReadXml(krBytes);
  const xmlNodePtr root = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
  HRESULT hr = S_OK;
  if (root == nullptr) {
    *pstrWhy = "not well-formed XML";
    hr = E_XPS_PART_DAMAGED;
  } else if (!xmlStrEqual(root->name, reinterpret_cast<const xmlChar*>(RootElementOf(eKind)))) {
    *pstrWhy = std::string("not a ") + RootElementOf(eKind);
    hr = E_XPS_PART_DAMAGED;
  }
  if (doc != nullptr) xmlFreeDoc(doc);
  return hr;
}

// Whether the package's part can be read as a part of its kind.
HRESULT CheckPart(const PackageData& krPkg, PartKind eKind, const std::string& krName, std::string* pstrWhy) {
  auto it = krPkg.bytes.find(krName);
  if (it == krPkg.bytes.end()) {
    *pstrWhy = "missing from the package";
    return E_XPS_PART_MISSING;
  }
  return CheckMarkup(it->second, eKind, pstrWhy);
}

class StructuralPart : public IXpsDocument, public IFixedDocumentSequence, public IFixedDocument, public IFixedPage {
 public:
  StructuralPart(PartKind eKind, std::string name, std::shared_ptr<const PackageData> pkg)
      : m_eKind(eKind), m_name(std::move(name)), m_pkg(std::move(pkg)) {}
  // A new page of a consumer: its mark-up is what is written to it; it has
  // no ticket and no resources of a package.
  StructuralPart(std::string name, std::shared_ptr<std::string> markup, const void* pNewOf)
      : m_eKind(PartKind::Page),
        m_name(std::move(name)),
        m_pkg(std::make_shared<const PackageData>()),
        m_pNewMarkup(std::move(markup)),
        m_pNewOf(pNewOf) {
    m_bTicketLookedUp = true;
    m_bResourcesLookedUp = true;
  }
  virtual ~StructuralPart() = default;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualGUID(riid, IID_IUnknown)) {
      *ppv = Self();
    } else if (m_eKind == PartKind::Document && IsEqualGUID(riid, IID_IXpsDocument)) {
      *ppv = static_cast<IXpsDocument*>(this);
    } else if (m_eKind == PartKind::Sequence && IsEqualGUID(riid, IID_IFixedDocumentSequence)) {
      *ppv = static_cast<IFixedDocumentSequence*>(this);
    } else if (m_eKind == PartKind::FixedDocument && IsEqualGUID(riid, IID_IFixedDocument)) {
      *ppv = static_cast<IFixedDocument*>(this);
    } else if (m_eKind == PartKind::Page && IsEqualGUID(riid, IID_IFixedPage)) {
      *ppv = static_cast<IFixedPage*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_cRef; }
  ULONG Release() override {
    const ULONG c = --m_cRef;
    if (c == 0) delete this;
    return c;
  }
  HRESULT GetUri(BSTR* pUri) override {
    if (pUri == nullptr) return E_POINTER;
    const std::string uri = "/" + m_name;
    std::u16string w(uri.begin(), uri.end());
    *pUri = SysAllocString(w.c_str());
    return *pUri != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetPrintTicket(IPartPrintTicket** ppPrintTicket) override {
    LookUpTicket();
    if (m_hrTicket != S_OK) {
      if (ppPrintTicket != nullptr) *ppPrintTicket = nullptr;
      return m_hrTicket;
    }
    const HRESULT hr = m_pTicket.CopyTo(ppPrintTicket);
    return hr == S_OK && !m_pTicket ? HRESULT_FROM_WIN32(ERROR_NOT_FOUND) : hr;
  }
  HRESULT SetPrintTicket(IPartPrintTicket* pPrintTicket) override {
    if (pPrintTicket == nullptr) return E_POINTER;
    m_bTicketLookedUp = true;
    m_pTicket = pPrintTicket;
    m_hrTicket = S_OK;
    m_bTicketReplaced = true;
    return S_OK;
  }
  HRESULT GetStream(IPrintReadStream** ppStream) override {
    if (ppStream == nullptr) return E_POINTER;
    *ppStream = new MemoryPrintReadStream(Markup());
    return S_OK;
  }
  HRESULT SetPagePart(IUnknown* pUnk) override {
    if (pUnk == nullptr) return E_POINTER;
    CComPtr<IPartBase> pBase;
    const HRESULT hr = pUnk->QueryInterface(IID_IPartBase, reinterpret_cast<void**>(&pBase));
    if (hr < 0) return hr;
    // Only parts of the package or of its consumer can be written out.
    auto* pPart = dynamic_cast<PackagePart*>(pBase.p);
    if (pPart == nullptr) return E_INVALIDARG;
    LookUpResources();
    for (const auto& p : m_resources) {
      if (p->Name() != pPart->Name()) continue;
      // Attached before: the page already relates to it; another part under
      // the same name would be lost.
      return p->Bytes() == pPart->Bytes() ? S_OK : E_INVALIDARG;
    }
    m_resources.emplace_back(pPart);
    m_attached.emplace_back(pPart);
    return S_OK;
  }
  HRESULT GetXpsPartIterator(IXpsPartIterator** ppXpsPartIt) override {
    if (ppXpsPartIt == nullptr) return E_POINTER;
    LookUpResources();
    *ppXpsPartIt = new PartIterator(m_resources);
    return S_OK;
  }

  // The resources the page's relationships name in the source package.
  void LookUpResources() {
    if (m_bResourcesLookedUp) return;
    m_bResourcesLookedUp = true;
    for (const auto& target : Targets(*m_pkg, m_name, kszRequiredResource)) {
      auto bytes = SharedEntry(m_pkg, target);
      if (bytes == nullptr) continue;
      CComPtr<PackagePart> pPart;
      pPart.Attach(new PackagePart(target, std::move(bytes)));
      m_resources.push_back(pPart);
    }
  }

  // The ticket is found when first asked for (most parts never are).
  void LookUpTicket() {
    if (m_bTicketLookedUp) return;
    m_bTicketLookedUp = true;
    if (m_eKind == PartKind::Document) return;
    const auto tickets = Targets(*m_pkg, m_name, kszPrintTicket);
    if (tickets.empty()) return;
    if (auto bytes = SharedEntry(m_pkg, tickets[0])) {
      m_pTicket.Attach(new PackagePart(tickets[0], std::move(bytes)));
    } else {
      m_hrTicket = E_XPS_PART_MISSING;  // named, not there: the part's settings are lost
    }
  }

  IUnknown* Self() {
    switch (m_eKind) {
      case PartKind::Document: return static_cast<IXpsDocument*>(this);
      case PartKind::Sequence: return static_cast<IFixedDocumentSequence*>(this);
      case PartKind::FixedDocument: return static_cast<IFixedDocument*>(this);
      default: return static_cast<IFixedPage*>(this);
    }
  }
  std::string Markup() const {
    if (m_pNewMarkup) return *m_pNewMarkup;
    auto it = m_pkg->bytes.find(m_name);
    return it != m_pkg->bytes.end() ? it->second : std::string();
  }

  PartKind m_eKind;
  std::string m_name;
  std::shared_ptr<const PackageData> m_pkg;
  std::shared_ptr<std::string> m_pNewMarkup;  // a new page's
  const void* m_pNewOf = nullptr;            // the consumer that made the new page
  CComPtr<IPartPrintTicket> m_pTicket;
  HRESULT m_hrTicket = S_OK;
  bool m_bTicketReplaced = false;
  bool m_bTicketLookedUp = false;
  std::vector<CComPtr<PackagePart>> m_resources;  // of the source, then those attached
  std::vector<CComPtr<PackagePart>> m_attached;
  bool m_bResourcesLookedUp = false;
  std::atomic<ULONG> m_cRef{1};
};

class PackageProvider : public ComObject<IXpsDocumentProvider> {
 public:
  explicit PackageProvider(std::shared_ptr<const PackageData> pkg)
      : ComObject(IID_IXpsDocumentProvider), m_pkg(std::move(pkg)), m_order(PackageOrder(*m_pkg)) {}
  bool HasSequence() const { return m_order.size() > 1; }
  HRESULT GetXpsPart(IUnknown** ppIUnknown) override {
    if (ppIUnknown == nullptr) return E_POINTER;
    *ppIUnknown = nullptr;
    // A part that cannot be read ends the job there: no later part is handed out.
    if (m_hrFault != S_OK) return m_hrFault;
    if (m_next >= m_order.size()) return S_OK;
    const auto& entry = m_order[m_next];
    if (entry.eKind != PartKind::Document && entry.name.empty()) {
      // A reference without its source: the part that lists it is damaged.
      m_hrFault = E_XPS_PART_DAMAGED;
      m_strFault = "/" + entry.parent + ": a reference names no part";
      return m_hrFault;
    }
    if (entry.eKind != PartKind::Document) {
      std::string why;
      m_hrFault = CheckPart(*m_pkg, entry.eKind, entry.name, &why);
      if (m_hrFault != S_OK) {
        m_strFault = "/" + entry.name + ": " + why;
        return m_hrFault;
      }
    }
    ++m_next;
    auto* pPart = new StructuralPart(entry.eKind, entry.name, m_pkg);
    *ppIUnknown = pPart->Self();
    return S_OK;
  }
  const std::string& Fault() const { return m_strFault; }

 private:
  std::shared_ptr<const PackageData> m_pkg;
  std::vector<OrderEntry> m_order;
  size_t m_next = 0;
  HRESULT m_hrFault = S_OK;
  std::string m_strFault;
};

// The relationship part of a part whose ticket was replaced or that was
// given resources: the ticket relationship points at the new ticket (one is
// added when there was none), and each resource not yet related gets a
// required-resource relationship.
std::string RewriteRels(const std::string& krOld, const std::string& krPart, const std::string& krTicket,
                        const std::vector<std::string>& krResources) {
  xmlDocPtr doc = krOld.empty() ? nullptr
                                : ReadXml(krOld);
  if (doc == nullptr) {
    doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("Relationships"));
    xmlNewNs(root, reinterpret_cast<const xmlChar*>(kszRelationshipsNs), nullptr);
    xmlDocSetRootElement(doc, root);
  }
  xmlNodePtr root = xmlDocGetRootElement(doc);
  std::set<std::string> ids;
  std::set<std::string> resourceTargets;
  for (xmlNodePtr n = root->children; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    ids.insert(Attribute(n, "Id"));
    if (Attribute(n, "Type") == kszRequiredResource) resourceTargets.insert(Resolve(krPart, Attribute(n, "Target")));
  }
  auto add = [&](const char* pszType, const std::string& krTarget, const std::string& krIdBase) {
    std::string id = krIdBase;
    for (int i = 1; ids.count(id) != 0; ++i) id = krIdBase + "_" + std::to_string(i);
    ids.insert(id);
    xmlNodePtr rel = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("Relationship"), nullptr);
    xmlSetProp(rel, reinterpret_cast<const xmlChar*>("Id"), reinterpret_cast<const xmlChar*>(id.c_str()));
    xmlSetProp(rel, reinterpret_cast<const xmlChar*>("Type"), reinterpret_cast<const xmlChar*>(pszType));
    xmlSetProp(rel, reinterpret_cast<const xmlChar*>("Target"), reinterpret_cast<const xmlChar*>(krTarget.c_str()));
  };
  if (!krTicket.empty()) {
    const std::string target = "/" + krTicket;
    bool fFound = false;
    for (xmlNodePtr n = root->children; n != nullptr; n = n->next) {
      if (n->type == XML_ELEMENT_NODE && Attribute(n, "Type") == kszPrintTicket) {
        xmlSetProp(n, reinterpret_cast<const xmlChar*>("Target"), reinterpret_cast<const xmlChar*>(target.c_str()));
        fFound = true;
      }
    }
    if (!fFound) add(kszPrintTicket, target, "R" + std::to_string(std::hash<std::string>()(krPart) % 100000) + "PT");
  }
  int iResource = 0;
  for (const auto& res : krResources) {
    if (resourceTargets.insert(res).second) add(kszRequiredResource, "/" + res, "RRes" + std::to_string(++iResource));
  }
  return TakeText(doc);
}

// Gives a new part its content type unless its extension has one.
std::string WithContentType(const std::string& krTypes, const std::string& krPart, const char* pszType) {
  const size_t dot = krPart.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : krPart.substr(dot + 1);
  if ((!ext.empty() && krTypes.find("Extension=\"" + ext + "\"") != std::string::npos) ||
      krTypes.find("PartName=\"/" + krPart + "\"") != std::string::npos) {
    return krTypes;
  }
  const size_t end = krTypes.rfind("</Types>");
  if (end == std::string::npos) return krTypes;
  return krTypes.substr(0, end) + "<Override PartName=\"/" + krPart + "\" ContentType=\"" + pszType + "\"/>" +
         krTypes.substr(end);
}

// The mark-up of a sequence or document that lists krNewList (part names) as
// its pszChild elements (DocumentReference, PageContent), in that order:
// the source's own element for a part it named, a new one for any other.
// Unchanged when the list is the source's.
std::string Relist(const std::string& krOld, const std::string& krPart, const char* pszChild,
                   const std::vector<std::string>& krOldList, const std::vector<std::string>& krNewList) {
  if (krOldList == krNewList) return krOld;
  xmlDocPtr doc = ReadXml(krOld);
  xmlNodePtr root = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
  if (root == nullptr) {
    if (doc != nullptr) xmlFreeDoc(doc);
    return krOld;  // read when it was handed out: cannot happen
  }
  const auto* kpszChild = reinterpret_cast<const xmlChar*>(pszChild);
  std::vector<xmlNodePtr> listed;
  std::vector<xmlNodePtr> stack{root->children};
  while (!stack.empty()) {
    xmlNodePtr node = stack.back();
    stack.pop_back();
    for (; node != nullptr; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      if (xmlStrEqual(node->name, kpszChild)) {
        listed.push_back(node);
      } else if (node->children != nullptr) {
        stack.push_back(node->children);
      }
    }
  }
  std::multimap<std::string, xmlNodePtr> byTarget;
  for (xmlNodePtr n : listed) {
    xmlUnlinkNode(n);
    byTarget.emplace(Resolve(krPart, Attribute(n, "Source")), n);
  }
  for (const auto& name : krNewList) {
    auto it = byTarget.find(name);
    if (it != byTarget.end()) {
      xmlAddChild(root, it->second);
      byTarget.erase(it);
      continue;
    }
    xmlNodePtr n = xmlNewChild(root, root->ns, kpszChild, nullptr);
    xmlSetProp(n, reinterpret_cast<const xmlChar*>("Source"), reinterpret_cast<const xmlChar*>(("/" + name).c_str()));
  }
  for (auto& left : byTarget) xmlFreeNode(left.second);
  return TakeText(doc);
}

const char kszFixedPageContentType[] = "application/vnd.ms-package.xps-fixedpage+xml";

class PackageConsumer : public ComObject<IXpsDocumentConsumer> {
 public:
  explicit PackageConsumer(std::string path) : ComObject(IID_IXpsDocumentConsumer), m_path(std::move(path)) {}

  HRESULT SendXpsUnknown(IUnknown* pUnknown) override { return pUnknown == nullptr ? E_POINTER : S_OK; }
  HRESULT SendXpsDocument(IXpsDocument* p) override { return Take(p); }
  HRESULT SendFixedDocumentSequence(IFixedDocumentSequence* p) override { return Take(p); }
  HRESULT SendFixedDocument(IFixedDocument* p) override { return Take(p); }
  HRESULT SendFixedPage(IFixedPage* p) override { return Take(p); }
  HRESULT GetNewEmptyPart(const WCHAR* uri, REFIID riid, void** ppNewObject, IPrintWriteStream** ppWriteStream) override {
    if (uri == nullptr || ppNewObject == nullptr || ppWriteStream == nullptr) return E_POINTER;
    *ppNewObject = nullptr;
    *ppWriteStream = nullptr;
    std::string name;
    for (const WCHAR* p = uri; *p != 0; ++p) {
      if (*p > 0x7e || *p < 0x20) return E_INVALIDARG;  // part names stay plain ASCII here
      name += static_cast<char>(*p);
    }
    name = Resolve(std::string(), name);
    if (name.empty()) return E_INVALIDARG;
    auto bytes = std::make_shared<std::string>();
    if (IsEqualGUID(riid, IID_IFixedPage)) {
      // A page of the filter's own (a watermark's, a booklet's sheet):
      // its mark-up is what the stream is given.
      auto* pPage = new StructuralPart(name, bytes, this);
      const HRESULT hr = pPage->QueryInterface(riid, ppNewObject);
      pPage->Release();
      if (hr < 0) return hr;
    } else {
      CComPtr<PackagePart> pPart;
      pPart.Attach(new PackagePart(name, bytes));
      const HRESULT hr = pPart->QueryInterface(riid, ppNewObject);
      if (hr < 0) return hr;
    }
    *ppWriteStream = new PartWriteStream(bytes);
    return S_OK;
  }
  HRESULT CloseSender() override;

 private:
  HRESULT Take(IUnknown* pPart) {
    if (pPart == nullptr) return E_POINTER;
    if (m_bClosed) return E_UNEXPECTED;
    // Only the provider's own parts and this consumer's new pages can be
    // written into the package.
    auto* pStructural = dynamic_cast<StructuralPart*>(pPart);
    if (pStructural == nullptr) return E_INVALIDARG;
    if (pStructural->m_pNewMarkup) {
      if (pStructural->m_pNewOf != this) return E_INVALIDARG;
    } else {
      if (!m_pkg) m_pkg = pStructural->m_pkg;
      if (m_pkg != pStructural->m_pkg) return E_INVALIDARG;
    }
    // A document belongs to the sequence sent before it, a page to the
    // document: without one the part would be in no listing.
    if (pStructural->m_eKind == PartKind::FixedDocument && !m_bSequenceSent) return E_UNEXPECTED;
    if (pStructural->m_eKind == PartKind::Page && !m_bDocumentSent) return E_UNEXPECTED;
    if (pStructural->m_eKind == PartKind::Sequence) m_bSequenceSent = true;
    if (pStructural->m_eKind == PartKind::FixedDocument) m_bDocumentSent = true;
    m_sent.emplace_back(pStructural);
    return S_OK;
  }

  std::string m_path;
  std::shared_ptr<const PackageData> m_pkg;
  std::vector<CComPtr<StructuralPart>> m_sent;
  bool m_bSequenceSent = false;
  bool m_bDocumentSent = false;
  bool m_bClosed = false;
};

HRESULT PackageConsumer::CloseSender() {
  if (m_bClosed) return E_UNEXPECTED;
  m_bClosed = true;
  if (m_sent.empty()) return S_OK;
  // The package as sent: each sequence lists the documents sent after it
  // that have pages, each document the pages sent after it.
  struct SentDocument {
    StructuralPart* pPart;
    std::vector<std::string> pages;
  };
  struct SentSequence {
    StructuralPart* pPart;
    std::vector<SentDocument> documents;
  };
  std::vector<SentSequence> sequences;
  for (const auto& p : m_sent) {
    if (p->m_eKind == PartKind::Sequence) sequences.push_back({p, {}});
    if (p->m_eKind == PartKind::FixedDocument) sequences.back().documents.push_back({p, {}});
    if (p->m_eKind == PartKind::Page) sequences.back().documents.back().pages.push_back(p->m_name);
  }
  std::set<std::string> sentNames;
  for (auto& seq : sequences) {
    seq.documents.erase(std::remove_if(seq.documents.begin(), seq.documents.end(),
                                       [](const SentDocument& d) { return d.pages.empty(); }),
                        seq.documents.end());
    if (seq.documents.empty()) continue;
    sentNames.insert(seq.pPart->m_name);
    for (const auto& doc : seq.documents) {
      sentNames.insert(doc.pPart->m_name);
      sentNames.insert(doc.pages.begin(), doc.pages.end());
    }
  }
  // Without a page there is no package a reader could open: nothing is written.
  if (sentNames.empty() || !m_pkg) return E_XPS_PACKAGE_INCOMPLETE;

  // Structural parts of the source that were not sent are left out, with
  // their relationship parts and tickets.
  const std::vector<OrderEntry> kOrder = PackageOrder(*m_pkg);
  std::set<std::string> dropped;
  std::map<std::string, std::string> replaced;
  std::vector<std::pair<std::string, std::string>> added;
  for (const auto& entry : kOrder) {
    if (entry.eKind == PartKind::Document || sentNames.count(entry.name) != 0) continue;
    dropped.insert(entry.name);
    dropped.insert(RelsName(entry.name));
    for (const auto& t : Targets(*m_pkg, entry.name, kszPrintTicket)) dropped.insert(t);
  }
  // What the written parts stand on stays, whatever else named it: the
  // package's own parts, and each written part with its relationships and
  // ticket.
  dropped.erase("[Content_Types].xml");
  dropped.erase("_rels/.rels");
  for (const auto& name : sentNames) {
    dropped.erase(name);
    dropped.erase(RelsName(name));
    for (const auto& t : Targets(*m_pkg, name, kszPrintTicket)) dropped.erase(t);
  }
  std::string types;
  auto itTypes = m_pkg->bytes.find("[Content_Types].xml");
  if (itTypes != m_pkg->bytes.end()) types = itTypes->second;
  // Each sequence and document lists what was sent under it.
  auto listedIn = [&](const std::string& krParent) {
    std::vector<std::string> names;
    for (const auto& entry : kOrder) {
      if (entry.eKind != PartKind::Document && entry.parent == krParent) names.push_back(entry.name);
    }
    return names;
  };
  std::map<std::string, std::string> newPages;
  for (const auto& seq : sequences) {
    if (seq.documents.empty()) continue;
    std::vector<std::string> documents;
    for (const auto& doc : seq.documents) documents.push_back(doc.pPart->m_name);
    const std::string& krSeqName = seq.pPart->m_name;
    const std::string kSeqMarkup = seq.pPart->Markup();
    const std::string kSeqNew = Relist(kSeqMarkup, krSeqName, "DocumentReference", listedIn(krSeqName), documents);
    if (kSeqNew != kSeqMarkup) replaced[krSeqName] = kSeqNew;
    for (const auto& doc : seq.documents) {
      const std::string& krDocName = doc.pPart->m_name;
      const std::string kDocMarkup = doc.pPart->Markup();
      const std::string kDocNew = Relist(kDocMarkup, krDocName, "PageContent", listedIn(krDocName), doc.pages);
      if (kDocNew != kDocMarkup) replaced[krDocName] = kDocNew;
    }
  }
  // A new page is written as its filter wrote it, once: it must be a page a
  // reader can open, under a name no other part has.
  for (const auto& p : m_sent) {
    if (!p->m_pNewMarkup || sentNames.count(p->m_name) == 0) continue;
    std::string why;
    const HRESULT hrPage = CheckMarkup(*p->m_pNewMarkup, PartKind::Page, &why);
    if (hrPage != S_OK) return hrPage;
    if (m_pkg->bytes.count(p->m_name) != 0) return E_INVALIDARG;
    const auto inserted = newPages.emplace(p->m_name, *p->m_pNewMarkup);
    if (!inserted.second) {
      if (inserted.first->second != *p->m_pNewMarkup) return E_INVALIDARG;
      continue;
    }
    added.emplace_back(p->m_name, *p->m_pNewMarkup);
    types = WithContentType(types, p->m_name, kszFixedPageContentType);
  }
  // Each attached resource is written once, whatever number of pages it
  // was attached to; one name must not stand for two contents.
  std::map<std::string, std::string> resources;
  std::set<std::string> relsDone;
  for (const auto& p : m_sent) {
    if (sentNames.count(p->m_name) == 0 || !relsDone.insert(p->m_name).second) continue;
    const bool fTicket = p->m_bTicketReplaced && p->m_pTicket;
    if (!fTicket && p->m_attached.empty()) continue;
    PackagePart* pTicket = nullptr;
    if (fTicket) {
      pTicket = dynamic_cast<PackagePart*>(p->m_pTicket.p);
      if (pTicket == nullptr) return E_INVALIDARG;
    }
    std::vector<std::string> names;
    for (const auto& pRes : p->m_attached) {
      names.push_back(pRes->Name());
      auto itOld = m_pkg->bytes.find(pRes->Name());
      if (itOld != m_pkg->bytes.end()) {
        if (itOld->second != pRes->Bytes() || dropped.count(pRes->Name()) != 0) return E_INVALIDARG;
        continue;
      }
      const auto inserted = resources.emplace(pRes->Name(), pRes->Bytes());
      if (!inserted.second && inserted.first->second != pRes->Bytes()) return E_INVALIDARG;
    }
    const std::string rels = RelsName(p->m_name);
    auto itRels = m_pkg->bytes.find(rels);
    const std::string newRels = RewriteRels(itRels != m_pkg->bytes.end() ? itRels->second : std::string(), p->m_name,
                                            pTicket != nullptr ? pTicket->Name() : std::string(), names);
    if (itRels != m_pkg->bytes.end()) {
      replaced[rels] = newRels;
    } else {
      added.emplace_back(rels, newRels);
    }
    if (pTicket == nullptr) continue;
    if (m_pkg->bytes.count(pTicket->Name()) != 0) {
      replaced[pTicket->Name()] = pTicket->Bytes();
    } else {
      added.emplace_back(pTicket->Name(), pTicket->Bytes());
      types = WithContentType(types, pTicket->Name(), kszPrintTicketContentType);
    }
  }
  for (const auto& res : resources) {
    added.emplace_back(res.first, res.second);
    types = WithContentType(types, res.first, ResourceContentType(res.first));
  }
  if (itTypes != m_pkg->bytes.end() && types != itTypes->second) replaced["[Content_Types].xml"] = types;

  HRESULT hrOpen = S_OK;
  bool fNew = false;
  plat::JudgedFile judged;
  zip_t* pZip = OpenPackageForWriting(m_path, judged, &hrOpen, &fNew);
  if (pZip == nullptr) return hrOpen;
  // libzip reads the buffers at zip_close: they live until then.
  std::vector<std::unique_ptr<std::string>> buffers;
  bool fOk = true;
  auto add = [&](const std::string& krName, const std::string& krBytes) {
    buffers.push_back(std::make_unique<std::string>(krBytes));
    zip_source_t* pSrc = zip_source_buffer(pZip, buffers.back()->data(), buffers.back()->size(), 0);
    if (pSrc == nullptr || zip_file_add(pZip, krName.c_str(), pSrc, ZIP_FL_ENC_UTF_8) < 0) {
      if (pSrc != nullptr) zip_source_free(pSrc);
      fOk = false;
    }
  };
  // Unchanged entries keep their stored (compressed) bytes; when the source
  // is gone they are written again from memory.
  int iError = 0;
  zip_t* pSource = zip_open(m_pkg->path.c_str(), ZIP_RDONLY, &iError);
  std::set<std::string> written;
  for (const auto& name : m_pkg->names) {
    if (dropped.count(name) != 0) continue;
    written.insert(name);
    auto itNew = replaced.find(name);
    if (itNew != replaced.end()) {
      add(name, itNew->second);
      continue;
    }
    const zip_int64_t iIndex = pSource != nullptr ? zip_name_locate(pSource, name.c_str(), 0) : -1;
    zip_source_t* pSrc =
        iIndex >= 0 ? zip_source_zip(pZip, pSource, static_cast<zip_uint64_t>(iIndex), 0, 0, -1) : nullptr;
    if (pSrc == nullptr) {
      add(name, m_pkg->bytes.at(name));
    } else if (zip_file_add(pZip, name.c_str(), pSrc, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(pSrc);
      fOk = false;
    }
  }
  for (const auto& entry : added) {
    if (written.insert(entry.first).second) add(entry.first, entry.second);
  }
  if (!fOk) {
    zip_discard(pZip);
    if (pSource != nullptr) zip_discard(pSource);
    return E_FAIL;
  }
  const HRESULT hrClosed = ClosePackage(pZip, judged, fNew);
  if (pSource != nullptr) zip_discard(pSource);
  return hrClosed;
}

}  // namespace

void SetXpsPackageLimits(const XpsPackageLimits& krLimits) {
  g_cbMaxEntry.store(krLimits.cbMaxEntry);
  g_cbMaxPackage.store(krLimits.cbMaxPackage);
}

XpsPackageLimits GetXpsPackageLimits() {
  XpsPackageLimits limits;
  limits.cbMaxEntry = g_cbMaxEntry.load();
  limits.cbMaxPackage = g_cbMaxPackage.load();
  return limits;
}

HRESULT OpenXpsPackageProvider(const std::string& krPath, IXpsDocumentProvider** ppProvider) {
  if (ppProvider == nullptr) return E_POINTER;
  *ppProvider = nullptr;
  // Read with the caller's rights on the file, from the file judged, as the
  // file stand-in opens it.
  const int fd =
      plat::PlatformSecurity::OpenChecked(krPath, GENERIC_READ, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return GetLastError() == ERROR_ACCESS_DENIED ? E_ACCESSDENIED : E_INVALIDARG;
  int iError = 0;
  zip_t* pZip = zip_fdopen(fd, 0, &iError);  // read-only, as every archive opened so
  if (pZip == nullptr) {
    close(fd);
    return E_INVALIDARG;
  }
  const XpsPackageLimits kLimits = GetXpsPackageLimits();
  auto pkg = std::make_shared<PackageData>();
  pkg->path = krPath;
  const zip_int64_t cEntries = zip_get_num_entries(pZip, 0);
  HRESULT hr = S_OK;
  uint64_t cbPackage = 0;
  for (zip_int64_t i = 0; i < cEntries && hr == S_OK; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(pZip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 ||
        (st.valid & ZIP_STAT_NAME) == 0) {
      hr = E_INVALIDARG;
      break;
    }
    const std::string name = st.name;
    if (!name.empty() && name.back() == '/') continue;  // folder entries carry nothing
    // The declaration is the archive's word only: checked before it sizes anything.
    if (st.size > kLimits.cbMaxEntry || st.size > kLimits.cbMaxPackage - std::min(cbPackage, kLimits.cbMaxPackage)) {
      hr = E_XPS_PACKAGE_TOO_LARGE;
      break;
    }
    cbPackage += st.size;
    if (pkg->bytes.count(name) != 0) {
      hr = E_INVALIDARG;
      break;
    }
    zip_file_t* pFile = zip_fopen_index(pZip, static_cast<zip_uint64_t>(i), 0);
    if (pFile == nullptr) {
      hr = E_INVALIDARG;
      break;
    }
    std::string bytes(static_cast<size_t>(st.size), '\0');
    const zip_int64_t cb = bytes.empty() ? 0 : zip_fread(pFile, bytes.data(), bytes.size());
    // One byte more than declared, or fewer, is an entry that lies about itself.
    char extra = 0;
    const zip_int64_t cbMore = cb == static_cast<zip_int64_t>(bytes.size()) ? zip_fread(pFile, &extra, 1) : 0;
    zip_fclose(pFile);
    if (cb < 0 || cbMore < 0) {
      hr = E_INVALIDARG;  // not inflatable, or its check sum fails
      break;
    }
    if (cb != static_cast<zip_int64_t>(bytes.size()) || cbMore != 0) {
      hr = E_XPS_PACKAGE_SIZE_MISMATCH;
      break;
    }
    pkg->names.push_back(name);
    pkg->bytes.emplace(name, std::move(bytes));
  }
  zip_discard(pZip);
  if (hr != S_OK) return hr;
  auto* pProvider = new PackageProvider(pkg);
  if (!pProvider->HasSequence()) {
    pProvider->Release();
    return E_INVALIDARG;
  }
  *ppProvider = pProvider;
  return S_OK;
}

std::string XpsProviderFault(IXpsDocumentProvider* pProvider) {
  auto* pPackage = dynamic_cast<PackageProvider*>(pProvider);
  return pPackage != nullptr ? pPackage->Fault() : std::string();
}

HRESULT CreateXpsPackageConsumer(const std::string& krPath, IXpsDocumentConsumer** ppConsumer) {
  if (ppConsumer == nullptr) return E_POINTER;
  *ppConsumer = new PackageConsumer(krPath);
  return S_OK;
}

HRESULT WriteZipPackage(const std::string& krPath, const std::vector<std::pair<std::string, std::string>>& krEntries) {
  HRESULT hrOpen = S_OK;
  bool fNew = false;
  plat::JudgedFile judged;
  zip_t* pZip = OpenPackageForWriting(krPath, judged, &hrOpen, &fNew);
  if (pZip == nullptr) return hrOpen;
  for (const auto& entry : krEntries) {
    zip_source_t* pSrc = zip_source_buffer(pZip, entry.second.data(), entry.second.size(), 0);
    if (pSrc == nullptr || zip_file_add(pZip, entry.first.c_str(), pSrc, ZIP_FL_ENC_UTF_8) < 0) {
      if (pSrc != nullptr) zip_source_free(pSrc);
      zip_discard(pZip);
      return E_INVALIDARG;
    }
  }
  return ClosePackage(pZip, judged, fNew);
}
