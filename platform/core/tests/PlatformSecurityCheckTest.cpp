// The file stand-in checks every open, making and deleting against the
// descriptor that applies (the object's own, else what it inherits) and the
// integrity label, for the identity the thread acts as.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Identity.h"
#include "PlatformActivationContext.h"
#include "LastError.h"
#include "PlatformFileMapping.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformShell.h"
#include "PlatformPath.h"
#include "PlatformPendingRenames.h"
#include "PlatformProfile.h"
#include "PlatformProcessLaunch.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "PlatformVersionInfo.h"
#include "ScratchFolder.h"
#include "ShellOperation.h"
#include "TempPlatformRootTest.h"

namespace {

using plat::AccessEntry;
using plat::Identity;
using plat::ObjectSecurity;

constexpr DWORD kLow = 0x1000;

class PlatformSecurityCheckTest : public TempPlatformRootTest {
 protected:
  static void Describe(const char16_t* path, const ObjectSecurity& security) {
    ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(path), security));
  }
  static ObjectSecurity Dacl(std::vector<AccessEntry> entries) {
    ObjectSecurity security;
    security.dacl = std::move(entries);
    return security;
  }
  static ObjectSecurity Read(const char16_t* path) {
    ObjectSecurity security;
    EXPECT_TRUE(plat::PlatformSecurity::Read(plat::PlatformSecurity::FileObjectName(path), security));
    return security;
  }
  // The store's file of a record name (lower case).
  std::filesystem::path StoreFileOfRecord(const std::u16string& krRecord) const {
    uint64_t hash = 1469598103934665603ULL;
    for (char16_t c : krRecord) {
      hash = (hash ^ (c & 0xFF)) * 1099511628211ULL;
      hash = (hash ^ (c >> 8)) * 1099511628211ULL;
    }
    char achFile[32];
    std::snprintf(achFile, sizeof achFile, "%016llx.sd", static_cast<unsigned long long>(hash));
    return m_root / "security" / achFile;
  }
  // The last error of an open as `who`; 0 when it opened.
  static DWORD OpenAs(const Identity& who, const char16_t* path, DWORD access, DWORD disposition) {
    Identity::ThreadScope scope(who);
    SetLastError(0);
    HANDLE h = CreateFileW(path, access, 7, nullptr, disposition, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(h);
    return 0;
  }
  // Descriptors of other objects (as of kept jobs' spool files) in C:\Kept, up to `stored` of them.
  static void KeepDescriptors(int& rKept, int stored) {
    for (; rKept < stored; ++rKept) {
      const std::u16string path = u"C:\\Kept\\" + std::u16string(1, char16_t(u'a' + rKept % 26)) +
                                  std::u16string(rKept / 26 + 1, u'x') + u".spl";
      Describe(path.c_str(), Dacl({{0, 0, 0x1F01FF, u"S-1-1-0"}}));
    }
  }
  static std::string ReadAllOf(const std::filesystem::path& krPath) {
    std::ifstream in(krPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void MakeFile(const char16_t* path) {
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
  }
  enum NamedKind { kMutex, kEvent, kSection };
  // Makes (or opens, asking `desired`) the name as `who`; rError is the last error.
  static HANDLE NameAs(const Identity& who, NamedKind kind, const char16_t* name, bool create, DWORD desired,
                       DWORD& rError) {
    Identity::ThreadScope scope(who);
    SetLastError(0);
    HANDLE h = nullptr;
    switch (kind) {
      case kMutex:
        h = create ? CreateMutexW(nullptr, FALSE, name) : OpenMutexW(desired, FALSE, name);
        break;
      case kEvent:
        h = create ? CreateEventW(nullptr, TRUE, FALSE, name) : OpenEventW(desired, FALSE, name);
        break;
      case kSection:
        h = create ? CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name)
                   : OpenFileMappingW(desired, FALSE, name);
        break;
    }
    rError = GetLastError();
    return h;
  }
  // The last error of naming it so, the handle closed again.
  static DWORD NamingError(const Identity& who, NamedKind kind, const char16_t* name, bool create,
                           DWORD desired) {
    DWORD error = 0;
    if (HANDLE h = NameAs(who, kind, name, create, desired, error)) CloseHandle(h);
    return error;
  }
  // Whether the body, run in another process of the root, answered true.
  static bool InChild(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body() ? 0 : 1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

const Identity kAlice = Identity::Account(u"sec-alice", false);
const Identity kBob = Identity::Account(u"sec-bob", false);

// A descriptor another process writes, changes or removes bears on the next
// check here at once, although this process read the store just before.
TEST_F(PlatformSecurityCheckTest, ChecksSeeAnotherProcesssChangesAtOnce) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Shared", nullptr));
  MakeFile(u"C:\\Shared\\doc.txt");
  MakeFile(u"C:\\Shared\\other.txt");
  // The store holds a descriptor, so this process has read and keeps it.
  Describe(u"C:\\Shared\\other.txt", Dacl({{0, 0, 0x1F01FF, u"S-1-1-0"}}));
  const auto describeInChild = [&](const ObjectSecurity& security) {
    return InChild([&] {
      return plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\Shared\\doc.txt"),
                                           security);
    });
  };
  struct Step {
    const char* what;
    std::function<bool()> change;
    DWORD error;
  } steps[] = {
      {"no descriptor yet", [] { return true; }, 0},
      {"another process denies Alice", [&] { return describeInChild(Dacl({{1, 0, FILE_READ_DATA, kAlice.Sid()},
                                                                          {0, 0, 0x1F01FF, u"S-1-1-0"}})); },
       ERROR_ACCESS_DENIED},
      {"it grants her again", [&] { return describeInChild(Dacl({{0, 0, 0x1F01FF, u"S-1-1-0"}})); }, 0},
      {"it denies her again", [&] { return describeInChild(Dacl({{1, 0, FILE_READ_DATA, kAlice.Sid()},
                                                                 {0, 0, 0x1F01FF, u"S-1-1-0"}})); },
       ERROR_ACCESS_DENIED},
      {"it removes the descriptor", [&] {
         return InChild([] {
           plat::PlatformSecurity::ObjectDeleted(plat::PlatformSecurity::FileObjectName(u"C:\\Shared\\doc.txt"));
           return true;
         });
       },
       0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.change());
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Shared\\doc.txt", GENERIC_READ, OPEN_EXISTING), step.error);
  }
}

// A file without a descriptor of its own is judged by what its folder's
// passes on as the folder's stands now: a change of the folder's, made here
// or by another process, bears on the file checked before it.
TEST_F(PlatformSecurityCheckTest, AnInheritedDescriptorFollowsEachChangeOfTheFolders) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Inherits", nullptr));
  MakeFile(u"C:\\Inherits\\doc.txt");
  const ObjectSecurity kDenying = Dacl({{1, 0x1, FILE_READ_DATA, kAlice.Sid()}, {0, 0x3, 0x1F01FF, u"S-1-1-0"}});
  const ObjectSecurity kGranting = Dacl({{0, 0x3, 0x1F01FF, u"S-1-1-0"}});
  const auto describe = [](const ObjectSecurity& security) {
    return plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\Inherits"), security);
  };
  const struct {
    const char* what;
    std::function<bool()> change;
    DWORD error;
  } kSteps[] = {
      {"no descriptor", [] { return true; }, 0},
      {"the folder's denies Alice", [&] { return describe(kDenying); }, ERROR_ACCESS_DENIED},
      {"another process's grants her", [&] { return InChild([&] { return describe(kGranting); }); }, 0},
      {"another process's denies her", [&] { return InChild([&] { return describe(kDenying); }); },
       ERROR_ACCESS_DENIED},
      {"the folder's grants her here", [&] { return describe(kGranting); }, 0},
      {"and denies her here", [&] { return describe(kDenying); }, ERROR_ACCESS_DENIED},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.change());
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Inherits\\doc.txt", GENERIC_READ, OPEN_EXISTING), step.error);
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Inherits\\doc.txt", GENERIC_READ, OPEN_EXISTING), step.error);
  }
}

// A descriptor given again as it stands replaces no file and makes no
// process read the store again (the broker gives its key's file the same
// descriptor at each start, under every job's first checks); a changed one
// still bears at once.
TEST_F(PlatformSecurityCheckTest, ADescriptorGivenAgainAsItStandsChangesNothing) {
  MakeFile(u"C:\\key.bin");
  const std::u16string name = plat::PlatformSecurity::FileObjectName(u"C:\\key.bin");
  const ObjectSecurity systemOnly = Dacl({{0, 0, 0x1F01FF, u"S-1-5-18"}});
  Describe(u"C:\\key.bin", systemOnly);
  EXPECT_EQ(OpenAs(kAlice, u"C:\\key.bin", GENERIC_READ, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
  const uint64_t before = plat::PlatformSecurity::StoreFilesParsedForTesting();
  ASSERT_TRUE(InChild([&] { return plat::PlatformSecurity::Write(name, systemOnly); }));
  EXPECT_EQ(OpenAs(kAlice, u"C:\\key.bin", GENERIC_READ, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(plat::PlatformSecurity::StoreFilesParsedForTesting() - before, 0u);
  ASSERT_TRUE(InChild([&] { return plat::PlatformSecurity::Write(name, Dacl({{0, 0, 0x1F01FF, u"S-1-1-0"}})); }));
  EXPECT_EQ(OpenAs(kAlice, u"C:\\key.bin", GENERIC_READ, OPEN_EXISTING), 0u);
  ASSERT_TRUE(InChild([&] { return plat::PlatformSecurity::Write(name, systemOnly); }));
  EXPECT_EQ(OpenAs(kAlice, u"C:\\key.bin", GENERIC_READ, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
}

// A descriptor that cannot be written whole (its disk full, here a file size
// limit) fails with the file system's reason, not a refusal, leaves the one
// stored before as it was and no half-written file in the store.
TEST_F(PlatformSecurityCheckTest, ADescriptorThatCannotBeWrittenFailsWithWhyAndKeepsTheOldOne) {
  MakeFile(u"C:\\key.bin");
  const std::u16string name = plat::PlatformSecurity::FileObjectName(u"C:\\key.bin");
  Describe(u"C:\\key.bin", Dacl({{0, 0, 0x1F01FF, u"S-1-5-18"}}));
  const std::string kStore = plat::PlatformRoot::Get() + "/security";
  const auto names = [&] {
    std::vector<std::string> v;
    for (const auto& krEntry : std::filesystem::directory_iterator(kStore)) v.push_back(krEntry.path().filename());
    std::sort(v.begin(), v.end());
    return v;
  };
  const std::vector<std::string> kBefore = names();
  EXPECT_TRUE(InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit kSmall{20, 20};
    if (setrlimit(RLIMIT_FSIZE, &kSmall) != 0) return false;
    SetLastError(0);
    const bool kfWritten = plat::PlatformSecurity::Write(name, Dacl({{0, 0, 0x1F01FF, u"S-1-1-0"}}));
    const DWORD kdwError = GetLastError();
    return !kfWritten && kdwError != 0 && kdwError != ERROR_ACCESS_DENIED;
  }));
  EXPECT_EQ(kBefore, names());
  EXPECT_EQ(OpenAs(kAlice, u"C:\\key.bin", GENERIC_READ, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
}

// A check reads only the descriptors on its object's path: those of other
// objects (a root keeps one for every kept job's spool file) cost it
// nothing, however many the store holds.
TEST_F(PlatformSecurityCheckTest, AChecksCostDoesNotGrowWithTheStore) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Kept", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Mine", nullptr));
  MakeFile(u"C:\\Mine\\doc.txt");
  Describe(u"C:\\Mine", Dacl({{1, 0x3, FILE_WRITE_DATA, kAlice.Sid()}, {0, 0x3, 0x1F01FF, u"S-1-1-0"}}));
  int kept = 0;
  for (const int stored : {10, 100}) {
    SCOPED_TRACE(stored);
    KeepDescriptors(kept, stored);
    const uint64_t before = plat::PlatformSecurity::StoreFilesParsedForTesting();
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Mine\\doc.txt", GENERIC_WRITE, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Mine\\doc.txt", GENERIC_READ, OPEN_EXISTING), 0u);
    EXPECT_EQ(OpenAs(kBob, u"C:\\Mine\\doc.txt", GENERIC_WRITE, OPEN_EXISTING), 0u);
    // At most the folder's own descriptor, read again after the writes.
    EXPECT_LE(plat::PlatformSecurity::StoreFilesParsedForTesting() - before, 1u);
  }
}

// A descriptor this process writes bears on its next check at once, and
// that check reads that descriptor alone: those it read before stay read.
TEST_F(PlatformSecurityCheckTest, AWriteHereReadsOnlyTheDescriptorItWrote) {
  for (const char16_t* folder : {u"C:\\Mine", u"C:\\Other"}) ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
  MakeFile(u"C:\\Mine\\doc.txt");
  MakeFile(u"C:\\Other\\doc.txt");
  const ObjectSecurity kOpen = Dacl({{0, 0x3, 0x1F01FF, u"S-1-1-0"}});
  const ObjectSecurity kClosed = Dacl({{1, 0x3, FILE_WRITE_DATA, kAlice.Sid()}, {0, 0x3, 0x1F01FF, u"S-1-1-0"}});
  Describe(u"C:\\Other", kOpen);
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Other\\doc.txt", GENERIC_WRITE, OPEN_EXISTING), 0u);
  const struct {
    const ObjectSecurity& mine;
    DWORD expected;
  } kSteps[] = {{kClosed, DWORD(ERROR_ACCESS_DENIED)}, {kOpen, 0u}, {kClosed, DWORD(ERROR_ACCESS_DENIED)}};
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.expected);
    Describe(u"C:\\Mine", step.mine);
    const uint64_t before = plat::PlatformSecurity::StoreFilesParsedForTesting();
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Mine\\doc.txt", GENERIC_WRITE, OPEN_EXISTING), step.expected);
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Other\\doc.txt", GENERIC_WRITE, OPEN_EXISTING), 0u);
    EXPECT_EQ(OpenAs(kBob, u"C:\\Mine\\doc.txt", GENERIC_WRITE, OPEN_EXISTING), 0u);
    EXPECT_LE(plat::PlatformSecurity::StoreFilesParsedForTesting() - before, 1u);
  }
}

// A descriptor this process writes answers its next check as written, with
// no read of its file; one another process writes over it then, or a file
// put in its place past the platform, bears on the check after.
TEST_F(PlatformSecurityCheckTest, ADescriptorWrittenHereAnswersAsWrittenUntilAnotherChangesIt) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Mine", nullptr));
  MakeFile(u"C:\\Mine\\doc.txt");
  const ObjectSecurity kOpen = Dacl({{0, 0x3, 0x1F01FF, u"S-1-1-0"}});
  const ObjectSecurity kClosed = Dacl({{1, 0x3, FILE_WRITE_DATA, kAlice.Sid()}, {0, 0x3, 0x1F01FF, u"S-1-1-0"}});
  const auto kWriteAs = [&](bool fHere, const ObjectSecurity& security) {
    const auto kWrite = [&] {
      return plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\Mine"), security);
    };
    return fHere ? kWrite() : InChild(kWrite);
  };
  const struct {
    const char* what;
    std::function<bool()> change;
    DWORD expected;  // Alice's write of the file after
  } kSteps[] = {
      {"closed here", [&] { return kWriteAs(true, kClosed); }, DWORD(ERROR_ACCESS_DENIED)},
      {"opened by another process", [&] { return kWriteAs(false, kOpen); }, 0u},
      {"closed here again", [&] { return kWriteAs(true, kClosed); }, DWORD(ERROR_ACCESS_DENIED)},
      {"its file put back open past the platform, and another record written there",
       [&] {
         const std::filesystem::path kFile = StoreFileOfRecord(u"rootfile:/drive_c/mine");
         const std::string kText = ReadAllOf(kFile);
         const std::string kClosedLine = "A 1 3 2 " + std::string(kAlice.Sid().begin(), kAlice.Sid().end()) + "\n";
         const size_t at = kText.find(kClosedLine);
         if (at == std::string::npos) return false;
         std::ofstream(kFile.string() + ".hand", std::ios::binary) << kText.substr(0, at) + kText.substr(at + kClosedLine.size());
         std::filesystem::rename(kFile.string() + ".hand", kFile);
         return InChild([] {
           return plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\Elsewhere"),
                                                Dacl({{0, 0, 0x1F01FF, u"S-1-1-0"}}));
         });
       },
       0u},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.change());
    const uint64_t before = plat::PlatformSecurity::StoreFilesParsedForTesting();
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Mine\\doc.txt", GENERIC_WRITE, OPEN_EXISTING), step.expected);
    EXPECT_EQ(OpenAs(kBob, u"C:\\Mine\\doc.txt", GENERIC_WRITE, OPEN_EXISTING), 0u);
    if (&step == &kSteps[0]) {
      EXPECT_EQ(plat::PlatformSecurity::StoreFilesParsedForTesting() - before, 0u) << "the record as written";
    }
  }
}

// Each change of a descriptor made here bears on the next check of its
// object and of every name below it, at any depth, for files and keys
// alike, while the checks of the names beside it answer as before: a
// write, a removal, a move away.
TEST_F(PlatformSecurityCheckTest, AChangeHereBearsOnTheNamesBelowItsObjectAndOnNoneBeside) {
  const ObjectSecurity kOpen = Dacl({{0, 0x3, 0x10000000, u"S-1-1-0"}});
  const ObjectSecurity kClosed = Dacl({{1, 0x3, 0x1, kAlice.Sid()}, {0, 0x3, 0x10000000, u"S-1-1-0"}});
  const struct {
    const char* what;
    std::u16string top, parent, moved, below, movedBelow, beside;
  } kKinds[] = {
      {"files", u"file:/deep", u"file:/deep/a", u"file:/deep/m", u"file:/deep/a/b/c/doc.txt",
       u"file:/deep/m/b/doc.txt", u"file:/deep/ab/doc.txt"},
      {"keys", u"key:HKLM\\Deep", u"key:HKLM\\Deep\\A", u"key:HKLM\\Deep\\M", u"key:HKLM\\Deep\\A\\B\\C",
       u"key:HKLM\\Deep\\M\\B", u"key:HKLM\\Deep\\AB\\C"},
  };
  for (const auto& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    const std::u16string kGone = kind.moved + u"x";
    const auto kMay = [](const std::u16string& krName) {
      return plat::PlatformSecurity::CheckAccess(krName, false, kAlice, 0x1);
    };
    ASSERT_TRUE(plat::PlatformSecurity::Write(kind.top, kOpen));
    ASSERT_TRUE(plat::PlatformSecurity::Write(kind.moved, kClosed));
    const struct {
      const char* what;
      std::function<bool()> change;
      bool below, movedBelow, beside;  // whether Alice may read each after it
    } kSteps[] = {
        {"as given", [] { return true; }, true, false, true},
        {"its parent closed", [&] { return plat::PlatformSecurity::Write(kind.parent, kClosed); }, false, false, true},
        {"the top closed too",
         [&] { return plat::PlatformSecurity::Write(kind.top, kClosed); }, false, false, false},
        {"the top open again", [&] { return plat::PlatformSecurity::Write(kind.top, kOpen); }, false, false, true},
        {"the parent's removed",
         [&] {
           plat::PlatformSecurity::ObjectDeleted(kind.parent);
           return true;
         },
         true, false, true},
        {"the closed one moved away",
         [&] {
           plat::PlatformSecurity::ObjectMoved(kind.moved, kGone);
           return true;
         },
         true, true, true},
    };
    for (const auto& step : kSteps) {
      SCOPED_TRACE(step.what);
      ASSERT_TRUE(step.change());
      // Asked twice: the second answer is the one kept.
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kMay(kind.below), step.below);
        EXPECT_EQ(kMay(kind.movedBelow), step.movedBelow);
        EXPECT_EQ(kMay(kind.beside), step.beside);
      }
    }
    EXPECT_FALSE(kMay(kGone + (kind.top[0] == u'f' ? u"/b/doc.txt" : u"\\B")));
  }
}

// A descriptor bears on its object by the name in any case of A to Z, and
// on no object whose name differs by a character beside them ('@' and '[',
// '`' and '{' are no case of a letter), short names and long alike.
TEST_F(PlatformSecurityCheckTest, ADescriptorBearsOnItsNameInAnyCaseOfItsLettersAlone) {
  const struct {
    const char16_t* described;
    const char16_t* asked;
    DWORD expected;  // Alice's read of the file asked for
  } kCases[] = {
      {u"C:\\Cases\\AZ.txt", u"C:\\CASES\\az.TXT", DWORD(ERROR_ACCESS_DENIED)},
      {u"C:\\Cases\\ABCDEFGHIJKLMNOPQRSTUVWXYZ-\u00C9\u0416.txt", u"C:\\cases\\abcdefghijklmnopqrstuvwxyz-\u00C9\u0416.txt",
       DWORD(ERROR_ACCESS_DENIED)},
      {u"C:\\Cases\\q@[", u"C:\\Cases\\q`{", 0u},
      {u"C:\\Cases\\Long-name-with@and[in-its-second-eight", u"C:\\Cases\\long-name-with`and{in-its-second-eight", 0u},
  };
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Cases", nullptr));
  for (const auto& c : kCases) {
    MakeFile(c.described);
    if (c.expected == 0u) MakeFile(c.asked);
    Describe(c.described, Dacl({{0, 0, 0x1F01FF, u"S-1-5-32-544"}}));
  }
  for (const auto& c : kCases) {
    const std::u16string kAsked(c.asked);
    SCOPED_TRACE(std::string(kAsked.begin(), kAsked.end()));
    EXPECT_EQ(OpenAs(kAlice, c.asked, GENERIC_READ, OPEN_EXISTING), c.expected);
    EXPECT_EQ(OpenAs(kAlice, c.described, GENERIC_READ, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
  }
}

// A record lies in the file its name hashes to, whatever characters the
// name holds: the store's files keep their names from one build to the next.
TEST_F(PlatformSecurityCheckTest, ARecordLiesInTheFileItsNameHashesTo) {
  const struct {
    const char16_t* path;
    const char16_t* record;
  } kCases[] = {
      {u"C:\\Plain.txt", u"rootfile:/drive_c/plain.txt"},
      {u"C:\\R\u00C9sum\u00E9.txt", u"rootfile:/drive_c/r\u00C9sum\u00E9.txt"},
      {u"C:\\\u0416\u0436-\u65E5.txt", u"rootfile:/drive_c/\u0416\u0436-\u65E5.txt"},
  };
  for (const auto& c : kCases) {
    const std::u16string kRecord(c.record);
    SCOPED_TRACE(std::string(kRecord.begin(), kRecord.end()));
    MakeFile(c.path);
    Describe(c.path, Dacl({{0, 0, 0x1F01FF, u"S-1-5-32-544"}}));
    EXPECT_TRUE(std::filesystem::is_regular_file(StoreFileOfRecord(kRecord)));
  }
}

// A file is made, and read, in the folder its name leads to at the time: a
// folder moved away and made again past the platform since a file was made
// in it gets the next one made there, and the next one read is its own, for
// each way of making a file.
TEST_F(PlatformSecurityCheckTest, AFileIsMadeAndReadInTheFolderItsNameLeadsToNow) {
  const struct {
    const char* what;
    std::function<bool(const char16_t*)> make;
  } kWays[] = {
      {"CreateFileW", [](const char16_t* path) {
         HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
         if (h == INVALID_HANDLE_VALUE) return false;
         CloseHandle(h);
         return true;
       }},
      {"CreateDirectoryW", [](const char16_t* path) { return CreateDirectoryW(path, nullptr) != FALSE; }},
      {"WritePrivateProfileStringW",
       [](const char16_t* path) { return WritePrivateProfileStringW(u"S", u"k", u"v", path) != FALSE; }},
  };
  const auto kRead = [](const char16_t* path) {
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string("(none)");
    char ach[16] = {};
    DWORD cb = 0;
    const BOOL kfRead = ReadFile(h, ach, sizeof ach - 1, &cb, nullptr);
    CloseHandle(h);
    return kfRead ? std::string(ach, cb) : std::string("(unread)");
  };
  const std::filesystem::path kFolder = m_c / "Moving", kMoved = m_c / "Moved";
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.what);
    std::filesystem::remove_all(kFolder);
    std::filesystem::remove_all(kMoved);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Moving", nullptr));
    std::ofstream(kFolder / "kept.txt") << "old";
    std::ofstream(kFolder / "kept.ini") << "[S]\nk=old\n";
    ASSERT_TRUE(way.make(u"C:\\Moving\\first"));
    std::filesystem::rename(kFolder, kMoved);
    std::filesystem::create_directory(kFolder);
    std::ofstream(kFolder / "kept.txt") << "new";
    std::ofstream(kFolder / "kept.ini") << "[S]\nk=new\n";
    EXPECT_EQ(kRead(u"C:\\Moving\\kept.txt"), "new");
    WCHAR awc[8] = {};
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"k", u"", awc, 8, u"C:\\Moving\\kept.ini"), 3u);
    EXPECT_EQ(std::u16string(awc), u"new");
    ASSERT_TRUE(way.make(u"C:\\Moving\\second"));
    EXPECT_TRUE(std::filesystem::exists(kFolder / "second"));
    EXPECT_FALSE(std::filesystem::exists(kMoved / "second"));
    EXPECT_TRUE(std::filesystem::exists(kMoved / "first"));
  }
}

// An open judges what its name leads to: a file through a link to it, a
// file in a folder reached through a link, by their descriptors; a plain
// file by its own. A profile read follows the links and reads only what the
// reader may; an open of a link itself stops at it.
TEST_F(PlatformSecurityCheckTest, AnOpenJudgesWhatItsNameLeadsTo) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Closed", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Open", nullptr));
  std::ofstream(m_c / "Closed" / "t.ini") << "[S]\nk=closed\n";
  std::ofstream(m_c / "Open" / "o.ini") << "[S]\nk=open\n";
  Describe(u"C:\\Closed", Dacl({{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}}));
  std::filesystem::create_symlink(m_c / "Closed" / "t.ini", m_c / "Open" / "link.ini");
  std::filesystem::create_directory_symlink(m_c / "Closed", m_c / "Open" / "dirlink");
  const struct {
    const char16_t* path;
    const char16_t* read;  // Alice's read of the key
    DWORD opened;          // her open of the file itself
  } kCases[] = {
      {u"C:\\Open\\link.ini", u"none", DWORD(ERROR_ACCESS_DENIED)},
      {u"C:\\Open\\dirlink\\t.ini", u"none", DWORD(ERROR_ACCESS_DENIED)},
      {u"C:\\Open\\o.ini", u"open", 0u},
      {u"C:\\Open\\missing.ini", u"none", DWORD(ERROR_FILE_NOT_FOUND)},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : kCases) {
      const std::u16string kPath(c.path);
      SCOPED_TRACE(std::string(kPath.begin(), kPath.end()));
      Identity::ThreadScope asAlice(kAlice);
      WCHAR awc[16] = {};
      GetPrivateProfileStringW(u"S", u"k", u"none", awc, 16, c.path);
      EXPECT_EQ(std::u16string(awc), c.read);
      EXPECT_EQ(OpenAs(kAlice, c.path, GENERIC_READ, OPEN_EXISTING), c.opened);
    }
  }
  // The administrators read the closed file, through either way to it.
  Identity::ThreadScope asAdministrator(Identity::Account(u"sec-admin", true));
  for (const char16_t* path : {u"C:\\Open\\link.ini", u"C:\\Open\\dirlink\\t.ini"}) {
    WCHAR awc[16] = {};
    GetPrivateProfileStringW(u"S", u"k", u"none", awc, 16, path);
    EXPECT_EQ(std::u16string(awc), u"closed");
  }
}

// Deletes and moves read the descriptors of the objects they reach, by
// name: those of other objects cost them nothing either, and the rights come
// out as before.
TEST_F(PlatformSecurityCheckTest, ADeleteOrMovesCostDoesNotGrowWithTheStore) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Kept", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Mine", nullptr));
  const ObjectSecurity closed = Dacl({{1, 0x3, FILE_READ_DATA, kAlice.Sid()}, {0, 0x3, 0x1F01FF, u"S-1-1-0"}});
  int kept = 0;
  for (const int stored : {10, 100}) {
    SCOPED_TRACE(stored);
    KeepDescriptors(kept, stored);
    const std::u16string round = std::u16string(u"C:\\Mine\\r") + char16_t(u'0' + stored / 100);
    const std::u16string gone = round + u"gone.txt", file = round + u"a.txt", moved = round + u"b.txt",
                         folder = round + u"dir", inside = folder + u"\\x.txt", away = round + u"away",
                         awayInside = away + u"\\x.txt";
    MakeFile(gone.c_str());
    MakeFile(file.c_str());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    MakeFile(inside.c_str());
    for (const std::u16string& path : {gone, file, inside}) Describe(path.c_str(), closed);
    const uint64_t before = plat::PlatformSecurity::StoreFilesParsedForTesting();
    ASSERT_TRUE(DeleteFileW(gone.c_str()));
    ASSERT_TRUE(MoveFileW(file.c_str(), moved.c_str()));
    ASSERT_TRUE(MoveFileExW(folder.c_str(), away.c_str(), 0));
    // A handful of files each (read again after each change), never the store.
    EXPECT_LE(plat::PlatformSecurity::StoreFilesParsedForTesting() - before, 20u);
    EXPECT_EQ(OpenAs(kAlice, moved.c_str(), GENERIC_READ, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(OpenAs(kAlice, awayInside.c_str(), GENERIC_READ, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(OpenAs(kBob, awayInside.c_str(), GENERIC_READ, OPEN_EXISTING), 0u);
    for (const std::u16string& fresh : {gone, file, inside}) {
      SCOPED_TRACE(std::string(fresh.begin(), fresh.end()));
      ObjectSecurity security;
      ASSERT_TRUE(plat::PlatformSecurity::Read(plat::PlatformSecurity::FileObjectName(fresh.c_str()), security));
      EXPECT_EQ(security.dacl.size(), 3u) << "the default descriptor";
    }
  }
}

// A descriptor stored under the name of an object that no longer exists (it
// went past the stand-ins: a spool file of a job deleted by an older
// spooler, a file removed by hand) is a gone object's: the new object made
// there takes what its folder passes on, never the stale one.
TEST_F(PlatformSecurityCheckTest, ANewObjectNeverTakesAGoneObjectsDescriptor) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Open", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Guarded", nullptr));
  // Alice may not write what is made in the guarded folder; users make files in both.
  Describe(u"C:\\Guarded", Dacl({{1, 0x3, FILE_WRITE_DATA, kAlice.Sid()}, {0, 0x3, 0x1F01FF, u"S-1-1-0"}}));
  const ObjectSecurity everyone = Dacl({{0, 0, 0x1F01FF, u"S-1-1-0"}});
  const ObjectSecurity systemOnly = Dacl({{0, 0, 0x1F01FF, u"S-1-5-18"}});
  struct Case {
    const char* what;
    const char16_t* path;
    ObjectSecurity stale;
    Identity maker;
    std::function<bool(const char16_t*)> make;
    Identity who;
    DWORD access;
    DWORD error;
    const char16_t* made = nullptr;  // a file `who` makes in the new folder instead
  } cases[] = {
      {"a stale open descriptor opens no guarded file", u"C:\\Guarded\\job.spl", everyone, Identity::Process(),
       [](const char16_t* p) {
         HANDLE h = CreateFileW(p, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h);
       },
       kAlice, GENERIC_WRITE, ERROR_ACCESS_DENIED},
      {"a stale closed descriptor keeps no user from the file it made", u"C:\\Open\\mine.txt", systemOnly, kBob,
       [](const char16_t* p) {
         HANDLE h = CreateFileW(p, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h);
       },
       kBob, GENERIC_READ | GENERIC_WRITE, 0},
      {"a stale open descriptor opens no guarded folder", u"C:\\Guarded\\sub", everyone, Identity::Process(),
       [](const char16_t* p) { return CreateDirectoryW(p, nullptr) != FALSE; }, kAlice, GENERIC_WRITE,
       ERROR_ACCESS_DENIED, u"C:\\Guarded\\sub\\alice.txt"},
      {"a stale open descriptor opens no guarded copy", u"C:\\Guarded\\copy.txt", everyone, Identity::Process(),
       [](const char16_t* p) {
         HANDLE h = CreateFileW(u"C:\\Open\\source.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h) && CopyFileW(u"C:\\Open\\source.txt", p, TRUE);
       },
       kAlice, GENERIC_WRITE, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Describe(c.path, c.stale);
    {
      Identity::ThreadScope scope(c.maker);
      ASSERT_TRUE(c.make(c.path));
    }
    EXPECT_EQ(c.made == nullptr ? OpenAs(c.who, c.path, c.access, OPEN_EXISTING)
                                : OpenAs(c.who, c.made, c.access, CREATE_NEW),
              c.error);
  }
}

// A file made with a descriptor of its own holds it from its making, over
// what its folder passes on and over a gone object's record; a file that
// stands keeps its own; one whose descriptor cannot be stored is not made.
TEST_F(PlatformSecurityCheckTest, AFileMadeWithItsOwnDescriptorHoldsItAndNotTheInheritedOne) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Jobs", nullptr));
  Describe(u"C:\\Jobs", Dacl({{0, 0x3, 0x1F01FF, u"S-1-1-0"}}));
  const ObjectSecurity given = Dacl({{0, 0, GENERIC_ALL, u"S-1-5-18"}, {0, 0, GENERIC_READ, kAlice.Sid()}});
  const auto make = [&](const char16_t* path, DWORD disposition) {
    SetLastError(0);
    HANDLE h = plat::CreateFileWithDescriptor(path, GENERIC_WRITE, disposition, FILE_ATTRIBUTE_NORMAL, given);
    const DWORD error = GetLastError();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return error;  // on success, ERROR_ALREADY_EXISTS where the file stood
  };
  struct Case {
    const char* what;
    const char16_t* path;
    std::function<void()> before;
    DWORD disposition;
    DWORD aliceReads, bobReads;
  } cases[] = {
      {"a new file holds the given descriptor", u"C:\\Jobs\\00001.SPL", [] {}, CREATE_NEW, 0,
       ERROR_ACCESS_DENIED},
      {"over a gone object's record", u"C:\\Jobs\\00002.SPL",
       [] { Describe(u"C:\\Jobs\\00002.SPL", Dacl({{0, 0, 0x1F01FF, u"S-1-1-0"}})); }, CREATE_NEW, 0,
       ERROR_ACCESS_DENIED},
      {"a standing file keeps its own", u"C:\\Jobs\\kept.SPL", [] { MakeFile(u"C:\\Jobs\\kept.SPL"); },
       OPEN_ALWAYS, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    ASSERT_EQ(make(c.path, c.disposition), c.disposition == OPEN_ALWAYS ? DWORD(ERROR_ALREADY_EXISTS) : 0u);
    EXPECT_EQ(OpenAs(kAlice, c.path, GENERIC_READ, OPEN_EXISTING), c.aliceReads);
    EXPECT_EQ(OpenAs(kBob, c.path, GENERIC_READ, OPEN_EXISTING), c.bobReads);
    if (c.disposition == CREATE_NEW) {
      const ObjectSecurity held = Read(c.path);
      ASSERT_EQ(held.dacl.size(), given.dacl.size());
      for (size_t i = 0; i < held.dacl.size(); ++i) {
        EXPECT_EQ(held.dacl[i].sid, given.dacl[i].sid);
        EXPECT_EQ(held.dacl[i].mask, given.dacl[i].mask);
        EXPECT_EQ(held.dacl[i].flags, given.dacl[i].flags);
      }
    }
  }
  // The store's disk full: no file, and the store's error.
  EXPECT_TRUE(InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit kSmall{20, 20};
    if (setrlimit(RLIMIT_FSIZE, &kSmall) != 0) return false;
    const DWORD kdwError = make(u"C:\\Jobs\\00003.SPL", CREATE_NEW);
    return kdwError != 0 && kdwError != ERROR_ACCESS_DENIED;
  }));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Jobs\\00003.SPL"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(make(u"C:\\Jobs\\00003.SPL", CREATE_NEW), 0u);
}

// Listing a folder (a search of its names, with or without a pattern)
// takes the right to list it, as an open of the folder would.
TEST_F(PlatformSecurityCheckTest, ListingAFolderTakesTheRightToListIt) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Listed", nullptr));
  MakeFile(u"C:\\Listed\\secret.txt");
  // Alice may open the file she knows but not list the folder (a folder's
  // read-data right); Bob lists it.
  Describe(u"C:\\Listed", Dacl({{1, 0x0, FILE_READ_DATA, kAlice.Sid()}, {0, 0x3, 0x1F01FF, u"S-1-1-0"}}));
  const struct {
    const char* what;
    Identity who;
    const char16_t* pattern;
    DWORD error;
  } cases[] = {
      {"a pattern, refused", kAlice, u"C:\\Listed\\*", ERROR_ACCESS_DENIED},
      {"a plain name, refused", kAlice, u"C:\\Listed\\secret.txt", ERROR_ACCESS_DENIED},
      {"granted", kBob, u"C:\\Listed\\*.txt", 0},
      {"a folder no descriptor reaches", kAlice, u"C:\\*", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Identity::ThreadScope scope(c.who);
    WIN32_FIND_DATAW data{};
    SetLastError(0);
    const HANDLE h = FindFirstFileW(c.pattern, &data);
    EXPECT_EQ(c.error, h == INVALID_HANDLE_VALUE ? GetLastError() : 0u);
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
  }
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Listed\\secret.txt", GENERIC_READ, OPEN_EXISTING), 0u);
}

// A library's data and a file's version block are read from the file with
// the caller's rights on it, as an open for reading would be.
TEST_F(PlatformSecurityCheckTest, LibrariesAndVersionBlocksAreReadWithTheCallersRights) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Mod", nullptr));
  const std::u16string library = u"C:\\Mod\\texts.dll", program = u"C:\\Mod\\app.exe";
  {
    const HANDLE h = CreateFileW(library.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const std::string text = "ORDAN-RESOURCES\t1\nS\t5\tfive\nR\t#24\t#2\tPGEvPg==\n";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr));
    CloseHandle(h);
  }
  MakeFile(program.c_str());
  ASSERT_TRUE(plat::WriteVersionResource(program.c_str(), plat::BuildVersionInfoBlock(1ull << 48, 0x0409, 0x04B0, {})));
  const auto loads = [](HMODULE h) { return h != nullptr && FreeLibrary(h); };
  const struct {
    const char* what;
    std::function<bool()> read;
    bool runs;  // needs the right to execute the file as well
  } reads[] = {
      {"a library loaded", [&] { return loads(LoadLibraryW(library.c_str())); }, true},
      {"a library loaded as data", [&] { return loads(plat::LoadLibraryAsData(library.c_str())); }, false},
      {"a library loaded as data, then as a module",
       [&] {
         const HMODULE data = plat::LoadLibraryAsData(library.c_str());
         const bool loaded = loads(LoadLibraryW(library.c_str()));
         return loads(data) && loaded;
       },
       true},
      {"an activation context",
       [&] {
         ACTCTXW actctx{};
         actctx.cbSize = sizeof(ACTCTXW);
         actctx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
         actctx.lpSource = library.c_str();
         actctx.lpResourceName = MAKEINTRESOURCEW(2);
         const HANDLE h = CreateActCtxW(&actctx);
         if (h == INVALID_HANDLE_VALUE) return false;
         ReleaseActCtx(h);
         return true;
       },
       false},
      {"a version block", [&] { return GetFileVersionInfoSizeW(program.c_str(), nullptr) != 0; }, false},
  };
  // Alice may not read the files, then may read but not run them; Bob may do all.
  for (const DWORD denied : {DWORD(FILE_READ_DATA), DWORD(FILE_EXECUTE)}) {
    const ObjectSecurity closed = Dacl({{1, 0, denied, kAlice.Sid()}, {0, 0, 0x1F01FF, u"S-1-1-0"}});
    Describe(library.c_str(), closed);
    Describe(program.c_str(), closed);
    for (const auto& r : reads) {
      SCOPED_TRACE(testing::Message() << r.what << ", denied " << denied);
      const bool refused = denied == FILE_READ_DATA || r.runs;
      {
        Identity::ThreadScope asAlice(kAlice);
        SetLastError(0);
        EXPECT_EQ(!refused, r.read());
        if (refused) {
          EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
        }
      }
      Identity::ThreadScope asBob(kBob);
      EXPECT_TRUE(r.read());
    }
  }
}

// The file beside a program that holds its version block is read with the
// caller's rights on it too: a link laid there to a file the caller may not
// read gives no block, to its own caller as to another.
TEST_F(PlatformSecurityCheckTest, AVersionBlocksSideFileIsReadWithTheCallersRightsOnIt) {
  for (const char16_t* pszFolder : {u"C:\\Secret", u"C:\\Temp"}) ASSERT_TRUE(CreateDirectoryW(pszFolder, nullptr));
  MakeFile(u"C:\\Secret\\kept.exe");
  ASSERT_TRUE(plat::WriteVersionResource(u"C:\\Secret\\kept.exe", plat::BuildVersionInfoBlock(1ull << 48, 0x0409, 0x04B0, {})));
  Describe(u"C:\\Secret\\kept.exe.rsrc", Dacl({{0, 0, 0x1F01FF, kBob.Sid()}}));
  MakeFile(u"C:\\Temp\\mine.exe");
  std::filesystem::create_symlink(m_c / "Secret" / "kept.exe.rsrc", m_c / "Temp" / "mine.exe.rsrc");
  {
    Identity::ThreadScope asAlice(kAlice);
    EXPECT_EQ(GetFileVersionInfoSizeW(u"C:\\Temp\\mine.exe", nullptr), 0u);
  }
  Identity::ThreadScope asBob(kBob);
  EXPECT_NE(GetFileVersionInfoSizeW(u"C:\\Temp\\mine.exe", nullptr), 0u);
}

// A program runs only for a caller with the right to execute its file.
TEST_F(PlatformSecurityCheckTest, AProgramStartsOnlyWithTheRightToExecuteIt) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Tools", nullptr));
  const std::string host = plat::ResolveHostPath(u"C:\\Tools\\run.exe");
  std::error_code ec;
  ASSERT_TRUE(std::filesystem::copy_file("/bin/true", host, ec)) << ec.message();
  Describe(u"C:\\Tools\\run.exe", Dacl({{1, 0, FILE_EXECUTE, kAlice.Sid()}, {0, 0, 0x1F01FF, u"S-1-1-0"}}));
  const auto start = [](const Identity& who) -> DWORD {
    Identity::ThreadScope scope(who);
    std::u16string line = u"C:\\Tools\\run.exe";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    SetLastError(0);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return GetLastError();
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
  };
  EXPECT_EQ(start(kAlice), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(start(kBob), 0u);
}

TEST_F(PlatformSecurityCheckTest, OpensNeedEveryAskedRightOfTheDescriptorThatApplies) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Sec", nullptr));
  MakeFile(u"C:\\Sec\\plain.txt");
  MakeFile(u"C:\\Sec\\users-read.txt");
  MakeFile(u"C:\\Sec\\bob-denied.txt");
  MakeFile(u"C:\\Sec\\sync-only.txt");
  Describe(u"C:\\Sec\\users-read.txt", Dacl({{0, 0, 0x1200A9, u"S-1-5-32-545"}}));
  Describe(u"C:\\Sec\\bob-denied.txt",
           Dacl({{1, 0, FILE_READ_DATA, kBob.Sid()}, {0, 0, 0x1F01FF, u"S-1-5-32-545"}}));
  // One right of the read set alone is no right to read.
  Describe(u"C:\\Sec\\sync-only.txt", Dacl({{0, 0, 0x100000 | 0x20000, u"S-1-1-0"}}));
  struct Case {
    const char* what;
    Identity who;
    const char16_t* path;
    DWORD access;
    DWORD error;
    const char16_t* made = nullptr;  // a file `who` makes in the new folder instead
  } cases[] = {
      {"no descriptor: the stand-in's rules", kAlice, u"C:\\Sec\\plain.txt", GENERIC_READ | GENERIC_WRITE, 0},
      {"users may read", kAlice, u"C:\\Sec\\users-read.txt", GENERIC_READ, 0},
      {"users may not write", kAlice, u"C:\\Sec\\users-read.txt", GENERIC_WRITE, ERROR_ACCESS_DENIED},
      {"a denial comes first", kBob, u"C:\\Sec\\bob-denied.txt", GENERIC_READ, ERROR_ACCESS_DENIED},
      {"others keep the grant", kAlice, u"C:\\Sec\\bob-denied.txt", GENERIC_READ | GENERIC_WRITE, 0},
      {"synchronize alone reads nothing", kAlice, u"C:\\Sec\\sync-only.txt", GENERIC_READ, ERROR_ACCESS_DENIED},
      {"but opens for what it grants", kAlice, u"C:\\Sec\\sync-only.txt", READ_CONTROL, 0},
      {"low integrity reads medium", kAlice.AtIntegrityLevel(kLow), u"C:\\Sec\\plain.txt", GENERIC_READ, 0},
      {"low integrity writes no medium file", kAlice.AtIntegrityLevel(kLow), u"C:\\Sec\\plain.txt",
       GENERIC_WRITE, ERROR_ACCESS_DENIED},
      {"nor makes one in a medium folder", kAlice.AtIntegrityLevel(kLow), u"C:\\Sec\\new.txt", GENERIC_WRITE,
       ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DWORD disposition = c.error == 0 || GetFileAttributesW(c.path) != INVALID_FILE_ATTRIBUTES ? OPEN_EXISTING
                                                                                                  : CREATE_NEW;
    EXPECT_EQ(OpenAs(c.who, c.path, c.access, disposition), c.error);
  }
  EXPECT_EQ(GetFileAttributesW(u"C:\\Sec\\new.txt"), INVALID_FILE_ATTRIBUTES);
  // The descriptor also guards copying out of the file.
  Identity::ThreadScope asBob(kBob);
  EXPECT_FALSE(CopyFileW(u"C:\\Sec\\bob-denied.txt", u"C:\\Sec\\copy.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetFileAttributesW(u"C:\\Sec\\copy.txt"), INVALID_FILE_ATTRIBUTES);
}

// The descriptors of a root's files hold wherever the root lies: a copy of
// the root in another folder, or the root moved there, refuses what the
// original refuses.
TEST_F(PlatformSecurityCheckTest, ARootCopiedOrMovedElsewhereKeepsItsFilesDescriptors) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Sec", nullptr));
  MakeFile(u"C:\\Sec\\bob-denied.txt");
  const ObjectSecurity kDenied = Dacl({{1, 0, FILE_READ_DATA, kBob.Sid()}, {0, 0, 0x1F01FF, u"S-1-5-32-545"}});
  Describe(u"C:\\Sec\\bob-denied.txt", kDenied);
  Describe(u"C:\\Sec", Dacl({{0, 0x3, 0x1200A9, u"S-1-5-32-545"}}));
  const auto expectTheOriginalsAnswers = [&] {
    EXPECT_EQ(OpenAs(kBob, u"C:\\Sec\\bob-denied.txt", GENERIC_READ, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Sec\\bob-denied.txt", GENERIC_READ, OPEN_EXISTING), 0u);
    // What the folder's entries give a new file: users read, nobody writes.
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Sec\\new.txt", GENERIC_WRITE, CREATE_NEW), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Read(u"C:\\Sec\\bob-denied.txt").dacl.size(), 2u);
  };
  expectTheOriginalsAnswers();
  const std::filesystem::path kCopy = m_root.string() + "-copy", kMoved = m_root.string() + "-moved";
  std::filesystem::copy(m_root, kCopy, std::filesystem::copy_options::recursive);
  for (const std::filesystem::path& krWhere : {kCopy, kMoved}) {
    SCOPED_TRACE(krWhere == kCopy ? "copied" : "moved");
    if (krWhere == kMoved) {
      plat::PlatformRoot::Set(m_root.string());
      std::filesystem::rename(kCopy, kMoved);
    }
    plat::PlatformRoot::Set(krWhere.string());
    expectTheOriginalsAnswers();
  }
  plat::PlatformRoot::Set(m_root.string());
  std::filesystem::remove_all(kMoved);
}

// A root whose records name its files by their full path (as roots made
// before did) keeps them: they are read, and a change writes the record
// anew in place of the old one.
TEST_F(PlatformSecurityCheckTest, ARecordNamingAFileByItsFullPathStillHolds) {
  // The file and the old record are made past the stand-ins, before any
  // check of this root has read its store.
  std::filesystem::create_directories(m_c / "Sec");
  { std::ofstream(m_c / "Sec" / "old.txt") << "x"; }
  std::u16string strName = plat::PlatformSecurity::FileObjectName(u"C:\\Sec\\old.txt");
  for (char16_t& c : strName)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  ASSERT_EQ(strName.rfind(u"file:/", 0), 0u);
  const std::filesystem::path kOld = StoreFileOfRecord(strName);
  std::filesystem::create_directories(kOld.parent_path());
  {
    std::ofstream out(kOld);
    out << std::string(strName.begin(), strName.end()) << "\n"
        << "A 1 0 1 " << std::string(kBob.Sid().begin(), kBob.Sid().end()) << "\n"
        << "A 0 0 2032127 S-1-5-32-545\n";
  }
  EXPECT_EQ(OpenAs(kBob, u"C:\\Sec\\old.txt", GENERIC_READ, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Sec\\old.txt", GENERIC_READ, OPEN_EXISTING), 0u);
  EXPECT_EQ(Read(u"C:\\Sec\\old.txt").dacl.size(), 2u);
  // Given again, the record takes the new name and the old one goes.
  Describe(u"C:\\Sec\\old.txt", Dacl({{0, 0, 0x1F01FF, u"S-1-5-32-545"}}));
  EXPECT_FALSE(std::filesystem::exists(kOld));
  EXPECT_EQ(OpenAs(kBob, u"C:\\Sec\\old.txt", GENERIC_READ, OPEN_EXISTING), 0u);
  EXPECT_EQ(Read(u"C:\\Sec\\old.txt").dacl.size(), 1u);
  // Removed with its object, whichever name it had.
  std::ofstream(kOld) << std::string(strName.begin(), strName.end()) << "\nA 1 0 1 S-1-1-0\n";
  EXPECT_TRUE(DeleteFileW(u"C:\\Sec\\old.txt"));
  EXPECT_FALSE(std::filesystem::exists(kOld));
}

// A record written past the stand-ins in another form than theirs (spaces
// and tabs between its fields, a sign, a word after the trustee) is read as
// it always was; a damaged one gives no descriptor.
TEST_F(PlatformSecurityCheckTest, ARecordWrittenByHandIsReadAsEver) {
  // Made before any check of this root has read its store.
  std::filesystem::create_directories(m_c / "Hand");
  std::filesystem::create_directories(m_root / "security");
  const struct {
    const char* pszFile;
    const char* pszEntries;
    DWORD dwAliceReads;
  } kaCases[] = {
      {"spaced.txt", "A  0 0\t2032127 S-1-5-18 and more\n", DWORD(ERROR_ACCESS_DENIED)},
      {"signed.txt", "A 0 0 +2032127 S-1-5-18\n", DWORD(ERROR_ACCESS_DENIED)},
      {"zeros.txt", "A 000 0 02032127 S-1-5-18\nL 8192 0 1", DWORD(ERROR_ACCESS_DENIED)},
      {"cut.txt", "A 0 0 2032127\n", 0u},
      {"unknown.txt", "A 0 0 2032127 S-1-5-18\nX 1\n", 0u},
  };
  for (const auto& krCase : kaCases) {
    std::ofstream(m_c / "Hand" / krCase.pszFile) << "x";
    const std::string kstrPath = "C:\\Hand\\" + std::string(krCase.pszFile);
    std::u16string strName = plat::PlatformSecurity::FileObjectName(std::u16string(kstrPath.begin(), kstrPath.end()).c_str());
    for (char16_t& c : strName)
      if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    const std::u16string kstrRecord = u"rootfile:" + strName.substr(5 + m_root.string().size());
    std::ofstream(StoreFileOfRecord(kstrRecord)) << std::string(kstrRecord.begin(), kstrRecord.end()) << "\n"
                                                 << krCase.pszEntries;
  }
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszFile);
    const std::string kstrPath = "C:\\Hand\\" + std::string(krCase.pszFile);
    EXPECT_EQ(OpenAs(kAlice, std::u16string(kstrPath.begin(), kstrPath.end()).c_str(), GENERIC_READ, OPEN_EXISTING),
              krCase.dwAliceReads);
  }
}

// A folder prepared for low-integrity users: they may add their own folder,
// whose creator alone gets full control; nobody reaches another's folder.
TEST_F(PlatformSecurityCheckTest, NewObjectsInheritTheFoldersEntriesWithTheirCreatorAsOwner) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Low", nullptr));
  ObjectSecurity low = Dacl({{0, 0x0, 0x1200A5, u"S-1-5-32-545"},
                             {0, 0xB, 0x1F01FF, u"S-1-3-0"},
                             {0, 0x3, 0x1F01FF, u"S-1-5-18"}});
  low.hasLabel = true;
  low.labelLevel = kLow;
  low.labelFlags = 0x3;
  low.labelPolicy = 0x1;
  Describe(u"C:\\Low", low);
  const Identity lowAlice = kAlice.AtIntegrityLevel(kLow);
  {
    Identity::ThreadScope scope(lowAlice);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Low\\alice", nullptr));
    EXPECT_EQ(OpenAs(lowAlice, u"C:\\Low\\alice\\data.bin", GENERIC_READ | GENERIC_WRITE, CREATE_NEW), 0u);
  }
  const ObjectSecurity made = Read(u"C:\\Low\\alice");
  ASSERT_TRUE(made.hasLabel);
  EXPECT_EQ(made.labelLevel, kLow);
  bool fCreatorEntry = false;
  for (const AccessEntry& e : made.dacl) {
    EXPECT_NE(e.sid == u"S-1-5-32-545" && !(e.flags & 0x8), true) << "the Users entry is not inherited";
    if (e.sid == kAlice.Sid() && e.mask == 0x1F01FF && !(e.flags & 0x8)) fCreatorEntry = true;
  }
  EXPECT_TRUE(fCreatorEntry);
  struct Case {
    const char* what;
    Identity who;
    const char16_t* path;
    DWORD access;
    DWORD disposition;
    DWORD error;
  } cases[] = {
      {"the creator reads and writes", lowAlice, u"C:\\Low\\alice\\data.bin", GENERIC_READ | GENERIC_WRITE,
       OPEN_EXISTING, 0},
      {"another user cannot read", kBob, u"C:\\Low\\alice\\data.bin", GENERIC_READ, OPEN_EXISTING,
       ERROR_ACCESS_DENIED},
      {"nor write into the folder", kBob.AtIntegrityLevel(kLow), u"C:\\Low\\alice\\bob.bin", GENERIC_WRITE,
       CREATE_NEW, ERROR_ACCESS_DENIED},
      {"users list the base folder", kBob, u"C:\\Low", 0x100001, OPEN_EXISTING, 0},
      {"but write no file in it", kBob, u"C:\\Low\\bob.bin", GENERIC_WRITE, CREATE_NEW, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OpenAs(c.who, c.path, c.access, c.disposition), c.error);
  }
  // Deleting needs DELETE or the folder's delete-child.
  Identity::ThreadScope asBob(kBob);
  EXPECT_FALSE(DeleteFileW(u"C:\\Low\\alice\\data.bin"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Low\\alice"));
  EXPECT_NE(GetFileAttributesW(u"C:\\Low\\alice\\data.bin"), INVALID_FILE_ATTRIBUTES);
}

// The user who runs the tests owns what it makes: a descriptor that denies
// that user now refuses it, while the owner may still change the list.
TEST_F(PlatformSecurityCheckTest, TheProcessUserIsRefusedByADenyingDescriptorButKeepsTheOwnersRights) {
  MakeFile(u"C:\\mine.txt");
  Describe(u"C:\\mine.txt", Dacl({{1, 0, 0x1F01FF & ~0x60000u, Identity::Process().Sid()},
                                  {0, 0, 0x1F01FF, u"S-1-1-0"}}));
  SetLastError(0);
  EXPECT_EQ(CreateFileW(u"C:\\mine.txt", GENERIC_READ, 7, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE h = CreateFileW(u"C:\\mine.txt", READ_CONTROL | WRITE_DAC, 7, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

// Descriptors follow their objects: what is made again at a deleted or
// moved-away name starts with the default rights, and what moved keeps its own.
TEST_F(PlatformSecurityCheckTest, DescriptorsFollowTheirObjectsThroughDeletesAndMoves) {
  // Only the local system account: the process's own user is refused.
  const ObjectSecurity closed = Dacl({{0, 0, 0x1F01FF, u"S-1-5-18"}});
  const auto isClosed = [](const char16_t* path) {
    const ObjectSecurity security = Read(path);
    return security.dacl.size() == 1 && security.dacl[0].sid == u"S-1-5-18";
  };
  const Identity admin = Identity::Account(u"sec-admin", true);
  struct Case {
    const char* what;
    std::vector<const char16_t*> folders, files, described;
    std::function<bool()> act;
    const char16_t* carries;  // now has the moved descriptor, or null
    std::vector<const char16_t*> fresh;  // made again where missing (a folder ends in a backslash)
  } cases[] = {
      {"a deleted file's name starts afresh", {u"C:\\F1"}, {u"C:\\F1\\gone.txt"}, {u"C:\\F1\\gone.txt"},
       [] { return DeleteFileW(u"C:\\F1\\gone.txt") != FALSE; }, nullptr, {u"C:\\F1\\gone.txt"}},
      {"a removed folder's name starts afresh", {u"C:\\F2", u"C:\\F2\\gone"}, {}, {u"C:\\F2\\gone"},
       [] { return RemoveDirectoryW(u"C:\\F2\\gone") != FALSE; }, nullptr, {u"C:\\F2\\gone\\"}},
      {"a renamed file keeps its rights", {u"C:\\F3"}, {u"C:\\F3\\a.txt"}, {u"C:\\F3\\a.txt"},
       [] { return MoveFileW(u"C:\\F3\\a.txt", u"C:\\F3\\b.txt") != FALSE; }, u"C:\\F3\\b.txt",
       {u"C:\\F3\\a.txt"}},
      {"a renamed folder takes its child's along", {u"C:\\F4", u"C:\\F4\\dir"}, {u"C:\\F4\\dir\\x.txt"},
       {u"C:\\F4\\dir\\x.txt"}, [] { return MoveFileExW(u"C:\\F4\\dir", u"C:\\F4\\moved", 0) != FALSE; },
       u"C:\\F4\\moved\\x.txt", {u"C:\\F4\\dir\\", u"C:\\F4\\dir\\x.txt"}},
      {"a replaced target's descriptor goes", {u"C:\\F5"}, {u"C:\\F5\\new.txt", u"C:\\F5\\target.txt"},
       {u"C:\\F5\\target.txt"},
       [] { return MoveFileExW(u"C:\\F5\\new.txt", u"C:\\F5\\target.txt", MOVEFILE_REPLACE_EXISTING) != FALSE; },
       nullptr, {u"C:\\F5\\target.txt"}},
      {"a file closed with delete-on-close starts afresh", {u"C:\\F6"}, {u"C:\\F6\\temp.txt"}, {u"C:\\F6\\temp.txt"},
       [] {
         HANDLE h = CreateFileW(u"C:\\F6\\temp.txt", DELETE, 7, nullptr, OPEN_EXISTING,
                                FILE_FLAG_DELETE_ON_CLOSE, nullptr);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h) != FALSE;
       },
       nullptr, {u"C:\\F6\\temp.txt"}},
      {"a deleted tree's names start afresh", {u"C:\\F8", u"C:\\F8\\tree", u"C:\\F8\\tree\\sub"},
       {u"C:\\F8\\tree\\sub\\deep.txt"}, {u"C:\\F8\\tree\\sub", u"C:\\F8\\tree\\sub\\deep.txt"},
       [] {
         Identity::ThreadScope asSystem(Identity::LocalSystem());
         SHFILEOPSTRUCTW op{};
         op.wFunc = FO_DELETE;
         op.pFrom = u"C:\\F8\\tree\0";
         op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
         return SHFileOperationW(&op) == 0;
       },
       nullptr, {u"C:\\F8\\tree\\", u"C:\\F8\\tree\\sub\\", u"C:\\F8\\tree\\sub\\deep.txt"}},
      {"a delayed rename moves the rights at the restart", {u"C:\\F7"}, {u"C:\\F7\\old.dll", u"C:\\F7\\new.dll"},
       {u"C:\\F7\\old.dll"},
       [&admin] {
         Identity::ThreadScope asAdmin(admin);
         if (!MoveFileExW(u"C:\\F7\\old.dll", u"C:\\F7\\new.dll", MOVEFILE_DELAY_UNTIL_REBOOT)) return false;
         plat::RunPendingFileRenameOperations();
         return GetFileAttributesW(u"C:\\F7\\old.dll") == INVALID_FILE_ATTRIBUTES;
       },
       u"C:\\F7\\new.dll", {u"C:\\F7\\old.dll"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char16_t* folder : c.folders) ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
    for (const char16_t* file : c.files) MakeFile(file);
    for (const char16_t* path : c.described) Describe(path, closed);
    ASSERT_TRUE(c.act());
    if (c.carries != nullptr) {
      EXPECT_TRUE(isClosed(c.carries));
      EXPECT_EQ(OpenAs(kAlice, c.carries, GENERIC_READ, OPEN_EXISTING), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    for (const char16_t* again : c.fresh) {
      std::u16string path = again;
      const bool folder = path.back() == u'\\';
      if (folder) {
        path.pop_back();
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
      } else if (GetFileAttributesW(again) == INVALID_FILE_ATTRIBUTES) {
        MakeFile(again);
      }
      SCOPED_TRACE(std::string(path.begin(), path.end()));
      EXPECT_FALSE(isClosed(path.c_str()));
      EXPECT_EQ(Read(path.c_str()).dacl.size(), 3u) << "the default descriptor";
      const DWORD access = folder ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
      EXPECT_EQ(OpenAs(Identity::Process(), path.c_str(), access, OPEN_EXISTING), 0u);
    }
  }
}

// A system folder's descriptor removed by this process is given again at its
// next check: the folder never stands open to a plain user meanwhile.
TEST_F(PlatformSecurityCheckTest, ASystemFoldersDescriptorRemovedHereIsGivenAgainAtTheNextCheck) {
  {
    Identity::ThreadScope asAdministrator(Identity::Account(u"sec-admin", true));
    CreateDirectoryW(u"C:\\Windows", nullptr);
  }
  ASSERT_NE(GetFileAttributesW(u"C:\\Windows"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Windows\\made.txt", GENERIC_WRITE, CREATE_NEW),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  plat::PlatformSecurity::ObjectDeleted(plat::PlatformSecurity::FileObjectName(u"C:\\Windows"));
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Windows\\made.txt", GENERIC_WRITE, CREATE_NEW),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Read(u"C:\\Windows").dacl.size(), 3u);
}

// A system folder's record removed past the platform (alone, or among more
// records than one look at the store lists) is given again when the store
// next changes, and the record another process wrote is read.
TEST_F(PlatformSecurityCheckTest, ASystemFoldersRecordLostPastThePlatformIsGivenAgainAtTheNextChange) {
  struct Case {
    const char* what;
    int records;  // the store's records of other objects by then
  };
  const Case cases[] = {{"removed", 0}, {"removed among many records", 1200}};
  {
    Identity::ThreadScope asAdministrator(Identity::Account(u"sec-admin", true));
    CreateDirectoryW(u"C:\\Windows", nullptr);
  }
  ASSERT_EQ(Read(u"C:\\Windows").dacl.size(), 3u);
  const std::filesystem::path kFile = StoreFileOfRecord(u"rootfile:/drive_c/windows");
  int kept = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeepDescriptors(kept, c.records);
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(kFile)));
    ASSERT_TRUE(std::filesystem::remove(kFile));
    // Another process closes a file of its own for each case to all but the
    // administrators: this process judges by that record too.
    const std::u16string kElsewhere = u"C:\\Elsewhere-" + std::u16string(1, char16_t(u'a' + (&c - cases))) + u".txt";
    MakeFile(kElsewhere.c_str());
    ASSERT_EQ(OpenAs(kAlice, kElsewhere.c_str(), GENERIC_READ, OPEN_EXISTING), 0u);
    ASSERT_TRUE(InChild([&] {
      return plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(kElsewhere.c_str()),
                                           Dacl({{0, 0, 0x1F01FF, u"S-1-5-32-544"}}));
    }));
    EXPECT_EQ(OpenAs(kAlice, kElsewhere.c_str(), GENERIC_READ, OPEN_EXISTING), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(OpenAs(kAlice, u"C:\\Windows\\made.txt", GENERIC_WRITE, CREATE_NEW),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(kFile)));
    EXPECT_EQ(Read(u"C:\\Windows").dacl.size(), 3u) << "the default descriptor";
  }
}

// A folder moved with its descriptor leaves nothing of it at its old name:
// a folder made there again past the file calls, and what lies in it, is
// judged by the folder above, in this process as in any other.
TEST_F(PlatformSecurityCheckTest, AMovedFoldersOldNameKeepsNothingOfItsDescriptor) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Moves", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Moves\\dir", nullptr));
  MakeFile(u"C:\\Moves\\dir\\in.txt");
  Describe(u"C:\\Moves\\dir", Dacl({{0, 0x3, 0x1F01FF, u"S-1-5-18"}}));
  // Read here before the move, as a job reads what it then moves.
  EXPECT_EQ(OpenAs(Identity::Process(), u"C:\\Moves\\dir\\in.txt", GENERIC_READ, OPEN_EXISTING),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  {
    Identity::ThreadScope asSystem(Identity::LocalSystem());
    ASSERT_TRUE(MoveFileExW(u"C:\\Moves\\dir", u"C:\\Moves\\moved", 0));
  }
  std::filesystem::create_directory(plat::ResolveHostPath(u"C:\\Moves") + "/dir");
  std::ofstream(plat::ResolveHostPath(u"C:\\Moves") + "/dir/again.txt") << "x";
  EXPECT_EQ(OpenAs(Identity::Process(), u"C:\\Moves\\dir\\again.txt", GENERIC_READ, OPEN_EXISTING), 0u);
  EXPECT_EQ(OpenAs(Identity::Process(), u"C:\\Moves\\moved\\in.txt", GENERIC_READ, OPEN_EXISTING),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(InChild([] {
    return OpenAs(Identity::Process(), u"C:\\Moves\\dir\\again.txt", GENERIC_READ, OPEN_EXISTING) == 0;
  }));
}

}  // namespace

// The root's system folders carry the platform's default descriptor from the
// start: a plain user reads and runs there but creates, overwrites and
// deletes nothing; an administrator and the local system account do, and
// what they make there is protected the same way.
TEST_F(PlatformSecurityCheckTest, ThePlainUserOnlyReadsInTheSystemFolders) {
  const Identity kAdministrator = Identity::Account(u"sec-admin", true);
  {
    Identity::ThreadScope asAdministrator(kAdministrator);
    for (const char16_t* folder : {u"C:\\Windows", u"C:\\Windows\\System32", u"C:\\Windows\\System32\\spool",
                                   u"C:\\Windows\\System32\\spool\\drivers",
                                   u"C:\\Windows\\System32\\spool\\drivers\\x64",
                                   u"C:\\Windows\\System32\\spool\\drivers\\x64\\3"})
      ASSERT_TRUE(CreateDirectoryW(folder, nullptr)) << GetLastError();
    MakeFile(u"C:\\Windows\\System32\\kept.dll");
    MakeFile(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\portkeep.dll");
  }
  struct Case {
    const char16_t* pszPath;
    DWORD dwAccess;
    DWORD dwDisposition;
  };
  const Case kCases[] = {
      {u"C:\\Windows\\System32\\new.dll", GENERIC_WRITE, CREATE_NEW},
      {u"C:\\Windows\\System32\\kept.dll", GENERIC_WRITE, OPEN_EXISTING},
      {u"C:\\Windows\\System32\\kept.dll", GENERIC_WRITE, CREATE_ALWAYS},
      {u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\portkeep.dll", GENERIC_WRITE, OPEN_EXISTING},
      {u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\other.dll", GENERIC_WRITE, CREATE_NEW},
      {u"C:\\Windows\\System32\\spool\\PRINTERS", GENERIC_WRITE, CREATE_NEW},
      {u"C:\\Windows\\win.ini", GENERIC_WRITE, CREATE_NEW},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.pszPath, c.pszPath + std::char_traits<char16_t>::length(c.pszPath)));
    EXPECT_EQ(OpenAs(kAlice, c.pszPath, c.dwAccess, c.dwDisposition), DWORD(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Windows\\System32\\kept.dll", GENERIC_READ | GENERIC_EXECUTE, OPEN_EXISTING), 0u);
  {
    Identity::ThreadScope asAlice(kAlice);
    EXPECT_FALSE(DeleteFileW(u"C:\\Windows\\System32\\kept.dll"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(CreateDirectoryW(u"C:\\Windows\\System32\\mine", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(RemoveDirectoryW(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3"));
    EXPECT_FALSE(MoveFileExW(u"C:\\Windows\\System32\\kept.dll", u"C:\\Windows\\System32\\moved.dll", 0));
    // Deleting on close takes the right to delete, however the file is opened.
    HANDLE hDoomed = CreateFileW(u"C:\\Windows\\System32\\kept.dll", GENERIC_READ, 7, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    EXPECT_EQ(hDoomed, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    if (hDoomed != INVALID_HANDLE_VALUE) CloseHandle(hDoomed);
    // Changing attributes takes FILE_WRITE_ATTRIBUTES, which Users lack there.
    SetLastError(0);
    EXPECT_FALSE(SetFileAttributesW(u"C:\\Windows\\System32\\kept.dll", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(GetFileAttributesW(u"C:\\Windows\\System32\\kept.dll") & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY),
            0u);
  {
    Identity::ThreadScope asAdministrator(kAdministrator);
    EXPECT_TRUE(SetFileAttributesW(u"C:\\Windows\\System32\\kept.dll", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(SetFileAttributesW(u"C:\\Windows\\System32\\kept.dll", FILE_ATTRIBUTE_NORMAL));
  }
  EXPECT_EQ(GetFileAttributesW(u"C:\\Windows\\System32\\new.dll"), INVALID_FILE_ATTRIBUTES);
  for (const Identity& who : {kAdministrator, Identity::LocalSystem()}) {
    EXPECT_EQ(OpenAs(who, u"C:\\Windows\\System32\\kept.dll", GENERIC_WRITE, OPEN_EXISTING), 0u);
    EXPECT_EQ(OpenAs(who, u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\other.dll", GENERIC_WRITE, OPEN_ALWAYS),
              0u);
  }
  Identity::ThreadScope asAdministrator(kAdministrator);
  EXPECT_TRUE(DeleteFileW(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\other.dll"));
}

// A protected file has one judge whatever name reaches it: /proc's views of
// a process's root and folder, a link laid or copied on the way, or Z:
// into the root. The root's own state (its descriptor store, hives and
// keys) is reached by no file call but the local system account's.
// A host path with "." or "..", or a doubled separator, in it is judged as
// the file it reaches, as one through a link is.
TEST_F(PlatformSecurityCheckTest, AHostPathWithDotsIsJudgedAsTheFileItReaches) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Dots", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Dots\\sub", nullptr));
  MakeFile(u"C:\\Dots\\kept.txt");
  Describe(u"C:\\Dots\\kept.txt", Dacl({{0, 0, 0x1F01FF, u"S-1-5-18"}}));
  const std::string kstrFolder = (m_c / "Dots").string();
  Identity::ThreadScope asAlice(kAlice);
  for (const std::string& krWay : {kstrFolder + "/kept.txt", kstrFolder + "/sub/../kept.txt", kstrFolder + "/./kept.txt",
                                   kstrFolder + "/sub/./../kept.txt", kstrFolder + "//kept.txt"}) {
    SCOPED_TRACE(krWay);
    EXPECT_FALSE(plat::PlatformSecurity::CheckFileOpen(krWay, GENERIC_READ, false));
    EXPECT_EQ(plat::PlatformSecurity::OpenChecked(krWay, GENERIC_READ, O_RDONLY, 0), -1);
  }
  EXPECT_TRUE(plat::PlatformSecurity::CheckFileOpen(kstrFolder + "/sub/../sub", GENERIC_READ, false));
}

TEST_F(PlatformSecurityCheckTest, EveryNameOfAProtectedFileMeetsItsCheck) {
  const Identity kAdministrator = Identity::Account(u"sec-admin", true);
  {
    Identity::ThreadScope asAdministrator(kAdministrator);
    for (const char16_t* folder : {u"C:\\Windows", u"C:\\Windows\\System32", u"C:\\Temp"})
      ASSERT_TRUE(CreateDirectoryW(folder, nullptr)) << GetLastError();
    MakeFile(u"C:\\Windows\\System32\\kept.dll");
  }
  std::u16string root = plat::ToWindowsPath(m_root.string()).substr(2);  // "\tmp\ordan-root-..."
  const std::string store = (m_root / "security").string();
  std::string storeFile;
  for (const auto& entry : std::filesystem::directory_iterator(store)) storeFile = entry.path().filename().string();
  ASSERT_FALSE(storeFile.empty());
  const std::u16string storeName = root + u"\\security\\" + std::u16string(storeFile.begin(), storeFile.end());
  std::filesystem::create_directory_symlink("/", m_c / "Temp" / "laid");
  {
    // The shell copies no link that leads out of the drives: /proc's view
    // of a process's root would be a way to all of the host.
    Identity::ThreadScope asAlice(kAlice);
    EXPECT_NE(ShellOperation(FO_COPY, u"Z:\\proc\\self\\root", u"C:\\Temp\\copied"), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_c / "Temp" / "copied")));
  // As such a copy made before: laid past the stand-ins, still judged.
  std::filesystem::create_directory_symlink("/", m_c / "Temp" / "copied");
  const std::string pidText = "\\" + std::to_string(getpid());
  const std::u16string pid(pidText.begin(), pidText.end());
  const std::u16string kSystemFile = root + u"\\drive_c\\Windows\\System32\\kept.dll";
  const std::u16string kNewFile = root + u"\\drive_c\\Windows\\System32\\x.dll";
  const std::u16string kNames[] = {
      u"Z:\\proc\\self\\root" + kSystemFile,
      u"Z:\\proc\\self\\root" + kNewFile,
      u"Z:\\proc" + pid + u"\\root" + kSystemFile,
      u"Z:" + kSystemFile,
      u"Z:\\proc\\self\\cwd\\Windows\\System32\\kept.dll",
      u"C:\\Temp\\laid" + kSystemFile,
      u"C:\\Temp\\laid" + kNewFile,
      u"C:\\Temp\\copied" + kSystemFile,
      u"C:\\Temp\\copied" + kNewFile,
      u"Z:" + storeName,
      u"C:\\Temp\\copied" + storeName,
      u"C:\\Temp\\laid" + root + u"\\security\\0123456789abcdef.sd",
      u"Z:" + root + u"\\registry\\new.db",
  };
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(m_c);
  for (const std::u16string& name : kNames) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    for (DWORD disposition : {DWORD(OPEN_EXISTING), DWORD(OPEN_ALWAYS), DWORD(CREATE_ALWAYS)})
      EXPECT_NE(OpenAs(kAlice, name.c_str(), GENERIC_WRITE, disposition), 0u);
    Identity::ThreadScope asAlice(kAlice);
    EXPECT_FALSE(DeleteFileW(name.c_str()));
  }
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(std::filesystem::exists(m_c / "Windows" / "System32" / "kept.dll"));
  EXPECT_FALSE(std::filesystem::exists(m_c / "Windows" / "System32" / "x.dll"));
  EXPECT_TRUE(std::filesystem::exists(m_root / "security" / storeFile));
  EXPECT_EQ(std::filesystem::file_size(m_c / "Windows" / "System32" / "kept.dll"), 0u);
  // Reading the state is refused too: the store says who may do what to
  // whom, another account's protection key opens her blobs and her hive
  // holds her passcode, and the broker's key proves its frames.
  const std::string bob(kBob.Sid().begin(), kBob.Sid().end());
  for (const std::string& state : {"/users/" + bob + "/protect/key", "/registry/users/" + bob + ".db",
                                   std::string("/machine/protect/key"), std::string("/spooler/portkeep.key")}) {
    std::filesystem::create_directories(m_root.string() + state.substr(0, state.rfind('/')));
    std::ofstream(m_root.string() + state) << "kept";
  }
  const std::u16string kStateNames[] = {
      storeName,
      root + u"\\users\\" + kBob.Sid() + u"\\protect\\key",
      root + u"\\registry\\users\\" + kBob.Sid() + u".db",
      root + u"\\machine\\protect\\key",
      root + u"\\spooler\\portkeep.key",
  };
  for (const std::u16string& state : kStateNames)
    for (const std::u16string way :
         {u"Z:", u"Z:\\proc\\self\\root", u"C:\\Temp\\laid", u"C:\\Temp\\copied"}) {
      SCOPED_TRACE(std::string(way.begin(), way.end()) + std::string(state.begin(), state.end()));
      // Z: names no file through /proc's link to the root.
      const DWORD kdwRefused = way.rfind(u"Z:\\proc", 0) == 0 ? DWORD(ERROR_PATH_NOT_FOUND) : DWORD(ERROR_ACCESS_DENIED);
      EXPECT_EQ(OpenAs(kAlice, (way + state).c_str(), GENERIC_READ, OPEN_EXISTING), kdwRefused);
      EXPECT_EQ(OpenAs(kAdministrator, (way + state).c_str(), GENERIC_READ, OPEN_EXISTING), kdwRefused);
    }
  // The names that are no other way to a protected file still serve.
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Temp\\laid\\tmp", GENERIC_READ, OPEN_EXISTING), 0u);
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Temp\\laid\\proc\\self\\status", GENERIC_READ, OPEN_EXISTING), 0u);
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Windows\\System32\\kept.dll", GENERIC_READ, OPEN_EXISTING), 0u);
}

// Everything of the root outside its drives, temporary and font folders is
// its own state, whatever its name: a folder or file no check names (as
// devlink's record of the device and the font memo were) answers no file
// call but the local system account's, as the descriptor store does.
TEST_F(PlatformSecurityCheckTest, EverythingOfTheRootButItsDrivesTempAndFontsIsTheSystemsAlone) {
  const Identity kAdministrator = Identity::Account(u"sec-admin", true);
  for (const char* pszFolder : {"devlink", "gdi", "later", "unc/server/share", "temp", "fonts"})
    std::filesystem::create_directories(m_root / pszFolder);
  for (const char* pszFile : {"devlink/loopback-peers", "gdi/font-matches", "later/kept", "kept-at-the-top"})
    std::ofstream(m_root / pszFile) << "kept";
  const std::u16string kRoot = u"Z:" + plat::ToWindowsPath(m_root.string()).substr(2);
  struct Case {
    std::u16string strName;
    bool fServed;
    bool fUsersWrite = true;  // served, a plain user writes there too
  } const kCases[] = {
      {kRoot + u"\\devlink\\loopback-peers", false},
      {kRoot + u"\\devlink\\loopback-peers.new", false},
      {kRoot + u"\\gdi\\font-matches", false},
      {kRoot + u"\\later\\kept", false},
      {kRoot + u"\\later\\new", false},
      {kRoot + u"\\kept-at-the-top", false},
      {kRoot + u"\\new-at-the-top", false},
      {u"C:\\new", true},
      {u"\\\\server\\share\\new", true},
      {kRoot + u"\\temp\\new", true},
      {kRoot + u"\\fonts\\new", true, false},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(std::string(krCase.strName.begin(), krCase.strName.end()));
    const DWORD kdwAnswer = krCase.fServed ? 0u : DWORD(ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenAs(kAlice, krCase.strName.c_str(), GENERIC_WRITE, OPEN_ALWAYS),
              krCase.fUsersWrite ? kdwAnswer : DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(OpenAs(kAdministrator, krCase.strName.c_str(), GENERIC_WRITE, OPEN_ALWAYS), kdwAnswer);
    if (!krCase.fServed) {
      Identity::ThreadScope asAlice(kAlice);
      EXPECT_FALSE(DeleteFileW(krCase.strName.c_str()));
      EXPECT_FALSE(MoveFileExW(krCase.strName.c_str(), u"C:\\moved", 0));
    }
    EXPECT_EQ(OpenAs(Identity::LocalSystem(), krCase.strName.c_str(), GENERIC_WRITE, OPEN_ALWAYS), 0u);
  }
  {
    Identity::ThreadScope asAlice(kAlice);
    EXPECT_FALSE(CreateDirectoryW((kRoot + u"\\later\\mine").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW((kRoot + u"\\mine").c_str(), nullptr));
  }
  for (const char* pszFile : {"devlink/loopback-peers", "gdi/font-matches", "later/kept", "kept-at-the-top"})
    EXPECT_EQ(ReadAllOf(m_root / pszFile), "kept") << pszFile;
  EXPECT_FALSE(std::filesystem::exists(m_root / "mine"));
  EXPECT_FALSE(std::filesystem::exists(m_c / "moved"));
}

// A generation of the root beside it, one being learned ("ROOT.new-...") or
// one set aside to be removed ("ROOT.old-..."), holds the hives, the
// descriptor store and the broker's key as the root does: no account but the
// system reads or changes it by its own (Z:) names. A folder beside of
// another name is the host's as before.
TEST_F(PlatformSecurityCheckTest, AGenerationOfTheRootBesideItIsTheSystemsAlone) {
  const Identity kAdministrator = Identity::Account(u"sec-admin", true);
  const std::string kstrRoot = m_root.string();
  struct Case {
    std::string strFolder;  // beside the root
    bool fServed;
  } const kCases[] = {
      {kstrRoot + ".new-123-abcdef", false},
      {kstrRoot + ".old-123-abcdef", false},
      {kstrRoot + ".new-9", false},
      {kstrRoot + "-other", true},
      {kstrRoot + ".newer", true},
  };
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.strFolder);
    std::filesystem::create_directories(krCase.strFolder + "/registry");
    std::ofstream(krCase.strFolder + "/registry/machine.db") << "kept";
    const DWORD kdwAnswer = krCase.fServed ? 0u : DWORD(ERROR_ACCESS_DENIED);
    const std::u16string kstrHive = plat::ToWindowsPath(krCase.strFolder + "/registry/machine.db");
    ASSERT_EQ(kstrHive.rfind(u"Z:", 0), 0u);
    for (const Identity& krWho : {kAlice, kAdministrator}) {
      EXPECT_EQ(OpenAs(krWho, kstrHive.c_str(), GENERIC_READ, OPEN_EXISTING), kdwAnswer);
      EXPECT_EQ(OpenAs(krWho, plat::ToWindowsPath(krCase.strFolder + "/new").c_str(), GENERIC_WRITE, OPEN_ALWAYS),
                kdwAnswer);
    }
    EXPECT_EQ(OpenAs(Identity::LocalSystem(), kstrHive.c_str(), GENERIC_READ, OPEN_EXISTING), 0u);
    EXPECT_EQ(ReadAllOf(krCase.strFolder + "/registry/machine.db"), "kept");
    std::error_code ec;
    std::filesystem::remove_all(krCase.strFolder, ec);
  }
}

// A link laid in the drives to a folder outside the root is no way to do
// there what no descriptor reaches: such an object takes the platform's
// default descriptor (Users read and run), while its own name (Z:) keeps
// the host's rule.
TEST_F(PlatformSecurityCheckTest, AnObjectOutsideTheRootReachedFromTheDrivesTakesTheDefaultDescriptor) {
  const Identity kAdministrator = Identity::Account(u"sec-admin", true);
  ordantest::ScratchFolder outside("ordan-outside");
  ASSERT_TRUE(outside.Made());
  std::ofstream(outside / "kept.txt") << "kept";
  std::filesystem::create_directories(m_c / "Temp");
  std::filesystem::create_directory_symlink(outside.Path(), m_c / "Temp" / "out");
  const std::u16string kOwnName = plat::ToWindowsPath(outside / "kept.txt");
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Temp\\out\\kept.txt", GENERIC_READ, OPEN_EXISTING), 0u);
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Temp\\out\\kept.txt", GENERIC_WRITE, OPEN_EXISTING),
            DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(OpenAs(kAlice, u"C:\\Temp\\out\\new.txt", GENERIC_WRITE, CREATE_NEW), DWORD(ERROR_ACCESS_DENIED));
  {
    Identity::ThreadScope asAlice(kAlice);
    EXPECT_FALSE(DeleteFileW(u"C:\\Temp\\out\\kept.txt"));
    EXPECT_FALSE(CreateDirectoryW(u"C:\\Temp\\out\\made", nullptr));
  }
  EXPECT_TRUE(std::filesystem::exists(outside / "kept.txt"));
  EXPECT_FALSE(std::filesystem::exists(outside / "new.txt"));
  EXPECT_FALSE(std::filesystem::exists(outside / "made"));
  EXPECT_EQ(OpenAs(kAdministrator, u"C:\\Temp\\out\\kept.txt", GENERIC_WRITE, OPEN_EXISTING), 0u);
  EXPECT_EQ(OpenAs(kAlice, kOwnName.c_str(), GENERIC_WRITE, OPEN_EXISTING), 0u);
}

// No file call reaches another process's /proc folder, nor this process's
// memory, open files, environment, root or folder there, whatever name
// leads to them (a thread's, a link laid on the way) and whoever asks: a
// process's memory holds its secrets. What /proc tells of the process
// itself still serves.
TEST_F(PlatformSecurityCheckTest, NoFileCallReachesAProcesssMemoryOrAnotherProcess) {
  const pid_t kOther = fork();
  ASSERT_GE(kOther, 0);
  if (kOther == 0) {
    pause();
    _exit(0);
  }
  std::filesystem::create_directories(m_c / "Temp");
  // Another thread of this process, named by its own id.
  std::atomic<pid_t> tidOther{0};
  std::atomic<bool> fStop{false};
  std::thread oThread([&] {
    tidOther = gettid();
    while (!fStop) usleep(1000);
  });
  while (tidOther == 0) usleep(100);
  const std::string kOtherText = std::to_string(kOther), kSelfText = std::to_string(getpid()),
                    kThreadText = std::to_string(tidOther.load());
  std::filesystem::create_symlink("/proc/" + kOtherText + "/mem", m_c / "Temp" / "other-mem");
  std::filesystem::create_symlink("/proc/self/mem", m_c / "Temp" / "own-mem");
  const auto kWide = [](const std::string& krText) { return std::u16string(krText.begin(), krText.end()); };
  const std::u16string kNames[] = {
      u"Z:\\proc\\" + kWide(kOtherText) + u"\\mem",
      u"Z:\\proc\\" + kWide(kOtherText) + u"\\maps",
      u"Z:\\proc\\" + kWide(kOtherText) + u"\\environ",
      u"Z:\\proc\\" + kWide(kOtherText),
      u"Z:\\proc\\self\\mem",
      u"Z:\\proc\\" + kWide(kSelfText) + u"\\mem",
      u"Z:\\proc\\thread-self\\mem",
      u"Z:\\proc\\self\\task\\" + kWide(kThreadText) + u"\\mem",
      u"Z:\\proc\\" + kWide(kThreadText) + u"\\environ",
      u"Z:\\proc\\self\\environ",
      u"Z:\\proc\\self\\fd",
      u"Z:\\proc\\self\\fd\\0",
      u"Z:\\dev\\stdin",
      u"Z:\\proc\\self\\root",
      u"Z:\\proc\\self\\root\\etc\\hostname",
      u"Z:\\proc\\self\\cwd",
      u"C:\\Temp\\other-mem",
      u"C:\\Temp\\own-mem",
  };
  for (const std::u16string& krName : kNames) {
    SCOPED_TRACE(std::string(krName.begin(), krName.end()));
    for (const Identity& krWho : {kAlice, Identity::Account(u"sec-admin", true), Identity::LocalSystem()}) {
      for (const DWORD kdwAccess : {DWORD(GENERIC_READ), DWORD(GENERIC_READ | GENERIC_WRITE)})
        EXPECT_NE(OpenAs(krWho, krName.c_str(), kdwAccess, OPEN_EXISTING), 0u);
    }
  }
  EXPECT_EQ(OpenAs(kAlice, u"Z:\\proc\\self\\status", GENERIC_READ, OPEN_EXISTING), 0u);
  EXPECT_EQ(OpenAs(kAlice, (u"Z:\\proc\\" + kWide(kSelfText) + u"\\maps").c_str(), GENERIC_READ, OPEN_EXISTING),
            0u);
  fStop = true;
  oThread.join();
  kill(kOther, SIGKILL);
  waitpid(kOther, nullptr, 0);
}

// A root named through a link keeps its state closed wherever the link
// leads: made to lead to another folder, the new folder's state is the
// root's, and the old one's is an ordinary folder again.
TEST_F(PlatformSecurityCheckTest, ARootLinkMadeToLeadElsewhereKeepsTheNewRootsStateClosed) {
  const std::filesystem::path kFirst = m_root / "first", kSecond = m_root / "second", kLink = m_root / "link";
  for (const std::filesystem::path& krFolder : {kFirst, kSecond}) {
    std::filesystem::create_directories(krFolder / "registry");
    std::filesystem::create_directories(krFolder / "drive_c");
  }
  std::filesystem::create_directory_symlink(kFirst, kLink);
  plat::PlatformRoot::Set(kLink.string());
  const auto Hive = [](const std::filesystem::path& krFolder) {
    return u"Z:" + plat::ToWindowsPath((krFolder / "registry" / "new.db").string()).substr(2);
  };
  const struct {
    const char* pszStep;
    std::filesystem::path oLeadsTo, oOther;
  } kaSteps[] = {{"the link leads to the first folder", kFirst, kSecond},
                 {"the link made to lead to the second", kSecond, kFirst}};
  for (const auto& krStep : kaSteps) {
    SCOPED_TRACE(krStep.pszStep);
    std::filesystem::remove(kLink);
    std::filesystem::create_directory_symlink(krStep.oLeadsTo, kLink);
    EXPECT_EQ(OpenAs(kAlice, Hive(krStep.oLeadsTo).c_str(), GENERIC_WRITE, CREATE_ALWAYS), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(std::filesystem::exists(krStep.oLeadsTo / "registry" / "new.db"));
    EXPECT_EQ(OpenAs(kAlice, Hive(krStep.oOther).c_str(), GENERIC_WRITE, CREATE_ALWAYS), 0u);
    std::filesystem::remove(krStep.oOther / "registry" / "new.db");
  }
  plat::PlatformRoot::Set(m_root.string());
}

// A user's profile is the user's, SYSTEM's and the administrators' alone:
// another plain account neither reads, writes, lists nor deletes what lies
// in it (the product keeps per-user data in AppData), whether the profile
// was made through the stand-ins or found without a descriptor.
TEST_F(PlatformSecurityCheckTest, AProfileIsClosedToOtherPlainAccounts) {
  const Identity kOwner = Identity::Account(u"prof-alice", false);
  const Identity kOther = Identity::Account(u"prof-zed", false);
  const Identity kAdministrator = Identity::Account(u"prof-admin", true);
  std::u16string made;
  {
    Identity::ThreadScope asOwner(kOwner);
    PWSTR roaming = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming), S_OK);
    made = std::u16string(roaming) + u"\\settings.dat";
    CoTaskMemFree(roaming);
  }
  // Made past the stand-ins (an older root): the first check closes it.
  const std::filesystem::path found = std::filesystem::path(plat::ResolveHostPath(u"C:\\Users")) / "prof-bob";
  std::filesystem::create_directories(found / "AppData" / "Local");
  const Identity kFoundOwner = Identity::Account(u"prof-bob", false);
  const struct {
    const char* what;
    Identity owner;
    std::u16string folder;
  } profiles[] = {
      {"made by its user", kOwner, made.substr(0, made.rfind(u'\\'))},
      {"found without a descriptor", kFoundOwner, u"C:\\Users\\prof-bob\\AppData\\Local"},
  };
  for (const auto& p : profiles) {
    SCOPED_TRACE(p.what);
    const std::u16string file = p.folder + u"\\phonebook.xml";
    {
      Identity::ThreadScope asOwner(p.owner);
      MakeFile(file.c_str());
    }
    const auto deniedTo = [&](const Identity& who) {
      std::vector<DWORD> errors = {OpenAs(who, file.c_str(), GENERIC_READ, OPEN_EXISTING),
                                   OpenAs(who, file.c_str(), GENERIC_WRITE, OPEN_EXISTING),
                                   OpenAs(who, (p.folder + u"\\new.dat").c_str(), GENERIC_WRITE, OPEN_ALWAYS)};
      Identity::ThreadScope scope(who);
      WIN32_FIND_DATAW data{};
      SetLastError(0);
      const HANDLE h = FindFirstFileW((p.folder + u"\\*").c_str(), &data);
      errors.push_back(h == INVALID_HANDLE_VALUE ? GetLastError() : 0u);
      if (h != INVALID_HANDLE_VALUE) FindClose(h);
      return errors;
    };
    const std::vector<DWORD> refused(4, DWORD(ERROR_ACCESS_DENIED)), allowed(4, 0u);
    EXPECT_EQ(deniedTo(kOther), refused);
    {
      Identity::ThreadScope asOther(kOther);
      EXPECT_FALSE(DeleteFileW(file.c_str()));
      EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(deniedTo(p.owner), allowed);
    EXPECT_EQ(deniedTo(kAdministrator), allowed);
    EXPECT_EQ(deniedTo(Identity::LocalSystem()), allowed);
    Identity::ThreadScope asOwner(p.owner);
    EXPECT_TRUE(DeleteFileW(file.c_str())) << GetLastError();
  }
}

// A named object is its maker's, SYSTEM's and the administrators' unless its
// maker gave a descriptor: another account is refused in this process and in
// another one, whether it makes the name again or opens it.
TEST_F(PlatformSecurityCheckTest, ANamedObjectOpensOnlyToWhomItsDescriptorGrants) {
  const Identity admin = Identity::Account(u"sec-admin", true);
  struct Case {
    NamedKind kind;
    const char16_t* name;
    Identity maker;
  };
  const Case cases[] = {{kMutex, u"Global\\OrdanSpoolerNextJobId", Identity::LocalSystem()},
                        {kMutex, u"Local\\AlicesMutex", kAlice},
                        {kEvent, u"Global\\AlicesEvent", kAlice},
                        {kSection, u"AlicesSection", kAlice}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    DWORD error = 0;
    HANDLE held = NameAs(c.maker, c.kind, c.name, true, 0, error);
    ASSERT_NE(nullptr, held);
    for (bool create : {true, false}) {
      EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), NamingError(kBob, c.kind, c.name, create, SYNCHRONIZE | 0x1));
      for (const Identity& allowed : {c.maker, admin, Identity::LocalSystem()})
        EXPECT_EQ(create ? DWORD(ERROR_ALREADY_EXISTS) : 0u,
                  NamingError(allowed, c.kind, c.name, create, SYNCHRONIZE | 0x1))
            << allowed.Sid().size();
    }
    // Another process of the root judges by the same descriptor.
    EXPECT_TRUE(InChild([&] {
      return NamingError(kBob, c.kind, c.name, true, 0) == ERROR_ACCESS_DENIED &&
             NamingError(kBob, c.kind, c.name, false, SYNCHRONIZE | 0x1) == ERROR_ACCESS_DENIED &&
             NamingError(c.maker, c.kind, c.name, false, SYNCHRONIZE | 0x1) == 0;
    }));
    CloseHandle(held);
    // Once gone, the name is free for the next maker, whoever it is.
    EXPECT_EQ(0u, NamingError(kBob, c.kind, c.name, true, 0));
  }

  // A maker's descriptor is what counts: here anyone may wait, nobody more.
  ObjectSecurity waitOnly;
  waitOnly.dacl = {{0, 0, SYNCHRONIZE, u"S-1-1-0"}};
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), &waitOnly, FALSE};
  HANDLE held = nullptr;
  {
    Identity::ThreadScope asAlice(kAlice);
    held = CreateEventW(&attributes, TRUE, FALSE, u"Global\\WaitOnly");
    ASSERT_NE(nullptr, held);
  }
  EXPECT_EQ(0u, NamingError(kBob, kEvent, u"Global\\WaitOnly", false, SYNCHRONIZE));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED),
            NamingError(kBob, kEvent, u"Global\\WaitOnly", false, EVENT_MODIFY_STATE));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), NamingError(kAlice, kEvent, u"Global\\WaitOnly", true, 0));
  CloseHandle(held);
}

// A named object's descriptor is no change of the descriptor store: what is
// kept against the store's state stays good. A name made anew is its new
// maker's, whoever had it before.
TEST_F(PlatformSecurityCheckTest, MakingANamedObjectLeavesTheStoreStateAsItWas) {
  std::string before, after;
  ASSERT_TRUE(plat::PlatformSecurity::StoreStateStamp(before));
  for (NamedKind kind : {kMutex, kEvent, kSection}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    EXPECT_EQ(0u, NamingError(kAlice, kind, u"Global\\Remade", true, 0));
    DWORD error = 0;
    HANDLE held = NameAs(kBob, kind, u"Global\\Remade", true, 0, error);
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(0u, error);
    EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED),
              NamingError(kAlice, kind, u"Global\\Remade", false, SYNCHRONIZE | 0x1));
    EXPECT_EQ(0u, NamingError(kBob, kind, u"Global\\Remade", false, SYNCHRONIZE | 0x1));
    CloseHandle(held);
  }
  ASSERT_TRUE(plat::PlatformSecurity::StoreStateStamp(after));
  EXPECT_EQ(before, after);
}

// The users' folder: every account lists and reads it, only the system and
// the administrators make a profile (or anything else) in it.
TEST_F(PlatformSecurityCheckTest, OnlyTheSystemAndAdministratorsMakeProfiles) {
  const Identity kOwner = Identity::Account(u"users-alice", false);
  const Identity kOther = Identity::Account(u"users-zed", false);
  {
    // A user's own profile comes with its logon, as its known folders are asked for.
    Identity::ThreadScope asOwner(kOwner);
    PWSTR local = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local), S_OK);
    CoTaskMemFree(local);
  }
  const auto makes = [](const Identity& who, const char16_t* name) {
    Identity::ThreadScope scope(who);
    const std::u16string folder = std::u16string(u"C:\\Users\\") + name;
    SetLastError(0);
    const std::vector<DWORD> errors = {
        CreateDirectoryW(folder.c_str(), nullptr) ? 0u : GetLastError(),
        OpenAs(who, (folder + u".txt").c_str(), GENERIC_WRITE, CREATE_NEW)};
    return errors;
  };
  EXPECT_EQ(makes(kOther, u"users-bob"), std::vector<DWORD>(2, DWORD(ERROR_ACCESS_DENIED)));
  EXPECT_EQ(makes(kOwner, u"users-alice2"), std::vector<DWORD>(2, DWORD(ERROR_ACCESS_DENIED)));
  EXPECT_EQ(makes(Identity::Account(u"users-admin", true), u"users-carol"), std::vector<DWORD>(2, 0u));
  EXPECT_EQ(makes(Identity::LocalSystem(), u"users-dave"), std::vector<DWORD>(2, 0u));
  Identity::ThreadScope asOther(kOther);
  WIN32_FIND_DATAW data{};
  const HANDLE h = FindFirstFileW(u"C:\\Users\\users-a*", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
  EXPECT_EQ(std::u16string(data.cFileName), u"users-alice");
  FindClose(h);
}

namespace {

// The Z: name of a host path.
std::u16string ZName(const std::string& krstrHost) {
  std::u16string name = u"Z:";
  for (const char c : krstrHost) name += c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c));
  return name;
}

// The last error of a call made as `who`; 0 when it succeeded.
DWORD ErrorAs(const Identity& krWho, const std::function<bool()>& krCall) {
  Identity::ThreadScope scope(krWho);
  SetLastError(0);
  return krCall() ? 0u : GetLastError();
}

}  // namespace

// The root, each folder that holds it, each link its name leads through and
// each folder at its top are renamed, removed or replaced by no file call but
// the local system account's: through a root moved to a name of her own, a
// plain user's calls would reach the system's state and another account's
// hive as any file of hers. The root lists for every account, and its own
// descriptor (given at its first check) lets none but the system change it.
TEST_F(PlatformSecurityCheckTest, TheRootAndEveryWayToItAreMovedByTheSystemAlone) {
  const Identity kMallory = Identity::Account(u"sec-mallory", false);
  ordantest::ScratchFolder holder("ordan-holder");
  ASSERT_TRUE(holder.Made());
  const std::string kReal = holder / "real", kLink = holder / "named", kRoot = kReal + "/root";
  std::filesystem::create_directories(kRoot + "/drive_c");
  std::filesystem::create_directories(kRoot + "/temp");
  std::filesystem::create_directories(kRoot + "/fonts");
  std::filesystem::create_directory_symlink(kReal, kLink);
  plat::PlatformRoot::Set(kLink + "/root");
  std::ofstream(holder / "mine.txt") << "hers";
  struct Case {
    const char* pszAttack;
    std::function<bool()> call;
  } const kAttacks[] = {
      {"the root renamed", [&] { return MoveFileExW(ZName(kRoot).c_str(), ZName(kRoot + "-moved").c_str(), 0); }},
      {"the root renamed by its linked name",
       [&] { return MoveFileExW(ZName(kLink + "/root").c_str(), ZName(kReal + "/moved").c_str(), 0); }},
      {"the folder holding it renamed",
       [&] { return MoveFileExW(ZName(kReal).c_str(), ZName(kReal + "-moved").c_str(), 0); }},
      {"the folder holding that renamed",
       [&] { return MoveFileExW(ZName(holder.Path()).c_str(), ZName(holder.Path() + "-moved").c_str(), 0); }},
      {"the link of its name renamed",
       [&] { return MoveFileExW(ZName(kLink).c_str(), ZName(kLink + "-moved").c_str(), 0); }},
      {"the link of its name deleted", [&] { return DeleteFileW(ZName(kLink).c_str()); }},
      {"the link replaced by her file",
       [&] {
         return MoveFileExW(ZName(holder / "mine.txt").c_str(), ZName(kLink).c_str(), MOVEFILE_REPLACE_EXISTING);
       }},
      {"the link copied over", [&] { return CopyFileW(ZName(holder / "mine.txt").c_str(), ZName(kLink).c_str(), FALSE); }},
      {"its C: drive renamed",
       [&] { return MoveFileExW(u"C:\\", ZName(kRoot + "/temp/c").c_str(), 0); }},
      {"its temporary folder renamed",
       [&] { return MoveFileExW(ZName(kRoot + "/temp").c_str(), ZName(kReal + "/temp").c_str(), 0); }},
      {"its font folder removed", [&] { return RemoveDirectoryW(ZName(kRoot + "/fonts").c_str()); }},
      {"the root deleted by the shell", [&] { return ShellOperation(FO_DELETE, ZName(kRoot), u"") == 0; }},
      {"the root opened to be deleted on close",
       [&] {
         const HANDLE h = CreateFileW(ZName(kRoot).c_str(), DELETE, 7, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
         if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
         return h != INVALID_HANDLE_VALUE;
       }},
      {"the root's attributes changed",
       [&] { return SetFileAttributesW(ZName(kRoot).c_str(), FILE_ATTRIBUTE_HIDDEN) != FALSE; }},
  };
  for (const Case& krAttack : kAttacks) {
    SCOPED_TRACE(krAttack.pszAttack);
    EXPECT_EQ(ErrorAs(kMallory, krAttack.call), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(std::filesystem::is_directory(kLink + "/root/drive_c"));
    EXPECT_TRUE(std::filesystem::is_symlink(kLink));
  }
  for (const char* pszLeft : {"/temp", "/fonts"}) EXPECT_TRUE(std::filesystem::is_directory(kRoot + pszLeft));
  // The root lists for her, her access list stays the system's, and what
  // is hers beside the root's way stays hers to move.
  EXPECT_EQ(OpenAs(kMallory, ZName(kRoot).c_str(), GENERIC_READ, OPEN_EXISTING), 0u);
  EXPECT_EQ(OpenAs(kMallory, ZName(kRoot).c_str(), WRITE_DAC, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorAs(kMallory, [&] {
              return MoveFileExW(ZName(holder / "mine.txt").c_str(), ZName(holder / "still-mine.txt").c_str(), 0);
            }),
            0u);
  EXPECT_EQ(OpenAs(kMallory, ZName(kRoot + "/temp/hers.txt").c_str(), GENERIC_WRITE, CREATE_NEW), 0u);
  // A missing folder of the root's top is hers to make, as a host call would make it.
  EXPECT_EQ(ErrorAs(kMallory, [] { return WritePrivateProfileStringW(u"s", u"k", u"v", u"\\\\print\\share\\hers.ini"); }),
            0u);
  // The local system account still moves them.
  EXPECT_EQ(ErrorAs(Identity::LocalSystem(), [&] {
              return MoveFileExW(ZName(kRoot + "/fonts").c_str(), ZName(kRoot + "/fonts-moved").c_str(), 0) &&
                     MoveFileExW(ZName(kRoot + "/fonts-moved").c_str(), ZName(kRoot + "/fonts").c_str(), 0);
            }),
            0u);
  plat::PlatformRoot::Set(m_root.string());
}

// A drive's top folder lets every account add a file or folder and remove
// or rename what it may delete there, but not what the system made: a plain
// user who moved C:\Windows aside (into the root's temporary folder, and
// back) would take System32, the drivers and the spool folder from every
// account meanwhile. An administrator still moves them.
// The root's font folder is drawn with by every account: a plain user lays
// no face there (nor a folder of faces), and removes none; an administrator
// adds one, which every account reads.
TEST_F(PlatformSecurityCheckTest, APlainUserAddsNoFontToTheRootsFontFolder) {
  const Identity kAdministrator = Identity::Account(u"sec-admin", true);
  const Identity kMallory = Identity::Account(u"sec-mallory", false);
  std::filesystem::create_directories(m_root / "fonts");
  const std::u16string kFonts = ZName((m_root / "fonts").string());
  const std::u16string kFace = kFonts + u"\\face.ttf", kMore = kFonts + u"\\more";
  EXPECT_EQ(OpenAs(kMallory, kFace.c_str(), GENERIC_WRITE, CREATE_NEW), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorAs(kMallory, [&] { return CreateDirectoryW(kMore.c_str(), nullptr); }), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(std::filesystem::exists(m_root / "fonts" / "face.ttf"));
  EXPECT_FALSE(std::filesystem::exists(m_root / "fonts" / "more"));
  EXPECT_EQ(OpenAs(kAdministrator, kFace.c_str(), GENERIC_WRITE, CREATE_NEW), 0u);
  EXPECT_EQ(OpenAs(kMallory, kFace.c_str(), GENERIC_READ, OPEN_EXISTING), 0u);
  EXPECT_EQ(OpenAs(kMallory, kFace.c_str(), GENERIC_WRITE, OPEN_EXISTING), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorAs(kMallory, [&] { return DeleteFileW(kFace.c_str()); }), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(std::filesystem::exists(m_root / "fonts" / "face.ttf"));
}

TEST_F(PlatformSecurityCheckTest, ADrivesTopFolderKeepsWhatTheSystemMadeThere) {
  const Identity kAdministrator = Identity::Account(u"sec-admin", true);
  const Identity kMallory = Identity::Account(u"sec-mallory", false);
  {
    Identity::ThreadScope asAdministrator(kAdministrator);
    for (const char16_t* pszFolder : {u"C:\\Windows", u"C:\\Windows\\System32", u"C:\\Users", u"C:\\ProgramData",
                                      u"C:\\ProgramData\\Ordan", u"C:\\Program Files"})
      ASSERT_TRUE(CreateDirectoryW(pszFolder, nullptr)) << GetLastError();
    MakeFile(u"C:\\ProgramData\\Ordan\\kept.dat");
  }
  std::filesystem::create_directories(m_root / "temp");
  const std::u16string kAside = ZName((m_root / "temp" / "aside").string());
  struct Case {
    const char* pszAttack;
    std::function<bool()> call;
  } const kAttacks[] = {
      {"C:\\Windows moved into the root's temporary folder",
       [&] { return MoveFileExW(u"C:\\Windows", kAside.c_str(), 0); }},
      {"C:\\Windows renamed", [] { return MoveFileExW(u"C:\\Windows", u"C:\\Windows.old", 0); }},
      {"C:\\Users renamed", [] { return MoveFileExW(u"C:\\Users", u"C:\\Profiles", 0); }},
      {"C:\\Users removed", [] { return RemoveDirectoryW(u"C:\\Users"); }},
      {"C:\\ProgramData renamed", [] { return MoveFileExW(u"C:\\ProgramData", u"C:\\ProgramData.old", 0); }},
      {"C:\\ProgramData\\Ordan renamed",
       [] { return MoveFileExW(u"C:\\ProgramData\\Ordan", u"C:\\ProgramData\\Moved", 0); }},
      {"what the system keeps in C:\\ProgramData replaced",
       [&] { return OpenAs(kMallory, u"C:\\ProgramData\\Ordan\\kept.dat", GENERIC_WRITE, OPEN_EXISTING) == 0; }},
      {"C:\\Program Files renamed", [] { return MoveFileExW(u"C:\\Program Files", u"C:\\Programs", 0); }},
      {"C:\\ opened to change its access list",
       [&] { return OpenAs(kMallory, u"C:\\", WRITE_DAC, OPEN_EXISTING) == 0; }},
      {"C:\\'s attributes changed", [] { return SetFileAttributesW(u"C:\\", FILE_ATTRIBUTE_HIDDEN) != FALSE; }},
  };
  for (const Case& krAttack : kAttacks) {
    SCOPED_TRACE(krAttack.pszAttack);
    EXPECT_EQ(ErrorAs(kMallory, krAttack.call), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(std::filesystem::is_directory(m_c / "Windows" / "System32"));
    EXPECT_TRUE(std::filesystem::is_directory(m_c / "Users"));
    EXPECT_TRUE(std::filesystem::is_regular_file(m_c / "ProgramData" / "Ordan" / "kept.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(m_c / "Program Files"));
  }
  EXPECT_FALSE(std::filesystem::exists(m_root / "temp" / "aside"));
  // What she makes there is hers to move and remove, and C:\ lists for her.
  EXPECT_EQ(ErrorAs(kMallory,
                    [] {
                      return CreateDirectoryW(u"C:\\mine", nullptr) && MoveFileExW(u"C:\\mine", u"C:\\hers", 0) &&
                             RemoveDirectoryW(u"C:\\hers");
                    }),
            0u);
  EXPECT_EQ(ErrorAs(kMallory,
                    [] {
                      return CreateDirectoryW(u"C:\\ProgramData\\mine", nullptr) &&
                             MoveFileExW(u"C:\\ProgramData\\mine", u"C:\\ProgramData\\hers", 0) &&
                             RemoveDirectoryW(u"C:\\ProgramData\\hers");
                    }),
            0u);
  EXPECT_EQ(OpenAs(kMallory, u"C:\\mine.txt", GENERIC_WRITE, CREATE_NEW), 0u);
  EXPECT_EQ(ErrorAs(kMallory, [] { return DeleteFileW(u"C:\\mine.txt"); }), 0u);
  EXPECT_EQ(OpenAs(kMallory, u"C:\\", GENERIC_READ, OPEN_EXISTING), 0u);
  EXPECT_EQ(ErrorAs(kAdministrator,
                    [] { return MoveFileExW(u"C:\\Users", u"C:\\Profiles", 0) && MoveFileExW(u"C:\\Profiles", u"C:\\Users", 0); }),
            0u);
}

// The installation (the program folder, its libraries and programs) and the
// host's system folders (the set-up's fonts among them) are the system's:
// a plain user reads and runs what is there and changes nothing through
// the file calls, in any copy of the installation either; she writes in
// the temporary folder, her home and an output she names elsewhere.
TEST_F(PlatformSecurityCheckTest, APlainUserChangesNothingOfTheInstallationOrTheHostsSystemFolders) {
  const Identity kAdministrator = Identity::Account(u"sec-admin", true);
  const Identity kMallory = Identity::Account(u"sec-mallory", false);
  std::error_code oError;
  const std::string kProgramFolder = std::filesystem::read_symlink("/proc/self/exe", oError).parent_path().string();
  ASSERT_TRUE(std::filesystem::is_regular_file(kProgramFolder + "/libplatcore.so")) << kProgramFolder;
  // A copy of the installation, as an administrator lays one out elsewhere.
  ordantest::ScratchFolder copy("ordan-installation");
  ASSERT_TRUE(copy.Made());
  for (const char* pszFile : {"libplatcore.so", "libplatspool.so", "portkeepd"})
    std::ofstream(copy / pszFile) << "kept";
  std::filesystem::create_directories(copy / "complugins-modules");
  const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(std::filesystem::is_regular_file(kFont));
  struct Case {
    std::string strPath;
    DWORD dwDisposition;
  } const kWrites[] = {
      {kProgramFolder + "/portkeepd", OPEN_EXISTING},
      {kProgramFolder + "/libplatspool.so", OPEN_EXISTING},
      {kProgramFolder + "/portkeepd.new", CREATE_NEW},
      {copy.Path() + "/portkeepd", CREATE_ALWAYS},
      {copy.Path() + "/libplatspool.so", OPEN_EXISTING},
      {copy.Path() + "/complugins-modules/mine.so", CREATE_NEW},
      {kFont, OPEN_EXISTING},
      {"/usr/share/fonts/truetype/dejavu/Mine.ttf", CREATE_NEW},
      {"/etc/ld.so.preload", CREATE_NEW},
      {"/etc/passwd", OPEN_EXISTING},
      {"/mine.txt", CREATE_NEW},
  };
  for (const Case& krCase : kWrites) {
    SCOPED_TRACE(krCase.strPath);
    const bool kfThere = std::filesystem::exists(krCase.strPath);
    if (krCase.dwDisposition == CREATE_NEW && kfThere) continue;
    EXPECT_EQ(OpenAs(kMallory, ZName(krCase.strPath).c_str(), GENERIC_WRITE, krCase.dwDisposition),
              DWORD(ERROR_ACCESS_DENIED));
    // A file the attack made goes again at once (what it would have been).
    if (!kfThere && std::filesystem::exists(krCase.strPath)) std::filesystem::remove(krCase.strPath, oError);
    EXPECT_EQ(std::filesystem::exists(krCase.strPath), kfThere);
  }
  EXPECT_EQ(ReadAllOf(copy / "portkeepd"), "kept");
  // A name relative to the process's folder reaches the same file.
  {
    const std::filesystem::path kWas = std::filesystem::current_path();
    std::filesystem::current_path(copy.Path());
    Identity::ThreadScope asMallory(kMallory);
    const int kfd = plat::PlatformSecurity::OpenChecked("portkeepd", GENERIC_WRITE, O_WRONLY | O_TRUNC, 0);
    EXPECT_LT(kfd, 0);
    if (kfd >= 0) close(kfd);
    std::filesystem::current_path(kWas);
  }
  EXPECT_EQ(ReadAllOf(copy / "portkeepd"), "kept");
  struct Attack {
    const char* pszAttack;
    std::function<bool()> call;
  } const kAttacks[] = {
      {"the copy's broker removed", [&] { return DeleteFileW(ZName(copy.Path() + "/portkeepd").c_str()); }},
      {"a library of the copy replaced",
       [&] {
         return MoveFileExW(ZName(copy.Path() + "/portkeepd").c_str(), ZName(copy.Path() + "/libplatspool.so").c_str(),
                            MOVEFILE_REPLACE_EXISTING);
       }},
      {"the copy's folder of modules renamed",
       [&] {
         return MoveFileExW(ZName(copy.Path() + "/complugins-modules").c_str(),
                            ZName(copy.Path() + "/moved").c_str(), 0);
       }},
      {"the copy's broker made read-only",
       [&] { return SetFileAttributesW(ZName(copy.Path() + "/portkeepd").c_str(), FILE_ATTRIBUTE_READONLY) != FALSE; }},
      {"the host's temporary folder renamed", [&] { return MoveFileExW(u"Z:\\tmp", u"Z:\\tmp-moved", 0); }},
      // Neither is empty: a removal she were let make would fail for that alone.
      {"the program folder removed", [&] { return RemoveDirectoryW(ZName(kProgramFolder).c_str()); }},
      {"the folder that holds it removed",
       [&] { return RemoveDirectoryW(ZName(kProgramFolder.substr(0, kProgramFolder.rfind('/'))).c_str()); }},
  };
  for (const Attack& krAttack : kAttacks) {
    SCOPED_TRACE(krAttack.pszAttack);
    EXPECT_EQ(ErrorAs(kMallory, krAttack.call), DWORD(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(ReadAllOf(copy / "portkeepd"), "kept");
  EXPECT_EQ(ReadAllOf(copy / "libplatspool.so"), "kept");
  EXPECT_TRUE(std::filesystem::is_directory(copy / "complugins-modules"));
  EXPECT_TRUE(std::filesystem::is_directory("/tmp"));
  // She reads and runs what is there.
  for (const std::string& krRead : {kProgramFolder + "/libplatspool.so", kFont})
    EXPECT_EQ(OpenAs(kMallory, ZName(krRead).c_str(), GENERIC_READ | GENERIC_EXECUTE, OPEN_EXISTING), 0u) << krRead;
  // An administrator changes the installation.
  EXPECT_EQ(OpenAs(kAdministrator, ZName(copy.Path() + "/portkeepd").c_str(), GENERIC_WRITE, OPEN_EXISTING), 0u);
  // Her own outputs: in the temporary folder, in her home, and one she names
  // beside the installation.
  ordantest::ScratchFolder temporary("ordan-output");
  ASSERT_TRUE(temporary.Made());
  const std::string kBeside = kProgramFolder + "/../ordan-output-" + std::to_string(getpid());
  std::filesystem::create_directories(kBeside);
  std::vector<std::string> vOutputs = {temporary.Path() + "/out.ps", kBeside + "/out.ps"};
  if (const char* pszHome = std::getenv("HOME"); pszHome != nullptr && std::filesystem::is_directory(pszHome))
    vOutputs.push_back(std::string(pszHome) + "/ordan-output-" + std::to_string(getpid()) + ".ps");
  for (const std::string& krOutput : vOutputs) {
    SCOPED_TRACE(krOutput);
    EXPECT_EQ(OpenAs(kMallory, ZName(krOutput).c_str(), GENERIC_WRITE, CREATE_ALWAYS), 0u);
    EXPECT_EQ(ErrorAs(kMallory, [&] { return DeleteFileW(ZName(krOutput).c_str()); }), 0u);
  }
  std::filesystem::remove_all(kBeside, oError);
}

// What every account's processes run is one no plain user may change: any
// one right of a change that a descriptor grants Users (or her folder's
// right to delete a child) makes the file hers to change, judged once for
// all the rights; read and run alone do not. A name is judged as the file
// its links lead to, and a name that leads nowhere counts as changeable. Of
// several files judged together, the first she may change is named.
TEST_F(PlatformSecurityCheckTest, APlainUserMayChangeAFileByAnyOneRightOfAChange) {
  constexpr DWORD kReadRun = 0x1200A9;
  const ObjectSecurity kSystems = Dacl({{0, 0x3, 0x1F01FF, u"S-1-5-18"}, {0, 0x3, 0x1F01FF, u"S-1-5-32-544"},
                                        {0, 0x3, kReadRun, u"S-1-5-32-545"}});
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Lib", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Open", nullptr));
  const std::string kLib = (m_c / "Lib").string(), kOpen = (m_c / "Open").string();
  struct Case {
    const char* pszWhat;
    DWORD dwUsers;  // the rights the file's own descriptor grants Users
    bool fMayChange;
  } const kCases[] = {
      {"read and run", kReadRun, false},      {"write", kReadRun | 0x2, true},
      {"append", kReadRun | 0x4, true},       {"delete a child", kReadRun | 0x40, true},
      {"the access list", kReadRun | 0x40000, true}, {"the owner", kReadRun | 0x80000, true},
      {"delete", kReadRun | 0x10000, true},
  };
  // The files are made first: the process may be a plain user's, which the folders' descriptors then refuse.
  const auto fnCaseName = [&kCases](const Case& krCase) {
    return u"C:\\Lib\\case" + std::u16string(1, char16_t(u'a' + (&krCase - kCases))) + u".so";
  };
  for (const Case& krCase : kCases) MakeFile(fnCaseName(krCase).c_str());
  MakeFile(u"C:\\Open\\kept.so");
  Describe(u"C:\\Lib", kSystems);
  ObjectSecurity oOpenFolder = kSystems;
  oOpenFolder.dacl.push_back({0, 0, 0x40, u"S-1-5-32-545"});  // delete a child, on the folder alone
  Describe(u"C:\\Open", oOpenFolder);
  std::vector<std::string> vAll;
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.pszWhat);
    const std::u16string kName = fnCaseName(krCase);
    ObjectSecurity oFile = kSystems;
    oFile.dacl.back().mask = krCase.dwUsers;
    Describe(kName.c_str(), oFile);
    const std::string kHost = plat::ToHostPath(kName.c_str());
    EXPECT_EQ(plat::PlatformSecurity::APlainUserMayChange(kHost), krCase.fMayChange);
    vAll.push_back(kHost);
  }
  std::filesystem::create_symlink(kLib + "/casea.so", kLib + "/link.so");
  std::filesystem::create_symlink(kLib + "/loop.so", kLib + "/loop.so");
  const struct {
    const char* pszWhat;
    std::string strPath;
    bool fMayChange;
  } kNames[] = {{"her folder deletes a child", kOpen + "/kept.so", true},
                {"a link to a file she may not change", kLib + "/link.so", false},
                {"a name that leads nowhere", kLib + "/loop.so", true},
                {"a relative name", "Lib/casea.so", true}};
  for (const auto& krName : kNames) {
    SCOPED_TRACE(krName.pszWhat);
    EXPECT_EQ(plat::PlatformSecurity::APlainUserMayChange(krName.strPath), krName.fMayChange);
  }
  // Judged together: the first she may change, none among those she may not.
  using plat::PlatformSecurity;
  EXPECT_EQ(PlatformSecurity::FirstAPlainUserMayChange({kLib + "/link.so", vAll[0], kOpen + "/kept.so", vAll[2]}), 2u);
  EXPECT_EQ(PlatformSecurity::FirstAPlainUserMayChange({vAll[0], kLib + "/link.so"}), std::string::npos);
  EXPECT_EQ(PlatformSecurity::FirstAPlainUserMayChange({}), std::string::npos);
}

namespace {

// What an object's name resolves to, the last name followed or not, for a
// file, a missing file, a link and a dangling one, in a real folder and past a
// folder link: the existing part of the way as the kernel names it, the rest
// as written; a way stopped by a link is refused.
TEST_F(PlatformSecurityCheckTest, ResolveObjectNamesTheRealWayAndTheRestAsWritten) {
  const std::filesystem::path kReal = m_c / "Real", kLinked = m_c / "Linked";
  std::filesystem::create_directories(kReal / "sub");
  std::ofstream(kReal / "file.txt") << "x";
  std::filesystem::create_directory_symlink(kReal, kLinked);
  std::filesystem::create_symlink(kReal / "file.txt", kReal / "to-file");
  std::filesystem::create_symlink(kReal / "gone.txt", kReal / "dangling");
  const std::string kR = std::filesystem::canonical(kReal).string();
  const struct {
    std::filesystem::path oPath;
    bool fFollowLast, fResolves;
    std::string strObject;
  } kaCases[] = {
      {kReal / "file.txt", true, true, kR + "/file.txt"},
      {kReal / "file.txt", false, true, kR + "/file.txt"},
      {kReal / "missing.txt", true, true, kR + "/missing.txt"},
      {kReal / "missing" / "deeper.txt", true, true, kR + "/missing/deeper.txt"},
      {kLinked / "file.txt", true, true, kR + "/file.txt"},
      {kLinked / "missing.txt", true, true, kR + "/missing.txt"},
      {kLinked / "missing.txt", false, true, kR + "/missing.txt"},
      {kReal / "to-file", true, true, kR + "/file.txt"},
      {kReal / "to-file", false, true, kR + "/to-file"},
      {kReal / "dangling", false, true, kR + "/dangling"},
      {kReal / "dangling", true, false, ""},
      {kReal / "dangling" / "below.txt", true, false, ""},
      {kReal / "sub" / "", true, true, kR + "/sub"},
      {"/", true, true, "/"},
  };
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.oPath.string() + (krCase.fFollowLast ? " followed" : " not followed"));
    std::string object;
    EXPECT_EQ(plat::PlatformSecurity::ResolveObject(krCase.oPath.string(), krCase.fFollowLast, object),
              krCase.fResolves);
    if (krCase.fResolves) {
      EXPECT_EQ(object, krCase.strObject);
    }
  }
}

}  // namespace
