#pragma once
// What a data source may do with a model while it integrates its source
// data: add capabilities, defaults and constraints, import documents,
// constraint files and restrictions, and reach the handlers that conditions
// need. The data-model manager implements it. Classes in other deliverables
// are laid out against the order of the virtual members below: never
// reorder them.
#include <vector>

#include "AttributeTranslator.h"
#include "DataModelIds.h"
#include "DvcfTranslator.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class AttributeBytesListTranslator;
class ByteBuffer;
class CXString;
class ICapabilitiesIntegrator;
class IConstraintsIntegratorMkII;
class IDefaultSettings;
class ListOfFeaturesRef;
class MediaHandler;
class MediaSizeRangeConditionHandler;
class MediaSizeTypeConditionHandler;
class SettingsInstanceId;
class SpecialPagesServices;
class TrayMediaTypeHandler;
class UpgradeServices;
class ValueId;

class HUBMODEL_API SourceDataIntegratorInterfaces {
 public:
  virtual ~SourceDataIntegratorInterfaces();

  // A printer's answer to a request, into the capabilities and the current
  // settings; with no requested attributes the document's own decide, and
  // the wildcard operation lets the document's "operation-id" decide.
  virtual void ImportKmsfDocument(const ByteBuffer& kroDocument, bool fValidate,
                                  const std::vector<CXString>& krvcsRequestedAttributes,
                                  const ValueId& kroOperation,
                                  AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                                  AttributeTranslator::ImportListOfValuesActionEnum eAction) = 0;
  virtual OdqUniquePtr<DvcfTranslator> GetDvcfTranslator(
      DvcfTranslator::DvcfContentsOfInterestEnum eContents) = 0;
  virtual void ImportCBRs(const ByteBuffer& kroCbrXml) = 0;
  virtual void ImportXmlConstraints(const CXString& kcsFilePath) = 0;
  virtual void ImportXmlConstraints(const ByteBuffer& kroXml) = 0;
  virtual ICapabilitiesIntegrator& GetCapabilitiesIntegrator() = 0;
  // Makes the model's constraint engine when it has none yet.
  virtual IConstraintsIntegratorMkII& GetConstraintsIntegrator() = 0;
  // The standard defaults while data sources integrate, the active ones after.
  virtual ListOfFeaturesRef GetDefaultSettings() = 0;
  virtual ListOfFeaturesRef GetSupplementalDefaultSettings() = 0;
  virtual IDefaultSettings& GetAdvancedDefaultSettingsInterface() = 0;
  virtual MediaHandler& GetMediaHandler() = 0;
  virtual MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandler() = 0;
  virtual MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandler() = 0;
  virtual TrayMediaTypeHandler& GetTrayMediaTypeHandler() = 0;
  virtual UpgradeServices& GetUpgradeServices() = 0;
  virtual OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures) = 0;
  virtual OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures) = 0;
  // New special pages services over one kind of defaults; the caller owns them.
  virtual OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
      const SettingsInstanceId& kroSettingsInstanceId) = 0;
  virtual void Dump() const;

 protected:
  SourceDataIntegratorInterfaces() = default;
  SourceDataIntegratorInterfaces(const SourceDataIntegratorInterfaces&) = default;
  SourceDataIntegratorInterfaces& operator=(const SourceDataIntegratorInterfaces&) = default;
};
