#pragma once
// Text in the printer's standard fonts, re-encoded. A font's 256 codes hold
// few of the characters a text may have, so a page's text font comes in as
// many re-encoded copies as its characters need: the first holds ASCII and
// Latin-1 at their own codes (' and ` as typed, not as the standard
// encoding's curly quotes), each further copy the next 255 other characters
// in the order the page shows them, by the glyph names of the printer's copy
// of the font (the installed font of the same metrics). A character that
// font does not hold prints as its replacement character. Every page defines
// the copies it uses, so each page stands alone.
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "PlatcoredrvExport.h"

namespace coreps {

// The printer's copy of a standard font (e.g. "Courier", "Times-Bold"):
// whether it holds a character, and the glyph's name in it (ASCII and
// Latin-1 by their standard names). Safe from any thread.
PLATCOREDRV_API bool FontHolds(const std::string& krstrFont, char32_t ch, std::string* pstrGlyph = nullptr);
// FontHolds for each character of a text at once (a text's glyph indices
// ask of every character, on every measure and every show).
PLATCOREDRV_API void FontHoldsEach(const std::string& krstrFont, const std::u32string& krChars,
                                   std::vector<char>& rvHeld);
// What prints for a character the font does not hold: U+FFFD, else a white
// square, else "?" (the first the font holds).
PLATCOREDRV_API char32_t FontReplacement(const std::string& krstrFont);

// The character at i (a surrogate pair is one); i moves to its last unit.
char32_t CharacterAt(const std::u16string& krText, size_t& i);

// The prolog's procedures the shown text calls.
extern const char kszTextProcedures[];

class TextEncoder {
 public:
  TextEncoder() = default;
  TextEncoder(const TextEncoder&) = delete;
  TextEncoder& operator=(const TextEncoder&) = delete;
  // A new page: its copies are defined again as it first uses them.
  void StartPage();
  // The stream took other PostScript since the last text (it may have set
  // its own font): the next text selects its font again.
  void ForgetSelection() { m_fSelected = false; }
  // The PostScript that shows the text in the standard font at its size
  // (in points, as written) from where the moveto (ending in a blank) puts
  // it, each copy the text needs defined first when the page has not
  // defined it as it now is.
  void AppendShow(std::string& rstr, const std::string& krstrFont, const std::string& krstrSize,
                  const std::string& krstrMoveto, const std::u16string& krText);

 private:
  struct Copy {
    std::vector<std::pair<unsigned char, std::string>> vSlots;  // code and glyph name
    size_t cDefined = 0;   // the slots the page's definition holds
    bool fDefined = false;
  };
  // The copy's definition as it now is, in PostScript (copy 0 the Latin-1
  // one), and the copy marked defined.
  static void AppendDefinition(std::string& rstr, const std::string& krstrFont, size_t k, Copy& rCopy);
  struct Font {
    std::unordered_map<char32_t, std::pair<size_t, unsigned char>> mCodes;  // copy, code
    std::vector<Copy> vCopies;  // the first is the Latin-1 copy
  };
  std::map<std::string, Font> m_mFonts;
  std::pair<const std::string, Font>* m_pLast = nullptr;  // map nodes stay where they are
  // Each text's codes and copies, kept for the next text's.
  std::vector<std::pair<size_t, unsigned char>> m_vCodes;
  std::vector<char> m_vUsed;
  // The stream's current font, as the last text selected it: the lines of
  // a page mostly keep to one, selected once.
  void AppendSelection(std::string& rstr, const std::string& krstrFont, size_t k, const std::string& krstrSize);
  // A copy defined again is a new font: the current one stays the old.
  void ForgetSelectionOf(const std::string& krstrFont, size_t k) {
    if (m_kSelected == k && m_strSelectedFont == krstrFont) m_fSelected = false;
  }
  bool m_fSelected = false;
  std::string m_strSelectedFont;
  size_t m_kSelected = 0;
  std::string m_strSelectedSize;
};

}  // namespace coreps
