/*
 * Tests ResourceLoader against text tables written to a temporary folder under .dll names. The
 * fixture writes two tables before each test; a test loads one by its full path, then reads
 * strings, size-limited copies or custom resources through the loader, or writes a resource out to
 * a file. Ownership is checked with the platform's own FreeLibrary: a module that the loader
 * loaded goes with Unload, while one handed to its constructor stays loaded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "ResourceLoader.h"
#include "TextResourceTestSupport.h"

using namespace texttest;

namespace {

constexpr HRESULT kE_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT kE_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT kInsufficient = static_cast<HRESULT>(0x8007007A);

class ResourceLoaderTest : public ::testing::Test {
 protected:
  // The tests depend on these rows. Text 1 has five characters, which fixes the byte counts of the
  // buffer test; text 2 holds a backslash and a "t" that are read back as one tab; "aGk=" is the
  // base64 form of "hi".
  void SetUp() override {
    // "AQID" is 01 02 03; "#7" in PSPROC and a named one of type 10.
    m_folder.Write("lib.dll", Table({{1, "Hello"}, {2, "Tab\\there"}, {3, std::string(300, 'x')}},
                                    "R\tPSPROC\t#7\tAQID\nR\t#10\tSetup\taGk=\n"));
    // Reuses id 1 with another text, so the string read tells which module answered.
    m_folder.Write("other.dll", Table({{1, "Other"}}));
  }
  TempFolder m_folder;
};

TEST_F(ResourceLoaderTest, LoadsOwnsAndUnloadsOnce) {
  ResourceLoader oLoader;
  ASSERT_TRUE(oLoader.LoadDll(m_folder.Path("lib.dll")));
  EXPECT_TRUE(oLoader.OwnsModule());
  // Kept apart from the loader, whose own handle is null after Unload, so that the freed handle
  // can still be tried below.
  const HINSTANCE hFirst = oLoader.GetModule();
  // A loader that holds a module refuses another and keeps the first.
  EXPECT_FALSE(oLoader.LoadDll(m_folder.Path("other.dll")));
  EXPECT_EQ(hFirst, oLoader.GetModule());
  EXPECT_EQ(Str(oLoader.LoadStringW(1)), u"Hello");
  EXPECT_EQ(Str(oLoader.LoadStringW(2)), u"Tab\there");
  EXPECT_EQ(oLoader.LoadStringW(3).GetLength(), 300);  // longer than 255, read whole
  EXPECT_TRUE(oLoader.LoadStringW(99).IsEmpty());
  oLoader.Unload();
  EXPECT_EQ(nullptr, oLoader.GetModule());
  EXPECT_FALSE(oLoader.OwnsModule());
  // The freed module is gone: the platform no longer knows the handle.
  EXPECT_FALSE(FreeLibrary(hFirst));
  // The call refused above succeeds now: Unload leaves the loader empty and ready for another
  // module.
  ASSERT_TRUE(oLoader.LoadDll(m_folder.Path("other.dll")));
  EXPECT_EQ(Str(oLoader.LoadStringW(1)), u"Other");
}

TEST_F(ResourceLoaderTest, TextsAroundTheGrowthStepsAreReadWhole) {
  std::vector<std::pair<uint32_t, std::string>> rows;
  const int lengths[] = {1, 254, 255, 256, 257, 511, 512, 513, 5000};
  // The id equals the length, so one number gives both the lookup and the expected result. The
  // closing "z" shows that the end of the text arrived; for 1 the text is just "z".
  for (int n : lengths) rows.push_back({static_cast<uint32_t>(n), std::string(n - 1, 'a') + "z"});
  m_folder.Write("long.dll", Table(rows));
  ResourceLoader oLoader;
  ASSERT_TRUE(oLoader.LoadDll(m_folder.Path("long.dll")));
  for (int n : lengths) {
    const CXString cs = oLoader.LoadStringW(static_cast<UINT>(n));
    EXPECT_EQ(cs.GetLength(), n);
    EXPECT_EQ(cs[cs.GetLength() - 1], u'z') << n;
  }
}

TEST_F(ResourceLoaderTest, WrappedModuleIsNeverFreed) {
  HMODULE hModule = LoadLibraryW(m_folder.Path("lib.dll"));
  ASSERT_NE(nullptr, hModule);
  {
    ResourceLoader oLoader(hModule);
    EXPECT_FALSE(oLoader.OwnsModule());
    // Unload on a wrapped module only drops the handle; the block after this one checks that the
    // destructor does not free it either.
    oLoader.Unload();
    EXPECT_EQ(nullptr, oLoader.GetModule());
  }
  { ResourceLoader oLoader(hModule); }
  WCHAR sz[16];
  EXPECT_EQ(5, LoadStringW(hModule, 1, sz, 16));  // still loaded
  // Balances the LoadLibraryW above. It would fail had the loader already released that one
  // reference.
  EXPECT_TRUE(FreeLibrary(hModule));
}

TEST_F(ResourceLoaderTest, NothingIsSearchedForOrRunAsCode) {
  ResourceLoader oLoader;
  // A bare name is not looked for along a search path.
  EXPECT_FALSE(oLoader.LoadDll(u"lib.dll"));
  EXPECT_FALSE(oLoader.LoadDll(u"libtoolbase.so"));
  // A real shared library is data here, and not a table: refused.
  EXPECT_FALSE(oLoader.LoadDll(CXString(plat::ToWindowsPath(BuiltBinFolder() + "/libtoolbase.so").c_str())));
  EXPECT_FALSE(oLoader.LoadDll(m_folder.Path("missing.dll")));
  // One loader takes all the attempts. Had an earlier one succeeded, the later ones would be
  // refused merely because a module was held, so this check covers them all.
  EXPECT_EQ(nullptr, oLoader.GetModule());
}

TEST_F(ResourceLoaderTest, BufferCopyFollowsTheSafeCopyRules) {
  ResourceLoader oLoader;
  ASSERT_TRUE(oLoader.LoadDll(m_folder.Path("lib.dll")));
  // The filler makes an untouched buffer distinguishable from a written one.
  WCHAR sz[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
  // The size counts bytes, not characters: 1 byte cannot hold even a terminator, so the call is
  // refused before it writes.
  EXPECT_EQ(kE_INVALIDARG, oLoader.LoadStringW(1, sz, 1));
  EXPECT_EQ(u'#', sz[0]);
  EXPECT_EQ(0, oLoader.LoadStringW(1, sz, 12));  // exactly 2 x (5 + 1)
  EXPECT_EQ(std::u16string(sz), u"Hello");
  // 10 bytes are five WCHARs: four characters and the terminator. The text is cut to "Hell", still
  // terminated, and the error reports the cut.
  EXPECT_EQ(kInsufficient, oLoader.LoadStringW(1, sz, 10));
  EXPECT_EQ(std::u16string(sz), u"Hell");
  EXPECT_EQ(0, oLoader.LoadStringW(42, sz, 16));  // a missing string is an empty text
  EXPECT_EQ(std::u16string(sz), u"");
}

TEST_F(ResourceLoaderTest, CustomResourcesByNameAndId) {
  ResourceLoader oLoader;
  ASSERT_TRUE(oLoader.LoadDll(m_folder.Path("lib.dll")));
  // Two marker bytes, so that a failed lookup which cleared or resized the buffer would show.
  ByteBuffer buf(2, 0xEE);
  EXPECT_EQ(kE_FAIL, oLoader.LoadCustomResource(8, u"PSPROC", buf, false));
  EXPECT_EQ(ByteBuffer(2, 0xEE), buf);                                          // untouched
  EXPECT_EQ(0, oLoader.LoadCustomResource(7 + 0x10000, u"psproc", buf, true));  // low 16 bits, any case
  EXPECT_EQ((ByteBuffer{std::vector<BYTE>{1, 2, 3}.data(), 3}), buf);
  // Here the name is text and the type a number, the reverse of the calls above; "setup" finds the
  // row named "Setup".
  EXPECT_EQ(0, oLoader.LoadCustomResource(u"setup", MAKEINTRESOURCEW(10), buf, false));
  EXPECT_EQ((ByteBuffer{reinterpret_cast<const BYTE*>("hi"), 2}), buf);
}

TEST_F(ResourceLoaderTest, UnpacksCustomResourceToFile) {
  ResourceLoader oLoader;
  ASSERT_TRUE(oLoader.LoadDll(m_folder.Path("lib.dll")));
  // Longer than the three bytes to come, so a file overwritten without being truncated would fail
  // the comparison.
  m_folder.Write("out.bin", "previous content");
  EXPECT_EQ(0, oLoader.UnpackCustomResourceToFile(7, u"PSPROC", m_folder.Path("out.bin"), false));
  std::ifstream in(m_folder.Host("out.bin"), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(std::string("\x01\x02\x03"), ss.str());
  EXPECT_EQ(kE_FAIL, oLoader.UnpackCustomResourceToFile(9, u"PSPROC", m_folder.Path("none.bin"), false));
  EXPECT_FALSE(m_folder.Exists("none.bin"));
  // Resource 7 exists, so what fails is creating the file. That is thrown as an exception, while a
  // missing resource comes back as an HRESULT.
  EXPECT_THROW(oLoader.UnpackCustomResourceToFile(7, u"PSPROC", m_folder.Path("no/such/folder/x.bin"), false),
               ExceptionCreateFileForWriting);
}

}  // namespace
