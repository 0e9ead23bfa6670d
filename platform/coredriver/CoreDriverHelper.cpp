#include "CoreDriverHelper.h"

#include <algorithm>
#include <cstring>

#include "LastError.h"
#include "PrintTicketProvider.h"

namespace {

// The size a caller must give for a DEVMODE: its public and driver parts.
DWORD CoreHelperDevmodeSize(const DEVMODEW* pDevmode) {
  return pDevmode == nullptr ? 0 : DWORD(pDevmode->dmSize) + pDevmode->dmDriverExtra;
}

}  // namespace

CoreDriverHelper::CoreDriverHelper(const std::u16string& krstrPrinterName)
    : ComObject<IPrintCoreHelper>(IID_IPrintCoreHelper), m_strPrinterName(krstrPrinterName) {}

CoreDriverHelper::~CoreDriverHelper() = default;

void CoreDriverHelper::AddFeature(const std::string& krstrFeature, const std::vector<std::string>& krvecOptions,
                                  const char* pszCurrent) {
  Feature oFeature{krstrFeature, krvecOptions, 0};
  if (pszCurrent != nullptr) {
    oFeature.iSelected = size_t(std::find(krvecOptions.begin(), krvecOptions.end(), pszCurrent) - krvecOptions.begin());
  }
  for (Feature& rFeature : m_vecFeatures) {
    if (rFeature.strKeyword == krstrFeature) {
      rFeature = oFeature;
      return;
    }
  }
  m_vecFeatures.push_back(oFeature);
}

std::string CoreDriverHelper::SelectedOption(const std::string& krstrFeature) const {
  const Feature* pFeature = Find(krstrFeature);
  if (pFeature == nullptr || pFeature->iSelected >= pFeature->vecOptions.size()) return std::string();
  return pFeature->vecOptions[pFeature->iSelected];
}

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
  m_strFormName = krstrFormName.substr(0, CCHFORMNAME - 1);
  m_dwPaperBits = dwPaperBits;
}

CoreDriverHelper::Feature* CoreDriverHelper::Find(PCSTR pszFeature) {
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

HRESULT CoreDriverHelper::GetOption(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureRequested,
                                    PCSTR* ppszOption) {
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
    const bool kfReadable = kpRead != nullptr && kpRead->dmSize >= sizeof(DEVMODEW) && kpRead->dmDriverExtra != 0;
    return kfReadable ? E_FAIL : E_INVALIDARG;
  }
  if (pFeature->iSelected >= pFeature->vecOptions.size()) return E_FAIL;
  *ppszOption = pFeature->vecOptions[pFeature->iSelected].c_str();
  return m_hrFailure;
}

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
    pFeature->iSelected = size_t(it - pFeature->vecOptions.begin());
    m_vecWritten.push_back(pFeature->strKeyword + "=" + *it);
    ++cWritten;
  }
  DEVMODEW* pTarget = pDevmode != nullptr ? pDevmode : m_pCurrentDevmode;
  if (cWritten > 0 && m_fChangePaper && pTarget != nullptr) {
    pTarget->dmPaperSize = m_sPaperSize;
    pTarget->dmPaperWidth = m_sPaperWidth;
    pTarget->dmPaperLength = m_sPaperLength;
    std::memset(pTarget->dmFormName, 0, sizeof(pTarget->dmFormName));
    std::copy(m_strFormName.begin(), m_strFormName.end(), pTarget->dmFormName);
    constexpr DWORD kPaperBits = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;
    pTarget->dmFields = (pTarget->dmFields & ~kPaperBits) | (m_dwPaperBits & kPaperBits);
    if (pdwResult != nullptr && bResolveConflicts) *pdwResult = SETOPTIONS_RESULT_CONFLICT_RESOLVED;
  }
  if (pcPairsWritten != nullptr) *pcPairsWritten = cWritten;
  return hr;
}
