/*
 * Tests reading and changing a printer's settings: who may administer it, which DEVMODE the
 * GetPrinterW levels carry, its keys and data, its driver's information and capabilities,
 * DocumentPropertiesW, and how connections reach the queue they name. The fixture adds one
 * printer, "Office", in a new temporary root, and most tests act through its handle m_h. Without a
 * ThreadScope the fixture's process administrator applies; tests enter a scope to act as somebody
 * else. The SpoolerSeam calls plant failures, answers and counts that outlast a single call, so
 * the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformComputerName.h"
#include "PlatformRoot.h"
#include "ProcessAdministrator.h"
#include "Registry.h"
#include "ScratchFolder.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"

namespace {

// The administrator is a member and so exists before SetUp runs, which AddPrinterW there depends
// on. SetUp keeps an order: root first, then the seam reset, then the printer, so that the printer
// lands in the new root and no planted fault meets its creation.
class SpoolerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("spooler-settings-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
    SpoolerSeamReset();
    PRINTER_INFO_2W info{};
    std::u16string n = u"Office", port = u"LPT1:", driver = u"Ordan Driver";
    info.pPrinterName = n.data();
    info.pPortName = port.data();
    info.pDriverName = driver.data();
    m_h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(m_h, nullptr);
  }
  void TearDown() override {
    // The handle is closed while the root it belongs to still exists.
    ClosePrinter(m_h);
    SpoolerSeamReset();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  // The structure of a level, in 8-byte aligned storage.
  static std::vector<uint64_t> Get(HANDLE h, DWORD level) {
    // Asks for the size, then for the data, with one spare element so that the vector is not
    // empty. A failed read is reported as a test failure but still returns the buffer. Strings and
    // DEVMODEs in the structure point into this vector, so a caller that keeps such a pointer must
    // keep the vector.
    DWORD needed = 0;
    GetPrinterW(h, level, nullptr, 0, &needed);
    std::vector<uint64_t> buffer((needed + 7) / 8 + 1);
    EXPECT_TRUE(GetPrinterW(h, level, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed)) << GetLastError();
    return buffer;
  }
  // Builds a DEVMODE whose stated sizes match its bytes: dmSize plus dmDriverExtra is the length
  // of the vector. The private part stays 0xA5, so comparing whole buffers also covers it. The
  // tests use the number of copies as a mark to tell which DEVMODE came back.
  static std::vector<BYTE> Devmode(WORD extra, SHORT copies) {
    std::vector<BYTE> bytes(sizeof(DEVMODEW) + extra, 0xA5);
    DEVMODEW dm{};
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmDriverExtra = extra;
    dm.dmCopies = copies;
    std::memcpy(bytes.data(), &dm, sizeof(dm));
    return bytes;
  }
  // Adding printers and drivers is an administrator's work.
  ordantest::ProcessAdministrator m_administrator;
  std::string m_root;
  // Comes from AddPrinterW and may administer the printer; the tests write levels 2, 7 and 8 and
  // printer data through it without opening it again.
  HANDLE m_h = nullptr;
};

}  // namespace

TEST_F(SpoolerSettingsTest, AdministeringIsForAdministratorsAndTheSpooler) {
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
  // Generic rights mean what they mean for a printer: reading, writing and
  // executing are using it, all is administering it.
  PRINTER_DEFAULTSW read{nullptr, nullptr, GENERIC_READ};
  PRINTER_DEFAULTSW write{nullptr, nullptr, GENERIC_WRITE};
  PRINTER_DEFAULTSW execute{nullptr, nullptr, GENERIC_EXECUTE};
  PRINTER_DEFAULTSW generic{nullptr, nullptr, GENERIC_ALL};
  PRINTER_DEFAULTSW maximum{nullptr, nullptr, MAXIMUM_ALLOWED};
  // Asks for one right a plain user has and one he has not. The whole open is refused then, and no
  // handle with the lesser right is given; MAXIMUM_ALLOWED, in contrast, settles for what is
  // allowed.
  PRINTER_DEFAULTSW readAndAdminister{nullptr, nullptr, GENERIC_READ | PRINTER_ACCESS_ADMINISTER};
  // Being an administrator is not enough to administer: the handle must also have been asked for
  // it. An administrator without defaults, or with GENERIC_READ, therefore opens the printer but
  // is refused the change.
  const struct {
    plat::Identity identity;
    PRINTER_DEFAULTSW* defaults;
    bool opens;
    bool administers;
  } cases[] = {
      {plat::Identity::Account(u"plain-user", false), &all, false, false},
      {plat::Identity::Account(u"plain-user", false), nullptr, true, false},
      {plat::Identity::Account(u"plain-user", false), &use, true, false},
      {plat::Identity::Account(u"admin-user", true), &all, true, true},
      {plat::Identity::Account(u"admin-user", true), nullptr, true, false},
      {plat::Identity::LocalSystem(), &all, true, true},
      {plat::Identity::Account(u"plain-user", false), &read, true, false},
      {plat::Identity::Account(u"plain-user", false), &write, true, false},
      {plat::Identity::Account(u"plain-user", false), &execute, true, false},
      {plat::Identity::Account(u"plain-user", false), &generic, false, false},
      {plat::Identity::Account(u"plain-user", false), &maximum, true, false},
      {plat::Identity::Account(u"plain-user", false), &readAndAdminister, false, false},
      {plat::Identity::Account(u"admin-user", true), &read, true, false},
      {plat::Identity::Account(u"admin-user", true), &generic, true, true},
      {plat::Identity::Account(u"admin-user", true), &maximum, true, true},
      {plat::Identity::Account(u"admin-user", true), &readAndAdminister, true, true},
      {plat::Identity::LocalSystem(), &generic, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    plat::Identity::ThreadScope scope(c.identity);
    HANDLE h = nullptr;
    EXPECT_EQ(bool(OpenPrinterW(const_cast<LPWSTR>(u"Office"), &h, c.defaults)), c.opens);
    if (!c.opens) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
      continue;
    }
    // Level 5 with nothing but attributes serves as the probe for the right to administer.
    PRINTER_INFO_5W info{};
    info.Attributes = PRINTER_ATTRIBUTE_SHARED;
    EXPECT_EQ(bool(SetPrinterW(h, 5, reinterpret_cast<LPBYTE>(&info), 0)), c.administers);
    if (!c.administers) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    }
    // A user's own DEVMODE needs no administering.
    PRINTER_INFO_9W mine{};
    EXPECT_TRUE(SetPrinterW(h, 9, reinterpret_cast<LPBYTE>(&mine), 0));
    ClosePrinter(h);
  }
}

TEST_F(SpoolerSettingsTest, LevelsCarryTheStoredDevmodes) {
  // No DEVMODE is stored yet.
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_8W*>(Get(m_h, 8).data())->pDevMode, nullptr);
  // The vector from Get is a temporary that lives to the end of the statement, so it may be read
  // here. Where a pointer into it is used later, the vector is held in a variable.
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2W*>(Get(m_h, 2).data())->pDevMode, nullptr);

  // The copies mark each DEVMODE in this test: 3 is the first global one, 7 a user's own, 9 the
  // malformed one that must not be stored, and 11 the one set by level 8.
  std::vector<BYTE> global = Devmode(12, 3);
  PRINTER_INFO_2W two{};
  std::u16string comment = u"Second floor", port = u"IP_10.0.0.9";
  two.pComment = comment.data();
  two.pPortName = port.data();
  two.pDevMode = reinterpret_cast<LPDEVMODEW>(global.data());
  two.Attributes = PRINTER_ATTRIBUTE_SHARED;
  ASSERT_TRUE(SetPrinterW(m_h, 2, reinterpret_cast<LPBYTE>(&two), 0));

  const auto level2 = Get(m_h, 2);
  const auto* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(level2.data());
  EXPECT_EQ(std::u16string(p2->pComment), comment);
  EXPECT_EQ(std::u16string(p2->pPortName), port);
  // Only the shared bit was set; the spooler adds the local bit itself.
  EXPECT_EQ(p2->Attributes, DWORD(PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_LOCAL));
  ASSERT_NE(p2->pDevMode, nullptr);
  // The DEVMODE lies behind the structure in the same buffer and must be aligned there too,
  // whatever the length of the strings beside it.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p2->pDevMode) % 8, 0u);
  EXPECT_EQ(std::memcmp(p2->pDevMode, global.data(), global.size()), 0);
  const auto level8 = Get(m_h, 8);
  const auto* p8 = reinterpret_cast<const PRINTER_INFO_8W*>(level8.data());
  ASSERT_NE(p8->pDevMode, nullptr);
  EXPECT_EQ(std::memcmp(p8->pDevMode, global.data(), global.size()), 0);

  // Level 9 is each user's own.
  std::vector<BYTE> mine = Devmode(0, 7);
  {
    // The scope changes the user but not the handle: level 9 goes by who is calling, not by who
    // opened m_h.
    plat::Identity::ThreadScope scope(plat::Identity::Account(u"first", false));
    PRINTER_INFO_9W nine{reinterpret_cast<LPDEVMODEW>(mine.data())};
    ASSERT_TRUE(SetPrinterW(m_h, 9, reinterpret_cast<LPBYTE>(&nine), 0));
    const auto level9 = Get(m_h, 9);
    const auto* p9 = reinterpret_cast<const PRINTER_INFO_9W*>(level9.data());
    ASSERT_NE(p9->pDevMode, nullptr);
    EXPECT_EQ(p9->pDevMode->dmCopies, 7);
  }
  {
    plat::Identity::ThreadScope scope(plat::Identity::Account(u"second", false));
    // The second user gets null, neither the first user's 7 copies nor the global DEVMODE with its
    // 3.
    EXPECT_EQ(reinterpret_cast<PRINTER_INFO_9W*>(Get(m_h, 9).data())->pDevMode, nullptr);
  }

  // A DEVMODE whose size does not hold together is refused and stores nothing.
  std::vector<BYTE> bad = Devmode(0, 9);
  // The structure now claims 400 bytes, more than the vector holds. Trusting the claim would mean
  // reading past its end.
  reinterpret_cast<DEVMODEW*>(bad.data())->dmSize = 400;
  two.pDevMode = reinterpret_cast<LPDEVMODEW>(bad.data());
  EXPECT_FALSE(SetPrinterW(m_h, 2, reinterpret_cast<LPBYTE>(&two), 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // Still 3 copies: the refused call did not replace the stored DEVMODE.
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_8W*>(Get(m_h, 8).data())->pDevMode->dmCopies, 3);
  // Level 4 can be read but not set, and this is answered as a wrong level.
  EXPECT_FALSE(SetPrinterW(m_h, 4, reinterpret_cast<LPBYTE>(&two), 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_LEVEL));

  // Level 8 sets the global DEVMODE alone; it needs one, and a sound one.
  std::vector<BYTE> globalOnly = Devmode(0, 11);
  PRINTER_INFO_8W eight{reinterpret_cast<LPDEVMODEW>(globalOnly.data())};
  ASSERT_TRUE(SetPrinterW(m_h, 8, reinterpret_cast<LPBYTE>(&eight), 0));
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_8W*>(Get(m_h, 8).data())->pDevMode->dmCopies, 11);
  // A level 8 call leaves the port set earlier through level 2 as it was.
  EXPECT_EQ(std::u16string(reinterpret_cast<PRINTER_INFO_2W*>(Get(m_h, 2).data())->pPortName), port);
  for (LPDEVMODEW pRefused : {LPDEVMODEW(nullptr), reinterpret_cast<LPDEVMODEW>(bad.data())}) {
    PRINTER_INFO_8W refused{pRefused};
    EXPECT_FALSE(SetPrinterW(m_h, 8, reinterpret_cast<LPBYTE>(&refused), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_8W*>(Get(m_h, 8).data())->pDevMode->dmCopies, 11);

  // Level 5 and 7.
  const auto level5 = Get(m_h, 5);
  const auto* p5 = reinterpret_cast<const PRINTER_INFO_5W*>(level5.data());
  EXPECT_EQ(std::u16string(p5->pPrinterName), u"Office");
  EXPECT_EQ(std::u16string(p5->pPortName), port);
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_7W*>(Get(m_h, 7).data())->pszObjectGUID, nullptr);
  // Publishing passes no GUID; the spooler makes one, which the next read returns.
  PRINTER_INFO_7W seven{nullptr, DSPRINT_PUBLISH};
  ASSERT_TRUE(SetPrinterW(m_h, 7, reinterpret_cast<LPBYTE>(&seven), 0));
  const auto level7 = Get(m_h, 7);
  const auto* p7 = reinterpret_cast<const PRINTER_INFO_7W*>(level7.data());
  EXPECT_EQ(p7->dwAction, DWORD(DSPRINT_PUBLISH));
  ASSERT_NE(p7->pszObjectGUID, nullptr);
  // A GUID in braces has 32 digits, 4 hyphens and 2 braces, 38 characters together.
  EXPECT_EQ(std::u16string(p7->pszObjectGUID).size(), 38u);
}

TEST_F(SpoolerSettingsTest, LevelEightSetsTheGlobalDefaultForAdministratorsOnly) {
  std::vector<BYTE> global = Devmode(8, 4);
  PRINTER_INFO_8W eight{reinterpret_cast<LPDEVMODEW>(global.data())};
  ASSERT_TRUE(SetPrinterW(m_h, 8, reinterpret_cast<LPBYTE>(&eight), 0));
  const auto level2 = Get(m_h, 2);
  const auto* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(level2.data());
  ASSERT_NE(p2->pDevMode, nullptr);
  // What level 8 stores is what level 2 reads: both levels show one global DEVMODE, here compared
  // with its 8 private bytes.
  EXPECT_EQ(std::memcmp(p2->pDevMode, global.data(), global.size()), 0) << "the same DEVMODE as level 2's";

  std::vector<BYTE> bad = Devmode(0, 9);
  reinterpret_cast<DEVMODEW*>(bad.data())->dmSize = 400;
  const struct {
    LPDEVMODEW pDevmode;
    DWORD dwError;
  } kCases[] = {{nullptr, ERROR_INVALID_PARAMETER}, {reinterpret_cast<LPDEVMODEW>(bad.data()), ERROR_INVALID_PARAMETER}};
  for (const auto& krCase : kCases) {
    PRINTER_INFO_8W refused{krCase.pDevmode};
    EXPECT_FALSE(SetPrinterW(m_h, 8, reinterpret_cast<LPBYTE>(&refused), 0));
    EXPECT_EQ(GetLastError(), krCase.dwError);
  }
  {
    plat::Identity::ThreadScope scope(plat::Identity::Account(u"plain-user", false));
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Office"), &h, nullptr));
    // This DEVMODE is well formed, so the refusal below can only come from the missing right. The
    // handle was opened without defaults and may not administer.
    std::vector<BYTE> other = Devmode(0, 6);
    PRINTER_INFO_8W mine{reinterpret_cast<LPDEVMODEW>(other.data())};
    EXPECT_FALSE(SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&mine), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    ClosePrinter(h);
  }
  // Neither the null, the malformed nor the user's DEVMODE has replaced the first one with its 4
  // copies.
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_8W*>(Get(m_h, 8).data())->pDevMode->dmCopies, 4) << "kept throughout";
}

TEST_F(SpoolerSettingsTest, PrinterKeysAreListed) {
  BYTE one[4] = {1, 0, 0, 0};
  // Both writes name a nested key that does not exist yet; setting a value creates the path to it.
  ASSERT_EQ(SetPrinterDataExW(m_h, u"Finishing\\Trays", u"A", REG_DWORD, one, 4), 0u);
  ASSERT_EQ(SetPrinterDataExW(m_h, u"Finishing\\Staples", u"B", REG_DWORD, one, 4), 0u);
  DWORD needed = 0;
  // The printer key and data calls give their error as the return value, not through GetLastError,
  // and a missing buffer is ERROR_MORE_DATA here.
  EXPECT_EQ(EnumPrinterKeyW(m_h, u"Finishing", nullptr, 0, &needed), DWORD(ERROR_MORE_DATA));
  // The list holds zero characters, so its length has to be given: 7 + 1 for "Staples", 5 + 1 for
  // "Trays" and 1 to end the list make 15, hence 30 bytes needed. Both orders are accepted, since
  // the order of the keys is not what is tested.
  const std::u16string expected(u"Staples\0Trays\0\0", 15);
  const std::u16string expected2(u"Trays\0Staples\0\0", 15);
  ASSERT_EQ(needed, expected.size() * 2);
  std::u16string list(needed / 2, u'x');
  EXPECT_EQ(EnumPrinterKeyW(m_h, u"Finishing", list.data(), needed, &needed), 0u);
  EXPECT_TRUE(list == expected || list == expected2);
  EXPECT_EQ(EnumPrinterKeyW(m_h, u"Finishing\\Trays", list.data(), needed, &needed), 0u);
  // A key without subkeys is no error: it answers an empty list, which is a single terminator of 2
  // bytes.
  EXPECT_EQ(needed, 2u);
  EXPECT_EQ(EnumPrinterKeyW(m_h, u"Missing", list.data(), needed, &needed), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(SpoolerSettingsTest, DriverLevelSixAndPublishedLanguages) {
  // The dependent files form a list with zeros inside, so the length is given: two paths of 10
  // characters with a terminator each, and one more to end the list, make 23.
  std::u16string name = u"Ordan Driver", path = u"C:\\D\\unidrv.dll", data = u"C:\\D\\PABCD1234.gpd",
                 config = u"C:\\D\\unidrvui.dll", files(u"C:\\D\\a.dll\0C:\\D\\b.ini\0\0", 23), mfg = u"Ordan",
                 provider = u"Ordan Inc.";
  DRIVER_INFO_6W info{};
  info.cVersion = 3;
  info.pName = name.data();
  info.pDriverPath = path.data();
  info.pDataFile = data.data();
  info.pConfigFile = config.data();
  info.pDependentFiles = files.data();
  info.pszMfgName = mfg.data();
  info.pszProvider = provider.data();
  info.dwlDriverVersion = 0x0005003B00030000ull;
  ASSERT_TRUE(AddPrinterDriverW(nullptr, 6, reinterpret_cast<LPBYTE>(&info)));

  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(m_h, nullptr, 6, nullptr, 0, &needed));
  std::vector<uint64_t> buffer((needed + 7) / 8);
  ASSERT_TRUE(GetPrinterDriverW(m_h, nullptr, 6, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
  const BYTE* bytes = reinterpret_cast<const BYTE*>(buffer.data());
  LPCWSTR pProvider = nullptr;
  // Reads the provider at its byte offset to check the 64-bit layout itself, apart from the
  // declared structure. Ten pointers starting at 8 end at 88, the date and the version end at 104,
  // and three more pointers end at 128.
  std::memcpy(&pProvider, bytes + 128, sizeof(pProvider));
  EXPECT_EQ(std::u16string(pProvider), provider);
  const auto* p6 = reinterpret_cast<const DRIVER_INFO_6W*>(bytes);
  EXPECT_EQ(std::u16string(p6->pszMfgName), mfg);
  EXPECT_EQ(p6->dwlDriverVersion, info.dwlDriverVersion);
  // Building a string from the list stops at the first zero, so this compares the first file
  // alone.
  EXPECT_EQ(std::u16string(p6->pDependentFiles), u"C:\\D\\a.dll");

  // Damaged information arrives with ERROR_INVALID_DATA.
  SpoolerSeamFailGetPrinterDriverRead(6, ERROR_INVALID_DATA, 1);
  // Zeroed so that the name found after the failed call must have been written by that call and is
  // not left over from the good read.
  std::fill(buffer.begin(), buffer.end(), 0);
  EXPECT_FALSE(GetPrinterDriverW(m_h, nullptr, 6, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
  // The call returned FALSE and yet filled the buffer, so a failure with ERROR_INVALID_DATA
  // differs from one that leaves nothing to read.
  EXPECT_EQ(std::u16string(p6->pName), name);

  // The spooler publishes the driver's print languages under "DsDriver".
  DWORD type = 0;
  EXPECT_EQ(GetPrinterDataExW(m_h, u"DsDriver", u"printLanguage", &type, nullptr, 0, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  // "PCLXL" and "PostScript" with a terminator each, and one more for the list, make 6 + 11 + 1 =
  // 18 characters. Publishing takes this count in characters, while the read below gives its room
  // in bytes, twice as many.
  const std::u16string languages(u"PCLXL\0PostScript\0\0", 18);
  SpoolerSeamPublishPrintLanguages(name.c_str(), languages.data(), DWORD(languages.size()));
  std::u16string read(languages.size(), u'x');
  EXPECT_EQ(GetPrinterDataExW(m_h, u"DsDriver", u"printLanguage", &type, reinterpret_cast<LPBYTE>(read.data()),
                              DWORD(read.size() * 2), &needed),
            0u);
  EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
  // Compares all 18 characters, the zeros between and after the languages included.
  EXPECT_EQ(read, languages);
}

TEST_F(SpoolerSettingsTest, FaultSeamFailsAndCounts) {
  DWORD needed = 0;
  // A refused level answers no size.
  SpoolerSeamRefuseGetPrinterLevel(5, ERROR_INVALID_LEVEL, 1);
  // The refusal was planted for one call. It hits this size query, and the next one gets the usual
  // answer, ERROR_INSUFFICIENT_BUFFER.
  EXPECT_FALSE(GetPrinterW(m_h, 5, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_LEVEL));
  EXPECT_EQ(needed, 0u);
  EXPECT_FALSE(GetPrinterW(m_h, 5, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

  // A read that fails after a good size query answers the size it needs.
  SpoolerSeamFailGetPrinterRead(2, ERROR_INVALID_PARAMETER, 1);
  // This size query passes untouched: the planted failure waits for a call that brings a buffer,
  // which is the next one.
  GetPrinterW(m_h, 2, nullptr, 0, &needed);
  std::vector<uint64_t> buffer((needed + 7) / 8);
  DWORD second = 0;
  EXPECT_FALSE(GetPrinterW(m_h, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &second));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // The failing read still tells the size, so a caller can try again with the same buffer, as the
  // next call does.
  EXPECT_EQ(second, needed);
  EXPECT_TRUE(GetPrinterW(m_h, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &second));

  SpoolerSeamFailSetPrinter(ERROR_IO_PENDING, 1);
  PRINTER_INFO_7W seven{nullptr, DSPRINT_PUBLISH};
  EXPECT_FALSE(SetPrinterW(m_h, 7, reinterpret_cast<LPBYTE>(&seven), 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
  // The refused call stored nothing, so the printer still reads as not published.
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_7W*>(Get(m_h, 7).data())->dwAction, DWORD(DSPRINT_UNPUBLISH));

  // A value that grows between the size query and the reads.
  BYTE data[4] = {1, 2, 3, 4};
  ASSERT_EQ(SetPrinterDataExW(m_h, u"PrinterDriverData", u"Grows", REG_BINARY, data, 4), 0u);
  // The value starts with 4 bytes and grows twice by 3. A read with room for 4 is told 7, one with
  // room for 7 is told 10, and the third, with room for 10, succeeds. A caller that asks for the
  // size just once would not get the value.
  SpoolerSeamGrowPrinterData(u"Grows", 2, 3);
  // Larger than any size used below; the length passed with each call is what limits the read.
  BYTE room[16] = {};
  DWORD type = 0;
  EXPECT_EQ(GetPrinterDataExW(m_h, u"PrinterDriverData", u"Grows", &type, room, 4, &needed), DWORD(ERROR_MORE_DATA));
  EXPECT_EQ(needed, 7u);
  EXPECT_EQ(GetPrinterDataExW(m_h, u"PrinterDriverData", u"Grows", &type, room, 7, &needed), DWORD(ERROR_MORE_DATA));
  EXPECT_EQ(needed, 10u);
  EXPECT_EQ(GetPrinterDataExW(m_h, u"PrinterDriverData", u"Grows", &type, room, 10, &needed), 0u);
  EXPECT_EQ(needed, 10u);

  EXPECT_EQ(SpoolerSeamCallCount("GetPrinterDataExW"), 3u);
  // The one SetPrinterW call counted is the one that failed as planted, so failed calls count too.
  EXPECT_EQ(SpoolerSeamCallCount("SetPrinterW"), 1u);
  EXPECT_EQ(SpoolerSeamCallCount("SetPrinterDataExW"), 1u);
  SpoolerSeamReset();
  EXPECT_EQ(SpoolerSeamCallCount("GetPrinterDataExW"), 0u);
}

namespace {

// The driver answer of the tests: notes what it was asked and answers the
// capability number itself, writing it into the output when there is room.
struct DriverAnswerLog {
  // The three vectors grow together, one entry each for a call.
  std::vector<std::u16string> vPorts;
  std::vector<WORD> vCapabilities;
  std::vector<DWORD> vRooms;
};

// Returns the capability number as a positive int even above 32767, since a WORD has no sign. A
// null port is noted as an empty text, because a string cannot be built from null.
int AnswerWithCapability(void* pvContext, LPCWSTR, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput, DWORD cbOutput,
                         const DEVMODEW*) {
  auto* pLog = static_cast<DriverAnswerLog*>(pvContext);
  pLog->vPorts.emplace_back(pPort != nullptr ? pPort : u"");
  pLog->vCapabilities.push_back(fwCapability);
  pLog->vRooms.push_back(cbOutput);
  // The room is in bytes, so a single character needs two of them.
  if (pOutput != nullptr && cbOutput >= sizeof(WCHAR)) pOutput[0] = WCHAR(fwCapability);
  return int(fwCapability);
}

TEST_F(SpoolerSettingsTest, DriverAnswersTheCapabilitiesTheSpoolerDoesNotKeep) {
  EXPECT_EQ(DeviceCapabilitiesW(u"Office", u"LPT1:", 18, nullptr, nullptr), -1) << "no answer set";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  DriverAnswerLog log;
  // The spooler holds a pointer to log from here on. The answer is withdrawn by the reset at the
  // end of the test, before log is destroyed.
  SpoolerSeamSetDriverCapabilitiesAnswer(u"Office", AnswerWithCapability, &log);
  // Several of these numbers lie above 32767 and would turn negative if they passed through a
  // signed 16-bit type on the way.
  const WORD kaCapabilities[] = {18, 4, 5, 61441, 65525, 65518};
  for (WORD w : kaCapabilities) {
    SCOPED_TRACE(w);
    EXPECT_EQ(DeviceCapabilitiesW(u"Office", u"LPT1:", w, nullptr, nullptr), int(w));
  }
  EXPECT_EQ(log.vCapabilities, std::vector<WORD>(std::begin(kaCapabilities), std::end(kaCapabilities)));
  // DeviceCapabilitiesW has no parameter for the size of its output, so the driver is told a fixed
  // value that says the room is unknown. The call below gives the room, 2 characters or 4 bytes,
  // and that number reaches the driver.
  EXPECT_EQ(log.vRooms.front(), plat::kcbDeviceCapabilitiesRoomUnknown);
  EXPECT_EQ(log.vPorts.front(), u"LPT1:");

  WCHAR aOut[2] = {};
  EXPECT_EQ(plat::DeviceCapabilitiesWithRoom(u"Office", u"LPT1:", 65525, aOut, sizeof(aOut), nullptr), 65525);
  EXPECT_EQ(log.vRooms.back(), DWORD(sizeof(aOut)));
  EXPECT_EQ(aOut[0], WCHAR(65525));
  // The planted answer would return the number of DC_BINS itself; 0 shows that it was not asked.
  EXPECT_EQ(DeviceCapabilitiesW(u"Office", u"LPT1:", DC_BINS, nullptr, nullptr), 0) << "bins stay the spooler's";
  EXPECT_EQ(DeviceCapabilitiesW(u"Other", u"LPT1:", 18, nullptr, nullptr), -1) << "answers are per printer";

  SpoolerSeamSetDriverCapabilitiesAnswer(u"Office", nullptr, nullptr);
  EXPECT_EQ(DeviceCapabilitiesW(u"Office", u"LPT1:", 18, nullptr, nullptr), -1);
  SpoolerSeamSetDriverCapabilitiesAnswer(u"Office", AnswerWithCapability, &log);
  SpoolerSeamReset();
  EXPECT_EQ(DeviceCapabilitiesW(u"Office", u"LPT1:", 18, nullptr, nullptr), -1) << "the reset forgets answers";
}

}  // namespace

namespace {

// A core UI driver that serves the printer "Office" and answers each index
// as its own value plus 1000, with what the spooler answered before it.
struct CoreDriverLog {
  // One entry in each vector for a call that was served; vOld holds the answer the spooler had
  // worked out itself and handed over.
  std::vector<WORD> vCapabilities;
  std::vector<int> vOld;
  std::vector<DWORD> vRooms;
};
// The callback takes no context, so it finds its log here. The pointer is set while a
// CoreDriverLoaded is registered and null otherwise.
CoreDriverLog* g_pCoreDriverLog = nullptr;

// Declines a printer other than "Office" through *pfServed and returns -7 with it. That number
// must not reach a caller: the test expects the spooler's own -1 for "Other".
int CoreDriverAnswer(LPCWSTR pDevice, WORD wCapability, LPWSTR pOutput, DWORD cbOutput, const DEVMODEW*, int iOld,
                     BOOL* pfServed) {
  *pfServed = std::u16string(pDevice) == u"Office";
  if (!*pfServed) return -7;
  g_pCoreDriverLog->vCapabilities.push_back(wCapability);
  g_pCoreDriverLog->vOld.push_back(iOld);
  g_pCoreDriverLog->vRooms.push_back(cbOutput);
  if (pOutput != nullptr && cbOutput >= sizeof(WCHAR)) pOutput[0] = WCHAR(wCapability);
  // The 1000 sets this answer apart from the spooler's own and from AnswerWithCapability, which
  // returns the bare number.
  return 1000 + int(wCapability);
}

// The core driver registered while it lives, as while its library is loaded.
struct CoreDriverLoaded {
  // The log is in place before the callback is registered, so the callback cannot run without one.
  explicit CoreDriverLoaded(CoreDriverLog& rLog) {
    g_pCoreDriverLog = &rLog;
    SpoolerSetCoreDriverUiDeviceCapabilities(CoreDriverAnswer);
  }
  ~CoreDriverLoaded() { Unload(); }
  // Takes the callback away before clearing the log. It may run twice, once called by the test and
  // once from the destructor; the second run changes nothing.
  void Unload() {
    SpoolerSetCoreDriverUiDeviceCapabilities(nullptr);
    g_pCoreDriverLog = nullptr;
  }
};

TEST_F(SpoolerSettingsTest, ThePrintersDriverAnswersEveryCapabilityGivenTheSpoolersOwn) {
  const WORD kaBins[] = {1, 2, 15};
  // DC_BINNAMES gives 24 characters to a name, so three names take 3 * 24. Only the first has a
  // text here.
  const WCHAR kaNames[3 * 24] = {u'U', 0};
  SpoolerSeamSetPrinterBins(u"Office", kaBins, kaNames, 3, 0);
  CoreDriverLog log;
  // Declared after log and therefore destroyed before it, so the callback is unregistered while
  // its log still lives.
  CoreDriverLoaded oLoaded(log);
  // Three bins are set, so the spooler itself answers 3 for the two bin capabilities and -1 for
  // the rest. The driver is asked in both situations and its answer wins.
  const struct {
    WORD wCapability;
    int iOld;  // the spooler's own answer
  } kaCases[] = {{DC_BINS, 3}, {DC_BINNAMES, 3}, {DC_COPIES, -1}, {DC_MAXEXTENT, -1}, {61441, -1},
                 {65525, -1}, {65518, -1}, {65516, -1}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.wCapability);
    EXPECT_EQ(DeviceCapabilitiesW(u"Office", u"LPT1:", c.wCapability, nullptr, nullptr), 1000 + c.wCapability);
    EXPECT_EQ(log.vOld.back(), c.iOld);
  }
  // One entry for each case: a single request asks the driver once.
  EXPECT_EQ(log.vCapabilities.size(), std::size(kaCases));
  // The room the caller told reaches the driver.
  WCHAR aOut[2] = {};
  // The result is 66518, more than 16 bits can hold, while the output receives the plain number
  // 65518.
  EXPECT_EQ(plat::DeviceCapabilitiesWithRoom(u"Office", u"LPT1:", 65518, aOut, sizeof(aOut), nullptr), 1000 + 65518);
  EXPECT_EQ(log.vRooms.back(), DWORD(sizeof(aOut)));
  EXPECT_EQ(aOut[0], WCHAR(65518));
  // A printer of another driver keeps the spooler's answer; a test's own
  // answer comes before the driver's.
  EXPECT_EQ(DeviceCapabilitiesW(u"Other", u"LPT1:", DC_COPIES, nullptr, nullptr), -1);
  DriverAnswerLog seamLog;
  SpoolerSeamSetDriverCapabilitiesAnswer(u"Office", AnswerWithCapability, &seamLog);
  // The result is DC_COPIES itself, without the 1000, so the answer came from the one planted by
  // the test.
  EXPECT_EQ(DeviceCapabilitiesW(u"Office", u"LPT1:", DC_COPIES, nullptr, nullptr), DC_COPIES);
  SpoolerSeamSetDriverCapabilitiesAnswer(u"Office", nullptr, nullptr);
  oLoaded.Unload();
  EXPECT_EQ(DeviceCapabilitiesW(u"Office", u"LPT1:", DC_COPIES, nullptr, nullptr), -1) << "unregistered";
  // The bins belong to the spooler and outlast the driver: 3 again, and no longer 1000 plus the
  // number.
  EXPECT_EQ(DeviceCapabilitiesW(u"Office", u"LPT1:", DC_BINS, nullptr, nullptr), 3);
}

}  // namespace

namespace {

// Counts its calls through the context and answers a size query, mode 0, with 219, a number the
// test can tell from the printer's real size. Other modes get -1.
LONG AnswerDocumentPropertiesWithSize219(void* pvContext, HANDLE, LPWSTR, DEVMODEW*, DEVMODEW*, DWORD fMode) {
  ++*static_cast<int*>(pvContext);
  return fMode == 0 ? 219 : -1;
}

TEST_F(SpoolerSettingsTest, DocumentPropertiesSizesAndMergesOverTheDefaultDevmode) {
  // No default DEVMODE yet: a bare public part naming the printer.
  EXPECT_EQ(DocumentPropertiesW(nullptr, m_h, nullptr, nullptr, nullptr, 0), LONG(sizeof(DEVMODEW)));
  std::vector<BYTE> stored = Devmode(16, 3);
  // Each private byte holds the low 8 bits of its own offset, so stored bytes can be told from the
  // 0xEE of the input and the 0x5A of the untouched output.
  for (size_t n = sizeof(DEVMODEW); n < stored.size(); ++n) stored[n] = BYTE(n);
  std::vector<uint64_t> level2 = Get(m_h, 2);
  // The level 2 structure is read, given a new DEVMODE and written back whole, which keeps the
  // printer's other settings. Its strings point into level2, which must live until SetPrinterW
  // returns.
  auto* pInfo2 = reinterpret_cast<PRINTER_INFO_2W*>(level2.data());
  pInfo2->pDevMode = reinterpret_cast<DEVMODEW*>(stored.data());
  ASSERT_TRUE(SetPrinterW(m_h, 2, reinterpret_cast<LPBYTE>(pInfo2), 0)) << GetLastError();
  const LONG cb = DocumentPropertiesW(nullptr, m_h, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(cb, LONG(sizeof(DEVMODEW) + 16));

  // Without input the stored DEVMODE comes back, with 3 copies. Input with the stored private
  // size, 16, replaces both parts. Input with a private size of 4 gives its public part, 9 copies,
  // while the private part stays the stored one.
  const struct {
    WORD wInputExtra;  // 0xFFFF: no input
    SHORT sInputCopies;
    SHORT sCopies;
    bool fInputPrivate;
  } kCases[] = {{0xFFFF, 0, 3, false}, {16, 7, 7, true}, {4, 9, 9, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - kCases));
    std::vector<BYTE> input = Devmode(c.wInputExtra == 0xFFFF ? 0 : c.wInputExtra, c.sInputCopies);
    std::fill(input.begin() + sizeof(DEVMODEW), input.end(), BYTE(0xEE));
    // Eight bytes more than the driver's size, filled with 0x5A, to show a write past the end.
    std::vector<BYTE> output(size_t(cb) + 8, 0x5A);
    DEVMODEW* pIn = c.wInputExtra == 0xFFFF ? nullptr : reinterpret_cast<DEVMODEW*>(input.data());
    EXPECT_EQ(DocumentPropertiesW(nullptr, m_h, nullptr, reinterpret_cast<DEVMODEW*>(output.data()), pIn,
                                  DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
    const auto* kpOut = reinterpret_cast<const DEVMODEW*>(output.data());
    EXPECT_EQ(kpOut->dmSize, sizeof(DEVMODEW));
    // The output carries the driver's private size even when the input came with 4 bytes or was
    // missing.
    EXPECT_EQ(kpOut->dmDriverExtra, 16);
    EXPECT_EQ(kpOut->dmCopies, c.sCopies);
    // The first private byte is enough to tell whose private part was used.
    EXPECT_EQ(output[sizeof(DEVMODEW)], c.fInputPrivate ? BYTE(0xEE) : stored[sizeof(DEVMODEW)]);
    EXPECT_EQ(output[size_t(cb)], BYTE(0x5A)) << "nothing past the driver's size";
  }
  EXPECT_EQ(DocumentPropertiesW(nullptr, m_h, nullptr, nullptr, nullptr, DM_IN_PROMPT), -1);

  int iCalls = 0;
  SpoolerSeamSetDriverDocumentPropertiesAnswer(u"Office", AnswerDocumentPropertiesWithSize219, &iCalls);
  EXPECT_EQ(DocumentPropertiesW(nullptr, m_h, nullptr, nullptr, nullptr, 0), 219);
  // The planted answer took the place of the spooler's own size and was asked once. After the
  // reset the size is cb again.
  EXPECT_EQ(iCalls, 1);
  SpoolerSeamReset();
  EXPECT_EQ(DocumentPropertiesW(nullptr, m_h, nullptr, nullptr, nullptr, 0), cb);
  EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, nullptr, nullptr, nullptr, 0), -1);
}

}  // namespace

// A printer whose DEVMODE grows between the size a caller asked and the
// DEVMODE it then asks for (the printer installed anew under it) never has
// the larger one written past the caller's buffer: the call fails, and once
// the size is asked again it answers.
TEST_F(SpoolerSettingsTest, ADevmodeThatGrewSinceItsSizeWasAskedIsNotWrittenPastTheBuffer) {
  // Asked before a DEVMODE is stored, so the answer is the bare public structure; this is the size
  // the caller goes on believing below.
  const LONG kcbAsked = DocumentPropertiesW(nullptr, m_h, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(kcbAsked, LONG(sizeof(DEVMODEW)));
  std::vector<BYTE> stored = Devmode(64, 3);
  std::vector<uint64_t> level2 = Get(m_h, 2);
  auto* pInfo2 = reinterpret_cast<PRINTER_INFO_2W*>(level2.data());
  pInfo2->pDevMode = reinterpret_cast<DEVMODEW*>(stored.data());
  ASSERT_TRUE(SetPrinterW(m_h, 2, reinterpret_cast<LPBYTE>(pInfo2), 0)) << GetLastError();
  // The bytes after the asked size match the growth, 64. A full write of the larger DEVMODE would
  // therefore stay inside the vector and show up as changed guard bytes.
  std::vector<BYTE> output(size_t(kcbAsked) + 64, 0x5A);
  // The call has no parameter for the buffer's size. The buffer is too small by what the caller
  // was last told, and the spooler has to refuse on that ground.
  EXPECT_EQ(DocumentPropertiesW(nullptr, m_h, nullptr, reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                                DM_OUT_BUFFER),
            -1);
  EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  EXPECT_EQ(std::vector<BYTE>(64, 0x5A), std::vector<BYTE>(output.begin() + kcbAsked, output.end()));
  // Asking again is what makes the next call succeed: the caller now knows of the 64 private bytes
  // and provides room for them.
  const LONG kcb = DocumentPropertiesW(nullptr, m_h, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(kcb, LONG(sizeof(DEVMODEW) + 64));
  output.assign(size_t(kcb), 0);
  EXPECT_EQ(DocumentPropertiesW(nullptr, m_h, nullptr, reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                                DM_OUT_BUFFER),
            1);
  EXPECT_EQ(3, reinterpret_cast<const DEVMODEW*>(output.data())->dmCopies);
}

// A connection's global default DEVMODE (level 8, and level 2's) is its
// server queue's: a queue of this machine answers its current one, by the
// user who connected, and a default set through it is the queue's; another
// server's queue, or a name that is no local queue, answers none.
TEST_F(SpoolerSettingsTest, ConnectionsAnswerTheirServerQueuesDefaultDevmode) {
  std::vector<BYTE> global = Devmode(8, 4);
  PRINTER_INFO_8W eight{reinterpret_cast<LPDEVMODEW>(global.data())};
  ASSERT_TRUE(SetPrinterW(m_h, 8, reinterpret_cast<LPBYTE>(&eight), 0));
  char16_t machine[64] = {};
  // The size goes in as characters, not bytes, and matches the array.
  DWORD size = 64;
  ASSERT_TRUE(GetComputerNameExW(ComputerNameNetBIOS, machine, &size));
  const std::u16string kThis = std::u16string(u"\\\\") + machine;
  // Lasts to the end of the test; the administrator scopes further down are nested in it and end
  // with their blocks.
  plat::Identity::ThreadScope scope(plat::Identity::Account(u"plain-user", false));
  const struct {
    std::u16string connection;
    SHORT copies;  // 0: no DEVMODE
  } kCases[] = {
      {kThis + u"\\Office", 4},
      {u"\\\\print-1\\Office", 0},
      {kThis + u"\\Nobody", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.connection.begin(), c.connection.end()));
    std::u16string name = c.connection;
    ASSERT_TRUE(AddPrinterConnectionW(name.data()));
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &h, nullptr));
    // Both vectors stay alive because the two DEVMODE pointers taken next point into them.
    const auto level8 = Get(h, 8);
    const auto level2 = Get(h, 2);
    const DEVMODEW* p8 = reinterpret_cast<const PRINTER_INFO_8W*>(level8.data())->pDevMode;
    const DEVMODEW* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(level2.data())->pDevMode;
    if (c.copies == 0) {
      EXPECT_EQ(p8, nullptr);
      EXPECT_EQ(p2, nullptr);
    } else {
      ASSERT_NE(p8, nullptr);
      ASSERT_NE(p2, nullptr);
      EXPECT_EQ(std::memcmp(p8, global.data(), global.size()), 0);
      EXPECT_EQ(std::memcmp(p2, global.data(), global.size()), 0);
    }
    ClosePrinter(h);
    EXPECT_TRUE(DeletePrinterConnectionW(name.data()));
  }

  // The queue's later default reaches a connection made before it.
  std::u16string name = kThis + u"\\Office";
  ASSERT_TRUE(AddPrinterConnectionW(name.data()));
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &h, nullptr));
  {
    plat::Identity::ThreadScope admin(plat::Identity::Account(u"admin-user", true));
    std::vector<BYTE> later = Devmode(8, 9);
    PRINTER_INFO_8W changed{reinterpret_cast<LPDEVMODEW>(later.data())};
    ASSERT_TRUE(SetPrinterW(m_h, 8, reinterpret_cast<LPBYTE>(&changed), 0));
  }
  // h was opened before the queue's default changed. Getting 9 copies shows that the default is
  // fetched when it is read, not when the connection is opened.
  const auto level8 = Get(h, 8);
  const DEVMODEW* p8 = reinterpret_cast<const PRINTER_INFO_8W*>(level8.data())->pDevMode;
  ASSERT_NE(p8, nullptr);
  EXPECT_EQ(p8->dmCopies, 9);
  ClosePrinter(h);

  // An administrator's global default set through the connection is the
  // queue's, as on the server; a user's is refused and changes nothing.
  {
    plat::Identity::ThreadScope admin(plat::Identity::Account(u"admin-user", true));
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    // Full access has to be asked for here too: it is the handle on the connection that must carry
    // the right to administer.
    ASSERT_TRUE(OpenPrinterW(name.data(), &h, &all));
    std::vector<BYTE> set = Devmode(8, 12);
    PRINTER_INFO_8W through{reinterpret_cast<LPDEVMODEW>(set.data())};
    ASSERT_TRUE(SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&through), 0));
    ClosePrinter(h);
  }
  ASSERT_TRUE(OpenPrinterW(name.data(), &h, nullptr));
  std::vector<BYTE> mine = Devmode(8, 13);
  PRINTER_INFO_8W refused{reinterpret_cast<LPDEVMODEW>(mine.data())};
  EXPECT_FALSE(SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&refused), 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  ClosePrinter(h);
  // Read through the queue's own handle, not the connection's: 12 copies prove that the
  // administrator's change arrived and that the user's 13 did not.
  const auto queue8 = Get(m_h, 8);
  ASSERT_NE(reinterpret_cast<const PRINTER_INFO_8W*>(queue8.data())->pDevMode, nullptr);
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_8W*>(queue8.data())->pDevMode->dmCopies, 12);
  EXPECT_TRUE(DeletePrinterConnectionW(name.data()));
}

TEST_F(SpoolerSettingsTest, ConnectionsReachTheirServerQueuesPrinterData) {
  // Stores a text with its terminator, in bytes: "res.dll" takes (7 + 1) * 2 = 16.
  auto set = [](HANDLE h, LPCWSTR key, LPCWSTR value, const std::u16string& text) {
    return SetPrinterDataExW(h, key, value, REG_SZ,
                             reinterpret_cast<LPBYTE>(const_cast<char16_t*>(text.c_str())),
                             DWORD((text.size() + 1) * sizeof(char16_t)));
  };
  // The text of a value, or the error as its text.
  auto get = [](HANDLE h, LPCWSTR key, LPCWSTR value) -> std::u16string {
    char16_t buffer[64] = {};
    DWORD needed = 0, type = 0;
    const DWORD status = GetPrinterDataExW(h, key, value, &type, reinterpret_cast<LPBYTE>(buffer),
                                           sizeof(buffer), &needed);
    // Keeps the last digit of the error alone: ERROR_FILE_NOT_FOUND, 2, becomes "error 2". This
    // lets one comparison cover both text and failure.
    if (status != ERROR_SUCCESS) return u"error " + std::u16string(1, char16_t(u'0' + status % 10));
    return buffer;
  };
  ASSERT_EQ(set(m_h, u"PrinterDriverData", u"xResDll", u"res.dll"), DWORD(ERROR_SUCCESS));
  ASSERT_EQ(set(m_h, u"OrdanWorkflow", u"XWorkflowDLL", u"flow.dll"), DWORD(ERROR_SUCCESS));
  char16_t machine[64] = {};
  DWORD size = 64;
  ASSERT_TRUE(GetComputerNameExW(ComputerNameNetBIOS, machine, &size));
  const std::u16string kThis = std::u16string(u"\\\\") + machine;
  const struct {
    std::u16string connection;
    bool reaches;  // the queue's data
  } kCases[] = {
      {kThis + u"\\Office", true},
      {u"\\\\print-1\\Office", false},
      {kThis + u"\\Nobody", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.connection.begin(), c.connection.end()));
    std::u16string name = c.connection;
    HANDLE h = nullptr;
    {
      plat::Identity::ThreadScope user(plat::Identity::Account(u"plain-user", false));
      ASSERT_TRUE(AddPrinterConnectionW(name.data()));
      ASSERT_TRUE(OpenPrinterW(name.data(), &h, nullptr));
      std::u16string value = u"xResDll";
      char16_t buffer[64] = {};
      DWORD needed = 0, type = 0;
      // This call takes no key, yet finds the value that was stored under "PrinterDriverData".
      EXPECT_EQ(GetPrinterDataW(h, value.data(), &type, reinterpret_cast<LPBYTE>(buffer), sizeof(buffer), &needed),
                DWORD(c.reaches ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND));
      EXPECT_EQ(std::u16string(buffer), c.reaches ? u"res.dll" : u"");
      EXPECT_EQ(get(h, u"OrdanWorkflow", u"XWorkflowDLL"), c.reaches ? u"flow.dll" : u"error 2");
      DWORD cb = 0, count = 0;
      // No buffer is given, so a key with values answers ERROR_MORE_DATA and still counts its one
      // value. A connection that does not reach the queue has no such key.
      EXPECT_EQ(EnumPrinterDataExW(h, u"PrinterDriverData", nullptr, 0, &cb, &count),
                DWORD(c.reaches ? ERROR_MORE_DATA : ERROR_FILE_NOT_FOUND));
      EXPECT_EQ(count, c.reaches ? 1u : 0u);
      char16_t keys[256] = {};
      // An empty key name lists the keys at the top. This succeeds for all three connections; they
      // differ in whether "OrdanWorkflow" is in the list.
      ASSERT_EQ(EnumPrinterKeyW(h, u"", keys, sizeof(keys), &cb), DWORD(ERROR_SUCCESS));
      std::vector<std::u16string> listed;
      // Steps over each name and its terminator; the empty string at the end of the list stops the
      // loop.
      for (const char16_t* p = keys; *p != 0; p += std::char_traits<char16_t>::length(p) + 1) listed.emplace_back(p);
      EXPECT_EQ(std::find(listed.begin(), listed.end(), u"OrdanWorkflow") != listed.end(), c.reaches);
      // A user's handle writes nothing, on the server as here.
      EXPECT_EQ(set(h, u"OrdanWorkflow", u"XWorkflowDLL", u"mine.dll"), DWORD(ERROR_ACCESS_DENIED));
      EXPECT_EQ(DeletePrinterDataExW(h, u"PrinterDriverData", u"xResDll"), DWORD(ERROR_ACCESS_DENIED));
      ClosePrinter(h);
    }
    // Read from the queue itself: the refused write and the refused deletion changed nothing
    // there.
    EXPECT_EQ(get(m_h, u"OrdanWorkflow", u"XWorkflowDLL"), u"flow.dll");
    EXPECT_EQ(get(m_h, u"PrinterDriverData", u"xResDll"), u"res.dll");
    {
      // An administering handle writes the queue's data through a connection
      // to it; another connection keeps its own.
      plat::Identity::ThreadScope admin(plat::Identity::Account(u"admin-user", true));
      PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
      ASSERT_TRUE(OpenPrinterW(name.data(), &h, &all));
      EXPECT_EQ(set(h, u"OrdanWorkflow", u"XWorkflowDLL", u"admin.dll"), DWORD(ERROR_SUCCESS));
      // The administrator reads his value back in all three cases, also where no queue of this
      // machine stands behind the name. Whether the queue received it is checked after the block.
      EXPECT_EQ(get(h, u"OrdanWorkflow", u"XWorkflowDLL"), u"admin.dll");
      ClosePrinter(h);
    }
    EXPECT_EQ(get(m_h, u"OrdanWorkflow", u"XWorkflowDLL"), c.reaches ? u"admin.dll" : u"flow.dll");
    // Puts the queue's value back, because the next case again starts from "flow.dll".
    ASSERT_EQ(set(m_h, u"OrdanWorkflow", u"XWorkflowDLL", u"flow.dll"), DWORD(ERROR_SUCCESS));
    {
      // The connection is removed as the same user who added it.
      plat::Identity::ThreadScope user(plat::Identity::Account(u"plain-user", false));
      EXPECT_TRUE(DeletePrinterConnectionW(name.data()));
    }
  }
}

TEST_F(SpoolerSettingsTest, AConnectionsHandleFollowsItsQueueComingAndGoing) {
  char16_t machine[64] = {};
  DWORD size = 64;
  ASSERT_TRUE(GetComputerNameExW(ComputerNameNetBIOS, machine, &size));
  // No queue called "Later" exists yet, and the connection can be added and opened all the same.
  std::u16string name = std::u16string(u"\\\\") + machine + u"\\Later";
  auto get = [](HANDLE h) -> std::u16string {
    char16_t buffer[64] = {};
    DWORD needed = 0, type = 0;
    std::u16string value = u"xResDll";
    const DWORD status =
        GetPrinterDataW(h, value.data(), &type, reinterpret_cast<LPBYTE>(buffer), sizeof(buffer), &needed);
    return status == ERROR_SUCCESS ? std::u16string(buffer) : u"error";
  };
  auto set = [](HANDLE h, const std::u16string& text) {
    return SetPrinterDataExW(h, u"PrinterDriverData", u"xResDll", REG_SZ,
                             reinterpret_cast<LPBYTE>(const_cast<char16_t*>(text.c_str())),
                             DWORD((text.size() + 1) * sizeof(char16_t)));
  };
  HANDLE h = nullptr;
  {
    plat::Identity::ThreadScope admin(plat::Identity::Account(u"admin-user", true));
    ASSERT_TRUE(AddPrinterConnectionW(name.data()));
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name.data(), &h, &all));
    // Before the queue exists the connection's own data are read and written.
    ASSERT_EQ(set(h, u"own.dll"), DWORD(ERROR_SUCCESS));
  }
  // h was opened by the administrator and is still used after his scope has ended.
  EXPECT_EQ(get(h), u"own.dll");
  PRINTER_INFO_2W info{};
  std::u16string queue = u"Later", port = u"LPT1:", driver = u"Ordan Driver";
  info.pPrinterName = queue.data();
  info.pPortName = port.data();
  info.pDriverName = driver.data();
  const HANDLE hQueue = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(hQueue, nullptr);
  // The queue gets a different text from the connection, so each read through h shows which of the
  // two answered.
  ASSERT_EQ(set(hQueue, u"queue.dll"), DWORD(ERROR_SUCCESS));
  // The same handle now reads the queue it serves, without reopening.
  EXPECT_EQ(get(h), u"queue.dll");
  // And the connection's own again once the queue is gone.
  ASSERT_TRUE(DeletePrinter(hQueue));
  ClosePrinter(hQueue);
  // "own.dll" returns unchanged: while the queue existed its value hid the connection's own one
  // without overwriting it, and deleting the queue did not take it away.
  EXPECT_EQ(get(h), u"own.dll");
  ClosePrinter(h);
}
