/*
 * Exercises two button classes by driving them the way a user would and reading back their state.
 * The StyledButton tests put a value in through a setter, script the answer of the next prompt in
 * ScriptedPrompts, click, and then compare the stored value, the number of changed() signals and
 * the recorded prompt call. The order matters: the answer has to be in place before the click. The
 * QzanToggleButton tests switch the checked state and look at the icon and tooltip that result.
 */
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/widgets/QzanToggleButton.h"
#include "foundation/widgets/StyledButton.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The outcome of parse() is not checked here, so a misspelt colour text would show only in the
// comparison of the calling test.
QzanColor zanColorOf(const QString &text)
{
    QzanColor color;
    color.parse(text);
    return color;
}

// 16 by 16 is the size iconColor() asks the icon for, so the sampled pixel (8, 8) lies well inside
// the single colour.
QPixmap filled(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return pixmap;
}

// The colour at the centre of the icon the button shows.
QColor iconColor(const QPushButton &button)
{
    // A QPixmap gives no access to single pixels, hence the detour through QImage.
    return button.icon().pixmap(16, 16).toImage().pixelColor(8, 8);
}

} // namespace

class TestSmallWidgets : public QObject
{
    Q_OBJECT
private slots:
    void settersSwitchTheMode_data()
    {
        QTest::addColumn<int>("setter");
        QTest::addColumn<int>("mode");
        // The first number picks the case in the switch of the test below; the modes are cast to
        // int because the column is declared as int.
        QTest::newRow("colour") << 0 << int(StyledButton::ModeColor);
        QTest::newRow("font") << 1 << int(StyledButton::ModeFont);
        QTest::newRow("colour attribute") << 2 << int(StyledButton::ModeZanColor);
        QTest::newRow("font specification") << 3 << int(StyledButton::ModeFontSpec);
    }
    void settersSwitchTheMode()
    {
        QFETCH(int, setter);
        QFETCH(int, mode);
        // ModeBrush is expected by none of the rows, so the final comparison can pass only if the
        // setter itself changed the mode.
        StyledButton button(nullptr, StyledButton::ModeBrush);
        switch (setter) {
        case 0:
            button.setColor(Qt::red);
            QCOMPARE(button.color(), QColor(Qt::red));
            break;
        case 1:
            button.setFont(QFont("Serif", 14));
            QCOMPARE(button.font().family(), QString("Serif"));
            break;
        case 2:
            button.setZanColor(zanColorOf("blue"));
            QVERIFY(button.zanColor().equalsColor(zanColorOf("blue")));
            break;
        case 3: {
            QzanFontSpec spec;
            spec.setFamily("Mono");
            button.setFontSpec(spec);
            QCOMPARE(button.fontSpec().family(), QString("Mono"));
            break;
        }
        }
        QCOMPARE(int(button.mode()), mode);
    }

    void defaultsAndBrush()
    {
        StyledButton button;
        QCOMPARE(button.mode(), StyledButton::ModeColor);
        QCOMPARE(button.brush(), QBrush(Qt::darkGray, Qt::SolidPattern));
        // In the default ModeColor the whole brush is taken, colour and pattern alike.
        button.setBrush(QBrush(Qt::red, Qt::Dense4Pattern));
        QCOMPARE(button.brush(), QBrush(Qt::red, Qt::Dense4Pattern));
        // Reading through the property system also pins the property's name and its type.
        QCOMPARE(button.property("brush").value<QBrush>(), QBrush(Qt::red, Qt::Dense4Pattern));

        StyledButton brushButton(nullptr, StyledButton::ModeBrush);
        // In ModeBrush only the pattern gets through: a red cross pattern reads back as a cross
        // pattern in the default dark grey.
        brushButton.setBrush(QBrush(Qt::red, Qt::CrossPattern));
        QCOMPARE(brushButton.brush().style(), Qt::CrossPattern);
        QCOMPARE(brushButton.brush().color(), QColor(Qt::darkGray));
    }

    void colorModeAsksForAColourOnAClick()
    {
        ScriptedPrompts prompts;
        StyledButton button;
        button.setColor(QColor(1, 2, 3));
        // The spy is created after setColor(), so the count covers nothing but what the clicks
        // cause.
        QSignalSpy changed(&button, &StyledButton::changed);
        prompts.answer(QColor(40, 50, 60));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(button.color(), QColor(40, 50, 60));
        QCOMPARE(prompts.calls().size(), 1);
        const ScriptedPrompts::Call call = prompts.calls().first();
        QCOMPARE(call.kind, QString("chooseColor"));
        QCOMPARE(call.title, QString("Color"));
        QCOMPARE(call.parent, &button);
        // The prompt has to start from the colour held before the click, (1, 2, 3), which differs
        // from the answer so that the two cannot be confused.
        QCOMPARE(call.initial.value<QColor>(), QColor(1, 2, 3));

        prompts.cancel();
        QTest::mouseClick(&button, Qt::LeftButton);
        // The spy counts from its creation, so 1 is still the first click: a cancelled prompt
        // emits nothing and leaves the colour alone.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(button.color(), QColor(40, 50, 60));
    }

    void brushModeOnlyReportsEveryClick()
    {
        ScriptedPrompts prompts;
        StyledButton button(nullptr, StyledButton::ModeBrush);
        QSignalSpy changed(&button, &StyledButton::changed);
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(changed.count(), 2);
        // In this mode a click opens no prompt; changed() is emitted although the button's value
        // stays as it was.
        QVERIFY(prompts.calls().isEmpty());
    }

    void fontModeAsksWithoutParentOrTitle()
    {
        ScriptedPrompts prompts;
        StyledButton button;
        button.setFont(QFont("Serif", 10));
        QSignalSpy changed(&button, &StyledButton::changed);
        prompts.answer(QFont("Mono", 20));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(button.font().family(), QString("Mono"));
        QCOMPARE(button.font().pointSize(), 20);
        const ScriptedPrompts::Call call = prompts.calls().first();
        QCOMPARE(call.kind, QString("chooseFont"));
        // Unlike the colour prompt, the font prompt gets neither the button as parent nor a title.
        QVERIFY(!call.parent);
        QVERIFY(call.title.isEmpty());
        QCOMPARE(call.initial.value<QFont>().family(), QString("Serif"));

        prompts.cancel();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(button.font().family(), QString("Mono"));
    }

    void zanColorModeTakesRedGreenAndBlue()
    {
        ScriptedPrompts prompts;
        StyledButton button;
        button.setZanColor(zanColorOf("#102030"));
        QSignalSpy changed(&button, &StyledButton::changed);
        prompts.answer(QColor(255, 128, 0));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        // The answer's channels 255, 128 and 0 become FF, 80 and 00. In the other direction
        // #102030 is offered to the prompt as (0x10, 0x20, 0x30).
        QCOMPARE(button.zanColor().toString(QzanColor::StyleHex), QString("#FF8000"));
        QCOMPARE(prompts.calls().first().initial.value<QColor>(), QColor(0x10, 0x20, 0x30));
    }

    void fontSpecModeConvertsBothWays()
    {
        ScriptedPrompts prompts;
        StyledButton button;
        QzanFontSpec spec;
        spec.parse("Serif,12pt");
        button.setFontSpec(spec);
        QFont chosen("Mono");
        chosen.setPointSize(18);
        chosen.setItalic(true);
        prompts.answer(chosen);
        QSignalSpy changed(&button, &StyledButton::changed);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        // Specification to font is checked on what the prompt was offered (12pt becomes point size
        // 12), font to specification on what the button holds afterwards (point size 18 becomes
        // 18.0).
        const QFont offered = prompts.calls().first().initial.value<QFont>();
        QCOMPARE(offered.family(), QString("Serif"));
        QCOMPARE(offered.pointSize(), 12);
        QCOMPARE(button.fontSpec().family(), QString("Mono"));
        QCOMPARE(button.fontSpec().size().doubleValue(), 18.0);
    }

    void colourSwatchIsPainted_data()
    {
        QTest::addColumn<bool>("attribute");
        QTest::newRow("colour") << false;
        QTest::newRow("colour attribute") << true;
    }
    void colourSwatchIsPainted()
    {
        QFETCH(bool, attribute);
        StyledButton button;
        button.resize(80, 30);
        if (attribute)
            button.setZanColor(zanColorOf("#00C000"));
        else
            button.setColor(QColor(0, 0xC0, 0));
        const QImage image = button.grab().toImage();
        // The centre is computed from the image rather than from 80 by 30, because a grab on a
        // scaled screen has more pixels than the widget has units.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 0xC0, 0));
    }

    void toggleButtonSwapsIconAndTooltip()
    {
        QzanToggleButton button;
        QVERIFY(button.isCheckable());
        button.setOnStateTooltip("Hide");
        button.setOffStateTooltip("Show");
        // The button starts unchecked, so the off tooltip shows at once and the on tooltip, though
        // set first, does not.
        QCOMPARE(button.toolTip(), QString("Show"));
        button.setOnStatePixmap(filled(Qt::green));
        button.setOffStatePixmap(filled(Qt::red));
        // Setting the on pixmap must not leave green showing while the button is unchecked.
        QCOMPARE(iconColor(button), QColor(Qt::red));
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(button.isChecked());
        QCOMPARE(iconColor(button), QColor(Qt::green));
        QCOMPARE(button.toolTip(), QString("Hide"));
        QCOMPARE(button.property("onStateTooltip").toString(), QString("Hide"));
    }

    void nullOffPixmapKeepsTheIcon()
    {
        QzanToggleButton button;
        button.setOffStatePixmap(filled(Qt::blue));
        button.setOffStateTooltip("Off");
        // A null pixmap is stored as the off pixmap, yet the icon already on the button is not
        // cleared by it.
        button.setOffStatePixmap(QPixmap());
        QVERIFY(button.offStatePixmap().isNull());
        QCOMPARE(iconColor(button), QColor(Qt::blue));
        QCOMPARE(button.toolTip(), QString("Off"));
        // Without an on pixmap, checking keeps the icon too.
        button.setChecked(true);
        QCOMPARE(iconColor(button), QColor(Qt::blue));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
ORVEX_TEST(TestSmallWidgets)
#include "tst_SmallWidgets.moc"
