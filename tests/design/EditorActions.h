#pragma once

#include "common/ModalDriver.h"
#include "dbtools/COXDatabaseTable.h"

#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QTest>

// What the editor tests do as the user would, and the body tube database they choose from.

// Body tubes of invented makers.
inline const QByteArray kTubes = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material\n"
                          "Bravo Rockets,BR-2,Bravo body,mm,24.1,25.4,457,Kraft paper\n"
                          "Delta Works,DW-4,Delta body,in,0.95,1,18,Phenolic\n"
                          "Alpha Hobby,AH-1,Alpha body,mm,18,19,300,Phenolic\n"
                          "Echo Tubes,ET-41,Echo body,mm,40.5,41.6,600,Kraft paper\n";

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QString screenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// Types the text into the edit and leaves it, as the user does with Tab.
inline void type(QLineEdit *edit, const QString &text)
{
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    emit edit->editingFinished();
}

inline void choose(QComboBox *combo, const QString &text)
{
    QVERIFY(combo);
    const int entry = combo->findText(text);
    QVERIFY2(entry >= 0, qPrintable(text));
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
}


// The next modal dialog, a database chooser, gets the maker's record double-clicked.
inline ModalDriver pickRecordWhenAsked(const QString &maker)
{
    return ModalDriver([maker](QDialog &dialog) {
        auto *table = dialog.findChild<COXDatabaseTable *>();
        QVERIFY(table);
        const QList<QTableWidgetItem *> found = table->findItems(maker, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        const QPoint centre = table->visualItemRect(found.first()).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    });
}

// The next modal dialog is cancelled.
inline ModalDriver cancelWhenAsked()
{
    return ModalDriver([](QDialog &dialog) { dialog.reject(); });
}
