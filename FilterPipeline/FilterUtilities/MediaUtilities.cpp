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

constexpr DM::tagValueEnum MuValue(int32_t n) { return static_cast<DM::tagValueEnum>(n); }

constexpr DM::tagValueEnum kMuPortrait = DM::VAL_MS_PORTRAIT;
constexpr DM::tagValueEnum kMuLandscape = DM::VAL_MS_LANDSCAPE;
constexpr DM::tagValueEnum kMuTrue = MuValue(5111);
constexpr DM::tagValueEnum kMu1Up = DM::VAL_1_UP;
constexpr DM::tagValueEnum kMu2Up = DM::VAL_2_UP;
constexpr DM::tagValueEnum kMu4Up = DM::VAL_4_UP;
constexpr DM::tagValueEnum kMu6Up = DM::VAL_6_UP;
constexpr DM::tagValueEnum kMu9Up = DM::VAL_9_UP;
constexpr DM::tagValueEnum kMu16Up = DM::VAL_16_UP;

// The model's features and values the turning rules read (keyword in the comment).
enum MediaUtilitiesFeature : LONG {
  kMuFeatSides = DM::FEAT_SIDES,
  kMuFeatFeedOrientation = DM::FEAT_FEED_ORIENTATION,
  kMuFeatMediaColor = DM::FEAT_MEDIA_COLOR,
  kMuFeatMediaType = DM::FEAT_MEDIA_TYPE,
  kMuFeatInputTray = DM::FEAT_INPUT_TRAY,
  kMuFeatMediaCol = DM::FEAT_MEDIA_COL,
  kMuFeatControllerFamily = DM::FEAT_KVND_PRINTER_CONTROLLER_FAMILY,
  kMuFeatBindingEdge = DM::FEAT_KVND_FINISHING_BINDING_EDGE,
  kMuFeatSizesToRotate = DM::FEAT_KVND_SIZES_TO_ROTATE,
  kMuFeatRotateOrientation = DM::FEAT_KVND_ORIENTATION,
  kMuFeatIntelligentRotation = DM::FEAT_KVND_INTELLIGENT_ROTATION,
  kMuFeatSubsequentRotation = DM::FEAT_KVND_SUBSEQUENT_ROTATION,
};

// Further values the turning rules compare (keyword in the comment).
constexpr int32_t kMuOneSided = DM::VAL_ONE_SIDED_5420;
constexpr int32_t kMuTwoSidedLongEdge = DM::VAL_TWO_SIDED_LONG_EDGE;
constexpr int32_t kMuTwoSidedShortEdge = DM::VAL_TWO_SIDED_SHORT_EDGE;
constexpr int32_t kMuLongEdgeFirst = DM::VAL_LONG_EDGE_FIRST;
constexpr int32_t kMuShortEdgeFirst = DM::VAL_SHORT_EDGE_FIRST;
constexpr int32_t kMuSefPaperOnly = DM::VAL_SEF_PAPER_ONLY;
constexpr int32_t kMuAllPaperSizes = DM::VAL_ALL_PAPER_SIZES;
constexpr int32_t kMuBindAutomatic = DM::VAL_BIND_AUTOMATIC;
constexpr int32_t kMuBindOnLongEdge = DM::VAL_BIND_ON_LONG_EDGE;
constexpr int32_t kMuBindOnShortEdge = DM::VAL_BIND_ON_SHORT_EDGE;
constexpr int32_t kMuRotatePortrait = DM::VAL_ORIENTATION_PORTRAIT;
constexpr int32_t kMuRotateLandscape = DM::VAL_ORIENTATION_LANDSCAPE;
constexpr int32_t kMuRotateBoth = DM::VAL_ORIENTATION_PORTRAIT_AND_LANDSCAPE;
constexpr int32_t kMuIntelligentRotationOn = DM::VAL_INTELLIGENT_ROTATION_ENABLE;
constexpr int32_t kMuSubsequentRotationOn = DM::VAL_SUBSEQUENT_ROTATION_ENABLE;
constexpr int32_t kMuSubsequentRotationOff = DM::VAL_SUBSEQUENT_ROTATION_DISABLE;

bool IsMakersControllerFamily(DM::tagValueEnum eFamily) {
  return eFamily == DM::VAL_KVND_PELLOR || eFamily == DM::VAL_KVND_SORVANE || eFamily == DM::VAL_KVND_TIDEWICK ||
         eFamily == DM::VAL_KVND_A1 || eFamily == DM::VAL_KVND_DAREVI;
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
    if (eDuplex == kMuTwoSidedShortEdge) return true;
    if (eDuplex == kMuOneSided) return eBindingEdge == kMuBindOnShortEdge;
    return false;
  }
  if (eDuplex == kMuTwoSidedShortEdge) {
    if (eFeed == kMuLongEdgeFirst) return b2ndSide;
    if (eFeed == kMuShortEdgeFirst) return !b2ndSide;
    return false;
  }
  if (eDuplex == kMuOneSided && eBindingEdge == kMuBindOnShortEdge) return false;
  const bool bT = eFeed == kMuLongEdgeFirst ? bSameOrientation : !bSameOrientation;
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
  m_eControllerFamily =
      MuValue(roTicket.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(kMuFeatControllerFamily)));
  m_eFeedOrientation =
      MuValue(roTicket.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(kMuFeatFeedOrientation), kMuLongEdgeFirst));
  m_eIntelligentRotation = MuValue(roTicket.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(kMuFeatIntelligentRotation), kMuIntelligentRotationOn));
  m_eSubsequentRotation = MuValue(roTicket.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(kMuFeatSubsequentRotation), kMuSubsequentRotationOff));
  m_eRotateOrientation =
      MuValue(roTicket.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(kMuFeatRotateOrientation), kMuRotateBoth));
  m_eBindingEdge =
      MuValue(roTicket.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(kMuFeatBindingEdge), kMuBindAutomatic));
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
  m_eSizesToRotate =
      MuValue(roTicket.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(kMuFeatSizesToRotate), &fFound));
  if (fFound && m_eSizesToRotate != kMuSefPaperOnly) {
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
  m_eFirstPageOrientation = MuValue(eOrientation == PrintSchema::PageOrientation::Portrait ? kMuPortrait : kMuLandscape);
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
  if (m_eSubsequentRotation != kMuSubsequentRotationOn) return bAnswer;
  if (m_eSizesToRotate == kMuAllPaperSizes ||
      (m_eSizesToRotate == kMuSefPaperOnly && IsSefOnlyPaperSize(size, hUserToken))) {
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
  const DM::tagValueEnum keOrientation = MuValue(kfPortrait ? kMuPortrait : kMuLandscape);
  if (uPageNumber == 1) m_eFirstPageOrientation = keOrientation;
  const SIZE kSize = EffectivePageSize(m_PageMediaSize);
  const bool kfSef = IsSefOnlyPaperSize(kSize, hUserToken) || m_eFeedOrientation == kMuShortEdgeFirst;

  bool fAnswer = false;
  if (m_eIntelligentRotation == kMuIntelligentRotationOn && kfSef && uPageNumber > 1 &&
      keOrientation != m_eFirstPageOrientation) {
    fAnswer = true;
    X_DEBUG_MSG(DebugMessageCategories(),
                u"ROTATION: Rotate180 added for SEF normalization on page %u in a mixed-orientation job.", uPageNumber);
  }
  const bool kfMatches = m_eRotateOrientation == kMuRotateBoth ||
                         (m_eRotateOrientation == kMuRotatePortrait && kfPortrait) ||
                         (m_eRotateOrientation == kMuRotateLandscape && !kfPortrait);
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
  const bool kfSef = IsSefOnlyPaperSize(kSize, hUserToken) || eFeedOrientation == kMuShortEdgeFirst;

  bool fAnswer = false;
  if (m_eIntelligentRotation == kMuIntelligentRotationOn) {
    DM::tagValueEnum eReference = eReferenceFeedOrientation;
    if (uPageNumber == 1) {
      if (kfSef) eReference = MuValue(kMuShortEdgeFirst);
      m_eFirstPageFeedOrientation = eReference;
    }
    const DM::tagValueEnum keFeed = kfSef ? MuValue(kMuShortEdgeFirst) : eFeedOrientation;

    if (m_eBindingEdge == kMuBindAutomatic || m_eBindingEdge == DM::VAL_UNSPECIFIED) {
      if (eDuplex == kMuOneSided) {
        m_eBindingEdge = MuValue(kfSef ? kMuBindOnShortEdge : kMuBindOnLongEdge);
      } else if (kfSef) {
        m_eBindingEdge = MuValue(kMuBindOnShortEdge);
      } else if (eDuplex == kMuTwoSidedLongEdge) {
        m_eBindingEdge = MuValue(kMuBindOnLongEdge);
      } else if (eDuplex == kMuTwoSidedShortEdge) {
        m_eBindingEdge = MuValue(kMuBindOnShortEdge);
      }
    }

    const bool kfTwoSided = eDuplex == kMuTwoSidedLongEdge || eDuplex == kMuTwoSidedShortEdge;
    if (uPageNumber >= 2 && kfTwoSided && PageMediaSize.MediaSizeWidth == PreviousPageMediaSize.MediaSizeWidth &&
        PageMediaSize.MediaSizeHeight == PreviousPageMediaSize.MediaSizeHeight) {
      DM::tagValueEnum eType = DM::VAL_UNSPECIFIED, eColor = DM::VAL_UNSPECIFIED, eTray = DM::VAL_UNSPECIFIED;
      AttributeBytesIndexedList oMediaCol;
      if (m_pPrintTicket != nullptr &&
          m_pPrintTicket->GetAttributeBytesIndexedListRef().GetCollection(AttributeBytesFeatureId(kMuFeatMediaCol),
                                                                          oMediaCol)) {
        eType = MuValue(oMediaCol.GetOptionValue(AttributeBytesFeatureId(kMuFeatMediaType)));
        eColor = MuValue(oMediaCol.GetOptionValue(AttributeBytesFeatureId(kMuFeatMediaColor)));
        eTray = MuValue(oMediaCol.GetOptionValue(AttributeBytesFeatureId(kMuFeatInputTray)));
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
  const bool kfMatches = m_eRotateOrientation == kMuRotateBoth ||
                         (m_eRotateOrientation == kMuRotatePortrait && eOrientation == kMuPortrait) ||
                         (m_eRotateOrientation == kMuRotateLandscape && eOrientation == kMuLandscape);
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
  if (eBooklet == kMuTrue || DoesNupNeedInternalRotate90(eNUp, lWidth, lHeight))
    return eOrientation == kMuPortrait ? kMuLandscape : kMuPortrait;
  return eOrientation;
}

bool MediaUtilities::DoesNupNeedInternalRotate90(DataModelIds::tagValueEnum eNUp, LONG lWidth, LONG lHeight) {
  switch (static_cast<int32_t>(eNUp)) {
    case 7241:
      return true;
    case 7243:
      return static_cast<double>(lWidth) * 0.5 > static_cast<double>(lHeight) / 3.0;
    case 5001:
    case 7240:
    case 7242:
    case 7244:
    case 7245:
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
      return kMu1Up;
    case 2:
      return kMu2Up;
    case 4:
      return kMu4Up;
    case 6:
      return kMu6Up;
    case 9:
      return kMu9Up;
    case 16:
      return kMu16Up;
    default:
      X_UNREACHABLE(u"Invalid N-up value, %u. No matching case in switch statement.",
                    static_cast<DWORD>(iPagesPerSheet));
      return kMu1Up;
  }
}

DataModelIds::tagValueEnum MediaUtilities::GetValueEnumFromPageOrientation(LPCWSTR pszOrientation) {
  const CXString csOrientation(pszOrientation != nullptr ? pszOrientation : u"");
  if (csOrientation.Compare(u"Portrait") == 0) return kMuPortrait;
  if (csOrientation.Compare(u"Landscape") == 0) return kMuLandscape;
  X_ASSERT(0, u"Illegal value, %s, for bstrNewPageOrientationOption.", csOrientation.GetLpcwstr());
  return kMuPortrait;
}
