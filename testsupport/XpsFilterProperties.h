#pragma once
// The properties a filter's print ticket manager reads from the pipeline's
// bag, added for a test (which fails when they cannot be).
#include <gtest/gtest.h>

#include "XpsFilterBag.h"

namespace ordantest {

inline void AddFilterTicketProperties(IPrintPipelinePropertyBag* pBag) {
  ASSERT_EQ(S_OK, AddFilterTicketPropertiesTo(pBag));
}

}  // namespace ordantest
