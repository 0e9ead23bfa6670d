#pragma once
// The pipeline's print read stream seen as a read-only IStream, so that the
// XML parser can load a ticket from it: Read, Seek and Stat pass through,
// every writing or locking call answers E_NOTIMPL. The stream's size is
// measured once it is asked for and kept.
#include "CUnknown.h"
#include "FiltkitExport.h"
#include "IStream.h"

class IPrintReadStream;

class FILTKIT_API CPrintReadStreamToIStream : public CUnknown<IStream> {
 public:
  // Throws OrdanComException with E_POINTER for a null stream, or with the
  // clock's failure.
  explicit CPrintReadStreamToIStream(IPrintReadStream* pReadStream);
  ~CPrintReadStreamToIStream() override;

  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
  HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
  HRESULT SetSize(ULARGE_INTEGER libNewSize) override;
  HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override;
  HRESULT Commit(DWORD grfCommitFlags) override;
  HRESULT Revert() override;
  HRESULT LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
  HRESULT UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
  // The name is task memory the caller frees; null with STATFLAG_NONAME.
  HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
  HRESULT Clone(IStream** ppstm) override;

 private:
  HRESULT GetStreamSize();

  IPrintReadStream* m_pReadStream;
  ULONGLONG m_cbSize = 0;
  FILETIME m_mtime{};
  FILETIME m_ctime{};
  FILETIME m_atime{};
};
