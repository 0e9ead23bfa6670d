// The device status panel: alerts, colorant and tray levels with their tips,
// the restricted-printing request and the job-status button.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "IConstraintMsgGenerator.h"
#include "IConstraintMsgRequest.h"
#include "IConstraintsIntegratorMkII.h"
#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "BooleanFeatureRef.h"
#include "DialogConversion.h"
#include "DialogRobot.h"
#include "ProductStringLoader.h"
#include "UIDataDrivenStringGenerator.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "MessageBoxPresenter.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "UiModeless.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIEntryDefinitionRecords.h"
#include "UIEventProcessor.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIServices.h"
#include "UIStatusMolecule.h"
#include "UITextControl.h"
#include "UIToolTips.h"
#include "UiWindows.h"
#include "GdiSurface.h"
#include "UiPainting.h"

namespace DM = DataModelIds;

namespace {

using namespace handlertest;

// Takes pointer and length together, so the copy ends where the string's own length says and not
// at the first zero character.
std::u16string SmS(const CXString& kcs) { return std::u16string(kcs.GetLpcwstr(), kcs.GetLength()); }
// Widens the decimal digits one by one, which holds because digits are ASCII. It takes size_t, so
// a negative level must not be passed: the cast would turn -1 into a huge number.
std::u16string SmNumber(size_t n) {
  const std::string ks = std::to_string(n);
  return std::u16string(ks.begin(), ks.end());
}
// Expected texts are read from the resources by id, so these checks pin down which text is chosen
// and not how it is worded.
std::u16string SmT(int iId) { return SmS(TextResourceLoader::LoadStringW(static_cast<UINT>(iId))); }

// The descriptor's pictures, as the definition gives them.
const int64_t kaSmStatus[] = {10275, 10271, 10273, 11271, 11293};
// The index is the level bucket: 0 for level 0, then rising to 5 for 99 and 100, with 6 for levels
// that are no usable percentage. Level 24 falls in bucket 1 and so shows 10283. The other
// colorants and each tray group keep the same order.
const int64_t kaSmCyan[] = {10282, 10283, 10285, 10286, 10287, 10284, 11273};
const int64_t kaSmMagenta[] = {10288, 10289, 10291, 10292, 10293, 10290, 11274};
const int64_t kaSmYellow[] = {10294, 10295, 10297, 10298, 10299, 10296, 11275};
// Two sets of seven pictures: indexes 0 to 6 are the ordinary ones, 7 to 13 the alternative set.
// At level 50 the bucket is 3, so the ordinary picture is 10280 and the alternative one, at 7 + 3,
// is 10304.
const int64_t kaSmBlack[] = {10276, 10277, 10279, 10280, 10281, 10278, 11272,
                             10300, 10301, 10303, 10304, 10305, 10302, 11367};
// Ten groups of eight, addressed as group base plus bucket, the base being a multiple of 8. Tray
// 7156 has base 24, so its bucket 0 is entry 24, picture 10504. The eighth picture of a group,
// bucket 7, repeats the group's first.
const int64_t kaSmTrays[] = {
    10306, 10307, 10309, 10400, 10401, 10308, 11276, 10306, 10402, 10403, 10405, 10406, 10407, 10404, 11277, 10402,
    10408, 10409, 10501, 10502, 10503, 10500, 11278, 10408, 10504, 10505, 10507, 10508, 10509, 10506, 11279, 10504,
    10600, 10601, 10603, 10604, 10605, 10602, 11280, 10600, 10606, 10607, 10609, 10701, 10702, 10608, 11281, 10606,
    10610, 10611, 10613, 10614, 10615, 10612, 10622, 10610, 10616, 10617, 10619, 10620, 10621, 10618, 10623, 10616,
    10624, 10625, 10627, 10628, 10629, 10626, 10630, 10624, 10631, 10632, 10634, 10635, 10636, 10633, 10637, 10631};
const int64_t kaSmUnused[] = {10274};

// The number after the array is its length, written by hand because the record holds a bare
// pointer. It must change along with the array. After it come width, height, the unmirrored flag
// and the image set.
const UIImageRecord kSmStatusImage{103, 0, nullptr, 0, 0, kaSmStatus, 5, 16, 15, 1, 0};
const UIImageRecord kSmCyanImage{103, 0, nullptr, 0, 0, kaSmCyan, 7, 11, 10, 1, 0};
const UIImageRecord kSmMagentaImage{103, 0, nullptr, 0, 0, kaSmMagenta, 7, 11, 10, 1, 0};
const UIImageRecord kSmYellowImage{103, 0, nullptr, 0, 0, kaSmYellow, 7, 11, 10, 1, 0};
// Fourteen pictures, and the one record here with an image set other than 0. That set goes with
// the second half of the array.
const UIImageRecord kSmBlackImage{103, 0, nullptr, 0, 0, kaSmBlack, 14, 11, 10, 1, 55};
const UIImageRecord kSmTrayImage{103, 0, nullptr, 0, 0, kaSmTrays, 80, 11, 10, 1, 0};
const UIImageRecord kSmUnusedImage{103, 0, nullptr, 0, 0, kaSmUnused, 1, 11, 10, 1, 0};
// The text field can carry a pointer to a literal, as here, or the number of a text resource, as
// in the definition's colour entries. The literals have static storage, so the pointers stay good
// for the whole run.
const UISummaryValueTextRecord kaSmTypeTexts[] = {{6800, reinterpret_cast<uint64_t>(u"Plain"), 0}};
const UISummaryValueTextRecord kaSmColourTexts[] = {{6754, reinterpret_cast<uint64_t>(u"Blue"), 0}};
// The order counts: the definition test expects 175, the media type, first and 174, the media
// colour, second. The tip puts them the other way round, colour before type.
const UISummaryItemRecord kaSmSummaryItems[] = {{175, 0, 0, kaSmTypeTexts, 1}, {174, 0, 0, kaSmColourTexts, 1}};
const UISummaryRecord kSmSummary{8, 0, 0, nullptr, 0, kaSmSummaryItems, 2};
// Fills the pictures and their size by position and the tip's text id by name. Being a function,
// it lets the constant below be set up in one expression.
UIBitmapButtonRecord SmButton() {
  UIBitmapButtonRecord o{12033, 12032, 10, 9};
  o.toolTipText = 2088;
  return o;
}
const UIBitmapButtonRecord kSmButton = SmButton();
const UITextRecord kSmText{0, 0, 8, 0, 2593, 0, 0};
// Both the kind and the position matter. The kind number tells which record type the untyped
// pointer leads to: 18 an image, 10 the summary, 15 the button, 12 the text. A wrong pairing would
// have the record read as another type. The definition test compares kinds and pictures index by
// index, so a reordering here must match the definition.
const UIControlRecord kaSmControls[] = {
    {18, 879, &kSmStatusImage}, {18, 879, &kSmCyanImage},  {18, 879, &kSmMagentaImage}, {18, 879, &kSmYellowImage},
    {18, 879, &kSmBlackImage},  {18, 879, &kSmTrayImage},  {18, 879, &kSmUnusedImage},  {10, 879, &kSmSummary},
    {15, 879, &kSmButton},      {12, 879, &kSmText}};

// One tray as the device reports it. The level is a percentage from 0 up or a negative code such
// as -1, -2 or -3; name and status are data model values.
struct SmTray {
  int iName;
  int iLevel;
  int iStatus;
  // 0 means the tray reports no paper path, and the fixture then leaves that feature unset.
  int iPath = 0;
};

// What the device is made to report. The defaults describe a colour product that delivers data,
// with no colorants, no trays and an ordinary print job, so a test sets just what it is about.
struct SmDevice {
  // The product's properties. The tests vary COLORCAPABLE to change how many tray pictures fit,
  // and FAMPATH to reach rules that hold for particular products.
  const char16_t* pszMap = u"COLORCAPABLE=Color;FAMPATH=Z9Z9;";
  bool fData = true;
  std::vector<std::pair<int, int>> vColorants;  // colorant value, level
  std::vector<SmTray> vTrays;
  // Becomes the value of the controller family feature. It affects the wording of some tray levels
  // and whether a manual tray gets a picture.
  int iFamily = 8431;
  bool fJobTypeNone = false;
  // Works in two places: it declares the job's own media colour features and sets the media colour
  // of each tray to blue.
  bool fBlue = false;
  // Dialog units as a dialog of the page font has them (else one pixel each).
  bool fDialogUnits = false;
  // "operations" with the values "2" and "4", "2" taken away by a
  // context-based restriction that says so.
  bool fOperationsRestricted = false;
  // The event processor shows the definition's dialogs.
  bool fDialogs = false;
};

// Used on both sides: the generator returns it, and the test looks for it in the message the
// molecule hands back.
constexpr char16_t kszSmRestriction[] = u"Printing is kept for the accounts department";

// The request carries no data, so two requests are equal when they have the same type. LessThan
// answers false throughout, which agrees with that: no request sorts before another.
class SmCbrRequest final : public IConstraintMsgRequest {
 public:
  SmCbrRequest() : IConstraintMsgRequest(IConstraintMsgGenerator::CBR_MESSAGE) {}
  bool IsEqual(const IConstraintMsgRequest& kro) const override { return dynamic_cast<const SmCbrRequest*>(&kro) != nullptr; }
  bool LessThan(const IConstraintMsgRequest&) const override { return false; }
};
// Answers requests of its message type with one fixed text and ignores their contents. The
// generator is compared by address, since one instance is registered for a model.
class SmCbrGenerator final : public IConstraintMsgGenerator {
 public:
  SmCbrGenerator() : IConstraintMsgGenerator(CBR_MESSAGE) {}
  CXString GenerateMessage(const VecRequestType&) override { return CXString(kszSmRestriction); }
  bool IsEqual(const IConstraintMsgGenerator& kro) const override { return this == &kro; }
  bool LessThan(const IConstraintMsgGenerator& kro) const override { return this < &kro; }
};

// FALSE leaves each message to the dialog manager. The dialog is created for its units and has
// nothing to do itself.
INT_PTR SmDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// One alert of the report. A severity or area of 0 is not written to the model, so the alert
// arrives without that feature, which is not the same as a feature with the value 0.
struct SmAlert {
  const char16_t* pszText;
  int iSeverity;  // 0 none
  int iArea;      // 0 none
};

// The status molecule on a page, on a model of the device's report.
class SmPanel {
 public:
  // kpRecord: the molecule's descriptor (none: the records above).
  explicit SmPanel(const SmDevice& kDevice, const std::vector<SmAlert>& kvAlerts = {},
                   const UIMoleculeRecord* kpRecord = nullptr)
      : m_oModel(kDevice.pszMap) {
    // The features have to be declared before the values further down can be written. Parents come
    // before their children, because each call names the path that its features hang under.
    m_oModel.Build([&kDevice](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"alert-status-col", u"colorant-housing-col", u"input-trays-col", u"kvnd-device-connection",
                         u"kvnd-printer-controller-family", u"kvnd-job-type"});
      Supported(r, u"alert-status-col", {u"alert-functional-area", u"alert-text-brief", u"alert-text-detailed",
                                         u"alert-severity-level"});
      Supported(r, u"colorant-housing-col", {u"colorant", u"colorant-level"});
      Supported(r, u"input-trays-col", {u"tray-level", u"tray-status", u"tray-name", u"tray-paper-path",
                                        u"kvnd-effective-col", u"media-col"});
      Supported(r, u"input-trays-col/kvnd-effective-col", {u"media-col"});
      // The size and type of a tray's paper sit under its effective settings, whereas its colour
      // sits directly under the tray's media-col. The writes further down use the same two paths.
      Supported(r, u"input-trays-col/kvnd-effective-col/media-col", {u"kvnd-media-size-option", u"media-type"});
      Supported(r, u"input-trays-col/media-col", {u"media-color"});
      // The last argument is the value the model starts with. Without data the connection is
      // "none", and the molecule then puts off making its controls.
      NumOptions(
          r, u"kvnd-device-connection",
          {DM::VAL_DEVICE_CONNECTION_NONE, DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA},
          kDevice.fData ? DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA : DM::VAL_DEVICE_CONNECTION_NONE);
      NumOptions(r, u"kvnd-printer-controller-family",
                 {DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI},
                 kDevice.iFamily);
      NumOptions(r, u"kvnd-job-type", {DM::VAL_JOB_TYPE_NORMAL_PRINT, DM::VAL_JOB_TYPE_NONE},
                 kDevice.fJobTypeNone ? DM::VAL_JOB_TYPE_NONE : DM::VAL_JOB_TYPE_NORMAL_PRINT);
      if (kDevice.fOperationsRestricted) {
        Supported(r, u"", {u"operations"});
        // The starting value is "4", so the restriction on "2" takes away a choice without
        // touching the current setting.
        NumOptions(r, u"operations", {DM::VAL_OPERATIONS_2, DM::VAL_OPERATIONS_4}, DM::VAL_OPERATIONS_4);
        IConstraintsIntegratorMkII& roRules = r.GetConstraintsIntegrator();
        // The generator goes in before the rule whose request needs it. Request and generator find
        // each other through the message type both were constructed with.
        roRules.AddConstraintMsgGenerator(OdqSharedPtr<IConstraintMsgGenerator>(new SmCbrGenerator()));
        ConstraintMkIIOptions oOptions(DataModelIds::DBE_DISABLE_CONTROLS);
        // Ties the restriction to the message request. This is how a rule that switches off a
        // value also comes to have a text that the molecule can show as its tip.
        oOptions.SetConstraintMsgRequest(ConstraintMkIIOptions::MsgRequestPtr(new SmCbrRequest()));
        // Whatever the job type (never "none" here), not "2".
        roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(
            new ConstraintMkIIDefinition(Condition(ConstrainableFeature(Path(u"kvnd-job-type")),
                                                   DataModelIds::NOT_EQUAL_TO, Vl(DM::VAL_JOB_TYPE_NONE)),
                                         Condition(ConstrainableFeature(Path(u"operations")),
                                                   DataModelIds::NOT_EQUAL_TO, Vl(DM::VAL_OPERATIONS_2)),
                                         oOptions)));
      }
      // Leaves the builder early, so what follows exists for blue paper alone. A feature that all
      // devices need has to be declared above this line.
      if (!kDevice.fBlue) return;
      Supported(r, u"", {u"kvnd-effective-col"});
      Supported(r, u"kvnd-effective-col", {u"media-col"});
      Supported(r, u"kvnd-effective-col/media-col", {u"media-color"});
    });
    DataModelManager& ro = m_oModel.Model();
    // The values are written through the finished model, one new list entry per alert. Entries
    // keep the order of the vector, and the tip lists the alerts in that same order.
    const ListOfValuesRef koAlerts = ro.GetListOfValues(Path(u"alert-status-col"));
    for (const SmAlert& k : kvAlerts) {
      const ListOfFeaturesRef ko = koAlerts.CreateListOfFeatures();
      ko.GetStringFeature(Feat(u"alert-text-brief")).SetValue(CXString(k.pszText));
      // Skipping 0 keeps the feature unspecified. The "Mystery" alert depends on this: with no
      // severity it must contribute neither a picture nor a text.
      if (k.iSeverity != 0) ko.GetOptionFeature(Feat(u"alert-severity-level")).SetValue(Vl(k.iSeverity), true, false);
      if (k.iArea != 0) ko.GetOptionFeature(Feat(u"alert-functional-area")).SetValue(Vl(k.iArea), true, false);
    }
    const ListOfValuesRef koColorants = ro.GetListOfValues(Path(u"colorant-housing-col"));
    for (const auto& kp : kDevice.vColorants) {
      const ListOfFeaturesRef ko = koColorants.CreateListOfFeatures();
      ko.GetOptionFeature(Feat(u"colorant")).SetValue(Vl(kp.first), true, false);
      ko.GetIntegerFeature(Feat(u"colorant-level")).SetValue(kp.second);
    }
    const ListOfValuesRef koTrays = ro.GetListOfValues(Path(u"input-trays-col"));
    // The entries are created in vector order, so the index of a tray here is also its index in
    // the paths used by the next loop.
    for (const SmTray& k : kDevice.vTrays) {
      const ListOfFeaturesRef ko = koTrays.CreateListOfFeatures();
      ko.GetOptionFeature(Feat(u"tray-name")).SetValue(Vl(k.iName), true, false);
      ko.GetIntegerFeature(Feat(u"tray-level")).SetValue(k.iLevel);
      ko.GetOptionFeature(Feat(u"tray-status")).SetValue(Vl(k.iStatus), true, false);
      if (k.iPath != 0) ko.GetOptionFeature(Feat(u"tray-paper-path")).SetValue(Vl(k.iPath), true, false);
    }
    // A separate pass, since a path such as "input-trays-col[0]/" can be addressed once the entry
    // exists. The entries come from the loop above.
    for (size_t i = 0; i < kDevice.vTrays.size(); ++i) {
      const std::u16string kstrTray = u"input-trays-col[" + SmNumber(i) + u"]/";
      // Each tray holds letter-size stationery, which is where the "na-letter Plain" at the end of
      // the expected tips comes from.
      m_oModel.SetOptionNum(kstrTray + u"kvnd-effective-col/media-col/kvnd-media-size-option",
                            DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
      m_oModel.SetOptionNum(kstrTray + u"kvnd-effective-col/media-col/media-type", DM::VAL_MEDIA_TYPE_STATIONERY);
      if (kDevice.fBlue) m_oModel.SetOptionNum(kstrTray + u"media-col/media-color", DM::VAL_MEDIA_COLOR_BLUE);
    }
    // The dialog template lives in the module that contains the molecule's code, so that module is
    // found by the address of one of its functions. Dialog 101 stays alive until the destructor.
    if (kDevice.fDialogUnits)
      m_hDialog = CreateDialogParamW(
          reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&UIStatusMolecule::levelBucket))),
          MAKEINTRESOURCEW(101), nullptr, &SmDialogProc, 0);
    // Without a dialog, or when creating it failed, the units come from the page window. The
    // conversion has to be ready before the molecule is placed, since its location is given in
    // dialog units.
    m_oServices.getDialogConversion()->initDialogConversions(m_hDialog != nullptr ? m_hDialog : m_oPage.hwnd());
    m_apoLoader = std::make_unique<ProductStringLoader>(m_oModel.Product());
    m_apoStrings = std::make_unique<UIDataDrivenStringGenerator>(&ro, m_apoLoader.get(), &m_oModel.Product());
    // Made just for tests that really open dialogs. When it exists, its event processor replaces
    // the plain one in the molecule's init struct.
    if (kDevice.fDialogs) m_apoDialogs = std::make_unique<handlertest::DialogLauncher>(ro, m_oModel.Product());
    m_apoEvents = std::make_unique<UIEventProcessor>(nullptr, &ro, &m_oModel.Product(), m_apoStrings.get());
    // The record is copied into a member because UIMoleculeData is given its address. A local
    // would be gone after the constructor. The 10 is the length of kaSmControls.
    m_oRecord = kpRecord != nullptr ? *kpRecord : UIMoleculeRecord{36, 0, 0, 2, 0, 0, 0, kaSmControls, 10, nullptr, 0, nullptr};
    m_apoData = std::make_unique<UIMoleculeData>(&m_oRecord);
    m_apoTips = std::make_unique<UIToolTips>(m_oPage.hwnd());
    // The molecule gets raw pointers to the other members, so they must be complete here and must
    // outlive it.
    m_apoMolecule = std::make_unique<UIStatusMolecule>(_UIMoleculeInitStruct{
        m_apoData.get(), &m_oIds, m_apoDialogs ? m_apoDialogs->Events() : m_apoEvents.get(), &m_oServices, nullptr, &ro, m_apoStrings.get(), &m_oModel.Product(),
        ro.GetFeatures(), nullptr});
    // Dialog units: the left edge is 10, and the status picture ends up at 12, an inset of 2,
    // which the location test checks.
    m_apoMolecule->setLocationAndWidth(POINT{10, 20}, 200);
    // Gives the molecule its parent window and the tooltip control. With device data the pictures
    // exist when this returns; without it they wait for a notification.
    m_apoMolecule->initialize(m_oPage.hwnd(), m_oPage.font(), m_oPage.font(), m_apoTips.get());
  }
  // The molecule goes first, while the page, the tooltips, the event processor and the units
  // dialog are still there. Left to the member destructors, it would be destroyed after
  // DestroyWindow had already run.
  ~SmPanel() {
    m_apoMolecule.reset();
    if (m_hDialog != nullptr) DestroyWindow(m_hDialog);
  }
  // A plain cast without a range check, so tests can give model values as bare numbers.
  static ValueId Vl(int i) { return ValueId(static_cast<DataModelIds::tagValueEnum>(i)); }
  UIStatusMolecule& M() { return *m_apoMolecule; }
  HandlerModel& Model() { return m_oModel; }
  // Needs an image whose control was made. For a picture the panel left out, pControl is null, so
  // check that first.
  std::u16string Tip(const UIStatusMolecule::LevelImage& kro) { return Tip(kro.pControl->getHwnd()); }
  // Reads the text from the tooltip window itself, so it proves that the tip was registered for
  // this control. The robot is a temporary, and its session ends with this statement; a test that
  // goes on to open dialogs must create its own robot after the last call.
  std::u16string Tip(HWND hwnd) { return plat::DialogRobot().ToolText(m_apoTips->getWindow(), hwnd); }
  HWND Page() const { return m_oPage.hwnd(); }
  UIServices& Services() { return m_oServices; }
  // Valid when the device was built with fDialogs. Otherwise the pointer is null.
  handlertest::DialogLauncher& Dialogs() { return *m_apoDialogs; }

 private:
  // Members are destroyed in reverse order, so whatever another member points to has to be
  // declared above it. The model comes first because the loader, the strings and the event
  // processor refer to it.
  HandlerModel m_oModel;
  pickonetest::TestPage m_oPage;
  HWND m_hDialog = nullptr;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  std::unique_ptr<ProductStringLoader> m_apoLoader;
  std::unique_ptr<UIDataDrivenStringGenerator> m_apoStrings;
  std::unique_ptr<UIEventProcessor> m_apoEvents;
  std::unique_ptr<handlertest::DialogLauncher> m_apoDialogs;
  UIMoleculeRecord m_oRecord{};
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UIToolTips> m_apoTips;
  std::unique_ptr<UIStatusMolecule> m_apoMolecule;
};

// Three severities and one functional area, as data model values for SmAlert.
constexpr int kiSmCritical = 9940, kiSmWarning = 9941, kiSmInfo = 9942, kiSmScan = 9951;

}  // namespace

// A critical alert beats a warning, and the tip holds the texts of the winning severity alone. Two
// warnings and a critical jam give 10273 and just "Paper jam". A critical alert from the scanner
// area does not count, and an informational one leaves the normal picture.
TEST(UIStatusMoleculeTest, TheWorstAlertsGiveThePictureAndTheirTextsOnePerLine) {
  const struct {
    std::vector<SmAlert> vAlerts;
    int64_t iImage;
    std::u16string strTip;  // empty: text 4026
  } kaCases[] = {
      {{}, 10275, u""},
      {{{u"Scanner cover open", kiSmCritical, kiSmScan}, {u"Energy saver", kiSmInfo, 0}}, 10275, u""},
      {{{u"Toner low", kiSmWarning, 0}, {u"Paper low", kiSmWarning, 0}, {u"Paper jam", kiSmCritical, 0}}, 10273,
       u"Paper jam"},
      {{{u"Paper jam", kiSmCritical, 0}, {u"Door open", kiSmCritical, 0}, {u"Toner low", kiSmWarning, 0}}, 10273,
       u"Paper jam\nDoor open"},
      {{{u"Toner low", kiSmWarning, 0}, {u"Paper low", kiSmWarning, 0}}, 10271, u"Toner low\nPaper low"},
      // An alert without a severity says nothing.
      {{{u"Mystery", 0, 0}, {u"Toner low", kiSmWarning, 0}}, 10271, u"Toner low"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.vAlerts.size() << " " << k.iImage);
    SmPanel o({}, k.vAlerts);
    ASSERT_TRUE(o.M().isDelayedInitialized());
    const std::u16string kstrTip = k.strTip.empty() ? SmT(4026) : k.strTip;
    // The picture id, the stored tip and the tip in the tooltip window are checked apart, because
    // the molecule could update one and leave another stale.
    EXPECT_EQ(o.M().statusImage().iShownImage, k.iImage);
    EXPECT_TRUE(o.M().statusImage().pControl->hasPicture());
    EXPECT_EQ(SmS(o.M().statusImage().csTip), kstrTip);
    EXPECT_EQ(o.Tip(o.M().statusImage()), kstrTip);
  }
}

TEST(UIStatusMoleculeTest, WithoutDeviceDataNothingIsMadeUntilANotificationArrives) {
  SmDevice k;
  k.fData = false;
  // One tray with a known level. It has no effect at construction but decides what the later
  // notification does.
  k.vTrays = {{7153, 50, 7569}};
  SmPanel o(k);
  EXPECT_FALSE(o.M().isDelayedInitialized());
  EXPECT_EQ(o.M().statusImage().pControl, nullptr);
  // The molecule still claims its place on the page, with a height of 11, although it has no
  // controls yet.
  EXPECT_EQ(o.M().needsToExist(), 1);
  EXPECT_EQ(o.M().getSize().cy, 11);
  // A current-settings change while the trays' level is unspecified (no
  // tray reported) changes nothing.
  SmDevice kNoTrays;
  kNoTrays.fData = false;
  SmPanel oNoTrays(kNoTrays);
  // This panel runs first as the counterexample: the same notification without a tray must leave
  // it uninitialized. The tray in the other panel is thus what makes the difference.
  oNoTrays.M().ProcessNotification(CurrentChanges({u"input-trays-col"}), 0);
  EXPECT_FALSE(oNoTrays.M().isDelayedInitialized());
  EXPECT_EQ(oNoTrays.M().statusImage().pControl, nullptr);
  // A current-settings change while the trays' level is specified updates.
  o.M().ProcessNotification(CurrentChanges({u"input-trays-col"}), 0);
  // The connection still says "none" here. The specified tray level is enough for the controls to
  // be made.
  EXPECT_TRUE(o.M().isDelayedInitialized());
  // No alerts were reported, so the first of the status pictures appears.
  EXPECT_EQ(o.M().statusImage().iShownImage, 10275);
}

TEST(UIStatusMoleculeTest, ColorantLevelsPickTheirBucketAndText) {
  const CXString kcsNone;
  // The tip: a literal, or a prefix with a text (the name and ":  " when a name id is given).
  const struct {
    int iLevel;
    int iBucket;
    // Two spellings exist: literal rows use one blank after the colon, while rows with a name id
    // use two, as the tips for -3 and -2 do. The row for -1 has neither name nor colon.
    const char16_t* pszTip;
    int iName;
    int iText;
  } kaCases[] = {
      {0, 0, u"Cyan: ", 0, 3717},   {100, 5, u"Cyan: ", 0, 1605}, {24, 1, u"Cyan: 24% (low)", 0, 0},
      {25, 2, u"Cyan: 25%", 0, 0},  {98, 4, u"Cyan: 98%", 0, 0},  {99, 5, u"Cyan: 99%", 0, 0},
      {-3, 5, u"", 2430, 2519},     {-2, 6, u"", 2430, 3316},     {-1, 6, u"", 0, 2218},
      {101, 6, u"Cyan: 101%", 0, 0}, {-7, 6, u"Cyan: -7% (low)", 0, 0},
  };
  // The limits lie between 24 and 25 and between 98 and 99: 24 gives bucket 1 and "(low)", 25
  // gives bucket 2 without it. Text and picture are decided separately, so 101 and -7 show picture
  // 6 and still print their number, -7 with "(low)" as well.
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iLevel);
    SmDevice d;
    d.vColorants = {{9966, c.iLevel}};
    SmPanel o(d);
    struct {
      int iLevel, iBucket;
      std::u16string strTip;
    } k{c.iLevel, c.iBucket,
        std::u16string(c.pszTip) + (c.iName != 0 ? SmT(c.iName) + u":  " : u"") + (c.iText != 0 ? SmT(c.iText) : u"")};
    EXPECT_EQ(o.M().colorantImage(UIStatusMolecule::kiCyan).iShownImage, kaSmCyan[k.iBucket]);
    EXPECT_EQ(o.Tip(o.M().colorantImage(UIStatusMolecule::kiCyan)), k.strTip);
    // The static builder, called with cyan's name id and no product, must give the same text as
    // the panel's tooltip.
    EXPECT_EQ(SmS(UIStatusMolecule::buildColorantToolTipText(k.iLevel, 3063, kcsNone)), k.strTip);
    // Colorants the device did not report have no picture.
    EXPECT_EQ(o.M().colorantImage(UIStatusMolecule::kiMagenta).pControl, nullptr);
  }
  // Called directly, levelBucket puts -5 in bucket 1, though a colorant at -7 shows picture 6 on
  // the panel. The second argument is the tray status: with 7568, level 40 goes to bucket 7 and
  // the percentage has no say.
  EXPECT_EQ(UIStatusMolecule::levelBucket(-5, 0), 1);
  EXPECT_EQ(UIStatusMolecule::levelBucket(40, 7568), 7);
}

TEST(UIStatusMoleculeTest, TwoBlackHousingsShowTheirMeanAndWhiteTakesTheBlackPlace) {
  const struct {
    std::vector<std::pair<int, int>> v;
    int iShown;
  } kaCases[] = {{{{9961, 60}, {9962, 40}}, 50}, {{{9961, 60}}, 30}, {{{11315, 75}}, 75}};
  // Levels of the two housings are added and halved: 60 and 40 give 50. The halving stays when one
  // housing reports alone, so 60 becomes 30. White, 11315, is not halved: 75 stays 75.
  for (const auto& k : kaCases) {
    SmDevice d;
    d.vColorants = k.v;
    SmPanel o(d);
    SCOPED_TRACE(k.iShown);
    const auto& kro = o.M().colorantImage(UIStatusMolecule::kiBlack);
    ASSERT_NE(kro.pControl, nullptr);
    EXPECT_EQ(kro.iShownImage, kaSmBlack[UIStatusMolecule::levelBucket(k.iShown, 0)]);
    EXPECT_EQ(o.Tip(kro), SmS(CXString::FormatString(u"Black: %d%%", k.iShown)));
  }
  // The product with the alternative set names its black white and shows the other pictures.
  SmDevice d;
  // This FAMPATH switches the black place to its alternative set. Level 50 is bucket 3, and 7 + 3
  // leads to entry 10 of kaSmBlack, 10304.
  d.pszMap = u"COLORCAPABLE=Color;FAMPATH=W7K0;";
  d.vColorants = {{9960, 50}};
  SmPanel o(d);
  EXPECT_EQ(o.M().colorantImage(UIStatusMolecule::kiBlack).iShownImage, 10304);
  EXPECT_EQ(SmS(o.M().colorantImage(UIStatusMolecule::kiBlack).csTip), SmT(663) + u": 50%");
  // The product name as third argument makes the builder put text 663 in place of the name id it
  // was given, also for a negative level code.
  EXPECT_EQ(SmS(UIStatusMolecule::buildColorantToolTipText(-3, 2444, CXString(u"W7K0"))), SmT(663) + u":  " + SmT(2519));
}

// A mono product shows at most ten tray pictures and a colour product at most seven. The cap
// applies to pictures alone: with 12 trays on a mono product, 10 pictures appear and the tip still
// has 12 lines.
TEST(UIStatusMoleculeTest, TrayPicturesAreCappedByColourAndEveryTipListsEveryTray) {
  const struct {
    const char16_t* pszMap;
    int iTrays;
    int iImages;
  } kaCases[] = {{u"COLORCAPABLE=Mono;FAMPATH=Z9Z9;", 12, 10},
                 {u"COLORCAPABLE=Color;FAMPATH=Z9Z9;", 8, 7},
                 {u"COLORCAPABLE=Mono;FAMPATH=Z9Z9;", 9, 9},
                 {u"COLORCAPABLE=Color;FAMPATH=Z9Z9;", 3, 3}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.iTrays << " " << k.iImages);
    SmDevice d;
    d.pszMap = k.pszMap;
    // The first eight trays are named 7153 to 7160; from the ninth on the names start at 9450 + 8
    // = 9458. The names must be known to the molecule and differ from each other.
    for (int i = 0; i < k.iTrays; ++i) d.vTrays.push_back({i < 8 ? 7153 + i : 9450 + i, 50, 7569});
    SmPanel o(d);
    EXPECT_EQ(static_cast<int>(o.M().trayImages().size()), k.iImages);
    EXPECT_EQ(o.M().trayImageCount(), k.iImages);
    const std::u16string kstrTip = o.Tip(o.M().trayImages().front());
    size_t nLines = 1;
    // Lines are joined by a blank and a newline, so there is one line more than there are
    // separators. Starting at 1 accounts for the last line, which has none after it.
    for (size_t n = kstrTip.find(u" \n"); n != std::u16string::npos; n = kstrTip.find(u" \n", n + 1)) ++nLines;
    EXPECT_EQ(nLines, static_cast<size_t>(k.iTrays));
    for (const auto& kro : o.M().trayImages()) EXPECT_EQ(o.Tip(kro), kstrTip);
    // The line is put together from the tray's name, level, size and type, the type worded by the
    // summary record.
    EXPECT_EQ(kstrTip.substr(0, kstrTip.find(u" \n")), u"Tray 1: 50% na-letter Plain");
  }
}

TEST(UIStatusMoleculeTest, TrayLevelsStatusesAndPathsPickTheirPictureAndLevelText) {
  const struct {
    SmTray k;
    int iFamily;
    // Written as group base plus bucket: 24 + 0 is tray 7156 shown empty, because its status 7567
    // overrides the level of 30. Paper path 9854 moves tray 7153 from its own group to base 72.
    int iIndex;  // into the tray pictures
    int iLevelText;  // 0: the level in percent
  } kaCases[] = {
      {{7153, -1, 7569}, 8431, 5, 2519},
      {{7153, -1, 7569}, 8434, 5, 4408},
      {{7153, -1, 7561}, 8431, 0, 3717},
      {{7154, 30, 7568}, 8431, 8 + 7, 3906},
      {{7156, 30, 7567}, 8431, 24 + 0, 3906},
      {{7153, 30, 7569, 9854}, 8431, 72 + 2, 0},
      {{9163, 80, 7569}, 8431, 72 + 4, 0},
      {{9450, -2, 7564}, 11322, 64 + 6, 4943},
      {{7153, -3, 7569}, 8430, 5, 2519},
  };
  // The status is looked at before the level: with level -1, status 7569 gives bucket 5 but 7561
  // gives bucket 0. The family changes wording and not the picture, as the first two rows show
  // with texts 2519 and 4408 over the same index.
  for (const auto& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.k.iName << " " << c.k.iLevel << " " << c.k.iStatus << " " << c.iFamily);
    SmDevice d;
    d.iFamily = c.iFamily;
    d.vTrays = {c.k};
    SmPanel o(d);
    ASSERT_EQ(o.M().trayImages().size(), 1u);
    EXPECT_EQ(o.M().trayImages()[0].iShownImage, kaSmTrays[c.iIndex]);
    const std::u16string kstrTip = o.Tip(o.M().trayImages()[0]);
    // A row with a negative level needs a text id in the table, because the cast to size_t in the
    // other branch suits percentages alone.
    const std::u16string kstrLevel = c.iLevelText != 0 ? u": " + SmT(c.iLevelText) : u": " + SmNumber(static_cast<size_t>(c.k.iLevel)) + u"%";
    // Looks for the level part alone, since name, size and type have their own checks in the test
    // before.
    EXPECT_NE(kstrTip.find(kstrLevel), std::u16string::npos) << std::string(kstrTip.begin(), kstrTip.end());
  }
}

// The inserter-like trays share the bypass pictures (group 9, base 72): the
// A1 trays and the T trays alike; a numbered tray has its own group.
TEST(UIStatusMoleculeTest, TrayNamesPickTheirPictureGroup) {
  struct Case {
    int iName;
    int iBase;
  };
  // Numbered trays count up from 7153 in steps of eight pictures: 7154 gives (7154 - 7153) * 8 = 8
  // and 7161 gives 64. Name 11139 lands on base 0, the group that tray 7153 uses as well.
  for (const Case& k : {Case{11135, 72}, Case{11136, 72}, Case{11137, 72}, Case{11138, 72}, Case{7151, 72},
                        Case{7154, 8}, Case{7161, 64}, Case{11139, 0}}) {
    SCOPED_TRACE(k.iName);
    // Asked without a paper path or product name, so the tray name alone decides. No panel is
    // needed, as the function is static.
    EXPECT_EQ(UIStatusMolecule::trayGroupBase(k.iName, 0, CXString()), k.iBase);
  }
}

TEST(UIStatusMoleculeTest, FerrowProductsSkipTheirManualTrayExceptTheListedOnes) {
  // The two products differ in FAMPATH and nothing else, so a different number of trays can come
  // from that entry alone.
  for (const char16_t* psz : {u"COLORCAPABLE=Color;FAMPATH=Z9Z9;", u"COLORCAPABLE=Color;FAMPATH=F7M1;"}) {
    // Copies the first 30 characters for the trace, so each string in the list must be at least
    // that long. These have 32.
    SCOPED_TRACE(std::string(psz, psz + 30));
    SmDevice d;
    d.pszMap = psz;
    d.iFamily = 11322;
    d.vTrays = {{7153, 50, 7569}, {9163, 50, 7569}, {7154, 50, 7569}};
    SmPanel o(d);
    // Three trays are reported. Tray 9163 drops out for this family, which leaves 2, unless the
    // product is F7M1, which keeps all 3.
    const size_t kn = SmS(CXString(psz)).find(u"F7M1") != std::u16string::npos ? 3u : 2u;
    EXPECT_EQ(o.M().trayImages().size(), kn);
    EXPECT_EQ(o.M().trayImageCount(), static_cast<int>(kn));
  }
}

// The restriction outranks the alerts: the critical jam would give 10273, yet 11293 is shown. Here
// the job type "none" causes it, with no constraint involved.
TEST(UIStatusMoleculeTest, RestrictedPrintingShowsImage4AndAsksForDialog237AfterTheTabShows) {
  SmDevice d;
  d.fJobTypeNone = true;
  SmPanel o(d, {{u"Paper jam", kiSmCritical, 0}});
  EXPECT_EQ(o.M().statusImage().iShownImage, 11293);
  CXString cs;
  EXPECT_TRUE(o.M().isPrintingRestricted(cs));
  // Activation posts a message to the page and does not open the dialog itself. That puts the
  // request behind the work still needed to bring the tab up.
  o.M().activate();
  MSG msg{};
  bool fPosted = false;
  // Takes the messages out of the queue without dispatching them, so the page cannot react. The
  // test then hands the request to the molecule itself.
  while (PeekMessageW(&msg, o.Page(), 0, 0, PM_REMOVE))
    if (msg.message == UIStatusMolecule::kuiRestrictedMessage) fPosted = true;
  EXPECT_TRUE(fPosted);
  _UIWindowsMessage oMessage{};
  oMessage.hwnd = o.Page();
  oMessage.message = UIStatusMolecule::kuiRestrictedMessage;
  EXPECT_TRUE(o.M().handleMessage(oMessage));
  o.M().deactivate();
}

// The device keeps "operations" "2" (printing) from the user: the status
// picture is the restricted one (index 4) with the restriction's message
// as its tip; once the tab shows, the posted request opens the
// restricted-printing dialog of the definition (237, "Restricted
// Printing").
TEST(UIStatusMoleculeTest, PrintingTheDeviceRestrictsShowsImage4ItsMessageAndDialog237AfterTheTabShows) {
  SmDevice d;
  d.fOperationsRestricted = true;
  d.fDialogs = true;
  // The critical alert is there to show that the restriction wins over it.
  SmPanel o(d, {{u"Paper jam", kiSmCritical, 0}});
  CXString csMessage;
  ASSERT_TRUE(o.M().isPrintingRestricted(csMessage));
  // A search and not a comparison, as the message may have more around the generator's text.
  EXPECT_NE(SmS(csMessage).find(kszSmRestriction), std::u16string::npos) << std::string(csMessage.GetLpcwstr(), csMessage.GetLpcwstr() + csMessage.GetLength());
  EXPECT_EQ(o.M().statusImage().iShownImage, 11293);
  EXPECT_EQ(o.Tip(o.M().statusImage()), SmS(csMessage));
  // (reading a tip above ended the robot's session; the dialogs need one)
  plat::DialogRobot oSession;
  // Set up ahead of the loop below, because the dialog opens while handleMessage is running.
  o.Dialogs().Answer({}, true);
  o.M().activate();
  EXPECT_EQ(o.Dialogs().m_cShown, 0) << "not before the tab shows";
  MSG msg{};
  int cPosted = 0;
  while (PeekMessageW(&msg, o.Page(), 0, 0, PM_REMOVE)) {
    // Messages of other kinds are taken off the queue and dropped. The request alone is passed on,
    // as the page's message handling would do.
    if (msg.message != UIStatusMolecule::kuiRestrictedMessage) continue;
    ++cPosted;
    _UIWindowsMessage oMessage{};
    oMessage.hwnd = msg.hwnd;
    oMessage.message = msg.message;
    EXPECT_TRUE(o.M().handleMessage(oMessage));
  }
  // Exactly one: a second request would put the same dialog up again.
  EXPECT_EQ(cPosted, 1);
  EXPECT_EQ(o.Dialogs().m_cShown, 1);
  EXPECT_EQ(o.Dialogs().m_strCaption, SmT(2850));
  o.M().deactivate();
  // Without the restriction the device's own state shows, and nothing is posted.
  SmDevice dFree;
  dFree.fDialogs = true;
  // The counterpart has the same alert and launcher but no restriction, so the jam's own picture
  // returns.
  SmPanel oFree(dFree, {{u"Paper jam", kiSmCritical, 0}});
  EXPECT_FALSE(oFree.M().isPrintingRestricted(csMessage));
  EXPECT_EQ(oFree.M().statusImage().iShownImage, 10273);
  oFree.M().activate();
  cPosted = 0;
  while (PeekMessageW(&msg, oFree.Page(), 0, 0, PM_REMOVE)) cPosted += msg.message == UIStatusMolecule::kuiRestrictedMessage ? 1 : 0;
  EXPECT_EQ(cPosted, 0);
  oFree.M().deactivate();
}

TEST(UIStatusMoleculeTest, TheButtonStartsTheMonitorOrSaysWhyNot) {
  SmDevice d;
  SmPanel o(d);
  UIBitmapButtonControl* p = o.M().jobStatusButton();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(o.Tip(p->getHwnd()), SmT(2088));
  // The device stops answering: the click explains.
  o.Model().SetOptionNum(u"kvnd-device-connection", DM::VAL_DEVICE_CONNECTION_NONE);
  std::vector<plat::MessageBoxRequest> v;
  // Catches message boxes in place of showing them, which would stop the test. The lambda holds a
  // reference to the local vector, so the old presenter must be back before the vector goes out of
  // scope.
  plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&v](const plat::MessageBoxRequest& k) {
    v.push_back(k);
    return IDOK;
  });
  _UIWindowsMessage oClick{};
  oClick.hwnd = o.Page();
  oClick.message = WM_COMMAND;
  // WM_COMMAND carries the control id in the low word and the notification code in the high word.
  oClick.wParam = MAKEWPARAM(p->getId(), BN_CLICKED);
  EXPECT_TRUE(o.M().handleMessage(oClick));
  // Restored before the first ASSERT, which leaves the function on failure and would otherwise
  // keep the presenter installed for later tests.
  plat::SetMessageBoxPresenter(fnOld);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].strText, SmT(3020));
  EXPECT_EQ(v[0].strCaption, SmT(3353));
}

TEST(UIStatusMoleculeTest, LocationMovesTheControlsAndOneTouchHidesThem) {
  SmDevice d;
  d.vColorants = {{9966, 50}, {9960, 50}};
  d.vTrays = {{7153, 50, 7569}};
  SmPanel o(d);
  EXPECT_EQ(o.M().statusImage().pControl->getLocationInDialogUnits().x, 12);
  // The move below goes from (10, 20) to (20, 25), so 10 across and 5 down. Converting that
  // difference gives the pixels each control should shift by.
  const RECT krcOffset = o.Services().getDialogConversion()->dialogUnitsToPixels(RECT{0, 0, 10, 5});
  // Guards the comparison: with a horizontal step of zero pixels, controls that do not move at all
  // would pass the horizontal check.
  ASSERT_GT(krcOffset.right, 0);
  for (UIControl* p : {static_cast<UIControl*>(o.M().statusImage().pControl), static_cast<UIControl*>(o.M().jobStatusButton()),
                       static_cast<UIControl*>(o.M().colorantImage(UIStatusMolecule::kiCyan).pControl)}) {
    const POINT kptBefore = p->getLocationInPixels();
    o.M().setLocation(POINT{20, 25});
    const POINT kptAfter = p->getLocationInPixels();
    EXPECT_EQ(kptAfter.x - kptBefore.x, krcOffset.right);
    EXPECT_EQ(kptAfter.y - kptBefore.y, krcOffset.bottom);
    // Back to the start, so that the next control is measured over the same distance.
    o.M().setLocation(POINT{10, 20});
  }
  o.M().hideAllControls();
  EXPECT_FALSE(IsWindowVisible(o.M().statusImage().pControl->getHwnd()));
  EXPECT_FALSE(IsWindowVisible(o.M().trayImages()[0].pControl->getHwnd()));
  // When one-touch mode ends, every control comes back.
  o.M().showAllControls();
  for (UIControl* p : {static_cast<UIControl*>(o.M().statusImage().pControl), static_cast<UIControl*>(o.M().jobStatusButton()),
                       static_cast<UIControl*>(o.M().colorantImage(UIStatusMolecule::kiCyan).pControl),
                       static_cast<UIControl*>(o.M().trayImages()[0].pControl)}) {
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->getIsVisable());
    // The style bit is read because IsWindowVisible also asks whether the parent windows are
    // visible. The bit tells about the control alone.
    EXPECT_NE(static_cast<DWORD>(GetWindowLongW(p->getHwnd(), GWL_STYLE)) & WS_VISIBLE, 0u);
  }
}

TEST(UIStatusMoleculeTest, UnknownRecordsAndColorantsAreReportedAndSkipped) {
  // Reports are collected across tests, so the list is emptied to make the count below belong to
  // this panel.
  recordedreports::ClearReports();
  SmDevice d;
  d.vColorants = {{9971, 50}};  // red
  SmPanel o(d);
  EXPECT_EQ(recordedreports::CountReports(u"Unsupported colorant (red) in UIStatusMolecule::delayedInitialize, need to add support!"), 1u);
  // The four places are cyan, magenta, yellow and black. The unsupported colorant must not end up
  // in one of them.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(o.M().colorantImage(i).pControl, nullptr);
}

// The panel drawn for a person to look at: an alert, four colorants and
// three trays (kept as status.png in ORDAN_TEST_PNG_DIR when that is set),
// in the dialog units of the page's font. Every picture paints inside its
// own window; the caption stands beside the alert picture, the level
// pictures below the caption, none over another.
TEST(UIStatusMoleculeTest, ThePanelPaintsItsAlertColorantAndTrayPictures) {
  SmDevice d;
  d.fDialogUnits = true;
  // Three housings but two pictures: 9966 goes to cyan, while 9960 and 9961 share the black place.
  // The count of rectangles further down relies on that.
  d.vColorants = {{9966, 60}, {9960, 24}, {9961, 98}};
  d.vTrays = {{7153, 50, 7569}, {7154, 100, 7569}, {7155, 0, 7569}};
  SmPanel o(d, {{u"Toner low", kiSmWarning, 0}});
  ASSERT_TRUE(o.M().isDelayedInitialized());
  ASSERT_NE(o.M().statusImage().pControl, nullptr);
  const HWND khPicture = o.M().statusImage().pControl->getHwnd();
  ShowWindow(o.Page(), SW_SHOW);
  // The process id in the temporary name keeps test processes running side by side from
  // overwriting each other's picture.
  const std::string kstrPng =
      std::getenv("ORDAN_TEST_PNG_DIR") != nullptr ? std::string(std::getenv("ORDAN_TEST_PNG_DIR")) + "/status.png"
                                                   : ::testing::TempDir() + "status-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(plat::SaveWindowTreePng(o.Page(), kstrPng));
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
  ASSERT_TRUE(sp);
  // GetWindowRect gives screen coordinates. Subtracting the page's corner turns them into pixel
  // positions in the saved picture.
  RECT rcPage{}, rcPicture{};
  GetWindowRect(o.Page(), &rcPage);
  GetWindowRect(khPicture, &rcPicture);
  // Counts pixels that differ from the one in the page's corner, which stands for the background.
  // Ten or fewer would mean that hardly anything was drawn.
  int cInk = 0;
  for (int y = rcPicture.top - rcPage.top; y < rcPicture.bottom - rcPage.top; ++y)
    for (int x = rcPicture.left - rcPage.left; x < rcPicture.right - rcPage.left; ++x)
      cInk += sp->GetPixel(x, y) != sp->GetPixel(0, 0) ? 1 : 0;
  EXPECT_GT(cInk, 10) << "the warning picture is drawn";
  // A null control yields an empty rectangle at the screen's origin, so the helper can be called
  // before it is known whether the control exists.
  auto rect = [](auto* p) {
    RECT rc{};
    if (p != nullptr) GetWindowRect(p->getHwnd(), &rc);
    return rc;
  };
  const RECT krcCaption = rect(o.M().textLabel());
  const RECT krcStatus = rect(o.M().statusImage().pControl);
  EXPECT_GT(krcCaption.bottom - krcCaption.top, 11) << "a caption a line of the page font high";
  EXPECT_GE(krcCaption.left, krcStatus.right);
  // The order is used below: the status picture comes first, the button last, and the level
  // pictures lie between them.
  std::vector<RECT> vrc{krcStatus};
  for (int i = 0; i < 4; ++i)
    if (o.M().colorantImage(i).pControl != nullptr) vrc.push_back(rect(o.M().colorantImage(i).pControl));
  for (const auto& kro : o.M().trayImages()) vrc.push_back(rect(kro.pControl));
  vrc.push_back(rect(o.M().jobStatusButton()));
  ASSERT_EQ(vrc.size(), 1u + 2u + 3u + 1u);
  for (size_t i = 0; i < vrc.size(); ++i) {
    SCOPED_TRACE(i);
    // The first rectangle is left out because the status picture stands beside the caption and not
    // under it.
    if (i > 0) {
      EXPECT_GE(vrc[i].top, krcCaption.bottom) << "below the caption";
    }
    // Two rectangles overlap when, on both axes, each begins before the other ends. The
    // comparisons are strict, so controls that merely touch are accepted. Starting at i + 1 tests
    // each pair once.
    for (size_t j = i + 1; j < vrc.size(); ++j)
      EXPECT_FALSE(vrc[i].left < vrc[j].right && vrc[j].left < vrc[i].right && vrc[i].top < vrc[j].bottom &&
                   vrc[j].top < vrc[i].bottom)
          << j;
  }
  // The caption's text, drawn with the pictures out of the way, ends above
  // the level pictures: none of them covers its bottom edge.
  LONG lImagesTop = std::numeric_limits<LONG>::max();
  // Leaves out the first and the last rectangle, the status picture and the button, so this is the
  // highest edge among the colorant and tray pictures.
  for (size_t i = 1; i + 1 < vrc.size(); ++i) lImagesTop = std::min(lImagesTop, vrc[i].top);
  std::vector<HWND> vHidden;
  for (int i = 0; i < 4; ++i)
    if (o.M().colorantImage(i).pControl != nullptr) vHidden.push_back(o.M().colorantImage(i).pControl->getHwnd());
  for (const auto& kro : o.M().trayImages()) vHidden.push_back(kro.pControl->getHwnd());
  // With these windows hidden, dark pixels near the caption can be counted as its text and not as
  // part of a level picture.
  for (HWND h : vHidden) ShowWindow(h, SW_HIDE);
  // Cuts off the four characters ".png", so both pictures lie side by side under related names.
  const std::string kstrCaptionPng = kstrPng.substr(0, kstrPng.size() - 4) + "-caption.png";
  ASSERT_TRUE(plat::SaveWindowTreePng(o.Page(), kstrCaptionPng));
  sp = GdiSurface::ReadPng(kstrCaptionPng.c_str());
  ASSERT_TRUE(sp);
  LONG lInkBottom = -1;
  // Searches up to 8 rows below the caption's window as well, to notice text that reaches further
  // down, and stays within the bitmap. A pixel value of 0 is black text, and the row is turned
  // back into a screen coordinate to compare with the pictures' edges.
  for (LONG y = krcCaption.top - rcPage.top; y < std::min<LONG>(sp->Height(), krcCaption.bottom - rcPage.top + 8); ++y)
    for (LONG x = krcCaption.left - rcPage.left; x < std::min<LONG>(sp->Width(), krcCaption.left - rcPage.left + 60); ++x)
      if (sp->GetPixel(x, y) == 0) lInkBottom = y + rcPage.top;
  // Has to come before the next check: the starting value -1 means no text was found and would lie
  // above the pictures.
  ASSERT_GE(lInkBottom, 0) << "the caption is drawn";
  EXPECT_LT(lInkBottom, lImagesTop) << "the caption reaches under the level pictures";
  // Files in the temporary folder are removed. When the variable names a folder, they stay there
  // to be looked at.
  if (std::getenv("ORDAN_TEST_PNG_DIR") == nullptr) {
    std::remove(kstrPng.c_str());
    std::remove(kstrCaptionPng.c_str());
  }
}

namespace {

// Copies the ids out, so that comparing two records compares the pictures themselves. The arrays
// lie at different addresses, and comparing pointers would fail.
std::vector<int64_t> SmPictures(const UIImageRecord& kr) { return std::vector<int64_t>(kr.pImages, kr.pImages + kr.iImageCount); }

// The UI definition's status molecule holds the ten records the tests above
// build the molecule from: the status, colorant, tray and unused pictures
// (GIFs, unmirrored, black with its alternative set), the summary of the
// trays' media type and colour, the monitor button and the caption.
TEST(UIStatusMoleculeTest, TheDefinitionHoldsTheTenRecordsInTheirOrder) {
  const UIMoleculeRecord* kp = FindUIMoleculeRecord("mol_status");
  ASSERT_NE(kp, nullptr);
  EXPECT_EQ(kp->iKind, 36);
  // ASSERT and not EXPECT, because the loops below index the controls up to 9.
  ASSERT_EQ(kp->iControlCount, 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kp->pControls[i].iKind, kaSmControls[i].iKind);
    EXPECT_EQ(kp->pControls[i].feature, 879u);
  }
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // The record pointer is untyped, so the cast is right as long as the first seven controls are
    // images. The loop above compares their kinds.
    const auto& kr = *static_cast<const UIImageRecord*>(kp->pControls[i].pKindRecord);
    const auto& krWanted = *static_cast<const UIImageRecord*>(kaSmControls[i].pKindRecord);
    EXPECT_EQ(kr.iImageType, 103);
    EXPECT_EQ(SmPictures(kr), SmPictures(krWanted));
    EXPECT_EQ(kr.iWidth, krWanted.iWidth);
    EXPECT_EQ(kr.iHeight, krWanted.iHeight);
    EXPECT_EQ(kr.bKeepUnmirrored, 1);
    // Index 4 is black, the one colorant with an alternative set.
    EXPECT_EQ(kr.iImageSet, i == 4 ? 55 : 0);
  }
  const auto& krSummary = *static_cast<const UISummaryRecord*>(kp->pControls[7].pKindRecord);
  ASSERT_EQ(krSummary.iItemCount, 2);
  EXPECT_EQ(krSummary.pItems[0].feature, 175u);
  EXPECT_EQ(krSummary.pItems[1].feature, 174u);
  // The media types the product names, the colours by their texts.
  auto entry = [](const UISummaryItemRecord& kr, int32_t iValue) -> const UISummaryValueTextRecord* {
    for (int32_t i = 0; i < kr.iValueTextCount; ++i)
      if (kr.pValueTexts[i].iValue == iValue) return &kr.pValueTexts[i];
    return nullptr;
  };
  for (int32_t iType : {6800, 6801, 6821, 6839}) {
    SCOPED_TRACE(iType);
    const UISummaryValueTextRecord* kpType = entry(krSummary.pItems[0], iType);
    ASSERT_NE(kpType, nullptr);
    // The request value says how the text is to be obtained. The media types use 12, which gives
    // the product's own wording, "Plain Paper" in the tip further down; the colours use 0 with a
    // text id.
    EXPECT_EQ(kpType->iStringRequest, 12);
  }
  for (const auto& kai : {std::pair<int32_t, uint64_t>{6754, 752}, {6753, 2771}, {6751, 663}, {11299, 3856}}) {
    SCOPED_TRACE(kai.first);
    const UISummaryValueTextRecord* kpColour = entry(krSummary.pItems[1], kai.first);
    ASSERT_NE(kpColour, nullptr);
    EXPECT_EQ(kpColour->text, kai.second);
    EXPECT_EQ(kpColour->iStringRequest, 0);
  }
  const auto& krButton = *static_cast<const UIBitmapButtonRecord*>(kp->pControls[8].pKindRecord);
  EXPECT_EQ(krButton.enabledBitmap, 12033u);
  EXPECT_EQ(krButton.disabledBitmap, 12032u);
  EXPECT_EQ(krButton.iBitmapWidth, 10);
  EXPECT_EQ(krButton.iBitmapHeight, 9);
  EXPECT_EQ(krButton.toolTipText, 2088u);
  const auto& krText = *static_cast<const UITextRecord*>(kp->pControls[9].pKindRecord);
  EXPECT_EQ(krText.text, 2593u);
  // Made from the definition, it shows a critical alert, a low colorant and
  // a tray like the records above do.
  SmDevice d;
  d.vColorants = {{9966, 24}};
  d.vTrays = {{7153, 50, 7569}};
  // The third argument replaces the hand-written records with the definition's, and the rest of
  // the fixture stays the same.
  SmPanel o(d, {{u"Paper jam", kiSmCritical, 0}}, kp);
  ASSERT_TRUE(o.M().isDelayedInitialized());
  EXPECT_EQ(o.M().statusImage().iShownImage, 10273);
  EXPECT_TRUE(o.M().statusImage().pControl->hasPicture());
  EXPECT_EQ(o.M().trayImages().size(), 1u);
  // Level 24 is below the limit of 25, so bucket 1 is expected, just as with the records at the
  // top.
  EXPECT_EQ(o.M().colorantImage(UIStatusMolecule::kiCyan).iShownImage, kaSmCyan[1]);
  EXPECT_EQ(o.Tip(o.M().colorantImage(UIStatusMolecule::kiCyan)), u"Cyan: 24% (low)");
  // A blue plain paper's tray: the colour by its text, before the type.
  SmDevice dBlue;
  dBlue.fBlue = true;
  dBlue.vTrays = {{7153, 50, 7569}};
  SmPanel oBlue(dBlue, {}, kp);
  ASSERT_EQ(oBlue.M().trayImages().size(), 1u);
  const std::u16string kstrTip = oBlue.Tip(oBlue.M().trayImages()[0]);
  // (the type in the product's wording)
  EXPECT_EQ(kstrTip, u"Tray 1: 50% na-letter " + SmT(752) + u", Plain Paper");
  // Makes the check above conclusive: text 752 differs from the colour value's own display string,
  // so finding it in the tip shows that the definition's entry was used.
  EXPECT_NE(SmT(752), SmS(ValueId(DM::VAL_MEDIA_COLOR_BLUE).GetDisplayString()));
}

}  // namespace
