// The named papers of the user's list: the filter, the papers hidden by the
// device checks, the columns the user prefers, the selection's state for the
// buttons, the job's paper selected after a refill, double clicks and the
// tips.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "DataModelVocabulary.h"
#include "EventId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IObserver.h"
#include "IntegerFeatureRef.h"
#include "NamedPaperItem.h"
#include "NamedPaperServices.h"
#include "OptionFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "TestText.h"
#include "TextResourceLoader.h"
#include "ToolTipText.h"
#include "UIEntryDefinitionRecords.h"
#include "UINamedPaperSummaryMolecule.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiMouseTracking.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
namespace DM = DataModelIds;
using Np = UINamedPaperSummaryMolecule;

// The first number of each record is the feature its column shows, and the column test compares it
// with the leaf of the column's setting. Six columns are offered; the page below leaves 175
// without support and 178 without preference, so 163, 168, 174 and 578 remain.
const UIListColumnRecord kaNpsColumns[] = {
    {163, static_cast<UITextField>(2181), 90}, {168, static_cast<UITextField>(3484), 20},
    {175, static_cast<UITextField>(2847), 15}, {174, static_cast<UITextField>(1436), 15},
    {178, static_cast<UITextField>(60), 15},   {578, static_cast<UITextField>(2793), 15}};
const UIListViewRecord kNpsList{kaNpsColumns, 6};
// Only value 6751 gets a text of its own. The item for feature 174 points here, so a white paper's
// colour cell reads "Snow", while blue has no record and falls back to its display string.
const UISummaryValueTextRecord kaNpsColors[] = {{6751, papertest::Literal(u"Snow"), 0}};
const UISummaryItemRecord kaNpsItems[] = {{163, 0, 0, nullptr, 0}, {174, 0, 0, kaNpsColors, 1}, {178, 0, 0, nullptr, 0}};
const UISummaryRecord kNpsSummary{0, 0, 0, nullptr, 0, kaNpsItems, 3};
const UITextRecord kNpsCountText{0, 0, 10, 0, papertest::Literal(u""), 0, 0};
const UIControlRecord kaNpsControls[] = {{10, 0, &kNpsSummary}, {19, 2049, &kNpsList}, {12, 0, &kNpsCountText}};
const UIMoleculeRecord kNpsMolecule{72, 0, 0, 0, 0, 0, 0, kaNpsControls, 3, nullptr, 0, nullptr};

// Lets a setting take values outside its option list. The tests need this for the paper names,
// which are free text such as "Letterhead" and are in no list of options.
void NpsUserDefined(SourceDataIntegratorInterfaces& r, const SettingIdentifier& kro, DM::tagFeatureEnum e) {
  FeatureIdList o;
  o.AddFeature(e);
  r.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(kro, o, true);
}

// Holds the model and the window host for one test. Papers, preferences and the job's paper are
// normally set first, then Make() builds the molecule. After that the tests change the filter, the
// marks or the selection and read the results back from the list and the model.
class NpsPage {
 public:
  NpsPage()
      : m_oHost([](SourceDataIntegratorInterfaces& r) {
          // Each level of a path has to be declared separately: the root features here, then the
          // database under the user's papers, then the properties of a single paper. A property
          // left out at one level counts as unsupported there.
          Supported(r, u"", {u"kvnd-user-paper-col", u"kvnd-active-named-paper-list", u"kvnd-new-edit-named-paper-col",
                             u"media-col", u"kvnd-priv-ui-named-paper-item-count",
                             u"kvnd-priv-ui-named-paper-selection-count", u"kvnd-priv-ui-named-paper-selected-item-state",
                             u"kvnd-priv-ui-named-paper-filter", u"kvnd-named-paper-attribute-preference",
                             u"kvnd-named-paper-value-preference", u"kvnd-named-paper-size-preference",
                             u"kvnd-named-paper-color-preference", u"kvnd-named-paper-type-preference",
                             u"kvnd-named-paper-punch-preference", u"kvnd-named-paper-comment-preference",
                             u"kvnd-priv-ui-new-name", u"kvnd-priv-ui-named-paper-color"});
          Supported(r, u"kvnd-user-paper-col", {u"media-col-database"});
          Supported(r, u"kvnd-user-paper-col/media-col-database", {u"media-col"});
          // The paper type is not a property the edit area has: no column.
          for (const char16_t* psz : {u"kvnd-user-paper-col/media-col-database/media-col", u"kvnd-new-edit-named-paper-col/media-col"})
            Supported(r, psz, {u"media-key", u"kvnd-media-size-option", u"media-color", u"media-hole-count", u"media-info"});
          Supported(r, u"kvnd-new-edit-named-paper-col", {u"media-col"});
          // The job's own paper has just a name and a colour. UseInJob writes this name and the
          // use-in-job event is checked through it.
          Supported(r, u"media-col", {u"media-key", u"media-color"});
          handlertest::Options(r, u"kvnd-active-named-paper-list", {u"named-paper-printer", u"named-paper-user"});
          handlertest::Options(r, u"kvnd-priv-ui-named-paper-selected-item-state",
                               {u"kvnd-priv-ui-selected-item-state-none", u"kvnd-priv-ui-selected-item-state-normal",
                                u"kvnd-priv-ui-selected-item-state-unsupported-values",
                                u"kvnd-priv-ui-selected-item-state-unsupported-attributes"});
          handlertest::Options(r, u"kvnd-user-paper-col/media-col-database/media-col/media-color", {u"white", u"blue"});
          handlertest::Options(r, u"media-col/media-color", {u"white", u"blue"});
          NpsUserDefined(r, Path(u"kvnd-user-paper-col/media-col-database/media-col"), DM::FEAT_MEDIA_KEY);
          NpsUserDefined(r, Path(u"media-col"), DM::FEAT_MEDIA_KEY);
        }) {
    // Makes the user's list the active one, so that the papers stored by Add are the ones the
    // molecule lists.
    Model().GetOptionFeature(Path(u"kvnd-active-named-paper-list"))
        .SetValue(handlertest::Val(u"kvnd-active-named-paper-list", u"named-paper-user"), true, false);
    // The active list's object first: a namesake search before it would
    // build the user list as the hidden one.
    Papers().GetNamedPaperItemList();
    // The first two flags keep papers with device findings visible, and the others ask for their
    // columns. A test that wants rows hidden has to clear the first two before Make().
    for (const char16_t* psz : {u"kvnd-named-paper-attribute-preference", u"kvnd-named-paper-value-preference",
                                u"kvnd-named-paper-size-preference", u"kvnd-named-paper-color-preference",
                                u"kvnd-named-paper-type-preference", u"kvnd-named-paper-comment-preference",
                                u"kvnd-priv-ui-named-paper-color"})
      SetFlag(psz, true);
    // The device does support this property, so its missing column shows that the preference alone
    // is enough to drop one.
    SetFlag(u"kvnd-named-paper-punch-preference", false);
  }
  DataModelManager& Model() { return m_oHost.Model(); }
  NamedPaperServices& Papers() { return Model().GetNamedPaperServices(); }
  PaperHost& Host() { return m_oHost; }
  // The cast gives null when the host builds another kind of molecule, which is why the tests
  // assert on the result before using it.
  Np* Make() { return dynamic_cast<Np*>(m_oHost.Make(kNpsMolecule, true, POINT{10, 10}, 300)); }
  void SetFlag(const char16_t* psz, bool f) { Model().GetBooleanFeature(Path(psz)).SetValue(f); }
  bool Flag(const char16_t* psz) {
    bool f = false;
    return Model().GetBooleanFeature(Path(psz)).GetValue(f, DM::E_UNSUPPORTED_OK) && f;
  }
  // The -1 survives when the feature has no value to give, so a missing count can't be mistaken
  // for the zero of an empty list.
  int Integer(const char16_t* psz) {
    int i = -1;
    Model().GetIntegerFeature(Path(psz)).GetValue(i, DM::E_UNSUPPORTED_OK);
    return i;
  }
  // Gives the raw number of the state: 10464 for none, 10465 for normal, 10466 for unsupported
  // values and 10467 for unsupported attributes.
  int State() {
    ValueId o;
    Model().GetOptionFeature(Path(u"kvnd-priv-ui-named-paper-selected-item-state")).GetValue(o, DM::E_UNSUPPORTED_OK);
    return static_cast<int>(o.GetValueEnum());
  }
  // With an active molecule this refills the list before it returns; the tests read the rows
  // straight afterwards.
  void SetFilter(const CXString& krcs) { Model().GetStringFeature(Path(u"kvnd-priv-ui-named-paper-filter")).SetValue(krcs); }
  // White user papers of these names, in this order.
  void AddWhite(std::initializer_list<const char16_t*> ilNames) {
    for (const char16_t* psz : ilNames) Add(psz, u"white");
  }
  // A user paper with its name, colour (none: unspecified) and comment.
  void Add(const char16_t* pszName, const char16_t* pszColor = nullptr, const char16_t* pszComment = nullptr) {
    // Each paper is written as separate settings below one list entry. The index must be new for
    // every call, or a second paper would overwrite the first: three calls fill entries 0, 1 and
    // 2. A null colour or comment is not written at all, which keeps that property unspecified
    // rather than empty.
    SettingIdentifier oEntry = NamedPaperItem::GetListFeatureIdWithContext(true);
    oEntry.PushListOfValuesItemId(m_uiNext++);
    const SettingIdentifier koMedia(oEntry, DM::FEAT_MEDIA_COL);
    Model()
        .GetOptionFeature(SettingIdentifier(koMedia, DM::FEAT_MEDIA_KEY))
        .SetValue(ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_KEY), CXString(pszName)), true,
                  false);
    if (pszColor != nullptr)
      Model()
          .GetOptionFeature(SettingIdentifier(koMedia, DM::FEAT_MEDIA_COLOR))
          .SetValue(handlertest::Val(u"media-color", pszColor), true, false);
    if (pszComment != nullptr)
      Model()
          .GetStringFeature(SettingIdentifier(koMedia, DM::FEAT_MEDIA_INFO))
          .SetValue(CXString(pszComment));
  }
  // The shown list's paper (the molecule reads the list anew when it is activated).
  NamedPaperItem* Item(const char16_t* pszName) {
    // Looks the paper up by name among the user's papers, whether or not the filter shows it. The
    // result is null once the paper is deleted, and the delete test relies on that.
    return Papers().FindUserDefinedPaper(
        ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_KEY), CXString(pszName)));
  }
  // Marks found by a device check, then a refill.
  void Mark(Np& ro, std::initializer_list<std::pair<const char16_t*, bool>> il, const char16_t* pszInJob = nullptr) {
    // The paper used in the job is flagged before the refill, because the refill decides from that
    // flag whether a row with a finding may be hidden.
    if (pszInJob != nullptr) Item(pszInJob)->SetIsUsedInJob(true);
    for (const auto& [kpsz, kfValue] : il) {
      NamedPaperItem* p = Item(kpsz);
      // A failed assertion leaves only this helper, not the calling test, so the caller's later
      // checks still run.
      ASSERT_NE(p, nullptr) << ordantest::Narrow(kpsz);
      // True records a colour whose value the device can't honour, false a colour the device
      // doesn't support as a feature. The two findings have separate preferences, row images and
      // tip texts.
      if (kfValue)
        p->IdentifyFeatureAsHavingAnUnsupportedValue(FeatureId(DM::FEAT_MEDIA_COLOR));
      else
        p->IdentifyFeatureAsUnsupported(FeatureId(DM::FEAT_MEDIA_COLOR));
    }
    // The marks are set on the papers directly, so the list has to be filled again to show them.
    // No name that the tests pass here has an "x", so the first filter empties the list and the
    // second, the "no filter" text, brings back every paper that the preferences allow.
    SetFilter(CXString(u"x"));
    SetFilter(TextResourceLoader::LoadStringW(312));
    (void)ro;
  }
  // Writes the name into the job's paper, not into a list entry. The link to a listed paper is the
  // equal name alone, so it has to match one given to Add.
  void UseInJob(const char16_t* pszName) {
    Model()
        .GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY))
        .SetValue(ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_KEY), CXString(pszName)), true,
                  false);
  }

 private:
  PaperHost m_oHost;
  // Index of the next list entry; it only grows, so entries are not reused within a test.
  unsigned int m_uiNext = 0;
};

std::u16string NpsCell(UIListViewControl& ro, int iRow, int iColumn) {
  CXString cs;
  ro.getRowData(iRow, iColumn, cs, 260);
  return std::u16string(cs.GetLpcwstr());
}

// Reads column 0, which stays the name in every test, from top to bottom. Comparing the result
// therefore checks the sort order as well as which papers are shown.
std::vector<std::u16string> NpsNames(UIListViewControl& ro) {
  std::vector<std::u16string> v;
  for (int i = 0; i < ro.getItemCount(); ++i) v.push_back(NpsCell(ro, i, 0));
  return v;
}

// Clears the list's selection, then selects these rows.
void NpsSelectOnly(UINamedPaperListViewControl& ro, const std::vector<int>& kviRows) {
  // Selecting a row adds it to the selection, so without the clearing the rows of an earlier case
  // would still count.
  ro.clearSelection();
  for (int i : kviRows) ro.selectItem(i);
}

// Expected texts come from the same resources as the shown ones, so the tests don't depend on
// their wording.
std::u16string NpsText(int i) { return std::u16string(TextResourceLoader::LoadStringW(static_cast<ULONGLONG>(i)).GetLpcwstr()); }

TEST(UINamedPaperSummaryMolecule, TheFilterKeepsPapersWhoseNameHoldsItInAnyCase) {
  NpsPage o;
  // Added out of order and with "A4" in both cases, so that sorting and case-blind matching both
  // have something to show.
  o.Add(u"Plain A4", u"white");
  o.Add(u"Letterhead", u"blue");
  o.Add(u"Glossy a4");
  Np* p = o.Make();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->getListView(), nullptr);
  EXPECT_EQ(p->getSize().cy, 170);
  // The molecule starts unfiltered: the filter holds the "no filter" text.
  CXString csFilter;
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-named-paper-filter")).GetValue(csFilter, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(std::u16string(csFilter.GetLpcwstr()), NpsText(312));
  // The user's list comes sorted by name.
  EXPECT_EQ(NpsNames(*p->getListView()), (std::vector<std::u16string>{u"Glossy a4", u"Letterhead", u"Plain A4"}));
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-named-paper-item-count"), 3);
  // A null filter stands for the "no filter" text, resource 312. "a4" keeps "Glossy a4" and "Plain
  // A4", "LETTER" finds "Letterhead", and the last case proves that papers filtered out earlier
  // come back.
  const struct {
    const char16_t* pszFilter;
    std::vector<std::u16string> vNames;
  } kaCases[] = {{u"a4", {u"Glossy a4", u"Plain A4"}},
                 {u"LETTER", {u"Letterhead"}},
                 {u"none such", {}},
                 {nullptr, {u"Glossy a4", u"Letterhead", u"Plain A4"}}};
  for (const auto& k : kaCases) {
    o.SetFilter(k.pszFilter != nullptr ? CXString(k.pszFilter) : TextResourceLoader::LoadStringW(312));
    EXPECT_EQ(NpsNames(*p->getListView()), k.vNames) << (k.pszFilter != nullptr ? "filter" : "no filter");
    // The count follows the filter and not the stored papers: 2, 1, 0 and then 3, although three
    // papers exist throughout.
    EXPECT_EQ(o.Integer(u"kvnd-priv-ui-named-paper-item-count"), static_cast<int>(k.vNames.size()));
  }
}

TEST(UINamedPaperSummaryMolecule, ColumnsFollowPreferenceAndSupportAndCellsTheirTexts) {
  NpsPage o;
  o.Add(u"Plain", u"white", u"for letters");
  o.Add(u"Blue", u"blue");
  o.Add(u"Bare");
  Np* p = o.Make();
  ASSERT_NE(p, nullptr);
  UIListViewControl& roList = *p->getListView();
  // Type is unsupported under the edited paper and punch not preferred:
  // name, size, colour and comment remain, moved to the left.
  ASSERT_EQ(p->getColumnCount(), 4);
  // Dropped columns leave no gap. Colour is the fourth record in the table but column 2 here, and
  // the comment moves from the sixth place to column 3, so the cell checks below use the shifted
  // numbers.
  const int kaiLeaves[] = {163, 168, 174, 578};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<int>(p->getColumnSetting(i).GetLeafFeatureEnum()), kaiLeaves[i]) << i;
  EXPECT_EQ(roList.getColumnCount(), 4);
  LVCOLUMNW column{};
  WCHAR sz[64] = {};
  // The caller has to supply the buffer and its length; the mask asks for the header text only.
  column.mask = LVCF_TEXT;
  column.pszText = sz;
  column.cchTextMax = 64;
  ASSERT_TRUE(roList.listViewGetColumnInfo(2, &column));
  EXPECT_EQ(std::u16string(sz), u"Color");
  // The summary data's text for white, the display string otherwise.
  ASSERT_EQ(NpsNames(roList), (std::vector<std::u16string>{u"Bare", u"Blue", u"Plain"}));
  EXPECT_EQ(NpsCell(roList, 2, 2), u"Snow");
  EXPECT_EQ(NpsCell(roList, 2, 3), u"for letters");
  EXPECT_EQ(NpsCell(roList, 1, 2), std::u16string(handlertest::Val(u"media-color", u"blue").GetDisplayString().GetLpcwstr()));
  // A name-only paper shows only its name (and its empty comment).
  EXPECT_EQ(NpsCell(roList, 0, 1), u"");
  EXPECT_EQ(NpsCell(roList, 0, 2), u"");
  // The tip: the cells joined.
  auto* pList = p->getListView();
  // The cells are joined with a semicolon and two spaces. The size text is read back from the list
  // because this test does not fix its wording.
  EXPECT_EQ(std::u16string(pList->createToolTipText(2).GetLpcwstr()), u"Plain;  " + NpsCell(roList, 2, 1) + u";  Snow;  for letters");
}

TEST(UINamedPaperSummaryMolecule, DeviceFindingsHideRowsButNeverTheJobsPaper) {
  // All four combinations of the two preferences. "Job odd" carries an unsupported value, yet it
  // stays when the value preference is off, where "Odd value" disappears; being used in the job
  // outweighs the finding.
  const struct {
    bool fAttributes, fValues;
    std::vector<std::u16string> vNames;
  } kaCases[] = {{true, true, {u"Job odd", u"Normal", u"Odd feature", u"Odd value"}},
                 {false, true, {u"Job odd", u"Normal", u"Odd value"}},
                 {true, false, {u"Job odd", u"Normal", u"Odd feature"}},
                 {false, false, {u"Job odd", u"Normal"}}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.fAttributes << k.fValues);
    NpsPage o;
    o.AddWhite({u"Normal", u"Odd feature", u"Odd value", u"Job odd"});
    o.SetFlag(u"kvnd-named-paper-attribute-preference", k.fAttributes);
    o.SetFlag(u"kvnd-named-paper-value-preference", k.fValues);
    Np* p = o.Make();
    ASSERT_NE(p, nullptr);
    // The marks need papers that exist and a molecule that refills, so this comes after Make(),
    // while the preferences are already in place.
    o.Mark(*p, {{u"Odd feature", false}, {u"Odd value", true}, {u"Job odd", true}}, u"Job odd");
    EXPECT_EQ(NpsNames(*p->getListView()), k.vNames);
    if (k.fAttributes && k.fValues) {
      UINamedPaperListViewControl& ro = *p->getListView();
      // In sorted order: the job's paper has image 0, the normal one 3, the unsupported feature 1
      // and the unsupported value 2. "Job odd" gets 0 and not 2, so the job's image wins over the
      // finding's.
      const int kaiImages[] = {0, 3, 1, 2};
      for (int i = 0; i < 4; ++i) EXPECT_EQ(ro.getItemImageIndex(i), kaiImages[i]) << i;
      // Searching backwards from position 0 can only match at the start, so this tests a prefix:
      // the reason, a blank line, then the name. The remaining cells are left open.
      EXPECT_EQ(std::u16string(ro.createToolTipText(2).GetLpcwstr()).rfind(NpsText(872) + u"\n\nOdd feature;  ", 0), 0u);
      EXPECT_EQ(std::u16string(ro.createToolTipText(3).GetLpcwstr()).rfind(NpsText(3134) + u"\n\nOdd value;  ", 0), 0u);
    }
  }
}

TEST(UINamedPaperSummaryMolecule, TheSelectionsStateAndCountsFeedTheButtons) {
  NpsPage o;
  o.AddWhite({u"Normal", u"Odd feature", u"Odd value"});
  Np* p = o.Make();
  ASSERT_NE(p, nullptr);
  o.Mark(*p, {{u"Odd feature", false}, {u"Odd value", true}});
  UINamedPaperListViewControl& ro = *p->getListView();
  EXPECT_EQ(o.State(), 10464);
  EXPECT_FALSE(p->isDataValid()) << "nothing selected";
  // Sorted, the rows are "Normal", "Odd feature" and "Odd value". An unsupported feature still
  // gives valid data, an unsupported value does not. Two rows give the same state as no selection,
  // 10464, and are not valid either, even though "Normal" is one of them.
  const struct {
    std::vector<int> viRows;
    int iState;
    bool fValid;
  } kaCases[] = {{{0}, 10465, true}, {{1}, 10467, true}, {{2}, 10466, false}, {{0, 1}, 10464, false}};
  for (const auto& k : kaCases) {
    NpsSelectOnly(ro, k.viRows);
    // Called explicitly so that the state checked next belongs to these rows, without resting on a
    // list notification having updated it.
    p->updateButtonState();
    EXPECT_EQ(o.State(), k.iState) << k.viRows.size() << k.viRows[0];
    EXPECT_EQ(p->isDataValid(), k.fValid) << k.viRows.size() << k.viRows[0];
    EXPECT_EQ(o.Integer(u"kvnd-priv-ui-named-paper-selection-count"), static_cast<int>(k.viRows.size()));
    EXPECT_EQ(p->getSelectedItems().GetNumberSelected(), k.viRows.size());
  }
  // The last case left two rows selected, and the text reports those two out of the three papers
  // listed.
  ASSERT_NE(p->getCountText(), nullptr);
  WCHAR sz[64] = {};
  GetWindowTextW(p->getCountText()->getHwnd(), sz, 64);
  EXPECT_EQ(std::u16string(sz), u"3 papers, 2 selected");
}

TEST(UINamedPaperSummaryMolecule, ADoubleClickClosesWithOkOnlyOnAPaperWithoutUnsupportedValues) {
  // Row 0 is "Normal" and must send one OK; row 1 is "Odd value" and must send none. Each row gets
  // a fresh page, so no selection or count carries over.
  for (const int kiRow : {0, 1}) {
    SCOPED_TRACE(kiRow);
    NpsPage o;
    o.Add(u"Normal", u"white");
    o.Add(u"Odd value", u"white");
    Np* p = o.Make();
    ASSERT_NE(p, nullptr);
    o.Mark(*p, {{u"Odd value", true}});
    NpsSelectOnly(*p->getListView(), {kiRow});
    // The parent window records the OK command it is sent.
    int iOks = 0;
    struct Sink final : UIMessageHandler {
      int* pi;
      bool handleMessage(const _UIWindowsMessage& kr) override {
        // The low word of a WM_COMMAND's wParam is the command's id. Returning false leaves the
        // message unhandled, so the sink only counts.
        if (kr.message == WM_COMMAND && LOWORD(kr.wParam) == IDOK) ++*pi;
        return false;
      }
    };
    // Builds by hand the notification that a list view sends its parent on a double click, with
    // the row in iItem.
    NMITEMACTIVATE oClick{};
    oClick.hdr.hwndFrom = p->getListView()->ListViewBase::getWindow();
    oClick.hdr.idFrom = static_cast<UINT_PTR>(p->getListView()->getId());
    oClick.hdr.code = NM_DBLCLK;
    oClick.iItem = kiRow;
    Sink oSink;
    oSink.pi = &iOks;
    // The sink takes the molecule's place as the host window's handler, so an OK sent to that
    // window ends up here. The notification is therefore passed to the molecule directly below.
    papertest::PaperHostHandler() = &oSink;
    _UIWindowsMessage oMessage;
    oMessage.hwnd = o.Host().Window();
    oMessage.message = WM_NOTIFY;
    oMessage.wParam = oClick.hdr.idFrom;
    oMessage.lParam = reinterpret_cast<LPARAM>(&oClick);
    p->handleMessage(oMessage);
    // The molecule has to be put back before the sink goes out of scope, or the host window would
    // keep a pointer to a dead local.
    papertest::PaperHostHandler() = p;
    EXPECT_EQ(iOks, kiRow == 0 ? 1 : 0);
  }
}

TEST(UINamedPaperSummaryMolecule, TheJobsPaperIsSelectedAfterEveryRefill) {
  NpsPage o;
  o.Add(u"First", u"white");
  o.Add(u"Second", u"white");
  // Set before Make(), so that the first fill already finds the job's paper.
  o.UseInJob(u"Second");
  Np* p = o.Make();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getListView()->getSelection(-1), 1);
  EXPECT_EQ(p->getListView()->getSelectedItemCount(), 1);
  // "First" has no "d", so "Second" moves from row 1 to row 0. The selection has to follow the
  // paper and not the row number.
  o.SetFilter(CXString(u"d"));
  EXPECT_EQ(NpsNames(*p->getListView()), std::vector<std::u16string>{u"Second"});
  EXPECT_EQ(p->getListView()->getSelection(-1), 0);
  EXPECT_TRUE(p->isReacting());
}

TEST(UINamedPaperSummaryMolecule, DeleteAndUseInJobArriveAsEventsAndDeactivateEndsThem) {
  NpsPage o;
  o.AddWhite({u"Alpha", u"Beta", u"Gamma"});
  Np* p = o.Make();
  ASSERT_NE(p, nullptr);
  UINamedPaperListViewControl& ro = *p->getListView();
  NpsSelectOnly(ro, {1});
  o.Model().ProcessEvent(21075);  // delete
  EXPECT_EQ(NpsNames(ro), (std::vector<std::u16string>{u"Alpha", u"Gamma"}));
  EXPECT_EQ(o.Item(u"Beta"), nullptr);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-named-paper-item-count"), 2);
  // With "Beta" gone, row 1 is now "Gamma", which is the name the job must have after the event.
  NpsSelectOnly(ro, {1});
  o.Model().ProcessEvent(21078);  // use in job
  ValueId oJob;
  o.Model()
      .GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY))
      .GetValue(oJob, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(std::u16string(oJob.GetDisplayString().GetLpcwstr()), u"Gamma");
  p->deactivate();
  // A row is selected on purpose: if the molecule still listened, the delete event would now
  // remove "Alpha". With nothing selected the check would prove nothing.
  NpsSelectOnly(ro, {0});
  o.Model().ProcessEvent(21075);
  EXPECT_NE(o.Item(u"Alpha"), nullptr) << "not observed while inactive";
}

}  // namespace

namespace {

// Adding papers to my list asks about each one my list already has a paper
// of that name for (dialog 230); not confirmed, that paper is left alone.
TEST(UINamedPaperSummaryMolecule, ANamesakeInMyListIsAskedAboutAndLeftWhenNotConfirmed) {
  NpsPage o;
  o.AddWhite({u"Alpha", u"Beta", u"Gamma"});
  Np* p = o.Make();
  ASSERT_NE(p, nullptr);
  UINamedPaperListViewControl& ro = *p->getListView();
  // "Beta" is left out, so two questions are expected and not three.
  NpsSelectOnly(ro, {0, 2});
  // Drops earlier reports, so that the counts below cover this event alone.
  recordedreports::ClearReports();
  o.Model().ProcessEvent(21076);  // add to my list
  EXPECT_EQ(recordedreports::CountReports(u"User launching dialog with Id = 230"), 2u) << "one question per namesake";
  CXString csAsked;
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-new-name")).GetValue(csAsked, DM::E_UNSUPPORTED_OK);
  // The questions come in row order and share this one feature, so after both of them it holds the
  // second name.
  EXPECT_EQ(std::u16string(csAsked.GetLpcwstr()), u"Gamma") << "the question names the paper";
  EXPECT_EQ(NpsNames(ro), (std::vector<std::u16string>{u"Alpha", u"Beta", u"Gamma"}));
  for (const char16_t* psz : {u"Alpha", u"Beta", u"Gamma"}) EXPECT_NE(o.Item(psz), nullptr) << ordantest::Narrow(psz);
  p->deactivate();
}

}  // namespace

namespace {

// Whether the activity indicator runs while the device's papers load.
class NpsLoadProbe : public IObserver {
 public:
  explicit NpsLoadProbe(Np& ro) : m_ro(ro) {}
  // Runs in the middle of the event's delivery and only stores what it sees; the test compares
  // afterwards. One entry per call also shows how often it was notified.
  void ProcessNotification(const INotification&, unsigned int) override { m_vfRunning.push_back(m_ro.hasActivityIndicator()); }
  Np& m_ro;
  std::vector<bool> m_vfRunning;
};

// The device loads run the activity indicator from their first delivery to
// their last; the preferences and the missing-runtime event show 51 and 235.
TEST(UINamedPaperSummaryMolecule, DeviceLoadsRunTheActivityIndicatorAndTheOtherEventsTheirDialogs) {
  NpsPage o;
  o.Add(u"Alpha", u"white");
  Np* p = o.Make();
  ASSERT_NE(p, nullptr);
  for (int iEvent : {21121, 21203}) {
    SCOPED_TRACE(iEvent);
    NpsLoadProbe oProbe(*p);
    o.Model().RegisterObserver(oProbe, EventId(static_cast<DM::EventEnum>(iEvent)), DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
    o.Model().ProcessEvent(iEvent);
    // The probe lives for one pass of the loop, so it has to be unregistered before it goes, or
    // the model would keep a reference to a dead object.
    o.Model().UnregisterObserver(oProbe, EventId(static_cast<DM::EventEnum>(iEvent)), DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
    // Exactly one entry: the probe was notified once, and the indicator was running at that
    // moment.
    EXPECT_EQ(oProbe.m_vfRunning, std::vector<bool>{true}) << "running while the load is under way";
    EXPECT_FALSE(p->hasActivityIndicator()) << "stopped when it ends";
  }
  recordedreports::ClearReports();
  o.Model().ProcessEvent(21079);
  o.Model().ProcessEvent(21124);
  EXPECT_EQ(recordedreports::CountReports(u"User launching dialog with Id = 51"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"User launching dialog with Id = 235"), 1u);
  p->deactivate();
}

}  // namespace

namespace {

// The tool text the list's tip holds, empty when it has no tool.
std::u16string NpsTip(UIToolTips& roTips, HWND hwndList) {
  // The list's window handle serves as the id of its tool, so two lists can share one tip window
  // without mixing up their texts.
  return ordantest::ToolTipText(roTips.getWindow(), roTips.getOwner(), reinterpret_cast<UINT_PTR>(hwndList));
}

// Sends the mouse message straight to the list, so the real cursor plays no part. The point is 20
// pixels into the row and halfway down it. For -1 it is (20, 400), well below these lists, which
// are 120 high.
void NpsRest(UIListViewControl& ro, int iRow) {
  RECT rc{0, 0, 0, 0};
  if (iRow >= 0) ro.getItemRect(iRow, &rc, false);
  else rc = RECT{0, 400, 0, 400};  // below every row
  SendMessageW(ro.getHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 20, (rc.top + rc.bottom) / 2));
}

}  // namespace

// The mouse resting on a row gives the list's tip the row's text: the
// plain list its first header and the cells, the named-paper list why the
// printer cannot honour the paper and the cells; off the rows, or with
// tips off, there is none.
TEST(UINamedPaperSummaryMolecule, TheRowUnderTheRestingMouseShowsItsTip) {
  HWND hParent = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  UIServices oServices;
  UIToolTips oTips(hParent);
  UIListViewControl oPlain(hParent, 500, oServices, nullptr, POINT{0, 0}, SIZE{200, 120}, true, &oTips, 0, false);
  // Both lists use the same tip object, so a text left behind by one of them would show in the
  // final tool count.
  UINamedPaperListViewControl oNamed(hParent, 501, oServices, nullptr, POINT{0, 0}, SIZE{200, 120}, true, &oTips, 0, false);
  for (UIListViewControl* p : {&oPlain, static_cast<UIListViewControl*>(&oNamed)}) {
    p->insertColumn(0, 80, CXString(u"Name"), 0);
    p->insertColumn(1, 80, CXString(u"Color"), 0);
    // The image is what tells the named-paper list its reason: 2 gives text 3134, 1 gives text 872
    // and 3 gives none. The plain list gets the same images and shows no reason. The empty cells
    // test where the separator goes.
    const struct {
      int iImage;
      const char16_t *pszName, *pszColor;
    } kaRows[] = {{3, u"alpha", u"white"}, {2, u"", u"blue"}, {1, u"gamma", u""}};
    for (const auto& k : kaRows) {
      const int kiRow = p->insertRow(k.iImage);
      p->changeRowData(kiRow, 0, CXString(k.pszName));
      p->changeRowData(kiRow, 1, CXString(k.pszColor));
    }
  }
  // For the row without a name, the plain list shows its header and "blue" with no separator,
  // while the named-paper list still writes the separator after the empty name: ";  blue".
  const struct {
    UIListViewControl* p;
    int iRow;
    std::u16string strTip;
  } kaCases[] = {
      {&oPlain, 0, u"Name alpha;  white"},
      {&oPlain, 1, u"Name blue"},  // the separator comes after the first cell with a text
      {&oPlain, 2, u"Name gamma;  "},
      {&oNamed, 0, u"alpha;  white"},
      {&oNamed, 1, NpsText(3134) + u"\n\n;  blue"},
      {&oNamed, 2, NpsText(872) + u"\n\ngamma;  "},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << (k.p == &oPlain ? "plain " : "named ") << k.iRow);
    // Needed in each case, because the previous case for the same list ended with its tips off.
    k.p->setEnableTooltips(true);
    NpsRest(*k.p, k.iRow);
    EXPECT_EQ(k.p->getHotItem(), k.iRow);
    EXPECT_EQ(NpsTip(oTips, k.p->getHwnd()), k.strTip);
    NpsRest(*k.p, k.iRow);  // resting on the same row keeps its tip
    EXPECT_EQ(NpsTip(oTips, k.p->getHwnd()), k.strTip);
    // Leaving the rows clears the hot row and takes the tip away, so the later move with tips off
    // enters the row anew instead of resting on it.
    NpsRest(*k.p, -1);
    EXPECT_EQ(k.p->getHotItem(), -1);
    EXPECT_EQ(NpsTip(oTips, k.p->getHwnd()), u"");
    k.p->setEnableTooltips(false);
    NpsRest(*k.p, k.iRow);
    EXPECT_EQ(NpsTip(oTips, k.p->getHwnd()), u"") << "tips off";
  }
  // Every tool has to be gone from the shared tip window by now, not just hold an empty text.
  EXPECT_EQ(SendMessageW(oTips.getWindow(), TTM_GETTOOLCOUNT, 0, 0), 0);
  DestroyWindow(hParent);
}
