// The fax cover sheet preview: made at its place by kind, filled from the
// cover-sheet features, following their changes while active, and turning
// the preview's draw request into the watermark event with the page record.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ConstrainableFeature.h"
#include "Condition.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "EventNotification.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiPens.h"
#include "IConstraintsIntegratorMkII.h"
#include "IObserver.h"
#include "BooleanFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "PaperMoleculeHost.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "UIFaxCoverSheetImageControl.h"
#include "UIFaxCoverSheetImageMolecule.h"
#include "DialogRobot.h"
#include "UIImageControlData.h"
#include "UiIcons.h"
#include "UiPaint.h"
#include "ValSet.h"

namespace {

using handlertest::Feat;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
namespace DM = DataModelIds;

// The cover sheet's text and size features sit one collection deeper than its switches, so their
// paths share this prefix. FcsSheetPath(u"kvnd-zevoze-coversheet-name") yields
// fax-out-col/kvnd-zevoze-coversheet-col/kvnd-zevoze-coversheet-name.
const std::u16string kFcsSheetCol = u"fax-out-col/kvnd-zevoze-coversheet-col";
std::u16string FcsSheetPath(const char16_t* psz) { return kFcsSheetCol + u"/" + psz; }

// The defaults describe an A4 sheet whose anchor point no constraint touches. Clearing fA4 does
// not choose letter: it leaves the size without a usable default, so that the molecule's own
// fallback is what gets tested.
struct FcsFactsFlags {
  bool fA4 = true;
  bool fHideWithFlag = false;  // kvnd-booklet hides the anchor point
};

// FcsPage runs this while its host is being built, so everything written here is a device fact or
// a default that exists before any molecule is made. Values that a test changes later go through
// the live model instead.
void FcsFacts(SourceDataIntegratorInterfaces& ro, const FcsFactsFlags& k) {
  Supported(ro, u"", {u"fax-out-col", u"kvnd-anchor-point", u"kvnd-booklet"});
  Supported(ro, u"fax-out-col", {u"kvnd-zevoze-coversheet", u"kvnd-zevoze-recipientinfo", u"kvnd-zevoze-senderinfo",
                                 u"kvnd-zevoze-coversheet-col", u"recipients-col"});
  Supported(ro, u"fax-out-col/recipients-col", {u"recipient-name"});
  Supported(ro, kFcsSheetCol,
            {u"kvnd-zevoze-coversheet-text", u"kvnd-zevoze-coversheet-watermark", u"kvnd-zevoze-coversheet-name",
             u"kvnd-zevoze-coversheet-organization", u"kvnd-zevoze-coversheet-voicenumber",
             u"kvnd-zevoze-coversheet-faxnumber", u"kvnd-zevoze-coversheet-email", u"kvnd-zevoze-coversheet-notes",
             u"kvnd-zevoze-coversheet-media-size"});
  handlertest::NumOptions(ro, u"fax-out-col/kvnd-zevoze-coversheet",
                          {DM::VAL_ZEVOZE_COVERSHEET_OFF, DM::VAL_ZEVOZE_COVERSHEET_ON},
                          DM::VAL_ZEVOZE_COVERSHEET_ON);
  handlertest::NumOptions(ro, u"fax-out-col/kvnd-zevoze-recipientinfo",
                          {DM::VAL_ZEVOZE_RECIPIENTINFO_SHOW, DM::VAL_ZEVOZE_RECIPIENTINFO_HIDE,
                           DM::VAL_ZEVOZE_RECIPIENTINFO_CUSTOM},
                          DM::VAL_ZEVOZE_RECIPIENTINFO_SHOW);
  handlertest::NumOptions(
      ro, u"fax-out-col/kvnd-zevoze-senderinfo",
      {DM::VAL_ZEVOZE_SENDERINFO_SHOW, DM::VAL_ZEVOZE_SENDERINFO_HIDE, DM::VAL_ZEVOZE_SENDERINFO_CUSTOM},
      DM::VAL_ZEVOZE_SENDERINFO_SHOW);
  // Letter is offered as an option in both cases, but with fA4 false the default passed is 0,
  // which is neither of the two options. The letter paper expected later therefore comes from the
  // molecule and not from this data.
  handlertest::NumOptions(ro, FcsSheetPath(u"kvnd-zevoze-coversheet-media-size"),
                          {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}, k.fA4 ? DM::VAL_MEDIA_SIZE_OPTION_ISO_A4 : 0);
  handlertest::NumOptions(ro, u"kvnd-anchor-point",
                          {DM::VAL_ANCHOR_POINT_TOP_LEFT, DM::VAL_ANCHOR_POINT_LEFT},
                          DM::VAL_ANCHOR_POINT_TOP_LEFT);
  // Booklet starts off, so adding the constraint below hides nothing by itself. A test has to set
  // fHideWithFlag and also turn the feature on in the live model.
  ro.GetDefaultSettings().GetBooleanFeatureFromContext(Path(u"kvnd-booklet")).SetValue(false);
  if (k.fHideWithFlag) {
    // While booklet is true, this disables the anchor point over an empty value set, and the
    // option given with it asks for its controls to be hidden as well as disabled. The preview's
    // visibility test relies on that hidden state.
    const Condition koBooklet(ConstrainableFeature(DM::FEAT_BOOKLET), DM::EQUAL_TO, true);
    ro.GetConstraintsIntegrator().AddConstraintMkIIDefinition(
        OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
            koBooklet,
            Condition(
                DisableCondition(ConstrainableFeature(DM::FEAT_ANCHOR_POINT), DM::IN_SET, ValSet())),
            ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE))));
  }
  struct Text {
    const char16_t* pszLeaf;
    const char16_t* pszValue;
  };
  // Each feature gets a different text so that a value landing in a neighbouring field is noticed:
  // the voice number ends in 0100 and the fax number in 0199. Recipients are missing here because
  // they are list entries, which FcsPage adds.
  for (const Text& kt : {Text{u"kvnd-zevoze-coversheet-name", u"Ann Sender"},
                         Text{u"kvnd-zevoze-coversheet-organization", u"Ordan Works"},
                         Text{u"kvnd-zevoze-coversheet-email", u"ann@example.com"},
                         Text{u"kvnd-zevoze-coversheet-voicenumber", u"555-0100"},
                         Text{u"kvnd-zevoze-coversheet-faxnumber", u"555-0199"},
                         Text{u"kvnd-zevoze-coversheet-notes", u"Please call back."},
                         Text{u"kvnd-zevoze-coversheet-text", u"To whom it may concern"}})
    ro.GetDefaultSettings().GetStringFeatureFromContext(Path(FcsSheetPath(kt.pszLeaf))).SetValue(CXString(kt.pszValue));
}

// The records point at each other inside this object: oRecord to aControls, and those to oImage
// and oText. It has to stay in place while a molecule is being made from it, and the pointers in a
// copy would still lead to the source object.
struct FcsDefinition {
  explicit FcsDefinition(bool fStray = false) {
    oImage = UIImageRecord{103, 0, nullptr, 0, 0, nullptr, 0};
    oImage.iWidth = 90;
    oImage.iHeight = 110;
    oText = UITextRecord{0, 0, 8, 0, papertest::Literal(u"stray"), 0, 0};
    aControls[0] = UIControlRecord{12, 1, &oText};
    aControls[1] = UIControlRecord{30, 1, &oImage};
    // Without the stray control the list starts at the second element with a count of 1, so just
    // the image is seen. With it the list starts at the text record with a count of 2, which makes
    // the molecule get past an unknown control before it reaches the image.
    oRecord = UIMoleculeRecord{71, 0, 0, 0, 0, 0, 0, fStray ? aControls : aControls + 1, fStray ? 2 : 1, nullptr, 0, nullptr};
  }
  UIImageRecord oImage{};
  UITextRecord oText{};
  UIControlRecord aControls[2]{};
  UIMoleculeRecord oRecord{};
};

class FcsPage {
 public:
  // The flags are captured by value, so the lambda does not depend on the constructor's parameter.
  // The recipients go into the live model once the host exists, one list entry per name in the
  // order given; an empty vector leaves the list without entries.
  explicit FcsPage(FcsFactsFlags k = {}, std::vector<const char16_t*> vRecipients = {u"Bo", u"Cy", u"Di"})
      : m_oHost([k](SourceDataIntegratorInterfaces& ro) { FcsFacts(ro, k); }) {
    for (const char16_t* p : vRecipients)
      m_oHost.Model().GetListOfValues(Path(u"fax-out-col/recipients-col")).CreateListOfFeatures()
          .GetStringFeature(Feat(u"recipient-name")).SetValue(CXString(p));
  }
  // The cast gives null both when the host makes nothing and when it makes another class, so one
  // null check in a test covers both. The point (12, 8) is the place the first test expects the
  // preview to report.
  UIFaxCoverSheetImageMolecule* Make(const FcsDefinition& kr, bool fActivate = true) {
    return dynamic_cast<UIFaxCoverSheetImageMolecule*>(m_oHost.Make(kr.oRecord, fActivate, POINT{12, 8}));
  }
  // Writes to the live model rather than to the defaults that FcsFacts fills, which is what lets
  // an active molecule notice the change.
  void SetText(const char16_t* pszLeaf, const char16_t* pszValue) {
    m_oHost.Model().GetStringFeature(Path(FcsSheetPath(pszLeaf))).SetValue(CXString(pszValue));
  }
  PaperHost& Host() { return m_oHost; }

 private:
  PaperHost m_oHost;
};

// An A4 or letter cover sheet page with the molecule made; Make's fatal
// failures stop the test through ASSERT_NO_FATAL_FAILURE.
struct FcsSizedPreview {
  explicit FcsSizedPreview(bool fA4) : oPage(Flags(fA4)) {}
  // Static, because the constructor calls it in its initializer list to build oPage, before any
  // member of this object exists.
  static FcsFactsFlags Flags(bool fA4) {
    FcsFactsFlags k;
    k.fA4 = fA4;
    return k;
  }
  // Kept apart from the constructor because the ASSERT macros return from the function they are
  // in, which only works where the return type is void. Check p through the caller's
  // ASSERT_NO_FATAL_FAILURE before using it.
  void Make() {
    p = oPage.Make(oDefinition);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getPreview(), nullptr);
  }
  FcsPage oPage;
  FcsDefinition oDefinition;
  UIFaxCoverSheetImageMolecule* p = nullptr;
};

// Copies the text up to its first null character, so that expectations compare contents and not
// pointers.
std::u16string FcsStr(const CXString& kcs) { return std::u16string(static_cast<LPCWSTR>(kcs)); }

// Records the watermark requests and what their page record holds; draws
// a mark on the page as the fax plug-in would.
class FcsWatermarkObserver : public IObserver {
 public:
  // Notifications of other kinds and other events are passed over without a trace. The count goes
  // up before the record is looked at, so a request without a record is still counted but leaves
  // the stored context and rectangle as they were.
  void ProcessNotification(const INotification& kro, unsigned int) override {
    const auto* kp = dynamic_cast<const EventNotification*>(&kro);
    if (kp == nullptr || static_cast<int>(kp->GetEventId().GetEventEnum()) != 21120) return;
    ++m_cEvents;
    m_pvParam = kp->GetParam();
    const auto* kpRecord = static_cast<const UIFaxCoverSheetDrawRecord*>(m_pvParam);
    if (kpRecord == nullptr) return;
    m_hdc = kpRecord->hdc;
    m_rcPage = kpRecord->rcPage;
    // FillRect leaves out the right and bottom edges, so the mark covers pixels 100 to 119 each
    // way. The draw test samples (110, 110), well inside it.
    const RECT krcMark{100, 100, 120, 120};
    HBRUSH hRed = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(kpRecord->hdc, &krcMark, hRed);
    DeleteObject(hRed);
  }
  int m_cEvents = 0;
  const void* m_pvParam = nullptr;
  HDC m_hdc = nullptr;
  RECT m_rcPage{};
};

// Owns a memory context with a 300 by 300 bitmap of 32 bits per pixel to draw on without a screen.
// Copying is deleted because two owners would release the same handles twice.
class FcsCanvas {
 public:
  // Members are initialized in the order they are declared, so the context and the bitmap both
  // exist before the body selects one into the other. The object that was selected before is kept
  // for the destructor.
  FcsCanvas() : m_hdc(CreateCompatibleDC(nullptr)), m_hbm(CreateBitmap(300, 300, 1, 32, nullptr)) {
    m_hOld = SelectObject(m_hdc, m_hbm);
  }
  ~FcsCanvas() {
    // GDI does not delete a bitmap that is still selected into a context, so the earlier object
    // goes back in first, then the bitmap is deleted and the context last.
    SelectObject(m_hdc, m_hOld);
    DeleteObject(m_hbm);
    DeleteDC(m_hdc);
  }
  FcsCanvas(const FcsCanvas&) = delete;
  FcsCanvas& operator=(const FcsCanvas&) = delete;
  HDC Dc() const { return m_hdc; }

 private:
  HDC m_hdc;
  HBITMAP m_hbm;
  HGDIOBJ m_hOld;
};

}  // namespace

TEST(UIFaxCoverSheetImageMoleculeTest, KindSeventyOneMakesThePreviewAtItsPlaceFilledFromTheModel) {
  FcsPage oPage;
  FcsDefinition oDefinition;
  UIFaxCoverSheetImageMolecule* p = oPage.Make(oDefinition);
  ASSERT_NE(p, nullptr) << "kind 71";
  EXPECT_EQ(p->getSize().cx, 90);
  EXPECT_EQ(p->getSize().cy, 110);
  UIFaxCoverSheetImageControl* pPreview = p->getPreview();
  ASSERT_NE(pPreview, nullptr);
  ASSERT_NE(pPreview->getHwnd(), nullptr);
  EXPECT_EQ(pPreview->getLocationInDialogUnits().x, 12);
  EXPECT_EQ(pPreview->getLocationInDialogUnits().y, 8);
  EXPECT_EQ(pPreview->getDimensionInDialogUnits().cx, 90);
  EXPECT_EQ(pPreview->getDimensionInDialogUnits().cy, 110);
  EXPECT_TRUE(pPreview->m_fShow);
  EXPECT_EQ(pPreview->m_iPaper, 6436);
  EXPECT_TRUE(pPreview->m_fRebuild);
  EXPECT_TRUE(pPreview->m_fShowSender);
  EXPECT_TRUE(pPreview->m_fShowRecipients);
  EXPECT_EQ(FcsStr(pPreview->m_csRecipients), u"Bo; Cy; Di") << "job order, joined by \"; \"";
  EXPECT_EQ(FcsStr(pPreview->m_csSender1), u"Ann Sender");
  EXPECT_EQ(FcsStr(pPreview->m_csSender2), u"Ordan Works");
  EXPECT_EQ(FcsStr(pPreview->m_csSender3), u"ann@example.com");
  EXPECT_EQ(FcsStr(pPreview->m_csSenderLabelled1), u"555-0100") << "the voice number after the phone label";
  EXPECT_EQ(FcsStr(pPreview->m_csSenderLabelled2), u"555-0199") << "the fax number after the fax label";
  EXPECT_EQ(FcsStr(pPreview->m_csMessage), u"Please call back.");
  p->deactivate();
}

TEST(UIFaxCoverSheetImageMoleculeTest, ChangesWhileActiveReachTheirFieldAndDeactivateStopsThem) {
  FcsPage oPage;
  FcsDefinition oDefinition;
  UIFaxCoverSheetImageMolecule* p = oPage.Make(oDefinition);
  ASSERT_NE(p, nullptr);
  UIFaxCoverSheetImageControl* pPreview = p->getPreview();
  ASSERT_NE(pPreview, nullptr);
  handlertest::HandlerModel& roModel = oPage.Host().M();
  struct RecipientCase {
    int iInfo;
    bool fShown;
    const char16_t* pszText;
  };
  // The model starts at the show option, so beginning with custom makes every step a real change.
  // Hiding has to clear the text as well as the flag, and going back to 8360 has to build the
  // joined list again.
  for (const RecipientCase& k : {RecipientCase{8362, true, u"To whom it may concern"}, RecipientCase{8361, false, u""},
                                 RecipientCase{8360, true, u"Bo; Cy; Di"}}) {
    SCOPED_TRACE(k.iInfo);
    roModel.SetOptionNum(u"fax-out-col/kvnd-zevoze-recipientinfo", k.iInfo);
    EXPECT_EQ(pPreview->m_fShowRecipients, k.fShown);
    EXPECT_EQ(FcsStr(pPreview->m_csRecipients), k.pszText);
  }
  // The loop ended on the recipient list, where the custom text is not displayed, so custom is
  // chosen again before that text is edited.
  roModel.SetOptionNum(u"fax-out-col/kvnd-zevoze-recipientinfo", DM::VAL_ZEVOZE_RECIPIENTINFO_CUSTOM);
  oPage.SetText(u"kvnd-zevoze-coversheet-text", u"Dear team");
  EXPECT_EQ(FcsStr(pPreview->m_csRecipients), u"Dear team") << "the custom text follows its feature";
  roModel.SetOptionNum(u"fax-out-col/kvnd-zevoze-senderinfo", DM::VAL_ZEVOZE_SENDERINFO_CUSTOM);
  EXPECT_FALSE(pPreview->m_fShowSender) << "a custom sender block is hidden in the preview";
  roModel.SetOptionNum(u"fax-out-col/kvnd-zevoze-coversheet", DM::VAL_ZEVOZE_COVERSHEET_OFF);
  EXPECT_FALSE(pPreview->m_fShow);
  // The flag is already set after creation, as the first test shows. Clearing it by hand means
  // that the true expected below can only come from the change of size.
  pPreview->m_fRebuild = false;
  roModel.SetOptionNum(FcsSheetPath(u"kvnd-zevoze-coversheet-media-size"), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  EXPECT_EQ(pPreview->m_iPaper, 6430);
  EXPECT_TRUE(pPreview->m_fRebuild) << "a new size rebuilds the page";
  oPage.SetText(u"kvnd-zevoze-coversheet-name", u"Eve");
  oPage.SetText(u"kvnd-zevoze-coversheet-notes", u"Urgent");
  EXPECT_EQ(FcsStr(pPreview->m_csSender1), u"Eve");
  EXPECT_EQ(FcsStr(pPreview->m_csMessage), u"Urgent");
  p->deactivate();
  // Both kinds of feature are written after deactivation. The name has to stay Eve, and m_fShow
  // has to keep the false it got when the sheet was switched off above, although the model now
  // says on.
  oPage.SetText(u"kvnd-zevoze-coversheet-name", u"Frank");
  roModel.SetOptionNum(u"fax-out-col/kvnd-zevoze-coversheet", DM::VAL_ZEVOZE_COVERSHEET_ON);
  EXPECT_EQ(FcsStr(pPreview->m_csSender1), u"Eve") << "no longer followed";
  EXPECT_FALSE(pPreview->m_fShow);
}

TEST(UIFaxCoverSheetImageMoleculeTest, AnUnspecifiedSizeWithoutADefaultIsLetter) {
  FcsFactsFlags k;
  k.fA4 = false;
  // With no recipients the joined text has to be empty, without a leftover separator, while the
  // block itself still counts as shown.
  FcsPage oPage(k, {});
  FcsDefinition oDefinition;
  UIFaxCoverSheetImageMolecule* p = oPage.Make(oDefinition);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->getPreview(), nullptr);
  EXPECT_EQ(p->getPreview()->m_iPaper, 6430);
  EXPECT_TRUE(p->getPreview()->m_fShowRecipients) << "shown, if empty, without recipients";
  EXPECT_EQ(FcsStr(p->getPreview()->m_csRecipients), u"");
  p->deactivate();
}

TEST(UIFaxCoverSheetImageMoleculeTest, ADrawOfThePreviewSendsTheWatermarkEventWithThePageRecord) {
  FcsPage oPage;
  FcsDefinition oDefinition;
  UIFaxCoverSheetImageMolecule* p = oPage.Make(oDefinition);
  ASSERT_NE(p, nullptr);
  UIFaxCoverSheetImageControl* pPreview = p->getPreview();
  ASSERT_NE(pPreview, nullptr);
  FcsWatermarkObserver oObserver;
  const EventId koEvent(static_cast<DM::EventEnum>(21120));
  // The model keeps a reference to a local object, so the test has to unregister it, with the same
  // event and priority, before the observer goes out of scope.
  oPage.Host().Model().RegisterObserver(oObserver, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  FcsCanvas oCanvas;
  // The preview is drawn by a direct call, and the count is checked right after it without pumping
  // messages, so the event has to be sent before draw returns.
  pPreview->draw(pPreview->getHwnd(), oCanvas.Dc());
  ASSERT_EQ(oObserver.m_cEvents, 1);
  ASSERT_NE(pPreview->getMemoryDC(), nullptr);
  EXPECT_EQ(oObserver.m_hdc, pPreview->getMemoryDC()) << "the page's own context";
  // The expected size comes from the same static calculation for paper 6436, at the vertical
  // resolution of the canvas. As the page record starts at (0, 0), its right and bottom edges
  // equal the width and height.
  const SIZE kA4 = UIFaxCoverSheetImageControl::pageSize(6436, GetDeviceCaps(oCanvas.Dc(), LOGPIXELSY));
  EXPECT_EQ(oObserver.m_rcPage.left, 0);
  EXPECT_EQ(oObserver.m_rcPage.top, 0);
  EXPECT_EQ(oObserver.m_rcPage.right, kA4.cx);
  EXPECT_EQ(oObserver.m_rcPage.bottom, kA4.cy);
  EXPECT_EQ(GetPixel(pPreview->getMemoryDC(), 110, 110), RGB(255, 0, 0)) << "the observer drew on the page";
  // The message's lParam is handed on as it is.
  UIFaxCoverSheetDrawRecord oRecord{nullptr, RECT{0, 0, 5, 7}};
  _UIWindowsMessage oMessage{};
  oMessage.hwnd = oPage.Host().Window();
  // This is the message that asks for the watermark, sent here without any drawing. The later
  // comparison is of addresses, so a record that had been copied on the way would fail it even
  // with equal contents.
  oMessage.message = WM_APP + 1002;
  oMessage.lParam = reinterpret_cast<LPARAM>(&oRecord);
  p->handleMessage(oMessage);
  EXPECT_EQ(oObserver.m_cEvents, 2);
  EXPECT_EQ(oObserver.m_pvParam, &oRecord);
  // Switched off, the preview draws nothing and asks for nothing.
  oPage.Host().M().SetOptionNum(u"fax-out-col/kvnd-zevoze-coversheet", DM::VAL_ZEVOZE_COVERSHEET_OFF);
  pPreview->draw(pPreview->getHwnd(), oCanvas.Dc());
  EXPECT_EQ(oObserver.m_cEvents, 2);
  oPage.Host().Model().UnregisterObserver(oObserver, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  p->deactivate();
}

// The anchor point's state is read at activation (the molecule observes
// only its own features, not the anchor point).
TEST(UIFaxCoverSheetImageMoleculeTest, AHiddenAnchorPointAtActivationHidesThePreview) {
  FcsFactsFlags k;
  k.fHideWithFlag = true;
  FcsPage oPage(k);
  // Has to come before Make, which also activates the molecule: that is when the anchor point's
  // state is read.
  oPage.Host().Model().GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(true);
  FcsDefinition oDefinition;
  UIFaxCoverSheetImageMolecule* p = oPage.Make(oDefinition);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->getPreview(), nullptr);
  EXPECT_FALSE(p->isShown());
  EXPECT_FALSE(IsWindowVisible(p->getPreview()->getHwnd()));
  p->deactivate();
  oPage.Host().Model().GetBooleanFeature(Path(u"kvnd-booklet")).SetValue(false);
  // Turning booklet off is not noticed by itself, so the molecule is taken through deactivate and
  // activate to read the state again. The window's visibility is checked along with the molecule's
  // own flag because both have to follow.
  p->activate();
  EXPECT_TRUE(p->isShown());
  EXPECT_TRUE(IsWindowVisible(p->getPreview()->getHwnd()));
  p->deactivate();
}

TEST(UIFaxCoverSheetImageMoleculeTest, AStrayControlIsReportedAndSkippedAndTheDumpHasTheCommonForm) {
  // Recorded reports are shared by the whole process, so they are emptied here to keep earlier
  // tests out of the counts, and again before the dump to keep the creation's report out of it.
  recordedreports::ClearReports();
  FcsPage oPage;
  FcsDefinition oDefinition(true);
  UIFaxCoverSheetImageMolecule* p = oPage.Make(oDefinition);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->getPreview(), nullptr);
  EXPECT_EQ(recordedreports::CountReports(u"Unknown control type in UIFaxCoverSheetImageMolecule"), 1u);
  recordedreports::ClearReports();
  p->dump();
  EXPECT_EQ(recordedreports::CountReports(u"UIFaxCoverSheetImageMolecule dump"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"size =       (90, 110)"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"Controls"), 1u);
  p->deactivate();
}

// The page the preview draws: an A4 cover sheet is a white page of 210:297,
// any other size a letter page of 8.5:11 (measured in its drawn pixels,
// along the top and left margins, which hold no text).
TEST(UIFaxCoverSheetImageMoleculeTest, TheDrawnPageIsA4OrLetter) {
  for (const bool kfA4 : {true, false}) {
    SCOPED_TRACE(kfA4);
    FcsSizedPreview o(kfA4);
    ASSERT_NO_FATAL_FAILURE(o.Make());
    UIFaxCoverSheetImageMolecule* p = o.p;
    UIFaxCoverSheetImageControl* pPreview = p->getPreview();
    FcsCanvas oCanvas;
    pPreview->draw(pPreview->getHwnd(), oCanvas.Dc());
    HDC hPage = pPreview->getMemoryDC();
    ASSERT_NE(hPage, nullptr);
    const auto fnWhite = [hPage](int x, int y) { return GetPixel(hPage, x, y) == RGB(255, 255, 255); };
    // Counts white pixels to the right and downwards from (3, 3). GetPixel returns CLR_INVALID
    // outside the bitmap, which is not white, so the loops end even if no frame is met.
    int cx = 0, cy = 0;
    while (fnWhite(3 + cx, 3)) ++cx;
    while (fnWhite(3, 3 + cy)) ++cy;
    // A short run would mean that the scan met something other than the page's edge, and the ratio
    // taken from it would say nothing about the paper.
    ASSERT_GT(cx, 100);
    ASSERT_GT(cy, 100);
    // The white area runs from 2 to the page's edge less one.
    const double kdRatio = double(cx + 2) / double(cy + 2);
    // A4 is about 0.7071 and letter about 0.7727, so a tolerance of 0.005 cannot take one for the
    // other. White runs of 792 and 1121 pixels, for instance, give 794 / 1123, or about 0.7070,
    // which passes as A4.
    EXPECT_NEAR(kdRatio, kfA4 ? 210.0 / 297.0 : 8.5 / 11.0, 0.005) << cx << "x" << cy;
    p->deactivate();
  }
}

// The same page as a capture of the window shows it: the saved picture of
// the page holds the preview's own drawing, white inside its frame in the
// paper's proportion (to a pixel's rounding each way).
TEST(UIFaxCoverSheetImageMoleculeTest, TheSavedPictureShowsTheDrawnPageInA4OrLetterProportion) {
  for (const bool kfA4 : {true, false}) {
    SCOPED_TRACE(kfA4);
    FcsSizedPreview o(kfA4);
    ASSERT_NO_FATAL_FAILURE(o.Make());
    FcsPage& oPage = o.oPage;
    UIFaxCoverSheetImageMolecule* p = o.p;
    HWND hPreview = p->getPreview()->getHwnd();
    ASSERT_TRUE(IsWindowVisible(hPreview));
    const std::string kstrPng = std::string(kfA4 ? "fax_cover_a4.png" : "fax_cover_letter.png");
    ASSERT_TRUE(plat::SaveWindowPng(oPage.Host().Window(), kstrPng));
    std::ifstream is(kstrPng, std::ios::binary);
    const std::vector<char> kvBytes((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
    plat::IconPixels oPixels;
    ASSERT_TRUE(plat::DecodePicture(kvBytes.data(), kvBytes.size(), oPixels));
    RECT rcHost{}, rcPreview{};
    GetWindowRect(oPage.Host().Window(), &rcHost);
    GetWindowRect(hPreview, &rcPreview);
    // The picture covers the whole host window, while both rectangles are in screen coordinates.
    // Subtracting the host's corner gives the preview's place in the picture: a host at 100 and a
    // preview at 118 give 18.
    const int kx0 = rcPreview.left - rcHost.left, ky0 = rcPreview.top - rcHost.top;
    // The bounds are tested before the pixel is read, so a white run also stops at the picture's
    // edge. Pixels are stored row by row, and the mask drops the alpha byte so that only the
    // colour counts.
    const auto fnWhite = [&oPixels](int x, int y) {
      return x >= 0 && y >= 0 && x < oPixels.cx && y < oPixels.cy &&
             (oPixels.vArgb[size_t(y) * size_t(oPixels.cx) + size_t(x)] & 0xFFFFFFu) == 0xFFFFFFu;
    };
    // A point in the page's top left margin, then the white run each way.
    ASSERT_TRUE(fnWhite(kx0 + 3, ky0 + 3)) << "the preview's drawing is missing from the picture";
    // The start lies inside the margin, so each run is followed both ways. Both end pixels are
    // white and belong to the page, which is why the width and height below add 1.
    int xLeft = kx0 + 3, xRight = kx0 + 3, yTop = ky0 + 3, yBottom = ky0 + 3;
    while (fnWhite(xLeft - 1, ky0 + 3)) --xLeft;
    while (fnWhite(xRight + 1, ky0 + 3)) ++xRight;
    while (fnWhite(kx0 + 3, yTop - 1)) --yTop;
    while (fnWhite(kx0 + 3, yBottom + 1)) ++yBottom;
    const double kdWidth = xRight - xLeft + 1, kdHeight = yBottom - yTop + 1;
    ASSERT_GT(kdWidth, 40);
    ASSERT_GT(kdHeight, 40);
    // Inside the control, and what is white there is the page, not the face.
    EXPECT_LE(xRight, rcPreview.right - rcHost.left);
    EXPECT_LE(yBottom, rcPreview.bottom - rcHost.top);
    const double kdRatio = kfA4 ? 210.0 / 297.0 : 8.5 / 11.0;
    // Allows about one and a half pixels of rounding in each direction, turned into a relative
    // error. A white area of 140 by 198 gets a tolerance of about 0.013, still far below the gap
    // of about 0.066 between the two papers.
    EXPECT_NEAR(kdWidth / kdHeight, kdRatio, kdRatio * (1.5 / kdWidth + 1.5 / kdHeight))
        << kdWidth << "x" << kdHeight << " in a preview of " << (rcPreview.right - rcPreview.left) << "x"
        << (rcPreview.bottom - rcPreview.top);
    p->deactivate();
  }
}
