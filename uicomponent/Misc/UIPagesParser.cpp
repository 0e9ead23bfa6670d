#include "UIPagesParser.h"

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

// The digits of a pending number: a span of the text (or of "1" for the
// start of a range typed without one).
struct PagesParserDigits {
  const WCHAR* pch = nullptr;
  int cch = 0;
  void Start(const WCHAR* p) {
    pch = p;
    cch = 1;
  }
  bool Empty() const { return cch == 0; }
};

}  // namespace

UIPagesParser::UIPagesParser(const CXString& krcsText, uint32_t uiMinimum, uint32_t uiMaximum,
                             bool fOpenRangesAllowed)
    : m_csText(krcsText), m_uiMinimum(uiMinimum), m_uiMaximum(uiMaximum), m_fOpenRangesAllowed(fOpenRangesAllowed) {}

void UIPagesParser::appendRange(uint32_t uiFrom, uint32_t uiTo, std::vector<PageRange>& rvRanges) const {
  if (uiFrom > m_uiMaximum || uiTo > m_uiMaximum)
    X_THROW(ExceptionPageNumberTooLarge,
            u"One or both of the from (%lu) and to (%lu) values exceed the maximum allowable page number (%lu)!",
            uiFrom, uiTo, m_uiMaximum);
  if (uiFrom < m_uiMinimum || uiTo < m_uiMinimum)
    X_THROW(ExceptionPageNumberTooSmall,
            u"One or both of the from (%lu) and to (%lu) values are below the minimum allowable page number (%lu)!",
            uiFrom, uiTo, m_uiMinimum);
  rvRanges.push_back(PageRange(uiFrom, uiTo));
}

void UIPagesParser::processCurrentNumbers(CXString& rcsFrom, CXString& rcsTo, std::vector<PageRange>& rvRanges) {
  if (rcsFrom.IsEmpty()) return;
  const uint32_t kuiFrom = PagesParserNumber(rcsFrom.GetLpcwstr(), rcsFrom.GetLength());
  appendRange(kuiFrom, rcsTo.IsEmpty() ? kuiFrom : PagesParserNumber(rcsTo.GetLpcwstr(), rcsTo.GetLength()), rvRanges);
  rcsFrom.Empty();
  rcsTo.Empty();
}

void UIPagesParser::parsePages(std::vector<PageRange>& rvRanges) {
  static const WCHAR s_szOne[] = u"1";
  std::vector<PageRange> vRanges;
  // The pending digits are spans of the text, not copies; an open end
  // takes the maximum as its to number.
  PagesParserDigits oFrom;
  PagesParserDigits oTo;
  bool fToMaximum = false;
  const auto kCommit = [&]() {
    if (oFrom.Empty()) return;
    const uint32_t kuiFrom = PagesParserNumber(oFrom.pch, oFrom.cch);
    appendRange(kuiFrom, fToMaximum ? m_uiMaximum : oTo.Empty() ? kuiFrom : PagesParserNumber(oTo.pch, oTo.cch),
                vRanges);
    oFrom = PagesParserDigits();
    oTo = PagesParserDigits();
    fToMaximum = false;
  };
  unsigned long ulState = 1;
  const WCHAR* const kpchText = m_csText.GetLpcwstr();
  const int kcch = m_csText.GetLength();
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
          oFrom.Start(kpchText + i);
          ulState = 2;
        } else if (kfDash) {
          oFrom.Start(s_szOne);
          ulState = 5;
        } else if (kfEnd) {
          fFinish = true;
        }
        break;
      case 2:
        if (kfDigit) {
          ++oFrom.cch;
        } else if (kfDash) {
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
          oFrom.Start(kpchText + i);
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
          oTo.Start(kpchText + i);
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
        if (kfDigit) {
          ++oTo.cch;
        } else if (kfDash) {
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
