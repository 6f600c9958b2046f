#pragma once

#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanXml_ElementTable_ParseState.h"

#include <cstdint>

class QzanElementSpecTable;

// An override table of an aerodynamic coefficient: up to 25 rows, each an abscissa X (the Mach
// number) and three coefficients A, B and C, read by linear interpolation between rows. The
// first `count` rows are in use, ordered by ascending X.
class CPolynomialData : public QzanElementTableOf<CPolynomialData>
{
public:
    static const char *const kXmlName; // "PolyData"
    static const QzanElementSpecTable &specTable();
    static constexpr int RowCount = 25;

    CPolynomialData();
    ~CPolynomialData() override;
    CPolynomialData(const CPolynomialData &) = default;
    CPolynomialData &operator=(const CPolynomialData &) = default;

    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    void *elementAddress(int index) override;

    // Both flags false, no rows in use, every value 0.
    virtual void reset();
    // Copies every field into the target, or into a new table; returns the target.
    virtual CPolynomialData *clone(CPolynomialData *target = nullptr) const;
    // Flags and count equal, and all 25 rows of the four columns within 0.000001.
    virtual bool isEqual(const CPolynomialData &other) const;

    bool useXYOnly() const { return m_useXYOnly; }
    void setUseXYOnly(bool on) { m_useXYOnly = on; }
    bool useSmoothCurveEvaluation() const { return m_useSmoothCurveEvaluation; }
    void setUseSmoothCurveEvaluation(bool on) { m_useSmoothCurveEvaluation = on; }
    int32_t count() const { return m_count; }
    void setCount(int32_t rows) { m_count = rows; }

    // One row; false, nothing changed, for a row outside the table.
    bool setRow(int row, double x, double a, double b, double c);
    // The row's values; false, outputs unchanged, for a row outside the table.
    bool row(int row, double &x, double &a, double &b, double &c) const;
    // The 25 numbers of a column (0 X, 1 A, 2 B, 3 C) for editors that bind to them in place; null
    // for any other column.
    double *columnValues(int column);

    // A, B and C interpolated at x; A and B go to the outputs, C is returned. The second argument
    // is not used.
    double interpolateCoefficients(double x, double unused, double &a, double &b) const;
    // With s = sin²(alpha): the interpolation of the row values A·alpha + B·s (first term) and of
    // C·alpha (second term); returns their sum.
    double evaluateAtAngle(double x, double alpha, double &firstTerm, double &secondTerm) const;

private:
    friend ElementTable;
    // The member behind an attribute; monostate for the columns.
    QzanElementMember ownMember(int index) const;
    // Row 0 of the column behind an element, or null.
    double *column(int index) const;
    int usedRows() const;
    // Linear interpolation at x of a value per row (rowValue(row)) over the used rows, extrapolated
    // from the first or last segment outside them; 0 without rows, the row's value with one.
    template <typename RowValue> double interpolate(double x, RowValue rowValue) const;

    bool m_useXYOnly = false;
    bool m_useSmoothCurveEvaluation = false;
    int32_t m_count = 0;
    double m_x[RowCount] = {};
    double m_a[RowCount] = {};
    double m_b[RowCount] = {};
    double m_c[RowCount] = {};
};

// Reads one "PolyData" element into an existing table.
class CPolynomialData_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CPolynomialData_ParseState(const QString &elementName, CPolynomialData *table, QzanXml_ParseManager_Base *manager);
};
