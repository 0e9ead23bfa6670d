// The library's lifetime scope: recorded only in a measuring set, named as
// the library's, and closed with its span at unload.
#include <gtest/gtest.h>

#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "RenderingUtilitiesDll.h"
#include "StaticLibCriticalResource.h"

TEST(RenderingUtilitiesDllTest, LifetimeScopeOnlyInAMeasuringSet) {
  StaticLibCriticalResource oLock;
  PerformanceScopes oScopes(&oLock);
  // Between the two halves only the request flag changes, and both use one set, so the later count
  // of 1 also shows that the refused opening left no record behind.
  oScopes.m_fPerformanceLoggingRequested = false;
  EXPECT_EQ(OpenDrawkitLifetimeScope(oScopes), nullptr);
  EXPECT_EQ(oScopes.GetScopeCount(), 0);

  oScopes.m_fPerformanceLoggingRequested = true;
  PerformanceScopeDataType* poRecord = OpenDrawkitLifetimeScope(oScopes);
  ASSERT_NE(poRecord, nullptr);
  EXPECT_EQ(oScopes.GetScopeCount(), 1);
  EXPECT_FALSE(poRecord->m_fScopeEnded);
  EXPECT_EQ(poRecord->m_strName, u"Rendering Utilities DLL Lifetime DllMain()");
  EXPECT_EQ(poRecord->m_strFunctionName, u"DllMain");
  EXPECT_EQ(poRecord->m_lLineNumber, 59);
  EXPECT_EQ(poRecord->m_lPerformanceEvent, 50001);
  EXPECT_NE(poRecord->m_llStartCount, 0);
  CloseDrawkitLifetimeScope(oScopes, poRecord);
  EXPECT_TRUE(poRecord->m_fScopeEnded);
  EXPECT_EQ(poRecord->m_lEndPosition, 1);
  // Two readings of the counter may be equal, so the end may match the start and the elapsed time
  // may be 0.
  EXPECT_GE(poRecord->m_llEndCount, poRecord->m_llStartCount);
  EXPECT_EQ(poRecord->m_llElapsedTicks, poRecord->m_llEndCount - poRecord->m_llStartCount);
  EXPECT_GE(poRecord->m_dElapsedMicroseconds, 0.0);
  // By now the set's own range must hold the whole span, whichever of the two calls widened it.
  EXPECT_LE(oScopes.m_llEarliestCount, poRecord->m_llStartCount);
  EXPECT_GE(oScopes.m_llLatestCount, poRecord->m_llEndCount);
  // Nothing kept: nothing to close.
  CloseDrawkitLifetimeScope(oScopes, nullptr);
}
