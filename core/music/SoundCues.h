// The short sounds of play (Podešavanja > Zvučni efekti): what each one marks, and the seam the
// window plays them through, so that the window never waits on an audio output.
#pragma once

namespace trivel {

enum class SoundCue {
    Hit,    // a letter of the title
    Miss,   // a letter not in it
    Solved, // the title's last letter
    End,    // the game is lost
};

class SoundCues {
public:
    virtual ~SoundCues() = default;
    // Starts the cue and returns at once; a cue still sounding is cut short by the next. Without
    // an audio output nothing sounds and nothing fails.
    virtual void Play(SoundCue cue) = 0;
};

} // namespace trivel
