#include "JtkfCapabilitiesHandler.h"

#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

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
  m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(
      SettingIdentifier(), FeatureIdList(DM::FEAT_PRINT_Jtkf), true);
  if (kaJobTicketFeatures.size() != 0) {
    m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(
        SettingIdentifier(DM::FEAT_PRINT_Jtkf), FeatureIdList(kaJobTicketFeatures), true);
  }
  if (kaMediaColFeatures.size() != 0) {
    m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(
        SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_PRINT_Jtkf), FeatureIdList(kaMediaColFeatures),
        true);
  }
}

void JtkfCapabilitiesHandler::AddSupportForPrintJtkfAllFeatures() { AddSupport({}, {}); }

void JtkfCapabilitiesHandler::AddSupportForPrintVtkqInsertAndExceptionFeatures() {
  AddSupport({DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_EXCEPTION}, {});
}

void JtkfCapabilitiesHandler::AddSupportForPrintVtkqSpecialPagesFeatures() {
  AddSupport({DM::FEAT_COVER_BACK, DM::FEAT_COVER_FRONT, DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_EXCEPTION}, {});
}

void JtkfCapabilitiesHandler::AddSupportForPrintVtkqSpecialPagesAndJobOrderCountFeatures() {
  AddSupport({DM::FEAT_COVER_BACK, DM::FEAT_COVER_FRONT, DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_EXCEPTION,
              DM::FEAT_MEDIA_COL},
             {DM::FEAT_MEDIA_ORDER_COUNT});
}

void JtkfCapabilitiesHandler::AddSupportForPrintVtkqInsertExceptionAndJobOrderCountFeatures() {
  AddSupport({DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_EXCEPTION, DM::FEAT_MEDIA_COL},
             {DM::FEAT_MEDIA_ORDER_COUNT});
}

void JtkfCapabilitiesHandler::AddSupportForPrintVtkqSpecialPagesAndAccount() {
  AddSupport({DM::FEAT_COVER_BACK, DM::FEAT_COVER_FRONT, DM::FEAT_PAGE_INSERT, DM::FEAT_PAGE_EXCEPTION,
              DM::FEAT_HOLD_FOR_AUTHENTICATION, DM::FEAT_JOB_ORIGINATING_USER_DOMAIN,
              DM::FEAT_JOB_ORIGINATING_USER_NAME, DM::FEAT_REQUESTING_USER_NAME},
             {});
}

void JtkfCapabilitiesHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

void JtkfCapabilitiesHandler::UpdateCurrentSettings(FeatureServices&) {}

void JtkfCapabilitiesHandler::ProcessNotification(const INotification&, unsigned int) {}
