#include "UIDataDrivenStringGenerator.h"

#include "ProductData.h"

CXString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef&, const CXString& krcsText,
                                                     int32_t iRequest, int32_t) const {
  if (iRequest == STRING_REQUEST_MODEL_NAME && m_pProductData != nullptr) {
    const CXString csModel = m_pProductData->GetModelName();
    if (!csModel.IsEmpty()) return csModel;
  }
  return krcsText;
}
