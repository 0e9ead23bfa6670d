#pragma once
// LZW in the code layout of PostScript's LZWDecode filter: codes of 9 to 12
// bits, most significant bit first, 256 clears the table, 257 ends the data.
// The encoder appends to a caller's buffer; a stream that would not be
// smaller than its input is given up (the result is -1 and the buffer holds
// no partial stream), so that callers use another form.
#include "DrawkitExport.h"
#include "PlatformTypes.h"

class ByteBuffer;

class DRAWKIT_API LZWEncoder {
 public:
  // Stores the output and empties it.
  explicit LZWEncoder(ByteBuffer& rOutput);
  ~LZWEncoder();
  LZWEncoder(const LZWEncoder& other) = default;
  LZWEncoder& operator=(const LZWEncoder& other);

  // The number of bytes in the output, or 0xFFFFFFFF on failure (no input,
  // no gain after 512 output bytes, or no memory). length is at least 1.
  ULONG lzw_compress(BYTE* pData, ULONG ulLength);

  static constexpr ULONG kulFailure = 0xFFFFFFFFu;

 private:
  int lzw_putcode(USHORT usCode, int iWidth);

  ByteBuffer* m_pOutput;
  int m_iBitCount;
  DWORD m_dwBitBuffer;
};
