/*
 * Adapts an IPrintReadStream to ISequentialStream. Read calls ReadBytes as often as needed to
 * gather one request, and remembers the end of the stream between calls. The adapter holds one
 * reference on the stream from construction to its own deletion.
 */
#include "PrintReadStreamToSeqStream.h"

#include "XpsPipelineInterfaces.h"

namespace pfp {

PrintReadStreamToSeqStream::PrintReadStreamToSeqStream(IPrintReadStream* pReadStream) : m_pReadStream(pReadStream) {
  if (m_pReadStream != nullptr) m_pReadStream->AddRef();
}

PrintReadStreamToSeqStream::~PrintReadStreamToSeqStream() {
  if (m_pReadStream != nullptr) m_pReadStream->Release();
}

HRESULT PrintReadStreamToSeqStream::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (!IsEqualGUID(riid, IID_ISequentialStream) && !IsEqualGUID(riid, IID_IUnknown)) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  *ppv = static_cast<ISequentialStream*>(this);
  AddRef();
  return S_OK;
}

ULONG PrintReadStreamToSeqStream::AddRef() { return static_cast<ULONG>(++m_cRef); }

ULONG PrintReadStreamToSeqStream::Release() {
  // The count is kept in a local because no member may be read after the delete.
  const LONG cRef = --m_cRef;
  if (cRef == 0) delete this;
  return static_cast<ULONG>(cRef);
}

HRESULT PrintReadStreamToSeqStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  if (pcbRead == nullptr) return E_INVALIDARG;
  *pcbRead = 0;
  HRESULT hr = S_OK;
  while (!m_bEndOfStream && *pcbRead < cb) {
    if (m_pReadStream == nullptr) return E_POINTER;
    ULONG cbGot = 0;
    BOOL bEndOfFile = FALSE;
    // With cb 100 and 60 bytes delivered first, the next round asks for 40 at offset 60.
    hr = m_pReadStream->ReadBytes(static_cast<BYTE*>(pv) + *pcbRead, cb - *pcbRead, &cbGot, &bEndOfFile);
    if (hr < 0) return hr;
    if (bEndOfFile) m_bEndOfStream = TRUE;
    // A stream that says it delivered more than it was asked for is not believed.
    if (cbGot > cb - *pcbRead) cbGot = cb - *pcbRead;
    *pcbRead += cbGot;
    // A stream that delivers nothing without reporting its end would hold the loop forever.
    if (cbGot == 0 && !bEndOfFile) break;
  }
  // A request for 0 bytes skips the loop and gives S_OK, even after the end.
  return *pcbRead < cb ? S_FALSE : hr;
}

HRESULT PrintReadStreamToSeqStream::Write(const void*, ULONG, ULONG*) { return E_NOTIMPL; }

}  // namespace pfp
