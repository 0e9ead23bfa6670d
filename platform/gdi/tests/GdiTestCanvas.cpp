/*
 * Paints test pictures into a 32-bit DIB section and reads them back as text. Writes go through
 * Set directly to the bitmap's memory, while Picture reads through GetPixel on the device context,
 * so a comparison also covers how GDI maps the bits. One palette serves both directions.
 */
#include "GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct NamedColour {
  char chName;
  COLORREF cr;
};
const NamedColour kaPalette[] = {
    {'.', RGB(128, 128, 128)}, {'R', RGB(255, 0, 0)},     {'G', RGB(0, 255, 0)},   {'B', RGB(0, 0, 255)},
    {'Y', RGB(255, 255, 0)},   {'W', RGB(255, 255, 255)}, {'K', RGB(255, 0, 255)}, {'0', RGB(0, 0, 0)},
};

}  // namespace

COLORREF GdiTestCanvas::Colour(char chName) {
  for (const NamedColour& kr : kaPalette)
    if (kr.chName == chName) return kr.cr;
  // Fails the test without ending it; painting goes on with black.
  ADD_FAILURE() << "no colour named " << chName;
  return 0;
}

char GdiTestCanvas::Name(COLORREF cr) {
  for (const NamedColour& kr : kaPalette)
    if (kr.cr == cr) return kr.chName;
  return '?';
}

// The first row alone sets the width: longer rows are cut off, shorter ones leave black at their
// right.
GdiTestCanvas::GdiTestCanvas(const std::vector<std::string>& krvPicture, bool fBottomUp)
    : GdiTestCanvas(krvPicture.empty() ? 0 : static_cast<int>(krvPicture[0].size()),
                    static_cast<int>(krvPicture.size()), '0', fBottomUp) {
  Paint(krvPicture);
}

GdiTestCanvas::GdiTestCanvas(int cx, int cy, char chFill, bool fBottomUp)
    : m_cx(cx), m_cy(cy), m_fBottomUp(fBottomUp) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = fBottomUp ? cy : -cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pvBits = nullptr;
  m_hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
  m_pdwBits = static_cast<DWORD*>(pvBits);
  m_hdc = CreateCompatibleDC(nullptr);
  EXPECT_NE(m_hbm, nullptr);
  EXPECT_NE(m_hdc, nullptr);
  m_hbmOld = SelectObject(m_hdc, m_hbm);
  EXPECT_NE(m_hbmOld, nullptr);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) Set(x, y, Colour(chFill));
}

GdiTestCanvas::~GdiTestCanvas() {
  // A bitmap still selected into a context can't be deleted, so the old one goes back first.
  SelectObject(m_hdc, m_hbmOld);
  DeleteDC(m_hdc);
  DeleteObject(m_hbm);
}

void GdiTestCanvas::Set(int x, int y, COLORREF cr, BYTE bUnused) {
  // Bottom-up bits start with the lowest row: at height 3, y = 0 lands in row 2.
  const int iRow = m_fBottomUp ? m_cy - 1 - y : y;
  // Rows of 32-bit pixels need no padding, so the stride is m_cx. COLORREF keeps red lowest, the
  // DIB blue: 0x000000FF becomes 0x00FF0000.
  m_pdwBits[iRow * m_cx + x] = (DWORD{bUnused} << 24) | (DWORD{GetRValue(cr)} << 16) |
                               (DWORD{GetGValue(cr)} << 8) | GetBValue(cr);
}

void GdiTestCanvas::Paint(const std::vector<std::string>& krvPicture) {
  for (int y = 0; y < static_cast<int>(krvPicture.size()) && y < m_cy; ++y)
    for (int x = 0; x < m_cx && x < static_cast<int>(krvPicture[y].size()); ++x) Set(x, y, Colour(krvPicture[y][x]));
}

std::vector<std::string> GdiTestCanvas::Picture() const {
  std::vector<std::string> v;
  for (int y = 0; y < m_cy; ++y) {
    std::string strRow;
    for (int x = 0; x < m_cx; ++x) strRow += Name(GetPixel(m_hdc, x, y));
    v.push_back(strRow);
  }
  return v;
}
