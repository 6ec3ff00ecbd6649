/*
 * Validates registration tables and enters their sound rows in the process factory. Checking and
 * registering share one walk, ForEachRow, so both judge a row alike and report the same faults in
 * the same order; they differ only in what their visitor does with a sound row.
 */
#include "catalogue/InstClassTables.h"

#include "catalogue/ComponentFactory.h"

#include <bitset>
#include <optional>

namespace {

bool IsTypeId(int id)
{
    return id >= 1 && id < kFactorySlots;
}

// Walks the rows in table order and tells each one with its fault (none when sound).
template <class Visit>
void ForEachRow(const InstClassTables& tables, Visit visit)
{
    // Lives for one walk: an id registered by an earlier call is not a duplicate here, and its row
    // is replaced.
    std::bitset<kFactorySlots> seen;
    for (std::span<const InstClassEntry> table : tables) {
        for (const InstClassEntry& row : table) {
            // The range test must come first, since bitset::test throws for an id outside the set.
            // A row refused here does not mark its id as seen: after {648, 1200}, a row {648, 0}
            // still counts as sound.
            if (!IsTypeId(row.id) || (row.carriedId != 0 && !IsTypeId(row.carriedId)))
                visit(row, InstClassFault{row.id, InstClassFaultKind::kNoSuchId});
            else if (seen.test(row.id))
                visit(row, InstClassFault{row.id, InstClassFaultKind::kTwice});
            else {
                seen.set(row.id);
                visit(row, std::nullopt);
            }
        }
    }
}

} // namespace

std::vector<InstClassFault> CheckInstClassTables(const InstClassTables& tables)
{
    std::vector<InstClassFault> faults;
    ForEachRow(tables, [&](const InstClassEntry&, std::optional<InstClassFault> fault) {
        if (fault)
            faults.push_back(*fault);
    });
    return faults;
}

std::vector<InstClassFault> RegisterInstClassTables(const InstClassTables& tables)
{
    std::vector<InstClassFault> faults;
    ForEachRow(tables, [&](const InstClassEntry& row, std::optional<InstClassFault> fault) {
        if (fault)
            faults.push_back(*fault);
        else
            RegisterInstClass(row);
    });
    return faults;
}

std::string DescribeInstClassFaults(const std::vector<InstClassFault>& faults)
{
    std::string text;
    for (const InstClassFault& fault : faults) {
        text += "type id " + std::to_string(fault.id);
        text += fault.kind == InstClassFaultKind::kNoSuchId ? ": no such type id\n"
                                                            : ": registered twice\n";
    }
    return text;
}
