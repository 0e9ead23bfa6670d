#pragma once
// The image toolbox of drawkit: pixel conversion of DIB rows (1 to 32 bits)
// into RGB or grey bytes, halftoning, and the PostScript run-length, PCL
// delta-row, ASCII85, hexadecimal, LZW and JPEG forms with their decoders.
//
// Encoders write into caller-given memory and never past the capacity they
// are given: overflow is a negative result. Decoders clear their output and
// return false (or 0) on malformed input. Nothing throws to the caller. An
// object is used by one thread at a time: it holds the state of one JPEG
// image, one ASCII85 group and one delta-row image.
#include "ByteBuffer.h"
#include "CJPEG.h"
#include "DrawkitExport.h"
#include "GdiTypes.h"

class CXString;

class DRAWKIT_API CWmUtil {
 public:
  CWmUtil();
  explicit CWmUtil(int iTrueGray);
  CWmUtil(int iColorFlag, int iTrueGray);
  CWmUtil(int iColorFlag, int iTrueGray, int iQuality, int iSmoothing);
  // Copies every setting; the copy starts without a JPEG image under way.
  // Copy only an object whose temporary file is closed.
  CWmUtil(const CWmUtil& other);
  CWmUtil& operator=(const CWmUtil& other);
  ~CWmUtil();

  void SetColorFlag(int iColorFlag) { m_iColorFlag = iColorFlag; }
  void SetTrueGray(int iTrueGray) { m_iTrueGray = iTrueGray; }
  void SetJpegOptimization(int iOptimization) { m_iJpegOptimization = iOptimization; }
  void SetJpegQuality(int iQuality);       // clamped to 0..100
  void SetJpegSmoothing(int iSmoothing);   // clamped to 1..100
  void SetJpegDCTMethod(int iMethod);      // clamped to 0..2

  // Pixel encoders: 3 bytes R, G, B per pixel with the colour flag set, else
  // one grey byte. They return the bytes written; null input writes nothing.
  int Encode32Bpp(BYTE* pSrc, UINT uByteCount, BYTE* pDst, int iColorFlag);
  int Encode24Bpp(BYTE* pSrc, UINT uByteCount, BYTE* pDst, int iColorFlag);
  int Encode16Bpp(BYTE* pSrc, UINT uPixelCount, BYTE* pDst, int iColorFlag);
  // Every pixel from its own palette index.
  int Encode8Bpp(BYTE* pSrc, UINT uPixelCount, BYTE* pDst, LOGPALETTE* pPalette, int iColorFlag);
  int EncodeImage(BYTE* pSrc, UINT uPixelCount, BYTE* pDst, int iBitsPerPixel, LOGPALETTE* pPalette, int iColorFlag);
  // An index beyond the palette reads as (index, index, index), as without one.
  int EncodePalettizedPixel(int iIndex, BYTE* pDst);
  int EncodePixelRGB(ULONG ulColour, BYTE* pDst);  // 0x00BBGGRR
  int EncodePixelBGR(ULONG ulColour, BYTE* pDst);  // 0x00RRGGBB
  int EncodePixel(BYTE r, BYTE g, BYTE b, BYTE* pDst);

  static int GetNumBytes(int iBitsPerPixel, int iWidth);
  static void SetNthPixel(BYTE* pBits, int n);
  // 16-bit pixels are 5-5-5 with red in bits 10-14.
  static void GetNthPixel(BYTE* pRow, int x, int iBitsPerPixel, RGBQUAD* pPalette, BYTE* r, BYTE* g, BYTE* b);
  static int GetMNthPixel(BYTE* pBits, int x, int y, int iWidth, int iHeight, int iBitsPerPixel, RGBQUAD* pPalette,
                          BYTE* r, BYTE* g, BYTE* b);
  static void GetMNthMatrixVal(BYTE* pMatrix, int x, int y, int iUnused, int iStride, BYTE* pValue);
  static BYTE GetPixelColor(BYTE r, BYTE g, BYTE b);

  // PostScript run-length; -inLen when the output does not fit.
  int PostscriptRLE(BYTE* pOut, BYTE* pIn, int iInLen, ULONG ulOutCapacity);
  // PCL delta row (method 3) of row against seed; 0 for equal rows, -len
  // when the output does not fit.
  LONG DeltaRowEncoder(BYTE* pOut, BYTE* pRow, BYTE* pSeed, LONG lLen, ULONG ulOutCapacity, int iUnused);
  // 1-bit ordered dither; a row's last bits stand in the high-order
  // positions of its last byte.
  void HalfToneImage(BYTE* pBits, BYTE* pPalette, int iBitsPerPixel, int iWidth, int iHeight, int iMatrixRows,
                     int iMatrixCols, BYTE* pMatrix, BYTE* pTransfer, BYTE* pOut, int iOutStride);
  // One row per call, rows 1..height. At the last row the stream replaces
  // outBuf (freed and allocated with new[]/delete[]) and its size is the
  // result; -1 when the temporary file fails, the stream is not smaller
  // than the raw image, or the library fails.
  LONG JPEGEncoder(BYTE*& rpOutBuf, BYTE* pRowData, ULONG* pulOutLen, int iWidth, int iHeight, int iRowIndex);

  // ASCII85.
  void DoHex85(ByteBuffer& rOut, ULONG ulValue, int iCount);
  void DoHex85(void* pFile, ULONG ulValue, int iCount);
  void ASCII85Encode(void* pFile, BYTE* pData, int iLen, BYTE bTag);
  void ASCII85Encode(ByteBuffer& rOut, BYTE* pData, int iLen, bool fFinal);
  void ASCII85EncodeBlock(ByteBuffer& rOut, BYTE* pData, int iLen);
  void WriteToTempFile(void* pFile, CXString csText);
  void DecodeBlock();
  void DecodeBlock(int n);
  bool ASCII85Decode(BYTE* pData, int iLen, ByteBuffer& rOut);
  bool ASCII85Decode(CXString csText, ByteBuffer& rOut);

  // Index of the first byte of the match (overlapping candidates included),
  // else -1. Backward: start is the index of the last byte of the first
  // candidate. The wildcard form lets a 0 byte of the pattern match any byte.
  static int FindSubBuffer(const BYTE* pData, int iLen, const BYTE* pPattern, int iPatLen, int iStart, bool fBackward);
  static int FindSubBuffer(const ByteBuffer& krData, const ByteBuffer& krPattern, int iStart, bool fBackward);
  static int FindSubBufferWithWildCard(const BYTE* pData, int iLen, const BYTE* pPattern, int iPatLen, int iStart,
                                       bool fBackward);
  static int FindSubBufferWithWildCard(const ByteBuffer& krData, const ByteBuffer& krPattern, int iStart,
                                       bool fBackward);

  // LZW; -1 when the encoder gives up (no gain) or fails, or, for the
  // buffer form, when the stream is larger than the capacity.
  int PostscriptLZW(BYTE* pData, ULONG ulLen, ByteBuffer& rOut);
  int PostscriptLZW(BYTE* pOut, BYTE* pData, ULONG ulLen, ULONG ulCapacity);

  // Hexadecimal text: the number of input characters consumed, 0 (and an
  // empty out) when a digit is missing.
  static UINT ReadHexString(const BYTE* pData, UINT uCount, UINT uMaxBytes, ByteBuffer& rOut);
  static bool ConvertSingleHexCharToValue(char c, BYTE& rbValue);

  // PostScript run-length decoding; true when out is not empty.
  static bool RunLengthDecode(ByteBuffer& rIn, ByteBuffer& rOut, ULONG* pulConsumed);
  static bool RunLengthDecode(const BYTE* pIn, UINT uLen, ByteBuffer& rOut, ULONG* pulConsumed);
  static bool RunLengthDecode(const BYTE* pIn, UINT uLen, UINT uMaxOut, ByteBuffer& rOut, ULONG* pulConsumed);

  // Method-3 commands applied to row (which holds the seed); true when the
  // input was used up.
  static bool DecodeDeltaRow(const BYTE* pIn, int iInLen, BYTE* pRow, int iRowLen);
  static bool DecodeDeltaRow(ByteBuffer& rIn, ByteBuffer& rRow, int iRowLen);
  // The PCL XL delta-row image form; the seed row carries over between calls
  // until InitializeDecodeDeltaRowXL.
  void InitializeDecodeDeltaRowXL();
  bool DecodeDeltaRowXL(const BYTE* pIn, int iInLen, BYTE* pRows, int iRowsLen, int iRowLen);
  bool DecodeDeltaRowXL(ByteBuffer& rIn, ByteBuffer& rRows, int iRowLen);

  LOGPALETTE* m_pPalette;  // not owned
  int m_iColorFlag;
  int m_iTrueGray;
  CJPEG m_oTempFile;
  int m_iJpegQuality;
  int m_iJpegSmoothing;
  int m_iJpegOptimization;
  int m_iJpegDCTMethod;
  struct jpeg_compress_struct m_oCompressor;
  CJpegErrorManager m_oJpegError;
  bool m_fCompressorLive;  // from row 1 to the last row of one image
  DWORD m_dwAscii85Accumulator;
  BYTE m_abAscii85Block[4];
  ByteBuffer m_oDeltaRowSeed;

 private:
  void init();
  void CopySettings(const CWmUtil& other);
  int WriteGrey(BYTE r, BYTE g, BYTE b, BYTE bPlain, BYTE* pDst) const;
  bool StartJpegImage(int iWidth, int iHeight);
  bool WriteJpegRow(BYTE* pRowData);
  bool FinishJpegImage();
  void EndJpegImage();
};
