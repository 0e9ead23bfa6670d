#pragma once
// Outside judges of drawkit's streams: Ghostscript's decoding filters, and
// djpeg for JPEG. Each writes its input to a private folder of its own and
// answers the decoded bytes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PeerProgram.h"
#include "ScratchFolder.h"

namespace drawkittest {

using Bytes = std::vector<unsigned char>;

constexpr const char* kszGs = "/usr/bin/gs";
constexpr const char* kszDjpeg = "/usr/bin/djpeg";

class PeerFolder : public ordantest::ScratchFolder {
 public:
  PeerFolder() : ScratchFolder("drawkit-peer") {}
  std::string Write(const std::string& name, const Bytes& data) const {
    const std::string path = *this / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                static_cast<std::streamsize>(data.size()));
    return path;
  }
};

// The bytes Ghostscript's filter (e.g. "/LZWDecode") reads from `encoded`;
// false when gs fails.
inline bool GsDecode(const std::string& filter, const Bytes& encoded, Bytes* decoded) {
  PeerFolder folder;
  const std::string input = folder.Write("in.bin", encoded);
  const std::string program =
      "/src (" + input + ") (r) file " + filter +
      " filter def /out (%stdout) (w) file def /buf 4096 string def "
      "{ src buf readstring exch out exch writestring not { exit } if } loop out flushfile";
  std::string out;
  const int rc = ordantest::RunProgram(
      kszGs, {"-q", "-dSAFER", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", "--permit-file-read=" + folder.Path() + "/",
              "-c", program},
      &out);
  if (rc != 0) return false;
  decoded->assign(out.begin(), out.end());
  return true;
}

// djpeg's pixels of a JPEG stream (PNM without its header); false on failure.
inline bool DjpegDecode(const Bytes& jpeg, Bytes* pixels) {
  PeerFolder folder;
  const std::string input = folder.Write("in.jpg", jpeg);
  std::string out;
  if (ordantest::RunProgram(kszDjpeg, {"-pnm", input}, &out) != 0) return false;
  // P5/P6 header: magic, width, height, maxval, each followed by whitespace.
  size_t pos = 0;
  for (int field = 0; field < 4; ++field) {
    while (pos < out.size() && std::isspace(static_cast<unsigned char>(out[pos]))) ++pos;
    while (pos < out.size() && !std::isspace(static_cast<unsigned char>(out[pos]))) ++pos;
  }
  ++pos;
  if (pos > out.size()) return false;
  pixels->assign(out.begin() + static_cast<std::ptrdiff_t>(pos), out.end());
  return true;
}

inline double Psnr(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size() || a.empty()) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
    sum += d * d;
  }
  if (sum == 0.0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / sum);
}

}  // namespace drawkittest

#define DRAWKIT_REQUIRE_PEER(path)                                      \
  do {                                                                  \
    if (!::ordantest::ProgramExists(path)) ORDAN_PEER_MISSING(path);    \
  } while (0)
