#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

// Result codes: 0 is success, 1000..1064 are failures with the messages of QzanErrors.
namespace QzanResult {
enum : int32_t {
    Ok = 0,
    IndexOutOfRange = 1000,
    InvalidElementName = 1001,
    MissingElementName = 1005,
    FileIO = 1006,
    FileNotFound = 1007,
    FileOpen = 1008,
    FileRead = 1010,
    FileWrite = 1011,
    FileCreation = 1013,
    ElementParse = 1014,
    XmlParse = 1015,
    UnknownElement = 1016,
    NullParsePointer = 1017,
    InvalidLengthUnits = 1018,
    InvalidLengthFormat = 1019,
    InvalidCoordinate = 1020,
    InvalidNumber = 1021,
    InvalidColor = 1022,
    InvalidInteger = 1023,
    InvalidDouble = 1024,
    InvalidUnsigned = 1025,
    UnknownAttributeValue = 1030,
    OutOfRange = 1031,
    EnumUnsupported = 1032,
    EnumNoLength = 1033,
    EnumNoNumber = 1034,
    EnumNoUrl = 1035,
    EnumNoFormat = 1036,
    InvalidAspectRatio = 1037,
    TooManyParameters = 1039,
    UnknownTransform = 1040,
    NotEnoughParameters = 1042,
    InvalidPoint = 1043,
    InvalidPathCommand = 1044,
    InvalidPathParameter = 1045,
    InvalidParameterCount = 1046,
    NullPointer = 1047,
    MissingSvgRoot = 1055,
    NullPainter = 1056,
    DuplicateDefsId = 1062,
    NullDefs = 1063,
    EmptyDefsId = 1064,
};
}

// Base of the code dictionaries: turns a result code into a message.
class QzanErrorDictionary : public QObject
{
    Q_OBJECT
public:
    QzanErrorDictionary(const QString &title, int32_t firstCode, QObject *parent = nullptr);
    ~QzanErrorDictionary() override;

    virtual bool lookup(int32_t code, QString &text) const;

    QString title() const { return m_title; }
    int32_t firstCode() const { return m_firstCode; }
    int32_t lastCode() const { return m_lastCode; }

protected:
    void setLastCode(int32_t code) { m_lastCode = code; }

private:
    QString m_title;
    int32_t m_firstCode;
    int32_t m_lastCode = 0;
};

// The dictionary of the foundation's codes 1000..1064.
class QzanErrors : public QzanErrorDictionary
{
    Q_OBJECT
public:
    explicit QzanErrors(QObject *parent = nullptr);

    // Fills the translated message of a known code; any other code gives its decimal text and false.
    bool lookup(int32_t code, QString &text) const override;

    // The text lookup gives for a code.
    static QString message(int32_t code);
};
