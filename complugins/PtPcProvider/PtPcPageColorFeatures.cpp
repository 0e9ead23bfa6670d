#include "PtPcPageColorFeatures.h"

#include "Application.h"
#include "ComBstr.h"
#include "ComPtr.h"
#include "IXMLDOMElement.h"
#include "OrdanAssert.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintDriver.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketXmlDocument.h"
#include "XDevmode.h"

namespace {

constexpr HRESULT khrColorFeatureNotFound = static_cast<HRESULT>(0x80070490);
constexpr ULONGLONG kullColorModeMask = 0x1800;
constexpr ULONGLONG kullColorDriver = 0x800;
constexpr ULONGLONG kullXpsOrPdf = 0x400 | 0x80000;

constexpr DWORD kdwIcmMethodNone = 1;
constexpr DWORD kdwIcmMethodSystem = 2;
constexpr DWORD kdwIcmMethodDriver = 3;
constexpr DWORD kdwIcmMethodDevice = 4;

// An option and its display string.
struct ColorOptionRow {
  LPCWSTR pszOption;
  UINT uDisplayString;
};

void AppendColorOptions(OrdanPtProvider& roProvider, PrintCapabilitiesXmlDocument& roCapabilities,
                        IXMLDOMElement* pFeature, const ColorOptionRow* kpRows, size_t cRows) {
  const CComBSTR bstrConstrained = PtPcSchema::AllocateString(u"None");
  for (size_t n = 0; n < cRows; ++n) {
    CComBSTR bstrOption = PtPcSchema::AllocateString(kpRows[n].pszOption);
    CComBSTR bstrDisplayName =
        PtPcSchema::AllocateString(PtPcSchema::LoadProductString(roProvider, kpRows[n].uDisplayString));
    CComBSTR bstrPrefix = roCapabilities.GetKeywordsNsPrefix();
    roCapabilities.CreateAndAppendOption(bstrOption, bstrPrefix, bstrDisplayName, bstrConstrained, pFeature);
  }
}

// A feature with a display name and no selection type, its options in order.
void PublishColorFeature(OrdanPtProvider& roProvider, PrintCapabilitiesXmlDocument& roCapabilities,
                         LPCWSTR pszFeature, UINT uDisplayString, const ColorOptionRow* kpRows,
                         size_t cRows) {
  CComBSTR bstrFeature = PtPcSchema::AllocateString(pszFeature);
  CComBSTR bstrDisplayName =
      PtPcSchema::AllocateString(PtPcSchema::LoadProductString(roProvider, uDisplayString));
  CComPtr<IXMLDOMElement> pFeature;
  roCapabilities.CreateFeature(bstrFeature, bstrDisplayName, &pFeature);
  AppendColorOptions(roProvider, roCapabilities, pFeature, kpRows, cRows);
  roCapabilities.AppendChildToRootNode(pFeature);
}

void WriteColorTicketOption(PrintTicketXmlDocument& roTicket, LPCWSTR pszFeature, LPCWSTR pszOption) {
  PrintSchemaOptionMapping oRow;
  oRow.csPrintSchemaName = pszOption;
  oRow.fKeyword = true;
  PtPcSchema::WriteTicketOption(roTicket, pszFeature, oRow);
}

}  // namespace

PtPcPageColorFeatures::PtPcPageColorFeatures(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcPageColorFeatures::~PtPcPageColorFeatures() = default;

LPCWSTR PtPcPageColorFeatures::GetColorManagementOptionName(DWORD dwICMMethod) {
  switch (dwICMMethod) {
    case kdwIcmMethodNone:
      return u"None";
    case kdwIcmMethodSystem:
      return u"System";
    case kdwIcmMethodDriver:
      return u"Driver";
    default:
      return u"Device";
  }
}

LPCWSTR PtPcPageColorFeatures::GetRenderingIntentOptionName(DWORD dwICMIntent) {
  switch (dwICMIntent) {
    case 4:  // DMICM_ABS_COLORIMETRIC
      return u"AbsoluteColorimetric";
    case 3:  // DMICM_COLORIMETRIC
      return u"RelativeColorimetric";
    case 1:  // DMICM_SATURATE
      return u"BusinessGraphics";
    default:  // DMICM_CONTRAST and anything else
      return u"Photographs";
  }
}

DWORD PtPcPageColorFeatures::GetColorManagementMethod(LPCWSTR pszOption) {
  const CXString csOption(pszOption != nullptr ? pszOption : u"");
  if (csOption.Compare(u"None") == 0) return kdwIcmMethodNone;
  if (csOption.Compare(u"Device") == 0) return kdwIcmMethodDevice;
  if (csOption.Compare(u"Driver") == 0) return kdwIcmMethodDriver;
  if (csOption.Compare(u"System") == 0) return kdwIcmMethodSystem;
  return kdwIcmMethodDevice;
}

HRESULT PtPcPageColorFeatures::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                       PrintTicketXmlDocument& /*roPrintTicket*/,
                                                       DEVMODEW* /*pDevmode*/) {
  OrdanPtProvider& roProvider = *GetProvider();
  const CComBSTR bstrKeywords = roCapabilities.GetKeywordsNsPrefix();
  roCapabilities.DeleteFeatureNodeIfExists(bstrKeywords, u"PageColorManagement");
  roCapabilities.DeleteFeatureNodeIfExists(bstrKeywords, u"PageICMRenderingIntent");
  const bool fColorPrinter = roProvider.IsColorDevice();
  if (!fColorPrinter && Application::IsCallingApplicationUniveralPrintAPP())
    roCapabilities.DeleteFeatureNodeIfExists(bstrKeywords, u"PageOutputColor");
  if (!fColorPrinter) return S_OK;

  // XPS and PDF drivers leave colour management to the system's pipeline,
  // never to the colour system of the driver.
  const bool fOfferSystem = (roProvider.GetPdlType() & kullXpsOrPdf) == 0 &&
                            PrintDriver().IsWcsSupported(roProvider.GetPrinterHandle());
  const ColorOptionRow kaManagement[] = {{u"None", 1316}, {u"Device", 3697}, {u"System", 3339}};
  PublishColorFeature(roProvider, roCapabilities, u"PageColorManagement", 2747, kaManagement,
                      fOfferSystem ? 3 : 2);
  const ColorOptionRow kaIntents[] = {{u"AbsoluteColorimetric", 2233},
                                      {u"RelativeColorimetric", 63},
                                      {u"Photographs", 3105},
                                      {u"BusinessGraphics", 1093}};
  PublishColorFeature(roProvider, roCapabilities, u"PageICMRenderingIntent", 3662, kaIntents, 4);
  return S_OK;
}

HRESULT PtPcPageColorFeatures::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket,
                                                           DEVMODEW* pDevmode) {
  OrdanPtProvider& roProvider = *GetProvider();
  if (!roProvider.IsColorDevice()) return S_OK;
  if (pDevmode == nullptr) return E_INVALIDARG;
  CComBSTR bstrFeature = PtPcSchema::AllocateString(u"PageColorManagement");
  CComBSTR bstrOption, bstrPageColorManagementOptionNamespacePrefix;
  const HRESULT hr =
      roPrintTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPageColorManagementOptionNamespacePrefix);
  DWORD dwMethod = kdwIcmMethodDevice;
  if (hr != khrColorFeatureNotFound) {
    const PrintTicketXmlDocument& roPt = roPrintTicket;
    const bool fKeywords = bstrPageColorManagementOptionNamespacePrefix == roPt.GetKeywordsNsPrefix();
    X_ASSERT(bstrPageColorManagementOptionNamespacePrefix == roPt.GetKeywordsNsPrefix());
    if (fKeywords) dwMethod = GetColorManagementMethod(bstrOption);
  }
  pDevmode->dmICMMethod = dwMethod;
  return S_OK;
}

HRESULT PtPcPageColorFeatures::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket,
                                                           XDevmode& roXDevmode) {
  OrdanPtProvider& roProvider = *GetProvider();
  const CComBSTR bstrKeywords = roPrintTicket.GetKeywordsNsPrefix();
  roPrintTicket.DeleteFeatureNodeIfExists(bstrKeywords, u"PageColorManagement");
  roPrintTicket.DeleteFeatureNodeIfExists(bstrKeywords, u"PageICMRenderingIntent");
  const bool fColorDriver =
      (PrintDriver().GetDriverCapability(roProvider.GetPrinterHandle(), kullColorModeMask) &
       kullColorDriver) != 0;
  if (!fColorDriver || !roProvider.IsColorDevice()) return S_OK;
  const DEVMODEW* kpDevmode = roXDevmode.GetPPublicDevmode();
  if (kpDevmode == nullptr) return S_OK;
  WriteColorTicketOption(roPrintTicket, u"PageColorManagement",
                         GetColorManagementOptionName(kpDevmode->dmICMMethod));
  WriteColorTicketOption(roPrintTicket, u"PageICMRenderingIntent",
                         GetRenderingIntentOptionName(kpDevmode->dmICMIntent));
  return S_OK;
}
