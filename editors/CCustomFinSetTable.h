#pragma once

#include <QTableWidget>

// The grid settings of one axis of the fin outline (finXAxis, finYAxis) on the grid style dialog.
// The form creates it empty; the fin set editor fills it.
class CCustomFinSetTable : public QTableWidget
{
    Q_OBJECT
public:
    // The window flags are not used: the table always sits in its form.
    explicit CCustomFinSetTable(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};
