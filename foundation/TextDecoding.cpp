/*
 * One converter state spans all pieces, so a character split between two is joined; one left
 * unfinished means Latin-1.
 */
#include "foundation/TextDecoding.h"

QString decodeUtf8OrLatin1(const QByteArray &bytes)
{
    Utf8Validation utf8;
    const QString text = utf8.add(bytes.constData(), bytes.size());
    return utf8.isValid() ? text : QString::fromLatin1(bytes);
}

QString Utf8Validation::add(const char *bytes, qint64 size)
{
    return QTextCodec::codecForMib(106)->toUnicode(bytes, static_cast<int>(size), &m_state);
}
