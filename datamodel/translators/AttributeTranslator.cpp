#include "AttributeTranslator.h"

#include "AttributeFilter.h"
#include "OrdanAssert.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"
#include "SettingsContext.h"
#include "SingleSettingsImportState.h"

AttributeTranslator::AttributeTranslator(OdqUniquePtr<AttributeFilter> apoAttributeFilter)
    : m_apoAttributeFilter(std::move(apoAttributeFilter)) {
  X_ASSERT(0 != m_apoAttributeFilter.get());
  if (m_apoAttributeFilter) m_apoAttributeFilter->Dump();
}

AttributeTranslator::~AttributeTranslator() = default;

void AttributeTranslator::PrepareDestinationForImport(SourceOfTranslatorDataEnum,
                                                      ImportListOfValuesActionEnum,
                                                      ImportState& roImportState) {
  SingleSettingsImportState* pSingleSettingsImportState =
      dynamic_cast<SingleSettingsImportState*>(&roImportState);
  X_ASSERT(
      (0 != pSingleSettingsImportState),
      u"Expecting a SingleSettingsImportState object to be passed to this method. Instead, we received %s.",
      roImportState.GetClassName().GetLpcwstr());
}

void AttributeTranslator::SetupBeforeTranslatorImport(SettingsContext& roSettingsContext,
                                                      const AttributeFilter& kroFilter) {
  // The supported-feature notification manager has no form yet: no context
  // carries one, so there is nothing to bracket.
  if (roSettingsContext.m_poSupportedFeatureNotificationManager == nullptr || kroFilter.IsNoFiltering())
    return;
}

void AttributeTranslator::CleanUpAfterTranslatorImport(SettingsContext& roSettingsContext,
                                                       const AttributeFilter& kroFilter) {
  if (roSettingsContext.m_poSupportedFeatureNotificationManager == nullptr || kroFilter.IsNoFiltering())
    return;
}

CXString AttributeTranslator::GetDebugDisplayString(ImportListOfValuesActionEnum eAction) {
  switch (eAction) {
    case E_ACTION_REPLACE:
      return CXString(u"E_ACTION_REPLACE");
    case E_ACTION_ADD:
      return CXString(u"E_ACTION_ADD");
    case E_ACTION_MERGE:
      return CXString(u"E_ACTION_MERGE");
  }
  X_UNREACHABLE(
      u"Unrecognized ImportListOfValuesActionEnumType value of %ld (0x%lx). You may need to update "
      u"GetDebugDisplayString() with a recently added enum value.",
      static_cast<LONG>(eAction), static_cast<DWORD>(eAction));
  return CXString(u"UNKNOWN!");
}

CXString AttributeTranslator::GetDebugDisplayString(SourceOfTranslatorDataEnum eSource) {
  switch (eSource) {
    case E_INTERNAL_DATA_CURRENT_VERSION:
      return CXString(u"E_INTERNAL_DATA_CURRENT_VERSION");
    case E_EXTERNAL_DATA_MAY_BE_OLD_VERSION:
      return CXString(u"E_EXTERNAL_DATA_MAY_BE_OLD_VERSION");
  }
  X_UNREACHABLE(
      u"Unrecognized SourceOfTranslatorDataEnumType value of %ld (0x%lx). You may need to update "
      u"GetDebugDisplayString() with a recently added enum value.",
      static_cast<LONG>(eSource), static_cast<DWORD>(eSource));
  return CXString(u"UNKNOWN!");
}
