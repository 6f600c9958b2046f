/*
 * Turns numeric result codes into translated messages through a table indexed by position: a
 * code's message sits at the code minus the first code. The base class holds the title and the
 * code range and knows no messages itself; the derived dictionary sets the range and overrides the
 * lookup. Callers with only a code use the static function, which builds a dictionary for that one
 * call. The table, the range set in the constructor and the enum in the header must change
 * together.
 */
#include "foundation/QzanErrors.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// Messages of the result codes 1000 to 1064, in code order.
const char *const kMessages[] = {
    QT_TRANSLATE_NOOP("QObject", "The specified element index is out of range. Possible dictionary error. (Internal code)."), // 1000
    QT_TRANSLATE_NOOP("QObject", "The specified element name is invalid. Possible dictionary error. (Internal code)."), // 1001
    QT_TRANSLATE_NOOP("QObject", "The specified element is a complex class element (Internal code)."), // 1002
    QT_TRANSLATE_NOOP("QObject", "The specified element is an attribute that has no set value (Internal code)."), // 1003
    QT_TRANSLATE_NOOP("QObject", "The auto code generation perl script is not handling a data type specified in the dictionary."), // 1004
    QT_TRANSLATE_NOOP("QObject", "An expected element name parameter is missing. Internal logic error."), // 1005
    QT_TRANSLATE_NOOP("QObject", "File I/O error."), // 1006
    QT_TRANSLATE_NOOP("QObject", "File not found."), // 1007
    QT_TRANSLATE_NOOP("QObject", "File open failure."), // 1008
    QT_TRANSLATE_NOOP("QObject", "File close failure."), // 1009
    QT_TRANSLATE_NOOP("QObject", "File read failure."), // 1010
    QT_TRANSLATE_NOOP("QObject", "File write failure."), // 1011
    QT_TRANSLATE_NOOP("QObject", "File delete failure."), // 1012
    QT_TRANSLATE_NOOP("QObject", "File creation failure."), // 1013
    QT_TRANSLATE_NOOP("QObject", "The content of an xml element failed to parse correctly. See the documentation for the associated class."), // 1014
    QT_TRANSLATE_NOOP("QObject", "An XML parse failure was encountered. See the error details for additional information."), // 1015
    QT_TRANSLATE_NOOP("QObject", "An unknown element name was encountered."), // 1016
    QT_TRANSLATE_NOOP("QObject", "NULL Pointer passed to parse method."), // 1017
    QT_TRANSLATE_NOOP("QObject", "Invalid length units. See svgCoordinate class for supported units."), // 1018
    QT_TRANSLATE_NOOP("QObject", "Invalid length format. See svgCoordinate class for supported formats."), // 1019
    QT_TRANSLATE_NOOP("QObject", "Invalid coordinate format. See svgCoordinate class for supported formats."), // 1020
    QT_TRANSLATE_NOOP("QObject", "Invalid number format. See documentation for details."), // 1021
    QT_TRANSLATE_NOOP("QObject", "Invalid color format. See color class for supported formats."), // 1022
    QT_TRANSLATE_NOOP("QObject", "Invalid integer format. Expecting [+|-][digits]."), // 1023
    QT_TRANSLATE_NOOP("QObject", "Invalid double format. Expecting [+|-][digits|digits.[digits|.digits][e|E[+|-]digits]."), // 1024
    QT_TRANSLATE_NOOP("QObject", "Invalid unsigned integer format. Expecting [+][digits]."), // 1025
    QT_TRANSLATE_NOOP("QObject", "The Coordinate value less than minimum."), // 1026
    QT_TRANSLATE_NOOP("QObject", "The Coordinate value greater than maximum."), // 1027
    QT_TRANSLATE_NOOP("QObject", "The Length value less that minimum."), // 1028
    QT_TRANSLATE_NOOP("QObject", "The Length value greater than the maximum."), // 1029
    QT_TRANSLATE_NOOP("QObject", "Unknown attribute value string."), // 1030
    QT_TRANSLATE_NOOP("QObject", "The data value was out of range."), // 1031
    QT_TRANSLATE_NOOP("QObject", "The specified enum attribute value is not supported."), // 1032
    QT_TRANSLATE_NOOP("QObject", "The specified enum attribute does not support svgLength override."), // 1033
    QT_TRANSLATE_NOOP("QObject", "The specified enum attribute does not support number override."), // 1034
    QT_TRANSLATE_NOOP("QObject", "The specified enum attribute does not support url override."), // 1035
    QT_TRANSLATE_NOOP("QObject", "The enum attribute cannot be formatted by this base class."), // 1036
    QT_TRANSLATE_NOOP("QObject", "Invalid format for preserveAspectRatio. Expected: xxxyyy meet|slice."), // 1037
    QT_TRANSLATE_NOOP("QObject", "The number is infinite or contains invalid information. Possible overflow condition."), // 1038
    QT_TRANSLATE_NOOP("QObject", "Too many parameters encountered. The value cannot be processed."), // 1039
    QT_TRANSLATE_NOOP("QObject", "Unknown transform name encountered."), // 1040
    QT_TRANSLATE_NOOP("QObject", "Invalid numeric format. Expecting [+|-][digits|digits.[digits|.digits][e|E[+|-]digits]"), // 1041
    QT_TRANSLATE_NOOP("QObject", "Not enough parameters specified. The value cannot be processed."), // 1042
    QT_TRANSLATE_NOOP("QObject", "Invalid point format. Expecting digits space digits."), // 1043
    QT_TRANSLATE_NOOP("QObject", "Invalid path command letter."), // 1044
    QT_TRANSLATE_NOOP("QObject", "Invalid path parameter. A path command was expected."), // 1045
    QT_TRANSLATE_NOOP("QObject", "Invalid parameter count. A path command is incorrect."), // 1046
    QT_TRANSLATE_NOOP("QObject", "NULL Pointer value. Possible logic error."), // 1047
    QT_TRANSLATE_NOOP("QObject", "Parse test case failure. See comments for details."), // 1048
    QT_TRANSLATE_NOOP("QObject", "Value test case failure. See comments for details."), // 1049
    QT_TRANSLATE_NOOP("QObject", "Format test case failure. See comments for details."), // 1050
    QT_TRANSLATE_NOOP("QObject", "Svg rendering information cannot be resolved because the DPI resolution was not set."), // 1051
    QT_TRANSLATE_NOOP("QObject", "Svg rendering information cannot be resolved because the rendering device size was not set."), // 1052
    QT_TRANSLATE_NOOP("QObject", "Svg rendering information cannot be resolved because the rendering device em font metrics were not set."), // 1053
    QT_TRANSLATE_NOOP("QObject", "Svg rendering information cannot be resolved because the rendering device en font metrics were not set."), // 1054
    QT_TRANSLATE_NOOP("QObject", "Rendering failure due to missing svg root element."), // 1055
    QT_TRANSLATE_NOOP("QObject", "Rendering failure do to null QPainter."), // 1056
    QT_TRANSLATE_NOOP("QObject", "The specified transform was empty. No CWT change."), // 1057
    QT_TRANSLATE_NOOP("QObject", "Null pointer passed to createSvgTransform."), // 1058
    QT_TRANSLATE_NOOP("QObject", "Non svg element type passed to createSvgTransform."), // 1059
    QT_TRANSLATE_NOOP("QObject", "Null pointer passed to handleMarkerTransform."), // 1060
    QT_TRANSLATE_NOOP("QObject", "Non marker element type passed to handleMarkerTransform."), // 1061
    QT_TRANSLATE_NOOP("QObject", "Duplicate id attribute in svg defs element."), // 1062
    QT_TRANSLATE_NOOP("QObject", "A null defs pointer was passed to registerDefs."), // 1063
    QT_TRANSLATE_NOOP("QObject", "An empty id string was found in registerDefs."), // 1064
};

} // namespace

// The last code stays 0 until setLastCode is called, so a derived dictionary with a positive first
// code has an empty range until its own constructor sets the end.
QzanErrorDictionary::QzanErrorDictionary(const QString &title, int32_t firstCode, QObject *parent)
    : QObject(parent), m_title(title), m_firstCode(firstCode)
{
}

QzanErrorDictionary::~QzanErrorDictionary() = default;

// The base has no table, so every code is unknown here. The text is emptied so that a caller who
// reuses a string is not left with the message of an earlier lookup.
bool QzanErrorDictionary::lookup(int32_t, QString &text) const
{
    text.clear();
    return false;
}

// The first code given to the base, 1000, is the code of the table's entry 0. Moving it without
// moving the table would shift every message.
QzanErrors::QzanErrors(QObject *parent) : QzanErrorDictionary(QStringLiteral("ZANGL Error"), 1000, parent)
{
    // Codes 1000 to 1064 inclusive are 1064 - 1000 + 1 = 65 entries, so adding or dropping a
    // message stops the build until the range is updated too. Only the count is checked: two
    // entries in the wrong order still compile and give each other's text, so a new message
    // belongs at the end.
    static_assert(std::size(kMessages) == 65, "one message per code 1000..1064");
    // lookup takes this as its upper bound before indexing the table, so it must be the code of
    // the last entry, never more.
    setLastCode(1064);
}

bool QzanErrors::lookup(int32_t code, QString &text) const
{
    // Both ends belong to the range: 1000 reads entry 0 and 1064 entry 64. Anything else, such as
    // 0 for success, a negative code or 1065, must leave here, since the index below has no check
    // of its own.
    if (code < firstCode() || code > lastCode()) {
        // Unlike the base, an unknown code still yields something to show: 2000 gives "2000" with
        // a false result.
        text = QString::number(code);
        return false;
    }
    // Code 1015 reads entry 15, the XML parse failure. The table holds plain source strings that
    // are only marked for translation, so they are translated here, at each call, and follow the
    // translator installed at that moment. The context "QObject" must match the one in the table's
    // marks, or no translation is found and the source text is returned.
    text = QCoreApplication::translate("QObject", kMessages[code - firstCode()]);
    return true;
}

QString QzanErrors::message(int32_t code)
{
    QString text;
    // The result can be dropped because lookup fills the text either way: 1007 gives "File not
    // found." and 0 gives "0". The dictionary is a temporary without a parent, gone at the end of
    // this statement.
    QzanErrors().lookup(code, text);
    return text;
}
