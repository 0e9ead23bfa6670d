#pragma once
// The user's watermarks by name, for "--watermark CONFIDENTIAL": the
// driver's settings interface knows a watermark only by its number, which
// is the section of the user's watermark file the driver keeps in the
// user's application data ("Ordan\OdqWmV5.ini", names in UTF-8).
#include <string>
#include <utility>
#include <vector>

// The numbered watermarks of the file, in its order; empty when the file is
// missing, unreadable or larger than a watermark file can be.
std::vector<std::pair<int, std::u16string>> ReadUserWatermarks(const std::u16string& krIniPath);

// The file of the user running the program.
std::u16string UserWatermarkFile();

// The setting value for krValue: a number stays as it is; a name (case
// aside) becomes its watermark's number, and "none" 0 where no watermark
// has that name. False for a name no watermark has.
bool WatermarkValueFor(const std::vector<std::pair<int, std::u16string>>& krvWatermarks, const std::u16string& krValue,
                       std::u16string& rValue);
