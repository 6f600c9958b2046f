#include "motors/CGraphDatabase.h"

CGraphDatabase::CGraphDatabase() = default;

CGraphDatabase::~CGraphDatabase() = default;
