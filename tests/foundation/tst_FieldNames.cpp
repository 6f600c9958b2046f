#include "common/TestMain.h"
#include "foundation/widgets/FieldNames.h"
#include "foundation/widgets/NumberEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

namespace {

QLabel *label(const char *text, QWidget *parent, const char *name = "")
{
    auto *made = new QLabel(QString::fromLatin1(text), parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

template <class Field> Field *field(const char *name, QWidget *parent)
{
    auto *made = new Field(parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

QString nameOf(const QWidget *field)
{
    return nameOfField(field, nullptr, QString());
}

} // namespace

// The fields of a window are named as the user reads them, by the rules the program's forms follow.
class TestFieldNames : public QObject
{
    Q_OBJECT
private slots:
    // A row of a grid: the label names the edit (its buddy), then its unit box and slider by role.
    void aRowNamesItsFieldsByTheirRoles()
    {
        QWidget window;
        auto *grid = new QGridLayout(&window);
        QLabel *length = label("&Length:", &window);
        auto *edit = field<QLineEdit>("bodyLenEdit", &window);
        auto *units = field<QComboBox>("bodyLenUnits", &window);
        auto *slider = field<QSlider>("bodyLenSlider", &window);
        grid->addWidget(length, 0, 0);
        grid->addWidget(edit, 0, 1);
        grid->addWidget(units, 0, 2);
        grid->addWidget(slider, 0, 3);
        nameFieldsByTheirLabels(&window);
        QCOMPARE(length->buddy(), static_cast<QWidget *>(edit));
        QCOMPARE(nameOf(edit), QStringLiteral("Length"));
        QCOMPARE(nameOf(units), QStringLiteral("Length unit"));
        QCOMPARE(nameOf(slider), QStringLiteral("Length slider"));
    }

    // A row of labels over a row of fields; a table of rows under column headers, a button between
    // a row's label and its fields.
    void headersNameTheFieldsUnderThem()
    {
        QWidget window;
        auto *grid = new QGridLayout(&window);
        grid->addWidget(label("Width:", &window), 0, 0);
        grid->addWidget(label("Style", &window), 0, 2);
        auto *width = field<QLineEdit>("widthEdit", &window);
        grid->addWidget(width, 1, 0);
        grid->addWidget(label("Y axis 1", &window), 2, 0);
        grid->addWidget(new QPushButton(QStringLiteral("Clear"), &window), 2, 1);
        auto *style = field<QComboBox>("axis1StyleCombo", &window);
        grid->addWidget(style, 2, 2);
        nameFieldsByTheirLabels(&window);
        QCOMPARE(nameOf(width), QStringLiteral("Width"));
        QCOMPARE(nameOf(style), QStringLiteral("Y axis 1 Style"));
    }

    // The label the field's object name gives, wherever it lies; a check box right before a field
    // names it; a field that has a name keeps it.
    void namesByRuleByCheckBoxAndOwnName()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->addWidget(label("Calculated descent mass:", &window, "chuteCalcDescentMassLabel"));
        auto *row = new QGridLayout;
        column->addLayout(row);
        auto *mass = field<QLineEdit>("chuteCalcDescentMassEdit", &window);
        row->addWidget(mass, 0, 0);
        row->addWidget(new QCheckBox(QStringLiteral("Updated since:"), &window), 1, 0);
        auto *since = field<QDateEdit>("sinceDate", &window);
        row->addWidget(since, 1, 1);
        auto *own = field<QComboBox>("viewCombo", &window);
        own->setAccessibleName(QStringLiteral("View"));
        row->addWidget(label("Kind:", &window), 2, 0);
        row->addWidget(own, 2, 1);
        nameFieldsByTheirLabels(&window);
        QCOMPARE(nameOf(mass), QStringLiteral("Calculated descent mass"));
        QCOMPARE(nameOf(since), QStringLiteral("Updated since"));
        QCOMPARE(nameOf(own), QStringLiteral("View"));
    }

    // The same label in two groups: each field takes its group's title.
    void fieldsNamedAlikeTakeTheirGroups()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        QList<QLineEdit *> steps;
        for (const char *title : {"Time axis", "Thrust axis"}) {
            auto *group = new QGroupBox(QString::fromLatin1(title), &window);
            auto *grid = new QGridLayout(group);
            grid->addWidget(label("Step size:", group), 0, 0);
            steps << field<QLineEdit>("stepEdit", group);
            grid->addWidget(steps.last(), 0, 1);
            column->addWidget(group);
        }
        nameFieldsByTheirLabels(&window);
        QCOMPARE(nameOf(steps[0]), QStringLiteral("Time axis, Step size"));
        QCOMPARE(nameOf(steps[1]), QStringLiteral("Thrust axis, Step size"));
    }
};

ORVEX_TEST(TestFieldNames)
#include "tst_FieldNames.moc"
