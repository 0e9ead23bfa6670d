#pragma once
// The finishing summaries: one finishing item a line, each after "- ";
// where options exclude each other the summary names the first by a fixed
// precedence. The simple form covers the simple finishing selection (staple,
// hole punch, fold, booklet); the production form adds several staple and
// punch positions, coil punch, pads, trimming and perfect binding, and as
// its one write clears the trimming menu selection flag when it shows the
// top-and-bottom trim.
#include "UISummaryGenerator.h"

class PANELKIT_API UIFinishingSummaryGenerator : public UISummaryGenerator {
 public:
  using UISummaryGenerator::UISummaryGenerator;
  CXString generateSummary() override;
};

class PANELKIT_API UIPSGFinishingSummaryGenerator : public UISummaryGenerator {
 public:
  using UISummaryGenerator::UISummaryGenerator;
  CXString generateSummary() override;

 private:
  // At least two of multi-staple, multi-punch and a multi-Z-fold other than off.
  bool isMultipleFinishing();
};
