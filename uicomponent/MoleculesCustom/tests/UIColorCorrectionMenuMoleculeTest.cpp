/*
 * Checks which colour corrections a menu offers, depending on its section data and the product,
 * and that a picked one reaches the model. A host struct builds the records and the model, and the
 * molecule creates the menu and hands it the product's id. The menu then filters its options when
 * the section appends the printer's own values. The tests look at this from three sides: the built
 * menu, the filter called directly on a list, and a scripted pick that is stored through the
 * molecule.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "UIColorCorrectionMenuMolecule.h"
#include "IDataUpdater.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIMenuControlData.h"
#include "UIMenuItemData.h"
#include "UIServices.h"

namespace {

// In an appending section 6018, 6019 and 6087 are expected to be left out for both products, 6017
// only for the listed one.
constexpr int kCcNone = 6017, kCcGray = 6018, kCcAuto = 6019, kCcCustom = 6087, kCcVivid = 6012,
              kCcPhoto = 6013;
// The two maps differ only in FAMPATH. C1N0 is also the id given by hand to the bare menu in the
// filter test.
constexpr const char16_t* kpszCcListed = u"COLORCAPABLE=Color;FAMPATH=C1N0;";
constexpr const char16_t* kpszCcOther = u"COLORCAPABLE=Color;FAMPATH=C2N0;";

// The text field holds the address of a string literal, which lives as long as the program, so an
// item can be copied freely.
UIMenuItemRecord CcItem(int iValue) {
  UIMenuItemRecord o{};
  o.feature = static_cast<UIFeatureReference>(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION);
  o.value = static_cast<uint64_t>(iValue);
  o.text = static_cast<UITextField>(reinterpret_cast<uintptr_t>(u"Correction"));
  return o;
}

// Adds nothing but the inherited constructors, which is enough for the host to make one from its
// model.
struct CcUpdater final : IDataUpdater {
  using IDataUpdater::IDataUpdater;
};

// One menu section over the colour correction, the model offering all six.
struct CcHost {
  // Fills the records from the inside out, each pointing at a member of this host, so a host must
  // not be copied or moved once built.
  CcHost(const char16_t* pszMap, std::vector<int> viListed, bool fAppend) : m_oModel(pszMap), m_vItems() {
    using namespace handlertest;
    m_oModel.Build([](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"color-adjustment-set"});
      NumOptions(r, u"color-adjustment-set", {kCcVivid, kCcPhoto, kCcNone, kCcGray, kCcAuto, kCcCustom}, kCcVivid);
    });
    for (int i : viListed) m_vItems.push_back(CcItem(i));
    // Takes the vector's buffer address, so all items have to be in before this line; a later
    // push_back could move them and leave the section pointing at freed memory.
    m_oSection = UIMenuSectionRecord{m_vItems.data(), static_cast<int32_t>(m_vItems.size())};
    m_oSection.bAddCapabilityValues = fAppend ? 1 : 0;
    m_oMenu = UIMenuRecord{static_cast<UIFeatureReference>(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION),
                           static_cast<UIFeatureReference>(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION),
                           nullptr,
                           0,
                           &m_oSection,
                           1};
    m_oControl = UIControlRecord{11, static_cast<UIFeatureReference>(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION),
                                 &m_oMenu};
    m_oRecord = UIMoleculeRecord{97, 6, 0, 1, 0, 0, 0, &m_oControl, 1, nullptr, 0, nullptr};
    m_apoData = std::make_unique<UIMoleculeData>(&m_oRecord);
  }
  // The struct carries raw pointers into the host. The tests declare the host before the molecule,
  // so the molecule is destroyed first.
  _UIMoleculeInitStruct init() {
    DataModelManager& ro = m_oModel.Model();
    return _UIMoleculeInitStruct{m_apoData.get(), &m_oIds, nullptr, &m_oServices, &m_oUpdater, &ro, nullptr,
                                 &m_oModel.Product(), ro.GetFeatures(), nullptr};
  }
  // Which of the values the built menu shows, in the order asked.
  std::vector<int> shown(UIPopupMenu& ro, std::initializer_list<int> il) {
    std::vector<int> v;
    for (int i : il) {
      CXString cs;
      // A true result is taken as the sign that the menu has the value; the text itself is not
      // looked at.
      if (ro.getItemText(SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(
                             DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION)),
                         i, cs))
        v.push_back(i);
    }
    return v;
  }
  handlertest::HandlerModel m_oModel;
  std::vector<UIMenuItemRecord> m_vItems;
  UIMenuSectionRecord m_oSection{};
  UIMenuRecord m_oMenu{};
  UIControlRecord m_oControl{};
  UIMoleculeRecord m_oRecord{};
  std::unique_ptr<UIMoleculeData> m_apoData;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  // Initialised before the constructor body runs, so it takes the model ahead of Build; m_oModel
  // has to stay declared above it.
  CcUpdater m_oUpdater{&m_oModel.Model()};
  pickonetest::TestPage m_oPage;
};

}  // namespace

TEST(UIColorCorrectionMenuMoleculeTest, AnAppendingSectionLeavesOutWhatMustNotBePickedAndNoneForTheListedProduct) {
  struct Case {
    const char* pszName;
    const char16_t* pszMap;
    std::vector<int> viListed;
    bool fAppend;
    std::vector<int> viShown;
  };
  // Without appending, the data is shown as listed, even 6017 on the listed product. With
  // appending, the filter also drops values the data lists: automatic and grey in the third case
  // are gone, though none, vivid and photo come in from the printer.
  const Case kaCases[] = {
      {"appended, other product", kpszCcOther, {kCcVivid}, true, {kCcNone, kCcVivid, kCcPhoto}},
      {"appended, listed product", kpszCcListed, {kCcVivid}, true, {kCcVivid, kCcPhoto}},
      {"appended, listed in the data too", kpszCcOther, {kCcAuto, kCcGray}, true, {kCcNone, kCcVivid, kCcPhoto}},
      {"listed only: kept as listed", kpszCcListed, {kCcAuto, kCcCustom, kCcGray, kCcNone}, false,
       {kCcNone, kCcGray, kCcAuto, kCcCustom}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    CcHost oHost(k.pszMap, k.viListed, k.fAppend);
    UIColorCorrectionMenuMolecule o(oHost.init());
    EXPECT_EQ(o.getProductUniqueId().Compare(oHost.m_oModel.Product().GetPrinterProductUniqueId()), 0);
    o.setLocationAndWidth(POINT{10, 10}, 120);
    o.initialize(oHost.m_oPage.hwnd(), oHost.m_oPage.font(), oHost.m_oPage.font(), nullptr);
    // The cast proves that the molecule made its own kind of menu and not the general one, which
    // would not filter.
    auto* pMenu = dynamic_cast<UIColorCorrectionPopupMenu*>(o.getPopupMenu());
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->getProductUniqueId().Compare(o.getProductUniqueId()), 0);
    EXPECT_EQ(oHost.shown(*pMenu, {kCcNone, kCcGray, kCcAuto, kCcVivid, kCcPhoto, kCcCustom}), k.viShown);
    o.deactivate();
  }
}

// In the first case automatic stands twice, and only the first goes; none and grey go too, which
// leaves automatic and vivid. The last case does not append, so its list stays as it was.
TEST(UIColorCorrectionMenuMoleculeTest, TheFilterRemovesOnlyTheFirstEntryOfEachValueAndFreesTheInitializersOwn) {
  CcHost oHost(kpszCcListed, {kCcVivid}, true);
  UIColorCorrectionPopupMenu oMenu(oHost.m_oPage.hwnd(), {}, nullptr, nullptr, POINT{0, 0}, &oHost.m_oIds,
                                   &oHost.m_oModel.Model(), nullptr, oHost.m_oModel.Model().GetFeatures(), 0);
  // No molecule is involved here, so the product id that makes 6017 drop out has to be set by
  // hand.
  oMenu.setProductUniqueId(CXString(u"C1N0"));
  struct Case {
    bool fAppend;
    std::vector<int> viBefore, viAfter;
  };
  for (const Case& k : {Case{true, {kCcAuto, kCcAuto, kCcVivid, kCcNone, kCcGray}, {kCcAuto, kCcVivid}},
                        Case{true, {kCcVivid}, {kCcVivid}}, Case{false, {kCcAuto, kCcNone}, {kCcAuto, kCcNone}}}) {
    // A deque keeps its elements in place when it grows at the end, so the pointers already in the
    // list stay valid.
    std::deque<UIOptionEntry> dOwned;  // entries of the section data
    UIOptionEntryList l;
    for (size_t i = 0; i < k.viBefore.size(); ++i) {
      // Every other entry is the initializer's own (new'd, no data).
      UIOptionEntry* p = i % 2 == 0 ? new UIOptionEntry : &dOwned.emplace_back();
      // Any non-null pointer serves as the mark here; a null one means the entry was made with new
      // and has to be deleted.
      if (i % 2 != 0) p->reserved = &dOwned;
      p->valueEnum = k.viBefore[i];
      l.push_back(p);
    }
    // Entries the filter takes out are no longer reachable from the list. In the first case these
    // are indexes 0, 3 and 4; 0 and 4 were made with new and so are the filter's to free, while 3
    // belongs to the deque.
    oMenu.customizeOptions(l, k.fAppend);
    std::vector<int> v;
    for (UIOptionEntry* p : l) v.push_back(p->valueEnum);
    EXPECT_EQ(v, k.viAfter);
    // Frees the survivors by the same mark; those in the deque go with it.
    for (UIOptionEntry* p : l)
      if (p->reserved == nullptr) delete p;
  }
}

#include "DialogRobot.h"
#include "UIPopupMenuItem.h"

TEST(UIColorCorrectionMenuMoleculeTest, TheRobotPicksAnAppendedCorrectionAndTheMoleculeStoresIt) {
  struct Case {
    int iPicked;
    bool fOffered;
  };
  for (const Case& k : {Case{kCcPhoto, true}, Case{kCcNone, true}, Case{kCcAuto, false}}) {
    SCOPED_TRACE(k.iPicked);
    CcHost oHost(kpszCcOther, {kCcVivid}, true);
    UIColorCorrectionMenuMolecule o(oHost.init());
    o.setLocationAndWidth(POINT{10, 10}, 120);
    o.initialize(oHost.m_oPage.hwnd(), oHost.m_oPage.font(), oHost.m_oPage.font(), nullptr);
    UIPopupMenu* pMenu = o.getPopupMenu();
    ASSERT_NE(pMenu, nullptr);
    pMenu->initialize();
    int iCommand = -1;
    for (const auto& krap : pMenu->getItems()) {
      // The menu's command ids are not the correction values, so the id is found through the
      // item's data; items without data are passed over.
      const UIMenuItemBaseData* kp = krap->getMenuItemData(krap->getId());
      if (kp != nullptr && kp->getValue() == k.iPicked) iCommand = krap->getId();
    }
    EXPECT_EQ(iCommand >= 0, k.fOffered);
    if (iCommand < 0) continue;
    plat::DialogRobot oRobot;
    // The pick is prepared first, because displayMenu does not return until the menu has its
    // answer.
    oRobot.PickMenuItem(static_cast<UINT>(iCommand));
    const UIMenuItemBaseData* kpChosen = pMenu->displayMenu(oHost.m_oServices);
    ASSERT_NE(kpChosen, nullptr);
    // The menu only returns the chosen item; this call is what writes the value to the model.
    o.processUserSelection(oHost.m_oPage.hwnd(), kpChosen);
    EXPECT_EQ(oHost.m_oModel.Option(u"color-adjustment-set"), k.iPicked);
  }
}
