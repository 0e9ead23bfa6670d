#pragma once
// A checksum of the pixels a window shows on its page, from a PNG of the
// page: equal sums mean the same picture (-1: no picture could be read).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "GdiSurface.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace picturetest {

inline long long PicturePixels(HWND hwndPage, HWND hwndPicture) {
  const std::string kstrPath = testing::TempDir() + "/molecule-picture-" + std::to_string(getpid()) + ".png";
  if (!plat::SaveWindowTreePng(hwndPage, kstrPath)) return -1;
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPath.c_str());
  if (std::getenv("PICTURE_KEEP_PNG") == nullptr) std::remove(kstrPath.c_str());
  if (!sp) return -1;
  RECT rcPage{}, rc{};
  GetWindowRect(hwndPage, &rcPage);
  GetWindowRect(hwndPicture, &rc);
  uint64_t uSum = 0;  // unsigned: the sum wraps
  for (int y = rc.top - rcPage.top; y < rc.bottom - rcPage.top; ++y)
    for (int x = rc.left - rcPage.left; x < rc.right - rcPage.left; ++x)
      uSum = uSum * 31 + (sp->GetPixel(x, y) & 0xFFFFFF) + 1;
  return static_cast<long long>(uSum >> 1);
}

}  // namespace picturetest
