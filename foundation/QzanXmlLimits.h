#pragma once

// The SAX reader descends one call per open element: deeper nesting than this is refused before
// it exhausts the stack. Files of the program nest a few dozen elements deep.
constexpr int kMaxXmlElementDepth = 1000;
