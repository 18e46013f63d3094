// What a window says to a screen reader without being asked, and where the reader's focus rests
// while the window is the player's.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>

class QTimer;

namespace trivel {

class Announcement;

// A status bar that draws nothing, lets the mouse through and never takes the keys, holding a few
// notifications. Saying a text names the next notification with it and tells readers it has
// shown: a reader speaks a notification in a status bar as it shows, whatever it has in focus,
// without the word "notification". (Qt 6.4 tells a name or description change without the new
// text, and a reader has nothing to speak then; it has no announcement event.) They take turns
// because a reader asks for the name only when it gets round to the event, and drops an event
// when a newer one of the same object waits: quick letters would be lost, or one said twice.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    // Says `text`, now when the window is the player's, else once the reader's focus is back in
    // it (a reader speaks a returning window after what was said during its return, and would cut
    // it short). The same text twice is said twice. Texts that come faster than a reader speaks
    // them (quick typing) wait until it has had the time to say the one before, and are then said
    // together as one: a new notification cuts the one being spoken short, and a letter's result
    // would never be heard.
    void Say(const QString& text);
    // Says `text` with what waits, without waiting for the reader to be done: the player asked
    // (F2, a setting), or a dialog follows at once and would hold it back until it closes.
    void SayAtOnce(const QString& text);
    // Says `text` once a reader has had the time to take the events of a change that renamed
    // many objects at once (a change of script renames every letter button): a reader that finds
    // more than fifty events waiting when the window's focus comes back drops the notifications
    // among them, and the change would never be heard. Said earlier only with a text the player
    // asks for meanwhile.
    void SayAfterRenames(const QString& text);
    // How long a reader is given for the events of such a change, in milliseconds.
    static constexpr qint64 RenamesTime = 1500;
    // Keys pressed closer together than this, in milliseconds, are typed in one go. A reader cuts
    // what it says at every key to echo it, so a key after a longer pause leaves nothing to wait
    // for: its result is said at once. Held back for the cut text's time, it came just as the
    // player pressed the next key, which cut it in turn, and was never heard.
    static constexpr qint64 TypingGap = 1000;
    // A key that cuts, within this time, the text said since the key before has that text said
    // again with what follows: the first letter of a run was lost to the second key.
    // The last text said, or waiting to be.
    const QString& Said() const { return said_; }
    bool Waiting() const { return !waiting_.isEmpty(); }

    // Says what waits for the reader to be done with the text before, once the clock says it is
    // (a timer calls it then).
    void SpeakWhenDue();
    // A key pressed in the window (seen by a filter on the application): the reader stops
    // speaking to echo it.
    void KeyPressed();

    // The clock that paces the texts, in milliseconds. Unset, the texts are paced by a monotonic
    // clock while an assistive tool listens, and not at all otherwise. Set, they are always paced
    // by it (tests drive it by hand).
    using Clock = std::function<qint64()>;
    static void SetClock(Clock clock);
    // Roughly how long a reader takes to speak `text` at its usual rate, in milliseconds.
    static qint64 SpeakingTime(const QString& text);

    // Said when the reader's focus comes to the window and nothing else waits (how to begin, while
    // no game runs); empty: nothing.
    void SetFocusHint(const QString& hint) { focusHint_ = hint; }

    // Where the reader's focus rests in the window: the announcer itself unless set.
    void SetReadingHome(QWidget* home) { home_ = home; }
    // Puts the reader's focus on the home, when the window is active and no dialog shows over it,
    // and says what waits.
    void TakeReadingFocus();
    // The same, once the events being handled now are done (the window has just come back, a
    // menu has just closed and the toolkit gives the window its focus back); what is said until
    // then waits for it.
    void TakeReadingFocusSoon();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool WindowIsPlayers() const;
    void Speak(bool atOnce = false);

    std::array<Announcement*, 4> notifications_{};
    std::size_t next_ = 0;
    QWidget* home_ = nullptr;
    QString said_;
    QStringList waiting_;
    bool holding_ = false;
    QString focusHint_;
    // When the reader is done with the last text spoken, by the pacing clock.
    qint64 busyUntil_ = 0;
    // Until when a change that renamed many objects holds what is said, whatever key comes.
    qint64 renamesUntil_ = 0;
    // When the last key was pressed in the window, by the pacing clock; none yet below 0.
    qint64 lastKeyAt_ = -1;
    // The last text spoken and when, to be said again when a key cuts it at once.
    QString lastSpoken_;
    qint64 spokenAt_ = 0;
    QTimer* paceTimer_ = nullptr;
};

// A notification an announcer holds; its name is what it was last given to say.
class Announcement : public QWidget {
    Q_OBJECT
public:
    explicit Announcement(Announcer* announcer);

    const QString& Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }

private:
    QString text_;
};

// Gives the reader's focus back to the announcer of `window`, when it has one, once the events
// being handled now are done: a dialog over the window has closed.
void ReturnReadingFocus(QWidget* window);

} // namespace trivel
