// Numbers read from a typed text around parseNumberText: each reader must be named, with the
// function that calls it.
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QInputDialog>
#include <QItemEditorFactory>
#include <QLineEdit>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <sstream>
#include <string>

double streamedNumber(QString text)
{
    // The stream reads through a pointer to the by-value parameter, so the caller's string is
    // untouched.
    QTextStream in(&text);
    double number = 0;
    in >> number;
    return number;
}

double wideNumber(const wchar_t *text)
{
    return std::wcstod(text, nullptr);
}

int wholeNumber(const std::string &text)
{
    // Stops at the first character that is no digit, so "12abc" gives 12; text with no leading
    // number throws.
    return std::stoi(text);
}

double leadingNumber(const char *text)
{
    return std::strtod(text, nullptr);
}

double scannedNumber(const char *text)
{
    double number = 0;
    // The "%lf" needs a pointer to double; if nothing matches, number keeps its 0.
    std::sscanf(text, "%lf", &number);
    return number;
}

double stringStreamNumber(const std::string &text)
{
    std::istringstream in(text);
    double number = 0;
    in >> number;
    return number;
}

double languageNumber(const QString &text)
{
    // The system's language decides the decimal sign, so "1,5" may be read as 1.5 or refused,
    // giving 0.
    return QLocale::system().toDouble(text);
}

void validatedField(QLineEdit *edit)
{
    // The edit is the validator's parent and so deletes it; setValidator itself takes no
    // ownership.
    edit->setValidator(new QDoubleValidator(edit));
}

int askedCount(QWidget *parent)
{
    // Cancelling returns the default value, 0, the same as a typed 0.
    return QInputDialog::getInt(parent, QStringLiteral("Count"), QStringLiteral("Count:"));
}

QWidget *spinBox(QWidget *parent)
{
    return new QDoubleSpinBox(parent);
}

void cellEditors(QStyledItemDelegate *delegate, QItemEditorFactory *factory)
{
    delegate->setItemEditorFactory(factory);
}
