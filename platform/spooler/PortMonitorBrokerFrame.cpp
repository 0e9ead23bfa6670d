#include "PortMonitorBrokerFrame.h"

#include <errno.h>
// SHA-256's own functions: no provider is set up for them.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace plat {

namespace {

constexpr uint32_t kRequestMagic = 0x32514B50u;  // "PKQ2"
constexpr uint32_t kReplyMagic = 0x31414B50u;    // "PKA1"

void PutDword(std::vector<BYTE>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
}

void PutText(std::vector<BYTE>& out, const std::u16string& text) {
  PutDword(out, uint32_t(text.size()));
  for (char16_t c : text) out.push_back(BYTE(c)), out.push_back(BYTE(c >> 8));
}

void PutBytes(std::vector<BYTE>& out, const std::vector<BYTE>& bytes) {
  PutDword(out, uint32_t(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads fields in order; any read past the end fails them all.
class Reader {
 public:
  Reader(const BYTE* p, size_t cb) : m_p(p), m_cb(cb) {}
  bool Dword(uint32_t& v) {
    if (m_cb - m_at < 4) return false;
    v = uint32_t(m_p[m_at]) | uint32_t(m_p[m_at + 1]) << 8 | uint32_t(m_p[m_at + 2]) << 16 |
        uint32_t(m_p[m_at + 3]) << 24;
    m_at += 4;
    return true;
  }
  bool Byte(BYTE& v) {
    if (m_at >= m_cb) return false;
    v = m_p[m_at++];
    return true;
  }
  bool Text(std::u16string& text) {
    uint32_t n = 0;
    if (!Dword(n) || (m_cb - m_at) / 2 < n) return false;
    text.resize(n);
    for (uint32_t i = 0; i < n; ++i, m_at += 2) text[i] = char16_t(m_p[m_at] | m_p[m_at + 1] << 8);
    return true;
  }
  bool Bytes(std::vector<BYTE>& bytes) {
    uint32_t n = 0;
    if (!Dword(n) || m_cb - m_at < n) return false;
    bytes.assign(m_p + m_at, m_p + m_at + n);
    m_at += n;
    return true;
  }
  bool AtEnd() const { return m_at == m_cb; }

 private:
  const BYTE* m_p;
  size_t m_cb;
  size_t m_at = 0;
};

std::vector<BYTE> Framed(uint32_t magic, const std::vector<BYTE>& body) {
  std::vector<BYTE> frame;
  frame.reserve(8 + body.size());
  PutDword(frame, magic);
  PutDword(frame, uint32_t(body.size()));
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

bool ReadAll(int fd, BYTE* p, size_t cb) {
  while (cb > 0) {
    const ssize_t n = read(fd, p, cb);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    cb -= size_t(n);
  }
  return true;
}

}  // namespace

namespace {

void PutCaller(std::vector<BYTE>& out, const Identity& caller) {
  PutText(out, caller.Sid());
  PutText(out, caller.UserName());
  out.push_back(caller.IsAdministrator() ? 1 : 0);
  PutDword(out, caller.IntegrityLevel());
}

}  // namespace

std::vector<BYTE> PortMonitorBrokerFrame::CallerProof(const std::vector<BYTE>& key, const Identity& caller) {
  if (key.size() != kcbKey) return {};
  std::vector<BYTE> fields;
  PutCaller(fields, caller);
  // A process proves the same caller with the same key exchange after
  // exchange: the last proof is kept. Never destroyed: threads may still
  // exchange during the exit.
  struct LastProof {
    std::mutex lock;
    std::vector<BYTE> key, fields, proof;
  };
  static LastProof* const kpoLast = new LastProof();
  {
    std::lock_guard<std::mutex> guard(kpoLast->lock);
    if (!kpoLast->proof.empty() && kpoLast->key == key && kpoLast->fields == fields) return kpoLast->proof;
  }
  std::vector<BYTE> proof = HmacSha256(key, fields);
  if (proof.empty()) return {};
  std::lock_guard<std::mutex> guard(kpoLast->lock);
  kpoLast->key = key;
  kpoLast->fields = std::move(fields);
  kpoLast->proof = proof;
  return proof;
}

std::vector<BYTE> PortMonitorBrokerFrame::HmacSha256(const std::vector<BYTE>& key, const std::vector<BYTE>& data) {
  // RFC 2104: a key longer than the block is hashed first, a shorter one padded with zeros.
  std::array<BYTE, SHA256_CBLOCK> block{};
  if (key.size() > block.size()) {
    if (SHA256(key.data(), key.size(), block.data()) == nullptr) return {};
  } else {
    std::copy(key.begin(), key.end(), block.begin());
  }
  std::array<BYTE, SHA256_CBLOCK> pad;
  std::vector<BYTE> mac(SHA256_DIGEST_LENGTH);
  SHA256_CTX context;
  for (size_t i = 0; i < pad.size(); ++i) pad[i] = BYTE(block[i] ^ 0x36);
  bool fOk = SHA256_Init(&context) == 1 && SHA256_Update(&context, pad.data(), pad.size()) == 1 &&
             SHA256_Update(&context, data.data(), data.size()) == 1 && SHA256_Final(mac.data(), &context) == 1;
  for (size_t i = 0; i < pad.size(); ++i) pad[i] = BYTE(block[i] ^ 0x5C);
  fOk = fOk && SHA256_Init(&context) == 1 && SHA256_Update(&context, pad.data(), pad.size()) == 1 &&
        SHA256_Update(&context, mac.data(), mac.size()) == 1 && SHA256_Final(mac.data(), &context) == 1;
  OPENSSL_cleanse(block.data(), block.size());
  OPENSSL_cleanse(pad.data(), pad.size());
  OPENSSL_cleanse(&context, sizeof context);
  return fOk ? mac : std::vector<BYTE>();
}

bool PortMonitorBrokerFrame::Proves(const std::vector<BYTE>& key, const Request& request) {
  const std::vector<BYTE> expected = CallerProof(key, request.caller);
  return !expected.empty() && expected.size() == request.proof.size() &&
         CRYPTO_memcmp(expected.data(), request.proof.data(), expected.size()) == 0;
}

std::vector<BYTE> PortMonitorBrokerFrame::EncodeRequest(const Request& request) {
  std::vector<BYTE> body;
  PutCaller(body, request.caller);
  PutBytes(body, request.proof);
  PutText(body, request.command);
  PutBytes(body, request.input);
  PutDword(body, request.cbOutput);
  return Framed(kRequestMagic, body);
}

std::vector<BYTE> PortMonitorBrokerFrame::EncodeReply(const Reply& reply) {
  std::vector<BYTE> body;
  PutDword(body, reply.status);
  PutDword(body, reply.cbNeeded);
  PutBytes(body, reply.output);
  return Framed(kReplyMagic, body);
}

bool PortMonitorBrokerFrame::DecodeRequest(const BYTE* pBody, size_t cbBody, Request& rRequest) {
  Reader in(pBody, cbBody);
  std::u16string sid, user;
  BYTE administrator = 0;
  uint32_t level = 0;
  if (!in.Text(sid) || !in.Text(user) || !in.Byte(administrator) || !in.Dword(level) || administrator > 1 ||
      !in.Bytes(rRequest.proof) || !in.Text(rRequest.command) || !in.Bytes(rRequest.input) ||
      !in.Dword(rRequest.cbOutput) || !in.AtEnd())
    return false;
  if (sid.empty() || sid.size() > 256 || user.size() > 256 || rRequest.proof.size() > 64 ||
      rRequest.command.size() > 256 || rRequest.cbOutput > kMaxOutput)
    return false;
  rRequest.caller = Identity(user, sid, administrator != 0).AtIntegrityLevel(level);
  return true;
}

bool PortMonitorBrokerFrame::DecodeReply(const BYTE* pBody, size_t cbBody, Reply& rReply) {
  Reader in(pBody, cbBody);
  return in.Dword(rReply.status) && in.Dword(rReply.cbNeeded) && in.Bytes(rReply.output) && in.AtEnd();
}

bool PortMonitorBrokerFrame::DecodeHead(const BYTE* pHead, bool fRequest, uint32_t& rcbBody) {
  Reader in(pHead, 8);
  uint32_t magic = 0;
  return in.Dword(magic) && magic == (fRequest ? kRequestMagic : kReplyMagic) && in.Dword(rcbBody) &&
         rcbBody <= kMaxBody;
}

bool PortMonitorBrokerFrame::Send(int fd, const std::vector<BYTE>& frame) {
  size_t done = 0;
  while (done < frame.size()) {
    const ssize_t n = send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool PortMonitorBrokerFrame::Receive(int fd, bool fRequest, std::vector<BYTE>& rBody) {
  BYTE head[8];
  uint32_t cbBody = 0;
  if (!ReadAll(fd, head, sizeof head) || !DecodeHead(head, fRequest, cbBody)) return false;
  rBody.resize(cbBody);
  return ReadAll(fd, rBody.data(), cbBody);
}

}  // namespace plat
