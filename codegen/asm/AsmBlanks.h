#pragma once
// What stands between the tokens of the code languages.

// White space, "//" comments to the end of the line (a line feed, and with
// kReturnEndsLine a carriage return too), and "/*" comments to the next "*/" (not
// nested; one without its end is not skipped). Returns the position after them.
template <bool kReturnEndsLine> const char* SkipBlanks(const char* p, const char* last)
{
    while (p != last) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            ++p;
        } else if (c == '/' && p + 1 != last && p[1] == '/') {
            p += 2;
            while (p != last && *p != '\n' && !(kReturnEndsLine && *p == '\r'))
                ++p;
        } else if (c == '/' && p + 1 != last && p[1] == '*') {
            const char* q = p + 2;
            while (q != last && !(*q == '*' && q + 1 != last && q[1] == '/'))
                ++q;
            if (q == last)
                break; // an open block comment stays in the text, where nothing takes it
            p = q + 2;
        } else {
            break;
        }
    }
    return p;
}
