#pragma once
// The summaries of one group of settings each (colour corrections and
// adjustments, full and highlight colour, trapping, colour effects,
// colour-by-words menus, image shift, perfect-binding cover position and
// trimming, clear coat, additional spot colour, saved settings, form name,
// tray mapping, single and double values). Each writes its own text from
// the base forms and its texts; what it shows when nothing is set is the
// class's own (the unspecified wording, "Same as Job" on an exception page,
// "Unknow Option" for tray mapping, ...).
#include "UISummaryGenerator.h"

#define ORDAN_SUMMARY_GENERATOR_(name)                  \
  class PANELKIT_API name : public UISummaryGenerator { \
   public:                                              \
    using UISummaryGenerator::UISummaryGenerator;       \
    CXString generateSummary() override;                \
  }

// The first item's value alone, on one line without line end.
ORDAN_SUMMARY_GENERATOR_(UISingleValueSummaryGenerator);
// "-" and the value of the colour-output correction and fill items.
ORDAN_SUMMARY_GENERATOR_(UIDoubleValueSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UISavedSettingsSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UIFormNameSummaryGenerator);
// Sentences, a 42-hyphen line, the correction line, the adjustments.
ORDAN_SUMMARY_GENERATOR_(UIColorAdjustmentsSummaryGenerator);
// Empty unless the correction is the custom one.
ORDAN_SUMMARY_GENERATOR_(UIColorCorrectionSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UIPSGFullColorSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UIPSGHighlightColorSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UITrappingSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UIImageObjectClearSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UIPBCoverPostionSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UIPBTrimmingAdjustmentsSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UIColorEffectsSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UIAdditionalSpotColorSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UIImageShiftSummaryGenerator);
ORDAN_SUMMARY_GENERATOR_(UIImageShiftDlgSummaryGenerator);
// The last mapped item's text; "Unknow Option" when none has one.
ORDAN_SUMMARY_GENERATOR_(UITrayMappingSummaryGenerator);

#undef ORDAN_SUMMARY_GENERATOR_

// One colour-by-words menu choice, by the summary kind (18 colours, 19
// magnitude, 20 adjustment), which it keeps.
class PANELKIT_API UICBWMenuSummaryGenerator : public UISummaryGenerator {
 public:
  using UISummaryGenerator::UISummaryGenerator;
  CXString generateSummary() override;
};
