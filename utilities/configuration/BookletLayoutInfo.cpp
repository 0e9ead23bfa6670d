#include "BookletLayoutInfo.h"

namespace {

BookletSheet* NewSheet() { return new BookletSheet{nullptr, nullptr, {0, 0, 0, 0}}; }

}  // namespace

BookletLayoutInfo::BookletLayoutInfo(INT nLogicalPages, bool fReverseOrder)
    : m_pFirstSheet(nullptr),
      m_pLastSheet(nullptr),
      m_nSheets(0),
      m_nLogicalPages(nLogicalPages),
      m_fReverseOrder(fReverseOrder),
      m_fLayoutGenerated(false),
      m_pAnnotationPages(nullptr) {
  // A negative page count gives no sheets.
  if (nLogicalPages > 0) m_nSheets = nLogicalPages / 4 + (nLogicalPages % 4 != 0 ? 1 : 0);
  for (INT i = 0; i < m_nSheets; ++i) {
    BookletSheet* pSheet = NewSheet();
    pSheet->pPrev = m_pLastSheet;
    if (m_pLastSheet != nullptr) {
      m_pLastSheet->pNext = pSheet;
    } else {
      m_pFirstSheet = pSheet;
    }
    m_pLastSheet = pSheet;
  }
}

BookletLayoutInfo::BookletLayoutInfo(const BookletLayoutInfo& other)
    : m_pFirstSheet(nullptr),
      m_pLastSheet(nullptr),
      m_nSheets(0),
      m_nLogicalPages(0),
      m_fReverseOrder(false),
      m_fLayoutGenerated(false),
      m_pAnnotationPages(nullptr) {
  CopyFrom(other);
}

BookletLayoutInfo& BookletLayoutInfo::operator=(const BookletLayoutInfo& other) {
  if (this != &other) {
    FreeAll();
    CopyFrom(other);
  }
  return *this;
}

BookletLayoutInfo::~BookletLayoutInfo() { FreeAll(); }

void BookletLayoutInfo::FreeAll() {
  BookletSheet* pSheet = m_pFirstSheet;
  while (pSheet != nullptr) {
    BookletSheet* pNext = pSheet->pNext;
    delete pSheet;
    pSheet = pNext;
  }
  m_pFirstSheet = m_pLastSheet = nullptr;
  delete[] m_pAnnotationPages;
  m_pAnnotationPages = nullptr;
  m_nSheets = 0;
}

void BookletLayoutInfo::CopyFrom(const BookletLayoutInfo& other) {
  m_nLogicalPages = other.m_nLogicalPages;
  m_fReverseOrder = other.m_fReverseOrder;
  m_fLayoutGenerated = other.m_fLayoutGenerated;
  m_nSheets = other.m_nSheets;
  for (const BookletSheet* pSource = other.m_pFirstSheet; pSource != nullptr; pSource = pSource->pNext) {
    BookletSheet* pSheet = NewSheet();
    for (int k = 0; k < 4; ++k) pSheet->nPage[k] = pSource->nPage[k];
    pSheet->pPrev = m_pLastSheet;
    if (m_pLastSheet != nullptr) {
      m_pLastSheet->pNext = pSheet;
    } else {
      m_pFirstSheet = pSheet;
    }
    m_pLastSheet = pSheet;
  }
  if (other.m_pAnnotationPages != nullptr) {
    m_pAnnotationPages = new INT[m_nSheets > 0 ? m_nSheets : 1];
    for (INT i = 0; i < m_nSheets; ++i) m_pAnnotationPages[i] = other.m_pAnnotationPages[i];
  }
}

bool BookletLayoutInfo::GenerateBookletLayoutInfo() {
  const INT S = m_nSheets;
  auto page = [this](INT n) { return n > m_nLogicalPages ? 0 : n; };
  BookletSheet* pSheet = m_fReverseOrder ? m_pLastSheet : m_pFirstSheet;
  for (INT i = 1; i <= 2 * S && pSheet != nullptr; ++i) {
    const INT nOdd = page(2 * i - 1);
    const INT nEven = page(2 * i);
    const bool fFirstHalf = i <= S;
    const int iSlot = fFirstHalf ? 0 : 2;
    if (m_fReverseOrder) {
      pSheet->nPage[iSlot] = nEven;
      pSheet->nPage[iSlot + 1] = nOdd;
    } else {
      pSheet->nPage[iSlot] = nOdd;
      pSheet->nPage[iSlot + 1] = nEven;
    }
    // Forward through the first half, back through the second (the other way
    // round with the reverse flag), staying on the end record.
    const bool fMoveNext = fFirstHalf != m_fReverseOrder;
    BookletSheet* pMove = fMoveNext ? pSheet->pNext : pSheet->pPrev;
    if (pMove != nullptr) pSheet = pMove;
  }
  m_fLayoutGenerated = true;
  return true;
}

void BookletLayoutInfo::PopulateLastLogPageInfo() {
  if (!m_fLayoutGenerated) GenerateBookletLayoutInfo();
  if (m_pAnnotationPages != nullptr) return;
  m_pAnnotationPages = new INT[m_nSheets > 0 ? m_nSheets : 1];
  INT i = 0;
  for (const BookletSheet* pSheet = m_pFirstSheet; pSheet != nullptr && i < m_nSheets;
       pSheet = pSheet->pNext) {
    m_pAnnotationPages[i++] = pSheet->nPage[3] != 0 ? pSheet->nPage[3] : pSheet->nPage[0];
  }
}

bool BookletLayoutInfo::CanPrintAnnotation(INT nLogicalPage, bool* pfFirstSheet) {
  if (m_pAnnotationPages == nullptr) PopulateLastLogPageInfo();
  if (m_nSheets <= 0) return false;
  for (INT i = 0; i < m_nSheets; ++i) {
    if (m_pAnnotationPages[i] == nLogicalPage) {
      if (pfFirstSheet != nullptr) *pfFirstSheet = m_pAnnotationPages[i] == m_pAnnotationPages[0];
      return true;
    }
  }
  return false;
}

void BookletLayoutInfo::RetreiveLayoutForLogPageNo(INT nLogicalPage, INT& rnSheet, INT* pnPages) {
  rnSheet = -1;
  for (int k = 0; k < 4; ++k) pnPages[k] = -1;
  const INT S = m_nSheets;
  if (S == 1 || nLogicalPage == 1 || nLogicalPage == 2 || nLogicalPage == 4 * S - 1 ||
      nLogicalPage == 4 * S) {
    rnSheet = 1;
    pnPages[0] = m_fReverseOrder ? 1 : 2;
    pnPages[1] = m_fReverseOrder ? 2 : 1;
    pnPages[2] = m_fReverseOrder ? 4 : 3;
    return;
  }
  if (!m_fLayoutGenerated) GenerateBookletLayoutInfo();
  INT nSheet = m_fReverseOrder ? S : 1;
  for (const BookletSheet* pSheet = m_pFirstSheet; pSheet != nullptr; pSheet = pSheet->pNext) {
    for (int k = 0; k < 4; ++k) {
      if (pSheet->nPage[k] == nLogicalPage) {
        for (int j = 0; j < 4; ++j) pnPages[j] = pSheet->nPage[j];
        rnSheet = nSheet;
        return;
      }
    }
    nSheet += m_fReverseOrder ? -1 : 1;
  }
}
