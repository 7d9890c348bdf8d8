/*
 * Sets a clock from a date written as text. parse_local tries a list of strptime formats in order
 * and takes the first that matches the whole text; to_epoch then turns the local time into seconds
 * and refuses dates that do not exist. The clock setter is passed in and is called only after both
 * steps succeed.
 */
#include "pinyinlib/system_time.h"

#include <langinfo.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace kestrum {
namespace {

// The search resumes behind the inserted text, so `to` may contain `from`. `from` must not be
// empty, or the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Date formats to try: two-digit years first, so that "24" is 2024 while four digits still match.
std::vector<std::string> date_formats() {
    const std::string local = replaced(nl_langinfo(D_FMT), "%Y", "%y");
    return {local, replaced(local, "%y", "%Y")};
}

std::vector<std::string> time_formats() {
    return {nl_langinfo(T_FMT), nl_langinfo(T_FMT_AMPM), "%H:%M:%S", "%H:%M", "%I:%M:%S %p", "%I:%M %p"};
}

// The full text matches `format` (blanks around it allowed).
bool matches(const char* text, const std::string& format, std::tm& moment) {
    // A fresh tm for each format keeps fields from a failed attempt out of the next, and `moment`
    // changes only on a full match.
    std::tm parsed{};
    const char* rest = ::strptime(text, format.c_str(), &parsed);
    if (rest == nullptr)
        return false;
    while (*rest == ' ' || *rest == '\t')
        ++rest;
    // With %y, "03/05/2024" stops after "20" and leaves "24"; refusing the rest here gives the %Y
    // format its turn.
    if (*rest != '\0')
        return false;
    moment = parsed;
    return true;
}

std::optional<std::tm> parse_local(const char* text) {
    std::vector<std::string> formats;
    for (const std::string& date : date_formats()) {
        formats.push_back(date);
        for (const std::string& time : time_formats())
            formats.push_back(date + " " + time);
    }
    for (const char* separator : {" ", "T"}) {
        formats.push_back("%Y-%m-%d");
        for (const char* time : {"%H:%M:%S", "%H:%M"})
            formats.push_back(std::string("%Y-%m-%d") + separator + time);
    }
    std::tm moment{};
    for (const std::string& format : formats) {
        if (matches(text, format, moment))
            return moment;
    }
    return std::nullopt;
}

// mktime quietly moves 31 February or a time in a daylight-saving gap; those are not dates.
std::optional<std::time_t> to_epoch(std::tm moment) {
    std::tm normalised = moment;
    // Lets mktime work out whether daylight saving applies.
    normalised.tm_isdst = -1;
    errno = 0;
    const std::time_t epoch = std::mktime(&normalised);
    // -1 is also the valid second before the epoch, so errno decides.
    if (epoch == static_cast<std::time_t>(-1) && errno != 0)
        return std::nullopt;
    // 2024-02-30 comes back as 1 March, so month and day differ.
    if (normalised.tm_year != moment.tm_year || normalised.tm_mon != moment.tm_mon ||
        normalised.tm_mday != moment.tm_mday || normalised.tm_hour != moment.tm_hour ||
        normalised.tm_min != moment.tm_min || normalised.tm_sec != moment.tm_sec)
        return std::nullopt;
    return epoch;
}

}  // namespace

bool SetLocalTimeFromText(const char* text, clock_setter set_clock) {
    if (text == nullptr || set_clock == nullptr)
        return false;
    const std::optional<std::tm> moment = parse_local(text);
    if (!moment)
        return false;
    const std::optional<std::time_t> epoch = to_epoch(*moment);
    if (!epoch)
        return false;
    return set_clock(timespec{*epoch, 0});
}

bool SetRealTimeClock(const timespec& moment) {
    return ::clock_settime(CLOCK_REALTIME, &moment) == 0;
}

}  // namespace kestrum
