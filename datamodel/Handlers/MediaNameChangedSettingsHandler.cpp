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
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                        SettingIdentifier(SV::kMediaCol, SV::kMediaSizeOption),
                                        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void MediaNameChangedSettingsHandler::IntegrateSourceData(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void MediaNameChangedSettingsHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  const SettingIdentifier kaWatched[] = {
      SettingIdentifier(DM::FEAT_ANY, SV::kMediaCol),
      SettingIdentifier(DM::FEAT_ANY, SV::kMedia),
      SettingIdentifier(DM::FEAT_ANY, SV::kMediaCol, SV::kMediaKey),
      SettingIdentifier(DM::FEAT_ANY, SV::kUseMediaByName),
      SettingIdentifier(DM::FEAT_ANY, SV::kMediaOrMediaKeyName),
  };
  for (const SettingIdentifier& kroSetting : kaWatched)
    roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), kroSetting,
                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void MediaNameChangedSettingsHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

bool MediaNameChangedSettingsHandler::IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature) {
  X_VERIFY(kpoChangedFeature);
  if (kpoChangedFeature == nullptr) return false;
  if (SV::PathHas(*kpoChangedFeature, SV::kMediaColDatabase)) return false;
  if (!SV::PathHas(*kpoChangedFeature, SV::kEffectiveCol)) return true;
  return NameSyncLeafIsOneOf(*kpoChangedFeature, {SV::kMediaSize, SV::kMediaSizeOption, SV::kXDimension,
                                                  SV::kYDimension, SV::kMediaType, SV::kMediaCol});
}

bool MediaNameChangedSettingsHandler::ComputeCopyNameToMedia(const SettingIdentifier& kroChanged) {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (m_pCapabilitiesIntegrator == nullptr || poServices == nullptr) return true;
  if (!m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(SV::kPaperCatalog), true, true)) return true;
  if (!SV::PathHas(kroChanged, SV::kCoverBack) && !SV::PathHas(kroChanged, SV::kCoverFront)) return true;
  const SettingIdentifier koCoverOptions(SV::kCoverOptions);
  if (!poServices->IsFeatureSupported(koCoverOptions, true)) return true;
  return poServices->GetOptionFeature(koCoverOptions).GetValue().GetValueEnum() != SV::kCoverBothSame;
}

void MediaNameChangedSettingsHandler::ProcessNotification(const INotification& kroNotification,
                                                          unsigned int) {
  ChangedSettingsSet setChanged;
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [&](const FeatureChangeNotification& kroChange) {
        const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
        m_bCopyNameToMedia = ComputeCopyNameToMedia(kroSetting);
        if (!IsChangedFeatureUsable(&kroSetting) || kroSetting.IsFeatJob()) return true;
        if (!NameSyncLeafIsOneOf(kroSetting, {SV::kMediaCol, SV::kMedia, SV::kMediaKey, SV::kUseMediaByName,
                                              SV::kMediaOrMediaKeyName}))
          return true;
        auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
        if (poServices != nullptr &&
            poServices->IsFeatureSupported(SV::Sibling(kroSetting, SV::kUseMediaByName), true))
          setChanged.insert(OdqSharedPtr<const SettingIdentifier>(new SettingIdentifier(kroSetting)));
        return true;
      });
  if (!setChanged.empty()) SynchronizeMediaNameFeatures(std::move(setChanged));
}

void MediaNameChangedSettingsHandler::SynchronizeMediaNameFeatures(ChangedSettingsSet setChanged) {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr || m_pCapabilitiesIntegrator == nullptr) return;
  MassSetScope oMassSet(*poServices);
  m_bIsMediaSupported = m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(SV::kMedia), true, true);
  const bool kfPaperCatalog =
      m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(SV::kPaperCatalog), true, true);
  SynchronizeContexts(*poServices, setChanged,
                      NameSyncForm{m_bIsMediaSupported, kfPaperCatalog, m_bCopyNameToMedia, false});
  oMassSet.End();
}

void MediaNameChangedSettingsHandler::SynchronizeContexts(DataModelFeatureServices& roServices,
                                                          ChangedSettingsSet& rsetChanged, const NameSyncForm& kroForm) {
  while (!rsetChanged.empty()) {
    const SettingIdentifier koChanged = **rsetChanged.begin();
    // A changed media key's siblings would lie inside its media-col.
    if (koChanged.GetLeafFeatureEnum() == SV::kMediaKey) {
      rsetChanged.erase(rsetChanged.begin());
      continue;
    }
    const SettingIdentifier koM = SV::Sibling(koChanged, SV::kMediaCol);
    const SettingIdentifier koN = SV::Sibling(koChanged, SV::kMedia);
    const SettingIdentifier koK(koM, SV::kMediaKey);
    const SettingIdentifier koU = SV::Sibling(koChanged, SV::kUseMediaByName);
    const SettingIdentifier koA = SV::Sibling(koChanged, SV::kMediaOrMediaKeyName);
    const SettingIdentifier koX = koM.GetContextCopy();
    const auto Changed = [&rsetChanged](const SettingIdentifier& kro) {
      return rsetChanged.count(OdqSharedPtr<const SettingIdentifier>(&kro, false)) != 0;
    };
    const bool kfChangedM = Changed(koM), kfChangedN = Changed(koN), kfChangedK = Changed(koK),
               kfChangedU = Changed(koU), kfChangedA = Changed(koA);

    // The job level always exists; another context counts when specified.
    const bool kfContextSpecified = koX.IsFeatJob() || roServices.GetListOfFeatures(koX).IsSpecified();
    if (kfContextSpecified) {
      BooleanFeatureRef oByName = roServices.GetBooleanFeature(koU);
      if (!roServices.IsFeatureSupported(koU, true)) {
        // Without a choice by name the name simply follows the media key.
        if (kroForm.fWriteNames) {
          if (kfChangedK)
            StoreOptionValueDirectly(roServices, koA, roServices.GetOptionFeature(koK).GetValue());
          else if (kfChangedA)
            StoreOptionValueDirectly(roServices, koK, roServices.GetOptionFeature(koA).GetValue());
        }
      } else {
        const SettingIdentifier koE(koX, SV::kEffectiveCol, SV::kMediaCol);
        bool fSpecifiedM = roServices.GetListOfFeatures(koM).IsSpecified();
        bool fDecide = kfChangedU;
        if (kfChangedN) {
          if (roServices.GetOptionFeature(koN).GetValue().GetValueEnum() != DM::VAL_UNSPECIFIED &&
              (fSpecifiedM || kroForm.fMediaAlwaysWins)) {
            oByName.SetValue(true);
            NameSyncMark(roServices, koM, false);
            NameSyncMark(roServices, koE, false);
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
              if (kroForm.fWriteNames && !kroForm.fPaperCatalog) StoreOptionValueDirectly(roServices, koA, oMedia);
            }
          } else {
            NameSyncMark(roServices, koN, false);
            NameSyncMark(roServices, koM, true);
            NameSyncMark(roServices, koE, true);
            if (kroForm.fWriteNames)
              StoreOptionValueDirectly(roServices, koA, roServices.GetOptionFeature(koK).GetValue());
          }
        }
        if (kroForm.fWriteNames) {
          if (kfChangedK && fSpecifiedM)
            StoreOptionValueDirectly(roServices, koA, roServices.GetOptionFeature(koK).GetValue());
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
    rsetChanged.erase(OdqSharedPtr<const SettingIdentifier>(&koChanged, false));
    for (const SettingIdentifier* kpo : {&koM, &koN, &koK, &koA, &koU})
      rsetChanged.erase(OdqSharedPtr<const SettingIdentifier>(kpo, false));
  }
}
