#pragma once

#include <QByteArray>
#include <QString>

// Text of files written by other programs: UTF-8 when the bytes are valid UTF-8, Latin-1 otherwise.
QString decodeUtf8OrLatin1(const QByteArray &bytes);
