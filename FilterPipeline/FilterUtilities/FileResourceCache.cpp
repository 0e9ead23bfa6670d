#include "FileResourceCache.h"

#include <exception>

#include "AtlException.h"
#include "Automation.h"
#include "Bstr.h"
#include "FilterHResult.h"
#include "XpsPipelineInterfaces.h"

IResWriter::~IResWriter() = default;

namespace {

BSTR CopyResourceBstr(BSTR bstr) { return SysAllocStringLen(bstr, SysStringLen(bstr)); }

}  // namespace

bool CFileResourceCache::KeyLess::operator()(BSTR bstrLeft, BSTR bstrRight) const {
  return VarBstrCmp(bstrLeft, bstrRight, LOCALE_USER_DEFAULT, 0) == VARCMP_LT;
}

CFileResourceCache::CFileResourceCache() = default;

CFileResourceCache::CFileResourceCache(const CFileResourceCache& kro) { CopyFrom(kro); }

CFileResourceCache& CFileResourceCache::operator=(const CFileResourceCache& kro) {
  if (this != &kro) {
    CFileResourceCache oCopy(kro);  // a failed copy leaves this cache as it was
    Clear();
    m_resourceMap.swap(oCopy.m_resourceMap);
  }
  return *this;
}

CFileResourceCache::~CFileResourceCache() { Clear(); }

void CFileResourceCache::Clear() {
  for (auto& [bstrKey, oEntry] : m_resourceMap) {
    if (oEntry.pPart != nullptr) oEntry.pPart->Release();
    SysFreeString(oEntry.bstrUri);
    SysFreeString(bstrKey);
  }
  m_resourceMap.clear();
}

void CFileResourceCache::CopyFrom(const CFileResourceCache& kro) {
  try {
    for (const auto& [bstrKey, oEntry] : kro.m_resourceMap) {
      BSTR bstrNewKey = CopyResourceBstr(bstrKey);
      BSTR bstrNewUri = CopyResourceBstr(oEntry.bstrUri);
      if (bstrNewKey == nullptr || (bstrNewUri == nullptr && oEntry.bstrUri != nullptr)) {
        SysFreeString(bstrNewKey);
        SysFreeString(bstrNewUri);
        ATL::AtlThrow(E_OUTOFMEMORY);
      }
      m_resourceMap.emplace(bstrNewKey, Entry{bstrNewUri, oEntry.pPart});
      if (oEntry.pPart != nullptr) oEntry.pPart->AddRef();
    }
  } catch (...) {
    Clear();
    throw;
  }
}

BOOL CFileResourceCache::Cached(BSTR bstrKey) {
  return m_resourceMap.find(bstrKey) != m_resourceMap.end() ? TRUE : FALSE;
}

HRESULT CFileResourceCache::WriteResource(IXpsDocumentConsumer* pConsumer, IFixedPage* pPage, IResWriter* pWriter) {
  if (pConsumer == nullptr || pPage == nullptr || pWriter == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  BSTR bstrKey = nullptr;
  HRESULT hr = pWriter->GetResourceKey(&bstrKey);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  BSTR bstrUri = nullptr;
  hr = pWriter->GetResourceUri(&bstrUri);
  if (FAILED(hr)) {
    SysFreeString(bstrKey);
    return FILTKIT_REPORT_HR(hr);
  }

  try {
    if (!Cached(bstrKey)) {
      void* pvNewPart = nullptr;
      IPrintWriteStream* pStream = nullptr;
      hr = pConsumer->GetNewEmptyPart(bstrUri, pWriter->GetResourceInterfaceId(), &pvNewPart, &pStream);
      if (SUCCEEDED(hr)) {
        auto* pNewPart = static_cast<IUnknown*>(pvNewPart);
        hr = pWriter->WriteResourceData(pNewPart, pStream);
        if (pStream != nullptr) pStream->Close();
        if (SUCCEEDED(hr)) {
          IPartBase* pPartBase = nullptr;
          hr = pNewPart != nullptr ? pNewPart->QueryInterface(IID_IPartBase, reinterpret_cast<void**>(&pPartBase))
                                   : E_POINTER;
          if (SUCCEEDED(hr)) {
            // Both strings are made before the map changes, so a failed
            // copy leaves no entry behind.
            BSTR bstrNewKey = CopyResourceBstr(bstrKey);
            BSTR bstrNewUri = CopyResourceBstr(bstrUri);
            if (bstrNewKey == nullptr || (bstrNewUri == nullptr && bstrUri != nullptr)) {
              SysFreeString(bstrNewKey);
              SysFreeString(bstrNewUri);
              pPartBase->Release();
              hr = E_OUTOFMEMORY;
            } else {
              m_resourceMap.emplace(bstrNewKey, Entry{bstrNewUri, pPartBase});
            }
          }
        }
        if (pNewPart != nullptr) pNewPart->Release();
        if (pStream != nullptr) pStream->Release();
      }
    }
    if (SUCCEEDED(hr)) {
      const auto it = m_resourceMap.find(bstrKey);
      hr = it != m_resourceMap.end() ? pPage->SetPagePart(it->second.pPart) : E_FAIL;
    }
  } catch (const std::exception&) {
    hr = E_FAIL;
  }
  SysFreeString(bstrKey);
  SysFreeString(bstrUri);
  return FILTKIT_REPORT_HR(hr);
}

HRESULT CFileResourceCache::GetURI(BSTR bstrKey, BSTR* pbstrUri) {
  if (pbstrUri == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  if (SysStringLen(bstrKey) == 0) return FILTKIT_REPORT_HR(E_INVALIDARG);
  try {
    const auto it = m_resourceMap.find(bstrKey);
    if (it == m_resourceMap.end() || SysStringLen(it->second.bstrUri) == 0) {
      *pbstrUri = nullptr;
      return FILTKIT_REPORT_HR(E_FAIL);
    }
    *pbstrUri = CopyResourceBstr(it->second.bstrUri);
    if (*pbstrUri == nullptr) return FILTKIT_REPORT_HR(E_OUTOFMEMORY);
  } catch (const std::exception&) {
    return FILTKIT_REPORT_HR(E_FAIL);
  }
  return S_OK;
}
