#pragma once

#include "foundation/widgets/NumberEntry.h"

#include <QLineEdit>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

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
