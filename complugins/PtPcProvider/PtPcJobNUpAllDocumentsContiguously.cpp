#include "PtPcJobNUpAllDocumentsContiguously.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "ComBstr.h"
#include "ComPtr.h"
#include "DataModelIds.h"
#include "IXMLDOMElement.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketXmlDocument.h"

namespace {

constexpr LPCWSTR kpszNUpFeature = u"JobNUpAllDocumentsContiguously";
constexpr LPCWSTR kpszPagesPerSheet = u"PagesPerSheet";
constexpr UINT kuNUpDisplayName = 2913;
constexpr HRESULT khrNotFound = static_cast<HRESULT>(0x80070490);

struct NUpRow {
  INT iPagesPerSheet;
  LONG lLayout;
  UINT uDisplayName;
};

constexpr NUpRow kaNUpRows[] = {
    {1, DataModelIds::VAL_PAGE_LAYOUT_1_UP, 722},  {2, DataModelIds::VAL_PAGE_LAYOUT_2_UP, 4724}, {4, DataModelIds::VAL_PAGE_LAYOUT_4_UP, 3289},
    {6, DataModelIds::VAL_PAGE_LAYOUT_6_UP, 2881}, {9, DataModelIds::VAL_PAGE_LAYOUT_9_UP, 2096}, {16, DataModelIds::VAL_PAGE_LAYOUT_16_UP, 342},
};

}  // namespace

PtPcJobNUpAllDocumentsContiguously::PtPcJobNUpAllDocumentsContiguously(OrdanPtProvider* poProvider)
    : PtPcFeature(poProvider) {}

PtPcJobNUpAllDocumentsContiguously::~PtPcJobNUpAllDocumentsContiguously() = default;

HRESULT PtPcJobNUpAllDocumentsContiguously::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                                    PrintTicketXmlDocument&, DEVMODEW*) {
  OrdanPtProvider& roProvider = *GetProvider();
  roCapabilities.DeleteFeatureNodeIfExists(roCapabilities.GetKeywordsNsPrefix(), kpszNUpFeature);
  CComBSTR bstrFeature = PtPcSchema::AllocateString(kpszNUpFeature);
  CComBSTR bstrDisplayName = PtPcSchema::AllocateString(PtPcSchema::LoadProductString(roProvider, kuNUpDisplayName));
  CComPtr<IXMLDOMElement> pFeature;
  roCapabilities.CreatePickOneFeature(bstrFeature, bstrDisplayName, &pFeature);
  CComBSTR bstrConstrained = PtPcSchema::AllocateString(u"None");
  CComBSTR bstrKeywords = roCapabilities.GetKeywordsNsPrefix();
  for (const NUpRow& kroRow : kaNUpRows) {
    CComBSTR bstrOptionName =
        PtPcSchema::AllocateString(PtPcSchema::LoadProductString(roProvider, kroRow.uDisplayName));
    CComPtr<IXMLDOMElement> pOption;
    roCapabilities.CreateOption(nullptr, bstrKeywords, bstrOptionName, bstrConstrained, &pOption);
    roCapabilities.AppendChildIntegerScoredProperty(pOption, kpszPagesPerSheet, kroRow.iPagesPerSheet);
    if (kroRow.iPagesPerSheet == 1)
      roCapabilities.AppendChildStringProperty(pOption, PrintSchema::MSPT_NS_FRAMEWORK, u"IdentityOption", u"True");
    roCapabilities.AppendChild(pFeature, pOption);
  }
  roCapabilities.AppendChildToRootNode(pFeature);
  return S_OK;
}

HRESULT PtPcJobNUpAllDocumentsContiguously::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket,
                                                                        DEVMODEW*) {
  CComBSTR bstrFeature = PtPcSchema::AllocateString(kpszNUpFeature);
  CComBSTR bstrProperty = PtPcSchema::AllocateString(kpszPagesPerSheet);
  INT iCount = 1;
  const HRESULT hr = roPrintTicket.GetScoredPropertyValue(bstrFeature, bstrProperty, &iCount);
  if (hr == khrNotFound) return S_OK;
  // Any other failed read leaves one page per side.
  if (hr < 0) iCount = 1;
  LONG lLayout = 0;
  for (const NUpRow& kroRow : kaNUpRows)
    if (kroRow.iPagesPerSheet == iCount) lLayout = kroRow.lLayout;
  if (lLayout == 0) {
    X_UNREACHABLE(u"PtPcJobNUpAllDocumentsContiguously::ConvertPrintTicketToDevmode(): unexpected PagesPerSheet %i; "
                  u"printing one page per side.",
                  int(iCount));
    lLayout = DataModelIds::VAL_PAGE_LAYOUT_1_UP;
  }
  AttributeBytesIndexedList* poList = GetProvider()->GetAttributeBytesIndexedListPtr();
  if (poList == nullptr) return S_OK;
  bool fHeld = false;
  poList->GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT), &fHeld);
  if (!fHeld && lLayout == DataModelIds::VAL_PAGE_LAYOUT_1_UP) return S_OK;
  poList->SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT),
                            AttributeBytesOptionValue(AttributeBytesValueId(lLayout)));
  return S_OK;
}

HRESULT PtPcJobNUpAllDocumentsContiguously::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket,
                                                                        XDevmode&) {
  AttributeBytesIndexedList* poList = GetProvider()->GetAttributeBytesIndexedListPtr();
  const LONG klLayout =
      poList != nullptr ? poList->GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT))
                        : DataModelIds::VAL_UNSPECIFIED;
  INT iCount = 0;
  for (const NUpRow& kroRow : kaNUpRows)
    if (kroRow.lLayout == klLayout) iCount = kroRow.iPagesPerSheet;
  if (iCount == 0) {
    if (klLayout != DataModelIds::VAL_UNSPECIFIED)
      X_UNREACHABLE(u"PtPcJobNUpAllDocumentsContiguously::ConvertDevmodeToPrintTicket(): unexpected "
                    u"kvnd-page-layout %i; writing one page per side.",
                    int(klLayout));
    iCount = 1;
  }
  roPrintTicket.DeleteFeatureNodeIfExists(roPrintTicket.GetKeywordsNsPrefix(), kpszNUpFeature);
  CComBSTR bstrFeature = PtPcSchema::AllocateString(kpszNUpFeature);
  CComPtr<IXMLDOMElement> pFeature, pOption;
  const HRESULT hr = roPrintTicket.CreateFeatureOptionPair(true, bstrFeature, &pFeature, &pOption);
  if (hr < 0) X_THROW_COM(hr, u"%s", PtPcSchema::FormatFailedHresult(u"PtPcJobNUpAllDocumentsContiguously::ConvertDevmodeToPrintTicket", hr).GetLpcwstr());
  roPrintTicket.AppendChildIntegerScoredProperty(pOption, kpszPagesPerSheet, iCount);
  roPrintTicket.AppendChildToRootNode(pFeature);
  return S_OK;
}
