#pragma once
// One option of an option capability with the state in which the user
// interface shows it.
#include "CXString.h"
#include "HubmodelExport.h"
#include "InterpretedState.h"
#include "ValueId.h"

class HUBMODEL_API OptionWithState {
 public:
  OptionWithState(const ValueId& kroValueId, const InterpretedState& kroState);
  OptionWithState(const OptionWithState& kroOther) = default;
  OptionWithState& operator=(const OptionWithState& kroOther) = default;
  virtual ~OptionWithState();
  virtual void Dump() const {}

  const ValueId& GetValueId() const { return m_oValueId; }
  const InterpretedState& GetInterpretedState() const { return m_oState; }
  // From the calling thread's value dictionary; ExceptionUnknownKeyRequest
  // for a value it does not know.
  const CXString& GetOptionDisplayString() const;

 private:
  bool IsDisabled() const { return m_oState.IsDisabled(); }

  ValueId m_oValueId;
  InterpretedState m_oState;
};
