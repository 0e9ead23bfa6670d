#include "SavedSettingsMgr.h"

SavedSettingsMgr::SavedSettingsMgr(const CXString& krcsApplicationName, HANDLE hPrinter, LONG lWorkflowType,
                                   bool fFlag)
    : m_csApplicationName(krcsApplicationName), m_hPrinter(hPrinter), m_lWorkflowType(lWorkflowType), m_fFlag(fFlag) {}

SavedSettingsMgr::~SavedSettingsMgr() = default;

void SavedSettingsMgr::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void SavedSettingsMgr::UpdateCurrentSettings(FeatureServices&) {}
