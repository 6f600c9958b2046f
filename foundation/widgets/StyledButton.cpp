#include "foundation/widgets/StyledButton.h"

#include "foundation/QzanPromptService.h"
#include "foundation/ShownText.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

constexpr Qt::GlobalColor kDefaultBrushColor = Qt::darkGray;

} // namespace

StyledButton::StyledButton(QWidget *parent, Mode mode)
    : QPushButton(parent)
    , m_mode(mode)
    , m_brush(kDefaultBrushColor, Qt::SolidPattern)
{
    connect(this, &QPushButton::clicked, this, &StyledButton::onEditor);
}

void StyledButton::setColor(const QColor &color)
{
    m_mode = ModeColor;
    m_brush.setColor(color);
    update();
}

void StyledButton::setBrush(const QBrush &brush)
{
    m_brush = brush;
    if (m_mode == ModeBrush)
        m_brush.setColor(kDefaultBrushColor);
    update();
}

void StyledButton::setFont(const QFont &font)
{
    m_font = font;
    m_mode = ModeFont;
    update();
}

void StyledButton::setZanColor(const QzanColor &color)
{
    m_zanColor = color;
    m_mode = ModeZanColor;
    update();
}

void StyledButton::setFontSpec(const QzanFontSpec &spec)
{
    m_fontSpec = spec;
    m_mode = ModeFontSpec;
    update();
}

void StyledButton::onEditor()
{
    switch (m_mode) {
    case ModeColor:
        editColor();
        break;
    case ModeBrush:
        emit changed();
        break;
    case ModeFont:
        editFont();
        break;
    case ModeZanColor:
        editZanColor();
        break;
    case ModeFontSpec:
        editFontSpec();
        break;
    }
}

QString StyledButton::colorDialogTitle() const
{
    return QCoreApplication::translate("QObject", "Color");
}

void StyledButton::editColor()
{
    const QColor chosen = QzanPromptService::current()->chooseColor(this, m_brush.color(), colorDialogTitle());
    if (!chosen.isValid())
        return;
    m_brush.setColor(chosen);
    update();
    emit changed();
}

void StyledButton::editFont()
{
    QFont font = m_font;
    if (!QzanPromptService::current()->chooseFont(nullptr, font, QString()))
        return;
    m_font = font;
    update();
    emit changed();
}

void StyledButton::editZanColor()
{
    QColor start;
    m_zanColor.toQColor(start);
    const QColor chosen = QzanPromptService::current()->chooseColor(this, start, colorDialogTitle());
    if (!chosen.isValid())
        return;
    m_zanColor.setRgb(chosen.red(), chosen.green(), chosen.blue());
    update();
    emit changed();
}

void StyledButton::editFontSpec()
{
    // Font units are resolved at the button's resolution, without painting on it.
    QImage probe(1, 1, QImage::Format_ARGB32);
    constexpr double inchesPerMeter = 1 / 0.0254;
    probe.setDotsPerMeterX(qRound(logicalDpiX() * inchesPerMeter));
    probe.setDotsPerMeterY(qRound(logicalDpiY() * inchesPerMeter));
    QPainter painter(&probe);
    painter.setFont(QWidget::font());
    QFont font;
    m_fontSpec.toQFont(font, &painter);
    painter.end();
    if (!QzanPromptService::current()->chooseFont(nullptr, font, QString()))
        return;
    m_fontSpec.fromQFont(font);
    update();
    emit changed();
}

void StyledButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QRect swatch(contents.left() + 2, contents.top() + 2, contents.width() - 5, contents.height() - 5);
    switch (m_mode) {
    case ModeColor:
        painter.setBrush(QBrush(m_brush.color(), Qt::SolidPattern));
        painter.drawRect(swatch);
        break;
    case ModeBrush:
        painter.setBrush(m_brush);
        painter.drawRect(swatch);
        break;
    case ModeZanColor: {
        QColor color;
        m_zanColor.toQColor(color);
        m_brush.setColor(color);
        painter.setBrush(QBrush(color, Qt::SolidPattern));
        painter.drawRect(swatch);
        break;
    }
    case ModeFont:
        // A family named by the settings file is drawn kept to a line's bound.
        painter.drawText(rect(), Qt::AlignCenter, shownText(m_font.family(), TextKind::Plain, ShownLength::Line));
        break;
    case ModeFontSpec:
        painter.drawText(rect(), Qt::AlignCenter, shownText(m_fontSpec.family(), TextKind::Plain, ShownLength::Line));
        break;
    }
}
