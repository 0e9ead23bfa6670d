#include "UIPagesParser.h"

#include <algorithm>
#include <climits>

#include "ExceptionClasses.h"
#include "OrdanAssert.h"

namespace {

// A digit string as a number; beyond the signed 32-bit range it is the
// largest signed 32-bit number.
uint32_t PagesParserNumber(const WCHAR* pch, int cch) {
  uint64_t ui = 0;
  for (int i = 0; i < cch; ++i) {
    ui = ui * 10 + static_cast<uint64_t>(pch[i] - u'0');
    if (ui > static_cast<uint64_t>(INT_MAX)) return static_cast<uint32_t>(INT_MAX);
  }
  return static_cast<uint32_t>(ui);
}

bool PagesParserIsDigit(WCHAR ch) { return ch >= u'0' && ch <= u'9'; }

// Reads the run of digits from p on as a number (PagesParserNumber's
// value) and returns the end of the run.
const WCHAR* PagesParserScanNumber(const WCHAR* p, const WCHAR* const kpEnd, uint32_t& rui) {
  // Held at one past the largest signed 32-bit number once beyond it.
  constexpr uint64_t kuiBeyond = static_cast<uint64_t>(INT_MAX) + 1;
  uint64_t ui = 0;
  for (; p != kpEnd; ++p) {
    const uint64_t kuiDigit = static_cast<uint64_t>(*p) - u'0';
    if (kuiDigit > 9) break;
    ui = std::min(ui * 10 + kuiDigit, kuiBeyond);
  }
  rui = ui > static_cast<uint64_t>(INT_MAX) ? static_cast<uint32_t>(INT_MAX) : static_cast<uint32_t>(ui);
  return p;
}

// A pending number, read as its digits are.
struct PagesParserDigits {
  uint32_t ui = 0;
  bool fSet = false;
  void Start(uint32_t uiValue) {
    ui = uiValue;
    fSet = true;
  }
  bool Empty() const { return !fSet; }
};

// The bounds check of UIPagesParser::appendRange, kept here so that the
// parse loop need not call out for each range.
void PagesParserAppend(uint32_t uiFrom, uint32_t uiTo, uint32_t uiMinimum, uint32_t uiMaximum,
                       std::vector<PageRange>& rvRanges) {
  if (uiFrom > uiMaximum || uiTo > uiMaximum)
    X_THROW(ExceptionPageNumberTooLarge,
            u"One or both of the from (%lu) and to (%lu) values exceed the maximum allowable page number (%lu)!",
            uiFrom, uiTo, uiMaximum);
  if (uiFrom < uiMinimum || uiTo < uiMinimum)
    X_THROW(ExceptionPageNumberTooSmall,
            u"One or both of the from (%lu) and to (%lu) values are below the minimum allowable page number (%lu)!",
            uiFrom, uiTo, uiMinimum);
  rvRanges.push_back(PageRange(uiFrom, uiTo));
}

}  // namespace

UIPagesParser::UIPagesParser(const CXString& krcsText, uint32_t uiMinimum, uint32_t uiMaximum,
                             bool fOpenRangesAllowed)
    : m_csText(krcsText), m_uiMinimum(uiMinimum), m_uiMaximum(uiMaximum), m_fOpenRangesAllowed(fOpenRangesAllowed) {}

void UIPagesParser::appendRange(uint32_t uiFrom, uint32_t uiTo, std::vector<PageRange>& rvRanges) const {
  PagesParserAppend(uiFrom, uiTo, m_uiMinimum, m_uiMaximum, rvRanges);
}

void UIPagesParser::processCurrentNumbers(CXString& rcsFrom, CXString& rcsTo, std::vector<PageRange>& rvRanges) {
  if (rcsFrom.IsEmpty()) return;
  const uint32_t kuiFrom = PagesParserNumber(rcsFrom.GetLpcwstr(), rcsFrom.GetLength());
  appendRange(kuiFrom, rcsTo.IsEmpty() ? kuiFrom : PagesParserNumber(rcsTo.GetLpcwstr(), rcsTo.GetLength()), rvRanges);
  rcsFrom.Empty();
  rcsTo.Empty();
}

void UIPagesParser::parsePages(std::vector<PageRange>& rvRanges) {
  std::vector<PageRange> vRanges;
  // A run of digits is read in one step; an open end takes the maximum as
  // its to number.
  PagesParserDigits oFrom;
  PagesParserDigits oTo;
  bool fToMaximum = false;
  const auto kCommit = [&]() {
    if (oFrom.Empty()) return;
    PagesParserAppend(oFrom.ui, fToMaximum ? m_uiMaximum : oTo.Empty() ? oFrom.ui : oTo.ui, m_uiMinimum, m_uiMaximum,
                      vRanges);
    oFrom = PagesParserDigits();
    oTo = PagesParserDigits();
    fToMaximum = false;
  };
  unsigned long ulState = 1;
  const WCHAR* const kpchText = m_csText.GetLpcwstr();
  const int kcch = m_csText.GetLength();
  const WCHAR* const kpchEnd = kpchText + kcch;
  // Reads the digits from i on into roDigits; i is left on the last digit.
  const auto kScan = [&](PagesParserDigits& roDigits, int& ri) {
    uint32_t ui = 0;
    ri = static_cast<int>(PagesParserScanNumber(kpchText + ri, kpchEnd, ui) - kpchText) - 1;
    roDigits.Start(ui);
  };
  // One step past the last character: the end of the text. A NUL inside the
  // text is a character like any other, not its end.
  for (int i = 0; i <= kcch; ++i) {
    const bool kfEnd = i == kcch;
    const WCHAR kch = kfEnd ? WCHAR(0) : kpchText[i];
    const bool kfDigit = !kfEnd && PagesParserIsDigit(kch);
    const bool kfDash = !kfEnd && kch == u'-';
    const bool kfComma = !kfEnd && kch == u',';
    const bool kfSpace = !kfEnd && kch == u' ';
    if (!kfEnd && !kfDigit && !kfDash && !kfComma && !kfSpace)
      X_THROW(ExceptionPagesFormat, u"Encountered an invalid character (%c)!", kch);
    bool fFinish = false;
    switch (ulState) {
      case 1:
        if (kfDigit) {
          kScan(oFrom, i);
          ulState = 2;
        } else if (kfDash) {
          oFrom.Start(1);
          ulState = 5;
        } else if (kfEnd) {
          fFinish = true;
        }
        break;
      case 2:
        // Never a digit: the run was read whole.
        if (kfDash) {
          ulState = 4;
        } else if (kfComma) {
          kCommit();
          ulState = 1;
        } else if (kfSpace) {
          ulState = 3;
        } else {
          fFinish = true;
        }
        break;
      case 3:
      case 7:
        if (kfDigit) {
          kCommit();
          kScan(oFrom, i);
          ulState = 2;
        } else if (kfDash) {
          if (ulState == 7)
            X_THROW(ExceptionPagesFormat,
                    u"Already done with the second number in a range and had not, yet, received a valid delimiter "
                    u"when '%c' was encountered!",
                    kch);
          ulState = 4;
        } else if (kfComma) {
          kCommit();
          ulState = 1;
        } else if (kfEnd) {
          fFinish = true;
        }
        break;
      case 4:
      case 5:
        if (kfDigit) {
          kScan(oTo, i);
          ulState = 6;
        } else if (kfDash) {
          X_THROW(ExceptionPagesFormat, u"Expecting a number next, but encountered '%c'!", kch);
        } else if ((kfComma || kfEnd) && ulState == 5) {
          X_THROW(ExceptionPagesFormat,
                  u"Bad format. Ranges can't be open-ended on both sides. The lower-range was already unspecified, "
                  u"so the second number must be specified.Expecting a number next, but encountered '%c'!",
                  kch);
        } else if (kfComma || kfEnd) {
          if (!m_fOpenRangesAllowed)
            X_THROW(ExceptionPagesFormat,
                    u"Bad format. This PagesParser instance does not allow an open-ended range of the form 'n -'. "
                    u"Expecting a number next, but encountered '%c'!",
                    kch);
          fToMaximum = true;
          if (kfEnd) {
            fFinish = true;
          } else {
            kCommit();
            ulState = 1;
          }
        }
        break;
      case 6:
        if (kfDash) {
          X_THROW(ExceptionPagesFormat, u"Already getting the second number in a range, but encountered '%c'!", kch);
        } else if (kfComma) {
          kCommit();
          ulState = 1;
        } else if (kfSpace) {
          kCommit();
          ulState = 7;
        } else {
          fFinish = true;
        }
        break;
      default:
        X_ASSERT((false), u"Unrecognized parser state 0x%lx!", ulState);
        return;
    }
    if (fFinish) break;
  }
  kCommit();
  if (vRanges.empty())
    X_THROW(ExceptionPagesFormat,
            u"No page ranges detected in the specified format string, '%s'. This is considered a formatting error.",
            kpchText);
  rvRanges = std::move(vRanges);
}
