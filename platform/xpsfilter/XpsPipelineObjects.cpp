/*
 * Defines the interface identifiers and builds the objects a filter is started with. The Create
 * functions return classes private to this file through their interfaces, while the manager
 * control and the memory streams are exported classes, so their counts and bytes can be read back
 * afterwards. A filter gets its reader and writer from the communicator and its settings from the
 * bag, and reports back to the manager control. The bag and the list of shutdown requests are
 * guarded by mutexes; the streams keep position and bytes unguarded, so a stream shared between
 * threads needs locking by its users.
 */
#include "XpsPipelineObjects.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "Bstr.h"
#include "ComPtr.h"

// Identifiers of the stand-in pipeline's interfaces (the filter configuration
// names the same ones).
const IID IID_IPrintPipelineFilter = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x01}};
// The sixteen identifiers differ only in their last byte, 0x01 to 0x10; a new one needs a value of
// its own, or two interfaces would compare equal. A namespace-scope const is local to its file by
// default: the extern declarations in the included header are what make these visible to other
// files.
const IID IID_IInterFilterCommunicator = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x02}};
const IID IID_IPrintPipelinePropertyBag = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x03}};
const IID IID_IPrintPipelineManagerControl = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x04}};
const IID IID_IPrintReadStream = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x05}};
const IID IID_IPrintWriteStream = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x06}};
const IID IID_IPrintReadStreamFactory = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x07}};
const IID IID_IPartBase = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x08}};
const IID IID_IPartPrintTicket = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x09}};
const IID IID_IXpsDocumentProvider = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x0a}};
const IID IID_IXpsDocumentConsumer = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x0b}};
const IID IID_IXpsDocument = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x0c}};
const IID IID_IFixedDocumentSequence = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x0d}};
const IID IID_IFixedDocument = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x0e}};
const IID IID_IFixedPage = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x0f}};
const IID IID_IXpsPartIterator = {0x7a3e2b10, 0x54c1, 0x4d2a, {0x9b, 0x01, 0x4f, 0x72, 0x61, 0x6e, 0x00, 0x10}};

namespace {

// A copy of a value as the bag hands values out: strings copied, objects
// with a reference of their own.
HRESULT CopyVariant(VARIANT* pDst, const VARIANT& krSrc) {
  // The type stays VT_EMPTY until the value is in place, so after a failed string copy the target
  // can still be cleared without freeing anything.
  VariantInit(pDst);
  if (krSrc.vt == VT_BSTR) {
    // Copying by length keeps characters after an embedded null. A null result counts as out of
    // memory only when the source had a string.
    pDst->bstrVal = SysAllocStringLen(krSrc.bstrVal, SysStringLen(krSrc.bstrVal));
    if (pDst->bstrVal == nullptr && krSrc.bstrVal != nullptr) return E_OUTOFMEMORY;
  } else if (krSrc.vt == VT_UNKNOWN || krSrc.vt == VT_DISPATCH) {
    pDst->ullVal = krSrc.ullVal;
    if (krSrc.punkVal != nullptr) krSrc.punkVal->AddRef();
  } else {
    pDst->ullVal = krSrc.ullVal;
  }
  pDst->vt = krSrc.vt;
  return S_OK;
}

// Owns every VARIANT in its map. The map knows nothing of strings and references inside them, so
// each path that drops or overwrites a value has to call VariantClear first.
class PropertyBag : public ComObject<IPrintPipelinePropertyBag> {
 public:
  PropertyBag() : ComObject(IID_IPrintPipelinePropertyBag) {}
  ~PropertyBag() override {
    for (auto& rEntry : m_values) VariantClear(&rEntry.second);
  }
  HRESULT AddProperty(const WCHAR* pszName, const VARIANT* pVar) override {
    if (pszName == nullptr || pVar == nullptr) return E_POINTER;
    VARIANT v;
    // The copy is made before the lock is taken and before the old value is touched, so a failed
    // copy leaves the property as it was.
    const HRESULT hr = CopyVariant(&v, *pVar);
    if (hr < 0) return hr;
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_values.find(pszName);
    if (it != m_values.end()) {
      // The old value is released first, then the struct assignment moves ownership of v into the
      // map; v must not be cleared afterwards, or the bag would hold a freed string.
      VariantClear(&it->second);
      it->second = v;
    } else {
      m_values.emplace(pszName, v);
    }
    return S_OK;
  }
  HRESULT GetProperty(const WCHAR* pszName, VARIANT* pVar) override {
    // What pVar held before is overwritten, not cleared; for an unknown name it comes back as
    // VT_EMPTY. Names are compared exactly, so case matters.
    if (pszName == nullptr || pVar == nullptr) return E_POINTER;
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_values.find(pszName);
    if (it == m_values.end()) {
      VariantInit(pVar);
      return E_INVALIDARG;
    }
    // Copied while the lock is held, since another thread could otherwise replace or delete the
    // value halfway through.
    return CopyVariant(pVar, it->second);
  }
  BOOL DeleteProperty(const WCHAR* pszName) override {
    if (pszName == nullptr) return FALSE;
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_values.find(pszName);
    if (it == m_values.end()) return FALSE;
    VariantClear(&it->second);
    m_values.erase(it);
    return TRUE;
  }

 private:
  std::mutex m_lock;  // the pipeline's threads share the bag
  std::map<std::u16string, VARIANT> m_values;
};

// Each stream gets its own copy of the bytes and its own position, so streams do not disturb one
// another and may outlive the factory.
class ReadStreamFactory : public ComObject<IPrintReadStreamFactory> {
 public:
  explicit ReadStreamFactory(std::string bytes) : ComObject(IID_IPrintReadStreamFactory), m_bytes(std::move(bytes)) {}
  HRESULT GetStream(IPrintReadStream** ppStream) override {
    if (ppStream == nullptr) return E_POINTER;
    *ppStream = new MemoryPrintReadStream(m_bytes);
    return S_OK;
  }

 private:
  std::string m_bytes;
};

class Communicator : public ComObject<IInterFilterCommunicator> {
 public:
  Communicator(IUnknown* pReader, IUnknown* pWriter)
      : ComObject(IID_IInterFilterCommunicator), m_pReader(pReader), m_pWriter(pWriter) {}
  HRESULT RequestReader(void** ppIReader) override { return Hand(m_pReader, ppIReader); }
  HRESULT RequestWriter(void** ppIWriter) override { return Hand(m_pWriter, ppIWriter); }

 private:
  // Passes the pointer on as it was given, with no query for a particular interface, and adds the
  // reference the caller must release. With no object, *ppv is set to null before the failure is
  // returned.
  static HRESULT Hand(IUnknown* p, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = p;
    if (p == nullptr) return E_NOINTERFACE;
    p->AddRef();
    return S_OK;
  }
  CComPtr<IUnknown> m_pReader;
  CComPtr<IUnknown> m_pWriter;
};

}  // namespace

IPrintPipelinePropertyBag* CreatePrintPipelinePropertyBag() { return new PropertyBag(); }

XpsManagerControl::XpsManagerControl() : ComObject(IID_IPrintPipelineManagerControl) {}

// Records the reason and stops nothing; the reason object is ignored. Requests are kept in order
// of arrival, repeats included.
HRESULT XpsManagerControl::RequestShutdown(HRESULT hrReason, IImgErrorInfo*) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_shutdownRequests.push_back(hrReason);
  return S_OK;
}

HRESULT XpsManagerControl::FilterFinished() {
  ++m_cFinished;
  return S_OK;
}

// Returns a copy taken under the lock, so the caller can walk it while filters go on adding
// requests.
std::vector<HRESULT> XpsManagerControl::ShutdownRequests() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_shutdownRequests;
}

MemoryPrintReadStream::MemoryPrintReadStream(std::string bytes)
    : MemoryPrintReadStream(std::make_shared<const std::string>(std::move(bytes))) {}

// m_bytes refers to the string m_held keeps alive, so m_held must stay declared before it: members
// are initialised in declaration order. It is bound through m_held because the parameter has
// already been moved from. The pointer must not be null.
MemoryPrintReadStream::MemoryPrintReadStream(std::shared_ptr<const std::string> bytes)
    : ComObject(IID_IPrintReadStream), m_held(std::move(bytes)), m_bytes(*m_held) {}

// Origins 0, 1 and 2 count from the start, the current position and the end: with 10 bytes, a move
// of -4 from origin 2 gives position 6. A refused seek is counted too but leaves the position
// alone.
HRESULT MemoryPrintReadStream::Seek(LONGLONG dlibMove, DWORD dwOrigin, ULONGLONG* plibNewPosition) {
  ++m_cSeeks;
  LONGLONG base = 0;
  if (dwOrigin == 1) {
    base = static_cast<LONGLONG>(m_position);
  } else if (dwOrigin == 2) {
    base = static_cast<LONGLONG>(m_bytes.size());
  } else if (dwOrigin != 0) {
    return E_INVALIDARG;
  }
  const LONGLONG target = base + dlibMove;
  // Only positions before the start are refused. One beyond the end is kept, and reads from there
  // give no bytes.
  if (target < 0) return E_INVALIDARG;
  m_position = static_cast<size_t>(target);
  if (plibNewPosition != nullptr) *plibNewPosition = m_position;
  return S_OK;
}

HRESULT MemoryPrintReadStream::ReadBytes(void* pvBuffer, ULONG cbRequested, ULONG* pcbRead, BOOL* pbEndOfFile) {
  ++m_cReads;
  if (pcbRead == nullptr || pbEndOfFile == nullptr || (pvBuffer == nullptr && cbRequested != 0)) return E_POINTER;
  // The comparison comes first because the subtraction is unsigned and would wrap for a position
  // beyond the end. With 10 bytes, position 8 and 4 requested, left and n are 2, the position
  // becomes 10 and the end is reported with that same read.
  const size_t left = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
  const size_t n = std::min<size_t>(left, cbRequested);
  if (n != 0) std::memcpy(pvBuffer, m_bytes.data() + m_position, n);
  m_position += n;
  *pcbRead = static_cast<ULONG>(n);
  *pbEndOfFile = m_position >= m_bytes.size() ? TRUE : FALSE;
  return S_OK;
}

MemoryPrintWriteStream::MemoryPrintWriteStream() : ComObject(IID_IPrintWriteStream) {}

HRESULT MemoryPrintWriteStream::WriteBytes(const void* pvBuffer, ULONG cbBuffer, ULONG* pcbWritten) {
  if (pcbWritten == nullptr || (pvBuffer == nullptr && cbBuffer != 0)) return E_POINTER;
  // After Close nothing more is appended and *pcbWritten is left untouched.
  if (m_bClosed) return E_FAIL;
  m_bytes.append(static_cast<const char*>(pvBuffer), cbBuffer);
  *pcbWritten = cbBuffer;
  return S_OK;
}

IPrintReadStreamFactory* CreatePrintReadStreamFactory(std::string bytes) {
  return new ReadStreamFactory(std::move(bytes));
}

IInterFilterCommunicator* CreateInterFilterCommunicator(IUnknown* pReader, IUnknown* pWriter) {
  return new Communicator(pReader, pWriter);
}
