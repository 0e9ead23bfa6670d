#pragma once
// Turns one text into UTF-8 bytes (no terminator, no byte-order mark) and
// writes them to a print write stream. The text is not owned and must
// outlive the converter; the bytes belong to the converter and stay valid
// until the next GetBuffer or its destruction. An empty text cannot be
// converted: GetBuffer and WriteToPrintStream give E_FAIL and write nothing.
#include "FiltkitExport.h"
#include "PlatformTypes.h"

class ByteBuffer;
class CXString;
class IPrintWriteStream;

class FILTKIT_API CWideToUTF8 {
 public:
  // A null text throws OrdanComException(E_POINTER).
  explicit CWideToUTF8(const CXString* pString);
  // Refers to the same text and starts without a buffer.
  CWideToUTF8(const CWideToUTF8& kro);
  CWideToUTF8& operator=(const CWideToUTF8& kro);
  virtual ~CWideToUTF8();

  // E_POINTER for a null out-pointer; the previous buffer is freed first.
  HRESULT GetBuffer(BYTE** ppBuffer, ULONG* pcbBuffer);
  // One WriteBytes of the converted text; its result is the result.
  HRESULT WriteToPrintStream(IPrintWriteStream* pStream);
  // A converter for the text, written and freed; a null text throws.
  static HRESULT WriteToPrintStream(const CXString* pString, IPrintWriteStream* pStream);

 private:
  void FreeBuffer();

  const CXString* m_pString;
  ByteBuffer* m_pBuffer;  // the last conversion; null when there is none
};
