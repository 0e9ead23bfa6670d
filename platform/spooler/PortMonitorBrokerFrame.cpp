#include "PortMonitorBrokerFrame.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#if __has_include(<sys/platform/x86.h>)
#if defined(__clang__)
// The C library's header spells C's _Bool, which only GCC's C++ takes.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#endif
#endif

namespace plat {

namespace {

constexpr uint32_t kauRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The blocks through the processor's SHA instructions (x86's SHA
// extensions): a block in some 150 instructions, against some 4,000 of the
// portable rounds, and each proof hashes a dozen.
#if defined(__x86_64__) || defined(__i386__)
bool ProcessorHashes() {
#if __has_include(<sys/platform/x86.h>)
  // As the C library found the processor at the start: an instruction that
  // asks the processor is a trip to the hypervisor in a virtual machine.
  return CPU_FEATURE_ACTIVE(SHA) && CPU_FEATURE_ACTIVE(SSSE3) && CPU_FEATURE_ACTIVE(SSE4_1);
#else
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_SSSE3) == 0 || (c & bit_SSE4_1) == 0) return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_SHA) != 0;
#endif
}

__attribute__((target("sha,ssse3,sse4.1"))) void ProcessorBlocks(uint32_t* puState, const BYTE* p, size_t cBlocks) {
  const __m128i kSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  // The state as the instructions take it: ABEF and CDGH.
  __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(puState)), 0xB1);
  __m128i cdgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(puState + 4)), 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, cdgh, 8);
  cdgh = _mm_blend_epi16(cdgh, cdab, 0xF0);
  for (; cBlocks > 0; --cBlocks, p += 64) {
    const __m128i kAbefBefore = abef, kCdghBefore = cdgh;
    __m128i aw[4];  // the last 16 words of the schedule, 4 at a time
    for (int i = 0; i < 16; ++i) {
      __m128i w;
      if (i < 4) {
        w = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), kSwap);
      } else {
        w = _mm_sha256msg1_epu32(aw[i & 3], aw[(i + 1) & 3]);
        w = _mm_add_epi32(w, _mm_alignr_epi8(aw[(i + 3) & 3], aw[(i + 2) & 3], 4));
        w = _mm_sha256msg2_epu32(w, aw[(i + 3) & 3]);
      }
      aw[i & 3] = w;
      __m128i k = _mm_add_epi32(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kauRound + 4 * i)));
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);
      k = _mm_shuffle_epi32(k, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, k);
    }
    abef = _mm_add_epi32(abef, kAbefBefore);
    cdgh = _mm_add_epi32(cdgh, kCdghBefore);
  }
  const __m128i kFeba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i kDchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(puState), _mm_blend_epi16(kFeba, kDchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(puState + 4), _mm_alignr_epi8(kDchg, kFeba, 8));
}
#else
bool ProcessorHashes() { return false; }
void ProcessorBlocks(uint32_t*, const BYTE*, size_t) {}
#endif

// Whether the blocks go through the processor's instructions: it has them
// (they do not change while the process runs), unless a test asks for the
// portable rounds.
std::atomic<bool>& HashOnProcessor() {
  static std::atomic<bool> s_fOnProcessor{ProcessorHashes()};
  return s_fOnProcessor;
}

// SHA-256 (FIPS 180-4), the proof's digest. The broker's own: the crypto
// library it came from is the largest the broker would link, bound in full
// at every start of the broker for this one function.
class Sha256 {
 public:
  static constexpr size_t kcbBlock = 64, kcbDigest = 32;
  void Update(const BYTE* p, size_t cb) {
    m_cbTotal += cb;
    if (m_cbBuffered > 0) {
      const size_t kcb = std::min(cb, kcbBlock - m_cbBuffered);
      std::copy(p, p + kcb, m_abBuffer.begin() + m_cbBuffered);
      m_cbBuffered += kcb;
      p += kcb;
      cb -= kcb;
      if (m_cbBuffered < kcbBlock) return;
      Blocks(m_abBuffer.data(), 1);
      m_cbBuffered = 0;
    }
    // Whole blocks are hashed where they lie.
    Blocks(p, cb / kcbBlock);
    p += cb - cb % kcbBlock;
    cb %= kcbBlock;
    std::copy(p, p + cb, m_abBuffer.begin());
    m_cbBuffered = cb;
  }
  void Final(BYTE* pDigest) {
    const uint64_t kcBits = m_cbTotal * 8;
    static const BYTE kabPad[kcbBlock] = {0x80};
    Update(kabPad, 1 + (kcbBlock + 55 - m_cbBuffered) % kcbBlock);
    BYTE abLength[8];
    for (int i = 0; i < 8; ++i) abLength[i] = BYTE(kcBits >> (56 - 8 * i));
    Update(abLength, sizeof abLength);
    for (int i = 0; i < 8; ++i)
      for (int k = 0; k < 4; ++k) pDigest[4 * i + k] = BYTE(m_auState[i] >> (24 - 8 * k));
  }
  ~Sha256() {
    explicit_bzero(m_abBuffer.data(), m_abBuffer.size());
    explicit_bzero(m_auState.data(), sizeof m_auState);
  }

 private:
  static uint32_t Rotate(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
  void Blocks(const BYTE* p, size_t cBlocks) {
    if (cBlocks == 0) return;
    if (HashOnProcessor().load(std::memory_order_relaxed)) {
      ProcessorBlocks(m_auState.data(), p, cBlocks);
      return;
    }
    for (; cBlocks > 0; --cBlocks, p += kcbBlock) Block(p);
  }
  void Block(const BYTE* p) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
      w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = m_auState[0], b = m_auState[1], c = m_auState[2], d = m_auState[3], e = m_auState[4],
             f = m_auState[5], g = m_auState[6], h = m_auState[7];
    for (int i = 0; i < 64; ++i) {
      const uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + kauRound[i] + w[i];
      const uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    const uint32_t kauAdd[8] = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) m_auState[i] += kauAdd[i];
    explicit_bzero(w, sizeof w);
  }
  std::array<uint32_t, 8> m_auState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<BYTE, kcbBlock> m_abBuffer{};
  size_t m_cbBuffered = 0;
  uint64_t m_cbTotal = 0;
};

constexpr uint32_t kRequestMagic = 0x33514B50u;  // "PKQ3"
constexpr uint32_t kReplyMagic = 0x31414B50u;    // "PKA1"
constexpr uint32_t kHelloMagic = 0x31484B50u;    // "PKH1"
constexpr uint32_t kWelcomeMagic = 0x31574B50u;  // "PKW1"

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

// A frame of the magic, its body at most cbLimit long. The first read may
// take up to cbAhead bytes of the body with the head, from a peer that sends
// nothing past this frame before it is answered: a small frame then comes in
// one read. Bytes past the frame in that read are refused with it, never
// taken for its body. With pPending, the first read takes what the socket
// holds (a few hundred bytes at most), and what came past the frame waits
// there for the next frame, which starts with it.
bool ReceiveFramed(int fd, uint32_t magic, uint32_t cbLimit, std::vector<BYTE>& rBody, size_t cbAhead = 0,
                   std::vector<BYTE>* pPending = nullptr) {
  constexpr size_t kcbHead = 8, kcbMostAhead = 504;
  BYTE first[kcbHead + kcbMostAhead];
  size_t got = 0;
  // What waits is what one read took past a frame, less than the buffer.
  if (pPending != nullptr) {
    got = std::min(pPending->size(), sizeof first);
    std::copy(pPending->begin(), pPending->begin() + ptrdiff_t(got), first);
    pPending->erase(pPending->begin(), pPending->begin() + ptrdiff_t(got));
  }
  const size_t kcbFirst =
      pPending != nullptr ? sizeof first : kcbHead + std::min({cbAhead, kcbMostAhead, size_t(cbLimit)});
  while (got < kcbHead) {
    const ssize_t n = read(fd, first + got, kcbFirst - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += size_t(n);
  }
  Reader in(first, kcbHead);
  uint32_t kind = 0, cbBody = 0;
  if (!in.Dword(kind) || kind != magic || !in.Dword(cbBody) || cbBody > cbLimit) return false;
  if (got - kcbHead > cbBody) {
    if (pPending == nullptr) return false;
    pPending->insert(pPending->begin(), first + kcbHead + cbBody, first + got);
    got = kcbHead + cbBody;
  }
  // The body takes room as its bytes come, never the length the head
  // announces: a peer that announces much and sends little holds little.
  constexpr size_t kcbFirstStep = 64u << 10;
  rBody.assign(first + kcbHead, first + got);
  while (rBody.size() < cbBody) {
    const size_t kcbHave = rBody.size();
    const size_t kcbStep = std::min<size_t>(cbBody - kcbHave, std::max(kcbHave, kcbFirstStep));
    rBody.resize(kcbHave + kcbStep);
    if (!ReadAll(fd, rBody.data() + kcbHave, kcbStep)) return false;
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

std::vector<BYTE> PortMonitorBrokerFrame::HmacSha256(const std::vector<BYTE>& key, const std::vector<BYTE>& data) {
  // RFC 2104: a key longer than the block is hashed first, a shorter one padded with zeros.
  std::array<BYTE, Sha256::kcbBlock> block{};
  if (key.size() > block.size()) {
    Sha256 digest;
    digest.Update(key.data(), key.size());
    digest.Final(block.data());
  } else {
    std::copy(key.begin(), key.end(), block.begin());
  }
  std::array<BYTE, Sha256::kcbBlock> pad;
  std::vector<BYTE> mac(Sha256::kcbDigest);
  {
    Sha256 inner;
    for (size_t i = 0; i < pad.size(); ++i) pad[i] = BYTE(block[i] ^ 0x36);
    inner.Update(pad.data(), pad.size());
    inner.Update(data.data(), data.size());
    inner.Final(mac.data());
  }
  Sha256 outer;
  for (size_t i = 0; i < pad.size(); ++i) pad[i] = BYTE(block[i] ^ 0x5C);
  outer.Update(pad.data(), pad.size());
  outer.Update(mac.data(), mac.size());
  outer.Final(mac.data());
  explicit_bzero(block.data(), block.size());
  explicit_bzero(pad.data(), pad.size());
  return mac;
}

bool PortMonitorBrokerFrame::HashOnProcessorForTesting(bool fOn) {
  const bool kfOn = fOn && ProcessorHashes();
  HashOnProcessor().store(kfOn);
  return kfOn;
}

namespace {

// Every byte is compared, whichever differs: the time tells nothing of the proof.
bool SameProof(const std::vector<BYTE>& expected, const std::vector<BYTE>& given) {
  if (expected.empty() || expected.size() != given.size()) return false;
  BYTE differences = 0;
  for (size_t i = 0; i < expected.size(); ++i) differences |= BYTE(expected[i] ^ given[i]);
  return differences == 0;
}

void PutSession(std::vector<BYTE>& out, const PortMonitorBrokerFrame::Session& session) {
  PutBytes(out, session.channelNonce);
  PutBytes(out, session.brokerNonce);
}

bool FreshNonce(std::vector<BYTE>& rNonce) {
  rNonce.assign(PortMonitorBrokerFrame::kcbNonce, 0);
  return PortMonitorBrokerFrame::FreshBytes(rNonce.data(), rNonce.size());
}

}  // namespace

bool PortMonitorBrokerFrame::FreshBytes(BYTE* p, size_t cb) {
  // The kernel's generator asked directly: one call, no file to open. It
  // answers as /dev/urandom does once it is seeded; before (early at boot)
  // or on a kernel without the call, the device is read.
  size_t got = 0;
  while (got < cb) {
    const ssize_t n = getrandom(p + got, cb - got, GRND_NONBLOCK);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  if (got == cb) return true;
  const int random = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (random < 0) return false;
  const bool read = ReadAll(random, p + got, cb - got);
  close(random);
  if (!read) errno = EIO;
  return read;
}

std::vector<BYTE> PortMonitorBrokerFrame::RequestProof(const std::vector<BYTE>& key, const Session& session,
                                                       const Request& request) {
  if (key.size() != kcbKey || session.channelNonce.size() != kcbNonce || session.brokerNonce.size() != kcbNonce)
    return {};
  std::vector<BYTE> fields;
  PutDword(fields, kRequestMagic);
  PutSession(fields, session);
  PutDword(fields, session.next);
  PutCaller(fields, request.caller);
  PutText(fields, request.command);
  std::vector<BYTE> inputHash(Sha256::kcbDigest);
  {
    Sha256 digest;
    digest.Update(request.input.data(), request.input.size());
    digest.Final(inputHash.data());
  }
  PutBytes(fields, inputHash);
  PutDword(fields, request.cbOutput);
  return HmacSha256(key, fields);
}

std::vector<BYTE> PortMonitorBrokerFrame::BrokerProof(const std::vector<BYTE>& key, const Session& session) {
  if (key.size() != kcbKey || session.channelNonce.size() != kcbNonce || session.brokerNonce.size() != kcbNonce)
    return {};
  std::vector<BYTE> fields;
  PutDword(fields, kWelcomeMagic);
  PutSession(fields, session);
  return HmacSha256(key, fields);
}

bool PortMonitorBrokerFrame::Proves(const std::vector<BYTE>& key, const Session& session, const Request& request) {
  return SameProof(RequestProof(key, session, request), request.proof);
}

bool PortMonitorBrokerFrame::Greet(int fd, const std::vector<BYTE>& key, Session& rSession) {
  rSession = Session();
  if (!FreshNonce(rSession.channelNonce) || !Send(fd, Framed(kHelloMagic, rSession.channelNonce))) return false;
  std::vector<BYTE> body, proof;
  // The broker sends nothing more before the first request.
  constexpr uint32_t kcbMostWelcome = kcbNonce + 4 + 64;
  if (!ReceiveFramed(fd, kWelcomeMagic, kcbMostWelcome, body, kcbMostWelcome)) return false;
  Reader in(body.data(), body.size());
  if (!in.Bytes(rSession.brokerNonce) || !in.Bytes(proof) || !in.AtEnd() || rSession.brokerNonce.size() != kcbNonce)
    return false;
  return SameProof(BrokerProof(key, rSession), proof);
}

bool PortMonitorBrokerFrame::Welcome(int fd, const std::vector<BYTE>& key, Session& rSession) {
  rSession = Session();
  // A channel sends nothing more before the welcome.
  if (!ReceiveFramed(fd, kHelloMagic, kcbNonce, rSession.channelNonce, kcbNonce) ||
      rSession.channelNonce.size() != kcbNonce ||
      !FreshNonce(rSession.brokerNonce))
    return false;
  std::vector<BYTE> body;
  PutBytes(body, rSession.brokerNonce);
  PutBytes(body, BrokerProof(key, rSession));
  return Send(fd, Framed(kWelcomeMagic, body));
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

bool PortMonitorBrokerFrame::Receive(int fd, bool fRequest, std::vector<BYTE>& rBody, uint32_t cbAhead) {
  return ReceiveFramed(fd, fRequest ? kRequestMagic : kReplyMagic, kMaxBody, rBody, cbAhead);
}

bool PortMonitorBrokerFrame::Receive(int fd, bool fRequest, std::vector<BYTE>& rBody, std::vector<BYTE>& rPending) {
  return ReceiveFramed(fd, fRequest ? kRequestMagic : kReplyMagic, kMaxBody, rBody, 0, &rPending);
}

}  // namespace plat
