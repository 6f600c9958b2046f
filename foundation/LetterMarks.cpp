#include "foundation/LetterMarks.h"

#include <QChar>

namespace {

bool isDirectionControl(uint character)
{
    return character == 0x061C || character == 0x200E || character == 0x200F
        || (character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
}

} // namespace

bool joinsLetter(uint character)
{
    // Below the first block of combining marks only the soft hyphen is a format character.
    if (character < 0x300)
        return character == 0xAD;
    if (isDirectionControl(character))
        return false;
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}
