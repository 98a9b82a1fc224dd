// The template's time text: a time in hundredths of a second as "mm:ss:cc".
#pragma once
#include <string>

class Tolvex_GameTool {
public:
    static std::string TimeString(int second) { return TimeString(second, 3); }
    // strCount 1: hundredths alone; 2: seconds ":" hundredths; any other: minutes ":" seconds ":" hundredths.
    static std::string TimeString(int second, int strCount);
};
