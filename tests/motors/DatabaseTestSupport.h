#pragma once

#include "common/TestMain.h"
#include "foundation/QzanPrompt.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// Records every prompt instead of showing it; questions take the scripted answers in turn and,
// when none is left, the last offered button.
class ScriptedPrompt : public QzanPrompt
{
public:
    ScriptedPrompt() { m_previous = QzanPrompt::install(this); }
    ~ScriptedPrompt() override { QzanPrompt::install(m_previous); }

    int information(QWidget *, const QString &title, const QString &text) override
    {
        titles << title;
        messages << text;
        return QzanPromptButton::Ok;
    }

    int question(QWidget *, const QString &title, const QString &text, int, int, int button2) override
    {
        titles << title;
        questions << text;
        return answers.isEmpty() ? button2 : answers.takeFirst();
    }

    QStringList titles;
    QStringList messages;
    QStringList questions;
    QList<int> answers;

private:
    QzanPrompt *m_previous = nullptr;
};

namespace dbtest {

// An empty folder named after the running test function and data row.
inline QString freshDir(const QString &prefix)
{
    QString name = prefix + QLatin1Char('/') + QLatin1String(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        name += QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag());
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_/.-]")), QStringLiteral("_"));
    QDir(orvextest::scratchDir(name)).removeRecursively();
    return orvextest::scratchDir(name);
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Files of a folder, sorted.
inline QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace dbtest
