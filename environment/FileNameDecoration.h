#pragma once
// The maker's decoration of the file names the driver ships and looks for
// (product data, DTD and JAR cabinets, product folders): a prefix and a
// suffix around a middle part.
inline constexpr char16_t kszFileNameDecorationPrefix[] = u"jqx";
inline constexpr char16_t kszFileNameDecorationSuffix[] = u"kq5";
