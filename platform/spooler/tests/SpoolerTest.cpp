#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformRoot.h"
#include "Registry.h"
#include "Spooler.h"

namespace {

class SpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/spooler-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  HANDLE Add(const std::u16string& name) {
    PRINTER_INFO_2W info{};
    std::u16string n = name, port = u"LPT1:", driver = u"Ordan Driver";
    info.pPrinterName = n.data();
    info.pPortName = port.data();
    info.pDriverName = driver.data();
    return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  }
  std::string m_root;
};

}  // namespace

TEST_F(SpoolerTest, PrintersAndTheirData) {
  // Any caller may use the spooler: it writes the machine's data itself.
  plat::Identity::ThreadScope user(plat::Identity::Account(u"plain-user", false));
  HANDLE hAdded = Add(u"\\\\server\\Queue");
  ASSERT_NE(hAdded, nullptr);
  EXPECT_EQ(Add(u"\\\\server\\Queue"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PRINTER_ALREADY_EXISTS));

  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\server\\Queue"), &h, nullptr));
  EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"Nobody"), &h, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\server\\Queue"), &h, nullptr));

  // Level 4 gives the name.
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(h, 4, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  std::vector<uint64_t> buffer((needed + 7) / 8);
  ASSERT_TRUE(GetPrinterW(h, 4, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
  EXPECT_EQ(std::u16string(reinterpret_cast<PRINTER_INFO_4W*>(buffer.data())->pPrinterName),
            u"\\\\server\\Queue");
  EXPECT_FALSE(GetPrinterW(h, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));

  // Printer data, with size-then-data reads.
  const std::u16string unc = u"\\\\srv.example.com\\Queue";
  ASSERT_EQ(SetPrinterDataExW(h, u"DsSpooler", u"UNCName", REG_SZ, (LPBYTE)unc.c_str(),
                              DWORD((unc.size() + 1) * 2)),
            0u);
  DWORD type = 0;
  EXPECT_EQ(GetPrinterDataExW(h, u"DsSpooler", u"UNCName", &type, nullptr, 0, &needed),
            DWORD(ERROR_MORE_DATA));
  EXPECT_EQ(needed, DWORD((unc.size() + 1) * 2));
  std::vector<BYTE> data(needed);
  EXPECT_EQ(GetPrinterDataExW(h, u"DsSpooler", u"UNCName", &type, data.data(), needed, &needed), 0u);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(data.data())), unc);
  EXPECT_EQ(GetPrinterDataExW(h, u"DsSpooler", u"Missing", &type, nullptr, 0, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetPrinterDataExW(h, u"NoKey", u"UNCName", &type, nullptr, 0, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));

  const DWORD value = 7;
  EXPECT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"Setting"), REG_DWORD, (LPBYTE)&value, 4), 0u);
  DWORD got = 0;
  EXPECT_EQ(GetPrinterDataW(h, const_cast<LPWSTR>(u"Setting"), &type, (LPBYTE)&got, 4, &needed), 0u);
  EXPECT_EQ(got, 7u);

  EXPECT_TRUE(DeletePrinter(hAdded));
  EXPECT_TRUE(ClosePrinter(hAdded));
  EXPECT_FALSE(ClosePrinter(hAdded));
  EXPECT_EQ(GetPrinterDataExW(h, u"DsSpooler", u"UNCName", &type, nullptr, 0, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(ClosePrinter(h));
  HANDLE gone = nullptr;
  EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\server\\Queue"), &gone, nullptr));
}
