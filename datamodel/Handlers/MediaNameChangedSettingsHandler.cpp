/*
 * Keeps "media", "media-col" with its "media-key", the displayed name and the by-name switch of a
 * context in step when one of them changes in the current settings. ProcessNotification filters a
 * bundle into a set of changed settings, SynchronizeMediaNameFeatures opens a mass set around the
 * work, and SynchronizeContexts drains the set one context at a time. Each pass first settles
 * whether the paper is chosen by name, then marks the sides specified or unspecified, and copies
 * names last, because the copies depend on that decision. IntegrateSourceData and
 * UpdateCurrentSettings must have supplied the integrator and the services before a
 * synchronisation can write.
 */
#include "MediaNameChangedSettingsHandler.h"

#include <algorithm>
#include <initializer_list>

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaSettingWrites.h"
#include "MediaSyncVocabulary.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace SV = MediaSyncVocabulary;

namespace {

bool NameSyncLeafIsOneOf(const SettingIdentifier& kroSetting,
                         std::initializer_list<DM::tagFeatureEnum> kaFeatures) {
  const DM::tagFeatureEnum eLeaf = kroSetting.GetLeafFeatureEnum();
  return std::find(kaFeatures.begin(), kaFeatures.end(), eLeaf) != kaFeatures.end();
}

void NameSyncMark(DataModelFeatureServices& roServices, const SettingIdentifier& kroSetting,
                  bool fSpecified) {
  roServices.GetFeature(kroSetting)->SetIsSpecified(fSpecified, false);
}

}  // namespace

MediaNameChangedSettingsHandler::MediaNameChangedSettingsHandler() = default;

MediaNameChangedSettingsHandler::~MediaNameChangedSettingsHandler() = default;

void MediaNameChangedSettingsHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
      SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void MediaNameChangedSettingsHandler::IntegrateSourceData(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void MediaNameChangedSettingsHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  // Watched in whatever context they occur, since the synchronisation works out the other settings
  // of the context from the one that changed.
  const SettingIdentifier kaWatched[] = {
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_USE_MEDIA_BY_NAME),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME),
  };
  for (const SettingIdentifier& kroSetting : kaWatched)
    roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), kroSetting,
                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void MediaNameChangedSettingsHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  // Kept as the base type; the users cast it to DataModelFeatureServices and treat a failed cast
  // like missing services.
  m_pFeatureServices = &roFeatureServices;
}

bool MediaNameChangedSettingsHandler::IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature) {
  X_VERIFY(kpoChangedFeature);
  if (kpoChangedFeature == nullptr) return false;
  if (SV::PathHas(*kpoChangedFeature, DM::FEAT_MEDIA_COL_DATABASE)) return false;
  if (!SV::PathHas(*kpoChangedFeature, DM::FEAT_EFFECTIVE_COL)) return true;
  // The leaf alone decides here, so a media-col inside the effective collection passes while its
  // media key does not.
  return NameSyncLeafIsOneOf(*kpoChangedFeature,
                             {DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_X_DIMENSION,
                              DM::FEAT_Y_DIMENSION, DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_COL});
}

// Answers true whenever the cover rule cannot apply: services or integrator missing, no paper
// catalogue, no cover in the path, or cover options unsupported. The pointer test comes first
// because the later tests use both pointers.
bool MediaNameChangedSettingsHandler::ComputeCopyNameToMedia(const SettingIdentifier& kroChanged) {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (m_pCapabilitiesIntegrator == nullptr || poServices == nullptr) return true;
  if (!m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true,
                                              true))
    return true;
  if (!SV::PathHas(kroChanged, DM::FEAT_COVER_BACK) && !SV::PathHas(kroChanged, DM::FEAT_COVER_FRONT))
    return true;
  const SettingIdentifier koCoverOptions(DM::FEAT_COVER_OPTIONS);
  if (!poServices->IsFeatureSupported(koCoverOptions, true)) return true;
  // With both covers the same, a displayed name changed under "cover-back" stays out of that
  // cover's "media", even when the paper is chosen by name.
  return poServices->GetOptionFeature(koCoverOptions).GetValue().GetValueEnum() != DM::VAL_COVER_OPTIONS_BOTH_SAME;
}

void MediaNameChangedSettingsHandler::ProcessNotification(const INotification& kroNotification,
                                                          unsigned int) {
  ChangedSettingsSet setChanged;
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [&](const FeatureChangeNotification& kroChange) {
        const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
        // Computed before the filters below, so a change that is then skipped still sets the rule,
        // and a later change in the bundle replaces it for the whole set.
        m_bCopyNameToMedia = ComputeCopyNameToMedia(kroSetting);
        if (!IsChangedFeatureUsable(&kroSetting) || kroSetting.IsFeatJob()) return true;
        // This list is narrower than the one in IsChangedFeatureUsable: a size, dimension or media
        // type of the effective collection passes that test and stops here, which leaves its
        // media-col.
        if (!NameSyncLeafIsOneOf(kroSetting,
                                 {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA, DM::FEAT_MEDIA_KEY,
                                  DM::FEAT_USE_MEDIA_BY_NAME, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME}))
          return true;
        auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
        // A context that offers no choice by name has nothing to arbitrate, so its changes are not
        // collected. The set holds its own copy of the identifier and does not depend on the
        // notification.
        if (poServices != nullptr &&
            poServices->IsFeatureSupported(SV::Sibling(kroSetting, DM::FEAT_USE_MEDIA_BY_NAME), true))
          setChanged.insert(OdqSharedPtr<const SettingIdentifier>(new SettingIdentifier(kroSetting)));
        return true;
      });
  if (!setChanged.empty()) SynchronizeMediaNameFeatures(std::move(setChanged));
}

// Takes the set by value because SynchronizeContexts empties it.
void MediaNameChangedSettingsHandler::SynchronizeMediaNameFeatures(ChangedSettingsSet setChanged) {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr || m_pCapabilitiesIntegrator == nullptr) return;
  MassSetScope oMassSet(*poServices);
  // Asked once at the job level and applied to every context in the set. It becomes fWriteNames,
  // so without "media" the pass still marks sides but copies no names.
  m_bIsMediaSupported = m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(DM::FEAT_MEDIA), true, true);
  const bool kfPaperCatalog = m_pCapabilitiesIntegrator->IsSupported(
      SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true, true);
  SynchronizeContexts(*poServices, setChanged,
                      NameSyncForm{m_bIsMediaSupported, kfPaperCatalog, m_bCopyNameToMedia, false});
  // Ended explicitly so that a failure raised by an observer reaches the caller; the destructor
  // would swallow it.
  oMassSet.End();
}

void MediaNameChangedSettingsHandler::SynchronizeContexts(DataModelFeatureServices& roServices,
                                                          ChangedSettingsSet& rsetChanged, const NameSyncForm& kroForm) {
  while (!rsetChanged.empty()) {
    // A copy, because the element is erased while its identifier is still needed. Each pass erases
    // at least this one, so the loop ends.
    const SettingIdentifier koChanged = **rsetChanged.begin();
    // A changed media key's siblings would lie inside its media-col.
    if (koChanged.GetLeafFeatureEnum() == DM::FEAT_MEDIA_KEY) {
      rsetChanged.erase(rsetChanged.begin());
      continue;
    }
    // For a changed "cover-front/media" these become "cover-front/media-col", its "media-key", the
    // two names beside it, and "cover-front" as the context. Whichever sibling changed, the same
    // five identifiers result.
    const SettingIdentifier koM = SV::Sibling(koChanged, DM::FEAT_MEDIA_COL);
    const SettingIdentifier koN = SV::Sibling(koChanged, DM::FEAT_MEDIA);
    const SettingIdentifier koK(koM, DM::FEAT_MEDIA_KEY);
    const SettingIdentifier koU = SV::Sibling(koChanged, DM::FEAT_USE_MEDIA_BY_NAME);
    const SettingIdentifier koA = SV::Sibling(koChanged, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME);
    const SettingIdentifier koX = koM.GetContextCopy();
    // The set compares the identifiers themselves, so a non-owning pointer to a local is enough
    // for the lookup.
    const auto Changed = [&rsetChanged](const SettingIdentifier& kro) {
      return rsetChanged.count(OdqSharedPtr<const SettingIdentifier>(&kro, false)) != 0;
    };
    // Taken before anything is written or erased. Several may be true at once, and the order of
    // the steps below then decides which one prevails.
    const bool kfChangedM = Changed(koM), kfChangedN = Changed(koN), kfChangedK = Changed(koK),
               kfChangedU = Changed(koU), kfChangedA = Changed(koA);

    // The job level always exists; another context counts when specified.
    const bool kfContextSpecified = koX.IsFeatJob() || roServices.GetListOfFeatures(koX).IsSpecified();
    if (kfContextSpecified) {
      BooleanFeatureRef oByName = roServices.GetBooleanFeature(koU);
      if (!roServices.IsFeatureSupported(koU, true)) {
        // Without a choice by name the name simply follows the media key.
        if (kroForm.fWriteNames) {
          // If both changed, the media key wins and the displayed name is overwritten.
          if (kfChangedK)
            StoreOptionValueDirectly(roServices, koA, roServices.GetOptionFeature(koK).GetValue());
          else if (kfChangedA)
            StoreOptionValueDirectly(roServices, koK, roServices.GetOptionFeature(koA).GetValue());
        }
      } else {
        const SettingIdentifier koE(koX, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
        bool fSpecifiedM = roServices.GetListOfFeatures(koM).IsSpecified();
        bool fDecide = kfChangedU;
        if (kfChangedN) {
          // An unspecified "media" cannot win. A real value takes over from a specified media-col,
          // or from an unspecified one when the form says so; otherwise the by-name switch stays
          // as it is and is merely applied again.
          if (roServices.GetOptionFeature(koN).GetValue().GetValueEnum() != DM::VAL_UNSPECIFIED &&
              (fSpecifiedM || kroForm.fMediaAlwaysWins)) {
            oByName.SetValue(true);
            NameSyncMark(roServices, koM, false);
            NameSyncMark(roServices, koE, false);
            // Clearing the flag stops the next step from turning the choice back. If "media" gets
            // a real value and a specified media-col changes in the same bundle, by-name ends true
            // and the media-col unspecified.
            fSpecifiedM = false;
          }
          fDecide = true;
        }
        if (kfChangedM) {
          if (fSpecifiedM) {
            oByName.SetValue(false);
            NameSyncMark(roServices, koN, false);
          }
          fDecide = true;
        }
        if (fDecide) {
          bool fByName = false;
          // Read afresh, since the steps above may just have set it, or the user may have changed
          // the switch itself.
          oByName.GetValue(fByName, DM::E_ASSERT_IF_UNSUPPORTED);
          if (fByName) {
            NameSyncMark(roServices, koM, false);
            NameSyncMark(roServices, koE, false);
            // The value as stored, also when the attributes had set it aside
            // unspecified: choosing by name again brings that paper back.
            ValueId oMedia(DM::VAL_UNSPECIFIED);
            roServices.GetOptionFeature(koN).GetValue(oMedia, DM::E_ASSERT_IF_UNSUPPORTED);
            if (oMedia.GetValueEnum() != DM::VAL_UNSPECIFIED) {
              NameSyncMark(roServices, koN, true);
              // With the paper catalogue the displayed name is not replaced by the value of
              // "media".
              if (kroForm.fWriteNames && !kroForm.fPaperCatalog) StoreOptionValueDirectly(roServices, koA, oMedia);
            }
          } else {
            NameSyncMark(roServices, koN, false);
            // The context's own media-col and the one in its effective collection are marked
            // together, so both always tell the same side.
            NameSyncMark(roServices, koM, true);
            NameSyncMark(roServices, koE, true);
            if (kroForm.fWriteNames)
              StoreOptionValueDirectly(roServices, koA, roServices.GetOptionFeature(koK).GetValue());
          }
        }
        if (kroForm.fWriteNames) {
          // The flag still tells whether the media-col was specified before the decision above
          // marked it, except where a winning "media" cleared it.
          if (kfChangedK && fSpecifiedM)
            StoreOptionValueDirectly(roServices, koA, roServices.GetOptionFeature(koK).GetValue());
          // Comes last, so the displayed name is read after the decision may have rewritten it. It
          // goes to the side in force: the media key when choosing by attributes, "media" when
          // choosing by name and the cover rule allows it.
          if (kfChangedA) {
            bool fByName = false;
            oByName.GetValue(fByName, DM::E_ASSERT_IF_UNSUPPORTED);
            const ValueId koName = roServices.GetOptionFeature(koA).GetValue();
            if (!fByName)
              StoreOptionValueDirectly(roServices, koK, koName);
            else if (kroForm.fCopyNameToMedia)
              StoreOptionValueDirectly(roServices, koN, koName);
          }
        }
      }
    }
    // The whole context leaves the set, also when it was unspecified and nothing was written, so
    // that a sibling changed in the same bundle does not start a second pass over it.
    rsetChanged.erase(OdqSharedPtr<const SettingIdentifier>(&koChanged, false));
    for (const SettingIdentifier* kpo : {&koM, &koN, &koK, &koA, &koU})
      rsetChanged.erase(OdqSharedPtr<const SettingIdentifier>(kpo, false));
  }
}
