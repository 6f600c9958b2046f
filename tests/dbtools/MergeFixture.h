#pragma once

#include "DatabaseFixture.h"
#include "common/MarkupTexts.h"

#include "dbtools/COXDBmerger_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

// A user data folder with the database folder "Data" and the import folder "DataImport".
struct MergeFixture : DatabaseFixture
{
    MergeFixture() { QDir().mkpath(importPath(QString())); }

    QString importPath(const QString &name) const { return home.path() + "/DataImport/" + name; }

    QString deliver(const QString &name, const QByteArray &bytes) const
    {
        QFile file(importPath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }

    QByteArray delivered(const QString &name) const
    {
        QFile file(importPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

// Answers the merger's questions as they appear, in order: "yes", "yesAll", "no", "noAll", "cancel",
// "escape" (the key), "abort" (the progress dialog's button, then "no"). A question beyond the list is
// answered "no". Keeps the question texts and, when named, a screenshot of the first question.
class MergeQuestionAnswerer : public QObject
{
public:
    explicit MergeQuestionAnswerer(const QStringList &answers, const QString &screenshot = QString())
        : m_answers(answers), m_screenshot(screenshot)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &MergeQuestionAnswerer::poll);
        m_timer.start();
    }

    QStringList questions;
    QStringList fileNames; // the "Current database name" of each question
    QList<bool> richTexts; // whether each question was shown as rich text, by its format or by Qt's guess
    QList<int> redPixels;  // of each question as shown

private:
    void poll()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *question = qobject_cast<COXDBmerger_dlg *>(widget);
            if (question && question->isVisible())
                answer(*question);
        }
    }

    void answer(COXDBmerger_dlg &question)
    {
        const QLabel &label = *question.textLabel1;
        questions.append(label.text());
        fileNames.append(question.databaseNameEdit->text());
        richTexts.append(label.textFormat() == Qt::RichText
                         || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())));
        redPixels.append(markuptexts::redPixels(question.grab().toImage()));
        if (!m_screenshot.isEmpty()) {
            saveScreenshot(question, m_screenshot);
            m_screenshot.clear();
        }
        const QString next = m_answers.isEmpty() ? QStringLiteral("no") : m_answers.takeFirst();
        if (next == "yes")
            question.yesButton->click();
        else if (next == "yesAll")
            question.yesAllButton->click();
        else if (next == "noAll")
            question.noAllButtton->click();
        else if (next == "cancel")
            question.cancelButton->click();
        else if (next == "escape")
            QTest::keyClick(&question, Qt::Key_Escape);
        else if (next == "abort")
            abortAndAnswerNo(question);
        else
            question.noButton->click();
    }

    static void abortAndAnswerNo(COXDBmerger_dlg &question)
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<QProgressDialog *>(widget)) {
                for (QPushButton *button : progress->findChildren<QPushButton *>()) {
                    if (button->text() == "Abort import")
                        button->click();
                }
            }
        }
        question.noButton->click();
    }

    QStringList m_answers;
    QString m_screenshot;
    QTimer m_timer;
};
