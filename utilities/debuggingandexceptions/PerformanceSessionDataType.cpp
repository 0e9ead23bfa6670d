#include "PerformanceSessionDataType.h"

PerformanceSessionDataType::PerformanceSessionDataType()
    : m_fSessionEnded(false),
      m_stStartTime(),
      m_stEndTime(),
      m_llStartCount(0),
      m_llEndCount(0),
      m_llElapsedTicks(0),
      m_dElapsedMicroseconds(0.0),
      m_lStartPosition(0),
      m_lEndPosition(0) {}

PerformanceSessionDataType::~PerformanceSessionDataType() = default;
