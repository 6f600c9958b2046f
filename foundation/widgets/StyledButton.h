#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanFontSpec.h"

#include <QBrush>
#include <QFont>
#include <QPushButton>

// A push button that shows a colour, a brush, a font, a colour attribute or a font specification
// and edits it on a click through the prompt service's colour and font dialogs.
class StyledButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QBrush brush READ brush WRITE setBrush)
public:
    enum Mode : int {
        ModeColor = 0,    // the brush colour
        ModeBrush = 1,    // the brush itself; no dialog
        ModeFont = 2,     // a QFont
        ModeZanColor = 3, // a QzanColor
        ModeFontSpec = 4, // a QzanFontSpec
    };

    explicit StyledButton(QWidget *parent = nullptr, Mode mode = ModeColor);

    Mode mode() const { return m_mode; }

    void setColor(const QColor &color);
    void setBrush(const QBrush &brush);
    // Hides QWidget::setFont: the font shown and edited, not the button's own.
    void setFont(const QFont &font);
    void setZanColor(const QzanColor &color);
    void setFontSpec(const QzanFontSpec &spec);

    QBrush brush() const { return m_brush; }
    QColor color() const { return m_brush.color(); }
    // Hides QWidget::font: the font shown and edited, not the button's own.
    QFont font() const { return m_font; }
    QzanColor zanColor() const { return m_zanColor; }
    QzanFontSpec fontSpec() const { return m_fontSpec; }

signals:
    // The user changed the value.
    void changed();

public slots:
    // Opens the editor of the mode; also run on every click.
    virtual void onEditor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void editColor();
    void editFont();
    void editZanColor();
    void editFontSpec();
    QString colorDialogTitle() const;

    Mode m_mode;
    QBrush m_brush;
    QFont m_font;
    QzanColor m_zanColor;
    QzanFontSpec m_fontSpec;
};
