/*
 * Enumerates printers and drivers from a spooler store that the fixture fills afresh for each test
 * in a temporary root. Two local printers, one connection and two drivers are added through the
 * public API, then read back at several flags, levels and environments. Each test ends by arming a
 * fault seam and checking that the injected error reaches the caller.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PlatformRoot.h"
#include "ProcessAdministrator.h"
#include "ScratchFolder.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"

namespace {

class SpoolerEnumerationTest : public ::testing::Test {
 protected:
  // The root has to be set before the first AddPrinterW, so that what is added lands in the
  // scratch folder. The administrator member is already constructed when this runs, which the
  // additions rely on. mkdtemp rewrites the template in place, hence the writable string.
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("spooler-enum-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
    for (const char16_t* pszName : {u"Office", u"Lab"}) {
      PRINTER_INFO_2W info{};
      std::u16string n = pszName, port = u"LPT1:", driver = u"Ordan A";
      info.pPrinterName = n.data();
      info.pPortName = port.data();
      info.pDriverName = driver.data();
      HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
      ASSERT_NE(h, nullptr);
      // Closing the handle does not delete the printer; the tests still expect to find it listed.
      ClosePrinter(h);
    }
    std::u16string connection = u"\\\\srv\\Q";
    ASSERT_TRUE(AddPrinterConnectionW(connection.data()));
    const struct {
      const char16_t* pszName;
      const char16_t* pszMaker;
    } kaDrivers[] = {{u"Ordan A", u"Ordan"}, {u"Other B", u"Other"}};
    for (const auto& d : kaDrivers) {
      // The dependent files form a list of null-terminated names closed by an extra null. The
      // explicit length keeps the embedded nulls: 6 for a.dll, 13 for PortKeep.DLL and 1 for the
      // end make 20.
      std::u16string name = d.pszName, maker = d.pszMaker, data = u"C:\\D\\xABCDQ06Z.gpd",
                     files = std::u16string(u"a.dll\0PortKeep.DLL\0\0", 20);
      DRIVER_INFO_6W info{};
      info.cVersion = 3;
      info.pName = name.data();
      info.pDataFile = data.data();
      info.pDependentFiles = files.data();
      info.pszMfgName = maker.data();
      ASSERT_TRUE(AddPrinterDriverW(nullptr, 6, reinterpret_cast<LPBYTE>(&info)));
    }
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of TearDown.
    std::filesystem::remove_all(m_root, ec);
  }
  // Adding printers and drivers is an administrator's work.
  ordantest::ProcessAdministrator m_administrator;
  std::string m_root;
};

// Asks for the size, then fills a buffer of that size. The bytes are returned whole because the
// structures in them point at strings in the same buffer, so the caller must keep the vector alive
// while reading names. Returning it does not move the heap block, so those pointers stay valid.
std::vector<BYTE> Enumerate(DWORD dwFlags, DWORD dwLevel, DWORD& rcReturned) {
  DWORD cbNeeded = 0;
  // An empty list needs no buffer.
  if (EnumPrintersW(dwFlags, nullptr, dwLevel, nullptr, 0, &cbNeeded, &rcReturned)) {
    EXPECT_EQ(cbNeeded, 0u);
    return std::vector<BYTE>();
  }
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> vec(cbNeeded);
  EXPECT_TRUE(EnumPrintersW(dwFlags, nullptr, dwLevel, vec.data(), cbNeeded, &cbNeeded, &rcReturned));
  return vec;
}

}  // namespace

TEST_F(SpoolerEnumerationTest, PrintersByKindAndLevel) {
  const struct {
    DWORD dwFlags;
    std::set<std::u16string> names;
  } kaCases[] = {{PRINTER_ENUM_LOCAL, {u"Office", u"Lab"}},
                 {PRINTER_ENUM_CONNECTIONS, {u"\\\\srv\\Q"}},
                 {0x46, {u"Office", u"Lab", u"\\\\srv\\Q"}},
                 {PRINTER_ENUM_NETWORK, {}}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.dwFlags);
    for (DWORD dwLevel : {2u, 4u}) {
      DWORD cReturned = 0;
      std::vector<BYTE> vec = Enumerate(c.dwFlags, dwLevel, cReturned);
      // A set, because the order of the entries is not part of what this test requires.
      std::set<std::u16string> names;
      for (DWORD i = 0; i < cReturned; ++i) {
        if (dwLevel == 2) {
          const auto* p = reinterpret_cast<const PRINTER_INFO_2W*>(vec.data()) + i;
          names.insert(p->pPrinterName);
          // Entries with a server name are connections, whose driver SetUp did not choose; the
          // check is for the local printers, both added with Ordan A.
          if (p->pServerName == nullptr) {
            EXPECT_EQ(std::u16string(p->pDriverName), u"Ordan A");
          }
        } else {
          names.insert((reinterpret_cast<const PRINTER_INFO_4W*>(vec.data()) + i)->pPrinterName);
        }
      }
      EXPECT_EQ(names, c.names);
    }
  }
  // Armed after the loop so that the enumerations above are not hit by the injected failure.
  SpoolerSeamFailEnumPrinters(ERROR_ACCESS_DENIED, 1);
  DWORD cbNeeded = 0, cReturned = 0;
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &cbNeeded, &cReturned));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

TEST_F(SpoolerEnumerationTest, DriversOfAllEnvironmentsWithTheirMakersAndDependentFiles) {
  // All three environments must list both drivers, which SetUp added without naming one. The cast
  // gives the braced list a single element type, as a bare nullptr would not match the literals.
  for (const char16_t* pszEnvironment : {static_cast<const char16_t*>(nullptr), u"all", u"Windows x64"}) {
    std::u16string environment = pszEnvironment != nullptr ? pszEnvironment : u"";
    LPWSTR p = pszEnvironment != nullptr ? environment.data() : nullptr;
    DWORD cbNeeded = 0, cReturned = 0;
    EXPECT_FALSE(EnumPrinterDriversW(nullptr, p, 6, nullptr, 0, &cbNeeded, &cReturned));
    std::vector<BYTE> vec(cbNeeded);
    ASSERT_TRUE(EnumPrinterDriversW(nullptr, p, 6, vec.data(), cbNeeded, &cbNeeded, &cReturned));
    ASSERT_EQ(cReturned, 2u);
    std::set<std::u16string> makers;
    for (DWORD i = 0; i < cReturned; ++i) {
      const auto* pInfo = reinterpret_cast<const DRIVER_INFO_6W*>(vec.data()) + i;
      makers.insert(pInfo->pszMfgName);
      EXPECT_EQ(std::u16string(pInfo->pDataFile), u"C:\\D\\xABCDQ06Z.gpd");
      // Skips a.dll and its null, 5 + 1 = 6 characters, to land on the second name in the list.
      const std::u16string second(pInfo->pDependentFiles + 6);
      EXPECT_EQ(second, u"PortKeep.DLL");
    }
    EXPECT_EQ(makers, (std::set<std::u16string>{u"Ordan", u"Other"}));
  }
  SpoolerSeamFailEnumPrinterDrivers(ERROR_ACCESS_DENIED, 1);
  DWORD cbNeeded = 0, cReturned = 0;
  EXPECT_FALSE(EnumPrinterDriversW(nullptr, nullptr, 3, nullptr, 0, &cbNeeded, &cReturned));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}
