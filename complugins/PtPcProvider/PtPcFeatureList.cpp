/*
 * Passes each provider operation to a sequence of feature handlers and folds their answers into
 * one result. The handlers of one call work on the same documents, so a later one meets what an
 * earlier one wrote, and the order of the Append calls matters.
 */
#include "PtPcFeatureList.h"

#include "OrdanAssert.h"
#include "PrintTicketProvider.h"
#include "PtPcFeature.h"

namespace {

constexpr HRESULT khrErrorNotFound = static_cast<HRESULT>(0x80070490);

// The report of a conversion whose handlers failed; the call still succeeds.
void ReportHandlerFailure(bool fOK) {
  X_ASSERT(fOK,
           u"An error occurred, but returning S_OK anyway because the application can probably still print.  "
           u"Returning E_FAIL now would often prevent the user from printing.");
}

}  // namespace

PtPcFeatureList::PtPcFeatureList() = default;

PtPcFeatureList::~PtPcFeatureList() = default;

// The loops below use each pointer without a test, so a null handler must not be appended.
void PtPcFeatureList::Append(const OdqSharedPtr<PtPcFeature>& krshpoHandler) {
  m_vshpoHandlers.push_back(krshpoHandler);
}

void PtPcFeatureList::Clear() { m_vshpoHandlers.clear(); }

// The pointer is borrowed: it stays valid only while this list or another holder keeps the
// handler.
PtPcFeature* PtPcFeatureList::GetAt(size_t nIndex) const {
  return nIndex < m_vshpoHandlers.size() ? m_vshpoHandlers[nIndex].get() : nullptr;
}

// Each loop reads the size anew: a handler may not change the list, but the
// loop stays within it if one did.
void PtPcFeatureList::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                              PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) const {
  for (size_t n = 0; n < m_vshpoHandlers.size(); ++n)
    m_vshpoHandlers[n]->UpdatePrintCapabilities(roCapabilities, roPrintTicket, pDevmode);
}

bool PtPcFeatureList::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) const {
  bool fOK = true;
  for (size_t n = 0; n < m_vshpoHandlers.size(); ++n) {
    const HRESULT hr = m_vshpoHandlers[n]->ConvertPrintTicketToDevmode(roPrintTicket, pDevmode);
    if (hr < 0 && hr != khrErrorNotFound) fOK = false;
  }
  ReportHandlerFailure(fOK);
  return fOK;
}

bool PtPcFeatureList::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) const {
  bool fOK = true;
  for (size_t n = 0; n < m_vshpoHandlers.size(); ++n) {
    // Unlike the opposite direction, this one makes no exception for ERROR_NOT_FOUND: any negative
    // code counts as a failure.
    if (m_vshpoHandlers[n]->ConvertDevmodeToPrintTicket(roPrintTicket, roXDevmode) < 0) fOK = false;
  }
  ReportHandlerFailure(fOK);
  return fOK;
}

HRESULT PtPcFeatureList::ValidatePrintTicket(PrintTicketXmlDocument& roPrintTicket) const {
  HRESULT hrResult = S_PT_NO_CONFLICT;
  for (size_t n = 0; n < m_vshpoHandlers.size(); ++n) {
    const HRESULT hr = m_vshpoHandlers[n]->ValidatePrintTicket(roPrintTicket);
    // Once hrResult is negative the last test blocks further changes. The answers
    // S_PT_CONFLICT_RESOLVED, E_FAIL, E_POINTER give E_FAIL; without the two failures the conflict
    // code would stand.
    if (hr != S_OK && hr != S_PT_NO_CONFLICT && hrResult >= 0) hrResult = hr;
  }
  return hrResult;
}
