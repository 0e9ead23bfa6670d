#include "UINaturalLanguageColorHandler.h"

UINaturalLanguageColorHandler::UINaturalLanguageColorHandler(ProductData& roProductData) : m_pProductData(&roProductData) {}

UINaturalLanguageColorHandler::~UINaturalLanguageColorHandler() = default;

void UINaturalLanguageColorHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UINaturalLanguageColorHandler::UpdateCurrentSettings(FeatureServices&) {}

void UINaturalLanguageColorHandler::ProcessNotification(const INotification&, unsigned int) {}
