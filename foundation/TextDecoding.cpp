#include "foundation/TextDecoding.h"

QString decodeUtf8OrLatin1(const QByteArray &bytes)
{
    Utf8Validation utf8;
    const QString text = utf8.add(bytes.constData(), bytes.size());
    return utf8.isValid() ? text : QString::fromLatin1(bytes);
}

QString quotedFileText(const QString &text)
{
    constexpr int kQuotedLength = 60;
    QString shown = text.left(kQuotedLength);
    for (QChar &c : shown) {
        if (!c.isPrint() || c == QChar::ReplacementCharacter)
            c = QLatin1Char('?');
    }
    return text.size() > kQuotedLength ? shown + QStringLiteral("...") : shown;
}

QString Utf8Validation::add(const char *bytes, qint64 size)
{
    return QTextCodec::codecForMib(106)->toUnicode(bytes, static_cast<int>(size), &m_state);
}
