/*
 * Measures and paints a short text from a table of glyph indexes and advances, built on first use
 * and kept until the font changes. Setting a text and painting it both ask signsAdvance() for the
 * width; a result of -1 sends the first to QFontMetricsF and the second to QLabel's own painting.
 * Both therefore choose the same way for the same text, font and format.
 */
#include "readoutlabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString &SignCharacters()
{
    static const QString signs = u"0123456789-+.,:() E"_s;
    return signs;
}

} // namespace

const ReadoutLabel::Signs &ReadoutLabel::signs() const
{
    if (cachedValid)
        return cached;
    // Set before the lookup can fail, so an unusable font is tried once, not at each call. The
    // early return below leaves kerned at its default of true, which makes signsAdvance() answer
    // -1.
    cachedValid = true;
    cached = {};
    cached.font = QRawFont::fromFont(font());
    const QString &characters = SignCharacters();
    const QList<quint32> glyphs = cached.font.glyphIndexesForString(characters);
    const QList<QPointF> advances = cached.font.advancesForGlyphIndexes(glyphs);
    if (!cached.font.isValid() || glyphs.size() != characters.size())
        return cached;
    const QFontMetricsF metrics(font());
    bool kerned = false;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char16_t c = characters[i].unicode();
        // The signs are all ASCII, so the character code stays within the 128 entries. Glyph 0
        // means the font lacks the character, and one such sign rules out the whole table.
        cached.glyph[c] = glyphs[i];
        cached.advance[c] = advances[i].x();
        // The layout's advance is the one the label's size hint and drawing use.
        kerned =
            kerned || glyphs[i] == 0 || metrics.horizontalAdvance(characters[i]) != advances[i].x();
    }
    // Each ordered pair is measured, since kerning depends on which character comes first: 19
    // signs make 361 measurements per font.
    for (const QChar a : characters) {
        for (const QChar b : characters) {
            kerned = kerned || metrics.horizontalAdvance(QString(a) + b) !=
                                   cached.advance[a.unicode()] + cached.advance[b.unicode()];
        }
    }
    cached.kerned = kerned;
    return cached;
}

qreal ReadoutLabel::signsAdvance(const QString &text) const
{
    // A text with other characters, as the design text shown from the start, looks nothing up.
    if (!cachedValid && std::any_of(text.cbegin(), text.cend(),
                                    [](QChar c) { return !SignCharacters().contains(c); }))
        return -1;
    const Signs &s = signs();
    if (s.kerned || textFormat() == Qt::RichText)
        return -1;
    qreal sum = 0;
    for (const QChar c : text) {
        // The size test must come first, as it keeps a code of 128 or more from indexing past the
        // table.
        if (c.unicode() >= s.glyph.size() || s.glyph[c.unicode()] == 0)
            return -1;
        sum += s.advance[c.unicode()];
    }
    return sum;
}

void ReadoutLabel::setReadout(const QString &text)
{
    setText(text);
    // Held at its size, the label asks its parent for no layout, which would measure every
    // label of the strip again; the advance rounded up is the width its size hint finds.
    qreal advance = signsAdvance(text);
    if (advance < 0)
        advance = QFontMetricsF(font()).horizontalAdvance(text);
    const QMargins margins = contentsMargins();
    // The width is rounded up so the last glyph fits: an advance of 41.3 with side margins of 2
    // and 2 gives 42 + 4 = 46.
    setFixedSize(int(std::ceil(advance)) + margins.left() + margins.right(), height());
}

void ReadoutLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = text();
    const qreal advance = signsAdvance(shown);
    // The placement below reckons with none of these settings. An indent of -1, QLabel's default,
    // passes.
    if (advance < 0 || indent() > 0 || margin() > 0 || wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    const Signs &s = signs();
    QVarLengthArray<quint32, 64> glyphs;
    QVarLengthArray<QPointF, 64> positions;
    qreal x = 0;
    for (const QChar c : shown) {
        glyphs.append(s.glyph[c.unicode()]);
        positions.append(QPointF(x, 0));
        x += s.advance[c.unicode()];
    }
    QGlyphRun run;
    run.setRawFont(s.font);
    // The run only points at the two arrays, so they must stay alive and unchanged until it is
    // drawn.
    run.setRawData(glyphs.constData(), positions.constData(), int(glyphs.size()));

    // Placed where the label lays out its one line: by the alignment within the contents.
    const QRectF area = contentsRect();
    const QFontMetricsF metrics(font());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal left = area.left();
    if (align & Qt::AlignRight)
        left = area.right() - advance;
    else if (align & Qt::AlignHCenter)
        left = area.left() + (area.width() - advance) / 2;
    qreal top = area.top();
    if (align & Qt::AlignBottom)
        top = area.bottom() - metrics.height();
    else if (align & Qt::AlignVCenter)
        top = area.top() + (area.height() - metrics.height()) / 2;

    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // Glyphs are placed by their baseline, hence the ascent added to the top of the line.
    painter.drawGlyphRun(QPointF(left, top + metrics.ascent()), run);
}

void ReadoutLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        cachedValid = false;
    QLabel::changeEvent(event);
}
