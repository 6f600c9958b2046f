#pragma once

// Registers the program's pictures under ":/images/"; the forms' classes call it before they load
// any. Safe to call more than once.
void initOrvexImages();
