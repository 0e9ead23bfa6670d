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
#include "ExceptionList.h"
#include "IntegerValue.h"
#include "OptionValue.h"
#include "RangeOfInteger.h"
#include "SpecialPageFeatures.h"

namespace specialpagestests {

namespace SPF = SpecialPageFeatures;
using featurereftests::FeatureRefTestModel;
using recordedreports::CountReports;
using recordedreports::Narrow;

// Three papers: a value that "media" takes.
inline constexpr int32_t kPaperX = 7120;
inline constexpr int32_t kPaperY = 7121;
inline constexpr int32_t kPaperZ = 7122;

inline std::string PaperName(int32_t iPaper) {
  switch (iPaper) {
    case kPaperX:
      return "X";
    case kPaperY:
      return "Y";
    case kPaperZ:
      return "Z";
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
inline void StoreException(Settings& ro, uint32_t i, int32_t iPaper, std::initializer_list<RangeOfInteger> kRanges) {
  SetOption(ro, SettingIdentifier(SPF::kPageOverrides, i, SPF::kMedia), iPaper);
  ro.SetListOfRangeValues(SettingIdentifier(SPF::kPageOverrides, i, SPF::kPages), kRanges);
}
// The paper of the dialog's temporary exception collection.
inline void SetTemporaryException(Settings& ro, int32_t iPaper) {
  SetOption(ro, SettingIdentifier(SPF::kPageOverridesTempCol, SPF::kMedia), iPaper);
}
inline int32_t StoredPaper(const Settings& kro, const SettingIdentifier& kroItem) {
  ValueId oValue;
  if (kro.GetOptionValue(SettingIdentifier(kroItem).PushFeature(SPF::kMedia), oValue) != Settings::SSET_SPECIFIED)
    return 0;
  return oValue.GetValueEnum();
}
// "X:1-4,7-10 Y:5-6,20": the stored exceptions in settings order.
inline std::string StoredExceptions(const Settings& kro) {
  std::string s;
  const uint32_t uiItems = kro.GetNumberOfChildren(SettingIdentifier(SPF::kPageOverrides));
  for (uint32_t i = 0; i < uiItems; ++i) {
    const SettingIdentifier koItem(SPF::kPageOverrides, i);
    std::vector<RangeOfInteger> vRanges;
    kro.GetListOfRangeValues(SettingIdentifier(koItem).PushFeature(SPF::kPages), vRanges);
    s += (s.empty() ? "" : " ") + PaperName(StoredPaper(kro, koItem)) + ":";
    for (size_t j = 0; j < vRanges.size(); ++j) {
      s += j == 0 ? "" : ",";
      s += std::to_string(vRanges[j].GetLowerBound());
      if (vRanges[j].GetUpperBound() != vRanges[j].GetLowerBound()) s += "-" + std::to_string(vRanges[j].GetUpperBound());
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
