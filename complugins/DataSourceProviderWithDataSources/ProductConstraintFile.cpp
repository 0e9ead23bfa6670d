/*
 * Finds the constraint file's path in the printer's product data and hands it to the integrator,
 * leaving quietly at each step that yields nothing.
 */
#include "ProductConstraintFile.h"

#include <exception>

#include "CXString.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "ProductData.h"
#include "SourceDataIntegratorInterfaces.h"

void ProductConstraintFile::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  if (m_hPrinter == nullptr) return;
  ProductData oProduct;
  // The product data are looked up anew on each call, so a handle given to SetPrinter counts from
  // the next integration.
  if (!oProduct.Initialize(m_hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString())) return;
  CXString csConstraints;
  // A lookup that succeeds with a blank path is treated like a failed one.
  if (!oProduct.GetPath(ProductData::PD_XML_CONSTRAINT, csConstraints) || csConstraints.IsBlank()) return;
  try {
    roIntegratorInterfaces.ImportXmlConstraints(csConstraints);
  } catch (const std::exception& kroException) {
    // The model stands without the rules, as it would without the file.
    X_DEBUG_MSG(DebugMessageCategories::errors, u"The model's constraint file %s was not taken: %s",
                csConstraints.GetLpcwstr(), OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
  }
}
