#include "ResourceLoader.h"

#include "ByteBuffer.h"
#include "DebugMessageManager.h"
#include "LastError.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformResources.h"
#include "SimpleFile.h"

namespace {

constexpr HRESULT kS_OK = 0;
constexpr HRESULT kE_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT kE_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT kSTRSAFE_E_INSUFFICIENT_BUFFER = static_cast<HRESULT>(0x8007007A);

}  // namespace

ResourceLoader::ResourceLoader() : m_hModule(nullptr), m_fOwned(false) {}

ResourceLoader::ResourceLoader(HINSTANCE hModule) : m_hModule(hModule), m_fOwned(false) {}

ResourceLoader::~ResourceLoader() { Unload(); }

bool ResourceLoader::LoadDll(const CXString& krcsPath) {
  if (m_hModule != nullptr) return false;
  // Read as data from the full path only; nothing is searched for or run.
  HMODULE hModule = ::LoadLibraryW(krcsPath);
  if (hModule == nullptr) {
    const DWORD dwError = GetLastError();
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"ResourceLoader::LoadDll LoadLibrary API failed with Windows error %s!",
                OrdanUtilities::FormatLastErrorDisplayString(dwError, true).GetLpcwstr());
    SetLastError(dwError);
    return false;
  }
  m_hModule = hModule;
  m_fOwned = true;
  return true;
}

void ResourceLoader::Unload() {
  if (m_hModule == nullptr) return;
  if (m_fOwned) ::FreeLibrary(m_hModule);
  m_hModule = nullptr;
  m_fOwned = false;
}

CXString ResourceLoader::LoadStringW(UINT uId) const {
  CXString csText;
  csText.LoadStringW(m_hModule, uId);
  return csText;
}

HRESULT ResourceLoader::LoadStringW(UINT uId, LPWSTR pszBuffer, UINT cbBuffer) const {
  const CXString csText = LoadStringW(uId);
  const UINT cchBuffer = cbBuffer / 2;
  if (cchBuffer == 0 || pszBuffer == nullptr) return kE_INVALIDARG;
  const LPCWSTR pszText = csText.GetLpcwstr();
  const UINT cchText = static_cast<UINT>(csText.GetLength());
  UINT i = 0;
  for (; i < cchText && i < cchBuffer - 1; ++i) pszBuffer[i] = pszText[i];
  pszBuffer[i] = 0;
  return i == cchText ? kS_OK : kSTRSAFE_E_INSUFFICIENT_BUFFER;
}

HRESULT ResourceLoader::LoadCustomResource(LPCWSTR pszName, LPCWSTR pszType, ByteBuffer& rbufOut,
                                           bool) const {
  HRSRC hResource = ::FindResourceW(m_hModule, pszName, pszType);
  if (hResource == nullptr) return kE_FAIL;
  HGLOBAL hData = ::LoadResource(m_hModule, hResource);
  if (hData == nullptr) return kE_FAIL;
  const DWORD dwSize = ::SizeofResource(m_hModule, hResource);
  const BYTE* pbData = static_cast<const BYTE*>(::LockResource(hData));
  rbufOut.clear();
  if (pbData != nullptr) rbufOut.appendLpbyte(pbData, dwSize);
  ::FreeResource(hData);
  return kS_OK;
}

HRESULT ResourceLoader::LoadCustomResource(UINT uId, LPCWSTR pszType, ByteBuffer& rbufOut, bool fFlag) const {
  return LoadCustomResource(MAKEINTRESOURCEW(uId & 0xFFFF), pszType, rbufOut, fFlag);
}

HRESULT ResourceLoader::UnpackCustomResourceToFile(UINT uId, const CXString& kcsType,
                                                   const CXString& krcsFilePath, bool fFlag) const {
  ByteBuffer bufResource;
  if (LoadCustomResource(uId, kcsType, bufResource, fFlag) != kS_OK) return kE_FAIL;
  SimpleFile oFile(krcsFilePath, SimpleFile::CEM_AS_STORED);
  oFile.WriteTheFile(bufResource, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  return kS_OK;
}
