/*
 * Merges one print ticket into another with libxml2, for callers that hold an open provider
 * handle. Opening puts a handle into a locked set, closing takes it out, and a merge first checks
 * that its handle is there. Both tickets are read whole and parsed, then the delta's keyed
 * children are copied into the base tree one by one. The result stream is touched only after the
 * merged tree has been turned into bytes, so a ticket that fails to parse leaves it as it was.
 */
#include "PrintTicketProvider.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "Bstr.h"
#include "CodePages.h"
#include "IStream.h"
#include "LastError.h"
#include "PrintSchemaNamespaces.h"
#include "XmlParseSupport.h"

struct HPTPROVIDER__ {
  std::u16string strPrinterName;
};

namespace {

// The framework's name space as libxml2 holds it.
const std::string& FrameworkUri() {
  static const std::string kstrUri = plat::Utf8Of(printschema::kszFrameworkUri);
  return kstrUri;
}
constexpr size_t kcbMaxTicket = 16u << 20;

std::mutex& ProvidersLock() {
  static std::mutex oLock;
  return oLock;
}

// To be used only with ProvidersLock held, as the set has no locking of its own.
std::set<HPTPROVIDER>& OpenProviders() {
  static std::set<HPTPROVIDER> oProviders;
  return oProviders;
}

struct DocFree {
  void operator()(xmlDoc* pDoc) const { xmlFreeDoc(pDoc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

const xmlChar* X(const char* psz) { return reinterpret_cast<const xmlChar*>(psz); }

// The whole stream from its start, or false (also past the size cap).
bool ReadAll(IStream* pStream, std::string& rstrBytes) {
  LARGE_INTEGER start;
  start.QuadPart = 0;
  if (FAILED(pStream->Seek(start, STREAM_SEEK_SET, nullptr))) return false;
  char buf[65536];
  for (;;) {
    ULONG cbRead = 0;
    const HRESULT hr = pStream->Read(buf, sizeof(buf), &cbRead);
    if (FAILED(hr)) return false;
    if (cbRead == 0) return true;
    // Checked before appending, so the buffer never grows past 16777216 bytes; a ticket of exactly
    // that size passes. The cap also keeps the size within the int that xmlReadMemory takes.
    if (rstrBytes.size() + cbRead > kcbMaxTicket) return false;
    rstrBytes.append(buf, cbRead);
  }
}

bool IsFramework(const xmlNode* kpNode, const char* pszLocalName) {
  return kpNode->type == XML_ELEMENT_NODE && kpNode->ns != nullptr &&
         xmlStrEqual(kpNode->ns->href, X(FrameworkUri().c_str())) && xmlStrEqual(kpNode->name, X(pszLocalName));
}

// A print ticket parsed safely, or null.
DocPtr ParseTicket(IStream* pStream) {
  std::string strBytes;
  if (pStream == nullptr || !ReadAll(pStream, strBytes)) return nullptr;
  if (!platxml::EnsureLibxmlReady()) return nullptr;
  DocPtr pDoc(xmlReadMemory(strBytes.data(), static_cast<int>(strBytes.size()), nullptr, nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!pDoc) return nullptr;
  const xmlNode* kpRoot = xmlDocGetRootElement(pDoc.get());
  if (kpRoot == nullptr || !IsFramework(kpRoot, "PrintTicket")) return nullptr;
  return pDoc;
}

// What a Feature or ParameterInit is matched by: its kind, the URI of its
// name's prefix and its local name. Empty when the name does not resolve.
std::string MatchKey(xmlDoc* pDoc, xmlNode* pNode) {
  const char* pszKind = IsFramework(pNode, "Feature") ? "F" : IsFramework(pNode, "ParameterInit") ? "P" : nullptr;
  if (pszKind == nullptr) return std::string();
  xmlChar* pszName = xmlGetNoNsProp(pNode, X("name"));
  if (pszName == nullptr) return std::string();
  std::string strName(reinterpret_cast<const char*>(pszName));
  xmlFree(pszName);
  const size_t nColon = strName.find(':');
  const std::string strPrefix = nColon == std::string::npos ? std::string() : strName.substr(0, nColon);
  // A name without a prefix is looked up in the default name space; with none declared the key
  // stays empty.
  const xmlNs* kpNs = xmlSearchNs(pDoc, pNode, strPrefix.empty() ? nullptr : X(strPrefix.c_str()));
  if (kpNs == nullptr || kpNs->href == nullptr) return std::string();
  // For a Feature named p:Size the key is "F", the URI bound to p and "Size", one per line. A base
  // that writes q:Size with q bound to the same URI gives an equal key.
  return std::string(pszKind) + '\n' + reinterpret_cast<const char*>(kpNs->href) + '\n' +
         (nColon == std::string::npos ? strName : strName.substr(nColon + 1));
}

BSTR Message(const char16_t* pszText) { return SysAllocString(pszText); }

// A copy of the delta's node for the base, declaring every name space in
// scope at the delta's node that the base does not bind alike, so that the
// prefixes in its attribute values keep their meaning.
xmlNode* CopyForBase(xmlDoc* pDeltaDoc, xmlNode* pDeltaNode, xmlDoc* pBaseDoc, xmlNode* pBaseRoot) {
  xmlNode* pCopy = xmlDocCopyNode(pDeltaNode, pBaseDoc, 1);
  if (pCopy == nullptr) return nullptr;
  xmlNs** ppInScope = xmlGetNsList(pDeltaDoc, pDeltaNode);
  if (ppInScope != nullptr) {
    for (xmlNs** pp = ppInScope; *pp != nullptr; ++pp) {
      const xmlNs* kpBase = xmlSearchNs(pBaseDoc, pBaseRoot, (*pp)->prefix);
      // The base root already gives this prefix the same meaning, so the copy inherits it once it
      // is linked in.
      if (kpBase != nullptr && xmlStrEqual(kpBase->href, (*pp)->href)) continue;
      bool fDeclared = false;
      for (const xmlNs* kp = pCopy->nsDef; kp != nullptr; kp = kp->next)
        fDeclared = fDeclared || xmlStrEqual(kp->prefix, (*pp)->prefix);
      // The copy may carry its own declaration of the prefix, and an element cannot declare one
      // twice.
      if (!fDeclared) xmlNewNs(pCopy, (*pp)->href, (*pp)->prefix);
    }
    xmlFree(ppInScope);
  }
  return pCopy;
}

}  // namespace

HRESULT PTOpenProvider(LPCWSTR pszPrinterName, DWORD dwVersion, HPTPROVIDER* phProvider) {
  if (phProvider == nullptr) return E_POINTER;
  *phProvider = nullptr;
  if (pszPrinterName == nullptr || *pszPrinterName == 0 || dwVersion != 1) return E_INVALIDARG;
  HPTPROVIDER hProvider = new HPTPROVIDER__{std::u16string(pszPrinterName)};
  std::lock_guard<std::mutex> oGuard(ProvidersLock());
  OpenProviders().insert(hProvider);
  *phProvider = hProvider;
  return S_OK;
}

HRESULT PTCloseProvider(HPTPROVIDER hProvider) {
  {
    std::lock_guard<std::mutex> oGuard(ProvidersLock());
    // The handle is only compared, not dereferenced, so an unknown value is harmless here. Of two
    // threads closing the same handle just one sees it erased, and that one deletes it.
    if (OpenProviders().erase(hProvider) == 0) return E_HANDLE;
  }
  delete hProvider;
  return S_OK;
}

HRESULT PTMergeAndValidatePrintTicket(HPTPROVIDER hProvider, IStream* pBaseTicket, IStream* pDeltaTicket,
                                      EPrintTicketScope eScope, IStream* pResultTicket, BSTR* pbstrErrorMessage) {
  if (pbstrErrorMessage != nullptr) *pbstrErrorMessage = nullptr;
  {
    std::lock_guard<std::mutex> oGuard(ProvidersLock());
    // The lock can end here because the merge reads nothing from the provider afterwards.
    if (OpenProviders().count(hProvider) == 0) return E_HANDLE;
  }
  if (pBaseTicket == nullptr || pResultTicket == nullptr) return E_POINTER;
  if (eScope != kPTPageScope && eScope != kPTDocumentScope && eScope != kPTJobScope) return E_INVALIDARG;
  DocPtr pBase = ParseTicket(pBaseTicket);
  if (!pBase) {
    if (pbstrErrorMessage != nullptr) *pbstrErrorMessage = Message(u"The base PrintTicket is not a valid PrintTicket.");
    return E_PRINTTICKET_FORMAT;
  }
  xmlNode* pBaseRoot = xmlDocGetRootElement(pBase.get());
  if (pDeltaTicket != nullptr) {
    DocPtr pDelta = ParseTicket(pDeltaTicket);
    if (!pDelta) {
      if (pbstrErrorMessage != nullptr)
        *pbstrErrorMessage = Message(u"The delta PrintTicket is not a valid PrintTicket.");
      return E_DELTA_PRINTTICKET_FORMAT;
    }
    xmlNode* pDeltaRoot = xmlDocGetRootElement(pDelta.get());
    for (xmlNode* pDeltaNode = pDeltaRoot->children; pDeltaNode != nullptr; pDeltaNode = pDeltaNode->next) {
      const std::string kstrKey = MatchKey(pDelta.get(), pDeltaNode);
      if (kstrKey.empty()) continue;
      xmlNode* pMatch = nullptr;
      // The search covers nodes merged earlier in this loop too, so when the delta has two entries
      // with one key, the later replaces the earlier.
      for (xmlNode* p = pBaseRoot->children; p != nullptr && pMatch == nullptr; p = p->next)
        if (MatchKey(pBase.get(), p) == kstrKey) pMatch = p;
      xmlNode* pCopy = CopyForBase(pDelta.get(), pDeltaNode, pBase.get(), pBaseRoot);
      if (pCopy == nullptr) return E_OUTOFMEMORY;
      if (pMatch != nullptr) {
        // Replacing only unlinks the old node from the tree, which leaves it to be freed here.
        xmlReplaceNode(pMatch, pCopy);
        xmlFreeNode(pMatch);
      } else {
        xmlAddChild(pBaseRoot, pCopy);
      }
      // Needs the copy already linked into the base: it makes the name spaces used in the copied
      // subtree point at declarations found there.
      xmlReconciliateNs(pBase.get(), pCopy);
    }
  }
  xmlChar* pbOut = nullptr;
  int cbOut = 0;
  xmlDocDumpMemoryEnc(pBase.get(), &pbOut, &cbOut, "UTF-8");
  if (pbOut == nullptr) return E_OUTOFMEMORY;
  ULONG cbWritten = 0;
  // Writing starts at the stream's current position; unlike the two inputs, it is not rewound.
  const HRESULT hr = pResultTicket->Write(pbOut, static_cast<ULONG>(cbOut), &cbWritten);
  xmlFree(pbOut);
  if (FAILED(hr)) return hr;
  // A write that succeeds but takes fewer bytes would leave a cut-off ticket, so it counts as a
  // failure.
  if (cbWritten != static_cast<ULONG>(cbOut)) return STG_E_MEDIUMFULL;
  return S_PT_NO_CONFLICT;
}
