#pragma once

#include "pixelcorners.h"

#include <QList>
#include <QString>

// Lining up, sizing and spacing the chosen areas. Every command takes the chosen areas in the
// order they were chosen and gives back their new corners in the same order, each area's
// corner order kept: an area drawn from its lower right still has its larger numbers first.

enum class ArrangeCommand {
    AlignLeft,
    AlignRight,
    AlignTop,
    AlignBottom,
    AlignHorizontalCentres,
    AlignVerticalCentres,
    SameWidth,
    SameHeight,
    SameSize,
    DistributeHorizontally,
    DistributeVertically,
};

inline constexpr ArrangeCommand ArrangeCommands[] = {
    ArrangeCommand::AlignLeft,
    ArrangeCommand::AlignRight,
    ArrangeCommand::AlignTop,
    ArrangeCommand::AlignBottom,
    ArrangeCommand::AlignHorizontalCentres,
    ArrangeCommand::AlignVerticalCentres,
    ArrangeCommand::SameWidth,
    ArrangeCommand::SameHeight,
    ArrangeCommand::SameSize,
    ArrangeCommand::DistributeHorizontally,
    ArrangeCommand::DistributeVertically,
};

/// The command's caption, also the name of its undo step: "Align Left", "Same Size", ...
QString ArrangeCommandName(ArrangeCommand command);

/// How many chosen areas the command needs; with fewer it is disabled. Aligning and sizing
/// need 2, distributing 3 (with two there is only one gap and nothing moves).
int MinimumAreas(ArrangeCommand command);

/// The chosen areas' new corners, moved and sized in whole pixels.
///
/// Align moves each area, its size kept, to the extreme edge of the chosen areas: Align Left
/// to the leftmost left edge, Align Bottom to the lowest bottom edge. The centres align to
/// the centre of the box around all of them, Horizontal Centres along x and Vertical Centres
/// along y; an area that cannot be centred to the pixel lands half a pixel left or up.
///
/// Same Width, Height and Size give every area the width and/or height of the first chosen,
/// its left and top edges kept, so its right and bottom edges move.
///
/// Distribute keeps the areas in the order of their left (top) edges, ties by their right
/// (bottom) edges, leaves the first and the last where they are and makes the gaps between
/// neighbours equal; a remainder of whole pixels goes one each to the first gaps. When the
/// areas are together wider than the span the gaps come out negative: the order is kept and
/// the areas overlap, none is dropped.
///
/// With fewer areas than MinimumAreas the corners come back unchanged; an area the command
/// leaves where it is comes back equal, so its stored texts need not be rewritten.
QList<PixelCorners> Arrange(ArrangeCommand command, const QList<PixelCorners> &areas);

/// How far Duplicate puts the copies to the right and down, in picture pixels.
inline constexpr int DuplicateOffset = 8;

/// The areas moved DuplicateOffset right and down, corner order kept. Nothing is clamped: a
/// copy of an area at the picture's edge may lie partly outside it, which the check reports.
QList<PixelCorners> Duplicated(const QList<PixelCorners> &areas);
