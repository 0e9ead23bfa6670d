/*
 * Draws a watermark through a side job into a private temp file and wraps the bytes as a
 * page-description-language macro. Gen5xGenerateWmPDL copies the devmode, opens a device context,
 * lets xWmDraw fill the file and passes its name to BuildWatermarkMacro. That reads and deletes
 * the file, then adds the PostScript, PCL or PCL XL code that defines and calls the macro.
 * WmMacroMakeRecord packs the parts into one calloc block, which Gen5xGenerateWmPDLCleanup must
 * free. The file has to be closed by xWmDraw before it is read back.
 */
#include "PdlWatermarkMacro.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CWaterMark.h"
#include "CodePages.h"
#include "DebugMessageCategories.h"
#include "Devmode.h"
#include "ExceptionClasses.h"
#include "Gdi.h"
#include "OperatingSystem.h"
#include "PCLXLEmitter.h"
#include "PlatformFiles.h"
#include "OrdanDebugMsg.h"
#include "PlatformHandles.h"
#include "PlatformTime.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "Spooler.h"
#include "UTF8Ini.h"
#include "WatermarkIniApi.h"

namespace {

// One string for the whole process, built at first use. While it is empty, Gen5xGenerateWmPDL asks
// the system for a fresh name.
std::u16string& MacroFileNameForTesting() {
  static std::u16string s_str;
  return s_str;
}
// An empty function means no observer; the caller tests for that before calling it.
std::function<void(LPCWSTR)>& MacroFileMadeForTesting() {
  static std::function<void(LPCWSTR)> s_fn;
  return s_fn;
}

using MacroBytes = std::string;

// A macro file's name is "XWM{GUID}.tmp" in the user's Temp folder; its
// writer draws it and deletes it within moments. One last written longer
// ago than this was left by a writer that was killed.
constexpr ULONGLONG kullMacroFileLeftAfter = 10ull * 60 * 10000000;  // 10 minutes, in FILETIME units

// Whether a name is a macro file's: "XWM", a GUID in braces, ".tmp".
bool IsMacroFileName(const std::u16string& krstrName) {
  // The length of 45 is tested first, which keeps the fixed indexes 3 and 40 and the loop below
  // inside the string.
  if (krstrName.size() != 3 + 38 + 4 || krstrName.compare(0, 3, u"XWM") != 0 ||
      krstrName.compare(krstrName.size() - 4, 4, u".tmp") != 0 || krstrName[3] != u'{' || krstrName[40] != u'}')
    return false;
  for (size_t i = 4; i < 40; ++i) {
    const char16_t ch = krstrName[i];
    // The digits begin at index 4, so groups of 8, 4, 4, 4 and 12 put the dashes at 12, 17, 22 and
    // 27.
    const bool kfDash = i == 12 || i == 17 || i == 22 || i == 27;
    if (kfDash ? ch != u'-' : !((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F') || (ch >= u'a' && ch <= u'f')))
      return false;
  }
  return true;
}

// Removes the macro files of the user's Temp folder that killed writers
// left: only regular files of the macro's own naming, not written for
// longer than any drawing takes.
void RemoveLeftMacroFiles(const CXString& krcsFolder) {
  // The mask and the file names are appended directly, so the folder must end with a separator.
  const std::u16string kstrFolder(krcsFolder.GetLpcwstr());
  FILETIME ftNow{};
  GetSystemTimeAsFileTime(&ftNow);
  const ULONGLONG kullNow = (ULONGLONG(ftNow.dwHighDateTime) << 32) | ftNow.dwLowDateTime;
  WIN32_FIND_DATAW oFound{};
  // The wildcard only narrows the search; IsMacroFileName decides, since another program's file
  // could also match XWM*.tmp.
  const HANDLE hFind = FindFirstFileW((kstrFolder + u"XWM*.tmp").c_str(), &oFound);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    const std::u16string kstrName(oFound.cFileName);
    const ULONGLONG kullWritten =
        (ULONGLONG(oFound.ftLastWriteTime.dwHighDateTime) << 32) | oFound.ftLastWriteTime.dwLowDateTime;
    // The age is added to the write time rather than subtracted from now, so the unsigned sum
    // stays right for a file stamped in the future: that file is kept.
    if (!IsMacroFileName(kstrName) ||
        (oFound.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        kullWritten + kullMacroFileLeftAfter > kullNow)
      continue;
    // A file that cannot be deleted is passed over and the search goes on.
    DeleteFileW((kstrFolder + kstrName).c_str());
  } while (FindNextFileW(hFind, &oFound));
  FindClose(hFind);
}

// The maker's line in the PCL XL stream header.
constexpr const char16_t* kszWmMacroCopyright = u"Copyright Ordan Imaging Systems";

// Each format's %d is the macro number.
constexpr const char* kpszLanFaxHead = "\n%%%%Ordan Text Watermark (Gen5)\n/DoZevOzeWatermark_%d 30 dict\nbegin {\n";
// The brace closes the procedure the head opened. The end operator pops the head's 30-entry
// dictionary before def runs, so the name is bound in the dictionary beneath it.
constexpr const char* kpszLanFaxTail = "} end def\n";
constexpr const char* kpszLanFaxCall = "DoZevOzeWatermark_%d\n";
// The macro number appears twice here, once in the call inside OdqNupWmLHProc and once in the
// definition. Each %%%% comes out as %%, the start of a PostScript comment.
constexpr const char* kpszNupHead =
    "\n%%%%Ordan Nup Watermark (Gen5)/OdqNupWmLHProc {gsave 1 0 0 setrgbcolor 2 setlinewidth clippath stroke "
    "DoWatermark_%d(OdqWmLHProc invoked) print flush grestore } bind def /nupshowpage where { begin "
    "/realshowpage_xorig /realshowpage load def /realshowpage {(real showpage called) print flush OdqNupWmLHProc "
    "realshowpage_xorig } bind def /LH {(LH redefinition) print flush OdqNupWmLHProc showpage } bind def "
    "/nupshowpage_xorig /nupshowpage load def /nupshowpage { (nupshowpage invoked) print flush OdqNupWmLHProc "
    "nupshowpage_xorig} bind def end }if \n%%%%Ordan Text Watermark (Gen5)\ncurrentglobal true setglobal "
    "globaldict\n/XWMStateFlag where {pop globaldict/XWMStateFlag undef}if\nglobaldict/XWMNupFlag /nupv where "
    "{pop true}{false}ifelse put XWMNupFlag{globaldict/XWMStateFlag true put}if\n/DoWatermark_%d 30 dict begin {\n";
// The head leaves the old allocation mode, globaldict and the name on the operand stack. After
// end, put stores the procedure under that name in globaldict, and setglobal takes the old mode
// back.
constexpr const char* kpszNupTail = "} end put setglobal\n";
constexpr const char* kpszNupCall = "DoWatermark_%d\n";

// A format expanded with the macro number as often as it asks for it, in a
// buffer of 1024 bytes.
MacroBytes WmMacroExpand(const char* pszFormat, int iMacro) {
  // The number is passed twice because kpszNupHead asks for it twice; a format with one %d ignores
  // the second. snprintf returns the full length even when the text is cut, hence the clamp to
  // 1023 bytes.
  char szBuffer[1024];
  const int iLength = std::snprintf(szBuffer, sizeof szBuffer, pszFormat, iMacro, iMacro);
  if (iLength < 0) return MacroBytes();
  return MacroBytes(szBuffer, static_cast<size_t>(iLength) < sizeof szBuffer ? static_cast<size_t>(iLength)
                                                                             : sizeof szBuffer - 1);
}

// The first conversion only measures. With an explicit length no terminating zero is written, so
// the result can be joined to other parts; an empty text gives an empty string.
MacroBytes WmMacroAnsi(const CXString& krcs) {
  const int iBytes = WideCharToMultiByte(CP_ACP, 0, krcs.GetLpcwstr(), krcs.GetLength(), nullptr, 0, nullptr, nullptr);
  if (iBytes <= 0) return MacroBytes();
  MacroBytes strOut(static_cast<size_t>(iBytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, krcs.GetLpcwstr(), krcs.GetLength(), strOut.data(), iBytes, nullptr, nullptr);
  return strOut;
}

MacroBytes WmMacroBytesOf(const ByteBuffer& krbb) {
  return krbb.getDword() ? MacroBytes(reinterpret_cast<const char*>(krbb.getLpbyte()), krbb.getDword()) : MacroBytes();
}

// Writes the low byte first whatever the host's byte order: 300 becomes 2C 01 00 00.
void WmMacroAppendDword(MacroBytes& rstr, DWORD dw) {
  for (int i = 0; i < 4; ++i) rstr += static_cast<char>((dw >> (8 * i)) & 0xFF);
}

// Succeeds only when the whole file was read; an empty file or one of 4 GiB and more fails. After
// a failed or short read rstrData may hold zeros, so the result must be tested before the data is
// used.
bool WmMacroReadFile(LPCWSTR pszPath, MacroBytes& rstrData) {
  HANDLE hFile = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return false;
  DWORD dwHigh = 0;
  const DWORD dwSize = GetFileSize(hFile, &dwHigh);
  bool fRead = dwSize != INVALID_FILE_SIZE && dwHigh == 0 && dwSize > 0;
  if (fRead) {
    rstrData.assign(dwSize, '\0');
    DWORD dwDone = 0;
    fRead = ReadFile(hFile, rstrData.data(), dwSize, &dwDone, nullptr) && dwDone == dwSize;
  }
  CloseHandle(hFile);
  return fRead;
}

// The record of the three parts, back to back after the header.
PDLMACRO* WmMacroMakeRecord(const MacroBytes& krPage, const MacroBytes& krEnd, const MacroBytes& krSetup, DWORD dwFlags,
                     bool fEndOffsetAlways) {
  // Summed in size_t and held to 32 bits, so that each offset and size below fits its DWORD.
  const size_t uTotal = sizeof(PDLMACRO) + krPage.size() + krEnd.size() + krSetup.size();
  if (uTotal > 0xFFFFFFFFu) return nullptr;
  // The block must come from the C heap, because Gen5xGenerateWmPDLCleanup releases it with free.
  BYTE* pb = static_cast<BYTE*>(std::calloc(1, uTotal));
  if (pb == nullptr) return nullptr;
  PDLMACRO* pMacro = reinterpret_cast<PDLMACRO*>(pb);
  pMacro->dwSize = static_cast<DWORD>(uTotal);
  pMacro->dwFlags = dwFlags;
  pMacro->dwPageOffset = sizeof(PDLMACRO);
  pMacro->dwPageSize = static_cast<DWORD>(krPage.size());
  const DWORD dwEndOffset = pMacro->dwPageOffset + pMacro->dwPageSize;
  // With a page part of 15 bytes, no end part and a set-up part of 17, the page starts at 32, the
  // end offset is 0, the set-up starts at 47 and dwSize is 64. With fEndOffsetAlways the end
  // offset would be 47 too, with size 0.
  pMacro->dwEndOffset = (krEnd.empty() && !fEndOffsetAlways) ? 0 : dwEndOffset;
  pMacro->dwEndSize = static_cast<DWORD>(krEnd.size());
  pMacro->dwSetupOffset = krSetup.empty() ? 0 : dwEndOffset + pMacro->dwEndSize;
  pMacro->dwSetupSize = static_cast<DWORD>(krSetup.size());
  std::memcpy(pb + sizeof(PDLMACRO), krPage.data(), krPage.size());
  std::memcpy(pb + dwEndOffset, krEnd.data(), krEnd.size());
  std::memcpy(pb + dwEndOffset + krEnd.size(), krSetup.data(), krSetup.size());
  return pMacro;
}

}  // namespace

// The returned record belongs to the caller. Null comes back for bad arguments, for a printer,
// device context or file that cannot be opened, and when BuildWatermarkMacro gets no usable data.
PDLMACRO* Gen5xGenerateWmPDL(HDC /*hdc*/, DEVMODEW* pDevmode, LPCWSTR pszPrinterName, LPCWSTR pszIniPath, int iId,
                             int iScalePercent, DWORD dwFlags, int iPdlFlags, SIZE sizeHalftone,
                             ByteBuffer& rbbHalftoneMatrix, ByteBuffer& rbbToneTable, ProductData& rProduct,
                             int iScreenCompatible) {
  if (iId < 1 || pDevmode == nullptr || pszPrinterName == nullptr || pszIniPath == nullptr) return nullptr;
  // The copy is read and written as a full DEVMODEW, so a shorter one is refused. The driver's
  // private bytes follow at dmSize and are copied along.
  if (pDevmode->dmSize < sizeof(DEVMODEW)) return nullptr;
  // The job's own devmode stays as the caller gave it.
  std::vector<BYTE> vDevmode(static_cast<size_t>(pDevmode->dmSize) + pDevmode->dmDriverExtra);
  std::memcpy(vDevmode.data(), pDevmode, vDevmode.size());
  DEVMODEW* pCopy = reinterpret_cast<DEVMODEW*>(vDevmode.data());
  // Taken from the caller's devmode, before the copy is changed.
  const SIZE sizePaper = GetWatermarkPaperSize(pszPrinterName, pDevmode);
  // BuildWatermarkMacro treats this same bit as LAN fax: such a mark is drawn upright and at full
  // scale, whatever the job asks for.
  if (dwFlags & 0x4000) {
    pCopy->dmOrientation = 1;
    pCopy->dmScale = 100;
    pCopy->dmFields |= DM_ORIENTATION | DM_SCALE;
  }
  // The size is written back with its field bits, so that the device context and xWmDraw work with
  // the same paper, also when it came from the driver's list or the locale.
  pCopy->dmPaperWidth = static_cast<SHORT>(sizePaper.cx);
  pCopy->dmPaperLength = static_cast<SHORT>(sizePaper.cy);
  pCopy->dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;

  Printer oPrinter;
  HANDLE hPrinter = oPrinter.TryToCreateHandle(pszPrinterName, nullptr);
  if (!Printer::IsValidHandle(hPrinter)) return nullptr;
  HDC hdcJob = nullptr;
  try {
    PrintDriver oDriver;
    const CXString csDriver = oDriver.GetDriverName(hPrinter);
    hdcJob = CreateDCW(csDriver, pszPrinterName, nullptr, pCopy);
  } catch (const ExceptionPrintDriverFailure& krError) {
    X_DEBUG_MSG(DebugMessageCategories::renutildll, u"GeneratePdlWm - Unable to create a DC by device name because %s",
                krError.GetExceptionMesage());
  }
  // Reached with null both when the driver's name could not be found and when CreateDCW refused
  // it; the second try names only the printer.
  if (hdcJob == nullptr) hdcJob = CreateDCW(nullptr, pszPrinterName, nullptr, pCopy);
  if (hdcJob == nullptr) return nullptr;

  // The driver plug-ins skip their own watermark for this side job.
  const ByteBuffer bbOne = ByteBuffer::createFromLongValue(1);
  // The item is a DWORD 11, a DWORD with the byte count of the value, then the value itself. A
  // refused escape does not stop the drawing.
  MacroBytes strItem;
  WmMacroAppendDword(strItem, 11);
  WmMacroAppendDword(strItem, bbOne.getDword());
  strItem += WmMacroBytesOf(bbOne);
  ExtEscape(hdcJob, static_cast<int>(0xF43574AAu), static_cast<int>(strItem.size()), strItem.data(), 0, nullptr);
  if (!(iPdlFlags & kiWmPdlPostScript)) {
    // The arguments run page, end, set-up, so the closing text is the page part and the opening
    // text the set-up part.
    PDLMACRO* pMarker = WmMacroMakeRecord("EnDOdQWaTeRmArK", MacroBytes(), "BeGiNOdQWaTeRmArK", 32, false);
    if (pMarker != nullptr) {
      ExtEscape(hdcJob, static_cast<int>(0xF4357504u), static_cast<int>(pMarker->dwSize),
                reinterpret_cast<LPCSTR>(pMarker), 0, nullptr);
      Gen5xGenerateWmPDLCleanup(pMarker);
    }
  }

  // A name of our own, made new: never a file or link that is already there.
  OperatingSystem oOs;
  // Done before this call's own file exists.
  RemoveLeftMacroFiles(oOs.GetTempPathW());
  const CXString csTemp = MacroFileNameForTesting().empty() ? oOs.GetTempFileNameW(u"XWM", 0)
                                                            : CXString(MacroFileNameForTesting().c_str());
  // An empty name skips the creation and takes the same way out as a failed one.
  HANDLE hFile = csTemp.IsEmpty() ? INVALID_HANDLE_VALUE
                                  : OperatingSystem::CreateNewPrivateFile(
                                        csTemp, GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
  if (hFile == INVALID_HANDLE_VALUE) {
    X_DEBUG_MSG(DebugMessageCategories::renutildll, u"INVALID FILE HANDLE ");
    // The scope object below does not exist yet, so only the device context is released here. The
    // name is not deleted, since a file found under it would not be this call's own.
    DeleteDC(hdcJob);
    return nullptr;
  }
  // The file goes on every way out, also when memory runs out while it is
  // drawn (an exception through here): it would stay in the user's Temp
  // folder until a later watermark found it old.
  struct MacroFileScope {
    // Refers to csTemp, which is declared earlier and therefore outlives this object.
    const CXString& krcsFile;
    // On the normal path BuildWatermarkMacro has already deleted the file, and this second delete
    // finds nothing.
    ~MacroFileScope() { DeleteFileW(krcsFile.GetLpcwstr()); }
  } oMacroFile{csTemp};
  // The observer runs while the file is still empty and open.
  if (MacroFileMadeForTesting()) MacroFileMadeForTesting()(csTemp);
  FILETIME ftNow{};
  GetSystemTimeAsFileTime(&ftNow);
  // xWmDraw closes the file on every path, drawn or not.
  xWmDraw(hPrinter, hdcJob, iId, dwFlags, ftNow, pCopy, iScalePercent, const_cast<LPWSTR>(pszIniPath), hFile,
          iPdlFlags, sizeHalftone, rbbHalftoneMatrix, rbbToneTable, iScreenCompatible);
  // The result of xWmDraw is not looked at: if nothing was written, the file is empty,
  // WmMacroReadFile fails and the caller gets null.
  DeleteDC(hdcJob);
  PDLMACRO* pMacro = BuildWatermarkMacro(csTemp, pszIniPath, iPdlFlags, iId, dwFlags, rProduct);
  if (pMacro != nullptr) pMacro->dwFlags = dwFlags;
  return pMacro;
}

// The null return lets a caller release and reset its pointer in one assignment.
PDLMACRO* Gen5xGenerateWmPDLCleanup(PDLMACRO* pMacro) {
  std::free(pMacro);
  return nullptr;
}

// The pdl flags are tested in the order PostScript, PCL, PCL XL, and the first match decides.
// iPdlFlags and dwFlags are separate sets: 0x80 selects PCL in the first and is half of the
// booklet test in the second.
PDLMACRO* BuildWatermarkMacro(LPCWSTR pszTempFile, LPCWSTR pszIniPath, int iPdlFlags, int iId,
                              DWORD dwFlags, ProductData& rProduct) {
  if (pszTempFile == nullptr) return nullptr;
  MacroBytes strFile;
  const bool fRead = WmMacroReadFile(pszTempFile, strFile);
  // Deleted before the result is tested, so the later returns need no clean-up of their own.
  DeleteFileW(pszTempFile);
  if (!fRead) return nullptr;
  // The macro id and the watermark's kind: one read of the file.
  const UTF8Ini::ReadBatch kBatch;
  const int iMacro = xWmGetMacroId(pszIniPath);

  if (iPdlFlags & kiWmPdlPostScript) {
    // Kind 1 is a text watermark, which becomes a named procedure; others take the bitmap form
    // below.
    if (pszIniPath != nullptr && iId >= 1 && GetWatermarkKind(iId, pszIniPath) == 1) {
      // The same test as in WmTurnBooklet: flags 0x180 pass, 0x181 do not.
      const bool fBookletRaw = (dwFlags & 0x80) && (dwFlags & 0x100) && !(dwFlags & 0x1);
      const bool fLanFax = (dwFlags & 0x4000) != 0;
      const MacroBytes strHead = WmMacroExpand(fLanFax ? kpszLanFaxHead : kpszNupHead, iMacro);
      const MacroBytes strTail = fLanFax ? kpszLanFaxTail : kpszNupTail;
      const MacroBytes strCall = WmMacroExpand(fLanFax ? kpszLanFaxCall : kpszNupCall, iMacro);
      // The definition travels in the page part directly before its call, and the set-up part
      // stays empty.
      if (fBookletRaw) return WmMacroMakeRecord(strHead + strFile + strTail + strCall, MacroBytes(), MacroBytes(), dwFlags, false);
      // The set-up part defines the procedure once and the page part only calls it: for macro 7
      // the page part is the line DoWatermark_7. Both must be expanded with the same number.
      return WmMacroMakeRecord(strCall, MacroBytes(), strHead + strFile + strTail, dwFlags, false);
    }
    // The drawing itself is the page part and is repeated on each page; the set-up part is only a
    // comment line, and the macro number is not used.
    return WmMacroMakeRecord("\n%%ODQ Bitmap Watermark (Gen5)\n" + strFile, MacroBytes(),
                      "\n%%ODQ Bitmap Watermark Initialization (Gen5)\n", dwFlags, false);
  }
  if (iPdlFlags & kiWmPdlPclHpgl) {
    // Each part selects the macro id first, because the commands after it act on the current id.
    // The page part then calls the macro (3X), the end part deletes it (8X), and the set-up part
    // records cursor move and drawing between 0X and 1X.
    const MacroBytes strSelect = WmMacroExpand("\33&f%dY", iMacro);
    return WmMacroMakeRecord(strSelect + "\33&f3X", strSelect + "\33&f8X", strSelect + "\33&f0X\33*p0x0Y" + strFile + "\33&f1X",
                      dwFlags, false);
  }
  if (iPdlFlags & kiWmPdlPclXlStream) {
    // The set-up part defines the stream under this name and the page part runs it by the same
    // name, so both must use this one string.
    const CXString csStream = CXString::FormatString(u"OdQUserStream %d", iMacro);
    PCLXLEmitter oEmitter;
    CXString csLow, csHigh;
    rProduct.GetInfo(ProductData::PD_PCL6_LANG_LEVEL_HIGH, csHigh);
    rProduct.GetInfo(ProductData::PD_PCL6_LANG_LEVEL_LOW, csLow);
    // The leading parenthesis declares low-byte-first data, which agrees with the order
    // WmMacroAppendDword writes.
    const MacroBytes strHeader =
        WmMacroAnsi(CXString::FormatString(u") HP-PCL XL;%s;%s;Comment %s\n", csHigh, csLow, CXString(kszWmMacroCopyright)));
    const DWORD dwLength = static_cast<DWORD>(strFile.size() + strHeader.size());
    ByteBuffer bbBegin;
    oEmitter.xl_beginstream(csStream, bbBegin);
    MacroBytes strSetup = WmMacroBytesOf(bbBegin);
    // A 32-bit value tagged C2, the StreamDataLength attribute (F8 8C) and the ReadStream operator
    // (5C).
    strSetup += '\xC2';
    WmMacroAppendDword(strSetup, dwLength);
    strSetup += "\xF8\x8C\x5C";
    // Embedded data carries its own length, in one byte after FB or in four after FA: 200 gives FB
    // C8, 300 gives FA 2C 01 00 00.
    if (dwLength <= 255) {
      strSetup += '\xFB';
      strSetup += static_cast<char>(dwLength);
    } else {
      strSetup += '\xFA';
      WmMacroAppendDword(strSetup, dwLength);
    }
    // Exactly dwLength bytes must come before the closing EndStream (5D); with another count the
    // printer would read data as operators or the reverse.
    strSetup += strHeader + strFile + '\x5D';

    ByteBuffer bbPage;
    bbPage.appendByte(0x61);  // PushGS
    // PCL XL takes the value first, then its attribute, then the operator, so the order of these
    // calls matters.
    oEmitter.xl_data_sint16_xy(0, 0, bbPage);
    oEmitter.xl_attribute(0x2A, bbPage);  // PageOrigin
    bbPage.appendByte(0x75);              // SetPageOrigin
    // Set between PushGS and PopGS, so the page's own raster operation comes back afterwards.
    if (dwFlags & 0x2) {
      const BYTE abRop[] = {0xC0, 0xCC, 0xF8, 0x2C, 0x7B};  // ROP3 204, SetROP
      bbPage.appendLpbyte(abRop, sizeof abRop);
    }
    oEmitter.xl_execstream(csStream, bbPage);
    bbPage.appendByte(0x60);  // PopGS
    // Appended after PopGS, so that the pop does not undo it.
    oEmitter.xl_setcliptopage(bbPage);
    return WmMacroMakeRecord(WmMacroBytesOf(bbPage), MacroBytes(), strSetup, dwFlags, true);
  }
  return nullptr;
}

// Sizes are returned as found and not swapped for a landscape job.
SIZE GetWatermarkPaperSize(LPCWSTR pszPrinterName, const DEVMODEW* pDevmode) {
  if (pDevmode != nullptr && (pDevmode->dmFields & DM_PAPERWIDTH) && (pDevmode->dmFields & DM_PAPERLENGTH))
    return SIZE{pDevmode->dmPaperWidth, pDevmode->dmPaperLength};
  if (pDevmode != nullptr && pszPrinterName != nullptr) {
    constexpr WORD kwPaperList = 0xFFF5;
    constexpr size_t kuRecord = 152;
    // With no output buffer the driver only reports how many records it has.
    const int cRecords = DeviceCapabilitiesW(pszPrinterName, nullptr, kwPaperList, nullptr, pDevmode);
    // Turns away errors and absurd counts; the largest accepted list takes just under 10 MB.
    if (cRecords > 0 && cRecords < 0x10000) {
      std::vector<BYTE> vList(static_cast<size_t>(cRecords) * kuRecord + kuRecord, 0);
      const int cGot = DeviceCapabilitiesW(pszPrinterName, nullptr, kwPaperList, reinterpret_cast<LPWSTR>(vList.data()),
                                           pDevmode);
      // The driver may answer differently the second time. A larger count than the buffer was
      // sized for is treated as no list at all, which leads to the locale's default.
      const int cUse = cGot > 0 && cGot <= cRecords ? cGot : 0;
      auto Entry = [&](int i) { return vList.data() + static_cast<size_t>(i) * kuRecord; };
      auto SizeOf = [&](const BYTE* pb) {
        LONG lWidth = 0, lLength = 0;
        // A record keeps its id at byte 0, width at 4, length at 8 and name from 24 to its end.
        // The fields are copied out because the list is a plain byte array.
        std::memcpy(&lWidth, pb + 4, 4);
        std::memcpy(&lLength, pb + 8, 4);
        return SIZE{lWidth, lLength};
      };
      // The whole list is searched by paper id first; the form name counts only when no id
      // matches.
      for (int i = 0; i < cUse; ++i) {
        SHORT sId = 0;
        std::memcpy(&sId, Entry(i), 2);
        if (sId == pDevmode->dmPaperSize) return SizeOf(Entry(i));
      }
      for (int i = 0; i < cUse; ++i) {
        // Room for 64 characters and a zero, so a name that fills its field is still terminated;
        // szForm has a spare character for the same reason.
        WCHAR szName[(kuRecord - 24) / 2 + 1] = {};
        std::memcpy(szName, Entry(i) + 24, kuRecord - 24);
        WCHAR szForm[CCHFORMNAME + 1] = {};
        std::memcpy(szForm, pDevmode->dmFormName, sizeof pDevmode->dmFormName);
        // An empty form name is skipped, as it would match an entry without a name.
        if (szForm[0] != 0 && CXString::CompareWideStrings(szName, szForm) == 0) return SizeOf(Entry(i));
      }
    }
  }
  OperatingSystem oOs;
  // Letter is 215.9 x 279.4 mm and A4 210 x 297 mm, here in tenths.
  return oOs.UseEnglishPaperSizes() ? SIZE{2159, 2794} : SIZE{2100, 2970};
}

namespace drawkittest {

// Both settings stay in force for later macros until the next call; an empty name and an empty
// function restore normal working.
void SetWatermarkMacroFileForTesting(std::u16string strName, std::function<void(LPCWSTR)> fnMade) {
  MacroFileNameForTesting() = std::move(strName);
  MacroFileMadeForTesting() = std::move(fnMade);
}

}  // namespace drawkittest
