// Capabilities documents, Kmsf replies and restrictions documents from
// untrusted bytes, read as the device's data is: as outside data, each into
// a fresh model. The first byte picks the reader: 0 a Kmsf reply (tailored by
// the operation it names), 1 a printer's capabilities document completed for
// every context on import, 2 a restrictions document; the rest is the
// document. An import may only fail with a JtkfParseException, and what it
// left in the settings must export again (an export may refuse with the same
// exception, never crash).
#include <cstdint>
#include <memory>

#include "../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "AttributeFilterCreator.h"
#include "ByteBuffer.h"
#include "CbrTranslator.h"
#include "DvcfTranslator.h"
#include "FuzzSupport.h"
#include "JtkfParseException.h"
#include "SpecialPagesServices.h"

using namespace capabilitiestests;

namespace {

struct Model {
  CapabilitiesTestModel oModel;
  AttributeFilterCreator oCreator{oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  SpecialPagesServices oSpecialPages{oModel.GetFeatureRefComponents(), oModel.m_oCurrent};
  Settings oRestrictions{MakeStore(DM::SETTINGS_TEMP, oModel.m_oFeatureChanges, oModel.m_oEvents,
                                   oModel.m_oCapabilities)};

  std::unique_ptr<AttributeTranslatorForXml> Translator(uint8_t uiKind) {
    if (uiKind == 2)
      return std::make_unique<CbrTranslator>(
          oCreator.CreateAttributeFilter(DM::FPE_CBR_FEATURES, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE), oCreator,
          oModel.m_oCapabilities, oModel.m_oUpgradeServices, oRestrictions);
    const bool kfKmsf = uiKind == 0;
    return std::make_unique<DvcfTranslator>(
        kfKmsf ? DvcfTranslator::EDVCF_KMSF : DvcfTranslator::EDVCF_PRINTER, std::vector<CXString>(),
        ValueId(DM::VAL_UNSPECIFIED),
        kfKmsf ? DvcfTranslator::EDVCF_DO_NOT_FULLY_POPULATE_ON_IMPORT : DvcfTranslator::EDVCF_FULLY_POPULATE_ON_IMPORT,
        oModel.m_oUpgradeServices, &oSpecialPages, oCreator, oModel.m_oCapabilities, oModel.Capabilities(),
        oModel.m_oStandard, oModel.m_oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL),
        oModel.m_oPrinter, oModel.m_oCurrent);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t kuiKind = data[0] % 3;
  ByteBuffer oDocument;
  oDocument.assign(data + 1, data + size);
  Model oModel;
  std::unique_ptr<AttributeTranslatorForXml> apo = oModel.Translator(kuiKind);
  try {
    apo->ImportFromBuffer(oDocument, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                          AttributeTranslator::E_ACTION_REPLACE);
  } catch (const JtkfParseException&) {
    return 0;
  }
  ByteBuffer oExported;
  try {
    apo->ExportToBuffer(oExported, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
  } catch (const JtkfParseException&) {
  }
  return 0;
}
