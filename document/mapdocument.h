#pragma once

#include "pixelcorners.h"
#include "recovery.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <utility>

class QTextDocument;
class QTimer;
class QUndoStack;

/// The map being made, as one object: its areas and map record (held in the program-wide
/// Rects, RectCount, RectColor and MapInfo, which the dialogs read and write directly), the
/// skin code text, the history of its changes, its saved state, its recovery file and the
/// areas chosen. The windows change it through these calls and follow it through its signals.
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

    /// Writes the whole skin code anew from the areas and the map record.
    void rebuildCode();
    /// The areas changed in place, as a preview or before they are named: redraws them.
    void areasEdited();
    /// How a change joins the history: a step of its own, or one of a run of quick steps
    /// (nudges) that undo as one.
    enum class Step { Own, StartsRun, ContinuesRun };
    /// One undo step from before to the map as it is now; none when nothing changed. A step
    /// that continues a run joins the last step when that one started or continued it.
    void commit(const QString &name, const MapRecord &before, Step step = Step::Own);
    /// Sets the corners of areas to whole numbers (an edit on the picture), without a step of
    /// its own.
    void setCorners(const QList<std::pair<int, PixelCorners>> &corners);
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

    /// The chosen areas' numbers, in area order.
    const QList<int> &chosen() const { return chosenAreas; }
    /// Numbers outside 1..RectCount are dropped.
    void setChosen(QList<int> areas);

    /// The map before the area now being named was drawn, and before the alignment now open.
    MapRecord newAreaBefore;
    MapRecord alignmentBefore;

signals:
    /// The areas, their names or their outline colour changed.
    void areasChanged();
    /// The title's part changed: the file, or whether anything is unsaved.
    void savedStateChanged();
    void chosenChanged();
    /// The recovery file was written after a change, or could not be, for error.
    void recoveryWritten(bool kept, const QString &error);

private:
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
};
