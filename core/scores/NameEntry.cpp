// The typing of a score table row's name: keys to code page 1250 characters, the ten-character
// limit, Backspace, Enter and the warning about what the code page cannot hold.
#include "NameEntry.h"

#include "CodePage1250.h"
#include "KeyFolding.h"
#include "ScoreTable.h"

namespace trivel {

namespace {

bool IsControl(char32_t ch) {
    // 127 is a control character too; it never makes a name.
    return ch < 0x20 || ch == 0x7F;
}

// A keyboard sends only Unicode characters; anything else is told as the replacement character,
// so that the warning stays valid UTF-8.
char32_t TellableChar(char32_t ch) {
    const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
    return surrogate || ch > 0x10FFFF ? U'\uFFFD' : ch;
}

} // namespace

void NameEntry::Start() {
    typing_ = true;
    name_.clear();
    refused_.clear();
    warning_.clear();
}

NameEntry::Outcome NameEntry::Press(char32_t key) {
    if (!typing_) {
        return Outcome::Ignored;
    }
    if (key == Backspace) {
        if (name_.empty()) {
            return Outcome::Ignored;
        }
        name_.pop_back();
        return Outcome::Erased;
    }
    if (key == Enter) {
        Confirm(Confirmation::Enter);
        return Outcome::Confirmed;
    }
    if (IsControl(key)) {
        return Outcome::Ignored;
    }
    // A Serbian Cyrillic letter is kept in its Latin spelling, and a character neither can write
    // is dropped rather than stored as some other byte.
    const std::string chars = NameCharsCp1250(key);
    if (chars.empty()) {
        refused_ += EncodeUtf8(TellableChar(key));
        return Outcome::Refused;
    }
    // The ten characters count what is stored: a Љ stored as "Lj" goes in whole or not at all, so
    // a name never ends in half a letter.
    if (name_.size() + chars.size() > static_cast<std::size_t>(NameCapacity)) {
        return Outcome::NoRoom;
    }
    name_ += chars;
    return Outcome::Added;
}

void NameEntry::Confirm(Confirmation how) {
    if (!typing_) {
        return;
    }
    typing_ = false;
    // A name the table cannot hold is not stored empty: the row keeps the default name. At the
    // session's end an empty name takes it too, since nobody chose to leave it empty.
    const bool cannotHold = name_.empty() && !refused_.empty();
    if (cannotHold || (how == Confirmation::SessionEnd && name_.empty())) {
        name_ = DefaultPlayerName;
    }
    warning_.clear();
    if (how != Confirmation::Enter || refused_.empty()) {
        return;
    }
    warning_ = cannotHold ? "Ime „" + refused_ +
                                "” ne može da se upiše u tabelu: tabela čuva samo slova kodne "
                                "strane 1250 (latinica). Red dobija ime " +
                                DefaultPlayerName + "."
                          : "Znakovi „" + refused_ +
                                "” ne mogu da se upišu u tabelu: tabela čuva samo slova kodne "
                                "strane 1250 (latinica), pa su izostavljeni.";
}

std::string NameEntry::NameUtf8() const {
    return Cp1250ToUtf8(name_);
}

std::string NameEntry::ShownCp1250() const {
    return typing_ ? name_ + Cursor : name_;
}

} // namespace trivel
