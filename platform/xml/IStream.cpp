#include "IStream.h"

const IID IID_ISequentialStream = {0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};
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
  AddRef();
  *ppv = IsEqualGUID(riid, IID_IUnknown) ? static_cast<void*>(static_cast<IUnknown*>(this)) : static_cast<void*>(this);
  return S_OK;
}

HRESULT IStream::Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) { return E_NOTIMPL; }
HRESULT IStream::SetSize(ULARGE_INTEGER) { return E_NOTIMPL; }
HRESULT IStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) { return E_NOTIMPL; }
HRESULT IStream::Commit(DWORD) { return E_NOTIMPL; }
HRESULT IStream::Revert() { return E_NOTIMPL; }
HRESULT IStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT IStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT IStream::Stat(STATSTG*, DWORD) { return E_NOTIMPL; }
HRESULT IStream::Clone(IStream** ppstm) {
  if (ppstm != nullptr) *ppstm = nullptr;
  return E_NOTIMPL;
}

namespace {

class MemoryIStream : public IStream {
 public:
  explicit MemoryIStream(std::string bytes) : m_stream(std::move(bytes)) {}
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override { return m_stream.Read(pv, cb, pcbRead); }
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override { return m_stream.Write(pv, cb, pcbWritten); }

 private:
  XmlMemoryStream m_stream;
};

}  // namespace

XmlRef<IStream> CreateMemoryIStream(std::string bytes) {
  return XmlRef<IStream>::Attach(new MemoryIStream(std::move(bytes)));
}
