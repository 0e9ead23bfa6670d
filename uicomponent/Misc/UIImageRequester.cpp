/*
 * Translates current settings into picture resource numbers, with 0 standing for no picture.
 * getImage dispatches on a control's request kind, getMenuItemImage recolours menu pictures,
 * getOptionImage answers for one value of one feature, and getButtonImagePair turns the eco level
 * into a button's pictures. They read the model through Supported, Opt and Bool, on setting paths
 * built by Top or, from the caller's context, by Under. Many numbers are computed as a base plus
 * an enumerator's distance from the first of its run, so the order of those enumerators and of the
 * pictures has to stay in step.
 */
#include "UIImageRequester.h"

#include "ConfiguredProductCodes.h"
#include "OptionCapability.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonControlData.h"
#include "UIDescriptors.h"
#include "UIImageControlData.h"
#include "UIImageRequesterReads.h"
#include "UIMenuItemData.h"
#include "UIOptionCapabilityCache.h"

using namespace imagereads;

UIImageRequester::~UIImageRequester() = default;

void UIImageRequester::dump() const {}

namespace imagedispatch {

// Kind 7: mirrored (1) and negative (2) pages index the image list.
LONGLONG MirrorNegative(DataModelFeatureServices& ro, const ListOfFeaturesRef& kroContext, const UIImageRecord& kr) {
  // The two settings act as bits of the index: neither gives 0, mirrored 1, negative 2 and both 3.
  // A list too short for the index gives 0 instead of a read past its end.
  int iIndex = 0;
  SettingIdentifier o(kroContext.GetFeatureIdWithContextRef());
  // Only the leaf of the identifier is exchanged, so both settings are read in the same context.
  o.SetFeatureId(DataModelIds::FEAT_MS_PS_MIRRORED_IMAGE);
  if (Supported(ro, o) && Opt(ro, o) == DataModelIds::VAL_MS_PS_MIRRORED_IMAGE_ON) iIndex += 1;
  o.SetFeatureId(DataModelIds::FEAT_MS_PS_NEGATIVE_IMAGE);
  if (Supported(ro, o) && Opt(ro, o) == DataModelIds::VAL_MS_PS_NEGATIVE_IMAGE_ON) iIndex += 2;
  return kr.pImages != nullptr && iIndex < kr.iImageCount ? kr.pImages[iIndex] : 0;
}

// Kinds 51 and 52: the tray of a cover or of the separator sheets.
LONGLONG CoverTray(int iTray, bool fSeparator, ProductData* pProduct) {
  // Tray 1 has a picture of its own only for separator sheets on a listed product; a cover, or a
  // call without product data, gets the general picture 12084.
  if (iTray == DataModelIds::VAL_PRIV_UI_TRAY_1) {
    if (!fSeparator || pProduct == nullptr) return 12084;
    return ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_SEPARATOR_TRAY_1_PICTURE, pProduct->GetPrinterProductUniqueId()) ? 11755
                                                                                                                 : 12084;
  }
  // Trays 2 to 8 take consecutive pictures from 11756, so a tray whose enumerator lies two above
  // tray 2 gets 11758. Tray 9 lies outside that run and needs its own line. A value that is no
  // listed tray, unspecified included, falls back to 12084.
  if (iTray >= DataModelIds::VAL_PRIV_UI_TRAY_2 && iTray <= DataModelIds::VAL_PRIV_UI_TRAY_8) return 11756 + (iTray - DataModelIds::VAL_PRIV_UI_TRAY_2);
  if (iTray == DataModelIds::VAL_PRIV_UI_TRAY_9) return 12023;
  return 12084;
}

}  // namespace imagedispatch

// Works in two stages: kinds with a fixed answer are settled first, so they work without feature
// services, and the rest need the model and give 0 when it is missing. A new kind above 54 also
// needs the range test changed, or it is turned away before either switch.
LONGLONG UIImageRequester::getImage(const UIImageControlData* pkImageData, DataModelFeatureServices* pFeatureServices,
                                    ListOfFeaturesRef oContext, ProductData* pProductData) const {
  if (pkImageData == nullptr || !pkImageData->hasKind()) return 0;
  const UIImageRecord& kr = pkImageData->kind();
  const int kiKind = kr.iRequestKind;
  if (kiKind < 1 || kiKind > 54) return 0;
  // Guards both ends of the list, so an index from a computed level cannot read outside it; a
  // missing list or an index out of range gives 0.
  const auto firstListed = [&kr](int iIndex) -> LONGLONG {
    return kr.pImages != nullptr && iIndex >= 0 && iIndex < kr.iImageCount ? kr.pImages[iIndex] : 0;
  };
  // The constant answers need no model.
  switch (kiKind) {
    // Kind 39 has no picture of its own here; getMenuItemImage is where that request is answered,
    // for menu items.
    case 2: case 4: case 5: case 6: case 34: case 39: case 42: case 45: case 50:
      return 0;
    case 3:
      return firstListed(0);
    case 30:
      return 11024;
    case 44:
      return 10807;
    case 47:
      return 12073;
    case 48:
      return 12067;
    case 49:
      return 12068;
    default:
      break;
  }
  if (pFeatureServices == nullptr) return 0;
  DataModelFeatureServices& ro = *pFeatureServices;
  switch (kiKind) {
    case 1:
      return firstListed(getEcoLevel(ro, oContext, pkImageData->getFeatureReferences()));
    case 7:
      return imagedispatch::MirrorNegative(ro, oContext, kr);
    case 8:
      return getPaperTrayImage(ro, oContext, pProductData);
    case 9:
      return getMediaTypeImage(ro, oContext, pProductData);
    // Paired kinds share a method. Here both give the same call, while in pairs such as 12 and 22
    // the method is told by a flag which of the two was asked for.
    case 10:
    case 20:
      return getSimpleFinishingImage(ro, oContext,
                                     pProductData != nullptr ? pProductData->GetPrinterProductUniqueId() : CXString());
    case 11:
    case 21:
      return getAdvancedFinishingImage(ro, oContext);
    case 12:
    case 22:
      return getSimpleStapleImage(ro, oContext, kiKind == 12);
    case 13:
    case 23:
      return getSimpleHolePunchImage(ro, oContext, kiKind == 13);
    case 14:
    case 24:
      return getOfficeFinishingCoilPunchImage(ro, oContext, kiKind == 14);
    case 15:
    case 25:
      return getZIDFinishingStapleImage(ro, oContext, kiKind == 15);
    case 16:
    case 26:
      return getZIDFinishingPunchImage(ro, oContext, kiKind == 16);
    case 17:
      return getFinishingOrientationImage(ro, oContext);
    case 18:
      return getMultiStapleImage(ro, oContext);
    case 19:
      return getMultiPunchImage(ro, oContext);
    case 27:
      return getSeparatorColorImage(ro, oContext);
    case 28: {
      // A look-up only: a text that names no value of the feature makes none.
      const int kiCurrent = Opt(ro, Top({DataModelIds::FEAT_PRIV_UI_SPECIAL_PAGES_INSERT_OPTIONS}));
      ValueId oInsert;
      const bool kfKnown = ValueId::FindValueId(FeatureId(DataModelIds::FEAT_PRIV_UI_SPECIAL_PAGES_INSERT_OPTIONS), TextResourceLoader::LoadStringW(1565), oInsert);
      // The test against unspecified keeps an unset option from matching by accident; 10188 needs
      // a known text value that is also the current one.
      return kfKnown && kiCurrent != DataModelIds::VAL_UNSPECIFIED &&
                     kiCurrent == static_cast<int>(oInsert.GetValueEnum())
                 ? 10188
                 : 10187;
    }
    case 29:
      return getPageLayoutImage(ro, oContext);
    case 31: {
      const int kiOrientation = Opt(ro, Under(oContext, {DataModelIds::FEAT_MS_ORIENTATION}));
      return kiOrientation == DataModelIds::VAL_MS_ORIENTATION_PORTRAIT ? 11588 : kiOrientation == DataModelIds::VAL_MS_ORIENTATION_LANDSCAPE ? 11589 : 11590;
    }
    case 32:
      return Opt(ro, Under(oContext, {DataModelIds::FEAT_TRC, DataModelIds::FEAT_TRC_NAME})) ==
                     DataModelIds::VAL_UNSPECIFIED
                 ? 11286
                 : 11197;
    case 33:
      return getFinishingsHolePunchImage(ro, oContext);
    case 35:
      // The numbers do not follow the order of the levels: low 1 is 11839 and low 2 is 11840,
      // while high 1 and high 2 are 11843 and 11844. That is why the values are listed one by one
      // and not computed. Other values, unspecified among them, give 11842.
      switch (Opt(ro, Top({DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_BOOKLET_MAKING,
                           DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE}))) {
        case DataModelIds::VAL_BOOKLET_SQUARE_FOLD_TYPE_HIGH_2: return 11844;
        case DataModelIds::VAL_BOOKLET_SQUARE_FOLD_TYPE_HIGH_1: return 11843;
        case DataModelIds::VAL_BOOKLET_SQUARE_FOLD_TYPE_NORMAL: return 11841;
        case DataModelIds::VAL_BOOKLET_SQUARE_FOLD_TYPE_LOW_1: return 11839;
        case DataModelIds::VAL_BOOKLET_SQUARE_FOLD_TYPE_LOW_2: return 11840;
        default: return 11842;
      }
    case 36:
      return Opt(ro, Top({DataModelIds::FEAT_ENABLE_BOOKLET_TRIM})) == DataModelIds::VAL_ENABLE_BOOKLET_TRIM_TRIM ? 11846 : 11845;
    case 37:
      // The first call tests that the collection exists before the second asks whether it is
      // specified, so a missing collection shows the same picture as an unspecified one.
      return ro.GetFeature(Top({DataModelIds::FEAT_FORMS_COL})) &&
                     ro.GetFeature(Top({DataModelIds::FEAT_FORMS_COL}))->IsSpecified()
                 ? 11848
                 : 11847;
    case 38:
      return pProductData != nullptr && pProductData->GetCompanyName() == DataModelIds::VAL_PRINTER_COMPANY_NAME_VELMONT
                 ? 11529
                 : 11366;
    case 40:
      return getMedConfigImage(ro, oContext);
    case 41:
      return getMedConfigStapleImage(ro, oContext);
    case 43:
      return Bool(ro, Top({DataModelIds::FEAT_PRIV_UI_AUTO_SELECT_BOOKLET_SIZE})) ? 11836 : 11835;
    case 46:
      // Asks for the picture of a fixed fold value, not of the fold currently selected.
      return foldPicture(&ro, DataModelIds::VAL_UI_FINSHING_FOLD_BIFOLD_MULTI_STAPLE);
    case 51:
      return imagedispatch::CoverTray(
          Opt(ro, Top({DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_PRIV_UI_TRAY})), false,
          pProductData);
    case 52:
      return imagedispatch::CoverTray(
          Opt(ro, Top({DataModelIds::FEAT_SEPARATOR_COL, DataModelIds::FEAT_PRIV_UI_TRAY})), true,
          pProductData);
    case 53:
      // The same trim feature is looked up under two parents, booklet making and pad printing, and
      // trimming in either one is enough. Kind 54 reads it under a third parent, the trimming
      // collection.
      return Opt(ro, Top({DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_BOOKLET_MAKING,
                          DataModelIds::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM})) == DataModelIds::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM ||
                     Opt(ro, Top({DataModelIds::FEAT_PAD_PRINTING,
                                  DataModelIds::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM})) == DataModelIds::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM
                 ? 11850
                 : 11849;
    case 54:
      return Opt(ro, Top({DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_TRIMMING_COL,
                          DataModelIds::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM})) == DataModelIds::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM
                 ? 11850
                 : 11849;
    default:
      return 0;
  }
}

// Only request 39 with a picture from 1365 to 1368 is recoloured; other items end at the assertion
// and get their own picture back. The context argument is not used.
LONGLONG UIImageRequester::getMenuItemImage(const UIMenuItemBaseData* pkItemData, DataModelFeatureServices* pFeatureServices,
                                            ListOfFeaturesRef) const {
  if (pkItemData == nullptr) return 0;
  const LONGLONG kllOwn = static_cast<LONGLONG>(pkItemData->getImageName());
  if (pkItemData->getImageRequest() == 39 && kllOwn >= 1365 && kllOwn <= 1368 && pFeatureServices != nullptr) {
    const int kiColor = Opt(*pFeatureServices, Top({DataModelIds::FEAT_PRIV_NL_COLORS}));
    // Colours of the run lie 6 pictures apart: own picture 1366 with the colour two places after
    // the first gives 1366 + 12 = 1378. Black is handled apart with a fixed distance of 95, giving
    // 1461 for the same item. A colour outside both reaches the assertion below.
    if (kiColor >= DataModelIds::VAL_PRIV_NL_COLORS_COLORS && kiColor <= DataModelIds::VAL_PRIV_NL_COLORS_BROWN) return kllOwn + 6 * (kiColor - DataModelIds::VAL_PRIV_NL_COLORS_COLORS);
    if (kiColor == DataModelIds::VAL_PRIV_NL_COLORS_BLACK) return kllOwn + 95;
  }
  X_ASSERT((false), u"Unhandled request for image");
  return kllOwn;
}

// ---------------------------------------------------------------------------
// Shared tests

bool UIImageRequester::foldOffers(DataModelFeatureServices& ro, int iValue) {
  // Answers whether the value is in the fold option's list at all. Its state is not looked at, so
  // a value disabled by constraints still counts as offered. An unsupported feature or a missing
  // capability gives false.
  const SettingIdentifier koFold(Top({DataModelIds::FEAT_UI_FINSHING_FOLD}));
  if (!Supported(ro, koFold)) return false;
  UIOptionCapabilityCache oCache(koFold, ro);
  // The cache object is new, so it is refreshed before the capability is read from it.
  oCache.refresh();
  const OptionCapability* kpCapability = oCache.getOptionCapability();
  if (kpCapability == nullptr) return false;
  for (int i = 0; i < kpCapability->GetNumberOfValues(); ++i)
    if (static_cast<int>(kpCapability->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum()) == iValue)
      return true;
  return false;
}

// The installed output unit decides. Two unit types are enough by themselves, the office finisher
// type counts only for products on the configured list, and the plain SB type needs the separate
// booklet module to be installed as well.
bool UIImageRequester::hasBookletMaker(DataModelFeatureServices& ro, const CXString& krcsProductId) {
  const SettingIdentifier koUnit(Top({DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                      DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL}));
  if (Opt(ro, koUnit) == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB_BOOKLET_MAKER) return true;
  if (ConfiguredProductCodes::IsListed(ConfiguredProductCodes::UI_OFFICE_FINISHER_BOOKLET_MAKER, krcsProductId) && Opt(ro, koUnit) == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_BOOKLET_MAKER) return true;
  if (Opt(ro, koUnit) == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_OFFICE_FINISHER_STAPLE_FREE_STAPLE_BOOKLET_MAKER) return true;
  if (Opt(ro, koUnit) == DataModelIds::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_TYPE_SB)
    return Opt(ro, Top({DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                        DataModelIds::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL})) == DataModelIds::VAL_INSTALLABLE_BOOKLET_MODULE_ACTUAL_INSTALLED;
  return false;
}

// ---------------------------------------------------------------------------
// Option values

LONGLONG UIImageRequester::getOptionImage(DataModelFeatureServices* pFeatureServices, ProductData* pProductData,
                                          int iFeature, int iValue, bool) const {
  const CXString kcsProduct = pProductData != nullptr ? pProductData->GetPrinterProductUniqueId() : CXString();
  // The booklet pictures differ by whether a booklet maker is installed: value 111 gives 11830
  // with one and 11832 without, value 110 gives 11831 and 11833. maker and offers query the model
  // when called, so the lambdas put that off until a value needs it; without feature services both
  // are false.
  const auto booklet = [&](bool fMaker) -> LONGLONG { return fMaker ? 11830 : 11832; };
  const auto bookletStaple = [&](bool fMaker) -> LONGLONG { return fMaker ? 11831 : 11833; };
  const auto maker = [&]() { return pFeatureServices != nullptr && hasBookletMaker(*pFeatureServices, kcsProduct); };
  const auto offers = [&](int i) { return pFeatureServices != nullptr && foldOffers(*pFeatureServices, i); };
  // Unspecified does not tell which feature it belongs to, so the feature has to choose the
  // picture, and this must come before the tests on the value.
  if (iValue == DataModelIds::VAL_UNSPECIFIED) {
    if (iFeature == DataModelIds::FEAT_SIDES) return 10246;
    if (iFeature == DataModelIds::FEAT_UI_FINSHING_BOOKLET) {
      if (pFeatureServices == nullptr ||
          !Supported(*pFeatureServices, Top({DataModelIds::FEAT_UI_FINSHING_BOOKLET})))
        return 11834;
      // An unspecified booklet request shows the booklet that is currently selected, and 11834 if
      // there is none.
      const int kiCurrent = Opt(*pFeatureServices, Top({DataModelIds::FEAT_UI_FINSHING_BOOKLET}));
      if (kiCurrent == DataModelIds::VAL_UI_FINSHING_BOOKLET_111) return booklet(maker());
      if (kiCurrent == DataModelIds::VAL_UI_FINSHING_BOOKLET_110) return bookletStaple(maker());
      return 11834;
    }
    if (iFeature == DataModelIds::FEAT_PAGE_LAYOUT) return 11834;
    return 11260;
  }
  // For this range of values the picture depends on the feature as well, so both are passed on. An
  // answer of 0 means no picture was found and becomes the general 11260.
  if (iValue >= DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93 && iValue <= DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_95) {
    const LONGLONG kllPunch = holePunchPicture(iFeature, iValue);
    return kllPunch != 0 ? kllPunch : 11260;
  }
  switch (iValue) {
    case DataModelIds::VAL_SIDES_ONE_SIDED: return 10005;
    case DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE: return 10006;
    case DataModelIds::VAL_SIDES_TWO_SIDED_SHORT_EDGE: return 10007;
    case DataModelIds::VAL_PAGE_LAYOUT_1_UP: case DataModelIds::VAL_PAGE_LAYOUT_2_UP: case DataModelIds::VAL_PAGE_LAYOUT_4_UP: case DataModelIds::VAL_PAGE_LAYOUT_6_UP: case DataModelIds::VAL_PAGE_LAYOUT_9_UP: case DataModelIds::VAL_PAGE_LAYOUT_16_UP:
      // Counted from the 1-up enumerator: a layout one above it gets 11777. The enumerators have
      // to keep the order of the pictures.
      return 11776 + (iValue - DataModelIds::VAL_PAGE_LAYOUT_1_UP);
    case DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_90: return 10198;
    case DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_91: return 10202;
    case DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_92: return 10206;
    case DataModelIds::VAL_UI_FINSHING_HOLE_PUNCH_HOLEPUNCH_ON:
      return pFeatureServices != nullptr ? getFinishingsHolePunchImage(*pFeatureServices, pFeatureServices->GetFeatures())
                                         : 11260;
    case DataModelIds::VAL_UI_FINSHING_BOOKLET_111: return booklet(maker());
    case DataModelIds::VAL_UI_FINSHING_BOOKLET_110: return bookletStaple(maker());
    case DataModelIds::VAL_UI_FINSHING_BOOKLET_LAYOUT: return 11834;
    // The picture depends on what else the fold option offers: 10191 if value 1005 is in its list,
    // otherwise 10024. The next case does the same with value 1012.
    case DataModelIds::VAL_UI_FINSHING_FOLD_1000: return offers(DataModelIds::VAL_UI_FINSHING_FOLD_1005) ? 10191 : 10024;
    case DataModelIds::VAL_UI_FINSHING_FOLD_1001: return offers(DataModelIds::VAL_UI_FINSHING_FOLD_1012) ? 10193 : 10025;
    case DataModelIds::VAL_UI_FINSHING_FOLD_Z_FOLD_ON: return 10196;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_20: case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_2002: return 10212;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_28: return 10214;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_2000: return 11475;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_2001: return 11457;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_259: return 12124;
    case DataModelIds::VAL_UI_FINSHING_SIMPLE_STAPLE_263: return 12126;
    default:
      break;
  }
  // Tried after the switch, so a picture given above takes precedence over the shared one. A value
  // unknown to both is reported and shown as 11260.
  if (const LONGLONG kllShared = finishingPicture(pFeatureServices, iValue); kllShared != 0) return kllShared;
  X_ASSERT((false), u"Request to Lookup Option Value failed for option %d.  Did you forget to add it?", iValue);
  return 11260;
}

// ---------------------------------------------------------------------------
// Eco level and the gauge button

int UIImageRequester::getEcoLevel(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                  const std::vector<UIFeatureReference>& kvFeatures) {
  // Counts the listed features that are in their saving state and, apart from them, those that are
  // unavailable; the return at the end combines the two counts. Draft mode and toner saver are
  // treated as one feature: the loop merely notes them in fSeen and fSaving, and they are counted
  // once after it.
  int iActive = 0;
  int iUnavailable = 0;
  bool fSaving = false;
  bool fSeen = false;
  for (UIFeatureReference ref : kvFeatures) {
    const SettingIdentifier koFeature = makeSettingIdentifierFromReference(oContext, ref);
    const int kiLeaf = static_cast<int>(koFeature.GetLeafFeatureEnum());
    if (!Supported(ro, koFeature)) {
      // These two are left out because a single one missing does not make the saving unavailable;
      // the other may still be supported.
      if (kiLeaf != DataModelIds::FEAT_DRAFT_MODE && kiLeaf != DataModelIds::FEAT_TONER_SAVER)
        ++iUnavailable;
      continue;
    }
    const int kiValue = Opt(ro, koFeature);
    switch (kiLeaf) {
      case DataModelIds::FEAT_JOB_TYPE:
        // Proof print can count only while the smart proof setting is supported. Without it the
        // feature is unavailable, whatever the job type.
        if (Supported(ro, Top({DataModelIds::FEAT_PRIV_UI_GREEN_SET_SMART_PROOF_PRINT}))) {
          if (kiValue == DataModelIds::VAL_JOB_TYPE_PROOF_PRINT) ++iActive;
        } else {
          ++iUnavailable;
        }
        break;
      case DataModelIds::FEAT_SIDES:
        if (kiValue != DataModelIds::VAL_SIDES_ONE_SIDED && kiValue != DataModelIds::VAL_UNSPECIFIED) {
          ++iActive;
        } else {
          // A one-sided or unset job is unavailable only if two-sided on the long edge is not
          // among the supported values, or no capability is returned. If it could be chosen, the
          // feature adds to neither count.
          const OdqUniquePtr<const OptionCapability> kapo = ro.GetOptionFeature(koFeature).GetOptionCapabilities();
          if (!kapo || !kapo->ValueIsSupported(ValueId(DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE))) ++iUnavailable;
        }
        break;
      case DataModelIds::FEAT_DRAFT_MODE:
        fSeen = true;
        if (kiValue == DataModelIds::VAL_DRAFT_MODE_ENABLED) fSaving = true;
        break;
      case DataModelIds::FEAT_TONER_SAVER:
        fSeen = true;
        if (kiValue == DataModelIds::VAL_TONER_SAVER_STANDARD) fSaving = true;
        break;
      case DataModelIds::FEAT_PAGE_LAYOUT:
        if (kiValue == DataModelIds::VAL_PAGE_LAYOUT_2_UP) ++iActive;
        break;
      case DataModelIds::FEAT_JOB_SHEETS:
        if (Supported(ro, Top({DataModelIds::FEAT_PRIV_UI_GREEN_BANNER_OFF}))) {
          // Everything but the start sheet counts as saving, an unspecified value included.
          if (kiValue != DataModelIds::VAL_JOB_SHEETS_START_SHEET) ++iActive;
        } else {
          ++iUnavailable;
        }
        break;
      default:
        break;
    }
  }
  // For an empty list both counts stay 0, and so does the level. Otherwise the pair adds one
  // active if either saves, one unavailable if neither is supported, and nothing if it is
  // supported but off.
  if (!kvFeatures.empty()) {
    if (fSaving)
      ++iActive;
    else if (!fSeen)
      ++iUnavailable;
  }
  // Unavailable features fill up the level only once enough is active. Two active and one
  // unavailable give 3; one active and three unavailable stay at 1, but with four unavailable give
  // 5; none active gives 0.
  if (iUnavailable != 0 && (iActive > 1 || (iActive == 1 && iUnavailable == 4))) return iActive + iUnavailable;
  return iActive;
}

// False means the button does not take its pictures from the eco level, or that its data or the
// services are missing; the outputs are then untouched.
bool UIImageRequester::getButtonImagePair(DataModelFeatureServices* pFeatureServices, ListOfFeaturesRef oContext,
                                          const UIBitmapButtonControlData* pkButtonData, LONGLONG& rllFirst,
                                          LONGLONG& rllSecond) const {
  if (pkButtonData == nullptr || pFeatureServices == nullptr || pkButtonData->kind().iImageSource != 2) return false;
  const UIBitmapButtonRecord& kr = pkButtonData->kind();
  std::vector<UIFeatureReference> v;
  // A missing feature list ends the loop at once, which gives an empty vector and level 0. The
  // cast through uint32_t keeps the stored bits without extending a sign.
  for (int32_t i = 0; kr.pImageFeatures != nullptr && i < kr.iImageFeatureCount; ++i)
    v.push_back(static_cast<UIFeatureReference>(static_cast<uint32_t>(kr.pImageFeatures[i].iValue)));
  const int kiLevel = getEcoLevel(*pFeatureServices, oContext, v);
  // Levels 0 to 5 map to pictures 446 to 451, the same one for both outputs, so level 3 gives 449
  // twice. With a level outside that range the outputs keep the caller's values although the
  // result is true, so the caller should set them beforehand.
  if (kiLevel >= 0 && kiLevel <= 5) {
    rllFirst = 446 + kiLevel;
    rllSecond = 446 + kiLevel;
  }
  return true;
}
