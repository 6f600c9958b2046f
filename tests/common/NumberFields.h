#pragma once

#include "common/ScriptedPrompts.h"
#include "foundation/widgets/NumberEntry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QtNumeric>
#include <QRegularExpression>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <functional>

// The number fields of a window as a user meets them, and the texts no number field takes.

// Texts that are not numbers in the form 1250.5: OK refuses each, naming its field.
inline const QStringList kTextsThatAreNoNumbers = {"65,5", "1,5", "1 000", "", "abc", "0x10", "inf", "nan", "5e"};

// The enabled, editable line edits of the window that take numbers (they hold a number validator).
inline QList<QLineEdit *> numberFields(const QWidget *window)
{
    QList<QLineEdit *> fields;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        const QValidator *validator = edit->validator();
        if (edit->isEnabled() && !edit->isReadOnly()
            && (qobject_cast<const NumberTextValidator *>(validator)
                || qobject_cast<const WholeNumberTextValidator *>(validator)))
            fields.append(edit);
    }
    return fields;
}

// Whether the message holds the line that refuses the text, naming a field.
inline bool refusesText(const QString &message, const QString &text)
{
    const QRegularExpression line(QStringLiteral("(^|\\n)[^\\n:]+: \"%1\" is not a number \\(numbers are written as "
                                                 "1250\\.5, with a point and without thousands separators\\)\\.")
                                      .arg(QRegularExpression::escape(text)));
    return message.startsWith(QStringLiteral("Errors detected:\n")) && line.match(message).hasMatch();
}

// Texts a number field takes, with the numbers they are.
inline const QList<QPair<QString, double>> kTextsThatAreNumbers = {
    {"5", 5}, {"5.", 5}, {".5", 0.5}, {"+5", 5}, {" 5 ", 5}};

// One row for each dialog and each text, refused or taken: the columns "dialog", "typed" and
// "number" (what a taken text stores; NaN for a refused one). Without the taken texts for dialogs
// whose fields take whole numbers only.
inline void addDialogTextRows(const QStringList &dialogs, bool withTakenTexts = true)
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("number");
    for (const QString &dialog : dialogs) {
        for (const QString &text : kTextsThatAreNoNumbers)
            QTest::addRow("%s refuses \"%s\"", qPrintable(dialog), qPrintable(text)) << dialog << text << qQNaN();
        if (!withTakenTexts)
            continue;
        for (const auto &taken : kTextsThatAreNumbers)
            QTest::addRow("%s takes \"%s\"", qPrintable(dialog), qPrintable(taken.first))
                << dialog << taken.first << taken.second;
    }
}

// A dialog open in a test: the button that takes its entries (OK, or Save, Use, Next), the values
// it stores, as text, and a field whose range holds 0.5 and 5.
struct OpenDialog
{
    QWidget *window = nullptr;
    QWidget *okButton = nullptr;
    std::function<QByteArray()> stored;
    QLineEdit *takingField = nullptr;
};

// Whether the name is one the user reads for the field: a label's text in its window (without
// the colon), the field's accessible name, or for a table's cell its column's header with its row
// ("Mach (row 1)").
inline bool isShownName(const QWidget *field, const QString &name)
{
    if (name.isEmpty() || name == field->objectName())
        return false;
    if (name == field->accessibleName())
        return true;
    for (const QWidget *parent = field->parentWidget(); parent; parent = parent->parentWidget()) {
        const auto *table = qobject_cast<const QTableWidget *>(parent);
        for (int row = 0; table && row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const QWidget *cell = table->cellWidget(row, column);
                const QTableWidgetItem *header = table->horizontalHeaderItem(column);
                if (cell && header && (cell == field || cell->isAncestorOf(field))
                    && name == QStringLiteral("%1 (row %2)").arg(header->text()).arg(row + 1))
                    return true;
            }
        }
    }
    for (const QLabel *label : field->window()->findChildren<QLabel *>()) {
        if (fieldName(label, QString()) == name)
            return true;
    }
    return false;
}

// Replaces the field's text with the keys of the text (an empty one by deleting), as a user types.
inline void typeKeys(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

inline QString screenshotIn(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// Types the text into each field in turn and clicks the dialog's OK, which takes the focus: each time
// the dialog stays open, one message matches namedLine, whose first group names the field as the user
// reads it, the field is marked, keeps the text as typed and has the focus, and the stored values are
// as before. The field then gets its text back and, left, is no longer marked. checked counts the
// fields; the first refusal's picture is saved under the screenshot's name when one is given.
inline void checkFieldsRefuse(const OpenDialog &dialog, const QList<QLineEdit *> &fields, const QString &typed,
                              const QRegularExpression &namedLine, const ScriptedPrompts &prompts, int &checked,
                              const QString &screenshot = QString())
{
    QWidget *window = dialog.window;
    QVERIFY(window && dialog.okButton && dialog.stored);
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (QLineEdit *field : fields) {
        QVERIFY(field);
        showField(field);
        if (!field->isVisible())
            continue;
        const QString label = field->objectName();
        const QString shown = field->text();
        const QByteArray before = dialog.stored();
        const int messagesBefore = prompts.texts("message").size();
        typeKeys(field, typed);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        QVERIFY2(window->isVisible(), qPrintable(label));
        const QStringList messages = prompts.texts("message").mid(messagesBefore);
        QVERIFY2(messages.size() == 1, qPrintable(label + ": " + messages.join(" | ")));
        const QRegularExpressionMatch match = namedLine.match(messages.first());
        QVERIFY2(match.hasMatch(), qPrintable(label + ": " + messages.first()));
        QVERIFY2(isShownName(field, match.captured(1)), qPrintable(label + " named " + match.captured(1)));
        QVERIFY2(isMarkedRefused(field), qPrintable(label));
        QCOMPARE(field->text(), typed);
        QVERIFY2(field->hasFocus(), qPrintable(label));
        QVERIFY2(dialog.stored() == before, qPrintable(label));
        if (checked == 0 && !screenshot.isEmpty())
            QVERIFY(window->grab().save(screenshotIn(screenshot)));
        typeKeys(field, shown);
        field->clearFocus();
        QVERIFY2(!isMarkedRefused(field), qPrintable(label));
        ++checked;
    }
}

// checkFieldsRefuse over every number field of the open dialog, with a text that is no number: the
// message "Errors detected:" names the field with the text as typed.
inline void checkEveryNumberFieldRefuses(const OpenDialog &dialog, const QString &typed,
                                         const ScriptedPrompts &prompts, int &checked,
                                         const QString &screenshot = QString())
{
    const QRegularExpression namedLine(QStringLiteral("^Errors detected:\\n([^\\n]+): \"%1\" is not a number \\(numbers are "
                                                      "written as 1250\\.5, with a point and without thousands "
                                                      "separators\\)\\.$")
                                           .arg(QRegularExpression::escape(typed)));
    QVERIFY(dialog.window);
    checkFieldsRefuse(dialog, numberFields(dialog.window), typed, namedLine, prompts, checked, screenshot);
}

// Opacities outside 0 to 1, as a user may type them: OK refuses each, naming the field and the range.
inline const QStringList kOpacitiesOutsideTheRange = {"5", "1000", "-0.5", "1.01"};

// checkFieldsRefuse over the opacity fields, with a number outside 0 to 1: the message "Errors
// detected:" names the field with the number as typed and the range.
inline void checkOpacitiesAreRefused(const OpenDialog &dialog, const QList<QLineEdit *> &fields, const QString &typed,
                                     const ScriptedPrompts &prompts, int &checked)
{
    const QRegularExpression namedLine(QStringLiteral("^Errors detected:\\n([^\\n]+): %1 is outside its range "
                                                      "\\(0 to 1\\)\\.$")
                                           .arg(QRegularExpression::escape(typed)));
    checkFieldsRefuse(dialog, fields, typed, namedLine, prompts, checked);
}

// Mesh resolutions a user may type that the 3-D view cannot draw (it draws a curve of 2 to 500 and
// the other resolutions of 3 to 700): OK refuses each, naming the field and its range.
inline const QStringList kResolutionsOutsideTheRanges = {"-5", "100000", "0", "701"};

// checkFieldsRefuse over the four resolution fields of the window (found by their names), each with a
// number outside its range: the message "Errors detected:" names the field with the number as typed
// and the field's range.
inline void checkResolutionsAreRefused(const OpenDialog &dialog, const QString &typed, const ScriptedPrompts &prompts,
                                       int &checked, const QString &screenshot = QString())
{
    const struct
    {
        const char *field;
        const char *range;
    } fields[] = {{"vtknCircumferentialResolutionEdit", "3 to 700"},
                  {"vtknRadialResolutionEdit", "3 to 700"},
                  {"vtknExtrusionCurveResolutionEdit", "2 to 500"},
                  {"vtknExtrusionFilterResolutionEdit", "3 to 700"}};
    QVERIFY(dialog.window);
    for (const auto &field : fields) {
        auto *edit = dialog.window->findChild<QLineEdit *>(QString::fromLatin1(field.field));
        QVERIFY2(edit, field.field);
        const QRegularExpression namedLine(QStringLiteral("^Errors detected:\\n([^\\n]+): %1 is outside its range "
                                                          "\\(%2\\)\\.$")
                                               .arg(QRegularExpression::escape(typed),
                                                    QRegularExpression::escape(QString::fromLatin1(field.range))));
        checkFieldsRefuse(dialog, {edit}, typed, namedLine, prompts, checked, checked == 0 ? screenshot : QString());
    }
}
