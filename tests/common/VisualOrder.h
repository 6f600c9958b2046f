#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

// How Qt's text layout orders a line's characters on the screen (the bidirectional algorithm with
// its embeddings, overrides and isolates), read from the place of the cursor before each.
namespace visualorder {

// Whether the characters from..to - 1 of the line are laid out left to right in their own order, as
// a text of the program reads; why not, when they are not.
inline bool readsLeftToRight(const QString &line, int from, int to, QString &why)
{
    QTextLayout layout(line, QFont());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine laid = layout.createLine();
    laid.setLineWidth(1e7);
    layout.endLayout();
    for (int i = from; i + 1 < to; ++i) {
        const qreal here = laid.cursorToX(i);
        const qreal next = laid.cursorToX(i + 1);
        if (!(here < next)) {
            why = QStringLiteral("\"%1\" (at %2) is drawn at %3, \"%4\" after it at %5")
                      .arg(line.at(i)).arg(i).arg(here).arg(line.at(i + 1)).arg(next);
            return false;
        }
    }
    return true;
}

} // namespace visualorder
