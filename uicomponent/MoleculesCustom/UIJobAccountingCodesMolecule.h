#pragma once
// The job accounting codes molecules. This portion: the choice of the
// accounting dialog (158 standard, 159 network, 160 the family and billing
// types) from the device's accounting systems, which the event processor
// makes for its accounting requests.
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class DataModelFeatureServices;

class PANELKIT_API UIJobAccountingCodesMolecule {
 public:
  // 0 when the device reports no accounting system, or none this knows (a
  // failed check).
  static int32_t calculateDialogIdFromCapabilities(DataModelFeatureServices* pFeatureServices);
};
