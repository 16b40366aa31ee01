// The two time formats of the statistics and the sharing texts.
#pragma once

#include <string>

namespace glacimo {

// hh:mm:ss with at least two digits each; hours above 99 have more digits.
std::string format_time(long long seconds);
// "N seconds" below a minute, "N minutes" below an hour, else the hours cut (not rounded)
// to one decimal: "1.6 hours", "2 hours". The seconds are rounded to a whole number first.
std::string format_time_rounded(double seconds);

}  // namespace glacimo
