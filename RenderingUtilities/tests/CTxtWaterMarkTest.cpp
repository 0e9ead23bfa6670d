// Text watermark definitions: construction, the keys of a text section,
// accessors and the time-stamp texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CTxtWaterMark.h"
#include "FreshPlatformRoot.h"
#include "PlatformLocaleFormats.h"
#include "PlatformPath.h"
#include "PlatformTime.h"
#include "PlatformVersion.h"
#include "UTF8Ini.h"

namespace {

constexpr const char16_t* kszTxtWmIni = u"C:\\Users\\wm\\Ordan\\OdqWmTxt.ini";

class CTxtWaterMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("wmtxt", u"wm", false));
    m_host = plat::ToHostPath(kszTxtWmIni);
    std::filesystem::create_directories(std::filesystem::path(m_host).parent_path());
  }
  void TearDown() override { m_oRoot.Leave(); }
  void Put(const std::string& krstr) { std::ofstream(m_host, std::ios::binary) << krstr; }
  ordantest::FreshPlatformRoot m_oRoot;
  std::string m_host;
};

TEST_F(CTxtWaterMarkTest, NewObjectDefaults) {
  CTxtWaterMark oWm(kiWmIdNew, kszTxtWmIni, nullptr, true);
  EXPECT_EQ(oWm.GetKind(), 1);
  EXPECT_EQ(oWm.GetId(), kiWmIdNew);
  EXPECT_EQ(oWm.GetRed(), 128);
  EXPECT_EQ(oWm.GetGreen(), 128);
  EXPECT_EQ(oWm.GetBlue(), 128);
  EXPECT_EQ(oWm.GetDensity(), 100);
  EXPECT_EQ(oWm.GetXOffset(), 0);
  EXPECT_FALSE(oWm.IsColorAllowed());  // no printer: no colour
  EXPECT_EQ(oWm.GetPortrait(), 1);
  EXPECT_TRUE(oWm.GetPaperWidth() == 2159 || oWm.GetPaperWidth() == 2100);
  EXPECT_EQ(oWm.GetOutputFile(), INVALID_HANDLE_VALUE);
}

TEST_F(CTxtWaterMarkTest, SaveWritesTheTextKeysAndRestoreReadsThemBack) {
  CTxtWaterMark oWm(kiWmIdNew, kszTxtWmIni, nullptr, false);
  LOGFONTW lf{};
  lf.lfHeight = 72;
  lf.lfEscapement = 4500;
  lf.lfWeight = 700;
  lf.lfItalic = 1;
  std::u16string strFace = u"Liberation Sans Narrow Bold Condensed Extra";  // longer than 31
  std::copy_n(strFace.data(), LF_FACESIZE - 1, lf.lfFaceName);
  oWm.SetLogFont(lf);
  oWm.SetText(u"CONFIDENTIAL\r\n[1]\nText=x");
  oWm.SetRed(10);
  oWm.SetGreen(20);
  oWm.SetBlue(30);
  oWm.SetDateTimeAutoUpdate(7);
  oWm.SetTimeStampFormat(2);
  ASSERT_TRUE(oWm.Save());
  const int iId = oWm.GetId();
  EXPECT_EQ(iId, 1);

  CTxtWaterMark oBack(iId, kszTxtWmIni, nullptr, false);
  EXPECT_EQ(std::u16string(oBack.GetText().GetLpcwstr()), u"CONFIDENTIAL  [1] Text=x");
  EXPECT_EQ(oBack.GetRed(), 10);
  EXPECT_EQ(oBack.GetGreen(), 20);
  EXPECT_EQ(oBack.GetBlue(), 30);
  const LOGFONTW lfBack = oBack.GetLogFont();
  EXPECT_EQ(lfBack.lfHeight, 72);
  EXPECT_EQ(lfBack.lfEscapement, 900);  // 4500 modulo 3600
  EXPECT_EQ(lfBack.lfWeight, 700);
  EXPECT_EQ(lfBack.lfItalic, 1);
  EXPECT_EQ(std::u16string(lfBack.lfFaceName), strFace.substr(0, 31));
  EXPECT_EQ(oBack.GetDateTimeAutoUpdate(), 0);
  EXPECT_EQ(oBack.GetTimeStampFormat(), 2);
  // The key order of a text section.
  std::ifstream in(m_host, std::ios::binary);
  std::string strFile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char* apszOrder[] = {"XOffset=", "Version=4", "Text=", "Red=", "Blue=", "Green=", "FontHeight=",
                             "FontEscapement=", "FontWeight=", "FontItalic=", "FontUnderline=", "FontStrikeOut=",
                             "FontCharSet=", "FontFaceName=", "DateTimeAutoUpdate=", "TimeStampFormat="};
  size_t uAt = 0;
  for (const char* psz : apszOrder) {
    SCOPED_TRACE(psz);
    const size_t uFound = strFile.find(psz, uAt);
    ASSERT_NE(uFound, std::string::npos);
    uAt = uFound;
  }
}

TEST_F(CTxtWaterMarkTest, ReadRulesOfTheTextKeys) {
  Put("[General]\r\nNextID=5\r\n[3]\r\nText=Hi\r\nFontEscapement=-4500\r\nDateTimeAutoUpdate=3\r\n"
      "TimeStampFormat=9\r\nRed=300\r\n[4]\r\nBmpFile=C:\\x.bmp\r\nName=Bitmap\r\n");
  CTxtWaterMark oWm(3, kszTxtWmIni, nullptr, false);
  EXPECT_EQ(std::u16string(oWm.GetText().GetLpcwstr()), u"Hi");
  EXPECT_EQ(oWm.GetLogFont().lfEscapement, -900);  // the remainder keeps the sign
  EXPECT_EQ(oWm.GetDateTimeAutoUpdate(), 0);
  EXPECT_EQ(oWm.GetTimeStampFormat(), 0);
  EXPECT_EQ(oWm.GetRed(), 44);  // truncated to its byte
  // A bitmap section is not loaded by a text object.
  CTxtWaterMark oBmp(4, kszTxtWmIni, nullptr, false);
  EXPECT_EQ(oBmp.GetName().GetLength(), 0);
  EXPECT_EQ(oBmp.Initialize(4), 2);
  EXPECT_EQ(oBmp.GetName().GetLength(), 0);
  EXPECT_EQ(oWm.Initialize(kiWmIdNew), 0);
  EXPECT_EQ(oWm.GetDensity(), 100);
}

TEST_F(CTxtWaterMarkTest, TimeStampFormatsJoinTheirParts) {
  plat::SetUserLocaleForTesting("en_US");
  plat::SetTimeZoneForTesting(u"UTC");
  SYSTEMTIME st{};
  st.wYear = 2024;
  st.wMonth = 3;
  st.wDay = 5;  // a Tuesday
  st.wHour = 14;
  st.wMinute = 7;
  st.wSecond = 9;
  FILETIME ft{};
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));  // with its day of the week
  WCHAR szDate[260] = {}, szTime[260] = {}, szDay[260] = {};
  ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, szDate, 260), 0);
  ASSERT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, szTime, 260), 0);
  ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, u"ddd", szDay, 260), 0);
  TIME_ZONE_INFORMATION tzi{};
  const DWORD dwState = GetTimeZoneInformation(&tzi);
  const std::u16string strZone = dwState == TIME_ZONE_ID_DAYLIGHT ? tzi.DaylightName : tzi.StandardName;
  const std::u16string strDate = szDate, strTime = szTime, strDay = szDay;
  struct Case {
    BYTE byFormat;
    std::u16string strExpected;
  } aCases[] = {{0, strDate + u" " + strTime},
                {1, strDate},
                {2, strTime},
                {3, strDay + u" " + strDate + u" " + strTime},
                {4, strDay + u" " + strDate},
                {5, strDate + u" " + strTime + u" " + strZone},
                {6, strTime + u" " + strZone},
                {7, strDay + u" " + strDate + u" " + strTime + u" " + strZone},
                {8, strDate + u" " + strTime}};
  for (const Case& krCase : aCases) {
    SCOPED_TRACE(krCase.byFormat);
    EXPECT_EQ(std::u16string(FormatWatermarkTimeStamp(krCase.byFormat, ft).GetLpcwstr()), krCase.strExpected);
  }
  EXPECT_EQ(strDay, u"Tue");
  EXPECT_NE(strTime.find(u"2:07:09"), std::u16string::npos);
  plat::SetTimeZoneForTesting(nullptr);
  plat::SetUserLocaleForTesting(nullptr);
}

}  // namespace
