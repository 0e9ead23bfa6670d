#include "GdiFontFaces.h"

#include <errno.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>
#include <mutex>
#include <thread>
#include <tuple>

#include "GdiFontMatchMemo.h"
#include "PlatformRoot.h"

namespace {

struct LoadedFace {
  FT_Face face = nullptr;
  std::u16string family;
  // Windows metrics in font units.
  double dAscent = 0;
  double dDescent = 0;
  double dLineGap = 0;
  double dAveWidth = 0;
  double dUnitsPerEm = 1;
  // Advances in font units by character, as measured: a text's extent is
  // asked for again and again with the same characters. False: the glyph
  // has no advance (the character adds nothing). The first characters
  // measured are kept, a bounded number of them.
  static constexpr size_t kcKeptAdvances = 4096;
  std::unordered_map<char32_t, std::pair<bool, FT_Fixed>> mapAdvances;

  bool Advance(char32_t c, FT_Fixed& rAdvance) {
    const auto it = mapAdvances.find(c);
    if (it != mapAdvances.end()) {
      rAdvance = it->second.second;
      return it->second.first;
    }
    rAdvance = 0;
    const bool kfOk = FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &rAdvance) == 0;
    if (mapAdvances.size() < kcKeptAdvances) mapAdvances.emplace(c, std::make_pair(kfOk, rAdvance));
    return kfOk;
  }

  // The rounded widths of the ASCII characters at the last scale measured,
  // kNotRounded until asked for: a document's lines measure them again and
  // again at one height, a character at a time.
  static constexpr LONG kNotRounded = LONG(0x80000000u);
  double dRoundedScale = 0;
  std::array<LONG, 128> alRounded{};
};

std::string FaceNameUtf8(const LOGFONTW& krlf) {
  std::string s;
  for (size_t i = 0; i < LF_FACESIZE && krlf.lfFaceName[i] != 0; ++i) {
    const char32_t c = krlf.lfFaceName[i];
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // a face name of surrogates finds nothing better
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return s;
}

// The faces the product asks for, each drawn with a font the set-up
// installs, named: what fontconfig finds first for a name it does not know
// differs from machine to machine, and so would every picture drawn with it.
// The dialog faces take DejaVu Sans; the old PostScript names take the faces
// Windows puts in their place (Liberation's, of the same metrics), whatever
// aliases other installed fonts (Ghostscript's URW faces) give fontconfig.
std::string SubstituteFaceName(const std::string& krsFace) {
  static const char* const kaszSubstitutes[][2] = {
      {"", "DejaVu Sans"},
      {"ms shell dlg", "DejaVu Sans"},
      {"ms shell dlg 2", "DejaVu Sans"},
      {"microsoft sans serif", "DejaVu Sans"},
      {"ms sans serif", "DejaVu Sans"},
      {"tahoma", "DejaVu Sans"},
      {"segoe ui", "DejaVu Sans"},
      {"system", "DejaVu Sans"},
      {"arial", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},
      {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},
      {"courier new", "Liberation Mono"},
      {"courier", "Liberation Mono"}};
  std::string sLower(krsFace);
  for (char& c : sLower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const auto& krPair : kaszSubstitutes)
    if (sLower == krPair[0]) return krPair[1];
  return krsFace;
}

std::u16string Utf8ToU16(const char* psz) {
  std::u16string s;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(psz); p && *p;) {
    char32_t c = *p++;
    int cMore = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (cMore) c &= 0x3F >> cMore;
    for (; cMore > 0 && (*p & 0xC0) == 0x80; --cMore) c = (c << 6) | (*p++ & 0x3F);
    if (c >= 0x10000) {
      s += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      s += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      s += static_cast<char16_t>(c);
    }
  }
  return s;
}

}  // namespace

struct GdiFontFaces::Impl {
  std::mutex mutex;
  FT_Library library = nullptr;
  bool fInitialised = false;
  bool fFontconfigTried = false;
  bool fFontconfig = false;
  // (face name, weight, italic) -> face; a null face once a match failed.
  std::map<std::tuple<std::string, int, bool>, LoadedFace*> mapMatches;
  std::map<std::pair<std::string, int>, std::unique_ptr<LoadedFace>> mapFiles;
  // The matches of earlier processes under the platform root: a job's faces
  // are found without setting fontconfig up while nothing it reads changed.
  GdiFontMatchMemo memo;
  std::string strMemoFile;
  std::vector<std::string> vMemoTexts;
  bool fMemoHolds = false;
  std::vector<std::string> vConfigPaths;

  ~Impl() {
    for (auto& rEntry : mapFiles)
      if (rEntry.second->face) FT_Done_Face(rEntry.second->face);
    if (library) FT_Done_FreeType(library);
  }

  bool Initialise() {
    if (!fInitialised) {
      fInitialised = true;
      if (FT_Init_FreeType(&library) != 0) library = nullptr;
      if (library != nullptr) {
        // Every account's processes trust the memo: it is the root's own
        // state, which no file call reaches, not a file of its font folder.
        const std::string kstrFolder = plat::PlatformRoot::Folder("gdi");
        if (!kstrFolder.empty()) strMemoFile = kstrFolder + "/font-matches";
        vMemoTexts = MemoTexts();
        fMemoHolds = !strMemoFile.empty() && memo.Load(strMemoFile, vMemoTexts);
      }
    }
    return library != nullptr;
  }

  // What fontconfig takes from the process and may match differently by.
  static std::vector<std::string> MemoTexts() {
    std::vector<std::string> v{"fontconfig " + std::to_string(FcGetVersion())};
    for (const char* pszName : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME",
                                "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CURRENT_DESKTOP", "FC_LANG", "LC_ALL",
                                "LC_CTYPE", "LANG"}) {
      const char* pszValue = std::getenv(pszName);
      v.push_back(pszValue ? std::string(pszName) + "=" + pszValue : std::string(pszName));
    }
    // Its rules may name the program: by the file name of its executable.
    char szExe[4096];
    const ssize_t kcch = readlink("/proc/self/exe", szExe, sizeof szExe - 1);
    const std::string kstrExe = kcch > 0 ? std::string(szExe, static_cast<size_t>(kcch)) : std::string();
    v.push_back("exe " + kstrExe.substr(kstrExe.find_last_of('/') + 1));
    v.push_back(std::string("program ") + program_invocation_short_name);
    return v;
  }

  bool InitialiseFontconfig() {
    if (!fFontconfigTried) {
      fFontconfigTried = true;
      fFontconfig = FcInit();
      // fontconfig's configuration lives until the process ends; give it back then.
      if (fFontconfig) std::atexit([] { FcFini(); });
    }
    return fFontconfig;
  }

  // The files and folders whose change may change a match: the configuration
  // read and the folders it was read from, the places a user's own
  // configuration goes when made, and the font folders.
  const std::vector<std::string>& ConfigPaths() {
    if (!vConfigPaths.empty()) return vConfigPaths;
    FcConfig* pConfig = FcConfigGetCurrent();
    const auto kAdd = [this](FcStrList* pList, bool fParents) {
      if (pList == nullptr) return;
      for (FcChar8* psz = FcStrListNext(pList); psz != nullptr; psz = FcStrListNext(pList)) {
        const std::string kstr(reinterpret_cast<const char*>(psz));
        vConfigPaths.push_back(kstr);
        const size_t kSlash = kstr.find_last_of('/');
        if (fParents && kSlash != std::string::npos && kSlash > 0) vConfigPaths.push_back(kstr.substr(0, kSlash));
      }
      FcStrListDone(pList);
    };
    kAdd(FcConfigGetConfigFiles(pConfig), true);
    kAdd(FcConfigGetConfigDirs(pConfig), false);
    kAdd(FcConfigGetFontDirs(pConfig), false);
    const char* pszHome = std::getenv("HOME");
    const char* pszConfigHome = std::getenv("XDG_CONFIG_HOME");
    const std::string kstrHome = pszHome ? pszHome : "";
    const std::string kstrConfigHome =
        pszConfigHome && *pszConfigHome ? std::string(pszConfigHome) : kstrHome.empty() ? "" : kstrHome + "/.config";
    if (!kstrConfigHome.empty())
      for (const char* psz : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"})
        vConfigPaths.push_back(kstrConfigHome + psz);
    if (!kstrHome.empty())
      for (const char* psz : {"/.fonts.conf", "/.fonts.conf.d"}) vConfigPaths.push_back(kstrHome + psz);
    return vConfigPaths;
  }

  LoadedFace* Open(const std::string& krsFile, int iIndex) {
    auto& rp = mapFiles[{krsFile, iIndex}];
    if (rp) return rp->face ? rp.get() : nullptr;
    rp = std::make_unique<LoadedFace>();
    FT_Face face = nullptr;
    if (FT_New_Face(library, krsFile.c_str(), iIndex, &face) != 0 || face->units_per_EM == 0) {
      if (face) FT_Done_Face(face);
      return nullptr;
    }
    rp->face = face;
    rp->dUnitsPerEm = face->units_per_EM;
    rp->family = Utf8ToU16(face->family_name);
    const TT_OS2* pOs2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const TT_HoriHeader* pHhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (pOs2 && pOs2->version != 0xFFFF && pOs2->usWinAscent + pOs2->usWinDescent > 0) {
      rp->dAscent = pOs2->usWinAscent;
      rp->dDescent = pOs2->usWinDescent;
      rp->dAveWidth = pOs2->xAvgCharWidth;
    } else {
      rp->dAscent = face->ascender;
      rp->dDescent = -face->descender;
      rp->dAveWidth = face->max_advance_width / 2.0;
    }
    if (pHhea) {
      // The part of the typographic line gap that the Windows cell does not already hold.
      const double dExtra = pHhea->Line_Gap - ((rp->dAscent + rp->dDescent) - (pHhea->Ascender - pHhea->Descender));
      rp->dLineGap = dExtra > 0 ? dExtra : 0;
    }
    return rp.get();
  }

  // The font of the last look-up and its face: a text's pieces are measured
  // one after another in one font.
  bool fLastFound = false;
  WCHAR awcLastFace[LF_FACESIZE] = {};
  LONG lLastWeight = 0;
  BYTE bLastItalic = 0;
  LoadedFace* pLastFace = nullptr;

  // The last extent measured: a line is measured to see that it fits, then
  // again as it is drawn.
  const LoadedFace* pExtentFace = nullptr;
  double dExtentScale = 0;
  std::u16string strExtentText;
  SIZE sizeExtent{};

  // The last metrics answered: every line a driver prints asks for them,
  // as it is drawn and as its glyphs are checked.
  const LoadedFace* pMetricsFace = nullptr;
  LOGFONTW lfMetrics{};
  TEXTMETRICW tmMetrics{};

  LoadedFace* Find(const LOGFONTW& krlf) {
    if (fLastFound && krlf.lfWeight == lLastWeight && krlf.lfItalic == bLastItalic &&
        std::memcmp(krlf.lfFaceName, awcLastFace, sizeof awcLastFace) == 0)
      return pLastFace;
    LoadedFace* pFace = FindMatch(krlf);
    fLastFound = library != nullptr;
    std::memcpy(awcLastFace, krlf.lfFaceName, sizeof awcLastFace);
    lLastWeight = krlf.lfWeight;
    bLastItalic = krlf.lfItalic;
    pLastFace = pFace;
    return pFace;
  }

  LoadedFace* FindMatch(const LOGFONTW& krlf) {
    if (!Initialise()) return nullptr;
    const std::string sFace = SubstituteFaceName(FaceNameUtf8(krlf));
    const int iWeight = krlf.lfWeight <= 0 ? FW_NORMAL : krlf.lfWeight > 1000 ? 1000 : static_cast<int>(krlf.lfWeight);
    const bool fItalic = krlf.lfItalic != 0;
    const auto key = std::make_tuple(sFace, iWeight, fItalic);
    auto it = mapMatches.find(key);
    if (it != mapMatches.end()) return it->second;
    GdiFontMatchMemo::Answer answer;
    LoadedFace* pFace = fMemoHolds && memo.Find(key, answer) ? Open(answer.strFile, answer.iIndex) : nullptr;
    if (pFace == nullptr) pFace = MatchThroughFontconfig(key);
    mapMatches.emplace(key, pFace);
    return pFace;
  }

  LoadedFace* MatchThroughFontconfig(const std::tuple<std::string, int, bool>& krKey) {
    if (!InitialiseFontconfig()) return nullptr;
    const auto& [krsFace, iWeight, fItalic] = krKey;
    LoadedFace* pFace = nullptr;
    FcPattern* pPattern = FcPatternCreate();
    if (pPattern) {
      if (!krsFace.empty()) FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(krsFace.c_str()));
      FcPatternAddInteger(pPattern, FC_WEIGHT, FcWeightFromOpenType(iWeight));
      FcPatternAddInteger(pPattern, FC_SLANT, fItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
      FcPatternAddBool(pPattern, FC_SCALABLE, FcTrue);
      FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
      FcDefaultSubstitute(pPattern);
      FcResult result = FcResultNoMatch;
      FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &result);
      FcChar8* pszFile = nullptr;
      int iIndex = 0;
      if (pMatch && FcPatternGetString(pMatch, FC_FILE, 0, &pszFile) == FcResultMatch) {
        if (FcPatternGetInteger(pMatch, FC_INDEX, 0, &iIndex) != FcResultMatch) iIndex = 0;
        const std::string kstrFile(reinterpret_cast<const char*>(pszFile));
        pFace = Open(kstrFile, iIndex);
        if (pFace != nullptr && !strMemoFile.empty())
          fMemoHolds = memo.Keep(strMemoFile, vMemoTexts, ConfigPaths(), krKey, {kstrFile, iIndex});
      }
      if (pMatch) FcPatternDestroy(pMatch);
      FcPatternDestroy(pPattern);
    }
    return pFace;
  }
};

namespace {

// Font units to logical units for the font's height.
double Scale(const LoadedFace& krFace, LONG lHeight) {
  if (lHeight == 0) lHeight = 16;
  const double dEm = lHeight < 0 ? -static_cast<double>(lHeight)
                                 : lHeight * krFace.dUnitsPerEm / (krFace.dAscent + krFace.dDescent);
  return dEm / krFace.dUnitsPerEm;
}

LONG Round(double d) { return static_cast<LONG>(std::lround(d)); }

}  // namespace

GdiFontFaces& GdiFontFaces::Get() {
  static GdiFontFaces* s_pFaces = new GdiFontFaces();  // outlives every static that may still measure
  return *s_pFaces;
}

GdiFontFaces::GdiFontFaces() : m_pImpl(std::make_unique<Impl>()) {}
GdiFontFaces::~GdiFontFaces() = default;

void GdiFontFaces::StartAhead() {
  static std::once_flag s_once;
  std::call_once(s_once, [this] {
    static std::thread s_setUp;
    // Registered before the thread starts: the exit joins it before the
    // handlers registered earlier (the faces' users) run.
    std::atexit([] {
      if (s_setUp.joinable()) s_setUp.join();
    });
    s_setUp = std::thread([this] {
      std::lock_guard<std::mutex> lock(m_pImpl->mutex);
      // fontconfig only when the kept matches do not hold.
      if (m_pImpl->Initialise() && !m_pImpl->fMemoHolds) m_pImpl->InitialiseFontconfig();
    });
  });
}

bool GdiFontFaces::GetMetrics(const LOGFONTW& krlf, TEXTMETRICW& rtm) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  const LoadedFace* pFace = m_pImpl->Find(krlf);
  if (!pFace) return false;
  if (pFace == m_pImpl->pMetricsFace && std::memcmp(&krlf, &m_pImpl->lfMetrics, sizeof krlf) == 0) {
    rtm = m_pImpl->tmMetrics;
    return true;
  }
  const double dScale = Scale(*pFace, krlf.lfHeight);
  rtm = TEXTMETRICW{};
  rtm.tmAscent = Round(pFace->dAscent * dScale);
  rtm.tmDescent = Round(pFace->dDescent * dScale);
  rtm.tmHeight = rtm.tmAscent + rtm.tmDescent;
  const LONG lEm = Round(pFace->dUnitsPerEm * dScale);
  rtm.tmInternalLeading = rtm.tmHeight > lEm ? rtm.tmHeight - lEm : 0;
  rtm.tmExternalLeading = Round(pFace->dLineGap * dScale);
  rtm.tmAveCharWidth = Round(pFace->dAveWidth * dScale);
  rtm.tmMaxCharWidth = Round(pFace->face->max_advance_width * dScale);
  rtm.tmWeight = krlf.lfWeight <= 0 ? FW_NORMAL : krlf.lfWeight;
  rtm.tmDigitizedAspectX = 96;
  rtm.tmDigitizedAspectY = 96;
  rtm.tmFirstChar = 0x20;
  rtm.tmLastChar = 0xFFFC;
  rtm.tmDefaultChar = 0x1F;
  rtm.tmBreakChar = 0x20;
  rtm.tmItalic = krlf.lfItalic;
  rtm.tmUnderlined = krlf.lfUnderline;
  rtm.tmStruckOut = krlf.lfStrikeOut;
  rtm.tmPitchAndFamily = 0x06;  // variable pitch, TrueType
  rtm.tmCharSet = krlf.lfCharSet;
  m_pImpl->pMetricsFace = pFace;
  m_pImpl->lfMetrics = krlf;
  m_pImpl->tmMetrics = rtm;
  return true;
}

bool GdiFontFaces::GetExtent(const LOGFONTW& krlf, const WCHAR* pszText, int cch, SIZE& rsize) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  LoadedFace* pFace = m_pImpl->Find(krlf);
  if (!pFace) return false;
  const double dScale = Scale(*pFace, krlf.lfHeight);
  const size_t kcchText = cch > 0 ? static_cast<size_t>(cch) : 0;
  if (pFace == m_pImpl->pExtentFace && dScale == m_pImpl->dExtentScale && kcchText == m_pImpl->strExtentText.size() &&
      (kcchText == 0 || std::memcmp(pszText, m_pImpl->strExtentText.data(), kcchText * sizeof(WCHAR)) == 0)) {
    rsize = m_pImpl->sizeExtent;
    return true;
  }
  if (dScale != pFace->dRoundedScale) {
    pFace->dRoundedScale = dScale;
    pFace->alRounded.fill(LoadedFace::kNotRounded);
  }
  LONG lWidth = 0;
  for (int i = 0; i < cch; ++i) {
    char32_t c = pszText[i];
    if (c < 128) {
      LONG& rlRounded = pFace->alRounded[c];
      if (rlRounded == LoadedFace::kNotRounded) {
        FT_Fixed advance = 0;
        rlRounded = pFace->Advance(c, advance) ? Round(advance * dScale) : 0;
      }
      lWidth += rlRounded;
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < cch && pszText[i + 1] >= 0xDC00 && pszText[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (pszText[i + 1] - 0xDC00);
      ++i;
    }
    FT_Fixed advance = 0;
    if (pFace->Advance(c, advance)) lWidth += Round(advance * dScale);
  }
  rsize.cx = lWidth;
  rsize.cy = Round(pFace->dAscent * dScale) + Round(pFace->dDescent * dScale);
  m_pImpl->pExtentFace = pFace;
  m_pImpl->dExtentScale = dScale;
  if (kcchText == 0) m_pImpl->strExtentText.clear();
  else m_pImpl->strExtentText.assign(pszText, kcchText);
  m_pImpl->sizeExtent = rsize;
  return true;
}

std::u16string GdiFontFaces::GetFamily(const LOGFONTW& krlf) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  const LoadedFace* pFace = m_pImpl->Find(krlf);
  return pFace ? pFace->family : std::u16string();
}

namespace {

// FreeType's outline walk, collecting points in font units (y up).
struct OutlineWalk {
  std::vector<GdiFontFaces::OutlinePoint>* pvPoints;
  double dOriginX;  // font units
  double dScale;
  FT_Vector last{0, 0};
  bool fOpen = false;

  void Add(const FT_Vector& krv, BYTE byType) {
    pvPoints->push_back({dOriginX + krv.x * dScale, -krv.y * dScale, byType});
  }
  void Close() {
    if (fOpen && !pvPoints->empty()) pvPoints->back().type |= 0x01;  // PT_CLOSEFIGURE
    fOpen = false;
  }
};

int WalkMove(const FT_Vector* pTo, void* pUser) {
  OutlineWalk& rWalk = *static_cast<OutlineWalk*>(pUser);
  rWalk.Close();
  rWalk.Add(*pTo, 0x06);  // PT_MOVETO
  rWalk.last = *pTo;
  rWalk.fOpen = true;
  return 0;
}

int WalkLine(const FT_Vector* pTo, void* pUser) {
  OutlineWalk& rWalk = *static_cast<OutlineWalk*>(pUser);
  rWalk.Add(*pTo, 0x02);  // PT_LINETO
  rWalk.last = *pTo;
  return 0;
}

int WalkCubic(const FT_Vector* pC1, const FT_Vector* pC2, const FT_Vector* pTo, void* pUser) {
  OutlineWalk& rWalk = *static_cast<OutlineWalk*>(pUser);
  rWalk.Add(*pC1, 0x04);  // PT_BEZIERTO
  rWalk.Add(*pC2, 0x04);
  rWalk.Add(*pTo, 0x04);
  rWalk.last = *pTo;
  return 0;
}

int WalkConic(const FT_Vector* pControl, const FT_Vector* pTo, void* pUser) {
  OutlineWalk& rWalk = *static_cast<OutlineWalk*>(pUser);
  // The cubic of the same curve: controls two thirds of the way to the quadratic's.
  const FT_Vector kFrom = rWalk.last;
  FT_Vector c1{kFrom.x + 2 * (pControl->x - kFrom.x) / 3, kFrom.y + 2 * (pControl->y - kFrom.y) / 3};
  FT_Vector c2{pTo->x + 2 * (pControl->x - pTo->x) / 3, pTo->y + 2 * (pControl->y - pTo->y) / 3};
  return WalkCubic(&c1, &c2, pTo, pUser);
}

char32_t NextCodePoint(const WCHAR* pszText, int cch, int& ri) {
  char32_t c = pszText[ri];
  if (c >= 0xD800 && c <= 0xDBFF && ri + 1 < cch && pszText[ri + 1] >= 0xDC00 && pszText[ri + 1] <= 0xDFFF) {
    c = 0x10000 + ((c - 0xD800) << 10) + (pszText[ri + 1] - 0xDC00);
    ++ri;
  }
  return c;
}

}  // namespace

bool GdiFontFaces::GetOutline(const LOGFONTW& krlf, const WCHAR* pszText, int cch, std::vector<OutlinePoint>& rvPoints,
                              double& rdAdvance) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  const LoadedFace* pFace = m_pImpl->Find(krlf);
  if (!pFace) return false;
  const double dScale = Scale(*pFace, krlf.lfHeight);
  FT_Outline_Funcs funcs{};
  funcs.move_to = WalkMove;
  funcs.line_to = WalkLine;
  funcs.conic_to = WalkConic;
  funcs.cubic_to = WalkCubic;
  LONG lPen = 0;
  for (int i = 0; i < cch; ++i) {
    const char32_t c = NextCodePoint(pszText, cch, i);
    const FT_UInt uGlyph = FT_Get_Char_Index(pFace->face, c);
    if (FT_Load_Glyph(pFace->face, uGlyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
    const FT_GlyphSlot pSlot = pFace->face->glyph;
    if (pSlot->format == FT_GLYPH_FORMAT_OUTLINE && pSlot->outline.n_points > 0) {
      OutlineWalk walk{&rvPoints, static_cast<double>(lPen), dScale};
      FT_Outline_Decompose(&pSlot->outline, &funcs, &walk);
      walk.Close();
    }
    lPen += Round(pSlot->advance.x * dScale);
  }
  rdAdvance = lPen;
  return true;
}

bool GdiFontFaces::GetGlyphPixels(const LOGFONTW& krlf, const WCHAR* pszText, int cch,
                                  std::vector<GlyphPixels>& rvGlyphs, double& rdAdvance) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  const LoadedFace* pFace = m_pImpl->Find(krlf);
  if (!pFace) return false;
  const double dScale = Scale(*pFace, krlf.lfHeight);
  // The em in 26.6 pixels at 72 dots an inch: one point a pixel.
  const FT_F26Dot6 kEm = static_cast<FT_F26Dot6>(std::lround(dScale * pFace->dUnitsPerEm * 64));
  if (kEm <= 0 || FT_Set_Char_Size(pFace->face, 0, kEm, 72, 72) != 0) return false;
  LONG lPen = 0;
  for (int i = 0; i < cch; ++i) {
    const char32_t c = NextCodePoint(pszText, cch, i);
    const FT_UInt uGlyph = FT_Get_Char_Index(pFace->face, c);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(pFace->face, uGlyph, FT_LOAD_NO_SCALE, &advance) != 0) continue;
    // A control character keeps its advance and shows nothing, as screens show it.
    if (c >= 0x20 && FT_Load_Glyph(pFace->face, uGlyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) == 0) {
      const FT_GlyphSlot pSlot = pFace->face->glyph;
      const FT_Bitmap& krBitmap = pSlot->bitmap;
      if (krBitmap.pixel_mode == FT_PIXEL_MODE_MONO && krBitmap.width > 0 && krBitmap.rows > 0) {
        GlyphPixels o{static_cast<int>(lPen) + pSlot->bitmap_left, -pSlot->bitmap_top, static_cast<int>(krBitmap.width),
                      static_cast<int>(krBitmap.rows), {}};
        o.vInk.resize(static_cast<size_t>(o.cx) * static_cast<size_t>(o.cy));
        for (int y = 0; y < o.cy; ++y) {
          const unsigned char* pRow = krBitmap.buffer + static_cast<ptrdiff_t>(y) * krBitmap.pitch;
          for (int x = 0; x < o.cx; ++x)
            o.vInk[static_cast<size_t>(y) * static_cast<size_t>(o.cx) + static_cast<size_t>(x)] =
                (pRow[x >> 3] & (0x80 >> (x & 7))) != 0 ? 1 : 0;
        }
        rvGlyphs.push_back(std::move(o));
      }
    }
    lPen += Round(advance * dScale);
  }
  rdAdvance = lPen;
  return true;
}

bool GdiFontFaces::GetGlyphIndices(const LOGFONTW& krlf, const WCHAR* pszText, int cch, WORD* pwIndices,
                                   bool fMarkMissing) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  const LoadedFace* pFace = m_pImpl->Find(krlf);
  if (!pFace) return false;
  for (int i = 0; i < cch; ++i) {
    const FT_UInt uGlyph = FT_Get_Char_Index(pFace->face, pszText[i]);
    pwIndices[i] = uGlyph == 0 && fMarkMissing ? 0xFFFF : static_cast<WORD>(uGlyph);
  }
  return true;
}

bool GdiFontFaces::GetGlyphAbc(const LOGFONTW& krlf, UINT uGlyph, int& riA, UINT& ruB, int& riC) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  const LoadedFace* pFace = m_pImpl->Find(krlf);
  if (!pFace || uGlyph >= static_cast<UINT>(pFace->face->num_glyphs)) return false;
  if (FT_Load_Glyph(pFace->face, uGlyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
  const double dScale = Scale(*pFace, krlf.lfHeight);
  const FT_Glyph_Metrics& krm = pFace->face->glyph->metrics;
  const LONG lAdvance = Round(krm.horiAdvance * dScale);
  riA = Round(krm.horiBearingX * dScale);
  const LONG lB = Round(krm.width * dScale);
  ruB = static_cast<UINT>(lB);
  riC = lAdvance - riA - lB;
  return true;
}
