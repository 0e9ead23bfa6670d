#pragma once
// The entry through which a model imports constraint XML: a constraint file
// (read by the streaming reader) or constraint XML held in a byte buffer
// (read by the DOM reader). Each relationship becomes one definition handed
// to the model's integrator; a failure stops at the failing relationship,
// keeps what was handed over before it, and gives false. Nothing is raised
// to the caller.
#include "CXString.h"
#include "HubmodelExport.h"

class ByteBuffer;
class IConstraintsIntegratorMkII;
class MediaSizeRangeConditionHandler;
class MediaSizeTypeConditionHandler;
class TrayMediaTypeHandler;

class HUBMODEL_API XmlConstraintServices {
 public:
  XmlConstraintServices(IConstraintsIntegratorMkII& roConstraintsIntegrator,
                        MediaSizeRangeConditionHandler& roMediaSizeRangeConditionHandler,
                        MediaSizeTypeConditionHandler& roMediaSizeTypeConditionHandler,
                        TrayMediaTypeHandler& roTrayMediaTypeHandler);
  ~XmlConstraintServices();
  XmlConstraintServices(const XmlConstraintServices&) = delete;
  XmlConstraintServices& operator=(const XmlConstraintServices&) = delete;

  // False at once (no message) for a blank path; true when the whole file
  // was read and every relationship handed over.
  bool ImportXmlConstraints(CXString csPath);
  // False at once for an empty buffer. The registry switch is read inside the
  // guard: an unreadable maker's key counts as its default, as for files.
  bool ImportXmlConstraints(const ByteBuffer& kroBuffer);

 private:
  IConstraintsIntegratorMkII& m_roConstraintsIntegrator;
  MediaSizeRangeConditionHandler& m_roMediaSizeRangeConditionHandler;
  MediaSizeTypeConditionHandler& m_roMediaSizeTypeConditionHandler;
  TrayMediaTypeHandler& m_roTrayMediaTypeHandler;
};
