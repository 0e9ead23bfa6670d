#include "DataEncrypter.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "CXString.h"
#include "CryptoTypes.h"
#include "DataProtection.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "LastError.h"
#include "MessageText.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

namespace {

// Fixed program constants: every build that shares protected or obfuscated
// data must keep them.
constexpr char16_t kEntropyWord1[] = u"Marro";
constexpr char16_t kEntropyWord2[] = u"wQuil";
constexpr char16_t kEntropyWord3[] = u"lBoard";
constexpr BYTE kEntropyByte1 = 0x5A;
constexpr BYTE kEntropyByte2 = 0xC3;
constexpr char16_t kDescription[] = u"ODQ";
constexpr char kSimple1Key[] = "q7Vt2LmX9pZc4RwY8sNb3KdH6fJg1A";
constexpr int kcchSimple1 = 30;
static_assert(sizeof(kSimple1Key) == kcchSimple1 + 1, "the Simple1 key has 30 characters");
constexpr DWORD kdwObfuscationIncrement = 0x9E3779B9u;

constexpr DWORD kdwEntropySize = 34;
BYTE g_abEntropy[kdwEntropySize];
CRYPTOAPI_BLOB g_dbEntropy = {0, nullptr};
std::atomic<bool> g_fEntropyBuilt{false};
std::once_flag g_oEntropyOnce;

void AppendWord(ByteBuffer& rbuf, const char16_t* pszWord) {
  for (const char16_t* p = pszWord; *p != 0; ++p) {
    rbuf.appendByte(static_cast<BYTE>(*p & 0xFF));
    rbuf.appendByte(static_cast<BYTE>(*p >> 8));
  }
}

ByteBuffer BuildEntropy() {
  ByteBuffer buf;
  AppendWord(buf, kEntropyWord1);
  buf.appendByte(kEntropyByte1);
  AppendWord(buf, kEntropyWord2);
  buf.appendByte(kEntropyByte2);
  AppendWord(buf, kEntropyWord3);
  return buf;
}

// Copies the platform's output block and frees it.
ByteBuffer TakeBlob(DATA_BLOB& rBlob) {
  ByteBuffer buf(rBlob.pbData, rBlob.cbData);
  if (rBlob.pbData != nullptr) {
    std::memset(rBlob.pbData, 0, rBlob.cbData);
    LocalFree(rBlob.pbData);
  }
  rBlob.pbData = nullptr;
  rBlob.cbData = 0;
  return buf;
}

void PublishEntropy(const ByteBuffer& krbufEntropy) {
  std::call_once(g_oEntropyOnce, [&krbufEntropy] {
    X_ASSERT(krbufEntropy.getDword() == kdwEntropySize);
    std::memcpy(g_abEntropy, krbufEntropy.getLpbyte(), kdwEntropySize);
    g_dbEntropy.cbData = kdwEntropySize;
    g_dbEntropy.pbData = g_abEntropy;
    g_fEntropyBuilt.store(true, std::memory_order_release);
  });
}

ByteBuffer Simple1(const CXString& krcsText) {
  const int iLength = krcsText.GetLength();
  X_ASSERT((iLength <= 30), u"Unable to encrypt strings larger than 30 characters.");
  ByteBuffer buf;
  if (iLength > kcchSimple1) return buf;
  bool fWide = false;
  for (int i = 0; i < iLength; ++i) {
    const WCHAR ch = krcsText[i];
    fWide = fWide || ch > 0xFF;
    buf.push_back(static_cast<BYTE>((ch & 0xFF) ^ static_cast<BYTE>(kSimple1Key[i])));
  }
  X_ASSERT(!fWide, u"Characters above U+00FF lose their high byte.");
  return buf;
}

}  // namespace

DataEncrypter::DataEncrypter() : m_bufEntropy(BuildEntropy()) { PublishEntropy(m_bufEntropy); }

DataEncrypter::~DataEncrypter() = default;

const _CRYPTOAPI_BLOB& DataEncrypter::GetEntropy() {
  // Data protected before any instance existed would otherwise carry no
  // entropy and fail to open once one did.
  if (!g_fEntropyBuilt.load(std::memory_order_acquire)) PublishEntropy(BuildEntropy());
  return g_dbEntropy;
}

ByteBuffer DataEncrypter::EncryptStringWithOrdanSimple1(const CXString& krcsText) { return Simple1(krcsText); }

bool DataEncrypter::CarriesWithOrdanSimple1(const CXString& krcsText) {
  if (krcsText.GetLength() > kcchSimple1) return false;
  for (int i = 0; i < krcsText.GetLength(); ++i)
    if (krcsText[i] > 0xFF) return false;
  return true;
}

ByteBuffer DataEncrypter::DecryptStringWithOrdanSimple1(const CXString& krcsText) { return Simple1(krcsText); }

ByteBuffer DataEncrypter::EncryptBytes(const ByteBuffer& krbufData) {
  static const BYTE kbEmpty = 0;
  DATA_BLOB in = {krbufData.getDword(),
                  krbufData.empty() ? const_cast<BYTE*>(&kbEmpty) : const_cast<BYTE*>(krbufData.getLpbyte())};
  DATA_BLOB entropy = GetEntropy();
  DATA_BLOB out = {0, nullptr};
  if (!CryptProtectData(&in, kDescription, &entropy, nullptr, nullptr, 0, &out)) {
    const DWORD dwError = GetLastError();
    X_THROW(ExceptionDataEncrypterFailure, u"Encryption failed: %s",
            OrdanUtilities::FormatLastErrorDisplayString(dwError, true));
  }
  return TakeBlob(out);
}

ByteBuffer DataEncrypter::DecryptBytes(const ByteBuffer& krbufData) {
  DATA_BLOB in = {krbufData.getDword(), const_cast<BYTE*>(krbufData.getLpbyte())};
  DATA_BLOB entropy = GetEntropy();
  DATA_BLOB out = {0, nullptr};
  if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    const DWORD dwError = GetLastError();
    X_THROW(ExceptionDataEncrypterFailure, u"Decryption failed: %s",
            OrdanUtilities::FormatLastErrorDisplayString(dwError, true));
  }
  return TakeBlob(out);
}

ByteBuffer DataEncrypter::EncryptString(const CXString& krcsText) {
  ByteBuffer buf;
  buf.append(krcsText);
  ByteBuffer bufResult = EncryptBytes(buf);
  if (!buf.empty()) std::memset(buf.data(), 0, buf.size());
  return bufResult;
}

CXString DataEncrypter::DecryptString(const ByteBuffer& krbufData) {
  ByteBuffer buf = DecryptBytes(krbufData);
  CXString csText = buf.getAsStringValue();
  if (!buf.empty()) std::memset(buf.data(), 0, buf.size());
  return csText;
}

ByteBuffer DataEncrypter::ObfuscateData(const ByteBuffer& krbufData) {
  ByteBuffer buf(krbufData);
  const size_t n = buf.size();
  const DWORD dwSeed = static_cast<DWORD>(static_cast<BYTE>(kSimple1Key[0])) |
                       (static_cast<DWORD>(static_cast<BYTE>(kSimple1Key[1])) << 8) |
                       (static_cast<DWORD>(static_cast<BYTE>(kSimple1Key[2])) << 16) |
                       (static_cast<DWORD>(static_cast<BYTE>(kSimple1Key[3])) << 24);
  size_t i = 0;
  for (DWORD k = 0; i + 4 <= n; ++k, i += 4) {
    const DWORD dwKey = dwSeed + k * kdwObfuscationIncrement;
    for (int b = 0; b < 4; ++b) buf[i + b] ^= static_cast<BYTE>(dwKey >> (8 * b));
  }
  for (size_t j = 0; i < n; ++i, ++j) buf[i] ^= static_cast<BYTE>(kSimple1Key[j]);
  return buf;
}

ByteBuffer DataEncrypter::DeObfuscateData(const ByteBuffer& krbufData) { return ObfuscateData(krbufData); }
