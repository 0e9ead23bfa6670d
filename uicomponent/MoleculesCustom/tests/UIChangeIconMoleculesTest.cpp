/*
 * Drives the change-icon picture, the icon chooser and the one-touch preset list against a data
 * model, first as molecules built from records and then in dialogs answered by a robot. The
 * picture and the chooser meet through one integer setting: a press writes the icon number there,
 * and the picture shows what belongs to it. Icons and texts of presets come from the registry
 * under the product's id, so the tests store them before the molecule or dialog is made. Reports
 * are caught in static lists by a recorder that is set just before a molecule is made and reset
 * right after.
 */
#include <gtest/gtest.h>

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "DataModelIds.h"
#include "EventWithFeatureNotification.h"
#include "IObserver.h"
#include "IntegerFeatureRef.h"
#include "RegistryKey.h"
#include "TelemetryUtil4Driver.h"
#include "TestText.h"
#include "UIOneTouchMolecule.h"
#include "PaperMoleculeHost.h"
#include "UIChangeIconMolecules.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIOneTouchChangeIconControl.h"

namespace {

using papertest::NumOptions;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;

// Starts from -1, which is no icon number, so a setting that yields no value can't pass for one of
// the expected icons.
int CiInteger(PaperHost& ro, const char16_t* psz) {
  int i = -1;
  ro.Model().GetIntegerFeature(Path(psz)).GetValue(i, DataModelIds::E_UNSUPPORTED_OK);
  return i;
}

// The messages used here carry their value in wParam, an icon number or a pointer to a name, so
// lParam stays 0.
_UIWindowsMessage CiMessage(HWND hwnd, UINT u, WPARAM w) {
  _UIWindowsMessage o;
  o.hwnd = hwnd;
  o.message = u;
  o.wParam = w;
  o.lParam = 0;
  return o;
}

TEST(UIChangeIconMoleculesTest, APressedIconBecomesThePresetsIconAndShowsItsPicture) {
  PaperHost oHost([](SourceDataIntegratorInterfaces& ro) {
    Supported(ro, u"", {u"kvnd-priv-ui-select_saveas_onetouch_change_icon",
                        u"kvnd-priv-ui-select_saveas_onetouch_change_icon_image"});
  });
  // The preset's icon is set before the picture molecule is made, because the picture is checked
  // right after Make: icon 12137 gives picture 12206.
  oHost.Model().GetIntegerFeature(Path(u"kvnd-priv-ui-select_saveas_onetouch_change_icon")).SetValue(12137);
  // The save dialog's picture of the preset's icon.
  UIImageRecord oImage{102, 0, nullptr, 0, 0, nullptr, 0, 40, 40};
  // The records refer to one another by raw pointer, molecule record to control record to image
  // record, so they are named locals and not temporaries.
  const UIControlRecord koImageControl{33, 1, &oImage};
  const UIMoleculeRecord koPicture{108, 6, 0, 1, 0, 0, 0, &koImageControl, 1, nullptr, 0, nullptr};
  auto* pPicture = dynamic_cast<UISaveAsOneTouchChangeIconImageMolecule*>(oHost.Make(koPicture));
  ASSERT_NE(pPicture, nullptr);
  EXPECT_EQ(pPicture->getSize().cx, 40);
  EXPECT_EQ(pPicture->getShownPicture(), 12206) << "the default icon's picture";
  ASSERT_NE(pPicture->getImageControl(), nullptr);
  EXPECT_TRUE(pPicture->getImageControl()->hasPicture());
  // The chooser: thirty icons, built once.
  const UIMoleculeRecord koChooser{107, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  auto* pChooser = dynamic_cast<UIChangeIconListMolecule*>(oHost.Make(koChooser, false));
  ASSERT_NE(pChooser, nullptr);
  ASSERT_EQ(pChooser->getEntries().size(), 30u);
  // The entries run without a gap in number: 12139 + 29 = 12168 for the thirtieth.
  EXPECT_EQ(pChooser->getEntries().front().ullBitmap, 12139u);
  EXPECT_EQ(pChooser->getEntries().back().ullBitmap, 12168u);
  // Make has already filled the entries; this repeated call must find them there and not append
  // another thirty.
  pChooser->initialize(oHost.Window(), nullptr, nullptr, nullptr);
  EXPECT_EQ(pChooser->getEntries().size(), 30u) << "a second initialize adds nothing";
  ASSERT_NE(pChooser->getControl(), nullptr);
  EXPECT_EQ(pChooser->getControl()->getButtons().size(), 30u);
  for (const UIOneTouchChangeIconControl* kp : pChooser->getControl()->getButtons())
    EXPECT_NE(kp->getBitmap(), nullptr) << "every icon is drawn";
  // Focus 12150, press it.
  EXPECT_FALSE(pChooser->handleMessage(CiMessage(oHost.Window(), 0x0402, 12150)));
  // Focus (0x0402) writes just the image setting. The preset's icon is still 12137, so moving
  // through the icons commits nothing until the press.
  EXPECT_EQ(CiInteger(oHost, u"kvnd-priv-ui-select_saveas_onetouch_change_icon_image"), 12150);
  EXPECT_EQ(CiInteger(oHost, u"kvnd-priv-ui-select_saveas_onetouch_change_icon"), 12137);
  // The press (0x0403) copies the choice into the preset's icon. Both messages return false
  // although the chooser acts on them.
  EXPECT_FALSE(pChooser->handleMessage(CiMessage(oHost.Window(), 0x0403, 12150)));
  EXPECT_EQ(CiInteger(oHost, u"kvnd-priv-ui-select_saveas_onetouch_change_icon"), 12150);
  // The picture has followed the model without being asked: nothing here calls it between the
  // press and this check. A chooser icon's picture lies 30 above it, 12150 + 30 = 12180; the
  // default icon 12137 is outside that rule and has 12206.
  EXPECT_EQ(pPicture->getShownPicture(), 12180);
  // An icon without a picture leaves the picture as it was.
  EXPECT_EQ(UISaveAsOneTouchChangeIconImageMolecule::pictureOfIcon(12136), 0);
  oHost.Model().GetIntegerFeature(Path(u"kvnd-priv-ui-select_saveas_onetouch_change_icon")).SetValue(12136);
  // Asked directly as well, so that the unchanged picture is the answer to 12136 itself and not
  // the result of a missed notification.
  pPicture->showCurrentPicture();
  EXPECT_EQ(pPicture->getShownPicture(), 12180);
  pPicture->deactivate();
}

}  // namespace


namespace {

// Collects the text parameter of the events it is registered for. The parameter is untyped and
// read as a zero-terminated UTF-16 string, so register it just for events that carry such a
// string.
class OtLoads : public IObserver {
 public:
  void ProcessNotification(const INotification& kro, unsigned int) override {
    // Other kinds of notification fail the cast and are passed over. The text is copied at once,
    // so the list doesn't depend on the sender's buffer.
    if (const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kro))
      v.push_back(std::u16string(static_cast<const char16_t*>(kp->GetParam())));
  }
  std::vector<std::u16string> v;
};

// The recorder given to TelemetryUtil4Driver is a lambda without captures, so it needs a list it
// can reach from anywhere. The list outlives a test run and has to be cleared before use.
std::vector<CXString>& OtLaunches() {
  static std::vector<CXString> s_v;
  return s_v;
}

TEST(UIOneTouchMoleculeTest, APresetButtonClickLoadsThePresetByNameAndTheDescriptionsGiveTheIcons) {
  // Static, so the value keys stay distinct when the test is repeated in one process:
  // one-touch-test-1 and -2 in the first run, -3 and -4 in the next.
  static int s_i = 0;
  int iLetter = 0, iMemo = 0;
  PaperHost oHost([&](SourceDataIntegratorInterfaces& ro) {
    iLetter = static_cast<int>(ValueId::CreateNewValue(handlertest::Feat(u"kvnd-priv-1Vodor-settings"),
                                                       CXString::FormatString(u"one-touch-test-%d", ++s_i),
                                                       CXString(u"Letter"), DataModelIds::VAL_UNSPECIFIED)
                                   .GetValueEnum());
    iMemo = static_cast<int>(ValueId::CreateNewValue(handlertest::Feat(u"kvnd-priv-1Vodor-settings"),
                                                     CXString::FormatString(u"one-touch-test-%d", ++s_i),
                                                     CXString(u"Memo"), DataModelIds::VAL_UNSPECIFIED)
                                 .GetValueEnum());
    // The list-modified switch is supported from the start because the last part of the test sets
    // it and expects the molecule to answer.
    Supported(ro, u"", {u"kvnd-priv-1Vodor-settings", u"kvnd-priv-ui-1vodor-setting-list-modified", u"kvnd-share-diagnostic-data"});
    NumOptions(ro, u"kvnd-priv-1Vodor-settings", {iLetter, iMemo}, iLetter);
    // Sharing is on by default here; the single page-view report expected below depends on it.
    NumOptions(ro, u"kvnd-share-diagnostic-data",
               {DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED, DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_DISABLED},
               DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED);
  });
  // Letter's stored description: icon 12150, then its text.
  {
    // A description is a value named after the preset, holding the icon number, a tab and the
    // text. It must be stored before Make, since the presets are read from the molecule straight
    // afterwards.
    RegistryKey oRoot(Hkey_Current_User);
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> apoKey = RegistryKey::CreateRegistryKey(
        oRoot, CXString(u"1VodorSettingsDesc\\") + oHost.M().Product().GetPrinterProductUniqueId(), 0xF003F, lStatus, false);
    ASSERT_TRUE(apoKey);
    apoKey->SetBytesValue(CXString(u"Letter"), ByteBuffer(CXString(u"12150\tFor letters")));
    // The text before the tab is no number, so Memo falls back to the default icon 12137 and still
    // gets its button.
    apoKey->SetBytesValue(CXString(u"Memo"), ByteBuffer(CXString(u"x12\tNo icon")));
  }
  OtLaunches().clear();
  // The recorder is in place just while the molecule is made and is reset before the first
  // assertion that could leave the test, so it can't stay behind for another test.
  TelemetryUtil4Driver::SetLaunchRecorderForTesting([](const CXString&, const CXString& krcsLine) { OtLaunches().push_back(krcsLine); });
  const UIMoleculeRecord koRecord{103, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  auto* p = dynamic_cast<UIOneTouchMolecule*>(oHost.Make(koRecord));
  TelemetryUtil4Driver::SetLaunchRecorderForTesting(nullptr);
  ASSERT_NE(p, nullptr);
  // The presets keep the order of the setting's options: Letter at 0, Memo at 1. The size is
  // asserted first because the next lines index into the list.
  ASSERT_EQ(p->getPresets().size(), 2u);
  EXPECT_EQ(p->getPresets()[0].ullBitmap, 12150u);
  EXPECT_EQ(ordantest::Str(p->getPresets()[0].csDescription), u"For letters");
  EXPECT_EQ(p->getPresets()[1].ullBitmap, 12137u) << "an icon that is no number";
  ASSERT_NE(p->getControl(), nullptr);
  EXPECT_EQ(p->getControl()->getButtons().size(), 2u);
  ASSERT_EQ(OtLaunches().size(), 1u);
  // Looks for one part of the launch line, so the rest of the line may change without breaking the
  // test.
  EXPECT_NE(ordantest::Str(OtLaunches()[0]).find(u"ScreenNameId|25"), std::u16string::npos);
  // A click names the preset to the manager.
  OtLoads oLoads;
  // The observer is a local, so it is unregistered below with the same event and priority before
  // it goes out of scope.
  oHost.Model().RegisterObserver(oLoads, EventId(DataModelIds::EVENT_DRIVER_UI_LOAD_ONETOUCH_SETTING),
                                 DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
  // wParam carries a raw pointer to this text, so the name needs a variable that lives through the
  // calls.
  const CXString kcsName(u"Letter");
  // Here 0x0402 carries a pointer to the preset's name, whereas the chooser's 0x0402 carries an
  // icon number.
  EXPECT_TRUE(p->handleMessage(CiMessage(oHost.Window(), 0x0402, reinterpret_cast<WPARAM>(kcsName.GetLpcwstr()))));
  EXPECT_EQ(oLoads.v, std::vector<std::u16string>{u"Letter"});
  // Any other message, or the click without a name, loads nothing; each is handled.
  for (const auto& kr : {std::pair<UINT, WPARAM>{0x0403, reinterpret_cast<WPARAM>(kcsName.GetLpcwstr())}, {0x0402, 0}, {0x0111, 0}}) {
    // The three cases are the right parameter with another message, the right message with a null
    // name, and a message with neither. The count stays at the one load recorded above.
    EXPECT_TRUE(p->handleMessage(CiMessage(oHost.Window(), kr.first, kr.second))) << kr.first;
    EXPECT_EQ(oLoads.v.size(), 1u) << kr.first;
  }
  oHost.Model().UnregisterObserver(oLoads, EventId(DataModelIds::EVENT_DRIVER_UI_LOAD_ONETOUCH_SETTING),
                                   DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
  // A changed list rebuilds the buttons.
  oHost.Model().GetBooleanFeature(Path(u"kvnd-priv-ui-1vodor-setting-list-modified")).SetValue(true);
  // Starts as true, so a read that delivered nothing would fail the check below instead of looking
  // like a cleared switch. The rebuild has happened by the time SetValue returns.
  bool fModified = true;
  oHost.Model().GetBooleanFeature(Path(u"kvnd-priv-ui-1vodor-setting-list-modified")).GetValue(fModified, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_FALSE(fModified) << "the molecule rebuilt and cleared it";
  // Still two: the old buttons were replaced, not added to.
  EXPECT_EQ(p->getControl()->getButtons().size(), 2u);
  p->deactivate();
}

}  // namespace

// The one-touch page's view is reported only where the user shares
// diagnostic data: the printer's cached device settings say so, or the
// model's setting does.
#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "DeviceSettingsManager.h"
#include "Identity.h"
#include "Printer.h"
#include "ProductData.h"
#include "TelemetryUtil4Driver.h"
#include "TestPrinter.h"
#include "TestText.h"
#include "UIOneTouchMolecule.h"
#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"

namespace {

// A list of its own for this test's recorder, again static because the recorder captures nothing.
std::vector<CXString>& PvLaunches() {
  static std::vector<CXString> s_v;
  return s_v;
}

// Tries each source of consent alone: no case fills both the cache and the model. Whether a report
// was made is read from the launch made while the molecule is built.
TEST(UIOneTouchPageViewTest, TheCachedDeviceSettingsOrTheModelAllowTheReport) {
  struct Case {
    const char* pszName;
    int iDevice;  // 0: nothing cached
    int iModel;   // 0: the model has no such setting
    bool fReported;
  } const kaCases[] = {
      {"the device shares", 11287, 0, true},
      {"the device does not", 11288, 0, false},
      {"nothing cached, the model shares", 0, 11287, true},
      {"nothing anywhere", 0, 0, false},
  };
  // Numbers the printers so that every case gets a fresh name. With a shared name, settings cached
  // by the first case could answer for the third, which needs an empty cache.
  int iPrinter = 0;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    ProductData oProduct;
    entrytest::EntryHost oHost(
        [&k](SourceDataIntegratorInterfaces& ro) {
          // Leaves the model without the setting at all, which is a different state from a setting
          // that says no.
          if (k.iModel == 0) return;
          entrytest::Support(ro, {1154});
          ro.GetCapabilitiesIntegrator().AddOptionsCapability(
              SettingIdentifier(DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA), {ValueId(DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_ENABLED), ValueId(DataModelIds::VAL_SHARE_DIAGNOSTIC_DATA_DISABLED)}, true);
          ro.GetDefaultSettings().GetOptionFeature(FeatureId(DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA)).SetValue(ValueId(entrytest::V(k.iModel)), true, false);
        },
        &oProduct);
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
    const std::u16string kstrName = u"One-Touch Printer " + entrytest::Digits(++iPrinter);
    const HANDLE khPrinter = ordantest::AddTestPrinter(kstrName.c_str());
    ASSERT_NE(khPrinter, nullptr);
    if (k.iDevice != 0) {
      // The cached value goes from an indexed list into a raw list, the form the settings manager
      // saves for the printer. With iDevice 0 nothing is written.
      AttributeBytesIndexedList oDevice;
      oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SHARE_DIAGNOSTIC_DATA), AttributeBytesOptionValue(AttributeBytesValueId(k.iDevice)));
      AttributeBytesRawList oRaw;
      oRaw.ImportFromIndexedList(oDevice);
      Printer oPrinter(khPrinter);
      DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
    }
    // The host already holds a pointer to this product. It is tied to the printer here, after the
    // cache is written and before Make, so the molecule meets both when it decides about the
    // report.
    oProduct.Initialize(khPrinter, CXString(u"Ordan C500"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    PvLaunches().clear();
    TelemetryUtil4Driver::SetLaunchRecorderForTesting([](const CXString&, const CXString& krcsLine) { PvLaunches().push_back(krcsLine); });
    const UIMoleculeRecord koRecord{103, 6, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
    UIMolecule* p = oHost.Make(koRecord);
    TelemetryUtil4Driver::SetLaunchRecorderForTesting(nullptr);
    ASSERT_NE(p, nullptr);
    // Asserted, not just expected: the next check takes element 0, which exists when the count is
    // 1.
    ASSERT_EQ(PvLaunches().size(), k.fReported ? 1u : 0u);
    if (k.fReported) {
      EXPECT_NE(ordantest::Str(PvLaunches()[0]).find(u"ScreenNameId|25"), std::u16string::npos);
    }
    // The molecule is deactivated first, while the printer handle its product was given is still
    // open.
    p->deactivate();
    ClosePrinter(khPrinter);
  }
}

}  // namespace

// The dialogs of the one-touch presets, opened as the user opens them and
// answered by the robot.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "ChildWindows.h"
#include "../../MoleculesGeneric/tests/EntryMoleculeHost.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiPens.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "UIChangeIconMolecules.h"
#include "UIEventProcessor.h"
#include "UIImageUtility.h"
#include "UiListView.h"
#include "UiPainting.h"
#include "UiPictures.h"
#include "UiWindows.h"

namespace {

namespace PD = DataModelIds;

// The picture control is recognised by its pIpic window property, which holds the picture itself.
// Null means that no child window shows one.
HWND PdShownPicture(HWND hDlg) {
  for (HWND h : ordantest::ChildWindows(hDlg))
    if (GetPropW(h, u"pIpic") != nullptr) return h;
  return nullptr;
}

// The picture's pixels, rendered at 40 by 40.
std::vector<COLORREF> PdPixels(IPicture* p) {
  // Takes every fourth pixel in both directions, 10 by 10 or 100 samples, enough to tell two
  // pictures apart. A null picture gives an empty list, so callers check for emptiness before
  // trusting an equal comparison.
  std::vector<COLORREF> v;
  if (p == nullptr) return v;
  HDC hdc = CreateCompatibleDC(nullptr);
  // A white ground under the picture makes transparent parts come out the same in every rendering.
  std::vector<DWORD> vWhite(40 * 40, 0x00FFFFFFu);
  HBITMAP hbm = CreateBitmap(40, 40, 1, 32, vWhite.data());
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  p->Render(hdc, 0, 0, 40, 40, 0, 0, 0, 0, nullptr);
  for (int y = 0; y < 40; y += 4)
    for (int x = 0; x < 40; x += 4) v.push_back(GetPixel(hdc, x, y));
  // The bitmap has to be selected out of the device context before it can be deleted.
  SelectObject(hdc, hOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
  return v;
}

// Borrows the picture from the window's property and so doesn't release it, unlike
// PdResourcePixels, which loads a picture of its own.
std::vector<COLORREF> PdShownPixels(HWND hDlg) {
  HWND h = PdShownPicture(hDlg);
  return PdPixels(h == nullptr ? nullptr : static_cast<IPicture*>(GetPropW(h, u"pIpic")));
}

std::vector<COLORREF> PdResourcePixels(int iPicture) {
  // The pictures are looked up in the module that contains pictureOfIcon, found by that function's
  // address, so this works whether or not the test is linked into the same module.
  const auto khModule = reinterpret_cast<HINSTANCE>(
      plat::GetModuleOfAddress(reinterpret_cast<const void*>(&UISaveAsOneTouchChangeIconImageMolecule::pictureOfIcon)));
  UIImageUtility oUtility;
  HGLOBAL h = oUtility.XLoadPictureFromResInt(khModule, IMAGE_TYPE_102, MAKEINTRESOURCEW(iPicture));
  if (h == nullptr) return {};
  IPicture* p = oUtility.XLoadPicture(h, true);
  std::vector<COLORREF> v = PdPixels(p);
  // Balances the load above; the pixels are already copied.
  if (p != nullptr) p->Release();
  return v;
}

// The chooser's icon buttons, in their order.
std::vector<HWND> PdIconButtons(HWND hDlg) {
  // The icon buttons are children of a panel and not of the dialog itself. Without the panel the
  // list is empty, which the callers treat as a reason to cancel.
  HWND hPanel = handlertest::DialogLauncher::FindClass(hDlg, u"CustomControl");
  return hPanel == nullptr ? std::vector<HWND>() : ordantest::ChildWindows(hPanel);
}

// The button drawn as the platform draws it when it is focused or pushed.
void PdDrawButton(HWND hButton, UINT uState) {
  // Builds the owner-draw request by hand and sends it to the button's parent, which is where
  // WM_DRAWITEM belongs. SendMessageW returns after the drawing, so the structure can live on the
  // stack and the device context can be released directly after.
  DRAWITEMSTRUCT o{};
  o.CtlType = ODT_BUTTON;
  o.CtlID = static_cast<UINT>(GetDlgCtrlID(hButton));
  o.itemAction = ODA_SELECT;
  o.itemState = uState;
  o.hwndItem = hButton;
  o.hDC = GetDC(hButton);
  GetClientRect(hButton, &o.rcItem);
  SendMessageW(GetParent(hButton), WM_DRAWITEM, o.CtlID, reinterpret_cast<LPARAM>(&o));
  ReleaseDC(hButton, o.hDC);
}

// Kept in ORDAN_TEST_PNG_DIR, for a person to look at, when that is set.
void PdKeepPng(HWND hDlg, plat::DialogRobot&, const char* pszName) {
  if (const char* kpszFolder = std::getenv("ORDAN_TEST_PNG_DIR"))
    plat::SaveWindowTreePng(hDlg, std::string(kpszFolder) + "/" + pszName);
}

// Handles what is already queued without waiting for more. The limit of 200 matters because a
// window that doesn't validate its paint area gets WM_PAINT again and again, which would keep the
// loop running.
void PdPump() {
  MSG msg{};
  for (int i = 0; i < 200 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
}

// The one-touch edit dialog's Change Icon button opens the chooser; the
// icon the user focuses and presses there becomes the preset's icon, and
// the edit dialog shows its picture at once.
TEST(UIPresetDialogsTest, ChangeIconInTheOneTouchEditDialogPicksThePressedIconAndShowsItsPicture) {
  struct Case {
    const char* pszName;
    bool fPress;  // false: the chooser is cancelled
    int iIcon, iPicture;
  } const kaCases[] = {
      {"icon 12150 pressed", true, 12150, 12180},
      {"the chooser cancelled", false, 12137, 12206},
  };
  const std::vector<COLORREF> kvDefault = PdResourcePixels(12206);
  ASSERT_FALSE(kvDefault.empty());
  // Without this the picture checks below would prove nothing: a picture that never changed would
  // match both cases.
  ASSERT_NE(PdResourcePixels(12180), kvDefault) << "the two pictures differ";
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    entrytest::EntryHost oHost([](SourceDataIntegratorInterfaces& ro) { entrytest::Support(ro, {2002, 2457, 2461, 2462}); },
                               nullptr, true);
    oHost.Model()
        .GetIntegerFeature(SettingIdentifier(PD::FEAT_PRIV_UI_SELECT_SAVEAS_ONETOUCH_CHANGE_ICON))
        .SetValue(12137);
    std::vector<std::u16string> vTitles;
    size_t cIcons = 0;
    std::vector<COLORREF> vBefore, vAfter;
    // The answers nest. The first call clicks Change Icon, and the chooser is opened and answered
    // by a second call before the first one goes on to read vAfter. The number of titles so far
    // tells which dialog is being answered; true confirms it and false cancels it.
    oHost.Dialogs().AnswerEach([&](HWND hDlg, plat::DialogRobot& ro) {
      vTitles.push_back(ro.Text(hDlg));
      if (vTitles.size() == 1) {
        vBefore = PdShownPixels(hDlg);
        const int kiButton = handlertest::DialogLauncher::FindControl(hDlg, u"Change Icon...");
        EXPECT_NE(kiButton, 0);
        EXPECT_TRUE(ro.Click(hDlg, kiButton));
        PdPump();
        vAfter = PdShownPixels(hDlg);
        return true;
      }
      // The chooser: thirty icons from 12139 on.
      const std::vector<HWND> kvButtons = PdIconButtons(hDlg);
      cIcons = kvButtons.size();
      // Index 12150 - 12139 = 11 needs at least twelve buttons. With fewer, the chooser is
      // cancelled and the count check after the dialog reports the failure.
      if (!k.fPress || kvButtons.size() < 12) return false;
      HWND hIcon = kvButtons[12150 - 12139];
      SetFocus(hIcon);
      // The press is played as two draws, focused and then focused and selected. The queue is
      // emptied after each, so anything posted by the first is handled before the second.
      PdDrawButton(hIcon, ODS_FOCUS);
      PdPump();
      PdDrawButton(hIcon, ODS_FOCUS | ODS_SELECTED);
      PdPump();
      return true;
    });
    // True in both cases, because the edit dialog itself is confirmed even when the chooser is
    // cancelled.
    EXPECT_TRUE(oHost.Dialogs().Events()->displayDialog(332, oHost.Model().GetFeatures(), nullptr));
    ASSERT_EQ(vTitles.size(), 2u);
    EXPECT_EQ(vTitles[0], u"Edit One-Touch Setting");
    EXPECT_EQ(vTitles[1], u"Change Icon");
    EXPECT_EQ(cIcons, 30u);
    EXPECT_EQ(vBefore, kvDefault) << "the preset's own icon first";
    // An empty list would mean that no picture was found, and it could equal another empty list in
    // the next check.
    ASSERT_FALSE(vAfter.empty());
    EXPECT_EQ(vAfter, PdResourcePixels(k.iPicture));
    // 0 is neither of the two expected icons, so a failed read shows.
    int iIcon = 0;
    oHost.Model()
        .GetIntegerFeature(SettingIdentifier(PD::FEAT_PRIV_UI_SELECT_SAVEAS_ONETOUCH_CHANGE_ICON))
        .GetValue(iIcon, PD::E_UNSUPPORTED_OK);
    EXPECT_EQ(iIcon, k.iIcon);
  }
}

}  // namespace

#include "ByteBuffer.h"
#include "RegistryKey.h"

namespace {

// The dialog's icon buttons (the preset list's edit and delete), in order.
std::vector<HWND> PdIconPushButtons(HWND hDlg) {
  // Callers rely on the order of the child windows: the first button is edit, the second delete.
  std::vector<HWND> v;
  for (HWND h : ordantest::ChildWindowsOfClass(hDlg, u"Button"))
    if ((GetWindowLongW(h, GWL_STYLE) & BS_ICON) != 0) v.push_back(h);
  return v;
}

// From the one-touch presets' management dialog to the chooser and back:
// Edit opens the preset's edit dialog with its stored icon, Change Icon
// the chooser; the pressed icon is the one kept when the edit is confirmed.
TEST(UIPresetDialogsTest, TheOneTouchListsEditLeadsToTheChooserAndThePressedIconIsKept) {
  const auto kiLetter = static_cast<int>(
      ValueId::CreateNewValue(FeatureId(PD::FEAT_PRIV_1VODOR_SETTINGS),
                              CXString(u"preset-dialogs-letter"), CXString(u"Letter"), PD::VAL_UNSPECIFIED)
          .GetValueEnum());
  ProductData oProduct;
  entrytest::EntryHost oHost(
      [kiLetter](SourceDataIntegratorInterfaces& ro) {
        entrytest::Support(ro, {2464, 2002, 2457, 2461, 2462, 2463});
        const SettingIdentifier ko(PD::FEAT_PRIV_1VODOR_SETTINGS);
        // The preset is both the sole option and the default, so it is the one selected when the
        // management dialog opens.
        ro.GetCapabilitiesIntegrator().AddOptionsCapability(ko, {ValueId(static_cast<PD::tagValueEnum>(kiLetter))}, true);
        ro.GetDefaultSettings().GetOptionFeatureFromContext(ko).SetValue(ValueId(static_cast<PD::tagValueEnum>(kiLetter)), true, false);
      },
      &oProduct, true);
  {
    RegistryKey oRoot(Hkey_Current_User);
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> apoKey = RegistryKey::CreateRegistryKey(
        oRoot, CXString(u"1VodorSettingsDesc\\") + oProduct.GetPrinterProductUniqueId(), 0xF003F, lStatus, false);
    ASSERT_TRUE(apoKey);
    // The chooser's first icon, 12139, is stored so that the edit dialog starts with picture 12139
    // + 30 = 12169, which is neither the default picture nor the one chosen later.
    apoKey->SetBytesValue(CXString(u"Letter"), ByteBuffer(CXString(u"12139\tFor letters")));
  }
  std::vector<std::u16string> vTitles;
  size_t cListButtons = 0;
  std::vector<COLORREF> vEditPicture, vChosenPicture;
  std::u16string strName;
  oHost.Dialogs().AnswerEach([&](HWND hDlg, plat::DialogRobot& ro) {
    vTitles.push_back(ro.Text(hDlg));
    // Three dialogs deep: each click opens the next dialog, which is answered before the click's
    // caller continues. The switch takes the count once on entry, so titles added by the inner
    // dialogs don't disturb the outer branches.
    switch (vTitles.size()) {
      case 1: {  // the management list: edit the selected preset
        const std::vector<HWND> kv = PdIconPushButtons(hDlg);
        cListButtons = kv.size();
        PdKeepPng(hDlg, ro, "dialog403.png");
        if (!kv.empty()) {
          EXPECT_TRUE(ro.Click(hDlg, GetDlgCtrlID(kv[0])));
        }
        return true;
      }
      case 2:  // the preset's edit dialog
        if (HWND h = handlertest::DialogLauncher::FindClass(hDlg, u"Edit")) strName = ro.Text(h);
        // Read before the click for the stored icon and again after it for the chosen one; the
        // chooser has come and gone in between.
        vEditPicture = PdShownPixels(hDlg);
        EXPECT_TRUE(ro.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Change Icon...")));
        PdPump();
        vChosenPicture = PdShownPixels(hDlg);
        PdKeepPng(hDlg, ro, "dialog332.png");
        return true;
      default: {  // the chooser: press the last icon
        const std::vector<HWND> kvButtons = PdIconButtons(hDlg);
        // Cancels unless the chooser is complete, so that back() is certain to be the thirtieth
        // icon, 12168.
        if (kvButtons.size() != 30) return false;
        PdKeepPng(hDlg, ro, "dialog400.png");
        SetFocus(kvButtons.back());
        PdDrawButton(kvButtons.back(), ODS_FOCUS);
        PdDrawButton(kvButtons.back(), ODS_FOCUS | ODS_SELECTED);
        PdPump();
        return true;
      }
    }
  });
  EXPECT_TRUE(oHost.Dialogs().Events()->displayDialog(403, oHost.Model().GetFeatures(), nullptr));
  EXPECT_EQ(vTitles, (std::vector<std::u16string>{u"Edit One-Touch Settings", u"Edit One-Touch Setting", u"Change Icon"}));
  EXPECT_EQ(cListButtons, 2u) << "edit and delete";
  EXPECT_EQ(strName, u"Letter");
  EXPECT_EQ(vEditPicture, PdResourcePixels(12169)) << "the stored icon's picture";
  EXPECT_EQ(vChosenPicture, PdResourcePixels(12198)) << "the last icon's";
  int iIcon = 0;
  oHost.Model()
      .GetIntegerFeature(SettingIdentifier(PD::FEAT_PRIV_UI_SELECT_SAVEAS_ONETOUCH_CHANGE_ICON))
      .GetValue(iIcon, PD::E_UNSUPPORTED_OK);
  // Read after the edit and management dialogs have closed too, so it shows that confirming them
  // keeps the icon.
  EXPECT_EQ(iIcon, 12168);
}

// The saved settings' management dialog offers sharing: Share opens the
// share dialog over it.
TEST(UIPresetDialogsTest, TheSavedSettingsManagementDialogOpensTheShareDialog) {
  const auto kiInvoice = static_cast<int>(ValueId::CreateNewValue(FeatureId(PD::FEAT_SAVED_SETTINGS),
                                                                  CXString(u"preset-dialogs-invoice"),
                                                                  CXString(u"Invoice"), PD::VAL_UNSPECIFIED)
                                              .GetValueEnum());
  entrytest::EntryHost oHost(
      [kiInvoice](SourceDataIntegratorInterfaces& ro) {
        entrytest::Support(ro, {220, 2228, 2229, 2232});
        const SettingIdentifier ko(PD::FEAT_SAVED_SETTINGS);
        // Two options go in, the driver's defaults and Invoice, and the share dialog is expected
        // to list one row. That difference is what shows the defaults are left out.
        ro.GetCapabilitiesIntegrator().AddOptionsCapability(
            ko,
            {ValueId(PD::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS),
             ValueId(static_cast<PD::tagValueEnum>(kiInvoice))},
            true);
        ro.GetDefaultSettings().GetOptionFeatureFromContext(ko).SetValue(
            ValueId(PD::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS), true, false);
      },
      nullptr, true);
  std::vector<std::u16string> vTitles;
  // -1 means the list was never found, which 0 could not tell apart from an empty list.
  int cSharedRows = -1;
  oHost.Dialogs().AnswerEach([&](HWND hDlg, plat::DialogRobot& ro) {
    vTitles.push_back(ro.Text(hDlg));
    PdKeepPng(hDlg, ro, vTitles.size() == 1 ? "dialog402.png" : "dialog401.png");
    if (vTitles.size() == 1) {
      EXPECT_TRUE(ro.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Share...")));
    } else if (HWND hList = handlertest::DialogLauncher::FindClass(hDlg, u"SysListView32")) {
      cSharedRows = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
    }
    return true;
  });
  EXPECT_TRUE(oHost.Dialogs().Events()->displayDialog(402, oHost.Model().GetFeatures(), nullptr));
  EXPECT_EQ(vTitles, (std::vector<std::u16string>{u"Edit Saved Settings", u"Share Saved Settings"}));
  EXPECT_EQ(cSharedRows, 1) << "Invoice; the driver's defaults are never listed";
}

}  // namespace
