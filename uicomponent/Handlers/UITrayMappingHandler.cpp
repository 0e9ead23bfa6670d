#include "UITrayMappingHandler.h"

UITrayMappingHandler::UITrayMappingHandler(HANDLE hPrinter) : m_hPrinter(hPrinter) {}

UITrayMappingHandler::~UITrayMappingHandler() = default;

void UITrayMappingHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UITrayMappingHandler::UpdateCurrentSettings(FeatureServices&) {}

void UITrayMappingHandler::ProcessNotification(const INotification&, unsigned int) {}
