// Watermark definitions in a user's INI file: ids, kinds, the keys of every
// section, saves and the exported look-up and maintenance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CWaterMark.h"
#include "FreshPlatformRoot.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "UTF8Ini.h"
#include "WatermarkIniApi.h"

namespace {

std::u16string U(const CXString& krcs) { return krcs.GetLpcwstr(); }

constexpr const char16_t* kszWmIni = u"C:\\Users\\wm\\Ordan\\OdqWmV5.ini";

// A definition of either kind with one key of its own, saved through the
// frame the subclasses share.
class WmIniProbe : public CWaterMark {
 public:
  explicit WmIniProbe(int iKind) : m_iProbeKind(iKind) {
    m_iKind = iKind;
    SetIniPath(kszWmIni);
  }
  // The base form resets the kind, as the subclasses' forms set their own.
  int Initialize(int iId) override {
    CWaterMark::Initialize(iId);
    m_iKind = m_iProbeKind;
    return 0;
  }
  bool Save() override {
    CWaterMarkIniLock oLock(m_csIniPath);
    if (!oLock.IsHeld() || !PrepareSave()) return false;
    SaveCommon();
    if (m_iKind == 1) SaveStr(u"Text", m_csText);
    else SaveStr(u"BmpFile", m_csText);
    return true;
  }
  CXString m_csText = u"x";
  int m_iProbeKind;
};

class CWaterMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("wmini", u"wm", false));
    m_host = plat::ToHostPath(kszWmIni);
    std::filesystem::create_directories(std::filesystem::path(m_host).parent_path());
  }
  void TearDown() override { m_oRoot.Leave(); }
  void Put(const std::string& krstr) {
    std::filesystem::permissions(m_host, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                 m_ignored);
    std::ofstream(m_host, std::ios::binary) << krstr;
  }
  std::string Get() const {
    std::ifstream in(m_host, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static CXString Str(int iId, const char16_t* pszKey) { return CWaterMark::RestoreStr(iId, pszKey, kszWmIni); }
  static int Int(const char16_t* pszSection, const char16_t* pszKey) {
    return CWaterMark::RestoreInt(pszSection, pszKey, kszWmIni);
  }
  ordantest::FreshPlatformRoot m_oRoot;
  std::string m_host;
  std::error_code m_ignored;
};

TEST_F(CWaterMarkTest, ConstructionAndBaseInitialisation) {
  WmIniProbe oWm(0);
  EXPECT_EQ(oWm.GetId(), kiWmIdNone);
  EXPECT_EQ(oWm.GetPaperId(), 1);
  EXPECT_EQ(oWm.GetPaperWidth(), 2159);
  EXPECT_EQ(oWm.GetPaperHeight(), 2794);
  EXPECT_EQ(oWm.GetPortrait(), 1);
  EXPECT_EQ(oWm.GetVersion(), 0);
  EXPECT_TRUE(oWm.GetName().IsEmpty());
  oWm.SetXOffset(5);
  oWm.SetDensity(7);
  EXPECT_EQ(oWm.CWaterMark::Initialize(3), 0);
  EXPECT_EQ(oWm.GetId(), 3);
  EXPECT_EQ(oWm.GetXOffset(), 5);  // kept: only a new definition is reset
  EXPECT_EQ(oWm.GetKind(), 0);
  EXPECT_EQ(oWm.CWaterMark::Initialize(kiWmIdNew), 0);
  EXPECT_EQ(oWm.GetXOffset(), 0);
  EXPECT_EQ(oWm.GetDensity(), 100);
}

TEST_F(CWaterMarkTest, IdAllocationFromNextId) {
  struct Case {
    const char* name;
    const char* before;  // null: no file
    int id;
    int nextAfter;  // 0: nothing written
  } cases[] = {
      {"no file", nullptr, 1, 2},
      {"an empty file", "", 1, 2},
      {"NextID 0 means 1", "[General]\r\nNextID=0\r\n", 1, 2},
      {"a stored NextID", "[General]\r\nNextID=7\r\n", 7, 8},
      {"leading digits", "[General]\r\nNextID=12abc\r\n", 12, 13},
      {"the last id", "[General]\r\nNextID=65535\r\n", 65535, 65536},
      {"past the last id", "[General]\r\nNextID=65536\r\n", kiWmIdNone, 0},
      {"negative, compared unsigned", "[General]\r\nNextID=-5\r\n", kiWmIdNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(m_host, m_ignored);
    if (c.before != nullptr) Put(c.before);
    WmIniProbe oWm(1);
    EXPECT_EQ(oWm.GetNewWM_IDFromIni(), c.id);
    if (c.nextAfter == 0) {
      EXPECT_EQ(Get(), c.before);
      continue;
    }
    EXPECT_EQ(Int(u"General", u"NextID"), c.nextAfter);
    EXPECT_EQ(Int(u"General", u"Version"), 1);
  }
  // An empty file: exactly "General" with the two keys.
  std::filesystem::remove(m_host, m_ignored);
  Put("");
  WmIniProbe oWm(2);
  EXPECT_EQ(oWm.GetNewWM_IDFromIni(), 1);
  EXPECT_EQ(Get(), "[General]\r\nVersion=1\r\nNextID=2\r\n");
  // 65535 once, then the id space is used up.
  Put("[General]\r\nNextID=65535\r\n");
  EXPECT_EQ(oWm.GetNewWM_IDFromIni(), 65535);
  EXPECT_EQ(oWm.GetNewWM_IDFromIni(), kiWmIdNone);
  EXPECT_EQ(oWm.GetNewWM_IDFromIni(), kiWmIdNone);
}

TEST_F(CWaterMarkTest, TwoWritersNeverGetOneId) {
  constexpr int kiPerThread = 150;
  std::vector<int> vecA, vecB;
  auto allocate = [](std::vector<int>* pvec) {
    WmIniProbe oWm(1);
    for (int i = 0; i < kiPerThread; ++i) pvec->push_back(oWm.GetNewWM_IDFromIni());
  };
  std::thread oA(allocate, &vecA), oB(allocate, &vecB);
  oA.join();
  oB.join();
  std::set<int> setIds(vecA.begin(), vecA.end());
  setIds.insert(vecB.begin(), vecB.end());
  EXPECT_EQ(setIds.size(), 2u * kiPerThread);
  EXPECT_EQ(*setIds.begin(), 1);
  EXPECT_EQ(*setIds.rbegin(), 2 * kiPerThread);
  EXPECT_EQ(Int(u"General", u"NextID"), 2 * kiPerThread + 1);
}

TEST_F(CWaterMarkTest, KindFromTheTextKey) {
  Put("[1]\r\nText=hello\r\nName=a\r\n[2]\r\nBmpFile=C:\\p.bmp\r\n[3]\r\nText=\r\n");
  struct Case {
    int id, kind, type;
  } cases[] = {{1, 1, XWMTYPE_TEXT}, {2, 2, XWMTYPE_BITMAP}, {3, 1, XWMTYPE_TEXT}, {9, 2, XWMTYPE_BITMAP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(GetWatermarkKind(c.id, kszWmIni), c.kind);
    EXPECT_EQ(xWmGetType(const_cast<LPWSTR>(kszWmIni), c.id), c.type);
  }
  EXPECT_EQ(xWmGetType(nullptr, 1), XWMTYPE_INVALID);
  EXPECT_EQ(xWmGetType(const_cast<LPWSTR>(kszWmIni), 0), XWMTYPE_INVALID);
}

TEST_F(CWaterMarkTest, RestoreCommonReadsEveryKeyInItsWidth) {
  const std::string strLong(300, 'n');
  Put("[4]\r\nXOffset=70000\r\nYOffset=-12\r\nName=" + strLong +
      "\r\nDensity=300\r\nPaperID=9\r\nPaperX_in10thMm=2100\r\nPaperY_in10thMm=2970\r\nPortrait=0\r\nVersion=4\r\n"
      "[5]\r\nDensity=x\r\n");
  WmIniProbe oWm(2);
  oWm.Initialize(4);
  oWm.RestoreCommon();
  EXPECT_EQ(oWm.GetXOffset(), static_cast<short>(70000));
  EXPECT_EQ(oWm.GetYOffset(), -12);
  EXPECT_EQ(U(oWm.GetName()), U(CXString(std::u16string(255, u'n').c_str())));
  EXPECT_EQ(oWm.GetDensity(), static_cast<BYTE>(300));
  EXPECT_EQ(oWm.GetPaperId(), 9);
  EXPECT_EQ(oWm.GetPaperWidth(), 2100);
  EXPECT_EQ(oWm.GetPaperHeight(), 2970);
  EXPECT_EQ(oWm.GetPortrait(), 0);
  EXPECT_EQ(oWm.GetVersion(), 4);
  // Missing keys: integers 0, texts the marker.
  oWm.Initialize(5);
  oWm.RestoreCommon();
  EXPECT_EQ(oWm.GetDensity(), 0);
  EXPECT_EQ(oWm.GetPaperWidth(), 0);
  EXPECT_EQ(U(oWm.GetName()), U(CXString(WM_INI_MISSING_VALUE)));
  // A long text is read whole, past the first buffer.
  const std::string strText(1000, 't');
  Put("[6]\r\nText=" + strText + "\r\n");
  EXPECT_EQ(U(Str(6, u"Text")), U(CXString(std::u16string(1000, u't').c_str())));
  EXPECT_EQ(xWmGetStrFromIni(u"Text", 6, kszWmIni).GetLength(), 1000);
  EXPECT_EQ(U(xWmGetStrFromIni(u"Nope", 6, kszWmIni)), U(CXString(u"!@*^%&$#")));
  EXPECT_TRUE(xWmGetStrFromIni(u"Text", 0, kszWmIni).IsEmpty());
  EXPECT_EQ(xWmGetIntFromIni(u"Text", 0, kszWmIni), -1);
  EXPECT_EQ(xWmGetIntFromIni(u"Nope", 6, kszWmIni), 0);
}

TEST_F(CWaterMarkTest, SaveFrame) {
  // No definition: nothing written.
  WmIniProbe oNone(1);
  EXPECT_FALSE(oNone.Save());
  EXPECT_FALSE(std::filesystem::exists(m_host));

  // A new definition takes the next id; the file rests read-only and hidden.
  WmIniProbe oText(1);
  oText.Initialize(kiWmIdNew);
  oText.SetName(u"Draft");
  ASSERT_TRUE(oText.Save());
  EXPECT_EQ(oText.GetId(), 1);
  EXPECT_EQ(U(Str(1, u"Name")), U(CXString(u"Draft")));
  EXPECT_EQ(Int(u"1", u"Version"), 4);
  EXPECT_EQ(Int(u"1", u"Density"), 100);
  EXPECT_EQ(GetWatermarkKind(1, kszWmIni), 1);
  const DWORD dwAttributes = GetFileAttributesW(kszWmIni);
  EXPECT_EQ(dwAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
            FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);

  // A bitmap saved over the text section removes the text's keys.
  WmIniProbe oBitmap(2);
  oBitmap.Initialize(1);
  oBitmap.SetName(u"Logo");
  ASSERT_TRUE(oBitmap.Save());
  EXPECT_EQ(GetWatermarkKind(1, kszWmIni), 2);
  EXPECT_EQ(U(Str(1, u"Text")), U(CXString(WM_INI_MISSING_VALUE)));
  EXPECT_EQ(U(Str(1, u"Name")), U(CXString(u"Logo")));

  // No id left: the save fails and the object has no definition.
  CWaterMark::SetWmIniFileReadonlyHidden(false, kszWmIni);
  ASSERT_TRUE(UTF8Ini().CustomWritePrivateProfileString(u"General", u"NextID", u"65536", kszWmIni));
  WmIniProbe oFull(1);
  oFull.Initialize(kiWmIdNew);
  EXPECT_FALSE(oFull.Save());
  EXPECT_EQ(oFull.GetId(), kiWmIdNone);
}

TEST_F(CWaterMarkTest, LineBreaksInTextsAreWrittenAsBlanks) {
  WmIniProbe oWm(2);
  oWm.Initialize(kiWmIdNew);
  oWm.SetName(u"a\r\n[9]\r\nText=evil");
  oWm.m_csText = u"C:\\p.bmp\nScale=1000";
  ASSERT_TRUE(oWm.Save());
  EXPECT_EQ(U(Str(1, u"Name")), U(CXString(u"a  [9]  Text=evil")));
  EXPECT_EQ(U(Str(1, u"BmpFile")), U(CXString(u"C:\\p.bmp Scale=1000")));
  EXPECT_EQ(U(Str(1, u"Scale")), U(CXString(WM_INI_MISSING_VALUE)));
  EXPECT_EQ(GetWatermarkKind(1, kszWmIni), 2);
  EXPECT_EQ(U(Str(9, u"Text")), U(CXString(WM_INI_MISSING_VALUE)));
}

TEST_F(CWaterMarkTest, DeletionRemovesOnlyTheSection) {
  Put("[General]\r\nNextID=4\r\n[1]\r\nName=a\r\n[2]\r\nName=b\r\n[3]\r\nName=c\r\n");
  EXPECT_EQ(xWmDelete(const_cast<LPWSTR>(kszWmIni), 2), 1);
  EXPECT_EQ(xWmDelete(const_cast<LPWSTR>(kszWmIni), 2), 1);  // already gone: still 1
  EXPECT_EQ(xWmDelete(const_cast<LPWSTR>(kszWmIni), 0), 0);
  EXPECT_EQ(xWmDelete(nullptr, 1), 0);
  EXPECT_EQ(Get(), "[General]\r\nNextID=4\r\n[1]\r\nName=a\r\n[3]\r\nName=c\r\n");
}

TEST_F(CWaterMarkTest, MacroId) {
  EXPECT_EQ(xWmGetMacroId(kszWmIni), 23456);
  EXPECT_EQ(xWmGetMacroId(nullptr), 23456);
  struct Case {
    int given, stored;
  } cases[] = {{0, 23456}, {40000, 23456}, {-1, 23456}, {1, 1}, {32767, 32767}, {32768, 23456}, {777, 777}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    xWmSetMacroId(kszWmIni, c.given);
    EXPECT_EQ(Int(u"General", u"MacroID"), c.stored);
    EXPECT_EQ(xWmGetMacroId(kszWmIni), c.stored);
  }
  Put("[General]\r\nMacroID=0\r\n");
  EXPECT_EQ(xWmGetMacroId(kszWmIni), 23456);
}

TEST_F(CWaterMarkTest, FindWatermark) {
  Put("[General]\r\nNextID=7\r\n[1]\r\nName=one\r\nVersion=4\r\n[2]\r\nVersion=4\r\n[3]\r\nName=\r\nVersion=4\r\n"
      "[5]\r\nName=new\r\nVersion=5\r\n[6]\r\nName=six\r\n[8]\r\nName=past\r\n[65537]\r\nName=ui\r\n");
  struct Case {
    int id;
    const char16_t* name;
    int next;
  } cases[] = {{1, u"one", 3}, {2, u"", 3}, {3, u" ", 5}, {5, u"", 6}, {6, u"six", kiWmIdNone},
               {0, u"", 1}, {65537, u"ui", kiWmIdNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    WCHAR szName[256] = {u'#'};
    int iNext = 0;
    EXPECT_EQ(xWmFindWatermark(const_cast<LPWSTR>(kszWmIni), c.id, szName, 256, &iNext), 1);
    EXPECT_EQ(U(CXString(szName)), U(CXString(c.name)));
    EXPECT_EQ(iNext, c.next);
  }
  // A buffer of 255 characters: 0, an empty name and -2.
  WCHAR szShort[255] = {u'#'};
  int iNext = 0;
  EXPECT_EQ(xWmFindWatermark(const_cast<LPWSTR>(kszWmIni), 1, szShort, 255, &iNext), 0);
  EXPECT_EQ(szShort[0], 0);
  EXPECT_EQ(iNext, kiWmIdNone);
  EXPECT_EQ(xWmFindWatermark(const_cast<LPWSTR>(kszWmIni), 1, nullptr, 256, &iNext), 0);
  EXPECT_EQ(xWmFindWatermark(const_cast<LPWSTR>(kszWmIni), 1, szShort, 256, nullptr), 0);
  // Nothing allocated: only the interface's own watermark is looked up.
  Put("[General]\r\nNextID=1\r\n[1]\r\nName=one\r\n[65537]\r\nName=ui\r\n");
  WCHAR szName[256] = {};
  EXPECT_EQ(xWmFindWatermark(const_cast<LPWSTR>(kszWmIni), 1, szName, 256, &iNext), 1);
  EXPECT_EQ(szName[0], 0);
  EXPECT_EQ(xWmFindWatermark(const_cast<LPWSTR>(kszWmIni), 65537, szName, 256, &iNext), 1);
  EXPECT_EQ(U(CXString(szName)), U(CXString(u"ui")));
}

}  // namespace
