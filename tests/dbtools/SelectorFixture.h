#pragma once

#include "DatabaseFixture.h"
#include "common/LoopbackHttpServer.h"
#include "common/ScriptedPrompts.h"

#include "dbtools/CDownloadProgressController.h"
#include "dbtools/CEngineDatabaseSelectorController.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// A user data folder, a motor folder of its own, the online motor database on a server of the test
// and scripted prompts.
struct SelectorFixture : DatabaseFixture
{
    QTemporaryDir motors;
    LoopbackHttpServer server;
    ScriptedPrompts prompts;

    SelectorFixture()
    {
        global.onlineMotorDatabaseURL = server.url();
        global.engineFilePath = motors.path();
        global.engineFileList.clear();
    }

    QString motor(const QString &name) const { return motors.path() + "/" + name; }

    void put(const QString &name, const QByteArray &bytes = "; motor\n") const
    {
        QFile file(motor(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    // The body of the request of that path, the n-th of its kind.
    QByteArray body(const QString &path, int n = 0) const
    {
        for (const LoopbackHttpServer::Request &request : server.requests()) {
            if (request.path == path && n-- == 0)
                return request.body;
        }
        return "<none>";
    }
    int requestCount(const QString &path) const
    {
        int count = 0;
        for (const LoopbackHttpServer::Request &request : server.requests())
            count += request.path == path;
        return count;
    }
};

// The automatic motor update as the program runs it: the selector through the factory the program
// installs, the motor folder of the settings, no question before the update.
struct UpdateFixture : SelectorFixture
{
    UpdateFixture()
    {
        global.setEngineUpdateSelectorFactory([] { return std::make_unique<CEngineDatabaseSelectorController>(true); });
        global.aeu_tcoEnableAutoEngineUpdateCheck = true;
        global.aeu_tcoAlreadyWarnedForEngineUpdate = true;
        global.aeu_tcoCertifiedEnginesFilterCheck = true;
        global.aeu_tcoLastEngineUpdatedDate = "2024.05.01";
        global.openDatabases();
    }
};

inline QStringList listTexts(const QListWidget &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// Runs the action once the progress window of the selector is shown (polling the event loop).
inline void whenProgressShown(CEngineDatabaseSelectorController &selector, const std::function<void()> &action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &selector, action] {
        CDownloadProgressController *progress = selector.progressController();
        if (!progress || !progress->dialog() || !progress->dialog()->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

// A search reply of motors: id, manufacturer, designation, diameter (mm), certification organisation.
struct ReplyMotor
{
    int id;
    const char *manufacturer;
    const char *designation;
    const char *diameter;
    const char *certOrg;
};

inline QByteArray searchReply(const QList<ReplyMotor> &motors)
{
    QByteArray reply = "<search-response><results>";
    for (const ReplyMotor &m : motors)
        reply += QStringLiteral("<result><motor-id>%1</motor-id><manufacturer>%2</manufacturer>"
                                "<designation>%3</designation><diameter>%4</diameter><cert-org>%5</cert-org></result>")
                     .arg(m.id)
                     .arg(QString(m.manufacturer).toHtmlEscaped(), QString(m.designation).toHtmlEscaped(),
                          m.diameter, m.certOrg)
                     .toUtf8();
    return reply + "</results></search-response>";
}

// A download reply of files: motor id, format word, content.
struct ReplyFile
{
    int id;
    const char *format;
    QByteArray content;
};

inline QByteArray downloadReply(const QList<ReplyFile> &files)
{
    QByteArray reply = "<download-response><results>";
    for (const ReplyFile &f : files)
        reply += QStringLiteral("<result><motor-id>%1</motor-id><format>%2</format><data>%3</data></result>")
                     .arg(f.id)
                     .arg(f.format, QString::fromLatin1(f.content.toBase64()))
                     .toUtf8();
    return reply + "</results></download-response>";
}
