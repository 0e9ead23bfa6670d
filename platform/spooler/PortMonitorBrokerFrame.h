#pragma once
// One connection between the spooler's channel and the broker process, over
// a local stream socket, little-endian. It opens with a greeting each way:
//   hello "PKH1", body length, the channel's fresh nonce;
//   welcome "PKW1", body length, the broker's fresh nonce and its proof of
//   the key (a keyed hash of both nonces), which the channel checks: a peer
//   that does not hold the broker's key is no broker.
// Then each exchange:
//   request "PKQ3", body length, then the caller (SID, account name,
//   administrator flag, integrity level) and its proof, the command, the
//   input bytes and the output capacity;
//   reply "PKA1", body length, then the status, the count produced or
//   needed, and the output bytes.
// The caller travels in the frame the channel writes, never in the command's
// own bytes, with its proof: a keyed hash, under the key the broker keeps for
// the spooler (which only the spooler's own account may read), of the
// connection's nonces, the request's number on it, the caller, the command,
// a hash of the input and the output capacity. A frame whose proof does not
// match is refused: a proof is good for one request on one connection.
#include <cstdint>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatspoolExport.h"
#include "PlatformTypes.h"

namespace plat {

class PLATSPOOL_API PortMonitorBrokerFrame {
 public:
  struct Request {
    Identity caller;
    std::vector<BYTE> proof;
    std::u16string command;
    std::vector<BYTE> input;
    DWORD cbOutput = 0;
  };
  struct Reply {
    DWORD status = 0;
    DWORD cbNeeded = 0;
    std::vector<BYTE> output;
  };

  // The largest body either side accepts, and the largest output capacity.
  static constexpr uint32_t kMaxBody = 4u << 20;
  static constexpr DWORD kMaxOutput = 16u << 20;

  // One connection's nonces, and the number of its next request.
  struct Session {
    std::vector<BYTE> channelNonce, brokerNonce;
    uint32_t next = 0;
  };

  // Fills the bytes from the kernel's random generator; false (errno why)
  // when it cannot be read.
  static bool FreshBytes(BYTE* p, size_t cb);
  // The length of the broker's key, of a nonce and of a proof.
  static constexpr size_t kcbKey = 32;
  static constexpr size_t kcbNonce = 32;
  // The proof of the request as the session's next one, under the broker's
  // key (HMAC-SHA-256); empty when it cannot be made.
  static std::vector<BYTE> RequestProof(const std::vector<BYTE>& key, const Session& session,
                                        const Request& request);
  // The broker's proof that it holds the key, for the session's nonces.
  static std::vector<BYTE> BrokerProof(const std::vector<BYTE>& key, const Session& session);
  // The greeting, each side's: false when the peer went, sent no greeting,
  // or (the channel's) did not prove the key. The session is then ready for
  // its first request.
  static bool Greet(int fd, const std::vector<BYTE>& key, Session& rSession);
  static bool Welcome(int fd, const std::vector<BYTE>& key, Session& rSession);
  // HMAC-SHA-256 of `data` under `key`, over the broker's own SHA-256:
  // OpenSSL's keyed-hash interface sets up its providers first, several
  // times the work of a print job's one proof, and the crypto library is the
  // largest the broker would link.
  static std::vector<BYTE> HmacSha256(const std::vector<BYTE>& key, const std::vector<BYTE>& data);
  // The hash runs on the processor's SHA instructions where it has them;
  // a test turns them off (false) to check the portable rounds too. Whether
  // they are used from now on.
  static bool HashOnProcessorForTesting(bool fOn);
  // Whether the request's proof is the one of the session's next request.
  static bool Proves(const std::vector<BYTE>& key, const Session& session, const Request& request);

  static std::vector<BYTE> EncodeRequest(const Request& request);
  static std::vector<BYTE> EncodeReply(const Reply& reply);
  // The body after the 8-byte head; false for a malformed one.
  static bool DecodeRequest(const BYTE* pBody, size_t cbBody, Request& rRequest);
  static bool DecodeReply(const BYTE* pBody, size_t cbBody, Reply& rReply);
  // The head: the magic of its kind and the body's length (at most kMaxBody).
  static bool DecodeHead(const BYTE* pHead, bool fRequest, uint32_t& rcbBody);

  // Whole-frame reads and writes on a socket; false when the peer went.
  // cbAhead: the most body bytes the peer can send in this frame when it
  // sends nothing past it before it is answered (a reply to the request
  // sent); they are read with the head. A read that meets bytes past the
  // frame refuses it. 0: the head is read alone (a peer that may send more).
  static bool Send(int fd, const std::vector<BYTE>& frame);
  static bool Receive(int fd, bool fRequest, std::vector<BYTE>& rBody, uint32_t cbAhead = 0);
  // The same for a peer that may send its next frame before this one is
  // answered: the first read takes what the socket holds (a few hundred
  // bytes at most), and what came past the frame waits in rPending, where
  // the next frame starts (the connection's own, empty at its start).
  static bool Receive(int fd, bool fRequest, std::vector<BYTE>& rBody, std::vector<BYTE>& rPending);
  // The most body bytes of the reply to a request for cbOutput bytes.
  static constexpr uint32_t ReplyBodyFor(DWORD cbOutput) { return 12 + cbOutput; }
};

}  // namespace plat
