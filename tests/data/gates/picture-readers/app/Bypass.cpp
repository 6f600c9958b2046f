// Pictures read from a name where the text of the code shows no picture made of a name: each call
// must be named, with the function that makes it.
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPixmap>

// A name given where a picture is taken, or kept as one: Qt's picture of a name is made of it.
void showPicture(QLabel *label, const QString &name)
{
    label->setPixmap(name);
}

QPixmap keptPicture(const QString &name)
{
    QPixmap kept = name;
    return kept;
}

// A load a template makes.
template <typename Picture> bool loadPicture(Picture &picture, const QString &name)
{
    return picture.load(name);
}

bool loadImage(QImage &image, const QString &name)
{
    return loadPicture(image, name);
}

// A reader a macro names, and a load kept for later.
#define QT_PICTURE(kind) Q##kind

QMovie *animation(const QString &name)
{
    return new QT_PICTURE(Movie)(name);
}

extern bool (QImage::*const imageLoad)(const QString &, const char *);
bool (QImage::*const imageLoad)(const QString &, const char *) = &QImage::load;

// A class named as uic names a form's class, for no form: its setupUi is no form's.
class Ui_Handmade
{
public:
    void setupUi(QLabel *label, const QString &name)
    {
        QIcon icon;
        icon.addFile(name);
        label->setWindowIcon(icon);
    }
};

void handmade(QLabel *label, const QString &name)
{
    Ui_Handmade().setupUi(label, name);
}
