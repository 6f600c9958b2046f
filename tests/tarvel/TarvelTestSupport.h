#pragma once

#include "common/ModalDriver.h"
#include "common/RecordingPlatform.h"
#include "common/TestMain.h"
#include "foundation/QzanLog.h"
#include "tarvel/MainScreen.h"
#include "tarvel/TarvelController.h"
#include "tarvel/TarvelPaths.h"
#include "tarvel/TarvelVersion.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPointF>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace tarveltest {

// A fresh empty folder in the test home.
inline QString freshDir(const QString &name)
{
    static int counter = 0;
    const QString path = orvextest::scratchDir(QStringLiteral("tarvel-%1-%2").arg(name).arg(++counter));
    return path;
}

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A file of zeros one byte past the motor file size limit, sparse so that it takes no room.
inline QString writeOversizedFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.resize(32 * 1024 * 1024 + 1);
    return path;
}

// The refusal of a file past the motor file size limit.
inline QString oversizedRefusal(const QString &path)
{
    return QStringLiteral("Unable to read engine data file:\n%1\nError: The file is larger than 32 MB, the most that "
                          "is read.")
        .arg(path);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A RASP text of count motors "<prefix>-<n>" by the made-up maker "Orvex_Test", each with a
// four-point curve of its own.
inline QByteArray raspMotors(int count, const QString &prefix = QStringLiteral("TV"))
{
    QByteArray text = "; Made-up motors for the editor's tests.\r\n";
    for (int n = 1; n <= count; ++n) {
        text += QStringLiteral("%1-%2 18 70 3-5 0.0%3 0.0%4 Orvex_Test\r\n")
                    .arg(prefix)
                    .arg(n)
                    .arg(100 + n)
                    .arg(240 + n)
                    .toLatin1();
        text += QStringLiteral("0.1 %1\r\n0.4 %2\r\n1.%3 4.0\r\n1.9 0.0\r\n").arg(10 + n).arg(5 + n).arg(n).toLatin1();
    }
    return text;
}

// One RASP motor of the made-up maker: code, 18 mm by 70 mm, delays 3 and 5, masses in grams and its
// (time, thrust) points.
inline QByteArray raspMotor(const QString &code, double propellantG, double initialG, const QList<QPointF> &curve)
{
    QByteArray text = QStringLiteral("%1 18 70 3-5 %2 %3 Orvex_Test\r\n")
                          .arg(code)
                          .arg(propellantG / 1000, 0, 'g', 10)
                          .arg(initialG / 1000, 0, 'g', 10)
                          .toLatin1();
    for (const QPointF &point : curve)
        text += QStringLiteral("%1 %2\r\n").arg(point.x(), 0, 'g', 10).arg(point.y(), 0, 'g', 10).toLatin1();
    return text;
}

// The names the program gives itself, so that the per-user data folder is the program's.
inline void useProgramNames()
{
    QCoreApplication::setOrganizationName(TarvelVersion::organizationName());
    QCoreApplication::setApplicationName(TarvelVersion().applicationName());
}

inline QString settingsPath()
{
    useProgramNames();
    return TarvelPaths::userDataPath() + QStringLiteral("TarvelSettings.dat");
}

// A controller on a shown main window, as the program makes them; the window goes first.
struct Editor
{
    explicit Editor(bool withSettings = false)
    {
        useProgramNames();
        if (withSettings)
            controller->loadSettings();
        window = std::make_unique<MainScreen>();
        const QSize made = window->size();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("The main window was not shown.");
        // As made, not fitted to the offscreen screen, which is smaller than the program's least.
        window->resize(made);
        controller->attach(qApp, window.get());
    }
    ~Editor()
    {
        window.reset();
        controller.reset();
        QzanLog::destroy();
    }
    Editor(const Editor &) = delete;
    Editor &operator=(const Editor &) = delete;

    TarvelController *operator->() const { return controller.get(); }

    std::unique_ptr<TarvelController> controller = std::make_unique<TarvelController>();
    std::unique_ptr<MainScreen> window;
};

// The folder tarvel is installed in, the test program's parent folder, is one for the parts of the test
// program that CTest runs at once: a test that makes folders there, or looks for them, holds it alone
// while it lives. A lock left by a part that died is taken over.
class HeldInstallRoot
{
public:
    explicit HeldInstallRoot(const QString &root) : m_lock(root + QStringLiteral("tarvel-tests.lock"))
    {
        m_lock.setStaleLockTime(0);
        if (!m_lock.lock())
            qFatal("The lock of %s cannot be taken.", qPrintable(root));
    }

private:
    QLockFile m_lock;
};

// Answers every dialog of type T that opens modally while the watcher lives, and counts them.
template <typename T>
class ModalWatcher
{
public:
    explicit ModalWatcher(std::function<void(T *)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_last)
                return;
            m_last = dialog;
            ++m_count;
            m_act(dialog);
            // A dialog made later at the same address is another one.
            QObject::connect(dialog, &QObject::destroyed, &m_timer, [this]() { m_last = nullptr; });
        });
        m_timer.start(5);
    }
    int count() const { return m_count; }

private:
    std::function<void(T *)> m_act;
    QTimer m_timer;
    T *m_last = nullptr;
    int m_count = 0;
};

// Writes a picture of the widget into the build folder for a reviewer.
inline bool screenshot(QWidget *widget, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return widget->grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
}

} // namespace tarveltest
