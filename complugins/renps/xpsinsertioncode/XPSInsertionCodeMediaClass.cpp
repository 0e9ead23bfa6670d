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

// One row ties a media type's number to the PostScript that asks for it and to the option name
// written beside it. The rows are constant and hold only pointers to string literals, so nothing
// here is allocated or freed.
struct MediaClassCommand {
  // The search key, compared for equality with the requested media type. The search stops at the
  // first equal row, so a second row with the same number would never be reached.
  LONG lValue;
  // A complete PostScript fragment that leaves the operand stack as it found it. In "1 dict dup
  // /MediaClass(thin) put setpagedevice", dup makes a second reference to the dictionary, put uses
  // that one up and setpagedevice takes the other. Rows that also set ManualFeed store two
  // entries, so they start with "2 dict" and need one dup for each put. A closing parenthesis ends
  // a PostScript string by itself, so ")put" reads the same as ") put".
  LPCWSTR pszCommand;
  // The option name handed to FormatPpdFeature together with the command. It isn't a unique key:
  // the heavyweight stationery and lightweight cardstock rows both use "Heavyweight" with class
  // thick1. The reverse happens too, as HeavyweightGloss and ExtraHeavyweightGloss both ask for
  // coating2.
  LPCWSTR pszOption;
};

// By number: two numbers exist for some keywords and only these are listed.
constexpr MediaClassCommand kaMediaClassCommands[] = {
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY, u"1 dict dup /MediaClass(stationary) put setpagedevice", u"Plain"},
    {DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY, u"1 dict dup /MediaClass(transparency) put setpagedevice",
     u"Transparency"},
    {DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS, u"1 dict dup /MediaClass(tabbed thick1) put setpagedevice", u"Tab"},
    {DataModelIds::VAL_MEDIA_TYPE_LABELS, u"1 dict dup /MediaClass(label) put setpagedevice", u"Labels"},
    {DataModelIds::VAL_MEDIA_TYPE_ENVELOPE,
     u"2 dict dup /ManualFeed true put dup /MediaClass(envelope) put setpagedevice", u"Envelope"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT, u"1 dict dup /MediaClass(thick1) put setpagedevice",
     u"Heavyweight"},
    {DataModelIds::VAL_MEDIA_TYPE_OTHER, u"1 dict dup /MediaClass(other) put setpagedevice", u"Other"},
    {DataModelIds::VAL_MEDIA_TYPE_SELF_ADHESIVE, u"1 dict dup /MediaClass(tack film) put setpagedevice",
     u"TackFilm"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT, u"1 dict dup /MediaClass(thick1) put setpagedevice",
     u"Heavyweight"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_GLOSSY_A, u"1 dict dup /MediaClass(coating1[A])put setpagedevice",
     u"Gloss Coating A"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_GLOSSY_B, u"1 dict dup /MediaClass(coating1[B])put setpagedevice",
     u"Gloss Coating B"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_S1_6817, u"1 dict dup /MediaClass(stationary[s1]) put setpagedevice",
     u"Plain S1"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RELOADED_S1, u"1 dict dup /MediaClass(used[s1]) put setpagedevice",
     u"Plain Reloaded S1"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_S1, u"1 dict dup /MediaClass(thick1[s1]) put setpagedevice",
     u"Heavyweight S1"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY, u"1 dict dup /MediaClass(coating2) put setpagedevice",
     u"HeavyweightGloss"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD, u"1 dict dup /MediaClass(letterhead) put setpagedevice",
     u"Letterhead"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK, u"1 dict dup /MediaClass(thick2) put setpagedevice",
     u"ExtraHeavyweight"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_COLORED, u"1 dict dup /MediaClass(colored) put setpagedevice",
     u"Colored Paper"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT, u"1 dict dup /MediaClass(thin) put setpagedevice",
     u"Lightweight"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED, u"1 dict dup /MediaClass(holed) put setpagedevice",
     u"Punched"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED, u"1 dict dup /MediaClass(preprinted) put setpagedevice",
     u"Preprinted"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RELOADED, u"1 dict dup/MediaClass(used) put setpagedevice",
     u"PlainReloaded"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RECYCLED, u"1 dict dup /MediaClass(recycled) put setpagedevice",
     u"Recycled"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM1, u"1 dict dup /MediaClass(user1) put setpagedevice", u"Custom1"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM2, u"1 dict dup /MediaClass(user2) put setpagedevice", u"Custom2"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM3, u"1 dict dup /MediaClass(user3) put setpagedevice", u"Custom3"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM4, u"1 dict dup /MediaClass(user4) put setpagedevice", u"Custom4"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM5, u"1 dict dup /MediaClass(user5) put setpagedevice", u"Custom5"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_RELOADED,
     u"2 dict dup /ManualFeed true put dup /MediaClass(thick2 side2) put setpagedevice",
     u"ExtraHeavyweightReloaded"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_RELOADED,
     u"1 dict dup /MediaClass(thick3 side2) put setpagedevice", u"ExtraHeavyweightPlusReloaded"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY,
     u"1 dict dup /MediaClass(coating1)put setpagedevice", u"Gloss"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED,
     u"2 dict dup /ManualFeed true put dup /MediaClass(coating1 side2)put setpagedevice", u"Gloss Reloaded"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY_RELOADED,
     u"2 dict dup /ManualFeed true put dup /MediaClass(coating2 side2) put setpagedevice",
     u"HeavyweightGlossReloaded"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY,
     u"1 dict dup /MediaClass(coating2) put setpagedevice", u"ExtraHeavyweightGloss"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED,
     u"2 dict dup /ManualFeed true put dup /MediaClass(coating2 side2) put setpagedevice",
     u"ExtraHeavyweightGlossReloaded"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_RELOADED,
     u"2 dict dup /ManualFeed true put dup /MediaClass(thick1 side2) put setpagedevice",
     u"HeavyweightReloaded"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_POSTCARD, u"1 dict dup /MediaClass(hagaki) put setpagedevice",
     u"Postcard"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT, u"1 dict dup /MediaClass(thick4) put setpagedevice",
     u"ExtraHeavyweightPlus2"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT, u"1 dict dup /MediaClass(thick3) put setpagedevice",
     u"ExtraHeavyweightPlus"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_PRE_CUT_TABS,
     u"1 dict dup /MediaClass(tabbed thick2) put setpagedevice", u"HeavyweightTab"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS,
     u"1 dict dup /MediaClass(tabbed thick3) put setpagedevice", u"ExtraHeavyweightTab"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS,
     u"1 dict dup /MediaClass(tabbed thick4) put setpagedevice", u"ExtraHeavyweightPlusTab"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT_PRE_PRINTED,
     u"1 dict dup /MediaClass(preprinted thin) put setpagedevice", u"Lightweight Preprinted"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT_PRE_PRINTED,
     u"1 dict dup /MediaClass(preprinted thick1) put setpagedevice", u"Heavyweight Preprinted"},
    {DataModelIds::VAL_MEDIA_LABELS_HEAVYWEIGHT, u"1 dict dup /MediaClass(label2) put setpagedevice",
     u"Heavyweight Labels"},
    {DataModelIds::VAL_MEDIA_LABELS_EXTRA_HEAVYWEIGHT, u"1 dict dup /MediaClass(label3) put setpagedevice",
     u"ExtraHeavyweight Labels"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_RELOADED,
     u"1 dict dup /MediaClass(thick4 side2) put setpagedevice", u"ExtraHeavyweightPlus2Reloaded"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_PRE_PUNCHED,
     u"1 dict dup /MediaClass(holed thick3) put setpagedevice", u"HolePunchedHeavyweight3"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_PRE_PUNCHED,
     u"1 dict dup /MediaClass(holed thick1) put setpagedevice", u"HolePunchedHeavyweight1"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_PRE_PUNCHED, u"1 dict dup /MediaClass(holed thick2) put setpagedevice",
     u"HolePunchedHeavyweight2"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT_RELOADED,
     u"2 dict dup /ManualFeed true put dup /MediaClass(thick1 side2) put setpagedevice",
     u"HeavyweightReloaded"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_PRE_PRINTED,
     u"1 dict dup /MediaClass(preprinted thick2) put setpagedevice", u"Extra Heavyweight Preprinted"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_PUNCHED,
     u"1 dict dup /MediaClass(holed thick4) put setpagedevice", u"HolePunchedHeavyweight4"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_S1,
     u"1 dict dup /MediaClass(thick2[s1]) put setpagedevice", u"Extra Heavyweight S1"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RECYCLED_S1,
     u"1 dict dup /MediaClass(recycled[s1]) put setpagedevice", u"Recycled S1"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED_S1,
     u"1 dict dup /MediaClass(preprinted[s1]) put setpagedevice", u"Pre-printed S1"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT_PRE_PRINTED_S1,
     u"1 dict dup /MediaClass(preprinted thick1[s1]) put setpagedevice", u"Heavyweight Pre-printed S1"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_PRE_PRINTED_S1,
     u"1 dict dup /MediaClass(preprinted thick2[s1]) put setpagedevice", u"Extra Heavyweight Pre-printed S1"},
};

}  // namespace xpsinsertionmediaclass

// Chooses one text for the media type, wraps it in the caller's item and adds that item to the
// list. The cases are tried in a fixed order and the first that applies decides, so a product
// command overrides even the unspecified and bond cases. True means the item was filled and handed
// to the list; false means the list was left alone.
bool XPSInsertionCode::GeneratePSStringForMediaType(PdlInsertion& roItem, XPdlInsertionData& roList,
                                                    DataModelIds::tagValueEnum eMediaType) {
  using namespace xpsinsertionmediaclass;
  // Starts empty and stays empty when no case supplies a text, which the check after the cases
  // relies on.
  CXString csText;
  // Filled by the product look-up and read only when that look-up succeeds.
  ByteBuffer oCommand;
  // May be null. The test below checks that first, so without product data the generic and fixed
  // rules still apply.
  ProductData* pProduct = GetProductData();
  if (pProduct != nullptr &&
      pProduct->GetPDLCommand(FeatureId(DataModelIds::FEAT_MEDIA_TYPE).GetUniqueName(),
                              ValueId(eMediaType).GetValueName(), ProductData::PDL_TYPE_PS, oCommand, nullptr,
                              CXString(), true)) {
    // The product's command goes out as it stands; an empty one queues nothing.
    csText = oCommand.getAsStringValueFromAnsiBuffer();
  } else if (eMediaType >= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_1 &&
             eMediaType <= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_150) {
    // The value's own name serves both as the option name and as the class name, so these types
    // need no table rows. A type whose name is Foo gives option Foo and "1 dict dup
    // /MediaClass(Foo) put setpagedevice". Both ends of the number range are included. The table's
    // Custom1 to Custom5 rows belong to other constants and ask for classes user1 to user5.
    const CXString csKeyword = ValueId(eMediaType).GetValueName();
    csText = FormatPpdFeature(u"MediaType", csKeyword,
                              CXString(u"1 dict dup /MediaClass(") + csKeyword + u") put setpagedevice");
  } else if (eMediaType == DataModelIds::VAL_UNSPECIFIED) {
    // PostScript ignores everything from a percent sign to the end of the line, so this text
    // changes no printer setting. It isn't empty, though, so it passes the check below and is
    // queued like a real command. The closing newline matters: without it, whatever followed on
    // the same line would become part of the comment.
    csText = CXString(u"%%BeginFeature: *MediaType Unspecified - No command generated %%EndFeature\n");
  } else if (eMediaType == DataModelIds::VAL_MEDIA_TYPE_BOND) {
    // Bond is kept out of the table because its class depends on the device: "fine" on a
    // colour-capable one, "fine thick2" on any other. The option name is Bond in both cases.
    csText = FormatPpdFeature(u"MediaType", u"Bond",
                              m_fColorCapable ? u"1 dict dup /MediaClass(fine) put setpagedevice"
                                              : u"1 dict dup /MediaClass(fine thick2) put setpagedevice");
  } else {
    // The remaining types are searched from top to bottom. A type that has no row leaves the text
    // empty, so the method returns false and no default class is sent for it.
    for (const MediaClassCommand& krRow : kaMediaClassCommands) {
      // The row holds a LONG and the request is an enum value, so this compares plain numbers.
      // Keywords and option names play no part in the match.
      if (krRow.lValue == eMediaType) {
        // The option name goes before the command here, the reverse of their order in the row.
        csText = FormatPpdFeature(u"MediaType", krRow.pszOption, krRow.pszCommand);
        break;
      }
    }
  }
  // Reached with an empty text in two ways: the product look-up succeeded but gave an empty
  // command, or no case matched the type. In the first way the fixed table isn't tried, so a
  // product can silence a type by supplying an empty command.
  if (csText.IsEmpty()) return false;
  // The item is filed under the media-type feature, with the any-setup position and the
  // once-and-on-change mode. If it can't be filled, the method leaves before the list is touched.
  if (!FillPdlInsertion(roItem, DataModelIds::FEAT_MEDIA_TYPE, csText, PDLINSERT_ANYSETUP,
                        PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0))
    return false;
  // Must follow the successful fill, because the caller's item carries the new text only from then
  // on.
  roList.AddOrUpdateItem(roItem);
  return true;
}
