/*
 * Compares a dialog built from a form with a written contract: its widgets, texts, pages, focus
 * order, size, translation and the way its buttons and window close it. The builder functions make
 * entries for the contract, and contract(), createForm() and setupOn() supply the expectations and
 * the dialog under test. The slots build their own dialogs and keep nothing between them, so they
 * can run in any order. Most comparisons read the dialog unshown; the closing and screenshot tests
 * wait until its window is exposed.
 */
#include "FormContract.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include <memory>

FormObject formWidget(const QString &name, const QString &className)
{
    return FormObject{name, className};
}

FormObject formText(const QString &name, const QString &className, const char *text)
{
    FormObject object{name, className};
    object.text = text;
    return object;
}

// The nonzero alignment has a second effect: everyObject() then also demands a QLabel without word
// wrap.
FormObject fieldLabel(const QString &name, const char *text)
{
    FormObject object = formText(name, "QLabel", text);
    object.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return object;
}

FormObject headingLabel(const QString &name, const char *text)
{
    FormObject object = formText(name, "QLabel", text);
    object.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return object;
}

namespace {

// The four classes keep their visible text behind different getters, a group box in its title.
// Other widgets are asked for a "text" property, which reads as an empty string where there is
// none.
QString textOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return widget->property("text").toString();
}

// Only the beginning of a help text is built, so the words after the heading stay free: "Length"
// gives "<h1>Length</h1>".
QString whatsThisStart(const char *heading)
{
    return QStringLiteral("<h1>%1</h1>").arg(QString::fromUtf8(heading));
}

// Answers every request with the source text in brackets and remembers what was asked.
class RecordingTranslator : public QTranslator
{
public:
    // The brackets tell a translated text from an untranslated one: "Cancel" becomes "[Cancel]".
    static QString marked(const QString &source) { return QStringLiteral("[%1]").arg(source); }

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        requests.insert(qMakePair(QString::fromUtf8(context), QString::fromUtf8(source)));
        return marked(QString::fromUtf8(source));
    }
    // The base class counts as empty until messages are loaded, and installTranslator() reports
    // failure for an empty translator.
    bool isEmpty() const override { return false; }

    // Mutable because translate() is const. The context is stored with the source, so the same
    // words asked for under another context remain a different request.
    mutable QSet<QPair<QString, QString>> requests;
};

// A widget's object name, or its class where it has none.
QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString screenshotFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// Each object gets a row named after it, so one failure does not hide the others. A row carries
// only an index, so contract() must list the objects in the same order at every call.
void FormContractTest::everyObject_data()
{
    QTest::addColumn<int>("row");
    const FormContract form = contract();
    for (int row = 0; row < int(form.objects.size()); ++row)
        QTest::newRow(qPrintable(form.objects[row].name)) << row;
}

void FormContractTest::everyObject()
{
    QFETCH(int, row);
    const FormObject expected = contract().objects[row];
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    const QList<QWidget *> found = dialog->findChildren<QWidget *>(expected.name);
    // Exactly one match is required, so a missing widget and a name used twice both fail.
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    // The class name is compared literally; a subclass of the expected class does not pass, as it
    // would with qobject_cast.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), expected.className);
    // A null text, tool tip or heading, or an alignment of 0, leaves that property unchecked. An
    // empty text is still compared and demands a widget that shows none.
    if (expected.text)
        QCOMPARE(textOf(widget), QString::fromUtf8(expected.text));
    if (expected.toolTip)
        QCOMPARE(widget->toolTip(), QString::fromUtf8(expected.toolTip));
    if (expected.alignment) {
        auto *label = qobject_cast<QLabel *>(widget);
        QVERIFY(label);
        QCOMPARE(int(label->alignment()), expected.alignment);
        QVERIFY(!label->wordWrap());
    }
    if (expected.whatsThisHeading)
        QVERIFY2(widget->whatsThis().startsWith(whatsThisStart(expected.whatsThisHeading)),
                 qPrintable(widget->whatsThis()));
    // Built alone, the form hides and disables nothing.
    QVERIFY(!(widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden()));
    // A child of a disabled parent is disabled too, so a disabled page fails here for the objects
    // on it.
    QVERIFY(widget->isEnabled());
}

void FormContractTest::absentObjects_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : contract().absent)
        QTest::newRow(qPrintable(name)) << name;
    // QFETCH needs a current row, so an empty list still gets one; absentObjects() returns at once
    // on its empty name.
    if (contract().absent.isEmpty())
        QTest::newRow("none") << QString();
}

void FormContractTest::absentObjects()
{
    QFETCH(QString, name);
    // A form that lists no absent names has none to look for.
    if (name.isEmpty())
        return;
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    // Searching for QObject rather than QWidget also finds layouts and actions of that name.
    QVERIFY(dialog->findChildren<QObject *>(name).isEmpty());
}

void FormContractTest::unnamedDialogGetsTheFormName()
{
    const FormContract form = contract();
    // The string passed to createForm() does not win over the form's own name, whereas a name set
    // on a dialog before setupOn() does, as nameSetBeforeIsKept() checks.
    std::unique_ptr<QDialog> dialog(createForm("someOtherName"));
    QCOMPARE(dialog->objectName(), form.objectName);
    QDialog bare;
    setupOn(&bare);
    QCOMPARE(bare.objectName(), form.objectName);
}

void FormContractTest::nameSetBeforeIsKept()
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("namedBefore"));
    setupOn(&dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("namedBefore"));
}

void FormContractTest::sizeAndTitle()
{
    const FormContract form = contract();
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    // Read before the dialog is shown, so a window manager has had no chance to change the size.
    QCOMPARE(dialog->size(), form.size);
    QCOMPARE(dialog->windowTitle(), form.windowTitle);
}

void FormContractTest::pagesInOrder()
{
    const FormContract form = contract();
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    if (form.tabWidget.isEmpty()) {
        // A form without pages has no tab widget.
        QVERIFY(dialog->findChildren<QTabWidget *>().isEmpty());
        return;
    }
    auto *tabs = dialog->findChild<QTabWidget *>(form.tabWidget);
    QVERIFY(tabs);
    // The count is settled before the loop, so widget(i) exists for every page of the list.
    QCOMPARE(tabs->count(), form.pages.size());
    for (int i = 0; i < form.pages.size(); ++i) {
        QCOMPARE(tabs->widget(i)->objectName(), form.pages[i].first);
        QCOMPARE(tabs->tabText(i), form.pages[i].second);
    }
    QVERIFY(!tabs->documentMode());
}

void FormContractTest::pageLayouts()
{
    const FormContract form = contract();
    // A form without pages (pagesInOrder checks it has none) has no page layouts.
    if (form.tabWidget.isEmpty())
        return;
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    // Margins and spacing that a form leaves unset come from the style and can vary with the
    // platform, so they are compared with fixed numbers.
    QCOMPARE(dialog->layout()->contentsMargins(), QMargins(11, 11, 11, 11));
    QCOMPARE(dialog->layout()->spacing(), 6);
    for (const auto &page : form.pages) {
        QLayout *layout = dialog->findChild<QWidget *>(page.first)->layout();
        QVERIFY2(layout, qPrintable(page.first));
        QCOMPARE(layout->contentsMargins(), QMargins(11, 11, 11, 11));
        QCOMPARE(layout->spacing(), 6);
    }
}

void FormContractTest::pageCurrentAfterBuilding()
{
    const FormContract form = contract();
    // A form without pages has no current page.
    if (form.tabWidget.isEmpty())
        return;
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    // A zero-based index into the tabs, whose order pagesInOrder() checks.
    QCOMPARE(dialog->findChild<QTabWidget *>(form.tabWidget)->currentIndex(), form.currentPage);
}

void FormContractTest::tabOrderChain()
{
    const FormContract form = contract();
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    for (const QString &name : form.tabOrder)
        QVERIFY2(dialog->findChild<QWidget *>(name), qPrintable(name));
    // The walk is the order in which focus really moves; without one, the tabOrder list serves.
    // Both must name the same widgets, which also ensures that the lookups below find each of
    // them.
    const QStringList walk = form.tabWalk.isEmpty() ? form.tabOrder : form.tabWalk;
    QCOMPARE(QSet<QString>(walk.begin(), walk.end()), QSet<QString>(form.tabOrder.begin(), form.tabOrder.end()));
    QList<QWidget *> chain;
    for (const QString &name : walk)
        chain << dialog->findChild<QWidget *>(name);
    const QSet<QWidget *> members(chain.begin(), chain.end());
    // Comparing sets hides repeats. A walk of a, b, a has three entries but two members, and fails
    // here.
    QCOMPARE(members.size(), chain.size());
    // Widgets the list leaves out are passed over.
    const int widgetCount = dialog->findChildren<QWidget *>().size();
    // The focus chain is a ring, so the last widget must lead back to the first: with three names,
    // i = 2 expects walk[0]. The step bound ends the search even if no listed widget turns up.
    for (int i = 0; i < chain.size(); ++i) {
        QWidget *next = chain[i]->nextInFocusChain();
        for (int steps = 0; !members.contains(next) && steps <= widgetCount; ++steps)
            next = next->nextInFocusChain();
        QCOMPARE(nameOf(next), walk[(i + 1) % walk.size()]);
    }
}

void FormContractTest::textsPassThroughTheFormContext()
{
    const FormContract form = contract();
    RecordingTranslator translator;
    // The translator must be in place before the form is built, since the texts are asked for
    // during building.
    QCoreApplication::installTranslator(&translator);
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    // Removed before the checks, so the record holds what was asked for up to here, while the
    // widgets keep their bracketed texts.
    QCoreApplication::removeTranslator(&translator);

    // A request counts only under the form's object name as context; the same words asked for
    // elsewhere do not.
    auto requested = [&](const QString &source) {
        return translator.requests.contains(qMakePair(form.objectName, source));
    };
    QVERIFY(requested(form.windowTitle));
    // The request shows that the text was asked for, the brackets that the answer was used.
    QCOMPARE(dialog->windowTitle(), RecordingTranslator::marked(form.windowTitle));
    if (!form.tabWidget.isEmpty()) {
        auto *tabs = dialog->findChild<QTabWidget *>(form.tabWidget);
        for (int i = 0; i < form.pages.size(); ++i) {
            QVERIFY2(requested(form.pages[i].second), qPrintable(form.pages[i].second));
            QCOMPARE(tabs->tabText(i), RecordingTranslator::marked(form.pages[i].second));
        }
    }
    for (const FormObject &object : form.objects) {
        QWidget *widget = dialog->findChild<QWidget *>(object.name);
        QVERIFY2(widget, qPrintable(object.name));
        // fromUtf8() turns a null pointer into an empty string, so converting before the null
        // check is harmless. Empty texts are passed over, as there is nothing to translate.
        const QString text = QString::fromUtf8(object.text);
        if (object.text && !text.isEmpty()) {
            QVERIFY2(requested(text), qPrintable(object.name + ": " + text));
            QCOMPARE(textOf(widget), RecordingTranslator::marked(text));
        }
        const QString toolTip = QString::fromUtf8(object.toolTip);
        if (object.toolTip && !toolTip.isEmpty()) {
            QVERIFY2(requested(toolTip), qPrintable(object.name + ": " + toolTip));
            QCOMPARE(widget->toolTip(), RecordingTranslator::marked(toolTip));
        }
        // The translator's bracket opens the whole help text, so it stands before the heading and
        // the closing one comes after words not compared here.
        if (object.whatsThisHeading)
            QVERIFY2(widget->whatsThis().startsWith("[" + whatsThisStart(object.whatsThisHeading)),
                     qPrintable(object.name));
    }
}

void FormContractTest::okButton()
{
    const FormContract form = contract();
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("okButton"));
    QVERIFY(ok);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // -1 is neither Accepted (1) nor Rejected (0), so finding it again later shows that the dialog
    // was not finished with either result.
    dialog->setResult(-1);
    if (form.buttons == FormContract::Buttons::Request) {
        // As the editor controllers wire it.
        connect(ok, &QAbstractButton::clicked, dialog.get(), &QDialog::accept, Qt::QueuedConnection);
        // The signals are named as strings because QDialog, the type of the pointer, does not
        // declare them.
        QSignalSpy accepts(dialog.get(), SIGNAL(acceptRequested()));
        QSignalSpy rejects(dialog.get(), SIGNAL(rejectRequested()));
        ok->click();
        // The queued connection only posts accept(), so nothing may have been signalled until the
        // posted events are sent.
        QCOMPARE(accepts.count(), 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(accepts.count(), 1);
        QCOMPARE(rejects.count(), 0);
        // Accepting such a form only raises a request; the dialog must stay open with its result
        // untouched.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), -1);
    } else {
        ok->click();
        QCoreApplication::sendPostedEvents();
        // Only the AcceptAndReject kind closes through its own buttons. For the remaining kind a
        // click must leave the dialog open and the result at -1.
        const bool closes = form.buttons == FormContract::Buttons::AcceptAndReject;
        QCOMPARE(dialog->isVisible(), !closes);
        QCOMPARE(dialog->result(), closes ? int(QDialog::Accepted) : -1);
    }
}

void FormContractTest::cancelButton()
{
    const FormContract form = contract();
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    auto *cancel = dialog->findChild<QAbstractButton *>(QStringLiteral("cancelButton"));
    QVERIFY(cancel);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->setResult(-1);
    if (form.buttons == FormContract::Buttons::Request) {
        // reject() is virtual, so connecting QDialog's version still reaches an override in the
        // form.
        connect(cancel, &QAbstractButton::clicked, dialog.get(), &QDialog::reject, Qt::QueuedConnection);
        QSignalSpy rejects(dialog.get(), SIGNAL(rejectRequested()));
        cancel->click();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(rejects.count(), 1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), -1);
    } else {
        cancel->click();
        QCoreApplication::sendPostedEvents();
        const bool closes = form.buttons == FormContract::Buttons::AcceptAndReject;
        QCOMPARE(dialog->isVisible(), !closes);
        // Rejected is 0, so the -1 set above is what separates a rejected dialog from one the
        // click left alone.
        QCOMPARE(dialog->result(), closes ? int(QDialog::Rejected) : -1);
    }
}

void FormContractTest::escapeKey()
{
    const FormContract form = contract();
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->setResult(-1);
    if (form.buttons == FormContract::Buttons::Request) {
        QSignalSpy accepts(dialog.get(), SIGNAL(acceptRequested()));
        QSignalSpy rejects(dialog.get(), SIGNAL(rejectRequested()));
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCOMPARE(rejects.count(), 1);
        QCOMPARE(accepts.count(), 0);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), -1);
    } else {
        // QDialog itself turns Escape into reject(), so the dialog closes even where its buttons
        // are not wired to do so.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
}

void FormContractTest::closeButtonOfTheWindow()
{
    const FormContract form = contract();
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->setResult(-1);
    if (form.buttons == FormContract::Buttons::Request) {
        QSignalSpy rejects(dialog.get(), SIGNAL(rejectRequested()));
        // close() returns false when the close event is refused, which is how the form keeps its
        // window open while the request is pending.
        QVERIFY(!dialog->close());
        QCOMPARE(rejects.count(), 1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), -1);
        // The controller closes it once it has decided.
        dialog->done(QDialog::Rejected);
        QVERIFY(!dialog->isVisible());
        // Finishing through done() must not raise a second request.
        QCOMPARE(rejects.count(), 1);
    } else {
        QVERIFY(dialog->close());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
}

void FormContractTest::screenshotOfEveryPage()
{
    const FormContract form = contract();
    std::unique_ptr<QDialog> dialog(createForm(nullptr));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QString base = form.objectName;
    // A form named "sample_gui" saves its pictures under "sample".
    base.remove(QStringLiteral("_gui"));
    const QString folder = screenshotFolder();
    auto *tabs = form.tabWidget.isEmpty() ? nullptr : dialog->findChild<QTabWidget *>(form.tabWidget);
    if (!tabs) {
        QVERIFY(dialog->grab().save(QStringLiteral("%1/%2.png").arg(folder, base)));
        return;
    }
    for (int i = 0; i < tabs->count(); ++i) {
        // grab() draws only the page on top, so each page is brought forward first. The index in
        // the file name keeps the pictures in tab order, as in "sample-0-firstPage.png".
        tabs->setCurrentIndex(i);
        const QString path = QStringLiteral("%1/%2-%3-%4.png").arg(folder, base).arg(i).arg(tabs->widget(i)->objectName());
        QVERIFY(dialog->grab().save(path));
    }
}
