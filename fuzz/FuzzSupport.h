#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a process set up once like a headless run of the program, and the
// input handed to the readers as a file, since the program reads files by name.
namespace orvexfuzz {

// Once per process, from LLVMFuzzerInitialize: a private home (HOME and the XDG folders), the
// offscreen platform, Qt's messages silenced and one QGuiApplication.
void initialise();

// Writes the input into the private folder under the name (its extension picks the format for
// readers that look at it) and returns the file's path.
QString inputFile(const uint8_t *data, size_t size, const QString &name);

// The private folder's path of a file name.
QString privatePath(const QString &name);

} // namespace orvexfuzz
