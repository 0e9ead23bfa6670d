#pragma once
// The rules of the printer's model that its product data keep in their
// constraint file (the units a job setting needs among them), for a model
// that has no device interface to bring them: a model started from a
// stored state shows and takes no setting that the rules forbid, as one
// with the device does. A printer whose product data name no such file,
// or whose file cannot be read, adds none.
#include "DataSource.h"
#include "PlatformTypes.h"

class ProductConstraintFile final : public DataSource {
 public:
  ProductConstraintFile() = default;
  ProductConstraintFile(const ProductConstraintFile&) = delete;
  ProductConstraintFile& operator=(const ProductConstraintFile&) = delete;

  // The printer whose product data name the file; the handle stays the
  // caller's.
  void SetPrinter(HANDLE hPrinter) { m_hPrinter = hPrinter; }

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  HANDLE m_hPrinter = nullptr;
};
