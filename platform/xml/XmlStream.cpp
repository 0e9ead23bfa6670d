/*
 * Keeps a byte stream in memory: writes add at the end, while reads and seeks move a separate
 * position. Calls that need the whole text first join the pending pieces.
 */
#include "XmlStream.h"

#include <cstring>

XmlStream::~XmlStream() = default;

XmlMemoryStream::XmlMemoryStream() = default;
XmlMemoryStream::XmlMemoryStream(std::string bytes) : m_bytes(std::move(bytes)) {}
XmlMemoryStream::~XmlMemoryStream() = default;

// Const because Bytes needs it; it changes only how the bytes are stored, not their content or
// order.
void XmlMemoryStream::Join() const {
  if (m_pieces.empty()) return;
  m_bytes.reserve(m_bytes.size() + m_pieceBytes);
  for (const std::string& piece : m_pieces) m_bytes += piece;
  m_pieces.clear();
  m_pieceBytes = 0;
}

const std::string& XmlMemoryStream::Bytes() const {
  Join();
  return m_bytes;
}

HRESULT XmlMemoryStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  if (pv == nullptr && cb != 0) return E_POINTER;
  Join();
  const size_t left = m_bytes.size() - m_position;
  const size_t n = cb < left ? cb : left;
  if (n) std::memcpy(pv, m_bytes.data() + m_position, n);
  m_position += n;
  if (pcbRead) *pcbRead = static_cast<ULONG>(n);
  return S_OK;
}

HRESULT XmlMemoryStream::Seek(LONGLONG llMove, DWORD dwOrigin, ULONGLONG* pullNewPosition) {
  Join();
  LONGLONG llBase = 0;
  if (dwOrigin == 1) {
    llBase = static_cast<LONGLONG>(m_position);
  } else if (dwOrigin == 2) {
    llBase = static_cast<LONGLONG>(m_bytes.size());
  } else if (dwOrigin != 0) {
    return E_INVALIDARG;
  }
  // With 10 bytes and the position at 4, a move of 6 from there reaches the end and is accepted; 7
  // is refused.
  if ((llMove < 0 && -llMove > llBase) || (llMove > 0 && llMove > static_cast<LONGLONG>(m_bytes.size()) - llBase))
    return E_INVALIDARG;
  m_position = static_cast<size_t>(llBase + llMove);
  if (pullNewPosition != nullptr) *pullNewPosition = m_position;
  return S_OK;
}

HRESULT XmlMemoryStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
  if (pv == nullptr && cb != 0) return E_POINTER;
  const char* p = static_cast<const char*>(pv);
  // Once a piece is pending, later writes must also become pieces, or they would land ahead of it.
  if (m_pieces.empty() && (m_bytes.empty() || m_bytes.size() + cb <= m_bytes.capacity())) {
    m_bytes.append(p, cb);
  } else {
    m_pieces.emplace_back(p, cb);
    m_pieceBytes += cb;
  }
  if (pcbWritten) *pcbWritten = cb;
  return S_OK;
}
