#pragma once
// Values shared by the DOM, SAX and streaming-reader stand-ins: node types as
// the platform numbers them, the Boolean of its automation interfaces, the
// result codes the XML calls return, and the limits every parse keeps.
#include <cstddef>
#include <cstdint>

#include "LastError.h"
#include "PlatformTypes.h"
#include "PlatxmlExport.h"

typedef int16_t VARIANT_BOOL;
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

enum DOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12
};

// Results of the XML calls beyond the common COM ones. A parse error's
// errorCode is XML_E_PARSE_BASE | the underlying parser's error number (never
// 0); the limits and the refused DTD have codes of their own.
#define XML_E_PARSE_BASE static_cast<HRESULT>(0xC00C0000)
#define XML_E_INPUT_TOO_LARGE static_cast<HRESULT>(0xC00CF001)
#define XML_E_TOO_DEEP static_cast<HRESULT>(0xC00CF002)
#define XML_E_ENTITY_EXPANSION static_cast<HRESULT>(0xC00CF003)
#define XML_E_NODE_TYPE static_cast<HRESULT>(0xC00CF004)       // operation not allowed on this kind of node
#define XML_E_HIERARCHY static_cast<HRESULT>(0xC00CF005)       // insertion would break the tree's rules
#define XML_E_WRONG_DOCUMENT static_cast<HRESULT>(0xC00CF006)  // node of another document
#define XML_E_NOT_CHILD static_cast<HRESULT>(0xC00CF007)       // reference node is not a child of this node
#define XML_E_BAD_NAME static_cast<HRESULT>(0xC00CF008)        // not a valid XML name
#define XML_E_XPATH static_cast<HRESULT>(0xC00CF009)           // the selection expression was refused
#define XML_E_DTD_PROHIBITED static_cast<HRESULT>(0xC00CF00A)  // a DTD met while DTD processing is prohibited
#define XML_E_READER_STATE \
  static_cast<HRESULT>(0xC00CF00B)  // the streaming reader has no input or has failed
#define XML_E_EXTERNAL_REFUSED static_cast<HRESULT>(0xC00CF00C)
#define XML_E_FILE static_cast<HRESULT>(0xC00CF00D)  // a file could not be read or written

namespace platxml {

// Limits of every parse (DOM, SAX and streaming reader). Inputs beyond them
// fail with a parse error, never with unbounded memory or recursion.
constexpr size_t kMaxInputBytes = 64u * 1024u * 1024u;           // 64 MiB of document bytes
constexpr int kMaxElementDepth = 256;                            // nesting of elements
constexpr size_t kMaxEntityExpansionUnits = 4u * 1024u * 1024u;  // text produced by entity references

}  // namespace platxml
