#include "XOemPdevXps.h"

#include "ZevOzeVerticalFeature.h"

XOemPdevXps::XOemPdevXps(std::unique_ptr<ZevOzeVerticalFeature> apoZevOzeVerticalFeature)
    : m_apoZevOzeVerticalFeature(std::move(apoZevOzeVerticalFeature)) {}

XOemPdevXps::~XOemPdevXps() { m_apoZevOzeVerticalFeature.reset(); }
