#include "ClientJobDataVerticalFeature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "FreshPlatformRoot.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "XOemPdev.h"

namespace {

using recordedreports::CountReports;
using recordedreports::Str;

// A printer of a fresh machine with one spooled job whose parameters text a
// case writes.
class ClientJobDataVerticalFeatureTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("clientjobdata", u"printing-user", true));
    PRINTER_INFO_2W oInfo{};
    std::u16string strName = u"Job data printer", strPort = u"LPT1:", strDriver = u"Ordan Job Data Driver";
    oInfo.pPrinterName = strName.data();
    oInfo.pPortName = strPort.data();
    oInfo.pDriverName = strDriver.data();
    m_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
    ASSERT_NE(nullptr, m_hPrinter);
  }
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }

  DWORD StartJob() {
    std::u16string strDocument = u"Doc", strType = u"RAW";
    DOC_INFO_1W oDoc{strDocument.data(), nullptr, strType.data()};
    const DWORD dwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    EXPECT_NE(0u, dwJob);
    return dwJob;
  }
  // The job's parameters text as another program may leave it.
  void StoreRaw(DWORD dwJob, const std::u16string& krText) {
    JOB_INFO_2W oInfo{};
    std::u16string strCopy = krText;
    oInfo.pParameters = strCopy.data();
    ASSERT_TRUE(SetJobW(m_hPrinter, dwJob, 2, reinterpret_cast<LPBYTE>(&oInfo), 0));
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
};

struct JobDataItem {
  LONG lId;
  bool fString;
  std::u16string strValue;
  LONG lValue;
};

TEST_F(ClientJobDataVerticalFeatureTest, EveryReadableEntryReachesThePdevItemOfItsIdentifier) {
  const struct {
    const char* pszCase;
    std::u16string strForeign;  // left in the job before the entries
    std::function<void(ClientJobDataReaderWriter&)> fnWrite;
    DWORD dwExpected;
    std::vector<JobDataItem> vItems;
    std::vector<LONG> vAbsent;
  } kaCases[] = {
      {"string 3 and number 4", u"",
       [](ClientJobDataReaderWriter& ro) {
         ro.AddToParameterList(3, CXString(u"Quarterly; report=x"));
         ro.AddToParameterList(4, LONG(-42));
       },
       2u,
       {{3, true, u"Quarterly; report=x", 0}, {4, false, u"", -42}},
       {}},
      {"the newest of an identifier counts", u"",
       [](ClientJobDataReaderWriter& ro) {
         ro.AddToParameterList(3, CXString(u"old"));
         ro.AddToParameterList(4, LONG(1));
         ro.AddToParameterList(3, CXString(u"new"));
         ro.AddToParameterList(4, LONG(2));
       },
       2u,
       {{3, true, u"new", 0}, {4, false, u"", 2}},
       {}},
      {"id 0, an unreadable number and foreign text are passed over", u"L0=5;L5=99999999999;other text",
       [](ClientJobDataReaderWriter& ro) { ro.AddToParameterList(6, CXString(u"kept")); },
       1u,
       {{6, true, u"kept", 0}},
       {0, 5}},
      {"an empty string entry", u"",
       [](ClientJobDataReaderWriter& ro) { ro.AddToParameterList(51, CXString()); },
       1u,
       {{51, true, u"", 0}},
       {}},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    recordedreports::ClearReports();
    const DWORD dwJob = StartJob();
    StoreRaw(dwJob, kr.strForeign);
    {
      ClientJobDataReaderWriter oWriter(m_hPrinter, dwJob);
      kr.fnWrite(oWriter);
      oWriter.CommitAdditions();
    }
    XOemPdev oPdev;
    ClientJobDataVerticalFeature oFeature(m_hPrinter, dwJob);
    EXPECT_EQ(kr.dwExpected, oFeature.CopyParametersToOemPdev(oPdev));
    for (const JobDataItem& krItem : kr.vItems) {
      SCOPED_TRACE(krItem.lId);
      if (krItem.fString) {
        CXString csValue;
        ASSERT_TRUE(oPdev.GetStringItem(krItem.lId, csValue));
        EXPECT_EQ(krItem.strValue, Str(csValue));
        const std::u16string strTrace = u"Client Job Data:  Adding string " + Str(CXString::FormatString(
                                            u"%d=", krItem.lId)) + krItem.strValue + u" to OEMPDEV at _STARTPAGE";
        EXPECT_EQ(1u, CountReports(strTrace.c_str()));
      } else {
        LONG lValue = 0;
        ASSERT_TRUE(oPdev.GetLongItem(krItem.lId, lValue));
        EXPECT_EQ(krItem.lValue, lValue);
        const std::u16string strTrace =
            Str(CXString::FormatString(u"Client Job Data:  Adding long %d=%d to OEMPDEV at _STARTPAGE", krItem.lId,
                                       krItem.lValue));
        EXPECT_EQ(1u, CountReports(strTrace.c_str()));
      }
    }
    ByteBuffer bufItem;
    for (LONG lId : kr.vAbsent) EXPECT_FALSE(oPdev.GetItem(lId, bufItem)) << lId;
    EXPECT_EQ(0u, CountReports(u"values found to process"));
  }
}

TEST_F(ClientJobDataVerticalFeatureTest, AJobWithoutEntriesStoresNothingAndSaysSo) {
  const struct {
    const char* pszCase;
    std::u16string strText;
  } kaCases[] = {{"no parameters", u""}, {"only foreign text", u"-copies 2"}, {"only id 0", u"L0=1;"}};
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    recordedreports::ClearReports();
    const DWORD dwJob = StartJob();
    StoreRaw(dwJob, kr.strText);
    XOemPdev oPdev;
    ClientJobDataVerticalFeature oFeature(m_hPrinter, dwJob);
    EXPECT_EQ(0u, oFeature.CopyParametersToOemPdev(oPdev));
    const std::u16string strTrace = Str(CXString::FormatString(
        u"Client Job Data:  0 values found to process for JobId=%u at _STARTPAGE", dwJob));
    EXPECT_EQ(1u, CountReports(strTrace.c_str()));
  }
}

TEST_F(ClientJobDataVerticalFeatureTest, PasscodesReachThePdevButNotTheTrace) {
  const DWORD dwJob = StartJob();
  {
    ClientJobDataReaderWriter oWriter(m_hPrinter, dwJob);
    oWriter.AddToParameterList(30, CXString(u"8675309"));
    oWriter.AddToParameterList(62, CXString(u"2468"));
    oWriter.CommitAdditions();
  }
  XOemPdev oPdev;
  ClientJobDataVerticalFeature oFeature(m_hPrinter, dwJob);
  EXPECT_EQ(2u, oFeature.CopyParametersToOemPdev(oPdev));
  CXString csValue;
  ASSERT_TRUE(oPdev.GetStringItem(30, csValue));
  EXPECT_EQ(u"8675309", Str(csValue));
  EXPECT_EQ(1u, CountReports(u"Adding string 30=******** to OEMPDEV"));
  EXPECT_EQ(1u, CountReports(u"Adding string 62=******** to OEMPDEV"));
  EXPECT_EQ(0u, CountReports(u"8675309"));
  EXPECT_EQ(0u, CountReports(u"2468"));
}

TEST_F(ClientJobDataVerticalFeatureTest, DestroyingTheFeatureCommitsNothing) {
  const DWORD dwJob = StartJob();
  StoreRaw(dwJob, u"L7=1;");
  {
    ClientJobDataVerticalFeature oFeature(m_hPrinter, dwJob);
    oFeature.AddToParameterList(8, LONG(2));
    EXPECT_TRUE(oFeature.RemoveFromParameterList(7));
    EXPECT_EQ(m_hPrinter, oFeature.GetJobSharedData().GetPrinterHandle());
    EXPECT_EQ(INVALID_HANDLE_VALUE, oFeature.GetDeviceContext());
  }
  ClientJobDataReaderWriter oReader(m_hPrinter, dwJob);
  LONG lValue = 0;
  EXPECT_TRUE(oReader.GetLongFromParameterList(7, lValue));
  EXPECT_EQ(1, lValue);
  EXPECT_FALSE(oReader.GetLongFromParameterList(8, lValue));
}


// The Base64 text of a binary value travels as a string item: lines of 76 characters, CR LF between them (and after a last full line).
TEST_F(ClientJobDataVerticalFeatureTest, ABinaryValueTravelsAsBase64TextInBothPlaces) {
  const struct {
    size_t cb;
    size_t cchFirstLine;
    std::u16string strAfterFirstLine;  // "CRLF" marks the break
    size_t cchRest;
  } kaCases[] = {
      {0, 0, u"", 0}, {56, 76, u"", 0}, {57, 76, u"\r\n", 0}, {58, 76, u"\r\n", 4},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.cb);
    const DWORD kdwJob = StartJob();
    std::vector<BYTE> vBytes(kr.cb);
    for (size_t i = 0; i < kr.cb; ++i) vBytes[i] = static_cast<BYTE>(i * 7 + 1);
    const ByteBuffer kbuf(vBytes.data(), static_cast<DWORD>(vBytes.size()));
    {
      ClientJobDataVerticalFeature oData(m_hPrinter, kdwJob);
      oData.AddClientJobDataValue(43, kbuf);
      oData.CommitAdditions();
    }
    ClientJobDataVerticalFeature oRead(m_hPrinter, kdwJob);
    CXString csText;
    ASSERT_TRUE(oRead.GetStringFromParameterList(43, csText));
    const std::u16string kstrText = Str(csText);
    EXPECT_EQ(kr.cchFirstLine + kr.strAfterFirstLine.size() + kr.cchRest, kstrText.size());
    EXPECT_EQ(kr.strAfterFirstLine,
              kstrText.substr(std::min(kr.cchFirstLine, kstrText.size()), kr.strAfterFirstLine.size()));
    EXPECT_EQ(std::u16string::npos, kstrText.substr(0, kr.cchFirstLine).find(u'\r'));
    ByteBuffer oBack;
    if (kr.cb != 0) {
      ASSERT_TRUE(oRead.GetByteBufferFromParameterList(43, oBack));
      EXPECT_TRUE(oBack == kbuf);
    }
    EndDocPrinter(m_hPrinter);
  }
}

}  // namespace
