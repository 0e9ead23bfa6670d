#include "ResourceCopier.h"

#include "Automation.h"
#include "FilterHResult.h"
#include "XpsPipelineInterfaces.h"

CResourceCopier::CResourceCopier() = default;

CResourceCopier::~CResourceCopier() = default;

HRESULT CResourceCopier::CopyPageResources(IFixedPage* pSourcePage, IFixedPage* pDestinationPage) {
  if (pSourcePage == nullptr || pDestinationPage == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  IXpsPartIterator* pIterator = nullptr;
  HRESULT hr = pSourcePage->GetXpsPartIterator(&pIterator);
  if (FAILED(hr)) return FILTKIT_REPORT_HR(hr);
  if (pIterator == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  hr = S_OK;
  pIterator->Reset();
  while (SUCCEEDED(hr) && !pIterator->IsDone()) {
    BSTR bstrUri = nullptr;
    IUnknown* pPart = nullptr;
    hr = pIterator->Current(&bstrUri, &pPart);
    if (SUCCEEDED(hr)) {
      hr = pDestinationPage->SetPagePart(pPart);
      pIterator->Next();  // also past a part the destination refused
    }
    SysFreeString(bstrUri);
    if (pPart != nullptr) pPart->Release();
  }
  pIterator->Release();
  return FILTKIT_REPORT_HR(hr);
}
