#include "JtkfCapabilitiesHandler.h"

#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagFeatureEnum kPrintJtkf = DM::FEAT_KVND_PRINT_JTKF;
constexpr DM::tagFeatureEnum kMediaOrderCount = DM::FEAT_MEDIA_ORDER_COUNT;
constexpr DM::tagFeatureEnum kCoverFront = DM::FEAT_COVER_FRONT;
constexpr DM::tagFeatureEnum kCoverBack = DM::FEAT_COVER_BACK;
constexpr DM::tagFeatureEnum kPageOverrides = DM::FEAT_PAGE_OVERRIDES;
constexpr DM::tagFeatureEnum kInsertSheet = DM::FEAT_INSERT_SHEET;
constexpr DM::tagFeatureEnum kMediaCol = DM::FEAT_MEDIA_COL;
constexpr DM::tagFeatureEnum kHoldForAuthentication = DM::FEAT_HOLD_FOR_AUTHENTICATION;
constexpr DM::tagFeatureEnum kJobOriginatingUserDomain = DM::FEAT_JOB_ORIGINATING_USER_DOMAIN;
constexpr DM::tagFeatureEnum kJobOriginatingUserName = DM::FEAT_JOB_ORIGINATING_USER_NAME;
constexpr DM::tagFeatureEnum kRequestingUserName = DM::FEAT_REQUESTING_USER_NAME;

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
