#include "JtkfCapabilitiesHandler.h"

#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

constexpr int kPrintJtkf = 286;
constexpr int kMediaOrderCount = 176;
constexpr int kCoverFront = 197;
constexpr int kCoverBack = 198;
constexpr int kPageOverrides = 199;
constexpr int kInsertSheet = 200;
constexpr int kMediaCol = 210;
constexpr int kHoldForAuthentication = 943;
constexpr int kJobOriginatingUserDomain = 765;
constexpr int kJobOriginatingUserName = 278;
constexpr int kRequestingUserName = 82;

DM::tagFeatureEnum Feature(int iFeature) { return static_cast<DM::tagFeatureEnum>(iFeature); }

FeatureIdList MakeList(std::initializer_list<int> kaFeatures) {
  FeatureIdList oList;
  oList.Reserve(static_cast<uint32_t>(kaFeatures.size()));
  for (int iFeature : kaFeatures) oList.AddFeature(Feature(iFeature));
  return oList;
}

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

void JtkfCapabilitiesHandler::AddSupport(std::initializer_list<int> kaJobTicketFeatures,
                                         std::initializer_list<int> kaMediaColFeatures) {
  m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(SettingIdentifier(), MakeList({kPrintJtkf}), true);
  if (kaJobTicketFeatures.size() != 0) {
    m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(SettingIdentifier(Feature(kPrintJtkf)),
                                                                    MakeList(kaJobTicketFeatures), true);
  }
  if (kaMediaColFeatures.size() != 0) {
    m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(
        SettingIdentifier(Feature(kMediaCol), Feature(kPrintJtkf)), MakeList(kaMediaColFeatures), true);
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
