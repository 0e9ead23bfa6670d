#include "XmlStream.h"

#include <cstring>

XmlStream::~XmlStream() = default;

HRESULT XmlMemoryStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  if (pv == nullptr && cb != 0) return E_POINTER;
  const size_t left = m_bytes.size() - m_position;
  const size_t n = cb < left ? cb : left;
  if (n) std::memcpy(pv, m_bytes.data() + m_position, n);
  m_position += n;
  if (pcbRead) *pcbRead = static_cast<ULONG>(n);
  return S_OK;
}

HRESULT XmlMemoryStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
  if (pv == nullptr && cb != 0) return E_POINTER;
  m_bytes.append(static_cast<const char*>(pv), cb);
  if (pcbWritten) *pcbWritten = cb;
  return S_OK;
}
