#include "GdiFontFaces.h"

#include <dlfcn.h>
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
#include "NetLinks.h"
#include "PlatformRoomToSpare.h"
#include "PlatformRoot.h"

namespace {

// FreeType's answer, memory that ran short thrown: a glyph it had no memory
// for is not a glyph the font lacks.
FT_Error MemoryChecked(FT_Error error) {
  if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
  return error;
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

// A character's advance in font units as FreeType reads it; false when the
// glyph has none (the character adds nothing).
bool FaceAdvance(FT_Face face, char32_t c, FT_Fixed& rAdvance) {
  rAdvance = 0;
  return MemoryChecked(FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &rAdvance)) == 0;
}

// What measuring asks of a face, as FreeType reads it from the file.
GdiFontMatchMemo::Face MeasuresOf(FT_Face face) {
  GdiFontMatchMemo::Face m;
  m.dUnitsPerEm = face->units_per_EM;
  m.dMaxAdvance = face->max_advance_width;
  m.strFamily = face->family_name != nullptr ? face->family_name : "";
  const TT_OS2* pOs2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const TT_HoriHeader* pHhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (pOs2 && pOs2->version != 0xFFFF && pOs2->usWinAscent + pOs2->usWinDescent > 0) {
    m.dAscent = pOs2->usWinAscent;
    m.dDescent = pOs2->usWinDescent;
    m.dAveWidth = pOs2->xAvgCharWidth;
  } else {
    // No Windows metrics: the typographic cell, or else the glyphs' box,
    // or else the em above the baseline. A cell of no height (or upside
    // down) scaled a cell height without bound.
    const auto kfnCell = [&](double dAscent, double dDescent) {
      m.dAscent = std::max(dAscent, 0.0);
      m.dDescent = std::max(dDescent, 0.0);
      return m.dAscent + m.dDescent > 0;
    };
    if (!kfnCell(face->ascender, -face->descender) && !kfnCell(face->bbox.yMax, -face->bbox.yMin)) {
      m.dAscent = face->units_per_EM;
      m.dDescent = 0;
    }
    m.dAveWidth = face->max_advance_width / 2.0;
  }
  if (pHhea) {
    // The part of the typographic line gap that the Windows cell does not already hold.
    const double dExtra = pHhea->Line_Gap - ((m.dAscent + m.dDescent) - (pHhea->Ascender - pHhea->Descender));
    m.dLineGap = dExtra > 0 ? dExtra : 0;
  }
  return m;
}

// The advances of the memo's characters into rMeasures; false when one is
// not kept as it reads (memory ran short, a width below nothing).
bool KeptAdvancesOf(FT_Face face, GdiFontMatchMemo::Face& rMeasures) {
  for (size_t c = 0; c < rMeasures.alAdvances.size(); ++c) {
    FT_Fixed advance = 0;
    const FT_Error kError = FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &advance);
    if (kError == FT_Err_Out_Of_Memory || (kError == 0 && advance < 0)) return false;
    rMeasures.alAdvances[c] = kError == 0 ? static_cast<long>(advance) : GdiFontMatchMemo::kcNoAdvance;
  }
  return true;
}

// A matched face: its measures, and FreeType's face of its file once a call
// needs more than they hold (a face from the memo opens no file until then).
struct LoadedFace {
  std::string strFile;
  int iIndex = 0;
  FT_Face face = nullptr;
  // The measures as read (from the file, or as the memo kept them): the
  // Windows metrics in font units (no em: a face of no use), the family and,
  // while fKeptAdvances, the memo's advances of the first characters.
  GdiFontMatchMemo::Face measures;
  bool fKeptAdvances = false;
  // Advances in font units by character, as measured: a text's extent is
  // asked for again and again with the same characters. False: the glyph
  // has no advance (the character adds nothing). The first characters
  // measured are kept, a bounded number of them.
  static constexpr size_t kcKeptAdvances = 4096;
  std::unordered_map<char32_t, std::pair<bool, FT_Fixed>> mapAdvances;

  void Take(GdiFontMatchMemo::Face&& rMeasures, bool fAdvances) {
    measures = std::move(rMeasures);
    fKeptAdvances = fAdvances;
    mapAdvances.clear();
    dRoundedScale = 0;
    ++uTaken;
  }
  // Counts the measures taken: a measure that met new ones starts again.
  unsigned uTaken = 0;

  // The rounded widths of the ASCII characters at the last scale measured,
  // kNotRounded until asked for: a document's lines measure them again and
  // again at one height, a character at a time. A width kept is never below
  // zero: the only one that is, is kNotRounded.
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
  // FreeType, once a face must be read from its file; fInitialised once
  // the memo was read.
  FT_Library library = nullptr;
  bool fFreeTypeTried = false;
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
  std::vector<std::string> vLibraryPlaces;

  ~Impl() {
    for (auto& rEntry : mapFiles)
      if (rEntry.second->face) FT_Done_Face(rEntry.second->face);
    if (library) FT_Done_FreeType(library);
  }

  // Reads the memo, once; neither library is loaded for it.
  void Initialise() {
    if (fInitialised) return;
    fInitialised = true;
    const std::string kstrRoot = plat::PlatformRoot::Get();
    strRootFonts = kstrRoot.empty() ? std::string() : kstrRoot + "/fonts";
    // Every account's processes trust the memo: it is the root's own
    // state, which no file call reaches, not a file of its font folder.
    const std::string kstrFolder = plat::PlatformRoot::Folder("gdi");
    // A memo is kept only where the libraries' files can be told.
    if (!kstrFolder.empty() && MemoTexts(vMemoTexts, vLibraryPlaces)) strMemoFile = kstrFolder + "/font-matches";
    fMemoHolds = !strMemoFile.empty() && memo.Load(strMemoFile, vMemoTexts);
  }

  bool InitialiseFreeType() {
    if (!fFreeTypeTried) {
      fFreeTypeTried = true;
      if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    return library != nullptr;
  }

  // What the matches and the faces' measures depend on besides the folders'
  // state: the configuration given fontconfig, which is the root's alone,
  // and which files of fontconfig and FreeType a process would load, told
  // by the places the loader looks in (their state joins the paths, with the
  // files the process that matched loaded).
  bool MemoTexts(std::vector<std::string>& rvTexts, std::vector<std::string>& rvPlaces) const {
    rvTexts = {"language " + std::string(kszMatchLanguage)};
    for (const char* pszFolder : kapszSetUpFontFolders) rvTexts.push_back(std::string("fonts ") + pszFolder);
    rvTexts.push_back("root fonts " + strRootFonts);
    rvPlaces.clear();
    // The faces' measures are this module's reading of them: another build
    // of it may read them otherwise.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&MeasuresOf), &info) == 0 || info.dli_fname == nullptr ||
        info.dli_fname[0] != '/')
      return false;
    rvTexts.push_back(std::string("measured by ") + info.dli_fname);
    // A library preloaded stands in for the one the search finds.
    const char* const kpszPreload = std::getenv("LD_PRELOAD");
    rvTexts.push_back(std::string("preload ") + (kpszPreload != nullptr ? kpszPreload : ""));
    rvPlaces.emplace_back(info.dli_fname);
    for (const char* pszSoname : {PLATGDI_FONTCONFIG_SONAME, NETLINKS_FREETYPE_SONAME}) {
      std::vector<std::string> vPlaces;
      if (!netlinks::LibraryPlaces(pszSoname, vPlaces)) return false;
      rvTexts.push_back(std::string("library ") + pszSoname);
      for (std::string& rstr : vPlaces) {
        rvTexts.push_back("place " + rstr);
        rvPlaces.push_back(std::move(rstr));
      }
    }
    return true;
  }

  // Starts fontconfig on the root's configuration; false when it cannot
  // (rfOutOfMemory: because memory ran short). Never the system's or a
  // user's configuration, and no cache: a process short of memory writes
  // none that the next ones would read fewer fonts from.
  bool InitialiseFontconfig(bool& rfOutOfMemory) {
    rfOutOfMemory = false;
    if (fStarted) return true;
    // FreeType first: the faces are opened with the library this module
    // loads, which fontconfig then takes for its own.
    if (fNoFonts || fEnded) return false;
    Initialise();
    if (!InitialiseFreeType()) return false;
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
    // The libraries the matches came from, by their files' state.
    fKeepMatches = !fDoubtful;
    for (const char* pszSoname : {PLATGDI_FONTCONFIG_SONAME, NETLINKS_FREETYPE_SONAME}) {
      std::string strLoaded = netlinks::LoadedLibrary(pszSoname);
      if (strLoaded.empty()) fKeepMatches = false;
      else vFolders.push_back(std::move(strLoaded));
    }
    vFolders.insert(vFolders.end(), vLibraryPlaces.begin(), vLibraryPlaces.end());
    vConfigPaths = std::move(vFolders);
    pConfig = pSetUp.release();
    pRootConfig = pRoot.release();
    fStarted = true;
    return true;
  }

  // A face of a file, opened with FreeType; null when FreeType cannot be
  // set up or the face has no em.
  LoadedFace* Open(const std::string& krsFile, int iIndex) {
    const std::pair<std::string, int> kKey{krsFile, iIndex};
    const auto kIt = mapFiles.find(kKey);
    if (kIt != mapFiles.end()) return kIt->second->measures.dUnitsPerEm > 0 ? kIt->second.get() : nullptr;
    if (!InitialiseFreeType()) return nullptr;
    auto pLoaded = std::make_unique<LoadedFace>();
    pLoaded->strFile = krsFile;
    pLoaded->iIndex = iIndex;
    LoadedFace& rLoaded = *mapFiles.emplace(kKey, std::move(pLoaded)).first->second;
    return ReadFace(rLoaded) ? &rLoaded : nullptr;
  }

  // A face of the memo: its measures as kept, its file not opened.
  LoadedFace* OpenKept(const GdiFontMatchMemo::Answer& krAnswer) {
    const std::pair<std::string, int> kKey{krAnswer.strFile, krAnswer.iIndex};
    const auto kIt = mapFiles.find(kKey);
    if (kIt != mapFiles.end()) return kIt->second->measures.dUnitsPerEm > 0 ? kIt->second.get() : nullptr;
    auto pLoaded = std::make_unique<LoadedFace>();
    pLoaded->strFile = krAnswer.strFile;
    pLoaded->iIndex = krAnswer.iIndex;
    GdiFontMatchMemo::Face measures = krAnswer.face;
    pLoaded->Take(std::move(measures), true);
    return mapFiles.emplace(kKey, std::move(pLoaded)).first->second.get();
  }

  // FreeType's face of a loaded face, its file opened at the first need;
  // null when FreeType cannot be set up or the face has no em.
  FT_Face FaceOf(LoadedFace& rLoaded) {
    if (rLoaded.face != nullptr) return rLoaded.face;
    if (rLoaded.measures.dUnitsPerEm <= 0 || !InitialiseFreeType() || !ReadFace(rLoaded)) return nullptr;
    return rLoaded.face;
  }

  // Opens a face's file and takes its measures. Those the memo gave stand
  // while the file reads the same; a file changed since measures as it is
  // now, and every answer kept from measures of the old goes.
  bool ReadFace(LoadedFace& rLoaded) {
    FT_Face face = nullptr;
    // A file fontconfig took, or the memo's (its state as when it was kept),
    // that FreeType cannot open now: FreeType short of memory calls a font a
    // file of no format.
    if (FT_New_Face(library, rLoaded.strFile.c_str(), rLoaded.iIndex, &face) != 0) throw std::bad_alloc();
    if (face->units_per_EM == 0) {
      FT_Done_Face(face);
      rLoaded.measures.dUnitsPerEm = 0;
      ++rLoaded.uTaken;
      ForgetMeasured();
      return false;
    }
    rLoaded.face = face;
    GdiFontMatchMemo::Face measures = MeasuresOf(face);
    if (rLoaded.fKeptAdvances) {
      measures.alAdvances = rLoaded.measures.alAdvances;
      if (measures == rLoaded.measures) return true;
      ForgetMeasured();
    }
    rLoaded.Take(std::move(measures), false);
    return true;
  }

  // The last extent and metrics answered, which a face's changed measures
  // no longer give.
  void ForgetMeasured() {
    pExtentFace = nullptr;
    pMetricsFace = nullptr;
  }

  // A character's advance in font units; false when the glyph has none.
  // Throws as FaceOf does.
  bool Advance(LoadedFace& rLoaded, char32_t c, FT_Fixed& rAdvance) {
    if (rLoaded.fKeptAdvances && c < rLoaded.measures.alAdvances.size()) {
      const long kl = rLoaded.measures.alAdvances[c];
      rAdvance = kl == GdiFontMatchMemo::kcNoAdvance ? 0 : kl;
      return kl != GdiFontMatchMemo::kcNoAdvance;
    }
    const auto it = rLoaded.mapAdvances.find(c);
    if (it != rLoaded.mapAdvances.end()) {
      rAdvance = it->second.second;
      return it->second.first;
    }
    const FT_Face kFace = FaceOf(rLoaded);
    rAdvance = 0;
    if (kFace == nullptr) return false;
    const bool kfOk = FaceAdvance(kFace, c, rAdvance);
    if (rLoaded.mapAdvances.size() < LoadedFace::kcKeptAdvances) rLoaded.mapAdvances.emplace(c, std::make_pair(kfOk, rAdvance));
    return kfOk;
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

  // Null when no face can be found or read (a face whose file lost its em
  // since the memo measured it, too).
  LoadedFace* Find(const LOGFONTW& krlf) {
    if (fLastFound && krlf.lfWeight == lLastWeight && krlf.lfItalic == bLastItalic &&
        std::memcmp(krlf.lfFaceName, awcLastFace, sizeof awcLastFace) == 0)
      return pLastFace != nullptr && pLastFace->measures.dUnitsPerEm > 0 ? pLastFace : nullptr;
    LoadedFace* pFace = FindMatch(krlf);
    if (pFace != nullptr && pFace->measures.dUnitsPerEm <= 0) pFace = nullptr;
    fLastFound = true;
    std::memcpy(awcLastFace, krlf.lfFaceName, sizeof awcLastFace);
    lLastWeight = krlf.lfWeight;
    bLastItalic = krlf.lfItalic;
    pLastFace = pFace;
    return pFace;
  }

  LoadedFace* FindMatch(const LOGFONTW& krlf) {
    Initialise();
    const std::string sFace = SubstituteFaceName(FaceNameUtf8(krlf));
    const int iWeight = krlf.lfWeight <= 0 ? FW_NORMAL : krlf.lfWeight > 1000 ? 1000 : static_cast<int>(krlf.lfWeight);
    const bool fItalic = krlf.lfItalic != 0;
    const auto key = std::make_tuple(sFace, iWeight, fItalic);
    auto it = mapMatches.find(key);
    if (it != mapMatches.end()) return it->second;
    GdiFontMatchMemo::Answer answer;
    LoadedFace* pFace = fMemoHolds && memo.Find(key, answer) ? OpenKept(answer) : nullptr;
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
    if (pFace != nullptr && fKeepMatches && !strMemoFile.empty()) {
      // The face may be one the memo gave for another font, its file not read yet.
      const FT_Face kFace = FaceOf(*pFace);
      GdiFontMatchMemo::Answer kept{kstrFile, iIndex, pFace->measures};
      fMemoHolds = kFace != nullptr && KeptAdvancesOf(kFace, kept.face) &&
                   memo.Keep(strMemoFile, vMemoTexts, vConfigPaths, krKey, kept);
    }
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
                                 : lHeight * krFace.measures.dUnitsPerEm / (krFace.measures.dAscent + krFace.measures.dDescent);
  return dEm / krFace.measures.dUnitsPerEm;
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
    // The memo is read here, as small a read as a thread's start: a thread
    // only for FreeType and fontconfig, when the kept matches do not hold.
    {
      std::lock_guard<std::mutex> lock(m_pImpl->mutex);
      try {
        m_pImpl->Initialise();
      } catch (const std::bad_alloc&) {
      }
      if (m_pImpl->fMemoHolds) return;
    }
    static std::thread s_setUp;
    // Registered before the thread starts: the exit joins it before the
    // handlers registered earlier (the faces' users) run.
    std::atexit([] {
      if (s_setUp.joinable()) s_setUp.join();
    });
    s_setUp = std::thread([this] {
      std::lock_guard<std::mutex> lock(m_pImpl->mutex);
      // What runs short of memory here is tried again, and said, by the
      // first match that needs it.
      try {
        bool fOutOfMemory = false;
        if (!m_pImpl->fMemoHolds) m_pImpl->InitialiseFontconfig(fOutOfMemory);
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
  rtm.tmAscent = Round(pFace->measures.dAscent * dScale);
  rtm.tmDescent = Round(pFace->measures.dDescent * dScale);
  rtm.tmHeight = rtm.tmAscent + rtm.tmDescent;
  const LONG lEm = Round(pFace->measures.dUnitsPerEm * dScale);
  rtm.tmInternalLeading = rtm.tmHeight > lEm ? rtm.tmHeight - lEm : 0;
  rtm.tmExternalLeading = Round(pFace->measures.dLineGap * dScale);
  rtm.tmAveCharWidth = Round(pFace->measures.dAveWidth * dScale);
  rtm.tmMaxCharWidth = Round(pFace->measures.dMaxAdvance * dScale);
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
  double dScale = Scale(*pFace, krlf.lfHeight);
  const size_t kcchText = cch > 0 ? static_cast<size_t>(cch) : 0;
  if (pFace == pExtentFace && dScale == dExtentScale && kcchText == strExtentText.size() &&
      (kcchText == 0 || std::memcmp(pszText, strExtentText.data(), kcchText * sizeof(WCHAR)) == 0)) {
    rsize = sizeExtent;
    return true;
  }
  LONG lWidth = 0;
  // Measured again from the start when a character's advance read the
  // face's file and found it changed since the memo measured it.
  for (unsigned uTaken = pFace->uTaken - 1; uTaken != pFace->uTaken;) {
    uTaken = pFace->uTaken;
    if (pFace->measures.dUnitsPerEm <= 0) return false;
    dScale = Scale(*pFace, krlf.lfHeight);
    if (dScale != pFace->dRoundedScale) {
      pFace->dRoundedScale = dScale;
      pFace->alRounded.fill(LoadedFace::kNotRounded);
    }
    lWidth = 0;
    // The characters already rounded at this scale, summed without a call,
    // eight at a time while the eight are ASCII of widths kept. A width kept
    // is never below zero (kNotRounded is), so one test of the sign of them
    // all finds one not kept.
    int i = 0;
    const LONG* const kplRounded = pFace->alRounded.data();
    for (; i + 8 <= cch; i += 8) {
      uint64_t aq[2];
      std::memcpy(aq, pszText + i, sizeof aq);
      if (((aq[0] | aq[1]) & 0xFF80FF80FF80FF80ull) != 0) break;
      const char16_t* const kpc = pszText + i;
      const LONG kl0 = kplRounded[kpc[0]], kl1 = kplRounded[kpc[1]], kl2 = kplRounded[kpc[2]],
                 kl3 = kplRounded[kpc[3]], kl4 = kplRounded[kpc[4]], kl5 = kplRounded[kpc[5]],
                 kl6 = kplRounded[kpc[6]], kl7 = kplRounded[kpc[7]];
      if ((kl0 | kl1 | kl2 | kl3 | kl4 | kl5 | kl6 | kl7) < 0) break;
      lWidth += kl0 + kl1 + kl2 + kl3 + kl4 + kl5 + kl6 + kl7;
    }
    for (; i < cch; ++i) {
      const char16_t kc = pszText[i];
      if (kc >= 128 || kplRounded[kc] < 0) break;
      lWidth += kplRounded[kc];
    }
    for (; i < cch && uTaken == pFace->uTaken; ++i) {
      char32_t c = pszText[i];
      if (c < 128) {
        LONG lRounded = pFace->alRounded[c];
        if (lRounded < 0) {
          FT_Fixed advance = 0;
          const bool kfAdvance = Advance(*pFace, c, advance);
          if (uTaken != pFace->uTaken) break;
          lRounded = kfAdvance ? Round(advance * dScale) : 0;
          // A width below zero (a face's odd advance) is measured each time.
          if (lRounded >= 0) pFace->alRounded[c] = lRounded;
        }
        lWidth += lRounded;
        continue;
      }
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < cch && pszText[i + 1] >= 0xDC00 && pszText[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (pszText[i + 1] - 0xDC00);
        ++i;
      }
      FT_Fixed advance = 0;
      if (Advance(*pFace, c, advance)) lWidth += Round(advance * dScale);
    }
  }
  rsize.cx = lWidth;
  rsize.cy = Round(pFace->measures.dAscent * dScale) + Round(pFace->measures.dDescent * dScale);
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
  return pFace ? Utf8ToU16(pFace->measures.strFamily.c_str()) : std::u16string();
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
  LoadedFace* pFace = m_pImpl->Find(krlf);
  const FT_Face kFace = pFace != nullptr ? m_pImpl->FaceOf(*pFace) : nullptr;
  if (!kFace) return false;
  const double dScale = Scale(*pFace, krlf.lfHeight);
  FT_Outline_Funcs funcs{};
  funcs.move_to = WalkMove;
  funcs.line_to = WalkLine;
  funcs.conic_to = WalkConic;
  funcs.cubic_to = WalkCubic;
  LONG lPen = 0;
  for (int i = 0; i < cch; ++i) {
    const char32_t c = NextCodePoint(pszText, cch, i);
    const FT_UInt uGlyph = FT_Get_Char_Index(kFace, c);
    if (MemoryChecked(FT_Load_Glyph(kFace, uGlyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) != 0)
      continue;
    const FT_GlyphSlot pSlot = kFace->glyph;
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
  LoadedFace* pFace = m_pImpl->Find(krlf);
  const FT_Face kFace = pFace != nullptr ? m_pImpl->FaceOf(*pFace) : nullptr;
  if (!kFace) return false;
  const double dScale = Scale(*pFace, krlf.lfHeight);
  // The em in 26.6 pixels at 72 dots an inch: one point a pixel.
  const FT_F26Dot6 kEm = static_cast<FT_F26Dot6>(std::lround(dScale * pFace->measures.dUnitsPerEm * 64));
  if (kEm <= 0 || MemoryChecked(FT_Set_Char_Size(kFace, 0, kEm, 72, 72)) != 0) return false;
  LONG lPen = 0;
  for (int i = 0; i < cch; ++i) {
    const char32_t c = NextCodePoint(pszText, cch, i);
    const FT_UInt uGlyph = FT_Get_Char_Index(kFace, c);
    FT_Fixed advance = 0;
    if (MemoryChecked(FT_Get_Advance(kFace, uGlyph, FT_LOAD_NO_SCALE, &advance)) != 0) continue;
    // A control character keeps its advance and shows nothing, as screens show it.
    if (c >= 0x20 &&
        MemoryChecked(FT_Load_Glyph(kFace, uGlyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP)) == 0) {
      const FT_GlyphSlot pSlot = kFace->glyph;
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
  LoadedFace* pFace = m_pImpl->Find(krlf);
  const FT_Face kFace = pFace != nullptr ? m_pImpl->FaceOf(*pFace) : nullptr;
  if (!kFace) return false;
  for (int i = 0; i < cch; ++i) {
    const FT_UInt uGlyph = FT_Get_Char_Index(kFace, pszText[i]);
    pwIndices[i] = uGlyph == 0 && fMarkMissing ? 0xFFFF : static_cast<WORD>(uGlyph);
  }
  return true;
}

bool GdiFontFaces::GetGlyphAbc(const LOGFONTW& krlf, UINT uGlyph, int& riA, UINT& ruB, int& riC) {
  std::lock_guard<std::mutex> lock(m_pImpl->mutex);
  LoadedFace* pFace = m_pImpl->Find(krlf);
  const FT_Face kFace = pFace != nullptr ? m_pImpl->FaceOf(*pFace) : nullptr;
  if (!kFace || uGlyph >= static_cast<UINT>(kFace->num_glyphs)) return false;
  if (MemoryChecked(FT_Load_Glyph(kFace, uGlyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) != 0)
    return false;
  const double dScale = Scale(*pFace, krlf.lfHeight);
  const FT_Glyph_Metrics& krm = kFace->glyph->metrics;
  const LONG lAdvance = Round(krm.horiAdvance * dScale);
  riA = Round(krm.horiBearingX * dScale);
  const LONG lB = Round(krm.width * dScale);
  ruB = static_cast<UINT>(lB);
  riC = lAdvance - riA - lB;
  return true;
}
