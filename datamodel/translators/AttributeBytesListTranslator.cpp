#include "AttributeBytesListTranslator.h"

#include <memory>

#include "Attribute.h"
#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesCapabilityId.h"
#include "AttributeBytesDataBlobValue.h"
#include "AttributeBytesDateTimeValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewCapabilityId.h"
#include "AttributeBytesNewFeatureId.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRangeOfDimensionValue.h"
#include "AttributeBytesRangeValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesResolutionValue.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "AttributeFilter.h"
#include "BooleanValue.h"
#include "BytesValue.h"
#include "CapabilityId.h"
#include "DateTimeValue.h"
#include "DimensionValue.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfValuesItemId.h"
#include "ListValue.h"
#include "ListValueIterator.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfIntegerValue.h"
#include "ResolutionValue.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SingleSettingsImportState.h"
#include "StringValue.h"
#include "ValueId.h"

namespace {
typedef AttributeFilter::UnspecifiedAttributePolicyEnumType Policy;
constexpr BYTE kListOfAttributes = 1;
constexpr BYTE kListOfValues = 0;
}  // namespace

AttributeBytesListTranslator::AttributeBytesListTranslator(OdqUniquePtr<AttributeFilter> apoAttributeFilter,
                                                           Settings& roSettings)
    : AttributeTranslator(std::move(apoAttributeFilter)), m_roSettings(roSettings) {}

AttributeBytesListTranslator::~AttributeBytesListTranslator() = default;

OdqUniquePtr<ImportState> AttributeBytesListTranslator::CreateImportState(
    OdqUniquePtr<AttributeFilter> apoFilter) {
  ListValue& roRoot = GetListOfAttributesFromSettings(m_roSettings);
  return OdqUniquePtr<ImportState>(
      new SingleSettingsImportState(this, std::move(apoFilter), m_roSettings, roRoot, roRoot));
}

SettingIdentifier AttributeBytesListTranslator::GetUpdatedContextForAttribute(
    const SettingIdentifier& kroParentSettingIdWithContext, const AttributeId& kroAttributeId,
    bool fFlag) const {
  return m_roSettings.GetUpdatedContextForAttribute(kroParentSettingIdWithContext, kroAttributeId, fFlag);
}

AttributeBytesRawList AttributeBytesListTranslator::ExportSettings() const {
  AttributeBytesRawList oRawList;
  const ListValue& kroAttributes = GetListOfAttributesFromSettings(m_roSettings);
  const SettingIdentifier koTopLevel;
  bool fListContainsSpecifiedChildren = false;
  ExportAttributeList(kroAttributes, GetAttributeFilter(), koTopLevel, oRawList,
                      fListContainsSpecifiedChildren);
  X_ASSERT(((kroAttributes.GetSize() == 0) || fListContainsSpecifiedChildren));
  return oRawList;
}

void AttributeBytesListTranslator::ExportAttributeList(const ListValue& kroAttributes,
                                                       const AttributeFilter& kroFilter,
                                                       const SettingIdentifier& kroParentSettingIdWithContext,
                                                       AttributeBytesList& roOutput,
                                                       bool& rfListContainsSpecifiedChildren) const {
  for (OdqUniquePtr<ListValueIterator> apoIt = kroAttributes.GetIterator(); kroAttributes.IsValid(*apoIt);
       kroAttributes.Increment(*apoIt))
    ExportAttributeInstance(kroAttributes.GetAttribute(*apoIt), kroFilter, kroParentSettingIdWithContext,
                            roOutput, rfListContainsSpecifiedChildren);
}

void AttributeBytesListTranslator::ExportAttributeInstance(
    const Attribute& kroAttribute, const AttributeFilter& kroFilter,
    const SettingIdentifier& kroParentSettingIdWithContext, AttributeBytesList& roOutput,
    bool& rfListContainsSpecifiedChildren) const {
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  const bool fSpecified = kroValue.IsSpecified();
  const Policy ePolicy = kroFilter.m_eUnspecifiedAttributePolicy;
  const bool fNoFiltering = kroFilter.IsNoFiltering();
  if (!fSpecified && !fNoFiltering && ePolicy == AttributeFilter::E_ALLOW_ONLY_SPECIFIED) return;
  const SettingIdentifier koChild =
      GetUpdatedContextForAttribute(kroParentSettingIdWithContext, kroAttribute.GetAttributeId(), false);
  const bool fIsList = kroValue.IsList();
  // Secrets stay out of stored exports even when the filter is not asked.
  if (kroFilter.IsSecretKeptOut(koChild)) return;
  if (!fNoFiltering && !kroFilter.MayParticipateInExport(koChild, fIsList)) return;
  if (!fIsList) {
    if (!fSpecified && ePolicy != AttributeFilter::E_ALLOW_ANY_UNSPECIFIED) return;
    if (kroValue.GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
        kroAttribute.GetAttributeId().GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM &&
        kroFilter.FiltersFeatureListItems()) {
      const AttributeId& kroOption = static_cast<const OptionValue&>(kroValue).GetValue();
      if (kroOption.GetAttributeIdType() == AttributeId::AIDTE_FEATURE &&
          !kroFilter.MayFeatureListItemParticipateInExport(kroParentSettingIdWithContext, koChild,
                                                           static_cast<const FeatureId&>(kroOption)))
        return;
    }
    roOutput.AddAttributeBytes(ConvertToAttributeBytes(kroAttribute));
    if (fSpecified) rfListContainsSpecifiedChildren = true;
    return;
  }
  AttributeBytesRawList oChildren;
  bool fChildrenSpecified = false;
  ExportAttributeList(kroValue.GetListValue(), kroFilter, koChild, oChildren, fChildrenSpecified);
  const bool fWrite =
      !oChildren.IsEmpty() && (fSpecified || ePolicy == AttributeFilter::E_ALLOW_ANY_UNSPECIFIED ||
                               (fChildrenSpecified && ePolicy != AttributeFilter::E_ALLOW_ONLY_SPECIFIED));
  if (!fWrite) return;
  const BYTE bKindOfList = kroValue.GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES
                               ? kListOfAttributes
                               : kListOfValues;
  AttributeBytesListValue oListValue(bKindOfList, oChildren);
  oListValue.SetIsSpecified(fSpecified);
  roOutput.AddAttributeBytes(
      AttributeBytes(ConvertToAttributeBytesId(kroAttribute.GetAttributeId()), oListValue));
  if (fSpecified || fChildrenSpecified) rfListContainsSpecifiedChildren = true;
}

AttributeBytes AttributeBytesListTranslator::ConvertToAttributeBytes(const Attribute& kroAttribute) const {
  const AttributeValue& kroValue = kroAttribute.GetAttributeValue();
  const bool fSpecified = kroValue.IsSpecified();
  std::unique_ptr<AttributeBytesValue> apoValue;
  switch (kroValue.GetAttributeValueType()) {
    case AttributeValue::AVTE_OPTION:
      apoValue = std::make_unique<AttributeBytesOptionValue>(
          ConvertToAttributeBytesId(static_cast<const OptionValue&>(kroValue).GetValue()), fSpecified);
      break;
    case AttributeValue::AVTE_INTEGER:
      apoValue = std::make_unique<AttributeBytesIntegerValue>(
          static_cast<LONG>(static_cast<const IntegerValue&>(kroValue).GetValue()), fSpecified);
      break;
    case AttributeValue::AVTE_DIMENSION:
      apoValue = std::make_unique<AttributeBytesDimensionValue>(
          static_cast<const DimensionValue&>(kroValue).GetValue(), fSpecified);
      break;
    case AttributeValue::AVTE_STRING:
      apoValue = std::make_unique<AttributeBytesStringValue>(
          static_cast<const StringValue&>(kroValue).GetValue(), fSpecified);
      break;
    case AttributeValue::AVTE_BOOLEAN:
      apoValue = std::make_unique<AttributeBytesBooleanValue>(
          static_cast<const BooleanValue&>(kroValue).GetValue(), fSpecified);
      break;
    case AttributeValue::AVTE_RANGEOFINTEGER: {
      const RangeOfIntegerValue& kro = static_cast<const RangeOfIntegerValue&>(kroValue);
      apoValue = std::make_unique<AttributeBytesRangeValue>(
          static_cast<LONG>(kro.GetLowerBound()), static_cast<LONG>(kro.GetUpperBound()), fSpecified);
      break;
    }
    case AttributeValue::AVTE_RANGEOFDIMENSION: {
      const RangeOfDimensionValue& kro = static_cast<const RangeOfDimensionValue&>(kroValue);
      apoValue = std::make_unique<AttributeBytesRangeOfDimensionValue>(kro.GetLowerBound(),
                                                                       kro.GetUpperBound(), fSpecified);
      break;
    }
    case AttributeValue::AVTE_RESOLUTION: {
      const ResolutionValue& kro = static_cast<const ResolutionValue&>(kroValue);
      apoValue = std::make_unique<AttributeBytesResolutionValue>(
          static_cast<LONG>(kro.GetCrossFeedValue()), static_cast<LONG>(kro.GetFeedValue()),
          static_cast<SHORT>(kro.GetUnits()), fSpecified);
      break;
    }
    case AttributeValue::AVTE_BYTES:
      apoValue = std::make_unique<AttributeBytesDataBlobValue>(
          static_cast<const BytesValue&>(kroValue).GetValue(), fSpecified);
      break;
    case AttributeValue::AVTE_DATETIME:
      apoValue = std::make_unique<AttributeBytesDateTimeValue>(
          static_cast<const DateTimeValue&>(kroValue).GetValue(), fSpecified);
      break;
    case AttributeValue::AVTE_PAGESIZE:
      X_THROW(ExceptionUnhandledSyntax,
              u"The case for this type of AttributeValue (%s) has not, yet, been implemented.",
              kroValue.GetTypeDebugDisplayString().GetLpcwstr());
    case AttributeValue::AVTE_LISTOFVALUES:
    case AttributeValue::AVTE_LISTOFATTRIBUTES:
      X_THROW(ExceptionAttributeValueTypeMismatch,
              u"The list-based type of AttributeValue (%s) is not appropriate for this method.",
              kroValue.GetTypeDebugDisplayString().GetLpcwstr());
    default:
      X_THROW(ExceptionUnhandledSyntax,
              u"The type of AttributeValue (%s) is not currently handled by this method.",
              kroValue.GetTypeDebugDisplayString().GetLpcwstr());
  }
  return AttributeBytes(ConvertToAttributeBytesId(kroAttribute.GetAttributeId()), std::move(apoValue));
}

std::unique_ptr<AttributeBytesId> AttributeBytesListTranslator::ConvertToAttributeBytesId(
    const AttributeId& kroAttributeId) const {
  const bool fRunTime = kroAttributeId.IsDynamicallyGeneratedAttributeId();
  switch (kroAttributeId.GetAttributeIdType()) {
    case AttributeId::AIDTE_FEATURE: {
      const FeatureId& kro = static_cast<const FeatureId&>(kroAttributeId);
      if (fRunTime)
        return std::unique_ptr<AttributeBytesId>(new AttributeBytesNewFeatureId(kro.GetUniqueName()));
      return std::unique_ptr<AttributeBytesId>(
          new AttributeBytesFeatureId(static_cast<LONG>(kro.GetFeatureEnum())));
    }
    case AttributeId::AIDTE_CAPABILITY: {
      const CapabilityId& kro = static_cast<const CapabilityId&>(kroAttributeId);
      const SHORT sType = static_cast<SHORT>(kro.GetCapabilityTypeEnum());
      if (fRunTime)
        return std::unique_ptr<AttributeBytesId>(
            new AttributeBytesNewCapabilityId(FeatureId(kro.GetFeatureEnum()).GetUniqueName(), sType));
      return std::unique_ptr<AttributeBytesId>(
          new AttributeBytesCapabilityId(static_cast<LONG>(kro.GetFeatureEnum()), sType));
    }
    case AttributeId::AIDTE_LISTOFVALUESITEM:
      return std::unique_ptr<AttributeBytesId>(new AttributeBytesListOfValuesItemId(
          static_cast<LONG>(static_cast<const ListOfValuesItemId&>(kroAttributeId).GetItemIndex())));
    case AttributeId::AIDTE_VALUE: {
      const ValueId& kro = static_cast<const ValueId&>(kroAttributeId);
      if (fRunTime)
        return std::unique_ptr<AttributeBytesId>(new AttributeBytesNewValueId(kro.GetValueName()));
      return std::unique_ptr<AttributeBytesId>(
          new AttributeBytesValueId(static_cast<LONG>(kro.GetValueEnum())));
    }
    default:
      break;
  }
  X_THROW(ExceptionInappropriateAttributeId,
          u"The type of AttributeId (%s) is not currently handled by this method.",
          kroAttributeId.GetDumpDisplayString(true).GetLpcwstr());
}
