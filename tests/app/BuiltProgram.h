#pragma once

// The built orvex program, named relative to the test program's folder: the test sources then compile
// to the same objects in every clone of the tree.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#ifdef ORVEX_PROGRAM
inline QString builtProgram()
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(ORVEX_PROGRAM)));
}

// The program's folder, with the installation's data beside it; ends in '/'.
inline QString builtProgramFolder()
{
    return QFileInfo(builtProgram()).absolutePath() + QLatin1Char('/');
}
#endif
