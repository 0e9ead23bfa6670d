/*
 * Tests the diagnostic helpers: throttling of repeated operations, the verbose feature list, the
 * protocol lookup of a port and the names of platform codes. Where a helper reports trouble
 * through the debug message manager, the test counts the recorded lines that contain a given text,
 * so the records are cleared before each part that counts. The throttling tests pass their state
 * through the helpers alone, one call storing a time under a name and a later one reading it, and
 * so each test uses names of its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "Devmode.h"
#include "Hash32.h"
#include "OrdanUtilities.h"
#include "PlatformPath.h"
#include "PlatformTime.h"
#include "Registry.h"
#include "TestText.h"

namespace {

using ordantest::Str;

// Counts lines, not occurrences: a line that holds the text twice still adds one.
size_t Reports(const std::u16string& text) {
  size_t n = 0;
  for (const auto& rec : GetDebugMessageManager().GetRecordedLines())
    if (Str(rec.csLine).find(text) != std::u16string::npos) ++n;
  return n;
}

// Clears the records after the base set-up and the start of recording, so each test counts from
// zero whatever was reported before it.
class DiagnosticHelpersTest : public dbgtest::FreshRootTest {
 protected:
  void SetUp() override {
    dbgtest::FreshRootTest::SetUp();
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
};

}  // namespace

TEST(OccurrenceIntervalTest, RepeatedOperationsAreThrottledByName) {
  using namespace OrdanUtilities;
  const CXString name(u"occurrence-test:refresh-status");
  // A name without a stored time counts as expired, so the first run of an operation is not held
  // back.
  EXPECT_TRUE(OccurrenceIntervalInSecondsHasExpired(name, 3));
  SetLastOccurrenceTimeToNow(name);
  EXPECT_FALSE(OccurrenceIntervalInSecondsHasExpired(name, 3));
  EXPECT_FALSE(OccurrenceIntervalInSecondsHasExpired(name, 1000000));
  // With an interval of 0 no time has to pass, so even an operation stored just now may run again.
  EXPECT_TRUE(OccurrenceIntervalInSecondsHasExpired(name, 0));
  // Names differing only in case are separate events.
  EXPECT_TRUE(OccurrenceIntervalInSecondsHasExpired(CXString(u"OCCURRENCE-TEST:REFRESH-STATUS"), 3));
}

TEST(OccurrenceIntervalTest, IntervalsFollowThePlatformClock) {
  using namespace OrdanUtilities;
  plat::FakeClock oClock;
  // Declared after the clock it uses, and so destroyed before it; the pair inside the loop keeps
  // the same order.
  const plat::ScopedClockForTesting oUseClock(oClock);
  const CXString name(u"occurrence-test:platform-clock");
  SetLastOccurrenceTimeToNow(name);
  for (const uint64_t ullMilliseconds : {0ull, 2999ull, 3000ull}) {
    SCOPED_TRACE(ullMilliseconds);
    plat::FakeClock oLater;
    // System file time counts units of 100 ns, so a millisecond is 10000 of them. 2999 ms is just
    // short of the 3 seconds, and 3000 ms already counts as expired.
    oLater.SetSystemFileTime(oClock.SystemFileTime() + int64_t(ullMilliseconds) * 10000);
    const plat::ScopedClockForTesting oUseLater(oLater);
    EXPECT_EQ(OccurrenceIntervalInSecondsHasExpired(name, 3), ullMilliseconds >= 3000);
  }
}

TEST(OccurrenceIntervalTest, NamesWithOneHashAreSeparateEvents) {
  const std::u16string first = u"event-bHsrni", second = u"event-5Qg7Mf";
  // The test depends on these two names having the same hash. Should the hash function change,
  // this stops the test, which would otherwise pass without testing a collision.
  ASSERT_EQ(Hash32::GetHash32(CXString(first.c_str())), Hash32::GetHash32(CXString(second.c_str())));
  OrdanUtilities::SetLastOccurrenceTimeToNow(CXString(first.c_str()));
  EXPECT_FALSE(OrdanUtilities::OccurrenceIntervalInSecondsHasExpired(CXString(first.c_str()), 3));
  // Storing the first name must not throttle the second, so the lookup has to tell names apart by
  // more than their hash.
  EXPECT_TRUE(OrdanUtilities::OccurrenceIntervalInSecondsHasExpired(CXString(second.c_str()), 3));
}

TEST_F(DiagnosticHelpersTest, VerboseFeatureList) {
  using namespace OrdanUtilities;
  // Neither value nor file: empty after one report.
  EXPECT_TRUE(GetVerboseLogFeaturelist().IsEmpty());
  EXPECT_EQ(Reports(u"'FeatureListFile' tag and corresponsing file should not be empty"), 1u);

  const std::string hostPath = Root() + "/features.txt";
  // The literal is split after \xe9 because the d that follows is a hex digit and would become
  // part of the escape. The unnamed stream closes at the end of the statement, so the file is
  // complete before it is read. Binary mode keeps the CR LF pairs as written.
  std::ofstream(hostPath, std::ios::binary) << "PageSize\r\nDuplex\r\n\r\nM\xe9"
                                               "dia\r\n";
  dbgtest::SeedText(u"FeatureListFile", plat::ToWindowsPath(hostPath));
  // Drops the report of the first call, so that the check for failures below sees only this read.
  GetDebugMessageManager().ClearRecordedLines();
  const CXString list = GetVerboseLogFeaturelist();
  // The text comes back whole, blank line included, and the single byte E9 has become U+00E9.
  EXPECT_EQ(Str(list), u"PageSize\r\nDuplex\r\n\r\nM\u00e9dia\r\n");
  EXPECT_EQ(Reports(u"Failure!"), 0u);

  // An entry of the list is looked for inside the given text, without regard to case: Duplex is
  // found in DuplexMode, but PageSize is not found in Page. The blank line in the list must not
  // act as an entry, or Staple would be found too.
  const struct {
    const char16_t* text;
    bool found;
  } cases[] = {{u"DuplexMode", true}, {u"duplex", true},         {u"Staple", false},
               {u"", false},          {u"xxM\u00c9DIAxx", true}, {u"Page", false}};
  for (const auto& c : cases)
    EXPECT_EQ(FindFeatureInConstarintVerboseFeaturelist(list, CXString(c.text)), c.found);
  EXPECT_FALSE(FindFeatureInConstarintVerboseFeaturelist(CXString(), CXString(u"Duplex")));
  EXPECT_EQ(Reports(u"csFeaturelist value should be empty"), 1u);
}

TEST_F(DiagnosticHelpersTest, TcpProtocolOfAPort) {
  HKEY h = nullptr;
  // Creates the missing keys on the path as well; the last part is the name of the port, which the
  // lookup below is given.
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\"
                      u"IP_10.1.2.3",
                      0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
      ERROR_SUCCESS);
  const DWORD dwProtocol = 2;
  ASSERT_EQ(RegSetValueExW(h, u"Protocol", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwProtocol), 4),
            ERROR_SUCCESS);
  RegCloseKey(h);
  EXPECT_EQ(OrdanUtilities::GetTcpProtocol(CXString(u"IP_10.1.2.3")), 2);
  // A port without a key here gives 0.
  EXPECT_EQ(OrdanUtilities::GetTcpProtocol(CXString(u"LPT1:")), 0);
}

TEST(PlatformCodeNamesTest, NamesOfCodes) {
  using namespace OrdanUtilities;
  // Takes codes from inside the named ranges, from the gaps and from just past their ends, such as
  // 35 and 36. 0x10000 shows that the code is compared in full and not cut to 16 bits.
  const struct {
    DWORD cap;
    const char16_t* name;
  } caps[] = {{1, u"DC_FIELDS"},
              {8, u"Unknown capability"},
              {9, u"Unknown capability"},
              {11, u"Unknown capability"},
              {15, u"Unknown capability"},
              {19, u"DC_BINADJUST (Win9x only.)"},
              {35, u"DC_MEDIATYPES"},
              {36, u"Unknown capability"},
              {0xFFED, u"ODQ_DC_BINS_MAPPING_STATUS"},
              {0xFFEE, u"Unknown capability"},
              {0xFFFF, u"ODQ_DC_GETOPTION"},
              {0x10000, u"Unknown capability"}};
  for (const auto& c : caps) EXPECT_EQ(std::u16string(DeviceCapabilitiesString(c.cap)), c.name) << c.cap;

  EXPECT_EQ(std::u16string(DocumentEventString(1)), u"DOCUMENTEVENT_CREATEDCPRE");
  EXPECT_EQ(std::u16string(DocumentEventString(14)), u"DOCUMENTEVENT_QUERYFILTER");
  EXPECT_EQ(std::u16string(DocumentEventString(0)), u"Unknown Document Event");
  EXPECT_EQ(std::u16string(DocumentEventString(15)), u"Unknown Document Event");
  // Code 14 has the same name in both functions, while 3 has an XPS name of its own.
  EXPECT_EQ(std::u16string(XpsDocumentEventString(14)), std::u16string(DocumentEventString(14)));
  EXPECT_EQ(std::u16string(XpsDocumentEventString(3)), u"DOCUMENTEVENT_XPS_ADDFIXEDPAGEEPRE");
  EXPECT_EQ(std::u16string(XpsDocumentEventString(-1)), u"Unknown XPS Document Event");

  EXPECT_EQ(Str(DevmodeDmFieldString(nullptr)), u"Undefined");
  DEVMODEW dm{};
  EXPECT_EQ(Str(DevmodeDmFieldString(&dm)), u"");
  // Names are joined by a bar, and here a line break follows the eighth, in front of the bar of
  // the ninth.
  dm.dmFields = 0x1FF;  // the first nine bits
  EXPECT_EQ(Str(DevmodeDmFieldString(&dm)),
            u"DM_ORIENTATION|DM_PAPERSIZE|DM_PAPERLENGTH|DM_PAPERWIDTH|DM_SCALE|DM_POSITION|DM_NUP|"
            u"DM_DISPLAYORIENTATION\n|DM_COPIES");
  // The names come out in bit order, not in the order written here: DM_COLLATE is the lower bit.
  // The two top bits are passed over without a placeholder.
  dm.dmFields = DM_DISPLAYFIXEDOUTPUT | DM_COLLATE | 0xC0000000u;  // bits beyond 29 have no name
  EXPECT_EQ(Str(DevmodeDmFieldString(&dm)), u"DM_COLLATE|DM_DISPLAYFIXEDOUTPUT");

  // Four 16-bit parts, the highest first. The ULL suffixes are needed because shifting a 32-bit
  // value by 32 or 48 is undefined.
  EXPECT_EQ(Str(GetDisplayableFileVersion((5ULL << 48) | (10ULL << 32) | (20ULL << 16) | 1)), u"5.10.20.1");
  EXPECT_EQ(Str(GetDisplayableFileVersion(~0ULL)), u"65535.65535.65535.65535");
  EXPECT_EQ(std::u16string(QHTRegistryFunctionString(3)), u"");
  EXPECT_EQ(std::u16string(DevmodeModeString(2)), u"");
  EXPECT_EQ(std::u16string(HkeyString(Hkey_Local_Machine)), u"");
}
