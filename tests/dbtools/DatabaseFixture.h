#pragma once

#include "appstate/COrvexGlobal.h"
#include "simulation/SimulationVariables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>

// An application whose user data folder is a fresh folder: database files lie in its "Data" folder,
// lengths are shown in inches.
struct DatabaseFixture
{
    QTemporaryDir home;
    COrvexGlobal global;

    DatabaseFixture()
    {
        global.userDataFolder = home.path() + "/";
        QDir().mkpath(home.path() + "/Data");
        global.setSettingsFile("OrvexSettings.dat");
        global.readSettings();
        global.lengthUnit = 0;
        global.materialDatabase.setFileName(path("MATERIAL.CSV"));
        buildSimulationVariableTable();
    }

    // The path of a file of the database folder.
    QString path(const QString &name) const { return global.dataFilePath(name); }

    // Writes a database file of the database folder; its path.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }

    // Gives a file of the database folder a time of last change, so that a rewrite shows without the clock.
    bool setModified(const QString &name, const QDateTime &time) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
    }

    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

// Materials: two for body tubes, one for fins only.
inline const QByteArray kMaterialFile =
    "Name,DensityUnits,Density,f3,f4,f5,Rocketry,BT,Fin,LL,SC,NC,Chute,Str,Tr,Ring,BH,EB,Sl,TC,"
    "f20,f21,f22,f23,f24,f25,f26,FixedType,FixedUnits,FixedValue\n"
    "Kraft paper,g/cm3,0.7,a3,a4,a5,Y,Y,N,Y,N,N,N,N,N,Y,N,N,N,N,b20,b21, b22 ,b23,b24,b25,b26,None,In.,0\n"
    "Phenolic,g/cm3,1.3,c3,,c5,1,1,0,0,0,0,0,0,0,0,0,0,0,0,d20,,d22,,,,d26,Thickness,mm,1.5\n"
    "Spruce,g/cm3,0.45,e3,e4,e5,Y,N,Y,N,N,N,N,N,N,N,N,N,N,N,,,,,,,,None,In.,0\n";

// The file name of a screenshot in the test's build folder.
inline QString screenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    return QStringLiteral("%1/%2.png").arg(folder, name);
}

inline bool saveScreenshot(QWidget &widget, const QString &name)
{
    return widget.grab().save(screenshotPath(name));
}
