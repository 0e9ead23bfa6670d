#pragma once
// The secure-print PIN between a print ticket and the model. The Print
// Schema has no keyword for it, so the PIN travels in the private string
// parameter "JobSimpleSecurePrint" as the Base64 of its UTF-16 units, the
// form peers speak. In the model it is "kvnd-job-password-override", stored
// only in its protected form (settingssecrets), so that no DEVMODE carries it
// in the clear; validation removes a PIN that breaks the printer's passcode
// rules. The PIN is never written into a report or debug message.
#include "PtPcFeature.h"

class CXString;

class PtPcJobSimpleSecurePrint : public PtPcFeature {
 public:
  explicit PtPcJobSimpleSecurePrint(OrdanPtProvider* poProvider);
  ~PtPcJobSimpleSecurePrint() override;

  // True when the call's list holds "kvnd-job-type"; otherwise reported.
  bool IsSimpleSecurePrintSupported();

  // The definition goes first under the root; an old one is removed also
  // when the model does not support secure print.
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // The model's override is removed first, whatever the ticket holds.
  HRESULT ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;
  // No initialiser for an empty override or one this user cannot read.
  HRESULT ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket, XDevmode& roXDevmode) override;
  // S_PT_CONFLICT_RESOLVED, the initialiser removed, for a PIN that breaks
  // the rules of "job-password" or is no text; S_PT_NO_CONFLICT otherwise.
  HRESULT ValidatePrintTicket(PrintTicketXmlDocument& roPrintTicket) override;

  // The ticket's Base64 form of a PIN and back. False for Base64 that
  // decodes to an odd number of bytes (no text), reported without the data.
  static CXString EncodePin(const CXString& krcsPin);
  static bool DecodePin(const CXString& krcsBase64, CXString& rcsPin);

 private:
  // The initialiser's value text: S_OK, or S_FALSE when the ticket has none.
  HRESULT ReadTicketValue(PrintTicketXmlDocument& roPrintTicket, CXString& rcsValue);
};
