#include "PcPageImageableSize.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "Automation.h"
#include "ComBstr.h"
#include "ComPtr.h"
#include "DataModelIds.h"
#include "Forms.h"
#include "IXMLDOMElement.h"
#include "LayoutFeatureManager.h"
#include "MsCachedDeviceCapabilities.h"
#include "OrdanPtProvider.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintTicketXmlDocument.h"
#include "PtPcPageMediaSize.h"

namespace {

constexpr ULONGLONG kullXps = 0x400;
constexpr ULONGLONG kullPdf = 0x80000;

}  // namespace

PcPageImageableSize::PcPageImageableSize(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PcPageImageableSize::~PcPageImageableSize() = default;

PcPageImageableSize::ImageableArea PcPageImageableSize::ComputeImageableArea(LONG lWidth, LONG lHeight,
                                                                             const Margins& kroMargins,
                                                                             bool fLandscape, bool fReverse) {
  const LONG l = kroMargins.lLeft, t = kroMargins.lTop, r = kroMargins.lRight, b = kroMargins.lBottom;
  if (!fLandscape) {
    return {lWidth, lHeight, fReverse ? r : l, fReverse ? b : t, lWidth - r - l, lHeight - b - t};
  }
  return {lHeight, lWidth, fReverse ? t : b, fReverse ? r : l, lHeight - b - t, lWidth - r - l};
}

HRESULT PcPageImageableSize::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                     PrintTicketXmlDocument& roPrintTicket, DEVMODEW*) {
  OrdanPtProvider& roProvider = *GetProvider();
  if ((roProvider.GetPdlType() & (kullXps | kullPdf)) == 0) return S_OK;
  const CComBSTR kbstrKeywords = roCapabilities.GetKeywordsNsPrefix();
  roCapabilities.DeletePropertyNodesIfExist(kbstrKeywords, u"PageImageableSize");

  _tag_FormsInfoRec oRecord;
  bool fRecord = false;
  {
    PtPcPageMediaSize oPageMediaSize(&roProvider);
    std::unique_ptr<MsCachedDeviceCapabilities> apoCached =
        PtPcPageMediaSize::MakeCallDeviceCapabilitiesView(roProvider);
    oPageMediaSize.GetPrintTicketPaperSize(roPrintTicket, *apoCached, &oRecord, &fRecord);
  }
  // Neither the ticket's size nor the default is listed: no sheet to describe.
  if (!fRecord) return S_OK;
  const LONG klWidth = LONG(oRecord.Size.cx) * 100;
  const LONG klHeight = LONG(oRecord.Size.cy) * 100;

  RECTL rcMargins{0, 0, 0, 0};
  AttributeBytesIndexedList* poList = roProvider.GetAttributeBytesIndexedListPtr();
  bool fFound = false;
  const LONG klMargins =
      poList != nullptr
          ? poList->GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS), &fFound)
          : 0;
  if (!fFound || klMargins != DataModelIds::VAL_MARGINS_NONE) {
    const RECTL krcPaper{0, 0, klWidth, klHeight};
    LayoutFeatureManager::GetPostScriptMarginsForPaperSize(
        roProvider.GetProductData(), roProvider.GetPrinterHandle(), LONG(oRecord.MsId), krcPaper, rcMargins);
  }

  HRESULT hr = S_OK;
  bool fLandscape = false;
  bool fReverse = false;
  if (roPrintTicket.HasDomDocument()) {
    CComBSTR bstrFeature(u"PageOrientation");
    CComBSTR bstrOption;
    CComBSTR bstrPrefix;
    hr = roPrintTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPrefix);
    if (hr >= 0) {
      const CXString kcsOption = bstrOption.m_str == nullptr ? CXString() : CXString(bstrOption.m_str);
      fLandscape = kcsOption.Compare(u"Landscape") == 0 || kcsOption.Compare(u"ReverseLandscape") == 0;
      fReverse = kcsOption.Compare(u"ReverseLandscape") == 0 || kcsOption.Compare(u"ReversePortrait") == 0;
    }
  }
  const ImageableArea koArea = ComputeImageableArea(
      klWidth, klHeight, Margins{rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom},
      fLandscape, fReverse);

  CComPtr<IXMLDOMElement> pImageableSize;
  CComPtr<IXMLDOMElement> pArea;
  roCapabilities.CreateProperty(PrintSchema::MSPT_NS_KEYWORDS, u"PageImageableSize", &pImageableSize);
  roCapabilities.AppendChildIntegerProperty(pImageableSize, PrintSchema::MSPT_NS_KEYWORDS,
                                            u"ImageableSizeWidth", INT(koArea.lSizeWidth));
  roCapabilities.AppendChildIntegerProperty(pImageableSize, PrintSchema::MSPT_NS_KEYWORDS,
                                            u"ImageableSizeHeight", INT(koArea.lSizeHeight));
  roCapabilities.CreateProperty(PrintSchema::MSPT_NS_KEYWORDS, u"ImageableArea", &pArea);
  roCapabilities.AppendChildIntegerProperty(pArea, PrintSchema::MSPT_NS_KEYWORDS, u"OriginWidth",
                                            INT(koArea.lOriginWidth));
  roCapabilities.AppendChildIntegerProperty(pArea, PrintSchema::MSPT_NS_KEYWORDS, u"OriginHeight",
                                            INT(koArea.lOriginHeight));
  roCapabilities.AppendChildIntegerProperty(pArea, PrintSchema::MSPT_NS_KEYWORDS, u"ExtentWidth",
                                            INT(koArea.lExtentWidth));
  roCapabilities.AppendChildIntegerProperty(pArea, PrintSchema::MSPT_NS_KEYWORDS, u"ExtentHeight",
                                            INT(koArea.lExtentHeight));
  roCapabilities.AppendChild(pImageableSize, pArea);
  roCapabilities.AppendChildToRootNode(pImageableSize);
  return hr;
}
