// The print-with source list: the filter found anywhere in a name ignoring
// case, names in order once per kind, shared or personal or both, and at
// most 100 jobs printed with one job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "EventNotification.h"
#include "IObserver.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MessageBoxPresenter.h"
#include "OptionFeatureRef.h"
#include "IntegerFeatureRef.h"
#include "StringFeatureRef.h"
#include "UIControl.h"
#include "UIEventIds.h"
#include "UIListBoxControl.h"
#include "UIPrintWithSourceListMolecule.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiWindows.h"

namespace printwithtest {

using entrytest::Control;
using entrytest::EntryHost;
using entrytest::Molecule;
namespace DM = DataModelIds;

constexpr int32_t kPrintWith = 636, kPersonal = 461, kShared = 462, kJobKey = 464, kWhich = 468, kFilter = 2157, kCount = 2158;

struct Jobs {
  std::vector<const char16_t*> vShared, vPersonal;
  int32_t iWhich = 8610;
};

std::vector<ValueId> JobValues(const std::vector<const char16_t*>& kv) {
  static int s_iJobs = 0;
  std::vector<ValueId> v;
  for (const char16_t* p : kv)
    v.push_back(ValueId::CreateNewValue(FeatureId(entrytest::F(kJobKey)), CXString::FormatString(u"print-with-job-%d", ++s_iJobs),
                                        CXString(p), DM::VAL_UNSPECIFIED));
  return v;
}

void JobFacts(SourceDataIntegratorInterfaces& ro, const Jobs& kr) {
  entrytest::Support(ro, {kPrintWith, kPersonal, kShared, kWhich, kFilter, kCount});
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  FeatureIdList oItem;
  oItem.AddFeature(entrytest::F(735));
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(entrytest::F(kPrintWith)), oItem, true);
  for (int32_t iList : {kPersonal, kShared}) {
    FeatureIdList o;
    o.AddFeature(entrytest::F(kJobKey));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(entrytest::F(iList)), o, true);
    const std::vector<ValueId> kv = JobValues(iList == kShared ? kr.vShared : kr.vPersonal);
    if (!kv.empty()) roCaps.AddOptionsCapability(SettingIdentifier(entrytest::F(iList), entrytest::F(kJobKey)), kv, true);
  }
  roCaps.AddOptionsCapability(SettingIdentifier(entrytest::F(kWhich)),
                              {ValueId(entrytest::V(8610)), ValueId(entrytest::V(8611)), ValueId(entrytest::V(8612))}, true);
  ro.GetDefaultSettings().GetOptionFeature(FeatureId(entrytest::F(kWhich))).SetValue(ValueId(entrytest::V(kr.iWhich)), true, false);
}

class SourceRecords {
 public:
  SourceRecords() {
    m_oList = UINonDataModelListRecord{static_cast<UIFeatureReference>(kCount), static_cast<UIFeatureReference>(kCount), 1};
    m_aControls[0] = Control(24, kCount, &m_oList);
    m_aControls[1] = Control(2, kCount, &m_oListBox);
    m_oMolecule = Molecule(62, m_aControls, 2);
  }
  const UIMoleculeRecord& Get() const { return m_oMolecule; }

 private:
  UINonDataModelListRecord m_oList{};
  UIListRecord m_oListBox{nullptr, 0, 0, 60};
  UIControlRecord m_aControls[2]{};
  UIMoleculeRecord m_oMolecule{};
};

std::vector<std::u16string> Lines(UIPrintWithSourceListMolecule& ro) {
  std::vector<std::u16string> v;
  for (const auto& krap : ro.getEntries()) v.push_back(ordantest::Str(krap->csDisplay) + (krap->llKind == 1 ? u"/p" : u"/s"));
  return v;
}

// Counts the add events for the selection list and the jobs they carry.
class AddCounter : public IObserver {
 public:
  void ProcessNotification(const INotification& kro, unsigned int) override {
    if (const auto* p = dynamic_cast<const EventNotification*>(&kro)) {
      ++m_cEvents;
      m_cJobs = static_cast<const std::vector<PrintWithEntry>*>(p->GetParam())->size();
    }
  }
  int m_cEvents = 0;
  size_t m_cJobs = 0;
};

}  // namespace printwithtest

using namespace printwithtest;

TEST(UIPrintWithListMoleculesTest, TheFilterIsFoundAnywhereIgnoringCaseAndNamesComeInOrderOncePerKind) {
  struct {
    const char16_t* pszFilter;
    int32_t iWhich;
    std::vector<std::u16string> vLines;
  } kaCases[] = {
      {u"inv", 8610, {u"Invoice/p", u"old_INVOICE/s"}},
      {u"", 8610, {u"Invoice/p", u"old_INVOICE/s", u"report/p", u"Report/s"}},  // equal names: by kind
      {u"", 8611, {u"old_INVOICE/s", u"Report/s"}},
      {u"", 8612, {u"Invoice/p", u"report/p"}},
      {u"zzz", 8610, {}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(ordantest::Narrow(CXString(c.pszFilter)) + std::to_string(c.iWhich));
    Jobs oJobs{{u"Report", u"old_INVOICE", u"old_INVOICE"}, {u"Invoice", u"report"}, c.iWhich};
    EntryHost oHost([&oJobs](SourceDataIntegratorInterfaces& ro) { JobFacts(ro, oJobs); });
    oHost.Model().GetStringFeature(oHost.S(kFilter)).SetValue(CXString(c.pszFilter));
    SourceRecords oRecords;
    auto* p = dynamic_cast<UIPrintWithSourceListMolecule*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Lines(*p), c.vLines);
    const HWND khList = static_cast<UIControl*>(p->getListBox())->getHwnd();
    EXPECT_EQ(SendMessageW(khList, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.vLines.size()));
    p->deactivate();
  }
  // The filter box's hint lists everything.
  EXPECT_TRUE(UIPrintWithSourceListMolecule::matchesFilter(CXString(u"Report"), TextResourceLoader::LoadStringW(312)));
  EXPECT_FALSE(UIPrintWithSourceListMolecule::matchesFilter(CXString(u"Report"), CXString(u"inv")));
}

TEST(UIPrintWithListMoleculesTest, AtMostOneHundredJobsPrintWithOneJob) {
  struct {
    int cSelected;
    bool fAccepted;
  } kaCases[] = {{6, true}, {7, false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.cSelected);
    Jobs oJobs{{u"J1", u"J2", u"J3", u"J4", u"J5", u"J6", u"J7"}, {}, 8611};
    EntryHost oHost([&oJobs](SourceDataIntegratorInterfaces& ro) { JobFacts(ro, oJobs); });
    const ListOfValuesRef koItems = oHost.Model().GetListOfValues(oHost.S(kPrintWith));
    for (int i = 0; i < 95; ++i) koItems.CreateListOfFeatures().GetIntegerFeature(FeatureId(entrytest::F(735))).SetValue(i + 1);
    ASSERT_EQ(oHost.Model().GetListOfValues(oHost.S(kPrintWith)).GetNumItems(), 95u);
    SourceRecords oRecords;
    auto* p = dynamic_cast<UIPrintWithSourceListMolecule*>(oHost.Make(oRecords.Get()));
    ASSERT_NE(p, nullptr);
    const HWND khList = static_cast<UIControl*>(p->getListBox())->getHwnd();
    for (int i = 0; i < c.cSelected; ++i) SendMessageW(khList, LB_SETSEL, TRUE, i);
    AddCounter oAdds;
    oHost.Model().RegisterObserver(oAdds, EventId(static_cast<DM::EventEnum>(21007)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    std::vector<plat::MessageBoxRequest> vBoxes;
    plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&vBoxes](const plat::MessageBoxRequest& kr) {
      vBoxes.push_back(kr);
      return IDOK;
    });
    p->addSelection();
    plat::SetMessageBoxPresenter(fnPrevious);
    oHost.Model().UnregisterObserver(oAdds, EventId(static_cast<DM::EventEnum>(21007)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    EXPECT_EQ(oAdds.m_cEvents, c.fAccepted ? 1 : 0);
    if (c.fAccepted) {
      EXPECT_EQ(oAdds.m_cJobs, 6u);
    }
    ASSERT_EQ(vBoxes.size(), c.fAccepted ? 0u : 1u);
    if (!c.fAccepted) {
      EXPECT_EQ(vBoxes[0].strText, ordantest::Str(CXString::FormatString(TextResourceLoader::LoadStringW(122).GetLpcwstr(), 100)));
      EXPECT_EQ(vBoxes[0].strCaption, ordantest::Str(TextResourceLoader::LoadStringW(2716)));
    }
    p->deactivate();
  }
}
