#pragma once
// The reference contexts of one setting, most specific first: the setting's
// leaf under variations of its context (context features left out, one
// exchanged for its "-context" feature or back), round after round with the
// outermost context feature dropped, and last the leaf alone at job level
// (skipped for a default look-up of a list of attributes). Each call does the
// work of one context. A look-up stops as soon as a context holds what it
// needs; asking past the end is reported and answers the initial identifier.
// Contexts of six or more features are reported and walked in part.
#include <vector>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"
#include "SettingIdentifier.h"

class HUBMODEL_API CapabilityAndDefaultReferenceContextGenerator {
 public:
  // fCapability: a capability look-up (true) or a default look-up (false).
  CapabilityAndDefaultReferenceContextGenerator(const SettingIdentifier& kroInitial, bool fCapability);
  ~CapabilityAndDefaultReferenceContextGenerator();
  CapabilityAndDefaultReferenceContextGenerator(const CapabilityAndDefaultReferenceContextGenerator&) = delete;
  CapabilityAndDefaultReferenceContextGenerator& operator=(const CapabilityAndDefaultReferenceContextGenerator&) =
      delete;

  // Splits the initial identifier and restarts the walk from the full context.
  void ReturnToInitialState();
  bool IsInitialized() const { return m_fInitialized; }
  // Both start the walk on first use.
  bool MoreContextsAvailable();
  OdqUniquePtr<SettingIdentifier> GenerateNextReferenceContext();
  // The last context made from components was the plain (unconverted) form
  // of its subset; the job-level context leaves it as it was.
  bool WasLastContextUnconverted() const { return m_fLastContextUnconverted; }

 private:
  typedef std::vector<OdqSharedPtr<SettingIdentifier>> Components;

  // One context of the subset: its plain form, or its next converted form;
  // the pending flag is cleared with the subset's last converted form.
  OdqUniquePtr<SettingIdentifier> ProcessComponentsForXxxContextVariations(const Components& krvSubset,
                                                                           bool& rfPending);
  Components Subset(std::initializer_list<size_t> kIndexes) const;
  void ResetRound();

  bool m_fCapability;
  bool m_fSkipJobLevel;
  SettingIdentifier m_oInitial;
  OdqUniquePtr<SettingIdentifier> m_upoInitialFeatureIdWithContextWithoutLeafFeature;
  OdqUniquePtr<SettingIdentifier> m_upoJobLevelLeaf;
  bool m_fInitialized;
  Components m_vshpoComponents;
  bool m_fJobLevelReturned;
  unsigned int m_uiLevel;
  bool m_fAllComponentsPending;
  bool m_fPairsPending;
  unsigned int m_uiPairIndex;
  bool m_fAllButOnePending;
  unsigned int m_uiAllButOneIndex;
  bool m_fFirstAlonePending;
  bool m_fPlainFormsEnabled;
  bool m_fPlainFormNext;
  unsigned int m_uiConversionCounter;
  bool m_fLastContextUnconverted;
  bool m_fTriplesPending;
  unsigned int m_uiTripleIndex;
};
