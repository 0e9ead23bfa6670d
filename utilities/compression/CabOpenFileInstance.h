#pragma once
// The open instance of a disk file: the handle is the C runtime descriptor.
#include "CabAbstractOpenFileInstance.h"

class TOOLBASE_API CabOpenFileInstance : public CabAbstractOpenFileInstance {
 public:
  explicit CabOpenFileInstance(INT_PTR hf);
  ~CabOpenFileInstance() override;
  std::unique_ptr<CabAbstractOpenFileInstance> Clone() const override;
  bool IsEqual(const CabAbstractOpenFileInstance& krcOther) const override;
  void Dump() const override;
};
