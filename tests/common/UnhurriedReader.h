#pragma once

#include "pictures/PictureLimits.h"
#include "pictures/PictureProcess.h"
#include "svg/PictureFile.h"

// The picture reader given an hour before its deadline while the object lives, whatever readPictureFile
// reads: a picture is then stopped by what it reaches (its bounds, the reader's memory or processor
// time), never by the wall clock of a loaded machine. The deadline has a test of its own
// (TestReaderLimitsKept::theProgramsOwnDeadlineEndsAReaderThatGivesNothing).
namespace orvextest {

class UnhurriedReader
{
public:
    UnhurriedReader() { PictureFile::setReader(&read); }
    ~UnhurriedReader() { PictureFile::setReader(&PictureProcess::read); }
    UnhurriedReader(const UnhurriedReader &) = delete;
    UnhurriedReader &operator=(const UnhurriedReader &) = delete;

private:
    static PictureReply read(const PictureRequest &request)
    {
        PictureLimits limits = PictureLimit::of(request.maxPixels, request.bytes.size());
        limits.deadlineSeconds = 3600;
        return PictureProcess::read(request, limits);
    }
};

} // namespace orvextest
