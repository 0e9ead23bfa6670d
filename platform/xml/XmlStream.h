#pragma once
// The byte stream that the XML calls read documents from and write them to
// (the platform's sequential stream: Read and Write). XmlMemoryStream is one
// over memory; other stream kinds adapt to this class.
#include <string>

#include "PlatformTypes.h"
#include "PlatxmlExport.h"

class PLATXML_API XmlStream {
 public:
  virtual ~XmlStream();
  // S_OK with *pcbRead < cb at the end; a failure code when reading fails.
  virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
  virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;
};

class PLATXML_API XmlMemoryStream : public XmlStream {
 public:
  XmlMemoryStream() = default;
  explicit XmlMemoryStream(std::string bytes) : m_bytes(std::move(bytes)) {}

  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;

  const std::string& Bytes() const { return m_bytes; }
  void Rewind() { m_position = 0; }

 private:
  std::string m_bytes;
  size_t m_position = 0;
};
