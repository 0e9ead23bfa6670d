/*
 * Drives molecules, the building blocks of a dialog, and checks them mainly through the debug
 * lines they leave behind. The fixture supplies a page model and a container, TextDescriptors
 * supplies the records the container turns into molecules, and the two probe classes supply a
 * nested dump with known text. Reports and dump lines land in one shared recording, so a test that
 * counts or indexes them clears the recording just before the step it measures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "OrdanDebugMsg.h"
#include "RecordedReports.h"
#include "UIColumn.h"
#include "UIDescriptors.h"
#include "UIMoleculeContainer.h"

namespace {

using namespace pickonetest;
using recordedreports::CountReports;

// A molecule writing the common dump, with one child and one control of its own.
class FrameProbeMolecule : public UIMolecule {
 public:
  using UIMolecule::UIMolecule;
  void initialize(HWND, HFONT, HFONT, UIToolTips*) override {}
  void doConstruction() override {}
  void dump() const override {
    // The list is handed over only when a child is set, and a null pointer leaves the Molecules
    // heading out. The control list is passed even when its one entry is null, so the Controls
    // heading still appears.
    const std::vector<const UIMessageHandler*> kvChildren{m_pChild};
    dumpFrame("FrameProbeMolecule", __FILE__, ORDAN_FILE_CATEGORIES, m_pChild != nullptr ? &kvChildren : nullptr,
              {m_pControl});
  }
  const UIMessageHandler* m_pChild = nullptr;
  const UIMessageHandler* m_pControl = nullptr;
};

// A control that only dumps.
class DumpOnlyHandler : public UIMessageHandler {
 public:
  explicit DumpOnlyHandler(const char16_t* psz) : m_psz(psz) {}
  bool handleMessage(const _UIWindowsMessage&) override { return false; }
  void dump() const override { X_DEBUG_MSG(DebugMessageCategories::guidll, u"%s", m_psz); }
  const char16_t* m_psz;
};

// Strips only the line ends and keeps leading blanks, so a test can compare whole lines and see
// the indent.
std::vector<std::u16string> RecordedTexts() {
  std::vector<std::u16string> v;
  for (const auto& kr : GetDebugMessageManager().GetRecordedLines()) {
    std::u16string str = ordantest::Str(kr.csLine);
    while (!str.empty() && (str.back() == u'\n' || str.back() == u'\r')) str.pop_back();
    v.push_back(str);
  }
  return v;
}

// Text molecules, optionally asking for the initial focus.
struct TextDescriptors {
  // viFocus holds indexes into viKinds, not kinds, and an index past the end marks nothing. The
  // records point at oControl, which points at oText, so the object must stay where it was built.
  explicit TextDescriptors(std::vector<int> viKinds, std::vector<int> viFocus = {}) {
    oText = UITextRecord{0, 0, 10, 0, reinterpret_cast<UITextField>(u"Text"), 0, 0};
    oControl = UIControlRecord{12, 1, &oText};
    for (size_t i = 0; i < viKinds.size(); ++i) {
      UIMoleculeRecord o{viKinds[i], 6, 0, 2, 0, 0, 0, &oControl, 1, nullptr, 0, nullptr};
      for (int k : viFocus)
        if (k == static_cast<int>(i)) o.bInitialFocus = 1;
      vRecords.push_back(o);
    }
    // Runs as a second loop because push_back may move the records; their addresses are final only
    // once vRecords is full.
    for (const UIMoleculeRecord& kr : vRecords) vData.push_back(std::make_unique<UIMoleculeData>(&kr));
  }
  UITextRecord oText{};
  UIControlRecord oControl{};
  std::vector<UIMoleculeRecord> vRecords;
  std::vector<std::unique_ptr<UIMoleculeData>> vData;
};

class UIMoleculeFrameTest : public recordedreports::RecordingTest {
 protected:
  PickOneFixture m_oFixture;
  // Declared after m_oFixture because its initializer uses that fixture's model and events, and
  // members are built in declaration order.
  UIMoleculeContainer m_oContainer{&m_oFixture.model(), nullptr, &m_oFixture.events(), nullptr,
                                   m_oFixture.model().GetFeatures(), nullptr, 100};
};

TEST_F(UIMoleculeFrameTest, KindsWithoutAClassCreateNothingAndReportNothing) {
  // Zero, a negative number and 4000 stand beside ordinary unused kinds, so out-of-range values
  // must also give null without an assertion.
  TextDescriptors oDescriptors({28, 33, 46, 98, 99, 0, -3, 110, 4000});
  for (const auto& krap : oDescriptors.vData) {
    SCOPED_TRACE(krap->getKind());
    UIColumn oColumn;
    EXPECT_EQ(m_oContainer.createMolecule(*krap, oColumn, &m_oContainer), nullptr);
  }
  EXPECT_TRUE(m_oContainer.getMolecules().empty());
  EXPECT_EQ(CountReports(u"Failed Assertion"), 0u);
}

TEST_F(UIMoleculeFrameTest, TheLaterOfTwoInitiallyFocusedMoleculesWinsAfterTheReport) {
  struct Case {
    std::vector<int> viFocus;
    int iExpected;  // index of the focused molecule, -1 none
    size_t cReports;
  };
  for (const Case& k : {Case{{}, -1, 0}, Case{{1}, 1, 0}, Case{{0, 2}, 2, 1}}) {
    SCOPED_TRACE(k.iExpected);
    recordedreports::ClearReports();
    // A new container for each case, so a focus molecule from the case before cannot carry over.
    // With {0, 2}, molecule 0 takes the focus, molecule 2 replaces it and one report is made.
    UIMoleculeContainer oContainer(&m_oFixture.model(), nullptr, &m_oFixture.events(), nullptr,
                                   m_oFixture.model().GetFeatures(), nullptr, 100);
    TextDescriptors oDescriptors({16, 16, 16}, k.viFocus);
    UIColumn oColumn;
    std::vector<UIMolecule*> vp;
    for (const auto& krap : oDescriptors.vData) vp.push_back(oContainer.createMolecule(*krap, oColumn, &oContainer));
    EXPECT_EQ(oContainer.getInitialFocusMolecule(), k.iExpected < 0 ? nullptr : vp[static_cast<size_t>(k.iExpected)]);
    EXPECT_EQ(CountReports(u"Attempting to set initial focus to more than one molecule in this container."), k.cReports);
  }
}

TEST_F(UIMoleculeFrameTest, TheDumpNamesTheClassThenIndentsChildrenLocationSizeAndControls) {
  UIMoleculeRecord oRecord{1, 6, 0, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  UIMoleculeData oData(&oRecord);
  FrameProbeMolecule oMolecule(m_oFixture.init(oData));
  FrameProbeMolecule oChild(m_oFixture.init(oData));
  DumpOnlyHandler oControl(u"the probe control");
  oMolecule.m_pChild = &oChild;
  oMolecule.m_pControl = &oControl;
  oMolecule.setLocation(POINT{12, 34});
  oMolecule.setSize(SIZE{56, 7});
  // Drops whatever was recorded while building, so that index 0 is the first line of the dump.
  recordedreports::ClearReports();
  oMolecule.dump();
  const std::vector<std::u16string> kv = RecordedTexts();
  // Each line carries the indent (four blanks a level), so the nesting shows in the text.
  auto indexOf = [&kv](const std::u16string& kstr) {
    for (size_t i = 0; i < kv.size(); ++i)
      if (kv[i] == kstr) return static_cast<int>(i);
    // No expected index is -1, so a missing line fails its check.
    return -1;
  };
  // Six lines are the parent's: name, Molecules, location, size, Controls and the control. The
  // other four are the child's: name, location, size and Controls.
  ASSERT_EQ(kv.size(), 10u);  // the child has a control slot, not yet made
  EXPECT_EQ(indexOf(u"FrameProbeMolecule dump"), 0);
  EXPECT_EQ(indexOf(u"    Molecules"), 1);
  EXPECT_EQ(indexOf(u"        FrameProbeMolecule dump"), 2);
  EXPECT_EQ(indexOf(u"            location =   (0, 0)"), 3);
  EXPECT_EQ(indexOf(u"    location =   (12, 34)"), 6);
  EXPECT_EQ(indexOf(u"    size =       (56, 7)"), 7);
  EXPECT_EQ(indexOf(u"    Controls"), 8);
  EXPECT_EQ(indexOf(u"        the probe control"), 9);
  for (const auto& kr : GetDebugMessageManager().GetRecordedLines()) {
    EXPECT_TRUE(kr.oCategories.Contains(DebugMessageCategories::guidll));
  }
  const auto kvLines = GetDebugMessageManager().GetRecordedLines();
  EXPECT_EQ(ordantest::Str(kvLines[0].oMessage.GetMethodName()), u"FrameProbeMolecule::dump");
  // The indent is shared by later dumps, so it must be back at zero after the nesting.
  EXPECT_EQ(GetDebugMessageManager().GetIndentLevel(), 0);
}

TEST_F(UIMoleculeFrameTest, AnUnknownControlKindIsReportedWithTheClassName) {
  UIMolecule::reportUnknownControl(u"UIStatusMolecule");
  EXPECT_EQ(CountReports(u"Unknown control type in UIStatusMolecule"), 1u);
  EXPECT_EQ(CountReports(u"Failed Condition:\t(false)"), 1u);
}

}  // namespace
