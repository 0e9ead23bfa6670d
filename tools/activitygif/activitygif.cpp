// Build-time tool: draws the activity indicator of the device search, a
// looping GIF of 12 frames (32 x 32, a dark dot going round a grey ring,
// 8/100 s each), into the file given.
//
//   activitygif <output file>
#include <cmath>
#include <cstdio>
#include <vector>
#include "ProgramArgs.h"

namespace {

void Le16(std::vector<unsigned char>& v, int i) {
  v.push_back(static_cast<unsigned char>(i & 0xFF));
  v.push_back(static_cast<unsigned char>(i >> 8));
}

// Codes of 3 bits: a clear code before every pixel keeps the code table
// empty, which every decoder reads.
void ImageData(std::vector<unsigned char>& v, const std::vector<int>& kvPixels) {
  std::vector<unsigned char> vCodes;
  unsigned uBits = 0;
  int cBits = 0;
  auto put = [&](int iCode) {
    uBits |= unsigned(iCode) << cBits;
    cBits += 3;
    while (cBits >= 8) {
      vCodes.push_back(static_cast<unsigned char>(uBits & 0xFF));
      uBits >>= 8;
      cBits -= 8;
    }
  };
  for (int i : kvPixels) {
    put(4);
    put(i);
  }
  put(5);
  if (cBits > 0) vCodes.push_back(static_cast<unsigned char>(uBits & 0xFF));
  v.push_back(2);
  for (size_t i = 0; i < vCodes.size(); i += 255) {
    const size_t n = vCodes.size() - i < 255 ? vCodes.size() - i : 255;
    v.push_back(static_cast<unsigned char>(n));
    v.insert(v.end(), vCodes.begin() + static_cast<long>(i), vCodes.begin() + static_cast<long>(i + n));
  }
  v.push_back(0);
}

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"activitygif", "draws the device search's activity indicator as a looping GIF (a build step)",
                                       "OUTPUT FILE", nullptr,
                                       "build/bin/activitygif spinner.gif"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("activitygif");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc != 2) return progargs::WrongUsage(kUsage, "one output file");
  // A file that cannot be written is said before the picture is drawn.
  if (std::string strWhy; !progargs::CanWriteFile(argv[1], strWhy)) return progargs::Failure("activitygif", strWhy);
  const int kcx = 32;
  const int kcFrames = 12;
  const double kdPi = 3.14159265358979323846;
  std::vector<unsigned char> v = {'G', 'I', 'F', '8', '9', 'a'};
  Le16(v, kcx);
  Le16(v, kcx);
  v.insert(v.end(), {0x81, 0, 0});
  // Background (button face), ring grey, dot blue, white.
  v.insert(v.end(), {0xF0, 0xF0, 0xF0, 0xB4, 0xB4, 0xB4, 0x1E, 0x5A, 0xB4, 0xFF, 0xFF, 0xFF});
  v.insert(v.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
  for (int f = 0; f < kcFrames; ++f) {
    std::vector<int> vPixels(kcx * kcx, 0);
    for (int k = 0; k < kcFrames; ++k) {
      const double a = 2 * kdPi * k / kcFrames;
      const double cx = 16 + 11 * std::cos(a);
      const double cy = 16 + 11 * std::sin(a);
      const double r = k == f ? 3.5 : 2.0;
      for (int y = 0; y < kcx; ++y)
        for (int x = 0; x < kcx; ++x)
          if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r)
            vPixels[y * kcx + x] = k == f ? 2 : 1;
    }
    v.insert(v.end(), {0x21, 0xF9, 4, 0x04 /* keep */});
    Le16(v, 8);
    v.insert(v.end(), {0, 0});
    v.push_back(0x2C);
    Le16(v, 0);
    Le16(v, 0);
    Le16(v, kcx);
    Le16(v, kcx);
    v.push_back(0);
    ImageData(v, vPixels);
  }
  v.push_back(0x3B);
  if (std::string strWhy; !progargs::WriteWholeFile(argv[1], std::string(v.begin(), v.end()), strWhy))
    return progargs::Failure("activitygif", strWhy);
  return 0;
}
