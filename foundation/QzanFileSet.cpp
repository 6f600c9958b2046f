#include "foundation/QzanFileSet.h"

#include "foundation/FileCommit.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

void setText(QString *out, const QString &text)
{
    if (out)
        *out = text;
}

} // namespace

QzanFileSet::QzanFileSet() = default;

QzanFileSet::~QzanFileSet()
{
    discard();
}

QFileDevice *QzanFileSet::open(const QString &path, QString *reason)
{
    const auto same = std::find_if(m_files.begin(), m_files.end(),
                                   [&path](const std::unique_ptr<QSaveFile> &file) { return file->fileName() == path; });
    if (same != m_files.end()) {
        (*same)->cancelWriting();
        m_files.erase(same);
    }
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        setText(reason, file->errorString());
        return nullptr;
    }
    m_files.push_back(std::move(file));
    return m_files.back().get();
}

bool QzanFileSet::write(const QString &path, const QByteArray &bytes, QString *reason)
{
    QFileDevice *file = open(path, reason);
    return file && writeWhole(*file, bytes, reason);
}

void QzanFileSet::removeOnCommit(const QString &path)
{
    if (!m_removals.contains(path))
        m_removals.append(path);
}

bool QzanFileSet::writes(const QString &path) const
{
    return std::any_of(m_files.begin(), m_files.end(),
                       [&path](const std::unique_ptr<QSaveFile> &file) { return file->fileName() == path; });
}

bool QzanFileSet::commit(QString *failedPath, QString *reason)
{
    for (const auto &file : m_files) {
        if (!completeSaveFile(*file, reason)) {
            setText(failedPath, file->fileName());
            discard();
            return false;
        }
    }
    QStringList written;
    for (const auto &file : m_files) {
        if (!file->commit()) {
            setText(failedPath, file->fileName());
            setText(reason, file->errorString());
            discard();
            return false;
        }
        written << file->fileName();
    }
    m_files.clear();
    const QStringList removals = m_removals;
    m_removals.clear();
    for (const QString &path : removals) {
        QFile old(path);
        if (!written.contains(path) && old.exists() && !old.remove()) {
            setText(failedPath, path);
            setText(reason, old.errorString());
            return false;
        }
    }
    return true;
}

void QzanFileSet::discard()
{
    for (const auto &file : m_files) {
        if (file->isOpen()) {
            file->cancelWriting();
            file->commit(); // removes the temporary file
        }
    }
    m_files.clear();
    m_removals.clear();
}
