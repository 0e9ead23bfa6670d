/*
 * Builds, queries and edits a Print Schema XML document through its DOM interfaces. Construction
 * finds the root element and reads the name space prefixes from its declarations; the later
 * queries and element names are put together from these stored prefixes, which include their
 * colon. Value look-ups start at a queried node and may lead through a ParameterRef to a
 * ParameterInit elsewhere. Builders either return a detached element for the caller to place or
 * append straight to a parent. A missing node is reported by return code, while DOM failures
 * mostly leave as exceptions.
 */
#include "PrintSchemaXmlDocument.h"

#include <optional>
#include <string>

#include "Automation.h"
#include "CXString.h"
#include "IXMLDOMAttribute.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMElement.h"
#include "IXMLDOMNamedNodeMap.h"
#include "IXMLDOMNodeList.h"
#include "IXMLDOMProcessingInstruction.h"
#include "Number.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "PrintSchemaText.h"
#include "PrintTicketQueryBuilder.h"
#include "WideString.h"

// The constructor looks for this exact text among the root's declarations, and the same text is
// written when the prefix ns0000 has to be declared.
const WCHAR PRIVATE_KEYWORDS_NS_URI[] =
    u"http://schemas.ordan.example/enterprise/print/driver/native/printSchemaPrivateKeywords/2006/11";

using PrintSchemaText::Joined;

// Every failure of these classes leaves as OrdanComException with the plain
// message.
#define PSXD_THROW(hr) X_THROW_COM(hr, u"OrdanComException: ")
// The expression is evaluated once. S_FALSE is a success code and passes through, so callers that
// care about "nothing found" or "end of list" have to test for it themselves.
#define PSXD_THROW_IF_FAILED(expr)     \
  do {                                 \
    const HRESULT psxdHr_ = (expr);    \
    if (FAILED(psxdHr_)) PSXD_THROW(psxdHr_); \
  } while (0)

namespace {

// FixPrivateNameSpacePrefix depends on this being three characters long and repeats it as
// "xmlns:vq" without the colon, so the three places must change together.
const WCHAR kszPrivatePrefix[] = u"vq:";
// DeclarePrivatePrefixIfUsed compares the first seven characters of a text with this prefix and
// spells it again as "xmlns:ns0000"; a change here has to be made there too.
const WCHAR kszUndeclaredPrivatePrefix[] = u"ns0000:";

// The length comes from the BSTR itself, so embedded nulls survive.
std::u16string FromBstr(BSTR bstr) { return bstr != nullptr ? std::u16string(bstr, SysStringLen(bstr)) : std::u16string(); }

std::u16string FromText(LPCWSTR psz) { return psz != nullptr ? std::u16string(psz) : std::u16string(); }

bool IsEmptyText(LPCWSTR psz) { return psz == nullptr || psz[0] == 0; }

// A text handed on without a copy; null is the empty text.
std::u16string_view ViewOf(LPCWSTR psz) { return psz != nullptr ? std::u16string_view(psz) : std::u16string_view(); }

// An empty text gives an allocated BSTR of length 0, so a null result can only mean that memory
// ran out.
BSTR AllocOrThrow(const std::u16string& krstr) {
  BSTR bstr = SysAllocStringLen(krstr.data(), static_cast<UINT>(krstr.size()));
  if (bstr == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
  return bstr;
}

BSTR CopyOrThrow(BSTR bstr) {
  if (bstr == nullptr) return nullptr;
  BSTR bstrCopy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(bstr), SysStringByteLen(bstr));
  if (bstrCopy == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
  return bstrCopy;
}

// Attach takes over the new BSTR; assigning it instead would make a second copy and leak the
// first.
CComBSTR OwnedCopy(BSTR bstr) {
  CComBSTR bstrCopy;
  bstrCopy.Attach(CopyOrThrow(bstr));
  return bstrCopy;
}

// Takes ownership of bstrNew, which must not be the string rbstr already holds, since that one is
// freed first. Callers allocate in the argument, so an allocation that throws does so before the
// old string is touched.
void ReplaceBstr(BSTR& rbstr, BSTR bstrNew) {
  SysFreeString(rbstr);
  rbstr = bstrNew;
}

// Flags of 0 ask for no folding of case, so prefixes and names that differ only in case count as
// different.
bool BstrEquals(BSTR a, BSTR b) { return VarBstrCmp(a, b, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ; }

// The name spaces the builders pass for every element, without counting
// their characters each time.
std::u16string_view UriView(LPCWSTR pszUri) {
  for (const std::u16string_view kUri :
       {std::u16string_view(PrintSchema::FRAMEWORK_NS_URI, std::size(PrintSchema::FRAMEWORK_NS_URI) - 1),
        std::u16string_view(PrintSchema::XSI_NS_URI, std::size(PrintSchema::XSI_NS_URI) - 1)}) {
    // This compares addresses, not text. The same URI held at another address falls through to
    // ViewOf, which counts its characters and gives an equal view, so only time is lost.
    if (pszUri == kUri.data()) return kUri;
  }
  return ViewOf(pszUri);
}

// A name the element takes as it is: no prefix, no declaration.
bool IsPlainAttributeName(std::u16string_view name) {
  // For example "name" is plain, while "xsi:type" has a colon. The test for "xmlns" is needed as
  // well because the default declaration has no colon.
  return !name.empty() && name.find(u':') == std::u16string_view::npos && name.compare(0, 5, u"xmlns") != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction, copying, accessors
// ---------------------------------------------------------------------------

PrintSchemaXmlDocument::PrintSchemaXmlDocument(LPCWSTR pszRootElementName, IXMLDOMDocument2* pPrintDocument)
    : m_pPrintDocument(pPrintDocument),
      m_bstrRootElementName(nullptr),
      m_bstrXsdNsPrefix(nullptr),
      m_bstrXsiNsPrefix(nullptr),
      m_bstrFrameworkNsPrefix(nullptr),
      m_bstrKeywordsNsPrefix(nullptr),
      m_bstrUserKeywordsNsPrefix(nullptr) {
  try {
    if (pszRootElementName != nullptr) {
      m_bstrRootElementName = SysAllocString(pszRootElementName);
      if (m_bstrRootElementName == nullptr) ATL::AtlThrow(E_OUTOFMEMORY);
    }
    // An object without a document is allowed and holds at most the root name. HasDomDocument
    // tells callers about it; on such an object GetNode and CreateXMLElement throw E_PENDING, and
    // get_xml returns E_FAIL.
    if (!m_pPrintDocument) {
      X_DEBUG_MSG(DebugMessageCategories(), u"NULL PrintDocument passed to PrintSchemaXmlDocument contructor.");
      return;
    }
    if (IsEmptyText(pszRootElementName)) PSXD_THROW(E_INVALIDARG);

    HRESULT hr = m_pPrintDocument->setProperty(u"SelectionLanguage", u"XPath");
    if (FAILED(hr)) X_THROW_COM(hr, u"Failed to set SelectionLanguage.");
    CXString csNamespaces;
    // The root has to be found before its own prefixes can be read, so a prefix of the code's
    // choosing is bound first. XPath matches by name space URI, so the query finds the root
    // whatever prefix the document itself uses.
    csNamespaces.Format(u"xmlns:%s='%s'", u"psf", PrintSchema::FRAMEWORK_NS_URI);
    PSXD_THROW_IF_FAILED(m_pPrintDocument->setProperty(u"SelectionNamespaces", FromText(csNamespaces)));

    CXString csRootQuery;
    csRootQuery.Format(u"//%s:%s", u"psf", pszRootElementName);
    CComBSTR bstrRootQuery(csRootQuery);
    CComPtr<IXMLDOMNode> pRoot;
    hr = GetNode(bstrRootQuery, &pRoot);
    // GetNode throws on failures, so S_FALSE, meaning no such element, is the one unwanted result
    // left to test.
    if (hr == S_FALSE) X_THROW_COM(S_FALSE, u"Failed to get root node in PrintSchemaXmlDocument constructor!");
    m_pRootNode = pRoot;

    CComBSTR bstrPrivateUri(PRIVATE_KEYWORDS_NS_URI);
    hr = GetPrefixFromURI(bstrPrivateUri, &m_bstrUserKeywordsNsPrefix);
    if (hr == S_FALSE) {
      // The root does not declare the private name space. A prefix is made up but not written yet:
      // the declaration is added only when a name or value uses it, so a document without private
      // content stays free of it.
      ReplaceBstr(m_bstrUserKeywordsNsPrefix, AllocOrThrow(kszUndeclaredPrivatePrefix));
      m_fPrivatePrefixUndeclared = true;
    } else {
      // This edits the caller's document: private names and their declaration under any other
      // prefix are rewritten to "vq:" during construction.
      hr = FixPrivateNameSpacePrefix();
      if (FAILED(hr)) {
        X_THROW_COM(hr, u"Failed updating private namespace prefix from %s to %s",
                    static_cast<LPCWSTR>(m_bstrUserKeywordsNsPrefix), kszPrivatePrefix);
      }
    }

    const std::pair<LPCWSTR, BSTR*> aPrefixes[] = {
        {PrintSchema::FRAMEWORK_NS_URI, &m_bstrFrameworkNsPrefix},
        {PrintSchema::KEYWORDS_NS_URI, &m_bstrKeywordsNsPrefix},
        {PrintSchema::XSI_NS_URI, &m_bstrXsiNsPrefix},
        {PrintSchema::XSD_NS_URI, &m_bstrXsdNsPrefix},
    };
    // S_FALSE leaves a prefix null, and a null prefix later joins as empty text. Only the
    // framework prefix is required, which is tested after the loop.
    for (const auto& krPrefix : aPrefixes) {
      CComBSTR bstrUri(krPrefix.first);
      GetPrefixFromURI(bstrUri, krPrefix.second);
    }

    std::u16string strFramework = FromBstr(m_bstrFrameworkNsPrefix);
    // GetPrefixFromURI always ends a prefix with a colon, so a missing colon means that the root
    // declares no framework prefix.
    const size_t iColon = strFramework.find(u':');
    if (iColon == std::u16string::npos) {
      X_ASSERT(iColon != std::u16string::npos, u"Could not create namespace prefix correctly.");
      hr = E_FAIL;
    } else {
      // The declaration needs the bare prefix: "psf:" becomes "psf".
      strFramework.erase(iColon, 1);
      // Later queries are written with the document's own prefix. If the root declares the
      // framework as "p", GetNodes asks for "//p:ParameterInit", and that fails unless "p" is
      // bound here in place of the temporary prefix.
      csNamespaces.Format(u"xmlns:%s='%s'", strFramework.c_str(), PrintSchema::FRAMEWORK_NS_URI);
      hr = m_pPrintDocument->setProperty(u"SelectionNamespaces", FromText(csNamespaces));
    }
    if (FAILED(hr)) PSXD_THROW(hr);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the raw BSTRs would leak without this
    // block.
    m_pRootNode.Release();
    for (BSTR* pbstr : {&m_bstrRootElementName, &m_bstrXsdNsPrefix, &m_bstrXsiNsPrefix, &m_bstrFrameworkNsPrefix,
                        &m_bstrKeywordsNsPrefix, &m_bstrUserKeywordsNsPrefix}) {
      ReplaceBstr(*pbstr, nullptr);
    }
    m_pPrintDocument.Release();
    throw;
  }
}

// The copy shares the DOM document and root node with the original, so an edit through one object
// shows in the other. Only the strings are its own.
PrintSchemaXmlDocument::PrintSchemaXmlDocument(const PrintSchemaXmlDocument& other)
    : m_pPrintDocument(other.m_pPrintDocument),
      m_bstrRootElementName(nullptr),
      m_bstrXsdNsPrefix(nullptr),
      m_bstrXsiNsPrefix(nullptr),
      m_bstrFrameworkNsPrefix(nullptr),
      m_bstrKeywordsNsPrefix(nullptr),
      m_bstrUserKeywordsNsPrefix(nullptr),
      m_pRootNode(other.m_pRootNode),
      m_fPrivatePrefixUndeclared(other.m_fPrivatePrefixUndeclared) {
  // All six strings start as null, so the handler can free them without knowing how far the
  // copying came. The two COM pointers are members with destructors and release themselves.
  try {
    m_bstrRootElementName = CopyOrThrow(other.m_bstrRootElementName);
    m_bstrXsdNsPrefix = CopyOrThrow(other.m_bstrXsdNsPrefix);
    m_bstrXsiNsPrefix = CopyOrThrow(other.m_bstrXsiNsPrefix);
    m_bstrFrameworkNsPrefix = CopyOrThrow(other.m_bstrFrameworkNsPrefix);
    m_bstrKeywordsNsPrefix = CopyOrThrow(other.m_bstrKeywordsNsPrefix);
    m_bstrUserKeywordsNsPrefix = CopyOrThrow(other.m_bstrUserKeywordsNsPrefix);
  } catch (...) {
    for (BSTR* pbstr : {&m_bstrRootElementName, &m_bstrXsdNsPrefix, &m_bstrXsiNsPrefix, &m_bstrFrameworkNsPrefix,
                        &m_bstrKeywordsNsPrefix, &m_bstrUserKeywordsNsPrefix}) {
      ReplaceBstr(*pbstr, nullptr);
    }
    throw;
  }
}

// Afterwards both objects work on the same DOM document, as after copy construction.
PrintSchemaXmlDocument& PrintSchemaXmlDocument::operator=(const PrintSchemaXmlDocument& other) {
  if (this == &other) return *this;
  if (m_pPrintDocument.p != other.m_pPrintDocument.p) m_pPrintDocument = other.m_pPrintDocument;
  const std::pair<BSTR*, BSTR> aStrings[] = {
      {&m_bstrRootElementName, other.m_bstrRootElementName},
      {&m_bstrXsdNsPrefix, other.m_bstrXsdNsPrefix},
      {&m_bstrXsiNsPrefix, other.m_bstrXsiNsPrefix},
      {&m_bstrFrameworkNsPrefix, other.m_bstrFrameworkNsPrefix},
      {&m_bstrKeywordsNsPrefix, other.m_bstrKeywordsNsPrefix},
      {&m_bstrUserKeywordsNsPrefix, other.m_bstrUserKeywordsNsPrefix},
  };
  for (const auto& krString : aStrings) {
    // Each object owns its strings, so equal pointers here are two nulls. Otherwise the copy is
    // made before ReplaceBstr frees the old string.
    if (*krString.first != krString.second) ReplaceBstr(*krString.first, CopyOrThrow(krString.second));
  }
  if (m_pRootNode.p != other.m_pRootNode.p) m_pRootNode = other.m_pRootNode;
  m_fPrivatePrefixUndeclared = other.m_fPrivatePrefixUndeclared;
  return *this;
}

PrintSchemaXmlDocument::~PrintSchemaXmlDocument() {
  // The node is let go before the document it belongs to.
  m_pRootNode.Release();
  for (BSTR* pbstr : {&m_bstrRootElementName, &m_bstrXsdNsPrefix, &m_bstrXsiNsPrefix, &m_bstrFrameworkNsPrefix,
                      &m_bstrKeywordsNsPrefix, &m_bstrUserKeywordsNsPrefix}) {
    ReplaceBstr(*pbstr, nullptr);
  }
  m_pPrintDocument.Release();
}

bool PrintSchemaXmlDocument::HasDomDocument() const { return m_pPrintDocument.p != nullptr; }

// The pointer is returned without AddRef, as in GetRootNode. A caller that keeps it beyond the
// life of this object has to take its own reference.
IXMLDOMDocument2* PrintSchemaXmlDocument::GetDomDocPtr() const { return m_pPrintDocument.p; }

IXMLDOMNode* PrintSchemaXmlDocument::GetRootNode() const { return m_pRootNode.p; }

// Reports by return code and does not throw. The caller frees the new BSTR; whatever pbstrXml
// pointed to before is overwritten without being freed, and an early failure leaves it untouched.
HRESULT PrintSchemaXmlDocument::get_xml(BSTR* pbstrXml) {
  if (pbstrXml == nullptr) return E_POINTER;
  if (!m_pPrintDocument) return E_FAIL;
  std::u16string strXml;
  const HRESULT hr = m_pPrintDocument->get_xml(strXml);
  if (FAILED(hr)) return hr;
  *pbstrXml = SysAllocStringLen(strXml.data(), static_cast<UINT>(strXml.size()));
  return *pbstrXml != nullptr ? hr : E_OUTOFMEMORY;
}

CComBSTR PrintSchemaXmlDocument::GetFrameworkNsPrefix() const { return OwnedCopy(m_bstrFrameworkNsPrefix); }

CComBSTR PrintSchemaXmlDocument::GetKeywordsNsPrefix() const { return OwnedCopy(m_bstrKeywordsNsPrefix); }

CComBSTR PrintSchemaXmlDocument::GetUserKeywordsNsPrefix() const { return OwnedCopy(m_bstrUserKeywordsNsPrefix); }

// The copy ends with the stored colon, so a name can follow directly: "psk:" and "PageWidth" make
// "psk:PageWidth". For a name space the root does not declare, the framework and keywords prefixes
// do not both exist, and a missing one comes back as a null string.
CComBSTR PrintSchemaXmlDocument::GetNsPrefix(PrintSchema::MsPrintTicketNamespacesEnum eNamespace) const {
  switch (eNamespace) {
    case PrintSchema::MSPT_NS_FRAMEWORK:
      return OwnedCopy(m_bstrFrameworkNsPrefix);
    case PrintSchema::MSPT_NS_KEYWORDS:
      return OwnedCopy(m_bstrKeywordsNsPrefix);
    case PrintSchema::MSPT_NS_USER_KEYWORDS:
      return OwnedCopy(m_bstrUserKeywordsNsPrefix);
  }
  // Reached only by a value outside the three cases above. PropertyPrefix relies on this throw for
  // its own default case.
  X_THROW_COM(E_INVALIDARG,
              u"PrintSchemaXmlDocument::GetNsPrefix() does not have a case in the namspace switch statment for %u.",
              static_cast<unsigned>(eNamespace));
}

// Replaces the document's first node with a new XML declaration. Nothing is carried over from the
// old one, so a standalone setting in it is lost. S_FALSE means there was no document or no node.
HRESULT PrintSchemaXmlDocument::SetProcessingInstructionsEncodingUtf8() {
  if (!m_pPrintDocument) return S_FALSE;
  XmlRef<IXMLDOMProcessingInstruction> pDeclaration;
  HRESULT hr = m_pPrintDocument->createProcessingInstruction(u"xml", u" version='1.0' encoding='UTF-8'", pDeclaration);
  if (FAILED(hr)) return hr;
  XmlRef<IXMLDOMNode> pFirst;
  hr = m_pPrintDocument->get_firstChild(pFirst);
  if (FAILED(hr)) return hr;
  // An empty document has nothing to rewrite.
  if (!pFirst) return S_FALSE;
  std::u16string strMarkup;
  hr = pFirst->get_xml(strMarkup);
  if (FAILED(hr)) return hr;
  // Without this test a document that starts with a comment or with its root element would have
  // that node replaced by the declaration.
  if (strMarkup.find(u"<?xml ") == std::u16string::npos) {
    X_ASSERT(strMarkup.find(u"<?xml ") != std::u16string::npos,
             u"Failed to find '<?xml ...' node.  This should never occur.");
    return E_FAIL;
  }
  return m_pPrintDocument->replaceChild(pDeclaration.get(), pFirst.get());
}

HRESULT PrintSchemaXmlDocument::DebugDumpXmlToFileInTempDirectory(CXString, CXString) { return S_OK; }

// ---------------------------------------------------------------------------
// Name spaces
// ---------------------------------------------------------------------------

HRESULT PrintSchemaXmlDocument::GetPrefixFromURI(BSTR bstrURI, BSTR* pbstrPrefix) {
  // Finds the first root attribute whose value is the URI and derives the prefix from its name.
  // S_FALSE leaves *pbstrPrefix as it was; a match frees the old string, so the caller must pass
  // either null or a BSTR it owns.
  if (pbstrPrefix == nullptr) PSXD_THROW(E_POINTER);
  if (SysStringLen(bstrURI) == 0) PSXD_THROW(E_INVALIDARG);
  // The prefixes live on the root element, so the constructor may call this only after it has set
  // m_pRootNode.
  if (!m_pRootNode) PSXD_THROW(E_PENDING);
  XmlRef<IXMLDOMNamedNodeMap> pAttributes;
  HRESULT hr = m_pRootNode->get_attributes(pAttributes);
  // The map has a read position, which has to be at the start for nextNode to visit all
  // attributes.
  if (SUCCEEDED(hr) && pAttributes) hr = pAttributes->reset();
  if (FAILED(hr) || !pAttributes) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Failed to find the PC root element.");
    PSXD_THROW(FAILED(hr) ? hr : E_FAIL);
  }
  for (;;) {
    XmlRef<IXMLDOMNode> pAttribute;
    hr = pAttributes->nextNode(pAttribute);
    PSXD_THROW_IF_FAILED(hr);
    if (hr == S_FALSE || !pAttribute) return S_FALSE;
    std::optional<std::u16string> oValue;
    PSXD_THROW_IF_FAILED(pAttribute->get_nodeValue(oValue));
    CComBSTR bstrValue;
    bstrValue.Attach(AllocOrThrow(oValue.value_or(std::u16string())));
    if (!BstrEquals(bstrValue, bstrURI)) continue;
    std::u16string strName;
    PSXD_THROW_IF_FAILED(pAttribute->get_nodeName(strName));
    // A default declaration is named just "xmlns" and offers no prefix to build names from, so a
    // URI declared that way is an error and not a miss.
    if (strName.compare(0, 6, u"xmlns:") != 0) {
      X_DEBUG_MSG(DebugMessageCategories(), u"Could not create private namespace prefix correctly.");
      PSXD_THROW(E_FAIL);
    }
    // Six characters are cut and a colon is added: "xmlns:psk" becomes "psk:".
    ReplaceBstr(*pbstrPrefix, AllocOrThrow(strName.substr(6) + u":"));
    return S_OK;
  }
}

// Renames the private prefix in three places in order: the name attributes, the root's
// declaration, and last the stored prefix. Failures of the DOM calls come back as a code, which
// the constructor turns into its own message.
HRESULT PrintSchemaXmlDocument::FixPrivateNameSpacePrefix() {
  CComBSTR bstrNewPrefix(kszPrivatePrefix);
  if (BstrEquals(m_bstrUserKeywordsNsPrefix, bstrNewPrefix)) return S_OK;
  const std::u16string strOldPrefix = FromBstr(m_bstrUserKeywordsNsPrefix);
  if (strOldPrefix.empty() || !m_pRootNode) return E_FAIL;

  // The query needs no prefix, which matters because the constructor calls this before the
  // framework prefix is known.
  XmlRef<IXMLDOMNodeList> pNamed;
  HRESULT hr = m_pRootNode->selectNodes(u"//*[@name]", pNamed);
  if (FAILED(hr)) return hr;
  for (;;) {
    XmlRef<IXMLDOMNode> pNode;
    hr = pNamed->nextNode(pNode);
    if (FAILED(hr)) return hr;
    if (hr == S_FALSE || !pNode) break;
    XmlRef<IXMLDOMElement> pElement;
    hr = pNode->QueryInterface(pElement);
    if (FAILED(hr)) return hr;
    std::optional<std::u16string> oName;
    hr = pElement->getAttribute(u"name", oName);
    if (FAILED(hr)) return hr;
    // Only names that start with the old prefix are private; others keep their text even when it
    // contains the prefix further on.
    if (!oName || oName->compare(0, strOldPrefix.size(), strOldPrefix) != 0) continue;
    std::u16string strName = *oName;
    // Stepping over the three characters just written prevents a second match inside them. With
    // the old prefix "q:", the name "q:Tray" becomes "vq:Tray", and a search from position 0 would
    // find "q:" again at position 1 and never finish.
    for (size_t i = 0; (i = strName.find(strOldPrefix, i)) != std::u16string::npos; i += 3) {
      strName.replace(i, strOldPrefix.size(), kszPrivatePrefix);
    }
    hr = pElement->setAttribute(u"name", strName);
    if (FAILED(hr)) return hr;
  }

  XmlRef<IXMLDOMElement> pRoot;
  hr = m_pRootNode->QueryInterface(pRoot);
  if (FAILED(hr)) return hr;
  // The colon is dropped: "ns1:" gives "xmlns:ns1".
  const std::u16string strOldDeclaration = u"xmlns:" + strOldPrefix.substr(0, strOldPrefix.size() - 1);
  std::optional<std::u16string> oUri;
  hr = pRoot->getAttribute(strOldDeclaration, oUri);
  if (FAILED(hr)) return hr;
  if (oUri) {
    try {
      // The new declaration is added before the old one is removed, and the old one goes only on
      // success, so the URI stays declared at the root if this step fails.
      hr = AppendXMLAttribute(pRoot.get(), u"xmlns:vq", u"", oUri->c_str());
    } catch (const OrdanComException& kre) {
      // AppendXMLAttribute throws, while this method reports by code, so the exception is turned
      // back into its HRESULT.
      hr = kre.GetHresult();
    }
    if (SUCCEEDED(hr)) hr = pRoot->removeAttribute(strOldDeclaration);
  }
  // The stored prefix changes only after the document has. Detach hands the string over, so it is
  // not freed with bstrNewPrefix.
  if (SUCCEEDED(hr)) ReplaceBstr(m_bstrUserKeywordsNsPrefix, bstrNewPrefix.Detach());
  return hr;
}

// Adds the root's declaration of ns0000 the first time a text starts with that prefix. Callers
// pass each name or value before writing it. Once the flag is cleared, or if the root declared the
// name space from the start, this returns at once.
void PrintSchemaXmlDocument::DeclarePrivatePrefixIfUsed(std::u16string_view kText) {
  if (!m_fPrivatePrefixUndeclared || kText.substr(0, 7) != kszUndeclaredPrivatePrefix || !m_pRootNode) return;
  XmlRef<IXMLDOMElement> pRoot;
  PSXD_THROW_IF_FAILED(m_pRootNode->QueryInterface(pRoot));
  // A copy of this object may have declared it already.
  std::optional<std::u16string> oUri;
  PSXD_THROW_IF_FAILED(pRoot->getAttribute(u"xmlns:ns0000", oUri));
  // This comes back here only for an attribute called "name", so declaring the prefix does not
  // recurse.
  if (!oUri) AppendXMLAttribute(pRoot.get(), u"xmlns:ns0000", u"", PRIVATE_KEYWORDS_NS_URI);
  m_fPrivatePrefixUndeclared = false;
}

// ---------------------------------------------------------------------------
// Element and attribute primitives
// ---------------------------------------------------------------------------

HRESULT PrintSchemaXmlDocument::CreateXMLElement(LPCWSTR pszQualifiedName, LPCWSTR pszNamespaceURI,
                                                 IXMLDOMElement** ppElement) {
  // Creates an element that has no parent yet; the caller appends it. A null ppElement is
  // accepted, and the element is then simply dropped.
  if (pszQualifiedName == nullptr || pszNamespaceURI == nullptr) PSXD_THROW(E_INVALIDARG);
  if (!m_pPrintDocument) PSXD_THROW(E_PENDING);
  XmlRef<IXMLDOMNode> pNode;
  HRESULT hr = m_pPrintDocument->createNode(NODE_ELEMENT, pszQualifiedName, UriView(pszNamespaceURI), pNode);
  PSXD_THROW_IF_FAILED(hr);
  if (ppElement != nullptr) {
    XmlRef<IXMLDOMElement> pElement;
    // The pointer handed out carries a reference for the caller. Anything ppElement already
    // pointed to is overwritten without a release, so it should come in empty.
    PSXD_THROW_IF_FAILED(pNode->QueryInterface(pElement));
    *ppElement = pElement.Detach();
  }
  return hr;
}

// Sets an attribute in one of three ways: directly for a new plain name, directly with its name
// space for an element of this document, or through an attribute node for everything else. The
// first two avoid creating that node.
HRESULT PrintSchemaXmlDocument::AppendXMLAttribute(IXMLDOMElement* pElement, LPCWSTR pszName, LPCWSTR pszNamespaceURI,
                                                   LPCWSTR pszValue) {
  if (pElement == nullptr || pszName == nullptr || pszValue == nullptr) PSXD_THROW(E_INVALIDARG);
  if (!m_pPrintDocument) PSXD_THROW(E_PENDING);
  const std::u16string_view kName(pszName);
  const std::u16string_view kValue(pszValue);
  // The prefix has to be declared at the root before a name uses it. Only "name" attributes are
  // checked here; AppendValue and SetNodeValue check the element text they write.
  if (m_fPrivatePrefixUndeclared && kName == u"name") DeclarePrivatePrefixIfUsed(kValue);
  // Equal state pointers mean that the element belongs to this object's document.
  const bool kfSameDocument = pElement->State() == m_pPrintDocument->State();
  const bool kfNoNamespace = IsEmptyText(pszNamespaceURI);
  if (kfNoNamespace && kfSameDocument && IsPlainAttributeName(kName)) {
    // A new plain attribute goes straight onto the element; one the element
    // has already, or an element of another document, takes the way below.
    XmlRef<IXMLDOMAttribute> pFormer;
    const HRESULT hrFormer = pElement->getAttributeNode(kName, pFormer);
    PSXD_THROW_IF_FAILED(hrFormer);
    // S_FALSE says that the element has no such attribute yet. If it has one, control falls
    // through to the attribute node at the end, which takes the place of the old one.
    if (hrFormer == S_FALSE) {
      const HRESULT hr = pElement->setAttribute(kName, kValue);
      PSXD_THROW_IF_FAILED(hr);
      return hr;
    }
  }
  if (!kfNoNamespace && kfSameDocument) {
    // What the three calls below make, without a node object for the attribute.
    const HRESULT hr = pElement->setAttributeWithNamespace(kName, UriView(pszNamespaceURI), kValue);
    PSXD_THROW_IF_FAILED(hr);
    return hr;
  }
  // Reached by a plain attribute that exists already, by a declaration such as "xmlns:vq" passed
  // with an empty URI, and by elements of another document.
  XmlRef<IXMLDOMNode> pNode;
  PSXD_THROW_IF_FAILED(m_pPrintDocument->createNode(NODE_ATTRIBUTE, kName, UriView(pszNamespaceURI), pNode));
  XmlRef<IXMLDOMAttribute> pAttribute;
  PSXD_THROW_IF_FAILED(pNode->QueryInterface(pAttribute));
  PSXD_THROW_IF_FAILED(pAttribute->put_value(pszValue));
  const HRESULT hr = pElement->setAttributeNode(pAttribute.get());
  PSXD_THROW_IF_FAILED(hr);
  return hr;
}

// ---------------------------------------------------------------------------
// Look-ups and values
// ---------------------------------------------------------------------------

HRESULT PrintSchemaXmlDocument::GetNode(BSTR bstrQuery, IXMLDOMNode** ppNode) {
  X_ASSERT(m_pPrintDocument != 0, u"NULL PS detected whilst retrieving node.");
  if (ppNode == nullptr) PSXD_THROW(E_POINTER);
  if (!m_pPrintDocument) PSXD_THROW(E_PENDING);
  *ppNode = nullptr;
  // The output is cleared before the query is tested, so it is null after this throw as well.
  if (SysStringLen(bstrQuery) == 0) PSXD_THROW(E_INVALIDARG);
  XmlRef<IXMLDOMNode> pNode;
  const HRESULT hr = m_pPrintDocument->selectSingleNode(FromBstr(bstrQuery), pNode);
  PSXD_THROW_IF_FAILED(hr);
  // No match is S_FALSE with a null node, not an exception. Callers build their "if it exists"
  // logic on this.
  if (hr == S_FALSE || !pNode) return S_FALSE;
  *ppNode = pNode.Detach();
  return S_OK;
}

// Takes an element name without prefix and finds it at any depth: with "psf:" stored,
// "ParameterInit" becomes "//psf:ParameterInit".
HRESULT PrintSchemaXmlDocument::GetNodes(BSTR bstrElementName, IXMLDOMNodeList** ppNodeList) {
  if (ppNodeList == nullptr) PSXD_THROW(E_POINTER);
  if (SysStringLen(bstrElementName) == 0) PSXD_THROW(E_FAIL);
  if (!m_pPrintDocument) PSXD_THROW(E_PENDING);
  *ppNodeList = nullptr;
  const std::u16string strQuery = u"//" + FromBstr(m_bstrFrameworkNsPrefix) + FromBstr(bstrElementName);
  XmlRef<IXMLDOMNodeList> pList;
  const HRESULT hr = m_pPrintDocument->selectNodes(strQuery, pList);
  PSXD_THROW_IF_FAILED(hr);
  *ppNodeList = pList.Detach();
  return hr;
}

HRESULT PrintSchemaXmlDocument::QueryNode(BSTR bstrQuery) {
  if (SysStringLen(bstrQuery) == 0) PSXD_THROW(E_INVALIDARG);
  CComPtr<IXMLDOMNode> pNode;
  const HRESULT hr = GetNode(bstrQuery, &pNode);
  // The S_FALSE of GetNode becomes a failure code, so a caller can use FAILED to learn that the
  // node is missing.
  return hr == S_OK ? S_OK : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
}

HRESULT PrintSchemaXmlDocument::QueryNodeValue(BSTR bstrQuery, BSTR* pbstrValue) {
  if (pbstrValue == nullptr) PSXD_THROW(E_POINTER);
  *pbstrValue = nullptr;
  if (SysStringLen(bstrQuery) == 0) PSXD_THROW(E_INVALIDARG);
  // GetNodeValue frees what pbstrValue holds. It was set to null above, so a string passed in is
  // neither used nor freed, and the caller must not leave one there.
  const HRESULT hr = GetNodeValue(bstrQuery, pbstrValue);
  // A node that exists with an empty value gives S_OK and a null string; only a missing node or
  // value becomes ERROR_NOT_FOUND.
  return hr == S_FALSE ? HRESULT_FROM_WIN32(ERROR_NOT_FOUND) : hr;
}

HRESULT PrintSchemaXmlDocument::QueryNodeValue(BSTR bstrQuery, int* piValue) {
  if (piValue == nullptr) PSXD_THROW(E_POINTER);
  if (SysStringLen(bstrQuery) == 0) PSXD_THROW(E_INVALIDARG);
  CComBSTR bstrValue;
  // If nothing is found, *piValue is not touched, so a caller can set its default beforehand.
  const HRESULT hr = QueryNodeValue(bstrQuery, &bstrValue);
  // An empty value leaves the number as it was.
  if (hr == S_OK && bstrValue.Length() > 0) *piValue = plat::_wtoi(bstrValue);
  return hr;
}

HRESULT PrintSchemaXmlDocument::QueryNodeValue(BSTR bstrQuery, float* pfValue) {
  if (pfValue == nullptr) PSXD_THROW(E_POINTER);
  if (SysStringLen(bstrQuery) == 0) PSXD_THROW(E_INVALIDARG);
  CComBSTR bstrValue;
  const HRESULT hr = QueryNodeValue(bstrQuery, &bstrValue);
  // As with the integer, a missing or empty value leaves the caller's number alone.
  if (hr == S_OK && bstrValue.Length() > 0) {
    *pfValue = static_cast<float>(Number(CXString(static_cast<LPCWSTR>(bstrValue)), false).GetDoubleValue());
  }
  return hr;
}

// Reads the node's own Value child if it has one, and otherwise follows its ParameterRef. S_FALSE
// stands for a missing node, a reference without a name, or a reference that no initialiser
// answers.
HRESULT PrintSchemaXmlDocument::GetNodeValue(BSTR bstrQuery, BSTR* pbstrValue) {
  if (pbstrValue == nullptr) PSXD_THROW(E_POINTER);
  // Unlike QueryNodeValue, this frees the incoming string, so it must be null or a BSTR the caller
  // owns.
  SysFreeString(*pbstrValue);
  *pbstrValue = nullptr;
  if (SysStringLen(bstrQuery) == 0) PSXD_THROW(E_INVALIDARG);
  CComPtr<IXMLDOMNode> pNode;
  if (GetNode(bstrQuery, &pNode) == S_FALSE) return S_FALSE;

  const std::u16string strFramework = FromBstr(m_bstrFrameworkNsPrefix);
  std::u16string strValue;
  XmlRef<IXMLDOMNode> pValue;
  // The path has no leading slashes, so only a direct child counts and a Value deeper in the
  // subtree is not picked up by mistake.
  PSXD_THROW_IF_FAILED(pNode->selectSingleNode(strFramework + u"Value", pValue));
  if (pValue) {
    PSXD_THROW_IF_FAILED(pValue->get_nodeTypedValue(strValue));
  } else {
    XmlRef<IXMLDOMNode> pRef;
    PSXD_THROW_IF_FAILED(pNode->selectSingleNode(strFramework + u"ParameterRef", pRef));
    if (!pRef) return S_FALSE;
    CComBSTR bstrNameAttribute(u"name");
    CComBSTR bstrRefName;
    // The reference holds no value itself, only the name of the parameter. A ParameterRef named
    // "psk:Copies" takes its value from the ParameterInit named "psk:Copies", wherever that stands
    // in the document.
    if (GetAttributeValue(pRef.get(), bstrNameAttribute, &bstrRefName) != S_OK) return S_FALSE;
    CComBSTR bstrInit(u"ParameterInit");
    CComPtr<IXMLDOMNodeList> pInits;
    GetNodes(bstrInit, &pInits);
    bool fFound = false;
    for (;;) {
      XmlRef<IXMLDOMNode> pInit;
      const HRESULT hr = pInits->nextNode(pInit);
      PSXD_THROW_IF_FAILED(hr);
      if (hr == S_FALSE || !pInit) break;
      CComBSTR bstrInitName;
      // The names are compared with their prefixes as text, and the first initialiser that matches
      // wins.
      if (GetAttributeValue(pInit.get(), bstrNameAttribute, &bstrInitName) == S_OK &&
          BstrEquals(bstrInitName, bstrRefName)) {
        PSXD_THROW_IF_FAILED(pInit->get_nodeTypedValue(strValue));
        fFound = true;
        break;
      }
    }
    if (!fFound) return S_FALSE;
  }
  // An empty value stays a null string with S_OK, which keeps it apart from the S_FALSE of a value
  // that is not there.
  if (!strValue.empty()) {
    *pbstrValue = SysAllocStringLen(strValue.data(), static_cast<UINT>(strValue.size()));
    if (*pbstrValue == nullptr) PSXD_THROW(E_OUTOFMEMORY);
  }
  return S_OK;
}

// Writes to the place GetNodeValue would read from: the Value child, or the initialiser behind a
// ParameterRef. It creates no element, so a node with neither gives S_FALSE and keeps its content.
// A null text is written as an empty one.
HRESULT PrintSchemaXmlDocument::SetNodeValue(BSTR bstrQuery, LPCWSTR pszValue) {
  CComPtr<IXMLDOMNode> pNode;
  if (GetNode(bstrQuery, &pNode) == S_FALSE) return S_FALSE;
  const std::u16string strFramework = FromBstr(m_bstrFrameworkNsPrefix);
  const std::u16string strValue = FromText(pszValue);
  // The value may itself be a private keyword, so its prefix is declared before the text goes in.
  DeclarePrivatePrefixIfUsed(strValue);
  XmlRef<IXMLDOMNode> pValue;
  PSXD_THROW_IF_FAILED(pNode->selectSingleNode(strFramework + u"Value", pValue));
  if (pValue) {
    const HRESULT hr = pValue->put_nodeTypedValue(strValue);
    PSXD_THROW_IF_FAILED(hr);
    return hr;
  }
  XmlRef<IXMLDOMNode> pRef;
  PSXD_THROW_IF_FAILED(pNode->selectSingleNode(strFramework + u"ParameterRef", pRef));
  if (!pRef) return S_FALSE;
  CComBSTR bstrNameAttribute(u"name");
  CComBSTR bstrRefName;
  if (GetAttributeValue(pRef.get(), bstrNameAttribute, &bstrRefName) != S_OK) return S_FALSE;
  CComBSTR bstrInit(u"ParameterInit");
  CComPtr<IXMLDOMNodeList> pInits;
  GetNodes(bstrInit, &pInits);
  for (;;) {
    XmlRef<IXMLDOMNode> pInit;
    HRESULT hr = pInits->nextNode(pInit);
    PSXD_THROW_IF_FAILED(hr);
    // The list is used up and no initialiser has the referenced name, so nothing was written.
    if (hr == S_FALSE || !pInit) return S_FALSE;
    CComBSTR bstrInitName;
    if (GetAttributeValue(pInit.get(), bstrNameAttribute, &bstrInitName) != S_OK ||
        !BstrEquals(bstrInitName, bstrRefName)) {
      continue;
    }
    // The text goes into the initialiser's Value element, which keeps its
    // type; writing the initialiser's own text would drop that element.
    XmlRef<IXMLDOMNode> pInitValue;
    PSXD_THROW_IF_FAILED(pInit->selectSingleNode(strFramework + u"Value", pInitValue));
    // An initialiser without a Value element takes the text directly. GetNodeValue reads the typed
    // value of the whole initialiser, so it finds the text in either form.
    hr = pInitValue ? pInitValue->put_nodeTypedValue(strValue) : pInit->put_nodeTypedValue(strValue);
    PSXD_THROW_IF_FAILED(hr);
    return hr;
  }
}

// Reads one attribute as text. S_FALSE leaves *pbstrValue alone; success frees the old string
// first, so it must be null or owned by the caller.
HRESULT PrintSchemaXmlDocument::GetAttributeValue(IXMLDOMNode* pNode, BSTR bstrAttributeName, BSTR* pbstrValue) {
  if (pNode == nullptr || pbstrValue == nullptr) PSXD_THROW(E_POINTER);
  if (SysStringLen(bstrAttributeName) == 0) PSXD_THROW(E_INVALIDARG);
  XmlRef<IXMLDOMNamedNodeMap> pAttributes;
  HRESULT hr = pNode->get_attributes(pAttributes);
  PSXD_THROW_IF_FAILED(hr);
  // Nodes that are not elements, such as text, can have no attribute map.
  if (hr == S_FALSE || !pAttributes) return S_FALSE;
  XmlRef<IXMLDOMNode> pAttribute;
  hr = pAttributes->getNamedItem(FromBstr(bstrAttributeName), pAttribute);
  PSXD_THROW_IF_FAILED(hr);
  if (hr == S_FALSE || !pAttribute) return S_FALSE;
  std::u16string strText;
  PSXD_THROW_IF_FAILED(pAttribute->get_text(strText));
  ReplaceBstr(*pbstrValue, AllocOrThrow(strText));
  return S_OK;
}

// Builds the feature's query from the framework prefix and the given name and leaves the search to
// GetNode, so a missing feature is S_FALSE with a null node.
HRESULT PrintSchemaXmlDocument::GetFeatureNodeIfExists(BSTR bstrNsPrefix, LPCWSTR pszFeatureName,
                                                       IXMLDOMNode** ppNode) {
  if (!m_pPrintDocument) PSXD_THROW(E_PENDING);
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddFeature(bstrNsPrefix, pszFeatureName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  return GetNode(bstrQuery, ppNode);
}

void PrintSchemaXmlDocument::GetFeatureNode(BSTR bstrNsPrefix, LPCWSTR pszFeatureName, IXMLDOMNode** ppNode) {
  // Here a missing feature is an error, for callers that cannot go on without it.
  if (GetFeatureNodeIfExists(bstrNsPrefix, pszFeatureName, ppNode) == S_FALSE) PSXD_THROW(E_FAIL);
}

// ---------------------------------------------------------------------------
// Element building
// ---------------------------------------------------------------------------

BSTR PrintSchemaXmlDocument::PropertyPrefix(PrintSchema::MsPrintTicketNamespacesEnum eNamespace) {
  // Returns the stored string itself and not a copy, which saves an allocation for each property
  // built. The caller must neither free it nor keep it.
  switch (eNamespace) {
    case PrintSchema::MSPT_NS_FRAMEWORK:
      return m_bstrFrameworkNsPrefix;
    case PrintSchema::MSPT_NS_KEYWORDS:
      return m_bstrKeywordsNsPrefix;
    case PrintSchema::MSPT_NS_USER_KEYWORDS:
      return m_bstrUserKeywordsNsPrefix;
    default:
      GetNsPrefix(eNamespace);  // throws E_INVALIDARG
      return nullptr;
  }
}

// Makes a detached Property element. The element's own name uses the framework prefix, while the
// value of its name attribute uses the prefix of eNamespace, as in a "psf:Property" named
// "psk:PageWidth".
HRESULT PrintSchemaXmlDocument::CreateProperty(PrintSchema::MsPrintTicketNamespacesEnum eNamespace,
                                               LPCWSTR pszName, IXMLDOMElement** ppElement) {
  if (ppElement == nullptr) PSXD_THROW(E_POINTER);
  *ppElement = nullptr;
  if (IsEmptyText(pszName)) PSXD_THROW(E_INVALIDARG);
  const Joined kName(PrintSchemaText::ViewOf(PropertyPrefix(eNamespace)), pszName);
  const Joined kElement(PrintSchemaText::ViewOf(m_bstrFrameworkNsPrefix), u"Property");
  HRESULT hr = CreateXMLElement(kElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, ppElement);
  if (*ppElement == nullptr) PSXD_THROW(E_FAIL);
  // If this throws, *ppElement already holds the new element and the caller still has to release
  // it.
  hr = AppendXMLAttribute(*ppElement, u"name", nullptr, kName.c_str());
  return hr;
}

HRESULT PrintSchemaXmlDocument::CreateProperty(PrintSchema::MsPrintTicketNamespacesEnum eNamespace, LPCWSTR pszName,
                                               LPCWSTR pszTypeName, LPCWSTR pszText, IXMLDOMElement** ppElement) {
  if (ppElement == nullptr) PSXD_THROW(E_POINTER);
  // The text is not tested, so a property may have an empty value. The scored property with a type
  // and text refuses one.
  if (IsEmptyText(pszName) || IsEmptyText(pszTypeName)) PSXD_THROW(E_INVALIDARG);
  CreateProperty(eNamespace, pszName, ppElement);
  return AppendValue(*ppElement, pszTypeName, pszText);
}

HRESULT PrintSchemaXmlDocument::AppendValue(IXMLDOMElement* pOuter, LPCWSTR pszTypeName, LPCWSTR pszText) {
  const Joined kElement(PrintSchemaText::ViewOf(m_bstrFrameworkNsPrefix), u"Value");
  // In place first: under an outer element in the document the type's name
  // space is found declared above, not declared on each Value and dropped
  // again when its subtree comes in. A failure takes it out again.
  CComPtr<IXMLDOMElement> pValue;
  AppendNewXMLElement(pOuter, kElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, &pValue);
  try {
    // With the usual prefixes, the type "integer" is written as an attribute "xsi:type" with the
    // value "xsd:integer".
    const Joined kType(PrintSchemaText::ViewOf(m_bstrXsiNsPrefix), u"type");
    const Joined kTypeValue(PrintSchemaText::ViewOf(m_bstrXsdNsPrefix), ViewOf(pszTypeName));
    AppendXMLAttribute(pValue, kType.c_str(), PrintSchema::XSI_NS_URI, kTypeValue.c_str());
    DeclarePrivatePrefixIfUsed(ViewOf(pszText));
    PSXD_THROW_IF_FAILED(pValue->put_text(ViewOf(pszText)));
  } catch (...) {
    // Without this, a failure would leave the outer element with a Value that has no type or no
    // text.
    pOuter->removeChild(pValue);
    throw;
  }
  return S_OK;
}

void PrintSchemaXmlDocument::AppendNewXMLElement(IXMLDOMElement* pParent, LPCWSTR pszQualifiedName,
                                                 LPCWSTR pszNamespaceURI, IXMLDOMElement** ppElement) {
  if (pParent == nullptr || ppElement == nullptr) PSXD_THROW(E_POINTER);
  *ppElement = nullptr;
  if (pszQualifiedName == nullptr || pszNamespaceURI == nullptr) PSXD_THROW(E_INVALIDARG);
  if (!m_pPrintDocument) PSXD_THROW(E_PENDING);
  // Creating in place works only inside this object's document, so another document's element is
  // sent through the ordinary create and append.
  if (pParent->State() != m_pPrintDocument->State()) {
    // An element of another document refuses it as appendChild does.
    CComPtr<IXMLDOMElement> pElement;
    CreateXMLElement(pszQualifiedName, pszNamespaceURI, &pElement);
    AppendChild(pParent, pElement);
    *ppElement = pElement.Detach();
    return;
  }
  XmlRef<IXMLDOMElement> pElement;
  // The element is made under its parent, so name spaces declared further up are already in reach.
  PSXD_THROW_IF_FAILED(pParent->appendNewElement(pszQualifiedName, UriView(pszNamespaceURI), pElement));
  *ppElement = pElement.Detach();
}

void PrintSchemaXmlDocument::AppendNamedElementWithValue(IXMLDOMElement* pParent, LPCWSTR pszElement,
                                                         LPCWSTR pszName, LPCWSTR pszTypeName,
                                                         LPCWSTR pszText, IXMLDOMElement** ppElement) {
  // A null argument or a foreign parent fails this test and takes the longer way below, whose
  // calls check their arguments and throw.
  if (pParent != nullptr && pszElement != nullptr && pszName != nullptr && m_pPrintDocument &&
      pParent->State() == m_pPrintDocument->State()) {
    // The element, its name, its Value, the Value's type and text in one
    // call: the same nodes as the calls below, with no node object for each.
    // The private prefix is declared at the root first, as those calls
    // declare it when the name or the text uses it.
    if (ppElement != nullptr) *ppElement = nullptr;
    if (m_fPrivatePrefixUndeclared) DeclarePrivatePrefixIfUsed(ViewOf(pszName));
    DeclarePrivatePrefixIfUsed(ViewOf(pszText));
    const Joined kValue(PrintSchemaText::ViewOf(m_bstrFrameworkNsPrefix), u"Value");
    const Joined kType(PrintSchemaText::ViewOf(m_bstrXsiNsPrefix), u"type");
    const Joined kTypeValue(PrintSchemaText::ViewOf(m_bstrXsdNsPrefix), ViewOf(pszTypeName));
    XmlRef<IXMLDOMElement> pElement;
    // A null last argument tells the DOM that the caller does not want the element back.
    PSXD_THROW_IF_FAILED(pParent->appendNamedValueElement(
        ViewOf(pszElement), UriView(PrintSchema::FRAMEWORK_NS_URI), ViewOf(pszName), kValue.view(), kType.view(),
        UriView(PrintSchema::XSI_NS_URI), kTypeValue.view(), ViewOf(pszText), ppElement != nullptr ? &pElement : nullptr));
    if (ppElement != nullptr) *ppElement = pElement.Detach();
    return;
  }
  // The longer way adds the element first and fills it afterwards.
  CComPtr<IXMLDOMElement> pElement;
  AppendNewXMLElement(pParent, pszElement, PrintSchema::FRAMEWORK_NS_URI, &pElement);
  try {
    AppendXMLAttribute(pElement, u"name", nullptr, pszName);
    AppendValue(pElement, pszTypeName, pszText);
  } catch (...) {
    // The half-filled element is taken out before the exception goes on, so the parent is left as
    // it was.
    pParent->removeChild(pElement);
    throw;
  }
  if (ppElement != nullptr) *ppElement = pElement.Detach();
}

void PrintSchemaXmlDocument::AppendPropertyWithValue(IXMLDOMElement* pParent,
                                                     PrintSchema::MsPrintTicketNamespacesEnum eNamespace,
                                                     LPCWSTR pszName, LPCWSTR pszTypeName, LPCWSTR pszText,
                                                     IXMLDOMElement** ppElement) {
  if (ppElement != nullptr) *ppElement = nullptr;
  // Name and type are tested before the prefixes are joined, because a joined name such as "psk:"
  // would no longer look empty.
  if (IsEmptyText(pszName) || IsEmptyText(pszTypeName)) PSXD_THROW(E_INVALIDARG);
  const Joined kName(PrintSchemaText::ViewOf(PropertyPrefix(eNamespace)), pszName);
  const Joined kElement(PrintSchemaText::ViewOf(m_bstrFrameworkNsPrefix), u"Property");
  AppendNamedElementWithValue(pParent, kElement.c_str(), kName.c_str(), pszTypeName, pszText, ppElement);
}

void PrintSchemaXmlDocument::AppendScoredPropertyWithValue(IXMLDOMElement* pParent, LPCWSTR pszName,
                                                           LPCWSTR pszTypeName, LPCWSTR pszText) {
  if (IsEmptyText(pszName)) PSXD_THROW(E_INVALIDARG);
  const Joined kElement(PrintSchemaText::ViewOf(m_bstrFrameworkNsPrefix), u"ScoredProperty");
  // Scored properties built here take their name from the keywords name space. A name in another
  // one needs CreateParameterRefScoredProperty, which accepts a prefix.
  const Joined kName(PrintSchemaText::ViewOf(m_bstrKeywordsNsPrefix), pszName);
  AppendNamedElementWithValue(pParent, kElement.c_str(), kName.c_str(), pszTypeName, pszText, nullptr);
}

HRESULT PrintSchemaXmlDocument::CreateScoredProperty(LPCWSTR pszName, IXMLDOMElement** ppElement) {
  if (ppElement == nullptr) PSXD_THROW(E_POINTER);
  *ppElement = nullptr;
  if (IsEmptyText(pszName)) PSXD_THROW(E_INVALIDARG);
  const Joined kElement(PrintSchemaText::ViewOf(m_bstrFrameworkNsPrefix), u"ScoredProperty");
  // The element is stored in *ppElement before its name is set, so the caller owns it even if the
  // next step throws.
  CreateXMLElement(kElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, ppElement);
  if (*ppElement == nullptr) PSXD_THROW(E_FAIL);
  const Joined kName(PrintSchemaText::ViewOf(m_bstrKeywordsNsPrefix), pszName);
  return AppendXMLAttribute(*ppElement, u"name", nullptr, kName.c_str());
}

HRESULT PrintSchemaXmlDocument::CreateScoredProperty(LPCWSTR pszName, LPCWSTR pszTypeName, LPCWSTR pszText,
                                                     IXMLDOMElement** ppElement) {
  if (ppElement == nullptr) PSXD_THROW(E_POINTER);
  // The text is required here, so a scored property never gets an empty Value by this route.
  if (IsEmptyText(pszName) || IsEmptyText(pszTypeName) || IsEmptyText(pszText)) PSXD_THROW(E_INVALIDARG);
  CreateScoredProperty(pszName, ppElement);
  return AppendValue(*ppElement, pszTypeName, pszText);
}

HRESULT PrintSchemaXmlDocument::CreateScoredProperty(LPCWSTR pszName, IXMLDOMNode* pChild,
                                                     IXMLDOMElement** ppElement) {
  if (pChild == nullptr || ppElement == nullptr) PSXD_THROW(E_POINTER);
  if (IsEmptyText(pszName)) PSXD_THROW(E_INVALIDARG);
  CreateScoredProperty(pszName, ppElement);
  // The DOM moves a node that already has a parent, so pChild leaves its old place when it is
  // appended.
  const HRESULT hr = (*ppElement)->appendChild(pChild);
  PSXD_THROW_IF_FAILED(hr);
  return hr;
}

HRESULT PrintSchemaXmlDocument::CreateStringScoredProperty(LPCWSTR pszName, LPCWSTR pszText,
                                                           IXMLDOMElement** ppElement) {
  if (ppElement == nullptr) PSXD_THROW(E_POINTER);
  if (IsEmptyText(pszName) || IsEmptyText(pszText)) PSXD_THROW(E_INVALIDARG);
  return CreateScoredProperty(pszName, u"string", pszText, ppElement);
}

HRESULT PrintSchemaXmlDocument::CreateIntegerScoredProperty(LPCWSTR pszName, INT iValue, IXMLDOMElement** ppElement) {
  if (ppElement == nullptr) PSXD_THROW(E_POINTER);
  if (IsEmptyText(pszName)) PSXD_THROW(E_INVALIDARG);
  // The temporary Integer lives until the end of this full expression, so its characters stay
  // valid throughout the call.
  return CreateScoredProperty(pszName, u"integer", PrintSchemaText::Integer(iValue).c_str(), ppElement);
}

HRESULT PrintSchemaXmlDocument::CreateRealScoredProperty(LPCWSTR pszName, FLOAT fValue, IXMLDOMElement** ppElement) {
  if (ppElement == nullptr) PSXD_THROW(E_POINTER);
  if (IsEmptyText(pszName)) PSXD_THROW(E_INVALIDARG);
  CXString csValue;
  // The value is rounded to two decimals: 0.5 becomes "0.50" and 1.239 becomes "1.24".
  csValue.Format(u"%.2f", static_cast<double>(fValue));
  return CreateScoredProperty(pszName, u"decimal", csValue, ppElement);
}

// pszPrefix must bring its own colon, since the two texts are joined as they are. The element is
// built in a local pointer, so *ppElement changes only on success.
void PrintSchemaXmlDocument::CreateParameterRef(LPCWSTR pszPrefix, LPCWSTR pszName, IXMLDOMElement** ppElement) {
  if (ppElement == nullptr) PSXD_THROW(E_POINTER);
  if (IsEmptyText(pszPrefix) || IsEmptyText(pszName)) PSXD_THROW(E_INVALIDARG);
  const Joined kElement(PrintSchemaText::ViewOf(m_bstrFrameworkNsPrefix), u"ParameterRef");
  CComPtr<IXMLDOMElement> pRef;
  CreateXMLElement(kElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, &pRef);
  if (!pRef) PSXD_THROW(E_FAIL);
  const Joined kName(pszPrefix, pszName);
  AppendXMLAttribute(pRef, u"name", nullptr, kName.c_str());
  *ppElement = pRef.Detach();
}

void PrintSchemaXmlDocument::CreateParameterRefScoredProperty(LPCWSTR pszPrefix1, LPCWSTR pszName1,
                                                              LPCWSTR pszPrefix2, LPCWSTR pszName2,
                                                              IXMLDOMElement** ppElement) {
  if (ppElement == nullptr) PSXD_THROW(E_POINTER);
  *ppElement = nullptr;
  // The first prefix and name label the property, the second pair names the parameter that
  // supplies its value. The result is a ScoredProperty with a ParameterRef child and no Value, the
  // form GetNodeValue resolves through an initialiser.
  const Joined kElement(PrintSchemaText::ViewOf(m_bstrFrameworkNsPrefix), u"ScoredProperty");
  CreateXMLElement(kElement.c_str(), PrintSchema::FRAMEWORK_NS_URI, ppElement);
  if (*ppElement == nullptr) PSXD_THROW(E_FAIL);
  const Joined kName(ViewOf(pszPrefix1), ViewOf(pszName1));
  AppendXMLAttribute(*ppElement, u"name", nullptr, kName.c_str());
  CComPtr<IXMLDOMElement> pRef;
  // This checks the second pair and throws if either part is empty; the first pair is joined
  // without a check.
  CreateParameterRef(pszPrefix2, pszName2, &pRef);
  PSXD_THROW_IF_FAILED((*ppElement)->appendChild(pRef));
}

void PrintSchemaXmlDocument::AppendChildToRootNode(IXMLDOMElement* pElement) {
  // The root is null for an object made without a document, which therefore gives E_POINTER here
  // and not E_PENDING.
  if (pElement == nullptr || !m_pRootNode) PSXD_THROW(E_POINTER);
  PSXD_THROW_IF_FAILED(m_pRootNode->appendChild(pElement));
}

void PrintSchemaXmlDocument::AppendChild(IXMLDOMElement* pParent, IXMLDOMElement* pChild) {
  if (pParent == nullptr || pChild == nullptr) PSXD_THROW(E_POINTER);
  PSXD_THROW_IF_FAILED(pParent->appendChild(pChild));
}

void PrintSchemaXmlDocument::AppendChildIntegerProperty(IXMLDOMElement* pParent,
                                                        PrintSchema::MsPrintTicketNamespacesEnum eNamespace,
                                                        LPCWSTR pszName, INT iValue) {
  if (pParent == nullptr) PSXD_THROW(E_INVALIDARG);
  AppendPropertyWithValue(pParent, eNamespace, pszName, u"integer", PrintSchemaText::Integer(iValue).c_str());
}

void PrintSchemaXmlDocument::AppendChildStringProperty(IXMLDOMElement* pParent,
                                                       PrintSchema::MsPrintTicketNamespacesEnum eNamespace,
                                                       LPCWSTR pszName, LPCWSTR pszText) {
  if (pParent == nullptr) PSXD_THROW(E_INVALIDARG);
  // A null or empty text passes and gives an empty Value, unlike AppendChildStringScoredProperty,
  // which refuses it.
  AppendPropertyWithValue(pParent, eNamespace, pszName, u"string", pszText);
}

void PrintSchemaXmlDocument::AppendChildIntegerScoredProperty(IXMLDOMElement* pParent, LPCWSTR pszName, INT iValue) {
  if (pParent == nullptr) PSXD_THROW(E_INVALIDARG);
  AppendScoredPropertyWithValue(pParent, pszName, u"integer", PrintSchemaText::Integer(iValue).c_str());
}

void PrintSchemaXmlDocument::AppendChildStringScoredProperty(IXMLDOMElement* pParent, LPCWSTR pszName,
                                                             LPCWSTR pszText) {
  if (pParent == nullptr) PSXD_THROW(E_INVALIDARG);
  if (IsEmptyText(pszName) || IsEmptyText(pszText)) PSXD_THROW(E_INVALIDARG);
  AppendScoredPropertyWithValue(pParent, pszName, u"string", pszText);
}

void PrintSchemaXmlDocument::AppendChildQNameScoredProperty(IXMLDOMElement* pParent, LPCWSTR pszName,
                                                            LPCWSTR pszKeyword) {
  if (pParent == nullptr) PSXD_THROW(E_INVALIDARG);
  // The value is a qualified name in the keywords name space: "Landscape" becomes "psk:Landscape"
  // under that prefix.
  const Joined kValue(PrintSchemaText::ViewOf(m_bstrKeywordsNsPrefix), ViewOf(pszKeyword));
  if (IsEmptyText(pszName) || kValue.c_str()[0] == 0) PSXD_THROW(E_INVALIDARG);
  AppendScoredPropertyWithValue(pParent, pszName, u"QName", kValue.c_str());
}

void PrintSchemaXmlDocument::AppendChildParameterRefScoredProperty(IXMLDOMElement* pParent, LPCWSTR pszPrefix1,
                                                                   LPCWSTR pszName1, LPCWSTR pszPrefix2,
                                                                   LPCWSTR pszName2) {
  if (pParent == nullptr) PSXD_THROW(E_POINTER);
  CComPtr<IXMLDOMElement> pProperty;
  // The property is finished before it is appended, so a failure while building it leaves the
  // parent unchanged.
  CreateParameterRefScoredProperty(pszPrefix1, pszName1, pszPrefix2, pszName2, &pProperty);
  PSXD_THROW_IF_FAILED(pParent->appendChild(pProperty));
}

// ---------------------------------------------------------------------------
// Deletion
// ---------------------------------------------------------------------------

HRESULT PrintSchemaXmlDocument::DeleteNode(IXMLDOMNode* pNode) {
  if (pNode == nullptr) PSXD_THROW(E_POINTER);
  XmlRef<IXMLDOMNode> pParent;
  HRESULT hr = pNode->get_parentNode(pParent);
  PSXD_THROW_IF_FAILED(hr);
  // A node without a parent, such as one already taken out, cannot be removed. That is S_FALSE and
  // not an error.
  if (hr == S_FALSE || !pParent) return S_FALSE;
  XmlRef<IXMLDOMNode> pRemoved;
  // The node only leaves the tree; the caller's reference to it stays valid.
  PSXD_THROW_IF_FAILED(pParent->removeChild(pNode, &pRemoved));
  if (!pRemoved) PSXD_THROW(E_FAIL);
  return S_OK;
}

HRESULT PrintSchemaXmlDocument::DeleteFeatureNodeIfExists(LPCWSTR pszNsPrefix, LPCWSTR pszFeatureName) {
  CComBSTR bstrPrefix(pszNsPrefix);
  CComPtr<IXMLDOMNode> pFeature;
  // GetNode returns a single match, so one call removes at most one instance of the feature.
  if (GetFeatureNodeIfExists(bstrPrefix, pszFeatureName, &pFeature) == S_FALSE) return S_FALSE;
  return DeleteNode(pFeature);
}

HRESULT PrintSchemaXmlDocument::DeleteFeatureNodeIfADuplicateExists(LPCWSTR pszNsPrefix, LPCWSTR pszFeatureName) {
  if (!m_pPrintDocument) PSXD_THROW(E_PENDING);
  CComBSTR bstrPrefix(pszNsPrefix);
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddFeature(bstrPrefix, pszFeatureName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  XmlRef<IXMLDOMNodeList> pFeatures;
  PSXD_THROW_IF_FAILED(m_pPrintDocument->selectNodes(FromBstr(bstrQuery), pFeatures));
  LONG iNodeCount = 0;
  HRESULT hr = pFeatures->get_length(iNodeCount);
  PSXD_THROW_IF_FAILED(hr);
  // None or one instance is the normal state, and nothing is deleted.
  if (iNodeCount < 2) return hr;
  X_ASSERT(iNodeCount <=2,
           u"DeleteFeatureNodeIfADuplicateExists(): %u instances of feature, %s, were found. This method only supports "
           u"removal of a single unwanted duplicate entry. More than one duplicate is never expected! Is the driver "
           u"using a new version of the base driver?",
           static_cast<unsigned>(iNodeCount), pszFeatureName != nullptr ? pszFeatureName : u"");
  XmlRef<IXMLDOMNode> pFirst;
  // The first instance goes and the later one stays. One call removes one node, so three instances
  // would still leave two.
  PSXD_THROW_IF_FAILED(pFeatures->get_item(0, pFirst));
  return DeleteNode(pFirst.get());
}

HRESULT PrintSchemaXmlDocument::DeletePrivateFeatures(LPCWSTR pszNamespaceURI) {
  if (IsEmptyText(pszNamespaceURI)) PSXD_THROW(E_INVALIDARG);
  if (!m_pPrintDocument) PSXD_THROW(E_PENDING);
  CComBSTR bstrUri(pszNamespaceURI);
  // Starts out null because GetPrefixFromURI frees what it finds here before it stores the prefix.
  CComBSTR bstrPrefix;
  // A name space the root does not declare has no private features.
  if (GetPrefixFromURI(bstrUri, &bstrPrefix) == S_FALSE) return S_FALSE;
  const std::u16string strPrefix = FromBstr(bstrPrefix);
  XmlRef<IXMLDOMNodeList> pFeatures;
  PSXD_THROW_IF_FAILED(
      m_pPrintDocument->selectNodes(u"//" + FromBstr(m_bstrFrameworkNsPrefix) + u"Feature", pFeatures));
  PSXD_THROW_IF_FAILED(pFeatures->reset());
  for (;;) {
    XmlRef<IXMLDOMNode> pFeature;
    HRESULT hr = pFeatures->nextNode(pFeature);
    PSXD_THROW_IF_FAILED(hr);
    // The end of the list is the regular way out, so S_FALSE comes back whether or not features
    // were deleted; the result cannot be used to tell.
    if (hr == S_FALSE || !pFeature) return S_FALSE;
    XmlRef<IXMLDOMNamedNodeMap> pAttributes;
    hr = pFeature->get_attributes(pAttributes);
    PSXD_THROW_IF_FAILED(hr);
    if (!pAttributes) continue;
    XmlRef<IXMLDOMNode> pName;
    hr = pAttributes->getNamedItem(u"name", pName);
    PSXD_THROW_IF_FAILED(hr);
    if (!pName) continue;
    std::u16string strName;
    PSXD_THROW_IF_FAILED(pName->get_text(strName));
    // The prefix includes its colon, so "ns1:" does not match a feature named "ns10:Tray".
    if (strName.compare(0, strPrefix.size(), strPrefix) == 0) DeleteNode(pFeature.get());
  }
}

HRESULT PrintSchemaXmlDocument::DeletePropertyNodesIfExist(LPCWSTR pszNsPrefix, LPCWSTR pszPropertyName) {
  // An empty name is refused first, before any query is built from it.
  if (IsEmptyText(pszPropertyName)) PSXD_THROW(E_FAIL);
  if (!m_pPrintDocument) PSXD_THROW(E_PENDING);
  CComBSTR bstrPrefix(pszNsPrefix);
  PrintTicketQueryBuilder oQuery(m_bstrFrameworkNsPrefix);
  oQuery.AddProperty(bstrPrefix, pszPropertyName);
  CComBSTR bstrQuery;
  oQuery.GetQuery(&bstrQuery);
  XmlRef<IXMLDOMNodeList> pProperties;
  PSXD_THROW_IF_FAILED(m_pPrintDocument->selectNodes(FromBstr(bstrQuery), pProperties));
  LONG cProperties = 0;
  HRESULT hr = pProperties->get_length(cProperties);
  PSXD_THROW_IF_FAILED(hr);
  // The count is taken once and the index rises after each deletion. This relies on the list
  // keeping its items while their nodes leave the document; a list that shrank would skip every
  // second property.
  for (LONG i = 0; i < cProperties; ++i) {
    XmlRef<IXMLDOMNode> pProperty;
    PSXD_THROW_IF_FAILED(pProperties->get_item(i, pProperty));
    hr = DeleteNode(pProperty.get());
  }
  // With no match this is still the result of get_length, so a missing property counts as success.
  // Otherwise it is the result of the last deletion.
  return hr;
}
