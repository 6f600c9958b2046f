/*
 * Builds the temporary display's dialog, without showing it, and checks what the form sets up.
 * widgets() runs once for each row of widgets_data() on a new dialog and finds the widget by its
 * object name, so a renamed or retyped widget fails in its own row. windowAndDisplay() checks the
 * dialog itself and the widget that holds the 3-D view.
 */
#include "common/TestMain.h"
#include "view3d/C3DTempDlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

// The temporary display's form: its named widgets, texts, tool tips and size.
class TestTempDisplayForm : public QObject
{
    Q_OBJECT
private slots:
    void widgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("trackball") << "cameraTrackballToggle" << "QToolButton" << "" << "Track ball mode";
        QTest::newRow("camera") << "cameraController" << "QPushButton" << "Camera controller ..."
                                << "Display the camera controller window.";
        QTest::newRow("instructions") << "instructions" << "QLabel"
                                      << "Position the image and then click <b>Save image</b> to save the file." << "";
        QTest::newRow("save") << "saveImageBtn" << "QPushButton" << "Save image" << "";
        QTest::newRow("cancel") << "cancelBtn" << "QPushButton" << "Cancel" << "";
    }

    void widgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        C3DTempDlg dialog;
        auto *widget = dialog.findChild<QWidget *>(name);
        QVERIFY(widget);
        // The exact class name is compared, so a subclass with its own meta-object fails here
        // where a qobject_cast would let it through.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
        // QWidget has no text(), so the text column is compared through these two casts; a row for
        // another kind of widget needs its own branch.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            QCOMPARE(button->text(), text);
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QCOMPARE(label->text(), text);
            QVERIFY(!label->wordWrap());
        }
        QCOMPARE(widget->toolTip(), toolTip);
    }

    void windowAndDisplay()
    {
        C3DTempDlg dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("C3DTempDlg_gui"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Save 3D image"));
        QCOMPARE(dialog.size(), QSize(781, 700));
        QVERIFY(dialog.cameraTrackballToggle->isCheckable());
        QCOMPARE(dialog.cameraTrackballToggle->focusPolicy(), Qt::StrongFocus);
        // The display is the 3-D widget in the form's place.
        QVERIFY(dialog.displayWidget);
        QCOMPARE(dialog.displayWidget->objectName(), QStringLiteral("displayWidget"));
        // The search goes through the whole tree of children, so a placeholder left beside the
        // view under the same name would make this two.
        QCOMPARE(dialog.findChildren<QWidget *>(QStringLiteral("displayWidget")).size(), 1);
    }
};

ORVEX_TEST(TestTempDisplayForm)
#include "tst_TempDisplayForm.moc"
