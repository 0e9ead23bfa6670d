#include "ConstraintExecutionContextBase.h"

#include "CriticalResource.h"
#include "ExecutionContextFamily.h"
#include "UtilitiesStaticOrder.h"

namespace {

constexpr ExecutionContextFamily::IdName kaoConstraintExecutionContextIdNames[] = {
#define ORDAN_CONSTRAINT_EXECUTION_CONTEXT_ID(name, value) {u"" #name, value},
#include "ConstraintExecutionContextIdType.inc"
#undef ORDAN_CONSTRAINT_EXECUTION_CONTEXT_ID
};
static_assert(sizeof(kaoConstraintExecutionContextIdNames) /
                      sizeof(kaoConstraintExecutionContextIdNames[0]) ==
                  CECIE_NO_MORE_ENUMS - CECIE_NOT_SPECIFIED + 1,
              "one name per id, end marker included");

const ExecutionContextFamily::Texts koTexts = {
    u"CECIE_",
    u"((eContext >= CECIE_NOT_SPECIFIED) && (eContext < CECIE_NO_MORE_ENUMS))",
    u"Invalid ConstraintExecutionContextIdType of %ld (0x%lx). Legal values are between %ld and %ld, "
    u"inclusive",
    u"ConstraintExecutionContextBase::AssertValidContextIdType",
    u"utilities/debuggingandexceptions/ConstraintExecutionContextBase",
    u"Populate the ConstraintExecutionContextIdType to String map from the static array.",
    u"ConstraintExecutionContextBase::GetDebugDisplayString",
    u"PopulateStringMapForConstraintExecutionContextIdType",
    u"utilities/debuggingandexceptions/ConstraintExecutionContext",
    u"The specified ConstraintExecutionContextIdType, %ld (0x%lx), is not a dynamically-generated "
    u"ConstraintExecutionContextIdType, yet it does not have an enum-to-string mapping defined for it. Did "
    u"you use "
    u"the X_DEFINE_ENUM_IM() or X_DEFINE_ENUM_EX() macro to define it?",
};

// The prefixed form treats a message of spaces as no comment; the scan
// stops at the first NUL.
bool HasNonSpace(const CXString& krcsMessage) {
  for (LPCWSTR psz = krcsMessage.GetLpcwstr(); *psz != u'\0'; ++psz) {
    if (*psz != u' ') return true;
  }
  return false;
}

}  // namespace

ORDAN_STATIC_ORDER(ORDAN_ORDER_CONSTRAINT_CONTEXT_NAMES)
CriticalResource ConstraintExecutionContextBase::m_soStringMapResource;

ORDAN_STATIC_ORDER(ORDAN_ORDER_CONSTRAINT_CONTEXT_NAMES)
ExecutionContextFamily ConstraintExecutionContextBase::m_soFamily(
    1, CECIE_NOT_SPECIFIED, CECIE_NO_MORE_ENUMS - 1, kaoConstraintExecutionContextIdNames,
    sizeof(kaoConstraintExecutionContextIdNames) / sizeof(kaoConstraintExecutionContextIdNames[0]),
    m_soStringMapResource, koTexts);

ConstraintExecutionContextBase::ConstraintExecutionContextBase(ConstraintExecutionContextIdType eContext,
                                                               const CXString& krcsFileWhereConstructed,
                                                               const CXString& krcsFunctionWhereConstructed,
                                                               DWORD dwLineNumWhereConstructed,
                                                               bool fLocationEmbeddedInMsg,
                                                               const CXString& krcsMessage)
    : m_eContext(eContext),
      m_csFileWhereConstructed(krcsFileWhereConstructed),
      m_csFunctionWhereConstructed(krcsFunctionWhereConstructed),
      m_dwLineNumWhereConstructed(dwLineNumWhereConstructed),
      m_fLocationEmbeddedInMsg(fLocationEmbeddedInMsg),
      m_csMessage(krcsMessage) {
  AssertValidContextIdType(m_eContext);
}

ConstraintExecutionContextBase::ConstraintExecutionContextBase(ConstraintExecutionContextIdType eContext,
                                                               const CXString& krcsMessage)
    : ConstraintExecutionContextBase(eContext, CXString(), CXString(), 0, false, krcsMessage) {}

ConstraintExecutionContextBase::ConstraintExecutionContextBase(
    const ConstraintExecutionContextBase& kroOther) = default;
ConstraintExecutionContextBase& ConstraintExecutionContextBase::operator=(
    const ConstraintExecutionContextBase& kroOther) = default;
ConstraintExecutionContextBase::~ConstraintExecutionContextBase() = default;

bool ConstraintExecutionContextBase::AssertValidContextIdType(int iContext) {
  return m_soFamily.AssertValidId(iContext);
}

CXString ConstraintExecutionContextBase::GetDebugDisplayString(int iContext, bool fIncludePrefix, bool fReportIfUnmapped) {
  return m_soFamily.GetDisplayName(iContext, fIncludePrefix, fReportIfUnmapped,
                                   u"ConstraintExecutionContextBase::GetDebugDisplayString", __LINE__);
}

CXString ConstraintExecutionContextBase::GetContextDebugDisplayString(bool fIncludePrefix) const {
  return GetDebugDisplayString(m_eContext, fIncludePrefix, true);
}

CXString ConstraintExecutionContextBase::GetSingleLineLocationString() const {
  return ExecutionContextFamily::GetLocationString(m_csFileWhereConstructed, m_csFunctionWhereConstructed,
                                                   m_dwLineNumWhereConstructed);
}

CXString ConstraintExecutionContextBase::GetContextAndMessage(int iContext, bool fIncludePrefix,
                                                              bool fReportIfUnmapped) const {
  AssertValidContextIdType(iContext);
  CXString csName;
  if (!m_soFamily.LookUpName(iContext, csName)) {
    // This form of the report carries no text of its own but its number.
    if (fReportIfUnmapped) {
      m_soFamily.ReportUnmapped(CXString(u"349"), u"ConstraintExecutionContextBase::GetContextAndMessage",
                                __LINE__);
    }
    return CXString();
  }
  if (!fIncludePrefix) {
    const CXString csShort = csName.Mid(m_soFamily.GetPrefixLength());
    return m_csMessage.IsEmpty() ? csShort : csShort + u"::COMMENT:: " + m_csMessage;
  }
  return HasNonSpace(m_csMessage) ? csName + u"::COMMENT:: " + m_csMessage : csName;
}

bool ConstraintExecutionContextBase::operator==(const ConstraintExecutionContextBase& kroOther) const {
  return m_eContext == kroOther.m_eContext &&
         ExecutionContextFamily::EqualCodeUnits(m_csFileWhereConstructed,
                                                kroOther.m_csFileWhereConstructed) &&
         ExecutionContextFamily::EqualCodeUnits(m_csFunctionWhereConstructed,
                                                kroOther.m_csFunctionWhereConstructed) &&
         m_dwLineNumWhereConstructed == kroOther.m_dwLineNumWhereConstructed &&
         m_fLocationEmbeddedInMsg == kroOther.m_fLocationEmbeddedInMsg &&
         ExecutionContextFamily::EqualCodeUnits(m_csMessage, kroOther.m_csMessage);
}

bool ConstraintExecutionContextBase::operator<(const ConstraintExecutionContextBase& kroOther) const {
  if (m_eContext != kroOther.m_eContext) return m_eContext < kroOther.m_eContext;
  const int iFile =
      ExecutionContextFamily::CompareCodeUnits(m_csFileWhereConstructed, kroOther.m_csFileWhereConstructed);
  if (iFile != 0) return iFile < 0;
  return m_dwLineNumWhereConstructed < kroOther.m_dwLineNumWhereConstructed;
}
