/*
 * Passes feature reads and writes to the core driver's helper as keyword and option pairs, and
 * uses the public DEVMODE fields for features without a keyword. GetMsFeatureValue and
 * SetMsFeatureValue deal with the rotated landscape and leave the rest to their ThroughHelper
 * counterparts, which translate between values and options. Around each helper call a PaperGuard
 * saves and restores the paper of m_pDm, while the helper itself is given m_pHelperDm, which may
 * be null. A read that gets no option ends in the feature's default.
 */
#include "MsDevmodeUsingIPrintCoreHelper.h"

#include <algorithm>
#include <cstring>

#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PrintDriver.h"

using DataModelIds::tagFeatureEnum;

namespace {

constexpr DWORD kCoreHelperPaperFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;

}  // namespace

// Keeps the DEVMODE's paper across one helper call.
class MsDevmodeUsingIPrintCoreHelper::PaperGuard {
 public:
  // The guard lives in a block of its own around the helper call, so the paper is back before the
  // result is looked at, and also when the call leaves by an exception.
  explicit PaperGuard(MsDevmodeUsingIPrintCoreHelper& rOwner) : m_rOwner(rOwner) { m_rOwner.SavePaper(); }
  ~PaperGuard() { m_rOwner.RestorePaper(); }
  PaperGuard(const PaperGuard&) = delete;
  PaperGuard& operator=(const PaperGuard&) = delete;

 private:
  MsDevmodeUsingIPrintCoreHelper& m_rOwner;
};

MsDevmodeUsingIPrintCoreHelper::MsDevmodeUsingIPrintCoreHelper(HANDLE hPrinter, IPrintCoreHelper* pCoreHelper,
                                                               DEVMODEW* pHelperDm, DEVMODEW* pDm, LONG lContext)
    : MsDevmodeBase(hPrinter, pDm), m_pCoreHelper(pCoreHelper), m_pHelperDm(pHelperDm), m_lContext(lContext) {
  // Runs in this constructor's body, when the helper pointers are set and virtual calls reach this
  // class's overrides; from the base's constructor they would not.
  ValidateVectorOfFeaturesBeforeAddingToDataModel();
}

MsDevmodeUsingIPrintCoreHelper::~MsDevmodeUsingIPrintCoreHelper() = default;

void MsDevmodeUsingIPrintCoreHelper::Reinitialize(DEVMODEW* pDm) {
  MsDevmodeBase::Reinitialize(pDm);
  // A null helper DEVMODE stays null, so the helper goes on using its own current one; otherwise
  // both pointers move to the new DEVMODE together.
  if (m_pHelperDm != nullptr) m_pHelperDm = pDm;
}

void MsDevmodeUsingIPrintCoreHelper::SavePaper() {
  if (m_pDm == nullptr) return;
  // Only the outermost guard saves. A nested one would otherwise store paper values that a helper
  // call in progress may already have changed.
  if (m_lPaperGuardNesting == 0) {
    m_sSavedPaperSize = m_pDm->dmPaperSize;
    m_sSavedPaperWidth = m_pDm->dmPaperWidth;
    m_sSavedPaperLength = m_pDm->dmPaperLength;
    // Copies the whole field, so a name that fills all 32 characters without a terminator is held
    // as well.
    std::memcpy(m_szSavedFormName, m_pDm->dmFormName, sizeof(m_szSavedFormName));
    m_dwSavedPaperFields = m_pDm->dmFields & kCoreHelperPaperFields;
  }
  ++m_lPaperGuardNesting;
}

void MsDevmodeUsingIPrintCoreHelper::RestorePaper() {
  if (m_pDm == nullptr) return;
  // The field is cleared first so that nothing of a longer name stays behind a shorter one. The
  // copy stops before the last character: a saved name of 32 characters comes back as 31 and a
  // terminator.
  std::memset(m_pDm->dmFormName, 0, sizeof(m_pDm->dmFormName));
  for (size_t i = 0; i + 1 < CCHFORMNAME && m_szSavedFormName[i] != 0; ++i) m_pDm->dmFormName[i] = m_szSavedFormName[i];
  m_pDm->dmPaperSize = m_sSavedPaperSize;
  m_pDm->dmPaperWidth = m_sSavedPaperWidth;
  m_pDm->dmPaperLength = m_sSavedPaperLength;
  // Only the four paper bits come from the saved value; the others keep what the helper call made
  // of them, such as the bit of a feature just set.
  m_pDm->dmFields = (m_pDm->dmFields & ~kCoreHelperPaperFields) | m_dwSavedPaperFields;
  --m_lPaperGuardNesting;
}

const char* MsDevmodeUsingIPrintCoreHelper::KeywordOf(const MsFeatureRow* pRow) const {
  if (pRow == nullptr) return nullptr;
  if (pRow->eFeature == DataModelIds::FEAT_MS_ORIENTATION && (m_ullBaseDriverBits & DRVCAP_BASE_XPS_PSCRIPT_UI))
    return "PageOrientation";
  return pRow->pszKeyword;
}

DWORD MsDevmodeUsingIPrintCoreHelper::HelperDevmodeSize() const {
  // Zero goes with a null DEVMODE, and also stands for one whose dmSize is 0. Otherwise public and
  // private parts count together: 220 and 1000 give 1220.
  if (m_pHelperDm == nullptr || m_pHelperDm->dmSize == 0) return 0;
  return DWORD(m_pHelperDm->dmSize) + m_pHelperDm->dmDriverExtra;
}

bool MsDevmodeUsingIPrintCoreHelper::KeepsRotationBit() const {
  // The word at 5 takes bytes 5 and 6 of the private part, hence at least 7 bytes of driver data.
  return m_lContext == CONTEXT_DOCPROP_GUI && (m_ullPdlBits & DRVCAP_PDL_POSTSCRIPT) != 0 &&
         m_pDm != nullptr && m_pDm->dmDriverExtra >= 7;
}

LONG MsDevmodeUsingIPrintCoreHelper::GetMsFeatureValue(tagFeatureEnum eFeature, bool fAsValueEnum) {
  if (eFeature != DataModelIds::FEAT_MS_ORIENTATION || !KeepsRotationBit())
    return GetMsFeatureValueThroughHelper(eFeature, fAsValueEnum);
  // The core driver keeps a rotated landscape as landscape plus bit 0x2 of
  // the word at 5 of its private part, which its orientation feature does
  // not tell.
  LONG lOrientation = GetMsFeatureValueThroughHelper(eFeature, false);
  // The private part begins dmSize bytes into the DEVMODE, so the offset follows the DEVMODE's own
  // public size and not sizeof(DEVMODEW).
  const BYTE* kpbCore = reinterpret_cast<const BYTE*>(m_pDm) + m_pDm->dmSize;
  // The bit counts only together with landscape: 2 with the bit becomes 3, while portrait, 1,
  // stays 1 even if the bit is still set.
  if (lOrientation == 2 && (kpbCore[5] & 0x2) != 0) lOrientation = 3;
  return fAsValueEnum ? GetValueEnumFromMsDmValue_Helper(eFeature, lOrientation) : lOrientation;
}

// Asks up to three sources in turn: the public fields in the public-first context, then the helper
// by keyword, then the feature's default. A feature without a keyword is answered from the public
// fields in every context.
LONG MsDevmodeUsingIPrintCoreHelper::GetMsFeatureValueThroughHelper(tagFeatureEnum eFeature,
                                                                    bool fAsValueEnum) {
  if (m_lContext == CONTEXT_PUBLIC_FIELDS_FIRST) {
    bool fPublic = false;
    const LONG lValue = GetPublicDmFeatureValue_Helper(m_pDm, eFeature, fAsValueEnum, &fPublic);
    // Without the flag the value found is dropped and the helper is asked after all.
    if (fPublic) return lValue;
  }
  const char* pszKeyword = KeywordOf(FindVectorRow(eFeature));
  if (pszKeyword == nullptr) return GetPublicDmFeatureValue_Helper(m_pDm, eFeature, fAsValueEnum);

  PCSTR pszOption = nullptr;
  HRESULT hr = E_FAIL;
  {
    PaperGuard oGuard(*this);
    hr = m_pCoreHelper->GetOption(m_pHelperDm, HelperDevmodeSize(), pszKeyword, &pszOption);
  }
  // A successful call with a null or empty option counts as no answer and goes on to the default.
  if (SUCCEEDED(hr) && pszOption != nullptr && pszOption[0] != 0)
    return GetFeatureValueFromIPrintCoreHelperValue_Helper(eFeature, pszOption, fAsValueEnum);

  bool fFound = false;
  const LONG lDefault = GetMsOptionFeatureDefaultValue(eFeature, fAsValueEnum ? 1 : 0, fFound);
  // These two keywords can fail in ordinary use, so they are only logged; a failure for another
  // keyword raises the assertion. The value returned is the default in all three cases.
  if (KeywordsMatch(pszKeyword, "Resolution")) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"IPrintCoreHelper GetOption() failed for Resolution. Public devmode resolution=%ux%u, probably is not "
                u"one listed in the .PPD/.GPD. Returning default, ValueEnum=%u.",
                DWORD(m_pDm != nullptr ? m_pDm->dmPrintQuality : 0), DWORD(m_pDm != nullptr ? m_pDm->dmYResolution : 0),
                DWORD(lDefault));
  } else if (KeywordsMatch(pszKeyword, "%TTDownloadFormat")) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"IPrintCoreHelper GetOption() failed for %%TTDownloadFormat. Private devmode TTDownloadFormat may not "
                u"be in the devmode being used. Returning default, ValueEnum=%u.",
                DWORD(lDefault));
  } else {
    X_ASSERT((((HRESULT)(hr)) >= 0), u"IPrintCoreHelper GetOption() failed for %s, returning ValueEnum=%u, Supported = %s.",
             CXString(pszKeyword).GetLpcwstr(), DWORD(lDefault), fFound ? u"true" : u"false");
  }
  return lDefault;
}

void MsDevmodeUsingIPrintCoreHelper::SetMsFeatureValue(tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum) {
  if (eFeature != DataModelIds::FEAT_MS_ORIENTATION || !KeepsRotationBit()) {
    SetMsFeatureValueThroughHelper(eFeature, lValue, fIsValueEnum);
    return;
  }
  // A rotated landscape: landscape for the core driver's feature, and its bit.
  const LONG klOrientation = fIsValueEnum ? GetMsDmValueFromValueEnum_Helper(eFeature, lValue) : lValue;
  // The value is a DEVMODE value by now, whichever kind came in, so it is passed on with
  // fIsValueEnum false.
  SetMsFeatureValueThroughHelper(eFeature, klOrientation == 3 ? 2 : klOrientation, false);
  BYTE* pbCore = reinterpret_cast<BYTE*>(m_pDm) + m_pDm->dmSize;
  // Written after the helper call, so the bit ends as wanted whatever that call left in the byte.
  // Every orientation but 3 clears it, and the other seven bits stay.
  pbCore[5] = BYTE(klOrientation == 3 ? (pbCore[5] | 0x2) : (pbCore[5] & ~0x2));
}

void MsDevmodeUsingIPrintCoreHelper::SetMsFeatureValueThroughHelper(tagFeatureEnum eFeature, LONG lValue,
                                                                   bool fIsValueEnum) {
  using namespace DataModelIds;
  const char* pszKeyword = KeywordOf(FindVectorRow(eFeature));
  if (pszKeyword == nullptr) {
    SetPublicDmFeatureValue_Helper(m_pDm, eFeature, lValue, fIsValueEnum);
    return;
  }
  // N-up and booklet share one core-driver feature: writing the one's
  // current value again would undo the other.
  if ((eFeature == FEAT_MS_INTERNAL_NUP || eFeature == FEAT_MS_INTERNAL_BOOKLET) &&
      lValue == GetMsFeatureValue(eFeature, fIsValueEnum))
    return;
  // Translated to the option keyword before the guard opens; the pair only borrows both strings
  // for the length of the call.
  const char* pszOption = GetIPrintCoreHelperValueFromFeatureValue_Helper(eFeature, lValue, fIsValueEnum);
  const PRINT_FEATURE_OPTION oPair{pszKeyword, pszOption};
  DWORD cPairsWritten = 0;
  DWORD dwResult = 0;
  HRESULT hr = E_FAIL;
  {
    PaperGuard oGuard(*this);
    hr = m_pCoreHelper->SetOptions(m_pHelperDm, HelperDevmodeSize(), TRUE, &oPair, 1, &cPairsWritten, &dwResult);
  }
  // E_UNEXPECTED is accepted as well, provided the helper reports that the one pair was written.
  const bool fWritten = cPairsWritten == 1 && (SUCCEEDED(hr) || hr == E_UNEXPECTED);
  // The two TrueType download features return here even when the write failed, so they never reach
  // the assertion.
  if (fWritten || eFeature == FEAT_MS_PS_TRUE_TYPE_DOWNLOAD_OPTION || eFeature == FEAT_MS_UNI_TRUE_TYPE_DOWNLOAD_OPTION)
    return;
  X_UNREACHABLE(u"Changed from an exception to an assertion on 5-OCT-17 which may permit the operation to continue "
                u"although the feature will be lost:\n\nSetOption() failed for Feature: %S, Value: %S, (Value as int: "
                u"%d), Devmode=%p, HRESULT=%X, pairs written=%u. One possible cause is calling it NULL for the devmode "
                u"pointer at a time the base driver is not accepting writes.",
                pszKeyword, pszOption, lValue, static_cast<const void*>(m_pHelperDm), DWORD(hr), cPairsWritten);
}

bool MsDevmodeUsingIPrintCoreHelper::IsMsFeatureAvailable(tagFeatureEnum eFeature) {
  const char* pszKeyword = KeywordOf(FindVectorRow(eFeature));
  // A feature with no row in this object's vector can still be asked for through its row in the
  // static table. Without a keyword from either there is nothing to ask the helper, and the
  // feature counts as available.
  if (pszKeyword == nullptr) pszKeyword = KeywordOf(FindFittingTableRow(eFeature));
  if (pszKeyword == nullptr) return true;
  PCSTR pszOption = nullptr;
  HRESULT hr = E_FAIL;
  {
    PaperGuard oGuard(*this);
    hr = m_pCoreHelper->GetOption(m_pHelperDm, HelperDevmodeSize(), pszKeyword, &pszOption);
  }
  return SUCCEEDED(hr) && pszOption != nullptr && pszOption[0] != 0;
}
