#include "CPrintReadStreamToIStream.h"

#include "ComTime.h"
#include "FilterHResult.h"
#include "OrdanComException.h"
#include "PlatformHandles.h"
#include "XpsPipelineInterfaces.h"

namespace {

const WCHAR kszStreamName[] = u"PrintReadStream";

}  // namespace

CPrintReadStreamToIStream::CPrintReadStreamToIStream(IPrintReadStream* pReadStream)
    : CUnknown<IStream>(IID_IStream), m_pReadStream(pReadStream) {
  if (m_pReadStream == nullptr) X_THROW_COM(E_POINTER, u"OrdanComException: ");
  m_pReadStream->AddRef();
  HRESULT hr = CoFileTimeNow(&m_mtime);
  if (hr >= 0) hr = CoFileTimeNow(&m_ctime);
  if (hr >= 0) hr = CoFileTimeNow(&m_atime);
  if (hr < 0) {
    // The destructor does not run for a constructor that throws.
    m_pReadStream->Release();
    X_THROW_COM(hr, u"OrdanComException: ");
  }
}

CPrintReadStreamToIStream::~CPrintReadStreamToIStream() { m_pReadStream->Release(); }

HRESULT CPrintReadStreamToIStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  if (pv == nullptr || pcbRead == nullptr) return ReportFailedHResult(E_POINTER, "CPrintReadStreamToIStream::Read", __LINE__);
  HRESULT hr = CoFileTimeNow(&m_atime);
  if (hr < 0) return ReportFailedHResult(hr, "CPrintReadStreamToIStream::Read", __LINE__);
  if (cb == 0) {
    *pcbRead = 0;
    return S_OK;
  }
  BOOL bEndOfFile = FALSE;
  hr = m_pReadStream->ReadBytes(pv, cb, pcbRead, &bEndOfFile);
  return ReportFailedHResult(hr, "CPrintReadStreamToIStream::Read", __LINE__);
}

HRESULT CPrintReadStreamToIStream::Write(const void*, ULONG, ULONG*) { return E_NOTIMPL; }

HRESULT CPrintReadStreamToIStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
  ULONGLONG ullPosition = 0;
  const HRESULT hr = m_pReadStream->Seek(dlibMove.QuadPart, dwOrigin, &ullPosition);
  if (hr >= 0 && plibNewPosition != nullptr) plibNewPosition->QuadPart = ullPosition;
  return ReportFailedHResult(hr, "CPrintReadStreamToIStream::Seek", __LINE__);
}

HRESULT CPrintReadStreamToIStream::SetSize(ULARGE_INTEGER) { return E_NOTIMPL; }
HRESULT CPrintReadStreamToIStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) {
  return E_NOTIMPL;
}
HRESULT CPrintReadStreamToIStream::Commit(DWORD) { return E_NOTIMPL; }
HRESULT CPrintReadStreamToIStream::Revert() { return E_NOTIMPL; }
HRESULT CPrintReadStreamToIStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT CPrintReadStreamToIStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT CPrintReadStreamToIStream::Clone(IStream** ppstm) {
  if (ppstm != nullptr) *ppstm = nullptr;
  return E_NOTIMPL;
}

HRESULT CPrintReadStreamToIStream::GetStreamSize() {
  if (m_cbSize != 0) return S_OK;
  ULONGLONG ullCurrent = 0;
  HRESULT hr = m_pReadStream->Seek(0, STREAM_SEEK_CUR, &ullCurrent);
  ULONGLONG ullEnd = 0;
  if (hr >= 0) hr = m_pReadStream->Seek(0, STREAM_SEEK_END, &ullEnd);
  if (hr >= 0) {
    ULONGLONG ullRestored = 0;
    hr = m_pReadStream->Seek(static_cast<LONGLONG>(ullCurrent), STREAM_SEEK_SET, &ullRestored);
  }
  if (hr >= 0) m_cbSize = ullEnd;
  return ReportFailedHResult(hr, "CPrintReadStreamToIStream::GetStreamSize", __LINE__);
}

HRESULT CPrintReadStreamToIStream::Stat(STATSTG* pstatstg, DWORD grfStatFlag) {
  if (pstatstg == nullptr) return ReportFailedHResult(E_POINTER, "CPrintReadStreamToIStream::Stat", __LINE__);
  HRESULT hr = GetStreamSize();
  if (hr < 0) return ReportFailedHResult(hr, "CPrintReadStreamToIStream::Stat", __LINE__);
  hr = S_OK;
  pstatstg->pwcsName = nullptr;
  if (grfStatFlag == STATFLAG_DEFAULT) {
    pstatstg->pwcsName = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(kszStreamName)));
    if (pstatstg->pwcsName == nullptr) {
      hr = E_OUTOFMEMORY;
    } else {
      for (size_t i = 0; i < sizeof(kszStreamName) / sizeof(WCHAR); ++i) pstatstg->pwcsName[i] = kszStreamName[i];
    }
  }
  pstatstg->type = STGTY_STREAM;
  pstatstg->cbSize.QuadPart = m_cbSize;
  pstatstg->mtime = m_mtime;
  pstatstg->ctime = m_ctime;
  pstatstg->atime = m_atime;
  pstatstg->grfMode = STGM_SHARE_DENY_WRITE;
  pstatstg->grfLocksSupported = LOCK_WRITE;
  pstatstg->clsid = CLSID{};
  pstatstg->grfStateBits = 0;
  pstatstg->reserved = 0;
  return ReportFailedHResult(hr, "CPrintReadStreamToIStream::Stat", __LINE__);
}
