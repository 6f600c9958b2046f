#include "common/TestMain.h"
#include "sim6dof/KernelVector.h"

#include <QTest>

class TestKernelVector : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() { QCOMPARE(vectorLength({3, 4, 0}), 5.0); }
};

ORVEX_TEST(TestKernelVector)
#include "tst_KernelVector.moc"
