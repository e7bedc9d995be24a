// A time zone for the duration of a test; the previous one comes back after.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class CPScopedTimeZone {
public:
    explicit CPScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            fPrevious = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~CPScopedTimeZone()
    {
        if (fPrevious)
            setenv("TZ", fPrevious->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    CPScopedTimeZone(const CPScopedTimeZone&) = delete;
    CPScopedTimeZone& operator=(const CPScopedTimeZone&) = delete;

private:
    std::optional<std::string> fPrevious;
};
