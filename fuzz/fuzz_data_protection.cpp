// The blob layouts behind data protection: CryptUnprotectData and
// DataEncrypter::DecryptBytes/DecryptString. The user and machine keys are
// fixed here, so the seeds stay valid blobs from run to run.
//
// First byte even: the rest is a blob as stored. First byte odd: the rest is
// a plaintext layout (description length, description, data) that this
// target seals itself, with the scope and entropy that the second byte
// chooses, so that the reader gets past authentication with any layout.
// Beyond "no crash": a sealed layout opens exactly when its description
// length fits, with the description and data it holds; another entropy or a
// changed byte never opens; failures leave the outputs empty.
#include <openssl/evp.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "CryptoTypes.h"
#include "DataEncrypter.h"
#include "DataProtection.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "FuzzSupport.h"
#include "LastError.h"
#include "MessageText.h"
#include "ProtectionKeyFile.h"

namespace {

std::array<BYTE, 32> g_keys[2];  // user, machine

// The entropy DataEncrypter passes: three words and two bytes.
std::vector<BYTE> EncrypterEntropy() {
  std::vector<BYTE> out;
  auto word = [&](const char16_t* p) {
    for (; *p != 0; ++p) {
      out.push_back(static_cast<BYTE>(*p));
      out.push_back(static_cast<BYTE>(*p >> 8));
    }
  };
  word(u"Marro");
  out.push_back(0x5A);
  word(u"wQuil");
  out.push_back(0xC3);
  word(u"lBoard");
  return out;
}

void PlantKey(bool fMachine, BYTE bFill) {
  const std::string path = platcrypto::ProtectionKeyFile::GetKeyFilePath(fMachine);
  CHECK(!path.empty());
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::array<BYTE, 32>& key = g_keys[fMachine ? 1 : 0];
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<BYTE>(bFill + i * 7);
  std::string content = "ODK1";
  content.append(reinterpret_cast<const char*>(key.data()), key.size());
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
  }
  chmod(path.c_str(), 0600);
}

void PutLe32(std::vector<BYTE>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// "ODP1", scope, 12-byte nonce, the sealed plaintext, 16-byte tag; the header
// and the entropy (length and bytes) are authenticated with it.
std::vector<BYTE> Seal(bool fMachine, const std::vector<BYTE>& entropy, const uint8_t* plain, size_t size) {
  std::vector<BYTE> blob = {'O', 'D', 'P', '1'};
  PutLe32(blob, fMachine ? 1 : 0);
  for (int i = 0; i < 12; ++i) blob.push_back(static_cast<BYTE>(0xA0 + i));
  std::vector<BYTE> aad(blob);
  PutLe32(aad, static_cast<uint32_t>(entropy.size()));
  aad.insert(aad.end(), entropy.begin(), entropy.end());
  const size_t header = blob.size();
  blob.resize(header + size + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n = 0;
  bool ok =
      EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx, nullptr, nullptr, g_keys[fMachine ? 1 : 0].data(), blob.data() + 8) == 1 &&
      EVP_EncryptUpdate(ctx, nullptr, &n, aad.data(), static_cast<int>(aad.size())) == 1;
  if (ok && size > 0)
    ok = EVP_EncryptUpdate(ctx, blob.data() + header, &n, plain, static_cast<int>(size)) == 1;
  BYTE final[16];
  ok = ok && EVP_EncryptFinal_ex(ctx, final, &n) == 1 &&
       EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, blob.data() + header + size) == 1;
  EVP_CIPHER_CTX_free(ctx);
  CHECK(ok);
  return blob;
}

struct Opened {
  bool ok = false;
  DWORD error = 0;
  std::u16string description;
  std::string data;
};

Opened Unprotect(const std::vector<BYTE>& blob, const std::vector<BYTE>* entropy, bool fDescription) {
  DATA_BLOB in = {static_cast<DWORD>(blob.size()), const_cast<BYTE*>(blob.data())};
  DATA_BLOB ent = {0, nullptr};
  if (entropy != nullptr) ent = {static_cast<DWORD>(entropy->size()), const_cast<BYTE*>(entropy->data())};
  DATA_BLOB out = {123, reinterpret_cast<BYTE*>(&in)};
  LPWSTR psz = reinterpret_cast<LPWSTR>(&in);
  Opened result;
  result.ok = CryptUnprotectData(&in, fDescription ? &psz : nullptr, entropy != nullptr ? &ent : nullptr,
                                 nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out) != FALSE;
  if (!result.ok) {
    result.error = GetLastError();
    CHECK(out.cbData == 0 && out.pbData == nullptr);
    if (fDescription) CHECK(psz == nullptr);
    return result;
  }
  CHECK(out.pbData != nullptr);
  result.data.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
  LocalFree(out.pbData);
  if (fDescription) {
    CHECK(psz != nullptr);
    result.description = psz;
    LocalFree(psz);
  }
  return result;
}

// DecryptBytes: the data, or the encrypter's failure.
bool Decrypt(const std::vector<BYTE>& blob, std::string* data) {
  try {
    const ByteBuffer buf =
        DataEncrypter::DecryptBytes(ByteBuffer(blob.data(), static_cast<DWORD>(blob.size())));
    data->assign(reinterpret_cast<const char*>(buf.data()), buf.size());
    (void)DataEncrypter::DecryptString(ByteBuffer(blob.data(), static_cast<DWORD>(blob.size())));
    return true;
  } catch (const ExceptionDataEncrypterFailure&) {
    return false;
  }
}

void Stored(const uint8_t* data, size_t size) {
  const std::vector<BYTE> blob(data, data + size);
  const std::vector<BYTE> entropy = EncrypterEntropy();
  const Opened plain = Unprotect(blob, nullptr, true);
  const Opened withEntropy = Unprotect(blob, &entropy, false);
  CHECK(!(plain.ok && withEntropy.ok));  // one blob, one entropy
  std::string decrypted;
  CHECK(Decrypt(blob, &decrypted) == withEntropy.ok);
  if (withEntropy.ok) CHECK(decrypted == withEntropy.data);
}

void Sealed(uint8_t how, const uint8_t* plain, size_t size) {
  const bool fMachine = how & 1;
  const std::vector<BYTE> encrypter = EncrypterEntropy();
  const std::vector<BYTE> other(plain, plain + (size < 3 ? size : 3));
  const int iEntropy = (how >> 1) % 3;  // none, the encrypter's, other bytes
  const std::vector<BYTE>* entropy = iEntropy == 0 ? nullptr : iEntropy == 1 ? &encrypter : &other;
  const std::vector<BYTE> blob =
      Seal(fMachine, entropy != nullptr ? *entropy : std::vector<BYTE>(), plain, size);

  // What the layout says it holds.
  bool fFits = false;
  std::u16string description;
  std::string data;
  if (size >= 4) {
    const uint64_t length =
        uint64_t(plain[0]) | uint64_t(plain[1]) << 8 | uint64_t(plain[2]) << 16 | uint64_t(plain[3]) << 24;
    fFits = length <= (size - 4) / 2;
    if (fFits) {
      for (uint64_t i = 0; i < length; ++i)
        description.push_back(char16_t(plain[4 + 2 * i] | plain[5 + 2 * i] << 8));
      data.assign(reinterpret_cast<const char*>(plain) + 4 + 2 * length, size - 4 - 2 * length);
    }
  }
  const Opened opened = Unprotect(blob, entropy, how & 8);
  CHECK(opened.ok == fFits);
  if (opened.ok) {
    CHECK(opened.data == data);
    // The description is read up to its first NUL, as a C string.
    if (how & 8) CHECK(opened.description == description.substr(0, description.find(u'\0')));
  } else {
    CHECK(opened.error == ERROR_INVALID_DATA);
  }
  std::string decrypted;
  const bool fDecrypted = Decrypt(blob, &decrypted);
  CHECK(fDecrypted == (fFits && entropy == &encrypter));
  if (fDecrypted) CHECK(decrypted == data);

  // A changed byte or another entropy never opens.
  if (!blob.empty()) {
    std::vector<BYTE> changed(blob);
    changed[(how >> 4) * 977 % changed.size()] ^= 0x01;
    CHECK(!Unprotect(changed, entropy, false).ok);
  }
  const std::vector<BYTE> wrong = {0x01};
  CHECK(!Unprotect(blob, iEntropy == 2 && other == wrong ? nullptr : &wrong, false).ok);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("dataprotection", false);
  PlantKey(false, 0x11);
  PlantKey(true, 0x5C);
  static DataEncrypter oEncrypter;  // builds the class-wide entropy
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  GetDebugMessageManager().ClearRecordedLines();
  if ((data[0] & 1) == 0)
    Stored(data + 1, size - 1);
  else
    Sealed(data[1], data + 2, size - 2);
  return 0;
}
