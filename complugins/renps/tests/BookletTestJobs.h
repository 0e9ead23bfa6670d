#pragma once
// DSC jobs for the booklet tests, what the booklet output holds, and the
// procset text as a module's PSPROC resource 106.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlatformPath.h"
#include "PlatformResources.h"
#if __has_include("OrdanSourcePaths.h")
#include "OrdanSourcePaths.h"
#endif
#ifndef ORDAN_BOOKLET_PROCSET
#include "SourceTree.h"
#endif

namespace booklettest {

// The procset's text file: named by the build for a program without the
// tests' source tree (fuzz targets, benchmarks), else the source tree's.
inline std::string BookletTestProcsetPath() {
#ifdef ORDAN_BOOKLET_PROCSET
  return ORDAN_BOOKLET_PROCSET;
#else
  return ordantest::SourceDir() + "/complugins/bookfold/BookletProcset.ps";
#endif
}

inline std::string BookletTestBase64(const std::string& krBytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < krBytes.size(); i += 3) {
    uint32_t v = (uint8_t(krBytes[i]) << 16) | (uint8_t(krBytes[i + 1]) << 8) | uint8_t(krBytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (i + 1 == krBytes.size()) {
    uint32_t v = uint8_t(krBytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == krBytes.size()) {
    uint32_t v = (uint8_t(krBytes[i]) << 16) | (uint8_t(krBytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

inline std::string BookletTestRead(const std::string& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void BookletTestWrite(const std::string& krPath, const std::string& krText) {
  std::filesystem::create_directories(std::filesystem::path(krPath).parent_path());
  std::ofstream(krPath, std::ios::binary) << krText;
}

// A DSC job of A4 pages, each showing "(Pn)".
inline std::string BookletTestJob(int iPages, const std::string& krPrologExtra = "") {
  std::string s = "%!PS-Adobe-3.0\n%%Pages: " + std::to_string(iPages) + "\n%%EndComments\n%%BeginProlog\n" + krPrologExtra +
                  "%%EndProlog\n%%BeginSetup\n<< /PageSize [595 842] >> setpagedevice\n%%EndSetup\n";
  for (int i = 1; i <= iPages; ++i) {
    s += "%%Page: " + std::to_string(i) + " " + std::to_string(i) + "\n%%BeginPageSetup\n%%EndPageSetup\n";
    s += "/Helvetica findfont 72 scalefont setfont 100 400 moveto (P" + std::to_string(i) + ") show\nshowpage\n";
  }
  return s + "%%Trailer\n%%EOF\n";
}

// The source page of each booklet slot in the output (0 for a blank pagelet).
inline std::vector<int> BookletTestSlots(const std::string& krOut) {
  std::vector<int> v;
  size_t pos = krOut.find("%%ODQPagelet:");
  while (pos != std::string::npos) {
    size_t next = krOut.find("%%ODQPagelet:", pos + 1);
    std::string slot = krOut.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    size_t p = slot.find("(P");
    v.push_back(p == std::string::npos ? 0 : std::stoi(slot.substr(p + 2)));
    pos = next;
  }
  return v;
}

// The pages in the order a job shows them.
inline std::vector<int> BookletTestShownPages(const std::string& krOut) {
  std::vector<int> v;
  for (size_t p = krOut.find("(P"); p != std::string::npos; p = krOut.find("(P", p + 1)) v.push_back(std::stoi(krOut.substr(p + 2)));
  return v;
}

// A resource library holding the procset as PSPROC 106; null when it
// cannot be made.
inline HMODULE BookletTestProcsetModule(const char16_t* pszWindowsPath) {
  const std::string strProcset = BookletTestRead(BookletTestProcsetPath());
  if (strProcset.empty()) return nullptr;
  BookletTestWrite(plat::ToHostPath(pszWindowsPath),
                   "ORDAN-RESOURCES\t1\nR\tPSPROC\t#106\t" + BookletTestBase64(strProcset) + "\n");
  return LoadLibraryW(pszWindowsPath);
}

}  // namespace booklettest
