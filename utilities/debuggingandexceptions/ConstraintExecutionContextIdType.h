#pragma once
// The groups of constraints a constraint execution context can name. Valid
// ids run from CECIE_NOT_SPECIFIED to the one before CECIE_NO_MORE_ENUMS, the
// end marker. The rows live in ConstraintExecutionContextIdType.tsv; the
// build turns them into ConstraintExecutionContextIdType.inc, one
// ORDAN_CONSTRAINT_EXECUTION_CONTEXT_ID(name, value) per row.
#include "PlatformTypes.h"

enum ConstraintExecutionContextIdType : LONG {
#define ORDAN_CONSTRAINT_EXECUTION_CONTEXT_ID(name, value) name = value,
#include "ConstraintExecutionContextIdType.inc"
#undef ORDAN_CONSTRAINT_EXECUTION_CONTEXT_ID
};
