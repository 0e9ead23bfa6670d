// A model build through the device interface: the capabilities document,
// the colour-mode names, the product's constraint file, the driver's own
// features, the built-in constraints and the family's set, in this order.
#include "BasicExecutionContext.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConfiguredProductCodes.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DeviceInterface.h"
#include "DvcfTranslator.h"
#include "ExecutionContextLifetime.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OwnedCriticalResource.h"
#include "Printer.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace DM = DataModelIds;

void DeviceInterface::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  OwnedCriticalResource oLock(m_oCriticalResource);
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_poCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  TextResourceLoader::Initialize(m_hPrinter, false);

  const ByteBuffer kbufDvcf = m_oDevCapInterface.m_oCapabilitiesDocument;
  const CXString kcsDvcfPath = m_oDevCapInterface.m_sCapabilitiesDocumentPath;
  if (!kbufDvcf.empty() && (!m_fJoinsLearnedState || m_fPacksInstalled)) {
    OdqUniquePtr<DvcfTranslator> apoTranslator =
        roIntegratorInterfaces.GetDvcfTranslator(DvcfTranslator::EDVCF_DRIVER);
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_IMPORT_DVCF, CXString(__FILE__), CXString(u"IntegrateSourceData"), DWORD(__LINE__), false,
        CXString::FormatString(u"Dvcf Location: %s", kcsDvcfPath.GetLpcwstr())));
    apoTranslator->ImportFromBuffer(kbufDvcf, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                    AttributeTranslator::E_ACTION_REPLACE);
  }

  if (m_iDeviceModelCheckState != 0) {
    m_oTarvosVCDs.UpdateDatamodelOverrideStrings(m_pProductData, m_poCapabilitiesIntegrator);
  } else if (m_eBidiFlag == BIDI_ENABLED) {
    m_oTarvosVCDs.InitializeWithCapabilities(ThreadedBidi::UPDATE_ONCE_IN_BACKGROUND, m_sPort, m_pProductData,
                                             m_poCapabilitiesIntegrator);
  } else if (m_eBidiFlag == BIDI_ENABLED_ONCE) {
    m_oTarvosVCDs.InitializeWithCapabilities(ThreadedBidi::UPDATE_ONCE, m_sPort, m_pProductData,
                                             m_poCapabilitiesIntegrator);
  }

  if (m_pProductData != nullptr) {
    CXString csConstraints;
    m_pProductData->GetPath(ProductData::PD_XML_CONSTRAINT, csConstraints);
    if (!csConstraints.IsBlank()) roIntegratorInterfaces.ImportXmlConstraints(csConstraints);
  }

  const DM::tagValueEnum keFamily =
      m_pProductData != nullptr ? m_pProductData->GetControllerFamily(true) : DM::VAL_UNSPECIFIED;
  IntegrateProductCapabilities(roIntegratorInterfaces);
  AddCommonConstraints(roIntegratorInterfaces.GetConstraintsIntegrator());
  IntegrateSourceDataCommon(roIntegratorInterfaces);

  const SettingIdentifier koFamily(FeatureId(CXString(u"kvnd-printer-controller-family")));
  roIntegratorInterfaces.GetDefaultSettings().GetOptionFeatureFromContext(koFamily).SetValue(ValueId(keFamily), true,
                                                                                            false);
  m_poCapabilitiesIntegrator->AddOptionsCapability(koFamily, {ValueId(keFamily)}, true);

  switch (keFamily) {
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS:
      IntegrateSourceDataGlinter(roIntegratorInterfaces);
      break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR:
      IntegrateSourceDataPellor(roIntegratorInterfaces);
      break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON:
      IntegrateSourceDataProduction(roIntegratorInterfaces);
      break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK:
      IntegrateSourceDataFennickController(roIntegratorInterfaces);
      break;
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE:   // kvnd-discovery
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK:  // kvnd-ferrow
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_A1:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:
      IntegrateSourceDataDiscovery(roIntegratorInterfaces);
      break;
    default:
      break;
  }

  if (m_pProductData != nullptr &&
      ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UNIVERSAL_DRIVER,
                                       m_pProductData->GetPrinterProductUniqueId()))
    IntegrateSourceDataUniversal(roIntegratorInterfaces);

  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UNIVERSAL_DRIVER,
                                       Printer(m_hPrinter).GetPrinterProductUniqueIdFromIniFile())) {
    // Installed for the universal driver: no configuration file of its own.
    const Condition koAlways(ConstrainableFeature(FeatureId(CXString(u"kvnd-driver-pdl"))), DM::NOT_EQUAL_TO,
                             DM::VAL_UNSPECIFIED,
                             ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED));
    IConstraintsIntegratorMkII& roConstraints = roIntegratorInterfaces.GetConstraintsIntegrator();
    for (const char16_t* psz : {u"kvnd-dev-configuration-file", u"kvnd-dev-generate-config-file-button"})
      roConstraints.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
          koAlways, Condition(ConstrainableFeature(FeatureId(CXString(psz))), DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
          ConstraintMkIIOptions())));
  }

  IntegrateDriverLanguageForMonitor(roIntegratorInterfaces);
}

void DeviceInterface::IntegrateSourceDataGlinter(SourceDataIntegratorInterfaces& roInterfaces) {
  AddGlinterConstraints1(roInterfaces);
}

void DeviceInterface::IntegrateSourceDataPellor(SourceDataIntegratorInterfaces& roInterfaces) {
  AddCommonPellorConstraints(roInterfaces.GetConstraintsIntegrator());
}

void DeviceInterface::IntegrateSourceDataProduction(SourceDataIntegratorInterfaces&) {}

void DeviceInterface::IntegrateSourceDataFennickController(SourceDataIntegratorInterfaces&) {}

void DeviceInterface::IntegrateSourceDataDiscovery(SourceDataIntegratorInterfaces&) {}

void DeviceInterface::IntegrateSourceDataUniversal(SourceDataIntegratorInterfaces& roInterfaces) {
  AddUniversalConstraints(roInterfaces.GetConstraintsIntegrator());
}
