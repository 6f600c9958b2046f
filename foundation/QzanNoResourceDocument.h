#pragma once

#include <QTextDocument>

// A text document that loads no resource its rich text names: images and style sheets of local
// files, the program's own resources, network addresses and inline data all stay unloaded (an image
// shows as one transparent pixel). For rich text that comes from a server.
class QzanNoResourceDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit QzanNoResourceDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
