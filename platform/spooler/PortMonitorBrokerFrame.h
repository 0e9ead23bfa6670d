#pragma once
// One exchange between the spooler's channel and the broker process, over
// a local stream socket, little-endian:
//   request "PKQ2", body length, then the caller (SID, account name,
//   administrator flag, integrity level) and its proof, the command, the
//   input bytes and the output capacity;
//   reply "PKA1", body length, then the status, the count produced or
//   needed, and the output bytes.
// The caller travels in the frame the channel writes, never in the command's
// own bytes, with its proof: a keyed hash of the caller under the key the
// broker keeps for the spooler (CallerProof), which only the spooler's own
// account may read. A frame whose proof does not match the caller it names
// is refused; the broker also learns the peer process from the socket.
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

  // The length of the broker's key and of a proof.
  static constexpr size_t kcbKey = 32;
  // The proof of `caller` under the broker's key (HMAC-SHA-256 over the
  // caller's fields as the frame carries them); empty when it cannot be made.
  static std::vector<BYTE> CallerProof(const std::vector<BYTE>& key, const Identity& caller);
  // HMAC-SHA-256 of `data` under `key`, over the broker's own SHA-256:
  // OpenSSL's keyed-hash interface sets up its providers first, several
  // times the work of a print job's one proof, and the crypto library is the
  // largest the broker would link.
  static std::vector<BYTE> HmacSha256(const std::vector<BYTE>& key, const std::vector<BYTE>& data);
  // Whether the request's proof is the one of the caller it names.
  static bool Proves(const std::vector<BYTE>& key, const Request& request);

  static std::vector<BYTE> EncodeRequest(const Request& request);
  static std::vector<BYTE> EncodeReply(const Reply& reply);
  // The body after the 8-byte head; false for a malformed one.
  static bool DecodeRequest(const BYTE* pBody, size_t cbBody, Request& rRequest);
  static bool DecodeReply(const BYTE* pBody, size_t cbBody, Reply& rReply);
  // The head: the magic of its kind and the body's length (at most kMaxBody).
  static bool DecodeHead(const BYTE* pHead, bool fRequest, uint32_t& rcbBody);

  // Whole-frame reads and writes on a socket; false when the peer went.
  static bool Send(int fd, const std::vector<BYTE>& frame);
  static bool Receive(int fd, bool fRequest, std::vector<BYTE>& rBody);
};

}  // namespace plat
