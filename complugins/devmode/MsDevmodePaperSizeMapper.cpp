#define ORDAN_FILE_CATEGORIES DebugMessageCategories::devmode
#include "MsDevmodePaperSizeMapper.h"

#include <cstring>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "CXString.h"
#include "DataModelVocabulary.h"
#include "DebugMessageCategories.h"
#include "Devmode.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "MsDevmodeBase.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PageSize.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "ValueId.h"
#include "XDevmode.h"

namespace {

namespace DM = DataModelIds;

constexpr SHORT ksLargestStandardPaperId = 118;
constexpr SHORT ksPaperUser = 256;

// The target's value: its default for the default settings, else its current one.
ValueId OptionOf(const OptionFeatureRef& kroRef, bool fDefaults) {
  return fDefaults ? kroRef.GetDefaultValue() : kroRef.GetValue();
}

Dimension DimensionOf(const DimensionFeatureRef& kroRef, bool fDefaults) {
  Dimension oValue;
  if (fDefaults)
    kroRef.GetDefaultValue(oValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  else
    kroRef.GetValue(oValue, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  return oValue;
}

Dimension Side(LONG lTenthsOfMms) { return Dimension(double(lTenthsOfMms), Dimension::UNITS_TENTHS_OF_MMS); }

bool SameInMms(const Dimension& kroA, const Dimension& kroB) {
  return Dimension::IsEquivalent(kroA, kroB, Dimension::UNITS_MMS, 0, 0.499999);
}

int FormNameLength(const WCHAR* kpsz, int iMax) {
  int iLength = 0;
  if (kpsz != nullptr)
    while (iLength < iMax && kpsz[iLength] != 0) ++iLength;
  return iLength;
}

CXString DevmodeFormName(const DEVMODEW* kpDm) {
  return CXString(kpDm->dmFormName, FormNameLength(kpDm->dmFormName, CCHFORMNAME));
}

void LogPaper(LPCWSTR pszFormat, const DEVMODEW* kpDm) {
  X_DEBUG_MSG(DebugMessageCategories::devmode, pszFormat, unsigned(WORD(kpDm->dmPaperSize)),
              unsigned(WORD(kpDm->dmPaperWidth)), unsigned(WORD(kpDm->dmPaperLength)),
              DevmodeFormName(kpDm).GetLpcwstr(), unsigned((kpDm->dmFields & DM_PAPERSIZE) != 0),
              unsigned((kpDm->dmFields & DM_PAPERWIDTH) != 0), unsigned((kpDm->dmFields & DM_PAPERLENGTH) != 0),
              unsigned((kpDm->dmFields & DM_FORMNAME) != 0));
}

}  // namespace

MsDevmodePaperSizeMapper::MsDevmodePaperSizeMapper(MsDevmodeBase& roStrategy,
                                                   ApplicationFeatureServicesBase* pApplicationFeatureServices)
    : m_roStrategy(roStrategy), m_pApplicationFeatureServices(pApplicationFeatureServices) {}

bool MsDevmodePaperSizeMapper::NormalizeDevmodePaperSizeSettings() {
  DEVMODEW* pDm = m_roStrategy.GetDevmode();
  if (pDm == nullptr) X_THROW(ExceptionInvalidArgumentNullPointer, u"NormalizeDevmodePaperSizeSettings(): no DEVMODE.");
  // Wrapping cuts the device and form names at character 31, as taking a DEVMODE over does.
  XDevmode oDevmode(pDm);
  return oDevmode.NormalizeAndMakeDevmodePaperSizeSettingsValid(
      m_pApplicationFeatureServices != nullptr ? m_pApplicationFeatureServices->GetPrinterHandle()
                                               : INVALID_HANDLE_VALUE,
      pDm, m_pApplicationFeatureServices);
}

void MsDevmodePaperSizeMapper::ApplyPaperSettings(ListOfFeaturesRef& roTarget, MediaHandler& roMediaHandler) {
  const bool kfDefaults = roTarget.GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_DEFAULT;
  const LONG klPaperSize = m_roStrategy.GetMsFeatureValue(DM::FEAT_MS_INTERNAL_PAPER_SIZE, false);
  const LONG klWidth = m_roStrategy.GetMsFeatureValue(DM::FEAT_MS_INTERNAL_PAPER_WIDTH, false);
  const LONG klLength = m_roStrategy.GetMsFeatureValue(DM::FEAT_MS_INTERNAL_PAPER_LENGTH, false);
  const DEVMODEW* kpDm = m_roStrategy.GetDevmode();
  if (kpDm == nullptr) X_THROW(ExceptionInvalidArgumentNullPointer, u"ApplyPaperSettings(): no DEVMODE.");
  const CXString kcsFormName = DevmodeFormName(kpDm);
  const DWORD kdwFields = kpDm->dmFields;

  std::vector<PageSize> vCandidates;
  bool fRateFormName = false;
  if ((kdwFields & DM_PAPERSIZE) != 0 && klPaperSize >= 1 && klPaperSize <= ksLargestStandardPaperId) {
    vCandidates = roMediaHandler.GetPageSizes(int(klPaperSize), false);
  } else if ((kdwFields & DM_FORMNAME) != 0) {
    vCandidates = roMediaHandler.GetPageSizes(kcsFormName);
    fRateFormName = true;
  } else if ((kdwFields & DM_PAPERLENGTH) != 0 && (kdwFields & DM_PAPERWIDTH) != 0) {
    vCandidates = roMediaHandler.GetPageSizes(Side(klWidth), Side(klLength), true, true);
  } else if ((kdwFields & DM_PAPERSIZE) != 0) {
    vCandidates = roMediaHandler.GetPageSizes(int(klPaperSize), false);
  } else {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"No paper size information found in Devmode...leaving Data Model default size.");
    vCandidates = roMediaHandler.GetPageSizes(kcsFormName);
  }
  if (vCandidates.empty()) return;

  const Dimension koWidth = Side(klWidth);
  const Dimension koLength = Side(klLength);
  const PageSize* kpChosen = nullptr;
  int iBestPoints = 0;
  for (const PageSize& kroCandidate : vCandidates) {
    int iPoints = kroCandidate.GetMsId() == klPaperSize ? 1 : 0;
    if (SameInMms(kroCandidate.GetWidth(), koWidth) && SameInMms(kroCandidate.GetLength(), koLength)) ++iPoints;
    if (fRateFormName && kroCandidate.GetMsFormName().Compare(kcsFormName.GetLpcwstr()) == 0) ++iPoints;
    if (iPoints > iBestPoints) {
      iBestPoints = iPoints;
      kpChosen = &kroCandidate;
    }
  }

  const SettingIdentifier koAppMediaSize(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                         DM::FEAT_MEDIA_SIZE);
  const SettingIdentifier koAppSizeOption(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                          DM::FEAT_MEDIA_SIZE_OPTION);
  DimensionFeatureRef oAppX = roTarget.GetDimensionFeatureFromContext(SettingIdentifier(
      DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION));
  DimensionFeatureRef oAppY = roTarget.GetDimensionFeatureFromContext(SettingIdentifier(
      DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION));
  OptionFeatureRef oAppOption = roTarget.GetOptionFeatureFromContext(koAppSizeOption);

  PageSize oChosen;
  if (kpChosen != nullptr) {
    oChosen = *kpChosen;
  } else if (SameInMms(koWidth, DimensionOf(oAppX, kfDefaults)) && SameInMms(koLength, DimensionOf(oAppY, kfDefaults))) {
    oChosen = roMediaHandler.GetPageSize(OptionOf(oAppOption, kfDefaults));
  } else {
    oChosen = roMediaHandler.GetBestMatchPageSize(koWidth, koLength, ValueId(DM::VAL_UNSPECIFIED), true, &vCandidates);
  }

  oAppX.SetValue(oChosen.GetWidth());
  oAppY.SetValue(oChosen.GetLength());
  if (OptionOf(oAppOption, kfDefaults).GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)
    roTarget.GetListOfFeaturesFromContext(koAppMediaSize).SetIsSpecified(false, false);
  else
    oAppOption.SetValue(oChosen.GetValueId(), true, false);

  const OptionFeatureRef koFit = roTarget.GetOptionFeature(FeatureId(DM::FEAT_FIT_FORCE_TO_PAGE));
  const OptionFeatureRef koJobOption =
      roTarget.GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION));
  if (OptionOf(koFit, kfDefaults).GetValueEnum() == DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE &&
      OptionOf(koJobOption, kfDefaults).GetValueEnum() == DM::VAL_UNSPECIFIED) {
    OptionFeatureRef oEffectiveOption = roTarget.GetOptionFeatureFromContext(
        SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION));
    oEffectiveOption.SetValue(OptionOf(oEffectiveOption, kfDefaults), true, false);
    roTarget
        .GetDimensionFeatureFromContext(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                          DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION))
        .SetValue(oChosen.GetWidth());
    roTarget
        .GetDimensionFeatureFromContext(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                          DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION))
        .SetValue(oChosen.GetLength());
    const ListOfFeaturesRef koAppSize = roTarget.GetListOfFeaturesFromContext(koAppMediaSize);
    roTarget
        .GetListOfFeaturesFromContext(
            SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE))
        .SetIsSpecified(kfDefaults ? koAppSize.IsDefaultSpecified() : koAppSize.IsSpecified(), false);
  }
}

void MsDevmodePaperSizeMapper::SetMsPaperSizeFeaturesCurrentValues(DM::PageSizeTypeEnum eType, SHORT sMsPaperId,
                                                                   SHORT sWidth, SHORT sLength,
                                                                   LPCWSTR pszFormName) {
  WCHAR szFormName[CCHFORMNAME + 1] = {};
  const int kiLength = FormNameLength(pszFormName, CCHFORMNAME);
  if (kiLength > 0) std::memcpy(szFormName, pszFormName, sizeof(WCHAR) * size_t(kiLength));
  SetMsPaperSizeFeaturesCurrentValues(eType, sMsPaperId, sWidth, sLength, szFormName, true);
}

void MsDevmodePaperSizeMapper::SetMsPaperSizeFeaturesCurrentValues(DM::PageSizeTypeEnum eType, SHORT sMsPaperId,
                                                                   SHORT sWidth, SHORT sLength,
                                                                   LPCWSTR pszFormName, bool fNormalize) {
  const unsigned kuId = unsigned(WORD(sMsPaperId));
  const unsigned kuWidth = unsigned(WORD(sWidth));
  const unsigned kuLength = unsigned(WORD(sLength));
  if (sMsPaperId != 0 && ((sWidth == 0) != (sLength == 0)))
    X_THROW(ExceptionInvalidPaperSizeData,
            u"SetMsPaperSizeFeaturesCurrentValues() called with invalid dimensions.  One dimension is zero and one "
            u"non-zero: Paper Size ID=%u, Paper Length=%u, PaperWidth=%u",
            kuId, kuLength, kuWidth);
  if (sMsPaperId == 0 && (sWidth == 0 || sLength == 0))
    X_THROW(ExceptionInvalidPaperSizeData,
            u"SetMsPaperSizeFeaturesCurrentValues() called with illegal combination of arguments set to zero: Paper "
            u"Size ID=%u, Paper Length=%u, PaperWidth=%u",
            kuId, kuLength, kuWidth);
  const int kiNameLength = FormNameLength(pszFormName, CCHFORMNAME);
  if (kiNameLength >= CCHFORMNAME)
    X_THROW(ExceptionInvalidFormName, u"SetMsPaperSizeFeaturesCurrentValues() called with FormName > 31 char limit.");
  DEVMODEW* pDm = m_roStrategy.GetDevmode();
  if (pDm == nullptr)
    X_THROW(ExceptionInvalidArgumentNullPointer, u"SetMsPaperSizeFeaturesCurrentValues(): no DEVMODE.");

  LogPaper(u"++++SetMsPaperSize: BEFORE DataModel: dmPaperSize=%u [%u x %u], FormName=%s, dmFields Bits=%u %u %u %u",
           pDm);
  const bool kfUserSizeWithDimensions = pDm->dmPaperSize == ksPaperUser && (pDm->dmFields & DM_PAPERLENGTH) != 0 &&
                                        (pDm->dmFields & DM_PAPERWIDTH) != 0;
  if (kfUserSizeWithDimensions || eType == DM::PAGE_SIZE_TYPE_TRANSIENT) {
    pDm->dmPaperSize = ksPaperUser;
    pDm->dmPaperWidth = sWidth;
    pDm->dmPaperLength = sLength;
    pDm->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    std::memset(pDm->dmFormName, 0, sizeof(pDm->dmFormName));
    pDm->dmFields &= ~(DM_FORMNAME | DM_PAPERSIZE);
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"MsDevmodeValueMapper::SetMsPaperSizeFeaturesCurrentValues(): Writing transient size to dm as MsID "
                u"256 for app. compatiblity.");
  } else {
    X_ASSERT(pDm->dmPaperSize != ksPaperUser || pDm->dmPaperSize == sMsPaperId,
             u"MsDevmodeValueMapper::SetMsPaperSizeFeaturesCurrentValues() ID of 256 unexpectedly being overwritten "
             u"with %u.\nNote: an application set a user size without both dimension bits.",
             kuId);
    X_ASSERT(sMsPaperId != 0,
             u"MsDevmodeValueMapper::SetMsPaperSizeFeaturesCurrentValues(): 0 is not a valid value to be written to "
             u"dmPaperSize unless an application passed it in when specifying paper by dimensions.");
    const bool kfIdChanged = pDm->dmPaperSize != sMsPaperId;
    pDm->dmPaperSize = sMsPaperId;
    pDm->dmFields |= DM_PAPERSIZE;
    pDm->dmPaperLength = sLength;
    pDm->dmPaperWidth = sWidth;
    if (eType == DM::PAGE_SIZE_TYPE_ODQ_CUSTOM) {
      pDm->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
      if (kfIdChanged) {
        std::memset(pDm->dmFormName, 0, sizeof(pDm->dmFormName));
        pDm->dmFields &= ~DM_FORMNAME;
      }
    } else if (kfIdChanged) {
      pDm->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
      std::memset(pDm->dmFormName, 0, sizeof(pDm->dmFormName));
      if (kiNameLength > 0) std::memcpy(pDm->dmFormName, pszFormName, sizeof(WCHAR) * size_t(kiNameLength));
      pDm->dmFields |= DM_FORMNAME;
    }
  }
  if (fNormalize) NormalizeDevmodePaperSizeSettings();
  LogPaper(u"++++SetMsPaperSize: AFTER DataModel: dmPaperSize=%u [%u x %u], FormName=%s, dmFields Bits=%u %u %u %u",
           pDm);
}

#undef ORDAN_FILE_CATEGORIES
