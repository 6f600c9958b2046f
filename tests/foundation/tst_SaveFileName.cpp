/*
 * Checks how a save dialog's answer becomes the final file name, with scripted answers in place of
 * real dialogs. The answers are queued in the order the code asks for them, first the dialog and
 * then, if it comes up, the question about replacing. The result is the final name, or an empty
 * string when the user backs out at either step.
 */
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "foundation/SaveFileName.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Leaves a name that already has the suffix alone, so the result differs from the answer only when
// the suffix was missing. That difference decides whether WhenRenamed asks again.
QString withSuffix(const QString &answer, const QString &)
{
    return answer.endsWith(QLatin1String(".oxa")) ? answer : answer + QLatin1String(".oxa");
}

} // namespace

// The save dialog's answer made the writer's final name: the question about replacing a file is asked
// of a name the dialog did not ask about, or of every existing name when the writer asks so itself.
class TestSaveFileName : public QObject
{
    Q_OBJECT
private slots:
    void theFinalNameIsAskedAbout_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("everyName"); // ReplaceQuestion::WhenExists
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("suffix added, file there, yes") << "grp" << false << true << int(QzanPromptService::Yes) << true << true;
        QTest::newRow("suffix added, file there, no") << "grp" << false << true << int(QzanPromptService::No) << true << false;
        QTest::newRow("suffix added, file there, cancel")
            << "grp" << false << true << int(QzanPromptService::Cancel) << true << false;
        // A reply of 0 means that no question is expected, so none is queued.
        QTest::newRow("suffix added, no file") << "grp" << false << false << 0 << false << true;
        // The file exists, but the dialog returned this very name, so WhenRenamed doesn't ask a
        // second time.
        QTest::newRow("the dialog's own name") << "grp.oxa" << false << true << 0 << false << true;
        QTest::newRow("every name, the dialog's own") << "grp.oxa" << true << true << int(QzanPromptService::No) << true
                                                      << false;
    }
    void theFinalNameIsAskedAbout()
    {
        QFETCH(QString, typed);
        QFETCH(bool, everyName);
        QFETCH(bool, exists);
        QFETCH(int, reply);
        QFETCH(bool, asked);
        QFETCH(bool, chosen);
        QTemporaryDir folder;
        const QString final = folder.filePath(QStringLiteral("grp.oxa"));
        if (exists)
            QVERIFY(orvextest::putFileBytes(final, "the user's"));
        ScriptedPrompts prompts;
        prompts.answer(QStringList{folder.filePath(typed), QStringLiteral("Group (*.oxa)")});
        // Queued after the dialog's answer, as the question comes second.
        if (reply)
            prompts.answer(reply);
        QString filter = QStringLiteral("Group (*.oxa)");
        const QString name = chooseSaveFileName(
            nullptr, {QStringLiteral("Save group"), folder.path(), QStringLiteral("Group (*.oxa)"), QStringLiteral("Groups")},
            filter, withSuffix, everyName ? ReplaceQuestion::WhenExists : ReplaceQuestion::WhenRenamed);
        QCOMPARE(name, chosen ? final : QString());
        QCOMPARE(prompts.texts(QStringLiteral("question")), asked ? QStringList{"Replace file:\n" + final} : QStringList());
        if (asked)
            QCOMPARE(prompts.calls().last().title, QStringLiteral("Groups"));
        // An answer left over would mean that an expected prompt never came up.
        QCOMPARE(prompts.pendingAnswers(), 0);
    }

    void aCancelledDialogChoosesNothing()
    {
        ScriptedPrompts prompts;
        prompts.cancel();
        QString filter;
        // Had the suffix been added to the empty answer, the result would be ".oxa" instead of an
        // empty string.
        QCOMPARE(chooseSaveFileName(nullptr, {QStringLiteral("Save"), QString(), QString(), QString()}, filter, withSuffix,
                                    ReplaceQuestion::WhenExists),
                 QString());
        // Only the dialog itself was shown; even WhenExists asks nothing after a cancel.
        QCOMPARE(prompts.calls().size(), 1);
    }
};

ORVEX_TEST(TestSaveFileName)
#include "tst_SaveFileName.moc"
