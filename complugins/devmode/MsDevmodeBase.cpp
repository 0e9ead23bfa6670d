/*
 * Translates printer feature values between three forms: the number in a DEVMODE, the value enum
 * of the data model, and the option keyword used with IPrintCoreHelper. The constructor asks the
 * driver for its capability bits and uses them to filter the static feature table into
 * m_vecFeatures, giving each kept row the value table that suits the driver. The conversion
 * helpers look up their row there, so a feature missing from that vector cannot be converted. The
 * public getter and setter move values in and out of DEVMODE members and call the conversions when
 * the caller works with value enums.
 */
#include "MsDevmodeBase.h"

#include <algorithm>
#include <cstring>

#include "DebugMessageCategories.h"
#include "DriverCallScope.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PrintDriver.h"

using DataModelIds::tagFeatureEnum;

namespace {

// A name field of a full-size DEVMODE ends by character 31 at the latest.
void MsDevmodeCutNames(DEVMODEW* pDm) {
  // A structure that reports a smaller size may end before dmFormName, so it is left alone. The
  // null test is needed because the callers' assertion comes first but is not relied on to stop
  // them.
  if (pDm == nullptr || pDm->dmSize < sizeof(DEVMODEW)) return;
  pDm->dmDeviceName[CCHDEVICENAME - 1] = 0;
  pDm->dmFormName[CCHFORMNAME - 1] = 0;
}

// The value table of an option feature whose table does not depend on the driver.
int MsDevmodeFixedValueTable(tagFeatureEnum eFeature) {
  using namespace DataModelIds;
  // The results are indexes for MsDevmodeTables::GetValueTable. Orientation, sides imaged and
  // resolution are missing because InitializeVectorOfFeatures picks their tables by driver; they
  // and plain numbers such as scale and copies would get 0.
  switch (eFeature) {
    case FEAT_MS_COLLATION: return 21;
    case FEAT_MS_COLOR_MODE: return 22;
    case FEAT_MS_TRUE_TYPE_OPTION: return 16;
    case FEAT_MS_ICM_METHOD: return 23;
    case FEAT_MS_ICM_INTENT: return 24;
    case FEAT_MS_INTERNAL_NUP: return 1;
    case FEAT_MS_INTERNAL_BOOKLET: return 2;
    case FEAT_MS_PAGE_ORDER: return 3;
    case FEAT_MS_INTERNAL_UNI_QUALITY_MACRO: return 25;
    case FEAT_MS_ADV_PRINTING_FEATURES: return 4;
    case FEAT_MS_PS_OUTPUT_FORMAT: return 9;
    case FEAT_MS_PS_LANGUAGE_LEVEL: return 12;
    case FEAT_MS_PS_SEND_ERROR_HANDLER: return 13;
    case FEAT_MS_PS_MIRRORED_IMAGE: return 10;
    case FEAT_MS_PS_NEGATIVE_IMAGE: return 11;
    case FEAT_MS_PS_TRUE_TYPE_DOWNLOAD_OPTION: return 14;
    case FEAT_MS_UNI_PRINT_OPTIMIZATION: return 15;
    case FEAT_MS_UNI_GRAPHICS_MODE: return 26;
    case FEAT_MS_UNI_TRUE_TYPE_DOWNLOAD_OPTION: return 27;
    case FEAT_MS_UNI_HALFTONE: return 28;
    case FEAT_MS_INTERNAL_UNI_COLOR_PRINTING_MODE: return 29;
    case FEAT_MS_INTERNAL_UNI_EDGE_TO_EDGE: return 30;
    default: return 0;
  }
}

constexpr LPCWSTR kMsDevmodeUnsupportedFeature =
    u"Feature, '%s' (%u as an int), is not a supported Public or Microsoft Private Devmode feature.";

}  // namespace

// The three capability masks must be read before InitializeVectorOfFeatures runs, because both the
// row filter and the choice of value tables depend on them.
MsDevmodeBase::MsDevmodeBase(HANDLE hPrinter, DEVMODEW* pDm) : m_hPrinter(hPrinter), m_pDm(pDm) {
  X_ASSERT(pDm && pDm->dmSize,
           u"An instance of MicrosoftFeatureManager has been created with an invalid or uninitialized devmode. pDm is "
           u"NULL or dmSize is zero.");
  MsDevmodeCutNames(pDm);
  PrintDriver oDriver;
  CXString csDriverName;  // read once for the three requests
  m_ullPdlBits = CallDriverCapability(oDriver, hPrinter, DRVCAP_PDL_MASK, csDriverName);
  m_ullColorBits = CallDriverCapability(oDriver, hPrinter, DRVCAP_COLOR_MODE_MASK, csDriverName);
  m_ullBaseDriverBits = CallDriverCapability(oDriver, hPrinter, DRVCAP_BASE_DRIVER_MASK, csDriverName);
  // Either base driver bit is enough. The flag selects between the two value tables for
  // orientation and for sides imaged.
  m_fPostScriptBased = (m_ullBaseDriverBits & (DRVCAP_BASE_PSCRIPT | DRVCAP_BASE_XPS_PSCRIPT_UI)) != 0;
  InitializeVectorOfFeatures();
}

MsDevmodeBase::~MsDevmodeBase() = default;

// Only the pointer changes. The capability bits and feature rows from construction stay, so the
// new structure is interpreted with the rows of the same driver.
void MsDevmodeBase::Reinitialize(DEVMODEW* pDm) {
  X_ASSERT(pDm && pDm->dmSize,
           u"An instance of MicrosoftFeatureManager has been reinitialized with an invalid or uninitialized devmode. "
           u"pDm is NULL or dmSize is zero.");
  MsDevmodeCutNames(pDm);
  m_pDm = pDm;
}

void MsDevmodeBase::Dump() {}

// Compares without regard to case for the letters A to Z only, so the result does not depend on
// the locale. A prefix does not match: "Tray" against "Tray1" differs at the fifth character, 0
// against 1. Neither pointer may be null.
bool MsDevmodeBase::KeywordsMatch(const char* pszA, const char* pszB) {
  for (;; ++pszA, ++pszB) {
    char a = *pszA, b = *pszB;
    if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
    if (a != b) return false;
    if (a == 0) return true;
  }
}

// The two masks are tested differently. A row without color bits fits any color mode, but one with
// them must equal the driver's color bits exactly, so a row with two color bits does not fit a
// driver that reports one of them. For the page description language one shared bit is enough, and
// a row without such a bit fits no driver.
bool MsDevmodeBase::RowFitsDriver(const MsFeatureRow& krRow) const {
  const ULONGLONG ullColor = krRow.ullMask & DRVCAP_COLOR_MODE_MASK;
  return (ullColor == 0 || ullColor == m_ullColorBits) && (krRow.ullMask & DRVCAP_PDL_MASK & m_ullPdlBits) != 0;
}

// Rebuilds the vector from scratch, in the order of the static table.
void MsDevmodeBase::InitializeVectorOfFeatures() {
  m_vecFeatures.clear();
  size_t cRows = 0;
  const MsFeatureRow* pTable = MsDevmodeTables::GetFeatureTable(cRows);
  m_vecFeatures.reserve(cRows);
  for (size_t i = 0; i < cRows; ++i) {
    if (!RowFitsDriver(pTable[i])) continue;
    // Works on a copy, because the value table chosen below holds for this driver only and must
    // not end up in the shared static table.
    MsFeatureRow oRow = pTable[i];
    int iTable = 0;
    switch (oRow.eFeature) {
      case DataModelIds::FEAT_MS_ORIENTATION: iTable = m_fPostScriptBased ? 5 : 6; break;
      case DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED: iTable = m_fPostScriptBased ? 7 : 8; break;
      case DataModelIds::FEAT_MS_RESOLUTION:
        // The first matching test wins, so a driver that reports both PostScript and PCL XL gets
        // table 17. The base driver bits are consulted only when none of the three languages is
        // reported.
        if (m_ullPdlBits & DRVCAP_PDL_POSTSCRIPT) {
          iTable = 17;
        } else if (m_ullPdlBits & DRVCAP_PDL_HPGL2) {
          iTable = 18;
        } else if (m_ullPdlBits & DRVCAP_PDL_PCLXL) {
          iTable = 19;
        } else if (m_ullBaseDriverBits & DRVCAP_BASE_XPS_UNIDRV_UI) {
          iTable = 20;
        } else if (m_ullBaseDriverBits & DRVCAP_BASE_XPS_PSCRIPT_UI) {
          iTable = 17;
        } else {
          X_ASSERT(0, u"MsDevmodeBase(): No value data table has been provided for this PDL.  Please add one in "
                      u"MsDevmodeBase.cpp!");
        }
        break;
      default: iTable = MsDevmodeFixedValueTable(oRow.eFeature); break;
    }
    oRow.pValueTable = MsDevmodeTables::GetValueTable(iTable);
    // The model knows resolution as an option: without a table of its
    // values it can be neither declared nor converted, and a row without a
    // table would pass for an integer feature. The DEVMODE keeps its value.
    if (oRow.eFeature == DataModelIds::FEAT_MS_RESOLUTION && oRow.pValueTable == nullptr) continue;
    m_vecFeatures.push_back(oRow);
  }
}

// Drops all rows of the feature. The message must take a string and a number, in that order, and
// is written only if there was a row to remove.
void MsDevmodeBase::RemoveFeatureRows(tagFeatureEnum eFeature, LPCWSTR pszMessage) {
  if (FindVectorRow(eFeature) == nullptr) return;
  // Logged before the erase, since GetFeatureName reads the name from the very row that is about
  // to go.
  X_DEBUG_MSG(DebugMessageCategories::devmode, pszMessage, GetFeatureName(eFeature).GetLpcwstr(), DWORD(eFeature));
  m_vecFeatures.erase(std::remove_if(m_vecFeatures.begin(), m_vecFeatures.end(),
                                     [eFeature](const MsFeatureRow& krRow) { return krRow.eFeature == eFeature; }),
                      m_vecFeatures.end());
}

// Removes rows whose features cannot be set at present, so that they are not offered to the data
// model. It works on the vector the constructor built, and the static table keeps the rows.
void MsDevmodeBase::ValidateVectorOfFeaturesBeforeAddingToDataModel() {
  using namespace DataModelIds;
  // Drivers that report XPS or PDF keep these rows even when the advanced printing features are
  // unavailable.
  if (!IsMsFeatureAvailable(FEAT_MS_ADV_PRINTING_FEATURES) && (m_ullPdlBits & (DRVCAP_PDL_XPS | DRVCAP_PDL_PDF)) == 0) {
    constexpr LPCWSTR kszEmf =
        u"EMF-dependent feature, '%s' (%u as an int), is currently not settable, omitting from vector of features.";
    RemoveFeatureRows(FEAT_MS_PAGE_ORDER, kszEmf);
    RemoveFeatureRows(FEAT_MS_ADV_PRINTING_FEATURES, kszEmf);
    // N-up and booklet depend on EMF only for these two languages: a PostScript driver loses page
    // order and the advanced features here but keeps N-up and booklet.
    if (m_ullPdlBits & (DRVCAP_PDL_PCLXL | DRVCAP_PDL_HPGL2)) {
      RemoveFeatureRows(FEAT_MS_INTERNAL_NUP, kszEmf);
      RemoveFeatureRows(FEAT_MS_INTERNAL_BOOKLET, kszEmf);
    }
  }
  if ((m_ullPdlBits & (DRVCAP_PDL_POSTSCRIPT | DRVCAP_PDL_XPS | DRVCAP_PDL_PDF)) != 0 &&
      !IsMsFeatureAvailable(FEAT_MS_PS_NEGATIVE_IMAGE)) {
    RemoveFeatureRows(FEAT_MS_PS_NEGATIVE_IMAGE,
                      u"Monochrome only feature, '%s' (%u as an int), is currently not settable (probably because of "
                      u"universal workflow), omitting from vector of features.");
  }
}

// The pointer leads into m_vecFeatures and becomes invalid once rows are removed or the vector is
// rebuilt, so it must not be kept across such calls. The first row of the feature is returned, or
// null.
const MsFeatureRow* MsDevmodeBase::FindVectorRow(tagFeatureEnum eFeature) const {
  for (const MsFeatureRow& krRow : m_vecFeatures)
    if (krRow.eFeature == eFeature) return &krRow;
  return nullptr;
}

// Searches the static table instead of the vector, so it also finds features that were removed as
// not settable. The row comes without the value table that InitializeVectorOfFeatures picks for
// the driver.
const MsFeatureRow* MsDevmodeBase::FindFittingTableRow(tagFeatureEnum eFeature) const {
  size_t cRows = 0;
  const MsFeatureRow* pTable = MsDevmodeTables::GetFeatureTable(cRows);
  for (size_t i = 0; i < cRows; ++i)
    if (pTable[i].eFeature == eFeature && RowFitsDriver(pTable[i])) return &pTable[i];
  return nullptr;
}

// Returns a placeholder text for a feature without a row, which lets the error paths call it for
// the very feature that was not found.
CXString MsDevmodeBase::GetFeatureName(tagFeatureEnum eFeature) const {
  const MsFeatureRow* pRow = FindVectorRow(eFeature);
  return CXString(pRow != nullptr ? pRow->pszEnumName : u"(unrecognized feature)");
}

// The default is the first row of the feature's value table, so the row order in those tables
// matters. With iWhich 0 the DEVMODE number is returned, otherwise the value enum. A feature
// without a row gives 0 with rfFound false.
LONG MsDevmodeBase::GetMsOptionFeatureDefaultValue(tagFeatureEnum eFeature, int iWhich, bool& rfFound) {
  rfFound = false;
  const MsFeatureRow* pRow = FindVectorRow(eFeature);
  if (pRow == nullptr) return 0;
  if (pRow->fUnrecognized) {
    X_ASSERT(0,
             u"MsDevmodeValueMapper::GetMsOptionFeatureDefaultValueAsValueEnum(): Defaults for Unknown features is not "
             u"yet implemented! Setting default to 0 for feature: %s, (%u as an int)",
             GetFeatureName(eFeature).GetLpcwstr(), DWORD(eFeature));
    rfFound = true;
    return 0;
  }
  // A row without a value table stands for an integer feature, which has no list to take a default
  // from. The exception leaves rfFound false.
  if (pRow->pValueTable == nullptr) {
    X_THROW(ExceptionMicrosoftFeatureNotFound,
            u"Feature, '%s' (%u as an int), is an integer feature, not an option feature. This does not support "
            u"integer features.",
            GetFeatureName(eFeature).GetLpcwstr(), DWORD(eFeature));
  }
  rfFound = true;
  return iWhich == 0 ? pRow->pValueTable[0].lDmValue : pRow->pValueTable[0].lValueEnum;
}

LONG MsDevmodeBase::GetMsOptionFeatureDefaultValueAsDmValue(tagFeatureEnum eFeature, bool& rfFound) {
  return GetMsOptionFeatureDefaultValue(eFeature, 0, rfFound);
}

LONG MsDevmodeBase::GetMsOptionFeatureDefaultValueAsValueEnum(tagFeatureEnum eFeature, bool& rfFound) {
  return GetMsOptionFeatureDefaultValue(eFeature, 1, rfFound);
}

// Reads the member as it stands, without looking at dmFields. An unsupported feature returns 0:
// quietly with *pfFound false if the caller passed pfFound, otherwise with an assertion.
LONG MsDevmodeBase::GetPublicDmFeatureValue_Helper(const DEVMODEW* pDm, tagFeatureEnum eFeature, bool fAsValueEnum,
                                                   bool* pfFound) {
  using namespace DataModelIds;
  if (pDm == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer, u"pDm passed to GetPublicDmFeatureValue_Helper() is NULL");
  LONG lValue = 0;
  switch (eFeature) {
    case FEAT_MS_ORIENTATION: lValue = pDm->dmOrientation; break;
    case FEAT_MS_SCALE: lValue = pDm->dmScale; break;
    case FEAT_MS_COPIES: lValue = pDm->dmCopies; break;
    case FEAT_MS_COLLATION: lValue = pDm->dmCollate; break;
    case FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE: lValue = pDm->dmDefaultSource; break;
    case FEAT_MS_RESOLUTION:
      // Packs both resolutions into one number, print quality in the high half: 600 by 600 gives
      // 0x02580258. The WORD casts stop sign extension: a quality of -4, one of the predefined
      // negative levels, becomes 0xFFFC and leaves the low half untouched, and a negative
      // dmYResolution cannot overwrite the high half.
      lValue = LONG((DWORD(WORD(pDm->dmPrintQuality)) << 16) | WORD(pDm->dmYResolution));
      break;
    case FEAT_MS_COLOR_MODE: lValue = pDm->dmColor; break;
    case FEAT_MS_INTERNAL_SIDES_IMAGED: lValue = pDm->dmDuplex; break;
    case FEAT_MS_TRUE_TYPE_OPTION: lValue = pDm->dmTTOption; break;
    case FEAT_MS_INTERNAL_PAPER_SIZE: lValue = pDm->dmPaperSize; break;
    case FEAT_MS_INTERNAL_PAPER_WIDTH: lValue = pDm->dmPaperWidth; break;
    case FEAT_MS_INTERNAL_PAPER_LENGTH: lValue = pDm->dmPaperLength; break;
    case FEAT_MS_ICM_METHOD: lValue = LONG(pDm->dmICMMethod); break;
    case FEAT_MS_ICM_INTENT: lValue = LONG(pDm->dmICMIntent); break;
    case FEAT_MS_INTERNAL_MEDIA_TYPE: lValue = LONG(pDm->dmMediaType); break;
    case FEAT_MS_INTERNAL_DITHER_TYPE: lValue = LONG(pDm->dmDitherType); break;
    default:
      if (pfFound != nullptr) {
        *pfFound = false;
        return 0;
      }
      X_ASSERT(0, kMsDevmodeUnsupportedFeature, GetFeatureName(eFeature).GetLpcwstr(), DWORD(eFeature));
      return 0;
  }
  if (pfFound != nullptr) *pfFound = true;
  // The conversion needs a row in the vector and throws without one, even if pfFound was given.
  // The raw number can be read in that case.
  return fAsValueEnum ? GetValueEnumFromMsDmValue_Helper(eFeature, lValue) : lValue;
}

// Writes the member and sets its bit in dmFields, which tells the driver that the member is valid;
// a new case has to do both.
void MsDevmodeBase::SetPublicDmFeatureValue_Helper(DEVMODEW* pDm, tagFeatureEnum eFeature, LONG lValue,
                                                   bool fIsValueEnum) {
  using namespace DataModelIds;
  if (pDm == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer, u"pDm passed to SetPublicDmFeatureValue_Helper() is NULL");
  // Converted before anything is written, so a value enum that has no DEVMODE number throws and
  // leaves the structure unchanged.
  if (fIsValueEnum) lValue = GetMsDmValueFromValueEnum_Helper(eFeature, lValue);
  // Most members are 16 bits wide and take the low half of the value; the DWORD members further
  // down use lValue in full.
  const SHORT sValue = SHORT(lValue);
  switch (eFeature) {
    case FEAT_MS_ORIENTATION:
      pDm->dmOrientation = sValue;
      pDm->dmFields |= DM_ORIENTATION;
      break;
    case FEAT_MS_SCALE:
      // PCL XL and HP-GL/2 scale on their own.
      if (m_ullPdlBits & (DRVCAP_PDL_PCLXL | DRVCAP_PDL_HPGL2)) break;
      pDm->dmScale = sValue;
      pDm->dmFields |= DM_SCALE;
      break;
    case FEAT_MS_COPIES:
      pDm->dmCopies = sValue;
      pDm->dmFields |= DM_COPIES;
      break;
    case FEAT_MS_COLLATION:
      pDm->dmCollate = sValue;
      pDm->dmFields |= DM_COLLATE;
      break;
    case FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE:
      pDm->dmDefaultSource = sValue;
      pDm->dmFields |= DM_DEFAULTSOURCE;
      break;
    case FEAT_MS_RESOLUTION:
      // Reverses the packing of the getter: 0x02580258 splits into 600 and 600, and a high half of
      // 0xFFFC turns back into -4 through the SHORT cast.
      pDm->dmPrintQuality = SHORT(lValue >> 16);
      pDm->dmYResolution = sValue;
      pDm->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
      break;
    case FEAT_MS_COLOR_MODE:
      pDm->dmColor = sValue;
      pDm->dmFields |= DM_COLOR;
      break;
    case FEAT_MS_INTERNAL_SIDES_IMAGED:
      pDm->dmDuplex = sValue;
      pDm->dmFields |= DM_DUPLEX;
      break;
    case FEAT_MS_TRUE_TYPE_OPTION:
      pDm->dmTTOption = sValue;
      pDm->dmFields |= DM_TTOPTION;
      break;
    case FEAT_MS_ICM_METHOD:
      pDm->dmICMMethod = DWORD(lValue);
      pDm->dmFields |= DM_ICMMETHOD;
      break;
    case FEAT_MS_ICM_INTENT:
      pDm->dmICMIntent = DWORD(lValue);
      pDm->dmFields |= DM_ICMINTENT;
      break;
    case FEAT_MS_INTERNAL_MEDIA_TYPE:
      pDm->dmMediaType = DWORD(lValue);
      pDm->dmFields |= DM_MEDIATYPE;
      break;
    case FEAT_MS_INTERNAL_DITHER_TYPE:
      pDm->dmDitherType = DWORD(lValue);
      pDm->dmFields |= DM_DITHERTYPE;
      break;
    default:
      // Paper size, width and length end up here too: the getter reads them, but this method has
      // no case for them.
      X_UNREACHABLE(u"Feature, '%s' (%u as an int), could not be set because it is not a supported Public or "
                    u"Microsoft Private Devmode feature in this scenario.",
                    GetFeatureName(eFeature).GetLpcwstr(), DWORD(eFeature));
      break;
  }
}

// Two outcomes must be kept apart: a feature without a row throws, while null is a regular result
// and marks an integer feature whose values need no mapping.
const MsDmValueRow* MsDevmodeBase::GetDmValueTable_Helper(tagFeatureEnum eFeature) {
  const MsFeatureRow* pRow = FindVectorRow(eFeature);
  if (pRow == nullptr)
    X_THROW(ExceptionMicrosoftFeatureNotFound, kMsDevmodeUnsupportedFeature, GetFeatureName(eFeature).GetLpcwstr(),
            DWORD(eFeature));
  return pRow->pValueTable;
}

// An integer feature passes its number through unchanged. Otherwise the table is searched up to
// the row without a display name, which ends it, and the first match counts.
LONG MsDevmodeBase::GetValueEnumFromMsDmValue_Helper(tagFeatureEnum eFeature, LONG lDmValue) {
  const MsDmValueRow* pTable = GetDmValueTable_Helper(eFeature);
  if (pTable == nullptr) return lDmValue;
  for (const MsDmValueRow* pRow = pTable; pRow->pszDisplayName != nullptr; ++pRow)
    if (pRow->lDmValue == lDmValue) return pRow->lValueEnum;
  X_DEBUG_MSG(DebugMessageCategories::devmode,
              u"GetValueEnumFromMsDmValue_Helper() failed for Feature: %s, Value: %u (as int), returning default "
              u"ValueEnum to allow graceful recovery.",
              GetFeatureName(eFeature).GetLpcwstr(), DWORD(lDmValue));
  // A DEVMODE may hold a number the table does not know, and reading it should still give a usable
  // setting. The first row stands in, the same one that supplies the default.
  return pTable[0].lValueEnum;
}

// The opposite direction is strict: an unknown value enum throws and is not replaced by a default,
// so no setting the caller did not ask for is written to the DEVMODE.
LONG MsDevmodeBase::GetMsDmValueFromValueEnum_Helper(tagFeatureEnum eFeature, LONG lValueEnum) {
  const MsDmValueRow* pTable = GetDmValueTable_Helper(eFeature);
  if (pTable == nullptr) return lValueEnum;
  for (const MsDmValueRow* pRow = pTable; pRow->pszDisplayName != nullptr; ++pRow)
    if (pRow->lValueEnum == lValueEnum) return pRow->lDmValue;
  X_THROW(ExceptionMicrosoftDevmodeValueMappingFailed,
          u"GetMsDmValueValueFromValueEnum_Helper() failed for Feature: %s, Value: %u (as int)",
          GetFeatureName(eFeature).GetLpcwstr(), DWORD(lValueEnum));
}

// Finds the row by its option keyword and returns its value enum or its DEVMODE number, as asked.
// An integer feature has no table to search and ends in the same exception as an unknown keyword.
LONG MsDevmodeBase::GetFeatureValueFromIPrintCoreHelperValue_Helper(tagFeatureEnum eFeature, const char* pszValue,
                                                                    bool fAsValueEnum) {
  if (pszValue == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer,
            u"pValue passed to GetFeatureValueFromIPrintCoreHelperValue_Helper() is NULL");
  const MsDmValueRow* pTable = GetDmValueTable_Helper(eFeature);
  if (pTable != nullptr) {
    for (const MsDmValueRow* pRow = pTable; pRow->pszDisplayName != nullptr; ++pRow) {
      // Rows without a keyword are passed over; KeywordsMatch would read through the null pointer.
      if (pRow->pszOptionKeyword != nullptr && KeywordsMatch(pRow->pszOptionKeyword, pszValue))
        return fAsValueEnum ? pRow->lValueEnum : pRow->lDmValue;
    }
  }
  X_THROW(ExceptionMicrosoftDevmodeValueMappingFailed,
          u"GetFeatureValueFromIPrintCoreHelperValue_Helper() failed for %s, %s", GetFeatureName(eFeature).GetLpcwstr(),
          CXString(pszValue).GetLpcwstr());
}

// The returned text belongs to the value table, so the caller must not free it. Integer features
// throw, as they have no keywords.
const char* MsDevmodeBase::GetIPrintCoreHelperValueFromFeatureValue_Helper(tagFeatureEnum eFeature, LONG lValue,
                                                                           bool fIsValueEnum) {
  const MsDmValueRow* pTable = GetDmValueTable_Helper(eFeature);
  if (pTable != nullptr) {
    for (const MsDmValueRow* pRow = pTable; pRow->pszDisplayName != nullptr; ++pRow) {
      if ((fIsValueEnum ? pRow->lValueEnum : pRow->lDmValue) != lValue) continue;
      if (pRow->pszOptionKeyword != nullptr) return pRow->pszOptionKeyword;
      // The first row with the value decides. If it has no keyword the search ends and the
      // exception follows, even if a later row had the same value.
      break;
    }
  }
  X_THROW(ExceptionMicrosoftDevmodeValueMappingFailed,
          u"GetIPrintCoreHelperValueFromFeatureValue() failed for Feature: %s, Value: %u (as int)",
          GetFeatureName(eFeature).GetLpcwstr(), DWORD(lValue));
}
