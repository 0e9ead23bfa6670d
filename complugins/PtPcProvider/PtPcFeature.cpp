/*
 * Supplies the answers a handler inherits for each operation it does not override; they are
 * success codes, which PtPcFeatureList takes neither as a failure nor as a conflict.
 */
#include "PtPcFeature.h"

#include "PrintTicketProvider.h"

PtPcFeature::PtPcFeature(OrdanPtProvider* poProvider) : m_poProvider(poProvider) {}

PtPcFeature::~PtPcFeature() = default;

HRESULT PtPcFeature::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument&, PrintTicketXmlDocument&, DEVMODEW*) {
  return S_OK;
}

HRESULT PtPcFeature::ConvertPrintTicketToDevmode(PrintTicketXmlDocument&, DEVMODEW*) { return S_OK; }

HRESULT PtPcFeature::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument&, XDevmode&) { return S_OK; }

HRESULT PtPcFeature::ValidatePrintTicket(PrintTicketXmlDocument&) { return S_PT_NO_CONFLICT; }
