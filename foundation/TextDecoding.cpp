#include "foundation/TextDecoding.h"

#include <QTextCodec>

QString decodeUtf8OrLatin1(const QByteArray &bytes)
{
    QTextCodec *utf8 = QTextCodec::codecForMib(106);
    QTextCodec::ConverterState state;
    const QString text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return QString::fromLatin1(bytes);
}
