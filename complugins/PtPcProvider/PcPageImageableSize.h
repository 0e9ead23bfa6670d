#pragma once
// Publishes "PageImageableSize" in the capabilities of XPS and PDF drivers:
// the sheet as the ticket's orientation presents it and the area inside the
// product's margins an application may draw in. The conversions keep the
// base behaviour.
#include "PtPcFeature.h"

class PcPageImageableSize : public PtPcFeature {
 public:
  explicit PcPageImageableSize(OrdanPtProvider* poProvider);
  ~PcPageImageableSize() override;

  // The result of the ticket's orientation read (S_OK without a ticket).
  HRESULT UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                  PrintTicketXmlDocument& roPrintTicket, DEVMODEW* pDevmode) override;

  // All in microns; margins left, top, right, bottom of the portrait sheet.
  struct Margins {
    LONG lLeft, lTop, lRight, lBottom;
  };
  struct ImageableArea {
    LONG lSizeWidth, lSizeHeight, lOriginWidth, lOriginHeight, lExtentWidth, lExtentHeight;
  };
  static ImageableArea ComputeImageableArea(LONG lWidth, LONG lHeight, const Margins& kroMargins,
                                            bool fLandscape, bool fReverse);
};
