#pragma once
// The faces that measure fonts: a LOGFONTW's face name, weight and slant are
// matched through fontconfig once, the face is opened with FreeType once, and
// both are kept for the process. Safe from any thread (one lock).
#include <memory>
#include <string>

#include "GdiTypes.h"

class GdiFontFaces {
 public:
  static GdiFontFaces& Get();

  // False when no face can be found or loaded.
  bool GetMetrics(const LOGFONTW& krlf, TEXTMETRICW& rtm);
  bool GetExtent(const LOGFONTW& krlf, const WCHAR* pszText, int cch, SIZE& rsize);
  // Empty when no face can be found.
  std::u16string GetFamily(const LOGFONTW& krlf);

  GdiFontFaces(const GdiFontFaces&) = delete;
  GdiFontFaces& operator=(const GdiFontFaces&) = delete;

 private:
  GdiFontFaces();
  ~GdiFontFaces();
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};
