#pragma once
// Dates and times in the invariant culture's text forms, as the consent
// library stores them.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class InvariantDateTime {
public:
    using TimePoint = std::chrono::sys_seconds;
    using Date = std::chrono::year_month_day;

    // The general form "MM/dd/yyyy HH:mm:ss" (24-hour clock).
    static std::string FormatGeneral(TimePoint time);
    // Reads the general form and the other common invariant forms: M/d/yyyy or
    // yyyy-M-d (also with "/"), optionally followed by H:mm[:ss[.fraction]] with an
    // optional AM/PM and a trailing "Z"; a date alone is midnight. Nothing for
    // other texts or impossible dates.
    static std::optional<TimePoint> TryParse(std::string_view text);

    // Dates
    // The current date of the machine's time zone.
    static Date Today();
    // "yyyy-MM-dd".
    static std::string FormatDate(Date date);
    // Exactly "yyyy-MM-dd" (four, two and two digits) naming a real date; nothing otherwise.
    static std::optional<Date> TryParseDateExact(std::string_view text);
};

} // namespace game
