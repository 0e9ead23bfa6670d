/*
 * Holds the fields common to execution contexts and forwards id checks, name lookups and text
 * layout to one process-wide ExecutionContextFamily. The constructors and the name lookup both
 * need that static family and its lock to be built first. A context carries its message either as
 * ready text or as a shared object asked for its text on reading, and GetMessageW hides the
 * difference from the comparisons.
 */
#include "ExecutionContextBase.h"

#include "CriticalResource.h"
#include "ExecutionContextFamily.h"
#include "ExecutionContextMessage.h"
#include "UtilitiesStaticOrder.h"

namespace {

// The .inc rows are expanded into name and value pairs, with #name turning the enumerator into its
// own text, so names here cannot drift from the ids.
constexpr ExecutionContextFamily::IdName kaoExecutionContextIdNames[] = {
#define ORDAN_EXECUTION_CONTEXT_ID(name, value) {u"" #name, value},
#include "ExecutionContextIdType.inc"
#undef ORDAN_EXECUTION_CONTEXT_ID
};
// Compares counts only: were the ids to run from 0 to an end marker of 9, ten rows would be
// required. Two rows with the same value would pass here and be reported when the map is filled.
static_assert(sizeof(kaoExecutionContextIdNames) / sizeof(kaoExecutionContextIdNames[0]) ==
                  ECIE_NO_MORE_ENUMS - ECIE_NOT_SPECIFIED + 1,
              "one name per id, end marker included");

// The order must follow the fields of Texts, since the initializers are positional. The invalid-id
// format takes four LONG values (id, id, first, last) and the unmapped-id format takes two, so a
// changed placeholder needs a matching change in the family's formatting calls.
const ExecutionContextFamily::Texts koExecutionTexts = {
    u"ECIE_",
    u"((eContext >= ECIE_NOT_SPECIFIED) && (eContext < ECIE_NO_MORE_ENUMS))",
    u"Invalid ExecutionContextIdType of %ld (0x%lx). Legal values are between %ld and %ld, inclusive",
    u"ExecutionContextBase::AssertValidContextIdType",
    u"utilities/debuggingandexceptions/ExecutionContextBase",
    u"Populate the ExecutionContextIdType to String map from the static array.",
    u"ExecutionContextBase::GetDebugDisplayString",
    u"PopulateStringMapForExecutionContextIdType",
    u"utilities/debuggingandexceptions/ExecutionContext",
    u"The specified ExecutionContextIdType, %ld (0x%lx), is not a dynamically-generated "
    u"ExecutionContextIdType, yet "
    u"it does not have an enum-to-string mapping defined for it. Did you use the X_DEFINE_ENUM_IM() or "
    u"X_DEFINE_ENUM_EX() macro to define it?",
};

}  // namespace

// The lock is defined before the family, which keeps a reference to it. Objects of equal order in
// one source file are built in this sequence and destroyed in reverse, so the lock outlives its
// user.
ORDAN_STATIC_ORDER(ORDAN_ORDER_CONTEXT_NAME_TABLES)
CriticalResource ExecutionContextBase::m_soStringMapResource;

// Family number 0 selects this family's own per-thread report count. The last valid id is one
// below the end marker, so the marker fails validation although the table has a name for it.
ORDAN_STATIC_ORDER(ORDAN_ORDER_CONTEXT_NAME_TABLES)
ExecutionContextFamily ExecutionContextBase::m_soFamily(0, ECIE_NOT_SPECIFIED, ECIE_NO_MORE_ENUMS - 1,
                                                        kaoExecutionContextIdNames,
                                                        sizeof(kaoExecutionContextIdNames) /
                                                            sizeof(kaoExecutionContextIdNames[0]),
                                                        m_soStringMapResource, koExecutionTexts);

ExecutionContextBase::ExecutionContextBase(ExecutionContextIdType eContext,
                                           const CXString& krcsFileWhereConstructed,
                                           const CXString& krcsFunctionWhereConstructed,
                                           DWORD dwLineNumWhereConstructed, bool fLocationEmbeddedInMsg,
                                           const CXString& krcsMessage)
    : m_eContext(eContext),
      m_csFileWhereConstructed(krcsFileWhereConstructed),
      m_csFunctionWhereConstructed(krcsFunctionWhereConstructed),
      m_dwLineNumWhereConstructed(dwLineNumWhereConstructed),
      m_fLocationEmbeddedInMsg(fLocationEmbeddedInMsg),
      m_csMessage(krcsMessage) {
  // The result is ignored on purpose of keeping the object usable: the check only reports, and the
  // fields are already set when it runs.
  AssertValidContextIdType(m_eContext);
}

// m_csMessage stays empty here, so a null shpoMessage simply reads as an empty message.
ExecutionContextBase::ExecutionContextBase(ExecutionContextIdType eContext,
                                           const CXString& krcsFileWhereConstructed,
                                           const CXString& krcsFunctionWhereConstructed,
                                           DWORD dwLineNumWhereConstructed, bool fLocationEmbeddedInMsg,
                                           std::shared_ptr<const ExecutionContextMessage> shpoMessage)
    : m_eContext(eContext),
      m_csFileWhereConstructed(krcsFileWhereConstructed),
      m_csFunctionWhereConstructed(krcsFunctionWhereConstructed),
      m_dwLineNumWhereConstructed(dwLineNumWhereConstructed),
      m_fLocationEmbeddedInMsg(fLocationEmbeddedInMsg),
      m_shpoMessage(std::move(shpoMessage)) {
  AssertValidContextIdType(m_eContext);
}

// A copy shares the deferred message object with its source through the shared_ptr; the message
// object itself is not duplicated.
ExecutionContextBase::ExecutionContextBase(const ExecutionContextBase& kroOther) = default;
ExecutionContextBase& ExecutionContextBase::operator=(const ExecutionContextBase& kroOther) = default;
ExecutionContextBase::~ExecutionContextBase() = default;

bool ExecutionContextBase::AssertValidContextIdType(int iContext) {
  return m_soFamily.AssertValidId(iContext);
}

// Takes an int rather than the enum so that a raw or out-of-range value can be displayed too.
CXString ExecutionContextBase::GetDebugDisplayString(int iContext, bool fIncludePrefix, bool fReportIfUnmapped) {
  return m_soFamily.GetDisplayName(iContext, fIncludePrefix, fReportIfUnmapped,
                                   u"ExecutionContextBase::GetDebugDisplayString", __LINE__);
}

CXString ExecutionContextBase::GetMessageW() const {
  return m_shpoMessage ? m_shpoMessage->GetText() : m_csMessage;
}

CXString ExecutionContextBase::GetContextDebugDisplayString(bool fIncludePrefix) const {
  return GetDebugDisplayString(m_eContext, fIncludePrefix, true);
}

CXString ExecutionContextBase::GetSingleLineLocationString() const {
  return ExecutionContextFamily::GetLocationString(m_csFileWhereConstructed, m_csFunctionWhereConstructed,
                                                   m_dwLineNumWhereConstructed);
}

// The message comes last because reading it may have to build a deferred text; the short-circuit
// avoids that when a cheaper field already differs. Ready and deferred messages compare equal if
// their texts match.
bool ExecutionContextBase::operator==(const ExecutionContextBase& kroOther) const {
  return m_eContext == kroOther.m_eContext &&
         ExecutionContextFamily::EqualCodeUnits(m_csFileWhereConstructed,
                                                kroOther.m_csFileWhereConstructed) &&
         ExecutionContextFamily::EqualCodeUnits(m_csFunctionWhereConstructed,
                                                kroOther.m_csFunctionWhereConstructed) &&
         m_dwLineNumWhereConstructed == kroOther.m_dwLineNumWhereConstructed &&
         m_fLocationEmbeddedInMsg == kroOther.m_fLocationEmbeddedInMsg &&
         ExecutionContextFamily::EqualCodeUnits(GetMessageW(), kroOther.GetMessageW());
}

// Coarser than operator==: two contexts that differ just in function, message or the embedded flag
// are not equal, yet neither is less than the other. An ordered set using this order would keep
// one of them.
bool ExecutionContextBase::operator<(const ExecutionContextBase& kroOther) const {
  if (m_eContext != kroOther.m_eContext) return m_eContext < kroOther.m_eContext;
  const int iFile =
      ExecutionContextFamily::CompareCodeUnits(m_csFileWhereConstructed, kroOther.m_csFileWhereConstructed);
  if (iFile != 0) return iFile < 0;
  return m_dwLineNumWhereConstructed < kroOther.m_dwLineNumWhereConstructed;
}
