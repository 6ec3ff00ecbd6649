#include "catalogue/InstClassTables.h"

#include "catalogue/ComponentFactory.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

namespace {

bool HasRow(const char* className)
{
    std::span<const FactoryRow> rows = GetFactoryRows();
    return std::any_of(rows.begin(), rows.end(), [className](const FactoryRow& row) {
        return std::strcmp(row.className, className) == 0;
    });
}

// Walks the entries in table order and tells each one with its fault (none when sound).
template <class Visit>
void ForEachEntry(const InstClassTables& tables, Visit visit)
{
    std::set<std::string_view> seen;
    for (std::span<const InstClassEntry> table : tables) {
        for (const InstClassEntry& entry : table) {
            if (!HasRow(entry.className))
                visit(entry, InstClassFault{entry.className, InstClassFaultKind::kNoRow});
            else if (!seen.insert(entry.className).second)
                visit(entry, InstClassFault{entry.className, InstClassFaultKind::kTwice});
            else
                visit(entry, std::nullopt);
        }
    }
}

} // namespace

std::vector<InstClassFault> CheckInstClassTables(const InstClassTables& tables)
{
    std::vector<InstClassFault> faults;
    ForEachEntry(tables, [&](const InstClassEntry&, std::optional<InstClassFault> fault) {
        if (fault)
            faults.push_back(std::move(*fault));
    });
    return faults;
}

std::vector<InstClassFault> RegisterInstClassTables(const InstClassTables& tables)
{
    std::vector<InstClassFault> faults;
    ForEachEntry(tables, [&](const InstClassEntry& entry, std::optional<InstClassFault> fault) {
        if (fault)
            faults.push_back(std::move(*fault));
        else
            RegisterInstClass(entry.className, entry.create);
    });
    return faults;
}

std::string DescribeInstClassFaults(const std::vector<InstClassFault>& faults)
{
    std::string text;
    for (const InstClassFault& fault : faults) {
        text += fault.className;
        text += fault.kind == InstClassFaultKind::kNoRow ? ": no factory row names the class\n"
                                                         : ": registered twice\n";
    }
    return text;
}
