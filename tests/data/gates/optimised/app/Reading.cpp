// A number read by a string stream, which an optimised build reads through the stream's own
// extraction: it must be named, with the function that reads it.
#include <sstream>

double readNumber(const char *text)
{
    std::istringstream in(text);
    double number = 0;
    in >> number;
    return number;
}
