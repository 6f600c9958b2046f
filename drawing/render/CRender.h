#pragma once

#include "app/global/CRenderOptions.h"

#include <QObject>

#include <cstdint>

class CRocket;
class CRocketPart;
class QzanSvg;

// The 2-D drawing of a rocket: composes its side, base or top view into an SVG document, with the
// drawing options and the display units it was made with, and reports the part the user picked in
// the drawing. It draws nothing yet: the views' contents come with the drawing composition.
class CRender : public QObject
{
    Q_OBJECT
public:
    CRender(CRocket *rocket, const CRenderOptions &options, int32_t lengthUnit, int32_t massUnit);
    ~CRender() override;

    // Each composes its view into the document and returns it; null when none is given.
    QzanSvg *renderSideView(int flags, QzanSvg *document);
    QzanSvg *renderBaseView(int flags, QzanSvg *document);
    QzanSvg *renderTopView(int flags, QzanSvg *document);

    // Whether the last view composed was the base view.
    bool isBaseView() const { return m_baseView; }
    CRocket *rocket() const { return m_rocket; }
    int32_t lengthUnit() const { return m_lengthUnit; }
    int32_t massUnit() const { return m_massUnit; }
    const CRenderOptions &options() const { return m_options; }
    // The next composition uses these.
    void setOptions(const CRenderOptions &options);
    void setUnits(int32_t lengthUnit, int32_t massUnit);

public slots:
    // A click at drawing coordinates; picks no part yet.
    void viewClicked(double x, double y, bool fEditWindow);

signals:
    void render2DPartSelected(CRocketPart *part, bool fEditWindow);
    void render2DNoPartSelected();

private:
    QzanSvg *compose(QzanSvg *document, bool baseView);

    CRocket *m_rocket;
    CRenderOptions m_options;
    int32_t m_lengthUnit;
    int32_t m_massUnit;
    bool m_baseView = false;
};
