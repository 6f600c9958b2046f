#pragma once

#include "foundation/QzanXmlFile.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QzanVersionStamp;

// A ".version" file. Read only: the program never writes a stamp.
class QzanVersionStamp_File : public QzanXmlFile
{
public:
    // A stamp holds a few short fields: the largest stamp file that is read, as the remote one is
    // downloaded, and the longest text of one of its elements.
    static constexpr qint64 MostBytes = 4 * 1024 * 1024;
    static constexpr int MostTextLength = 64 * 1024;

    explicit QzanVersionStamp_File(const QString &fileName);

    // Fills the stamp (which it does not reset first) from the file: 0; 1006 when the file does
    // not open, 1015 when the parse stopped, 1047 without a stamp; errorText() says why.
    int32_t read(QzanVersionStamp *stamp);
    QString errorText() const { return m_errorText; }
    // The number fields of the last read whose text was no whole number of 32 bits (such as 1e3 or
    // 2147483648), in the order read; each kept the value it had.
    QStringList unreadNumbers() const { return m_unreadNumbers; }

private:
    QString m_errorText;
    QStringList m_unreadNumbers;
};
