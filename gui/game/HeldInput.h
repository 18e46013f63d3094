// The player's input held back while the scores are saved and played after it, as a wait that
// took no input would: no key or click acts in the middle of a save, and none is lost.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace trivel {

class HeldInput : public QObject {
public:
    HeldInput() = default;
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;
    ~HeldInput() override;

    // Holds every key, click and pointer move that reaches the application from now on.
    void Hold();
    // The input of `window` (the box that tells of the wait) goes through while the rest is held.
    void LetThrough(QWidget* window);
    // Stops holding and gives the held input back to where it was going, in its order.
    void Release();
    bool Holding() const { return holding_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool holding_ = false;
    QPointer<QWidget> through_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

} // namespace trivel
