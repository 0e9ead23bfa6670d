#include "CoreDriverPsText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "GdiFonts.h"

namespace coreps {

namespace {

// The standard glyph names of ASCII (32 to 126) and Latin-1 (160 to 255),
// as every standard font holds them; no-break space and soft hyphen print as
// space and hyphen. A letter's glyph is named by the letter itself.
const char* const kapszAsciiSigns[] = {  // 32 to 64
    "space",     "exclam",     "quotedbl", "numbersign", "dollar", "percent",   "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus",       "comma",  "hyphen",    "period",    "slash",
    "zero",      "one",        "two",      "three",      "four",   "five",      "six",       "seven",
    "eight",     "nine",       "colon",    "semicolon",  "less",   "equal",     "greater",   "question",
    "at"};
const char* const kapszAsciiBrackets[] = {"bracketleft", "backslash",   "bracketright",
                                          "asciicircum", "underscore",  "grave"};  // 91 to 96
const char* const kapszAsciiBraces[] = {"braceleft", "bar", "braceright", "asciitilde"};  // 123 to 126
// Each character of ASCII as a string of its own, at twice its code.
constexpr std::array<char, 256> kachAsciiNames = [] {
  std::array<char, 256> a{};
  for (int i = 0; i < 128; ++i) a[2 * i] = char(i);
  return a;
}();
const char* const kapszLatin1[] = {
    "space",       "exclamdown",   "cent",           "sterling",      "currency",       "yen",
    "brokenbar",   "section",      "dieresis",       "copyright",     "ordfeminine",    "guillemotleft",
    "logicalnot",  "hyphen",       "registered",     "macron",        "degree",         "plusminus",
    "twosuperior", "threesuperior", "acute",         "mu",            "paragraph",      "periodcentered",
    "cedilla",     "onesuperior",  "ordmasculine",   "guillemotright", "onequarter",    "onehalf",
    "threequarters", "questiondown", "Agrave",       "Aacute",        "Acircumflex",    "Atilde",
    "Adieresis",   "Aring",        "AE",             "Ccedilla",      "Egrave",         "Eacute",
    "Ecircumflex", "Edieresis",    "Igrave",         "Iacute",        "Icircumflex",    "Idieresis",
    "Eth",         "Ntilde",       "Ograve",         "Oacute",        "Ocircumflex",    "Otilde",
    "Odieresis",   "multiply",     "Oslash",         "Ugrave",        "Uacute",         "Ucircumflex",
    "Udieresis",   "Yacute",       "Thorn",          "germandbls",    "agrave",         "aacute",
    "acircumflex", "atilde",       "adieresis",      "aring",         "ae",             "ccedilla",
    "egrave",      "eacute",       "ecircumflex",    "edieresis",     "igrave",         "iacute",
    "icircumflex", "idieresis",    "eth",            "ntilde",        "ograve",         "oacute",
    "ocircumflex", "otilde",       "odieresis",      "divide",        "oslash",         "ugrave",
    "uacute",      "ucircumflex",  "udieresis",      "yacute",        "thorn",          "ydieresis"};
static_assert(std::size(kapszAsciiSigns) == 33 && std::size(kapszAsciiBrackets) == 6 &&
              std::size(kapszAsciiBraces) == 4 && std::size(kapszLatin1) == 96);

// The standard name of an ASCII or Latin-1 character; null for the others.
const char* LatinName(char32_t ch) {
  if (ch >= 0x20 && ch <= 0x40) return kapszAsciiSigns[ch - 0x20];
  if ((ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z')) return &kachAsciiNames[2 * ch];
  if (ch >= 0x5B && ch <= 0x60) return kapszAsciiBrackets[ch - 0x5B];
  if (ch >= 0x7B && ch <= 0x7E) return kapszAsciiBraces[ch - 0x7B];
  if (ch >= 0xA0 && ch <= 0xFF) return kapszLatin1[ch - 0xA0];
  return nullptr;
}

// The installed fonts of the standard fonts' metrics, as a PostScript
// interpreter of this machine takes them for the standard names.
const char* InstalledName(const std::string& krstrFont) {
  static const std::pair<const char*, const char*> kaNames[] = {
      {"Courier", "NimbusMonoPS-Regular"},          {"Courier-Bold", "NimbusMonoPS-Bold"},
      {"Courier-Oblique", "NimbusMonoPS-Italic"},   {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
      {"Helvetica", "NimbusSans-Regular"},          {"Helvetica-Bold", "NimbusSans-Bold"},
      {"Helvetica-Oblique", "NimbusSans-Italic"},   {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
      {"Times-Roman", "NimbusRoman-Regular"},       {"Times-Bold", "NimbusRoman-Bold"},
      {"Times-Italic", "NimbusRoman-Italic"},       {"Times-BoldItalic", "NimbusRoman-BoldItalic"}};
  for (const auto& kr : kaNames)
    if (krstrFont == kr.first) return kr.second;
  return nullptr;
}

// A control character keeps its advance and shows nothing.
constexpr bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

// A standard font's printer copy. Every copy holds the standard ASCII and
// Latin-1 glyphs; its file, opened once at the first character beyond them
// (finding it starts fontconfig, a third of a short job), tells the others.
struct PrinterFont {
  std::string strFont;
  bool fFaceSought = false;
  FT_Face pFace = nullptr;
  std::unordered_map<char32_t, std::string> mGlyphs;  // "" for a character not held
  std::array<signed char, 256> aHeldLow = MakeUnknown();  // Latin-1's answers: 1 held, 0 not, -1 not yet asked
  static std::array<signed char, 256> MakeUnknown() {
    std::array<signed char, 256> a;
    a.fill(-1);
    return a;
  }
};

class PrinterFonts {
 public:
  static PrinterFonts& Get() {
    static PrinterFonts s_o;
    return s_o;
  }
  bool Holds(const std::string& krstrFont, char32_t ch, std::string* pstrGlyph) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string& krstrGlyph = GlyphIn(Open(krstrFont), ch);
    if (pstrGlyph != nullptr) *pstrGlyph = krstrGlyph;
    return !krstrGlyph.empty();
  }
  void HoldsEach(const std::string& krstrFont, const std::u32string& krChars, std::vector<char>& rvHeld) {
    rvHeld.assign(krChars.size(), false);
    std::lock_guard<std::mutex> lock(m_mutex);
    PrinterFont& rFont = Open(krstrFont);
    for (size_t i = 0; i < krChars.size(); ++i) rvHeld[i] = IsHeld(rFont, IsControl(krChars[i]) ? U' ' : krChars[i]);
  }

 private:
  PrinterFonts() = default;
  ~PrinterFonts() {
    for (auto& kr : m_mFonts)
      if (kr.second.pFace != nullptr) FT_Done_Face(kr.second.pFace);
    if (m_pLibrary != nullptr) FT_Done_FreeType(m_pLibrary);
  }
  PrinterFont& Open(const std::string& krstrFont) {
    // A text keeps to one font: the last one asked for is the next one too.
    if (m_pLast != nullptr && m_pLast->first == krstrFont) return m_pLast->second;
    auto it = m_mFonts.find(krstrFont);
    if (it != m_mFonts.end()) {
      m_pLast = &*it;
      return it->second;
    }
    m_pLast = &*m_mFonts.try_emplace(krstrFont).first;
    m_pLast->second.strFont = krstrFont;
    return m_pLast->second;
  }
  FT_Face FaceOf(PrinterFont& rFont) {
    if (rFont.fFaceSought) return rFont.pFace;
    rFont.fFaceSought = true;
    const char* kpszName = InstalledName(rFont.strFont);
    const std::string kstrFile = kpszName == nullptr ? std::string() : plat::FindPostScriptFontFile(kpszName);
    if (!kstrFile.empty() && (m_pLibrary != nullptr || FT_Init_FreeType(&m_pLibrary) == 0) &&
        FT_New_Face(m_pLibrary, kstrFile.c_str(), 0, &rFont.pFace) != 0)
      rFont.pFace = nullptr;
    if (rFont.pFace != nullptr && !FT_HAS_GLYPH_NAMES(rFont.pFace)) {
      FT_Done_Face(rFont.pFace);
      rFont.pFace = nullptr;
    }
    return rFont.pFace;
  }
  bool IsHeld(PrinterFont& rFont, char32_t ch) {
    if (ch >= rFont.aHeldLow.size()) return !GlyphIn(rFont, ch).empty();
    signed char& rHeld = rFont.aHeldLow[ch];
    if (rHeld < 0) rHeld = GlyphIn(rFont, ch).empty() ? 0 : 1;
    return rHeld == 1;
  }
  const std::string& GlyphIn(PrinterFont& rFont, char32_t ch) {
    auto it = rFont.mGlyphs.find(ch);
    if (it == rFont.mGlyphs.end()) it = rFont.mGlyphs.emplace(ch, GlyphOf(rFont, ch)).first;
    return it->second;
  }
  std::string GlyphOf(PrinterFont& rFont, char32_t ch) {
    if (const char* kpszLatin = LatinName(ch)) return kpszLatin;
    FT_Face pFace = FaceOf(rFont);
    if (pFace == nullptr) return "";
    const FT_UInt kuGlyph = FT_Get_Char_Index(pFace, FT_ULong(ch));
    char szName[64] = {};
    if (kuGlyph == 0 || FT_Get_Glyph_Name(pFace, kuGlyph, szName, sizeof szName) != 0) return "";
    // A name a PostScript name literal can carry as it stands.
    for (const char* pch = szName; *pch != 0; ++pch)
      if (*pch <= ' ' || *pch > '~' || std::strchr("()<>[]{}/%", *pch) != nullptr) return "";
    return std::strcmp(szName, ".notdef") == 0 ? "" : szName;
  }

  std::mutex m_mutex;
  FT_Library m_pLibrary = nullptr;
  std::map<std::string, PrinterFont> m_mFonts;
  std::pair<const std::string, PrinterFont>* m_pLast = nullptr;  // map nodes stay where they are
};

}  // namespace

bool FontHolds(const std::string& krstrFont, char32_t ch, std::string* pstrGlyph) {
  if (IsControl(ch)) ch = U' ';
  return PrinterFonts::Get().Holds(krstrFont, ch, pstrGlyph);
}

void FontHoldsEach(const std::string& krstrFont, const std::u32string& krChars, std::vector<char>& rvHeld) {
  PrinterFonts::Get().HoldsEach(krstrFont, krChars, rvHeld);
}

char32_t CharacterAt(const std::u16string& krText, size_t& i) {
  const char32_t kch = krText[i];
  if (kch < 0xD800 || kch > 0xDBFF || i + 1 >= krText.size() || krText[i + 1] < 0xDC00 || krText[i + 1] > 0xDFFF)
    return kch;
  return 0x10000 + ((kch - 0xD800) << 10) + (krText[++i] - 0xDC00);
}

char32_t FontReplacement(const std::string& krstrFont) {
  for (const char32_t kch : {U'\uFFFD', U'\u25A1'})
    if (FontHolds(krstrFont, kch)) return kch;
  return U'?';
}

// OrdLatin1Encoding: the first copy's encoding. name base encoding
// OrdReEncode: the base font under the name with the encoding. [code name
// ...] OrdEncoding: the encoding of those codes, .notdef elsewhere.
const char kszTextProcedures[] =
    "%%BeginResource: procset OrdanText 1.0 0\n"
    "/OrdLatin1Encoding 256 array def\n"
    "0 1 255 {OrdLatin1Encoding exch /.notdef put} for\n"
    "OrdLatin1Encoding 32 [/space /exclam /quotedbl /numbersign /dollar /percent /ampersand /quotesingle\n"
    " /parenleft /parenright /asterisk /plus /comma /hyphen /period /slash /zero /one /two /three /four /five\n"
    " /six /seven /eight /nine /colon /semicolon /less /equal /greater /question /at /A /B /C /D /E /F /G /H /I\n"
    " /J /K /L /M /N /O /P /Q /R /S /T /U /V /W /X /Y /Z /bracketleft /backslash /bracketright /asciicircum\n"
    " /underscore /grave /a /b /c /d /e /f /g /h /i /j /k /l /m /n /o /p /q /r /s /t /u /v /w /x /y /z\n"
    " /braceleft /bar /braceright /asciitilde] putinterval\n"
    "OrdLatin1Encoding 160 [/space /exclamdown /cent /sterling /currency /yen /brokenbar /section /dieresis\n"
    " /copyright /ordfeminine /guillemotleft /logicalnot /hyphen /registered /macron /degree /plusminus\n"
    " /twosuperior /threesuperior /acute /mu /paragraph /periodcentered /cedilla /onesuperior /ordmasculine\n"
    " /guillemotright /onequarter /onehalf /threequarters /questiondown /Agrave /Aacute /Acircumflex /Atilde\n"
    " /Adieresis /Aring /AE /Ccedilla /Egrave /Eacute /Ecircumflex /Edieresis /Igrave /Iacute /Icircumflex\n"
    " /Idieresis /Eth /Ntilde /Ograve /Oacute /Ocircumflex /Otilde /Odieresis /multiply /Oslash /Ugrave\n"
    " /Uacute /Ucircumflex /Udieresis /Yacute /Thorn /germandbls /agrave /aacute /acircumflex /atilde\n"
    " /adieresis /aring /ae /ccedilla /egrave /eacute /ecircumflex /edieresis /igrave /iacute /icircumflex\n"
    " /idieresis /eth /ntilde /ograve /oacute /ocircumflex /otilde /odieresis /divide /oslash /ugrave /uacute\n"
    " /ucircumflex /udieresis /yacute /thorn /ydieresis] putinterval\n"
    "/OrdReEncode {exch findfont dup length dict begin\n"
    " {1 index /FID ne 2 index /UniqueID ne and {def} {pop pop} ifelse} forall\n"
    " /Encoding exch def currentdict end definefont pop} bind def\n"
    "/OrdEncoding {/OrdPairs exch def 256 array 0 1 255 {1 index exch /.notdef put} for\n"
    " 0 2 OrdPairs length 1 sub {dup OrdPairs exch get exch 1 add OrdPairs exch get 2 index 3 1 roll put} for\n"
    "} bind def\n"
    "%%EndResource\n";

void TextEncoder::StartPage() {
  m_mFonts.clear();
  m_pLast = nullptr;
  m_fSelected = false;
}

namespace {

// Each code as a string literal writes it: its bytes (at most four, the
// rest zero) and their count. A text line's characters are most of a page.
struct LiteralCode {
  char ach[4];
  unsigned char cch;
};
constexpr LiteralCode LiteralOf(unsigned ku) {
  if (ku >= 0x20 && ku < 0x7F) {
    if (ku == '(' || ku == ')' || ku == '\\') return {{'\\', char(ku), 0, 0}, 2};
    return {{char(ku), 0, 0, 0}, 1};
  }
  return {{'\\', char('0' + (ku >> 6)), char('0' + ((ku >> 3) & 7)), char('0' + (ku & 7))}, 4};
}
constexpr std::array<LiteralCode, 256> kaLiteralCodes = [] {
  std::array<LiteralCode, 256> a{};
  for (unsigned u = 0; u < 256; ++u) a[u] = LiteralOf(u);
  return a;
}();
// An ASCII or Latin-1 character as the first copy shows it: a control as
// its blank.
constexpr std::array<LiteralCode, 256> kaLatinLiterals = [] {
  std::array<LiteralCode, 256> a{};
  for (unsigned u = 0; u < 256; ++u) a[u] = LiteralOf(IsControl(u) ? 0x20 : u);
  return a;
}();

// The codes' literal characters, written in place.
template <class Code>
void AppendCodes(std::string& rstr, size_t cCodes, Code&& fnCode) {
  const size_t kcchBefore = rstr.size();
  rstr.resize(kcchBefore + 4 * cCodes);
  char* pch = rstr.data() + kcchBefore;
  for (size_t i = 0; i < cCodes; ++i) {
    const LiteralCode& kr = kaLiteralCodes[fnCode(i)];
    std::memcpy(pch, kr.ach, 4);
    pch += kr.cch;
  }
  rstr.resize(size_t(pch - rstr.data()));
}

// No unit of the text is past Latin-1 (eight units at a time: a line's
// check was a tenth of its show).
bool AllLatin1(const std::u16string& krText) {
  const char16_t* const kpch = krText.data();
  const size_t kcch = krText.size();
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i kHigh = _mm_set1_epi16(short(0xFF00));
  for (; i + 8 <= kcch; i += 8) {
    const __m128i kUnits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kpch + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(kUnits, kHigh), _mm_setzero_si128())) != 0xFFFF)
      return false;
  }
#endif
  for (; i < kcch; ++i)
    if (kpch[i] >= 0x100) return false;
  return true;
}

// A text of ASCII and Latin-1 alone as the first copy's literal characters.
void AppendLatinLiteral(std::string& rstr, const std::u16string& krText) {
  const size_t kcchBefore = rstr.size();
  rstr.resize(kcchBefore + 4 * krText.size());
  char* pch = rstr.data() + kcchBefore;
  const char16_t* const kpchText = krText.data();
  const size_t kcchText = krText.size();
  size_t i = 0;
  auto AppendOne = [&](char16_t kch) {
    const LiteralCode& kr = kaLatinLiterals[kch];
    std::memcpy(pch, kr.ach, 4);
    pch += kr.cch;
  };
#if defined(__SSE2__)
  // Eight units at once when each is printable ASCII that stands for itself
  // (not a parenthesis or backslash): most of a text's characters.
  const __m128i kBelow = _mm_set1_epi16(0x20 - 1), kAbove = _mm_set1_epi16(0x7E + 1);
  const __m128i kOpen = _mm_set1_epi16('('), kClose = _mm_set1_epi16(')'), kBackslash = _mm_set1_epi16('\\');
  for (; i + 8 <= kcchText; i += 8) {
    const __m128i kUnits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kpchText + i));
    // Units past 0x7FFF compare as negative: below the range too.
    const __m128i kPlain = _mm_and_si128(_mm_cmpgt_epi16(kUnits, kBelow), _mm_cmplt_epi16(kUnits, kAbove));
    const __m128i kEscaped = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(kUnits, kOpen), _mm_cmpeq_epi16(kUnits, kClose)),
                                          _mm_cmpeq_epi16(kUnits, kBackslash));
    if (_mm_movemask_epi8(_mm_andnot_si128(kEscaped, kPlain)) != 0xFFFF) {
      for (size_t k = i; k < i + 8; ++k) AppendOne(kpchText[k]);
      continue;
    }
    // Four bytes of room a unit: the eight bytes fit.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pch), _mm_packus_epi16(kUnits, kUnits));
    pch += 8;
  }
#endif
  for (; i < kcchText; ++i) AppendOne(kpchText[i]);
  rstr.resize(size_t(pch - rstr.data()));
}

void AppendCopyName(std::string& rstr, const std::string& krstrFont, size_t k) {
  rstr += '/';
  rstr += krstrFont;
  rstr += "-Ord";
  char sz[24];
  rstr.append(sz, std::to_chars(sz, sz + sizeof sz, k).ptr);
}

}  // namespace

// Copy k of the font at the size as the current font, unless it is already.
void TextEncoder::AppendSelection(std::string& rstr, const std::string& krstrFont, size_t k,
                                  const std::string& krstrSize) {
  if (m_fSelected && m_kSelected == k && m_strSelectedFont == krstrFont && m_strSelectedSize == krstrSize) return;
  AppendCopyName(rstr, krstrFont, k);
  rstr += " findfont ";
  rstr += krstrSize;
  rstr += " scalefont setfont ";
  m_fSelected = true;
  m_strSelectedFont = krstrFont;
  m_kSelected = k;
  m_strSelectedSize = krstrSize;
}

void TextEncoder::AppendDefinition(std::string& rstr, const std::string& krstrFont, size_t k, Copy& rCopy) {
  AppendCopyName(rstr, krstrFont, k);
  rstr += " /";
  rstr += krstrFont;
  if (k == 0) {
    rstr += " OrdLatin1Encoding";
  } else {
    rstr += " [";
    char sz[8];
    for (const auto& krSlot : rCopy.vSlots) {
      if (krSlot.first > 1 && (krSlot.first - 1) % 8 == 0) rstr += '\n';
      rstr.append(sz, std::to_chars(sz, sz + sizeof sz, unsigned(krSlot.first)).ptr);
      rstr += " /";
      rstr += krSlot.second;
      rstr += ' ';
    }
    rstr += "] OrdEncoding";
  }
  rstr += " OrdReEncode\n";
  rCopy.fDefined = true;
  rCopy.cDefined = rCopy.vSlots.size();
}

void TextEncoder::AppendShow(std::string& rstr, const std::string& krstrFont, const std::string& krstrSize,
                             const std::string& krstrMoveto, const std::u16string& krText) {
  // A page's text keeps to one font: the last one is looked up first.
  if (m_pLast == nullptr || m_pLast->first != krstrFont) m_pLast = &*m_mFonts.try_emplace(krstrFont).first;
  Font& rFont = m_pLast->second;
  if (rFont.vCopies.empty()) rFont.vCopies.emplace_back();
  // ASCII and Latin-1 are the first copy's own codes (every copy of a
  // standard font holds them), a control its blank. A text of them alone
  // (most) shows in that copy, after its definition when the page has not
  // defined it yet.
  Copy& rLatin = rFont.vCopies[0];
  if (AllLatin1(krText)) {
    if (!rLatin.fDefined) {
      AppendDefinition(rstr, krstrFont, 0, rLatin);
      ForgetSelectionOf(krstrFont, 0);
    }
    AppendSelection(rstr, krstrFont, 0, krstrSize);
    rstr += krstrMoveto;
    rstr += '(';
    AppendLatinLiteral(rstr, krText);
    rstr += ") show\n";
    return;
  }
  // Each character's copy and code; a surrogate pair is one character.
  std::vector<std::pair<size_t, unsigned char>>& rvCodes = m_vCodes;
  rvCodes.clear();
  rvCodes.reserve(krText.size());
  bool fOtherCopies = false;
  for (size_t i = 0; i < krText.size(); ++i) {
    char32_t ch = krText[i];
    if (ch < 0x100) {
      rvCodes.emplace_back(0, static_cast<unsigned char>(IsControl(ch) ? U' ' : ch));
      continue;
    }
    ch = CharacterAt(krText, i);
    auto it = rFont.mCodes.find(ch);
    if (it == rFont.mCodes.end()) {
      std::string strGlyph;
      char32_t chShown = ch;
      if (!FontHolds(krstrFont, ch, &strGlyph)) {
        chShown = FontReplacement(krstrFont);
        if (!FontHolds(krstrFont, chShown, &strGlyph)) strGlyph = "question", chShown = U'?';
      }
      std::pair<size_t, unsigned char> oCode;
      auto itShown = rFont.mCodes.find(chShown);
      if (itShown != rFont.mCodes.end()) {
        oCode = itShown->second;
      } else if (LatinName(chShown) != nullptr) {
        oCode = {0, static_cast<unsigned char>(chShown)};
      } else {
        if (rFont.vCopies.size() == 1 || rFont.vCopies.back().vSlots.size() == 255) rFont.vCopies.emplace_back();
        Copy& rCopy = rFont.vCopies.back();
        oCode = {rFont.vCopies.size() - 1, static_cast<unsigned char>(rCopy.vSlots.size() + 1)};
        rCopy.vSlots.emplace_back(oCode.second, strGlyph);
      }
      rFont.mCodes[chShown] = oCode;
      it = rFont.mCodes.emplace(ch, oCode).first;
    }
    fOtherCopies = fOtherCopies || it->second.first != 0;
    rvCodes.push_back(it->second);
  }
  // The copies the text uses, defined as they now are.
  std::vector<char>& rvUsed = m_vUsed;
  rvUsed.assign(rFont.vCopies.size(), 0);
  rvUsed[0] = rvCodes.empty() || !fOtherCopies;
  if (fOtherCopies)
    for (const auto& kr : rvCodes) rvUsed[kr.first] = 1;
  for (size_t k = 0; k < rFont.vCopies.size(); ++k) {
    Copy& rCopy = rFont.vCopies[k];
    if (!rvUsed[k] || (rCopy.fDefined && rCopy.cDefined == rCopy.vSlots.size())) continue;
    AppendDefinition(rstr, krstrFont, k, rCopy);
    ForgetSelectionOf(krstrFont, k);
  }
  // A run of codes of one copy at a time, each a string literal.
  size_t i = 0;
  do {
    const size_t kCopy = rvCodes.empty() ? 0 : rvCodes[i].first;
    if (i > 0) rstr += ' ';
    AppendSelection(rstr, krstrFont, kCopy, krstrSize);
    if (i == 0) rstr += krstrMoveto;
    rstr += '(';
    size_t iEnd = i;
    while (iEnd < rvCodes.size() && rvCodes[iEnd].first == kCopy) ++iEnd;
    AppendCodes(rstr, iEnd - i, [&, iFirst = i](size_t k) { return unsigned(rvCodes[iFirst + k].second); });
    i = iEnd;
    rstr += ") show";
  } while (i < rvCodes.size());
  rstr += '\n';
}

}  // namespace coreps
