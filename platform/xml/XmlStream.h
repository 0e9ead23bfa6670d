#pragma once
// The byte stream that the XML calls read documents from and write them to
// (the platform's sequential stream: Read and Write). XmlMemoryStream is one
// over memory; other stream kinds adapt to this class.
#include <string>
#include <vector>

#include "PlatformTypes.h"
#include "PlatxmlExport.h"

class PLATXML_API XmlStream {
 public:
  virtual ~XmlStream();
  // S_OK with *pcbRead < cb at the end; a failure code when reading fails.
  virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
  virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;
};

// Writes in many pieces (a writer flushing as it goes) are kept apart and
// joined once when the bytes are read, so that the text is not copied into
// ever larger blocks while it grows.
class PLATXML_API XmlMemoryStream : public XmlStream {
 public:
  XmlMemoryStream();
  explicit XmlMemoryStream(std::string bytes);
  ~XmlMemoryStream() override;

  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;

  const std::string& Bytes() const;
  void Rewind() { m_position = 0; }
  // Moves the read position from the start (0), the position (1) or the end
  // (2); a position before the start or past the end is refused
  // (E_INVALIDARG) and the position stays.
  HRESULT Seek(LONGLONG llMove, DWORD dwOrigin, ULONGLONG* pullNewPosition);

 private:
  void Join() const;

  mutable std::string m_bytes;
  mutable std::vector<std::string> m_pieces;  // written after m_bytes, not yet joined to it
  mutable size_t m_pieceBytes = 0;
  size_t m_position = 0;
};
