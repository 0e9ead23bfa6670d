// Writes the status page's pictures as four-colour GIFs (index 0
// transparent): the monitor's own (the machine-status bar, the
// troubleshooting button pressed and released, the fallback printer
// picture) and the supply and alert pictures the page addresses below its
// image base: a toner per colour and level column, a paper tray per tray row
// and level column, and the ready, warning and error badges.
//   statuspics <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SmallPictures.h"
#include "ProgramArgs.h"

namespace {

using smallpics::Badge;
using smallpics::Gif;
using smallpics::Palette;
using smallpics::Put16;
using smallpics::WriteFile;




// The fill of a level column: Empty, Low, 25, 50, 75, 100; -1 Unknown.
double Fill(int iColumn) {
  static const double kad[] = {0.0, 0.1, 0.25, 0.5, 0.75, 1.0};
  return iColumn >= 0 && iColumn < 6 ? kad[iColumn] : -1.0;
}

// A cartridge 12 by 24: rim 2, fill 1 from the bottom up to the level, 3
// above it; unknown: a question mark of rim on 3.
std::vector<uint8_t> Toner(int iColumn) {
  constexpr int kcx = 12, kcy = 24;
  std::vector<uint8_t> v(kcx * kcy, 0);
  const double kdFill = Fill(iColumn);
  for (int y = 0; y < kcy; ++y)
    for (int x = 0; x < kcx; ++x) {
      uint8_t b = 3;
      if (x == 0 || x == kcx - 1 || y == 0 || y == kcy - 1) b = 2;
      else if (kdFill >= 0 && kcy - 1 - y <= int(std::lround(kdFill * (kcy - 2)))) b = 1;
      else if (kdFill < 0 && ((y >= 6 && y <= 13 && (x == 4 || x == 7) && y <= 8) || (y == 6 && x >= 4 && x <= 7) ||
                              (y >= 9 && y <= 13 && x == 6) || (y >= 16 && y <= 17 && x == 6)))
        b = 2;
      v[size_t(y * kcx + x)] = b;
    }
  return v;
}

// A tray 24 by 16 seen from the front: rim 2, paper 1 up to the level, 3
// above; the row's number of ticks along the bottom edge tells trays apart.
std::vector<uint8_t> Tray(int iRow, int iColumn) {
  constexpr int kcx = 24, kcy = 16;
  std::vector<uint8_t> v(kcx * kcy, 0);
  const double kdFill = Fill(iColumn);
  for (int y = 2; y < kcy; ++y)
    for (int x = 0; x < kcx; ++x) {
      uint8_t b = 3;
      if (x == 0 || x == kcx - 1 || y == 2 || y == kcy - 1) b = 2;
      else if (kdFill >= 0 && kcy - 1 - y <= int(std::lround(kdFill * (kcy - 4)))) b = 1;
      else if (kdFill < 0 && y >= 6 && y <= 11 && x >= 10 && x <= 13) b = 2;
      v[size_t(y * kcx + x)] = b;
    }
  for (int i = 0; i <= iRow && 2 + i * 2 < kcx - 1; ++i) v[size_t(1 * kcx + 2 + i * 2)] = 2;
  return v;
}


// A printer 60 by 45: body 1, outline and slot 2, paper 3.
std::vector<uint8_t> Printer() {
  constexpr int kcx = 60, kcy = 45;
  std::vector<uint8_t> v(kcx * kcy, 0);
  for (int y = 0; y < kcy; ++y)
    for (int x = 0; x < kcx; ++x) {
      uint8_t b = 0;
      if (y >= 4 && y < 14 && x >= 16 && x < 44) b = 3;  // the paper
      if (y >= 12 && y < 38 && x >= 4 && x < 56) b = (x == 4 || x == 55 || y == 12 || y == 37 || (y == 28 && x > 12 && x < 48)) ? 2 : 1;
      if (y >= 38 && y < 42 && x >= 8 && x < 52) b = 2;
      v[size_t(y * kcx + x)] = b;
    }
  return v;
}

// The machine-status bar's band, 8 by 17: two shades and a lighter top line.
std::vector<uint8_t> Band() {
  std::vector<uint8_t> v(8 * 17, 1);
  for (int x = 0; x < 8; ++x) v[size_t(x)] = 3;
  for (int y = 9; y < 17; ++y)
    for (int x = 0; x < 8; ++x) v[size_t(y * 8 + x)] = 2;
  return v;
}

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"statuspics", "draws the status page's pictures as GIFs (a build step)",
                                       "OUTPUT FOLDER", nullptr,
                                       "build/bin/statuspics build/statuspics"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("statuspics");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc != 2) return progargs::WrongUsage(kUsage, "one output folder");
  const std::string kstrFolder = std::string(argv[1]) + "/";
  bool f = true;
  const char* const kapszColumns[] = {"Empty", "Low", "25", "50", "75", "100", "Unknown"};
  const struct {
    const char* pszWord;
    uint8_t aRgb[3];
  } kaToners[] = {{"Cyan", {0, 160, 220}}, {"Magenta", {210, 0, 130}}, {"Yellow", {245, 215, 0}},
                  {"Black", {30, 30, 30}}, {"White", {250, 250, 250}}};
  for (const auto& k : kaToners) {
    const Palette kaPalette = {{255, 255, 255}, {k.aRgb[0], k.aRgb[1], k.aRgb[2]}, {90, 90, 90}, {225, 225, 225}};
    for (int c = 0; c < 7; ++c)
      f = WriteFile(kstrFolder + k.pszWord + kapszColumns[c] + ".GIF", Gif(12, 24, kaPalette, Toner(c < 6 ? c : -1))) && f;
  }
  const Palette kaPaper = {{255, 255, 255}, {245, 245, 235}, {80, 90, 110}, {200, 205, 215}};
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 7; ++c)
      f = WriteFile(kstrFolder + "Tray" + std::to_string(r + 1) + "_" + kapszColumns[c] + ".GIF",
                    Gif(24, 16, kaPaper, Tray(r, c < 6 ? c : -1))) &&
          f;
  const Palette kaGreen = {{255, 255, 255}, {60, 170, 70}, {30, 110, 40}, {255, 255, 255}};
  const Palette kaAmber = {{255, 255, 255}, {245, 190, 40}, {170, 120, 10}, {40, 40, 40}};
  const Palette kaRed = {{255, 255, 255}, {210, 50, 40}, {140, 20, 20}, {255, 255, 255}};
  const Palette kaBlue = {{255, 255, 255}, {40, 100, 190}, {20, 60, 130}, {255, 255, 255}};
  const Palette kaPressed = {{255, 255, 255}, {20, 60, 130}, {10, 30, 80}, {255, 255, 255}};
  f = WriteFile(kstrFolder + "READY.gif", Gif(16, 16, kaGreen, Badge(0))) && f;
  f = WriteFile(kstrFolder + "WARN.gif", Gif(16, 16, kaAmber, Badge(1))) && f;
  f = WriteFile(kstrFolder + "ERROR.gif", Gif(16, 16, kaRed, Badge(2))) && f;
  f = WriteFile(kstrFolder + "IDG_TROUBLESHOOTINGBTN_RELEASED_BMP", Gif(16, 16, kaBlue, Badge(1))) && f;
  f = WriteFile(kstrFolder + "IDG_TROUBLESHOOTINGBTN_PRESSED_BMP", Gif(16, 16, kaPressed, Badge(1))) && f;
  const Palette kaBand = {{255, 255, 255}, {58, 90, 140}, {45, 72, 115}, {120, 150, 200}};
  f = WriteFile(kstrFolder + "IDG_MACHINE_STATUSBAR_GIF", Gif(8, 17, kaBand, Band())) && f;
  const Palette kaPrinter = {{255, 255, 255}, {200, 205, 212}, {70, 78, 90}, {255, 255, 255}};
  f = WriteFile(kstrFolder + "MIMIC.GIF", Gif(60, 45, kaPrinter, Printer())) && f;
  return f ? 0 : 1;
}
