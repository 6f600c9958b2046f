// Files written around the file commit: each line of bypasses must be named.
#include <filesystem>

void bypasses(const QString &from, const QString &to, const QByteArray &bytes)
{
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    QFile out(to);
    out.open(mode);
    out.open(QIODevice::OpenMode(2));
    const QByteArray name = QFile::encodeName(to);
    const int handle = open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int flags = O_RDWR;
    ::close(open(name.constData(), flags));
    std::filesystem::copy_file(from.toStdString(), to.toStdString());
    QFile::rename(from, to);
    std::rename(name.constData(), name.constData());
    QSettings settings(to, QSettings::IniFormat);
    std::ofstream stream(to.toStdString());
}

// The same through the gate, and what writes no file: none is named.
bool passes(const QString &from, const QString &to, const QByteArray &bytes, QString &text, CMotorCurve &curve)
{
    QString reason;
    QFile in(from);
    const bool read = openRegularFile(in, reason) && in.open(QIODevice::ReadOnly | QIODevice::Text);
    text.truncate(3);
    curve.truncate(0.5);
    return read && copyWholeFile(from, to, &reason) && saveWholeFile(to, bytes, &reason);
}
