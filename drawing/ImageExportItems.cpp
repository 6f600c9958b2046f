/*
 * Builds the text and value lists for the combo boxes of the image export forms and converts
 * between a preset's text and its width and height. The lists go through translatedItems or
 * itemText, which translate at each call, while sizeText and presetSize work from a separate table
 * of pixel sizes. A new preset therefore has to be added both to standardSizes and to
 * kPresetSizes.
 */
#include "drawing/ImageExportItems.h"

#include <QCoreApplication>

namespace ImageExportItems {

namespace {

QString itemText(const char *text)
{
    return QCoreApplication::translate("ImageExportItems", text);
}

struct NamedItem
{
    const char *text;
    int value;
};

QList<Item> translatedItems(std::initializer_list<NamedItem> items)
{
    QList<Item> list;
    for (const NamedItem &item : items)
        list << Item(itemText(item.text), item.value);
    return list;
}

} // namespace

QList<Item> standardSizes()
{
    // The values are entry numbers, not sizes. "Custom size" must stay first, because sizeText
    // returns the first entry's text when no preset fits.
    return translatedItems({{QT_TRANSLATE_NOOP("ImageExportItems", "Custom size"), 0},
                            {QT_TRANSLATE_NOOP("ImageExportItems", "320 X 200"), 1},
                            {QT_TRANSLATE_NOOP("ImageExportItems", "640 X 480"), 2},
                            {QT_TRANSLATE_NOOP("ImageExportItems", "800 X 600"), 3},
                            {QT_TRANSLATE_NOOP("ImageExportItems", "1024 X 768"), 4},
                            {QT_TRANSLATE_NOOP("ImageExportItems", "1280 X 1024"), 5}});
}

QList<Item> bitsPerPixel()
{
    return translatedItems({{QT_TRANSLATE_NOOP("ImageExportItems", "2 Colors (1 bit)"), 1},
                            {QT_TRANSLATE_NOOP("ImageExportItems", "16 Colors (4 bit)"), 4},
                            {QT_TRANSLATE_NOOP("ImageExportItems", "256 Colors (8 bit)"), 8},
                            {QT_TRANSLATE_NOOP("ImageExportItems", "32K Colors (16 bit)"), 16},
                            {QT_TRANSLATE_NOOP("ImageExportItems", "16M Colors (24 bit)"), 24},
                            {QT_TRANSLATE_NOOP("ImageExportItems", "16M Colors (32 bit)"), 32}});
}

QList<Item> quality()
{
    QList<Item> list{Item(itemText("Default"), -1), Item(itemText("0 Maximum compression"), 0)};
    // Adds the plain numbers between the two named ends, naming only 50. With "Default" the list
    // has 102 entries, so an entry's position is its value plus one.
    for (int value = 1; value <= 99; ++value)
        list << Item(value == 50 ? itemText("50 Medium compression") : QString::number(value), value);
    list << Item(itemText("100 Minimum compression"), 100);
    return list;
}

namespace {

struct PresetSize
{
    int width;
    int height;
};

const PresetSize kPresetSizes[] = {{320, 200}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};

QString presetText(const PresetSize &size)
{
    return QStringLiteral("%1 X %2").arg(size.width).arg(size.height);
}

} // namespace

QString sizeText(int width, int height)
{
    // Both sides must match exactly: 1024 by 768 gives "1024 X 768", but 1024 by 600 falls through
    // to the custom entry.
    for (const PresetSize &size : kPresetSizes) {
        if (size.width == width && size.height == height)
            return presetText(size);
    }
    return standardSizes().first().first;
}

bool presetSize(const QString &text, int *width, int *height)
{
    for (const PresetSize &size : kPresetSizes) {
        if (presetText(size) == text) {
            if (width)
                *width = size.width;
            if (height)
                *height = size.height;
            return true;
        }
    }
    // No preset has this text, and the caller's width and height are left as they were.
    return false;
}

} // namespace ImageExportItems
