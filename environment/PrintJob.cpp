#include "PrintJob.h"

#include "Spooler.h"

PrintJob::PrintJob() : m_dwJobInfoLevel(0) {}

PrintJob::PrintJob(HANDLE hPrinter, DWORD dwJobId, DWORD dwLevel) : m_dwJobInfoLevel(0xFFFFFFFF) {
  GetJobInfo(hPrinter, dwJobId, dwLevel);
}

PrintJob::~PrintJob() = default;

LPBYTE PrintJob::GetJobInfo(HANDLE hPrinter, DWORD dwJobId, DWORD dwLevel) {
  if (!m_oJobInfoBuffer.empty()) {
    m_dwJobInfoLevel = 0xFFFFFFFF;
    m_oJobInfoBuffer.clear();
  }
  // Most records fit a first room: one read instead of a size query and a
  // read. The spooler lays the strings right behind the record, so the
  // first cbNeeded bytes hold it whole; shrinking keeps them where they are.
  constexpr DWORD kcbFirstRoom = 4096;
  DWORD cbNeeded = 0;
  m_oJobInfoBuffer.assign(kcbFirstRoom, 0);
  BOOL fRead = GetJobW(hPrinter, dwJobId, dwLevel, m_oJobInfoBuffer.data(), kcbFirstRoom, &cbNeeded);
  DWORD cbAsked = cbNeeded <= kcbFirstRoom ? cbNeeded : 0;
  if (!fRead && cbNeeded > kcbFirstRoom) {
    cbAsked = cbNeeded;
    m_oJobInfoBuffer.assign(cbAsked, 0);
    fRead = GetJobW(hPrinter, dwJobId, dwLevel, m_oJobInfoBuffer.data(), cbAsked, &cbNeeded);
  }
  if (!fRead || cbNeeded == 0) {
    // As a size query and a failed read leave it: the size asked for in
    // zero bytes, or nothing when no size was given.
    m_oJobInfoBuffer.assign(cbAsked, 0);
    return nullptr;
  }
  m_oJobInfoBuffer.resize(cbNeeded);
  m_dwJobInfoLevel = dwLevel;
  return m_oJobInfoBuffer.data();
}

LPBYTE PrintJob::GetJobInfoPtr() { return m_oJobInfoBuffer.empty() ? nullptr : m_oJobInfoBuffer.data(); }

DWORD PrintJob::GetJobInfoSize() const { return static_cast<DWORD>(m_oJobInfoBuffer.size()); }

CXString PrintJob::GetGlinterPrintJobIDkey(HANDLE hPrinter, DWORD dwJobId, CXString& rcsText) {
  CXString csTime;
  PrintJob oJob;
  if (const auto* pInfo1 = reinterpret_cast<const JOB_INFO_1W*>(oJob.GetJobInfo(hPrinter, dwJobId, 1))) {
    const SYSTEMTIME& krst = pInfo1->Submitted;
    csTime.Format(u"%02d%02d%02d%02d", int(krst.wHour), int(krst.wMinute), int(krst.wSecond),
                  int(krst.wMilliseconds / 10));
  }
  CXString csKey;
  csKey.Format(u"8%-39s", rcsText.GetLpcwstr());
  if (csKey.GetLength() > 40) csKey = csKey.Left(40);
  return csKey + csTime;
}
