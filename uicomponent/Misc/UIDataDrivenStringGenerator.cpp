#include "UIDataDrivenStringGenerator.h"

#include "ProductData.h"
#include "ProductStringLoader.h"
#include "UIPickOneControlData.h"
#include "ValueId.h"

CXString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef&, const CXString& krcsText,
                                                     int32_t iRequest, int32_t) const {
  if (iRequest == STRING_REQUEST_MODEL_NAME && m_pProductData != nullptr) {
    const CXString csModel = m_pProductData->GetModelName();
    if (!csModel.IsEmpty()) return csModel;
  }
  return krcsText;
}

CXString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef&, const UIOptionData& kroOption) const {
  if (kroOption.getText() != 0) {
    const CXString csText = UIDecodeTextField(kroOption.getText());
    if (!csText.IsEmpty()) return csText;
  }
  const auto keValue = static_cast<DataModelIds::tagValueEnum>(kroOption.getValueEnum());
  if (m_pStringLoader != nullptr) {
    const CXString cs = m_pStringLoader->GetStringForValue(keValue);
    if (!cs.IsEmpty()) return cs;
  }
  return ValueId(keValue).GetDisplayString();
}
