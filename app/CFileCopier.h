#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Copies files into a folder without asking and without stopping at a failure. A copy goes to a
// temporary file that replaces the destination only when complete, so a failed copy leaves the
// file that was there. Failures are collected in the error text; the calls always answer 0.
class CFileCopier
{
public:
    enum Outcome { Copied, AlreadyInPlace, Failed };

    explicit CFileCopier(QWidget *parent = nullptr);

    // Copies the file, or every file of its folder matching the name when the part after the last
    // "/" holds "*" or "?" (sorted by name, symbolic links left out), into the folder under its
    // own name. An empty source does nothing. A file larger than maxBytes, the bound of the kind of
    // file copied, is not copied (a failure naming the bound). Always 0.
    int copy(const QString &source, const QString &destinationFolder, qint64 maxBytes);
    // One file into the folder under its own name, or under the name given; a file that already is
    // the destination is left alone.
    Outcome copyFile(const QString &source, const QString &destinationFolder, qint64 maxBytes,
                     const QString &name = QString());

    // Every destination path handled, in order.
    QStringList processedPaths() const { return m_processed; }
    // For each failure the error dictionary's text, the file name and the reason, one per line.
    QString errorText() const { return m_errorText; }
    bool hasError() const { return m_hasError; }
    // The reason of the last failed copy.
    QString lastFailure() const { return m_lastFailure; }

private:
    Outcome fail(int code, const QString &fileName, const QString &reason);

    [[maybe_unused]] QWidget *m_parent; // the owner's window; the copier itself shows none
    QString m_errorText;
    bool m_hasError = false;
    QString m_lastFailure;
    QStringList m_processed;
};
