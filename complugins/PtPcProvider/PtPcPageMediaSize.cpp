#include "PtPcPageMediaSize.h"

#include <cstring>

#include "Application.h"
#include "ApplicationFeatureServices.h"
#include "Automation.h"
#include "ComBstr.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "Number.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "OrdanPtProvider.h"
#include "PageMediaSizePtPcHelper.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "PrintTicketXmlDocument.h"
#include "ValueId.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

namespace DM = DataModelIds;

namespace {

constexpr HRESULT khrNotFound = static_cast<HRESULT>(0x80070490);
constexpr ULONGLONG kullPostScript = 0x200;
constexpr double kdRoundHalfAway = 0.499999;

CXString TextOf(BSTR bstr) { return bstr == nullptr ? CXString() : CXString(bstr, int(SysStringLen(bstr))); }

// A ticket's scored property of "PageMediaSize"; good only when read.
bool ReadDimension(PrintTicketXmlDocument& roTicket, LPCWSTR pszProperty, int& riValue) {
  CComBSTR bstrFeature(u"PageMediaSize");
  CComBSTR bstrProperty(pszProperty);
  INT iValue = 0;
  const bool fGood = roTicket.GetScoredPropertyValue(bstrFeature, bstrProperty, &iValue) == S_OK;
  riValue = fGood ? iValue : 0;
  return fGood;
}

bool ReadPair(PrintTicketXmlDocument& roTicket, LPCWSTR pszWidth, LPCWSTR pszLength, int& riWidth,
              int& riLength) {
  const bool fWidth = ReadDimension(roTicket, pszWidth, riWidth);
  const bool fLength = ReadDimension(roTicket, pszLength, riLength);
  return fWidth && fLength;
}

// Microns against tenths of a millimetre, in whole millimetres.
bool SameMillimetres(int iMicrons, LONG lTenths) {
  return Dimension::IsEquivalent(Dimension(double(iMicrons), Dimension::UNITS_THOUSANDTHS_OF_MMS),
                                 Dimension(double(lTenths), Dimension::UNITS_TENTHS_OF_MMS),
                                 Dimension::UNITS_MMS, 0, kdRoundHalfAway);
}

LONG MicronsToTenths(int iMicrons) { return Number(double(iMicrons) / 100.0).GetLongValue(kdRoundHalfAway); }

void CheckRecord(const _tag_FormsInfoRec& kroRecord) {
  const _tag_FormsInfoRec* poFormsInfoRecOut = &kroRecord;
  // clang-format off
  X_ASSERT(poFormsInfoRecOut->Size.cx>0);
  X_ASSERT(poFormsInfoRecOut->Size.cy>0);
  X_ASSERT(poFormsInfoRecOut->Size.cy>=poFormsInfoRecOut->Size.cx,
           u"Paper size dimensions parsed from PrintTicket are invalid: width is > length.  New assersion added "
           u"1-JUL-11");
  // clang-format on
}

HRESULT ReportComException(const OrdanComException& e) {
  X_ASSERT(((HRESULT)(e.GetHresult())) >= 0, u"%s", OrdanException::GetExceptionDescription(e).GetLpcwstr());
  return e.GetHresult();
}

}  // namespace

PtPcPageMediaSize::PtPcPageMediaSize(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcPageMediaSize::~PtPcPageMediaSize() = default;

std::unique_ptr<MsCachedDeviceCapabilities> PtPcPageMediaSize::MakeCallDeviceCapabilitiesView(
    OrdanPtProvider& roProvider) {
  WorkflowObjectWithReusableDataModel* poWorkflow = roProvider.GetWorkflowWrapperPtr();
  MSDeviceCapabilities* poCaps = poWorkflow != nullptr ? roProvider.GetMSDeviceCapabilities() : nullptr;
  if (poCaps == nullptr)
    return std::make_unique<MsCachedDeviceCapabilities>(std::make_unique<MSDeviceCapabilities>(), nullptr);
  return std::make_unique<MsCachedDeviceCapabilities>(*poCaps, nullptr);
}

DM::tagValueEnum PtPcPageMediaSize::GetDefaultPaperSizeValue() {
  return OperatingSystem().UseEnglishPaperSizes() ? DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER : DM::VAL_MEDIA_SIZE_OPTION_ISO_A4;
}

std::vector<_tag_FormsInfoRec> PtPcPageMediaSize::GetPrintTicketPaperList(
    MsCachedDeviceCapabilities& roCached) {
  std::vector<_tag_FormsInfoRec> vRead;
  const std::vector<_tag_FormsInfoRec>& krvList = PrintTicketPaperList(roCached, vRead);
  return &krvList == &vRead ? std::move(vRead) : krvList;
}

const std::vector<_tag_FormsInfoRec>& PtPcPageMediaSize::PrintTicketPaperList(MsCachedDeviceCapabilities& roCached,
                                                                              std::vector<_tag_FormsInfoRec>& rvRead) {
  OrdanPtProvider* poProvider = GetProvider();
  const MSDeviceCapabilities* kpoSource = roCached.GetDeviceCapabilities();
  if (const std::vector<_tag_FormsInfoRec>* kpvKept = poProvider->FindCallPaperList(kpoSource)) return *kpvKept;
  rvRead = PageMediaSizePtPcHelper::FilterPaperSizeListForPrintTicket(
      roCached.GetCachedPaperInfo(poProvider->GetPrinterHandle()));
  if (const std::vector<_tag_FormsInfoRec>* kpvKept = poProvider->KeepCallPaperList(kpoSource, std::move(rvRead)))
    return *kpvKept;
  return rvRead;
}

bool PtPcPageMediaSize::GetPrintTicketPaperSize(PrintTicketXmlDocument& roPrintTicket,
                                                MsCachedDeviceCapabilities& roCached,
                                                _tag_FormsInfoRec* pFormsInfoRecOut, bool* pfRecordOut) {
  if (pFormsInfoRecOut == nullptr) X_THROW_COM(E_POINTER, u"PtPcPageMediaSize::GetPrintTicketPaperSize()");
  std::memset(pFormsInfoRecOut, 0, sizeof(*pFormsInfoRecOut));
  if (pfRecordOut != nullptr) *pfRecordOut = false;
  const DM::tagValueEnum keDefault = GetDefaultPaperSizeValue();
  CXString csOption;
  int iWidthMicrons = 0;
  int iHeightMicrons = 0;
  bool fUseDefault = false;
  bool fCustom = false;
  LONG lChosenValue = 0;

  bool fFeature = false;
  if (roPrintTicket.HasDomDocument()) {
    CComBSTR bstrFeature(u"PageMediaSize");
    CComBSTR bstrOption;
    CComBSTR bstrPrefix;
    fFeature = roPrintTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPrefix) != khrNotFound;
    csOption = TextOf(bstrOption);
  }
  if (!fFeature) {
    csOption.Empty();
    lChosenValue = keDefault;
    fUseDefault = true;
  } else {
    bool fGood = false;
    if (csOption.IsEmpty()) {
      int iWidth = 0;
      int iHeight = 0;
      if (ReadPair(roPrintTicket, u"PSWidth", u"PSHeight", iWidth, iHeight) && iWidth > 0 && iHeight > 0) {
        iWidthMicrons = iWidth;
        iHeightMicrons = iHeight;
        csOption = u"PSCustomMediaSize";
        fGood = true;
      } else {
        fGood = ReadPair(roPrintTicket, u"MediaSizeWidth", u"MediaSizeHeight", iWidthMicrons, iHeightMicrons);
      }
    } else if (csOption.Compare(u"PSCustomMediaSize") == 0) {
      fGood = ReadPair(roPrintTicket, u"PSWidth", u"PSHeight", iWidthMicrons, iHeightMicrons);
    } else {
      fGood = ReadPair(roPrintTicket, u"MediaSizeWidth", u"MediaSizeHeight", iWidthMicrons, iHeightMicrons);
    }
    fCustom = csOption.Compare(u"CustomMediaSize") == 0 || csOption.Compare(u"PSCustomMediaSize") == 0;
    if (!fGood || iWidthMicrons <= 0 || iHeightMicrons <= 0) {
      if (fCustom) {
        X_ASSERT(
            fGood && iWidthMicrons > 0 && iHeightMicrons > 0,
            u"PrintTicket specified a custom paper size, but didn't specify width/height, or one or more "
            u"dimensions were <=0. Reverting to default size. (Does the application properly support custom "
            u"sizes?)");
        lChosenValue = keDefault;
        fUseDefault = true;
        fCustom = false;
      } else {
        X_DEBUG_MSG(
            DebugMessageCategories(),
            u"PtPcPageMediaSize::GetPrintTicketPaperSize(): psk:MediaSizeWidth and/or psk:MediaSizeHeight "
            u"not found in PT for %s, will try to match size by name only.",
            csOption.GetLpcwstr());
      }
      iWidthMicrons = 0;
      iHeightMicrons = 0;
    }
  }

  if (!fUseDefault) {
    const PageSizeDictionary& kroDictionary = GetProvider()->GetPageSizeDictionary();
    bool fResolved = false;
    if (iWidthMicrons > 0 && iHeightMicrons > 0) {
      const PageSizeDictionary::EntryVector kvEntries = kroDictionary.GetPageSizeEntryRefs(
          Dimension(double(iWidthMicrons), Dimension::UNITS_THOUSANDTHS_OF_MMS),
          Dimension(double(iHeightMicrons), Dimension::UNITS_THOUSANDTHS_OF_MMS));
      if (csOption.IsEmpty()) {
        if (!kvEntries.empty()) {
          csOption = kvEntries.front()->GetMsPageMediaSizeOptionName();
          fResolved = true;
        } else {
          csOption = u"CustomMediaSize";
        }
      } else {
        for (const PageSizeDictionaryEntry* kpEntry : kvEntries) {
          if (kpEntry->GetMsPageMediaSizeOptionName().Compare(csOption.GetLpcwstr()) != 0) continue;
          lChosenValue = kpEntry->GetValueId().GetValueEnum();
          fResolved = true;
          break;
        }
      }
    }
    for (DM::PageSizeTypeEnum eType : {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE}) {
      if (fResolved) break;
      for (const PageSizeDictionaryEntry* kpEntry : kroDictionary.GetPageSizeEntryRefs(eType)) {
        if (kpEntry->GetMsPageMediaSizeOptionName().Compare(csOption.GetLpcwstr()) != 0) continue;
        lChosenValue = kpEntry->GetValueId().GetValueEnum();
        fResolved = true;
        break;
      }
    }
  }

  // A value match ends the scan; a size match holds until a later one.
  std::vector<_tag_FormsInfoRec> vRead;
  const std::vector<_tag_FormsInfoRec>& kvList = PrintTicketPaperList(roCached, vRead);
  bool fMatchedValue = false;
  bool fMatchedDimensions = false;
  for (const _tag_FormsInfoRec& kroEntry : kvList) {
    if (lChosenValue != 0 && LONG(kroEntry.ePaperSize) == lChosenValue) {
      // clang-format off
      X_ASSERT(!fMatchedDimensions || iWidthMicrons==0,
               u"PrintTicket Paper Size Option Keyword, %s, and dimensions (%u, %u) don't match. Will fix dims and "
               u"continue.",
               csOption.GetLpcwstr(), unsigned(MicronsToTenths(iWidthMicrons)),
               unsigned(MicronsToTenths(iHeightMicrons)));
      // clang-format on
      *pFormsInfoRecOut = kroEntry;
      fMatchedValue = true;
      break;
    }
    if (kroEntry.eType != DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES && iWidthMicrons > 0 &&
        iHeightMicrons > 0 && SameMillimetres(iWidthMicrons, kroEntry.Size.cx) &&
        SameMillimetres(iHeightMicrons, kroEntry.Size.cy)) {
      *pFormsInfoRecOut = kroEntry;
      fMatchedDimensions = true;
      fCustom = false;
    }
  }

  bool fRecord = false;
  if (fMatchedValue || fMatchedDimensions || (iWidthMicrons > 0 && iHeightMicrons > 0)) {
    fRecord = true;
    if (fCustom || (!fMatchedValue && !fMatchedDimensions)) {
      X_ASSERT(!Application::DoesApplicationNeedCustomSizeRemovedFromPrintCapabilitiesXml(),
               u"Error: Failed to match the PrintTicket paper size (%s) to a supported size so reverting to "
               u"custom "
               u"size, but this will fail because this app doesn't support custom sizes!",
               csOption.GetLpcwstr());
      std::memset(pFormsInfoRecOut, 0, sizeof(*pFormsInfoRecOut));
      pFormsInfoRecOut->MsId = DMPAPER_USER;
      pFormsInfoRecOut->Size.cx = MicronsToTenths(iWidthMicrons);
      pFormsInfoRecOut->Size.cy = MicronsToTenths(iHeightMicrons);
      pFormsInfoRecOut->eType = DM::PAGE_SIZE_TYPE_TRANSIENT;
    }
  } else {
    X_DEBUG_MSG(
        DebugMessageCategories(),
        u"PtPcPageMediaSize::GetPrintTicketPaperSize(): psk:MediaSizeWidth and/or psk:MediaSizeHeight not "
        u"found in PT for %s, and could not match name, so returning default size.",
        csOption.GetLpcwstr());
    // The default may be missing from the list: then there is no record.
    for (const _tag_FormsInfoRec& kroEntry : kvList) {
      if (kroEntry.ePaperSize != keDefault) continue;
      *pFormsInfoRecOut = kroEntry;
      fRecord = true;
      break;
    }
    fUseDefault = true;
  }
  if (fRecord) CheckRecord(*pFormsInfoRecOut);
  if (pfRecordOut != nullptr) *pfRecordOut = fRecord;
  return !fUseDefault;
}

HRESULT PtPcPageMediaSize::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket,
                                                       DEVMODEW* pDevmode) {
  try {
    if (pDevmode == nullptr) return E_INVALIDARG;
    OrdanPtProvider& roProvider = *GetProvider();
    std::unique_ptr<MsCachedDeviceCapabilities> apoCached = MakeCallDeviceCapabilitiesView(roProvider);
    _tag_FormsInfoRec oRecord;
    bool fRecord = false;
    if (!GetPrintTicketPaperSize(roPrintTicket, *apoCached, &oRecord, &fRecord) || !fRecord) return S_OK;
    XDevmode oXDevmode(pDevmode);
    std::unique_ptr<MsFeatureManager> apoMapper = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        roProvider.GetPrinterHandle(), oXDevmode, MsFeatureManager::CONTEXT_PAGE_MEDIA_SIZE_HANDLER,
        roProvider.GetIPrintCoreHelperPtr(), nullptr);
    if (apoMapper == nullptr) {
      X_UNREACHABLE();
      return E_FAIL;
    }
    apoMapper->SetMsPaperSizeFeaturesCurrentValues(oRecord.eType, SHORT(oRecord.MsId), SHORT(oRecord.Size.cx),
                                                   SHORT(oRecord.Size.cy), pDevmode->dmFormName);
    return S_OK;
  } catch (const OrdanComException& e) {
    return ReportComException(e);
  }
}

bool PtPcPageMediaSize::GetDevmodePaperSize(const DEVMODEW* kpDevmode, MsCachedDeviceCapabilities& roCached,
                                            _tag_FormsInfoRec* pFormsInfoRecOut, bool* pfRecordOut) {
  if (kpDevmode == nullptr || pFormsInfoRecOut == nullptr)
    X_THROW_COM(E_POINTER, u"PtPcPageMediaSize::GetDevmodePaperSize()");
  std::memset(pFormsInfoRecOut, 0, sizeof(*pFormsInfoRecOut));
  if (pfRecordOut != nullptr) *pfRecordOut = false;
  OrdanPtProvider& roProvider = *GetProvider();
  const DWORD kcbDevmode = XDevmode::GetDevmodeSize(kpDevmode);
  std::vector<BYTE> vCopy(std::max<size_t>(kcbDevmode, sizeof(DEVMODEW)), 0);
  std::memcpy(vCopy.data(), kpDevmode, kcbDevmode);
  auto* pCopy = reinterpret_cast<DEVMODEW*>(vCopy.data());
  XDevmode oCopy(pCopy);
  WorkflowObjectWithReusableDataModel* poWorkflow = roProvider.GetWorkflowWrapperPtr();
  ApplicationFeatureServices* poServices =
      poWorkflow != nullptr ? poWorkflow->PeekApplicationFeatureServices() : nullptr;
  const bool kfNormalized =
      oCopy.NormalizeAndMakeDevmodePaperSizeSettingsValid(roProvider.GetPrinterHandle(), pCopy, poServices);

  std::vector<_tag_FormsInfoRec> vRead;
  const std::vector<_tag_FormsInfoRec>& kvList = PrintTicketPaperList(roCached, vRead);
  const _tag_FormsInfoRec* kpFound = nullptr;
  if ((pCopy->dmFields & DM_PAPERSIZE) != 0) {
    for (const _tag_FormsInfoRec& kroEntry : kvList) {
      if (kroEntry.eType == DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES ||
          kroEntry.MsId != WORD(pCopy->dmPaperSize))
        continue;
      kpFound = &kroEntry;
      break;
    }
  }
  for (const _tag_FormsInfoRec& kroEntry : kvList) {
    if (kpFound != nullptr) break;
    if (kroEntry.eType == DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES ||
        kroEntry.Size.cx != pCopy->dmPaperWidth || kroEntry.Size.cy != pCopy->dmPaperLength)
      continue;
    kpFound = &kroEntry;
  }
  if (kpFound != nullptr) {
    *pFormsInfoRecOut = *kpFound;
    if (pfRecordOut != nullptr) *pfRecordOut = true;
  } else {
    for (const _tag_FormsInfoRec& kroEntry : kvList) {
      if (kroEntry.MsId != DMPAPER_USER) continue;
      *pFormsInfoRecOut = kroEntry;
      pFormsInfoRecOut->Size.cx = pCopy->dmPaperWidth;
      pFormsInfoRecOut->Size.cy = pCopy->dmPaperLength;
      X_ASSERT(pFormsInfoRecOut->FormId == 256,
               u"PtPcPageMediaSize::GetDevmodePaperSize: DMPAPER_USER not found in cached paper info.  This "
               u"should "
               u"never fail.");
      if (pfRecordOut != nullptr) *pfRecordOut = true;
      break;
    }
  }
  return !kfNormalized;
}

HRESULT PtPcPageMediaSize::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket,
                                                       XDevmode& roXDevmode) {
  try {
    OrdanPtProvider& roProvider = *GetProvider();
    DEVMODEW* pDevmode = roXDevmode.GetPPublicDevmode();
    if (pDevmode == nullptr) return S_OK;
    std::unique_ptr<MsCachedDeviceCapabilities> apoCached = MakeCallDeviceCapabilitiesView(roProvider);
    _tag_FormsInfoRec oRecord;
    bool fRecord = false;
    GetDevmodePaperSize(pDevmode, *apoCached, &oRecord, &fRecord);
    if (!fRecord) return S_OK;
    PageMediaSizePtPcHelper::AddOrReplacePageMediaSize(roPrintTicket,
                                                       (roProvider.GetPdlType() & kullPostScript) != 0,
                                                       roProvider.GetPageSizeDictionary(), oRecord);
    return S_OK;
  } catch (const OrdanComException& e) {
    return ReportComException(e);
  }
}
