#pragma once
// The base of the model's values: the syntax of a value (fixed at
// construction), whether it is specified, and the transactor that owns it
// (the Attribute that holds it; not owned, null while unlinked). Every change
// runs inside the owner's change bracket, so that a transaction records the
// previous state once, before the outermost change.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class ListValue;
class Transactor;

class HUBMODEL_API AttributeValue {
 public:
  enum AttributeValueEnum : int32_t {
    AVTE_UNSPECIFIED = 1,
    AVTE_OPTION = 2,
    AVTE_INTEGER = 3,
    AVTE_DIMENSION = 4,
    AVTE_STRING = 5,
    AVTE_BOOLEAN = 6,
    AVTE_RANGEOFINTEGER = 7,
    AVTE_RANGEOFDIMENSION = 8,
    AVTE_PAGESIZE = 9,
    AVTE_RESOLUTION = 10,
    AVTE_LISTOFVALUES = 11,
    AVTE_LISTOFATTRIBUTES = 12,
    AVTE_BYTES = 13,
    AVTE_DATETIME = 14,
  };

  virtual ~AttributeValue();
  virtual bool IsList() const { return false; }
  virtual CXString GetAsQtsyString() const = 0;
  // Links the value to a new owner (null unlinks); lists pass it on.
  virtual void ProcessTransactorChange(Transactor* poTransactor) { m_poTransactor = poTransactor; }
  // Unlinks the value its owner is about to destroy with it: a list tells
  // only the members that outlive it (held elsewhere too); the rest go with
  // the list, each unlinking its own as it goes.
  virtual void UnlinkBeforeDestruction() { ProcessTransactorChange(nullptr); }
  // Copies are never linked to a transactor.
  virtual OdqUniquePtr<AttributeValue> Clone() const = 0;
  virtual OdqUniquePtr<AttributeValue> ShallowClone() const = 0;
  virtual bool IsEqual(const AttributeValue& kroOther) const = 0;
  // False, and no change, across syntaxes.
  virtual bool Assign(const AttributeValue& kroOther) = 0;
  virtual bool LessThan(const AttributeValue& kroOther) const = 0;
  // "<syntax> is Specified|Unspecified", completed by each class.
  virtual CXString GetDumpDisplayString(bool fVerbose) const;
  virtual void Dump(bool) const {}

  AttributeValueEnum GetAttributeValueType() const { return m_eSyntax; }
  bool IsSpecified() const { return m_fSpecified; }
  Transactor* GetTransactor() const { return m_poTransactor; }
  // Setting is ignored when OkToSetToSpecified refuses; clearing never is.
  void SetIsSpecified(bool fSpecified);
  // Throws ExceptionAttributeValueTypeMismatch unless this is a list.
  ListValue& GetListValue();
  const ListValue& GetListValue() const;

  // The enumerator's name; any other number is reported and named "UNKNOWN!".
  static CXString GetDebugDisplayString(AttributeValueEnum eSyntax);
  CXString GetTypeDebugDisplayString() const { return GetDebugDisplayString(m_eSyntax); }

 protected:
  // Holds the owner's change bracket open for its scope, so a change that
  // throws still closes it.
  class ChangeBracket {
   public:
    explicit ChangeBracket(AttributeValue& roValue) : m_roValue(roValue) { m_roValue.BeginChange(); }
    ~ChangeBracket() { m_roValue.EndChange(); }
    ChangeBracket(const ChangeBracket&) = delete;
    ChangeBracket& operator=(const ChangeBracket&) = delete;

   private:
    AttributeValue& m_roValue;
  };

  AttributeValue(AttributeValueEnum eSyntax, bool fSpecified)
      : m_eSyntax(eSyntax), m_fSpecified(fSpecified), m_poTransactor(nullptr) {}
  AttributeValue(const AttributeValue& kroOther)
      : m_eSyntax(kroOther.m_eSyntax), m_fSpecified(kroOther.m_fSpecified), m_poTransactor(nullptr) {}
  // Copies the specified flag only.
  AttributeValue& operator=(const AttributeValue& kroOther) {
    if (this != &kroOther) m_fSpecified = kroOther.m_fSpecified;
    return *this;
  }
  bool operator==(const AttributeValue& kroOther) const { return m_fSpecified == kroOther.m_fSpecified; }
  bool operator<(const AttributeValue& kroOther) const { return m_eSyntax < kroOther.m_eSyntax; }

  virtual bool OkToSetToSpecified() const { return true; }
  void BeginChange();
  void EndChange();
  // The base text "<syntax> is Specified|Unspecified".
  CXString GetBaseDumpDisplayString() const;
  // The flag, stored without asking OkToSetToSpecified (Assign copies it so).
  void StoreSpecified(bool fSpecified) { m_fSpecified = fSpecified; }

 private:
  AttributeValueEnum m_eSyntax;
  bool m_fSpecified;
  Transactor* m_poTransactor;
};
