#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>

// A checkable push button that swaps its icon and tool tip with its checked state.
class QzanToggleButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QPixmap onStatePixmap READ onStatePixmap WRITE setOnStatePixmap)
    Q_PROPERTY(QPixmap offStatePixmap READ offStatePixmap WRITE setOffStatePixmap)
    Q_PROPERTY(QString onStateTooltip READ onStateTooltip WRITE setOnStateTooltip)
    Q_PROPERTY(QString offStateTooltip READ offStateTooltip WRITE setOffStateTooltip)
public:
    explicit QzanToggleButton(QWidget *parent = nullptr);

    // A null pixmap discards the stored one.
    void setOnStatePixmap(const QPixmap &pixmap);
    void setOffStatePixmap(const QPixmap &pixmap);
    void setOnStateTooltip(const QString &text);
    void setOffStateTooltip(const QString &text);

    QPixmap onStatePixmap() const { return m_onPixmap; }
    QPixmap offStatePixmap() const { return m_offPixmap; }
    QString onStateTooltip() const { return m_onTooltip; }
    QString offStateTooltip() const { return m_offTooltip; }

public slots:
    // Shows the pixmap of the new state, when there is one, and the tool tip of the checked state.
    void wasToggled(bool on);

private:
    void showTooltip();

    QPixmap m_onPixmap;
    QPixmap m_offPixmap;
    QString m_onTooltip;
    QString m_offTooltip;
};
