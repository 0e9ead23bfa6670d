/*
 * Runs the spooler's Win32 calls against a fresh temporary root folder for each test and checks
 * return values, last errors and what is left on disk or in the registry. A test adds its own
 * printers and drivers first, since nothing carries over from another test, and then switches the
 * calling thread's account with scoped identities to see who may do what. Variable-sized answers
 * are read in two steps: ask for the size with no buffer, then read into a buffer of 8-byte units.
 * Jobs are followed from StartDocPrinterW through page and byte writes to the spool file, its
 * security descriptor and their removal. Several tests change registry values directly, so that an
 * answer kept from an earlier read would show up as wrong.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Identity.h"
#include "PlatformComputerName.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "ProcessAdministrator.h"
#include "Registry.h"
#include "ScratchFolder.h"
#include "Spooler.h"

namespace {

// Gives each test its own root folder and short ways to add a printer or a driver. The names agree
// on purpose: Add gives a printer the driver "Ordan Driver", which is also the default name in
// AddDriver, so a printer finds its driver once both have been called, in either order.
class SpoolerTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the trailing X characters in place, so the template has to be a writable
  // string and the finished path is read back from the same memory. The root is set before the
  // test body runs, because the spooler's files and the checks on them are all meant to fall under
  // m_root.
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("spooler-test-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
  }
  // The error_code form of remove_all does not throw on a file system error, so a folder that
  // can't be removed does not fail the test.
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  // Adds a local printer on port LPT1: and returns its handle, or null with the reason in
  // GetLastError. The structure takes writable strings, so the texts are local copies that last
  // until AddPrinterW returns. Closing the handle is the caller's task, and deleting the printer
  // through it does not close it.
  HANDLE Add(const std::u16string& name) {
    PRINTER_INFO_2W info{};
    std::u16string n = name, port = u"LPT1:", driver = u"Ordan Driver";
    info.pPrinterName = n.data();
    info.pPortName = port.data();
    info.pDriverName = driver.data();
    return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  }
  // A driver (the printers' by default), its files in C:\drv\3; more (the
  // caller's, living as long as the call) set by fill.
  bool AddDriver(std::u16string name = u"Ordan Driver", std::u16string path = u"C:\\drv\\3\\ordanui.dll",
                 const std::function<void(DRIVER_INFO_3W&)>& fill = {}) {
    // The data and configuration files are the same for every driver added here; the name and
    // driver path come from the caller. Tests that compare these two texts later repeat them
    // literally, so a change here has to be made there too.
    std::u16string data = u"C:\\drv\\3\\model.gpd", config = u"C:\\drv\\3\\ordancfg.dll";
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = name.data();
    info.pDriverPath = path.data();
    info.pDataFile = data.data();
    info.pConfigFile = config.data();
    // Runs after the defaults are in place, so the caller may add fields or override those already
    // set. An empty function is skipped, since calling one would throw.
    if (fill) fill(info);
    return AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info));
  }
  // Adding printers and drivers is an administrator's work.
  ordantest::ProcessAdministrator m_administrator;
  // Path of this test's root, also used by tests that look at spool files or security descriptors
  // directly on disk.
  std::string m_root;
};

}  // namespace

// Takes one printer through its whole life: added, refused as a duplicate, opened, read, given
// data, deleted. Two handles are in use: hAdded from the add, and h from a later open, which stays
// open across the deletion to show what a surviving handle still answers.
TEST_F(SpoolerTest, PrintersAndTheirData) {
  plat::Identity::ThreadScope admin(plat::Identity::Account(u"admin", true));
  HANDLE hAdded = Add(u"\\\\server\\Queue");
  ASSERT_NE(hAdded, nullptr);
  EXPECT_EQ(Add(u"\\\\server\\Queue"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PRINTER_ALREADY_EXISTS));

  // The first open asks for no particular access and is closed at once. The failed open of an
  // unknown name follows, and h then gets a new handle with full access, which the data writes
  // further down need.
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\server\\Queue"), &h, nullptr));
  EXPECT_TRUE(ClosePrinter(h));
  EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"Nobody"), &h, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\server\\Queue"), &h, &all));

  // Level 4 gives the name.
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(h, 4, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  // Rounds the byte count up to whole 8-byte units, so 45 bytes would take (45 + 7) / 8 = 6 units,
  // or 48 bytes. Using uint64_t also aligns the memory for the pointers in the structure at its
  // start; a byte vector would not promise that.
  std::vector<uint64_t> buffer((needed + 7) / 8);
  ASSERT_TRUE(GetPrinterW(h, 4, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
  EXPECT_EQ(std::u16string(reinterpret_cast<PRINTER_INFO_4W*>(buffer.data())->pPrinterName),
            u"\\\\server\\Queue");
  // The buffer still has the size that level 4 asked for, which is too little for the much longer
  // level 2 record, so the read must fail and not write past the end.
  EXPECT_FALSE(GetPrinterW(h, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));

  // Printer data, with size-then-data reads.
  const std::u16string unc = u"\\\\srv.example.com\\Queue";
  // Sizes of string data are in bytes and include the terminator: 23 characters plus one, times
  // two, is 48. The read below must report the same 48.
  ASSERT_EQ(SetPrinterDataExW(h, u"DsSpooler", u"UNCName", REG_SZ, (LPBYTE)unc.c_str(),
                              DWORD((unc.size() + 1) * 2)),
            0u);
  DWORD type = 0;
  // The printer-data calls return their error code directly, and a size query answers
  // ERROR_MORE_DATA. GetPrinterW differs: it returns FALSE and leaves ERROR_INSUFFICIENT_BUFFER as
  // the last error.
  EXPECT_EQ(GetPrinterDataExW(h, u"DsSpooler", u"UNCName", &type, nullptr, 0, &needed),
            DWORD(ERROR_MORE_DATA));
  EXPECT_EQ(needed, DWORD((unc.size() + 1) * 2));
  std::vector<BYTE> data(needed);
  EXPECT_EQ(GetPrinterDataExW(h, u"DsSpooler", u"UNCName", &type, data.data(), needed, &needed), 0u);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(data.data())), unc);
  // A missing value and a missing key give the same error, so a caller can't tell the two apart by
  // the code.
  EXPECT_EQ(GetPrinterDataExW(h, u"DsSpooler", u"Missing", &type, nullptr, 0, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetPrinterDataExW(h, u"NoKey", u"UNCName", &type, nullptr, 0, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));

  const DWORD value = 7;
  // The call without a key name works on the key "PrinterDriverData";
  // EnumerateAndDeletePrinterData relies on the same rule when it deletes through one form and
  // looks through the other.
  EXPECT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"Setting"), REG_DWORD, (LPBYTE)&value, 4), 0u);
  DWORD got = 0;
  EXPECT_EQ(GetPrinterDataW(h, const_cast<LPWSTR>(u"Setting"), &type, (LPBYTE)&got, 4, &needed), 0u);
  EXPECT_EQ(got, 7u);

  // Deleting the printer leaves its handle open, so the first ClosePrinter still succeeds and the
  // second fails. The other handle, h, also stays valid, but the data behind it is gone, and
  // reading it answers as for a missing key.
  EXPECT_TRUE(DeletePrinter(hAdded));
  EXPECT_TRUE(ClosePrinter(hAdded));
  EXPECT_FALSE(ClosePrinter(hAdded));
  EXPECT_EQ(GetPrinterDataExW(h, u"DsSpooler", u"UNCName", &type, nullptr, 0, &needed),
            DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(ClosePrinter(h));
  HANDLE gone = nullptr;
  EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\server\\Queue"), &gone, nullptr));
}

namespace {

// Reads a printer's record at the given level; the caller casts the start of the buffer to that
// level's structure. The first call is expected to fail and just fills in the size. Strings in the
// record point into the buffer's heap block, which stays in place when the vector is returned or
// moved. A copy of the vector would still point into the first one.
std::vector<uint64_t> Read(HANDLE h, DWORD level) {
  DWORD needed = 0;
  GetPrinterW(h, level, nullptr, 0, &needed);
  std::vector<uint64_t> buffer((needed + 7) / 8);
  EXPECT_TRUE(GetPrinterW(h, level, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
  return buffer;
}

}  // namespace

// A connection to another machine's printer names its server; a local queue
// does not, whatever its name looks like.
TEST_F(SpoolerTest, ConnectionsNameTheirServer) {
  // A local queue whose name has the form of a server path. What follows must treat it by its kind
  // and not by its name.
  HANDLE hLocal = Add(u"\\\\server\\Queue");
  ASSERT_NE(hLocal, nullptr);
  ASSERT_TRUE(AddPrinterConnectionW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2")));
  EXPECT_TRUE(AddPrinterConnectionW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2")));
  // In turn: no leading backslashes, no share part, an empty share part and an empty server part.
  // None of these may become a connection.
  for (const char16_t* bad : {u"Floor 2", u"\\\\print-1", u"\\\\print-1\\", u"\\\\\\Floor"}) {
    EXPECT_FALSE(AddPrinterConnectionW(const_cast<LPWSTR>(bad)));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  }
  // A local queue of that name is no connection: no user's connection
  // rewrites it (the reads below find it as it was).
  for (const plat::Identity& krWho :
       {plat::Identity::Account(u"other", false), plat::Identity::Account(u"admin", true)}) {
    // Tried as an ordinary user and as an administrator, so the refusal can't be put down to
    // missing rights; the error names the printer name as the cause in both cases.
    plat::Identity::ThreadScope as(krWho);
    EXPECT_FALSE(AddPrinterConnectionW(const_cast<LPWSTR>(u"\\\\server\\Queue")));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  }
  HANDLE hRemote = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2"), &hRemote, &defaults));

  // The local queue is read only after the refused connection attempts, so these checks also show
  // that the attempts left its server, port, driver and share as they were.
  auto local4 = Read(hLocal, 4);
  auto* l4 = reinterpret_cast<PRINTER_INFO_4W*>(local4.data());
  EXPECT_EQ(l4->pServerName, nullptr);
  // Masking with both bits and comparing with one proves two things together: the local bit is set
  // and the network bit is not.
  EXPECT_EQ(l4->Attributes & (PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK), DWORD(PRINTER_ATTRIBUTE_LOCAL));
  auto remote4 = Read(hRemote, 4);
  auto* r4 = reinterpret_cast<PRINTER_INFO_4W*>(remote4.data());
  ASSERT_NE(r4->pServerName, nullptr);
  EXPECT_EQ(std::u16string(r4->pServerName), u"\\\\print-1");
  EXPECT_EQ(std::u16string(r4->pPrinterName), u"\\\\print-1\\Floor 2");

  auto local2 = Read(hLocal, 2);
  auto* l2 = reinterpret_cast<PRINTER_INFO_2W*>(local2.data());
  EXPECT_EQ(std::u16string(l2->pPortName), u"LPT1:");
  EXPECT_EQ(std::u16string(l2->pDriverName), u"Ordan Driver");
  EXPECT_EQ(std::u16string(l2->pShareName), u"");
  EXPECT_EQ(l2->pServerName, nullptr);
  auto remote2 = Read(hRemote, 2);
  auto* r2 = reinterpret_cast<PRINTER_INFO_2W*>(remote2.data());
  EXPECT_EQ(std::u16string(r2->pServerName), u"\\\\print-1");
  // The share name is what follows the server in the connection's name, so "\\print-1\Floor 2"
  // splits into server "\\print-1" and share "Floor 2".
  EXPECT_EQ(std::u16string(r2->pShareName), u"Floor 2");

  DWORD needed = 0;
  // Two units make 16 bytes, less than the fixed part of a level 2 record, so not even the
  // structure fits.
  std::vector<uint64_t> small(2);
  EXPECT_FALSE(GetPrinterW(hRemote, 2, reinterpret_cast<LPBYTE>(small.data()), 16, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  // An unsupported level is reported as such even with no buffer. If the size were checked first,
  // the caller would be told to bring a larger buffer for a level that has no answer.
  EXPECT_FALSE(GetPrinterW(hRemote, 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_LEVEL));

  EXPECT_FALSE(DeletePrinterConnectionW(const_cast<LPWSTR>(u"\\\\server\\Queue")));  // a local queue
  // The connection is its user's: another, an administrator too, has none to delete.
  for (const plat::Identity& krOther :
       {plat::Identity::Account(u"other", false), plat::Identity::Account(u"admin", true)}) {
    plat::Identity::ThreadScope as(krOther);
    EXPECT_FALSE(DeletePrinterConnectionW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2")));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  }
  // Opens the connection again after the refused deletions, to show that they removed nothing,
  // before its own user deletes it.
  HANDLE kept = nullptr;
  EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2"), &kept, nullptr));
  ClosePrinter(kept);
  EXPECT_TRUE(DeletePrinterConnectionW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2")));
  HANDLE gone = nullptr;
  EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2"), &gone, nullptr));
  // hRemote was opened before the connection was deleted and still has to be closed.
  ClosePrinter(hRemote);
  ClosePrinter(hLocal);
}

// A connection to a queue of this machine's own spooler, by either of the
// machine's names, carries that queue's driver; another server's queue, a
// name that is no local queue and a connection's name carry none.
TEST_F(SpoolerTest, ConnectionsToThisMachinesQueuesCarryTheirDriver) {
  // The local queue that the connections in the table refer to; its driver name is the one they
  // are expected to carry.
  HANDLE hLocal = Add(u"Office");
  ASSERT_NE(hLocal, nullptr);
  char16_t netbios[64] = {}, dns[256] = {};
  // The size counts characters, and the call overwrites it with the length it produced. It is set
  // again before the second call so that the longer buffer is offered in full.
  DWORD size = 64;
  ASSERT_TRUE(GetComputerNameExW(ComputerNameNetBIOS, netbios, &size));
  size = 256;
  ASSERT_TRUE(GetComputerNameExW(ComputerNameDnsHostname, dns, &size));
  std::u16string lowered = netbios;
  // Lowers the letters A to Z and leaves digits and hyphens alone: 'P' is 80 - 65 + 97 = 112,
  // which is 'p'. The lowered name checks that the machine's own name is matched without regard to
  // case.
  for (char16_t& c : lowered)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  const std::u16string kThis = std::u16string(u"\\\\") + netbios;
  ASSERT_TRUE(AddPrinterConnectionW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 2")));
  const struct {
    std::u16string connection;
    const char16_t* driver;
  } kCases[] = {
      {kThis + u"\\Office", u"Ordan Driver"},
      {u"\\\\" + lowered + u"\\Office", u"Ordan Driver"},
      {u"\\\\" + std::u16string(dns) + u"\\Office", u"Ordan Driver"},
      {u"\\\\print-1\\Office", u""},
      {kThis + u"\\Nobody", u""},
      {kThis + u"\\\\print-1\\Floor 2", u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.connection.begin(), c.connection.end()));
    // AddPrinterConnectionW takes a writable string, so the constant table entry is copied first.
    // The same copy then opens and deletes the connection.
    std::u16string name = c.connection;
    ASSERT_TRUE(AddPrinterConnectionW(name.data()));
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &h, nullptr));
    auto info = Read(h, 2);
    const auto* i2 = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
    // A connection without a driver may answer with a null pointer or an empty text; both count as
    // none here, and building a string from null would be undefined.
    EXPECT_EQ(std::u16string(i2->pDriverName != nullptr ? i2->pDriverName : u""), c.driver);
    EXPECT_EQ(i2->Attributes & PRINTER_ATTRIBUTE_NETWORK, DWORD(PRINTER_ATTRIBUTE_NETWORK));
    ClosePrinter(h);
    // Taken away at the end of its round, so that one case's connection can't influence how the
    // next one is answered.
    EXPECT_TRUE(DeletePrinterConnectionW(name.data()));
  }
  ClosePrinter(hLocal);
}

// Follows a driver from unknown to installed at levels 1 to 3, then asks for the driver folder of
// this machine and of a named server.
TEST_F(SpoolerTest, DriversAndTheirDirectory) {
  HANDLE h = Add(u"Office");
  ASSERT_NE(h, nullptr);
  DWORD needed = 0;
  // The printer already names its driver, but no driver of that name has been added. This is a
  // different error from a buffer that is too small.
  EXPECT_FALSE(GetPrinterDriverW(h, nullptr, 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_UNKNOWN_PRINTER_DRIVER));

  const std::u16string name = u"Ordan Driver", path = u"C:\\drv\\3\\ordanui.dll", config = u"C:\\drv\\3\\ordancfg.dll";
  // A list of names, each closed by a zero, ended by an empty name. The last \0 written here
  // closes the second name, and the literal's own terminator is the empty one. A file name
  // starting with a digit from 0 to 7 right after \0 would be read as part of the escape; "C:" is
  // not.
  const char16_t files[] = u"C:\\drv\\3\\flowplug.dll\0C:\\drv\\3\\ordan.ini\0";
  ASSERT_TRUE(AddDriver(name, path, [&](DRIVER_INFO_3W& info) { info.pDependentFiles = const_cast<LPWSTR>(files); }));

  // Sizes are asked for anew at each level, since the structures and the number of texts differ.
  for (DWORD level : {1u, 2u, 3u}) {
    needed = 0;
    EXPECT_FALSE(GetPrinterDriverW(h, nullptr, level, nullptr, 0, &needed));
    std::vector<uint64_t> buffer((needed + 7) / 8);
    ASSERT_TRUE(GetPrinterDriverW(h, nullptr, level, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
    // Every level begins with the name (after the version from level 2 on).
    const LPWSTR pName = level == 1 ? reinterpret_cast<DRIVER_INFO_1W*>(buffer.data())->pName
                                    : reinterpret_cast<DRIVER_INFO_2W*>(buffer.data())->pName;
    EXPECT_EQ(std::u16string(pName), name);
    if (level == 3) {
      auto* d3 = reinterpret_cast<DRIVER_INFO_3W*>(buffer.data());
      EXPECT_EQ(std::u16string(d3->pDriverPath), path);
      EXPECT_EQ(std::u16string(d3->pConfigFile), config);
      // The dependent files keep their list form: names, then an empty one.
      const char16_t* p = d3->pDependentFiles;
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(std::u16string(p), u"C:\\drv\\3\\flowplug.dll");
      // Steps over the name and its zero. The first name has 21 characters, so p moves on by 22
      // and stands at the "C" of the second name.
      p += std::char_traits<char16_t>::length(p) + 1;
      EXPECT_EQ(std::u16string(p), u"C:\\drv\\3\\ordan.ini");
      p += std::char_traits<char16_t>::length(p) + 1;
      EXPECT_EQ(*p, u'\0');
      // p stands on the empty name here, so p + 1 is the end of the whole list, which has to lie
      // within the size reported. A list copied up to its first zero would have failed earlier, at
      // the second name.
      EXPECT_LE(reinterpret_cast<const BYTE*>(p + 1), reinterpret_cast<const BYTE*>(buffer.data()) + needed);
    }
  }

  needed = 0;
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, nullptr, 0, &needed));
  // The size is in bytes while the vector holds characters, hence the half. The folder expected
  // below has 37 characters and a terminator, which makes 76 bytes or 38 elements.
  std::vector<char16_t> dir(needed / 2);
  ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(dir.data()), needed, &needed));
  EXPECT_EQ(std::u16string(dir.data()), u"C:\\Windows\\System32\\spool\\drivers\\x64");
  std::u16string server = u"\\\\print-1";
  // Size and buffer are set up again, because the answer for a server is another text with another
  // length: a share path on that server and not a local folder.
  needed = 0;
  GetPrinterDriverDirectoryW(server.data(), nullptr, 1, nullptr, 0, &needed);
  dir.assign(needed / 2, 0);
  ASSERT_TRUE(GetPrinterDriverDirectoryW(server.data(), nullptr, 1, reinterpret_cast<LPBYTE>(dir.data()), needed, &needed));
  EXPECT_EQ(std::u16string(dir.data()), u"\\\\print-1\\print$\\x64");
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, nullptr, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_LEVEL));
  ClosePrinter(h);
}

// Enumeration lays the records out first, then each name with its data.
TEST_F(SpoolerTest, EnumerateAndDeletePrinterData) {
  // The key starts without values, and enumerating it then answers ERROR_FILE_NOT_FOUND and not
  // success with a count of zero.
  HANDLE h = Add(u"Office");
  ASSERT_NE(h, nullptr);
  DWORD cb = 1, n = 1;
  EXPECT_EQ(EnumPrinterDataExW(h, u"PrinterDriverData", nullptr, 0, &cb, &n), DWORD(ERROR_FILE_NOT_FOUND));
  const DWORD four = 4;
  // Two characters and the terminator, so 6 bytes; the write below passes that number directly.
  const char16_t bc[] = u"xy";
  ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"A", REG_DWORD, (LPBYTE)&four, 4), 0u);
  ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"BC", REG_SZ, (LPBYTE)bc, 6), 0u);
  EXPECT_EQ(EnumPrinterDataExW(h, u"PrinterDriverData", nullptr, 0, &cb, &n), DWORD(ERROR_MORE_DATA));
  // The two records come first, then name and data of "A" (4 + 4 bytes) and of "BC" (6 + 6). With
  // 8-byte pointers a record takes 32 bytes, so the total is 64 + 8 + 12 = 84.
  EXPECT_EQ(cb, 2 * sizeof(PRINTER_ENUM_VALUESW) + (4 + 4) + (6 + 6));
  std::vector<uint64_t> buffer((cb + 7) / 8);
  // One byte short must fail. cb passes its old value less one and also receives the size, and the
  // full read that follows relies on it holding the complete size again.
  EXPECT_EQ(EnumPrinterDataExW(h, u"PrinterDriverData", (LPBYTE)buffer.data(), cb - 1, &cb, &n), DWORD(ERROR_MORE_DATA));
  ASSERT_EQ(EnumPrinterDataExW(h, u"PrinterDriverData", (LPBYTE)buffer.data(), cb, &cb, &n), 0u);
  ASSERT_EQ(n, 2u);
  auto* records = reinterpret_cast<PRINTER_ENUM_VALUESW*>(buffer.data());
  EXPECT_EQ(std::u16string(records[0].pValueName), u"A");
  EXPECT_EQ(records[0].dwType, DWORD(REG_DWORD));
  EXPECT_EQ(*reinterpret_cast<DWORD*>(records[0].pData), 4u);
  EXPECT_EQ(std::u16string(records[1].pValueName), u"BC");
  EXPECT_EQ(records[1].cbData, 6u);
  // The data of the last value ends exactly where the reported size ends. With 32-byte records its
  // data starts at 64 + 8 + 6 = 78 and ends at 84, with no padding in between or after.
  EXPECT_EQ(records[1].pData + 6, reinterpret_cast<LPBYTE>(buffer.data()) + cb);

  // Deleted through the call without a key name and then looked for through the one with it: both
  // act on "PrinterDriverData", so the second finds nothing.
  EXPECT_EQ(DeletePrinterDataW(h, const_cast<LPWSTR>(u"A")), 0u);
  EXPECT_EQ(DeletePrinterDataExW(h, u"PrinterDriverData", u"A"), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(DeletePrinterDataExW(h, u"NoKey", u"A"), DWORD(ERROR_FILE_NOT_FOUND));
  ClosePrinter(h);
}

namespace {

// The job's record at level 2, read into `buffer`; null with the error.
template <class JobInfo = JOB_INFO_2W>
const JobInfo* ReadJob(HANDLE h, DWORD dwJob, std::vector<uint64_t>& buffer) {
  // The level follows from the structure asked for: 1 for JOB_INFO_1W, otherwise 2. A caller can't
  // then read one level's bytes as the other's structure.
  constexpr DWORD kdwLevel = std::is_same_v<JobInfo, JOB_INFO_1W> ? 1 : 2;
  DWORD needed = 0;
  // The size query is expected to fail with ERROR_INSUFFICIENT_BUFFER. Any other outcome ends the
  // read, and the error stays in place for the tests that check GetLastError after a null result.
  if (GetJobW(h, dwJob, kdwLevel, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) return nullptr;
  buffer.assign((needed + 7) / 8, 0);
  if (!GetJobW(h, dwJob, kdwLevel, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed)) return nullptr;
  // The record and its texts lie inside the caller's buffer. The pointer is good until that buffer
  // is filled again, so a second ReadJob with the same buffer ends the first result.
  return reinterpret_cast<const JobInfo*>(buffer.data());
}

}  // namespace

// A job's record goes to its owner, the spooler's account and
// administrators only; its parameters text is all a caller changes.
TEST_F(SpoolerTest, JobsAreReadAndChangedByTheirOwnerTheSpoolerAndAdministrators) {
  // One handle serves every account in this test. Its jobs are nonetheless refused to another
  // user, so the job calls judge the calling thread's account and not the handle alone.
  HANDLE h = Add(u"Queue");
  ASSERT_NE(h, nullptr);
  const plat::Identity oOwner = plat::Identity::Account(u"owner", false);
  DWORD dwJob = 0;
  {
    // The thread acts as the owner until this block closes; the job started inside belongs to that
    // account, and the checks after the block run without it.
    plat::Identity::ThreadScope asOwner(oOwner);
    std::u16string strDocument = u"Report";
    // The second and third fields, output file and data type, are left null. The record then shows
    // "RAW" as the data type.
    DOC_INFO_1W oDoc{strDocument.data(), nullptr, nullptr};
    dwJob = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc));
    ASSERT_NE(0u, dwJob);
    std::vector<uint64_t> buffer;
    const JOB_INFO_2W* pJob = ReadJob(h, dwJob, buffer);
    ASSERT_NE(nullptr, pJob);
    EXPECT_EQ(dwJob, pJob->JobId);
    EXPECT_EQ(u"Queue", std::u16string(pJob->pPrinterName));
    EXPECT_EQ(u"owner", std::u16string(pJob->pUserName));
    EXPECT_EQ(u"Report", std::u16string(pJob->pDocument));
    EXPECT_EQ(u"RAW", std::u16string(pJob->pDatatype));
    EXPECT_EQ(u"Ordan Driver", std::u16string(pJob->pDriverName));
    EXPECT_EQ(nullptr, pJob->pParameters);
    EXPECT_NE(0, pJob->Submitted.wYear);

    // Starts from the record just read and replaces the parameters text, which is the one field
    // the level 2 change is checked for.
    JOB_INFO_2W oChange = *pJob;
    std::u16string strParameters = u"S30=x;";
    oChange.pParameters = strParameters.data();
    ASSERT_TRUE(SetJobW(h, dwJob, 2, reinterpret_cast<LPBYTE>(&oChange), 0));
    EXPECT_EQ(u"S30=x;", std::u16string(ReadJob(h, dwJob, buffer)->pParameters));
    EXPECT_FALSE(SetJobW(h, dwJob, 3, reinterpret_cast<LPBYTE>(&oChange), 0));
    EXPECT_EQ(DWORD(ERROR_INVALID_LEVEL), GetLastError());
    // Level 1 renames the job and leaves its parameters.
    JOB_INFO_1W oRename{};
    std::u16string strName = u"Masked";
    oRename.pDocument = strName.data();
    ASSERT_TRUE(SetJobW(h, dwJob, 1, reinterpret_cast<LPBYTE>(&oRename), 0));
    EXPECT_EQ(u"Masked", std::u16string(ReadJob(h, dwJob, buffer)->pDocument));
    EXPECT_EQ(u"S30=x;", std::u16string(ReadJob(h, dwJob, buffer)->pParameters));
    DWORD needed = 0;
    EXPECT_FALSE(GetJobW(h, dwJob, 3, nullptr, 0, &needed));  // levels 1 and 2 only
    EXPECT_EQ(DWORD(ERROR_INVALID_LEVEL), GetLastError());

    // An injected failure changes nothing.
    plat::SetJobFailureForTesting(ERROR_CALL_NOT_IMPLEMENTED);
    std::u16string strOther = u"L15=1;";
    oChange.pParameters = strOther.data();
    EXPECT_FALSE(SetJobW(h, dwJob, 2, reinterpret_cast<LPBYTE>(&oChange), 0));
    EXPECT_EQ(DWORD(ERROR_CALL_NOT_IMPLEMENTED), GetLastError());
    plat::SetJobFailureForTesting(0);
    EXPECT_EQ(u"S30=x;", std::u16string(ReadJob(h, dwJob, buffer)->pParameters));
    // A rename or delete under the failure changes nothing either.
    plat::SetJobFailureForTesting(ERROR_CALL_NOT_IMPLEMENTED);
    std::u16string strOtherName = u"Other";
    oRename.pDocument = strOtherName.data();
    EXPECT_FALSE(SetJobW(h, dwJob, 1, reinterpret_cast<LPBYTE>(&oRename), 0));
    EXPECT_FALSE(SetJobW(h, dwJob, 0, nullptr, JOB_CONTROL_DELETE));
    plat::SetJobFailureForTesting(0);
    EXPECT_EQ(u"Masked", std::u16string(ReadJob(h, dwJob, buffer)->pDocument));

    // Deleting the owner's second job removes it and no other.
    const DWORD kdwSecond = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc));
    ASSERT_NE(0u, kdwSecond);
    ASSERT_TRUE(SetJobW(h, kdwSecond, 0, nullptr, JOB_CONTROL_DELETE));
    EXPECT_EQ(nullptr, ReadJob(h, kdwSecond, buffer));
    EXPECT_NE(nullptr, ReadJob(h, dwJob, buffer));
    // A job that is gone can't be deleted again; the call fails and does not pass quietly.
    EXPECT_FALSE(SetJobW(h, kdwSecond, 0, nullptr, JOB_CONTROL_DELETE));
  }
  const struct {
    const char* pszWho;
    plat::Identity oIdentity;
    bool fAllowed;
  } kCases[] = {
      {"another user", plat::Identity::Account(u"other", false), false},
      {"an administrator", plat::Identity::Account(u"admin", true), true},
      {"the spooler's account", plat::Identity::LocalSystem(), true},
  };
  // The same read and the same change are tried by each account. A refused one gets no record, and
  // its SetJobW, the last call before the check, leaves ERROR_ACCESS_DENIED.
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszWho);
    plat::Identity::ThreadScope as(k.oIdentity);
    std::vector<uint64_t> buffer;
    const JOB_INFO_2W* pJob = ReadJob(h, dwJob, buffer);
    EXPECT_EQ(k.fAllowed, pJob != nullptr);
    JOB_INFO_2W oChange{};
    std::u16string strParameters = u"S30=y;";
    oChange.pParameters = strParameters.data();
    EXPECT_EQ(k.fAllowed, SetJobW(h, dwJob, 2, reinterpret_cast<LPBYTE>(&oChange), 0) != FALSE);
    if (!k.fAllowed) {
      EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
    }
  }
  std::vector<uint64_t> buffer;
  // An id that belongs to no job is reported as an invalid parameter, which sets it apart from a
  // job the caller may not see.
  EXPECT_EQ(nullptr, ReadJob(h, dwJob + 100, buffer));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_TRUE(ClosePrinter(h));
}

// A job read at one level answers the other as a read of its own: the same
// fields, a change made between shown, and still to its owner alone.
TEST_F(SpoolerTest, AJobReadAtOneLevelAnswersTheOtherAsItsOwnRead) {
  HANDLE h = Add(u"Queue");
  ASSERT_NE(h, nullptr);
  const plat::Identity oOwner = plat::Identity::Account(u"owner", false);
  const plat::Identity oOther = plat::Identity::Account(u"other", false);
  // Holds for the rest of the test. The other user's scope further down is nested in it and gives
  // the thread back to the owner when it closes.
  plat::Identity::ThreadScope asOwner(oOwner);
  std::u16string strDocument = u"Report";
  DOC_INFO_1W oDoc{strDocument.data(), nullptr, nullptr};
  const DWORD kdwJob = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc));
  ASSERT_NE(0u, kdwJob);
  const struct {
    const char* pszCase;
    bool fLevel2First;
  } kCases[] = {{"level 2 read first", true}, {"level 1 read first", false}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszCase);
    // The name differs between the rounds ("Named 2", then "Named 1"), so a record kept from the
    // first round could not pass for the second one's answer.
    std::u16string strName = std::u16string(u"Named ") + (k.fLevel2First ? u"2" : u"1");
    JOB_INFO_1W oRename{};
    oRename.pDocument = strName.data();
    ASSERT_TRUE(SetJobW(h, kdwJob, 1, reinterpret_cast<LPBYTE>(&oRename), 0));
    // One buffer for each level, so that both records stay readable side by side for the
    // comparisons.
    std::vector<uint64_t> buffer1, buffer2;
    const JOB_INFO_2W* pJob2 = nullptr;
    const JOB_INFO_1W* pJob1 = nullptr;
    if (k.fLevel2First) {
      pJob2 = ReadJob(h, kdwJob, buffer2);
      pJob1 = ReadJob<JOB_INFO_1W>(h, kdwJob, buffer1);
    } else {
      pJob1 = ReadJob<JOB_INFO_1W>(h, kdwJob, buffer1);
      pJob2 = ReadJob(h, kdwJob, buffer2);
    }
    ASSERT_NE(nullptr, pJob1);
    ASSERT_NE(nullptr, pJob2);
    EXPECT_EQ(kdwJob, pJob1->JobId);
    EXPECT_EQ(u"Queue", std::u16string(pJob1->pPrinterName));
    EXPECT_EQ(u"owner", std::u16string(pJob1->pUserName));
    EXPECT_EQ(strName, std::u16string(pJob1->pDocument));
    EXPECT_EQ(u"RAW", std::u16string(pJob1->pDatatype));
    EXPECT_EQ(0u, pJob1->Status);
    // Both levels must show the stored submission time, not the time of the read. SYSTEMTIME is
    // eight 16-bit fields without padding, so comparing the bytes compares the fields.
    EXPECT_EQ(0, std::memcmp(&pJob1->Submitted, &pJob2->Submitted, sizeof(SYSTEMTIME)));
    EXPECT_EQ(strName, std::u16string(pJob2->pDocument));
    EXPECT_EQ(u"Ordan Driver", std::u16string(pJob2->pDriverName));

    // What the owner read is no answer to another user at either level.
    {
      // Placed right after the owner's successful reads at both levels: if an answer were kept and
      // handed out without asking who calls, it would show here.
      plat::Identity::ThreadScope asOther(oOther);
      std::vector<uint64_t> buffer;
      EXPECT_EQ(nullptr, ReadJob<JOB_INFO_1W>(h, kdwJob, buffer));
      EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
      EXPECT_EQ(nullptr, ReadJob(h, kdwJob, buffer));
      EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
    }

    // A pause between the reads shows at the other level.
    ASSERT_TRUE(SetJobW(h, kdwJob, 0, nullptr, JOB_CONTROL_PAUSE));
    // The reads now run in the opposite order to the first pair, so the level read last before the
    // pause is the first one read after it. Both pointers are taken again because refilling the
    // buffers ends the earlier records.
    if (k.fLevel2First) {
      ASSERT_NE(nullptr, pJob1 = ReadJob<JOB_INFO_1W>(h, kdwJob, buffer1));
      ASSERT_NE(nullptr, pJob2 = ReadJob(h, kdwJob, buffer2));
    } else {
      ASSERT_NE(nullptr, pJob2 = ReadJob(h, kdwJob, buffer2));
      ASSERT_NE(nullptr, pJob1 = ReadJob<JOB_INFO_1W>(h, kdwJob, buffer1));
    }
    EXPECT_EQ(DWORD(JOB_STATUS_PAUSED), pJob1->Status);
    EXPECT_EQ(DWORD(JOB_STATUS_PAUSED), pJob2->Status);
    // Clears the paused state, since the next round expects a status of 0 before it pauses the job
    // itself.
    ASSERT_TRUE(SetJobW(h, kdwJob, 0, nullptr, JOB_CONTROL_RESUME));
  }
  EXPECT_TRUE(ClosePrinter(h));
}

namespace {

// The printer "Office" as the spooler's own account sees it.
class SpoolerView {
 public:
  // m_as is declared before m_h, so the thread already acts as the spooler's account when the body
  // opens the printer. A printer that can't be opened leaves a null handle, which the deletion
  // check uses as its sign. As the scope is a member, the thread keeps this account for as long as
  // the view exists.
  SpoolerView() : m_as(plat::Identity::LocalSystem()) {
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Office"), &m_h, &all)) m_h = nullptr;
  }
  // The body runs before the members are destroyed, so the handle is closed while the spooler's
  // identity still holds.
  ~SpoolerView() {
    if (m_h != nullptr) ClosePrinter(m_h);
  }
  // Copying would give two views the same handle and have it closed twice.
  SpoolerView(const SpoolerView&) = delete;
  SpoolerView& operator=(const SpoolerView&) = delete;
  HANDLE Handle() const { return m_h; }
  // A "PrinterDriverData" value; empty when it (or the printer) is missing.
  std::vector<BYTE> Value(LPCWSTR pszName) const {
    // Starts with 64 bytes, enough for the values used here, and is cut to the length reported. A
    // longer value fails the read and counts as missing. For the test it matters that empty also
    // differs from the old data, so a deleted value shows as changed.
    std::vector<BYTE> data(64);
    DWORD type = 0, needed = 0;
    if (m_h == nullptr || GetPrinterDataExW(m_h, u"PrinterDriverData", pszName, &type, data.data(),
                                            DWORD(data.size()), &needed) != ERROR_SUCCESS)
      return {};
    data.resize(needed);
    return data;
  }
  std::u16string Comment() const {
    // 256 units of 8 bytes are the 2048 bytes passed to the call. A record that doesn't fit gives
    // an empty comment, which the test would count as a change from "old".
    std::vector<uint64_t> buffer(256);
    DWORD needed = 0;
    if (m_h == nullptr || !GetPrinterW(m_h, 2, reinterpret_cast<LPBYTE>(buffer.data()), 2048, &needed)) return {};
    const LPWSTR p = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pComment;
    return p != nullptr ? p : u"";
  }
  // The library a print processor names; empty when it is not registered.
  std::u16string PrintProcessorPath(const std::u16string& krName) const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kPrintProcessors) + u"\\" + krName).c_str(), 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
      return {};
    WCHAR path[MAX_PATH] = {};
    // The size offered leaves out one character of the zeroed array: 260 characters are 520 bytes,
    // and 518 are offered. The text is thus terminated even if the stored value has no terminator
    // of its own.
    DWORD type = 0, cb = sizeof(path) - sizeof(WCHAR);
    const LSTATUS status = RegQueryValueExW(key, u"Driver", nullptr, &type, reinterpret_cast<LPBYTE>(path), &cb);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::u16string(path) : std::u16string();
  }
  bool ListsPrintProcessor(const std::u16string& krName) const {
    // 512 units are the 4096 bytes passed below. If the list needs more, the call fails and the
    // processor counts as not listed.
    std::vector<uint64_t> buffer(512);
    DWORD needed = 0, count = 0;
    if (!EnumPrintProcessorsW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(buffer.data()), 4096, &needed, &count))
      return false;
    const auto* info = reinterpret_cast<const PRINTPROCESSOR_INFO_1W*>(buffer.data());
    return std::any_of(info, info + count, [&](const PRINTPROCESSOR_INFO_1W& e) { return krName == e.pName; });
  }
  // Registry key under which the print processors are looked up; the test also uses it to clear
  // away the one it adds.
  static constexpr char16_t kPrintProcessors[] =
      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Print Processors";
  std::u16string DriverPath() const {
    std::vector<uint64_t> buffer(256);
    DWORD needed = 0;
    if (m_h == nullptr || !GetPrinterDriverW(m_h, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), 2048, &needed))
      return {};
    return reinterpret_cast<DRIVER_INFO_2W*>(buffer.data())->pDriverPath;
  }

 private:
  // Has to stay ahead of m_h: members are built in this order and destroyed in reverse, so the
  // identity covers the whole life of the handle.
  plat::Identity::ThreadScope m_as;
  HANDLE m_h = nullptr;
};

// Adds the driver at level 2, with just version, name and path set. Used again with another path
// under the same name, it replaces the entry; the access test relies on this both to put back the
// old path and to try the new one.
BOOL InstallDriver(const char16_t* pszPath) {
  std::u16string name = u"Ordan Driver", path = pszPath;
  DRIVER_INFO_2W info{};
  info.cVersion = 3;
  info.pName = name.data();
  info.pDriverPath = path.data();
  return AddPrinterDriverW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

// The platform call takes the path before the name, the reverse of this helper's order. The two
// null arguments stand for the local server and its default environment.
BOOL AddProcessor(const char16_t* pszName, const char16_t* pszPath) {
  std::u16string name = pszName, path = pszPath;
  return AddPrintProcessorW(nullptr, nullptr, path.data(), name.data());
}

// Opens with the default access and closes again. It runs under whatever account the thread has;
// in the access test that is the spooler's, because the temporary view is still alive while the
// check runs.
bool PrinterExists(const char16_t* pszName) {
  HANDLE h = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(pszName), &h, nullptr)) return false;
  ClosePrinter(h);
  return true;
}

}  // namespace

// Changing a printer takes the rights its handle was granted, adding printers
// and drivers an administrator of the server; a refused call answers
// ERROR_ACCESS_DENIED and leaves everything as it was.
TEST_F(SpoolerTest, ChangesTakeTheAccessThePlatformRequires) {
  // Three bytes against two in abNew, so a successful write differs in length as well as content.
  const std::vector<BYTE> kOld = {1, 2, 3};
  BYTE abNew[] = {9, 9};
  // Turns a TRUE or FALSE result into an error code, so that such calls can be compared like the
  // printer-data calls. The last error is read right after the call made in the argument, before
  // another call can replace it.
  const auto error = [](BOOL fDone) { return fDone ? DWORD(ERROR_SUCCESS) : GetLastError(); };
  struct Call {
    const char* pszName;
    bool fOnServer;  // judged by the caller's rights on the server, not by the handle
    // Makes the call on the given handle and returns its error code. The calls judged on the
    // server ignore the handle.
    std::function<DWORD(HANDLE)> act;
    // Looks at the result as the spooler's account and tells whether the call had an effect. It is
    // asked after refused calls too, where the answer must be false.
    std::function<bool(const SpoolerView&)> changed;
  };
  const Call kCalls[] = {
      {"SetPrinterDataExW", false,
       [&](HANDLE h) {
         return SetPrinterDataExW(h, u"PrinterDriverData", u"XProductData", REG_BINARY, abNew, sizeof(abNew));
       },
       [&](const SpoolerView& v) { return v.Value(u"XProductData") != kOld; }},
      {"SetPrinterDataW", false,
       [&](HANDLE h) {
         return SetPrinterDataW(h, const_cast<LPWSTR>(u"XProductData"), REG_BINARY, abNew, sizeof(abNew));
       },
       [&](const SpoolerView& v) { return v.Value(u"XProductData") != kOld; }},
      {"DeletePrinterDataExW", false,
       [](HANDLE h) { return DeletePrinterDataExW(h, u"PrinterDriverData", u"XProductData"); },
       [&](const SpoolerView& v) { return v.Value(u"XProductData") != kOld; }},
      {"DeletePrinterDataW", false,
       [](HANDLE h) { return DeletePrinterDataW(h, const_cast<LPWSTR>(u"XProductData")); },
       [&](const SpoolerView& v) { return v.Value(u"XProductData") != kOld; }},
      {"DeletePrinter", false, [&](HANDLE h) { return error(DeletePrinter(h)); },
       [](const SpoolerView& v) { return v.Handle() == nullptr; }},
      {"SetPrinterW", false,
       [&](HANDLE h) {
         // SetPrinterW takes a complete record, so the present one is read first and sent back
         // with a new comment. A handle without the right to change the printer can still read it,
         // and it is the set that is refused.
         std::vector<uint64_t> buffer(256);
         DWORD needed = 0;
         GetPrinterW(h, 2, reinterpret_cast<LPBYTE>(buffer.data()), 2048, &needed);
         std::u16string comment = u"new";
         reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pComment = comment.data();
         return error(SetPrinterW(h, 2, reinterpret_cast<LPBYTE>(buffer.data()), 0));
       },
       [](const SpoolerView& v) { return v.Comment() != u"old"; }},
      {"AddPrinterW", true,
       [&](HANDLE) {
         HANDLE hAdded = Add(u"Added");
         // The error is saved before ClosePrinter, which could otherwise replace it.
         const DWORD dwError = hAdded != nullptr ? DWORD(ERROR_SUCCESS) : GetLastError();
         if (hAdded != nullptr) ClosePrinter(hAdded);
         return dwError;
       },
       [](const SpoolerView&) { return PrinterExists(u"Added"); }},
      {"AddPrinterDriverW", true, [&](HANDLE) { return error(InstallDriver(u"C:\\new\\ordanui.dll")); },
       [](const SpoolerView& v) { return v.DriverPath() != u"C:\\old\\ordanui.dll"; }},
      // The spooler loads a print processor as the local system account.
      {"AddPrintProcessorW re-pointing one", true,
       [&](HANDLE) { return error(AddProcessor(u"Ordan Processor", u"C:\\new\\ordanpp.dll")); },
       [](const SpoolerView& v) { return v.PrintProcessorPath(u"Ordan Processor") != u"C:\\old\\ordanpp.dll"; }},
      {"AddPrintProcessorW adding one", true,
       [&](HANDLE) { return error(AddProcessor(u"Added Processor", u"C:\\new\\added.dll")); },
       [](const SpoolerView& v) { return v.ListsPrintProcessor(u"Added Processor"); }},
  };
  const struct {
    const char* pszWho;
    plat::Identity oIdentity;
    DWORD dwDesired;  // 0: no defaults
    // Whether a handle opened with dwDesired may change the printer. It depends on the account and
    // on what was asked for: an administrator with the default access gets false, and so does a
    // user asking for GENERIC_WRITE, although that open succeeds.
    bool fHandleAllows;
  } kCallers[] = {
      {"an administrator asking for all access", plat::Identity::Account(u"admin", true), PRINTER_ALL_ACCESS, true},
      {"an administrator with the default access", plat::Identity::Account(u"admin", true), 0, false},
      {"a user with the default access", plat::Identity::Account(u"user", false), 0, false},
      {"an administrator asking for GENERIC_ALL", plat::Identity::Account(u"admin", true), GENERIC_ALL, true},
      {"an administrator asking for the most allowed", plat::Identity::Account(u"admin", true),
       MAXIMUM_ALLOWED, true},
      {"an administrator asking for GENERIC_READ", plat::Identity::Account(u"admin", true), GENERIC_READ,
       false},
      {"a user asking for GENERIC_WRITE", plat::Identity::Account(u"user", false), GENERIC_WRITE, false},
      {"a user asking for the most allowed", plat::Identity::Account(u"user", false), MAXIMUM_ALLOWED, false},
  };
  // Ten calls by eight callers make 80 rounds. Each starts from a state made afresh, because an
  // allowed call in one round changes what the next would find.
  for (const auto& who : kCallers) {
    for (const Call& call : kCalls) {
      SCOPED_TRACE(std::string(call.pszName) + " by " + who.pszWho);
      {
        // Made afresh by the spooler's account.
        plat::Identity::ThreadScope spooler(plat::Identity::LocalSystem());
        // "Added" exists only after a round in which AddPrinterW was allowed, so a name that can't
        // be opened is passed over.
        for (const char16_t* pszName : {u"Office", u"Added"}) {
          HANDLE h = nullptr;
          PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
          if (!OpenPrinterW(const_cast<LPWSTR>(pszName), &h, &all)) continue;
          DeletePrinter(h);
          ClosePrinter(h);
        }
        ASSERT_TRUE(InstallDriver(u"C:\\old\\ordanui.dll"));
        ASSERT_TRUE(AddProcessor(u"Ordan Processor", u"C:\\old\\ordanpp.dll"));
        // Removes what an allowed "adding one" round left behind. The results are not checked,
        // since in most rounds there is nothing to remove.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE,
                       (std::u16string(SpoolerView::kPrintProcessors) + u"\\Added Processor").c_str());
        RegDeleteKeyW(HKEY_LOCAL_MACHINE,
                      (std::u16string(SpoolerView::kPrintProcessors) + u"\\Added Processor").c_str());
        HANDLE h = Add(u"Office");
        ASSERT_NE(h, nullptr);
        std::vector<BYTE> old = kOld;
        ASSERT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"XProductData"), REG_BINARY, old.data(), DWORD(old.size())),
                  0u);
        // Sets the comment the same way as the call under test: read the level 2 record, replace
        // one pointer, write it back. Without "old" in place, an unchanged printer would look
        // changed.
        std::vector<uint64_t> buffer(256);
        DWORD needed = 0;
        ASSERT_TRUE(GetPrinterW(h, 2, reinterpret_cast<LPBYTE>(buffer.data()), 2048, &needed));
        std::u16string comment = u"old";
        reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pComment = comment.data();
        ASSERT_TRUE(SetPrinterW(h, 2, reinterpret_cast<LPBYTE>(buffer.data()), 0));
        ClosePrinter(h);
      }
      // Picks the rule that applies to the call. For an administrator with the default access,
      // SetPrinterW must be refused, as it goes by the handle, while AddPrinterW must succeed, as
      // it goes by the account.
      const bool fAllowed = call.fOnServer ? who.oIdentity.IsAdministrator() : who.fHandleAllows;
      HANDLE h = nullptr;
      {
        plat::Identity::ThreadScope as(who.oIdentity);
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, who.dwDesired};
        // The open itself must succeed for every caller, also for one who asks for more than the
        // account will be given. The refusal is expected at the call and not here.
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Office"), &h, who.dwDesired != 0 ? &defaults : nullptr));
        EXPECT_EQ(call.act(h), fAllowed ? DWORD(ERROR_SUCCESS) : DWORD(ERROR_ACCESS_DENIED));
      }
      // The caller's identity has ended, and the view brings its own. Comparing with fAllowed
      // works in both directions: an allowed call must have had its effect and a refused one must
      // have had none.
      EXPECT_EQ(call.changed(SpoolerView()), fAllowed);
      ClosePrinter(h);
    }
  }
}

namespace {

// As the account: opens "Queue", starts a document of this name and hands
// the handle and job to krfnThen before closing; the job's id (0: none started).
DWORD StartJobAs(const plat::Identity& krWho, std::u16string strDocument,
                 const std::function<void(HANDLE, DWORD)>& krfnThen) {
  // Covers the callback as well, so what krfnThen does to the job is done as its owner.
  plat::Identity::ThreadScope as(krWho);
  HANDLE h = nullptr;
  // The default access is enough to print; no account needs more to start a document.
  if (!OpenPrinterW(const_cast<LPWSTR>(u"Queue"), &h, nullptr)) return 0;
  DOC_INFO_1W oDoc{strDocument.data(), nullptr, nullptr};
  const DWORD dwJob = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc));
  // The callback is skipped when no job was started. Ending the document is left to the callback.
  if (dwJob != 0) krfnThen(h, dwJob);
  ClosePrinter(h);
  return dwJob;
}

}  // namespace

// Checks the order the document calls must keep, then the bytes, page count and size stored for
// the job, and last what happens if the spool file can't be made.
TEST_F(SpoolerTest, ADocumentsPagesAndBytesGoIntoItsJobsSpoolFile) {
  HANDLE h = Add(u"Queue");
  ASSERT_NE(h, nullptr);
  char abBlock[] = "%!PS\n";
  // Starts at 7 so that the 0 expected after the refused write is seen to come from the call.
  DWORD dwWritten = 7;
  // Nothing to write into before the document starts.
  EXPECT_FALSE(WritePrinter(h, abBlock, 5, &dwWritten));
  EXPECT_EQ(DWORD(ERROR_SPL_NO_STARTDOC), GetLastError());
  EXPECT_EQ(0u, dwWritten);
  EXPECT_FALSE(StartPagePrinter(h));
  EXPECT_FALSE(EndDocPrinter(h));
  // A value no printer call returned: an unknown handle is told apart from a good one that has no
  // document started.
  EXPECT_FALSE(WritePrinter(reinterpret_cast<HANDLE>(0x4321), abBlock, 5, &dwWritten));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());

  std::u16string strDocument = u"Report";
  DOC_INFO_1W oDoc{strDocument.data(), nullptr, nullptr};
  const DWORD kdwJob = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc));
  ASSERT_NE(0u, kdwJob);
  std::string strExpected;
  for (int iPage = 0; iPage < 3; ++iPage) {
    ASSERT_TRUE(StartPagePrinter(h));
    // Writes 5 bytes, the text without the array's terminator. Three pages of 5 bytes give the 3
    // pages and the size of 15 checked below.
    ASSERT_TRUE(WritePrinter(h, abBlock, 5, &dwWritten));
    EXPECT_EQ(5u, dwWritten);
    strExpected += abBlock;
    ASSERT_TRUE(EndPagePrinter(h));
  }
  // Writing no bytes is allowed between pages and adds nothing to the data or the size.
  EXPECT_TRUE(WritePrinter(h, abBlock, 0, &dwWritten));
  ASSERT_TRUE(EndDocPrinter(h));
  EXPECT_FALSE(WritePrinter(h, abBlock, 5, &dwWritten));  // the document has ended
  std::vector<BYTE> vData;
  ASSERT_TRUE(plat::ReadJobData(kdwJob, &vData));
  EXPECT_EQ(strExpected, std::string(vData.begin(), vData.end()));
  std::vector<BYTE> vInfo(4096);
  DWORD cbNeeded = 0;
  ASSERT_TRUE(GetJobW(h, kdwJob, 2, vInfo.data(), DWORD(vInfo.size()), &cbNeeded));
  EXPECT_EQ(3u, reinterpret_cast<JOB_INFO_2W*>(vInfo.data())->TotalPages);
  EXPECT_EQ(15u, reinterpret_cast<JOB_INFO_2W*>(vInfo.data())->Size);

  // A spool file already standing where the next job's goes: no job results.
  const DWORD kdwNext = kdwJob + 1;
  std::string strName = std::to_string(kdwNext);
  // Pads the id with zeros to five digits, so job 2 has the file 00002.SPL. An id of more than
  // five digits would make the subtraction wrap around; a new root does not get near that.
  strName.insert(0, 5 - strName.size(), '0');
  const std::filesystem::path kSpool =
      std::filesystem::path(m_root) / "drive_c/Windows/System32/spool/PRINTERS" / (strName + ".SPL");
  { std::ofstream(kSpool) << "left"; }
  // The file already there is not taken over. No job appears under the id, and the handle has no
  // document started, so the write after it fails as it did before the first document.
  EXPECT_EQ(0u, StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc)));
  EXPECT_FALSE(GetJobW(h, kdwNext, 2, vInfo.data(), DWORD(vInfo.size()), &cbNeeded));
  EXPECT_FALSE(WritePrinter(h, abBlock, 5, &dwWritten));
  ClosePrinter(h);
}

// The spool folder, or any of its parents, gone between two jobs is made
// again for the next one.
TEST_F(SpoolerTest, AJobMakesItsSpoolFolderAndItsMissingParentsAgain) {
  // One handle is used for all six rounds, so an open printer has to go on printing after its
  // spool folder, or the whole Windows folder of the root, has been removed.
  HANDLE h = Add(u"Queue");
  ASSERT_NE(h, nullptr);
  std::u16string strDocument = u"Report";
  DOC_INFO_1W oDoc{strDocument.data(), nullptr, nullptr};
  for (const char* kpszGone :
       {"", "drive_c/Windows/System32/spool/PRINTERS", "drive_c/Windows/System32/spool", "drive_c/Windows",
        "", "drive_c/Windows/System32/spool/PRINTERS"}) {
    SCOPED_TRACE(kpszGone);
    // An empty entry removes nothing: the job then finds the folder as the last round left it.
    // Such rounds come first and again after the largest removal.
    if (*kpszGone != 0) {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::path(m_root) / kpszGone, ec);
      // remove_all reports its errors in ec, which is not looked at, so this check makes sure the
      // folder is really gone before the job starts.
      ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(m_root) / kpszGone));
    }
    const DWORD kdwJob = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc));
    ASSERT_NE(0u, kdwJob);
    char abBlock[] = "%!PS\n";
    DWORD dwWritten = 0;
    ASSERT_TRUE(WritePrinter(h, abBlock, 5, &dwWritten));
    ASSERT_TRUE(EndDocPrinter(h));
    std::vector<BYTE> vData;
    ASSERT_TRUE(plat::ReadJobData(kdwJob, &vData));
    EXPECT_EQ("%!PS\n", std::string(vData.begin(), vData.end()));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(m_root) /
                                              "drive_c/Windows/System32/spool/PRINTERS"));
  }
  ClosePrinter(h);
}

// Reads the job's data after each write while the document is still open, so bytes the spooler
// holds back before writing them out must be included and in order.
TEST_F(SpoolerTest, ADocumentsBytesReachItsReadersInOrderBeforeItsEnd) {
  HANDLE h = Add(u"Gathering");
  ASSERT_NE(h, nullptr);
  std::u16string strDocument = u"Long report";
  DOC_INFO_1W oDoc{strDocument.data(), nullptr, nullptr};
  const DWORD kdwJob = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc));
  ASSERT_NE(0u, kdwJob);
  // Small writes, one larger than the spooler gathers, then small ones again.
  std::string strExpected;
  const struct {
    // The sizes add up to 692601 bytes, and the tail makes 692605. Each write uses its own letter,
    // so a block that is lost, doubled or out of place changes the text compared.
    size_t cb;
    char ch;
  } kaWrites[] = {{5, 'a'}, {8192, 'b'}, {1, 'c'}, {600 * 1024, 'd'}, {3, 'e'}, {70000, 'f'}};
  std::vector<BYTE> vData;
  for (const auto& krWrite : kaWrites) {
    std::string strBlock(krWrite.cb, krWrite.ch);
    DWORD dwWritten = 0;
    ASSERT_TRUE(WritePrinter(h, strBlock.data(), DWORD(strBlock.size()), &dwWritten));
    EXPECT_EQ(DWORD(strBlock.size()), dwWritten);
    strExpected += strBlock;
    // A reader of the job's data sees every byte a write accepted.
    ASSERT_TRUE(plat::ReadJobData(kdwJob, &vData));
    // Lengths first, and as an assertion: std::equal below walks the first range and needs the
    // second to be at least as long.
    ASSERT_EQ(strExpected.size(), vData.size());
    EXPECT_TRUE(std::equal(vData.begin(), vData.end(), strExpected.begin()));
  }
  // No read comes between this write and the end of the document, so EndDocPrinter itself must
  // bring the last bytes out to the file.
  const std::string kstrTail = "tail";
  DWORD dwWritten = 0;
  ASSERT_TRUE(WritePrinter(h, const_cast<char*>(kstrTail.data()), DWORD(kstrTail.size()), &dwWritten));
  strExpected += kstrTail;
  ASSERT_TRUE(EndDocPrinter(h));
  ASSERT_TRUE(plat::ReadJobData(kdwJob, &vData));
  EXPECT_EQ(strExpected, std::string(vData.begin(), vData.end()));
  std::vector<BYTE> vInfo(4096);
  DWORD cbNeeded = 0;
  ASSERT_TRUE(GetJobW(h, kdwJob, 2, vInfo.data(), DWORD(vInfo.size()), &cbNeeded));
  EXPECT_EQ(DWORD(strExpected.size()), reinterpret_cast<JOB_INFO_2W*>(vInfo.data())->Size);
  ClosePrinter(h);
}

// A job's bytes are read as GetJobW reads its record: by the job's owner,
// an administrator or the system; another user is refused, an unknown job
// is no job.
TEST_F(SpoolerTest, AJobsDataIsReadByItsOwnerAnAdministratorOrTheSystemOnly) {
  ASSERT_NE(Add(u"Queue"), nullptr);
  const plat::Identity kOwner = plat::Identity::Account(u"job-owner", false);
  // The document is written and ended inside the callback, as the owner; the readers below then
  // come to a finished job.
  const DWORD dwJob = StartJobAs(kOwner, u"Payslip", [](HANDLE h, DWORD) {
    char abSecret[] = "salary";
    DWORD dwWritten = 0;
    EXPECT_TRUE(WritePrinter(h, abSecret, 6, &dwWritten));
    EXPECT_TRUE(EndDocPrinter(h));
  });
  ASSERT_NE(0u, dwJob);
  const struct {
    plat::Identity oWho;
    bool fReads;
  } kCases[] = {
      {kOwner, true},
      {plat::Identity::Account(u"job-other", false), false},
      {plat::Identity::Account(u"job-admin", true), true},
      {plat::Identity::LocalSystem(), true},
  };
  for (const auto& krCase : kCases) {
    SCOPED_TRACE(std::string(krCase.oWho.UserName().begin(), krCase.oWho.UserName().end()));
    plat::Identity::ThreadScope as(krCase.oWho);
    // Holds one byte beforehand. For a refused reader the vector is expected to be empty, so the
    // call has to clear it and not just leave it alone.
    std::vector<BYTE> vData{'x'};
    SetLastError(0);
    EXPECT_EQ(krCase.fReads ? TRUE : FALSE, plat::ReadJobData(dwJob, &vData));
    EXPECT_EQ(krCase.fReads ? std::string("salary") : std::string(), std::string(vData.begin(), vData.end()));
    if (!krCase.fReads) {
      EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
    }
    // An unknown id gives the same error to all four readers, also to the one who is refused the
    // real job.
    EXPECT_FALSE(plat::ReadJobData(dwJob + 1000, &vData));
    EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  }
}

// A deleted job takes its spool file with it, and with the file the file's
// descriptor: a root that kept and then deleted its jobs holds neither.
TEST_F(SpoolerTest, ADeletedJobTakesItsSpoolFileAndItsDescriptor) {
  // Two jobs are printed and the first deleted, which shows that file and descriptor go together
  // and that the neighbour stays. The printer is then deleted to see the second job go the same
  // way.
  HANDLE hQueue = Add(u"Queue");
  ASSERT_NE(hQueue, nullptr);
  const plat::Identity kOwner = plat::Identity::Account(u"job-owner", false);
  const auto print = [&] {
    return StartJobAs(kOwner, u"Kept", [](HANDLE h, DWORD) {
      char abData[] = "page";
      DWORD dwWritten = 0;
      EXPECT_TRUE(WritePrinter(h, abData, 4, &dwWritten));
      EXPECT_TRUE(EndDocPrinter(h));
    });
  };
  const DWORD kdwDeleted = print(), kdwKept = print();
  ASSERT_NE(0u, kdwDeleted);
  ASSERT_NE(0u, kdwKept);
  // Builds the path as text, with the id padded to five digits, because the lookup in the
  // descriptor store below cuts the root off its front.
  const auto spoolFile = [&](DWORD dwJob) {
    std::string strName = std::to_string(dwJob);
    strName.insert(0, 5 - strName.size(), '0');
    return m_root + "/drive_c/Windows/System32/spool/PRINTERS/" + strName + ".SPL";
  };
  // Whether the store holds a descriptor naming the file (its first line:
  // its place in the root).
  const auto described = [&](DWORD dwJob) {
    // Gives the name as the store writes it, relative to the root and in lower case. For job 1
    // this is "rootfile:/drive_c/windows/system32/spool/printers/00001.spl".
    std::string strName = "rootfile:" + spoolFile(dwJob).substr(m_root.size());
    std::transform(strName.begin(), strName.end(), strName.begin(), [](char c) { return char(std::tolower(c)); });
    // Goes through the files in the root's security folder and compares just their first lines.
    // The store's own file names are not relied on.
    for (const auto& krEntry : std::filesystem::directory_iterator(m_root + "/security")) {
      std::ifstream in(krEntry.path());
      std::string strLine;
      if (std::getline(in, strLine) && strLine == strName) return true;
    }
    return false;
  };
  // File and descriptor must both be there beforehand, or finding them missing afterwards would
  // prove nothing.
  ASSERT_TRUE(std::filesystem::exists(spoolFile(kdwDeleted)));
  ASSERT_TRUE(described(kdwDeleted));
  {
    // The owner deletes the job through a handle opened with the default access, so no right to
    // manage the printer is needed for one's own job.
    plat::Identity::ThreadScope as(kOwner);
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Queue"), &h, nullptr));
    EXPECT_TRUE(SetJobW(h, kdwDeleted, 0, nullptr, JOB_CONTROL_DELETE));
    ClosePrinter(h);
  }
  EXPECT_FALSE(std::filesystem::exists(spoolFile(kdwDeleted)));
  EXPECT_FALSE(described(kdwDeleted));
  // The other job keeps its data and its descriptor.
  EXPECT_TRUE(described(kdwKept));
  std::vector<BYTE> vData;
  ASSERT_TRUE(plat::ReadJobData(kdwKept, &vData));
  EXPECT_EQ("page", std::string(vData.begin(), vData.end()));
  // A deleted printer's jobs go with it, files and descriptors too.
  ASSERT_TRUE(DeletePrinter(hQueue));
  // The handle is closed before the checks, but the printer was deleted by the call above, and its
  // remaining job must be gone with it.
  ClosePrinter(hQueue);
  EXPECT_FALSE(std::filesystem::exists(spoolFile(kdwKept)));
  EXPECT_FALSE(described(kdwKept));
}

TEST_F(SpoolerTest, ADriversInformationFollowsEveryChangeOfItsEntry) {
  HANDLE h = Add(u"Office");
  ASSERT_NE(h, nullptr);
  const std::u16string name = u"Ordan Driver", path = u"C:\\drv\\3\\ordanui.dll";
  ASSERT_TRUE(AddDriver());
  // Returns the driver path from a new read, or "(none)" if the call fails for whatever reason, so
  // the checks can compare one text in both cases.
  auto DriverPath = [&]() {
    std::vector<uint64_t> buffer(512);
    DWORD needed = 0;
    if (!GetPrinterDriverW(h, nullptr, 3, reinterpret_cast<LPBYTE>(buffer.data()), DWORD(buffer.size() * 8), &needed))
      return std::u16string(u"(none)");
    return std::u16string(reinterpret_cast<DRIVER_INFO_3W*>(buffer.data())->pDriverPath);
  };
  EXPECT_EQ(DriverPath(), path);
  EXPECT_EQ(DriverPath(), path);
  // The entry changed behind the spooler's back, then taken away: each read
  // answers the entry as it stands.
  const std::u16string kstrKey = std::u16string(
      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\") + name;
  HKEY key = nullptr;
  // Writes the driver's entry straight into the registry, past the spooler's own calls. A spooler
  // that kept its earlier answer without watching the key would go on giving the old path.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kstrKey.c_str(), 0, KEY_WRITE, &key), ERROR_SUCCESS);
  const std::u16string kstrNewPath = u"C:\\drv\\3\\other.dll";
  ASSERT_EQ(RegSetValueExW(key, u"Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(kstrNewPath.c_str()),
                           DWORD((kstrNewPath.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(DriverPath(), kstrNewPath);
  // Asked again and again into other buffers: each answer points into its own
  // buffer, and one too small is told the size, answer after answer.
  for (int i = 0; i < 3; ++i) {
    DWORD needed = 0;
    SetLastError(0);
    EXPECT_FALSE(GetPrinterDriverW(h, nullptr, 3, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The buffer grows by one unit each round, from 0 to 2 extra, while the size passed stays at
    // needed. The texts must still lie within the first needed bytes.
    std::vector<uint64_t> buffer((needed + 7) / 8 + i);
    DWORD again = 0;
    // One byte too few is refused, and the size told must match the one from the query without a
    // buffer.
    ASSERT_FALSE(GetPrinterDriverW(h, nullptr, 3, reinterpret_cast<LPBYTE>(buffer.data()), needed - 1, &again));
    EXPECT_EQ(again, needed);
    ASSERT_TRUE(GetPrinterDriverW(h, nullptr, 3, reinterpret_cast<LPBYTE>(buffer.data()), needed, &again));
    const auto* kpInfo = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    const auto* kpbFirst = reinterpret_cast<const BYTE*>(buffer.data());
    // Each pointer must lie behind the start of this buffer, where the structure is, and before
    // its end. A pointer left over from an earlier answer would fall outside.
    for (LPCWSTR psz : {kpInfo->pName, kpInfo->pDriverPath, kpInfo->pDataFile, kpInfo->pConfigFile}) {
      ASSERT_NE(psz, nullptr);
      EXPECT_TRUE(reinterpret_cast<const BYTE*>(psz) > kpbFirst &&
                  reinterpret_cast<const BYTE*>(psz) < kpbFirst + needed);
    }
    EXPECT_EQ(std::u16string(kpInfo->pConfigFile), u"C:\\drv\\3\\ordancfg.dll");
  }
  // The printer given another driver behind the spooler's back: its next
  // answer is that driver's.
  const std::u16string other = u"Ordan Other Driver", otherPath = u"C:\\drv\\3\\otherui.dll";
  ASSERT_TRUE(AddDriver(other, otherPath));
  // Changes the driver's name in the printer's own registry key, not the driver's entry. The
  // result of the write is saved so that the key is closed in either case.
  auto GivePrinterDriver = [](const std::u16string& krstrDriver) {
    HKEY hPrinterKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office", 0,
                      KEY_WRITE, &hPrinterKey) != ERROR_SUCCESS)
      return false;
    const bool kfSet = RegSetValueExW(hPrinterKey, u"Printer Driver", 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(krstrDriver.c_str()),
                                      DWORD((krstrDriver.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
    RegCloseKey(hPrinterKey);
    return kfSet;
  };
  ASSERT_TRUE(GivePrinterDriver(other));
  EXPECT_EQ(DriverPath(), otherPath);
  ASSERT_TRUE(GivePrinterDriver(name));
  // Back on the first driver, the answer is the path written to the registry earlier and not the
  // one the driver was installed with.
  EXPECT_EQ(DriverPath(), kstrNewPath);
  // Rights that shut the spooler out of the entry, with no registry change.
  plat::ObjectSecurity oShut;
  oShut.dacl = {{1, 0x0, 0x20019, u"S-1-5-18"}, {0, 0x0, 0xF003F, u"S-1-1-0"}};
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kstrKey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  std::u16string strObject;
  // The security object's name is taken from an open key, so the key is opened first and closed
  // before the new rights are written. The result is checked after the close, so that a failure
  // does not leave the key open.
  const bool kfNamed = plat::KeySecurityObjectName(key, strObject);
  RegCloseKey(key);
  ASSERT_TRUE(kfNamed);
  ASSERT_TRUE(plat::PlatformSecurity::Write(strObject, oShut));
  // No registry value has changed since the last good answer, so the spooler has to notice the new
  // rights themselves and not just a changed entry.
  EXPECT_EQ(DriverPath(), u"(none)");
  ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, kstrKey.c_str()), ERROR_SUCCESS);
  EXPECT_EQ(DriverPath(), u"(none)");
  ClosePrinter(h);
}

// Each level answers its own part of the driver's entry, whichever level was
// read first and kept, and follows a change of the entry made after a
// higher level was read.
TEST_F(SpoolerTest, ADriversInformationAtEachLevelIsItsOwnWhicheverLevelWasReadFirst) {
  // Adds help file and monitor name to the usual driver, so that level 3 has texts that levels 1
  // and 2 must not count or return.
  HANDLE h = Add(u"Office");
  ASSERT_NE(h, nullptr);
  const std::u16string name = u"Ordan Driver", path = u"C:\\drv\\3\\ordanui.dll", data = u"C:\\drv\\3\\model.gpd",
                       config = u"C:\\drv\\3\\ordancfg.dll";
  std::u16string help = u"C:\\drv\\3\\ordan.hlp", monitor = u"Ordan Monitor";
  ASSERT_TRUE(AddDriver(name, path, [&](DRIVER_INFO_3W& info) {
    info.pHelpFile = help.data();
    info.pMonitorName = monitor.data();
  }));
  const std::u16string kstrKey =
      std::u16string(
          u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\") +
      name;
  // A change of the entry that no level answers: every kept level is read again.
  int iRound = 0;
  // Writes one text value into the driver's entry directly in the registry. The texts are stored
  // with their terminator, hence the added character in the size.
  auto Touch = [&](LPCWSTR pszValue, const std::u16string& krstrText) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kstrKey.c_str(), 0, KEY_WRITE, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, pszValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(krstrText.c_str()),
                             DWORD((krstrText.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  };
  // Writes one more "x" each time, "x" and then "xx", so the value really differs from the one
  // before. It goes to a value that none of the levels returns, so the expected answers stay the
  // same.
  auto Untouched = [&] { Touch(u"Round", std::u16string(size_t(++iRound), u'x')); };
  // The printer's key written as it was: its answers are read again, from
  // the driver's entry as the spooler keeps it.
  auto PrinterTouched = [&] {
    // Writes the name the printer already has. The content is the same, but the key has been
    // written to.
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office", 0,
                      KEY_WRITE, &key),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"Printer Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                             DWORD((name.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  };
  // What a read gives for comparison: the size reported and the texts. Texts and not pointers are
  // kept, since pointers differ from one buffer to the next.
  struct Answer {
    DWORD cbNeeded = 0;
    std::vector<std::u16string> vTexts;
    bool operator==(const Answer&) const = default;
  };
  auto Read = [&](DWORD dwLevel) {
    Answer oAnswer;
    std::vector<uint64_t> buffer(1024);
    if (!GetPrinterDriverW(h, nullptr, dwLevel, reinterpret_cast<LPBYTE>(buffer.data()),
                           DWORD(buffer.size() * 8), &oAnswer.cbNeeded))
      return oAnswer;
    // The fields of levels 2 and 3 stand at the same places at the start of the level 6 structure,
    // so one pointer type serves all three. Fields beyond the level read must not be touched, as
    // the bytes there belong to the texts; the level checks below see to that.
    const auto* kp6 = reinterpret_cast<const DRIVER_INFO_6W*>(buffer.data());
    auto Text = [](LPCWSTR psz) { return psz != nullptr ? std::u16string(psz) : std::u16string(u"(null)"); };
    if (dwLevel == 1) {
      oAnswer.vTexts = {Text(reinterpret_cast<const DRIVER_INFO_1W*>(buffer.data())->pName)};
      return oAnswer;
    }
    oAnswer.vTexts = {Text(kp6->pName), Text(kp6->pEnvironment), Text(kp6->pDriverPath), Text(kp6->pDataFile),
                      Text(kp6->pConfigFile)};
    if (dwLevel >= 3)
      for (LPCWSTR psz : {kp6->pHelpFile, kp6->pMonitorName, kp6->pDefaultDataType})
        oAnswer.vTexts.push_back(Text(psz));
    if (dwLevel == 6)
      for (LPCWSTR psz : {kp6->pszMfgName, kp6->pszProvider}) oAnswer.vTexts.push_back(Text(psz));
    return oAnswer;
  };
  // Each level read first, alone, is the level as it is stored; level 2 is
  // its structure and its five texts.
  std::map<DWORD, Answer> mExpected;
  // Each of these levels is read right after a change of the entry, so it can't be cut from a
  // higher level kept before. Level 2 is left out, because its answer is worked out by hand
  // further down.
  for (const DWORD kdwLevel : {1u, 3u, 6u}) {
    Untouched();
    mExpected[kdwLevel] = Read(kdwLevel);
    ASSERT_NE(mExpected[kdwLevel].cbNeeded, 0u) << kdwLevel;
  }
  const std::u16string kstrEnvironment = u"Windows x64";
  size_t cbTexts = 0;
  for (const std::u16string* kp :
       std::initializer_list<const std::u16string*>{&name, &kstrEnvironment, &path, &data, &config})
    cbTexts += (kp->size() + 1) * 2;
  // The structure's size is rounded up to a multiple of 8 and the texts follow. With 8-byte
  // pointers that is 48 bytes, and the texts take 26 + 24 + 42 + 38 + 44 = 174, so 222 are
  // expected.
  mExpected[2] = Answer{DWORD(((sizeof(DRIVER_INFO_2W) + 7) & ~size_t(7)) + cbTexts),
                        {name, kstrEnvironment, path, data, config}};
  EXPECT_EQ(mExpected[1].vTexts, std::vector<std::u16string>{name});
  // Five texts come from level 2, at places 0 to 4, so the help file is at 5.
  EXPECT_EQ(mExpected[3].vTexts[5], help);
  // The orders go up, down, mixed, and with a level asked twice in a row. The size is compared
  // too, so a lower level cut from a higher one without leaving out the extra texts would fail.
  for (const std::vector<DWORD>& krvOrder :
       std::vector<std::vector<DWORD>>{{2, 1, 3, 6}, {3, 2, 1, 6}, {6, 3, 2, 1}, {1, 2, 3}, {2, 2, 3, 3}}) {
    // Makes what was kept from the order before out of date, so that the first level in this order
    // is really the first one read.
    Untouched();
    for (const DWORD kdwLevel : krvOrder) {
      // Makes the printer's own answers out of date before each read but leaves the driver's entry
      // alone, so the levels read earlier in this order may still be drawn on.
      PrinterTouched();
      EXPECT_EQ(Read(kdwLevel), mExpected[kdwLevel]) << "level " << kdwLevel;
    }
  }
  // Read at a higher level, then changed: the lower levels answer the change.
  EXPECT_EQ(Read(3), mExpected[3]);
  const std::u16string kstrNewData = u"C:\\drv\\3\\other.gpd";
  Touch(u"Data File", kstrNewData);
  // Place 3 holds the data file. Level 2 is read first after the change, when a level 3 answer
  // from before it could still be around.
  EXPECT_EQ(Read(2).vTexts[3], kstrNewData);
  EXPECT_EQ(Read(3).vTexts[3], kstrNewData);
  // Puts the stored text back, so the answers must equal the ones expected from the start again,
  // at level 6 as well as at level 2.
  Touch(u"Data File", data);
  EXPECT_EQ(Read(6), mExpected[6]);
  EXPECT_EQ(Read(2), mExpected[2]);
  ClosePrinter(h);
}

// A job's record is the spooler's, seen through the job calls by those they
// allow: the printer-data calls, which reach the printer's other keys, do
// not reach it, nor the printer's own values (the platform refuses an empty
// key name). The record stays as it was.
TEST_F(SpoolerTest, APrintersDataHoldsNeitherItsJobsNorItsOwnValues) {
  HANDLE hAdmin = Add(u"Queue");
  ASSERT_NE(hAdmin, nullptr);
  const plat::Identity oOwner = plat::Identity::Account(u"owner", false);
  // The owner sets a parameters text on the job from the callback. That text is what the
  // printer-data calls below must not bring out.
  const DWORD dwJob = StartJobAs(oOwner, u"Payroll", [](HANDLE h, DWORD dwStarted) {
    JOB_INFO_2W oChange{};
    std::u16string strParameters = u"PIN=1234;";
    oChange.pParameters = strParameters.data();
    EXPECT_TRUE(SetJobW(h, dwStarted, 2, reinterpret_cast<LPBYTE>(&oChange), 0));
  });
  ASSERT_NE(0u, dwJob);
  const std::string strId = std::to_string(dwJob);
  // For job 1 this gives "Jobs\1". The second spelling is there because registry key names ignore
  // case, so a refusal that compared letters exactly would let "JOBS\1" through.
  const std::u16string kJob = u"Jobs\\" + std::u16string(strId.begin(), strId.end());
  const std::u16string kJobUpper = u"JOBS\\" + std::u16string(strId.begin(), strId.end());
  const std::u16string kDevmode = u"DevMode " + oOwner.Sid();
  for (const plat::Identity& krWho : {plat::Identity::Account(u"other", false), plat::Identity::Account(u"admin", true)}) {
    SCOPED_TRACE(std::string(krWho.UserName().begin(), krWho.UserName().end()));
    plat::Identity::ThreadScope as(krWho);
    HANDLE h = nullptr;
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    // The administrator asks for full access, so what is refused to that handle is not refused for
    // want of rights; the other user has the default access.
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Queue"), &h, krWho.IsAdministrator() ? &all : nullptr));
    BYTE ab[64] = {};
    DWORD type = 0, needed = 0, count = 0;
    // A job's key, its other spelling and the parent key must look as if they did not exist, for
    // values, for lists of values and for lists of subkeys.
    for (const std::u16string& krKey : {kJob, kJobUpper, std::u16string(u"Jobs")}) {
      EXPECT_EQ(GetPrinterDataExW(h, krKey.c_str(), u"Parameters", &type, ab, sizeof ab, &needed),
                DWORD(ERROR_FILE_NOT_FOUND));
      EXPECT_EQ(EnumPrinterDataExW(h, krKey.c_str(), ab, sizeof ab, &needed, &count), DWORD(ERROR_FILE_NOT_FOUND));
      EXPECT_EQ(EnumPrinterKeyW(h, krKey.c_str(), reinterpret_cast<LPWSTR>(ab), sizeof ab, &needed),
                DWORD(ERROR_FILE_NOT_FOUND));
    }
    // Null and empty key names would both lead to the printer's own values, so both are tried and
    // both are an invalid parameter.
    for (LPCWSTR pszKey : {static_cast<LPCWSTR>(nullptr), u""}) {
      EXPECT_EQ(GetPrinterDataExW(h, pszKey, kDevmode.c_str(), &type, ab, sizeof ab, &needed),
                DWORD(ERROR_INVALID_PARAMETER));
      EXPECT_EQ(EnumPrinterDataExW(h, pszKey, ab, sizeof ab, &needed, &count), DWORD(ERROR_INVALID_PARAMETER));
    }
    // The keys listed at the top are the printer's data keys only.
    char16_t keys[256] = {};
    // Listing subkeys is where the empty key name is allowed: it means the top. The size passed is
    // in bytes, 512 for the 256 characters.
    ASSERT_EQ(EnumPrinterKeyW(h, u"", keys, sizeof keys, &needed), DWORD(ERROR_SUCCESS));
    // Walks names that each end in a zero until it meets an empty one. The array starts zeroed, so
    // an empty list ends the loop at once.
    for (const char16_t* p = keys; *p != 0; p += std::char_traits<char16_t>::length(p) + 1)
      EXPECT_NE(std::u16string(p), u"Jobs");
    // Writing and deleting are tried with full access alone. A write under the job's key is
    // denied, while a delete there answers that nothing was found, as the reads do.
    if (krWho.IsAdministrator()) {
      const std::u16string kMine = krWho.Sid();
      EXPECT_EQ(SetPrinterDataExW(h, kJob.c_str(), u"OwnerSid", REG_SZ,
                                  reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kMine.c_str())),
                                  DWORD((kMine.size() + 1) * sizeof(char16_t))),
                DWORD(ERROR_ACCESS_DENIED));
      EXPECT_EQ(DeletePrinterDataExW(h, kJob.c_str(), u"OwnerSid"), DWORD(ERROR_FILE_NOT_FOUND));
      for (LPCWSTR pszKey : {static_cast<LPCWSTR>(nullptr), u""}) {
        EXPECT_EQ(SetPrinterDataExW(h, pszKey, u"Name", REG_SZ, ab, 2), DWORD(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(DeletePrinterDataExW(h, pszKey, u"Name"), DWORD(ERROR_INVALID_PARAMETER));
      }
    }
    ClosePrinter(h);
  }
  // The job is still its owner's, as it was.
  plat::Identity::ThreadScope asOwner(oOwner);
  // Reads through the first handle but as the owner, the thread's account by now. The user name
  // being unchanged shows that the attempt to write an owner into the record had no effect.
  std::vector<uint64_t> buffer;
  const JOB_INFO_2W* pJob = ReadJob(hAdmin, dwJob, buffer);
  ASSERT_NE(nullptr, pJob);
  EXPECT_EQ(u"PIN=1234;", std::u16string(pJob->pParameters));
  EXPECT_EQ(u"owner", std::u16string(pJob->pUserName));
  ClosePrinter(hAdmin);
}
