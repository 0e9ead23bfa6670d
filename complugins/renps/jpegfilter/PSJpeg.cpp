/*
 * Turns the images of a PostScript job into JPEG data while the job passes through. After the
 * settings are made, PrepareForDocument opens a temporary file; graphics calls put marker lines
 * around each image, and the job's bytes are appended to the file. Processing reads it back, finds
 * the marker pairs, decodes the pixels between them and sends a smaller JPEG or the section as it
 * stood. m_fBuffering steers the bytes: sending to the printer clears it, and the file takes
 * nothing while it is clear. EndDocument drops what is left, so a flushing call has to come first.
 */
#include "PSJpeg.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>

#include "AttributeBytesFeatureId.h"
#include "CWmUtil.h"
#include "DataModelIds.h"
#include "DebugOutput.h"
#include "HKeyRegistry.h"
#include "HorspoolMatch.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PrintCoreHelper.h"
#include "Printer.h"
#include "RegistryKey.h"
#include "RenPs.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

// Each marker is one PostScript comment line. After the percent sign the end marker is the start
// marker reversed, so a search for one does not hit the other. Both have to be kiMarkerLength
// bytes long, since that one constant serves for writing them and for stepping over them.
const char PSJpeg::kszStartMarker[] =
    "%abcdefghijklmnopqrstuvwxys@#$^&*()-_+=? ABC1DEF2GHI4JKL6MNO6PQR7STU8VWY9XZ0\r\n";
const char PSJpeg::kszEndMarker[] =
    "%0ZX9YWV8UTS7RQP6ONM6LKJ4IHG2FED1CBA ?=+_-)(*&^$#@syxwvutsrqponmlkjihgfedcba\r\n";

namespace {

constexpr ULONG kulBitmapFormat1Bpp = 1;
constexpr ULONG kulBitmapFormatPng = 10;
constexpr int kiBinaryOperandsLength = 74;
// DecodeImageData reads tokens up to index 11 and SendBeginJpegOperands up to 8 without a size
// check of their own, so a shorter list must be refused first.
constexpr int kiMinimumTokens = 15;

// The order has to follow the pattern indices such as kStart and kDoNImage, because
// PrepareForDocument builds the matcher for index i from entry i.
const char* const kapszPatterns[] = {
    PSJpeg::kszStartMarker,
    PSJpeg::kszEndMarker,
    "doNimage\r\n",
    "\r\n",
    " Z\r\n",
    "<~",
    "%%BeginResource: file Pscript_Win_Dib_L2 5.0 0\r\n",
    "/beginjpeg",
    "/endjpeg",
};

void ShowPsJpegException(const std::exception* kpoException, int iLine, const char16_t* pszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(pszMethod), nullptr, nullptr, CXString(), CXString());
}

// A whole decimal number of an operand token, or false.
bool PsJpegTokenNumber(const CXString& krcsToken, LONGLONG& rllValue) {
  const LPCWSTR psz = krcsToken.GetLpcwstr();
  if (psz == nullptr || *psz == 0) return false;
  size_t i = 0;
  bool fNegative = false;
  // One sign is accepted, but a digit has to follow it: "-" and "12.5" both fail. On failure
  // rllValue keeps its old value.
  if (psz[0] == u'-' || psz[0] == u'+') {
    fNegative = psz[0] == u'-';
    ++i;
  }
  if (psz[i] == 0) return false;
  LONGLONG llValue = 0;
  for (; psz[i] != 0; ++i) {
    if (psz[i] < u'0' || psz[i] > u'9') return false;
    llValue = llValue * 10 + (psz[i] - u'0');
    // Tested after each digit, so the 64-bit sum cannot overflow however long the token is.
    // 2147483647 passes and 2147483648 does not; -2147483648 fails too, because the test sees the
    // value without its sign.
    if (llValue > INT_MAX) return false;
  }
  rllValue = fNegative ? -llValue : llValue;
  return true;
}

LONG PsJpegLittleEndian32(const BYTE* p) {
  return static_cast<LONG>(static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
                           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24));
}

bool PsJpegIsBlank(BYTE b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == '\f' || b == 0; }

}  // namespace

PSJpeg::PSJpeg()
    : m_hBufferFile(INVALID_HANDLE_VALUE),
      m_fBuffering(false),
      m_iProcessingGraphicsCallRef(0),
      m_pPlugin(nullptr),
      m_fEnabled(false),
      m_fImagesOnPage(false),
      m_dwImagesOnPage(0),
      m_fImageDictionaryFound(false),
      m_fBinaryProtocol(false),
      m_iImageWidth(0),
      m_iImageHeight(0),
      m_iImageComponents(0),
      m_iOffsetOfFirstImageOnPage(0),
      m_lImageCompression(DataModelIds::VAL_UNSPECIFIED),
      m_fSettingsKeyOpen(false) {}

// A PDEV ended inside a document takes its buffer file, which holds the
// job's own output, with it.
PSJpeg::~PSJpeg() {
  if (m_hBufferFile != INVALID_HANDLE_VALUE) {
    CloseHandle(m_hBufferFile);
    DeleteFileW(m_csBufferFileName.GetLpcwstr());
  }
}

void PSJpeg::SetUp(RenPs* pPlugin, bool fEnabled, bool fBinaryProtocol, LONG lImageCompression) {
  m_pPlugin = pPlugin;
  m_fEnabled = fEnabled;
  m_fBinaryProtocol = fBinaryProtocol;
  m_lImageCompression = lImageCompression;
}

// Errors are reported here and not passed on. An exception before m_fEnabled is assigned leaves it
// as it was, which is off for a new object.
void PSJpeg::ProcessEnablePDEV(HANDLE hPrinter, XDevmode& rXDevmode, RenPs* pPlugin, XOemPdevPs* pPdev,
                               bool fAcrobatApplication) {
  try {
    m_pPlugin = pPlugin;
    Printer oPrinter(hPrinter);
    m_csPrinterName = oPrinter.GetPrinterName();
    // For such a printer no settings key is opened and the name is emptied; the JPEG getters test
    // both and fall back to their defaults.
    if (Printer::IsHiddenGuidPrinter(m_csPrinterName.GetLpcwstr())) {
      m_csPrinterName.Empty();
    } else {
      const CXString kcsKey =
          OrdanUtilities::formatString(u"%s\\JPEG Compression",
                                       OrdanUtilities::ConvertPrinterNameToRegistryKey(m_csPrinterName, hPrinter)
                                           .GetLpcwstr());
      RegistryKey oRoot(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5);
      LONG lStatus = 0;
      m_fSettingsKeyOpen = RegistryKey::OpenRegistryKey(m_apoSettingsKey, oRoot, kcsKey, KEY_READ, lStatus);
    }

    bool fFound = false;
    const LONG klCompression = rXDevmode.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_IMAGE_COMPRESSION), &fFound);
    m_lImageCompression = fFound ? klCompression : DataModelIds::VAL_UNSPECIFIED;
    const bool kfPassThroughDisabled = pPdev != nullptr && pPdev->m_fPassThroughDisabled;
    // Filtering needs an image compression setting other than disabled. A job from Acrobat also
    // needs pass-through to be disabled; with m_fPassThroughDisabled false it stays unfiltered.
    m_fEnabled = fFound && klCompression != DataModelIds::VAL_IMAGE_COMPRESSION_DISABLED &&
                 (kfPassThroughDisabled || !fAcrobatApplication);

    IPrintCoreHelper* pHelper = pPlugin != nullptr ? pPlugin->GetCoreHelper() : nullptr;
    if (pHelper == nullptr && pPdev != nullptr) pHelper = pPdev->m_pCoreHelper;
    PCSTR pszOption = nullptr;
    if (pHelper != nullptr && SUCCEEDED(pHelper->GetOption(nullptr, 0, "%OutputProtocol", &pszOption)) &&
        pszOption != nullptr)
      m_fBinaryProtocol = CXString(pszOption).CompareNoCase(u"Binary") == 0;
  } catch (const std::exception& e) {
    ShowPsJpegException(&e, __LINE__, u"PSJpeg::ProcessEnablePDEV");
  } catch (...) {
    ShowPsJpegException(nullptr, __LINE__, u"PSJpeg::ProcessEnablePDEV");
  }
}

// Stronger compression means lower quality: 95, 87 or 80, and 100 for any other setting. A Quality
// value in the registry replaces this, a failed read keeps it, and the clamp turns a stored 150
// into 100.
int PSJpeg::GetJpegQuality() const {
  LONG lQuality = 100;
  switch (m_lImageCompression) {
    case DataModelIds::VAL_IMAGE_COMPRESSION_GOOD: lQuality = 95; break;
    case DataModelIds::VAL_IMAGE_COMPRESSION_BETTER: lQuality = 87; break;
    case DataModelIds::VAL_IMAGE_COMPRESSION_BEST: lQuality = 80; break;
    default: break;
  }
  if (!m_csPrinterName.IsEmpty() && m_fSettingsKeyOpen && m_apoSettingsKey) {
    try {
      lQuality = m_apoSettingsKey->GetLongValue(CXString(u"Quality"), lQuality);
    } catch (const std::exception&) {
    }
  }
  return static_cast<int>(std::clamp<LONG>(lQuality, 0, 100));
}

int PSJpeg::GetJpegSmoothing() const {
  LONG lSmoothing = 0;
  if (!m_csPrinterName.IsEmpty() && m_fSettingsKeyOpen && m_apoSettingsKey) {
    try {
      lSmoothing = m_apoSettingsKey->GetLongValue(CXString(u"Smoothing"), lSmoothing);
    } catch (const std::exception&) {
    }
  }
  return static_cast<int>(std::clamp<LONG>(lSmoothing, 0, 100));
}

bool PSJpeg::GetJpegOptimization() const {
  bool fOptimization = false;
  if (!m_csPrinterName.IsEmpty() && m_fSettingsKeyOpen && m_apoSettingsKey) {
    try {
      fOptimization = m_apoSettingsKey->GetBooleanValue(CXString(u"Optimization"), fOptimization);
    } catch (const std::exception&) {
    }
  }
  return fOptimization;
}

int PSJpeg::GetJpegDCTMethod() const {
  LONG lMethod = 2;
  if (!m_csPrinterName.IsEmpty() && m_fSettingsKeyOpen && m_apoSettingsKey) {
    try {
      lMethod = m_apoSettingsKey->GetLongValue(CXString(u"DCTMethod"), lMethod);
    } catch (const std::exception&) {
    }
  }
  return static_cast<int>(lMethod);
}

void PSJpeg::PrepareForDocument() {
  // An open file means the document has already begun: a second call keeps the file and its
  // contents and just turns buffering on again.
  if (m_hBufferFile == INVALID_HANDLE_VALUE && m_fEnabled) {
    OperatingSystem oOs;
    m_csBufferFileName = oOs.GetTempFileNameW(u"odq", 0);
    // Made new and private to its owner: an existing name or a link is
    // refused, never followed or truncated.
    m_hBufferFile = OperatingSystem::CreateNewPrivateFile(
        m_csBufferFileName.GetLpcwstr(), GENERIC_READ | GENERIC_WRITE, 0,
        FILE_FLAG_RANDOM_ACCESS | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN);
    if (m_hBufferFile == INVALID_HANDLE_VALUE) m_csBufferFileName.Empty();
    // The encoder and the matchers outlive EndDocument and are reused, while the JPEG settings are
    // read afresh for each new file.
    if (!m_apoEncoder) m_apoEncoder = std::make_unique<CWmUtil>(1);
    for (int i = 0; i < kPatternCount; ++i)
      if (!m_apoPatterns[i])
        m_apoPatterns[i] =
            std::make_unique<HorspoolMatch>(kapszPatterns[i], static_cast<int>(std::strlen(kapszPatterns[i])));
    m_apoEncoder->SetJpegQuality(GetJpegQuality());
    m_apoEncoder->SetJpegSmoothing(GetJpegSmoothing());
    m_apoEncoder->SetJpegOptimization(GetJpegOptimization() ? 1 : 0);
    m_apoEncoder->SetJpegDCTMethod(GetJpegDCTMethod());
  }
  m_fBuffering = true;
}

HRESULT PSJpeg::WriteToBufferFile(const void* pBytes, DWORD cbBytes, DWORD* pcbWritten) {
  if (!m_fBuffering || m_hBufferFile == INVALID_HANDLE_VALUE || !m_fEnabled) return E_NOTIMPL;
  DWORD dwWritten = 0;
  HRESULT hr = E_FAIL;
  // ReadBuffer moves the file position, so each write first goes to the end. A partial write
  // counts as a failure, though pcbWritten still tells how much went in.
  if (pBytes != nullptr && cbBytes != 0 && SetFilePointer(m_hBufferFile, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
      WriteFile(m_hBufferFile, pBytes, cbBytes, &dwWritten, nullptr) && dwWritten == cbBytes)
    hr = S_OK;
  if (pcbWritten != nullptr) *pcbWritten = dwWritten;
  return hr;
}

// The marker goes through the core driver's spool write, so it takes its place in the stream among
// the driver's own output. A marker written only in part gives E_FAIL, as no search could find it.
HRESULT PSJpeg::WriteMarker(PDEVOBJ pdevobj, const char* pszMarker) {
  IPrintOemDriverPS* pDriver = m_pPlugin != nullptr ? m_pPlugin->GetOemDriverPS() : nullptr;
  if (pDriver == nullptr) return E_FAIL;
  DWORD dwWritten = 0;
  const HRESULT hr = pDriver->DrvWriteSpoolBuf(pdevobj, const_cast<char*>(pszMarker), kiMarkerLength, &dwWritten);
  return SUCCEEDED(hr) && dwWritten == static_cast<DWORD>(kiMarkerLength) ? S_OK : E_FAIL;
}

void PSJpeg::ProcessGraphicsCall(PDEVOBJ pdevobj, const SURFOBJ* psoSrc, bool fBefore) {
  // While the reference count is not zero no markers are placed, which keeps one pair from opening
  // inside another.
  if (!m_fEnabled || m_iProcessingGraphicsCallRef != 0 || psoSrc == nullptr ||
      psoSrc->iBitmapFormat == kulBitmapFormat1Bpp || psoSrc->iBitmapFormat == kulBitmapFormatPng)
    return;
  if (fBefore) {
    // The size is taken before the first start marker is written, so the later search can begin
    // there and skip the page's earlier bytes.
    if (m_dwImagesOnPage == 0 && m_hBufferFile != INVALID_HANDLE_VALUE) {
      FlushFileBuffers(m_hBufferFile);
      m_iOffsetOfFirstImageOnPage = static_cast<int>(std::min<DWORD>(GetFileSize(m_hBufferFile, nullptr), INT_MAX));
      OutputDebugStringW(OrdanUtilities::formatString(u"ProcessGraphicsCall(): Offset of First Image = %u",
                                                      static_cast<unsigned>(m_iOffsetOfFirstImageOnPage))
                             .GetLpcwstr());
    }
    if (WriteMarker(pdevobj, kszStartMarker) == S_OK) m_fImagesOnPage = true;
  } else {
    if (WriteMarker(pdevobj, kszEndMarker) == S_OK) m_fImagesOnPage = true;
    // Counted after the end marker, so the number stands for finished images;
    // ProcessPageLevelCommands looks for at most that many pairs.
    ++m_dwImagesOnPage;
  }
}

void PSJpeg::DecRef() {
  --m_iProcessingGraphicsCallRef;
  X_ASSERT(m_iProcessingGraphicsCallRef >= 0);
}

// Loads the whole file. No file, an empty one, one above INT_MAX bytes (offsets are ints) or a
// failed read gives false and no data; a short read gives the bytes that came.
bool PSJpeg::ReadBuffer(ByteBuffer& rData) {
  rData.clear();
  if (m_hBufferFile == INVALID_HANDLE_VALUE) return false;
  FlushFileBuffers(m_hBufferFile);
  const DWORD kdwSize = GetFileSize(m_hBufferFile, nullptr);
  if (kdwSize == 0 || kdwSize == INVALID_FILE_SIZE || kdwSize > static_cast<DWORD>(INT_MAX)) return false;
  rData.resize(kdwSize);
  DWORD dwRead = 0;
  if (SetFilePointer(m_hBufferFile, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
      !ReadFile(m_hBufferFile, rData.data(), kdwSize, &dwRead, nullptr) || dwRead == 0) {
    rData.clear();
    return false;
  }
  rData.resize(dwRead);
  return true;
}

void PSJpeg::EmptyBufferFile() {
  if (m_hBufferFile == INVALID_HANDLE_VALUE) return;
  SetFilePointer(m_hBufferFile, 0, nullptr, FILE_BEGIN);
  SetEndOfFile(m_hBufferFile);
}

void PSJpeg::ProcessAndSendBufferedPageData(PDEVOBJ pdevobj, bool fFlushData) {
  try {
    ByteBuffer oData;
    // From here on the work is done on this copy in memory, which is why the file can be emptied
    // before the rest has been sent or put back.
    if (!ReadBuffer(oData)) return;
    const int kiSize = static_cast<int>(oData.size());
    const BYTE* kpData = oData.data();
    if (!m_fImageDictionaryFound && m_apoPatterns[kDibResource]) {
      // The dictionary counts as present when the resource header is followed by /beginjpeg and
      // then by /endjpeg; each search starts at the previous hit, so the order matters. Once it is
      // found, ProcessImageJPEG does not send procedures of its own.
      const int kiResource = m_apoPatterns[kDibResource]->Search(kpData, kiSize, 0);
      const int kiBegin = kiResource < 0 ? -1 : m_apoPatterns[kBeginJpeg]->Search(kpData, kiSize, kiResource);
      const int kiEnd = kiBegin < 0 ? -1 : m_apoPatterns[kEndJpeg]->Search(kpData, kiSize, kiBegin);
      m_fImageDictionaryFound = kiEnd >= 0;
      OutputDebugStringW(OrdanUtilities::formatString(u"ProcessAndSendBufferedPageData(): Image dictionary was%sfound",
                                                      m_fImageDictionaryFound ? u" " : u" not ")
                             .GetLpcwstr());
    }
    int iLastOffset = 0;
    const int kiLastImagePosition = m_fImagesOnPage ? ProcessPageLevelCommands(pdevobj, kpData, kiSize, iLastOffset) : 0;
    if (kiLastImagePosition <= 0) {
      // The end marker of a marked image may still be to come, so the data waits in the file
      // unless the caller asks for a flush.
      if (m_fImagesOnPage && !fFlushData) return;
      WriteDataToPrinter(pdevobj, kpData, static_cast<DWORD>(kiSize));
      EmptyBufferFile();
      m_iOffsetOfFirstImageOnPage = 0;
      OutputDebugStringW(OrdanUtilities::formatString(
                             u"ProcessAndSendBufferedPageData(): Flushing data becuase m_fImagesOnPage = %s or "
                             u"fFlushData = %s",
                             m_fImagesOnPage ? u"true" : u"false", fFlushData ? u"true" : u"false")
                             .GetLpcwstr());
      return;
    }
    EmptyBufferFile();
    if (kiLastImagePosition >= kiSize) {
      m_fImagesOnPage = false;
      m_dwImagesOnPage = 0;
      m_iOffsetOfFirstImageOnPage = 0;
    } else if (!fFlushData) {
      // Sending the images cleared m_fBuffering, and WriteToBufferFile refuses bytes while it is
      // clear. Without this line the rest would be lost, as the file has already been emptied.
      m_fBuffering = true;
      DWORD dwWritten = 0;
      WriteToBufferFile(kpData + kiLastImagePosition, static_cast<DWORD>(kiSize - kiLastImagePosition), &dwWritten);
      // With no marked image left, the kept rest waits for no image: it
      // goes on at the next processing call instead of at the document end.
      m_fImagesOnPage = m_dwImagesOnPage != 0;
      // The offset is moved to fit the shortened file. If the sent part ended at 5000 and an
      // unpaired start marker stood at 5200, the next search begins at 200.
      m_iOffsetOfFirstImageOnPage = iLastOffset - kiLastImagePosition;
      if (m_iOffsetOfFirstImageOnPage < 0) {
        X_ASSERT(m_iOffsetOfFirstImageOnPage >= 0, u"m_iOffsetOfFirstImageOnPage is less is %ld (iLastOffset=%ld, "
                                                   u"lLastImagePosition=%ld)",
                 static_cast<long>(m_iOffsetOfFirstImageOnPage), static_cast<long>(iLastOffset),
                 static_cast<long>(kiLastImagePosition));
        m_iOffsetOfFirstImageOnPage = 0;
      }
    } else {
      WriteDataToPrinter(pdevobj, kpData + kiLastImagePosition, static_cast<DWORD>(kiSize - kiLastImagePosition));
      m_iOffsetOfFirstImageOnPage = 0;
    }
  } catch (const std::exception& e) {
    ShowPsJpegException(&e, __LINE__, u"PSJpeg::ProcessAndSendBufferedPageData");
  } catch (...) {
    ShowPsJpegException(nullptr, __LINE__, u"PSJpeg::ProcessAndSendBufferedPageData");
  }
}

// Collects the marker pairs first, then sends everything up to the last pair, each section by way
// of ProcessImageJPEG. The result is the offset of the first byte still to be sent, or 0 without a
// complete pair. riLastOffset tells where the next search begins.
int PSJpeg::ProcessPageLevelCommands(PDEVOBJ pdevobj, const BYTE* pData, int iSize, int& riLastOffset) {
  riLastOffset = 0;
  try {
    if (!m_fImagesOnPage || m_dwImagesOnPage == 0) return 0;
    std::vector<std::pair<int, int>> vPairs;
    int iStart = m_apoPatterns[kStart]->Search(pData, static_cast<DWORD>(iSize),
                                               std::clamp(m_iOffsetOfFirstImageOnPage, 0, iSize));
    while (iStart >= 0 && m_dwImagesOnPage != 0) {
      riLastOffset = iStart;
      const int kiEnd = m_apoPatterns[kEnd]->Search(pData, static_cast<DWORD>(iSize), iStart + kiMarkerLength);
      // No end marker yet: the loop stops with riLastOffset on this start marker, so the open
      // image can be kept for a later call.
      if (kiEnd < 0) break;
      vPairs.emplace_back(iStart, kiEnd);
      // The - 1 makes the marker's last counted byte part of the text that follows. The same sum
      // is used for the gaps between images and for the return value; the three must agree, or
      // bytes are repeated or lost.
      riLastOffset = kiEnd + kiMarkerLength - 1;
      --m_dwImagesOnPage;
      iStart = m_apoPatterns[kStart]->Search(pData, static_cast<DWORD>(iSize), kiEnd + kiMarkerLength);
    }
    if (vPairs.empty()) return 0;
    Send(pdevobj, pData, static_cast<size_t>(vPairs.front().first));
    for (size_t i = 0; i < vPairs.size(); ++i) {
      const int kiSection = vPairs[i].first + kiMarkerLength;
      ProcessImageJPEG(pdevobj, pData + kiSection, vPairs[i].second - kiSection);
      if (i + 1 < vPairs.size()) {
        const int kiFrom = vPairs[i].second + kiMarkerLength - 1;
        Send(pdevobj, pData + kiFrom, static_cast<size_t>(vPairs[i + 1].first - kiFrom));
      }
    }
    return vPairs.back().second + kiMarkerLength - 1;
  } catch (const std::exception& e) {
    ShowPsJpegException(&e, __LINE__, u"PSJpeg::ProcessPageLevelCommands");
  } catch (...) {
    ShowPsJpegException(nullptr, __LINE__, u"PSJpeg::ProcessPageLevelCommands");
  }
  return 0;
}

// Splits binary operands into the kind of token list the text form gives, so later code uses the
// same indices for both. The first two bytes become token 0 as one number, low byte first: 92 4E
// gives 20114.
void PSJpeg::ParseBinaryImageOperands(const BYTE* pBytes, size_t cbBytes, std::vector<CXString>& rvTokens) {
  rvTokens.clear();
  if (pBytes == nullptr || cbBytes < 2) return;
  rvTokens.push_back(OrdanUtilities::formatString(u"%u", static_cast<unsigned>(pBytes[0] | (pBytes[1] << 8))));
  size_t i = 2;
  while (i < cbBytes) {
    // In PostScript's binary encoding 0x85 starts a 32-bit integer, low byte first, and 0x8D a
    // boolean: 85 00 01 00 00 gives "256". The length tests keep a token cut off by the window's
    // end from being read past it. Bytes of no known kind are stepped over.
    const BYTE kb = pBytes[i];
    if (kb == '[' || kb == ']') {
      rvTokens.push_back(CXString(kb == '[' ? u"[" : u"]"));
      ++i;
    } else if (kb == 0x85 && cbBytes - i >= 5) {
      rvTokens.push_back(OrdanUtilities::formatString(u"%ld", static_cast<long>(PsJpegLittleEndian32(pBytes + i + 1))));
      i += 5;
    } else if (kb == 0x8D && cbBytes - i >= 2) {
      rvTokens.push_back(OrdanUtilities::formatString(u"%u", static_cast<unsigned>(pBytes[i + 1])));
      i += 2;
    } else {
      ++i;
    }
  }
}

// On success rPixels holds exactly width x height x components bytes, rullSourceSize the size of
// the data they came from, and riRest the offset behind that data, counted from pData.
bool PSJpeg::DecodeImageData(const std::vector<CXString>& krvTokens, const BYTE* pData, int iSize,
                             ByteBuffer& rPixels, ULONGLONG& rullSourceSize, int& riRest) {
  rPixels.clear();
  rullSourceSize = 0;
  riRest = iSize;
  LONGLONG llWidth = 0, llHeight = 0, llBits = 0, llForm = 0;
  if (!PsJpegTokenNumber(krvTokens[1], llWidth) || !PsJpegTokenNumber(krvTokens[2], llHeight) ||
      !PsJpegTokenNumber(krvTokens[3], llBits) || !PsJpegTokenNumber(krvTokens[11], llForm))
    return false;
  if ((llBits != 8 && llBits != 24) || llWidth <= 0 || llHeight <= 0 || llForm < 0 || llForm > 3) return false;
  const ULONGLONG kullComponents = static_cast<ULONGLONG>(llBits / 8);
  // In 64 bits, and never more than the section's data could give.
  const ULONGLONG kullPixelBytes = kullComponents * static_cast<ULONGLONG>(llWidth) * static_cast<ULONGLONG>(llHeight);
  const ULONGLONG kullAvailable = static_cast<ULONGLONG>(iSize);
  // Raw data gives one byte for each byte, hex needs two digits, and in run-length data two bytes
  // give at most 128, so one gives at most 64. An image of 100 x 50 at 24 bits takes 15000 bytes:
  // to pass, raw data needs 15000 bytes, hex 30000 and the run-length forms 235.
  const ULONGLONG kullBound = llForm == 0 ? kullAvailable : (llForm == 1 ? kullAvailable / 2 : kullAvailable * 64);
  if (kullPixelBytes == 0 || kullPixelBytes > kullBound || kullPixelBytes > static_cast<ULONGLONG>(INT_MAX)) return false;
  const UINT kuPixelBytes = static_cast<UINT>(kullPixelBytes);
  m_iImageWidth = static_cast<int>(llWidth);
  m_iImageHeight = static_cast<int>(llHeight);
  m_iImageComponents = static_cast<int>(kullComponents);

  switch (llForm) {
    case 0:
      rPixels.appendLpbyte(pData, kuPixelBytes);
      rullSourceSize = kuPixelBytes;
      riRest = static_cast<int>(kuPixelBytes);
      break;
    case 1: {
      const UINT kuConsumed = CWmUtil::ReadHexString(pData, static_cast<UINT>(iSize), kuPixelBytes, rPixels);
      rullSourceSize = kuConsumed;
      riRest = static_cast<int>(kuConsumed);
      break;
    }
    case 2: {
      ULONG ulConsumed = 0;
      CWmUtil::RunLengthDecode(pData, static_cast<UINT>(iSize), kuPixelBytes, rPixels, &ulConsumed);
      rullSourceSize = ulConsumed;
      riRest = static_cast<int>(ulConsumed);
      break;
    }
    default: {
      int iBegin = 0;
      while (iBegin < iSize && PsJpegIsBlank(pData[iBegin])) ++iBegin;
      // The opening "<~" is optional and is skipped only when it stands right at iBegin.
      if (m_apoPatterns[kAscii85Start]->Search(pData, static_cast<DWORD>(iSize), iBegin) == iBegin) iBegin += 2;
      static const BYTE kabEod[] = {'~', '>'};
      const int kiEod = CWmUtil::FindSubBuffer(pData, iSize, kabEod, 2, iSize - 1, true);
      if (kiEod < iBegin) return false;
      ByteBuffer oRunLength;
      if (!m_apoEncoder->ASCII85Decode(const_cast<BYTE*>(pData + iBegin), kiEod - iBegin, oRunLength)) return false;
      ULONG ulConsumed = 0;
      CWmUtil::RunLengthDecode(oRunLength.data(), static_cast<UINT>(oRunLength.size()), kuPixelBytes, rPixels,
                               &ulConsumed);
      // This is the size of the run-length data, not of its ASCII85 text. The JPEG is also
      // measured before its text coding, so the two can be compared.
      rullSourceSize = oRunLength.size();
      riRest = kiEod + 2;
      break;
    }
  }
  // Too few pixels fail the image, since the encoder is given full rows from this buffer; surplus
  // bytes are cut off.
  if (rPixels.size() < kuPixelBytes) {
    rPixels.clear();
    return false;
  }
  rPixels.resize(kuPixelBytes);
  return true;
}

void PSJpeg::ProcessImageJPEG(PDEVOBJ pdevobj, const BYTE* pSection, int iSize) {
  // Tells the handlers below whether part of the replacement has gone out. Before that a failure
  // sends the original section; afterwards the original would put the image into the stream a
  // second time.
  bool fSent = false;
  try {
    const int kiCall = m_apoPatterns[kDoNImage]->Search(pSection, static_cast<DWORD>(iSize), 0);
    if (kiCall < 0) {
      OutputDebugStringW(u"ProcessImageJPEG(): Just writing data because we didn't find any images to convert to JPEG");
      Send(pdevobj, pSection, static_cast<size_t>(iSize));
      return;
    }
    std::vector<CXString> vImageArrayData;
    int iOperands = -1;
    if (!m_fBinaryProtocol) {
      // The operands start at the nearest colon before the call and run to the end of that line.
      // In ": 100 50 24" token 0 is the colon, 1 the width, 2 the height and 3 the bits per pixel.
      for (int i = kiCall - 1; i >= 0; --i)
        if (pSection[i] == ':') {
          iOperands = i;
          break;
        }
      if (iOperands >= 0) {
        int iEnd = m_apoPatterns[kCrLf]->Search(pSection, static_cast<DWORD>(iSize), iOperands);
        if (iEnd < 0) iEnd = iSize;
        int i = iOperands;
        while (i < iEnd) {
          while (i < iEnd && PsJpegIsBlank(pSection[i])) ++i;
          const int kiToken = i;
          while (i < iEnd && !PsJpegIsBlank(pSection[i])) ++i;
          if (i > kiToken) {
            std::string sToken(reinterpret_cast<const char*>(pSection + kiToken), static_cast<size_t>(i - kiToken));
            vImageArrayData.push_back(CXString(sToken.c_str()));
          }
        }
      }
    } else if (kiCall >= kiMarkerLength) {
      iOperands = kiCall - kiMarkerLength;
      ParseBinaryImageOperands(pSection + iOperands, kiBinaryOperandsLength, vImageArrayData);
    }
    if (vImageArrayData.size() < static_cast<size_t>(kiMinimumTokens)) {
      X_ASSERT((vImageArrayData.size() >= 15));
      Send(pdevobj, pSection, static_cast<size_t>(iSize));
      return;
    }
    // Steps over the 10 bytes of "doNimage" and its line end; the image data follows directly.
    const int kiData = kiCall + 10;
    ByteBuffer oPixels;
    ULONGLONG ullSourceSize = 0;
    int iRest = 0;
    if (!DecodeImageData(vImageArrayData, pSection + kiData, iSize - kiData, oPixels, ullSourceSize, iRest)) {
      Send(pdevobj, pSection, static_cast<size_t>(iSize));
      return;
    }
    iRest += kiData;
    m_apoEncoder->SetColorFlag(m_iImageComponents == 3 ? 1 : 0);
    BYTE* pJpeg = nullptr;
    ULONG ulJpeg = 0;
    LONG lJpeg = -1;
    const size_t kcbRow = static_cast<size_t>(m_iImageWidth) * static_cast<size_t>(m_iImageComponents);
    for (int iRow = 1; iRow <= m_iImageHeight; ++iRow) {
      // The encoder counts rows from 1, the pixel buffer from 0. A negative result stops the loop;
      // otherwise the test behind the loop sees the result of the last row.
      lJpeg = m_apoEncoder->JPEGEncoder(pJpeg, oPixels.data() + kcbRow * static_cast<size_t>(iRow - 1), &ulJpeg,
                                        m_iImageWidth, m_iImageHeight, iRow);
      if (lJpeg < 0) break;
    }
    std::unique_ptr<BYTE[]> apJpeg(pJpeg);
    // A JPEG that is not smaller gains nothing: 15000 bytes against a 15000-byte source sends the
    // original section.
    if (lJpeg <= 0 || pJpeg == nullptr || ulJpeg == 0 || ulJpeg >= ullSourceSize) {
      Send(pdevobj, pSection, static_cast<size_t>(iSize));
      return;
    }
    fSent = true;
    if (!m_fImageDictionaryFound) SendJpegProcSet(pdevobj);
    Send(pdevobj, pSection, static_cast<size_t>(iOperands));
    SendBeginJpegOperands(pdevobj, vImageArrayData);
    Send(pdevobj, "beginjpeg ");
    if (m_fBinaryProtocol) {
      Send(pdevobj, pJpeg, ulJpeg);
    } else {
      ByteBuffer oText;
      m_apoEncoder->ASCII85EncodeBlock(oText, pJpeg, static_cast<int>(ulJpeg));
      Send(pdevobj, oText.data(), oText.size());
    }
    Send(pdevobj, " endjpeg\r\n");
    // The closing " Z" and its line end, 4 bytes, belong to the replaced call and are left out;
    // what follows them is sent.
    const int kiClose = m_apoPatterns[kCloseCall]->Search(pSection, static_cast<DWORD>(iSize), iRest);
    if (kiClose >= 0) {
      Send(pdevobj, pSection + kiClose + 4, static_cast<size_t>(iSize - kiClose - 4));
      Send(pdevobj, " ");
    } else {
      Send(pdevobj, pSection + iRest, static_cast<size_t>(iSize - iRest));
    }
  } catch (const std::exception& e) {
    ShowPsJpegException(&e, __LINE__, u"PSJpeg::ProcessImageJPEG");
    if (!fSent) Send(pdevobj, pSection, static_cast<size_t>(iSize));
  } catch (...) {
    ShowPsJpegException(nullptr, __LINE__, u"PSJpeg::ProcessImageJPEG");
    if (!fSent) Send(pdevobj, pSection, static_cast<size_t>(iSize));
  }
}

void PSJpeg::SendBeginJpegOperands(PDEVOBJ pdevobj, const std::vector<CXString>& krvTokens) {
  // These tokens go from the old call to beginjpeg in this order. The others, such as token 4 and
  // the data form in token 11, are left out.
  static constexpr int kaiKept[] = {1, 2, 3, 5, 6, 7, 8};
  if (!m_fBinaryProtocol) {
    ByteBuffer oLine;
    oLine.appendAscii(krvTokens[0]);
    for (int i : kaiKept) {
      oLine.push_back(' ');
      oLine.appendAscii(krvTokens[static_cast<size_t>(i)]);
    }
    Send(pdevobj, oLine.data(), oLine.size());
    // The last operand goes with the data that follows: 0 here with ASCII85 text, 1 in the binary
    // form with the JPEG bytes themselves.
    Send(pdevobj, " 0\r\n");
    return;
  }
  ByteBuffer oBytes;
  oBytes.push_back(0x92);
  oBytes.push_back(0x4E);
  // Writes the token form that ParseBinaryImageOperands reads: 256 becomes 85 00 01 00 00.
  auto addInteger = [&oBytes](LONG lValue) {
    oBytes.push_back(0x85);
    const DWORD kdw = static_cast<DWORD>(lValue);
    for (int i = 0; i < 4; ++i) oBytes.push_back(static_cast<BYTE>(kdw >> (8 * i)));
  };
  for (int i : kaiKept) {
    LONGLONG llValue = 0;
    PsJpegTokenNumber(krvTokens[static_cast<size_t>(i)], llValue);
    addInteger(static_cast<LONG>(llValue));
  }
  addInteger(1);
  Send(pdevobj, oBytes.data(), oBytes.size());
}

void PSJpeg::SendJpegProcSet(PDEVOBJ pdevobj) {
  const ByteBuffer koText = JpegProcSetText();
  Send(pdevobj, koText.data(), koText.size());
  m_fImageDictionaryFound = true;
}

void PSJpeg::Send(PDEVOBJ pdevobj, const BYTE* pBytes, size_t cbBytes) {
  // WriteDataToPrinter answers an empty block with E_FAIL, so empty pieces are skipped here.
  if (cbBytes != 0) WriteDataToPrinter(pdevobj, pBytes, static_cast<DWORD>(cbBytes));
}

void PSJpeg::Send(PDEVOBJ pdevobj, const char* pszText) {
  Send(pdevobj, reinterpret_cast<const BYTE*>(pszText), std::strlen(pszText));
}

HRESULT PSJpeg::WriteDataToPrinter(PDEVOBJ pdevobj, const BYTE* pBytes, DWORD cbBytes) {
  try {
    if (pBytes == nullptr || cbBytes == 0) return E_FAIL;
    // Cleared before the write, so that these bytes are not taken into the buffer file again
    // should they come back through WriteToBufferFile.
    m_fBuffering = false;
    if (m_pPlugin == nullptr) return E_FAIL;
    DWORD dwWritten = 0;
    const HRESULT khr = m_pPlugin->WritePrinter(pdevobj, const_cast<BYTE*>(pBytes), cbBytes, &dwWritten);
    if (khr != E_NOTIMPL) return khr;
    // A plug-in that leaves its blocks to the core driver: the filter's data
    // goes the core driver's way too, not lost.
    IPrintOemDriverPS* pDriver = m_pPlugin->GetOemDriverPS();
    if (pDriver == nullptr) return E_FAIL;
    return pDriver->DrvWriteSpoolBuf(pdevobj, const_cast<BYTE*>(pBytes), cbBytes, &dwWritten);
  } catch (const std::exception& e) {
    ShowPsJpegException(&e, __LINE__, u"PSJpeg::WriteDataToPrinter");
  } catch (...) {
    ShowPsJpegException(nullptr, __LINE__, u"PSJpeg::WriteDataToPrinter");
  }
  return E_FAIL;
}

// Bytes still in the file are discarded, not sent. The object is left disabled, so it needs
// ProcessEnablePDEV or SetUp again before the next document.
void PSJpeg::EndDocument() {
  if (m_hBufferFile != INVALID_HANDLE_VALUE) {
    FlushFileBuffers(m_hBufferFile);
    CloseHandle(m_hBufferFile);
    m_hBufferFile = INVALID_HANDLE_VALUE;
    // The handle is closed first because the file was opened without sharing, and the name has to
    // last until this call.
    DeleteFileW(m_csBufferFileName.GetLpcwstr());
  }
  m_csBufferFileName.Empty();
  m_fBuffering = false;
  m_fEnabled = false;
}

void PSJpeg::TakeDocumentStateFrom(PSJpeg& rOld) {
  if (&rOld == this) return;
  if (m_hBufferFile != INVALID_HANDLE_VALUE) {
    CloseHandle(m_hBufferFile);
    DeleteFileW(m_csBufferFileName.GetLpcwstr());
  }
  m_csBufferFileName = rOld.m_csBufferFileName;
  m_hBufferFile = rOld.m_hBufferFile;
  // This object owns the file now. Left in place, the handle would make the destructor of rOld
  // close it and delete the file.
  rOld.m_hBufferFile = INVALID_HANDLE_VALUE;
  rOld.m_csBufferFileName.Empty();
  m_fBuffering = rOld.m_fBuffering;
  if (rOld.m_pPlugin != nullptr) m_pPlugin = rOld.m_pPlugin;
  m_csPrinterName = rOld.m_csPrinterName;
  if (!m_fSettingsKeyOpen && rOld.m_fSettingsKeyOpen) {
    m_apoSettingsKey = std::move(rOld.m_apoSettingsKey);
    m_fSettingsKeyOpen = true;
    rOld.m_fSettingsKeyOpen = false;
  }
  m_fEnabled = rOld.m_fEnabled;
  m_fBinaryProtocol = rOld.m_fBinaryProtocol;
  m_lImageCompression = rOld.m_lImageCompression;
  m_fImageDictionaryFound = rOld.m_fImageDictionaryFound;
  m_fImagesOnPage = rOld.m_fImagesOnPage;
  m_dwImagesOnPage = rOld.m_dwImagesOnPage;
  m_iOffsetOfFirstImageOnPage = rOld.m_iOffsetOfFirstImageOnPage;
  // The matchers and the encoder have to come with the file: PrepareForDocument creates them only
  // when it finds no file open, and after this call one may be open already.
  for (int i = 0; i < kPatternCount; ++i) m_apoPatterns[i] = std::move(rOld.m_apoPatterns[i]);
  if (rOld.m_apoEncoder) m_apoEncoder = std::move(rOld.m_apoEncoder);
}
