#pragma once
// The well-known operations an execution context can name. Valid ids run from
// ECIE_NOT_SPECIFIED to the one before ECIE_NO_MORE_ENUMS, the end marker.
// The rows live in ExecutionContextIdType.tsv; the build turns them into
// ExecutionContextIdType.inc, one ORDAN_EXECUTION_CONTEXT_ID(name, value)
// per row.
#include "PlatformTypes.h"

enum ExecutionContextIdType : LONG {
#define ORDAN_EXECUTION_CONTEXT_ID(name, value) name = value,
#include "ExecutionContextIdType.inc"
#undef ORDAN_EXECUTION_CONTEXT_ID
};
