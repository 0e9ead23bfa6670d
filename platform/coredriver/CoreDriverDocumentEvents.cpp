/*
 * Plays the core driver's side of document events towards a plug-in's DocumentEvent. Calls to the
 * plug-in pass through DrvDocumentEvent, which also logs the event code, and apart from the filter
 * query itself they are first put to Wanted, which asks the plug-in for its event list once and
 * remembers the answer. Creating or resetting a context runs as a PRE and POST pair, either in one
 * go or split over PreEvent and a later PostEvent. In the split form the DEVMODE pointer handed
 * out by the plug-in waits in m_pPendingDevmode.
 */
#include "CoreDriverDocumentEvents.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// The core driver's room for the filter list: every code it knows.
constexpr UINT kcFilterRoom = 14;

// Widened to DWORD before adding, since two WORDs can exceed 16 bits. Both sizes come from the
// block itself, so callers check dmSize first.
DWORD PublicDevmodeBytes(const DEVMODEW* pDm) { return DWORD(pDm->dmSize) + pDm->dmDriverExtra; }
}  // namespace

CoreDriverDocumentEvents::CoreDriverDocumentEvents(IPrintOemUI2* pPlugin, HANDLE hPrinter,
                                                   std::u16string strDriverName, std::u16string strDeviceName)
    : m_pPlugin(pPlugin),
      m_hPrinter(hPrinter),
      m_strDriverName(std::move(strDriverName)),
      m_strDeviceName(std::move(strDeviceName)) {}

HRESULT CoreDriverDocumentEvents::DrvDocumentEvent(HDC hdc, INT iEsc, ULONG cbIn, void* pvIn, ULONG cbOut,
                                                   void* pvOut, INT& riResult) {
  // Set before the call, so the result is defined without a plug-in and when the plug-in writes
  // none.
  riResult = DOCUMENTEVENT_UNSUPPORTED;
  if (m_pPlugin == nullptr) return E_NOTIMPL;
  // Logged before the call, so events that fail are in the list too; without a plug-in nothing is
  // logged.
  m_vRaised.push_back(iEsc);
  return m_pPlugin->DocumentEvent(m_hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, &riResult);
}

CoreDriverDocumentEvents::FilterAnswer CoreDriverDocumentEvents::QueryFilter(UINT cRoom) {
  // The codes follow the header in place: room for 14 adds 14 * 4 = 56 bytes. Even a room of 0
  // gets one slot, while cElementsAllocated still says 0.
  const size_t kcbRecord = offsetof(DOCEVENT_FILTER, aDocEventCall) + sizeof(DWORD) * std::max<UINT>(cRoom, 1);
  std::vector<BYTE> vRecord(kcbRecord, 0);
  auto* pFilter = reinterpret_cast<DOCEVENT_FILTER*>(vRecord.data());
  pFilter->cbSize = UINT(kcbRecord);
  pFilter->cElementsAllocated = cRoom;
  FilterAnswer oAnswer{};
  oAnswer.hr = DrvDocumentEvent(nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, ULONG(kcbRecord), pFilter,
                                oAnswer.iResult);
  oAnswer.cElementsNeeded = pFilter->cElementsNeeded;
  oAnswer.cElementsReturned = pFilter->cElementsReturned;
  // The plug-in may report more codes than it had room for; the copy must stay inside the record.
  // The answer keeps the reported count unchanged.
  const UINT kcCodes = std::min(pFilter->cElementsReturned, cRoom);
  oAnswer.vCodes.assign(pFilter->aDocEventCall, pFilter->aDocEventCall + kcCodes);
  return oAnswer;
}

bool CoreDriverDocumentEvents::Wanted(INT iEsc) {
  // The creation of a context comes before any list could be asked for.
  if (iEsc == DOCUMENTEVENT_CREATEDCPRE) return true;
  if (!m_fFilterAsked) {
    // Set before asking, so a failed query is not repeated for later events.
    m_fFilterAsked = true;
    const FilterAnswer koAnswer = QueryFilter(kcFilterRoom);
    // Only S_OK together with DOCUMENTEVENT_SUCCESS makes the list binding; otherwise all events
    // are sent. A binding but empty list stops everything except DOCUMENTEVENT_CREATEDCPRE.
    m_fFilterGiven = koAnswer.hr == S_OK && koAnswer.iResult == DOCUMENTEVENT_SUCCESS;
    if (m_fFilterGiven) m_vFilter = koAnswer.vCodes;
  }
  return !m_fFilterGiven || std::find(m_vFilter.begin(), m_vFilter.end(), DWORD(iEsc)) != m_vFilter.end();
}

CoreDriverDocumentEvents::ContextAnswer CoreDriverDocumentEvents::PreAndPost(HDC hdc, INT iPre, ULONG cbIn,
                                                                             void* pvIn) {
  ContextAnswer oAnswer;
  DEVMODEW* pHandedOut = nullptr;
  if (Wanted(iPre)) {
    oAnswer.hrPre = DrvDocumentEvent(hdc, iPre, cbIn, pvIn, sizeof(pHandedOut), &pHandedOut, oAnswer.iPreResult);
  } else {
    oAnswer.hrPre = S_OK;
  }
  // Without a DEVMODE from the plug-in there is nothing to give back, so no POST event follows.
  if (pHandedOut == nullptr) return oAnswer;
  oAnswer.fDevmodeHandedOut = true;
  const auto* kpbDevmode = reinterpret_cast<const BYTE*>(pHandedOut);
  // The bytes are copied now because the pointer is no longer valid after POST. With dmSize 220
  // and 100 private bytes, 320 are copied. A shorter dmSize skips the copy, but the block is still
  // offered back.
  if (pHandedOut->dmSize >= sizeof(DEVMODEW))
    oAnswer.vDevmode.assign(kpbDevmode, kpbDevmode + PublicDevmodeBytes(pHandedOut));
  // The POST event gives the DEVMODE back to the plug-in, which frees it.
  const INT kiPost = iPre + 1;
  // For a first context this is where the filter query runs, so the plug-in sees it between PRE
  // and POST.
  if (Wanted(kiPost)) {
    oAnswer.hrPost = DrvDocumentEvent(hdc, kiPost, sizeof(pHandedOut), &pHandedOut, 0, nullptr, oAnswer.iPostResult);
  }
  return oAnswer;
}

CoreDriverDocumentEvents::ContextAnswer CoreDriverDocumentEvents::CreateDc(HDC hdc, DEVMODEW* pApplicationDevmode,
                                                                           bool fInformationContext) {
  // The record lives on the stack and points into this object's strings, so it holds only for the
  // duration of the call.
  DOCEVENT_CREATEDCPRE oRecord{};
  oRecord.pszDriver = m_strDriverName.data();
  oRecord.pszDevice = m_strDeviceName.data();
  oRecord.pdm = pApplicationDevmode;
  oRecord.bIC = fInformationContext ? TRUE : FALSE;
  return PreAndPost(hdc, DOCUMENTEVENT_CREATEDCPRE, sizeof(oRecord), &oRecord);
}

CoreDriverDocumentEvents::ContextAnswer CoreDriverDocumentEvents::ResetDc(HDC hdc, DEVMODEW* pNewDevmode) {
  DEVMODEW* pIn = pNewDevmode;
  // A reset passes the address of a DEVMODE pointer, not a record as creation does.
  return PreAndPost(hdc, DOCUMENTEVENT_RESETDCPRE, sizeof(pIn), &pIn);
}

// A filtered event yields DOCUMENTEVENT_UNSUPPORTED with S_OK and leaves no entry in m_vRaised.
INT CoreDriverDocumentEvents::SimpleEvent(HDC hdc, INT iEsc, HRESULT* phr) {
  INT iResult = DOCUMENTEVENT_UNSUPPORTED;
  HRESULT hr = S_OK;
  if (Wanted(iEsc)) hr = DrvDocumentEvent(hdc, iEsc, 0, nullptr, 0, nullptr, iResult);
  if (phr != nullptr) *phr = hr;
  return iResult;
}

INT CoreDriverDocumentEvents::Event(HDC hdc, INT iEsc, ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut,
                                    HRESULT* phr) {
  INT iResult = DOCUMENTEVENT_UNSUPPORTED;
  HRESULT hr = S_OK;
  if (Wanted(iEsc)) hr = DrvDocumentEvent(hdc, iEsc, cbIn, pvIn, cbOut, pvOut, iResult);
  if (phr != nullptr) *phr = hr;
  return iResult;
}

// The first half of PreAndPost, for callers that do work between the two events. Call PostEvent
// before the next PreEvent, which overwrites the pending pointer, with null too if nothing was
// handed out.
CoreDriverDocumentEvents::ContextAnswer CoreDriverDocumentEvents::PreEvent(HDC hdc, INT iPre, DEVMODEW* pDevmode,
                                                                           bool fInformationContext) {
  ContextAnswer oAnswer;
  DEVMODEW* pHandedOut = nullptr;
  DOCEVENT_CREATEDCPRE oRecord{};
  oRecord.pszDriver = m_strDriverName.data();
  oRecord.pszDevice = m_strDeviceName.data();
  oRecord.pdm = pDevmode;
  oRecord.bIC = fInformationContext ? TRUE : FALSE;
  DEVMODEW* pIn = pDevmode;
  const bool kfCreate = iPre == DOCUMENTEVENT_CREATEDCPRE;
  if (Wanted(iPre)) {
    // Size and pointer must be chosen by the same test: the full record for creation, a pointer to
    // the DEVMODE pointer for other events.
    oAnswer.hrPre = DrvDocumentEvent(hdc, iPre, kfCreate ? sizeof(oRecord) : sizeof(pIn),
                                     kfCreate ? static_cast<void*>(&oRecord) : static_cast<void*>(&pIn),
                                     sizeof(pHandedOut), &pHandedOut, oAnswer.iPreResult);
  } else {
    oAnswer.hrPre = S_OK;
  }
  m_pPendingDevmode = pHandedOut;
  if (pHandedOut != nullptr) {
    oAnswer.fDevmodeHandedOut = true;
    const auto* kpbDevmode = reinterpret_cast<const BYTE*>(pHandedOut);
    if (pHandedOut->dmSize >= sizeof(DEVMODEW))
      oAnswer.vDevmode.assign(kpbDevmode, kpbDevmode + PublicDevmodeBytes(pHandedOut));
  }
  return oAnswer;
}

INT CoreDriverDocumentEvents::PostEvent(HDC hdc, INT iPost, HRESULT* phr) {
  DEVMODEW* pHandedOut = m_pPendingDevmode;
  // Cleared before the event, so the same DEVMODE is not given back twice. With nothing pending
  // the event still goes out, if wanted, carrying a null pointer.
  m_pPendingDevmode = nullptr;
  return Event(hdc, iPost, sizeof(pHandedOut), &pHandedOut, 0, nullptr, phr);
}
