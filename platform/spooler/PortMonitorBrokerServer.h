#pragma once
// The broker process's side: it runs under the spooler's account (the local
// system account), listens on "portkeep.sock" in the spooler's folder of
// the platform root and answers each connection's requests on a thread of
// its own. The caller of a request is the identity the channel's frame names
// (PortMonitorBrokerFrame.h), from a peer of this Linux account only
// (SO_PEERCRED), when the frame's proof matches it under the key the broker
// made at its start ("portkeep.key" beside the socket, readable by the local
// system account alone); a frame that claims a caller it cannot prove is
// answered 5, nothing done, and noted in "portkeep.log". The keys a caller
// opened close when its connection goes. A connection proves itself by its
// first request: one that has not within a few seconds is ended, and only
// the newest few unproved ones are held at once. A proved connection is the
// account's of that first request, and no account holds more than half of
// the connections the broker takes: one past its share is answered 1723
// (the server is too busy) and ended.
//
// Asked to end (SIGTERM, by its starter before that ends), or once its
// starter has gone, the broker takes no one new, answers what is under way
// and the channels that hold its keys for a few seconds at most, ends the
// other connections at once and closes the stores it opened before it exits.
//
// One broker per platform root: a second one waits while the first holds
// the folder's lock (about 10 s at most, and no longer than its own parent
// lives), then serves. It ends as soon as the process that started it ends,
// or when its socket is no longer the folder's. One started to linger
// ("--linger") serves on after its starter's end, as the spooler's monitor
// stays loaded between jobs, and ends when no one has connected for a few
// seconds, or as its socket or key goes.
//
// It starts with an environment and standard streams of its own, never its
// starter's (PortMonitorBrokerClient.cpp): its standard error reaches its
// starter only until it serves, then goes nowhere (one run by hand, with
// no starter to end with, keeps it).
#include <string>
#include <vector>

#include "PlatspoolExport.h"
#include "PlatformTypes.h"

namespace plat {

class PLATSPOOL_API PortMonitorBrokerServer {
 public:
  // The socket of the root's broker; empty when its path does not fit.
  static std::string SocketPath();
  // The broker's key beside it, and its log of refused frames.
  static std::string KeyPath();
  static std::string LogPath();
  // The key of the root's broker as the spooler reads it, for the identity
  // the thread acts as: empty when that identity may not read it (only the
  // local system account may) or there is none.
  static std::vector<BYTE> ReadKey();
  // Serves until the parent (parentPid, 0 for none) ends or the socket goes;
  // with lingerSeconds, after the parent's end until no connection has come
  // for that long, the socket goes, or its key does. The process's exit
  // status: 0, or one of these when it cannot start (said in one line on
  // its standard error when sayCannotStart).
  static int Run(int parentPid, bool sayCannotStart = true, int lingerSeconds = 0);
  // How long a broker its starter lets outlive it (PortMonitorBrokerClient)
  // serves on when idle.
  static constexpr int kLingerSeconds = 10;
  static constexpr int kExitCannotStart = 2;
  static constexpr int kExitDiskFull = 3;
  // It ran out of memory as it served (no thread for a connection): it
  // ended in order, saying so in kszNoMemory, which its starter says for it
  // (its standard error goes nowhere by then).
  static constexpr int kExitNoMemory = 4;
  static constexpr char kszNoMemory[] = "portkeepd: the port monitor ran out of memory and ended\n";
  // The descriptor its starter starts it from (the program's folder, judged
  // with the program), which the broker lets go as it starts.
  static constexpr int kfdImage = 3;
  // Whether this build runs under a sanitizer: the broker keeps the
  // sanitizer's settings and says its report to its starter.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  static constexpr bool kfSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  static constexpr bool kfSanitized = true;
#else
  static constexpr bool kfSanitized = false;
#endif
#else
  static constexpr bool kfSanitized = false;
#endif
};

}  // namespace plat
