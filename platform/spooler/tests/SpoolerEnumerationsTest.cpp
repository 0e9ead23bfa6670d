/*
 * Covers what depends on the caller in the spooler: listings by flag, connections and default
 * printers held per user, and driver installation limited to administrators. It also checks the
 * built-in PrintUI library. Tests start from an empty temporary root, add their own printers and
 * switch users with a ThreadScope that lasts until its block ends. The order of calls matters
 * throughout, since later checks build on the state left by earlier ones.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "PlatformSystemInfo.h"
#include "PlatformVersion.h"
#include "PlugAndPlay.h"
#include "PrintUI.h"
#include "Registry.h"
#include "ProcessAdministrator.h"
#include "Spooler.h"
#include "ScratchFolder.h"

namespace {

class SpoolerEnumerationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("spooler-enum-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
    // Devices plugged in by a test live outside the temporary root, so they are cleared
    // separately, here and again in TearDown.
    plat::ResetPlugAndPlayForTesting();
  }
  void TearDown() override {
    // Handles are closed while the store still exists; the folder is removed last.
    for (HANDLE h : m_handles) ClosePrinter(h);
    plat::ResetPlugAndPlayForTesting();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  // Adds a printer and keeps its handle open until TearDown. Attributes matter to the listing by
  // server name, which expects shared printers alone.
  void Add(std::u16string name, DWORD attributes = 0) {
    PRINTER_INFO_2W info{};
    std::u16string port = u"LPT1:", driver = u"D";
    info.pPrinterName = name.data();
    info.pPortName = port.data();
    info.pDriverName = driver.data();
    info.Attributes = attributes;
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(h, nullptr);
    m_handles.push_back(h);
  }
  // Returns the names in the order the spooler gives them, copied out so that the buffer can go.
  // Level 2 is read as PRINTER_INFO_2W and any other value as PRINTER_INFO_4W, so callers must
  // pass 2 or 4. A failed enumeration gives an empty list too.
  static std::vector<std::u16string> Names(DWORD flags, const char16_t* name, DWORD level) {
    std::u16string n = name != nullptr ? name : u"";
    DWORD needed = 0, count = 0;
    EnumPrintersW(flags, name ? n.data() : nullptr, level, nullptr, 0, &needed, &count);
    // Elements of 8 bytes align the buffer for the pointers in the structures. The added 1 rounds
    // up and avoids an empty vector: 20 bytes needed gives 3 elements, 0 gives 1.
    std::vector<uint64_t> buffer(needed / 8 + 1);
    std::vector<std::u16string> names;
    if (!EnumPrintersW(flags, name ? n.data() : nullptr, level, reinterpret_cast<LPBYTE>(buffer.data()), needed,
                       &needed, &count))
      return names;
    for (DWORD i = 0; i < count; ++i) {
      names.push_back(level == 2 ? reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())[i].pPrinterName
                                 : reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())[i].pPrinterName);
    }
    return names;
  }
  // Adding printers and drivers is an administrator's work.
  ordantest::ProcessAdministrator m_administrator;
  std::string m_root;
  std::vector<HANDLE> m_handles;
};

TEST_F(SpoolerEnumerationsTest, PrintersAreListedByFlagsAndConnectionsByTheirUser) {
  Add(u"Local");
  Add(u"Shared", PRINTER_ATTRIBUTE_SHARED);
  std::u16string mine = u"\\\\srv\\Mine", theirs = u"\\\\srv\\Theirs";
  ASSERT_TRUE(AddPrinterConnectionW(mine.data()));
  {
    // Connections added and listed inside this block belong to the other account; the table below
    // runs as the first user again and must not see Theirs.
    plat::Identity::ThreadScope oOther(plat::Identity::Account(u"other", false));
    ASSERT_TRUE(AddPrinterConnectionW(theirs.data()));
    EXPECT_EQ(Names(PRINTER_ENUM_CONNECTIONS, nullptr, 4), std::vector<std::u16string>{u"\\\\srv\\Theirs"});
  }
  const struct {
    DWORD flags;
    const char16_t* name;
    DWORD level;
    std::vector<std::u16string> names;
  } cases[] = {
      {PRINTER_ENUM_LOCAL, nullptr, 2, {u"Local", u"Shared"}},
      {PRINTER_ENUM_CONNECTIONS, nullptr, 4, {u"\\\\srv\\Mine"}},
      {0x46, nullptr, 4, {u"\\\\srv\\Mine", u"Local", u"Shared"}},
      {PRINTER_ENUM_NAME, u"\\\\srv", 2, {u"Shared"}},
      {PRINTER_ENUM_NAME, u"\\\\srv\\x", 2, {}},
  };
  // Names are compared in order: the combined flags put the connection before Local and Shared,
  // although it was added after them. Asking by the server name \\srv leaves out Local, which is
  // not shared.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    EXPECT_EQ(Names(c.flags, c.name, c.level), c.names);
  }
}

// Two users connected to one printer have a connection each: each lists
// and deletes only its own, and the other's stays.
TEST_F(SpoolerEnumerationsTest, EachUsersConnectionToAPrinterIsItsOwn) {
  std::u16string shared = u"\\\\srv\\Both";
  const std::vector<std::u16string> kListed = {u"\\\\srv\\Both"};
  const plat::Identity kOther = plat::Identity::Account(u"other", false);
  ASSERT_TRUE(AddPrinterConnectionW(shared.data()));
  {
    plat::Identity::ThreadScope oOther(kOther);
    EXPECT_TRUE(Names(PRINTER_ENUM_CONNECTIONS, nullptr, 4).empty());
    // The printer exists through the first user's connection, but this user has none yet, so there
    // is nothing of their own to delete.
    EXPECT_FALSE(DeletePrinterConnectionW(shared.data()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
    ASSERT_TRUE(AddPrinterConnectionW(shared.data()));
    ASSERT_TRUE(AddPrinterConnectionW(shared.data()));  // again: still one
    EXPECT_EQ(Names(PRINTER_ENUM_CONNECTIONS, nullptr, 4), kListed);
  }
  EXPECT_EQ(Names(PRINTER_ENUM_CONNECTIONS, nullptr, 4), kListed);
  EXPECT_TRUE(DeletePrinterConnectionW(shared.data()));
  EXPECT_TRUE(Names(PRINTER_ENUM_CONNECTIONS, nullptr, 4).empty());
  // The other user's connection is still there, and a second delete by this user must fail without
  // touching it.
  EXPECT_FALSE(DeletePrinterConnectionW(shared.data()));
  {
    plat::Identity::ThreadScope oOther(kOther);
    EXPECT_EQ(Names(PRINTER_ENUM_CONNECTIONS, nullptr, 4), kListed);
    EXPECT_TRUE(DeletePrinterConnectionW(shared.data()));
    EXPECT_TRUE(Names(PRINTER_ENUM_CONNECTIONS, nullptr, 4).empty());
  }
  // The last one gone, the printer is gone.
  HANDLE h = nullptr;
  EXPECT_FALSE(OpenPrinterW(shared.data(), &h, nullptr));

  // A connection stored without its user (as an older store kept it) is anyone's to delete.
  ASSERT_TRUE(AddPrinterConnectionW(shared.data()));
  HKEY hKey = nullptr;
  // A backslash separates registry keys, so the printer's key name has commas instead: \\srv\Both
  // is stored as ,,srv,Both.
  const std::u16string kKey = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\,,srv,Both";
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey.c_str(), 0, KEY_WRITE, &hKey), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueW(hKey, u"Connection Owner"), ERROR_SUCCESS);
  RegCloseKey(hKey);
  // The first user added this connection, so the delete below can succeed for the other one just
  // because the owner value is gone.
  plat::Identity::ThreadScope oOther(kOther);
  EXPECT_TRUE(DeletePrinterConnectionW(shared.data()));
  EXPECT_FALSE(OpenPrinterW(shared.data(), &h, nullptr));
}

TEST_F(SpoolerEnumerationsTest, DefaultPrinterIsTheCallersOwn) {
  Add(u"A");
  WCHAR sz[16];
  DWORD cch = 16;
  // Adding a printer does not make it the default; one has to be set explicitly.
  EXPECT_FALSE(GetDefaultPrinterW(sz, &cch));
  EXPECT_FALSE(SetDefaultPrinterW(u"Missing"));
  ASSERT_TRUE(SetDefaultPrinterW(u"A"));
  ASSERT_TRUE(GetDefaultPrinterW(sz, &cch));
  EXPECT_EQ(std::u16string(sz), u"A");
  plat::Identity::ThreadScope oOther(plat::Identity::Account(u"other", false));
  // The count is both input and output, and the successful call left the length of A in it.
  // Restoring 16 means the next failure is not about a short buffer.
  cch = 16;
  EXPECT_FALSE(GetDefaultPrinterW(sz, &cch));
}

TEST_F(SpoolerEnumerationsTest, PrintUiIsBuiltIntoTheSystemDirectory) {
  WCHAR system[MAX_PATH];
  const UINT cch = GetSystemDirectoryW(system, MAX_PATH);
  // GetSystemDirectoryW returns the length without the terminator, so the string takes exactly the
  // folder's characters.
  const std::u16string path = std::u16string(system, cch) + u"\\PRINTUI.DLL";
  HMODULE h = LoadLibraryW(path.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetProcAddress(h, "Other"), nullptr);
  // The step through void (*)() keeps compilers from warning about a cast between unrelated
  // function types.
  auto pfn = reinterpret_cast<PFN_PRINTUIENTRYW>(reinterpret_cast<void (*)()>(GetProcAddress(h, "PrintUIEntryW")));
  ASSERT_NE(pfn, nullptr);
  plat::ResetPrintUIForTesting(5);
  EXPECT_EQ(pfn(nullptr, nullptr, u"/ia /m \"X\"", 5), 5u);
  EXPECT_EQ(plat::PrintUICommandLinesForTesting(), std::vector<std::u16string>{u"/ia /m \"X\""});
  plat::ResetPrintUIForTesting(0);
  EXPECT_TRUE(FreeLibrary(h));
  // The same file name in another folder is not found: the built-in library answers to its system
  // directory path.
  EXPECT_EQ(LoadLibraryW(u"C:\\Elsewhere\\printui.dll"), nullptr);
}

TEST_F(SpoolerEnumerationsTest, PlugAndPlayKnowsADeviceAfterAReenumeration) {
  plat::PlugInDeviceForTesting(u"USBPRINT\\X", u"X Queue", u"D", u"USB001");
  // Starts as TRUE so that the check at the end can tell that it was cleared.
  BOOL fReboot = TRUE;
  // The device is plugged in but not yet enumerated, so the update does not find it. Reenumerating
  // from the root node below is what makes it known.
  EXPECT_FALSE(UpdateDriverForPlugAndPlayDevicesW(nullptr, u"USBPRINT\\X", u"C:\\x.inf", INSTALLFLAG_FORCE, &fReboot));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_SUCH_DEVINST));
  HMACHINE hMachine = nullptr;
  DEVINST dnRoot = 0;
  ASSERT_EQ(CM_Connect_MachineW(nullptr, &hMachine), DWORD(CR_SUCCESS));
  // The handle from the first connection is used again below, so this refused call must leave it
  // usable.
  EXPECT_NE(CM_Connect_MachineW(u"\\\\other", &hMachine), DWORD(CR_SUCCESS));
  ASSERT_EQ(CM_Locate_DevNode_ExW(&dnRoot, nullptr, 0, hMachine), DWORD(CR_SUCCESS));
  ASSERT_EQ(CM_Reenumerate_DevNode_Ex(dnRoot, 0, hMachine), DWORD(CR_SUCCESS));
  EXPECT_EQ(CM_Disconnect_Machine(hMachine), DWORD(CR_SUCCESS));
  {
    // Installing a device's driver is an administrator's work.
    plat::Identity::ThreadScope asUser(plat::Identity::Account(u"pnp-user", false));
    // The device is known by now, so the error changes from a missing device to denied access, and
    // no queue may be left behind.
    EXPECT_FALSE(UpdateDriverForPlugAndPlayDevicesW(nullptr, u"USBPRINT\\X", u"C:\\x.inf", INSTALLFLAG_FORCE, &fReboot));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Names(PRINTER_ENUM_LOCAL, nullptr, 2).empty());
  }
  plat::Identity::ThreadScope asAdministrator(plat::Identity::Account(u"pnp-admin", true));
  EXPECT_TRUE(UpdateDriverForPlugAndPlayDevicesW(nullptr, u"USBPRINT\\X", u"C:\\x.inf", INSTALLFLAG_FORCE, &fReboot));
  EXPECT_FALSE(fReboot);
  // The successful update creates the queue under the name given when the device was plugged in;
  // the test adds no printer itself.
  EXPECT_EQ(Names(PRINTER_ENUM_LOCAL, nullptr, 2), std::vector<std::u16string>{u"X Queue"});
}

}  // namespace
