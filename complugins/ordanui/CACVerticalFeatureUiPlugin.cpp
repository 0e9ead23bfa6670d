// The smart-card check at the start of a document.
#include "CACVerticalFeature.h"
#include "OrdanDebugMsg.h"
#include "OrdanUIPrompts.h"
#include "SmartCard.h"
#include "TextResourceLoader.h"

bool CACVerticalFeature::Handle_STARTDOCPOST(HANDLE, bool fInteractive) {
  SCARDCONTEXT hContext = 0;
  if (SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &hContext) != SCARD_S_SUCCESS || hContext == 0)
    return true;
  LPWSTR pszReaders = nullptr;
  DWORD cchReaders = SCARD_AUTOALLOCATE;
  const LONG klResult = SCardListReadersW(hContext, nullptr, reinterpret_cast<LPWSTR>(&pszReaders), &cchReaders);
  if (pszReaders != nullptr) SCardFreeMemory(hContext, pszReaders);
  SCardReleaseContext(hContext);
  if (klResult == SCARD_S_SUCCESS) return true;
  const bool kfService = klResult == SCARD_E_NO_SERVICE || klResult == SCARD_E_SERVICE_STOPPED;
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"CACVerticalFeature: the smart-card readers cannot be listed (0x%08x)",
              unsigned(klResult));
  if (fInteractive) {
    TextResourceLoader::Initialize(m_hPrinter, false);
    LaunchCACMessagePromptDlg(m_hPrinter, TextResourceLoader::GetInstance(), kfService ? 3280 : 1545,
                              kfService ? 3324 : 3213);
  }
  return false;
}
