#pragma once
// Fixtures of the filter print ticket tests: the model's settings packed the
// way the driver's DEVMODE carries them (persistent attributes in entry 1 of
// the private part's bag, with the settings hash as entry 23), and print
// tickets whose DEVMODE snapshot holds such a DEVMODE.
#include <cstdint>
#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "Dimension.h"
#include "FiltkitTestSupport.h"
#include "PersistentAttributes.h"
#include "PrintTicketXmlDocument.h"
#include "XDevmodeBytes.h"

namespace filterticket {

inline const AttributeBytesNameSpacesId& DocProp() { return PersistentAttributes::GetDataModelDocPropNameSpaceId(); }
inline const AttributeBytesNameSpacesId& DevCaps() {
  return PersistentAttributes::GetMsDeviceCapabilitiesNameSpaceId();
}

inline std::vector<uint8_t> Bytes(const ByteBuffer& buf) { return std::vector<uint8_t>(buf.begin(), buf.end()); }

// Model settings built record by record.
struct Settings {
  AttributeBytesIndexedList list;
  Settings& Option(LONG f, LONG v) {
    list.SetAttributeBytes(AttributeBytesFeatureId(f), AttributeBytesOptionValue(AttributeBytesValueId(v)));
    return *this;
  }
  Settings& Integer(LONG f, LONG v) {
    list.SetAttributeBytes(AttributeBytesFeatureId(f), AttributeBytesIntegerValue(v));
    return *this;
  }
  Settings& Boolean(LONG f, bool v) {
    list.SetAttributeBytes(AttributeBytesFeatureId(f), AttributeBytesBooleanValue(v));
    return *this;
  }
  Settings& Length(LONG f, double microns) {
    list.SetAttributeBytes(AttributeBytesFeatureId(f),
                           AttributeBytesDimensionValue(Dimension(microns, Dimension::UNITS_THOUSANDTHS_OF_MMS)));
    return *this;
  }
  Settings& Collection(LONG f, const Settings& members) {
    AttributeBytesRawList raw;
    raw.ImportFromIndexedList(members.list);
    list.SetAttributeBytes(AttributeBytesFeatureId(f), AttributeBytesListValue(BYTE(0), raw));
    return *this;
  }
};

// The serialised persistent attributes of a settings list and, when given,
// a device-capabilities list.
inline ByteBuffer StateOf(const AttributeBytesIndexedList& settings,
                          const AttributeBytesIndexedList* pDeviceCapabilities = nullptr) {
  AttributeBytesNameSpaces spaces;
  AttributeBytesRawList raw;
  raw.ImportFromIndexedList(settings);
  spaces.SetNameSpaceAttributes(DocProp(), raw);
  if (pDeviceCapabilities != nullptr) {
    AttributeBytesRawList caps;
    caps.ImportFromIndexedList(*pDeviceCapabilities);
    spaces.SetNameSpaceAttributes(DevCaps(), caps);
  }
  return PersistentAttributes(spaces).GetPersistentAttributesState();
}

inline AttributeBytesIndexedList IntegerSettings(const std::vector<std::pair<LONG, LONG>>& values) {
  AttributeBytesIndexedList list;
  for (const auto& v : values) list.SetAttributeBytes(AttributeBytesFeatureId(v.first), AttributeBytesIntegerValue(v.second));
  return list;
}

inline constexpr uint8_t kHash[4] = {0x11, 0x22, 0x33, 0x44};

// A DEVMODE whose bag holds entry 1 with the state, then the settings hash.
inline xdevmodebytes::Devmode DevmodeWithState(const ByteBuffer& state) {
  return xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 200,
                                    xdevmodebytes::Part({{1, Bytes(state)}, {23, {kHash, kHash + 4}}}));
}

// A DEVMODE carrying these integer settings.
inline xdevmodebytes::Devmode DevmodeWithSettings(const std::vector<std::pair<LONG, LONG>>& values) {
  return DevmodeWithState(StateOf(IntegerSettings(values)));
}

inline const char kTicketBody[] =
    "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Landscape\"/></psf:Feature>";

// A ticket of the body whose snapshot is the DEVMODE (none when empty).
inline XmlRef<IXMLDOMDocument2> TicketWithDevmode(std::vector<uint8_t> devmode,
                                                  const std::string& body = kTicketBody) {
  XmlRef<IXMLDOMDocument2> dom = filtkittest::Load(filtkittest::Ticket(body, "vq"));
  if (!devmode.empty()) {
    PrintTicketXmlDocument doc(dom.get());
    EXPECT_EQ(S_OK, doc.AddOrReplacePageDevmodeSnapshotInPrintTicket(reinterpret_cast<DEVMODEW*>(devmode.data())));
  }
  return dom;
}

}  // namespace filterticket
