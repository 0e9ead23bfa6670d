// Several processes share the hives: values written by one are read by another.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "Registry.h"
#include "RegistryTestSupport.h"
#include "ScratchFolder.h"

using namespace regtest;
using namespace std::string_literals;

namespace {

class RegistryProcesses : public TempRootTest {
 protected:
  std::string Regtool() const { return ProgramFolder() + "/regtool"; }
  int RunRegtool(const std::vector<std::string>& args, const char* administrator = "1",
                 std::string* output = nullptr) {
    return RunProgram(Regtool(), args, {std::string("ORDAN_ADMINISTRATOR=") + administrator}, output);
  }
  // A regtool import of the file, as an administrator, started apart: the
  // child's pid, for a test that kills it on its way.
  // Only exec-safe work in the child: its arguments are made before.
  pid_t StartImport(const std::string& krFile) const {
    std::string tool = Regtool();
    char* argv[] = {tool.data(), const_cast<char*>("import"), const_cast<char*>(krFile.c_str()), nullptr};
    std::string administrator = "ORDAN_ADMINISTRATOR=1";
    const pid_t child = fork();
    if (child == 0) {
      putenv(administrator.data());
      execv(tool.c_str(), argv);
      _exit(127);
    }
    return child;
  }
  // The status of an open of the key for reading (the machine's, by default).
  static LONG Opens(HKEY from, const char16_t* path) {
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExW(from, path, 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return status;
  }
  static LONG Opens(const char16_t* path) { return Opens(HKEY_LOCAL_MACHINE, path); }
  // Whether the body, run in a forked child (its own connection), answered true.
  static bool InChild(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) _exit(body() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

TEST_F(RegistryProcesses, ValueWrittenByAnotherProcessIsRead) {
  // This process has the hive open before the other one writes.
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Shared");
  SetValue(key, u"Mine", REG_DWORD, DwordBytes(1));

  std::string file = Root() + "/in.reg";
  WriteFile(file,
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Shared]\r\n"
            "\"Theirs\"=dword:0000002a\r\n"
            "\"Mine\"=dword:00000002\r\n");
  ASSERT_EQ(0, RunRegtool({"import", file}));

  std::vector<BYTE> bytes;
  DWORD type = 0;
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"Theirs", &type, &bytes));
  EXPECT_EQ(DwordBytes(42), bytes);
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"Mine", &type, &bytes));
  EXPECT_EQ(DwordBytes(2), bytes);

  // A forked child writes through the same handle; its connection is its own.
  pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    std::vector<BYTE> data = DwordBytes(7);
    LONG status = RegSetValueExW(key, u"FromChild", 0, REG_DWORD, data.data(), 4);
    _exit(status == ERROR_SUCCESS ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"FromChild", &type, &bytes));
  EXPECT_EQ(DwordBytes(7), bytes);
  RegCloseKey(key);
}

TEST_F(RegistryProcesses, ProcessesWritingAtOnceLoseNothing) {
  constexpr int kProcesses = 4;
  constexpr int kValues = 40;
  std::vector<std::string> files;
  for (int p = 0; p < kProcesses; ++p) {
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Busy]\n";
    for (int v = 0; v < kValues; ++v)
      text += "\"P" + std::to_string(p) + "V" + std::to_string(v) + "\"=dword:" + std::to_string(10000 + v) + "\n";
    // One key per process too, so that key creation races as well.
    text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Busy\\P" + std::to_string(p) + "]\n@=\"x\"\n";
    files.push_back(Root() + "/busy" + std::to_string(p) + ".reg");
    WriteFile(files.back(), text);
  }
  std::vector<pid_t> children;
  for (const std::string& file : files) {
    const pid_t child = StartImport(file);
    ASSERT_NE(-1, child);
    children.push_back(child);
  }
  // Meanwhile this process writes to the same key.
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Busy");
  for (int v = 0; v < kValues; ++v) {
    std::u16string name = u"Parent" + std::u16string(1, char16_t(u'A' + v % 26)) + std::u16string(1, char16_t(u'a' + v / 26));
    SetValue(key, name.c_str(), REG_DWORD, DwordBytes(uint32_t(v)));
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
  }
  EXPECT_EQ(size_t(kProcesses * kValues + kValues), ValueNames(key).size());
  EXPECT_EQ(size_t(kProcesses), SubKeyNames(key).size());
  RegCloseKey(key);
}

// Answers this process has read, found or not, give way to what another
// process wrote since, at once and every time they are read again.
TEST_F(RegistryProcesses, ReadsKeptInMemorySeeEveryChangeOfAnotherProcess) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept");
  SetValue(key, u"Changed", REG_DWORD, DwordBytes(1));
  SetValue(key, u"Deleted", REG_DWORD, DwordBytes(1));
  RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept\\Gone"));
  struct Case {
    const char* what;
    const char* reg;  // what the other process imports
    const char16_t* value;
    LONG before, after;
    uint32_t afterData;
  } cases[] = {
      {"changed value", "\"Changed\"=dword:00000002", u"Changed", ERROR_SUCCESS, ERROR_SUCCESS, 2},
      {"deleted value", "\"Deleted\"=-", u"Deleted", ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, 0},
      {"new value", "\"Added\"=dword:00000003", u"Added", ERROR_FILE_NOT_FOUND, ERROR_SUCCESS, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> bytes;
    DWORD type = 0;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.before, ReadValue(key, c.value, &type, &bytes));
    std::string file = Root() + "/kept.reg";
    WriteFile(file, std::string("Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Kept]\n") +
                        c.reg + "\n");
    ASSERT_EQ(0, RunRegtool({"import", file}));
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(c.after, ReadValue(key, c.value, &type, &bytes));
      if (c.after == ERROR_SUCCESS) {
        EXPECT_EQ(DwordBytes(c.afterData), bytes);
      }
    }
  }
  // Keys: one that was missing appears, one that was there goes, and a handle
  // on a key that went answers so.
  HKEY gone = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept\\Gone", 0, KEY_READ, &gone));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadValue(gone, u"None", &type, &bytes));
  HKEY opened = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept\\New", 0, KEY_READ, &opened));
  pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    HKEY made = nullptr;
    LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &made, nullptr);
    if (status == ERROR_SUCCESS) status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept\\Gone");
    _exit(status == ERROR_SUCCESS ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(0, WEXITSTATUS(status));
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept\\New", 0, KEY_READ, &opened));
  RegCloseKey(opened);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept\\Gone", 0, KEY_READ, &opened));
  EXPECT_EQ(ERROR_KEY_DELETED, ReadValue(gone, u"None", &type, &bytes));
  RegCloseKey(gone);
  RegCloseKey(key);
}

// What this process keeps of the keys it read whole outlives another
// process's commit for the keys it did not touch: each read after it answers
// as the file does, for the keys it changed, made or deleted and for those
// it left.
TEST_F(RegistryProcesses, AnswersKeptOverAnotherProcessCommitFollowWhatItChanged) {
  HKEY top = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Others");
  HKEY left = CreateKey(top, u"Left");
  HKEY changed = CreateKey(top, u"Changed");
  SetValue(left, u"V", REG_DWORD, DwordBytes(1));
  SetValue(changed, u"V", REG_DWORD, DwordBytes(2));
  SetValue(changed, u"W", REG_DWORD, DwordBytes(3));
  RegCloseKey(CreateKey(top, u"Gone"));
  const auto Read = [](HKEY key, const char16_t* name) {
    std::vector<BYTE> bytes;
    DWORD type = 0;
    const LONG status = ReadValue(key, name, &type, &bytes);
    return std::make_pair(status, status == ERROR_SUCCESS ? bytes : std::vector<BYTE>());
  };
  const auto Dword = [](uint32_t value) { return std::make_pair(LONG(ERROR_SUCCESS), DwordBytes(value)); };
  const auto kMissing = std::make_pair(LONG(ERROR_FILE_NOT_FOUND), std::vector<BYTE>());
  // Every answer kept first, the key rows read whole.
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(Dword(1), Read(left, u"V"));
    EXPECT_EQ(Dword(2), Read(changed, u"V"));
    EXPECT_EQ(kMissing, Read(changed, u"X"));
    EXPECT_EQ(ERROR_SUCCESS, Opens(top, u"Gone"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(top, u"Made"));
  }
  // What the other process does, and the answers here after it.
  struct Case {
    const char* what;
    std::function<bool()> other;
    std::function<void()> check;
  } cases[] = {
      {"a value changed and one added",
       [&] {
         std::vector<BYTE> two = DwordBytes(20), four = DwordBytes(4);
         const plat::RegistryValueToSet values[] = {{u"V", REG_DWORD, two.data(), 4},
                                                    {u"X", REG_DWORD, four.data(), 4}};
         return plat::RegistrySetValues(changed, values, 2) == ERROR_SUCCESS;
       },
       [&] {
         EXPECT_EQ(Dword(20), Read(changed, u"V"));
         EXPECT_EQ(Dword(3), Read(changed, u"W"));
         EXPECT_EQ(Dword(4), Read(changed, u"X"));
         EXPECT_EQ(Dword(1), Read(left, u"V"));
       }},
      {"a value deleted", [&] { return RegDeleteValueW(changed, u"W") == ERROR_SUCCESS; },
       [&] {
         EXPECT_EQ(kMissing, Read(changed, u"W"));
         EXPECT_EQ(Dword(20), Read(changed, u"V"));
         EXPECT_EQ(Dword(1), Read(left, u"V"));
       }},
      {"a key made and one deleted",
       [&] {
         HKEY made = nullptr;
         return RegCreateKeyExW(top, u"Made", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr) ==
                    ERROR_SUCCESS &&
                RegDeleteTreeW(top, u"Gone") == ERROR_SUCCESS;
       },
       [&] {
         EXPECT_EQ(ERROR_SUCCESS, Opens(top, u"Made"));
         EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(top, u"Gone"));
         EXPECT_EQ(Dword(1), Read(left, u"V"));
       }},
      {"a key deleted and made again",
       [&] {
         HKEY again = nullptr;
         std::vector<BYTE> five = DwordBytes(5);
         return RegDeleteTreeW(top, u"Left") == ERROR_SUCCESS &&
                RegCreateKeyExW(top, u"Left", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again, nullptr) ==
                    ERROR_SUCCESS &&
                RegSetValueExW(again, u"W", 0, REG_DWORD, five.data(), 4) == ERROR_SUCCESS;
       },
       [&] {
         EXPECT_EQ(ERROR_KEY_DELETED, Read(left, u"V").first);
         HKEY again = nullptr;
         ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(top, u"Left", 0, KEY_READ, &again));
         EXPECT_EQ(kMissing, Read(again, u"V"));
         EXPECT_EQ(Dword(5), Read(again, u"W"));
         RegCloseKey(again);
         EXPECT_EQ(Dword(20), Read(changed, u"V"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(InChild(c.other));
    for (int pass = 0; pass < 2; ++pass) c.check();
  }
  for (HKEY key : {changed, left, top}) RegCloseKey(key);
}

// A look-up of a missing name keeps every value of a small key in memory, so
// that later misses cost no file read: a value added, changed or deleted
// afterwards, through another handle or by another process, is still seen,
// and a key too large to keep whole answers the same.
TEST_F(RegistryProcesses, KeyKeptWholeSeesValuesChangedThroughOtherHandlesAndProcesses) {
  struct Case {
    const char* what;
    int values;     // of the key before the first look-up
    bool byChild;   // else through a second handle of this process
  } cases[] = {
      {"small key, other handle", 3, false},
      {"small key, other process", 3, true},
      {"key too large to keep whole, other handle", 300, false},
      {"key too large to keep whole, other process", 300, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string path = u"SOFTWARE\\Ordan\\Whole" + std::u16string(1, char16_t(u'A' + n++));
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, path.c_str());
    for (int i = 0; i < c.values; ++i) {
      const std::u16string name = u"V" + std::u16string(1, char16_t(u'a' + i % 26)) + char16_t(u'0' + i / 26 % 10) +
                                  char16_t(u'0' + i / 260);
      SetValue(key, name.c_str(), REG_DWORD, DwordBytes(uint32_t(i)));
    }
    std::vector<BYTE> bytes;
    DWORD type = 0;
    // Misses of names never written, then a hit, all from memory once read.
    for (const char16_t* name : {u"Counter=1", u"Counter=2", u"va00"})
      EXPECT_EQ(name[0] == u'v' ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND, ReadValue(key, name, &type, &bytes));
    EXPECT_EQ(DwordBytes(0), bytes);
    const auto change = [&](int step) {
      if (!c.byChild) {
        HKEY other = CreateKey(HKEY_LOCAL_MACHINE, path.c_str());
        if (step == 0) SetValue(other, u"Counter=2", REG_DWORD, DwordBytes(7));
        if (step == 1) SetValue(other, u"Va00", REG_DWORD, DwordBytes(8));
        if (step == 2) {
          EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(other, u"COUNTER=2"));
        }
        RegCloseKey(other);
        return;
      }
      pid_t child = fork();
      ASSERT_NE(-1, child);
      if (child == 0) {
        HKEY made = nullptr;
        LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &made);
        const DWORD value = step == 0 ? 7 : 8;
        if (status == ERROR_SUCCESS && step < 2)
          status = RegSetValueExW(made, step == 0 ? u"Counter=2" : u"Va00", 0, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&value), sizeof(value));
        if (status == ERROR_SUCCESS && step == 2) status = RegDeleteValueW(made, u"COUNTER=2");
        _exit(status == ERROR_SUCCESS ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(child, waitpid(child, &status, 0));
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(0, WEXITSTATUS(status));
    };
    change(0);
    ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"counter=2", &type, &bytes));
    EXPECT_EQ(DwordBytes(7), bytes);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadValue(key, u"Counter=1", &type, &bytes));
    change(1);
    ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"VA00", &type, &bytes));
    EXPECT_EQ(DwordBytes(8), bytes);
    change(2);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadValue(key, u"Counter=2", &type, &bytes));
    if (c.values > 1) {
      ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"Vb00", &type, &bytes));
      EXPECT_EQ(DwordBytes(1), bytes);
    }
    RegCloseKey(key);
  }
}

TEST_F(RegistryProcesses, EnumerationSeesWhatAnotherProcessChanged) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Steps");
  for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"}) SetValue(key, name, REG_DWORD, DwordBytes(1));
  auto valueAt = [&](DWORD index) {
    char16_t name[8];
    DWORD cch = 8;
    return RegEnumValueW(key, index, name, &cch, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS
               ? std::u16string(name, cch)
               : std::u16string();
  };
  EXPECT_EQ(u"A", valueAt(0));
  EXPECT_EQ(u"B", valueAt(1));
  std::string file = Root() + "/steps.reg";
  WriteFile(file, "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Steps]\n\"A\"=-\n");
  ASSERT_EQ(0, RunRegtool({"import", file}));
  EXPECT_EQ(u"D", valueAt(2));
  RegCloseKey(key);
}

TEST_F(RegistryProcesses, RegtoolRefusesAValueNameHoldingNul) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Nul");
  SetValue(key, u"Safe", REG_DWORD, DwordBytes(7));
  for (const std::string& name : {"Safe\0Evil"s, "\0"s}) {
    std::string in = Root() + "/nul.reg";
    WriteFile(in, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Nul]\r\n\"" +
                      name + "\"=dword:1\r\n");
    EXPECT_NE(0, RunRegtool({"import", in}));
  }
  std::vector<BYTE> bytes;
  DWORD type = 0;
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"Safe", &type, &bytes));
  EXPECT_EQ(DwordBytes(7), bytes);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadValue(key, nullptr, &type, &bytes));
  EXPECT_EQ((std::vector<std::u16string>{u"Safe"}), ValueNames(key));
  RegCloseKey(key);
}

// An import reads a registry file saved whole, of a bounded size: a device
// that never ends, a pipe whose open waits for a writer for good, a folder
// and a file over the bound each end the run with nothing imported.
TEST_F(RegistryProcesses, RegtoolImportsOnlyABoundedFile) {
  const std::string pipe = Root() + "/import.pipe";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  const std::string folder = Root() + "/import.folder";
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
  const std::string large = Root() + "/large.reg";
  WriteFile(large, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Large]\r\n");
  ASSERT_EQ(0, truncate(large.c_str(), (64 << 20) + 1));
  for (const std::string& path : {"/dev/zero"s, pipe, folder, large}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(2, RunRegtool({"import", path}));
  }
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Large", 0, KEY_READ, &key));
  // The same file within the bound is imported.
  ASSERT_EQ(0, truncate(large.c_str(), 0));
  WriteFile(large, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Large]\r\n");
  EXPECT_EQ(0, RunRegtool({"import", large}));
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Large", 0, KEY_READ, &key));
  RegCloseKey(key);
}

TEST_F(RegistryProcesses, RegtoolExportsWhatItImports) {
  const std::string original =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\MarrowDebugConfig]\r\n"
      "\"LogFileName\"=\"C:\\\\temp\\\\debug \\\"1\\\".log\"\r\n"
      "\"PerfMaxLevelInOutput\"=dword:000000ff\r\n"
      "\"MessagesEnabled\"=hex:01\r\n"
      "\"PerfSessionStartTime64\"=hex(b):00,00,00,00,00,00,00,00\r\n"
      "\"Expand\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n"
      "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
      "\"Nothing\"=hex(0):\r\n"
      "\"Odd\"=hex(1):41,00\r\n"
      "\"ShortDword\"=hex(4):01,02\r\n"
      "@=\"Grüße 𝄞\"\r\n"
      "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
      "  16,17,18,19,1a,1b,1c,1d,1e,1f,20\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\MarrowDebugConfig\\Empty]\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\MarrowDebugConfig\\Sub]\r\n"
      "\"Ünïcode\"=\"value\"\r\n"
      "\r\n";
  std::string in = Root() + "/original.reg";
  WriteFile(in, original);
  ASSERT_EQ(0, RunRegtool({"import", in}));

  std::string exported;
  ASSERT_EQ(0, RunRegtool({"export", "HKLM\\SOFTWARE\\Ordan\\MarrowDebugConfig"}, "0", &exported));
  EXPECT_EQ(original, exported);

  // The values themselves, as this process reads them.
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig", 0, KEY_READ, &key));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"LogFileName", &type, &bytes));
  EXPECT_EQ(DWORD(REG_SZ), type);
  EXPECT_EQ(SzBytes(u"C:\\temp\\debug \"1\".log"), bytes);
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"ShortDword", &type, &bytes));
  EXPECT_EQ(DWORD(REG_DWORD), type);
  EXPECT_EQ((std::vector<BYTE>{1, 2}), bytes);
  RegCloseKey(key);

  // Deletions: a value and a key tree; then the export again matches.
  std::string edits = Root() + "/edits.reg";
  WriteFile(edits,
            "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
            "; drop what is no longer wanted\n"
            "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\MarrowDebugConfig\\Sub]\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\MarrowDebugConfig]\n"
            "\"Multi\"=-\n"
            "\"Absent\"=-\n");
  ASSERT_EQ(0, RunRegtool({"import", edits}));
  std::string file = Root() + "/after.reg";
  ASSERT_EQ(0, RunRegtool({"export", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\MarrowDebugConfig", file}));
  std::string expected = original;
  expected.erase(expected.find("\"Multi\""), expected.find("\"Nothing\"") - expected.find("\"Multi\""));
  expected.erase(expected.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\MarrowDebugConfig\\Sub]"));
  EXPECT_EQ(expected, ReadFile(file));

  // Importing the export into an emptied hive gives the same text again.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan"));
  ASSERT_EQ(0, RunRegtool({"import", file}));
  std::string again;
  ASSERT_EQ(0, RunRegtool({"export", "HKLM\\SOFTWARE\\Ordan\\MarrowDebugConfig"}, "1", &again));
  EXPECT_EQ(expected, again);
}

TEST_F(RegistryProcesses, RegtoolNeedsAnAdministratorForTheMachineHive) {
  std::string file = Root() + "/denied.reg";
  WriteFile(file,
            "Windows Registry Editor Version 5.00\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\MarrowDebugConfig]\n"
            "\"MessagesEnabled\"=hex:01\n");
  EXPECT_EQ(3, RunRegtool({"import", file}, "0"));
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND,
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig", 0, KEY_READ, &key));

  // A file with a fault writes nothing at all.
  WriteFile(file,
            "Windows Registry Editor Version 5.00\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\MarrowDebugConfig]\n"
            "\"MessagesEnabled\"=hex:01\n"
            "\"Broken\"=dword:123456789\n");
  EXPECT_EQ(2, RunRegtool({"import", file}));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND,
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\MarrowDebugConfig", 0, KEY_READ, &key));
  EXPECT_EQ(2, RunRegtool({}));  // a usage error
  EXPECT_EQ(3, RunRegtool({"export", "HKLM\\No\\Such\\Key"}));
}

// What regtool says when it cannot do its work: the cause in words, never a
// bare status number, and never an abort (a folder given for the file once
// threw from the stream).
TEST_F(RegistryProcesses, RegtoolSaysWhyInWords) {
  const std::string folder = Root() + "/a-folder.reg";
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
  const std::string tooLarge = Root() + "/large.reg";
  WriteFile(tooLarge, "x");
  ASSERT_EQ(0, truncate(tooLarge.c_str(), off_t(65) << 20));
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string said;
  } const cases[] = {
      {{"import", folder}, 2, folder + ": a folder, not a registry file"},
      {{"import", Root() + "/none.reg"}, 2, Root() + "/none.reg: no such file"},
      {{"import", tooLarge}, 2, "larger than a registry file"},
      {{"export", "HKLM\\No\\Such\\Key"}, 3,
       "cannot open HKLM\\No\\Such\\Key: The system cannot find the file specified (error 2)"},
      {{"export", "HKLM\\SOFTWARE", Root() + "/no-folder/out.reg"}, 2, "no-folder/out.reg"},
      // An argument error, with the usage as the others.
      {{"export", "HKLM\\SOFTWARE\\Ordan\\\xff"}, 2, "the key name is not UTF-8\n\nregtool: "},
      {{"import", ""}, 2, "regtool: the file's name is empty\n\n"},
      {{"export", "HKLM\\SOFTWARE", ""}, 2, "regtool: the file's name is empty\n\n"},
      // A name is said as given, with the file it reaches where that is another.
      {{"import", Root() + "/dangling.reg"}, 2,
       Root() + "/dangling.reg: names " + Root() + "/nowhere/x.reg: no such file\n"},
      {{"export", "HKLM\\SOFTWARE", Root() + "/dangling.reg"}, 2,
       Root() + "/dangling.reg: names " + Root() + "/nowhere/x.reg: its folder " + Root() + "/nowhere does not exist\n"},
      {{"export", "HKLM\\SOFTWARE", folder}, 2, folder + ": is a folder, not a file\n"},
      {{"export", "HKLM\\SOFTWARE", tooLarge + "/out.reg"}, 2,
       tooLarge + "/out.reg: its folder " + tooLarge + " is a file, not a folder\n"},
      {{"export", "HKLM\\SOFTWARE", Root() + "/loop.reg"}, 2, Root() + "/loop.reg: cannot be named ("},
      {{"export", "HKLM\\SOFTWARE", Root() + "/" + std::string(256, 'n')}, 2, "n: cannot be named (File name too long)\n"},
      // The registry's own hives and their folder: an export there would lose the registry.
      {{"export", "HKLM\\SOFTWARE", Root() + "/registry/machine.db"}, 2,
       Root() + "/registry/machine.db: is the registry's own store, which the export would overwrite\n"},
      {{"export", "HKLM\\SOFTWARE", Root() + "/REGISTRY/Machine.DB"}, 2,
       Root() + "/REGISTRY/Machine.DB: names " + Root() +
           "/registry/machine.db: is the registry's own store, which the export would overwrite\n"},
      {{"export", "HKLM\\SOFTWARE", Root() + "/hive-link.db"}, 2, "is the registry's own store"},
      {{"export", "HKLM\\SOFTWARE", Root() + "/hive-hard.db"}, 2, "is the registry's own store"},
      {{"export", "HKLM\\SOFTWARE", Root() + "/registry/machine.db-wal"}, 2, "is the registry's own store"},
  };
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Words");
  RegCloseKey(key);
  const std::string hive = Root() + "/registry/machine.db";
  ASSERT_EQ(0, symlink("nowhere/x.reg", (Root() + "/dangling.reg").c_str()));
  ASSERT_EQ(0, symlink("loop.reg", (Root() + "/loop.reg").c_str()));
  ASSERT_EQ(0, symlink(hive.c_str(), (Root() + "/hive-link.db").c_str()));
  ASSERT_EQ(0, link(hive.c_str(), (Root() + "/hive-hard.db").c_str()));
  // regtool speaks English, the system's words in its messages too for a German user.
  for (const char* locale : {"LC_ALL=C", "LC_ALL=de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    for (const Case& c : cases) {
      std::string line = "exec '" + Regtool() + "'";
      for (const std::string& a : c.args) line += " '" + a + "'";
      std::string said;
      EXPECT_EQ(c.exit, RunProgram("/bin/sh", {"-c", line + " 2>&1"}, {"ORDAN_ADMINISTRATOR=1", locale}, &said))
          << line;
      EXPECT_NE(said.find(c.said), std::string::npos) << line << "\n" << said;
      EXPECT_EQ(said.find("terminate"), std::string::npos) << said;
      EXPECT_EQ(said.find(" (2)"), std::string::npos) << said;
    }
  }
  // Still the registry's database, no export written over it.
  EXPECT_EQ(0u, ReadFile(hive).rfind("SQLite format 3", 0));
  EXPECT_FALSE(std::filesystem::exists(Root() + "/nowhere"));
  EXPECT_TRUE(std::filesystem::is_symlink(Root() + "/hive-link.db"));
}

// A file's name reaches the file the platform's calls reach by it: its links
// followed as the shell follows them, and a name in another case the file
// that has it where no file has the exact one. An export writes there, never
// a second file beside it, and a name of any script or length its folder
// takes is written.
TEST_F(RegistryProcesses, RegtoolReachesTheFileItsNameReaches) {
  const std::string text =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Named]\r\n\"Kept\"=dword:00000007\r\n\r\n";
  std::filesystem::create_directories(Root() + "/real/deep");
  WriteFile(Root() + "/real/in.reg", text);
  // Where "link/../in.reg" leads by its text alone.
  WriteFile(Root() + "/in.reg", "not a registry file");
  ASSERT_EQ(0, symlink("real/deep", (Root() + "/link").c_str()));
  ASSERT_EQ(0, symlink("real/in.reg", (Root() + "/to-in.reg").c_str()));
  for (const char* name : {"link/../in.reg", "real/IN.REG", "REAL/In.reg", "TO-IN.reg", "link/../IN.reg"}) {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Named");
    EXPECT_EQ(0, RunRegtool({"import", Root() + "/" + name})) << name;
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Named", 0, KEY_READ, &key)) << name;
    if (key != nullptr) RegCloseKey(key);
  }
  ASSERT_EQ(0, RunRegtool({"import", Root() + "/real/in.reg"}));
  const std::string old = "an export of an earlier day";
  WriteFile(Root() + "/real/out.reg", old);
  WriteFile(Root() + "/out.reg", old);
  ASSERT_EQ(0, symlink("real/out.reg", (Root() + "/to-out.reg").c_str()));
  struct Case {
    std::string name;     // as given, below the root
    std::string written;  // the file it reaches
  } const cases[] = {
      {"real/OUT.REG", "real/out.reg"},
      {"link/../OUT.reg", "real/out.reg"},
      {"to-out.reg", "real/out.reg"},
      {"TO-OUT.REG", "real/out.reg"},
      {"link/../new.reg", "real/new.reg"},
      {"real/Gr\xC3\xB6\xC3\x9F" "e.reg", "real/Gr\xC3\xB6\xC3\x9F" "e.reg"},
      {"real/\xE9\x9B\xBB\xE8\xA9\xB1 \xF0\x9F\x93\x9E.reg", "real/\xE9\x9B\xBB\xE8\xA9\xB1 \xF0\x9F\x93\x9E.reg"},
      {"real/trailing. ", "real/trailing. "},
      {"real/CON", "real/CON"},
      {"real/nul", "real/nul"},
      {"real/not-utf8-\xE9.reg", "real/not-utf8-\xE9.reg"},
      {"real/" + std::string(255, 'l'), "real/" + std::string(255, 'l')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 40));
    std::filesystem::remove(Root() + "/" + c.written);
    if (c.written == "real/out.reg") WriteFile(Root() + "/real/out.reg", old);
    EXPECT_EQ(0, RunRegtool({"export", "HKLM\\SOFTWARE\\Ordan\\Named", Root() + "/" + c.name}));
    EXPECT_EQ(text, ReadFile(Root() + "/" + c.written));
  }
  // No second file in another case, the links kept, the decoy untouched.
  EXPECT_FALSE(std::filesystem::exists(Root() + "/real/OUT.REG"));
  EXPECT_FALSE(std::filesystem::exists(Root() + "/real/OUT.reg"));
  EXPECT_TRUE(std::filesystem::is_symlink(Root() + "/to-out.reg"));
  EXPECT_EQ(old, ReadFile(Root() + "/out.reg"));
  EXPECT_EQ("not a registry file", ReadFile(Root() + "/in.reg"));
}

// A process that opens a hive set up already and only reads it commits
// nothing: no write lock to wait for, no log to start on the disk.
TEST_F(RegistryProcesses, OpeningAHiveSetUpAlreadyWritesNothing) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Opened");
  SetValue(key, u"Kept", REG_DWORD, DwordBytes(3));
  std::string before;
  ASSERT_TRUE(plat::RegistryStateStamp(before));
  EXPECT_TRUE(InChild([key] {
    std::vector<BYTE> data(4);
    DWORD type = 0, cb = 4;
    return RegQueryValueExW(key, u"Kept", nullptr, &type, data.data(), &cb) == ERROR_SUCCESS &&
           data == DwordBytes(3);
  }));
  std::string after;
  ASSERT_TRUE(plat::RegistryStateStamp(after));
  EXPECT_EQ(before, after);
  RegCloseKey(key);
}

TEST_F(RegistryProcesses, StateStampHoldsOverReadsAndMovesWithAnyProcessCommit) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Stamped");
  SetValue(key, u"First", REG_DWORD, DwordBytes(1));
  std::string before;
  ASSERT_TRUE(plat::RegistryStateStamp(before));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  EXPECT_EQ(ERROR_SUCCESS, ReadValue(key, u"First", &type, &bytes));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadValue(key, u"Missing", &type, &bytes));
  std::string again;
  ASSERT_TRUE(plat::RegistryStateStamp(again));
  EXPECT_EQ(before, again);
  // A write of another process on its own connection.
  EXPECT_TRUE(InChild([key] {
    std::vector<BYTE> data = DwordBytes(7);
    return RegSetValueExW(key, u"Missing", 0, REG_DWORD, data.data(), 4) == ERROR_SUCCESS;
  }));
  std::string after;
  ASSERT_TRUE(plat::RegistryStateStamp(after));
  EXPECT_NE(before, after);
  // And one of this process.
  SetValue(key, u"Second", REG_DWORD, DwordBytes(2));
  std::string last;
  ASSERT_TRUE(plat::RegistryStateStamp(last));
  EXPECT_NE(after, last);
  RegCloseKey(key);
}

// What this process keeps of a hive outlives its own writes of values: each
// read after them answers what was written, and another process's write, or
// a key made or deleted, is seen at once.
TEST_F(RegistryProcesses, AnswersKeptOverOwnWritesFollowEveryWrite) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept");
  SetValue(key, u"A", REG_DWORD, DwordBytes(1));
  SetValue(key, u"B", REG_DWORD, DwordBytes(2));
  auto Read = [key](const char16_t* name) {
    std::vector<BYTE> bytes;
    DWORD type = 0;
    return ReadValue(key, name, &type, &bytes) == ERROR_SUCCESS ? bytes : std::vector<BYTE>{0xEE};
  };
  const std::vector<BYTE> kMissing{0xEE};
  // Every answer kept first, the missing ones too.
  EXPECT_EQ(DwordBytes(1), Read(u"A"));
  EXPECT_EQ(DwordBytes(2), Read(u"B"));
  EXPECT_EQ(kMissing, Read(u"C"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(u"SOFTWARE\\Ordan\\Kept\\Sub"));

  SetValue(key, u"a", REG_DWORD, DwordBytes(10));
  EXPECT_EQ(DwordBytes(10), Read(u"A"));
  EXPECT_EQ(DwordBytes(2), Read(u"B"));
  SetValue(key, u"C", REG_DWORD, DwordBytes(3));
  EXPECT_EQ(DwordBytes(3), Read(u"C"));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, u"B"));
  EXPECT_EQ(kMissing, Read(u"B"));
  EXPECT_EQ(DwordBytes(10), Read(u"A"));

  // Right after this process's write, another one's.
  SetValue(key, u"A", REG_DWORD, DwordBytes(11));
  EXPECT_TRUE(InChild([key] {
    std::vector<BYTE> data = DwordBytes(42);
    return RegSetValueExW(key, u"C", 0, REG_DWORD, data.data(), 4) == ERROR_SUCCESS;
  }));
  EXPECT_EQ(DwordBytes(42), Read(u"C"));
  EXPECT_EQ(DwordBytes(11), Read(u"A"));

  // Keys made and deleted.
  RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Kept\\Sub"));
  EXPECT_EQ(ERROR_SUCCESS, Opens(u"SOFTWARE\\Ordan\\Kept\\Sub"));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(key, u"Sub"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(u"SOFTWARE\\Ordan\\Kept\\Sub"));
  EXPECT_EQ(DwordBytes(11), Read(u"A"));
  RegCloseKey(key);
}

// A key read whole keeps answering from what this process keeps after its
// own writes: each value as the last write of the commit left it (type,
// bytes, none at all, or gone), as another process reads it from the file.
TEST_F(RegistryProcesses, ValuesWrittenOverAKeyReadWholeAnswerAsTheFileHoldsThem) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Written");
  SetValue(key, u"A", REG_DWORD, DwordBytes(1));
  SetValue(key, u"B", REG_SZ, SzBytes(u"b"));
  struct Answer {
    LONG status;
    DWORD type;
    std::vector<BYTE> data;
    bool operator==(const Answer&) const = default;
  };
  const auto Read = [key](const char16_t* name) {
    Answer answer{0, 0, {}};
    answer.status = ReadValue(key, name, &answer.type, &answer.data);
    if (answer.status != ERROR_SUCCESS) answer = {answer.status, 0, {}};
    return answer;
  };
  const std::vector<BYTE> kBytes{1, 2, 3};
  const std::vector<BYTE> kTwo = DwordBytes(2), kThree = DwordBytes(3), kWide = SzBytes(u"wide");
  const Answer kMissing{ERROR_FILE_NOT_FOUND, 0, {}};
  struct Case {
    const char* what;
    std::vector<plat::RegistryValueToSet> writes;  // empty: B deleted
    std::vector<std::pair<const char16_t*, Answer>> expected;
  } cases[] = {
      {"another type and size", {{u"A", REG_BINARY, kBytes.data(), 3}}, {{u"A", {0, REG_BINARY, kBytes}}}},
      {"no bytes", {{u"a", REG_BINARY, nullptr, 0}}, {{u"A", {0, REG_BINARY, {}}}}},
      {"a new name written twice in one commit",
       {{u"C", REG_DWORD, kTwo.data(), 4}, {u"c", REG_QWORD, kThree.data(), 4}},
       {{u"C", {0, REG_QWORD, kThree}}, {u"A", {0, REG_BINARY, {}}}}},
      {"a value deleted", {}, {{u"B", kMissing}, {u"C", {0, REG_QWORD, kThree}}}},
      {"a deleted value written again",
       {{u"B", REG_EXPAND_SZ, kWide.data(), DWORD(kWide.size())}},
       {{u"B", {0, REG_EXPAND_SZ, kWide}}, {u"D", kMissing}}},
  };
  // Every answer kept first: the key is read whole.
  ASSERT_EQ((Answer{0, REG_DWORD, DwordBytes(1)}), Read(u"A"));
  ASSERT_EQ(kMissing, Read(u"C"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.writes.empty())
      ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, u"B"));
    else
      ASSERT_EQ(ERROR_SUCCESS, plat::RegistrySetValues(key, c.writes.data(), c.writes.size()));
    for (const auto& expected : c.expected) {
      const auto& [name, answer] = expected;
      SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
      EXPECT_EQ(answer, Read(name));
      EXPECT_TRUE(InChild([&] { return Read(expected.first) == expected.second; }));
    }
  }
  RegCloseKey(key);
}

// What this process keeps of a hive outlives its own deletes of keys and
// clearing of keys: a key deleted, and every key below it, is gone at once
// by every path, handle and name that led to it, its values with it; a key
// cleared keeps no value and no sub-key; a key made again in its place has
// none of the old one's values; and the answers of other keys stay.
TEST_F(RegistryProcesses, AnswersKeptOverOwnDeletesFollowEveryDelete) {
  // The data read, or the failure.
  const auto Read = [](HKEY key, const char16_t* name) {
    std::vector<BYTE> bytes;
    DWORD type = 0;
    const LONG status = ReadValue(key, name, &type, &bytes);
    return std::make_pair(status, status == ERROR_SUCCESS ? bytes : std::vector<BYTE>());
  };
  const auto Read1 = [](uint32_t value) { return std::make_pair(LONG(ERROR_SUCCESS), DwordBytes(value)); };
  const auto kMissing = std::make_pair(LONG(ERROR_FILE_NOT_FOUND), std::vector<BYTE>());
  const auto kDeleted = std::make_pair(LONG(ERROR_KEY_DELETED), std::vector<BYTE>());
  HKEY tree = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Gone");
  HKEY a = CreateKey(tree, u"A");
  HKEY b = CreateKey(tree, u"A\\B");
  HKEY side = CreateKey(tree, u"Side");
  SetValue(a, u"V", REG_DWORD, DwordBytes(1));
  SetValue(b, u"V", REG_DWORD, DwordBytes(2));
  SetValue(side, u"V", REG_DWORD, DwordBytes(3));
  RegCloseKey(CreateKey(side, u"Below"));
  // Every answer kept first, by paths, handles and names, the missing ones too.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(ERROR_SUCCESS, Opens(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Gone\\A\\B"));
    EXPECT_EQ(ERROR_SUCCESS, Opens(tree, u"A"));
    EXPECT_EQ(ERROR_SUCCESS, Opens(side, u"Below"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(tree, u"A\\C"));
    EXPECT_EQ(Read1(1), Read(a, u"V"));
    EXPECT_EQ(Read1(2), Read(b, u"V"));
    EXPECT_EQ(Read1(3), Read(side, u"V"));
  }

  ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(tree, u"A"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Gone\\A\\B"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Gone\\A"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(tree, u"A"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(tree, u"A\\C"));
  EXPECT_EQ(kDeleted, Read(a, u"V"));
  EXPECT_EQ(kDeleted, Read(b, u"V"));
  EXPECT_EQ(ERROR_KEY_DELETED, Opens(a, u"B"));
  EXPECT_EQ(Read1(3), Read(side, u"V"));
  EXPECT_EQ(ERROR_SUCCESS, Opens(side, u"Below"));

  // Cleared: the key stays, without its values and sub-keys.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(side, nullptr));
  EXPECT_EQ(kMissing, Read(side, u"V"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(side, u"Below"));
  EXPECT_EQ(ERROR_SUCCESS, Opens(tree, u"Side"));

  // Made again in the place of the deleted one: a new key.
  HKEY again = CreateKey(tree, u"A");
  EXPECT_EQ(kMissing, Read(again, u"V"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(tree, u"A\\B"));
  EXPECT_EQ(kDeleted, Read(a, u"V"));
  // Another process reads the file as this one answers.
  EXPECT_TRUE(InChild([] {
    HKEY key = nullptr;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Gone\\A\\B", 0, KEY_READ, &key) ==
               ERROR_FILE_NOT_FOUND &&
           RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Gone\\Side\\Below", 0, KEY_READ, &key) ==
               ERROR_FILE_NOT_FOUND;
  }));
  for (HKEY key : {again, side, b, a, tree}) RegCloseKey(key);
}

// A key another process deleted answers as deleted through this process's
// handle on it at every call, what this process keeps of it as well.
TEST_F(RegistryProcesses, AKeyAnotherProcessDeletedStaysDeletedForItsHandles) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Doomed");
  SetValue(key, u"V", REG_DWORD, DwordBytes(1));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"V", &type, &bytes));
  ASSERT_TRUE(InChild(
      [] { return RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Doomed") == ERROR_SUCCESS; }));
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(ERROR_KEY_DELETED, ReadValue(key, u"V", &type, &bytes));
    EXPECT_EQ(ERROR_KEY_DELETED, ReadValue(key, u"Other", &type, &bytes));
  }
  HKEY again = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND,
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Doomed", 0, KEY_READ, &again));
  RegCloseKey(key);
}

// What this process keeps after its own commits holds only for them: a
// commit of another process that lands between two of its own (a key made,
// a value changed, a key deleted) is seen after the second as well.
TEST_F(RegistryProcesses, AnotherProcessCommitBetweenOwnCommitsIsSeen) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Between");
  RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Between\\Gone"));
  SetValue(key, u"V", REG_DWORD, DwordBytes(1));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  // Every answer kept first: the tree read whole, the missing key among them.
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_EQ(ERROR_FILE_NOT_FOUND, Opens(u"SOFTWARE\\Ordan\\Between\\Theirs"));
    ASSERT_EQ(ERROR_SUCCESS, Opens(u"SOFTWARE\\Ordan\\Between\\Gone"));
    ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"V", &type, &bytes));
  }

  SetValue(key, u"V", REG_DWORD, DwordBytes(2));
  ASSERT_TRUE(InChild([key] {
    HKEY theirs = nullptr;
    const std::vector<BYTE> data = DwordBytes(7);
    const bool made = RegCreateKeyExW(key, u"Theirs", 0, nullptr, 0, KEY_WRITE, nullptr, &theirs, nullptr) ==
                      ERROR_SUCCESS;
    RegCloseKey(theirs);
    return made && RegSetValueExW(key, u"V", 0, REG_DWORD, data.data(), 4) == ERROR_SUCCESS &&
           RegDeleteTreeW(key, u"Gone") == ERROR_SUCCESS;
  }));
  SetValue(key, u"W", REG_DWORD, DwordBytes(3));

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(ERROR_SUCCESS, Opens(u"SOFTWARE\\Ordan\\Between\\Theirs"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(u"SOFTWARE\\Ordan\\Between\\Gone"));
    EXPECT_EQ(ERROR_SUCCESS, ReadValue(key, u"V", &type, &bytes));
    EXPECT_EQ(DwordBytes(7), bytes);
    EXPECT_EQ(ERROR_SUCCESS, ReadValue(key, u"W", &type, &bytes));
    EXPECT_EQ(DwordBytes(3), bytes);
  }
  RegCloseKey(key);
}

bool SetDwordAt(const char16_t* path, const char16_t* name, uint32_t value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const std::vector<BYTE> data = DwordBytes(value);
  const bool set = RegSetValueExW(key, name, 0, REG_DWORD, data.data(), 4) == ERROR_SUCCESS;
  RegCloseKey(key);
  return set;
}

// What this process keeps of a hive outlives its own making of keys too:
// a key made is found at once, by a walk that failed before through it as
// well, what was read of it missing no longer holds, and the answers of
// other keys stay.
TEST_F(RegistryProcesses, KeysMadeOverKeptAnswersAreFoundAtOnce) {
  ASSERT_TRUE(SetDwordAt(u"SOFTWARE\\Ordan\\Made", u"Kept", 1));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(u"SOFTWARE\\Ordan\\Made\\A\\B\\C"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(u"SOFTWARE\\Ordan\\Made\\A"));
  plat::RegistryReadStamp missing;
  {
    plat::RegistryReadRecording recording;
    ASSERT_EQ(ERROR_FILE_NOT_FOUND, Opens(u"SOFTWARE\\Ordan\\Made\\A"));
    ASSERT_TRUE(recording.Seal(missing));
  }
  ASSERT_TRUE(missing.Holds());

  RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Made\\A"));
  EXPECT_EQ(ERROR_SUCCESS, Opens(u"SOFTWARE\\Ordan\\Made\\A"));
  EXPECT_FALSE(missing.Holds());
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Opens(u"SOFTWARE\\Ordan\\Made\\A\\B\\C"));

  // Two keys made at once, one with a value.
  ASSERT_TRUE(SetDwordAt(u"SOFTWARE\\Ordan\\Made\\A\\B\\C", u"V", 5));
  EXPECT_EQ(ERROR_SUCCESS, Opens(u"SOFTWARE\\Ordan\\Made\\A\\B"));
  HKEY deep = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Made\\a\\b\\c", 0, KEY_READ, &deep));
  std::vector<BYTE> bytes;
  DWORD type = 0;
  EXPECT_EQ(ERROR_SUCCESS, ReadValue(deep, u"V", &type, &bytes));
  EXPECT_EQ(DwordBytes(5), bytes);
  RegCloseKey(deep);
  HKEY made = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Made", 0, KEY_READ, &made));
  EXPECT_EQ(ERROR_SUCCESS, ReadValue(made, u"Kept", &type, &bytes));
  EXPECT_EQ(DwordBytes(1), bytes);
  RegCloseKey(made);
}

// What a recording reads: a value found, a value missing, a key missing
// below the key read. Read once before, so that the hive answers them from
// what it kept.
bool ReadTheKey() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Mine", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  std::vector<BYTE> bytes;
  DWORD type = 0;
  HKEY sub = nullptr;
  const bool read = ReadValue(key, u"Kept", &type, &bytes) == ERROR_SUCCESS &&
                    ReadValue(key, u"Missing", &type, &bytes) == ERROR_FILE_NOT_FOUND &&
                    RegOpenKeyExW(key, u"Sub", 0, KEY_READ, &sub) == ERROR_FILE_NOT_FOUND;
  RegCloseKey(key);
  return read;
}

// The keys the stamp tests read, laid afresh: "Mine" with its value and a
// sibling "Other".
void LayTheReadKeys() {
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read");
  HKEY mine = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Mine");
  SetValue(mine, u"Kept", REG_DWORD, DwordBytes(1));
  RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Other"));
  RegCloseKey(mine);
}

// Makes the key with a descriptor of its own, as a key made below one
// that passes its rights on has.
bool DescribedKeyAt(const char16_t* path) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, path);
  std::u16string name;
  const bool named = plat::KeySecurityObjectName(key, name);
  RegCloseKey(key);
  plat::ObjectSecurity security;
  security.dacl = {{0, 0x2, 0xF003F, u"S-1-5-18"}, {0, 0x2, 0xF003F, u"S-1-5-32-544"}};
  return named && plat::PlatformSecurity::Write(name, security);
}

// Deletes the key read and makes it again as it was.
bool MakeTheReadKeyAgain() {
  HKEY made = nullptr;
  const bool ok = RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Mine") == ERROR_SUCCESS &&
                  RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Mine", 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &made, nullptr) == ERROR_SUCCESS &&
                  RegSetValueExW(made, u"Kept", 0, REG_DWORD, DwordBytes(1).data(), 4) == ERROR_SUCCESS;
  RegCloseKey(made);
  return ok;
}

bool ReadTheStampedKey(plat::RegistryReadStamp& rStamp) {
  if (!ReadTheKey()) return false;
  plat::RegistryReadRecording recording;
  return ReadTheKey() && recording.Seal(rStamp);
}

TEST_F(RegistryProcesses, ReadStampMovesWithWhatWasReadOnly) {
  const struct {
    const char* what;
    bool inChild;
    std::function<bool()> change;
    bool holds;
    std::function<bool()> before = nullptr;  // laid before the reads
  } kCases[] = {
      {"a value of a sibling key", false,
       [] { return SetDwordAt(u"SOFTWARE\\Ordan\\Read\\Other", u"V", 5); },
       true},
      {"a key below the sibling, in another process", true,
       [] {
         HKEY made = nullptr;
         const bool ok = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Other\\Job", 0, nullptr, 0,
                                         KEY_WRITE, nullptr, &made, nullptr) == ERROR_SUCCESS;
         RegCloseKey(made);
         return ok;
       },
       true},
      {"a described key below the sibling deleted", false,
       [] { return RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Other\\Described") == ERROR_SUCCESS; },
       true, [] { return DescribedKeyAt(u"SOFTWARE\\Ordan\\Read\\Other\\Described\\Below"); }},
      {"a described key below the sibling deleted, in another process", true,
       [] { return RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Other\\Described") == ERROR_SUCCESS; },
       true, [] { return DescribedKeyAt(u"SOFTWARE\\Ordan\\Read\\Other\\Described"); }},
      {"a descriptor given to a key below the sibling", false,
       [] { return DescribedKeyAt(u"SOFTWARE\\Ordan\\Read\\Other\\Described"); },
       false},
      {"the value read", false,
       [] { return SetDwordAt(u"SOFTWARE\\Ordan\\Read\\Mine", u"Kept", 2); },
       false},
      {"the value read, in another process", true,
       [] { return SetDwordAt(u"SOFTWARE\\Ordan\\Read\\Mine", u"Kept", 7); },
       false},
      {"the value found missing, in another process", true,
       [] { return SetDwordAt(u"SOFTWARE\\Ordan\\Read\\Mine", u"Missing", 1); },
       false},
      {"the key found missing, in another process", true,
       [] {
         HKEY made = nullptr;
         const bool ok = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Mine\\Sub", 0, nullptr, 0,
                                         KEY_WRITE, nullptr, &made, nullptr) == ERROR_SUCCESS;
         RegCloseKey(made);
         return ok;
       },
       false},
      {"the described key read made again as it was", false,
       MakeTheReadKeyAgain,
       false, [] { return DescribedKeyAt(u"SOFTWARE\\Ordan\\Read\\Mine"); }},
      {"the key read made again as it was, in another process", true,
       MakeTheReadKeyAgain,
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    LayTheReadKeys();
    if (c.before) ASSERT_TRUE(c.before());
    plat::RegistryReadStamp stamp;
    ASSERT_TRUE(ReadTheStampedKey(stamp));
    EXPECT_TRUE(stamp.Holds());
    ASSERT_TRUE(c.inChild ? InChild(c.change) : c.change());
    EXPECT_EQ(c.holds, stamp.Holds());
  }
}

// A stamp belongs to the root it was read in: another root in use, or the
// same one set again, is another registry, whatever its stores' counts.
TEST_F(RegistryProcesses, ReadStampHoldsOnlyInTheRootItWasReadIn) {
  LayTheReadKeys();
  plat::RegistryReadStamp stamp;
  ASSERT_TRUE(ReadTheStampedKey(stamp));
  ASSERT_TRUE(stamp.Holds());
  const std::string kOther = ordantest::MakeTempFolder("ordan-reg-other");
  ASSERT_FALSE(kOther.empty());
  plat::PlatformRoot::Set(kOther);
  LayTheReadKeys();
  plat::RegistryReadStamp other;
  ASSERT_TRUE(ReadTheStampedKey(other));
  ASSERT_TRUE(other.Holds());
  EXPECT_FALSE(stamp.Holds());
  plat::PlatformRoot::Set(Root());
  EXPECT_FALSE(stamp.Holds());
  EXPECT_FALSE(other.Holds());
  plat::RegistryReadStamp again;
  ASSERT_TRUE(ReadTheStampedKey(again));
  EXPECT_TRUE(again.Holds());
  std::error_code ignored;
  std::filesystem::remove_all(kOther, ignored);
}

// Each check of a stamp after a commit reads the last writes of its keys
// once for the hive as it is then: a later write, of this process or
// another, to a key read moves it all the same.
TEST_F(RegistryProcesses, ReadStampFollowsWritesOneAfterAnother) {
  const struct {
    const char* what;
    bool inChild;
  } kCases[] = {{"this process", false}, {"another process", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    LayTheReadKeys();
    plat::RegistryReadStamp stamp;
    ASSERT_TRUE(ReadTheStampedKey(stamp));
    for (uint32_t v = 1; v <= 3; ++v) {
      ASSERT_TRUE(SetDwordAt(u"SOFTWARE\\Ordan\\Read\\Other", u"V", v));
      EXPECT_TRUE(stamp.Holds());
      EXPECT_TRUE(stamp.Holds());
    }
    auto change = [] { return SetDwordAt(u"SOFTWARE\\Ordan\\Read\\Mine", u"Kept", 9); };
    ASSERT_TRUE(c.inChild ? InChild(change) : change());
    EXPECT_FALSE(stamp.Holds());
  }
}

TEST_F(RegistryProcesses, ReadStampOfAKeptAnswerCountsAsReadByTheRecordingThatUsesIt) {
  HKEY mine = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Mine");
  SetValue(mine, u"Kept", REG_DWORD, DwordBytes(1));
  RegCloseKey(mine);
  plat::RegistryReadStamp inner;
  ASSERT_TRUE(ReadTheStampedKey(inner));
  // The outer answer reads nothing itself: it uses the kept inner one.
  plat::RegistryReadStamp outer;
  {
    plat::RegistryReadRecording recording;
    ASSERT_TRUE(inner.Holds());
    ASSERT_TRUE(recording.Seal(outer));
  }
  EXPECT_TRUE(outer.Holds());
  EXPECT_TRUE(InChild([] {
    return SetDwordAt(u"SOFTWARE\\Ordan\\Read\\Mine", u"Kept", 3);
  }));
  EXPECT_FALSE(outer.Holds());
  // A write during the reads: nothing may be kept against them.
  plat::RegistryReadRecording during;
  std::vector<BYTE> bytes;
  DWORD type = 0;
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Mine");
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"Kept", &type, &bytes));
  SetValue(key, u"Kept", REG_DWORD, DwordBytes(4));
  RegCloseKey(key);
  plat::RegistryReadStamp changed;
  EXPECT_FALSE(during.Seal(changed));
  EXPECT_FALSE(changed.Holds());
}

// A walk the hive kept as failing tells no key on its way: the stamp still
// moves when the missing key comes.
TEST_F(RegistryProcesses, ReadStampOfAKeptFailedOpenMovesWhenTheMissingKeyIsMade) {
  RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Other"));
  const auto kOpen = [] {
    HKEY key = nullptr;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Read\\Other\\Job\\Deeper", 0, KEY_READ, &key) ==
           ERROR_FILE_NOT_FOUND;
  };
  ASSERT_TRUE(kOpen());
  plat::RegistryReadStamp stamp;
  {
    plat::RegistryReadRecording recording;
    ASSERT_TRUE(kOpen());
    ASSERT_TRUE(recording.Seal(stamp));
  }
  EXPECT_TRUE(InChild([] { return SetDwordAt(u"SOFTWARE\\Ordan\\Read\\Other\\Job", u"V", 1); }));
  EXPECT_FALSE(stamp.Holds());
}

// A regtool import killed at a random point leaves the registry as if it
// had not run, once the next import or export of the root looks: an import
// is whole or not there.
TEST_F(RegistryProcesses, AnImportKilledAtARandomPointIsWholeOrNotThere) {
  constexpr int kKeys = 200;
  std::string text = "Windows Registry Editor Version 5.00\r\n";
  for (int k = 0; k < kKeys; ++k)
    text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Killed\\K" + std::to_string(k) + "]\r\n\"A\"=dword:00000001\r\n"
            "\"B\"=\"" + std::string(64, 'b') + "\"\r\n";
  // A value that was there before, which the import changes.
  text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan]\r\n\"Before\"=dword:00000002\r\n";
  const std::string file = Root() + "/killed.reg";
  WriteFile(file, text);
  const auto start = [&] { return StartImport(file); };
  // What one whole import takes, the span the kills fall in.
  const auto kStarted = std::chrono::steady_clock::now();
  int status = 0;
  const pid_t whole = start();
  ASSERT_EQ(whole, waitpid(whole, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto kWhole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - kStarted);
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int killed = 0;
  for (int round = 0; round < 12; ++round) {
    HKEY ordan = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan");
    SetValue(ordan, u"Before", REG_DWORD, DwordBytes(1));
    RegCloseKey(ordan);
    const LONG kGone = RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Killed");
    ASSERT_TRUE(kGone == ERROR_SUCCESS || kGone == ERROR_FILE_NOT_FOUND) << kGone;
    const pid_t child = start();
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long long>(0, static_cast<long long>(kWhole.count()))(random)));
    kill(child, SIGKILL);
    ASSERT_EQ(child, waitpid(child, &status, 0));
    if (WIFSIGNALED(status)) ++killed;
    // The next export of the root finds the registry whole or as it was.
    std::string exported;
    ASSERT_EQ(0, RunRegtool({"export", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan"}, "1", &exported));
    size_t keys = 0;
    for (size_t at = exported.find("\\Killed\\K"); at != std::string::npos; at = exported.find("\\Killed\\K", at + 1)) ++keys;
    const bool changed = exported.find("\"Before\"=dword:00000002") != std::string::npos;
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_TRUE((keys == 0 && !changed) || (keys == size_t(kKeys) && changed))
        << keys << " of " << kKeys << " keys, the value before " << (changed ? "changed" : "kept");
  }
  std::printf("%d of 12 imports killed part-way\n", killed);
}

// A hive that every process has let go of keeps its log and index for the
// next process, the log cut to nothing: what was written lies in the store
// itself, another account's processes read it and keep their own hive the
// same way, an import killed part-way while no other process holds the hive
// is whole or not there, and a store made anew under the name takes nothing
// from the log the old one kept.
TEST_F(RegistryProcesses, AHiveEveryProcessLetGoOfKeepsItsWritesInItsStore) {
  // This process never opens a hive: each step is a program of its own.
  const std::string kStore = Root() + "/registry/machine.db";
  const auto LogSize = [&] {
    struct stat st {};
    return stat((kStore + "-wal").c_str(), &st) == 0 ? long(st.st_size) : -1L;
  };
  const auto Keys = [](const std::string& krText) {
    size_t c = 0;
    for (size_t at = krText.find("\\Kept\\K"); at != std::string::npos; at = krText.find("\\Kept\\K", at + 1)) ++c;
    return c;
  };
  constexpr int kKeys = 200;
  std::string text = "Windows Registry Editor Version 5.00\r\n";
  for (int k = 0; k < kKeys; ++k)
    text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Kept\\K" + std::to_string(k) +
            "]\r\n\"A\"=dword:00000001\r\n\"B\"=\"" + std::string(64, 'b') + "\"\r\n";
  text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan]\r\n\"Before\"=dword:00000002\r\n";
  const std::string kImport = Root() + "/kept.reg";
  WriteFile(kImport, text);
  ASSERT_EQ(0, RunRegtool({"import", kImport}));
  EXPECT_EQ(0, LogSize());
  {
    // The store alone, without its log, holds the import.
    const std::string kCopy = Root() + "/store-alone.db";
    std::filesystem::copy_file(kStore, kCopy);
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(kCopy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "SELECT count(*) FROM keys", -1, &st, nullptr)) << sqlite3_errmsg(db);
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(st));
    EXPECT_LE(kKeys, sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
  }

  // Another account reads the machine hive, and keeps its own.
  const std::vector<std::string> kOther{"ORDAN_ACCOUNT=kept-log-user", "ORDAN_ADMINISTRATOR=0"};
  std::string exported;
  ASSERT_EQ(0, RunProgram(Regtool(), {"export", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan"}, kOther, &exported));
  EXPECT_EQ(size_t(kKeys), Keys(exported));
  const std::string kMine = Root() + "/mine.reg";
  WriteFile(kMine, "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\\Ordan\\Mine]\r\n"
                   "\"Kept\"=dword:00000007\r\n");
  ASSERT_EQ(0, RunProgram(Regtool(), {"import", kMine}, kOther));
  exported.clear();
  ASSERT_EQ(0, RunProgram(Regtool(), {"export", "HKEY_CURRENT_USER\\Software\\Ordan\\Mine"}, kOther, &exported));
  EXPECT_NE(std::string::npos, exported.find("\"Kept\"=dword:00000007")) << exported;
  EXPECT_EQ(3, RunProgram(Regtool(), {"export", "HKEY_CURRENT_USER\\Software\\Ordan\\Mine"},
                          {"ORDAN_ACCOUNT=kept-log-third", "ORDAN_ADMINISTRATOR=0"}));

  // Imports killed at random points, no other process holding the hive.
  const std::string kUndo = Root() + "/undo.reg";
  WriteFile(kUndo, "Windows Registry Editor Version 5.00\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Kept]\r\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan]\r\n\"Before\"=dword:00000001\r\n");
  const auto Start = [&] { return StartImport(kImport); };
  ASSERT_EQ(0, RunRegtool({"import", kUndo}));
  const auto kStarted = std::chrono::steady_clock::now();
  int status = 0;
  const pid_t whole = Start();
  ASSERT_EQ(whole, waitpid(whole, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto kWhole =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - kStarted);
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(0, RunRegtool({"import", kUndo}));
    const pid_t child = Start();
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long long>(0, static_cast<long long>(kWhole.count()))(random)));
    kill(child, SIGKILL);
    ASSERT_EQ(child, waitpid(child, &status, 0));
    exported.clear();
    ASSERT_EQ(0, RunRegtool({"export", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan"}, "0", &exported));
    const size_t kcKeys = Keys(exported);
    const bool kfChanged = exported.find("\"Before\"=dword:00000002") != std::string::npos;
    EXPECT_TRUE((kcKeys == 0 && !kfChanged) || (kcKeys == size_t(kKeys) && kfChanged))
        << kcKeys << " of " << kKeys << " keys, the value before " << (kfChanged ? "changed" : "kept");
  }
  ASSERT_EQ(0, RunRegtool({"import", kImport}));
  EXPECT_EQ(0, LogSize());

  // The store gone (its log and index left), the name's next store is new.
  ASSERT_EQ(0, unlink(kStore.c_str()));
  EXPECT_EQ(3, RunRegtool({"export", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan"}));
}

}  // namespace

namespace {

constexpr char kReadOut[] = "ORDAN_TEST_REGISTRY_READ_OUT";

// The keys below SOFTWARE\Ordan\Killed and the value "Before" of
// SOFTWARE\Ordan, as a reader (no import, no export) sees them: "keys N before V".
std::string WhatAReaderSees() {
  DWORD keys = 0;
  HKEY killed = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Killed", 0, KEY_READ, &killed) == ERROR_SUCCESS) {
    keys = DWORD(SubKeyNames(killed).size());
    RegCloseKey(killed);
  }
  std::vector<BYTE> bytes;
  DWORD type = 0;
  HKEY ordan = nullptr;
  uint32_t before = 0;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan", 0, KEY_READ, &ordan) == ERROR_SUCCESS) {
    if (ReadValue(ordan, u"Before", &type, &bytes) == ERROR_SUCCESS && bytes.size() == 4)
      before = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    RegCloseKey(ordan);
  }
  return "keys " + std::to_string(keys) + " before " + std::to_string(before);
}

}  // namespace

// Runs as a fresh process of the root that only reads (a job): what it sees,
// into the file kReadOut names.
TEST(RegistryReader, ReadsWhatAnImportLeft) {
  const char* out = std::getenv(kReadOut);
  if (out == nullptr) return;
  WriteFile(out, WhatAReaderSees());
}

// A regtool import killed part-way (once it wrote its first key) is not
// there for the next process that only reads the root, without an import
// or an export between: the reader finds the registry as it was.
TEST_F(RegistryProcesses, AnImportKilledPartWayIsNotThereForTheNextReader) {
  constexpr int kKeys = 400;
  std::string text = "Windows Registry Editor Version 5.00\r\n";
  // The value the import changes comes first, the keys after it.
  text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan]\r\n\"Before\"=dword:00000002\r\n";
  for (int k = 0; k < kKeys; ++k)
    text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan\\Killed\\K" + std::to_string(k) + "]\r\n\"A\"=dword:00000001\r\n";
  const std::string file = Root() + "/killed.reg", seen = Root() + "/seen.txt";
  WriteFile(file, text);
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  bool cut = false;
  // The import may end before the kill reaches it on a fast machine: tried again.
  for (int round = 0; round < 5 && !cut; ++round) {
    HKEY ordan = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan");
    SetValue(ordan, u"Before", REG_DWORD, DwordBytes(1));
    RegCloseKey(ordan);
    const LONG kGone = RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Killed");
    ASSERT_TRUE(kGone == ERROR_SUCCESS || kGone == ERROR_FILE_NOT_FOUND) << kGone;
    const pid_t child = StartImport(file);
    ASSERT_GT(child, 0);
    // Killed once its first key is written.
    const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (HKEY first = nullptr; std::chrono::steady_clock::now() < kEnd;) {
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Killed\\K0", 0, KEY_READ, &first) == ERROR_SUCCESS) {
        RegCloseKey(first);
        break;
      }
      if (waitpid(child, nullptr, WNOHANG) == child) break;
      std::this_thread::yield();
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // This process's own view: the part the kill left.
    const std::string kLeft = WhatAReaderSees();
    cut = WIFSIGNALED(status) && kLeft != "keys 0 before 1" && kLeft != "keys " + std::to_string(kKeys) + " before 2";
    if (!cut) continue;
    std::filesystem::remove(seen);
    // The reader runs its one test whatever shard this one is.
    std::vector<std::pair<std::string, std::string>> shards;
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
      if (const char* value = std::getenv(name)) {
        shards.emplace_back(name, value);
        unsetenv(name);
      }
    const int kRead = RunProgram(self, {"--gtest_filter=RegistryReader.ReadsWhatAnImportLeft"},
                                 {std::string(kReadOut) + "=" + seen, "ORDAN_ADMINISTRATOR=0"});
    for (const auto& shard : shards) setenv(shard.first.c_str(), shard.second.c_str(), 1);
    ASSERT_EQ(0, kRead) << "the reader failed";
    EXPECT_EQ("keys 0 before 1", ReadFile(seen)) << "the kill left " << kLeft;
    // And the part is gone for this process too.
    EXPECT_EQ("keys 0 before 1", WhatAReaderSees());
  }
  EXPECT_TRUE(cut) << "no import was killed part-way";
}

namespace {

constexpr char kKeepStamp[] = "ORDAN_TEST_REGISTRY_KEEP_STAMP";

// The test binary run again as a program of its own, with its one test.
int RunThisTest(const char* test, const std::vector<std::string>& environment) {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  std::vector<std::pair<std::string, std::string>> shards;
  for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
    if (const char* value = std::getenv(name)) {
      shards.emplace_back(name, value);
      unsetenv(name);
    }
  const int status = RunProgram(self, {std::string("--gtest_filter=") + test}, environment);
  for (const auto& shard : shards) setenv(shard.first.c_str(), shard.second.c_str(), 1);
  return status;
}

}  // namespace

// Runs as a program of the root that writes, then keeps what it read against
// a stamp until it ends, as a cache of a library kept for the process's life.
TEST(RegistryReader, WritesAndKeepsAStampUntilItEnds) {
  if (std::getenv(kKeepStamp) == nullptr) return;
  ASSERT_TRUE(SetDwordAt(u"SOFTWARE\\Ordan\\Stamped", u"V", 1));
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ordan\\Stamped", 0, KEY_READ, &key));
  static auto* s_pStamp = new plat::RegistryReadStamp();  // reachable until the end, never let go of
  plat::RegistryReadRecording recording;
  std::vector<BYTE> bytes;
  DWORD type = 0;
  ASSERT_EQ(ERROR_SUCCESS, ReadValue(key, u"V", &type, &bytes));
  RegCloseKey(key);
  ASSERT_TRUE(recording.Seal(*s_pStamp));
}

// The last process to let go of a hive empties its log into the store, also
// one that kept a stamp of its reads to its end: the next process to open the
// hive has no log to read again.
TEST_F(RegistryProcesses, AProcessKeepingAStampToItsEndLeavesTheLogEmpty) {
  // This process never opens a hive: the program is the only one.
  ASSERT_EQ(0, RunThisTest("RegistryReader.WritesAndKeepsAStampUntilItEnds",
                           {std::string(kKeepStamp) + "=1", "ORDAN_ADMINISTRATOR=1"}));
  struct stat st {};
  ASSERT_EQ(0, stat((Root() + "/registry/machine.db-wal").c_str(), &st));
  EXPECT_EQ(0, st.st_size);
}
