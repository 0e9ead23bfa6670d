// The finishing pictures: the summary of the chosen finishing, and the
// staple, punch, fold, separator and page-layout pictures of the finishing
// tab. The choosers read a few settings and walk fixed tables.
#include "OrdanAssert.h"
#include "UIImageRequester.h"
#include "UIImageRequesterReads.h"

using namespace imagereads;

namespace imagefinishing {

// The first of the features under the context that is set, else 5001.
int FirstSet(DataModelFeatureServices& ro, const ListOfFeaturesRef& kroContext, std::initializer_list<int> il,
             int* piFeature = nullptr) {
  // The order of the list is the priority: the walk stops at the first feature with a value, and
  // later ones are not read. The out parameter is written only on a hit, so a caller must check
  // the result for VAL_UNSPECIFIED before it uses the feature.
  for (int i : il) {
    const int kiValue = Opt(ro, Under(kroContext, {i}));
    if (kiValue != DataModelIds::VAL_UNSPECIFIED) {
      if (piFeature != nullptr) *piFeature = i;
      return kiValue;
    }
  }
  return DataModelIds::VAL_UNSPECIFIED;
}

// The fold as the simple choosers tell it: 0 none, 1 "kvnd-1011", 2 any other.
int SimpleFold(DataModelFeatureServices& ro, const ListOfFeaturesRef& kroContext) {
  // The result indexes the three fold columns of the simple staple and hole-punch tables, so it
  // must stay within 0 to 2. Support and presence are tested at the top level, while the value
  // that separates 1 from 2 is read under the context.
  if (!Supported(ro, Top({DataModelIds::FEAT_UI_FINSHING_FOLD})) ||
      Opt(ro, Top({DataModelIds::FEAT_UI_FINSHING_FOLD})) == DataModelIds::VAL_UNSPECIFIED)
    return 0;
  return Opt(ro, Under(kroContext, {DataModelIds::FEAT_UI_FINSHING_FOLD})) == DataModelIds::VAL_UI_FINSHING_FOLD_1011 ? 1 : 2;
}

// The two fold values that make the orientation and multi-staple choosers switch to other
// pictures. An unset fold matches neither and gives false.
bool HalfSheetFold(DataModelFeatureServices& ro, const ListOfFeaturesRef& kroContext) {
  const int kiFold = Opt(ro, Under(kroContext, {DataModelIds::FEAT_UI_FINSHING_FOLD}));
  return kiFold == DataModelIds::VAL_UI_FINSHING_FOLD_1008 || kiFold == DataModelIds::VAL_UI_FINSHING_FOLD_1011;
}

// Two picture ids for one and the same setting, one per image set. Tables hold them side by side
// so that a single lookup serves both values of the callers' fFirstSet.
struct Pair {
  LONGLONG llFirst;
  LONGLONG llSecond;
  LONGLONG pick(bool fFirst) const { return fFirst ? llFirst : llSecond; }
};

}  // namespace imagefinishing

using imagefinishing::Pair;

// ---------------------------------------------------------------------------
// Summary pictures

LONGLONG UIImageRequester::getSimpleFinishingImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                                   const CXString& krcsProductId) const {
  const int kiFold = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_FOLD}));
  const int kiSimple = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_SIMPLE}));
  // The booklet setting is consulted only when the simple choice is unset or "other"; any other
  // simple value hides it. With no booklet either, the result is 10009, which is also the answer
  // for an unlisted simple value.
  if (kiSimple == DataModelIds::VAL_UNSPECIFIED || kiSimple == DataModelIds::VAL_UI_FINSHING_SIMPLE_FIN_OTHER) {
    const int kiBooklet = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_BOOKLET}));
    if (kiBooklet == DataModelIds::VAL_UNSPECIFIED) return 10009;
    const bool kfMaker = hasBookletMaker(ro, krcsProductId);
    // The layout-only booklet looks the same with or without a booklet maker, so it is settled
    // before the maker is considered. The other two kinds change: value 111 shows 11830 with a
    // maker and 10020 without.
    if (kiBooklet == DataModelIds::VAL_UI_FINSHING_BOOKLET_LAYOUT) return 10021;
    if (kiBooklet == DataModelIds::VAL_UI_FINSHING_BOOKLET_111) return kfMaker ? 11830 : 10020;
    return kfMaker ? 11831 : 10018;
  }
  switch (kiSimple) {
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_20: case DataModelIds::VAL_UI_FINSHING_SIMPLE_ADVANCED_STAPLING: return 10010;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_28: return 10011;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_2000: return 10012;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_2001: return 10013;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_90: return 10014;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_91: case DataModelIds::VAL_UI_FINSHING_SIMPLE_HOLEPUNCH_ON: return 10015;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_92: return 10016;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_254: return 11954;
    // The simple value says only that there is folding, so the fold read at the top selects the
    // picture. The multiple case likewise hands over to a chooser that reads staple, punch and
    // fold itself under the same context.
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_FOLDING: return getFoldImage(ro, kiFold);
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_MULTIPLE_FINISHING: return getStaplePunchFoldImage(ro, oContext);
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_259: return 12124;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_263: return 12126;
    default: return 10009;
  }
}

// Zero tells the caller that the fold has no shared picture, and the callers put their own
// fallback in its place. Values 1000, 1001 and Z_FOLD_ON are absent on purpose of that rule:
// getFoldImage and getAdvancedFinishingOptionImage draw them differently and handle them before
// coming here.
LONGLONG UIImageRequester::foldPicture(DataModelFeatureServices* pServices, int iFold) {
  switch (iFold) {
    case DataModelIds::VAL_UI_FINSHING_FOLD_1003: return 10189;
    case DataModelIds::VAL_UI_FINSHING_FOLD_1004: return 10190;
    case DataModelIds::VAL_UI_FINSHING_FOLD_1005: return 10192;
    case DataModelIds::VAL_UI_FINSHING_FOLD_1012: return 10194;
    case DataModelIds::VAL_UI_FINSHING_FOLD_1008: return 10196;
    case DataModelIds::VAL_UI_FINSHING_FOLD_1011: return 10195;
    case DataModelIds::VAL_UI_FINSHING_FOLD_BIFOLD_MULTI_STAPLE:
      // The null test must stay first, because foldOffers takes a reference. Without services, or
      // when value 113 is not offered, the picture is 11292.
      return pServices != nullptr && foldOffers(*pServices, DataModelIds::VAL_UI_FINSHING_FOLD_113) ? 12055 : 11292;
    case DataModelIds::VAL_UI_FINSHING_FOLD_113: return 12054;
    default: return 0;
  }
}

LONGLONG UIImageRequester::getFoldImage(DataModelFeatureServices& ro, int iFold) const {
  switch (iFold) {
    // The picture depends on what else the fold feature offers, not just on the chosen value. If
    // 1005 is offered too, 1000 shows 10191, the neighbour of 10192 used for 1005; otherwise it
    // shows 10024. The next case pairs 1001 with 1012 in the same way.
    case DataModelIds::VAL_UI_FINSHING_FOLD_1000: return foldOffers(ro, DataModelIds::VAL_UI_FINSHING_FOLD_1005) ? 10191 : 10024;
    case DataModelIds::VAL_UI_FINSHING_FOLD_1001: return foldOffers(ro, DataModelIds::VAL_UI_FINSHING_FOLD_1012) ? 10193 : 10025;
    case DataModelIds::VAL_UI_FINSHING_FOLD_Z_FOLD_ON: {
      // Z_FOLD_ON does not say which Z fold is meant, so the finishings list is searched for a
      // half-sheet one. Either side gives 10196 here, whereas getAdvancedFinishingOptionImage has
      // a separate picture for the right-bottom one.
      bool fHalf = false;
      ForEachListValue(ro, Top({DataModelIds::FEAT_FINISHINGS}),
                       [&fHalf](int i) { fHalf = fHalf || i == DataModelIds::VAL_FIN_ZFOLD_HALFSHEET_LB || i == DataModelIds::VAL_FIN_ZFOLD_HALFSHEET_RB; });
      return fHalf ? 10196 : 11955;
    }
    default: {
      // The zero of foldPicture is turned into 11955, so an unset or unknown fold still yields a
      // picture.
      const LONGLONG kllFold = foldPicture(&ro, iFold);
      return kllFold != 0 ? kllFold : 11955;
    }
  }
}

LONGLONG UIImageRequester::getStaplePunchFoldImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext) const {
  // The three tests form a number that indexes the table: staple counts 4, punch 2 and fold 1.
  // Staple and punch without fold make 6 and give 11959; all three make 7 and give 11962. Nothing
  // set is index 0, or 11955. The order of the table depends on these weights.
  const bool kfStaple = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE})) !=
                        DataModelIds::VAL_UNSPECIFIED;
  const bool kfPunch = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH})) !=
                       DataModelIds::VAL_UNSPECIFIED;
  const bool kfFold =
      Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_Z_FOLD})) != DataModelIds::VAL_UNSPECIFIED;
  static const LONGLONG kaImages[8] = {11955, 11958, 11957, 11961, 11956, 11960, 11959, 11962};
  return kaImages[(kfStaple ? 4 : 0) + (kfPunch ? 2 : 0) + (kfFold ? 1 : 0)];
}

// True means that at least two of staple, punch and fold are combined. A single finishing or none
// returns false with 10009 in the output, and the caller goes on to look for one finishing. The
// four combined pictures are those that getStaplePunchFoldImage shows for the same combinations.
bool UIImageRequester::getMultiFinishingImage(DataModelFeatureServices& ro, LONGLONG& rllImage) const {
  rllImage = 10009;
  const bool kfStaple =
      Opt(ro, Top({DataModelIds::FEAT_UI_FINSHING_MULTI_STAPLE})) != DataModelIds::VAL_UNSPECIFIED;
  const bool kfPunch =
      Opt(ro, Top({DataModelIds::FEAT_UI_FINSHING_MULTI_PUNCH})) != DataModelIds::VAL_UNSPECIFIED;
  const int kiFold = Opt(ro, Top({DataModelIds::FEAT_UI_FINSHING_MULTI_Z_FOLD}));
  // Just these two fold values count as a fold; being set is not enough, since the feature also
  // has an explicit off value.
  const bool kfFold = kiFold == DataModelIds::VAL_UI_FINSHING_MULTI_Z_FOLD_1008 || kiFold == DataModelIds::VAL_UI_FINSHING_MULTI_Z_FOLD_1011;
  if (!kfStaple && !kfPunch) return false;
  if (kfStaple && kfPunch) {
    rllImage = kfFold ? 11962 : 11959;
    return true;
  }
  // Exactly one of staple and punch is present at this point, so without a fold there is no
  // combination to show.
  if (!kfFold) return false;
  rllImage = kfStaple ? 11960 : 11961;
  return true;
}

LONGLONG UIImageRequester::getAdvancedFinishingImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext) const {
  // The tests in this method run from highest to lowest priority, and the first match returns.
  // Trimming leads, so a trimmed booklet shows 11850 and not its booklet picture. Both the summary
  // flag and the trim value are needed.
  if (Bool(ro, Top({DataModelIds::FEAT_PRIV_UI_TRIMMING_SUMMARY_UPDATE})) &&
      Opt(ro, Top({DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_TRIMMING_COL,
                   DataModelIds::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM})) == DataModelIds::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM)
    return 11850;
  if (Bool(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_PRINTER_DEF}))) return 11258;
  // Any booklet value returns here, so staples, punches and folds set beside it do not reach the
  // summary. Unlike getSimpleFinishingImage, this does not look for a booklet maker: value 111
  // shows 10020 either way.
  const int kiBooklet = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_BOOKLET}));
  if (kiBooklet != DataModelIds::VAL_UNSPECIFIED)
    return kiBooklet == DataModelIds::VAL_UI_FINSHING_BOOKLET_LAYOUT ? 10021
           : kiBooklet == DataModelIds::VAL_UI_FINSHING_BOOKLET_111          ? 10020
                                                              : 10018;
  if (Bool(ro, Top({DataModelIds::FEAT_PRIV_UI_PAD_SUMMARY_UPDATE})) &&
      Opt(ro, Under(oContext, {DataModelIds::FEAT_PRIV_UI_PAD_PRINT_STATUS})) == DataModelIds::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED)
    return 11965;
  // Support is tested before the value is read. The flag has no say in the combined pictures just
  // below; it is used only by the last test of the method.
  const bool kfMulti = Supported(ro, Top({DataModelIds::FEAT_UI_FINSHING_MULTI_FLAG})) &&
                       Bool(ro, Top({DataModelIds::FEAT_UI_FINSHING_MULTI_FLAG}));
  LONGLONG llMulti = 0;
  // Combinations must be tried before the single features. Otherwise the walk below would stop at
  // a staple and show it alone, although a punch or fold goes with it. On false the value in
  // llMulti is ignored.
  if (getMultiFinishingImage(ro, llMulti)) return llMulti;
  // An unsupported feature is treated as off, so the comparison at the end of the method cannot
  // match.
  const int kiMultiFold = Supported(ro, Top({DataModelIds::FEAT_UI_FINSHING_MULTI_Z_FOLD}))
                              ? Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_MULTI_Z_FOLD}))
                              : DataModelIds::VAL_UI_FINSHING_MULTI_Z_FOLD_OFF;
  // The order decides which finishing is shown if several are set: staples come before hole
  // punches, then coil punch, fold and reference edge. The values are read at the top level. A
  // one-staple value of 20 goes through getAdvancedFinishingOptionImage to finishingPicture and
  // ends as 10212.
  static const int kaOrder[] = {DataModelIds::FEAT_UI_FINSHING_1_STAPLE, DataModelIds::FEAT_UI_FINSHING_2_STAPLES, DataModelIds::FEAT_UI_FINSHING_CENTER_STAPLE, DataModelIds::FEAT_UI_FINSHING_4_STAPLES, DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH, DataModelIds::FEAT_UI_FINSHING_3_HOLE_PUNCH, DataModelIds::FEAT_UI_FINSHING_4_HOLE_PUNCH, DataModelIds::FEAT_UI_COIL_PUNCH, DataModelIds::FEAT_UI_FINSHING_FOLD, DataModelIds::FEAT_PRIV_UI_PB_REF_EDGE};
  for (int iFeature : kaOrder) {
    const int kiValue = Opt(ro, Top({iFeature}));
    if (kiValue != DataModelIds::VAL_UNSPECIFIED)
      return getAdvancedFinishingOptionImage(ro, iFeature, kiValue);
  }
  // Binding stands outside the list because it is read under the context. It is reached only if
  // none of the listed features is set.
  const int kiBind = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_BIND}));
  if (kiBind != DataModelIds::VAL_UNSPECIFIED)
    return getAdvancedFinishingOptionImage(ro, DataModelIds::FEAT_UI_FINSHING_BIND, kiBind);
  const bool kfTemplate =
      Opt(ro, Top({DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_FINISHING_TEMPLATE})) !=
      DataModelIds::VAL_UNSPECIFIED;
  // The booklet maker's answer counts only if the read also sets fRead. A finishing template alone
  // is enough for the same picture, 11207.
  bool fRead = false;
  const bool kfBookletMaker =
      Bool(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_BOOKLET_MAKER}), &fRead);
  if ((fRead && kfBookletMaker) || kfTemplate) return 11207;
  // The last resort before 10009: this one fold value, shown only while the multi-finishing flag
  // is supported and on.
  if (kfMulti && Supported(ro, Top({DataModelIds::FEAT_UI_FINSHING_MULTI_Z_FOLD})) &&
      kiMultiFold == DataModelIds::VAL_MULTI_Z_FOLD_UNNAMED_9786)
    return getAdvancedFinishingOptionImage(ro, DataModelIds::FEAT_UI_FINSHING_MULTI_Z_FOLD, DataModelIds::VAL_MULTI_Z_FOLD_UNNAMED_9786);
  return 10009;
}

// The three hole counts share one set of position values, so the value alone cannot name a picture
// and the feature picks the column. The row is the distance from value 93, which ties the table to
// the numeric order of the ids. Position 93 under the 3-hole feature is row 0, column 1: 10202.
LONGLONG UIImageRequester::holePunchPicture(int iFeature, int iValue) {
  static const LONGLONG kaPunch[4][3] = {
      {10198, 10202, 10206}, {10200, 10204, 10208}, {10197, 10201, 10205}, {10199, 10203, 10207}};
  const int kiColumn = iFeature == DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH   ? 0
                       : iFeature == DataModelIds::FEAT_UI_FINSHING_3_HOLE_PUNCH ? 1
                       : iFeature == DataModelIds::FEAT_UI_FINSHING_4_HOLE_PUNCH ? 2
                                                                                      : -1;
  // The feature is checked here but the position is not: a value outside the four rows would read
  // past the table. Callers must pass a position value, as getAdvancedFinishingOptionImage ensures
  // with its range test.
  return kiColumn < 0 ? 0 : kaPunch[iValue - DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93][kiColumn];
}

// Staple, bind and coil punch values belong to separate features but do not collide, so one switch
// serves them without knowing the feature. What is not listed goes on to foldPicture, and a zero
// from there means that neither knows the value. The services are just passed through and may be
// null.
LONGLONG UIImageRequester::finishingPicture(DataModelFeatureServices* pServices, int iValue) {
  switch (iValue) {
    case DataModelIds::VAL_UI_FINSHING_1_STAPLE_20: return 10212;
    case DataModelIds::VAL_UI_FINSHING_1_STAPLE_21: return 10210;
    case DataModelIds::VAL_UI_FINSHING_1_STAPLE_22: return 10209;
    case DataModelIds::VAL_UI_FINSHING_1_STAPLE_23: return 10211;
    case DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_32: return 10218;
    case DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_33: return 10220;
    case DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_34: return 10219;
    case DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_35: return 10217;
    case DataModelIds::VAL_UI_FINSHING_2_STAPLES_28: return 10214;
    case DataModelIds::VAL_UI_FINSHING_2_STAPLES_29: return 10216;
    case DataModelIds::VAL_UI_FINSHING_2_STAPLES_30: return 10215;
    case DataModelIds::VAL_UI_FINSHING_2_STAPLES_31: return 10213;
    case DataModelIds::VAL_UI_FINSHING_BIND_50: return 11004;
    case DataModelIds::VAL_UI_FINSHING_BIND_52: return 11005;
    case DataModelIds::VAL_UI_COIL_PUNCH_255: return 11465;
    case DataModelIds::VAL_UI_COIL_PUNCH_257: return 11462;
    case DataModelIds::VAL_UI_COIL_PUNCH_254: return 11463;
    case DataModelIds::VAL_UI_COIL_PUNCH_256: return 11464;
    case DataModelIds::VAL_UI_FINSHING_4_STAPLES_40: return 11475;
    case DataModelIds::VAL_UI_FINSHING_4_STAPLES_41: return 11477;
    case DataModelIds::VAL_UI_FINSHING_4_STAPLES_42: return 11476;
    case DataModelIds::VAL_UI_FINSHING_4_STAPLES_43: return 11474;
    default: return foldPicture(pServices, iValue);
  }
}

LONGLONG UIImageRequester::getAdvancedFinishingOptionImage(DataModelFeatureServices& ro, int iFeature, int iValue) const {
  // Hole-punch positions are taken out first because they alone need the feature to find their
  // picture. A position under a feature other than the three hole-punch ones falls back to 10189.
  if (iValue >= DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93 && iValue <= DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95) {
    const LONGLONG kllPunch = holePunchPicture(iFeature, iValue);
    return kllPunch != 0 ? kllPunch : 10189;
  }
  switch (iValue) {
    // These two folds have fixed pictures here. getFoldImage shows the same ids only when the
    // matching fold 1005 or 1012 is offered.
    case DataModelIds::VAL_UI_FINSHING_FOLD_1000: return 10191;
    case DataModelIds::VAL_UI_FINSHING_FOLD_1001: return 10193;
    case DataModelIds::VAL_UI_FINSHING_FOLD_Z_FOLD_ON: {
      // The finishings list tells which side the half-sheet fold is on. The walk does not stop at
      // a match, so the later entry wins if both are listed; with neither, 10009 remains.
      LONGLONG ll = 10009;
      ForEachListValue(ro, Top({DataModelIds::FEAT_FINISHINGS}), [&ll](int i) {
        if (i == DataModelIds::VAL_FIN_ZFOLD_HALFSHEET_LB) ll = 10196;
        if (i == DataModelIds::VAL_FIN_ZFOLD_HALFSHEET_RB) ll = 10195;
      });
      return ll;
    }
    case DataModelIds::VAL_MULTI_Z_FOLD_UNNAMED_9786: return 10196;
    case DataModelIds::VAL_PRIV_UI_PB_REF_EDGE_PORT_LEFT: return 12024;
    case DataModelIds::VAL_PRIV_UI_PB_REF_EDGE_PORT_RIGHT: return 12025;
    case DataModelIds::VAL_PRIV_UI_PB_REF_EDGE_LAND_TOP: return 12026;
    case DataModelIds::VAL_PRIV_UI_PB_REF_EDGE_LAND_BOTTOM: return 12027;
    default: {
      // The zero for an unknown value becomes 10009, the same picture that the summary shows when
      // it finds no finishing.
      const LONGLONG kllShared = finishingPicture(&ro, iValue);
      return kllShared != 0 ? kllShared : 10009;
    }
  }
}

// ---------------------------------------------------------------------------
// Finishing tab pictures

LONGLONG UIImageRequester::getSimpleStapleImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                                bool fFirstSet) const {
  // The staple setting picks the row and the fold picks the column. Staple value 28 with fold 1011
  // is row 1, column 1, so the first set shows 11389 and the second 10213.
  const int kiStaple = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE}));
  const int kiFold = imagefinishing::SimpleFold(ro, oContext);
  // Columns: no fold, fold "kvnd-1011", other fold.
  static const Pair kaRows[][3] = {
      {{10212, 11386}, {11384, 10211}, {11386, 10209}},
      {{10214, 11390}, {11389, 10213}, {11388, 10216}},
      {{11475, 11481}, {11480, 11474}, {11479, 11477}},
      {{11457, 11456}, {11457, 11456}, {11457, 11456}}};
  // The -1 never reaches the table, because an unset or unlisted staple value returns the blank
  // picture from the switch. Row 3 repeats one pair in its three columns, so value 2001 looks the
  // same whatever the fold.
  int iRow = -1;
  switch (kiStaple) {
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_20: case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_2002: iRow = 0; break;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_28: iRow = 1; break;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_2000: iRow = 2; break;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_2001: iRow = 3; break;
    default: return 11260;
  }
  return kaRows[iRow][kiFold].pick(fFirstSet);
}

LONGLONG UIImageRequester::getSimpleHolePunchImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                                   bool fFirstSet) const {
  int iPunch = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH}));
  // "On" does not say how many holes there are, and the table needs a count. The finishings list
  // is asked first; if it names several counts, the last one wins.
  if (iPunch == DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_HOLEPUNCH_ON) {
    int iCount = DataModelIds::VAL_UNSPECIFIED;
    ForEachListValue(ro, Top({DataModelIds::FEAT_FINISHINGS}), [&iCount](int i) {
      if (i == DataModelIds::VAL_FIN_HOLEPUNCH_2HOLE) iCount = DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_90;
      if (i == DataModelIds::VAL_FIN_HOLEPUNCH_3HOLE) iCount = DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_91;
      if (i == DataModelIds::VAL_FIN_HOLEPUNCH_4HOLE) iCount = DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_92;
    });
    // With no count in the list, the unit of the media size decides: millimetres give two holes,
    // anything else three. "On" with millimetres and no fold thus becomes value 90, row 0, and
    // shows 10198 in the first set.
    if (iCount == DataModelIds::VAL_UNSPECIFIED)
      iCount = Opt(ro, Top({DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_SIZE_UNITS})) == DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS
                   ? DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_90
                   : DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_91;
    iPunch = iCount;
  }
  static const Pair kaRows[][3] = {
      {{10198, 11374}, {11373, 10197}, {11372, 10200}},
      {{10202, 11378}, {11377, 10201}, {11376, 10204}},
      {{10206, 11382}, {11381, 10205}, {11380, 10208}}};
  // The range test protects the row index on the next line. An unset punch falls outside it and
  // gives the blank picture.
  if (iPunch < DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_90 || iPunch > DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_92) return 11260;
  return kaRows[iPunch - DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_90][imagefinishing::SimpleFold(ro, oContext)].pick(fFirstSet);
}

LONGLONG UIImageRequester::getOfficeFinishingCoilPunchImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                                            bool fFirstSet) const {
  const int eCoilPunch = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_COIL_PUNCH}));
  // The one coil punch value with pictures in this chooser. getZIDFinishingPunchImage uses the
  // same pair for it and also knows three other values.
  if (eCoilPunch == DataModelIds::VAL_UI_COIL_PUNCH_254) return fFirstSet ? 11463 : 11458;
  // A short name: the report quotes the condition as written.
  constexpr int kUnspecified = DataModelIds::VAL_UNSPECIFIED;
  // Being unset is normal and passes quietly to the blank picture. Any other value gets the blank
  // picture too, but is reported first.
  X_ASSERT_AS((eCoilPunch == kUnspecified), "(eCoilPunch == VAL_UNSPECIFIED)",
              u"Currently Office finishing supports only PLLT value of coil punch, this is unexpected !!!");
  return 11260;
}

LONGLONG UIImageRequester::getZIDFinishingStapleImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                                      bool fFirstSet) const {
  // The values of the four staple features are distinct, so the value found is enough to search
  // the table and the feature is not asked for. If several are set, the order of the list decides.
  const int kiStaple = imagefinishing::FirstSet(ro, oContext, {DataModelIds::FEAT_UI_FINSHING_1_STAPLE, DataModelIds::FEAT_UI_FINSHING_2_STAPLES, DataModelIds::FEAT_UI_FINSHING_4_STAPLES, DataModelIds::FEAT_UI_FINSHING_CENTER_STAPLE});
  if (kiStaple == DataModelIds::VAL_UNSPECIFIED) return 11260;
  // A Z fold blanks this picture whatever the staple, so the table needs no fold columns like
  // those of getSimpleStapleImage.
  if (Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_Z_FOLD})) != DataModelIds::VAL_UNSPECIFIED)
    return 11260;
  static const struct {
    int iValue;
    Pair o;
  } kaTable[] = {{DataModelIds::VAL_UI_FINSHING_1_STAPLE_20, {10212, 11384}}, {DataModelIds::VAL_UI_FINSHING_1_STAPLE_21, {10210, 11386}}, {DataModelIds::VAL_UI_FINSHING_1_STAPLE_22, {10209, 11383}}, {DataModelIds::VAL_UI_FINSHING_1_STAPLE_23, {10211, 11385}},
                 {DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_32, {10218, 11394}}, {DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_33, {10220, 11393}}, {DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_34, {10219, 11391}}, {DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_35, {10217, 11392}},
                 {DataModelIds::VAL_UI_FINSHING_2_STAPLES_28, {10214, 11390}}, {DataModelIds::VAL_UI_FINSHING_2_STAPLES_29, {10216, 11389}}, {DataModelIds::VAL_UI_FINSHING_2_STAPLES_30, {10215, 11387}}, {DataModelIds::VAL_UI_FINSHING_2_STAPLES_31, {10213, 11388}},
                 {DataModelIds::VAL_UI_FINSHING_4_STAPLES_40, {11475, 11481}}, {DataModelIds::VAL_UI_FINSHING_4_STAPLES_41, {11477, 11480}}, {DataModelIds::VAL_UI_FINSHING_4_STAPLES_42, {11476, 11478}}, {DataModelIds::VAL_UI_FINSHING_4_STAPLES_43, {11474, 11479}}};
  // A search by value, so the order of the rows does not matter and the numbering of the ids plays
  // no part. A new staple value needs a row of its own, or it ends in the report below with a
  // blank picture.
  for (const auto& kr : kaTable)
    if (kr.iValue == kiStaple) return kr.o.pick(fFirstSet);
  X_UNREACHABLE(u"Unhandled Fold/Staple combination");
  return 11260;
}

LONGLONG UIImageRequester::getZIDFinishingPunchImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                                     bool fFirstSet) const {
  // This stays 0 if no hole punch is set. That is harmless to the column index further down,
  // because the branch for an unset punch returns in each of its cases.
  int iFeature = 0;
  const int kiPunch = imagefinishing::FirstSet(ro, oContext, {DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH, DataModelIds::FEAT_UI_FINSHING_3_HOLE_PUNCH, DataModelIds::FEAT_UI_FINSHING_4_HOLE_PUNCH}, &iFeature);
  if (kiPunch == DataModelIds::VAL_UNSPECIFIED) {
    // Coil punch is considered only when no hole punch is set. It returns before the Z fold test,
    // so a Z fold does not blank a coil punch picture as it does a hole-punch one.
    switch (Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_COIL_PUNCH}))) {
      case DataModelIds::VAL_UI_COIL_PUNCH_255: return fFirstSet ? 11465 : 11460;
      case DataModelIds::VAL_UI_COIL_PUNCH_257: return fFirstSet ? 11462 : 11459;
      case DataModelIds::VAL_UI_COIL_PUNCH_254: return fFirstSet ? 11463 : 11458;
      case DataModelIds::VAL_UI_COIL_PUNCH_256: return fFirstSet ? 11464 : 11461;
      default: return 11260;
    }
  }
  if (Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_Z_FOLD})) != DataModelIds::VAL_UNSPECIFIED)
    return 11260;
  static const Pair kaPunch[4][3] = {{{10198, 11374}, {10202, 11378}, {10206, 11382}},
                                     {{10200, 11373}, {10204, 11377}, {10208, 11381}},
                                     {{10197, 11372}, {10201, 11376}, {10205, 11380}},
                                     {{10199, 11371}, {10203, 11375}, {10207, 11379}}};
  // The row is the distance from position 93 and the column the distance from the 2-hole feature,
  // so the 2-, 3- and 4-hole features must keep consecutive ids. Position 93 under the 3-hole
  // feature is row 0, column 1: 10202 in the first set, 11378 in the second.
  if (kiPunch >= DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93 && kiPunch <= DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95) return kaPunch[kiPunch - DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93][iFeature - DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH].pick(fFirstSet);
  X_UNREACHABLE(u"Unhandled Fold/Punch combination");
  return 11260;
}

LONGLONG UIImageRequester::getFinishingOrientationImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext) const {
  // Half-sheet folds are handed over before anything else is read, because they have pictures of
  // their own, 11547 and 11548, instead of the four edges used below.
  if (imagefinishing::HalfSheetFold(ro, oContext)) return getHalfSheetZFoldOrientationImage(ro, oContext);
  const int s = imagefinishing::FirstSet(ro, oContext, {DataModelIds::FEAT_UI_FINSHING_1_STAPLE, DataModelIds::FEAT_UI_FINSHING_2_STAPLES, DataModelIds::FEAT_UI_FINSHING_4_STAPLES, DataModelIds::FEAT_UI_FINSHING_CENTER_STAPLE});
  const int p = imagefinishing::FirstSet(ro, oContext, {DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH, DataModelIds::FEAT_UI_FINSHING_3_HOLE_PUNCH, DataModelIds::FEAT_UI_FINSHING_4_HOLE_PUNCH});
  constexpr LONGLONG kLeft = 11543, kRight = 11544, kTop = 11545, kBottom = 11546;
  // A corner staple touches two edges, so alone it cannot name one. Without a punch, values 20 and
  // 21 count as left and 22 and 23 as right.
  if (p == DataModelIds::VAL_UNSPECIFIED) {
    if (s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_20 || s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_21) return kLeft;
    if (s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_22 || s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_23) return kRight;
  } else {
    // With a punch, the punched edge is taken if it meets the stapled corner. Value 20 joins left
    // and top, 21 left and bottom, 22 top and right, 23 right and bottom. Staple 22 with punch 94
    // therefore gives the top picture, 11545.
    if (s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_20 && p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93) return kLeft;
    if (s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_20 && p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94) return kTop;
    if (s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_21 && p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93) return kLeft;
    if (s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_21 && p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96) return kBottom;
    if (s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_22 && p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94) return kTop;
    if (s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_22 && p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95) return kRight;
    if (s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_23 && p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95) return kRight;
    if (s == DataModelIds::VAL_UI_FINSHING_1_STAPLE_23 && p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96) return kBottom;
  }
  // What remains are edge staples, punches without a staple, and corner staples with a punch on an
  // edge away from them. Staple and punch share a condition, so on a conflict the earlier line
  // wins: a left punch beats a right staple. Staple 20 with punch 95 is decided by the punch and
  // gives right.
  if (s == DataModelIds::VAL_UI_FINSHING_2_STAPLES_28 || s == DataModelIds::VAL_UI_FINSHING_4_STAPLES_40 || s == DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_32 || p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93) return kLeft;
  if (s == DataModelIds::VAL_UI_FINSHING_2_STAPLES_29 || s == DataModelIds::VAL_UI_FINSHING_4_STAPLES_41 || s == DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_33 || p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94) return kTop;
  if (s == DataModelIds::VAL_UI_FINSHING_2_STAPLES_31 || s == DataModelIds::VAL_UI_FINSHING_4_STAPLES_43 || s == DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_35 || p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96) return kBottom;
  if (s == DataModelIds::VAL_UI_FINSHING_2_STAPLES_30 || s == DataModelIds::VAL_UI_FINSHING_4_STAPLES_42 || s == DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_34 || p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95) return kRight;
  // Reached with neither staple nor punch, among others: left is the default orientation, so this
  // chooser does not return the blank picture.
  return kLeft;
}

LONGLONG UIImageRequester::getHalfSheetZFoldOrientationImage(DataModelFeatureServices& ro,
                                                             ListOfFeaturesRef oContext) const {
  int aiPunch[3];
  // Adding i to the 2-hole feature reaches the 3- and 4-hole ones, which relies on their
  // consecutive ids. Unlike FirstSet, this keeps all three values, so punchOn finds a position
  // under whichever feature holds it.
  for (int i = 0; i < 3; ++i) aiPunch[i] = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH + i}));
  const auto punchOn = [&aiPunch](int iEdge) { return aiPunch[0] == iEdge || aiPunch[1] == iEdge || aiPunch[2] == iEdge; };
  const int kiOne = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_1_STAPLE}));
  const int kiCenter = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_CENTER_STAPLE}));
  const int kiTwo = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_2_STAPLES}));
  const int kiFour = Opt(ro, Under(oContext, {DataModelIds::FEAT_UI_FINSHING_4_STAPLES}));
  // Corner staples are settled before edges. Value 22 normally gives 11548, but a punch at 94, on
  // the edge that meets the corner, turns it to 11547.
  if (kiOne == DataModelIds::VAL_UI_FINSHING_1_STAPLE_22) return punchOn(DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94) ? 11547 : 11548;
  // Bottom right with a bottom punch mirrors the top-right rule.
  if (kiOne == DataModelIds::VAL_UI_FINSHING_1_STAPLE_23) return punchOn(DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96) ? 11547 : 11548;
  // The left corners work the other way round: 11547 unless a punch lies on the adjoining edge, 94
  // for value 20 and 96 for value 21, which turns the picture to 11548.
  if (kiOne == DataModelIds::VAL_UI_FINSHING_1_STAPLE_20) return punchOn(DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94) ? 11548 : 11547;
  if (kiOne == DataModelIds::VAL_UI_FINSHING_1_STAPLE_21) return punchOn(DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96) ? 11548 : 11547;
  // Right is tested before left, and left before top, so a staple at the right with a punch at the
  // left gives 11548. The bottom values have no test of their own: they end in the final 11547, as
  // does having nothing set.
  if (kiCenter == DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_34 || kiTwo == DataModelIds::VAL_UI_FINSHING_2_STAPLES_30 || kiFour == DataModelIds::VAL_UI_FINSHING_4_STAPLES_42 || punchOn(DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95)) return 11548;
  if (kiCenter == DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_32 || kiTwo == DataModelIds::VAL_UI_FINSHING_2_STAPLES_28 || kiFour == DataModelIds::VAL_UI_FINSHING_4_STAPLES_40 || punchOn(DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93)) return 11547;
  if (kiCenter == DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_33 || kiTwo == DataModelIds::VAL_UI_FINSHING_2_STAPLES_29 || kiFour == DataModelIds::VAL_UI_FINSHING_4_STAPLES_41 || punchOn(DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94)) return 11548;
  return 11547;
}

LONGLONG UIImageRequester::getMultiStapleImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext) const {
  if (!Supported(ro, Top({DataModelIds::FEAT_UI_FINSHING_MULTI_STAPLE}))) return 11260;
  int iFeature = 0;
  // The multi-staple setting gives only the kind of stapling. Its position is held by another
  // feature, so this switch finds that feature and the value is read from it afterwards. An unset
  // or unlisted kind shows the blank picture.
  switch (Opt(ro, Top({DataModelIds::FEAT_UI_FINSHING_MULTI_STAPLE}))) {
    case DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1: iFeature = DataModelIds::FEAT_UI_FINSHING_1_STAPLE; break;
    case DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_2: iFeature = DataModelIds::FEAT_UI_FINSHING_2_STAPLES; break;
    case DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_CENTER: iFeature = DataModelIds::FEAT_UI_FINSHING_CENTER_STAPLE; break;
    case DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_4: iFeature = DataModelIds::FEAT_UI_FINSHING_4_STAPLES; break;
    case DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_FREE_STAPLE_1: iFeature = DataModelIds::FEAT_UI_FINSHING_1_STAPLE_FREE_STAPLE; break;
    case DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_FREE_STAPLE_2: iFeature = DataModelIds::FEAT_UI_FINSHING_2_STAPLE_FREE_STAPLES; break;
    default: return 11260;
  }
  // A kind may be chosen while its position is still unset; there is then nothing to draw but the
  // blank picture.
  const int s = Opt(ro, Under(oContext, {iFeature}));
  if (s == DataModelIds::VAL_UNSPECIFIED) return 11260;
  const bool kfHalf = Supported(ro, Top({DataModelIds::FEAT_UI_FINSHING_FOLD})) &&
                      imagefinishing::HalfSheetFold(ro, oContext);
  // With a half-sheet fold the punch is not read at all and counts as unset, so it cannot
  // influence the staple picture.
  const int p = kfHalf ? DataModelIds::VAL_UNSPECIFIED
                       : imagefinishing::FirstSet(ro, oContext,
                                                  {DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH,
                                                   DataModelIds::FEAT_UI_FINSHING_3_HOLE_PUNCH,
                                                   DataModelIds::FEAT_UI_FINSHING_4_HOLE_PUNCH});
  switch (s) {
    // A corner staple has two pictures, and a punch on one particular edge selects the second.
    // Value 20 shows 11555 with a punch at 94 and 11552 otherwise, including with a half-sheet
    // fold. Values 21 and 23 react to 96 instead, and 22 to 94.
    case DataModelIds::VAL_UI_FINSHING_1_STAPLE_20: return kfHalf ? 11552 : p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94 ? 11555 : 11552;
    case DataModelIds::VAL_UI_FINSHING_1_STAPLE_21: return kfHalf ? 11551 : p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96 ? 11550 : 11551;
    case DataModelIds::VAL_UI_FINSHING_1_STAPLE_22: return kfHalf ? 11554 : p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94 ? 11556 : 11554;
    case DataModelIds::VAL_UI_FINSHING_1_STAPLE_23: return kfHalf ? 11553 : p == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96 ? 11549 : 11553;
    case DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_32: return 11566;
    // For edge staples the fold matters only at the top and bottom; the left and right values keep
    // one picture. Two staples at the top, value 29, show 11508 with a half-sheet fold and 11560
    // without. The punch plays no part from here on.
    case DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_33: return kfHalf ? 11512 : 11568;
    case DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_34: return 11567;
    case DataModelIds::VAL_UI_FINSHING_CENTER_STAPLE_35: return kfHalf ? 11509 : 11565;
    case DataModelIds::VAL_UI_FINSHING_2_STAPLES_28: return 11558;
    case DataModelIds::VAL_UI_FINSHING_2_STAPLES_29: return kfHalf ? 11508 : 11560;
    case DataModelIds::VAL_UI_FINSHING_2_STAPLES_30: return 11559;
    case DataModelIds::VAL_UI_FINSHING_2_STAPLES_31: return kfHalf ? 11505 : 11557;
    case DataModelIds::VAL_UI_FINSHING_4_STAPLES_40: return 11582;
    case DataModelIds::VAL_UI_FINSHING_4_STAPLES_41: return kfHalf ? 11542 : 11584;
    case DataModelIds::VAL_UI_FINSHING_4_STAPLES_42: return 11583;
    case DataModelIds::VAL_UI_FINSHING_4_STAPLES_43: return kfHalf ? 11539 : 11581;
    default: return 11260;
  }
}

LONGLONG UIImageRequester::getMultiPunchImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext) const {
  int iFeature = 0;
  const int kiPunch = imagefinishing::FirstSet(ro, oContext, {DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH, DataModelIds::FEAT_UI_FINSHING_3_HOLE_PUNCH, DataModelIds::FEAT_UI_FINSHING_4_HOLE_PUNCH}, &iFeature);
  // This must come before the table lookups: iFeature is still 0 when no punch is set and would
  // give an invalid column.
  if (kiPunch == DataModelIds::VAL_UNSPECIFIED) return 11260;
  static const LONGLONG kaPunch[3][3] = {{11570, 11574, 11578}, {11572, 11576, 11580}, {11569, 11573, 11577}};
  // The positions are compared one by one, so the rows do not depend on the numbering of the ids;
  // the columns still do. Position 94 with four holes is row 1, column 2: 11580. Any other
  // position takes its picture from kaOther.
  const int kiRow = kiPunch == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93 ? 0 : kiPunch == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_94 ? 1 : kiPunch == DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_96 ? 2 : -1;
  static const LONGLONG kaOther[3] = {11571, 11575, 11579};
  return kiRow < 0 ? kaOther[iFeature - DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH] : kaPunch[kiRow][iFeature - DataModelIds::FEAT_UI_FINSHING_2_HOLE_PUNCH];
}

LONGLONG UIImageRequester::getSeparatorColorImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext) const {
  const int kiType = Opt(ro, Under(oContext, {DataModelIds::FEAT_SEPARATOR_COL,
                                              DataModelIds::FEAT_TRANSPARENCY_SEPARATOR}));
  const int kiOffset = mediaColorOffset(
      Opt(ro, Under(oContext, {DataModelIds::FEAT_SEPARATOR_COL, DataModelIds::FEAT_MEDIA_COL,
                               DataModelIds::FEAT_MEDIA_COLOR})));
  // Blank and printed separators have one run of coloured pictures each, starting 12 ids apart, so
  // an offset must stay below 12 to remain in its run. White has offset 10 and gives 10156 blank
  // or 10168 printed. Other separator types show 10176 whatever the colour.
  if (kiType == DataModelIds::VAL_TRANSPARENCY_SEPARATOR_BLANK) return 10146 + kiOffset;
  if (kiType == DataModelIds::VAL_TRANSPARENCY_SEPARATOR_PRINTED) return 10158 + kiOffset;
  return 10176;
}

LONGLONG UIImageRequester::getPageLayoutImage(DataModelFeatureServices& ro, ListOfFeaturesRef) const {
  const bool kfBooklet = Bool(ro, Top({DataModelIds::FEAT_BOOKLET}));
  const int kiFinishing = Opt(ro, Top({DataModelIds::FEAT_UI_FINSHING_BOOKLET}));
  // Pictures come in pairs, with outlines first and without outlines next to it, so this 0 or 1 is
  // added to the id of the pair. Only the fallback for an unknown layout leaves it out.
  const int k = Opt(ro, Top({DataModelIds::FEAT_PAGE_LAYOUT_OUTLINES})) == DataModelIds::VAL_PAGE_LAYOUT_OUTLINES_ON ? 0 : 1;
  const int kiLayout = Opt(ro, Top({DataModelIds::FEAT_PAGE_LAYOUT}));
  const int kiSides = Opt(ro, Top({DataModelIds::FEAT_SIDES}));
  if (kiFinishing == DataModelIds::VAL_UNSPECIFIED) {
    // The booklet flag is tested before the layout, so a booklet hides the pages-per-sheet and
    // duplex settings.
    if (kfBooklet) return 11820 + k;
    // A layout outside the range would make the sum below land on an unrelated picture, so it
    // falls back to the first id of the run.
    if (kiLayout < DataModelIds::VAL_PAGE_LAYOUT_1_UP || kiLayout > DataModelIds::VAL_PAGE_LAYOUT_16_UP) return 11782;
    const int kiDuplex = kiSides == DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE ? 1 : kiSides == DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE ? 2 : 0;
    // A layout takes six ids: three duplex states of two outline states. The layout one place
    // after 1-up, two-sided on the short edge and without outlines, is 11782 + 6 + 4 + 1 = 11793.
    // This needs consecutive layout ids from 1-up to 16-up.
    return 11782 + 6 * (kiLayout - DataModelIds::VAL_PAGE_LAYOUT_1_UP) + 2 * kiDuplex + k;
  }
  const int kiUnit = Opt(ro, Top({DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                  DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL}));
  // Two installations count as a booklet maker: the delivery unit that has one by type, or the
  // plain SB unit with the booklet module installed. The module is read only for the plain unit.
  const bool kfMaker =
      kiUnit == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER ||
      (kiUnit == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB && Opt(ro, Top({DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                      DataModelIds::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL})) == DataModelIds::VAL_INSTALLABLE_BOOKLET_MODULE_ACTUAL_INSTALLED);
  // With a maker, value 111 uses 11822 and 11823, without one 11826 and 11827. Value 110 uses the
  // pair that follows in either case. Another booklet value shows the same pair as the plain
  // booklet flag, 11820 and 11821.
  if (kiFinishing == DataModelIds::VAL_UI_FINSHING_BOOKLET_111) return (kfMaker ? 11822 : 11826) + k;
  if (kiFinishing == DataModelIds::VAL_UI_FINSHING_BOOKLET_110) return (kfMaker ? 11824 : 11828) + k;
  return 11820 + k;
}

LONGLONG UIImageRequester::getFinishingsHolePunchImage(DataModelFeatureServices& ro, ListOfFeaturesRef) const {
  LONGLONG ll = 0;
  ForEachListValue(ro, Top({DataModelIds::FEAT_FINISHINGS}), [&ll](int i) {
    // The walk goes on after a match, so this test makes the first hole punch in the list win;
    // getSimpleHolePunchImage lets the last one win.
    if (ll != 0) return;
    if (i == DataModelIds::VAL_FIN_HOLEPUNCH_2HOLE) ll = 10198;
    // A punch without a hole count is shown as three holes here, with no look at the media size
    // unit.
    if (i == DataModelIds::VAL_FIN_HOLEPUNCH_3HOLE || i == DataModelIds::VAL_FIN_HOLEPUNCH_ON) ll = 10202;
    if (i == DataModelIds::VAL_FIN_HOLEPUNCH_4HOLE) ll = 10206;
  });
  return ll != 0 ? ll : 11260;
}
