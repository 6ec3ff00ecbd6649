/*
 * Reads the matrix text into two mirrored tables, so a route can be followed from its source or
 * from its destination.
 */
#include "components/logic/ModRoutes.h"

#include "base/StringUtils.h"
#include "platform/win/Crt.h"

#include <algorithm>

ModRoutes ModRoutes::Empty(int sources, int destinations)
{
    ModRoutes routes;
    // A negative count becomes 0; cast to size_t it would ask for a huge table.
    routes.bySource.resize(size_t(std::max(sources, 0)));
    routes.byDestination.resize(size_t(std::max(destinations, 0)));
    return routes;
}

ModRoutes ModRoutes::Parse(const CString& text, int sources, int destinations)
{
    ModRoutes routes = Empty(sources, destinations);
    if (text.IsEmpty())
        return routes;
    std::vector<CString> pieces;
    SplitString(text, pieces, ",", true, true);
    // "0,1,2" gives the pair (0, 1); the 2 has no partner and is left.
    for (size_t k = 0; k + 1 < pieces.size(); k += 2) {
        const int s = crt::atol(pieces[k].GetString());
        const int d = crt::atol(pieces[k + 1].GetString());
        if (s < 0 || s >= sources || d < 0 || d >= destinations)
            continue;
        routes.bySource[size_t(s)].push_back(d);
        routes.byDestination[size_t(d)].push_back(s);
    }
    return routes;
}
