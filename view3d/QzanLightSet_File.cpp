/*
 * Carries light sets between XML files and memory, and single lights between XML text in a byte
 * array and memory. Reads and writes clear the error text, turn away a null object, and then run a
 * parse manager or the object's own writer. Failures come back as a code, with errorText() set
 * beside it.
 */
#include "view3d/QzanLightSet_File.h"

#include "foundation/QzanErrors.h"
#include "view3d/QzanLight.h"
#include "view3d/QzanLightKit.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_ParseState.h"

#include <QCoreApplication>

QzanLightSet_File::QzanLightSet_File() = default;

int32_t QzanLightSet_File::readFile(const QString &path, QzanLightSet *set)
{
    setFileName(path);
    return read(set);
}

int32_t QzanLightSet_File::read(QzanLightSet *set)
{
    m_errorText.clear();
    m_readErrors.clear();
    if (!set) {
        m_errorText = QzanErrors::message(QzanResult::NullPointer);
        return QzanResult::NullPointer;
    }
    // Read apart, so that a file that fails leaves the set as it was.
    QzanLightSet loaded;
    QzanLightSet_ParseManager manager(&loaded);
    const int32_t result = readDocument(manager, MostBytes, MostTextLength);
    // Taken before the result is tested, so that the entries are there after a failed read too.
    m_readErrors = manager.errors();
    if (result != QzanResult::Ok) {
        m_errorText = errorString();
        return result;
    }
    if (!loaded.desc().isEmpty())
        set->setDesc(loaded.desc());
    set->lights().append(loaded.lights());
    // Both lists hold plain pointers; emptying the local one hands the lights over, so that they
    // do not go with the local set at the end.
    loaded.lights().clear();
    set->lightKits().append(loaded.lightKits());
    loaded.lightKits().clear();
    return QzanResult::Ok;
}

int32_t QzanLightSet_File::writeFile(const QString &path, const QzanElementTable *object)
{
    setFileName(path);
    return write(object);
}

int32_t QzanLightSet_File::write(const QzanElementTable *object)
{
    m_errorText.clear();
    if (!object) {
        m_errorText = QzanErrors::message(QzanResult::NullPointer);
        return QzanResult::NullPointer;
    }
    const int32_t result = writeDocument([this, object] { return object->writeXml(*this); });
    if (result != QzanResult::Ok)
        m_errorText = errorString();
    return result;
}

QzanLight_Stream::QzanLight_Stream(QByteArray *array, QIODevice::OpenMode mode) : QzanXmlStream(array, mode)
{
}

int32_t QzanLight_Stream::write(const QzanLight *light)
{
    m_errorText.clear();
    if (!light) {
        m_errorText = QzanErrors::message(QzanResult::NullPointer);
        return QzanResult::NullPointer;
    }
    const int32_t result = light->writeXmlB(*this);
    if (result != QzanResult::Ok)
        m_errorText = QCoreApplication::translate("QzanLight_Stream", "stream write failure.");
    return result;
}

int32_t QzanLight_Stream::read(QzanLight *light)
{
    m_errorText.clear();
    if (!light) {
        m_errorText = QzanErrors::message(QzanResult::NullPointer);
        return QzanResult::NullPointer;
    }
    // The manager fills the given light itself, so a read that fails midway can leave it half
    // filled; QzanLightTree::paste() passes a fresh light and drops it on failure.
    QzanLight_ParseManager manager(light);
    const int32_t result = readDocument(manager, QzanLightSet_File::MostTextLength);
    if (result != QzanResult::Ok)
        m_errorText = errorString();
    return result;
}
