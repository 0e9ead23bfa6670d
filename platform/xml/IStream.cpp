/*
 * Supplies the counted byte streams: the base class with its interface lookup and E_NOTIMPL
 * defaults, and two streams held in memory. MemoryIStream forwards its calls to an
 * XmlMemoryStream, while GlobalMemoryIStream keeps a byte string and a single position that reads,
 * writes and seeks all move. Callers get them through the two Create functions at the end, holding
 * the new object's first reference.
 */
#include "IStream.h"

#include <cstring>
#include <exception>
#include <new>

// A const object is local to its source file by default; the extern declaration in the header
// makes this one visible to others.
const IID IID_IStream = {0x0000000c, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

IStream::IStream() = default;
IStream::~IStream() = default;

HRESULT IStream::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_ISequentialStream) &&
      !IsEqualGUID(riid, IID_IStream)) {
    return E_NOINTERFACE;
  }
  // Counted only after the identifier was accepted, so a refused query leaves the count unchanged
  // and a null out-pointer.
  AddRef();
  if (IsEqualGUID(riid, IID_IStream)) {
    *ppv = this;
  } else {
    // IUnknown and ISequentialStream share one sub-object.
    *ppv = static_cast<ISequentialStream*>(this);
  }
  return S_OK;
}

// Defaults for streams that offer only Read and Write; a derived stream overrides those it
// supports.
HRESULT IStream::Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) { return E_NOTIMPL; }
HRESULT IStream::SetSize(ULARGE_INTEGER) { return E_NOTIMPL; }
HRESULT IStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) { return E_NOTIMPL; }
HRESULT IStream::Commit(DWORD) { return E_NOTIMPL; }
HRESULT IStream::Revert() { return E_NOTIMPL; }
HRESULT IStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT IStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT IStream::Stat(STATSTG*, DWORD) { return E_NOTIMPL; }
HRESULT IStream::Clone(IStream** ppstm) {
  // Cleared even though the call fails, so the caller does not mistake an old value for a clone.
  if (ppstm != nullptr) *ppstm = nullptr;
  return E_NOTIMPL;
}

namespace {

class MemoryIStream : public IStream {
 public:
  explicit MemoryIStream(std::string bytes) : m_stream(std::move(bytes)) {}
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override { return m_stream.Read(pv, cb, pcbRead); }
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override { return m_stream.Write(pv, cb, pcbWritten); }
  HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override {
    ULONGLONG ullPosition = 0;
    const HRESULT hr = m_stream.Seek(dlibMove.QuadPart, dwOrigin, &ullPosition);
    // The new position is reported only after a successful seek; on failure the caller's variable
    // keeps its value.
    if (SUCCEEDED(hr) && plibNewPosition != nullptr) plibNewPosition->QuadPart = ullPosition;
    return hr;
  }

 private:
  XmlMemoryStream m_stream;
};

// Reads and writes share one position; a write past the end grows the block.
class GlobalMemoryIStream : public IStream {
 public:
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead != nullptr) *pcbRead = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    // Gives 0 when the position stands past the end, where the plain subtraction would wrap round.
    // With 10 bytes and the position at 8, a read of 5 copies 2 and moves to 10; the next read
    // gives S_OK with 0 bytes.
    const size_t avail = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    const size_t n = cb < avail ? cb : avail;
    if (n != 0) std::memcpy(pv, m_bytes.data() + m_position, n);
    m_position += n;
    if (pcbRead != nullptr) *pcbRead = static_cast<ULONG>(n);
    return S_OK;
  }
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten != nullptr) *pcbWritten = 0;
    if (pv == nullptr && cb != 0) return STG_E_INVALIDPOINTER;
    try {
      // Grows only when the write reaches past the end; inside the block it overwrites. With 4
      // bytes and the position at 6, writing 3 makes the size 9, and bytes 4 and 5 are zero.
      if (m_position + cb > m_bytes.size()) m_bytes.resize(m_position + cb);
    } catch (const std::exception&) {  // bad_alloc, or a length past what a string holds
      return STG_E_MEDIUMFULL;
    }
    if (cb != 0) std::memcpy(m_bytes.data() + m_position, pv, cb);
    m_position += cb;
    if (pcbWritten != nullptr) *pcbWritten = cb;
    return S_OK;
  }
  // A position past the end is allowed; the next write fills the gap with zeros.
  HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override {
    LONGLONG llBase = 0;
    switch (dwOrigin) {
      case STREAM_SEEK_SET: break;
      case STREAM_SEEK_CUR: llBase = static_cast<LONGLONG>(m_position); break;
      case STREAM_SEEK_END: llBase = static_cast<LONGLONG>(m_bytes.size()); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    // Offsets are signed and relative to the chosen base. For 10 bytes and STREAM_SEEK_END, -3
    // leads to position 7, while -11 is refused before m_position changes.
    if (dlibMove.QuadPart < -llBase) return STG_E_INVALIDFUNCTION;  // before the start
    m_position = static_cast<size_t>(llBase + dlibMove.QuadPart);
    if (plibNewPosition != nullptr) plibNewPosition->QuadPart = m_position;
    return S_OK;
  }
  HRESULT SetSize(ULARGE_INTEGER libNewSize) override {
    try {
      // The position stays where it was: after shrinking below it, reads give 0 bytes until a seek
      // goes back.
      m_bytes.resize(static_cast<size_t>(libNewSize.QuadPart));
    } catch (const std::exception&) {
      return STG_E_MEDIUMFULL;
    }
    return S_OK;
  }
  HRESULT Stat(STATSTG* pstatstg, DWORD) override {
    if (pstatstg == nullptr) return STG_E_INVALIDPOINTER;
    *pstatstg = STATSTG{};
    pstatstg->type = STGTY_STREAM;
    pstatstg->cbSize.QuadPart = m_bytes.size();
    return S_OK;
  }

 private:
  std::string m_bytes;
  size_t m_position = 0;
};

}  // namespace

XmlRef<IStream> CreateMemoryIStream(std::string bytes) {
  return XmlRef<IStream>::Attach(new MemoryIStream(std::move(bytes)));
}

HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL /*fDeleteOnRelease*/, IStream** ppstm) {
  if (ppstm == nullptr) return E_POINTER;
  *ppstm = nullptr;
  // Refused before anything is allocated; the out-pointer is already null by then.
  if (hGlobal != nullptr) return E_INVALIDARG;
  try {
    *ppstm = new GlobalMemoryIStream();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
