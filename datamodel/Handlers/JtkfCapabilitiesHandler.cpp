#include "JtkfCapabilitiesHandler.h"

#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagFeatureEnum kPrintJtkf = static_cast<DM::tagFeatureEnum>(286);
constexpr DM::tagFeatureEnum kMediaOrderCount = static_cast<DM::tagFeatureEnum>(176);
constexpr DM::tagFeatureEnum kCoverFront = static_cast<DM::tagFeatureEnum>(197);
constexpr DM::tagFeatureEnum kCoverBack = static_cast<DM::tagFeatureEnum>(198);
constexpr DM::tagFeatureEnum kPageOverrides = static_cast<DM::tagFeatureEnum>(199);
constexpr DM::tagFeatureEnum kInsertSheet = static_cast<DM::tagFeatureEnum>(200);
constexpr DM::tagFeatureEnum kMediaCol = static_cast<DM::tagFeatureEnum>(210);
constexpr DM::tagFeatureEnum kHoldForAuthentication = static_cast<DM::tagFeatureEnum>(943);
constexpr DM::tagFeatureEnum kJobOriginatingUserDomain = static_cast<DM::tagFeatureEnum>(765);
constexpr DM::tagFeatureEnum kJobOriginatingUserName = static_cast<DM::tagFeatureEnum>(278);
constexpr DM::tagFeatureEnum kRequestingUserName = static_cast<DM::tagFeatureEnum>(82);

}  // namespace

JtkfCapabilitiesHandler::JtkfCapabilitiesHandler(ProductData* pProductData) : m_pProductData(pProductData) {}

JtkfCapabilitiesHandler::~JtkfCapabilitiesHandler() = default;

void JtkfCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void JtkfCapabilitiesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  if (m_pProductData == nullptr) return;
  CXString csSupport;
  m_pProductData->GetInfo(ProductData::PD_VTKQ_PARTIAL_SUPPORT, csSupport);
  switch (ProductData::GetPrintVtkqAttributesType(csSupport)) {
    case ProductData::VTKQ_ATTRIBUTES_FULL_SUPPORT:
      AddSupportForPrintJtkfAllFeatures();
      break;
    case ProductData::VTKQ_ATTRIBUTES_INSERTS_EXCEPTIONS:
      AddSupportForPrintVtkqInsertAndExceptionFeatures();
      break;
    case ProductData::VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS:
      AddSupportForPrintVtkqSpecialPagesFeatures();
      break;
    case ProductData::VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS_JOBORDERCOUNT:
      AddSupportForPrintVtkqSpecialPagesAndJobOrderCountFeatures();
      break;
    case ProductData::VTKQ_ATTRIBUTES_INSERTS_EXCEPTIONS_JOBORDERCOUNT:
      AddSupportForPrintVtkqInsertExceptionAndJobOrderCountFeatures();
      break;
    case ProductData::VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS_CAC:
      AddSupportForPrintVtkqSpecialPagesAndAccount();
      break;
    default:
      break;
  }
}

void JtkfCapabilitiesHandler::AddSupport(std::initializer_list<DM::tagFeatureEnum> kaJobTicketFeatures,
                                         std::initializer_list<DM::tagFeatureEnum> kaMediaColFeatures) {
  m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(SettingIdentifier(), FeatureIdList(kPrintJtkf), true);
  if (kaJobTicketFeatures.size() != 0) {
    m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(SettingIdentifier(kPrintJtkf),
                                                                    FeatureIdList(kaJobTicketFeatures), true);
  }
  if (kaMediaColFeatures.size() != 0) {
    m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(SettingIdentifier(kMediaCol, kPrintJtkf),
                                                                    FeatureIdList(kaMediaColFeatures), true);
  }
}

void JtkfCapabilitiesHandler::AddSupportForPrintJtkfAllFeatures() { AddSupport({}, {}); }

void JtkfCapabilitiesHandler::AddSupportForPrintVtkqInsertAndExceptionFeatures() {
  AddSupport({kInsertSheet, kPageOverrides}, {});
}

void JtkfCapabilitiesHandler::AddSupportForPrintVtkqSpecialPagesFeatures() {
  AddSupport({kCoverBack, kCoverFront, kInsertSheet, kPageOverrides}, {});
}

void JtkfCapabilitiesHandler::AddSupportForPrintVtkqSpecialPagesAndJobOrderCountFeatures() {
  AddSupport({kCoverBack, kCoverFront, kInsertSheet, kPageOverrides, kMediaCol}, {kMediaOrderCount});
}

void JtkfCapabilitiesHandler::AddSupportForPrintVtkqInsertExceptionAndJobOrderCountFeatures() {
  AddSupport({kInsertSheet, kPageOverrides, kMediaCol}, {kMediaOrderCount});
}

void JtkfCapabilitiesHandler::AddSupportForPrintVtkqSpecialPagesAndAccount() {
  AddSupport({kCoverBack, kCoverFront, kInsertSheet, kPageOverrides, kHoldForAuthentication, kJobOriginatingUserDomain,
              kJobOriginatingUserName, kRequestingUserName},
             {});
}

void JtkfCapabilitiesHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

void JtkfCapabilitiesHandler::UpdateCurrentSettings(FeatureServices&) {}

void JtkfCapabilitiesHandler::ProcessNotification(const INotification&, unsigned int) {}
