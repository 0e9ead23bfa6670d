#pragma once
// A model for the special-page tests (real current settings, defaults,
// capabilities and a recording transaction manager) with helpers that store
// exceptions and inserts as the settings hold them and read them back as
// short texts.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "../../FeatureRef/tests/FeatureRefTestModel.h"
#include "DataModelVocabulary.h"
#include "ExceptionList.h"
#include "InsertList.h"
#include "IntegerValue.h"
#include "OptionValue.h"
#include "RangeOfInteger.h"

namespace specialpagestests {

using featurereftests::FeatureRefTestModel;
using recordedreports::CountReports;
using recordedreports::Narrow;

// The papers the tests use, values that "media" takes, by a short name.
inline std::string PaperName(int32_t iPaper) {
  switch (iPaper) {
    case DataModelIds::VAL_MEDIA_1:
      return "X";
    case DataModelIds::VAL_MEDIA_2:
      return "Y";
    case DataModelIds::VAL_MEDIA_3:
      return "Z";
    case DataModelIds::VAL_MEDIA_4:
      return "W";
  }
  return iPaper == 0 ? "-" : std::to_string(iPaper);
}

inline void SetOption(Settings& ro, const SettingIdentifier& kro, int32_t iValue) {
  ro.SetValue(kro, OdqUniquePtr<AttributeValue>(new OptionValue(ordantest::VI(iValue))));
}
inline void SetInteger(Settings& ro, const SettingIdentifier& kro, int32_t iValue) {
  ro.SetValue(kro, OdqUniquePtr<AttributeValue>(new IntegerValue(iValue)));
}
// Exception i: its paper ("media") and its ranges.
inline void StoreException(Settings& ro, uint32_t i, int32_t iPaper,
                           std::initializer_list<RangeOfInteger> kRanges) {
  SetOption(ro, SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, i, DataModelIds::FEAT_MEDIA), iPaper);
  ro.SetListOfRangeValues(SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, i, DataModelIds::FEAT_PAGES),
                          kRanges);
}
// The paper of the dialog's temporary exception collection.
inline void SetTemporaryException(Settings& ro, int32_t iPaper) {
  SetOption(ro,
            SettingIdentifier(DataModelIds::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DataModelIds::FEAT_MEDIA),
            iPaper);
}
inline int32_t StoredPaper(const Settings& kro, const SettingIdentifier& kroItem) {
  ValueId oValue;
  if (kro.GetOptionValue(SettingIdentifier(kroItem).PushFeature(DataModelIds::FEAT_MEDIA), oValue) !=
      Settings::SSET_SPECIFIED)
    return 0;
  return oValue.GetValueEnum();
}
// "X:1-4,7-10 Y:5-6,20": the stored exceptions in settings order.
inline std::string StoredExceptions(const Settings& kro) {
  std::string s;
  const uint32_t uiItems = kro.GetNumberOfChildren(SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION));
  for (uint32_t i = 0; i < uiItems; ++i) {
    const SettingIdentifier koItem(DataModelIds::FEAT_PAGE_EXCEPTION, i);
    std::vector<RangeOfInteger> vRanges;
    kro.GetListOfRangeValues(SettingIdentifier(koItem).PushFeature(DataModelIds::FEAT_PAGES), vRanges);
    s += (s.empty() ? "" : " ") + PaperName(StoredPaper(kro, koItem)) + ":";
    for (size_t j = 0; j < vRanges.size(); ++j) {
      s += j == 0 ? "" : ",";
      s += std::to_string(vRanges[j].GetLowerBound());
      if (vRanges[j].GetUpperBound() != vRanges[j].GetLowerBound())
        s += "-" + std::to_string(vRanges[j].GetUpperBound());
    }
  }
  return s;
}
// The same read through the list's items: "index:ranges".
inline std::string Items(const ExceptionList& kroList) {
  std::string s;
  for (const OdqSharedPtr<ExceptionItem>& kshpo : kroList.GetItems()) {
    s += (s.empty() ? "" : " ") + std::to_string(kshpo->GetIndexInSettings()) + ":";
    std::string sRanges;
    for (const PageRange& kro : kshpo->GetPageRangeList().GetPageRanges())
      sRanges += (sRanges.empty() ? "" : ",") + Narrow(kro.GetRange());
    s += sRanges;
  }
  return s;
}

// One page entry of a stored insert; a negative member is left out.
struct PageEntry {
  int iAfterPage;
  int iCount;
  int iPosition;
};
constexpr int kMissing = -1000;

// Insert i in the page-list form: its paper and its page entries.
// Paper 0: no "media".
inline void StoreInsert(Settings& ro, uint32_t i, int32_t iPaper, std::initializer_list<PageEntry> kEntries) {
  if (iPaper != 0)
    SetOption(ro, SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, i, DataModelIds::FEAT_MEDIA), iPaper);
  uint32_t j = 0;
  for (const PageEntry& k : kEntries) {
    const SettingIdentifier koEntry =
        SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, i, DataModelIds::FEAT_PAGE_INSERTS_PAGES_COL)
            .PushListOfValuesItemId(j++);
    if (k.iAfterPage != kMissing)
      SetInteger(ro, SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER),
                 k.iAfterPage);
    if (k.iCount != kMissing)
      SetInteger(ro, SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_INSERT_COUNT), k.iCount);
    if (k.iPosition != kMissing)
      SetInteger(ro, SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_PAGE_INSERTS_AFTER_INDEX),
                 k.iPosition);
  }
}
// Insert i in the older form: after page and count at its root.
inline void StoreOlderInsert(Settings& ro, uint32_t i, int32_t iPaper, int iAfterPage, int iCount) {
  SetOption(ro, SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, i, DataModelIds::FEAT_MEDIA), iPaper);
  if (iAfterPage != kMissing)
    SetInteger(
        ro,
        SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, i, DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER),
        iAfterPage);
  if (iCount != kMissing)
    SetInteger(ro, SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, i, DataModelIds::FEAT_INSERT_COUNT),
               iCount);
}
// The paper of the dialog's template insert, and its count when given.
inline void SetTemplateInsert(Settings& ro, int32_t iPaper, int iCount = kMissing) {
  SetOption(ro, SettingIdentifier(DataModelIds::FEAT_UI_PAGE_INSERT_TEMP_COL, DataModelIds::FEAT_MEDIA),
            iPaper);
  if (iCount != kMissing)
    SetInteger(
        ro,
        SettingIdentifier(DataModelIds::FEAT_UI_PAGE_INSERT_TEMP_COL, DataModelIds::FEAT_INSERT_COUNT),
        iCount);
}
inline std::string StoredInteger(const Settings& kro, const SettingIdentifier& krsid) {
  int32_t i = 0;
  return kro.GetIntegerValue(krsid, i) == Settings::SSET_SPECIFIED ? std::to_string(i) : "?";
}
// "X:3/1@0,5/2@1 Y:...": each stored insert's paper and page list (after
// page/count@position); an insert without page list shows "(4/2)".
inline std::string StoredInserts(const Settings& kro) {
  std::string s;
  const uint32_t uiItems = kro.GetNumberOfChildren(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT));
  for (uint32_t i = 0; i < uiItems; ++i) {
    const SettingIdentifier koItem(DataModelIds::FEAT_PAGE_INSERT, i);
    s += (s.empty() ? "" : " ") + PaperName(StoredPaper(kro, koItem)) + ":";
    const SettingIdentifier koList =
        SettingIdentifier(koItem).PushFeature(DataModelIds::FEAT_PAGE_INSERTS_PAGES_COL);
    const uint32_t uiEntries = kro.GetNumberOfChildren(koList);
    if (uiEntries == 0)
      s += "(" +
           StoredInteger(kro,
                         SettingIdentifier(koItem).PushFeature(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER)) +
           "/" + StoredInteger(kro, SettingIdentifier(koItem).PushFeature(DataModelIds::FEAT_INSERT_COUNT)) +
           ")";
    for (uint32_t j = 0; j < uiEntries; ++j) {
      const SettingIdentifier koEntry = SettingIdentifier(koList).PushListOfValuesItemId(j);
      s += (j == 0 ? "" : ",") +
           StoredInteger(
               kro, SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER)) +
           "/" + StoredInteger(kro, SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_INSERT_COUNT)) +
           "@" +
           StoredInteger(
               kro, SettingIdentifier(koEntry).PushFeature(DataModelIds::FEAT_PAGE_INSERTS_AFTER_INDEX));
    }
  }
  return s;
}
// "3:[0@0x1 2@1x4] 5:[1@0x1]": per after page, each entry's insert index,
// position and quantity.
inline std::string Mapped(const InsertList& kroList) {
  std::string s;
  for (const auto& krPage : kroList.GetMapper().GetMap()) {
    s += (s.empty() ? "" : " ") + std::to_string(krPage.first) + ":[";
    std::string sEntries;
    for (const InsertPageMapper::EntryPtr& kshpo : krPage.second)
      sEntries += (sEntries.empty() ? "" : " ") +
                  std::to_string(kshpo->GetInsertItem().GetIndexInSettings()) + "@" +
                  std::to_string(kshpo->GetOrder()) + "x" + std::to_string(kshpo->GetQuantity());
    s += sEntries + "]";
  }
  return s;
}

class SpecialPagesTest : public recordedreports::RecordingTest {
 protected:
  Settings& Current() { return m_oModel.Current(); }
  void StoreException(uint32_t i, int32_t iPaper, std::initializer_list<RangeOfInteger> kRanges) {
    specialpagestests::StoreException(Current(), i, iPaper, kRanges);
  }
  void SetTemporaryException(int32_t iPaper) { specialpagestests::SetTemporaryException(Current(), iPaper); }
  std::string StoredExceptions() { return specialpagestests::StoredExceptions(Current()); }

  FeatureRefTestModel m_oModel;
};

}  // namespace specialpagestests
