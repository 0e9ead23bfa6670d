// Capabilities documents over the model's settings, as translators, files
// and registry values, and the constraint and restriction imports the
// manager hands to the services that own them.
#include "ByteBuffer.h"
#include "CapabilitiesManager.h"
#include "CbrServices.h"
#include "DataModelManager.h"
#include "DefaultSettings.h"
#include "OrdanAssert.h"
#include "RegistryKey.h"
#include "Settings.h"
#include "SpecialPagesServices.h"
#include "ValueId.h"
#include "XmlConstraintServices.h"

namespace DM = DataModelIds;

// Moves capabilities documents between the model and files, byte buffers or registry values, and
// passes constraint and restriction documents to their services. The export and import methods
// build a translator here, use it for a single operation and drop it at the end of the statement,
// while GetDvcfTranslator hands one to its caller. The translator is given the model's live
// settings: the capabilities, three default sets and the current settings. Registry transfers go
// through a ByteBuffer and two shared block helpers, so absent and empty data are treated in one
// place.
OdqUniquePtr<DvcfTranslator> DataModelManager::CreateDvcfTranslator(
    DvcfTranslator::DvcfContentsOfInterestEnum eContents,
    const std::vector<CXString>& krvcsRequestedAttributes, const ValueId& kroOperation,
    IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
    DvcfTranslator::DvcfFullyPopulateOnImportEnum ePolicy) {
  // Three sets come from this one object: the set the caller picks, then the supplemental and
  // printer sets, which are passed whatever the choice.
  DefaultSettings& roDefaults = GetDefaultSettingsRef();
  // Several of these getters create their service on first use, and C++ leaves the order of
  // constructor arguments open, so each getter must work whichever of them runs first.
  return OdqUniquePtr<DvcfTranslator>(new DvcfTranslator(
      eContents, krvcsRequestedAttributes, kroOperation, ePolicy, GetTranslatorUpgradeServicesRef(),
      &GetSpecialPagesServices(), *this, GetFeaturePoliciesRef(),
      GetCapabilitiesRef().GetCapabilitiesSettings(), roDefaults.GetSettings(eDefaultSettings),
      roDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL),
      roDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_PRINTER), GetCurrentSettingsRef()));
}

// The caller owns the translator. It gets fixed choices: no requested attributes, an unspecified
// operation, the standard defaults and full population on import.
OdqUniquePtr<DvcfTranslator> DataModelManager::GetDvcfTranslator(
    DvcfTranslator::DvcfContentsOfInterestEnum eContents) {
  // A Kmsf import needs the requested attributes and the operation, which this signature cannot
  // carry. ImportKmsfDocument passes them and adds the transaction and the restore on failure.
  X_ASSERT(
      (DvcfTranslator::EDVCF_KMSF != eContents),
      u"This method is not intended to be used with a DvcfContentsOfInterestEnumType value of EDVCF_KMSF. "
      u"ImportKmsfDocument() probably should have been called, instead.");
  return CreateDvcfTranslator(eContents, std::vector<CXString>(), ValueId(DM::VAL_UNSPECIFIED),
                              DefaultSettings::DEFAULT_SETTINGS_STANDARD,
                              DvcfTranslator::EDVCF_FULLY_POPULATE_ON_IMPORT);
}

void DataModelManager::ExportDvcfFile(const CXString& krcsPath,
                                      DvcfTranslator::DvcfContentsOfInterestEnum eContents,
                                      IDefaultSettings::DefaultSettingsEnum eDefaultSettings) {
  // The temporary translator lives until the full statement ends, so the export has finished
  // before it is destroyed.
  CreateDvcfTranslator(eContents, std::vector<CXString>(), ValueId(DM::VAL_UNSPECIFIED), eDefaultSettings,
                       DvcfTranslator::EDVCF_FULLY_POPULATE_ON_IMPORT)
      ->ExportFile(krcsPath, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
}

void DataModelManager::ImportDvcfFile(const CXString& krcsPath,
                                      DvcfTranslator::DvcfContentsOfInterestEnum eContents,
                                      AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                      IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
                                      DvcfTranslator::DvcfFullyPopulateOnImportEnum ePolicy) {
  // The caller chooses the list action and the population policy, but not the source: data from a
  // file is always marked as possibly written by an older version.
  CreateDvcfTranslator(eContents, std::vector<CXString>(), ValueId(DM::VAL_UNSPECIFIED), eDefaultSettings,
                       ePolicy)
      ->ImportFile(krcsPath, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, eAction);
}

void DataModelManager::ExportDvcfXmlToRegistryKey(RegistryKey& roKey, const CXString& krcsValueName,
                                                  DvcfTranslator::DvcfContentsOfInterestEnum eContents,
                                                  IDefaultSettings::DefaultSettingsEnum eDefaultSettings) {
  ByteBuffer bufXml;
  // The document is built in memory first. If the export throws, the registry value has not been
  // touched and keeps its former content.
  CreateDvcfTranslator(eContents, std::vector<CXString>(), ValueId(DM::VAL_UNSPECIFIED), eDefaultSettings,
                       DvcfTranslator::EDVCF_FULLY_POPULATE_ON_IMPORT)
      ->ExportToBuffer(bufXml, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
  WriteRegistryBlock(roKey, krcsValueName, bufXml, u"Generated an empty block of Dvcf data!");
}

void DataModelManager::ImportDvcfXmlFromRegistryKey(const RegistryKey& kroKey, const CXString& krcsValueName,
                                                    DvcfTranslator::DvcfContentsOfInterestEnum eContents,
                                                    AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                                    IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
                                                    DvcfTranslator::DvcfFullyPopulateOnImportEnum ePolicy) {
  // A missing value and an empty one both give an empty buffer, and only the empty one is
  // reported. The import below runs in both cases.
  const ByteBuffer kbufXml = ReadRegistryBlock(kroKey, krcsValueName, u"Retrieved an empty block of Dvcf data!");
  // An empty buffer is the translator's to refuse.
  CreateDvcfTranslator(eContents, std::vector<CXString>(), ValueId(DM::VAL_UNSPECIFIED), eDefaultSettings,
                       ePolicy)
      ->ImportFromBuffer(kbufXml, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, eAction);
}

void DataModelManager::WriteRegistryBlock(RegistryKey& roKey, const CXString& krcsValueName,
                                          const ByteBuffer& krbufBlock, const char16_t* kpszEmptyReport) {
  // The report text goes through %s, so a percent sign in it is not read as a format.
  X_VERIFY((!krbufBlock.empty()), u"%s", kpszEmptyReport);
  // Tested again so that an empty block does not reach the key even when the check above returns.
  // An existing value is then kept, not overwritten with nothing.
  if (krbufBlock.empty()) return;
  roKey.SetBytesValue(krcsValueName, krbufBlock);
}

ByteBuffer DataModelManager::ReadRegistryBlock(const RegistryKey& kroKey, const CXString& krcsValueName,
                                               const char16_t* kpszEmptyReport) {
  ByteBuffer bufBlock;
  // An absent value is an ordinary case: it gives an empty buffer without a report. Only a value
  // that exists but holds no bytes trips the assertion.
  if (kroKey.DoesValueExist(krcsValueName)) {
    bufBlock = kroKey.GetBytesValue(krcsValueName, ByteBuffer());
    X_ASSERT((!bufBlock.empty()), u"%s", kpszEmptyReport);
  }
  return bufBlock;
}

void DataModelManager::ImportCBRs(const ByteBuffer& kroCbrXml) {
  // The check after the import fails only when all four parts are false: start-up has passed, no
  // engine was initialised, constraints are not switched off, and restrictions are configured.
  // With m_fNoConstraints set, for example, the same late import passes without a report.
  CbrServices& roCbrServices = GetCbrServices();
  // The import comes first because IsCBRConfigured is asked about the state it leaves behind.
  roCbrServices.ImportCbrXmlData(kroCbrXml);
  // Restrictions act as constraints, which only the engine initialised at
  // start-up runs; an initialised engine reports each late one itself, but
  // a model that started without one would take them without a word.
  X_VERIFY_AS(
      !m_fConstraintStartPassed || m_fConstraintEngineInitialized || m_fNoConstraints ||
          !roCbrServices.IsCBRConfigured(),
      "restrictions imported after start-up without a constraint engine",
      u"The restrictions were imported after the model started, which has no constraint engine to run "
      u"them: they are kept for the report but never act.");
}

// On first use the service getter also creates the constraint engine and, if needed, the media
// condition handlers, so an import can be the call that brings them into being.
void DataModelManager::ImportXmlConstraints(const CXString& kcsFilePath) {
  GetXmlConstraintServices().ImportXmlConstraints(kcsFilePath);
}

// Takes the document from memory and ends in the same service as the path overload.
void DataModelManager::ImportXmlConstraints(const ByteBuffer& kroXml) {
  GetXmlConstraintServices().ImportXmlConstraints(kroXml);
}
