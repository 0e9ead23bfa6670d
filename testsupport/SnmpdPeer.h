#pragma once
// Debian's snmpd on a high 127.0.0.1 port for the SNMP tests, with its own
// configuration and none of its MIB modules: every object below 1.3.6.1 is
// answered by the tests' pass-through helper (peers/snmp_mib_pass.py) from a
// MIB data file the test writes; sets are recorded in a file the test reads.
// Communities "public" (read) and "private" (write). Start() answers false
// when snmpd is missing; the agent ends with the object, or with the
// program's thread that started it.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "SourceTree.h"

namespace ordantest {

class SnmpdPeer {
 public:
  ~SnmpdPeer();

  static bool Installed() { return access("/usr/sbin/snmpd", X_OK) == 0 && access("/usr/bin/python3", X_OK) == 0; }

  // Lines "<oid> <type> <value>" (integer, string, octet hex, objectid) and
  // "@loop <prefix>" (see the helper). A port, when given, is the agent's
  // UDP port (a device whose web server listens on the same TCP number).
  bool Start(const std::string& krstrMib, int iPort = 0);

  int Port() const { return m_iPort; }

  // Gives the running agent another MIB (lines as Start's) and forgets the
  // sets recorded so far: a suite's cases share one agent, as snmpd's start
  // with its helper costs more than most cases.
  bool Load(const std::string& krstrMib);
  bool Running() const { return m_pid > 0; }

  // The sets the agent received, one "<oid> <type> <value>" line each.
  std::string RecordedSets() const;

  void Stop();

 private:
  bool StartOnce(const std::string& krstrMib, int iPort);
  // True once a socket holds the UDP port, read from the kernel's socket
  // table: a probe binding the port itself would take it from snmpd for
  // that moment, and snmpd, finding it taken, would end.
  static bool PortHeld(int iPort);
  // True when the agent answers a get of sysObjectID.0 within 0.2 s: its
  // helper has started. Asked from the process, as a starting snmpget costs
  // more than the agent's answer.
  static bool Answers(int iPort);

  std::filesystem::path m_dir;
  pid_t m_pid = 0;
  int m_iPort = 0;
};

}  // namespace ordantest
