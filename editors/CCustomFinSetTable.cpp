/*
 * Builds an editable grid over one axis' settings in a CCustomFinSet and moves values between the
 * cells and the part. Binding looks up the settings by key, and fillAxisTable() rebuilds the rows
 * from them. placeCell() pairs each cell widget with a binder on the address of the part's own
 * field, so the part must outlive any use of the cells. The transfer and originals functions all
 * run over that one binder list. After binding, valuesToCells() has to run before cellsToValues().
 */
#include "editors/CCustomFinSetTable.h"

#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "foundation/widgets/UIEditValue.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>

namespace {

// The units shown, in row order.
constexpr int kRowUnits[] = {LengthUnit::Inch, LengthUnit::Foot, LengthUnit::Millimeter, LengthUnit::Centimeter};

// Only marked for translation here; fillAxisTable() translates them. Their order must match the
// columns fillRow() fills, and their number sets the column count.
const char *const kColumnTitles[] = {
    QT_TRANSLATE_NOOP("CCustomFinSetTable", "Auto calculate\ngrid size."),
    QT_TRANSLATE_NOOP("CCustomFinSetTable", "Recommended number\n of divisions"),
    QT_TRANSLATE_NOOP("CCustomFinSetTable", "Use exact number\nof divisions"),
    QT_TRANSLATE_NOOP("CCustomFinSetTable", "Snap to\ngrid size."),
    QT_TRANSLATE_NOOP("CCustomFinSetTable", "Grid\nsize"),
};

// A number cell in the general format with six significant digits. A text still as shown leaves
// the value, so a rounded number is never written back.
class GeneralNumberValue : public UIEditValue
{
public:
    GeneralNumberValue(QWidget *parent, const QString &name, QLineEdit *edit, double *value)
        : UIEditValue(parent, name, edit, value)
        , m_edit(edit)
        , m_number(value)
    {
    }

    bool Value_to_GUI() override
    {
        m_shown = QString::number(*m_number, 'g', 6);
        m_edit->setText(m_shown);
        return true;
    }

    // With 1.23456789 in the part the cell shows 1.23457; read back unchanged, the part keeps all
    // its digits. Text that is no number, an empty cell included, returns false and leaves the
    // value. Until Value_to_GUI() has run, m_shown is empty, so the rounded starting text would
    // count as an edit and be stored.
    bool GUI_to_Value() override
    {
        const QString text = m_edit->text();
        if (text == m_shown)
            return true;
        bool read = false;
        const double value = text.toDouble(&read);
        if (read) {
            *m_number = value;
            m_shown = text;
        }
        return read;
    }

private:
    QLineEdit *m_edit;
    double *m_number;
    QString m_shown;
};

} // namespace

CCustomFinSetTable::CCustomFinSetTable(QWidget *parent, Qt::WindowFlags)
    : QTableWidget(parent)
{
}

void CCustomFinSetTable::bindXAxis(CCustomFinSet *part)
{
    bindAxis(part, CCustomFinSet::AxisX, "AutoCalcGridStepX");
}

void CCustomFinSetTable::bindYAxis(CCustomFinSet *part)
{
    bindAxis(part, CCustomFinSet::AxisY, "AutoCalcGridStepY");
}

void CCustomFinSetTable::bindAxis(CCustomFinSet *part, int axis, const char *key)
{
    m_axis = axis;
    m_part = part;
    // A null part gives -1, which skips the fill below.
    const int index = part ? part->elementIndex(QByteArray(key)) : -1;
    // The element stands for the axis' settings of every length unit.
    auto *settings = index >= 0 ? static_cast<CCustomFinSet::GridSettings *>(part->elementAddress(index)) : nullptr;
    if (settings)
        fillAxisTable(settings);
}

void CCustomFinSetTable::fillAxisTable(CCustomFinSet::GridSettings *settings)
{
    // The binders go first, because clear() drops the cell widgets they point to.
    qDeleteAll(m_cellBinders);
    m_cellBinders.clear();
    clear();
    m_horizontalLabels.clear();
    for (const char *title : kColumnTitles)
        m_horizontalLabels.append(QCoreApplication::translate("CCustomFinSetTable", title));
    m_verticalLabels.clear();
    for (int unit : kRowUnits) {
        QString name;
        m_verticalLabels.append(lengthUnitName(name, unit, true));
    }
    // The counts come before labels and cells: a QTableWidget ignores header labels and cell
    // widgets outside its current size.
    setColumnCount(m_horizontalLabels.size());
    setRowCount(m_verticalLabels.size());
    setHorizontalHeaderLabels(m_horizontalLabels);
    setVerticalHeaderLabels(m_verticalLabels);
    // The settings are indexed by unit, not by row: row 2 takes settings[LengthUnit::Millimeter].
    for (int row = 0; row < rowCount(); ++row)
        fillRow(row, settings[kRowUnits[row]]);
    // The titles set the widths: an edit's own size hint would ask for far more than its numbers need.
    int width = verticalHeader()->sizeHint().width() + 2 * frameWidth();
    // Room for a number of six significant digits.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("0.000000"));
    for (int column = 0; column < columnCount(); ++column) {
        setColumnWidth(column, qMax(horizontalHeader()->sectionSizeHint(column), numberWidth));
        width += columnWidth(column);
    }
    // Every column in view without scrolling.
    setMinimumWidth(width);
}

void CCustomFinSetTable::fillRow(int row, CCustomFinSet::GridSettings &grid)
{
    placeCell<UICheckBoxValue>(row, 0, new QCheckBox, &grid.autoStep);
    placeCell<UIEditValue>(row, 1, new QLineEdit(QString::number(grid.stepCount)), &grid.stepCount);
    placeCell<UICheckBoxValue>(row, 2, new QCheckBox, &grid.absoluteSteps);
    placeCell<GeneralNumberValue>(row, 3, new QLineEdit(QString::number(grid.snapSize, 'g', 6)), &grid.snapSize);
    placeCell<GeneralNumberValue>(row, 4, new QLineEdit(QString::number(grid.stepSize, 'g', 6)), &grid.stepSize);
}

// The table takes ownership of the widget; the binder stays in m_cellBinders until the next fill
// deletes it.
template <class Binder, class Widget, class Value>
void CCustomFinSetTable::placeCell(int row, int column, Widget *widget, Value *value)
{
    setCellWidget(row, column, widget);
    m_cellBinders.append(new Binder(widget, QString(), widget, value));
}

void CCustomFinSetTable::valuesToCells()
{
    valueToGuiAll(m_cellBinders);
}

void CCustomFinSetTable::cellsToValues()
{
    guiToValueAll(m_cellBinders);
}

void CCustomFinSetTable::saveOriginals()
{
    saveOriginalValuesAll(m_cellBinders);
}

void CCustomFinSetTable::restoreOriginals()
{
    restoreOriginalValuesAll(m_cellBinders);
}
