#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CXString.h"
#include "CodePages.h"
#include "TestText.h"
#include "UiWindows.h"

namespace {

using ordantest::Str;

// A top-level window of the default procedure, which keeps its text.
class TextWindow {
 public:
  explicit TextWindow(const char16_t* pszText) {
    WNDCLASSEXW oClass = {};
    oClass.cbSize = sizeof(oClass);
    oClass.lpfnWndProc = DefWindowProcW;
    oClass.lpszClassName = u"OrdanConversionTestWindow";
    RegisterClassExW(&oClass);
    m_hWnd = CreateWindowExW(0, u"OrdanConversionTestWindow", pszText, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
  }
  ~TextWindow() { DestroyWindow(m_hWnd); }
  HWND Get() const { return m_hWnd; }

 private:
  HWND m_hWnd;
};

}  // namespace

TEST(CXStringConversionTest, NarrowExport) {
  const CXString cs(u"abc");
  EXPECT_EQ(cs.GetAsMultiByte(nullptr, 0), 4);
  char sz[8] = "zzzzzzz";
  EXPECT_EQ(cs.GetAsMultiByte(sz, 0), 0);
  EXPECT_EQ(sz[0], 'z');
  EXPECT_EQ(cs.GetAsMultiByte(sz, 4), 4);
  EXPECT_STREQ(sz, "abc");
  EXPECT_EQ(cs.GetAsMultiByte(sz, 3), 0);
  EXPECT_EQ(CXString(u"\u00e9").GetAsMultiByte(CP_UTF8), (std::vector<char>{'\xC3', '\xA9', '\0'}));
  EXPECT_EQ(CXString().GetAsMultiByte(CP_ACP), (std::vector<char>{'\0'}));
  EXPECT_EQ(xfc_mbstowcsz(nullptr, "abc", 0), 4);
  WCHAR szWide[4] = {u'q', u'q', u'q', u'q'};
  EXPECT_EQ(xfc_mbstowcsz(szWide, "abc", 4), 4);
  EXPECT_EQ(std::u16string(szWide), u"abc");
}

TEST(CXStringConversionTest, WindowText) {
  TextWindow oWindow(u"Printer settings");
  ASSERT_NE(oWindow.Get(), nullptr);
  CXString cs(u"old text that is longer");
  EXPECT_EQ(cs.GetWindowTextW(oWindow.Get()), 16);
  EXPECT_EQ(Str(cs), u"Printer settings");
  EXPECT_TRUE(CXString(u"").SetWindowTextW(oWindow.Get()));
  EXPECT_EQ(cs.GetWindowTextW(oWindow.Get()), 0);
  EXPECT_EQ(Str(cs), u"");
  EXPECT_TRUE(CXString(u"new").SetWindowTextW(oWindow.Get()));
  EXPECT_EQ(cs.GetWindowTextW(oWindow.Get()), 3);
  EXPECT_EQ(Str(cs), u"new");
  // A window that is gone gives the empty string, not the old one.
  CXString csStale(u"stale");
  EXPECT_EQ(csStale.GetWindowTextW(reinterpret_cast<HWND>(0x1234)), 0);
  EXPECT_EQ(Str(csStale), u"");
}
