#include "app/CDataBundle.h"

#include "appstate/OrvexPaths.h"
#include "foundation/FileCommit.h"
#include "foundation/RegularFile.h"
#include "motors/MotorFileFormats.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace {

const QFileDevice::Permissions kPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::ExeOther;


QByteArray padded(const QByteArray &text, int length)
{
    return text + QByteArray(length - text.size(), ' ');
}

// The entries of one folder of the root, appended to the bundle; the number written, or -1 when a
// write failed.
int packFolder(QzanCommitFile &bundle, const QString &root, const QString &folderName)
{
    const QDir folder(root + folderName);
    const QByteArray folderField = padded(folderName.toUtf8(), CDataBundle::NameFieldLength);
    int written = 0;
    const QStringList packed = MotorFileFormats::namePatterns() + QStringList{QStringLiteral("*.dat"), QStringLiteral("*.csv")};
    for (const QString &name : folder.entryList(packed, QDir::Files, QDir::Name)) {
        const QByteArray nameBytes = name.toUtf8();
        RegularFile file(folder.filePath(name));
        QString reason;
        const qint64 headerBytes = CDataBundle::SizeFieldLength + 2 * CDataBundle::NameFieldLength;
        const qint64 room = CDataBundle::MostBytes - bundle.pos() - headerBytes;
        if (nameBytes.size() > CDataBundle::NameFieldLength
            || !openRegularFile(file, std::min<qint64>(CDataBundle::MaxEntrySize, room), reason))
            continue;
        const QByteArray content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            continue;
        // The header follows the content read, so every header describes the bytes after it.
        const QByteArray header = padded(QByteArray::number(content.size()), CDataBundle::SizeFieldLength)
            + padded(nameBytes, CDataBundle::NameFieldLength) + folderField;
        if (!writeWhole(bundle, header) || !writeWhole(bundle, content))
            return -1;
        ++written;
    }
    return written;
}

// The count's placeholder, the entries of both folders, then the count over its placeholder; false
// when a write failed.
bool packEntries(QzanCommitFile &bundle, const QString &root)
{
    if (!writeWhole(bundle, QByteArray(4, '\0')))
        return false;
    const int importCount = packFolder(bundle, root, OrvexFolder::DataImport);
    const int dataCount = importCount < 0 ? -1 : packFolder(bundle, root, OrvexFolder::ShippedData);
    if (dataCount < 0)
        return false;
    QByteArray countBytes(4, '\0');
    qToLittleEndian<int32_t>(importCount + dataCount, countBytes.data());
    return bundle.seek(0) && writeWhole(bundle, countBytes);
}

bool readExactly(QFile &file, qint64 length, QByteArray &bytes)
{
    bytes = file.read(length);
    return bytes.size() == length;
}

// The size field's value, or -1 for anything but decimal digits within the limit.
qint64 entrySize(const QByteArray &field)
{
    const QByteArray digits = field.trimmed();
    if (digits.isEmpty() || digits.size() > CDataBundle::SizeFieldLength)
        return -1;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
    }
    const qint64 size = digits.toLongLong();
    return size <= CDataBundle::MaxEntrySize ? size : -1;
}

bool writeEntry(const QString &path, const QByteArray &content)
{
    if (!saveWholeFile(path, content))
        return false;
    QFile::setPermissions(path, kPermissions);
    return true;
}

} // namespace

const char *const CDataBundle::kFileName = "DS.oxa";

CDataBundle::CDataBundle(const QString &installRoot) : m_root(installRoot)
{
}

QString CDataBundle::path() const
{
    return m_root + QLatin1String(kFileName);
}

bool CDataBundle::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String(".."))
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool CDataBundle::pack(QString *reason) const
{
    QzanCommitFile bundle(path());
    if (!bundle.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = bundle.errorString();
        return false;
    }
    if (!packEntries(bundle, m_root)) {
        if (reason)
            *reason = failedWriteReason(bundle);
        bundle.cancelWriting();
        return false;
    }
    if (!commitSaveFile(bundle, reason))
        return false;
    QFile::setPermissions(path(), kPermissions);
    return true;
}

bool CDataBundle::unpack() const
{
    QFile::setPermissions(path(), kPermissions);
    RegularFile bundle(path());
    QByteArray countBytes;
    QString reason;
    if (!openRegularFile(bundle, MostBytes, reason) || !readExactly(bundle, 4, countBytes))
        return false;
    const int32_t count = qFromLittleEndian<int32_t>(countBytes.constData());
    const QString importFolder = m_root + OrvexFolder::DataImport + QLatin1Char('/');
    const QString dataFolder = m_root + OrvexFolder::ShippedData + QLatin1Char('/');
    makeFolder(importFolder);
    makeFolder(dataFolder);

    for (int32_t i = 0; i < count; ++i) {
        QByteArray sizeField;
        QByteArray nameField;
        QByteArray folderField;
        QByteArray content;
        if (!readExactly(bundle, SizeFieldLength, sizeField) || !readExactly(bundle, NameFieldLength, nameField)
            || !readExactly(bundle, NameFieldLength, folderField))
            return false;
        const qint64 size = entrySize(sizeField);
        if (size < 0 || !readExactly(bundle, size, content))
            return false;
        const QString name = QString::fromUtf8(nameField).trimmed();
        const QString folder = QString::fromUtf8(folderField).trimmed();
        if (!isPlainFileName(name))
            continue;
        if (folder == OrvexFolder::DataImport)
            writeEntry(importFolder + name, content);
        else if (folder.compare(OrvexFolder::ShippedData, Qt::CaseInsensitive) == 0)
            writeEntry(dataFolder + name, content);
    }
    return true;
}
