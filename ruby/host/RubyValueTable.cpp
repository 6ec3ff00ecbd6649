#include "ruby/host/RubyValueTable.h"

void RubyValueTable::Create()
{
    m_rows = rb_ary_new();
    rb_gc_register_address(&m_rows); // the table lives as long as the host: forever
}

RubyValueTable::Row RubyValueTable::NewRow(int width)
{
    VALUE row = rb_ary_new_capa(width);
    for (int i = 0; i < width; ++i)
        rb_ary_push(row, Qnil);
    if (!m_free.empty()) {
        const Row index = m_free.back();
        m_free.pop_back();
        rb_ary_store(m_rows, index, row);
        return index;
    }
    rb_ary_push(m_rows, row);
    return Row(RARRAY_LEN(m_rows) - 1);
}

bool RubyValueTable::IsRow(Row row) const
{
    return row >= 0 && row < RARRAY_LEN(m_rows) && RB_TYPE_P(rb_ary_entry(m_rows, row), T_ARRAY);
}

void RubyValueTable::FreeRow(Row row)
{
    if (!IsRow(row))
        return;
    rb_ary_store(m_rows, row, Qnil);
    m_free.push_back(row);
}

VALUE RubyValueTable::Get(Row row, int column) const
{
    return IsRow(row) ? rb_ary_entry(rb_ary_entry(m_rows, row), column) : Qnil;
}

void RubyValueTable::Set(Row row, int column, VALUE value)
{
    if (IsRow(row))
        rb_ary_store(rb_ary_entry(m_rows, row), column, value);
}
