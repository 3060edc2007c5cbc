/*
 * Restores and saves a window's frame and state through the ini file, reaching the window only
 * through an interface. Loading replaces each unusable number by the design value, moves the
 * frame, then sets the state. Saving a minimized or maximized window leaves the frame keys alone,
 * so the file keeps the last normal frame for the next load.
 */
#include "formpos.h"

#include "inifile.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

/// False when right or bottom of the rectangle would lie beyond the int range.
bool representable(int left, int top, int width, int height)
{
    const auto fits = [](qint64 start, qint64 size) {
        // QRect's right edge is left + width - 1: left 2147483647 fits with width 1 but not with
        // 2. The sum is 64-bit because in int it could overflow.
        const qint64 last = start + size - 1;
        return last >= std::numeric_limits<int>::min() && last <= std::numeric_limits<int>::max();
    };
    return fits(left, width) && fits(top, height);
}

} // namespace

void LoadFormPos(FormPlacement &form)
{
    const QString section = form.formName() + u"pos"_s;
    const QRect design = form.designFrameTwips();
    const auto state = IniByte(ReadIni(section, u"windowstate"_s, ConfigPath()));
    const int left = IniInt(ReadIni(section, u"left"_s, ConfigPath())).value_or(design.left());
    const int top = IniInt(ReadIni(section, u"top"_s, ConfigPath())).value_or(design.top());
    const int width = IniInt(ReadIni(section, u"width"_s, ConfigPath())).value_or(design.width());
    const int height =
        IniInt(ReadIni(section, u"height"_s, ConfigPath())).value_or(design.height());
    // Values fall back one by one above, but a frame out of range is dropped whole.
    form.moveFrameTwips(representable(left, top, width, height) ? QRect(left, top, width, height)
                                                                : design);
    // A missing state or one above 2, such as 3, opens the window as Normal.
    const bool known = state && *state <= FormPlacement::Maximized;
    form.setFormState(known ? int(*state) : int(FormPlacement::Normal));
}

void SaveFormPos(const FormPlacement &form)
{
    const QString section = form.formName() + u"pos"_s;
    const int state = form.formState();
    switch (state) {
    case FormPlacement::Normal: {
        const QRect frame = form.frameTwips();
        WriteIni(section, u"windowstate"_s, u"0"_s, ConfigPath());
        if (form.positionKnown()) {
            WriteIni(section, u"left"_s, QString::number(frame.left()), ConfigPath());
            WriteIni(section, u"top"_s, QString::number(frame.top()), ConfigPath());
        }
        WriteIni(section, u"width"_s, QString::number(frame.width()), ConfigPath());
        WriteIni(section, u"height"_s, QString::number(frame.height()), ConfigPath());
        break;
    }
    case FormPlacement::Minimized:
    case FormPlacement::Maximized:
        WriteIni(section, u"windowstate"_s, QString::number(state), ConfigPath());
        break;
    // An unknown state writes nothing, so the stored placement stays.
    default:
        break;
    }
}
