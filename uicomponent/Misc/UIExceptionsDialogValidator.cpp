#include "UIExceptionsDialogValidator.h"

UIExceptionsDialogValidator::UIExceptionsDialogValidator(DataModelFeatureServices* pFeatureServices,
                                                         ListOfFeaturesRef oFeatures, void* pvCustomData, HWND hwnd)
    : m_pFeatureServices(pFeatureServices), m_oFeatures(std::move(oFeatures)), m_pvCustomData(pvCustomData), m_hwnd(hwnd) {}

UIExceptionsDialogValidator::~UIExceptionsDialogValidator() = default;

bool UIExceptionsDialogValidator::validate() { return true; }
