#pragma once
// Which finishing operations each output delivery unit and each hole-punch
// unit of the maker's printers can perform, read from a finisher document:
// the product's own file when it has one, otherwise the document built into
// this library. Empty until initialize; a second initialize adds the units
// not yet known. A unit listed twice keeps its first listing.
//
// Document: any root element holding "installable-output-delivery-unit-actual"
// and "installable-hole-punch-unit-actual" elements, each with a "name" (the
// unit's value keyword) and "finishings" (a list of "value" keywords of
// "finishings"); an output unit may carry an empty "finishing-template".
// Other elements, and units without "name", are passed over.
//
// A document that cannot be read (bad XML, an unknown keyword) is reported as
// a failed check and adds nothing: the database stays as it was.
//
// A document read whole is kept (a few per process, by its bytes), so that
// every model of a product does not parse the same file again; a changed
// file is parsed again.
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "DataModelIds.h"
#include "FinisherDBEntry.h"
#include "FinisherDBPunchEntry.h"
#include "HubmodelExport.h"

class ByteBuffer;
class CXString;
class ProductData;
class XmlDomNode;

class HUBMODEL_API FinisherDatabase {
 public:
  FinisherDatabase();
  virtual ~FinisherDatabase();
  // Entries are owned: a copy would share them.
  FinisherDatabase(const FinisherDatabase&) = delete;
  FinisherDatabase& operator=(const FinisherDatabase&) = delete;

  // Reads the product's finisher document, else the built-in one; true when
  // a document was read whole. False, and nothing added, when there is none
  // or it cannot be read.
  bool initialize(ProductData& roProductData);

  // The entry of a unit, owned by the database; null when there is none
  // (reported as a failed check unless the value is unspecified).
  FinisherDBEntry* getFinisher(DataModelIds::tagValueEnum eFinisher);
  FinisherDBPunchEntry* getPuncher(DataModelIds::tagValueEnum ePuncher);

  // How many read documents the process keeps.
  static size_t KeptDocumentCount();

 protected:
  // Adds the units of the document element not yet known; throws (a family
  // exception) on a keyword the value dictionary does not hold, with the
  // units before it added.
  void buildFinisherDBEntries(XmlDomNode& roDocumentElement);

 private:
  friend class FinisherDatabaseTestAccess;

  bool ParseandBuildFinisherDBEntries(const ByteBuffer& krbufDocument);
  // Adds the units of a plain document read as a stream; false (with what
  // it added left to be cleared) when the document needs the tree's reading.
  bool ReadPlainDocument(const ByteBuffer& krbufDocument);
  // Adds the units of any document through its tree; false, reported, when
  // it cannot be read.
  bool ReadDocumentTree(const ByteBuffer& krbufDocument);
  // The value of a unit's name; throws on one the dictionary does not hold.
  static DataModelIds::tagValueEnum UnitValue(bool fOutputUnit, const CXString& krcsUnit);
  // Adds a unit not yet known, with its finishings in document order.
  void AddUnit(bool fOutputUnit, DataModelIds::tagValueEnum eUnit,
               const std::vector<DataModelIds::tagValueEnum>& krveValues, bool fTemplate);
  void CopyMissingEntriesFrom(const FinisherDatabase& kroOther);
  bool HoldsOnlyFixedValues() const;

  std::map<DataModelIds::tagValueEnum, std::unique_ptr<FinisherDBEntry>> m_mFinishers;
  std::map<DataModelIds::tagValueEnum, std::unique_ptr<FinisherDBPunchEntry>> m_mPunchers;
};
