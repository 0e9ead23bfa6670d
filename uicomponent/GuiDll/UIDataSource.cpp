#include "UIDataSource.h"

#include "UIMiscHandler.h"
#include "UITrayHandler.h"

UIDataSource::UIDataSource(ProductData& roProductData, HANDLE hPrinter)
    : m_pProductData(&roProductData),
      m_hPrinter(hPrinter),
      m_apoTrayHandler(std::make_unique<UITrayHandler>(&roProductData)),
      m_apoMiscHandler(std::make_unique<UIMiscHandler>()) {}

UIDataSource::~UIDataSource() = default;

void UIDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIDataSource::UpdateCurrentSettings(FeatureServices&) {}

void UIDataSource::ProcessNotification(const INotification&, unsigned int) {}
