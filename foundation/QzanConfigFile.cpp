/*
 * Keeps settings as text in named sections and moves them between memory and a small XML file. The
 * typed setters turn values into text and hand it to setString, and the typed getters read back
 * through getString, so name checks and space removal sit in one place. load() parses into a
 * second store and takes over its sections only on success; save() builds the whole document in
 * memory before it commits the file. After a failed load(), keepUnreadFile belongs before the next
 * save(), because it decides whether save() may write at all.
 */
#include "foundation/QzanConfigFile.h"

#include "foundation/FileCommit.h"
#include "foundation/QzanConfigFileDocHandler.h"
#include "foundation/QzanErrorHandler.h"
#include "foundation/QzanLog.h"
#include "foundation/QzanXmlInput.h"
#include "foundation/QzanXml_ParseManager_Base.h"
#include "foundation/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QXmlSimpleReader>

#include <algorithm>

namespace {

// Texts that getBool reads as true, compared lower-cased.
const QStringList kTrueTexts = {QStringLiteral("1"), QStringLiteral("y"), QStringLiteral("yes"),
                                QStringLiteral("t"), QStringLiteral("true")};

// Characters that put a value into a CDATA section.
const QString kMarkupCharacters = QStringLiteral("&'<>\"");

// Smallest window that stored geometry is fitted to.
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 200;

// Getters and setters both pass names through here, so "Main Window" and "MainWindow" reach the
// same entry. Only the plain space is removed: a tab stays, and setString then refuses the name.
QString withoutSpaces(const QString &name)
{
    return name.contains(QLatin1Char(' ')) ? QString(name).remove(QLatin1Char(' ')) : name;
}

// Section and key names become element names of the file, so they must be XML names its reader
// takes: letters of any script of the Basic Multilingual Plane (a launch site may be called
// "Rénac"), digits, "_", ".", "-" and ":", not starting with a digit, ".", "-" or ":". Every key
// written passes here, so the check is a loop, not a pattern.
bool isElementName(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QChar *const begin = name.constData();
    const QChar *const end = begin + name.size();
    for (const QChar *at = begin; at != end; ++at) {
        const ushort c = at->unicode();
        const bool ascii = c < 0x80;
        // Setting bit 0x20 folds upper case onto lower: "A" (0x41) is tested as "a" (0x61), while
        // "@" becomes 0x60 and "[" becomes 0x7B, both outside the range. Refusing surrogates keeps
        // out characters beyond the Basic Multilingual Plane.
        const bool letter = ascii ? (c | 0x20) >= 'a' && (c | 0x20) <= 'z' : !at->isSurrogate() && at->isLetter();
        const bool number = ascii ? c >= '0' && c <= '9' : !at->isSurrogate() && at->isNumber();
        // A letter or "_" passes anywhere, the other characters only after the first: "a-1" is
        // accepted, "1a" is not.
        if (!letter && c != '_' && (at == begin || (!number && c != '.' && c != '-' && c != ':')))
            return false;
    }
    return true;
}

QString valueText(const QString &value)
{
    const bool markup =
        std::any_of(kMarkupCharacters.begin(), kMarkupCharacters.end(), [&value](QChar c) { return value.contains(c); });
    if (!markup)
        return value;
    QString split = value;
    // A CDATA section ends at the first "]]>", so that sequence is divided between two sections.
    // The value "a]]>b" is read back as "a]]" and ">b", which the document handler joins again.
    split.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + split + QStringLiteral("]]>");
}

// The constructor stores this function, not its result, so a store can be created before the
// application object and the size is asked for at each fitting. Without a GUI application or a
// screen the size is invalid, and getWindowGeometry then fits nothing.
QSize primaryDesktopSize()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize();
}

// QT_TRANSLATE_NOOP at the callers only marks a text for translation; the lookup happens here, so
// both must use the same "QObject" context.
QString configText(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

QzanConfigFileSection::QzanConfigFileSection(const QString &name) : m_name(name)
{
}

QzanConfigFileSection::~QzanConfigFileSection() = default;

QzanConfigFile::QzanConfigFile(const QString &fileName, const QString &rootElementName)
    : m_fileName(fileName), m_rootElementName(rootElementName), m_desktopSize(primaryDesktopSize)
{
}

QzanConfigFile::~QzanConfigFile() = default;

void QzanConfigFile::clear()
{
    m_sections.clear();
}

// Empties the section but keeps it: hasSection still finds it and documentText still writes its
// element.
void QzanConfigFile::clearSection(const QString &name)
{
    if (QzanConfigFileSection *found = findSection(name))
        found->keys().clear();
}

// The store keeps ownership, and the pointer dies with clear() or a successful load(). The name is
// compared as given, while sections are stored without spaces, so a name with a space finds
// nothing here.
QzanConfigFileSection *QzanConfigFile::findSection(const QString &name) const
{
    const auto found = m_sections.find(name);
    return found == m_sections.end() ? nullptr : found->second.get();
}

bool QzanConfigFile::hasSection(const QString &name) const
{
    return findSection(name) != nullptr;
}

QStringList QzanConfigFile::sectionNames() const
{
    QStringList names;
    for (const auto &entry : m_sections)
        names.append(entry.first);
    return names;
}

// An absent section and an empty one give the same empty list; hasSection tells them apart.
QStringList QzanConfigFile::keys(const QString &sectionName) const
{
    const QzanConfigFileSection *found = findSection(sectionName);
    return found ? found->keys().keys() : QStringList();
}

bool QzanConfigFile::isName(const QString &name)
{
    return isElementName(name);
}

// An existing section comes back with its keys, so a section that occurs twice in a file is
// merged, a later key replacing an earlier one of the same name.
QzanConfigFileSection *QzanConfigFile::addSection(const QString &name)
{
    std::unique_ptr<QzanConfigFileSection> &slot = m_sections[name];
    if (!slot)
        slot = std::make_unique<QzanConfigFileSection>(name);
    return slot.get();
}

bool QzanConfigFile::getString(const QString &section, const QString &key, const QString &defaultValue,
                               QString &value) const
{
    const QzanConfigFileSection *found = findSection(withoutSpaces(section));
    if (found) {
        const auto entry = found->keys().constFind(withoutSpaces(key));
        // An entry with empty text counts as found and does not fall back to the default.
        if (entry != found->keys().constEnd()) {
            value = entry.value();
            return true;
        }
    }
    value = defaultValue;
    return false;
}

bool QzanConfigFile::getBool(const QString &section, const QString &key, bool defaultValue, bool &value) const
{
    QString text;
    if (!getString(section, key, QString(), text)) {
        value = defaultValue;
        return false;
    }
    // A stored text outside the list, such as "on", reads as false and still counts as found; the
    // default serves only a missing key.
    value = kTrueTexts.contains(text.toLower());
    return true;
}

bool QzanConfigFile::getInt(const QString &section, const QString &key, int defaultValue, int &value) const
{
    QString text;
    bool converted = false;
    // The whole text must be a decimal number within the int range: "12px" and "3000000000" give
    // the default and false, just as a missing key does.
    const int number = getString(section, key, QString(), text) ? text.toInt(&converted, 10) : 0;
    value = converted ? number : defaultValue;
    return converted;
}

bool QzanConfigFile::getUInt(const QString &section, const QString &key, unsigned defaultValue,
                             unsigned &value) const
{
    QString text;
    // The default goes in as text and passes through the same conversion as a stored value, which
    // is why a missing key returns true here but false in getInt.
    getString(section, key, QString::number(defaultValue), text);
    bool converted = false;
    const unsigned number = text.toUInt(&converted, 10);
    if (converted)
        value = number;
    return converted;
}

bool QzanConfigFile::getWindowGeometry(const QString &windowName, QPoint &position, QSize &size) const
{
    QString text;
    const bool found = getString(m_geometrySectionName, windowName, QStringLiteral("0,0,0,0"), text);
    const QStringList parts = text.split(QLatin1Char(','));
    // A missing entry and one without exactly four parts both give zeros; the result still tells
    // whether an entry exists.
    if (!found || parts.size() != 4) {
        position = QPoint(0, 0);
        size = QSize(0, 0);
        return found;
    }
    // The source can be an empty function or give an invalid size. From here on, a false result
    // leaves position and size untouched.
    const QSize desktop = m_desktopSize ? m_desktopSize() : QSize();
    if (!desktop.isValid())
        return false;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool converted = false;
        numbers[i] = parts[i].toInt(&converted, 10);
        if (!converted)
            return false;
    }
    fitToDesktop(numbers[0], numbers[1], numbers[2], numbers[3], desktop, position, size);
    return true;
}

// The order of steps matters: limit the size, move the origin onto the desktop, raise the size to
// the minimum, and last pull back the far edges. On a desktop 1920 wide, x 1800 and width 400 give
// a right edge of 2200; it becomes 1919 and x becomes 1519, so the width stays 400.
void QzanConfigFile::fitToDesktop(int xIn, int yIn, int w, int h, const QSize &desktop, QPoint &position,
                                  QSize &size)
{
    // Edges of a stored rectangle can lie beyond the int range; the fitted one lies on the desktop.
    const qint64 desktopWidth = desktop.width();
    const qint64 desktopHeight = desktop.height();
    qint64 x = xIn;
    qint64 y = yIn;
    qint64 width = w < 0 ? kMinimumWidth : w;
    qint64 height = h < 0 ? kMinimumHeight : h;
    qint64 right = x + width;
    qint64 bottom = y + height;
    // The right edge is not updated here, since a later step always does it. With x 0 and width
    // 3000 on 1920, width becomes 1919 while right stays 3000 until the last step sets it to 1919.
    if (width > desktopWidth)
        width = desktopWidth - 1;
    if (height > desktopHeight)
        height = desktopHeight - 1;
    // The window is moved, not cropped: x -50 with width 400 becomes 0 to 400.
    if (x < 0) {
        x = 0;
        right = width;
    }
    if (y < 0) {
        y = 0;
        bottom = height;
    }
    if (width < kMinimumWidth) {
        width = kMinimumWidth;
        right = x + kMinimumWidth;
    }
    if (height < kMinimumHeight) {
        height = kMinimumHeight;
        bottom = y + kMinimumHeight;
    }
    if (right >= desktopWidth) {
        right = desktopWidth - 1;
        // A width equal to the desktop's would give x -1 here, so x is held at 0 and the window
        // ends one pixel narrower. This bound also wins over the minimum width on a very small
        // desktop.
        x = qMax<qint64>(0, right - width);
    }
    if (bottom >= desktopHeight) {
        bottom = desktopHeight - 1;
        y = qMax<qint64>(0, bottom - height);
    }
    position = QPoint(int(x), int(y));
    // Taken from the edges, because the last steps may have changed them without changing width
    // and height.
    size = QSize(int(right - x), int(bottom - y));
}

bool QzanConfigFile::setString(const QString &section, const QString &key, const QString &value)
{
    // Null differs from empty: an empty value is stored, a null one is refused.
    if (key.isNull() || value.isNull())
        return false;
    const QString sectionName = withoutSpaces(section);
    const QString keyName = withoutSpaces(key);
    if (!isElementName(sectionName) || !isElementName(keyName))
        return false;
    // The section is created only after both names have passed, so a refused call leaves no empty
    // section behind.
    addSection(sectionName)->keys().insert(keyName, value);
    return true;
}

bool QzanConfigFile::setBool(const QString &section, const QString &key, bool value)
{
    // getBool depends on these words: "yes" must stay in kTrueTexts and "no" out of it.
    return setString(section, key, value ? QStringLiteral("yes") : QStringLiteral("no"));
}

bool QzanConfigFile::setInt(const QString &section, const QString &key, int value)
{
    return setString(section, key, QString::number(value));
}

bool QzanConfigFile::setUInt(const QString &section, const QString &key, unsigned value)
{
    return setString(section, key, QString::number(value));
}

bool QzanConfigFile::getColor(const QString &section, const QString &key, QColor &color) const
{
    QString text;
    if (!getString(section, key, QString(), text))
        return false;
    // A minus sign is a separator, never a sign: "255-128-0" has three parts, while "255,-1,0"
    // splits into four and is refused.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[,-]")));
    if (parts.size() != 3)
        return false;
    color = QColor(parts[0].toInt(nullptr, 10), parts[1].toInt(nullptr, 10), parts[2].toInt(nullptr, 10), 255);
    return true;
}

bool QzanConfigFile::getFont(const QString &section, const QString &key, QFont &font) const
{
    QString text;
    if (!getString(section, key, QString(), text))
        return false;
    font.fromString(text);
    return true;
}

bool QzanConfigFile::setColor(const QString &section, const QString &key, const QColor &color)
{
    // Alpha is not stored; getColor gives the colour back as opaque.
    return setString(section, key, QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue()));
}

bool QzanConfigFile::setFont(const QString &section, const QString &key, const QFont &font)
{
    return setString(section, key, font.toString());
}

// Stores the rectangle as given. Fitting happens on reading, against the desktop of that moment.
bool QzanConfigFile::setWindowGeometry(const QString &windowName, const QPoint &position, const QSize &size)
{
    const QString text = QStringLiteral("%1,%2,%3,%4")
                             .arg(position.x())
                             .arg(position.y())
                             .arg(size.width())
                             .arg(size.height());
    return setString(m_geometrySectionName, windowName, text);
}

// Sections and keys are kept sorted, so equal settings give equal text. Names are written
// unescaped, which relies on isElementName; the root name is not checked and must be a valid
// element name.
QString QzanConfigFile::documentText() const
{
    // Appended piece by piece into one text of about its size: a file holds hundreds of keys.
    int size = 0;
    for (const auto &[name, section] : m_sections) {
        // Tags and line breaks take 7 characters for a section and 6 for a key. CDATA wrapping is
        // not counted; the text simply grows past the reserve.
        size += 2 * name.size() + 8;
        for (auto key = section->keys().constBegin(); key != section->keys().constEnd(); ++key)
            size += 2 * key.key().size() + key.value().size() + 6;
    }
    QString text;
    text.reserve(size + 2 * m_rootElementName.size() + 64);
    text += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const auto appendTag = [&text](QLatin1String open, const QString &name, QLatin1String close) {
        text += open;
        text += name;
        text += close;
    };
    appendTag(QLatin1String("<"), m_rootElementName, QLatin1String(">\n"));
    for (const auto &[name, section] : m_sections) {
        appendTag(QLatin1String("<"), name, QLatin1String(">\n"));
        for (auto key = section->keys().constBegin(); key != section->keys().constEnd(); ++key) {
            appendTag(QLatin1String("<"), key.key(), QLatin1String(">"));
            text += valueText(key.value());
            appendTag(QLatin1String("</"), key.key(), QLatin1String(">\n"));
        }
        appendTag(QLatin1String("</"), name, QLatin1String(">\n"));
    }
    appendTag(QLatin1String("</"), m_rootElementName, QLatin1String(">\n"));
    return text;
}

bool QzanConfigFile::save()
{
    // A store with an empty or one-character file name lives in memory only, and saving it counts
    // as success.
    if (m_fileName.size() < 2)
        return true;
    if (m_unreadFileHeld) {
        m_errorText = configText(QT_TRANSLATE_NOOP("QObject", "The file %1 was not read and could not be put "
                                                              "aside: nothing is written over it."))
                          .arg(m_fileName);
        logTrace(m_errorText);
        return false;
    }
    m_errorText.clear();
    QzanCommitFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        m_errorText = configText(QT_TRANSLATE_NOOP("QObject", "Unable to open file: %1")).arg(m_fileName)
                      + QLatin1Char('\n') + file.errorString();
        logTrace(m_errorText);
        return false;
    }
    const QByteArray bytes = documentText().toUtf8();
    QString reason;
    // The commit is reached only after every byte has been written, and whichever step fails
    // supplies the reason.
    if (!writeWhole(file, bytes, &reason) || !commitSaveFile(file, &reason)) {
        m_errorText = configText(QT_TRANSLATE_NOOP("QObject", "Unable to write file: %1")).arg(m_fileName)
                      + QLatin1Char('\n') + reason;
        logTrace(m_errorText);
        return false;
    }
    return true;
}

bool QzanConfigFile::load()
{
    logTrace(configText(QT_TRANSLATE_NOOP("QObject", "Loading configuration from %1")).arg(m_fileName));
    if (m_fileName.isEmpty()) {
        m_errorText = configText(QT_TRANSLATE_NOOP("QObject", "ConfigFile - Load failed - No file name specified."));
        logTrace(m_errorText);
        return false;
    }
    if (!QFile::exists(m_fileName)) {
        m_errorText = configText(QT_TRANSLATE_NOOP("QObject", "ConfigFile - File not found."));
        logTrace(m_errorText);
        return false;
    }
    m_errorText.clear();

    // Parsing fills this separate store, so an error halfway through leaves the current sections
    // as they were.
    QzanConfigFile loaded(m_fileName, m_rootElementName);
    RegularFile file(m_fileName);
    QString refusal;
    if (!openRegularFile(file, MostBytes, refusal)) {
        m_errorText = configText(QT_TRANSLATE_NOOP("QObject", "ConfigFile - Unable to read %1: %2")).arg(m_fileName, refusal);
        logTrace(m_errorText);
        return false;
    }
    QzanConfigFileDocHandler handler(&loaded);
    QzanXmlInput source(&file, MostTextLength);
    QXmlSimpleReader reader;
    // Names are read whole, prefixes included, as they are written.
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    QzanErrorHandler errorHandler(QzanLog::instance());
    handler.attachTo(reader);
    reader.setErrorHandler(&errorHandler);
    // The reader holds the handlers by pointer, so they must outlive this call.
    if (!reader.parse(&source, false)) {
        m_errorText = configText(QT_TRANSLATE_NOOP("QObject", "ConfigFile - Could not parse the input file."));
        // Each of these causes adds its own line below the general message.
        if (source.passedBound())
            m_errorText += QLatin1Char('\n') + QzanXmlInput::tooLongMessage(MostTextLength);
        if (handler.tooDeep())
            m_errorText += QLatin1Char('\n') + QzanXml_ParseManager_Base::tooDeepMessage();
        if (!handler.refusedEntity().isEmpty())
            m_errorText += QLatin1Char('\n') + QzanEntityRefusingHandler::entityMessage(handler.refusedEntity());
        logTrace(m_errorText);
        return false;
    }
    // Left-out names are only logged; the load still succeeds with the rest.
    for (const QString &name : handler.namesLeftOut())
        logTrace(configText(QT_TRANSLATE_NOOP("QObject", "ConfigFile - The element %1 is not read: no settings "
                                                          "section or key has that name."))
                     .arg(name));
    // Only the sections change hands; the old ones are destroyed with the local store, and
    // pointers from findSection go with them.
    m_sections.swap(loaded.m_sections);
    return true;
}

QString QzanConfigFile::keepUnreadFile(const QString &preferredName, QString *refusal)
{
    QString reason;
    const QString kept = keepFileAside(m_fileName, preferredName, &reason);
    // A failed load() does not set this flag by itself. Each call sets it anew, and while it is
    // true save() refuses to write.
    m_unreadFileHeld = kept.isEmpty();
    if (m_unreadFileHeld)
        logTrace(configText(QT_TRANSLATE_NOOP("QObject", "ConfigFile - %1, which was not read, cannot be put aside "
                                                          "(%2): nothing is written over it."))
                     .arg(m_fileName, reason));
    else
        logTrace(configText(QT_TRANSLATE_NOOP("QObject", "ConfigFile - %1, which was not read, is kept as %2."))
                     .arg(m_fileName, kept));
    if (refusal)
        *refusal = reason;
    return kept;
}

void QzanConfigFile::logTrace(const QString &text) const
{
    if (QzanLog *logger = QzanLog::instance())
        logger->logTrace(text);
}
