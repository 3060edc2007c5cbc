#pragma once

#include "mapcheck.h"
#include "pixelcorners.h"
#include "recovery.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>

class QTextDocument;
class QTimer;
class QUndoStack;

/// The map being made, as one object: its areas and map record (held in the program-wide
/// Rects, RectCount, RectColor and MapInfo, which every window may read), the skin code text,
/// the history of its changes, its saved state, its recovery file and the areas chosen. It is
/// the only writer of the map: the windows change it through its named edits (mapedits.cpp),
/// each of which records its own undo step and writes the code pane anew only when the map
/// changed, and follow it through its signals.
class MapDocument : public QObject
{
    Q_OBJECT
public:
    /// code is the text the code pane shows and File > Save writes.
    explicit MapDocument(QTextDocument *code, QObject *parent = nullptr);

    QTextDocument *code() const { return codeText; }
    /// The areas and the map record with the skin code text.
    MapRecord record() const;
    bool hasUnsavedChanges() const;
    /// The skin code the map was opened from or last saved to; empty for a new map.
    const QString &file() const { return savedFile; }
    QUndoStack *undoStack() const { return history; }

    /// Writes the whole skin code anew from the areas and the map record. The edits call it
    /// themselves; it is public for tests that lay out a table of their own.
    void rebuildCode();
    /// The areas changed in place, as a preview or before they are named: redraws them.
    void areasEdited();
    /// How a change joins the history: a step of its own, or one of a run of quick steps
    /// (nudges) that undo as one.
    enum class Step { Own, StartsRun, ContinuesRun };
    /// Puts the map back as it was recorded.
    void restore(const MapRecord &map);
    /// A new map is on show: no history, nothing unsaved, no recovery file; file is the skin
    /// code it came from, if any.
    void opened(const QString &file = {});
    /// A map from a recovery file: no history, and all of it unsaved.
    void recovered(const MapRecord &map);
    /// The skin code text was written to file.
    void saved(const QString &file);
    /// Removes the areas of the given rows; later areas move up. One undo step.
    void deleteAreas(QList<int> rows);

    /// The size of the picture the areas lie on; empty without one.
    QSize pictureSize() const { return picture; }
    /// Checks the map as it stands on a picture of this size, as the skin's program reads it.
    void check(QSize pictureSize);
    /// The findings of the last check.
    const QList<MapFinding> &findings() const { return found; }
    /// Goes up at every check, so a follower can tell new findings from those it shows.
    int checkRun() const { return checks; }

    /// The chosen areas' numbers, in area order.
    const QList<int> &chosen() const { return chosenAreas; }
    /// Numbers outside 1..RectCount are dropped.
    void setChosen(QList<int> areas);

    // The named edits. Texts set on an area are (column, text) pairs.
    using AreaTexts = QList<std::pair<int, QString>>;
    using Corners = QList<std::pair<int, PixelCorners>>;

    /// A new picture is on show with no areas; the pane is emptied.
    void newPicture(const QString &path, const QString &title);
    /// The author named the new map: the code pane gets its credit and image lines.
    void newMap(const QString &author);
    /// A skin code file opened: its author and areas, and the outline colour when it has areas.
    void openSkinCode(const QString &file, const QString &author,
                      const QList<std::array<QString, RectColumns>> &rows, std::int32_t color);

    /// A band starts at its first corner: the outlines take color while it lasts.
    void beginBand(std::int32_t color);
    /// The band is given up: the outlines take their colour back.
    void giveUpBand();
    /// The band's second corner makes a new area, still to be named. False when the map holds
    /// all it may: the count stands one over, as the design has it while the author is told,
    /// until refuseArea().
    bool beginArea(const std::array<QString, 4> &corners);
    void refuseArea();
    /// The new area gets its texts: one undo step from before its band.
    void nameArea(const AreaTexts &texts);
    /// The new area is not kept.
    void giveUpArea();
    /// Sets the texts of an area; one undo step, none when they are the same.
    void renameArea(int area, const AreaTexts &texts);

    /// A drag of areas on the picture starts from the map as it is.
    void beginDrag();
    /// The dragged areas take these corners, without a step yet.
    void dragCorners(const Corners &corners);
    /// The dragged areas are back where they started, with their texts as they were.
    void dragBack(const QList<int> &areas);
    /// The drag is given up: the map goes back to where it began.
    void giveUpDrag();
    /// The drag ends: one step from its start, none when nothing moved.
    void endDrag(const QString &name);
    /// A key press moves or resizes areas; quick presses make one run.
    void nudge(const Corners &corners, const QString &name, Step step);

    /// An arrange command moved these areas: one step.
    void arrange(const QString &name, const Corners &corners);
    /// Adds areas after the last one and chooses them: one step; false, and nothing added,
    /// when the map would hold more than it may.
    bool addAreas(const QList<std::array<QString, RectColumns>> &rows, const QString &name);

    /// Area Alignment opens on the map as it is.
    void beginAlignment();
    /// Area Alignment's preview sets one corner number of an area, or of every area for 0.
    void alignCorner(int area, int column, int value);
    /// Area Alignment closes: OK keeps the preview as one step, Cancel puts the corners back.
    void endAlignment(bool cancel);

signals:
    /// The areas, their names or their outline colour changed.
    void areasChanged();
    /// The title's part changed: the file, or whether anything is unsaved.
    void savedStateChanged();
    void chosenChanged();
    /// The recovery file was written after a change, or could not be, for error.
    void recoveryWritten(bool kept, const QString &error);

private:
    /// One undo step from before to the map as it is now; none when nothing changed. A step
    /// that continues a run joins the last step when that one started or continued it.
    void commit(const QString &name, const MapRecord &before, Step step = Step::Own);
    /// Sets the corners of areas to whole numbers, without a step of its own.
    void setCorners(const Corners &corners);
    /// After every change: the saved state, the recovery file, the areas' followers.
    void changed();
    void keepRecovery();
    void setCodeText(const QString &text);

    QTextDocument *codeText;
    QUndoStack *history;
    QTimer *typingPause;
    MapRecord savedMap;
    QString savedFile;
    QList<int> chosenAreas;
    QSize picture;
    QList<MapFinding> found;
    int checks = 0;
    // The open edits' starting points: the band's, the drag's and the alignment's.
    std::int32_t colorBeforeBand = 0;
    MapRecord newAreaBefore;
    MapRecord dragBefore;
    MapRecord alignmentBefore;
};
