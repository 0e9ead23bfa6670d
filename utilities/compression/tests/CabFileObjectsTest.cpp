// Buffers and disk files as cabinet file objects, and the registry that
// serves them to the cabinet library's callbacks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "CabBufferAsFile.h"
#include "CabFile.h"
#include "CabFileObjectManager.h"
#include "CabOpenBufferAsFileInstance.h"
#include "CabOpenFileInstance.h"
#include "CabinetTypes.h"
#include "CompressionTestSupport.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "Identity.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"

using namespace compresstest;

namespace {

std::string ObjectsWindowsNarrow(const std::string& hostPath) {
  const std::u16string w = plat::ToWindowsPath(hostPath);
  std::string out;
  for (char16_t c : w) out.push_back(static_cast<char>(c));  // test paths are ASCII
  return out;
}

// A file object whose concrete open answers as told, to test the base.
class ScriptedFile : public CabAbstractFile {
 public:
  ScriptedFile() : CabAbstractFile("scripted", nullptr) {}
  ~ScriptedFile() override { DoCommonDestroy(); }
  INT_PTR nextHandle = 100;
  int closes = 0;
  std::vector<INT_PTR> closed;
  UINT ReadCabFile(INT_PTR, void*, UINT, int*) override { return 0; }
  UINT WriteCabFile(INT_PTR, const void*, UINT, int*) override { return 0; }
  LONG SeekCabFile(INT_PTR, LONG, int, int*) override { return 0; }
  int DeleteCabFile(int*) override { return 0; }
  std::unique_ptr<CabAbstractFile> GetTempCabFile(char*, int) override { return nullptr; }
  INT_PTR GetOpenInfo(USHORT*, USHORT*, USHORT*, int*) override { return -1; }

 protected:
  std::unique_ptr<CabAbstractOpenFileInstance> DoOpenCabFile(int, int, int*) override {
    return std::make_unique<CabOpenFileInstance>(nextHandle);
  }
  int DoCloseCabFile(INT_PTR hf, int*) override {
    ++closes;
    closed.push_back(hf);
    return 0;
  }
};

ByteBuffer Text(const char* text) { return ByteBuffer(reinterpret_cast<const BYTE*>(text), std::strlen(text)); }

}  // namespace

class CabFileObjectsTest : public CompressionTest {};

TEST_F(CabFileObjectsTest, OpenInstancesAreRegisteredOncePerHandle) {
  ScriptedFile file;
  int err = 0;
  file.nextHandle = -1;
  EXPECT_EQ(file.OpenCabFile(0, 0, &err), -1);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(AnyRecordedLineContains(u"Failed Assertion"));

  for (INT_PTR h : {INT_PTR(5), INT_PTR(6), INT_PTR(7)}) {
    file.nextHandle = h;
    EXPECT_EQ(file.OpenCabFile(0, 0, &err), h);
  }
  EXPECT_EQ(Str(file.GetOpenFileHandlesString()), u"0x0000000000000005 0x0000000000000006 0x0000000000000007");
  file.RegisterOpenFileInstance(CabOpenFileInstance(6));
  EXPECT_EQ(file.GetOpenFileInstanceCount(), 3u);
  EXPECT_TRUE(AnyRecordedLineContains(u"is already registered. Ignoring it."));

  // Renaming an open file is refused and lists its handles.
  EXPECT_FALSE(file.SetPathAndFileName(CXString(u"other")));
  EXPECT_EQ(Str(file.GetPathAndFileName()), u"scripted");
  EXPECT_TRUE(AnyRecordedLineContains(u"[0x0000000000000005 0x0000000000000006 0x0000000000000007]"));

  // Closing an unknown handle is reported, still closed concretely, list unchanged.
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_EQ(file.CloseCabFile(42, &err), 0);
  EXPECT_EQ(file.closes, 1);
  EXPECT_EQ(file.GetOpenFileInstanceCount(), 3u);
  EXPECT_TRUE(AnyRecordedLineContains(u"(IsOpenFileInstance( cfhFile ))"));

  file.closed.clear();
  file.CloseAllFileHandles(&err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(file.closed, (std::vector<INT_PTR>{5, 6, 7}));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Str(file.GetOpenFileHandlesString()), u"none");
  EXPECT_TRUE(file.SetPathAndFileName(CXString(u"other")));
}

TEST_F(CabFileObjectsTest, DestroyingAnOpenObjectClosesNothing) {
  auto file = std::make_unique<ScriptedFile>();
  int err = 0;
  file->nextHandle = 1;
  file->OpenCabFile(0, 0, &err);
  file->nextHandle = 2;
  file->OpenCabFile(0, 0, &err);
  GetDebugMessageManager().ClearRecordedLines();
  file.reset();
  EXPECT_EQ(CountRecordedLinesContaining(u"Deleting a CabOpenFileInstance object for a file that wasn't closed."), 2u);
}

TEST_F(CabFileObjectsTest, NamePartsAndTheirBuffers) {
  struct Case {
    const char16_t* name;
    const char* withoutPath;
    const char* path;
  };
  const Case cases[] = {
      {u"//Compressed-Data//", "//Compressed-Data//", ""},
      {u"C:\\temp\\data.cab", "data.cab", "C:\\temp\\"},
      {u"", "", ""},
  };
  for (const Case& c : cases) {
    CabBufferAsFile file(CXString(c.name), nullptr);
    char name[CabAbstractFile::kcbNameBuffer];
    char path[CabAbstractFile::kcbNameBuffer];
    ASSERT_TRUE(file.GetFileNameWithoutPath(name));
    ASSERT_TRUE(file.GetFilePath(path));
    EXPECT_STREQ(name, c.withoutPath);
    EXPECT_STREQ(path, c.path);
  }
  // 255 characters fit with the terminator, 256 do not.
  const std::u16string fits(255, u'n');
  const std::u16string tooLong(256, u'n');
  CabBufferAsFile fitting(CXString(fits.c_str()), nullptr);
  CabBufferAsFile overlong(CXString(tooLong.c_str()), nullptr);
  char buffer[CabAbstractFile::kcbNameBuffer];
  EXPECT_TRUE(fitting.GetFileNameWithoutPath(buffer));
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_FALSE(overlong.GetFileNameWithoutPath(buffer));
  EXPECT_TRUE(AnyRecordedLineContains(u"(csFileName.IsEmpty() || (0 != iResult))"));
  EXPECT_FALSE(overlong.GetPathAndFileName(buffer, sizeof(buffer)));
}

TEST_F(CabFileObjectsTest, BufferFileReadsWritesAndSeeks) {
  ByteBuffer data = MixedData(100);
  CabBufferAsFile file(CXString(u"buffer"), data);
  int err = 0;
  const INT_PTR h = file.OpenCabFile(0, 0, &err);
  BYTE out[16];
  EXPECT_EQ(file.SeekCabFile(h, 95, SEEK_SET, &err), 95);
  EXPECT_EQ(file.ReadCabFile(h, out, 10, &err), 5u);
  EXPECT_EQ(std::memcmp(out, data.data() + 95, 5), 0);
  EXPECT_EQ(file.ReadCabFile(h, out, 10, &err), 0u);
  EXPECT_EQ(file.SeekCabFile(h, -1, SEEK_END, &err), 99);
  EXPECT_EQ(file.ReadCabFile(h, out, 1, &err), 1u);

  // Beyond the end: reads nothing, a write grows the buffer with zeros between.
  EXPECT_EQ(file.SeekCabFile(h, 110, SEEK_SET, &err), 110);
  EXPECT_EQ(file.ReadCabFile(h, out, 4, &err), 0u);
  EXPECT_EQ(file.WriteCabFile(h, "abcd", 4, &err), 4u);
  ASSERT_EQ(data.size(), 114u);
  EXPECT_EQ(data[100], 0);
  EXPECT_EQ(data[109], 0);
  EXPECT_EQ(std::memcmp(data.data() + 110, "abcd", 4), 0);
  EXPECT_EQ(file.GetDataSize(), 114);

  // A write ending before the data's end shortens the file.
  EXPECT_EQ(file.SeekCabFile(h, 0, SEEK_SET, &err), 0);
  EXPECT_EQ(file.WriteCabFile(h, "wxyz", 4, &err), 4u);
  EXPECT_EQ(file.GetDataSize(), 4);

  // Negative or unknown origins are refused, the position stays.
  err = 0;
  EXPECT_EQ(file.SeekCabFile(h, -1, SEEK_SET, &err), -1);
  EXPECT_EQ(err, 9);
  EXPECT_TRUE(Contains(file.GetErrorDetails(), u"illegal seek position results!"));
  EXPECT_EQ(file.SeekCabFile(h, 0, 7, &err), -1);
  EXPECT_EQ(file.SeekCabFile(h, 0, SEEK_CUR, &err), 4);
  // Beyond what a file can hold.
  EXPECT_EQ(file.SeekCabFile(h, 0x7FFFFFFF, SEEK_END, &err), -1);
  EXPECT_EQ(file.CloseCabFile(h, &err), 0);
}

TEST_F(CabFileObjectsTest, ByteArrayFileNeverGrows) {
  BYTE array[10] = {0};
  CabBufferAsFile file("array", array, 10, 6);
  int err = 0;
  const INT_PTR h = file.OpenCabFile(0, 0, &err);
  EXPECT_EQ(file.SeekCabFile(h, 0, SEEK_END, &err), 10);  // from the buffer size, not the data size
  EXPECT_EQ(file.SeekCabFile(h, 8, SEEK_SET, &err), 8);
  GetDebugMessageManager().ClearRecordedLines();
  EXPECT_EQ(file.WriteCabFile(h, "abc", 3, &err), static_cast<UINT>(-1));
  EXPECT_TRUE(AnyRecordedLineContains(u"(m_fBufferIsByteBuffer)"));
  EXPECT_EQ(file.GetDataSize(), 6);
  EXPECT_EQ(file.GetBufferSize(), 10);
  EXPECT_EQ(array[8], 0);
  EXPECT_EQ(file.SeekCabFile(h, 0, SEEK_CUR, &err), 8);

  // A data size above the array is cut to it: nothing is read past the array.
  CabBufferAsFile lying("lying", array, 10, 1000);
  EXPECT_EQ(lying.GetDataSize(), 10);

  GetDebugMessageManager().ClearRecordedLines();
  file.Dump();
  EXPECT_TRUE(AnyRecordedLineContains(u"Buffer is a LPBYTE (10 bytes) containing 6 bytes of data."));
}

TEST_F(CabFileObjectsTest, BufferHandlesAreOwnPerOpenAndNeverDescriptors) {
  ByteBuffer data = Text("0123456789");
  CabBufferAsFile file(CXString(u"buffer"), data);
  int err = 0;
  const INT_PTR a = file.OpenCabFile(0, 0, &err);
  const INT_PTR b = file.OpenCabFile(0, 0, &err);
  EXPECT_NE(a, b);
  EXPECT_GT(a, INT_PTR(0x7FFFFFFF));
  EXPECT_GT(b, INT_PTR(0x7FFFFFFF));
  BYTE out[4];
  EXPECT_EQ(file.ReadCabFile(a, out, 4, &err), 4u);
  EXPECT_EQ(file.ReadCabFile(b, out, 2, &err), 2u);
  EXPECT_EQ(std::memcmp(out, "01", 2), 0);
  EXPECT_THROW(file.ReadCabFile(12345, out, 1, &err), ExceptionFileOperationCompression);
  EXPECT_EQ(file.DeleteCabFile(&err), 0);
  EXPECT_EQ(file.GetOpenFileInstanceCount(), 2u);

  BYTE* none = nullptr;
  CabBufferAsFile empty("nothing", none, 0, 0);
  err = 0;
  EXPECT_EQ(empty.OpenCabFile(0, 0, &err), -1);
  EXPECT_EQ(err, 2);
}

TEST_F(CabFileObjectsTest, BufferTemporaryFilesAreNamedUniquelyInMemory) {
  CXString errors;
  CabBufferAsFile dummy(CXString(u"dummyfile"), &errors);
  char name1[64];
  char name2[64];
  auto t1 = dummy.GetTempCabFile(name1, sizeof(name1));
  auto t2 = dummy.GetTempCabFile(name2, sizeof(name2));
  ASSERT_TRUE(t1 && t2);
  EXPECT_STRNE(name1, name2);
  EXPECT_EQ(std::strncmp(name1, "cbaf0x", 6), 0);
  EXPECT_EQ(Str(t1->GetPathAndFileName()), Str(CXString(name1)));

  char tiny[2];
  EXPECT_EQ(dummy.GetTempCabFile(tiny, sizeof(tiny)), nullptr);
  EXPECT_TRUE(Contains(errors, u"CabBufferAsFile::GetTempCabFile(): Failed to copy the temporary file name"));
}

TEST_F(CabFileObjectsTest, DiskFileOperationsOnTheHostFileSystem) {
  const std::string folder = MakeFolder("disk");
  const std::string path = ObjectsWindowsNarrow(folder + "/file.bin");
  CXString errors;
  CabFile file(path.c_str(), &errors);
  int err = 0;
  const INT_PTR h = file.OpenCabFile(_O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE, &err);
  ASSERT_NE(h, -1);
  EXPECT_EQ(file.WriteCabFile(h, "hello world", 11, &err), 11u);
  EXPECT_EQ(file.SeekCabFile(h, 6, SEEK_SET, &err), 6);
  char out[8] = {0};
  EXPECT_EQ(file.ReadCabFile(h, out, 8, &err), 5u);
  EXPECT_STREQ(out, "world");
  EXPECT_EQ(file.CloseCabFile(h, &err), 0);
  EXPECT_EQ(ReadFileBytes(folder + "/file.bin"), Text("hello world"));

  USHORT date = 0, time = 0, attributes = 0xFFFF;
  const INT_PTR info = file.GetOpenInfo(&date, &time, &attributes, &err);
  ASSERT_NE(info, -1);
  EXPECT_NE(date, 0);
  EXPECT_EQ(attributes & ~0x27, 0);
  EXPECT_EQ(file.CloseCabFile(info, &err), 0);

  EXPECT_EQ(file.DeleteCabFile(&err), 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "/file.bin"));

  // A missing file without the create flag.
  err = 0;
  EXPECT_EQ(file.OpenCabFile(_O_RDONLY, 0, &err), -1);
  EXPECT_EQ(err, ENOENT);
  EXPECT_TRUE(Contains(errors, u"_open returned -1 for the file"));
  EXPECT_EQ(file.DeleteCabFile(&err), -1);
}

// A handle this object did not open is never used as a descriptor.
TEST_F(CabFileObjectsTest, DiskFileRefusesForeignDescriptors) {
  const std::string folder = MakeFolder("foreign");
  const int foreign = ::open((folder + "/other").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(foreign, 0);
  CabFile file(ObjectsWindowsNarrow(folder + "/mine").c_str(), nullptr);
  int err = 0;
  EXPECT_EQ(file.WriteCabFile(foreign, "x", 1, &err), static_cast<UINT>(-1));
  EXPECT_EQ(err, EBADF);
  EXPECT_EQ(file.CloseCabFile(foreign, &err), -1);
  EXPECT_EQ(::write(foreign, "still open", 10), 10);  // not closed by the object
  ::close(foreign);
  EXPECT_EQ(std::filesystem::file_size(folder + "/other"), 10u);
}

TEST_F(CabFileObjectsTest, DiskTemporaryFilesLiveInAPrivateFolder) {
  CabFile origin("origin", nullptr);
  char name1[MAX_PATH];
  char name2[MAX_PATH];
  auto t1 = origin.GetTempCabFile(name1, sizeof(name1));
  auto t2 = origin.GetTempCabFile(name2, sizeof(name2));
  ASSERT_TRUE(t1 && t2);
  EXPECT_STRNE(name1, name2);
  const std::string host = plat::ToHostPath(CXString(name1).GetLpcwstr());
  ASSERT_FALSE(host.empty());
  EXPECT_FALSE(std::filesystem::exists(host));  // the library creates it
  const std::string folder = host.substr(0, host.rfind('/'));
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(folder.rfind(Root(), 0), 0u);
  EXPECT_NE(host.find("/FCI"), std::string::npos);

  char small[4];
  EXPECT_EQ(origin.GetTempCabFile(small, sizeof(small)), nullptr);
  // The folder is the account's own: another account's file calls neither
  // plant a file there nor write over what the cabinet is made of.
  const std::u16string kKept = plat::ToWindowsPath(folder + "/kept"), kPlanted = plat::ToWindowsPath(folder + "/planted");
  HANDLE h = CreateFileW(kKept.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << "the account's own file";
  CloseHandle(h);
  plat::Identity::ThreadScope asMallory(plat::Identity::Account(u"mallory", false));
  for (const auto& [krName, kdwDisposition] : {std::pair{kKept, DWORD(OPEN_EXISTING)}, std::pair{kPlanted, DWORD(CREATE_NEW)}}) {
    h = CreateFileW(krName.c_str(), GENERIC_WRITE, 0, nullptr, kdwDisposition, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "/planted"));
}

// The private folder is never open to another account, not for a moment:
// it has its descriptor before it exists. Where the descriptor cannot be
// written (here a file size limit keeps it from the disk), no folder is
// made and the temporary file is refused in words; none made before is
// another account's to rename away.
TEST_F(CabFileObjectsTest, DiskTemporaryFolderIsNeverOpenToAnotherAccount) {
  const plat::Identity kMallory = plat::Identity::Account(u"mallory", false);
  const std::string kTemp = Root() + "/temp";
  // What another account's file calls do in each folder of the root's temporary folder.
  const auto plantsOrMoves = [&] {
    plat::Identity::ThreadScope asMallory(kMallory);
    std::vector<std::string> reached;
    std::error_code ec;
    for (const auto& krEntry : std::filesystem::directory_iterator(kTemp, ec)) {
      const std::u16string kFolder = plat::ToWindowsPath(krEntry.path().string());
      HANDLE h = CreateFileW((kFolder + u"\\planted").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        reached.push_back(krEntry.path().filename().string() + " planted");
      }
      if (MoveFileExW(kFolder.c_str(), (kFolder + u"-hers").c_str(), 0))
        reached.push_back(krEntry.path().filename().string() + " moved");
    }
    return reached;
  };
  const pid_t kChild = fork();
  ASSERT_GE(kChild, 0);
  if (kChild == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit kSmall{20, RLIM_INFINITY};
    char name[MAX_PATH];
    CabFile origin("origin", nullptr);
    bool fRefused = setrlimit(RLIMIT_FSIZE, &kSmall) == 0 && origin.GetTempCabFile(name, sizeof name) == nullptr;
    const rlimit kWhole{RLIM_INFINITY, RLIM_INFINITY};
    fRefused = setrlimit(RLIMIT_FSIZE, &kWhole) == 0 && fRefused;
    _exit(fRefused && plantsOrMoves().empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(kChild, &status, 0), kChild);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(plantsOrMoves(), std::vector<std::string>());
  CabFile origin("origin", nullptr);
  char name[MAX_PATH];
  ASSERT_TRUE(origin.GetTempCabFile(name, sizeof name));
  EXPECT_EQ(plantsOrMoves(), std::vector<std::string>());
  const std::string host = plat::ToHostPath(CXString(name).GetLpcwstr());
  EXPECT_TRUE(std::filesystem::is_directory(host.substr(0, host.rfind('/'))));
}

TEST_F(CabFileObjectsTest, RegistryServesOnlyWhatWasRegistered) {
  ByteBuffer data = Text("registered");
  CabBufferAsFile file(CXString(u"Registered-Name"), data);
  {
    CabFileObjectManager manager;
    EXPECT_EQ(CabFileObjectManager::GetInstanceCount(), 1);
    manager.DoAddCabAbstractFile(file, false);
    EXPECT_EQ(manager.GetCabAbstractFile("Registered-Name", nullptr)->GetFileObject(), &file);
    // Names are compared exactly; unknown names and handles get no object.
    EXPECT_EQ(manager.GetCabAbstractFile("registered-name", nullptr)->GetFileObject(), nullptr);
    EXPECT_EQ(manager.GetCabAbstractFile(static_cast<const char*>(nullptr), nullptr)->GetFileObject(), nullptr);
    int err = 0;
    const INT_PTR h = file.OpenCabFile(0, 0, &err);
    EXPECT_EQ(manager.GetCabAbstractFile(h, nullptr)->GetFileObject(), &file);
    const INT_PTR unknown = 3;
    EXPECT_EQ(manager.GetCabAbstractFile(unknown, nullptr)->GetFileObject(), nullptr);
    file.CloseCabFile(h, &err);

    // Adding the same object again is reported and adds nothing.
    GetDebugMessageManager().ClearRecordedLines();
    manager.DoAddCabAbstractFile(file, false);
    EXPECT_TRUE(AnyRecordedLineContains(u"is already managed by the CFOM!"));
    EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 1u);

    // Owned objects go with their release, or with the last instance.
    manager.DoAddCabAbstractFile(*new CabBufferAsFile(CXString(u"owned1"), nullptr), true);
    manager.DoAddCabAbstractFile(*new CabBufferAsFile(CXString(u"owned2"), nullptr), true);
    manager.ReleaseCabAbstractFile("owned1");
    manager.ReleaseCabAbstractFile("not there");
    EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 2u);
    {
      CabFileObjectManager inner;
      EXPECT_EQ(CabFileObjectManager::GetInstanceCount(), 2);
    }
    EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 2u);
  }
  EXPECT_EQ(CabFileObjectManager::GetInstanceCount(), 0);
  EXPECT_EQ(CabFileObjectManager::GetEntryCount(), 0u);

  GetDebugMessageManager().ClearRecordedLines();
  CabFileObjectManager().Dump();
  EXPECT_TRUE(AnyRecordedLineContains(u"References 0 CabAbstractFile objects"));
}
