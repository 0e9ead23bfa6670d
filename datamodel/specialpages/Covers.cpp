/*
 * Keeps the cover options setting and the two cover collections in step, in both directions.
 * Covers observes the current values and the supported state of these features;
 * ProcessNotification sorts a bundle of changes and then either applies the options to the covers
 * or derives the options from the covers. If the options change while support is incomplete, a
 * pending flag holds the work until a support change. The delete methods reset covers to their
 * defaults and then write matching options. Summary rows refer to the two CoverItem members, so a
 * Covers object has to outlive the rows it adds.
 */
#include "Covers.h"

#include "BooleanFeatureRef.h"
#include "CoverSummaryItem.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "NotificationBundle.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "SpecialPagesSummaryItemList.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The summary's edit contents are shown again.
constexpr DM::EventEnum kEventUiUpdateSummaryEditContents = static_cast<DM::EventEnum>(21190);

SettingIdentifier CoverId(DM::tagFeatureEnum eFeature) { return SettingIdentifier(eFeature); }

// The three value-change patterns: the options, anything inside either cover.
SettingIdentifier CoverChangePattern(int iWhich) {
  if (iWhich == 0) return SettingIdentifier(DM::FEAT_COVER_OPTIONS);
  return SettingIdentifier(iWhich == 1 ? DM::FEAT_COVER_FRONT : DM::FEAT_COVER_BACK, DM::FEAT_ANY);
}

}  // namespace

// The initial covers are copies of the two covers, and members are built in declaration order, so
// m_oFrontCover and m_oBackCover have to be declared before them. Support is asked before
// registering, so the cached flags are filled by the time a notification can arrive.
Covers::Covers(DataModelFeatureServices& roFeatureServices, Settings& roSettings)
    : m_roFeatureServices(roFeatureServices),
      m_roSettings(roSettings),
      m_fRegisteredForChanges(false),
      m_fCoverOptionsSupported(false),
      m_fFrontCoverSupported(false),
      m_fBackCoverSupported(false),
      m_fCoverOptionsUpdatePending(false),
      m_oFrontCover(roSettings, SettingIdentifier(DM::FEAT_COVER_FRONT), CoverItem::WHICH_COVER_FRONT),
      m_oBackCover(roSettings, SettingIdentifier(DM::FEAT_COVER_BACK), CoverItem::WHICH_COVER_BACK),
      m_oInitialFrontCover(m_oFrontCover),
      m_oInitialBackCover(m_oBackCover) {
  AskSupport();
  RegisterForFeatureSupportChangeNotifications();
  RegisterForChangeNotifications();
}

// m_fRegisteredForChanges starts false instead of being copied: the copy is an observer of its
// own, and RegisterForChangeNotifications asserts that the flag is still false. Support is taken
// over from the other object without asking again.
Covers::Covers(const Covers& kroOther)
    : IObserver(kroOther),
      m_roFeatureServices(kroOther.m_roFeatureServices),
      m_roSettings(kroOther.m_roSettings),
      m_fRegisteredForChanges(false),
      m_fCoverOptionsSupported(kroOther.m_fCoverOptionsSupported),
      m_fFrontCoverSupported(kroOther.m_fFrontCoverSupported),
      m_fBackCoverSupported(kroOther.m_fBackCoverSupported),
      m_fCoverOptionsUpdatePending(kroOther.m_fCoverOptionsUpdatePending),
      m_oFrontCover(kroOther.m_oFrontCover),
      m_oBackCover(kroOther.m_oBackCover),
      m_oInitialFrontCover(kroOther.m_oInitialFrontCover),
      m_oInitialBackCover(kroOther.m_oInitialBackCover) {
  RegisterForFeatureSupportChangeNotifications();
  RegisterForChangeNotifications();
}

// The references to the feature services and the settings cannot be rebound, so this object keeps
// its own, and its registrations stay untouched together with m_fRegisteredForChanges. Only the
// cached support, the pending flag and the cover items are taken over.
Covers& Covers::operator=(const Covers& kroOther) {
  if (this == &kroOther) return *this;
  m_fCoverOptionsSupported = kroOther.m_fCoverOptionsSupported;
  m_fFrontCoverSupported = kroOther.m_fFrontCoverSupported;
  m_fBackCoverSupported = kroOther.m_fBackCoverSupported;
  m_fCoverOptionsUpdatePending = kroOther.m_fCoverOptionsUpdatePending;
  m_oFrontCover = kroOther.m_oFrontCover;
  m_oBackCover = kroOther.m_oBackCover;
  m_oInitialFrontCover = kroOther.m_oInitialFrontCover;
  m_oInitialBackCover = kroOther.m_oInitialBackCover;
  return *this;
}

// The support registrations end with the object, also in the observer manager.
Covers::~Covers() {
  for (DM::tagFeatureEnum eFeature : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_COVER_OPTIONS})
    m_roFeatureServices.UnregisterObserver(
        *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(eFeature),
        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

bool Covers::operator==(const Covers& kroOther) const {
  return m_oFrontCover == kroOther.m_oFrontCover && m_oBackCover == kroOther.m_oBackCover;
}

void Covers::AskSupport() const {
  m_fCoverOptionsSupported =
      m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_COVER_OPTIONS), true);
  m_fFrontCoverSupported = m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_COVER_FRONT), true);
  m_fBackCoverSupported = m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_COVER_BACK), true);
}

void Covers::RegisterForChangeNotifications() {
  X_ASSERT((!m_fRegisteredForChanges), u"Already registered, but registering again. Check logic.");
  // Indexes 0 to 2 are the options, the front and the back pattern.
  // UnregisterForChangeNotifications runs the same loop, so a further pattern needs both bounds
  // and CoverChangePattern changed together.
  for (int i = 0; i < 3; ++i)
    m_roFeatureServices.RegisterObserver(
        *this, SettingsInstanceId(DM::SETTINGS_CURRENT), CoverChangePattern(i),
        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_PRIVILEGED);
  m_fRegisteredForChanges = true;
}

void Covers::UnregisterForChangeNotifications() {
  X_ASSERT((m_fRegisteredForChanges), u"Not registered, but trying to unregister. Check logic.");
  for (int i = 0; i < 3; ++i)
    m_roFeatureServices.UnregisterObserver(
        *this, SettingsInstanceId(DM::SETTINGS_CURRENT), CoverChangePattern(i),
        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_PRIVILEGED);
  m_fRegisteredForChanges = false;
}

void Covers::RegisterForFeatureSupportChangeNotifications() {
  for (DM::tagFeatureEnum eFeature : {DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_COVER_OPTIONS})
    m_roFeatureServices.RegisterObserver(
        *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(eFeature),
        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

// Tells whether the options name the given cover; whether the cover collection itself is specified
// is not looked at. With fUseCachedSupport false, the two cover flags are asked anew and stay
// updated for later cached calls.
bool Covers::IsCoverNamed(bool fFront, bool fUseCachedSupport) const {
  if (!fUseCachedSupport) {
    m_fFrontCoverSupported = m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_COVER_FRONT), true);
    m_fBackCoverSupported = m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_COVER_BACK), true);
  }
  // Both covers have to be supported even when only one is asked about: with the front supported
  // and the back not, IsAFrontCover is false whatever the options say.
  if (!m_fFrontCoverSupported || !m_fBackCoverSupported) return false;
  ValueId oOptions;
  const Settings::SettingsStateEnum eSettingsState =
      m_roSettings.GetOptionValue(CoverId(DM::FEAT_COVER_OPTIONS), oOptions);
  if (Settings::SSET_NONEXISTENT == eSettingsState) {
    X_ASSERT((Settings::SSET_NONEXISTENT != eSettingsState),
             u"Not expecting not to find the Cover Options feature.");
    return false;
  }
  if (eSettingsState != Settings::SSET_SPECIFIED) return false;
  const DM::tagValueEnum eOptions = oOptions.GetValueEnum();
  if (eOptions == DM::VAL_COVER_OPTIONS_BOTH_SAME || eOptions == DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT) return true;
  return eOptions == (fFront ? DM::VAL_COVER_OPTIONS_FRONT_ONLY : DM::VAL_COVER_OPTIONS_BACK_ONLY);
}

bool Covers::IsAFrontCover(bool fUseCachedSupport) const { return IsCoverNamed(true, fUseCachedSupport); }

bool Covers::IsABackCover(bool fUseCachedSupport) const { return IsCoverNamed(false, fUseCachedSupport); }

void Covers::SetCoverOptions(DM::tagValueEnum eValue) {
  m_roSettings.SetValue(CoverId(DM::FEAT_COVER_OPTIONS),
                        OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(eValue))));
}

DM::tagValueEnum Covers::ReadCoverOptions() const {
  ValueId oOptions;
  if (m_roSettings.GetOptionValue(CoverId(DM::FEAT_COVER_OPTIONS), oOptions) != Settings::SSET_SPECIFIED)
    return DM::VAL_UNSPECIFIED;
  return oOptions.GetValueEnum();
}

void Covers::SetSpecified(const SettingIdentifier& kroCover, bool fSpecified) {
  m_roSettings.SetValueHelper(kroCover, OdqUniquePtr<AttributeValue>(), &fSpecified, false, false, nullptr);
}

void Covers::CopyCover(const SettingIdentifier& kroFrom, const SettingIdentifier& kroTo) {
  Settings::SettingsStateEnum eState;
  m_roSettings.CopyValue(m_roSettings.GetValue(kroFrom, eState), kroTo);
}

// Removes one cover and rewrites the options to what remains: with both covers named, deleting the
// front leaves back-only, and with front-only it leaves none. The other cover is looked up through
// the options and the cached support, after the removal.
void Covers::DeleteItem(const SpecialPageItem& kroItem) {
  const CoverItem* kpoCoverItem = dynamic_cast<const CoverItem*>(&kroItem);
  X_VERIFY_AS((0 != kpoCoverItem), "0 != kpoCoverItem");
  if (kpoCoverItem == nullptr) return;
  const bool fFront = kpoCoverItem->GetWhichCover() == CoverItem::WHICH_COVER_FRONT;
  if (fFront) {
    RemoveCoverAndSetToDefaults(CoverId(DM::FEAT_COVER_FRONT));
    if (IsABackCover(true)) {
      SetCoverOptions(DM::VAL_COVER_OPTIONS_BACK_ONLY);
      m_oFrontCover = m_oInitialFrontCover;
    } else {
      SetCoverOptions(DM::VAL_COVER_OPTIONS_NONE);
    }
    return;
  }
  RemoveCoverAndSetToDefaults(CoverId(DM::FEAT_COVER_BACK));
  if (IsAFrontCover(true)) {
    SetCoverOptions(DM::VAL_COVER_OPTIONS_FRONT_ONLY);
    m_oBackCover = m_oInitialBackCover;
  } else {
    SetCoverOptions(DM::VAL_COVER_OPTIONS_NONE);
  }
}

bool Covers::DeleteItems(const std::vector<const CoverSummaryItem*>& krvRows) {
  for (const CoverSummaryItem* kpoRow : krvRows)
    if (kpoRow != nullptr) DeleteItem(kpoRow->GetCoverItem());
  return true;
}

// Rebuilds both cover items and their initial copies before the settings are reset, and drops a
// waiting options update, which a later support change would otherwise carry out.
void Covers::DeleteAllItems() {
  AskSupport();
  m_fCoverOptionsUpdatePending = false;
  m_oFrontCover =
      CoverItem(m_roSettings, SettingIdentifier(DM::FEAT_COVER_FRONT), CoverItem::WHICH_COVER_FRONT);
  m_oBackCover = CoverItem(m_roSettings, SettingIdentifier(DM::FEAT_COVER_BACK), CoverItem::WHICH_COVER_BACK);
  m_oInitialFrontCover = m_oFrontCover;
  m_oInitialBackCover = m_oBackCover;
  RemoveCoverAndSetToDefaults(CoverId(DM::FEAT_COVER_FRONT));
  RemoveCoverAndSetToDefaults(CoverId(DM::FEAT_COVER_BACK));
  SetCoverOptions(DM::VAL_COVER_OPTIONS_NONE);
}

void Covers::RemoveCoverAndSetToDefaults(const SettingIdentifier& kroCover) {
  // BeginMassSet and EndMassSet bracket the two steps and have to stay paired. The cover is marked
  // unspecified after the defaults are written, so it ends unspecified whatever the defaults left
  // there.
  m_roFeatureServices.BeginMassSet();
  SetOfSettingIds oCover;
  oCover.InsertSetting(kroCover);
  m_roFeatureServices.SetToDefaultValues(oCover, DM::FPE_DRIVER_DEFAULTS_FEATURES, DM::IOECONTEXT_EXCLUSIVE,
                                         DM::IOEFE_INCLUSIVE);
  SetSpecified(kroCover, false);
  m_roFeatureServices.EndMassSet();
}

void Covers::AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& roSummary) const {
  // Rows follow the specified state of the collections, not the options value. Each row refers to
  // m_oFrontCover or m_oBackCover without copying it, so an assignment to those members also
  // changes what existing rows show.
  if (m_roSettings.IsSpecified(CoverId(DM::FEAT_COVER_FRONT)))
    roSummary.AddSummaryItem(std::make_unique<CoverSummaryItem>(m_oFrontCover));
  if (m_roSettings.IsSpecified(CoverId(DM::FEAT_COVER_BACK)))
    roSummary.AddSummaryItem(std::make_unique<CoverSummaryItem>(m_oBackCover));
}

void Covers::EnsurePaperSizeIsSpecified(const Dimension& kroWidth, const Dimension& kroHeight,
                                        bool fOnlyBlankCovers) {
  // The flags are refreshed once here, which is why the calls below can ask with the cached
  // support. With fOnlyBlankCovers true, a cover whose type is specified as something other than
  // print-none is passed over.
  m_fFrontCoverSupported = m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_COVER_FRONT), true);
  m_fBackCoverSupported = m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_COVER_BACK), true);
  if (!m_fFrontCoverSupported || !m_fBackCoverSupported) return;
  if (IsAFrontCover(true) && (!fOnlyBlankCovers || m_oFrontCover.IsCoverBlank()))
    m_oFrontCover.EnsurePaperSizeIsSpecified(kroWidth, kroHeight);
  if (IsABackCover(true) && (!fOnlyBlankCovers || m_oBackCover.IsCoverBlank()))
    m_oBackCover.EnsurePaperSizeIsSpecified(kroWidth, kroHeight);
}

void Covers::ProcessNotification(const INotification& kroNotification, unsigned int) {
  X_ASSERT((m_fRegisteredForChanges),
           u"Received a notification even though we think we're not registered. Check logic.");
  // The whole bundle is sorted into flags first and acted on once. A bundle that changes both
  // covers thus reaches DeriveCoverOptionsFromCovers with both flags true, which it treats
  // differently from two separate changes.
  bool fOptionsChanged = false, fFrontChanged = false, fBackChanged = false;
  bool fOptionsSupportChanged = false, fFrontSupportChanged = false, fBackSupportChanged = false;
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [&](const FeatureChangeNotification& kroChange) {
        const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
        const DM::SettingsEnum eInstance = kroChange.GetSettingsInstanceId().GetSettingsEnum();
        if (eInstance == DM::SETTINGS_CURRENT) {
          if (kroSetting == CoverId(DM::FEAT_COVER_OPTIONS))
            fOptionsChanged = true;
          else if (kroSetting.Contains(FeatureId(DM::FEAT_COVER_FRONT)))
            fFrontChanged = true;
          else if (kroSetting.Contains(FeatureId(DM::FEAT_COVER_BACK)))
            fBackChanged = true;
        } else if (eInstance == DM::SETTINGS_CAPABILITIES) {
          if (kroSetting == CoverId(DM::FEAT_COVER_OPTIONS)) fOptionsSupportChanged = true;
          if (kroSetting == CoverId(DM::FEAT_COVER_FRONT)) fFrontSupportChanged = true;
          if (kroSetting == CoverId(DM::FEAT_COVER_BACK)) fBackSupportChanged = true;
        }
        return true;
      });
  if (fOptionsSupportChanged)
    m_fCoverOptionsSupported =
        m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_COVER_OPTIONS), true);
  if (fFrontSupportChanged)
    m_fFrontCoverSupported = m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_COVER_FRONT), true);
  if (fBackSupportChanged)
    m_fBackCoverSupported = m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_COVER_BACK), true);
  const bool fSupportChanged = fOptionsSupportChanged || fFrontSupportChanged || fBackSupportChanged;
  // Changed options win over changed covers: if one bundle holds both, the options are applied and
  // nothing is derived in this call. A support change alone acts only when an options update is
  // waiting.
  if ((fSupportChanged && AllSupported() && m_fCoverOptionsUpdatePending) || fOptionsChanged) {
    ApplyCoverOptionsToCovers();
  } else if (fFrontChanged || fBackChanged) {
    m_fCoverOptionsUpdatePending = false;
    if (AllSupported()) DeriveCoverOptionsFromCovers(fFrontChanged, fBackChanged);
  }
  // Cleared only now, because DeriveCoverOptionsFromCovers reads this flag. The reset follows
  // every notification handled here, so an import setting does not carry over to the next one.
  m_roFeatureServices.GetBooleanFeature(CoverId(DM::FEAT_PRIV_UI_IMPORT_ENABLED)).SetValue(false);
}

void Covers::ApplyCoverOptionsToCovers() {
  // Set before the support check, so an early return leaves the update waiting;
  // ProcessNotification calls again on a support change once AllSupported holds.
  m_fCoverOptionsUpdatePending = true;
  if (!AllSupported()) return;
  const SettingIdentifier kroFront = CoverId(DM::FEAT_COVER_FRONT);
  const SettingIdentifier kroBack = CoverId(DM::FEAT_COVER_BACK);
  bool fFront = false, fBack = false;
  switch (static_cast<int32_t>(ReadCoverOptions())) {
    case DM::VAL_COVER_OPTIONS_FRONT_ONLY:
      fFront = true;
      break;
    case DM::VAL_COVER_OPTIONS_BACK_ONLY:
      fBack = true;
      break;
    case DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT:
      fFront = fBack = true;
      break;
    case DM::VAL_COVER_OPTIONS_BOTH_SAME:
      fFront = fBack = true;
      // Unequal covers are made the same from the front, except when only the back is specified.
      // Going from back-only to both-same therefore copies the back to the front instead of
      // overwriting it.
      if (!m_roSettings.AreEqualValuesExcept(kroFront, kroBack, {})) {
        if (m_roSettings.IsSpecified(kroBack) && !m_roSettings.IsSpecified(kroFront))
          CopyCover(kroBack, kroFront);
        else
          CopyCover(kroFront, kroBack);
      }
      break;
    default:
      break;
  }
  // Comes after the copy, so the specified state follows the options whatever CopyCover brought
  // along.
  SetSpecified(kroFront, fFront);
  SetSpecified(kroBack, fBack);
  m_fCoverOptionsUpdatePending = false;
}

// Works out the options from which covers are specified, and from their contents when both are.
// The two parameters tell which covers changed in the notification; they decide the direction of
// copying and whether the summary event is sent.
void Covers::DeriveCoverOptionsFromCovers(bool fFrontChanged, bool fBackChanged) {
  const SettingIdentifier kroFront = CoverId(DM::FEAT_COVER_FRONT);
  const SettingIdentifier kroBack = CoverId(DM::FEAT_COVER_BACK);
  const bool fFront = m_roSettings.IsSpecified(kroFront);
  const bool fBack = m_roSettings.IsSpecified(kroBack);
  DM::tagValueEnum eValue = ReadCoverOptions();
  if (!fFront && !fBack) {
    eValue = DM::VAL_COVER_OPTIONS_NONE;
  } else if (!fFront) {
    eValue = DM::VAL_COVER_OPTIONS_BACK_ONLY;
  } else if (!fBack) {
    eValue = DM::VAL_COVER_OPTIONS_FRONT_ONLY;
  } else {
    bool fImport = false;
    if (m_roFeatureServices.IsFeatureSupported(CoverId(DM::FEAT_PRIV_UI_IMPORT_ENABLED), true))
      m_roFeatureServices.GetBooleanFeature(CoverId(DM::FEAT_PRIV_UI_IMPORT_ENABLED))
          .GetValue(fImport, DM::E_ASSERT_IF_UNSUPPORTED);
    const bool fEqual = m_roSettings.AreEqualValuesExcept(kroFront, kroBack, {});
    // During an import the contents decide: unequal covers become both-different here, so the
    // both-same branch below cannot copy one over the other.
    if (fImport) eValue = fEqual ? DM::VAL_COVER_OPTIONS_BOTH_SAME : DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT;
    // Equal covers do not by themselves mean both-same: with front-only set and just the back now
    // added with the same contents, the result outside an import is both-different.
    if (fEqual) {
      if (fFrontChanged && fBackChanged)
        m_roFeatureServices.ProcessEvent(EventNotification(EventId(kEventUiUpdateSummaryEditContents)));
      else if (eValue != DM::VAL_COVER_OPTIONS_BOTH_SAME)
        eValue = DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT;
    } else if (eValue == DM::VAL_COVER_OPTIONS_BOTH_SAME) {
      // Both-same is kept by copying the changed cover to the other one. If both changed, the
      // front wins.
      if (fBackChanged && !fFrontChanged)
        CopyCover(kroBack, kroFront);
      else
        CopyCover(kroFront, kroBack);
    } else if (eValue != DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT) {
      eValue = DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT;
    }
  }
  SetCoverOptions(eValue);
}
