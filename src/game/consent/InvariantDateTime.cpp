/*
 * Reads and writes dates without using the locale, so stored text means the same on every machine.
 * Parsing runs a small forward-only Reader over the text: ReadDate takes the date part, TryParse
 * adds an optional time, and the result counts only if the whole text was used up. Range and
 * calendar checks come after the digits are read, so the Reader itself knows nothing about dates.
 */
#include "game/consent/InvariantDateTime.h"

#include <cstdio>
#include <ctime>

namespace game {

namespace {

using namespace std::chrono;

// A cursor over text it does not own; the viewed characters must outlive it.
class Reader {
public:
    explicit Reader(std::string_view text)
        : _text(text) {}
    bool AtEnd() const { return _pos >= _text.size(); }
    // The end reads as a zero character, which lets callers compare without testing for the end
    // first.
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++_pos;
        return true;
    }
    void SkipSpaces() {
        while (Peek() == ' ' || (Peek() >= '\t' && Peek() <= '\r'))
            ++_pos;
    }
    // A number of minDigits to maxDigits digits.
    std::optional<int> Number(int minDigits, int maxDigits) {
        int value = 0, digits = 0;
        // Stops at maxDigits even if more digits follow, leaving them for the next step to reject.
        // Digits read before a failure stay consumed, so callers give up instead of trying another
        // form.
        while (digits < maxDigits && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (_text[_pos++] - '0');
            ++digits;
        }
        if (digits < minDigits) return std::nullopt;
        return value;
    }
    // The word must be given in capitals, since only the text's letters are raised before
    // comparing. Nothing is consumed on a mismatch, so AM can be tried after PM.
    bool TakeWord(std::string_view word) {
        if (_text.size() - _pos < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = _text[_pos + i];
            if (c >= 'a' && c <= 'z') c = char(c - 32);
            if (c != word[i]) return false;
        }
        _pos += word.size();
        return true;
    }

private:
    std::string_view _text;
    size_t _pos = 0;
};

struct DateParts {
    int year, month, day;
};

std::optional<DateParts> ReadDate(Reader& r) {
    std::optional<int> first = r.Number(1, 4);
    if (!first) return std::nullopt;
    char sep = r.Peek();
    if (sep != '/' && sep != '-') return std::nullopt;
    r.Take(sep);
    std::optional<int> second = r.Number(1, 2);
    if (!second || !r.Take(sep)) return std::nullopt;
    // The size of the first number decides the order: 2024-3-7 is year first, while 3/7/2024 falls
    // through to month, day, year. The second separator must equal the first, so 2024-3/7 is
    // refused.
    if (*first >= 1000) { // year first
        std::optional<int> day = r.Number(1, 2);
        if (!day) return std::nullopt;
        return DateParts{*first, *second, *day};
    }
    if (sep != '/') return std::nullopt;
    std::optional<int> year = r.Number(4, 4);
    if (!year) return std::nullopt;
    return DateParts{*year, *first, *second};
}

} // namespace

std::string InvariantDateTime::FormatGeneral(TimePoint time) {
    // Rounding down rather than toward zero keeps the time of day non-negative before 1970: one
    // second before the epoch is 12/31/1969 23:59:59.
    sys_days day = floor<days>(time);
    year_month_day ymd{day};
    hh_mm_ss hms{time - day};
    char buf[32];
    snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", unsigned(ymd.month()), unsigned(ymd.day()),
             int(ymd.year()), int(hms.hours().count()), int(hms.minutes().count()),
             int(hms.seconds().count()));
    return buf;
}

std::optional<InvariantDateTime::TimePoint> InvariantDateTime::TryParse(std::string_view text) {
    Reader r(text);
    r.SkipSpaces();
    std::optional<DateParts> date = ReadDate(r);
    if (!date) return std::nullopt;
    year_month_day ymd{year(date->year), month(unsigned(date->month)), day(unsigned(date->day))};
    // Catches dates that have the right shape but do not exist, such as 2/30/2024.
    if (date->year < 1 || date->year > 9999 || !ymd.ok()) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    // Noted before the spaces are skipped, because a time must be set apart from the date by white
    // space or a T.
    bool hadSpace = r.Peek() == ' ' || (r.Peek() >= '\t' && r.Peek() <= '\r');
    r.SkipSpaces();
    if (!r.AtEnd() && (hadSpace || r.Take('T'))) {
        std::optional<int> h = r.Number(1, 2);
        if (h) {
            std::optional<int> m;
            if (!r.Take(':') || !(m = r.Number(2, 2))) return std::nullopt;
            hour = *h;
            minute = *m;
            if (r.Take(':')) {
                std::optional<int> s = r.Number(2, 2);
                if (!s) return std::nullopt;
                second = *s;
                // The fraction is checked for one to seven digits but dropped, as the result holds
                // whole seconds.
                if (r.Take('.') && !r.Number(1, 7)) return std::nullopt;
            }
            r.SkipSpaces();
            bool pm = r.TakeWord("PM");
            if (pm || r.TakeWord("AM")) {
                if (hour < 1 || hour > 12) return std::nullopt;
                // The remainder turns 12 into 0 first, so 12 AM is hour 0, 12 PM is 12 and 1 PM is
                // 13.
                hour = hour % 12 + (pm ? 12 : 0);
            }
            r.SkipSpaces();
            r.Take('Z');
        }
    }
    r.SkipSpaces();
    // Left-over text fails the parse here, along with times such as 24:00.
    if (!r.AtEnd() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return sys_days(ymd) + hours(hour) + minutes(minute) + seconds(second);
}

InvariantDateTime::Date InvariantDateTime::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C fields count years from 1900 and months from 0, so 124 and 2 mean March 2024.
    return year{local.tm_year + 1900} / month{unsigned(local.tm_mon + 1)} / day{unsigned(local.tm_mday)};
}

std::string InvariantDateTime::FormatDate(Date date) {
    char buf[16];
    snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
             unsigned(date.day()));
    return buf;
}

std::optional<InvariantDateTime::Date> InvariantDateTime::TryParseDateExact(std::string_view text) {
    Reader r(text);
    std::optional<int> y = r.Number(4, 4);
    if (!y || !r.Take('-')) return std::nullopt;
    std::optional<int> m = r.Number(2, 2);
    if (!m || !r.Take('-')) return std::nullopt;
    std::optional<int> d = r.Number(2, 2);
    // Fixed digit counts refuse 2024-3-7, and nothing may follow the day, not even a space.
    if (!d || !r.AtEnd()) return std::nullopt;
    Date date = year{*y} / month{unsigned(*m)} / day{unsigned(*d)};
    if (!date.ok()) return std::nullopt;
    return date;
}

} // namespace game
