#pragma once

#include "captionfit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>

namespace captionfaults {

inline QString Name(const QWidget *control)
{
    QString caption;
    if (const auto *label = qobject_cast<const QLabel *>(control))
        caption = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        caption = button->text();
    else if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        caption = frame->title();
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(control->metaObject()->className()), caption);
}

inline bool Holds(const QRect &room, const QString &text, const QFont &font)
{
    const QSize size = QFontMetrics(font).size(Qt::TextShowMnemonic, text);
    return size.width() <= room.width() && size.height() <= room.height();
}

// The room the style gives the caption inside the control, in the control's coordinates.
inline QRect CaptionRect(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QPushButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (const auto *option = qobject_cast<const QRadioButton *>(control)) {
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        return option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
    }
    if (const auto *frame = qobject_cast<const QGroupBox *>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.lineWidth = 1;
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        return frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                              QStyle::SC_GroupBoxLabel, frame);
    }
    return control->rect();
}

inline void Collect(const QWidget *parent, const QWidget *window, bool captions,
                    QStringList &faults)
{
    QList<const QWidget *> shown;
    for (const QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isVisibleTo(window))
            shown << child;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QWidget *control = shown[i];
        const QRect at = control->geometry();
        if (!parent->rect().contains(at))
            faults << QStringLiteral("%1 at %2, %3 %4 x %5 reaches out of its parent")
                          .arg(Name(control))
                          .arg(at.x())
                          .arg(at.y())
                          .arg(at.width())
                          .arg(at.height());
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            if (at.intersects(shown[j]->geometry()))
                faults << Name(control) + QStringLiteral(" meets ") + Name(shown[j]);
        }
        if (!captions) {
            if (qobject_cast<const QGroupBox *>(control))
                Collect(control, window, captions, faults);
        } else if (const auto *label = qobject_cast<const QLabel *>(control)) {
            const QSize hint = label->sizeHint();
            if (!label->text().isEmpty() &&
                (hint.width() > at.width() || hint.height() > at.height()))
                faults << QStringLiteral("%1 needs %2 x %3, has %4 x %5")
                              .arg(Name(control))
                              .arg(hint.width())
                              .arg(hint.height())
                              .arg(at.width())
                              .arg(at.height());
        } else if (qobject_cast<const QPushButton *>(control) ||
                   qobject_cast<const QRadioButton *>(control)) {
            const auto *button = static_cast<const QAbstractButton *>(control);
            if (!Holds(CaptionRect(control), button->text(), button->font()))
                faults << Name(control) + QStringLiteral(" is cut off");
        } else if (const auto *frame = qobject_cast<const QGroupBox *>(control)) {
            const QRect title = CaptionRect(frame);
            if (!Holds(title, frame->title(), frame->font()))
                faults << Name(control) + QStringLiteral(" is cut off");
            for (const QWidget *inside : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (inside->isVisibleTo(window) && inside->geometry().intersects(title))
                    faults << Name(inside) + QStringLiteral(" meets the title of ") + Name(frame);
            Collect(frame, window, captions, faults);
        }
    }
}

} // namespace captionfaults

/// How the controls of a window (or of one part of it) fail to show their captions: a control
/// reaching out of its parent, two controls that meet, and with a font larger than the design's
/// a caption larger than its room (a label's size hint larger than the label, a button's or
/// option's text larger than what its style leaves for it, a group box's title). At the
/// design's font the design's sizes hold, though the font or its stand-in may want a pixel more.
/// Hidden controls are left out. Empty when nothing fails.
inline QStringList CaptionFaults(const QWidget *window)
{
    QStringList faults;
    captionfaults::Collect(window, window, LargerThanDesignFont(window), faults);
    return faults;
}
