#pragma once
// The spooler's side of the broker process: one connection per process,
// shared by its threads one exchange at a time, to the broker of the current
// platform root, which it starts (the program "portkeepd" beside this
// library) when none answers. The connection follows the root and is made
// again after a fork; the keys the process opened close with it.
//
// An exchange that cannot reach the broker answers 1722 (the server is
// unavailable) and changes nothing known to the caller; one the broker has
// no room for, its account holding its share of the broker's connections,
// answers 1723 (the server is too busy). A broker that ends under an
// exchange (its starter ended) is followed by the next one.
//
// Every wait on the broker has a bound: a connection and its greeting
// 10 s, an answer 30 s, the end of the broker this process started 30 s
// (then it is killed). A broker past one is stopped or hung: one this
// process started is ended and the exchange goes to the next, another
// process's is asked no more while it listens (1722 at once), unless it
// lingers with its starter gone, when it is ended too; a second
// silent broker within a minute makes every exchange answer 1722 at once
// for a minute.
#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatspoolExport.h"
#include "PortMonitorBrokerFrame.h"
#include "PlatformTypes.h"

namespace plat {

class PLATSPOOL_API PortMonitorBrokerClient {
 public:
  PortMonitorBrokerClient();
  // End().
  ~PortMonitorBrokerClient();
  PortMonitorBrokerClient(const PortMonitorBrokerClient&) = delete;
  PortMonitorBrokerClient& operator=(const PortMonitorBrokerClient&) = delete;

  // One command as `caller`, the XcvDataW handler's contract.
  DWORD Exchange(const std::u16string& command, const BYTE* pInput, DWORD cbInput, BYTE* pOutput, DWORD cbOutput,
                 DWORD* pcbNeeded, const Identity& caller);
  // Starts the root's broker when none answers, and returns at once; the
  // next exchange waits for that broker rather than starting another.
  void StartAhead();
  // Closes the connection and ends the broker this process started through
  // this object, returning once that broker has ended and its writes are
  // done; one started to linger that served is let serve on. A later
  // exchange connects again.
  void End();
  // The broker program beside this library.
  static std::string ProgramPath();
  // No wait on the broker lasts longer than this many seconds (0: the
  // bounds above).
  static void LimitWaitsForTesting(int iSeconds);
  // The brokers started from now on get these variables of this process's
  // environment too (a test's injected disks), beside their own few.
  static void PassToBrokerForTesting(const std::vector<std::string>& krvNames);
  // The brokers this process starts from now on serve on after it has
  // ended, for the root's next jobs, until idle for iSeconds (0 to 60; 0:
  // they end with it): a program run once per job starts one broker for a
  // run of jobs, not one each. Not in a sanitizer's build, nor with a
  // test's variables passed.
  static void LetBrokersOutliveTheProcess(int iSeconds);

 private:
  // The current root's socket path; the connection's while the root is the
  // one it was made for.
  std::string SocketPath();
  bool Connected(const std::string& socketPath);
  bool Connect(const std::string& socketPath);
  // ahead: before any request, the broker saying nothing of a start that fails.
  bool Start(bool ahead);
  // Connected to the root's broker, started and waited for when needed;
  // never to the process `ended` (0 for none). 0, else what the exchange
  // answers: after a broker said it cannot start, none is started again
  // for the root by any client of the process for a while, each exchange
  // meanwhile answering why at once.
  DWORD Reach(const std::string& socketPath, pid_t ended);
  // Whether the broker this object started has ended (and is reaped).
  bool StartedEnded();
  // Whether the last broker started through this object that ended did so
  // before this object was ever connected to it, and not with 0.
  bool StartedFailedUnserved() const;
  // Whether pid is the broker this process started through this object.
  bool StartedIs(pid_t pid) const;
  // The broker pid let a wait run out: it is asked no more, and ended when
  // this object started it. 0 when another broker may be tried, else what
  // the exchange answers (another's broker, or a second silent one within
  // a minute, after which exchanges answer at once for a minute); either
  // is said once, in one line.
  DWORD Silenced(const std::string& socketPath, pid_t pid);
  void Disconnect();
  // Asks the broker this object started to end and waits for it (bounded);
  // fLetLinger: one started to linger that served is let go instead.
  void StopStarted(bool fLetLinger = false);
  void CloseWords();

  std::mutex m_lock;
  int m_fd = -1;
  pid_t m_fdPid = 0;
  pid_t m_peer = 0;  // the broker's process at the other end
  std::string m_socket;
  uint64_t m_fdGeneration = 0;    // the root's generation m_socket was made in
  uint64_t m_pathGeneration = 0;  // that of the path SocketPath() made last
  std::vector<BYTE> m_key;  // the broker's, read as the spooler when connecting
  PortMonitorBrokerFrame::Session m_session;  // the connection's nonces and next request
  pid_t m_started = 0;
  pid_t m_startedBy = 0;  // the process that started m_started (not a child made by fork)
  std::string m_startedSocket;  // the socket of the root m_started serves
  int m_startedExit = -1;       // the exit status of the last one that ended
  bool m_startedAhead = false;  // whether m_started (or the last that ended) was started ahead
  bool m_startedServed = false;  // whether this object was connected to m_started (or the last that ended)
  bool m_startedLingers = false;  // whether m_started was started to linger
  pid_t m_silent = 0;  // the broker the last Connect found silent (0: none)
  int m_startedWords = -1;  // the pipe m_started's standard error writes into
};

}  // namespace plat
