// Job tickets from untrusted bytes, read as a job-ticket file is: through a
// JtkfTranslator, as outside data, with a filter that lets every setting in
// (so that every element form is reached). The first
// byte picks the list-of-values action; the rest is the document. An import
// may only fail with a JtkfParseException. Invariant: what an import left
// in the settings exports to a document that always imports (an export that
// itself fails is allowed), and from there the export and import are a fixed
// point: the second export, imported and exported again, is unchanged. (The
// first export may still differ from the second: a group element made for an
// attribute that was then not written, such as an empty list, stays behind
// empty.)
#include <cstdint>
#include <memory>
#include <string>

#include "../datamodel/translators/tests/JtkfTestSupport.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeFilterCreator.h"
#include "ByteBuffer.h"
#include "FuzzSupport.h"
#include "JtkfParseException.h"
#include "JtkfTranslator.h"
#include "SpecialPagesServices.h"

using namespace capabilitiestests;

namespace {

struct Model {
  CapabilitiesTestModel oModel;
  AttributeFilterCreator oCreator{oModel.m_oCapabilities, DM::DM_MODE_DOC_AND_DEVICE};
  SpecialPagesServices oSpecialPages{oModel.GetFeatureRefComponents(), oModel.m_oCurrent};

  std::unique_ptr<JtkfTranslator> Translator(Settings& ro) {
    return MakeJtkfTranslator(oModel, oCreator, &oSpecialPages, ro,
                              OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(
                                  oModel.m_oCapabilities, DM::IOECONTEXT_INCLUSIVE, false)));
  }
};

// The settings' raw compact ticket; false when the export refuses them.
bool Export(JtkfTranslator& ro, ByteBuffer& roOut) {
  try {
    ro.ExportToBuffer(roOut, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
    return true;
  } catch (const JtkfParseException&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Model* s_poModel = new Model();
  if (size == 0) return 0;
  const auto eAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + data[0] % 3);
  ByteBuffer oDocument;
  oDocument.assign(data + 1, data + size);

  Settings oFirst(s_poModel->oModel.m_oStandard.GetSettingsContext());
  std::unique_ptr<JtkfTranslator> apoFirst = s_poModel->Translator(oFirst);
  try {
    apoFirst->ImportFromBuffer(oDocument, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, eAction);
  } catch (const JtkfParseException&) {
    return 0;
  }
  ByteBuffer oExported;
  if (!Export(*apoFirst, oExported)) return 0;

  // Imports the document into fresh settings and exports them again.
  auto fnImportAndExport = [&](const ByteBuffer& krDocument, ByteBuffer& rOut) {
    Settings oSettings(s_poModel->oModel.m_oStandard.GetSettingsContext());
    std::unique_ptr<JtkfTranslator> apo = s_poModel->Translator(oSettings);
    try {
      apo->ImportFromBuffer(krDocument, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                            AttributeTranslator::E_ACTION_REPLACE);
    } catch (const JtkfParseException&) {
      CHECK(false);  // a document the export wrote must import
    }
    CHECK(Export(*apo, rOut));
  };
  ByteBuffer oSecond, oThird;
  fnImportAndExport(oExported, oSecond);
  fnImportAndExport(oSecond, oThird);
  CHECK(oThird == oSecond);
  return 0;
}
