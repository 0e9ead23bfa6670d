#pragma once
// Where the SAX reader stands: line and column of the current event
// (1-based; 0 when the events come from a DOM document).
#include "PlatformTypes.h"
#include "PlatxmlExport.h"

class PLATXML_API ISAXLocator {
 public:
  virtual ~ISAXLocator() = default;
  virtual HRESULT getColumnNumber(int* pnColumn) = 0;
  virtual HRESULT getLineNumber(int* pnLine) = 0;
  virtual HRESULT getPublicId(const WCHAR** ppwchPublicId) = 0;
  virtual HRESULT getSystemId(const WCHAR** ppwchSystemId) = 0;
};
