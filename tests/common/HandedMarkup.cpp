#include "common/HandedMarkup.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <atomic>

#include <dlfcn.h>

// Qt's entry of rich-text reading, defined here in the test program and exported from it
// (cmake/OrvexLibrary.cmake), so that the calls of our code and of Qt's widgets reach it before
// Qt's own; it counts while a count lives and passes the call on.

namespace {

std::atomic<bool> counting{false};
std::atomic<qint64> ceilingCells{0};
std::atomic<qint64> handedCharacters{0};
std::atomic<qint64> handedMarkups{0};
std::atomic<qint64> handedCells{0};

using SetHtml = void (*)(QTextDocument *, const QString &);

// A table cell's start tag, <td> or <th>, in any case.
qint64 cellsIn(const QString &html)
{
    static const QRegularExpression cell(QStringLiteral("<t[dh](?![a-z0-9])"), QRegularExpression::CaseInsensitiveOption);
    qint64 count = 0;
    for (auto match = cell.globalMatch(html); match.hasNext(); match.next())
        ++count;
    return count;
}

} // namespace

void QTextDocument::setHtml(const QString &html)
{
    static const auto read = reinterpret_cast<SetHtml>(dlsym(RTLD_NEXT, "_ZN13QTextDocument7setHtmlERK7QString"));
    if (counting) {
        const qint64 inIt = cellsIn(html);
        handedCharacters += html.size();
        ++handedMarkups;
        handedCells += inIt;
        if (inIt > ceilingCells) {
            read(this, QString());
            return;
        }
    }
    read(this, html);
}

namespace handed {

Count::Count(qint64 ceiling)
{
    ceilingCells = ceiling;
    handedCharacters = 0;
    handedMarkups = 0;
    handedCells = 0;
    counting = true;
}

Count::~Count()
{
    counting = false;
}

qint64 Count::characters() const
{
    return handedCharacters.load();
}

qint64 Count::markups() const
{
    return handedMarkups.load();
}

qint64 Count::cells() const
{
    return handedCells.load();
}

} // namespace handed
