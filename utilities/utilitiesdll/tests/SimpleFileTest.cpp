/*
 * Tests SimpleFile on real files in a temporary folder that is made for each test and removed
 * afterwards. Content is mostly prepared and checked with plain streams and POSIX calls on host
 * paths, while SimpleFile gets the Windows form of the same paths, so its results are judged from
 * outside. The tests go from existence lookups through whole-file and positioned access to writes
 * at the end and deletion. Failures are told apart by exception type, message text and reported
 * function name, or by a false result where the call does not raise.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "PlatformPath.h"
#include "SimpleFile.h"
#include "TestText.h"

namespace {

class SimpleFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so templ has to be writable and holds the
    // real folder name only after the call.
    std::string templ = (std::filesystem::temp_directory_path() / "simplefile-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(templ.data()));
    m_folder = templ;
  }
  void TearDown() override {
    // The error_code overloads keep the cleanup from throwing. Owner access is restored first
    // because a test may have stopped while the folder was closed to writing, and its entries
    // could not be removed then.
    std::error_code ec;
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_folder, ec);
  }
  // Host gives the path the test itself works with; Path turns the same place into the UTF-16
  // Windows path that SimpleFile expects.
  std::string Host(const std::string& name) const { return m_folder + "/" + name; }
  CXString Path(const std::string& name) const {
    const std::u16string w = plat::ToWindowsPath(Host(name));
    return CXString(w.data(), static_cast<int>(w.size()));
  }
  // An existing file is truncated, so a test can put back known content between its steps.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(Host(name), std::ios::binary);
    f << bytes;
  }
  // A missing file gives an empty string here, just as an empty one does, so an empty result alone
  // does not prove that the file exists.
  std::string Read(const std::string& name) const {
    std::ifstream f(Host(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static std::string Bytes(const ByteBuffer& b) { return std::string(b.begin(), b.end()); }

  std::string m_folder;
};

using ordantest::Str;

}  // namespace

TEST_F(SimpleFileTest, ExistenceOfFilesFoldersAndMissingNames) {
  Write("a.txt", "x");
  mkdir(Host("dir").c_str(), 0700);
  // A.TXT is found although the file was written as a.txt, because letter case is ignored in this
  // lookup. The folder exists too but is no file, so it counts as false.
  const struct {
    std::string name;
    bool exists;
  } cases[] = {{"a.txt", true}, {"A.TXT", true}, {"dir", false}, {"missing", false}, {"dir/missing", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.exists, SimpleFile(Path(c.name), SimpleFile::CEM_AS_STORED).FileExists()) << c.name;
    EXPECT_EQ(c.exists, SimpleFile::DoesFileExist(Path(c.name))) << c.name;
  }
  // A relative Windows name is answered with false, not with an exception.
  EXPECT_FALSE(SimpleFile::DoesFileExist(u"relative\\name.txt"));
  EXPECT_EQ(Str(Path("a.txt")), Str(SimpleFile(Path("a.txt"), SimpleFile::CEM_AS_STORED).GetFullFileName()));
}

// A host file is given for a path only where it is spelled as written: a
// name found in another case could be passed over for an exact one made later.
TEST_F(SimpleFileTest, TheHostFileOfAPathSpelledAsWrittenAndItsExistence) {
  Write("a.txt", "x");
  mkdir(Host("Dir").c_str(), 0700);
  Write("Dir/b.txt", "y");
  // The host path and existence are separate answers: Dir and Dir/missing get a path although
  // neither is an existing file, while A.TXT gets none although the lookup that ignores case would
  // find it.
  const struct {
    std::string name;
    std::string host;  // empty: none given
    bool exists;
  } cases[] = {{"a.txt", "a.txt", true},         {"A.TXT", "", false},
               {"Dir/b.txt", "Dir/b.txt", true}, {"dir/b.txt", "", false},
               {"Dir", "Dir", false},            {"Dir/missing", "Dir/missing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kstrHost = SimpleFile::HostFileSpelledAsWritten(Path(c.name));
    // An empty entry has to stay empty; passed through Host it would become the folder's own path
    // with a slash at the end.
    EXPECT_EQ(c.host.empty() ? std::string() : Host(c.host), kstrHost);
    if (!kstrHost.empty()) {
      EXPECT_EQ(c.exists, SimpleFile::DoesHostFileExist(kstrHost));
    }
  }
  EXPECT_EQ(std::string(), SimpleFile::HostFileSpelledAsWritten(CXString(u"relative\\a.txt")));
  // The empty string that means no host file may be passed on as it is, and no file is found for
  // it.
  EXPECT_FALSE(SimpleFile::DoesHostFileExist(std::string()));
  // The loop has already had a positive answer for this path, so an answer kept past the removal
  // would show here.
  std::filesystem::remove(Host("a.txt"));
  EXPECT_FALSE(SimpleFile::DoesHostFileExist(Host("a.txt")));
}

// An earlier answer is given again only for the file it was found for: the
// name made to reach a folder, a missing file or nothing is answered anew.
// The files reached are old ones (a file just made is always opened again).
TEST_F(SimpleFileTest, AnExistenceKeptGoesWithTheFileItWasFoundFor) {
  std::error_code ec;
  // The running test program serves as a regular file that was not just made.
  const std::string kstrOldFile = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  ASSERT_FALSE(ec);
  const std::string kstrLink = Host("link");
  // The path stays the same and only its target changes. Asking twice for the old file gives a
  // kept answer the chance to be used; the folder, the missing file and the absent link then check
  // that it is dropped, and each return to the old file that a negative answer is not kept either.
  const struct {
    const char* pszTarget;  // null: no link
    std::string strTarget;
    bool fExists;
  } kaCases[] = {{"the old file", kstrOldFile, true},    {"the old file again", kstrOldFile, true},
                 {"a folder", m_folder, false},          {"the old file once more", kstrOldFile, true},
                 {"a missing file", Host("missing"), false}, {"the old file at last", kstrOldFile, true},
                 {nullptr, std::string(), false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszTarget != nullptr ? k.pszTarget : "no link");
    // This removes the link itself and not its target, which matters because the target is often
    // the running program. The error code is not looked at, as the first round has no link to
    // remove.
    std::filesystem::remove(kstrLink, ec);
    if (k.pszTarget != nullptr) ASSERT_EQ(0, symlink(k.strTarget.c_str(), kstrLink.c_str()));
    EXPECT_EQ(k.fExists, SimpleFile::DoesHostFileStillExist(kstrLink));
    EXPECT_EQ(k.fExists, SimpleFile::DoesHostFileExist(kstrLink));
  }
  Write("a.txt", "x");
  EXPECT_TRUE(SimpleFile::DoesHostFileStillExist(Host("a.txt")));
  std::filesystem::remove(Host("a.txt"));
  EXPECT_FALSE(SimpleFile::DoesHostFileStillExist(Host("a.txt")));
  EXPECT_FALSE(SimpleFile::DoesHostFileStillExist(std::string()));
}

TEST_F(SimpleFileTest, OnlyARegularFileIsOneAndNothingIsOpenedToTell) {
  Write("a.txt", "x");
  mkdir(Host("dir").c_str(), 0700);
  // A pipe without a writer: opening it for reading would wait for one.
  ASSERT_EQ(mkfifo(Host("pipe").c_str(), 0600), 0);
  // The link counts as regular because the file it leads to is.
  ASSERT_EQ(symlink(Host("a.txt").c_str(), Host("link").c_str()), 0);
  const struct {
    std::string name;
    bool regular;
  } cases[] = {{"a.txt", true}, {"A.TXT", true}, {"link", true},        {"dir", false},
               {"pipe", false}, {"missing", false}, {"dir/missing", false}};
  for (const auto& c : cases) EXPECT_EQ(c.regular, SimpleFile::IsRegularFile(Path(c.name))) << c.name;
  // A Windows pipe name is no regular file either and gets a plain false.
  EXPECT_FALSE(SimpleFile::IsRegularFile(CXString(u"\\\\.\\pipe\\x")));
}

TEST_F(SimpleFileTest, WholeFileReadsWithLimitsAndByteOrderMarks) {
  // FF FE 00 00 begins with the two-byte mark FF FE, so the longer mark has to be tried first, or
  // two zero bytes would stay in front of ab. The cut-off mark EF BB is no mark and is left in
  // place.
  const struct {
    // The literals below are split after a hex escape because it would otherwise swallow letters
    // such as a and b as further digits. Where a zero byte is part of the content, the length is
    // given, or the string would end there.
    std::string content;
    std::string removed;  // what mode 1 leaves
  } cases[] = {
      {"", ""},
      {std::string("\x00\x00\xFE\xFF" "ab", 6), "ab"},
      {std::string("\xFF\xFE\x00\x00" "ab", 6), "ab"},
      {std::string("\xFF\xFE" "A\x00", 4), std::string("A\x00", 2)},
      {"\xFE\xFF", ""},
      {"\xEF\xBB\xBF" "x", "x"},
      {"\xEF\xBB" "A", "\xEF\xBB" "A"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    Write("f", c.content);
    // Filled beforehand so that a read that appends, or leaves old bytes when the file is empty,
    // is noticed.
    ByteBuffer oBuffer(3, 7);
    SimpleFile(Path("f"), SimpleFile::CEM_AS_STORED).ReadTheFile(oBuffer, 0);
    EXPECT_EQ(c.content, Bytes(oBuffer));
    SimpleFile(Path("f"), SimpleFile::CEM_REMOVE_BYTE_ORDER_MARK).ReadTheFile(oBuffer, 0);
    EXPECT_EQ(c.removed, Bytes(oBuffer));
  }

  // The limit is inclusive: ten bytes pass a limit of 10 and are refused at 9. The limit 0 used
  // above means no limit.
  Write("ten", "0123456789");
  ByteBuffer oBuffer;
  SimpleFile oTen(Path("ten"), SimpleFile::CEM_AS_STORED);
  oTen.ReadTheFile(oBuffer, 10);
  EXPECT_EQ("0123456789", Bytes(oBuffer));
  try {
    oTen.ReadTheFile(oBuffer, 9);
    ADD_FAILURE();
  } catch (const ExceptionReadFile& e) {
    EXPECT_NE(std::u16string::npos, Str(e.GetExceptionMesage()).find(u"exceeds the specified limit of 9 bytes. "
                                                                      u"(SizeHi=0, SizeLo=10)"));
    EXPECT_EQ(u"SimpleFile::ReadTheFile", Str(e.GetExceptionLocationFunctionName()));
  }

  try {
    SimpleFile(Path("missing"), SimpleFile::CEM_AS_STORED).ReadTheFile(oBuffer, 0);
    ADD_FAILURE();
  } catch (const ExceptionCreateFileForReading& e) {
    const std::u16string m = Str(e.GetExceptionMesage());
    // The path is reported in its Windows form, on drive Z, and 2 is the Windows code for a file
    // not found.
    EXPECT_EQ(0u, m.find(u"CreateFile() failed to open file Z:\\")) << std::string(m.begin(), m.end());
    EXPECT_NE(std::u16string::npos, m.find(Str(Path("missing")) + u" GetLastError() = 2/0x2: "));
  }
  mkdir(Host("dir").c_str(), 0700);
  // A folder already fails at the open, so the exception is the one for opening and not the one
  // for reading.
  EXPECT_THROW(SimpleFile(Path("dir"), SimpleFile::CEM_AS_STORED).ReadTheFile(oBuffer, 0),
               ExceptionCreateFileForReading);
}

TEST_F(SimpleFileTest, WholeFileWritesReplaceAndRespectReadOnly) {
  SimpleFile oFile(Path("out.bin"), SimpleFile::CEM_AS_STORED);
  // Five letters, one zero byte and eight more characters make 14; without the length the string
  // would end after bytes.
  const std::string content("bytes\x00with nul", 14);
  oFile.WriteTheFile(ByteBuffer(reinterpret_cast<const BYTE*>(content.data()), 14), SimpleFile::FAA_LEAVE_ATTRIBUTES);
  EXPECT_EQ(content, Read("out.bin"));
  oFile.WriteTheFile(ByteBuffer(), SimpleFile::FAA_LEAVE_ATTRIBUTES);
  EXPECT_EQ("", Read("out.bin"));
  // Needed because Read gives an empty string for a missing file as well: writing an empty buffer
  // has to leave a file of length zero, not remove it.
  ASSERT_TRUE(oFile.FileExists());

  // Read-only refuses the write whoever runs it, until made writable.
  Write("ro", "old");
  // Root may open a file of mode 0444 for writing, so the refusal expected here cannot be left to
  // the host's permission check.
  chmod(Host("ro").c_str(), 0444);
  SimpleFile oReadOnly(Path("ro"), SimpleFile::CEM_AS_STORED);
  const ByteBuffer oNew(reinterpret_cast<const BYTE*>("new"), 3);
  EXPECT_THROW(oReadOnly.WriteTheFile(oNew, SimpleFile::FAA_LEAVE_ATTRIBUTES), ExceptionCreateFileForWriting);
  EXPECT_EQ("old", Read("ro"));
  oReadOnly.WriteTheFile(oNew, SimpleFile::FAA_MAKE_WRITABLE);
  EXPECT_EQ("new", Read("ro"));
  struct stat st;
  ASSERT_EQ(0, stat(Host("ro").c_str(), &st));
  // The file stays writable after the write; its read-only state is not put back.
  EXPECT_NE(0u, st.st_mode & S_IWUSR);
  EXPECT_TRUE(oReadOnly.EnsureFileIsWritable());

  // A missing file has no attributes to change: reported, false.
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_FALSE(SimpleFile::EnsureFileIsWritable(Path("missing")));
  // The recorded lines were cleared just before the call, so an earlier message of the same
  // wording cannot satisfy this search.
  bool fReported = false;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    fReported |= Str(line.csLine).find(u"Failed call to GetFileAttributesEx() for ") != std::u16string::npos;
  EXPECT_TRUE(fReported);

  // A write does not create missing parent folders.
  EXPECT_THROW(SimpleFile(Path("nofolder/x"), SimpleFile::CEM_AS_STORED)
                   .WriteTheFile(oNew, SimpleFile::FAA_LEAVE_ATTRIBUTES),
               ExceptionCreateFileForWriting);
}

TEST_F(SimpleFileTest, PositionedReadsAndWrites) {
  Write("p", "0123456789");
  SimpleFile oFile(Path("p"), SimpleFile::CEM_AS_STORED);
  ByteBuffer oBuffer;
  // Position 3 and length 4 select 3456; the buffer needs no size beforehand.
  oFile.ReadFromTheFile(5, 3, 4, oBuffer);
  EXPECT_EQ("3456", Bytes(oBuffer));

  // Past the end: raises, the buffer holds what was read then zeros.
  try {
    // Position 8 plus 4 bytes would end at 12 in a file of 10, so only 89 can be read.
    oFile.ReadFromTheFile(5, 8, 4, oBuffer);
    ADD_FAILURE();
  } catch (const ExceptionReadFile& e) {
    EXPECT_NE(std::u16string::npos,
              Str(e.GetExceptionMesage()).find(u"didn't read the expected number of bytes, 4, for file "));
    EXPECT_EQ(u"SimpleFile::ReadFromTheFile", Str(e.GetExceptionLocationFunctionName()));
  }
  EXPECT_EQ(std::string("89\0\0", 4), Bytes(oBuffer));

  const BYTE abRun[] = {'a', 'b', 'c'};
  // Three bytes at position 2 replace 234 in place, and the file keeps its length of 10, unlike a
  // whole-file write.
  oFile.WriteToTheFile(7, 2, 3, abRun, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  EXPECT_EQ("01abc56789", Read("p"));
  // Starting two bytes past the end leaves a gap that reads as zeros, so the file grows to 10 + 2
  // + 3 = 15 bytes.
  oFile.WriteToTheFile(7, 12, 3, abRun, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  EXPECT_EQ(std::string("01abc56789\0\0abc", 15), Read("p"));

  // Positions the 32-bit form cannot reach are refused and change nothing.
  for (const DWORD dwPosition : {0x80000000u, 0xFFFFFFFFu}) {
    // As signed 32-bit distances these two are -2147483648 and -1, which from the start of the
    // file would lie before it.
    SCOPED_TRACE(dwPosition);
    try {
      oFile.ReadFromTheFile(5, dwPosition, 1, oBuffer);
      ADD_FAILURE();
    } catch (const ExceptionReadFile& e) {
      EXPECT_EQ(0u, Str(e.GetExceptionMesage()).find(u"Preparing to read: SetFilePointer() failed for position "));
    }
    try {
      oFile.WriteToTheFile(7, dwPosition, 3, abRun, SimpleFile::FAA_LEAVE_ATTRIBUTES);
      ADD_FAILURE();
    } catch (const ExceptionWriteFile& e) {
      EXPECT_EQ(0u, Str(e.GetExceptionMesage()).find(u"Preparing to write: SetFilePointer() failed for position "));
      EXPECT_EQ(u"SimpleFile::WriteToTheFile", Str(e.GetExceptionLocationFunctionName()));
    }
  }
  EXPECT_EQ(15u, Read("p").size());

  EXPECT_THROW(SimpleFile(Path("missing"), SimpleFile::CEM_AS_STORED).ReadFromTheFile(5, 0, 1, oBuffer),
               ExceptionCreateFileForReading);
  // A positioned write creates a missing file.
  SimpleFile(Path("new"), SimpleFile::CEM_AS_STORED).WriteToTheFile(7, 0, 3, abRun, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  EXPECT_EQ("abc", Read("new"));
}

TEST_F(SimpleFileTest, WritesAtTheEndAppendOrOverwriteTheTail) {
  const BYTE abRun[] = {'X', 'Y', 'Z'};
  // The distance counts from the end of ten bytes. With -3 the write starts at 7 and covers 789
  // exactly, with -10 it starts at 0 and leaves the tail, and with -1 it replaces the 9 and grows
  // the file to 12.
  const struct {
    LONG lDistance;
    std::string expected;
  } cases[] = {{0, "0123456789XYZ"}, {-3, "0123456XYZ"}, {-10, "XYZ3456789"}, {-1, "012345678XYZ"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lDistance);
    Write("e", "0123456789");
    SimpleFile(Path("e"), SimpleFile::CEM_AS_STORED)
        .WriteToTheEndOfFile(7, c.lDistance, 3, abRun, SimpleFile::FAA_LEAVE_ATTRIBUTES);
    EXPECT_EQ(c.expected, Read("e"));
  }
  Write("e", "0123456789");
  try {
    // Eleven bytes back from the end of ten would be position -1, so the call raises before a byte
    // is changed.
    SimpleFile(Path("e"), SimpleFile::CEM_AS_STORED)
        .WriteToTheEndOfFile(7, -11, 3, abRun, SimpleFile::FAA_LEAVE_ATTRIBUTES);
    ADD_FAILURE();
  } catch (const ExceptionWriteFile& e) {
    EXPECT_EQ(0u, Str(e.GetExceptionMesage()).find(u"Preparing to write: SetFilePointer() failed for position -11 "));
    EXPECT_EQ(u"SimpleFile::WriteToTheEndOfFile", Str(e.GetExceptionLocationFunctionName()));
  }
  EXPECT_EQ("0123456789", Read("e"));
}

TEST_F(SimpleFileTest, WholeFileWriteReplacesAtOnceAndKeepsTheOldFileOnFailure) {
  Write("keep", "old content");
  // Mode 0640 differs from the 0600 a new file gets further down, so the check shows that the
  // replacement took over the old file's mode.
  chmod(Host("keep").c_str(), 0640);
  SimpleFile oFile(Path("keep"), SimpleFile::CEM_AS_STORED);
  oFile.WriteTheFile(ByteBuffer(reinterpret_cast<const BYTE*>("new"), 3), SimpleFile::FAA_LEAVE_ATTRIBUTES);
  EXPECT_EQ("new", Read("keep"));
  struct stat st;
  ASSERT_EQ(0, stat(Host("keep").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  // A new file is private to its writer.
  SimpleFile(Path("fresh"), SimpleFile::CEM_AS_STORED)
      .WriteTheFile(ByteBuffer(reinterpret_cast<const BYTE*>("x"), 1), SimpleFile::FAA_LEAVE_ATTRIBUTES);
  ASSERT_EQ(0, stat(Host("fresh").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777);

  // A folder that takes no new file: the write fails, the old file stays
  // and no temporary is left behind.
  if (geteuid() != 0) {
    // Mode 0500 lets the folder be read and entered but takes no new names. Root is not bound by
    // it, hence the condition around this part.
    chmod(m_folder.c_str(), 0500);
    EXPECT_THROW(oFile.WriteTheFile(ByteBuffer(reinterpret_cast<const BYTE*>("lost"), 4),
                                    SimpleFile::FAA_LEAVE_ATTRIBUTES),
                 ExceptionCreateFileForWriting);
    chmod(m_folder.c_str(), 0700);
    EXPECT_EQ("new", Read("keep"));
  }
  // Only keep and fresh may remain; a temporary left by one of the writes would make a third
  // entry.
  size_t cEntries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_folder)) ++cEntries;
  EXPECT_EQ(2u, cEntries);
}

TEST_F(SimpleFileTest, DeletionReportsThroughItsResult) {
  Write("d", "x");
  EXPECT_TRUE(SimpleFile(Path("d"), SimpleFile::CEM_AS_STORED).DeleteTheFile(SimpleFile::FAA_LEAVE_ATTRIBUTES));
  EXPECT_FALSE(std::filesystem::exists(Host("d")));
  // The name is already gone, so the second deletion returns false and does not raise.
  EXPECT_FALSE(SimpleFile::DeleteTheFile(Path("d"), SimpleFile::FAA_LEAVE_ATTRIBUTES));
  mkdir(Host("dir").c_str(), 0700);
  // Even an empty folder is refused and stays where it is.
  EXPECT_FALSE(SimpleFile::DeleteTheFile(Path("dir"), SimpleFile::FAA_LEAVE_ATTRIBUTES));
  EXPECT_TRUE(std::filesystem::exists(Host("dir")));
}
