/*
 * Checks the prompt service in three forms: the default one that answers at once, a scripted one
 * that takes queued answers, and one that opens real Qt dialogs. Callers reach the service through
 * QzanPromptService::current(), which the scripted form replaces while it lives; the dialog form
 * is called directly here. A dialog call does not return until its dialog closes, so a ModalDriver
 * is created first, and its handler inspects the open dialog and accepts, rejects or clicks it.
 * Where a check has to wait, the handler leaves what it saw in captured locals.
 */
#include "common/LaidOutText.h"
#include "common/MarkupTexts.h"
#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/QzanPromptService.h"
#include "foundation/widgets/QzanDialogPrompts.h"

#include <QColorDialog>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

class TestQzanPromptService : public QObject
{
    Q_OBJECT
private slots:
    // The input prompts report success with the caller's value unchanged, the question gives its
    // default button and the color choice its starting color. The file and print prompts act as if
    // cancelled, with an empty name or false.
    void defaultServiceAnswersWithoutAsking()
    {
        QzanPromptService *prompts = QzanPromptService::current();
        QVERIFY(dynamic_cast<QzanDefaultPrompts *>(prompts));
        prompts->message(nullptr, QzanPromptService::Warning, "T", "text");
        QCOMPARE(prompts->question(nullptr, "T", "Save?", QzanPromptService::Yes | QzanPromptService::No,
                                   QzanPromptService::No),
                 QzanPromptService::No);
        QString text = "given";
        QVERIFY(prompts->textInput(nullptr, "T", "Name", text));
        QCOMPARE(text, QString("given"));
        double number = 2.5;
        QVERIFY(prompts->numberInput(nullptr, "T", "Size", number, 0, 10, 2));
        QCOMPARE(number, 2.5);
        QCOMPARE(prompts->chooseColor(nullptr, QColor(1, 2, 3), "Color"), QColor(1, 2, 3));
        QVERIFY(prompts->openFileName(nullptr, "Open", "/tmp", "*.rkt").isEmpty());
        QVERIFY(prompts->saveFileName(nullptr, "Save", "/tmp/a.rkt", "*.rkt").isEmpty());
        // Here filter is only an output. Even with no file chosen it receives the first entry of
        // the list, which is split at the double semicolon: "A (*.a);;B (*.b)" yields "A (*.a)".
        QString filter;
        QVERIFY(prompts->saveFileNameAndFilter(nullptr, "Save", "/tmp/a", "A (*.a);;B (*.b)", filter).isEmpty());
        QCOMPARE(filter, QString("A (*.a)"));
        QPrinter printer;
        QVERIFY(!prompts->printSetup(nullptr, &printer, "Print"));
    }

    void scriptedPrintWritesAPdfFileOrIsCancelled()
    {
        ScriptedPrompts scripted;
        // One answer is queued for two calls. The first takes it as the output file and switches
        // the printer to PDF; the second finds nothing queued, returns false and leaves its
        // printer without a file name. Both calls are recorded, cancelled or not.
        scripted.answer(QString("/tmp/report.pdf"));
        QPrinter printer;
        QVERIFY(scripted.printSetup(nullptr, &printer, "Print"));
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(printer.outputFileName(), QString("/tmp/report.pdf"));
        QPrinter other;
        QVERIFY(!scripted.printSetup(nullptr, &other, "Print"));
        QVERIFY(other.outputFileName().isEmpty());
        QCOMPARE(scripted.titles(), QStringList({"Print", "Print"}));
        QCOMPARE(scripted.calls().first().kind, QString("printSetup"));
    }

    void dialogPrintSetupRunsOnTheCallersPrinter_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void dialogPrintSetupRunsOnTheCallersPrinter()
    {
        QFETCH(bool, accept);
        QzanDialogPrompts prompts;
        QPrinter printer;
        QPrinter *seen = nullptr;
        QString title;
        // A failed QVERIFY in here leaves the handler only, not the test, so the printer and the
        // title are compared after the call. seen stays null if the handler did not get that far.
        ModalDriver driver([&seen, &title, accept](QDialog &dialog) {
            auto *print = qobject_cast<QPrintDialog *>(&dialog);
            QVERIFY(print);
            seen = print->printer();
            title = print->windowTitle();
            if (accept)
                print->accept();
            else
                print->reject();
        });
        QCOMPARE(prompts.printSetup(nullptr, &printer, "Print report"), accept);
        QCOMPARE(seen, &printer);
        QCOMPARE(title, QString("Print report"));
    }

    void scriptedSaveTakesTheChosenFilter()
    {
        ScriptedPrompts scripted;
        // A list answers with a file name and a filter, a plain string with the name alone. In the
        // second call the filter therefore goes to the first entry, A, although the variable still
        // held B from the call before.
        scripted.answer(QStringList{"/tmp/c", "B (*.b)"});
        scripted.answer(QString("/tmp/d"));
        QString filter;
        QCOMPARE(scripted.saveFileNameAndFilter(nullptr, "S", "/tmp", "A (*.a);;B (*.b)", filter), QString("/tmp/c"));
        QCOMPARE(filter, QString("B (*.b)"));
        QCOMPARE(scripted.saveFileNameAndFilter(nullptr, "S", "/tmp", "A (*.a);;B (*.b)", filter), QString("/tmp/d"));
        QCOMPARE(filter, QString("A (*.a)"));
        QCOMPARE(scripted.texts("saveFileName"), QStringList({"/tmp", "/tmp"}));
    }

    void scriptedServiceIsCurrentForItsLifetime()
    {
        QzanPromptService *before = QzanPromptService::current();
        {
            // The inner block bounds the life of the scripted service: its construction makes it
            // current, and its destruction puts back the one that was current before.
            ScriptedPrompts scripted;
            QCOMPARE(QzanPromptService::current(), &scripted);
            // Answers are used up in the order they were queued, so the button has to come before
            // the file name, just as the calls below do.
            scripted.answer(int(QzanPromptService::Yes));
            scripted.answer(QString("/tmp/b.rkt"));
            QCOMPARE(QzanPromptService::current()->question(nullptr, "T", "Q", QzanPromptService::Yes,
                                                            QzanPromptService::Yes),
                     QzanPromptService::Yes);
            QCOMPARE(QzanPromptService::current()->saveFileName(nullptr, "S", "/tmp", "*"), QString("/tmp/b.rkt"));
            // Nothing queued: cancelled.
            QString text = "kept";
            QVERIFY(!QzanPromptService::current()->textInput(nullptr, "T", "L", text));
            QCOMPARE(text, QString("kept"));
            QCOMPARE(scripted.calls().size(), 3);
            QCOMPARE(scripted.calls()[1].kind, QString("saveFileName"));
        }
        QCOMPARE(QzanPromptService::current(), before);
    }

    void dialogColorChoiceAcceptedAndCancelled()
    {
        QzanDialogPrompts prompts;
        ModalDriver driver([](QDialog &dialog) {
            auto *colors = qobject_cast<QColorDialog *>(&dialog);
            QVERIFY(colors);
            QCOMPARE(colors->windowTitle(), QString("Color"));
            QCOMPARE(colors->currentColor(), QColor(10, 20, 30));
            colors->setCurrentColor(QColor(200, 100, 50));
            colors->accept();
        });
        QCOMPARE(prompts.chooseColor(nullptr, QColor(10, 20, 30), "Color"), QColor(200, 100, 50));

        // A cancelled choice is told by an invalid QColor, not by the starting color, so the
        // result needs an isValid() test before use.
        ModalDriver next([](QDialog &dialog) { dialog.reject(); });
        QVERIFY(!prompts.chooseColor(nullptr, QColor(10, 20, 30), "Color").isValid());
    }

    void dialogQuestionReturnsTheButtonClicked()
    {
        QzanDialogPrompts prompts;
        ModalDriver driver([](QDialog &dialog) {
            auto *box = qobject_cast<QMessageBox *>(&dialog);
            QVERIFY(box);
            QCOMPARE(box->text(), QString("Keep it?"));
            // No is clicked while Yes is the default, so the answer must come from the click.
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(prompts.question(nullptr, "T", "Keep it?", QzanPromptService::Yes | QzanPromptService::No,
                                  QzanPromptService::Yes),
                 QzanPromptService::No);
    }

    // A message, question or choice shows its text as written, whatever markup it begins with: no
    // picture of a file is loaded; only a document the program composed is rich text.
    void dialogBoxesShowMarkupAsWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("format");
        for (const markuptexts::MarkupText &markup : markuptexts::markupTexts()) {
            // Each markup text gives four rows: three kinds of box that begin with it, and a
            // message that has it after a first plain line.
            for (const char *kind : {"message", "question", "choice"})
                QTest::addRow("%s, %s", kind, markup.name) << kind << markup.text << int(Qt::PlainText);
            QTest::addRow("message, %s on a second line", markup.name)
                << "message" << "The file holds:\n" + markup.text << int(Qt::PlainText);
        }
        QTest::addRow("document, a report")
            << "document" << "<h1>Database merge results</h1>\n<p>BTDATA.CSV - Body tube - <b>No changes</b></p>"
            << int(Qt::RichText);
    }
    void dialogBoxesShowMarkupAsWritten()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, format);
        QzanDialogPrompts prompts;
        // -1 is neither a Qt::TextFormat nor a possible pixel count, so the comparisons at the end
        // fail if the handler never ran.
        int shownFormat = -1;
        QString shownText;
        int redPixels = -1;
        // The data tag becomes part of a file name. Comma and blank are replaced together first,
        // then the blanks left over: "document, a report" gives message-box-document-a-report- and
        // the platform name. In the other order the comma would stay in the name.
        const QString screenshot = QStringLiteral("message-box-%1-%2.png")
                                       .arg(QString::fromLatin1(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-'),
                                            QGuiApplication::platformName());
        ModalDriver driver([&](QDialog &dialog) {
            auto *box = qobject_cast<QMessageBox *>(&dialog);
            QVERIFY(box);
            shownFormat = box->textFormat();
            shownText = box->text();
            // The box has to be on the screen before it is grabbed, so that the picture shows it
            // as a user would see it. A red pixel count of 0 is then the sign that the markup drew
            // no picture.
            QVERIFY(QTest::qWaitForWindowExposed(box));
            const QImage shot = box->grab().toImage();
            redPixels = markuptexts::redPixels(shot);
            QVERIFY(orvextest::saveScreenshot(shot, screenshot));
            box->buttons().first()->click();
        });
        if (kind == "message")
            prompts.message(nullptr, QzanPromptService::Warning, "T", text);
        else if (kind == "document")
            prompts.document(nullptr, QzanPromptService::Information, "T", text);
        else if (kind == "question")
            prompts.question(nullptr, "T", text, QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::Yes);
        else
            prompts.choice(nullptr, "T", text, {"One", "Two"}, 0, 1);
        QCOMPARE(shownText, text);
        QCOMPARE(shownFormat, format);
        QCOMPARE(redPixels, 0);
    }

    // A box of any length fits the screen, its buttons in sight and its whole text there to scroll to;
    // a short text shows as it is.
    void aMessageBoxFitsTheScreen_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("scrolling");
        QTest::newRow("short message") << 2 << 20 << false << false;
        QTest::newRow("a report of 300 lines") << 300 << 40 << false << true;
        QTest::newRow("a question of 300 lines") << 300 << 40 << true << true;
        QTest::newRow("one word of 4000 characters") << 1 << 4000 << false << true;
    }
    void aMessageBoxFitsTheScreen()
    {
        QFETCH(int, lines);
        QFETCH(int, lineLength);
        QFETCH(bool, question);
        QFETCH(bool, scrolling);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("Line %1 ").arg(i + 1) + QString(lineLength, QLatin1Char(i % 2 ? 'x' : 'o'));
        QzanDialogPrompts dialogs;
        QRect room;
        QRect frame;
        QRect button;
        bool scrolls = false;
        ModalDriver driver([&](QDialog &dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            room = dialog.screen()->availableGeometry();
            frame = dialog.frameGeometry();
            auto *ok = qobject_cast<QMessageBox *>(&dialog)->buttons().first();
            // The button is measured in the dialog's own coordinates, so it is tested below
            // against a rectangle at 0,0 with the frame's size, not against the frame's place on
            // the screen.
            button = QRect(ok->mapTo(&dialog, QPoint(0, 0)), ok->size());
            scrolls = dialog.findChild<QScrollArea *>(QStringLiteral("messageScroll")) != nullptr;
            if (lines == 300 && !question)
                QVERIFY(dialog.grab().save(QCoreApplication::applicationDirPath() + "/screenshots/long-message.png"));
            dialog.reject();
        });
        // QPixmap::save does not create directories, so this has to run before the box opens and
        // the handler saves its picture there.
        QDir().mkpath(QCoreApplication::applicationDirPath() + "/screenshots");
        if (question)
            dialogs.question(nullptr, QStringLiteral("Orvex"), text.join('\n'), QzanPromptService::Yes | QzanPromptService::No,
                             QzanPromptService::No);
        else
            dialogs.message(nullptr, QzanPromptService::Warning, QStringLiteral("Orvex"), text.join('\n'));
        QVERIFY2(frame.width() <= room.width() && frame.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4").arg(frame.width()).arg(frame.height()).arg(room.width()).arg(room.height())));
        QVERIFY(QRect(QPoint(0, 0), frame.size()).contains(button));
        QCOMPARE(scrolls, scrolling);
    }

    // A text of a file or a server in a message, a document, a question, a choice or an input's label is
    // shown cut to a bound, saying so: the box lays out a budget of characters and blocks however long
    // the text is, and opens at once.
    void aLongTextIsShownCut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("bytes");
        for (const char *kind : {"message", "document", "question", "choice", "text input", "number input"}) {
            for (const int megabytes : {4, 20})
                QTest::addRow("%s, %d MB", kind, megabytes) << kind << megabytes * 1024 * 1024;
        }
    }
    void aLongTextIsShownCut()
    {
        QFETCH(QString, kind);
        QFETCH(int, bytes);
        const QString words = QStringLiteral("Kestrel motors wait for their paperwork. ");
        // Repeats the sentence once more than the division gives, then cuts to the exact length.
        // It has 41 characters, so for 4194304 the division gives 102300, and 102301 repeats make
        // 4194341 characters, cut back to 4194304. Without the extra repeat the text would be 4
        // characters short.
        const QString text = words.repeated(bytes / words.size() + 1).left(bytes);
        // A document is rich text, so the words are escaped and wrapped in a paragraph; the other
        // kinds get the text as it is.
        const QString given = kind == "document" ? "<p>" + text.toHtmlEscaped() + "</p>" : text;
        QzanDialogPrompts prompts;
        laidout::Work work;
        ModalDriver driver([&](QDialog &dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // Message, document, question and choice open a QMessageBox. The text and number
            // inputs open a dialog whose only label carries the text, hence the count of 1 before
            // that label is measured.
            if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
                work = laidout::of(box->text(), box->textFormat());
            } else {
                const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
                QCOMPARE(labels.size(), 1);
                work = laidout::ofLabel(*labels.first());
                // Within the screen: the label wraps.
                QVERIFY2(dialog.frameGeometry().width() <= dialog.screen()->availableGeometry().width(),
                         qPrintable(QString::number(dialog.frameGeometry().width())));
            }
            const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-');
            QVERIFY(orvextest::saveScreenshot(dialog.grab().toImage(), QStringLiteral("long-text-%1-%2.png")
                                                                         .arg(tag, QGuiApplication::platformName())));
            dialog.reject();
        });
        QString answer;
        double number = 1;
        if (kind == "message")
            prompts.message(nullptr, QzanPromptService::Warning, "T", given);
        else if (kind == "document")
            prompts.document(nullptr, QzanPromptService::Information, "T", given);
        else if (kind == "question")
            prompts.question(nullptr, "T", given, QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::Yes);
        else if (kind == "choice")
            prompts.choice(nullptr, "T", given, {"One", "Two"}, 0, 1);
        else if (kind == "text input")
            prompts.textInput(nullptr, "T", given, answer);
        else
            prompts.numberInput(nullptr, "T", given, number, 0, 10, 2);
        // The budget of a box: 20,000 characters in 2,000 blocks.
        QString why;
        // Three checks follow: the laid out text keeps to the budget, it still starts with the
        // first 410 characters given (10 times 41), and the length read from the shown text is no
        // less than bytes. That last one is a lower bound, as the paragraph tags add 7 characters
        // to a document.
        QVERIFY2(laidout::within(work, 20000, 2000, why), qPrintable(why));
        QVERIFY2(work.shown.startsWith(words.repeated(10)), qPrintable(work.shown.left(300)));
        QVERIFY2(laidout::cutFrom(work.shown) >= bytes, qPrintable(work.shown.right(300)));
    }

    // A message of a server's long text (the download reply's error of 4 MB, shown cut) opens within the
    // screen's room for windows: its frame there, its OK button on the screen.
    void aLongServerTextOpensWithinTheScreen_data()
    {
        // A count of 0 in the second column does not mean an empty text: it tells the test to find
        // the length by measuring.
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("characters");
        // The longest text that, laid out at two thirds of the screen's width, takes no more than half
        // its height: at the narrower width a message box gives its text, it takes more.
        QTest::newRow("half the screen at two thirds of its width") << QStringLiteral("Kestrel motors wait for their paperwork. ") << 0;
        for (const int characters : {2000, 3000, 3600})
            QTest::addRow("%d characters", characters) << QStringLiteral("Kestrel motors wait for their paperwork. ")
                                                       << characters;
        QTest::newRow("words") << QStringLiteral("Kestrel motors wait for their paperwork. ") << 4 * 1024 * 1024;
        QTest::newRow("one word") << QStringLiteral("K") << 4 * 1024 * 1024;
        QTest::newRow("lines") << QStringLiteral("Kestrel\n") << 4 * 1024 * 1024;
        // A letter with 40 combining marks is 41 characters but is drawn as one letter, so the
        // number of characters says little about the room such a text takes.
        QTest::newRow("marks") << QStringLiteral("a") + QString(QChar(0x0301)).repeated(40) << 4 * 1024 * 1024;
    }
    void aLongServerTextOpensWithinTheScreen()
    {
        QFETCH(QString, words);
        QFETCH(int, characters);
        const QString intro = QStringLiteral("The online motor database sent no engine data. Its reason:\n");
        int bytes = characters;
        if (bytes == 0) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QLabel label;
            // Needed for the loop to end: without wrapping, the added words would stay on one line
            // and the height would not grow.
            label.setWordWrap(true);
            // Adds one repeat of words at a time and keeps the last length that still fits. With
            // 1920 x 1080 available, the label is measured at a width of 1280, and the loop ends
            // at the first height over 540 without storing that length.
            for (int length = words.size(); ; length += words.size()) {
                label.setText(intro + words.repeated(length / words.size()));
                if (label.heightForWidth(screen.width() * 2 / 3) > screen.height() / 2)
                    break;
                bytes = length;
            }
        }
        const QString reason = words.repeated(bytes / words.size() + 1).left(bytes);
        QzanDialogPrompts prompts;
        QRect room;
        QRect frame;
        QRect ok;
        int textHeight = 0;
        ModalDriver driver([&](QDialog &dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            room = dialog.screen()->availableGeometry();
            frame = dialog.frameGeometry();
            // With a scroll area, its height is the visible part of the text, which is what the
            // limit is about. Without one, the text sits in QMessageBox's own label, which Qt
            // names qt_msgbox_label.
            const QWidget *area = dialog.findChild<QScrollArea *>(QStringLiteral("messageScroll"));
            textHeight = (area ? area : dialog.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))->height();
            QAbstractButton *button = qobject_cast<QMessageBox *>(&dialog)->buttons().first();
            ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
            QVERIFY(orvextest::saveScreenshot(dialog.grab().toImage(), QStringLiteral("server-text-%1-%2.png")
                                                                         .arg(tag, QGuiApplication::platformName())));
            dialog.reject();
        });
        prompts.message(nullptr, QzanPromptService::Warning, "Engine data download", intro + reason);
        const QString where = QStringLiteral("frame %1,%2 %3 x %4, OK at %5,%6 on %7,%8 %9 x %10")
                                  .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                  .arg(ok.x()).arg(ok.y())
                                  .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height());
        // Stricter than the comparison of sizes in aMessageBoxFitsTheScreen: contains() also fails
        // for a box that is small enough but stands partly outside the room.
        QVERIFY2(room.contains(frame), qPrintable(where));
        // The text takes at most half the screen's height, as a box of the program keeps it.
        QVERIFY2(textHeight <= room.height() / 2, qPrintable(QString::number(textHeight) + ", " + where));
        QVERIFY2(room.contains(ok), qPrintable(where));
    }

    void dialogTextInputKeepsTextWhenCancelled()
    {
        QzanDialogPrompts prompts;
        ModalDriver driver([](QDialog &dialog) {
            auto *input = qobject_cast<QInputDialog *>(&dialog);
            QVERIFY(input);
            input->setTextValue("typed");
            input->accept();
        });
        // text is both the starting value and the result. Accepting replaces it; rejecting returns
        // false and leaves it alone, so after the second call it still holds "typed" from the
        // first.
        QString text = "start";
        QVERIFY(prompts.textInput(nullptr, "T", "Name", text));
        QCOMPARE(text, QString("typed"));

        ModalDriver next([](QDialog &dialog) { dialog.reject(); });
        QVERIFY(!prompts.textInput(nullptr, "T", "Name", text));
        QCOMPARE(text, QString("typed"));
    }
};

ORVEX_TEST(TestQzanPromptService)
#include "tst_QzanPromptService.moc"
