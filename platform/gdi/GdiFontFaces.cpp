#include "GdiFontFaces.h"

#include <fcntl.h>
#include <unistd.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string_view>
#include <filesystem>
#include <map>
#include <new>
#include <unordered_map>
#include <utility>
#include <mutex>
#include <thread>
#include <tuple>

#include "GdiFontMatchMemo.h"
#include "PlatformRoomToSpare.h"
#include "PlatformRoot.h"

namespace {

// FreeType's answer, memory that ran short thrown: a glyph it had no memory
// for is not a glyph the font lacks.
FT_Error MemoryChecked(FT_Error error) {
  if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
  return error;
}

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
    const bool kfOk = MemoryChecked(FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &rAdvance)) == 0;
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

// The font folders of the packages the set-up installs (scripts/setup-deps.sh):
// every process of a root draws with these, whatever else the machine holds.
constexpr const char* kapszSetUpFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu",       // fonts-dejavu-core, fonts-dejavu-extra
    "/usr/share/fonts/truetype/liberation2",  // fonts-liberation2
    "/usr/share/fonts/opentype/urw-base35",   // fonts-urw-base35
    "/usr/share/fonts/type1/urw-base35"};

// The faces do not follow the process's locale: the matches are the root's,
// for every account.
constexpr const char kszMatchLanguage[] = "en";

// Whether two family names are one, as fontconfig compares them: blanks and
// case aside.
bool SameFamily(const char* psz, const std::string& krs) {
  const auto kFolded = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  size_t i = 0;
  for (;; ++psz, ++i) {
    while (*psz == ' ') ++psz;
    while (i < krs.size() && krs[i] == ' ') ++i;
    if (*psz == 0 || i == krs.size()) return *psz == 0 && i == krs.size();
    if (kFolded(*psz) != kFolded(krs[i])) return false;
  }
}

// The face of a family no font holds: the dialogs'.
constexpr const char kszFallbackFamily[] = "DejaVu Sans";

using HeldConfig = std::unique_ptr<FcConfig, void (*)(FcConfig*)>;

// Whether a file begins as a font file does: TrueType, OpenType, a
// collection of either, WOFF, Type 1 (as text or in segments). Read without
// a library: FreeType short of memory calls a font a file of no format.
bool BeginsAsFont(const std::string& krstrFile) {
  unsigned char ab[16] = {};
  const int kfd = open(krstrFile.c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t kcb = kfd >= 0 ? read(kfd, ab, sizeof ab) : -1;
  if (kfd >= 0) close(kfd);
  if (kcb < 4) return false;
  const std::string_view ksv(reinterpret_cast<const char*>(ab), static_cast<size_t>(kcb));
  for (const std::string_view ksvMagic : {std::string_view("\0\1\0\0", 4), std::string_view("OTTO"), std::string_view("true"),
                                          std::string_view("typ1"), std::string_view("ttcf"), std::string_view("wOFF"),
                                          std::string_view("wOF2"), std::string_view("%!PS-AdobeFont"),
                                          std::string_view("%!FontType1"), std::string_view("\x80\x01", 2)})
    if (ksv.substr(0, ksvMagic.size()) == ksvMagic) return true;
  return false;
}

// A configuration of the fonts of a folder (and of those below it), file by
// file: no cache is read or written, and fontconfig says nothing. None when
// the folder holds no font. fontconfig answers a font it had no memory for
// as a file that is no font: a font file of the set-up it did not take is
// memory that ran short (false); one of the root's folder, which may be
// damaged, makes the fonts doubtful (rfDoubtful).
bool ReadFontFolder(const std::string& krstrFolder, bool fRoots, HeldConfig& rpConfig,
                    std::vector<std::string>& rvFolders, bool& rfDoubtful) {
  std::vector<std::string> vFiles;
  std::error_code ec;
  rvFolders.push_back(krstrFolder);
  if (fRoots) {
    for (std::filesystem::recursive_directory_iterator it(krstrFolder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_directory(ec)) rvFolders.push_back(it->path().string());
      else if (it->is_regular_file(ec)) vFiles.push_back(it->path().string());
    }
  } else {
    for (std::filesystem::directory_iterator it(krstrFolder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) vFiles.push_back(it->path().string());
  }
  std::sort(vFiles.begin(), vFiles.end());
  for (const std::string& krstrFile : vFiles) {
    if (rpConfig == nullptr) {
      rpConfig.reset(FcConfigCreate());
      if (rpConfig == nullptr) return false;
      FcConfigSetSysRoot(rpConfig.get(), nullptr);  // FONTCONFIG_SYSROOT is the process's, not the root's
      FcConfigSetRescanInterval(rpConfig.get(), 0);   // never a configuration read anew
    }
    if (FcConfigAppFontAddFile(rpConfig.get(), reinterpret_cast<const FcChar8*>(krstrFile.c_str())) ||
        !BeginsAsFont(krstrFile))
      continue;
    if (!fRoots) return false;
    rfDoubtful = true;
  }
  return true;
}

FcFontSet* FontsOf(FcConfig* pConfig) {
  FcFontSet* pSet = pConfig != nullptr ? FcConfigGetFonts(pConfig, FcSetApplication) : nullptr;
  return pSet != nullptr && pSet->nfont > 0 ? pSet : nullptr;
}

}  // namespace

struct GdiFontFaces::Impl {
  std::mutex mutex;
  FT_Library library = nullptr;
  bool fInitialised = false;
  // fontconfig of the root's own configuration, once started: the set-up's
  // fonts, and those of the root's font folder apart (null when it has
  // none). fNoFonts once it found none to start with; a start that ran out
  // of memory is tried again at the next match.
  bool fStarted = false;
  FcConfig* pConfig = nullptr;
  FcConfig* pRootConfig = nullptr;
  bool fNoFonts = false;
  bool fEnded = false;
  bool fKeepMatches = false;
  std::string strRootFonts;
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
        const std::string kstrRoot = plat::PlatformRoot::Get();
        strRootFonts = kstrRoot.empty() ? std::string() : kstrRoot + "/fonts";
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

  // What the matches depend on besides the folders' state: fontconfig's
  // version and the configuration given it, which is the root's alone.
  std::vector<std::string> MemoTexts() const {
    std::vector<std::string> v{"fontconfig " + std::to_string(FcGetVersion()), "language " + std::string(kszMatchLanguage)};
    for (const char* pszFolder : kapszSetUpFontFolders) v.push_back(std::string("fonts ") + pszFolder);
    v.push_back("root fonts " + strRootFonts);
    return v;
  }

  // Starts fontconfig on the root's configuration; false when it cannot
  // (rfOutOfMemory: because memory ran short). Never the system's or a
  // user's configuration, and no cache: a process short of memory writes
  // none that the next ones would read fewer fonts from.
  bool InitialiseFontconfig(bool& rfOutOfMemory) {
    rfOutOfMemory = false;
    if (fStarted) return true;
    if (fNoFonts || fEnded || !Initialise()) return false;
    try {
      rfOutOfMemory = !StartFontconfig();
    } catch (const std::bad_alloc&) {
      rfOutOfMemory = true;
    }
    if (rfOutOfMemory) return false;
    fNoFonts = !fStarted;
    if (fNoFonts) return false;
    static std::once_flag s_once;
    // fontconfig's state lives until the process ends; give it back then.
    std::call_once(s_once, [] {
      std::atexit([] {
        Impl& r = *GdiFontFaces::Get().m_pImpl;
        std::lock_guard<std::mutex> lock(r.mutex);
        r.fEnded = true;
        r.fStarted = false;
        for (FcConfig** pp : {&r.pConfig, &r.pRootConfig}) {
          if (*pp != nullptr) FcConfigDestroy(*pp);
          *pp = nullptr;
        }
        FcFini();
      });
    });
    return true;
  }

  // False when memory ran short; fStarted when fonts were found.
  bool StartFontconfig() {
    plat::RequireRoomToSpare();
    HeldConfig pSetUp(nullptr, FcConfigDestroy), pRoot(nullptr, FcConfigDestroy);
    std::vector<std::string> vFolders;
    bool fDoubtful = false;
    for (const char* pszFolder : kapszSetUpFontFolders)
      if (!ReadFontFolder(pszFolder, false, pSetUp, vFolders, fDoubtful)) return false;
    if (!strRootFonts.empty() && !ReadFontFolder(strRootFonts, true, pRoot, vFolders, fDoubtful)) return false;
    if (FontsOf(pRoot.get()) == nullptr) pRoot.reset();
    if (FontsOf(pSetUp.get()) == nullptr && pRoot == nullptr) return true;
    // What a stray call of the process for the current configuration finds.
    if (pSetUp != nullptr && !FcConfigSetCurrent(pSetUp.get())) return false;
    // Matches made among doubtful fonts are this process's alone: the next
    // one reads the fonts again.
    fKeepMatches = !fDoubtful;
    vConfigPaths = std::move(vFolders);
    pConfig = pSetUp.release();
    pRootConfig = pRoot.release();
    fStarted = true;
    return true;
  }

  LoadedFace* Open(const std::string& krsFile, int iIndex) {
    const std::pair<std::string, int> kKey{krsFile, iIndex};
    const auto kIt = mapFiles.find(kKey);
    if (kIt != mapFiles.end()) return kIt->second->face ? kIt->second.get() : nullptr;
    auto pLoaded = std::make_unique<LoadedFace>();
    FT_Face face = nullptr;
    // A file fontconfig took, or the memo's (its state as when it was kept),
    // that FreeType cannot open now: FreeType short of memory calls a font a
    // file of no format.
    if (FT_New_Face(library, krsFile.c_str(), iIndex, &face) != 0) throw std::bad_alloc();
    if (face->units_per_EM == 0) {
      FT_Done_Face(face);
      mapFiles.emplace(kKey, std::move(pLoaded));
      return nullptr;
    }
    auto& rp = mapFiles.emplace(kKey, std::move(pLoaded)).first->second;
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
      // No Windows metrics: the typographic cell, or else the glyphs' box,
      // or else the em above the baseline. A cell of no height (or upside
      // down) scaled a cell height without bound.
      const auto kfnCell = [&](double dAscent, double dDescent) {
        rp->dAscent = std::max(dAscent, 0.0);
        rp->dDescent = std::max(dDescent, 0.0);
        return rp->dAscent + rp->dDescent > 0;
      };
      if (!kfnCell(face->ascender, -face->descender) && !kfnCell(face->bbox.yMax, -face->bbox.yMin)) {
        rp->dAscent = face->units_per_EM;
        rp->dDescent = 0;
      }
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

  // The measuring calls, the mutex held.
  bool Metrics(const LOGFONTW& krlf, TEXTMETRICW& rtm);
  bool Extent(const LOGFONTW& krlf, const WCHAR* pszText, int cch, SIZE& rsize);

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

  // The face of a font: the set-up's fonts first; the root's font folder
  // adds the faces of families the set-up lacks and replaces none of its
  // own. A family neither holds draws with DejaVu Sans, as the dialogs do.
  // Memory that runs short throws.
  LoadedFace* MatchThroughFontconfig(const std::tuple<std::string, int, bool>& krKey) {
    bool fOutOfMemory = false;
    if (!InitialiseFontconfig(fOutOfMemory)) {
      if (fOutOfMemory) throw std::bad_alloc();
      return nullptr;
    }
    plat::RequireRoomToSpare();
    const std::string& krsFace = std::get<0>(krKey);
    const int iWeight = std::get<1>(krKey);
    const bool fItalic = std::get<2>(krKey);
    const std::unique_ptr<FcPattern, void (*)(FcPattern*)> kpPattern(FcPatternCreate(), FcPatternDestroy);
    FcPattern* const kp = kpPattern.get();
    FcConfig* const kpFirst = pConfig != nullptr ? pConfig : pRootConfig;
    FcValue fallback{};
    fallback.type = FcTypeString;
    fallback.u.s = reinterpret_cast<const FcChar8*>(kszFallbackFamily);
    if (kp == nullptr ||
        (!krsFace.empty() && !FcPatternAddString(kp, FC_FAMILY, reinterpret_cast<const FcChar8*>(krsFace.c_str()))) ||
        !FcPatternAddWeak(kp, FC_FAMILY, fallback, FcTrue) ||
        !FcPatternAddInteger(kp, FC_WEIGHT, FcWeightFromOpenType(iWeight)) ||
        !FcPatternAddInteger(kp, FC_SLANT, fItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) ||
        !FcPatternAddBool(kp, FC_SCALABLE, FcTrue) ||
        !FcPatternAddString(kp, FC_LANG, reinterpret_cast<const FcChar8*>(kszMatchLanguage)) ||
        !FcConfigSubstitute(kpFirst, kp, FcMatchPattern))
      throw std::bad_alloc();
    FcDefaultSubstitute(kp);
    using Match = std::unique_ptr<FcPattern, void (*)(FcPattern*)>;
    const auto kMatchIn = [&](FcConfig* pIn) {
      FcFontSet* pSet = FontsOf(pIn);
      if (pSet == nullptr) return Match(nullptr, FcPatternDestroy);
      FcResult result = FcResultNoMatch;
      Match pMatch(FcFontSetMatch(pIn, &pSet, 1, kp, &result), FcPatternDestroy);
      // The set holds fonts: no match is memory that ran short, and so is a
      // face of another family than the one asked for, or else the
      // fallback, while the set holds one (fontconfig finds a family in a
      // table it makes for the match).
      if (pMatch == nullptr) throw std::bad_alloc();
      for (const std::string& krsFamily : {krsFace, std::string(kszFallbackFamily)}) {
        if (FamilyIs(pMatch.get(), krsFamily)) break;
        if (HoldsFamily(pSet, krsFamily)) throw std::bad_alloc();
      }
      return pMatch;
    };
    Match pMatch = kMatchIn(pConfig);
    if (!krsFace.empty() && (pMatch == nullptr || !FamilyIs(pMatch.get(), krsFace))) {
      Match pRoots = kMatchIn(pRootConfig);
      if (pRoots != nullptr && (pMatch == nullptr || FamilyIs(pRoots.get(), krsFace))) pMatch = std::move(pRoots);
    }
    FcChar8* pszFile = nullptr;
    int iIndex = 0;
    if (pMatch == nullptr || FcPatternGetString(pMatch.get(), FC_FILE, 0, &pszFile) != FcResultMatch) return nullptr;
    if (FcPatternGetInteger(pMatch.get(), FC_INDEX, 0, &iIndex) != FcResultMatch) iIndex = 0;
    const std::string kstrFile(reinterpret_cast<const char*>(pszFile));
    LoadedFace* pFace = Open(kstrFile, iIndex);
    if (pFace != nullptr && fKeepMatches && !strMemoFile.empty())
      fMemoHolds = memo.Keep(strMemoFile, vMemoTexts, vConfigPaths, krKey, {kstrFile, iIndex});
    return pFace;
  }

  // Families compare as fontconfig compares them, blanks and case aside.
  static bool FamilyIs(const FcPattern* kpFont, const std::string& krsFamily) {
    FcChar8* psz = nullptr;
    for (int i = 0; !krsFamily.empty() && FcPatternGetString(kpFont, FC_FAMILY, i, &psz) == FcResultMatch; ++i)
      if (SameFamily(reinterpret_cast<const char*>(psz), krsFamily)) return true;
    return false;
  }
  static bool HoldsFamily(const FcFontSet* kpSet, const std::string& krsFamily) {
    for (int i = 0; i < kpSet->nfont; ++i)
      if (FamilyIs(kpSet->fonts[i], krsFamily)) return true;
    return false;
  }

  std::vector<std::string> ReadRootFontsAnew() {
    bool fOutOfMemory = false;
    if (fStarted && !strRootFonts.empty()) {
      HeldConfig pRoot(nullptr, FcConfigDestroy);
      std::vector<std::string> vFolders;
      bool fDoubtful = false;
      plat::RequireRoomToSpare();
      if (!ReadFontFolder(strRootFonts, true, pRoot, vFolders, fDoubtful)) throw std::bad_alloc();
      if (FontsOf(pRoot.get()) == nullptr) pRoot.reset();
      if (pRootConfig != nullptr) FcConfigDestroy(pRootConfig);
      pRootConfig = pRoot.release();
    } else if (!fStarted) {
      fNoFonts = false;
      if (!InitialiseFontconfig(fOutOfMemory) && fOutOfMemory) throw std::bad_alloc();
    }
    fMemoHolds = false;
    fKeepMatches = false;
    mapMatches.clear();
    fLastFound = false;
    pLastFace = nullptr;
    pExtentFace = nullptr;
    pMetricsFace = nullptr;
    const std::string kstrBelow = strRootFonts + "/";
    for (auto it = mapFiles.begin(); it != mapFiles.end();) {
      if (strRootFonts.empty() || it->first.first.compare(0, kstrBelow.size(), kstrBelow) != 0) {
        ++it;
        continue;
      }
      if (it->second->face != nullptr) FT_Done_Face(it->second->face);
      it = mapFiles.erase(it);
    }
    std::vector<std::string> vFamilies;
    if (FcFontSet* pSet = FontsOf(pRootConfig)) {
      for (int i = 0; i < pSet->nfont; ++i) {
        FcChar8* psz = nullptr;
        for (int k = 0; FcPatternGetString(pSet->fonts[i], FC_FAMILY, k, &psz) == FcResultMatch; ++k)
          vFamilies.emplace_back(reinterpret_cast<const char*>(psz));
      }
    }
    return vFamilies;
  }

  // The file of the font of a PostScript name, a Type 1 file first.
  std::string PostScriptFontFile(const char* pszName) {
    bool fOutOfMemory = false;
    if (!InitialiseFontconfig(fOutOfMemory)) {
      if (fOutOfMemory) throw std::bad_alloc();
      return std::string();
    }
    plat::RequireRoomToSpare();
    const std::unique_ptr<FcPattern, void (*)(FcPattern*)> kpPattern(FcPatternCreate(), FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> kpObjects(
        FcObjectSetBuild(FC_FILE, FC_FONTFORMAT, nullptr), FcObjectSetDestroy);
    if (kpPattern == nullptr || kpObjects == nullptr ||
        !FcPatternAddString(kpPattern.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(pszName)))
      throw std::bad_alloc();
    // The set-up's font of the name first.
    for (FcConfig* pIn : {pConfig, pRootConfig}) {
      FcFontSet* pFonts = FontsOf(pIn);
      if (pFonts == nullptr) continue;
      const std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> kpSet(
          FcFontSetList(pIn, &pFonts, 1, kpPattern.get(), kpObjects.get()), FcFontSetDestroy);
      if (kpSet == nullptr) throw std::bad_alloc();
      std::string strFile, strAny;
      for (int i = 0; i < kpSet->nfont && strFile.empty(); ++i) {
        FcChar8* pchFile = nullptr;
        FcChar8* pchFormat = nullptr;
        if (FcPatternGetString(kpSet->fonts[i], FC_FILE, 0, &pchFile) != FcResultMatch) continue;
        if (FcPatternGetString(kpSet->fonts[i], FC_FONTFORMAT, 0, &pchFormat) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(pchFormat), "Type 1") == 0)
          strFile = reinterpret_cast<const char*>(pchFile);
        else if (strAny.empty())
          strAny = reinterpret_cast<const char*>(pchFile);
      }
      if (!strFile.empty() || !strAny.empty()) return strFile.empty() ? strAny : strFile;
    }
    return std::string();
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
      // fontconfig only when the kept matches do not hold; what runs short
      // of memory here is tried again, and said, by the first match that
      // needs it.
      try {
        bool fOutOfMemory = false;
        if (m_pImpl->Initialise() && !m_pImpl->fMemoHolds) m_pImpl->InitialiseFontconfig(fOutOfMemory);
      } catch (const std::bad_alloc&) {
      }
    });
  });
}

std::string GdiFontFaces::GetPostScriptFontFile(const char* pszName) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  return m_pImpl->PostScriptFontFile(pszName);
}

std::vector<std::string> GdiFontFaces::ReadRootFontsAnew() {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  return m_pImpl->ReadRootFontsAnew();
}

bool GdiFontFaces::GetMetrics(const LOGFONTW& krlf, TEXTMETRICW& rtm) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  return m_pImpl->Metrics(krlf, rtm);
}

bool GdiFontFaces::GetExtent(const LOGFONTW& krlf, const WCHAR* pszText, int cch, SIZE& rsize) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  return m_pImpl->Extent(krlf, pszText, cch, rsize);
}

bool GdiFontFaces::GetExtentAndMetrics(const LOGFONTW& krlf, const WCHAR* pszText, int cch, SIZE& rsize,
                                       TEXTMETRICW& rtm) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  return m_pImpl->Extent(krlf, pszText, cch, rsize) && m_pImpl->Metrics(krlf, rtm);
}

bool GdiFontFaces::Impl::Metrics(const LOGFONTW& krlf, TEXTMETRICW& rtm) {
  const LoadedFace* pFace = Find(krlf);
  if (!pFace) return false;
  if (pFace == pMetricsFace && std::memcmp(&krlf, &lfMetrics, sizeof krlf) == 0) {
    rtm = tmMetrics;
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
  pMetricsFace = pFace;
  lfMetrics = krlf;
  tmMetrics = rtm;
  return true;
}

bool GdiFontFaces::Impl::Extent(const LOGFONTW& krlf, const WCHAR* pszText, int cch, SIZE& rsize) {
  LoadedFace* pFace = Find(krlf);
  if (!pFace) return false;
  const double dScale = Scale(*pFace, krlf.lfHeight);
  const size_t kcchText = cch > 0 ? static_cast<size_t>(cch) : 0;
  if (pFace == pExtentFace && dScale == dExtentScale && kcchText == strExtentText.size() &&
      (kcchText == 0 || std::memcmp(pszText, strExtentText.data(), kcchText * sizeof(WCHAR)) == 0)) {
    rsize = sizeExtent;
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
  pExtentFace = pFace;
  dExtentScale = dScale;
  if (kcchText == 0) strExtentText.clear();
  else strExtentText.assign(pszText, kcchText);
  sizeExtent = rsize;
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
    if (MemoryChecked(FT_Load_Glyph(pFace->face, uGlyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) != 0)
      continue;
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
  if (kEm <= 0 || MemoryChecked(FT_Set_Char_Size(pFace->face, 0, kEm, 72, 72)) != 0) return false;
  LONG lPen = 0;
  for (int i = 0; i < cch; ++i) {
    const char32_t c = NextCodePoint(pszText, cch, i);
    const FT_UInt uGlyph = FT_Get_Char_Index(pFace->face, c);
    FT_Fixed advance = 0;
    if (MemoryChecked(FT_Get_Advance(pFace->face, uGlyph, FT_LOAD_NO_SCALE, &advance)) != 0) continue;
    // A control character keeps its advance and shows nothing, as screens show it.
    if (c >= 0x20 &&
        MemoryChecked(FT_Load_Glyph(pFace->face, uGlyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP)) == 0) {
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
  if (MemoryChecked(FT_Load_Glyph(pFace->face, uGlyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) != 0)
    return false;
  const double dScale = Scale(*pFace, krlf.lfHeight);
  const FT_Glyph_Metrics& krm = pFace->face->glyph->metrics;
  const LONG lAdvance = Round(krm.horiAdvance * dScale);
  riA = Round(krm.horiBearingX * dScale);
  const LONG lB = Round(krm.width * dScale);
  ruB = static_cast<UINT>(lB);
  riC = lAdvance - riA - lB;
  return true;
}
