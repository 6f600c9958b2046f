#pragma once

#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "common/WatchedPipe.h"
#include "foundation/QzanNoResourceDocument.h"
#include "foundation/widgets/QzanDialogPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

// Texts of files and servers that begin with markup: a picture of a local file, bold text, a link, a
// picture of a watched file (no comma or double quote, so that a field of a CSV file holds them
// whole). Shown as written, each shows its tags, no pixel of the red picture, and nothing opens the
// watched file.
namespace markuptexts {

struct MarkupText
{
    const char *name;
    QString text;
};

// The file URL of a red picture in a scratch folder.
inline QString redPictureUrl()
{
    const QString path = orvextest::scratchDir(QStringLiteral("markup-texts")) + QStringLiteral("/secret.png");
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(path);
    return QUrl::fromLocalFile(path).toString();
}

// A named pipe in a scratch folder that tells whether anything opened it (as rich text reads a picture
// it names), for as long as the test program runs.
inline QString watchedPicturePath()
{
    return orvextest::scratchDir(QStringLiteral("markup-texts")) + QStringLiteral("/watched.png");
}

inline orvextest::WatchedPipe &watchedPicture()
{
    static orvextest::WatchedPipe pipe((QFile::remove(watchedPicturePath()), watchedPicturePath()));
    return pipe;
}

inline QString watchedPictureUrl()
{
    watchedPicture();
    return QUrl::fromLocalFile(watchedPicturePath()).toString();
}

// Whether anything opened the watched picture since the last call.
inline bool watchedPictureOpened()
{
    bool opened = false;
    while (watchedPicture().wasOpened())
        opened = true;
    return opened;
}

inline QList<MarkupText> markupTexts()
{
    return {
        {"a picture", QStringLiteral("<img src='%1'> Kestrel").arg(redPictureUrl())},
        {"bold text", QStringLiteral("<b>Kestrel</b> &amp; Co")},
        {"a link", QStringLiteral("<a href='http://service.invalid/'>Kestrel</a> motors")},
        {"a watched picture", QStringLiteral("<img src='%1'>Kestrel").arg(watchedPictureUrl())},
    };
}

// What a widget that guesses rich text shows of a text in the format: the text itself where it is
// taken as plain text, the text of its document (no picture loaded) where it is taken as markup.
inline QString shownAs(const QString &text, Qt::TextFormat format = Qt::AutoText)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QzanNoResourceDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

inline int redPixels(const QImage &shot)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == QColor(Qt::red);
    }
    return count;
}

// The label of the tool tip the widget shows while the mouse rests at the point (in the widget's
// coordinates; an item view's at the point of its viewport), or null when it shows none.
// The label of the tool tip shown now, or null.
inline QLabel *shownToolTip()
{
    for (QWidget *shown : QApplication::topLevelWidgets()) {
        if (shown->inherits("QTipLabel") && shown->isVisible())
            return qobject_cast<QLabel *>(shown);
    }
    return nullptr;
}

inline QLabel *restingToolTip(QWidget &widget, const QPoint &point)
{
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, point, widget.mapToGlobal(point));
    QApplication::sendEvent(&widget, &rest);
    return shownToolTip();
}

// Whether the label shows the text as written: it reads so, no pixel of the red picture is in it and
// nothing opened the watched one since the last look.
inline bool showsAsWritten(QLabel &label, const QString &text, QString &why)
{
    const QString shown = shownAs(label.text(), label.textFormat());
    const int red = redPixels(label.grab().toImage());
    const bool opened = watchedPictureOpened();
    why = QStringLiteral("reads \"%1\", %2 red pixels%3").arg(shown).arg(red).arg(opened ? ", read the watched picture" : "");
    return shown == text && red == 0 && !opened;
}

// Every message box the program's own prompts show while it lives, as shown: the prompts are the
// dialogs of the running program, current until it ends. Each box is saved as a screenshot named
// after the prefix and its number, then closed with its first button.
class ShownBoxes
{
public:
    struct Box
    {
        QString title;
        QString text;
        bool richText = false; // shown as rich text, by its format or by Qt's guess
        QString plainText;     // what the box reads, its markup taken as markup where it is rich text
        int redPixels = -1;
    };

    explicit ShownBoxes(const QString &screenshotPrefix)
        : m_previous(QzanPromptService::install(&m_prompts)), m_prefix(screenshotPrefix)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    ~ShownBoxes() { QzanPromptService::install(m_previous); }
    ShownBoxes(const ShownBoxes &) = delete;
    ShownBoxes &operator=(const ShownBoxes &) = delete;

    QList<Box> boxes;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_last)
            return;
        m_last = box;
        const Qt::TextFormat format = box->textFormat();
        Box shown{box->windowTitle(), box->text(),
                  format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(box->text())), box->text(),
                  -1};
        if (shown.richText) {
            QTextDocument document;
            document.setHtml(box->text());
            shown.plainText = document.toPlainText();
        }
        if (QTest::qWaitForWindowExposed(box)) {
            const QImage shot = box->grab().toImage();
            shown.redPixels = redPixels(shot);
            const QString name = QStringLiteral("%1-%2-%3.png").arg(m_prefix).arg(boxes.size() + 1);
            orvextest::saveScreenshot(shot, name.arg(QGuiApplication::platformName()));
        }
        boxes.append(shown);
        box->buttons().first()->click();
    }

    QzanDialogPrompts m_prompts;
    QzanPromptService *m_previous;
    QString m_prefix;
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};

} // namespace markuptexts
