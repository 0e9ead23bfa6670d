#pragma once
// A memory device context over a 32-bit DIB section of known pixels. Pictures
// are rows of text, one character a pixel: '.' grey, 'R' red, 'G' green, 'B'
// blue, 'Y' yellow, 'W' white, 'K' magenta (the key colour of the tests), '0'
// black; '?' stands for any other colour.
#include <string>
#include <vector>

#include "Gdi.h"

class GdiTestCanvas {
 public:
  GdiTestCanvas(int cx, int cy, char chFill, bool fBottomUp = false);
  // Sized and painted after the picture.
  GdiTestCanvas(const std::vector<std::string>& krvPicture, bool fBottomUp = false);
  ~GdiTestCanvas();
  GdiTestCanvas(const GdiTestCanvas&) = delete;
  GdiTestCanvas& operator=(const GdiTestCanvas&) = delete;

  HDC Dc() const { return m_hdc; }
  HBITMAP Bitmap() const { return m_hbm; }
  int Width() const { return m_cx; }
  int Height() const { return m_cy; }

  // Written straight into the DIB's bits, with the given unused byte.
  void Set(int x, int y, COLORREF cr, BYTE bUnused = 0);
  static COLORREF Colour(char chName);
  static char Name(COLORREF cr);

  // Writes the picture from the top left corner.
  void Paint(const std::vector<std::string>& krvPicture);
  // Every pixel through GetPixel, top row first.
  std::vector<std::string> Picture() const;

 private:
  int m_cx;
  int m_cy;
  bool m_fBottomUp;
  HDC m_hdc = nullptr;
  HBITMAP m_hbm = nullptr;
  HGDIOBJ m_hbmOld = nullptr;
  DWORD* m_pdwBits = nullptr;
};
