// Files and pictures read around the gate: each line of bypasses must be named.
#include <fcntl.h>

// The same few reads are spelled through variables, casts, conversions, templates and plain C
// calls, so one searched word finds only some of them.
void bypasses(const QString &path, const QByteArray &name, const QByteArray &bytes, QLabel *label, QPainter &painter)
{
    const QIODevice::OpenMode mode = QIODevice::ReadOnly | QIODevice::Text;
    QFile file(path);
    file.open(mode);
    // This call and the next three build the mode from a number, so no flag name stands at the
    // call.
    file.open(QIODevice::OpenMode(1));
    file.open(static_cast<QIODevice::OpenModeFlag>(1));
    file.open((QIODevice::OpenModeFlag)1);
    file.open(QFlag(1));
    QFile input;
    input.open(stdin, QFile::ReadOnly);
    QTextStream lines(stdin);
    // The data stream and readAll below share input, so bytes taken by one are gone for the other.
    QDataStream data(&input);
    const QByteArray everything = input.readAll();
    QFile copied(path);
    // The mode comes from another file object and is known only at run time.
    copied.open(file.openMode());
    QIcon icon(path);
    label->setWindowIcon(QIcon(path));
    QIcon braced{path};
    icon.addFile(path);
    QPixmap picture(path);
    // setPixmap takes a QPixmap, so the string converts through QPixmap's implicit constructor,
    // which loads the file of that name.
    label->setPixmap(path);
    painter.drawPixmap(0, 0, path);
    QPixmap kept = path;
    label->setCursor(QCursor(path));
    QImage image(path, "PNG");
    // The QImage is constructed inside the template, which merely receives the path here.
    auto owned = std::make_unique<QImage>(path);
    QBitmap mask(path);
    image.load(path);
    QImageReader reader(path);
    QMovie movie(path);
    QSvgRenderer renderer(path);
    QSvgWidget drawing(path);
    // Decodes bytes already in memory, so no path appears.
    const QImage decoded = QImage::fromData(bytes);
    picture.loadFromData(bytes);
    const int descriptor = open(name.constData(), O_RDONLY);
    const int plain = open(name.constData(), 0);
    const int qualified = ::open(name.constData(), 0);
    const int at = openat(AT_FDCWD, name.constData(), 0);
    // Takes only the function's address; a later call through opener would not show the name
    // fopen.
    auto opener = std::fopen;
    std::ifstream stream;
    stream.open(path.toStdString());
    std::basic_ifstream<char> typed(path.toStdString());
    std::filebuf buffer;
    buffer.open(name.constData(), std::ios::in);
    QFontDatabase::addApplicationFont(path);
    QMimeDatabase().mimeTypeForFile(path);
}

// The same through the gate, the program's own pictures and pictures made of a size: none is named.
QIcon iconOf(const char *resource);

void passes(const QString &path, const QString &folder, QLabel *label, QPushButton *button, QWidget *parent)
{
    QString reason;
    RegularFile file(path);
    // The streams and readAll stay inside this branch because they need the file already open.
    if (openRegularFile(file, kMostBytes, reason)) {
        QTextStream text(&file);
        QDataStream data(&file);
        const QByteArray everything = file.readAll();
    }
    // entryList gives bare names, so filePath must join each to the folder: "a.txt" in "/d"
    // becomes "/d/a.txt".
    for (const QString &entry : QDir(folder).entryList(QDir::Files))
        readDesign(QDir(folder).filePath(entry));
    const QImage texture = readPictureFile(path, kMostTexturePixels, reason);
    // fromImage converts an image already decoded, so QPixmap never sees the path.
    const QPixmap pixmap = QPixmap::fromImage(readPictureFile(path, kMostIconPixels, reason));
    QIcon icon(QPixmap::fromImage(readPictureFile(path, kMostIconPixels, reason)));
    button->setIcon(pixmap);
    button->setIcon(resourceIcon(kStageIcons[0]));
    button->setIcon(QIcon(QStringLiteral(":/images/whats_this.png")));
    // Only the part after ":/images/" varies, so the name stays within the compiled-in resources.
    button->setIcon(QIcon(QPixmap(QStringLiteral(":/images/%1").arg(QLatin1String(kPicture)))));
    icon.addFile(QStringLiteral(":/images/camera_tb_on.png"), QSize(), QIcon::Normal, QIcon::On);
    icon.addPixmap(resourcePixmap(kOffPicture), QIcon::Normal, QIcon::Off);
    label->setPixmap(resourcePixmap(kFinalStatePictures[0]));
    label->setCursor(QCursor(resourcePixmap(kTurnCursor)));
    label->setCursor(QCursor(Qt::ArrowCursor));
    QPixmap buffer(parent->size());
    buffer = QPixmap(size());
    // Takes the texture's size, not its pixels.
    const QImage canvas(texture.size(), QImage::Format_RGBA8888);
    QImage blank(1, 1, QImage::Format_ARGB32);
    const QIcon none = QIcon();
    motors.load(false);
    style.load();
    // The calls named here are only text inside a literal.
    label->setText(QStringLiteral("open(\"x\", O_RDONLY), QIcon(path), fopen"));
    label->setReadOnly(!label->isReadOnly());
}
