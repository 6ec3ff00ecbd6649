#pragma once
// Ruby values that C++ objects hold between jobs, kept in one table that the host owns
// (one garbage-collection root for all of them). An owner keeps a row handle, never the
// address of a field of its own: a destroyed owner leaves no root into freed memory,
// only a row that its clean-up (or nobody) frees. Interpreter thread only.
#include <ruby.h>

#include <vector>

class RubyValueTable {
public:
    using Row = int;
    static constexpr Row kNoRow = -1;

    // Once, on the interpreter thread after Ruby has started.
    void Create();
    // A row of `width` nil values.
    Row NewRow(int width);
    void FreeRow(Row row);
    VALUE Get(Row row, int column) const;
    void Set(Row row, int column, VALUE value);
    bool IsRow(Row row) const;

private:
    VALUE m_rows = Qnil; // an Array of Arrays; registered as a root once
    std::vector<Row> m_free;
};
