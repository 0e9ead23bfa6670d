// The media-class request of a media type: the product's own command when it
// has one, the generic rule for user-defined types, else the fixed table of
// the printer's class names.
#include "ByteBuffer.h"
#include "DataModelVocabulary.h"
#include "FeatureId.h"
#include "PdlInsertion.h"
#include "ProductData.h"
#include "ValueId.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace xpsinsertionmediaclass {

struct MediaClassCommand {
  LONG lValue;
  LPCWSTR pszCommand;
  LPCWSTR pszOption;
};

// By number: two numbers exist for some keywords and only these are listed.
constexpr MediaClassCommand kaMediaClassCommands[] = {
    {DataModelIds::VAL_STATIONERY_6800, u"1 dict dup /MediaClass(stationary) put setpagedevice", u"Plain"},
    {DataModelIds::VAL_TRANSPARENCY_6801, u"1 dict dup /MediaClass(transparency) put setpagedevice",
     u"Transparency"},
    {DataModelIds::VAL_PRE_CUT_TABS_6803, u"1 dict dup /MediaClass(tabbed thick1) put setpagedevice", u"Tab"},
    {DataModelIds::VAL_LABELS_6805, u"1 dict dup /MediaClass(label) put setpagedevice", u"Labels"},
    {DataModelIds::VAL_ENVELOPE_6806,
     u"2 dict dup /ManualFeed true put dup /MediaClass(envelope) put setpagedevice", u"Envelope"},
    {DataModelIds::VAL_STATIONERY_HEAVYWEIGHT_6807, u"1 dict dup /MediaClass(thick1) put setpagedevice",
     u"Heavyweight"},
    {DataModelIds::VAL_OTHER_6809, u"1 dict dup /MediaClass(other) put setpagedevice", u"Other"},
    {DataModelIds::VAL_SELF_ADHESIVE_6812, u"1 dict dup /MediaClass(tack film) put setpagedevice",
     u"TackFilm"},
    {DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_6814, u"1 dict dup /MediaClass(thick1) put setpagedevice",
     u"Heavyweight"},
    {DataModelIds::VAL_STATIONERY_GLOSSY_A_6815, u"1 dict dup /MediaClass(coating1[A])put setpagedevice",
     u"Gloss Coating A"},
    {DataModelIds::VAL_STATIONERY_GLOSSY_B_6816, u"1 dict dup /MediaClass(coating1[B])put setpagedevice",
     u"Gloss Coating B"},
    {DataModelIds::VAL_STATIONERY_S1_6817, u"1 dict dup /MediaClass(stationary[s1]) put setpagedevice",
     u"Plain S1"},
    {DataModelIds::VAL_STATIONERY_RELOADED_S1_6818, u"1 dict dup /MediaClass(used[s1]) put setpagedevice",
     u"Plain Reloaded S1"},
    {DataModelIds::VAL_CARDSTOCK_S1_6819, u"1 dict dup /MediaClass(thick1[s1]) put setpagedevice",
     u"Heavyweight S1"},
    {DataModelIds::VAL_CARDSTOCK_GLOSSY_6820, u"1 dict dup /MediaClass(coating2) put setpagedevice",
     u"HeavyweightGloss"},
    {DataModelIds::VAL_STATIONERY_LETTERHEAD_6821, u"1 dict dup /MediaClass(letterhead) put setpagedevice",
     u"Letterhead"},
    {DataModelIds::VAL_CARDSTOCK_6822, u"1 dict dup /MediaClass(thick2) put setpagedevice",
     u"ExtraHeavyweight"},
    {DataModelIds::VAL_STATIONERY_COLORED_6830, u"1 dict dup /MediaClass(colored) put setpagedevice",
     u"Colored Paper"},
    {DataModelIds::VAL_STATIONERY_LIGHTWEIGHT_6832, u"1 dict dup /MediaClass(thin) put setpagedevice",
     u"Lightweight"},
    {DataModelIds::VAL_STATIONERY_PRE_PUNCHED_6833, u"1 dict dup /MediaClass(holed) put setpagedevice",
     u"Punched"},
    {DataModelIds::VAL_STATIONERY_PRE_PRINTED_6834, u"1 dict dup /MediaClass(preprinted) put setpagedevice",
     u"Preprinted"},
    {DataModelIds::VAL_STATIONERY_RELOADED_6838, u"1 dict dup/MediaClass(used) put setpagedevice",
     u"PlainReloaded"},
    {DataModelIds::VAL_STATIONERY_RECYCLED_6839, u"1 dict dup /MediaClass(recycled) put setpagedevice",
     u"Recycled"},
    {DataModelIds::VAL_CUSTOM1_6840, u"1 dict dup /MediaClass(user1) put setpagedevice", u"Custom1"},
    {DataModelIds::VAL_CUSTOM2_6841, u"1 dict dup /MediaClass(user2) put setpagedevice", u"Custom2"},
    {DataModelIds::VAL_CUSTOM3_6842, u"1 dict dup /MediaClass(user3) put setpagedevice", u"Custom3"},
    {DataModelIds::VAL_CUSTOM4_6843, u"1 dict dup /MediaClass(user4) put setpagedevice", u"Custom4"},
    {DataModelIds::VAL_CUSTOM5_6844, u"1 dict dup /MediaClass(user5) put setpagedevice", u"Custom5"},
    {DataModelIds::VAL_CARDSTOCK_RELOADED_6851,
     u"2 dict dup /ManualFeed true put dup /MediaClass(thick2 side2) put setpagedevice",
     u"ExtraHeavyweightReloaded"},
    {DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_RELOADED_6853,
     u"1 dict dup /MediaClass(thick3 side2) put setpagedevice", u"ExtraHeavyweightPlusReloaded"},
    {DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_GLOSSY_6856,
     u"1 dict dup /MediaClass(coating1)put setpagedevice", u"Gloss"},
    {DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED_6857,
     u"2 dict dup /ManualFeed true put dup /MediaClass(coating1 side2)put setpagedevice", u"Gloss Reloaded"},
    {DataModelIds::VAL_CARDSTOCK_GLOSSY_RELOADED_6859,
     u"2 dict dup /ManualFeed true put dup /MediaClass(coating2 side2) put setpagedevice",
     u"HeavyweightGlossReloaded"},
    {DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_GLOSSY_6860,
     u"1 dict dup /MediaClass(coating2) put setpagedevice", u"ExtraHeavyweightGloss"},
    {DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED_6861,
     u"2 dict dup /ManualFeed true put dup /MediaClass(coating2 side2) put setpagedevice",
     u"ExtraHeavyweightGlossReloaded"},
    {DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_RELOADED_6863,
     u"2 dict dup /ManualFeed true put dup /MediaClass(thick1 side2) put setpagedevice",
     u"HeavyweightReloaded"},
    {DataModelIds::VAL_CARDSTOCK_POSTCARD_6869, u"1 dict dup /MediaClass(hagaki) put setpagedevice",
     u"Postcard"},
    {DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_6877, u"1 dict dup /MediaClass(thick4) put setpagedevice",
     u"ExtraHeavyweightPlus2"},
    {DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_6878, u"1 dict dup /MediaClass(thick3) put setpagedevice",
     u"ExtraHeavyweightPlus"},
    {DataModelIds::VAL_CARDSTOCK_PRE_CUT_TABS_6885,
     u"1 dict dup /MediaClass(tabbed thick2) put setpagedevice", u"HeavyweightTab"},
    {DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS_6886,
     u"1 dict dup /MediaClass(tabbed thick3) put setpagedevice", u"ExtraHeavyweightTab"},
    {DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS_6887,
     u"1 dict dup /MediaClass(tabbed thick4) put setpagedevice", u"ExtraHeavyweightPlusTab"},
    {DataModelIds::VAL_STATIONERY_LIGHTWEIGHT_PRE_PRINTED_6888,
     u"1 dict dup /MediaClass(preprinted thin) put setpagedevice", u"Lightweight Preprinted"},
    {DataModelIds::VAL_STATIONERY_HEAVYWEIGHT_PRE_PRINTED_6889,
     u"1 dict dup /MediaClass(preprinted thick1) put setpagedevice", u"Heavyweight Preprinted"},
    {DataModelIds::VAL_LABELS_HEAVYWEIGHT_9247, u"1 dict dup /MediaClass(label2) put setpagedevice",
     u"Heavyweight Labels"},
    {DataModelIds::VAL_LABELS_EXTRA_HEAVYWEIGHT_9248, u"1 dict dup /MediaClass(label3) put setpagedevice",
     u"ExtraHeavyweight Labels"},
    {DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_RELOADED_10146,
     u"1 dict dup /MediaClass(thick4 side2) put setpagedevice", u"ExtraHeavyweightPlus2Reloaded"},
    {DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_PRE_PUNCHED_10147,
     u"1 dict dup /MediaClass(holed thick3) put setpagedevice", u"HolePunchedHeavyweight3"},
    {DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_PRE_PUNCHED_10148,
     u"1 dict dup /MediaClass(holed thick1) put setpagedevice", u"HolePunchedHeavyweight1"},
    {DataModelIds::VAL_CARDSTOCK_PRE_PUNCHED_10149, u"1 dict dup /MediaClass(holed thick2) put setpagedevice",
     u"HolePunchedHeavyweight2"},
    {DataModelIds::VAL_STATIONERY_HEAVYWEIGHT_RELOADED_10153,
     u"2 dict dup /ManualFeed true put dup /MediaClass(thick1 side2) put setpagedevice",
     u"HeavyweightReloaded"},
    {DataModelIds::VAL_CARDSTOCK_PRE_PRINTED_10294,
     u"1 dict dup /MediaClass(preprinted thick2) put setpagedevice", u"Extra Heavyweight Preprinted"},
    {DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_PUNCHED_10296,
     u"1 dict dup /MediaClass(holed thick4) put setpagedevice", u"HolePunchedHeavyweight4"},
    {DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_S1_10396,
     u"1 dict dup /MediaClass(thick2[s1]) put setpagedevice", u"Extra Heavyweight S1"},
    {DataModelIds::VAL_STATIONERY_RECYCLED_S1_10397,
     u"1 dict dup /MediaClass(recycled[s1]) put setpagedevice", u"Recycled S1"},
    {DataModelIds::VAL_STATIONERY_PRE_PRINTED_S1_10398,
     u"1 dict dup /MediaClass(preprinted[s1]) put setpagedevice", u"Pre-printed S1"},
    {DataModelIds::VAL_STATIONERY_HEAVYWEIGHT_PRE_PRINTED_S1_10400,
     u"1 dict dup /MediaClass(preprinted thick1[s1]) put setpagedevice", u"Heavyweight Pre-printed S1"},
    {DataModelIds::VAL_CARDSTOCK_PRE_PRINTED_S1_10401,
     u"1 dict dup /MediaClass(preprinted thick2[s1]) put setpagedevice", u"Extra Heavyweight Pre-printed S1"},
};

}  // namespace xpsinsertionmediaclass

bool XPSInsertionCode::GeneratePSStringForMediaType(PdlInsertion& roItem, XPdlInsertionData& roList,
                                                    DataModelIds::tagValueEnum eMediaType) {
  using namespace xpsinsertionmediaclass;
  CXString csText;
  ByteBuffer oCommand;
  ProductData* pProduct = GetProductData();
  if (pProduct != nullptr &&
      pProduct->GetPDLCommand(FeatureId(DataModelIds::FEAT_MEDIA_TYPE).GetUniqueName(),
                              ValueId(eMediaType).GetValueName(), ProductData::PDL_TYPE_PS, oCommand, nullptr,
                              CXString(), true)) {
    // The product's command goes out as it stands; an empty one queues nothing.
    csText = oCommand.getAsStringValueFromAnsiBuffer();
  } else if (eMediaType >= DataModelIds::VAL_CUSTOM_MEDIA_TYPE_1_10650 &&
             eMediaType <= DataModelIds::VAL_CUSTOM_MEDIA_TYPE_150_10799) {
    const CXString csKeyword = ValueId(eMediaType).GetValueName();
    csText = FormatPpdFeature(u"MediaType", csKeyword,
                              CXString(u"1 dict dup /MediaClass(") + csKeyword + u") put setpagedevice");
  } else if (eMediaType == DataModelIds::VAL_UNSPECIFIED) {
    csText = CXString(u"%%BeginFeature: *MediaType Unspecified - No command generated %%EndFeature\n");
  } else if (eMediaType == DataModelIds::VAL_BOND_6808) {
    csText = FormatPpdFeature(u"MediaType", u"Bond",
                              m_fColorCapable ? u"1 dict dup /MediaClass(fine) put setpagedevice"
                                              : u"1 dict dup /MediaClass(fine thick2) put setpagedevice");
  } else {
    for (const MediaClassCommand& krRow : kaMediaClassCommands) {
      if (krRow.lValue == eMediaType) {
        csText = FormatPpdFeature(u"MediaType", krRow.pszOption, krRow.pszCommand);
        break;
      }
    }
  }
  if (csText.IsEmpty()) return false;
  if (!FillPdlInsertion(roItem, DataModelIds::FEAT_MEDIA_TYPE, csText, PDLINSERT_ANYSETUP,
                        PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0))
    return false;
  roList.AddOrUpdateItem(roItem);
  return true;
}
