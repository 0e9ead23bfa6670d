#include "CbrDataSource.h"

#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagValueEnum kUnknownApplication = static_cast<DM::tagValueEnum>(8835);  // unknown-application

}  // namespace

CbrDataSource::CbrDataSource() = default;

CbrDataSource::~CbrDataSource() = default;

void CbrDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
}

void CbrDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  // The anchor features follow once the integrator interfaces are declared.
}

void CbrDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
}

void CbrDataSource::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void CbrDataSource::ProcessNotification(const INotification&, unsigned int) {}

ValueId CbrDataSource::GetCurrentApplication() {
  X_VERIFY((0 != m_pSourceDataIntegratorInterfaces),
           u"The SourceDataIntegratorInterfaces member pointer is NULL. This method can only do the work if we've "
           u"received the SourceDataIntegratorInterfaces already.");
  // The calling application's value follows once the integrator interfaces are declared.
  return ValueId(kUnknownApplication);
}

void CbrDataSource::SetWebLinkUserRestrictions(const CXString& krcsValue, bool fIsSpecified) {
  m_csWebLinkUserRestrictions = krcsValue;
  m_fWebLinkUserRestrictionsSpecified = fIsSpecified;
  WriteWebLinkUserRestrictions();
}

void CbrDataSource::WriteWebLinkUserRestrictions() {}
