#include "core/Readout_Label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Changes of the label or of its parent after which the parent paints differently
// behind the label.
bool changes_backdrop(QEvent::Type type) {
    switch (type) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
            return true;
        default:
            return false;
    }
}

// The nearest of `widget` and its ancestors that paints a background of its own (it
// fills it, or it is the window), or none.
const QWidget* background_painter(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (widget->autoFillBackground() || widget->isWindow()) return widget;
    }
    return nullptr;
}

}  // namespace

Readout_Label::Readout_Label(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    watch_parent();
}

Readout_Label::~Readout_Label() {
    if (watched_parent_) watched_parent_->removeEventFilter(this);
}

void Readout_Label::watch_parent() {
    if (watched_parent_) watched_parent_->removeEventFilter(this);
    watched_parent_ = parentWidget();
    if (watched_parent_) watched_parent_->installEventFilter(this);
}

bool Readout_Label::event(QEvent* event) {
    if (changes_backdrop(event->type())) backdrop_ = QPixmap();
    if (event->type() == QEvent::ParentChange) watch_parent();
    return QLabel::event(event);
}

bool Readout_Label::eventFilter(QObject* watched, QEvent* event) {
    // The parent's move changes nothing behind the label; its other changes do.
    if (watched == watched_parent_ && event->type() != QEvent::Move &&
        changes_backdrop(event->type())) {
        backdrop_ = QPixmap();
    }
    return QLabel::eventFilter(watched, event);
}

// The parent alone (none of its other children) painted over the label's place, on the
// background its ancestors paint there.
void Readout_Label::make_backdrop() {
    const qreal ratio = devicePixelRatioF();
    backdrop_ = QPixmap(size() * ratio);
    backdrop_.setDevicePixelRatio(ratio);
    QWidget* parent = parentWidget();
    {
        QPainter painter(&backdrop_);
        if (const QWidget* below = background_painter(parent)) {
            painter.setBrushOrigin(-mapTo(below, QPoint()));
            painter.fillRect(rect(), below->palette().brush(below->backgroundRole()));
        } else {
            painter.fillRect(rect(), palette().brush(QPalette::Window));
        }
    }
    if (parent) parent->render(&backdrop_, QPoint(), QRegion(geometry()), {});
}

void Readout_Label::paintEvent(QPaintEvent* event) {
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        // Qt paints nothing behind an opaque widget, not even its own auto-fill.
        const QBrush own = palette().brush(backgroundRole());
        const bool filled = autoFillBackground() && own.isOpaque();
        if (!filled && (backdrop_.isNull() || backdrop_.devicePixelRatio() != devicePixelRatioF()))
            make_backdrop();
        QPainter painter(this);
        if (!filled) painter.drawPixmap(0, 0, backdrop_);
        if (autoFillBackground()) painter.fillRect(rect(), own);
    }
    QLabel::paintEvent(event);
}
