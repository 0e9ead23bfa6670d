// The capabilities side of the page media size handler: the device's own
// paper list replaces the core driver's, with the custom-size parameters
// ranging over the printer's paper extents.
#include <iterator>

#include "Application.h"
#include "Automation.h"
#include "ComBstr.h"
#include "ComPtr.h"
#include "IXMLDOMElement.h"
#include "MsCachedDeviceCapabilities.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanPtProvider.h"
#include "PageMediaSizePtPcHelper.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PtPcPageMediaSize.h"
#include "Spooler.h"

namespace DM = DataModelIds;

namespace {

constexpr ULONGLONG kullPostScript = 0x200;
constexpr UINT kuPageMediaSizeDisplayName = 2045;
constexpr WORD kwMinExtent = 4;  // DC_MINEXTENT
constexpr WORD kwMaxExtent = 5;  // DC_MAXEXTENT

using PtPcSchema::AllocateString;

struct CustomSizeParameter {
  LPCWSTR pszProperty;
  LPCWSTR pszParameter;
  bool fPostScript;
};

constexpr CustomSizeParameter kaCustomSizeParameters[] = {
    {u"PSWidth", u"PageMediaSizePSWidth", true},
    {u"PSHeight", u"PageMediaSizePSHeight", true},
    {u"PSWidthOffset", u"PageMediaSizePSWidthOffset", true},
    {u"PSHeightOffset", u"PageMediaSizePSHeightOffset", true},
    {u"PSOrientation", u"PageMediaSizePSOrientation", true},
    {u"MediaSizeWidth", u"PageMediaSizeMediaSizeWidth", false},
    {u"MediaSizeHeight", u"PageMediaSizeMediaSizeHeight", false},
};

// Width in the low 16 bits, length in the high, tenths of a millimetre; a
// failed answer (-1) is no extent rather than 65535 by 65535.
void QueryExtent(const CXString& krcsPrinterName, WORD wCapability, LONG& rlWidthMicrons,
                 LONG& rlLengthMicrons) {
  const int iAnswer =
      DeviceCapabilitiesW(krcsPrinterName.GetLpcwstr(), nullptr, wCapability, nullptr, nullptr);
  X_ASSERT(iAnswer != -1, u"DeviceCapabilitiesW failed for capability %u.", unsigned(wCapability));
  const DWORD kdwAnswer = iAnswer == -1 ? 0 : DWORD(iAnswer);
  rlWidthMicrons = LONG(kdwAnswer & 0xFFFF) * 100;
  rlLengthMicrons = LONG(kdwAnswer >> 16) * 100;
}

}  // namespace

HRESULT PtPcPageMediaSize::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                   PrintTicketXmlDocument&, DEVMODEW*) {
  try {
    OrdanPtProvider& roProvider = *GetProvider();
    const bool kfPostScript = (roProvider.GetPdlType() & kullPostScript) != 0;
    const CComBSTR kbstrKeywords = roCapabilities.GetKeywordsNsPrefix();
    roCapabilities.DeleteFeatureNodeIfExists(kbstrKeywords, u"PageMediaSize");
    // The old definitions go before the new options are in: each search then
    // walks the base document only, not 200 options more.
    for (const CustomSizeParameter& kroRow : kaCustomSizeParameters) {
      CComBSTR bstrParameter = AllocateString(kroRow.pszParameter);
      roCapabilities.DeleteParameterDefNodeIfExists(kbstrKeywords, bstrParameter);
    }

    CComBSTR bstrFeatureName = AllocateString(u"PageMediaSize");
    CComBSTR bstrDisplayName =
        AllocateString(PtPcSchema::LoadProductString(roProvider, kuPageMediaSizeDisplayName));
    CComPtr<IXMLDOMElement> pFeature;
    roCapabilities.CreatePickOneFeature(bstrFeatureName, bstrDisplayName, &pFeature);

    std::unique_ptr<MsCachedDeviceCapabilities> apoCached = MakeCallDeviceCapabilitiesView(roProvider);
    std::vector<_tag_FormsInfoRec> vRead;
    const std::vector<_tag_FormsInfoRec>& kvList = PrintTicketPaperList(*apoCached, vRead);
    const bool kfPrintConnector =
        Application().GetCallingApplicationFilenameWithoutExtensionOrSpaces().CompareNoCase(
            u"printconnectorsvc") == 0;
    // The same for every option.
    const CComBSTR kbstrConstrained = AllocateString(u"None");
    const CComBSTR kbstrUserKeywords = roCapabilities.GetNsPrefix(PrintSchema::MSPT_NS_USER_KEYWORDS);
    // The feature goes in first and its options are built in place: their
    // names find the document's declarations in scope, and no subtree of 200
    // options is repaired as it comes in. A failure takes the feature out.
    roCapabilities.AppendChildToRootNode(pFeature);
    try {
      for (const _tag_FormsInfoRec& kroEntry : kvList) {
        if (kroEntry.eType == DM::PAGE_SIZE_TYPE_TRANSIENT) continue;
        const bool kfCustom = kroEntry.MsId == DMPAPER_USER;
        if (kfCustom && Application::DoesApplicationNeedCustomSizeRemovedFromPrintCapabilitiesXml()) continue;
        CXString csOption;
        PrintSchema::MsPrintTicketNamespacesEnum eNamespace = PrintSchema::MSPT_NS_KEYWORDS;
        PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName(
            kfCustom, kfPostScript, roProvider.GetPageSizeDictionary(), kroEntry, &csOption, &eNamespace);
        if (kfPrintConnector && csOption.CompareNoCase(u"NorthAmerica11x17") == 0)
          csOption = u"NorthAmericaTabloid";
        CComBSTR bstrOption = AllocateString(csOption.GetLpcwstr());
        CComBSTR bstrOtherPrefix;
        if (eNamespace != PrintSchema::MSPT_NS_KEYWORDS && eNamespace != PrintSchema::MSPT_NS_USER_KEYWORDS)
          bstrOtherPrefix = roCapabilities.GetNsPrefix(eNamespace);
        BSTR bstrPrefix = eNamespace == PrintSchema::MSPT_NS_KEYWORDS        ? kbstrKeywords.m_str
                          : eNamespace == PrintSchema::MSPT_NS_USER_KEYWORDS ? kbstrUserKeywords.m_str
                                                                             : bstrOtherPrefix.m_str;
        CComBSTR bstrName = AllocateString(kroEntry.szFormName);
        CComPtr<IXMLDOMElement> pOption;
        roCapabilities.CreateAndAppendOption(bstrOption, bstrPrefix, bstrName, kbstrConstrained, pFeature,
                                             &pOption);
        if (kfCustom) {
          for (const CustomSizeParameter& kroRow : kaCustomSizeParameters) {
            if (kroRow.fPostScript != kfPostScript) continue;
            roCapabilities.AppendChildParameterRefScoredProperty(pOption, kbstrKeywords, kroRow.pszProperty,
                                                                 kbstrKeywords, kroRow.pszParameter);
          }
        } else {
          roCapabilities.AppendChildIntegerScoredProperty(pOption, u"MediaSizeWidth",
                                                          INT(kroEntry.Size.cx) * 100);
          roCapabilities.AppendChildIntegerScoredProperty(pOption, u"MediaSizeHeight",
                                                          INT(kroEntry.Size.cy) * 100);
        }
      }
    } catch (...) {
      try {
        roCapabilities.DeleteNode(pFeature);
      } catch (...) {
      }
      throw;
    }

    LONG lMaxWidth = 0, lMaxLength = 0, lMinWidth = 0, lMinLength = 0;
    QueryExtent(roProvider.GetPrinterName(), kwMaxExtent, lMaxWidth, lMaxLength);
    QueryExtent(roProvider.GetPrinterName(), kwMinExtent, lMinWidth, lMinLength);
    CComBSTR bstrMandatory = AllocateString(u"Unconditional");
    CComBSTR bstrUnit = AllocateString(u"microns");
    for (const CustomSizeParameter& kroRow : kaCustomSizeParameters) {
      if (kroRow.fPostScript != kfPostScript) continue;
      const CXString kcsParameter(kroRow.pszParameter);
      INT iDefault = 0, iMin = 0, iMax = 0;
      if (kcsParameter.Compare(u"PageMediaSizePSWidth") == 0 ||
          kcsParameter.Compare(u"PageMediaSizeMediaSizeWidth") == 0) {
        iDefault = iMin = INT(lMinWidth);
        iMax = INT(lMaxWidth);
      } else if (kcsParameter.Compare(u"PageMediaSizePSHeight") == 0 ||
                 kcsParameter.Compare(u"PageMediaSizeMediaSizeHeight") == 0) {
        iDefault = iMin = INT(lMinLength);
        iMax = INT(lMaxLength);
      } else if (kcsParameter.Compare(u"PageMediaSizePSOrientation") == 0) {
        iDefault = iMin = iMax = 1;
      }
      CComBSTR bstrParameter = AllocateString(kroRow.pszParameter);
      CComPtr<IXMLDOMElement> pDefinition;
      roCapabilities.CreateIntegerParameterDef(kbstrKeywords, bstrParameter, bstrMandatory, nullptr, iDefault,
                                               iMin, iMax, 1, bstrUnit, &pDefinition);
      roCapabilities.AppendChildToRootNode(pDefinition);
    }
    return S_OK;
  } catch (const OrdanComException& e) {
    X_ASSERT(((HRESULT)(e.GetHresult())) >= 0, u"%s",
             OrdanException::GetExceptionDescription(e).GetLpcwstr());
    return e.GetHresult();
  }
}
