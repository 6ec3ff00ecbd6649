#pragma once
// The bodies of the built-in modules that stand in for retired component types (resources
// 4500 to 4568): one row each, read by one builder (AuthorRetiredModule). Rows are data.
//
// Port lists name the module's input and output connector types in index order, in the
// catalogue's list grammar (catalogue/PrimitiveRow.h): "Type", "Type(N)" for type N of that
// name, "Type*k" for k alike, separated by ", ". Each port is one boundary component, placed
// on a row of its own so that the module's connectors keep the listed order.
//
// A row with a successor holds one component of that type; each port is wired to the
// successor's connector of the same index where the two types agree (or the successor's is
// generic, which then takes the port's type). A row without ports and successor is the named
// module alone.
#include <cstdint>
#include <span>

struct RetiredModuleRow {
    uint16_t id = 0;
    const char* name = "";
    float viewOffsetX = 0;
    float viewOffsetY = 0;
    const char* inputs = "";
    const char* outputs = "";
    int successor = 0;  // 0: nothing inside
};

// Every row, in id order: 4500 to 4568, one each.
std::span<const RetiredModuleRow> GetRetiredModuleRows();
