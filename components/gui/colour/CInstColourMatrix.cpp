/*
 * Reads a matrix text with a small Spirit grammar into a flat array, copies that row by row into a
 * 5 x 5 matrix, and hands out a second copy on each pull. The second component changes one element
 * directly in the matrix it pulls, which is why the first never gives out its master copy.
 */
#include "components/gui/colour/CInstColourMatrix.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "platform/win/Crt.h"

#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_loops.hpp>

#include <cctype>
#include <cstring>
#include <string>

using Gdiplus::ColorMatrix;

namespace {

namespace spirit = boost::spirit::classic;

// Stores each number as it is read, from its own text in the C locale.
struct StoreNumber {
    CInstColourMatrix::Numbers* numbers;
    int* count;
    void operator()(const char* first, const char* last) const
    {
        while (last > first && std::isspace(static_cast<unsigned char>(last[-1])))
            --last;
        // A number is stored before its comma is checked and before the whole text is known to
        // match: "1,2,x" leaves 1 and 2 in the array although the parse fails. The copied string
        // ends the text where the number ends.
        if (*count < CInstColourMatrix::kNumbers)
            (*numbers)[size_t((*count)++)] = float(crt::atof(std::string(first, last).c_str()));
    }
};

} // namespace

bool CInstColourMatrix::ParseMatrixText(const char* text, Numbers& numbers)
{
    std::string body(text ? text : "");
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back())))
        body.pop_back();
    // Lets the last number match the same rule as the others. Trailing white space had to go
    // first, or back() would not see an existing comma.
    if (!body.empty() && body.back() != ',')
        body += ',';
    int count = 0;
    // The rules are made for each parse: nothing of the grammar is shared between threads.
    const spirit::rule<spirit::phrase_scanner_t> number = spirit::real_p;
    const spirit::rule<spirit::phrase_scanner_t> item = number[StoreNumber{&numbers, &count}] >> ',';
    const spirit::rule<spirit::phrase_scanner_t> matrix = spirit::repeat_p(kNumbers)[item];
    const char* first = body.c_str();
    // full requires the rule to use up the whole text, so a 26th number fails just as a missing
    // 25th does.
    return spirit::parse(first, first + body.size(), matrix, spirit::space_p).full;
}

ColorMatrix CInstColourMatrix::Identity()
{
    ColorMatrix m{};
    for (int i = 0; i < 5; ++i)
        m.m[i][i] = 1;
    return m;
}

void CInstColourMatrix::Parse()
{
    CConnectorIn* in = GetInputConnector(1);
    const CString text = in ? in->R2L_GetString(NextTriggerId()) : CString();
    m_valid = ParseMatrixText(text, m_numbers);
    // Row-major: number 7 goes to row 1, column 2.
    for (int k = 0; k < kNumbers; ++k)
        m_matrix.m[k / 5][k % 5] = m_numbers[size_t(k)];
    m_outMatrix = m_matrix;
    // Fired after the matrix and the flag are set, so a receiver that pulls during the trigger
    // sees the new ones; invalid text fires too.
    mouse_steps::FireFresh(*this, 1);
}

void CInstColourMatrix::OnAttach()
{
    Parse();
}

void CInstColourMatrix::L2R_TriggerId(CallId, int16_t input)
{
    if (input == 1)
        Parse();
}

bool CInstColourMatrix::R2L_GetBoolean(CallId, int16_t output)
{
    return output == 1 && m_valid;
}

ColorMatrix* CInstColourMatrix::R2L_GetColorMatrix(CallId, int16_t)
{
    // Refreshed at each pull, because a receiver may have written into the copy it got last time;
    // otherwise that edit would stay in later answers.
    m_outMatrix = m_matrix;
    return &m_outMatrix;
}

// ---- CInstColourMatrixSet -------------------------------------------------------------

ColorMatrix* CInstColourMatrixSet::R2L_GetColorMatrix(CallId id, int16_t)
{
    CConnectorIn* in = GetInputConnector(0);
    ColorMatrix* matrix = in ? in->R2L_GetColorMatrix(id) : nullptr;
    if (!matrix)
        return nullptr;
    const int row = mouse_steps::PullInt(*this, 1, id);
    const int column = mouse_steps::PullInt(*this, 2, id);
    const float value = mouse_steps::PullFloat(*this, 3, id);
    // An index out of range passes the matrix on unchanged instead of writing outside its 5 x 5
    // elements.
    if (row >= 0 && row <= 4 && column >= 0 && column <= 4)
        matrix->m[row][column] = value;
    return matrix;
}
