#pragma once

#include "EditorFrameRows.h"

#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

// The help the parachute, ring, mass object and streamer forms give their common General page rows.
inline void giveGeneralPageHelp(std::vector<FormObject> &rows)
{
    giveHelp(rows, "compNameEdit", "The name of this component.", "Component name");
    giveHelp(rows, "compMaterialCombo", "The material used.", "The component material specification.");
    giveHelp(rows, "compXbEdit", "Specifies the location of the component.", "Component Location");
    giveHelp(rows, "compLocationModeCombo", "", "Component Location reference");
}

// A value with units of the form's own prefix: label, edit, units and, where given, a slider.
inline void appendValueRows(std::vector<FormObject> &rows, const QString &prefixKey, const char *labelText,
                            bool slider)
{
    rows.push_back(fieldLabel(prefixKey + "Label", labelText));
    rows.push_back(formWidget(prefixKey + "Edit", "QLineEdit"));
    rows.push_back(formWidget(prefixKey + "Units", "QComboBox"));
    if (slider)
        rows.push_back(formWidget(prefixKey + "Slider", "QSlider"));
}

inline void appendLocationRows(std::vector<FormObject> &rows)
{
    appendValueRows(rows, "compXb", "Location:", true);
    rows.push_back(formWidget("compLocationModeCombo", "QComboBox"));
}

// The pictures a what's-this text shows, loaded as its rich text would load them; empty when one
// of them cannot be loaded.
inline QList<QImage> helpPictures(const QWidget *widget)
{
    QTextDocument document;
    document.setHtml(widget->whatsThis());
    QList<QImage> pictures;
    const QRegularExpression source(QStringLiteral("<img src=\"([^\"]+)\""));
    for (auto match = source.globalMatch(widget->whatsThis()); match.hasNext();) {
        const QVariant data = document.resource(QTextDocument::ImageResource, QUrl(match.next().captured(1)));
        QImage picture;
        if (data.type() == QVariant::ByteArray)
            picture = QImage::fromData(data.toByteArray());
        else if (data.type() == QVariant::Pixmap)
            picture = data.value<QPixmap>().toImage();
        else
            picture = data.value<QImage>();
        if (picture.isNull())
            return {};
        pictures << picture;
    }
    return pictures;
}
