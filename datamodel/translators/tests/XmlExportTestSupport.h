/*
 * Lets a test write a tree of settings as one nested expression and see it as XML text through the
 * real AttributeTranslatorForXml. The builders pass raw pointers inwards, and whichever of them
 * receives a pointer owns it from then on. BareDocumentTranslator supplies what the base class
 * asks its subclasses for: Compact() starts an export that comes back to ExportToDomDocument, and
 * imports get their target from CreateImportState. Both directions work on the one Settings object
 * given to the constructor, which must outlive the translator.
 */
#pragma once
// What the XML export and import tests share: a settings instance built by
// hand, a translator of a bare document ("<doc/>") that writes the settings'
// top level under the root and reads documents back into them, and helpers
// to build values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../datamodeldll/tests/SettingsTestSupport.h"
#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "AllFeaturesAttributeFilter.h"
#include "ByteText.h"
#include "ImportState.h"
#include "SingleSettingsImportState.h"
#include "Attribute.h"
#include "AttributeTranslatorForXml.h"
#include "ByteBuffer.h"
#include "FeatureId.h"
#include "ImportState.h"
#include "JtkfDomDocument.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "OptionValue.h"
#include "PeerProgram.h"
#include "Settings.h"
#include "TextResourceLoader.h"
#include "ValueId.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "ScratchFolder.h"

namespace xmlexporttests {

namespace DM = DataModelIds;
using settingstests::F;

// Takes ownership of poValue, so the caller must not delete it or use it for a second attribute.
// Ids that are not plain feature numbers, such as a CapabilityId or a ListOfValuesItemId, come
// through this overload.
inline OdqUniquePtr<Attribute> Attr(const AttributeId& kroId, AttributeValue* poValue) {
  return OdqUniquePtr<Attribute>(new Attribute(kroId, OdqUniquePtr<AttributeValue>(poValue)));
}
inline OdqUniquePtr<Attribute> Attr(int32_t iFeature, AttributeValue* poValue) {
  return Attr(FeatureId(F(iFeature)), poValue);
}
// The result has no owner until it is passed to Attr or Items.
inline AttributeValue* Option(int32_t iValue) {
  return new OptionValue(ValueId(static_cast<DM::tagValueEnum>(iValue)));
}
// A list of values holding the given values as items 0, 1, ...
inline AttributeValue* Items(std::initializer_list<AttributeValue*> kValues) {
  auto* po = new ListOfValues();
  uint32_t i = 0;
  // The item id comes from the position and not from the value, so 7, 3, 7 become items 0, 1 and 2
  // and equal values stay separate in the list. An empty argument gives an empty list.
  for (AttributeValue* poValue : kValues) po->AddAttribute(Attr(ListOfValuesItemId(i++), poValue));
  return po;
}
// Takes over the members, which is why callers pass attributes they have released.
inline AttributeValue* Collection(std::initializer_list<Attribute*> kMembers) {
  auto* po = new ListOfAttributes();
  for (Attribute* poMember : kMembers) po->AddAttribute(OdqUniquePtr<Attribute>(poMember));
  return po;
}
using ordantest::Bytes;
using ordantest::Text;
// An attribute's element as the documents write it.
inline std::string Element(const std::string& ksName, const std::string& ksSyntax, const std::string& ksContent) {
  // The content goes in as it is, without escaping, so it may itself be nested elements: "copies",
  // "integer" and "2" give <copies syntax="integer">2</copies>.
  return "<" + ksName + " syntax=\"" + ksSyntax + "\">" + ksContent + "</" + ksName + ">";
}

// xmllint, the outside judge, must find the document well formed.
inline void ExpectXmllintAccepts(const std::string& krs) {
  if (!ordantest::ProgramExists("/usr/bin/xmllint")) ORDAN_PEER_MISSING("xmllint (libxml2-utils)");
  std::string strPathTemplate = ordantest::TempTemplate("xmldoc-XXXXXX");
  // mkstemp replaces the X characters in place, so it needs a writable buffer. The pointer leads
  // into the string, which must stay unchanged until the file is removed.
  char* szPath = strPathTemplate.data();
  const int fd = mkstemp(szPath);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, krs.data(), krs.size()), static_cast<ssize_t>(krs.size()));
  close(fd);
  // With --noout nothing is printed for a good document and the exit status is the verdict;
  // --nonet keeps xmllint from fetching anything over the network.
  EXPECT_EQ(0, ordantest::RunProgram("/usr/bin/xmllint", {"--noout", "--nonet", szPath}, nullptr)) << krs;
  std::remove(szPath);
}

// Writes the top level of its settings under the root of "<doc/>", with
// everything let through unless a filter is given.
class BareDocumentTranslator : public AttributeTranslatorForXml {
 public:
  BareDocumentTranslator(Settings& roSettings, const FeaturePolicies& kroPolicies, IAttributeFilterCreator& roCreator,
                         TranslatorUpgradeServices& roUpgrade, SpecialPagesServices* poSpecialPages = nullptr,
                         OdqUniquePtr<AttributeFilter> apoFilter = OdqUniquePtr<AttributeFilter>(),
                         bool fFeaturesFirst = true)
      : AttributeTranslatorForXml(apoFilter ? std::move(apoFilter)
                                            : OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(
                                                  kroPolicies, DM::IOECONTEXT_INCLUSIVE, true)),
                                  roCreator, kroPolicies, roUpgrade, poSpecialPages, fFeaturesFirst),
        m_roSettings(roSettings) {}
  // Public so that a test can change it between two exports.
  QtsyContextConversionBehaviorEnum m_eConversion = E_NO_SPECIAL_XXX_CONTEXT_CONVERSIONS;
  OdqUniquePtr<ImportState> CreateImportState(OdqUniquePtr<AttributeFilter> apoFilter) override {
    ListValue& roRoot = m_roSettings.GetRootList();
    // The settings' root list is given for both list arguments, so an import fills the same list
    // that an export reads.
    return OdqUniquePtr<ImportState>(
        new SingleSettingsImportState(this, std::move(apoFilter), m_roSettings, roRoot, roRoot));
  }
  SettingIdentifier GetUpdatedContextForAttribute(const SettingIdentifier& kroParent,
                                                  const AttributeId& kroId, bool fFlag) const override {
    return m_roSettings.GetUpdatedContextForAttribute(kroParent, kroId, fFlag);
  }
  void ExportToDomDocument(OrdanDomDocument& roWriter, XmlDomElement& roRoot) const override {
    // Starts with an empty SettingIdentifier because the root list has no parent context. Inserts
    // and exceptions are expanded only if special pages services were given to the constructor.
    ExportAttributeList(m_roSettings, m_roSettings.GetRootList(), GetAttributeFilter(), SettingIdentifier(),
                        roWriter, roRoot, m_eConversion,
                        GetSpecialPagesServices() != nullptr ? E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS
                                                             : E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION,
                        true, true);
  }
  void GetXmlValidationDetails(bool& rfValidate, CXString& rcsDtdPath) const override {
    // The bare document has no DTD, so validation is off and the path stays empty.
    rfValidate = false;
    rcsDtdPath = CXString();
  }
  void GetXmlTemplate(ByteBuffer& roTemplate) const override {
    // 6 is the length of "<doc/>" without its terminating zero, which must not get into the
    // document.
    roTemplate.setWithLpbyte(reinterpret_cast<const BYTE*>("<doc/>"), 6);
  }
  DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const override {
    return DriverVersionAttributes::KODD_DVCF_KMSF;
  }
  bool IsDocumentCategory(XmlDomNode&) const override { return false; }
  std::unique_ptr<OrdanDomDocument> CreateOrdanDomDocument(std::unique_ptr<XmlDomDocument> apoDocument,
                                                           bool fLegible) const override {
    return std::make_unique<JtkfDomDocument>(std::move(apoDocument), fLegible);
  }
  // The document's text, compact and plain.
  std::string Compact() const {
    // A fresh buffer for each call, so texts of earlier exports are never mixed in.
    ByteBuffer o;
    ExportToBuffer(o, E_RAW_XML_OUTPUT, false);
    return Text(o);
  }

 private:
  Settings& m_roSettings;
};

}  // namespace xmlexporttests
