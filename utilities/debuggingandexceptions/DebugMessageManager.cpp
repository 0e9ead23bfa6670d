#include "DebugMessageManager.h"

#include <deque>
#include <mutex>

namespace {

// Lines are written from any thread; the record is shared, so it has its own
// lock. Function-local so that it exists before any message is written.
struct LineRecord {
  std::mutex mutex;
  std::deque<DebugMessageManager::RecordedLine> lines;
};

LineRecord& GetLineRecord() {
  static LineRecord* s_pRecord = new LineRecord;  // outlives every static that writes
  return *s_pRecord;
}

}  // namespace

DebugMessageManager goDbgMsgMgr;

DebugMessageManager& GetDebugMessageManager() { return goDbgMsgMgr; }

DebugMessageManager::DebugMessageManager()
    : m_lInitialized(0),
      m_lDisableCount(0),
      m_lIndentLevel(0),
      m_idMainThread(std::this_thread::get_id()),
      m_fMessagesEnabled(true),
      m_fShowFileName(true),
      m_fShowMethod(true),
      m_oAllowedCategories(DebugMessageCategories::all) {
  m_lInitialized = 1;
}

DebugMessageManager::~DebugMessageManager() { m_lInitialized = 0; }

bool DebugMessageManager::IsMainThread() const { return std::this_thread::get_id() == m_idMainThread; }

bool DebugMessageManager::AllowsMessageWithTheseCategories(const DebugMessageCategories& kroRequested,
                                                           DebugMessageCategories& roMatched) const {
  roMatched = kroRequested;
  const DebugMessageCategories oMasked(kroRequested.GetMask() & m_oAllowedCategories.GetMask());
  return oMasked.Intersects(DebugMessageCategories::errors) || oMasked == kroRequested || !oMasked.IsEmpty();
}

void DebugMessageManager::AddMessage(bool fPerformanceMessage, const DebugMessageCategories& kroRequested,
                                     const DebugMessageCategories& kroMatched, bool fWithColumns,
                                     const OrdanDebugMessage& kroMessage) {
  RecordedLine oLine;
  if (IsMainThread()) {
    if (!fPerformanceMessage) {
      for (LONG l = GetIndentLevel(); l > 0; --l) oLine.csLine += u"    ";
    }
  } else {
    oLine.csLine = u"[2nd Thrd] ";
  }
  oLine.csLine += kroMessage.GetMessageText();
  oLine.csLine += u"\r\n";
  oLine.oCategories = kroRequested;
  oLine.oMessage = kroMessage;
  OutputDebugMessageString(oLine);
}

void DebugMessageManager::OutputDebugMessageString(const RecordedLine& kroLine) {
  LineRecord& rRecord = GetLineRecord();
  std::lock_guard<std::mutex> lock(rRecord.mutex);
  if (rRecord.lines.size() >= kMaxRecordedLines) rRecord.lines.pop_front();
  rRecord.lines.push_back(kroLine);
}

void DebugMessageManager::IncrementIndentLevel() {
  if (IsMainThread()) m_lIndentLevel.fetch_add(1, std::memory_order_relaxed);
}

void DebugMessageManager::DecrementIndentLevel() {
  if (!IsMainThread()) return;
  LONG l = m_lIndentLevel.load(std::memory_order_relaxed);
  while (!m_lIndentLevel.compare_exchange_weak(l, l > 0 ? l - 1 : 0, std::memory_order_relaxed)) {
  }
}

void DebugMessageManager::IncrementDisableCount() {
  if (IsMainThread()) m_lDisableCount.fetch_add(1, std::memory_order_relaxed);
}

void DebugMessageManager::DecrementDisableCount() {
  if (!IsMainThread()) return;
  LONG l = m_lDisableCount.load(std::memory_order_relaxed);
  while (!m_lDisableCount.compare_exchange_weak(l, l > 0 ? l - 1 : 0, std::memory_order_relaxed)) {
  }
}

std::vector<DebugMessageManager::RecordedLine> DebugMessageManager::GetRecordedLines() const {
  LineRecord& rRecord = GetLineRecord();
  std::lock_guard<std::mutex> lock(rRecord.mutex);
  return std::vector<RecordedLine>(rRecord.lines.begin(), rRecord.lines.end());
}

void DebugMessageManager::ClearRecordedLines() {
  LineRecord& rRecord = GetLineRecord();
  std::lock_guard<std::mutex> lock(rRecord.mutex);
  rRecord.lines.clear();
}
