// FluidSynth's and libasound's own messages, kept for the one line the player writes instead.
#pragma once

#include <string>

namespace trivel {

// Routes FluidSynth's log (and libasound's errors, when linked) away from stderr, once per
// process: they write one complaint per driver tried, where the player says in one line what it
// could not do. Only the last error is kept, for that line.
void QuietenSoundLibraries();

// The last error logged since the previous call, or empty; forgets it.
std::string TakeLastSoundLibraryError();

// `text`, followed by the last error logged in parentheses when there is one.
std::string WithSoundLibraryReason(std::string text);

} // namespace trivel
