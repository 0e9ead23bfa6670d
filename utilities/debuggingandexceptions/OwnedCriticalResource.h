#pragma once
// A scoped lock: enters the section when made and leaves it when destroyed.
#include "ToolbaseExport.h"

class CriticalResource;

class TOOLBASE_API OwnedCriticalResource {
 public:
  explicit OwnedCriticalResource(volatile CriticalResource& rvoResource);
  ~OwnedCriticalResource();
  OwnedCriticalResource(const OwnedCriticalResource&) = delete;
  OwnedCriticalResource& operator=(const OwnedCriticalResource&) = delete;

 private:
  volatile CriticalResource* m_pResource;
};
