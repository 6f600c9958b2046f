#pragma once

#include <QByteArray>
#include <QString>
#include <QTextCodec>

// Text of files written by other programs: UTF-8 when the bytes are valid UTF-8, Latin-1 otherwise.
QString decodeUtf8OrLatin1(const QByteArray &bytes);

// Whether bytes given in pieces are, all together, valid UTF-8.
class Utf8Validation
{
public:
    // The piece decoded as UTF-8, as far as it is.
    QString add(const char *bytes, qint64 size);
    bool isValid() const { return m_state.invalidChars == 0 && m_state.remainingChars == 0; }

private:
    QTextCodec::ConverterState m_state;
};
