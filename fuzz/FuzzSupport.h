#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

class COrvexDoc;

// What every fuzz target shares: a process set up once like a headless run of the program, and the
// input handed to the readers as a file, since the program reads files by name.
namespace orvexfuzz {

// Once per process, from LLVMFuzzerInitialize: a private home (HOME and the XDG folders, with the
// empty folders "user" and "install" for the program's user data and install root), the
// offscreen platform, Qt's messages silenced, one QGuiApplication, and the component and
// simulation classes registered as the program registers them at start-up.
void initialise();

// The design settings the model reads, holding the motors of the test designs so that their mounts
// find them.
void installDesignSettings();

// A finned single-stage design of the tests, read once; the process ends when it does not read
// with its parts (a part factory left empty would make every design input an empty rocket).
const COrvexDoc &referenceDesign();

// Writes the input into the private folder under the name (its extension picks the format for
// readers that look at it) and returns the file's path.
QString inputFile(const uint8_t *data, size_t size, const QString &name);

// The private folder's path of a file name.
QString privatePath(const QString &name);

} // namespace orvexfuzz
