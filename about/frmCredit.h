#pragma once
#include "platform/form.h"

class PictureBox;
class QEventLoop;
class QPushButton;

// The credits: a tall picture that scrolls upwards without end in a small view,
// over a notebook page that shows through wherever the credits are black.
// "Beenden" ends the whole program.
class frmCredit : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmCredit";
    frmCredit();

    PictureBox *picCredits;
    QPushButton *Command1;
    PictureBox *picForeground, *picBackground1, *picBackground2;

    // True asks the scrolling loop to end.
    bool StopCredits = false;

    // The state of one run of the scrolling loop; each run starts from zero.
    struct RollState {
        qint32 ScrollOffset = 0;
        qint16 FrameCounter = 0;
        qint32 SliceHeight = 0;
    };

    // The scrolling loop: one frame after another until StopCredits is true, with
    // the window's messages let through after each frame. The frames are paced
    // (FramesPerSecond) so that the loop does not hold a whole core.
    void RollCredits();
    static constexpr int FramesPerSecond = 60;

    // One frame of the loop: one row further, then the view drawn afresh. The loop
    // runs it once per frame; tests drive it frame by frame after restartRoll().
    void rollFrame();
    void restartRoll() { m_roll = RollState(); }
    const RollState &rollState() const { return m_roll; }
    bool isRolling() const { return m_rolling; }

    // Where the notebook page is read from. A test points it elsewhere to see the
    // opening step fail.
    static QString backgroundPicture;

protected:
    void load() override;
    bool unloading() override;
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startRolling();
    void stopRolling();
    void waitForNextFrame(int milliseconds);

    RollState m_roll;
    bool m_rolling = false;
    bool m_startQueued = false;
    QEventLoop *m_wait = nullptr;
};
