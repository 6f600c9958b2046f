#pragma once

#include "view3d/QzanLight.h"
#include "view3d/QzanLightKit.h"
#include "view3d/QzanLightSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaType>
#include <QString>

#include <functional>

// The three-level light set of the light tests, built through the set's editing operations:
//   1 "Bench "A" & <main>" (camera, positional, orange, at (100, 200, 1e-05))
//     2 "Child inherits" (x, intensity, colour and switch from 1)
//       3 "Grandchild" (fz and type from 2, its own switch off)
//     4 "Junction" (a control point with its parent's switch)
//       5 "Spot" (positional, its parent's switch)
//   6 (defaults, no name)
// and two studio lights, the second switched off.
namespace lightfixture {

inline void fillThreeLevelSet(QzanLightSet &set)
{
    set.setDesc(QStringLiteral("Studio & bench <test> lights"));
    QzanLight *bench = set.addLight(nullptr);
    bench->setName(QStringLiteral("Bench \"A\" & <main>"));
    bench->setPx(100, 1);
    bench->setPy(200, 1);
    bench->setPz(1e-05, 1);
    bench->setIntensity(0.75);
    bench->setColorRgb(1, 128.0 / 255, 0); // rgb(255,128,0)
    bench->setTypeValue(QzanLight_type::Camera);
    bench->setPositionalValue(QzanLight_positional::On);
    bench->setConeAngle(0.35, 1);

    QzanLight *child = set.addLight(bench);
    child->setName(QStringLiteral("Child inherits"));
    child->setUseParentPx(true);
    child->setUseParentIntensity(true);
    child->setUseParentColor(true);
    child->setUseParentSwitch(true);

    QzanLight *grandchild = set.addLight(child);
    grandchild->setName(QStringLiteral("Grandchild"));
    grandchild->setUseParentFz(true);
    grandchild->setUseParentType(true);
    grandchild->setSwitch(false);

    QzanLight *junction = set.addLight(bench);
    junction->setName(QStringLiteral("Junction"));
    junction->setControlPoint(true);
    junction->setUseParentSwitch(true);

    QzanLight *spot = set.addLight(junction);
    spot->setName(QStringLiteral("Spot"));
    spot->setPositionalValue(QzanLight_positional::On);
    spot->setUseParentSwitch(true);

    set.addLight(nullptr);

    auto *kit = new QzanLightKit;
    kit->setId(1);
    kit->setName(QStringLiteral("Kit \"one\" <&>"));
    kit->setKeyIntensity(0.9);
    auto *offKit = new QzanLightKit;
    offKit->setId(2);
    offKit->setSwitch(false);
    set.setLightKits({kit, offKit});
}

// The text of a file of the tests' source folder.
inline QByteArray sourceFile(const QString &name)
{
    QFile file(QStringLiteral(ORVEX_TEST_SOURCE "/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline QString screenshotFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

} // namespace lightfixture

// Builds lights into a set and returns the light a row of a test looks at.
using LightBuilder = std::function<QzanLight *(QzanLightSet &)>;
Q_DECLARE_METATYPE(LightBuilder)
