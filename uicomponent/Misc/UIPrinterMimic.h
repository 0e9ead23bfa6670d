#pragma once
// The printer mimic: the picture of the printer as configured. The
// product's PMM file maps conditions on settings to picture file names in
// sections ("[BASE_MIMIC]", "[TRAY_OVERLAY]", "[OUTPUT_OVERLAY]",
// "[MED_MIMIC]"); each query parses the text afresh. The file is product
// data from a package: a picture name that is not a plain file name makes
// its line match nothing, and a condition on a feature the dictionaries do
// not know fails without creating one.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;
class ProductData;
class ValueId;

class PANELKIT_API UIPrinterMimic {
 public:
  // Loads the product's PMM file; the services are not kept.
  UIPrinterMimic(ProductData& roProductData, DataModelFeatureServices* pFeatureServices);
  // The PMM file's bytes as given.
  explicit UIPrinterMimic(const ByteBuffer& krFile);
  UIPrinterMimic(const UIPrinterMimic& kroOther) = default;
  UIPrinterMimic& operator=(const UIPrinterMimic& kroOther) = default;
  virtual ~UIPrinterMimic();
  virtual void dump() const;

  // The picture names for the current settings; empty for none.
  CXString getImage(DataModelFeatureServices& roFeatureServices);
  CXString getTrayOverlay(DataModelFeatureServices& roFeatureServices);
  CXString getOutputOverlay(DataModelFeatureServices& roFeatureServices);
  // Appends every picture of "[MED_MIMIC]" in file order; no condition is
  // read, so the services may be null.
  void getMEDMimics(DataModelFeatureServices* pFeatureServices, std::vector<CXString>* pvNames);

 protected:
  CXString ParseMimicMappings(DataModelFeatureServices* pFeatureServices, const CXString& krcsSection,
                              std::vector<CXString>* pvNames);
  // Moves the section's next mapping line from the rest into the line;
  // false at the end of the section or of the text.
  bool GetMimicMappingLine(CXString& rcsRest, CXString& rcsLine);
  ValueId GetValueForMimicFeature(DataModelFeatureServices& roFeatureServices, CXString csKeyword);

 private:
  ByteBuffer m_oFile;
};
