#pragma once
// The state of one import into one settings instance: the filter of the
// import (owned), the sets of changed settings by kind of change (shared
// with the change reports), the managed parents to unspecify unless the data
// held them, the lists of features before and after, the date-time
// attributes landed and the time-zone offset attribute. It points into the
// destination settings and owns none of them. Built for a translator, it
// brackets the import with the translator's set-up and clean-up.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "ImportState.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"
#include "SetOfFeatureIdsInSettingsCache.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "SharedFeatureIdSet.h"

class Attribute;
class AttributeId;
class AttributeFilter;
class AttributeTranslator;
class ListValue;
class Settings;

class HUBMODEL_API SingleSettingsImportState : public ImportState {
 public:
  // Transparent, so that an identifier is looked up without a shared copy.
  struct SharedSettingIdentifierLess {
    using is_transparent = void;
    bool operator()(const OdqSharedPtr<SettingIdentifier>& krA,
                    const OdqSharedPtr<SettingIdentifier>& krB) const {
      return *krA < *krB;
    }
    bool operator()(const OdqSharedPtr<SettingIdentifier>& krA, const SettingIdentifier& krB) const {
      return *krA < krB;
    }
    bool operator()(const SettingIdentifier& krA, const OdqSharedPtr<SettingIdentifier>& krB) const {
      return krA < *krB;
    }
  };
  typedef std::map<OdqSharedPtr<SettingIdentifier>, ListValue*, SharedSettingIdentifierLess> ParentListMap;

  // Into the whole destination: the starting identifier is the root's and
  // the parents count as specified.
  SingleSettingsImportState(AttributeTranslator* poTranslator, OdqUniquePtr<AttributeFilter> apoFilter,
                            Settings& roSettings, ListValue& roDestinationRootList,
                            ListValue& roDestinationList);
  // Into one nested list, named by a copy of the identifier given.
  SingleSettingsImportState(AttributeTranslator* poTranslator, OdqUniquePtr<AttributeFilter> apoFilter,
                            Settings& roSettings, ListValue& roDestinationRootList,
                            const SettingIdentifier& kroStartingIdentifier, bool fParentsUnspecified,
                            ListValue& roDestinationList);
  ~SingleSettingsImportState() override;

  CXString GetClassName() const override { return CXString(u"SingleSettingsImportState"); }
  const AttributeFilter& GetFilter() const { return *m_apoFilter; }

  OdqUniquePtr<AttributeFilter> m_apoFilter;
  AttributeTranslator* m_poTranslator;
  OdqSharedPtr<SetOfSettingIds> m_shpoChangedSettings;
  OdqSharedPtr<SetOfSettingIds> m_shpoImportedFeatures;
  OdqSharedPtr<SetOfSettingIds> m_shpoNewlySpecifiedParents;
  OdqSharedPtr<SetOfSettingIds> m_shpoSupportedChanged;
  OdqSharedPtr<SetOfSettingIds> m_shpoRequiredChanged;
  OdqSharedPtr<SetOfSettingIds> m_shpoUserDefinableChanged;
  OdqSharedPtr<SetOfSettingIds> m_shpoUnspecifiedByPreparation;
  ParentListMap m_oParentSettingsToUnspecifyIfNotFound;
  SetOfFeatureIdsInSettingsCache m_oOriginalFeatureListCache;
  SetOfFeatureIdsInSettingsCache m_oNewFeaturesCache;
  SharedFeatureIdSet m_oNewFeaturesInCurrentList;
  // The identifiers of the feature numbers under kKnownFeatureLimit this
  // import already found defined and not deprecated: their next records
  // need no dictionary look-up, and the attributes landed share them. By
  // number, the place of its identifier in m_vshpoKnownFeature plus one (0:
  // none), both grown on use: the index by number takes two bytes a number,
  // so that an import meeting high numbers touches few pages, and no holder
  // stands empty (a holder of nothing takes a count block of its own).
  static constexpr int32_t kKnownFeatureLimit = 8192;
  std::vector<uint16_t> m_vuKnownFeatureSlot;
  std::vector<OdqSharedPtr<AttributeId>> m_vshpoKnownFeature;
  Attribute* m_poTimeZoneOffsetAttribute;
  std::vector<Attribute*> m_vpoImportedDateTimeAttributes;
  bool m_fReportFilteredFeatures;
  Settings& m_roSettings;
  ListValue& m_roDestinationRootList;
  OdqUniquePtr<SettingIdentifier> m_apoStartingIdentifier;
  bool m_fParentsUnspecified;
  ListValue& m_roDestinationList;
  // Set by a translator whose landing builds into replaced objects: then a
  // replacement keeps what it takes out of a list of values for the items
  // built again there, by position, instead of destroying it at once (a
  // former item's list, taken up again, sets its own members aside for the
  // members built again). Only objects that no other holder shares and no
  // transaction manager watches are kept; what the import does not build
  // again goes when its list is landed, or with the state.
  bool m_fReusesReplacedObjects = false;
  struct ReplacedObjects {
    const ListValue* m_kpoList;
    std::vector<OdqSharedPtr<Attribute>> m_vshpoKept;
  };
  // By list of values; the first m_uiReplacedLists entries are in use.
  std::vector<ReplacedObjects> m_vReplacedObjects;
  size_t m_uiReplacedLists = 0;
};
