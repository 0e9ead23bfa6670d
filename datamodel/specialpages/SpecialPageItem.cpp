/*
 * Ties an item to its address in a settings object and keeps the list index that the address ends
 * with. SetFeatureIdWithContext is the step that brings address and index back in line after a
 * move, while the constructors store what they are given. The paper size check writes to the
 * settings directly below the item's address. Problems with an address are reported and answered
 * with a fallback value.
 */
#include "SpecialPageItem.h"

#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "DimensionValue.h"
#include "OrdanAssert.h"
#include "SettingId.h"
#include "Settings.h"
#include "ValueId.h"

// The index stays 0 whatever the address ends with, until SetFeatureIdWithContext derives it.
SpecialPageItem::SpecialPageItem(Settings& roSettings, const SettingIdentifier& kroFeatureIdWithContext)
    : m_oFeatureIdWithContext(kroFeatureIdWithContext),
      m_roSettings(roSettings),
      m_uiIndexInSettings(0),
      m_eProcessingStatus(PROCESSING_STATUS_UNCHANGED) {}

// The index is not compared with the leaf of the address; the caller must pass a matching pair.
SpecialPageItem::SpecialPageItem(Settings& roSettings, const SettingIdentifier& kroFeatureIdWithContext,
                                 uint32_t uiIndexInSettings)
    : m_oFeatureIdWithContext(kroFeatureIdWithContext),
      m_roSettings(roSettings),
      m_uiIndexInSettings(uiIndexInSettings),
      m_eProcessingStatus(PROCESSING_STATUS_UNCHANGED) {}

// Unlike assignment, a copy refers to the same settings object as its source.
SpecialPageItem::SpecialPageItem(const SpecialPageItem& kroOther) = default;

SpecialPageItem::~SpecialPageItem() = default;

// A reference member cannot be bound anew, so the copied address is from now on looked up in the
// target's own settings.
SpecialPageItem& SpecialPageItem::operator=(const SpecialPageItem& kroOther) {
  if (this != &kroOther) {
    m_oFeatureIdWithContext = kroOther.m_oFeatureIdWithContext;
    m_uiIndexInSettings = kroOther.m_uiIndexInSettings;
    m_eProcessingStatus = kroOther.m_eProcessingStatus;
  }
  return *this;
}

// Index, status and settings object do not count, so items at the same address in two settings
// objects are equal.
bool SpecialPageItem::operator==(const SpecialPageItem& kroOther) const {
  return m_oFeatureIdWithContext == kroOther.m_oFeatureIdWithContext;
}

bool SpecialPageItem::operator<(const SpecialPageItem&) const {
  X_ASSERT(false, u"Apparently the equal operator is needed!");
  return false;
}

void SpecialPageItem::SetFeatureIdWithContext(const SettingIdentifier& kroFeatureIdWithContext) {
  // The argument may be the item's own identifier, as returned by GetFeatureIdWithContext; then
  // only the index is derived again. The assignment must come first because the derivation reads
  // the member.
  if (&kroFeatureIdWithContext != &m_oFeatureIdWithContext) m_oFeatureIdWithContext = kroFeatureIdWithContext;
  m_uiIndexInSettings = DeriveIndexInSettingsFromFeatureIdWithContext();
}

uint32_t SpecialPageItem::DeriveIndexInSettingsFromFeatureIdWithContext(
    const SettingIdentifier& kroFeatureIdWithContext) {
  if (kroFeatureIdWithContext.IsLeafAListOfValuesItemId())
    return kroFeatureIdWithContext.GetLeafListOfValuesItemIdIndex();
  // Reached only when the leaf is of another kind, so this check reports every time. GetSetting is
  // asked only if IsFeatJob is false.
  X_VERIFY((kroFeatureIdWithContext.IsLeafAListOfValuesItemId()),
           u"The leaf attribute is NOT a ListOfValuesItemId. It's a %s. This item is: %s",
           kroFeatureIdWithContext.IsFeatJob()
               ? CXString().GetLpcwstr()
               : kroFeatureIdWithContext.GetSetting().GetDumpDisplayString(true).GetLpcwstr(),
           kroFeatureIdWithContext.GetDumpDisplayString().GetLpcwstr());
  return 0;
}

// The report calls virtual methods, one of them pure in this class, so this must not run from the
// base constructors or destructor.
uint32_t SpecialPageItem::DeriveIndexInSettingsFromFeatureIdWithContext() const {
  if (m_oFeatureIdWithContext.IsLeafAListOfValuesItemId())
    return m_oFeatureIdWithContext.GetLeafListOfValuesItemIdIndex();
  X_VERIFY((m_oFeatureIdWithContext.IsLeafAListOfValuesItemId()),
           u"The leaf attribute (should be following the root feature, %s) is NOT a ListOfValuesItemId. It's "
           u"a %s. This "
           u"item is: %s",
           GetRootFeatureIdWithContext().GetDumpDisplayString().GetLpcwstr(),
           m_oFeatureIdWithContext.IsFeatJob()
               ? CXString().GetLpcwstr()
               : m_oFeatureIdWithContext.GetSetting().GetDumpDisplayString(true).GetLpcwstr(),
           GetDumpDisplayString(true).GetLpcwstr());
  return 0;
}

// False means that the given size was written, not that something failed.
bool SpecialPageItem::EnsurePaperSizeIsSpecified(const Dimension& kroWidth, const Dimension& kroHeight) {
  ValueId oMedia;
  if (m_roSettings.GetOptionValue(
          SettingIdentifier(m_oFeatureIdWithContext).PushFeature(DataModelIds::FEAT_MEDIA), oMedia) ==
      Settings::SSET_SPECIFIED)
    return true;
  SettingIdentifier oWidth(m_oFeatureIdWithContext);
  oWidth.PushFeatures(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE)
      .PushFeature(DataModelIds::FEAT_X_DIMENSION);
  SettingIdentifier oHeight(m_oFeatureIdWithContext);
  oHeight.PushFeatures(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE)
      .PushFeature(DataModelIds::FEAT_Y_DIMENSION);
  // One dimension alone does not count as a size: with a stored width and no height, both are
  // overwritten, so that the two always come from one paper.
  if (m_roSettings.IsSpecified(oWidth) && m_roSettings.IsSpecified(oHeight)) return true;
  m_roSettings.SetValue(oWidth, OdqUniquePtr<AttributeValue>(new DimensionValue(kroWidth)));
  m_roSettings.SetValue(oHeight, OdqUniquePtr<AttributeValue>(new DimensionValue(kroHeight)));
  return false;
}

CXString SpecialPageItem::GetDumpDisplayString(bool) const {
  // A status outside the four cases leaves the mark empty. Index 2 with status NEW reads "Settings
  // Index: 2, ", the identifier, then " [NEW]".
  const char16_t* kpszMark = u"";
  switch (m_eProcessingStatus) {
    case PROCESSING_STATUS_UNCHANGED:
      kpszMark = u" [UNCHANGED]";
      break;
    case PROCESSING_STATUS_NEW:
      kpszMark = u" [NEW]";
      break;
    case PROCESSING_STATUS_MODIFIED:
      kpszMark = u" [MODIFIED]";
      break;
    case PROCESSING_STATUS_TO_BE_DELETED:
      kpszMark = u" [TO BE DELETED]";
      break;
  }
  return CXString::FormatString(u"Settings Index: %ld, %s%s", static_cast<LONG>(m_uiIndexInSettings),
                                m_oFeatureIdWithContext.GetDumpDisplayString().GetLpcwstr(), kpszMark);
}
