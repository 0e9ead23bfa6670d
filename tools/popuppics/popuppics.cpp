// Writes the pictures of the monitor's pop-up window: the four background
// bitmaps (8-bit device-independent bitmaps without a file header, 400
// pixels wide, RGB 0, 128, 0 outside the rounded shape: 2 pixels all round,
// 5 at the corners), the three 16 by 16 status pictures as GIF and the
// close and options icons as 16 by 16 PNG.
//   popuppics <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GdiSurface.h"
#include "SmallPictures.h"
#include "ProgramArgs.h"

namespace {

using smallpics::Badge;
using smallpics::Put16;
using smallpics::Put32;
using smallpics::WriteFile;

// A 16 by 16 four-colour GIF.
std::vector<uint8_t> Gif(const smallpics::Palette& kaPalette, const std::vector<uint8_t>& krvPixels) {
  return smallpics::Gif(16, 16, kaPalette, krvPixels);
}

// Palette indexes of the backgrounds.
enum : uint8_t { kOutside = 0, kPanel = 1, kBorder = 2, kBand = 3 };

bool Outside(int x, int y, int cx, int cy) {
  if (x < 2 || y < 2 || x >= cx - 2 || y >= cy - 2) return true;
  // The corners: outside a quarter circle of radius 4 whose centre lies 5
  // pixels in from both edges.
  const int kdx = x < 5 ? 5 - x : x >= cx - 5 ? x - (cx - 6) : 0;
  const int kdy = y < 5 ? 5 - y : y >= cy - 5 ? y - (cy - 6) : 0;
  return kdx > 0 && kdy > 0 && kdx * kdx + kdy * kdy > 16;
}

std::vector<uint8_t> Background(int cy) {
  constexpr int kcx = 400;
  std::vector<uint8_t> v;
  Put32(v, 40);
  Put32(v, kcx);
  Put32(v, uint32_t(cy));  // bottom-up
  Put16(v, 1);
  Put16(v, 8);
  Put32(v, 0);
  Put32(v, 0);
  Put32(v, 2835);
  Put32(v, 2835);
  Put32(v, 4);
  Put32(v, 0);
  // Blue, green, red, reserved.
  const uint8_t kaTable[4][4] = {{0, 128, 0, 0}, {250, 246, 242, 0}, {160, 120, 90, 0}, {230, 200, 170, 0}};
  for (const auto& k : kaTable) v.insert(v.end(), k, k + 4);
  for (int iRow = cy - 1; iRow >= 0; --iRow) {
    for (int x = 0; x < kcx; ++x) {
      uint8_t b = kPanel;
      if (Outside(x, iRow, kcx, cy)) b = kOutside;
      else if (Outside(x - 1, iRow - 1, kcx - 2, cy - 2) || Outside(x + 1, iRow + 1, kcx + 2, cy + 2)) b = kBorder;
      else if (iRow < 8) b = kBand;
      v.push_back(b);
    }
  }
  return v;
}

// An icon: iKind 0 the close cross, 1 the options arrow; dark on transparent.
bool Icon(const std::string& krstrPath, int iKind) {
  std::shared_ptr<GdiSurface> sp = GdiSurface::Create(16, 16, false);
  if (!sp) return false;
  std::vector<BYTE> vAlpha(256, 0);
  auto* pdw = reinterpret_cast<uint32_t*>(sp->Bits());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool f = false;
      if (iKind == 0) f = x >= 3 && x <= 12 && (std::abs(y - x) <= 1 || std::abs(y - (15 - x)) <= 1);
      if (iKind == 1) f = y >= 5 && y <= 10 && x >= 3 + (y - 5) && x <= 12 - (y - 5);
      if (f) {
        pdw[y * 16 + x] = 0x00404040;
        vAlpha[size_t(y * 16 + x)] = 255;
      }
    }
  return sp->WritePngWithAlpha(krstrPath.c_str(), vAlpha.data());
}

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"popuppics", "draws the monitor's pop-up window pictures (a build step)",
                                       "OUTPUT FOLDER", nullptr,
                                       "build/bin/popuppics build/popuppics"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("popuppics");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc != 2) return progargs::WrongUsage(kUsage, "one output folder");
  const std::string kstrFolder = argv[1];
  bool f = true;
  const int kaBackgrounds[][2] = {{576, 97}, {577, 115}, {578, 103}, {586, 126}};
  for (const auto& k : kaBackgrounds) f = WriteFile(kstrFolder + "/Popup" + std::to_string(k[0]) + ".dib", Background(k[1])) && f;
  const uint8_t kaGreen[4][3] = {{255, 255, 255}, {60, 170, 70}, {30, 110, 40}, {255, 255, 255}};
  const uint8_t kaAmber[4][3] = {{255, 255, 255}, {245, 190, 40}, {170, 120, 10}, {40, 40, 40}};
  const uint8_t kaRed[4][3] = {{255, 255, 255}, {210, 50, 40}, {140, 20, 20}, {255, 255, 255}};
  f = WriteFile(kstrFolder + "/Popup579.gif", Gif(kaGreen, Badge(0))) && f;
  f = WriteFile(kstrFolder + "/Popup580.gif", Gif(kaAmber, Badge(1))) && f;
  f = WriteFile(kstrFolder + "/Popup581.gif", Gif(kaRed, Badge(2))) && f;
  f = Icon(kstrFolder + "/Popup582.png", 0) && f;
  f = Icon(kstrFolder + "/Popup584.png", 1) && f;
  return f ? 0 : 1;
}
