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

namespace {

class SimpleFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "simplefile-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(templ.data()));
    m_folder = templ;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_folder, ec);
  }
  std::string Host(const std::string& name) const { return m_folder + "/" + name; }
  CXString Path(const std::string& name) const {
    const std::u16string w = plat::ToWindowsPath(Host(name));
    return CXString(w.data(), static_cast<int>(w.size()));
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(Host(name), std::ios::binary);
    f << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream f(Host(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static std::string Bytes(const ByteBuffer& b) { return std::string(b.begin(), b.end()); }

  std::string m_folder;
};

std::u16string Str(const CXString& s) { return std::u16string(s.GetLpcwstr(), static_cast<size_t>(s.GetLength())); }

}  // namespace

TEST_F(SimpleFileTest, ExistenceOfFilesFoldersAndMissingNames) {
  Write("a.txt", "x");
  mkdir(Host("dir").c_str(), 0700);
  const struct {
    std::string name;
    bool exists;
  } cases[] = {{"a.txt", true}, {"A.TXT", true}, {"dir", false}, {"missing", false}, {"dir/missing", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.exists, SimpleFile(Path(c.name), SimpleFile::CEM_AS_STORED).FileExists()) << c.name;
    EXPECT_EQ(c.exists, SimpleFile::DoesFileExist(Path(c.name))) << c.name;
  }
  EXPECT_FALSE(SimpleFile::DoesFileExist(u"relative\\name.txt"));
  EXPECT_EQ(Str(Path("a.txt")), Str(SimpleFile(Path("a.txt"), SimpleFile::CEM_AS_STORED).GetFullFileName()));
}

TEST_F(SimpleFileTest, WholeFileReadsWithLimitsAndByteOrderMarks) {
  const struct {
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
    ByteBuffer oBuffer(3, 7);
    SimpleFile(Path("f"), SimpleFile::CEM_AS_STORED).ReadTheFile(oBuffer, 0);
    EXPECT_EQ(c.content, Bytes(oBuffer));
    SimpleFile(Path("f"), SimpleFile::CEM_REMOVE_BYTE_ORDER_MARK).ReadTheFile(oBuffer, 0);
    EXPECT_EQ(c.removed, Bytes(oBuffer));
  }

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
    EXPECT_EQ(0u, m.find(u"CreateFile() failed to open file Z:\\")) << std::string(m.begin(), m.end());
    EXPECT_NE(std::u16string::npos, m.find(Str(Path("missing")) + u" GetLastError() = 2/0x2: "));
  }
  mkdir(Host("dir").c_str(), 0700);
  EXPECT_THROW(SimpleFile(Path("dir"), SimpleFile::CEM_AS_STORED).ReadTheFile(oBuffer, 0),
               ExceptionCreateFileForReading);
}

TEST_F(SimpleFileTest, WholeFileWritesReplaceAndRespectReadOnly) {
  SimpleFile oFile(Path("out.bin"), SimpleFile::CEM_AS_STORED);
  const std::string content("bytes\x00with nul", 14);
  oFile.WriteTheFile(ByteBuffer(reinterpret_cast<const BYTE*>(content.data()), 14), SimpleFile::FAA_LEAVE_ATTRIBUTES);
  EXPECT_EQ(content, Read("out.bin"));
  oFile.WriteTheFile(ByteBuffer(), SimpleFile::FAA_LEAVE_ATTRIBUTES);
  EXPECT_EQ("", Read("out.bin"));
  ASSERT_TRUE(oFile.FileExists());

  // Read-only refuses the write whoever runs it, until made writable.
  Write("ro", "old");
  chmod(Host("ro").c_str(), 0444);
  SimpleFile oReadOnly(Path("ro"), SimpleFile::CEM_AS_STORED);
  const ByteBuffer oNew(reinterpret_cast<const BYTE*>("new"), 3);
  EXPECT_THROW(oReadOnly.WriteTheFile(oNew, SimpleFile::FAA_LEAVE_ATTRIBUTES), ExceptionCreateFileForWriting);
  EXPECT_EQ("old", Read("ro"));
  oReadOnly.WriteTheFile(oNew, SimpleFile::FAA_MAKE_WRITABLE);
  EXPECT_EQ("new", Read("ro"));
  struct stat st;
  ASSERT_EQ(0, stat(Host("ro").c_str(), &st));
  EXPECT_NE(0u, st.st_mode & S_IWUSR);
  EXPECT_TRUE(oReadOnly.EnsureFileIsWritable());

  // A missing file has no attributes to change: reported, false.
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_FALSE(SimpleFile::EnsureFileIsWritable(Path("missing")));
  bool fReported = false;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    fReported |= Str(line.csLine).find(u"Failed call to GetFileAttributesEx() for ") != std::u16string::npos;
  EXPECT_TRUE(fReported);

  EXPECT_THROW(SimpleFile(Path("nofolder/x"), SimpleFile::CEM_AS_STORED)
                   .WriteTheFile(oNew, SimpleFile::FAA_LEAVE_ATTRIBUTES),
               ExceptionCreateFileForWriting);
}
