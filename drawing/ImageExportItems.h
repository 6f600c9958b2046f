#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The items of the image export forms' combo boxes, text and value, in order, for the controllers
// that fill and bind them.
namespace ImageExportItems {

using Item = QPair<QString, int>;

// "Custom size" 0, then "320 X 200" 1 … "1280 X 1024" 5.
QList<Item> standardSizes();
// 1, 4, 8, 16, 24 and 32 bits per pixel; 24, the stored default, between 16 and 32.
QList<Item> bitsPerPixel();
// "Default" -1, "0 Maximum compression" 0, 1 … 49, "50 Medium compression" 50, 51 … 99,
// "100 Minimum compression" 100.
QList<Item> quality();

// The size entry's text of a width and height: its preset's, else "Custom size".
QString sizeText(int width, int height);
// The width and height (either may be null) of a preset's text; false for "Custom size" or any other text.
bool presetSize(const QString &text, int *width, int *height);

} // namespace ImageExportItems
