#include "MediaUtilities.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "CXString.h"
#include "Dimension.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PageMediaSizePtPcHelper.h"
#include "SetThreadTokenWrapper.h"
#include "Spooler.h"
#include "XpsFilterPrintTicket.h"

namespace {

namespace DM = DataModelIds;

bool IsMakersControllerFamily(DM::tagValueEnum eFamily) {
  return eFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR || eFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE || eFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK ||
         eFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_A1 || eFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI;
}

LONG MuTenths(int32_t iMicrons) { return iMicrons / 100; }

// A driver extent: the width in the low, the length in the high 16 bits.
void SplitExtent(DWORD dwExtent, LONG& rlWidth, LONG& rlLength) {
  rlWidth = static_cast<SHORT>(dwExtent & 0xFFFF);
  rlLength = static_cast<SHORT>((dwExtent >> 16) & 0xFFFF);
}

// The turning table: R reference feed, F feed, S same orientation as the
// reference, P second side.
bool TurningTable(DM::tagValueEnum eBindingEdge, DM::tagValueEnum eDuplex, bool bSameOrientation,
                  DM::tagValueEnum eReferenceFeed, DM::tagValueEnum eFeed, bool b2ndSide) {
  if (eReferenceFeed == eFeed) {
    if (bSameOrientation) return false;
    if (eDuplex == DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE) return true;
    if (eDuplex == DM::VAL_SIDES_ONE_SIDED) return eBindingEdge == DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE;
    return false;
  }
  if (eDuplex == DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE) {
    if (eFeed == DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST) return b2ndSide;
    if (eFeed == DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST) return !b2ndSide;
    return false;
  }
  if (eDuplex == DM::VAL_SIDES_ONE_SIDED && eBindingEdge == DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE) return false;
  const bool bT = eFeed == DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST ? bSameOrientation : !bSameOrientation;
  return bT ? !b2ndSide : b2ndSide;
}

}  // namespace

MediaUtilities::MediaUtilities(XpsFilterPrintTicket* pPrintTicket) : m_pPrintTicket(pPrintTicket) {
  InitializeRotationData();
}

MediaUtilities::MediaUtilities(const MediaUtilities& kroOther) = default;
MediaUtilities& MediaUtilities::operator=(const MediaUtilities& kroOther) = default;
MediaUtilities::~MediaUtilities() = default;

void MediaUtilities::InitializeRotationData() {
  if (m_pPrintTicket == nullptr) {
    X_ASSERT(m_pPrintTicket != nullptr, u"MediaUtilities needs the job's print ticket.");
    return;
  }
  XpsFilterPrintTicket& roTicket = *m_pPrintTicket;
  // The settings of the ticket's current tickets, rebuilt when they changed.
  roTicket.GetAttributeBytesIndexedListRef();
  m_eControllerFamily = static_cast<DM::tagValueEnum>(roTicket.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_PRINTER_CONTROLLER_FAMILY)));
  m_eFeedOrientation = static_cast<DM::tagValueEnum>(roTicket.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_FEED_ORIENTATION), DM::VAL_FEED_ORIENTATION_LONG_EDGE_FIRST));
  m_eIntelligentRotation = static_cast<DM::tagValueEnum>(roTicket.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_INTELLIGENT_ROTATION), DM::VAL_INTELLIGENT_ROTATION_ENABLE));
  m_eSubsequentRotation = static_cast<DM::tagValueEnum>(roTicket.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_SUBSEQUENT_ROTATION), DM::VAL_SUBSEQUENT_ROTATION_DISABLE));
  m_eRotateOrientation = static_cast<DM::tagValueEnum>(roTicket.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_ORIENTATION), DM::VAL_ORIENTATION_PORTRAIT_AND_LANDSCAPE));
  m_eBindingEdge = static_cast<DM::tagValueEnum>(roTicket.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_FINISHING_BINDING_EDGE), DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC));
  m_eRefMediaType = DM::VAL_UNSPECIFIED;
  m_eRefMediaColor = DM::VAL_UNSPECIFIED;
  m_eRefInputTray = DM::VAL_UNSPECIFIED;
  m_eOrientation = roTicket.GetOrientation();
  m_PageMediaSize = roTicket.GetPageMediaSize();
  m_OutputPaperSize = roTicket.GetOutputPaperSize();
  m_strPrinterName = roTicket.GetPrinterName();
  HANDLE hUserToken = roTicket.GetUserToken();
  m_bProcessing2ndSide = false;
  m_SizeToRotate = SIZE{0, 0};
  bool fFound = false;
  m_eSizesToRotate = static_cast<DM::tagValueEnum>(roTicket.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_SIZES_TO_ROTATE), &fFound));
  if (fFound && m_eSizesToRotate != DM::VAL_MEDIA_SIZE_OPTION_SEF_PAPER_ONLY) {
    SetThreadTokenWrapper oAsUser(hUserToken);
    m_vFormsInfo = PageMediaSizePtPcHelper::GetPaperInfoForAnXpsFilter(m_strPrinterName);
    for (const _tag_FormsInfoRec& kroForm : m_vFormsInfo) {
      if (kroForm.ePaperSize != m_eSizesToRotate) continue;
      m_SizeToRotate = kroForm.Size;
      break;
    }
  }
}

void MediaUtilities::Set1stpageOrientation(PrintSchema::PageOrientation::EOrientationOption eOrientation) {
  m_eFirstPageOrientation =
      eOrientation == PrintSchema::PageOrientation::Portrait ? DM::VAL_MS_ORIENTATION_PORTRAIT : DM::VAL_MS_ORIENTATION_LANDSCAPE;
}

bool MediaUtilities::GetProcessing2ndSideFlag() const { return m_bProcessing2ndSide; }

void MediaUtilities::SetProcessing2ndSideFlag(bool bProcessing2ndSide) { m_bProcessing2ndSide = bProcessing2ndSide; }

bool MediaUtilities::IsEnvelopeSize(SIZE size) {
  for (const _tag_FormsInfoRec& kroForm : m_vFormsInfo) {
    if (kroForm.Size.cx == size.cx && kroForm.Size.cy == size.cy && kroForm.eType == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE)
      return true;
  }
  return false;
}

bool MediaUtilities::IsSefOnlyPaperSize(SIZE size, HANDLE hUserToken) {
  LONG lMaxWidth = 2970, lMaxLength = 0, lMinWidth = 0, lMinLength = 1400;
  if (!m_strPrinterName.IsEmpty()) {
    SetThreadTokenWrapper oAsUser(hUserToken);
    const DWORD kdwMaxExtent = static_cast<DWORD>(
        DeviceCapabilitiesW(m_strPrinterName.GetLpcwstr(), nullptr, DC_MAXEXTENT, nullptr, nullptr));
    if (kdwMaxExtent == (DWORD)-1) {
      const CXString kcsError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
      ORDAN_CHECK_FAIL_(Assert, "dwMaxExtent != (DWORD)-1", true,
                        u"DeviceCapabilities(DC_MAXEXTENT) FAILED %s\n\nNew assertion added 29-AUG-13.",
                        kcsError.GetLpcwstr());
    }
    const DWORD kdwMinExtent = static_cast<DWORD>(
        DeviceCapabilitiesW(m_strPrinterName.GetLpcwstr(), nullptr, DC_MINEXTENT, nullptr, nullptr));
    if (kdwMinExtent == (DWORD)-1) {
      const CXString kcsError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
      ORDAN_CHECK_FAIL_(Assert, "dwMinExtent != (DWORD)-1", true,
                        u"DeviceCapabilities(DC_MINEXTENT) FAILED %s\n\nNew assertion added 29-AUG-13.",
                        kcsError.GetLpcwstr());
    }
    SplitExtent(kdwMaxExtent, lMaxWidth, lMaxLength);
    SplitExtent(kdwMinExtent, lMinWidth, lMinLength);
  }
  if (IsMakersControllerFamily(m_eControllerFamily) && IsEnvelopeSize(size)) return false;
  return IsSefOnlyPaperSizeHelper(size, lMinWidth, lMaxWidth, lMinLength, lMaxLength);
}

bool MediaUtilities::IsSefOnlyPaperSizeHelper(SIZE size, LONG lMinWidth, LONG lMaxWidth, LONG lMinLength,
                                              LONG lMaxLength) {
  auto tenths = [](LONG l) { return Dimension(double(l), Dimension::UNITS_TENTHS_OF_MMS); };
  const Dimension koWidth = tenths(size.cx), koLength = tenths(size.cy);
  const Dimension koMaxWidth = tenths(lMaxWidth), koMinWidth = tenths(lMinWidth);
  const Dimension koMaxLength = tenths(lMaxLength), koMinLength = tenths(lMinLength);
  const bool kfByWidth = koMaxLength > koMaxWidth;
  const Dimension& kroMax = kfByWidth ? koMaxWidth : koMaxLength;
  const Dimension& kroMin = kfByWidth ? koMinWidth : koMinLength;
  return koLength > kroMax || koWidth < kroMin;
}

SIZE MediaUtilities::EffectivePageSize(const PrintSchema::PageMediaSize::PageMediaSizeData& krPageMediaSize) const {
  if (m_OutputPaperSize.bFromOutputSize)
    return SIZE{MuTenths(m_OutputPaperSize.MediaSizeWidth), MuTenths(m_OutputPaperSize.MediaSizeHeight)};
  return SIZE{MuTenths(krPageMediaSize.MediaSizeWidth), MuTenths(krPageMediaSize.MediaSizeHeight)};
}

bool MediaUtilities::ApplySubsequentRotation(bool bAnswer, bool bOrientationMatches, SIZE size, HANDLE hUserToken,
                                             const PrintSchema::PageMediaSize::PageMediaSizeData& krFormsSize) {
  if (m_eSubsequentRotation != DM::VAL_SUBSEQUENT_ROTATION_ENABLE) return bAnswer;
  if (m_eSizesToRotate == DM::VAL_MEDIA_SIZE_OPTION_ALL_PAPER_SIZES ||
      (m_eSizesToRotate == DM::VAL_MEDIA_SIZE_OPTION_SEF_PAPER_ONLY && IsSefOnlyPaperSize(size, hUserToken))) {
    return bOrientationMatches ? true : bAnswer;
  }
  const LONG klWidth = MuTenths(krFormsSize.MediaSizeWidth), klLength = MuTenths(krFormsSize.MediaSizeHeight);
  DM::tagValueEnum eValue = DM::VAL_UNSPECIFIED;
  for (const _tag_FormsInfoRec& kroForm : m_vFormsInfo) {
    if (kroForm.Size.cx != klWidth || kroForm.Size.cy != klLength) continue;
    eValue = kroForm.ePaperSize;
    break;
  }
  if (eValue == m_eSizesToRotate && bOrientationMatches) return !bAnswer;
  return bAnswer;
}

bool MediaUtilities::IsInternalRotate180NeededForNormalJob(UINT uPageNumber, HANDLE hUserToken) {
  m_uPageNumber = uPageNumber;
  const bool kfPortrait = m_eOrientation == PrintSchema::PageOrientation::Portrait;
  const DM::tagValueEnum keOrientation = kfPortrait ? DM::VAL_MS_ORIENTATION_PORTRAIT : DM::VAL_MS_ORIENTATION_LANDSCAPE;
  if (uPageNumber == 1) m_eFirstPageOrientation = keOrientation;
  const SIZE kSize = EffectivePageSize(m_PageMediaSize);
  const bool kfSef = IsSefOnlyPaperSize(kSize, hUserToken) || m_eFeedOrientation == DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST;

  bool fAnswer = false;
  if (m_eIntelligentRotation == DM::VAL_INTELLIGENT_ROTATION_ENABLE && kfSef && uPageNumber > 1 &&
      keOrientation != m_eFirstPageOrientation) {
    fAnswer = true;
    X_DEBUG_MSG(DebugMessageCategories(),
                u"ROTATION: Rotate180 added for SEF normalization on page %u in a mixed-orientation job.", uPageNumber);
  }
  const bool kfMatches = m_eRotateOrientation == DM::VAL_ORIENTATION_PORTRAIT_AND_LANDSCAPE ||
                         (m_eRotateOrientation == DM::VAL_ORIENTATION_PORTRAIT && kfPortrait) ||
                         (m_eRotateOrientation == DM::VAL_ORIENTATION_LANDSCAPE && !kfPortrait);
  return ApplySubsequentRotation(fAnswer, kfMatches, kSize, hUserToken, m_PageMediaSize);
}

bool MediaUtilities::IsInternalRotate180Needed(UINT uPageNumber, HANDLE hUserToken, DM::tagValueEnum eDuplex,
                                               DM::tagValueEnum eReferenceOrientation, DM::tagValueEnum eOrientation,
                                               DM::tagValueEnum eReferenceFeedOrientation,
                                               DM::tagValueEnum eFeedOrientation,
                                               PrintSchema::PageMediaSize::PageMediaSizeData PageMediaSize,
                                               PrintSchema::PageMediaSize::PageMediaSizeData PreviousPageMediaSize) {
  m_uPageNumber = uPageNumber;
  const SIZE kSize = EffectivePageSize(PageMediaSize);
  const bool kfSef = IsSefOnlyPaperSize(kSize, hUserToken) || eFeedOrientation == DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST;

  bool fAnswer = false;
  if (m_eIntelligentRotation == DM::VAL_INTELLIGENT_ROTATION_ENABLE) {
    DM::tagValueEnum eReference = eReferenceFeedOrientation;
    if (uPageNumber == 1) {
      if (kfSef) eReference = DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST;
      m_eFirstPageFeedOrientation = eReference;
    }
    const DM::tagValueEnum keFeed = kfSef ? DM::VAL_FEED_ORIENTATION_SHORT_EDGE_FIRST : eFeedOrientation;

    if (m_eBindingEdge == DM::VAL_FINISHING_BINDING_EDGE_BIND_AUTOMATIC || m_eBindingEdge == DM::VAL_UNSPECIFIED) {
      if (eDuplex == DM::VAL_SIDES_ONE_SIDED) {
        m_eBindingEdge = kfSef ? DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE : DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE;
      } else if (kfSef) {
        m_eBindingEdge = DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE;
      } else if (eDuplex == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE) {
        m_eBindingEdge = DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_LONG_EDGE;
      } else if (eDuplex == DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE) {
        m_eBindingEdge = DM::VAL_FINISHING_BINDING_EDGE_BIND_ON_SHORT_EDGE;
      }
    }

    const bool kfTwoSided = eDuplex == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE || eDuplex == DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE;
    if (uPageNumber >= 2 && kfTwoSided && PageMediaSize.MediaSizeWidth == PreviousPageMediaSize.MediaSizeWidth &&
        PageMediaSize.MediaSizeHeight == PreviousPageMediaSize.MediaSizeHeight) {
      DM::tagValueEnum eType = DM::VAL_UNSPECIFIED, eColor = DM::VAL_UNSPECIFIED, eTray = DM::VAL_UNSPECIFIED;
      AttributeBytesIndexedList oMediaCol;
      if (m_pPrintTicket != nullptr && m_pPrintTicket->GetAttributeBytesIndexedListRef().GetCollection(
                                           AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oMediaCol)) {
        eType = static_cast<DM::tagValueEnum>(
            oMediaCol.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_MEDIA_TYPE)));
        eColor = static_cast<DM::tagValueEnum>(
            oMediaCol.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_MEDIA_COLOR)));
        eTray = static_cast<DM::tagValueEnum>(
            oMediaCol.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_INPUT_TRAY)));
      }
      if (eType == m_eRefMediaType && eColor == m_eRefMediaColor && eTray == m_eRefInputTray) {
        m_bProcessing2ndSide = !m_bProcessing2ndSide;
      } else {
        m_bProcessing2ndSide = false;
      }
    } else {
      m_bProcessing2ndSide = false;
    }
    fAnswer = TurningTable(m_eBindingEdge, eDuplex, eOrientation == eReferenceOrientation, eReference, keFeed,
                           m_bProcessing2ndSide);
  }
  const bool kfMatches =
      m_eRotateOrientation == DM::VAL_ORIENTATION_PORTRAIT_AND_LANDSCAPE ||
      (m_eRotateOrientation == DM::VAL_ORIENTATION_PORTRAIT && eOrientation == DM::VAL_MS_ORIENTATION_PORTRAIT) ||
      (m_eRotateOrientation == DM::VAL_ORIENTATION_LANDSCAPE && eOrientation == DM::VAL_MS_ORIENTATION_LANDSCAPE);
  return ApplySubsequentRotation(fAnswer, kfMatches, kSize, hUserToken, PageMediaSize);
}

bool MediaUtilities::Is180RotationNeeded(DM::tagValueEnum eBindingEdge, DM::tagValueEnum eDuplex,
                                         DM::tagValueEnum eOrientation, DM::tagValueEnum eReferenceOrientation,
                                         DM::tagValueEnum eReferenceFeedOrientation, DM::tagValueEnum eFeedOrientation,
                                         bool b2ndSide) {
  return TurningTable(eBindingEdge, eDuplex, eOrientation == eReferenceOrientation, eReferenceFeedOrientation,
                      eFeedOrientation, b2ndSide);
}

DataModelIds::tagValueEnum MediaUtilities::GetEffectiveOrientation(DataModelIds::tagValueEnum eOrientation,
                                                                   DataModelIds::tagValueEnum eNUp,
                                                                   DataModelIds::tagValueEnum eBooklet, LONG lWidth,
                                                                   LONG lHeight) {
  if (eBooklet == DM::VAL_MS_INTERNAL_BOOKLET_ON || DoesNupNeedInternalRotate90(eNUp, lWidth, lHeight))
    return eOrientation == DM::VAL_MS_ORIENTATION_PORTRAIT ? DM::VAL_MS_ORIENTATION_LANDSCAPE : DM::VAL_MS_ORIENTATION_PORTRAIT;
  return eOrientation;
}

bool MediaUtilities::DoesNupNeedInternalRotate90(DataModelIds::tagValueEnum eNUp, LONG lWidth, LONG lHeight) {
  switch (static_cast<int32_t>(eNUp)) {
    case DM::VAL_PAGE_LAYOUT_2_UP:
      return true;
    case DM::VAL_PAGE_LAYOUT_6_UP:
      return static_cast<double>(lWidth) * 0.5 > static_cast<double>(lHeight) / 3.0;
    case DM::VAL_UNSPECIFIED:
    case DM::VAL_PAGE_LAYOUT_1_UP:
    case DM::VAL_PAGE_LAYOUT_4_UP:
    case DM::VAL_PAGE_LAYOUT_9_UP:
    case DM::VAL_PAGE_LAYOUT_16_UP:
      return false;
    default:
      X_UNREACHABLE(u"Invalid FEAT_PAGE_LAYOUT value, %u. No matching case in switch statement.",
                    static_cast<DWORD>(eNUp));
      return false;
  }
}

DataModelIds::tagValueEnum MediaUtilities::GetValueEnumFromNUpCount(int iPagesPerSheet) {
  switch (iPagesPerSheet) {
    case 1:
      return DM::VAL_PAGE_LAYOUT_1_UP;
    case 2:
      return DM::VAL_PAGE_LAYOUT_2_UP;
    case 4:
      return DM::VAL_PAGE_LAYOUT_4_UP;
    case 6:
      return DM::VAL_PAGE_LAYOUT_6_UP;
    case 9:
      return DM::VAL_PAGE_LAYOUT_9_UP;
    case 16:
      return DM::VAL_PAGE_LAYOUT_16_UP;
    default:
      X_UNREACHABLE(u"Invalid N-up value, %u. No matching case in switch statement.",
                    static_cast<DWORD>(iPagesPerSheet));
      return DM::VAL_PAGE_LAYOUT_1_UP;
  }
}

DataModelIds::tagValueEnum MediaUtilities::GetValueEnumFromPageOrientation(LPCWSTR pszOrientation) {
  const CXString csOrientation(pszOrientation != nullptr ? pszOrientation : u"");
  if (csOrientation.Compare(u"Portrait") == 0) return DM::VAL_MS_ORIENTATION_PORTRAIT;
  if (csOrientation.Compare(u"Landscape") == 0) return DM::VAL_MS_ORIENTATION_LANDSCAPE;
  X_ASSERT(0, u"Illegal value, %s, for bstrNewPageOrientationOption.", csOrientation.GetLpcwstr());
  return DM::VAL_MS_ORIENTATION_PORTRAIT;
}
