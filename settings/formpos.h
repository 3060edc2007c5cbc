#pragma once

#include <QRect>
#include <QString>

// Window placement in mapconfig.ini, section <window name> + "pos", keys "windowstate",
// "left", "top", "width", "height". Twips, outer frame.

/// What the placement procedures need of a window; the windows implement it.
class FormPlacement
{
public:
    enum State : int { Normal = 0, Minimized = 1, Maximized = 2 };

    virtual ~FormPlacement() = default;

    virtual QString formName() const = 0;
    /// The outer frame (title bar and borders included) in twips.
    virtual QRect frameTwips() const = 0;
    /// The placement of a first start, used for every piece missing or malformed in the file.
    virtual QRect designFrameTwips() const = 0;
    virtual int formState() const = 0;
    virtual void setFormState(int state) = 0;
    /// Moves and sizes the outer frame in one step.
    virtual void moveFrameTwips(const QRect &frame) = 0;
    /// False where the window system places windows itself and never tells where (Wayland):
    /// the frame's left and top are then only what the program asked for.
    virtual bool positionKnown() const { return true; }
};

/// Five reads (state, left, top, width, height), one move, then the state.
void LoadFormPos(FormPlacement &form);
/// Normal: all five keys, or all but "left" and "top" where the position is not known;
/// minimized or maximized: only "windowstate".
void SaveFormPos(const FormPlacement &form);
