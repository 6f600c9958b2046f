#pragma once

#include <QList>
#include <QString>

class COrvexDoc;
class CRocket;
class CRocketPart;

using CRocketPartList = QList<CRocketPart *>;

// The parts of the design whose values their editors refuse, one line per refusal: the part's name
// and the editor's message, the first few named (NamedList). Empty when every part passes its checks. Parachutes and streamers, and
// a missing material (of which a run warns), are left out.
QString refusedPartsText(CRocket &rocket);

// The counts the design's parts held at their bound as it was read (a fin set of 100 fins), one
// line each; empty when none was.
QString boundedCountsText(CRocket &rocket);

// What an open would name of parts about to enter the design (pasted, or read from a
// sub-assembly's file), which are therefore not taken: the values their editors refuse and the
// counts held at their bound as they were read, each list under a line saying which. Empty when
// the parts pass.
QString refusedIncomingPartsText(const CRocketPartList &parts);

// The recovery events of the design and of its simulations that name no recovery device of the
// design (its part was deleted, or is no parachute or streamer), one line each, the first few named
// (NamedList): they deploy nothing. Empty when every event names a device.
QString eventsWithoutDeviceText(COrvexDoc &document);
// Drops those events from the design and its simulations.
void dropEventsWithoutDevice(COrvexDoc &document);
