#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class C3DTempDlg;
class CRocket;
class RktRender3D;

// The temporary 3-D display of the 3-D image export: a modal window with its own view of the rocket
// drawn with the image export's display options, where the user frames the picture; "Save image"
// renders it off screen at the image size the export chose and hands that view to the saving step.
// The design's camera is neither read nor written.
class C3DTempController : public QWidget
{
    Q_OBJECT
public:
    // Writes the view's picture; false with the reason (naming the file) when it could not.
    using SaveFunction = std::function<bool(RktRender3D *view, QString *errorText)>;

    C3DTempController();
    ~C3DTempController() override;

    // Shows the rocket until the picture is saved or the window is cancelled.
    virtual void run(QWidget *parent, CRocket *rocket, SaveFunction save);

    // While run shows the window: the window and its view.
    C3DTempDlg *dialog() const { return m_dialog; }
    RktRender3D *view() const { return m_view.get(); }

signals:
    void endDisplay();

public slots:
    // Saves the framed picture and closes the window; a failed save is shown and the window stays.
    virtual void saveImage();

private:
    // A view of the rocket rendered off screen at the export's image size, framed as the shown one.
    std::unique_ptr<RktRender3D> pictureView() const;

    C3DTempDlg *m_dialog = nullptr;
    std::unique_ptr<RktRender3D> m_view;
    CRocket *m_rocket = nullptr;
    SaveFunction m_save;
};
