// Writes the sample pictures of the colour previews as device-independent
// bitmaps (a BITMAPINFOHEADER, then 24-bit bottom-up rows): synthetic
// photographs with sky, foliage, skin tones, fruit colours, greys, highlights
// and shadows, one scene per resource id; the black-and-white previews'
// pictures are the same scenes in grey.
//   mimicpics <output folder> <id> [<id> ...]   (an id with a trailing "g" is grey)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "ProgramArgs.h"

namespace {

constexpr int kWidth = 120, kHeight = 90;

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A small deterministic generator: the same id always gives the same picture.
struct Noise {
  uint32_t s;
  double next() {
    s = s * 1664525u + 1013904223u;
    return ((s >> 8) & 0xffff) / 65535.0;
  }
};

Rgb Scene(int id, int x, int y, Noise& n) {
  const double u = x / double(kWidth), v = y / double(kHeight);  // v = 0 at the top
  const int k = id % 7;
  const double horizon = 0.35 + 0.05 * (id % 4);
  Rgb c;
  if (v < horizon) {
    c = Mix(Rgb{0.35, 0.6, 0.95}, Rgb{0.85, 0.92, 1.0}, v / horizon);  // sky
    const double sx = u - (0.2 + 0.1 * k), sy = v - 0.12;
    if (sx * sx + sy * sy < 0.004) c = Rgb{1.0, 0.97, 0.85};  // sun or cloud
  } else {
    c = Mix(Rgb{0.25, 0.5, 0.15}, Rgb{0.1, 0.3, 0.05}, (v - horizon) / (1 - horizon));  // foliage
    if (u > 0.75 - 0.05 * k) c = Mix(Rgb{0.55, 0.55, 0.55}, Rgb{0.3, 0.3, 0.32}, v);  // stone
  }
  // A face: skin tone with a shaded side.
  const double fx = (u - (0.35 + 0.04 * k)) / 0.14, fy = (v - 0.55) / 0.22;
  if (fx * fx + fy * fy < 1) c = Mix(Rgb{0.95, 0.76, 0.62}, Rgb{0.7, 0.5, 0.4}, std::fmax(0.0, fx) * 0.8);
  // Fruit: red, orange, yellow, purple and a white plate under them.
  const Rgb fruit[] = {{0.85, 0.1, 0.1}, {0.95, 0.55, 0.1}, {0.95, 0.85, 0.15}, {0.45, 0.15, 0.55}, {0.9, 0.3, 0.5}};
  if (v > 0.82 && u > 0.05 && u < 0.65) c = Rgb{0.96, 0.96, 0.94};
  for (int i = 0; i < 3; ++i) {
    const double cx = 0.12 + 0.16 * i + 0.02 * k, cy = 0.8;
    const double dx = (u - cx) / 0.07, dy = (v - cy) / 0.09;
    if (dx * dx + dy * dy < 1) c = Mix(fruit[(i + id) % 5], Rgb{0, 0, 0}, 0.3 * std::fmax(0.0, dx + dy) / 2);
  }
  // A dark shadow band and a little grain.
  if (v > 0.95) c = Rgb{0.05, 0.05, 0.06};
  const double grain = (n.next() - 0.5) * 0.04;
  return {c.r + grain, c.g + grain, c.b + grain};
}

unsigned char Byte(double v) { return static_cast<unsigned char>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255)); }

void Put32(std::vector<unsigned char>& v, uint32_t u) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(u >> (8 * i)));
}
void Put16(std::vector<unsigned char>& v, uint16_t u) {
  v.push_back(static_cast<unsigned char>(u));
  v.push_back(static_cast<unsigned char>(u >> 8));
}

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"mimicpics", "draws the colour previews' sample pictures as bitmaps (a build step)",
                                       "FOLDER ID[g]...", nullptr,
                                       "build/bin/mimicpics build/mimicpics 3001 3002g"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("mimicpics");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc < 3) return progargs::WrongUsage(kUsage, "a folder and at least one picture id");
  for (int a = 2; a < argc; ++a) {
    const std::string arg = argv[a];
    const bool grey = !arg.empty() && arg.back() == 'g';
    const int id = std::stoi(grey ? arg.substr(0, arg.size() - 1) : arg);
    const int stride = (kWidth * 3 + 3) & ~3;
    std::vector<unsigned char> out;
    Put32(out, 40);
    Put32(out, kWidth);
    Put32(out, kHeight);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(stride * kHeight));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    Noise n{static_cast<uint32_t>(id) * 2654435761u};
    std::vector<unsigned char> rows(static_cast<size_t>(stride) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        Rgb c = Scene(id, x, y, n);
        if (grey) {
          const double l = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
          c = Rgb{l, l, l};
        }
        unsigned char* p = &rows[static_cast<size_t>(kHeight - 1 - y) * stride + x * 3];
        p[0] = Byte(c.b), p[1] = Byte(c.g), p[2] = Byte(c.r);
      }
    }
    out.insert(out.end(), rows.begin(), rows.end());
    const std::string path = std::string(argv[1]) + "/Mimic" + std::to_string(id) + ".dib";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(out.data(), 1, out.size(), f) != out.size()) {
      std::fprintf(stderr, "mimicpics: cannot write %s\n", path.c_str());
      if (f != nullptr) std::fclose(f);
      return 1;
    }
    std::fclose(f);
  }
  return 0;
}
