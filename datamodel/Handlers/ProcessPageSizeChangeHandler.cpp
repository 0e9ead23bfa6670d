/*
 * Keeps a paper's name and its sides in step whenever either changes in the current settings. A
 * bundle of changes is filtered and folded into a set with one entry per changed name or size
 * collection, then drained so that each context is handled in a single pass. That pass reads the
 * name and both sides, gathers candidate page sizes, narrows them to one, and either writes it to
 * both descriptions or clears them. UpdateCurrentSettings has to run before a notification can be
 * processed, because it supplies the services the pass works on; IntegrateSourceData supplies the
 * integrator through which new sizes become supported.
 */
#include "ProcessPageSizeChangeHandler.h"

#include <algorithm>

#include "ApplicationFeatureServicesBase.h"
#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaSettingWrites.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

// The job level is answered as FEAT_JOB without asking for a leaf, so callers can compare or
// switch on the result for any identifier.
DM::tagFeatureEnum PscLeaf(const SettingIdentifier& kro) {
  return kro.IsFeatJob() ? DM::FEAT_JOB : kro.GetLeafFeatureEnum();
}

// Gives the sibling of a setting by exchanging the last feature in a copy: "media-col" /
// "media-size" with the option as leaf becomes "media-col" / "kvnd-media-size-option".
SettingIdentifier PscWithLeaf(const SettingIdentifier& kro, DM::tagFeatureEnum eLeaf) {
  SettingIdentifier o(kro);
  o.SetFeatureId(eLeaf);
  return o;
}

// P of an effective paper's option P / "kvnd-effective-col" / "media-col" /
// "kvnd-media-size-option"; false for any other option.
bool PscPlainContextOfEffectiveOption(const SettingIdentifier& kroOption, SettingIdentifier& roContext) {
  // The length test has to come first, as n is unsigned and n - 3 would wrap around for a shorter
  // path.
  const auto& krvPath = kroOption.GetFeatIndexPairs();
  const size_t n = krvPath.size();
  if (n < 3 || krvPath[n - 1].first != DM::FEAT_MEDIA_SIZE_OPTION ||
      krvPath[n - 2].first != DM::FEAT_MEDIA_COL || krvPath[n - 3].first != DM::FEAT_EFFECTIVE_COL)
    return false;
  // Each context copy drops one trailing feature. A path of four, FEAT_COVER_FRONT followed by the
  // three effective features, leaves FEAT_COVER_FRONT; a path of exactly three leaves nothing, so
  // the job level is then set explicitly.
  roContext = kroOption.GetContextCopy().GetContextCopy().GetContextCopy();
  if (n == 3) roContext = SettingIdentifier();
  return true;
}

// A default Dimension is the bound and is itself excluded, so a zero side fails as well as a
// negative one.
bool PscIsPositive(const Dimension& kro) { return kro > Dimension(); }


// The handler's own forwarding members as the synchronisation's page-size questions.
class PscHandlerLookups : public ProcessPageSizeChangeHandler::PageSizeLookups {
 public:
  // Only a reference is held. ProcessPageSizeChange makes this object on its stack for one
  // synchronisation, so the handler outlives it.
  explicit PscHandlerLookups(ProcessPageSizeChangeHandler& roHandler) : m_roHandler(roHandler) {}
  bool Exists(const ValueId& kroPageSize) override { return m_roHandler.Exists(kroPageSize); }
  PageSize GetPageSize(const ValueId& kroPageSize) override { return m_roHandler.GetPageSize(kroPageSize); }
  ProcessPageSizeChangeHandler::PageSizeVector GetPageSizes(const Dimension& kroWidth,
                                                            const Dimension& kroLength) override {
    return m_roHandler.GetPageSizes(kroWidth, kroLength);
  }
  PageSize GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroMediaType,
                                ProcessPageSizeChangeHandler::PageSizeVector* pvCandidates) override {
    return m_roHandler.GetBestMatchPageSize(kroWidth, kroLength, kroMediaType, pvCandidates);
  }

 private:
  ProcessPageSizeChangeHandler& m_roHandler;
};

// Writes the name, the supported value, the plain paper and the sides inside one mass-set scope.
// The page size is taken by value because its type and platform id may be changed on the way.
void PscApplyChosenPageSize(DataModelFeatureServices& roServices, ICapabilitiesIntegrator* pCapabilitiesIntegrator,
                            const ProcessPageSizeChangeHandler::PageSizeChangeForm& kroForm, PageSize oChosen,
                            const SettingIdentifier& kroMediaSize, const SettingIdentifier& kroOption) {
  MassSetScope oMassSet(roServices);
  // Taken before the type and platform id can change, so the option, the supported list and the
  // plain paper all get the same value.
  const ValueId koChosen = oChosen.GetValueId();
  StoreOptionValueDirectly(roServices, kroOption, koChosen);

  // A size the option does not offer yet joins it, a maker's named size as
  // a transient one with a platform form id of its own.
  const SettingIdentifier koSupportedSizes(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  std::vector<ValueId> vSupported;
  if (pCapabilitiesIntegrator != nullptr) {
    pCapabilitiesIntegrator->GetSupportedValues(koSupportedSizes, vSupported);
    // Only a value not yet in the list goes further, so choosing the same size again adds no
    // duplicate.
    if (std::find(vSupported.begin(), vSupported.end(), koChosen) == vSupported.end()) {
      const DM::PageSizeTypeEnum keType = oChosen.GetType();
      if (keType == DM::PAGE_SIZE_TYPE_ODQ_STANDARD || keType == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE) {
        oChosen.SetType(DM::PAGE_SIZE_TYPE_TRANSIENT);
        oChosen.SetMsId(PageSizeDictionary::GetCustomSizeMsId(oChosen.GetDisplayString()));
      }
      // Also met by a size that was transient from the start. Sizes of the remaining types stay
      // out of the supported list, although the option has already been given their name.
      if (oChosen.GetType() == DM::PAGE_SIZE_TYPE_TRANSIENT) {
        vSupported.push_back(koChosen);
        pCapabilitiesIntegrator->AddOptionsCapability(koSupportedSizes, vSupported, false);
      }
    }
  }

  // The user interface just selected this effective paper: its context's
  // own paper takes the size too.
  SettingIdentifier oPlainContext;
  if (kroForm.fFollowEffectivePaper && PscPlainContextOfEffectiveOption(kroOption, oPlainContext)) {
    // A cover owns its effective paper; every other effective paper is the job's.
    const bool kfCover = oPlainContext == SettingIdentifier(DM::FEAT_COVER_FRONT) ||
                         oPlainContext == SettingIdentifier(DM::FEAT_COVER_BACK);
    // For the front cover's effective paper the flag is looked up under FEAT_COVER_FRONT; for an
    // effective paper in a context that is not a cover, the job's own flag is asked.
    const SettingIdentifier koSelected(kfCover ? oPlainContext : SettingIdentifier(),
                                       DM::FEAT_PRIV_UI_MEDIA_SELECTED);
    const SettingIdentifier koPlainOption(SettingIdentifier(oPlainContext, DM::FEAT_MEDIA_COL),
                                          DM::FEAT_MEDIA_SIZE_OPTION);
    bool fSelected = false;
    // Support is tested before the read, which is made with E_ASSERT_IF_UNSUPPORTED. The flag
    // stays set when the plain option is unsupported, because the whole condition then fails.
    if (roServices.IsFeatureSupported(koSelected, true) &&
        roServices.GetBooleanFeature(koSelected).GetValue(fSelected, DM::E_ASSERT_IF_UNSUPPORTED) && fSelected &&
        roServices.IsFeatureSupported(koPlainOption, true)) {
      StoreOptionValueDirectly(roServices, koPlainOption, koChosen);
      // Clearing the flag uses up the selection: one selection carries one size over, and later
      // effective changes leave the plain paper alone until the flag is set again.
      roServices.GetBooleanFeature(koSelected).SetValue(false);
    }
  }

  // The collection is specified along with its sides because a later pass counts the sides as read
  // only when the collection and both of them are specified.
  roServices.GetListOfFeatures(kroMediaSize).SetIsSpecified(true, false);
  roServices.GetDimensionFeature(SettingIdentifier(kroMediaSize, DM::FEAT_X_DIMENSION))
      .SetValue(oChosen.GetWidth());
  roServices.GetDimensionFeature(SettingIdentifier(kroMediaSize, DM::FEAT_Y_DIMENSION))
      .SetValue(oChosen.GetLength());
  oMassSet.End();
}

// Clears only what the caller managed to read: an option without a value is not touched, and
// neither is a name that already says mixed sizes.
void PscApplyNoPageSize(DataModelFeatureServices& roServices,
                        const ProcessPageSizeChangeHandler::PageSizeChangeForm& kroForm, bool fOptionRead,
                        const ValueId& kroOptionValue, bool fDimensionsRead, const SettingIdentifier& kroMediaSize,
                        const SettingIdentifier& kroOption) {
  if (fOptionRead && kroOptionValue.GetValueEnum() != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES) {
    OptionFeatureRef oOption = roServices.GetOptionFeature(kroOption);
    // An option without capabilities counts as not required and is made unspecified instead of
    // being given the mixed-sizes value.
    const OdqUniquePtr<CapabilitiesNode> kapoCapabilities = oOption.GetCapabilities();
    if (kapoCapabilities && kapoCapabilities->IsRequired())
      StoreOptionValueDirectly(roServices, kroOption, ValueId(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES));
    else
      oOption.SetIsSpecified(false, false);
  }
  // Without readable sides there is no collection to clear, and the plain paper of an effective
  // context is then left as it is too.
  if (!fDimensionsRead) return;
  roServices.GetListOfFeatures(kroMediaSize).SetIsSpecified(false, false);
  SettingIdentifier oPlainContext;
  // The selected flag that governs a chosen size is not asked here; a supported plain option is
  // cleared whenever the form follows effective papers.
  if (kroForm.fFollowEffectivePaper && PscPlainContextOfEffectiveOption(kroOption, oPlainContext)) {
    const SettingIdentifier koPlainOption(SettingIdentifier(oPlainContext, DM::FEAT_MEDIA_COL),
                                          DM::FEAT_MEDIA_SIZE_OPTION);
    if (roServices.IsFeatureSupported(koPlainOption, true))
      roServices.GetOptionFeature(koPlainOption).SetIsSpecified(false, false);
  }
}

}  // namespace

ProcessPageSizeChangeHandler::ProcessPageSizeChangeHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

ProcessPageSizeChangeHandler::~ProcessPageSizeChangeHandler() = default;

// No observer is registered for source data; the handler reacts to current settings alone.
void ProcessPageSizeChangeHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void ProcessPageSizeChangeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  // The addresses are kept after this call returns, since later synchronisations add supported
  // sizes through the integrator; both objects must outlive that use.
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void ProcessPageSizeChangeHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  // FEAT_ANY in front lets one entry stand for the paper of differing contexts. The media type is
  // not watched: it is only read later, to decide between several matching sizes.
  const SettingIdentifier kaWatched[] = {
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
  };
  for (const SettingIdentifier& kroSetting : kaWatched)
    roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), kroSetting,
                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void ProcessPageSizeChangeHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  // Until this is set, ProcessPageSizeChange fails its check and returns without changing
  // anything.
  m_pFeatureServices = &roFeatureServices;
}

void ProcessPageSizeChangeHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // The set merges repeated changes. Width, length and name changed in one "media-col" leave two
  // entries, "media-size" and the option, which are later drained as one pass.
  std::set<SettingIdentifier> setChangedSizes;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [&](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    if (!IsChangedFeatureUsable(&kroSetting)) return true;
    const DM::tagFeatureEnum keLeaf = PscLeaf(kroSetting);
    if (keLeaf != DM::FEAT_X_DIMENSION && keLeaf != DM::FEAT_Y_DIMENSION) {
      setChangedSizes.insert(kroSetting);
    } else if (IsTheParentMediaSizeFeatureValid(
                   OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(kroSetting)))) {
      // A side is recorded as its "media-size" parent, so both sides fall on the same entry. The
      // parent check before it keeps a side without a parent out of the set.
      setChangedSizes.insert(kroSetting.GetContextCopy());
    }
    return true;
  });
  if (!setChangedSizes.empty()) ProcessChangedSizeSettings(std::move(setChangedSizes));
}

bool ProcessPageSizeChangeHandler::IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature) const {
  X_VERIFY(kpoChangedFeature);
  // Needed besides the check above, because the lines below dereference the pointer.
  if (kpoChangedFeature == nullptr) return false;
  // Tested before the effective collection, so that even a paper feature is refused when its path
  // runs through the media database.
  if (kpoChangedFeature->Contains(FeatureId(DM::FEAT_MEDIA_COL_DATABASE))) return false;
  if (!kpoChangedFeature->Contains(FeatureId(DM::FEAT_EFFECTIVE_COL))) return true;
  switch (static_cast<int32_t>(PscLeaf(*kpoChangedFeature))) {
    case DM::FEAT_MEDIA_SIZE:
    case DM::FEAT_MEDIA_SIZE_OPTION:
    case DM::FEAT_X_DIMENSION:
    case DM::FEAT_Y_DIMENSION:
    case DM::FEAT_MEDIA_TYPE:
    case DM::FEAT_MEDIA_COL:
      return true;
    default:
      return false;
  }
}

// A null pointer and an identifier without a parent both end as an empty parent here, and so give
// the same failed check and the same answer.
bool ProcessPageSizeChangeHandler::IsTheParentMediaSizeFeatureValid(
    const OdqSharedPtr<SettingIdentifier>& kshpoFeature) const {
  const OdqUniquePtr<SettingIdentifier> poFeature =
      kshpoFeature ? kshpoFeature->GetSettingParent() : OdqUniquePtr<SettingIdentifier>();
  X_VERIFY(poFeature);
  return static_cast<bool>(poFeature);
}

void ProcessPageSizeChangeHandler::ProcessChangedSizeSettings(std::set<SettingIdentifier> setChangedSizes) {
  while (!setChangedSizes.empty()) {
    // A copy, because the set element it comes from is erased at the end of this round.
    const SettingIdentifier koTaken = *setChangedSizes.begin();
    const SettingIdentifier koMediaSize = PscWithLeaf(koTaken, DM::FEAT_MEDIA_SIZE);
    const SettingIdentifier koOption = PscWithLeaf(koTaken, DM::FEAT_MEDIA_SIZE_OPTION);
    // When both siblings are in the set "media-size" is reported as the changed one, so the sides
    // lead and the name follows.
    const SettingIdentifier& kroChanged = setChangedSizes.count(koMediaSize) != 0 ? koMediaSize : koOption;
    ProcessPageSizeChange(&kroChanged, &koMediaSize, &koOption);
    // Erasing the taken entry itself guarantees progress even if it is neither of the two
    // siblings; erasing those as well prevents a second pass for the same context.
    setChangedSizes.erase(koTaken);
    setChangedSizes.erase(koMediaSize);
    setChangedSizes.erase(koOption);
  }
}

void ProcessPageSizeChangeHandler::ProcessPageSizeChange(const SettingIdentifier* kpoChanged,
                                                         const SettingIdentifier* kpoMediaSize,
                                                         const SettingIdentifier* kpoMediaSizeOption) {
  // The cast gives null both before UpdateCurrentSettings has run and for services of another
  // type; either way nothing is synchronised.
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  X_VERIFY(poServices);
  if (poServices == nullptr || kpoChanged == nullptr || kpoMediaSize == nullptr || kpoMediaSizeOption == nullptr)
    return;
  PscHandlerLookups oLookups(*this);
  SynchronizePageSize(*poServices, m_pCapabilitiesIntegrator, oLookups, PageSizeChangeForm{true, true, true},
                      *kpoChanged, *kpoMediaSize, *kpoMediaSizeOption);
}

// Starts from the name when the option changed or holds the custom value, otherwise from the
// sides. Several candidates are narrowed by current name, then by equal sides, then by media type,
// and the survivor is written to both descriptions.
void ProcessPageSizeChangeHandler::SynchronizePageSize(DataModelFeatureServices& roServices,
                                                       ICapabilitiesIntegrator* pCapabilitiesIntegrator,
                                                       PageSizeLookups& roLookups, const PageSizeChangeForm& kroForm,
                                                       const SettingIdentifier& kroChanged,
                                                       const SettingIdentifier& kroMediaSize,
                                                       const SettingIdentifier& kroOption) {
  const OptionFeatureRef koOption = roServices.GetOptionFeature(kroOption);
  const ListOfFeaturesRef koMediaSize = roServices.GetListOfFeatures(kroMediaSize);
  const DimensionFeatureRef koWidth =
      roServices.GetDimensionFeature(SettingIdentifier(kroMediaSize, DM::FEAT_X_DIMENSION));
  const DimensionFeatureRef koLength =
      roServices.GetDimensionFeature(SettingIdentifier(kroMediaSize, DM::FEAT_Y_DIMENSION));

  // Starting as unspecified keeps an option that could not be read from matching the custom or
  // mixed-sizes value below.
  ValueId oValue(DM::VAL_UNSPECIFIED);
  const bool kfOptionRead = koOption.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  Dimension oWidth, oLength;
  // A half-specified size counts as none: with a width but no length the result is false, and
  // neither side is used.
  const bool kfDimensionsRead = koMediaSize.IsSpecified() && koWidth.IsSpecified() && koLength.IsSpecified() &&
                                koWidth.GetValue(oWidth, DM::E_ASSERT_IF_UNSUPPORTED) &&
                                koLength.GetValue(oLength, DM::E_ASSERT_IF_UNSUPPORTED);
  const auto kfnNoPageSize = [&] {
    PscApplyNoPageSize(roServices, kroForm, kfOptionRead, oValue, kfDimensionsRead, kroMediaSize, kroOption);
  };

  PageSizeVector vCandidates;
  bool fByDimensions = true;
  // The custom value takes this way even when the sides changed. If the lookups know it, its page
  // size is used; if not, the sides decide.
  if (kroChanged == kroOption || oValue.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM) {
    // The option changed but has no value, so the sides are cleared with it while the option
    // itself stays as it is.
    if (!kfOptionRead) {
      kfnNoPageSize();
      return;
    }
    if (oValue.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES) {
      // Mixed sizes have no single width and length, so the sides go while the name remains.
      if (kfDimensionsRead) roServices.GetListOfFeatures(kroMediaSize).SetIsSpecified(false, false);
      return;
    }
    // A name the lookups do not know is no failure yet: fByDimensions stays true and the search by
    // sides gets its turn.
    if (roLookups.Exists(oValue)) {
      vCandidates.push_back(roLookups.GetPageSize(oValue));
      fByDimensions = false;
    }
  }
  if (fByDimensions) {
    if (!kfDimensionsRead) {
      kfnNoPageSize();
      return;
    }
    // With a width of 0 and a length of 297, say, a form that demands positive sides skips the
    // search. The candidates stay empty and the size is cleared below, whatever the form says
    // about searches that find nothing.
    if (!kroForm.fSearchOnlyPositiveSides || (PscIsPositive(oWidth) && PscIsPositive(oLength))) {
      vCandidates = roLookups.GetPageSizes(oWidth, oLength);
      if (vCandidates.empty() && !kroForm.fClearWhenSearchFindsNothing) return;
    }
  }
  // Several sizes can share the same sides. If the current name is among them it is kept, so that
  // writing sides does not swap it for an equivalent one.
  if (vCandidates.size() > 1 && kfOptionRead) {
    const auto it = std::find_if(vCandidates.begin(), vCandidates.end(),
                                 [&oValue](const PageSize& kro) { return kro.GetValueId() == oValue; });
    if (it != vCandidates.end()) vCandidates = PageSizeVector{*it};
  }
  // Exact sides beat near ones: of two candidates at 210 x 297 and one at 211 x 297, a request for
  // 210 x 297 keeps the first two. When none is exact, all stay.
  if (vCandidates.size() > 1 && kfDimensionsRead) {
    PageSizeVector vSameSides;
    for (const PageSize& kro : vCandidates)
      if (kro.GetWidth() == oWidth && kro.GetLength() == oLength) vSameSides.push_back(kro);
    if (!vSameSides.empty()) vCandidates.swap(vSameSides);
  }
  // More than one candidate can only come from the search by sides, so both sides are known to
  // have been read here.
  if (vCandidates.size() > 1) {
    const auto& krvPath = kroOption.GetFeatIndexPairs();
    const bool kfInMediaCol = krvPath.size() >= 2 && krvPath[krvPath.size() - 2].first == DM::FEAT_MEDIA_COL;
    // The media type is a sibling when the option lies in "media-col". An option lying directly in
    // a context X takes the type from X / "media-col" instead.
    const SettingIdentifier koMediaType =
        kfInMediaCol ? PscWithLeaf(kroOption, DM::FEAT_MEDIA_TYPE)
                     : SettingIdentifier(SettingIdentifier(kroOption.GetContextCopy(), DM::FEAT_MEDIA_COL),
                                         DM::FEAT_MEDIA_TYPE);
    const ValueId koMediaTypeValue = roServices.GetOptionFeature(koMediaType).GetValue();
    vCandidates = PageSizeVector{roLookups.GetBestMatchPageSize(oWidth, oLength, koMediaTypeValue, &vCandidates)};
  }
  // Reached when the search was skipped for a side that is not positive, or found nothing in a
  // form that clears.
  if (vCandidates.empty()) {
    kfnNoPageSize();
    return;
  }
  PscApplyChosenPageSize(roServices, pCapabilitiesIntegrator, kroForm, vCandidates.front(), kroMediaSize, kroOption);
}

// False makes the synchronisation fall back to searching by sides.
bool ProcessPageSizeChangeHandler::Exists(const ValueId& kroPageSize) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return false;
  return m_pApplicationFeatureServicesBase->Exists(kroPageSize);
}

// The synchronisation asks this only after Exists said yes, so the empty page size is for other
// callers.
PageSize ProcessPageSizeChangeHandler::GetPageSize(const ValueId& kroPageSize) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetPageSize(kroPageSize);
}

// An empty result counts as a search without a match, which in this handler's form clears the
// size.
ProcessPageSizeChangeHandler::PageSizeVector ProcessPageSizeChangeHandler::GetPageSizes(const Dimension& kroWidth,
                                                                                        const Dimension& kroLength) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSizeVector();
  return m_pApplicationFeatureServicesBase->GetPageSizes(kroWidth, kroLength, true, true);
}

// The synchronisation calls this only with several candidates left, to have the media type decide
// between them.
PageSize ProcessPageSizeChangeHandler::GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength,
                                                            const ValueId& kroMediaType,
                                                            PageSizeVector* pvCandidates) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetBestMatchPageSize(kroWidth, kroLength, kroMediaType, false,
                                                                 pvCandidates);
}
