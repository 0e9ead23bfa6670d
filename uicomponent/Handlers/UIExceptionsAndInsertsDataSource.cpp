#include "UIExceptionsAndInsertsDataSource.h"

UIExceptionsAndInsertsDataSource::UIExceptionsAndInsertsDataSource(ProductData& roProductData) : m_pProductData(&roProductData) {}

UIExceptionsAndInsertsDataSource::~UIExceptionsAndInsertsDataSource() = default;

void UIExceptionsAndInsertsDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIExceptionsAndInsertsDataSource::UpdateCurrentSettings(FeatureServices&) {}

void UIExceptionsAndInsertsDataSource::ProcessNotification(const INotification&, unsigned int) {}
