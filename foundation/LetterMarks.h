#pragma once

// Whether the character joins the letter before it: a combining mark, or a joiner or other format
// character, which a run of marks may hold between them. A direction control (LRM, RLM, ALM, the
// embeddings, overrides and isolates) joins no letter: a mark after it begins a letter's marks afresh.
// The shaper works through a letter and all its marks as one cluster.
bool joinsLetter(unsigned int character);
