// The resolution that a print-quality level puts into a DEVMODE.
#include "../../datamodel/DataModelIds.h"
#include "Devmode.h"
#include "OrdanUtilities.h"
#include "ProductData.h"

namespace OrdanUtilities {

void MergeMsResolutionForPrintQualityLevel(DEVMODEW* pDevmode, ProductData* pProductData, void* /*hPrinter*/,
                                           DataModelIds::tagValueEnum eQuality, ULONGLONG ullFields) {
  if ((ullFields & 0x40) == 0 || pProductData == nullptr || pDevmode == nullptr) return;
  SHORT sResolution = 600;
  switch (eQuality) {
    case DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION:
      if (pProductData->IsSetHighResolution1200()) sResolution = 1200;
      break;
    case DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_QUALITY:
      if (pProductData->IsSetHighQuality300()) sResolution = 300;
      break;
    case DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED:
      if (pProductData->IsSetHighSpeed300()) sResolution = 300;
      break;
    default:
      break;
  }
  pDevmode->dmPrintQuality = sResolution;
  pDevmode->dmYResolution = sResolution;
}

}  // namespace OrdanUtilities
