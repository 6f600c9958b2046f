#include "foundation/widgets/QzanDialogPrompts.h"

#include "foundation/QzanNoResourceDocument.h"
#include "foundation/ShownText.h"
#include "foundation/widgets/NumberPromptDialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

struct ButtonPair
{
    QzanPromptService::Button button;
    QMessageBox::StandardButton standard;
};

const ButtonPair kButtons[] = {
    {QzanPromptService::Ok, QMessageBox::Ok},           {QzanPromptService::Cancel, QMessageBox::Cancel},
    {QzanPromptService::Yes, QMessageBox::Yes},         {QzanPromptService::No, QMessageBox::No},
    {QzanPromptService::Save, QMessageBox::Save},       {QzanPromptService::Discard, QMessageBox::Discard},
};

QWidget *widgetOf(QObject *parent)
{
    return qobject_cast<QWidget *>(parent);
}

QMessageBox::StandardButtons standardButtons(QzanPromptService::Buttons buttons)
{
    QMessageBox::StandardButtons result;
    for (const ButtonPair &pair : kButtons) {
        if (buttons & pair.button)
            result |= pair.standard;
    }
    return result;
}

QMessageBox::StandardButton standardButton(QzanPromptService::Button button)
{
    for (const ButtonPair &pair : kButtons) {
        if (pair.button == button)
            return pair.standard;
    }
    return QMessageBox::NoButton;
}

QzanPromptService::Button buttonOf(int standard)
{
    for (const ButtonPair &pair : kButtons) {
        if (pair.standard == standard)
            return pair.button;
    }
    return QzanPromptService::NoButton;
}

// The widest a QMessageBox makes itself on a screen of the width: the screen's width on a screen of
// 1024 pixels or less, else the width less 480 pixels, at most 1000. A box whose content is wider is
// cut at its right edge.
int widestBox(int screenWidth)
{
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

// The room of the screen the box is on.
QSize screenRoom(const QMessageBox &box)
{
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

// The box's text in a view that breaks a line at a blank, or anywhere in a word wider than the
// view: a long path is shown whole. The label stays in the box, hidden, and the box copies its text.
QTextEdit *messageText(const QMessageBox &box, const QLabel &label)
{
    auto *view = new QTextEdit;
    view->setObjectName(QStringLiteral("messageText"));
    view->setDocument(new QzanNoResourceDocument(view));
    view->document()->setDocumentMargin(0);
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    view->setPalette(palette);
    view->viewport()->setAutoFillBackground(false);
    view->setFont(label.font());
    view->document()->setDefaultFont(label.font());
    if (box.textFormat() == Qt::RichText)
        view->setHtml(label.text());
    else
        view->setPlainText(label.text());
    return view;
}

// The frame of the text: the text laid out at the width, the frame as high as the text up to the
// height, with room for the scroll bar beside it.
void sizeFrame(QScrollArea &area, QTextEdit &text, int width, int height)
{
    text.setLineWrapMode(QTextEdit::FixedPixelWidth);
    text.setLineWrapColumnOrWidth(width);
    text.setFixedHeight(int(std::ceil(text.document()->size().height())));
    area.setFixedSize(width + area.verticalScrollBar()->sizeHint().width(), std::min(text.height(), height));
}

// A box fits its screen: a text taller than the box may be there scrolls inside it, its buttons in
// sight, and a line wider than the box breaks, in a word too. A text that wraps is laid out at the
// width chosen here, in a frame of its own: Qt's box would wrap it narrower, up to twice as tall.
int runFitted(QMessageBox &box, QSize room)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    const QSize screen = screenRoom(box);
    if (room.isEmpty())
        room = screen;
    if (label && grid && !room.isEmpty()) {
        // The box keeps half the screen's height for its text, and at most two thirds of its width,
        // within the width Qt lets the box take.
        const int widest = std::min(widestBox(room.width()), screen.isEmpty() ? room.width() : widestBox(screen.width()));
        const int textHeight = room.height() / 2;
        const int unwrappedWidth = label->sizeHint().width();
        int textWidth = std::min(unwrappedWidth, room.width() * 2 / 3);
        label->setWordWrap(true);
        const int wrappedHeight = label->heightForWidth(textWidth);
        if (wrappedHeight > textHeight || unwrappedWidth > textWidth) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
            grid->removeWidget(label);
            label->hide();
            QTextEdit *text = messageText(box, *label);
            auto *area = new QScrollArea(&box);
            area->setObjectName(QStringLiteral("messageScroll"));
            area->setFrameShape(QFrame::NoFrame);
            area->setWidgetResizable(true);
            area->setWidget(text);
            sizeFrame(*area, *text, textWidth, textHeight);
            grid->addWidget(area, row, column, rows, columns);
            // The icon, the margins and the buttons beside the text: the text takes what they leave.
            const int over = grid->totalMinimumSize().width() - widest;
            if (over > 0)
                sizeFrame(*area, *text, std::max(1, textWidth - over), textHeight);
        }
    }
    return box.exec();
}

// The standard button clicked; NoButton when the box was closed otherwise. Only a document the program
// composed is rich text: any other text may hold names and texts of files and servers, shown as written.
// Either is cut to its bound, saying so.
QMessageBox::StandardButton runBox(QSize room, QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                   const QString &text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton, TextKind kind = TextKind::Plain)
{
    const bool document = kind == TextKind::Document;
    QMessageBox box(icon, title,
                    shownText(text, kind, document ? ShownLength::MessageDocument : ShownLength::Message), buttons,
                    parent);
    box.setTextFormat(document ? Qt::RichText : Qt::PlainText);
    box.setDefaultButton(defaultButton);
    runFitted(box, room);
    return box.standardButton(box.clickedButton());
}

const QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical};

} // namespace

QzanDialogPrompts::QzanDialogPrompts(const QSize &room) : m_room(room)
{
}

void QzanDialogPrompts::message(QObject *parent, Severity severity, const QString &title, const QString &text)
{
    runBox(m_room, kIcons[severity], widgetOf(parent), title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

void QzanDialogPrompts::document(QObject *parent, Severity severity, const QString &title, const QString &html)
{
    runBox(m_room, kIcons[severity], widgetOf(parent), title, html, QMessageBox::Ok, QMessageBox::NoButton, TextKind::Document);
}

QzanPromptService::Button QzanDialogPrompts::question(QObject *parent, const QString &title, const QString &text,
                                                      Buttons buttons, Button defaultButton)
{
    const int chosen = runBox(m_room, QMessageBox::Question, widgetOf(parent), title, text, standardButtons(buttons),
                              standardButton(defaultButton));
    const Button button = buttonOf(chosen);
    if (button != NoButton)
        return button;
    return buttons & Cancel ? Cancel : defaultButton;
}

int QzanDialogPrompts::choice(QObject *parent, const QString &title, const QString &text, const QStringList &buttons,
                              int defaultIndex, int escapeIndex)
{
    QMessageBox box(QMessageBox::Question, title, shownText(text, TextKind::Plain, ShownLength::Message),
                    QMessageBox::NoButton, widgetOf(parent));
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> added;
    for (const QString &label : buttons)
        added.append(box.addButton(label, QMessageBox::ActionRole));
    if (defaultIndex >= 0 && defaultIndex < added.size())
        box.setDefaultButton(static_cast<QPushButton *>(added.at(defaultIndex)));
    if (escapeIndex >= 0 && escapeIndex < added.size())
        box.setEscapeButton(added.at(escapeIndex));
    runFitted(box, m_room);
    const int chosen = added.indexOf(box.clickedButton());
    return chosen >= 0 ? chosen : escapeIndex;
}

QString QzanDialogPrompts::openFileName(QObject *parent, const QString &title, const QString &directory,
                                        const QString &filter)
{
    return QFileDialog::getOpenFileName(widgetOf(parent), title, directory, filter);
}

QStringList QzanDialogPrompts::openFileNames(QObject *parent, const QString &title, const QString &directory,
                                             const QString &filter)
{
    return QFileDialog::getOpenFileNames(widgetOf(parent), title, directory, filter);
}

QString QzanDialogPrompts::saveFileName(QObject *parent, const QString &title, const QString &path,
                                        const QString &filter)
{
    return QFileDialog::getSaveFileName(widgetOf(parent), title, path, filter);
}

QString QzanDialogPrompts::saveFileNameAndFilter(QObject *parent, const QString &title, const QString &path,
                                                const QString &filters, QString &selectedFilter)
{
    return QFileDialog::getSaveFileName(widgetOf(parent), title, path, filters, &selectedFilter);
}

QString QzanDialogPrompts::existingDirectory(QObject *parent, const QString &title, const QString &directory)
{
    return QFileDialog::getExistingDirectory(widgetOf(parent), title, directory, QFileDialog::ShowDirsOnly);
}

bool QzanDialogPrompts::textInput(QObject *parent, const QString &title, const QString &label, QString &text)
{
    QInputDialog dialog(widgetOf(parent));
    dialog.setWindowTitle(title);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(shownText(label, TextKind::Written, ShownLength::Line));
    // A long label wraps: the dialog stays within the screen.
    if (auto *shown = dialog.findChild<QLabel *>())
        shown->setWordWrap(true);
    dialog.setTextValue(text);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.textValue();
    return true;
}

bool QzanDialogPrompts::numberInput(QObject *parent, const QString &title, const QString &label, double &value,
                                    double minimum, double maximum, int decimals)
{
    NumberPromptDialog dialog(widgetOf(parent), title, label, value, minimum, maximum, decimals, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.value();
    return true;
}

bool QzanDialogPrompts::integerInput(QObject *parent, const QString &title, const QString &label, int &value,
                                     int minimum, int maximum)
{
    NumberPromptDialog dialog(widgetOf(parent), title, label, value, minimum, maximum, 0, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = static_cast<int>(dialog.value());
    return true;
}

QColor QzanDialogPrompts::chooseColor(QObject *parent, const QColor &initial, const QString &title)
{
    return QColorDialog::getColor(initial, widgetOf(parent), title, QColorDialog::DontUseNativeDialog);
}

bool QzanDialogPrompts::chooseFont(QObject *parent, QFont &font, const QString &title)
{
    bool accepted = false;
    const QFont answer = QFontDialog::getFont(&accepted, font, widgetOf(parent), title);
    if (accepted)
        font = answer;
    return accepted;
}

bool QzanDialogPrompts::printSetup(QObject *parent, QPrinter *printer, const QString &title)
{
    if (!printer)
        return false;
    QPrintDialog dialog(printer, widgetOf(parent));
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}
