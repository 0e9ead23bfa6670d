/*
 * Tests the parts beneath the source managers without the managers: parsing of the tab-separated
 * media type and account ID texts, their binary cache layouts, and the repository's file names,
 * lookups, settings and fingerprint. Plain tests work on texts and bytes in memory, while those on
 * ConfigurationRepositoryTest get a fresh platform root for files and machine settings. The last
 * test joins the steps, from the registry folder through reading, parsing and evaluating the XML
 * to the cache and the records read back from it.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AccountIDSourceText.h"
#include "ConfigurationRepository.h"
#include "ConfigurationSourceFile.h"
#include "ConfigurationTestSupport.h"
#include "CustomMediaTypesSourceText.h"
#include "EnvironmentVariableCache.h"
#include "ExceptionClasses.h"
#include "PlatformHandles.h"
#include "SimpleFile.h"
#include "XMLConfigFileParser.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"

using namespace configtest;

namespace {

// UTF-16LE text as the administrator's tools write it.
CXString Text(const std::string& s) { return Cx(s); }

// One entry reads "7:First seven(hidden)@5=custom-media-type-7;", and a visible type simply lacks
// the "(hidden)" mark.
std::string DescribeSourceTypes(const std::vector<_CustomMediaType>& v) {
  std::string s;
  for (const _CustomMediaType& t : v)
    s += std::to_string(t.id) + ":" + Narrow(t.name) + (t.visible ? "" : "(hidden)") + "@" +
         std::to_string(t.sortOrder) + "=" + Narrow(t.keyword) + ";";
  return s;
}

// Each text is followed by a semicolon, so an empty entry would still show.
std::string JoinSourceTexts(const std::vector<CXString>& v) {
  std::string s;
  for (const CXString& c : v) s += Narrow(c) + ";";
  return s;
}

const char16_t kConfigurationSourcesKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\Configuration";

}  // namespace

// Parse keeps the order of the file, and sorting is a separate step, so the first comparison shows
// the types as they were read. The first line with an ID wins even when it is hidden: the visible
// "Second seven" does not replace it.
TEST(CustomMediaTypesSourceText, LinesAreReadByTheFileRules) {
  const std::string text =
      "Id\tName\tx\ty\tSort\tVisible\n"
      "7\tFirst seven\t\t\t5\t0\r\n"   // hidden, CR removed from column 6
      "7\tSecond seven\t\t\t1\t1\n"    // repeat of 7: ignored
      "0\tZero\t\t\t1\t1\n"            // out of range
      "-1\tMinus\t\t\t1\t1\n"
      "151\tBig\t\t\t1\t1\n"
      "1.5\tRounded up\t\t\t2\t1\n"    // 2
      "150.4\tTop\t\t\t3\t\n"          // 150, empty column 6: visible
      "150.5\tOver\t\t\t3\t1\n"        // 151: ignored
      "3\tFive columns\t\t\t1\n"       // too few columns
      "4\tEight\t\t\t9\t 0\tx\ty\n"    // " 0" is not "0": visible
      "   \n"
      "5\tb\t\t\t1\t1\n"
      "6\tB\t\t\t1\t1\n";
  std::vector<_CustomMediaType> all, visible;
  ASSERT_TRUE(CustomMediaTypesSourceText::Parse(Text(text), all, visible));
  EXPECT_EQ(
      "7:First seven(hidden)@5=custom-media-type-7;2:Rounded up@2=custom-media-type-2;"
      "150:Top@3=custom-media-type-150;4:Eight@9=custom-media-type-4;5:b@1=custom-media-type-5;"
      "6:B@1=custom-media-type-6;",
      DescribeSourceTypes(all));
  // Six types were kept and only ID 7 is hidden, which leaves five.
  EXPECT_EQ(5u, visible.size());
  CustomMediaTypesSourceText::Sort(all);
  CustomMediaTypesSourceText::Sort(visible);
  // Sort order, then the name by code units: "B" (0x42) before "b" (0x62).
  EXPECT_EQ("6:B;5:b;2:Rounded up;150:Top;7:First seven;4:Eight;",
            [&] {
              std::string s;
              for (const _CustomMediaType& t : all) s += std::to_string(t.id) + ":" + Narrow(t.name) + ";";
              return s;
            }());
  EXPECT_EQ(6, all[0].id);
  // Type 4 has sort order 9, the highest, and so ends the visible list as well.
  EXPECT_EQ(4, visible.back().id);
}

// The result of Parse says whether the text holds anything but blanks, not whether it yielded
// types. A header alone gives true with empty lists, so a caller can tell it from an empty file.
TEST(CustomMediaTypesSourceText, EmptyHeaderOnlyAndBlankTextsGiveNoTypes) {
  struct Case {
    std::string text;
    bool holdsText;
  } cases[] = {{"", false}, {"     ", false}, {"Header only", true}, {"Header\n   \n", true},
               {std::string("Header\n1\tA\t\t\t1\t1", 1) , true}};
  for (const Case& c : cases) {
    std::vector<_CustomMediaType> all, visible;
    EXPECT_EQ(c.holdsText, CustomMediaTypesSourceText::Parse(Text(c.text), all, visible)) << c.text;
    EXPECT_TRUE(all.empty()) << c.text;
  }
  // The text ends at its first zero character.
  std::vector<_CustomMediaType> all, visible;
  std::u16string w = u"H\n1\tA\t\t\t1\t1\n";
  // The zero is appended by hand because it would end the literal. The length is passed on below,
  // so the whole text reaches Parse, and Parse itself has to stop before type 2.
  w.push_back(0);
  w += u"2\tB\t\t\t1\t1\n";
  CustomMediaTypesSourceText::Parse(CXString(w.data(), static_cast<int>(w.size())), all, visible);
  EXPECT_EQ(1u, all.size());
}

TEST(CustomMediaTypesSourceText, CacheLayoutRoundTripsAndStopsAtTheEnd) {
  std::vector<_CustomMediaType> all, visible;
  CustomMediaTypesSourceText::Parse(Text("H\n2\tAb\t\t\t-3\t0\n1\tC\t\t\t4\t1\n"), all, visible);
  const ByteBuffer buf = CustomMediaTypesSourceText::BuildCacheBytes(all);
  const std::string bytes = Bytes(buf);
  // First record: id 2, "Ab", hidden, sort -3, keyword; last 13 bytes: the end record.
  EXPECT_EQ(std::string("\x02\x00\x00\x00" "A\0b\0\0\0" "\x00" "\xFD\xFF\xFF\xFF", 15), bytes.substr(0, 15));
  // The end record has the shape of any other: ID -1, an empty name (2 bytes), not visible, sort
  // order -1 and an empty keyword (2 bytes), which makes 4 + 2 + 1 + 4 + 2 = 13.
  EXPECT_EQ(std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 13), bytes.substr(bytes.size() - 13));
  std::vector<_CustomMediaType> all2, visible2;
  CustomMediaTypesSourceText::ReadCacheBytes(buf, all2, visible2);
  EXPECT_EQ(DescribeSourceTypes(all), DescribeSourceTypes(all2));
  // The cache was built from the full list alone; the visible list is rebuilt from each record's
  // flag.
  EXPECT_EQ(DescribeSourceTypes(visible), DescribeSourceTypes(visible2));
  // Data that stops before the end record: the complete records are read,
  // every cut is safe.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    std::vector<_CustomMediaType> a, v;
    CustomMediaTypesSourceText::ReadCacheBytes(Buf(bytes.substr(0, cut)), a, v);
    EXPECT_LE(a.size(), 2u);
  }
}

// The order of the rules shows in the result. An ID uses up its slot before it is validated, and
// it is cut to 32 characters before repeats are removed, so "...345six" and "...345seven" become
// equal and the one with sort order 10 stays. Repeats are compared with regard to case.
TEST(AccountIDSourceText, IdsAreValidatedCutOrderedAndUnique) {
  const CXString allowed(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
  const std::string text =
      "Slot\tID\tEnabled\tSort\n"
      "3\tbad id!\t1\t1\n"       // invalid: slot 3 is taken all the same
      "3\tgood\t1\t1\n"          // repeat of slot 3: ignored
      "1\tA\t1\t5\n"
      "2\tB\t1\t1\n"
      "4\tC\t1\t5\n"
      "5\tOff\t0\t0\n"           // disabled
      "6\tSpaced\t 0\t0\n"       // " 0" keeps it
      "7\tEmptyFlag\t\t9\n"
      "8\tABCDEFGHIJKLMNOPQRSTUVWXYZ012345six\t1\t10\n"
      "9\tABCDEFGHIJKLMNOPQRSTUVWXYZ012345seven\t1\t11\n"  // same first 32: removed
      "10\ta\t1\t12\n"           // differs from "A" only in case: kept
      "11\tA\t1\t13\n"           // exact repeat: removed
      "12\tshort\t1\n"           // three columns
      "151\tX\t1\t1\n";
  EXPECT_EQ("Spaced;B;A;C;EmptyFlag;ABCDEFGHIJKLMNOPQRSTUVWXYZ012345;a;",
            JoinSourceTexts(AccountIDSourceText::BuildList(Text(text), allowed)));
  EXPECT_TRUE(AccountIDSourceText::BuildList(Text("Header only"), allowed).empty());
  // An empty set of allowed characters admits no ID at all.
  EXPECT_TRUE(AccountIDSourceText::BuildList(Text("H\n1\tA\t1\t1\n"), CXString()).empty());
  // An empty ID is invalid whatever the set allows.
  EXPECT_FALSE(AccountIDSourceText::IsValidWith(CXString(), allowed));
}

TEST(AccountIDSourceText, CacheLayoutRoundTripsAndStopsAtTheEnd) {
  const std::vector<CXString> ids = {CXString(u"A1"), CXString(u"b")};
  const ByteBuffer buf = AccountIDSourceText::BuildCacheBytes(ids);
  // "A1" takes 6 bytes with its terminator, "b" takes 4, and an empty string of 2 bytes closes the
  // list. The literal is split after the first zero because "\01" would be read as a single octal
  // escape.
  EXPECT_EQ(std::string("A\0" "1\0\0\0" "b\0\0\0\0\0", 12), Bytes(buf));
  EXPECT_EQ("A1;b;", JoinSourceTexts(AccountIDSourceText::ReadCacheBytes(buf)));
  // Without the closing empty string, or cut in the middle of an ID.
  EXPECT_EQ("A1;b;", JoinSourceTexts(AccountIDSourceText::ReadCacheBytes(Buf(Bytes(buf).substr(0, 10)))));
  // Seven bytes hold all of "A1" and half of the first character of "b", so only the complete ID
  // is returned.
  EXPECT_EQ("A1;", JoinSourceTexts(AccountIDSourceText::ReadCacheBytes(Buf(Bytes(buf).substr(0, 7)))));
  EXPECT_EQ("", JoinSourceTexts(AccountIDSourceText::ReadCacheBytes(ByteBuffer())));
}

// A name is refused if it is "." or "..", or if it holds a separator, a colon or a control
// character. Dots as such are allowed, so "..." and "Q.v2" pass, and an empty name gives the file
// ".que". A refusal shows as an empty path.
TEST(ConfigurationRepository, FileNamesFromQueueNamesCannotLeaveTheFolder) {
  const CXString folder(u"\\\\server\\share\\cfg");
  struct Case {
    const char16_t* name;
    bool allowed;
  } cases[] = {{u"Office Printer", true}, {u"", true},           {u"..", false},       {u".", false},
               {u"..\\..\\x", false},     {u"a/b", false},       {u"C:x", false},      {u"x:stream", false},
               {u"\\\\srv\\q", false},    {u"tab\there", false}, {u"...", true},       {u"Q.v2", true}};
  for (const Case& c : cases) {
    const CXString path = ConfigurationRepository::MakeFileNameInFolder(folder, CXString(c.name), CXString(u".que"));
    EXPECT_EQ(c.allowed, !path.IsEmpty()) << Narrow(CXString(c.name));
    if (c.allowed) {
      EXPECT_EQ("\\\\server\\share\\cfg\\" + Narrow(CXString(c.name)) + ".que", Narrow(path));
    }
  }
  // A check that stopped at the zero would see only "q" and accept it; the full length has to be
  // examined.
  std::u16string withZero = u"q";
  withZero.push_back(0);
  withZero += u"\\..\\x";
  EXPECT_TRUE(ConfigurationRepository::MakeFileNameInFolder(
                  folder, CXString(withZero.data(), static_cast<int>(withZero.size())), CXString(u".que"))
                  .IsEmpty());
}

TEST(ConfigurationRepository, FingerprintIsTheSeededCrcOfTheWriteTime) {
  FILETIME ft = {0, 0};
  LARGE_INTEGER size;
  size.QuadPart = 0;
  // With seed, time and size all 0 the CRC register stays 0, and the final complement gives
  // FFFFFFFF.
  EXPECT_EQ(0xFFFFFFFFu, ConfigurationRepository::GetSourceFingerprint(ft, size));
  ft.dwLowDateTime = 0x89ABCDEF;
  ft.dwHighDateTime = 0x01D9C0DE;
  size.QuadPart = 0x100001234LL;  // only the low half seeds
  // The low half of the time comes first, then the high half, each with its lowest byte first.
  const unsigned char bytes[8] = {0xEF, 0xCD, 0xAB, 0x89, 0xDE, 0xC0, 0xD9, 0x01};
  // zlib continues a CRC from the complement of its register.
  const uLong expected = crc32(~0x00001234uL & 0xFFFFFFFFuL, bytes, 8);
  EXPECT_EQ(static_cast<DWORD>(expected), ConfigurationRepository::GetSourceFingerprint(ft, size));
}

// Adds nothing to its base; it gives these tests a suite name of their own and a new root for
// each.
class ConfigurationRepositoryTest : public FreshPlatformRoot {};

TEST_F(ConfigurationRepositoryTest, FolderAndTimeoutComeFromTheMachineSettings) {
  EXPECT_TRUE(ConfigurationRepository::GetFolderFromRegistry().IsEmpty());
  // 1440 minutes, one day, apply when no value is set. A stored 0 is a setting of its own and does
  // not fall back to this default.
  EXPECT_EQ(1440, ConfigurationRepository::GetCacheExpirationInMinutes());
  WriteMachineDword(kConfigurationSourcesKey, u"CacheExpirationInMinutes", 0);
  EXPECT_EQ(0, ConfigurationRepository::GetCacheExpirationInMinutes());

  // %NAME% resolves from the process's own environment.
  setenv("ORDAN_CFG_TEST_SHARE", "\\\\server\\share", 1);
  SetEnvironmentVariableW(u"ORDAN_CFG_TEST_SHARE", u"\\\\server\\share");
  // Values looked up earlier are kept in this cache, so it is emptied after the variable is set
  // and again after it is removed.
  EnvironmentVariableCache::Reset();
  WriteMachineString(kConfigurationSourcesKey, u"RepositoryUNCPath", CXString(u"%ORDAN_CFG_TEST_SHARE%\\cfg"));
  EXPECT_EQ("\\\\server\\share\\cfg", Narrow(ConfigurationRepository::GetFolderFromRegistry()));
  WriteMachineString(kConfigurationSourcesKey, u"RepositoryUNCPath", CXString(u"%ORDAN_CFG_NOT_SET%\\cfg"));
  // An unknown variable stays in the path as written; it is not replaced by an empty text.
  EXPECT_EQ("%ORDAN_CFG_NOT_SET%\\cfg", Narrow(ConfigurationRepository::GetFolderFromRegistry()));
  unsetenv("ORDAN_CFG_TEST_SHARE");
  SetEnvironmentVariableW(u"ORDAN_CFG_TEST_SHARE", nullptr);
  EnvironmentVariableCache::Reset();
}

// The search goes from queue to model to family and takes the first file that exists. An empty
// model ends it before the family is tried, so the third case finds nothing although Fam.fam is
// there. An empty queue name still counts as a name and finds ".que".
TEST_F(ConfigurationRepositoryTest, FullFeatureSetDefaultsAreLookedUpQueueModelFamily) {
  const std::string dir = m_root + "/repository";
  std::filesystem::create_directories(dir);
  const CXString folder = WindowsPath(dir);
  WriteFile(dir + "/Fam.fam", "family");
  WriteFile(dir + "/Mod.mdl", "model");
  WriteFile(dir + "/.que", "empty queue name");
  // Placed exactly where "..\escape" would lead, so the last case fails on the name and not for
  // want of a file; the search then goes on to the family.
  WriteFile(m_root + "/escape.que", "outside");
  struct Case {
    const char16_t* family;
    const char16_t* model;
    const char16_t* queue;
    const char* file;
  } cases[] = {
      {u"Fam", u"Mod", u"Q", "Mod.mdl"},       {u"Fam", u"Nope", u"Q", "Fam.fam"}, {u"Fam", u"", u"Q", ""},
      {u"", u"Nope", u"Q", ""},                {u"Fam", u"Mod", u"", ".que"},
      {u"Fam", u"Nope", u"..\\escape", "Fam.fam"},  // the queue file outside the folder is never found
  };
  for (const Case& c : cases) {
    const CXString found = ConfigurationRepository::FindFullFeatureSetDefaultsFile(folder, CXString(c.family),
                                                                                 CXString(c.model), CXString(c.queue));
    const std::string expected = c.file[0] ? Narrow(folder) + "\\" + c.file : "";
    EXPECT_EQ(expected, Narrow(found)) << Narrow(CXString(c.queue));
  }
}

TEST_F(ConfigurationRepositoryTest, FileTimeAndSizeOfASourceFile) {
  const std::string path = m_root + "/source.txt";
  // 70000 bytes is more than 16 bits can count.
  WriteFile(path, std::string(70000, 'x'));
  FILETIME ft;
  LARGE_INTEGER size;
  ASSERT_TRUE(ConfigurationSourceFile::GetLastWriteTimeAndSize(WindowsPath(path), ft, size));
  EXPECT_EQ(70000, size.QuadPart);
  EXPECT_NE(0u, ft.dwHighDateTime);
  EXPECT_FALSE(ConfigurationSourceFile::GetLastWriteTimeAndSize(WindowsPath(m_root + "/missing"), ft, size));
  // A failed call sets the size to 0, so the 70000 from the call before does not linger.
  EXPECT_EQ(0, size.QuadPart);
  EXPECT_FALSE(ConfigurationSourceFile::GetLastWriteTimeAndSize(WindowsPath(m_root), ft, size));  // a folder
}

// For each feature a queue rule beats a model rule, and a more specific name beats "*". Duplex has
// all four kinds, and the queue's own rule wins. In Color the queue's "*" beats the model pattern.
// Staple's "ordan c500" matches the model despite its case. Punch falls back to the model's "*",
// as "Other*" does not match the queue.
TEST_F(ConfigurationRepositoryTest, ARepositoryFileThatPassesTheSchemaYieldsTheSettingsInPrecedenceOrder) {
  const std::string dir = m_root + "/repository";
  std::filesystem::create_directories(dir);
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<ConfigurationPolicy>\n"
      "  <Feature Name=\"Duplex\">\n"
      "    <Model Name=\"*\" UID=\"m-any\"><Setting Name=\"None\"/></Model>\n"
      "    <Model Name=\"Ordan C*\" UID=\"m-pat\"><Setting Name=\"ShortEdge\"/></Model>\n"
      "    <Queue Name=\"*\" UID=\"q-any\"><Setting Name=\"LongEdge\"/></Queue>\n"
      "    <Queue Name=\"Floor2-Color\" UID=\"q-own\"><Setting Name=\"Booklet\" Behavior=\"EnforcedSetting\"/></Queue>\n"
      "  </Feature>\n"
      "  <Feature Name=\"Color\">\n"
      "    <Model Name=\"*\"><Setting Name=\"Gray\"/></Model>\n"
      "    <Model Name=\"Ordan C*\"><Setting Name=\"Auto\"/></Model>\n"
      "    <Queue Name=\"*\"><Setting Name=\"Color\"/></Queue>\n"
      "  </Feature>\n"
      "  <Feature Name=\"Staple\">\n"
      "    <Model Name=\"*\"><Setting Name=\"Off\"/></Model>\n"
      "    <Model Name=\"ordan c500\"><Setting Name=\"TopLeft\"/></Model>\n"
      "  </Feature>\n"
      "  <Feature Name=\"Punch\">\n"
      "    <Queue Name=\"Other*\"><Setting Name=\"2Holes\"/></Queue>\n"
      "    <Model Name=\"*\"><Setting Name=\"Off\"/></Model>\n"
      "  </Feature>\n"
      "</ConfigurationPolicy>\n";
  WriteFile(dir + "/CommonConfiguration.xml", xml);
  // Checked first and with ASSERT, so that a mistake in the test document is not taken for one in
  // the evaluation.
  ASSERT_EQ(0, RunTool("/usr/bin/xmllint", {"--noout", "--nonet", "--relaxng", SchemaPath(),
                                           dir + "/CommonConfiguration.xml"}));
  WriteMachineString(kConfigurationSourcesKey, u"RepositoryUNCPath", WindowsPath(dir));

  const CXString folder = ConfigurationRepository::GetFolderFromRegistry();
  ByteBuffer file;
  SimpleFile(folder + u"\\CommonConfiguration.xml", SimpleFile::CEM_AS_STORED).ReadTheFile(file, 0);
  MicrosoftXmlParser parser(CXString(u"xxx"), false);
  XMLConfigFileParser::LoadUntrustedXml(parser, file.getLpbyte(), file.getDword());
  const CXString model(u"Ordan C500"), queue(u"Floor2-Color");
  XMLConfigFileParser evaluator(model, queue);
  std::unique_ptr<XmlDomNode> root = parser.getDocument()->getDocumentElement()->getNode();
  ByteBuffer cache;
  // Evaluates the rules for this one model and queue and writes the outcome as XML; the records
  // below are read from that XML and not from the original document.
  evaluator.Parse(*root, cache);

  std::vector<ConfigDataStruct> records;
  ParsedXml cached = ParseXml(Bytes(cache));
  XMLConfigFileParser::ParseCachedData(*cached.root, records, true);
  std::string got;
  for (const ConfigDataStruct& r : records)
    got += Narrow(r.featureName) + "=" + Narrow(r.settingName) + "/" + Narrow(r.behavior) + ";";
  // Features keep their order in the document, and a setting without a Behavior attribute is
  // reported as Default.
  EXPECT_EQ("Duplex=Booklet/EnforcedSetting;Color=Color/Default;Staple=TopLeft/Default;Punch=Off/Default;", got);
  // Every rule that filled a slot counts, also when a stronger slot won.
  EXPECT_EQ("{\\\"1\\\":\\\"m-any\\\",\\\"2\\\":\\\"m-pat\\\",\\\"3\\\":\\\"q-any\\\",\\\"4\\\":\\\"q-own\\\"}",
            Narrow(XMLConfigFileParser::m_modelUIDName));

  WriteFile(dir + "/cache.xml", Bytes(cache));
  // The cache is XML in its own right, so it has to be well formed; the configuration schema is
  // not applied to it.
  EXPECT_EQ(0, RunTool("/usr/bin/xmllint", {"--noout", "--nonet", dir + "/cache.xml"}));
  // A file the schema refuses is one the driver refuses too.
  WriteFile(dir + "/bad.xml", "<ConfigurationPolicy><Feature Name=\"A\"><Queue Name=\"*\"/></Feature></ConfigurationPolicy>");
  // The Queue element of this document has no Setting, which is enough for the schema to reject
  // it.
  EXPECT_NE(0, RunTool("/usr/bin/xmllint", {"--noout", "--nonet", "--relaxng", SchemaPath(), dir + "/bad.xml"}));
}
