/*
 * Reconciles the resolution options already in the capabilities with the list read from the
 * device. The device list and the low-resolution rule are settled first, then the feature node is
 * fetched and renamed, and one pass over its options either deletes an option or gives it the
 * device's name. Nothing is added: a resolution the device lists but the document lacks stays
 * absent. No state is kept between calls.
 */
#include "PtPcPageResolution.h"

#include <vector>

#include "Application.h"
#include "ComBstr.h"
#include "ComPtr.h"
#include "IXMLDOMNode.h"
#include "IXMLDOMNodeList.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "ProductData.h"
#include "PtPcPageMediaSize.h"
#include "User.h"

const WCHAR PtPcPageResolution::kszSettingsKey[] = u"PrintTicketProvider";
const WCHAR PtPcPageResolution::kszLowResolutionProductValue[] = u"UniversalPrintLowResolutionProduct";

PtPcPageResolution::PtPcPageResolution(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcPageResolution::~PtPcPageResolution() = default;

CXString PtPcPageResolution::GetUniversalPrintLowResolutionProduct() {
  return User().GetDataStringFromHklmRegistry(CXString(kszSettingsKey),
                                              CXString(kszLowResolutionProductValue), CXString(), true);
}

HRESULT PtPcPageResolution::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                    PrintTicketXmlDocument& /*roPrintTicket*/,
                                                    DEVMODEW* /*pDevmode*/) {
  try {
    OrdanPtProvider& roProvider = *GetProvider();
    std::unique_ptr<MsCachedDeviceCapabilities> apoCached =
        PtPcPageMediaSize::MakeCallDeviceCapabilitiesView(roProvider);
    const std::vector<_tag_ResolutionRec> kvDevice =
        apoCached->GetCachedResolutionInfo(roProvider.GetPrinterHandle());
    // Leaving before the first edit matters: against an empty list the loop below would match
    // nothing and delete every option.
    if (kvDevice.empty()) return E_FAIL;

    const bool fUniversalPrint = Application::IsCallingApplicationUniveralPrintAPP();
    bool fLowResolutionProduct = false;
    // The setting is read just for this application; an unset one leaves the flag false, and the
    // product id is compared without regard to case.
    if (fUniversalPrint) {
      const CXString kcsProduct = GetUniversalPrintLowResolutionProduct();
      fLowResolutionProduct =
          !kcsProduct.IsEmpty() &&
          roProvider.GetProductData().GetPrinterProductUniqueId().CompareNoCase(kcsProduct) == 0;
    }

    // An absent feature is thrown (E_FAIL) before anything changed.
    CComPtr<IXMLDOMNode> pFeature;
    roCapabilities.GetFeatureNode(roCapabilities.GetKeywordsNsPrefix(), u"PageResolution", &pFeature);

    CComBSTR bstrDisplayName = PtPcSchema::AllocateString(PtPcSchema::LoadProductString(roProvider, 533));
    X_ASSERT(SysStringLen(bstrDisplayName));
    // Without our string the core driver's name stays.
    if (SysStringLen(bstrDisplayName) != 0)
      roCapabilities.ReplaceDisplayNamePropertyValue(pFeature, bstrDisplayName);

    CComPtr<IXMLDOMNodeList> pOptions = roCapabilities.GetChildOptionNodes(pFeature);
    LONG cOptions = 0;
    pOptions->get_length(cOptions);
    CComBSTR bstrResolutionX = PtPcSchema::AllocateString(u"ResolutionX");
    CComBSTR bstrResolutionY = PtPcSchema::AllocateString(u"ResolutionY");
    HRESULT hr = S_OK;
    for (LONG n = 0; n < cOptions; ++n) {
      XmlRef<IXMLDOMNode> pOptionRef;
      hr = pOptions->get_item(n, pOptionRef);
      // An entry that cannot be fetched stops the pass, and a successful call that yields no node
      // is reported as E_FAIL. Changes made to earlier options stay in the document.
      if (hr < 0 || pOptionRef.get() == nullptr) X_THROW_COM(hr < 0 ? hr : E_FAIL, u"OrdanComException: ");
      IXMLDOMNode* pOption = pOptionRef.get();
      const INT iX = roCapabilities.GetChildScoredPropertyValueAsInteger(pOption, bstrResolutionX);
      const INT iY = roCapabilities.GetChildScoredPropertyValueAsInteger(pOption, bstrResolutionY);
      // Applies even to resolutions the device lists. With the flag set, 300 x 300 is deleted
      // here, while 600 x 600 and 600 x 300 go on to the device look-up.
      if (fLowResolutionProduct && iX == iY && (iX == 200 || iX == 300)) {
        hr = roCapabilities.DeleteNode(pOption);
        continue;
      }
      // Both axes have to agree, so a device entry of 600 x 1200 does not cover an option of 1200
      // x 600. The record points into kvDevice, which outlives the loop.
      const _tag_ResolutionRec* kpRecord = nullptr;
      for (const _tag_ResolutionRec& kroRecord : kvDevice) {
        if (kroRecord.lXResolution == iX && kroRecord.lYResolution == iY) {
          kpRecord = &kroRecord;
          break;
        }
      }
      if (kpRecord == nullptr) {
        hr = roCapabilities.DeleteNode(pOption);
        continue;
      }
      CComBSTR bstrName = PtPcSchema::AllocateString(kpRecord->szName);
      roCapabilities.ReplaceDisplayNamePropertyValue(pOption, bstrName);
    }
    return hr;
  } catch (const OrdanComException& e) {
    return PtPcSchema::ReportComException(e);
  }
}
