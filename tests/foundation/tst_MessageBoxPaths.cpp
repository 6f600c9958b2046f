#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "foundation/widgets/QzanDialogPrompts.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

namespace {

// A path of 300 characters: folders of a few letters and a file name of more than a line, without a
// blank, that ends as a kept settings file does.
QString longPath()
{
    const QString start = QStringLiteral("/home/wrenfield/Orvex designs/Kestrel club/");
    const QString end = QStringLiteral("/OrvexSettings.dat.bad");
    const QString name = QStringLiteral("KestrelDartWrenfieldStarter").repeated(20);
    return start + name.left(300 - int(start.size()) - int(end.size())) + end;
}

// How the program asks: a message, a question of Yes and No, a choice of its own buttons, or a
// document it composed.
enum class Ask { Message, Question, Choice, Document };

// What was seen of a box: its frame, its text's widget and where it lies in the box.
struct Seen
{
    QRect frame;
    QString text;       // the text the box shows
    qreal lineWidth = 0; // the widest line of the text as it is laid out
    int textWidth = 0;   // the width it is shown in
    QRect textPlace;     // the text's widget in the box
    int textHeight = 0;  // the text's height as laid out
    bool scrolls = false; // its frame scrolls it
};

} // namespace

// Every message box of the program that names a path shows the whole path on a screen of 1024 x 768,
// of 1280 x 1024 and on the screen it is on: the box within the screen, the text's lines within the
// box, a long name broken where it has to be. On a screen wider than 1024 pixels Qt keeps a box
// narrower than the screen (tests/foundation/CMakeLists.txt runs the class on one too). Each row is a
// box of the program as it names a path, %1 the path.
class TestMessageBoxPaths : public QObject
{
    Q_OBJECT
private slots:
    void aPathIsShownWhole_data()
    {
        QTest::addColumn<int>("ask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("room"); // the screen the prompts are given, none for the box's own
        const struct
        {
            const char *name;
            Ask ask;
            const char *text;
        } boxes[] = {
            {"design not read", Ask::Message, "Cannot read the file:\n%1\nThe file holds no design."},
            {"design not saved", Ask::Message, "Cannot save the file: \n%1\nThe folder cannot be written."},
            {"settings not written", Ask::Message,
             "The settings could not be written to the file:\n%1\nNo space left on device"},
            {"part defaults not written", Ask::Message,
             "The component defaults could not be written to the file:\n%1\nNo space left on device"},
            {"lighting not saved", Ask::Message, "The lighting could not be saved to the file:\n%1\nPermission denied"},
            {"settings damaged", Ask::Question,
             "The Orvex global settings file: \"%1\"\nIs likely damaged. Do you wish to reset to safe default "
             "settings ?"},
            {"settings kept after No", Ask::Message,
             "Look at the latest log file in: %1\nfor information on your global settings file errors.\n\n"
             "The file was not read: the file is larger than 4 MB\nIt is kept, as it was, as %1."},
            {"settings left after Yes", Ask::Message,
             "The settings file %1 is left as it is, and this run uses the default settings.\nIt could not be "
             "put aside (Permission denied), so no settings are written over it in this run."},
            {"design changed on the disk", Ask::Choice,
             "The file %1 was changed on the disk since it was opened or saved here.\n\nOverwrite replaces it "
             "with this version, and the changes made to it elsewhere are lost. Save As\u2026 keeps it as it is "
             "and saves this version under another name."},
            {"design loses its writers", Ask::Choice,
             "Saving replaces the file %1 by a file of yours that the group wren can no longer write: you may "
             "not give it the group or the owner of the file it replaces.\n\nOverwrite saves it all the same. "
             "Save As\u2026 keeps it as it is and saves this version under another name."},
            {"database grid changed on the disk", Ask::Choice,
             "The database file:\n\"%1\"\nwas changed since this editor opened it, by another window or "
             "program.\n\nReload: show the file as it is now; the edits made here are dropped.\nOverwrite: "
             "write this table over it; the other changes are lost.\nCancel: go on editing; nothing is written."},
            {"database record changed on the disk", Ask::Choice,
             "The database file:\n\"%1\"\nwas changed by another window or program since this record was looked "
             "up in it.\n\nReload: look the record up in the file as it is now; what was asked is asked again."},
            {"database not read", Ask::Message,
             "The database file:\n\"%1\"\ncannot be read: Permission denied.\nIt is not shown and stays as it is."},
            {"database records not editable", Ask::Message,
             "The database file:\n\"%1\"\nholds records that cannot be edited here; they are shown in grey and "
             "saved as they are:\nrecord 2: line 3"},
            {"replace a file", Ask::Question, "Replace file:\n%1"},
            {"simulation data not opened", Ask::Message,
             "Cannot open simulation data file: %1\nReason for failure: Permission denied "},
            {"template not written", Ask::Message,
             "Cannot open export template file: %1\nReason for failure: Permission denied "},
            {"backup folder missing", Ask::Message, "The folder %1 does not exist; nothing was backed up."},
            {"landing report written", Ask::Message,
             "The landing point report was written to the file:\n%1\n\nNo program on this computer opens KML "
             "files. Open the file with a program that shows KML files, such as a globe viewer."},
            {"printed files there", Ask::Choice,
             "These files are there already:\n%1\n\nReplace them, or write the new documents beside them under "
             "numbered names?"},
            {"tarvel changes unsaved", Ask::Question,
             "You have made changes to the file %1. Do you want to save your changes?"},
            {"tarvel file there", Ask::Question, "The file: %1.\nAlready exisits, do you want to replace it ?"},
            {"files imported", Ask::Document, "<h1>Import engine files</h1><p>Copied:<br>%1</p>"},
        };
        for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024)}) {
            for (const auto &box : boxes)
                QTest::addRow("%s, %dx%d", box.name, screen.width(), screen.height())
                    << int(box.ask) << QString::fromUtf8(box.text) << screen;
        }
        for (const auto &box : boxes)
            QTest::addRow("%s, the screen it is on", box.name) << int(box.ask) << QString::fromUtf8(box.text) << QSize();
    }
    void aPathIsShownWhole()
    {
        QFETCH(int, ask);
        QFETCH(QString, text);
        QFETCH(QSize, room);
        const QString path = longPath();
        QCOMPARE(path.size(), 300);
        QzanDialogPrompts prompts(room);
        const QSize screen = room.isEmpty() ? QGuiApplication::primaryScreen()->availableGeometry().size() : room;
        Seen seen;
        const QString shot = QStringLiteral("message-box-path-%1.png")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-'));
        ModalDriver driver([&](QDialog &dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            seen = seenOf(dialog);
            QVERIFY(orvextest::saveScreenshot(dialog.grab().toImage(), shot));
            dialog.reject();
        });
        const QString given = text.arg(Ask(ask) == Ask::Document ? path.toHtmlEscaped() : path);
        switch (Ask(ask)) {
        case Ask::Message:
            prompts.message(nullptr, QzanPromptService::Warning, QStringLiteral("Orvex"), given);
            break;
        case Ask::Question:
            prompts.question(nullptr, QStringLiteral("Orvex"), given, QzanPromptService::Yes | QzanPromptService::No,
                             QzanPromptService::No);
            break;
        case Ask::Choice:
            prompts.choice(nullptr, QStringLiteral("Orvex"), given, {"Overwrite", "Save As", "Cancel"}, 1, 2);
            break;
        case Ask::Document:
            prompts.document(nullptr, QzanPromptService::Information, QStringLiteral("Orvex"), given);
            break;
        }
        const QString where = QStringLiteral("box %1 x %2, text %3 wide in %4 at %5")
                                  .arg(seen.frame.width()).arg(seen.frame.height()).arg(seen.lineWidth)
                                  .arg(seen.textWidth).arg(seen.textPlace.x());
        QVERIFY2(seen.frame.width() <= screen.width() && seen.frame.height() <= screen.height(), qPrintable(where));
        QVERIFY2(seen.text.contains(path), qPrintable(seen.text.left(100)));
        // Every line within the text's width, and the text's widget within the box.
        QVERIFY2(seen.lineWidth <= seen.textWidth, qPrintable(where));
        QVERIFY2(seen.textPlace.left() >= 0 && seen.textPlace.right() < seen.frame.width(), qPrintable(where));
        // A text that fits half the screen's height is seen whole, without scrolling.
        if (seen.textHeight <= screen.height() / 2)
            QVERIFY2(seen.textPlace.height() >= seen.textHeight && !seen.scrolls,
                     qPrintable(QStringLiteral("%1 of %2 seen").arg(seen.textPlace.height()).arg(seen.textHeight)));
    }

private:
    // The box's text as its widget lays it out, and the width it is seen in: the view of a text in a
    // frame of its own, or the label.
    static Seen seenOf(QDialog &dialog)
    {
        Seen seen;
        seen.frame = QRect(QPoint(0, 0), dialog.frameGeometry().size());
        if (auto *view = dialog.findChild<QTextEdit *>(QStringLiteral("messageText"))) {
            QTextDocument *document = view->document();
            seen.text = document->toPlainText();
            seen.textWidth = view->viewport()->width();
            auto *frame = dialog.findChild<QScrollArea *>(QStringLiteral("messageScroll"));
            seen.textWidth = std::min(seen.textWidth, frame->viewport()->width());
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                const QTextLayout *layout = block.layout();
                for (int line = 0; layout && line < layout->lineCount(); ++line)
                    seen.lineWidth = std::max(seen.lineWidth, layout->lineAt(line).naturalTextWidth());
            }
            // Where the frame shows it, cut by the frame.
            QWidget *shown = dialog.findChild<QScrollArea *>(QStringLiteral("messageScroll"));
            seen.textPlace = QRect(shown->mapTo(&dialog, QPoint(0, 0)), shown->size());
            seen.textHeight = int(document->size().height());
            seen.scrolls = frame->verticalScrollBar()->maximum() > 0;
            return seen;
        }
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        seen.text = label->text();
        for (const QString &paragraph : seen.text.split(QLatin1Char('\n')))
            seen.lineWidth = std::max(seen.lineWidth, widestLine(paragraph, label->font(), label->width()));
        // A label in a frame shows what the frame's width shows.
        QWidget *shown = label->parentWidget() == &dialog ? static_cast<QWidget *>(label) : label->parentWidget();
        seen.textWidth = std::min(label->width(), shown->width());
        seen.textPlace = QRect(shown->mapTo(&dialog, QPoint(0, 0)), shown->size());
        return seen;
    }

    // The widest line of the paragraph broken at its blanks to the width, as a word-wrapped label breaks it.
    static qreal widestLine(const QString &paragraph, const QFont &font, int width)
    {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        qreal widest = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        return widest;
    }
};

ORVEX_TEST(TestMessageBoxPaths)
#include "tst_MessageBoxPaths.moc"
