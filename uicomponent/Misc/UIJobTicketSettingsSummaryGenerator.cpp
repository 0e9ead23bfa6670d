/*
 * Builds the text summary of a job's settings as indented lines grouped under headings. Tables of
 * sections and items drive it: generateSummary fetches the top table, the section methods call
 * each other for nested tables, and generateFeatureString turns a plain item into one label and
 * value. Text that comes back empty is dropped on the way up, so a heading appears only when
 * something stands below it. Paths are resolved against the feature list handed down, which lets
 * the item code serve the job, a cover, an exception or an insert. m_iQuantity carries the current
 * insert's quantity down to its quantity line.
 */
#include "UIJobTicketSettingsSummaryGenerator.h"

#include "DataModelFeatureServices.h"
#include "ExceptionList.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "InsertList.h"
#include "InsertSummaryItem.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesCapability.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MediaHandler.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "RangeFeatureRef.h"
#include "ResolutionFeatureRef.h"
#include "SpecialPageSummaryItem.h"
#include "SpecialPagesServices.h"
#include "SpecialPagesSummaryItemList.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIEntryControlData.h"
#include "UISummaryGeneratorHelper.h"
#include "UISummaryTables.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

CXString JtLoad(UINT u) { return TextResourceLoader::LoadStringW(u); }

// Ranges, quantities, integer values and the numbers of special pages go through here, so they
// share one format. The resolution pair does not; it is written by its own format string.
CXString JtWhole(int i) { return Number(i).GetStringValue(0, 0.499999, false, false, true); }

// 8 spaces for each level from 0 up to iLevel.
CXString JtIndent(int iLevel) { return CXString(u' ', 8 * (iLevel + 1)); }

// Members that stand in their list as its item 0.
bool JtIsItemZero(int32_t i) { return i == DM::FEAT_SAVE_INFO || i == DM::FEAT_FORMS_COL || i == DM::FEAT_BLACK_ENHANCEMENT_COL || i == DM::FEAT_EDGE_ENHANCEMENT_COL; }

// Item-zero members need the index 0 in the path as well as the feature, or the path would name
// the list and not its entry. Paths built from tables or through top() must therefore come through
// here.
void JtPush(SettingIdentifier& ro, int32_t i) {
  if (JtIsItemZero(i))
    ro.PushFeature(static_cast<DM::tagFeatureEnum>(i), 0u);
  else
    ro.PushFeature(static_cast<DM::tagFeatureEnum>(i));
}

// Both ends count: 6254 to 6257 covers four values.
bool JtIn(int32_t i, int32_t iFirst, int32_t iLast) { return i >= iFirst && i <= iLast; }

// A feature that comes back null counts as not specified. The callers ask IsFeatureSupported first
// and come here only when it says yes.
bool JtSpecified(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  OdqUniquePtr<FeatureRef> apo = p->GetFeature(kro);
  return apo && apo->IsSpecified();
}

}  // namespace

// The quantity of 1 stands until generateSpecialPagesString meets an insert and replaces it.
UIJobTicketSettingsSummaryGenerator::UIJobTicketSettingsSummaryGenerator(const UISummaryControlData* pControlData,
                                                                         DataModelFeatureServices* pFeatureServices,
                                                                         UIDataDrivenStringGenerator* pStringGenerator,
                                                                         const ListOfFeaturesRef& kroContext, int iKind)
    : UISummaryGenerator(pControlData, pFeatureServices, pStringGenerator, kroContext, iKind) {
  m_iQuantity = 1;
}

UIJobTicketSettingsSummaryGenerator::~UIJobTicketSettingsSummaryGenerator() = default;

// The path starts at the root of the model, without the context of any list. Code working inside a
// cover or a special page uses this to reach job-wide settings; paths relative to the current list
// start from GetFeatureIdWithContextRef() instead.
SettingIdentifier UIJobTicketSettingsSummaryGenerator::top(std::initializer_list<int32_t> il) const {
  SettingIdentifier o;
  for (int32_t i : il) JtPush(o, i);
  return o;
}

// The separator is chosen from the label's own text, so the label is loaded once and then used for
// both.
CXString UIJobTicketSettingsSummaryGenerator::labelled(UINT uLabel, const CXString& krcsValue) const {
  const CXString kcsLabel = JtLoad(uLabel);
  return kcsLabel + labelSeparator(kcsLabel) + krcsValue;
}

// The entry point. The methods below use m_pFeatureServices without testing it, so the null test
// here must stay ahead of them.
CXString UIJobTicketSettingsSummaryGenerator::generateSummary() {
  if (m_pFeatureServices == nullptr) return CXString();
  const SummaryTable koTop = getSummaryTable("JtTop");
  // Top sections are set apart by a blank line and start at level 0, which indents their items by
  // 8 spaces.
  return generateJobTicketSectionListString(m_pFeatureServices->GetFeatures(), koTop.pSections, koTop.iSectionCount,
                                            u"\r\n\r\n", 0);
}

// Joins the sections that have text. It and generateJobTicketSectionString call each other, one
// level deeper for each nesting, so the depth is set by the tables. With three sections of which
// the second is empty, the result is first, separator, third. A null pSections gives an empty
// string.
CXString UIJobTicketSettingsSummaryGenerator::generateJobTicketSectionListString(const ListOfFeaturesRef& kroList,
                                                                                 const SummarySection* pSections,
                                                                                 int iCount,
                                                                                 const char16_t* pszSeparator,
                                                                                 int iLevel) {
  CXString cs;
  // A flag and not i == 0, because the first sections may be empty and the separator belongs only
  // between texts already written.
  bool fFirst = true;
  for (int i = 0; i < iCount && pSections != nullptr; ++i) {
    const CXString kcs = generateJobTicketSectionString(kroList, pSections[i], iLevel, true, nullptr);
    if (kcs.IsEmpty()) continue;
    if (!fFirst) cs += pszSeparator;
    cs += kcs;
    fFirst = false;
  }
  return cs;
}

// Gathers the lines of one section first and adds the heading afterwards, once it is known that
// there is a line to head. pPage is the exception or insert being described; it is null for
// ordinary sections, and the two page label items then yield nothing.
CXString UIJobTicketSettingsSummaryGenerator::generateJobTicketSectionString(const ListOfFeaturesRef& kroList,
                                                                             const SummarySection& krSection,
                                                                             int iLevel, bool fWithHeading,
                                                                             const SpecialPageSummaryItem* pPage) {
  std::vector<CXString> v;
  for (int32_t i = 0; i < krSection.iItemCount && krSection.pItems != nullptr; ++i) {
    const SummaryItem& kr = krSection.pItems[i];
    CXString cs;
    switch (kr.eType) {
      case SUMMARY_ITEM_EXCEPTION_PAGES_LABEL:
      case SUMMARY_ITEM_INSERT_LABEL:
        if (pPage != nullptr) {
          // With no page string to show, text 1565 stands alone in place of the label and pages.
          const CXString kcsPages = pPage->GetPagesControlString();
          cs = kcsPages.IsEmpty() ? JtLoad(1565)
                                  : labelled(kr.eType == SUMMARY_ITEM_EXCEPTION_PAGES_LABEL ? 3854 : 812, kcsPages);
        }
        break;
      // The finishing and booklet texts may run over several lines. They take iLevel to indent
      // their second and later lines themselves, as the loop at the end of this method indents
      // only the start of each item.
      case SUMMARY_ITEM_FINISHING_LIST:
        cs = generateFinishingListString(iLevel);
        break;
      case SUMMARY_ITEM_BOOKLET_LIST:
        cs = generateBookletListString(iLevel);
        break;
      case SUMMARY_ITEM_NESTED_SECTIONS:
        // For this item type iPathLength holds the number of nested sections, not the length of a
        // feature path. With one nested section at level 0, its heading follows 8 spaces and its
        // items follow 16.
        cs = generateJobTicketSectionListString(kroList, kr.pSections, kr.iPathLength, u"\r\n", iLevel + 1);
        break;
      case SUMMARY_ITEM_FRONT_COVER:
      case SUMMARY_ITEM_BACK_COVER: {
        // Keeps its default value when the cover options are not supported; the cover is then
        // shown only if that value is one of those tested below.
        ValueId oCovers;
        const SettingIdentifier koOptions = top({DM::FEAT_COVER_OPTIONS});
        if (m_pFeatureServices->IsFeatureSupported(koOptions, true)) readOption(koOptions, oCovers);
        const int32_t ki = static_cast<int32_t>(oCovers.GetValueEnum());
        const bool kfFront = kr.eType == SUMMARY_ITEM_FRONT_COVER;
        // Either of the two "both" values shows both covers. Otherwise 7761 shows only the front
        // and 7762 only the back.
        const bool kfShown = ki == DM::VAL_COVER_OPTIONS_BOTH_SAME || ki == DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT ||
                             ki == (kfFront ? 7761 : 7762);
        const SettingIdentifier koCover = top({kfFront ? 197 : DM::FEAT_COVER_BACK});
        if (kfShown && m_pFeatureServices->IsFeatureSupported(koCover, true)) {
          // The cover's own feature list replaces kroList here, so the paths in the nested tables
          // are resolved inside the cover and not at the job.
          cs = generateJobTicketSectionListString(m_pFeatureServices->GetListOfFeatures(koCover), kr.pSections,
                                                  kr.iPathLength, u"\r\n", iLevel + 1);
          // The extra line break, together with the one that joins items below, leaves a blank
          // line between the cover and the next item.
          if (!cs.IsEmpty()) cs += u"\r\n";
        }
        break;
      }
      case SUMMARY_ITEM_EXCEPTION_PAGES:
      case SUMMARY_ITEM_INSERTS: {
        // Exceptions and inserts use just the first nested section, as the pattern for each entry,
        // so there must be at least one.
        if (kr.pSections == nullptr || kr.iPathLength < 1) break;
        // The entries are handed on by reference and pointer while the text is built, so the list
        // has to outlive the call to generateSpecialPagesString.
        SpecialPagesSummaryItemList oList;
        SpecialPagesServices& roServices = m_pFeatureServices->GetSpecialPagesServices();
        if (kr.eType == SUMMARY_ITEM_EXCEPTION_PAGES)
          roServices.GetExceptions().AddSummaryItemsToSummaryItemList(oList);
        else
          roServices.GetInserts().AddSummaryItemsToSummaryItemList(oList);
        cs = generateSpecialPagesString(oList, kr.pSections[0]);
        if (!cs.IsEmpty()) cs += u"\r\n";
        break;
      }
      // The remaining types are single settings, and generateFeatureString sorts them out by type.
      default:
        cs = generateFeatureString(kroList, kr);
        break;
    }
    // Dropping empty items here keeps blank lines out of the section and lets v.empty() decide
    // whether the section exists at all.
    if (!cs.IsEmpty()) v.push_back(std::move(cs));
  }
  if (v.empty()) return CXString();
  CXString csOut;
  // A heading number of 0 means no heading. Special pages pass fWithHeading as false because
  // generateSpecialPagesString writes the heading itself, with a number after it.
  if (fWithHeading && krSection.iHeading != 0) csOut = JtLoad(static_cast<UINT>(krSection.iHeading)) + u"\r\n";
  const CXString kcsIndent = JtIndent(iLevel);
  for (size_t i = 0; i < v.size(); ++i) {
    if (i != 0) csOut += u"\r\n";
    csOut += kcsIndent + v[i];
  }
  return csOut;
}

// Writes one numbered block for each exception or insert that has text, all from the same section
// table. The number counts blocks written, not entries: if the second of three entries is empty,
// the first and third are numbered 1 and 2.
CXString UIJobTicketSettingsSummaryGenerator::generateSpecialPagesString(SpecialPagesSummaryItemList& roList,
                                                                         const SummarySection& krSection) {
  if (roList.GetSize() == 0) return CXString();
  SpecialPagesServices& roServices = m_pFeatureServices->GetSpecialPagesServices();
  CXString cs;
  int iNumber = 0;
  // GetNextItem keeps its position in the list, so it must be reset before the walk and called
  // once in each pass. The loop variable only limits the number of passes.
  roList.ResetIndex();
  for (uint32_t i = 0; i < roList.GetSize(); ++i) {
    SpecialPageSummaryItem& roEntry = roList.GetNextItem();
    // Must come before the section text is built, because a quantity item in that section prints
    // m_iQuantity and does not read the number from the model.
    if (roEntry.GetSamePageOrderEnum() == SpecialPageSummaryItem::ORDER_INSERT)
      if (const auto* kp = dynamic_cast<const InsertSummaryItem*>(&roEntry)) m_iQuantity = static_cast<int>(kp->GetQuantity());
    // Level 1 puts the entry's lines at 16 spaces, one step in from its heading at 8. The entry's
    // own feature list becomes the base for the paths.
    const CXString kcsText = generateJobTicketSectionString(roServices.GetSpecialPageFeatureRef(roEntry), krSection, 1,
                                                            false, &roEntry);
    if (kcsText.IsEmpty()) continue;
    ++iNumber;
    // From the second block on, the heading's 8 spaces are written here. The first block gets its
    // indent from generateJobTicketSectionString, which indents the start of the whole item.
    if (iNumber > 1) cs += CXString(u"\r\n\r\n") + CXString(u' ', 8);
    cs += JtLoad(static_cast<UINT>(krSection.iHeading)) + u" " + JtWhole(iNumber) + u":\r\n" + kcsText;
  }
  return cs;
}

// Takes the value's text from the finishings record, whatever setting the caller read. That is how
// generateBookletListString can word a booklet fold as a finishing value. Without the record the
// result is empty, with no label left standing.
CXString UIJobTicketSettingsSummaryGenerator::generateFinishingValueString(UINT uLabel, int32_t iValue) {
  const UISummaryItemRecord* kpItem = findItem(DM::FEAT_FINISHINGS);
  if (kpItem == nullptr) return CXString();
  return labelled(uLabel, valueText(kpItem, ValueId(static_cast<DM::tagValueEnum>(iValue)), true));
}

// Turns the list of finishing values into one line each, then adds the combined fold and the
// finishing template. Values that match no case add nothing.
CXString UIJobTicketSettingsSummaryGenerator::generateFinishingListString(int iLevel) {
  std::vector<CXString> v;
  const SettingIdentifier koFinishings = top({DM::FEAT_FINISHINGS});
  // The two halves of a combined fold arrive as separate list values, in whatever order. They are
  // kept here until the loop ends; 0 means not found, and a later value in the same range replaces
  // an earlier one.
  int32_t iFirstFold = 0, iSecondFold = 0;
  if (m_pFeatureServices->IsFeatureSupported(koFinishings, true)) {
    ListOfValuesRef oList = m_pFeatureServices->GetListOfValues(koFinishings);
    for (unsigned int i = 0; i < oList.GetNumItems(); ++i) {
      ValueId oValue;
      oList.GetOptionFeature(i).GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
      const int32_t k = static_cast<int32_t>(oValue.GetValueEnum());
      // Each value takes one of three ways: a complete text in cs, a label number in uLabel that
      // still needs the value's text, or a fold half stored for later. In the last case both stay
      // empty and no line is added.
      UINT uLabel = 0;
      CXString cs;
      if (k == DM::VAL_FIN_BOOKLET_MAKER)
        cs = JtLoad(2766);
      else if (k == DM::VAL_FIN_BOOKLET_FOLD_STAPLE)
        cs = JtLoad(3686);
      else if (k == DM::VAL_FIN_BOOKLET_FOLD)
        cs = JtLoad(3288);
      else if (JtIn(k, 6254, 6257) || k == DM::VAL_FINISHINGS_259 || k == DM::VAL_FINISHINGS_260 || k == DM::VAL_FINISHINGS_261 ||
               k == DM::VAL_FINISHINGS_262)
        uLabel = 644;
      else if (JtIn(k, 6258, 6261) || JtIn(k, 11259, 11262)) uLabel = 2315;
      else if (JtIn(k, 6262, 6265)) uLabel = 185;
      else if (k == DM::VAL_FIN_ZFOLD_HALFSHEET_LB || k == DM::VAL_FIN_ZFOLD_HALFSHEET_RB)
        uLabel = 4259;
      else if (k == DM::VAL_FIN_BOUND_LEFT || k == DM::VAL_FIN_BOUND_RIGHT)
        uLabel = 395;
      else if (JtIn(k, 6279, 6284)) uLabel = 4662;
      else if (JtIn(k, 6287, 6290)) uLabel = 1402;
      else if (JtIn(k, 6291, 6294)) uLabel = 2815;
      else if (JtIn(k, 6266, 6269)) iSecondFold = k;
      else if (JtIn(k, 6270, 6272)) iFirstFold = k;
      // For example, value 6255 lies in 6254 to 6257, so it gets label 644 followed by its own
      // text from the finishings record.
      if (uLabel != 0) cs = generateFinishingValueString(uLabel, k);
      if (!cs.IsEmpty()) v.push_back(std::move(cs));
    }
  }
  const UISummaryItemRecord* kpFinishings = findItem(DM::FEAT_FINISHINGS);
  // The line needs both halves: the text of the first serves as the label and the second as its
  // value. With 6270 and 6267 in the list, the text of 6270 comes first, then the separator, then
  // that of 6267.
  if (iFirstFold != 0 && iSecondFold != 0 && kpFinishings != nullptr) {
    const CXString kcsFirst = valueText(kpFinishings, ValueId(static_cast<DM::tagValueEnum>(iFirstFold)), false);
    v.push_back(kcsFirst + labelSeparator(kcsFirst) +
                valueText(kpFinishings, ValueId(static_cast<DM::tagValueEnum>(iSecondFold)), true));
  }
  // Stands outside the finishings test above, so a template is shown even when the plain
  // finishings list is not supported.
  const SettingIdentifier koTemplate = top({DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE});
  if (m_pFeatureServices->IsFeatureSupported(koTemplate, true)) {
    CXString cs = generateFeatureAndValueString(m_pFeatureServices->GetOptionFeature(koTemplate),
                                                DM::FEAT_FINISHING_TEMPLATE);
    if (!cs.IsEmpty()) v.push_back(std::move(cs));
  }
  CXString csOut;
  // The first line goes out without indent because the caller puts it there; indenting it here
  // would double it.
  for (size_t i = 0; i < v.size(); ++i) csOut += i == 0 ? v[i] : CXString(u"\r\n") + JtIndent(iLevel) + v[i];
  return csOut;
}

// Describes booklet folding, trimming and perfect binding. The whole text hangs on the finishings
// collection being supported and specified; this includes the trim line, although its setting lies
// outside that collection.
CXString UIJobTicketSettingsSummaryGenerator::generateBookletListString(int iLevel) {
  const SettingIdentifier koFinishingsCol = top({DM::FEAT_FINISHINGS_COL});
  if (!m_pFeatureServices->IsFeatureSupported(koFinishingsCol, true) ||
      !JtSpecified(m_pFeatureServices, koFinishingsCol))
    return CXString();
  // An option that is not supported comes back as the number of a default ValueId. The tests
  // against VAL_UNSPECIFIED below rely on that default being unspecified.
  const auto kOption = [&](std::initializer_list<int32_t> il) {
    const SettingIdentifier ko = top(il);
    ValueId o;
    if (m_pFeatureServices->IsFeatureSupported(ko, true)) readOption(ko, o);
    return static_cast<int32_t>(o.GetValueEnum());
  };
  std::vector<CXString> v;
  const int32_t kiFold =
      kOption({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_FOLD_TYPE});
  // Only VAL_BOOKLET_STAPLE_TYPE_NONE gives text 3288, the one the finishing list uses for a plain
  // booklet fold. Every other staple value gives 3686, its text for fold and staple.
  if (kiFold == DM::VAL_BOOKLET_FOLD_TYPE_SHORT_EDGE_N_SHEET_CONVEX)
    v.push_back(JtLoad(kOption({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING,
                                DM::FEAT_BOOKLET_STAPLE_TYPE}) == DM::VAL_BOOKLET_STAPLE_TYPE_NONE
                           ? 3288
                           : 3686));
  else if (kiFold == DM::VAL_BOOKLET_FOLD_TYPE_SHORT_EDGE_SINGLE_SHEET_CONVEX) v.push_back(generateFinishingValueString(4662, DM::VAL_FIN_BIFOLD_PO));
  else if (kiFold == DM::VAL_BOOKLET_FOLD_TYPE_SHORT_EDGE_SINGLE_SHEET_CONCAVE) v.push_back(generateFinishingValueString(4662, DM::VAL_FIN_BIFOLD_PI));
  const int32_t kiSquare =
      kOption({DM::FEAT_FINISHINGS_COL, DM::FEAT_BOOKLET_MAKING, DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE});
  if (kiSquare != DM::VAL_UNSPECIFIED && kiSquare != DM::VAL_BOOKLET_SQUARE_FOLD_TYPE_NORMAL) v.push_back(JtLoad(2488));
  if (kOption({DM::FEAT_ENABLE_BOOKLET_TRIM}) != DM::VAL_UNSPECIFIED) v.push_back(JtLoad(1046));
  const SettingIdentifier koEdge =
      top({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, DM::FEAT_PERFECT_BIND_REFERENCE_EDGE});
  // The edge itself is not shown; that one was specified is enough for the line.
  if (m_pFeatureServices->IsFeatureSupported(koEdge, true) && JtSpecified(m_pFeatureServices, koEdge))
    v.push_back(JtLoad(2719));
  CXString csOut;
  bool fFirst = true;
  for (const CXString& krcs : v) {
    // generateFinishingValueString can return an empty text when the finishings record is absent,
    // so empties are skipped here and a flag, not an index, marks the first line.
    if (krcs.IsEmpty()) continue;
    csOut += fFirst ? krcs : CXString(u"\r\n") + JtIndent(iLevel) + krcs;
    fFirst = false;
  }
  return csOut;
}

// Picks at most one line, always under label 1789. The order is the precedence: saving the job,
// then saving as a form, then holding the job indefinitely. A block whose value matches none of
// its cases falls through to the next one.
CXString UIJobTicketSettingsSummaryGenerator::saveDispositionString() {
  const auto kSupported = [&](std::initializer_list<int32_t> il) {
    return m_pFeatureServices->IsFeatureSupported(top(il), true);
  };
  // The disposition counts only if the save info, item 0 of its list, is specified too. The
  // support tests come first so that neither setting is asked for when it does not exist.
  if (kSupported({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION}) &&
      kSupported({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO}) &&
      JtSpecified(m_pFeatureServices, top({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO}))) {
    ValueId o;
    readOption(top({DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_DISPOSITION}), o);
    if (o.GetValueEnum() == DataModelIds::VAL_SAVE_DISPOSITION_ONLY) return labelled(1789, JtLoad(1958));
    if (o.GetValueEnum() == DataModelIds::VAL_SAVE_DISPOSITION_PRINT_SAVE) return labelled(1789, JtLoad(2854));
  }
  if (kSupported({DM::FEAT_FORM_SAVE}) && JtSpecified(m_pFeatureServices, top({DM::FEAT_FORM_SAVE}))) {
    ValueId o;
    if (kSupported({DM::FEAT_FORM_SAVE, DM::FEAT_FORM_SAVE_DISPOSITION}))
      readOption(top({DM::FEAT_FORM_SAVE, DM::FEAT_FORM_SAVE_DISPOSITION}), o);
    // Only VAL_SAVE_DISPOSITION_NONE holds the line back. The disposition member may be
    // unsupported, in which case o keeps its default value.
    if (o.GetValueEnum() != DataModelIds::VAL_SAVE_DISPOSITION_NONE) return labelled(1789, JtLoad(8));
  }
  if (kSupported({DM::FEAT_JOB_HOLD_UNTIL})) {
    ValueId o;
    readOption(top({DM::FEAT_JOB_HOLD_UNTIL}), o);
    if (o.GetValueEnum() == DataModelIds::VAL_JOB_HOLD_UNTIL_INDEFINITE) return labelled(1789, JtLoad(2567));
  }
  return CXString();
}

// Makes the line for a single setting. The path must be supported and, unless the item is always
// shown, belong to the ticket; only then does the type choose how the value is read and worded. An
// empty result tells the section to leave the line out.
CXString UIJobTicketSettingsSummaryGenerator::generateFeatureString(const ListOfFeaturesRef& kroList,
                                                                    const SummaryItem& krItem) {
  // These two types have no wording in this summary, so a table that uses them is a programming
  // error and asserts.
  if (krItem.eType == SUMMARY_ITEM_VALUE || krItem.eType == SUMMARY_ITEM_MEDIA_COLOR) {
    X_ASSERT((false), u"Invalid summary type for job ticket summary");
    return CXString();
  }
  // Starting from the context of kroList makes one table entry work in several places: the same
  // path leads to the job's setting, a cover's or an insert's, depending on the list passed in.
  SettingIdentifier oSetting = kroList.GetFeatureIdWithContextRef();
  for (int32_t i = 0; i < krItem.iPathLength && krItem.peFeatures != nullptr; ++i) JtPush(oSetting, krItem.peFeatures[i]);
  // An unsupported setting has nothing to show (and no list to ask).
  if (!m_pFeatureServices->IsFeatureSupported(oSetting, true)) return CXString();
  const DM::tagFeatureEnum keLeaf = oSetting.GetLeafFeatureEnum();
  // Ticket membership is known to the list that holds the setting, so the parent is asked about
  // the leaf. m_fOnlyJobTicketSettings narrows the test from settings that would be saved in a
  // ticket to those loaded from one. If the list has no capabilities, the setting is not shown.
  if (!krItem.fAlwaysShow) {
    OdqUniquePtr<const ListOfFeaturesCapability> apoCaps =
        m_pFeatureServices->GetListOfFeatures(oSetting.GetContextCopy()).GetListOfFeaturesCapabilities();
    const bool kfInTicket = apoCaps && (m_fOnlyJobTicketSettings ? apoCaps->IsLoadedFromJtkf(FeatureId(keLeaf))
                                                      : apoCaps->IsSavedInJtkf(FeatureId(keLeaf)));
    if (!kfInTicket) return CXString();
  }
  MediaHandler* pMedia = mediaHandler();
  UISummaryGeneratorHelper oHelper(m_pControlData, m_pFeatureServices, m_pStringGenerator, kroList);
  // Gives, for example, the label followed by "2 - 5". It does not test support, so the caller
  // must have done so for the path it passes.
  const auto kRange = [&](const SettingIdentifier& kro, UINT uLabel) {
    RangeFeatureRef o = m_pFeatureServices->GetRangeFeature(kro);
    int iLower = 0, iUpper = 0;
    if (!o.IsSpecified() || !o.GetValue(iLower, iUpper, DM::E_ASSERT_IF_UNSUPPORTED)) return CXString();
    return labelled(uLabel, JtWhole(iLower) + u" - " + JtWhole(iUpper));
  };
  switch (krItem.eType) {
    case SUMMARY_ITEM_OPTION:
      return generateFeatureAndValueString(m_pFeatureServices->GetOptionFeature(oSetting), keLeaf);
    case SUMMARY_ITEM_STRING: {
      CXString cs;
      StringFeatureRef o = m_pFeatureServices->GetStringFeature(oSetting);
      // The empty test has to be made here, because generateStringFeatureString would print the
      // label with nothing after it.
      if (!o.GetValue(cs, DM::E_ASSERT_IF_UNSUPPORTED) || cs.IsEmpty()) return CXString();
      return generateStringFeatureString(o, keLeaf);
    }
    case SUMMARY_ITEM_INTEGER:
      return generateIntegerFeatureString(m_pFeatureServices->GetIntegerFeature(oSetting), keLeaf);
    case SUMMARY_ITEM_MEDIA_SIZE: {
      // The item's own path served only for the tests above. The size shown is read from the
      // effective collection under the same context, a different path that needs its own support
      // test.
      SettingIdentifier oSize = kroList.GetFeatureIdWithContextRef();
      for (int32_t i : {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION})
        oSize.PushFeature(static_cast<DM::tagFeatureEnum>(i));
      if (!m_pFeatureServices->IsFeatureSupported(oSize, true)) return CXString();
      return generateFeatureAndValueString(m_pFeatureServices->GetOptionFeature(oSize),
                                           DM::FEAT_MEDIA_SIZE_OPTION);
    }
    case SUMMARY_ITEM_COATING:
      // Coating gets its own line only when the media handler treats it as independent of the
      // media type. Without a handler that cannot be known, and the line is left out. The hole
      // count below follows the same rule.
      if (pMedia == nullptr || !pMedia->IsCoatingIndependentFromMediaType()) return CXString();
      return oHelper.generateCoatingString(kroList);
    case SUMMARY_ITEM_HOLE_COUNT:
      if (pMedia == nullptr || !pMedia->IsDrilledIndependentFromMediaType()) return CXString();
      return generateFeatureAndValueString(m_pFeatureServices->GetOptionFeature(oSetting), keLeaf);
    case SUMMARY_ITEM_IMAGE_SHIFT:
      return oHelper.generateImageShiftText(kroList, oSetting);
    case SUMMARY_ITEM_QUANTITY:
      // The setting decides only whether the line appears. The number is the one
      // generateSpecialPagesString stored for the current insert.
      if (!m_pFeatureServices->GetIntegerFeature(oSetting).IsSpecified()) return CXString();
      return labelled(3103, JtWhole(m_iQuantity));
    case SUMMARY_ITEM_NON_ZERO_INTEGER: {
      int i = 0;
      IntegerFeatureRef o = m_pFeatureServices->GetIntegerFeature(oSetting);
      // Zero is treated like a value that could not be read, so no line is written for it.
      if (!o.GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED) || i == 0) return CXString();
      return generateIntegerFeatureString(o, keLeaf);
    }
    case SUMMARY_ITEM_OPTION_UNLESS_NONE:
      return generateFeatureAndValueString(m_pFeatureServices->GetOptionFeature(oSetting), keLeaf,
                                           {DM::VAL_SEPARATOR_SHEETS_TYPE_NONE});
    case SUMMARY_ITEM_PAGE_RANGES:
      // Reads the job's page ranges from the root, whatever list or path the item came with, so
      // the support test above does not cover it. SUMMARY_ITEM_PAGE_RANGE uses the item's own path
      // instead.
      if (!m_pFeatureServices->IsFeatureSupported(top({DM::FEAT_PAGE_RANGES}), true)) return CXString();
      return kRange(top({DM::FEAT_PAGE_RANGES}), 2763);
    case SUMMARY_ITEM_RESOLUTION: {
      const SettingIdentifier ko = top({DM::FEAT_PRINTER_RESOLUTION});
      ResolutionFeatureRef o = m_pFeatureServices->GetResolutionFeature(ko);
      int iCross = 0, iFeed = 0, iUnits = 0;
      if (!o.IsSpecified() || !o.GetValue(iCross, iFeed, iUnits, DM::E_ASSERT_IF_UNSUPPORTED)) return CXString();
      CXString csValue;
      // Text 3715 is the pattern and has to take two integers, cross first and then feed. The
      // units are read with them but not printed.
      csValue.Format(JtLoad(3715).GetLpcwstr(), iCross, iFeed);
      return labelled(1780, csValue);
    }
    case SUMMARY_ITEM_SAVE_DISPOSITION:
      return saveDispositionString();
    case SUMMARY_ITEM_GLOSS:
      return oHelper.generateGlossString(kroList, oSetting);
    case SUMMARY_ITEM_COLORANT:
      return oHelper.generateColorantString(kroList, oSetting);
    case SUMMARY_ITEM_WHITE:
      return oHelper.generateWhiteString(kroList, oSetting);
    case SUMMARY_ITEM_PAGE_RANGE:
      return kRange(oSetting, 4769);
    default:
      return CXString();
  }
}

// Returns label, separator and value text, or nothing for an unspecified or excluded value. Those
// tests come before the record lookup, so the assert fires only when a value that should be shown
// has no record.
CXString UIJobTicketSettingsSummaryGenerator::generateFeatureAndValueString(const OptionFeatureRef& kroOption,
                                                                            DM::tagFeatureEnum eFeature,
                                                                            const std::vector<int32_t>& krvExcluded) {
  ValueId oValue;
  kroOption.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  const int32_t kiValue = static_cast<int32_t>(oValue.GetValueEnum());
  if (kiValue == DM::VAL_UNSPECIFIED) return CXString();
  for (int32_t i : krvExcluded)
    if (i == kiValue) return CXString();
  const UISummaryItemRecord* kpItem = findItem(eFeature);
  if (kpItem == nullptr) {
    X_ASSERT((false), u"Feature %d not found in summary data", static_cast<int>(eFeature));
    return CXString();
  }
  const CXString kcsLabel = labelOf(kpItem, eFeature, true);
  return kcsLabel + labelSeparator(kcsLabel) + valueText(kpItem, oValue, true);
}

// Unlike the option version, this looks up the record before reading the value, so a missing
// record asserts even if the number cannot be read. Zero is printed like any other number; callers
// that want it hidden must test first.
CXString UIJobTicketSettingsSummaryGenerator::generateIntegerFeatureString(const IntegerFeatureRef& kroInteger,
                                                                           DM::tagFeatureEnum eFeature) {
  const UISummaryItemRecord* kpItem = findItem(eFeature);
  if (kpItem == nullptr) {
    X_ASSERT((false), u"Feature %d not found in summary data", static_cast<int>(eFeature));
    return CXString();
  }
  int i = 0;
  if (!kroInteger.GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED)) return CXString();
  const CXString kcsLabel = labelOf(kpItem, eFeature, true);
  return kcsLabel + labelSeparator(kcsLabel) + JtWhole(i);
}

// An empty string still yields its label here; generateFeatureString keeps such strings away.
CXString UIJobTicketSettingsSummaryGenerator::generateStringFeatureString(const StringFeatureRef& kroString,
                                                                          DM::tagFeatureEnum eFeature) {
  const UISummaryItemRecord* kpItem = findItem(eFeature);
  if (kpItem == nullptr) {
    X_ASSERT((false), u"Feature %d not found in summary data", static_cast<int>(eFeature));
    return CXString();
  }
  CXString cs;
  if (!kroString.GetValue(cs, DM::E_ASSERT_IF_UNSUPPORTED)) return CXString();
  const CXString kcsLabel = labelOf(kpItem, eFeature, true);
  return kcsLabel + labelSeparator(kcsLabel) + cs;
}
