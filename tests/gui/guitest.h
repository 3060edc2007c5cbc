#pragma once

#include "frmmap.h"
#include "picturebox.h"
#include "toolkit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>

/// The centre of one part of a scroll bar (arrow, track, thumb), where its style lays it out.
inline QPoint subControlCentre(const QScrollBar *bar, QStyle::SubControl control)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar).center();
}

/// A close request from the window system (close box, Alt+F4), not from the program: it goes
/// through the window, so an accepted close also hides the window.
inline void userClose(QWidget *window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(window->windowHandle(), &event);
}

/// The window system's close event handed to the widget itself: only its close handling runs.
inline void userCloseEvent(QWidget *window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // sendEvent would clear the spontaneous flag
    QCoreApplication::instance()->notify(window, &close);
}

/// Runs what is already queued (posted events, zero timers, the window system's events), so
/// that a check that something did not happen can only fail if it would ever happen.
inline void flushPendingWork()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

/// Counts the events of one type that a widget receives, before the widget handles them.
class EventCounter : public QObject
{
public:
    EventCounter(QObject *watched, QEvent::Type type) : QObject(watched), type(type)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == type)
            ++count;
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type;
};

/// The map window shown; a test cannot go on without it.
inline frmMap &showMap()
{
    frmMap &map = Form<frmMap>();
    map.show();
    if (!QTest::qWaitForWindowExposed(&map))
        qFatal("map window not exposed");
    return map;
}

/// A picture of one colour on a picture surface, shown as an opened image leaves it.
inline void showPlainPicture(PictureBox *surface, QSize size, const QColor &colour = Qt::white)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    surface->setPicture(picture);
    surface->show();
}
