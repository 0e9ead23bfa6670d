#pragma once
// Attaches every resource part of one fixed page to another, for filters
// that build new pages from old ones.
#include "ComBase.h"
#include "FiltkitExport.h"

class IFixedPage;

class FILTKIT_API CResourceCopier {
 public:
  CResourceCopier();
  virtual ~CResourceCopier();

  // E_POINTER for a null page. Stops at the first part it cannot read, or
  // after the first part the destination refuses; parts attached before
  // stay attached.
  HRESULT CopyPageResources(IFixedPage* pSourcePage, IFixedPage* pDestinationPage);
};
