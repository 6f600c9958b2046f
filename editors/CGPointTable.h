#pragma once

#include "foundation/widgets/QzanTable.h"

// The table of the fin outline's points on the free-form fin set form (pointTable). The form
// creates it empty; the fin set editor lists the outline's points in it.
class CGPointTable : public QzanTable
{
    Q_OBJECT
public:
    // The window flags are not used: the table always sits in its form.
    explicit CGPointTable(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};
