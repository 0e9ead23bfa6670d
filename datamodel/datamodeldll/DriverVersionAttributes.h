#pragma once
// The block of attributes that says who wrote a document or attribute list
// and for what (driver, printer, originator, operation), kept apart from the
// settings it came from. A block made from a kind is empty: option members
// hold the wildcard value 5001, texts and lists are empty, optional members
// absent. A block read from settings or an attribute-bytes list leaves what
// is missing so. Copies are deep. The statics answer which features belong
// to the blocks of each kind.
//
// Attribute bytes come from outside: a value number the value dictionary
// does not know stays unspecified, and a creator keyword it does not know is
// kept as text, never made a new value.
#include <cstdint>
#include <memory>
#include <vector>

#include "AttributeId.h"
#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "ValueId.h"

class AttributeBytesIndexedList;
class AttributeBytesList;
class DriverVersion;
class ExecutionContextMessage;
class Settings;
class SettingId;
class SettingIdentifier;
class UtcTime;

class HUBMODEL_API DriverVersionAttributes {
 public:
  // Where a block comes from; it decides which features belong to it.
  enum KindOfDriverDataEnum : int32_t {
    KODD_RUNNING_DRIVER = 1,
    KODD_ATTRIBUTE_BYTES = 2,
    KODD_JTKF = 3,
    KODD_CBRS = 4,
    KODD_DVCF_KMSF = 5,
    KODD_ATTRIBUTE_BYTES_READ_BACK = 6,
  };

  // The forms of a display text; the text is the same for each.
  enum DisplayStringOutputEnum : int32_t { DSO_DEBUG_OUTPUT = 1, DSO_DISPLAY = 2 };

  explicit DriverVersionAttributes(KindOfDriverDataEnum eKindOfDriverData);
  // Every member from the top level of the settings ("context"'s three from
  // under "context"); the driver version only when both halves are set.
  DriverVersionAttributes(const Settings& kroSettings, KindOfDriverDataEnum eKindOfDriverData);
  // A block of kind 6: the driver's identity read from the list.
  explicit DriverVersionAttributes(const AttributeBytesIndexedList& kroList);
  // The same block from the top level of any list, refused as indexing the
  // whole list refuses it (a record that does not read, an identifier held
  // twice), but with only the records the block reads copied.
  static DriverVersionAttributes ReadBackFrom(const AttributeBytesList& kroList);
  DriverVersionAttributes(const DriverVersionAttributes& kroOther);
  DriverVersionAttributes& operator=(const DriverVersionAttributes& kroOther);
  ~DriverVersionAttributes();

  KindOfDriverDataEnum GetKindOfDriverData() const { return m_eKindOfDriverData; }
  // Option members (the wildcard value 5001 while unspecified).
  const ValueId& GetDriverPdl() const { return m_oDriverPdl; }
  const ValueId& GetDriverInBox() const { return m_oDriverInBox; }
  const ValueId& GetDriverRenderer() const { return m_oDriverRenderer; }
  const ValueId& GetPrinterControllerFamily() const { return m_oPrinterControllerFamily; }
  const ValueId& GetPrinterCompaneyName() const { return m_oPrinterCompaneyName; }
  const ValueId& GetCreatorNameAttributes() const { return m_oCreatorNameAttributes; }
  const ValueId& GetCreatorNamePdl() const { return m_oCreatorNamePdl; }
  // A creator keyword read from attribute bytes that no value has (else empty).
  const CXString& GetCreatorNameAttributesKeyword() const { return m_csCreatorNameAttributesKeyword; }
  const CXString& GetCreatorNamePdlKeyword() const { return m_csCreatorNamePdlKeyword; }
  const ValueId& GetPrinterUri() const { return m_oPrinterUri; }
  const ValueId& GetOperationStatusCode() const { return m_oOperationStatusCode; }
  const ValueId& GetKmsfMimeType() const { return m_oKmsfMimeType; }
  const ValueId& GetDocumentFormat() const { return m_oDocumentFormat; }
  const ValueId& GetJobPasswordEncryption() const { return m_oJobPasswordEncryption; }
  const ValueId& GetWhichJobsOpAttr() const { return m_oWhichJobsOpAttr; }
  const ValueId& GetSaveContext() const { return m_oSaveContext; }
  const ValueId& GetOperationId() const { return m_oOperationId; }
  // Text members (empty while unspecified).
  const CXString& GetCreatorVersionAttributes() const { return m_csCreatorVersionAttributes; }
  const CXString& GetCreatorVersionPdl() const { return m_csCreatorVersionPdl; }
  const CXString& GetPrinterProductUID() const { return m_csPrinterProductUID; }
  const CXString& GetPrinterModelId() const { return m_csPrinterModelId; }
  const CXString& GetDriverUniqueFilenameChars() const { return m_csDriverUniqueFilenameChars; }
  const CXString& GetPrinterName() const { return m_csPrinterName; }
  const CXString& GetPrinterMakeAndModel() const { return m_csPrinterMakeAndModel; }
  const CXString& GetJobOriginatingUserName() const { return m_csJobOriginatingUserName; }
  const CXString& GetJobOriginatingUserDomain() const { return m_csJobOriginatingUserDomain; }
  const CXString& GetSenderName() const { return m_csSenderName; }
  const CXString& GetUserNameW() const { return m_csUserNameW; }
  const CXString& GetUserDomain() const { return m_csUserDomain; }
  const std::vector<ValueId>& GetCbrApplicationsAsStrings() const { return m_voCbrApplicationsAsStrings; }
  const std::vector<ValueId>& GetCbrApplicationsAllButAsStrings() const {
    return m_voCbrApplicationsAllButAsStrings;
  }
  const std::vector<CXString>& GetRequestedAttributesAsStrings() const {
    return m_vcsRequestedAttributesAsStrings;
  }
  const std::vector<CXString>& GetUnsupportedRequestedAttributesAsStrings() const {
    return m_vcsUnsupportedRequestedAttributesAsStrings;
  }
  const std::vector<OdqSharedPtr<AttributeId>>& GetRequestedAttributes() const {
    return m_vshpoRequestedAttributes;
  }
  // Optional members: rfPresent tells whether one was read (0, false or the
  // default value answers otherwise).
  int32_t GetSaveLocationMailboxNumber(bool& rfPresent) const;
  int32_t GetJobLimitOpAttr(bool& rfPresent) const;
  int32_t GetTimeZoneOffset(bool& rfPresent) const;
  int32_t GetPrinterModelVersion(bool& rfPresent) const;
  int32_t GetDevCapabilityPrintRatePpm(bool& rfPresent) const;
  bool GetJobPasswordSupplied(bool& rfPresent) const;
  bool GetMyJobOpAttr(bool& rfPresent) const;
  UtcTime GetDateTimeAtCreation(bool& rfPresent) const;
  DriverVersion GetDriverVersion(bool& rfPresent) const;

  // One text line per field in the layout of the kind (1: the block's own
  // kind; a block of kind 1 shows as kind 2). Another kind is reported and
  // answers an empty text.
  CXString GetMultiLineDisplayString(DisplayStringOutputEnum eOutput, KindOfDriverDataEnum eKind) const;
  // That text as an execution context's message, made only when the context
  // is read; the block is shared with the message, not copied.
  static std::shared_ptr<const ExecutionContextMessage> GetMultiLineDisplayMessage(
      std::shared_ptr<const DriverVersionAttributes> shpoBlock, DisplayStringOutputEnum eOutput,
      KindOfDriverDataEnum eKind);

  // The identifiers of the requested keywords that are not unsupported, in
  // order: a feature, else a capability; group names and unknown keywords
  // are reported and dropped.
  static std::vector<OdqSharedPtr<AttributeId>> ProcessRequestedAttributeStringsToGetIds(
      const std::vector<CXString>& krvcsRequested, const std::vector<CXString>& krvcsUnsupported);

  // A feature kept in blocks of that kind; false for a capability.
  static bool IsDriverVersionAttributeFeature(const SettingId& kroSettingId, KindOfDriverDataEnum eKind);
  // The same for the identifier's top-level feature, so members of such a
  // feature count too; false when the path starts with no feature.
  static bool IsDriverVersionAttributeFeatureOrChildOfOne(const SettingIdentifier& kroSettingId,
                                                          KindOfDriverDataEnum eKind);
  // The rows of the feature/kind table, for checks of the table itself.
  static uint32_t GetNumberOfDriverVersionAttributeFeatures();
  static int32_t GetDriverVersionAttributeFeature(uint32_t uiRow, const char16_t** ppszKeyword);

 private:
  KindOfDriverDataEnum m_eKindOfDriverData;
  ValueId m_oDriverPdl;
  ValueId m_oDriverInBox;
  ValueId m_oDriverRenderer;
  ValueId m_oPrinterControllerFamily;
  ValueId m_oPrinterCompaneyName;
  ValueId m_oCreatorNameAttributes;
  ValueId m_oCreatorNamePdl;
  CXString m_csCreatorNameAttributesKeyword;
  CXString m_csCreatorNamePdlKeyword;
  ValueId m_oPrinterUri;
  ValueId m_oOperationStatusCode;
  ValueId m_oKmsfMimeType;
  ValueId m_oDocumentFormat;
  ValueId m_oJobPasswordEncryption;
  ValueId m_oWhichJobsOpAttr;
  ValueId m_oSaveContext;
  ValueId m_oOperationId;
  CXString m_csCreatorVersionAttributes;
  CXString m_csCreatorVersionPdl;
  CXString m_csPrinterProductUID;
  CXString m_csPrinterModelId;
  CXString m_csDriverUniqueFilenameChars;
  CXString m_csPrinterName;
  CXString m_csPrinterMakeAndModel;
  CXString m_csJobOriginatingUserName;
  CXString m_csJobOriginatingUserDomain;
  CXString m_csSenderName;
  CXString m_csUserNameW;
  CXString m_csUserDomain;
  std::vector<ValueId> m_voCbrApplicationsAsStrings;
  std::vector<ValueId> m_voCbrApplicationsAllButAsStrings;
  std::vector<CXString> m_vcsRequestedAttributesAsStrings;
  std::vector<CXString> m_vcsUnsupportedRequestedAttributesAsStrings;
  std::vector<OdqSharedPtr<AttributeId>> m_vshpoRequestedAttributes;
  std::unique_ptr<int32_t> m_apSaveLocationMailboxNumber;
  std::unique_ptr<int32_t> m_apJobLimitOpAttr;
  std::unique_ptr<int32_t> m_apTimeZoneOffset;
  std::unique_ptr<int32_t> m_apPrinterModelVersion;
  std::unique_ptr<int32_t> m_apDevCapabilityPrintRatePpm;
  std::unique_ptr<bool> m_apJobPasswordSupplied;
  std::unique_ptr<bool> m_apMyJobOpAttr;
  std::unique_ptr<UtcTime> m_apDateTimeAtCreation;
  std::unique_ptr<DriverVersion> m_apDriverVersion;
};
