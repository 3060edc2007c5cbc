/*
 * Shows a small window of ship pictures that can be dragged about inside it with Qt drag and drop.
 * A left press on a picture starts a drag whose data names the picture and carries this window's
 * own token. The drop comes back through the palette or through Picture1, where dragSource turns
 * the data into a widget again and moveTwips places it. Design positions and mouse positions are
 * in twips and become pixels only when a widget is placed or something is drawn. Labels and lines
 * are not widgets but painted, so drops on labels are refused by a hit test.
 */
#include "frmships.h"

#include "numbers.h"

#include <QAction>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr auto ShipFormat = "application/x-plindar-ship"_L1;
// Client area in twips. At 15 twips per pixel it is 261 by 190 pixels, placed at 133, 69.
constexpr QRect DesignClient(1995, 1035, 3915, 2850);
// Side of a picture in twips, 41 pixels at 15 twips per pixel.
constexpr int PictureSize = 615;

// One row of the picture table. The member pointer lets the constructor fill the matching public
// field from a loop; the image name serves both as resource name and as accessible name.
struct PictureDesign
{
    ShipPicture *frmShips::*control;
    const char *name;
    QPoint home;
    const char *image;
};

// The order matters: pictures are created in this order, and a later child widget lies above an
// earlier one where they overlap.
constexpr std::array<PictureDesign, 9> Pictures{{
    {&frmShips::Picture1, "Picture1", {240, 840}, "sailboat"},
    {&frmShips::Picture2, "Picture2", {960, 840}, "speedboat"},
    {&frmShips::Picture3, "Picture3", {1680, 840}, "tugboat"},
    {&frmShips::Picture4, "Picture4", {2400, 840}, "cargo"},
    {&frmShips::Picture5, "Picture5", {240, 2040}, "liner"},
    {&frmShips::Picture6, "Picture6", {960, 2040}, "warship"},
    {&frmShips::Picture7, "Picture7", {1680, 2040}, "submarine"},
    {&frmShips::Picture8, "Picture8", {2400, 2040}, "carrier"},
    {&frmShips::Picture9, "Picture9", {3120, 1320}, "binoculars"},
}};

// Caption and place of a painted label. The rectangle is used twice, for drawing the text and in
// onLabel for refusing drops.
struct LabelDesign
{
    const char *caption;
    QRect twips;
};

constexpr std::array<LabelDesign, 10> Labels{{
    {"Drag / Drop into your image", {240, 120, 2055, 255}},
    {"Ship1:", {240, 480, 495, 255}},
    {"Ship2:", {960, 480, 495, 255}},
    {"Ship3:", {1680, 480, 495, 255}},
    {"Ship4:", {2400, 480, 495, 255}},
    {"Ship5:", {240, 1680, 495, 255}},
    {"Ship6:", {960, 1680, 495, 255}},
    {"Ship7:", {1680, 1680, 495, 255}},
    {"Ship8:", {2400, 1680, 495, 255}},
    {"Spec", {3120, 960, 375, 255}},
}};

// End points in twips. The first line divides the two rows of ships; the other twelve trace the
// outline round the pictures, left open at the top from x 120 to 2400, where the heading stands.
constexpr std::array<std::array<QPoint, 2>, 13> Lines{{
    {{{240, 1560}, {3000, 1560}}},
    {{{3120, 2400}, {3120, 2760}}},
    {{{120, 2760}, {3120, 2760}}},
    {{{120, 360}, {120, 2760}}},
    {{{3600, 2040}, {3840, 2040}}},
    {{{3840, 1200}, {3840, 2040}}},
    {{{3840, 1200}, {3600, 1200}}},
    {{{3600, 840}, {3600, 1200}}},
    {{{3120, 840}, {3600, 840}}},
    {{{2400, 360}, {3120, 360}}},
    {{{3120, 840}, {3120, 360}}},
    {{{3600, 2400}, {3600, 2040}}},
    {{{3600, 2400}, {3120, 2400}}},
}};

/// Arial 8.25 pt underlined. Where Arial is missing the font system puts its own sans in
/// its place, a twin of Arial's widths where it has one, which the label sizes were made for.
QFont labelFont()
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(8.25);
    font.setUnderline(true);
    return font;
}

// Scales a position only, without moving its origin: pixel 10 of a widget becomes 150 at 15 twips
// per pixel, still relative to that widget.
QPointF toTwips(const QWidget *widget, QPointF pixels)
{
    return {pixels.x() * TwipsPerPixelX(widget), pixels.y() * TwipsPerPixelY(widget)};
}

} // namespace

ShipPicture::ShipPicture(const QString &name, const QString &imageFile, frmShips *palette)
    : QWidget(palette), palette(palette), picture(imageFile)
{
    // The drag data carries this name, and dragSource finds the picture by it, so it must be
    // unique within the palette.
    setObjectName(name);
    // Filled so that the labels and lines painted on the palette do not show through where the
    // image leaves the picture uncovered.
    setAutoFillBackground(true);
    // Every picture holds a drag over it, so that the palette behind never sees the drop.
    setAcceptDrops(true);
}

void ShipPicture::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter(this).drawImage(0, 0, picture);
}

void ShipPicture::mousePressEvent(QMouseEvent *event)
{
    const int button = VbButton(event->button());
    // Buttons that VbButton maps to 0 are not reported.
    if (button == 0)
        return;
    const QPointF at = toTwips(this, event->position());
    emit MouseDown(button, VbShift(event->modifiers()), float(at.x()), float(at.y()));
}

void ShipPicture::mouseReleaseEvent(QMouseEvent *event)
{
    const int button = VbButton(event->button());
    if (button == 0)
        return;
    const QPointF at = toTwips(this, event->position());
    emit MouseUp(button, VbShift(event->modifiers()), float(at.x()), float(at.y()));
}

void ShipPicture::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts even when drops are not taken. If entry were refused, Qt would offer the drag to the
    // parent, and the palette would take a drop made over this picture.
    event->setAccepted(palette->dragSource(event->mimeData()) != nullptr);
}

void ShipPicture::dragMoveEvent(QDragMoveEvent *event)
{
    event->setAccepted(takesDrops && palette->dragSource(event->mimeData()));
}

void ShipPicture::dropEvent(QDropEvent *event)
{
    QWidget *source = takesDrops ? palette->dragSource(event->mimeData()) : nullptr;
    if (!source) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const QPointF at = toTwips(this, event->position());
    emit DragDrop(source, float(at.x()), float(at.y()));
}

// The token is new for each palette, so a drag from another instance is not recognised. A UUID
// contains no space, which leaves the space free as separator in dragData.
frmShips::frmShips()
    : VbForm("frmShips"), dragToken(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{
    setWindowTitle(u"ShipSets"_s);
    setAcceptDrops(true);
    const QRect client = twipsToPixels(DesignClient);
    setFixedClientSize(client.width(), client.height());
    setGeometry(client);

    for (const PictureDesign &design : Pictures) {
        auto *picture =
            new ShipPicture(QString::fromLatin1(design.name),
                            u":/ships/%1.xpm"_s.arg(QLatin1StringView(design.image)), this);
        picture->setGeometry(twipsToPixels({design.home, QSize(PictureSize, PictureSize)}));
        toolkit::announceAs(picture, QAccessible::Graphic);
        picture->setAccessibleName(QString::fromLatin1(design.image));
        this->*design.control = picture;
    }

    // Picture1 alone takes drops, records where it was grabbed and offers the popup menu. The
    // others only start a drag on the left button.
    Picture1->setTakesDrops(true);
    connect(Picture1, &ShipPicture::MouseDown, this, &frmShips::Picture1_MouseDown);
    connect(Picture1, &ShipPicture::MouseUp, this, &frmShips::Picture1_MouseUp);
    connect(Picture1, &ShipPicture::DragDrop, this, &frmShips::Picture1_DragDrop);
    for (ShipPicture *picture : pictures()) {
        if (picture == Picture1)
            continue;
        connect(picture, &ShipPicture::MouseDown, this, [this, picture](int button) {
            if (button == 1)
                startDrag(picture);
        });
    }

    mnuPopUp = new QMenu(this);
    mnuPopUp->setObjectName(u"mnuPopUp"_s);
    mnuFront = mnuPopUp->addAction(u"Send to &Front"_s);
    mnuFront->setObjectName(u"mnuFront"_s);
    mnuBack = mnuPopUp->addAction(u"Send to &Back"_s);
    mnuBack->setObjectName(u"mnuBack"_s);
    connect(mnuFront, &QAction::triggered, this, &frmShips::mnuFront_Click);
    connect(mnuBack, &QAction::triggered, this, &frmShips::mnuBack_Click);
}

QRect frmShips::designFrameTwips() const
{
    return DesignClient;
}

// Builds the token, a space and the picture's name. The caller takes over the object; in startDrag
// it passes to the QDrag.
QMimeData *frmShips::dragData(const QWidget *picture) const
{
    auto *data = new QMimeData;
    data->setData(ShipFormat, dragToken + ' ' + picture->objectName().toLatin1());
    return data;
}

ShipPicture *frmShips::dragSource(const QMimeData *data) const
{
    if (!data)
        return nullptr;
    // Data without this format comes back empty and does not split into two parts, so it is turned
    // away here just like a foreign token.
    const QList<QByteArray> parts = data->data(ShipFormat).split(' ');
    if (parts.size() != 2 || parts[0] != dragToken)
        return nullptr;
    return findChild<ShipPicture *>(QString::fromLatin1(parts[1]), Qt::FindDirectChildrenOnly);
}

std::array<ShipPicture *, 9> frmShips::pictures() const
{
    return {Picture1, Picture2, Picture3, Picture4, Picture5,
            Picture6, Picture7, Picture8, Picture9};
}

void frmShips::Picture1_MouseDown(int button, int shift, float x, float y)
{
    Q_UNUSED(shift)
    if (button == 1) {
        // The grab point must be stored before startDrag, which returns only after the drop
        // handlers have used it. It is kept in whole twips: 112.5 becomes 112.
        DragOffsetX = RoundHalfEven(x);
        DragOffsetY = RoundHalfEven(y);
        startDrag(Picture1);
    } else {
        // Set before the menu opens, because popup returns at once and the chosen action later
        // reads the target.
        PopupTarget = Picture1;
        mnuPopUp->popup(QCursor::pos());
    }
}

// The drag loop ends the drag and delivers the drop on the left button's release itself;
// the release reaches Picture1 only afterwards, with nothing left to do for any button.
void frmShips::Picture1_MouseUp(int, int, float, float) {}

// Subtracting the grab point keeps the picture under the cursor as it was held: grabbed at 150 and
// dropped at 1500, its left edge goes to 1350.
void frmShips::Form_DragDrop(QWidget *source, float x, float y)
{
    moveTwips(source, double(x) - DragOffsetX, double(y) - DragOffsetY);
}

void frmShips::Picture1_DragDrop(QWidget *source, float x, float y)
{
    // The drop position is relative to Picture1, so its own place is added first. With Picture1 at
    // 240, grabbed at 150 and dropped on itself at 300, the new left edge is 390, a move of 150.
    moveTwips(source, double(x) + Picture1->x() * TwipsPerPixelX(this) - DragOffsetX,
              double(y) + Picture1->y() * TwipsPerPixelY(this) - DragOffsetY);
}

void frmShips::mnuFront_Click()
{
    // Null until the menu has been opened once, and again if the picture is destroyed.
    if (PopupTarget)
        PopupTarget->raise();
}

void frmShips::mnuBack_Click()
{
    if (PopupTarget)
        PopupTarget->lower();
}

void frmShips::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // Width 0 is a cosmetic pen, one pixel wide at every scale.
    painter.setPen(QPen(palette().windowText().color(), 0));
    for (const auto &[from, to] : Lines)
        painter.drawLine(twipsToPixels(from), twipsToPixels(to));
    painter.setFont(labelFont());
    for (const LabelDesign &label : Labels)
        painter.drawText(twipsToPixels(label.twips), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromLatin1(label.caption));
}

void frmShips::dragEnterEvent(QDragEnterEvent *event)
{
    event->setAccepted(dragSource(event->mimeData()) != nullptr);
}

void frmShips::dragMoveEvent(QDragMoveEvent *event)
{
    // A label is no drop target: it takes the drop and does nothing with it.
    event->setAccepted(dragSource(event->mimeData()) && !onLabel(event->position()));
}

void frmShips::dropEvent(QDropEvent *event)
{
    ShipPicture *source = dragSource(event->mimeData());
    // Checked again at the drop itself, since the data and the position decide whether a picture
    // moves.
    if (!source || onLabel(event->position())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const QPointF at = toTwips(this, event->position());
    Form_DragDrop(source, float(at.x()), float(at.y()));
}

// Runs the whole drag: exec returns when it has ended, with the drop already handled. Qt deletes
// the QDrag itself, so it is not deleted here.
void frmShips::startDrag(ShipPicture *picture)
{
    auto *drag = new QDrag(picture);
    drag->setMimeData(dragData(picture));
    drag->exec(Qt::MoveAction);
}

void frmShips::moveTwips(QWidget *control, double left, double top)
{
    // Rounds to the nearest pixel and sets no limits: at 15 twips per pixel 390 becomes 26, and
    // -120 becomes -8, partly past the edge.
    control->move(qRound(left / TwipsPerPixelX(this)), qRound(top / TwipsPerPixelY(this)));
}

QPoint frmShips::twipsToPixels(QPoint twips) const
{
    return {qRound(twips.x() / TwipsPerPixelX(this)), qRound(twips.y() / TwipsPerPixelY(this))};
}

QRect frmShips::twipsToPixels(const QRect &twips) const
{
    // Width and height are converted apart from the position, so equal sizes in twips stay equal
    // in pixels wherever they stand.
    const QPoint size = twipsToPixels(QPoint(twips.width(), twips.height()));
    return {twipsToPixels(twips.topLeft()), QSize(size.x(), size.y())};
}

// Takes a position in palette pixels and tests it against the same rectangles that paintEvent
// draws the captions in.
bool frmShips::onLabel(QPointF position) const
{
    return std::any_of(Labels.begin(), Labels.end(), [this, position](const LabelDesign &label) {
        return QRectF(twipsToPixels(label.twips)).contains(position);
    });
}
