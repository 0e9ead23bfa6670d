#pragma once
// A text watermark: a string (or the job's time stamp) in a font, size, angle
// and colour. It is kept in the watermark INI file (kind 1, the "Text" key
// marks its section) and drawn either on a printer context, where the text's
// outline path becomes PostScript, HP-GL/2 or PCL XL code in the output file,
// or on a screen context, where GDI paints the path.
//
// A text object built on the section of a bitmap watermark does not load it.
// The object owns the output file it was given for drawing and closes it
// when destroyed.
#include <memory>

#include "CWaterMark.h"
#include "GdiTypes.h"

class ByteBuffer;
class OperatingSystem;

// Drawing flags of a request (the watermark API's flags word).
inline constexpr DWORD kdwWmFlagBlended = 0x2;
inline constexpr DWORD kdwWmFlagPostScript = 0x4;  // with 0x1 clear
inline constexpr DWORD kdwWmFlagRaster = 0x8;
inline constexpr DWORD kdwWmFlagLanFax = 0x4000;
inline constexpr DWORD kdwWmFlagBoxed = 0x10000000;
inline constexpr DWORD kdwWmFlagPatterned = 0x20000000;
inline constexpr DWORD kdwWmFlagNegative = 0x40000000;
// Page-description flags: PCL XL (else PCL with HP-GL/2).
inline constexpr int kiWmPdlPclXl = 0x40;

// The text that stands for a moment in one of the eight formats (0 and any
// value above 7: date and time). The moment is UTC, shown in local time.
DRAWKIT_API CXString FormatWatermarkTimeStamp(BYTE byFormat, const FILETIME& krftTime);

class DRAWKIT_API CTxtWaterMark : public CWaterMark {
 public:
  // What every outline renderer is given besides the context's path.
  struct OutlineJob {
    CXString csDrawn;             // the string whose path was built
    short sDevmodeOrientation = 1;
    bool fColorOutput = false;    // the devmode's dmColor is 2
    int iResolution = 600;
    COLORREF crColor = 0;         // R | G << 8 | B << 16
    BYTE byMode = 0;              // PostScript: 0x80 pattern; 1 even-odd, 2 stroke, else fill
    bool fBlended = false;        // HP-GL/2 and PCL XL
    int iCenterX = 0;             // device units
    int iCenterY = 0;
    double dMarginX = 0;          // half the unprintable margins (PostScript)
    double dMarginY = 0;
    DWORD dwFlags = 0;            // the drawing flags
    int iDensity = 100;
    SIZE sizeHalftone{0, 0};
    const ByteBuffer* pbbHalftoneMatrix = nullptr;
    const ByteBuffer* pbbToneTable = nullptr;
  };

  // Loads the section of iId unless it is -1 or holds a bitmap watermark.
  // Colour is allowed only when requested and the printer's driver is a
  // colour driver.
  CTxtWaterMark(int iId, const CXString& krcsIniPath, HANDLE hPrinter, bool fColorRequested);
  ~CTxtWaterMark() override;
  CTxtWaterMark(const CTxtWaterMark&) = delete;
  CTxtWaterMark& operator=(const CTxtWaterMark&) = delete;

  bool Save() override;
  // 0 for a new definition, 2 (nothing loaded) for a bitmap section, else
  // what Restore answers.
  int Initialize(int iId) override;

  virtual void SetRed(BYTE byRed);
  virtual BYTE GetRed();
  virtual void SetGreen(BYTE byGreen);
  virtual BYTE GetGreen();
  virtual void SetBlue(BYTE byBlue);
  virtual BYTE GetBlue();
  virtual void SetText(const CXString& krcsText);
  virtual CXString GetText();
  virtual void SetLogFont(const LOGFONTW& krlf);
  // The escapement reduced modulo 3600 (sign kept), and kept so.
  virtual LOGFONTW GetLogFont();
  // Values other than 0 and 1 are stored and read as 0.
  virtual void SetDateTimeAutoUpdate(int iAuto);
  virtual int GetDateTimeAutoUpdate();
  virtual void SetTimeStampFormat(BYTE byFormat);
  virtual BYTE GetTimeStampFormat();

  // False for ids -1 and -2. A missing integer loads as 0, a missing text
  // as the INI marker, a missing face name empty.
  bool Restore();

  void SetTime(const FILETIME& krftTime) { m_ftTime = krftTime; }
  const FILETIME& GetTime() const { return m_ftTime; }
  bool IsColorAllowed() const { return m_fColorAllowed; }
  bool IsBoxed() const { return m_iBoxed != 0; }
  bool IsNegative() const { return m_iNegative != 0; }
  bool IsPatterned() const { return m_iPatterned != 0; }

  // Print drawing: the outline goes to hOutputFile as page-description code
  // (PostScript for flags with 0x4 and not 0x1, else PCL XL for pdl flags
  // 0x40, else HP-GL/2). 1 drawn, 0 without a context or font.
  int DrawTextWatermark(HANDLE hPrinter, HDC hdc, DWORD dwFlags, short sDevmodeColor, short sDevmodeOrientation,
                        int iPortrait, int iPaperWidth, int iPaperHeight, int iResolution, int iScalePercent,
                        HANDLE hOutputFile, int iPdlFlags, SIZE sizeHalftone, ByteBuffer& rbbHalftoneMatrix,
                        ByteBuffer& rbbToneTable);
  // Screen drawing (the preview), paper in 1/10 mm; 1 or 0.
  int Gen5UIDrawTextWatermark(HANDLE hPrinter, HDC hdc, DWORD dwFlags, short sDevmodeColor,
                              short sDevmodeOrientation, int iPaperWidth, int iPaperLength, int iResolution,
                              int iScalePercent, HANDLE hOutputFile);

  // The renderers read the context's current path. PostScript writes
  // nothing without a path and keeps to 7100 points; HP-GL/2 writes its
  // set-up and stops; PCL XL writes only its state settings.
  void WritePostScriptPath(HDC hdc, const OutlineJob& krJob);
  void WriteHpgl2Path(HDC hdc, const OutlineJob& krJob);
  void WritePclXlPath(HDC hdc, const OutlineJob& krJob);

  // The text in the ANSI code page, without its terminator, to the output file.
  void WriteString(const CXString& krcsText);
  // HP-GL/2 Polyline Encoded number (base 64, sign in the low bit).
  void WritePeNumber(int iValue);

  HANDLE GetOutputFile() const { return m_hOutputFile; }
  void SetOutputFile(HANDLE hFile);

 private:
  void DefaultTextFields();

  FILETIME m_ftTime;
  BYTE m_byTimeStampFormat;
  int m_iDateTimeAutoUpdate;
  BYTE m_byRed;
  BYTE m_byGreen;
  BYTE m_byBlue;
  bool m_fColorAllowed;
  CXString m_csText;
  LOGFONTW m_lf;
  int m_iOutline;
  int m_iBoxed;
  int m_iNegative;
  int m_iPatterned;
  int m_iLastX;
  int m_iLastY;
  int m_iPointsWritten;
  std::unique_ptr<OperatingSystem> m_poOperatingSystem;
  HANDLE m_hOutputFile;
};
