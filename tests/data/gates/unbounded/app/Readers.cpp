// Readers that state their bounds, and three that go around the gate.
bool readDesign(RegularFile &file, QString &reason)
{
    return openRegularFile(file, kMostDesignBytes, reason);
}

bool readCatalogue(RegularFile &file, QString &reason)
{
    return openRegularFile(file, std::min<qint64>(kMostBytes, room()), tr("It is not a regular file."), reason);
}

QImage readTexture(const QString &path, QString &reason)
{
    return readPictureFile(path, kMostTexturePixels, reason);
}

bool readUnbounded(RegularFile &file, QString &reason)
{
    return openRegularFile(file, reason);
}

QImage readAnyPicture(const QString &path, QString *reason)
{
    return readPictureFile(path, reason);
}

QImage readPictureFile(const QString &path, qint64 maxPixels = 1 << 30);
