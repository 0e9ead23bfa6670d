#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Identity.h"
#include "LastError.h"
#include "MessageText.h"
#include "PlatformCrypto.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "ProtectionKeyFile.h"

namespace {

class DataProtectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "platcrypto_root_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    plat::PlatformRoot::Set(m_root);
  }
  void TearDown() override { std::system(("rm -rf '" + m_root + "'").c_str()); }

  static bool Protect(const std::vector<BYTE>& data, const std::vector<BYTE>& entropy, DWORD dwFlags,
                      std::vector<BYTE>& rBlob, LPCWSTR pszDescription = u"ABC") {
    DATA_BLOB in{static_cast<DWORD>(data.size()), const_cast<BYTE*>(data.data())};
    DATA_BLOB ent{static_cast<DWORD>(entropy.size()), const_cast<BYTE*>(entropy.data())};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, pszDescription, entropy.empty() ? nullptr : &ent, nullptr, nullptr, dwFlags, &out))
      return false;
    rBlob.assign(out.pbData, out.pbData + out.cbData);
    LocalFree(out.pbData);
    return true;
  }

  static bool Unprotect(const std::vector<BYTE>& blob, const std::vector<BYTE>& entropy, std::vector<BYTE>& rData,
                        std::u16string* pDescription = nullptr) {
    DATA_BLOB in{static_cast<DWORD>(blob.size()), const_cast<BYTE*>(blob.data())};
    DATA_BLOB ent{static_cast<DWORD>(entropy.size()), const_cast<BYTE*>(entropy.data())};
    DATA_BLOB out{};
    LPWSTR pszDescription = nullptr;
    if (!CryptUnprotectData(&in, pDescription ? &pszDescription : nullptr, entropy.empty() ? nullptr : &ent, nullptr,
                            nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
      return false;
    rData.assign(out.pbData, out.pbData + out.cbData);
    LocalFree(out.pbData);
    if (pDescription != nullptr) {
      *pDescription = pszDescription;
      LocalFree(pszDescription);
    }
    return true;
  }

  std::string m_root;
};

const std::vector<BYTE> kEntropy = {'s', 'a', 'l', 't', 0, 1, 2};

TEST_F(DataProtectionTest, RoundTripsAndKeepsNoPlaintext) {
  for (const std::string& text : {std::string(), std::string("1234"), std::string(1000, 'Q')}) {
    const std::vector<BYTE> data(text.begin(), text.end());
    std::vector<BYTE> blob, back;
    ASSERT_TRUE(Protect(data, kEntropy, 0, blob));
    EXPECT_FALSE(blob.empty());
    if (!data.empty()) {
      EXPECT_EQ(std::search(blob.begin(), blob.end(), data.begin(), data.end()), blob.end());
    }
    std::u16string description;
    ASSERT_TRUE(Unprotect(blob, kEntropy, back, &description));
    EXPECT_EQ(back, data);
    EXPECT_EQ(description, u"ABC");
  }
  // The same data twice gives two different blobs (fresh nonce).
  std::vector<BYTE> a, b;
  ASSERT_TRUE(Protect({1, 2, 3}, kEntropy, 0, a));
  ASSERT_TRUE(Protect({1, 2, 3}, kEntropy, 0, b));
  EXPECT_NE(a, b);
}

TEST_F(DataProtectionTest, WrongEntropyUserOrAnyChangedByteIsRefused) {
  std::vector<BYTE> blob, back;
  ASSERT_TRUE(Protect({'p', 'i', 'n'}, kEntropy, 0, blob));
  EXPECT_FALSE(Unprotect(blob, {}, back));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_FALSE(Unprotect(blob, {'s', 'a', 'l', 't'}, back));
  for (size_t i = 0; i < blob.size(); ++i) {
    std::vector<BYTE> changed = blob;
    changed[i] ^= 0x01;
    EXPECT_FALSE(Unprotect(changed, kEntropy, back)) << "byte " << i;
  }
  for (size_t length : {size_t(0), size_t(10), blob.size() - 1}) {
    std::vector<BYTE> shorter(blob.begin(), blob.begin() + static_cast<long>(length));
    EXPECT_FALSE(Unprotect(shorter, kEntropy, back));
  }
  {
    plat::Identity::ThreadScope other(plat::Identity::Account(u"someoneelse", false));
    EXPECT_FALSE(Unprotect(blob, kEntropy, back));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  }
  // Machine scope opens for every user of the machine.
  std::vector<BYTE> machineBlob;
  ASSERT_TRUE(Protect({9, 9}, kEntropy, CRYPTPROTECT_LOCAL_MACHINE, machineBlob));
  plat::Identity::ThreadScope other(plat::Identity::Account(u"someoneelse", false));
  ASSERT_TRUE(Unprotect(machineBlob, kEntropy, back));
  EXPECT_EQ(back, (std::vector<BYTE>{9, 9}));
}

// A user's blob is bound to its account, not only to its key: another
// account that holds the same key (one copied into its own key file) opens
// none of it, and reading her key through the file calls is refused.
TEST_F(DataProtectionTest, AnotherAccountHoldingTheSameKeyOpensNoBlob) {
  std::vector<BYTE> blob, back;
  ASSERT_TRUE(Protect({'p', 'i', 'n'}, kEntropy, 0, blob));
  const std::string own = platcrypto::ProtectionKeyFile::GetKeyFilePath(false);
  const plat::Identity other = plat::Identity::Account(u"samekey", false);
  {
    plat::Identity::ThreadScope asOther(other);
    HANDLE h = CreateFileW(plat::ToWindowsPath(own).c_str(), GENERIC_READ, 7, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    const std::string copied = platcrypto::ProtectionKeyFile::GetKeyFilePath(false);
    ASSERT_NE(copied, own);
    ASSERT_EQ(std::system(("mkdir -p \"$(dirname '" + copied + "')\" && cp -p '" + own + "' '" + copied + "'").c_str()),
              0);
    EXPECT_FALSE(Unprotect(blob, kEntropy, back));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  }
  ASSERT_TRUE(Unprotect(blob, kEntropy, back));
  EXPECT_EQ(back, (std::vector<BYTE>{'p', 'i', 'n'}));
}

TEST_F(DataProtectionTest, KeyFileIsPrivateAndAnOpenOneIsRefused) {
  std::vector<BYTE> blob;
  ASSERT_TRUE(Protect({1}, {}, 0, blob));
  const std::string path = platcrypto::ProtectionKeyFile::GetKeyFilePath(false);
  ASSERT_EQ(path.rfind(m_root, 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 36);

  // A key that others may read is no secret: a fresh root with such a file refuses.
  std::string pattern = ::testing::TempDir() + "platcrypto_root2_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  plat::PlatformRoot::Set(pattern);
  const std::string other = platcrypto::ProtectionKeyFile::GetKeyFilePath(false);
  ASSERT_EQ(std::system(("mkdir -p \"$(dirname '" + other + "')\" && cp '" + path + "' '" + other + "' && chmod 644 '" +
                         other + "'").c_str()),
            0);
  std::vector<BYTE> again;
  EXPECT_FALSE(Protect({1}, {}, 0, again));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  std::system(("rm -rf '" + pattern + "'").c_str());
}

TEST_F(DataProtectionTest, BadArgumentsAreRefused) {
  DATA_BLOB out{};
  EXPECT_FALSE(CryptProtectData(nullptr, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  DATA_BLOB in{4, nullptr};
  EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
  BYTE b = 0;
  DATA_BLOB one{1, &b};
  EXPECT_FALSE(CryptProtectData(&one, nullptr, nullptr, nullptr, nullptr, 0x800, &out));
  EXPECT_FALSE(CryptUnprotectData(&one, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(out.pbData, nullptr);
}

}  // namespace
