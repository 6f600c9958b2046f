#pragma once

#include "foundation/RegularFile.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>

#include <memory>

// Motor files are read only up to this size, whatever their format: the largest real collections
// hold a few MB.
constexpr qint64 kMaxMotorFileBytes = 32 * 1024 * 1024;

// The longest text between two element tags of an XML motor file (a motor's comments, its start tag
// with its attributes).
constexpr int kMaxMotorXmlTextLength = 1024 * 1024;

// A text motor file, line by line, so that memory does not grow with the file. Opening reads the
// file once to see that it is text and whether it is UTF-8 (else it is Latin-1); a line is then
// decoded as it is read.
class MotorTextReader
{
public:
    enum class Failure { None, CannotOpen, NotText };

    // False, with the failure and its reason, when the file cannot be read as text.
    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    Failure failure() const { return m_failure; }
    QString reason() const { return m_reason; }
    // Back to the first line.
    bool rewind();
    // The next line without its line end. False at the end of the file, and also, with tooLong set,
    // for a line longer than maxCharacters (what follows is not read).
    bool readLine(QString &line, int maxCharacters, bool &tooLong);
    bool atEnd() const;
    // Reads no further line until rewound.
    void stop() { m_bytesRead = m_size; }
    void close();

private:
    // The line's text of its bytes, UTF-8 or Latin-1.
    void decode(const char *bytes, int size, QString &line);

    RegularFile m_file;
    bool m_utf8 = true;
    std::unique_ptr<QTextCodec::ConverterState> m_decoding;
    // The bytes the opening read, and those read since as lines.
    qint64 m_size = 0;
    qint64 m_bytesRead = 0;
    // The bytes of the line being read.
    QByteArray m_lineBytes;
    Failure m_failure = Failure::None;
    QString m_reason;
};
