// Texts of a file or a server shown around shownText: each call must be named, with the function
// that makes it, whether it calls the setter, connects a signal to it or binds it.
#include <QErrorMessage>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolTip>

#include <functional>

void connectedLabel(QLineEdit *edit, QLabel *label)
{
    QObject::connect(edit, &QLineEdit::textChanged, label, &QLabel::setText);
}

std::function<void(const QString &)> boundLabel(QLabel *label)
{
    return std::bind(&QLabel::setText, label, std::placeholders::_1);
}

void labelThroughPointer(QLabel *label, const QString &text)
{
    void (QLabel::*set)(const QString &) = &QLabel::setText;
    (label->*set)(text);
}

void formRow(QFormLayout *form, const QString &fileText, QWidget *field)
{
    form->addRow(fileText, field);
}

void errorShown(QErrorMessage *box, const QString &reply)
{
    box->showMessage(reply);
}

void toolTip(QWidget *widget, const QString &text)
{
    widget->setToolTip(text);
}

void tipShown(QWidget *widget, const QString &reply)
{
    QToolTip::showText(widget->mapToGlobal(QPoint()), reply, widget);
}

void warned(QWidget *parent, const QString &reply)
{
    QMessageBox::warning(parent, QStringLiteral("Server"), reply);
}

void documentShown(QTextEdit *view, const QString &reply)
{
    view->setHtml(reply);
}

void boxDetails(const QString &reply)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Server"), reply);
    box.setDetailedText(reply);
    box.exec();
}

QTextEdit *changeList(const QString &reply, QWidget *parent)
{
    auto *view = new QTextEdit(reply, parent);
    view->append(reply);
    return view;
}


void changeListFragment(QTextCursor &cursor, const QString &reply)
{
    cursor.insertFragment(QTextDocumentFragment::fromHtml(reply));
}
