// The watermark molecule on its page: the offsets follow the units, a
// watermark without its text is not left, the page's buttons run the
// choosers, a new picture file is loaded and fitted, OK keeps the
// watermark under a new id, and the alignment record is filled by edge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "DialogRobot.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "Gdi.h"
#include "GdiPens.h"
#include "UIMessageHandler.h"
#include "IObserver.h"
#include "IntegerFeatureRef.h"
#include "MessageBoxPresenter.h"
#include "OptionFeatureRef.h"
#include "PlatformFiles.h"
#include "PlatformShell.h"
#include "PlatformPath.h"
#include "StringFeatureRef.h"
#include "TestText.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIServices.h"
#include "UIWatermarkMolecule.h"
#include "UIWatermarkPreviewImageControl.h"
#include "UIImageControlData.h"
#include "UiWindows.h"
#include "UTF8Ini.h"
#include "UiFileDialogs.h"
#include "UiPaint.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;
using handlertest::Path;

// Records the events the molecule posts, with the first integer of their
// parameter.
class WgEvents : public IObserver {
 public:
  void ProcessNotification(const INotification& kro, unsigned int) override {
    // A notification that is no EventNotification fails the cast and leaves no entry, so the
    // counts cover events alone.
    const auto* kp = dynamic_cast<const EventNotification*>(&kro);
    if (kp == nullptr) return;
    // The parameter is read while the event is being handled and kept by value, as it points at a
    // local of the poster. An event without a parameter is kept as 0, so it looks the same as one
    // that carries 0.
    m_v.emplace_back(static_cast<int>(kp->GetEventId().GetEventEnum()),
                     kp->GetParam() != nullptr ? *static_cast<const int32_t*>(kp->GetParam()) : 0);
  }
  int Count(int iEvent) const {
    int c = 0;
    for (const auto& kr : m_v) c += kr.first == iEvent ? 1 : 0;
    return c;
  }
  std::vector<std::pair<int, int>> m_v;
};

// The print page: two stored watermarks (5 and 7) to choose from.
class WgPage {
 public:
  // With fPreview the molecule's definition carries the preview control and
  // it is made over a window of its own.
  explicit WgPage(bool fPreview = false) {
    // The control has to be hooked into the record before UIMoleculeData is built from that record
    // further down. Without fPreview the record keeps its null control list and m_hwnd stays null,
    // so the molecule is initialized without a window.
    if (fPreview) {
      m_oRecord.pControls = &m_oPreviewControl;
      m_oRecord.iControlCount = 1;
      m_hwnd = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    }
    using namespace handlertest;
    m_oModel.Build([](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"kvnd-priv-ui-wm", u"kvnd-watermark", u"kvnd-priv-ui-watermark-type-options",
                         u"kvnd-priv-ui-watermark-name", u"kvnd-priv-ui-watermark-text",
                         u"kvnd-priv-ui-watermark-edit-choosefile", u"kvnd-priv-ui-watermark-scale",
                         u"kvnd-priv-ui-watermark-horizontal-milli", u"kvnd-priv-ui-watermark-vertical-milli",
                         u"kvnd-priv-ui-watermark-horizontal", u"kvnd-priv-ui-watermark-vertical", u"kvnd-units",
                         u"kvnd-priv-ui-watermark-color-options"});
      NumOptions(r, u"kvnd-priv-ui-watermark-color-options",
                 {DM::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_COLOR, DM::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_BLACKANDWHITE},
                 DM::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_COLOR);
      NumOptions(r, u"kvnd-priv-ui-watermark-type-options",
                 {DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT, DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP,
                  DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_PICTURE},
                 DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT);
      NumOptions(r, u"kvnd-units", {DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES},
                 DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
      std::vector<ValueId> v;
      // The watermark ids are option values named by their number as text. An id that is already
      // known is taken as it is and created just when the lookup fails. The first one, "5",
      // becomes the default, and that is why the tests start on watermark 5.
      for (const char16_t* psz : {u"5", u"7"}) {
        const FeatureId koWatermark(DM::FEAT_WATERMARK);
        ValueId oValue;
        if (!ValueId::FindValueId(koWatermark, CXString(psz), oValue))
          oValue = ValueId::CreateNewValue(koWatermark, CXString(psz), DM::VAL_UNSPECIFIED);
        v.push_back(oValue);
      }
      r.GetCapabilitiesIntegrator().AddOptionsCapability(Path(u"kvnd-watermark"), v, true);
      r.GetDefaultSettings().GetOptionFeature(FeatureId(DM::FEAT_WATERMARK)).SetValue(v[0], true, false);
    });
    Model().GetBooleanFeature(Path(u"kvnd-priv-ui-wm")).SetValue(true);
    // The molecule gets raw pointers to this data, the id generator, the services and the model,
    // so all of them must exist before it and outlive it.
    m_apoData = std::make_unique<UIMoleculeData>(&m_oRecord);
    m_apo = std::make_unique<UIWatermarkMolecule>(_UIMoleculeInitStruct{
        m_apoData.get(), &m_oIds, nullptr, &m_oServices, nullptr, &Model(), nullptr, &m_oModel.Product(),
        Model().GetFeatures(), nullptr});
    // The ini path comes from the molecule, so the folder can be made no earlier than here, and it
    // has to be there before saveToIni writes the two watermarks.
    std::filesystem::create_directories(std::filesystem::path(plat::ToHostPath(m_apo->getWatermarkIniPath().GetLpcwstr())).parent_path());
    for (int i : {21148, 21149, 21186})
      Model().RegisterObserver(m_oEvents, EventId(static_cast<DM::EventEnum>(i)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    // Both watermarks stored, on letter paper.
    for (int iId : {5, 7}) {
      // The current id names the section that saveToIni writes, so it is set before the values are
      // filled. The texts become "TEXT 5" and "TEXT 7", which the tests look for again through
      // Stored.
      m_apo->setCurrentId(iId);
      m_apo->values().csTextName = CXString::FormatString(u"Mark %d", iId);
      m_apo->values().csText = CXString::FormatString(u"TEXT %d", iId);
      m_apo->saveToIni();
    }
    // The loop leaves 7 as the current id. Setting it to -1 makes activate start from the model's
    // selection, so the page opens on 5.
    m_apo->setCurrentId(-1);
    m_apo->initialize(m_hwnd, nullptr, nullptr, nullptr);
    m_apo->activate();
  }
  // Teardown runs against the set-up: the page is deactivated, the observer is taken off the
  // model, the molecule goes, and its window is destroyed last because the molecule was
  // initialized on it.
  ~WgPage() {
    m_apo->deactivate();
    for (int i : {21148, 21149, 21186})
      Model().UnregisterObserver(m_oEvents, EventId(static_cast<DM::EventEnum>(i)), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    m_apo.reset();
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
  }
  DataModelManager& Model() { return m_oModel.Model(); }
  UIWatermarkMolecule& M() { return *m_apo; }
  int Integer(const char16_t* psz) {
    // The start value lies outside every offset and scale used here, so a GetValue that writes
    // nothing shows up as -999 in the failed comparison.
    int i = -999;
    Model().GetIntegerFeature(Path(psz)).GetValue(i, DM::E_UNSUPPORTED_OK);
    return i;
  }
  void SetString(const char16_t* psz, const char16_t* pszValue) {
    Model().GetStringFeature(Path(psz)).SetValue(CXString(pszValue));
  }
  void Select(const char16_t* pszId) {
    ValueId o;
    // An ASSERT in a helper leaves the helper and not the test, so an unknown id marks the test as
    // failed while its next lines still run. The selection changes in the model here; the tests
    // post 21187 themselves to have the molecule act on it.
    ASSERT_TRUE(ValueId::FindValueId(FeatureId(DM::FEAT_WATERMARK), CXString(pszId), o));
    Model().GetOptionFeature(Path(u"kvnd-watermark")).SetValue(o, true, false);
  }
  // The parameter goes through as a bare pointer, so an event can also bring a result back: the
  // alignment tests read their record right after Post returns.
  void Post(int iEvent, void* pParameter = nullptr) {
    Model().ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(iEvent)), pParameter));
  }
  std::u16string Stored(int iId, const char16_t* pszKey) {
    WCHAR sz[256] = {};
    const std::u16string kstrSection = ordantest::Str(CXString::FormatString(u"%d", iId));
    // The default "(none)" tells a key or section that is missing from one stored with an empty
    // text. The file is read anew on each call, so the result is what has been written and not
    // what the molecule holds.
    UTF8Ini().CustomGetPrivateProfileString(kstrSection.c_str(), pszKey, u"(none)", sz, 256, m_apo->getWatermarkIniPath());
    return sz;
  }
  WgEvents m_oEvents;

 private:
  handlertest::HandlerModel m_oModel;
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  // The image record is declared before the control record that points to it. Its width of 120 is
  // the one the preview test gets back from getSize.
  UIImageRecord m_oPreviewImage{100, 0, nullptr, 0, 0, nullptr, 0, 120, 150};
  UIControlRecord m_oPreviewControl{31, static_cast<UIFeatureReference>(1), &m_oPreviewImage};
  UIMoleculeRecord m_oRecord{91, 0, 0, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  // The data is declared before the molecule and so destroyed after it, which the molecule's
  // pointer to the data needs.
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UIWatermarkMolecule> m_apo;
  HWND m_hwnd = nullptr;
};

// Message boxes answered at once, their texts kept.
struct WgBoxes {
  // The presenter catches this, so the object must stay where it was made while it is installed.
  // m_v is declared before m_fnPrevious and is therefore ready by the time the presenter can be
  // called.
  WgBoxes()
      : m_fnPrevious(plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kr) {
          m_v.push_back(kr.strText);
          return IDOK;
        })) {}
  // Without putting the previous presenter back, the next message box would run a lambda whose
  // object is gone.
  ~WgBoxes() { plat::SetMessageBoxPresenter(m_fnPrevious); }
  std::vector<std::u16string> m_v;
  plat::MessageBoxPresenter m_fnPrevious;
};

// The expected text is loaded by its resource number, so the checks hold whatever the wording of
// the loaded resources.
std::u16string Text(int i) { return ordantest::Str(TextResourceLoader::LoadStringW(static_cast<UINT>(i))); }

}  // namespace

TEST(UIWatermarkPageTest, TheOffsetsFollowTheUnitsRoundedToATenthOfAnInch) {
  WgPage o;
  ASSERT_EQ(o.M().getCurrentId(), 5);
  // The limit is in millimetres and agrees with half of letter's 8.5 inches cut to a tenth: 4.2 x
  // 25.4 = 106.68, truncated to 106.
  ASSERT_EQ(o.M().getXMax(), 106);
  o.Model().GetIntegerFeature(Path(u"kvnd-priv-ui-watermark-horizontal-milli")).SetValue(100);
  EXPECT_EQ(o.M().values().iXOffset, 100);
  // Changing the units carries the offset over to the dimension feature: 100 mm is 3.937 inches,
  // kept as 39 tenths.
  o.Model().GetOptionFeature(Path(u"kvnd-units")).SetValue(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), true, false);
  Dimension oInches;
  ASSERT_TRUE(o.Model().GetDimensionFeature(Path(u"kvnd-priv-ui-watermark-horizontal")).GetValue(oInches, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(oInches.GetValue(Dimension::UNITS_TENTHS_OF_INCHES).GetIntValue(0.499999), 39) << "3.9 inches";
  // The millimetre feature is cleared while inches are in use, so the 99 read after switching back
  // must have been worked out from the 3.9 inches and cannot be the old 100 left standing.
  o.Model().GetIntegerFeature(Path(u"kvnd-priv-ui-watermark-horizontal-milli")).SetValue(0);
  o.Model()
      .GetOptionFeature(Path(u"kvnd-units"))
      .SetValue(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), true, false);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-watermark-horizontal-milli"), 99) << "3.9 x 25.4 = 99.06, truncated";
  // A drag past the edge, through the offset feature, stops at the limit.
  o.Model().GetIntegerFeature(Path(u"kvnd-priv-ui-watermark-horizontal-milli")).SetValue(150);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-watermark-horizontal-milli"), 106);
}

TEST(UIWatermarkPageTest, AWatermarkWithoutItsTextIsNotLeftAndPuttingTheSelectionBackIsNoSwitch) {
  WgPage o;
  WgBoxes oBoxes;
  o.SetString(u"kvnd-priv-ui-watermark-name", u"Draft");
  // The name is filled, so the missing text alone makes the molecule refuse to leave watermark 5.
  o.SetString(u"kvnd-priv-ui-watermark-text", u"");
  o.Select(u"7");
  o.Post(21187);  // the list's change of the selected watermark
  ASSERT_EQ(oBoxes.m_v.size(), 1u);
  EXPECT_EQ(oBoxes.m_v[0], Text(3444));
  EXPECT_EQ(o.M().selectedId(), 5) << "the selection goes back";
  // Putting the selection back is itself a change of selection that raises 21187. The guard marks
  // that one as expected; the next 21187 uses it up without a check, a box or a switch.
  EXPECT_TRUE(o.M().isSwitchGuarded());
  o.Post(21187);  // the change that putting it back made
  EXPECT_FALSE(o.M().isSwitchGuarded());
  EXPECT_EQ(o.M().getCurrentId(), 5);
  EXPECT_EQ(oBoxes.m_v.size(), 1u) << "the put-back is not checked again";
  // With a text the switch goes through, keeping the watermark left first.
  o.SetString(u"kvnd-priv-ui-watermark-text", u"Hello");
  o.Select(u"7");
  o.Post(21187);
  EXPECT_EQ(oBoxes.m_v.size(), 1u);
  EXPECT_EQ(o.M().getCurrentId(), 7);
  EXPECT_EQ(o.M().getPreviousId(), 5);
  // The fixture stored "TEXT 5" in this section, so "Hello" shows that the switch wrote the edited
  // watermark before it moved on to 7.
  EXPECT_EQ(o.Stored(5, u"TEXT"), u"Hello");
  // A blank name is refused with its own text.
  o.SetString(u"kvnd-priv-ui-watermark-name", u"  ");
  EXPECT_FALSE(o.M().validateData());
  ASSERT_EQ(oBoxes.m_v.size(), 2u);
  EXPECT_EQ(oBoxes.m_v[1], Text(4269));
}

TEST(UIWatermarkPageTest, OkWithParameterOneKeepsTheWatermarkUnderANewIdAndAnnouncesIt) {
  WgPage o;
  o.SetString(u"kvnd-priv-ui-watermark-name", u"Copy of Draft");
  o.SetString(u"kvnd-priv-ui-watermark-text", u"DRAFT");
  // The watermark counts as already stored, so the new id comes from parameter 1 and not from a
  // watermark that had none yet.
  o.M().setStored(true);
  const int kiBefore = o.M().getCurrentId();
  int32_t iParameter = 1;
  o.Post(21147, &iParameter);
  const int kiNew = o.M().getCurrentId();
  EXPECT_NE(kiNew, kiBefore);
  EXPECT_GE(kiNew, 1);
  EXPECT_EQ(o.Stored(kiNew, u"TEXT"), u"DRAFT");
  std::string strSeen;
  for (const auto& kr : o.m_oEvents.m_v) strSeen += std::to_string(kr.first) + ":" + std::to_string(kr.second) + " ";
  // A new id is announced by 21148 with the id as its parameter, an update of a stored watermark
  // by 21149. The two exclude each other here, and the events seen are printed if the count is
  // wrong.
  ASSERT_EQ(o.m_oEvents.Count(21148), 1) << "a new entry of the list " << strSeen;
  EXPECT_EQ(o.m_oEvents.Count(21149), 0);
  for (const auto& kr : o.m_oEvents.m_v) {
    if (kr.first == 21148) {
      EXPECT_EQ(kr.second, kiNew);
    }
  }
  // The page gone, OK is still heard.
  o.M().deactivate();
  iParameter = 0;
  o.Post(21002, &iParameter);
  EXPECT_EQ(o.m_oEvents.Count(21149), 1) << "the stored watermark is updated";
  o.M().activate();
}

// With the ids used up (NextID 65536) OK with parameter 1 gets no id: it
// writes no section - none takes the new-watermark slot - and announces
// nothing; the counter stays.
TEST(UIWatermarkPageTest, OkWithTheIdsUsedUpWritesNothing) {
  WgPage o;
  // The string is kept in a named object because kpszPath points into it for the rest of the test.
  const CXString kcsPath = o.M().getWatermarkIniPath();
  const LPCWSTR kpszPath = kcsPath.GetLpcwstr();
  // A read-only attribute on the file would make the next write fail; setting NORMAL clears it.
  SetFileAttributesW(kpszPath, FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(UTF8Ini().CustomWritePrivateProfileString(u"General", u"NextID", u"65536", kpszPath));
  o.SetString(u"kvnd-priv-ui-watermark-name", u"Late");
  o.SetString(u"kvnd-priv-ui-watermark-text", u"LATE");
  o.M().setStored(true);
  int32_t iParameter = 1;
  o.Post(21147, &iParameter);
  EXPECT_EQ(o.m_oEvents.Count(21148), 0);
  EXPECT_EQ(o.m_oEvents.Count(21149), 0);
  // Both places a wrong write could land in are checked: the section numbered by the used-up
  // counter and the slot of the new watermark.
  for (int iId : {65536, UIWatermarkMolecule::kiNewWatermarkId}) EXPECT_EQ(o.Stored(iId, u"NAME"), u"(none)") << iId;
  EXPECT_EQ(o.Stored(5, u"TEXT"), u"TEXT 5") << "the watermark shown is not overwritten";
  // Stored reads sections named by an id, so the counter in General is read directly. It must
  // neither advance past 65536 nor start over.
  WCHAR sz[16] = {};
  UTF8Ini().CustomGetPrivateProfileString(u"General", u"NextID", u"(none)", sz, 16, kpszPath);
  EXPECT_EQ(std::u16string(sz), u"65536");
}

TEST(UIWatermarkPageTest, ThePagesButtonsRunTheChoosersAndANewPictureIsLoadedAndFitted) {
  WgPage o;
  plat::DialogRobot robot;
  int cShown = 0;
  // The dialogs are modal, so Post would not return unless the robot closed them. Cancelling each
  // one also gives the case in which the file dialog has no new path to deliver.
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    ++cShown;
    robot.Click(hDlg, IDCANCEL);
  });
  o.M().values().csPicturePath = CXString(u"C:\\kept.bmp");
  for (int iEvent : {21142, 21143, 21144}) o.Post(iEvent);
  EXPECT_EQ(cShown, 3) << "font, colour and file dialogs";
  CXString cs;
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-watermark-edit-choosefile")).GetValue(cs, DM::E_UNSUPPORTED_OK);
  EXPECT_EQ(ordantest::Str(cs), u"C:\\kept.bmp") << "a cancelled file dialog writes the kept path";
  // A picture of 2000 x 1000 tenths of a millimetre (at 100 pixels per metre) fits letter at 103 %.
  const std::filesystem::path kFolder =
      std::filesystem::path(plat::ToHostPath(o.M().getWatermarkIniPath().GetLpcwstr())).parent_path();
  const std::string kstrFile = (kFolder / "wide.bmp").string();
  {
    // A row of 20 pixels at 3 bytes is 60 bytes, already a multiple of 4, so this bitmap needs no
    // padding.
    const int kiW = 20, kiH = 10, kiStride = 60;
    std::vector<unsigned char> v(54 + kiStride * kiH, 0);
    // BMP fields are little-endian. The file size 54 + 600 = 654, or 0x28E, goes in as 8E 02 00 00
    // whatever the byte order of the host.
    auto put = [&v](size_t at, uint32_t u, int n) {
      for (int i = 0; i < n; ++i) v[at + static_cast<size_t>(i)] = static_cast<unsigned char>(u >> (8 * i));
    };
    v[0] = 'B';
    v[1] = 'M';
    put(2, static_cast<uint32_t>(v.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kiW, 4);
    put(22, kiH, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<uint32_t>(kiStride * kiH), 4);
    // At 100 pixels per metre a pixel is 10 mm wide, so 20 x 10 pixels make 200 x 100 mm. At 103 %
    // the width is 206 mm, inside letter's 215.9.
    put(38, 100, 4);
    put(42, 100, 4);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the molecule opens it.
    std::ofstream(kstrFile, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  }
  const CXString kcsFile = o.M().getWatermarkIniPath().Left(o.M().getWatermarkIniPath().ReverseFind(u'\\')) + CXString(u"\\wide.bmp");
  // Writing the path feature is enough to load and fit the picture. The new scale must reach both
  // the molecule's values and the model's feature.
  o.SetString(u"kvnd-priv-ui-watermark-edit-choosefile", kcsFile.GetLpcwstr());
  EXPECT_TRUE(o.M().isLoaded() || o.M().sourceDib() != nullptr);
  EXPECT_EQ(o.M().values().iScale, 103);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-watermark-scale"), 103);
}

TEST(UIWatermarkPageTest, TheAlignmentRecordIsFilledOnlyAtItsEdgeAndOnlyAfterADrawRequest) {
  WgPage o;
  o.SetString(u"kvnd-priv-ui-watermark-text", u"CONFIDENTIAL");
  // The fields start with different numbers, so each one the molecule leaves alone can be
  // recognised. The last field names the edge asked for; 3 asks for the left.
  UIWatermarkMolecule::JustificationRecord r{1, 2, 3, 4, 3};
  o.Post(21185, &r);
  EXPECT_EQ(r.iLeft, 1) << "no device context yet";
  HDC hdc = CreateCompatibleDC(nullptr);
  // The text has to be measured on a device context. Until one is set, the request leaves the
  // record as it was.
  o.M().setPreviewContext(hdc);
  o.Post(21185, &r);
  EXPECT_NE(r.iLeft, 1) << "edge 3: the left result";
  EXPECT_GT(r.iLeft, -106);
  EXPECT_EQ(r.iRight, 2);
  EXPECT_EQ(r.iTop, 3);
  EXPECT_EQ(r.iBottom, 4);
  // Edge 0 asks for all four results. The limits lie evenly around the centre, so right and bottom
  // are left and top with the sign turned.
  UIWatermarkMolecule::JustificationRecord rAll{0, 0, 0, 0, 0};
  o.Post(21185, &rAll);
  EXPECT_EQ(rAll.iLeft, r.iLeft);
  EXPECT_EQ(rAll.iRight, -rAll.iLeft);
  EXPECT_GT(rAll.iTop, 0);
  EXPECT_EQ(rAll.iBottom, -rAll.iTop);
  // The context is taken back from the molecule before it is deleted, so no dead handle stays
  // behind for a later request.
  o.M().setPreviewContext(nullptr);
  DeleteDC(hdc);
}

TEST(UIWatermarkPageTest, ThePreviewTakesThePaperAtItsProportionsAndTurnsWithIt) {
  WgPage o(true);
  UIWatermarkPreviewImageControl* p = o.M().getPreview();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(o.M().getSize().cx, 120);
  EXPECT_EQ(p->getPageWidth(), 2159);
  EXPECT_EQ(p->getPageHeight(), 2794);
  RECT rc{};
  GetWindowRect(p->getHwnd(), &rc);
  const double kdPortrait = static_cast<double>(rc.right - rc.left) / (rc.bottom - rc.top);
  // The window has whole pixels, so its proportions meet the paper's 0.773 just within a
  // tolerance.
  EXPECT_NEAR(kdPortrait, 2159.0 / 2794.0, 0.05);
  // Landscape swaps the edges of the page and of the preview.
  o.M().values().iPortrait = 0;
  // The order matters: updatePaperSize swaps the page's edges first, and UpdatePreviewRect then
  // shapes the window from them.
  o.M().updatePaperSize();
  o.M().UpdatePreviewRect();
  EXPECT_EQ(p->getPageWidth(), 2794);
  EXPECT_EQ(p->getPageHeight(), 2159);
  GetWindowRect(p->getHwnd(), &rc);
  EXPECT_NEAR(static_cast<double>(rc.right - rc.left) / (rc.bottom - rc.top), 2794.0 / 2159.0, 0.05);
}

TEST(UIWatermarkPageTest, ThePreviewsDrawRequestDrawsTheTextWatermarkOnItsPage) {
  WgPage o;
  o.SetString(u"kvnd-priv-ui-watermark-text", u"DRAFT");
  HDC hdc = CreateCompatibleDC(nullptr);
  // A letter page at the context's resolution (96 dots per inch).
  HBITMAP hbm = CreateBitmap(820, 1060, 1, 32, nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  RECT rc{0, 0, 820, 1060};
  FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  UIWatermarkPreviewDrawRecord oRecord{hdc, rc};
  _UIWindowsMessage oMessage;
  // The preview passes its context and rectangle by address in lParam. Handing the message
  // straight to the molecule needs no preview window, and the record must live until the call
  // returns.
  oMessage.message = kuWatermarkPreviewDrawMessage;
  oMessage.lParam = reinterpret_cast<LPARAM>(&oRecord);
  o.M().handleMessage(oMessage);
  int cInk = 0;
  for (int y = 0; y < 1060; y += 2)
    for (int x = 0; x < 820; x += 2) cInk += GetPixel(hdc, x, y) != RGB(255, 255, 255) ? 1 : 0;
  EXPECT_GT(cInk, 20) << "the text is drawn on the page";
  // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
  // first.
  SelectObject(hdc, hOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
}
