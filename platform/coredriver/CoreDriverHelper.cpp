/*
 * Answers a plug-in's GetOption and SetOptions calls from a table of features, each with a
 * keyword, its options and the index of the selected one. A feature tied to a public DEVMODE field
 * is read from the DEVMODE first, with the table's selection as the fallback, and SetOptions
 * writes both. The other features live in the table alone, so their selection is the same
 * whichever DEVMODE a call brings. A call without a DEVMODE works on m_pCurrentDevmode, if there
 * is one. The table has to be filled before the calls come, since an unknown keyword is an error.
 */
#include "CoreDriverHelper.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "LastError.h"
#include "PrintTicketProvider.h"

namespace {

// The size a caller must give for a DEVMODE: its public and driver parts.
DWORD CoreHelperDevmodeSize(const DEVMODEW* pDevmode) {
  // GetOption and SetOptions compare the caller's cbSize with this sum exactly, so a larger buffer
  // size is refused too. A public part of 220 bytes with 572 driver bytes needs 792.
  return pDevmode == nullptr ? 0 : DWORD(pDevmode->dmSize) + pDevmode->dmDriverExtra;
}

// A DEVMODE field's place and its dmFields bits.
struct PublicFieldPlace {
  size_t iOffset;
  // May be more than one bit: a read needs all of them set in dmFields, and a write sets them all.
  DWORD dwBits;
};

PublicFieldPlace PlaceOf(CoreDriverPublicField eField) {
  switch (eField) {
    case CoreDriverPublicField::Orientation: return {offsetof(DEVMODEW, dmOrientation), DM_ORIENTATION};
    case CoreDriverPublicField::Duplex: return {offsetof(DEVMODEW, dmDuplex), DM_DUPLEX};
    case CoreDriverPublicField::Collate: return {offsetof(DEVMODEW, dmCollate), DM_COLLATE};
    case CoreDriverPublicField::PaperSize: return {offsetof(DEVMODEW, dmPaperSize), DM_PAPERSIZE};
    // Resolution spans two fields. The place is that of dmYResolution, the later one in the
    // structure, so a DEVMODE that reaches it holds dmPrintQuality as well.
    case CoreDriverPublicField::Resolution: return {offsetof(DEVMODEW, dmYResolution), DM_PRINTQUALITY | DM_YRESOLUTION};
    case CoreDriverPublicField::None: break;
  }
  // Zero bits mark a feature without a public field; Reaches turns it down, so offset 0 is never
  // used.
  return {0, 0};
}

// Whether the DEVMODE's public part reaches the field.
bool Reaches(const DEVMODEW* kpDevmode, const PublicFieldPlace& krPlace) {
  // The whole field must lie inside dmSize, and the fields in PlaceOf are all SHORTs. With
  // dmOrientation at offset 76, dmSize must be at least 78.
  return kpDevmode != nullptr && krPlace.dwBits != 0 && kpDevmode->dmSize >= krPlace.iOffset + sizeof(SHORT);
}

// Packs both resolutions into one value that can be compared like the other fields: 600 by 600 is
// 600 * 65536 + 600 = 39322200. WriteToDevmode takes it apart again, so the two must change
// together.
constexpr LONG Dpi(LONG lX, LONG lY) { return lX * 65536 + lY; }

}  // namespace

CoreDriverHelper::CoreDriverHelper(const std::u16string& krstrPrinterName)
    : ComObject<IPrintCoreHelper>(IID_IPrintCoreHelper), m_strPrinterName(krstrPrinterName) {}

CoreDriverHelper::~CoreDriverHelper() = default;

CoreDriverHelper::Feature CoreDriverHelper::MakeFeature(const std::string& krstrFeature,
                                                        const std::vector<std::string>& krvecOptions,
                                                        const char* pszCurrent) {
  Feature oFeature{krstrFeature, krvecOptions, 0, CoreDriverPublicField::None, {}};
  if (pszCurrent != nullptr) {
    // A pszCurrent that is not among the options gives an index equal to their count, which stands
    // for "nothing selected". Code that uses iSelected therefore checks it against the size first.
    oFeature.iSelected = size_t(std::find(krvecOptions.begin(), krvecOptions.end(), pszCurrent) - krvecOptions.begin());
  }
  return oFeature;
}

CoreDriverHelper::Feature CoreDriverHelper::MakePublicFeature(const std::string& krstrFeature,
                                                              const std::vector<std::string>& krvecOptions,
                                                              CoreDriverPublicField eField,
                                                              const std::vector<LONG>& krvecValues) {
  Feature oFeature = MakeFeature(krstrFeature, krvecOptions);
  // Values and options are matched by index. Lists of different lengths leave the feature without
  // a public field, so an index found in vecValues is also valid in vecOptions.
  if (krvecValues.size() != krvecOptions.size()) return oFeature;
  oFeature.eField = eField;
  oFeature.vecValues = krvecValues;
  return oFeature;
}

// Keeps keywords unique, which Find relies on as it stops at the first match. A feature put again
// takes the old one's position, and its new selection replaces the old.
void CoreDriverHelper::Put(std::vector<Feature>& rvecFeatures, Feature oFeature) {
  for (Feature& rFeature : rvecFeatures) {
    if (rFeature.strKeyword == oFeature.strKeyword) {
      rFeature = std::move(oFeature);
      return;
    }
  }
  rvecFeatures.push_back(std::move(oFeature));
}

void CoreDriverHelper::AddFeature(const std::string& krstrFeature,
                                  const std::vector<std::string>& krvecOptions, const char* pszCurrent) {
  Put(m_vecFeatures, MakeFeature(krstrFeature, krvecOptions, pszCurrent));
}

const std::vector<CoreDriverHelper::Feature>& CoreDriverHelper::CoreDriverFeatures(CoreDriverKind eKind) {
  // Made once a kind: a kind's features are constants, the same for every helper.
  using F = CoreDriverPublicField;
  // Both tables are built on the first call, whichever kind is asked for. They are shared and
  // constant; selections change only in a helper's own copies.
  static const std::vector<Feature> s_vecPostScript = [] {
    const std::vector<LONG> kvecResolutions = {Dpi(600, 600), Dpi(1200, 1200)};
    std::vector<Feature> v;
    // The PostScript core driver's own features ("%...") and the standard
    // ones of a PPD; a rotated landscape is landscape in the public part.
    Put(v, MakePublicFeature("%Orientation", {"Portrait", "Landscape", "RotatedLandscape"}, F::Orientation,
                             {1, 2, 2}));
    Put(v, MakePublicFeature("Duplex", {"None", "DuplexNoTumble", "DuplexTumble"}, F::Duplex, {1, 2, 3}));
    Put(v, MakePublicFeature("Collate", {"False", "True"}, F::Collate, {0, 1}));
    // The numbers are the dmPaperSize values in the order of the names: A4 is 9, Letter 1, Legal
    // 5, A3 8 and A5 11. A paper added to one list needs its value at the same position in the
    // other.
    Put(v,
        MakePublicFeature("PageSize", {"A4", "Letter", "Legal", "A3", "A5"}, F::PaperSize, {9, 1, 5, 8, 11}));
    Put(v, MakePublicFeature("Resolution", {"600x600dpi", "1200x1200dpi"}, F::Resolution, kvecResolutions));
    Put(v, MakeFeature("%PagePerSheet", {"1", "2", "4", "6", "9", "16", "Booklet"}));
    Put(v, MakeFeature("%PageOrder", {"FrontToBack", "BackToFront"}));
    Put(v, MakeFeature("%MetafileSpooling", {"True", "False"}));
    Put(v, MakeFeature("%OutputFormat", {"Speed", "Portability", "EPS", "Archive"}));
    Put(v, MakeFeature("%Mirroring", {"False", "True"}));
    Put(v, MakeFeature("%Negative", {"False", "True"}));
    Put(v, MakeFeature("%OutputPSLevel", {"3", "2", "1"}));
    Put(v, MakeFeature("%PSErrorHandler", {"True", "False"}));
    Put(v, MakeFeature("%TTDownloadFormat", {"Automatic", "Outline", "Bitmap", "NativeTrueType"}));
    Put(v, MakeFeature("%OutputProtocol", {"ASCII", "Binary"}));
    return v;
  }();
  static const std::vector<Feature> s_vecGpd = [] {
    const std::vector<LONG> kvecResolutions = {Dpi(600, 600), Dpi(1200, 1200)};
    std::vector<Feature> v;
    // The GPD core driver's standard features.
    Put(v, MakePublicFeature("Orientation", {"PORTRAIT", "LANDSCAPE_CC90"}, F::Orientation, {1, 2}));
    Put(v, MakePublicFeature("Duplex", {"NONE", "VERTICAL", "HORIZONTAL"}, F::Duplex, {1, 2, 3}));
    Put(v, MakePublicFeature("Collate", {"OFF", "ON"}, F::Collate, {0, 1}));
    Put(v, MakePublicFeature("PaperSize", {"A4", "LETTER", "LEGAL", "A3", "A5"}, F::PaperSize,
                             {9, 1, 5, 8, 11}));
    Put(v, MakePublicFeature("Resolution", {"Res600x600", "Res1200x1200"}, F::Resolution, kvecResolutions));
    Put(v, MakeFeature("%PagePerSheet", {"1", "2", "4", "6", "9", "16", "Booklet"}));
    Put(v, MakeFeature("%PageOrder", {"FrontToBack", "BackToFront"}));
    Put(v, MakeFeature("%MetafileSpooling", {"True", "False"}));
    Put(v, MakeFeature("%TextAsGraphics", {"False", "True"}));
    return v;
  }();
  // Any kind other than PostScript gets the GPD features.
  return eKind == CoreDriverKind::PostScript ? s_vecPostScript : s_vecGpd;
}

void CoreDriverHelper::AddCoreDriverFeatures(CoreDriverKind eKind) {
  const std::vector<Feature>& krvecKind = CoreDriverFeatures(eKind);
  m_vecFeatures.reserve(m_vecFeatures.size() + krvecKind.size());
  // Copies each feature into this helper. One added earlier under the same keyword is replaced and
  // loses its selection, so the order of AddFeature and this call matters.
  for (const Feature& krFeature : krvecKind) Put(m_vecFeatures, krFeature);
}

// Gives the index of the option the DEVMODE's public field stands for, or npos when the DEVMODE
// does not tell: it is null or too short, a needed dmFields bit is missing, or the value matches
// no option.
size_t CoreDriverHelper::OptionInDevmode(const Feature& krFeature, const DEVMODEW* kpDevmode) {
  const PublicFieldPlace kPlace = PlaceOf(krFeature.eField);
  if (!Reaches(kpDevmode, kPlace) || (kpDevmode->dmFields & kPlace.dwBits) != kPlace.dwBits) return std::string::npos;
  // Orientation is the starting value and has no case below. A feature without a public field has
  // already returned.
  LONG lValue = kpDevmode->dmOrientation;
  switch (krFeature.eField) {
    case CoreDriverPublicField::Duplex: lValue = kpDevmode->dmDuplex; break;
    case CoreDriverPublicField::Collate: lValue = kpDevmode->dmCollate; break;
    case CoreDriverPublicField::PaperSize: lValue = kpDevmode->dmPaperSize; break;
    case CoreDriverPublicField::Resolution: lValue = Dpi(kpDevmode->dmPrintQuality, kpDevmode->dmYResolution); break;
    default: break;
  }
  // The selected option wins over another of the same value.
  if (krFeature.iSelected < krFeature.vecValues.size() && krFeature.vecValues[krFeature.iSelected] == lValue)
    return krFeature.iSelected;
  // Several options can share a value. For "%Orientation" a field of 2 gives RotatedLandscape
  // (index 2) when that is selected, otherwise the first match, Landscape (index 1).
  const auto it = std::find(krFeature.vecValues.begin(), krFeature.vecValues.end(), lValue);
  return it == krFeature.vecValues.end() ? std::string::npos : size_t(it - krFeature.vecValues.begin());
}

void CoreDriverHelper::WriteToDevmode(const Feature& krFeature, DEVMODEW* pDevmode) {
  const PublicFieldPlace kPlace = PlaceOf(krFeature.eField);
  // Features without a public field, and DEVMODEs too short for the field, are left as they are;
  // the selection then stands in the table only.
  if (!Reaches(pDevmode, kPlace) || krFeature.iSelected >= krFeature.vecValues.size()) return;
  const LONG klValue = krFeature.vecValues[krFeature.iSelected];
  switch (krFeature.eField) {
    case CoreDriverPublicField::Orientation: pDevmode->dmOrientation = SHORT(klValue); break;
    case CoreDriverPublicField::Duplex: pDevmode->dmDuplex = SHORT(klValue); break;
    case CoreDriverPublicField::Collate: pDevmode->dmCollate = SHORT(klValue); break;
    case CoreDriverPublicField::PaperSize: pDevmode->dmPaperSize = SHORT(klValue); break;
    case CoreDriverPublicField::Resolution:
      // Undoes Dpi: 78644400 gives 1200 from the division and 1200 from the remainder.
      pDevmode->dmPrintQuality = SHORT(klValue / 65536);
      pDevmode->dmYResolution = SHORT(klValue % 65536);
      break;
    case CoreDriverPublicField::None: return;
  }
  // Without these bits OptionInDevmode would ignore the value just written.
  pDevmode->dmFields |= kPlace.dwBits;
}

// Reports the table's selection without looking at any DEVMODE, so it can differ from what
// GetOption answers. An unknown feature or one with nothing selected gives an empty string.
std::string CoreDriverHelper::SelectedOption(const std::string& krstrFeature) const {
  const Feature* pFeature = Find(krstrFeature);
  if (pFeature == nullptr || pFeature->iSelected >= pFeature->vecOptions.size()) return std::string();
  return pFeature->vecOptions[pFeature->iSelected];
}

// From here on GetOption and SetOptions return hr once their argument checks pass. With
// fStillApply they do their work as well and still return hr; S_OK ends the failing.
void CoreDriverHelper::FailCalls(HRESULT hr, bool fStillApply) {
  m_hrFailure = hr;
  m_fApplyWhenFailing = fStillApply;
}

void CoreDriverHelper::ChangePaperOnSetOptions(SHORT sPaperSize, SHORT sPaperWidth, SHORT sPaperLength,
                                               const std::u16string& krstrFormName, DWORD dwPaperBits) {
  m_fChangePaper = true;
  m_sPaperSize = sPaperSize;
  m_sPaperWidth = sPaperWidth;
  m_sPaperLength = sPaperLength;
  // Cut to 31 characters, so that a terminating null fits in the 32 of dmFormName.
  m_strFormName = krstrFormName.substr(0, CCHFORMNAME - 1);
  m_dwPaperBits = dwPaperBits;
}

CoreDriverHelper::Feature* CoreDriverHelper::Find(PCSTR pszFeature) {
  // Comparing a std::string with a null pointer is undefined, and SetOptions passes the caller's
  // keyword unchecked.
  if (pszFeature == nullptr) return nullptr;
  for (Feature& rFeature : m_vecFeatures)
    if (rFeature.strKeyword == pszFeature) return &rFeature;
  return nullptr;
}

const CoreDriverHelper::Feature* CoreDriverHelper::Find(const std::string& krstrFeature) const {
  for (const Feature& krFeature : m_vecFeatures)
    if (krFeature.strKeyword == krstrFeature) return &krFeature;
  return nullptr;
}

// The string handed out belongs to the feature table: the caller must not free it, and it ends
// when its feature is replaced or the helper goes away.
HRESULT CoreDriverHelper::GetOption(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureRequested,
                                    PCSTR* ppszOption) {
  // Counted and noted before any check, so refused calls show up too.
  ++m_cGetOption;
  m_pLastDevmode = pDevmode;
  if (ppszOption == nullptr) return E_POINTER;
  *ppszOption = nullptr;
  if (pszFeatureRequested == nullptr) return E_INVALIDARG;
  if (pDevmode != nullptr && cbSize != CoreHelperDevmodeSize(pDevmode)) return E_INVALIDARG;
  if (m_hrFailure != S_OK && !m_fApplyWhenFailing) return m_hrFailure;
  const Feature* pFeature = Find(pszFeatureRequested);
  if (pFeature == nullptr) {
    // An unknown keyword on a DEVMODE whose private part the driver finds is
    // an ordinary miss; without that part the DEVMODE cannot be read at all.
    const DEVMODEW* kpRead = pDevmode != nullptr ? pDevmode : m_pCurrentDevmode;
    // Judged by the sizes alone; the content of the private part is not examined.
    const bool kfReadable = kpRead != nullptr && kpRead->dmSize >= sizeof(DEVMODEW) && kpRead->dmDriverExtra != 0;
    return kfReadable ? E_FAIL : E_INVALIDARG;
  }
  if (pFeature->iSelected >= pFeature->vecOptions.size()) return E_FAIL;
  // A public field's feature is what the DEVMODE holds, when it holds one.
  size_t iOption = OptionInDevmode(*pFeature, pDevmode != nullptr ? pDevmode : m_pCurrentDevmode);
  if (iOption == std::string::npos) iOption = pFeature->iSelected;
  *ppszOption = pFeature->vecOptions[iOption].c_str();
  // S_OK normally. When failing calls still apply, the caller gets the failure code together with
  // a filled option.
  return m_hrFailure;
}

// Applies the pairs in order and stops at the first bad one, without undoing those before it. Of
// three pairs with an unknown option in the second, the first stays applied, *pcPairsWritten is 1
// and the result is E_INVALIDARG.
HRESULT CoreDriverHelper::SetOptions(DEVMODEW* pDevmode, DWORD cbSize, BOOL bResolveConflicts,
                                     const PRINT_FEATURE_OPTION* pFOPairs, DWORD cPairs, DWORD* pcPairsWritten,
                                     DWORD* pdwResult) {
  ++m_cSetOptions;
  m_pLastDevmode = pDevmode;
  if (pcPairsWritten != nullptr) *pcPairsWritten = 0;
  if (pdwResult != nullptr) *pdwResult = SETOPTIONS_RESULT_NO_CONFLICT;
  if (pFOPairs == nullptr || cPairs == 0) return E_INVALIDARG;
  if (pDevmode != nullptr && cbSize != CoreHelperDevmodeSize(pDevmode)) return E_INVALIDARG;
  if (m_hrFailure != S_OK && !m_fApplyWhenFailing) return m_hrFailure;
  DWORD cWritten = 0;
  HRESULT hr = m_hrFailure;
  for (DWORD i = 0; i < cPairs; ++i) {
    Feature* pFeature = Find(pFOPairs[i].pszFeature);
    if (pFeature == nullptr || pFOPairs[i].pszOption == nullptr) {
      hr = E_INVALIDARG;
      break;
    }
    const auto it = std::find(pFeature->vecOptions.begin(), pFeature->vecOptions.end(), pFOPairs[i].pszOption);
    if (it == pFeature->vecOptions.end()) {
      hr = E_INVALIDARG;
      break;
    }
    // The table changes even when the caller brought its own DEVMODE, so later calls on another
    // DEVMODE see this selection wherever that DEVMODE does not tell.
    pFeature->iSelected = size_t(it - pFeature->vecOptions.begin());
    WriteToDevmode(*pFeature, pDevmode != nullptr ? pDevmode : m_pCurrentDevmode);
    m_vecWritten.push_back(pFeature->strKeyword + "=" + *it);
    ++cWritten;
  }
  DEVMODEW* pTarget = pDevmode != nullptr ? pDevmode : m_pCurrentDevmode;
  // Runs after the pairs so that its paper wins over one they set, and also when a later pair
  // failed, as long as one was written.
  if (cWritten > 0 && m_fChangePaper && pTarget != nullptr) {
    pTarget->dmPaperSize = m_sPaperSize;
    pTarget->dmPaperWidth = m_sPaperWidth;
    pTarget->dmPaperLength = m_sPaperLength;
    // Clears the rest of a longer old name and leaves the new one terminated.
    std::memset(pTarget->dmFormName, 0, sizeof(pTarget->dmFormName));
    std::copy(m_strFormName.begin(), m_strFormName.end(), pTarget->dmFormName);
    constexpr DWORD kPaperBits = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;
    // The four paper bits become exactly those asked for. One not in m_dwPaperBits is cleared
    // although its field was written above; all other bits stay.
    pTarget->dmFields = (pTarget->dmFields & ~kPaperBits) | (m_dwPaperBits & kPaperBits);
    if (pdwResult != nullptr && bResolveConflicts) *pdwResult = SETOPTIONS_RESULT_CONFLICT_RESOLVED;
  }
  if (pcPairsWritten != nullptr) *pcPairsWritten = cWritten;
  return hr;
}
