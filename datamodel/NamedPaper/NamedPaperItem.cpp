#include "NamedPaperItem.h"

#include "AttributeValue.h"
#include "DataModelVocabulary.h"
#include "OptionValue.h"
#include "OrdanUtilities.h"
#include "Settings.h"

namespace DM = DataModelIds;

NamedPaperItem::NamedPaperItem(Settings& roSettings, const SettingIdentifier& kroFeatureIdWithContext)
    : m_roSettings(roSettings), m_oFeatureIdWithContext(kroFeatureIdWithContext) {
  ReinitializeFromSettings();
}

NamedPaperItem::NamedPaperItem(Settings& roSettings, unsigned int uiIndex, bool fUserPaper)
    : m_roSettings(roSettings), m_oFeatureIdWithContext(GetListFeatureIdWithContext(fUserPaper)) {
  m_oFeatureIdWithContext.PushListOfValuesItemId(uiIndex);
  ReinitializeFromSettings();
}

NamedPaperItem::NamedPaperItem(const NamedPaperItem& kroOther)
    : m_roSettings(kroOther.m_roSettings),
      m_oFeatureIdWithContext(kroOther.m_oFeatureIdWithContext),
      m_oName(kroOther.m_oName),
      m_fTemporary(kroOther.m_fTemporary) {}

NamedPaperItem::NamedPaperItem(Settings& roSettings, const ValueId& kroName, bool fUserPaper)
    : m_roSettings(roSettings), m_oFeatureIdWithContext(GetNextEntryOfList(roSettings, fUserPaper)) {
  SetNameInSettings(kroName);
}

NamedPaperItem::NamedPaperItem(const NamedPaperItem& kroSource, const ValueId& kroName)
    : m_roSettings(kroSource.m_roSettings),
      m_oFeatureIdWithContext(GetNextEntryOfList(kroSource.m_roSettings, true)),
      m_fTemporary(kroSource.m_fTemporary) {
  Settings::SettingsStateEnum eState;
  m_roSettings.CopyValue(m_roSettings.GetValue(kroSource.m_oFeatureIdWithContext, eState), m_oFeatureIdWithContext);
  SetNameInSettings(kroName);
}

NamedPaperItem::~NamedPaperItem() = default;

NamedPaperItem& NamedPaperItem::operator=(const NamedPaperItem& kroOther) {
  if (this == &kroOther) return *this;
  m_roSettings = kroOther.m_roSettings;
  m_oFeatureIdWithContext = kroOther.m_oFeatureIdWithContext;
  m_oName = kroOther.m_oName;
  return *this;
}

OdqUniquePtr<NamedPaperItem> NamedPaperItem::CreateNewItem(Settings& roSettings, const ValueId& kroName) {
  return OdqUniquePtr<NamedPaperItem>(new NamedPaperItem(roSettings, kroName, true));
}

OdqUniquePtr<NamedPaperItem> NamedPaperItem::CreateCopyButWithDifferentName(const NamedPaperItem& kroSource,
                                                                            const ValueId& kroName) {
  return OdqUniquePtr<NamedPaperItem>(new NamedPaperItem(kroSource, kroName));
}

SettingIdentifier NamedPaperItem::GetListFeatureIdWithContext(bool fUserPaper) {
  return fUserPaper ? SettingIdentifier(DM::FEAT_USER_PAPER_COL, DM::FEAT_MEDIA_COL_DATABASE)
                    : SettingIdentifier(DM::FEAT_MEDIA_COL_DATABASE);
}

SettingIdentifier NamedPaperItem::GetNextEntryOfList(const Settings& kroSettings, bool fUserPaper) {
  SettingIdentifier oEntry = GetListFeatureIdWithContext(fUserPaper);
  oEntry.PushListOfValuesItemId(kroSettings.GetNumberOfChildren(oEntry));
  return oEntry;
}

SettingIdentifier NamedPaperItem::GetMediaColMember(DM::tagFeatureEnum eFeature) const {
  return SettingIdentifier(m_oFeatureIdWithContext, DM::FEAT_MEDIA_COL, eFeature);
}

SettingIdentifier NamedPaperItem::GetEffectiveMediaColMember(DM::tagFeatureEnum eFeature) const {
  return SettingIdentifier(m_oFeatureIdWithContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                           eFeature);
}

void NamedPaperItem::SetFeatureIdWithContext(const SettingIdentifier& kroFeatureIdWithContext) {
  if (&kroFeatureIdWithContext == &m_oFeatureIdWithContext) return;
  m_oFeatureIdWithContext = kroFeatureIdWithContext;
}

void NamedPaperItem::SetNameInSettings(const ValueId& kroName) {
  m_oName = kroName;
  m_roSettings.SetValue(GetMediaColMember(DM::FEAT_MEDIA_KEY),
                        OdqUniquePtr<AttributeValue>(new OptionValue(kroName)));
}

void NamedPaperItem::ReinitializeFromSettings() {
  ValueId oName;
  if (m_roSettings.GetOptionValue(GetMediaColMember(DM::FEAT_MEDIA_KEY), oName) != Settings::SSET_SPECIFIED)
    oName = ValueId(DM::VAL_UNSPECIFIED);
  m_oName = oName;
}

bool NamedPaperItem::IsNameOnly() const {
  // The members that describe a paper, in the order they are asked.
  static constexpr DM::tagFeatureEnum kaDescribing[] = {
      DM::FEAT_MEDIA_COLOR,         DM::FEAT_MEDIA_HOLE_COUNT,
      DM::FEAT_MEDIA_WEIGHT_METRIC, DM::FEAT_MEDIA_SIDES_COATED,
      DM::FEAT_MEDIA_GRAIN,         DM::FEAT_MEDIA_TOOTH,
      DM::FEAT_MEDIA_DESCRIPTION,   DM::FEAT_MEDIA_TYPE,
      DM::FEAT_MEDIA_RECYCLED,      DM::FEAT_MEDIA_PRE_PRINTED,
  };
  for (DM::tagFeatureEnum eFeature : kaDescribing)
    if (m_roSettings.IsSpecified(GetMediaColMember(eFeature))) return false;
  return !m_roSettings.IsSpecified(GetEffectiveMediaColMember(DM::FEAT_MEDIA_SIZE_OPTION));
}

bool NamedPaperItem::ContainsUnsupportedFeatures() const {
  return m_apvUnsupportedFeatures && !m_apvUnsupportedFeatures->empty();
}

bool NamedPaperItem::ContainsUnsupportedValues() const {
  return m_apvFeaturesWithUnsupportedValues && !m_apvFeaturesWithUnsupportedValues->empty();
}

void NamedPaperItem::IdentifyFeatureAsUnsupported(const FeatureId& kroFeature) {
  if (!m_apvUnsupportedFeatures) m_apvUnsupportedFeatures.reset(new std::vector<FeatureId>());
  m_apvUnsupportedFeatures->push_back(kroFeature);
}

void NamedPaperItem::IdentifyFeatureAsHavingAnUnsupportedValue(const FeatureId& kroFeature) {
  if (!m_apvFeaturesWithUnsupportedValues) m_apvFeaturesWithUnsupportedValues.reset(new std::vector<FeatureId>());
  m_apvFeaturesWithUnsupportedValues->push_back(kroFeature);
}

void NamedPaperItem::ValidateAgainstCurrentDevice(FeatureServices&) {
  if (m_apvUnsupportedFeatures) m_apvUnsupportedFeatures->clear();
  if (m_apvFeaturesWithUnsupportedValues) m_apvFeaturesWithUnsupportedValues->clear();
}

bool NamedPaperItem::operator==(const NamedPaperItem& kroOther) const {
  return m_oName.GetDisplayString().CompareNoCase(kroOther.m_oName.GetDisplayString().GetLpcwstr()) == 0;
}

bool NamedPaperItem::operator<(const NamedPaperItem& kroOther) const {
  return m_oName.GetDisplayString().CompareNoCase(kroOther.m_oName.GetDisplayString().GetLpcwstr()) < 0;
}

CXString NamedPaperItem::GetDumpDisplayString(bool) const {
  return OrdanUtilities::formatString(
      "Name: %s, FeatureIdWithContext: %s, %s%s%s", m_oName.GetDisplayString().GetLpcwstr(),
      m_oFeatureIdWithContext.GetDumpDisplayString().GetLpcwstr(), m_fUsedInJob ? u"Used in Job!, " : u"",
      ContainsUnsupportedFeatures() ? u"Has Unsupported Features, " : u"",
      ContainsUnsupportedValues() ? u"Has Unsupported Values - Paper not usable" : u"");
}
