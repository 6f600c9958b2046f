#include "app/global/COrvexGlobal.h"

COrvexGlobal *theOrvexGlobal = nullptr;

COrvexGlobal::COrvexGlobal()
{
    theOrvexGlobal = this;
}

COrvexGlobal::~COrvexGlobal()
{
    if (theOrvexGlobal == this)
        theOrvexGlobal = nullptr;
}
