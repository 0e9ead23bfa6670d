/*
 * Translates one-sided and two-sided printing between print schema options and the public DEVMODE.
 * One table of rows serves all three directions: it lists the options offered, turns an option
 * into a dmDuplex value and turns that value back into an option. Both conversions first ask
 * whether the model's list holds a "sides" value, because without one the printer's default
 * decides and dmDuplex is neither written nor read.
 */
#include "PtPcJobDuplexAllDocumentsContiguously.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "CXString.h"
#include "ComBstr.h"
#include "ComPtr.h"
#include "DataModelIds.h"
#include "IXMLDOMElement.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketXmlDocument.h"
#include "ProductData.h"
#include "XDevmode.h"

namespace {

constexpr LPCWSTR kpszDuplexFeature = u"JobDuplexAllDocumentsContiguously";
constexpr UINT kuDuplexDisplayName = 4083;
constexpr UINT kuPrinterDefaultDisplayName = 2685;
constexpr HRESULT khrNotFound = static_cast<HRESULT>(0x80070490);

// One option in its three forms: schema name, dmDuplex value and string id of the display name. A
// row added to the table takes effect in the capabilities and in both conversions.
struct DuplexRow {
  LPCWSTR pszOption;
  short sDuplex;
  UINT uDisplayName;
};

constexpr DuplexRow kaDuplexRows[] = {
    {u"OneSided", 1, 2376},          // DMDUP_SIMPLEX
    {u"TwoSidedLongEdge", 2, 3451},  // DMDUP_VERTICAL
    {u"TwoSidedShortEdge", 3, 2926},  // DMDUP_HORIZONTAL
};

// Only the presence of the item counts, not its value. A provider without a list answers false,
// which the callers treat like printer default.
bool IsSidesHeld(OrdanPtProvider& roProvider) {
  AttributeBytesIndexedList* poList = roProvider.GetAttributeBytesIndexedListPtr();
  bool fFound = false;
  if (poList != nullptr) poList->GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_SIDES), &fFound);
  return fFound;
}

}  // namespace

PtPcJobDuplexAllDocumentsContiguously::PtPcJobDuplexAllDocumentsContiguously(OrdanPtProvider* poProvider)
    : PtPcFeature(poProvider) {}

PtPcJobDuplexAllDocumentsContiguously::~PtPcJobDuplexAllDocumentsContiguously() = default;

HRESULT PtPcJobDuplexAllDocumentsContiguously::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                                       PrintTicketXmlDocument&, DEVMODEW*) {
  OrdanPtProvider& roProvider = *GetProvider();
  // Removes a feature left by an earlier call, so the document never ends up with two.
  roCapabilities.DeleteFeatureNodeIfExists(roCapabilities.GetKeywordsNsPrefix(), kpszDuplexFeature);
  CComBSTR bstrFeature = PtPcSchema::AllocateString(kpszDuplexFeature);
  CComBSTR bstrDisplayName =
      PtPcSchema::AllocateString(PtPcSchema::LoadProductString(roProvider, kuDuplexDisplayName));
  CComPtr<IXMLDOMElement> pFeature;
  roCapabilities.CreatePickOneFeature(bstrFeature, bstrDisplayName, &pFeature);
  CComBSTR bstrConstrained = PtPcSchema::AllocateString(u"None");
  // The prefix chosen here decides the option's namespace: standard names go under the schema
  // keywords, the private name under the user keywords.
  const auto Append = [&](LPCWSTR pszOption, bool fKeyword, UINT uDisplayName) {
    CComBSTR bstrOption = PtPcSchema::AllocateString(pszOption);
    CComBSTR bstrPrefix = fKeyword ? roCapabilities.GetKeywordsNsPrefix() : roCapabilities.GetUserKeywordsNsPrefix();
    CComBSTR bstrOptionName = PtPcSchema::AllocateString(PtPcSchema::LoadProductString(roProvider, uDisplayName));
    roCapabilities.CreateAndAppendOption(bstrOption, bstrPrefix, bstrOptionName, bstrConstrained, pFeature);
  };
  for (const DuplexRow& kroRow : kaDuplexRows) Append(kroRow.pszOption, true, kroRow.uDisplayName);
  if (roProvider.GetProductData().GetControllerFamily(true) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON)
    Append(u"printer-default", false, kuPrinterDefaultDisplayName);
  // The feature is attached to the root after its options have been added.
  roCapabilities.AppendChildToRootNode(pFeature);
  return S_OK;
}

HRESULT PtPcJobDuplexAllDocumentsContiguously::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket,
                                                                           DEVMODEW* pDevmode) {
  OrdanPtProvider& roProvider = *GetProvider();
  CComBSTR bstrFeature = PtPcSchema::AllocateString(kpszDuplexFeature);
  CComBSTR bstrOption, bstrPrefix;
  const HRESULT hr = roPrintTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPrefix);
  // A missing feature and a failed look-up both count as no request: the DEVMODE stays as it is
  // and the caller still gets S_OK.
  if (hr == khrNotFound || hr < 0) return S_OK;
  // Printer default selected in the driver has priority over the request.
  if (!IsSidesHeld(roProvider) || pDevmode == nullptr) return S_OK;
  CXString csNewValue;
  // The media type comes from the effective media collection, not from the ticket. csNewValue only
  // receives the look-up's second result and is not used afterwards.
  const LONG klMedia = roProvider.GetEffectiveMediaColAttributeBytesIndexedListPtr()->GetOptionValueOrNewId(
      AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), csNewValue);
  // A null BSTR stands for an empty string, so it is replaced before the comparisons; an empty
  // option then matches no row.
  const CXString kcsOption(bstrOption.m_str != nullptr ? static_cast<LPCWSTR>(bstrOption) : u"");
  // This has to come before the row search. A ticket asking for "TwoSidedLongEdge" on an envelope
  // gets 1 here, where the rows would have written 2.
  if (klMedia == DataModelIds::VAL_MEDIA_TYPE_ENVELOPE) {
    pDevmode->dmDuplex = 1;
    return S_OK;
  }
  for (const DuplexRow& kroRow : kaDuplexRows) {
    // The whole name must match; "TwoSidedShortEdge", for example, writes 3.
    if (kcsOption.Compare(kroRow.pszOption) == 0) {
      pDevmode->dmDuplex = kroRow.sDuplex;
      return S_OK;
    }
  }
  // "printer-default" is a known request that needs no change, so it passes silently. Other names
  // are logged, and dmDuplex keeps its value in both cases.
  if (kcsOption.Compare(u"printer-default") != 0)
    X_DEBUG_MSG(DebugMessageCategories::ptpcdll,
                u"PtPcJobDuplexAllDocumentsContiguously::ConvertPrintTicketToDevmode(): Unexpected Duplex option, %s, "
                u"in PT. Expect this during DevmodeCorrupter WHQL test.",
                kcsOption.GetLpcwstr());
  return S_OK;
}

HRESULT PtPcJobDuplexAllDocumentsContiguously::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket,
                                                                           XDevmode& roXDevmode) {
  PrintSchemaOptionMapping oRow;
  if (IsSidesHeld(*GetProvider())) {
    const DEVMODEW* kpDevmode = roXDevmode.GetPPublicDevmode();
    // A missing public DEVMODE becomes 0, which no row holds, so it takes the same reporting path
    // as an unknown value.
    const short ksDuplex = kpDevmode != nullptr ? short(kpDevmode->dmDuplex) : short(0);
    for (const DuplexRow& kroRow : kaDuplexRows)
      if (kroRow.sDuplex == ksDuplex) oRow.csPrintSchemaName = kroRow.pszOption;
    if (oRow.csPrintSchemaName.IsEmpty()) {
      X_UNREACHABLE(u"PtPcJobDuplexAllDocumentsContiguously::ConvertDevmodeToPrintTicket(): unexpected dmDuplex %i.",
                    int(ksDuplex));
      return S_OK;
    }
    oRow.fKeyword = true;
  } else {
    // Chosen whatever dmDuplex holds and on every controller family, although the capabilities
    // offer this option on one family only.
    oRow.csPrintSchemaName = u"printer-default";
    oRow.fKeyword = false;
  }
  PtPcSchema::WriteTicketOption(roPrintTicket, kpszDuplexFeature, oRow);
  return S_OK;
}
