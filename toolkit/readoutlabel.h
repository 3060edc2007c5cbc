#pragma once

#include <QLabel>
#include <QRawFont>

#include <array>

/// A label for a text that changes with every pointer move: coordinates, digits and a few
/// signs. It is sized to its text by adding up the characters' advances and draws the text
/// from glyphs looked up once per font, so a new text costs neither a layout of the window nor
/// shaping. A text with other characters, or a font that kerns between the signs, is laid out
/// and drawn as any label's.
class ReadoutLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    /// Shows the text at the width it needs, keeping the label's left edge and height.
    void setReadout(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Signs
    {
        QRawFont font;
        std::array<quint32, 128> glyph{}; // 0: not one of the signs
        std::array<qreal, 128> advance{};
        bool kerned = true;
    };
    const Signs &signs() const;
    /// The sum of the text's advances, or -1 where it has to be laid out.
    qreal signsAdvance(const QString &text) const;

    mutable Signs cached;
    mutable bool cachedValid = false;
};
