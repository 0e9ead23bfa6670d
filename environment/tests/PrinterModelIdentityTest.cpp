/*
 * Checks how Printer tells which driver and model a handle belongs to, whether the caller may
 * write a printer's data, and how it protects stored values with a checksum. Tests add a printer
 * through the fixture, act through a Printer object built on the handle, and compare the outcome
 * with what the spooler itself holds. Tagged values travel as four checksum bytes followed by the
 * payload, so one test reads the raw bytes and others damage them directly to see the read refuse
 * them. The last test takes its expected numbers from python3 rather than from the code being
 * tested. Messages are part of the contract too: Lines counts how often a given text was recorded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <cstring>
#include <string>
#include <vector>

#include "CXString.h"
#include "Identity.h"
#include "OrdanUtilities.h"
#include "PeerProgram.h"
#include "Printer.h"
#include "SpoolerSeamTest.h"

using spooltest::Lines;
using spooltest::Multi;
using spooltest::Str;

namespace {

// Adds Stored, which goes to the spooler directly, so the checks on tagged values see the tag
// bytes as well as the payload that Printer hands back.
class PrinterModelIdentityTest : public spooltest::SpoolerSeamTest {
 protected:
  // The stored bytes of a "PrinterDriverData" value, as the spooler keeps them.
  static std::vector<BYTE> Stored(HANDLE h, const char16_t* value) {
    DWORD type = 0, cb = 0;
    // A first call without a buffer only asks for the size. If the value does not exist, cb stays
    // 0 and the result is an empty vector, which the refused-write test takes as proof that
    // nothing was stored.
    GetPrinterDataExW(h, u"PrinterDriverData", value, &type, nullptr, 0, &cb);
    std::vector<BYTE> bytes(cb);
    if (cb != 0) GetPrinterDataExW(h, u"PrinterDriverData", value, &type, bytes.data(), cb, &cb);
    return bytes;
  }
};

}  // namespace

// A printer name has to be rewritten before it can serve as one registry key name, because a
// backslash would split it into several keys. Backslashes become backticks, a slash becomes a
// comma, and a dot and a colon become &DT& and &CN&. The ",LocalsplOnly" suffix is dropped, so the
// comma in "A,B&CN&C" comes from the slash alone.
TEST_F(PrinterModelIdentityTest, StandardFormIsOneKeyName) {
  const struct {
    const char16_t* name;
    const char16_t* standard;
  } cases[] = {
      {u"\\\\srv\\Q,LocalsplOnly", u"``srv`Q"},
      {u"Tail.", u"Tail&DT&"},
      {u"A/B:C", u"A,B&CN&C"},
  };
  for (const auto& c : cases) {
    // The distance from the start of the array is the case index, printed when a check fails.
    SCOPED_TRACE(int(&c - cases));
    Printer o(AddPrinter(c.name));
    CXString csKey;
    EXPECT_TRUE(o.GetPrinterNameInStandardFormForUseAsRegKey(csKey));
    EXPECT_EQ(Str(csKey), c.standard);
  }
}

TEST_F(PrinterModelIdentityTest, WritePermissionTestReopensByName) {
  const HANDLE h = AddPrinter(u"P");
  Printer oInvalid;
  // An invalid handle is answered with false and one recorded line, before there is any printer
  // name to reopen.
  EXPECT_FALSE(oInvalid.TestWritePermissionToPrinterDataFolder(INVALID_HANDLE_VALUE));
  EXPECT_EQ(Lines(u"Invalid Printer Handle passed to TestWritePermissionToPrinterDataFolder().  Should check to make "
                  u"sure this call makes sense in this instance."),
            1u);

  Printer oLocal(h);
  // On success the object has swapped the borrowed h for a handle it opened itself by name. That
  // is why the handle differs while the printer name stays the same.
  EXPECT_TRUE(oLocal.TestWritePermissionToPrinterDataFolder());
  const HANDLE hNew = oLocal.GetPrinterHandle(false);
  EXPECT_NE(hNew, h);
  EXPECT_EQ(Str(oLocal.GetPrinterName()), u"P");

  // A printer gone since: the open fails and the object keeps its handle.
  Printer oGone(h);
  // h is still held here, but its printer no longer exists, so opening by name has nothing to
  // find. The old handle must stay in place, or the object would be left with none after a failed
  // test.
  ASSERT_TRUE(DeletePrinter(h));
  EXPECT_FALSE(oGone.TestWritePermissionToPrinterDataFolder());
  EXPECT_EQ(oGone.GetPrinterHandle(false), h);
}

// Writing a printer's data takes administering it: the test answers true
// only for a caller the spooler lets administer the printer, and its new
// handle then writes; a user, who may still open the printer to use it, gets
// false and the object keeps the handle it had.
TEST_F(PrinterModelIdentityTest, WritePermissionIsForThoseWhoMayAdministerThePrinter) {
  // Opened before any ThreadScope is in force, so h carries the rights of the fixture's identity
  // and not those of the callers tried below.
  const HANDLE h = AddPrinter(u"Shared");
  PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
  PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ACCESS_ADMINISTER};
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  const struct {
    const char* pszWho;
    plat::Identity oWho;
    bool fAdministers;
  } kaCallers[] = {
      {"a user", plat::Identity::Account(u"plain-user", false), false},
      {"an administrator", plat::Identity::Account(u"admin-user", true), true},
      {"the spooler's account", plat::Identity::LocalSystem(), true},
  };
  const struct {
    const char* pszAsked;
    PRINTER_DEFAULTSW* pDefaults;
    bool fAdministration;
  } kaAsked[] = {
      {"no defaults", nullptr, false},
      {"use", &use, false},
      {"administer", &administer, true},
      {"all access", &all, true},
  };
  BYTE abData[] = {7};
  for (const auto& who : kaCallers) {
    // The identity holds for this thread until the end of the loop body, so the opens, the
    // permission test and the write below all run as this caller.
    plat::Identity::ThreadScope as(who.oWho);
    for (const auto& asked : kaAsked) {
      SCOPED_TRACE(std::string(who.pszWho) + " asking " + asked.pszAsked);
      HANDLE hOpened = nullptr;
      // An open fails only when administration is asked for by someone who may not administer. The
      // user asking for "all access" gives !true || false, so a denial is expected; the same user
      // asking for "use" gives !false, so the open succeeds.
      const bool kfOpens = !asked.fAdministration || who.fAdministers;
      EXPECT_EQ(kfOpens, bool(OpenPrinterW(const_cast<LPWSTR>(u"Shared"), &hOpened, asked.pDefaults)));
      if (!kfOpens) {
        EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
      }
      if (hOpened != nullptr) ClosePrinter(hOpened);
    }
    SCOPED_TRACE(who.pszWho);
    Printer o(h);
    EXPECT_EQ(who.fAdministers, o.TestWritePermissionToPrinterDataFolder());
    const HANDLE hNow = o.GetPrinterHandle(false);
    // A changed handle and a true answer go together: the user's object must still hold h, the
    // administrators' objects a new one.
    EXPECT_EQ(who.fAdministers, hNow != h);
    // For the user hNow is still h, which has the fixture's rights, so the result of this write
    // says nothing about the user and is checked for administrators only.
    const DWORD kdwWrite = SetPrinterDataExW(hNow, u"PrinterDriverData", u"xWritten", REG_BINARY, abData, 1);
    if (who.fAdministers) {
      EXPECT_EQ(DWORD(ERROR_SUCCESS), kdwWrite);
    }
  }
  // The fixture's handle was the spooler's: the user's refusal above is the
  // check's, not the handle's.
  EXPECT_EQ(std::vector<BYTE>{7}, Stored(h, u"xWritten"));
}

// The file name is what follows the last backslash, in any case; a forward
// slash, a bare name and a name sharing only a tail are told apart.
TEST_F(PrinterModelIdentityTest, HandleTestReadsEachDependentFileName) {
  // The expected answer follows from cutting at the last backslash. "C:\D\libtoolbase.so\" leaves
  // an empty name, "C:\libtoolbase.so\x" leaves "x", and "C:/D/libtoolbase.so" has no backslash,
  // so the whole text is compared and does not match.
  struct Case {
    const char16_t* file;
    bool ours;
  };
  const Case kCases[] = {
      {u"LibToolBase.SO", true},          {u"C:\\D\\E\\libtoolbase.so", true}, {u"\\libtoolbase.so", true},
      {u"C:/D/libtoolbase.so", false},    {u"C:\\D\\libtoolbase.s", false},     {u"C:\\D\\libtoolbase.so\\", false},
      {u"libtoolbase.so.", false},        {u"C:\\libtoolbase.so\\x", false},
  };
  int i = 0;
  for (const Case& k : kCases) {
    // Each case gets its own driver and printer, named by a letter: i = 0 gives "Driver A" and
    // "Printer A". Reusing a name would mix the file lists of different cases.
    const std::u16string kDriver = u"Driver " + std::u16string(1, char16_t(u'A' + i));
    const std::u16string kPrinter = u"Printer " + std::u16string(1, char16_t(u'A' + i));
    ++i;
    // The file under test comes second, after an unrelated one, so a check that stopped at the
    // first dependent file would fail the cases that expect true.
    InstallDriver(kDriver.c_str(), Multi({u"C:\\D\\data.gpd", k.file}));
    const HANDLE h = AddPrinter(kPrinter.c_str(), kDriver.c_str());
    CXString csDetails;
    // i has already been raised, so the number in a failure message counts cases from one.
    EXPECT_EQ(k.ours, Printer::TestPrinterHandle(h, csDetails)) << Str(CXString(k.file)).size() << " " << i;
  }
}

TEST_F(PrinterModelIdentityTest, HandleTestLooksForThisLibraryByWholeFileName) {
  const CXString csModule = OrdanUtilities::getFileNameFromFullPath(OrdanUtilities::getModuleName());
  // The driver lists below are written around this name. If the library were called something
  // else, the later checks would prove nothing, so the test stops here.
  ASSERT_EQ(Str(csModule), u"libtoolbase.so");
  InstallDriver(u"Ordan Driver", Multi({u"C:\\D\\data.gpd", u"C:\\D\\LIBTOOLBASE.SO"}));
  // Both names contain the library's name, one with a suffix and one with a prefix. A substring
  // search would wrongly accept this driver.
  InstallDriver(u"Old Copy", Multi({u"C:\\D\\libtoolbase.so.old", u"C:\\D\\xlibtoolbase.so"}));
  InstallDriver(u"Other", Multi({u"C:\\D\\other.dll"}));
  const HANDLE hOurs = AddPrinter(u"Ours", u"Ordan Driver");
  const HANDLE hOld = AddPrinter(u"Old", u"Old Copy");
  const HANDLE hOther = AddPrinter(u"P", u"Other");

  // The marker text shows when the details are written. An invalid handle and a matching driver
  // both leave them alone; a valid handle whose driver does not match fills them in.
  CXString csDetails(u"untouched");
  EXPECT_FALSE(Printer::TestPrinterHandle(INVALID_HANDLE_VALUE, csDetails));
  EXPECT_EQ(Str(csDetails), u"untouched");

  EXPECT_TRUE(Printer::TestPrinterHandle(hOurs, csDetails));
  EXPECT_EQ(Str(csDetails), u"untouched");
  EXPECT_FALSE(Printer::TestPrinterHandle(hOld, csDetails));
  EXPECT_FALSE(Printer::TestPrinterHandle(hOther, csDetails));
  EXPECT_EQ(Str(csDetails),
            u"Details: The handle reports the printer name=P, driver name=Other, product UID from "
            u"PrinterDriverData=(not found)");
  std::u16string uid = u"RMLN";
  // The size is in bytes and includes the terminator: four characters plus one, times two, is 10.
  SetPrinterDataExW(hOther, u"PrinterDriverData", u"xProdUID", REG_SZ, (BYTE*)uid.c_str(), 10);
  EXPECT_FALSE(Printer::TestPrinterHandle(hOther, csDetails));
  EXPECT_EQ(Str(csDetails),
            u"Details: The handle reports the printer name=P, driver name=Other, product UID from "
            u"PrinterDriverData=RMLN");
  // The answer follows the stored product id and not the driver name: hOther has RMLN although its
  // driver is "Other", while no id was ever written for hOurs.
  EXPECT_TRUE(Printer(hOther).IsOrdanRoamlineDriver());
  EXPECT_FALSE(Printer(hOurs).IsOrdanRoamlineDriver());

  // The driver name the test read, whatever it answered; none for an invalid handle.
  const struct {
    HANDLE h;
    bool fOurs;
    const char16_t* pszDriver;
  } kaNamed[] = {{hOurs, true, u"Ordan Driver"}, {hOld, false, u"Old Copy"}, {INVALID_HANDLE_VALUE, false, u""}};
  for (const auto& c : kaNamed) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - kaNamed));
    // Starting from "stale" proves that the optional driver name is overwritten in each case, with
    // an empty text for the invalid handle.
    CXString csDriver(u"stale");
    EXPECT_EQ(c.fOurs, Printer::TestPrinterHandle(c.h, csDetails, &csDriver));
    EXPECT_EQ(Str(csDriver), c.pszDriver);
  }
}

// The tag is the CRC-32 of the payload, stored lowest byte first. For "abc" the CRC is 0x352441C2,
// hence C2 41 24 35 in front of the letters. An empty payload has CRC 0 and is stored as four zero
// bytes.
TEST_F(PrinterModelIdentityTest, TaggedValuesStoreTheCrcBeforeTheBytes) {
  const HANDLE h = AddPrinter(u"P");
  Printer o(h);
  const struct {
    std::string bytes;
    std::vector<BYTE> stored;
  } cases[] = {
      {"abc", {0xC2, 0x41, 0x24, 0x35, 'a', 'b', 'c'}},
      {"", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string data = c.bytes;
    ASSERT_TRUE(o.SetCrc32PrinterData(h, u"Tagged", REG_BINARY, data.data(), DWORD(data.size())));
    EXPECT_EQ(Stored(h, u"Tagged"), c.stored);
    const void* p = o.GetCrc32PrinterData(u"Tagged");
    // This must hold for the empty payload too: a non-null pointer with size 0 means "present but
    // empty", whereas null means missing or damaged.
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(o.GetCrc32PrinterDataSize(), DWORD(data.size()));
    EXPECT_EQ(std::memcmp(p, data.data(), data.size()), 0);
    EXPECT_EQ(o.GetPrinterDataType(), DWORD(REG_BINARY));
  }
  // By name, through a temporary handle.
  std::string abc = "abc";
  // These overloads take a printer name in place of a handle, yet the data read still ends up in
  // o, where the size is asked for.
  ASSERT_TRUE(o.SetCrc32PrinterData(u"P", u"ByName", REG_BINARY, abc.data(), 3));
  ASSERT_NE(o.GetCrc32PrinterData(u"P", u"ByName"), nullptr);
  EXPECT_EQ(o.GetCrc32PrinterDataSize(), 3u);
}

TEST_F(PrinterModelIdentityTest, DamagedOrUntaggedValuesReadAsNull) {
  const HANDLE h = AddPrinter(u"P");
  Printer o(h);
  std::string abcd = "abcdefgh";
  ASSERT_TRUE(o.SetCrc32PrinterData(h, u"Tagged", REG_BINARY, abcd.data(), DWORD(abcd.size())));
  const std::vector<BYTE> good = Stored(h, u"Tagged");
  // The stored value is 12 bytes, four of tag and eight of payload. One bit is flipped in each
  // byte in turn, so damage to the tag counts as much as damage to the data.
  for (size_t i = 0; i < good.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<BYTE> bad = good;
    bad[i] ^= 0x01;
    ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"Tagged", REG_BINARY, bad.data(), DWORD(bad.size())), 0u);
    EXPECT_EQ(o.GetCrc32PrinterData(h, u"Tagged"), nullptr);
    // A refused read must also forget the previous result. Size 0 and type 0xFFFFFFFF keep a
    // caller from pairing the null pointer with old values.
    EXPECT_EQ(o.GetPrinterDataSize(), 0u);
    EXPECT_EQ(o.GetPrinterDataType(), 0xFFFFFFFFu);
  }
  // Shorter than a tag, and missing.
  BYTE two[2] = {1, 2};
  // Two bytes cannot hold a four-byte tag, so the length has to be checked before the tag is taken
  // off; otherwise 2 - 4 would wrap to a huge payload size.
  ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"Short", REG_BINARY, two, 2), 0u);
  EXPECT_EQ(o.GetCrc32PrinterData(h, u"Short"), nullptr);
  EXPECT_EQ(o.GetCrc32PrinterData(h, u"Missing"), nullptr);
  // A printer that cannot be opened: one message, no check.
  EXPECT_EQ(o.GetCrc32PrinterData(u"Nobody", u"Tagged"), nullptr);
  EXPECT_FALSE(o.SetCrc32PrinterData(u"Nobody", u"Tagged", REG_BINARY, abcd.data(), 4));
  EXPECT_EQ(Lines(u"Printer:GetCrc32PrinterData(LPCTSTR, LPCTSTR) failed because"), 1u);
  EXPECT_EQ(Lines(u"Printer:SetCrc32PrinterData(LPCTSTR, LPCTSTR, DWORD, PVOID, DWORD) failed because"), 1u);
}

TEST_F(PrinterModelIdentityTest, TaggedWritesThatCannotHoldTheTagAreRefused) {
  const HANDLE h = AddPrinter(u"P");
  Printer o(h);
  BYTE b = 0;
  // Adding the four tag bytes overflows a DWORD for both sizes: 0xFFFFFFFC becomes 0 and
  // 0xFFFFFFFF becomes 3. The refusal must come before the data is read, since only the single
  // byte b stands behind the pointer.
  for (DWORD dwSize : {0xFFFFFFFCu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(dwSize);
    EXPECT_FALSE(o.SetCrc32PrinterData(h, u"Huge", REG_BINARY, &b, dwSize));
  }
  EXPECT_TRUE(Stored(h, u"Huge").empty());
  EXPECT_EQ(Lines(u"leave no room for the tag"), 2u);
}

TEST_F(PrinterModelIdentityTest, TaggedWriteThroughAConnectionIsReportedAndDone) {
  std::u16string name = u"\\\\srv\\Shared";
  ASSERT_TRUE(AddPrinterConnectionW(name.data()));
  Printer o(name.c_str(), true);
  ASSERT_TRUE(o.IsValidHandle());
  std::string abc = "abc";
  EXPECT_TRUE(o.SetCrc32PrinterData(o.GetPrinterHandle(false), u"Tagged", REG_BINARY, abc.data(), 3));
  // Writing driver data through a connection is reported as a mistake in the caller, but the write
  // is still carried out and returns true.
  EXPECT_EQ(Lines(u"!IsRemotePrinterConnection(hPrinter)"), 1u);
  EXPECT_EQ(Lines(u"CODING ERROR: A Point and Print client is writing to PrinterDriverData which is owned by the "
                  u"server!"),
            1u);
  EXPECT_TRUE(o.SetCrc32PrinterData(name.c_str(), u"Tagged", REG_BINARY, abc.data(), 3));
  // Counts add up over the test. The write through the handle recorded this line once, and the
  // write by name adds two more.
  EXPECT_EQ(Lines(u"!IsRemotePrinterConnection(hPrinter)"), 3u);
  EXPECT_NE(o.GetCrc32PrinterData(u"Tagged"), nullptr);
}

namespace {

// What python3 computes over each payload, in one run for all: zlib's CRC-32
// and the ELF hash.
std::vector<std::pair<unsigned long, unsigned long>> PythonCrcsAndElfs(const std::vector<std::string>& krvPayloads) {
  // Payloads are passed as hex because a command-line argument cannot contain a zero byte. The
  // script stands in single quotes for the shell, so it must not use a single quote itself. One
  // process handles the whole list.
  std::string command =
      "/usr/bin/python3 -c '\nimport sys,zlib\nfor a in sys.argv[1:]:\n b=bytes.fromhex(a)\n h=0\n for c in b:\n"
      "  h=((h<<4)+c)&0xFFFFFFFF\n  g=h&0xF0000000\n  if g: h^=g>>24\n  h&=~g&0xFFFFFFFF\n print(zlib.crc32(b), h)'";
  for (const std::string& krstrPayload : krvPayloads) {
    std::string hex;
    for (unsigned char c : krstrPayload) {
      static const char kHex[] = "0123456789abcdef";
      // High half first, then the low half, so "abc" becomes 616263.
      hex += kHex[c >> 4];
      hex += kHex[c & 15];
    }
    command += " '" + hex + "'";
  }
  // The pairs start at zero and stay zero if the pipe cannot be opened.
  std::vector<std::pair<unsigned long, unsigned long>> v(krvPayloads.size());
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe != nullptr) {
    // python3 prints one line per argument in the order given, so reading in the same order keeps
    // each pair at the index of its payload.
    for (auto& [crc, elf] : v) EXPECT_EQ(fscanf(pipe, "%lu %lu", &crc, &elf), 2);
    pclose(pipe);
  }
  return v;
}

}  // namespace

// python3 judges what the writer stores and the change hash of the stored settings.
TEST_F(PrinterModelIdentityTest, TagsAndChangeHashesAgreeWithPython) {
  if (access("/usr/bin/python3", X_OK) != 0) ORDAN_PEER_MISSING("python3");
  const HANDLE h = AddPrinter(u"P");
  Printer o(h);
  // The explicit length 3 matters: without it the leading zero byte would end the string and the
  // payload would be empty.
  const std::vector<std::string> payloads = {"abc", "123456789", std::string(1000, 'x'), std::string("\x00\xff\x10", 3),
                                             "a much longer value than eight bytes"};
  const auto kvJudged = PythonCrcsAndElfs(payloads);
  for (size_t i = 0; i < payloads.size(); ++i) {
    const std::string& payload = payloads[i];
    SCOPED_TRACE(payload.size());
    const auto [crc, elf] = kvJudged[i];
    std::string data = payload;
    ASSERT_TRUE(o.SetCrc32PrinterData(h, u"Tagged", REG_BINARY, data.data(), DWORD(data.size())));
    const std::vector<BYTE> stored = Stored(h, u"Tagged");
    ASSERT_EQ(stored.size(), payload.size() + 4);
    // Rebuilds the number from its lowest byte up. The top byte is widened to DWORD before the
    // shift, because a value of 0x80 or more shifted by 24 would not fit a signed int.
    EXPECT_EQ(DWORD(stored[0] | stored[1] << 8 | stored[2] << 16 | DWORD(stored[3]) << 24), DWORD(crc));
    // The settings are stored without a tag, since the change hash covers exactly the bytes of
    // this value.
    ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"OdqDeviceSettings", REG_BINARY, (BYTE*)data.data(),
                                DWORD(data.size())),
              0u);
    // The change hash is the CRC-32 XORed with the ELF hash, and a result of 0 is replaced by 1.
    // For "abc" that is 0x352441C2 ^ 0x6783 = 0x35242641.
    const DWORD dwExpected = DWORD(crc ^ elf) == 0 ? 1u : DWORD(crc ^ elf);
    EXPECT_EQ(o.GetHashOfPrinterDriverDataODQDeviceSettings(), dwExpected);
  }
}
