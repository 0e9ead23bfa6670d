// A printer handle keeps its printer's key between reads: what another
// handle or another process changes is still seen by the next read, and a
// deleted printer is not answered from the kept key.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Identity.h"
#include "PlatformRoot.h"
#include "Registry.h"
#include "ScratchFolder.h"
#include "Spooler.h"

namespace {

// This fixture holds no administrator for the process; each test puts one on its own thread with
// ThreadScope. The helpers are static and work on the handle they are given, so child processes
// and other threads can call them too.
class SpoolerPrinterHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("spooler-handle-test-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  // The names are copied because the structure takes writable pointers, and they have to live just
  // until AddPrinterW returns. The handle comes back with the right to change and delete the
  // printer, which the tests rely on; the caller closes it.
  static HANDLE Add(const std::u16string& name, const std::u16string& port) {
    PRINTER_INFO_2W info{};
    std::u16string n = name, p = port, driver = u"Ordan Driver";
    info.pPrinterName = n.data();
    info.pPortName = p.data();
    info.pDriverName = driver.data();
    return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  }
  // Level 2 as the printer has it now, with its comment (and attributes) changed.
  static BOOL SetComment(HANDLE h, const std::u16string& comment, DWORD attributes) {
    std::u16string text = comment;
    // Only the comment and the attributes are filled in; the other members go to SetPrinterW as
    // null or zero.
    PRINTER_INFO_2W info{};
    info.pComment = text.data();
    info.Attributes = attributes;
    return SetPrinterW(h, 2, reinterpret_cast<LPBYTE>(&info), 0);
  }
  // Asks for the size first, then for the data. The 8-byte elements keep the structure and its
  // pointers aligned, and the size is rounded up: 20 bytes give 3 elements, plus one spare. The
  // spare keeps the vector non-empty even for a size of 0, so an empty result means that the read
  // failed. Strings in the structure point into the buffer, which must outlive their use.
  static std::vector<uint64_t> Read(HANDLE h, DWORD level) {
    DWORD needed = 0;
    GetPrinterW(h, level, nullptr, 0, &needed);
    std::vector<uint64_t> buffer((needed + 7) / 8 + 1);
    if (!GetPrinterW(h, level, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed)) buffer.clear();
    return buffer;
  }
  // Keeps three outcomes apart: a failed read, a printer with a null comment, and the text itself,
  // which may be empty.
  static std::u16string Comment(HANDLE h) {
    const std::vector<uint64_t> buffer = Read(h, 2);
    if (buffer.empty()) return u"<failed>";
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    return info->pComment != nullptr ? std::u16string(info->pComment) : std::u16string(u"<none>");
  }
  // Reads level 4 as such and any other level as level 2. A failed read also gives 0, so finding a
  // bit set proves that the read worked.
  static DWORD Attributes(HANDLE h, DWORD level) {
    const std::vector<uint64_t> buffer = Read(h, level);
    if (buffer.empty()) return 0;
    return level == 4 ? reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())->Attributes
                      : reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->Attributes;
  }
  std::string m_root;
};

}  // namespace

TEST_F(SpoolerPrinterHandleTest, ReadsThroughAKeptKeySeeChangesOfOtherHandlesAndProcesses) {
  plat::Identity::ThreadScope admin(plat::Identity::Account(u"admin", true));
  const HANDLE hAdmin = Add(u"Kept Queue", u"LPT1:");
  ASSERT_NE(hAdmin, nullptr);
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Kept Queue"), &h, nullptr));
  // This first read through h comes before the changes below, so the later reads test a handle
  // that has already been used.
  EXPECT_EQ(Comment(h), u"<none>");
  EXPECT_EQ(Attributes(h, 4) & PRINTER_ATTRIBUTE_SHARED, 0u);

  // Another handle of this process, then another process.
  ASSERT_TRUE(SetComment(hAdmin, u"From this process", 0));
  EXPECT_EQ(Comment(h), u"From this process");
  // The child gets a copy of the handle and of the memory behind it. What it writes cannot reach
  // the parent's memory, so the parent's handle has to notice the change in what is stored.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  // _exit ends the child on the spot. A normal return would run the rest of the test and TearDown
  // in the child and delete the root under the parent.
  if (child == 0) _exit(SetComment(hAdmin, u"From the child", PRINTER_ATTRIBUTE_SHARED) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Comment(h), u"From the child");
  for (const DWORD level : {2u, 4u}) {
    SCOPED_TRACE(level);
    EXPECT_NE(Attributes(h, level) & PRINTER_ATTRIBUTE_SHARED, 0u);
  }

  // Values longer than a first read takes, and empty ones.
  for (const size_t length : {size_t(0), size_t(255), size_t(256), size_t(700), size_t(5000)}) {
    SCOPED_TRACE(length);
    const std::u16string comment(length, u'c');
    ASSERT_TRUE(SetComment(hAdmin, comment, 0));
    EXPECT_EQ(Comment(h), comment);
  }
  EXPECT_TRUE(ClosePrinter(h));
  EXPECT_TRUE(ClosePrinter(hAdmin));
}

TEST_F(SpoolerPrinterHandleTest, AKeptKeyOfADeletedPrinterAnswersNothingAndFollowsTheNameWhenItIsMadeAgain) {
  plat::Identity::ThreadScope admin(plat::Identity::Account(u"admin", true));
  const HANDLE hFirst = Add(u"Renewed Queue", u"LPT1:");
  ASSERT_NE(hFirst, nullptr);
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Renewed Queue"), &h, nullptr));
  // A successful read before the deletion, without which the handle would have no earlier answer
  // to fall back on wrongly.
  ASSERT_FALSE(Read(h, 4).empty());
  DWORD needed = 0;
  DWORD type = 0;
  DWORD value = 1;
  ASSERT_EQ(SetPrinterDataExW(hFirst, u"PrinterDriverData", u"Setting", REG_DWORD, reinterpret_cast<LPBYTE>(&value),
                              sizeof(value)),
            0u);
  // Clears the result before asking, so that a value left from an earlier call cannot pass for an
  // answer. It reads through h, while the values are written through the other handles.
  auto setting = [&](DWORD* got) {
    *got = 0;
    return GetPrinterDataExW(h, u"PrinterDriverData", u"Setting", &type, reinterpret_cast<LPBYTE>(got), sizeof(*got),
                             &needed);
  };
  DWORD got = 0;
  ASSERT_EQ(setting(&got), 0u);
  EXPECT_EQ(got, 1u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(GetPrinterDataExW(h, u"PrinterDriverData", u"Missing", &type, nullptr, 0, &needed),
              DWORD(ERROR_FILE_NOT_FOUND));

  EXPECT_TRUE(DeletePrinter(hFirst));
  EXPECT_TRUE(ClosePrinter(hFirst));
  for (const DWORD level : {2u, 4u, 5u, 8u}) {
    SCOPED_TRACE(level);
    needed = 7;
    // For a printer that exists, this call without a buffer would fail with
    // ERROR_INSUFFICIENT_BUFFER. The other error shows that the deleted printer is noticed before
    // any size is worked out.
    EXPECT_FALSE(GetPrinterW(h, level, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  }
  EXPECT_FALSE(GetPrinterDriverW(h, nullptr, 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
  EXPECT_EQ(setting(&got), DWORD(ERROR_FILE_NOT_FOUND));

  // A printer of the same name again: the handle names it, as before.
  const HANDLE hSecond = Add(u"Renewed Queue", u"LPT2:");
  ASSERT_NE(hSecond, nullptr);
  // The port tells the two printers of this name apart: the first was on LPT1:, the second is on
  // LPT2:.
  const std::vector<uint64_t> buffer = Read(h, 5);
  ASSERT_FALSE(buffer.empty());
  EXPECT_EQ(std::u16string(reinterpret_cast<const PRINTER_INFO_5W*>(buffer.data())->pPortName), u"LPT2:");
  // The value 1 stored for the first printer must not come back with the name. The value set next
  // is 2, so the two cannot be confused.
  EXPECT_EQ(setting(&got), DWORD(ERROR_FILE_NOT_FOUND));
  value = 2;
  ASSERT_EQ(SetPrinterDataExW(hSecond, u"PrinterDriverData", u"Setting", REG_DWORD, reinterpret_cast<LPBYTE>(&value),
                              sizeof(value)),
            0u);
  ASSERT_EQ(setting(&got), 0u);
  EXPECT_EQ(got, 2u);
  EXPECT_TRUE(ClosePrinter(hSecond));
  EXPECT_TRUE(ClosePrinter(h));
  // A closed handle has nothing kept.
  EXPECT_FALSE(GetPrinterW(h, 4, nullptr, 0, &needed));
  // A closed handle and a handle to a deleted printer fail with different errors, and callers can
  // tell them apart.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

// Threads that read through one new handle at once share the key the first
// of them keeps; none is told the handle is not open.
// Whether a printer opens follows the printer: its deletion here or by
// another process, its making again, and the root it is asked in.
TEST_F(SpoolerPrinterHandleTest, OpeningFollowsThePrinterWhoeverDeletesOrMakesItAndTheRoot) {
  plat::Identity::ThreadScope admin(plat::Identity::Account(u"admin", true));
  // Gives the error of the open, or ERROR_SUCCESS, and closes the handle at once so that no handle
  // of its own stays open on the printer between the checks.
  const auto Opens = [](const char16_t* name) {
    HANDLE h = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(name), &h, nullptr)) return GetLastError();
    ClosePrinter(h);
    return DWORD(ERROR_SUCCESS);
  };
  EXPECT_EQ(Opens(u"Coming Queue"), DWORD(ERROR_INVALID_PRINTER_NAME));
  HANDLE hAdded = Add(u"Coming Queue", u"LPT1:");
  ASSERT_NE(hAdded, nullptr);
  EXPECT_EQ(Opens(u"Coming Queue"), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(Opens(u"Coming Queue"), DWORD(ERROR_SUCCESS));
  ASSERT_TRUE(DeletePrinter(hAdded));
  ClosePrinter(hAdded);
  EXPECT_EQ(Opens(u"Coming Queue"), DWORD(ERROR_INVALID_PRINTER_NAME));
  hAdded = Add(u"Coming Queue", u"LPT2:");
  ASSERT_NE(hAdded, nullptr);
  EXPECT_EQ(Opens(u"Coming Queue"), DWORD(ERROR_SUCCESS));

  // Deleted by another process.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) _exit(DeletePrinter(hAdded) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Opens(u"Coming Queue"), DWORD(ERROR_INVALID_PRINTER_NAME));
  ClosePrinter(hAdded);

  // Made again by another process.
  const pid_t maker = fork();
  ASSERT_NE(maker, -1);
  // The parent has just been told that the name does not exist. A printer made in another process
  // must still be found, so that refusal may not be remembered.
  if (maker == 0) _exit(Add(u"Coming Queue", u"LPT3:") != nullptr ? 0 : 1);
  ASSERT_EQ(waitpid(maker, &status, 0), maker);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Opens(u"Coming Queue"), DWORD(ERROR_SUCCESS));

  // Another root knows no such printer; this one still does.
  std::string other = ordantest::TempTemplate("spooler-handle-other-XXXXXX");
  ASSERT_NE(mkdtemp(other.data()), nullptr);
  // The root holds for the whole process. It is set back below before the printer is asked for
  // again, and the second directory is deleted here because TearDown removes only m_root.
  plat::PlatformRoot::Set(other);
  EXPECT_EQ(Opens(u"Coming Queue"), DWORD(ERROR_INVALID_PRINTER_NAME));
  plat::PlatformRoot::Set(m_root);
  EXPECT_EQ(Opens(u"Coming Queue"), DWORD(ERROR_SUCCESS));
  std::error_code ec;
  std::filesystem::remove_all(other, ec);
}

TEST_F(SpoolerPrinterHandleTest, ThreadsReadingThroughOneNewHandleAllGetTheirAnswers) {
  plat::Identity::ThreadScope admin(plat::Identity::Account(u"admin", true));
  const HANDLE hAdmin = Add(u"Shared Queue", u"LPT1:");
  ASSERT_NE(hAdmin, nullptr);
  const DWORD value = 9;
  ASSERT_EQ(SetPrinterDataExW(hAdmin, u"PrinterDriverData", u"Setting", REG_DWORD,
                              reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&value)), sizeof(value)),
            0u);
  // Each round opens a new handle, so that the first read through it is again one that six threads
  // compete for. Even-numbered threads read printer data, odd-numbered ones level 4, which brings
  // both kinds of read together.
  for (int round = 0; round < 5; ++round) {
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Shared Queue"), &h, nullptr));
    std::atomic<int> ready{0};
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
      threads.emplace_back([&, t] {
        // Each thread reports itself and spins until all six have done so; without this the first
        // could finish its read before the last one starts.
        ready.fetch_add(1);
        while (ready.load() < 6) std::this_thread::yield();
        if (t % 2 == 0) {
          DWORD got = 0, type = 0, needed = 0;
          if (GetPrinterDataExW(h, u"PrinterDriverData", u"Setting", &type, reinterpret_cast<LPBYTE>(&got),
                                sizeof(got), &needed) == 0 &&
              got == 9)
            good.fetch_add(1);
        } else {
          const std::vector<uint64_t> buffer = Read(h, 4);
          if (!buffer.empty() &&
              std::u16string(reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())->pPrinterName) == u"Shared Queue")
            good.fetch_add(1);
        }
      });
    }
    // The threads use h, ready and good by reference, so they must all have ended before the count
    // is read, the handle closed and the round's variables destroyed.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(good.load(), 6);
    EXPECT_TRUE(ClosePrinter(h));
  }
  EXPECT_TRUE(ClosePrinter(hAdmin));
}
