#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The CSS text of "style" attributes: inline declarations and class rules.
namespace QzanStyleSheet {

struct Declaration
{
    QString property;
    QString value;
};

// The class names a rule applies to and its declarations in text order.
struct Rule
{
    QStringList classNames;
    std::vector<Declaration> declarations;
};

// "property: value; property: value": each part with a property before its first colon, both
// sides trimmed.
std::vector<Declaration> parseDeclarations(const QString &text);

// The rules of a style sheet, comments removed. Only class selectors (".name") are kept: a rule
// whose selectors are all of another kind (an element name, an id, an at-rule) gives no rule.
std::vector<Rule> parseRules(const QString &text);

} // namespace QzanStyleSheet
