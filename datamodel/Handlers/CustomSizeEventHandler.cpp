#include "CustomSizeEventHandler.h"

#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaSettingWrites.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr int32_t kCseAddInit = 21029;
constexpr int32_t kCseEditInit = 21030;
constexpr int32_t kCseSaveNew = 21031;
constexpr int32_t kCseSaveModified = 21032;
constexpr int32_t kCseDelete = 21033;

// The places whose saves leave the job's fit-to-new-size alone.
constexpr DM::tagFeatureEnum kaCseOwnPaperPlaces[] = {
    DM::FEAT_WRAP_COVER_COL,                 // wrap-cover-col
    DM::FEAT_COVER_FRONT,                    // cover-front
    DM::FEAT_COVER_BACK,                     // cover-back
    DM::FEAT_UI_PAGE_INSERT_TEMP_COL,  // kvnd-ui-insert-sheet-temp-col
    DM::FEAT_PAD_PRINTING,
    DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL,  // kvnd-ui-page-overrides-temp-col
    DM::FEAT_NEW_EDIT_NAMED_PAPER_COL,    // kvnd-new-edit-named-paper-col
};

const char16_t kCseSizesKey[] = u"Ordan Custom Paper Sizes\\";
const char16_t kCseFormIdsKey[] = u"Generated Custom Form Ids";
const char16_t kCseFormIdCounter[] = u"Next Custom Form Id";
// A form name's range (and so a saved size's name's).
constexpr int kCseLongestName = 31;

bool IsCseCustomOrTransient(const PageSizeDictionaryEntry& kroEntry) {
  return kroEntry.GetType() == DM::PAGE_SIZE_TYPE_ODQ_CUSTOM || kroEntry.GetType() == DM::PAGE_SIZE_TYPE_TRANSIENT;
}

// The parent of the dialog's width, length and units, from the path of the
// size option it edits.
SettingIdentifier CseCustomSizeContext(const SettingIdentifier& kroEventSetting) {
  const auto& krvPath = kroEventSetting.GetFeatIndexPairs();
  if (krvPath.empty()) return SettingIdentifier();
  SettingIdentifier oContext;
  const DM::tagFeatureEnum keOutermost = krvPath[0].first;
  if (keOutermost == DM::FEAT_EFFECTIVE_COL || keOutermost == DM::FEAT_APPLICATION_COL)
    return oContext;
  oContext.PushFeature(keOutermost, krvPath[0].second);
  // Pad printing keeps a dialog per paper below it; with nothing below it,
  // the job's ("kvnd-job" is never part of a path).
  if (keOutermost == DM::FEAT_PAD_PRINTING && krvPath.size() > 1)
    oContext.PushFeature(krvPath[1].first, krvPath[1].second);
  return oContext;
}

int CseThousandthsOfAMillimetre(const Dimension& kro) {
  return kro.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS, 0, 0.499999).GetIntValue(0.499999);
}

CXString CseSizeKey(const CXString& krcsName) { return CXString(kCseSizesKey) + krcsName; }

}  // namespace

CustomSizeEventHandler::CustomSizeEventHandler(ProductStringLoader& roProductStringLoader,
                                               ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pProductStringLoader(&roProductStringLoader),
      m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

CustomSizeEventHandler::~CustomSizeEventHandler() = default;

void CustomSizeEventHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void CustomSizeEventHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void CustomSizeEventHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  for (int32_t iEvent : {kCseAddInit, kCseEditInit, kCseSaveNew, kCseSaveModified, kCseDelete})
    roObserverInterfaces.RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(iEvent)),
                                          DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void CustomSizeEventHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

bool CustomSizeEventHandler::IsUsableCustomSizeName(const CXString& krcsName) {
  return !krcsName.IsEmpty() && krcsName.GetLength() <= kCseLongestName && krcsName.Find(u"\\") < 0 &&
         krcsName.Compare(kCseFormIdCounter) != 0;
}

DataModelFeatureServices& CustomSizeEventHandler::CurrentSettings() const {
  return dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
}

PageSizeDictionary* CustomSizeEventHandler::GetPageSizeDictionary() {
  return m_pApplicationFeatureServicesBase->GetPageSizeDictionary(true);
}

StringFeatureRef CustomSizeEventHandler::GetCustomSizeNameFeature() {
  return CurrentSettings().GetStringFeature(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_NAME));
}

void CustomSizeEventHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  if (kpoEvent == nullptr) return;
  const int32_t kiEvent = kpoEvent->GetEventId().GetEventEnum();
  if (kiEvent < kCseAddInit || kiEvent > kCseDelete) return;
  X_VERIFY(dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices));
  if (dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices) == nullptr) return;
  const SettingIdentifier& kroEventSetting = kpoEvent->GetFeatureIdWithContext();

  ValueId oValue(DM::VAL_UNSPECIFIED);
  CurrentSettings().GetOptionFeature(kroEventSetting).GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  if (kiEvent == kCseAddInit || oValue.GetValueEnum() == DM::VAL_UNSPECIFIED ||
      oValue.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)
    oValue = ValueId(DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM);

  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  PageSizeDictionary* pPageSizeDictionary = GetPageSizeDictionary();
  X_ASSERT(pPageSizeDictionary);
  if (pPageSizeDictionary == nullptr) return;
  const PageSizeDictionaryEntry* kpoEntry = &pPageSizeDictionary->GetPageSizeEntryRef(oValue);
  if (!IsCseCustomOrTransient(*kpoEntry) && oValue.GetValueEnum() != DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM) {
    oValue = ValueId(DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM);
    kpoEntry = &pPageSizeDictionary->GetPageSizeEntryRef(oValue);
  }
  // The handler's own writes may replace the entry in the dictionary.
  const PageSizeDictionaryEntry koEntry(*kpoEntry);

  switch (kiEvent) {
    case kCseAddInit:
    case kCseEditInit:
      ProcessCustomSizeInitEvent(oValue, koEntry, kroEventSetting);
      break;
    case kCseSaveNew:
    case kCseSaveModified:
      ProcessCustomSizeSaveNewOrSaveModifiedEvent(oValue, koEntry, kiEvent, kroEventSetting);
      break;
    case kCseDelete:
      ProcessCustomSizeDeleteEvent(oValue, koEntry, *pPageSizeDictionary);
      break;
    default:
      break;
  }
}

void CustomSizeEventHandler::ProcessCustomSizeInitEvent(const ValueId& kroValue,
                                                        const PageSizeDictionaryEntry& kroEntry,
                                                        const SettingIdentifier& kroEventSetting) {
  DataModelFeatureServices& roServices = CurrentSettings();
  MassSetScope oMassSet(roServices);
  GetCustomSizeNameFeature().SetValue(kroValue.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM
                                          ? GetDefaultCustomPaperSizeName()
                                          : kroEntry.GetOverrideDisplayString());
  const SettingIdentifier koContext = CseCustomSizeContext(kroEventSetting);
  roServices.GetDimensionFeature(SettingIdentifier(koContext, DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH))
      .SetValue(kroEntry.GetWidth());
  roServices.GetDimensionFeature(SettingIdentifier(koContext, DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH))
      .SetValue(kroEntry.GetLength());
  roServices.GetOptionFeature(SettingIdentifier(koContext, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
      .SetValue(kroEntry.GetDisplayUnits(), true, false);
  oMassSet.End();
}

CXString CustomSizeEventHandler::GetDefaultCustomPaperSizeName() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return CXString();
  PageSizeDictionary* pPageSizeDictionary = GetPageSizeDictionary();
  X_ASSERT(pPageSizeDictionary);
  if (pPageSizeDictionary == nullptr) return CXString();

  return FirstFreeCustomPaperSizeName(*pPageSizeDictionary, *m_pProductStringLoader);
}

CXString CustomSizeEventHandler::FirstFreeCustomPaperSizeName(PageSizeDictionary& roPageSizeDictionary,
                                                              ProductStringLoader& roProductStringLoader) {
  PageSizeDictionary::EntryVector vCustomSizes;
  if (roPageSizeDictionary.AnyExist(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM))
    vCustomSizes = roPageSizeDictionary.GetPageSizeEntryRefs(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM);
  const CXString csPattern = roProductStringLoader.LoadStringW(713) + u" %u";
  CXString csName;
  for (unsigned int uNumber = 1;; ++uNumber) {
    csName.Format(csPattern.GetLpcwstr(), uNumber);
    bool fTaken = false;
    for (const PageSizeDictionaryEntry* kpoEntry : vCustomSizes) {
      if (!kpoEntry->IsFlaggedForDeletion() && kpoEntry->GetOverrideDisplayString().Compare(csName.GetLpcwstr()) == 0) {
        fTaken = true;
        break;
      }
    }
    if (!fTaken) return csName;
  }
}

void CustomSizeEventHandler::ProcessCustomSizeSaveNewOrSaveModifiedEvent(const ValueId& kroValue,
                                                                         const PageSizeDictionaryEntry& kroEntry,
                                                                         int iEventId,
                                                                         const SettingIdentifier& kroEventSetting) {
  DataModelFeatureServices& roServices = CurrentSettings();
  // A refused save ends the mass set it opened.
  MassSetScope oMassSet(roServices);
  if (!IsCseCustomOrTransient(kroEntry) && kroValue.GetValueEnum() != DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM)
    X_THROW(ExceptionNotAOdqCustomSize,
            u"An attempt was made to edit something other than a Ordan custom size. Only Ordan custom sizes can be "
            u"edited");
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  PageSizeDictionary* pPageSizeDictionary = GetPageSizeDictionary();
  X_ASSERT(pPageSizeDictionary);
  if (pPageSizeDictionary == nullptr) return;
  const bool kfModified = iEventId == kCseSaveModified;

  CXString csName;
  GetCustomSizeNameFeature().GetValue(csName, DM::E_ASSERT_IF_UNSUPPORTED);
  if (!IsUsableCustomSizeName(csName))
    X_THROW(ExceptionInvalidFormName,
            u"The custom size name '%s' cannot be saved: a name has 1 to %d characters, no backslash, and is not '%s'",
            csName.GetLpcwstr(), kCseLongestName, kCseFormIdCounter);

  // Registry key names are compared without regard to letter case: another
  // size (the edited one renames itself) must not share the record's key.
  if (pPageSizeDictionary->AnyExist(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM)) {
    for (const PageSizeDictionaryEntry* kpoOther :
         pPageSizeDictionary->GetPageSizeEntryRefs(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM)) {
      const CXString& krcsOther = kpoOther->GetOverrideDisplayString();
      if (kpoOther->IsFlaggedForDeletion() || krcsOther.CompareNoCase(csName.GetLpcwstr()) != 0 ||
          krcsOther.Compare(csName.GetLpcwstr()) == 0 || (kfModified && kpoOther->GetValueId() == kroValue))
        continue;
      X_THROW(ExceptionCustomSizeByTheSameNameExists,
              u"The custom size name '%s' cannot be saved: the custom size '%s' has it in other letter case",
              csName.GetLpcwstr(), krcsOther.GetLpcwstr());
    }
  }

  // The record keeps whole thousandths of a millimetre, and only those a
  // sheet can have are read back.
  const SettingIdentifier koContext = CseCustomSizeContext(kroEventSetting);
  Dimension oWidth, oLength;
  roServices.GetDimensionFeature(SettingIdentifier(koContext, DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH))
      .GetValue(oWidth, DM::E_ASSERT_IF_UNSUPPORTED);
  roServices.GetDimensionFeature(SettingIdentifier(koContext, DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH))
      .GetValue(oLength, DM::E_ASSERT_IF_UNSUPPORTED);
  for (const Dimension* kpoSide : {&oWidth, &oLength}) {
    const int kiSide = CseThousandthsOfAMillimetre(*kpoSide);
    if (kiSide < PageSizeDictionary::kMinimumCustomSide || kiSide > PageSizeDictionary::kMaximumCustomSide)
      X_THROW(ExceptionInvalidPaperSizeData,
              u"The custom size '%s' cannot be saved: a side of %d thousandths of a millimeter lies outside 1 to "
              u"%d",
              csName.GetLpcwstr(), kiSide, static_cast<int>(PageSizeDictionary::kMaximumCustomSide));
  }

  ValueId oNewValue = kroValue;
  const FeatureId koSizeOption(DM::FEAT_MEDIA_SIZE_OPTION);
  const CXString csKeyword = PageSizeDictionary::CreateCustomSizeValueString(csName);
  if (csKeyword.Compare(kroValue.GetValueName().GetLpcwstr()) != 0) {
    oNewValue = ValueId::DoesValueIdExist(koSizeOption, csKeyword)
                    ? ValueId::GetValueIdForStringValue(koSizeOption, csKeyword)
                    : ValueId::CreateNewValue(koSizeOption, csKeyword, csName, DM::VAL_UNSPECIFIED);
  }

  // Every save takes a fresh form id from the counter.
  User oUser(CXString(u"PrinterDriver"));
  const CXString csOldName = kroEntry.GetOverrideDisplayString();
  if (kfModified) oUser.DeleteUserDataInRegistry(CXString(kCseFormIdsKey), csOldName, false);
  oUser.DeleteUserDataInRegistry(CXString(kCseFormIdsKey), csName, false);
  const int kiMsId = PageSizeDictionary::GetCustomSizeMsId(csName);

  ValueId oUnits(DM::VAL_UNSPECIFIED);
  roServices.GetOptionFeature(SettingIdentifier(koContext, DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
      .GetValue(oUnits, DM::E_ASSERT_IF_UNSUPPORTED);

  const Dimension& kroMargin = pPageSizeDictionary->GetInitialMarginValue();
  const PageSizeDictionaryEntry koNewEntry(oNewValue, oWidth, oLength, oUnits, csName, kiMsId, CXString(), kroMargin,
                                           kroMargin, kroMargin, kroMargin, DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, CXString(),
                                           CXString(), false, true);
  if (pPageSizeDictionary->Exists(oNewValue))
    pPageSizeDictionary->ReplaceEntry(pPageSizeDictionary->GetPageSizeEntryRef(oNewValue), koNewEntry);
  else
    pPageSizeDictionary->AddNewEntry(koNewEntry);

  const SettingIdentifier koSupportedSizes(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  if (kfModified && kroValue.GetValueEnum() != DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM)
    m_pCapabilitiesIntegrator->RemoveOptionsCapability(koSupportedSizes, {kroValue});
  m_pCapabilitiesIntegrator->AddOptionsCapability(koSupportedSizes, {oNewValue}, true);

  if (kfModified) {
    std::vector<SettingIdentifier> vContexts;
    roServices.GetAllContextsForFeature(koSizeOption, vContexts);
    for (const SettingIdentifier& kroContext : vContexts) {
      const SettingIdentifier koOption(kroContext, DM::FEAT_MEDIA_SIZE_OPTION);
      if (roServices.GetOptionFeature(koOption).GetValue() != kroValue) continue;
      StoreOptionValueDirectly(roServices, koOption, oNewValue);
      roServices.GetOptionFeature(SettingIdentifier(kroContext, DM::FEAT_MEDIA_SIZE_UNITS))
          .SetValue(koNewEntry.GetDisplayUnits(), true, false);
      const SettingIdentifier koMediaSize(kroContext, DM::FEAT_MEDIA_SIZE);
      roServices.GetDimensionFeature(SettingIdentifier(koMediaSize, DM::FEAT_X_DIMENSION))
          .SetValue(koNewEntry.GetWidth());
      roServices.GetDimensionFeature(SettingIdentifier(koMediaSize, DM::FEAT_Y_DIMENSION))
          .SetValue(koNewEntry.GetLength());
    }
  }

  bool fJobsPaper = true;
  for (DM::tagFeatureEnum ePlace : kaCseOwnPaperPlaces)
    if (kroEventSetting.Contains(FeatureId(ePlace))) fJobsPaper = false;
  if (fJobsPaper &&
      m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(DM::FEAT_FIT_TO_NEW_SIZE), true, true))
    roServices.GetOptionFeature(SettingIdentifier(DM::FEAT_FIT_TO_NEW_SIZE))
        .SetValue(oNewValue, true, false);

  if (kfModified) oUser.DeleteUserKeyInRegistry(CseSizeKey(csOldName), false);
  const CXString csKey = CseSizeKey(csName);
  oUser.StoreUserDataLongInRegistry(csKey, CXString(u"WidthInThousandthsOfAMillimeter"), false,
                                    CseThousandthsOfAMillimetre(koNewEntry.GetWidth()), false);
  oUser.StoreUserDataLongInRegistry(csKey, CXString(u"LengthInThousandthsOfAMillimeter"), false,
                                    CseThousandthsOfAMillimetre(koNewEntry.GetLength()), false);
  oUser.StoreUserDataBooleanInRegistry(csKey, CXString(u"IsMetricUnits"), false,
                                       koNewEntry.GetDisplayUnits().GetValueEnum() == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS,
                                       false);

  roServices.GetOptionFeature(kroEventSetting).SetValue(oNewValue, true, false);
  oMassSet.End();
}

void CustomSizeEventHandler::ProcessCustomSizeDeleteEvent(const ValueId& kroValue,
                                                          const PageSizeDictionaryEntry& kroEntry,
                                                          PageSizeDictionary& roPageSizeDictionary) {
  DataModelFeatureServices& roServices = CurrentSettings();
  // A refused delete ends the mass set it opened.
  MassSetScope oMassSet(roServices);
  if (kroEntry.GetType() != DM::PAGE_SIZE_TYPE_ODQ_CUSTOM)
    X_THROW(ExceptionNotAOdqCustomSize,
            u"An attempt was made to delete something other than a Ordan custom size. Only Ordan custom sizes can "
            u"be deleted");

  const FeatureId koSizeOption(DM::FEAT_MEDIA_SIZE_OPTION);
  std::vector<SettingIdentifier> vContexts;
  roServices.GetAllContextsForFeature(koSizeOption, vContexts);
  for (const SettingIdentifier& kroContext : vContexts) {
    const SettingIdentifier koOption(kroContext, DM::FEAT_MEDIA_SIZE_OPTION);
    OptionFeatureRef oOption = roServices.GetOptionFeature(koOption);
    if (oOption.GetValue() != kroValue) continue;
    oOption.SetToDefaultValue();
    if (oOption.GetValue() != kroValue || m_pSourceDataIntegratorInterfaces == nullptr) continue;
    const ValueId koSupplemental = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings()
                                       .GetOptionFeatureFromContext(koOption)
                                       .GetDefaultValue();
    if (koSupplemental != kroValue) StoreOptionValueDirectly(roServices, koOption, koSupplemental);
  }

  m_pCapabilitiesIntegrator->RemoveOptionsCapability(
      SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION), {kroValue});
  OptionFeatureRef oFitToNewSize =
      roServices.GetOptionFeature(SettingIdentifier(DM::FEAT_FIT_TO_NEW_SIZE));
  if (oFitToNewSize.GetValue() == kroValue) {
    oFitToNewSize.SetToDefaultValue();
    m_pCapabilitiesIntegrator->RemoveOptionsCapability(SettingIdentifier(DM::FEAT_FIT_TO_NEW_SIZE),
                                                       {kroValue});
  }
  if (m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(DM::FEAT_SIZES_TO_ROTATE), true, true)) {
    roServices.GetOptionFeature(SettingIdentifier(DM::FEAT_SIZES_TO_ROTATE)).SetToDefaultValue();
    m_pCapabilitiesIntegrator->RemoveOptionsCapability(SettingIdentifier(DM::FEAT_SIZES_TO_ROTATE),
                                                       {kroValue});
  }

  // The entry stays, flagged: the value counts as absent and its name is free.
  PageSizeDictionaryEntry oFlagged(kroEntry);
  oFlagged.SetFlagForDeletion(true);
  roPageSizeDictionary.ReplaceEntry(roPageSizeDictionary.GetPageSizeEntryRef(kroValue), oFlagged);

  const CXString& krcsName = kroEntry.GetOverrideDisplayString();
  User oUser(CXString(u"PrinterDriver"));
  oUser.DeleteUserKeyInRegistry(CseSizeKey(krcsName), false);
  oUser.DeleteUserDataInRegistry(CXString(kCseFormIdsKey), krcsName, false);
  oMassSet.End();
}
