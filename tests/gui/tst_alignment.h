/*
 * Declares the test class for the area alignment dialog, along with the helpers its test sources
 * share. The tests work on global state: setAreas fills the table and the area count, open() then
 * brings up the dialog, and the tests drive its sliders and compare the table with what they
 * expect. The areas therefore have to be set before the dialog is opened.
 */
#pragma once

#include "frmmap.h"
#include "frmmapnewareaalignment.h"
#include "guitest.h"
#include "mapdata.h"

#include <QLabel>
#include <QObject>

#include <array>

using Corners = std::array<int, 4>; // X1, Y1, X2, Y2
using AreaList = QList<Corners>;

// The red component is the lowest byte; read as a QRgb, the same value would be blue.
inline constexpr std::int32_t Red = 0x0000FF;
inline constexpr int PictureWidth = 400;
inline constexpr int PictureHeight = 300;

extern const AreaList ThreeAreas;

/// Writes the areas into rows 1 and up, with hotspot names, and sets RectCount.
void setAreas(const AreaList &areas);
Corners corners(int row);
/// Empty when equal, otherwise the first cell that differs.
QString tableDiff(const RectTable &actual, const RectTable &expected);
/// A vertical side of an outline at x, from top to bottom, shown in Red.
bool verticalSideDrawn(int x, int top, int bottom);

class tst_Alignment : public QObject
{
    Q_OBJECT

private:
    frmMapNewAreaAlignment *open();
    // Looked up afresh at each call, because closing deletes the dialog and reopening makes
    // another; null once the deletion has run.
    frmMapNewAreaAlignment *dialog() const { return Loaded<frmMapNewAreaAlignment>(); }
    // Indices 0 to 3 are X1, Y1, X2 and Y2, and 4 is the area number. Needs a loaded dialog.
    VbScrollBar *slider(int index) const { return dialog()->scrMapNewAreaAlignment[index]; }
    QString label(int index) const { return dialog()->lblMapNewAreaAlignment[index]->text(); }
    QStringList valueLabels() const;
    QList<int> sliderValues() const;
    void chooseGroup();

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initialState_data();
    void initialState();
    void windowAndFont();
    void captionsFitTheFont_data();
    void captionsFitTheFont();
    void firstShowing_data();
    void firstShowing();
    void loadNestsEachCorner_data();
    void loadNestsEachCorner();
    void opening_data();
    void opening();
    void focusOrder_data();
    void focusOrder();
    void noDefaultOrCancelButton();
    void chooseAnotherArea();
    void loadRoundsHalfToEven_data();
    void loadRoundsHalfToEven();
    void individualTop_data();
    void individualTop();
    void individualDragFollowsThumb();
    void groupSetsOneColumnOfEveryArea_data();
    void groupSetsOneColumnOfEveryArea();
    void groupDragFollowsThumb();
    void negativeSizeLabels_data();
    void negativeSizeLabels();
    void modeSwitch();
    void placement();
    void closing_data();
    void closing();
    void reopeningAfterNewArea();
    void noAreas_data();
    void noAreas();
};
