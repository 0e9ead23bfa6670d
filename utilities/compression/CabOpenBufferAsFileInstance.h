#pragma once
// The open instance of a buffer seen as a file: a handle and a position of
// its own, so that several opens of one buffer do not move each other.
#include "CabAbstractOpenFileInstance.h"

class TOOLBASE_API CabOpenBufferAsFileInstance : public CabAbstractOpenFileInstance {
 public:
  explicit CabOpenBufferAsFileInstance(INT_PTR hf);
  ~CabOpenBufferAsFileInstance() override;
  // The copy starts at position 0: copies are made only when registering.
  std::unique_ptr<CabAbstractOpenFileInstance> Clone() const override;
  bool IsEqual(const CabAbstractOpenFileInstance& krcOther) const override;
  void Dump() const override;

  LONG GetPosition() const { return m_lPosition; }
  void SetPosition(LONG lPosition) { m_lPosition = lPosition; }

 private:
  LONG m_lPosition;  // from the buffer start
};
