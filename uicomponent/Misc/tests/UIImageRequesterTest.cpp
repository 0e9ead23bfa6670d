// The pictures the image requester chooses for image controls, option
// values, menu items and the eco gauge, over a model whose facts each case
// writes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "ListOfValuesRef.h"
#include "UIBitmapButtonControlData.h"
#include "UIImageControlData.h"
#include "UIImageRequester.h"
#include "UIMenuItemData.h"

namespace DM = DataModelIds;

namespace imagerequestertest {

using namespace handlertest;

// The order of the ids is the path from the outermost feature inwards: {FEAT_MEDIA_COL,
// FEAT_MEDIA_COLOR} names the colour inside the media collection. Plain numbers and DM names can
// be mixed, because every id is cast.
SettingIdentifier Ids(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}
// Declares which features exist directly below one parent path. A deeper path takes one
// declaration per level: the cover's media type has one for the cover, one for its effective
// collection and one for the media collection inside that.
void Sup(SourceDataIntegratorInterfaces& ro, std::initializer_list<int> ilParent, std::initializer_list<int> il) {
  FeatureIdList o;
  for (int i : il) o.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(Ids(ilParent), o, true);
}
void Offer(SourceDataIntegratorInterfaces& ro, std::initializer_list<int> ilPath, const std::vector<int>& kv) {
  std::vector<ValueId> v;
  for (int i : kv) v.emplace_back(static_cast<DM::tagValueEnum>(i));
  ro.GetCapabilitiesIntegrator().AddOptionsCapability(Ids(ilPath), v, true);
}

// What the cases may ask for; the fold's offered values vary (empty: the
// fold is not supported).
struct ImgFacts {
  // Taking 8044 and 8047 out of this list changes the picture for value 8040 from 10191 to 10024.
  // An empty list drops feature 323 altogether and gives 10024 as well.
  std::vector<int> viFold{8040, 8044, 8046, 8047};
  // False leaves one-sided as the sole offered value of feature 46, which is how a case describes
  // a device that cannot print on two sides.
  bool fSidesTwoSided = true;
  // Filters the top-level list only; features declared below a parent in ImageFacts stay declared
  // whatever is put here.
  std::vector<int> viUnsupported;
};

// Describes the device for a case: the top-level features first, then the children of the nested
// collections, then the features that take user-defined values, and last the offered values. A
// feature that a new case wants supported is added here, at the top level or below the right
// parent.
void ImageFacts(SourceDataIntegratorInterfaces& ro, const ImgFacts& krFacts) {
  std::vector<int> vTop = {46,  215, 217, 216, 3,   27,  28,   144,  314,  315,  317,  318,  319,  320,  321,
                           322, 324, 326, 327, 328, 329, 407,  409,  410,  761,  802,  955,  1013, 1152, 1153,
                           2380, 197, 420, 208, 926, 919, 920,  922,  924,  2258, 210,  477,  2087, 162,  192,
                           2036, 2233, 209, 970, 206, 36, 54,   150,  706,  2289, 2286, 2441, 2445, 2321, 739};
  if (!krFacts.viFold.empty()) vTop.push_back(323);
  FeatureIdList oTop;
  for (int i : vTop) {
    // An id found in viUnsupported stays out of the capability. That is not the same as a
    // supported feature left without a value: the eco level tells the two apart.
    bool fDropped = false;
    for (int j : krFacts.viUnsupported) fDropped = fDropped || i == j;
    if (!fDropped) oTop.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(i)));
  }
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oTop, true);
  Sup(ro, {DM::FEAT_COVER_FRONT},
      {DM::FEAT_PRIV_UI_TRAY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA, DM::FEAT_EFFECTIVE_COL});
  Sup(ro, {DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL}, {DM::FEAT_MEDIA_COLOR});
  Sup(ro, {DM::FEAT_COVER_FRONT, DM::FEAT_EFFECTIVE_COL}, {DM::FEAT_MEDIA_COL});
  Sup(ro, {DM::FEAT_COVER_FRONT, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL},
      {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION});
  Sup(ro, {DM::FEAT_SEPARATOR_COL},
      {DM::FEAT_PRIV_UI_TRAY, DM::FEAT_TRANSPARENCY_SEPARATOR, DM::FEAT_MEDIA_COL});
  Sup(ro, {DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL}, {DM::FEAT_MEDIA_COLOR});
  Sup(ro, {DM::FEAT_SEPARATOR_SHEETS}, {DM::FEAT_SEPARATOR_SHEETS_TYPE, DM::FEAT_PRIV_UI_TRAY});
  Sup(ro, {DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL},
      {DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, DM::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL});
  Sup(ro, {DM::FEAT_MEDIA_COL}, {DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_SIZE_UNITS});
  Sup(ro, {DM::FEAT_EFFECTIVE_COL}, {DM::FEAT_MEDIA_COL});
  Sup(ro, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL},
      {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_SIZE_OPTION});
  // These two features accept text that is not among the predefined values, which Model::Own
  // relies on when a case writes a media type or an insert option of its own.
  ro.GetCapabilitiesIntegrator().AddFeatureSupportingUserDefinedValuesCapability(
      Ids({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL}), FeatureId(DM::FEAT_MEDIA_TYPE), true);
  ro.GetCapabilitiesIntegrator().AddFeatureSupportingUserDefinedValuesCapability(
      SettingIdentifier(), FeatureId(DM::FEAT_PRIV_UI_SPECIAL_PAGES_INSERT_OPTIONS), true);
  Sup(ro, {DM::FEAT_INPUT_TRAYS_COL}, {DM::FEAT_TRAY_NAME, DM::FEAT_TRAY_PAPER_PATH});
  Sup(ro, {DM::FEAT_FINISHINGS_COL},
      {DM::FEAT_BOOKLET_MAKING, DM::FEAT_TRIMMING_COL, DM::FEAT_FINISHING_TEMPLATE});
  Sup(ro, {DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING},
      {DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM});
  Sup(ro, {DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL}, {DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM});
  if (!krFacts.viFold.empty()) Offer(ro, {323}, krFacts.viFold);
  Offer(ro, {46},
        krFacts.fSidesTwoSided ? std::vector<int>{DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}
                               : std::vector<int>{DM::VAL_SIDES_ONE_SIDED});
}

// Holds the handler model with its product data and offers short setters that return the model
// itself, so a case can write several features in one chained statement. What M, Product and Job
// hand out refers to the model held here, so the Model has to outlive it.
class Model {
 public:
  explicit Model(const ImgFacts& krFacts = ImgFacts(), const char16_t* pszMap = u"CONTROLLERFAMILY=T;COMPANYNAME=OR;")
      : m_o(pszMap) {
    // The facts are captured by copy, so the callback does not hang on the caller's ImgFacts,
    // which is often a temporary made from the default argument.
    m_o.Build([krFacts](SourceDataIntegratorInterfaces& ro) { ImageFacts(ro, krFacts); });
  }
  DataModelManager& M() { return m_o.Model(); }
  ProductData* Product() { return &m_o.Product(); }
  Model& Set(std::initializer_list<int> ilPath, int iValue) {
    M().GetOptionFeature(Ids(ilPath)).SetValue(ValueId(static_cast<DM::tagValueEnum>(iValue)), true, false);
    return *this;
  }
  // A value of the user's own, made at run time.
  Model& Own(std::initializer_list<int> ilPath, const char16_t* psz) {
    M().GetOptionFeature(Ids(ilPath)).SetValue(CXString(psz), true);
    return *this;
  }
  Model& Flag(std::initializer_list<int> ilPath, bool f) {
    M().GetBooleanFeature(Ids(ilPath)).SetValue(f);
    return *this;
  }
  // Creates one list entry per value, in the order given. A second call adds further entries and
  // does not replace those of the first.
  Model& Finishings(const std::vector<int>& kv) {
    ListOfValuesRef o = M().GetListOfValues(Ids({DM::FEAT_FINISHINGS}));
    for (int i : kv) o.CreateOptionFeature().SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
    return *this;
  }
  // Input trays: name and paper path (0: none of its own).
  Model& Trays(const std::vector<std::pair<int, int>>& kv) {
    ListOfValuesRef o = M().GetListOfValues(Ids({DM::FEAT_INPUT_TRAYS_COL}));
    for (const auto& kr : kv) {
      ListOfFeaturesRef oTray = o.CreateListOfFeatures();
      oTray.GetOptionFeature(FeatureId(DM::FEAT_TRAY_NAME))
          .SetValue(ValueId(static_cast<DM::tagValueEnum>(kr.first)), true, false);
      // Zero leaves the path unwritten instead of storing a value, so the tray item exists but
      // says nothing about its path. The tray 5 case depends on this difference.
      if (kr.second != 0)
        oTray.GetOptionFeature(FeatureId(DM::FEAT_TRAY_PAPER_PATH))
            .SetValue(ValueId(static_cast<DM::tagValueEnum>(kr.second)), true, false);
    }
    return *this;
  }
  ListOfFeaturesRef Job() { return M().GetFeatures(); }
  ListOfFeaturesRef Under(std::initializer_list<int> il) { return M().GetListOfFeatures(Ids(il)); }

 private:
  HandlerModel m_o;
};

// An image control of the request kind with its pictures and features.
struct ImageControl {
  // The records point into this object: the image record at the two vectors, the control record at
  // the image record, and the control data is made from the control record's address. The
  // arguments are therefore moved into members before the records are filled, and the object has
  // to stay where it was built, since a moved one would keep pointers to the old records.
  explicit ImageControl(int iKind, std::vector<int64_t> vImages = {}, std::vector<UIFeatureReference> vFeatures = {})
      : m_vImages(std::move(vImages)), m_vFeatures(std::move(vFeatures)) {
    m_oImage = UIImageRecord{103, 0, m_vFeatures.empty() ? nullptr : m_vFeatures.data(), static_cast<int32_t>(m_vFeatures.size()),
                             iKind, m_vImages.empty() ? nullptr : m_vImages.data(), static_cast<int32_t>(m_vImages.size())};
    m_oControl = UIControlRecord{18, 0, &m_oImage};
    m_apoData = std::make_unique<UIImageControlData>(&m_oControl);
  }
  std::vector<int64_t> m_vImages;
  std::vector<UIFeatureReference> m_vFeatures;
  UIImageRecord m_oImage{};
  UIControlRecord m_oControl{};
  std::unique_ptr<UIImageControlData> m_apoData;
};

// Returns the bitmap and request number it was built with, so a case can pair any bitmap with any
// request and needs no menu resource.
class MenuItem : public UIMenuItemBaseData {
 public:
  MenuItem(ULONG_PTR ulBitmap, int iRequest) : m_ulBitmap(ulBitmap), m_iRequest(iRequest) {}
  ULONG_PTR getImageName() const override { return m_ulBitmap; }
  int getImageRequest() const override { return m_iRequest; }

 private:
  ULONG_PTR m_ulBitmap;
  int m_iRequest;
};

// Asks for a picture as a control of this kind would, with the job as context. The control lives
// until the call returns, and the answer is a plain number that does not refer to it.
LONGLONG Dispatch(Model& ro, int iKind, std::vector<int64_t> vImages = {}) {
  ImageControl o(iKind, std::move(vImages));
  return UIImageRequester().getImage(o.m_apoData.get(), &ro.M(), ro.Job(), ro.Product());
}

}  // namespace imagerequestertest

// The tests stay in the fixtures' namespace: in a unity batch a directive
// here would reach the files after this one.
namespace imagerequestertest {

// The base lets a test count the reports made while it runs. Setup can cause reports too, so the
// tests that count them call ClearReports before the request they check.
class UIImageRequesterTest : public recordedreports::RecordingTest {};

TEST_F(UIImageRequesterTest, TheDispatchAnswersEachRequestKind) {
  // A null control gives 0 even though model and product are null as well, so the control has to
  // be tested before the other two are used.
  EXPECT_EQ(UIImageRequester().getImage(nullptr, nullptr, Model().Job(), nullptr), 0);
  {
    // Asking for the insert picture makes no value of the text's keyword
    // (on a thread of its own: run-time values stay in a thread's dictionary).
    recordedreports::OnNewThread([] {
      // No insert option is set here, and the answer is 10187, the same as for "After Page 2" in
      // the table below; 10188 belongs to "Before Page 1".
      Model o;
      EXPECT_EQ(Dispatch(o, 28), 10187);
      ValueId oFound;
      EXPECT_FALSE(ValueId::FindValueId(FeatureId(DM::FEAT_PRIV_UI_SPECIAL_PAGES_INSERT_OPTIONS),
                                        CXString(u"Before Page 1"), oFound));
    });
  }
  const struct {
    const char* pszWhat;
    int iKind;
    std::vector<int64_t> vImages;
    std::function<void(Model&)> fnSet;
    LONGLONG llImage;
    // Fields left out at the end of a row keep their default, which is why the map comes last:
    // rows that care about the device add their own, and the others run with this one.
    const char16_t* pszMap = u"CONTROLLERFAMILY=T;COMPANYNAME=OR;";
  } kaCases[] = {
      {"mirrored and negative ask for index 3 of three",
       7,
       {1, 2, 3},
       [](Model& o) {
         // Both flags together lead to index 3, one past the end of a list with three pictures,
         // and that is answered with 0. Mirrored alone is index 1, so the next row gets 2 from {1,
         // 2, 3}.
         o.Set({DM::FEAT_MS_PS_MIRRORED_IMAGE}, DM::VAL_MS_PS_MIRRORED_IMAGE_ON)
             .Set({DM::FEAT_MS_PS_NEGATIVE_IMAGE}, DM::VAL_MS_PS_NEGATIVE_IMAGE_ON);
       },
       0},
      {"mirrored only",
       7,
       {1, 2, 3},
       [](Model& o) { o.Set({DM::FEAT_MS_PS_MIRRORED_IMAGE}, DM::VAL_MS_PS_MIRRORED_IMAGE_ON); },
       2},
      {"front cover tray unspecified", 51, {}, [](Model&) {}, 12084},
      {"front cover tray 3",
       51,
       {},
       [](Model& o) {
         o.Set({DM::FEAT_COVER_FRONT, DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_3);
       },
       11757},
      {"front cover tray 9",
       51,
       {},
       [](Model& o) {
         o.Set({DM::FEAT_COVER_FRONT, DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_9);
       },
       12023},
      {"separator tray 1 of the configured model",
       52,
       {},
       [](Model& o) {
         // The picture of tray 1 depends on the device map: with FAMPATH=S1T0 it is 11755, while
         // the next row without it gets 12084, the picture also given for an unspecified front
         // cover tray.
         o.Set({DM::FEAT_SEPARATOR_COL, DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_1);
       },
       11755,
       u"CONTROLLERFAMILY=T;COMPANYNAME=OR;FAMPATH=S1T0;"},
      {"separator tray 1 of another model",
       52,
       {},
       [](Model& o) {
         o.Set({DM::FEAT_SEPARATOR_COL, DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_1);
       },
       12084},
      {"rotated landscape", 31, {}, [](Model& o) { o.Set({3}, DM::VAL_MS_ORIENTATION_ROTATED_LANDSCAPE); }, 11590},
      {"portrait", 31, {}, [](Model& o) { o.Set({3}, DM::VAL_MS_ORIENTATION_PORTRAIT); }, 11588},
      {"brand banner of velmont", 38, {}, [](Model&) {}, 11529, u"CONTROLLERFAMILY=T;COMPANYNAME=VM;"},
      {"brand banner of ordan", 38, {}, [](Model&) {}, 11366},
      {"kind 2", 2, {5}, [](Model&) {}, 0},
      {"kind 45", 45, {5}, [](Model&) {}, 0},
      {"kind 50", 50, {5}, [](Model&) {}, 0},
      {"kind 55", 55, {5}, [](Model&) {}, 0},
      {"kind 3 takes the first listed", 3, {77, 78}, [](Model&) {}, 77},
      {"kind 3 without a list", 3, {}, [](Model&) {}, 0},
      {"booklet layout", 30, {}, [](Model&) {}, 11024},
      {"square fold normal",
       35,
       {},
       [](Model& o) {
         // The type is written at its full path below booklet making. Set to normal it gives
         // 11841; the next row, with nothing written, gives 11842.
         o.Set({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE},
               DM::VAL_BOOKLET_SQUARE_FOLD_TYPE_NORMAL);
       },
       11841},
      {"square fold unset", 35, {}, [](Model&) {}, 11842},
      {"automatic booklet size",
       43,
       {},
       [](Model& o) { o.Flag({DM::FEAT_PRIV_UI_AUTO_SELECT_BOOKLET_SIZE}, true); },
       11836},
      {"bi-fold multi-staple without kvnd-113", 46, {}, [](Model&) {}, 11292},
      {"booklet trimming",
       53,
       {},
       [](Model& o) {
         o.Set(
             {DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM},
             DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM);
       },
       11850},
      {"trimming unset", 54, {}, [](Model&) {}, 11849},
      {"outside the table", 56, {}, [](Model&) {}, 0},
      {"the insert option before page 1", 28, {}, [](Model& o) { o.Own({2036}, u"Before Page 1"); }, 10188},
      {"another insert option", 28, {}, [](Model& o) { o.Own({2036}, u"After Page 2"); }, 10187},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    // The device map is fixed when the model is built, so every row gets a model of its own. This
    // also keeps values set by one row out of the next.
    Model o(ImgFacts(), k.pszMap);
    k.fnSet(o);
    EXPECT_EQ(Dispatch(o, k.iKind, k.vImages), k.llImage);
  }
}

TEST_F(UIImageRequesterTest, MenuItemsOfTheColourWordsFollowTheColourAndKeepTheirOwnBitmapOtherwise) {
  // Request 39 with bitmap 1366 follows the colour, so 10504 turns 1366 into 1372. The same colour
  // leaves the item's bitmap alone when the bitmap is 1364 or the request is 7.
  const struct {
    ULONG_PTR ulBitmap;
    int iRequest;
    int iColor;
    LONGLONG llImage;
    // 1366 is both the picture for colour 10503 and the item's own bitmap, so the number alone
    // cannot tell a match from the fallback. The report does: 10503 gives 1366 silently, while
    // 10520 gives 1366 and one report.
    bool fReport;
  } kaCases[] = {
      {1366, 39, 10503, 1366, false}, {1366, 39, 10504, 1372, false}, {1366, 39, 10518, 1456, false},
      {1366, 39, 10519, 1461, false}, {1366, 39, 10520, 1366, true},  {1364, 39, 10504, 1364, true},
      {1366, 7, 10504, 1366, true},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.llImage);
    Model o;
    o.Set({DM::FEAT_PRIV_NL_COLORS}, k.iColor);
    recordedreports::ClearReports();
    const MenuItem koItem(k.ulBitmap, k.iRequest);
    EXPECT_EQ(UIImageRequester().getMenuItemImage(&koItem, &o.M(), o.Job()), k.llImage);
    EXPECT_EQ(recordedreports::CountReports(u"Unhandled request for image"), k.fReport ? 1u : 0u);
  }
}

TEST_F(UIImageRequesterTest, OptionValuesHaveTheirPicturesRefinedByTheFinisher) {
  const struct {
    const char* pszWhat;
    int iFeature, iValue;
    ImgFacts oFacts;
    std::function<void(Model&)> fnSet;
    LONGLONG llImage;
    // 11260 is the answer both for a known value that has no picture with this feature and for a
    // value missing from the table, and the report separates them. Value 8035 with feature 317 is
    // the silent kind; 8052 with feature 327 is reported.
    bool fReport;
  } kaCases[] = {
      {"unspecified sides", 46, 5001, ImgFacts(), [](Model&) {}, 10246, false},
      {"unspecified of another feature", 317, 5001, ImgFacts(), [](Model&) {}, 11260, false},
      {"kvnd-93 for three holes", 321, 8035, ImgFacts(), [](Model&) {}, 10202, false},
      {"kvnd-93 for a staple feature", 317, 8035, ImgFacts(), [](Model&) {}, 11260, false},
      {"1000 when the fold offers 1005", 323, 8040, ImgFacts(), [](Model&) {}, 10191, false},
      {"1000 when it does not", 323, 8040, ImgFacts{{8040, 8046}, true, {}}, [](Model&) {}, 10024, false},
      {"1000 without a fold feature", 323, 8040, ImgFacts{{}, true, {}}, [](Model&) {}, 10024, false},
      {"kvnd-111 with a booklet maker", 410, 8039, ImgFacts(),
       [](Model& o) {
         // The installed delivery unit refines the booklet picture: value 8039 gives 11830 with
         // the booklet maker unit and 11832 with the unit of the next row, where no module is set.
         o.Set({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL},
               DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER);
       },
       11830, false},
      {"kvnd-111 with a type-sb unit and no module", 410, 8039, ImgFacts(),
       [](Model& o) {
         o.Set({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL},
               DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB);
       },
       11832, false},
      {"unspecified booklet reads the booklet", 410, 5001, ImgFacts(),
       [](Model& o) { o.Set({DM::FEAT_UI_FINSHING_BOOKLET}, DM::VAL_UI_FINSHING_BOOKLET_110); }, 11833, false},
      {"two-up", 215, 7241, ImgFacts(), [](Model&) {}, 11777, false},
      {"punch on without a finishings list", 315, 8065, ImgFacts(), [](Model&) {}, 11260, false},
      {"punch on with a 3-hole finishing", 315, 8065, ImgFacts(),
       [](Model& o) { o.Finishings({DM::VAL_FIN_HOLEPUNCH_3HOLE}); }, 10202, false},
      {"a multi-staple value is not in the table", 327, 8052, ImgFacts(), [](Model&) {}, 11260, true},
      {"a run-time value", 317, 11400, ImgFacts(), [](Model&) {}, 11260, true},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    Model o(k.oFacts);
    k.fnSet(o);
    recordedreports::ClearReports();
    // The value argument can be overruled by the model: feature 410 asked with the unspecified
    // value 5001 takes the booklet setting 110 from the model and gives 11833.
    EXPECT_EQ(UIImageRequester().getOptionImage(&o.M(), o.Product(), k.iFeature, k.iValue, true), k.llImage);
    EXPECT_EQ(recordedreports::CountReports(u"Request to Lookup Option Value failed for option"), k.fReport ? 1u : 0u);
  }
  Model o;
  recordedreports::ClearReports();
  o.M();
  // The loop looks for the beginning that the reports share. Here the full text is compared, so
  // the number of the value asked for, 8052, has to appear in it. Feature 0 still gets the
  // fallback picture.
  EXPECT_EQ(UIImageRequester().getOptionImage(&o.M(), o.Product(), 0, 8052, true), 11260);
  EXPECT_EQ(recordedreports::CountReports(u"Request to Lookup Option Value failed for option 8052.  Did you forget to add it?"), 1u);
}

TEST_F(UIImageRequesterTest, PaperTraysAndMediaPictures) {
  const struct {
    const char* pszWhat;
    bool fMediaType;  // else the paper tray picture
    std::vector<int> viContext;  // empty: the job
    std::function<void(Model&)> fnSet;
    LONGLONG llImage;
  } kaCases[] = {
      {"tray 4 that is the bypass",
       false,
       {},
       [](Model& o) {
         // Choosing tray 4 does not settle its picture; the tray list says which path it uses.
         // Marked as bypass it gives 12084, and the next row, with the same tray and no path,
         // gives 12038.
         o.Set({DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_4)
             .Trays({{DM::VAL_MEDIA_TRAY_4, DM::VAL_TRAY_PAPER_PATH_BYPASS_TRAY}});
       },
       12084},
      {"tray 4 otherwise",
       false,
       {},
       [](Model& o) {
         o.Set({DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_4).Trays({{DM::VAL_MEDIA_TRAY_4, 0}});
       },
       12038},
      {"tray 5 whose path comes from the item before",
       false,
       {},
       [](Model& o) {
         // The item for tray 5 has no path of its own and takes over the one from the item before
         // it, so the bypass path of tray 2 makes tray 5 give 12084. The order of the two items is
         // what this row tests.
         o.Set({DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_5)
             .Trays({{DM::VAL_MEDIA_TRAY_2, DM::VAL_TRAY_PAPER_PATH_BYPASS_TRAY}, {DM::VAL_MEDIA_TRAY_5, 0}});
       },
       12084},
      {"tray 2",
       false,
       {},
       [](Model& o) { o.Set({DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_2); },
       12036},
      {"tray 1 manual feed",
       false,
       {},
       [](Model& o) { o.Set({DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_1_MANUAL_FEED); },
       12076},
      {"a cover with nothing chosen", false, {197}, [](Model&) {}, 12087},
      {"the job with nothing chosen", false, {}, [](Model&) {}, 10104},
      {"plain paper in blue",
       false,
       {},
       [](Model& o) {
         o.Set({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}, DM::VAL_MEDIA_COLOR_BLUE);
       },
       10094},
      {"plain paper in cyan",
       false,
       {},
       [](Model& o) {
         o.Set({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}, DM::VAL_MEDIA_COLOR_CYAN);
       },
       10109},
      {"envelope in yellow",
       false,
       {},
       [](Model& o) {
         // Type and colour come from different branches: the type from the media collection inside
         // the effective collection, the colour from the media collection at the top level.
         o.Set({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}, DM::VAL_MEDIA_TYPE_ENVELOPE)
             .Set({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}, DM::VAL_MEDIA_COLOR_YELLOW);
       },
       10050},
      {"a run-time media type",
       true,
       {},
       [](Model& o) {
         // A type text with no predefined value falls to 10067, the same picture that custom 3
         // gets when its colour does not match.
         o.Own({477, 210, 175}, u"my-own-paper");
       },
       10067},
      {"a tray chosen",
       true,
       {},
       [](Model& o) { o.Set({DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_2); },
       10175},
      {"separators of type none with a tray",
       true,
       {208},
       [](Model& o) {
         // Type none outweighs the chosen tray: the answer is 11454, where a job with tray 2
         // chosen gives 10175.
         o.Set({DM::FEAT_SEPARATOR_SHEETS, DM::FEAT_PRIV_UI_TRAY}, DM::VAL_PRIV_UI_TRAY_2)
             .Set({DM::FEAT_SEPARATOR_SHEETS, DM::FEAT_SEPARATOR_SHEETS_TYPE}, DM::VAL_SEPARATOR_SHEETS_TYPE_NONE);
       },
       11454},
      {"labels",
       true,
       {},
       [](Model& o) {
         o.Set({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}, DM::VAL_MEDIA_TYPE_LABELS);
       },
       10081},
      {"custom 3 in custom 3",
       true,
       {},
       [](Model& o) {
         // Custom 3 has a picture of its own when the colour carries the same number: in colour
         // custom 3 it gives 10070, in custom 4 it falls to 10067.
         o.Set({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}, DM::VAL_MEDIA_TYPE_CUSTOM3)
             .Set({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}, DM::VAL_MEDIA_COLOR_CUSTOM3);
       },
       10070},
      {"custom 3 in custom 4",
       true,
       {},
       [](Model& o) {
         o.Set({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}, DM::VAL_MEDIA_TYPE_CUSTOM3)
             .Set({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}, DM::VAL_MEDIA_COLOR_CUSTOM4);
       },
       10067},
      {"unspecified on tarvos", true, {}, [](Model&) {}, 11454},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    Model o;
    k.fnSet(o);
    // Trays are looked up below the context, which is why the separator row writes its tray below
    // FEAT_SEPARATOR_SHEETS. The context also changes the default: with nothing chosen, the cover
    // gives 12087 and the job 10104.
    const ListOfFeaturesRef koContext = k.viContext.empty() ? o.Job() : o.M().GetListOfFeatures(Ids({k.viContext[0]}));
    const UIImageRequester koRequester;
    EXPECT_EQ(k.fMediaType ? koRequester.getMediaTypeImage(o.M(), koContext, o.Product())
                           : koRequester.getPaperTrayImage(o.M(), koContext, o.Product()),
              k.llImage);
  }
}

TEST_F(UIImageRequesterTest, FinishingSummaryPictures) {
  const struct {
    const char* pszWhat;
    bool fAdvanced;
    std::function<void(Model&)> fnSet;
    LONGLONG llImage;
  } kaCases[] = {
      {"nothing chosen", false, [](Model&) {}, 10009},
      {"kvnd-111 with a booklet maker, simple", false,
       [](Model& o) {
         // The settings are the same as in the following row. The simple chooser gives 11830, the
         // picture that goes with a booklet maker unit, while the advanced one gives 10020.
         o.Set({DM::FEAT_UI_FINSHING_BOOKLET}, DM::VAL_UI_FINSHING_BOOKLET_111)
             .Set({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL},
                  DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER);
       },
       11830},
      {"kvnd-111 with a booklet maker, advanced", true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_BOOKLET}, DM::VAL_UI_FINSHING_BOOKLET_111)
             .Set({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL},
                  DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER);
       },
       10020},
      {"staple before punch", true,
       [](Model& o) {
         // Staple and punch compete for one picture. Here the staple's 10212 wins; a punch alone,
         // as in the next row, gives 10198.
         o.Set({DM::FEAT_UI_FINSHING_1_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_20)
             .Set({DM::FEAT_UI_FINSHING_2_HOLE_PUNCH}, DM::VAL_UI_FINSHING_2_HOLE_PUNCH_93);
       },
       10212},
      {"a punch alone", true,
       [](Model& o) { o.Set({DM::FEAT_UI_FINSHING_2_HOLE_PUNCH}, DM::VAL_UI_FINSHING_2_HOLE_PUNCH_93); }, 10198},
      {"multi staple, punch and kvnd-1011", true,
       [](Model& o) {
         // The multi choices are pictured ahead of the single staple. Multi staple, multi punch
         // and fold 1011 together give 11962, the first two without the fold give 11959, and the
         // single staple set here does not bring back 10212.
         o.Set({DM::FEAT_UI_FINSHING_MULTI_STAPLE}, DM::VAL_UI_FINSHING_MULTI_STAPLE_1)
             .Set({DM::FEAT_UI_FINSHING_MULTI_PUNCH}, DM::VAL_UI_FINSHING_MULTI_PUNCH_2)
             .Set({DM::FEAT_UI_FINSHING_MULTI_Z_FOLD}, DM::VAL_UI_FINSHING_MULTI_Z_FOLD_1011)
             .Set({DM::FEAT_UI_FINSHING_1_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_20);
       },
       11962},
      {"multi staple and punch without a z-fold", true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_MULTI_STAPLE}, DM::VAL_UI_FINSHING_MULTI_STAPLE_1)
             .Set({DM::FEAT_UI_FINSHING_MULTI_PUNCH}, DM::VAL_UI_FINSHING_MULTI_PUNCH_2);
       },
       11959},
      {"the trimming flag before all", true,
       [](Model& o) {
         // With the update flag on, the trim option below the trimming collection is asked first,
         // so the staple set in the same row does not show.
         o.Flag({DM::FEAT_PRIV_UI_TRIMMING_SUMMARY_UPDATE}, true)
             .Set({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL,
                   DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM},
                  DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM)
             .Set({DM::FEAT_UI_FINSHING_1_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_20);
       },
       11850},
      {"printer default", true, [](Model& o) { o.Flag({DM::FEAT_UI_FINSHING_PRINTER_DEF}, true); },
       11258},
      {"a booklet maker chosen", true,
       [](Model& o) { o.Flag({DM::FEAT_UI_FINSHING_BOOKLET_MAKER}, true); }, 11207},
      {"simple two staples", false,
       [](Model& o) { o.Set({DM::FEAT_UI_FINSHING_SIMPLE}, DM::VAL_UI_FINSHING_SIMPLE_28); }, 10011},
      {"simple multiple finishing, staple and z-fold", false,
       [](Model& o) {
         // Multiple finishing is pictured from its parts: the simple staple and the z-fold are
         // read from features of their own and lead to the combined picture 11960. The z-fold
         // feature takes values named after the fold feature.
         o.Set({DM::FEAT_UI_FINSHING_SIMPLE}, DM::VAL_UI_FINSHING_SIMPLE_MULTIPLE_FINISHING)
             .Set({DM::FEAT_UI_FINSHING_SIMPLE_STAPLE}, DM::VAL_UI_FINSHING_SIMPLE_STAPLE_20)
             .Set({DM::FEAT_UI_FINSHING_Z_FOLD}, DM::VAL_UI_FINSHING_FOLD_1000);
       },
       11960},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    Model o;
    k.fnSet(o);
    const UIImageRequester koRequester;
    EXPECT_EQ(k.fAdvanced ? koRequester.getAdvancedFinishingImage(o.M(), o.Job())
                          : koRequester.getSimpleFinishingImage(o.M(), o.Job(), o.Product()->GetPrinterProductUniqueId()),
              k.llImage);
  }
  Model o;
  const UIImageRequester koRequester;
  o.Set({DM::FEAT_UI_FINSHING_FOLD}, DM::VAL_UI_FINSHING_FOLD_1008);
  EXPECT_EQ(koRequester.getFoldImage(o.M(), 8046), 10196);                      // kvnd-1008 as the fold image
  EXPECT_EQ(koRequester.getOptionImage(&o.M(), o.Product(), 323, 8047, true), 10195);  // kvnd-1011 as an option
  // The half-sheet entry goes into the finishings list after the first two checks, so it can
  // affect just the two for 8048: 10196 as a fold image and 10195 as an option of feature 323.
  o.Finishings({DM::VAL_FIN_ZFOLD_HALFSHEET_RB});
  EXPECT_EQ(koRequester.getFoldImage(o.M(), 8048), 10196);
  EXPECT_EQ(koRequester.getAdvancedFinishingOptionImage(o.M(), 323, 8048), 10195);
}

TEST_F(UIImageRequesterTest, FinishingTabPictures) {
  // Names the method that the switch below calls, since the rows share one table while the methods
  // differ in their parameters. The first five take fFirst; for the others the field has no
  // effect.
  enum Chooser { STAPLE, PUNCH, COIL, ZSTAPLE, ZPUNCH, ORIENTATION, MULTISTAPLE, MULTIPUNCH, SEPARATOR, LAYOUT };
  const struct {
    const char* pszWhat;
    Chooser eChooser;
    bool fFirst;
    std::function<void(Model&)> fnSet;
    LONGLONG llImage;
    // Null means that reports are not checked, not that there must be none.
    const char16_t* pszReport;
  } kaCases[] = {
      {"kvnd-2001 first set", STAPLE, true,
       [](Model& o) { o.Set({DM::FEAT_UI_FINSHING_SIMPLE_STAPLE}, DM::VAL_UI_FINSHING_SIMPLE_STAPLE_2001); }, 11457,
       nullptr},
      {"kvnd-2001 second set, folded", STAPLE, false,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_SIMPLE_STAPLE}, DM::VAL_UI_FINSHING_SIMPLE_STAPLE_2001)
             .Set({DM::FEAT_UI_FINSHING_FOLD}, DM::VAL_UI_FINSHING_FOLD_1011);
       },
       11456, nullptr},
      {"kvnd-20 folded kvnd-1011", STAPLE, true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_SIMPLE_STAPLE}, DM::VAL_UI_FINSHING_SIMPLE_STAPLE_20)
             .Set({DM::FEAT_UI_FINSHING_FOLD}, DM::VAL_UI_FINSHING_FOLD_1011);
       },
       11384, nullptr},
      {"punch on with 92 then 90", PUNCH, true,
       [](Model& o) {
         // The on value does not say how many holes there are, so the finishings list is
         // consulted. Two holes win over four although they come second in the list, giving 10198.
         o.Set({DM::FEAT_UI_FINSHING_HOLE_PUNCH}, DM::VAL_UI_FINSHING_HOLE_PUNCH_HOLEPUNCH_ON)
             .Finishings({DM::VAL_FIN_HOLEPUNCH_4HOLE, DM::VAL_FIN_HOLEPUNCH_2HOLE});
       },
       10198, nullptr},
      {"punch on, no list, millimetres", PUNCH, true,
       [](Model& o) {
         // With no punch in the finishings list the measuring units decide: millimetres give
         // 10198, the two-hole picture, and inches give 10202, the one a 3-hole finishing gets
         // among the option values.
         o.Set({DM::FEAT_UI_FINSHING_HOLE_PUNCH}, DM::VAL_UI_FINSHING_HOLE_PUNCH_HOLEPUNCH_ON)
             .Set({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS}, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
       },
       10198, nullptr},
      {"punch on, no list, inches", PUNCH, true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_HOLE_PUNCH}, DM::VAL_UI_FINSHING_HOLE_PUNCH_HOLEPUNCH_ON)
             .Set({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS}, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
       },
       10202, nullptr},
      {"production staple with one and two staples", ZSTAPLE, true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_1_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_20)
             .Set({DM::FEAT_UI_FINSHING_2_STAPLES}, DM::VAL_UI_FINSHING_2_STAPLES_28);
       },
       10212, nullptr},
      {"production staple with a z-fold", ZSTAPLE, true,
       [](Model& o) {
         // A z-fold suppresses the staple picture: staple value 20, which leads to 10212 in the
         // row above, drops to 11260 here. The two-hole row with a z-fold ends at 11260 too.
         o.Set({DM::FEAT_UI_FINSHING_1_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_20)
             .Set({DM::FEAT_UI_FINSHING_Z_FOLD}, DM::VAL_UI_FINSHING_FOLD_1000);
       },
       11260, nullptr},
      {"coil kvnd-256 first set", ZPUNCH, true,
       [](Model& o) { o.Set({DM::FEAT_UI_COIL_PUNCH}, DM::VAL_UI_COIL_PUNCH_256); }, 11464, nullptr},
      {"coil kvnd-256 second set", ZPUNCH, false,
       [](Model& o) { o.Set({DM::FEAT_UI_COIL_PUNCH}, DM::VAL_UI_COIL_PUNCH_256); }, 11461, nullptr},
      {"two holes with a z-fold", ZPUNCH, true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_2_HOLE_PUNCH}, DM::VAL_UI_FINSHING_2_HOLE_PUNCH_93)
             .Set({DM::FEAT_UI_FINSHING_Z_FOLD}, DM::VAL_UI_FINSHING_FOLD_1000);
       },
       11260, nullptr},
      {"4 holes on the right, second set", ZPUNCH, false,
       [](Model& o) { o.Set({DM::FEAT_UI_FINSHING_4_HOLE_PUNCH}, DM::VAL_UI_FINSHING_2_HOLE_PUNCH_95); }, 11379, nullptr},
      {"office coil kvnd-255", COIL, true,
       [](Model& o) { o.Set({DM::FEAT_UI_COIL_PUNCH}, DM::VAL_UI_COIL_PUNCH_255); }, 11260,
       u"Currently Office finishing supports only PLLT value of coil punch, this is unexpected !!!"},
      {"office coil kvnd-254", COIL, false,
       [](Model& o) { o.Set({DM::FEAT_UI_COIL_PUNCH}, DM::VAL_UI_COIL_PUNCH_254); }, 11458, nullptr},
      {"kvnd-21 with kvnd-94 is top", ORIENTATION, true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_1_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_21)
             .Set({DM::FEAT_UI_FINSHING_2_HOLE_PUNCH}, DM::VAL_UI_FINSHING_2_HOLE_PUNCH_94);
       },
       11545, nullptr},
      {"kvnd-22 alone is right", ORIENTATION, true,
       [](Model& o) { o.Set({DM::FEAT_UI_FINSHING_1_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_22); }, 11544, nullptr},
      {"half sheet: kvnd-23 with a bottom punch", ORIENTATION, true,
       [](Model& o) {
         // Fold 1008 makes the sheet count as a half sheet, for which other pictures are used:
         // staple value 22 alone gives 11544 without the fold and 11548 with it, as the next row
         // shows.
         o.Set({DM::FEAT_UI_FINSHING_FOLD}, DM::VAL_UI_FINSHING_FOLD_1008)
             .Set({DM::FEAT_UI_FINSHING_1_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_23)
             .Set({DM::FEAT_UI_FINSHING_3_HOLE_PUNCH}, DM::VAL_UI_FINSHING_2_HOLE_PUNCH_96);
       },
       11547, nullptr},
      {"half sheet: kvnd-22 without a top punch", ORIENTATION, true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_FOLD}, DM::VAL_UI_FINSHING_FOLD_1008)
             .Set({DM::FEAT_UI_FINSHING_1_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_22);
       },
       11548, nullptr},
      {"multi-staple free staple", MULTISTAPLE, true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_MULTI_STAPLE}, DM::VAL_UI_FINSHING_MULTI_STAPLE_FREE_STAPLE_1)
             .Set({DM::FEAT_UI_FINSHING_1_STAPLE_FREE_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_20);
       },
       11260, nullptr},
      {"multi-staple one staple with a top punch", MULTISTAPLE, true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_MULTI_STAPLE}, DM::VAL_UI_FINSHING_MULTI_STAPLE_1)
             .Set({DM::FEAT_UI_FINSHING_1_STAPLE}, DM::VAL_UI_FINSHING_1_STAPLE_20)
             .Set({DM::FEAT_UI_FINSHING_2_HOLE_PUNCH}, DM::VAL_UI_FINSHING_2_HOLE_PUNCH_94);
       },
       11555, nullptr},
      {"multi-punch three holes bottom", MULTIPUNCH, true,
       [](Model& o) { o.Set({DM::FEAT_UI_FINSHING_3_HOLE_PUNCH}, DM::VAL_UI_FINSHING_2_HOLE_PUNCH_96); }, 11573, nullptr},
      {"multi-punch none", MULTIPUNCH, true, [](Model&) {}, 11260, nullptr},
      {"blank separator in brown", SEPARATOR, true,
       [](Model& o) {
         // The separator's colour sits below its own media collection, not the job's. The printed
         // separator in the next row has no colour set and gets the white picture, 10168.
         o.Set({DM::FEAT_SEPARATOR_COL, DM::FEAT_TRANSPARENCY_SEPARATOR},
               DM::VAL_TRANSPARENCY_SEPARATOR_BLANK)
             .Set({DM::FEAT_SEPARATOR_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR},
                  DM::VAL_MEDIA_COLOR_BROWN);
       },
       10160, nullptr},
      {"printed separator white", SEPARATOR, true,
       [](Model& o) {
         o.Set({DM::FEAT_SEPARATOR_COL, DM::FEAT_TRANSPARENCY_SEPARATOR},
               DM::VAL_TRANSPARENCY_SEPARATOR_PRINTED);
       },
       10168, nullptr},
      {"4-up, short edge, outlines off", LAYOUT, true,
       [](Model& o) {
         // Outlines are not written in this row, and unset counts as off. The next row turns them
         // on explicitly.
         o.Set({DM::FEAT_PAGE_LAYOUT}, DM::VAL_PAGE_LAYOUT_4_UP).Set({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
       },
       11799, nullptr},
      {"booklet fold with a booklet maker, outlines on", LAYOUT, true,
       [](Model& o) {
         o.Set({DM::FEAT_UI_FINSHING_BOOKLET}, DM::VAL_UI_FINSHING_BOOKLET_111)
             .Set({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL},
                  DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER)
             .Set({DM::FEAT_PAGE_LAYOUT_OUTLINES}, DM::VAL_PAGE_LAYOUT_OUTLINES_ON);
       },
       11822, nullptr},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    Model o;
    k.fnSet(o);
    recordedreports::ClearReports();
    const UIImageRequester r;
    DataModelFeatureServices& ro = o.M();
    // No row expects -1, so a chooser without a case in the switch fails the check instead of
    // passing by chance.
    LONGLONG ll = -1;
    switch (k.eChooser) {
      case STAPLE: ll = r.getSimpleStapleImage(ro, o.Job(), k.fFirst); break;
      case PUNCH: ll = r.getSimpleHolePunchImage(ro, o.Job(), k.fFirst); break;
      case COIL: ll = r.getOfficeFinishingCoilPunchImage(ro, o.Job(), k.fFirst); break;
      case ZSTAPLE: ll = r.getZIDFinishingStapleImage(ro, o.Job(), k.fFirst); break;
      case ZPUNCH: ll = r.getZIDFinishingPunchImage(ro, o.Job(), k.fFirst); break;
      case ORIENTATION: ll = r.getFinishingOrientationImage(ro, o.Job()); break;
      case MULTISTAPLE: ll = r.getMultiStapleImage(ro, o.Job()); break;
      case MULTIPUNCH: ll = r.getMultiPunchImage(ro, o.Job()); break;
      case SEPARATOR: ll = r.getSeparatorColorImage(ro, o.Job()); break;
      case LAYOUT: ll = r.getPageLayoutImage(ro, o.Job()); break;
    }
    EXPECT_EQ(ll, k.llImage);
    if (k.pszReport != nullptr) {
      EXPECT_EQ(recordedreports::CountReports(k.pszReport), 1u);
    }
  }
}

TEST_F(UIImageRequesterTest, ConfigurationPreviews) {
  const struct {
    // These are raw value ids for the four settings, and fStaple picks which of the two preview
    // methods is asked. Duplex values 10106 and 10108 share picture 11743 when the rest is equal,
    // while the staple preview separates 10143 from 10142 images per page, 11720 against 11721.
    int iDuplex, iColor, iStapling, iPages;
    bool fStaple;
    LONGLONG llImage;
  } kaCases[] = {
      {10105, 10111, 10120, 10145, false, 11712}, {10106, 10110, 10120, 10140, false, 11743},
      {10108, 10110, 10120, 10140, false, 11743}, {10107, 10110, 10122, 10143, true, 11720},
      {10107, 10110, 10122, 10142, true, 11721},  {10105, 10110, 11267, 10140, true, 11701},
      {10105, 10110, 10120, 10140, true, 11754},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.llImage);
    Model o;
    o.Set({DM::FEAT_CONFIG_DUPLEX}, k.iDuplex)
        .Set({DM::FEAT_CONFIG_COLOR_OUTPUT}, k.iColor)
        .Set({DM::FEAT_CONFIG_STAPLING}, k.iStapling)
        .Set({DM::FEAT_CONFIG_IMAGES_PER_PAGE}, k.iPages);
    const UIImageRequester r;
    EXPECT_EQ(k.fStaple ? r.getMedConfigStapleImage(o.M(), o.Job()) : r.getMedConfigImage(o.M(), o.Job()), k.llImage);
  }
  Model o;
  recordedreports::ClearReports();
  // Nothing is set in this model, and the answer is still a picture, 11707, along with a report.
  // The check below asks for at least one, so the exact number of reports is left open.
  EXPECT_EQ(Dispatch(o, 40), 11707);  // images per page unset
  EXPECT_GE(recordedreports::CountReports(u"UIImageRequester::getMedConfigImage"), 1u);
}

TEST_F(UIImageRequesterTest, TheEcoLevelCountsSavingSettingsAndPicksTheGauge) {
  const struct {
    const char* pszWhat;
    ImgFacts oFacts;
    std::vector<UIFeatureReference> vFeatures;
    std::function<void(Model&)> fnSet;
    // The last two rows differ just in feature 215 being unsupported, and that moves the level
    // from 1 to 5, so unavailable features are not simply added one by one. The row above them
    // gives 0: one-sided is chosen on a device that offers nothing else, and that does not count
    // as saving.
    int iLevel;
  } kaCases[] = {
      {"two-sided, 2-up, no draft mode, toner saver standard",
       ImgFacts{{8040}, true, {54}},
       {46, 215, 54, 150},
       [](Model& o) {
         // Three settings that save are on, which gives level 3. Feature 54 is named in the list
         // but unsupported, and it adds nothing here.
         o.Set({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)
             .Set({DM::FEAT_PAGE_LAYOUT}, DM::VAL_PAGE_LAYOUT_2_UP)
             .Set({DM::FEAT_TONER_SAVER}, DM::VAL_TONER_SAVER_STANDARD);
       },
       3},
      {"one-sided on a device without two-sided printing",
       ImgFacts{{8040}, false, {}},
       {46, 54},
       [](Model& o) { o.Set({DM::FEAT_SIDES}, DM::VAL_SIDES_ONE_SIDED); },
       0},
      {"one active and four unavailable",
       ImgFacts{{8040}, true, {36, 706, 215, 54, 150}},
       {46, 36, 706, 215},
       [](Model& o) { o.Set({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE); },
       5},
      {"one active and three unavailable",
       ImgFacts{{8040}, true, {36, 706, 54, 150}},
       {46, 36, 706, 215},
       [](Model& o) { o.Set({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE); },
       1},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    Model o(k.oFacts);
    k.fnSet(o);
    EXPECT_EQ(UIImageRequester::getEcoLevel(o.M(), o.Job(), k.vFeatures), k.iLevel);
  }
  // The gauge button: level 3 shows bitmap 449; a level above 5 keeps the bitmaps.
  const auto pair = [](Model& o, std::vector<UIOptionRecord> v, LONGLONG& rll) {
    UIBitmapButtonRecord oKind{};
    oKind.iImageSource = 2;
    oKind.pImageFeatures = v.data();
    oKind.iImageFeatureCount = static_cast<int32_t>(v.size());
    const UIControlRecord koControl{15, 0, &oKind};
    const UIBitmapButtonControlData koData(&koControl);
    // The hot picture starts equal to the normal one, so the comparison below holds both when the
    // two are replaced by the same bitmap and when neither is touched.
    LONGLONG llHot = rll;
    const bool kf = UIImageRequester().getButtonImagePair(&o.M(), o.Job(), &koData, rll, llHot);
    EXPECT_EQ(llHot, rll);
    return kf;
  };
  Model o(ImgFacts{{8040}, true, {54}});
  o.Set({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)
      .Set({DM::FEAT_PAGE_LAYOUT}, DM::VAL_PAGE_LAYOUT_2_UP)
      .Set({DM::FEAT_TONER_SAVER}, DM::VAL_TONER_SAVER_STANDARD);
  LONGLONG ll = 0;
  EXPECT_TRUE(pair(o, {{46, 0}, {215, 0}, {54, 0}, {150, 0}}, ll));
  EXPECT_EQ(ll, 449);
  // Three of the six listed features are set to saving values and the other three are unsupported,
  // which takes the level past the end of the gauge. The 1234 put in beforehand comes back
  // unchanged and the call still returns true, so the return value does not tell whether a bitmap
  // was replaced.
  Model oSix(ImgFacts{{8040}, true, {36, 706, 1013}});
  oSix.Set({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE)
      .Set({DM::FEAT_PAGE_LAYOUT}, DM::VAL_PAGE_LAYOUT_2_UP)
      .Set({DM::FEAT_TONER_SAVER}, DM::VAL_TONER_SAVER_STANDARD);
  ll = 1234;
  EXPECT_TRUE(pair(oSix, {{46, 0}, {215, 0}, {150, 0}, {36, 0}, {706, 0}, {1013, 0}}, ll));
  EXPECT_EQ(ll, 1234);
}

}  // namespace imagerequestertest
