#include "NamedPaperImportEventHandler.h"

#include "ApplicationFeatureServicesBase.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ListOfValuesRef.h"
#include "NamedPaperItem.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// One paper of an imported list and the reads and writes of its members.
class NpiPaper {
 public:
  NpiPaper(DataModelFeatureServices& roServices, const SettingIdentifier& kroEntry)
      : m_roServices(roServices), m_oEntry(kroEntry) {}

  SettingIdentifier Member(DM::tagFeatureEnum eFeature) const {
    return SettingIdentifier(m_oEntry, DM::FEAT_MEDIA_COL, eFeature);
  }
  SettingIdentifier EffectiveMember(DM::tagFeatureEnum eFeature) const {
    return SettingIdentifier(m_oEntry, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, eFeature);
  }
  OptionFeatureRef Option(const SettingIdentifier& kroSetting) const { return m_roServices.GetOptionFeature(kroSetting); }
  ValueId Value(const SettingIdentifier& kroSetting) const { return Option(kroSetting).GetValue(); }
  // The value when the member is supported, else unspecified.
  ValueId ValueIfSupported(const SettingIdentifier& kroSetting) const {
    return m_roServices.IsFeatureSupported(kroSetting, true) ? Value(kroSetting) : ValueId(DM::VAL_UNSPECIFIED);
  }
  // One transaction and one notification per setting.
  void Set(const SettingIdentifier& kroSetting, const ValueId& kroValue) const {
    Option(kroSetting).SetValue(kroValue, true, false);
  }
  // True when the side is specified; a side the paper does not give is not
  // looked up among the defaults.
  bool ReadSide(DM::tagFeatureEnum eSide, Dimension& roValue) const {
    const DimensionFeatureRef koSide = m_roServices.GetDimensionFeature(
        SettingIdentifier(SettingIdentifier(m_oEntry, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE), eSide));
    return koSide.IsSpecified() && koSide.GetValue(roValue, DM::E_UNSUPPORTED_OK);
  }
  bool Offers(const SettingIdentifier& kroSetting, const ValueId& kroValue) const {
    const OdqUniquePtr<const OptionCapability> kapoCapability = Option(kroSetting).GetOptionCapabilities();
    return kapoCapability && kapoCapability->ValueIsSupported(kroValue);
  }

 private:
  DataModelFeatureServices& m_roServices;
  SettingIdentifier m_oEntry;
};

// A value a stock file brought that the dictionaries did not know.
bool NpiIsRunTimeValue(const ValueId& kroValue) {
  return kroValue.GetValueEnum() >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE;
}

DM::tagValueEnum NpiSidesCoated(DM::tagValueEnum eFront, DM::tagValueEnum eBack) {
  const auto kfnCoated = [](DM::tagValueEnum e) {
    return e != DM::VAL_UNSPECIFIED && e != DM::VAL_MEDIA_FRONT_COATING_NONE;
  };
  if (eFront == DM::VAL_UNSPECIFIED && eBack == DM::VAL_UNSPECIFIED) return DM::VAL_UNSPECIFIED;
  if (eFront == DM::VAL_MEDIA_FRONT_COATING_NONE && eBack == DM::VAL_MEDIA_FRONT_COATING_NONE) return DM::VAL_MEDIA_SIDES_COATED_UNCOATED;
  if (kfnCoated(eFront) && kfnCoated(eBack)) return DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED;
  return DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED;
}

}  // namespace

NamedPaperImportEventHandler::NamedPaperImportEventHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

NamedPaperImportEventHandler::~NamedPaperImportEventHandler() = default;

void NamedPaperImportEventHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void NamedPaperImportEventHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void NamedPaperImportEventHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, EventId(DM::EVENT_PRINTER_PAPER_IMPORT),
                                        DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  roObserverInterfaces.RegisterObserver(*this, EventId(DM::EVENT_USER_PAPER_IMPORT), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void NamedPaperImportEventHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void NamedPaperImportEventHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr) return;
  const DM::EventEnum keEvent = kpoEvent->GetEventId().GetEventEnum();
  if (keEvent == DM::EVENT_PRINTER_PAPER_IMPORT)
    ImportNamedPaperList(true);
  else if (keEvent == DM::EVENT_USER_PAPER_IMPORT)
    ImportNamedPaperList(false);
}

void NamedPaperImportEventHandler::ImportNamedPaperList(bool fPrinterPapers) {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr) return;
  CompleteImportedPapers(*poServices, fPrinterPapers, IMPORT_RECONCILED_WITH_DEVICE,
                         [this](const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroType) {
                           return GetBestMatchPageSize(kroWidth, kroLength, kroType);
                         });
}

void NamedPaperImportEventHandler::CompleteImportedPapers(DataModelFeatureServices& roServices, bool fPrinterPapers,
                                                          ImportFormEnum eForm,
                                                          const BestMatchFunction& krfnBestMatch) {
  const bool kfReconciled = eForm == IMPORT_RECONCILED_WITH_DEVICE;
  const SettingIdentifier koList = NamedPaperItem::GetListFeatureIdWithContext(!fPrinterPapers);
  const unsigned int kuiPapers = roServices.GetListOfValues(koList).GetNumItems();
  if (kuiPapers == 0) return;
  const bool kfPaperCatalog =
      roServices.IsFeatureSupported(SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true);

  for (unsigned int ui = 0; ui < kuiPapers; ++ui) {
    SettingIdentifier oEntry(koList);
    oEntry.PushListOfValuesItemId(ui);
    const NpiPaper koPaper(roServices, oEntry);

    Dimension oWidth, oLength;
    const bool kfWidthSpecified = koPaper.ReadSide(DM::FEAT_X_DIMENSION, oWidth);
    if (kfWidthSpecified) koPaper.ReadSide(DM::FEAT_Y_DIMENSION, oLength);

    if (kfReconciled) {
      // A colour the user named is kept where no paper catalogue decides the colours.
      const SettingIdentifier koColor = koPaper.Member(DM::FEAT_MEDIA_COLOR);
      ValueId oColor = koPaper.Value(koColor);
      if ((kfPaperCatalog || !NpiIsRunTimeValue(oColor)) && !koPaper.Offers(koColor, oColor))
        oColor = koPaper.Option(koColor).GetDefaultValue();
      koPaper.Set(koColor, oColor);

      const SettingIdentifier koHoleCount = koPaper.Member(DM::FEAT_MEDIA_HOLE_COUNT);
      if (!roServices.IsFeatureSupported(koHoleCount, true)) koPaper.Set(koHoleCount, ValueId(DM::VAL_UNSPECIFIED));
    }

    const SettingIdentifier koMediaType = koPaper.Member(DM::FEAT_MEDIA_TYPE);
    const ValueId koType = koPaper.Value(koMediaType);
    const ValueId koDefaultType = koPaper.Option(koMediaType).GetDefaultValue();
    const DM::tagValueEnum kePrePrinted =
        koPaper.ValueIfSupported(koPaper.Member(DM::FEAT_MEDIA_PRE_PRINTED)).GetValueEnum();
    const SettingIdentifier koRecycled = koPaper.Member(DM::FEAT_MEDIA_RECYCLED);
    const DM::tagValueEnum keRecycled = koPaper.ValueIfSupported(koRecycled).GetValueEnum();
    if (kfReconciled && keRecycled == DM::VAL_MEDIA_RECYCLED_NONE)
      koPaper.Set(koRecycled, ValueId(DM::VAL_UNSPECIFIED));
    const DM::tagValueEnum keFront =
        koPaper.Value(koPaper.Member(DM::FEAT_MEDIA_FRONT_COATING)).GetValueEnum();
    const DM::tagValueEnum keBack = koPaper.Value(koPaper.Member(DM::FEAT_MEDIA_BACK_COATING)).GetValueEnum();

    const ValueId koSize =
        kfWidthSpecified ? krfnBestMatch(oWidth, oLength, koType).GetValueId() : ValueId(DM::VAL_UNSPECIFIED);
    koPaper.Set(koPaper.EffectiveMember(DM::FEAT_MEDIA_SIZE_OPTION), koSize);

    const SettingIdentifier koEffectiveType = koPaper.EffectiveMember(DM::FEAT_MEDIA_TYPE);
    const bool kfTypeGiven = koType.GetValueEnum() != DM::VAL_UNSPECIFIED;
    ValueId oEffectiveType(DM::VAL_UNSPECIFIED);
    if (!kfReconciled) {
      if (kfTypeGiven)
        oEffectiveType = koType;
      else if (kePrePrinted == DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED)
        oEffectiveType = ValueId(DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED);
      else if (keRecycled == DM::VAL_MEDIA_RECYCLED_STANDARD)
        oEffectiveType = ValueId(DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED);
    } else if (kePrePrinted == DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED) {
      oEffectiveType = ValueId(DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED);
    } else if (keRecycled == DM::VAL_MEDIA_RECYCLED_STANDARD) {
      oEffectiveType = ValueId(DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED);
    } else if (kfTypeGiven &&
               ((!kfPaperCatalog && NpiIsRunTimeValue(koType)) || koPaper.Offers(koEffectiveType, koType))) {
      oEffectiveType = koType;
    } else {
      oEffectiveType = koDefaultType;
    }
    koPaper.Set(koEffectiveType, oEffectiveType);

    koPaper.Set(koPaper.Member(DM::FEAT_MEDIA_WEIGHT_OPTION), ValueId(DM::VAL_UNSPECIFIED));
    koPaper.Set(koPaper.Member(DM::FEAT_MEDIA_SIDES_COATED), ValueId(NpiSidesCoated(keFront, keBack)));
    const bool kfUncoated = keFront == DM::VAL_MEDIA_FRONT_COATING_NONE && keBack == DM::VAL_MEDIA_FRONT_COATING_NONE;
    koPaper.Set(koPaper.Member(DM::FEAT_MEDIA_COATING),
                ValueId(kfUncoated ? DM::VAL_UNSPECIFIED : keFront));
  }
}

PageSize NamedPaperImportEventHandler::GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength,
                                                            const ValueId& kroMediaType) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetBestMatchPageSize(kroWidth, kroLength, kroMediaType, false, nullptr);
}
