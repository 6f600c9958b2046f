/*
 * Reads an SVG file into a separate tree, puts it in place of the held one when the read succeeds,
 * and paints the held tree through the player. A read document and a new empty one both go in
 * through replaceDocument, which keeps the player and the warning state in step with the tree.
 * Painting lends the caller's painter to the player for one call.
 */
#include "svg/widgets/QzanGL.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanPromptService.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"

#include <QDebug>
#include <QObject>
#include <QPainter>

QzanGL::QzanGL() = default;

QzanGL::~QzanGL() = default;

int32_t QzanGL::openFile()
{
    const QString name = QzanPromptService::current()->openFileName(
        nullptr, QObject::tr("Select an svg file to open."), QString(), QObject::tr("Svg graphics(*.svg *.SVG)"));
    // The call is virtual, so QzanView's readFile, with its repaint, runs for a view. A cancelled
    // dialog leaves the held document alone.
    return name.isEmpty() ? QzanResult::Ok : readFile(name);
}

int32_t QzanGL::readFile(const QString &fileName)
{
    auto document = std::make_unique<QzanSvg>();
    QzanSvg_File file(fileName);
    const int32_t result = file.read(document.get());
    if (result != QzanResult::Ok) {
        m_errorText = file.errorString();
        return result;
    }
    document->setParentRecursive(nullptr);
    replaceDocument(std::move(document));
    m_fileName = fileName;
    return result;
}

QzanSvg *QzanGL::newDocument()
{
    replaceDocument(std::make_unique<QzanSvg>());
    return m_document.get();
}

// The player forgets the old tree before it goes.
void QzanGL::replaceDocument(std::unique_ptr<QzanSvg> document)
{
    m_player.forgetReferences();
    m_document = std::move(document);
    m_paintRefusal.clear();
}

int32_t QzanGL::paint(QPainter *painter, const QzanPaintBound &bound)
{
    if (!m_document)
        return QzanResult::MissingSvgRoot;
    if (!painter)
        return QzanResult::NullPainter;
    m_player.setPainter(painter);
    const int32_t result = m_player.paintElement(m_document.get(), bound);
    m_player.setPainter(nullptr);
    // A paint stopped for the same reason as the last one warned of stays quiet; replaceDocument
    // clears the kept text, so the next document warns anew.
    if (!m_player.refusal().isEmpty() && m_player.refusal() != m_paintRefusal) {
        m_paintRefusal = m_player.refusal();
        qWarning().noquote() << QObject::tr("The drawing is shown only in part: %1").arg(m_paintRefusal);
    }
    return result;
}
