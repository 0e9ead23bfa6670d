#include "TestDebugMessageHelper.h"

TestDebugMessageHelper::TestDebugMessageHelper() : m_fClearLogCalled(false), m_fCloseLogCalled(false) {}

TestDebugMessageHelper::~TestDebugMessageHelper() = default;

void TestDebugMessageHelper::ClearTheLog() { m_fClearLogCalled = true; }

void TestDebugMessageHelper::CloseLogFile() { m_fCloseLogCalled = true; }
