#include "ClientJobDataReaderWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../registry/tests/RegistryKeyTestSupport.h"
#include "ByteBuffer.h"
#include "Identity.h"
#include "OrdanUtilities.h"
#include "Spooler.h"
#include "WideString.h"

namespace {

using regkeytest::Str;

// The protected encoding, for the tests.
class EncodingProbe : public ClientJobDataReaderWriter {
 public:
  using ClientJobDataReaderWriter::EncodeCharsDisallowedInValues;
  using ClientJobDataReaderWriter::RestoreCharsDisallowedInValues;
};

class ClientJobDataTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    PRINTER_INFO_2W info{};
    std::u16string name = u"Queue", port = u"LPT1:", driver = u"Ordan Driver";
    info.pPrinterName = name.data();
    info.pPortName = port.data();
    info.pDriverName = driver.data();
    m_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(nullptr, m_hPrinter);
    m_dwJob = StartJob(u"RAW");
  }
  void TearDown() override {
    plat::SetJobFailureForTesting(0);
    ClosePrinter(m_hPrinter);
    RegistryKeyTest::TearDown();
  }
  DWORD StartJob(const std::u16string& datatype) {
    std::u16string document = u"Doc", type = datatype;
    DOC_INFO_1W doc{document.data(), nullptr, type.data()};
    const DWORD dwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&doc));
    EXPECT_NE(0u, dwJob);
    return dwJob;
  }
  // The job's parameters text as the spooler keeps it; "<none>" without one.
  std::u16string Stored(DWORD dwJob) {
    DWORD needed = 0;
    GetJobW(m_hPrinter, dwJob, 2, nullptr, 0, &needed);
    std::vector<uint64_t> buffer((needed + 7) / 8);
    if (!GetJobW(m_hPrinter, dwJob, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed)) return u"<error>";
    const auto* pJob = reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
    return pJob->pParameters != nullptr ? std::u16string(pJob->pParameters) : u"<none>";
  }
  void Store(DWORD dwJob, const std::u16string& text) {
    JOB_INFO_2W info{};
    std::u16string copy = text;
    info.pParameters = copy.data();
    ASSERT_TRUE(SetJobW(m_hPrinter, dwJob, 2, reinterpret_cast<LPBYTE>(&info), 0));
  }
  static std::u16string Read(ClientJobDataReaderWriter& ro, int iId) {
    CXString cs(u"stale");
    return ro.GetStringFromParameterList(iId, cs) ? Str(cs) : u"<missing>";
  }

  HANDLE m_hPrinter = nullptr;
  DWORD m_dwJob = 0;
};

TEST_F(ClientJobDataTest, EntriesOfBothTypesReadAddAndRemove) {
  Store(m_dwJob, u"S9=;L4=-3;L15=7;L5=5;L6=99999999999;L8=x;");
  ClientJobDataReaderWriter oData(m_hPrinter, m_dwJob);
  EXPECT_EQ(u"", Read(oData, 9));
  LONG l = 1;
  EXPECT_TRUE(oData.GetLongFromParameterList(4, l));
  EXPECT_EQ(-3, l);
  EXPECT_EQ(u"<missing>", Read(oData, 4));  // a number is no string
  EXPECT_FALSE(oData.GetLongFromParameterList(9, l));
  EXPECT_EQ(0, l);
  EXPECT_FALSE(oData.GetLongFromParameterList(6, l));  // beyond 32 bits
  EXPECT_TRUE(oData.GetLongFromParameterList(8, l));  // no number: 0
  EXPECT_EQ(0, l);

  EXPECT_FALSE(oData.RemoveFromParameterList(1));
  EXPECT_TRUE(oData.RemoveFromParameterList(5));  // 15 ahead of it stays whole
  EXPECT_TRUE(oData.GetLongFromParameterList(15, l));
  EXPECT_EQ(7, l);
  EXPECT_FALSE(oData.GetLongFromParameterList(5, l));

  oData.AddToParameterList(7, CXString(u"older"));
  oData.AddToParameterList(7, CXString(u"newer"));
  EXPECT_EQ(u"newer", Read(oData, 7));
  EXPECT_TRUE(oData.RemoveFromParameterList(7));
  EXPECT_EQ(u"older", Read(oData, 7));
  oData.AddToParameterList(12, LONG{-2147483647 - 1});
  EXPECT_TRUE(oData.GetLongFromParameterList(12, l));
  EXPECT_EQ(-2147483647 - 1, l);
}

// Values keep every character through a commit and a new instance: the
// encoded form holds no unit below 256 and no white space, so neither the
// entry syntax nor the removal of white space between entries touches it.
TEST_F(ClientJobDataTest, ValuesOfAnyCharactersSurviveACommitAndANewInstance) {
  const std::u16string kaValues[] = {
      u"a;b=c d\r\n\te", u"S1=x;", u" lead and trail ", u"\u3000\u2028\u00A0\u0085\u1680", u"\u20AC\u4E2D\uFFFD",
      u"",
  };
  {
    ClientJobDataReaderWriter oData(m_hPrinter, m_dwJob);
    for (size_t i = 0; i < std::size(kaValues); ++i) oData.AddToParameterList(static_cast<int>(i + 1), CXString(kaValues[i].c_str()));
    oData.CommitAdditions();
  }
  for (char16_t c : Stored(m_dwJob)) {
    if (c == u';' || c == u'=' || c == u'S' || (c >= u'0' && c <= u'9')) continue;
    EXPECT_GE(c, 256) << "an encoded unit below 256";
    EXPECT_FALSE(plat::iswspace(c)) << "an encoded unit of white space";
  }
  ClientJobDataReaderWriter oLater(m_hPrinter, m_dwJob);
  for (size_t i = 0; i < std::size(kaValues); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kaValues[i], Read(oLater, static_cast<int>(i + 1)));
  }
}

// Every unit comes back, except those in the two blocks the encoding uses,
// and no encoded unit is white space.
TEST_F(ClientJobDataTest, EveryUnitOutsideTheTwoBlocksComesBackAndNoneEncodesToSpace) {
  int iChanged = 0;
  for (unsigned u = 1; u <= 0xFFFF; ++u) {
    const WCHAR wc = static_cast<WCHAR>(u);
    const WCHAR sz[2] = {wc, 0};
    const CXString csEncoded = EncodingProbe::EncodeCharsDisallowedInValues(CXString(sz));
    ASSERT_EQ(1, csEncoded.GetLength());
    EXPECT_GE(csEncoded[0], 256) << u;
    EXPECT_FALSE(plat::iswspace(csEncoded[0])) << u;
    const WCHAR wcBack = EncodingProbe::RestoreCharsDisallowedInValues(csEncoded)[0];
    if ((u & 0xFF00) == 0xF700 || (u & 0xFF00) == 0xF800) {
      iChanged += wcBack != wc ? 1 : 0;
    } else {
      EXPECT_EQ(wc, wcBack) << u;
    }
  }
  EXPECT_GT(iChanged, 0);
  // A unit of the byte block comes back as the unit below 256 with its low byte.
  EXPECT_EQ(u'A', EncodingProbe::RestoreCharsDisallowedInValues(
                      EncodingProbe::EncodeCharsDisallowedInValues(CXString(u"\uF741")))[0]);
}

TEST_F(ClientJobDataTest, ForeignTextIsKeptBehindTheEntriesWithoutTheSpaceBetweenThem) {
  Store(m_dwJob, u"  copies=2 collate \r\n L3=1;\n");
  ClientJobDataReaderWriter oData(m_hPrinter, m_dwJob);
  oData.AddToParameterList(4, LONG{5});
  oData.CommitAdditions();
  EXPECT_EQ(u"L4=5;copies=2 collateL3=1;", Stored(m_dwJob));
}

TEST_F(ClientJobDataTest, BytesTravelAsBase64AndAnEmptyValueReadsFalse) {
  const BYTE ab[] = {0, 1, 2, 0xFF, 0x80, 0x3B};
  {
    ClientJobDataReaderWriter oData(m_hPrinter, m_dwJob);
    const int cchRoom = OrdanUtilities::Base64EncodeGetRequiredLength(sizeof(ab), 0);
    std::u16string strText(cchRoom, u'\0');
    int cch = cchRoom;
    ASSERT_EQ(1, OrdanUtilities::Base64Encode(ab, sizeof(ab), strText.data(), &cch, 0));
    strText.resize(cch);
    oData.AddToParameterList(43, CXString(strText.c_str()));
    oData.AddToParameterList(44, CXString(u""));
    oData.CommitAdditions();
  }
  ClientJobDataReaderWriter oLater(m_hPrinter, m_dwJob);
  ByteBuffer buf;
  ASSERT_TRUE(oLater.GetByteBufferFromParameterList(43, buf));
  EXPECT_EQ(std::vector<BYTE>(std::begin(ab), std::end(ab)), std::vector<BYTE>(buf.begin(), buf.end()));
  EXPECT_FALSE(oLater.GetByteBufferFromParameterList(44, buf));
  EXPECT_FALSE(oLater.GetByteBufferFromParameterList(45, buf));
}

// Two instances on one job: each commit makes its own changes again on the
// text as it then is, so neither loses the other's.
TEST_F(ClientJobDataTest, ACommitKeepsWhatAnotherInstanceCommittedMeanwhile) {
  Store(m_dwJob, u"L1=1;L2=2;");
  ClientJobDataReaderWriter oFirst(m_hPrinter, m_dwJob);
  ClientJobDataReaderWriter oSecond(m_hPrinter, m_dwJob);
  oFirst.RemoveFromParameterList(1);
  oFirst.AddToParameterList(1, LONG{10});
  oSecond.RemoveFromParameterList(2);
  oSecond.AddToParameterList(2, LONG{20});
  oFirst.CommitAdditions();
  oSecond.CommitAdditions();
  ClientJobDataReaderWriter oLater(m_hPrinter, m_dwJob);
  LONG l = 0;
  EXPECT_TRUE(oLater.GetLongFromParameterList(1, l));
  EXPECT_EQ(10, l);
  EXPECT_TRUE(oLater.GetLongFromParameterList(2, l));
  EXPECT_EQ(20, l);
  EXPECT_EQ(u"L2=20;L1=10;", Stored(m_dwJob));
}

TEST_F(ClientJobDataTest, CommitReportsItsSizeAndItsFailures) {
  const struct {
    const char* pszWhat;
    const char16_t* pszDatatype;
    int cchValue;  // the value that makes the committed text long
    DWORD dwFailure;
    int iSizeReports;
    int iHarmless;
    int iFailed;
  } kCases[] = {
      {"just below the size", u"RAW", 1023999 - 5, 0, 0, 0, 0},
      {"at the size", u"RAW", 1024000 - 5, 0, 1, 0, 0},
      {"not implemented on a raw job", u"raw", 10, ERROR_CALL_NOT_IMPLEMENTED, 0, 1, 0},
      {"not implemented on another type", u"NT EMF 1.008", 10, ERROR_CALL_NOT_IMPLEMENTED, 0, 0, 1},
      {"another failure on a raw job", u"RAW", 10, ERROR_ACCESS_DENIED, 0, 0, 1},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.pszWhat);
    const DWORD dwJob = StartJob(k.pszDatatype);
    const int iSize = regkeytest::CountOutputLinesContaining(u"The JOB_INFO_2 pParameters value exceeds 1MB");
    const int iHarmless = regkeytest::CountOutputLinesContaining(u"This is harmless for PS/PCL/XL because the job is RAW");
    const int iFailed = regkeytest::CountOutputLinesContaining(u"CommitAdditions():  Call to SetJob() failed: ") - iHarmless;
    plat::SetJobFailureForTesting(k.dwFailure);
    ClientJobDataReaderWriter oData(m_hPrinter, dwJob);
    oData.AddToParameterList(30, CXString(std::u16string(k.cchValue, u'x').c_str()));  // "S30=" + value + ";"
    oData.CommitAdditions();
    plat::SetJobFailureForTesting(0);
    const int iHarmlessNow = regkeytest::CountOutputLinesContaining(u"This is harmless for PS/PCL/XL because the job is RAW");
    EXPECT_EQ(iSize + k.iSizeReports,
              regkeytest::CountOutputLinesContaining(u"The JOB_INFO_2 pParameters value exceeds 1MB"));
    EXPECT_EQ(iHarmless + k.iHarmless, iHarmlessNow);
    EXPECT_EQ(iFailed + k.iFailed,
              regkeytest::CountOutputLinesContaining(u"CommitAdditions():  Call to SetJob() failed: ") - iHarmlessNow);
    // Written whole when the spooler takes it.
    EXPECT_EQ(k.dwFailure == 0 ? static_cast<size_t>(k.cchValue + 5) : std::u16string(u"<none>").size(),
              Stored(dwJob).size());
  }
}

TEST_F(ClientJobDataTest, AJobTheCallerMayNotReadGivesAnEmptyTextAndCommitsNothing) {
  Store(m_dwJob, u"L1=1;");
  {
    plat::Identity::ThreadScope asOther(plat::Identity::Account(u"someone-else", false));
    const int iBefore = regkeytest::CountOutputLinesContaining(u"ClientJobDataReaderWriter: GetJob() failed for JobId=");
    ClientJobDataReaderWriter oData(m_hPrinter, m_dwJob);
    EXPECT_EQ(iBefore + 1,
              regkeytest::CountOutputLinesContaining(u"ClientJobDataReaderWriter: GetJob() failed for JobId="));
    LONG l = 5;
    EXPECT_FALSE(oData.GetLongFromParameterList(1, l));
    oData.AddToParameterList(2, LONG{2});
    EXPECT_TRUE(oData.GetLongFromParameterList(2, l));  // the working text takes it
    oData.CommitAdditions();
  }
  EXPECT_EQ(u"L1=1;", Stored(m_dwJob));
}

// A class built on the reader (as the plug-ins' job-data feature is) walks
// the working text; made with new and deleted through the base, it goes
// back to the pool whole.
class EntryCounter : public ClientJobDataReaderWriter {
 public:
  EntryCounter(HANDLE hPrinter, DWORD dwJob) : ClientJobDataReaderWriter(hPrinter, dwJob) {}
  int CountEntries() const {
    int n = 0;
    for (int i = 0; i < m_sPrintProcessorParameters.GetLength(); ++i) n += m_sPrintProcessorParameters[i] == u';';
    return n;
  }
  char padding[4096] = {};
};

TEST_F(ClientJobDataTest, ADerivedReaderSeesTheWorkingTextAndIsFreedThroughTheBase) {
  Store(m_dwJob, u"S1=;L2=2;");
  auto* pCounter = new EntryCounter(m_hPrinter, m_dwJob);
  pCounter->AddToParameterList(3, LONG{3});
  EXPECT_EQ(3, pCounter->CountEntries());
  ClientJobDataReaderWriter* pBase = pCounter;
  pBase->CommitAdditions();
  delete pBase;
  EXPECT_EQ(u"L3=3;S1=;L2=2;", Stored(m_dwJob));
}

}  // namespace
