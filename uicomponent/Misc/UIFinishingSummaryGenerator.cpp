/*
 * Builds the finishing text from current option values, fetching text resources by number and
 * joining them as lines. The simple form collects lines and, when it has none, names what is
 * offered instead. The production form first reads the trimming and pad flags to choose between
 * the trim line, the trimming dialog, the main form and the pad form, several of which return
 * early. There a plain assignment to the text replaces what earlier blocks wrote while += keeps
 * it, so the order of the blocks is the precedence and moving one changes which option is named.
 */
#include "UIFinishingSummaryGenerator.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDescriptors.h"
#include "UIEntryControlData.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// The features are pushed in list order, collection first and leaf last, so the order of the
// arguments is the path to the setting.
SettingIdentifier FinIds(std::initializer_list<int32_t> il) {
  SettingIdentifier o;
  for (int32_t i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

SettingIdentifier FinId(int32_t i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }

CXString FinLine(UINT u) { return CXString(u"- ") + TextResourceLoader::LoadStringW(u) + u"\r\n"; }

const CXString& FinPrefix() {
  static const CXString s_cs(u"- ");
  return s_cs;
}

}  // namespace

CXString UIFinishingSummaryGenerator::generateSummary() {
  CXString cs;
  const bool kfBookletSupported = isSupported(FinId(DM::FEAT_UI_FINSHING_BOOKLET));
  const int32_t kiBooklet = optionValue(FinId(DM::FEAT_UI_FINSHING_BOOKLET));
  // With the fold feature supported, booklet value 111 does not end the summary, so the edge, pad
  // and template lines below can still follow it. In the other branch a chosen booklet returns at
  // once with the same text 4166 and nothing after it.
  if (kfBookletSupported && isSupported(FinId(DM::FEAT_UI_FINSHING_FOLD)) && kiBooklet == DM::VAL_UI_FINSHING_BOOKLET_111) {
    cs = FinLine(4166);
  } else {
    if (kfBookletSupported && kiBooklet != DM::VAL_UNSPECIFIED) return FinLine(4166);
    const int32_t kiSimple = optionValue(FinId(DM::FEAT_UI_FINSHING_SIMPLE));
    // For these two values the single features are skipped, which leaves cs empty and lets the
    // next block print one collective line, 4036 or 487, in their place.
    if (kiSimple != DM::VAL_UI_FINSHING_SIMPLE_MULTIPLE_FINISHING && kiSimple != DM::VAL_UI_FINSHING_SIMPLE_ADVANCED_STAPLING)
      for (int32_t i : {DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, DM::FEAT_UI_FINSHING_HOLE_PUNCH,
                        DM::FEAT_UI_FINSHING_FOLD})
        addFinishingFeature(cs, FinId(i), FinPrefix());
    // Also reached when the three features gave no text. A simple value other than the three
    // tested here adds nothing, and cs stays empty for the blocks below.
    if (cs.IsEmpty()) {
      if (kiSimple == DM::VAL_UI_FINSHING_SIMPLE_254)
        cs = FinPrefix() +
             valueText(findItem(DM::FEAT_UI_FINSHING_SIMPLE),
                       ValueId(static_cast<DM::tagValueEnum>(kiSimple)), true) +
             u"\r\n";
      else if (kiSimple == DM::VAL_UI_FINSHING_SIMPLE_MULTIPLE_FINISHING)
        cs = FinLine(4036);
      else if (kiSimple == DM::VAL_UI_FINSHING_SIMPLE_ADVANCED_STAPLING)
        cs = FinLine(487);
    }
  }
  if (optionValue(FinId(DM::FEAT_PRIV_UI_PB_REF_EDGE)) != DM::VAL_UNSPECIFIED) cs += FinLine(2719);
  if (optionValue(FinId(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS)) == DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED)
    cs += FinLine(196);
  const SettingIdentifier koTemplate = FinIds({DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE});
  if (isSupported(koTemplate)) {
    const int32_t kiTemplate = optionValue(koTemplate);
    // This entry has no line break at its end. Nothing can follow it, because the last block runs
    // only while cs is empty.
    if (kiTemplate != DM::VAL_UNSPECIFIED)
      cs += FinPrefix() + TextResourceLoader::LoadStringW(3083) + u" " +
            ValueId(static_cast<DM::tagValueEnum>(kiTemplate)).GetDisplayString();
  }
  // With nothing to report, the lines name the supported features, not chosen ones. A fax job
  // skips this and may return an empty text.
  if (cs.IsEmpty() && optionValue(FinId(DM::FEAT_JOB_TYPE)) != DM::VAL_JOB_TYPE_FAX) {
    if (isSupported(FinId(DM::FEAT_UI_FINSHING_SIMPLE_STAPLE))) cs += FinLine(1621);
    if (isSupported(FinId(DM::FEAT_UI_FINSHING_HOLE_PUNCH))) cs += FinLine(3644);
    if (isSupported(FinId(DM::FEAT_UI_FINSHING_FOLD))) cs += FinLine(3501);
  }
  return cs;
}

bool UIPSGFinishingSummaryGenerator::isMultipleFinishing() {
  const int32_t kiStaple = optionValue(FinId(DM::FEAT_UI_FINSHING_MULTI_STAPLE));
  const int32_t kiPunch = optionValue(FinId(DM::FEAT_UI_FINSHING_MULTI_PUNCH));
  const int32_t kiZFold = optionValue(FinId(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD));
  // Off is a value of its own and differs from unspecified, so the Z-fold needs both tests. Staple
  // set, punch unset and Z-fold off count 1, which is not multiple; with a punch set as well the
  // count is 2.
  const int kiCount = (kiStaple != DM::VAL_UNSPECIFIED ? 1 : 0) + (kiPunch != DM::VAL_UNSPECIFIED ? 1 : 0) +
                      (kiZFold != DM::VAL_UNSPECIFIED && kiZFold != DM::VAL_UI_FINSHING_MULTI_Z_FOLD_OFF ? 1 : 0);
  return kiCount >= 2;
}

CXString UIPSGFinishingSummaryGenerator::generateSummary() {
  CXString cs;
  const auto kBoolean = [&](int32_t i) {
    bool f = false;
    // The support test comes first because the read is told to assert on an unsupported feature;
    // such a feature counts as false.
    if (isSupported(FinId(i))) m_pFeatureServices->GetBooleanFeature(FinId(i)).GetValue(f, DM::E_ASSERT_IF_UNSUPPORTED);
    return f;
  };
  const auto kSet = [&](int32_t i) { return optionValue(FinId(i)) != DM::VAL_UNSPECIFIED; };
  const auto kAnySupported = [&](std::initializer_list<int32_t> il) {
    for (int32_t i : il)
      if (isSupported(FinId(i))) return true;
    return false;
  };
  const auto kPunchOffered = [&] {
    return kAnySupported({DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, DM::FEAT_UI_FINSHING_3_HOLE_PUNCH,
                          DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, DM::FEAT_UI_COIL_PUNCH});
  };
  // With nothing chosen, the lines of the staples and the punches the printer offers.
  const auto kAddOffered = [&] {
    if (kAnySupported({DM::FEAT_UI_FINSHING_1_STAPLE, DM::FEAT_UI_FINSHING_2_STAPLES,
                       DM::FEAT_UI_FINSHING_4_STAPLES, DM::FEAT_UI_FINSHING_CENTER_STAPLE}))
      cs += FinLine(1621);
    if (kPunchOffered()) cs += FinLine(3644);
  };
  // The flag separates two situations: set, it allows the trim line; clear, it allows the dialog
  // form. If it is set but the trim mode is something else, both blocks are passed over and the
  // main form or the pad form decides.
  const bool kfTrimUpdate = kBoolean(DM::FEAT_PRIV_UI_TRIMMING_SUMMARY_UPDATE);
  const int32_t kiTrimMode = optionValue(
      FinIds({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL, DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM}));
  const bool kfTrimDialog = kBoolean(DM::FEAT_FINISHING_TRIMMING_DIALOG);
  // A: the top-and-bottom trim.
  if (kfTrimUpdate && kiTrimMode == DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM) {
    // Must come before the return, since this path ends here. It makes generating the text change
    // the model, so a caller cannot treat the call as a pure read.
    if (isSupported(FinId(DM::FEAT_PRIV_UI_FINISHINGS_TRIMMING_MENU_SELECTION))) m_pFeatureServices->GetBooleanFeature(FinId(DM::FEAT_PRIV_UI_FINISHINGS_TRIMMING_MENU_SELECTION)).SetValue(false);
    return FinLine(4725);
  }
  // B: the trimming dialog.
  if (!kfTrimUpdate && kfTrimDialog) {
    const std::pair<int32_t, UINT> kaLines[] = {{DM::FEAT_UI_FINSHING_4_STAPLES, 2815},
                                                {DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, 1554},
                                                {DM::FEAT_UI_FINSHING_3_HOLE_PUNCH, 3851},
                                                {DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, 1880}};
    for (const auto& kr : kaLines)
      if (kSet(kr.first)) {
        cs = FinLine(kr.second);
        break;
      }
    if (cs.IsEmpty() && kPunchOffered()) cs += FinLine(3644);
    return cs;
  }
  // C: the main form.
  if (m_pControlData != nullptr) m_oAuxiliary = makeSettingIdentifierFromReference(m_context, m_pControlData->getFeature());
  const int32_t kiOwn = static_cast<int32_t>(m_oAuxiliary.GetLeafFeatureEnum());
  const bool kfPadDialog = kBoolean(DM::FEAT_FINISHING_PAD_DIALOG);
  const bool kfPadUpdate = kBoolean(DM::FEAT_PRIV_UI_PAD_SUMMARY_UPDATE);
  if (optionValue(FinId(DM::FEAT_PRIV_UI_PAD_PRINT_STATUS)) == DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED &&
      kfPadUpdate)
    return FinLine(196);
  // The pad form at the end is therefore reached only with the pad dialog flag set and the pad
  // update flag clear.
  if (kfPadUpdate || !kfPadDialog) {
    const bool kfBiFold =
        isSupported(FinId(DM::FEAT_UI_FINSHING_BOOKLET)) &&
        isSupported(FinId(DM::FEAT_UI_FINSHING_FOLD)) &&
        optionValue(FinId(DM::FEAT_UI_FINSHING_BOOKLET)) == DM::VAL_UI_FINSHING_BOOKLET_111 &&
        optionValue(FinId(DM::FEAT_UI_FINSHING_FOLD)) == DM::VAL_UI_FINSHING_FOLD_BIFOLD_MULTI_STAPLE;
    if (kfBiFold) {
      const CXString kcsFold = TextResourceLoader::LoadStringW(4662);
      cs = kcsFold + labelSeparator(kcsFold) + TextResourceLoader::LoadStringW(3288) + u" / " +
           TextResourceLoader::LoadStringW(3572) + u"\r\n";
    } else {
      addBooleanFeature(cs, FinId(DM::FEAT_UI_FINSHING_PRINTER_DEF), FinPrefix());
      if (isSupported(FinId(DM::FEAT_UI_FINSHING_BOOKLET)) && kSet(DM::FEAT_UI_FINSHING_BOOKLET))
        cs = FinLine(4166);
      const bool kfMultiFlag = kBoolean(DM::FEAT_UI_FINSHING_MULTI_FLAG);
      if (isMultipleFinishing()) {
        cs = FinLine(4036);
      } else {
        const int32_t kiZFold = isSupported(FinId(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD))
                                    ? optionValue(FinId(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD))
                                    : DM::VAL_UI_FINSHING_MULTI_Z_FOLD_OFF;
        // The table order is the precedence, staples before punches, and the loop stops at the
        // first feature that is set.
        const std::pair<int32_t, UINT> kaLines[] = {
            {DM::FEAT_UI_FINSHING_1_STAPLE, 644},      {DM::FEAT_UI_FINSHING_2_STAPLES, 2315},
            {DM::FEAT_UI_FINSHING_CENTER_STAPLE, 185}, {DM::FEAT_UI_FINSHING_4_STAPLES, 2815},
            {DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, 1554}, {DM::FEAT_UI_FINSHING_3_HOLE_PUNCH, 3851},
            {DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, 1880}, {DM::FEAT_UI_COIL_PUNCH, 1435}};
        bool fLine = false;
        for (const auto& kr : kaLines)
          if (kSet(kr.first)) {
            cs = FinLine(kr.second);
            fLine = true;
            break;
          }
        if (!fLine) {
          // A fold that is set but shown in the trimming summary gives no line at all, since the
          // second branch requires the fold to be unset.
          if (kSet(DM::FEAT_UI_FINSHING_FOLD) &&
              kiOwn != DM::FEAT_PRIV_UI_TRIMMING_FINISHING_SUMMARY)
            addFinishingFeature(cs, FinId(DM::FEAT_UI_FINSHING_FOLD), FinPrefix());
          else if (!kSet(DM::FEAT_UI_FINSHING_FOLD) && kfMultiFlag &&
                   isSupported(FinId(DM::FEAT_UI_FINSHING_MULTI_Z_FOLD)) &&
                   kiZFold == DM::VAL_MULTI_Z_FOLD_UNNAMED_9786)
            cs = FinLine(4259);
        }
      }
    }
    if (kiOwn != DM::FEAT_PRIV_UI_PAD_FINISHING_SUMMARY &&
        kiOwn != DM::FEAT_PRIV_UI_TRIMMING_FINISHING_SUMMARY)
      addFinishingFeature(cs, FinId(DM::FEAT_UI_FINSHING_BIND), FinPrefix());
    addBooleanFeature(cs, FinId(DM::FEAT_UI_FINSHING_BOOKLET_MAKER), FinPrefix());
    // A fixed line stands for the template here; the simple form appends the template's display
    // name instead.
    if (optionValue(FinIds({DM::FEAT_FINISHINGS_COL, DM::FEAT_FINISHING_TEMPLATE})) != DM::VAL_UNSPECIFIED)
      cs += FinLine(4286);
    if (kiOwn != DM::FEAT_PRIV_UI_PAD_FINISHING_SUMMARY &&
        kiOwn != DM::FEAT_PRIV_UI_TRIMMING_FINISHING_SUMMARY)
      addBooleanFeature(cs, FinId(DM::FEAT_PRIV_UI_PERFECT_BIND_STATUS), FinPrefix());
    if (cs.IsEmpty()) {
      kAddOffered();
      if (isSupported(FinId(DM::FEAT_UI_FINSHING_FOLD))) cs += FinLine(3501);
      if (cs.IsEmpty()) cs += FinLine(1006);
    }
    // Drops the final line break, so "- A\r\n- B\r\n" with 10 characters becomes the first 8. The
    // length test keeps the indexes from going below 0. The early returns above and the pad form
    // keep their break.
    const int kcch = cs.GetLength();
    if (kcch >= 2 && cs[kcch - 2] == u'\r' && cs[kcch - 1] == u'\n') cs = cs.Left(kcch - 2);
    return cs;
  }
  // The pad form.
  for (const auto& kr : {std::pair<int32_t, UINT>{DM::FEAT_UI_FINSHING_1_STAPLE, 644},
                         {DM::FEAT_UI_FINSHING_2_STAPLES, 2315},
                         {DM::FEAT_UI_FINSHING_4_STAPLES, 2815}})
    if (kSet(kr.first)) cs = FinLine(kr.second);
  // Replaces a line left by the loop above, which has no break and so lets four staples win over
  // two and two over one. A centre staple also bars the punches from being named.
  if (kSet(DM::FEAT_UI_FINSHING_CENTER_STAPLE)) {
    cs = FinLine(185);
  } else {
    // Here a punch replaces a staple line, the reverse of the main form, where staples come first.
    // Coil punch also has its own text in this form, 1402 instead of 1435.
    for (const auto& kr : {std::pair<int32_t, UINT>{DM::FEAT_UI_FINSHING_2_HOLE_PUNCH, 1554},
                           {DM::FEAT_UI_FINSHING_3_HOLE_PUNCH, 3851},
                           {DM::FEAT_UI_FINSHING_4_HOLE_PUNCH, 1880},
                           {DM::FEAT_UI_COIL_PUNCH, 1402}})
      if (kSet(kr.first)) {
        cs = FinLine(kr.second);
        break;
      }
  }
  // Tested last so that the collective line overrides whichever single line was chosen above.
  if (isMultipleFinishing()) cs = FinLine(4036);
  if (cs.IsEmpty()) {
    kAddOffered();
    if (cs.IsEmpty()) cs += FinLine(1006);
  }
  return cs;
}
