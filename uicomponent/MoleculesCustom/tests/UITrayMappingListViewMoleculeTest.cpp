// The tray mappings of a document printer: loading them from the media
// handler, mapping a document tray in two steps, select-all, removing, the
// warning for a bin mapped twice and what the dialog's OK stores.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "BooleanFeatureRef.h"
#include "EventId.h"
#include "FeatureIdList.h"
#include "FeatureId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "IObserver.h"
#include "IntegerFeatureRef.h"
#include "MessageBoxPresenter.h"
#include "NetworkInterfaces.h"
#include "OptionFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "ChildWindows.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDialogProcedure.h"
#include "UIListViewControl.h"
#include "UiIcons.h"
#include "UiListView.h"
#include "UiPopupMenus.h"
#include "UiShell.h"
#include "UITrayMappingHandler.h"
#include "UITrayMappingListViewMolecule.h"

namespace {

using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
namespace DM = DataModelIds;

// Drives a tray-mapping list and its dialogs through an emulated data model, and checks the rows,
// the model features and the stored bins that result. TmtPage builds the model with its printer
// and tray values and registers TmtHandler, which answers requests for the printer's trays. Tests
// put mappings into the services with Stored before the list or a dialog is made, because that is
// when they are loaded. They then act by setting features, sending events or sending window
// messages, and read the outcome straight afterwards. The dialog tests hand a callback to a
// DialogLauncher, which works the open window through a robot, and the callback's or launcher's
// boolean answer decides whether displayDialog reports OK.
const UIListColumnRecord kaTmtColumns[] = {{static_cast<UIFeatureReference>(2334), papertest::Literal(u"Document tray"), 50},
                                           {static_cast<UIFeatureReference>(2335), papertest::Literal(u"Device tray"), 50}};
// The 2 is the length of kaTmtColumns and must change along with it, just as the 1 after
// kaTmtControls in the molecule record below counts its single control.
const UIListViewRecord kTmtList{kaTmtColumns, 2};
const UIControlRecord kaTmtControls[] = {{19, 2, &kTmtList}};
const UIMoleculeRecord kTmtMolecule{93, 0, 0, 0, 0, 0, 0, kaTmtControls, 1, nullptr, 0, nullptr};

// The printer and the document trays are run-time values, as the tray-mapping handler makes them.
int kiTmtPrinter = 0;
// These are rewritten each time a TmtPage is constructed and are 0 before the first one. A test
// has to create its page before it reads them, and a table of expected values that uses them must
// be filled after that too.
int kiTmtDocA = 0, kiTmtDocB = 0, kiTmtDocC = 0;
// Its 30 characters exceed the 23 that survive storing, so the select-all test can see the cut.
const std::u16string kstrTmtLong(30, u'L');

// Returns the number under which the name is known for the feature, so that run-time values can go
// through the same integer helpers as the built-in ones. The one string serves as both text
// arguments of the definition.
int TmtDefine(SourceDataIntegratorInterfaces& r, int iFeature, const char16_t* pszName) {
  const CXString kcs(pszName);
  return static_cast<int>(
      r.GetCapabilitiesIntegrator().GetOrDefineValue(FeatureId(static_cast<DM::tagFeatureEnum>(iFeature)), kcs, &kcs).GetValueEnum());
}

// Works for built-in and run-time values alike. Expected texts are taken from here, so the tests
// compare with what the resources and definitions give and not with copied wording.
CXString TmtName(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)).GetDisplayString(); }

// The tray-mapping handler's answers: the chosen printer's trays.
class TmtHandler final : public IObserver {
 public:
  // Reads the kiTmtDoc numbers at construction, so the values must be defined by then. The trays
  // get bins 257, 258 and 259 in the order A, B, C; a stored bin outside these three, such as 300,
  // therefore counts as one the printer lacks.
  explicit TmtHandler(DataModelManager& ro) : m_ro(ro) {
    m_vTrays = {{TmtName(kiTmtDocA), 257, ValueId(static_cast<DM::tagValueEnum>(kiTmtDocA))},
                {TmtName(kiTmtDocB), 258, ValueId(static_cast<DM::tagValueEnum>(kiTmtDocB))},
                {TmtName(kiTmtDocC), 259, ValueId(static_cast<DM::tagValueEnum>(kiTmtDocC))}};
  }
  // Answers whatever notification arrives without inspecting it, which is enough because the page
  // registers it for one event id. The reply goes out as event 21168 before this method returns,
  // so the requester has its trays when its own ProcessEvent call comes back. The event carries a
  // pointer to m_vTrays, not a copy made here.
  void ProcessNotification(const INotification&, unsigned int) override {
    ++m_cAsked;
    m_ro.ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(21168)), &m_vTrays));
  }
  DataModelManager& m_ro;
  std::vector<DocumentTrayEntry> m_vTrays;
  // Counts the requests. Tests use it to show that no trays are asked for without a stored
  // printer, and that changing the printer asks exactly once more.
  int m_cAsked = 0;
};

// Fixture object that owns the host, the tray handler and, through the host, the list under test.
// Each test or table case creates its own page, so that stored mappings and feature values start
// afresh from the set-up lambda.
class TmtPage {
 public:
  // eMode: the tray mappings are device settings; a document model shows them read-only.
  explicit TmtPage(DM::DataModelModeEnum eMode = DM::DM_MODE_DOCUMENT)
      : m_oHost([](SourceDataIntegratorInterfaces& r) {
          // The features are made known first, because the option lists, the run-time values and
          // the feature reads of the tests below all refer to them by path or id.
          Supported(r, u"", {u"kvnd-priv-ui-tray-mapping-printer", u"kvnd-priv-ui-tray-mapping-document-tray",
                             u"kvnd-priv-ui-tray-mapping-device-tray", u"kvnd-priv-ui-tray-mapping-manual-tray-name",
                             u"kvnd-priv-ui-tray-mapping-tray-ms-id", u"kvnd-priv-ui-unsupported-trays-msg",
                             u"kvnd-priv-ui-unsupported-trays-selection", u"kvnd-priv-ui-tray-mapping-selection-count",
                             u"kvnd-priv-ui-mapping-transaction-complete",
                             u"kvnd-priv-ui-doc-tray-sel-complete-for-new-mapping", u"kvnd-priv-ui-enable-select-all-option",
                             u"kvnd-priv-ui-printer-name", u"kvnd-priv-ui-button-remove-tray-mapping",
                             u"kvnd-priv-ui-create-new-tray-mapping", u"kvnd-help-path"});
          handlertest::NumOptions(r, u"kvnd-priv-ui-unsupported-trays-selection",
                                  {DM::VAL_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION_DELETE_ALL_TRAY_MAPPINGS,
                                   DM::VAL_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION_DELETE_ALL_UNSUPPORTED_TRAY_MAPPINGS},
                                  DM::VAL_PRIV_UI_UNSUPPORTED_TRAYS_SELECTION_DELETE_ALL_TRAY_MAPPINGS);
          // The printer and the document tray are entered as features that take user-defined
          // values before TmtDefine adds names to them. The device tray is left out because its
          // options are built-in values.
          FeatureIdList oUserDefined;
          oUserDefined.AddFeature(FeatureId(DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER));
          oUserDefined.AddFeature(FeatureId(DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY));
          r.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(SettingIdentifier(DM::FEAT_JOB),
                                                                                               oUserDefined, true);
          // The four definitions come before the option lists below, which copy the numbers: with
          // the order swapped, the lists would hold the values of an earlier page, or 0 on the
          // first.
          kiTmtPrinter = TmtDefine(r, DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, u"Ordan Office 9");
          kiTmtDocA = TmtDefine(r, DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY, u"Upper");
          kiTmtDocB = TmtDefine(r, DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY, u"Lower");
          kiTmtDocC = TmtDefine(r, DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY, kstrTmtLong.c_str());
          handlertest::NumOptions(r, u"kvnd-priv-ui-tray-mapping-printer",
                                  {kiTmtPrinter, DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER}, 0);
          // Three trays, select-all and the manual entry make five options. The menu test counts
          // five commands and picks the last one as the manual entry, so an option added here
          // changes that test too.
          handlertest::NumOptions(
              r, u"kvnd-priv-ui-tray-mapping-document-tray",
              {kiTmtDocA, kiTmtDocB, kiTmtDocC, DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL,
               DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_MANUAL_TRAY_ENTRY},
              0);
          // Two device trays suffice: stored rows usually get one each, so a test can tell whether
          // a row kept its own device tray or took over its neighbour's.
          handlertest::NumOptions(r, u"kvnd-priv-ui-tray-mapping-device-tray",
                                  {DM::VAL_MEDIA_1, DM::VAL_MEDIA_2}, 0);
        }, nullptr, eMode),
        m_oHandler(m_oHost.Model()) {
    // Registered in the constructor body, when m_oHandler is complete. The destructor repeats the
    // same event id and priority to take it out again.
    Model().RegisterObserver(m_oHandler, EventId(static_cast<DM::EventEnum>(21167)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
  // The list is deactivated first, while the model and the handler it may still notify exist. Then
  // the handler leaves the model, and after that the members go in reverse order, the handler
  // before the host. m_p stays null in tests that open dialogs without calling Make.
  ~TmtPage() {
    if (m_p != nullptr) m_p->deactivate();
    Model().UnregisterObserver(m_oHandler, EventId(static_cast<DM::EventEnum>(21167)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
  // The model holds a registration for this object's own handler, and the handler refers to this
  // object's model, so a copy would share neither properly.
  TmtPage(const TmtPage&) = delete;
  TmtPage& operator=(const TmtPage&) = delete;
  // The stored mappings of the emulated printer.
  void Stored(std::initializer_list<std::pair<WORD, int>> il) {
    // The stored name is made from the number, for example "Bin 257", and so differs from the
    // document tray's name "Upper" for the same bin. That difference lets the tests see whether a
    // row was renamed or left as loaded.
    for (const auto& [kw, ki] : il)
      m_oHost.Services().AddMappingEntry(kw, static_cast<DM::tagValueEnum>(ki), CXString::FormatString(u"Bin %d", kw).GetLpcwstr());
    // The entries are filed under the display name of the run-time printer, which is how the list
    // can choose that printer again when it loads them.
    m_oHost.Services().PersistMappedTrayInformation(TmtName(kiTmtPrinter));
  }
  // Creates the list molecule and remembers it for the destructor. Everything the list reads at
  // creation, above all the stored mappings, has to be in place before this call.
  UITrayMappingListViewMolecule& Make() {
    m_p = dynamic_cast<UITrayMappingListViewMolecule*>(m_oHost.Make(kTmtMolecule, true, POINT{10, 10}, 300));
    return *m_p;
  }
  DataModelManager& Model() { return m_oHost.Model(); }
  // Stands for the user's choice in a picker: the list reacts to the feature change before the
  // call returns, so tests check the rows on the next line.
  void Set(const char16_t* psz, int i) {
    Model().GetOptionFeature(Path(psz)).SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
  }
  // Gives 5001 when the feature has no value. Tests compare with 5001 to show that a tray is still
  // to be chosen, so no real option may use that number.
  int Option(const char16_t* psz) {
    ValueId o;
    return Model().GetOptionFeature(Path(psz)).GetValue(o, DM::E_UNSUPPORTED_OK) ? static_cast<int>(o.GetValueEnum()) : 5001;
  }
  // A feature without a value reads as false as well, so a false result does not tell an unset
  // flag from a cleared one.
  bool Flag(const char16_t* psz) {
    bool f = false;
    return Model().GetBooleanFeature(Path(psz)).GetValue(f, DM::E_UNSUPPORTED_OK) && f;
  }
  int Integer(const char16_t* psz) {
    // Starting from -1 keeps a read that delivers nothing apart from a selection count of 0, which
    // some tests expect.
    int i = -1;
    Model().GetIntegerFeature(Path(psz)).GetValue(i, DM::E_UNSUPPORTED_OK);
    return i;
  }
  PaperHost& Host() { return m_oHost; }
  TmtHandler& Handler() { return m_oHandler; }

 private:
  // Must stay declared before m_oHandler. Members are built in declaration order, and the
  // handler's constructor needs both this host's model and the tray values that the host's set-up
  // lambda defines.
  PaperHost m_oHost;
  TmtHandler m_oHandler;
  // Points to the molecule the host made and is not deleted here; it serves to deactivate the list
  // at the end.
  UITrayMappingListViewMolecule* m_p = nullptr;
};

constexpr const char16_t* kpszTmtDocTray = u"kvnd-priv-ui-tray-mapping-document-tray";
constexpr const char16_t* kpszTmtDeviceTray = u"kvnd-priv-ui-tray-mapping-device-tray";

// Keeps the order of the mappings, so comparing with a literal list also checks where a row was
// added or which one went.
std::vector<int> TmtBins(const UITrayMappingListViewMolecule& kro) {
  std::vector<int> v;
  for (const auto& k : kro.getMappings()) v.push_back(k.binId);
  return v;
}

// Stored is not called here, so there is no printer to choose: the list asks the handler for
// nothing and still gets its full height of 168.
TEST(UITrayMappingListViewMolecule, WithoutAnEmulatedPrinterTheListStaysEmpty) {
  TmtPage o;
  UITrayMappingListViewMolecule& ro = o.Make();
  ASSERT_NE(ro.getListView(), nullptr);
  EXPECT_EQ(ro.getListView()->getItemCount(), 0);
  EXPECT_EQ(ro.getListView()->getSelectedItemCount(), 0);
  EXPECT_EQ(ro.getSize().cy, 168);
  EXPECT_EQ(o.Handler().m_cAsked, 0);
}

TEST(UITrayMappingListViewMolecule, StoredMappingsAreListedWithoutBin15AndTheirPrinterChosen) {
  TmtPage o;
  // Bin 15 is placed between the other two, so leaving it out must also close the gap: bin 258
  // moves up from the third entry to row 1.
  o.Stored({{257, DM::VAL_MEDIA_1}, {15, DM::VAL_MEDIA_2}, {258, DM::VAL_MEDIA_2}});
  UITrayMappingListViewMolecule& ro = o.Make();
  EXPECT_EQ(o.Option(u"kvnd-priv-ui-tray-mapping-printer"), kiTmtPrinter);
  // The three trays come from the handler's answer and not from the stored entries, of which there
  // are also three.
  EXPECT_EQ(ro.getDocumentTrays().size(), 3u);
  EXPECT_EQ(TmtBins(ro), (std::vector<int>{257, 258}));
  ASSERT_EQ(ro.getListView()->getItemCount(), 2);
  CXString cs;
  // Row 1, column 1 is the device tray of bin 258, the second mapping once bin 15 has been
  // dropped.
  ro.getListView()->getRowData(1, 1, cs, 260);
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), std::u16string(TmtName(DM::VAL_MEDIA_2).GetLpcwstr()));
  EXPECT_EQ(ro.getListView()->getSelectedItemCount(), 0);
  // Loading alone does not count as a finished mapping: no row is selected and nothing is chosen
  // yet.
  EXPECT_FALSE(o.Flag(u"kvnd-priv-ui-mapping-transaction-complete"));
}

TEST(UITrayMappingListViewMolecule, AMappingIsADocumentTrayThenADeviceTrayAndABinMappedTwiceIsQuestioned) {
  TmtPage o;
  o.Stored({{257, DM::VAL_MEDIA_1}});
  UITrayMappingListViewMolecule& ro = o.Make();
  o.Set(kpszTmtDocTray, kiTmtDocB);  // bin 258: a new row
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-doc-tray-sel-complete-for-new-mapping"));
  // The row appears with the first step already, before a device tray is known. Choosing the
  // device tray then fills in this same row, so the count stays at two.
  EXPECT_EQ(TmtBins(ro), (std::vector<int>{257, 258}));
  EXPECT_EQ(ro.getListView()->getSelection(-1), 1);
  o.Set(kpszTmtDeviceTray, DM::VAL_MEDIA_2);
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-mapping-transaction-complete"));
  ASSERT_EQ(ro.getMappings().size(), 2u);
  EXPECT_EQ(ro.getMappings()[1].deviceTray, DM::VAL_MEDIA_2);
  EXPECT_FALSE(o.Flag(u"kvnd-priv-ui-enable-select-all-option"));
  // Bin 257 again for the selected row: the warning; Cancel puts the choice back.
  std::vector<plat::MessageBoxRequest> vBoxes;
  // Captured by reference, so the one presenter below answers Cancel to the first question and OK
  // to the second once this variable is changed.
  int iAnswer = IDCANCEL;
  // The presenter that was set before is kept and put back after the second choice, because the
  // lambda refers to locals of this test and must not be called after it ends.
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr);
    return iAnswer;
  });
  // The selected row is the one for bin 258, and tray A stands for bin 257, which row 0 holds.
  // Choosing it would map one bin twice, hence the question.
  o.Set(kpszTmtDocTray, kiTmtDocA);
  ASSERT_EQ(vBoxes.size(), 1u);
  // The low four bits of a message box type hold the button set; masking them leaves icon and
  // other flags out of the comparison.
  EXPECT_EQ(vBoxes[0].uType & 0xFu, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(vBoxes[0].strText, std::u16string(TextResourceLoader::LoadStringW(1216).GetLpcwstr()));
  EXPECT_EQ(vBoxes[0].strCaption, std::u16string(TextResourceLoader::LoadStringW(3377).GetLpcwstr()));
  EXPECT_FALSE(vBoxes[0].strText.empty());
  // After Cancel both sides are back: the picker names tray B again and the two rows are as
  // before.
  EXPECT_EQ(o.Option(kpszTmtDocTray), kiTmtDocB);
  EXPECT_EQ(TmtBins(ro), (std::vector<int>{257, 258}));
  // OK: one entry for bin 257 is left.
  iAnswer = IDOK;
  o.Set(kpszTmtDocTray, kiTmtDocA);
  plat::SetMessageBoxPresenter(fnPrevious);
  EXPECT_EQ(vBoxes.size(), 2u);
  // The selected row took bin 257 and the earlier row of that bin went, so two rows become one.
  EXPECT_EQ(TmtBins(ro), (std::vector<int>{257}));
  EXPECT_EQ(ro.getListView()->getItemCount(), 1);
}

// The selected row's own bin chosen again (as a tray of that bin): after
// the question the row is renamed in place; the mapping after it stays.
TEST(UITrayMappingListViewMolecule, ARowsOwnBinChosenAgainRenamesTheRowAndKeepsTheNext) {
  TmtPage o;
  o.Stored({{257, DM::VAL_MEDIA_1}, {258, DM::VAL_MEDIA_2}});
  UITrayMappingListViewMolecule& ro = o.Make();
  // Selecting the row first is what makes the next choice a change to it; with no row selected, as
  // in the test above, a document tray starts a new mapping.
  ro.getListView()->selectItem(0);
  ASSERT_EQ(ro.getSelectedRow(), 0);
  std::vector<plat::MessageBoxRequest> vBoxes;
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr);
    return IDOK;
  });
  // Tray A is bin 257, which the selected row itself holds. The search for a bin mapped twice thus
  // meets the row being changed, and removing the match must not take away this row or the one
  // after it.
  o.Set(kpszTmtDocTray, kiTmtDocA);  // bin 257, the row's own
  plat::SetMessageBoxPresenter(fnPrevious);
  EXPECT_EQ(vBoxes.size(), 1u);
  ASSERT_EQ(TmtBins(ro), (std::vector<int>{257, 258}));
  // The name turns from "Bin 257" into "Upper" while the bin and the device tray stay, which shows
  // a rename and not a delete and insert.
  EXPECT_EQ(std::u16string(ro.getMappings()[0].documentTrayName.GetLpcwstr()), std::u16string(TmtName(kiTmtDocA).GetLpcwstr()));
  EXPECT_EQ(ro.getMappings()[0].deviceTray, DM::VAL_MEDIA_1);
  EXPECT_EQ(std::u16string(ro.getMappings()[1].documentTrayName.GetLpcwstr()), u"Bin 258");
  EXPECT_EQ(ro.getMappings()[1].deviceTray, DM::VAL_MEDIA_2);
  EXPECT_EQ(ro.getListView()->getItemCount(), 2);
}

// A click beside the rows: after a finished mapping it starts a new one
// (nothing selected, both trays to be chosen); while a new mapping waits for
// its device tray it keeps that mapping's row selected, and choosing
// another row drops the unfinished mapping.
TEST(UITrayMappingListViewMolecule, AClickBesideTheRowsStartsANewMappingOrKeepsTheUnfinishedOne) {
  TmtPage o;
  o.Stored({{257, DM::VAL_MEDIA_1}, {258, DM::VAL_MEDIA_2}});
  UITrayMappingListViewMolecule& ro = o.Make();
  // Builds the WM_NOTIFY message a list control sends for a click and passes it directly to the
  // molecule. An item index of -1 means that no row was hit. The expected false result says the
  // message is not reported as handled, though the list reacts to it.
  const auto fnClickBeside = [&ro] {
    NMITEMACTIVATE oClick{};
    oClick.hdr.hwndFrom = ro.getListView()->ListViewBase::getWindow();
    oClick.hdr.code = NM_CLICK;
    oClick.iItem = -1;
    _UIWindowsMessage oMessage{};
    oMessage.message = WM_NOTIFY;
    oMessage.lParam = reinterpret_cast<LPARAM>(&oClick);
    EXPECT_FALSE(ro.handleMessage(oMessage));
  };
  // Selecting a row whose two trays are both known marks the mapping as complete; that state is
  // what lets the click below begin a new one.
  ro.getListView()->selectItem(1);
  ASSERT_TRUE(o.Flag(u"kvnd-priv-ui-mapping-transaction-complete"));
  fnClickBeside();
  EXPECT_EQ(ro.getListView()->getSelectedItemCount(), 0);
  EXPECT_EQ(o.Option(kpszTmtDocTray), 5001);
  EXPECT_EQ(o.Option(kpszTmtDeviceTray), 5001);
  // Both flags are down and the count is 0, so neither step of the new mapping counts as done.
  EXPECT_FALSE(o.Flag(u"kvnd-priv-ui-mapping-transaction-complete"));
  EXPECT_FALSE(o.Flag(u"kvnd-priv-ui-doc-tray-sel-complete-for-new-mapping"));
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-tray-mapping-selection-count"), 0);
  // A new mapping's document tray: its row is appended and selected; a
  // click beside the rows selects it again.
  o.Set(kpszTmtDocTray, kiTmtDocC);
  // Tray C is bin 259, which no row has, so it is appended as row 2 and now waits for its device
  // tray.
  ASSERT_EQ(TmtBins(ro), (std::vector<int>{257, 258, 259}));
  ASSERT_EQ(ro.getSelectedRow(), 2);
  // The selection is taken away first, so that finding row 2 selected afterwards can be put down
  // to the click.
  ro.getListView()->clearSelection();
  fnClickBeside();
  EXPECT_EQ(ro.getListView()->getSelection(-1), 2);
  EXPECT_EQ(ro.getListView()->getSelectedItemCount(), 1);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-tray-mapping-selection-count"), 1);
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-doc-tray-sel-complete-for-new-mapping"));
  // Another row clicked instead: the unfinished mapping goes, that row is current.
  ro.getListView()->clearSelection();
  // Row 2 still has no device tray at this point. Selecting row 0 removes it, and the device
  // picker takes over row 0's own tray, which completes the mapping at once.
  ro.getListView()->selectItem(0);
  EXPECT_EQ(TmtBins(ro), (std::vector<int>{257, 258}));
  EXPECT_EQ(ro.getListView()->getItemCount(), 2);
  EXPECT_EQ(ro.getSelectedRow(), 0);
  EXPECT_EQ(o.Option(kpszTmtDeviceTray), DM::VAL_MEDIA_1);
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-mapping-transaction-complete"));
}

TEST(UITrayMappingListViewMolecule, RemovingAllRowsLeavesSelectAllOfferedAndNothingSelected) {
  TmtPage o;
  o.Stored({{257, DM::VAL_MEDIA_1}, {258, DM::VAL_MEDIA_2}});
  UITrayMappingListViewMolecule& ro = o.Make();
  // The two calls add up: selecting row 1 leaves row 0 selected, so the remove event finds both.
  ro.getListView()->selectItem(0);
  ro.getListView()->selectItem(1);
  // Set to false beforehand, so that reading true after the removal proves that the removal
  // switched it on.
  o.Model().GetBooleanFeature(Path(u"kvnd-priv-ui-enable-select-all-option")).SetValue(false);
  // Event 21169 asks for the selected rows to be removed; it is sent through the host's events and
  // carries no data.
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21169), nullptr);
  EXPECT_TRUE(ro.getMappings().empty());
  EXPECT_EQ(ro.getListView()->getItemCount(), 0);
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-enable-select-all-option"));
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-tray-mapping-selection-count"), 0);
  EXPECT_EQ(o.Option(kpszTmtDocTray), 5001);
}

TEST(UITrayMappingListViewMolecule, SelectAllMapsEveryTrayAndOkStoresNamesCutTo23) {
  TmtPage o;
  o.Stored({{257, DM::VAL_MEDIA_1}});
  UITrayMappingListViewMolecule& ro = o.Make();
  o.Set(kpszTmtDocTray, DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL);
  // The existing mapping of bin 257 is kept and the two trays without one are added after it.
  EXPECT_EQ(TmtBins(ro), (std::vector<int>{257, 258, 259}));
  EXPECT_EQ(ro.getListView()->getSelectedItemCount(), 3);
  // With several rows as the target there is no single row number, so the special value kiAllRows
  // is reported instead.
  EXPECT_EQ(ro.getSelectedRow(), UITrayMappingListViewMolecule::kiAllRows);
  o.Set(kpszTmtDeviceTray, DM::VAL_MEDIA_2);
  // One device tray choice reaches each row, including bin 257, which was stored with the other
  // tray.
  for (const auto& k : ro.getMappings()) EXPECT_EQ(k.deviceTray, DM::VAL_MEDIA_2);
  // Does what the dialog's OK does: the mappings go back to the services, where GetMappedTrays can
  // read them.
  ro.commitData();
  std::vector<_tag_InputBinRec> vStored;
  o.Host().Services().GetMappedTrays(vStored);
  ASSERT_EQ(vStored.size(), 3u);
  // Tray C's name has 30 letters and comes back with 23. The cut is made on storing, and its bin
  // number 259 is unaffected.
  EXPECT_EQ(std::u16string(vStored[2].szBinName), std::u16string(23, u'L'));
  EXPECT_EQ(vStored[2].wBinId, 259);
}

// A single document tray chosen while all trays are the choice: every
// mapping goes and the tray starts the list again.
TEST(UITrayMappingListViewMolecule, OneTrayAfterAllTraysStartsTheListAgain) {
  TmtPage o;
  o.Stored({{257, DM::VAL_MEDIA_1}});
  UITrayMappingListViewMolecule& ro = o.Make();
  o.Set(kpszTmtDocTray, DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL);
  ASSERT_EQ(TmtBins(ro), (std::vector<int>{257, 258, 259}));
  // While select-all is the current choice the rows are not treated as one selected mapping to
  // rename. They are cleared, and tray B begins a new mapping as row 0.
  o.Set(kpszTmtDocTray, kiTmtDocB);
  EXPECT_EQ(TmtBins(ro), (std::vector<int>{258}));
  EXPECT_EQ(ro.getListView()->getItemCount(), 1);
  EXPECT_EQ(ro.getSelectedRow(), 0);
  // Unspecified, because the second step, the device tray, is still outstanding; the tray of the
  // earlier mappings is not carried over.
  EXPECT_EQ(ro.getMappings()[0].deviceTray, DM::VAL_UNSPECIFIED);
}

TEST(UITrayMappingListViewMolecule, TheOtherPrinterAsksNothingAndRemovesNothing) {
  TmtPage o;
  // Bin 300 is not among the handler's trays 257 to 259, so it would be the first to go if the
  // printer change removed mappings.
  o.Stored({{257, DM::VAL_MEDIA_1}, {300, DM::VAL_MEDIA_2}});
  UITrayMappingListViewMolecule& ro = o.Make();
  std::vector<plat::MessageBoxRequest> vBoxes;
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr);
    return IDOK;
  });
  // A snapshot, since loading the stored mappings has already asked for trays; the check is for
  // one further request.
  const int kcAsked = o.Handler().m_cAsked;
  o.Set(u"kvnd-priv-ui-tray-mapping-printer", DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER);
  plat::SetMessageBoxPresenter(fnPrevious);
  EXPECT_TRUE(vBoxes.empty());
  EXPECT_EQ(o.Handler().m_cAsked, kcAsked + 1);
  EXPECT_EQ(TmtBins(ro), (std::vector<int>{257, 300}));
  // Back to a listed printer: dialog 260 is not on this page (a cancel), so nothing goes.
  o.Set(u"kvnd-priv-ui-tray-mapping-printer", kiTmtPrinter);
  EXPECT_EQ(TmtBins(ro), (std::vector<int>{257, 300}));
}

}  // namespace

#include "UIEditMolecule.h"
#include "UIImageMolecule.h"
#include "UIMenuMolecule.h"
#include "UIEntryDefinitionRecords.h"
#include "UISummaryMolecule.h"
#include "UITrayMappingCompositeMolecule.h"

namespace {

// Checks where the composite places its eight children in a width of 200. Summaries and menus are
// reached by picker number, so the children must be given in the order the composite expects.
TEST(UITrayMappingCompositeMolecule, ThePickersAreLaidOutInTwoHalves) {
  // The children in definition order: summary, menu, image, edit, summary, menu, summary, menu.
  // Each summary shows its picker's feature.
  const UISummaryItemRecord kaItems[] = {{static_cast<UIFeatureReference>(2333), 0},
                                         {static_cast<UIFeatureReference>(2334), 0},
                                         {static_cast<UIFeatureReference>(2335), 0}};
  const UISummaryRecord kaSummaries[] = {{8, 0, 0, nullptr, 0, &kaItems[0], 1},
                                         {8, 0, 0, nullptr, 0, &kaItems[1], 1},
                                         {8, 0, 0, nullptr, 0, &kaItems[2], 1}};
  const UIControlRecord kaSummaryControls[] = {{10, 2333, &kaSummaries[0]}, {10, 2334, &kaSummaries[1]},
                                               {10, 2335, &kaSummaries[2]}};
  const UIMoleculeRecord kaChildren[] = {
      {15, 0, 0, 1, 0, 0, 0, &kaSummaryControls[0], 1, nullptr, 0, nullptr},
      {23, 0, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr},
      {18, 0, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr},
      {41, 0, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr},
      {15, 0, 0, 1, 0, 0, 0, &kaSummaryControls[1], 1, nullptr, 0, nullptr},
      {23, 0, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr},
      {15, 0, 0, 1, 0, 0, 0, &kaSummaryControls[2], 1, nullptr, 0, nullptr},
      {23, 0, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr}};
  // The 8 is the number of entries in kaChildren and has to follow any change to that table.
  const UIMoleculeRecord kComposite{95, 0, 0, 1, 0, 0, 0, nullptr, 0, kaChildren, 8, nullptr};
  TmtPage o;
  auto* p = dynamic_cast<UITrayMappingCompositeMolecule*>(o.Host().Make(kComposite, false, POINT{10, 20}, 200));
  ASSERT_NE(p, nullptr);
  // The height is fixed at 44 for this set of children, while the places below partly follow from
  // the summaries' own heights.
  EXPECT_EQ(p->getSize().cy, 44);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(p->getSummary(i), nullptr);
    ASSERT_NE(p->getMenu(i), nullptr);
  }
  ASSERT_NE(p->getImage(), nullptr);
  ASSERT_NE(p->getEdit(), nullptr);
  // Half the width less 10 gives d = 90. From x = 10 the left column runs to 100 and the right one
  // starts at 10 + 90 + 20 = 120 and ends at 210, the right edge of the composite.
  const int d = 200 / 2 - 10, h = p->getSummary(0)->getSize().cy;
  // The summary's height h is measured, not assumed, because it depends on the text. A menu stands
  // 1 below its summary, and the second line begins 5 below the first summary: with h = 13,
  // summary 1 would be at 20 + 13 + 5 = 38. The image lies at 10 + 90 + 2 = 102 in the gap between
  // the columns, and the edit has a width of its own, 110.
  const struct {
    UIMolecule* p;
    int x, y, w;
  } kaPlaces[] = {{p->getSummary(0), 10, 20, d},
                  {p->getMenu(0), 10, 20 + h + 1, d},
                  {p->getEdit(), 10 + d + 20, 20, 110},
                  {p->getSummary(1), 10, 20 + h + 5, d},
                  {p->getMenu(1), 10, 20 + h + static_cast<int>(p->getSummary(1)->getSize().cy) + 6, d},
                  {p->getSummary(2), 10 + d + 20, 20 + h + 5, d},
                  {p->getImage(), 10 + d + 2, 26, d}};
  for (const auto& k : kaPlaces) {
    EXPECT_EQ(k.p->getLocation().x, k.x);
    EXPECT_EQ(k.p->getLocation().y, k.y);
    EXPECT_EQ(k.p->getWidth(), k.w);
  }
}

// The tray-mapping dialogs of the definition tables: the remapping dialog
// with its pickers, list and buttons; the manual entry's two edits; the
// unsupported trays' message and choice.
TEST(UITrayMappingDialogs, TheRemappingDialogsHoldTheirPickersListsAndEdits) {
  TmtPage o;
  handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
  const auto fnChildren = [](HWND hDlg, const std::u16string& krstrClass) {
    return static_cast<int>(ordantest::ChildWindowsOfClass(hDlg, krstrClass, true).size());
  };
  // Filled inside the callback and checked after the dialog has closed, because the windows exist
  // only while the callback runs.
  int cLists = 0, cColumns = 0, cEdits = 0;
  bool fRemove = false, fCreate = false;
  oDialogs.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot&) {
        cLists = fnChildren(hDlg, u"SysListView32");
        cEdits = fnChildren(hDlg, u"Edit");
        HWND hList = handlertest::DialogLauncher::FindClass(hDlg, u"SysListView32");
        // Asks for the width of the column with index 1. A list without that column gives 0, so a
        // positive width shows that there are two.
        if (hList != nullptr) cColumns = static_cast<int>(SendMessageW(hList, LVM_GETCOLUMNWIDTH, 1, 0)) > 0 ? 2 : 1;
        fRemove = handlertest::DialogLauncher::FindControl(hDlg, u"Remove") != 0;
        fCreate = handlertest::DialogLauncher::FindControl(
                      hDlg, std::u16string(TextResourceLoader::LoadStringW(3645).GetLpcwstr())) != 0;
      },
      false);
  // The launcher was told to answer false, so displayDialog is expected to report that the dialog
  // was not confirmed.
  EXPECT_FALSE(oDialogs.Events()->displayDialog(258, o.Model().GetFeatures(), o.Host().Window()));
  EXPECT_EQ(oDialogs.m_strCaption, std::u16string(TextResourceLoader::LoadStringW(168).GetLpcwstr()));
  EXPECT_EQ(cLists, 1);
  EXPECT_EQ(cColumns, 2);
  EXPECT_GE(cEdits, 1);  // the other printer's name
  EXPECT_TRUE(fRemove);
  EXPECT_TRUE(fCreate);
  // The manual entry: two edits under their labels, showing the name and
  // the bin number the model holds.
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-tray-mapping-manual-tray-name")).SetValue(CXString(u"Side feeder"));
  // The model is filled before the dialog opens, since the edits take their text from it on being
  // shown.
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-tray-mapping-tray-ms-id")).SetValue(CXString(u"261"));
  std::vector<std::u16string> vShown;
  bool fLabels = false;
  oDialogs.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        // The windows come in the order name, number; the comparison below relies on it.
        for (HWND h : ordantest::ChildWindowsOfClass(hDlg, u"Edit", true))
          vShown.push_back(roRobot.ShownText(hDlg, GetDlgCtrlID(h)));
        fLabels = handlertest::DialogLauncher::FindControl(hDlg, u"Tray name:") != 0 &&
                  handlertest::DialogLauncher::FindControl(hDlg, u"Tray number:") != 0;
      },
      false);
  EXPECT_FALSE(oDialogs.Events()->displayDialog(259, o.Model().GetFeatures(), o.Host().Window()));
  EXPECT_EQ(oDialogs.m_strCaption, std::u16string(TextResourceLoader::LoadStringW(695).GetLpcwstr()));
  EXPECT_TRUE(fLabels);
  EXPECT_EQ(vShown, (std::vector<std::u16string>{u"Side feeder", u"261"}));
  // The unsupported trays: the message of the model and the two choices.
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-unsupported-trays-msg")).SetValue(CXString(u"Two trays are gone."));
  bool fMessage = false;
  int cChoices = 0;
  oDialogs.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot&) {
        HWND hMessage = handlertest::DialogLauncher::FindClass(hDlg, u"Edit");
        WCHAR sz[64] = {};
        if (hMessage != nullptr) GetWindowTextW(hMessage, sz, 64);
        fMessage = std::u16string(sz) == u"Two trays are gone.";
        // These two option values are found by their display names, the texts of the two choices.
        // The test about a new document printer clicks the same two.
        for (int i : {10587, 10588})
          if (handlertest::DialogLauncher::FindControl(hDlg, std::u16string(TmtName(i).GetLpcwstr())) != 0) ++cChoices;
      },
      false);
  oDialogs.Events()->displayDialog(260, o.Model().GetFeatures(), o.Host().Window());
  EXPECT_EQ(oDialogs.m_strCaption, std::u16string(TextResourceLoader::LoadStringW(874).GetLpcwstr()));
  EXPECT_TRUE(fMessage);
  EXPECT_EQ(cChoices, 2);
}

// The manual entry's edits are device settings: in the device settings'
// model the user types the name and the bin number and OK stores them; a
// document model shows them read-only.
TEST(UITrayMappingDialogs, TheManualEntrysEditsTakeTypingInTheDeviceModelOnly) {
  // One run for each mode, with the same start values and the same OK, so that the mode alone
  // makes the difference.
  const struct {
    DM::DataModelModeEnum eMode;
    bool fEnabled;
  } kaCases[] = {{DM::DM_MODE_DEVICE, true}, {DM::DM_MODE_DOCUMENT, false}};
  for (const auto& k : kaCases) {
    TmtPage o(k.eMode);
    handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
    o.Model().GetStringFeature(Path(u"kvnd-priv-ui-tray-mapping-manual-tray-name")).SetValue(CXString(u"Side feeder"));
    o.Model().GetStringFeature(Path(u"kvnd-priv-ui-tray-mapping-tray-ms-id")).SetValue(CXString(u"261"));
    std::vector<int> vEdits;
    std::vector<bool> vEnabled;
    oDialogs.AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          for (HWND h : ordantest::ChildWindowsOfClass(hDlg, u"Edit", true)) {
            vEdits.push_back(GetDlgCtrlID(h));
            vEnabled.push_back(roRobot.IsEnabled(hDlg, GetDlgCtrlID(h)));
          }
          // Typing takes place in the device case and when both edits were found. In the document
          // case the dialog is simply confirmed, which must leave the values alone.
          if (vEdits.size() == 2 && k.fEnabled) {
            // Over the shown text, as a user selects it and types.
            for (int i = 0; i < 2; ++i) roRobot.SetSelection(hDlg, vEdits[static_cast<size_t>(i)], 0, -1);
            roRobot.Type(hDlg, vEdits[0], u"Rear tray");
            roRobot.Type(hDlg, vEdits[1], u"272");
          }
        },
        true);
    // OK is reported in both modes: a read-only dialog can be confirmed too, it just has nothing
    // to store.
    EXPECT_TRUE(oDialogs.Events()->displayDialog(259, o.Model().GetFeatures(), o.Host().Window())) << k.eMode;
    ASSERT_EQ(vEdits.size(), 2u) << k.eMode;
    EXPECT_EQ(vEnabled, (std::vector<bool>{k.fEnabled, k.fEnabled})) << k.eMode;
    CXString csName, csBin;
    o.Model().GetStringFeature(Path(u"kvnd-priv-ui-tray-mapping-manual-tray-name")).GetValue(csName, DM::E_UNSUPPORTED_OK);
    o.Model().GetStringFeature(Path(u"kvnd-priv-ui-tray-mapping-tray-ms-id")).GetValue(csBin, DM::E_UNSUPPORTED_OK);
    // In device mode the typed text has replaced "Side feeder" completely, because the whole text
    // was selected before typing.
    EXPECT_EQ(std::u16string(csName.GetLpcwstr()), k.fEnabled ? u"Rear tray" : u"Side feeder") << k.eMode;
    EXPECT_EQ(std::u16string(csBin.GetLpcwstr()), k.fEnabled ? u"272" : u"261") << k.eMode;
  }
}

}  // namespace

// The remapping dialog's remove button is a bitmap button (an owner-drawn
// button, its tip the caption) and a click removes the selected mappings
// as the remove event does; an arrow picture stands between the trays.
TEST(UITrayMappingDialogs, TheRemoveButtonIsABitmapButtonThatRemovesTheSelectedRows) {
  TmtPage o;
  o.Stored({{257, DM::VAL_MEDIA_1}, {258, DM::VAL_MEDIA_2}});
  handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
  bool fOwnerDrawn = false, fClicked = false;
  // Starting at -1, not 0, keeps cAfter from matching the expected 0 when the callback returns
  // early.
  int cBefore = -1, cAfter = -1;
  std::vector<HWND> vArrows;
  oDialogs.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        const int kiRemove = handlertest::DialogLauncher::FindControl(hDlg, u"Remove");
        HWND hRemove = GetDlgItem(hDlg, kiRemove);
        HWND hList = handlertest::DialogLauncher::FindClass(hDlg, u"SysListView32");
        if (hRemove == nullptr || hList == nullptr) return;
        WCHAR sz[32] = {};
        GetClassNameW(hRemove, sz, 32);
        // BS_TYPEMASK cuts the button type out of the style bits; the type is a number and not a
        // single flag, so it is compared as a whole.
        fOwnerDrawn = std::u16string(sz) == u"Button" &&
                      (static_cast<DWORD>(GetWindowLongW(hRemove, GWL_STYLE)) & BS_TYPEMASK) == BS_OWNERDRAW;
        cBefore = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
        LVITEMW oItem{};
        oItem.stateMask = LVIS_SELECTED;
        oItem.state = LVIS_SELECTED;
        // An item index of -1 applies the state to every row, which selects both mappings in one
        // message.
        SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&oItem));
        // The arrow between the trays: the dialog's one drawing surface.
        for (HWND h : ordantest::DirectChildWindows(hDlg))
          if (GetPropW(h, u"UIDrawingSurfaceControl") != nullptr && IsWindowVisible(h)) vArrows.push_back(h);
        fClicked = roRobot.Click(hDlg, kiRemove);
        // Counted while the dialog is still open and right after the click, so the rows have to be
        // gone by the time Click returns.
        cAfter = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
      },
      false);
  oDialogs.Events()->displayDialog(258, o.Model().GetFeatures(), o.Host().Window());
  EXPECT_TRUE(fOwnerDrawn);
  EXPECT_TRUE(fClicked);
  EXPECT_EQ(cBefore, 2);
  EXPECT_EQ(cAfter, 0);
  EXPECT_EQ(vArrows.size(), 1u);
}
// The arrow between the trays shows its picture: where the arrow stands,
// the saved dialog holds the picture's own pixels.
TEST(UITrayMappingDialogs, TheArrowBetweenTheTraysShowsItsPicture) {
  // The picture is a resource of the library that contains DialogProcedure, not of the test
  // program, so the module is looked up from that function's address.
  auto hLibrary = reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DialogProcedure)));
  HRSRC hResource = FindResourceW(hLibrary, MAKEINTRESOURCEW(12252), u"GIFS");
  ASSERT_NE(hResource, nullptr);
  plat::IconPixels oArrow;
  // Decoding the resource separately gives the expected pixels without going through the drawing
  // code under test.
  ASSERT_TRUE(plat::DecodePicture(LockResource(LoadResource(hLibrary, hResource)), SizeofResource(hLibrary, hResource), oArrow));
  TmtPage o;
  handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
  const std::string kstrPng = "tray_remap_258.png";
  std::vector<RECT> vArrows;
  bool fSaved = false;
  oDialogs.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot&) {
        for (HWND h : ordantest::DirectChildWindows(hDlg)) {
          if (GetPropW(h, u"UIDrawingSurfaceControl") == nullptr || !IsWindowVisible(h)) continue;
          // Both rectangles are in screen coordinates. Subtracting the dialog's top left turns the
          // control's place into pixel positions in the saved picture, which covers the dialog
          // window from that same corner.
          RECT rc{}, rcDialog{};
          GetWindowRect(h, &rc);
          GetWindowRect(hDlg, &rcDialog);
          vArrows.push_back(RECT{rc.left - rcDialog.left, rc.top - rcDialog.top, rc.right - rcDialog.left,
                                 rc.bottom - rcDialog.top});
        }
        // Saved inside the callback, while the dialog is still on screen; the file is read and
        // decoded after it has closed.
        fSaved = plat::SaveWindowPng(hDlg, kstrPng);
      },
      false);
  oDialogs.Events()->displayDialog(258, o.Model().GetFeatures(), o.Host().Window());
  ASSERT_EQ(vArrows.size(), 1u);
  ASSERT_TRUE(fSaved);
  std::ifstream is(kstrPng, std::ios::binary);
  const std::vector<char> kvBytes((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
  plat::IconPixels oDialog;
  ASSERT_TRUE(plat::DecodePicture(kvBytes.data(), kvBytes.size(), oDialog));
  const RECT krc = vArrows[0];
  // The control must be at least as large as the picture, and the picture must end within the
  // saved dialog, or the loops below would compare clipped or wrong pixels.
  ASSERT_GE(krc.right - krc.left, oArrow.cx);
  ASSERT_GE(krc.bottom - krc.top, oArrow.cy);
  ASSERT_LE(krc.left + oArrow.cx, oDialog.cx);
  ASSERT_LE(krc.top + oArrow.cy, oDialog.cy);
  // Every opaque pixel of the picture, at the control's top left.
  int cOpaque = 0, cSame = 0;
  for (int y = 0; y < oArrow.cy; ++y)
    for (int x = 0; x < oArrow.cx; ++x) {
      // Pixels lie row by row, so the index is y times the width plus x. The dialog picture below
      // uses its own width and adds the control's offset.
      const DWORD kdwPicture = oArrow.vArgb[size_t(y) * size_t(oArrow.cx) + size_t(x)];
      // Pixels that are not fully opaque mix with the dialog's background and have no fixed
      // expected colour, so they are left out.
      if ((kdwPicture >> 24) != 0xFF) continue;
      ++cOpaque;
      const DWORD kdwShown = oDialog.vArgb[size_t(krc.top + y) * size_t(oDialog.cx) + size_t(krc.left + x)];
      // The top byte is alpha, which does not matter for what is seen, so red, green and blue
      // alone are compared.
      if ((kdwShown & 0xFFFFFFu) == (kdwPicture & 0xFFFFFFu)) ++cSame;
    }
  // Without this an empty or mostly transparent picture would pass, since 0 equal pixels of 0
  // opaque ones also match.
  EXPECT_GT(cOpaque, oArrow.cx * oArrow.cy / 2);
  EXPECT_EQ(cSame, cOpaque);
}

namespace {

// The manual entry's edit boxes (the tray's name, then its number), by id.
std::vector<int> TmtEdits(HWND hDlg) {
  // Callers rely on the order name first, number second, and check for two entries before
  // indexing.
  std::vector<int> v;
  for (HWND h : ordantest::ChildWindowsOfClass(hDlg, u"Edit", true)) v.push_back(GetDlgCtrlID(h));
  return v;
}

// The remapping dialog's document-tray menu opened, its entries added to
// rvCommands, and its last entry picked.
void TmtPickLastDocumentTray(DataModelManager& roModel, HWND hDlg, plat::DialogRobot& roRobot, std::vector<UINT>& rvCommands) {
  // Sends the event that opens the document-tray menu, as a click on the picker would, with the
  // dialog as the window it belongs to. The menu is dealt with inside this call, so the robot must
  // be told beforehand what to do with it.
  const auto fnLaunch = [&] {
    roModel.ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(21026)), Path(kpszTmtDocTray), hDlg));
  };
  // The first launch merely reads the menu and closes it without a choice. The ids are needed
  // first, because the entry to pick is not known until the menu has been seen.
  roRobot.DismissMenu([&](HMENU h) {
    for (const plat::ShownMenuEntry& kr : plat::ShownMenuEntries(h)) rvCommands.push_back(kr.uId);
  });
  fnLaunch();
  // The second launch picks the last id. rvCommands is appended to and not cleared, so callers
  // pass an empty vector; if the menu showed nothing, no second launch takes place.
  if (!rvCommands.empty()) {
    roRobot.PickMenuItem(rvCommands.back());
    fnLaunch();
  }
}

// The rows of the dialog's list: bin id (the item data) and document tray.
std::vector<std::pair<int, std::u16string>> TmtRows(HWND hList) {
  // Reads the control itself with list messages, so it shows what the user sees and not what the
  // molecule holds.
  std::vector<std::pair<int, std::u16string>> v;
  const int kc = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < kc; ++i) {
    WCHAR sz[64] = {};
    LVITEMW oItem{};
    // Asks for the item data and the text together. The zero-initialised sub-item is the first
    // column, the document tray; sz takes at most 63 characters and the terminator.
    oItem.mask = LVIF_PARAM | LVIF_TEXT;
    oItem.iItem = i;
    oItem.pszText = sz;
    oItem.cchTextMax = 64;
    SendMessageW(hList, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&oItem));
    v.emplace_back(static_cast<int>(oItem.lParam), std::u16string(sz));
  }
  return v;
}

}  // namespace

// The document-tray menu lists the trays, then all trays, the manual entry
// last; the manual entry opens the typing dialog, and what OK gives maps a
// tray when its number is whole and 1 to 65535; a number mapped already
// asks first.
TEST(UITrayMappingDialogs, TheTrayMenusManualEntryMapsATypedTrayNumberFrom1To65535) {
  using Rows = std::vector<std::pair<int, std::u16string>>;
  const std::u16string kstrOld = u"Bin 257";
  // Start is one stored row for bin 257. The numbers 1 and 65535 are the limits and add a row,
  // while 0 and 65536 lie just outside and add none. "27a" is refused as a whole and not read as
  // 27. A new row goes to the end whatever its number, so 1 stands after 257. Number 257 is taken
  // already: Cancel keeps "Bin 257", OK leaves one row named "Rear tray".
  const struct {
    const char16_t* pszBin;
    bool fOk;          // the typing dialog confirmed
    int iWarning;      // the answer to "mapped already" (0: not asked)
    Rows vRows;
  } kaCases[] = {
      {u"272", true, 0, {{257, kstrOld}, {272, u"Rear tray"}}},
      {u"1", true, 0, {{257, kstrOld}, {1, u"Rear tray"}}},
      {u"65535", true, 0, {{257, kstrOld}, {65535, u"Rear tray"}}},
      {u"0", true, 0, {{257, kstrOld}}},
      {u"65536", true, 0, {{257, kstrOld}}},
      {u"27a", true, 0, {{257, kstrOld}}},
      {u"-3", true, 0, {{257, kstrOld}}},
      {u"", true, 0, {{257, kstrOld}}},
      {u"272", false, 0, {{257, kstrOld}}},
      {u"257", true, IDCANCEL, {{257, kstrOld}}},
      {u"257", true, IDOK, {{257, u"Rear tray"}}},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(std::string(k.pszBin, k.pszBin + std::char_traits<char16_t>::length(k.pszBin)) + (k.fOk ? " ok" : " cancel"));
    // Device mode is needed, because the typing dialog's edits are read-only in a document model.
    TmtPage o(DM::DM_MODE_DEVICE);
    o.Stored({{257, DM::VAL_MEDIA_1}});
    handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
    const std::u16string kstrTyping = TextResourceLoader::LoadStringW(695).GetLpcwstr();
    std::vector<plat::MessageBoxRequest> vBoxes;
    plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      vBoxes.push_back(kr);
      // In cases without a question this would return 0, but a box that came up there is caught by
      // the count below.
      return k.iWarning;
    });
    std::vector<UINT> vCommands;
    Rows vRows;
    bool fTyped = false;
    // Called once per dialog. The typing dialog opens from within the remapping dialog's turn,
    // while its menu entry is being picked, so the calls nest; the caption tells the two apart.
    oDialogs.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
      if (roRobot.Text(hDlg) == kstrTyping) {
        const std::vector<int> vEdits = TmtEdits(hDlg);
        if (vEdits.size() != 2) return false;
        for (int i : vEdits) roRobot.SetSelection(hDlg, i, 0, -1);
        roRobot.Type(hDlg, vEdits[0], u"Rear tray");
        // Typing an empty string would leave the selected old text in place, so the empty case
        // clears the edit directly.
        if (*k.pszBin != 0) roRobot.Type(hDlg, vEdits[1], k.pszBin);
        else SetDlgItemTextW(hDlg, vEdits[1], u"");
        fTyped = true;
        return k.fOk;
      }
      // The remapping dialog: open the document-tray menu, read it, then pick its last entry.
      TmtPickLastDocumentTray(o.Model(), hDlg, roRobot, vCommands);
      // Read after the menu choice has returned, when the typing dialog is closed and its tray has
      // been taken or refused.
      vRows = TmtRows(handlertest::DialogLauncher::FindClass(hDlg, u"SysListView32"));
      return false;
    });
    oDialogs.Events()->displayDialog(258, o.Model().GetFeatures(), o.Host().Window());
    plat::SetMessageBoxPresenter(fnPrevious);
    // Upper, Lower, the long one, all trays, the manual entry.
    EXPECT_EQ(vCommands.size(), 5u);
    EXPECT_TRUE(fTyped);
    EXPECT_EQ(vRows, k.vRows);
    // A box is expected exactly in the cases with an answer prepared. The refused numbers must be
    // dropped without any message box.
    ASSERT_EQ(vBoxes.size(), k.iWarning != 0 ? 1u : 0u);
    if (!vBoxes.empty()) {
      EXPECT_EQ(vBoxes[0].strText, std::u16string(TextResourceLoader::LoadStringW(1216).GetLpcwstr()));
      EXPECT_EQ(vBoxes[0].strCaption, std::u16string(TextResourceLoader::LoadStringW(3377).GetLpcwstr()));
      EXPECT_FALSE(vBoxes[0].strText.empty());
      EXPECT_FALSE(vBoxes[0].strCaption.empty());
    }
  }
}

// The remapping dialog's own OK and Cancel buttons: OK stores the mappings
// made in the dialog, Cancel leaves the stored ones; the typing dialog's OK
// and Cancel likewise decide whether its tray is taken.
TEST(UITrayMappingDialogs, TheDialogsOkAndCancelButtonsDecideWhatIsKept) {
  // Declared outside the loop because the dialogs checked after it need the same texts once more.
  std::u16string kstrOk, kstrCancel;
  const struct {
    bool fOk;
    std::vector<WORD> vStored;
  } kaCases[] = {{true, {257, 258}}, {false, {257}}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fOk ? "OK" : "Cancel");
    TmtPage o(DM::DM_MODE_DEVICE);
    o.Stored({{257, DM::VAL_MEDIA_1}});
    handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
    // The texts of the thread's library (the page loads it).
    kstrOk = TextResourceLoader::LoadStringW(3705).GetLpcwstr();
    kstrCancel = TextResourceLoader::LoadStringW(2678).GetLpcwstr();
    ASSERT_FALSE(kstrOk.empty());
    ASSERT_FALSE(kstrCancel.empty());
    bool fClicked = false, fBoth = false;
    oDialogs.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
      fBoth = handlertest::DialogLauncher::FindControl(hDlg, kstrOk) != 0 &&
              handlertest::DialogLauncher::FindControl(hDlg, kstrCancel) != 0;
      // Both steps of a mapping are done here, so the new row is complete before a button is
      // clicked.
      o.Set(kpszTmtDocTray, kiTmtDocB);
      o.Set(kpszTmtDeviceTray, DM::VAL_MEDIA_2);
      fClicked = roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, k.fOk ? kstrOk : kstrCancel));
      return k.fOk;
    });
    // The click and the returned answer agree, and displayDialog must report the same.
    EXPECT_EQ(oDialogs.Events()->displayDialog(258, o.Model().GetFeatures(), o.Host().Window()), k.fOk);
    EXPECT_TRUE(fBoth);
    EXPECT_TRUE(fClicked);
    std::vector<_tag_InputBinRec> vRecords;
    // Read from the services after the dialog has closed, because the list on screen would show
    // the new row in either case.
    o.Host().Services().GetMappedTrays(vRecords);
    std::vector<WORD> vBins;
    for (const auto& kr : vRecords) vBins.push_back(kr.wBinId);
    EXPECT_EQ(vBins, k.vStored);
  }
  // The typing and the unsupported-trays dialogs have them too.
  TmtPage o(DM::DM_MODE_DEVICE);
  handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
  // Here the click on OK is all that happens, so the test shows that both dialogs have the two
  // buttons and can be confirmed without input.
  for (int iDialog : {259, 260}) {
    bool fBoth = false;
    oDialogs.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
      fBoth = handlertest::DialogLauncher::FindControl(hDlg, kstrOk) != 0 &&
              handlertest::DialogLauncher::FindControl(hDlg, kstrCancel) != 0;
      roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, kstrOk));
      return true;
    });
    EXPECT_TRUE(oDialogs.Events()->displayDialog(iDialog, o.Model().GetFeatures(), o.Host().Window())) << iDialog;
    EXPECT_TRUE(fBoth) << iDialog;
  }
}

// The remapping dialog's help button (a bitmap button of its own, outside
// the groups) is there when the product has help and opens the dialog's
// topic; without help there is none.
TEST(UITrayMappingDialogs, TheHelpButtonOpensTheDialogsTopicWhenThereIsHelp) {
  for (const bool kfHelp : {true, false}) {
    SCOPED_TRACE(kfHelp ? "help" : "no help");
    TmtPage o;
    ASSERT_TRUE(o.Model().IsFeatureSupported(Path(u"kvnd-help-path"), true));
    // The path is a pattern in which %s is replaced by the dialog's topic name; an empty path
    // means that the product has no help.
    o.Model().GetStringFeature(Path(u"kvnd-help-path")).SetValue(CXString(kfHelp ? u"https://help.example/%s.htm" : u""));
    handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
    // Called for its side effect: taking the recorded executions empties the list, so the later
    // count covers this case alone.
    plat::TakeShellExecutions();
    // Pretends that there is internet access, so the result does not depend on the machine running
    // the test. The value -1 takes this setting back before the assertions, which may leave the
    // function early.
    NetworkInterfaces::SetInternetAccessForTesting(1);
    bool fOwnerDrawn = false, fClicked = false;
    int iHelp = 0;
    oDialogs.AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          iHelp = handlertest::DialogLauncher::FindControl(hDlg, u"Help");
          // Leaving here keeps both flags false, which is what the case without help expects.
          if (iHelp == 0) return;
          fOwnerDrawn = (static_cast<DWORD>(GetWindowLongW(GetDlgItem(hDlg, iHelp), GWL_STYLE)) & BS_TYPEMASK) == BS_OWNERDRAW;
          fClicked = roRobot.Click(hDlg, iHelp);
        },
        false);
    oDialogs.Events()->displayDialog(258, o.Model().GetFeatures(), o.Host().Window());
    NetworkInterfaces::SetInternetAccessForTesting(-1);
    const std::vector<plat::ShellExecution> kv = plat::TakeShellExecutions();
    EXPECT_EQ(iHelp != 0, kfHelp);
    EXPECT_EQ(fOwnerDrawn, kfHelp);
    EXPECT_EQ(fClicked, kfHelp);
    ASSERT_EQ(kv.size(), kfHelp ? 1u : 0u);
    if (kfHelp) {
      EXPECT_EQ(kv[0].strFile, u"https://help.example/db_document_tray_remap.htm");
    }
  }
}

// Another listed document printer chosen while mappings exist: the
// unsupported-trays dialog shows text 1575 with the printer's name and asks
// whether all mappings go or only those of trays the printer lacks; Cancel
// keeps them all.
TEST(UITrayMappingDialogs, ANewDocumentPrinterAsksWhichMappingsGo) {
  // Bins 257 and 300 are stored and the printer has 257 to 259. Value 10587 removes both rows,
  // 10588 removes 300 alone, and Cancel keeps the two.
  const struct {
    int iChoice;  // 0: Cancel
    std::vector<int> vBins;
  } kaCases[] = {{10587, {}}, {10588, {257}}, {0, {257, 300}}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iChoice);
    TmtPage o(DM::DM_MODE_DEVICE);
    o.Stored({{257, DM::VAL_MEDIA_1}, {300, DM::VAL_MEDIA_2}});
    handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
    const std::u16string kstrQuestion = TextResourceLoader::LoadStringW(874).GetLpcwstr();
    std::u16string strMessage;
    std::vector<int> vRows;
    int cAsked = 0;
    oDialogs.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
      if (roRobot.Text(hDlg) == kstrQuestion) {
        ++cAsked;
        // The message is read before any click, while the dialog still shows it as it opened.
        strMessage = roRobot.ShownText(hDlg, GetDlgCtrlID(handlertest::DialogLauncher::FindClass(hDlg, u"Edit")));
        if (k.iChoice != 0)
          roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, std::u16string(TmtName(k.iChoice).GetLpcwstr())));
        return k.iChoice != 0;
      }
      // The stored printer is already chosen after loading, so the test goes to the other printer
      // first; returning to the listed one is then a real change. The single question counted
      // below shows that the first step asks nothing.
      o.Set(u"kvnd-priv-ui-tray-mapping-printer", DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER);
      o.Set(u"kvnd-priv-ui-tray-mapping-printer", kiTmtPrinter);
      for (const auto& kr : TmtRows(handlertest::DialogLauncher::FindClass(hDlg, u"SysListView32"))) vRows.push_back(kr.first);
      return false;
    });
    oDialogs.Events()->displayDialog(258, o.Model().GetFeatures(), o.Host().Window());
    EXPECT_EQ(cAsked, 1);
    EXPECT_EQ(strMessage, std::u16string(CXString::FormatString(TextResourceLoader::LoadStringW(1575).GetLpcwstr(),
                                                                TmtName(kiTmtPrinter).GetLpcwstr())
                                             .GetLpcwstr()));
    // Makes sure that the name was really inserted; the comparison above would also pass if text
    // 1575 had no place for it.
    EXPECT_NE(strMessage.find(u"Ordan Office 9"), std::u16string::npos);
    EXPECT_EQ(vRows, k.vBins);
  }
}

// The pickers' summaries name what is chosen, or ask for a choice: after
// the stored mappings are loaded the document printer is the emulated one
// and both trays are still to be chosen; select-all reads as all trays; the
// other printer as itself, its tray to be chosen again.
TEST(UITrayMappingDialogs, ThePickersSummariesNameTheChoiceOrAskForOne) {
  TmtPage o(DM::DM_MODE_DEVICE);
  o.Stored({{257, DM::VAL_MEDIA_1}});
  handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
  std::vector<bool> vShown;
  oDialogs.AnswerEach([&](HWND hDlg, plat::DialogRobot&) {
    // Looks for a control with this text at the moment of the call, so each entry in vShown
    // belongs to the state right after the last Set.
    const auto fnShown = [hDlg](const CXString& krcs) {
      return handlertest::DialogLauncher::FindControl(hDlg, std::u16string(krcs.GetLpcwstr())) != 0;
    };
    // Right after loading: the printer by name, then the requests to choose a document tray and a
    // device tray.
    vShown = {fnShown(TmtName(kiTmtPrinter)), fnShown(TextResourceLoader::LoadStringW(3325)),
              fnShown(TextResourceLoader::LoadStringW(1495))};
    o.Set(kpszTmtDocTray, DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL);
    vShown.push_back(fnShown(TextResourceLoader::LoadStringW(1506)));
    o.Set(u"kvnd-priv-ui-tray-mapping-printer", DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER);
    vShown.push_back(fnShown(TextResourceLoader::LoadStringW(692)));
    // Select-all was the choice a moment ago. That the request for a document tray is back shows
    // that changing the printer cleared it.
    vShown.push_back(fnShown(TextResourceLoader::LoadStringW(3325)));
    return false;
  });
  oDialogs.Events()->displayDialog(258, o.Model().GetFeatures(), o.Host().Window());
  EXPECT_EQ(vShown, (std::vector<bool>{true, true, true, true, true, true}));
}

// The manual entry for a selected row: the typing dialog shows the row's
// name and tray number; OK with both unchanged changes nothing and asks
// nothing, a new name and number rename the row in place (its device tray
// stays).
TEST(UITrayMappingDialogs, TheManualEntryForASelectedRowShowsItAndRenamesIt) {
  using Rows = std::vector<std::pair<int, std::u16string>>;
  // The expected rows keep bin 258 untouched in both cases. When typed, row 0 becomes 272 but
  // stays at the top, where a new mapping would have been added at the end.
  const struct {
    bool fType;
    Rows vRows;
  } kaCases[] = {{false, {{257, u"Bin 257"}, {258, u"Bin 258"}}}, {true, {{272, u"Rear tray"}, {258, u"Bin 258"}}}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fType ? "typed" : "unchanged");
    TmtPage o(DM::DM_MODE_DEVICE);
    o.Stored({{257, DM::VAL_MEDIA_1}, {258, DM::VAL_MEDIA_2}});
    handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
    const std::u16string kstrTyping = TextResourceLoader::LoadStringW(695).GetLpcwstr();
    int cBoxes = 0;
    // Would answer OK, so an unwanted question could not block the test; it is noticed through the
    // count.
    plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest&) {
      ++cBoxes;
      return IDOK;
    });
    std::vector<std::u16string> vPrefilled;
    Rows vRows;
    oDialogs.AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
      if (roRobot.Text(hDlg) == kstrTyping) {
        const std::vector<int> vEdits = TmtEdits(hDlg);
        // Collected before anything is typed, so these are the texts the dialog was opened with.
        for (int i : vEdits) vPrefilled.push_back(roRobot.ShownText(hDlg, i));
        if (k.fType && vEdits.size() == 2) {
          for (int i : vEdits) roRobot.SetSelection(hDlg, i, 0, -1);
          roRobot.Type(hDlg, vEdits[0], u"Rear tray");
          roRobot.Type(hDlg, vEdits[1], u"272");
        }
        // Confirmed in both cases. Leaving 257 unchanged must not be taken for a bin mapped twice,
        // though a row with that number exists: it is the selected one.
        return true;
      }
      HWND hList = handlertest::DialogLauncher::FindClass(hDlg, u"SysListView32");
      LVITEMW oItem{};
      oItem.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      oItem.state = LVIS_SELECTED | LVIS_FOCUSED;
      // Selects row 0 through the control, as a user's click would, so that the manual entry works
      // on this row and does not start a new mapping.
      SendMessageW(hList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&oItem));
      std::vector<UINT> vCommands;
      TmtPickLastDocumentTray(o.Model(), hDlg, roRobot, vCommands);
      vRows = TmtRows(hList);
      // The remapping dialog is confirmed as well, since the stored records are checked after it
      // closes.
      return true;
    });
    EXPECT_TRUE(oDialogs.Events()->displayDialog(258, o.Model().GetFeatures(), o.Host().Window()));
    plat::SetMessageBoxPresenter(fnPrevious);
    EXPECT_EQ(vPrefilled, (std::vector<std::u16string>{u"Bin 257", u"257"}));
    EXPECT_EQ(vRows, k.vRows);
    EXPECT_EQ(cBoxes, 0);
    // What OK stored: the row keeps its device tray.
    std::vector<_tag_InputBinRec> vRecords;
    o.Host().Services().GetMappedTrays(vRecords);
    ASSERT_EQ(vRecords.size(), 2u);
    // Compared with the first expected row: 257 when nothing was typed, 272 after the rename, and
    // in both cases with the device tray it was stored with.
    EXPECT_EQ(vRecords[0].wBinId, k.vRows[0].first);
    EXPECT_EQ(vRecords[0].eTrayValue, DM::VAL_MEDIA_1);
  }
}
