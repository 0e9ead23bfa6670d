#pragma once
// The JPEG filter of a PostScript PDEV: while enabled, the core driver's
// output is kept in a private buffer file; the image hooks bracket each image
// with marker lines; at page boundaries the buffer is sent on with every
// bracketed image the core driver wrote through its image procset replaced by
// a DCT-encoded image wherever that is smaller. One rendering thread at a
// time.
#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "PrintOemPS.h"

class CWmUtil;
class HorspoolMatch;
class RegistryKey;
class RenPs;
class XDevmode;
class XOemPdevPs;

class PSJpeg {
 public:
  static constexpr int kiMarkerLength = 78;
  static const char kszStartMarker[];
  static const char kszEndMarker[];

  PSJpeg();
  ~PSJpeg();
  PSJpeg(const PSJpeg&) = delete;
  PSJpeg& operator=(const PSJpeg&) = delete;

  // Once per PDEV: decides whether the job's images are filtered and how the
  // core driver codes its output.
  void ProcessEnablePDEV(HANDLE hPrinter, XDevmode& rXDevmode, RenPs* pPlugin, XOemPdevPs* pPdev,
                         bool fAcrobatApplication);
  // The plug-in object and the job's decisions, as ProcessEnablePDEV takes
  // them (printer settings read apart).
  void SetUp(RenPs* pPlugin, bool fEnabled, bool fBinaryProtocol, LONG lImageCompression);

  // S_OK / E_FAIL when the filter took the bytes (kept or failed to keep);
  // E_NOTIMPL when they go their normal way.
  HRESULT WriteToBufferFile(const void* pBytes, DWORD cbBytes, DWORD* pcbWritten);
  void PrepareForDocument();
  void ProcessGraphicsCall(PDEVOBJ pdevobj, const SURFOBJ* psoSrc, bool fBefore);
  void AddRef() { ++m_iProcessingGraphicsCallRef; }
  void DecRef();
  void ResetGraphicsCallRef() { m_iProcessingGraphicsCallRef = 0; }
  void ProcessAndSendBufferedPageData(PDEVOBJ pdevobj, bool fFlushData);
  HRESULT WriteDataToPrinter(PDEVOBJ pdevobj, const BYTE* pBytes, DWORD cbBytes);
  // The end of the document: the buffer file closed and deleted, the filter
  // off for later documents of the PDEV.
  void EndDocument();
  // ResetPDEV: the old PDEV's filter settings, matchers, encoder and
  // document state (its buffer file too) move here.
  void TakeDocumentStateFrom(PSJpeg& rOld);

  bool IsEnabled() const { return m_fEnabled; }
  bool IsBuffering() const { return m_fBuffering; }
  bool IsBinaryProtocol() const { return m_fBinaryProtocol; }
  void SetBuffering(bool fBuffering) { m_fBuffering = fBuffering; }
  bool HasBufferFile() const { return m_hBufferFile != INVALID_HANDLE_VALUE; }
  const CXString& GetBufferFileName() const { return m_csBufferFileName; }
  bool IsImageDictionaryFound() const { return m_fImageDictionaryFound; }
  int GetProcessingGraphicsCallRef() const { return m_iProcessingGraphicsCallRef; }

  // The procset the replaced images need, as sent before the first one.
  static ByteBuffer JpegProcSetText();
  // The token list of binary-coded image operands.
  static void ParseBinaryImageOperands(const BYTE* pBytes, size_t cbBytes, std::vector<CXString>& rvTokens);

 private:
  int ProcessPageLevelCommands(PDEVOBJ pdevobj, const BYTE* pData, int iSize, int& riLastOffset);
  void ProcessImageJPEG(PDEVOBJ pdevobj, const BYTE* pSection, int iSize);
  bool DecodeImageData(const std::vector<CXString>& krvTokens, const BYTE* pData, int iSize, ByteBuffer& rPixels,
                       ULONGLONG& rullSourceSize, int& riRest);
  void SendBeginJpegOperands(PDEVOBJ pdevobj, const std::vector<CXString>& krvTokens);
  void SendJpegProcSet(PDEVOBJ pdevobj);
  void Send(PDEVOBJ pdevobj, const BYTE* pBytes, size_t cbBytes);
  void Send(PDEVOBJ pdevobj, const char* pszText);
  HRESULT WriteMarker(PDEVOBJ pdevobj, const char* pszMarker);
  bool ReadBuffer(ByteBuffer& rData);
  void EmptyBufferFile();
  int GetJpegQuality() const;
  int GetJpegSmoothing() const;
  bool GetJpegOptimization() const;
  int GetJpegDCTMethod() const;

  CXString m_csBufferFileName;
  CXString m_csPrinterName;
  HANDLE m_hBufferFile;
  bool m_fBuffering;
  int m_iProcessingGraphicsCallRef;
  RenPs* m_pPlugin;
  bool m_fEnabled;
  bool m_fImagesOnPage;
  DWORD m_dwImagesOnPage;
  std::unique_ptr<CWmUtil> m_apoEncoder;
  bool m_fImageDictionaryFound;
  bool m_fBinaryProtocol;
  int m_iImageWidth;
  int m_iImageHeight;
  int m_iImageComponents;
  int m_iOffsetOfFirstImageOnPage;
  enum Pattern { kStart, kEnd, kDoNImage, kCrLf, kCloseCall, kAscii85Start, kDibResource, kBeginJpeg, kEndJpeg,
                 kPatternCount };
  std::unique_ptr<HorspoolMatch> m_apoPatterns[kPatternCount];
  LONG m_lImageCompression;
  std::unique_ptr<RegistryKey> m_apoSettingsKey;
  bool m_fSettingsKeyOpen;
};
