#include "Logger.h"

#include "CodePages.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformTime.h"
#include "RegistryKey.h"
#include "XMutex.h"

namespace {

constexpr DWORD kdwReadAccess = 0x20019;
constexpr DWORD kdwMutexWaitMilliseconds = 100;
constexpr DWORD kdwMutexRetries = 100;

CXString SeparatorLine() {
  CXString cs(u'-', 63);
  cs += u"\r\n";
  return cs;
}

}  // namespace

Logger::Logger() : m_hFile(INVALID_HANDLE_VALUE) {}

Logger::Logger(const CXString& krcsFileName, const CXString& krcsTitle, bool fOverwrite) : Logger() {
  OpenFile(krcsFileName, krcsTitle, fOverwrite);
}

Logger::~Logger() { CloseLogFile(); }

bool Logger::IsFileOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

void Logger::OpenFile(const CXString& krcsFileName, const CXString& krcsTitle, bool fOverwrite) {
  if (IsFileOpen()) CloseLogFile();
  m_csFileName = krcsFileName;
  if (m_csFileName.IsBlank()) return;
  WCHAR awcTempPath[MAX_PATH];
  const DWORD dwLength = GetTempPathW(MAX_PATH, awcTempPath);
  if (dwLength == 0 || dwLength >= MAX_PATH) return;
  CXString csPath;
  csPath.Format(u"%s%s", static_cast<LPCWSTR>(awcTempPath), m_csFileName.GetLpcwstr());
  // A path cut to fit would name another file; such a trace is not written.
  if (csPath.GetLength() >= MAX_PATH) return;
  m_hFile = CreateFileW(csPath.GetLpcwstr(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        fOverwrite ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (IsFileOpen()) LogNewEvent(krcsTitle, false);
}

void Logger::LogMessage(CXString& rcsLine) {
  if (rcsLine.IsBlank()) return;
  if (rcsLine[rcsLine.GetLength() - 1] != u'\n') rcsLine += u"\r\n";
  m_vcsLoggedEvents.push_back(rcsLine);
}

void Logger::NewLine() {
  CXString csLine(u"\r\n");
  LogMessage(csLine);
}

void Logger::LogNewEvent(const CXString& krcsText, bool fBlankLineAfter) {
  if (!IsFileOpen() || krcsText.IsBlank()) return;
  SYSTEMTIME st;
  GetLocalTime(&st);
  const int nHour = st.wHour < 12 ? st.wHour : st.wHour - 12;
  CXString csSeparator = SeparatorLine();
  LogMessage(csSeparator);
  CXString csEvent;
  csEvent.Format(u"%s logged at %2d/%02d/%d  %02d:%02d:%02d %s\r\n", krcsText.GetLpcwstr(),
                 static_cast<int>(st.wMonth), static_cast<int>(st.wDay), static_cast<int>(st.wYear), nHour,
                 static_cast<int>(st.wMinute), static_cast<int>(st.wSecond), st.wHour < 12 ? u"AM" : u"PM");
  LogMessage(csEvent);
  csSeparator = SeparatorLine();
  LogMessage(csSeparator);
  if (fBlankLineAfter) NewLine();
}

void Logger::CloseLogFile() {
  const bool fWasOpen = IsFileOpen();
  if (fWasOpen) LogNewEvent(CXString(u"Closing file..."), true);
  FlushLoggedEvents();
  if (fWasOpen) {
    FlushFileBuffers(m_hFile);
    CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
  }
  // Releases and closes the mutex.
  m_pMutex.reset();
  m_csFileName.Empty();
}

bool Logger::IsLoggingEnabledW(const CXString& krcsName) {
  if (krcsName.IsBlank()) return false;
  bool fEnabled = false;
  try {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    std::unique_ptr<RegistryKey> apoKey;
    LONG lStatus = 0;
    if (RegistryKey::OpenRegistryKey(apoKey, oRoot, CXString(u"Logging"), kdwReadAccess, lStatus) && apoKey)
      fEnabled = apoKey->GetBooleanValue(krcsName, false);
  } catch (const ExceptionRegistryRequest&) {
  }
  return fEnabled;
}

XMutex* Logger::GetMutexPtr() {
  if (!m_pMutex && !m_csFileName.IsBlank()) m_pMutex = std::make_unique<XMutex>(m_csFileName);
  return m_pMutex.get();
}

bool Logger::FlushLoggedEvents() {
  if (!IsFileOpen()) return false;
  XMutex* pMutex = GetMutexPtr();
  if (pMutex == nullptr || !pMutex->WaitWithRetry(kdwMutexWaitMilliseconds, kdwMutexRetries)) return false;
  FlushFileBuffers(m_hFile);
  // Where the end cannot be reached, writing would overwrite the file's start.
  LARGE_INTEGER liZero;
  liZero.QuadPart = 0;
  if (!SetFilePointerEx(m_hFile, liZero, nullptr, FILE_END)) return true;
  for (const CXString& krcsLine : m_vcsLoggedEvents) {
    const std::vector<char> vchLine = krcsLine.GetAsMultiByte(CP_ACP);
    if (vchLine.size() <= 1) continue;
    DWORD dwWritten = 0;
    WriteFile(m_hFile, vchLine.data(), static_cast<DWORD>(vchLine.size() - 1), &dwWritten, nullptr);
  }
  return true;
}
