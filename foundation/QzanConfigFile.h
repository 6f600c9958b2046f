#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// A named section of string keys and values.
class QzanConfigFileSection
{
public:
    explicit QzanConfigFileSection(const QString &name = QStringLiteral("UnknownSection"));
    virtual ~QzanConfigFileSection();

    QString name() const { return m_name; }
    QMap<QString, QString> &keys() { return m_keys; }
    const QMap<QString, QString> &keys() const { return m_keys; }

private:
    QString m_name;
    QMap<QString, QString> m_keys;
};

// Settings store of both programs and of the log: sections of typed keys, window geometry, and
// a small UTF-8 XML file of its own shape:
//   <Root>
//   <Section>
//   <Key>value</Key>
//   </Section>
//   </Root>
// Getters and setters remove every space from section and key names first.
class QzanConfigFile
{
public:
    // The desktop size that stored window geometry is fitted to; an invalid size means none.
    using DesktopSizeSource = std::function<QSize()>;

    // The largest settings file that is loaded, and the longest text between two of its element tags:
    // far above what the programs write, whose longest value lists every motor file of the motor
    // folder (4 M characters hold 40,000 paths of 100 characters).
    static constexpr qint64 MostBytes = 32 * 1024 * 1024;
    static constexpr int MostTextLength = 4 * 1024 * 1024;

    explicit QzanConfigFile(const QString &fileName, const QString &rootElementName = QStringLiteral("OrvexSettings"));
    virtual ~QzanConfigFile();

    QzanConfigFile(const QzanConfigFile &) = delete;
    QzanConfigFile &operator=(const QzanConfigFile &) = delete;

    void clear();
    void clearSection(const QString &name);
    QzanConfigFileSection *findSection(const QString &name) const;
    bool hasSection(const QString &name) const;
    // In name order.
    QStringList sectionNames() const;
    QStringList keys(const QString &sectionName) const;

    // Each getter returns whether the key was found (and converted); otherwise it gives the default.
    bool getString(const QString &section, const QString &key, const QString &defaultValue, QString &value) const;
    bool getBool(const QString &section, const QString &key, bool defaultValue, bool &value) const;
    bool getInt(const QString &section, const QString &key, int defaultValue, int &value) const;
    // A missing key gives the default and true; a stored text that is no number leaves value as it was.
    bool getUInt(const QString &section, const QString &key, unsigned defaultValue, unsigned &value) const;
    // "red,green,blue" in decimal (commas or minus signs between them); false, colour unchanged,
    // unless there are exactly three parts. A part that is no number counts as 0.
    bool getColor(const QString &section, const QString &key, QColor &color) const;
    // The text form of QFont; false, font unchanged, when the key is missing.
    bool getFont(const QString &section, const QString &key, QFont &font) const;
    // The stored "x,y,width,height" of a window, fitted to the desktop.
    bool getWindowGeometry(const QString &windowName, QPoint &position, QSize &size) const;

    // False, storing nothing, for a null key or value or a name that cannot be an XML element name.
    bool setString(const QString &section, const QString &key, const QString &value);
    bool setBool(const QString &section, const QString &key, bool value);
    bool setInt(const QString &section, const QString &key, int value);
    bool setUInt(const QString &section, const QString &key, unsigned value);
    bool setWindowGeometry(const QString &windowName, const QPoint &position, const QSize &size);
    bool setColor(const QString &section, const QString &key, const QColor &color);
    bool setFont(const QString &section, const QString &key, const QFont &font);

    // Replaces the sections by the file's; a failed load keeps them and sets the error text.
    bool load();
    // Writes all sections; the old file stays intact when the new one cannot be written. Nothing is
    // written over a file that was not read and could not be put aside (keepUnreadFile).
    bool save();
    // Puts the file that load() could not read (damaged, or past its bound) aside whole before
    // anything is written over it (keepFileAside, under the preferred name when that is free). Where
    // it cannot, save() writes nothing over it for as long as this object lives. The name it is kept
    // under, or empty with the reason in refusal; the error text stays the load's.
    QString keepUnreadFile(const QString &preferredName, QString *refusal = nullptr);
    bool holdsUnreadFile() const { return m_unreadFileHeld; }

    QString errorString() const { return m_errorText; }
    QString fileName() const { return m_fileName; }
    QString rootElementName() const { return m_rootElementName; }

    void setDesktopSizeSource(DesktopSizeSource source) { m_desktopSize = std::move(source); }

    // Whether the name can be a section's or a key's: the XML element names the file's reader takes,
    // written and read whole (a prefix with its colon is part of the name).
    static bool isName(const QString &name);

    // The rectangle x, y, w, h fitted to a desktop of the given size (at least 320 by 200, inside it).
    static void fitToDesktop(int x, int y, int w, int h, const QSize &desktop, QPoint &position, QSize &size);

private:
    friend class QzanConfigFileDocHandler;

    QzanConfigFileSection *addSection(const QString &name);
    QString documentText() const;
    void logTrace(const QString &text) const;

    QString m_fileName;
    QString m_rootElementName;
    std::map<QString, std::unique_ptr<QzanConfigFileSection>> m_sections;
    QString m_errorText;
    QString m_geometrySectionName = QStringLiteral("ApplicationScreens");
    DesktopSizeSource m_desktopSize;
    bool m_unreadFileHeld = false;
};
