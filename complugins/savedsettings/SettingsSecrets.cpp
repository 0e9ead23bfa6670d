#include "SettingsSecrets.h"

#include <memory>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesListIterator.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeFilter.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataEncrypter.h"
#include "ExceptionClasses.h"
#include "OrdanUtilities.h"

namespace settingssecrets {

namespace {

bool CopyLevel(const AttributeBytesList& kroList, AttributeBytesRawList& roOut, int iDepth) {
  if (iDepth > kiMaxNestingDepth) return false;
  const std::unique_ptr<AttributeBytesListIterator> apoIterator = kroList.GetIterator();
  while (kroList.IsValid(*apoIterator)) {
    AttributeBytes oRecord = kroList.GetNextAttributeBytes(*apoIterator);
    const AttributeBytesId& kroId = oRecord.GetAttributeBytesId();
    if (kroId.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_FEATURE &&
        IsSecretFeatureNumber(static_cast<const AttributeBytesFeatureId&>(kroId).GetFeatureId()))
      continue;
    const AttributeBytesValue& kroValue = oRecord.GetAttributeBytesValue();
    if (kroValue.IsList()) {
      const auto& kroListValue = static_cast<const AttributeBytesListValue&>(kroValue);
      AttributeBytesRawList oNested;
      if (!CopyLevel(kroListValue.GetRawList(), oNested, iDepth + 1)) return false;
      AttributeBytesListValue oValue(kroListValue.GetKindOfList(), std::move(oNested));
      oValue.SetIsSpecified(kroListValue.IsSpecified());
      oRecord.SetAttributeBytesValue(oValue);
    }
    roOut.AddAttributeBytes(oRecord);
  }
  return true;
}

}  // namespace

bool IsSecretFeatureNumber(long lFeature) {
  return lFeature == DataModelIds::FEAT_JOB_ACCOUNTING_USER_ID_PASSCODE ||
         lFeature == DataModelIds::FEAT_JOB_BILLING_ID_PASSCODE ||
         AttributeFilter::IsSecretFeature(static_cast<DataModelIds::tagFeatureEnum>(lFeature));
}

bool CopyWithoutSecrets(const AttributeBytesList& kroList, AttributeBytesRawList& roOut) {
  return CopyLevel(kroList, roOut, 0);
}

CXString ProtectSecretText(const CXString& krcsText) {
  if (krcsText.IsEmpty()) return CXString();
  // No line breaks: the stored form is one token.
  return CXString::Base64EncodeBinaryData(DataEncrypter::EncryptString(krcsText), OrdanUtilities::BASE64_FLAG_NOCRLF);
}

bool UnprotectSecretText(const CXString& krcsStored, CXString& rcsText) {
  rcsText.Empty();
  if (krcsStored.IsEmpty()) return true;
  const ByteBuffer kbufProtected = krcsStored.Base64DecodeAsBinaryData();
  if (kbufProtected.empty()) return false;
  try {
    rcsText = DataEncrypter::DecryptString(kbufProtected);
    return true;
  } catch (const ExceptionDataEncrypterFailure&) {
    return false;
  }
}

}  // namespace settingssecrets
