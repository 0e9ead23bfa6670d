#pragma once
// The pages a reader finds in an XPS package: libgxps's xpstopng renders
// each of its documents into pictures, one a page, in document order.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PeerProgram.h"

namespace ordantest {

// The pictures of the pages of documents 1 to cDocuments, in order, under
// krFolder (made); empty when the reader cannot open one of them.
inline std::vector<std::string> RenderedPages(const std::string& krPackage, const std::string& krFolder,
                                              int cDocuments, int iResolution = 20) {
  std::filesystem::create_directories(krFolder);
  std::vector<std::string> pages;
  for (int d = 1; d <= cDocuments; ++d) {
    const std::string prefix = krFolder + "/d" + std::to_string(d);
    if (RunProgram("/usr/bin/xpstopng", {"-d", std::to_string(d), "-r", std::to_string(iResolution), krPackage, prefix},
                   nullptr) != 0)
      return {};
    std::vector<std::pair<int, std::string>> numbered;
    for (const auto& e : std::filesystem::directory_iterator(krFolder)) {
      const std::string name = e.path().filename().string();
      const std::string head = "d" + std::to_string(d) + "-";
      if (name.rfind(head, 0) != 0 || e.path().extension() != ".png") continue;
      numbered.emplace_back(std::stoi(name.substr(head.size())), e.path().string());
    }
    std::sort(numbered.begin(), numbered.end());
    for (const auto& n : numbered) pages.push_back(n.second);
  }
  return pages;
}

inline std::string FileBytes(const std::string& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace ordantest
