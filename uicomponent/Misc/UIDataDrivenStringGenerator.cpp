#include "UIDataDrivenStringGenerator.h"

#include "ProductData.h"
#include "DataModelIds.h"
#include "UITrayHandler.h"
#include "ValueId.h"

CXString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef&, const CXString& krcsText,
                                                     int32_t iRequest, int32_t) const {
  if (iRequest == STRING_REQUEST_MODEL_NAME && m_pProductData != nullptr) {
    const CXString csModel = m_pProductData->GetModelName();
    if (!csModel.IsEmpty()) return csModel;
  }
  return krcsText;
}

CXString UIDataDrivenStringGenerator::GetInputTrayDisplayString(int32_t iUITray, bool) const {
  const DataModelIds::tagValueEnum keInput =
      UITrayHandler::getInputTrayForUITray(static_cast<DataModelIds::tagValueEnum>(iUITray));
  if (keInput == DataModelIds::VAL_UNSPECIFIED) return CXString();
  return ValueId(keInput).GetDisplayString();
}
