/*
 * Provides free functions for text work: printf-style formatting, error descriptions, search and
 * replace, splitting, number parsing, and conversion between UTF-16, UTF-8 and the system code
 * page. Formatting tries a stack buffer first and falls back to a growing CXString, while the Safe
 * forms go straight to the latter and turn exceptions into empty text. The UTF-8 conversions ask
 * the platform for the size, then convert, and return either the whole result or an empty buffer.
 * Their failures are reported with the thread's last error, so the report has to follow the failed
 * call directly.
 */
#include "OrdanUtilities.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "ByteBuffer.h"
#include "CodePages.h"
#include "LastError.h"
#include "MessageText.h"
#include "OrdanAssert.h"
#include "OrdanUtilitiesMessages.h"

namespace {

constexpr int kFastFormatBufferSize = 2048;

// The fast path: the legacy bounded formatter writes at most 2047 units and
// gives -1 when the text does not fit (or a conversion is refused); then the
// unbounded path runs instead.
bool FormatIntoFastBuffer(WCHAR (&awcBuffer)[kFastFormatBufferSize], LPCWSTR pszFormat,
                          plat::FormatArgList args) {
  // The limit is one unit less than the buffer, which keeps a place for the terminator. A text of
  // 2047 units still fits and gets its zero at index 2047; one of 2048 gives -1 and goes to the
  // unbounded path.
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
  // The lengths are widened before 1 is added, so a length of INT_MAX does not overflow an int. A
  // source of 10 units with a substitute of 2 gives 11 * 3 * 4 + 4096 = 4228.
  return (static_cast<long long>(iSourceLength) + 1) * (static_cast<long long>(iSubstituteLength) + 1) * 4 +
         4096;
}

// A failed conversion: the message carries the thread's last error, read
// before anything else can change it.
void ReportConversionFailure(LPCWSTR pszFormat, unsigned uLine, LPCWSTR pszMethod) {
  const DWORD dwError = GetLastError();
  DebugMessageCategories oRequested, oMatched;
  // The error description is built only when the message is wanted. Each format passed in needs
  // one %s, which that description fills.
  if (!OrdanUtilitiesMessages::Wanted(DebugMessageCategories::utils, oRequested, oMatched)) return;
  OrdanUtilitiesMessages::Emit(oRequested, oMatched,
                               OrdanUtilities::SafeFormatString(
                                   pszFormat, OrdanUtilities::FormatLastErrorDisplayString(dwError, true)),
                               uLine, pszMethod);
}

}  // namespace

namespace OrdanUtilities {

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

CXString formatString(LPCWSTR pszFormat, plat::FormatArgList& args) {
  // The list is copied before the caller's one is reset, and both the fast attempt and the
  // fallback format from the copy. As the reset comes first, the caller's list is empty afterwards
  // even if formatting throws.
  const plat::FormatArgList list = args;
  args = plat::FormatArgList{};
  WCHAR awcBuffer[kFastFormatBufferSize];
  if (!FormatIntoFastBuffer(awcBuffer, pszFormat, list)) return FormatUnbounded(pszFormat, list);
  return CXString(static_cast<LPCWSTR>(awcBuffer));
}

CXString formatString(const char* pszFormat, plat::FormatArgList& args) {
  WCHAR awcFormat[kFastFormatBufferSize];
  // The count includes the terminator, so an empty format gives 1 and is not mistaken for a
  // failure. Zero means a null format, a failed conversion or a format too long for the buffer:
  // 2047 characters of one unit each fit with their terminator, 2048 do not.
  const int iWide =
      pszFormat == nullptr ? 0 : MultiByteStrToWideCharStr(pszFormat, awcFormat, kFastFormatBufferSize);
  if (iWide == 0) {
    const plat::FormatArgList list = args;
    args = plat::FormatArgList{};
    // This path has no fixed limit on the format's length, because CXString does the widening
    // instead of the stack buffer.
    return FormatUnbounded(CXString(pszFormat), list);
  }
  return formatString(static_cast<LPCWSTR>(awcFormat), args);
}

CXString SafeFormatString(LPCWSTR pszFormat, plat::FormatArgList& args) {
  const plat::FormatArgList list = args;
  args = plat::FormatArgList{};
  // Any exception becomes an empty text, so a caller cannot tell a failure from a format that
  // yields nothing. This suits reporting code, which must not raise a second error.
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
    // Hands back the format text itself, with no arguments applied; "!" stands for a null format
    // or one that could not be copied.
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
  // With the allocate flag the system creates the buffer and stores its address through the cast
  // pointer, so LocalFree has to release it below. Ignoring inserts leaves placeholders such as %1
  // in the text, as there are no arguments to fill them.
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
  // Code 5 with the prefix gives "GetLastError() = 5/0x5: " and then the message; without it the
  // text starts at "5/0x5: ". Code 0 leaves the number out and gives "GetLastError(): " and the
  // message.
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
  // An empty or null search text matches at the start. This is tested first, so a null text then
  // comes back as null too.
  if (pszFind == nullptr || *pszFind == '\0') return const_cast<char*>(pszText);
  if (pszText == nullptr) return nullptr;
  for (size_t p = 0; p < nMaxLength && pszText[p] != '\0'; ++p) {
    for (size_t i = 0;; ++i) {
      // The end of the search text is tested before the limit, so a match that ends exactly at the
      // limit counts. In "abc", "bc" is found with a limit of 3 but not with 2. The text needs no
      // terminator if the limit lies within it.
      if (pszFind[i] == '\0') return const_cast<char*>(pszText + p);
      if (p + i >= nMaxLength || pszText[p + i] != pszFind[i]) break;
    }
  }
  return nullptr;
}

CXString replaceSubString(const CXString& krcsSource, const CXString& krcsStringToFind,
                          const CXString& krcsStringToSubstitute) {
  // An empty search text could never be used up by replacing, so the source comes back unchanged.
  if (krcsStringToFind.IsEmpty()) {
    X_VERIFY((!krcsStringToFind.IsEmpty()),
             u"OrdanUtilities::replaceSubString(): The search string is empty. Nothing will happen. Is this "
             u"a bug?!");
    return krcsSource;
  }
  // Replacing "a" with "aa" would find a new "a" on each pass, so such a pair is refused before
  // the loop starts.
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
      // The untouched source is returned here, not the partly replaced text.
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
  // An empty replacement is allowed and deletes the matches. A null one, or a null or empty search
  // text, copies the input unchanged and counts 0.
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
    // Searching resumes behind the match, so "aaa" holds "aa" once. Replacements are not searched
    // again, unlike in replaceSubString: removing "ab" from "aabb" leaves "ab", and replacing "a"
    // with "aa" is fine.
    nOffset = nMatch + static_cast<size_t>(llFind);
  }
  if (vOffsets.empty()) {
    roOutput.appendLpbyte(pbInput, dwInputLength);
    return 0;
  }

  // An input of 10 bytes with 2 matches of 3 bytes, each replaced by 5, grows to 10 + 10 - 6 = 14.
  // Reserving that beyond the present content spares the inserts below from reallocating.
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
  // Copies the rest behind the last match, including anything after a 0 byte, where the search had
  // stopped.
  roOutput.insert(roOutput.end(), pbInput + nFrom, pbInput + dwInputLength);
  return static_cast<UINT>(vOffsets.size());
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

LPWSTR getCharPtr(const CXString& krcsString) { return const_cast<CXString&>(krcsString).GetBuffer(-1); }

// Cuts pieces off the end, so they arrive last first: "a,b,,c" gives c, b, a, or a, b, c in text
// order. Pieces are appended without clearing the vector, and the reversal covers every entry, so
// text order expects an empty vector on entry.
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
    // The test follows the trimming, so a piece of blanks is dropped when trimming is on and kept
    // when it is off. An empty text yields no pieces.
    if (!csPiece.IsEmpty()) rvPieces.push_back(csPiece);
  }
  if (fTextOrder) std::reverse(rvPieces.begin(), rvPieces.end());
}

bool WalkBufferToGetNextCharacter(const WCHAR*& rpPosition, int& riLeft, WCHAR& rwcCharacter) {
  // At the end of the buffer the position, the count and the character all stay as they were.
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
    // A '-' that is not allowed is not consumed; it then fails as a non-digit. An accepted sign
    // stays consumed even if no digit follows and the result is false.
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
  // The value is written only on success. For "-12x", 12 is subtracted from 0 unsigned, giving
  // 4294967284, which reads as -12, and the position stops at the x. "4294967296" wraps to 0.
  riValue = static_cast<int>(fNegative ? 0u - uValue : uValue);
  return true;
}

// ---------------------------------------------------------------------------
// Text encodings
// ---------------------------------------------------------------------------

ByteBuffer UTF8_Encode(LPCWSTR pszText, DWORD dwCount) {
  constexpr WCHAR kszMethod[] = u"OrdanUtilities::UTF8_Encode";
  ByteBuffer buf;
  if (pszText == nullptr || dwCount == 0) return buf;
  const int cchText = static_cast<int>(dwCount);  // 0xFFFFFFFF: -1, zero-terminated
  // This call only measures. With a count of -1 the size includes the terminator, so "A" takes 2
  // bytes; an explicit count of 1 gives just one byte and no zero.
  const int cbNeeded = WideCharToMultiByte(CP_UTF8, 0, pszText, cchText, nullptr, 0, nullptr, nullptr);
  if (cbNeeded <= 0) {
    ReportConversionFailure(u"Unicode to UTF8 failed because %s", __LINE__, kszMethod);
    return buf;
  }
  try {
    buf.assign(static_cast<size_t>(cbNeeded), 0);
  } catch (const std::bad_alloc&) {
    buf.clear();
  }
  // The size needed is at least 1, so an empty buffer here can only mean that the allocation
  // failed.
  if (buf.empty()) {
    OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__, kszMethod,
                                  u"Unable to allocate memory for UTF8 string");
    return buf;
  }
  const int cbWritten = WideCharToMultiByte(CP_UTF8, 0, pszText, cchText, reinterpret_cast<char*>(buf.data()),
                                            cbNeeded, nullptr, nullptr);
  // A differing count empties the buffer, so callers never receive a partial text.
  if (cbWritten != cbNeeded) {
    ReportConversionFailure(u"Unicode to UTF8 conversion failed because %s", __LINE__, kszMethod);
    buf.clear();
  }
  return buf;
}

ByteBuffer UTF8_Decode(const char* pszText, DWORD dwCount) {
  constexpr WCHAR kszMethod[] = u"OrdanUtilities::UTF8_Decode";
  ByteBuffer buf;
  if (pszText == nullptr || dwCount == 0) return buf;
  // One ASCII character and its terminator: the unit and a zero unit. Only
  // when the count covers both bytes, so nothing past the caller's bytes is
  // read and an explicit count never loses bytes behind the zero.
  const BYTE bFirst = static_cast<BYTE>(pszText[0]);
  // The count is tested before the second byte is read. For "A" the bytes 41 00 00 00 are
  // expected, just as the general path lays them down for two units.
  if (bFirst >= 1 && bFirst <= 0x7F && (dwCount == 0xFFFFFFFFu || dwCount == 2) && pszText[1] == 0)
    return ByteBuffer::createFromIntValue(bFirst);
  const int cbText = static_cast<int>(dwCount);  // 0xFFFFFFFF: -1, zero-terminated
  const int cchNeeded = MultiByteToWideChar(CP_UTF8, 0, pszText, cbText, nullptr, 0);
  if (cchNeeded <= 0) {
    ReportConversionFailure(u"UTF8 to Unicode conversion failed because %s", __LINE__, kszMethod);
    return buf;
  }
  try {
    // The size is counted in UTF-16 units, each taking two bytes in the result.
    buf.assign(static_cast<size_t>(cchNeeded) * sizeof(WCHAR), 0);
  } catch (const std::bad_alloc&) {
    buf.clear();
  }
  if (buf.empty()) {
    OrdanUtilitiesMessages::Write(DebugMessageCategories::utils, __LINE__, kszMethod,
                                  u"Unable to allocate memory for Unicode string");
    return buf;
  }
  // Converted into host units, then laid down little-endian.
  std::vector<WCHAR> vUnits(static_cast<size_t>(cchNeeded));
  const int cchWritten = MultiByteToWideChar(CP_UTF8, 0, pszText, cbText, vUnits.data(), cchNeeded);
  if (cchWritten != cchNeeded) {
    ReportConversionFailure(u"UTF8 to Unicode conversion  failed because %s", __LINE__, kszMethod);
    buf.clear();
    return buf;
  }
  for (size_t i = 0; i < vUnits.size(); ++i) {
    // The low byte goes first whatever the host's byte order: the unit 0x20AC is stored as AC 20.
    buf[2 * i] = static_cast<BYTE>(vUnits[i] & 0xFF);
    buf[2 * i + 1] = static_cast<BYTE>(vUnits[i] >> 8);
  }
  return buf;
}

int WideCharStrToMultiByteStr(LPCWSTR pszText, char* mbszDestination, size_t cbDestination) {
  // A destination without room is left untouched, and the last error is not set. A null
  // destination is a different request: it goes on and returns the size needed, terminator
  // included.
  if (cbDestination == 0 && mbszDestination != nullptr) return 0;
  if (pszText == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The platform call takes an int, so larger sizes are cut to INT_MAX rather than wrapping to a
  // negative number.
  const int cbMultiByte =
      cbDestination > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(cbDestination);
  const int iResult = WideCharToMultiByte(CP_ACP, 0, pszText, -1, mbszDestination,
                                          mbszDestination != nullptr ? cbMultiByte : 0, nullptr, nullptr);
  if (mbszDestination == nullptr) return iResult;
  X_ASSERT((mbszDestination == 0) || (iResult <= (int)cbMultiByte));
  // The source length of -1 makes the result count the terminator: "abc" gives 4, and index 3 is
  // set to zero.
  if (iResult > 0 && iResult <= cbMultiByte)
    mbszDestination[iResult - 1] = 0;
  else if (iResult == 0)
    mbszDestination[0] = 0;  // a failed conversion leaves the empty text, not a partial one
  return iResult;
}

int MultiByteStrToWideCharStr(const char* pszText, LPWSTR wszDestination, size_t cchDestination) {
  if (cchDestination == 0 && wszDestination != nullptr) return 0;
  if (pszText == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int cbWideChar =
      cchDestination > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(cchDestination);
  // The room is counted in units, not bytes. A text that does not fit gives 0, which the narrow
  // formatString relies on to choose its unbounded path.
  const int iResult =
      MultiByteToWideChar(CP_ACP, 0, pszText, -1, wszDestination, wszDestination != nullptr ? cbWideChar : 0);
  if (wszDestination == nullptr) return iResult;
  X_ASSERT((wszDestination == 0) || (iResult <= (int)cbWideChar));
  if (iResult > 0 && iResult <= cbWideChar)
    wszDestination[iResult - 1] = 0;
  else if (iResult == 0)
    wszDestination[0] = 0;  // a failed conversion leaves the empty text, not a partial one
  return iResult;
}

}  // namespace OrdanUtilities
