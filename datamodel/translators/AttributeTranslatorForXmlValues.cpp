// AttributeTranslatorForXml: one element's name, syntax and text in model
// terms, and the members of ranges and resolutions.
#include "AttributeTranslatorForXml.h"

#include "BooleanValue.h"
#include "ByteBuffer.h"
#include "BytesValue.h"
#include "CXString.h"
#include "CapabilityId.h"
#include "DateTimeValue.h"
#include "Dimension.h"
#include "DimensionValue.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfValuesItemId.h"
#include "ListValue.h"
#include "Number.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "PlatformTypes.h"
#include "QtsySyntax.h"
#include "SettingId.h"
#include "SettingIdentifier.h"
#include "StringValue.h"
#include "UtcTime.h"
#include "ValueId.h"
#include "XmlDomNode.h"

namespace DM = DataModelIds;
typedef AttributeValue AV;

namespace {

constexpr double kRounding = 0.499999;

// A number's text: a sign, digits with a decimal point or group marks, and
// blanks around them. Anything else ("seven", "7 copies") is no number and
// would be read as 0.
bool IsNumberText(const CXString& krcsText) {
  const char16_t* kpsz = krcsText.GetLpcwstr();
  size_t n = 0;
  auto fBlank = [](char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == 0xA0; };
  while (kpsz[n] != 0 && fBlank(kpsz[n])) ++n;
  if (kpsz[n] == u'-' || kpsz[n] == u'+') ++n;
  bool fDigit = false;
  for (; kpsz[n] != 0 && !fBlank(kpsz[n]); ++n) {
    if (kpsz[n] >= u'0' && kpsz[n] <= u'9')
      fDigit = true;
    else if (kpsz[n] != u'.' && kpsz[n] != u',')
      return false;
  }
  while (kpsz[n] != 0 && fBlank(kpsz[n])) ++n;
  return fDigit && kpsz[n] == 0;
}

// A number's text as the documents write whole numbers: plain digits, so
// that no language's format can make it unreadable for the next import.
CXString NormalisedNumberText(const CXString& krcsText) {
  return Number(krcsText, false).GetStringValue(0, kRounding, false, false, false);
}

}  // namespace

OdqUniquePtr<AttributeId> AttributeTranslatorForXml::ConvertToAttributeId(
    const ListValue& kroParentAttributesList, XmlDomNode&, const CXString& krcsName,
    QtsyContextConversionBehaviorEnum eBehavior) const {
  if (krcsName.Compare(u"value") == 0) {
    if (kroParentAttributesList.GetAttributeValueType() == AV::AVTE_LISTOFVALUES)
      return OdqUniquePtr<AttributeId>(new ListOfValuesItemId(kroParentAttributesList.GetSize()));
    X_VERIFY((AttributeValue::AVTE_LISTOFVALUES == kroParentAttributesList.GetAttributeValueType()),
             u"The parent list is NOT ListOfValues, but we encountered a '%s' node. This doesn't make sense.", u"value");
    return OdqUniquePtr<AttributeId>();
  }
  // Each name is looked up once, the identifier made from what was found.
  CapabilityId oCapability;
  if (!m_fFeaturesFirst && CapabilityId::FindCapabilityId(krcsName, oCapability))
    return OdqUniquePtr<AttributeId>(new CapabilityId(oCapability));
  FeatureId oFeature;
  if (FeatureId::FindFeatureId(krcsName, oFeature)) {
    OdqUniquePtr<FeatureId> apoFeature(new FeatureId(oFeature));
    if (eBehavior == E_CONVERT_XXX_CONTEXT_ON_IMPORT ||
        eBehavior == E_ALLOW_ONLY_XXX_ON_IMPORT_AND_ONLY_XXX_CONTEXT_ON_EXPORT) {
      if (OdqUniquePtr<FeatureId> apoParent = apoFeature->TryToGetParentFeatureCorrespondingToThisContextFeature())
        apoFeature = std::move(apoParent);
    }
    return OdqUniquePtr<AttributeId>(apoFeature.release());
  }
  if (m_fFeaturesFirst && CapabilityId::FindCapabilityId(krcsName, oCapability))
    return OdqUniquePtr<AttributeId>(new CapabilityId(oCapability));
  X_UNREACHABLE(u"The specified DOM Node name (%s) in the incoming format is not recognized as a valid feature. It "
                u"might be a valid feature in that format and the driver just doesn't recognize it. Talk to Selvo "
                u"about this. This attribute will be ignored.",
                krcsName.GetLpcwstr());
  return OdqUniquePtr<AttributeId>();
}

OdqUniquePtr<AttributeId> AttributeTranslatorForXml::ConvertToOptionAttributeId(const ListValue&,
                                                                                const SettingId& kroSetting,
                                                                                const CXString& krcsKeyword,
                                                                                SourceOfTranslatorDataEnum eSource) const {
  if (kroSetting.GetAttributeIdType() == AttributeId::AIDTE_CAPABILITY) {
    const DM::CapabilityTypeEnum eType = static_cast<const CapabilityId&>(kroSetting).GetCapabilityTypeEnum();
    if (eType == DM::CAPTYPE_SUPPORTED_FEATURES || eType == DM::CAPTYPE_REQUIRED_FEATURES ||
        eType == DM::CAPTYPE_USER_DEFINABLE) {
      FeatureId oFeature;
      if (FeatureId::FindFeatureId(krcsKeyword, oFeature)) return OdqUniquePtr<AttributeId>(new FeatureId(oFeature));
      X_UNREACHABLE(u"The specified feature name (%s) in the incoming format is not recognized as a valid feature. "
                    u"Perhaps a DataSource didn't get a chance to make its Define...Feature() calls or maybe "
                    u"Capabilities haven't been processed, yet. This attribute will be ignored.",
                    krcsKeyword.GetLpcwstr());
      return OdqUniquePtr<AttributeId>();
    }
  }
  const FeatureId oFeature(kroSetting.GetFeatureEnum());
  ValueId oFound;
  if (ValueId::FindValueId(oFeature, krcsKeyword, oFound)) return OdqUniquePtr<AttributeId>(new ValueId(oFound));
  // Outside data makes up values only for features that take them, and an
  // empty keyword names no value at all.
  if (krcsKeyword.IsEmpty() ||
      (eSource == E_EXTERNAL_DATA_MAY_BE_OLD_VERSION && !TakesRunTimeValuesFromOutsideData(oFeature))) {
    X_UNREACHABLE(u"The value keyword (%s) in the incoming format is not a value of the feature %s, which takes no "
                  u"user-defined or run-time values. This attribute will be ignored.",
                  krcsKeyword.GetLpcwstr(), oFeature.GetUniqueName().GetLpcwstr());
    return OdqUniquePtr<AttributeId>();
  }
  if (eSource == E_EXTERNAL_DATA_MAY_BE_OLD_VERSION) {
    if (m_uiRunTimeValuesMade >= GetMaxRunTimeValuesPerImport()) {
      X_UNREACHABLE(u"The value keyword (%s) of the feature %s would make more than %u run-time values in one "
                    u"import. This attribute will be ignored.",
                    krcsKeyword.GetLpcwstr(), oFeature.GetUniqueName().GetLpcwstr(), GetMaxRunTimeValuesPerImport());
      return OdqUniquePtr<AttributeId>();
    }
    ++m_uiRunTimeValuesMade;
  }
  return OdqUniquePtr<AttributeId>(new ValueId(ValueId::CreateNewValue(oFeature, krcsKeyword, DM::VAL_UNSPECIFIED)));
}

AttributeValue::AttributeValueEnum AttributeTranslatorForXml::ConvertToAttributeValueSyntax(
    const SettingId& kroSetting, const CXString& krcsSyntax) const {
  QtsySyntax::QtsySyntaxEnum eQtsy = QtsySyntax::EQTSY_NO_MORE_ENUMS;
  if (!QtsySyntax::IsValidSyntaxString(krcsSyntax, eQtsy)) {
    X_UNREACHABLE(u"No syntax type conversion for %s. Show Selvo, please.", krcsSyntax.GetLpcwstr());
    return AV::AVTE_UNSPECIFIED;
  }
  const AV::AttributeValueEnum avteSettingSyntax = kroSetting.GetSyntax();
  switch (eQtsy) {
    case QtsySyntax::EQTSY_INTEGER:
      if (avteSettingSyntax == AV::AVTE_INTEGER || avteSettingSyntax == AV::AVTE_OPTION ||
          avteSettingSyntax == AV::AVTE_DIMENSION)
        return avteSettingSyntax;
      X_ASSERT((avteSettingSyntax == AttributeValue::AVTE_DIMENSION),
               u"Only expecting to reach this case with AVTE_DIMENSION, but the syntax is %s for this feature: %s",
               AV::GetDebugDisplayString(avteSettingSyntax).GetLpcwstr(),
               kroSetting.GetDumpDisplayString(true).GetLpcwstr());
      return AV::AVTE_DIMENSION;
    case QtsySyntax::EQTSY_BOOLEAN:
      return AV::AVTE_BOOLEAN;
    case QtsySyntax::EQTSY_KEYWORD:
    case QtsySyntax::EQTSY_NAME:
    case QtsySyntax::EQTSY_URI:
      return avteSettingSyntax == AV::AVTE_OPTION ? AV::AVTE_OPTION : AV::AVTE_STRING;
    case QtsySyntax::EQTSY_ENUM:
    case QtsySyntax::EQTSY_MIMEMEDIA:
      return AV::AVTE_OPTION;
    case QtsySyntax::EQTSY_TEXT:
      return AV::AVTE_STRING;
    case QtsySyntax::EQTSY_RANGE:
      if (avteSettingSyntax == AV::AVTE_RANGEOFINTEGER || avteSettingSyntax == AV::AVTE_OPTION ||
          avteSettingSyntax == AV::AVTE_RANGEOFDIMENSION)
        return avteSettingSyntax;
      X_ASSERT((avteSettingSyntax == AttributeValue::AVTE_RANGEOFDIMENSION),
               u"Only expecting to reach this case with AVTE_RANGEOFDIMENSION, but the syntax is %s for this feature: "
               u"%s",
               AV::GetDebugDisplayString(avteSettingSyntax).GetLpcwstr(),
               kroSetting.GetDumpDisplayString(true).GetLpcwstr());
      return AV::AVTE_RANGEOFDIMENSION;
    case QtsySyntax::EQTSY_RESOLUTION:
      return AV::AVTE_RESOLUTION;
    case QtsySyntax::EQTSY_OCTETSTRING:
      return AV::AVTE_BYTES;
    case QtsySyntax::EQTSY_DATETIME:
      return AV::AVTE_DATETIME;
    case QtsySyntax::EQTSY_DIMENSION:
      return AV::AVTE_DIMENSION;
    case QtsySyntax::EQTSY_COLLECTION:
      return AV::AVTE_LISTOFATTRIBUTES;
    case QtsySyntax::EQTSY_1SETOF:
      return AV::AVTE_LISTOFVALUES;
    default:
      break;
  }
  X_UNREACHABLE(u"Unsupported syntax, '%s'. Show Selvo, please.", krcsSyntax.GetLpcwstr());
  return AV::AVTE_UNSPECIFIED;
}

OdqUniquePtr<AttributeValue> AttributeTranslatorForXml::ConvertToAttributeValue(
    const ListValue& kroDestination, const SettingIdentifier& kroSettingIdWithContext, const QtsySyntax& kroSyntax,
    AttributeValue::AttributeValueEnum& reValueType, const CXString& krcsText,
    SourceOfTranslatorDataEnum eSource) const {
  CXString csText = krcsText;
  switch (kroSyntax.GetLeafSyntax().GetSyntaxEnum()) {
    case QtsySyntax::EQTSY_INTEGER:
    case QtsySyntax::EQTSY_ENUM:
    case QtsySyntax::EQTSY_RANGE:
    case QtsySyntax::EQTSY_DIMENSION:
    case QtsySyntax::EQTSY_RANGEOFDIMENSION:
      if (!IsNumberText(krcsText)) {
        X_UNREACHABLE(u"The value '%s' of %s is no number. This attribute will be ignored.", krcsText.GetLpcwstr(),
                      kroSettingIdWithContext.GetDumpDisplayString(false).GetLpcwstr());
        return OdqUniquePtr<AttributeValue>();
      }
      csText = NormalisedNumberText(krcsText);
      break;
    default:
      break;
  }
  OdqUniquePtr<AttributeValue> apoValue;
  switch (reValueType) {
    case AV::AVTE_OPTION: {
      OdqUniquePtr<AttributeId> apoId =
          ConvertToOptionAttributeId(kroDestination, kroSettingIdWithContext.GetSetting(), csText, eSource);
      if (apoId) {
        apoValue.reset(new OptionValue(std::move(apoId)));
      } else {
        X_UNREACHABLE(u"Failed to convert the identifier value, %s, in the AttributeId, %s. Show Selvo, please.",
                      csText.GetLpcwstr(), kroSettingIdWithContext.GetDumpDisplayString(true).GetLpcwstr());
      }
      break;
    }
    case AV::AVTE_INTEGER: {
      const FeatureId oFeature(kroSettingIdWithContext.GetLeafFeatureEnum());
      if (ValueId::DoesValueIdExist(oFeature, csText)) {
        reValueType = AV::AVTE_OPTION;
        OdqUniquePtr<AttributeId> apoId =
            ConvertToOptionAttributeId(kroDestination, kroSettingIdWithContext.GetSetting(), csText, eSource);
        if (apoId) {
          apoValue.reset(new OptionValue(std::move(apoId)));
        } else {
          X_UNREACHABLE(u"Failed to convert the DOM Node value '%s' to an AttributeId even though we already "
                        u"verified that a ValueId exists!",
                        csText.GetLpcwstr());
        }
      } else {
        apoValue.reset(new IntegerValue(Number(csText, false).GetIntValue(kRounding)));
      }
      break;
    }
    case AV::AVTE_DIMENSION:
      apoValue.reset(new DimensionValue(Dimension(csText, Dimension::UNITS_HUNDREDTHS_OF_MMS)));
      break;
    case AV::AVTE_STRING:
      apoValue.reset(new StringValue(csText));
      break;
    case AV::AVTE_BOOLEAN:
      apoValue.reset(new BooleanValue(csText.Compare(u"true") == 0 || csText.Compare(u"TRUE") == 0 ||
                                      csText.Compare(u"1") == 0 || csText.Compare(u"yes") == 0));
      break;
    case AV::AVTE_BYTES: {
      ByteBuffer oBytes;
      ByteBuffer::ConvertHexBinaryStringToByteBuffer(csText, oBytes, true);
      apoValue.reset(new BytesValue(oBytes));
      break;
    }
    case AV::AVTE_DATETIME: {
      UtcTime oTime;
      oTime.SetWithIso8601String(csText, true);
      apoValue.reset(new DateTimeValue(oTime));
      break;
    }
    case AV::AVTE_UNSPECIFIED:
    case AV::AVTE_RANGEOFINTEGER:
    case AV::AVTE_RANGEOFDIMENSION:
    case AV::AVTE_PAGESIZE:
    case AV::AVTE_RESOLUTION:
      X_UNREACHABLE(u"Not expecting to be asked to create a new AttributeValue-derived object of type %s from the "
                    u"string value '%s'!",
                    AV::GetDebugDisplayString(reValueType).GetLpcwstr(), csText.GetLpcwstr());
      break;
    case AV::AVTE_LISTOFVALUES:
    case AV::AVTE_LISTOFATTRIBUTES:
      X_UNREACHABLE(u"Not expecting to be asked to create a new list-based AttributeValue-derived object of type %s "
                    u"from the simple string value '%s'!",
                    AV::GetDebugDisplayString(reValueType).GetLpcwstr(), csText.GetLpcwstr());
      break;
    default:
      X_UNREACHABLE(u"Unrecognized AttributeValueEnumType of %ld (0x%lx). You may need to update "
                    u"AttributeTranslatorForXml::ConvertToAttributeValue() with a recently added derived class enum "
                    u"type.",
                    static_cast<LONG>(reValueType), static_cast<DWORD>(reValueType));
      break;
  }
  if (apoValue) apoValue->SetIsSpecified(true);
  return apoValue;
}

void AttributeTranslatorForXml::GetIntegerNameValuePairs(XmlDomNode& roElement, NameValuePairs& rvPairs) {
  rvPairs.reserve(rvPairs.size() + 3);
  for (std::unique_ptr<XmlDomNode> apoChild = roElement.getFirstChild(); apoChild->isValid();
       XmlDomNode::StepToNextSibling(apoChild)) {
    if (!apoChild->isElementNode()) continue;
    std::unique_ptr<XmlDomNode> apoFirst = apoChild->getFirstChild();
    if (!apoFirst->isValid()) continue;
    rvPairs.emplace_back(TrimmedText(apoChild->getNodeName()), TrimmedText(apoFirst->getNodeValue()));
  }
}

void AttributeTranslatorForXml::GetQtsyRangeOfIntegerValues(XmlDomNode& roElement, CXString& rcsLower,
                                                            CXString& rcsUpper) {
  NameValuePairs voNameValuePairs;
  GetIntegerNameValuePairs(roElement, voNameValuePairs);
  X_ASSERT(voNameValuePairs.size() == 2);
  for (const auto& krPair : voNameValuePairs) {
    if (krPair.first.Compare(u"lower-bound") == 0)
      rcsLower = krPair.second;
    else if (krPair.first.Compare(u"upper-bound") == 0)
      rcsUpper = krPair.second;
    else
      X_UNREACHABLE(u"Didn't expect to find a child node with this name: %s", krPair.first.GetLpcwstr());
  }
}

void AttributeTranslatorForXml::GetQtsyResolutionValues(XmlDomNode& roElement, CXString& rcsCrossFeed,
                                                        CXString& rcsFeedDirection, CXString& rcsUnits) {
  NameValuePairs voNameValuePairs;
  GetIntegerNameValuePairs(roElement, voNameValuePairs);
  X_ASSERT(voNameValuePairs.size() == 3);
  for (const auto& krPair : voNameValuePairs) {
    if (krPair.first.Compare(u"cross-feed") == 0)
      rcsCrossFeed = krPair.second;
    else if (krPair.first.Compare(u"feed-direction") == 0)
      rcsFeedDirection = krPair.second;
    else if (krPair.first.Compare(u"units") == 0)
      rcsUnits = krPair.second;
    else
      X_UNREACHABLE(u"Didn't expect to find a child node with this name: %s", krPair.first.GetLpcwstr());
  }
}
