#pragma once
// Puts the process into the German ISO-8859-1 locale while it lives: a decimal comma, and
// byte 0xE4 a letter to the C library. Text handling must still read as in the C locale.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>

class GermanLocale {
public:
    GermanLocale() : m_set(setlocale(LC_ALL, "de_DE") != nullptr) {}
    ~GermanLocale() { setlocale(LC_ALL, "C"); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // True when the locale is in force as the test needs it.
    bool Active() const { return m_set && *localeconv()->decimal_point == ',' && std::isalpha(0xE4); }

private:
    bool m_set;
};
