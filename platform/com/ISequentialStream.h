#pragma once
// The platform's sequential byte stream: a counted object that reads and
// writes in order. Richer streams (IStream) and the print-stream adapters
// derive from it, so a caller that only moves bytes takes this interface.
#include "ComBase.h"

PLATCOM_API extern const IID IID_ISequentialStream;

class PLATCOM_API ISequentialStream : public IUnknown {
 public:
  // S_OK (or S_FALSE) with *pcbRead < cb at the end; a failure code when
  // reading fails. pcbRead may be null.
  virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
  virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;
};
