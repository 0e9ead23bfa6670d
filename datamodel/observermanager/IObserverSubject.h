#pragma once
// What an observer registers for and what a notification is about. The kind
// is fixed by the class; the wildcard flag is set by the derived class when
// the subject holds any wildcard. Comparisons take the subject itself as the
// left side.
#include <memory>

#include "CXString.h"
#include "HubmodelExport.h"
#include "PlatformTypes.h"

class HUBMODEL_API IObserverSubject {
 public:
  enum IObserverSubjectEnum : BYTE { IOSET_EVENT = 1, IOSET_FEATURECHANGE = 2 };

  virtual ~IObserverSubject() = default;
  virtual DWORD GetHashValue() const = 0;
  virtual bool IsEqual(const IObserverSubject& kroOther) const = 0;
  virtual bool IsEqualWithWildcards(const IObserverSubject& kroOther) const = 0;
  virtual bool IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& kroOther) const = 0;
  virtual bool LessThan(const IObserverSubject& kroOther) const = 0;
  virtual std::unique_ptr<IObserverSubject> Clone() const = 0;
  // "IObserverSubject(<kind>) <class>".
  virtual CXString GetDumpDisplayString(bool fVerbose) const;
  virtual void Dump(bool, ULONGLONG) const {}
  virtual void DumpReserved() const {}
  // The event number, or the feature number of a feature change.
  virtual DWORD GetSubjectEnum() const = 0;
  // A key for indexing subjects with wildcards: when both this subject and a
  // subject with wildcards have one and they differ, this subject does not
  // match it (IsEqualWithWildcardsOnlyOnRight is false). False for none: a
  // subject with wildcards then may take any subject, one without may match
  // any subject with wildcards.
  virtual bool GetWildcardMatchKey(ULONGLONG& ruiKey) const {
    (void)ruiKey;
    return false;
  }

  IObserverSubjectEnum GetIObserverSubjectType() const { return m_eSubjectType; }
  bool HasWildcards() const { return m_fHasWildcards; }
  bool operator==(const IObserverSubject& kroOther) const { return IsEqual(kroOther); }
  bool operator<(const IObserverSubject& kroOther) const { return LessThan(kroOther); }
  CXString GetTypeDebugDisplayString() const { return GetDebugDisplayString(m_eSubjectType); }
  // "UNKNOWN!" after a report for a number that is no kind.
  static CXString GetDebugDisplayString(IObserverSubjectEnum eSubjectType);

 protected:
  IObserverSubject(IObserverSubjectEnum eSubjectType, bool fHasWildcards)
      : m_eSubjectType(eSubjectType), m_fHasWildcards(fHasWildcards) {}
  IObserverSubject(const IObserverSubject&) = default;
  // The kind stays: it belongs to the class.
  IObserverSubject& operator=(const IObserverSubject& kroOther) {
    m_fHasWildcards = kroOther.m_fHasWildcards;
    return *this;
  }
  void SetHasWildcards(bool fHasWildcards) { m_fHasWildcards = fHasWildcards; }

 private:
  IObserverSubjectEnum m_eSubjectType;
  bool m_fHasWildcards;
};
