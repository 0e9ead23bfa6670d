/*
 * Answers the export and import tests by asking the feature policies whether a setting takes part
 * in the stock list chosen at construction. Both tests deal with capability identifiers first,
 * then share one step that hands the policies' verdict to the base class's Decide(). A filter is
 * copied through Clone(), since the copy constructor is private.
 */
#include "StockListAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeaturePolicies.h"
#include "PlatformTypes.h"

namespace DM = DataModelIds;

namespace {
constexpr unsigned int BEGIN_STOCK_LIST_PARTICIPATE_ENUMS = DM::E_STOCK_LIST_NO_PARTICIPATION;
}

StockListAttributeFilter::StockListAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                                   DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                                   DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures,
                                                   DM::StockListParticipateEnum eStockListParticipate)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN),
      m_eStockListParticipate(eStockListParticipate) {
  // The range is half-open: the no-participation value is the lowest accepted, and the end marker
  // itself already fails. A negative value becomes a large unsigned one and fails the upper bound.
  X_ASSERT(((static_cast<unsigned int>(eStockListParticipate) >= BEGIN_STOCK_LIST_PARTICIPATE_ENUMS) &&
            (static_cast<unsigned int>(eStockListParticipate) <
             DataModelIds::E_NO_MORE_STOCK_LIST_PARTICIPATE_ENUMS)),
           u"StockListParticipateEnumType value of %ld is out of range!",
           static_cast<LONG>(eStockListParticipate));
}

StockListAttributeFilter::StockListAttributeFilter(const StockListAttributeFilter& kroOther) = default;

StockListAttributeFilter::~StockListAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> StockListAttributeFilter::Clone() const {
  // Plain new, because a helper outside the class could not call the private copy constructor.
  return OdqUniquePtr<AttributeFilter>(new StockListAttributeFilter(*this));
}

// pfnSameTest points to a virtual method, so a call through it on this filter comes back to the
// override below and an export question stays an export question.
bool StockListAttributeFilter::Participates(const SettingIdentifier& kroSettingIdWithContext, bool fIsList,
                                            ParticipationTest pfnSameTest) const {
  return Decide(
      kroSettingIdWithContext, fIsList,
      m_kroFeaturePolicies.IsParticipatingInStockList(kroSettingIdWithContext, m_eStockListParticipate),
      pfnSameTest);
}

bool StockListAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                      bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInExport);
}

bool StockListAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                      bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInImport);
}
