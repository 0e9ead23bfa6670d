/*
 * Tests a molecule that compares the paper a job asks for with what the device's trays hold, and
 * words the result for the user. Helpers describe a small model, fill its tray list and set the
 * request; a host then builds the molecule over that model, and the tests read back options,
 * message texts or the text of a real edit window. The mismatch type is worked out from the model
 * as it stands when the molecule is told to update, so the request is written before that call.
 * The last tests add a constraint rule to see how a restricted tray reaches the info button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../constraintengine/Condition.h"
#include "../../../constraintengine/ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "IConstraintMsgGenerator.h"
#include "IConstraintMsgRequest.h"
#include "IConstraintsIntegratorMkII.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "NarrowText.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "TestText.h"
#include "TextResourceLoader.h"
#include "UIPaperMoleculeSupport.h"
#include "UIPaperSummaryMolecule.h"
#include "UiRangeControls.h"

namespace DM = DataModelIds;

namespace {

using namespace papertest;

struct SummaryTray {
  // Filled by position in the order size, type, colour, so {6430, 6800, 6751} is size 6430, type
  // 6800 and colour 6751.
  int iSize, iType, iColor;
};

// The device's trays, each with its size, type and colour; the job's request.
void MismatchFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"kvnd-device-connection", u"input-trays-col", u"kvnd-effective-col", u"media-col",
                      u"kvnd-priv-ui-paper-mismatch-type", u"kvnd-job-type"});
  NumOptions(ro, u"kvnd-device-connection",
             {DM::VAL_DEVICE_CONNECTION_NONE, DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA},
             DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA);
  NumOptions(ro, u"kvnd-job-type", {DM::VAL_JOB_TYPE_NORMAL_PRINT, DM::VAL_JOB_TYPE_FAX}, DM::VAL_JOB_TYPE_NORMAL_PRINT);
  NumOptions(
      ro, u"kvnd-priv-ui-paper-mismatch-type",
      {DM::VAL_UNSPECIFIED, DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE,
       DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_TYPE, DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_PRIV_UI_PAPER_MISMATCH_COLOR,
       DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE_TYPE, DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE_COLOR,
       DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_PRIV_UI_PAPER_MISMATCH_TYPE_COLOR, DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_SIZE_TYPE_COLOR},
      0);
  // The same leaves are declared twice: with an empty prefix for the job's request and with the
  // list's prefix for its entries. Both are needed, since the request is compared with the trays
  // property by property.
  for (const std::u16string& ks : {std::u16string(), std::u16string(u"input-trays-col/")}) {
    if (!ks.empty()) Supported(ro, u"input-trays-col", {u"kvnd-effective-col", u"media-col"});
    Supported(ro, ks + u"kvnd-effective-col", {u"media-col"});
    Supported(ro, ks + u"kvnd-effective-col/media-col", {u"kvnd-media-size-option", u"media-type"});
    // Colour sits under the plain media collection, not beside size and type; SummaryTrays and
    // SummaryRequest follow the same split.
    Supported(ro, ks + u"media-col", {u"media-color"});
    NumOptions(ro, ks + u"kvnd-effective-col/media-col/kvnd-media-size-option",
               {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES}, 0);
    NumOptions(ro, ks + u"kvnd-effective-col/media-col/media-type",
               {DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_TYPE_SYSTEM_DEFAULT,
                DM::VAL_MEDIA_TYPE_USE_READY},
               0);
    NumOptions(ro, ks + u"media-col/media-color",
               {DM::VAL_MEDIA_COLOR_WHITE, DM::VAL_MEDIA_COLOR_BLUE, DM::VAL_MEDIA_COLOR_SYSTEM_DEFAULT, DM::VAL_MEDIA_COLOR_USE_READY},
               0);
  }
}

void SummarySet(PaperHost& ro, const std::u16string& ks, int iValue) {
  ro.Model().GetOptionFeature(Path(ks)).SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(iValue)), true, false);
}

// Appends one list entry per tray and then fills it through its indexed path. An empty vector adds
// none, which makes the cases without trays.
void SummaryTrays(PaperHost& ro, const std::vector<SummaryTray>& kv) {
  const ListOfValuesRef koTrays = ro.Model().GetListOfValues(Path(u"input-trays-col"));
  for (size_t i = 0; i < kv.size(); ++i) {
    koTrays.CreateListOfFeatures();
    // The index is a single character added to '0', so i = 1 gives "input-trays-col[1]/". This
    // holds for indexes 0 to 9, and for a list that was empty at the start.
    const std::u16string ks = u"input-trays-col[" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"]/";
    SummarySet(ro, ks + u"kvnd-effective-col/media-col/kvnd-media-size-option", kv[i].iSize);
    SummarySet(ro, ks + u"kvnd-effective-col/media-col/media-type", kv[i].iType);
    SummarySet(ro, ks + u"media-col/media-color", kv[i].iColor);
  }
}

// Writes all three properties at the root on each call, so a second call replaces the whole
// earlier request.
void SummaryRequest(PaperHost& ro, int iSize, int iType, int iColor) {
  SummarySet(ro, u"kvnd-effective-col/media-col/kvnd-media-size-option", iSize);
  SummarySet(ro, u"kvnd-effective-col/media-col/media-type", iType);
  SummarySet(ro, u"media-col/media-color", iColor);
}

struct SummaryRecord {
  // oData is built from this record's address, so the record comes first. Tests declare the pair
  // before the molecule made from it, and it therefore outlives that molecule.
  UIMoleculeRecord oRecord{47, 6, 0, 1, 1, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  UIMoleculeData oData{&oRecord};
};

TEST(UIPaperSummaryMoleculeTest, TheMismatchTypeNamesTheRequestedPropertiesNoTrayHolds) {
  struct Case {
    std::vector<SummaryTray> vTrays;
    int iSize, iType, iColor;
    int iExpected;
  };
  // The second tray's colour is 5001, and the request {6436, 5001, 6754} expects 5001, not a
  // mismatch number, so that tray accepts the requested 6754. The first tray's 6751 does not:
  // {6430, 5001, 6754} expects 10458.
  const std::vector<SummaryTray> kvTwo{{6430, 6800, 6751}, {6436, 6801, 5001}};
  // One tray has to meet the whole request. For {6430, 6801, 5001} the first tray has the size and
  // the second the type, so both are named (10457). {6430, 6800, 6754} misses the first tray by
  // colour alone and still names all three (10460). A property requested as 5001 is left out:
  // without trays {6430, 5001, 5001} gives 10454, the size alone.
  for (const Case& k : {Case{kvTwo, 5001, 6884, 6775, 5001}, Case{kvTwo, 6732, 5001, 6776, 5001},
                        Case{kvTwo, 6430, 5001, 6754, 10458}, Case{kvTwo, 6436, 6800, 6754, 10460}, Case{kvTwo, 6436, 5001, 6754, 5001},
                        Case{kvTwo, 6430, 6801, 5001, 10457}, Case{kvTwo, 6430, 6800, 6754, 10460},
                        Case{{}, 5001, 5001, 5001, 10456}, Case{{}, 5001, 5001, 6754, 10456},
                        Case{{}, 6430, 5001, 5001, 10454}, Case{{}, 5001, 6800, 6754, 10459}}) {
    SCOPED_TRACE(k.iExpected);
    PaperHost oHost(MismatchFacts);
    SummaryTrays(oHost, k.vTrays);
    SummaryRequest(oHost, k.iSize, k.iType, k.iColor);
    SummaryRecord oRecord;
    UIPaperSummaryMolecule oMolecule(oHost.Init(oRecord.oData));
    oMolecule.updateMismatchType();
    EXPECT_EQ(oHost.M().Option(u"kvnd-priv-ui-paper-mismatch-type"), k.iExpected);
  }
}

TEST(UIPaperSummaryMoleculeTest, WithoutDeviceDataTheMismatchTypeKeepsItsValue) {
  PaperHost oHost(MismatchFacts);
  oHost.M().SetOptionNum(u"kvnd-device-connection", DM::VAL_DEVICE_CONNECTION_NONE);
  // The planted value is the type alone, while the request below sets size, type and colour. A new
  // calculation would not come out as the type alone, so an unchanged 10455 shows that none was
  // stored.
  oHost.M().SetOptionNum(u"kvnd-priv-ui-paper-mismatch-type", DM::VAL_PRIV_UI_PAPER_MISMATCH_TYPE_TYPE);
  SummaryRequest(oHost, 6430, 6800, 6754);
  SummaryRecord oRecord;
  UIPaperSummaryMolecule oMolecule(oHost.Init(oRecord.oData));
  oMolecule.updateMismatchType();
  EXPECT_EQ(oHost.M().Option(u"kvnd-priv-ui-paper-mismatch-type"), 10455);
}

TEST(UIPaperSummaryMoleculeTest, TheMarkerGetsTheMismatchingPropertiesInsertedBeforeIt) {
  PaperHost oHost(MismatchFacts);
  // No tray is created, so the requested size and colour both count as mismatching (10458), while
  // the type, 5001, stays out of the message.
  SummaryRequest(oHost, 6430, 5001, 6754);
  SummaryRecord oRecord;
  UIPaperSummaryMolecule oMolecule(oHost.Init(oRecord.oData));
  oMolecule.updateMismatchType();
  ASSERT_EQ(oHost.M().Option(u"kvnd-priv-ui-paper-mismatch-type"), 10458);
  const std::u16string kstrMark = ordantest::Str(TextResourceLoader::LoadStringW(UIPaperSummaryMolecule::kuMismatchMarkText));
  // An empty mark would be found in any text, and the cases below would prove nothing.
  ASSERT_FALSE(kstrMark.empty());
  const std::u16string kstrSize =
      ordantest::Str(UIPaperMolecules::pageSizeText(&oHost.Model(), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
  const std::u16string kstrColor = ordantest::Str(ValueId(DM::VAL_MEDIA_COLOR_BLUE).GetDisplayString());
  struct Case {
    std::u16string strMessage, strExpected;
  };
  // The properties go in directly before the mark, wherever it stands, and the text around it
  // stays as it was. A message without the mark comes back unchanged.
  for (const Case& k : {Case{u"Paper " + kstrMark, u"Paper " + kstrSize + u", " + kstrColor + u" " + kstrMark},
                        Case{kstrMark + u" Choose another.", kstrSize + u", " + kstrColor + u" " + kstrMark + u" Choose another."},
                        Case{u"No marker here.", u"No marker here."}}) {
    EXPECT_EQ(ordantest::Str(oMolecule.adjustInfoButtonMessage(CXString(k.strMessage.c_str()))), k.strExpected);
  }
  // Colour alone: no leading separator.
  SummaryRequest(oHost, 5001, 5001, 6754);
  // The request has changed, so the type is worked out again before the message is built: it goes
  // from 10458 to 10456 and the size drops out of the text.
  oMolecule.updateMismatchType();
  ASSERT_EQ(oHost.M().Option(u"kvnd-priv-ui-paper-mismatch-type"), 10456);
  EXPECT_EQ(ordantest::Str(oMolecule.adjustInfoButtonMessage(CXString(kstrMark.c_str()))), kstrColor + u" " + kstrMark);
}

// The paper tab's summary, as its definition record gives it: with a tray
// chosen it names the tray, as the paper menu names it (a Tarvos printer's
// tray 1 is its bypass), then the size; without, the size, the colour and
// the type, each in words on a line of its own.
TEST(UIPaperSummaryMoleculeTest, ThePaperTabsSummaryNamesTheChosenTrayAndEachPropertyInWordsOnALineOfItsOwn) {
  const auto kfnFacts = [](SourceDataIntegratorInterfaces& ro) {
    MismatchFacts(ro);
    Supported(ro, u"", {u"kvnd-priv-ui-tray"});
    NumOptions(ro, u"kvnd-priv-ui-tray",
               {DM::VAL_UNSPECIFIED, DM::VAL_PRIV_UI_TRAY_1, DM::VAL_PRIV_UI_TRAY_2}, 0);
  };
  const UIMoleculeRecord* kpRecord = FindUIMoleculeRecord("mol_paper_summary_full");
  ASSERT_NE(kpRecord, nullptr);
  const auto kfnText = [](unsigned u) { return ordantest::Str(TextResourceLoader::LoadStringW(u)); };
  struct Case {
    const char16_t* pszMapData;
    int iTray;
    unsigned uTrayText;  // 0: no tray line
  };
  // Tray 1 is expected as text 4155 with the T map data and as 4085 with the W data, so its name
  // depends on the printer and not on the option alone.
  for (const Case& k : {Case{nullptr, DM::VAL_PRIV_UI_TRAY_2, 4209}, Case{nullptr, DM::VAL_UNSPECIFIED, 0},
                        Case{u"FAMPATH=T0T0;CONTROLLERFAMILY=T;", DM::VAL_PRIV_UI_TRAY_1, 4155},
                        Case{u"FAMPATH=W0W0;CONTROLLERFAMILY=W;", DM::VAL_PRIV_UI_TRAY_1, 4085}}) {
    SCOPED_TRACE(std::to_string(k.iTray) + (k.pszMapData != nullptr ? " " + ordantest::Narrow(k.pszMapData) : ""));
    PaperHost oHost(kfnFacts, k.pszMapData);
    SummaryRequest(oHost, 6430, 5001, 5001);
    const std::u16string kstrSize = ordantest::Str(UIPaperMolecules::pageSizeText(&oHost.Model(), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
    // Colour and type are both requested as 5001 and are still expected in words, as texts 2685
    // and 1260.
    const std::vector<std::u16string> kvLines =
        k.uTrayText != 0 ? std::vector<std::u16string>{u"-" + kfnText(k.uTrayText), u"-" + kstrSize}
                         : std::vector<std::u16string>{u"-" + kstrSize, u"-Color: " + kfnText(2685),
                                                       u"-Type: " + kfnText(1260)};
    SummarySet(oHost, u"kvnd-priv-ui-tray", k.iTray);
    UIMolecule* p = oHost.Make(*kpRecord, true, POINT{10, 10}, 300);
    ASSERT_NE(p, nullptr);
    HWND hEdit = nullptr;
    // The molecule's edit window is looked up by class among the host's direct children, passing
    // over hidden ones. A class name too long for the buffer is cut to 15 characters and so cannot
    // turn into "Edit".
    for (HWND h = GetWindow(oHost.Window(), GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
      char16_t szClass[16] = {};
      GetClassNameW(h, szClass, 16);
      if (std::u16string(szClass) == u"Edit" && IsWindowVisible(h)) hEdit = h;
    }
    ASSERT_NE(hEdit, nullptr);
    // Without this style a Windows edit control would not break its text into lines, whatever line
    // ends the text held.
    EXPECT_NE(GetWindowLongW(hEdit, GWL_STYLE) & ES_MULTILINE, 0u);
    char16_t szText[256] = {};
    GetWindowTextW(hEdit, szText, 256);
    const std::u16string kstrText(szText);
    std::vector<std::u16string> vLines;
    // Splits at CR LF and insists that the last line has one too. With "-A", CR LF, "-B", CR LF
    // the first end is found at 2, "-A" is kept and the search goes on at 4. An empty text gives
    // no lines and fails the comparison below.
    for (size_t i = 0; i < kstrText.size();) {
      const size_t kiEnd = kstrText.find(u"\r\n", i);
      ASSERT_NE(kiEnd, std::u16string::npos) << "each line ends";
      vLines.push_back(kstrText.substr(i, kiEnd - i));
      i = kiEnd + 2;
    }
    EXPECT_EQ(vLines, kvLines);
    p->deactivate();
    DestroyWindow(hEdit);
  }
}

TEST(UIPaperSummaryMoleculeTest, APictureClickOfAFaxJobDoesNothing) {
  PaperHost oHost(MismatchFacts);
  oHost.M().SetOptionNum(u"kvnd-job-type", DM::VAL_JOB_TYPE_FAX);
  SummaryRecord oRecord;
  UIPaperSummaryMolecule oMolecule(oHost.Init(oRecord.oData));
  EXPECT_FALSE(oMolecule.processImageClick());
}

// The device keeps tray 2 from the job while it is connected; the rule's
// message is the restriction text.
class SummaryRestrictionText final : public IConstraintMsgRequest {
 public:
  SummaryRestrictionText() : IConstraintMsgRequest(IConstraintMsgGenerator::CBR_MESSAGE) {}
  // Requests of this class are all equal and none sorts before another, so IsEqual and LessThan
  // agree.
  bool IsEqual(const IConstraintMsgRequest& kro) const override {
    return dynamic_cast<const SummaryRestrictionText*>(&kro) != nullptr;
  }
  bool LessThan(const IConstraintMsgRequest&) const override { return false; }
};
class SummaryRestrictionGenerator final : public IConstraintMsgGenerator {
 public:
  SummaryRestrictionGenerator() : IConstraintMsgGenerator(CBR_MESSAGE) {}
  CXString GenerateMessage(const VecRequestType&) override { return CXString(u"Tray 2 is kept for the covers."); }
  // Generators are told apart by address, both for equality and for order, so these two agree as
  // well.
  bool IsEqual(const IConstraintMsgGenerator& kro) const override { return this == &kro; }
  bool LessThan(const IConstraintMsgGenerator& kro) const override { return this < &kro; }
};

// Without fRule the input tray exists but nothing restricts it, which is the baseline of the first
// case.
void RestrictedTrayFacts(SourceDataIntegratorInterfaces& ro, bool fRule) {
  MismatchFacts(ro);
  Supported(ro, u"media-col", {u"input-tray"});
  NumOptions(ro, u"media-col/input-tray", {DM::VAL_MEDIA_AUTOMATIC, DM::VAL_MEDIA_1, DM::VAL_MEDIA_2},
             DM::VAL_MEDIA_AUTOMATIC);
  if (!fRule) return;
  IConstraintsIntegratorMkII& roRules = ro.GetConstraintsIntegrator();
  roRules.AddConstraintMsgGenerator(OdqSharedPtr<IConstraintMsgGenerator>(new SummaryRestrictionGenerator()));
  ConstraintMkIIOptions oOptions(DataModelIds::DBE_DISABLE_CONTROLS);
  oOptions.SetConstraintMsgRequest(ConstraintMkIIOptions::MsgRequestPtr(new SummaryRestrictionText()));
  // Reads as if-then: while the device is connected with data, the input tray must not be tray 2.
  // With another connection the first condition fails and tray 2 stays free.
  roRules.AddConstraintMkIIDefinition(OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
      Condition(ConstrainableFeature(DM::FEAT_DEVICE_CONNECTION), DataModelIds::EQUAL_TO,
                ValueId(DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA)),
      Condition(ConstrainableFeature(Path(u"media-col/input-tray")), DataModelIds::NOT_EQUAL_TO,
                ValueId(DM::VAL_MEDIA_2)),
      oOptions)));
}

// A restricted input tray option gives the summary its restriction and the
// restriction's text for the info button. The options are read once, when the
// molecule is made; the text comes from the tray setting's current state.
TEST(UIPaperSummaryMoleculeTest, ARestrictedInputTrayGivesTheRestrictionAndItsTextReadWhenTheMoleculeIsMade) {
  struct Case {
    const char* pszCase;
    bool fRule;
    int iConnectionAtCreation;
    bool fRestricted, fText;
  };
  // In the third case the rule does not yet apply at 8200, so the molecule notes no restriction;
  // the connection changes later, and the text, read live, is there. At 8202 the rule holds from
  // the start and both are true.
  for (const Case& k : {Case{"no rule", false, 8202, false, false}, Case{"tray 2 kept from the job", true, 8202, true, true},
                        Case{"the rule starts after the molecule is made", true, 8200, false, true}}) {
    SCOPED_TRACE(k.pszCase);
    const bool kfRule = k.fRule;
    PaperHost oHost([kfRule](SourceDataIntegratorInterfaces& ro) { RestrictedTrayFacts(ro, kfRule); });
    oHost.M().SetOptionNum(u"kvnd-device-connection", k.iConnectionAtCreation);
    SummaryRecord oRecord;
    UIPaperSummaryMolecule oMolecule(oHost.Init(oRecord.oData));
    // This has to follow the molecule's construction, or the third case would become the same as
    // the second.
    oHost.M().SetOptionNum(u"kvnd-device-connection", DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA);
    EXPECT_EQ(oMolecule.hasRestrictionMessage(InterpretedState(false, CXString(u""), CXString(u""))), k.fRestricted);
    const std::u16string kstr = ordantest::Str(oMolecule.getInfoButtonMessage(nullptr));
    EXPECT_EQ(kstr == u"Tray 2 is kept for the covers.", k.fText) << std::string(kstr.begin(), kstr.end());
  }
}

}  // namespace
