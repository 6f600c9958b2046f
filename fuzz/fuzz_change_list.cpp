// Change lists of the update server: markup brought to a few elements before Qt reads any of it, as
// the update manager shows it. What Qt is then handed grows with the markup kept, never faster, and
// names no other element and no attribute but a link's address.
#include "foundation/ShownText.h"
#include "fuzz/FuzzSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markup = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const TextBound bound = ShownLength::Document;
    const QString shown = shownText(markup, TextKind::Markup, bound);
    // Five characters for each kept (a lone "&" is written "&amp;"), and the tags each line kept (one
    // for every CharactersPerLine characters of the bound, and the note's) opens and closes.
    const int kept = std::min(int(markup.size()), bound.characters);
    if (shown.size() > 5 * kept + 100 * (bound.characters / CharactersPerLine + 1))
        std::abort();
    static const QRegularExpression tag(QStringLiteral("<(/?)([^ >]*)([^>]*)>"));
    static const QRegularExpression fewElements(QStringLiteral("^(?:p|div|h[1-6]|ul|ol|li|br|b|i|u|a)$"));
    for (auto match = tag.globalMatch(shown); match.hasNext();) {
        const QRegularExpressionMatch element = match.next();
        if (!fewElements.match(element.captured(2)).hasMatch())
            std::abort();
        if (!element.captured(3).isEmpty() && !(element.captured(2) == QLatin1String("a")
                                                && element.captured(3).startsWith(QLatin1String(" href=\""))))
            std::abort();
    }
    return 0;
}
