#include "CapabilityAndDefaultReferenceContextGenerator.h"

#include "CapabilityId.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"

namespace {

// The three-component subsets of a five-component context, in walk order.
const size_t kaTriples[6][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {0, 1, 4}, {0, 2, 4}, {0, 3, 4}};

// The feature a component is exchanged for, alone; the component itself
// when there is none.
void PushExchanged(SettingIdentifier& roContext, const OdqUniquePtr<FeatureId>& krapoFeature,
                   const SettingIdentifier& kroComponent) {
  if (krapoFeature)
    roContext.PushFeature(*krapoFeature);
  else
    roContext.PushFullContext(kroComponent);
}

}  // namespace

CapabilityAndDefaultReferenceContextGenerator::CapabilityAndDefaultReferenceContextGenerator(
    const SettingIdentifier& kroInitial, bool fCapability)
    : m_fCapability(fCapability),
      m_fSkipJobLevel(false),
      m_oInitial(kroInitial),
      m_fInitialized(false),
      m_fJobLevelReturned(false),
      m_uiLevel(1),
      m_fAllComponentsPending(true),
      m_fPairsPending(true),
      m_uiPairIndex(1),
      m_fAllButOnePending(true),
      m_uiAllButOneIndex(1),
      m_fFirstAlonePending(true),
      m_fPlainFormsEnabled(false),
      m_fPlainFormNext(true),
      m_uiConversionCounter(0),
      m_fLastContextUnconverted(true),
      m_fTriplesPending(true),
      m_uiTripleIndex(0) {}

CapabilityAndDefaultReferenceContextGenerator::~CapabilityAndDefaultReferenceContextGenerator() = default;

void CapabilityAndDefaultReferenceContextGenerator::ReturnToInitialState() {
  OdqUniquePtr<ListOfValuesItemId> apoItem;
  const SettingId& kroLeaf = m_oInitial.GetSetting(apoItem);
  const bool fCapabilityLeaf = m_oInitial.IsCapabilityIdentifier();
  m_upoJobLevelLeaf.reset();
  if (fCapabilityLeaf || !static_cast<const FeatureId&>(kroLeaf).IsContextParentFeature()) {
    m_upoInitialFeatureIdWithContextWithoutLeafFeature.reset(new SettingIdentifier(m_oInitial.GetContextCopy()));
    if (fCapabilityLeaf)
      m_upoJobLevelLeaf.reset(
          new SettingIdentifier(SettingIdentifier(), static_cast<const CapabilityId&>(kroLeaf)));
    else if (apoItem)
      m_upoJobLevelLeaf.reset(new SettingIdentifier(static_cast<const FeatureId&>(kroLeaf), *apoItem));
    else
      m_upoJobLevelLeaf.reset(new SettingIdentifier(static_cast<const FeatureId&>(kroLeaf)));
  } else {
    m_upoInitialFeatureIdWithContextWithoutLeafFeature.reset(new SettingIdentifier(m_oInitial));
  }
  while (!m_upoInitialFeatureIdWithContextWithoutLeafFeature->IsFeatJob() &&
         !m_upoInitialFeatureIdWithContextWithoutLeafFeature->GetFeatureIdByRef().IsContextParentFeature()) {
    X_VERIFY((m_upoInitialFeatureIdWithContextWithoutLeafFeature->GetFeatureIdByRef().IsContextParentFeature()),
             u"Not expecting this class to be constructed with a FeatureIdWithContext containing a non-parent feature. "
             u"The last FeatureId is a non-parent!\r\n\r\n%s (originally: %s)",
             m_upoInitialFeatureIdWithContextWithoutLeafFeature->GetDumpDisplayString(),
             m_oInitial.GetDumpDisplayString());
    m_upoInitialFeatureIdWithContextWithoutLeafFeature.reset(
        new SettingIdentifier(m_upoInitialFeatureIdWithContextWithoutLeafFeature->GetContextCopy()));
  }
  std::vector<SettingIdentifier> vComponents;
  m_upoInitialFeatureIdWithContextWithoutLeafFeature->GetComponents(vComponents);
  m_vshpoComponents.clear();
  for (SettingIdentifier& roComponent : vComponents)
    m_vshpoComponents.push_back(OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(std::move(roComponent))));
  X_ASSERT((m_vshpoComponents.size() < 6),
           u"CapabilityAndDefaultReferenceContextGenerator is being used to generate contexts for a feature that has 6 "
           u"or more parents (%d). It is not written to handle this many parents. Some possible combinations of "
           u"contexts will be ignored. Please report this message to Selvo. Thanks!\r\n\r\n%s",
           static_cast<int>(m_vshpoComponents.size()), m_oInitial.GetDumpDisplayString());
  m_fJobLevelReturned = m_upoInitialFeatureIdWithContextWithoutLeafFeature->IsFeatJob();
  m_fSkipJobLevel = !m_fCapability && (!m_upoJobLevelLeaf ||
                                       m_upoJobLevelLeaf->GetSyntax() == AttributeValue::AVTE_LISTOFATTRIBUTES);
  ResetRound();
  m_uiTripleIndex = 0;
  m_uiConversionCounter = 0;
  m_fPlainFormsEnabled = false;
  m_fPlainFormNext = true;
  m_fLastContextUnconverted = true;
  m_fInitialized = true;
}

void CapabilityAndDefaultReferenceContextGenerator::ResetRound() {
  m_uiLevel = 1;
  m_fAllComponentsPending = true;
  m_fPairsPending = true;
  m_fAllButOnePending = true;
  m_fFirstAlonePending = true;
  m_fTriplesPending = true;
  m_uiPairIndex = 1;
  m_uiAllButOneIndex = 1;
}

bool CapabilityAndDefaultReferenceContextGenerator::MoreContextsAvailable() {
  if (!m_fInitialized) ReturnToInitialState();
  if (m_fJobLevelReturned) return false;
  return !(m_fSkipJobLevel && !m_fAllComponentsPending && m_vshpoComponents.size() == 1);
}

CapabilityAndDefaultReferenceContextGenerator::Components CapabilityAndDefaultReferenceContextGenerator::Subset(
    std::initializer_list<size_t> kIndexes) const {
  Components vSubset;
  vSubset.reserve(kIndexes.size());
  for (size_t i : kIndexes) vSubset.push_back(m_vshpoComponents[i]);
  return vSubset;
}

OdqUniquePtr<SettingIdentifier> CapabilityAndDefaultReferenceContextGenerator::GenerateNextReferenceContext() {
  if (!m_fInitialized) ReturnToInitialState();
  while (!m_vshpoComponents.empty()) {
    const int n = static_cast<int>(m_vshpoComponents.size());
    if (m_fAllComponentsPending) return ProcessComponentsForXxxContextVariations(m_vshpoComponents, m_fAllComponentsPending);
    for (; static_cast<int>(m_uiLevel) <= n - 1; ++m_uiLevel) {
      const int L = static_cast<int>(m_uiLevel);
      if (L == n - 2) {
        for (; static_cast<int>(m_uiPairIndex) < n; ++m_uiPairIndex, m_fPairsPending = true) {
          if (m_fPairsPending) return ProcessComponentsForXxxContextVariations(Subset({0, m_uiPairIndex}), m_fPairsPending);
        }
        m_uiPairIndex = 1;
      } else if (L == 1) {
        for (; static_cast<int>(m_uiAllButOneIndex) < n; ++m_uiAllButOneIndex, m_fAllButOnePending = true) {
          if (!m_fAllButOnePending) continue;
          // The innermost component is left out first, c1 last.
          Components vSubset;
          vSubset.push_back(m_vshpoComponents[0]);
          for (int j = 1; j < n; ++j)
            if (j != n - static_cast<int>(m_uiAllButOneIndex)) vSubset.push_back(m_vshpoComponents[j]);
          return ProcessComponentsForXxxContextVariations(vSubset, m_fAllButOnePending);
        }
        m_uiAllButOneIndex = 1;
      } else if (L == 2 && n == 5) {
        for (; m_uiTripleIndex < 6; ++m_uiTripleIndex, m_fTriplesPending = true) {
          if (!m_fTriplesPending) continue;
          const size_t* kpTriple = kaTriples[m_uiTripleIndex];
          return ProcessComponentsForXxxContextVariations(Subset({kpTriple[0], kpTriple[1], kpTriple[2]}),
                                                          m_fTriplesPending);
        }
      }
    }
    if (m_fFirstAlonePending && n > 2) return ProcessComponentsForXxxContextVariations(Subset({0}), m_fFirstAlonePending);
    m_vshpoComponents.erase(m_vshpoComponents.begin());
    ResetRound();
  }
  if (!m_fJobLevelReturned && !m_fSkipJobLevel) {
    m_fJobLevelReturned = true;
    return OdqUniquePtr<SettingIdentifier>(m_upoJobLevelLeaf ? new SettingIdentifier(*m_upoJobLevelLeaf)
                                                             : new SettingIdentifier());
  }
  X_UNREACHABLE(u"The job-level context has already been returned, but this method was called again. Caller probably "
                u"didn't check the results of MoreContextsAvailable() first.");
  return OdqUniquePtr<SettingIdentifier>(new SettingIdentifier(m_oInitial));
}

OdqUniquePtr<SettingIdentifier> CapabilityAndDefaultReferenceContextGenerator::ProcessComponentsForXxxContextVariations(
    const Components& krvSubset, bool& rfPending) {
  SettingIdentifier oContext;
  const unsigned int m = static_cast<unsigned int>(krvSubset.size());
  if (m_fPlainFormsEnabled && m_fPlainFormNext) {
    for (const OdqSharedPtr<SettingIdentifier>& krshpoComponent : krvSubset) oContext.PushFullContext(*krshpoComponent);
    m_fPlainFormNext = false;
    m_fLastContextUnconverted = true;
  } else {
    m_fPlainFormsEnabled = true;
    m_fPlainFormNext = false;
    m_fLastContextUnconverted = false;
    const unsigned int uiConverted = m - 1 - m_uiConversionCounter;
    for (unsigned int i = 0; i < m; ++i) {
      const SettingIdentifier& kroComponent = *krvSubset[i];
      const FeatureId& kroFeature = kroComponent.GetFeatureIdByRef();
      if (i == uiConverted) {
        OdqUniquePtr<FeatureId> apoCorrespondingFeature = kroFeature.TryToGetCorrespondingContextFeature();
        if (!apoCorrespondingFeature) apoCorrespondingFeature = kroFeature.TryToGetParentFeatureCorrespondingToThisContextFeature();
        X_VERIFY((0 != apoCorrespondingFeature.get()),
                 u"Not expecting to encounter a FeatureId parent that can't be converted to either an xxx-context "
                 u"parent OR a regular parent! Tell Selvo if you see this message, please:\r\n\r\n%s in %s",
                 m_upoInitialFeatureIdWithContextWithoutLeafFeature->GetDumpDisplayString(),
                 kroFeature.GetDumpDisplayString(true));
        PushExchanged(oContext, apoCorrespondingFeature, kroComponent);
      } else if (kroFeature.IsQtsyContextFeature()) {
        const OdqUniquePtr<FeatureId> apoCorrespondingFeature2 =
            kroFeature.TryToGetParentFeatureCorrespondingToThisContextFeature();
        X_VERIFY((0 != apoCorrespondingFeature2.get()),
                 u"Not expecting to encounter a FeatureId parent that can't be converted from xxx-context parent to a "
                 u"regular parent! Tell Selvo if you see this message, please:\r\n\r\n%s in %s",
                 m_upoInitialFeatureIdWithContextWithoutLeafFeature->GetDumpDisplayString(),
                 kroFeature.GetDumpDisplayString(true));
        PushExchanged(oContext, apoCorrespondingFeature2, kroComponent);
      } else {
        oContext.PushFullContext(kroComponent);
      }
    }
    if (++m_uiConversionCounter == m) {
      m_uiConversionCounter = 0;
      m_fPlainFormNext = true;
      rfPending = false;
    }
  }
  if (m_upoJobLevelLeaf) oContext.PushFullContext(*m_upoJobLevelLeaf);
  return OdqUniquePtr<SettingIdentifier>(new SettingIdentifier(std::move(oContext)));
}
