/*
 * Leaves the feature itself to the core driver and only removes a second copy of it, in
 * capabilities and tickets alike, through one shared helper. The single value carried over is the
 * ticket's option, reduced to portrait or landscape and stored in dmOrientation. No state is kept
 * between calls, and a COM exception raised on the way becomes the method's result.
 */
#include "PtPcPageOrientation.h"

#include "ComBstr.h"
#include "OrdanComException.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketXmlDocument.h"

namespace {

constexpr HRESULT khrOrientationNotFound = static_cast<HRESULT>(0x80070490);
constexpr ULONGLONG kullXpsRenderWithPostScriptUi = 4;
constexpr SHORT ksPortrait = 1;   // DMORIENT_PORTRAIT
constexpr SHORT ksLandscape = 2;  // DMORIENT_LANDSCAPE

HRESULT RemoveDuplicateOrientation(PrintSchemaXmlDocument& roDocument) {
  try {
    return roDocument.DeleteFeatureNodeIfADuplicateExists(roDocument.GetKeywordsNsPrefix(),
                                                          u"PageOrientation");
  } catch (const OrdanComException& e) {
    return PtPcSchema::ReportComException(e);
  }
}

}  // namespace

PtPcPageOrientation::PtPcPageOrientation(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcPageOrientation::~PtPcPageOrientation() = default;

SHORT PtPcPageOrientation::GetDevmodeOrientation(LPCWSTR pszOption) {
  // A null option reads as an empty string and so ends as portrait, as does "ReversePortrait": the
  // DEVMODE value keeps the axis and loses the direction.
  const CXString csOption(pszOption != nullptr ? pszOption : u"");
  if (csOption.Compare(u"Landscape") == 0 || csOption.Compare(u"ReverseLandscape") == 0) return ksLandscape;
  return ksPortrait;
}

HRESULT PtPcPageOrientation::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                     PrintTicketXmlDocument& /*roPrintTicket*/,
                                                     DEVMODEW* /*pDevmode*/) {
  return RemoveDuplicateOrientation(roCapabilities);
}

HRESULT PtPcPageOrientation::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket,
                                                         DEVMODEW* pDevmode) {
  try {
    // Tested before the DEVMODE pointer: without this capability the call succeeds and touches
    // nothing, even when pDevmode is null.
    if ((GetProvider()->GetBaseDriverCapabilities() & kullXpsRenderWithPostScriptUi) == 0) return S_OK;
    if (pDevmode == nullptr) return E_INVALIDARG;
    CComBSTR bstrFeature = PtPcSchema::AllocateString(u"PageOrientation");
    CComBSTR bstrOption;
    const HRESULT hr = roPrintTicket.GetFeatureOption(bstrFeature, &bstrOption);
    // A missing feature is an ordinary answer and is returned as it is; other failures are thrown
    // so that the catch below reports them.
    if (hr == khrOrientationNotFound) return hr;
    if (hr < 0) X_THROW_COM(hr, u"OrdanComException: ");
    pDevmode->dmOrientation = GetDevmodeOrientation(bstrOption);
    return S_OK;
  } catch (const OrdanComException& e) {
    return PtPcSchema::ReportComException(e);
  }
}

HRESULT PtPcPageOrientation::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket,
                                                         XDevmode& /*roXDevmode*/) {
  return RemoveDuplicateOrientation(roPrintTicket);
}
