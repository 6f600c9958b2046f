#pragma once

#include "app/QzanDocType.h"
#include "foundation/QzanElementTableOf.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

class QzanElementSpecTable;

// The version stamp of one release: program and copyright texts, the version number (major, two
// minor numbers, build) with a release-type letter, and the packaging data of the release. Read
// from ".version" files (QzanVersionStamp_File); the scalar fields are attributes of the
// "VersionStamp" element, the two document-type lists its child elements.
//
// Owns every QzanDocType of its two lists.
class QzanVersionStamp : public QObject, public QzanElementTableOf<QzanVersionStamp>
{
    Q_OBJECT
public:
    enum Element : int {
        DistPrefix,
        ProgName,
        CompanyName,
        CopyrightDate,
        CopyrightOwner,
        MajorVersion,
        MinorVersion1,
        MinorVersion2,
        BuildNumber,
        ReleaseType,
        BundleExecutable,
        BundleGetInfoString,
        BundleIconFile,
        BundleIdentifier,
        BundlePackageType,
        BundleSignature,
        WinExecutable,
        WinIconFile,
        WinComments,
        RcFileName,
        RegFileName,
        PlistFileName,
        HdrFileName,
        WinDocTypes,
        MacDocTypes,
        ElementCount,
        ScalarCount = WinDocTypes
    };

    static const char *const kXmlName; // "VersionStamp"
    static const QzanElementSpecTable &specTable();

    // Reset to the defaults.
    explicit QzanVersionStamp(QObject *parent = nullptr);
    ~QzanVersionStamp() override;

    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    // Texts empty, version 1.0.0 build 1, both lists emptied (their entries deleted).
    void resetToDefaults();
    // Copies every field and deep copies of both lists into target, or into a new stamp when
    // null; returns it.
    QzanVersionStamp *clone(QzanVersionStamp *target = nullptr) const;
    // Every scalar field equal and both lists pairwise equal.
    bool isEqual(const QzanVersionStamp &other) const;

    // "11.0.1", with the build "11.0.1f7" (release type, then build number).
    QString versionText(bool withBuild) const;
    // Compares major, minor and second minor as one number, then the build; the release type
    // takes no part.
    bool isOlderThan(const QzanVersionStamp &other) const;

    QString distPrefix() const { return m_texts[DistPrefix]; }
    QString progName() const { return m_texts[ProgName]; }
    QString companyName() const { return m_texts[CompanyName]; }
    QString copyrightDate() const { return m_texts[CopyrightDate]; }
    QString copyrightOwner() const { return m_texts[CopyrightOwner]; }
    int32_t majorVersion() const { return m_majorVersion; }
    int32_t minorVersion1() const { return m_minorVersion1; }
    int32_t minorVersion2() const { return m_minorVersion2; }
    int32_t buildNumber() const { return m_buildNumber; }
    QString releaseType() const { return m_texts[ReleaseType]; }
    QString CFBundleExecutable() const { return m_texts[BundleExecutable]; }
    QString CFBundleGetInfoString() const { return m_texts[BundleGetInfoString]; }
    QString CFBundleIconFile() const { return m_texts[BundleIconFile]; }
    QString CFBundleIdentifier() const { return m_texts[BundleIdentifier]; }
    QString CFBundlePackageType() const { return m_texts[BundlePackageType]; }
    QString CFBundleSignature() const { return m_texts[BundleSignature]; }
    QString winExecutable() const { return m_texts[WinExecutable]; }
    QString winIconFile() const { return m_texts[WinIconFile]; }
    QString winComments() const { return m_texts[WinComments]; }
    QString rcFileName() const { return m_texts[RcFileName]; }
    QString regFileName() const { return m_texts[RegFileName]; }
    QString plistFileName() const { return m_texts[PlistFileName]; }
    QString hdrFileName() const { return m_texts[HdrFileName]; }

    void setDistPrefix(const QString &text) { m_texts[DistPrefix] = text; }
    void setProgName(const QString &text) { m_texts[ProgName] = text; }
    void setCompanyName(const QString &text) { m_texts[CompanyName] = text; }
    void setCopyrightDate(const QString &text) { m_texts[CopyrightDate] = text; }
    void setCopyrightOwner(const QString &text) { m_texts[CopyrightOwner] = text; }
    void setMajorVersion(int32_t value) { m_majorVersion = value; }
    void setMinorVersion1(int32_t value) { m_minorVersion1 = value; }
    void setMinorVersion2(int32_t value) { m_minorVersion2 = value; }
    void setBuildNumber(int32_t value) { m_buildNumber = value; }
    void setReleaseType(const QString &text) { m_texts[ReleaseType] = text; }
    void setCFBundleExecutable(const QString &text) { m_texts[BundleExecutable] = text; }
    void setCFBundleGetInfoString(const QString &text) { m_texts[BundleGetInfoString] = text; }
    void setCFBundleIconFile(const QString &text) { m_texts[BundleIconFile] = text; }
    void setCFBundleIdentifier(const QString &text) { m_texts[BundleIdentifier] = text; }
    void setCFBundlePackageType(const QString &text) { m_texts[BundlePackageType] = text; }
    void setCFBundleSignature(const QString &text) { m_texts[BundleSignature] = text; }
    void setWinExecutable(const QString &text) { m_texts[WinExecutable] = text; }
    void setWinIconFile(const QString &text) { m_texts[WinIconFile] = text; }
    void setWinComments(const QString &text) { m_texts[WinComments] = text; }
    void setRcFileName(const QString &text) { m_texts[RcFileName] = text; }
    void setRegFileName(const QString &text) { m_texts[RegFileName] = text; }
    void setPlistFileName(const QString &text) { m_texts[PlistFileName] = text; }
    void setHdrFileName(const QString &text) { m_texts[HdrFileName] = text; }

    QList<QzanDocType *> winDocTypes() const { return m_winDocTypes; }
    QList<QzanDocType *> macDocTypes() const { return m_macDocTypes; }
    // Deletes the current entries and takes over the given ones.
    void setWinDocTypes(const QList<QzanDocType *> &entries);
    void setMacDocTypes(const QList<QzanDocType *> &entries);
    // The lists the reader appends to.
    QList<QzanDocType *> *winDocTypeList() { return &m_winDocTypes; }
    QList<QzanDocType *> *macDocTypeList() { return &m_macDocTypes; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    template <typename Writer>
    int32_t writeLists(Writer &writer) const;

    // Texts by element index; the four integer indices are unused.
    QString m_texts[ScalarCount];
    int32_t m_majorVersion = 1;
    int32_t m_minorVersion1 = 0;
    int32_t m_minorVersion2 = 0;
    int32_t m_buildNumber = 1;
    QList<QzanDocType *> m_winDocTypes; // owned
    QList<QzanDocType *> m_macDocTypes; // owned
};
