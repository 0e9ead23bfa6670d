#pragma once
// A filter that lets through the settings named in sets its creator fills,
// one set per direction, under one of four matching policies: the leaf
// setting, the first setting of the path, every setting of the path or the
// leading settings are in the set (optionally only for Qtsy-defined
// leaves). Exclusive, it passes what does not match; with allow-root the
// root list always matches. The setters add to a direction's set and replace
// its policy and flags. Under the first-setting policy a member of the
// top-level media-col also matches when it is itself in the set: a document
// names such a member at the top and the model files it inside media-col.
#include <set>
#include <vector>

#include "AttributeFilter.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"

class SettingId;

class HUBMODEL_API CustomAttributeFilter : public AttributeFilter {
 public:
  enum CustomFilterPolicyEnumType : int32_t {
    E_FILTER_LEAF_SETTING = 1,
    E_FILTER_FIRST_SETTING = 2,
    E_FILTER_EVERY_SETTING = 3,
    E_FILTER_LEADING_SETTINGS = 4,
    E_FILTER_NO_MORE_ENUMS = 5,
  };
  // Ordered by the setting ids' own order; one entry per setting id.
  struct SettingIdLess {
    bool operator()(const OdqSharedPtr<SettingId>& krA, const OdqSharedPtr<SettingId>& krB) const;
  };
  typedef std::set<OdqSharedPtr<SettingId>, SettingIdLess> SettingIdSet;

  // Only specified settings, leaf policy, no Qtsy rule, allow-root, empty sets.
  CustomAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                        DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                        DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  ~CustomAttributeFilter() override;

  // A policy outside 1 to 4 is reported and stored all the same. The int is
  // not read: the depth stays 1.
  void SetExportFilterSettings(const std::vector<OdqSharedPtr<SettingId>>& krvSettingIds,
                               CustomFilterPolicyEnumType eCustomFilterPolicy, bool fQtsyOnly, int iUnused,
                               bool fAllowRoot);
  void SetImportFilterSettings(const std::vector<OdqSharedPtr<SettingId>>& krvSettingIds,
                               CustomFilterPolicyEnumType eCustomFilterPolicy, bool fQtsyOnly, int iUnused,
                               bool fAllowRoot);

  // The settings store's filtered copies: both directions leave out the
  // given settings wherever they are the leaf, under the leaf policy, for
  // every leaf (not only Qtsy ones) and never the root list. The store's
  // call names policy 1, 0 and false; these are that call's five arguments.
  void SetSettingsToLeaveOut(const std::vector<OdqSharedPtr<SettingId>>& krvSettingIds);

  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

  // The match of one direction's members; an unknown policy is reported and
  // matches nothing.
  bool IsAllowedByCustomFilter(const SettingIdentifier& kroSettingIdWithContext, const SettingIdSet& kroSet,
                               CustomFilterPolicyEnumType eCustomFilterPolicy, bool fQtsyOnly, unsigned int uiDepth,
                               bool fAllowRoot) const;

 private:
  CustomAttributeFilter(const CustomAttributeFilter& kroOther);
  bool Participates(const SettingIdentifier& kroSettingIdWithContext, bool fIsList, const SettingIdSet& kroSet,
                    CustomFilterPolicyEnumType ePolicy, bool fQtsyOnly, unsigned int uiDepth, bool fAllowRoot,
                    ParticipationTest pfnSameTest) const;

  SettingIdentifier m_oRootSettingIdWithContext;
  CustomFilterPolicyEnumType m_eImportCustomFilterPolicy;
  CustomFilterPolicyEnumType m_eExportCustomFilterPolicy;
  bool m_fImportQtsyOnly;
  bool m_fExportQtsyOnly;
  unsigned int m_uiImportDepth;
  unsigned int m_uiExportDepth;
  bool m_fImportAllowRoot;
  bool m_fExportAllowRoot;
  SettingIdSet m_oImportSettingIds;
  SettingIdSet m_oExportSettingIds;
};
