#pragma once
// The process-wide debug-message facility: the gate every message site tests,
// the indentation of nested lines and the output of finished lines.
//
// Until the debug configuration is read from the registry the manager admits
// every category, shows methods and file names, and sends its lines to an
// in-memory record (the last kMaxRecordedLines lines) that tests read.
#include <atomic>
#include <thread>
#include <vector>

#include "CXString.h"
#include "DebugMessageCategories.h"
#include "OrdanDebugMessage.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API DebugMessageManager {
 public:
  // One output line as it was written, with the record it was made from.
  struct RecordedLine {
    CXString csLine;  // indentation, text, "\r\n"
    DebugMessageCategories oCategories;
    OrdanDebugMessage oMessage;
  };
  static constexpr size_t kMaxRecordedLines = 4096;

  DebugMessageManager();
  ~DebugMessageManager();
  DebugMessageManager(const DebugMessageManager&) = delete;
  DebugMessageManager& operator=(const DebugMessageManager&) = delete;

  bool IsInitialized() const { return m_lInitialized == 1; }
  bool IsEnabled() const { return m_lDisableCount.load(std::memory_order_relaxed) == 0; }
  bool AreMessagesEnabledByConfiguration() const { return m_fMessagesEnabled; }
  bool IsShowFileName() const { return m_fShowFileName; }
  bool IsShowMethod() const { return m_fShowMethod; }
  bool IsMainThread() const;

  // The category test. Hands back, through the second argument, the set it
  // tested.
  bool AllowsMessageWithTheseCategories(const DebugMessageCategories& kroRequested,
                                        DebugMessageCategories& roMatched) const;

  // Builds one line of the message and outputs it. No lock is taken by the
  // caller; the output serialises itself.
  void AddMessage(bool fPerformanceMessage, const DebugMessageCategories& kroRequested,
                  const DebugMessageCategories& kroMatched, bool fWithColumns, const OrdanDebugMessage& kroMessage);

  // Nesting of the main thread's lines; other threads leave the level alone.
  void IncrementIndentLevel();
  void DecrementIndentLevel();  // never below 0
  LONG GetIndentLevel() const { return m_lIndentLevel.load(std::memory_order_relaxed); }

  // Suppression of every message while the count is not 0 (main thread only).
  void IncrementDisableCount();
  void DecrementDisableCount();  // never below 0

  // The in-memory record of output lines, oldest first.
  std::vector<RecordedLine> GetRecordedLines() const;
  void ClearRecordedLines();

 private:
  void OutputDebugMessageString(const RecordedLine& kroLine);

  LONG m_lInitialized;  // 1 from the end of construction until destruction begins
  std::atomic<LONG> m_lDisableCount;
  std::atomic<LONG> m_lIndentLevel;
  std::thread::id m_idMainThread;
  bool m_fMessagesEnabled;
  bool m_fShowFileName;
  bool m_fShowMethod;
  DebugMessageCategories m_oAllowedCategories;
};

// The one manager of the process, built when toolbase loads.
extern TOOLBASE_API DebugMessageManager goDbgMsgMgr;
TOOLBASE_API DebugMessageManager& GetDebugMessageManager();
