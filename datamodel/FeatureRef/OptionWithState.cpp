#include "OptionWithState.h"

OptionWithState::OptionWithState(const ValueId& kroValueId, const InterpretedState& kroState)
    : m_oValueId(kroValueId), m_oState(kroState) {}

OptionWithState::~OptionWithState() = default;

const CXString& OptionWithState::GetOptionDisplayString() const { return m_oValueId.GetDisplayString(); }
