/*
 * Reads an SVG file into an element tree and writes a tree out again. Reading fills a local
 * document first and merges it into the caller's root only after the whole file has parsed, so a
 * failure changes nothing there. Writing lets the element write itself through this file object,
 * whose start-tag overrides add the namespaces to the first tag; m_namespacesPending carries that
 * state from writeDocument to them.
 */
#include "svg/QzanSvg_File.h"

#include "foundation/QzanErrors.h"
#include "svg/QzanSvg.h"

namespace {

const QString kSvgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
const QString kXlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

// Copies the attributes and styles of source into target; the children of both stay where they are.
void copyAttributes(QzanSvg &source, QzanSvg &target)
{
    // With both child lists swapped out, clone sees two elements without children and copies no
    // subtree; the swaps after it put each list back where it was.
    QzanSvgChildList sourceChildren;
    QzanSvgChildList targetChildren;
    sourceChildren.swap(source.getChildren());
    targetChildren.swap(target.getChildren());
    source.clone(&target);
    source.getChildren().swap(sourceChildren);
    target.getChildren().swap(targetChildren);
}

} // namespace

QzanSvg_ParseManager::QzanSvg_ParseManager(QzanSvg *root) : m_root(root)
{
}

std::unique_ptr<QzanXml_ParseState_Base> QzanSvg_ParseManager::createRootState(const QString &elementName)
{
    if (elementName != QLatin1String(QzanSvg::staticClassInfo.elementName))
        return nullptr;
    return std::make_unique<QzanSvg_ParseState>(elementName, m_root, this);
}

QzanSvg_File::QzanSvg_File() = default;

QzanSvg_File::QzanSvg_File(const QString &fileName) : QzanXmlFile(fileName)
{
}

QzanSvg_File::~QzanSvg_File() = default;

int32_t QzanSvg_File::read(QzanSvg *root)
{
    setErrorString(QString());
    if (!root) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    // Starts with the root's attributes so that those the file does not mention survive the copy
    // back: a root of width 100 and height 50 and a file with only width 200 end as 200 and 50.
    QzanSvg document;
    copyAttributes(*root, document);
    QzanSvg_ParseManager manager(&document);
    if (const int32_t result = readDocument(manager, MostBytes, MostTextLength))
        return result;

    QzanSvgChildList added;
    added.swap(document.getChildren());
    copyAttributes(document, *root);
    for (auto &child : added) {
        // The parent link has to lead to the caller's root, as the local document is destroyed on
        // return.
        child->setParentRecursive(root);
        root->getChildren().push_back(std::move(child));
    }
    return QzanResult::Ok;
}

int32_t QzanSvg_File::write(const QString &fileName, const QzanSvgBase *element)
{
    setFileName(fileName);
    return writeDocument(element);
}

int32_t QzanSvg_File::writeDocument(const QzanSvgBase *element)
{
    if (!element) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    // Raised anew for each document, and lowered afterwards in case writing stopped before the
    // first tag.
    m_namespacesPending = true;
    const int32_t result = QzanXmlFile::writeDocument([this, element] { return element->writeXml(*this); });
    m_namespacesPending = false;
    return result;
}

int32_t QzanSvg_File::writeStartTagOpen(const QString &name, int32_t depthStep)
{
    const int32_t result = QzanXmlFile::writeStartTagOpen(name, depthStep);
    if (result != QzanResult::Ok || !m_namespacesPending)
        return result;
    // Lowered before the attributes are written, while the tag is still open, so that later tags
    // get no declarations.
    m_namespacesPending = false;
    if (const int32_t declared = writeAttribute(QStringLiteral("xmlns"), kSvgNamespace))
        return declared;
    return writeAttribute(QStringLiteral("xmlns:xlink"), kXlinkNamespace);
}

int32_t QzanSvg_File::writeStartTag(const QString &name, int32_t depthStep)
{
    // A tag written in one step leaves no room for attributes, so the first one is opened, given
    // its namespaces and then closed.
    if (!m_namespacesPending)
        return QzanXmlFile::writeStartTag(name, depthStep);
    if (const int32_t result = writeStartTagOpen(name, depthStep))
        return result;
    return closeStartTag(name, depthStep);
}
