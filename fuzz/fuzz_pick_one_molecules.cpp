// Any sequence of a user's and the model's actions on a page holding the
// pick-one molecules (combo and list boxes, plain, picture and push-like
// radio groups, a check box, two pick-one alternatives, a group box and a
// tab molecule): each byte pair is one step - a click on one of the page's
// controls, an entry picked, an arrow key in a combo box, a value or state
// change of the model, a tab switch. After every step the combo box, the
// list box and the radio group over sides show the model's value.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BooleanFeatureRef.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DefaultSettings.h"
#include "DialogRobot.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureInfo.h"
#include "FuzzSupport.h"
#include "GdiFonts.h"
#include "ICapabilitiesIntegrator.h"
#include "IComboListControl.h"
#include "IConstraintsIntegratorMkII.h"
#include "IDataUpdater.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "UIComboBoxMolecule.h"
#include "UICheckBoxMolecule.h"
#include "UICompositeMolecule.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIListBoxMolecule.h"
#include "UIOptionDataStruct.h"
#include "UIPickOneRadioMolecule.h"
#include "UIRadioBaseMolecule.h"
#include "UIRadioButtonControl.h"
#include "UIServices.h"
#include "UITabControl.h"
#include "UITabMolecule.h"
#include "UiListNotifications.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// The order matters: step 3 indexes this array with kuArg % 3, and vSides copies it entry by
// entry, so the two alternatives below split it into entry 0 and entries 1 to 2.
const DM::tagValueEnum kaSides[] = {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE,
                                    DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE};
const DM::tagValueEnum kaColors[] = {DM::VAL_HIGHLIGHT_MAP_COLOR_RED, DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN, DM::VAL_HIGHLIGHT_MAP_COLOR_BLUE,
                                     DM::VAL_HIGHLIGHT_MAP_COLOR_CYAN};

// Aborts rather than throws, so a failed check ends the process at the step that caused it, and
// unlike assert it does not depend on NDEBUG.
void Check(bool f) {
  if (!f) std::abort();
}

// Supplies the model with everything the page needs: which features exist, their options, the
// defaults and two rules that tie Booklet to sides and colour.
class PageSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oJob;
    for (DM::tagFeatureEnum e :
         {DM::FEAT_SIDES, DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_BOOKLET, DM::FEAT_PAGE_LAYOUT})
      oJob.AddFeature(FeatureId(e));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    roCaps.AddOptionsCapability(
        SettingIdentifier(DM::FEAT_SIDES),
        {ValueId(DM::VAL_SIDES_ONE_SIDED), ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE),
         ValueId(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)},
        true);
    roCaps.AddRequiredFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_SIDES), true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR),
                                {ValueId(DataModelIds::VAL_HIGHLIGHT_MAP_COLOR_RED), ValueId(DataModelIds::VAL_HIGHLIGHT_MAP_COLOR_GREEN), ValueId(DataModelIds::VAL_HIGHLIGHT_MAP_COLOR_BLUE), ValueId(DataModelIds::VAL_HIGHLIGHT_MAP_COLOR_CYAN)}, true);
    // Colour also takes values outside its four options, which goes with the extra "Custom" entry
    // that the colour combo box lists.
    roCaps.AddFeatureSupportingUserDefinedValuesCapability(SettingIdentifier(),
                                                           FeatureId(DM::FEAT_HIGHLIGHT_MAP_COLOR), true);
    roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_PAGE_LAYOUT),
                                {ValueId(DM::VAL_PAGE_LAYOUT_1_UP), ValueId(DM::VAL_PAGE_LAYOUT_2_UP)}, true);
    // Sides and Booklet get defaults, colour gets none. With Booklet false, the condition that
    // both rules below start from does not hold at the start.
    ro.GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_SIDES))
        .SetValue(ValueId(DM::VAL_SIDES_ONE_SIDED), true, false);
    ro.GetDefaultSettings().GetBooleanFeature(FeatureId(DM::FEAT_BOOKLET)).SetValue(false);
    IConstraintsIntegratorMkII& roRules = ro.GetConstraintsIntegrator();
    // Both rules share this condition. With Booklet on, sides may not be short edge and colour may
    // not be green, so one model change can put another feature's current value in conflict.
    const Condition koBooklet(ConstrainableFeature(DM::FEAT_BOOKLET), DM::EQUAL_TO, true);
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(
        new ConstraintMkIIDefinition(koBooklet,
                                     Condition(ConstrainableFeature(DM::FEAT_SIDES), DM::NOT_EQUAL_TO,
                                               DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE),
                                     ConstraintMkIIOptions())));
    roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(
        new ConstraintMkIIDefinition(koBooklet,
                                     Condition(ConstrainableFeature(DM::FEAT_HIGHLIGHT_MAP_COLOR),
                                               DM::NOT_EQUAL_TO, DM::VAL_HIGHLIGHT_MAP_COLOR_GREEN),
                                     ConstraintMkIIOptions())));
  }
  // Empty, so this source adds nothing to the settings after it has been integrated; later changes
  // come from the steps and the model itself.
  void UpdateCurrentSettings(FeatureServices&) override {}
};

class Updater : public IDataUpdater {
 public:
  using IDataUpdater::IDataUpdater;
};

// Stores the pointer itself, not a copy of the characters, so the text must outlive the record.
// The string literals passed here do.
UITextField Text(const char16_t* psz) { return reinterpret_cast<UITextField>(psz); }
UIFeatureReference Ref(int32_t i) { return static_cast<UIFeatureReference>(i); }

// The definitions of the page's molecules.
struct Definitions {
  // The records refer to each other by raw pointer, within this object and into the two vectors'
  // storage. The object must therefore stay where it was built, and neither vector may grow once
  // its data() has been taken.
  Definitions() {
    for (int32_t i : kaSides) vSides.push_back(UIOptionDataRecord{i, 0, 0, 0, 0, 0, 0});
    for (int32_t i : kaColors) vColors.push_back(UIOptionDataRecord{i, 0, 0, 0, 0, 0, 0});
    // A fifth entry that is not in kaColors. The combo box below is given a count of 5 and
    // includes it; the push-like and picture groups are given 4 and stop before it. It must be
    // added before data() is read, as push_back can move the storage.
    vColors.push_back(UIOptionDataRecord{1, Text(u"Custom"), 0, 0, 0, 0, 0});
    oCombo = UIComboRecord{vColors.data(), 5, 1, 0, 1, 0};
    oSidesCombo = UIComboRecord{vSides.data(), 3, 0, 0, 0, 0};
    oList = UIListRecord{vSides.data(), 3, 0, 40};
    oRadio = UIRadioRecord{vSides.data(), 3, 10, 2, 0, 0, 0, 0};
    oPush = UIRadioRecord{vColors.data(), 4, 13, 0, 0, 0, -1, 0};
    oImage = UIRadioRecord{vColors.data(), 4, 10, 1, 0, 0, 0, 1};
    oCheck = UICheckRecord{nullptr, 0, Text(u"Booklet"), 0, 0, 0, 0, 0, 0, 0};
    // Each control record pairs a feature with the record for its kind of control. Several
    // controls share a feature on purpose, so that a change through one has to reach the others.
    aControls[0] = UIControlRecord{1, Ref(DM::FEAT_HIGHLIGHT_MAP_COLOR), &oCombo};
    aControls[1] = UIControlRecord{2, Ref(DM::FEAT_SIDES), &oList};
    aControls[2] = UIControlRecord{3, Ref(DM::FEAT_SIDES), &oRadio};
    aControls[3] = UIControlRecord{4, Ref(DM::FEAT_HIGHLIGHT_MAP_COLOR), &oPush};
    aControls[4] = UIControlRecord{5, Ref(DM::FEAT_HIGHLIGHT_MAP_COLOR), &oImage};
    aControls[5] = UIControlRecord{6, Ref(DM::FEAT_BOOKLET), &oCheck};
    aControls[6] = UIControlRecord{1, Ref(DM::FEAT_SIDES), &oSidesCombo};
    // Runs parallel to aControls: entry i is the kind of the molecule that holds aControls[i], so
    // the two must be reordered together.
    const int aiKinds[] = {5, 6, 202, 204, 203, 201, 5};
    for (int i = 0; i < 7; ++i)
      aMolecules[i] = UIMoleculeRecord{aiKinds[i], 6, 2, 1, 1, 0, 0, &aControls[i], 1, nullptr, 0, nullptr};
    // Two alternatives over sides.
    oFirstLabel = UIOptionDataRecord{0, Text(u"One-sided"), 0, 0, 0, 0, 0};
    // Both alternatives use this one radio control and differ only in their child combo box.
    oAlternativeRadio = UIRadioRecord{&oFirstLabel, 1, 10, 0, 0, 0, 0, 0};
    oAlternativeControl = UIControlRecord{3, Ref(DM::FEAT_SIDES), &oAlternativeRadio};
    // The two combo boxes are windows onto vSides: the first covers entry 0 (one-sided), the
    // second starts at entry 1 with a count of 2 (long and short edge). Together they cover each
    // side value once.
    oFirstCombo = UIComboRecord{&vSides[0], 1, 0, 0, 0, 0};
    oSecondCombo = UIComboRecord{&vSides[1], 2, 0, 0, 0, 0};
    aAlternativeControls[0] = UIControlRecord{1, Ref(DM::FEAT_SIDES), &oFirstCombo};
    aAlternativeControls[1] = UIControlRecord{1, Ref(DM::FEAT_SIDES), &oSecondCombo};
    for (int i = 0; i < 2; ++i) {
      aAlternativeChildren[i] = UIMoleculeRecord{5, 6, 8, 1, 0, 0, 0, &aAlternativeControls[i], 1, nullptr, 0, nullptr};
      aAlternatives[i] = UIMoleculeRecord{205, 6, 0, 1, 0, 0, 0, &oAlternativeControl, 1, &aAlternativeChildren[i], 1, nullptr};
    }
    // A group box around a check box, and tabs over two pages.
    oBox = UIGroupBoxRecord{Text(u"Frame"), -1};
    oBoxControl = UIControlRecord{20, 1, &oBox};
    oGroup = UIMoleculeRecord{25, 6, 0, 1, 0, 0, 0, &oBoxControl, 1, &aMolecules[5], 1, nullptr};
    // Page 0 holds aMolecules[0] and page 1 holds aMolecules[1]. The latter is also listed below
    // as a molecule of its own, so one definition describes two list boxes on the page.
    for (int i = 0; i < 2; ++i)
      aPages[i] = UIMoleculeRecord{1, 6, 0, 1, 0, 0, 0, nullptr, 0, &aMolecules[i == 0 ? 0 : 1], 1, nullptr};
    aTabs[0] = UISubTabRecord{&aPages[0], Text(u"Colour"), u"help-colour", nullptr};
    aTabs[1] = UISubTabRecord{&aPages[1], Text(u"Sides"), u"", nullptr};
    oTab = UITabControlRecord{70, aTabs, 2};
    oTabControl = UIControlRecord{32, 1, &oTab};
    oTabs = UIMoleculeRecord{32, 6, 0, 1, 0, 0, 0, &oTabControl, 1, nullptr, 0, nullptr};
    // The position in this list is the index that kInit takes, so it must match the class built
    // for it later. aMolecules[0] and aMolecules[5] are absent because they appear only as
    // children, in the first tab page and the group box.
    for (const UIMoleculeRecord* p : {&aMolecules[6], &aMolecules[1], &aMolecules[2], &aMolecules[3], &aMolecules[4],
                                      &aAlternatives[0], &aAlternatives[1], &oGroup, &oTabs})
      vapoData.push_back(std::make_unique<UIMoleculeData>(p));
  }
  std::vector<UIOptionDataRecord> vSides, vColors;
  UIComboRecord oCombo{}, oSidesCombo{}, oFirstCombo{}, oSecondCombo{};
  UIListRecord oList{};
  UIRadioRecord oRadio{}, oPush{}, oImage{}, oAlternativeRadio{};
  UICheckRecord oCheck{};
  UIOptionDataRecord oFirstLabel{};
  UIControlRecord aControls[7]{}, oAlternativeControl{}, aAlternativeControls[2]{}, oBoxControl{}, oTabControl{};
  UIMoleculeRecord aMolecules[7]{}, aAlternativeChildren[2]{}, aAlternatives[2]{}, oGroup{}, aPages[2]{}, oTabs{};
  UIGroupBoxRecord oBox{};
  UISubTabRecord aTabs[2]{};
  UITabControlRecord oTab{};
  // Declared last and so destroyed first, while the records its elements were built from still
  // exist.
  std::vector<std::unique_ptr<UIMoleculeData>> vapoData;
};

// Set only while the page's molecules are ready to take messages. It points at a local vector of
// the running input, so it must be null again before that input returns.
std::vector<UIMolecule*>* g_pvMolecules = nullptr;

// Offers control messages to the molecules in page order; the first that handles one ends the
// search and its result becomes the window's answer. While the pointer is null, as during creation
// and teardown, everything goes to the default procedure.
LRESULT PageProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (g_pvMolecules != nullptr && (uMsg == WM_COMMAND || uMsg == WM_NOTIFY || uMsg == WM_DRAWITEM)) {
    _UIWindowsMessage o;
    o.hwnd = hwnd;
    o.message = uMsg;
    o.wParam = wParam;
    o.lParam = lParam;
    for (UIMolecule* p : *g_pvMolecules)
      if (p->handleMessage(o)) return o.result;
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// Holds what is costly or can be set up only once, such as the window class. Member order counts:
// the loader is built on oProduct, and the model, declared after the loader and the source, is
// destroyed before them.
struct Rig {
  Rig() {
    fuzzsupport::MakePlatformRoot("pick-one-molecules", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    // The model is held by pointer so that it can be made here, after the platform root and the
    // texts are set up; plain members are built before the constructor's body runs.
    apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr,
                                                  false, false);
    std::vector<DataSource*> v{&oSource};
    apoModel->PopulateFromSourceData(v, false);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PageProc;
    wc.lpszClassName = u"PickOneFuzzPage";
    RegisterClassExW(&wc);
    LOGFONTW lf{};
    // A negative height asks for a character height of 11 units, without the internal leading that
    // a positive value would include.
    lf.lfHeight = -11;
    hFont = CreateFontIndirectW(&lf);
  }
  ProductData oProduct;
  ProductStringLoader oLoader{oProduct};
  PageSource oSource;
  std::unique_ptr<DataModelManager> apoModel;
  HFONT hFont = nullptr;
  Definitions oDefinitions;
};

int Value(DataModelManager& ro, DM::tagFeatureEnum eFeature) {
  // Starts as VAL_UNSPECIFIED, the value the caller tests for before it checks a colour.
  ValueId o(DM::VAL_UNSPECIFIED);
  ro.GetOptionFeature(SettingIdentifier(eFeature)).GetValue(o, DM::E_UNSUPPORTED_OK);
  return o.GetValueEnum();
}

// The list shows the model's value when it has an entry for it.
void CheckList(UIComboListBaseMolecule& ro, int iValue) {
  IComboListControl* p = ro.getComboListControl();
  // Nothing to compare when the control does not exist or lists no such value.
  if (p == nullptr || p->getOptionIndexByData(iValue) < 0) return;
  const auto* kp = static_cast<_UIOptionDataStruct*>(p->getOptionData(p->getCurrentSelection(true)));
  // Compares the selected entry's own value rather than its index. Once the list has an entry for
  // the value, having no record for the selection counts as a failure too.
  Check(kp != nullptr && kp->valueEnum == iValue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig s_oRig;
  DataModelManager& roModel = *s_oRig.apoModel;
  // The model outlives each input, so the three features are put back first; otherwise a result
  // would depend on the inputs run before it and could not be repeated alone.
  roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES))
      .SetValue(ValueId(DM::VAL_SIDES_ONE_SIDED), true, false);
  roModel.GetBooleanFeature(SettingIdentifier(DM::FEAT_BOOKLET)).SetValue(false);
  // Colour has no default to return to, so its specified state is taken away instead of a value
  // being set.
  roModel.GetFeature(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR))->SetIsSpecified(false, false);
  UIControlIdGenerator oIds;
  UIServices oServices;
  UIEventProcessor oEvents(nullptr, &roModel, &s_oRig.oProduct, nullptr);
  Updater oUpdater(&roModel);
  UIDataDrivenStringGenerator oStrings(&roModel, &s_oRig.oLoader, &s_oRig.oProduct);
  HWND hwnd = CreateWindowExW(0, u"PickOneFuzzPage", u"", WS_POPUP | WS_VISIBLE, 0, 0, 600, 600, nullptr, nullptr,
                              nullptr, nullptr);
  std::vector<std::unique_ptr<UIMolecule>> vapo;
  std::vector<UIMolecule*> vp;
  {
    auto& krData = s_oRig.oDefinitions.vapoData;
    // Every molecule of the page gets the same id generator, event processor, updater and model;
    // only the definition differs. Those helpers are declared before vapo, so they outlive the
    // molecules.
    const auto kInit = [&](size_t i) {
      return _UIMoleculeInitStruct{krData[i].get(), &oIds, &oEvents, &oServices, &oUpdater, &roModel, &oStrings,
                                   &s_oRig.oProduct, roModel.GetFeatures(), nullptr};
    };
    vapo.push_back(std::make_unique<UIComboBoxMolecule>(kInit(0)));
    vapo.push_back(std::make_unique<UIListBoxMolecule>(kInit(1)));
    vapo.push_back(std::make_unique<UIRadioButtonMolecule>(kInit(2)));
    vapo.push_back(std::make_unique<UIRadioPushButtonMolecule>(kInit(3)));
    vapo.push_back(std::make_unique<UIRadioImageMolecule>(kInit(4)));
    vapo.push_back(std::make_unique<UIPickOneRadioMolecule>(kInit(5)));
    vapo.push_back(std::make_unique<UIPickOneRadioMolecule>(kInit(6)));
    vapo.push_back(std::make_unique<UIGroupBoxMolecule>(kInit(7)));
    vapo.push_back(std::make_unique<UITabMolecule>(kInit(8)));
  }
  int y = 5;
  for (auto& krap : vapo) {
    // The source supports every feature used on the page, so a molecule that finds itself unneeded
    // is an error.
    Check(krap->needsToExist() != 0);
    // Width comes before getSize, since the height read next places the following molecule. With y
    // at 5 and a height of 21, the next one starts at 5 + 21 + 4 = 30.
    krap->setLocationAndWidth(POINT{5, y}, 200);
    y += krap->getSize().cy + 4;
    krap->initialize(hwnd, s_oRig.hFont, s_oRig.hFont, nullptr);
    vp.push_back(krap.get());
  }
  // Routing starts once all molecules are initialized and before any is activated, so messages
  // sent during activation already reach them.
  g_pvMolecules = &vp;
  for (UIMolecule* p : vp) p->activate();
  // The page's controls, in creation order.
  std::vector<HWND> vControls;
  // Takes direct children only, and only once: the steps below index this fixed list, so a given
  // argument byte means the same control throughout the input.
  for (HWND h = GetWindow(hwnd, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) vControls.push_back(h);
  plat::DialogRobot oRobot;
  auto& roCombo = static_cast<UIComboListBaseMolecule&>(*vapo[0]);
  // These casts are unchecked and rely on the positions in vapo: 1 is the list box, 2 the radio
  // group, 8 the tabs.
  auto& roList = static_cast<UIComboListBaseMolecule&>(*vapo[1]);
  auto& roRadio = static_cast<UIRadioBaseMolecule&>(*vapo[2]);
  auto& roTabs = static_cast<UITabMolecule&>(*vapo[8]);
  // Runs at most 64 steps and ignores an odd last byte: five bytes give two steps. An empty input
  // still builds the page and takes it down.
  for (size_t i = 0; i + 1 < size && i < 128; i += 2) {
    const uint8_t kuOp = data[i], kuArg = data[i + 1];
    HWND h = vControls.empty() ? nullptr : vControls[kuArg % vControls.size()];
    // For example, the pair 12, 5 gives 12 % 9 = 3 and 5 % 3 = 2, which sets sides to short edge
    // in the model.
    switch (kuOp % 9) {
      case 0:
        if (h != nullptr) oRobot.Click(hwnd, GetDlgCtrlID(h));
        break;
      case 1:
        // The same byte picks control and entry, so the control may not be a list at all, and
        // index 5 lies past the end of even the longest list defined here, the five colours.
        if (h != nullptr) oRobot.Pick(hwnd, GetDlgCtrlID(h), kuArg % 6);
        break;
      case 2:
        // Sent rather than posted, so the key has been handled by the time the checks below run.
        if (h != nullptr) SendMessageW(h, WM_KEYDOWN, (kuArg & 1) != 0 ? VK_DOWN : VK_UP, 0);
        break;
      case 3:
        roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES))
            .SetValue(ValueId(kaSides[kuArg % 3]), true, false);
        break;
      case 4:
        roModel.GetOptionFeature(SettingIdentifier(DM::FEAT_HIGHLIGHT_MAP_COLOR))
            .SetValue(ValueId(kaColors[kuArg % 4]), true, false);
        break;
      case 5:
        // An odd argument turns Booklet on. If sides is short edge at that moment, the first rule
        // is broken and the model has to deal with it.
        roModel.GetBooleanFeature(SettingIdentifier(DM::FEAT_BOOKLET)).SetValue((kuArg & 1) != 0);
        break;
      case 6: {
        const UINT kuId = static_cast<UINT>(roTabs.getTabControl()->getId());
        NMHDR oHeader{nullptr, kuId, TCN_SELCHANGING};
        // Plays the tab control's own sequence: ask first, and switch only if the answer is 0,
        // since a nonzero one refuses the change. TCM_SETCURSEL sends no notification by itself,
        // so the one for the finished change follows by hand.
        if (SendMessageW(hwnd, WM_NOTIFY, kuId, reinterpret_cast<LPARAM>(&oHeader)) == 0) {
          SendMessageW(roTabs.getTabControl()->getHwnd(), TCM_SETCURSEL, kuArg % 2, 0);
          oHeader.code = TCN_SELCHANGE;
          SendMessageW(hwnd, WM_NOTIFY, kuId, reinterpret_cast<LPARAM>(&oHeader));
        }
        break;
      }
      case 7:
        static_cast<UIRadioButtonMolecule&>(roRadio).cycleSelection(hwnd);
        break;
      default:
        for (UIMolecule* p : vp) p->validateData();
        break;
    }
    // Read back from the model instead of remembered from the step, because a rule or a refused
    // action can leave a value other than the one asked for.
    const int kiSides = Value(roModel, DM::FEAT_SIDES);
    CheckList(roList, kiSides);
    const int kiColor = Value(roModel, DM::FEAT_HIGHLIGHT_MAP_COLOR);
    if (kiColor != DM::VAL_UNSPECIFIED) CheckList(roCombo, kiColor);
    int iChecked = DM::VAL_UNSPECIFIED, cChecked = 0;
    for (UIRadioButtonControl* p : roRadio.getButtons())
      if (p->isChecked()) {
        iChecked = p->getValue();
        ++cChecked;
      }
    // The count matters as well as the value: if one-sided stayed checked after a change to long
    // edge, iChecked would hold the later button's matching value, but cChecked would be 2.
    Check(cChecked == 1 && iChecked == kiSides);
  }
  // Teardown order: molecules are deactivated while messages still reach them, then routing stops,
  // then they are destroyed while their window still exists. Clearing the pointer later would let
  // a message sent during destruction reach a molecule already gone.
  for (UIMolecule* p : vp) p->deactivate();
  g_pvMolecules = nullptr;
  vapo.clear();
  DestroyWindow(hwnd);
  return 0;
}
