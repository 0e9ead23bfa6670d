// The broker process's server, run on a thread of the target, over its
// socket with several connections and accounts at once. Each input is a
// script of steps, two bytes each, over six connection slots and six
// callers (two users, one of them also under its SID in lower case, an
// administrator, the spooler's account, and a caller whose SID comes from the
// input): open a slot (the true greeting), ask "isready" or "xregistry" as a
// caller with its proof, with a proof that fails, send bytes that are no
// request, close a slot, or open a run of connections that each ask as one
// caller (1 to 4, or 120 to 134 when the caller byte's top bit is set and the
// slot bits are 24 or more). The broker must hold to its bounds: a connection is the
// account of its first proved request, an account's connection past 128 is
// answered 1723 and ended while any other account is still served, a
// request without its proof is answered 5 and its connection kept, a
// connection counts for its account until it ends, and every connection
// that its peer closes ends (and gives back its share) within 20 seconds.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "FuzzSupport.h"
#include "Identity.h"
#include "PlatformUnixSocket.h"
#include "PortMonitorBrokerFrame.h"
#include "PortMonitorBrokerServer.h"

namespace {

using Frame = plat::PortMonitorBrokerFrame;

constexpr size_t kcSlots = 6;
constexpr size_t kMostPerAccount = 128;
constexpr DWORD kdwBusy = 1723;  // RPC_S_SERVER_TOO_BUSY
constexpr DWORD kdwDenied = 5;

std::thread* g_pBroker = nullptr;
std::vector<BYTE>* g_pKey = nullptr;

// The broker ends once its socket is no longer the folder's: the socket
// goes at exit and the thread is joined before the root is removed.
void StopBroker() {
  if (g_pBroker == nullptr) return;
  unlink(plat::PortMonitorBrokerServer::SocketPath().c_str());
  g_pBroker->join();
}

void StartBroker() {
  fuzzsupport::MakePlatformRoot("broker-accounts", true);
  g_pBroker = new std::thread([] { plat::PortMonitorBrokerServer::Run(0, false); });
  std::atexit(StopBroker);
  g_pKey = new std::vector<BYTE>;
  for (int i = 0; i < 2000 && g_pKey->size() != Frame::kcbKey; ++i) {
    usleep(5000);
    struct stat st;
    if (stat(plat::PortMonitorBrokerServer::SocketPath().c_str(), &st) != 0) continue;
    plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
    *g_pKey = plat::PortMonitorBrokerServer::ReadKey();
  }
  CHECK(g_pKey->size() == Frame::kcbKey);
}

std::u16string AccountOf(const std::u16string& krSid) {
  std::u16string str;
  for (char16_t c : krSid) str.push_back(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
  return str;
}

struct Slot {
  int fd = -1;
  Frame::Session session;
  std::u16string account;  // empty while no proved request was taken
};

// A connection of our own, greeted under the broker's key; -1 when the
// broker took none.
int Open(Frame::Session& rSession) {
  const int kfd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  CHECK(kfd >= 0);
  // Long enough for a loaded machine's broker, short of the fuzzer's own limit.
  const timeval kWait{20, 0};
  setsockopt(kfd, SOL_SOCKET, SO_RCVTIMEO, &kWait, sizeof kWait);
  setsockopt(kfd, SOL_SOCKET, SO_SNDTIMEO, &kWait, sizeof kWait);
  CHECK(plat::ConnectUnixSocket(kfd, plat::PortMonitorBrokerServer::SocketPath()) == 0);
  rSession = Frame::Session();
  CHECK(Frame::Greet(kfd, *g_pKey, rSession));
  return kfd;
}

// The peer closes its end; the broker must end its side (after giving back
// the connection's share) within the receive timeout. A broker that ended
// with bytes of ours unread resets the connection: ended too.
void Close(int fd) {
  shutdown(fd, SHUT_WR);
  BYTE ab[256];
  for (;;) {
    const ssize_t kn = read(fd, ab, sizeof ab);
    if (kn == 0 || (kn < 0 && errno == ECONNRESET)) break;
    if (kn < 0 && errno == EINTR) continue;
    if (kn < 0) std::fprintf(stderr, "the broker's end of a closed connection: %s\n", std::strerror(errno));
    CHECK(kn > 0);  // a timeout: the broker holds a connection its peer closed
  }
  close(fd);
}

// Whether the broker ended the connection: its end reads as closed.
bool Ended(int fd) {
  BYTE b = 0;
  return read(fd, &b, 1) == 0;
}

// One request as the caller, proved or not; the reply's status, or -1 when
// none came.
int64_t Ask(int fd, Frame::Session& rSession, const plat::Identity& krCaller, const std::u16string& krCommand,
            const std::vector<BYTE>& krInput, bool fProved) {
  Frame::Request oRequest;
  oRequest.caller = krCaller;
  oRequest.command = krCommand;
  oRequest.input = krInput;
  oRequest.cbOutput = 16;
  oRequest.proof = Frame::RequestProof(*g_pKey, rSession, oRequest);
  if (!fProved) oRequest.proof[0] ^= 1;
  ++rSession.next;
  std::vector<BYTE> vBody;
  Frame::Reply oReply;
  if (!Frame::Send(fd, Frame::EncodeRequest(oRequest)) || !Frame::Receive(fd, false, vBody)) return -1;
  CHECK(Frame::DecodeReply(vBody.data(), vBody.size(), oReply));
  CHECK(oReply.status == 0 || oReply.output.empty());
  return oReply.status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartBroker();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 512) return 0;
  fuzzsupport::Input in{data, size};
  // The input's own caller: its SID's units from the first bytes.
  std::u16string strSid = u"S-1-5-21-";
  for (size_t i = 0, n = in.Byte() % 12; i < n; ++i) strSid.push_back(char16_t(in.Byte() | (in.Byte() << 8)));
  const std::array<plat::Identity, 6> kaCallers = {
      plat::Identity(u"ann", u"S-1-5-21-7-7-7-1001", false),
      plat::Identity(u"ann", u"s-1-5-21-7-7-7-1001", false),
      plat::Identity(u"bob", u"S-1-5-21-7-7-7-1002", false),
      plat::Identity(u"root", u"S-1-5-21-7-7-7-500", true),
      plat::Identity::LocalSystem(),
      plat::Identity(u"odd", strSid, false)};
  std::array<Slot, kcSlots> aSlots;
  // What each account holds: the open slots counted for it, and the runs'
  // connections still open.
  std::map<std::u16string, size_t> mHeld;
  std::vector<int> vRun;
  std::u16string strRunAccount;
  const auto kfnAskSlot = [&](Slot& rSlot, const plat::Identity& krCaller, const std::u16string& krCommand,
                              const std::vector<BYTE>& krInput, bool fProved) {
    const int64_t kllStatus = Ask(rSlot.fd, rSlot.session, krCaller, krCommand, krInput, fProved);
    if (!fProved) {
      CHECK(kllStatus == kdwDenied);
      return;
    }
    if (!rSlot.account.empty()) {
      CHECK(kllStatus >= 0 && kllStatus != kdwBusy);
      if (krCommand == u"isready") CHECK(kllStatus == 0);
      return;
    }
    const std::u16string kstrAccount = AccountOf(krCaller.Sid());
    if (mHeld[kstrAccount] >= kMostPerAccount) {
      CHECK(kllStatus == kdwBusy);
      CHECK(Ended(rSlot.fd));
      close(rSlot.fd);
      rSlot = Slot();
      return;
    }
    CHECK(kllStatus >= 0 && kllStatus != kdwBusy);
    if (krCommand == u"isready") CHECK(kllStatus == 0);
    rSlot.account = kstrAccount;
    ++mHeld[kstrAccount];
  };
  const auto kfnCloseSlot = [&](Slot& rSlot) {
    if (rSlot.fd < 0) return;
    Close(rSlot.fd);
    if (!rSlot.account.empty()) --mHeld[rSlot.account];
    rSlot = Slot();
  };
  const auto kfnEndRun = [&] {
    for (int fd : vRun) Close(fd);
    mHeld[strRunAccount] -= vRun.size();
    vRun.clear();
  };
  while (!in.Empty()) {
    const uint8_t kbStep = in.Byte(), kbArgument = in.Byte();
    Slot& rSlot = aSlots[(kbStep >> 3) % kcSlots];
    const plat::Identity& krCaller = kaCallers[kbArgument % kaCallers.size()];
    switch (kbStep & 7) {
      case 0:
        kfnCloseSlot(rSlot);
        rSlot.fd = Open(rSlot.session);
        break;
      case 1:
      case 2:
        if (rSlot.fd >= 0) kfnAskSlot(rSlot, krCaller, u"isready", {}, (kbStep & 7) == 1);
        break;
      case 3:
        // Any record bytes; the status is the broker's to give.
        if (rSlot.fd >= 0) {
          std::vector<BYTE> vInput;
          for (size_t i = 0, n = kbArgument >> 3; i < n; ++i) vInput.push_back(in.Byte());
          kfnAskSlot(rSlot, krCaller, kbArgument & 4 ? u"xregistry" : u"XRemoveSID", vInput, true);
        }
        break;
      case 4:
        // A head and any bytes, then the end: the connection ends whatever
        // they were, and gives back its share.
        if (rSlot.fd >= 0) {
          std::vector<BYTE> vBytes = {BYTE('P'), BYTE('K'), BYTE('Q'), BYTE('3'), kbArgument, 0, 0, 0};
          for (size_t i = 0; i < kbArgument && !in.Empty(); ++i) vBytes.push_back(in.Byte());
          CHECK(Frame::Send(rSlot.fd, vBytes));
          kfnCloseSlot(rSlot);
        }
        break;
      case 5:
        kfnCloseSlot(rSlot);
        break;
      case 6: {
        // A run of one caller's connections, each asking once.
        kfnEndRun();
        strRunAccount = AccountOf(krCaller.Sid());
        // Most runs are short: a long one costs a thread of the broker's a
        // connection.
        const size_t kcRun = (kbArgument & 0x80) != 0 && (kbStep >> 3) >= 24 ? 120 + ((kbStep >> 3) - 24) * 2
                                                                            : (kbStep >> 3) % 4 + 1;
        for (size_t i = 0; i < kcRun; ++i) {
          Frame::Session oSession;
          const int kfd = Open(oSession);
          const int64_t kllStatus = Ask(kfd, oSession, krCaller, u"isready", {}, true);
          if (mHeld[strRunAccount] >= kMostPerAccount) {
            CHECK(kllStatus == kdwBusy);
            CHECK(Ended(kfd));
            close(kfd);
            continue;
          }
          CHECK(kllStatus == 0);
          vRun.push_back(kfd);
          ++mHeld[strRunAccount];
        }
        break;
      }
      case 7:
        kfnEndRun();
        break;
    }
  }
  kfnEndRun();
  for (Slot& rSlot : aSlots) kfnCloseSlot(rSlot);
  return 0;
}
