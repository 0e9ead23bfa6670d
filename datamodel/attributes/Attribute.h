#pragma once
// One setting as stored: an identifier joined to the value it holds. Every
// attribute is a transactor: its value reports its changes to it, and it
// records its state in the model's transaction before the first change of
// each outermost change. It owns its value; lists of attributes share its
// identifier object as their key.
#include "AttributeId.h"
#include "AttributeValue.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"
#include "Transactor.h"

class HUBMODEL_API Attribute : public Transactor {
 public:
  // Each constructor leaves the value unlinked.
  Attribute(OdqUniquePtr<AttributeId>&& rrapaidId, OdqUniquePtr<AttributeValue>&& rrapavValue);
  Attribute(const AttributeId& kraidId, OdqUniquePtr<AttributeValue>&& rrapavValue);
  Attribute(const AttributeId& kraidId, const AttributeValue& kravValue);
  // Shares the identifier (identifiers never change once made).
  Attribute(const OdqSharedPtr<AttributeId>& krshpaidId, OdqUniquePtr<AttributeValue>&& rrapavValue);
  // Clones of the other's identifier and value; a new transactor.
  Attribute(const Attribute& kroOther);
  ~Attribute() override;

  const AttributeId* GetAttributeIdPtr() const override { return m_shpaidId.get(); }
  bool ProcessParentTransactorChange(Transactor* poParent) override;
  void ProcessParentTransactorChangeOnNewTransaction(Transactor* poParent) override;

  const AttributeId& GetAttributeId() const { return *m_shpaidId; }
  const OdqSharedPtr<AttributeId>& GetAttributeIdSharedPtr() const { return m_shpaidId; }
  AttributeValue& GetAttributeValue() { return *m_apavValue; }
  const AttributeValue& GetAttributeValue() const { return *m_apavValue; }
  // Null only after the value was released.
  AttributeValue* GetAttributeValuePtr() const { return m_apavValue.get(); }

  // Inside one change: takes the new value, destroys the old one (unless it
  // is the same object) and links the new one to this attribute. No value
  // is reported and changes nothing.
  void SetValue(OdqUniquePtr<AttributeValue>&& rrapavValue);
  // For an attribute outside any list, which takes a value as a new one
  // does: holds the new value unlinked and destroys the old one; no change
  // is opened. An attribute with a parent is given the value by SetValue.
  void ResetValue(OdqUniquePtr<AttributeValue>&& rrapavValue);
  // Inside one change, the same as SetValue given MakeNumber's value, but a
  // value of that kind linked to this attribute takes the number and flag in
  // place. ExceptionUnhandledSyntax for a kind MakeNumber does not make.
  void SetNumber(AttributeValue::AttributeValueEnum eKind, int32_t iNumber, bool fSpecified);
  // A new integer, or boolean (true for any number but 0), of the number and
  // the specified flag, unlinked; ExceptionUnhandledSyntax for another kind.
  static OdqUniquePtr<AttributeValue> MakeNumber(AttributeValue::AttributeValueEnum eKind, int32_t iNumber,
                                                 bool fSpecified);
  // Inside one change: holds the new identifier and relinks the value.
  void SetAttributeId(OdqUniquePtr<AttributeId>&& rrapaidId);
  // Gives the value away unlinked; the attribute is left without one.
  OdqUniquePtr<AttributeValue> ReleaseValue();
  // Gives the value away still linked to this attribute, for a caller that
  // hands it back (SetValue, ResetValue) to this attribute: its members keep
  // their links meanwhile instead of being walked off and on again.
  OdqUniquePtr<AttributeValue> ReleaseValueLinked() { return std::move(m_apavValue); }

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  friend class Transaction;
  Attribute& operator=(const Attribute&) = delete;
  // An undo: holds the backup's identifier object itself, inside one change.
  void ShareAttributeIdOf(const Attribute& kroBackup);
  void UnlinkValue();

  OdqSharedPtr<AttributeId> m_shpaidId;
  OdqUniquePtr<AttributeValue> m_apavValue;
};
