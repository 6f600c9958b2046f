#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Drives form controls with key events, as a user at the keyboard would.
namespace formdriver {

// Replaces the edit's text by typing and finishes with Return.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Moves the box to the entry with the arrow keys; every step activates the entry reached.
inline void chooseByKeys(QComboBox *box, int entry)
{
    while (box->currentIndex() < entry)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > entry)
        QTest::keyClick(box, Qt::Key_Up);
}

} // namespace formdriver
