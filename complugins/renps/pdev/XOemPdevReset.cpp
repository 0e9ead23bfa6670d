// The job data a PostScript PDEV hands to its successor when the core driver
// resets it in the middle of a job.
#include "XOemPdev.h"

void XOemPdev::ExchangeJobItems(XOemPdev& roOther) {
  if (&roOther == this) return;
  m_mapItems.swap(roOther.m_mapItems);
  m_mapTelemetryStrings.swap(roOther.m_mapTelemetryStrings);
  m_mapTelemetryNumbers.swap(roOther.m_mapTelemetryNumbers);
}
