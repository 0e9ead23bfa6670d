// The tray lists of the advanced paper dialogs: level images, rows in the
// sorter's order without restricted trays, a click writing the tray's
// paper and the tray, the job's changes followed, and the rows' drawing.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "Condition.h"
#include "FeatureChangeNotification.h"
#include "IObserver.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "SettingsInstanceId.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DialogRobot.h"
#include "IConstraintMsgGenerator.h"
#include "IConstraintMsgRequest.h"
#include "IConstraintsIntegratorMkII.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "SetOfSettingIds.h"
#include "UIGlinterTraySummaryMolecule.h"
#include "UIImageUtility.h"
#include "GdiBitmapResources.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "OrdanUtilities.h"
#include "UIListViewControl.h"
#include "UITableDataUtility.h"
#include "UIPellorTraySummaryMolecule.h"
#include "UIEntryDefinitionRecords.h"
#include "UiIcons.h"
#include "UiListView.h"
#include "UiPainting.h"

namespace {

using handlertest::Feat;
using handlertest::Options;
using handlertest::Val;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
namespace DM = DataModelIds;

// The cases sit on both sides of the steps between pictures: 24 gives 1 and 25 gives 2, 98 gives 4
// and 99 gives 5, while 50 and 74 share 3. Negative levels have pictures of their own: -3 shows
// the same one as 100, and -1 the same one as 101. A tray that is not ready gets picture 0
// whatever its level, so 60 gives 0 here but 3 when the tray is ready.
TEST(UITraySummaryMolecule, LevelsGiveTheirImages) {
  const struct {
    int iLevel;
    bool fNotReady;
    int iImage;
  } kaCases[] = {{24, false, 1}, {25, false, 2}, {98, false, 4}, {99, false, 5}, {100, false, 5}, {101, false, 6},
                 {-3, false, 5}, {-5, false, 1}, {0, false, 0},  {1, false, 1},  {50, false, 3},  {74, false, 3},
                 {-1, false, 6}, {60, true, 0}};
  for (const auto& k : kaCases)
    EXPECT_EQ(UITraySummaryMolecule::levelImageIndex(k.iLevel, k.fNotReady), k.iImage) << k.iLevel << k.fNotReady;
}

// One tray as the device would report it. TstPage turns each into an entry of input-trays-col, in
// the order given. A null size, type or colour leaves that option unset instead of writing an
// empty value, which is how the tests reach the text for unknown paper.
struct TstTray {
  const char16_t* pszName;
  const char16_t* pszSize;  // null: unset
  const char16_t* pszType;
  const char16_t* pszColour;
  int iLevel;
  const char16_t* pszStatus = u"ready";
};

// The columns of the definition: tray, size, colour (En only), type.
const int32_t kaiTstSize[] = {477, 210, 168};
// The path ends in the leaf's number. 175 here and 168 in the size path are the same numbers that
// TstWrites records when a pick writes the job's type and size.
const int32_t kaiTstType[] = {477, 210, 175};
const UIFeaturePathRecord kaTstPaths[] = {{kaiTstSize, 3}, {kaiTstType, 3}};
// A column's reference is either a plain feature number, such as 193, or the address of a path
// record cast to the same type, so the path records must outlive every list built from them. The
// last numbers are the columns' shares of the width and add up to 100. The tests address cells by
// position in this table: 0 tray, 1 size, 2 colour, 3 type.
const UIListColumnRecord kaTstEnColumns[] = {
    {static_cast<UIFeatureReference>(193), papertest::Literal(u"Tray"), 15},
    {reinterpret_cast<UIFeatureReference>(&kaTstPaths[0]), papertest::Literal(u"Size"), 35},
    {static_cast<UIFeatureReference>(174), papertest::Literal(u"Colour"), 20},
    {reinterpret_cast<UIFeatureReference>(&kaTstPaths[1]), papertest::Literal(u"Type"), 30},
};
// Without the colour column the type sits at position 2, and its neighbours take over the colour's
// share.
const UIListColumnRecord kaTstPhColumns[] = {
    {static_cast<UIFeatureReference>(193), papertest::Literal(u"Tray"), 30},
    {reinterpret_cast<UIFeatureReference>(&kaTstPaths[0]), papertest::Literal(u"Size"), 35},
    {reinterpret_cast<UIFeatureReference>(&kaTstPaths[1]), papertest::Literal(u"Type"), 35},
};
// The count is written by hand and must equal the length of the column array; a column added above
// needs it raised too.
const UIListViewRecord kTstEnList{kaTstEnColumns, 4};
const UIListViewRecord kTstPhList{kaTstPhColumns, 3};
const UITextRecord kTstLabel{1, 0, 8, 0, papertest::Literal(u"Trays"), 0, 0};
const UISummaryRecord kTstSummary{0, 0, 0, nullptr, 0, nullptr, 0};
// The two control tables differ only in the list record they point to. These records refer to one
// another by address, so all of them stay at namespace scope.
const UIControlRecord kaTstEnControls[] = {{12, 0, &kTstLabel}, {19, 192, &kTstEnList}, {10, 0, &kTstSummary}};
const UIControlRecord kaTstPhControls[] = {{12, 0, &kTstLabel}, {19, 192, &kTstPhList}, {10, 0, &kTstSummary}};
// The 3 is the length of the control table. The tests make UIPellorTraySummaryMolecule from this
// record and UIGlinterTraySummaryMolecule from the next, and Make gives null if the host builds
// another class for it.
const UIMoleculeRecord kTstEn{37, 0, 0, 0, 0, 0, 0, kaTstEnControls, 3, nullptr, 0, nullptr};
const UIMoleculeRecord kTstPh{38, 0, 0, 0, 0, 0, 0, kaTstPhControls, 3, nullptr, 0, nullptr};

// The values of a tray's option, with no default (a default would make a tray).
void TstCaps(SourceDataIntegratorInterfaces& r, const std::u16string& ksPath, std::initializer_list<const char16_t*> il) {
  // Values are looked up by the leaf's name alone, while the capability is added under the whole
  // path: for input-trays-col/tray-name the values come from tray-name.
  const std::u16string ksLeaf = handlertest::LeafOf(ksPath);
  std::vector<ValueId> v;
  for (const char16_t* p : il) v.push_back(Val(ksLeaf.c_str(), p));
  r.GetCapabilitiesIntegrator().AddOptionsCapability(Path(ksPath), v, true);
}

// A context-based restriction's message, and the generator that words it.
class TstCbrRequest final : public IConstraintMsgRequest {
 public:
  // The request carries the same CBR_MESSAGE id as the generator below, which ties the two
  // together. It holds no data, so any two of these requests are equal and neither sorts before
  // the other.
  TstCbrRequest() : IConstraintMsgRequest(IConstraintMsgGenerator::CBR_MESSAGE) {}
  bool IsEqual(const IConstraintMsgRequest& kro) const override { return dynamic_cast<const TstCbrRequest*>(&kro) != nullptr; }
  bool LessThan(const IConstraintMsgRequest&) const override { return false; }
};
class TstCbrGenerator final : public IConstraintMsgGenerator {
 public:
  // The text is the same whatever requests come in. Equality and order both go by the object's
  // address, so two generators remain distinct even though they would word the message alike.
  TstCbrGenerator() : IConstraintMsgGenerator(CBR_MESSAGE) {}
  CXString GenerateMessage(const VecRequestType&) override { return CXString(u"Tray 2 is for another department"); }
  bool IsEqual(const IConstraintMsgGenerator& kro) const override { return this == &kro; }
  bool LessThan(const IConstraintMsgGenerator& kro) const override { return this < &kro; }
};

// A host whose model knows five tray values and holds the trays a test asks for. The capabilities
// go in while the host is built, and the tray entries follow in the constructor's body, so a
// molecule made through Make finds the list already filled. Later changes go through Set and are
// read back with Option.
class TstPage {
 public:
  // pszRestricted: a tray a context-based restriction takes away.
  TstPage(const std::vector<TstTray>& kv, bool fColour, const char16_t* pszRestricted = nullptr)
      : m_oHost([fColour, pszRestricted](SourceDataIntegratorInterfaces& r) {
          // Each call lists the children of one collection, so a nested setting needs a call for
          // each level above it. A leaf missing here could not be filled in for the trays further
          // down.
          Supported(r, u"", {u"input-trays-col", u"media-col", u"kvnd-effective-col", u"alert-status-col"});
          Supported(r, u"input-trays-col", {u"tray-name", u"tray-status", u"tray-level", u"media-col", u"kvnd-effective-col"});
          Supported(r, u"input-trays-col/media-col", {u"media-color", u"kvnd-media-size-option", u"media-type"});
          Supported(r, u"input-trays-col/kvnd-effective-col", {u"media-col"});
          Supported(r, u"input-trays-col/kvnd-effective-col/media-col", {u"kvnd-media-size-option", u"media-type"});
          // Only the job loses its paper colour when fColour is false. The trays go on reporting
          // media-color, so the tests can show that the column depends on the job's setting and
          // not on the trays' data.
          if (fColour)
            Supported(r, u"media-col", {u"input-tray", u"media-color"});
          else
            Supported(r, u"media-col", {u"input-tray"});
          Supported(r, u"kvnd-effective-col", {u"media-col"});
          Supported(r, u"kvnd-effective-col/media-col", {u"kvnd-media-size-option", u"media-type"});
          // The job can also be set to automatic, which no entry of the tray list stands for; with
          // that value no row is selected.
          const auto kilTrays = {u"automatic", u"tray-1", u"tray-2", u"tray-3", u"bypass-tray"};
          // The job's own settings go through Options, while the trays' copies of the same values
          // go through TstCaps so that they get no default.
          Options(r, u"media-col/input-tray", kilTrays);
          TstCaps(r, u"input-trays-col/tray-name", kilTrays);
          TstCaps(r, u"input-trays-col/tray-status", {u"ready", u"not-ready"});
          const auto kilSizes = {u"na-letter", u"iso-a4"};
          const auto kilTypes = {u"stationery", u"transparency"};
          Options(r, u"kvnd-effective-col/media-col/kvnd-media-size-option", kilSizes);
          TstCaps(r, u"input-trays-col/kvnd-effective-col/media-col/kvnd-media-size-option", kilSizes);
          Options(r, u"kvnd-effective-col/media-col/media-type", kilTypes);
          TstCaps(r, u"input-trays-col/kvnd-effective-col/media-col/media-type", kilTypes);
          TstCaps(r, u"input-trays-col/media-col/kvnd-media-size-option", kilSizes);
          TstCaps(r, u"input-trays-col/media-col/media-type", kilTypes);
          TstCaps(r, u"input-trays-col/media-col/media-color", {u"white", u"pink"});
          if (fColour) Options(r, u"media-col/media-color", {u"white", u"pink"});
          // The restriction is the last thing set up, and pages without one leave here; a
          // capability every page needs has to be added above this line.
          if (pszRestricted == nullptr) return;
          // With tray-2 as the restricted tray the rule reads: a size other than iso-a5 goes with
          // an input-tray other than tray-2. As the sizes offered are na-letter and iso-a4, the
          // first half holds for either of them.
          IConstraintsIntegratorMkII& roRules = r.GetConstraintsIntegrator();
          roRules.AddConstraintMsgGenerator(OdqSharedPtr<IConstraintMsgGenerator>(new TstCbrGenerator()));
          ConstraintMkIIOptions oOptions(DM::DBE_DISABLE_CONTROLS);
          // The request marks this as a context-based restriction with a message of its own; the
          // generator registered just above supplies the words for it.
          oOptions.SetConstraintMsgRequest(ConstraintMkIIOptions::MsgRequestPtr(new TstCbrRequest()));
          // Whatever the paper (A5 is never offered here), not that tray.
          roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
              Condition(ConstrainableFeature(Path(u"kvnd-effective-col/media-col/kvnd-media-size-option")),
                        DM::NOT_EQUAL_TO, Val(u"kvnd-media-size-option", u"iso-a5")),
              Condition(ConstrainableFeature(Path(u"media-col/input-tray")), DM::NOT_EQUAL_TO,
                        Val(u"input-tray", pszRestricted)),
              oOptions)));
        }) {
    // Entries are created in the order of kv, so a tray's index in that vector is also the number
    // getRowTrays gives for it.
    const ListOfValuesRef koTrays = Model().GetListOfValues(Path(u"input-trays-col"));
    for (const TstTray& k : kv) {
      const ListOfFeaturesRef ko = koTrays.CreateListOfFeatures();
      ko.GetOptionFeature(Feat(u"tray-name")).SetValue(Val(u"tray-name", k.pszName), true, false);
      ko.GetOptionFeature(Feat(u"tray-status")).SetValue(Val(u"tray-status", k.pszStatus), true, false);
      ko.GetIntegerFeature(Feat(u"tray-level")).SetValue(k.iLevel);
      // The device reports the paper; the effective paper is the same here.
      for (const char16_t* pszCol : {u"kvnd-effective-col/media-col/", u"media-col/"}) {
        // Skipped for both collections when null, so the reported and the effective paper are
        // unset together.
        if (k.pszSize != nullptr)
          ko.GetOptionFeatureFromContext(Path(std::u16string(pszCol) + u"kvnd-media-size-option"))
              .SetValue(Val(u"kvnd-media-size-option", k.pszSize), true, false);
        if (k.pszType != nullptr)
          ko.GetOptionFeatureFromContext(Path(std::u16string(pszCol) + u"media-type"))
              .SetValue(Val(u"media-type", k.pszType), true, false);
      }
      // Written once, outside the loop, because only the tray's media-col has a colour; its
      // effective paper consists of size and type.
      if (k.pszColour != nullptr)
        ko.GetOptionFeatureFromContext(Path(u"media-col/media-color")).SetValue(Val(u"media-color", k.pszColour), true, false);
    }
  }
  DataModelManager& Model() { return m_oHost.Model(); }
  // The cast gives null when the host made a different molecule or none, which is why the tests
  // check the pointer before using it. The place 10, 10 and the width 300 are in dialog units, and
  // the header test works out its expected rectangle from the same numbers.
  template <class T>
  T* Make(const UIMoleculeRecord& kr) {
    return dynamic_cast<T*>(m_oHost.Make(kr, true, POINT{10, 10}, 300));
  }
  // An unspecified value comes back as an empty string, so it can be told apart from a named value
  // such as automatic.
  std::u16string Option(const char16_t* psz) {
    ValueId o;
    Model().GetOptionFeature(Path(psz)).GetValue(o, DM::E_UNSUPPORTED_OK);
    return o.GetValueEnum() == DM::VAL_UNSPECIFIED ? u"" : std::u16string(o.GetValueName().GetLpcwstr());
  }
  // Writes as if another part of the program had changed the job; the molecule learns of it only
  // through the model.
  void Set(const char16_t* pszPath, const char16_t* pszLeaf, const char16_t* pszValue) {
    Model().GetOptionFeature(Path(pszPath)).SetValue(Val(pszLeaf, pszValue), true, false);
  }
  PaperHost& Host() { return m_oHost; }

 private:
  PaperHost m_oHost;
};

// The job settings' changes in the order the model reports them.
class TstWrites final : public IObserver {
 public:
  // Only changes made after construction are recorded, so a test makes its preparing writes first.
  // The ids are kept because the destructor has to name the same ones again.
  TstWrites(DataModelManager& ro, std::vector<SettingIdentifier> v) : m_ro(ro), m_v(std::move(v)) {
    for (const SettingIdentifier& k : m_v)
      m_ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), k, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
  // The model still refers to this object until it is unregistered, so it must be destroyed before
  // the page that owns the model.
  ~TstWrites() override {
    for (const SettingIdentifier& k : m_v)
      m_ro.UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), k, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
  // Registration is tied to this object's address; a copy would not be registered, yet its
  // destructor would unregister.
  TstWrites(const TstWrites&) = delete;
  TstWrites& operator=(const TstWrites&) = delete;
  void ProcessNotification(const INotification& kro, unsigned int) override {
    const auto fnTake = [this](const INotification& kr) {
      // Other kinds of notification are passed over, so the list holds nothing but the leaf
      // numbers of changed settings.
      if (const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&kr); kp != nullptr)
        m_viLeaves.push_back(static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum()));
    };
    // Changes can arrive singly or several in a bundle. Bundles are unpacked in their own order,
    // so m_viLeaves reads as one sequence either way.
    if (const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kro); kpBundle != nullptr) {
      for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) fnTake(it.GetNext());
    } else {
      fnTake(kro);
    }
  }
  std::vector<int> m_viLeaves;

 private:
  DataModelManager& m_ro;
  std::vector<SettingIdentifier> m_v;
};

// The row is the position shown in the list, after sorting and after restricted trays are dropped,
// not the index in the tray data.
std::u16string TstCell(UIListViewControl& ro, int iRow, int iColumn) {
  CXString cs;
  ro.getRowData(iRow, iColumn, cs, 260);
  return std::u16string(cs.GetLpcwstr());
}

// The trays are out of order on purpose, so that row and index differ: rows 0 to 3 show entries 1,
// 0, 3 and 2. Only tray-1 has na-letter and pink, and tray-2 and tray-3 share a size but not a
// type, so a pick of the wrong tray shows up in the job's paper. The bypass tray has no paper at
// all and is not ready.
const std::vector<TstTray> kvTstTrays = {
    {u"tray-2", u"iso-a4", u"stationery", u"white", 60},
    {u"tray-1", u"na-letter", u"transparency", u"pink", 100},
    {u"bypass-tray", nullptr, nullptr, nullptr, 30, u"not-ready"},
    {u"tray-3", u"iso-a4", u"transparency", u"white", 101},
};

TEST(UITraySummaryMolecule, NoTraysGiveAnEmptyList13HighInAMolecule22High) {
  TstPage o({}, true);
  auto* p = o.Make<UIPellorTraySummaryMolecule>(kTstEn);
  ASSERT_NE(p, nullptr);
  // The 13 stay when there are no rows and each tray adds 11, so four trays give 57. The molecule
  // is 9 higher than its list, 22 and 66, which is the offset at which the list starts below the
  // label.
  EXPECT_EQ(p->getListHeight(), 13);
  EXPECT_EQ(p->getSize().cy, 22);
  ASSERT_NE(p->getListView(), nullptr);
  EXPECT_EQ(p->getListView()->getItemCount(), 0);
  TstPage o4(kvTstTrays, true);
  auto* p4 = o4.Make<UIPellorTraySummaryMolecule>(kTstEn);
  EXPECT_EQ(p4->getListHeight(), 4 * 11 + 13);
  EXPECT_EQ(p4->getSize().cy, 4 * 11 + 22);
}

// The list's height follows its header: up to 17 pixels it is the rows'
// height, above it taller by the excess, at the same place.
TEST(UITraySummaryMolecule, AHeaderOver17PixelsMakesTheListTallerByTheExcess) {
  // These flags prove that the loop really met headers on both sides of the limit, one of exactly
  // 17 and one just over it. Without them the test could pass on a system whose fonts never reach
  // the limit.
  bool fAtMost17 = false, fOver17 = false, f17 = false, fJustOver = false;
  // A negative font height asks for a character height in pixels, so this runs from 6 to 24. Each
  // size gets a new page, because the font has to be set before the molecule is made and measured.
  for (LONG lFont = -6; lFont >= -24; lFont -= 1) {
    TstPage o(kvTstTrays, true);
    o.Host().UseFonts(lFont);
    auto* p = o.Make<UIPellorTraySummaryMolecule>(kTstEn);
    ASSERT_NE(p, nullptr);
    HWND hList = p->getListView()->ListViewBase::getWindow();
    HWND hHeader = reinterpret_cast<HWND>(SendMessageW(hList, LVM_GETHEADER, 0, 0));
    ASSERT_NE(hHeader, nullptr) << lFont;
    RECT rcHeader{}, rcList{}, rcItem{};
    ASSERT_TRUE(GetClientRect(hHeader, &rcHeader));
    ASSERT_TRUE(GetWindowRect(hList, &rcList));
    ASSERT_TRUE(SendMessageW(hHeader, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcItem)));
    const int kiHeader = rcHeader.bottom;
    // The header's items fill its full height, so the client height can stand for what the user
    // sees.
    EXPECT_EQ(rcItem.bottom, kiHeader) << lFont;
    // The rows' height in pixels, and the list's place, as the dialog units give them.
    RECT rcExpected{10, 10 + 9, 10 + 300, 10 + 9 + p->getListHeight()};
    // The conversion uses the host window's own font, so the expected pixels change with every
    // pass of the loop.
    MapDialogRect(o.Host().Window(), &rcExpected);
    RECT rcHost{};
    GetWindowRect(o.Host().Window(), &rcHost);
    const int kiRows = rcExpected.bottom - rcExpected.top;
    // A header of 17 adds nothing and one of 20 adds 3, so the rows keep the space they were given
    // and the list grows downwards only.
    EXPECT_EQ(rcList.bottom - rcList.top, kiRows + std::max(0, kiHeader - 17)) << lFont << " header " << kiHeader;
    // The list's rectangle is in screen coordinates; taking off the host's corner makes it
    // comparable with the mapped one.
    EXPECT_EQ(rcList.top - rcHost.top, rcExpected.top) << lFont;
    EXPECT_EQ(rcList.left - rcHost.left, rcExpected.left) << lFont;
    // The first row starts under the header.
    RECT rcRow{};
    // The message reads the wanted part of the item from left before it overwrites the rectangle,
    // so this has to be set first.
    rcRow.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(hList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcRow)));
    EXPECT_EQ(rcRow.top, kiHeader) << lFont;
    (kiHeader <= 17 ? fAtMost17 : fOver17) = true;
    f17 = f17 || kiHeader == 17;
    fJustOver = fJustOver || kiHeader == 18 || kiHeader == 19;  // the font sizes step by one or two pixels
  }
  EXPECT_TRUE(fAtMost17);
  EXPECT_TRUE(fOver17);
  EXPECT_TRUE(f17);
  EXPECT_TRUE(fJustOver);
}

TEST(UITraySummaryMolecule, RowsFollowTheSortersOrderWithImagesSizesColoursAndTypes) {
  TstPage o(kvTstTrays, true);
  auto* p = o.Make<UIPellorTraySummaryMolecule>(kTstEn);
  ASSERT_NE(p, nullptr);
  UIListViewControl& rList = *p->getListView();
  ASSERT_EQ(rList.getColumnCount(), 4);
  ASSERT_EQ(rList.getItemCount(), 4);
  // The sorter's order: the numbered trays, then the bypass tray.
  EXPECT_EQ(p->getRowTrays(), (std::vector<int>{1, 0, 3, 2}));
  EXPECT_EQ(TstCell(rList, 0, 0), std::u16string(Val(u"tray-name", u"tray-1").GetDisplayString().GetLpcwstr()));
  // An unset size, colour or type is shown as this text, not as an empty cell; all three cells of
  // the bypass row have it.
  const std::u16string kstrUnknown(TextResourceLoader::LoadStringW(3202).GetLpcwstr());
  EXPECT_EQ(TstCell(rList, 0, 2), std::u16string(Val(u"media-color", u"pink").GetDisplayString().GetLpcwstr()));
  EXPECT_EQ(TstCell(rList, 0, 3), std::u16string(Val(u"media-type", u"transparency").GetDisplayString().GetLpcwstr()));
  EXPECT_EQ(TstCell(rList, 3, 1), kstrUnknown);
  EXPECT_EQ(TstCell(rList, 3, 2), kstrUnknown);
  EXPECT_EQ(TstCell(rList, 3, 3), kstrUnknown);
  // Row 1 is tray-2 with iso-a4. The test asks only for some text other than the unknown one, so
  // it does not depend on how the size is worded.
  EXPECT_NE(TstCell(rList, 1, 1), kstrUnknown);
  EXPECT_FALSE(TstCell(rList, 1, 1).empty());
  // The pictures follow the rows, not the data. The bypass tray's level of 30 plays no part, since
  // it is not ready.
  const int kaiImages[] = {5, 3, 6, 0};  // 100, 60, 101, not-ready
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rList.getItemImageIndex(i), kaiImages[i]) << i;
  // Without the job's paper colour the type is in column 2.
  TstPage oNoColour(kvTstTrays, false);
  auto* pNoColour = oNoColour.Make<UIPellorTraySummaryMolecule>(kTstEn);
  // The same four-column definition is used here; the molecule itself leaves the colour column out
  // when the job has no paper colour.
  ASSERT_EQ(pNoColour->getListView()->getColumnCount(), 3);
  EXPECT_EQ(TstCell(*pNoColour->getListView(), 0, 2),
            std::u16string(Val(u"media-type", u"transparency").GetDisplayString().GetLpcwstr()));
  SetOfSettingIds oEdited, oEditedNoColour;
  p->addEditedSettings(oEdited);
  pNoColour->addEditedSettings(oEditedNoColour);
  // The counts match what a pick can write: size, type, colour and tray, or one fewer without the
  // colour.
  EXPECT_EQ(oEdited.GetSize(), 4u);
  EXPECT_EQ(oEditedNoColour.GetSize(), 3u);
}

TEST(UITraySummaryMolecule, APickWritesTheTraysPaperThenTheTrayAndTheRowStaysSelected) {
  TstPage o(kvTstTrays, true);
  auto* p = o.Make<UIPellorTraySummaryMolecule>(kTstEn);
  ASSERT_NE(p, nullptr);
  UIListViewControl& rList = *p->getListView();
  EXPECT_EQ(rList.getSelectedItemCount(), 0);  // the job's tray is automatic
  // Size, type and colour are written before the tray (each only when it
  // differs: the job's size is another one here).
  o.Set(u"kvnd-effective-col/media-col/kvnd-media-size-option", u"kvnd-media-size-option", u"iso-a4");
  // Created after the size was set above, so that write is not in the record.
  auto apoWrites = std::make_unique<TstWrites>(
      o.Model(), std::vector<SettingIdentifier>{Path(u"media-col/input-tray"),
                                                Path(u"kvnd-effective-col/media-col/kvnd-media-size-option"),
                                                Path(u"kvnd-effective-col/media-col/media-type"),
                                                Path(u"media-col/media-color")});
  rList.selectItem(0);
  // By number these are size, type, colour and tray. The tray goes last because a job size that
  // the job's tray lacks sends the tray back to automatic, as a later step of this test shows; the
  // paper has to fit by the time the tray is written.
  EXPECT_EQ(apoWrites->m_viLeaves, (std::vector<int>{168, 175, 174, 193}));
  // Ends the recording here, before the changes that follow.
  apoWrites.reset();
  EXPECT_EQ(o.Option(u"media-col/input-tray"), u"tray-1");
  EXPECT_EQ(o.Option(u"kvnd-effective-col/media-col/kvnd-media-size-option"), u"na-letter");
  EXPECT_EQ(o.Option(u"kvnd-effective-col/media-col/media-type"), u"transparency");
  EXPECT_EQ(o.Option(u"media-col/media-color"), u"pink");
  EXPECT_EQ(rList.getSelection(-1), 0);
  // The job's tray changed elsewhere: its row is selected and its paper written.
  o.Set(u"media-col/input-tray", u"input-tray", u"tray-2");
  // tray-2 is entry 0 of the data but row 1 of the list.
  EXPECT_EQ(rList.getSelection(-1), 1);
  EXPECT_EQ(o.Option(u"kvnd-effective-col/media-col/kvnd-media-size-option"), u"iso-a4");
  EXPECT_EQ(o.Option(u"media-col/media-color"), u"white");
  // A job size the tray lacks resets the tray to automatic.
  o.Set(u"kvnd-effective-col/media-col/kvnd-media-size-option", u"kvnd-media-size-option", u"na-letter");
  // tray-2 holds iso-a4, so na-letter no longer fits it. Automatic has no row, hence the empty
  // selection.
  EXPECT_EQ(o.Option(u"media-col/input-tray"), u"automatic");
  EXPECT_EQ(rList.getSelectedItemCount(), 0);
  // The bypass tray's unset paper leaves the job's paper as it is.
  rList.selectItem(3);
  // The na-letter set in the step before is still there afterwards, which shows that an unset size
  // is skipped and not written as an empty one.
  EXPECT_EQ(o.Option(u"media-col/input-tray"), u"bypass-tray");
  EXPECT_EQ(o.Option(u"kvnd-effective-col/media-col/kvnd-media-size-option"), u"na-letter");
}

TEST(UITraySummaryMolecule, PhKeepsTheJobsTrayMarkedAndDrawsAMismatchBlackOnPaleYellow) {
  TstPage o(kvTstTrays, false);
  auto* p = o.Make<UIGlinterTraySummaryMolecule>(kTstPh);
  ASSERT_NE(p, nullptr);
  UIListViewControl& rList = *p->getListView();
  ASSERT_EQ(rList.getColumnCount(), 3);
  rList.selectItem(1);  // tray-2: A4 stationery
  EXPECT_EQ(o.Option(u"media-col/input-tray"), u"tray-2");
  EXPECT_EQ(o.Option(u"kvnd-effective-col/media-col/kvnd-media-size-option"), u"iso-a4");
  // This molecule treats a mismatch differently from the other: a job size the tray lacks leaves
  // the tray and its row as they are and only turns this answer to false.
  EXPECT_TRUE(p->getSelectionMatches());
  // Any type matches an unspecified job type; another size does not.
  o.Model().GetOptionFeature(Path(u"kvnd-effective-col/media-col/media-type")).SetIsSpecified(false, false);
  EXPECT_TRUE(p->getSelectionMatches());
  o.Set(u"kvnd-effective-col/media-col/kvnd-media-size-option", u"kvnd-media-size-option", u"na-letter");
  EXPECT_FALSE(p->getSelectionMatches());
  EXPECT_EQ(o.Option(u"media-col/input-tray"), u"tray-2");
  EXPECT_EQ(rList.getSelection(-1), 1);
  // The picture: the selected row black on 0x80FFFF.
  const std::string kstrPng = "tray_summary_mismatch.png";
  ASSERT_TRUE(plat::SaveWindowPng(o.Host().Window(), kstrPng));
  std::ifstream is(kstrPng, std::ios::binary);
  const std::vector<char> kvBytes((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
  plat::IconPixels oPixels;
  ASSERT_TRUE(plat::DecodePicture(kvBytes.data(), kvBytes.size(), oPixels));
  RECT rcCell{};
  // Row 1, column 1 is the size cell of tray-2. The point tested lies 3 pixels in from its lower
  // right corner, clear of the text, so it gives the cell's background.
  ASSERT_TRUE(rList.getCellRect(1, 1, &rcCell, false));
  POINT pt{rcCell.right - 3, rcCell.bottom - 3};
  // The cell is measured in the list's coordinates, but the picture shows the whole host window.
  MapWindowPoints(rList.ListViewBase::getWindow(), o.Host().Window(), &pt, 1);
  ASSERT_LT(pt.y, oPixels.cy);
  // A Windows colour value keeps blue in its high byte, so 0x80FFFF is red FF, green FF, blue 80.
  // The decoded picture has red first, which makes the same colour 0xFFFF80 once the alpha byte is
  // masked off.
  EXPECT_EQ(oPixels.vArgb[size_t(pt.y) * size_t(oPixels.cx) + size_t(pt.x)] & 0xFFFFFFu, 0xFFFF80u);
  // The job's tray automatic: nothing selected.
  o.Set(u"media-col/input-tray", u"input-tray", u"automatic");
  EXPECT_EQ(rList.getSelectedItemCount(), 0);
}

TEST(UITraySummaryMolecule, CustomDrawStagesAskForItemsThenCellsAndDrawCellsThemselves) {
  TstPage o(kvTstTrays, true);
  auto* p = o.Make<UIPellorTraySummaryMolecule>(kTstEn);
  ASSERT_NE(p, nullptr);
  HWND hList = p->getListView()->ListViewBase::getWindow();
  // The cell stage really draws, so the made-up notification needs a working device context.
  HDC hdc = GetDC(hList);
  // The answers form a chain. The first stage asks for item notices, the item stage asks for one
  // notice per cell, and the cell stage tells the control to skip its own drawing. If an earlier
  // answer were the default, the later stages would not be sent. The first two cases differ only
  // in the item state: with 0 the chain does not start.
  const struct {
    DWORD dwStage;
    UINT uState;
    DWORD_PTR dwItem;
    LRESULT lAnswer;
  } kaCases[] = {{CDDS_PREPAINT, 0, 0, CDRF_DODEFAULT},
                 {CDDS_PREPAINT, 1, 0, CDRF_NOTIFYITEMDRAW},
                 {CDDS_ITEMPREPAINT, 0, 1, CDRF_NOTIFYSUBITEMDRAW},
                 {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0, 1, CDRF_SKIPDEFAULT},
                 {CDDS_POSTPAINT, 0, 0, CDRF_DODEFAULT}};
  for (const auto& k : kaCases) {
    NMLVCUSTOMDRAW oDraw{};
    oDraw.nmcd.hdr.hwndFrom = hList;
    oDraw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hList));
    oDraw.nmcd.hdr.code = NM_CUSTOMDRAW;
    oDraw.nmcd.dwDrawStage = k.dwStage;
    oDraw.nmcd.uItemState = k.uState;
    oDraw.nmcd.dwItemSpec = k.dwItem;
    oDraw.nmcd.hdc = hdc;
    _UIWindowsMessage oMessage{};
    oMessage.message = WM_NOTIFY;
    oMessage.lParam = reinterpret_cast<LPARAM>(&oDraw);
    // The message counts as handled at every stage, also when the answer is the default; the
    // answer itself travels in result.
    EXPECT_TRUE(p->handleMessage(oMessage));
    EXPECT_EQ(oMessage.result, k.lAnswer) << k.dwStage;
  }
  ReleaseDC(hList, hdc);
}

// A tray a context-based restriction takes away has no row; the rows after
// it still stand for their own trays.
TEST(UITraySummaryMolecule, ARestrictedTrayHasNoRowAndLaterRowsPickTheirOwnTrays) {
  TstPage o(kvTstTrays, true, u"tray-2");
  auto* p = o.Make<UIPellorTraySummaryMolecule>(kTstEn);
  ASSERT_NE(p, nullptr);
  UIListViewControl& rList = *p->getListView();
  ASSERT_EQ(rList.getItemCount(), 3);
  // Entry 0, tray-2, is gone, and row 1 now stands for entry 3. A molecule that took the row
  // number for the tray's index would write the wrong tray from here on.
  EXPECT_EQ(p->getRowTrays(), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(TstCell(rList, 1, 0), std::u16string(Val(u"tray-name", u"tray-3").GetDisplayString().GetLpcwstr()));
  rList.selectItem(1);
  EXPECT_EQ(o.Option(u"media-col/input-tray"), u"tray-3");
  EXPECT_EQ(o.Option(u"kvnd-effective-col/media-col/kvnd-media-size-option"), u"iso-a4");
  // The row is deselected first, so that the pick after it starts from an empty selection.
  rList.deselectItem(1);
  rList.selectItem(2);
  EXPECT_EQ(o.Option(u"media-col/input-tray"), u"bypass-tray");
  EXPECT_EQ(rList.getSelection(-1), 2);
  // The same in the Ph list.
  TstPage oPh(kvTstTrays, false, u"tray-2");
  auto* pPh = oPh.Make<UIGlinterTraySummaryMolecule>(kTstPh);
  ASSERT_EQ(pPh->getListView()->getItemCount(), 3);
  pPh->getListView()->selectItem(1);
  EXPECT_EQ(oPh.Option(u"media-col/input-tray"), u"tray-3");
}

// The widths go under "Feature193" on commit and are shown by the next
// list; a saved list shorter than the columns leaves the rest their share.
TEST(UITraySummaryMolecule, TheColumnWidthsAreStoredUnderTheTrayFeatureAndReadBack) {
  TstPage o(kvTstTrays, true);
  auto* p = o.Make<UIPellorTraySummaryMolecule>(kTstEn);
  ASSERT_NE(p, nullptr);
  // The widths are set on the control's window, as a user dragging the header would do, so the
  // molecule has to read them back from there when it commits.
  const HWND khwnd = p->getListView()->ListViewBase::getWindow();
  const int kaiWidths[] = {77, 55, 44, 33};
  for (int i = 0; i < 4; ++i) SendMessageW(khwnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), kaiWidths[i]);
  p->commitData();
  // The number in the name is the feature of the first column, the tray. The widths are saved as
  // text, one entry per column.
  CXString csValue(u"Feature193");
  const std::vector<CXString> kvSaved = UITableDataUtility::LoadColumnData(csValue, OrdanUtilities::ConvertPrinterNameToRegistryKey(CXString(), nullptr));
  ASSERT_EQ(kvSaved.size(), 4u);
  EXPECT_EQ(std::u16string(kvSaved[1].GetLpcwstr()), u"55");
  auto* pNext = o.Make<UIPellorTraySummaryMolecule>(kTstEn);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pNext->getListView()->listViewGetColumnWidth(i), kaiWidths[i]) << i;
  // The Ph list saves three; the En list then takes them and its own share for the fourth.
  auto* pPh = o.Make<UIGlinterTraySummaryMolecule>(kTstPh);
  ASSERT_EQ(pPh->getListView()->getColumnCount(), 3);
  // This list shows three columns, so its commit replaces the four saved widths with three. The
  // first three keep their values because it had read them when it was made.
  pPh->commitData();
  auto* pAfter = o.Make<UIPellorTraySummaryMolecule>(kTstEn);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pAfter->getListView()->listViewGetColumnWidth(i), kaiWidths[i]) << i;
  // The earlier 33 must not come back, as the shorter list has replaced it; the fourth column
  // falls back to its share of the width.
  EXPECT_NE(pAfter->getListView()->listViewGetColumnWidth(3), kaiWidths[3]);
  EXPECT_GT(pAfter->getListView()->listViewGetColumnWidth(3), 0);
}

// The 14 x 14 row picture of index i as the list draws it on a pale yellow
// cell (its transparent green shows the cell), as RGB pixels.
std::vector<DWORD> TstRowPicture(int iIndex) {
  // The bitmaps are resources of the module that contains the molecule's code, which is found from
  // the address of one of its functions.
  HMODULE hModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&UITraySummaryMolecule::levelImageIndex));
  // Picture i has the resource number 341 + i, so the mismatch mark, picture 7, is 348. If it
  // cannot be loaded the result is empty, and the caller's check for 196 pixels (14 x 14) fails.
  HBITMAP hbm = LoadBitmapW(hModule, MAKEINTRESOURCEW(341 + iIndex));
  std::vector<DWORD> v;
  if (hbm == nullptr) return v;
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x) {
      const COLORREF kcr = GetPixel(hdc, x, y);
      // The colour is turned round to red first, so the pixels can be compared directly with those
      // of a decoded picture.
      v.push_back(kcr == RGB(0, 128, 0) ? 0xFFFF80u
                                         : (DWORD(GetRValue(kcr)) << 16) | (DWORD(GetGValue(kcr)) << 8) | DWORD(GetBValue(kcr)));
    }
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  DeleteObject(hbm);
  return v;
}

// Dialog 41 of the definition tables holds the Ph list: a pick there marks
// the job's tray, and with another job size the saved picture of the dialog
// shows the row on 0x80FFFF.
TEST(UITraySummaryMolecule, TheAdvancedPaperDialogShowsAMismatchedRowOnPaleYellow) {
  TstPage o(kvTstTrays, false);
  handlertest::DialogLauncher oDialogs(o.Model(), o.Host().M().Product());
  // The starting values fail the checks at the end, so the test cannot pass if the dialog never
  // opens or the callback stops early.
  int cRows = -1;
  DWORD dwPixel = 0;
  int cBlack = 0;
  std::vector<DWORD> vPicture;
  bool fSaved = false;
  const std::string kstrPng = "tray_dialog_41.png";
  // The callback is handed over before the dialog opens and runs while it is showing. An ASSERT
  // inside leaves only the callback, not the test, so what it finds is stored in the variables
  // above and checked after displayDialog returns.
  oDialogs.AnswerWith(
      [&](HWND hDlg, plat::DialogRobot&) {
        HWND hList = handlertest::DialogLauncher::FindClass(hDlg, u"SysListView32");
        ASSERT_NE(hList, nullptr);
        cRows = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
        LVITEMW oState{};
        oState.stateMask = LVIS_SELECTED;
        oState.state = LVIS_SELECTED;
        // Selecting through the control's own message makes it notify its parent, so the pick
        // takes the same path as a click.
        SendMessageW(hList, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&oState));
        EXPECT_EQ(o.Option(u"media-col/input-tray"), u"tray-2");
        // The pick has just written iso-a4, the size of tray-2. Changing it afterwards creates the
        // mismatch, and the picture must be saved only after that.
        o.Set(u"kvnd-effective-col/media-col/kvnd-media-size-option", u"kvnd-media-size-option", u"na-letter");
        fSaved = plat::SaveWindowPng(hDlg, kstrPng);
        RECT rcCell{};
        // For this message top holds the column and left the part wanted, while the row goes in
        // the first parameter; the rectangle is overwritten with the result.
        rcCell.top = 1;
        rcCell.left = LVIR_BOUNDS;
        SendMessageW(hList, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&rcCell));
        POINT pt{rcCell.right - 3, rcCell.bottom - 3};
        MapWindowPoints(hList, hDlg, &pt, 1);
        std::ifstream is(kstrPng, std::ios::binary);
        const std::vector<char> kvBytes((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
        plat::IconPixels oPixels;
        ASSERT_TRUE(plat::DecodePicture(kvBytes.data(), kvBytes.size(), oPixels));
        ASSERT_LT(pt.y, oPixels.cy);
        ASSERT_LT(pt.x, oPixels.cx);
        dwPixel = oPixels.vArgb[size_t(pt.y) * size_t(oPixels.cx) + size_t(pt.x)] & 0xFFFFFFu;
        // The row's text black; its first cell shows picture 7 (the
        // mismatch mark) where the level's picture stood.
        RECT rcText{};
        rcText.top = 1;
        rcText.left = LVIR_BOUNDS;
        SendMessageW(hList, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&rcText));
        // Two points are mapped, so both corners of the rectangle move to the dialog's
        // coordinates.
        MapWindowPoints(hList, hDlg, reinterpret_cast<POINT*>(&rcText), 2);
        for (LONG y = rcText.top; y < rcText.bottom && y < oPixels.cy; ++y)
          for (LONG x = rcText.left; x < rcText.right && x < oPixels.cx; ++x)
            if ((oPixels.vArgb[size_t(y) * size_t(oPixels.cx) + size_t(x)] & 0xFFFFFFu) == 0) ++cBlack;
        RECT rcFirst{};
        rcFirst.top = 0;
        rcFirst.left = LVIR_BOUNDS;
        SendMessageW(hList, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&rcFirst));
        // For column 0 the bounds cover the whole row, but their top left corner is still that of
        // the first cell. The picture is expected 3 pixels to the right of it and 1 below.
        POINT ptPicture{rcFirst.left + 3, rcFirst.top + 1};
        MapWindowPoints(hList, hDlg, &ptPicture, 1);
        for (LONG y = 0; y < 14; ++y)
          for (LONG x = 0; x < 14; ++x) {
            const LONG kx = ptPicture.x + x, ky = ptPicture.y + y;
            // A point outside the saved picture gets a value with its top byte set, which no
            // masked pixel can equal. The comparison then fails cleanly and nothing is read past
            // the end.
            vPicture.push_back(kx < oPixels.cx && ky < oPixels.cy
                                   ? oPixels.vArgb[size_t(ky) * size_t(oPixels.cx) + size_t(kx)] & 0xFFFFFFu
                                   : 0xFFFFFFFFu);
          }
      },
      false);
  oDialogs.Events()->displayDialog(41, o.Model().GetFeatures(), o.Host().Window());
  EXPECT_EQ(oDialogs.m_cShown, 1);
  EXPECT_EQ(cRows, 4);
  EXPECT_TRUE(fSaved);
  EXPECT_EQ(dwPixel, 0xFFFF80u);
  EXPECT_GT(cBlack, 0);
  // Picture 3 is what the level of 60 would show. The two must differ, or finding the mismatch
  // mark in the dialog would prove nothing.
  const std::vector<DWORD> kvMismatch = TstRowPicture(7), kvLevel = TstRowPicture(3);
  ASSERT_EQ(kvMismatch.size(), 196u);
  EXPECT_NE(kvMismatch, kvLevel);
  EXPECT_EQ(vPicture, kvMismatch);
}

}  // namespace
