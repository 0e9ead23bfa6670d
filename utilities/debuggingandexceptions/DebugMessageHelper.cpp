#include "DebugMessageHelper.h"

#include "DebugMessageLogFile.h"

DebugMessageHelper::DebugMessageHelper(DebugMessageLogFile* poLogFile) : m_poLogFile(poLogFile) {}

DebugMessageHelper::DebugMessageHelper(const DebugMessageHelper& other)
    : DebugMessageHelperInterface(other), m_poLogFile(other.m_poLogFile) {}

DebugMessageHelper::~DebugMessageHelper() = default;

void DebugMessageHelper::ClearTheLog() {
  if (m_poLogFile != nullptr) m_poLogFile->Truncate();
}

void DebugMessageHelper::CloseLogFile() {
  if (m_poLogFile != nullptr) m_poLogFile->Close();
}
