#pragma once
// One open handle of a cabinet file object.
#include <memory>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API CabAbstractOpenFileInstance {
 public:
  explicit CabAbstractOpenFileInstance(INT_PTR hf);
  virtual ~CabAbstractOpenFileInstance();
  virtual std::unique_ptr<CabAbstractOpenFileInstance> Clone() const = 0;
  virtual bool IsEqual(const CabAbstractOpenFileInstance& krcOther) const = 0;
  virtual void Dump() const;

  INT_PTR GetFileHandle() const { return m_hf; }

 protected:
  CabAbstractOpenFileInstance(const CabAbstractOpenFileInstance&) = default;
  CabAbstractOpenFileInstance& operator=(const CabAbstractOpenFileInstance&) = default;

 private:
  INT_PTR m_hf;  // -1: no handle
};
