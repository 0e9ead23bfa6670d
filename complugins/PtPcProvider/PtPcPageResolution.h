#pragma once
// The core driver publishes "PageResolution" from the printer description;
// this handler gives each option the device's own name of that resolution
// and removes the options the device does not list. Capabilities only: the
// conversions stay with the core driver.
#include "PtPcFeature.h"

class CXString;

class PtPcPageResolution : public PtPcFeature {
 public:
  explicit PtPcPageResolution(OrdanPtProvider* poProvider);
  ~PtPcPageResolution() override;

  // E_FAIL, capabilities unchanged, when the device lists no resolution or
  // the capabilities have no "PageResolution".
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;

  // The product whose 200 and 300 dpi the Universal Print application does
  // not offer: a machine setting without default (value
  // "UniversalPrintLowResolutionProduct" of the product's versioned
  // "PrintTicketProvider" key); with none set the rule applies to no product.
  static CXString GetUniversalPrintLowResolutionProduct();
  static const WCHAR kszSettingsKey[];
  static const WCHAR kszLowResolutionProductValue[];
};
