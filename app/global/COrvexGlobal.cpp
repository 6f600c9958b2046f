/*
 * Ties the global pointer to the object's lifetime; destroying the settings here needs the full
 * QzanConfigFile type.
 */
#include "app/global/COrvexGlobal.h"

#include "foundation/QzanConfigFile.h"

COrvexGlobal *theOrvexGlobal = nullptr;

COrvexGlobal::COrvexGlobal()
{
    theOrvexGlobal = this;
}

COrvexGlobal::~COrvexGlobal()
{
    // A later object may have taken the pointer over; its entry must stay.
    if (theOrvexGlobal == this)
        theOrvexGlobal = nullptr;
}
