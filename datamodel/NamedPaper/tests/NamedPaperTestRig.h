#pragma once
// A small model whose current settings hold the named-paper lists the tests
// write, entry by entry, with the paper names as run-time "media-key"
// values. Run-time values enter the dictionaries of the thread that makes
// them: every test builds its rig on a thread of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "AttributeValue.h"
#include "DataModelVocabulary.h"
#include "NamedPaperItem.h"
#include "NamedPaperItemList.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "Settings.h"
#include "ValueId.h"

namespace namedpapertests {

namespace DM = DataModelIds;

// A list walked from the start: its names.
inline std::vector<std::u16string> ListNames(const NamedPaperItemList& kroList) {
  std::vector<std::u16string> v;
  kroList.ResetIndex();
  while (const NamedPaperItem* kpo = kroList.GetNextItemPtr())
    v.push_back(recordedreports::Str(kpo->GetName().GetDisplayString()));
  return v;
}
// The list's item with the name (null when none).
inline NamedPaperItem* FindByName(NamedPaperItemList& roList, const std::u16string& krstrName) {
  roList.ResetIndex();
  while (NamedPaperItem* po = roList.GetNextItemPtr())
    if (recordedreports::Str(po->GetName().GetDisplayString()) == krstrName) return po;
  return nullptr;
}

struct NamedPaperRig {
  NamedPaperRig() { recordedreports::ClearReports(); }

  Settings& Store() { return m_oModel.m_oCurrent; }

  static ValueId Name(const std::u16string& krstrName) {
    return ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_KEY), CXString(krstrName.c_str()));
  }
  static ValueId OptionOf(DM::tagFeatureEnum eFeature, const char16_t* pszKeyword) {
    return ValueId::GetValueIdForStringValue(FeatureId(eFeature), CXString(pszKeyword));
  }
  static SettingIdentifier Entry(bool fUserPaper, unsigned int uiIndex) {
    SettingIdentifier o = NamedPaperItem::GetListFeatureIdWithContext(fUserPaper);
    o.PushListOfValuesItemId(uiIndex);
    return o;
  }
  static SettingIdentifier MediaColMember(const SettingIdentifier& kroEntry, DM::tagFeatureEnum eFeature) {
    return SettingIdentifier(kroEntry, DM::FEAT_MEDIA_COL, eFeature);
  }

  void SetOption(const SettingIdentifier& kroSetting, const ValueId& kroValue) {
    Store().SetValue(kroSetting, OdqUniquePtr<AttributeValue>(new OptionValue(kroValue)));
  }
  // Appends a paper with the name to a list and answers its entry.
  SettingIdentifier AddEntry(bool fUserPaper, const std::u16string& krstrName) {
    const SettingIdentifier oEntry =
        Entry(fUserPaper, Store().GetNumberOfChildren(NamedPaperItem::GetListFeatureIdWithContext(fUserPaper)));
    SetOption(MediaColMember(oEntry, DM::FEAT_MEDIA_KEY), Name(krstrName));
    return oEntry;
  }
  void AddEntries(bool fUserPaper, const std::vector<std::u16string>& krvNames) {
    for (const std::u16string& krstr : krvNames) AddEntry(fUserPaper, krstr);
  }
  // The name the store holds at the entry ("" when none).
  std::u16string StoredName(const SettingIdentifier& kroEntry) {
    ValueId oName;
    if (Store().GetOptionValue(MediaColMember(kroEntry, DM::FEAT_MEDIA_KEY), oName) !=
        Settings::SSET_SPECIFIED)
      return u"";
    return recordedreports::Str(oName.GetDisplayString());
  }
  std::vector<std::u16string> StoredNames(bool fUserPaper) {
    std::vector<std::u16string> v;
    const unsigned int uiCount = Store().GetNumberOfChildren(NamedPaperItem::GetListFeatureIdWithContext(fUserPaper));
    for (unsigned int ui = 0; ui < uiCount; ++ui) v.push_back(StoredName(Entry(fUserPaper, ui)));
    return v;
  }
  void OfferPaperCatalog() {
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(),
                               {DM::FEAT_PRIV_UI_PAPER_CATALOG});
  }

  capabilitiestests::CapabilitiesTestModel m_oModel;
};

}  // namespace namedpapertests
