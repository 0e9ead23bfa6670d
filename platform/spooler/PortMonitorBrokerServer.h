#pragma once
// The broker process's side: it runs under the spooler's account (the local
// system account), listens on "portkeep.sock" in the spooler's folder of
// the platform root and answers each connection's requests on a thread of
// its own. The caller of a request is the identity the channel's frame names
// (PortMonitorBrokerFrame.h), from a peer of this Linux account only
// (SO_PEERCRED); the keys a caller opened close when its connection goes.
//
// One broker per platform root: a second one finds the first holding the
// folder's lock and leaves. It ends when the process that started it ends
// or when its socket is no longer the folder's.
#include <string>

#include "PlatspoolExport.h"

namespace plat {

class PLATSPOOL_API PortMonitorBrokerServer {
 public:
  // The socket of the root's broker; empty when its path does not fit.
  static std::string SocketPath();
  // Serves until the parent (parentPid, 0 for none) ends or the socket goes;
  // the process's exit status.
  static int Run(int parentPid);
};

}  // namespace plat
