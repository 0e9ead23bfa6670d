/*
 * Tests reading and writing INI profiles through the Windows-style profile calls, on a temporary
 * root. The fixture puts raw bytes into a host file and fetches them back, while the calls under
 * test reach the same file as C:\p.ini, so each test can compare exact bytes with what the API
 * answers. Early tests cover parsing, buffer cutting, structures, sections and encodings. Later
 * ones switch the calling thread's identity to check access rights, and change the file between
 * reads to see that no outdated value is returned.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "Identity.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformProfile.h"
#include "PlatformSecurity.h"
#include "TempPlatformRootTest.h"

namespace {

namespace fs = std::filesystem;

// Put and Get go to the host file directly and so bypass the profile calls; only Read goes through
// them.
class PlatformProfileTest : public TempPlatformRootTest {
 protected:
  // Binary mode keeps the CR LF pairs as written. The stream is a temporary, so it is flushed and
  // closed when the statement ends, before any profile call opens the file.
  void Put(const std::string& krstr) { std::ofstream(m_c / "p.ini", std::ios::binary) << krstr; }
  std::string Get() {
    std::ifstream in(m_c / "p.ini", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The result is cut by the returned count and not at a null, which lets lists with embedded
  // nulls come back whole. The '#' filling would show up if the count ran past what was written. A
  // missing key gives "dflt".
  std::u16string Read(const char16_t* pszSection, const char16_t* pszKey, DWORD nSize = 64) {
    std::u16string str(nSize, u'#');
    const DWORD cch = GetPrivateProfileStringW(pszSection, pszKey, u"dflt", str.data(), nSize, u"C:\\p.ini");
    return str.substr(0, cch);
  }
};

TEST_F(PlatformProfileTest, ReadsValuesAsThePlatformDoes) {
  Put("; comment\r\n[Sec]\r\n  Key  =  \"quoted value\"  \r\nnum=0x1F\r\nneg=-3\r\n[Other]\r\nKey=2\r\n");
  struct Case {
    const char16_t *section, *key;
    std::u16string value;
  } cases[] = {{u"sec", u"KEY", u"quoted value"}, {u" Sec ", u"num", u"0x1F"}, {u"Other", u"key", u"2"},
               {u"Sec", u"missing", u"dflt"}, {u"None", u"Key", u"dflt"}};
  // The trace takes exactly three characters of the key, so a key added to the table must have at
  // least three.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key, c.key + 3));
    EXPECT_EQ(c.value, Read(c.section, c.key));
  }
  // Five slots hold four characters and the null, so "quoted value" comes back as "quot".
  EXPECT_EQ(u"quot", Read(u"Sec", u"Key", 5));
  // With no section and no key the call lists section names, each ended by a null: 3+1 for Sec and
  // 5+1 for Other make 10. The null that closes the list is not counted.
  EXPECT_EQ(std::u16string(u"Sec\0Other\0", 10), Read(nullptr, nullptr));
  // A list that is cut needs two nulls at its end, so of 7 slots only 5 carry text.
  EXPECT_EQ(std::u16string(u"Sec\0O", 5), Read(nullptr, nullptr, 7));
  EXPECT_EQ(31u, GetPrivateProfileIntW(u"Sec", u"num", 9, u"C:\\p.ini"));
  // The integer reader returns an unsigned value, so -3 arrives wrapped and has to be compared
  // after the same cast.
  EXPECT_EQ(static_cast<UINT>(-3), GetPrivateProfileIntW(u"Sec", u"neg", 9, u"C:\\p.ini"));
  EXPECT_EQ(9u, GetPrivateProfileIntW(u"Sec", u"none", 9, u"C:\\p.ini"));
}

// Several keys read at once answer each as the key reader does, and leave
// its error for a missing one.
TEST_F(PlatformProfileTest, KeysReadAtOnceAnswerAsEachKeysRead) {
  Put("[Sec]\r\n  Key  =  \"quoted value\"  \r\n;gone=1\r\nkey=second\r\nbare\r\nempty=\r\n"
      "[Other]\r\nonly=2\r\n[sec]\r\nlater=3\r\n");
  // The keys cover a padded name in another case, a commented-out line, an empty value, a key of
  // another section, one under a repeated section heading, a line without an equals sign and one
  // that is absent.
  const LPCWSTR kapszKeys[] = {u" KEY ", u"gone", u"empty", u"only", u"later", u"bare", u"missing"};
  constexpr size_t kcKeys = std::size(kapszKeys);
  for (const char16_t* pszSection : {u"sec", u" Other", u"None"}) {
    SCOPED_TRACE(std::string(pszSection, pszSection + 3));
    std::u16string astr[kcKeys];
    // Old text in the results proves that every slot is overwritten, also for keys that are not
    // found.
    for (std::u16string& rstr : astr) rstr = u"stale";
    SetLastError(0);
    ASSERT_TRUE(plat::GetPrivateProfileStringsW(pszSection, kapszKeys, kcKeys, astr, u"C:\\p.ini"));
    // The call succeeds even so: "missing" is in no section, so each round leaves this error
    // beside a TRUE result.
    EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());
    for (size_t i = 0; i < kcKeys; ++i) {
      WCHAR awc[64] = {};
      const DWORD cch = GetPrivateProfileStringW(pszSection, kapszKeys[i], u"", awc, 64, u"C:\\p.ini");
      EXPECT_EQ(std::u16string(awc, cch), astr[i]) << i;
    }
  }
  std::u16string astrFound[2];
  const LPCWSTR kapszFound[] = {u"key", u"empty"};
  // The 7 is an arbitrary earlier error. It must survive when all keys are found, and a key with
  // an empty value counts as found.
  SetLastError(7);
  ASSERT_TRUE(plat::GetPrivateProfileStringsW(u"Sec", kapszFound, 2, astrFound, u"C:\\p.ini"));
  EXPECT_EQ(7u, GetLastError());
  // The section also holds key=second, so the first of two equal keys wins.
  EXPECT_EQ(u"quoted value", astrFound[0]);
  EXPECT_EQ(u"", astrFound[1]);
  // One null key refuses the whole call, even though the other key exists.
  const LPCWSTR kapszNull[] = {u"key", nullptr};
  EXPECT_FALSE(plat::GetPrivateProfileStringsW(u"Sec", kapszNull, 2, astrFound, u"C:\\p.ini"));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(PlatformProfileTest, WritesKeysSectionsAndStructures) {
  EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"k", u"1", u"C:\\p.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"B", u"k", u"2", u"C:\\p.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"a", u"j", u"3", u"C:\\p.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"K", u"4", u"C:\\p.ini"));
  // Names match in any case: "a" adds to [A], and writing K replaces the line of k in its place,
  // taking the new spelling but leaving the section heading as it was.
  EXPECT_EQ("[A]\r\nK=4\r\nj=3\r\n[B]\r\nk=2\r\n", Get());
  // A null value removes the key; a null key, as in the next call, removes the whole section.
  EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"k", nullptr, u"C:\\p.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"B", nullptr, nullptr, u"C:\\p.ini"));
  EXPECT_EQ("[A]\r\nj=3\r\n", Get());

  const BYTE ab[3] = {0x01, 0xFE, 0x10};
  EXPECT_TRUE(WritePrivateProfileStructW(u"S", u"rec", const_cast<BYTE*>(ab), 3, u"C:\\p.ini"));
  // The last two digits are the low byte of the sum of the data: 01 + FE + 10 = 10F, hence 0F.
  EXPECT_EQ(u"01FE100F", Read(u"S", u"rec"));
  BYTE abOut[3] = {};
  EXPECT_TRUE(GetPrivateProfileStructW(u"S", u"rec", abOut, 3, u"C:\\p.ini"));
  EXPECT_EQ(0, std::memcmp(ab, abOut, 3));
  // Three bytes are stored, so asking for two fails instead of giving a part.
  EXPECT_FALSE(GetPrivateProfileStructW(u"S", u"rec", abOut, 2, u"C:\\p.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"rec", u"01FE1010", u"C:\\p.ini"));
  EXPECT_FALSE(GetPrivateProfileStructW(u"S", u"rec", abOut, 3, u"C:\\p.ini"));
}

// A text must have two digits per byte plus two for the checksum. "00" is therefore a valid
// structure of size 0, whose sum is 0, while an empty text lacks the checksum and fails.
TEST_F(PlatformProfileTest, StructureTextDecodesOnlyWhenSizeAndChecksumAgree) {
  struct Case {
    const char16_t* text;
    UINT size;
    bool ok;
  } cases[] = {{u"01FE100F", 3, true},  {u"01fe100f", 3, true},  {u"01FE1010", 3, false}, {u"01FE100F", 2, false},
               {u"01FE100F", 4, false}, {u"01FE1G0F", 3, false}, {u"00", 0, true},        {u"", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    // The filling shows that a refused text leaves the first output byte untouched, even when its
    // leading digits are valid.
    BYTE ab[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(c.ok ? TRUE : FALSE,
              plat::ProfileStructFromText(c.text, std::char_traits<char16_t>::length(c.text), ab, c.size));
    if (c.ok && c.size == 3) {
      EXPECT_EQ(0, std::memcmp(ab, "\x01\xFE\x10", 3));
    }
    if (!c.ok) {
      EXPECT_EQ(0xAA, ab[0]);
    }
  }
}

TEST_F(PlatformProfileTest, SectionsPassBytesThrough) {
  Put("[W\xc3\xa4]\r\nN\xc3\xa4me=\xe2\x82\xac\r\n; note\r\nx=1\r\n[T]\r\n");
  char ach[64];
  // The count is in bytes: 9 for the first line and 3 for x=1, each with a null, make 14. The
  // comment line is left out, and the closing null is the fifteenth byte compared below.
  EXPECT_EQ(14u, GetPrivateProfileSectionA("W\xc3\xa4", ach, sizeof ach, "C:\\p.ini"));
  EXPECT_EQ(std::string("N\xc3\xa4me=\xe2\x82\xac\0x=1\0\0", 15), std::string(ach, 15));
  EXPECT_EQ(6u, GetPrivateProfileSectionNamesA(ach, sizeof ach, "C:\\p.ini"));
  EXPECT_EQ(std::string("W\xc3\xa4\0T\0\0", 7), std::string(ach, 7));
  // The literal's own ending null follows the written one, which gives the double null that ends
  // the list.
  EXPECT_TRUE(WritePrivateProfileSectionA("T", "a=1\0b=2\0", "C:\\p.ini"));
  EXPECT_TRUE(WritePrivateProfileSectionA("W\xc3\xa4", nullptr, "C:\\p.ini"));
  EXPECT_EQ("[T]\r\na=1\r\nb=2\r\n", Get());
}

TEST_F(PlatformProfileTest, WideSectionsListTheirLinesAndCutAsThePlatformDoes) {
  Put("[PostScript]\r\n 1x2=3 4 \r\n; note\r\n\r\nab=\xe9\r\n[T]\r\nz=1\r\n");
  // Whole, the list counts 7+1 and 4+1, so 13. Cut, it returns the size less two: 4 for a size of
  // 6, and 0 for a size of 2, where only the two nulls fit.
  const struct {
    DWORD nSize;
    DWORD dwResult;
    std::u16string strList;
  } cases[] = {{64, 13, std::u16string(u"1x2=3 4\0ab=\u00e9\0\0", 14)},
               {6, 4, std::u16string(u"1x2=\0\0", 6)},
               {2, 0, std::u16string(u"\0\0", 2)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nSize);
    std::u16string str(c.nSize, u'#');
    EXPECT_EQ(c.dwResult, GetPrivateProfileSectionW(u"postscript", str.data(), c.nSize, u"C:\\p.ini"));
    EXPECT_EQ(c.strList, str.substr(0, c.strList.size()));
  }
  // The mark in the first slot must be overwritten, since a missing section still ends the buffer
  // with a null.
  WCHAR ach[8] = {u'#', u'#'};
  EXPECT_EQ(0u, GetPrivateProfileSectionW(u"Missing", ach, 8, u"C:\\p.ini"));
  EXPECT_EQ(u'\0', ach[0]);
}

TEST_F(PlatformProfileTest, PlainNamesLieInTheWindowsFolderAndUtf16FilesStayUtf16) {
  {
    // The Windows folder is its administrators' to write.
    plat::Identity::ThreadScope asAdministrator(plat::Identity::Account(u"prof-admin", true));
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", u"plain.ini"));
  }
  EXPECT_TRUE(fs::exists(m_c / "Windows" / "plain.ini"));
  // The length of 18 is given because the text holds null bytes. It starts with the UTF-16
  // little-endian byte order mark, and AC 20 is the euro sign U+20AC.
  std::ofstream(m_c / "p.ini", std::ios::binary) << std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xAC\x20", 18);
  EXPECT_EQ(u"\u20ac", Read(u"S", u"k"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"j", u"\u0101", u"C:\\p.ini"));
  EXPECT_EQ(u"\u0101", Read(u"S", u"j"));
  // The mark is still first after the write, so the file was not turned into a narrow one.
  EXPECT_EQ('\xFF', Get()[0]);
}

}  // namespace

TEST_F(PlatformProfileTest, AFolderOrNoFileNameReadsAsAnEmptyProfile) {
  fs::create_directories(m_c / "folder.ini");
  // An empty name is looked up in the Windows folder, which is no file either.
  for (const char16_t* pszFile : {u"C:\\folder.ini", u""}) {
    SCOPED_TRACE(std::string(pszFile, pszFile + std::char_traits<char16_t>::length(pszFile)));
    char16_t sz[64] = {u'#'};
    EXPECT_EQ(0u, GetPrivateProfileSectionW(u"Defs", sz, 64, pszFile));
    EXPECT_EQ(sz[0], u'\0');
    EXPECT_EQ(7u, GetPrivateProfileIntW(u"Defs", u"k", 7, pszFile));
  }
}

// A profile is a file like any other: writing it takes the right to write
// the file (or to add it to its folder), reading it the right to read it,
// for every entry point. A refused write answers ERROR_ACCESS_DENIED and
// leaves the file as it was.
TEST_F(PlatformProfileTest, WritesAndReadsTakeTheCallersRightsOnTheFile) {
  const plat::Identity kAdministrator = plat::Identity::Account(u"prof-admin", true);
  const plat::Identity kAlice = plat::Identity::Account(u"prof-alice", false);
  {
    plat::Identity::ThreadScope asAdministrator(kAdministrator);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Windows", nullptr));
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"old", u"C:\\Windows\\kept.ini"));
  }
  // Reads the host file directly, so the comparison does not depend on which identity is active.
  const auto kept = [this] {
    std::ifstream in(m_c / "Windows" / "kept.ini", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  const std::string kOld = kept();
  BYTE abStruct[2] = {1, 2};
  const struct {
    const char* pszWhat;
    std::function<BOOL(const char*)> write;  // to the file named (narrow, Windows form)
  } kWrites[] = {
      {"WritePrivateProfileStringW",
       [](const char* psz) {
         const std::u16string str(psz, psz + std::strlen(psz));
         return WritePrivateProfileStringW(u"S", u"k", u"new", str.c_str());
       }},
      {"WritePrivateProfileStructW",
       [&](const char* psz) {
         const std::u16string str(psz, psz + std::strlen(psz));
         return WritePrivateProfileStructW(u"S", u"k", abStruct, sizeof abStruct, str.c_str());
       }},
      {"WritePrivateProfileSectionA", [](const char* psz) { return WritePrivateProfileSectionA("S", "k=new\0", psz); }},
  };
  for (const auto& w : kWrites) {
    SCOPED_TRACE(w.pszWhat);
    {
      plat::Identity::ThreadScope asAlice(kAlice);
      // An existing file, a new one in the guarded folder, and a bare name, which resolves to the
      // Windows folder.
      for (const char* pszFile : {"C:\\Windows\\kept.ini", "C:\\Windows\\new.ini", "plain.ini"}) {
        SCOPED_TRACE(pszFile);
        SetLastError(0);
        EXPECT_FALSE(w.write(pszFile));
        EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
      }
      // Where no descriptor reaches, a user writes.
      EXPECT_TRUE(w.write("C:\\p.ini"));
    }
    EXPECT_EQ(kOld, kept());
    EXPECT_FALSE(fs::exists(m_c / "Windows" / "new.ini"));
    EXPECT_FALSE(fs::exists(m_c / "Windows" / "plain.ini"));
    plat::Identity::ThreadScope asAdministrator(kAdministrator);
    EXPECT_TRUE(w.write("C:\\Windows\\new.ini"));
    // Removed again so that the next entry point's check that new.ini does not exist starts from a
    // clean folder.
    EXPECT_TRUE(DeleteFileW(u"C:\\Windows\\new.ini"));
  }
  // A file closed to the user reads as no file.
  plat::ObjectSecurity closed;
  // The single entry names the built-in administrators group, so the plain account is granted
  // nothing. The descriptor is written before the thread turns into that account.
  closed.dacl = {{0, 0, 0x1F01FF, u"S-1-5-32-544"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\Windows\\kept.ini"), closed));
  plat::Identity::ThreadScope asAlice(kAlice);
  WCHAR awc[16] = {};
  EXPECT_EQ(4u, GetPrivateProfileStringW(u"S", u"k", u"dflt", awc, 16, u"C:\\Windows\\kept.ini"));
  EXPECT_EQ(std::u16string(u"dflt"), awc);
  char ach[16] = {'#'};
  EXPECT_EQ(0u, GetPrivateProfileSectionA("S", ach, 16, "C:\\Windows\\kept.ini"));
  const LPCWSTR kapszKeys[] = {u"k"};
  std::u16string astr[1] = {u"stale"};
  // A closed file is no failure here: the call answers TRUE and empties the slot.
  EXPECT_TRUE(plat::GetPrivateProfileStringsW(u"S", kapszKeys, 1, astr, u"C:\\Windows\\kept.ini"));
  EXPECT_EQ(u"", astr[0]);
}

// A profile read again reads its file as it is now: one rewritten in place
// at its size, one put in its place, one written through the platform, one
// removed; and one closed to the caller since reads as no file.
TEST_F(PlatformProfileTest, AProfileReadAgainReadsItsFileAsItIsNow) {
  const plat::Identity kAlice = plat::Identity::Account(u"prof-alice", false);
  const fs::path kFile = m_c / "p.ini";
  // The values old, new, put and via all have three letters, so the file keeps its size and a
  // changed size cannot be what reveals the change.
  const struct {
    const char* pszWhat;
    std::function<void()> change;
    const char* pszExpected;  // the key's value after, in each kind of read
  } kCases[] = {
      {"rewritten in place at its size", [this] { Put("[S]\r\nk=new\r\n"); }, "new"},
      {"replaced by another file",
       [&] {
         std::ofstream(m_c / "other.ini", std::ios::binary) << "[S]\r\nk=put\r\n";
         fs::rename(m_c / "other.ini", kFile);
       },
       "put"},
      {"written through the platform",
       [&] {
         plat::Identity::ThreadScope asAlice(kAlice);
         ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"via", u"C:\\p.ini"));
       },
       "via"},
      {"removed", [&] { fs::remove(kFile); }, "dflt"},
      // The last: the file stays closed.
      {"closed to the caller",
       [] {
         plat::ObjectSecurity closed;
         closed.dacl = {{0, 0, 0x1F01FF, u"S-1-5-32-544"}};
         ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\p.ini"), closed));
       },
       "dflt"},
  };
  // Each reader takes on the plain account only for its own call, so Put and most changes run as
  // the process itself.
  const auto kReadWide = [&] {
    plat::Identity::ThreadScope asAlice(kAlice);
    const std::u16string str = Read(u"S", u"k");
    return std::string(str.begin(), str.end());
  };
  const auto kReadNarrow = [&] {
    plat::Identity::ThreadScope asAlice(kAlice);
    char ach[64] = {};
    const DWORD cch = GetPrivateProfileSectionA("S", ach, sizeof ach, "C:\\p.ini");
    // The section's first line is "k=" and the value, so skipping two characters leaves the value.
    // An empty or unreadable section returns 0 and is mapped to "dflt", to match the wide reader.
    return cch > 2 ? std::string(ach + 2) : std::string("dflt");
  };
  const auto kReadAtOnce = [&] {
    plat::Identity::ThreadScope asAlice(kAlice);
    const LPCWSTR kapszKeys[] = {u"k", u"j"};
    std::u16string astr[2];
    plat::GetPrivateProfileStringsW(u"S", kapszKeys, 2, astr, u"C:\\p.ini");
    return astr[0].empty() ? std::string("dflt") : std::string(astr[0].begin(), astr[0].end());
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    Put("[S]\r\nk=old\r\n");
    // Older than the file system's time steps, so that a read may keep it.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // The second round repeats the reads on an unchanged file, so that anything kept from the
    // first is in use before the change.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ("old", kReadWide());
      EXPECT_EQ("old", kReadNarrow());
      EXPECT_EQ("old", kReadAtOnce());
    }
    c.change();
    EXPECT_EQ(c.pszExpected, kReadAtOnce());
    EXPECT_EQ(c.pszExpected, kReadWide());
    EXPECT_EQ(c.pszExpected, kReadNarrow());
  }
}

