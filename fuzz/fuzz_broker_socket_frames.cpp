// The frames the port monitor's broker and its channel read from their
// socket, of any bytes, through a socket pair whose other end a thread
// writes. The first byte: bit 0 the side that reads (0: the broker, which
// welcomes a channel and reads requests; 1: the channel, which greets the
// broker and reads replies), bit 1 a true greeting first (the other side's
// own, under the key both hold) instead of the bytes'. The rest are the
// bytes the other side sends, a byte each (0xFF 0xFF: 0xFF; 0xFF n b: b,
// (n + 1) * 4096 times, so that bodies past the first read's step come from
// small inputs). A broker sends nothing past its welcome before its channel
// has taken it (it answers requests): the bytes follow a true welcome once
// the channel's greeting is over. Each frame read is the next whole frame
// the bytes hold, its body's bytes as sent, and reading stops at the first
// that is not whole or not of its kind; a head that announces more than is
// sent holds no more than what came.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <future>
#include <thread>
#include <vector>

#include "FuzzSupport.h"
#include "PortMonitorBrokerFrame.h"

namespace {

using plat::PortMonitorBrokerFrame;

constexpr size_t kcbMostSent = size_t(5) << 20;

std::vector<BYTE> BytesOf(const uint8_t* p, size_t n) {
  std::vector<BYTE> v;
  for (size_t i = 0; i < n && v.size() < kcbMostSent; ++i) {
    if (p[i] != 0xFF) {
      v.push_back(p[i]);
    } else if (i + 1 < n && p[i + 1] == 0xFF) {
      v.push_back(0xFF);
      ++i;
    } else if (i + 2 < n) {
      v.insert(v.end(), std::min((size_t(p[i + 1]) + 1) * 4096, kcbMostSent - v.size()), p[i + 2]);
      i += 2;
    }
  }
  return v;
}

uint32_t DwordAt(const std::vector<BYTE>& kv, size_t at) {
  return uint32_t(kv[at]) | uint32_t(kv[at + 1]) << 8 | uint32_t(kv[at + 2]) << 16 | uint32_t(kv[at + 3]) << 24;
}

// The whole frames of the magic at the start of the bytes (from `at`).
std::vector<std::vector<BYTE>> WholeFrames(const std::vector<BYTE>& kv, size_t at, uint32_t magic) {
  std::vector<std::vector<BYTE>> vFrames;
  while (kv.size() - at >= 8 && DwordAt(kv, at) == magic) {
    const uint32_t kcb = DwordAt(kv, at + 4);
    if (kcb > PortMonitorBrokerFrame::kMaxBody || kv.size() - at - 8 < kcb) break;
    vFrames.emplace_back(kv.begin() + std::ptrdiff_t(at + 8), kv.begin() + std::ptrdiff_t(at + 8 + kcb));
    at += 8 + kcb;
  }
  return vFrames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool kfChannelReads = (data[0] & 1) != 0, kfTrueGreeting = (data[0] & 2) != 0;
  const std::vector<BYTE> kvSent = BytesOf(data + 1, size - 1);
  const std::vector<BYTE> kvKey(PortMonitorBrokerFrame::kcbKey, 0x5A);
  int afd[2];
  CHECK(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, afd) == 0);
  bool fOtherGreeted = false;
  std::promise<void> oReaderGreeted;
  std::future<void> oGreetingOver = oReaderGreeted.get_future();
  std::thread oOther([&] {
    PortMonitorBrokerFrame::Session oSession;
    if (kfTrueGreeting)
      fOtherGreeted = kfChannelReads ? PortMonitorBrokerFrame::Welcome(afd[1], kvKey, oSession)
                                     : PortMonitorBrokerFrame::Greet(afd[1], kvKey, oSession);
    if (kfTrueGreeting && kfChannelReads) oGreetingOver.wait();
    // The reader may stop before the last byte: the write then fails.
    if (!kfTrueGreeting || fOtherGreeted) PortMonitorBrokerFrame::Send(afd[1], kvSent);
    shutdown(afd[1], SHUT_WR);
  });
  PortMonitorBrokerFrame::Session oSession;
  const bool kfGreeted = kfChannelReads ? PortMonitorBrokerFrame::Greet(afd[0], kvKey, oSession)
                                        : PortMonitorBrokerFrame::Welcome(afd[0], kvKey, oSession);
  oReaderGreeted.set_value();
  // A true greeting is taken; of the bytes, only a channel's hello (a
  // broker's welcome would have to prove a key they do not hold).
  size_t iFrames = 0;
  if (kfTrueGreeting) {
    CHECK(kfGreeted);
  } else {
    const bool kfHello = !kfChannelReads && kvSent.size() >= 8 + PortMonitorBrokerFrame::kcbNonce &&
                         DwordAt(kvSent, 0) == 0x31484B50u && DwordAt(kvSent, 4) == PortMonitorBrokerFrame::kcbNonce;
    CHECK(kfGreeted == kfHello);
    iFrames = 8 + PortMonitorBrokerFrame::kcbNonce;
  }
  size_t cFrames = 0;
  if (kfGreeted) {
    const std::vector<std::vector<BYTE>> kvExpected =
        WholeFrames(kvSent, kfTrueGreeting ? 0 : iFrames, kfChannelReads ? 0x31414B50u : 0x33514B50u);
    std::vector<BYTE> vBody;
    for (;; ++cFrames) {
      const bool kfRead = PortMonitorBrokerFrame::Receive(afd[0], !kfChannelReads, vBody);
      CHECK(vBody.capacity() <= 4 * kvSent.size() + (size_t(256) << 10));
      if (!kfRead) break;
      CHECK(cFrames < kvExpected.size() && vBody == kvExpected[cFrames]);
      if (kfChannelReads) {
        PortMonitorBrokerFrame::Reply oReply;
        PortMonitorBrokerFrame::DecodeReply(vBody.data(), vBody.size(), oReply);
      } else {
        PortMonitorBrokerFrame::Request oRequest;
        if (PortMonitorBrokerFrame::DecodeRequest(vBody.data(), vBody.size(), oRequest))
          PortMonitorBrokerFrame::Proves(kvKey, oSession, oRequest);
        ++oSession.next;
      }
    }
    CHECK(cFrames == kvExpected.size());
  }
  close(afd[0]);
  oOther.join();
  close(afd[1]);
  if (kfTrueGreeting) CHECK(fOtherGreeted);
  return 0;
}
