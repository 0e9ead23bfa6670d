// The media-class request of a media type: the product's own command when it
// has one, the generic rule for user-defined types, else the fixed table of
// the printer's class names.
#include "ByteBuffer.h"
#include "FeatureId.h"
#include "PdlInsertion.h"
#include "ProductData.h"
#include "ValueId.h"
#include "XPSInsertionCode.h"
#include "XPSInsertionCodeIds.h"
#include "XPdlInsertionData.h"

using namespace xpsinsertionids;

namespace xpsinsertionmediaclass {

struct MediaClassCommand {
  LONG lValue;
  LPCWSTR pszCommand;
  LPCWSTR pszOption;
};

// By number: two numbers exist for some keywords and only these are listed.
constexpr MediaClassCommand kaMediaClassCommands[] = {
    {6800, u"1 dict dup /MediaClass(stationary) put setpagedevice", u"Plain"},
    {6801, u"1 dict dup /MediaClass(transparency) put setpagedevice", u"Transparency"},
    {6803, u"1 dict dup /MediaClass(tabbed thick1) put setpagedevice", u"Tab"},
    {6805, u"1 dict dup /MediaClass(label) put setpagedevice", u"Labels"},
    {6806, u"2 dict dup /ManualFeed true put dup /MediaClass(envelope) put setpagedevice", u"Envelope"},
    {6807, u"1 dict dup /MediaClass(thick1) put setpagedevice", u"Heavyweight"},
    {6809, u"1 dict dup /MediaClass(other) put setpagedevice", u"Other"},
    {6812, u"1 dict dup /MediaClass(tack film) put setpagedevice", u"TackFilm"},
    {6814, u"1 dict dup /MediaClass(thick1) put setpagedevice", u"Heavyweight"},
    {6815, u"1 dict dup /MediaClass(coating1[A])put setpagedevice", u"Gloss Coating A"},
    {6816, u"1 dict dup /MediaClass(coating1[B])put setpagedevice", u"Gloss Coating B"},
    {6817, u"1 dict dup /MediaClass(stationary[s1]) put setpagedevice", u"Plain S1"},
    {6818, u"1 dict dup /MediaClass(used[s1]) put setpagedevice", u"Plain Reloaded S1"},
    {6819, u"1 dict dup /MediaClass(thick1[s1]) put setpagedevice", u"Heavyweight S1"},
    {6820, u"1 dict dup /MediaClass(coating2) put setpagedevice", u"HeavyweightGloss"},
    {6821, u"1 dict dup /MediaClass(letterhead) put setpagedevice", u"Letterhead"},
    {6822, u"1 dict dup /MediaClass(thick2) put setpagedevice", u"ExtraHeavyweight"},
    {6830, u"1 dict dup /MediaClass(colored) put setpagedevice", u"Colored Paper"},
    {6832, u"1 dict dup /MediaClass(thin) put setpagedevice", u"Lightweight"},
    {6833, u"1 dict dup /MediaClass(holed) put setpagedevice", u"Punched"},
    {6834, u"1 dict dup /MediaClass(preprinted) put setpagedevice", u"Preprinted"},
    {6838, u"1 dict dup/MediaClass(used) put setpagedevice", u"PlainReloaded"},
    {6839, u"1 dict dup /MediaClass(recycled) put setpagedevice", u"Recycled"},
    {6840, u"1 dict dup /MediaClass(user1) put setpagedevice", u"Custom1"},
    {6841, u"1 dict dup /MediaClass(user2) put setpagedevice", u"Custom2"},
    {6842, u"1 dict dup /MediaClass(user3) put setpagedevice", u"Custom3"},
    {6843, u"1 dict dup /MediaClass(user4) put setpagedevice", u"Custom4"},
    {6844, u"1 dict dup /MediaClass(user5) put setpagedevice", u"Custom5"},
    {6851, u"2 dict dup /ManualFeed true put dup /MediaClass(thick2 side2) put setpagedevice",
     u"ExtraHeavyweightReloaded"},
    {6853, u"1 dict dup /MediaClass(thick3 side2) put setpagedevice", u"ExtraHeavyweightPlusReloaded"},
    {6856, u"1 dict dup /MediaClass(coating1)put setpagedevice", u"Gloss"},
    {6857, u"2 dict dup /ManualFeed true put dup /MediaClass(coating1 side2)put setpagedevice", u"Gloss Reloaded"},
    {6859, u"2 dict dup /ManualFeed true put dup /MediaClass(coating2 side2) put setpagedevice",
     u"HeavyweightGlossReloaded"},
    {6860, u"1 dict dup /MediaClass(coating2) put setpagedevice", u"ExtraHeavyweightGloss"},
    {6861, u"2 dict dup /ManualFeed true put dup /MediaClass(coating2 side2) put setpagedevice",
     u"ExtraHeavyweightGlossReloaded"},
    {6863, u"2 dict dup /ManualFeed true put dup /MediaClass(thick1 side2) put setpagedevice", u"HeavyweightReloaded"},
    {6869, u"1 dict dup /MediaClass(hagaki) put setpagedevice", u"Postcard"},
    {6877, u"1 dict dup /MediaClass(thick4) put setpagedevice", u"ExtraHeavyweightPlus2"},
    {6878, u"1 dict dup /MediaClass(thick3) put setpagedevice", u"ExtraHeavyweightPlus"},
    {6885, u"1 dict dup /MediaClass(tabbed thick2) put setpagedevice", u"HeavyweightTab"},
    {6886, u"1 dict dup /MediaClass(tabbed thick3) put setpagedevice", u"ExtraHeavyweightTab"},
    {6887, u"1 dict dup /MediaClass(tabbed thick4) put setpagedevice", u"ExtraHeavyweightPlusTab"},
    {6888, u"1 dict dup /MediaClass(preprinted thin) put setpagedevice", u"Lightweight Preprinted"},
    {6889, u"1 dict dup /MediaClass(preprinted thick1) put setpagedevice", u"Heavyweight Preprinted"},
    {9247, u"1 dict dup /MediaClass(label2) put setpagedevice", u"Heavyweight Labels"},
    {9248, u"1 dict dup /MediaClass(label3) put setpagedevice", u"ExtraHeavyweight Labels"},
    {10146, u"1 dict dup /MediaClass(thick4 side2) put setpagedevice", u"ExtraHeavyweightPlus2Reloaded"},
    {10147, u"1 dict dup /MediaClass(holed thick3) put setpagedevice", u"HolePunchedHeavyweight3"},
    {10148, u"1 dict dup /MediaClass(holed thick1) put setpagedevice", u"HolePunchedHeavyweight1"},
    {10149, u"1 dict dup /MediaClass(holed thick2) put setpagedevice", u"HolePunchedHeavyweight2"},
    {10153, u"2 dict dup /ManualFeed true put dup /MediaClass(thick1 side2) put setpagedevice", u"HeavyweightReloaded"},
    {10294, u"1 dict dup /MediaClass(preprinted thick2) put setpagedevice", u"Extra Heavyweight Preprinted"},
    {10296, u"1 dict dup /MediaClass(holed thick4) put setpagedevice", u"HolePunchedHeavyweight4"},
    {10396, u"1 dict dup /MediaClass(thick2[s1]) put setpagedevice", u"Extra Heavyweight S1"},
    {10397, u"1 dict dup /MediaClass(recycled[s1]) put setpagedevice", u"Recycled S1"},
    {10398, u"1 dict dup /MediaClass(preprinted[s1]) put setpagedevice", u"Pre-printed S1"},
    {10400, u"1 dict dup /MediaClass(preprinted thick1[s1]) put setpagedevice", u"Heavyweight Pre-printed S1"},
    {10401, u"1 dict dup /MediaClass(preprinted thick2[s1]) put setpagedevice", u"Extra Heavyweight Pre-printed S1"},
};

constexpr LONG kBond = DataModelIds::VAL_BOND_6808;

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
  } else if (eMediaType >= VAL_CUSTOM_MEDIA_TYPE_1 && eMediaType <= VAL_CUSTOM_MEDIA_TYPE_150) {
    const CXString csKeyword = ValueId(eMediaType).GetValueName();
    csText = FormatPpdFeature(u"MediaType", csKeyword,
                              CXString(u"1 dict dup /MediaClass(") + csKeyword + u") put setpagedevice");
  } else if (eMediaType == VAL_UNSPECIFIED) {
    csText = CXString(u"%%BeginFeature: *MediaType Unspecified - No command generated %%EndFeature\n");
  } else if (eMediaType == kBond) {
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
