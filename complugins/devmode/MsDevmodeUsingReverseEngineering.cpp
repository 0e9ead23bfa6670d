/*
 * Reads and writes the core driver's private data directly, as 16-bit words at known positions
 * behind the public DEVMODE. BindPrivateData finds that data and its recorded size, and must run
 * again whenever the DEVMODE changes. PlaceOf then tells for a feature whether it lives in a
 * public field, in a private word or bit, or nowhere. GetMsFeatureValue and SetMsFeatureValue act
 * on that place, with special handling for orientation, N-up, booklet and the quality macro.
 * Private access goes through two helpers that throw when a position lies outside the bound.
 */
#include "MsDevmodeUsingReverseEngineering.h"

#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PrintDriver.h"

using DataModelIds::tagFeatureEnum;
using GpdFeatureOffset = MsDevmodeUsingReverseEngineering::GpdFeatureOffset;

namespace {

// Where the core drivers record the size of their private data.
constexpr int kPsPrivateSizePosition = 114;
constexpr int kGpdPrivateSizePosition = 8;
// Where the GPD offset tables' words begin.
constexpr int kGpdOffsetBase = 48;

// Each ends with an entry of feature 0.
const GpdFeatureOffset kGpdOffsetsHpgl2Color[] = {
    {DataModelIds::FEAT_MS_UNI_GRAPHICS_MODE, 4},
    {DataModelIds::FEAT_MS_UNI_TRUE_TYPE_DOWNLOAD_OPTION, 6},
    {DataModelIds::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE, 8},
    {DataModelIds::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE, 10},
    {DataModelIds::FEAT_MS_UNI_HALFTONE, 12},
    {DataModelIds::FEATURE_ENUMS_BASE, 0},
};
// Has no colour printing mode word, so halftone moves up by one: it lies at 48 + 10 = 58, against
// 60 in the colour table.
const GpdFeatureOffset kGpdOffsetsHpgl2Mono[] = {
    {DataModelIds::FEAT_MS_UNI_GRAPHICS_MODE, 4},
    {DataModelIds::FEAT_MS_UNI_TRUE_TYPE_DOWNLOAD_OPTION, 6},
    {DataModelIds::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE, 8},
    {DataModelIds::FEAT_MS_UNI_HALFTONE, 10},
    {DataModelIds::FEATURE_ENUMS_BASE, 0},
};
// Has no graphics mode entry, so the features shared with the HP-GL/2 tables lie one word earlier:
// the TrueType option at 48 + 4 = 52 instead of 54. A feature missing from a table is looked for
// in the public fields.
const GpdFeatureOffset kGpdOffsetsPclXlColor[] = {
    {DataModelIds::FEAT_MS_UNI_TRUE_TYPE_DOWNLOAD_OPTION, 4},
    {DataModelIds::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE, 6},
    {DataModelIds::FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE, 8},
    {DataModelIds::FEAT_MS_UNI_HALFTONE, 10},
    {DataModelIds::FEATURE_ENUMS_BASE, 0},
};
const GpdFeatureOffset kGpdOffsetsPclXlMono[] = {
    {DataModelIds::FEAT_MS_UNI_TRUE_TYPE_DOWNLOAD_OPTION, 4},
    {DataModelIds::FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE, 6},
    {DataModelIds::FEAT_MS_UNI_HALFTONE, 8},
    {DataModelIds::FEATURE_ENUMS_BASE, 0},
};

constexpr LPCWSTR kUntestedBaseDriver =
    u"An instance of MsDevmodeUsingReverseEngineering::MicrosoftFeatureManager has been created with an "
    u"un-recognized base driver version installed.  If the Vista RTM or later base drivers are installed, "
    u"IPrintCoreHelper should always be used instead of reverse engineering, and this would be an error. (A corrupt "
    u"or uninitialized devmode can also cause this assertion.)";

}  // namespace

MsDevmodeUsingReverseEngineering::MsDevmodeUsingReverseEngineering(HANDLE hPrinter, DEVMODEW* pDm, LONG lContext,
                                                                   bool fAssertOnUntestedBaseDriverVersion)
    : MsDevmodeBase(hPrinter, pDm),
      m_lContext(lContext),
      m_fAssertOnUntestedBaseDriverVersion(fAssertOnUntestedBaseDriverVersion) {
  // Must come before the assertion, which tests the flag set there.
  BindPrivateData();
  X_ASSERT(!m_fAssertOnUntestedBaseDriverVersion || m_fIsBaseDriverSafeForReverseEngineering, kUntestedBaseDriver);
  const bool fColor = (m_ullColorBits & DRVCAP_COLOR) != 0;
  // HP-GL/2 is tested first and wins if both bits are set. PostScript, XPS and PDF pass without a
  // table and without the assertion.
  if (m_ullPdlBits & DRVCAP_PDL_HPGL2) {
    m_pGpdOffsetTable = fColor ? kGpdOffsetsHpgl2Color : kGpdOffsetsHpgl2Mono;
  } else if (m_ullPdlBits & DRVCAP_PDL_PCLXL) {
    m_pGpdOffsetTable = fColor ? kGpdOffsetsPclXlColor : kGpdOffsetsPclXlMono;
  } else if ((m_ullPdlBits & (DRVCAP_PDL_POSTSCRIPT | DRVCAP_PDL_XPS | DRVCAP_PDL_PDF)) == 0) {
    X_ASSERT(0,
             u"MsDevmodeUsingReverseEngineering(): No OEM-defined GPD Feature Offset table has been provided for this "
             u"PDL.  Please add one in MsDevmodeUsingReverseEngineering.cpp!");
  }
  ValidateVectorOfFeaturesBeforeAddingToDataModel();
}

MsDevmodeUsingReverseEngineering::~MsDevmodeUsingReverseEngineering() = default;

void MsDevmodeUsingReverseEngineering::Reinitialize(DEVMODEW* pDm) {
  MsDevmodeBase::Reinitialize(pDm);
  // The private pointer, size and flag all belong to the previous DEVMODE until this has run. The
  // offset table stays the one chosen at construction.
  BindPrivateData();
  X_ASSERT(!m_fAssertOnUntestedBaseDriverVersion || m_fIsBaseDriverSafeForReverseEngineering, kUntestedBaseDriver);
}

void MsDevmodeUsingReverseEngineering::BindPrivateData() {
  // Reset before the early return below, so that a null or short DEVMODE leaves no pointer into
  // the previous one. The bound is then 0 and every private access throws.
  m_pPrivateDm = nullptr;
  m_usPrivateDmSize = 0;
  m_fIsBaseDriverSafeForReverseEngineering = false;
  // The core driver's data lies behind a whole public part: behind a shorter
  // one it would overlap the public fields, dmSize and dmDriverExtra among
  // them, and a write there would change the caller's sizes.
  if (m_pDm == nullptr || m_pDm->dmSize < sizeof(DEVMODEW)) return;
  m_pPrivateDm = reinterpret_cast<BYTE*>(m_pDm) + m_pDm->dmSize;
  const WORD cbDriverExtra = m_pDm->dmDriverExtra;
  // The size word is read only where dmDriverExtra covers it.
  const int iSizePosition = m_fPostScriptBased ? kPsPrivateSizePosition : kGpdPrivateSizePosition;
  // Asks for one byte more than the size word ends at, 117 or 11 bytes, which are the same limits
  // as the tests below. The low byte comes first: 0xC4 and 0x02 make 0x02C4, or 708. With less
  // data the size stays 0.
  if (cbDriverExtra >= iSizePosition + 3)
    m_usPrivateDmSize = WORD(m_pPrivateDm[iSizePosition] | (m_pPrivateDm[iSizePosition + 1] << 8));
  bool fKnownSize = false;
  if (m_fPostScriptBased) {
    fKnownSize = cbDriverExtra > 116 && (m_usPrivateDmSize == 708 || m_usPrivateDmSize == 724);
  } else {
    fKnownSize = cbDriverExtra > 10 &&
                 (m_usPrivateDmSize == 560 || m_usPrivateDmSize == 564 || m_usPrivateDmSize == 572);
  }
  // A size the DEVMODE does not hold is no size of a known driver.
  m_fIsBaseDriverSafeForReverseEngineering = fKnownSize && m_usPrivateDmSize <= cbDriverExtra;
}

DWORD MsDevmodeUsingReverseEngineering::PrivateDmBound() const {
  if (m_pDm == nullptr || m_pPrivateDm == nullptr) return 0;
  // The smaller of the two sizes, so access stays inside both what the core driver recorded and
  // what the DEVMODE holds. A recorded 708 with 400 bytes of driver data gives 400.
  return m_usPrivateDmSize < m_pDm->dmDriverExtra ? m_usPrivateDmSize : m_pDm->dmDriverExtra;
}

// Without a mask this gives the whole word, with one it gives 1 or 0 and not the bit itself:
// 0x0020 under mask 0x20 reads as 1. An unknown driver size is only logged here.
WORD MsDevmodeUsingReverseEngineering::GetMsPrivateDmFeatureValue_Helper(int iPosition, WORD wMask) {
  if (!m_fIsBaseDriverSafeForReverseEngineering) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"WARNING: Reverse engineering used to access Microsoft Public Devmode.  This should never be used when "
                u"IPrintCoreHelper or OPTITEMS are available.");
  }
  const DWORD cbBound = PrivateDmBound();
  // Both bytes of the word must lie inside the bound: with 560 the last position allowed is 558.
  // The negative test comes first, as -1 would turn into a huge DWORD and wrap round when 2 is
  // added.
  if (iPosition < 0 || DWORD(iPosition) + 2 > cbBound) {
    X_THROW(ExceptionMicrosoftPrivateDevmodeOffsetOutOfBounds,
            u"The currenet feature could not be read via reverse engineering because the specified offset, %d, exceeds "
            u"the private devmode size, %u, or if it is -1, then a base-driver specific feature was probably read from "
            u"the wrong base driver.",
            iPosition, cbBound);
  }
  // Put together byte by byte because positions may be odd, such as 5, where a WORD pointer would
  // be misaligned.
  const WORD wWord = WORD(m_pPrivateDm[iPosition] | (m_pPrivateDm[iPosition + 1] << 8));
  if (wMask != 0) return (wWord & wMask) != 0 ? 1 : 0;
  return wWord;
}

void MsDevmodeUsingReverseEngineering::SetMsPrivateDmFeatureValue_Helper(int iPosition, WORD wMask, LONG lValue) {
  if (!m_fIsBaseDriverSafeForReverseEngineering) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"DANGER: Reverse engineering is being used to WRITE Microsoft Public Devmode.  This should never be "
                u"used when IPrintCoreHelper or OPTITEMS are available.");
  }
  const DWORD cbBound = PrivateDmBound();
  if (iPosition < 0 || DWORD(iPosition) + 2 > cbBound) {
    X_THROW(ExceptionMicrosoftPrivateDevmodeOffsetOutOfBounds,
            u"The currenet feature could not be set via reverse engineering because the specified offset, %d, exceeds "
            u"the private devmode size, %u, or if it is -1, then a base-driver specific feature was probably read from "
            u"the wrong base driver.",
            iPosition, cbBound);
  }
  // Read first so that a masked write changes its own bits only; several features share one word.
  WORD wWord = WORD(m_pPrivateDm[iPosition] | (m_pPrivateDm[iPosition + 1] << 8));
  if (wMask != 0) {
    // With a mask, a value whose low 16 bits are not all zero sets the bits, and otherwise they
    // are cleared. Without one, the low 16 bits replace the word, so -1 is stored as 0xFFFF.
    wWord = (lValue & 0xFFFF) != 0 ? WORD(wWord | wMask) : WORD(wWord & ~wMask);
  } else {
    wWord = WORD(lValue & 0xFFFF);
  }
  m_pPrivateDm[iPosition] = BYTE(wWord & 0xFF);
  m_pPrivateDm[iPosition + 1] = BYTE(wWord >> 8);
}

// Maps a feature to its place: the kind, the byte position in the private data, a bit mask (0 for
// the whole word) and whether the bit means the opposite of the feature's value. The positions
// differ between PostScript-based and GPD-based drivers, so the two have separate switches.
MsDevmodeUsingReverseEngineering::Place MsDevmodeUsingReverseEngineering::PlaceOf(tagFeatureEnum eFeature) const {
  using namespace DataModelIds;
  const Place kPublic{Where::Public, 0, 0, false};
  const Place kNotSupported{Where::NotSupported, 0, 0, false};
  if (m_fPostScriptBased) {
    switch (eFeature) {
      case FEAT_MS_INTERNAL_NUP:
      // N-up and booklet share one word, in which 6 stands for booklet; the read and write methods
      // tell them apart.
      case FEAT_MS_INTERNAL_BOOKLET: return {Where::Word, 136, 0, false};
      case FEAT_MS_PAGE_ORDER: return {Where::Word, 132, 0, false};
      case FEAT_MS_INTERNAL_UNI_QUALITY_MACRO: return kNotSupported;
      // The word at 5 overlaps the word at 4 used by the flags below, but mask 0x20 touches byte 5
      // only and their masks touch byte 4 only.
      case FEAT_MS_ADV_PRINTING_FEATURES: return {Where::Word, 5, 0x20, false};
      case FEAT_MS_PS_OUTPUT_FORMAT: return {Where::Word, 124, 0, false};
      case FEAT_MS_PS_LANGUAGE_LEVEL: return {Where::Word, 140, 0, false};
      case FEAT_MS_PS_SEND_ERROR_HANDLER: return {Where::Word, 4, 0x2, false};
      case FEAT_MS_PS_MIRRORED_IMAGE: return {Where::Word, 4, 0x4, false};
      case FEAT_MS_PS_NEGATIVE_IMAGE: return {Where::Word, 4, 0x10, false};
      case FEAT_MS_PS_TRUE_TYPE_DOWNLOAD_OPTION: return {Where::Word, 128, 0, false};
      case FEAT_MS_UNI_PRINT_OPTIMIZATION: return kNotSupported;
      default: return kPublic;
    }
  }
  switch (eFeature) {
    case FEAT_MS_ORIENTATION: return kPublic;
    case FEAT_MS_INTERNAL_NUP:
    case FEAT_MS_INTERNAL_BOOKLET: return {Where::Word, 24, 0, false};
    case FEAT_MS_PAGE_ORDER: return {Where::Word, 20, 0, false};
    case FEAT_MS_INTERNAL_UNI_QUALITY_MACRO: return {Where::Word, 28, 0, false};
    // Inverted: the bit is set when the feature's value is 0.
    case FEAT_MS_ADV_PRINTING_FEATURES: return {Where::Word, 16, 0x10, true};
    case FEAT_MS_PS_OUTPUT_FORMAT:
    case FEAT_MS_PS_LANGUAGE_LEVEL:
    // Position -1 fails the bounds test of the private helpers, so these features end in the
    // out-of-bounds exception and not in ThrowUnsupported.
    case FEAT_MS_PS_TRUE_TYPE_DOWNLOAD_OPTION: return {Where::Word, -1, 0, false};
    case FEAT_MS_PS_SEND_ERROR_HANDLER:
    case FEAT_MS_PS_MIRRORED_IMAGE:
    case FEAT_MS_PS_NEGATIVE_IMAGE: return kNotSupported;
    case FEAT_MS_UNI_PRINT_OPTIMIZATION: return {Where::Word, 16, 0x2, true};
    default: break;
  }
  // Reached only by features the switch does not name. The loop relies on the closing entry of
  // feature 0, and a null table simply leads to the public fields.
  for (const GpdFeatureOffset* pEntry = m_pGpdOffsetTable; pEntry != nullptr && pEntry->eFeature != 0; ++pEntry)
    if (pEntry->eFeature == eFeature) return {Where::Word, kGpdOffsetBase + pEntry->iIndex, 0, false};
  return kPublic;
}

void MsDevmodeUsingReverseEngineering::ThrowUnsupported(tagFeatureEnum eFeature) {
  X_THROW(ExceptionMicrosoftFeatureNotFound,
          u"Feature, '%s' (%u as an int), is not a supported Public or Microsoft Private Devmode feature.",
          GetFeatureName(eFeature).GetLpcwstr(), DWORD(eFeature));
}

LONG MsDevmodeUsingReverseEngineering::GetMsFeatureValue(tagFeatureEnum eFeature, bool fAsValueEnum) {
  using namespace DataModelIds;
  if (eFeature == FEAT_MS_ORIENTATION) {
    // Fetched as a DEVMODE value whatever the caller wants, because the rotation test works on 2
    // and 3; the translation to the model's number comes last. Only landscape on PostScript looks
    // at the private part, so portrait can be read without any private data.
    LONG lOrientation = GetPublicDmFeatureValue_Helper(m_pDm, eFeature, false);
    // The PostScript core driver keeps rotated landscape as landscape plus a bit.
    if ((m_ullPdlBits & DRVCAP_PDL_POSTSCRIPT) && lOrientation == 2 && GetMsPrivateDmFeatureValue_Helper(5, 0x2) != 0)
      lOrientation = 3;
    return fAsValueEnum ? GetValueEnumFromMsDmValue_Helper(eFeature, lOrientation) : lOrientation;
  }
  const Place oPlace = PlaceOf(eFeature);
  if (oPlace.eWhere == Where::NotSupported) ThrowUnsupported(eFeature);
  if (oPlace.eWhere == Where::Public) return GetPublicDmFeatureValue_Helper(m_pDm, eFeature, fAsValueEnum);
  const WORD wWord = GetMsPrivateDmFeatureValue_Helper(oPlace.iPosition, oPlace.wMask);
  LONG lValue = wWord;
  if (eFeature == FEAT_MS_INTERNAL_NUP) {
    // Under booklet the shared word holds 6, which N-up reports as 0, its 1-up value; other words
    // pass through unchanged.
    lValue = wWord == 6 ? 0 : wWord;
  } else if (eFeature == FEAT_MS_INTERNAL_BOOKLET) {
    // Any other word, such as an N-up value of 4, reads as booklet off.
    lValue = wWord == 6 ? 1 : 0;
  } else if (eFeature == FEAT_MS_INTERNAL_UNI_QUALITY_MACRO) {
    // The cast brings back the sign: 0xFFFF reads as -1, not 65535.
    lValue = SHORT(wWord);
  } else if (oPlace.fInverted) {
    lValue = wWord != 0 ? 0 : 1;
  }
  return fAsValueEnum ? GetValueEnumFromMsDmValue_Helper(eFeature, lValue) : lValue;
}

void MsDevmodeUsingReverseEngineering::SetMsFeatureValue(tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum) {
  using namespace DataModelIds;
  // Translated once at the top, so everything below compares and stores DEVMODE values and the
  // public helper is told so with false.
  if (fIsValueEnum) lValue = GetMsDmValueFromValueEnum_Helper(eFeature, lValue);
  if (eFeature == FEAT_MS_ORIENTATION) {
    if (m_ullPdlBits & DRVCAP_PDL_POSTSCRIPT) {
      // The private bit goes first: if its position is out of bounds the exception leaves the
      // public orientation as it was. Every value but 3 clears the bit, so an earlier rotation
      // does not outlast a change to portrait or plain landscape.
      SetMsPrivateDmFeatureValue_Helper(5, 0x2, lValue == 3 ? 1 : 0);
      if (lValue == 3) lValue = 2;
    }
    SetPublicDmFeatureValue_Helper(m_pDm, eFeature, lValue, false);
    return;
  }
  const Place oPlace = PlaceOf(eFeature);
  if (oPlace.eWhere == Where::NotSupported) ThrowUnsupported(eFeature);
  if (oPlace.eWhere == Where::Public) {
    SetPublicDmFeatureValue_Helper(m_pDm, eFeature, lValue, false);
    return;
  }
  switch (eFeature) {
    case FEAT_MS_INTERNAL_NUP:
      // 1-up over booklet would switch booklet off.
      if (lValue == 0 && GetMsPrivateDmFeatureValue_Helper(oPlace.iPosition, 0) == 6) return;
      SetMsPrivateDmFeatureValue_Helper(oPlace.iPosition, 0, lValue);
      return;
    case FEAT_MS_INTERNAL_BOOKLET:
      if (lValue == 1) {
        SetMsPrivateDmFeatureValue_Helper(oPlace.iPosition, 0, 6);
      } else if (lValue == 0 && GetMsPrivateDmFeatureValue_Helper(oPlace.iPosition, 0) == 6) {
        SetMsPrivateDmFeatureValue_Helper(oPlace.iPosition, 0, 0);
      }
      return;
    case FEAT_MS_INTERNAL_UNI_QUALITY_MACRO:
      SetMsPrivateDmFeatureValue_Helper(oPlace.iPosition, 0, lValue);
      // The word at 30 follows the one at 28: -1 fills both with 0xFFFF, while any other value,
      // such as 3, leaves 0 here.
      SetMsPrivateDmFeatureValue_Helper(30, 0, (lValue & 0xFFFF) == 0xFFFF ? 0xFFFF : 0);
      return;
    default: break;
  }
  if (oPlace.fInverted) {
    // The value is turned round before the write, matching the read: 0 sets the bit and anything
    // else clears it.
    SetMsPrivateDmFeatureValue_Helper(oPlace.iPosition, oPlace.wMask, lValue == 0 ? 1 : 0);
    return;
  }
  SetMsPrivateDmFeatureValue_Helper(oPlace.iPosition, oPlace.wMask, lValue);
  if (eFeature == FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE && m_pDm != nullptr) {
    // The public colour follows the core driver's colour mode; dmFields stays.
    const LONG lValueEnum = GetValueEnumFromMsDmValue_Helper(eFeature, lValue);
    // The two features number their DEVMODE values in separate tables, so the mode goes through
    // the model's value number, which links them. The field is written directly because the public
    // helper is not wanted for a mere echo of the private mode.
    m_pDm->dmColor = SHORT(GetMsDmValueFromValueEnum_Helper(FEAT_MS_COLOR_MODE, lValueEnum));
  }
}

// Every feature the driver kind has a record for: the base's pruning keeps
// them all, and a feature without a record cannot be read or written here.
bool MsDevmodeUsingReverseEngineering::IsMsFeatureAvailable(tagFeatureEnum eFeature) {
  return FindVectorRow(eFeature) != nullptr;
}
