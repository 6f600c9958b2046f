#pragma once

class QWidget;

// A button whose text underlines a letter ("&Help") is pressed by Alt and that letter, also where its
// form gives it a shortcut of its own (Help's F1) or an empty one, either of which Qt puts in the
// mnemonic's place.

// Gives each button of the window whose shortcut is not its mnemonic a second shortcut, the mnemonic,
// that presses it as its own would: a click, or, where another widget of the window answers the same
// keys, the focus.
void pressButtonsByTheirMnemonics(QWidget *window);
// For the life of the application, every window's buttons answer their mnemonics as the window is
// shown (pressButtonsByTheirMnemonics). Each program calls it right after making its application
// object.
void pressEveryButtonByItsMnemonic();
