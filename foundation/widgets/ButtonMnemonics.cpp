/*
 * Makes buttons react to the mnemonic in their text through a shortcut object owned by the button.
 * An application-wide event filter handles each window when it is shown;
 * pressButtonsByTheirMnemonics can also be called directly, for instance after texts have changed.
 */
#include "foundation/widgets/ButtonMnemonics.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QShortcut>

namespace {

// The object name marks the shortcut, so a window shown again updates it instead of adding a
// second.
const char kMnemonicName[] = "buttonMnemonic";

// The shortcut this gate gave the button, or null.
QShortcut *mnemonicOf(QAbstractButton *button)
{
    return button->findChild<QShortcut *>(QLatin1String(kMnemonicName), Qt::FindDirectChildrenOnly);
}

void giveMnemonic(QAbstractButton *button)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    QShortcut *shortcut = mnemonicOf(button);
    // A second shortcut on the button's own key would make that key ambiguous, so an existing one
    // is removed; deleting null does nothing.
    if (mnemonic.isEmpty() || mnemonic == button->shortcut()) {
        delete shortcut;
        return;
    }
    if (!shortcut) {
        shortcut = new QShortcut(button);
        shortcut->setObjectName(QLatin1String(kMnemonicName));
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->animateClick();
        });
        // When several shortcuts share a key, pressing it only moves the focus and clicks nothing.
        QObject::connect(shortcut, &QShortcut::activatedAmbiguously, button, [button] {
            if (button->focusPolicy() != Qt::NoFocus)
                button->setFocus(Qt::ShortcutFocusReason);
        });
    }
    shortcut->setKey(mnemonic);
}

// Gives a window's buttons their mnemonics as it is shown, its texts then set.
class MnemonicsWhenShown : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            pressButtonsByTheirMnemonics(static_cast<QWidget *>(watched));
        // Returning false lets the show event go on to the window.
        return false;
    }
};

} // namespace

void pressButtonsByTheirMnemonics(QWidget *window)
{
    if (!window)
        return;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // findChildren also descends into child dialogs, whose buttons belong to another window.
        if (button->window() == window)
            giveMnemonic(button);
    }
}

void pressEveryButtonByItsMnemonic()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(new MnemonicsWhenShown(application));
}
