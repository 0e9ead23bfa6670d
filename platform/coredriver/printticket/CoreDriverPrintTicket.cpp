#include "CoreDriverPrintTicket.h"

#include <optional>
#include <string>

#include "IXMLDOMElement.h"
#include "IXMLDOMNamedNodeMap.h"
#include "IXMLDOMNode.h"
#include "IXMLDOMNodeList.h"
#include "PrintSchemaNamespaces.h"

namespace {

using printschema::kszFrameworkUri;
using printschema::kszKeywordsUri;
using printschema::kszXmlnsUri;
using printschema::kszXsdUri;
using printschema::kszXsiUri;

// The forms the core driver names by the Print Schema's keywords, their
// sizes portrait in microns.
struct PaperRow {
  short sPaper;
  const char16_t* pszOption;
  int iWidth, iHeight;
};
constexpr PaperRow kaPapers[] = {
    {1, u"NorthAmericaLetter", 215900, 279400},       {5, u"NorthAmericaLegal", 215900, 355600},
    {7, u"NorthAmericaExecutive", 184150, 266700},    {8, u"ISOA3", 297000, 420000},
    {9, u"ISOA4", 210000, 297000},                    {11, u"ISOA5", 148000, 210000},
    {12, u"JISB4", 257000, 364000},                   {13, u"JISB5", 182000, 257000},
    {17, u"NorthAmerica11x17", 279400, 431800},       {20, u"NorthAmericaNumber10Envelope", 104775, 241300},
    {27, u"ISODLEnvelope", 110000, 220000},           {28, u"ISOC5Envelope", 162000, 229000},
    {34, u"ISOB5Envelope", 176000, 250000},           {37, u"NorthAmericaMonarchEnvelope", 98425, 190500},
};

struct OptionRow {
  short sValue;
  const char16_t* pszOption;
};
constexpr OptionRow kaOrientations[] = {{1, u"Portrait"}, {2, u"Landscape"}};
constexpr OptionRow kaCollations[] = {{0, u"Uncollated"}, {1, u"Collated"}};
constexpr OptionRow kaDuplexes[] = {{1, u"OneSided"}, {2, u"TwoSidedLongEdge"}, {3, u"TwoSidedShortEdge"}};

// The prefix the root binds to the URI; with fDeclare, one it declares
// (the given one, or that one with a number) when it binds none.
std::u16string PrefixOf(IXMLDOMElement* pRoot, const char16_t* pszUri, const char16_t* pszWanted, bool fDeclare) {
  XmlRef<IXMLDOMNamedNodeMap> apoAttributes;
  LONG cAttributes = 0;
  if (pRoot->get_attributes(apoAttributes) == S_OK && apoAttributes.get() != nullptr)
    apoAttributes->get_length(cAttributes);
  for (LONG i = 0; i < cAttributes; ++i) {
    XmlRef<IXMLDOMNode> apoAttribute;
    std::u16string strName, strValue;
    if (apoAttributes->get_item(i, apoAttribute) != S_OK || apoAttribute.get() == nullptr) continue;
    apoAttribute->get_nodeName(strName);
    apoAttribute->get_text(strValue);
    if (strName.rfind(u"xmlns:", 0) == 0 && strValue == pszUri) return strName.substr(6);
  }
  if (!fDeclare) return std::u16string();
  std::u16string strPrefix = pszWanted;
  for (int i = 1;; ++i) {
    std::optional<std::u16string> oBound;
    pRoot->getAttribute(u"xmlns:" + strPrefix, oBound);
    if (!oBound) break;
    strPrefix = std::u16string(pszWanted) + std::u16string(1, char16_t(u'0' + i % 10));
  }
  pRoot->setAttributeWithNamespace(u"xmlns:" + strPrefix, kszXmlnsUri, pszUri);
  return strPrefix;
}

std::u16string Decimal(long lValue) {
  std::u16string str;
  for (char c : std::to_string(lValue)) str.push_back(char16_t(c));
  return str;
}

struct Prefixes {
  std::u16string strFramework, strKeywords, strXsi, strXsd;
};

// The root's child element of the framework's kind ("Feature",
// "ParameterInit") with that name attribute.
XmlRef<IXMLDOMElement> FindNamed(IXMLDOMElement* pRoot, const char16_t* pszKind, const std::u16string& krstrName) {
  XmlRef<IXMLDOMNode> apoChild;
  for (pRoot->get_firstChild(apoChild); apoChild.get() != nullptr;) {
    std::u16string strBase, strUri;
    apoChild->get_baseName(strBase);
    apoChild->get_namespaceURI(strUri);
    XmlRef<IXMLDOMElement> apoElement;
    if (strBase == pszKind && strUri == kszFrameworkUri && apoChild->QueryInterface(apoElement) == S_OK) {
      std::optional<std::u16string> oName;
      apoElement->getAttribute(u"name", oName);
      if (oName && *oName == krstrName) return apoElement;
    }
    XmlRef<IXMLDOMNode> apoNext;
    apoChild->get_nextSibling(apoNext);
    apoChild = std::move(apoNext);
  }
  return XmlRef<IXMLDOMElement>();
}

void RemoveNamed(IXMLDOMElement* pRoot, const char16_t* pszKind, const std::u16string& krstrName) {
  for (XmlRef<IXMLDOMElement> apoOld = FindNamed(pRoot, pszKind, krstrName); apoOld.get() != nullptr;
       apoOld = FindNamed(pRoot, pszKind, krstrName))
    pRoot->removeChild(apoOld.get());
}

HRESULT WriteFeature(IXMLDOMElement* pRoot, const Prefixes& kro, const char16_t* pszFeature, const char16_t* pszOption,
                     const PaperRow* kpPaper = nullptr) {
  const std::u16string kstrFeature = kro.strKeywords + u":" + pszFeature;
  RemoveNamed(pRoot, u"Feature", kstrFeature);
  XmlRef<IXMLDOMElement> apoFeature, apoOption;
  HRESULT hr = pRoot->appendNewElement(kro.strFramework + u":Feature", kszFrameworkUri, apoFeature);
  if (hr != S_OK) return hr;
  apoFeature->setAttribute(u"name", kstrFeature);
  hr = apoFeature->appendNewElement(kro.strFramework + u":Option", kszFrameworkUri, apoOption);
  if (hr != S_OK) return hr;
  apoOption->setAttribute(u"name", kro.strKeywords + u":" + pszOption);
  if (kpPaper == nullptr) return S_OK;
  for (const auto& [kpszProperty, iMicrons] :
       {std::pair<const char16_t*, int>{u"MediaSizeWidth", kpPaper->iWidth}, {u"MediaSizeHeight", kpPaper->iHeight}}) {
    hr = apoOption->appendNamedValueElement(kro.strFramework + u":ScoredProperty", kszFrameworkUri,
                                            kro.strKeywords + u":" + kpszProperty, kro.strFramework + u":Value",
                                            kro.strXsi + u":type", kszXsiUri, kro.strXsd + u":integer",
                                            Decimal(iMicrons), nullptr);
    if (hr != S_OK) return hr;
  }
  return S_OK;
}

template <size_t N>
const char16_t* OptionOf(const OptionRow (&kaRows)[N], short sValue) {
  for (const OptionRow& kr : kaRows)
    if (kr.sValue == sValue) return kr.pszOption;
  return nullptr;
}

// The keyword option a feature of the ticket selects ("" when it selects
// none or one of another name space).
std::u16string SelectedKeyword(IXMLDOMElement* pRoot, const Prefixes& kro, const char16_t* pszFeature) {
  XmlRef<IXMLDOMElement> apoFeature = FindNamed(pRoot, u"Feature", kro.strKeywords + u":" + pszFeature);
  if (apoFeature.get() == nullptr) return std::u16string();
  XmlRef<IXMLDOMNode> apoChild;
  for (apoFeature->get_firstChild(apoChild); apoChild.get() != nullptr;) {
    std::u16string strBase, strUri;
    apoChild->get_baseName(strBase);
    apoChild->get_namespaceURI(strUri);
    XmlRef<IXMLDOMElement> apoOption;
    if (strBase == u"Option" && strUri == kszFrameworkUri && apoChild->QueryInterface(apoOption) == S_OK) {
      std::optional<std::u16string> oName;
      apoOption->getAttribute(u"name", oName);
      const std::u16string kstrStart = kro.strKeywords + u":";
      if (!oName || oName->rfind(kstrStart, 0) != 0) return std::u16string();
      return oName->substr(kstrStart.size());
    }
    XmlRef<IXMLDOMNode> apoNext;
    apoChild->get_nextSibling(apoNext);
    apoChild = std::move(apoNext);
  }
  return std::u16string();
}

template <size_t N>
bool ReadOption(IXMLDOMElement* pRoot, const Prefixes& kro, const char16_t* pszFeature, const OptionRow (&kaRows)[N],
                short& rsValue) {
  const std::u16string kstrOption = SelectedKeyword(pRoot, kro, pszFeature);
  for (const OptionRow& kr : kaRows)
    if (kstrOption == kr.pszOption) {
      rsValue = kr.sValue;
      return true;
    }
  return false;
}

bool RootOf(IXMLDOMDocument2* pTicket, XmlRef<IXMLDOMElement>& rapoRoot) {
  return pTicket != nullptr && pTicket->get_documentElement(rapoRoot) == S_OK && rapoRoot.get() != nullptr;
}

}  // namespace

HRESULT CoreDriverDevModeToPrintTicket(const DEVMODEW* pDevmode, IXMLDOMDocument2* pTicket) {
  XmlRef<IXMLDOMElement> apoRoot;
  if (pDevmode == nullptr || pDevmode->dmSize < sizeof(DEVMODEW) || !RootOf(pTicket, apoRoot)) return E_INVALIDARG;
  IXMLDOMElement* pRoot = apoRoot.get();
  Prefixes oPrefixes{PrefixOf(pRoot, kszFrameworkUri, u"psf", true), PrefixOf(pRoot, kszKeywordsUri, u"psk", true),
                     PrefixOf(pRoot, kszXsiUri, u"xsi", true), PrefixOf(pRoot, kszXsdUri, u"xsd", true)};
  HRESULT hr = S_OK;
  const auto keep = [&hr](HRESULT hrStep) {
    if (hr == S_OK && hrStep != S_OK) hr = hrStep;
  };
  if (pDevmode->dmFields & DM_PAPERSIZE) {
    for (const PaperRow& kr : kaPapers)
      if (kr.sPaper == pDevmode->dmPaperSize) keep(WriteFeature(pRoot, oPrefixes, u"PageMediaSize", kr.pszOption, &kr));
  }
  if (const char16_t* kpsz = OptionOf(kaOrientations, pDevmode->dmOrientation);
      kpsz != nullptr && (pDevmode->dmFields & DM_ORIENTATION))
    keep(WriteFeature(pRoot, oPrefixes, u"PageOrientation", kpsz));
  if (const char16_t* kpsz = OptionOf(kaCollations, pDevmode->dmCollate);
      kpsz != nullptr && (pDevmode->dmFields & DM_COLLATE))
    keep(WriteFeature(pRoot, oPrefixes, u"DocumentCollate", kpsz));
  if (const char16_t* kpsz = OptionOf(kaDuplexes, pDevmode->dmDuplex); kpsz != nullptr && (pDevmode->dmFields & DM_DUPLEX))
    keep(WriteFeature(pRoot, oPrefixes, u"JobDuplexAllDocumentsContiguously", kpsz));
  if ((pDevmode->dmFields & DM_COPIES) && pDevmode->dmCopies > 0) {
    const std::u16string kstrName = oPrefixes.strKeywords + u":JobCopiesAllDocuments";
    RemoveNamed(pRoot, u"ParameterInit", kstrName);
    const std::u16string strCopies = Decimal(pDevmode->dmCopies);
    keep(pRoot->appendNamedValueElement(oPrefixes.strFramework + u":ParameterInit", kszFrameworkUri, kstrName,
                                        oPrefixes.strFramework + u":Value", oPrefixes.strXsi + u":type", kszXsiUri,
                                        oPrefixes.strXsd + u":integer", strCopies, nullptr));
  }
  return hr;
}

HRESULT CoreDriverPrintTicketToDevMode(IXMLDOMDocument2* pTicket, DEVMODEW* pDevmode) {
  XmlRef<IXMLDOMElement> apoRoot;
  if (pDevmode == nullptr || pDevmode->dmSize < sizeof(DEVMODEW) || !RootOf(pTicket, apoRoot)) return E_INVALIDARG;
  IXMLDOMElement* pRoot = apoRoot.get();
  const Prefixes koPrefixes{PrefixOf(pRoot, kszFrameworkUri, u"psf", false),
                            PrefixOf(pRoot, kszKeywordsUri, u"psk", false), std::u16string(), std::u16string()};
  if (koPrefixes.strKeywords.empty()) return S_OK;
  const std::u16string kstrPaper = SelectedKeyword(pRoot, koPrefixes, u"PageMediaSize");
  for (const PaperRow& kr : kaPapers)
    if (kstrPaper == kr.pszOption) {
      pDevmode->dmPaperSize = kr.sPaper;
      pDevmode->dmFields = (pDevmode->dmFields | DM_PAPERSIZE) & ~DWORD(DM_PAPERLENGTH | DM_PAPERWIDTH);
    }
  if (ReadOption(pRoot, koPrefixes, u"PageOrientation", kaOrientations, pDevmode->dmOrientation))
    pDevmode->dmFields |= DM_ORIENTATION;
  if (ReadOption(pRoot, koPrefixes, u"DocumentCollate", kaCollations, pDevmode->dmCollate))
    pDevmode->dmFields |= DM_COLLATE;
  if (ReadOption(pRoot, koPrefixes, u"JobDuplexAllDocumentsContiguously", kaDuplexes, pDevmode->dmDuplex))
    pDevmode->dmFields |= DM_DUPLEX;
  if (XmlRef<IXMLDOMElement> apoCopies =
          FindNamed(pRoot, u"ParameterInit", koPrefixes.strKeywords + u":JobCopiesAllDocuments");
      apoCopies.get() != nullptr) {
    std::u16string strText;
    apoCopies->get_text(strText);
    long lCopies = 0;
    bool fDigits = !strText.empty() && strText.size() <= 5;
    for (char16_t ch : strText) {
      if (ch < u'0' || ch > u'9') fDigits = false;
      lCopies = lCopies * 10 + (ch - u'0');
    }
    // A count the field cannot hold is not taken.
    if (fDigits && lCopies >= 1 && lCopies <= 32767) {
      pDevmode->dmCopies = static_cast<short>(lCopies);
      pDevmode->dmFields |= DM_COPIES;
    }
  }
  return S_OK;
}
