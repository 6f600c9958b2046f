#pragma once

#include "foundation/QzanXmlWriter.h"

#include <QFileDevice>
#include <QString>

#include <functional>
#include <memory>

class QzanXml_ParseManager_Base;

// XML file on disk: the writer operations over a file, and the base of every file class.
// A write-only open writes into a temporary file that replaces the named file only when
// close() finds that all output succeeded; the old file stays intact until then, and an
// object destroyed without close() leaves it untouched. A file is read only when it is a plain file
// within the bound its class states (openRegularFile), and no further than its size at opening.
class QzanXmlFile : public QzanXmlWriter
{
public:
    QzanXmlFile();
    explicit QzanXmlFile(const QString &fileName);
    ~QzanXmlFile() override;

    QzanXmlFile(const QzanXmlFile &) = delete;
    QzanXmlFile &operator=(const QzanXmlFile &) = delete;

    void setFileName(const QString &fileName);
    QString fileName() const { return m_fileName; }

    // Opens the file for writing (a read goes through readDocument).
    bool open(QIODevice::OpenMode mode);
    // Flushes and closes, committing a write; false when any output or the commit failed.
    bool close();
    bool isOpen() const;
    // The operating system's reason for the file's last failure.
    QString deviceErrorString() const;

    // Returns 0, or a negative value once the output has failed.
    int32_t writeRaw(const QString &text) override;
    // The bytes written since the open, the text held back by the stream included.
    qint64 writtenBytes();

    // A model that refuses to be written says why.
    using QzanXmlWriter::setErrorString;

    // The writing procedure of a file class: UTF-8 with an XML declaration, then the model.
    // Returns the model's code, or 1006 when the file cannot be written; the error text says why.
    int32_t writeDocument(const std::function<int32_t()> &writeModel);
    // The reading procedure of a file class: parses the file into the manager's object when it holds
    // at most maxBytes, no text between two element tags longer than maxTextLength characters.
    // Returns 0, 1006 when the file does not open or is larger (the error text names the bound), or
    // 1015 with the parse report as error text.
    int32_t readDocument(QzanXml_ParseManager_Base &manager, qint64 maxBytes, int maxTextLength);

private:
    bool openForReading(qint64 maxBytes);
    void discardWrite();
    QString failureText(int32_t code) const;

    QString m_fileName;
    std::unique_ptr<QFileDevice> m_file;
    // Why the last read could not open the file or the last write could not be committed; the
    // cancelled file's own text no longer says it.
    QString m_failure;
};
