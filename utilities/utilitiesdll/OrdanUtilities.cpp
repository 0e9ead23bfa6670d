#include "OrdanUtilities.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "ByteBuffer.h"
#include "CodePages.h"
#include "LastError.h"
#include "MessageText.h"
#include "OrdanAssert.h"

namespace {

constexpr int kFastFormatBufferSize = 2048;

// The fast path: the legacy bounded formatter writes at most 2047 units and
// gives -1 when the text does not fit (or a conversion is refused); then the
// unbounded path runs instead.
bool FormatIntoFastBuffer(WCHAR (&awcBuffer)[kFastFormatBufferSize], LPCWSTR pszFormat,
                          plat::FormatArgList args) {
  const int iWritten = plat::_vsnwprintf(awcBuffer, kFastFormatBufferSize - 1, pszFormat, args);
  if (iWritten < 0) return false;
  // Filling all 2047 units leaves no terminator behind them.
  if (iWritten == kFastFormatBufferSize - 1) awcBuffer[kFastFormatBufferSize - 1] = 0;
  return true;
}

CXString FormatUnbounded(LPCWSTR pszFormat, plat::FormatArgList args) {
  CXString csResult;
  csResult.FormatV(pszFormat, args);
  return csResult;
}

// Length up to the terminator, at most INT_MAX bytes; -1 for null or no
// terminator within that limit.
long long BoundedLengthA(const char* psz) {
  if (psz == nullptr) return -1;
  const size_t n = strnlen(psz, static_cast<size_t>(INT_MAX));
  return n == static_cast<size_t>(INT_MAX) ? -1 : static_cast<long long>(n);
}

// A replacement whose own output keeps producing the search text would grow
// the text forever; no ordinary replacement grows it past this.
long long ReplacementGrowthLimit(int iSourceLength, int iSubstituteLength) {
  return (static_cast<long long>(iSourceLength) + 1) * (static_cast<long long>(iSubstituteLength) + 1) * 4 +
         4096;
}

}  // namespace

namespace OrdanUtilities {

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

CXString formatString(LPCWSTR pszFormat, plat::FormatArgList& args) {
  const plat::FormatArgList list = args;
  args = plat::FormatArgList{};
  WCHAR awcBuffer[kFastFormatBufferSize];
  if (!FormatIntoFastBuffer(awcBuffer, pszFormat, list)) return FormatUnbounded(pszFormat, list);
  return CXString(static_cast<LPCWSTR>(awcBuffer));
}

CXString formatString(const char* pszFormat, plat::FormatArgList& args) {
  WCHAR awcFormat[kFastFormatBufferSize];
  const int iWide = pszFormat == nullptr
                        ? 0
                        : MultiByteToWideChar(CP_ACP, 0, pszFormat, -1, awcFormat, kFastFormatBufferSize);
  if (iWide == 0) {
    const plat::FormatArgList list = args;
    args = plat::FormatArgList{};
    return FormatUnbounded(CXString(pszFormat), list);
  }
  return formatString(static_cast<LPCWSTR>(awcFormat), args);
}

CXString SafeFormatString(LPCWSTR pszFormat, plat::FormatArgList& args) {
  const plat::FormatArgList list = args;
  args = plat::FormatArgList{};
  try {
    return FormatUnbounded(pszFormat, list);
  } catch (...) {
    return CXString();
  }
}

CXString SafeFormatString(const char* pszFormat, plat::FormatArgList& args) {
  const plat::FormatArgList list = args;
  args = plat::FormatArgList{};
  try {
    return FormatUnbounded(CXString(pszFormat), list);
  } catch (...) {
    return CXString();
  }
}

CXString GetFormatStringSpecificationFromVariableArgList(LPCWSTR pszFormat) {
  try {
    return pszFormat == nullptr ? CXString(u"!") : CXString(pszFormat);
  } catch (...) {
    return CXString(u"!");
  }
}

CXString GetFormatStringSpecificationFromVariableArgList(const char* pszFormat) {
  try {
    return pszFormat == nullptr ? CXString(u"!") : CXString(pszFormat);
  } catch (...) {
    return CXString(u"!");
  }
}

CXString FormatLastErrorDisplayString(DWORD dwErrorCode, bool fIncludePrefix) {
  LPWSTR pszSystemText = nullptr;
  const DWORD dwChars = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      dwErrorCode, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&pszSystemText), 0,
      nullptr);
  CXString csMessage;
  if (dwChars == 0 || pszSystemText == nullptr) {
    // The attempt must not change what the caller reads as the last error.
    SetLastError(dwErrorCode);
    csMessage = u"Unknown value";
  } else {
    csMessage = CXString(pszSystemText, static_cast<int>(dwChars));
  }
  if (pszSystemText != nullptr) LocalFree(pszSystemText);

  const LPCWSTR pszPrefix = fIncludePrefix ? u"GetLastError()" : u"";
  CXString csResult;
  if (dwErrorCode != 0)
    csResult.Format(u"%s%s%u/0x%x: %s", pszPrefix, fIncludePrefix ? u" = " : u"", dwErrorCode, dwErrorCode,
                    csMessage.GetLpcwstr());
  else
    csResult.Format(u"%s%s%s", pszPrefix, fIncludePrefix ? u": " : u"", csMessage.GetLpcwstr());
  return csResult;
}

// ---------------------------------------------------------------------------
// Searching and replacing
// ---------------------------------------------------------------------------

char* SafeStrStrA(const char* pszText, const char* pszFind, size_t nMaxLength) {
  if (pszFind == nullptr || *pszFind == '\0') return const_cast<char*>(pszText);
  if (pszText == nullptr) return nullptr;
  for (size_t p = 0; p < nMaxLength && pszText[p] != '\0'; ++p) {
    for (size_t i = 0;; ++i) {
      if (pszFind[i] == '\0') return const_cast<char*>(pszText + p);
      if (p + i >= nMaxLength || pszText[p + i] != pszFind[i]) break;
    }
  }
  return nullptr;
}

CXString replaceSubString(const CXString& krcsSource, const CXString& krcsStringToFind,
                          const CXString& krcsStringToSubstitute) {
  if (krcsStringToFind.IsEmpty()) {
    X_VERIFY((!krcsStringToFind.IsEmpty()),
             u"OrdanUtilities::replaceSubString(): The search string is empty. Nothing will happen. Is this "
             u"a bug?!");
    return krcsSource;
  }
  if (-1 != krcsStringToSubstitute.Find(krcsStringToFind)) {
    X_VERIFY(
        (-1 == krcsStringToSubstitute.Find(krcsStringToFind)),
        u"OrdanUtilities::replaceSubString(): The substitution string (%s) includes the search string (%s)! "
        u"An infinite loop would result.",
        krcsStringToSubstitute.GetLpcwstr(), krcsStringToFind.GetLpcwstr());
    return krcsSource;
  }

  const int iFindLength = krcsStringToFind.GetLength();
  const long long llLimit =
      ReplacementGrowthLimit(krcsSource.GetLength(), krcsStringToSubstitute.GetLength());
  CXString csCurrent = krcsSource;
  // Each pass starts from the beginning again, so occurrences that a
  // replacement forms across its edges are replaced as well.
  for (int iPos = csCurrent.Find(krcsStringToFind); iPos != -1; iPos = csCurrent.Find(krcsStringToFind)) {
    csCurrent = csCurrent.Left(iPos) + krcsStringToSubstitute + csCurrent.Mid(iPos + iFindLength);
    if (csCurrent.GetLength() > llLimit) {
      X_VERIFY(
          (csCurrent.GetLength() <= llLimit),
          u"OrdanUtilities::replaceSubString(): Replacing (%s) with (%s) keeps producing the search string. "
          u"The text would grow without end.",
          krcsStringToFind.GetLpcwstr(), krcsStringToSubstitute.GetLpcwstr());
      return krcsSource;
    }
  }
  return csCurrent;
}

UINT ReplaceAllOccurrencesOfAnsiStringAndAppendToByteBuffer(const char* pInput, DWORD dwInputLength,
                                                            const char* pszFind, const char* pszReplacement,
                                                            ByteBuffer& roOutput) {
  if (pInput == nullptr) return 0;
  const BYTE* const pbInput = reinterpret_cast<const BYTE*>(pInput);
  const long long llFind = BoundedLengthA(pszFind);
  const long long llReplacement = BoundedLengthA(pszReplacement);
  if (llFind <= 0 || llReplacement < 0) {
    roOutput.appendLpbyte(pbInput, dwInputLength);
    return 0;
  }

  // Occurrences, left to right and without overlap, before the first 0 byte.
  std::vector<size_t> vOffsets;
  for (size_t nOffset = 0; nOffset < dwInputLength;) {
    const char* pMatch = SafeStrStrA(pInput + nOffset, pszFind, dwInputLength - nOffset);
    if (pMatch == nullptr) break;
    const size_t nMatch = static_cast<size_t>(pMatch - pInput);
    vOffsets.push_back(nMatch);
    nOffset = nMatch + static_cast<size_t>(llFind);
  }
  if (vOffsets.empty()) {
    roOutput.appendLpbyte(pbInput, dwInputLength);
    return 0;
  }

  const size_t nGrown = dwInputLength + vOffsets.size() * static_cast<size_t>(llReplacement) -
                        vOffsets.size() * static_cast<size_t>(llFind);
  roOutput.reserve(roOutput.size() + nGrown);
  size_t nFrom = 0;
  for (const size_t nMatch : vOffsets) {
    roOutput.insert(roOutput.end(), pbInput + nFrom, pbInput + nMatch);
    roOutput.insert(roOutput.end(), reinterpret_cast<const BYTE*>(pszReplacement),
                    reinterpret_cast<const BYTE*>(pszReplacement) + llReplacement);
    nFrom = nMatch + static_cast<size_t>(llFind);
  }
  roOutput.insert(roOutput.end(), pbInput + nFrom, pbInput + dwInputLength);
  return static_cast<UINT>(vOffsets.size());
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

LPWSTR getCharPtr(const CXString& krcsString) { return const_cast<CXString&>(krcsString).GetBuffer(-1); }

void parseCharacterSeparatedStrings(std::vector<CXString>& rvPieces, const CXString& krcsText,
                                    WCHAR wcSeparator, bool fTextOrder, bool fTrim) {
  CXString csRest = krcsText;
  for (bool fMore = true; fMore;) {
    CXString csPiece;
    const int iPos = csRest.ReverseFind(wcSeparator);
    if (iPos == -1) {
      csPiece = csRest;
      fMore = false;
    } else {
      csPiece = csRest.Mid(iPos + 1);
      csRest = csRest.Left(iPos);
    }
    if (fTrim) {
      csPiece.TrimRight();
      csPiece.TrimLeft();
    }
    if (!csPiece.IsEmpty()) rvPieces.push_back(csPiece);
  }
  if (fTextOrder) std::reverse(rvPieces.begin(), rvPieces.end());
}

bool WalkBufferToGetNextCharacter(const WCHAR*& rpPosition, int& riLeft, WCHAR& rwcCharacter) {
  if (riLeft < 1) return false;
  rwcCharacter = *rpPosition++;
  --riLeft;
  return true;
}

bool WalkBufferToParseWholeDecimalNumber(const WCHAR*& rpPosition, int& riLeft,
                                         NegativeNumAllowedEnum eNegativeAllowed, int& riValue) {
  if (riLeft < 1) return false;
  bool fNegative = false;
  if (*rpPosition == u'+') {
    ++rpPosition;
    --riLeft;
  } else if (*rpPosition == u'-' && eNegativeAllowed == NEGATIVE_NUM_ALLOWED) {
    fNegative = true;
    ++rpPosition;
    --riLeft;
  }
  // 32-bit arithmetic that wraps, done unsigned so the wrap is defined.
  uint32_t uValue = 0;
  bool fDigits = false;
  while (riLeft > 0 && *rpPosition >= u'0' && *rpPosition <= u'9') {
    uValue = uValue * 10u + static_cast<uint32_t>(*rpPosition - u'0');
    ++rpPosition;
    --riLeft;
    fDigits = true;
  }
  if (!fDigits) return false;
  riValue = static_cast<int>(fNegative ? 0u - uValue : uValue);
  return true;
}

}  // namespace OrdanUtilities
