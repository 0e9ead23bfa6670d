#pragma once
// The job-data store of a job ticket made without a real PDEV (the XPS
// path): an XOemPdev that owns the job's LAN fax feature, into which the
// print ticket provider puts the job's LAN fax data file.
#include <memory>

#include "XOemPdev.h"

class ZevOzeVerticalFeature;

class XOemPdevXps : public XOemPdev {
 public:
  // Takes ownership of the feature (which may be null).
  explicit XOemPdevXps(std::unique_ptr<ZevOzeVerticalFeature> apoZevOzeVerticalFeature);
  // Deletes the LAN fax feature before the XOemPdev part.
  ~XOemPdevXps() override;

  ZevOzeVerticalFeature* GetZevOzeVerticalFeature() const { return m_apoZevOzeVerticalFeature.get(); }

 private:
  std::unique_ptr<ZevOzeVerticalFeature> m_apoZevOzeVerticalFeature;
};
