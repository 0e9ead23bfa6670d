#include "PtPcJobOrdanJtkfJobTicket.h"

#include "ComBstr.h"
#include "ComPtr.h"
#include "IXMLDOMElement.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketXmlDocument.h"

namespace {

constexpr LPCWSTR kpszJtkfParameter = u"JobOrdanJtkfJobTicket";
constexpr ULONGLONG kullXpsPdl = 0x400;
constexpr INT kiJtkfMaxLength = 3500000;

}  // namespace

PtPcJobOrdanJtkfJobTicket::PtPcJobOrdanJtkfJobTicket(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcJobOrdanJtkfJobTicket::~PtPcJobOrdanJtkfJobTicket() = default;

bool PtPcJobOrdanJtkfJobTicket::IsXpsDriver() const { return (GetProvider()->GetPdlType() & kullXpsPdl) != 0; }

HRESULT PtPcJobOrdanJtkfJobTicket::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                           PrintTicketXmlDocument&, DEVMODEW*) {
  if (!IsXpsDriver()) return S_OK;
  CComBSTR bstrPrefix = roCapabilities.GetUserKeywordsNsPrefix();
  CComBSTR bstrName = PtPcSchema::AllocateString(kpszJtkfParameter);
  roCapabilities.DeleteParameterDefNodeIfExists(bstrPrefix, bstrName);
  CComBSTR bstrMandatory = PtPcSchema::AllocateString(u"Optional");
  CComBSTR bstrDefault = PtPcSchema::AllocateString(u"");
  CComBSTR bstrUnit = PtPcSchema::AllocateString(u"base64");
  CComPtr<IXMLDOMElement> pDefinition;
  const HRESULT hr = roCapabilities.CreateStringParameterDef(bstrPrefix, bstrName, bstrMandatory, nullptr, bstrDefault,
                                                             0, kiJtkfMaxLength, bstrUnit, &pDefinition);
  if (hr < 0) return hr;
  return PtPcSchema::InsertAsFirstChildOfRoot(roCapabilities, pDefinition);
}

HRESULT PtPcJobOrdanJtkfJobTicket::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode&) {
  if (!IsXpsDriver()) return S_OK;
  CComBSTR bstrPrefix = roPrintTicket.GetUserKeywordsNsPrefix();
  CComBSTR bstrName = PtPcSchema::AllocateString(kpszJtkfParameter);
  roPrintTicket.DeleteParameterInitNodeIfExists(bstrPrefix, bstrName);
  return S_OK;
}
