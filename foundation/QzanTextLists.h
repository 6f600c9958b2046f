#pragma once

#include <QString>
#include <QStringList>

// Splits text at every match of the regular expression separatorPattern;
// empty parts are dropped unless keepEmpty is true.
void splitStringList(QStringList &list, const QString &text, const QString &separatorPattern,
                     bool keepEmpty = false);

// Cuts text into one-character command tokens (any character of commandChars) and number tokens
// of the SVG number grammar, skipping white space and commas. The walk stops at the first other
// character; stopAt, when given, receives its position (the text's length when the walk reached
// the end). Returns the number of tokens.
int parseNumberList(QStringList &list, const QString &text, const QString &commandChars, int *stopAt = nullptr);
