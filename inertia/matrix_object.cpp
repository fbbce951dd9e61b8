/*
 * Holds a matrix whose element buffer is mapped onto Eigen's column-major matrices, kept inside
 * the object up to kInlineElements and on the heap beyond. Eigen and DecomposeSymmetric3 share one
 * path: a finiteness and symmetry check, SelfAdjointEigenSolver (fixed 3 x 3 where it can), then
 * the sign convention on each vector. PermuteRows, PermuteColumns and Row copy into a fresh
 * object, then move it in. ToText formats every cell, then aligns them. Every failure throws
 * MatrixError.
 */
#include "inertia/internal/matrix_object.h"

#include <Eigen/Core>
#include <Eigen/Eigenvalues>

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cmath>
#include <numeric>

namespace orv {
namespace {

using Map = Eigen::Map<Eigen::MatrixXd>;
using ConstMap = Eigen::Map<const Eigen::MatrixXd>;

// The order must have exactly size entries, each in range, each once: {2,0,1} passes for size 3,
// {0,0,1} throws.
void CheckPermutation(std::span<const int> order, int size)
{
    if (static_cast<int>(order.size()) != size)
        throw MatrixError("Permutation does not match the matrix");
    // The computation permutes three rows per club: no allocation for those.
    std::bitset<64> small;
    // The vector stays empty when size is at most 64, so the bitset alone tracks indices there.
    std::vector<bool> large(order.size() > small.size() ? order.size() : 0, false);
    for (int index : order) {
        if (index < 0 || index >= size)
            throw MatrixError("Not a permutation");
        const auto at = static_cast<std::size_t>(index);
        const bool seen = large.empty() ? small[at] : large[at];
        if (seen)
            throw MatrixError("Not a permutation");
        if (large.empty())
            small[at] = true;
        else
            large[at] = true;
    }
}

// The fixed-size solver spares the tensor's 3 x 3 case every allocation.
template <typename Solved, typename MatrixMap, typename ValueMap, typename VectorMap>
void Decompose(const MatrixMap& matrix, ValueMap& values, VectorMap& vectors)
{
    // The map is copied into Solved, which is Matrix3d on the n == 3 path, so no heap is used
    // there.
    const Eigen::SelfAdjointEigenSolver<Solved> solver{Solved{matrix}};
    if (solver.info() != Eigen::Success)
        throw MatrixError("Eigen decomposition did not converge");
    values = solver.eigenvalues();
    vectors = solver.eigenvectors();
}

template <typename MatrixMap> void CheckFiniteAndSymmetric(const MatrixMap& matrix)
{
    // SelfAdjointEigenSolver reads only the lower triangle. The exact != test makes the upper
    // triangle agree with it, so even a rounding-level asymmetry throws.
    if (!matrix.allFinite())
        throw MatrixError("Eigen needs finite elements");
    for (Eigen::Index i = 0; i < matrix.rows(); ++i)
        for (Eigen::Index j = i + 1; j < matrix.cols(); ++j)
            if (matrix(i, j) != matrix(j, i))
                throw MatrixError("Eigen needs a symmetric matrix");
}

// This component's conventions (see the header), on maps of any size for
// MatrixObject::Eigen and of the fixed 3 x 3 for DecomposeSymmetric3: the
// lean runs' tests compare the two bit for bit.
template <typename VectorMap> void ApplyConventions(VectorMap& vectors)
{
    // Each vector is scaled to unit length, then negated if its largest-magnitude component is
    // negative. E.g. (0.6, -0.8, 0) becomes (-0.6, 0.8, 0).
    for (Eigen::Index k = 0; k < vectors.cols(); ++k) {
        auto column = vectors.col(k);
        column.normalize();
        Eigen::Index largest = 0;
        column.cwiseAbs().maxCoeff(&largest);
        if (column(largest) < 0.0)
            column = -column;
    }
}

// The widest fixed-point cell, "-999999.999": the report boxes hold three
// such columns side by side. Larger magnitudes are written with an exponent.
constexpr std::size_t kWidestFixedCell = 11;

std::string FormatExponent(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, decimals);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        c = c == 'e' ? 'E' : c;
    return text;
}

std::string FormatCell(double value, int decimals)
{
    // In fixed notation a double near its maximum runs to over 300 integer digits.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // E.g. 3 decimals: "1234567.500" is 11 characters and stays; "12345678.000" is 12 and becomes
    // "1.235E+07". "inf" and "nan" are never rewritten.
    if (text.size() > kWidestFixedCell && std::isfinite(value))
        return FormatExponent(value, decimals);
    // A value that rounds to zero reads better without its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace

MatrixObject::MatrixObject(int rows, int columns)
    : m_rows(rows)
    , m_columns(columns)
{
    // Sizes above kInlineElements get a zeroed heap buffer.
    if (Size() > kInlineElements)
        m_heap.assign(Size(), 0.0);
}

void MatrixObject::Resize(int rows, int columns)
{
    // The contents are not kept; a fresh matrix of the new shape replaces them.
    if (rows < 0 || columns < 0)
        throw MatrixError("Negative matrix size");
    *this = MatrixObject(rows, columns);
}

void MatrixObject::Eigen(MatrixObject& values, MatrixObject& valuesImaginary, MatrixObject& vectors,
                         MatrixObject& vectorsImaginary) const
{
    if (m_rows != m_columns || m_rows == 0)
        throw MatrixError("Eigen needs a square matrix");
    const int n = m_rows;
    const ConstMap matrix(Elements(), n, n);
    CheckFiniteAndSymmetric(matrix);
    // Results go into new objects and are moved out only after every check and the solve succeed,
    // so a throw leaves all four outputs as they were.
    MatrixObject newValues(n, 1);
    MatrixObject newVectors(n, n);
    Map valueMap(newValues.Elements(), n, 1);
    Map vectorMap(newVectors.Elements(), n, n);
    if (n == 3)
        Decompose<Eigen::Matrix3d>(matrix, valueMap, vectorMap);
    else
        Decompose<Eigen::MatrixXd>(matrix, valueMap, vectorMap);
    ApplyConventions(vectorMap);
    values = std::move(newValues);
    vectors = std::move(newVectors);
    // A symmetric real matrix has real eigenpairs; the imaginary outputs are fresh n x 1 and n x n
    // matrices.
    valuesImaginary = MatrixObject(n, 1);
    vectorsImaginary = MatrixObject(n, n);
}

void DecomposeSymmetric3(const std::array<double, 9>& matrix, std::array<double, 3>& values,
                         std::array<double, 9>& vectors)
{
    // It runs the same check, Decompose<Matrix3d> and conventions as the n == 3 branch of
    // MatrixObject::Eigen, straight on the caller's arrays.
    const Eigen::Map<const Eigen::Matrix3d> fixed(matrix.data());
    CheckFiniteAndSymmetric(fixed);
    Eigen::Map<Eigen::Vector3d> valueMap(values.data());
    Eigen::Map<Eigen::Matrix3d> vectorMap(vectors.data());
    Decompose<Eigen::Matrix3d>(fixed, valueMap, vectorMap);
    ApplyConventions(vectorMap);
}

std::array<double, 3> MatrixObject::EigenValues() const
{
    if (m_rows != 3 || m_columns != 3)
        throw MatrixError("EigenValues needs a 3 x 3 matrix");
    const ConstMap matrix(Elements(), 3, 3);
    CheckFiniteAndSymmetric(matrix);
    // EigenvaluesOnly skips the vectors; the solver returns the values in ascending order.
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(Eigen::Matrix3d{matrix},
                                                                Eigen::EigenvaluesOnly);
    if (solver.info() != Eigen::Success)
        throw MatrixError("Eigen decomposition did not converge");
    return {solver.eigenvalues()(0), solver.eigenvalues()(1), solver.eigenvalues()(2)};
}

void MatrixObject::PermuteRows(std::span<const int> order)
{
    CheckPermutation(order, m_rows);
    MatrixObject permuted(m_rows, m_columns);
    // Row i of the result is row order[i] of this one: {2,0,1} puts the old row 2 first.
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_columns; ++j)
            permuted.Elements()[permuted.Offset(i, j)] = Elements()[Offset(order[i], j)];
    *this = std::move(permuted);
}

void MatrixObject::PermuteColumns(std::span<const int> order)
{
    CheckPermutation(order, m_columns);
    MatrixObject permuted(m_rows, m_columns);
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_columns; ++j)
            permuted.Elements()[permuted.Offset(i, j)] = Elements()[Offset(i, order[j])];
    *this = std::move(permuted);
}

MatrixObject MatrixObject::Row(int row) const
{
    CheckIndex(row, 0);
    MatrixObject result(1, m_columns);
    for (int j = 0; j < m_columns; ++j)
        result.Elements()[j] = Elements()[Offset(row, j)];
    return result;
}

MatrixObject MatrixObject::Transpose() const
{
    MatrixObject result(m_columns, m_rows);
    // The transpose is written into the separate buffer of result, so nothing aliases.
    Map(result.Elements(), m_columns, m_rows) = ConstMap(Elements(), m_rows, m_columns).transpose();
    return result;
}

MatrixObject MatrixObject::Multiply(const MatrixObject& right) const
{
    if (m_columns != right.m_rows)
        throw MatrixError("Matrix shapes do not fit for multiplication");
    MatrixObject result(m_rows, right.m_columns);
    // noalias() lets Eigen write the product straight into result, whose storage differs from both
    // operands, with no temporary.
    Map(result.Elements(), m_rows, right.m_columns).noalias() = ConstMap(Elements(), m_rows,
                                                                         m_columns)
                                                                * ConstMap(right.Elements(),
                                                                           right.m_rows,
                                                                           right.m_columns);
    return result;
}

double MatrixObject::Sum(int dimension) const
{
    if (dimension != 0)
        throw MatrixError("Only the sum of all elements is supported");
    // This adds from left to right in storage order; an empty matrix gives 0.
    return std::accumulate(Elements(), Elements() + Size(), 0.0);
}

std::string MatrixObject::ToText(int decimals, std::string_view caption) const
{
    if (decimals < 0)
        throw MatrixError("Negative number of decimals");
    std::vector<std::string> cells;
    cells.reserve(Size());
    std::size_t width = 0;
    // The first pass finds the widest cell, so that every column can be right-aligned to one
    // common width.
    for (int i = 0; i < m_rows; ++i) {
        for (int j = 0; j < m_columns; ++j) {
            cells.push_back(FormatCell(Elements()[Offset(i, j)], decimals));
            width = std::max(width, cells.back().size());
        }
    }

    std::string text(caption);
    for (int i = 0; i < m_rows; ++i) {
        // Rows are separated by CRLF; a caption sits on its own line before them. With no caption,
        // the first row starts the text.
        if (!text.empty())
            text += "\r\n";
        for (int j = 0; j < m_columns; ++j) {
            const std::string& cell = cells[static_cast<std::size_t>(i) * m_columns + j];
            if (j > 0)
                text += "  ";
            // E.g. 1.5 and -10 at one decimal give a width of 5: "  1.5" and "-10.0".
            text.append(width - cell.size(), ' ');
            text += cell;
        }
    }
    return text;
}

// Every subscript failure throws from this one place.
void MatrixObject::ThrowOutOfRange() { throw MatrixError("Subscript out of range"); }

} // namespace orv
