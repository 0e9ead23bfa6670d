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

#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2
#define STGTY_STREAM 2
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1
#define LOCK_WRITE 1
#ifndef STGM_SHARE_DENY_WRITE
#define STGM_SHARE_DENY_WRITE 0x00000020u
#endif

typedef struct tagSTATSTG {
  LPWSTR pwcsName;  // task memory (CoTaskMemFree), null with STATFLAG_NONAME
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
} STATSTG;

#ifndef STG_E_INVALIDPOINTER
#define STG_E_INVALIDPOINTER static_cast<HRESULT>(0x80030009)
#endif
#ifndef STG_E_INVALIDFUNCTION
#define STG_E_INVALIDFUNCTION static_cast<HRESULT>(0x80030001)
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
  // The random-access half of the stream; a stream that offers no such
  // operation answers E_NOTIMPL.
  virtual HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition);
  virtual HRESULT SetSize(ULARGE_INTEGER libNewSize);
  virtual HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten);
  virtual HRESULT Commit(DWORD grfCommitFlags);
  virtual HRESULT Revert();
  virtual HRESULT LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType);
  virtual HRESULT UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType);
  virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag);
  virtual HRESULT Clone(IStream** ppstm);

 protected:
  IStream();
  ~IStream() override;
};

// A stream over bytes held in memory: reads from the start, writes append.
PLATXML_API XmlRef<IStream> CreateMemoryIStream(std::string bytes);

// A stream over a growing memory block of its own, read and written at one
// position as the platform's global-memory stream is; it seeks, resizes and
// reports its size (Stat gives no name). Only a new block is
// offered: a caller's block (hGlobal not null) gives E_INVALIDARG. The block
// is freed with the stream whatever fDeleteOnRelease says (no call hands the
// block out). E_POINTER for a null out-pointer.
PLATXML_API HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, IStream** ppstm);
