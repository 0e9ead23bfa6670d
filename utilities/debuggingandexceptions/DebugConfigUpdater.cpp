/*
 * Runs a worker thread that sleeps in DebugConfigSignal::WaitForAny and turns the returned index
 * into an action. The name of the log file in use is a local of UpdaterThread, lent to
 * ReReadConfiguration by reference, so the worker alone reads and updates it.
 */
#include "DebugConfigUpdater.h"

#include <exception>
#include <system_error>

#include "DebugMessageConfiguration.h"
#include "DebugMessageHelperInterface.h"
#include "OrdanAssert.h"
#include "OrdanException.h"

DebugConfigUpdater::DebugConfigUpdater(DebugMessageConfiguration& roConfiguration,
                                       DebugMessageHelperInterface& roHelper, DebugConfigSignal& roStopSignal,
                                       LPCWSTR pszChangeEventName, LPCWSTR pszClearLogEventName)
    : m_oThreadExitEvent(false, CXString()),
      m_roStopSignal(roStopSignal),
      m_oDebugConfigChange(false, CXString(pszChangeEventName)),
      m_oClearLogEvent(false, CXString(pszClearLogEventName)),
      m_oQuitEvent(true, CXString()),
      m_roConfiguration(roConfiguration),
      m_roHelper(roHelper) {
  X_ASSERT_AS(m_oDebugConfigChange.GetHandle() != nullptr, "m_hDebugConfigChange != 0");
  try {
    // The thread starts in the body, once the signals and references it uses are all initialised.
    m_oUpdateThread = std::thread(&DebugConfigUpdater::UpdaterThread, this);
  } catch (const std::system_error&) {
    // No thread was started, so this check fails and reports it; the object lives on without a
    // worker.
    X_ASSERT(m_oUpdateThread.joinable());
  }
}

DebugConfigUpdater::~DebugConfigUpdater() {
  // The quit event is manual-reset and stays set, so the worker sees it even if it is busy now and
  // waits only later.
  m_oQuitEvent.Set();
  if (m_oUpdateThread.joinable()) m_oUpdateThread.join();
}

void DebugConfigUpdater::ReReadConfiguration(CXString& rcsLogFileName) {
  try {
    m_roConfiguration.GetLatestConfigurationInformation(true);
  } catch (const std::exception& e) {
    // The registry failed in a way other than a missing value; the settings
    // read so far stay, and the next change tries again.
    OrdanException::DisplayExceptionMessage(false, false, &e, CXString(u"utilities/debuggingandexceptions/DebugConfigUpdater"),
                                            __LINE__, CXString(u"DebugConfigUpdater::UpdaterThread"), nullptr, nullptr,
                                            CXString(), CXString());
  }
  const CXString csNewName = m_roConfiguration.GetLogFileName();
  // The name is compared even after a failed re-read, against whatever the configuration then
  // returns.
  if (csNewName.Compare(rcsLogFileName.GetLpcwstr()) != 0) {
    m_roHelper.CloseLogFile();
    rcsLogFileName = csNewName;
  }
}

DWORD DebugConfigUpdater::UpdaterThread(DebugConfigUpdater* poUpdater) {
  if (poUpdater == nullptr) return 0;
  CXString csLogFileName = poUpdater->m_roConfiguration.GetLogFileName();
  // The order here fixes the case numbers below and the priority: if a change and a quit are both
  // pending, index 0 is served first and index 3 on the next pass.
  DebugConfigSignal* apoSignals[] = {&poUpdater->m_oDebugConfigChange, &poUpdater->m_oClearLogEvent,
                                     &poUpdater->m_roStopSignal, &poUpdater->m_oQuitEvent};
  for (bool fRunning = true; fRunning;) {
    switch (DebugConfigSignal::WaitForAny(apoSignals, 4)) {
      case 0:
        poUpdater->ReReadConfiguration(csLogFileName);
        break;
      case 1:
        poUpdater->m_roHelper.ClearTheLog();
        break;
      case 2:
      case 3:
        fRunning = false;
        break;
      default:
        X_UNREACHABLE();
        fRunning = false;  // a failing wait would fail again at once
        break;
    }
  }
  const bool bSetEventRet = poUpdater->m_oThreadExitEvent.Set();
  X_ASSERT_AS(bSetEventRet, "bSetEventRet != 0");
  return 0;
}
