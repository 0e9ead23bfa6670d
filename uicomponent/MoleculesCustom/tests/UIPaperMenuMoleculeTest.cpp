/*
 * Builds paper popup menus and their molecule over an in-memory data model and compares what they
 * show and write with expected numbers. A facts function declares features, options and rules;
 * PmPage makes a host from it and then fills the tray list, so the trays are in the model before a
 * menu exists. Menus are made from record structs that point into one another, and initialize()
 * turns them into entries that helpers read back as strings or tray lists. Molecule tests go one
 * step further and feed a choice, an event or a click, then read the model, the recorded reports
 * or a saved picture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../../constraintengine/Condition.h"
#include "../../../constraintengine/ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "ChildWindows.h"
#include "DialogRobot.h"
#include "EventId.h"
#include "GdiSurface.h"
#include "UIDefinitionRecords.h"
#include "UiPopupMenus.h"
#include "IConstraintMsgGenerator.h"
#include "IConstraintMsgRequest.h"
#include "IConstraintsIntegratorMkII.h"
#include "ValSet.h"
#include "EventWithFeatureNotification.h"
#include "IObserver.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "DevicelessSamplePrinter.h"
#include "RecordedReports.h"
#include "SetOfSettingIds.h"
#include "StringFeatureRef.h"
#include "TestText.h"
#include "UIEntryDefinitionRecords.h"
#include "UIMenuItemData.h"
#include "UIPaperMenu.h"
#include "UIPaperMenuMolecule.h"
#include "UIPaperMoleculeSupport.h"
#include "UIPaperTypeMenu.h"
#include "UiMenus.h"

namespace {

using papertest::NumOptions;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
using recordedreports::CountReports;
namespace DM = DataModelIds;

// Feature ids from the outermost collection down to the leaf. The type path {477, 210, 175} is the
// same feature as the text path "kvnd-effective-col/media-col/media-type": one test writes through
// the ids and reads back through the text.
const int32_t kaPmSize[] = {477, 210, 168};
const int32_t kaPmType[] = {477, 210, 175};
const UIFeaturePathRecord koPmSizePath{kaPmSize, 3};
const UIFeaturePathRecord koPmTypePath{kaPmType, 3};
// A path reference is the address of its record squeezed into the reference type, while single
// features are given as plain ids such as UIFeatureReference{2410}. The record must therefore live
// as long as every menu record holding the reference, which the namespace constants do.
UIFeatureReference PmRef(const UIFeaturePathRecord& kr) { return reinterpret_cast<UIFeatureReference>(&kr); }

// The sections are borrowed, not copied: only the pointer and the count go into the record, so a
// submenu's section array has to outlive the item.
UIMenuItemRecord PmItem(int iKind, UIFeatureReference feature, uint64_t value, const UIMenuSectionRecord* pSections = nullptr,
                        int iSections = 0) {
  return UIMenuItemRecord{iKind, feature, value, papertest::Literal(u"entry"), 0, 0, 0, 0, pSections, iSections, 0, 0, 0, 0};
}

// Filled by position in several tests, so the order of the fields is part of the contract. Level
// and weight are plain integers; the other fields are raw option values that are cast to the tag
// enum when a tray is loaded.
struct PmTray {
  int iName, iSize, iType, iColour, iLevel, iStatus, iFuser, iWeight;
};

// The device's trays and the job's paper; a second context for the front
// cover (a special page).
struct PmModel {
  // False changes only the current value of the connection feature. Trays given to the page are
  // still loaded, which lets a test show that the connection state alone takes the entries away.
  bool fConnected = true;
  // Colour and weight support of the job and the cover. The tray list has both features whatever
  // these flags say, so a tray can carry a colour or weight that the job cannot compare.
  bool fColour = true;
  bool fWeight = false;
  // Makes the automation feature supported and nothing more; no options or current value are
  // declared for it.
  bool fAutomation = false;
  bool fTypeSource = false;
  // Offered in this order, with the first one as the current value. When the list is empty the
  // feature is not declared at all.
  std::vector<int> viRecent;
  // Adds the clipping option and the actual hole punch unit. The unit starts as unknown, and a
  // test sets the value its case needs after the page is made.
  bool fPrePunchCheck = false;
  // Rules of the device: tray 7121 restricted for the job's input tray; the
  // fit-to-new-size feature disabled.
  bool fRestrictSecondTray = false;
  bool fDisableFit = false;
};

// A restriction message request with its text, and the generator that
// gives it back.
class PmRestrictionText final : public IConstraintMsgRequest {
 public:
  PmRestrictionText() : IConstraintMsgRequest(IConstraintMsgGenerator::CBR_MESSAGE) {}
  // Any two requests of this class are equal and neither is less than the other, so the two
  // comparisons agree and an ordered container would treat them as one key.
  bool IsEqual(const IConstraintMsgRequest& kro) const override { return dynamic_cast<const PmRestrictionText*>(&kro) != nullptr; }
  bool LessThan(const IConstraintMsgRequest&) const override { return false; }
};
class PmRestrictionGenerator final : public IConstraintMsgGenerator {
 public:
  PmRestrictionGenerator() : IConstraintMsgGenerator(CBR_MESSAGE) {}
  CXString GenerateMessage(const VecRequestType&) override { return CXString(u"Tray 2 is kept for the covers."); }
  // Unlike the request, a generator is equal only to itself; ordering by address matches that, so
  // two instances count as different generators.
  bool IsEqual(const IConstraintMsgGenerator& kro) const override { return this == &kro; }
  bool LessThan(const IConstraintMsgGenerator& kro) const override { return this < &kro; }
};

// Both rules take the connected state as their first condition and state in the second what must
// hold. They are independent, so a model can ask for either, both or none.
void PmRules(SourceDataIntegratorInterfaces& ro, const PmModel& k) {
  IConstraintsIntegratorMkII& roRules = ro.GetConstraintsIntegrator();
  const Condition koConnected(ConstrainableFeature(DM::FEAT_DEVICE_CONNECTION), DM::EQUAL_TO,
                              ValueId(DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA));
  if (k.fRestrictSecondTray) {
    // Request and generator are both built with CBR_MESSAGE, the kind they have in common. The
    // generator is handed over under shared ownership, so nothing here has to keep it alive.
    roRules.AddConstraintMsgGenerator(OdqSharedPtr<IConstraintMsgGenerator>(new PmRestrictionGenerator()));
    ConstraintMkIIOptions oOptions(DM::DBE_DISABLE_CONTROLS);
    oOptions.SetConstraintMsgRequest(ConstraintMkIIOptions::MsgRequestPtr(new PmRestrictionText()));
    // The second condition names the allowed state: the job's input tray is not VAL_MEDIA_2. With
    // trays 7120 and 7121 holding the same medium, the entry that listed {7120, 7121} then lists
    // only {7120}.
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(
        new ConstraintMkIIDefinition(koConnected,
                                     Condition(ConstrainableFeature(Path(u"media-col/input-tray")),
                                               DM::NOT_EQUAL_TO, ValueId(DM::VAL_MEDIA_2)),
                                     oOptions)));
  }
  if (k.fDisableFit)
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
        koConnected,
        Condition(
            DisableCondition(ConstrainableFeature(DM::FEAT_FIT_TO_NEW_SIZE), DM::IN_SET, ValSet())),
        ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS))));
}

// Declares collections from the top down: first the names at the root, then the children of each,
// then the options of the leaves with their current value last. A feature left out of the support
// calls is meant to be missing for the code under test, so add new ones only behind a flag of the
// model.
void PmFacts(SourceDataIntegratorInterfaces& ro, const PmModel& k) {
  PmRules(ro, k);
  // Names supported at the root. The optional ones are appended by flag, and each goes to
  // Supported in a call of its own, so repeated calls for one parent have to add up.
  std::vector<std::u16string> vTop{u"kvnd-device-connection", u"input-trays-col", u"kvnd-fit-to-new-size",
                                   u"kvnd-priv-ui-advanced-paper-state", u"cover-front",
                                   u"kvnd-effective-col", u"media-col"};
  if (!k.viRecent.empty()) vTop.push_back(u"kvnd-priv-custom-media-type-mru");
  if (k.fTypeSource) vTop.push_back(u"kvnd-custom_media-types-source");
  if (k.fAutomation) vTop.push_back(u"kvnd-priv-ui-automation-mode");
  if (k.fPrePunchCheck) vTop.insert(vTop.end(), {u"kvnd-device-clips-punched-media", u"installable-options-actual-col"});
  for (const std::u16string& ks : vTop) Supported(ro, u"", {ks.c_str()});
  NumOptions(ro, u"kvnd-device-connection",
             {DM::VAL_DEVICE_CONNECTION_NONE, DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA},
             k.fConnected ? DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA : DM::VAL_DEVICE_CONNECTION_NONE);
  NumOptions(ro, u"kvnd-fit-to-new-size",
             {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_NA_NUMBER_10_ENVELOPE,
              DM::VAL_MEDIA_SIZE_OPTION_JP_HAGAKI_POSTCARD},
             DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  NumOptions(ro, u"kvnd-priv-ui-advanced-paper-state",
             {DM::VAL_PRIV_UI_ADVANCED_PAPER_STATE_APS_NORMAL, DM::VAL_PRIV_UI_ADVANCED_PAPER_STATE_APS_NO_FORCE_TRAY},
             DM::VAL_PRIV_UI_ADVANCED_PAPER_STATE_APS_NO_FORCE_TRAY);
  if (!k.viRecent.empty()) NumOptions(ro, u"kvnd-priv-custom-media-type-mru", k.viRecent, k.viRecent.front());
  if (k.fPrePunchCheck) {
    NumOptions(ro, u"kvnd-device-clips-punched-media",
               {DM::VAL_DEVICE_CLIPS_PUNCHED_MEDIA_MEDIA, DM::VAL_DEVICE_CLIPS_PUNCHED_MEDIA_DOES_NOT_CLIP_PUNCHED_MEDIA},
               DM::VAL_DEVICE_CLIPS_PUNCHED_MEDIA_MEDIA);
    Supported(ro, u"installable-options-actual-col", {u"installable-hole-punch-unit-actual"});
    NumOptions(ro, u"installable-options-actual-col/installable-hole-punch-unit-actual",
               {DM::VAL_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL_PUNCH_UNKNOWN, DM::VAL_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL_NOT_INSTALLED}, DM::VAL_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL_PUNCH_UNKNOWN);
  }
  // The same paper features are declared three times: for the job (empty prefix), the front cover
  // and the trays. The prefix ends in a slash so that it can be put straight before a name; the
  // slash is cut off where the collection itself is meant, "cover-front/" becoming "cover-front".
  for (const std::u16string& ks : {std::u16string(), std::u16string(u"cover-front/"), std::u16string(u"input-trays-col/")}) {
    if (!ks.empty()) Supported(ro, ks.substr(0, ks.size() - 1), {u"kvnd-effective-col", u"media-col"});
    Supported(ro, ks + u"kvnd-effective-col", {u"media-col"});
    Supported(ro, ks + u"kvnd-effective-col/media-col", {u"kvnd-media-size-option", u"media-type"});
    // The tray list gets colour and weight in any case, because loading a tray sets both. With
    // fColour false, "input-trays-col/media-col/media-color" exists but "media-col/media-color"
    // does not.
    if (k.fColour || ks == u"input-trays-col/") Supported(ro, ks + u"media-col", {u"media-color"});
    if (k.fWeight || ks == u"input-trays-col/") Supported(ro, ks + u"media-col", {u"media-weight-metric"});
    NumOptions(ro, ks + u"kvnd-effective-col/media-col/kvnd-media-size-option",
               {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_NA_NUMBER_10_ENVELOPE,
                DM::VAL_MEDIA_SIZE_OPTION_JP_HAGAKI_POSTCARD},
               DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
    NumOptions(ro, ks + u"kvnd-effective-col/media-col/media-type",
               {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_TYPE_ENVELOPE,
                DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED, DM::VAL_MEDIA_TYPE_CUSTOM1, DM::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_1,
                DM::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_2},
               DM::VAL_MEDIA_TYPE_STATIONERY);
    // The input tray exists only at the job, and only when the restriction rule that refers to it
    // is on. Otherwise the menu meets a job without that feature.
    if (k.fRestrictSecondTray && ks.empty()) {
      Supported(ro, u"media-col", {u"input-tray"});
      NumOptions(ro, u"media-col/input-tray", {DM::VAL_MEDIA_1, DM::VAL_MEDIA_2, DM::VAL_MEDIA_3},
                 DM::VAL_MEDIA_1);
    }
    // Same condition as for the support call above: options are given only to a colour feature
    // that was declared.
    if (k.fColour || ks == u"input-trays-col/")
      NumOptions(ro, ks + u"media-col/media-color", {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_COLOR_BLUE},
                 DM::VAL_MEDIA_COLOR_WHITE);
  }
  // Adds the tray's own features to the collection whose paper children the loop has already
  // declared.
  Supported(ro, u"input-trays-col", {u"tray-name", u"tray-level", u"tray-status", u"tray-fuser-position"});
  NumOptions(ro, u"input-trays-col/tray-name", {DM::VAL_MEDIA_1, DM::VAL_MEDIA_2, DM::VAL_MEDIA_3},
             DM::VAL_MEDIA_1);
  NumOptions(ro, u"input-trays-col/tray-status", {DM::VAL_TRAY_STATUS_EMPTY, DM::VAL_TRAY_STATUS_READY},
             DM::VAL_TRAY_STATUS_READY);
  NumOptions(ro, u"input-trays-col/tray-fuser-position", {DM::VAL_TRAY_FUSER_POSITION_POST_FUSER, DM::VAL_TRAY_FUSER_POSITION_PRE_FUSER},
             DM::VAL_TRAY_FUSER_POSITION_PRE_FUSER);
}

// Owns the host and with it the model. Declare it before the menus and molecules that use it, so
// that it is destroyed after them.
class PmPage {
 public:
  // The model is captured by value because callers often pass a temporary such as PmModel{}; the
  // facts function keeps a copy of its own for as long as the host holds it.
  explicit PmPage(const PmModel& k, const std::vector<PmTray>& kvTrays = {}, const char16_t* pszMap = nullptr)
      : m_oHost([k](SourceDataIntegratorInterfaces& ro) { PmFacts(ro, k); }, pszMap) {
    Load(kvTrays);
  }
  // Another printer's facts, with the trays loaded the same way.
  PmPage(std::function<void(SourceDataIntegratorInterfaces&)> fnFacts, const std::vector<PmTray>& kvTrays)
      : m_oHost(std::move(fnFacts)) {
    Load(kvTrays);
  }
  // Expects an empty tray list, since the element numbers start at 0 on each call. A second call
  // would append new elements but write its values into the first ones.
  void Load(const std::vector<PmTray>& kvTrays) {
    const ListOfValuesRef koTrays = m_oHost.Model().GetListOfValues(Path(u"input-trays-col"));
    for (size_t i = 0; i < kvTrays.size(); ++i) {
      const PmTray& kr = kvTrays[i];
      // The element has to be created before its paths can be addressed: the first pass adds
      // element 0, and the settings below then go to "input-trays-col[0]/".
      koTrays.CreateListOfFeatures();
      // The index is written as a single character, '0' + i, so this holds for ten trays at most;
      // tray index 1 gives "input-trays-col[1]/".
      const std::u16string ks = u"input-trays-col[" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"]/";
      Set(ks + u"tray-name", kr.iName);
      Set(ks + u"tray-status", kr.iStatus);
      Set(ks + u"tray-fuser-position", kr.iFuser);
      // Level and weight are integer features and go through another accessor than the option
      // values, without the cast to a tag value.
      m_oHost.Model().GetIntegerFeature(Path(ks + u"tray-level")).SetValue(kr.iLevel);
      Set(ks + u"kvnd-effective-col/media-col/kvnd-media-size-option", kr.iSize);
      Set(ks + u"kvnd-effective-col/media-col/media-type", kr.iType);
      Set(ks + u"media-col/media-color", kr.iColour);
      m_oHost.Model().GetIntegerFeature(Path(ks + u"media-col/media-weight-metric")).SetValue(kr.iWeight);
    }
  }
  // The bare numbers in the tests are values of this enum, so 6430 and the named letter constant
  // can be mixed freely.
  static ValueId Vl(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }
  void Set(const std::u16string& ks, int i) { m_oHost.Model().GetOptionFeature(Path(ks)).SetValue(Vl(i), true, false); }
  int Get(const std::u16string& ks) { return m_oHost.M().Option(ks); }
  // The context handed to a menu decides whose paper it reads: the root of the model for the job,
  // or the cover-front collection for the special page.
  ListOfFeaturesRef Job() { return m_oHost.Model().GetFeatures(); }
  ListOfFeaturesRef Cover() { return m_oHost.Model().GetListOfFeatures(Path(u"cover-front")); }
  PaperHost& Host() { return m_oHost; }

 private:
  PaperHost m_oHost;
};

// The entries of a platform menu in order: "-" a separator, else the
// entry's value with a letter for its setting's leaf ("t" type, "r" the
// recently used types, "v" any other).
std::string PmLayout(const UIPopupMenu& kro, const ListOfFeaturesRef& kroPath) {
  std::string s;
  // Walks the platform menu rather than the item list, so the string shows the order and the
  // separators that were really inserted.
  const HMENU kh = kro.getMenuHandle();
  for (int i = 0; i < GetMenuItemCount(kh); ++i) {
    if (!s.empty()) s += ' ';
    if ((GetMenuState(kh, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0) {
      s += '-';
      continue;
    }
    const int kiId = static_cast<int>(GetMenuItemID(kh, i));
    // The platform menu knows only an id. Each item is asked for the data of that id and answers
    // null when the id is not its own; the first match gives the value.
    for (const auto& krap : kro.getItems()) {
      const UIMenuItemBaseData* kp = krap->getMenuItemData(kiId);
      if (kp == nullptr) continue;
      const int kiLeaf = static_cast<int>(kp->getFeatureSetting(kroPath).GetLeafFeatureEnum());
      // Only the leaf tells a recently used type from the same type in the standard list: with
      // 6801 in both, the string holds "r6801" and later "t6801".
      s += kiLeaf == 2410 ? 'r' : 't';
      s += std::to_string(kp->getValue());
      break;
    }
  }
  return s;
}

// The type submenu's five sections (the fixed types, two placeholders, the
// standard types, custom1 and the like).
struct PmTypeSections {
  // Sections point at the item arrays of this same object, and the section data is built on those
  // sections. The object must stay where it was constructed for as long as a menu uses it; moving
  // it would leave the pointers on the old one.
  PmTypeSections() {
    aItems1[0] = PmItem(0, PmRef(koPmTypePath), 6800);
    // The two placeholders carry 5001 and are told apart by their feature. With a custom type
    // source, the one on 2410 gives way to the recent types and the one on the type path to the
    // device's custom types, 10650 and 10651 in these facts.
    aItems2[0] = PmItem(0, UIFeatureReference{2410}, 5001);
    aItems3[0] = PmItem(0, PmRef(koPmTypePath), 5001);
    aItems4[0] = PmItem(0, PmRef(koPmTypePath), 6801);
    aItems4[1] = PmItem(0, PmRef(koPmTypePath), 6833);
    // The expected layouts list 6840 only without a custom type source; with one, the device's own
    // custom types are shown and this entry is gone.
    aItems5[0] = PmItem(0, PmRef(koPmTypePath), 6840);
    aSections[0] = UIMenuSectionRecord{aItems1, 1, 2};
    aSections[1] = UIMenuSectionRecord{aItems2, 1, 0, 0, 1, 0, 0, 1};
    aSections[2] = UIMenuSectionRecord{aItems3, 1, 0};
    aSections[3] = UIMenuSectionRecord{aItems4, 2, 0};
    aSections[4] = UIMenuSectionRecord{aItems5, 1, 0};
    for (const UIMenuSectionRecord& kr : aSections) vapoData.push_back(std::make_unique<UIMenuSectionData>(&kr));
  }
  // Hands out borrowed pointers to the first c sections; c must not exceed five. Sections(1) gives
  // the menu with the fixed types alone.
  std::vector<const UIMenuSectionData*> Sections(size_t c = 5) const {
    std::vector<const UIMenuSectionData*> v;
    for (size_t i = 0; i < c; ++i) v.push_back(vapoData[i].get());
    return v;
  }
  UIMenuItemRecord aItems1[1], aItems2[1], aItems3[1], aItems4[2], aItems5[1];
  UIMenuSectionRecord aSections[5];
  // Declared last and so destroyed first, before the records its elements were built from.
  std::vector<std::unique_ptr<UIMenuSectionData>> vapoData;
};

// Runs one set of records through seven combinations of source, context, size and type. With the
// recents 10651, 6801 and 6802, size 6430 lists all of them, 6441 drops the unoffered 6802, and
// 6449 lists none. The separators around the recent section stay even when it is empty, hence "-
// -" in the expected strings.
TEST(UIPaperTypeMenuTest, TheCustomTypeSourceDecidesThePlaceholdersAndTheSizeFiltersTheRecentTypes) {
  struct Case {
    const char* pszCase;
    bool fSource;
    bool fCover;
    int iSize;
    int iType;
    const char* pszLayout;
  };
  // 6802 is recently used but not offered by the job's type capability.
  const Case kaCases[] = {
      {"no source: no placeholders, no separators", false, false, 6430, 6800, "t6800 t6801 t6833 t6840"},
      {"a source: recent, device custom types, standard", true, false, 6430, 6800,
       "t6800 - r10651 r6801 r6802 - t10650 t10651 - t6801 t6833"},
      {"a card size lists no recent type", true, false, 6449, 6800, "t6800 - - t10650 t10651 - t6801 t6833"},
      {"an envelope size: the enabled ones", true, false, 6441, 6800, "t6800 - r10651 r6801 - t10650 t10651 - t6801 t6833"},
      {"an envelope size on a special page: none", true, true, 6441, 6800, "t6800 - - t10650 t10651 - t6801 t6833"},
      {"open on a special page: the enabled ones", true, true, 5001, 6806,
       "t6800 - r10651 r6801 - t10650 t10651 - t6801 t6833"},
      {"open at the job: none", true, false, 5001, 5001, "t6800 - - t10650 t10651 - t6801 t6833"},
  };
  const PmTypeSections koSections;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszCase);
    PmModel oModel;
    oModel.viRecent = {10651, 6801, 6802};
    PmPage oPage(oModel);
    // Size and type are set in the same context the menu is given. The other context keeps its
    // defaults, so a menu reading the wrong one would show another layout.
    const std::u16string ksPrefix = k.fCover ? u"cover-front/" : u"";
    oPage.Set(ksPrefix + u"kvnd-effective-col/media-col/kvnd-media-size-option", k.iSize);
    oPage.Set(ksPrefix + u"kvnd-effective-col/media-col/media-type", k.iType);
    UIPaperTypeMenu oMenu(oPage.Host().Window(), koSections.Sections(), nullptr, nullptr, POINT{0, 0},
                          &oPage.Host().Container().getControlIdGenerator(), &oPage.Host().Model(), nullptr,
                          k.fCover ? oPage.Cover() : oPage.Job(), 0, 0, k.fSource);
    // Entries come into being here, from the model as it is at this moment; all settings have to
    // be made before.
    oMenu.initialize();
    EXPECT_EQ(PmLayout(oMenu, k.fCover ? oPage.Cover() : oPage.Job()), k.pszLayout);
  }
}

// Given one section and a source, the menu puts the recent types in front of it, in the order of
// the recent list, followed by a separator.
TEST(UIPaperTypeMenuTest, ASingleSectionMenuShowsTheRecentTypesFirstAndTheirActionsFollowTheType) {
  PmModel oModel;
  oModel.viRecent = {6833, 10651};
  PmPage oPage(oModel);
  const PmTypeSections koSections;
  UIPaperTypeMenu oMenu(oPage.Host().Window(), koSections.Sections(1), nullptr, nullptr, POINT{0, 0},
                        &oPage.Host().Container().getControlIdGenerator(), &oPage.Host().Model(), nullptr, oPage.Job(),
                        0, 0, true);
  oMenu.initialize();
  EXPECT_EQ(PmLayout(oMenu, oPage.Job()), "r6833 r10651 - t6800");
  // The pre-punched type opens its dialog like the fixed entry does; the current type is checked.
  oPage.Set(u"kvnd-effective-col/media-col/media-type", 10651);
  // Builds the entries anew, so the check mark follows the type set just before: 10651 is the
  // second recent type and becomes the checked one, while 6833 in front stays unchecked.
  oMenu.initialize();
  const UIMenuItemBaseData* kpPunched = oMenu.getItems().front()->getMenuItemData(oMenu.getItems().front()->getId());
  ASSERT_NE(kpPunched, nullptr);
  EXPECT_EQ(kpPunched->getActionCode(), 30);
  // 238 is the same dialog id that the test of the refused dialog looks for in the reports.
  EXPECT_EQ(kpPunched->getActionParameter(), 238);
  EXPECT_EQ(oMenu.getItems()[1]->getState() & UIPopupMenuItem::kStateChecked, UIPopupMenuItem::kStateChecked);
  EXPECT_EQ(oMenu.getItems()[0]->getState() & UIPopupMenuItem::kStateChecked, 0u);
}

// A paper menu: the loaded trays first, then a tray submenu with the
// trays again and the fit-to-new-size submenu.
struct PmTrayMenu {
  // As with the type sections, records point into this object, here two levels deep: section,
  // submenu item, nested section, nested item. The object has to outlive the menu and stay in
  // place.
  PmTrayMenu() {
    aTrayHeader[0] = PmItem(10, UIFeatureReference{192}, 1);
    // The nested section repeats the item that stands for the loaded trays, so the submenu is
    // expected to hold as many tray entries as the top level.
    aNested[0] = PmItem(10, UIFeatureReference{192}, 1);
    aNestedSections[0] = UIMenuSectionRecord{aNested, 1, 2};
    // The item kind picks the class of the entry: kind 10 expands to the loaded trays, kind 6
    // becomes the tray submenu and kind 12 the fit-to-new-size submenu. The tests check this by
    // dynamic_cast.
    aSubmenus[0] = PmItem(6, UIFeatureReference{192}, 1, aNestedSections, 1);
    aSubmenus[1] = PmItem(12, UIFeatureReference{980}, 1);
    aSections[0] = UIMenuSectionRecord{aTrayHeader, 1, 2};
    aSections[1] = UIMenuSectionRecord{aSubmenus, 2, 0};
    for (const UIMenuSectionRecord& kr : aSections) vapoData.push_back(std::make_unique<UIMenuSectionData>(&kr));
  }
  std::vector<const UIMenuSectionData*> Sections() const { return {vapoData[0].get(), vapoData[1].get()}; }
  UIMenuItemRecord aTrayHeader[1], aNested[1], aSubmenus[2];
  UIMenuSectionRecord aNestedSections[1], aSections[2];
  std::vector<std::unique_ptr<UIMenuSectionData>> vapoData;
};

std::vector<UIPaperTrayMenuItem*> PmTrayEntries(const UIPopupMenu& kro) {
  // Collects the tray entries of this one menu; those inside a submenu need a call for that
  // submenu. The pointers belong to the menu, so fetch them again after another initialize().
  std::vector<UIPaperTrayMenuItem*> v;
  for (const auto& krap : kro.getItems())
    if (auto* p = dynamic_cast<UIPaperTrayMenuItem*>(krap.get())) v.push_back(p);
  return v;
}

// In field order: tray 7120, size 6430, type 6800, colour 6751, level 50, status 7569, fuser
// position 9850, weight 80. Size, type and colour equal the defaults of the job, so an unchanged
// copy is the current medium.
constexpr PmTray kPmLetterPlain{7120, 6430, 6800, 6751, 50, 7569, 9850, 80};

// The trays each tray entry of a menu lists, entry by entry.
std::vector<std::vector<int>> PmTrayLists(const UIPopupMenu& kro) {
  std::vector<std::vector<int>> vv;
  for (UIPaperTrayMenuItem* p : PmTrayEntries(kro)) vv.push_back(p->getTrays());
  return vv;
}

// The page's paper menu of the given records with the tray builder, initialised.
struct PmInitialisedTrayMenu {
  PmInitialisedTrayMenu(PmPage& roPage, const PmTrayMenu& kroRecords)
      : oBuilder(&roPage.Host().Model(), roPage.Job()),
        oMenu(&oBuilder, roPage.Host().Window(), kroRecords.Sections(), nullptr, nullptr, POINT{0, 0},
              &roPage.Host().Container().getControlIdGenerator(), &roPage.Host().Model(), nullptr, roPage.Job(), 0, 0,
              nullptr) {
    oMenu.initialize();
  }
  // The menu receives the builder's address, so the builder is declared first: it is then
  // constructed before the menu and destroyed after it.
  UIPaperTrayItemBuilder oBuilder;
  UIPaperMenu oMenu;
};

// Starts from one tray that is accepted and spoils a single field per case, so a missing entry can
// be put down to that field.
TEST(UIPaperMenuTest, EachLoadedMediumIsOneEntryListingItsTraysAndUnusableTraysAreLeftOut) {
  struct Case {
    const char* pszCase;
    std::vector<PmTray> vTrays;
    std::vector<std::vector<int>> vvTrays;  // per entry
  };
  // Differs from the first tray in its name only, which makes it the same medium: one entry with
  // the list {7120, 7121} instead of two entries.
  PmTray oSecond = kPmLetterPlain;
  oSecond.iName = 7121;
  // Takes a pointer to the field to change. The tray is also renamed to 7122, so an expected
  // {7122} cannot be mistaken for the unchanged 7120.
  auto with = [](int PmTray::*p, int i) {
    PmTray o = kPmLetterPlain;
    o.*p = i;
    o.iName = 7122;
    return o;
  };
  // Pins the edges of the level: 1 still gives an entry, while 0 and 101 give none. A different
  // type makes a second entry even though the size and colour agree.
  const Case kaCases[] = {
      {"two trays of one medium", {kPmLetterPlain, oSecond}, {{7120, 7121}}},
      {"level 0", {with(&PmTray::iLevel, 0)}, {}},
      {"level 101", {with(&PmTray::iLevel, 101)}, {}},
      {"level 1", {with(&PmTray::iLevel, 1)}, {{7122}}},
      {"empty", {with(&PmTray::iStatus, 7561)}, {}},
      {"post-fuser", {with(&PmTray::iFuser, 9849)}, {}},
      {"size unknown", {with(&PmTray::iSize, 5001)}, {}},
      {"another type", {kPmLetterPlain, with(&PmTray::iType, 6801)}, {{7120}, {7122}}},
  };
  const PmTrayMenu koRecords;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszCase);
    PmPage oPage(PmModel{}, k.vTrays);
    PmInitialisedTrayMenu oOpen(oPage, koRecords);
    UIPaperMenu& oMenu = oOpen.oMenu;
    EXPECT_EQ(PmTrayLists(oMenu), k.vvTrays);
    // The tray submenu is there with the device's trays, and holds the same entries.
    ASSERT_EQ(oMenu.getSubMenuItems().size(), 2u);
    EXPECT_NE(dynamic_cast<UIPopupMenuSubMenuTrayItem*>(oMenu.getSubMenuItems()[0]), nullptr);
    ASSERT_NE(oMenu.getSubMenuItems()[0]->getSubMenu(), nullptr);
    EXPECT_EQ(PmTrayEntries(*oMenu.getSubMenuItems()[0]->getSubMenu()).size(), k.vvTrays.size());
  }
}

// A tray the device restricts for the job's input tray gives no entry; the
// others still do. The fit-to-new-size submenu greys while its feature is
// disabled.
TEST(UIPaperMenuTest, ARestrictedTrayGivesNoEntryAndTheFitSubmenuGreysWhileItsFeatureIsDisabled) {
  struct Case {
    const char* pszCase;
    bool fRestrict, fDisableFit;
    std::vector<std::vector<int>> vvTrays;
    bool fFitGreyed;
  };
  // Two trays share one medium and the third has another type. Restricting 7121 then shortens the
  // first entry without removing it, and the entry of 7122 shows that other trays are untouched.
  PmTray oSecond = kPmLetterPlain, oThird = kPmLetterPlain;
  oSecond.iName = 7121;
  oThird.iName = 7122;
  oThird.iType = 6801;
  const Case kaCases[] = {
      {"no rules", false, false, {{7120, 7121}, {7122}}, false},
      {"tray 2 restricted", true, false, {{7120}, {7122}}, false},
      {"fit to new size disabled", false, true, {{7120, 7121}, {7122}}, true},
  };
  const PmTrayMenu koRecords;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszCase);
    PmModel oModel;
    oModel.fRestrictSecondTray = k.fRestrict;
    oModel.fDisableFit = k.fDisableFit;
    PmPage oPage(oModel, {kPmLetterPlain, oSecond, oThird});
    PmInitialisedTrayMenu oOpen(oPage, koRecords);
    UIPaperMenu& oMenu = oOpen.oMenu;
    EXPECT_EQ(PmTrayLists(oMenu), k.vvTrays);
    ASSERT_EQ(oMenu.getSubMenuItems().size(), 2u);
    UIPopupMenuItem* pFit = oMenu.getSubMenuItems()[1];
    ASSERT_NE(dynamic_cast<UIPopupMenuSubMenuFitToNewSizeItem*>(pFit), nullptr);
    // Compares the whole state and not just a bit, so a greyed submenu must carry no other state
    // flag.
    EXPECT_EQ(pFit->getState() == UIPopupMenuItem::kStateGrayed, k.fFitGreyed);
    // The fit submenu is the last item of the last section, so it is looked up as the last
    // position of the platform menu. The state kept by the item and the state the platform shows
    // are checked separately.
    const UINT kuState = GetMenuState(oMenu.getMenuHandle(), static_cast<UINT>(GetMenuItemCount(oMenu.getMenuHandle()) - 1),
                                    MF_BYPOSITION);
    EXPECT_NE(kuState & MF_POPUP, 0u);
    EXPECT_EQ((kuState & MF_GRAYED) != 0, k.fFitGreyed) << "the platform menu's last entry, the fit submenu, too";
  }
}

TEST(UIPaperMenuTest, WithoutADeviceReportingDataThereAreNoTrayEntriesAndNoTraySubmenu) {
  PmModel oModel;
  // The tray is loaded all the same, so the empty result comes from the connection value and not
  // from a lack of trays.
  oModel.fConnected = false;
  PmPage oPage(oModel, {kPmLetterPlain});
  const PmTrayMenu koRecords;
  PmInitialisedTrayMenu oOpen(oPage, koRecords);
  UIPaperMenu& oMenu = oOpen.oMenu;
  EXPECT_TRUE(PmTrayEntries(oMenu).empty());
  // The tray submenu is left out entirely rather than shown empty; the fit submenu, which does not
  // list trays, remains.
  ASSERT_EQ(oMenu.getSubMenuItems().size(), 1u);
  EXPECT_NE(dynamic_cast<UIPopupMenuSubMenuFitToNewSizeItem*>(oMenu.getSubMenuItems()[0]), nullptr);
  // A menu without a builder (the nested size menu) makes none either, and reports nothing.
  recordedreports::ClearReports();
  // A second page with a connected device leaves the null builder as the only reason for the
  // missing entries.
  PmPage oConnected(PmModel{}, {kPmLetterPlain});
  UIPaperMenu oNested(nullptr, oConnected.Host().Window(), koRecords.Sections(), nullptr, nullptr, POINT{0, 0},
                      &oConnected.Host().Container().getControlIdGenerator(), &oConnected.Host().Model(), nullptr,
                      oConnected.Job(), 0, 0, nullptr);
  oNested.initialize();
  EXPECT_TRUE(PmTrayEntries(oNested).empty());
  EXPECT_EQ(CountReports(u"Paper Tray Items can only be added"), 0u);
}

// The job keeps its default size and type, so only colour and weight can decide the check mark.
// Each is varied once with support in the job and, for the colour, once without.
TEST(UIPaperMenuTest, TheEntryOfTheCurrentMediumIsCheckedAndUnsupportedColourOrWeightIsNotCompared) {
  struct Case {
    const char* pszCase;
    bool fColour, fWeight;
    int iTrayColour, iTrayWeight;
    bool fChecked;
  };
  // In the third case the tray's 6754 differs from the job's white, yet the entry is checked
  // because the job has no colour to compare. In the last two, the job's weight is 0, so 80 does
  // not match and 0 does.
  const Case kaCases[] = {
      {"same medium", true, false, 6751, 80, true},
      {"another colour", true, false, 6754, 80, false},
      {"colour not supported", false, false, 6754, 80, true},
      {"weight supported, another weight", true, true, 6751, 80, false},
      {"weight supported, the same weight", true, true, 6751, 0, true},
  };
  const PmTrayMenu koRecords;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszCase);
    PmModel oModel;
    oModel.fColour = k.fColour;
    oModel.fWeight = k.fWeight;
    PmTray oTray = kPmLetterPlain;
    oTray.iColour = k.iTrayColour;
    oTray.iWeight = k.iTrayWeight;
    PmPage oPage(oModel, {oTray});
    // The job's weight feature exists only when the flag is set, and it needs a known value before
    // the menu compares it.
    if (k.fWeight) oPage.Host().Model().GetIntegerFeature(Path(u"media-col/media-weight-metric")).SetValue(0);
    PmInitialisedTrayMenu oOpen(oPage, koRecords);
    UIPaperMenu& oMenu = oOpen.oMenu;
    const std::vector<UIPaperTrayMenuItem*> kv = PmTrayEntries(oMenu);
    ASSERT_EQ(kv.size(), 1u);
    EXPECT_EQ((kv[0]->getState() & UIPopupMenuItem::kStateChecked) != 0, k.fChecked);
    // An unsupported colour is stored in the entry as 5001 and an unsupported weight as 0,
    // whatever the tray itself reports; this is how they drop out of the comparison.
    EXPECT_EQ(kv[0]->getTrayData()->m_iColour, k.fColour ? k.iTrayColour : 5001);
    EXPECT_EQ(kv[0]->getTrayData()->m_iWeight, k.fWeight ? k.iTrayWeight : 0);
  }
}

TEST(UIPaperMenuTest, InAutomationModeTheTrayEntriesArePlainStringsWithTheBuiltText) {
  for (bool fAutomation : {false, true}) {
    SCOPED_TRACE(fAutomation);
    PmModel oModel;
    oModel.fAutomation = fAutomation;
    PmPage oPage(oModel, {kPmLetterPlain});
    const PmTrayMenu koRecords;
    PmInitialisedTrayMenu oOpen(oPage, koRecords);
    UIPaperMenu& oMenu = oOpen.oMenu;
    const std::vector<UIPaperTrayMenuItem*> kv = PmTrayEntries(oMenu);
    ASSERT_EQ(kv.size(), 1u);
    // Without summary data the colour and type have no texts of their own.
    const std::u16string kstrText = ordantest::Str(kv[0]->getDisplayString());
    EXPECT_EQ(kstrText,
              ordantest::Str(UIPaperMolecules::pageSizeText(&oPage.Host().Model(), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)) +
                  u", , ");
    // Entries are normally drawn by their item and carry drawing data. In automation mode that
    // data is null and the platform menu gets a string; both sides are checked against the same
    // flag.
    EXPECT_EQ(kv[0]->getOwnerDrawData() == nullptr, fAutomation);
    const UINT kuState = GetMenuState(oMenu.getMenuHandle(), static_cast<UINT>(kv[0]->getId()), MF_BYCOMMAND);
    EXPECT_EQ((kuState & MF_OWNERDRAW) == 0, fAutomation);
    if (fAutomation) {
      // The platform can return a text only for a string entry, so this is read in automation mode
      // alone. It must equal the text built for the item, including the empty parts after the
      // commas.
      WCHAR sz[128] = {};
      GetMenuStringW(oMenu.getMenuHandle(), static_cast<UINT>(kv[0]->getId()), sz, 128, MF_BYCOMMAND);
      EXPECT_EQ(std::u16string(sz), kstrText);
    }
  }
}

// ---- the molecule ----

struct PmMoleculeRecord {
  // The controls point at the menu and summary records of this same object, and the menu at the
  // sections of the caller's PmTrayMenu. Both objects must outlive the molecule; since only
  // pointers are kept, a test may still change oMenu before the molecule is made.
  explicit PmMoleculeRecord(const PmTrayMenu& kroMenu, bool fSummaryFirst = true) {
    oMenu = UIMenuRecord{PmRef(koPmSizePath), static_cast<UIFeatureReference>(1), nullptr, 0, kroMenu.aSections, 2};
    oSummary = UISummaryRecord{0, 0, 0, nullptr, 0, nullptr, 0};
    const UIControlRecord koSummary{10, static_cast<UIFeatureReference>(1), &oSummary};
    const UIControlRecord koMenu{11, static_cast<UIFeatureReference>(1), &oMenu};
    // The summary normally comes before the menu. The reversed order exists for the test that
    // expects it to be reported.
    aControls[0] = fSummaryFirst ? koSummary : koMenu;
    aControls[1] = fSummaryFirst ? koMenu : koSummary;
    oRecord = UIMoleculeRecord{42, 6, 0, 1, 0, 0, 0, aControls, 2, nullptr, 0, nullptr};
  }
  UIMenuRecord oMenu{};
  UISummaryRecord oSummary{};
  UIControlRecord aControls[2]{};
  UIMoleculeRecord oRecord{};
};

// The sample printer's device data, and what its device reports besides:
// connected with data, and the media loaded in its trays (in the product the
// device interface's readers put them into the model).
void PmSamplePrinterWithTrays(SourceDataIntegratorInterfaces& ro) {
  // The sample printer and document data go in first; the calls below then add the connection and
  // the tray list on top.
  DevicelessSamplePrinter().IntegrateSourceData(ro);
  DevicelessDocumentPrinter().IntegrateSourceData(ro);
  Supported(ro, u"", {u"kvnd-device-connection", u"input-trays-col"});
  NumOptions(ro, u"kvnd-device-connection",
             {DM::VAL_DEVICE_CONNECTION_NONE, DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA},
             DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA);
  Supported(ro, u"input-trays-col", {u"tray-name", u"tray-level", u"tray-status", u"tray-fuser-position",
                                     u"kvnd-effective-col", u"media-col"});
  Supported(ro, u"input-trays-col/kvnd-effective-col", {u"media-col"});
  Supported(ro, u"input-trays-col/kvnd-effective-col/media-col", {u"kvnd-media-size-option", u"media-type"});
  Supported(ro, u"input-trays-col/media-col", {u"media-color", u"media-weight-metric"});
  NumOptions(ro, u"input-trays-col/kvnd-effective-col/media-col/kvnd-media-size-option",
             {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  NumOptions(ro, u"input-trays-col/kvnd-effective-col/media-col/media-type",
             {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_TRANSPARENCY}, DM::VAL_MEDIA_TYPE_STATIONERY);
  NumOptions(ro, u"input-trays-col/media-col/media-color", {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_COLOR_BLUE},
             DM::VAL_MEDIA_COLOR_WHITE);
  // Trays are named by VAL_MEDIA_TRAY_1 and VAL_MEDIA_TRAY_2 here, not by VAL_MEDIA_1 and so on as
  // in PmFacts. Tests using these facts rename the trays to 7153 and 7154 before loading them.
  NumOptions(ro, u"input-trays-col/tray-name", {DM::VAL_MEDIA_TRAY_1, DM::VAL_MEDIA_TRAY_2},
             DM::VAL_MEDIA_TRAY_1);
  NumOptions(ro, u"input-trays-col/tray-status", {DM::VAL_TRAY_STATUS_EMPTY, DM::VAL_TRAY_STATUS_READY},
             DM::VAL_TRAY_STATUS_READY);
  NumOptions(ro, u"input-trays-col/tray-fuser-position", {DM::VAL_TRAY_FUSER_POSITION_POST_FUSER, DM::VAL_TRAY_FUSER_POSITION_PRE_FUSER},
             DM::VAL_TRAY_FUSER_POSITION_PRE_FUSER);
}

// The sample printer's full paper menu, as the paper tab's definition record
// gives it, with Letter plain paper in tray 1 and A4 transparencies in tray
// 2: the robot opens it with its launch event and the size submenu, and the
// picture is saved and checked.
TEST(UIPaperMenuMoleculeTest, TheSamplePrintersFullPaperMenuWithTwoLoadedTraysOpensAndIsPictured) {
  // The two trays differ in size and type, so they give one entry each. The job is set to 6430 and
  // 6800 afterwards, which matches the first tray and makes its entry the checked one.
  PmTray oPlain = kPmLetterPlain, oTransparency = kPmLetterPlain;
  oPlain.iName = 7153;
  oTransparency.iName = 7154;
  oTransparency.iSize = 6436;
  oTransparency.iType = 6801;
  PmPage oPage(PmSamplePrinterWithTrays, {oPlain, oTransparency});
  oPage.Set(u"kvnd-effective-col/media-col/kvnd-media-size-option", 6430);
  oPage.Set(u"kvnd-effective-col/media-col/media-type", 6800);
  const UIMoleculeRecord* kpRecord = FindUIMoleculeRecord("mol_paper_menu_full");
  ASSERT_NE(kpRecord, nullptr);
  oPage.Host().UseFonts();
  auto* pMolecule = dynamic_cast<UIPaperMenuMolecule*>(oPage.Host().Make(*kpRecord));
  ASSERT_NE(pMolecule, nullptr);
  // If the variable is set, the picture goes to that directory and is kept; otherwise it goes to
  // the temporary directory and is removed at the end. The process id in the name keeps test
  // processes running at the same time from writing the same file.
  const char* kpszKeep = std::getenv("ORDAN_TEST_PNG_DIR");
  const std::string kstrPng = (kpszKeep != nullptr ? std::string(kpszKeep) + "/" : ::testing::TempDir()) +
                              "paper-menu-full-" + std::to_string(getpid()) + ".png";
  // Filled by the callback while the menu is open and examined after it has closed, because the
  // entries' rectangles and submenu handles can be read only while they are shown.
  std::vector<plat::ShownMenuEntry> vTop, vSize;
  bool fSaved = false;
  plat::DialogRobot oRobot;
  // Has to be set up before the event below: the callback runs while the menu is shown, inside the
  // call that opens it. The submenu is opened before the picture is saved, so that both menus are
  // in it.
  oRobot.DismissMenu([&](HMENU h) {
    vTop = plat::ShownMenuEntries(h);
    // The size submenu follows the two tray entries and a separator.
    if (vTop.size() > 3 && plat::HoverMenuEntry(h, 3) && vTop[3].hSubMenu != nullptr)
      vSize = plat::ShownMenuEntries(vTop[3].hSubMenu);
    fSaved = plat::SaveShownMenuPng(kstrPng);
  });
  // Event 21026 with the molecule's launch feature opens the menu, just as the real launch does.
  // The call returns after the robot has dismissed the menu.
  oPage.Host().Model().ProcessEvent(EventWithFeatureNotification(
      EventId(static_cast<DM::EventEnum>(21026)), pMolecule->getLaunchFeatureId(), oPage.Host().Window()));
  // One entry per loaded medium with its size and type; the job's paper is
  // the first tray's, so that entry is checked. The printer has no colours.
  const std::vector<UIPaperTrayMenuItem*> kvEntries = PmTrayEntries(*pMolecule->getPopupMenu());
  ASSERT_EQ(kvEntries.size(), 2u);
  const std::u16string kstrLetter =
      ordantest::Str(UIPaperMolecules::pageSizeText(&oPage.Host().Model(), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
  // rfind with start 0 can match only at the very beginning, so this tests that the text starts
  // with the size and a comma.
  EXPECT_EQ(ordantest::Str(kvEntries[0]->getDisplayString()).rfind(kstrLetter + u", ", 0), 0u);
  EXPECT_NE(kvEntries[0]->getState() & UIPopupMenuItem::kStateChecked, 0u);
  EXPECT_EQ(kvEntries[1]->getState() & UIPopupMenuItem::kStateChecked, 0u);
  EXPECT_EQ(kvEntries[0]->getTrays(), std::vector<int>{7153});
  EXPECT_EQ(kvEntries[1]->getTrays(), std::vector<int>{7154});
  // The submenus read as what they choose, never as a value's name ("Other").
  std::vector<std::u16string> vSubmenus;
  for (const auto& krap : pMolecule->getPopupMenu()->getItems())
    if (dynamic_cast<UIPopupMenuSubMenuItem*>(krap.get()) != nullptr)
      vSubmenus.push_back(ordantest::Str(krap->getDisplayString()));
  EXPECT_EQ(vSubmenus, (std::vector<std::u16string>{u"Paper Size", u"Paper Type"}));
  pMolecule->deactivate();
  ASSERT_GE(vTop.size(), 4u) << "two loaded media, a separator, the submenus";
  // One entry per loaded medium, drawn by its item.
  const UINT kuOwnerDrawn = 0x0100u;
  EXPECT_NE(vTop[0].uFlags & kuOwnerDrawn, 0u);
  EXPECT_NE(vTop[1].uFlags & kuOwnerDrawn, 0u);
  EXPECT_NE(vTop[2].uFlags & MF_SEPARATOR, 0u);
  EXPECT_NE(vTop[3].uFlags & MF_POPUP, 0u);
  ASSERT_FALSE(vSize.empty()) << "the size submenu opened";
  ASSERT_TRUE(fSaved);
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
  ASSERT_TRUE(sp);
  // The picture holds both menus side by side.
  RECT rcAll = vTop.front().rc;
  // Widens the rectangle over the entries of both menus. The picture must be at least that wide,
  // which it would not be if only the top menu had been drawn.
  for (const auto* kpv : {&vTop, &vSize})
    for (const plat::ShownMenuEntry& k : *kpv) {
      rcAll.left = std::min(rcAll.left, k.rc.left);
      rcAll.right = std::max(rcAll.right, k.rc.right);
      rcAll.bottom = std::max(rcAll.bottom, k.rc.bottom);
    }
  EXPECT_GE(sp->Width(), rcAll.right - rcAll.left);
  EXPECT_GT(vSize.front().rc.left, vTop.front().rc.left) << "the submenu beside the menu";
  // Each medium's entry has ink: its text is drawn on the menu's pixels.
  const int kiLeft = vTop.front().rc.left, kiTop = vTop.front().rc.top;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const RECT& krc = vTop[static_cast<size_t>(i)].rc;
    int cInk = 0;
    for (int y = krc.top; y < krc.bottom; ++y)
      for (int x = krc.left; x < krc.right; ++x) {
        // Turns screen coordinates into picture coordinates. The top left corner of the first
        // entry lands on pixel (3, 3), and everything else is offset by the same amount.
        const COLORREF kc = sp->GetPixel(x - kiLeft + 3, y - kiTop + 3);
        // Counts a pixel as ink when red, green and blue are all below 128; more than 20 such
        // pixels are asked for, so a few stray dark ones do not pass as text.
        if (GetRValue(kc) < 128 && GetGValue(kc) < 128 && GetBValue(kc) < 128) ++cInk;
      }
    EXPECT_GT(cInk, 20);
  }
  if (kpszKeep == nullptr) std::remove(kstrPng.c_str());
}

// On the paper tab a user opens the paper menu with the summary's button:
// each layout's summary, made beside its menu, has a button whose click
// shows that menu with its loaded media, as the launch event does.
TEST(UIPaperMenuMoleculeTest, ThePaperSummarysButtonOpensThePaperMenuBesideIt) {
  // Only the first pair is spelled out: bare braces give the compiler no type to deduce, so the
  // later pairs take theirs from it. Each round gets a page of its own, and the menu and summary
  // records are looked up by name.
  for (const auto& [kpszSummary, kpszMenu] :
       {std::pair<const char*, const char*>{"mol_paper_summary_full", "mol_paper_menu_full"},
        {"mol_paper_summary_full_b", "mol_paper_menu_full_b"}, {"mol_paper_summary_full_c", "mol_paper_menu_full_c"},
        {"mol_paper_summary_tab", "mol_paper_menu_tab"}, {"mol_paper_summary_named", "mol_paper_menu_named"},
        {"mol_paper_summary_manual", "mol_paper_menu_manual"}}) {
    SCOPED_TRACE(kpszSummary);
    PmTray oPlain = kPmLetterPlain;
    oPlain.iName = 7153;
    PmPage oPage(PmSamplePrinterWithTrays, {oPlain});
    const UIMoleculeRecord* kpSummary = FindUIMoleculeRecord(kpszSummary);
    const UIMoleculeRecord* kpMenu = FindUIMoleculeRecord(kpszMenu);
    ASSERT_NE(kpSummary, nullptr);
    ASSERT_NE(kpMenu, nullptr);
    oPage.Host().UseFonts();
    auto* pMenu = dynamic_cast<UIPaperMenuMolecule*>(oPage.Host().Make(*kpMenu));
    ASSERT_NE(pMenu, nullptr);
    // Made last, the summary gets the page's messages.
    UIMolecule* pSummary = oPage.Host().Make(*kpSummary, true, POINT{10, 40}, 300);
    ASSERT_NE(pSummary, nullptr);
    int iButton = 0;
    // The button is found by its caption among the visible child windows. The id stays 0 when
    // there is none, which the assertion below turns into a clear message.
    for (HWND h : ordantest::ChildWindows(oPage.Host().Window())) {
      char16_t sz[64] = {};
      GetWindowTextW(h, sz, 64);
      if (std::u16string(sz) == u"Change..." && IsWindowVisible(h)) iButton = GetDlgCtrlID(h);
    }
    ASSERT_NE(iButton, 0) << "no button beside the summary";
    int cShown = 0;
    size_t cEntries = 0;
    plat::DialogRobot oRobot;
    // Counts the openings as well as the entries, so a click that opens the menu twice or not at
    // all is caught. The callback is in place before the click, since the menu is shown during it.
    oRobot.DismissMenu([&](HMENU h) {
      ++cShown;
      cEntries = plat::ShownMenuEntries(h).size();
    });
    EXPECT_TRUE(oRobot.Click(oPage.Host().Window(), iButton));
    EXPECT_EQ(cShown, 1) << "the click shows the paper menu once";
    EXPECT_GE(cEntries, 2u);
    pSummary->deactivate();
    pMenu->deactivate();
  }
}

// The manual-feed form of the paper tab's menu: picking a manual-feed tray
// from its tray submenu sets the tray and asks the manual-feed dialog (227)
// as a conditional dialog; a plain tray asks whether it is in use instead.
TEST(UIPaperMenuMoleculeTest, AManualFeedTrayOfTheManualFeedMenuAsksItsDialog) {
  // Both trays are offered by the same menu; 10415 is the manual-feed one and must lead to dialog
  // 227, 10406 must not.
  for (const int kiTray : {10415, 10406}) {
    SCOPED_TRACE(kiTray);
    // Extends the ordinary facts by the tray feature, starting from the unspecified value, so
    // either choice is a real change. No trays are loaded, as the submenu under test lists this
    // feature's options.
    PmPage oPage([](SourceDataIntegratorInterfaces& ro) {
      PmFacts(ro, PmModel{});
      Supported(ro, u"", {u"kvnd-priv-ui-tray"});
      NumOptions(ro, u"kvnd-priv-ui-tray",
                 {DM::VAL_UNSPECIFIED, DM::VAL_PRIV_UI_TRAY_1, DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED},
                 DM::VAL_UNSPECIFIED);
    }, {});
    const UIMoleculeRecord* kpRecord = FindUIMoleculeRecord("mol_paper_menu_manual");
    ASSERT_NE(kpRecord, nullptr);
    auto* pMolecule = dynamic_cast<UIPaperMenuMolecule*>(oPage.Host().Make(*kpRecord));
    ASSERT_NE(pMolecule, nullptr);
    // Cleared after the molecule is made, so the count below covers only the opening of the menu
    // and the choice.
    recordedreports::ClearReports();
    // Stays 0 until the entry is found and is also the answer given to the menu, so a failed
    // search chooses nothing and shows up in the assertion.
    UINT uChosen = 0;
    plat::QueueMenuAnswer([&](HMENU h) {
      // Open each submenu and look for the tray's entry.
      const std::vector<plat::ShownMenuEntry> kvTop = plat::ShownMenuEntries(h);
      for (size_t i = 0; i < kvTop.size() && uChosen == 0; ++i) {
        // Plain entries and submenus that cannot be opened are passed over. The others are opened
        // first, because their entries are read from the shown submenu.
        if (kvTop[i].hSubMenu == nullptr || !plat::HoverMenuEntry(h, static_cast<int>(i))) continue;
        for (const plat::ShownMenuEntry& kr : plat::ShownMenuEntries(kvTop[i].hSubMenu))
          for (const auto& krap : pMolecule->getPopupMenu()->getItems()) {
            const UIMenuItemBaseData* kp = krap->getMenuItemData(static_cast<int>(kr.uId));
            // The value alone could belong to another feature, so the leaf of the entry's setting
            // has to be the tray as well.
            if (kp != nullptr && kp->getValue() == kiTray &&
                kp->getFeatureSetting(oPage.Job()).GetLeafFeatureEnum() == DM::FEAT_PRIV_UI_TRAY)
              uChosen = kr.uId;
          }
      }
      return uChosen;
    });
    oPage.Host().Model().ProcessEvent(EventWithFeatureNotification(
        EventId(static_cast<DM::EventEnum>(21026)), pMolecule->getLaunchFeatureId(), oPage.Host().Window()));
    // Done before the assertions, so a failed one cannot leave the test with the molecule still
    // active.
    pMolecule->deactivate();
    ASSERT_NE(uChosen, 0u) << "the tray submenu holds the tray";
    EXPECT_EQ(oPage.Get(u"kvnd-priv-ui-tray"), kiTray);
    EXPECT_EQ(CountReports(u"User launching conditional dialog with Id = 227"), kiTray == 10415 ? 1u : 0u);
  }
}

// Selects a tray whose size, type, colour and weight all differ from the job, then reads back each
// feature. It runs with and without colour support; weight is supported both times, so its staying
// unchanged means something.
TEST(UIPaperMenuMoleculeTest, ALoadedMediumWritesSizeTypeFitSizeAndColourButNeverTheWeight) {
  for (bool fColour : {true, false}) {
    SCOPED_TRACE(fColour);
    PmModel oModel;
    oModel.fColour = fColour;
    oModel.fWeight = true;
    PmTray oTray{7121, 6436, 6801, 6754, 50, 7569, 9850, 120};
    PmPage oPage(oModel, {oTray});
    const PmTrayMenu koMenu;
    const PmMoleculeRecord koRecord(koMenu);
    auto* p = dynamic_cast<UIPaperMenuMolecule*>(oPage.Host().Make(koRecord.oRecord));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getPopupMenu(), nullptr);
    // No menu is opened here, so the test has to build the entries itself before it can take the
    // data of one.
    p->getPopupMenu()->initialize();
    const std::vector<UIPaperTrayMenuItem*> kv = PmTrayEntries(*p->getPopupMenu());
    ASSERT_EQ(kv.size(), 1u);
    const UIMenuItemBaseData* kpData = kv[0]->getMenuItemData(kv[0]->getId());
    ASSERT_NE(kpData, nullptr);
    EXPECT_EQ(kpData->getKind(), 10);
    EXPECT_EQ(kpData->getValue(), 7121);
    // Gives the job a known weight that differs from the tray's 120. After the choice it must
    // still be 0.
    oPage.Host().Model().GetIntegerFeature(Path(u"media-col/media-weight-metric")).SetValue(0);
    p->processUserSelection(oPage.Host().Window(), kpData);
    EXPECT_EQ(oPage.Get(u"kvnd-effective-col/media-col/kvnd-media-size-option"), 6436);
    EXPECT_EQ(oPage.Get(u"kvnd-effective-col/media-col/media-type"), 6801);
    EXPECT_EQ(oPage.Get(u"kvnd-fit-to-new-size"), 6436);
    // Without support there is no such feature at the job, so there is nothing to read.
    if (fColour) {
      EXPECT_EQ(oPage.Get(u"media-col/media-color"), 6754);
    }
    // Starts at -1 so that a read that delivers nothing fails the comparison with 0.
    int iWeight = -1;
    oPage.Host().Model().GetIntegerFeature(Path(u"media-col/media-weight-metric")).GetValue(iWeight, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(iWeight, 0);
    // The facts start this feature at the no-force-tray state, so 10402 shows that choosing the
    // tray changed it.
    EXPECT_EQ(oPage.Get(u"kvnd-priv-ui-advanced-paper-state"), 10402);
    // The weight, not written, still differs: the entry is not the checked one.
    p->getPopupMenu()->initialize();
    const std::vector<UIPaperTrayMenuItem*> kvAgain = PmTrayEntries(*p->getPopupMenu());
    ASSERT_EQ(kvAgain.size(), 1u);
    EXPECT_EQ(kvAgain[0]->getState() & UIPopupMenuItem::kStateChecked, 0u);
    p->deactivate();
  }
}

// Feeds hand-made entries to the molecule instead of opening a menu. The state turns to 10402 only
// for a type chosen through its own path at the job; on the cover, for the fit size and for a
// recent type it stays at 10403.
TEST(UIPaperMenuMoleculeTest, TheAdvancedPaperStateTurnsNormalAtTheJobOnlyAndARecentTypeIsTheTypeToo) {
  struct Case {
    const char* pszCase;
    bool fCover;
    int iFeature;  // of the chosen entry (0: a path to the type)
    int iValue;
    int iState;
  };
  const Case kaCases[] = {
      {"a type at the job", false, 0, 6801, 10402},
      {"a type on the cover", true, 0, 6801, 10403},
      {"the fit size at the job", false, 980, 6436, 10403},
      {"a recent type at the job", false, 2410, 10651, 10403},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszCase);
    PmModel oModel;
    // The current recent type is the first, 10650, so choosing 10651 later is a visible change of
    // that feature.
    oModel.viRecent = {10650, 10651};
    PmPage oPage(oModel);
    const PmTrayMenu koMenu;
    PmMoleculeRecord oRecord(koMenu);
    const int32_t kaCover[] = {197};
    // Feature 197 as the menu's context makes the molecule work on the front cover. The record is
    // changed before Make, and the array stays in scope as long as the molecule is used.
    if (k.fCover) {
      oRecord.oMenu.piContext = kaCover;
      oRecord.oMenu.iContextCount = 1;
    }
    auto* p = dynamic_cast<UIPaperMenuMolecule*>(oPage.Host().Make(oRecord.oRecord));
    ASSERT_NE(p, nullptr);
    const ListOfFeaturesRef koContext = p->getContext();
    // The type and the fit size are addressed below the molecule's context, but the list of recent
    // types exists once at the root, so its setting is built from the top.
    const SettingIdentifier koSetting = k.iFeature == 0 ? UIPaperMolecules::inContext(koContext, {477, 210, 175})
                                        : k.iFeature == 2410 ? UIPaperMolecules::fromTop({2410})
                                                             : UIPaperMolecules::inContext(koContext, {k.iFeature});
    const UIDynamicMenuItemData koItem(0, k.iValue, CXString(u"entry"), koSetting);
    p->processUserSelection(oPage.Host().Window(), &koItem);
    EXPECT_EQ(oPage.Get(u"kvnd-priv-ui-advanced-paper-state"), k.iState);
    const std::u16string ksType = std::u16string(k.fCover ? u"cover-front/" : u"") + u"kvnd-effective-col/media-col/media-type";
    // A recent type writes two features: the type in the current context and the recent list's own
    // value, which is checked below.
    if (k.iFeature == 0 || k.iFeature == 2410) {
      EXPECT_EQ(oPage.Get(ksType), k.iValue);
    }
    if (k.iFeature == 2410) {
      EXPECT_EQ(oPage.Get(u"kvnd-priv-custom-media-type-mru"), k.iValue);
    }
    p->deactivate();
  }
}

// Selects a tray holding type 6833 while the device reports that it clips punched media. The map
// string and the installed punch unit together decide the dialog: P2P0 with 7830 asks 239, P2P1
// with 7831 asks 238, and Z9Z9 asks none although the unit is again 7830.
TEST(UIPaperMenuMoleculeTest, ARefusedPrePunchedDialogAppliesNothingOfTheTray) {
  struct Case {
    const char16_t* pszMap;
    int iPunch;
    int iDialog;  // 0: none asked
  };
  for (const Case& k : {Case{u"FAMPATH=P2P0;", 7830, 239}, Case{u"FAMPATH=P2P1;", 7831, 238}, Case{u"FAMPATH=Z9Z9;", 7830, 0}}) {
    SCOPED_TRACE(k.iDialog);
    PmModel oModel;
    oModel.fPrePunchCheck = true;
    PmPage oPage(oModel, {PmTray{7121, 6436, 6833, 6751, 50, 7569, 9850, 0}}, k.pszMap);
    // Set before the choice, since it is the choice that leads to the dialog.
    oPage.Set(u"installable-options-actual-col/installable-hole-punch-unit-actual", k.iPunch);
    const PmTrayMenu koMenu;
    const PmMoleculeRecord koRecord(koMenu);
    auto* p = dynamic_cast<UIPaperMenuMolecule*>(oPage.Host().Make(koRecord.oRecord));
    ASSERT_NE(p, nullptr);
    p->getPopupMenu()->initialize();
    const std::vector<UIPaperTrayMenuItem*> kv = PmTrayEntries(*p->getPopupMenu());
    ASSERT_EQ(kv.size(), 1u);
    recordedreports::ClearReports();
    p->processUserSelection(oPage.Host().Window(), kv[0]->getMenuItemData(kv[0]->getId()));
    // Counts both ids in every case, so the wrong dialog is noticed as well as a missing one.
    for (int iDialog : {238, 239})
      EXPECT_EQ(CountReports(iDialog == 238 ? u"User launching conditional dialog with Id = 238" : u"User launching conditional dialog with Id = 239"),
                iDialog == k.iDialog ? 1u : 0u);
    // The test's event processor answers every dialog with false.
    EXPECT_EQ(oPage.Get(u"kvnd-effective-col/media-col/kvnd-media-size-option"), k.iDialog != 0 ? 6430 : 6436);
    // A refused dialog leaves the job at size 6430 and type 6800; when none is asked, the tray's
    // 6436 and 6833 arrive.
    EXPECT_EQ(oPage.Get(u"kvnd-effective-col/media-col/media-type"), k.iDialog != 0 ? 6800 : 6833);
    // Expected in all three cases: this state is changed even when the dialog was refused and size
    // and type stayed as they were.
    EXPECT_EQ(oPage.Get(u"kvnd-priv-ui-advanced-paper-state"), 10402);
    p->deactivate();
  }
}

class PmDeleteEvents : public IObserver {
 public:
  // Records the feature of whatever event with a feature reaches it and does not look at the event
  // id; the registration limits it to the one event.
  void ProcessNotification(const INotification& kro, unsigned int) override {
    if (const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kro)) v.push_back(kp->GetFeatureIdWithContext());
  }
  std::vector<SettingIdentifier> v;
};

// Sends the remove event with one thing wrong at a time: first a foreign sender, then another
// feature, then both right. Only the last may lead to a delete event, and it must name the same
// size setting.
TEST(UIPaperMenuMoleculeTest, OnlyItsOwnRemoveEventOfACustomSizeBecomesOneCustomSizeDelete) {
  PmPage oPage(PmModel{});
  const PmTrayMenu koMenu;
  const PmMoleculeRecord koRecord(koMenu);
  auto* p = dynamic_cast<UIPaperMenuMolecule*>(oPage.Host().Make(koRecord.oRecord));
  ASSERT_NE(p, nullptr);
  PmDeleteEvents oEvents;
  DataModelManager& ro = oPage.Host().Model();
  ro.RegisterObserver(oEvents, EventId(static_cast<DM::EventEnum>(21033)), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  const SettingIdentifier koSize = Path(u"kvnd-effective-col/media-col/kvnd-media-size-option");
  // Lends only its address, as a sender that is certainly not the molecule; the value is not used.
  int iOther = 0;
  ro.ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_REMOVE), koSize, &iOther));
  EXPECT_TRUE(oEvents.v.empty());
  ro.ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_REMOVE), Path(u"kvnd-fit-to-new-size"),
                                               static_cast<UIMolecule*>(p)));
  EXPECT_TRUE(oEvents.v.empty());
  // Sender and feature both fit now. The comparison is with exactly one event, so a repeated
  // delete would fail as well.
  ro.ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_REMOVE), koSize, static_cast<UIMolecule*>(p)));
  ASSERT_EQ(oEvents.v.size(), 1u);
  EXPECT_EQ(oEvents.v[0], koSize);
  // The transaction it opened is closed.
  OdqUniquePtr<TransactionRef> apo = ro.GetOpenTransactionRef();
  ASSERT_TRUE(apo);
  // This transaction is the test's own and is closed before the last event, so that one does not
  // run inside it.
  apo->Close(true);
  p->deactivate();
  ro.ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_REMOVE), koSize, static_cast<UIMolecule*>(p)));
  EXPECT_EQ(oEvents.v.size(), 1u) << "not observed once deactivated";
  // The observer is a local registered by reference and is destroyed before the page, so it must
  // be taken out first, with the same event and priority it was registered with.
  ro.UnregisterObserver(oEvents, EventId(static_cast<DM::EventEnum>(21033)), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

TEST(UIPaperMenuMoleculeTest, TheSettingsBeforeInitializeAgreeWithThoseAfterAndMenuDataFirstIsReported) {
  PmModel oModel;
  oModel.fWeight = true;
  PmPage oPage(oModel, {kPmLetterPlain});
  const PmTrayMenu koMenu;
  const PmMoleculeRecord koRecord(koMenu);
  UIMoleculeData oData(&koRecord.oRecord);
  // Constructed directly because Host().Make would not let the test look at the molecule before
  // its initialisation. The data object is declared first, since the molecule is built on it.
  UIPaperMenuMolecule oMolecule(oPage.Host().Init(oData));
  SetOfSettingIds oBefore;
  oMolecule.collectReachableTargets(oBefore);
  oMolecule.setLocationAndWidth(POINT{10, 10}, 200);
  oMolecule.initialize(oPage.Host().Window(), nullptr, nullptr, nullptr);
  SetOfSettingIds oAfter;
  oMolecule.collectReachableTargets(oAfter);
  std::vector<SettingIdentifier> vBefore(oBefore.begin(), oBefore.end()), vAfter(oAfter.begin(), oAfter.end());
  // Compares both sets element by element, in their iteration order, so a setting that is known
  // only before or only after initialisation fails the test.
  EXPECT_EQ(vBefore, vAfter);
  for (const char16_t* ps : {u"kvnd-effective-col/media-col/kvnd-media-size-option", u"kvnd-effective-col/media-col/media-type",
                             u"media-col/media-color", u"kvnd-priv-ui-advanced-paper-state", u"kvnd-fit-to-new-size"})
    EXPECT_TRUE(oAfter.Contains(Path(ps))) << ordantest::Narrow(CXString(ps));
  EXPECT_EQ(CountReports(u"(pSummaryData)"), 0u);
  // Menu data ahead of the summary: reported, the molecule goes on.
  const PmMoleculeRecord koSwapped(koMenu, false);
  UIMoleculeData oSwapped(&koSwapped.oRecord);
  // A second molecule from the same kind of record, but with the menu control ahead of the
  // summary. The reports are cleared before it is initialised, so the single report counted comes
  // from this order.
  UIPaperMenuMolecule oLate(oPage.Host().Init(oSwapped));
  recordedreports::ClearReports();
  oLate.initialize(oPage.Host().Window(), nullptr, nullptr, nullptr);
  EXPECT_EQ(CountReports(u"Assumption: summary data will be listed before menu data"), 1u);
  // The order is reported but not fatal: the menu is still created from its control.
  EXPECT_NE(oLate.getPopupMenu(), nullptr);
}

}  // namespace
