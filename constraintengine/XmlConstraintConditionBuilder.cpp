/*
 * Collects the pieces of one constraint condition and turns them into a shared Condition or
 * DisableCondition. The value setters store a value and record its kind in m_eSyntax, and
 * GenerateCondition switches on that kind to choose how to build. Media size ranges, page size
 * types and tray types leave the kind at EQTSY_NO_MORE_ENUMS and are told apart by which of their
 * members hold data. The feature has to be known before keywords or integer ranges are added,
 * because both are interpreted against it. Once m_fRefused is set, both generating methods return
 * an empty pointer, so a caller must test the result.
 */
#include "XmlConstraintConditionBuilder.h"

#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "DisableCondition.h"
#include "FeatureInfo.h"
#include "MediaSizeRangeCondition.h"
#include "MediaSizeTypeCondition.h"
#include "OrdanAssert.h"
#include "TrayTypeCondition.h"
#include "ValSet.h"
#include "ValueId.h"
#include "XmlConstraintVocabulary.h"

namespace DM = DataModelIds;
using DataModelIds::FEAT_ANY;
using V = XmlConstraintVocabulary;

namespace {

// The debug category a freshly built condition dumps itself to.
constexpr uint64_t kui64DumpCategory = uint64_t(1) << 46;

// Widens the integer to double, which is exact for every int32_t, and tags it with its unit: 21000
// becomes a dimension of 210 mm.
Dimension Hundredths(int32_t iValue) { return Dimension(static_cast<double>(iValue), Dimension::UNITS_HUNDREDTHS_OF_MMS); }

// Copies the condition to the heap, so callers can pass a temporary and the result outlives the
// generating method.
OdqSharedPtr<Condition> Shared(const Condition& kroCondition) {
  return OdqSharedPtr<Condition>(new Condition(kroCondition));
}

}  // namespace

// EQTSY_NO_MORE_ENUMS serves as the "no value given yet" mark on which GenerateCondition's last
// branch depends. The zero media bounds and kiTrayTypeNotSet likewise mean "not given", so
// changing any of these starting values changes which condition is built. The budget comes from
// the caller, so several builders of one import can draw on the same count of run-time values.
XmlConstraintConditionBuilder::XmlConstraintConditionBuilder(IConstraintsIntegratorMkII& roIntegrator,
                                                             MediaSizeRangeConditionHandler& roMediaSizeRangeHandler,
                                                             MediaSizeTypeConditionHandler& roMediaSizeTypeHandler,
                                                             TrayMediaTypeHandler& roTrayMediaTypeHandler,
                                                             CXString csConstraintGuid,
                                                             XmlConstraintImportBudget& roBudget)
    : m_roIntegrator(roIntegrator),
      m_roMediaSizeRangeHandler(roMediaSizeRangeHandler),
      m_roMediaSizeTypeHandler(roMediaSizeTypeHandler),
      m_roTrayMediaTypeHandler(roTrayMediaTypeHandler),
      m_eSyntax(QtsySyntax::EQTSY_NO_MORE_ENUMS),
      m_iIntegerValue(0),
      m_fBooleanValue(true),
      m_iMediaXMin(0),
      m_iMediaXMax(0),
      m_iMediaYMin(0),
      m_iMediaYMax(0),
      m_iTrayType(kiTrayTypeNotSet),
      m_csConstraintGuid(csConstraintGuid),
      m_roBudget(roBudget),
      m_fRefused(false) {}

// Without a caller's budget the builder passes its own member, so the limit on run-time values
// covers this builder alone. The argument is bound before the members are constructed, so the
// constructor delegated to may store the budget but must not use it.
XmlConstraintConditionBuilder::XmlConstraintConditionBuilder(IConstraintsIntegratorMkII& roIntegrator,
                                                             MediaSizeRangeConditionHandler& roMediaSizeRangeHandler,
                                                             MediaSizeTypeConditionHandler& roMediaSizeTypeHandler,
                                                             TrayMediaTypeHandler& roTrayMediaTypeHandler,
                                                             CXString csConstraintGuid)
    : XmlConstraintConditionBuilder(roIntegrator, roMediaSizeRangeHandler, roMediaSizeTypeHandler,
                                    roTrayMediaTypeHandler, csConstraintGuid, m_oOwnBudget) {}

XmlConstraintConditionBuilder::~XmlConstraintConditionBuilder() = default;

// On failure roFeature keeps its former content and the refusal is remembered, so even a caller
// that ignores the return value gets no condition from the generating methods.
bool XmlConstraintConditionBuilder::LookUpFeature(const CXString& krcsName, FeatureId& roFeature) {
  if (FeatureId::DoesFeatureIdExist(krcsName)) {
    roFeature = FeatureId(krcsName);
    return true;
  }
  // Never a stand-in feature: a condition on the wrong feature would hold
  // or fail for reasons the file does not state.
  X_ASSERT((false), u"Unknown feature name '%s' for constraint with GUID '%s'; the relationship is refused",
           krcsName.GetLpcwstr(), m_csConstraintGuid.GetLpcwstr());
  m_fRefused = true;
  return false;
}

// This setter and the ones below it each overwrite m_eSyntax, so the last one called decides the
// condition. An integer followed by a text builds a text condition, and the stored integer is
// ignored.
void XmlConstraintConditionBuilder::SetIntegerValue(int32_t iValue) {
  m_iIntegerValue = iValue;
  m_eSyntax = QtsySyntax::EQTSY_INTEGER;
}

void XmlConstraintConditionBuilder::SetBooleanValue(bool fValue) {
  m_fBooleanValue = fValue;
  m_eSyntax = QtsySyntax::EQTSY_BOOLEAN;
}

void XmlConstraintConditionBuilder::SetDimensionValue(const Dimension& kroValue) {
  m_oDimensionValue = kroValue;
  m_eSyntax = QtsySyntax::EQTSY_DIMENSION;
}

void XmlConstraintConditionBuilder::SetTextValue(const CXString& krcsValue) {
  m_csTextValue = krcsValue;
  m_eSyntax = QtsySyntax::EQTSY_TEXT;
}

// EQTSY_COLLECTION is used here as the mark for comparing two features; GenerateCondition then
// takes its right side from this feature and m_vRightContexts instead of a literal value.
void XmlConstraintConditionBuilder::SetRightFeatureId(const FeatureId& kroFeature) {
  m_oRightFeatureId = kroFeature;
  m_eSyntax = QtsySyntax::EQTSY_COLLECTION;
}

// Appends, so repeated calls accumulate types. m_eSyntax is left alone: the types are considered
// only if no value setter has run, and an empty vector changes nothing.
void XmlConstraintConditionBuilder::AddPageSizeTypes(const std::vector<DM::PageSizeTypeEnum>& krvTypes) {
  m_vPageSizeTypes.insert(m_vPageSizeTypes.end(), krvTypes.begin(), krvTypes.end());
}

// Bounds are in hundredths of a millimetre, as GenerateMediaSizeRangeCondition converts them. Four
// zeros count as no range at all, while a single non-zero bound, such as 0, 0, 0, 29700, is enough
// to select a range condition.
void XmlConstraintConditionBuilder::SetMediaSizeRange(int32_t iXMin, int32_t iXMax, int32_t iYMin, int32_t iYMax) {
  m_iMediaXMin = iXMin;
  m_iMediaXMax = iXMax;
  m_iMediaYMin = iYMin;
  m_iMediaYMax = iYMax;
}

// Merges with the options already held rather than replacing them.
// ConvertOperationToComparisonEnum relies on this when it adds its own treatment of the
// unspecified value.
void XmlConstraintConditionBuilder::AddConditionOptions(const ConditionOptions& kroOptions) {
  m_oConditionOptions = m_oConditionOptions | kroOptions;
}

// Resolves a keyword against the current feature and appends its value, so several calls build up
// a list. A refusal returns before the append, leaving the values and m_eSyntax as they were, but
// it still bars the whole condition through m_fRefused.
bool XmlConstraintConditionBuilder::AddKeywordValue(const CXString& krcsKeyword) {
  X_VERIFY(( m_oFeatureId.GetFeatureEnum() != FEAT_ANY ));
  // The length is tested before any lookup, so an overlong keyword never reaches the value tables.
  // A keyword of exactly kuiMaxKeywordLength characters still passes.
  if (static_cast<uint32_t>(krcsKeyword.GetLength()) > XmlConstraintImportBudget::kuiMaxKeywordLength) {
    X_ASSERT((false),
             u"A keyword of %d characters is longer than the %d allowed for constraint with GUID '%s'; the "
             u"relationship is refused",
             krcsKeyword.GetLength(), static_cast<int>(XmlConstraintImportBudget::kuiMaxKeywordLength),
             m_csConstraintGuid.GetLpcwstr());
    m_fRefused = true;
    return false;
  }
  DM::tagValueEnum eValue = DM::VAL_UNSPECIFIED;
  // The name of the unspecified value skips both the lookup and the budget and keeps the preset
  // VAL_UNSPECIFIED.
  if (krcsKeyword.Compare(ValueId(DM::VAL_UNSPECIFIED).GetValueName().GetLpcwstr()) != 0) {
    // A keyword that is no value yet becomes one of a feature that takes
    // run-time values: counted against the import's budget first.
    const bool fKnown = ValueId::DoesValueIdExist(m_oFeatureId, krcsKeyword);
    // The order of the tests matters: TakeRunTimeValue comes last, so a known keyword, or one of a
    // feature without run-time values, does not use up the budget.
    if (!fKnown && m_oFeatureId.AreDynamicallyGeneratedValuesAllowed() && !m_roBudget.TakeRunTimeValue()) {
      X_ASSERT((false),
               u"Keyword '%s' would make more than %d run-time values in one import for constraint with GUID '%s'; the "
               u"relationship is refused",
               krcsKeyword.GetLpcwstr(), static_cast<int>(XmlConstraintImportBudget::kuiMaxRunTimeValues),
               m_csConstraintGuid.GetLpcwstr());
      m_fRefused = true;
      return false;
    }
    // A known keyword is looked up once more only, by its value's constructor.
    eValue = (fKnown ? ValueId(m_oFeatureId, krcsKeyword) : ValueId::GetValueIdForStringValue(m_oFeatureId, krcsKeyword))
                 .GetValueEnum();
  }
  // Duplicates are not filtered. The same keyword added twice gives two entries, which sends
  // GenerateKeywordCondition down its set branch.
  m_vValues.push_back(eValue);
  m_eSyntax = QtsySyntax::EQTSY_KEYWORD;
  return true;
}

// The same two numbers mean different things depending on the feature's syntax. For a dimension
// feature, 21000 and 29700 become a range of 210 mm to 297 mm; for any other feature they stay the
// plain integers 21000 and 29700. Setting the feature afterwards would leave the range in the
// wrong form.
void XmlConstraintConditionBuilder::AddIntegerRange(int32_t iLower, int32_t iUpper) {
  if (m_oFeatureId.GetQtsySyntax().GetSyntaxEnum() == QtsySyntax::EQTSY_DIMENSION) {
    m_oDimensionRange = RangeOfDimension(Hundredths(iLower), Hundredths(iUpper));
    m_oDimensionRange.MakeValid();
    m_eSyntax = QtsySyntax::EQTSY_RANGEOFDIMENSION;
  } else {
    m_oIntegerRange = RangeOfInteger(iLower, iUpper);
    m_eSyntax = QtsySyntax::EQTSY_RANGE;
  }
}

// Ties the feature to its contexts. With no contexts the feature stands unqualified; otherwise
// they are gathered in one shared set compared by IN_SET. The wildcard feature must have been
// ruled out earlier, which RefuseWithoutFeature does for the left side.
ConstrainableFeature XmlConstraintConditionBuilder::BuildConstrainableFeature(
    const FeatureId& oFeature, const std::vector<SettingIdentifier>& krvContexts) {
  X_VERIFY((oFeature.GetFeatureEnum() != FEAT_ANY));
  if (krvContexts.empty()) return ConstrainableFeature(oFeature);
  OdqSharedPtr<ContextSet> shpoContexts(new ContextSet());
  for (const SettingIdentifier& kroContext : krvContexts) shpoContexts->Add(SettingIdentifier(kroContext));
  return ConstrainableFeature(oFeature, shpoContexts, DM::IN_SET);
}

// Translates the operation's name, but is not a pure conversion: the two operations that also
// speak of absence change m_vValues or m_oConditionOptions. It must therefore run before either
// member is read, and once per generated condition, since a second call would append
// VAL_UNSPECIFIED again.
DM::tagComparisonEnum XmlConstraintConditionBuilder::ConvertOperationToComparisonEnum() {
  switch (V::Find(m_csOperation)) {
    case V::XMLK_EQUAL_TO:
      return DM::EQUAL_TO;
    case V::XMLK_NOT_EQUAL_TO:
      return DM::NOT_EQUAL_TO;
    case V::XMLK_ABSENT_OR_EQUAL_TO:
      // A keyword condition can hold several values, so absence becomes one more value: a single
      // keyword A turns into the pair A and VAL_UNSPECIFIED, which is then built as a set. Other
      // kinds hold one value or range and express absence through a condition option instead.
      if (m_eSyntax == QtsySyntax::EQTSY_KEYWORD)
        m_vValues.push_back(DM::VAL_UNSPECIFIED);
      else
        AddConditionOptions(ConditionOptions(ConditionOptions::OR_VALUE_IS_UNSPECIFIED));
      return DM::EQUAL_TO;
    case V::XMLK_PRESENT_AND_NOT_EQUAL_TO:
      // The same split for the negated form: with keywords, being unequal to both A and
      // VAL_UNSPECIFIED says that the feature is present and is not A.
      if (m_eSyntax == QtsySyntax::EQTSY_KEYWORD)
        m_vValues.push_back(DM::VAL_UNSPECIFIED);
      else
        AddConditionOptions(ConditionOptions(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED));
      return DM::NOT_EQUAL_TO;
    case V::XMLK_LESS_THAN:
      return DM::LESS_THAN;
    case V::XMLK_GREATER_THAN:
      return DM::GREATER_THAN;
    case V::XMLK_LESS_THAN_OR_EQUAL_TO:
      return DM::LESS_THAN_OR_EQUAL_TO;
    case V::XMLK_GREATER_THAN_OR_EQUAL_TO:
      return DM::GREATER_THAN_OR_EQUAL_TO;
    case V::XMLK_EQUAL_TO_INVERSE_OF:
      return DM::EQUAL_TO_INVERSE_OF;
    case V::XMLK_NOT_EQUAL_TO_INVERSE_OF:
      return DM::NOT_EQUAL_TO_INVERSE_OF;
    case V::XMLK_CONTAINS:
      return DM::CONTAINS;
    case V::XMLK_DOES_NOT_CONTAIN:
      return DM::DOES_NOT_CONTAIN;
    // Absence is expressed as equality with VAL_UNSPECIFIED, and presence below as inequality with
    // it; GeneratePresenceCondition supplies that value.
    case V::XMLK_ABSENT:
      return DM::EQUAL_TO;
    case V::XMLK_PRESENT:
      return DM::NOT_EQUAL_TO;
    default:
      X_ASSERT((false), u"Unknown operation %s for constraint with GUID '%s'", m_csOperation.GetLpcwstr(),
               m_csConstraintGuid.GetLpcwstr());
      return DM::EQUAL_TO;
  }
}

// Tells whether the feature can hold several values at once. Such features get a ValSet even for a
// single value, in keyword and presence conditions alike.
bool XmlConstraintConditionBuilder::IsListFeature() const {
  const QtsySyntax::QtsySyntaxEnum eSyntax = m_oFeatureId.GetQtsySyntax().GetSyntaxEnum();
  return eSyntax == QtsySyntax::EQTSY_1SETOF_KEYWORD || eSyntax == QtsySyntax::EQTSY_1SETOF_ENUM;
}

// An operation that named no attribute would hand the engine a condition on
// the wildcard feature, which no dictionary holds: refuse the relationship.
bool XmlConstraintConditionBuilder::RefuseWithoutFeature() {
  if (m_oFeatureId.GetFeatureEnum() != FEAT_ANY) return false;
  X_ASSERT((false), u"No attribute names the feature of a condition of constraint with GUID '%s'; the relationship is "
                    u"refused",
           m_csConstraintGuid.GetLpcwstr());
  // Because the refusal is kept, a later generating call stops at its m_fRefused test and does not
  // report the same problem again.
  m_fRefused = true;
  return true;
}

// Builds the condition chosen by m_eSyntax. The result is empty after a refusal, for a syntax
// without a case here, and when the last case finds nothing to build from.
OdqSharedPtr<Condition> XmlConstraintConditionBuilder::GenerateCondition() {
  OdqSharedPtr<Condition> shpoResult;
  if (m_fRefused) return shpoResult;
  if (RefuseWithoutFeature()) return shpoResult;
  // The left feature first, then the comparison, whose side effects the
  // value-holding conditions below see.
  auto Simple = [this](const auto& kroValue) {
    const ConstrainableFeature oLeft = BuildConstrainableFeature(m_oFeatureId, m_vLeftContexts);
    // Kept as a statement of its own because C++ does not fix the order in which arguments are
    // evaluated. Called inside the argument list, it might add an option after m_oConditionOptions
    // had already been read.
    const DM::tagComparisonEnum eComparison = ConvertOperationToComparisonEnum();
    return Shared(Condition(oLeft, eComparison, kroValue, m_oConditionOptions));
  };
  switch (m_eSyntax) {
    case QtsySyntax::EQTSY_INTEGER:
      shpoResult = Simple(static_cast<int>(m_iIntegerValue));
      break;
    case QtsySyntax::EQTSY_BOOLEAN:
      shpoResult = Simple(m_fBooleanValue);
      break;
    case QtsySyntax::EQTSY_KEYWORD:
      shpoResult = GenerateKeywordCondition();
      break;
    case QtsySyntax::EQTSY_TEXT:
      shpoResult = Simple(m_csTextValue);
      break;
    case QtsySyntax::EQTSY_RANGE:
      shpoResult = Simple(m_oIntegerRange);
      break;
    case QtsySyntax::EQTSY_DIMENSION:
      shpoResult = Simple(m_oDimensionValue);
      break;
    case QtsySyntax::EQTSY_RANGEOFDIMENSION:
      shpoResult = Simple(m_oDimensionRange);
      break;
    case QtsySyntax::EQTSY_COLLECTION: {
      const ConstrainableFeature oLeft = BuildConstrainableFeature(m_oFeatureId, m_vLeftContexts);
      const DM::tagComparisonEnum eComparison = ConvertOperationToComparisonEnum();
      // The right feature carries its own contexts, so a condition can compare features, or one
      // feature with itself, across different contexts.
      const ConstrainableFeature oRight = BuildConstrainableFeature(m_oRightFeatureId, m_vRightContexts);
      shpoResult = Shared(Condition(oLeft, eComparison, oRight, m_oConditionOptions));
      break;
    }
    case QtsySyntax::EQTSY_NO_MORE_ENUMS:
      // No literal value was given, so the remaining data decides, and the first match wins:
      // presence or absence, then a media size range, page size types and the tray type. A builder
      // holding both a range and page size types yields the range condition.
      if (V::Is(m_csOperation, V::XMLK_ABSENT) || V::Is(m_csOperation, V::XMLK_PRESENT))
        shpoResult = GeneratePresenceCondition();
      else if (m_iMediaXMin != 0 || m_iMediaXMax != 0 || m_iMediaYMin != 0 || m_iMediaYMax != 0)
        shpoResult = GenerateMediaSizeRangeCondition();
      else if (!m_vPageSizeTypes.empty())
        shpoResult = GenerateMediaSizeTypeCondition();
      else if (m_iTrayType == TrayTypeCondition::TRAY_TYPE_MEDIA_TYPE || m_iTrayType == TrayTypeCondition::TRAY_TYPE_TRAY)
        shpoResult = GenerateTrayTypeCondition();
      else
        X_ASSERT((false),
                 u"Encountered a condition definition with missing or unknown <operation> for constraint with GUID '%s'",
                 m_csConstraintGuid.GetLpcwstr());
      break;
    default:
      break;
  }
  // Both tests are needed: the result may be empty, and the inner condition is reached through a
  // pointer of its own.
  if (shpoResult && shpoResult->GetICondition()) shpoResult->GetICondition()->Dump(true, kui64DumpCategory);
  return shpoResult;
}

OdqSharedPtr<Condition> XmlConstraintConditionBuilder::GenerateKeywordCondition() {
  const ConstrainableFeature oLeft = BuildConstrainableFeature(m_oFeatureId, m_vLeftContexts);
  const DM::tagComparisonEnum eComparison = ConvertOperationToComparisonEnum();
  // The count is taken after the operation has been converted, since that may have appended
  // VAL_UNSPECIFIED. One keyword with XMLK_EQUAL_TO on a single-valued feature gives a plain value
  // condition; with XMLK_ABSENT_OR_EQUAL_TO the count is two and a set is built.
  if (m_vValues.size() == 1 && !IsListFeature())
    return Shared(Condition(oLeft, eComparison, m_vValues[0], m_oConditionOptions));
  ValSet oValues;
  for (DM::tagValueEnum eValue : m_vValues) oValues.Add(ValueId(eValue));
  return Shared(Condition(oLeft, eComparison, oValues, m_oConditionOptions));
}

// Reached for XMLK_ABSENT and XMLK_PRESENT when no value was set. The operation gives only the
// direction of the comparison; the value is always VAL_UNSPECIFIED, wrapped in a set for list
// features.
OdqSharedPtr<Condition> XmlConstraintConditionBuilder::GeneratePresenceCondition() {
  const ConstrainableFeature oLeft = BuildConstrainableFeature(m_oFeatureId, m_vLeftContexts);
  const DM::tagComparisonEnum eComparison = ConvertOperationToComparisonEnum();
  if (!IsListFeature()) return Shared(Condition(oLeft, eComparison, DM::VAL_UNSPECIFIED, m_oConditionOptions));
  return Shared(Condition(oLeft, eComparison, ValSet(DM::VAL_UNSPECIFIED), m_oConditionOptions));
}

// Converts the four bounds to dimensions and wraps the specialised condition in a Condition, so
// this branch returns the same type as the plain ones. The handler passed along is the one given
// to the constructor.
OdqSharedPtr<Condition> XmlConstraintConditionBuilder::GenerateMediaSizeRangeCondition() {
  const ConstrainableFeature oLeft = BuildConstrainableFeature(m_oFeatureId, m_vLeftContexts);
  const DM::tagComparisonEnum eComparison = ConvertOperationToComparisonEnum();
  const MediaSizeRangeCondition oCondition(oLeft, eComparison, Hundredths(m_iMediaXMin), Hundredths(m_iMediaXMax),
                                           Hundredths(m_iMediaYMin), Hundredths(m_iMediaYMax),
                                           m_roMediaSizeRangeHandler, m_oConditionOptions);
  return Shared(Condition(oCondition));
}

OdqSharedPtr<Condition> XmlConstraintConditionBuilder::GenerateMediaSizeTypeCondition() {
  const ConstrainableFeature oLeft = BuildConstrainableFeature(m_oFeatureId, m_vLeftContexts);
  const DM::tagComparisonEnum eComparison = ConvertOperationToComparisonEnum();
  const MediaSizeTypeCondition oCondition(oLeft, eComparison, m_vPageSizeTypes, m_roMediaSizeTypeHandler,
                                          m_oConditionOptions);
  return Shared(Condition(oCondition));
}

// GenerateCondition calls this only for TRAY_TYPE_MEDIA_TYPE and TRAY_TYPE_TRAY, so an unset tray
// type does not get here.
OdqSharedPtr<Condition> XmlConstraintConditionBuilder::GenerateTrayTypeCondition() {
  const ConstrainableFeature oLeft = BuildConstrainableFeature(m_oFeatureId, m_vLeftContexts);
  const DM::tagComparisonEnum eComparison = ConvertOperationToComparisonEnum();
  const TrayTypeCondition oCondition(oLeft, eComparison, m_iTrayType, m_roTrayMediaTypeHandler, m_oConditionOptions);
  return Shared(Condition(oCondition));
}

// Builds the condition for disabling a feature from the left feature and its contexts alone;
// neither the operation nor a stored value takes part. The value set is left empty, and how the
// feature is to be disabled travels separately, through AddConstraintOptions.
OdqSharedPtr<DisableCondition> XmlConstraintConditionBuilder::GenerateDisableCondition() {
  if (m_fRefused || RefuseWithoutFeature()) return OdqSharedPtr<DisableCondition>();
  X_ASSERT((m_eSyntax == QtsySyntax::EQTSY_NO_MORE_ENUMS),
           u"Encountered a Disable Condition with an unexpected syntax: %d for constraint with GUID '%s'",
           static_cast<int>(m_eSyntax), m_csConstraintGuid.GetLpcwstr());
  X_ASSERT((m_vUiState.size() > 0),
           u"Encountered a condition definition with missing or unknown <operation> for constraint with GUID '%s'",
           m_csConstraintGuid.GetLpcwstr());
  OdqSharedPtr<DisableCondition> shpoResult(
      new DisableCondition(BuildConstrainableFeature(m_oFeatureId, m_vLeftContexts), DM::IN_SET, ValSet()));
  shpoResult->Dump(true, kui64DumpCategory);
  return shpoResult;
}

// Merges the options for each collected UI state into the caller's object, keeping what it already
// holds. With no states, roOptions stays unchanged.
void XmlConstraintConditionBuilder::AddConstraintOptions(ConstraintMkIIOptions& roOptions) {
  for (const CXString& kcsUiState : m_vUiState) {
    switch (V::Find(kcsUiState)) {
      case V::XMLK_DISABLE_ALL_VALUES:
        roOptions = roOptions | ConstraintMkIIOptions(DM::DBE_DISABLE_VALUES_ONLY);
        break;
      case V::XMLK_DISABLE_CONTROLS:
        roOptions = roOptions | ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS);
        break;
      case V::XMLK_HIDE_CONTROLS:
        roOptions = roOptions | ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE);
        break;
      case V::XMLK_CLEAR_AND_DISABLE_CONTROLS:
        roOptions = roOptions | ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_CLEAR);
        break;
      case V::XMLK_DISABLE_NOTHING:
        roOptions = roOptions | ConstraintMkIIOptions(DM::DBE_DISABLE_NOTHING);
        break;
      // These two states are recognised but add no option; listing them keeps them out of the
      // default branch, which reports unexpected names.
      case V::XMLK_DISABLE_RESTRICTED_VALUES:
      case V::XMLK_NOT_RESTRICTED:
        break;
      default:
        X_ASSERT((false), u"Unexpected Ui State value: '%s' for constraint with GUID '%s'", kcsUiState.GetLpcwstr(),
                 m_csConstraintGuid.GetLpcwstr());
        break;
    }
  }
}
