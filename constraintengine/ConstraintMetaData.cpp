/*
 * Turns the recorded stack text into a list of comment entries. The execution-context names are
 * cut out of a working copy first, then the text is read line by line: each marked line closes the
 * entry gathered so far and opens the next. Blank entries are dropped, and the stored text itself
 * is not changed.
 */
#include "ConstraintMetaData.h"

#include <string>

namespace {

const char16_t* const kaszExecutionContextNames[] = {
    u"CECIE_ADD_DI_COMMON_CONSTRAINTS",  u"CECIE_ADD_DI_OSTREL_CONSTRAINTS",  u"CECIE_ADD_DI_QUILLON_CONSTRAINTS",
    u"CECIE_ADD_DI_PELLOR_CONSTRAINTS",  u"CECIE_ADD_DI_XPS_CONSTRAINTS",     u"CECIE_ADD_DI_FENNICK_CONSTRAINTS",
    u"CECIE_ADD_DI_TARVOS_CONSTRAINTS",  u"CECIE_ADD_UI_COMMON_CONSTRAINTS",  u"CECIE_ADD_UI_OSTREL_CONSTRAINTS",
    u"CECIE_ADD_UI_QUILLON_CONSTRAINTS", u"CECIE_ADD_UI_PELLOR_CONSTRAINTS",  u"CECIE_ADD_UI_FENNICK_CONSTRAINTS",
    u"CECIE_ADD_UI_TARVOS_CONSTRAINTS",  u"CECIE_NOT_SPECIFIED",
};
const std::u16string kszComment = u"::COMMENT:: ";

// The needle must not be empty, or the loop would find it at the same place forever. Each search
// resumes where the text was cut.
void EraseAll(std::u16string& rsText, const std::u16string& ksNeedle) {
  for (size_t uiAt = rsText.find(ksNeedle); uiAt != std::u16string::npos; uiAt = rsText.find(ksNeedle, uiAt))
    rsText.erase(uiAt, ksNeedle.size());
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

std::u16string Trimmed(const std::u16string& ksText) {
  size_t uiFirst = 0, uiEnd = ksText.size();
  while (uiFirst < uiEnd && IsBlank(ksText[uiFirst])) ++uiFirst;
  while (uiEnd > uiFirst && IsBlank(ksText[uiEnd - 1])) --uiEnd;
  return ksText.substr(uiFirst, uiEnd - uiFirst);
}

bool IsBlankText(const std::u16string& ksText) { return Trimmed(ksText).empty(); }

CXString ToCXString(const std::u16string& ksText) {
  return CXString(ksText.c_str(), static_cast<int>(ksText.size()));
}

}  // namespace

std::vector<CXString> ConstraintMetaData::GetConstraintCommentStrings() const {
  std::u16string sText(m_csConstraintStack.GetLpcwstr(), m_csConstraintStack.GetLength());
  for (const char16_t* kpszName : kaszExecutionContextNames) EraseAll(sText, kpszName);
  std::vector<CXString> vResult;
  std::u16string sEntry;
  size_t uiStart = 0;
  // The limit is inclusive, so empty text gets one pass, which finds a blank line and adds
  // nothing.
  while (uiStart <= sText.size()) {
    size_t uiEnd = sText.find(u'\n', uiStart);
    if (uiEnd == std::u16string::npos) uiEnd = sText.size();
    const std::u16string sLine = Trimmed(sText.substr(uiStart, uiEnd - uiStart));
    uiStart = uiEnd + 1;
    if (sLine.empty()) continue;
    // Unmarked text before the first marker also forms an entry: "A", "::COMMENT:: x", "y" gives "
    // A\r\n" and then "x y".
    if (sLine.find(kszComment) == std::u16string::npos) {
      sEntry = sEntry + u" " + sLine;
      continue;
    }
    if (!IsBlankText(sEntry)) vResult.push_back(ToCXString(sEntry + u"\r\n"));
    sEntry = sLine;
    EraseAll(sEntry, kszComment);
  }
  if (!IsBlankText(sEntry)) vResult.push_back(ToCXString(sEntry));
  return vResult;
}
