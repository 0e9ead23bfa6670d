#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CExtEscape.h"
#include "Gdi.h"

namespace {

class CExtEscapeTest : public ::testing::Test {
 protected:
  void SetUp() override { m_hdc = CreateDCW(u"WINSPOOL", u"Escape Printer", nullptr, nullptr); }
  void TearDown() override { DeleteDC(m_hdc); }
  std::vector<size_t> Sizes() const {
    std::vector<size_t> v;
    for (const std::string& s : plat::GetPassThroughDataForTesting(m_hdc)) v.push_back(s.size());
    return v;
  }
  HDC m_hdc = nullptr;
};

TEST_F(CExtEscapeTest, FullBlocksGoAtOnceAndTheRestOnFlushOrDestruction) {
  struct Case {
    size_t cbWrite;
    std::vector<size_t> atOnce;      // blocks sent by the write
    std::vector<size_t> afterFlush;  // then by FlushBuffer
  } cases[] = {{0, {}, {}},
               {1, {}, {1}},
               {65533, {65533}, {65533}},
               {65534, {65533}, {65533, 1}},
               {2 * 65533 + 5, {65533, 65533}, {65533, 65533, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cbWrite);
    DeleteDC(m_hdc);
    m_hdc = CreateDCW(u"WINSPOOL", u"Escape Printer", nullptr, nullptr);
    std::string str(c.cbWrite, 'x');
    for (size_t i = 0; i < str.size(); ++i) str[i] = static_cast<char>('a' + i % 26);
    CExtEscape oEscape(m_hdc);
    EXPECT_TRUE(oEscape.SendBlockToBuffer(reinterpret_cast<const BYTE*>(str.data()), static_cast<DWORD>(str.size())));
    EXPECT_EQ(c.atOnce, Sizes());
    oEscape.FlushBuffer();
    EXPECT_EQ(c.afterFlush, Sizes());
    std::string strSent;
    for (const std::string& s : plat::GetPassThroughDataForTesting(m_hdc)) strSent += s;
    EXPECT_TRUE(strSent == str);
  }
  {
    CExtEscape oEscape(m_hdc);
    const size_t cBefore = Sizes().size();
    oEscape.SendString("%!PS tail");
    EXPECT_EQ(cBefore, Sizes().size());
  }
  EXPECT_EQ("%!PS tail", plat::GetPassThroughDataForTesting(m_hdc).back());
}

TEST_F(CExtEscapeTest, RefusesWithoutBytesOrContextAndFormatsWhole) {
  CExtEscape oNone(nullptr);
  EXPECT_FALSE(oNone.SendString("x"));
  CExtEscape oEscape(m_hdc);
  EXPECT_FALSE(oEscape.SendBlockToBuffer(nullptr, 3));
  EXPECT_FALSE(oEscape.SendString(nullptr));
  EXPECT_TRUE(oEscape.SendString(""));
  const std::string strLong(1000, 'q');
  EXPECT_TRUE(oEscape.SendFormattedString("%s %d", strLong.c_str(), 42));
  EXPECT_FALSE(oEscape.SendFormattedString("%.*s", 17 << 20, std::string(17 << 20, 'z').c_str()));
  oEscape.FlushBuffer();
  ASSERT_EQ(1u, plat::GetPassThroughDataForTesting(m_hdc).size());
  EXPECT_EQ(strLong + " 42", plat::GetPassThroughDataForTesting(m_hdc)[0]);
  // A set context changes where the buffered bytes go.
  HDC hOther = CreateDCW(u"WINSPOOL", u"Other", nullptr, nullptr);
  oEscape.SendString("moved");
  oEscape.SetHDC(hOther);
  oEscape.FlushBuffer();
  EXPECT_EQ(std::vector<std::string>{"moved"}, plat::GetPassThroughDataForTesting(hOther));
  DeleteDC(hOther);
}

}  // namespace
