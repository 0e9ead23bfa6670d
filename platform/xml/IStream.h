#pragma once
// The platform's counted byte stream, as the shell's stream calls hand one
// out: an XmlStream that lives by AddRef/Release and answers IID_IUnknown,
// IID_ISequentialStream and IID_IStream, so that it travels in a VARIANT
// (VT_UNKNOWN) as the platform's streams do.
#include <string>

#include "ComBase.h"
#include "ISequentialStream.h"
#include "XmlObject.h"
#include "XmlStream.h"

#ifndef STG_E_INVALIDPOINTER
#define STG_E_INVALIDPOINTER static_cast<HRESULT>(0x80030009)
#endif
#ifndef STG_E_MEDIUMFULL
#define STG_E_MEDIUMFULL static_cast<HRESULT>(0x80030070)
#endif

PLATXML_API extern const IID IID_IStream;

class PLATXML_API IStream : public XmlObject, public XmlStream, public ISequentialStream {
 public:
  // One pair of overriders for both bases, so a call through IStream is not ambiguous.
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override = 0;
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override = 0;
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return XmlObject::AddRef(); }
  ULONG Release() override { return XmlObject::Release(); }

 protected:
  IStream();
  ~IStream() override;
};

// A stream over bytes held in memory: reads from the start, writes append.
PLATXML_API XmlRef<IStream> CreateMemoryIStream(std::string bytes);

// A stream over a growing memory block of its own, read and written at one
// position as the platform's global-memory stream is. Only a new block is
// offered: a caller's block (hGlobal not null) gives E_INVALIDARG. The block
// is freed with the stream whatever fDeleteOnRelease says (no call hands the
// block out). E_POINTER for a null out-pointer.
PLATXML_API HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, IStream** ppstm);
