#pragma once
// A set of option values, unique and ascending by value number. Copies are
// deep. Built-in values contribute no text to the dump; values made at run
// time appear under their dictionary display strings.
#include <memory>
#include <set>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "ValueId.h"

class ListOfValues;
class ValSetIterator;

class HUBMODEL_API ValSet {
 public:
  typedef DataModelIds::tagValueEnum V;
  static constexpr V kEnd = static_cast<V>(-1);

  ValSet() = default;
  // Values up to the first -1; order and repeats do not matter.
  ValSet(V e1, V e2 = kEnd, V e3 = kEnd, V e4 = kEnd, V e5 = kEnd, V e6 = kEnd, V e7 = kEnd, V e8 = kEnd, V e9 = kEnd,
         V e10 = kEnd, V e11 = kEnd, V e12 = kEnd, V e13 = kEnd, V e14 = kEnd, V e15 = kEnd, V e16 = kEnd, V e17 = kEnd,
         V e18 = kEnd, V e19 = kEnd, V e20 = kEnd, V e21 = kEnd, V e22 = kEnd, V e23 = kEnd, V e24 = kEnd, V e25 = kEnd,
         V e26 = kEnd, V e27 = kEnd, V e28 = kEnd, V e29 = kEnd, V e30 = kEnd, V e31 = kEnd, V e32 = kEnd, V e33 = kEnd,
         V e34 = kEnd, V e35 = kEnd);
  explicit ValSet(const std::vector<ValueId>& krvValues);
  // The option values of the list's items (items without a value are
  // skipped); an unspecified list gives {VAL_UNSPECIFIED}. An item that is
  // not an option of a ValueId throws as OptionValue::GetValueIdValue does.
  explicit ValSet(const ListOfValues& kroList);
  ValSet(const ValSet&) = default;
  ValSet& operator=(const ValSet& kroOther);
  virtual ~ValSet() = default;

  void Add(const ValueId& kroValue) { m_setValues.insert(kroValue); }
  ValSet* Push(const ValueId& kroValue) {
    Add(kroValue);
    return this;
  }
  void AddSet(const ValSet& kroOther);
  void Remove(const ValueId& kroValue) { m_setValues.erase(kroValue); }
  void Erase(const ValueId& kroValue) { Remove(kroValue); }
  // With itself as the argument the set ends empty.
  void RemoveSet(const ValSet& kroOther);
  void Clear() { m_setValues.clear(); }

  unsigned int GetSize() const { return static_cast<unsigned int>(m_setValues.size()); }
  bool Contains(DataModelIds::tagValueEnum eValue) const { return m_setValues.count(ValueId(eValue)) != 0; }
  bool Contains(const ValueId& kroValue) const { return m_setValues.count(kroValue) != 0; }
  // Every value of the argument is here (true for an empty argument).
  bool Contains(const ValSet& kroOther) const;
  bool AreAnyValuesCommon(const ValSet& kroOther) const;
  bool operator==(const ValSet& kroOther) const { return m_setValues == kroOther.m_setValues; }
  // Lexicographic over the ascending numbers: {} < {5001} < {5001, 5002} < {5002}.
  bool operator<(const ValSet& kroOther) const;
  ValSetIterator GetIterator() const;
  OdqSharedPtr<std::vector<ValueId>> GetValuesAsVectorOfValueId() const;
  // "{a, b}"; built-in values are nameless.
  CXString GetDumpDisplayString(bool fVerbose) const;
  virtual void Dump() const {}

 private:
  friend class ValSetIterator;
  std::set<ValueId> m_setValues;
};
